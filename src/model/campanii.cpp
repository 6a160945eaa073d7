#include "model/campanii.h"

#include "model/decodorcampanie.h"
#include "model/foldere.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString numeFisier = QStringLiteral("campanie.json");
const QString numeStare = QStringLiteral("stare.json");

[[noreturn]] void formatGresit()
{
    throw EroareConexiune(QStringLiteral("campanie.json nu respectă formatul."));
}

using Foldere::alatura;

// The typed view of one JSON object: optional and required keys of the right type, or the
// format sentence. A null counts as absent.
class Obiect
{
public:
    explicit Obiect(const QJsonObject &o) : m_o(o) {}

    QJsonValue valoare(QLatin1StringView cheie) const
    {
        const QJsonValue v = m_o.value(cheie);
        return v.isNull() ? QJsonValue(QJsonValue::Undefined) : v;
    }
    std::optional<QString> text(QLatin1StringView cheie) const
    {
        const QJsonValue v = valoare(cheie);
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isString())
            formatGresit();
        return v.toString();
    }
    QString textCerut(QLatin1StringView cheie) const
    {
        auto t = text(cheie);
        if (!t)
            formatGresit();
        return *t;
    }
    std::optional<QJsonArray> lista(QLatin1StringView cheie) const
    {
        const QJsonValue v = valoare(cheie);
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isArray())
            formatGresit();
        return v.toArray();
    }
    std::optional<QStringList> listaTexte(QLatin1StringView cheie) const
    {
        const auto l = lista(cheie);
        if (!l)
            return std::nullopt;
        return texte(*l);
    }
    std::optional<QJsonObject> obiect(QLatin1StringView cheie) const
    {
        const QJsonValue v = valoare(cheie);
        if (v.isUndefined())
            return std::nullopt;
        if (!v.isObject())
            formatGresit();
        return v.toObject();
    }
    static QStringList texte(const QJsonArray &l)
    {
        QStringList rezultat;
        rezultat.reserve(l.size());
        for (const QJsonValue &e : l) {
            if (!e.isString())
                formatGresit();
            rezultat.append(e.toString());
        }
        return rezultat;
    }

private:
    const QJsonObject &m_o;
};

// "profil_google": a text or a list of texts; anything else gives none, without an error.
std::optional<QStringList> profilGoogle(const QJsonValue &v)
{
    if (v.isString()) {
        if (v.toString().isEmpty())
            return std::nullopt;
        return QStringList{v.toString()};
    }
    if (v.isArray()) {
        const QJsonArray l = v.toArray();
        if (l.isEmpty())
            return std::nullopt;
        QStringList rezultat;
        for (const QJsonValue &e : l) {
            if (!e.isString())
                return std::nullopt;
            rezultat.append(e.toString());
        }
        return rezultat;
    }
    return std::nullopt;
}

std::optional<Proportie> proportieCheie(QString cheie)
{
    cheie.replace(u'.', u',');
    return proportieDin(cheie);
}

std::optional<Incadrare> incadrareDin(const QJsonValue &v)
{
    const QJsonObject o = v.toObject(); // anything but an object reads as an object with no keys
    const QJsonValue x = o.value(QLatin1StringView("x"));
    const QJsonValue y = o.value(QLatin1StringView("y"));
    if (!x.isDouble() || !y.isDouble())
        return std::nullopt;
    Incadrare inc;
    inc.centru = QPointF(std::clamp(x.toDouble(), 0.0, 1.0), std::clamp(y.toDouble(), 0.0, 1.0));
    const QJsonValue marire = o.value(QLatin1StringView("marire"));
    inc.marire = std::clamp(marire.isDouble() ? marire.toDouble() : 1.0, 1.0, 3.0);
    const QJsonValue proportie = o.value(QLatin1StringView("proportie"));
    if (proportie.isString())
        inc.proportie = proportie.toString();
    return inc;
}

QMap<Proportie, QString> hartaMedia(const std::optional<QJsonObject> &harta, const QString &folder)
{
    QMap<Proportie, QString> rezultat;
    if (!harta)
        return rezultat;
    for (auto it = harta->begin(); it != harta->end(); ++it) {
        if (!it.value().isString())
            formatGresit();
        const QString cale = it.value().toString();
        if (cale.isEmpty())
            continue;
        if (const auto proportie = proportieCheie(it.key()))
            rezultat.insert(*proportie, Campanii::caleMedia(folder, cale).value_or(QString()));
    }
    return rezultat;
}

