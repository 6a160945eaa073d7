/*
 * Decodes what the scheduling server says about jobs and connections, and answers questions about
 * a job's results: which networks have it, what failed, what to tell the user. Replies go from raw
 * bytes through a common list reader to each type's strict decoder, and one unreadable item
 * rejects the whole reply. A job's results are keyed by target, with an optional part after a
 * slash, and the queries rely on that key form. The same job type can also be built from the local
 * journal of published posts.
 */
#include "server/programareserver.h"

#include "platform/eroare.h"
#include "platform/json.h"
#include "platform/text.h"
#include "platform/timp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace {

// Reads the keys of one record as a strict decoder would: a required key must be there with its
// type, an optional one may be missing or null. Any mismatch marks the whole record unreadable.
class CititorStrict
{
public:
    // Keeps a reference, so the object must outlive the reader; callers hold it in a named local
    // instead of passing a temporary.
    explicit CititorStrict(const QJsonObject &obiect)
        : m_obiect(obiect)
    {
    }

    // Once false it stays false. Callers read all fields first and test this once, before using
    // any value.
    bool ok() const { return m_ok; }

    // On a mismatch this still returns a default value, here an empty text, and records the
    // failure; the result means nothing unless `ok()` holds. The other required readers work the
    // same way.
    QString text(const char *cheie)
    {
        const QJsonValue v = valoare(cheie);
        if (!v.isString())
            m_ok = false;
        return v.toString();
    }
    double numar(const char *cheie)
    {
        const QJsonValue v = valoare(cheie);
        if (!v.isDouble())
            m_ok = false;
        return v.toDouble();
    }
    bool boolean(const char *cheie)
    {
        const QJsonValue v = valoare(cheie);
        if (!v.isBool())
            m_ok = false;
        return v.toBool();
    }
    qint64 intreg(const char *cheie)
    {
        const std::optional<qint64> n = Json::intreg(valoare(cheie));
        if (!n)
            m_ok = false;
        return n.value_or(0);
    }

    // Missing and null give none without an error, but a value of the wrong type still fails:
    // "link": null is accepted, "link": 5 makes the record unreadable.
    std::optional<QString> textOptional(const char *cheie)
    {
        if (absent(cheie))
            return std::nullopt;
        return text(cheie);
    }
    std::optional<double> numarOptional(const char *cheie)
    {
        if (absent(cheie))
            return std::nullopt;
        return numar(cheie);
    }
    std::optional<bool> booleanOptional(const char *cheie)
    {
        if (absent(cheie))
            return std::nullopt;
        return boolean(cheie);
    }

    // Raw access that does not touch the flag; a caller using it directly must check the type
    // itself.
    QJsonValue valoare(const char *cheie) const { return m_obiect.value(QLatin1String(cheie)); }

private:
    bool absent(const char *cheie) const
    {
        const QJsonValue v = valoare(cheie);
        return v.isUndefined() || v.isNull();
    }

    const QJsonObject &m_obiect;
    bool m_ok = true;
};

// The items of a reply's top-level list under `cheie`, each read by `T::dinJson`. A reply of
// another form, or one item that does not read, throws `esec`.
template<typename T>
QList<T> elementeDinRaspuns(const QByteArray &corp, const char *cheie, const QString &esec)
{
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(corp, &eroare);
    // A document that is not an object yields a null value, which the array test below rejects
    // together with parse errors.
    const QJsonValue lista = doc.isObject() ? doc.object().value(QLatin1String(cheie)) : QJsonValue();
    if (eroare.error != QJsonParseError::NoError || !lista.isArray())
        throw EroareConexiune(esec);
    QList<T> elemente;
    for (const QJsonValue &v : lista.toArray()) {
        const std::optional<T> element = T::dinJson(v);
        if (!element)
            throw EroareConexiune(esec);
        elemente << *element;
    }
    return elemente;
}

// Whether a job's "cand" (milliseconds since 1970) is a moment the application's files can hold.
bool momentPastrabilProgramare(double ms)
{
    // Past this no calendar date exists anyway, and the cast below stays defined.
    constexpr double limita = 8.64e15;
    // Infinity and NaN must be refused before the cast to `qint64`, which is undefined for values
    // that do not fit.
    if (!std::isfinite(ms) || std::abs(ms) > limita)
        return false;
    return Timp::scriibilIso(QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC));
}

} // namespace

