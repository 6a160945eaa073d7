#include "statistics/cifrepostare.h"

#include "model/campanii.h"
#include "platform/copiifisier.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "platform/jsonpemembri.h"
#include "platform/nedecodate.h"
#include "platform/textecomune.h"
#include "platform/timp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <cmath>

namespace {

// Thrown by the strict field readers below when a record does not decode; never leaves this file.
struct RefuzCifrePostare
{
};

bool absentCifrePostare(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    return v.isUndefined() || v.isNull();
}

QString textCerutCifrePostare(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isString())
        throw RefuzCifrePostare{};
    return v.toString();
}

std::optional<QString> textOptionalCifrePostare(const QJsonObject &o, const char *cheie)
{
    if (absentCifrePostare(o, cheie))
        return std::nullopt;
    return textCerutCifrePostare(o, cheie);
}

// Only the form the file is written in: whole seconds in UTC with "Z".
QDateTime dataCerutaCifrePostare(const QJsonObject &o, const char *cheie)
{
    const QString text = textCerutCifrePostare(o, cheie);
    if (!text.endsWith(QLatin1Char('Z')))
        throw RefuzCifrePostare{};
    const std::optional<QDateTime> data = Timp::dinIsoStrict(text);
    if (!data)
        throw RefuzCifrePostare{};
    return *data;
}

QList<CifraStatistica> cifreCeruteCifrePostare(const QJsonObject &o)
{
    const QJsonValue v = o.value(u"cifre");
    if (!v.isArray())
        throw RefuzCifrePostare{};
    const QJsonArray lista = v.toArray();
    QList<CifraStatistica> cifre;
    cifre.reserve(lista.size());
    for (const QJsonValue &element : lista) {
        const std::optional<CifraStatistica> cifra = element.isObject() ? CifraStatistica::dinJSON(element.toObject()) : std::nullopt;
        if (!cifra)
            throw RefuzCifrePostare{};
        cifre.append(*cifra);
    }
    return cifre;
}

std::optional<CitireLaVarsta> citireOptionalaCifrePostare(const QJsonObject &o, const char *cheie)
{
    if (absentCifrePostare(o, cheie))
        return std::nullopt;
    const QJsonValue v = o.value(QLatin1String(cheie));
    const std::optional<CitireLaVarsta> citire = v.isObject() ? CitireLaVarsta::dinJSON(v.toObject()) : std::nullopt;
    if (!citire)
        throw RefuzCifrePostare{};
    return citire;
}

QJsonValue dataJsonCifrePostare(const QDateTime &moment, FormaDate forma)
{
    if (forma == FormaDate::secunde2001)
        return Timp::secunde2001(moment);
    return Timp::textIso(moment);
}

QJsonArray cifreJsonCifrePostare(const QList<CifraStatistica> &cifre)
{
    QJsonArray lista;
    for (const CifraStatistica &c : cifre)
        lista.append(c.json());
    return lista;
}

// Half a hundredth rounds away from zero: 24.125 hours are kept as 24.13.
double rotunjesteVarstaCifrePostare(double ore)
{
    return std::round(ore * 100.0) / 100.0;
}

QString caleCifrePostare(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(Statistici::numeFisierCifrePostari));
}

// Keeps an undecodable figures file beside it under a dated name that no earlier copy holds.
// False when it could not be kept: then nothing may replace it, since the one- and two-day
// readings it holds can never be taken again.
QString prefixNedecodatCifrePostare()
{
    return QStringLiteral(".statistici-postari-nedecodat");
}

bool pastreazaNedecodatCifrePostare(const QString &folder, const QByteArray &date)
{
    return Fisiere::pastreazaCopieDatata(folder, prefixNedecodatCifrePostare(), QDateTime::currentDateTime(), date);
}

} // namespace

QJsonObject CitireLaVarsta::json(FormaDate forma) const
{
    return {{QStringLiteral("cifre"), cifreJsonCifrePostare(cifre)},
            {QStringLiteral("adus"), dataJsonCifrePostare(adus, forma)},
            {QStringLiteral("varsta_ore"), varstaOre}};
}