// Converts one post, checking the type of every key it knows. A bad day is only noted in
// `eroareZi`: a type fault later in the file must still win over it.
PostareCampanie convertestePostare(const QJsonObject &o, const QString &folder, std::optional<QString> &eroareZi)
{
    const Obiect p(o);
    PostareCampanie postare;
    postare.id = p.textCerut(QLatin1StringView("id"));
    if (const auto data = DecodorCampanie::zi(p.textCerut(QLatin1StringView("data"))))
        postare.data = *data;
    else if (!eroareZi)
        eroareZi = QStringLiteral("postarea „%1” are data greșită (AAAA-LL-ZZ).").arg(postare.id);

    if (const auto pe = p.obiect(QLatin1StringView("pe_retea"))) {
        for (auto it = pe->begin(); it != pe->end(); ++it) {
            const auto varianta = VariantaText::dinJson(it.value());
            if (!varianta)
                formatGresit();
            if (const auto r = reteaDin(it.key()))
                postare.peRetea.insert(*r, *varianta);
        }
    }
    if (const auto inc = p.obiect(QLatin1StringView("incadrari"))) {
        for (auto it = inc->begin(); it != inc->end(); ++it) {
            if (!it.value().isArray())
                formatGresit();
            const auto r = reteaDin(it.key());
            if (!r)
                continue;
            const QJsonArray lista = it.value().toArray();
            QList<std::optional<Incadrare>> incadrari;
            incadrari.reserve(lista.size());
            for (const QJsonValue &e : lista)
                incadrari.append(incadrareDin(e));
            postare.incadrari.insert(*r, incadrari);
        }
    }
    if (const auto retele = p.lista(QLatin1StringView("retele"))) {
        for (const QJsonValue &e : *retele) {
            if (!e.isString())
                formatGresit();
            if (const auto r = reteaDin(e.toString()))
                postare.retele.append(*r);
        }
    }
    postare.titlu = p.text(QLatin1StringView("titlu")).value_or(QString());
    postare.text = p.text(QLatin1StringView("text")).value_or(QString());
    postare.hashtaguri = p.text(QLatin1StringView("hashtaguri")).value_or(QString());
    if (const auto fotografii = p.lista(QLatin1StringView("fotografii"))) {
        postare.fotografii.reserve(fotografii->size());
        for (const QJsonValue &e : *fotografii) {
            if (!e.isString())
                formatGresit();
            postare.fotografii.append(Campanii::caleMedia(folder, e.toString()).value_or(QString()));
        }
    }
    if (const auto story = p.text(QLatin1StringView("story")); story && !story->isEmpty())
        postare.story = Campanii::caleMedia(folder, *story).value_or(QString());
    if (const auto coperta = p.text(QLatin1StringView("story_coperta")); coperta && !coperta->isEmpty())
        postare.storyCoperta = Campanii::caleMedia(folder, *coperta).value_or(QString());
    if (const auto film = p.lista(QLatin1StringView("film"))) {
        QList<Retea> retele;
        for (const QJsonValue &e : *film) {
            if (!e.isString())
                formatGresit();
            if (const auto r = reteaDin(e.toString()))
                retele.append(*r);
        }
        postare.film = retele;
    }
    postare.profilGoogle = profilGoogle(p.valoare(QLatin1StringView("profil_google")));
    postare.filmFeed = hartaMedia(p.obiect(QLatin1StringView("film_feed")), folder);
    postare.filmFeedCoperta = hartaMedia(p.obiect(QLatin1StringView("film_feed_coperta")), folder);
    if (const auto harta = p.obiect(QLatin1StringView("fotografii_format"))) {
        for (auto it = harta->begin(); it != harta->end(); ++it) {
            if (!it.value().isArray())
                formatGresit();
            const QStringList texte = Obiect::texte(it.value().toArray());
            const auto proportie = proportieCheie(it.key());
            if (!proportie)
                continue;
            QStringList cai;
            for (const QString &c : texte) {
                if (!c.isEmpty())
                    cai.append(Campanii::caleMedia(folder, c).value_or(QString()));
            }
            if (!cai.isEmpty())
                postare.fotografiiFormat.insert(*proportie, cai);
        }
    }
    postare.ora = p.text(QLatin1StringView("ora"));
    postare.incadrare = p.text(QLatin1StringView("incadrare"));
    postare.ancora = p.text(QLatin1StringView("ancora"));
    postare.buton = p.text(QLatin1StringView("buton"));
    postare.link = p.text(QLatin1StringView("link"));
    return postare;
}

