#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class Firma;

// The background loops of the application: the main poll loop, the daily loop and, in the work
// build, the reply-only loop. Each pass hands the work of other areas a business list built afresh;
// those areas are reached only through `OperatiiFundal`, whose empty entries are simply skipped.
namespace Bucle {

// One business as the loops hand it on.
struct IntrareFirma
{
    QUuid id;
    QString nume;
    std::optional<QString> folder; // the working folder; none when it cannot be formed
    bool operator==(const IntrareFirma &) const = default;
};
using ListaFirme = QList<IntrareFirma>;
// (identifier, working folder): the daily loop's list.
using ListaZilnica = QList<QPair<QUuid, std::optional<QString>>>;
// (identifier, name): what the connection health reads.
using ListaNume = QList<QPair<QUuid, QString>>;

// The work of other areas that the loops call. Every operation keeps its own failures and its own
// rules (demo build, once a day, busy); an empty entry is not called.
struct OperatiiFundal
{
    template<typename... A>
    using Op = std::function<QCoro::Task<>(A...)>;

    // Main poll loop.
    Op<ListaFirme> verificaProgramari;      // NotificariPublicare::verificaProgramarile
    Op<ListaFirme> cereriProgramare;        // ComandaProgramare::verificaCereri
    Op<ListaFirme> cereriPrevizualizare;    // ComandaPrevizualizare::verificaCereri
    Op<ListaFirme> cereriRaspuns;           // ComandaRaspuns::verificaCereri (also the reply-only loop)
    Op<> postariAmanate;                    // PostariAmanate::verifica
    Op<ListaFirme> rezumatDimineata;        // RezumatDimineata::trimiteDacaEsteOra
    Op<ListaNume, bool> stareConexiuni;     // StareConexiuni::reimprospateaza(lista, fortat)

    // Daily loop.
    Op<QUuid, QString, QString> potrivestePostari; // PotrivirePostari::potriveste(id, nume, folder)
    Op<ListaZilnica> statisticiZilnic;             // Statistici::citesteZilnic
    Op<ListaZilnica> cifreStory;                   // Statistici::actualizeazaCifreStory
    Op<ListaZilnica> cifrePostari;                 // Statistici::actualizeazaCifrePostari
    // Comentarii::aduce(id, folder, no recording, 60 days) followed by Comentarii::salveaza.
    Op<QUuid, QString> comentarii;
    Op<QUuid, QString> mesaje;                     // Mesaje::actualizeaza
};

// What a loop runs on; tests replace the clocks and the store.
struct Mediu
{
    // The business records in store order; may throw, which gives an empty pass.
    std::function<QList<Firma *>()> firme;
    // The working folder of a business, none when neither its own folder nor the main folder
    // joined with its folder name can be formed.
    std::function<std::optional<QString>(Firma *)> folderFirma;
    // The wall clock, for the gates.
    std::function<QDateTime()> acum = [] { return QDateTime::currentDateTime(); };
    // Sleeps on the monotonic clock, counted from the call.
    std::function<QCoro::Task<>(std::chrono::milliseconds)> dormi = &Mediu::dormiMonoton;
    // The loop's cancellation; nothing in the application cancels, tests do.
    std::function<bool()> anulat = [] { return false; };
    bool demo = false;

    static QCoro::Task<> dormiMonoton(std::chrono::milliseconds durata);
};

// The working folder by the rule above: the own folder when set, else "folderPrincipal" joined
// with the folder name when both are set.
std::optional<QString> folderFirmaImplicit(Firma *firma);

// Builds the business list of one pass, giving every business without a vault identifier one.
ListaFirme listaFirme(const Mediu &mediu);

// Open gates: the schedule poll at 60 s or more, the deferred posts above 600 s, both on the wall
// clock from the noted moment (a null moment is the distant past).
bool esteTimpulVerificarii(const QDateTime &ultima, const QDateTime &acum);
bool esteTimpulAmanatelor(const QDateTime &ultima, const QDateTime &acum);

// The day of the daily matching, "yyyy-MM-dd" in UTC.
QString ziuaUtc(const QDateTime &moment);
// The setting that remembers the last matching of one business.
QString cheiePotrivire(const QUuid &id);

inline constexpr std::chrono::seconds perioadaPrincipala{10};
inline constexpr std::chrono::seconds intarziereZilnica{20};
inline constexpr std::chrono::seconds perioadaZilnica{1800};
inline constexpr std::chrono::seconds perioadaRaspunsuri{10};

// One pass of each loop (exposed so that a pass can be tested on its own).
struct StareBuclaPrincipala
{
    QDateTime ultimaVerificare; // null: the distant past
    QDateTime ultimeleAmanate;
};
QCoro::Task<> trecerePrincipala(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op,
                                StareBuclaPrincipala *stare);
QCoro::Task<> trecereZilnica(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op);
QCoro::Task<> trecereRaspunsuri(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op);

// The loops: they end only when `anulat` says so.
QCoro::Task<> buclaPrincipala(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op);
QCoro::Task<> buclaZilnica(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op);
QCoro::Task<> buclaRaspunsuri(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op);

} // namespace Bucle
