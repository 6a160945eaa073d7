/*
 * Keeps two JSON stores, pending requests and delivered notifications, and moves entries from the
 * first to the second as they fall due. The constructor loads both. After porneste() has connected
 * the bus signals and started the minute check, verifica() takes due requests out of the pending
 * store, records them, emits livrata and starts arata(), which talks to the desktop
 * asynchronously. The id in the desktop's reply is written back into the record, so that
 * laActiune() and laInchidere() can match a later signal to its notification. Stored elements that
 * do not decode are carried along and written back.
 */
#include "platform/centrunotificari.h"

#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "platform/nedecodate.h"
#include "platform/timp.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStandardPaths>
#include <qcoro/qcorodbuspendingcall.h>

#include <algorithm>
#include <climits>

namespace {

const QString serviciuNotificari = QStringLiteral("org.freedesktop.Notifications");
const QString caleNotificari = QStringLiteral("/org/freedesktop/Notifications");
const QString interfataNotificari = QStringLiteral("org.freedesktop.Notifications");
const QString actiuneImplicita = QStringLiteral("default");

QJsonObject infoInJsonCentru(const QMap<QString, QString> &info)
{
    QJsonObject o;
    for (auto it = info.cbegin(); it != info.cend(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// An absent field gives an empty map, while a present one of the wrong shape gives nullopt, on
// which both callers reject the whole element. A single value that is not a string is enough for
// that.
std::optional<QMap<QString, QString>> infoDinJsonCentru(const QJsonValue &v)
{
    if (v.isUndefined())
        return QMap<QString, QString>();
    if (!v.isObject())
        return std::nullopt;
    QMap<QString, QString> info;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        info.insert(it.key(), it.value().toString());
    }
    return info;
}

QJsonObject cerereInJsonCentru(const CerereNotificare &c)
{
    QJsonObject o{{QStringLiteral("identificator"), c.identificator},
                  {QStringLiteral("titlu"), c.titlu},
                  {QStringLiteral("corp"), c.corp},
                  {QStringLiteral("sunet"), c.sunet},
                  {QStringLiteral("info"), infoInJsonCentru(c.info)}};
    // A request without a trigger is written without the key, which is how the reader tells it
    // from a timed one.
    if (c.declansator) {
        const ComponenteData &d = *c.declansator;
        o.insert(QStringLiteral("declansator"), QJsonObject{{QStringLiteral("an"), d.an},
                                                            {QStringLiteral("luna"), d.luna},
                                                            {QStringLiteral("zi"), d.zi},
                                                            {QStringLiteral("ora"), d.ora},
                                                            {QStringLiteral("minut"), d.minut}});
    }
    return o;
}

std::optional<CerereNotificare> cerereDinJsonCentru(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    const QJsonValue id = o.value(QStringLiteral("identificator"));
    const QJsonValue titlu = o.value(QStringLiteral("titlu"));
    const QJsonValue corp = o.value(QStringLiteral("corp"));
    const QJsonValue sunet = o.value(QStringLiteral("sunet"));
    // Adding and withdrawing match requests by identifier alone, so an element with an empty one
    // does not decode.
    if (!id.isString() || id.toString().isEmpty() || !titlu.isString() || !corp.isString() || !sunet.isBool())
        return std::nullopt;
    const auto info = infoDinJsonCentru(o.value(QStringLiteral("info")));
    if (!info)
        return std::nullopt;
    CerereNotificare c{id.toString(), titlu.toString(), corp.toString(), sunet.toBool(), *info, std::nullopt};
    const QJsonValue declansator = o.value(QStringLiteral("declansator"));
    if (!declansator.isUndefined()) {
        if (!declansator.isObject())
            return std::nullopt;
        const QJsonObject d = declansator.toObject();
        int campuri[5] = {};
        const char *nume[5] = {"an", "luna", "zi", "ora", "minut"};
        // The bounds make the conversion to int lossless but do not check the calendar. A month of
        // 13 passes here, moment() then has no value for it, and verifica() treats the request as
        // due now.
        for (int i = 0; i < 5; ++i) {
            const auto n = Json::intreg(d.value(QLatin1String(nume[i])));
            if (!n || *n < 0 || *n > 9999)
                return std::nullopt;
            campuri[i] = int(*n);
        }
        c.declansator = ComponenteData{campuri[0], campuri[1], campuri[2], campuri[3], campuri[4]};
    }
    return c;
}

QJsonObject livrataInJsonCentru(const NotificareLivrata &n)
{
    QJsonObject o{{QStringLiteral("identificator"), n.identificator},
                  {QStringLiteral("titlu"), n.titlu},
                  {QStringLiteral("corp"), n.corp},
                  {QStringLiteral("moment"), Timp::textIso(n.moment)},
                  {QStringLiteral("info"), infoInJsonCentru(n.info)}};
    // The id goes out together with its owner, because the reader rejects an id that has no owner
    // beside it.
    if (n.idServiciu != 0) {
        o.insert(QStringLiteral("idServiciu"), qint64(n.idServiciu));
        o.insert(QStringLiteral("proprietar"), n.proprietar);
    }
    if (n.retrasa)
        o.insert(QStringLiteral("retrasa"), true);
    return o;
}

std::optional<NotificareLivrata> livrataDinJsonCentru(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    const QJsonValue id = o.value(QStringLiteral("identificator"));
    const QJsonValue titlu = o.value(QStringLiteral("titlu"));
    const QJsonValue corp = o.value(QStringLiteral("corp"));
    const auto moment = Timp::dinIso(o.value(QStringLiteral("moment")).toString());
    const auto info = infoDinJsonCentru(o.value(QStringLiteral("info")));
    if (!id.isString() || !titlu.isString() || !corp.isString() || !moment || !info)
        return std::nullopt;
    NotificareLivrata n{id.toString(), titlu.toString(), corp.toString(), *moment, *info, 0, {}, false};
    const QJsonValue idServiciu = o.value(QStringLiteral("idServiciu"));
    if (!idServiciu.isUndefined()) {
        const auto numar = Json::intreg(idServiciu);
        const QJsonValue proprietar = o.value(QStringLiteral("proprietar"));
        // Zero means "no id yet" in these records, so a stored id has to be positive and fit an
        // unsigned int.
        if (!numar || *numar <= 0 || *numar > qint64(UINT_MAX) || !proprietar.isString())
            return std::nullopt;
        n.idServiciu = uint(*numar);
        n.proprietar = proprietar.toString();
    }
    const QJsonValue retrasa = o.value(QStringLiteral("retrasa"));
    if (!retrasa.isUndefined()) {
        if (!retrasa.isBool())
            return std::nullopt;
        n.retrasa = retrasa.toBool();
    }
    return n;
}

// A store that cannot be read as a whole is moved out of the way under a new name, so a later
// write never replaces what someone may still want back.
void punDeoparteCentru(const QString &cale)
{
    // Takes the first free name: .necitit, then .necitit-1, up to .necitit-999. Symbolic links are
    // asked about separately because exists() follows them and reports a dangling one as absent.
    for (int i = 0; i < 1000; ++i) {
        const QString tinta = cale + QStringLiteral(".necitit") + (i ? QStringLiteral("-%1").arg(i) : QString());
        if (QFileInfo::exists(tinta) || QFileInfo(tinta).isSymLink())
            continue;
        QFile::rename(cale, tinta);
        return;
    }
}

// The elements of a stored array that decode, the texts of the others in `nedecodate`; none when
// the file is missing. A file whose elements cannot be told apart is put aside and counts as
// missing.
template<typename T, typename Decodor>
QList<T> citesteStocCentru(const QString &cale, Decodor decodeaza, Nedecodate::PeLocuri &nedecodate)
{
    nedecodate.clear();
    std::optional<QByteArray> date;
    try {
        // The application's own record, however long it has grown.
        date = Fisiere::citeste(cale, Fisiere::faraLimita);
    } catch (const Eroare &) {
        punDeoparteCentru(cale);
        return {};
    }
    if (!date)
        return {};
    QList<T> lista;
    // The returned flag tells the walker whether the element was decoded. An element handed over
    // without a value counts as undecoded too.
    const auto citeste = [&](const std::optional<QJsonValue> &v) {
        std::optional<T> element = v ? decodeaza(*v) : std::nullopt;
        if (element)
            lista << *element;
        return element.has_value();
    };
    if (!Nedecodate::elemente(*date, citeste, nedecodate)) {
        // Whatever was gathered before the failure is dropped as well: the file is put aside
        // whole, so the next write must not carry pieces of it.
        nedecodate.clear();
        punDeoparteCentru(cale);
        return {};
    }
    return lista;
}

// The stored array: `lista` through `json`, the texts of `nedecodate` back at their places.
template<typename T, typename InJson>
void scrieStocCentru(const QString &cale, const QList<T> &lista, const Nedecodate::PeLocuri &nedecodate, InJson json)
{
    // The mode 0600 limits the file to its owner, since it holds the titles and texts of
    // notifications.
    Fisiere::scrieAtomicInBucati(
        cale,
        [&](const Fisiere::Scriere &scriere) {
            Json::InBucati text(scriere);
            text.deschideLista();
            Nedecodate::scrieElemente(text, lista.size(), nedecodate, [&](qsizetype i) { return json(lista.at(i)); });
            text.inchide();
        },
        0600);
}

} // namespace

ComponenteData ComponenteData::din(const QDateTime &moment)
{
    // The conversion to local time has to come before the split: 31 January 22:30 UTC, in a zone
    // two hours ahead, gives month 2, day 1, hour 0 and minute 30.
    const QDateTime local = moment.toLocalTime();
    return {local.date().year(), local.date().month(), local.date().day(), local.time().hour(),
            local.time().minute()};
}

std::optional<QDateTime> ComponenteData::moment() const
{
    return Timp::momentLocal(QDate(an, luna, zi), QTime(ora, minut));
}

// An empty clock falls back to the system one, so m_ceas can be called without a check elsewhere.
// The stores are loaded here, but no timer runs until porneste().
CentruNotificari::CentruNotificari(const QString &folder, QDBusConnection magistrala, Ceas ceas, QObject *parinte)
    : QObject(parinte)
    , m_folder(folder)
    , m_magistrala(std::move(magistrala))
    , m_ceas(ceas ? std::move(ceas) : Ceas([] { return QDateTime::currentDateTime(); }))
{
    m_urmatoarea.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent, which on a wait of one hour would be
    // three minutes.
    m_urmatoarea.setTimerType(Qt::PreciseTimer);
    connect(&m_urmatoarea, &QTimer::timeout, this, &CentruNotificari::verifica);
    m_minut.setInterval(60 * 1000);
    connect(&m_minut, &QTimer::timeout, this, &CentruNotificari::verifica);
    incarca();
}

CentruNotificari &CentruNotificari::comun()
{
    // The centre is allocated and not deleted, so no destructor runs during static destruction at
    // exit. Its folder follows identificator(), not identificatorDate(), so the work build keeps
    // its notifications apart from those of the normal build.
    static CentruNotificari *centru = new CentruNotificari(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
            + Aplicatie::identificator(),
        QDBusConnection::sessionBus());
    return *centru;
}

QString CentruNotificari::caleInAsteptare() const
{
    return m_folder + QStringLiteral("/notificari-programate.json");
}

QString CentruNotificari::caleLivrate() const
{
    return m_folder + QStringLiteral("/notificari-livrate.json");
}

void CentruNotificari::incarca()
{
    m_inAsteptare = citesteStocCentru<CerereNotificare>(caleInAsteptare(), &cerereDinJsonCentru, m_inAsteptareNedecodate);
    m_livrate = citesteStocCentru<NotificareLivrata>(caleLivrate(), &livrataDinJsonCentru, m_livrateNedecodate);
}

bool CentruNotificari::salveazaInAsteptare()
{
    try {
        // Run before each write, so a folder removed while the application runs is made again.
        QDir().mkpath(m_folder);
        scrieStocCentru(caleInAsteptare(), m_inAsteptare, m_inAsteptareNedecodate, &cerereInJsonCentru);
    } catch (const Eroare &) {
        return false;
    }
    return true;
}

void CentruNotificari::salveazaLivrate()
{
    try {
        QDir().mkpath(m_folder);
        scrieStocCentru(caleLivrate(), m_livrate, m_livrateNedecodate, &livrataInJsonCentru);
    } catch (const Eroare &) {
        // The record serves the history only; the notification itself still goes out.
    }
}

void CentruNotificari::porneste()
{
    if (m_pornit)
        return;
    // Set before the closing call of verifica(), which returns at once while the flag is false, as
    // does tinteste().
    m_pornit = true;
    // Naming the service makes the bus deliver only what its current owner sends: anyone else on
    // the session bus could otherwise fake a click.
    m_magistrala.connect(serviciuNotificari, caleNotificari, interfataNotificari, QStringLiteral("ActionInvoked"),
                         this, SLOT(laActiune(uint, QString)));
    m_magistrala.connect(serviciuNotificari, caleNotificari, interfataNotificari,
                         QStringLiteral("NotificationClosed"), this, SLOT(laInchidere(uint, uint)));
    m_minut.start();
    // The slots are connected by now, so a quick click on an overdue notification already has a
    // receiver.
    verifica();
}

void CentruNotificari::adauga(const CerereNotificare &cerere)
{
    // Removing before appending leaves one request per added identifier and moves a replaced one
    // to the end: adding A, B and A again leaves B, A.
    m_inAsteptare.removeIf([&](const CerereNotificare &c) { return c.identificator == cerere.identificator; });
    m_inAsteptare.append(cerere);
    // A failed write keeps the request for this run; the caller has nothing to do about it.
    salveazaInAsteptare();
    // Shows the request if it is already due; otherwise the timer is aimed again, as the new one
    // may come before the others.
    if (m_pornit)
        verifica();
}

void CentruNotificari::retrage(const QStringList &identificatori)
{
    // When nothing matched, neither the store nor the timer has to change. Otherwise the timer is
    // aimed again, because it may have been waiting for a request that is now gone.
    if (m_inAsteptare.removeIf([&](const CerereNotificare &c) { return identificatori.contains(c.identificator); }) == 0)
        return;
    salveazaInAsteptare();
    tinteste();
}

void CentruNotificari::seteazaCeas(Ceas ceas)
{
    // The running interval was computed from the old clock, so it is computed again. Requests that
    // are already due by the new clock are not shown here; they wait for the next verifica().
    m_ceas = ceas ? std::move(ceas) : Ceas([] { return QDateTime::currentDateTime(); });
    tinteste();
}

std::optional<QDateTime> CentruNotificari::urmatoareaScadenta() const
{
    std::optional<QDateTime> urmatoarea;
    for (const CerereNotificare &c : m_inAsteptare) {
        // Uses the same rule as verifica(): no trigger, or components that name no moment, means
        // due at the present.
        const QDateTime m = c.declansator ? c.declansator->moment().value_or(acum()) : acum();
        if (!urmatoarea || m < *urmatoarea)
            urmatoarea = m;
    }
    return urmatoarea;
}

void CentruNotificari::verifica()
{
    if (!m_pornit)
        return;
    // One reading of the clock serves the whole pass, so the requests are judged against the same
    // moment and recorded with it.
    const QDateTime acum = m_ceas();
    QList<QPair<QDateTime, CerereNotificare>> scadente;
    QList<CerereNotificare> ramase;
    for (const CerereNotificare &c : std::as_const(m_inAsteptare)) {
        // Components that name no minute cannot wait for one: they are shown now.
        const QDateTime m = c.declansator ? c.declansator->moment().value_or(acum) : acum;
        if (m <= acum)
            scadente.append({m, c});
        else
            ramase.append(c);
    }
    if (scadente.isEmpty()) {
        tinteste();
        return;
    }
    // Oldest due moment first, with ties left in the order of adding: requests for 9:00, 8:00 and
    // 9:00 go out as second, first, third.
    std::stable_sort(scadente.begin(), scadente.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });

    // Out of the store first: a notification the store still held would come again at the next
    // start. When that write fails nothing is shown, and the next check tries again.
    const QList<CerereNotificare> inainte = m_inAsteptare;
    // The save writes m_inAsteptare itself, so the list has to be swapped before it; the copy
    // restores the due requests when the save fails.
    m_inAsteptare = ramase;
    if (!salveazaInAsteptare()) {
        m_inAsteptare = inainte;
        tinteste();
        return;
    }
    // The due requests are local copies that have already left m_inAsteptare, so a slot on livrata
    // that calls adauga(), and through it verifica(), neither disturbs this loop nor shows them
    // twice.
    for (const auto &[moment, c] : std::as_const(scadente)) {
        const NotificareLivrata n{c.identificator, c.titlu, c.corp, acum, c.info, 0, {}, false};
        // The record has to exist before arata() runs, which looks it up to fill in the desktop's
        // id. Slots on livrata still see an id of 0.
        noteazaLivrata(n);
        emit livrata(n);
        // The task is not awaited: control comes back at its first pending reply, and the rest
        // runs from the event loop.
        arata(n, c.sunet);
    }
    tinteste();
}

void CentruNotificari::noteazaLivrata(const NotificareLivrata &notificare)
{
    m_livrate.append(notificare);
    const QDateTime prag = m_ceas().addDays(-zileLivrate);
    // Age is applied first, then the count, cutting from the front where the oldest are: with 203
    // entries left, the first 3 go. An entry exactly 90 days old stays.
    m_livrate.removeIf([&](const NotificareLivrata &n) { return n.moment < prag; });
    if (m_livrate.size() > maximLivrate)
        m_livrate.remove(0, m_livrate.size() - maximLivrate);
    salveazaLivrate();
}

QList<NotificareLivrata> CentruNotificari::afisate() const
{
    // The age is tested again because m_livrate is pruned only when something is delivered, so
    // after a quiet stretch it may hold older entries.
    const QDateTime prag = m_ceas().addDays(-zileLivrate);
    QList<NotificareLivrata> lista;
    for (const NotificareLivrata &n : m_livrate) {
        if (!n.retrasa && n.moment >= prag)
            lista << n;
    }
    return lista;
}

void CentruNotificari::retrage(uint idServiciu, const QString &proprietar)
{
    for (qsizetype i = m_livrate.size() - 1; i >= 0; --i) {
        NotificareLivrata &n = m_livrate[i];
        // Both values must match, since two services may give out the same id. If the entry is
        // already marked, as when a click is followed by a close, the store is not written again.
        if (n.idServiciu == idServiciu && n.proprietar == proprietar) {
            if (n.retrasa)
                return;
            n.retrasa = true;
            salveazaLivrate();
            return;
        }
    }
}

void CentruNotificari::tinteste()
{
    // Stopped first, so that each early return below leaves the timer idle instead of running
    // towards an outdated moment.
    m_urmatoarea.stop();
    if (!m_pornit)
        return;
    const std::optional<QDateTime> urmatoarea = urmatoareaScadenta();
    if (!urmatoarea)
        return;
    const qint64 ms = m_ceas().msecsTo(*urmatoarea);
    // Something already due waits for the minute check (its store could not be written); far
    // moments are aimed at again within the hour, after the wall clock has had time to move.
    if (ms <= 0)
        return;
    // A request due in five hours fires the timer after one; verifica() then finds nothing due and
    // aims again with four to go. The cap also keeps the value within int: 30 days are
    // 2,592,000,000 ms, above its maximum of 2,147,483,647.
    m_urmatoarea.start(int(std::min<qint64>(ms, 60 * 60 * 1000)));
}

// The notification is taken by value because the coroutine outlives the caller's loop variable; a
// reference would dangle after the first wait.
QCoro::Task<> CentruNotificari::arata(NotificareLivrata notificare, bool sunet)
{
    // The centre may be destroyed during either wait. The connection is therefore copied up front,
    // and after the second reply the members are reached through this guard once it has been
    // tested.
    QPointer<CentruNotificari> paza(this);
    QDBusConnection magistrala = m_magistrala;

    const QDBusMessage cerereCapabilitati = QDBusMessage::createMethodCall(
        serviciuNotificari, caleNotificari, interfataNotificari, QStringLiteral("GetCapabilities"));
    QDBusPendingCall apelCapabilitati = magistrala.asyncCall(cerereCapabilitati);
    const QDBusMessage capabilitati = co_await apelCapabilitati;
    // An error or an empty reply counts as no markup support, and the body then goes out as it is.
    const bool marcaj = capabilitati.type() == QDBusMessage::ReplyMessage && !capabilitati.arguments().isEmpty()
                        && capabilitati.arguments().constFirst().toStringList().contains(QStringLiteral("body-markup"));

    // Post titles come from campaign files and may hold "<" or "&": a service that reads markup
    // must see them as text.
    QString corp = notificare.corp;
    if (marcaj) {
        // The ampersand has to be replaced first, or the one in a fresh "&lt;" would be escaped
        // again. In this order "a<b&c" becomes "a&lt;b&amp;c". Only this copy changes; the record
        // keeps the plain text.
        corp.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
        corp.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
        corp.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    }
    QVariantMap indicii{{QStringLiteral("desktop-entry"), Aplicatie::identificator()}};
    if (sunet)
        indicii.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));

    QDBusMessage cerere = QDBusMessage::createMethodCall(serviciuNotificari, caleNotificari, interfataNotificari,
                                                         QStringLiteral("Notify"));
    // The argument types form the D-Bus signature, hence the explicit uint and int. Here 0
    // replaces no earlier notification, -1 leaves the timeout to the service, and the action list
    // pairs a key with its label.
    cerere << Aplicatie::nume() << uint(0) << QString() << notificare.titlu << corp
           << QStringList{actiuneImplicita, QStringLiteral("Deschide")} << indicii << int(-1);
    QDBusPendingCall apel = magistrala.asyncCall(cerere);
    const QDBusMessage raspuns = co_await apel;
    if (!paza || raspuns.type() != QDBusMessage::ReplyMessage || raspuns.arguments().isEmpty())
        co_return;
    const uint id = raspuns.arguments().constFirst().toUInt();
    // Zero marks a missing id in the records, so such a reply leaves nothing that a later signal
    // could be matched to.
    if (id == 0)
        co_return;
    notificare.idServiciu = id;
    // The sender of the reply is the service's unique bus name, the same form serviceOwner()
    // returns, so the two can be compared later.
    notificare.proprietar = raspuns.service();
    for (qsizetype i = paza->m_livrate.size() - 1; i >= 0; --i) {
        NotificareLivrata &n = paza->m_livrate[i];
        // The list may have changed during the waits, so the record is looked up afresh. Requiring
        // an id of 0 lets two records with the same identifier and moment each take the id of a
        // different reply.
        if (n.identificator == notificare.identificator && n.moment == notificare.moment && n.idServiciu == 0) {
            n.idServiciu = id;
            n.proprietar = notificare.proprietar;
            paza->salveazaLivrate();
            break;
        }
    }
    paza->m_afisate.insert(id, notificare);
    // A service may hand out an id again; removing it before appending keeps it in the order list
    // once, so the trimming below drops the map's oldest entries.
    paza->m_ordineAfisate.removeAll(id);
    paza->m_ordineAfisate.append(id);
    while (paza->m_ordineAfisate.size() > maximLivrate)
        paza->m_afisate.remove(paza->m_ordineAfisate.takeFirst());
}

