/*
 * Posts replies to the networks and brings back the id each gives the new reply. Ids are checked
 * and encoded for use in an address by segmentId; the body is then sent as a form or as JSON. Both
 * ways build the request with cerereTrimitere and end in citesteIdRaspuns, which returns the id or
 * throws EroareConexiune with a text for the user.
 */
#include "engagement/trimitere.h"

#include "platform/eroare.h"
#include "server/demo.h"
#include "server/http.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

QNetworkRequest cerereTrimitere(const QString &adresa, const QString &token, const QByteArray &tipCorp)
{
    QNetworkRequest cerere = Http::cerere(Comentarii::adresaDeTrimis(adresa));
    cerere.setRawHeader("Authorization", QByteArray("Bearer ") + token.toUtf8());
    cerere.setRawHeader("Content-Type", tipCorp);
    return cerere;
}

bool segmentGoogleSimplu(const QString &bucata)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return forma.match(bucata).hasMatch();
}

} // namespace

QUrl Comentarii::adresaDeTrimis(const QString &adresa)
{
    const QUrl url(adresa, QUrl::StrictMode);
    // A relative address can be valid for QUrl and still name no host, so the host is tested
    // apart.
    if (adresa.isEmpty() || !url.isValid() || url.host().isEmpty())
        throw EroareConexiune(QStringLiteral("Adresă greșită."));
    return url;
}

// Escapes everything but Unicode letters, digits and marks, so '-' and '_' are escaped as well,
// unlike with toPercentEncoding: "a-b:1" becomes "a%2Db%3A1", while "ă" stays.
QString Comentarii::codificaAlfanumeric(const QString &text)
{
    QString rezultat;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one code point: its halves alone have no valid UTF-8 form
        // and could not be classed as a letter or a sign.
        const char32_t punct = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                                   ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                   : char32_t(text.at(i).unicode());
        const qsizetype lungime = punct > 0xFFFF ? 2 : 1;
        const QString bucata = text.mid(i, lungime);
        if (QChar::isLetterOrNumber(punct) || QChar::isMark(punct)) {
            rezultat += bucata;
        } else {
            // The cast to uchar keeps octets above 0x7F from turning negative where char is
            // signed; ':' gives "%3a", then "%3A".
            for (const char octet : bucata.toUtf8())
                rezultat += QStringLiteral("%%1").arg(uchar(octet), 2, 16, QLatin1Char('0')).toUpper();
        }
        i += lungime;
    }
    return rezultat;
}

QString Comentarii::textDemoFaraTrimitere()
{
    return Demo::textFaraTrimitere();
}

QByteArray Comentarii::corpFormular(const QMap<QString, QString> &campuri)
{
    QByteArrayList perechi;
    // Pairs follow the map's key order. Keys go in as they are, so they must need no encoding; in
    // values '&', '=' and '+' are escaped and cannot split a pair: "x&y 1" becomes "x%26y%201".
    for (auto it = campuri.constBegin(); it != campuri.constEnd(); ++it)
        perechi << it.key().toUtf8() + '=' + QUrl::toPercentEncoding(it.value(), "!$'()*,:;@");
    return perechi.join('&');
}

// Gives the id ready for an address path, or none when the network is unknown or the id lacks that
// network's form; the caller must handle none before building an address.
std::optional<QString> Comentarii::segmentId(const QString &retea, const QString &id)
{
    static const QRegularExpression cifreSiLiniute(QStringLiteral("^[0-9]+(_[0-9]+)*$"));
    static const QRegularExpression cifre(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression youtube(QStringLiteral("^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)?$"));
    static const QRegularExpression linkedin(QStringLiteral("^urn:li:[A-Za-z]+:[A-Za-z0-9:(),_-]+$"));

    const auto unSegment = [&id]() { return QString::fromLatin1(QUrl::toPercentEncoding(id)); };
    if (retea == QLatin1String("facebook") || retea == QLatin1String("instagram"))
        return cifreSiLiniute.match(id).hasMatch() ? std::optional(unSegment()) : std::nullopt;
    if (retea == QLatin1String("threads"))
        return cifre.match(id).hasMatch() ? std::optional(unSegment()) : std::nullopt;
    if (retea == QLatin1String("youtube"))
        return youtube.match(id).hasMatch() ? std::optional(unSegment()) : std::nullopt;
    if (retea == QLatin1String("linkedin"))
        return linkedin.match(id).hasMatch() ? std::optional(codificaAlfanumeric(id)) : std::nullopt;
    if (retea == QLatin1String("googleBusiness")) {
        const QStringList bucati = id.split(QLatin1Char('/'));
        static const QStringList nume{QStringLiteral("accounts"), QStringLiteral("locations"), QStringLiteral("reviews")};
        if (bucati.size() != 6)
            return std::nullopt;
        QStringList codificate;
        for (qsizetype i = 0; i < bucati.size(); ++i) {
            // Even places must hold the fixed names in order, odd places an id: in
            // "accounts/1/locations/2/reviews/3", place 4 is compared with name 2, "reviews".
            // Pieces are encoded one by one so that the slashes between them stay separators.
            if (i % 2 == 0 ? bucati.at(i) != nume.at(i / 2) : !segmentGoogleSimplu(bucati.at(i)))
                return std::nullopt;
            codificate << QString::fromLatin1(QUrl::toPercentEncoding(bucati.at(i)));
        }
        return codificate.join(QLatin1Char('/'));
    }
    return std::nullopt;
}

QCoro::Task<QString> Comentarii::trimiteFormular(QString adresa, QMap<QString, QString> campuri, QString token)
{
    const QNetworkRequest cerere = cerereTrimitere(adresa, token, "application/x-www-form-urlencoded");
    co_return co_await citesteIdRaspuns(cerere, corpFormular(campuri));
}

QCoro::Task<QString> Comentarii::trimiteJSON(QString adresa, QJsonObject corp, QString token)
{
    const QNetworkRequest cerere = cerereTrimitere(adresa, token, "application/json");
    co_return co_await citesteIdRaspuns(cerere, QJsonDocument(corp).toJson(QJsonDocument::Compact));
}

QCoro::Task<QString> Comentarii::citesteIdRaspuns(QNetworkRequest cerere, QByteArray corp)
{
    // Both ways of sending pass here, so this one check keeps the demo build from posting. The
    // address was checked earlier, so a wrong one is reported first.
    if (Demo::esteDemo())
        throw EroareConexiune(textDemoFaraTrimitere());
    const Http::Raspuns raspuns = co_await Http::trimite(cerere, "POST", corp);
    // A body that is no JSON object counts as an empty one and ends in the general error text
    // below.
    const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
    const QJsonValue id = obiect.value(u"id");
    // Success needs both status 200 and a text id; a numeric id is treated as a failure.
    if (raspuns.status == 200 && id.isString())
        co_return id.toString();

    const QJsonValue mesaj = obiect.value(u"error").toObject().value(u"message");
    const QString text = mesaj.isString() ? mesaj.toString() : QStringLiteral("Rețeaua nu a primit răspunsul.");
    const QString mic = text.toLower();
    // Compared with the lowercased text, so new signs must be written in lower case. The closing
    // bracket matters: "(#100)" does not match "(#10)".
    for (const char *semn : {"permission", "(#10)", "(#200)", "insufficient"}) {
        if (mic.contains(QLatin1String(semn)))
            throw EroareConexiune(QStringLiteral("Rețeaua nu dă voie încă răspunsului: conectează din nou contul din Setări. (")
                                  + text + QLatin1Char(')'));
    }
    throw EroareConexiune(text);
}
