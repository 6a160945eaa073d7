/*
 * Posts a prepared film to TikTok and reports what became of it. publica() announces the post,
 * receives a publish id and an upload address, and sends the file in chunks; the caller then
 * passes that id to citesteStarea() to learn the outcome. Interface calls go through cerere(),
 * which adds the access token and turns refusals into Eroare, while the chunks go straight to the
 * upload address without the token. salveazaTrimitere() and citesteTrimiterile() keep a bounded
 * list of sent films in the settings; publica() does not write to it, so recording is up to the
 * caller.
 */
#include "publishing/publicaretiktok.h"

#include "platform/json.h"
#include "platform/fisiere.h"
#include "platform/setari.h"
#include "platform/timp.h"
#include "publishing/staretiktok.h"
#include "server/conturi.h"
#include "server/http.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {

const QString cheieTrimiteriTikTok = QStringLiteral("tiktokTrimiteri");
constexpr int maximTrimiteriTikTok = 200;

QUrl gazdaWebTikTok()
{
    return Http::adresaDeBaza(QStringLiteral("adresaWebTikTok"), "CORVALINA_TIKTOK_WEB",
                              QStringLiteral("https://www.tiktok.com"));
}

// Trailing slashes of the base are dropped first, so "/api/" plus "/v2" gives "/api/v2" and not
// "/api//v2". `cale` must begin with a slash; a slash at its end is kept.
QUrl cuCaleTikTok(QUrl baza, const QString &cale)
{
    QString inceput = baza.path();
    while (inceput.endsWith(QLatin1Char('/')))
        inceput.chop(1);
    baza.setPath(inceput + cale);
    return baza;
}

// One known refusal: the code TikTok sends, the message shown for it and two flags for the caller.
// refuzTikTok() copies the last three fields into Eroare in this order.
struct RefuzTikTok
{
    const char *cod;
    const char *text;
    // Set where repeating the request right away would not help, such as a daily limit.
    bool nuAcum;
    // Set where the access itself is no longer good and TikTok has to be connected again.
    bool reconectare;
};

// Codes must match exactly. One that is not listed still gets a general message, so the table only
// needs the cases that deserve their own wording or flags.
const RefuzTikTok refuzuriTikTok[] = {
    {"spam_risk_too_many_posts", "Contul a ajuns la numărul maxim de postări de azi pe TikTok. Încearcă mâine.", true, false},
    {"spam_risk_user_banned_from_posting", "TikTok nu lasă acum acest cont să posteze. Verifică notificările din TikTok.", true, false},
    {"reached_active_user_cap", "TikTok a atins limita de azi pentru aplicație. Încearcă mai târziu.", true, false},
    {"access_token_invalid", "Conexiunea TikTok trebuie refăcută. Conectează din nou TikTok din Setări.", false, true},
    {"scope_not_authorized", "Conexiunea TikTok trebuie refăcută. Conectează din nou TikTok din Setări.", false, true},
    {"rate_limit_exceeded", "Prea multe cereri către TikTok. Încearcă peste un minut.", false, false},
    {"unaudited_client_can_only_post_to_private_accounts",
     "Până la verificarea aplicației de către TikTok, se poate posta doar pe un cont TikTok privat.", true, false},
    {"privacy_level_option_mismatch", "Setările contului TikTok s-au schimbat. Închide ecranul și deschide-l din nou.", false, false},
};

// Looks the code up in the table, otherwise builds a message from the code and TikTok's own
// explanation. For example, code "abc" with message "Bad title" ends in "(abc): Bad title.".
PublicareTikTok::Eroare refuzTikTok(const QJsonObject &raspuns, const QString &cod, int status)
{
    for (const RefuzTikTok &r : refuzuriTikTok) {
        if (cod == QLatin1String(r.cod))
            return {QString::fromUtf8(r.text), r.nuAcum, r.reconectare};
    }
    // A code of "ok" here means the HTTP status was the problem, so the status is shown instead,
    // for example "(502)".
    const QString x = cod == QLatin1String("ok") ? QString::number(status) : cod;
    QString mesaj;
    const QJsonValue eroare = raspuns.value(QStringLiteral("error"));
    if (eroare.isObject() && eroare.toObject().value(QStringLiteral("message")).isString())
        mesaj = QStringLiteral(": ") + eroare.toObject().value(QStringLiteral("message")).toString();
    return {QStringLiteral("TikTok a refuzat cererea (") + x + QLatin1Char(')') + mesaj + QLatin1Char('.'), false, false};
}