std::optional<CitireLaVarsta> CitireLaVarsta::dinJSON(const QJsonObject &obiect)
{
    try {
        CitireLaVarsta c;
        c.cifre = cifreCeruteCifrePostare(obiect);
        c.adus = dataCerutaCifrePostare(obiect, "adus");
        const QJsonValue varsta = obiect.value(u"varsta_ore");
        if (!varsta.isDouble())
            return std::nullopt;
        c.varstaOre = varsta.toDouble();
        return c;
    } catch (const RefuzCifrePostare &) {
        return std::nullopt;
    }
}

QJsonObject CifrePostare::json(FormaDate forma) const
{
    QJsonObject o{{QStringLiteral("cheie"), cheie},
                  {QStringLiteral("cifre"), cifreJsonCifrePostare(cifre)},
                  {QStringLiteral("adus"), dataJsonCifrePostare(adus, forma)}};
    if (nota)
        o.insert(QStringLiteral("nota"), *nota);
    if (eroare)
        o.insert(QStringLiteral("eroare"), *eroare);
    if (idGasit)
        o.insert(QStringLiteral("idGasit"), *idGasit);
    if (publicat)
        o.insert(QStringLiteral("publicat"), dataJsonCifrePostare(*publicat, forma));
    if (la24h)
        o.insert(QStringLiteral("la_24h"), la24h->json(forma));
    if (la48h)
        o.insert(QStringLiteral("la_48h"), la48h->json(forma));
    return o;
}

std::optional<CifrePostare> CifrePostare::dinJSON(const QJsonObject &o)
{
    try {
        CifrePostare c;
        c.cheie = textCerutCifrePostare(o, "cheie");
        c.cifre = cifreCeruteCifrePostare(o);
        c.nota = textOptionalCifrePostare(o, "nota");
        c.eroare = textOptionalCifrePostare(o, "eroare");
        c.idGasit = textOptionalCifrePostare(o, "idGasit");
        c.adus = dataCerutaCifrePostare(o, "adus");
        if (!absentCifrePostare(o, "publicat"))
            c.publicat = dataCerutaCifrePostare(o, "publicat");
        c.la24h = citireOptionalaCifrePostare(o, "la_24h");
        c.la48h = citireOptionalaCifrePostare(o, "la_48h");
        return c;
    } catch (const RefuzCifrePostare &) {
        return std::nullopt;
    }
}

QString CifrePostare::notaFixa(const QString &fel)
{
    if (fel == u"facebookStory" || fel == u"instagramStory")
        return QStringLiteral("Story-ul a expirat înainte să i se culeagă cifrele (rețeaua le dă doar 24 de ore).");
    if (fel == u"googleBusiness")
        return QStringLiteral("Google nu dă cifre pe postare, doar pe profil (sus).");
    if (fel == u"telegram" || fel == u"telegramVideo")
        return QStringLiteral("Telegram nu dă cifre pe postare.");
    if (fel == u"tiktok")
        return QStringLiteral("Cifrele TikTok apar după verificarea aplicației la TikTok.");
    return QStringLiteral("Rețeaua nu dă cifre pe postare.");
}

QString primaParteCheie(const QString &cheie)
{
    const QStringList bucati = cheie.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return bucati.isEmpty() ? cheie : bucati.first();
}

QString Statistici::cheieCifrePostare(const PostarePublicata &postare)
{
    return postare.sursa + QLatin1Char('|') + postare.tinta;
}

CifrePostare Statistici::cifreNoi(const PostarePublicata &postare)
{
    CifrePostare c;
    c.cheie = cheieCifrePostare(postare);
    c.adus = QDateTime::currentDateTimeUtc();
    return c;
}

QList<CifrePostare> Statistici::cifreCuEroare(const QList<PostarePublicata> &intrari, const QString &eroare)
{
    QList<CifrePostare> rezultat;
    for (const PostarePublicata &p : intrari) {
        CifrePostare c = cifreNoi(p);
        c.eroare = eroare;
        rezultat.append(c);
    }
    return rezultat;
}

