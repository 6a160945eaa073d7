/*
 * Requests the raw replies about the hours when followers are online, for a firm's Instagram
 * account and its ticked Facebook pages, and has them written out under one name. The requests run
 * one after another between two resets of the shared `Brut` object, and their parsed results are
 * dropped. In demo mode it returns before touching that object or the network.
 */
#include "statistics/statisticiconturi.h"

#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/demo.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"


namespace {

// Only the recorded reply matters; a refusal is recorded like any answer.
QCoro::Task<> cerereOreOnline(QString adresa, QString token, QString cheie)
{
    // Swallowing everything lets the remaining requests and the final write go ahead after a
    // failure.
    try {
        co_await Statistici::aduceJSON(adresa, token, cheie);
    } catch (...) {
    }
}

} // namespace

QCoro::Task<> Statistici::captureazaOreOnline(QUuid firma)
{
    if (Demo::esteDemo())
        co_return;
    Brut::comun().reseteaza(true);

    std::optional<QString> cheie;
    std::optional<QString> idCont;
    try {
        cheie = Conturi::cheieDePublicare(firma, Retea::instagram);
        idCont = Conturi::idCont(firma, Retea::instagram);
    } catch (...) {
        // The account lookup may throw after the key was read; clearing the key skips the
        // Instagram part as a whole, and the Facebook pages still get their turn.
        cheie.reset();
    }
    if (cheie && idCont) {
        const QString baza = Statistici::bazaGraph(Conturi::Interfata::instagram);
        // The account id comes from the vault: it stays one path segment.
        co_await cerereOreOnline(baza + Statistici::segment(*idCont)
                                     + QStringLiteral("/insights?metric=online_followers&period=lifetime"),
                                 *cheie, QStringLiteral("instagram.online_followers"));
        // The same metric through the "me" path, under a key of its own so the two replies stay
        // distinct.
        co_await cerereOreOnline(baza + QStringLiteral("me/insights?metric=online_followers&period=lifetime"), *cheie,
                                 QStringLiteral("instagram.online_followers.me"));
    }

    const QString graph = Statistici::bazaGraph(Conturi::Interfata::facebook);
    for (const PaginaPublicare &pagina : Conturi::paginiFacebook(firma)) {
        if (!pagina.aleasa)
            continue;
        const QString insights = graph + Statistici::segment(pagina.id) + QStringLiteral("/insights");
        co_await cerereOreOnline(insights + QStringLiteral("?metric=page_fans_online&period=day"), pagina.cheie,
                                 QStringLiteral("facebook.page_fans_online"));
        co_await cerereOreOnline(insights + QStringLiteral("?metric=page_fans_online_per_day&period=day"), pagina.cheie,
                                 QStringLiteral("facebook.page_fans_online_per_day"));
    }

    // The write comes before the closing reset, while the state of this run is still in place.
    co_await scrieBrut(0, QStringLiteral("ore-online-brut"));
    Brut::comun().reseteaza(false);
}
