/*
 * Gathers the stored accounts of one `idSeif` into a single JSON body, posts it to the server and
 * returns the problem texts found in the answer. Each builder reads a network's stored data and
 * gives an entry, or none when something it needs is missing. conturiPentruServer puts the entries
 * under the networks' raw values, so a network without an entry is absent from the body.
 * trimiteConturile refreshes the stored Facebook pages first and builds the body afterwards,
 * because the Facebook builder reads those pages back from storage.
 */
#include "scheduling/programare.h"

#include "platform/eroare.h"
#include "publishing/publicaretelegram.h"
#include "server/conturi.h"
#include "server/conturimeta.h"
#include "server/paginisiprofiluri.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace {

QString cheiePush(const char *text)
{
    return QString::fromLatin1(text);
}

// Callers check the type of what they read: a missing key gives an undefined value, which fails
// isString() and so ends in no entry rather than in an empty token.
QJsonObject inregistrarePush(const QUuid &idSeif, Retea retea)
{
    return Conturi::inregistrarea(idSeif, retea, Conturi::Citire::ingaduitoare);
}

// Leaves the key out when no application is stored as text, so that "none" stays distinct from an
// empty text.
void adaugaAplicatia(QJsonObject &intrare, const QUuid &idSeif, Retea retea)
{
    if (const auto aplicatie = Programare::aplicatiaRetelei(idSeif, retea))
        intrare.insert(cheiePush("aplicatie"), *aplicatie);
}

// None when no page is ticked, even if pages are stored. Each page carries its own key; no token
// for the whole account goes with them.
std::optional<QJsonObject> intrareFacebook(const QUuid &idSeif)
{
    QJsonArray pagini;
    for (const PaginaPublicare &p : Conturi::paginiFacebook(idSeif)) {
        if (!p.aleasa)
            continue;
        QJsonObject pagina;
        pagina.insert(cheiePush("id"), p.id);
        pagina.insert(cheiePush("nume"), p.nume);
        pagina.insert(cheiePush("cheie"), p.cheie);
        pagini.append(pagina);
    }
    if (pagini.isEmpty())
        return std::nullopt;
    QJsonObject intrare;
    intrare.insert(cheiePush("pagini"), pagini);
    adaugaAplicatia(intrare, idSeif, Retea::facebook);
    return intrare;
}

// Instagram and Threads: the account and its token, with when the token was last extended so the
// server knows how long it lives.
std::optional<QJsonObject> intrareMeta(const QUuid &idSeif, Retea retea)
{
    const QJsonObject r = inregistrarePush(idSeif, retea);
    const QJsonValue token = r.value(cheiePush("access_token"));
    const QJsonObject cont = r.value(cheiePush("cont")).toObject();
    const QJsonValue id = cont.value(cheiePush("id"));
    // Token and account id are both required as texts; if either is missing the network stays out
    // of the push. The user name below is optional.
    if (!token.isString() || !id.isString())
        return std::nullopt;
    QJsonObject intrare;
    intrare.insert(cheiePush("id"), id);
    intrare.insert(cheiePush("cheie"), token);
    if (cont.contains(cheiePush("utilizator")))
        intrare.insert(cheiePush("utilizator"), cont.value(cheiePush("utilizator")));
    // Stored as `prelungitLa` but sent as `primitLa`, and only when it is a number; otherwise the
    // entry goes without a time.
    const QJsonValue prelungitLa = r.value(cheiePush("prelungitLa"));
    if (prelungitLa.isDouble())
        intrare.insert(cheiePush("primitLa"), prelungitLa);
    return intrare;
}

// Needs both the refresh token and a `panou`, where an empty `panou` counts as missing. The user
// name and the application are extras whose absence does not stop the entry.
std::optional<QJsonObject> intrarePinterest(const QUuid &idSeif)
{
    const QJsonObject r = inregistrarePush(idSeif, Retea::pinterest);
    const QJsonValue reimprospatare = r.value(cheiePush("refresh_token"));
    const QJsonValue panou = r.value(cheiePush("panou"));
    if (!reimprospatare.isString() || !panou.isString() || panou.toString().isEmpty())
        return std::nullopt;
    QJsonObject intrare;
    intrare.insert(cheiePush("reimprospatare"), reimprospatare);
    intrare.insert(cheiePush("panou"), panou);
    const QJsonObject cont = r.value(cheiePush("cont")).toObject();
    if (cont.contains(cheiePush("utilizator")))
        intrare.insert(cheiePush("utilizator"), cont.value(cheiePush("utilizator")));
    adaugaAplicatia(intrare, idSeif, Retea::pinterest);
    return intrare;
}

// The id sent is that of the `pagina` object, not of an account. A record without that object
// reads as an empty one, yields no id and so no entry. A page without a name still goes, with an
// empty text as `nume`.
std::optional<QJsonObject> intrareLinkedin(const QUuid &idSeif)
{
    const QJsonObject r = inregistrarePush(idSeif, Retea::linkedin);
    const QJsonValue token = r.value(cheiePush("access_token"));
    const QJsonObject pagina = r.value(cheiePush("pagina")).toObject();
    const QJsonValue urn = pagina.value(cheiePush("id"));
    if (!token.isString() || !urn.isString())
        return std::nullopt;
    QJsonObject intrare;
    intrare.insert(cheiePush("urn"), urn);
    intrare.insert(cheiePush("nume"),
                   pagina.contains(cheiePush("nume")) ? pagina.value(cheiePush("nume")) : QJsonValue(QString()));
    intrare.insert(cheiePush("cheie"), token);
    return intrare;
}

