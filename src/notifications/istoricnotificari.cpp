/*
 * Keeps the history of notices for all businesses in memory and in one JSON file that two builds
 * may write. New notices enter through noteaza() or adauga(), and those found in the notification
 * centre through preiaLivrata(); the identifier decides whether a notice is already known. Each
 * change alters the list, signals it and calls salveaza(), which trims the list and queues a
 * write. That write, under a file lock, merges three states: the file now, what this process last
 * read or wrote, and what it holds. Entries that do not decode are carried through unchanged.
 */
#include "notifications/istoricnotificari.h"

#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/fundal.h"
#include "platform/lacatfisier.h"
#include "platform/nedecodate.h"
#include "platform/timp.h"
#include "notifications/rezumatdimineata.h"
#include "notifications/stareconexiuni.h"
#include "scheduling/postariamanate.h"
#include "server/demo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The position of a word is the number of its kind: textTip() indexes with int(tip) and
// tipDinText() casts the index back. The order must therefore match the enum, and the words
// themselves are what saved files contain.
const QStringList &numeTipuriIstoric()
{
    static const QStringList nume{QStringLiteral("publicat"), QStringLiteral("partial"), QStringLiteral("esuat"),
                                  QStringLiteral("conexiune"), QStringLiteral("expira"), QStringLiteral("rezumat"),
                                  QStringLiteral("amanat"), QStringLiteral("info")};
    return nume;
}

