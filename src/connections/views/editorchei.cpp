/*
 * Builds the key sheet and carries a save from its fields to the functions the caller supplied.
 * The constructor fills the fields and wires both to actualizeaza, which redraws the save button,
 * the error and the copy buttons from m_seSalveaza, m_eroare and m_copiat, so a change to one of
 * these has to be followed by a call to it. salveaza is a coroutine that can outlive the sheet: it
 * awaits the store, then the reload, and only then closes. After each wait it reaches the sheet
 * through a guarded pointer.
 */
#include "connections/views/editorchei.h"

#include "connections/views/etichetascurtata.h"
#include "connections/views/stilchei.h"
#include "platform/eroare.h"
#include "style/tema.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *campEditorChei(QWidget *parinte)
{
    auto *c = new QLineEdit(parinte);
    QFont f = c->font();
    f.setPixelSize(14);
    c->setFont(f);
    c->setMinimumHeight(30);
    // A plain rounded field until the shared glass field takes its place.
    c->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(mid); border-radius: 7px;"
                                    " padding: 3px 8px; background: rgba(128,128,128,0.12); }"
                                    " QLineEdit:focus { border-color: rgb(243,161,73); }"));
    return c;
}

} // namespace

// The widgets are children of the sheet, which deletes them, and they are created in the order
// they appear from top to bottom.
EditorChei::EditorChei(GrupChei grup, DupaSalvare dupaSalvare, Salvare salvare, QWidget *parinte)
    : QDialog(parinte)
    , m_grup(std::move(grup))
    , m_dupaSalvare(std::move(dupaSalvare))
    , m_salvare(std::move(salvare))
{
    setObjectName(QStringLiteral("editorChei"));
    // The sheet takes the look of the window it lies on.
    setAttribute(Qt::WA_WindowPropagation);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("Cheile tale pentru ") + m_grup.nume);
    setFixedWidth(560);
    const QColor secundar = Tema::textSecundar().rezolva(true);

    auto *stiva = new QVBoxLayout(this);
    stiva->setContentsMargins(32, 32, 32, 32);
    stiva->setSpacing(22);

    auto *titlu = new QLabel(QStringLiteral("Cheile tale pentru ") + m_grup.nume, this);
    titlu->setTextFormat(Qt::PlainText);
    titlu->setWordWrap(true);
    titlu->setFont(fontAfacad(25));
    stiva->addWidget(titlu);

    auto *explicatie = StilChei::eticheta(QStringLiteral("Le găsești în pagina aplicației tale de dezvoltator. Secretul se "
                                                         "păstrează criptat pe server și nu se mai afișează."),
                                          14, QFont::Normal, secundar, this);
    explicatie->setWordWrap(true);
    stiva->addWidget(explicatie);

    // Captures by reference, so it can run only while the constructor does. The buddy ties the
    // caption to its field for assistive tools.
    auto coloana = [&](const QString &eticheta, QWidget *camp) {
        auto *c = new QVBoxLayout;
        c->setSpacing(8);
        QLabel *l = StilChei::eticheta(eticheta, 13, QFont::Normal, secundar, this);
        l->setBuddy(camp);
        c->addWidget(l);
        c->addWidget(camp);
        stiva->addLayout(c);
    };
    m_id = campEditorChei(this);
    m_id->setObjectName(QStringLiteral("clientId"));
    m_id->setText(m_grup.clientId.value_or(QString()));
    coloana(QStringLiteral("ID-ul aplicației"), m_id);

    m_secret = campEditorChei(this);
    m_secret->setObjectName(QStringLiteral("secret"));
    // Masked, never offered to copy, never remembered by an input method.
    m_secret->setEchoMode(QLineEdit::Password);
    m_secret->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                                  Qt::ImhNoAutoUppercase);
    m_secret->setContextMenuPolicy(Qt::NoContextMenu);
    coloana(QStringLiteral("Secretul aplicației"), m_secret);

    auto *adrese = new QVBoxLayout;
    adrese->setSpacing(8);
    adrese->addWidget(StilChei::eticheta(etichetaAdrese(int(m_grup.intoarcere.size())), 13, QFont::Normal, secundar, this));
    auto *lista = new QVBoxLayout;
    lista->setSpacing(10);
    for (const QString &adresa : std::as_const(m_grup.intoarcere)) {
        auto *rand = new QHBoxLayout;
        rand->setSpacing(12);
        auto *text = new EtichetaScurtata(adresa, this);
        text->setFont(StilChei::scris(13));
        // Shown and copied, never opened: it is only for the user's own developer page.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setOpenExternalLinks(false);
        rand->addWidget(text, 1, Qt::AlignVCenter);
        rand->addSpacing(8);
        auto *buton = new QPushButton(QStringLiteral("Copiază"), this);
        // Push buttons in a dialog are auto-default and would take Return while focused. Turning
        // that off here and on "Renunță" leaves Return to "Salvează".
        buton->setAutoDefault(false);
        // The address is captured by value because the loop's reference is gone by the time of a
        // click.
        connect(buton, &QPushButton::clicked, this, [this, adresa] { copiaza(adresa); });
        rand->addWidget(buton, 0, Qt::AlignVCenter);
        // Kept in the order of m_grup.intoarcere: actualizeaza pairs button and address by index.
        m_copiere << buton;
        lista->addLayout(rand);
    }
    adrese->addLayout(lista);
    stiva->addLayout(adrese);

    m_textEroare = StilChei::eticheta(QString(), 14, QFont::Normal, StilChei::portocaliuEroare(), this);
    m_textEroare->setObjectName(QStringLiteral("eroare"));
    m_textEroare->setWordWrap(true);
    m_textEroare->hide();
    stiva->addWidget(m_textEroare);

    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    m_renunta = new QPushButton(QStringLiteral("Renunță"), this);
    m_renunta->setAutoDefault(false);
    // Closing never stops a save already sent; its reload still runs.
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    butoane->addWidget(m_renunta);
    m_salveaza = new QPushButton(QStringLiteral("Salvează"), this);
    m_salveaza->setDefault(true);
    connect(m_salveaza, &QPushButton::clicked, this, [this] { salveaza(); });
    butoane->addWidget(m_salveaza);
    stiva->addLayout(butoane);

    // Connected only now, since actualizeaza touches the error label and the save button, which
    // must exist first. The call below sets the first state: the secret is empty, so the save
    // button starts disabled even when an ID was filled in.
    connect(m_id, &QLineEdit::textChanged, this, &EditorChei::actualizeaza);
    connect(m_secret, &QLineEdit::textChanged, this, &EditorChei::actualizeaza);
    actualizeaza();
    m_id->setFocus();
}