// The screen may be closed while the film is uploading. The pointer is then null, the text is
// dropped and the upload goes on.
void fazaTikTok(const QPointer<StareEcranTikTok> &stare, const QString &text)
{
    if (stare)
        stare->schimbaFaza(StareEcranTikTok::Faza::trimite(text));
}

// Reads one saved entry and returns nothing if a required field is missing or has the wrong type.
// Only the post id may be absent or null, since it is not known when a film is first sent.
std::optional<PublicareTikTok::Trimitere> trimitereDinJson(const QJsonValue &valoare)
{
    const QJsonObject o = valoare.toObject();
    const QJsonValue id = o.value(QStringLiteral("publishId"));
    const QJsonValue firma = o.value(QStringLiteral("firma"));
    const QJsonValue data = o.value(QStringLiteral("data"));
    const QJsonValue stare = o.value(QStringLiteral("stare"));
    const QJsonValue idPostare = o.value(QStringLiteral("idPostare"));
    const QUuid uuid = QUuid::fromString(firma.toString());
    // The values were read before this check, which works because Qt's JSON conversions return
    // empty values for a wrong type instead of failing.
    if (!valoare.isObject() || !id.isString() || !firma.isString() || uuid.isNull() || !data.isDouble()
        || !stare.isString() || !(idPostare.isUndefined() || idPostare.isNull() || idPostare.isString()))
        return std::nullopt;
    PublicareTikTok::Trimitere t;
    t.publishId = id.toString();
    t.firma = uuid;
    // Must stay the counterpart of Timp::secunde2001(), which salveazaTrimitere() uses to write
    // the date.
    t.data = Timp::dinSecunde2001(data.toDouble());
    t.stare = stare.toString();
    if (idPostare.isString())
        t.idPostare = idPostare.toString();
    return t;
}

} // namespace

// These texts are sent to TikTok and are also what vizibilitateDin() compares with, so they must
// match TikTok's spelling exactly.
QString PublicareTikTok::valoare(Vizibilitate vizibilitate)
{
    switch (vizibilitate) {
    case Vizibilitate::toti: return QStringLiteral("PUBLIC_TO_EVERYONE");
    case Vizibilitate::prieteni: return QStringLiteral("MUTUAL_FOLLOW_FRIENDS");
    case Vizibilitate::urmaritori: return QStringLiteral("FOLLOWER_OF_CREATOR");
    case Vizibilitate::doarEu: return QStringLiteral("SELF_ONLY");
    }
    return {};
}

std::optional<PublicareTikTok::Vizibilitate> PublicareTikTok::vizibilitateDin(const QString &text)
{
    // Searching through valoare() keeps the texts in one place. A new visibility must also be
    // added to this list, or it will not be recognised in replies.
    for (Vizibilitate v : {Vizibilitate::toti, Vizibilitate::prieteni, Vizibilitate::urmaritori, Vizibilitate::doarEu}) {
        if (valoare(v) == text)
            return v;
    }
    return std::nullopt;
}

QUrl PublicareTikTok::radacina()
{
    // The trailing slash may stay, because cuCaleTikTok() removes it when cerere() adds its path.
    return cuCaleTikTok(Conturi::adresa(Conturi::Interfata::tiktok), QStringLiteral("/v2/post/publish/"));
}

QUrl PublicareTikTok::adresaMuzica()
{
    return cuCaleTikTok(gazdaWebTikTok(), QStringLiteral("/legal/page/global/music-usage-confirmation/en"));
}

