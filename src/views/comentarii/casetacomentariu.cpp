/*
 * Draws and runs the card on which one comment or review is answered. The constructor builds the
 * column once: the upper part comes from construiesteSus, which seteaza runs again when the
 * comment changes, while the editor, error line and buttons below it stay for the card's whole
 * life. A reply goes from confirma through the dialog to trimiteRaspunsul, which awaits the
 * callback given at construction and then records the outcome. m_trimite is the state they share:
 * while it is set, actualizeazaButoane locks the editor and the buttons "Răspunde" and "Rezolvat",
 * and a second send is refused.
 */
#include "views/comentarii/casetacomentariu.h"

#include "style/roataprogres.h"
#include "engagement/comentarii.h"
#include "engagement/timprelativ.h"
#include "platform/eroare.h"
#include "style/intrebare.h"
#include "style/stilgrafit.h"
#include "style/tema.h"
#include "views/engagement/miniatura.h"
#include "views/engagement/postarecucomentarii.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The editor's field: a rounded surface in the field colour with a faint rim.
class CasetaEditorComentariu : public QWidget
{
public:
    explicit CasetaEditorComentariu(QWidget *parinte)
        : QWidget(parinte)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.08f), 1));
        p.setBrush(Tema::panou().rezolva(palette()));
        // The half-pixel inset puts the one-wide pen in the middle of the edge pixels; drawn on
        // the bare rectangle, half of the rim would fall outside the widget and be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

// Both limits are for the editor's height in pixels. Between them it grows with the text; past the
// upper one it stops and the text scrolls inside it.
constexpr int inaltimeMinimaEditorComentariu = 46;
constexpr int inaltimeMaximaEditorComentariu = 140;

} // namespace

bool CasetaComentariu::faraText(const QString &text)
{
    return text.trimmed().isEmpty();
}

std::optional<QUrl> CasetaComentariu::legatura(const Comentariu &comentariu)
{
    // A link that is present settles the choice: when adresaWeb refuses it, linkPostare is not
    // tried next.
    return Implicare::adresaWeb(comentariu.link ? comentariu.link : comentariu.linkPostare);
}

QString CasetaComentariu::titluConfirmare(const Comentariu &comentariu)
{
    return QStringLiteral("Trimiți răspunsul pe ") + Comentarii::numeRetea(comentariu.retea) + QStringLiteral("?");
}

QString CasetaComentariu::mesajConfirmare(const Comentariu &comentariu, const QString &text)
{
    // The text is trimmed here just as trimiteRaspunsul trims it, so the quoted words match what
    // is handed to the callback. A missing account name falls back to a general wording, so the
    // sentence still reads whole.
    return QStringLiteral("Răspunsul apare public sub ")
        + (comentariu.stele ? QStringLiteral("review-ul") : QStringLiteral("comentariul")) + QStringLiteral(" lui ")
        + comentariu.autor + QStringLiteral(", din partea ") + comentariu.numeCont.value_or(QStringLiteral("contului firmei"))
        + QStringLiteral(":\n\n„") + text.trimmed() + QStringLiteral("”");
}

QString CasetaComentariu::textAfisat(const Comentariu &comentariu)
{
    // Both conditions are needed: a comment without stars and without text is shown empty, because
    // the sentence about stars would be untrue for it.
    if (comentariu.stele && comentariu.text.isEmpty())
        return QStringLiteral("Doar steluțele, fără text.");
    return comentariu.text;
}

QString CasetaComentariu::etichetaPostare(const Comentariu &comentariu)
{
    return comentariu.stele ? QStringLiteral("PROFILUL GOOGLE") : QStringLiteral("LA POSTAREA");
}

QString CasetaComentariu::liniePostare(const Comentariu &comentariu)
{
    if (comentariu.stele)
        return comentariu.numeCont.value_or(QStringLiteral("Profilul Google"));
    // The network's name stands in only when the post's text is absent; a text that is present but
    // empty is shown as it is.
    return comentariu.textPostare.value_or(QStringLiteral("Postarea de pe ") + Comentarii::numeRetea(comentariu.retea));
}

