#include "engagement/listemesaje.h"

#include "engagement/timprelativ.h"

#include <algorithm>

namespace {

QDateTime dataUltimuluiMesajPrivat(const ConversatiePrivata &c)
{
    return c.mesaje.isEmpty() ? QDateTime() : c.mesaje.constLast().data;
}

} // namespace

QList<ConversatiePrivata> ListeMesaje::filtrate(const InstantaneuMesaje &instantaneu, const QString &filtru)
{
    QList<ConversatiePrivata> lista;
    for (const ConversatiePrivata &c : instantaneu.conversatii) {
        if (filtru == QLatin1String("toate") || filtru == c.retea)
            lista << c;
    }
    std::stable_sort(lista.begin(), lista.end(), [](const ConversatiePrivata &a, const ConversatiePrivata &b) {
        const QDateTime da = dataUltimuluiMesajPrivat(a);
        const QDateTime db = dataUltimuluiMesajPrivat(b);
        // Without messages: the distant past, after every dated one.
        if (!db.isValid())
            return da.isValid();
        if (!da.isValid())
            return false;
        return da > db;
    });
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
    for (const ConversatiePrivata &c : filtrate(instantaneu, filtru)) {
        if (c.asteaptaRaspuns() && !esteRezolvata(c, rezolvate))
            lista << c;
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