// The "|"-pieces of an identifier, empty ones dropped.
QStringList bucatiIdIstoric(const QString &id)
{
    // Dropping empty pieces moves later ones forward: "a||b" gives a and b, so index 1 means the
    // second piece that has text.
    return id.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The kind a job result word stands for.
std::optional<IstoricNotificari::Tip> tipRezultatIstoric(const QString &cuvant)
{
    if (cuvant == QLatin1String("gata"))
        return IstoricNotificari::Tip::publicat;
    if (cuvant == QLatin1String("esuat"))
        return IstoricNotificari::Tip::esuat;
    if (cuvant == QLatin1String("reincearca"))
        return IstoricNotificari::Tip::partial;
    // Any other word gives none, which lets preiaLivrata() go on to its tests by prefix.
    return std::nullopt;
}

// An entry without a business belongs to all of them: it is listed and counted under each, and
// marking or clearing one business reaches it too.
bool aFirmeiIstoric(const IstoricNotificari::Element &e, const QUuid &firma)
{
    return !e.firma || *e.firma == firma;
}

QJsonObject linkInJsonIstoric(const IstoricNotificari::Link &l)
{
    // Optional fields are written only when set, so reading the file back can tell an unset field
    // from an empty or false one.
    QJsonObject o{{QStringLiteral("nume"), l.nume}};
    if (l.url)
        o.insert(QStringLiteral("url"), *l.url);
    if (l.retea)
        o.insert(QStringLiteral("retea"), *l.retea);
    if (l.publicat)
        o.insert(QStringLiteral("publicat"), *l.publicat);
    return o;
}

// An optional field that is absent or null stays unset, but one of the wrong type refuses the
// link, and with it the entry that holds it. Loading it half-read would let the next save
// overwrite what the file really said.
std::optional<IstoricNotificari::Link> linkDinJsonIstoric(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    IstoricNotificari::Link l;
    if (!o.value(QStringLiteral("nume")).isString())
        return std::nullopt;
    l.nume = o.value(QStringLiteral("nume")).toString();
    // Both optional texts follow the same rule, so the loop pairs each key with a pointer to the
    // field it fills.
    for (const auto &[cheie, camp] : {std::pair{QStringLiteral("url"), &l.url}, std::pair{QStringLiteral("retea"), &l.retea}}) {
        const QJsonValue x = o.value(cheie);
        if (x.isUndefined() || x.isNull())
            continue;
        if (!x.isString())
            return std::nullopt;
        *camp = x.toString();
    }
    const QJsonValue p = o.value(QStringLiteral("publicat"));
    if (!p.isUndefined() && !p.isNull()) {
        if (!p.isBool())
            return std::nullopt;
        l.publicat = p.toBool();
    }
    return l;
}

std::optional<IstoricNotificari::Element> elementDinJsonIstoric(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    const QJsonValue id = o.value(QStringLiteral("id")), data = o.value(QStringLiteral("data")),
                     tip = o.value(QStringLiteral("tip")), titlu = o.value(QStringLiteral("titlu")),
                     corp = o.value(QStringLiteral("corp")), linkuri = o.value(QStringLiteral("linkuri")),
                     citita = o.value(QStringLiteral("citita"));
    // These seven fields are required and typed strictly. The link list counts among them, so an
    // entry without links must still carry an empty array.
    if (!id.isString() || !data.isDouble() || !tip.isString() || !titlu.isString() || !corp.isString()
        || !linkuri.isArray() || !citita.isBool())
        return std::nullopt;
    const std::optional<IstoricNotificari::Tip> t = IstoricNotificari::tipDinText(tip.toString());
    if (!t)
        return std::nullopt;
    IstoricNotificari::Element e;
    e.id = id.toString();
    e.data = Timp::dinSecunde2001(data.toDouble());
    // Trimming and sorting compare dates, so an entry whose date is not valid cannot be taken in.
    if (!e.data.isValid())
        return std::nullopt;
    e.tip = *t;
    e.titlu = titlu.toString();
    e.corp = corp.toString();
    e.citita = citita.toBool();
    const QJsonValue firma = o.value(QStringLiteral("firma"));
    if (!firma.isUndefined() && !firma.isNull()) {
        // A value that is not text reads as an empty string and so gives a null identifier. A bad
        // business refuses the entry instead of leaving the field unset, because an entry without
        // a business would show up under every one.
        const QUuid u = QUuid::fromString(firma.toString());
        if (!firma.isString() || u.isNull())
            return std::nullopt;
        e.firma = u;
    }
    const QJsonValue deschide = o.value(QStringLiteral("deschide"));
    if (!deschide.isUndefined() && !deschide.isNull()) {
        if (!deschide.isString())
            return std::nullopt;
        e.deschide = deschide.toString();
    }
    for (const QJsonValue &x : linkuri.toArray()) {
        const std::optional<IstoricNotificari::Link> l = linkDinJsonIstoric(x);
        if (!l)
            return std::nullopt;
        e.linkuri << *l;
    }
    return e;
}

// The file's entries; an empty list when there is none, nothing when it is there but does not read.
std::optional<QList<IstoricNotificari::Element>> citesteIstoric(const QString &cale,
                                                                Nedecodate::PeLocuri *nedecodate = nullptr)
{
    std::optional<QByteArray> date;
    try {
        // Written by the application alone and shared by every business it follows: no size of it
        // may read as none.
        date = Fisiere::citeste(cale, Fisiere::faraLimita);
    } catch (const Eroare &) {
        return std::nullopt;
    }
    // The caller acts differently on the two outcomes: no file means there is nothing to merge
    // with, while a failed read makes salveaza() move the file aside before writing.
    if (!date)
        return QList<IstoricNotificari::Element>();
    return IstoricNotificari::decodeaza(*date, nedecodate);
}

// What goes into the file when this process's entries are `ale` and were `scrise` when it last
// read or wrote the file, which holds `peDisc` now (another build may have written it meanwhile):
// the file's entries, less those this process dropped, with those it changed or added. Then, as
// every save does, nothing older than `limita` and the newest entries only.
QList<IstoricNotificari::Element> imbinaIstoric(const QList<IstoricNotificari::Element> &peDisc,
                                                const QList<IstoricNotificari::Element> &scrise,
                                                const QList<IstoricNotificari::Element> &ale, const QDateTime &limita)
{
    using Element = IstoricNotificari::Element;
    // The maps point into the caller's lists, which stay unchanged for the whole merge. Should an
    // identifier repeat, the last entry with it is the one found.
    QHash<QString, const Element *> inScrise;
    for (const Element &e : scrise)
        inScrise.insert(e.id, &e);
    QHash<QString, const Element *> inAle;
    for (const Element &e : ale)
        inAle.insert(e.id, &e);

    QList<Element> rezultat;
    QSet<QString> puse;
    for (const Element &e : peDisc) {
        // When the file repeats an identifier, its first entry stands and later ones are left out.
        if (puse.contains(e.id))
            continue;
        // Known at the last write but no longer held here means that this process deleted it, so
        // it must not come back from the file. On the file but unknown to both lists means that
        // the other build added it, so it stays.
        const Element *al = inAle.value(e.id);
        const Element *scris = inScrise.value(e.id);
        if (!al && scris)
            continue;
        puse.insert(e.id);
        // Our copy wins only if it changed since the last write or was never written from here. If
        // we marked an entry read, ours goes in; if ours is unchanged and the other build marked
        // it read, the file's copy stays.
        rezultat.append(al && (!scris || !(*al == *scris)) ? *al : e);
    }
    // An entry known here and gone from the file was dropped by the other build.
    for (const Element &e : ale) {
        // Only an entry that was never written from here is appended. One that was written and is
        // now gone from the file was deleted there, and adding it would undo that.
        if (!puse.contains(e.id) && !inScrise.contains(e.id)) {
            puse.insert(e.id);
            rezultat.append(e);
        }
    }
    rezultat.removeIf([&](const Element &e) { return e.data < limita; });
    // Sorting happens only when something has to be cut, so a shorter list keeps the file's own
    // order. The stable sort leaves entries of the same moment in their earlier order.
    if (rezultat.size() > IstoricNotificari::maximElemente) {
        std::stable_sort(rezultat.begin(), rezultat.end(), [](const Element &a, const Element &b) { return a.data > b.data; });
        rezultat.resize(IstoricNotificari::maximElemente);
    }
    return rezultat;
}

// Dated, so a second unreadable file never replaces the first one set aside.
void punDeoparteIstoric(const QString &cale)
{
    const QString baza = cale + QStringLiteral(".necitit-")
                         + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The first free name is taken: the dated name itself, then the same with "-1", "-2" and so on
    // for files set aside within the same second.
    for (int i = 0; i < 1000; ++i) {
        const QString tinta = baza + (i ? QStringLiteral("-%1").arg(i) : QString());
        // exists() follows a symbolic link and says no when its target is gone, so the link itself
        // is tested as well.
        if (QFileInfo::exists(tinta) || QFileInfo(tinta).isSymLink())
            continue;
        QFile::rename(cale, tinta);
        return;
    }
}

IstoricNotificari::Link linkDemoIstoric(const QString &nume, const QString &url, const QString &retea, bool publicat)
{
    IstoricNotificari::Link l;
    l.nume = nume;
    // A link without an address leaves the field unset, as for a network where the post did not go
    // out.
    if (!url.isEmpty())
        l.url = url;
    l.retea = retea;
    l.publicat = publicat;
    return l;
}

} // namespace

