/*
 * Gathers LinkedIn figures for the posts of the chosen company page. The page's id is read from
 * the stored record, and without it every entry gets an error. The part of the query naming the
 * page is built once, then each post adds its own URN and is requested separately. Replies are
 * noted in the shared Brut before the figures are picked out.
 */
#include "statistics/cifrepostari.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/conturigoogle.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QMutexLocker>
#include <QUrl>

namespace {

// A URN as one value of the statistics query: ":" becomes "%3A" as LinkedIn expects, and every
// other character beyond letters, digits, "-", "_" and "." is encoded too, so that a logged URN
// cannot add parameters or close the list early.
QByteArray urnCifreLinkedIn(const QString &urn)
{
    // The last argument adds "~" to the encoded characters, since Qt would leave it bare.
    // "urn:li:share:12" becomes "urn%3Ali%3Ashare%3A12".
    return QUrl::toPercentEncoding(urn, QByteArray(), QByteArrayLiteral("~"));
}

} // namespace

QCoro::Task<QList<CifrePostare>> Statistici::cifreLinkedIn(QList<PostarePublicata> intrari, QUuid idSeif)
{
    QList<CifrePostare> rezultat;
    const QJsonValue pagina =
        Conturi::inregistrarea(idSeif, Retea::linkedin, Conturi::Citire::ingaduitoare).value(u"pagina").toObject().value(u"id");
    if (!pagina.isString()) {
        co_return cifreCuEroare(intrari, QStringLiteral("Pagina de firmă LinkedIn nu e aleasă."));
    }

    QByteArray baza = Conturi::adresa(Conturi::Interfata::linkedin).toEncoded();
    // Trailing slashes go, so that the path appended below does not start with a double one.
    while (baza.endsWith('/'))
        baza.chop(1);
    baza += QByteArrayLiteral("/rest/organizationalEntityShareStatistics?q=organizationalEntity&organizationalEntity=") +
            urnCifreLinkedIn(pagina.toString()) + '&';

    for (const PostarePublicata &p : intrari) {
        CifrePostare c = cifreNoi(p);
        if (!p.id || !p.id->startsWith(u"urn:li:")) {
            c.nota = QStringLiteral("Postarea nu are ID; cifrele nu se pot aduce.");
            rezultat.append(c);
            continue;
        }
        // The parameter must fit the URN's kind: "urn:li:ugcPost:7" goes into
        // "ugcPosts=List(...)", any other into "shares=List(...)".
        const QByteArray lista = p.id->contains(u":ugcPost:") ? QByteArrayLiteral("ugcPosts") : QByteArrayLiteral("shares");
        const QUrl adresa = QUrl::fromEncoded(baza + lista + "=List(" + urnCifreLinkedIn(*p.id) + ')', QUrl::StrictMode);
        QJsonObject raspuns;
        try {
            raspuns = co_await Conturi::cerereLinkedIn(adresa, idSeif);
        } catch (const std::exception &e) {
            c.eroare = textEroare(e);
            rezultat.append(c);
            continue;
        }
        {
            // The block releases the lock before the loop reaches its next co_await, so it is
            // never held while the coroutine is suspended.
            Brut &brut = Brut::comun();
            QMutexLocker blocare(&brut.lacat);
            brut.noteaza(QStringLiteral("linkedin.postare"), raspuns);
        }
        // An empty "elements" leads through undefined values to an empty object: the record then
        // has no figures and no error.
        const QJsonObject share =
            raspuns.value(u"elements").toArray().first().toObject().value(u"totalShareStatistics").toObject();
        static const std::pair<const char *, const char *> tabel[] = {
            {"impressionCount", "Vizualizări"}, {"uniqueImpressionsCount", "Oameni ajunși"}, {"likeCount", "Aprecieri"},
            {"commentCount", "Comentarii"},     {"shareCount", "Distribuiri"},             {"clickCount", "Clicuri"}};
        for (const auto &[camp, eticheta] : tabel) {
            if (const auto n = numarDinJSON(share.value(QLatin1String(camp))))
                c.cifre.append(CifraStatistica{QString::fromUtf8(eticheta), *n});
        }
        rezultat.append(c);
    }
    co_return rezultat;
}