QString EditorChei::etichetaAdrese(int numar)
{
    return numar < 2 ? QStringLiteral("Adresa de întoarcere (o pui în aplicația ta)")
                     : QStringLiteral("Adresele de întoarcere (le pui în aplicația ta)");
}

// Spaces alone count as blank: the ID "abc" with a secret of two spaces gives false.
bool EditorChei::poateSalva(bool seSalveaza, const QString &clientId, const QString &secret)
{
    return !seSalveaza && !clientId.trimmed().isEmpty() && !secret.trimmed().isEmpty();
}

void EditorChei::actualizeaza()
{
    m_salveaza->setText(m_seSalveaza ? QStringLiteral("Se salvează…") : QStringLiteral("Salvează"));
    m_salveaza->setEnabled(poateSalva(m_seSalveaza, m_id->text(), m_secret->text()));
    m_textEroare->setVisible(m_eroare.has_value());
    m_textEroare->setText(m_eroare.value_or(QString()));
    // Until the first copy m_copiat holds nothing and matches no address. Afterwards the address
    // copied last reads "Copiat" and the other rows go back to "Copiază".
    for (int i = 0; i < m_copiere.size(); ++i)
        m_copiere[i]->setText(m_copiat == m_grup.intoarcere.value(i) ? QStringLiteral("Copiat") : QStringLiteral("Copiază"));
    emit stareSchimbata();
}

QCoro::Task<> EditorChei::salveaza()
{
    // Return in a field reaches here even while the button is disabled.
    if (!poateSalva(m_seSalveaza, m_id->text(), m_secret->text()))
        co_return;
    // Raised before the first wait, so a second click or Return during the save is turned away by
    // the check above.
    m_seSalveaza = true;
    actualizeaza();
    // Becomes null if the sheet is destroyed during a wait. From the first co_await on, members
    // are reached only through it.
    QPointer<EditorChei> paza(this);
    const QString grup = m_grup.grup;
    const QString id = m_id->text().trimmed();
    const QString secret = m_secret->text().trimmed();
    // Copies: the sheet may be closed, and gone, before the save ends.
    const Salvare salvare = m_salvare;
    const DupaSalvare dupaSalvare = m_dupaSalvare;
    std::optional<QString> esec;
    try {
        QCoro::Task<> trimisa = salvare(grup, id, secret);
        co_await std::move(trimisa);
    } catch (const std::exception &e) {
        // Only the text is kept here; the failure is handled after the block, where success and
        // failure part.
        esec = textEroare(e);
    }
    // A failed save leaves both fields as typed, so the user can try again without entering the
    // secret a second time. The reload does not run.
    if (esec) {
        if (paza) {
            paza->m_eroare = esec;
            paza->m_seSalveaza = false;
            paza->actualizeaza();
        }
        co_return;
    }
    // The secret leaves the field as soon as it is stored, before the reload. m_seSalveaza is
    // still true, so the redraw this triggers keeps showing the save in progress.
    if (paza)
        paza->m_secret->clear();
    // Runs even if the sheet is gone, because it uses the local copy of the function.
    if (dupaSalvare) {
        QCoro::Task<> reincarcare = dupaSalvare();
        co_await std::move(reincarcare);
    }
    // Checked again: the sheet can also disappear during the reload.
    if (!paza)
        co_return;
    // The sheet closes before the flag drops, so a slot called directly by the closing still sees
    // seSalveaza() as true.
    paza->accept();
    paza->m_seSalveaza = false;
    paza->actualizeaza();
}

void EditorChei::copiaza(const QString &adresa)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(adresa);
    m_copiat = adresa;
    actualizeaza();
}

#include "moc_editorchei.cpp"