// ---- links ----

std::optional<Retea> IstoricNotificari::Link::reteaRecunoscuta() const
{
    return reteaRecunoscuta(Aplicatie::esteLucru());
}

std::optional<Retea> IstoricNotificari::Link::reteaRecunoscuta(bool lucru) const
{
    // A stored key that reteaDin() knows decides at once, whatever the build; only without one is
    // the label examined. So an entry with the key "pinterest" is recognised in the normal build
    // too.
    if (retea) {
        if (const std::optional<Retea> r = reteaDin(*retea))
            return r;
    }
    const QString eticheta = nume.toLower();
    // Tested apart because the display name is "Google Business Profile", which a label as short
    // as "Google" does not contain.
    if (eticheta.contains(QLatin1String("google")))
        return Retea::googleBusiness;
    QList<Retea> oferite{Retea::facebook, Retea::instagram, Retea::tiktok, Retea::youtube,
                         Retea::linkedin, Retea::googleBusiness, Retea::threads, Retea::telegram};
    if (lucru)
        oferite << Retea::pinterest;
    // The label needs only to contain the display name, so "Instagram Reel" gives Instagram. X is
    // not among the names tried; its single letter would match any label that has an x in it.
    for (Retea r : std::as_const(oferite)) {
        if (eticheta.contains(::nume(r).toLower()))
            return r;
    }
    return std::nullopt;
}

std::optional<QString> IstoricNotificari::Link::formatPostare() const
{
    // The search is case-sensitive and the first format found wins: "Facebook Story" gives
    // "Story", while a plain "Facebook" gives none.
    for (const QString &format : {QStringLiteral("Story"), QStringLiteral("Reel"), QStringLiteral("Short")}) {
        if (nume.contains(format))
            return format;
    }
    return std::nullopt;
}

IstoricNotificari::Livrata IstoricNotificari::Livrata::dinNotificare(const NotificareLivrata &notificare)
{
    Livrata l;
    l.identificator = notificare.identificator;
    // A key that is absent leaves the field unset instead of empty. "istoric" is the entry
    // identifier that noteaza() puts into the notifications it posts.
    if (notificare.info.contains(QStringLiteral("istoric")))
        l.istoric = notificare.info.value(QStringLiteral("istoric"));
    if (notificare.info.contains(QStringLiteral("deschide")))
        l.deschide = notificare.info.value(QStringLiteral("deschide"));
    l.titlu = notificare.titlu;
    l.corp = notificare.corp;
    l.data = notificare.moment;
    return l;
}

// ---- identifiers ----

QString IstoricNotificari::textFirma(const QUuid &firma)
{
    // This exact form goes into identifiers and into the file. With another case or with braces, a
    // notice already recorded would get a new identifier and be added a second time.
    return firma.toString(QUuid::WithoutBraces).toUpper();
}

QString IstoricNotificari::idMesaj(const QString &idMesaj)
{
    return QStringLiteral("mesaj-") + idMesaj;
}

QString IstoricNotificari::idProblema(const QUuid &firma, const QString &retea, const QString &problema)
{
    // preiaLivrata() reads this back by position: the first piece gives the kind and the second
    // the business.
    return QStringLiteral("problema|") + textFirma(firma) + QLatin1Char('|') + retea + QLatin1Char('|') + problema;
}

