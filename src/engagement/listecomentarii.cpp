#include "engagement/listecomentarii.h"

#include "engagement/comentarii.h"
#include "engagement/timprelativ.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <vector>

namespace {

// UTF-16 code units moved so that surrogates (code points past U+FFFF) sort after U+E000…U+FFFF.
inline char16_t ordineCodPunctListe(char16_t u)
{
    if (u >= 0xE000)
        return char16_t(u - 0x800);
    if (u >= 0xD800)
        return char16_t(u + 0x2000);
    return u;
}

bool filtrulLasa(const QString &filtru, const QString &retea)
{
    return filtru == QLatin1String(ListeComentarii::toate) || filtru == retea;
}

// Sorting moves these small pairs, never whole comments: with many thousand comments a sort of the
// records themselves would walk memory far more than the comparisons need.
struct DataComentariuListe
{
    qint64 moment; // TimpRelativ::deOrdonat
    const Comentariu *comentariu;
};

} // namespace

QString ListeComentarii::cheieGrup(const Comentariu &comentariu)
{
    return comentariu.retea + QLatin1Char('|') + comentariu.idPostare;
}

bool ListeComentarii::areRaspunsulNostru(const Comentariu &comentariu)
{
    return std::any_of(comentariu.raspunsuri.cbegin(), comentariu.raspunsuri.cend(),
                       [](const RaspunsComentariu &r) { return r.alNostru; });
}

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
        if (x != y)
            return ordineCodPunctListe(x) < ordineCodPunctListe(y);
    }
    return a.size() < b.size();
}

QList<Comentariu> ListeComentarii::filtrate(const InstantaneuComentarii &instantaneu, const QString &filtru)
{
    std::vector<DataComentariuListe> ordine;
    ordine.reserve(size_t(instantaneu.comentarii.size()));
    for (const Comentariu &c : instantaneu.comentarii)
        if (filtrulLasa(filtru, c.retea))
            ordine.push_back({TimpRelativ::deOrdonat(c.data), &c});
    std::stable_sort(ordine.begin(), ordine.end(),
                     [](const DataComentariuListe &a, const DataComentariuListe &b) { return a.moment > b.moment; });
    QList<Comentariu> lista;
    lista.reserve(qsizetype(ordine.size()));
    for (const DataComentariuListe &d : ordine)
        lista.append(*d.comentariu);
    return lista;
}

QList<Comentariu> ListeComentarii::deRaspuns(const QList<Comentariu> &filtrate, const QSet<QString> &rezolvate)
{
    QList<Comentariu> lista;
    for (const Comentariu &c : filtrate)
        if (asteapta(c, rezolvate))
            lista.append(c);
    return lista;
}

QList<ListeComentarii::GrupPostare> ListeComentarii::grupuri(const QList<Comentariu> &filtrate)
{
    // The groups are formed and ordered on the comments' places; the comments are copied once, at
    // the end, into their final order.
    struct Grup
    {
        QString cheie;
        std::vector<DataComentariuListe> comentarii;
    };
    std::vector<Grup> grupe;
    QHash<QString, size_t> pozitii;
    for (const Comentariu &c : filtrate) {
        const QString cheie = cheieGrup(c);
        const auto gasit = pozitii.constFind(cheie);
        if (gasit == pozitii.cend()) {
            pozitii.insert(cheie, grupe.size());
            grupe.push_back(Grup{cheie, {{TimpRelativ::deOrdonat(c.data), &c}}});
        } else {
            grupe[*gasit].comentarii.push_back({TimpRelativ::deOrdonat(c.data), &c});
        }
    }
    for (Grup &g : grupe)
        std::stable_sort(g.comentarii.begin(), g.comentarii.end(),
                         [](const DataComentariuListe &a, const DataComentariuListe &b) { return a.moment < b.moment; });
    // A group without comments never forms here; were it to, it would count as the distant past.
    const auto ultima = [](const Grup &g) {
        return g.comentarii.empty() ? std::numeric_limits<qint64>::min() : g.comentarii.back().moment;
    };
    std::vector<const Grup *> ordine;
    ordine.reserve(grupe.size());
    for (const Grup &g : grupe)
        ordine.push_back(&g);
    std::stable_sort(ordine.begin(), ordine.end(), [&](const Grup *a, const Grup *b) { return ultima(*a) > ultima(*b); });
    QList<GrupPostare> lista;
    lista.reserve(qsizetype(ordine.size()));
    for (const Grup *g : ordine) {
        GrupPostare grup{g->cheie, {}};
        grup.comentarii.reserve(qsizetype(g->comentarii.size()));
        for (const DataComentariuListe &d : g->comentarii)
            grup.comentarii.append(*d.comentariu);
        lista.append(std::move(grup));
    }
    return lista;
}

