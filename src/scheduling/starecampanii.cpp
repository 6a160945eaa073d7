#include "scheduling/starecampanii.h"

#include "model/campanii.h"
#include "platform/eliberare.h"
#include "platform/film/infundal.h"
#include "platform/text.h"
#include "scheduling/regulicalendar.h"
#include "server/demo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Tells whether anything changed under the campaign roots since it was last asked, so that the
// calendar's reload every 3 seconds does not look at every file of years of campaigns each time.
// The kernel reports each change to the roots and to the folders in them (the files a scan reads
// are in those folders) as it happens; where it cannot be trusted to (a folder it would not watch,
// a filesystem another computer may write to) nothing is said, and the caller scans.
class UrmarireRadaciniCampanii
{
public:
    static UrmarireRadaciniCampanii &comuna()
    {
        static UrmarireRadaciniCampanii u;
        return u;
    }

    // The count of changes seen so far under `radacini`, which are watched from now on; none when
    // a change could pass unseen. Ask before a scan: a change made while it reads shows next time.
    std::optional<quint64> generatie(const QStringList &radacini)
    {
        QMutexLocker blocare(&m_mutex);
        const auto acum = std::chrono::steady_clock::now();
        if (radacini != m_radacini) {
            m_radacini = radacini;
            m_deRefacut = true;
            m_incercare = {};
        }
        if (m_fd >= 0)
            citesteEvenimentele();
        if (m_deRefacut && acum >= m_incercare) {
            m_deRefacut = false;
            ++m_generatie;
            if (!urmareste()) {
                inchide();
                // Kept from watching folder after folder at every reload while it is refused.
                m_deRefacut = true;
                m_incercare = acum + std::chrono::seconds(30);
            }
        }
        if (m_fd < 0 || m_deRefacut)
            return std::nullopt;
        return m_generatie;
    }

private:
    static constexpr uint32_t masca = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE
                                      | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

    // What one watch is for. A folder may be several of these at once.
    struct Urmarit
    {
        bool radacina = false;      // a root: a change in it may add or drop a campaign folder
        bool oriceSchimbare = false; // a root or a campaign folder: every change counts
        QList<QByteArray> nume;     // a root's parent: only changes to these names count
    };

    // Filesystems whose changes, whoever makes them, reach the watches. A network share does not
    // tell this computer what another one writes.
    static bool sistemLocal(unsigned long tip)
    {
        switch (tip) {
        case 0xEF53:     // ext2, ext3, ext4
        case 0x9123683E: // btrfs
        case 0x58465342: // xfs
        case 0x01021994: // tmpfs
        case 0xF2F52010: // f2fs
        case 0x794C7630: // overlayfs
        case 0x2FC12FC1: // zfs
            return true;
        default:
            return false;
        }
    }
    static bool peSistemLocal(const char *cale)
    {
        struct statfs s{};
        return ::statfs(cale, &s) == 0 && sistemLocal(static_cast<unsigned long>(s.f_type));
    }

    Urmarit *adauga(const char *cale)
    {
        const int wd = inotify_add_watch(m_fd, cale, masca);
        return wd < 0 ? nullptr : &m_urmarite[wd];
    }

    // Watches each root, its parent for the root's own name (a root made, removed or replaced),
    // and every folder in it.
    bool urmareste()
    {
        inchide();
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0)
            return false;
        for (const QString &radacina : std::as_const(m_radacini)) {
            const QFileInfo info(QDir::cleanPath(QFileInfo(radacina).absoluteFilePath()));
            const QByteArray cale = QFile::encodeName(info.filePath());
            const QByteArray parinte = QFile::encodeName(info.path());
            if (!peSistemLocal(parinte.constData()))
                return false;
            Urmarit *p = adauga(parinte.constData());
            if (!p)
                return false;
            p->nume.append(QFile::encodeName(info.fileName()));
            DIR *d = ::opendir(cale.constData());
            if (!d) {
                // A root not made yet holds nothing: its parent tells when it comes.
                if (errno == ENOENT)
                    continue;
                return false;
            }
            Urmarit *r = peSistemLocal(cale.constData()) ? adauga(cale.constData()) : nullptr;
            bool bine = r != nullptr;
            if (r)
                r->radacina = r->oriceSchimbare = true;
            std::string sub;
            while (bine) {
                errno = 0;
                const dirent *e = ::readdir(d);
                if (!e) {
                    bine = errno == 0;
                    break;
                }
                if (e->d_name[0] == '.' || e->d_type == DT_REG)
                    continue;
                sub.assign(cale.constData()).append("/").append(e->d_name);
                // A link may lead to another filesystem, or to nothing yet (a folder could then
                // appear behind it unseen); a folder in the root is on the root's.
                if (e->d_type != DT_DIR) {
                    struct statfs f{};
                    if (::statfs(sub.c_str(), &f) != 0 || !sistemLocal(static_cast<unsigned long>(f.f_type))) {
                        bine = false;
                        break;
                    }
                }
                if (Urmarit *c = adauga(sub.c_str()))
                    c->oriceSchimbare = true;
                else if (errno != ENOTDIR)
                    bine = false;
            }
            ::closedir(d);
            if (!bine)
                return false;
        }
        return true;
    }

    void citesteEvenimentele()
    {
        alignas(inotify_event) char tampon[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, tampon, sizeof tampon);
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && errno != EAGAIN)
                    m_deRefacut = true;
                return;
            }
            for (ssize_t i = 0; i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(tampon + i);
                i += ssize_t(sizeof(inotify_event) + e->len);
                // A watched folder gone or moved, or the kernel lost count: the watches are laid
                // again before they are trusted.
                const bool pierdut = e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW | IN_UNMOUNT);
                const auto it = m_urmarite.constFind(e->wd);
                bool conteaza = pierdut || it == m_urmarite.cend();
                bool refa = conteaza;
                if (it != m_urmarite.cend()) {
                    const bool numele = e->len && it->nume.contains(QByteArray(e->name));
                    conteaza = conteaza || it->oriceSchimbare || numele;
                    refa = refa || it->radacina || numele;
                }
                if (conteaza)
                    ++m_generatie;
                if (refa)
                    m_deRefacut = true;
            }
        }
    }

    void inchide()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_urmarite.clear();
    }

    QMutex m_mutex;
    QStringList m_radacini;
    int m_fd = -1;
    QHash<int, Urmarit> m_urmarite;
    quint64 m_generatie = 0;
    bool m_deRefacut = true;
    std::chrono::steady_clock::time_point m_incercare{};
};

} // namespace