QString IstoricNotificari::idExpira(const QUuid &firma, const QString &retea, qint64 expiraLa)
{
    // The expiry moment is part of the identifier, so repeated checks of the same expiry give one
    // entry, while a renewed connection with a later expiry can be announced again.
    return QStringLiteral("expira|") + textFirma(firma) + QLatin1Char('|') + retea + QLatin1Char('|')
           + QString::number(expiraLa);
}

QString IstoricNotificari::idTikTokNeconfirmat(const QString &publishId)
{
    return QStringLiteral("tiktok-neconfirmat-") + publishId;
}

QString IstoricNotificari::idTikTokConfirmare(const QUuid &firma, const QString &idJob)
{
    return prefixTikTokConfirmare + textFirma(firma) + QLatin1Char('|') + idJob;
}

QString IstoricNotificari::idAmanat(const QString &idJob)
{
    // The prefix has seven characters, the number preiaLivrata() cuts off to get the job back.
    return QStringLiteral("amanat-") + idJob;
}

QString IstoricNotificari::idRezultat(const QString &idJob, const QString &rezultat)
{
    // For job "j7" and result "gata" this gives "j7|gata". preiaLivrata() takes the kind from the
    // second piece, and completeazaLinkuri() finds the entries of a job by the part up to the bar.
    return idJob + QLatin1Char('|') + rezultat;
}

// ---- the file ----

QString IstoricNotificari::textTip(Tip tip)
{
    // value() gives an empty text for a number outside the list, where at() would assert.
    return numeTipuriIstoric().value(int(tip));
}

std::optional<IstoricNotificari::Tip> IstoricNotificari::tipDinText(const QString &text)
{
    const qsizetype i = numeTipuriIstoric().indexOf(text);
    if (i < 0)
        return std::nullopt;
    return Tip(i);
}

namespace {

QJsonObject obiectIstoric(const IstoricNotificari::Element &e)
{
    QJsonObject o{{QStringLiteral("id"), e.id},
                  {QStringLiteral("data"), Timp::secunde2001(e.data)},
                  {QStringLiteral("tip"), IstoricNotificari::textTip(e.tip)},
                  {QStringLiteral("titlu"), e.titlu},
                  {QStringLiteral("corp"), e.corp},
                  {QStringLiteral("citita"), e.citita}};
    if (e.firma)
        o.insert(QStringLiteral("firma"), IstoricNotificari::textFirma(*e.firma));
    if (e.deschide)
        o.insert(QStringLiteral("deschide"), *e.deschide);
    // Written even when empty, because elementDinJsonIstoric() refuses an entry that has no link
    // array.
    QJsonArray linkuri;
    for (const IstoricNotificari::Link &l : e.linkuri)
        linkuri.append(linkInJsonIstoric(l));
    o.insert(QStringLiteral("linkuri"), linkuri);
    return o;
}

} // namespace

QByteArray IstoricNotificari::codifica(const QList<Element> &elemente, const Nedecodate::PeLocuri &nedecodate)
{
    return Nedecodate::listaCompacta(elemente.size(), nedecodate, [&](qsizetype i) { return obiectIstoric(elemente.at(i)); });
}

std::optional<QList<IstoricNotificari::Element>> IstoricNotificari::decodeaza(const QByteArray &date,
                                                                            Nedecodate::PeLocuri *nedecodate)
{
    QList<Element> lista;
    Nedecodate::PeLocuri sarite;
    // The answer tells the reader whether the item was understood. One that was not stays out of
    // the list, so a single strange entry does not cost the rest of the history.
    const auto citeste = [&lista](const std::optional<QJsonValue> &v) {
        const std::optional<Element> e = v ? elementDinJsonIstoric(*v) : std::nullopt;
        if (e)
            lista << *e;
        return e.has_value();
    };
    if (!Nedecodate::elemente(date, citeste, sarite))
        return std::nullopt;
    // Handed over only after the whole text has been read, so on failure the caller's collection
    // is left as it was. The constructor asks for none, since each write collects them afresh from
    // the file.
    if (nedecodate)
        *nedecodate = std::move(sarite);
    return lista;
}

QString IstoricNotificari::caleFisier()
{
    QString folder;
    // The demo keeps its own file, apart from the one that holds the real businesses' notices.
    if (Demo::esteDemo()) {
        folder = Demo::folder();
    } else {
        // Shared by the normal and the work build: both show the same businesses' notices.
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                 + QStringLiteral("/Corvalina Dezido");
    }
    QDir().mkpath(folder);
    return folder + QStringLiteral("/notificari.json");
}