QUrl PublicareTikTok::adresaPoliticaBrand()
{
    return cuCaleTikTok(gazdaWebTikTok(), QStringLiteral("/legal/page/global/bc-policy/en"));
}

// Sends one authorised POST and returns the whole reply object, error part included. `cale` is
// relative to radacina() and has no leading slash, for example "video/init/".
QCoro::Task<QJsonObject> PublicareTikTok::cerere(QString cale, std::optional<QJsonObject> corp, QUuid firma)
{
    QString token;
    try {
        token = co_await Conturi::cheieDeAcces(firma, Retea::tiktok);
    } catch (const ::Eroare &e) {
        // Failing to obtain a key is reported with the reconnect flag set, so the caller can treat
        // it like a token TikTok has rejected. `::Eroare` is the application's general error,
        // while plain Eroare is the one of PublicareTikTok.
        throw Eroare(e.errorDescription(), false, true);
    }

    QNetworkRequest r = Http::cerere(cuCaleTikTok(radacina(), QLatin1Char('/') + cale));
    r.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    r.setRawHeader("Content-Type", "application/json; charset=UTF-8");
    // A call without parameters still sends an empty object, "{}", as its JSON body.
    const QByteArray corpJson = QJsonDocument(corp.value_or(QJsonObject())).toJson(QJsonDocument::Compact);
    const Http::Raspuns raspuns = co_await Http::trimite(r, "POST", corpJson);

    const QJsonObject obiect = raspuns.obiect().value_or(QJsonObject());
    // Stays "ok" when the reply names no error code, so an unreadable body is judged by its status
    // alone.
    QString cod = QStringLiteral("ok");
    const QJsonValue eroare = obiect.value(QStringLiteral("error"));
    if (eroare.isObject() && eroare.toObject().value(QStringLiteral("code")).isString())
        cod = eroare.toObject().value(QStringLiteral("code")).toString();
    // Both conditions are needed: a refusal code can arrive with status 200, and a failed status
    // can arrive without a code.
    if (raspuns.status == 200 && cod == QLatin1String("ok"))
        co_return obiect;
    throw refuzTikTok(obiect, cod, raspuns.status);
}

QCoro::Task<PublicareTikTok::InfoCont> PublicareTikTok::citesteInfoCont(QUuid firma)
{
    const QString cale = QStringLiteral("creator_info/query/");
    const QJsonObject raspuns = co_await cerere(cale, std::nullopt, firma);
    const QJsonObject date = raspuns.value(QStringLiteral("data")).toObject();
    InfoCont info;
    for (const QJsonValue &v : date.value(QStringLiteral("privacy_level_options")).toArray()) {
        // Options this program does not know are skipped, and the others keep TikTok's order.
        if (const auto viz = vizibilitateDin(v.toString()); v.isString() && viz)
            info.vizibilitati << *viz;
    }
    // Without at least one visibility no valid post could be made, so this counts as a failed
    // read.
    if (info.vizibilitati.isEmpty())
        throw Eroare(QStringLiteral("TikTok nu a trimis setările contului. Încearcă din nou."), false, false);
    const auto textDin = [&date](const char *cheie) {
        const QJsonValue v = date.value(QLatin1String(cheie));
        return v.isString() ? v.toString() : QString();
    };
    // A missing or mistyped flag reads as false, meaning the interaction is not switched off.
    const auto booleanDin = [&date](const char *cheie) {
        const QJsonValue v = date.value(QLatin1String(cheie));
        return v.isBool() && v.toBool();
    };
    info.nume = textDin("creator_nickname");
    info.utilizator = textDin("creator_username");
    // Strict parsing leaves the avatar unset when the address is malformed.
    if (const QUrl avatar(textDin("creator_avatar_url"), QUrl::StrictMode); avatar.isValid() && !avatar.isEmpty())
        info.avatar = avatar;
    info.comentariiOprite = booleanDin("comment_disabled");
    info.duetOprit = booleanDin("duet_disabled");
    info.stitchOprit = booleanDin("stitch_disabled");
    if (const auto durata = Json::intreg(date.value(QStringLiteral("max_video_post_duration_sec"))))
        info.durataMaxima = int(*durata);
    co_return info;
}

