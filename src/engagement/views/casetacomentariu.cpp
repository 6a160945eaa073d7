/*
 * Fills the shared reply card with one comment or review. Static functions choose the wording from
 * the comment, and construiesteSus lays out everything above the editor. The constructor makes
 * that top first, then the base's editor and buttons, and only then refreshes them, since the
 * refresh needs the widgets to exist. Later seteaza replaces the top alone. The base asks for the
 * address, network name and dialog texts through virtual methods that read m_comentariu at the
 * time of the call, so they follow a refresh.
 */
#include "engagement/views/casetacomentariu.h"

#include "engagement/comentarii.h"
#include "engagement/timprelativ.h"
#include "engagement/views/miniatura.h"
#include "engagement/views/postarecucomentarii.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

std::optional<QUrl> CasetaComentariu::legatura(const Comentariu &comentariu)
{
    return Implicare::adresaWeb(comentariu.link ? comentariu.link : comentariu.linkPostare);
}

QString CasetaComentariu::titluConfirmare(const Comentariu &comentariu)
{
    return QStringLiteral("Trimiți răspunsul pe ") + Comentarii::numeRetea(comentariu.retea) + QStringLiteral("?");
}

// A comment by "Client" with no account name and the text " Mulțumim! " gives "Răspunsul apare
// public sub comentariul lui Client, din partea contului firmei:", a blank line, then „Mulțumim!”.
// The text is trimmed here just as trimiteTextul trims it, so the quote matches what is sent.
QString CasetaComentariu::mesajConfirmare(const Comentariu &comentariu, const QString &text)
{
    return QStringLiteral("Răspunsul apare public sub ")
        + (comentariu.stele ? QStringLiteral("review-ul") : QStringLiteral("comentariul")) + QStringLiteral(" lui ")
        + comentariu.autor + QStringLiteral(", din partea ") + comentariu.numeCont.value_or(QStringLiteral("contului firmei"))
        + QStringLiteral(":\n\n„") + text.trimmed() + QStringLiteral("”");
}

QString CasetaComentariu::textAfisat(const Comentariu &comentariu)
{
    if (comentariu.stele && comentariu.text.isEmpty())
        return QStringLiteral("Doar steluțele, fără text.");
    return comentariu.text;
}

QString CasetaComentariu::etichetaPostare(const Comentariu &comentariu)
{
    return comentariu.stele ? QStringLiteral("PROFILUL GOOGLE") : QStringLiteral("LA POSTAREA");
}

// A review shows the account's name in place of a post. For a comment, the network sentence stands
// in only when textPostare is unset; an empty text is shown as it is.
QString CasetaComentariu::liniePostare(const Comentariu &comentariu)
{
    if (comentariu.stele)
        return comentariu.numeCont.value_or(QStringLiteral("Profilul Google"));
    return comentariu.textPostare.value_or(QStringLiteral("Postarea de pe ") + Comentarii::numeRetea(comentariu.retea));
}

namespace {

CasetaRaspuns::Texte texteCasetaComentariu()
{
    CasetaRaspuns::Texte t;
    t.trimite = QStringLiteral("Răspunde");
    t.numeTrimite = QStringLiteral("raspunde");
    t.confirmaTrimiterea = QStringLiteral("Trimite răspunsul");
    t.numeEditor = QStringLiteral("editorRaspuns");
    t.accesibilEditor = QStringLiteral("Răspuns");
    t.numeEroare = QStringLiteral("eroareRaspuns");
    t.sfatRezolvat = QStringLiteral("Comentariul nu mai cere răspuns și iese din lista de sus. Rămâne la postarea lui.");
    t.spatiu = 18;
    return t;
}

} // namespace

// The arguments are moved into the base and the members, so the body must read m_comentariu and
// not `comentariu`, which has been moved from.
CasetaComentariu::CasetaComentariu(Comentariu comentariu, std::function<void()> rezolva, Raspunde raspunde, QDateTime acum,
                                   QWidget *parinte)
    : CasetaRaspuns(texteCasetaComentariu(), std::move(rezolva), std::move(raspunde), parinte)
    , m_comentariu(std::move(comentariu))
    , m_acum(std::move(acum))
{
    setObjectName(QStringLiteral("caseta-") + m_comentariu.cheie());
    construiesteSus();
    construiesteCompozitorul();
    editor()->setPlaceholderText(QStringLiteral("Scrie răspunsul pentru ") + m_comentariu.autor + QStringLiteral("…"));
    butonTrimitere()->setProperty(StilGrafit::proprietateAccent, true);
    potrivesteEditorul();
    // Has to run here and not in the base constructor: it calls adresa and numeRetea, which are
    // pure virtual there.
    actualizeazaButoane();
    StilGrafit::aplica(this);
}