// All fields are optional, so an empty object is a valid result; a wrong type in any of them is
// not.
std::optional<ProgramareServer::RezultatServer> ProgramareServer::RezultatServer::dinJson(const QJsonValue &valoare)
{
    if (!valoare.isObject())
        return std::nullopt;
    const QJsonObject obiect = valoare.toObject();
    CititorStrict c(obiect);
    RezultatServer r;
    r.link = c.textOptional("link");
    r.eroare = c.textOptional("eroare");
    r.publicat = c.booleanOptional("publicat");
    r.nota = c.textOptional("nota");
    r.id = c.textOptional("id");
    if (!c.ok())
        return std::nullopt;
    return r;
}

// Two degrees of failure: a missing or mistyped field gives none, which makes the reply decoder
// throw, while a well-formed but unusable moment is noted on the job and the job is kept.
std::optional<ProgramareServer> ProgramareServer::dinJson(const QJsonValue &valoare)
{
    if (!valoare.isObject())
        return std::nullopt;
    const QJsonObject obiect = valoare.toObject();
    CititorStrict c(obiect);
    ProgramareServer p;
    p.id = c.text("id");
    p.cand = c.numar("cand");
    p.stare = c.text("stare");
    const QJsonValue rezultate = c.valoare("rezultate");
    // Checked by hand because the reader has no object type. The map is required but may be empty;
    // one unreadable result rejects the job.
    if (!rezultate.isObject())
        return std::nullopt;
    const QJsonObject harta = rezultate.toObject();
    for (auto it = harta.begin(); it != harta.end(); ++it) {
        const auto rezultat = RezultatServer::dinJson(it.value());
        if (!rezultat)
            return std::nullopt;
        p.rezultate.insert(it.key(), *rezultat);
    }
    p.incercari = c.intreg("incercari");
    p.story = c.booleanOptional("story");
    p.storyData = c.numarOptional("storyData");
    p.dinJurnal = c.booleanOptional("dinJurnal");
    if (!c.ok())
        return std::nullopt;
    // Refused here, on this job alone: the rest of the reply and of the job still stand.
    if (!momentPastrabilProgramare(p.cand)) {
        p.eroareMoment = QStringLiteral("Serverul a trimis pentru această programare un moment pe care aplicația nu "
                                        "îl poate folosi (%1); publicarea ei nu a fost trecută în jurnalul postărilor.")
                             .arg(QString::number(p.cand, 'f', 0));
        // Replaced so that later date conversions get a valid number; `eroareMoment` is what tells
        // this zero from a real moment, and `note()` shows it to the user.
        p.cand = 0;
    }
    return p;
}

// Several targets of one network collapse into one entry: "facebook/1" and "facebook/2" both count
// as "facebook". Keys whose first part `reteaDin` does not recognise are left out.
QSet<Retea> ProgramareServer::retelePublicate() const
{
    QSet<Retea> retele;
    for (auto it = rezultate.begin(); it != rezultate.end(); ++it) {
        if (!it.value().ePublicat())
            continue;
        if (const auto retea = reteaDin(Programare::primaParte(it.key())))
            retele.insert(*retea);
    }
    return retele;
}

bool ProgramareServer::publicatPe(const QString &tinta) const
{
    // The slash keeps similar names apart: "facebook" matches "facebook" and "facebook/12", but
    // not "facebookStory".
    const QString cuSubcheie = tinta + QLatin1Char('/');
    for (auto it = rezultate.begin(); it != rezultate.end(); ++it) {
        if (it.value().ePublicat() && (it.key() == tinta || it.key().startsWith(cuSubcheie)))
            return true;
    }
    return false;
}

// Builds a finished job from journal entries, one result per target, all marked published. Without
// entries there is nothing to show, and the early return also protects the call to `first()`
// below.
std::optional<ProgramareServer> ProgramareServer::dinPostariPublicate(const QList<PostarePublicata> &intrari,
                                                                      const QString &idProgramare)
{
    if (intrari.isEmpty())
        return std::nullopt;
    ProgramareServer p;
    p.id = idProgramare;
    QDateTime primaData = intrari.first().data;
    for (const PostarePublicata &intrare : intrari) {
        // The entries may come in any order, so the job's moment is the earliest of their dates.
        if (intrare.data < primaData)
            primaData = intrare.data;
        RezultatServer r;
        r.link = intrare.link;
        r.id = intrare.id;
        r.publicat = true;
        p.rezultate.insert(intrare.tinta, r);
    }
    p.cand = double(primaData.toMSecsSinceEpoch());
    p.stare = QStringLiteral("gata");
    p.incercari = 1;
    p.dinJurnal = true;
    // True only if every entry's source starts with "programare:"; a single entry from elsewhere
    // makes it false.
    p.jurnalDeLaServer = std::all_of(intrari.cbegin(), intrari.cend(), [](const PostarePublicata &intrare) {
        return intrare.sursa.startsWith(QLatin1String("programare:"));
    });
    return p;
}

