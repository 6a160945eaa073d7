#include "engagement/listemesaje.h"

#include "engagement/timprelativ.h"

#include <algorithm>
#include <vector>

namespace {

QDateTime dataUltimuluiMesajPrivat(const ConversatiePrivata &c)
{
    return c.mesaje.isEmpty() ? QDateTime() : c.mesaje.constLast().data;
}

// The filtered conversations in the page's order, as places in the snapshot: sorted as (moment,
// place) pairs, each conversation's last moment looked up once, so that a copy is made only of
// what a list keeps.
std::vector<const ConversatiePrivata *> ordineFiltrateMesaje(const InstantaneuMesaje &instantaneu, const QString &filtru)
{
    struct Ordine
    {
        qint64 moment;
        const ConversatiePrivata *conversatie;
    };
    std::vector<Ordine> ordine;
    ordine.reserve(size_t(instantaneu.conversatii.size()));
    for (const ConversatiePrivata &c : instantaneu.conversatii) {
        // Without messages: the distant past, after every dated one.
        if (filtru == QLatin1String("toate") || filtru == c.retea)
            ordine.push_back({TimpRelativ::deOrdonat(dataUltimuluiMesajPrivat(c)), &c});
    }
    std::stable_sort(ordine.begin(), ordine.end(), [](const Ordine &a, const Ordine &b) { return a.moment > b.moment; });
    std::vector<const ConversatiePrivata *> rezultat;
    rezultat.reserve(ordine.size());
    for (const Ordine &o : ordine)
        rezultat.push_back(o.conversatie);
    return rezultat;
}

} // namespace

QList<ConversatiePrivata> ListeMesaje::filtrate(const InstantaneuMesaje &instantaneu, const QString &filtru)
{
    const std::vector<const ConversatiePrivata *> ordine = ordineFiltrateMesaje(instantaneu, filtru);
    QList<ConversatiePrivata> lista;
    lista.reserve(qsizetype(ordine.size()));
    for (const ConversatiePrivata *c : ordine)
        lista << *c;
    return lista;
}

bool ListeMesaje::esteRezolvata(const ConversatiePrivata &conversatie, const Rezolvate &rezolvate)
{
    const auto marcat = rezolvate.constFind(conversatie.cheie());
    if (marcat == rezolvate.constEnd())
        return false;
    return !conversatie.ultimulPrimit || *conversatie.ultimulPrimit <= *marcat;
}

QList<ConversatiePrivata> ListeMesaje::deRaspuns(const InstantaneuMesaje &instantaneu, const QString &filtru,
                                                 const Rezolvate &rezolvate)
{
    QList<ConversatiePrivata> lista;
    for (const ConversatiePrivata *c : ordineFiltrateMesaje(instantaneu, filtru)) {
        if (c->asteaptaRaspuns() && !esteRezolvata(*c, rezolvate))
            lista << *c;
    }
    return lista;
}

QList<ListeMesaje::Chip> ListeMesaje::chipuri(const InstantaneuMesaje &instantaneu)
{
    bool facebook = false;
    bool instagram = false;
    for (const ConversatiePrivata &c : instantaneu.conversatii) {
        facebook = facebook || c.retea == QLatin1String("facebook");
        instagram = instagram || c.retea == QLatin1String("instagram");
    }
    QList<Chip> lista{{QStringLiteral("toate"), QStringLiteral("Toate")}};
    if (facebook)
        lista.append({QStringLiteral("facebook"), QStringLiteral("Messenger")});
    if (instagram)
        lista.append({QStringLiteral("instagram"), QStringLiteral("Instagram")});
    return lista;
}

QList<std::pair<QString, QString>> ListeMesaje::eroriOrdonate(const InstantaneuMesaje &instantaneu)
{
    // The map already iterates its keys in ascending code-point order.
    QList<std::pair<QString, QString>> lista;
    for (auto e = instantaneu.erori.constBegin(); e != instantaneu.erori.constEnd(); ++e)
        lista.append({e.key(), e.value()});
    return lista;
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

ListeMesaje::Liste ListeMesaje::calculeaza(const InstantaneuMesaje &instantaneu, const Rezolvate &rezolvate,
                                           const QString &filtru)
{
    return Liste{filtrate(instantaneu, filtru), deRaspuns(instantaneu, filtru, rezolvate), chipuri(instantaneu),
                 eroriOrdonate(instantaneu)};
}
