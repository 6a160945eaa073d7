/*
 * Turns a snapshot of private conversations into the lists, chips and error lines of the messages
 * page. A snapshot is first indexed into sorted entries, and one pass over them under a filter and
 * a resolved map then gives the lists. The single-list functions run the same indexing and pass
 * from scratch and keep one field, so a caller that holds an index saves the sorting. A resolved
 * mark is compared with the last received message at each calculation, so a newer message reopens
 * a conversation without the mark being removed.
 */
#include "engagement/listemesaje.h"

#include "engagement/indexliste.h"
#include "engagement/timprelativ.h"

#include <vector>

namespace {

QDateTime dataUltimuluiMesajPrivat(const ConversatiePrivata &c)
{
    // Relies on the messages being kept oldest first: the last one is taken without comparing
    // moments.
    return c.mesaje.isEmpty() ? QDateTime() : c.mesaje.constLast().data;
}

// Marked at `marcat`, and nothing from the other party arrived after the mark.
bool rezolvataLaMesaje(const ConversatiePrivata &conversatie, const QDateTime &marcat)
{
    // Equality counts as covered, because the stored mark is normally the moment of that very
    // message. With nothing received, any mark holds.
    return !conversatie.ultimulPrimit || *conversatie.ultimulPrimit <= marcat;
}

QString cheieIntrareMesaje(const ListeMesaje::Index::Intrare &i)
{
    return i.conversatie->cheie();
}

} // namespace

ListeMesaje::Index ListeMesaje::indexeaza(const InstantaneuMesaje &instantaneu)
{
    Index index;
    index.instantaneu = instantaneu;
    index.intrari.reserve(index.instantaneu.conversatii.size());
    // Walks the index's own snapshot, not the parameter, since the entries keep pointers to these
    // conversations; the const view keeps the map from detaching.
    for (const ConversatiePrivata &c : std::as_const(index.instantaneu.conversatii)) {
        // Without messages: the distant past, after every dated one.
        index.intrari.append({&c, TimpRelativ::deOrdonat(dataUltimuluiMesajPrivat(c)), IndexListe::loc(index.retele, c.retea),
                              c.asteaptaRaspuns()});
    }
    IndexListe::ordoneaza(index.intrari, index.asteptate, cheieIntrareMesaje);
    return index;
}

void ListeMesaje::reindexeaza(Index &index, const QString &cheie)
{
    // A const lookup: a detaching one could copy the map and leave the other entries pointing into
    // the old copy. An unknown key leaves the index as it was.
    const auto gasit = index.instantaneu.conversatii.constFind(cheie);
    if (gasit == index.instantaneu.conversatii.cend())
        return;
    const ConversatiePrivata &c = gasit.value();
    IndexListe::reindexeaza(
        index.intrari, index.asteptate, c, &Index::Intrare::conversatie,
        [&c](Index::Intrare &i) {
            i.moment = TimpRelativ::deOrdonat(dataUltimuluiMesajPrivat(c));
            i.asteapta = c.asteaptaRaspuns();
        },
        cheieIntrareMesaje);
}

