/*
 * Builds the account panel and keeps it in step with a shared account object. The constructor lays
 * out the labels and buttons once, and change signals from the account then lead back to one
 * refresh method that derives text and visibility from the current state. The optional menu row is
 * rebuilt apart from that, when the PIN setting changes. Signing out and deletion each pass
 * through a window-modal question whose confirmation starts a coroutine. Deletion also holds a
 * busy flag, and must allow for the panel being destroyed before the server call returns.
 */
#include "app/views/contultau.h"

#include "model/firma.h"
#include "platform/amanare.h"
#include "platform/setari.h"
#include "server/contcorvalina.h"
#include "style/intrebare.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Shared by the read in construiesteMeniul and the filter on Setari::schimbat, so both follow the
// same setting.
const QString cheiePinContulTau = QStringLiteral("cerePin");

// The system font at a size and weight, with the letter spacing of the settings texts.
QFont fontScrisContulTau(double marime, QFont::Weight greutate)
{
    QFont f;
    f.setPixelSize(qRound(marime));
    f.setWeight(greutate);
    // Sizes up to and including 16 get 0.8, larger ones 0.6; the 16 and 14 used in this panel both
    // get 0.8.
    f.setLetterSpacing(QFont::AbsoluteSpacing, marime <= 16 ? 0.8 : 0.6);
    return f;
}

// The round badge beside the account: the application's mark on a card-coloured disc with the
// white rim of cards.
class AvatarContulTau : public QWidget
{
public:
    explicit AvatarContulTau(QWidget *parinte)
        : QWidget(parinte)
    {
        // paintEvent draws in fixed 60 by 60 coordinates, so the two sizes must change together.
        setFixedSize(60, 60);
        pregatestePictogramaAplicatiei();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(0, 0, 60, 60);
        p.setPen(Qt::NoPen);
        p.setBrush(Tema::caseta().rezolva(palette()));
        p.drawEllipse(disc);
        p.setPen(QPen(QBrush(Tema::luciu(disc)), 1));
        p.setBrush(Qt::NoBrush);
        // A pen of width 1 is centred on its path; the half-unit inset keeps the whole rim inside
        // the widget instead of clipping its outer half.
        p.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        const int latura = 30;
        const QPixmap semn = pictogramaAplicatiei(latura, devicePixelRatioF());
        // Centres the mark: (60 - 30) / 2 puts its corner at 15, 15.
        p.drawPixmap(QPointF((60 - latura) / 2.0, (60 - latura) / 2.0), semn);
    }
};

} // namespace

QList<ContulTau::ButonMeniu> ContulTau::butoaneMeniu(bool cerePin)
{
    QList<ButonMeniu> b{{QStringLiteral("Adaugă firmă"), false, &MeniuCont::adaugare},
                        {QStringLiteral("Schimbă firma"), false, &MeniuCont::schimbare},
                        {QStringLiteral("Șterge firma"), true, &MeniuCont::stergere}};
    // Gives four entries when a PIN is asked for, otherwise three.
    if (cerePin)
        b << ButonMeniu{QStringLiteral("Ieși din cont"), false, &MeniuCont::iesire};
    return b;
}