void CentruNotificari::laActiune(uint id, const QString &cheie)
{
    if (cheie != actiuneImplicita)
        return;
    NotificareLivrata notificare;
    if (const auto it = m_afisate.constFind(id); it != m_afisate.cend()) {
        notificare = it.value();
    } else {
        // Shown by an earlier run: followed only while the service that gave the id still owns
        // the name, since a restarted service counts its ids from the start again.
        const QString proprietar = m_magistrala.interface()->serviceOwner(serviciuNotificari).value();
        // The newest match wins. An empty owner, when nobody holds the service name, matches
        // nothing.
        const auto gasita = std::find_if(m_livrate.crbegin(), m_livrate.crend(), [&](const NotificareLivrata &n) {
            return n.idServiciu == id && !proprietar.isEmpty() && n.proprietar == proprietar;
        });
        if (gasita == m_livrate.crend())
            return;
        // Copied out, because slots on clic may change the list this iterator points into.
        notificare = *gasita;
    }
    // Marked before the signal goes out, so a slot that reads afisate() no longer finds the
    // clicked record there.
    retrage(id, notificare.proprietar);
    emit clic(notificare);
}

void CentruNotificari::laInchidere(uint id, uint motiv)
{
    // An unknown id yields a default value whose idServiciu is 0, which is tested below. The map
    // forgets the id whatever the reason for closing; a later click can still be matched through
    // m_livrate.
    NotificareLivrata notificare = m_afisate.value(id);
    if (m_afisate.remove(id))
        m_ordineAfisate.removeAll(id);
    // Only what the user dismissed leaves the desktop for good; an expired notification may still
    // sit in the desktop's list.
    constexpr uint inchisaDeUtilizator = 2;
    if (motiv != inchisaDeUtilizator)
        return;
    if (notificare.idServiciu != 0) {
        retrage(id, notificare.proprietar);
        return;
    }
    // The id is not in this run's map, so it can only be matched to a stored record through the
    // present owner of the service name.
    const QString proprietar = m_magistrala.interface()->serviceOwner(serviciuNotificari).value();
    if (!proprietar.isEmpty())
        retrage(id, proprietar);
}

#include "moc_centrunotificari.cpp"
