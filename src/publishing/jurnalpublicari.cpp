#include "publishing/jurnalpublicari.h"

#include "model/campanii.h"
#include "platform/copiifisier.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "platform/jsonpemembri.h"
#include "platform/textecomune.h"
#include "platform/timp.h"
#include "server/grafeme.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>

namespace {

// The path's parts, each decoded on its own so that an encoded "/" stays inside its part.
QStringList partiCaleJurnal(const QUrl &adresa)
{
    QStringList parti;
    for (const QString &parte : adresa.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parti << QUrl::fromPercentEncoding(parte.toUtf8());
    return parti;
}

// The part after the first `dupa`; none when there is none or it is the last part.
std::optional<QString> parteDupaJurnal(const QStringList &parti, const QString &dupa)
{
    const qsizetype i = parti.indexOf(dupa);
    if (i < 0 || i + 1 >= parti.size())
        return std::nullopt;
    return parti.at(i + 1);
}

bool doarCifreSauLiniutaJos(const QString &parte)
{
    for (const QChar c : parte) {
        if (!c.isNumber() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> JurnalPublicari::idDinLink(const std::optional<QString> &link, const QString &tinta)
{
    if (!link || link->isEmpty())
        return std::nullopt;
    const QUrl adresa(*link, QUrl::StrictMode);
    if (!adresa.isValid())
        return std::nullopt;

    const QString tip = tinta.split(QLatin1Char('/'), Qt::SkipEmptyParts).value(0);
    const QStringList parti = partiCaleJurnal(adresa);

    if (tip == QLatin1String("facebook") || tip == QLatin1String("facebookVideo")) {
        if (const auto film = parteDupaJurnal(parti, QStringLiteral("videos")))
            return film;
        if (parti.size() == 1 && doarCifreSauLiniutaJos(parti.first()))
            return parti.first();
        return std::nullopt;
    }
    if (tip == QLatin1String("youtube")) {
        const QUrlQuery interogare(adresa);
        for (const auto &[nume, valoare] : interogare.queryItems(QUrl::FullyDecoded)) {
            if (nume == QLatin1String("v")) {
                if (!valoare.isEmpty())
                    return valoare;
                break;
            }
        }
        if (const auto scurt = parteDupaJurnal(parti, QStringLiteral("shorts")))
            return scurt;
        if (adresa.host().contains(QLatin1String(Domenii::youtubeScurt)) && !parti.isEmpty())
            return parti.first();
        return std::nullopt;
    }
    if (tip == QLatin1String("linkedin") || tip == QLatin1String("linkedinVideo"))
        return parteDupaJurnal(parti, QStringLiteral("update"));
    if (tip == QLatin1String("pinterest") || tip == QLatin1String("pinterestVideo"))
        return parteDupaJurnal(parti, QStringLiteral("pin"));
    // Instagram, Threads, TikTok and the rest put no identifier in their links that their
    // interfaces take.
    return std::nullopt;
}

namespace {

constexpr qsizetype lungimeTextScurt = 140;

QString cheieImbinareJurnal(const PostarePublicata &p)
{
    return p.sursa + QLatin1Char('|') + p.tinta;
}

bool esteLinieNouaJurnal(QChar c)
{
    switch (c.unicode()) {
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

bool esteSpatiuJurnal(QChar c)
{
    return c.isSpace() || esteLinieNouaJurnal(c);
}

QString taieSpatiiJurnal(const QString &text)
{
    qsizetype inceput = 0;
    qsizetype sfarsit = text.size();
    while (inceput < sfarsit && esteSpatiuJurnal(text.at(inceput)))
        ++inceput;
    while (sfarsit > inceput && esteSpatiuJurnal(text.at(sfarsit - 1)))
        --sfarsit;
    return text.mid(inceput, sfarsit - inceput);
}

// A missing or null optional key is no value; any other type rejects the entry.
bool campOptionalJurnal(const QJsonObject &obiect, const char *cheie, std::optional<QString> &tinta)
{
    const QJsonValue v = obiect.value(QLatin1String(cheie));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    tinta = v.toString();
    return true;
}

void puneOptionalJurnal(QJsonObject &obiect, const char *cheie, const std::optional<QString> &valoare)
{
    if (valoare)
        obiect.insert(QLatin1String(cheie), *valoare);
}

// How the stored file stood when it was read.
enum class StareJurnal { lipsa, citit, nedecodat, necitit };

// The log as its file holds it: the entries that decode, and those that do not kept as their
// text at their place among all of them, so that a write gives them back as they were.
struct CitireJurnal
{
    StareJurnal stare = StareJurnal::lipsa;
    QList<PostarePublicata> intrari;
    QList<std::pair<qsizetype, QByteArray>> nedecodate; // place in the whole list, text
};

// One element of the list as an entry; none when it lacks a required key, has a key of another
// type, or carries a date in any other form than whole seconds with "Z" or an offset.
std::optional<PostarePublicata> intrareDinJsonJurnal(const QByteArray &text, qsizetype inceput, qsizetype sfarsit,
                                                     TexteComune &comune)
{
    const std::optional<QJsonValue> valoare = JsonPeMembri::valoare(text, inceput, sfarsit);
    if (!valoare || !valoare->isObject())
        return std::nullopt;
    const QJsonObject o = valoare->toObject();
    const QJsonValue tinta = o.value(u"tinta");
    const QJsonValue sursa = o.value(u"sursa");
    const QJsonValue data = o.value(u"data");
    if (!tinta.isString() || !sursa.isString() || !data.isString())
        return std::nullopt;
    const auto moment = Timp::dinIsoStrict(data.toString());
    if (!moment)
        return std::nullopt;
    PostarePublicata p;
    p.tinta = tinta.toString();
    p.sursa = sursa.toString();
    p.data = *moment;
    if (!campOptionalJurnal(o, "id", p.id) || !campOptionalJurnal(o, "link", p.link)
        || !campOptionalJurnal(o, "text", p.text) || !campOptionalJurnal(o, "campanie", p.campanie)
        || !campOptionalJurnal(o, "postare", p.postare))
        return std::nullopt;
    comune.comun(p.tinta);
    // A publication to several networks logs one entry per network with the same text, and
    // campaigns name their posts alike.
    for (std::optional<QString> *camp : {&p.campanie, &p.postare, &p.text})
        if (*camp)
            comune.comun(**camp);
    return p;
}

// The number of elements of the list the device holds; none when it holds no list.
std::optional<qsizetype> numarElementeJurnal(QIODevice &sursa)
{
    JsonPeMembri::Flux flux(sursa);
    if (!flux.deschide('['))
        return std::nullopt;
    qsizetype numar = 0;
    for (;;) {
        const JsonPeMembri::Flux::Pas pas = flux.urmator();
        if (pas == JsonPeMembri::Flux::Pas::sfarsit)
            break;
        qsizetype inceput = 0;
        qsizetype sfarsit = 0;
        if (pas == JsonPeMembri::Flux::Pas::gresit || !flux.valoare(inceput, sfarsit))
            return std::nullopt;
        ++numar;
    }
    if (!flux.terminat())
        return std::nullopt;
    return numar;
}

// Reads the log from the device a piece at a time. An entry that does not decode is skipped,
// and kept as its text when `pastreaza` says so; only a text that is no list at all, or one whose
// elements cannot even be told apart, is `nedecodat`.
void decodeazaJurnal(QIODevice &sursa, bool pastreaza, CitireJurnal &rezultat, qsizetype rezerva = 0)
{
    // Counted first, so that years of entries are held once, never beside a list grown past them.
    const std::optional<qsizetype> numar = numarElementeJurnal(sursa);
    if (!numar || !sursa.seek(0)) {
        rezultat.stare = StareJurnal::nedecodat;
        return;
    }
    // Room for what an add brings too, so that years of entries are never moved to a larger list.
    rezultat.intrari.reserve(*numar + rezerva);
    // Years of entries name the same few targets, campaigns and posts.
    TexteComune comune;
    JsonPeMembri::Flux flux(sursa);
    flux.deschide('[');
    for (qsizetype loc = 0;; ++loc) {
        const JsonPeMembri::Flux::Pas pas = flux.urmator();
        if (pas == JsonPeMembri::Flux::Pas::sfarsit)
            break;
        qsizetype inceput = 0;
        qsizetype sfarsit = 0;
        if (pas == JsonPeMembri::Flux::Pas::gresit || !flux.valoare(inceput, sfarsit)) {
            // The file changed between the two passes: as if read at the first.
            rezultat.stare = StareJurnal::nedecodat;
            return;
        }
        if (std::optional<PostarePublicata> p = intrareDinJsonJurnal(flux.text(), inceput, sfarsit, comune))
            rezultat.intrari.append(std::move(*p));
        else if (pastreaza)
            rezultat.nedecodate.append({loc, flux.text().mid(inceput, sfarsit - inceput)});
    }
    rezultat.stare = flux.eroareCitire() ? StareJurnal::necitit : StareJurnal::citit;
}

// The log file at `cale`, read a piece at a time on the decoding thread.
CitireJurnal citesteFisierJurnal(const QString &cale, bool pastreaza, qsizetype rezerva = 0)
{
    CitireJurnal rezultat;
    CopiiFisiere::peFirulDecodarii([&] {
        QFile fisier(cale);
        if (!fisier.open(QIODevice::ReadOnly)) {
            rezultat.stare = fisier.exists() ? StareJurnal::necitit : StareJurnal::lipsa;
            return;
        }
        decodeazaJurnal(fisier, pastreaza, rezultat, rezerva);
        if (fisier.error() != QFileDevice::NoError)
            rezultat.stare = StareJurnal::necitit;
    });
    if (rezultat.stare == StareJurnal::nedecodat || rezultat.stare == StareJurnal::necitit) {
        rezultat.intrari.clear();
        rezultat.nedecodate.clear();
    }
    return rezultat;
}

// Moves an undecodable log aside under a dated name that no earlier copy has; false when it
// could not be moved.
bool punDeoparteJurnal(const QString &cale)
{
    const QString baza = cale + QStringLiteral(".nedecodat-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString tinta = baza;
    for (int i = 2; QFileInfo::exists(tinta) || QFileInfo(tinta).isSymLink(); ++i)
        tinta = baza + QLatin1Char('-') + QString::number(i);
    return QFile::rename(cale, tinta);
}

} // namespace

QString JurnalPublicari::caleJurnal(const QString &folderFirma)
{
    return QDir(folderFirma).filePath(QString::fromLatin1(numeFisier));
}

std::optional<QList<PostarePublicata>> JurnalPublicari::decodeaza(const QByteArray &continut)
{
    QBuffer sursa;
    sursa.setData(continut);
    sursa.open(QIODevice::ReadOnly);
    CitireJurnal citire;
    decodeazaJurnal(sursa, false, citire);
    if (citire.stare != StareJurnal::citit)
        return std::nullopt;
    return std::move(citire.intrari);
}

namespace {

// The entries as the file holds them, handed to `json` one at a time; the texts of `nedecodate`
// go back at their places.
void scrieJurnal(Json::InBucati &json, const QList<PostarePublicata> &intrari,
                 const QList<std::pair<qsizetype, QByteArray>> &nedecodate = {})
{
    json.deschideLista();
    auto brut = nedecodate.cbegin();
    qsizetype loc = 0;
    const auto bruteLaLoc = [&] {
        for (; brut != nedecodate.cend() && brut->first <= loc; ++brut, ++loc)
            json.brut(brut->second);
    };
    for (const PostarePublicata &p : intrari) {
        bruteLaLoc();
        ++loc;
        QJsonObject o;
        o.insert(QStringLiteral("tinta"), p.tinta);
        puneOptionalJurnal(o, "id", p.id);
        puneOptionalJurnal(o, "link", p.link);
        o.insert(QStringLiteral("data"), Timp::textIso(p.data));
        puneOptionalJurnal(o, "text", p.text);
        o.insert(QStringLiteral("sursa"), p.sursa);
        puneOptionalJurnal(o, "campanie", p.campanie);
        puneOptionalJurnal(o, "postare", p.postare);
        json.valoare(o);
    }
    bruteLaLoc();
    for (; brut != nedecodate.cend(); ++brut)
        json.brut(brut->second);
    json.inchide();
}

} // namespace

QByteArray JurnalPublicari::codeaza(const QList<PostarePublicata> &intrari)
{
    QByteArray text;
    Json::InBucati json([&text](const QByteArray &bucata) { text += bucata; });
    scrieJurnal(json, intrari);
    return text;
}

void JurnalPublicari::scrie(const QString &cale, const QList<PostarePublicata> &intrari)
{
    Fisiere::scrieAtomicInBucati(cale, [&intrari](const Fisiere::Scriere &scriere) {
        Json::InBucati json(scriere);
        scrieJurnal(json, intrari);
    });
}

QList<PostarePublicata> JurnalPublicari::citeste(const QString &folderFirma)
{
    // The calendar, the matching, the comments and the statistics read the same log, often at once.
    static CopiiFisier<QList<PostarePublicata>> copii([](const QString &cale) -> std::optional<QList<PostarePublicata>> {
        CitireJurnal citire = citesteFisierJurnal(cale, false);
        if (citire.stare != StareJurnal::citit)
            return std::nullopt;
        return std::move(citire.intrari);
    });
    return copii.citeste(caleJurnal(folderFirma));
}

std::optional<QString> JurnalPublicari::textScurt(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString taiat = taieSpatiiJurnal(*text);
    if (taiat.isEmpty())
        return std::nullopt;
    qsizetype sfarsit = 0;
    while (sfarsit < taiat.size() && !esteLinieNouaJurnal(taiat.at(sfarsit)))
        ++sfarsit;
    const QString linie = taiat.left(sfarsit);
    if (Grafeme::numar(linie) <= lungimeTextScurt)
        return linie;
    return Grafeme::primele(linie, lungimeTextScurt) + QChar(0x2026);
}

void JurnalPublicari::adauga(const QList<PostarePublicata> &intrari, const QString &folderFirma)
{
    if (intrari.isEmpty())
        return;
    const QString cale = caleJurnal(folderFirma);
    // Matching runs off the main thread while the publish window and the job poll add on it: one
    // read-merge-write at a time per file, so none loses another's entries.
    auto blocare = Campanii::blocheaza(cale);

    CitireJurnal citire = citesteFisierJurnal(cale, true, intrari.size());
    if (citire.stare == StareJurnal::necitit)
        return;
    QList<PostarePublicata> lista = std::move(citire.intrari);

    // Only the keys of the new entries are looked for: an index of years of stored keys would
    // hold nearly as much again as the entries. A file changed elsewhere may repeat a key: its
    // first entry is the one completed.
    QHash<QString, qsizetype> index;
    for (const PostarePublicata &noua : intrari)
        index.insert(cheieImbinareJurnal(noua), -1);
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const auto gasit = index.find(cheieImbinareJurnal(lista.at(i)));
        if (gasit != index.end() && *gasit < 0)
            *gasit = i;
    }

    const qsizetype stocate = lista.size();
    bool schimbat = false;
    for (const PostarePublicata &noua : intrari) {
        // Written, it would be an entry no reader could date.
        if (!Timp::scriibilIso(noua.data))
            continue;
        const QString cheie = cheieImbinareJurnal(noua);
        const auto gasit = index.constFind(cheie);
        if (*gasit < 0) {
            index.insert(cheie, lista.size());
            lista.append(noua);
            schimbat = true;
            continue;
        }
        PostarePublicata completata = lista.at(*gasit);
        for (auto camp : {&PostarePublicata::id, &PostarePublicata::link, &PostarePublicata::text,
                          &PostarePublicata::campanie, &PostarePublicata::postare}) {
            if (!(completata.*camp))
                completata.*camp = noua.*camp;
        }
        if (!(completata == lista.at(*gasit))) {
            lista[*gasit] = std::move(completata);
            schimbat = true;
        }
    }
    if (!schimbat)
        return;

    if (citire.stare == StareJurnal::nedecodat && !punDeoparteJurnal(cale))
        return;
    const auto maiDevreme = [](const PostarePublicata &a, const PostarePublicata &b) { return a.data < b.data; };
    if (std::is_sorted(lista.cbegin(), lista.cbegin() + stocate, maiDevreme)) {
        // The stored log is in order, as written here: each new entry moves in after the entries
        // of its date, in place. A sort of the whole would take half the list again in memory.
        for (qsizetype i = stocate; i < lista.size(); ++i) {
            const auto loc = std::upper_bound(lista.begin(), lista.begin() + i, lista.at(i), maiDevreme);
            std::rotate(loc, lista.begin() + i, lista.begin() + i + 1);
        }
    } else {
        std::stable_sort(lista.begin(), lista.end(), maiDevreme);
    }
    try {
        Fisiere::scrieAtomicInBucati(cale, [&](const Fisiere::Scriere &scriere) {
            Json::InBucati json(scriere);
            scrieJurnal(json, lista, citire.nedecodate);
        });
    } catch (const Eroare &) {
        // The old file stands; the next add tries again with these entries among its own.
    }
}

void JurnalPublicari::adaugaDePeMac(const QList<RezultatPublicare> &rezultate, const std::optional<QString> &text,
                                    const std::optional<QString> &folderFirma, const QDateTime &moment,
                                    const std::optional<std::pair<QString, QString>> &postareCampanie)
{
    if (!folderFirma)
        return;
    const QString sursa = QStringLiteral("mac:") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const std::optional<QString> scurt = textScurt(text);
    std::optional<QString> campanie;
    std::optional<QString> postare;
    if (postareCampanie) {
        campanie = QFileInfo(QDir::cleanPath(postareCampanie->first)).fileName();
        postare = postareCampanie->second;
    }
    QList<PostarePublicata> intrari;
    for (const RezultatPublicare &r : rezultate) {
        QList<PostarePlecata> plecate = r.postari;
        if (plecate.isEmpty() && r.link) {
            const QString tinta = rawValue(r.retea);
            plecate.append({tinta, idDinLink(r.link->toString(QUrl::FullyEncoded), tinta), r.link});
        }
        for (const PostarePlecata &p : plecate) {
            PostarePublicata intrare;
            intrare.tinta = p.tinta;
            intrare.id = p.id;
            if (p.link)
                intrare.link = p.link->toString(QUrl::FullyEncoded);
            intrare.data = moment;
            intrare.text = scurt;
            intrare.sursa = sursa;
            intrare.campanie = campanie;
            intrare.postare = postare;
            intrari.append(std::move(intrare));
        }
    }
    adauga(intrari, *folderFirma);
}

void JurnalPublicari::adaugaDinProgramare(const QList<ProgramareServer> &programari,
                                          const QMap<QString, DinCampanie> &dinCampanie,
                                          const std::optional<QString> &folderFirma)
{
    if (!folderFirma)
        return;
    QList<PostarePublicata> intrari;
    for (const ProgramareServer &programare : programari) {
        // The job carries its own error for a moment that no entry could hold.
        if (programare.eroareMoment)
            continue;
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(programare.cand), Qt::UTC);
        const auto campanie = dinCampanie.constFind(programare.id);
        const bool areCampanie = campanie != dinCampanie.constEnd();
        for (auto r = programare.rezultate.constBegin(); r != programare.rezultate.constEnd(); ++r) {
            if (!r->ePublicat())
                continue;
            std::optional<QString> id = r->id;
            if (!id && r->link)
                id = idDinLink(r->link, r.key());
            if (!id && !r->link)
                continue;
            PostarePublicata intrare;
            intrare.tinta = r.key();
            intrare.id = id;
            intrare.link = r->link;
            intrare.data = moment;
            intrare.sursa = QStringLiteral("programare:") + programare.id;
            if (areCampanie) {
                intrare.text = textScurt(campanie->titlu);
                intrare.campanie = campanie->campanie;
                intrare.postare = campanie->postare;
            }
            intrari.append(std::move(intrare));
        }
    }
    adauga(intrari, *folderFirma);
}

QCoro::Task<> JurnalPublicari::adaugaDePeMacInFundal(QList<RezultatPublicare> rezultate, std::optional<QString> text,
                                                     std::optional<QString> folderFirma, QDateTime moment,
                                                     std::optional<std::pair<QString, QString>> postareCampanie)
{
    if (!folderFirma)
        co_return;
    auto lucru = [rezultate = std::move(rezultate), text = std::move(text), folderFirma = std::move(folderFirma),
                  moment = std::move(moment), postareCampanie = std::move(postareCampanie)] {
        adaugaDePeMac(rezultate, text, folderFirma, moment, postareCampanie);
    };
    QCoro::Task<> inCurs = Film::inFundal(std::move(lucru));
    co_await std::move(inCurs);
}

QCoro::Task<> JurnalPublicari::adaugaDinProgramareInFundal(QList<ProgramareServer> programari,
                                                          QMap<QString, DinCampanie> dinCampanie,
                                                          std::optional<QString> folderFirma)
{
    if (!folderFirma)
        co_return;
    auto lucru = [programari = std::move(programari), dinCampanie = std::move(dinCampanie),
                  folderFirma = std::move(folderFirma)] { adaugaDinProgramare(programari, dinCampanie, folderFirma); };
    QCoro::Task<> inCurs = Film::inFundal(std::move(lucru));
    co_await std::move(inCurs);
}

PostarePublicata JurnalPublicari::adaugaLink(const QString &tastat, const QString &campanie,
                                             const std::optional<QString> &folderFirma)
{
    const QString link = taieSpatiiJurnal(tastat);
    if (!folderFirma)
        throw EroareConexiune(QStringLiteral("Firma nu are folder de lucru."));
    const QUrl adresa(link, QUrl::StrictMode);
    if (link.isEmpty() || !adresa.isValid() || adresa.host().isEmpty())
        throw EroareConexiune(QStringLiteral("Nu e un link. Copiază adresa postării din browser."));

    const QString gazda = adresa.host().toLower();
    const QStringList parti = adresa.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const auto contine = [&gazda](const char *domeniu) { return gazda.contains(QLatin1String(domeniu)); };
    QString tinta;
    if (contine(Domenii::facebook) || contine(Domenii::facebookFilme))
        tinta = parti.contains(QLatin1String("videos")) || parti.contains(QLatin1String("reel"))
            ? QStringLiteral("facebookVideo") : QStringLiteral("facebook");
    else if (contine(Domenii::instagram))
        tinta = parti.contains(QLatin1String("reel")) ? QStringLiteral("instagramReel") : QStringLiteral("instagram");
    else if (contine(Domenii::threadsVechi) || contine(Domenii::threadsNou))
        tinta = QStringLiteral("threads");
    else if (contine(Domenii::youtube) || contine(Domenii::youtubeScurt))
        tinta = QStringLiteral("youtube");
    else if (contine(Domenii::linkedin))
        tinta = QStringLiteral("linkedin");
    else
        throw EroareConexiune(QStringLiteral(
            "Linkul nu e de pe o rețea cu cifre pe postare (Facebook, Instagram, Threads, YouTube, LinkedIn)."));

    std::optional<QString> id = idDinLink(link, tinta);
    if (!id && tinta == QLatin1String("linkedin")) {
        static const QRegularExpression activitate(QStringLiteral("activity[-:](\\d{10,})"));
        const QRegularExpressionMatch gasit = activitate.match(link);
        if (gasit.hasMatch()) {
            QString cifre;
            for (const QChar c : gasit.captured(0)) {
                if (c.isDigit())
                    cifre.append(c);
            }
            id = QStringLiteral("urn:li:activity:") + cifre;
        }
    }

    PostarePublicata intrare;
    intrare.tinta = tinta;
    intrare.id = id;
    intrare.link = link;
    intrare.data = QDateTime::currentDateTimeUtc();
    intrare.text = QStringLiteral("Postare adăugată după link");
    intrare.sursa = QStringLiteral("link:") + link;
    intrare.campanie = campanie;

    const QString cheie = cheieImbinareJurnal(intrare);
    {
        auto blocare = Campanii::blocheaza(caleJurnal(*folderFirma));
        for (const PostarePublicata &p : citeste(*folderFirma)) {
            if (cheieImbinareJurnal(p) == cheie)
                throw EroareConexiune(QStringLiteral("Linkul e deja în listă."));
        }
        adauga({intrare}, *folderFirma);
    }
    return intrare;
}

std::optional<Retea> reteaDinTinta(const QString &tinta)
{
    QString baza = Programare::primaParte(tinta);
    // Each ending is tried on what the previous one left, so "instagramReelStory" still names
    // Instagram while "instagramVideoReel" names nothing.
    for (const char *sufix : {"Video", "Story", "Reel"}) {
        if (baza.endsWith(QLatin1String(sufix)))
            baza.chop(qsizetype(qstrlen(sufix)));
    }
    return reteaDin(baza);
}