IstoricNotificari::IstoricNotificari(const QString &fisier, CentruNotificari *centru, bool demo, Ceas ceas,
                                     QObject *parinte)
    : QObject(parinte)
    , m_fisier(fisier)
    , m_centru(centru)
    , m_demo(demo)
    , m_ceas(ceas ? std::move(ceas) : Ceas([] { return QDateTime::currentDateTimeUtc(); }))
    , m_firmaAmanata([](const QString &id) -> std::optional<QUuid> {
        if (const std::optional<PostariAmanate::Film> film = PostariAmanate::gaseste(id))
            return film->firma;
        return std::nullopt;
    })
{
    // What an earlier history of this file saved is read, not the file it replaces.
    Fundal::asteaptaScrierile(m_fisier);
    // The last-written state starts equal to what was read, so the first save sees only later
    // changes as ours. If the file does not read, both stay empty and the file is left alone until
    // a save.
    if (std::optional<QList<Element>> citite = citesteIstoric(m_fisier)) {
        m_elemente = std::move(*citite);
        *m_scrise = m_elemente;
    }
    // The sample entries are not recorded as written, so the first save treats them as new and
    // puts them into the file.
    if (m_demo && m_elemente.isEmpty())
        m_elemente = elementeDemo(acum());
}

IstoricNotificari::~IstoricNotificari()
{
    // Queued writes hold what they need themselves and do not touch this object; the wait makes
    // sure that the file is complete once the history is gone.
    asteaptaSalvarea();
}

IstoricNotificari &IstoricNotificari::comun()
{
    // Held by a pointer that is not deleted here, so exit does not run the destructor and its
    // wait; asteaptaSalvarea() is how to have the last save on disk. The demo gets no notification
    // centre and so posts nothing to the desktop.
    static IstoricNotificari *istoric = new IstoricNotificari(
        caleFisier(), Demo::esteDemo() ? nullptr : &CentruNotificari::comun(), Demo::esteDemo());
    return *istoric;
}

void IstoricNotificari::seteazaElemente(QList<Element> elemente)
{
    m_elemente = std::move(elemente);
    emit elementeSchimbate();
}

// Trims the list in memory, then queues the write. It emits elementeSchimbate() even when nothing
// was cut, so a directly connected slot must not save in turn or it would recurse.
void IstoricNotificari::salveaza()
{
    // Taken once and passed on to the write, so memory and file are cut at the same moment however
    // long the write waits in the queue.
    const QDateTime limita = acum().addSecs(-secundePastrare);
    QList<Element> pastrate = m_elemente;
    pastrate.removeIf([&](const Element &e) { return e.data < limita; });
    seteazaElemente(std::move(pastrate));
    if (m_elemente.size() > maximElemente) {
        QList<Element> noi = m_elemente;
        std::stable_sort(noi.begin(), noi.end(), [](const Element &a, const Element &b) { return a.data > b.data; });
        noi.resize(maximElemente);
        seteazaElemente(std::move(noi));
    }
    // Encoding and the flushed write of up to 2,000 entries take long enough to hold the window: they
    // run on the writer, with the entries as they are now (the list is shared, not copied). The
    // writer also waits there while the other build holds the file.
    auto scriere = [fisier = m_fisier, elemente = m_elemente, scrise = m_scrise, limita] {
        // The lock covers reading, merging and writing together. If it were taken only for the
        // write, an entry added by the other build after our read would be lost.
        LacatFisier blocare(fisier);
        // The entries this version cannot decode are taken from the file as it is now, whoever
        // wrote them, and go back into it.
        Nedecodate::PeLocuri nedecodate;
        std::optional<QList<Element>> peDisc = citesteIstoric(fisier, &nedecodate);
        // A file that is there but does not read is moved aside, never written over; what this
        // history wrote into it goes into the new one whole.
        if (!peDisc) {
            punDeoparteIstoric(fisier);
            peDisc.emplace();
            // With the old file moved away the list to merge with is empty. Had the last-written
            // state been kept, every entry in it would look deleted by the other build and would
            // not reach the new file.
            scrise->clear();
        }
        // The merged list goes to the file alone; m_elemente does not take in the other build's
        // entries. After the write, scrise gets our own list and not the merged one, because
        // otherwise those entries would look deleted here at the next save and would be removed.
        const QList<Element> imbinate = imbinaIstoric(*peDisc, *scrise, elemente, limita);
        try {
            // If the write fails, scrise keeps its old content, so the same changes still count as
            // unsaved next time. Mode 0600 leaves the file readable and writable by its owner
            // only.
            Fisiere::scrieAtomic(fisier, codifica(imbinate, nedecodate), 0600);
        } catch (const Eroare &) {
            // The history in memory stays whole and goes out with the next save.
            return;
        }
        *scrise = elemente;
    };
    // Writes to the same path run in the order they were queued, which the merge relies on: each
    // one starts from the state the one before it left in scrise.
    Fundal::scrieInOrdine(m_fisier, std::move(scriere));
}