// The limit counts QString units, not visible characters, so an emoji may use two or more of it.
QString PublicareTikTok::titlu(const QString &text)
{
    if (text.size() <= limitaTitlu)
        return text;
    // A cut between the two halves of a pair would send half a character; stop before the pair.
    const qsizetype taietura = text.at(limitaTitlu - 1).isHighSurrogate() ? limitaTitlu - 1 : limitaTitlu;
    return text.left(taietura);
}

// Returns the chunk size and the number of chunks. The division rounds down, so the last chunk
// also takes the remainder: with a chunk size of 10, a film of 37 gives 3 chunks of 10, 10 and 17.
// A film up to `limitaIntreg` goes as a single chunk, and the test on `bucata` prevents a division
// by zero for an empty one.
QPair<qint64, qint64> PublicareTikTok::bucati(qint64 marime)
{
    const qint64 bucata = marime <= limitaIntreg ? marime : marimeBucata;
    return {bucata, bucata > 0 ? std::max<qint64>(1, marime / bucata) : 1};
}

QCoro::Task<QString> PublicareTikTok::publica(VideoPregatit video, QString text, Vizibilitate vizibilitate,
                                              bool comentarii, bool duet, bool stitch, bool brandulTau,
                                              bool sponsorizat, qint64 copertaMs, QUuid firma,
                                              StareEcranTikTok *stareBruta)
{
    // The screen can be destroyed during any of the waits below; a QPointer then becomes null,
    // where the raw pointer would dangle.
    const QPointer<StareEcranTikTok> stare(stareBruta);
    const qint64 marime = QFileInfo(video.fisier).size();
    // QFileInfo reports size 0 for a missing file, so this covers both a missing and an empty
    // film.
    if (marime <= 0)
        throw Eroare(QStringLiteral("Filmul pregătit pentru TikTok lipsește."), false, false);
    const auto [bucata, numar] = bucati(marime);

    fazaTikTok(stare, QStringLiteral("Se pregătește TikTok…"));

    // The interface asks what to disable while the parameters say what to allow, hence the
    // negations. The size, chunk size and count announced here must match the ranges uploaded
    // below.
    const QJsonObject corp{
        {"post_info", QJsonObject{{"title", titlu(text)},
                                  {"privacy_level", valoare(vizibilitate)},
                                  {"disable_comment", !comentarii},
                                  {"disable_duet", !duet},
                                  {"disable_stitch", !stitch},
                                  {"brand_organic_toggle", brandulTau},
                                  {"brand_content_toggle", sponsorizat},
                                  {"video_cover_timestamp_ms", copertaMs}}},
        {"source_info", QJsonObject{{"source", "FILE_UPLOAD"},
                                    {"video_size", marime},
                                    {"chunk_size", bucata},
                                    {"total_chunk_count", numar}}},
    };
    const QString caleInit = QStringLiteral("video/init/");
    const QJsonObject raspuns = co_await cerere(caleInit, corp, firma);
    const QJsonValue date = raspuns.value(QStringLiteral("data"));
    const QJsonValue publishId = date.toObject().value(QStringLiteral("publish_id"));
    const QJsonValue urcare = date.toObject().value(QStringLiteral("upload_url"));
    // Strict mode makes a malformed address invalid instead of letting Qt repair it.
    const QUrl adresaUrcare(urcare.toString(), QUrl::StrictMode);
    // The film goes only to a secure address (or a loopback one a test named).
    if (!date.isObject() || !publishId.isString() || !urcare.isString() || !adresaUrcare.isValid()
        || !Http::adresaPermisa(adresaUrcare))
        throw Eroare(QStringLiteral("TikTok nu a pregătit postarea. Încearcă din nou."), false, false);

    QFile fisier(video.fisier);
    if (!Fisiere::deschideCitire(fisier))
        throw EroareFisier(QStringLiteral("Filmul pregătit pentru TikTok nu poate fi citit."));

    for (qint64 i = 1; i <= numar; ++i) {
        // With 37 bytes in 3 chunks of 10, the ranges start at 0, 10 and 20, and the last one runs
        // to 37 instead of 30.
        const qint64 inceput = (i - 1) * bucata;
        const qint64 sfarsit = i == numar ? marime : i * bucata;
        fazaTikTok(stare, numar == 1 ? QStringLiteral("Se urcă filmul pe TikTok…")
                                     : QStringLiteral("Se urcă filmul pe TikTok (%1 din %2)…").arg(i).arg(numar));
        if (!fisier.seek(inceput))
            throw EroareFisier(QStringLiteral("Filmul pregătit pentru TikTok nu poate fi citit."));
        // Only this chunk is held in memory.
        QByteArray octeti = fisier.read(sfarsit - inceput);
        // A short read means the file changed or failed after it was measured; sending it would
        // contradict the Content-Range header.
        if (octeti.size() != sfarsit - inceput)
            throw EroareFisier(QStringLiteral("Filmul pregătit pentru TikTok nu poate fi citit."));

        QNetworkRequest r = Http::cerere(adresaUrcare);
        // Ten minutes for each chunk, since the limit is set on each request separately.
        r.setTransferTimeout(600000);
        r.setRawHeader("Content-Type", "video/mp4");
        // The end of a Content-Range is inclusive, hence the minus one: the last chunk of the
        // 37-byte example is "bytes 20-36/37".
        r.setRawHeader("Content-Range",
                       QStringLiteral("bytes %1-%2/%3").arg(inceput).arg(sfarsit - 1).arg(marime).toLatin1());
        // Chunks are awaited one at a time, so they arrive in order and a failure stops the rest.
        // Moving the bytes avoids a second copy of the chunk.
        const Http::Raspuns trimis = co_await Http::trimite(r, "PUT", std::move(octeti));
        if (trimis.status < 200 || trimis.status > 299)
            throw Eroare(QStringLiteral("TikTok nu a primit filmul (%1). Încearcă din nou.").arg(trimis.status), false, false);
    }
    // At this point TikTok has the whole file, but the post may still be processing or may fail.
    co_return publishId.toString();
}

