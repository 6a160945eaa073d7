/*
 * Publishes local photos and a text on a company's LinkedIn page. Each photo is registered to
 * obtain an upload address, its bytes are sent there, and the image name from the registration is
 * later placed in the post. When there are several photos, they are waited on until LinkedIn has
 * processed them, and then one request creates the post. The text is first rewritten so that
 * hashtags work and reserved characters stay plain. JSON requests with a body share one sender
 * that turns bad statuses into readable errors.
 */
#include "publishing/publicarelinkedin.h"

#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "publishing/asteptareretea.h"
#include "server/conturi.h"
#include "server/conturigoogle.h"
#include "server/grafeme.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {

// Together with the 2-second pause this gives a photo about a minute to be processed.
constexpr int citiriFotografieLinkedIn = 30;

QUrl adresaInterfataLinkedIn(const QString &cale, const QString &interogare = {})
{
    return Conturi::adresa(Conturi::Interfata::linkedin, cale, interogare);
}

// The public site the post links point to, apart from the interface.
QUrl siteLinkedIn()
{
    return Http::adresaDeBaza(QStringLiteral("adresaSiteLinkedIn"), "CORVALINA_SITE_LINKEDIN",
                              QStringLiteral("https://www.linkedin.com"));
}

// Joins a surrogate pair into one code point, so D83D DE00 gives U+1F600, where a look at the
// first unit alone would classify the wrong thing. An empty view gives 0, and a lone surrogate is
// returned as it is.
char32_t primulPunctDeCod(QStringView caracter)
{
    if (caracter.isEmpty())
        return 0;
    if (caracter.size() > 1 && caracter.at(0).isHighSurrogate() && caracter.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(caracter.at(0), caracter.at(1));
    return caracter.at(0).unicode();
}

// The first code point speaks for the whole character, so a letter followed by a combining mark
// still counts as a letter.
bool esteLiteraSauCifraLinkedIn(QStringView caracter)
{
    return !caracter.isEmpty() && QChar::isLetterOrNumber(primulPunctDeCod(caracter));
}

// The backslash is in the list too, because it is the escape sign itself: one typed by the user
// has to be doubled to stay visible.
bool esteRezervatLinkedIn(QStringView caracter)
{
    static const QString rezervate = QStringLiteral("\\|{}@[]()<>#*_~");
    return caracter.size() == 1 && rezervate.contains(caracter.at(0));
}

} // namespace

// Works on whole visible characters and writes "Oferta #vara (azi)" as "Oferta {hashtag|\#|vara}
// \(azi\)". A "#" that does not start a tag is escaped like other reserved signs, so "a#b" becomes
// "a\#b".
QString textLinkedIn(const QString &text)
{
    // Boundaries come in pairs, so n characters need n + 1 of them, and an empty list or a single
    // boundary gives no characters. The views point into `text`, which has to stay unchanged while
    // they are used.
    const QList<qsizetype> limite = Grafeme::limite(text);
    QList<QStringView> caractere;
    for (qsizetype i = 0; i + 1 < limite.size(); ++i)
        caractere << QStringView(text).mid(limite[i], limite[i + 1] - limite[i]);

    QString rezultat;
    // Twice the size covers a text where each sign is escaped. Hashtag markup can need more, and
    // the string then simply grows.
    rezultat.reserve(text.size() * 2);
    for (qsizetype i = 0; i < caractere.size();) {
        const QStringView caracter = caractere[i];
        // A tag has to follow a space or open the text. In "#a#b" the second "#" comes after a
        // letter, so the result is "{hashtag|\#|a}\#b".
        const bool inceputDeCuvant = i == 0 || QChar::isSpace(primulPunctDeCod(caractere[i - 1]));
        if (caracter == u"#" && inceputDeCuvant && i + 1 < caractere.size() && esteLiteraSauCifraLinkedIn(caractere[i + 1])) {
            rezultat += QStringLiteral("{hashtag|\\#|");
            ++i;
            // The check above ensures at least one letter or digit, so the tag is not empty. It
            // ends at the first other character: "#a_b" tags just "a", and "_" is then escaped as
            // ordinary text.
            while (i < caractere.size() && esteLiteraSauCifraLinkedIn(caractere[i]))
                rezultat += caractere[i++];
            rezultat += QLatin1Char('}');
            continue;
        }
        if (esteRezervatLinkedIn(caracter))
            rezultat += QLatin1Char('\\');
        rezultat += caracter;
        ++i;
    }
    return rezultat;
}