void IstoricNotificari::asteaptaSalvarea() const
{
    Fundal::asteaptaScrierile(m_fisier);
}

void IstoricNotificari::adauga(const Element &element)
{
    // The first entry with an identifier stays as it is, so callers may report the same event
    // repeatedly without a duplicate, a signal or a write.
    if (contine(element.id))
        return;
    m_elemente.append(element);
    emit elementeSchimbate();
    salveaza();
}

bool IstoricNotificari::contine(const QString &id) const
{
    return std::any_of(m_elemente.cbegin(), m_elemente.cend(), [&](const Element &e) { return e.id == id; });
}

QCoro::Task<> IstoricNotificari::noteaza(Element element, bool posteaza)
{
    // Recorded before anything is posted, so a failure in the notification centre cannot lose the
    // entry. Posting does not depend on whether the entry was new: a known identifier is still
    // sent on.
    adauga(element);
    if (!posteaza || m_demo || !m_centru)
        co_return;
    CerereNotificare cerere;
    cerere.identificator = element.id;
    cerere.titlu = element.titlu;
    cerere.corp = element.corp;
    cerere.sunet = true;
    // Carries the entry's identifier along with the notification, so that a delivered one can be
    // traced back to its entry.
    cerere.info = {{QStringLiteral("istoric"), element.id}};
    try {
        m_centru->adauga(cerere);
    } catch (...) {
        // The entry is in the history all the same.
    }
    co_return;
}

QList<IstoricNotificari::Element> IstoricNotificari::elementePentru(const QUuid &firma) const
{
    QList<Element> lista;
    for (const Element &e : m_elemente) {
        if (aFirmeiIstoric(e, firma))
            lista << e;
    }
    // Newest first; entries of the same moment keep the order in which they were added.
    std::stable_sort(lista.begin(), lista.end(), [](const Element &a, const Element &b) { return a.data > b.data; });
    return lista;
}

qint64 IstoricNotificari::numarNecitite(const QUuid &firma) const
{
    // Uses the same test of belonging as elementePentru(), so the count agrees with the unread
    // entries in that list.
    return std::count_if(m_elemente.cbegin(), m_elemente.cend(),
                         [&](const Element &e) { return !e.citita && aFirmeiIstoric(e, firma); });
}

void IstoricNotificari::marcheazaCitite(const QUuid &firma)
{
    bool schimbat = false;
    for (Element &e : m_elemente) {
        if (!e.citita && aFirmeiIstoric(e, firma)) {
            e.citita = true;
            schimbat = true;
        }
    }
    // With nothing unread there is no signal and no write, so this may be called each time the
    // list is shown.
    if (!schimbat)
        return;
    emit elementeSchimbate();
    salveaza();
}

void IstoricNotificari::stergeIstoricul(const QUuid &firma)
{
    QList<Element> ramase = m_elemente;
    // Entries without a business go as well, since they count as belonging to this one.
    ramase.removeIf([&](const Element &e) { return aFirmeiIstoric(e, firma); });
    seteazaElemente(std::move(ramase));
    salveaza();
}

void IstoricNotificari::schimbaEvidentiat(const std::optional<QString> &id)
{
    // Choosing the same entry again, or clearing when none is chosen, emits nothing.
    if (id == m_evidentiat)
        return;
    m_evidentiat = id;
    emit evidentiatSchimbat();
}

// ---- delivered notifications ----

void IstoricNotificari::preiaLivrate()
{
    // Without a centre, as in the demo, there is nothing to collect. Otherwise this can be
    // repeated freely, because notifications already in the history are skipped.
    if (!m_centru)
        return;
    for (const NotificareLivrata &n : m_centru->afisate())
        preiaLivrata(Livrata::dinNotificare(n));
}