ListeMesaje::Liste ListeMesaje::calculeaza(const Index &index, const Rezolvate &rezolvate, const QString &filtru)
{
    Liste l;
    l.filtrate = Pozitii<ConversatiePrivata>(index.instantaneu.conversatii);
    l.deRaspuns = l.filtrate;
    // One flag per place in the sorted entries, so the pass below tests a conversation without
    // building its key.
    std::vector<bool> rezolvata(size_t(index.intrari.size()), false);
    for (auto marcat = rezolvate.cbegin(); marcat != rezolvate.cend(); ++marcat)
        for (auto [loc, sfarsit] = index.asteptate.equal_range(marcat.key()); loc != sfarsit; ++loc)
            rezolvata[size_t(*loc)] = rezolvataLaMesaje(*index.intrari.at(*loc).conversatie, marcat.value());
    const bool toate = filtru == QLatin1String("toate");
    // -1 for a network with no conversations: both lists then stay empty, while chips and errors
    // are still filled.
    const qsizetype retea = index.retele.indexOf(filtru);
    if (toate || retea >= 0) {
        l.filtrate.reserve(index.intrari.size());
        l.deRaspuns.reserve(index.asteptate.size());
        for (qsizetype loc = 0; loc < index.intrari.size(); ++loc) {
            const Index::Intrare &i = index.intrari.at(loc);
            if (!toate && i.retea != retea)
                continue;
            l.filtrate.adauga(*i.conversatie);
            if (i.asteapta && !rezolvata[size_t(loc)])
                l.deRaspuns.adauga(*i.conversatie);
        }
    }
    // Presence comes from the indexed conversations, so a network that has only a read error gets
    // no chip.
    const bool facebook = index.retele.contains(QLatin1String("facebook"));
    const bool instagram = index.retele.contains(QLatin1String("instagram"));
    l.chipuri = {{QStringLiteral("toate"), QStringLiteral("Toate")}};
    if (facebook)
        l.chipuri.append({QStringLiteral("facebook"), QStringLiteral("Messenger")});
    if (instagram)
        l.chipuri.append({QStringLiteral("instagram"), QStringLiteral("Instagram")});
    // The map already iterates its keys in ascending code-point order.
    for (auto e = index.instantaneu.erori.constBegin(); e != index.instantaneu.erori.constEnd(); ++e)
        l.erori.append({e.key(), e.value()});
    return l;
}

ListeMesaje::Liste ListeMesaje::calculeaza(const InstantaneuMesaje &instantaneu, const Rezolvate &rezolvate,
                                           const QString &filtru)
{
    return calculeaza(indexeaza(instantaneu), rezolvate, filtru);
}

Pozitii<ConversatiePrivata> ListeMesaje::filtrate(const InstantaneuMesaje &instantaneu, const QString &filtru)
{
    return calculeaza(instantaneu, {}, filtru).filtrate;
}

bool ListeMesaje::esteRezolvata(const ConversatiePrivata &conversatie, const Rezolvate &rezolvate)
{
    const auto marcat = rezolvate.constFind(conversatie.cheie());
    return marcat != rezolvate.constEnd() && rezolvataLaMesaje(conversatie, *marcat);
}

Pozitii<ConversatiePrivata> ListeMesaje::deRaspuns(const InstantaneuMesaje &instantaneu, const QString &filtru,
                                                   const Rezolvate &rezolvate)
{
    return calculeaza(instantaneu, rezolvate, filtru).deRaspuns;
}

QList<ListeMesaje::Chip> ListeMesaje::chipuri(const InstantaneuMesaje &instantaneu)
{
    return calculeaza(instantaneu, {}, QStringLiteral("toate")).chipuri;
}

QList<std::pair<QString, QString>> ListeMesaje::eroriOrdonate(const InstantaneuMesaje &instantaneu)
{
    return calculeaza(instantaneu, {}, QStringLiteral("toate")).erori;
}

QDateTime ListeMesaje::momentRezolvare(const ConversatiePrivata &conversatie, const QDateTime &acum)
{
    // With the last received message at 10:00 and the mark made at 10:05, 10:00 is stored: a
    // message of 10:03 that was not yet read still reopens the conversation, which a mark of 10:05
    // would hide.
    return conversatie.ultimulPrimit.value_or(acum);
}

QString ListeMesaje::timpRelativ(const QDateTime &moment, const QDateTime &acum)
{
    return TimpRelativ::text(moment, acum, true);
}

bool ListeMesaje::poateRaspunde(const ConversatiePrivata &conversatie, const QDateTime &acum)
{
    if (!conversatie.ultimulPrimit || !conversatie.idInterlocutor)
        return false;
    // The bound is strict on whole seconds: 86,399 still allows a reply, 86,400 does not.
    return conversatie.ultimulPrimit->secsTo(acum) < 24 * 3600;
}