// Returns the reply next to its parsed body because callers differ: the upload registration needs
// the JSON, while the post's identifier is in a header.
QCoro::Task<std::pair<QJsonObject, Http::Raspuns>> trimiteLinkedIn(QUrl adresa, QJsonObject corp, QString cheie)
{
    QNetworkRequest cerere = Http::cerere(adresa);
    Conturi::anteteLinkedIn(cerere, cheie);
    cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    const Http::Raspuns raspuns =
        co_await Http::trimite(cerere, "POST", QJsonDocument(corp).toJson(QJsonDocument::Compact));
    // A body that is not an object counts as an empty one.
    const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
    if (raspuns.status >= 200 && raspuns.status <= 299)
        co_return std::pair{obiect, raspuns};
    // Tested before the server's own message, so that an expired connection tells the user to
    // reconnect.
    if (raspuns.status == 401)
        throw EroareConexiune(QStringLiteral("Conexiunea LinkedIn a expirat. Conectează din nou din Setări."));
    const QJsonValue mesaj = obiect.value(QLatin1String("message"));
    if (mesaj.isString())
        throw EroareConexiune(mesaj.toString());
    throw EroareConexiune(QStringLiteral("LinkedIn nu a răspuns. Încearcă din nou."));
}

QCoro::Task<QString> urcaFotografieLinkedIn(QUrl fotografie, int numar, QString proprietar, QString cheie)
{
    // The photo is registered to the same page that later signs the post as its author.
    const QJsonObject inregistrare{{QStringLiteral("initializeUploadRequest"),
                                    QJsonObject{{QStringLiteral("owner"), proprietar}}}};
    const auto [raspuns, http] = co_await trimiteLinkedIn(
        adresaInterfataLinkedIn(QStringLiteral("/rest/images"), QStringLiteral("action=initializeUpload")), inregistrare,
        cheie);
    const QJsonObject valoare = raspuns.value(QLatin1String("value")).toObject();
    const QJsonValue adresaUrcare = valoare.value(QLatin1String("uploadUrl"));
    const QJsonValue imagine = valoare.value(QLatin1String("image"));
    const QUrl urcare(adresaUrcare.toString(), QUrl::StrictMode);
    // The upload address gets the bearer key and the photo: only a secure one is used.
    if (!adresaUrcare.isString() || !imagine.isString() || !Http::adresaPermisa(urcare))
        throw EroareConexiune(QStringLiteral("LinkedIn nu a pregătit urcarea fotografiei %1.").arg(numar));

    // Opened after the registration has succeeded. The file lives in the coroutine's frame, so it
    // stays open while the awaited upload reads from it.
    QFile fisier(fotografie.toLocalFile());
    if (!Fisiere::deschideCitire(fisier))
        throw EroareFisier(QStringLiteral("Fotografia %1 nu a putut fi citită.").arg(numar));
    QNetworkRequest cerere = Http::cerere(urcare);
    cerere.setRawHeader("Authorization", "Bearer " + cheie.toUtf8());
    cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
    cerere.setHeader(QNetworkRequest::ContentLengthHeader, fisier.size());
    const Http::Raspuns trimis = co_await Http::trimiteFlux(cerere, "PUT", &fisier);
    if (trimis.status < 200 || trimis.status > 299)
        throw EroareConexiune(QStringLiteral("Fotografia %1 nu a putut fi urcată la LinkedIn. Încearcă din nou.").arg(numar));
    co_return imagine.toString();
}

QCoro::Task<> asteaptaFotografieLinkedIn(QString urnImagine, QString cheie)
{
    // Every character but letters and digits goes escaped, the URN's colons included.
    QString codat = QString::fromLatin1(QUrl::toPercentEncoding(urnImagine, {}, "-._~"));
    if (codat.isEmpty())
        codat = urnImagine;
    QUrl adresa = adresaInterfataLinkedIn(QStringLiteral("/rest/images/"));
    // The name is already escaped, so it is joined to the encoded path in tolerant mode; decoded
    // mode would escape the percent signs again and turn "%3A" into "%253A".
    adresa.setPath(adresa.path(QUrl::FullyEncoded) + codat, QUrl::TolerantMode);

    for (int citire = 1;; ++citire) {
        QNetworkRequest cerere = Http::cerere(adresa);
        Conturi::anteteLinkedIn(cerere, cheie);
        const Http::Raspuns raspuns = co_await Http::trimite(cerere, "GET");
        // A missing body or a missing "status" becomes an empty text, which matches neither state
        // below and leads to another read.
        const QString stare = raspuns.obiect().value_or(QJsonObject()).value(QLatin1String("status")).toString();
        if (stare == QLatin1String("AVAILABLE"))
            co_return;
        if (stare == QLatin1String("PROCESSING_FAILED"))
            throw EroareConexiune(QStringLiteral("LinkedIn nu a putut prelucra o fotografie."));
        co_await AsteptareRetea::dormi(AsteptareRetea::pauzaCitiri);
        // The limit is checked after the pause, so giving up takes 30 reads and 30 pauses.
        if (citire == citiriFotografieLinkedIn)
            throw EroareConexiune(
                QStringLiteral("LinkedIn prelucrează fotografiile prea încet. Încearcă din nou peste câteva minute."));
    }
}