std::optional<QString> Statistici::idDinListaRetelei(const QJsonArray &lista,
                                                     const std::function<bool(const QJsonObject &)> &potriveste)
{
    for (const QJsonValue &v : lista) {
        const QJsonObject element = v.toObject();
        if (!potriveste(element))
            continue;
        const QJsonValue id = element.value(u"id");
        return id.isString() ? std::optional<QString>(id.toString()) : std::nullopt;
    }
    return std::nullopt;
}

QJsonObject InstantaneuPostari::json() const
{
    QJsonObject harta;
    for (auto it = postari.begin(); it != postari.end(); ++it)
        harta.insert(it.key(), it.value().json());
    return {{QStringLiteral("postari"), harta}};
}

namespace {

// Walks the records of a figures file a piece at a time: each member of "postari" goes to
// `membru` with its key and its value's text. As in the parsed form, a later "postari" stands for
// an earlier one (`dinNou` is called as it begins) and a later member of a key for an earlier one.
// False when the text is no object with a "postari" object, or its parts cannot even be told
// apart: then nothing in it can be read.
bool parcurgeCifrePostare(QIODevice &sursa, const std::function<void()> &dinNou,
                          const std::function<void(QString &&cheie, const QByteArray &text, qsizetype inceput, qsizetype sfarsit)> &membru)
{
    using Pas = JsonPeMembri::Flux::Pas;
    JsonPeMembri::Flux flux(sursa);
    if (!flux.deschide('{'))
        return false;
    bool arePostari = false;
    for (;;) {
        QString sus;
        const Pas pas = flux.urmator(&sus);
        if (pas == Pas::sfarsit)
            break;
        if (pas == Pas::gresit)
            return false;
        if (sus == u"postari" && flux.deschide('{')) {
            dinNou();
            arePostari = true;
            for (;;) {
                QString cheie;
                qsizetype inceput = 0;
                qsizetype sfarsit = 0;
                const Pas pasPostare = flux.urmatorIntreg(inceput, sfarsit, &cheie);
                if (pasPostare == Pas::sfarsit)
                    break;
                if (pasPostare == Pas::gresit)
                    return false;
                membru(std::move(cheie), flux.text(), inceput, sfarsit);
            }
            continue;
        }
        qsizetype inceput = 0;
        qsizetype sfarsit = 0;
        if (!flux.valoare(inceput, sfarsit))
            return false;
        // A later "postari" that is no object stands for the earlier one as well.
        if (sus == u"postari") {
            dinNou();
            arePostari = false;
        }
    }
    return arePostari && flux.terminat();
}

// The figures file as it stands: the records that decode, and those that do not kept as their
// text under their keys, so that a write gives them back as they were.
struct CitireCifrePostare
{
    InstantaneuPostari instantaneu;
    Nedecodate::PeChei nedecodate;
};

std::optional<CitireCifrePostare> decodeazaCifrePostare(QIODevice &sursa, bool pastreaza)
{
    CitireCifrePostare rezultat;
    // Every record repeats the same few labels, in up to three readings, and the same notes.
    TexteComune etichete;
    const auto comune = [&etichete](QList<CifraStatistica> &cifre) {
        for (CifraStatistica &c : cifre)
            etichete.comun(c.eticheta);
    };
    const bool citit = parcurgeCifrePostare(
        sursa,
        [&] {
            rezultat.instantaneu.postari.clear();
            rezultat.nedecodate.clear();
        },
        [&](QString &&cheie, const QByteArray &text, qsizetype inceput, qsizetype sfarsit) {
            const std::optional<QJsonValue> valoare = JsonPeMembri::valoare(text, inceput, sfarsit);
            std::optional<CifrePostare> cifre =
                valoare && valoare->isObject() ? CifrePostare::dinJSON(valoare->toObject()) : std::nullopt;
            if (!cifre) {
                rezultat.instantaneu.postari.remove(cheie);
                if (pastreaza)
                    rezultat.nedecodate.insert(cheie, text.mid(inceput, sfarsit - inceput));
                return;
            }
            rezultat.nedecodate.remove(cheie);
            comune(cifre->cifre);
            for (std::optional<CitireLaVarsta> *citire : {&cifre->la24h, &cifre->la48h})
                if (*citire)
                    comune((*citire)->cifre);
            // Notes and errors are the same few sentences.
            for (std::optional<QString> *t : {&cifre->nota, &cifre->eroare})
                if (*t)
                    etichete.comun(**t);
            // The map key is what every caller looks records up by; the record shares its text. A
            // later record of the same key stands, as in the parsed form. The file keeps its keys in
            // order: each goes in at the end of the map instead of being looked for from its root,
            // which years of posts make deep (a key out of order is still looked for).
            cifre->cheie = cheie;
            rezultat.instantaneu.postari.insert(rezultat.instantaneu.postari.cend(), cheie, std::move(*cifre));
        });
    if (!citit)
        return std::nullopt;
    return rezultat;
}

enum class StareCifrePostare { lipsa, citit, nedecodat, necitit };

// The folder's figures file, read a piece at a time on the decoding thread.
StareCifrePostare citesteFisierCifrePostare(const QString &cale, bool pastreaza, CitireCifrePostare &rezultat)
{
    StareCifrePostare stare = StareCifrePostare::lipsa;
    CopiiFisiere::peFirulDecodarii([&] {
        QFile fisier(cale);
        if (!Fisiere::deschideCitire(fisier)) {
            stare = fisier.exists() ? StareCifrePostare::necitit : StareCifrePostare::lipsa;
            return;
        }
        std::optional<CitireCifrePostare> citit = decodeazaCifrePostare(fisier, pastreaza);
        if (fisier.error() != QFileDevice::NoError)
            stare = StareCifrePostare::necitit;
        else if (!citit)
            stare = StareCifrePostare::nedecodat;
        else {
            stare = StareCifrePostare::citit;
            rezultat = std::move(*citit);
        }
    });
    return stare;
}

void scrieCifrePostare(const QString &cale, const QMap<QString, CifrePostare> &postari,
                       const Nedecodate::PeChei &nedecodate)
{
    Fisiere::scrieAtomicInBucati(cale, [&](const Fisiere::Scriere &scriere) {
        Json::InBucati json(scriere);
        json.deschideObiect();
        json.membru(QStringLiteral("postari"));
        json.deschideObiect();
        Nedecodate::scrieMembri(json, postari, nedecodate, [](const CifrePostare &c) { return c.json(); });
        json.inchide();
        json.inchide();
    });
}

} // namespace