void IstoricNotificari::preiaLivrata(const Livrata &livrata)
{
    const QString cheie = livrata.cheie();
    // The notification with the start identifier is kept out of the history even though it appears
    // in the centre.
    if (contine(cheie) || livrata.identificator == idPornire)
        return;
    Element e;
    e.id = cheie;
    e.data = livrata.data;
    e.titlu = livrata.titlu;
    e.corp = livrata.corp;
    e.deschide = livrata.deschide;
    const QString &id = livrata.identificator;
    const QStringList bucati = bucatiIdIstoric(id);
    // Here the kind is worked out from the identifier alone. "j7|gata" has a result word second
    // and becomes a published entry; in "problema|<business>|..." the second piece is no such
    // word, so the later branches decide. An identifier that fits no branch keeps the default
    // kind.
    if (const std::optional<Tip> rezultat = bucati.size() >= 2 ? tipRezultatIstoric(bucati.at(1)) : std::nullopt) {
        e.tip = *rezultat;
        e.deschide = QStringLiteral("calendar");
    } else if (id.startsWith(QLatin1String("amanat-"))) {
        e.tip = Tip::amanat;
        e.deschide = QStringLiteral("calendar");
        // "amanat-j7" carries only the job, so the business is looked up through a replaceable
        // function, by default among the postponed films. None is set when that film is no longer
        // found.
        if (m_firmaAmanata)
            e.firma = m_firmaAmanata(id.mid(7));
    } else if (id.startsWith(QLatin1String("rezumat-"))) {
        e.tip = Tip::rezumat;
    } else if (!bucati.isEmpty()
               && (bucati.constFirst() == QLatin1String("problema") || bucati.constFirst() == QLatin1String("expira"))) {
        e.tip = bucati.constFirst() == QLatin1String("problema") ? Tip::conexiune : Tip::expira;
        // An identifier without a readable business still gives an entry, but one that belongs to
        // every business.
        const QUuid firma = bucati.size() >= 2 ? QUuid::fromString(bucati.at(1)) : QUuid();
        if (!firma.isNull())
            e.firma = firma;
    }
    adauga(e);
}

void IstoricNotificari::completeazaLinkuri(const QString &idJob, const QList<Link> &linkuri)
{
    if (linkuri.isEmpty() || m_elemente.isEmpty())
        return;
    // The bar closes the job's identifier, so "j1" does not pick up the entries of "j12|gata".
    const QString prefix = idJob + QLatin1Char('|');
    bool luat = false;
    for (Element &e : m_elemente) {
        if (!e.id.startsWith(prefix))
            continue;
        // One link without a network key is enough to have the whole list replaced. An entry whose
        // links are all keyed is passed over, unless its kind is still info, in which case only
        // the kind and the page to open are put right.
        const bool faraLinkuri = e.linkuri.isEmpty()
                                 || std::any_of(e.linkuri.cbegin(), e.linkuri.cend(),
                                                [](const Link &l) { return !l.retea; });
        if (!faraLinkuri && e.tip != Tip::info)
            continue;
        luat = true;
        const QStringList bucati = bucatiIdIstoric(e.id);
        if (bucati.size() >= 2) {
            // The result word in the identifier decides the kind again, which mends entries
            // recorded as info; an unknown word leaves the kind alone.
            if (const std::optional<Tip> t = tipRezultatIstoric(bucati.at(1)))
                e.tip = *t;
        }
        if (!e.deschide)
            e.deschide = QStringLiteral("calendar");
        if (!faraLinkuri)
            continue;
        // The body names each network that failed at the start of its own line.
        QSet<QString> esuate;
        for (const QString &rand : e.corp.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // In "Google: Google a refuzat postarea: ..." the first colon followed by a space ends
            // the name, giving "Google". The line "... Se reîncearcă în 10 minute:" ends in a bare
            // colon and names nobody.
            const qsizetype i = rand.indexOf(QStringLiteral(": "));
            if (i >= 0)
                esuate.insert(rand.left(i));
        }
        e.linkuri.clear();
        for (Link l : linkuri) {
            // The name must equal the link's label exactly. A failed network loses its address and
            // is marked unpublished; the link is a copy, so the caller's list does not change. For
            // a fully published entry the body is not consulted.
            if (e.tip != Tip::publicat && esuate.contains(l.nume)) {
                l.url.reset();
                l.publicat = false;
            }
            e.linkuri << l;
        }
    }
    // Signals and saves once for all the entries touched, and not at all when none was.
    if (!luat)
        return;
    emit elementeSchimbate();
    salveaza();
}

// ---- the demo build ----

