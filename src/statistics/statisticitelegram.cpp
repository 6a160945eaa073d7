/*
 * Gives the Telegram channel's entry, whose one live figure is the subscriber count. A failed
 * request leaves the entry in place with the error text.
 */
#include "statistics/statisticiconturi.h"

#include "platform/eroare.h"
#include "publishing/publicaretelegram.h"
#include "server/statistici.h"
#include "server/telegram.h"

QCoro::Task<StatisticiCont> Statistici::citesteTelegram(QUuid firma)
{
    StatisticiCont c;
    c.id = QStringLiteral("telegram");
    c.retea = QStringLiteral("telegram");
    c.cont = Conturi::numeCanalTelegram(firma).value_or(QStringLiteral("Telegram"));
    c.etichetaUrmaritori = QStringLiteral("abonați");
    c.nota = QStringLiteral("Telegram arată doar abonații canalului, nu și cifrele pe perioadă.");
    try {
        // The bot's token sits in the method's address; the errors made there never carry it.
        const std::optional<qint64> abonati = co_await Conturi::abonatiTelegram(firma);
        {
            // The inner block frees the lock as soon as the answer is noted. An unknown count is
            // noted as -1, while the entry's own count stays empty.
            Brut &brut = Brut::comun();
            QMutexLocker blocare(&brut.lacat);
            brut.noteaza(QStringLiteral("telegram.abonati"), QJsonObject{{QStringLiteral("abonati"), abonati.value_or(-1)}});
        }
        c.urmaritori = abonati;
    } catch (const std::exception &e) {
        c.eroare = textEroare(e);
    }
    co_return c;
}