void InstantaneuPostari::scrie(const QString &cale) const
{
    scrieCifrePostare(cale, postari, {});
}

std::optional<InstantaneuPostari> InstantaneuPostari::decodeaza(const QByteArray &continut)
{
    QBuffer sursa;
    sursa.setData(continut);
    sursa.open(QIODevice::ReadOnly);
    std::optional<CitireCifrePostare> citit = decodeazaCifrePostare(sursa, false);
    if (!citit)
        return std::nullopt;
    return std::move(citit->instantaneu);
}

QHash<QString, QString> InstantaneuPostari::iduriGasite(const QString &folder)
{
    QHash<QString, QString> iduri;
    bool citit = false;
    CopiiFisiere::peFirulDecodarii([&] {
        QFile fisier(caleCifrePostare(folder));
        if (!Fisiere::deschideCitire(fisier))
            return;
        citit = parcurgeCifrePostare(
            fisier, [&iduri] { iduri.clear(); },
            [&iduri](QString &&cheie, const QByteArray &text, qsizetype inceput, qsizetype sfarsit) {
                const std::optional<QJsonValue> valoare = JsonPeMembri::valoare(text, inceput, sfarsit);
                const QJsonValue id = valoare ? valoare->toObject().value(u"idGasit") : QJsonValue();
                // A later record of the same key stands, as in the parsed form.
                if (id.isString())
                    iduri.insert(cheie, id.toString());
                else
                    iduri.remove(cheie);
            });
        citit = citit && fisier.error() == QFileDevice::NoError;
    });
    if (!citit)
        return {};
    return iduri;
}