ContulTau::ContulTau(std::optional<MeniuCont> actiuni, std::function<QList<Firma *>()> firmeLocale, ContCorvalina &cont,
                     QWidget *parinte)
    : QWidget(parinte)
    , m_actiuni(std::move(actiuni))
    , m_firmeLocale(std::move(firmeLocale))
    , m_cont(cont)
{
    setObjectName(QStringLiteral("contulTau"));
    StilGrafit::aplica(this);
    auto *stiva = new QVBoxLayout(this);
    stiva->setContentsMargins(0, 0, 0, 0);
    stiva->setSpacing(0);

    auto *identitate = new QWidget(this);
    identitate->setMaximumWidth(940);
    auto *rand = new QHBoxLayout(identitate);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(0);
    rand->addWidget(new AvatarContulTau(identitate), 0, Qt::AlignVCenter);
    rand->addSpacing(22);

    auto *text = new QVBoxLayout;
    text->setSpacing(8);
    m_citire = new QLabel(textCitire, identitate);
    m_citire->setFont(fontScrisContulTau(16, QFont::DemiBold));
    m_citire->setWordWrap(true);
    m_email = new QLabel(identitate);
    m_email->setFont(fontScrisContulTau(14, QFont::Normal));
    // Plain text shows the address literally, even if it holds characters that would read as
    // markup.
    m_email->setTextFormat(Qt::PlainText);
    m_email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette stins = m_email->palette();
    stins.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(palette()));
    m_email->setPalette(stins);
    m_problema = new QLabel(identitate);
    m_problema->setFont(fontScrisContulTau(14, QFont::Normal));
    m_problema->setTextFormat(Qt::PlainText);
    m_problema->setWordWrap(true);
    QPalette portocaliu = m_problema->palette();
    portocaliu.setColor(QPalette::WindowText, culoareSRGB(243 / 255.0, 161 / 255.0, 73 / 255.0));
    m_problema->setPalette(portocaliu);
    for (QLabel *l : {m_citire, m_email, m_problema})
        text->addWidget(l);
    rand->addLayout(text, 1);
    // The text keeps its width; the gap before the button gives way down to 24 points.
    rand->addSpacerItem(new QSpacerItem(24, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_iesire = new QPushButton(textIesire, identitate);
    rand->addWidget(m_iesire, 0, Qt::AlignVCenter);
    stiva->addWidget(identitate);

    // Without actions both row pointers stay null, so code that touches the row must first check
    // m_actiuni or m_randMeniu.
    if (m_actiuni) {
        m_randMeniu = new QWidget(this);
        m_meniu = new QHBoxLayout(m_randMeniu);
        // The left margin of 82 is the 60 of the badge plus the 22 of spacing after it, which
        // lines the buttons up with the text; the deletion row below uses the same sum.
        m_meniu->setContentsMargins(82, 22, 0, 0);
        m_meniu->setSpacing(12);
        stiva->addWidget(m_randMeniu, 0, Qt::AlignLeft);
        construiesteMeniul();
    }

    auto *randStergere = new QHBoxLayout;
    randStergere->setContentsMargins(82, 18, 0, 0);
    m_stergere = new QPushButton(textStergere, this);
    m_stergere->setProperty(StilGrafit::proprietateAccent, true);
    randStergere->addWidget(m_stergere);
    randStergere->addStretch(1);
    stiva->addLayout(randStergere);

    connect(m_iesire, &QPushButton::clicked, this, &ContulTau::confirmaIesirea);
    connect(m_stergere, &QPushButton::clicked, this, &ContulTau::confirmaStergerea);
    connect(&m_cont, &ContCorvalina::stareChanged, this, &ContulTau::actualizeaza);
    connect(&m_cont, &ContAplicatie::problemaChanged, this, &ContulTau::actualizeaza);
    connect(&Setari::instanta(), &Setari::schimbat, this, [this](const QString &cheie) {
        if (cheie == cheiePinContulTau && m_actiuni)
            construiesteMeniul();
    });
    // The signals only report later changes, so the first state has to be applied by hand.
    actualizeaza();
}

void ContulTau::construiesteMeniul()
{
    // findChildren returns a separate list, so deleting buttons inside the loop does not disturb
    // it. Immediate deletion leaves the layout holding only the new buttons.
    for (QPushButton *b : m_randMeniu->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        m_meniu->removeWidget(b);
        delete b;
    }
    for (const ButonMeniu &element : butoaneMeniu(Setari::instanta().boolean(cheiePinContulTau))) {
        auto *b = new QPushButton(element.titlu, m_randMeniu);
        if (element.distructiv)
            b->setProperty(StilGrafit::proprietateAccent, true);
        // Copied because the lambda outlives the list that element refers to. It is a pointer to a
        // member, so the function itself is looked up in m_actiuni at click time.
        const auto actiune = element.actiune;
        connect(b, &QPushButton::clicked, this, [this, actiune] {
            // A copy: the action may take this panel away.
            const std::function<void()> f = (*m_actiuni).*actiune;
            // An action may be left unset, and calling an empty std::function would throw.
            if (f)
                f();
        });
        m_meniu->addWidget(b);
    }
}

QList<QPushButton *> ContulTau::butoaneAfisate() const
{
    QList<QPushButton *> b;
    if (!m_randMeniu)
        return b;
    // Walks the layout rather than the child list, so the result follows the order on screen.
    for (int i = 0; i < m_meniu->count(); ++i)
        if (auto *buton = qobject_cast<QPushButton *>(m_meniu->itemAt(i)->widget()))
            b << buton;
    return b;
}

// Everything is derived afresh, so repeated calls do no harm. With no state yet, only the reading
// text shows and deletion is hidden; a state without an email hides both the reading text and the
// address. A problem can show in either case.
void ContulTau::actualizeaza()
{
    const std::optional<ContCorvalina::Stare> stare = m_cont.stare();
    m_citire->setVisible(!stare);
    const QString email = stare ? stare->email.value_or(QString()) : QString();
    m_email->setText(email);
    m_email->setVisible(stare && stare->email);
    const QString problema = m_cont.problema();
    m_problema->setText(problema);
    // The test is for null, not empty: only a null string hides the label.
    m_problema->setVisible(!problema.isNull());
    m_stergere->setVisible(stare.has_value());
    m_stergere->setEnabled(!m_lucreaza);
}

void ContulTau::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    // Spontaneous events come from the window system, such as a restore after minimizing, and do
    // not ask the server again.
    if (eveniment->spontaneous())
        return;
    // Only an expired session shows: the root view then takes the window to the sign-in screen.
    // Its answer cannot be in the first frame, so at launch the request waits for it.
    Amanare::laLansareDupaPictare(this, [this] { m_cont.reimprospateaza(); });
}