CasetaComentariu::CasetaComentariu(Comentariu comentariu, std::function<void()> rezolva, Raspunde raspunde, QDateTime acum,
                                   QWidget *parinte)
    : CardImplicare(parinte)
    , m_comentariu(std::move(comentariu))
    , m_rezolva(std::move(rezolva))
    , m_raspunde(std::move(raspunde))
    , m_acum(std::move(acum))
{
    // The parameter has been moved into m_comentariu by now, so from here on the constructor must
    // read the member.
    setObjectName(QStringLiteral("caseta-") + m_comentariu.cheie());
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    m_coloana = new QVBoxLayout(this);
    m_coloana->setContentsMargins(24, 24, 24, 24);
    m_coloana->setSpacing(18);
    // Needs m_coloana to exist already, since the new part is inserted into it.
    construiesteSus();

    // The composer.
    auto *compozitor = new QVBoxLayout;
    compozitor->setSpacing(10);
    auto *camp = new CasetaEditorComentariu(this);
    auto *inCamp = new QVBoxLayout(camp);
    // One pixel is left free on each side so that the editor does not cover the rim its parent
    // paints.
    inCamp->setContentsMargins(1, 1, 1, 1);
    m_editor = new QTextEdit(camp);
    // Only plain text is read back and sent, so pasted formatting is dropped on entry instead of
    // being shown and then lost.
    m_editor->setAcceptRichText(false);
    m_editor->setObjectName(QStringLiteral("editorRaspuns"));
    m_editor->setFrameShape(QFrame::NoFrame);
    // Neither the viewport nor the editor fills its background, which lets the rounded surface
    // painted by the parent show through.
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setAutoFillBackground(false);
    m_editor->setFont(Implicare::fontScris(14));
    // Tab moves on to the next control instead of entering a tab character in the reply.
    m_editor->setTabChangesFocus(true);
    m_editor->setPlaceholderText(QStringLiteral("Scrie răspunsul pentru ") + m_comentariu.autor + QStringLiteral("…"));
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_editor->document()->setDocumentMargin(9);
    m_editor->setAccessibleName(QStringLiteral("Răspuns"));
    inCamp->addWidget(m_editor);
    compozitor->addWidget(camp);
    m_linieEroare = Implicare::eticheta(QString(), 13, QFont::Normal, QColor::fromRgbF(1.0f, 0.27f, 0.23f, 0.9f), false, this);
    m_linieEroare->setObjectName(QStringLiteral("eroareRaspuns"));
    m_linieEroare->hide();
    compozitor->addWidget(m_linieEroare);
    m_coloana->addLayout(compozitor);

    // The buttons.
    auto *butoane = new QHBoxLayout;
    butoane->setSpacing(12);
    m_raspundeButon = new QPushButton(QStringLiteral("Răspunde"), this);
    m_raspundeButon->setObjectName(QStringLiteral("raspunde"));
    m_raspundeButon->setProperty(StilGrafit::proprietateAccent, true);
    // The wheel is a child of the button but sits in no layout, so its size is set here and its
    // position by hand in actualizeazaButoane.
    m_roata = new RoataProgres(m_raspundeButon);
    m_roata->resize(m_roata->sizeHint());
    m_roata->hide();
    butoane->addWidget(m_raspundeButon);
    m_deschideButon = new QPushButton(this);
    m_deschideButon->setObjectName(QStringLiteral("deschide"));
    butoane->addWidget(m_deschideButon);
    m_rezolvatButon = new QPushButton(QStringLiteral("Rezolvat"), this);
    m_rezolvatButon->setObjectName(QStringLiteral("rezolvat"));
    m_rezolvatButon->setToolTip(QStringLiteral("Comentariul nu mai cere răspuns și iese din lista de sus. Rămâne la postarea lui."));
    butoane->addWidget(m_rezolvatButon);
    butoane->addStretch(1);
    m_coloana->addLayout(butoane);
    Q_UNUSED(secundar);

    connect(m_raspundeButon, &QPushButton::clicked, this, &CasetaComentariu::confirma);
    connect(m_rezolvatButon, &QPushButton::clicked, this, [this] {
        // An empty std::function would throw when called, and a comment whose reply is on its way
        // must not be marked as resolved.
        if (m_rezolva && !m_trimite)
            m_rezolva();
    });
    connect(m_deschideButon, &QPushButton::clicked, this, [this] {
        if (const auto adresa = legatura(m_comentariu))
            Implicare::deschideAdresa(*adresa);
    });
    // Connected only after the buttons and the wheel exist, because the handler touches them all.
    // Clearing the editor after a send passes through here too, which shrinks it back and disables
    // "Răspunde".
    connect(m_editor, &QTextEdit::textChanged, this, [this] {
        actualizeazaButoane();
        potrivesteEditorul();
    });
    // No text change has happened yet, so the first height and the first button states are set by
    // hand.
    potrivesteEditorul();
    actualizeazaButoane();
    StilGrafit::aplica(this);
}

