/*
 * Reads the reviews of the ticked Google business profiles and shapes them as Comentariu records,
 * with the profile standing in for the post. One access token serves all the profiles, and each
 * profile takes one request. Star words become numbers, and the firm's answer, when there is one,
 * becomes the single reply of its review. Unlike the readers for the other networks, it takes no
 * start date, so a review's age does not exclude it.
 */
#include "engagement/comentarii.h"
#include "engagement/jsonretea.h"

#include "model/retea.h"
#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/conturigoogle.h"
#include "server/paginisiprofiluri.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>

namespace {

// A value that is not an object, or a field that is not a string, gives an empty optional; numbers
// are not converted. An empty string counts as present.
std::optional<QString> textGoogle(const QJsonValue &o, const char *cheie)
{
    const QJsonValue v = o.toObject().value(QLatin1String(cheie));
    if (!o.isObject() || !v.isString())
        return std::nullopt;
    return v.toString();
}

// The match is exact, so "FOUR" gives 4 while "four" or any word outside the table gives no
// rating, rather than zero.
std::optional<qint64> steleGoogle(const QJsonValue &cuvant)
{
    static const QHash<QString, qint64> tabel{{QStringLiteral("ONE"), 1},
                                              {QStringLiteral("TWO"), 2},
                                              {QStringLiteral("THREE"), 3},
                                              {QStringLiteral("FOUR"), 4},
                                              {QStringLiteral("FIVE"), 5}};
    if (!cuvant.isString())
        return std::nullopt;
    const auto gasit = tabel.constFind(cuvant.toString());
    if (gasit == tabel.constEnd())
        return std::nullopt;
    return *gasit;
}

// Only a true boolean in isAnonymous hides the author, and it wins over a display name sent
// alongside it.
QString autorGoogle(const QJsonValue &recenzent)
{
    const QJsonValue anonim = recenzent.toObject().value(u"isAnonymous");
    if (recenzent.isObject() && anonim.isBool() && anonim.toBool())
        return QStringLiteral("Anonim");
    return textGoogle(recenzent, "displayName").value_or(QStringLiteral("Un client"));
}

} // namespace

QCoro::Task<QList<Comentariu>> Comentarii::aduceReviewuriGoogle(QUuid idSeif, std::shared_ptr<CitireRetea> citire)
{
    const QString token = co_await Conturi::cheieDeAcces(idSeif, Retea::googleBusiness);
    QList<ProfilGoogle> bifate;
    for (const ProfilGoogle &p : Conturi::profiluriGoogle(idSeif)) {
        if (p.ales)
            bifate.append(p);
    }
    const QString baza = Statistici::baza(Conturi::Interfata::googleReviewuri);

    QList<Comentariu> rezultat;
    for (const ProfilGoogle &profil : bifate) {
        // The names were stored from Google's replies; each must still be one plain resource.
        const auto cont = Conturi::caleDinNumeResursa(profil.cont, QStringLiteral("accounts"));
        const auto locatie = Conturi::caleDinNumeResursa(profil.id, QStringLiteral("locations"));
        // One name that gives no path stops the whole read by exception, so reviews already
        // gathered from earlier profiles are not returned.
        if (!cont || !locatie)
            throw EroareConexiune(QStringLiteral("Adresă greșită."));
        // At most 50 reviews come per profile, the latest updated first; "%20" is the encoded
        // space between the field and its direction.
        const std::optional<QJsonObject> citit = co_await Statistici::aduceJSON(
            baza + QStringLiteral("/v4/") + *cont + QLatin1Char('/') + *locatie
                + QStringLiteral("/reviews?pageSize=50&orderBy=updateTime%20desc"),
            token, QStringLiteral("google.reviewuri"), *citire);
        // The remaining profiles are left unread, but the reviews collected so far are returned.
        if (!citit)
            break;
        const QJsonObject &raspuns = *citit;
        JsonRetea::cereUnCitibil(raspuns.value(u"reviews"), [](const QJsonObject &recenzie) {
            return textGoogle(recenzie, "name") && citesteData(recenzie.value(u"createTime"));
        });

        for (const QJsonValue &v : raspuns.value(u"reviews").toArray()) {
            const QJsonObject recenzie = v.toObject();
            const auto nume = textGoogle(v, "name");
            const auto data = citesteData(recenzie.value(u"createTime"));
            // An array item that is not an object ends here too, since textGoogle finds no name in
            // it.
            if (!nume || !data)
                continue;

            Comentariu c;
            c.retea = QStringLiteral("googleBusiness");
            c.idRetea = *nume;
            c.cont = profil.id;
            c.numeCont = profil.nume;
            c.autor = autorGoogle(recenzie.value(u"reviewer"));
            c.text = textGoogle(v, "comment").value_or(QString());
            c.data = *data;
            // A review has no post, so the profile's id groups all reviews of one profile and its
            // name makes the title.
            c.idPostare = profil.id;
            c.textPostare = QStringLiteral("Review-uri pe ") + profil.nume;
            const QJsonValue raspunsFirma = recenzie.value(u"reviewReply");
            if (const auto text = textGoogle(raspunsFirma, "comment")) {
                RaspunsComentariu r;
                // The id is derived from the review's name: one ending in "reviews/7" gives
                // "reviews/7/reply". It stays the same at each read as long as the review's name
                // does.
                r.id = *nume + QStringLiteral("/reply");
                r.autor = profil.nume;
                r.text = *text;
                // An answer without a readable moment takes the review's, so its date is filled
                // either way.
                r.data = citesteData(raspunsFirma.toObject().value(u"updateTime")).value_or(*data);
                r.alNostru = true;
                c.raspunsuri.append(r);
            }
            // Counted after the answer is added, so it is 1 with an answer and 0 without.
            c.numarRaspunsuri = c.raspunsuri.size();
            c.alNostru = false;
            c.stele = steleGoogle(recenzie.value(u"starRating"));
            rezultat.append(c);
        }
    }
    co_return rezultat;
}