// A failed job that still reached at least one target. Repeating it blindly would post there
// again, so it differs from a job that failed everywhere.
bool ProgramareServer::plecatPartial() const
{
    return stare == u"esuat"
           && std::any_of(rezultate.cbegin(), rezultate.cend(), [](const RezultatServer &r) { return r.ePublicat(); });
}

// "expiraLa" may be missing or null, and so may "problema"; the other fields are required.
std::optional<ConexiuneServer> ConexiuneServer::dinJson(const QJsonValue &valoare)
{
    if (!valoare.isObject())
        return std::nullopt;
    const QJsonObject obiect = valoare.toObject();
    CititorStrict c(obiect);
    ConexiuneServer s;
    s.retea = c.text("retea");
    s.ok = c.boolean("ok");
    s.problema = c.textOptional("problema");
    s.conectatLa = c.numar("conectatLa");
    s.verificatLa = c.numar("verificatLa");
    s.expiraLa = c.numarOptional("expiraLa");
    if (!c.ok())
        return std::nullopt;
    return s;
}

Programare::RaspunsProgramari Programare::RaspunsProgramari::decodeaza(const QByteArray &corp)
{
    RaspunsProgramari raspuns;
    raspuns.programari = elementeDinRaspuns<ProgramareServer>(
        corp, "programari", QStringLiteral("Serverul a trimis programările într-o formă pe care aplicația nu o înțelege."));
    return raspuns;
}

Programare::RaspunsConexiuni Programare::RaspunsConexiuni::decodeaza(const QByteArray &corp)
{
    RaspunsConexiuni raspuns;
    raspuns.conexiuni = elementeDinRaspuns<ConexiuneServer>(
        corp, "conexiuni",
        QStringLiteral("Serverul a trimis starea conexiunilor într-o formă pe care aplicația nu o înțelege."));
    return raspuns;
}

// "facebook/12" gives "facebook", and since empty parts are skipped, "/facebook" gives the same. A
// key with no parts, such as "/", is returned unchanged.
QString Programare::primaParte(const QString &cheie)
{
    const QStringList bucati = cheie.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return bucati.isEmpty() ? cheie : bucati.first();
}

// Tries the fixed labels first, then the network's own name, and finally shows the key part
// itself, so a result of a kind unknown here still gets a label.
QString Programare::etichetaRezultat(const QString &cheie)
{
    static const QMap<QString, QString> etichete = {
        {QStringLiteral("facebookStory"), QStringLiteral("Story Facebook")},
        {QStringLiteral("instagramStory"), QStringLiteral("Story Instagram")},
        {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("facebookVideo"), QStringLiteral("Facebook")},
        {QStringLiteral("instagramReel"), QStringLiteral("Instagram Reel")},
        {QStringLiteral("linkedinVideo"), QStringLiteral("LinkedIn")},
        {QStringLiteral("tiktok"), QStringLiteral("TikTok")},
        {QStringLiteral("threadsVideo"), QStringLiteral("Threads")},
        {QStringLiteral("pinterestVideo"), QStringLiteral("Pinterest")},
        {QStringLiteral("telegramVideo"), QStringLiteral("Telegram")},
        {QStringLiteral("googleBusiness"), QStringLiteral("Google")},
    };
    const QString parte = primaParte(cheie);
    if (const auto it = etichete.constFind(parte); it != etichete.constEnd())
        return it.value();
    if (const auto retea = reteaDin(parte))
        return nume(*retea);
    return parte;
}

// An error text on a result that counts as published is left out, so the user is not told that a
// post which went out has failed.
QStringList ProgramareServer::erori() const
{
    QStringList linii;
    for (auto it = rezultate.constBegin(); it != rezultate.constEnd(); ++it) {
        if (it->eroare && !it->ePublicat())
            linii << Programare::etichetaRezultat(it.key()) + QStringLiteral(": ") + *it->eroare;
    }
    // Sorted by the finished lines, because labels do not follow the order of the keys.
    Text::sorteazaPuncteCod(linii);
    return linii;
}

// Unlike `erori()`, this takes notes from published results too, and adds the refused-moment
// message, which belongs to the job and not to a target.
QStringList ProgramareServer::note() const
{
    QStringList linii;
    for (auto it = rezultate.constBegin(); it != rezultate.constEnd(); ++it) {
        if (it->nota)
            linii << Programare::etichetaRezultat(it.key()) + QStringLiteral(": ") + *it->nota;
    }
    if (eroareMoment)
        linii << *eroareMoment;
    Text::sorteazaPuncteCod(linii);
    return linii;
}