void CasetaComentariu::construiesteSus()
{
    // On the first call m_sus is null and the delete does nothing. Later it destroys the old part
    // with all its labels, and Qt takes the widget out of m_coloana by itself. Pointers to those
    // labels must not be kept across a call.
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
    // Leaves room for two lines and cuts the rest: with a line spacing of 17 the limit is 17 * 2 +
    // 2 = 36 pixels.
    linie->setMaximumHeight(linie->fontMetrics().lineSpacing() * 2 + 2);
    postare->addWidget(linie);
    if (c.campanie)
        postare->addWidget(Implicare::eticheta(*c.campanie, 13, QFont::Medium, portocaliuAccent(), true, m_sus));
    coloana->addLayout(postare);

    if (!c.raspunsuri.isEmpty())
        coloana->addWidget(new Raspunsuri(c.raspunsuri, c.numarRaspunsuri, m_acum, m_sus));
    // Index 0 keeps the part above the composer and the buttons, which are already in the column
    // when seteaza causes a rebuild.
    m_coloana->insertWidget(0, m_sus);
}

void CasetaComentariu::seteaza(const Comentariu &comentariu, const QDateTime &acum)
{
    // An equal comment ends the call before acum is stored, so the ages on the card are still
    // counted from the previous moment.
    if (comentariu == m_comentariu)
        return;
    m_comentariu = comentariu;
    m_acum = acum;
    construiesteSus();
    // The network and the link may have changed, and both the label and the visibility of the open
    // button depend on them.
    actualizeazaButoane();
}

void CasetaComentariu::actualizeazaButoane()
{
    const bool gol = faraText(m_editor->toPlainText());
    m_raspundeButon->setEnabled(!gol && !m_trimite);
    if (m_trimite && !m_roata->isVisible()) {
        // The wheel takes the label's place, with room on either side; the button keeps its width.
        const int latime = qMax(m_raspundeButon->width(), m_roata->width() + 36);
        // The width is fixed before the label is emptied, or the button would shrink around an
        // empty text.
        m_raspundeButon->setFixedWidth(latime);
        m_raspundeButon->setText(QString());
        // Centres the wheel: in a button 100 wide, a wheel of 20 gives a width of max(100, 56) =
        // 100 and a left edge at 40.
        m_roata->move((latime - m_roata->width()) / 2, (m_raspundeButon->height() - m_roata->height()) / 2);
        m_roata->show();
    } else if (!m_trimite && m_roata->isVisible()) {
        m_roata->hide();
        // setFixedWidth set both the minimum and the maximum, so both are released for the label
        // to decide the width again.
        m_raspundeButon->setMinimumWidth(0);
        m_raspundeButon->setMaximumWidth(QWIDGETSIZE_MAX);
        m_raspundeButon->setText(QStringLiteral("Răspunde"));
    }
    m_rezolvatButon->setEnabled(!m_trimite);
    // The text stays visible but cannot change during the send, so after a failure the editor
    // still holds exactly what was tried.
    m_editor->setReadOnly(m_trimite);
    m_editor->setEnabled(!m_trimite);
    const std::optional<QUrl> adresa = legatura(m_comentariu);
    m_deschideButon->setVisible(adresa.has_value());
    m_deschideButon->setText(QStringLiteral("Deschide pe ") + Comentarii::numeRetea(m_comentariu.retea));
}

