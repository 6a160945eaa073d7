/*
 * Turns a snapshot of comments into the lists shown for one filter: all comments, those waiting
 * for a reply, groups by post, hidden comments, network chips and errors. The work is split in
 * two: `indexeaza` does once what depends on neither the filter nor the resolved set, and
 * `calculeaza` picks from that index for each request. Index entries point into the snapshot copy
 * held by the same index, so its comments must stay where they are while the index is used. After
 * a comment changes in place, `reindexeaza` must run before the next `calculeaza`, or the order
 * and the waiting marks are stale.
 */
#include "engagement/listecomentarii.h"

#include "engagement/comentarii.h"
#include "engagement/indexliste.h"
#include "engagement/timprelativ.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace {

// UTF-16 code units moved so that surrogates (code points past U+FFFF) sort after U+E000…U+FFFF.
inline char16_t ordineCodPunctListe(char16_t u)
{
    // U+E000…U+FFFF move down to D800…F7FF and surrogates up to F800…FFFF, so the two ranges swap
    // without overlapping. U+FFFD becomes F7FD and the surrogate D83D becomes F83D, which now
    // sorts after it.
    if (u >= 0xE000)
        return char16_t(u - 0x800);
    if (u >= 0xD800)
        return char16_t(u + 0x2000);
    return u;
}

// One post on one network, as views of a comment's own strings, which outlive the indexing.
struct CheieGrupListe
{
    QStringView retea;
    QStringView idPostare;
    bool operator==(const CheieGrupListe &) const = default;
};

// Found by QHash through the key's namespace. It hashes the same two fields that equality
// compares, and has to keep doing so if a field is added.
size_t qHash(const CheieGrupListe &k, size_t samanta = 0)
{
    return qHashMulti(samanta, k.retea, k.idPostare);
}

} // namespace

QString ListeComentarii::cheieGrup(const Comentariu &comentariu)
{
    return comentariu.retea + QLatin1Char('|') + comentariu.idPostare;
}

// One reply of ours anywhere is enough, even when someone else has written after it.
bool ListeComentarii::areRaspunsulNostru(const Comentariu &comentariu)
{
    return std::any_of(comentariu.raspunsuri.cbegin(), comentariu.raspunsuri.cend(),
                       [](const RaspunsComentariu &r) { return r.alNostru; });
}

// The index stores the first two conditions per entry and `calculeaza` applies the resolved set
// later. A change to this rule has to be made in `indexeaza` and `reindexeaza` as well, or the two
// answers part ways.
bool ListeComentarii::asteapta(const Comentariu &comentariu, const QSet<QString> &rezolvate)
{
    return !comentariu.alNostru && !areRaspunsulNostru(comentariu) && !rezolvate.contains(comentariu.cheie());
}

bool ListeComentarii::inainteDupaCodPunct(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        // The first differing unit decides; the remapping matters only here, since equal units
        // stay equal under it.
        if (x != y)
            return ordineCodPunctListe(x) < ordineCodPunctListe(y);
    }
    // One text is the beginning of the other, or they are equal: the shorter goes first, and equal
    // texts give false, as sorting requires.
    return a.size() < b.size();
}

namespace {

// Both the full indexing and the single-entry one note waiting places under this key; with
// different keys, old places would not be found for removal.
QString cheieIntrareComentariu(const ListeComentarii::Index::Intrare &i)
{
    return i.comentariu->cheie();
}

} // namespace

ListeComentarii::Index ListeComentarii::indexeaza(const InstantaneuComentarii &instantaneu)
{
    Index index;
    // Copied before any address is taken: the entries below point to the comments of this copy,
    // not to those of the argument.
    index.instantaneu = instantaneu;
    QHash<CheieGrupListe, qsizetype> grupe;
    index.intrari.reserve(index.instantaneu.comentarii.size());
    // Constant access keeps the map shared with the caller's instead of making a deep copy of it.
    for (const Comentariu &c : std::as_const(index.instantaneu.comentarii)) {
        const CheieGrupListe cheie{c.retea, c.idPostare};
        auto grup = grupe.constFind(cheie);
        if (grup == grupe.cend()) {
            // The group's number is the size before the append, thus the position its key is about
            // to take in `cheiGrupuri`.
            grup = grupe.insert(cheie, index.cheiGrupuri.size());
            index.cheiGrupuri.append(cheieGrup(c));
        }
        index.intrari.append({&c, TimpRelativ::deOrdonat(c.data), *grup, IndexListe::loc(index.retele, c.retea),
                              !c.alNostru && !areRaspunsulNostru(c)});
    }
    // Has to come last: waiting comments are noted by their place after sorting.
    IndexListe::ordoneaza(index.intrari, index.asteptate, cheieIntrareComentariu);
    return index;
}