std::optional<QByteArray> citesteFisier(const QString &cale)
{
    return Fisiere::citeste(cale);
}

// Editors share this: read, check the root, change "postari", write back in the writer's form.
template <typename Schimbare>
void editeaza(const QString &folder, const QString &mesajStructura, Schimbare schimba)
{
    const QString cale = alatura(folder, numeFisier);
    auto blocare = Campanii::blocheaza(cale);
    const QJsonValue radacina = Campanii::citesteJson(folder);
    if (!radacina.isObject() || radacina.toObject().isEmpty())
        throw EroareConexiune(mesajStructura);
    QJsonObject obiect = radacina.toObject();
    const QJsonValue postariValoare = obiect.value(u"postari");
    if (!postariValoare.isArray())
        throw EroareConexiune(mesajStructura);
    QJsonArray postari = postariValoare.toArray();
    for (const QJsonValue &p : postari) {
        if (!p.isObject())
            throw EroareConexiune(mesajStructura);
    }
    schimba(postari);
    obiect.insert(QStringLiteral("postari"), postari);
    Json::scrie(cale, obiect);
}

// Changes the first post whose "id" is that text.
template <typename Schimbare>
void editeazaPostare(const QString &folder, const QString &idPostare, Schimbare schimba)
{
    const QString mesaj = QStringLiteral("Postarea nu mai e în campanie.json.");
    editeaza(folder, mesaj, [&](QJsonArray &postari) {
        for (qsizetype i = 0; i < postari.size(); ++i) {
            QJsonObject p = postari.at(i).toObject();
            const QJsonValue id = p.value(u"id");
            if (!id.isString() || id.toString() != idPostare)
                continue;
            schimba(p);
            postari.replace(i, p);
            return;
        }
        throw EroareConexiune(mesaj);
    });
}

double rotunjeste(double valoare, int zecimale)
{
    return QLocale::c().toString(valoare, 'f', zecimale).toDouble();
}

QJsonArray rawValuesLista(const QList<Retea> &retele)
{
    QJsonArray lista;
    for (const Retea r : retele)
        lista.append(rawValue(r));
    return lista;
}

} // namespace

QStringList Campanii::radacini()
{
    QStringList toate;
    if (const auto principal = Foldere::folderPrincipal())
        toate.append(alatura(*principal, Foldere::campanii));
    for (const QString &folder : Foldere::foldereFirme())
        toate.append(alatura(folder, Foldere::campanii));
    QStringList rezultat;
    QSet<QString> vazute;
    for (const QString &r : toate) {
        const QString standard = QDir::cleanPath(r);
        if (vazute.contains(standard))
            continue;
        vazute.insert(standard);
        rezultat.append(r);
    }
    return rezultat;
}

std::optional<QString> Campanii::caleMedia(const QString &folder, const QString &referinta)
{
    if (referinta.isEmpty() || QDir::isAbsolutePath(referinta))
        return std::nullopt;
    // Most references need no cleaning (no "." step, no doubled or final "/"), and they are read
    // on every scan: one look at each character tells.
    bool simpla = !referinta.startsWith(u'.') && !referinta.endsWith(u'/');
    for (qsizetype i = 1; simpla && i < referinta.size(); ++i)
        simpla = !(referinta.at(i - 1) == u'/' && (referinta.at(i) == u'.' || referinta.at(i) == u'/'));
    if (simpla)
        return alatura(folder, referinta);
    const QString curat = QDir::cleanPath(referinta);
    if (curat == u".." || curat.startsWith(u"../") || curat == u".")
        return std::nullopt;
    return alatura(folder, curat);
}

std::optional<QString> Campanii::fisierMedia(const QString &folder, const QString &referinta)
{
    auto cale = caleMedia(folder, referinta);
    if (!cale || !Fisiere::esteInauntru(*cale, folder))
        return std::nullopt;
    return cale;
}

QJsonValue Campanii::citesteJson(const QString &folder)
{
    const QString cale = alatura(folder, numeFisier);
    const auto date = citesteFisier(cale);
    if (!date)
        throw EroareFisier(QStringLiteral("Fișierul „campanie.json” nu există."));
    QJsonParseError eroare{};
    const QJsonDocument document = QJsonDocument::fromJson(*date, &eroare);
    if (eroare.error != QJsonParseError::NoError)
        throw EroareFisier(QStringLiteral("campanie.json nu este JSON valid (%1, la poziția %2).")
                               .arg(eroare.errorString())
                               .arg(eroare.offset));
    if (document.isArray())
        return document.array();
    return document.object();
}

