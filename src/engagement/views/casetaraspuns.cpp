/*
 * Takes a reply from typing to sending. Each text change refreshes the buttons and the editor's
 * height; the send button opens a dialog through confirma, and its acceptance leads to
 * trimiteTextul, which awaits the given send function and then either clears the editor or shows
 * the error. m_seTrimite is the state they share: while it is set, editing, a second send and
 * "Rezolvat" are blocked. A derived card must call construiesteCompozitorul before
 * actualizeazaButoane or potrivesteEditorul, which use the widgets it makes.
 */
#include "engagement/views/casetaraspuns.h"

#include "platform/eroare.h"
#include "style/intrebare.h"
#include "style/roataprogres.h"
#include "style/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Limits of the editor's height in pixels; a longer text scrolls inside it.
constexpr int inaltimeMinimaEditorRaspuns = 46;
constexpr int inaltimeMaximaEditorRaspuns = 140;

// The editor's field: a rounded surface in the field colour with a faint rim.
class CampEditorRaspuns : public QWidget
{
public:
    explicit CampEditorRaspuns(QWidget *parinte)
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
        // Half a pixel of inset keeps the 1 pixel rim inside the widget and on whole pixels.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

// Defined here because converting the QPointer needs the full QMessageBox type, which the header
// only declares. Null while no dialog exists.
QMessageBox *CasetaRaspuns::confirmare() const
{
    return m_confirmare;
}

bool CasetaRaspuns::faraText(const QString &text)
{
    return text.trimmed().isEmpty();
}

CasetaRaspuns::CasetaRaspuns(const Texte &texte, std::function<void()> rezolva, Trimite trimite, QWidget *parinte)
    : CardImplicare(parinte)
    , m_texte(texte)
    , m_rezolva(std::move(rezolva))
    , m_trimite(std::move(trimite))
{
    m_coloana = new QVBoxLayout(this);
    m_coloana->setContentsMargins(24, 24, 24, 24);
    m_coloana->setSpacing(texte.spatiu);
}

// Builds and connects the widgets but leaves their first refresh to the derived constructor,
// because the open button's label and visibility come from virtual methods. Meant to run once per
// card, as each call adds a new editor and button row.
void CasetaRaspuns::construiesteCompozitorul()
{
    const Texte &texte = m_texte;
    m_compozitor = new QWidget(this);
    auto *compozitor = new QVBoxLayout(m_compozitor);
    compozitor->setContentsMargins(0, 0, 0, 0);
    compozitor->setSpacing(10);
    auto *camp = new CampEditorRaspuns(m_compozitor);
    // As high as the editor inside it, which sizes itself to its text.
    camp->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *inCamp = new QVBoxLayout(camp);
    inCamp->setContentsMargins(1, 1, 1, 1);
    m_editor = new QTextEdit(camp);
    // Pasted formatting is dropped, since the reply is read back as plain text.
    m_editor->setAcceptRichText(false);
    m_editor->setObjectName(texte.numeEditor);
    m_editor->setFrameShape(QFrame::NoFrame);
    // Neither the viewport nor the editor fills its background, so the surface painted by
    // CampEditorRaspuns shows through.
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setAutoFillBackground(false);
    m_editor->setFont(Implicare::fontScris(14));
    m_editor->setTabChangesFocus(true);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_editor->document()->setDocumentMargin(9);
    m_editor->setAccessibleName(texte.accesibilEditor);
    inCamp->addWidget(m_editor);
    compozitor->addWidget(camp);
    m_linieEroare = Implicare::eticheta(QString(), 13, QFont::Normal, QColor::fromRgbF(1.0f, 0.27f, 0.23f, 0.9f), false,
                                        m_compozitor);
    m_linieEroare->setObjectName(texte.numeEroare);
    m_linieEroare->hide();
    compozitor->addWidget(m_linieEroare);
    m_coloana->addWidget(m_compozitor);

    auto *butoane = new QHBoxLayout;
    butoane->setSpacing(12);
    m_trimiteButon = new QPushButton(texte.trimite, this);
    m_trimiteButon->setObjectName(texte.numeTrimite);
    // The wheel is a child of the send button outside any layout, so actualizeazaButoane places it
    // by hand.
    m_roata = new RoataProgres(m_trimiteButon);
    m_roata->resize(m_roata->sizeHint());
    m_roata->hide();
    butoane->addWidget(m_trimiteButon);
    m_deschideButon = new QPushButton(this);
    m_deschideButon->setObjectName(QStringLiteral("deschide"));
    butoane->addWidget(m_deschideButon);
    m_rezolvatButon = new QPushButton(QStringLiteral("Rezolvat"), this);
    m_rezolvatButon->setObjectName(QStringLiteral("rezolvat"));
    m_rezolvatButon->setToolTip(texte.sfatRezolvat);
    butoane->addWidget(m_rezolvatButon);
    butoane->addStretch(1);
    m_coloana->addLayout(butoane);

    connect(m_trimiteButon, &QPushButton::clicked, this, &CasetaRaspuns::confirma);
    connect(m_rezolvatButon, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw, hence the test of m_rezolva.
        if (m_rezolva && !m_seTrimite)
            m_rezolva();
    });
    connect(m_deschideButon, &QPushButton::clicked, this, [this] {
        // Asked at the moment of the click, so a refreshed entry opens its current address.
        if (const std::optional<QUrl> a = adresa())
            Implicare::deschideAdresa(*a);
    });
    connect(m_editor, &QTextEdit::textChanged, this, [this] {
        actualizeazaButoane();
        potrivesteEditorul();
    });
}