void ListeComentarii::reindexeaza(Index &index, const QString &cheie)
{
    // A constant lookup does not detach the map, so the address found is the one the entry holds,
    // and the entry is searched for by that address.
    const auto gasit = index.instantaneu.comentarii.constFind(cheie);
    if (gasit == index.instantaneu.comentarii.cend())
        return;
    const Comentariu &c = gasit.value();
    IndexListe::reindexeaza(
        index.intrari, index.asteptate, c, &Index::Intrare::comentariu,
        [&c](Index::Intrare &i) {
            // Only the moment and the waiting mark are redone. The entry keeps its group and
            // network, so a change to either of those needs a whole new indexing.
            i.moment = TimpRelativ::deOrdonat(c.data);
            i.asteapta = !c.alNostru && !areRaspunsulNostru(c);
        },
        cheieIntrareComentariu);
}

namespace {

// The comments under `filtru` as places in the index, newest first.
std::vector<const ListeComentarii::Index::Intrare *> filtrateDinIndex(const ListeComentarii::Index &index,
                                                                      const QString &filtru)
{
    std::vector<const ListeComentarii::Index::Intrare *> alese;
    const bool toateRetelele = filtru == QLatin1String(ListeComentarii::toate);
    // A network without comments has no place here and gives -1, hence the empty answer below.
    const qsizetype retea = index.retele.indexOf(filtru);
    if (!toateRetelele && retea < 0)
        return alese;
    alese.reserve(size_t(index.intrari.size()));
    for (const ListeComentarii::Index::Intrare &i : index.intrari)
        if (toateRetelele || i.retea == retea)
            alese.push_back(&i);
    return alese;
}

// The groups of the chosen comments, in the order they are shown: `alese` is newest first, so
// the posts are met in that order (by their newest comment, ties as met). Nothing is allocated
// per group beyond its key: every comment is placed once in one array, by group and, within it,
// oldest first with equal moments as met, and each group is a window of it. `alese` is already in
// moment order, so each comment's place is counted out rather than sorted for: years of comments
// would otherwise cost more per comment the more there are.
QList<ListeComentarii::GrupPostare> grupuriDinIndex(const ListeComentarii::Index &index,
                                                    const std::vector<const ListeComentarii::Index::Intrare *> &alese)
{
    // Group -> its place as shown, then each shown group's size and, below, where it is filled next.
    std::vector<qsizetype> ordineGrup(size_t(index.cheiGrupuri.size()), -1);
    std::vector<qsizetype> grupInOrdine;
    std::vector<size_t> urmatorul;
    for (const ListeComentarii::Index::Intrare *i : alese) {
        // -1 means the group has not been met yet; its first, newest comment gives it the next
        // place on the screen.
        qsizetype &ordine = ordineGrup[size_t(i->grup)];
        if (ordine < 0) {
            ordine = qsizetype(grupInOrdine.size());
            grupInOrdine.push_back(i->grup);
            urmatorul.push_back(0);
        }
        ++urmatorul[size_t(ordine)];
    }
    // Running totals of the sizes: groups of 2, 1 and 3 comments give starts 0, 2, 3, 6. The extra
    // last element closes the last group, and `urmatorul` is reused as each group's write
    // position.
    std::vector<size_t> inceput(urmatorul.size() + 1, 0);
    for (size_t g = 0; g < urmatorul.size(); ++g) {
        inceput[g + 1] = inceput[g] + urmatorul[g];
        urmatorul[g] = inceput[g];
    }
    // Oldest first with equal moments as met: the runs of equal moments from the last one back,
    // each run in its own order.
    std::vector<const Comentariu *> locuri(alese.size(), nullptr);
    // With moments 9, 7, 7, 4 the runs are taken as 4, then both 7s in their met order, then 9.
    // Simply walking backwards would reverse the two 7s.
    size_t sfarsitRulaj = alese.size();
    while (sfarsitRulaj > 0) {
        size_t inceputRulaj = sfarsitRulaj - 1;
        while (inceputRulaj > 0 && alese[inceputRulaj - 1]->moment == alese[sfarsitRulaj - 1]->moment)
            --inceputRulaj;
        for (size_t k = inceputRulaj; k < sfarsitRulaj; ++k)
            locuri[urmatorul[size_t(ordineGrup[size_t(alese[k]->grup)])]++] = alese[k]->comentariu;
        sfarsitRulaj = inceputRulaj;
    }
    Pozitii<Comentariu> inOrdine(index.instantaneu.comentarii);
    inOrdine.reserve(qsizetype(locuri.size()));
    for (const Comentariu *c : locuri)
        inOrdine.adauga(*c);
    QList<ListeComentarii::GrupPostare> lista;
    lista.reserve(qsizetype(grupInOrdine.size()));
    // Each group's window runs from its start to the next one's, which is why the groups had to be
    // laid end to end in shown order.
    for (size_t g = 0; g < grupInOrdine.size(); ++g)
        lista.append({index.cheiGrupuri.at(grupInOrdine[g]),
                      inOrdine.felie(qsizetype(inceput[g]), qsizetype(inceput[g + 1] - inceput[g]))});
    return lista;
}

QList<ComentariiAscunse> ascunseFiltrateListe(const InstantaneuComentarii &instantaneu, const QString &filtru)
{
    QList<ComentariiAscunse> lista;
    if (!instantaneu.ascunse)
        return lista;
    for (const ComentariiAscunse &a : *instantaneu.ascunse)
        if (filtru == QLatin1String(ListeComentarii::toate) || filtru == a.retea)
            lista.append(a);
    // Newest first here, so the posts appended to each network's block later keep that order.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const ComentariiAscunse &a, const ComentariiAscunse &b) { return a.data > b.data; });
    return lista;
}

QList<ListeComentarii::BlocAscunse> ascunsePeReteaListe(const QList<ComentariiAscunse> &ascunseFiltrate)
{
    QList<ListeComentarii::BlocAscunse> lista;
    for (const ComentariiAscunse &a : ascunseFiltrate) {
        auto bloc = std::find_if(lista.begin(), lista.end(),
                                 [&](const ListeComentarii::BlocAscunse &b) { return b.retea == a.retea; });
        if (bloc == lista.end())
            lista.append(ListeComentarii::BlocAscunse{a.retea, {a}});
        else
            bloc->postari.append(a);
    }
    // Sorted only after all blocks are built; the order by code point does not depend on which
    // network had the newest hidden comment.
    std::stable_sort(lista.begin(), lista.end(), [](const ListeComentarii::BlocAscunse &a, const ListeComentarii::BlocAscunse &b) {
        return ListeComentarii::inainteDupaCodPunct(a.retea, b.retea);
    });
    return lista;
}

QList<ListeComentarii::Pereche> chipuriListe(const ListeComentarii::Index &index)
{
    // A copy, since networks that have only hidden comments are added to it: they deserve a chip
    // too.
    QStringList prezente = index.retele;
    if (index.instantaneu.ascunse)
        for (const ComentariiAscunse &a : *index.instantaneu.ascunse)
            IndexListe::loc(prezente, a.retea);
    QList<ListeComentarii::Pereche> lista{{QString::fromLatin1(ListeComentarii::toate), QStringLiteral("Toate")}};
    // This list fixes the order of the chips, and a network absent from it gets none even if it
    // has comments.
    for (const char *cheie : {"facebook", "instagram", "threads", "youtube", "googleBusiness"}) {
        const QString retea = QString::fromLatin1(cheie);
        if (prezente.contains(retea))
            lista.append({retea, Comentarii::numeRetea(retea)});
    }
    return lista;
}

QList<ListeComentarii::Pereche> eroriOrdonateListe(const InstantaneuComentarii &instantaneu)
{
    QList<ListeComentarii::Pereche> lista;
    for (auto it = instantaneu.erori.cbegin(); it != instantaneu.erori.cend(); ++it)
        lista.append({it.key(), it.value()});
    std::stable_sort(lista.begin(), lista.end(), [](const ListeComentarii::Pereche &a, const ListeComentarii::Pereche &b) {
        return ListeComentarii::inainteDupaCodPunct(a.first, b.first);
    });
    return lista;
}

} // namespace