StareCampanii::StareCampanii(QObject *parinte)
    : StareCampanii(Demo::esteDemo(), parinte)
{
}

StareCampanii::StareCampanii(bool demo, QObject *parinte)
    : QObject(parinte)
    , m_demo(demo)
{
}

StareCampanii::~StareCampanii()
{
    // A load waiting for the running scan ends with this state instead of waiting for ever.
    if (m_scanare)
        m_scanare->finish();
    Eliberare::inFundal(std::move(m_campanii), std::move(m_alegere));
}

void StareCampanii::schimbaCampanii(const QList<Campanie> &campanii)
{
    if (m_campanii == campanii)
        return;
    // Years of campaigns are many small blocks: the list replaced is let go off the window's thread.
    Eliberare::inFundal(std::exchange(m_campanii, campanii));
    emit campaniiChanged();
}

void StareCampanii::schimbaErori(const QStringList &erori)
{
    if (m_erori == erori)
        return;
    m_erori = erori;
    emit eroriChanged();
}

QString StareCampanii::pliaza(const QString &text)
{
    // The shared key trims; a business named with a trailing space is another business here.
    qsizetype inceput = 0;
    while (inceput < text.size() && (text.at(inceput) == u' ' || text.at(inceput) == u'\t'))
        ++inceput;
    qsizetype sfarsit = text.size();
    while (sfarsit > inceput && (text.at(sfarsit - 1) == u' ' || text.at(sfarsit - 1) == u'\t'))
        --sfarsit;
    return text.left(inceput) + Text::cheieComparare(text.mid(inceput, sfarsit - inceput)) + text.mid(sfarsit);
}

std::pair<QList<Campanie>, QStringList> StareCampanii::alegeFirma(const QList<Campanie> &scanate,
                                                                   const QStringList &eroriScanare,
                                                                   const QString &numeFirma, bool demo)
{
    const QString cheie = pliaza(numeFirma);
    QList<Campanie> ale;
    QStringList erori = eroriScanare;
    for (const Campanie &c : scanate) {
        if (c.firma.isEmpty() || pliaza(c.firma) == cheie)
            ale.append(c);
        else if (!demo)
            erori.append(QStringLiteral("„%1” e pentru firma „%2”.").arg(c.nume, c.firma));
    }
    return {ale, erori};
}

void StareCampanii::incarcaAcum(const QString &numeFirma)
{
    m_firmaCeruta = numeFirma;
    const auto [scanate, eroriScanare] = Campanii::citesteToate();
    const auto [ale, erori] = alegeFirma(scanate, eroriScanare, numeFirma, m_demo);
    schimbaCampanii(ale);
    schimbaErori(erori);
}