// TikTok, YouTube and Google Business Profile: the server refreshes their tokens itself.
std::optional<QJsonObject> intrareCuReimprospatare(const QUuid &idSeif, Retea retea)
{
    const QJsonObject r = inregistrarePush(idSeif, retea);
    const QJsonValue reimprospatare = r.value(cheiePush("refresh_token"));
    if (!reimprospatare.isString())
        return std::nullopt;
    QJsonObject intrare;
    intrare.insert(cheiePush("reimprospatare"), reimprospatare);
    if (retea == Retea::youtube) {
        // The chained lookups give an undefined value when the channel or its id is missing;
        // `canal` then goes as an empty text and the entry still counts.
        const QJsonValue canal = r.value(cheiePush("canal")).toObject().value(cheiePush("id"));
        intrare.insert(cheiePush("canal"), canal.isString() ? canal.toString() : QString());
    }
    if (retea == Retea::googleBusiness) {
        // Only ticked profiles go. Unlike the Facebook pages, having none does not drop the entry:
        // the refresh token is sent with an empty list.
        QJsonArray profiluri;
        for (const ProfilGoogle &p : Conturi::profiluriGoogle(idSeif)) {
            if (!p.ales)
                continue;
            QJsonObject profil;
            profil.insert(cheiePush("cont"), p.cont);
            profil.insert(cheiePush("id"), p.id);
            profil.insert(cheiePush("nume"), p.nume);
            profiluri.append(profil);
        }
        intrare.insert(cheiePush("profiluri"), profiluri);
    }
    adaugaAplicatia(intrare, idSeif, retea);
    return intrare;
}

QJsonObject conturiPentruServer(const QUuid &idSeif)
{
    QJsonObject conturi;
    const auto pune = [&conturi](Retea retea, const std::optional<QJsonObject> &intrare) {
        if (intrare)
            conturi.insert(rawValue(retea), *intrare);
    };
    pune(Retea::facebook, intrareFacebook(idSeif));
    pune(Retea::instagram, intrareMeta(idSeif, Retea::instagram));
    pune(Retea::threads, intrareMeta(idSeif, Retea::threads));
    pune(Retea::pinterest, intrarePinterest(idSeif));
    pune(Retea::telegram, Conturi::telegramPentruServer(idSeif));
    pune(Retea::linkedin, intrareLinkedin(idSeif));
    pune(Retea::tiktok, intrareCuReimprospatare(idSeif, Retea::tiktok));
    pune(Retea::youtube, intrareCuReimprospatare(idSeif, Retea::youtube));
    pune(Retea::googleBusiness, intrareCuReimprospatare(idSeif, Retea::googleBusiness));
    return conturi;
}

// The server's problem texts; anything but an object of texts under "probleme" counts as none.
QStringList problemeDin(const QByteArray &corp)
{
    // Bytes that are not valid JSON parse to a null document, whose object is empty, so they end
    // in no problems rather than in an error.
    const QJsonValue probleme = QJsonDocument::fromJson(corp).object().value(cheiePush("probleme"));
    if (!probleme.isObject())
        return {};
    QStringList texte;
    const QJsonObject harta = probleme.toObject();
    for (auto it = harta.begin(); it != harta.end(); ++it) {
        // One value that is not text discards the whole list: {"a": "x", "b": 3} gives nothing,
        // not "x".
        if (!it.value().isString())
            return {};
        texte << it.value().toString();
    }
    // The object is walked in key order; sorting makes the order depend on the texts alone: {"a":
    // "z", "b": "c"} gives "c", "z".
    std::sort(texte.begin(), texte.end());
    return texte;
}

} // namespace

std::optional<QString> Programare::aplicatiaRetelei(const QUuid &idSeif, Retea retea)
{
    const QJsonValue aplicatie = inregistrarePush(idSeif, retea).value(cheiePush("aplicatie"));
    if (!aplicatie.isString())
        return std::nullopt;
    return aplicatie.toString();
}

QCoro::Task<QStringList> Programare::trimiteConturile(QUuid idSeif)
{
    // Pages gained or lost on Facebook since the connection reach the server with this push; the
    // user's ticks stay as they are.
    try {
        // A std::exception from fetching or saving the pages is swallowed, so the push goes on
        // with the pages already stored.
        const QList<PaginaFacebook> pagini = co_await Conturi::aducePaginiFacebook(idSeif);
        // An empty answer is not written, which keeps the stored pages from being wiped by it.
        if (!pagini.isEmpty())
            Conturi::scriePaginiFacebook(pagini, idSeif);
    } catch (const std::exception &) {
    }

    QJsonObject corp;
    corp.insert(cheiePush("firma"), idSeif.toString(QUuid::WithoutBraces).toUpper());
    corp.insert(cheiePush("conturi"), conturiPentruServer(idSeif));
    corp.insert(cheiePush("cheie"), cheieFirma(idSeif));

    const QStringList cale{cheiePush("programari"), cheiePush("firma")};
    const QByteArray metoda("POST");
    const std::optional<QJsonObject> deTrimis(corp);
    // A failed request is not caught here and reaches the caller, so an empty list means that an
    // answer came and no problem could be read from it.
    const QByteArray raspuns = co_await cerere(cale, metoda, deTrimis, idSeif);
    co_return problemeDin(raspuns);
}
