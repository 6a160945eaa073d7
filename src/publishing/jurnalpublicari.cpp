#include "publishing/jurnalpublicari.h"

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
#include <cstring>
#include <numeric>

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
    Nedecodate::PeLocuri nedecodate;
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
        qsizetype inceput = 0;
        qsizetype sfarsit = 0;
        const JsonPeMembri::Flux::Pas pas = flux.urmatorIntreg(inceput, sfarsit);
        if (pas == JsonPeMembri::Flux::Pas::sfarsit)
            break;
        if (pas == JsonPeMembri::Flux::Pas::gresit)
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
        qsizetype inceput = 0;
        qsizetype sfarsit = 0;
        const JsonPeMembri::Flux::Pas pas = flux.urmatorIntreg(inceput, sfarsit);
        if (pas == JsonPeMembri::Flux::Pas::sfarsit)
            break;
        if (pas == JsonPeMembri::Flux::Pas::gresit) {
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
        if (!Fisiere::deschideCitire(fisier)) {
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

QJsonObject obiectJurnal(const PostarePublicata &p)
{
    QJsonObject o;
    o.insert(QStringLiteral("tinta"), p.tinta);
    puneOptionalJurnal(o, "id", p.id);
    puneOptionalJurnal(o, "link", p.link);
    o.insert(QStringLiteral("data"), Timp::textIso(p.data));
    puneOptionalJurnal(o, "text", p.text);
    o.insert(QStringLiteral("sursa"), p.sursa);
    puneOptionalJurnal(o, "campanie", p.campanie);
    puneOptionalJurnal(o, "postare", p.postare);
    return o;
}

// The entries as the file holds them, handed to `json` one at a time; the texts of `nedecodate`
// go back at their places.
void scrieJurnal(Json::InBucati &json, const QList<PostarePublicata> &intrari,
                 const Nedecodate::PeLocuri &nedecodate = {})
{
    json.deschideLista();
    Nedecodate::scrieElemente(json, intrari.size(), nedecodate, [&](qsizetype i) { return obiectJurnal(intrari.at(i)); });
    json.inchide();
}

} // namespace

namespace {

// Fills what `intrare` lacks from `noua`: an add never replaces what the log already holds.
void completeazaJurnal(PostarePublicata &intrare, const PostarePublicata &noua)
{
    for (auto camp : {&PostarePublicata::id, &PostarePublicata::link, &PostarePublicata::text, &PostarePublicata::campanie,
                      &PostarePublicata::postare}) {
        if (!(intrare.*camp))
            intrare.*camp = noua.*camp;
    }
}

// The text of one entry as the writer puts it among the others of the list.
QByteArray textElementJurnal(const PostarePublicata &p)
{
    QByteArray text;
    Json::InBucati json([&text](const QByteArray &bucata) { text += bucata; });
    json.deschideLista();
    json.valoare(obiectJurnal(p));
    json.inchide();
    // Less the list's own "[\n  " before and "\n]\n" after.
    return text.mid(4, text.size() - 7);
}

// A text as the writer puts it between its quotes.
QByteArray sirScrisJurnal(const QString &text)
{
    const QByteArray scris = Json::text(QJsonValue(text));
    return scris.mid(1, scris.size() - 3);
}

// What the writer puts around and between the entries of a log.
constexpr char inaintePrimeiJurnal[] = "[\n  ";
constexpr char intreIntrariJurnal[] = ",\n  ";
constexpr char dupaUltimeiJurnal[] = "\n]\n";
constexpr qsizetype lungimeSeparatorJurnal = 4;

// A date as the writer puts it, "yyyy-MM-ddTHH:mm:ssZ": such texts sort as their moments do.
constexpr qsizetype lungimeDataJurnal = 20;
bool dataScrisaJurnal(const char *data, qsizetype lungime)
{
    static constexpr char forma[] = "0000-00-00T00:00:00Z";
    if (lungime != lungimeDataJurnal)
        return false;
    for (qsizetype i = 0; i < lungime; ++i) {
        const bool potrivit = forma[i] == '0' ? (data[i] >= '0' && data[i] <= '9') : data[i] == forma[i];
        if (!potrivit)
            return false;
    }
    return true;
}

// The string value at [inceput, sfarsit) as the writer would put it between its quotes; none when
// it is no string. Mostly the very bytes of the file, not copied.
std::optional<QByteArray> sirDinElementJurnal(const QByteArray &text, qsizetype inceput, qsizetype sfarsit)
{
    if (sfarsit - inceput < 2 || text.at(inceput) != '"')
        return std::nullopt;
    const char *interior = text.constData() + inceput + 1;
    const qsizetype lungime = sfarsit - inceput - 2;
    bool caScris = true;
    for (qsizetype i = 0; i < lungime && caScris; ++i)
        caScris = interior[i] != '\\' && static_cast<unsigned char>(interior[i]) >= 0x20;
    if (caScris)
        return QByteArray::fromRawData(interior, lungime);
    const std::optional<QJsonValue> valoare = JsonPeMembri::valoare(text, inceput, sfarsit);
    if (!valoare || !valoare->isString())
        return std::nullopt;
    return sirScrisJurnal(valoare->toString());
}

// What an add needs of one stored element, read from its bytes without decoding it.
struct ElementJurnal
{
    enum class Stare {
        nedecodabil, // lacks a key or a date the entries need: not an entry whoever reads it
        datat,       // may be an entry of this source, target and date
        necunoscut,  // cannot be read this way
    };
    Stare stare = Stare::nedecodabil;
    QByteArray sursa; // as the writer puts them
    QByteArray tinta;
    char data[lungimeDataJurnal] = {};
};

ElementJurnal citesteElementJurnal(const QByteArray &text, qsizetype inceput, qsizetype sfarsit)
{
    ElementJurnal e;
    if (text.at(inceput) != '{')
        return e;
    struct Loc
    {
        qsizetype inceput = -1;
        qsizetype sfarsit = -1;
    };
    Loc sursa, tinta, data;
    bool numeScapat = false;
    const bool citit = JsonPeMembri::pentruMembriBruti(
        text, inceput, sfarsit, [&](qsizetype inceputNume, qsizetype sfarsitNume, qsizetype i, qsizetype s) {
            const char *nume = text.constData() + inceputNume + 1;
            const qsizetype lungime = sfarsitNume - inceputNume - 2;
            if (std::memchr(nume, '\\', size_t(lungime))) {
                numeScapat = true;
                return false;
            }
            const QByteArrayView numeVazut(nume, lungime);
            // A later member of the same name is the one a decoder keeps.
            if (numeVazut == "sursa")
                sursa = {i, s};
            else if (numeVazut == "tinta")
                tinta = {i, s};
            else if (numeVazut == "data")
                data = {i, s};
            return true;
        });
    if (!citit || numeScapat) {
        e.stare = ElementJurnal::Stare::necunoscut;
        return e;
    }
    if (sursa.inceput < 0 || tinta.inceput < 0 || data.inceput < 0)
        return e;
    std::optional<QByteArray> s = sirDinElementJurnal(text, sursa.inceput, sursa.sfarsit);
    std::optional<QByteArray> t = sirDinElementJurnal(text, tinta.inceput, tinta.sfarsit);
    std::optional<QByteArray> d = sirDinElementJurnal(text, data.inceput, data.sfarsit);
    if (!s || !t || !d)
        return e;
    if (!dataScrisaJurnal(d->constData(), d->size())) {
        // Another offset than "Z": compared as the moment the writer would put.
        const std::optional<QDateTime> moment = Timp::dinIsoStrict(QString::fromUtf8(*d));
        if (!moment)
            return e;
        d = Timp::textIso(*moment).toUtf8();
        if (!dataScrisaJurnal(d->constData(), d->size()))
            return e;
    }
    e.stare = ElementJurnal::Stare::datat;
    e.sursa = std::move(*s);
    e.tinta = std::move(*t);
    std::memcpy(e.data, d->constData(), lungimeDataJurnal);
    return e;
}

// A new entry on its way into the log: the stored entry it completes, or the place it goes.
struct NouaJurnal
{
    PostarePublicata intrare;
    QByteArray sursa; // as the writer puts them
    QByteArray tinta;
    QByteArray data;
    std::optional<PostarePublicata> stocata; // the first stored entry of its key
    qint64 inceputStocata = 0;
    qint64 sfarsitStocata = 0;
    qsizetype inainteDe = -1; // the first stored element of a later date; -1 when none is
    qint64 octetInainteDe = 0;
};

// `sterse` bytes of the old text at `loc` give way to `text`.
struct SchimbareJurnal
{
    qint64 loc = 0;
    qint64 sterse = 0;
    QByteArray text;
};

// The log changed under the add, or could not be read again.
struct RecitireJurnal
{
};

// How an add in place ended.
enum class PeLocJurnal {
    facuta,    // written, or nothing to change
    existenta, // with `doarNoi`, the key of a new entry is already in the log: nothing written
    intreaga,  // only the whole list can take it: nothing written
};

// An add to a log in the writer's own form, without decoding the entries it leaves as they are:
// one walk over the file finds the entries of the new keys and the places of the new dates, and
// the new file is the old one's bytes with those few entries put in or written again; when
// nothing changes, nothing is written. It gives exactly the text the merge of the whole list
// gives. Left to the whole list: a log in another form, out of date order, a new entry going
// before one that does not decode, or one that cannot be read.
PeLocJurnal adaugaPeLocJurnal(const QList<PostarePublicata> &intrari, const QString &cale, bool doarNoi = false)
{
    // One entry per key, as the whole-list merge makes of several new entries with one key.
    QList<NouaJurnal> noi;
    {
        QHash<QString, qsizetype> dupaCheie;
        for (const PostarePublicata &p : intrari) {
            // Written, it would be an entry no reader could date.
            if (!Timp::scriibilIso(p.data))
                continue;
            const QString cheie = cheieImbinareJurnal(p);
            if (const auto gasita = dupaCheie.constFind(cheie); gasita != dupaCheie.cend()) {
                completeazaJurnal(noi[*gasita].intrare, p);
                continue;
            }
            dupaCheie.insert(cheie, noi.size());
            NouaJurnal n;
            n.intrare = p;
            n.sursa = sirScrisJurnal(p.sursa);
            n.tinta = sirScrisJurnal(p.tinta);
            n.data = Timp::textIso(p.data).toUtf8();
            if (!dataScrisaJurnal(n.data.constData(), n.data.size()))
                return PeLocJurnal::intreaga;
            noi.append(std::move(n));
        }
    }
    if (noi.isEmpty())
        return PeLocJurnal::facuta;
    // In date order, those of one moment in their order, as the merge places them.
    QList<qsizetype> ordine(noi.size());
    std::iota(ordine.begin(), ordine.end(), qsizetype(0));
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&noi](qsizetype a, qsizetype b) { return noi.at(a).intrare.data < noi.at(b).intrare.data; });
    QHash<QByteArray, QList<qsizetype>> dupaSursa;
    for (qsizetype i = 0; i < noi.size(); ++i)
        dupaSursa[noi.at(i).sursa].append(i);

    QFile fisier(cale);
    if (!Fisiere::deschideCitire(fisier, QIODevice::Unbuffered))
        return PeLocJurnal::intreaga;
    // The file walked must be the file copied, and still the one at the name: another tool may
    // write it in place (a change time of its own, whatever size and modification time it leaves)
    // or put another file there.
    const std::optional<Fisiere::Versiune> versiune = Fisiere::versiuneDeschisa(fisier.handle());
    const auto acelasiFisier = [&] {
        return versiune && Fisiere::versiuneDeschisa(fisier.handle()) == versiune && Fisiere::versiune(cale) == versiune;
    };
    if (!acelasiFisier())
        return PeLocJurnal::intreaga;
    const qint64 marime = versiune->marime;

    JsonPeMembri::Flux flux(fisier);
    if (!flux.deschide('['))
        return PeLocJurnal::intreaga;
    qsizetype faraLoc = 0; // in `ordine`: the first new entry whose place is not yet found
    char dataPrecedenta[lungimeDataJurnal] = {};
    bool areDataPrecedenta = false;
    // From the first place a new entry may go to on, each element is decoded: an entry put in
    // there would move before any that does not decode, which the merge keeps at its index.
    bool decodeazaTot = false;
    qsizetype ultimaNedecodata = -1;
    qint64 sfarsitPrecedent = 0;
    qsizetype numar = 0;
    for (;; ++numar) {
        qsizetype inceput = 0;
        qsizetype sfarsit = 0;
        const JsonPeMembri::Flux::Pas pas = flux.urmatorIntreg(inceput, sfarsit);
        if (pas == JsonPeMembri::Flux::Pas::sfarsit)
            break;
        if (pas == JsonPeMembri::Flux::Pas::gresit)
            return PeLocJurnal::intreaga;
        const QByteArray &text = flux.text();
        const qint64 octetInceput = flux.inceputText() + inceput;
        const char *separator = numar == 0 ? inaintePrimeiJurnal : intreIntrariJurnal;
        if (octetInceput != sfarsitPrecedent + lungimeSeparatorJurnal || inceput < lungimeSeparatorJurnal
            || std::memcmp(text.constData() + inceput - lungimeSeparatorJurnal, separator, lungimeSeparatorJurnal) != 0)
            return PeLocJurnal::intreaga;
        sfarsitPrecedent = flux.inceputText() + sfarsit;

        const ElementJurnal element = citesteElementJurnal(text, inceput, sfarsit);
        if (element.stare == ElementJurnal::Stare::necunoscut)
            return PeLocJurnal::intreaga;
        NouaJurnal *aceeasiCheie = nullptr;
        if (element.stare == ElementJurnal::Stare::datat) {
            if (areDataPrecedenta && std::memcmp(dataPrecedenta, element.data, lungimeDataJurnal) > 0)
                return PeLocJurnal::intreaga;
            std::memcpy(dataPrecedenta, element.data, lungimeDataJurnal);
            areDataPrecedenta = true;
            for (; faraLoc < ordine.size(); ++faraLoc) {
                NouaJurnal &n = noi[ordine.at(faraLoc)];
                if (std::memcmp(n.data.constData(), element.data, lungimeDataJurnal) >= 0)
                    break;
                n.inainteDe = numar;
                n.octetInainteDe = octetInceput;
                decodeazaTot = true;
            }
            if (const auto gasite = dupaSursa.constFind(element.sursa); gasite != dupaSursa.cend()) {
                for (const qsizetype i : *gasite) {
                    if (noi.at(i).tinta == element.tinta && !noi.at(i).stocata)
                        aceeasiCheie = &noi[i];
                }
            }
        }
        if (!decodeazaTot && !aceeasiCheie)
            continue;
        std::optional<PostarePublicata> decodata;
        if (element.stare == ElementJurnal::Stare::datat) {
            // Each is let go at once: no texts gathered for entries that are not kept.
            TexteComune comune;
            decodata = intrareDinJsonJurnal(text, inceput, sfarsit, comune);
        }
        if (!decodata) {
            ultimaNedecodata = numar;
            continue;
        }
        if (aceeasiCheie && cheieImbinareJurnal(*decodata) == cheieImbinareJurnal(aceeasiCheie->intrare)) {
            aceeasiCheie->stocata = std::move(decodata);
            aceeasiCheie->inceputStocata = octetInceput;
            aceeasiCheie->sfarsitStocata = sfarsitPrecedent;
        }
    }
    // The writer's close, and nothing after it.
    const qsizetype inchidere = qsizetype(flux.pozitie() - flux.inceputText());
    if (numar == 0 || flux.pozitie() != sfarsitPrecedent + 2
        || std::memcmp(flux.text().constData() + inchidere - 2, dupaUltimeiJurnal, 2) != 0 || !flux.terminat()
        || flux.eroareCitire() || flux.inceputText() + flux.text().size() != sfarsitPrecedent + 3
        || flux.text().back() != '\n' || sfarsitPrecedent + 3 != marime)
        return PeLocJurnal::intreaga;

    if (doarNoi && std::any_of(noi.cbegin(), noi.cend(), [](const NouaJurnal &n) { return n.stocata.has_value(); }))
        return PeLocJurnal::existenta;
    QList<SchimbareJurnal> schimbari;
    for (const qsizetype i : std::as_const(ordine)) {
        const NouaJurnal &n = noi.at(i);
        if (n.stocata) {
            PostarePublicata completata = *n.stocata;
            completeazaJurnal(completata, n.intrare);
            if (!(completata == *n.stocata))
                schimbari.append({n.inceputStocata, n.sfarsitStocata - n.inceputStocata, textElementJurnal(completata)});
        } else if (n.inainteDe >= 0) {
            if (ultimaNedecodata >= n.inainteDe)
                return PeLocJurnal::intreaga;
            schimbari.append({n.octetInainteDe, 0, textElementJurnal(n.intrare) + intreIntrariJurnal});
        } else {
            schimbari.append({sfarsitPrecedent, 0, intreIntrariJurnal + textElementJurnal(n.intrare)});
        }
    }
    if (schimbari.isEmpty())
        return PeLocJurnal::facuta;
    // What goes in before an element comes before that element written again.
    std::stable_sort(schimbari.begin(), schimbari.end(), [](const SchimbareJurnal &a, const SchimbareJurnal &b) {
        return a.loc != b.loc ? a.loc < b.loc : (a.sterse == 0 && b.sterse > 0);
    });

    if (JurnalPublicari::Intern::dupaParcurgere)
        JurnalPublicari::Intern::dupaParcurgere();
    // The very file walked: a log put in its place meanwhile is another file.
    if (!acelasiFisier())
        return PeLocJurnal::intreaga;
    try {
        Fisiere::scrieAtomicInBucati(cale, [&](const Fisiere::Scriere &scriere) {
            if (!fisier.seek(0))
                throw RecitireJurnal{};
            qint64 loc = 0;
            QByteArray bucata;
            const auto copiaza = [&](qint64 pana) {
                while (loc < pana) {
                    bucata.resize(qsizetype(std::min<qint64>(pana - loc, 1024 * 1024)));
                    if (fisier.read(bucata.data(), bucata.size()) != bucata.size())
                        throw RecitireJurnal{};
                    scriere(bucata);
                    loc += bucata.size();
                }
            };
            for (const SchimbareJurnal &schimbare : std::as_const(schimbari)) {
                copiaza(schimbare.loc);
                scriere(schimbare.text);
                if (schimbare.sterse > 0) {
                    loc += schimbare.sterse;
                    if (!fisier.seek(loc))
                        throw RecitireJurnal{};
                }
            }
            copiaza(marime);
            if (!acelasiFisier())
                throw RecitireJurnal{};
        });
    } catch (const RecitireJurnal &) {
        return PeLocJurnal::intreaga;
    }
    return PeLocJurnal::facuta;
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

namespace {

// The add by the whole list: every entry decoded, the new ones merged in, all written again.
// False when the entries could not be put in the file: it could not be read, kept aside or written.
bool adaugaIntregJurnal(const QList<PostarePublicata> &intrari, const QString &cale)
{
    CitireJurnal citire = citesteFisierJurnal(cale, true, intrari.size());
    if (citire.stare == StareJurnal::necitit)
        return false;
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
        completeazaJurnal(completata, noua);
        if (!(completata == lista.at(*gasit))) {
            lista[*gasit] = std::move(completata);
            schimbat = true;
        }
    }
    if (!schimbat)
        return true;

    if (citire.stare == StareJurnal::nedecodat && !punDeoparteJurnal(cale))
        return false;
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
        return false;
    }
    return true;
}

} // namespace