PostareCampanie Campanii::postareDinFisier(const QJsonObject &o, const QString &folder)
{
    std::optional<QString> eroareZi;
    PostareCampanie postare = convertestePostare(o, folder, eroareZi);
    if (eroareZi)
        throw EroareConexiune(*eroareZi);
    return postare;
}

Campanie Campanii::decodeazaGeneral(const QByteArray &json, const QString &folder)
{
    QJsonParseError eroare{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &eroare);
    if (eroare.error != QJsonParseError::NoError || !document.isObject())
        formatGresit();
    const QJsonObject radacina = document.object();
    const Obiect r(radacina);

    Campanie campanie;
    campanie.folder = folder;
    campanie.firma = r.text(QLatin1StringView("firma")).value_or(QString());
    campanie.nume = r.textCerut(QLatin1StringView("nume"));
    campanie.descriere = r.text(QLatin1StringView("descriere")).value_or(QString());
    campanie.pentru = r.text(QLatin1StringView("pentru"));
    campanie.culoare = r.text(QLatin1StringView("culoare"));
    campanie.incadrare = r.text(QLatin1StringView("incadrare"));
    campanie.ancora = r.text(QLatin1StringView("ancora"));
    campanie.buton = r.text(QLatin1StringView("buton"));
    campanie.link = r.text(QLatin1StringView("link"));
    campanie.profilGoogle = profilGoogle(r.valoare(QLatin1StringView("profil_google")));
    const QString inceput = r.textCerut(QLatin1StringView("inceput"));
    const QString sfarsit = r.textCerut(QLatin1StringView("sfarsit"));
    const auto postari = r.lista(QLatin1StringView("postari"));
    if (!postari)
        formatGresit();
    std::optional<QString> eroareZi;
    campanie.postari.reserve(postari->size());
    for (const QJsonValue &p : *postari) {
        if (!p.isObject())
            formatGresit();
        campanie.postari.append(convertestePostare(p.toObject(), folder, eroareZi));
    }

    const auto ziInceput = DecodorCampanie::zi(inceput);
    const auto ziSfarsit = DecodorCampanie::zi(sfarsit);
    if (!ziInceput || !ziSfarsit)
        throw EroareConexiune(QStringLiteral("datele de început și sfârșit se scriu AAAA-LL-ZZ."));
    campanie.inceput = *ziInceput;
    campanie.sfarsit = std::max(*ziInceput, *ziSfarsit);

    if (eroareZi)
        throw EroareConexiune(*eroareZi);
    return campanie;
}

namespace {

// Every reader of campaigns (calendar, editor, loops, commands, statistics) comes through the
// scan, a few times a minute: a folder whose two files are as they were is not read again.
struct CampanieCitita
{
    Fisiere::Versiune campanie;
    std::optional<Fisiere::Versiune> stare;
    Campanie valoare;
};

QMutex &mutexCampaniiCitite()
{
    static QMutex m;
    return m;
}

QHash<QString, CampanieCitita> &campaniiCitite()
{
    static QHash<QString, CampanieCitita> h;
    return h;
}

// One entry of a root as a walk found it: its name, a NUL-ended slice of PlimbareCampanii::nume,
// and the versions of the files the reader would open in it.
struct IntrareRadacinaCampanii
{
    quint32 nume = 0;
    qint32 radacina = 0;
    std::optional<Fisiere::Versiune> campanie;
    std::optional<Fisiere::Versiune> stare;
    bool operator==(const IntrareRadacinaCampanii &) const = default;
};

// What one walk of the roots saw. Two of them are kept and refilled in place, so that a pass
// which finds every folder as it was allocates nothing per folder.
struct PlimbareCampanii
{
    QStringList radacini;
    std::string nume;
    std::vector<IntrareRadacinaCampanii> intrari;
    // Something could not be looked at for another reason than being absent: what the walk shows
    // is no proof that nothing changed.
    bool nesigura = false;

