/*
 * Turns a server connection into one line of text, a tone and a tooltip, and shows them in a
 * label. linie picks the wording from the connection and a given moment, culoare turns the tone
 * into a colour, and setConexiune joins the two and hides the label when there is nothing to say.
 */
#include "style/starecheie.h"

#include "style/tema.h"

std::optional<StareCheie::Linie> StareCheie::linie(const ConexiuneServer &conexiune, const QDateTime &acum,
                                                   const QLocale &limba)
{
    // Tested first, so a broken connection is reported as such even if it has an expiry date.
    if (!conexiune.ok)
        return Linie{QStringLiteral("Nu mai merge. Apasă „Conectează din nou”."), Ton::stricat,
                     conexiune.problema.value_or(QString())};
    if (!conexiune.expiraLa)
        return std::nullopt;
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(*conexiune.expiraLa));
    const QString data = limba.toString(moment.toLocalTime(), QStringLiteral("d MMMM"));
    const qint64 ramase = acum.secsTo(moment);
    // Strictly under 604800 seconds: six days left warns, exactly seven does not. A moment already
    // past gives a negative number and so warns too.
    if (ramase < 7 * 24 * 3600)
        return Linie{QStringLiteral("Expiră pe ") + data, Ton::expirare, {}};
    return Linie{QStringLiteral("Conexiunea ține până pe ") + data, Ton::secundar, {}};
}

QColor StareCheie::culoare(Ton ton, const QPalette &paleta)
{
    switch (ton) {
    case Ton::expirare:
        return QColor(243, 161, 73);
    case Ton::stricat:
        return QColor(240, 106, 90);
    case Ton::secundar:
        break;
    }
    return Tema::textSecundar().rezolva(paleta);
}

StareCheie::StareCheie(QWidget *parinte)
    : QLabel(parinte)
{
    setTextFormat(Qt::PlainText);
    QFont f = font();
    f.setPixelSize(13);
    f.setWeight(QFont::Medium);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    setFont(f);
    setContentsMargins(0, 6, 0, 0);
    hide();
}

void StareCheie::setConexiune(const std::optional<ConexiuneServer> &conexiune)
{
    const auto l = conexiune ? linie(*conexiune, QDateTime::currentDateTime()) : std::nullopt;
    if (!l) {
        hide();
        setText({});
        setToolTip({});
        return;
    }
    setText(l->text);
    setToolTip(l->indiciu);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, culoare(l->ton, p));
    setPalette(p);
    show();
}

#include "moc_starecheie.cpp"