// Makes a single read and does not wait. A status other than the two tested below leaves the
// result as it was constructed, so the caller decides whether to ask again.
QCoro::Task<PublicareTikTok::StarePublicare> PublicareTikTok::citesteStarea(QString publishId, QUuid firma)
{
    const QString cale = QStringLiteral("status/fetch/");
    const QJsonObject corp{{"publish_id", publishId}};
    const QJsonObject raspuns = co_await cerere(cale, corp, firma);
    const QJsonObject date = raspuns.value(QStringLiteral("data")).toObject();
    const QString status = date.value(QStringLiteral("status")).toString();
    StarePublicare rezultat;
    if (status == QLatin1String("PUBLISH_COMPLETE")) {
        rezultat.tip = StarePublicare::Tip::publicat;
        // The unusual spelling of this key is TikTok's own; correcting it would lose the id.
        const QJsonArray id = date.value(QStringLiteral("publicaly_available_post_id")).toArray();
        if (!id.isEmpty()) {
            const QJsonValue primul = id.first();
            // The id may come as a number or as text. The whole-number reading is tried first
            // because a double cannot hold every integer above 2^53 exactly; the last branch
            // prints without an exponent, so the id stays a row of digits.
            if (const auto numar = Json::intreg(primul))
                rezultat.idPostare = QString::number(*numar);
            else if (primul.isString())
                rezultat.idPostare = primul.toString();
            else if (primul.isDouble())
                rezultat.idPostare = QString::number(primul.toDouble(), 'f', 0);
        }
    } else if (status == QLatin1String("FAILED")) {
        rezultat.tip = StarePublicare::Tip::esuat;
        const QJsonValue motiv = date.value(QStringLiteral("fail_reason"));
        // A reason that is not text is treated as no reason at all.
        rezultat.motiv = motivEsec(motiv.isString() ? std::optional<QString>(motiv.toString()) : std::nullopt);
    }
    co_return rezultat;
}