    bool aceleasi(const PlimbareCampanii &alta) const
    {
        return radacini == alta.radacini && nume == alta.nume && intrari == alta.intrari;
    }
    const char *numele(const IntrareRadacinaCampanii &intrare) const { return nume.c_str() + intrare.nume; }
};

// The version of a file below an open root; a file that is not there (or whose folder is a plain
// file) is none, any other failure makes the walk unsure.
std::optional<Fisiere::Versiune> versiuneSubRadacina(int radacina, const char *cale, bool &nesigura)
{
    auto versiune = Fisiere::versiune(radacina, cale);
    if (!versiune && errno != ENOENT && errno != ENOTDIR)
        nesigura = true;
    return versiune;
}

// Lists each root once and takes the attributes of the files a scan would read, relative to the
// open root: "campanie.json" of every entry that may be a folder, "stare.json" only beside one.
// Names are kept as the disk gives them; hidden names are left out, as a folder listing does.
void plimbaRadacinileCampaniilor(const QStringList &radacini, PlimbareCampanii &p)
{
    p.radacini = radacini;
    p.nume.clear();
    p.intrari.clear();
    p.nesigura = false;
    std::string cale;
    for (qsizetype r = 0; r < radacini.size(); ++r) {
        DIR *d = ::opendir(QFile::encodeName(radacini.at(r)).constData());
        if (!d) {
            if (errno != ENOENT && errno != ENOTDIR)
                p.nesigura = true;
            continue;
        }
        const int fd = ::dirfd(d);
        for (;;) {
            errno = 0;
            const dirent *e = ::readdir(d);
            if (!e) {
                if (errno != 0)
                    p.nesigura = true;
                break;
            }
            if (e->d_name[0] == '.')
                continue;
            IntrareRadacinaCampanii intrare;
            intrare.nume = quint32(p.nume.size());
            intrare.radacina = qint32(r);
            p.nume.append(e->d_name).push_back('\0');
            // A plain file holds no campaign, but its name still hides a folder of an earlier root.
            if (e->d_type != DT_REG) {
                cale.assign(e->d_name).append("/campanie.json");
                intrare.campanie = versiuneSubRadacina(fd, cale.c_str(), p.nesigura);
                if (intrare.campanie) {
                    cale.assign(e->d_name).append("/stare.json");
                    intrare.stare = versiuneSubRadacina(fd, cale.c_str(), p.nesigura);
                }
            }
            p.intrari.push_back(intrare);
        }
        ::closedir(d);
    }
}

bool versiuneAsezata(const std::optional<Fisiere::Versiune> &id)
{
    return !id || id->asezata();
}

} // namespace

static std::optional<Campanie> decodeazaDinFolder(const QString &folder, bool &stareCitita);

// The campaign of a folder, or none when it holds no "campanie.json", from the versions of its two
// files taken before anything is read: a file changed meanwhile is read again next time, never
// kept under the identity of what it replaced. `stabil` tells whether these versions will give the
// same answer again, campaign or worded fault, so that a scan finding them again may skip the
// folder.
static std::optional<Campanie> citesteDinFolder(const QString &folder,
                                                const std::optional<Fisiere::Versiune> &idCampanie,
                                                const std::optional<Fisiere::Versiune> &idStare, bool &stabil)
{
    stabil = false;
    if (!idCampanie) {
        QMutexLocker blocare(&mutexCampaniiCitite());
        campaniiCitite().remove(folder);
        stabil = true;
        return std::nullopt;
    }
    {
        QMutexLocker blocare(&mutexCampaniiCitite());
        const auto it = campaniiCitite().constFind(folder);
        if (it != campaniiCitite().cend() && it->campanie == *idCampanie && it->stare == idStare) {
            stabil = true;
            return it->valoare;
        }
    }
    std::optional<Campanie> campanie;
    bool stareCitita = true;
    try {
        campanie = decodeazaDinFolder(folder, stareCitita);
    } catch (const EroareConexiune &) {
        // The fault is in the bytes, and those stay what they are while the versions do.
        stabil = versiuneAsezata(idCampanie) && versiuneAsezata(idStare);
        QMutexLocker blocare(&mutexCampaniiCitite());
        campaniiCitite().remove(folder);
        throw;
    } catch (...) {
        QMutexLocker blocare(&mutexCampaniiCitite());
        campaniiCitite().remove(folder);
        throw;
    }
    stabil = campanie && stareCitita && versiuneAsezata(idCampanie) && versiuneAsezata(idStare);
    QMutexLocker blocare(&mutexCampaniiCitite());
    if (stabil)
        campaniiCitite().insert(folder, CampanieCitita{*idCampanie, idStare, *campanie});
    else
        campaniiCitite().remove(folder);
    return campanie;
}