void JurnalPublicari::adauga(const QList<PostarePublicata> &intrari, const QString &folderFirma)
{
    if (intrari.isEmpty())
        return;
    const QString cale = caleJurnal(folderFirma);
    // Matching and the job poll add from other threads than the publish window: one
    // read-merge-write at a time per file, so none loses another's entries.
    auto blocare = Campanii::blocheaza(cale);
    try {
        if (adaugaPeLocJurnal(intrari, cale) == PeLocJurnal::facuta)
            return;
    } catch (const Eroare &) {
        // The old file stands; the next add tries again with these entries among its own.
        return;
    }
    adaugaIntregJurnal(intrari, cale);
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

    const auto dejaInLista = [] { return EroareConexiune(QStringLiteral("Linkul e deja în listă.")); };
    // A typed link is not tried again later, as a publication's entries are: one that could not be
    // written is said so, and the address stays in its field.
    const auto nescris = [] {
        return EroareConexiune(QStringLiteral("Linkul nu a putut fi trecut în jurnalul postărilor. Încearcă din nou."));
    };
    const QString cale = caleJurnal(*folderFirma);
    auto blocare = Campanii::blocheaza(cale);
    try {
        // The check for the same link and the add are one walk over the log.
        switch (adaugaPeLocJurnal({intrare}, cale, true)) {
        case PeLocJurnal::facuta:
            return intrare;
        case PeLocJurnal::existenta:
            throw dejaInLista();
        case PeLocJurnal::intreaga:
            break;
        }
    } catch (const EroareConexiune &) {
        throw;
    } catch (const Eroare &) {
        throw nescris();
    }
    const QString cheie = cheieImbinareJurnal(intrare);
    for (const PostarePublicata &p : citeste(*folderFirma)) {
        if (cheieImbinareJurnal(p) == cheie)
            throw dejaInLista();
    }
    if (!adaugaIntregJurnal({intrare}, cale))
        throw nescris();
    return intrare;
}

QCoro::Task<PostarePublicata> JurnalPublicari::adaugaLinkInFundal(QString tastat, QString campanie,
                                                                 std::optional<QString> folderFirma)
{
    auto lucru = [tastat = std::move(tastat), campanie = std::move(campanie), folderFirma = std::move(folderFirma)] {
        return adaugaLink(tastat, campanie, folderFirma);
    };
    QCoro::Task<PostarePublicata> inCurs = Film::inFundal(std::move(lucru));
    co_return co_await std::move(inCurs);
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
