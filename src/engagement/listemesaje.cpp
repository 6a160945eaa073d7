#include "engagement/listemesaje.h"

#include "engagement/timprelativ.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace {

QDateTime dataUltimuluiMesajPrivat(const ConversatiePrivata &c)
{
    return c.mesaje.isEmpty() ? QDateTime() : c.mesaje.constLast().data;
}

// Marked at `marcat`, and nothing from the other party arrived after the mark.
bool rezolvataLaMesaje(const ConversatiePrivata &conversatie, const QDateTime &marcat)
{
    return !conversatie.ultimulPrimit || *conversatie.ultimulPrimit <= marcat;
}

} // namespace

ListeMesaje::Index ListeMesaje::indexeaza(const InstantaneuMesaje &instantaneu)
{
    Index index;
    index.instantaneu = instantaneu;
    std::vector<Index::Intrare> intrari;
    intrari.reserve(size_t(index.instantaneu.conversatii.size()));
    for (const ConversatiePrivata &c : std::as_const(index.instantaneu.conversatii)) {
        qsizetype retea = index.retele.indexOf(c.retea);
        if (retea < 0) {
            retea = index.retele.size();
            index.retele.append(c.retea);
        }
        // Without messages: the distant past, after every dated one.
        intrari.push_back({&c, c.cheie(), TimpRelativ::deOrdonat(dataUltimuluiMesajPrivat(c)), retea, c.asteaptaRaspuns()});
    }
    std::stable_sort(intrari.begin(), intrari.end(),
                     [](const Index::Intrare &a, const Index::Intrare &b) { return a.moment > b.moment; });
    index.intrari = QList<Index::Intrare>(intrari.cbegin(), intrari.cend());
    return index;
}

ListeMesaje::Liste ListeMesaje::calculeaza(const Index &index, const Rezolvate &rezolvate, const QString &filtru)
{
    Liste l;
    l.filtrate = Pozitii<ConversatiePrivata>(index.instantaneu.conversatii);
    l.deRaspuns = l.filtrate;
    // Looked up once per waiting conversation: a hash, where the map would compare keys all the
    // way down its tree.
    QHash<QString, QDateTime> marcate;
    marcate.reserve(rezolvate.size());
    for (auto it = rezolvate.cbegin(); it != rezolvate.cend(); ++it)
        marcate.insert(it.key(), it.value());
    const bool toate = filtru == QLatin1String("toate");
    const qsizetype retea = index.retele.indexOf(filtru);
    if (toate || retea >= 0) {
        for (const Index::Intrare &i : index.intrari) {
            if (!toate && i.retea != retea)
                continue;
            l.filtrate.adauga(*i.conversatie);
            if (!i.asteapta)
                continue;
            const auto marcat = marcate.constFind(i.cheie);
            if (marcat == marcate.cend() || !rezolvataLaMesaje(*i.conversatie, *marcat))
                l.deRaspuns.adauga(*i.conversatie);
        }
    }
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
    return conversatie.ultimulPrimit->secsTo(acum) < 24 * 3600;
}