static std::optional<Campanie> decodeazaDinFolder(const QString &folder, bool &stareCitita)
{
    const auto date = citesteFisier(alatura(folder, numeFisier));
    if (!date)
        return std::nullopt;
    // Nearly every file takes the one-pass way; the rest are read, and their faults worded, by
    // the general decoder.
    std::optional<Campanie> rapida = DecodorCampanie::decodeaza(*date, folder);
    Campanie campanie = rapida ? std::move(*rapida) : Campanii::decodeazaGeneral(*date, folder);
    const auto inainte = [](const PostareCampanie &a, const PostareCampanie &b) {
        if (a.data != b.data)
            return a.data < b.data;
        return a.ora.value_or(QString()) < b.ora.value_or(QString());
    };
    // Files usually list their posts in order already; sorting would still move every post.
    if (!std::is_sorted(campanie.postari.cbegin(), campanie.postari.cend(), inainte))
        std::stable_sort(campanie.postari.begin(), campanie.postari.end(), inainte);

    try {
        if (const auto stare = citesteFisier(alatura(folder, numeStare))) {
            const QJsonValue postate = QJsonDocument::fromJson(*stare).object().value(u"postate");
            if (postate.isArray()) {
                QSet<QString> ids;
                bool bun = true;
                for (const QJsonValue &id : postate.toArray()) {
                    if (!id.isString()) {
                        bun = false;
                        break;
                    }
                    ids.insert(id.toString());
                }
                if (bun)
                    campanie.postate = ids;
            }
        }
    } catch (const Eroare &) {
        // An unreadable "stare.json" only means that no post counts as posted, this time: the
        // answer is not kept, so the next scan reads the file again.
        stareCitita = false;
    }
    return campanie;
}

Campanie Campanii::citeste(const QString &folder)
{
    const auto idCampanie = Fisiere::versiune(alatura(folder, numeFisier));
    const auto idStare = idCampanie ? Fisiere::versiune(alatura(folder, numeStare)) : std::nullopt;
    bool stabil = false;
    auto campanie = citesteDinFolder(folder, idCampanie, idStare, stabil);
    if (!campanie)
        throw EroareFisier(QStringLiteral("Fișierul „campanie.json” nu există."));
    return std::move(*campanie);
}

int Campanii::fireScanare()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