QList<ComentariiAscunse> ListeComentarii::ascunseFiltrate(const InstantaneuComentarii &instantaneu, const QString &filtru)
{
    QList<ComentariiAscunse> lista;
    if (!instantaneu.ascunse)
        return lista;
    for (const ComentariiAscunse &a : *instantaneu.ascunse)
        if (filtrulLasa(filtru, a.retea))
            lista.append(a);
    std::stable_sort(lista.begin(), lista.end(),
                     [](const ComentariiAscunse &a, const ComentariiAscunse &b) { return a.data > b.data; });
    return lista;
}

QList<ListeComentarii::BlocAscunse> ListeComentarii::ascunsePeRetea(const QList<ComentariiAscunse> &ascunseFiltrate)
{
    QList<BlocAscunse> lista;
    for (const ComentariiAscunse &a : ascunseFiltrate) {
        auto bloc = std::find_if(lista.begin(), lista.end(), [&](const BlocAscunse &b) { return b.retea == a.retea; });
        if (bloc == lista.end())
            lista.append(BlocAscunse{a.retea, {a}});
        else
            bloc->postari.append(a);
    }
    std::stable_sort(lista.begin(), lista.end(),
                     [](const BlocAscunse &a, const BlocAscunse &b) { return inainteDupaCodPunct(a.retea, b.retea); });
    return lista;
}

QList<ListeComentarii::Pereche> ListeComentarii::chipuri(const InstantaneuComentarii &instantaneu)
{
    QSet<QString> prezente;
    for (const Comentariu &c : instantaneu.comentarii)
        prezente.insert(c.retea);
    if (instantaneu.ascunse)
        for (const ComentariiAscunse &a : *instantaneu.ascunse)
            prezente.insert(a.retea);
    QList<Pereche> lista{{QString::fromLatin1(toate), QStringLiteral("Toate")}};
    for (const char *cheie : {"facebook", "instagram", "threads", "youtube", "googleBusiness"}) {
        const QString retea = QString::fromLatin1(cheie);
        if (prezente.contains(retea))
            lista.append({retea, Comentarii::numeRetea(retea)});
    }
    return lista;
}

QList<ListeComentarii::Pereche> ListeComentarii::eroriOrdonate(const InstantaneuComentarii &instantaneu)
{
    QList<Pereche> lista;
    for (auto it = instantaneu.erori.cbegin(); it != instantaneu.erori.cend(); ++it)
        lista.append({it.key(), it.value()});
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Pereche &a, const Pereche &b) { return inainteDupaCodPunct(a.first, b.first); });
    return lista;
}

ListeComentarii::Liste ListeComentarii::calculeaza(const InstantaneuComentarii &instantaneu,
                                                   const QSet<QString> &rezolvate, const QString &filtru)
{
    Liste l;
    l.filtrate = filtrate(instantaneu, filtru);
    l.deRaspuns = deRaspuns(l.filtrate, rezolvate);
    l.grupuri = grupuri(l.filtrate);
    l.ascunse = ascunsePeRetea(ascunseFiltrate(instantaneu, filtru));
    l.chipuri = chipuri(instantaneu);
    l.erori = eroriOrdonate(instantaneu);
    return l;
}
