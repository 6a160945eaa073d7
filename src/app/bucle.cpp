/*
 * Runs the background work as endless coroutines that alternate a pass with a sleep until the
 * environment reports cancellation. Each pass takes one snapshot of the businesses and awaits the
 * operations one after another, so operations of the same loop do not overlap, while separate
 * loops can interleave wherever one suspends. An exception from an operation ends only that
 * operation. The main loop's gate times live as long as its coroutine, whereas the day of the last
 * matching is kept per business in Setari.
 */
#include "app/bucle.h"

#include "model/foldere.h"

#include "model/firma.h"
#include "platform/setari.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace Bucle {

QCoro::Task<> Mediu::dormiMonoton(std::chrono::milliseconds durata)
{
    // QTimer runs on the monotonic clock; a precise timer keeps the period without tolerance.
    QTimer ceas;
    ceas.setSingleShot(true);
    ceas.setTimerType(Qt::PreciseTimer);
    ceas.start(durata);
    co_await ceas;
}

std::optional<QString> folderFirmaImplicit(Firma *firma)
{
    return Foldere::folderFirma(*firma);
}

ListaFirme listaFirme(const Mediu &mediu)
{
    QList<Firma *> firme;
    try {
        firme = mediu.firme();
    } catch (...) {
        // The next pass fetches again.
        return {};
    }
    ListaFirme lista;
    lista.reserve(firme.size());
    for (Firma *firma : firme) {
        const QUuid id = firma->idSeif();
        // Values are copied out here, so a pass keeps no Firma pointer while it is suspended.
        lista.append({id, firma->nume(), mediu.folderFirma ? mediu.folderFirma(firma) : folderFirmaImplicit(firma)});
    }
    return lista;
}

bool esteTimpulVerificarii(const QDateTime &ultima, const QDateTime &acum)
{
    // With the last check at 12:00:00.000, 12:00:59.999 is still closed and 12:01:00.000 is open.
    return ultima.isNull() || ultima.msecsTo(acum) >= 60'000;
}

bool esteTimpulAmanatelor(const QDateTime &ultima, const QDateTime &acum)
{
    // Strictly above: exactly 600,000 ms stays closed, 600,001 ms opens.
    return ultima.isNull() || ultima.msecsTo(acum) > 600'000;
}

QString ziuaUtc(const QDateTime &moment)
{
    // At UTC+2, 01:30 on 5 March still belongs to 4 March.
    return moment.toUTC().date().toString(Qt::ISODate);
}

QString cheiePotrivire(const QUuid &id)
{
    // Only the identifier is uppercased; the prefix stays lowercase.
    return QStringLiteral("potrivire-") + id.toString(QUuid::WithoutBraces).toUpper();
}

namespace {

// The operations keep their failures; should one escape, the later steps still run.
template<typename Op, typename... A>
QCoro::Task<> ruleaza(const Op &op, A... argumente)
{
    // `op` is a reference into the OperatiiFundal that the awaiting pass keeps alive through its
    // shared_ptr, so it outlasts the suspension.
    if (!op)
        co_return;
    try {
        co_await op(std::move(argumente)...);
    } catch (...) {
    }
}

QCoro::Task<> dormi(const Mediu &mediu, std::chrono::milliseconds durata)
{
    try {
        co_await mediu.dormi(durata);
    } catch (...) {
        // An interrupted sleep is ignored; the cancellation check ends the loop.
    }
}

} // namespace

QCoro::Task<> trecerePrincipala(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op,
                                StareBuclaPrincipala *stare)
{
    const ListaFirme lista = listaFirme(*mediu);

    if (const QDateTime acum = mediu->acum(); esteTimpulVerificarii(stare->ultimaVerificare, acum)) {
        // Noted before the work, so the operation's own duration counts towards the 60 s and a
        // failed check waits for the next opening.
        stare->ultimaVerificare = acum;
        co_await ruleaza(op->verificaProgramari, lista);
    }
    if (!lista.isEmpty()) {
        co_await ruleaza(op->cereriProgramare, lista);
        co_await ruleaza(op->cereriPrevizualizare, lista);
        co_await ruleaza(op->cereriRaspuns, lista);
    }
    // The clock is read again because the awaits above may have taken long.
    if (const QDateTime acum = mediu->acum(); esteTimpulAmanatelor(stare->ultimeleAmanate, acum)) {
        stare->ultimeleAmanate = acum;
        co_await ruleaza(op->postariAmanate);
    }
    co_await ruleaza(op->rezumatDimineata, lista);

    ListaNume nume;
    for (const IntrareFirma &f : lista)
        nume.append({f.id, f.nume});
    co_await ruleaza(op->stareConexiuni, nume, false);
}

QCoro::Task<> trecereZilnica(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op)
{
    const ListaFirme lista = listaFirme(*mediu);
    // Fixed for the whole pass: a business matched at 00:03 UTC in a pass begun at 23:58 is marked
    // with the earlier day, so the next pass matches it again.
    const QString azi = ziuaUtc(mediu->acum());

    for (const IntrareFirma &f : lista) {
        // The demo build neither matches nor writes markers.
        if (mediu->demo)
            break;
        const QString cheie = cheiePotrivire(f.id);
        if (Setari::instanta().text(cheie) == azi)
            continue;
        if (f.folder)
            co_await ruleaza(op->potrivestePostari, f.id, f.nume, *f.folder);
        // Written whatever the matching found, and also without a folder: once a day is enough.
        Setari::instanta().seteaza(cheie, azi);
    }

    // Businesses without a folder stay in this list, and the demo build gets these three calls
    // too.
    ListaZilnica zilnica;
    for (const IntrareFirma &f : lista)
        zilnica.append({f.id, f.folder});
    co_await ruleaza(op->statisticiZilnic, zilnica);
    co_await ruleaza(op->cifreStory, zilnica);
    co_await ruleaza(op->cifrePostari, zilnica);

    for (const IntrareFirma &f : lista) {
        if (mediu->demo)
            break;
        // A folder on a share that is not mounted is skipped until it is back.
        if (!f.folder || !QFileInfo::exists(*f.folder))
            continue;
        co_await ruleaza(op->comentarii, f.id, *f.folder);
        co_await ruleaza(op->mesaje, f.id, *f.folder);
    }
}

QCoro::Task<> trecereRaspunsuri(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op)
{
    co_await ruleaza(op->cereriRaspuns, listaFirme(*mediu));
}

QCoro::Task<> buclaPrincipala(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op)
{
    // Both moments start null, so the first pass opens both gates.
    StareBuclaPrincipala stare;
    while (!mediu->anulat()) {
        co_await trecerePrincipala(mediu, op, &stare);
        // Counted from the end of the pass, so a slow pass never stacks the next one behind it.
        co_await dormi(*mediu, perioadaPrincipala);
    }
}

QCoro::Task<> buclaZilnica(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op)
{
    co_await dormi(*mediu, intarziereZilnica);
    // Cancellation is seen only between passes; one requested during the initial sleep prevents
    // the first pass.
    while (!mediu->anulat()) {
        co_await trecereZilnica(mediu, op);
        co_await dormi(*mediu, perioadaZilnica);
    }
}

QCoro::Task<> buclaRaspunsuri(std::shared_ptr<const Mediu> mediu, std::shared_ptr<const OperatiiFundal> op)
{
    while (!mediu->anulat()) {
        co_await trecereRaspunsuri(mediu, op);
        co_await dormi(*mediu, perioadaRaspunsuri);
    }
}

} // namespace Bucle
