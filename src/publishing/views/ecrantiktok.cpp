/*
 * Owns the application's single TikTok window together with the state it shows, and replaces both
 * on each new request unless a send is running. The window itself holds only a scroll area with a
 * VedereTikTok; the view and the timers started here keep their own pointers to the state, so
 * dropping m_stare does not pull it from under them. Opening builds and shows the window first and
 * lets the event loop start the reading of the account. The demo entry goes through the same
 * deschide and then changes the new state as a user would.
 */
#include "publishing/views/ecrantiktok.h"

#include "platform/fisiere.h"
#include "publishing/views/vederetiktok.h"
#include "server/demo.h"
#include "style/tema.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The title bar's close hides the window and keeps it; only EcranTikTok lets it go.
class FereastraTikTok : public QWidget
{
public:
    FereastraTikTok()
        : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    {
    }

    // Has to be set before close(); otherwise closeEvent refuses the event and the window is
    // merely hidden.
    bool inchideDeTot = false;

protected:
    void closeEvent(QCloseEvent *eveniment) override
    {
        if (inchideDeTot) {
            eveniment->accept();
            return;
        }
        eveniment->ignore();
        hide();
    }
};

void aducInFataTikTok(QWidget *fereastra)
{
    fereastra->show();
    fereastra->raise();
    fereastra->activateWindow();
}

} // namespace

EcranTikTok &EcranTikTok::comun()
{
    // Allocated and not destroyed, so its members are not torn down during static destruction,
    // when QApplication may already be gone.
    static EcranTikTok *ecran = new EcranTikTok();
    return *ecran;
}

void EcranTikTok::deschide(const PlecareTikTok &plecare)
{
    // The window may be hidden at this point, since its close button hides it even during a send;
    // aducInFataTikTok shows it again.
    if (m_fereastra && m_stare && m_stare->faza().tip == StareEcranTikTok::Faza::Tip::trimite) {
        aducInFataTikTok(m_fereastra);
        return;
    }

    auto stare = std::make_shared<StareEcranTikTok>(plecare);
    m_stare = stare;
    if (m_fereastra) {
        // The cast holds because deschide stores nothing but a FereastraTikTok in m_fereastra.
        static_cast<FereastraTikTok *>(m_fereastra.data())->inchideDeTot = true;
        m_fereastra->close();
        m_fereastra->deleteLater();
    }

    auto *fereastra = new FereastraTikTok();
    fereastra->setWindowTitle(QStringLiteral("TikTok"));
    fereastra->setWindowIcon(iconitaAplicatiei());
    fereastra->setPalette(Tema::paletaIntunecata(fereastra->palette()));
    fereastra->setAutoFillBackground(true);
    QPalette paleta = fereastra->palette();
    paleta.setColor(QPalette::Window, culoareSRGB(26.0 / 255, 25.0 / 255, 23.0 / 255));
    fereastra->setPalette(paleta);
    fereastra->setFixedSize(760, 640);

    // The form can be taller than the window once the disclosure opens: it scrolls, nothing is cut.
    auto *derulare = new QScrollArea(fereastra);
    derulare->setFrameShape(QFrame::NoFrame);
    // The view sets its own height in potrivesteInaltimea, so the scroll area must not resize it.
    derulare->setWidgetResizable(false);
    derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *vedere = new VedereTikTok(stare, [] { EcranTikTok::comun().inchide(); });
    derulare->setWidget(vedere);
    // Room is kept for the vertical bar, which shows only when the content is taller.
    vedere->resize(760 - derulare->style()->pixelMetric(QStyle::PM_ScrollBarExtent), vedere->height());
    // Comes after the width is set, because the height of wrapped text depends on it.
    vedere->potrivesteInaltimea();
    auto *asezare = new QVBoxLayout(fereastra);
    asezare->setContentsMargins(0, 0, 0, 0);
    asezare->addWidget(derulare);

    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        fereastra->move(ecran->availableGeometry().center() - fereastra->rect().center());
    m_fereastra = fereastra;
    aducInFataTikTok(fereastra);

    // Queued so that the window is shown before the reading starts. The window is the timer's
    // context: if it is deleted first, the call is dropped.
    QTimer::singleShot(0, fereastra, [stare] { stare->citesteInfo(); });
}

