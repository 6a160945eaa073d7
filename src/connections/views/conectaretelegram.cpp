/*
 * Collects a bot token and a channel, hands them to Conturi::conecteazaTelegram and runs the
 * caller's callback once that succeeds. The constructor builds the sheet; from then on
 * actualizeaza() redraws it from the two fields, m_seVerifica and m_eroare, so code that changes
 * either member calls it next. conecteaza() is a coroutine that can outlive the sheet, which is
 * why it works through a guarded pointer after its wait.
 */
#include "connections/views/conectaretelegram.h"

#include "platform/eroare.h"
#include "server/telegram.h"
#include "style/stilcamp.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Only spaces and tabs count as empty: a pasted line break is left to the check, which says
// what is wrong with it.
bool golInFoaieTelegram(const QString &text)
{
    // An empty string never enters the loop and counts as blank, as does a space followed by a
    // tab; a lone line break makes the answer false.
    for (const QChar c : text)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

// Plain text keeps characters such as < in a message from being read as markup. The sizes this
// sheet asks for, 13 and 14, both get the 0.8 spacing.
QLabel *etichetaFoaieTelegram(const QString &text, int pixeli, const QColor &culoare, QWidget *parinte)
{
    auto *l = new QLabel(text, parinte);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(pixeli);
    f.setLetterSpacing(QFont::AbsoluteSpacing, pixeli <= 16 ? 0.8 : 0.6);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, culoare);
    l->setPalette(p);
    return l;
}

} // namespace

ConectareTelegram::ConectareTelegram(QUuid firma, std::function<void()> dupaConectare, QWidget *parinte)
    : QDialog(parinte)
    , m_firma(firma)
    , m_dupaConectare(std::move(dupaConectare))
{
    setWindowTitle(QStringLiteral("Conectează Telegram"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(560);
    const QColor secundar = Tema::textSecundar().rezolva(true);

    auto *stiva = new QVBoxLayout(this);
    stiva->setContentsMargins(32, 32, 32, 32);
    stiva->setSpacing(22);
    auto *titlu = new QLabel(QStringLiteral("Conectează Telegram"), this);
    titlu->setFont(fontAfacad(25));
    stiva->addWidget(titlu);
    m_explicatie = etichetaFoaieTelegram(
        QStringLiteral("Postările pleacă pe canal prin botul tău. Botul trebuie să fie administrator pe canal, cu dreptul "
                       "„Post Messages”. Tokenul se păstrează doar în seiful acestui calculator și, pentru programare, "
                       "criptat pe server."),
        14, secundar, this);
    stiva->addWidget(m_explicatie);

    // Puts a label above its field and adds the pair to the sheet. It borrows locals by reference,
    // so it may run only inside the constructor.
    const auto grup = [this, &stiva, &secundar](const QString &eticheta, QLineEdit *camp) {
        auto *g = new QVBoxLayout;
        g->setSpacing(8);
        QLabel *l = etichetaFoaieTelegram(eticheta, 13, secundar, this);
        l->setBuddy(camp);
        g->addWidget(l);
        QFont f = camp->font();
        f.setPixelSize(14);
        camp->setFont(f);
        StilCamp::aplica(camp);
        g->addWidget(camp);
        stiva->addLayout(g);
    };
    m_token = new QLineEdit(this);
    m_token->setObjectName(QStringLiteral("token"));
    m_token->setEchoMode(QLineEdit::Password);
    grup(QStringLiteral("Tokenul botului (din mesajul BotFather)"), m_token);
    m_canal = new QLineEdit(this);
    m_canal->setObjectName(QStringLiteral("canal"));
    m_canal->setPlaceholderText(QStringLiteral("@cafeneauamea"));
    grup(QStringLiteral("Canalul (@nume sau linkul ") + Conturi::bazaLinkTelegram() + QStringLiteral("nume)"), m_canal);

    m_textEroare = etichetaFoaieTelegram({}, 14, QColor(243, 161, 73), this);
    m_textEroare->setObjectName(QStringLiteral("eroare"));
    m_textEroare->hide();
    stiva->addWidget(m_textEroare);

    auto *butoane = new QHBoxLayout;
    butoane->addStretch(1);
    m_renunta = new QPushButton(QStringLiteral("Renunță"), this);
    m_conecteaza = new QPushButton(QStringLiteral("Conectează"), this);
    m_conecteaza->setObjectName(QStringLiteral("conecteaza"));
    m_conecteaza->setDefault(true);
    m_conecteaza->setAutoDefault(true);
    m_renunta->setAutoDefault(false);
    butoane->addWidget(m_renunta);
    butoane->addWidget(m_conecteaza);
    stiva->addLayout(butoane);
    StilGrafit::aplica(this);

    // Escape already rejects a dialog; a check under way goes on.
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    // The test is repeated here because conecteaza() itself refuses neither blank fields nor a
    // second start. The returned task is dropped; the coroutine carries on from the event loop.
    connect(m_conecteaza, &QPushButton::clicked, this, [this] {
        if (poateConecta(m_token->text(), m_canal->text(), m_seVerifica))
            conecteaza();
    });
    connect(m_token, &QLineEdit::textChanged, this, &ConectareTelegram::actualizeaza);
    connect(m_canal, &QLineEdit::textChanged, this, &ConectareTelegram::actualizeaza);
    actualizeaza();
}

bool ConectareTelegram::poateConecta(const QString &token, const QString &canal, bool seVerifica)
{
    return !seVerifica && !golInFoaieTelegram(token) && !golInFoaieTelegram(canal);
}

// Runs on each edit of either field and around a check, so the button follows the text at once and
// the sheet's height follows the error line.
void ConectareTelegram::actualizeaza()
{
    m_conecteaza->setText(m_seVerifica ? QStringLiteral("Se verifică…") : QStringLiteral("Conectează"));
    m_conecteaza->setEnabled(poateConecta(m_token->text(), m_canal->text(), m_seVerifica));
    m_textEroare->setVisible(m_eroare.has_value());
    m_textEroare->setText(m_eroare.value_or(QString()));
    // Wrapped texts take the height their lines need at the sheet's fixed width; a label with no
    // text has no such height (-1) and asks for none.
    const int latime = 560 - 2 * 32;
    // The lines have 560 - 64 = 496 pixels, which repeats the fixed width and side margins set in
    // the constructor: a change there has to be made here too.
    m_explicatie->setMinimumHeight(std::max(0, m_explicatie->heightForWidth(latime)));
    m_textEroare->setMinimumHeight(std::max(0, m_textEroare->heightForWidth(latime)));
    adjustSize();
}

QCoro::Task<> ConectareTelegram::conecteaza()
{
    // Closing the sheet during the wait may delete it, so after co_await members are reached only
    // through paza, and the callback is copied into the coroutine beforehand.
    QPointer<ConectareTelegram> paza(this);
    const auto dupa = m_dupaConectare;
    m_seVerifica = true;
    actualizeaza();
    try {
        co_await Conturi::conecteazaTelegram(m_token->text(), m_canal->text(), m_firma);
    } catch (const std::exception &e) {
        if (paza) {
            // The service's sentences never carry the token.
            paza->m_eroare = textEroare(e);
            paza->m_seVerifica = false;
            paza->actualizeaza();
        }
        co_return;
    }
    // Runs even when the sheet was closed during the check, since the connection has been made by
    // then. paza is tested afterwards, as the callback is foreign code that might bring the sheet
    // down.
    if (dupa)
        dupa();
    if (paza) {
        paza->accept();
        paza->m_seVerifica = false;
        paza->actualizeaza();
    }
}

#include "moc_conectaretelegram.cpp"