QList<IstoricNotificari::Element> IstoricNotificari::elementeDemo(const QDateTime &acum)
{
    // The demo's data is dated at the same start so that its job in progress began at the quarter
    // hour before now; each notice about a post stands a few minutes after that post's moment,
    // on the business that holds it, so that the calendar it opens shows the post it names.
    constexpr qint64 sfertMs = 15 * 60 * 1000;
    // Integer division rounds down to the quarter hour: 10:37 becomes 10:30.
    const QDateTime reper = QDateTime::fromMSecsSinceEpoch(acum.toMSecsSinceEpoch() / sfertMs * sfertMs);
    const QUuid boabeBune(QStringLiteral("3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C"));
    const QUuid lemnViu(QStringLiteral("8B7D4E2F-1C3A-4F5B-A6D7-9E0F1A2B3C4D"));
    const QUuid anaPopescu(QStringLiteral("C4D5E6F7-A8B9-4C0D-8E1F-2A3B4C5D6E7F"));
    // „Ne găsiți la târg” went out 70 hours before the job in progress, „Program de sărbători”
    // 166 and a half; its Google location failed the three attempts of the next ten minutes.
    const QDateTime targ = reper.addSecs(-70 * 3600);
    const QDateTime sarbatori = reper.addSecs(-(166 * 3600 + 1800));
    const QString google = QStringLiteral("Google: Google a refuzat postarea: profilul „Boabe Bune – Centru” așteaptă "
                                          "verificarea.");
    const auto element = [&](const QString &id, const QDateTime &data, Tip tip, const QString &titlu, const QString &corp,
                             const QString &deschide, QList<Link> linkuri, bool citita, std::optional<QUuid> firma) {
        Element e;
        e.id = id;
        // Caps the date at the present, so no sample notice can stand in the future.
        e.data = std::min(data, acum);
        e.tip = tip;
        e.titlu = titlu;
        e.corp = corp;
        e.firma = firma;
        e.deschide = deschide;
        e.linkuri = std::move(linkuri);
        e.citita = citita;
        return e;
    };
    // The morning's summary speaks of the one post that leaves today, the job in progress, and
    // stands on the café's page, which holds it.
    const QDateTime inceputZi = reper.toLocalTime().date().startOfDay();
    // compose may give no summary, and the sample entry then has an empty title and body.
    const std::optional<RezumatDimineata::Rezumat> rezumat = RezumatDimineata::compune(
        {RezumatDimineata::Plecare{reper, QStringLiteral("Crăciun la Boabe Bune")}}, 0, 3);
    // The entries need not be in order of date, since elementePentru() sorts them. The failure d5
    // is set ten minutes after the partial result d2 for the same post, matching the ten-minute
    // retry that d2 announces.
    return {
        element(QStringLiteral("d1"), targ.addSecs(120), Tip::publicat, QStringLiteral("Publicat: „Ne găsiți la târg”"),
                QStringLiteral("A plecat pe Facebook, Instagram, Pinterest."), QStringLiteral("calendar"),
                {linkDemoIstoric(QStringLiteral("Facebook"), QStringLiteral("https://www.facebook.com/400500600/posts/2201"),
                                 QStringLiteral("facebook"), true),
                 linkDemoIstoric(QStringLiteral("Instagram"), QStringLiteral("https://www.instagram.com/p/LemnTarg1/"),
                                 QStringLiteral("instagram"), true),
                 linkDemoIstoric(QStringLiteral("Pinterest"), QStringLiteral("https://www.pinterest.com/pin/900000000001/"),
                                 QStringLiteral("pinterest"), true)},
                false, lemnViu),
        element(QStringLiteral("d2"), sarbatori.addSecs(60), Tip::partial,
                QStringLiteral("Nu a plecat peste tot: „Program de sărbători”"),
                QStringLiteral("A plecat pe Facebook, Instagram. Se reîncearcă în 10 minute:\n") + google,
                QStringLiteral("calendar"),
                {linkDemoIstoric(QStringLiteral("Facebook"), QStringLiteral("https://www.facebook.com/100200300/posts/1202"),
                                 QStringLiteral("facebook"), true),
                 linkDemoIstoric(QStringLiteral("Instagram"), QStringLiteral("https://www.instagram.com/p/BoabeProgram2/"),
                                 QStringLiteral("instagram"), true),
                 linkDemoIstoric(QStringLiteral("Google"), QString(), QStringLiteral("googleBusiness"), false)},
                false, boabeBune),
        // Ana Popescu's LinkedIn connection expires six days after the job in progress began, as
        // the demo's connections say; announced within the week before that day.
        element(QStringLiteral("d3"), acum.addSecs(-10800), Tip::expira,
                QStringLiteral("LinkedIn expiră pe ") + StareConexiuni::textZiExpirare(reper.addDays(6)),
                QStringLiteral("Conectează din nou din Setări → Rețele, ca postările să plece și după această dată."),
                QStringLiteral("setari"), {}, false, anaPopescu),
        element(QStringLiteral("d4"), std::max(inceputZi, reper.addSecs(-32400)), Tip::rezumat,
                rezumat ? rezumat->titlu : QString(), rezumat ? rezumat->corp : QString(), QStringLiteral("reviewuri"), {},
                true, boabeBune),
        element(QStringLiteral("d5"), sarbatori.addSecs(11 * 60), Tip::esuat, QStringLiteral("N-a plecat: „Program de sărbători”"),
                google, QStringLiteral("calendar"), {}, true, boabeBune),
        // The connection the demo's connections report broken: the café's TikTok.
        element(QStringLiteral("d6"), acum.addSecs(-108000), Tip::conexiune, QStringLiteral("TikTok nu mai merge"),
                QStringLiteral("Conectează din nou din Setări → Rețele. Până atunci, postările nu pleacă pe TikTok."),
                QStringLiteral("setari"), {}, true, boabeBune),
    };
}

#include "moc_istoricnotificari.cpp"