void EcranTikTok::inchide()
{
    if (m_fereastra) {
        static_cast<FereastraTikTok *>(m_fereastra.data())->inchideDeTot = true;
        m_fereastra->close();
        // Deferred because this runs from a click on a button inside the window, which must
        // outlive its own signal.
        m_fereastra->deleteLater();
    }
    // Cleared at once, without waiting for the deferred deletion, so that the next deschide starts
    // with no window.
    m_fereastra = nullptr;
    m_stare.reset();
}

void EcranTikTok::deschideMostra(const QString &comanda, std::optional<QUuid> firma)
{
    if (!Demo::esteDemo())
        return;
    // For "film.mp4, comercial, gata" the first piece names the film and the others are applied in
    // order; unknown words are skipped.
    QStringList bucati = comanda.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString &b : bucati)
        b = b.trimmed();
    // SkipEmptyParts keeps a piece made only of spaces, which trimming has just turned into an
    // empty one.
    bucati.removeAll(QString());
    if (bucati.isEmpty())
        return;

    // The name comes from outside the application: one plain file of the demo folder, or nothing.
    const QString nume = bucati.takeFirst();
    if (!Demo::esteNumeSimpluDeFolder(nume))
        return;
    const QString cale = Demo::folder() + QLatin1Char('/') + nume;
    if (!Fisiere::esteInauntru(cale, Demo::folder()))
        return;

    VideoPregatit video;
    video.fisier = cale;
    // The film is not probed: these are fixed sample measures, and only the size is read from the
    // file.
    video.latime = 1080;
    video.inaltime = 1920;
    video.durata = 18;
    const QFileInfo info(cale);
    video.marime = info.exists() ? std::max<qint64>(0, info.size()) : 0;

    PlecareTikTok plecare;
    plecare.firma = firma.value_or(QUuid::createUuid());
    plecare.video = video;
    plecare.text = textMostra;
    plecare.laFinal = [](const RezultatPublicare &) {};

    const std::shared_ptr<StareEcranTikTok> inainte = m_stare;
    deschide(plecare);
    // A window that is sending kept its own request: the words are not for it.
    if (!m_stare || m_stare == inainte)
        return;
    // Weak, so a pending timer does not keep the state of a closed window alive.
    const std::weak_ptr<StareEcranTikTok> slaba = m_stare;
    QWidget *context = m_fereastra;
    for (const QString &cuvant : bucati) {
        if (cuvant == QLatin1String("vizibilitate")) {
            m_stare->seteazaVizibilitate(PublicareTikTok::Vizibilitate::toti);
        } else if (cuvant == QLatin1String("comercial")) {
            m_stare->seteazaComercial(true);
            m_stare->seteazaBrandulTau(true);
            m_stare->seteazaSponsorizat(true);
        } else if (cuvant == QLatin1String("gata")) {
            // The delay lets citesteInfo, queued earlier by deschide, start first, since that
            // reading ends by setting a phase of its own.
            QTimer::singleShot(500, context, [slaba] {
                if (const auto stare = slaba.lock())
                    stare->schimbaFaza(StareEcranTikTok::Faza::gata(std::nullopt, false));
            });
        } else if (cuvant == QLatin1String("neconfirmat")) {
            QTimer::singleShot(500, context, [slaba] {
                if (const auto stare = slaba.lock())
                    stare->schimbaFaza(StareEcranTikTok::Faza::neconfirmat());
            });
        }
    }
}

void EcranTikTok::pregatesteFilmulMostra()
{
    if (!Demo::esteDemo())
        return;
    // Registers the compiled-in resources by hand; if they are linked from a static library, the
    // ":/" path below would otherwise not be found.
    Q_INIT_RESOURCE(demotiktok);
    const QString tinta = Demo::folder() + QLatin1Char('/') + numeFilmMostra;
    // A file already there is kept, even if its contents differ from the sample.
    if (QFileInfo::exists(tinta))
        return;
    QDir().mkpath(Demo::folder());
    QFile sursa(QStringLiteral(":/mostretiktok/") + numeFilmMostra);
    if (!sursa.open(QIODevice::ReadOnly))
        return;
    try {
        Fisiere::scrieAtomic(tinta, sursa.readAll());
    } catch (const Eroare &) {
        // The demo works without it; the sample command then opens a film of size 0.
    }
}