QCoro::Task<> StareCampanii::incarca(QString numeFirma)
{
    m_firmaCeruta = numeFirma;
    QPointer<StareCampanii> viu(this);
    while (m_scanare) {
        QFuture<void> scanare = m_scanare->future();
        co_await scanare;
        if (!viu)
            co_return;
    }
    m_scanare = std::make_shared<QPromise<void>>();
    m_scanare->start();
    // With years of campaigns, picking the business's own and comparing them with what is shown
    // take as long as the scan itself: all of it stays off the window's thread, which only takes
    // the lists when they changed.
    struct Scanare
    {
        QList<Campanie> campanii;
        QStringList erori;
        bool campaniiSchimbate;
        bool eroriSchimbate;
        QList<Campanie> scanate;
        QStringList eroriScanare;
        std::optional<quint64> generatie;
        std::chrono::steady_clock::time_point scanata;
    };
    auto scaneaza = [numeFirma, demo = m_demo, aratate = m_campanii, eroriAratate = m_erori, alegere = m_alegere] {
        // Asked before the scan, so that a change made while it reads shows at the next load.
        // Nothing changed under the roots since the last scan: the last pick holds, without a
        // look at the thousands of files of years of campaigns. Now and then they are looked at
        // all the same, for what no watch tells (a file that could not be read for a while).
        const std::optional<quint64> generatie = UrmarireRadaciniCampanii::comuna().generatie(Campanii::radacini());
        const auto acum = std::chrono::steady_clock::now();
        if (generatie && generatie == alegere.generatie && numeFirma == alegere.firma
            && acum - alegere.scanata < std::chrono::seconds(30)) {
            const bool campaniiSchimbate = alegere.campanii != aratate;
            const bool eroriSchimbate = alegere.erori != eroriAratate;
            return Scanare{alegere.campanii, alegere.erori, campaniiSchimbate, eroriSchimbate,
                           alegere.scanate,  alegere.eroriScanare, generatie,         alegere.scanata};
        }
        auto [scanate, eroriScanare] = Campanii::citesteToate();
        // The scan keeps handing out one shared list while the folders stay as they were: the
        // same array means the same campaigns, so the last pick holds. Lists that share it
        // compare at once.
        const auto aceeasi = [](const auto &a, const auto &b) {
            return a.size() == b.size() && a.constData() == b.constData();
        };
        if (numeFirma == alegere.firma && aceeasi(scanate, alegere.scanate)
            && aceeasi(eroriScanare, alegere.eroriScanare)) {
            const bool campaniiSchimbate = alegere.campanii != aratate;
            const bool eroriSchimbate = alegere.erori != eroriAratate;
            return Scanare{alegere.campanii, alegere.erori, campaniiSchimbate, eroriSchimbate, std::move(scanate),
                           std::move(eroriScanare), generatie, acum};
        }
        auto [ale, erori] = alegeFirma(scanate, eroriScanare, numeFirma, demo);
        const bool campaniiSchimbate = ale != aratate;
        const bool eroriSchimbate = erori != eroriAratate;
        return Scanare{std::move(ale), std::move(erori), campaniiSchimbate, eroriSchimbate, std::move(scanate),
                       std::move(eroriScanare), generatie, acum};
    };
    QList<Campanie> aratate = m_campanii;
    QStringList eroriAratate = m_erori;
    std::optional<Scanare> rezultat;
    try {
        rezultat = co_await Film::inFundal(std::move(scaneaza));
    } catch (...) {
        // A scan that failed still ends, keeping what was shown: otherwise every later load would
        // wait for it forever.
        if (viu)
            terminaScanarea();
        co_return;
    }
    if (!viu)
        co_return;
    if (pliaza(m_firmaCeruta) == pliaza(numeFirma)) {
        // What is shown may have been replaced while the scan ran; then the compare above is stale.
        const bool campaniiNoi = rezultat->campaniiSchimbate || m_campanii.constData() != aratate.constData();
        const bool eroriNoi = rezultat->eroriSchimbate || m_erori.constData() != eroriAratate.constData();
        // An equal pick is remembered as the list shown, so that the next compare is immediate.
        Eliberare::inFundal(std::exchange(m_alegere, Alegere{rezultat->scanate, rezultat->eroriScanare, numeFirma,
                                                             campaniiNoi ? rezultat->campanii : m_campanii,
                                                             eroriNoi ? rezultat->erori : m_erori,
                                                             rezultat->generatie, rezultat->scanata}));
        if (campaniiNoi)
            schimbaCampanii(rezultat->campanii);
        if (eroriNoi)
            schimbaErori(rezultat->erori);
    }
    // What this pass held of the scan and of the lists shown before may be their last hold.
    Eliberare::inFundal(std::move(rezultat), std::move(aratate), std::move(eroriAratate));
    terminaScanarea();
}

void StareCampanii::terminaScanarea()
{
    std::exchange(m_scanare, nullptr)->finish();
    emit scanTerminata();
}

QColor StareCampanii::culoare(const Campanie &campanie) const
{
    if (const auto citita = ReguliCalendar::citesteCuloare(campanie.culoare))
        return QColor::fromRgbF(float((*citita)[0]), float((*citita)[1]), float((*citita)[2]));
    const qsizetype pozitie = std::max<qsizetype>(m_campanii.indexOf(campanie), 0);
    return ReguliCalendar::paletaCampanii().at(pozitie % 5);
}

#include "moc_starecampanii.cpp"