// Returns as soon as the dialog is open, without waiting for an answer. The dialog deletes itself
// on closing, and m_dialog, a QPointer, then becomes null by itself.
QMessageBox *ContulTau::dialogNou(const QString &titlu, const QString &mesaj, const QString &actiune,
                                  std::function<void()> laConfirmare)
{
    auto *dialog = new Intrebare(window(), titlu, mesaj);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    QPushButton *da = dialog->addButton(actiune, QMessageBox::DestructiveRole);
    QPushButton *renunta = dialog->addButton(QStringLiteral("Anulează"), QMessageBox::RejectRole);
    // Return keeps the account: the destructive choice is never the default.
    dialog->setDefaultButton(renunta);
    dialog->setEscapeButton(renunta);
    // finished comes for either answer, so the clicked button decides. With this panel as context,
    // the callback is dropped if the panel goes first.
    connect(dialog, &QMessageBox::finished, this, [dialog, da, laConfirmare = std::move(laConfirmare)] {
        if (dialog->clickedButton() == da)
            laConfirmare();
    });
    m_dialog = dialog;
    dialog->open();
    return dialog;
}

void ContulTau::confirmaIesirea()
{
    dialogNou(QStringLiteral("Ieși din contul Apple?"),
              QStringLiteral("Firmele, conexiunile și programările rămân. La următoarea deschidere intri din nou cu Apple."),
              QStringLiteral("Ieși"), [this] { iesi(); });
}

void ContulTau::confirmaStergerea()
{
    if (m_lucreaza)
        return;
    dialogNou(QStringLiteral("Ștergi contul Corvalina Dezido?"),
              QStringLiteral("Se șterg de pe server, pe loc: contul, firmele cu legăturile la rețele, programările și "
                             "copiile fotografiilor. Campaniile și fișierele de pe acest calculator rămân."),
              QStringLiteral("Șterge contul"), [this] { stergeContul(); });
}

// Touches no member after the await, so it needs no guard against the panel being destroyed
// meanwhile.
QCoro::Task<> ContulTau::iesi()
{
    ContCorvalina &cont = m_cont;
    co_await cont.iesiDinCont();
}

QCoro::Task<> ContulTau::stergeContul()
{
    // Checked again here because the method is public and can be called without the dialog.
    if (m_lucreaza)
        co_return;
    // The panel may be destroyed during the await; this pointer then reads null and the rest is
    // skipped.
    QPointer<ContulTau> paza(this);
    m_lucreaza = true;
    // Disables the deletion button before the request starts.
    actualizeaza();
    // Every business goes in the list; one without a vault id gets one now, stored in its record.
    QList<QUuid> ids;
    if (m_firmeLocale)
        for (Firma *f : m_firmeLocale())
            ids << f->idSeif();
    ContCorvalina &cont = m_cont;
    co_await cont.stergeContul(ids);
    if (!paza)
        co_return;
    // The outcome is not examined here: the refresh that follows shows whatever state and problem
    // the account now reports.
    paza->m_lucreaza = false;
    paza->actualizeaza();
}

#include "moc_contultau.cpp"