QString CasetaComentariu::numeRetea() const
{
    return Comentarii::numeRetea(m_comentariu.retea);
}

void CasetaComentariu::construiesteSus()
{
    // On the first call this is null and nothing happens. On a refresh it destroys the old top
    // with all its labels, and Qt takes the widget out of the card's column by itself.
    delete m_sus;
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    const Comentariu &c = m_comentariu;
    m_sus = new QWidget(this);
    auto *coloana = new QVBoxLayout(m_sus);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(18);

    auto *antet = new QHBoxLayout;
    antet->setSpacing(18);
    antet->addWidget(new Miniatura(c.imaginePostare, c.retea, 72, m_sus), 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    texte->setSpacing(8);
    auto *cine = new QHBoxLayout;
    cine->setSpacing(10);
    QLabel *autor = Implicare::eticheta(c.autor, 15, QFont::DemiBold, QColor(), true, m_sus);
    autor->setObjectName(QStringLiteral("autor"));
    cine->addWidget(autor, 0, Qt::AlignBaseline);
    cine->addWidget(Implicare::eticheta(TimpRelativ::text(c.data, m_acum), 13, QFont::Normal, secundar, true, m_sus), 0,
                    Qt::AlignBaseline);
    cine->addStretch(1);
    texte->addLayout(cine);
    if (c.stele)
        texte->addWidget(new Stele(*c.stele, m_sus));
    QLabel *text = Implicare::eticheta(textAfisat(c), 15, QFont::Normal, QColor(), false, m_sus);
    text->setObjectName(QStringLiteral("textComentariu"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    texte->addWidget(text);
    antet->addLayout(texte, 1);
    coloana->addLayout(antet);

    auto *postare = new QVBoxLayout;
    postare->setSpacing(6);
    QColor etichetaCuloare = secundar;
    etichetaCuloare.setAlphaF(0.8f);
    QLabel *eticheta = Implicare::eticheta(etichetaPostare(c), 13, QFont::DemiBold, etichetaCuloare, true, m_sus);
    QFont f = eticheta->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.8);
    eticheta->setFont(f);
    postare->addWidget(eticheta);
    QLabel *linie = Implicare::eticheta(liniePostare(c), 14, QFont::Normal, secundar, false, m_sus);
    linie->setObjectName(QStringLiteral("liniePostare"));
    // Room for two lines of the post's text: with a line spacing of 18 pixels the limit is 38.
    linie->setMaximumHeight(linie->fontMetrics().lineSpacing() * 2 + 2);
    postare->addWidget(linie);
    if (c.campanie)
        postare->addWidget(Implicare::eticheta(*c.campanie, 13, QFont::Medium, portocaliuAccent(), true, m_sus));
    coloana->addLayout(postare);

    if (!c.raspunsuri.isEmpty())
        coloana->addWidget(new Raspunsuri(c.raspunsuri, c.numarRaspunsuri, m_acum, m_sus));
    // Index 0 matters on a refresh, when the editor and buttons are already in the column and an
    // appended top would land below them. The class name is needed because the local `coloana`
    // hides the method.
    CasetaRaspuns::coloana()->insertWidget(0, m_sus);
}

// An equal comment leaves the card untouched, its relative times included, so a selection in the
// text survives. Otherwise the top is rebuilt and the buttons are refreshed, as the link or
// network may have changed; the editor, its placeholder and the card's object name stay from
// construction.
void CasetaComentariu::seteaza(const Comentariu &comentariu, const QDateTime &acum)
{
    if (comentariu == m_comentariu)
        return;
    m_comentariu = comentariu;
    m_acum = acum;
    construiesteSus();
    actualizeazaButoane();
}

#include "moc_casetacomentariu.cpp"