ListeComentarii::Liste ListeComentarii::calculeaza(const Index &index, const QSet<QString> &rezolvate,
                                                   const QString &filtru)
{
    const std::vector<const Index::Intrare *> alese = filtrateDinIndex(index, filtru);
    // Marks by place in the index, so no key has to be built for each comment. Resolved keys that
    // are not among the waiting ones match nothing and are ignored.
    std::vector<bool> rezolvat(size_t(index.intrari.size()), false);
    for (const QString &cheie : rezolvate)
        for (auto [loc, sfarsit] = index.asteptate.equal_range(cheie); loc != sfarsit; ++loc)
            rezolvat[size_t(*loc)] = true;
    Liste l;
    l.filtrate = Pozitii<Comentariu>(index.instantaneu.comentarii);
    // Copied while still empty, so both lists start over the same comments.
    l.deRaspuns = l.filtrate;
    l.filtrate.reserve(qsizetype(alese.size()));
    // An upper bound: the waiting ones can exceed neither the chosen comments nor all those
    // waiting.
    l.deRaspuns.reserve(qMin(qsizetype(alese.size()), index.asteptate.size()));
    for (const Index::Intrare *i : alese) {
        l.filtrate.adauga(*i->comentariu);
        // Subtracting the start of `intrari` gives the entry's place, which holds because `alese`
        // points into that very list.
        if (i->asteapta && !rezolvat[size_t(i - index.intrari.constData())])
            l.deRaspuns.adauga(*i->comentariu);
    }
    l.grupuri = grupuriDinIndex(index, alese);
    l.ascunse = ascunsePeReteaListe(ascunseFiltrateListe(index.instantaneu, filtru));
    // Chips and errors ignore the filter, so choosing one network does not make the others vanish
    // from the choices.
    l.chipuri = chipuriListe(index);
    l.erori = eroriOrdonateListe(index.instantaneu);
    return l;
}

ListeComentarii::Liste ListeComentarii::calculeaza(const InstantaneuComentarii &instantaneu,
                                                   const QSet<QString> &rezolvate, const QString &filtru)
{
    // Indexes the whole snapshot for a single answer; for several filters over the same snapshot,
    // keeping the index and calling the other overload avoids repeating that.
    return calculeaza(indexeaza(instantaneu), rezolvate, filtru);
}