QMap<QString, CifrePostare> InstantaneuPostari::citeste(const QString &folder)
{
    // The statistics page, its choice of posts to read and the scheduled readings read the same
    // file, often at once.
    static CopiiFisier<QMap<QString, CifrePostare>> copii([](const QString &cale) -> std::optional<QMap<QString, CifrePostare>> {
        CitireCifrePostare citit;
        if (citesteFisierCifrePostare(cale, false, citit) != StareCifrePostare::citit)
            return std::nullopt;
        return std::move(citit.instantaneu.postari);
    });
    return copii.citeste(caleCifrePostare(folder));
}

void InstantaneuPostari::actualizeaza(const QList<CifrePostare> &proaspete, const QString &folder)
{
    if (proaspete.isEmpty())
        return;

    const QString cale = caleCifrePostare(folder);
    // The statistics page and the scheduled readings of this process and of another build on the
    // same business all merge their readings into this file: one read-merge-write at a time.
    auto blocare = Campanii::blocheaza(cale);
    CitireCifrePostare citit;
    const StareCifrePostare stare = citesteFisierCifrePostare(cale, true, citit);
    // A file that cannot be read now may read next time: it is not replaced.
    if (stare == StareCifrePostare::necitit)
        return;
    if (stare == StareCifrePostare::nedecodat) {
        // Nothing in it reads: it is kept aside whole, and only then may a new file begin. Read
        // again for the copy, since the readings it holds can never be taken again.
        std::optional<QByteArray> date;
        try {
            date = Fisiere::citeste(cale, Fisiere::faraLimita);
        } catch (const Eroare &) {
            return;
        }
        if (date && !pastreazaNedecodatCifrePostare(folder, *date))
            return;
    }
    InstantaneuPostari &stocat = citit.instantaneu;
    // Copies kept aside by a run killed while it wrote them.
    Fisiere::stergeResturiCopiiDatate(folder, prefixNedecodatCifrePostare());

    for (const CifrePostare &proaspat : proaspete) {
        // A record this version cannot decode is kept as it is, never replaced by a reading
        // that knows nothing of what it held.
        if (citit.nedecodate.contains(proaspat.cheie))
            continue;
        const auto gasit = stocat.postari.constFind(proaspat.cheie);
        const CifrePostare *vechi = gasit != stocat.postari.constEnd() ? &gasit.value() : nullptr;
        // A failed or empty reading never replaces figures already kept.
        if (proaspat.cifre.isEmpty() && vechi && !vechi->cifre.isEmpty())
            continue;

        CifrePostare nou = proaspat;
        nou.la24h = vechi ? vechi->la24h : std::nullopt;
        nou.la48h = vechi ? vechi->la48h : std::nullopt;
        if (!nou.publicat && vechi)
            nou.publicat = vechi->publicat;

        if (nou.publicat && !nou.cifre.isEmpty()) {
            const double ore = double(nou.publicat->msecsTo(nou.adus)) / 3600000.0;
            const CitireLaVarsta citire{nou.cifre, nou.adus, rotunjesteVarstaCifrePostare(ore)};
            if (!nou.la24h && ore >= 24 && ore < 30)
                nou.la24h = citire;
            if (!nou.la48h && ore >= 48 && ore < 54)
                nou.la48h = citire;
        }
        stocat.postari.insert(nou.cheie, nou);
    }

    try {
        scrieCifrePostare(cale, stocat.postari, citit.nedecodate);
    } catch (const Eroare &) {
        // The write is atomic: the earlier file stands.
    }
}

QCoro::Task<> InstantaneuPostari::actualizeazaInFundal(QList<CifrePostare> proaspete, QString folder)
{
    if (proaspete.isEmpty())
        co_return;
    auto lucru = [proaspete = std::move(proaspete), folder = std::move(folder)] { actualizeaza(proaspete, folder); };
    QCoro::Task<> inCurs = Film::inFundal(std::move(lucru));
    co_await std::move(inCurs);
}