// Every campaign the walk found and the error lines, read through the cache of folders. Clears
// `stabil` when some folder must be looked at again even if the walk finds it unchanged.
static std::pair<QList<Campanie>, QStringList> scaneazaCampaniile(const PlimbareCampanii &p, bool &stabil)
{
    // Name → every entry of that name, in root order; the last root's one is read.
    QHash<QString, QList<qsizetype>> dupaNume;
    dupaNume.reserve(qsizetype(p.intrari.size()));
    for (qsizetype i = 0; i < qsizetype(p.intrari.size()); ++i)
        dupaNume[QFile::decodeName(p.numele(p.intrari[i]))].append(i);
    const auto cale = [&p](qsizetype i) {
        const IntrareRadacinaCampanii &intrare = p.intrari[i];
        return alatura(p.radacini.at(intrare.radacina), QFile::decodeName(p.numele(intrare)));
    };
    QStringList nume = dupaNume.keys();
    // Code-point order: UTF-16 units alone would put a name with a character beyond U+FFFF
    // before one with a character from U+E000 to U+FFFF.
    std::sort(nume.begin(), nume.end(), [](const QString &a, const QString &b) {
        const QStringView x(a), y(b);
        qsizetype i = 0, j = 0;
        while (i < x.size() && j < y.size()) {
            char32_t cx = x.at(i++).unicode(), cy = y.at(j++).unicode();
            if (QChar::isHighSurrogate(cx) && i < x.size() && x.at(i).isLowSurrogate())
                cx = QChar::surrogateToUcs4(char16_t(cx), x.at(i++).unicode());
            if (QChar::isHighSurrogate(cy) && j < y.size() && y.at(j).isLowSurrogate())
                cy = QChar::surrogateToUcs4(char16_t(cy), y.at(j++).unicode());
            if (cx != cy)
                return cx < cy;
        }
        return i == x.size() && j < y.size();
    });

    struct Rezultat
    {
        std::optional<Campanie> campanie;
        QString eroare;
        bool stabil = false;
    };
    // Folders are independent and their decoding is CPU work: spread it over a few threads
    // of a pool of our own, so that long tasks in the global pool never hold the scan up.
    static QThreadPool fire;
    static const bool pregatit = [] {
        fire.setMaxThreadCount(Campanii::fireScanare());
        fire.setExpiryTimeout(5000);
        return true;
    }();
    Q_UNUSED(pregatit);
    QList<Rezultat> rezultate = QtConcurrent::blockingMapped<QList<Rezultat>>(
        &fire, nume, [&](const QString &n) {
            Rezultat r;
            const qsizetype i = dupaNume.value(n).last();
            try {
                r.campanie = citesteDinFolder(cale(i), p.intrari[i].campanie, p.intrari[i].stare, r.stabil);
            } catch (const std::exception &e) {
                r.eroare = QStringLiteral("„%1”: %2").arg(n, textEroare(e));
            }
            return r;
        });

    {
        // Folders gone since the last scan take their campaigns out of memory with them.
        QSet<QString> citite;
        for (const QString &n : nume)
            citite.insert(cale(dupaNume.value(n).last()));
        QMutexLocker blocare(&mutexCampaniiCitite());
        campaniiCitite().removeIf([&citite](const auto &intrare) { return !citite.contains(intrare.key()); });
    }

    QList<Campanie> campanii;
    QStringList erori;
    for (qsizetype k = 0; k < nume.size(); ++k) {
        const QString &n = nume.at(k);
        const QList<qsizetype> &locuri = dupaNume.value(n);
        Rezultat &r = rezultate[k];
        stabil = stabil && r.stabil;
        if (r.campanie)
            campanii.append(std::move(*r.campanie));
        if (!r.eroare.isEmpty())
            erori.append(r.eroare);
        // A campaign hidden by a folder of the same name under a later root must not vanish
        // without a word: the user would think it lost.
        for (qsizetype i = 0; i + 1 < locuri.size(); ++i) {
            if (p.intrari[locuri.at(i)].campanie)
                erori.append(QStringLiteral("„%1”: campania din „%2” nu se citește, pentru că „%3” are același nume.")
                                 .arg(n, cale(locuri.at(i)), cale(locuri.last())));
        }
    }
    std::stable_sort(campanii.begin(), campanii.end(),
                     [](const Campanie &a, const Campanie &b) { return a.inceput < b.inceput; });
    return {campanii, erori};
}

std::pair<QList<Campanie>, QStringList> Campanii::citesteToate()
{
    // The calendar asks every 3 seconds, the loops and the editor in between, and nearly always
    // nothing has changed: then the walk of the attributes is the whole pass and the last result
    // is handed out again, shared, not rebuilt. One scan at a time, so a caller arriving during a
    // scan gets its result instead of doing the same work beside it.
    struct Memorie
    {
        QMutex mutex;
        PlimbareCampanii anterioara, noua;
        std::optional<std::pair<QList<Campanie>, QStringList>> rezultat;
    };
    static Memorie m;
    QMutexLocker blocare(&m.mutex);
    plimbaRadacinileCampaniilor(radacini(), m.noua);
    if (m.rezultat && !m.noua.nesigura && m.noua.aceleasi(m.anterioara))
        return *m.rezultat;
    std::swap(m.noua, m.anterioara);
    m.rezultat.reset();
    bool stabil = !m.anterioara.nesigura;
    auto rezultat = scaneazaCampaniile(m.anterioara, stabil);
    if (stabil)
        m.rezultat = rezultat;
    return rezultat;
}

LacatFisier Campanii::blocheaza(const QString &fisier)
{
    return LacatFisier(fisier);
}

QJsonValue Campanii::jsonIncadrari(const QList<std::optional<Incadrare>> &lista)
{
    QJsonArray rezultat;
    for (const auto &inc : lista) {
        if (!inc) {
            rezultat.append(QJsonValue::Null);
            continue;
        }
        QJsonObject o;
        o.insert(QStringLiteral("x"), rotunjeste(inc->centru.x(), 4));
        o.insert(QStringLiteral("y"), rotunjeste(inc->centru.y(), 4));
        o.insert(QStringLiteral("marire"), rotunjeste(inc->marire, 3));
        if (inc->proportie)
            o.insert(QStringLiteral("proportie"), *inc->proportie);
        rezultat.append(o);
    }
    return rezultat;
}

