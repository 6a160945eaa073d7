/*
 * Gathers the key, account id and label stored for a business's Instagram account, and compares
 * user names with that label.
 */
#include "engagement/continstagram.h"

#include "model/retea.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/statistici.h"

#include <QUrl>

ContInstagram ContInstagram::al(QUuid idSeif)
{
    ContInstagram cont;
    cont.cheie = Conturi::cheieDePublicare(idSeif, Retea::instagram);
    // Only the id may be missing quietly: an exception from reading the key or the label goes on
    // to the caller.
    try {
        cont.id = Conturi::idCont(idSeif, Retea::instagram);
    } catch (const std::exception &) {
        // Without the account id, the business is known by its user name alone.
    }
    cont.eticheta = Conturi::numeCont(idSeif, Retea::instagram);
    return cont;
}

QString ContInstagram::baza()
{
    return Statistici::baza(Conturi::Interfata::instagram);
}

bool ContInstagram::eEticheta(const std::optional<QString> &utilizator, const std::optional<QString> &eticheta)
{
    // An unknown side never matches, so two absent values are not taken for the same account.
    if (!utilizator || !eticheta)
        return false;
    return QStringLiteral("@") + *utilizator == *eticheta || *utilizator == *eticheta;
}
