/*
 * Shows one TikTok post in a top-level window and keeps two status labels in step with a state
 * object the window owns. Opening goes through deschide, which keeps a window that is sending or
 * replaces any other, then asks the new state to read the account. Each phase change comes back by
 * signal to arataFaza, which rewrites the labels. The caption and the film line are filled once,
 * in the constructor, from the request.
 */
#include "views/tiktok/ecrantiktok.h"

#include "platform/timp.h"
#include "style/tema.h"

#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

namespace {

// The one slot shared by deschis and deschide. The QPointer turns null when the window is
// destroyed, so closing it, which deletes it, leaves no dangling pointer here.
QPointer<EcranTikTok> &ecranTikTokDeschis()
{
    static QPointer<EcranTikTok> ecran;
    return ecran;
}

// Rounds before splitting, so 59.6 becomes 60 and reads "1 min" instead of "60 s"; 83.4 becomes 83
// and reads "1 min 23 s".
QString textDurataTikTok(double secunde)
{
    const qint64 n = qRound64(secunde);
    if (n <= 59)
        return QStringLiteral("%1 s").arg(n);
    const qint64 m = n / 60;
    const qint64 r = n % 60;
    return r == 0 ? QStringLiteral("%1 min").arg(m) : QStringLiteral("%1 min %2 s").arg(m).arg(r);
}

// Counts in powers of 1000 with one decimal: 12345678 bytes come to 12.3 MB, written with the
// locale's own decimal sign.
QString textMarimeTikTok(qint64 octeti)
{
    return Timp::localeRomana().formattedDataSize(octeti, 1, QLocale::DataSizeSIFormat);
}

} // namespace

EcranTikTok *EcranTikTok::deschis()
{
    return ecranTikTokDeschis();
}

void EcranTikTok::deschide(const PlecareTikTok &plecare)
{
    QPointer<EcranTikTok> &ecran = ecranTikTokDeschis();
    // The state object is a child of the window, so replacing a window that is sending would
    // destroy the state halfway through.
    if (ecran && ecran->stare().faza().tip == StareEcranTikTok::Faza::Tip::trimite) {
        ecran->show();
        ecran->raise();
        ecran->activateWindow();
        return;
    }
    // Both calls can ask for deletion, and Qt still deletes the object once. That happens later,
    // from the event loop, when the slot already points to the new window and is no longer cleared
    // by the old one.
    if (ecran) {
        ecran->close();
        ecran->deleteLater();
    }
    ecran = new EcranTikTok(plecare);
    ecran->setAttribute(Qt::WA_DeleteOnClose);
    ecran->show();
    ecran->raise();
    ecran->activateWindow();
    // The constructor has already connected fazaSchimbata, so phases reported by this reading
    // reach the labels.
    ecran->stare().citesteInfo();
}

EcranTikTok::EcranTikTok(const PlecareTikTok &plecare, QWidget *parinte)
    : QWidget(parinte, Qt::Window)
    , m_stare(new StareEcranTikTok(plecare, this))
    , m_faza(new QLabel(this))
    , m_cont(new QLabel(this))
{
    setWindowTitle(QStringLiteral("TikTok"));
    setWindowIcon(iconitaAplicatiei());
    setPalette(Tema::paletaIntunecata(palette()));
    setAutoFillBackground(true);
    resize(760, 640);

    auto *asezare = new QVBoxLayout(this);
    asezare->setContentsMargins(24, 24, 24, 24);
    asezare->setSpacing(12);

    m_faza->setWordWrap(true);
    m_faza->setFont(fontAfacad(17, QFont::DemiBold));
    m_cont->setWordWrap(true);
    m_cont->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *eticheta = new QLabel(QStringLiteral("Textul postării"), this);
    auto *text = new QPlainTextEdit(plecare.text, this);
    text->setReadOnly(true);
    text->setTabChangesFocus(true);
    text->setAccessibleName(QStringLiteral("Textul postării"));
    eticheta->setBuddy(text);

    const VideoPregatit &video = plecare.video;
    auto *film = new QLabel(QStringLiteral("Filmul „%1”: %2, %3 × %4, %5")
                                .arg(QFileInfo(video.fisier).fileName(), textDurataTikTok(video.durata))
                                .arg(video.latime)
                                .arg(video.inaltime)
                                .arg(textMarimeTikTok(video.marime)),
                            this);
    film->setWordWrap(true);

    asezare->addWidget(m_faza);
    asezare->addWidget(m_cont);
    asezare->addWidget(eticheta);
    asezare->addWidget(text, 1);
    asezare->addWidget(film);

    // The signal covers later changes only; the direct call draws the phase the state starts in.
    connect(m_stare, &StareEcranTikTok::fazaSchimbata, this, &EcranTikTok::arataFaza);
    arataFaza();
}

void EcranTikTok::arataFaza()
{
    using Tip = StareEcranTikTok::Faza::Tip;
    const StareEcranTikTok::Faza &faza = m_stare->faza();
    switch (faza.tip) {
    case Tip::seCiteste: m_faza->setText(QStringLiteral("Se citesc datele contului TikTok…")); break;
    case Tip::alege: m_faza->setText(QStringLiteral("Contul TikTok e gata.")); break;
    case Tip::nuSePoate: m_faza->setText(QStringLiteral("De aici nu se poate posta pe TikTok.")); break;
    case Tip::trimite: m_faza->setText(faza.text); break;
    case Tip::gata: m_faza->setText(QStringLiteral("TikTok a publicat filmul.")); break;
    case Tip::esuat: m_faza->setText(QStringLiteral("Filmul nu a plecat pe TikTok.")); break;
    case Tip::neconfirmat: m_faza->setText(QStringLiteral("TikTok nu a confirmat încă postarea.")); break;
    }
    if (faza.tip == Tip::alege) {
        const QString utilizator = m_stare->utilizator().isEmpty() ? QString() : QStringLiteral(" (@%1)").arg(m_stare->utilizator());
        // Both values go in with a single arg call, so a "%2" inside the account name is not
        // replaced. An empty user name drops the whole "(@…)" part.
        m_cont->setText(QStringLiteral("Se postează pe contul %1%2.").arg(m_stare->numeCont(), utilizator));
    } else if (faza.tip == Tip::nuSePoate || faza.tip == Tip::esuat) {
        m_cont->setText(faza.text);
    } else {
        m_cont->clear();
    }
}