QCoro::Task<std::optional<QUrl>> publicaLinkedIn(QUuid idSeif, QList<QUrl> fotografii, QString text)
{
    const QJsonObject inregistrare = Conturi::inregistrarea(idSeif, Retea::linkedin, Conturi::Citire::stricta);
    // A LinkedIn never connected has no record at all: that, not a page to choose, is what is missing.
    if (inregistrare.isEmpty())
        throw EroareConexiune(QStringLiteral("LinkedIn nu este conectat."));
    const QJsonValue pagina = inregistrare.value(QLatin1String("pagina"));
    const QJsonValue idPagina = pagina.toObject().value(QLatin1String("id"));
    if (!pagina.isObject() || !idPagina.isString())
        throw EroareConexiune(
            QStringLiteral("LinkedIn: pagina de firmă nu e aleasă. Deschide Setări și conectează din nou LinkedIn."));
    const QString autor = idPagina.toString();
    // Asked for after the record and the page are known to be there, so an incomplete setup fails
    // without an access key being requested.
    const QString cheie = co_await Conturi::cheieDeAcces(idSeif, Retea::linkedin);

    QStringList imagini;
    // Uploads run one at a time, and the names are added in photo order, which becomes the order
    // in the post.
    for (qsizetype i = 0; i < fotografii.size(); ++i)
        imagini << co_await urcaFotografieLinkedIn(fotografii[i], int(i + 1), autor, cheie);
    // A single photo goes into the post without waiting; the wait applies from two photos on.
    if (imagini.size() > 1)
        for (const QString &imagine : imagini)
            co_await asteaptaFotografieLinkedIn(imagine, cheie);

    QJsonObject continut;
    // The post's shape depends on the count: one photo goes under "media" as a single object,
    // several under "multiImage" as a list.
    if (imagini.size() == 1) {
        continut.insert(QStringLiteral("media"), QJsonObject{{QStringLiteral("id"), imagini.first()}});
    } else {
        QJsonArray lista;
        for (const QString &imagine : imagini)
            lista.append(QJsonObject{{QStringLiteral("id"), imagine}});
        continut.insert(QStringLiteral("multiImage"), QJsonObject{{QStringLiteral("images"), lista}});
    }
    const QJsonObject postare{
        {QStringLiteral("author"), autor},
        {QStringLiteral("commentary"), textLinkedIn(text)},
        {QStringLiteral("visibility"), QStringLiteral("PUBLIC")},
        {QStringLiteral("distribution"),
         QJsonObject{{QStringLiteral("feedDistribution"), QStringLiteral("MAIN_FEED")},
                     {QStringLiteral("targetEntities"), QJsonArray()},
                     {QStringLiteral("thirdPartyDistributionChannels"), QJsonArray()}}},
        {QStringLiteral("content"), continut},
        {QStringLiteral("lifecycleState"), QStringLiteral("PUBLISHED")},
        {QStringLiteral("isReshareDisabledByAuthor"), false},
    };
    const auto [raspuns, http] = co_await trimiteLinkedIn(adresaInterfataLinkedIn(QStringLiteral("/rest/posts")), postare, cheie);
    const std::optional<QByteArray> idPostare = http.antet("x-restli-id");
    // LinkedIn has accepted the post at this point, so a missing identifier costs the link and is
    // not an error.
    if (!idPostare)
        co_return std::nullopt;
    QUrl link = siteLinkedIn();
    // Cuts the final slash of the site's own path before joining, so that the link reads
    // "/feed/update/", the identifier and a closing slash without a doubled one.
    QString cale = link.path(QUrl::FullyEncoded);
    if (cale.endsWith(QLatin1Char('/')))
        cale.chop(1);
    link.setPath(cale + QStringLiteral("/feed/update/") + QString::fromUtf8(*idPostare)
                     + QLatin1Char('/'),
                 QUrl::TolerantMode);
    co_return link;
}