void CasetaRaspuns::actualizeazaButoane()
{
    const bool gol = faraText(m_editor->toPlainText());
    m_trimiteButon->setEnabled(!gol && !m_seTrimite);
    aratareTrimitere(gol);
    if (m_seTrimite && !m_roata->isVisible()) {
        // The wheel takes the label's place, with room on either side; the button keeps its width.
        const int latime = qMax(m_trimiteButon->width(), m_roata->width() + 36);
        m_trimiteButon->setFixedWidth(latime);
        m_trimiteButon->setText(QString());
        // With a wheel 20 wide on a button 50 wide, the width becomes max(50, 56) = 56 and the
        // wheel sits at x = 18, leaving 18 on each side.
        m_roata->move((latime - m_roata->width()) / 2, (m_trimiteButon->height() - m_roata->height()) / 2);
        m_roata->show();
    } else if (!m_seTrimite && m_roata->isVisible()) {
        m_roata->hide();
        // Undoes setFixedWidth, which had set both the minimum and the maximum width.
        m_trimiteButon->setMinimumWidth(0);
        m_trimiteButon->setMaximumWidth(QWIDGETSIZE_MAX);
        m_trimiteButon->setText(m_texte.trimite);
    }
    m_trimiteButon->update();
    m_rezolvatButon->setEnabled(!m_seTrimite);
    // Locked during a send because success clears the editor, which would also wipe anything typed
    // in the meantime.
    m_editor->setReadOnly(m_seTrimite);
    m_editor->setEnabled(!m_seTrimite);
    m_deschideButon->setVisible(adresa().has_value());
    m_deschideButon->setText(QStringLiteral("Deschide pe ") + numeRetea());
}

void CasetaRaspuns::potrivesteEditorul()
{
    // The document's height follows the editor's width, so it is asked at that width.
    m_editor->document()->setTextWidth(m_editor->viewport()->width());
    // A content height of 30 gives 46, 100 stays 100, and 300 gives 140 with a scroll bar.
    const int continut = int(std::ceil(m_editor->document()->size().height())) + 2 * m_editor->frameWidth();
    const int h = std::clamp(continut, inaltimeMinimaEditorRaspuns, inaltimeMaximaEditorRaspuns);
    // A new height can resize the card and come back here through resizeEvent; an unchanged height
    // ends that round.
    if (m_editor->height() != h)
        m_editor->setFixedHeight(h);
}

void CasetaRaspuns::resizeEvent(QResizeEvent *eveniment)
{
    CardImplicare::resizeEvent(eveniment);
    // A resize can arrive before construiesteCompozitorul has made the editor. Afterwards a new
    // width wraps the text differently, so the height is worked out again.
    if (m_editor)
        potrivesteEditorul();
}

void CasetaRaspuns::confirma()
{
    // One dialog at a time: m_confirmare turns null by itself once the closed dialog is deleted.
    if (m_seTrimite || !poateTrimite() || faraText(m_editor->toPlainText()) || m_confirmare)
        return;
    auto *q = new Intrebare(window(), titluConfirmare(), mesajConfirmare(m_editor->toPlainText()));
    q->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *trimite = q->addButton(m_texte.confirmaTrimiterea, QMessageBox::AcceptRole);
    QPushButton *nu = q->addButton(QStringLiteral("Încă nu"), QMessageBox::RejectRole);
    q->setDefaultButton(trimite);
    q->setEscapeButton(nu);
    // Blocks the window behind the dialog, so the user cannot edit the confirmed text before
    // trimiteTextul reads the editor again.
    q->setWindowModality(Qt::WindowModal);
    // The dialog belongs to the window, not the card. With `this` as context, the connection ends
    // if the card is destroyed first, and accepting then sends nothing.
    connect(q, &QMessageBox::finished, this, [this, q, trimite] {
        if (q->clickedButton() == trimite)
            trimiteTextul();
    });
    m_confirmare = q;
    q->open();
}

void CasetaRaspuns::trimiteTextul()
{
    // Checked again because this can be called without the dialog.
    if (m_seTrimite || faraText(m_editor->toPlainText()))
        return;
    setEroare(std::nullopt);
    setSeTrimite(true);
    const QString text = m_editor->toPlainText().trimmed();
    // The send goes on if the card goes (the entry usually leaves the list when it succeeds).
    [](QPointer<CasetaRaspuns> paza, Trimite trimite, QString text) -> QCoro::Task<> {
        // The guard, the function and the text come in as parameters, which the coroutine keeps in
        // its own frame; captures would vanish with the temporary lambda at the first suspension.
        std::optional<QString> eroare;
        try {
            QCoro::Task<> trimiterea = trimite(text);
            co_await std::move(trimiterea);
        } catch (const std::exception &e) {
            eroare = textEroare(e);
        }
        // The card may have been destroyed during the wait; nothing of it may be touched then.
        if (!paza)
            co_return;
        if (eroare)
            paza->setEroare(eroare);
        else
            paza->m_editor->clear();
        // Comes last, so that listeners of trimitereSchimbata find the outcome in place: an
        // emptied editor, or the error with the text kept for another try.
        paza->setSeTrimite(false);
    }(QPointer<CasetaRaspuns>(this), m_trimite, text);
}

void CasetaRaspuns::setSeTrimite(bool seTrimite)
{
    if (seTrimite == m_seTrimite)
        return;
    m_seTrimite = seTrimite;
    actualizeazaButoane();
    emit trimitereSchimbata();
}

// Passing nullopt empties and hides the line, as trimiteTextul does before each new attempt.
void CasetaRaspuns::setEroare(std::optional<QString> eroare)
{
    m_eroare = std::move(eroare);
    m_linieEroare->setText(m_eroare ? QStringLiteral("⚠ ") + *m_eroare : QString());
    m_linieEroare->setVisible(m_eroare.has_value());
}

#include "moc_casetaraspuns.cpp"