void Campanii::scrieTextePostare(const QString &folder, const QString &idPostare, const QString &titlu,
                                 const QString &text, const QString &hashtaguri,
                                 const QMap<Retea, VariantaText> &variante)
{
    editeazaPostare(folder, idPostare, [&](QJsonObject &p) {
        p.insert(QStringLiteral("titlu"), titlu);
        p.insert(QStringLiteral("text"), text);
        p.insert(QStringLiteral("hashtaguri"), hashtaguri);
        if (variante.isEmpty()) {
            p.remove(QStringLiteral("pe_retea"));
            return;
        }
        QJsonObject pe;
        for (auto it = variante.begin(); it != variante.end(); ++it)
            pe.insert(rawValue(it.key()), it.value().json());
        p.insert(QStringLiteral("pe_retea"), pe);
    });
}

void Campanii::scrieIncadrariPostare(const QString &folder, const QString &idPostare,
                                     const QMap<Retea, QList<std::optional<Incadrare>>> &incadrari)
{
    editeazaPostare(folder, idPostare, [&](QJsonObject &p) {
        if (incadrari.isEmpty()) {
            p.remove(QStringLiteral("incadrari"));
            return;
        }
        QJsonObject o;
        for (auto it = incadrari.begin(); it != incadrari.end(); ++it)
            o.insert(rawValue(it.key()), jsonIncadrari(it.value()));
        p.insert(QStringLiteral("incadrari"), o);
    });
}

void Campanii::scrieRetelePostare(const QString &folder, const QString &idPostare, const QList<Retea> &retele)
{
    editeazaPostare(folder, idPostare,
                    [&](QJsonObject &p) { p.insert(QStringLiteral("retele"), rawValuesLista(retele)); });
}

void Campanii::scrieReteleFilmPostare(const QString &folder, const QStringList &idPostari,
                                      const std::optional<QList<Retea>> &retele)
{
    editeaza(folder, QStringLiteral("campanie.json nu poate fi citit."), [&](QJsonArray &postari) {
        for (qsizetype i = 0; i < postari.size(); ++i) {
            QJsonObject p = postari.at(i).toObject();
            const QJsonValue id = p.value(u"id");
            if (!idPostari.contains(id.isString() ? id.toString() : QString()))
                continue;
            if (retele)
                p.insert(QStringLiteral("film"), rawValuesLista(*retele));
            else
                p.remove(QStringLiteral("film"));
            postari.replace(i, p);
        }
    });
}

void Campanii::scrieStare(const QString &idPostare, bool postata, const QString &folder)
{
    scrieStare(QStringList{idPostare}, postata, folder);
}

void Campanii::scrieStare(const QStringList &idPostari, bool postata, const QString &folder)
{
    const QString cale = alatura(folder, numeStare);
    auto blocare = blocheaza(cale);
    const QString mesaj = QStringLiteral("stare.json nu respectă formatul.");

    // Only a missing file starts an empty list: a list that cannot be read now is still the
    // user's record of what went out, and must not be replaced by one id.
    QSet<QString> ids;
    std::optional<QByteArray> date;
    try {
        date = citesteFisier(cale);
    } catch (const Eroare &) {
        throw EroareConexiune(mesaj);
    }
    if (date) {
        QJsonParseError eroare{};
        const QJsonDocument document = QJsonDocument::fromJson(*date, &eroare);
        const QJsonValue postate = document.object().value(u"postate");
        if (eroare.error != QJsonParseError::NoError || !document.isObject() || !postate.isArray())
            throw EroareConexiune(mesaj);
        for (const QJsonValue &id : postate.toArray()) {
            if (!id.isString())
                throw EroareConexiune(mesaj);
            ids.insert(id.toString());
        }
    }
    for (const QString &id : idPostari) {
        if (postata)
            ids.insert(id);
        else
            ids.remove(id);
    }
    QStringList sortate(ids.begin(), ids.end());
    std::sort(sortate.begin(), sortate.end());

    QJsonObject obiect;
    obiect.insert(QStringLiteral("postate"), QJsonArray::fromStringList(sortate));
    // This file keeps the escaped slashes of its original writer; outside JSON strings a "/"
    // never occurs, so escaping every one is exact.
    QByteArray text = Json::text(obiect);
    text.replace("/", "\\/");
    Fisiere::scrieAtomic(cale, text);
}
