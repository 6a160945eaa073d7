/*
 * Lays out one guide section as a title row with network logos above a single read-only text. The
 * blocks pass through TextAjutor::textEvidentiat, which cuts each into runs; every run becomes a
 * character format and is inserted with a cursor, so no HTML is parsed. The text then fixes its
 * own height to its document's and hands wheel turns to the scroll area around it.
 */
#include "help/views/vedersectiune.h"

#include "help/textajutor.h"
#include "style/tema.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QBoxLayout>
#include <QDesktopServices>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTextListFormat>
#include <QWheelEvent>
#include <QtMath>

namespace {

// Every run gets an explicit foreground, because the palette's text colour is the accent meant for
// list dots; a run that set none would come out in the accent and look marked.
QTextCharFormat formatBucata(const TextAjutor::Bucata &b, const QColor &culoareText)
{
    QTextCharFormat f;
    f.setForeground(b.evidentiat ? TextAjutor::accentAjutor() : culoareText);
    if (b.aldin)
        f.setFontWeight(QFont::DemiBold);
    if (b.cursiv)
        f.setFontItalic(true);
    if (b.cod)
        f.setFontFamilies({QStringLiteral("monospace")});
    if (!b.legatura.isEmpty()) {
        // The href is what anchorClicked later hands over as the address.
        f.setAnchor(true);
        f.setAnchorHref(b.legatura);
        f.setFontUnderline(true);
        f.setToolTip(b.legatura);
    }
    return f;
}

} // namespace

TextSectiuneAjutor::TextSectiuneAjutor(const QList<GhidAjutor::Bloc> &blocuri, const QString &evidentiat,
                                       QWidget *parinte)
    : QTextBrowser(parinte)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both off the browser does not navigate by itself; a click only emits anchorClicked, and
    // the handler below decides.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByMouse
                            | Qt::LinksAccessibleByKeyboard);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; }"));
    setFocusPolicy(Qt::ClickFocus);
    document()->setDocumentMargin(0);
    document()->setIndentWidth(17);
    // List dots are drawn in the text colour; every run of text sets its own.
    QPalette paleta = palette();
    paleta.setColor(QPalette::Text, TextAjutor::accentAjutor());
    setPalette(paleta);
    document()->setDefaultFont(VederSectiune::fontSistem(15, QFont::Normal, 0.8));

    QColor culoareText = hartie();
    culoareText.setAlphaF(0.92);
    QTextCursor cursor(document());
    for (qsizetype i = 0; i < blocuri.size(); ++i) {
        const GhidAjutor::Bloc &bloc = blocuri.at(i);
        QTextBlockFormat format;
        format.setLineHeight(7.5, QTextBlockFormat::LineDistanceHeight);
        // The gap goes between blocks only: of three blocks the first two get 14 and the last 0,
        // so the measured height has no empty tail.
        format.setBottomMargin(i + 1 < blocuri.size() ? 14 : 0);
        // An empty document already holds one block; inserting for the first one too would leave a
        // blank line on top.
        if (i == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        // Each list block opens a list of its own. The next insertBlock brings a fresh format, so
        // a paragraph after an item falls outside the list.
        if (bloc.lista) {
            QTextListFormat lista;
            lista.setStyle(QTextListFormat::ListDisc);
            lista.setIndent(1);
            cursor.createList(lista);
        }
        for (const TextAjutor::Bucata &b : TextAjutor::textEvidentiat(bloc.text, evidentiat))
            cursor.insertText(b.text, formatBucata(b, culoareText));
    }

    // A new width wraps the lines differently and changes the document's size, so the height has
    // to follow.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { potrivesteInaltimea(); });
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &adresa) {
        // Only web pages open from the guide; anything else is shown and left alone.
        if (TextAjutor::legaturaDeschisa(adresa.toString()))
            QDesktopServices::openUrl(adresa);
    });
    // The text was filled before the signal was connected, so the first height is taken here.
    potrivesteInaltimea();
}

void TextSectiuneAjutor::wheelEvent(QWheelEvent *eveniment)
{
    // Handed straight to the page: Qt carries a wheel event up to the parents only when it
    // comes from the device itself, and a text under the pointer would stop the page.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *pagina = qobject_cast<QAbstractScrollArea *>(w)) {
            QCoreApplication::sendEvent(pagina->viewport(), eveniment);
            return;
        }
    }
    eveniment->ignore();
}

void TextSectiuneAjutor::potrivesteInaltimea()
{
    // Rounded up so that the last line is not clipped: a document 100.2 high gets 101.
    const int inaltime = qCeil(document()->size().height()) + 2 * frameWidth();
    // An unchanged height is not set again, which spares the layout around it another pass.
    if (inaltime != height())
        setFixedHeight(inaltime);
}

VederSectiune::VederSectiune(const GhidAjutor::Sectiune &sectiune, const QString &evidentiat, QWidget *parinte)
    : QWidget(parinte)
{
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(14);
    // Without a title there is no row at all and titlu() stays null; text() is likewise null for a
    // section without blocks.
    if (sectiune.titlu) {
        auto *rand = new QHBoxLayout;
        rand->setSpacing(10);
        for (Retea retea : reteleNumite(*sectiune.titlu)) {
            const double latura = laturaSigla(retea);
            const QPixmap sigla = pictogramaRetea(retea, QSize(qRound(latura), qRound(latura)), culoare(retea),
                                                  devicePixelRatioF());
            // A network without a picture takes no place in the row.
            if (sigla.isNull())
                continue;
            auto *loc = new QLabel;
            // The place is the same for all logos, whatever side each is drawn at, so their
            // spacing stays even.
            loc->setFixedSize(24, 24);
            loc->setAlignment(Qt::AlignCenter);
            loc->setPixmap(sigla);
            loc->setObjectName(QStringLiteral("sigla-%1").arg(rawValue(retea)));
            rand->addWidget(loc);
        }
        m_titlu = new QLabel(*sectiune.titlu);
        // A title containing < or & is shown as written, not read as markup.
        m_titlu->setTextFormat(Qt::PlainText);
        m_titlu->setWordWrap(true);
        m_titlu->setFont(VederSectiune::fontSistem(18, QFont::DemiBold, 0.6));
        m_titlu->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rand->addWidget(m_titlu, 1);
        // Joining the column also gives the row's labels this widget as parent, and with it their
        // owner.
        coloana->addLayout(rand);
    }
    if (!sectiune.blocuri.isEmpty()) {
        m_text = new TextSectiuneAjutor(sectiune.blocuri, evidentiat);
        coloana->addWidget(m_text);
    }
}

double VederSectiune::laturaSigla(Retea retea)
{
    // Sides are fractional here and rounded by the caller: 20.64 draws at 21, 22.08 at 22.
    switch (retea) {
    case Retea::instagram: return 20.64;
    case Retea::linkedin: return 22.08;
    case Retea::googleBusiness: return 20.16;
    default: return 24;
    }
}

QFont VederSectiune::fontSistem(double marime, QFont::Weight greutate, double spatiere)
{
    QFont f;
    // Pixel size takes whole numbers only, so a fractional size is rounded; unlike a point size it
    // does not vary with the screen's DPI.
    f.setPixelSize(qRound(marime));
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spatiere);
    return f;
}

#include "moc_vedersectiune.cpp"
