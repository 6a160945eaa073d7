#include "scheduling/starecampanii.h"

#include "model/campanii.h"
#include "platform/eliberare.h"
#include "platform/film/infundal.h"
#include "platform/text.h"
#include "scheduling/regulicalendar.h"
#include "server/demo.h"

#include <QPointer>
#include <qcoro/qcorofuture.h>

#include <optional>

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
    };
    auto scaneaza = [numeFirma, demo = m_demo, aratate = m_campanii, eroriAratate = m_erori, alegere = m_alegere] {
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
                           std::move(eroriScanare)};
        }
        auto [ale, erori] = alegeFirma(scanate, eroriScanare, numeFirma, demo);
        const bool campaniiSchimbate = ale != aratate;
        const bool eroriSchimbate = erori != eroriAratate;
        return Scanare{std::move(ale), std::move(erori), campaniiSchimbate, eroriSchimbate, std::move(scanate),
                       std::move(eroriScanare)};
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
                                                             eroriNoi ? rezultat->erori : m_erori}));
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