// Gives a general sentence when there is no reason, a specific one for a known code, and the code
// itself in brackets for an unknown one, so it can still be reported.
QString PublicareTikTok::motivEsec(const std::optional<QString> &motiv)
{
    if (!motiv)
        return QStringLiteral("TikTok nu a publicat filmul.");
    static const std::pair<const char *, const char *> motive[] = {
        {"duration_check_failed", "Filmul e mai lung decât permite contul TikTok."},
        {"file_format_check_failed", "TikTok nu acceptă formatul filmului."},
        {"frame_rate_check_failed", "TikTok nu acceptă numărul de cadre pe secundă al filmului."},
        {"picture_size_check_failed", "TikTok nu acceptă mărimea imaginii filmului."},
        {"spam_risk_too_many_posts", "Contul a ajuns la numărul maxim de postări de azi pe TikTok."},
        {"spam_risk_too_many_pending_share", "Contul a ajuns la numărul maxim de postări de azi pe TikTok."},
        {"spam_risk_user_banned_from_posting", "TikTok nu lasă acum acest cont să posteze."},
        {"auth_removed", "Accesul aplicației la TikTok a fost scos. Conectează din nou TikTok din Setări."},
    };
    for (const auto &[cod, text] : motive) {
        if (QLatin1String(cod) == *motiv)
            return QString::fromUtf8(text);
    }
    return QStringLiteral("TikTok nu a publicat filmul (") + *motiv + QStringLiteral(").");
}

// Returns the entries oldest first. Reading is all or nothing: one entry that cannot be read makes
// the whole list come back empty, as does a missing or damaged setting.
QList<PublicareTikTok::Trimitere> PublicareTikTok::citesteTrimiterile()
{
    const QJsonDocument doc = QJsonDocument::fromJson(Setari::instanta().valoare(cheieTrimiteriTikTok).toByteArray());
    if (!doc.isArray())
        return {};
    QList<Trimitere> lista;
    for (const QJsonValue &v : doc.array()) {
        const auto t = trimitereDinJson(v);
        if (!t)
            return {};
        lista << *t;
    }
    return lista;
}

// Adds a film or updates the one with the same publish id, so it can be called again at each
// change of state. An update keeps the original company and date. The list is read, changed and
// written back as a whole.
void PublicareTikTok::salveazaTrimitere(const QString &publishId, const QUuid &firma, const QString &stare,
                                        const std::optional<QString> &idPostare)
{
    QList<Trimitere> lista = citesteTrimiterile();
    auto gasita = std::find_if(lista.begin(), lista.end(), [&](const Trimitere &t) { return t.publishId == publishId; });
    if (gasita != lista.end()) {
        gasita->stare = stare;
        // Passing no post id keeps the one saved earlier.
        if (idPostare)
            gasita->idPostare = idPostare;
    } else {
        lista.append({publishId, firma, QDateTime::currentDateTimeUtc(), stare, idPostare});
    }
    // New entries go at the end, so the excess is cut from the front: at 201 entries the oldest
    // one is dropped.
    if (lista.size() > maximTrimiteriTikTok)
        lista = lista.mid(lista.size() - maximTrimiteriTikTok);

    QJsonArray json;
    for (const Trimitere &t : lista) {
        // Keys and value types must match what trimitereDinJson() accepts, or the saved list will
        // not load again.
        QJsonObject o{{"publishId", t.publishId},
                      {"firma", t.firma.toString(QUuid::WithoutBraces).toUpper()},
                      {"data", Timp::secunde2001(t.data)},
                      {"stare", t.stare}};
        // The key is left out when there is no id, which the reader accepts.
        if (t.idPostare)
            o.insert(QStringLiteral("idPostare"), *t.idPostare);
        json.append(o);
    }
    Setari::instanta().seteaza(cheieTrimiteriTikTok, Json::text(json));
}