void CasetaComentariu::potrivesteEditorul()
{
    // The document's height follows the editor's width, so it is asked at that width.
    m_editor->document()->setTextWidth(m_editor->viewport()->width());
    // Rounded up so that the last line is not clipped. A document 61.2 high with no frame gives
    // 62, one of 30 is raised to 46 and one of 300 is held at 140.
    const int continut = int(std::ceil(m_editor->document()->size().height())) + 2 * m_editor->frameWidth();
    const int h = std::clamp(continut, inaltimeMinimaEditorComentariu, inaltimeMaximaEditorComentariu);
    // A new height can bring another layout pass and, through resizeEvent, another call here;
    // leaving an equal height alone ends that circle.
    if (m_editor->height() != h)
        m_editor->setFixedHeight(h);
}

void CasetaComentariu::resizeEvent(QResizeEvent *eveniment)
{
    CardImplicare::resizeEvent(eveniment);
    // A new width wraps the text differently, so the height it needs changes as well.
    potrivesteEditorul();
}

void CasetaComentariu::confirma()
{
    // m_confirmare is a QPointer and the dialog deletes itself on closing, so it turns null again
    // by itself; until then a second click opens no second dialog.
    if (m_trimite || faraText(m_editor->toPlainText()) || m_confirmare)
        return;
    auto *q = new Intrebare(window(), titluConfirmare(m_comentariu),
                            mesajConfirmare(m_comentariu, m_editor->toPlainText()));
    q->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *trimite = q->addButton(QStringLiteral("Trimite răspunsul"), QMessageBox::AcceptRole);
    QPushButton *nu = q->addButton(QStringLiteral("Încă nu"), QMessageBox::RejectRole);
    q->setDefaultButton(trimite);
    q->setEscapeButton(nu);
    q->setWindowModality(Qt::WindowModal);
    // The dialog belongs to the window, not to the card, and may outlive it. With this as the
    // context, the connection goes with the card and the handler never runs on a destroyed one.
    // The clicked button is compared because the result code of a message box with custom buttons
    // is opaque.
    connect(q, &QMessageBox::finished, this, [this, q, trimite] {
        if (q->clickedButton() == trimite)
            trimiteRaspunsul();
    });
    m_confirmare = q;
    // open() returns at once, so the answer arrives only through the finished handler.
    q->open();
}

void CasetaComentariu::trimiteRaspunsul()
{
    // Checked again because this method is public and can be called without the dialog.
    if (m_trimite || faraText(m_editor->toPlainText()))
        return;
    setEroare(std::nullopt);
    setTrimite(true);
    const QString text = m_editor->toPlainText().trimmed();
    // The send goes on if the card goes (the comment usually leaves the list when it succeeds).
    [](QPointer<CasetaComentariu> paza, Raspunde raspunde, QString text) -> QCoro::Task<> {
        // The lambda captures nothing: its parameters are copied into the coroutine's frame,
        // whereas captures would vanish with the temporary lambda at the first suspension. The
        // copy of raspunde also keeps that callback's own captures alive until the send ends.
        std::optional<QString> eroare;
        try {
            co_await raspunde(text);
        } catch (const std::exception &e) {
            eroare = textEroare(e);
        }
        // The card may have been destroyed during the wait, so nothing of it is touched before
        // this test.
        if (!paza)
            co_return;
        // A failed reply stays in the editor for another try; only a successful one is cleared.
        if (eroare)
            paza->setEroare(eroare);
        else
            paza->m_editor->clear();
        // Comes last, so whoever listens to trimitereSchimbata already finds the error and the
        // editor's text in their final state.
        paza->setTrimite(false);
    }(QPointer<CasetaComentariu>(this), m_raspunde, text);
}

void CasetaComentariu::setTrimite(bool trimite)
{
    // The signal marks real changes only, and it is emitted after the flag and the buttons agree.
    if (trimite == m_trimite)
        return;
    m_trimite = trimite;
    actualizeazaButoane();
    emit trimitereSchimbata();
}

void CasetaComentariu::setEroare(std::optional<QString> eroare)
{
    m_eroare = std::move(eroare);
    m_linieEroare->setText(m_eroare ? QStringLiteral("⚠ ") + *m_eroare : QString());
    // The line takes up room in the composer only while there is an error.
    m_linieEroare->setVisible(m_eroare.has_value());
}

#include "moc_casetacomentariu.cpp"
