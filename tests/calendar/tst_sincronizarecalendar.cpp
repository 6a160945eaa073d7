/*
 * Tests how the calendar learns what became of each scheduled post. The pure functions of
 * SincronizareCalendar are fed lists built by small makers: server jobs and held films form a map
 * keyed by job id, the published log is then matched onto it, and the result names the posts still
 * to tick. Other tests run whole passes of StareCalendar against a loopback server, with campaigns
 * and logs written in a temporary folder. Job ids tie it all together, and they depend on the
 * campaign's folder, so a test on disk must compute them from the real path. Reuse of earlier
 * results is checked by object identity, not just by equal content.
 */
#include "asteptaredetest.h"
#include "calendar/starecalendar.h"
#include "ceasdetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "platform/setari.h"
#include "scheduling/programare.h"
#include "scheduling/sincronizarecalendar.h"
#include "server/seif.h"
#include "serverdetest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// No such folder is needed on disk: it serves campaigns built in memory and their job ids. Its
// last part, "Crăciun 🎄", is what log entries carry as their campaign.
const QString folderCraciun = QStringLiteral("/date/Firme/Brutăria 🇷🇴/Campanii/Crăciun 🎄");
// Held films count only when they carry this id, and the cancel test expects it in the X-Firma
// header.
const QUuid firmaNoastra(QStringLiteral("{5b1e0c2a-7d3f-4c55-9a1b-2f6e8d4c0b11}"));

// Folder and post together give the id, so "p1" of another campaign is another job.
QString idP(const QString &postare)
{
    return Programare::idProgramare(folderCraciun, postare);
}

// `rezultate` stays empty, so any results a test finds on such a job can only have come from the
// log.
ProgramareServer job(const QString &postare, const QString &stare, double cand = 1000)
{
    ProgramareServer p;
    p.id = idP(postare);
    p.stare = stare;
    p.cand = cand;
    return p;
}

// The publishing moment is fixed at 20 December 2026, 09:00 UTC, because trecerea() works out the
// expected job moment from it.
PostariAmanate::Film film(const QString &postare, const QUuid &firma)
{
    PostariAmanate::Film f;
    f.id = idP(postare);
    f.firma = firma;
    f.campanie = QStringLiteral("Crăciun 🎄");
    f.postare = postare;
    f.titlu = QStringLiteral("Colinde 👩‍👩‍👧");
    f.cand = QDateTime(QDate(2026, 12, 20), QTime(9, 0), Qt::UTC);
    return f;
}

// Without `postare` the entry carries no campaign either, and can be matched only through its
// source. `zi` goes into both the date and the link, so the link tells which of two entries was
// used.
PostarePublicata intrare(const QString &sursa, const QString &tinta, std::optional<QString> postare = std::nullopt,
                         int zi = 20)
{
    PostarePublicata e;
    e.sursa = sursa;
    e.tinta = tinta;
    e.data = QDateTime(QDate(2026, 12, zi), QTime(9, 0), Qt::UTC);
    e.link = QStringLiteral("https://exemplu.ro/%1/%2").arg(tinta).arg(zi);
    if (postare) {
        e.campanie = QStringLiteral("Crăciun 🎄");
        e.postare = postare;
    }
    return e;
}

// The campaign's name is longer than the last part of its folder, while log entries hold only that
// last part. Matching the log by the displayed name would therefore find nothing here.
Campanie campaniaCraciun(const QSet<QString> &postate = {})
{
    Campanie c;
    c.folder = folderCraciun;
    c.nume = QStringLiteral("Crăciun 🎄 la Brutăria 🇷🇴");
    for (const QString &id : {QStringLiteral("p1"), QStringLiteral("p2")}) {
        PostareCampanie p;
        p.id = id;
        // p1 falls on 20 December and p2 on the 24th.
        p.data = QDate(2026, 12, id == u"p1" ? 20 : 24);
        p.titlu = QStringLiteral("Ajun 👍🏽 %1").arg(id);
        c.postari << p;
    }
    c.postate = postate;
    return c;
}

// A log of one entry: the Christmas campaign's post `postare` gone out on Instagram.
void scrieJurnalCraciun(const QString &jurnal, const QString &postare)
{
    // The source is no job id, so the entry can be matched only by campaign and post. Logs for
    // "p1" and "p2" have the same length, so a rewrite from one to the other leaves the file's
    // size unchanged.
    FisiereDeTest::scrieFisier(jurnal, QStringLiteral(R"([{"tinta":"instagram","data":"2026-12-24T10:00:00Z",)"
                                                      R"("sursa":"mac:1","campanie":"Crăciun 🎄","postare":"%1"}])")
                                           .arg(postare)
                                           .toUtf8());
}

// Counts the files put in place under a name in watched folders: an atomic write is one rename.
class ScrieriDeTest
{
public:
    // Non-blocking, because puse() reads until the queue is empty; a blocking descriptor would
    // hang the test at that last read.
    ScrieriDeTest()
        : m_fd(inotify_init1(IN_NONBLOCK))
    {
    }
    // Closing the descriptor also drops its watches.
    ~ScrieriDeTest() { ::close(m_fd); }
    // Only renames into the folder are reported, under the final name, so writing the temporary
    // file adds nothing to the count. The folder must exist already, and writes made before this
    // call are not seen.
    void urmareste(const QString &folder) { inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO); }
    // The names put in place since the last call, one entry per write.
    QStringList puse()
    {
        // Two writes of the same file stay two entries: inotify merges only identical events, and
        // each rename has its own cookie.
        QStringList nume;
        // The events are read in place through a cast, so the buffer needs the alignment of
        // inotify_event.
        alignas(inotify_event) char tampon[8192];
        // Ends when read() gives -1 because nothing is queued. One read can bring several events,
        // hence the inner loop.
        for (ssize_t n; (n = ::read(m_fd, tampon, sizeof tampon)) > 0;) {
            for (ssize_t i = 0; i < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(tampon + i);
                // An event about the watched folder itself has no name and a `len` of 0.
                if (e->len)
                    nume << QFile::decodeName(e->name);
                // Events vary in length: the name follows the struct, and `len` already counts its
                // zero padding. Stepping by the struct's size alone would land inside the name.
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return nume;
    }

private:
    int m_fd;
};

} // namespace

// The calendar's synchronisation: how the server's jobs, the held films and the log of published
// posts make the jobs the cards show, which posts get ticked, and the pass and the cancel against a
// loopback server.
class TestSincronizareCalendar : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Made anew for each test, so campaigns and logs of one test cannot reach the next.
    QTemporaryDir *m_dir = nullptr;
    QString m_campanii;
    // Written into each campaign's "firma" field and given to the calendar as its business, which
    // is how the campaigns on disk come to be shown.
    const QString m_firma = QStringLiteral("Brutăria 🇷🇴");

    // Writes a campaign with posts p1 and p2 and returns its folder, from which the job ids must
    // be computed. The campaign's name is the same whatever the folder, so two campaigns made here
    // differ only by path.
    QString campaniePeDisc(const QString &folder)
    {
        const QString cale = m_campanii + u'/' + folder;
        const QByteArray text = QStringLiteral(
            R"({"nume": "Crăciun 🎄", "firma": "%1", "inceput": "2026-12-01", "sfarsit": "2027-01-10", "postari": [
                {"id": "p1", "data": "2026-12-20", "ora": "09:00", "titlu": "Colinde 👩‍👩‍👧", "retele": ["facebook"]},
                {"id": "p2", "data": "2026-12-24", "titlu": "Ajun 🇷🇴"}]})").arg(m_firma).toUtf8();
        FisiereDeTest::scrieFisier(cale + QStringLiteral("/campanie.json"), text);
        return cale;
    }

    // Gives a calendar with its campaigns already loaded, so they have to be on disk before the
    // call. Without `folderFirma` there is no working folder, and so no published log to take part
    // in the passes.
    std::unique_ptr<StareCalendar> calendar(std::optional<QString> folderFirma = std::nullopt)
    {
        auto stare = std::make_unique<StareCalendar>(m_firma, StareCalendar::Carlige{}, new StareCampanii(false),
                                                     nullptr);
        // The campaigns' state is created with new; as a child of the calendar it is destroyed
        // together with it.
        stare->stare()->setParent(stare.get());
        stare->setServer(firmaNoastra, [folderFirma] { return folderFirma; });
        // Loads at once, without the event loop: trecereaCuServerul() counts the campaigns right
        // after this returns.
        stare->stare()->incarcaAcum(m_firma);
        return stare;
    }

    // The list travels as an object with the jobs under "programari", not as a bare array.
    static QByteArray listaJoburi(const QJsonArray &joburi)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("programari"), joburi}}).toJson(QJsonDocument::Compact);
    }

    // "rezultate" is empty even for a finished job, so a tick made from such an answer rests on
    // "stare" alone.
    static QJsonObject jobJson(const QString &id, const QString &stare)
    {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("cand"), 1.7664e12},
                           {QStringLiteral("stare"), stare},
                           {QStringLiteral("rezultate"), QJsonObject{}},
                           {QStringLiteral("incercari"), 1}};
    }

public:
    // Done in the constructor, so the variable is set before init() uses Setari.
    TestSincronizareCalendar() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.sincronizare"); }

private slots:
    // The server comes first because its address is needed to point the interfaces at it; the
    // folder setting must be in place before a test makes its calendar.
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        m_dir = new QTemporaryDir;
        const QString principal = m_dir->path() + QStringLiteral("/Principal");
        m_campanii = principal + QStringLiteral("/Campanii");
        QDir().mkpath(m_campanii);
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        // Settings outlast a test: films held by trecereaVedeOriceSchimbare() would otherwise turn
        // up as jobs in a later one.
        Setari::instanta().sterge(PostariAmanate::cheie);
    }
    // The server has the test object as parent, which would keep every test's server alive until
    // the end of the run; it is deleted here instead. Deleting the QTemporaryDir removes its files
    // too.
    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
        delete m_dir;
    }

    // Each row gives the inputs of one pass, the state expected for p1 and p2, the number of
    // networks with a result on p1, and the posts still to tick.
    void trecerea_data()
    {
        using Joburi = QList<ProgramareServer>;
        using Filme = QList<PostariAmanate::Film>;
        using Jurnal = QList<PostarePublicata>;
        QTest::addColumn<Joburi>("joburi");
        QTest::addColumn<Filme>("filme");
        QTest::addColumn<Jurnal>("jurnal");
        QTest::addColumn<QSet<QString>>("postate");
        QTest::addColumn<QString>("stareP1"); // empty: no job
        QTest::addColumn<QString>("stareP2");
        QTest::addColumn<int>("rezultateP1");
        QTest::addColumn<QStringList>("deBifat");

        // The source that ties a log entry to a job: the prefix "programare:" and then the job's
        // id.
        const QString id1 = QStringLiteral("programare:") + idP(QStringLiteral("p1"));
        QTest::newRow("id repetat: ultimul rămâne")
            << Joburi{job("p1", "asteapta"), job("p1", "esuat")} << Filme{} << Jurnal{} << QSet<QString>{}
            << "esuat" << "" << 0 << QStringList{};
        // A cancelled job counts as no job, so the film held here can fill the place under the
        // same id.
        QTest::newRow("anulată: filmul amânat îi ia locul")
            << Joburi{job("p1", "anulata")} << Filme{film("p1", firmaNoastra)} << Jurnal{} << QSet<QString>{}
            << "amanat" << "" << 0 << QStringList{};
        // Same id on both sides, but a job that is still live wins over the film.
        QTest::newRow("job viu păstrat față de film")
            << Joburi{job("p1", "asteapta")} << Filme{film("p1", firmaNoastra)} << Jurnal{} << QSet<QString>{}
            << "asteapta" << "" << 0 << QStringList{};
        // The film's business is a random id, so p2 gets no job at all.
        QTest::newRow("filmul altei firme sărit")
            << Joburi{} << Filme{film("p2", QUuid::createUuid())} << Jurnal{} << QSet<QString>{} << "" << "" << 0
            << QStringList{};
        // The entry names neither campaign nor post; its source alone leads to p1.
        QTest::newRow("jurnal după id")
            << Joburi{} << Filme{} << Jurnal{intrare(id1, "facebook")} << QSet<QString>{} << "gata" << "" << 1
            << QStringList{"p1"};
        // The source "mac:x" points to no job, so p2 is found by the folder's last part and the
        // post id.
        QTest::newRow("jurnal după folder și postare")
            << Joburi{} << Filme{} << Jurnal{intrare("mac:x", "instagram", QStringLiteral("p2"))} << QSet<QString>{}
            << "" << "gata" << 0 << QStringList{"p2"};
        // Three entries give two results: the first two share source and target, facebook, and
        // count once; the third adds linkedin. The two ways of matching, by source and by post,
        // meet in the same job.
        QTest::newRow("duplicate după sursă și țintă")
            << Joburi{} << Filme{}
            << Jurnal{intrare(id1, "facebook", std::nullopt, 20), intrare(id1, "facebook", QStringLiteral("p1"), 21),
                      intrare("mac:y", "linkedin", QStringLiteral("p1"))}
            << QSet<QString>{} << "gata" << "" << 2 << QStringList{"p1"};
        // The log proves the post went out, so it counts as done and gets ticked although its job
        // was cancelled.
        QTest::newRow("anulată dar în jurnal")
            << Joburi{job("p1", "anulata")} << Filme{} << Jurnal{intrare(id1, "facebook")} << QSet<QString>{}
            << "gata" << "" << 1 << QStringList{"p1"};
        // While the job still waits, the log adds no result and asks for no tick.
        QTest::newRow("job viu: jurnalul nu contează")
            << Joburi{job("p1", "asteapta")} << Filme{} << Jurnal{intrare(id1, "facebook")} << QSet<QString>{}
            << "asteapta" << "" << 0 << QStringList{};
        // Both jobs are finished, but p1 is ticked already, so only p2 remains.
        QTest::newRow("gata pe server, deja bifată")
            << Joburi{job("p1", "gata"), job("p2", "gata")} << Filme{} << Jurnal{} << QSet<QString>{"p1"} << "gata"
            << "gata" << 0 << QStringList{"p2"};
    }
    void trecerea()
    {
        QFETCH(QList<ProgramareServer>, joburi);
        QFETCH(QList<PostariAmanate::Film>, filme);
        QFETCH(QList<PostarePublicata>, jurnal);
        QFETCH(QSet<QString>, postate);
        QFETCH(QString, stareP1);
        QFETCH(QString, stareP2);
        QFETCH(int, rezultateP1);
        QFETCH(QStringList, deBifat);

        const QList<Campanie> campanii{campaniaCraciun(postate)};
        // The order matters: the log is matched onto the finished map, in place, because whether
        // an entry counts depends on the job already standing under that id.
        auto m = SincronizareCalendar::hartaJoburilor(joburi, filme, firmaNoastra);
        SincronizareCalendar::potrivesteJurnalul(m, jurnal, campanii);

        // value() gives a default job for an id not in the map, and its empty state equals the ""
        // that stands for "no job" in the rows.
        QCOMPARE(m.value(idP(QStringLiteral("p1"))).stare, stareP1);
        QCOMPARE(m.value(idP(QStringLiteral("p2"))).stare, stareP2);
        if (!stareP1.isEmpty())
            QCOMPARE(m.value(idP(QStringLiteral("p1"))).rezultate.size(), rezultateP1);
        // A held film's job is set 863400 seconds before the post, which is 9 days, 23 hours and
        // 50 minutes: for 20 December 09:00 UTC that is 10 December 09:10 UTC.
        if (stareP1 == u"amanat")
            QCOMPARE(qint64(m.value(idP(QStringLiteral("p1"))).cand),
                     filme.first().cand.toMSecsSinceEpoch() - 863400LL * 1000);
        // With no jobs from the server, "gata" can only come from the log, and the job must say
        // so. The row with a cancelled job is left out of this check.
        if (stareP1 == u"gata" && joburi.isEmpty())
            QCOMPARE(m.value(idP(QStringLiteral("p1"))).dinJurnal, std::optional<bool>(true));
        QStringList bifate;
        // Each pair holds the post id first and the folder second; the order of the pairs is
        // compared too.
        for (const auto &[postare, folder] : SincronizareCalendar::deBifat(m, campanii)) {
            QCOMPARE(folder, folderCraciun);
            bifate << postare;
        }
        QCOMPARE(bifate, deBifat);
    }

    // The posts' job ids are kept from pass to pass; a change of the posts or of the folder, in
    // any order, gives the ids of what the campaign is now.
    void iduriDupaCampaniaDeAcum()
    {
        const Campanie craciun = campaniaCraciun();
        Campanie altePostari = craciun;
        // Writing to the copy detaches its list, so `craciun` keeps its own posts for the later
        // steps.
        altePostari.postari[0].id = QStringLiteral("p3 ⭐");
        Campanie altFolder = craciun;
        altFolder.folder = QStringLiteral("/date/Firme/Brutăria 🇷🇴/Campanii/Revelion 🥂");
        Campanie faraPostari = craciun;
        faraPostari.postari.clear();
        // The order is the test: "aceeasi" may use the kept ids, the changed campaigns may not,
        // and "inapoi" must not get those of the step before it. An empty campaign gives an empty
        // list.
        const QList<std::pair<const char *, Campanie>> pasi{
            {"prima", craciun},        {"aceeasi", craciun}, {"alte postari", altePostari},
            {"alt folder", altFolder}, {"inapoi", craciun},  {"fara postari", faraPostari},
        };
        for (const auto &[pas, campanie] : pasi) {
            QStringList asteptate;
            for (const PostareCampanie &p : campanie.postari)
                asteptate << Programare::idProgramare(campanie.folder, p.id);
            // Compared with ids computed afresh; `pas` names the failing step.
            QVERIFY2(SincronizareCalendar::iduriPostari(campanie) == asteptate, pas);
        }
    }

    // The later of two same-target entries gives the link; the earliest date gives the moment.
    void duplicateleIauUltimaIntrare()
    {
        const QString sursa = QStringLiteral("programare:") + idP(QStringLiteral("p1"));
        auto m = SincronizareCalendar::hartaJoburilor({}, {}, firmaNoastra);
        // "Later" means later in the list, not by date: the entry of the 21st stands after that of
        // the 22nd, so the link must end in /21.
        SincronizareCalendar::potrivesteJurnalul(
            m, {intrare(sursa, "facebook", std::nullopt, 22), intrare(sursa, "facebook", QStringLiteral("p1"), 21)},
            {campaniaCraciun()});
        const ProgramareServer p = m.value(idP(QStringLiteral("p1")));
        QCOMPARE(p.rezultate.value(QStringLiteral("facebook")).link,
                 std::optional<QString>(QStringLiteral("https://exemplu.ro/facebook/21")));
    }

    // Against the server: a finished job ticks the post, also after a hand untick; a server that
    // cannot be reached leaves the jobs as they were; the log in the working folder is read.
    void trecereaCuServerul()
    {
        // The ids come from the folder on disk; idP() would give ids that match no post of this
        // campaign.
        const QString folder = campaniePeDisc(QStringLiteral("Crăciun 🎄"));
        const QString id1 = Programare::idProgramare(folder, QStringLiteral("p1"));
        const QString id2 = Programare::idProgramare(folder, QStringLiteral("p2"));
        m_server->raspunde(QStringLiteral("/programari"), 200,
                           listaJoburi({jobJson(id1, "gata"), jobJson(id2, "asteapta")}));
        auto c = calendar();
        QCOMPARE(c->stare()->campanii().size(), 1);

        // asteapta() waits for the pass to end before the results are read; the string "asteapta"
        // elsewhere is the state of a waiting job.
        asteapta(c->sincronizeaza());
        QCOMPARE(c->programari().value(id1).stare, QStringLiteral("gata"));
        QVERIFY(c->stare()->campanii().first().postate.contains(QStringLiteral("p1")));
        QVERIFY(!c->stare()->campanii().first().postate.contains(QStringLiteral("p2")));

        // The untick goes straight to disk, so the calendar sees it only after the reload. The
        // server still reports p1 finished, which is why the next pass ticks it again.
        Campanii::scrieStare(QStringLiteral("p1"), false, folder);
        c->stare()->incarcaAcum(m_firma);
        QVERIFY(c->stare()->campanii().first().postate.isEmpty());
        asteapta(c->sincronizeaza());
        QVERIFY(c->stare()->campanii().first().postate.contains(QStringLiteral("p1")));

        m_server->raspunde(QStringLiteral("/programari"), 503, QByteArray());
        // Kept to compare the whole map: a 503 must neither empty it nor change any job, and it
        // must not show up as a scheduling error.
        const auto inainte = c->programari();
        asteapta(c->sincronizeaza());
        QCOMPARE(c->programari(), inainte);
        QVERIFY(!c->eroareProgramare());
    }

    // Finished jobs of many posts: each campaign's ticks go in one write of its file, and the
    // cards see all of them after the pass.
    void bifeleOScrierePeCampanie()
    {
        const QString craciun = campaniePeDisc(QStringLiteral("Crăciun 🎄"));
        const QString revelion = campaniePeDisc(QStringLiteral("Revelion 🥂"));
        // p1 is ticked here beforehand, so this campaign's write must add p2 and keep p1. It
        // happens before the folders are watched and is not counted.
        Campanii::scrieStare(QStringLiteral("p1"), true, revelion);
        m_server->raspunde(QStringLiteral("/programari"), 200,
                           listaJoburi({jobJson(Programare::idProgramare(craciun, QStringLiteral("p1")), "gata"),
                                        jobJson(Programare::idProgramare(craciun, QStringLiteral("p2")), "gata"),
                                        jobJson(Programare::idProgramare(revelion, QStringLiteral("p1")), "gata"),
                                        jobJson(Programare::idProgramare(revelion, QStringLiteral("p2")), "gata")}));
        auto c = calendar();
        QCOMPARE(c->stare()->campanii().size(), 2);
        ScrieriDeTest scrieri;
        scrieri.urmareste(craciun);
        scrieri.urmareste(revelion);

        asteapta(c->sincronizeaza());
        // Three ticks are due, two in the first campaign and one in the second, but each folder
        // gets a single rename of stare.json.
        QCOMPARE(scrieri.puse(), (QStringList{u"stare.json"_qs, u"stare.json"_qs}));
        // No reload is asked for here: the pass itself has to bring the new ticks into the
        // campaigns shown.
        for (const Campanie &campanie : c->stare()->campanii())
            QCOMPARE(campanie.postate, (QSet<QString>{u"p1"_qs, u"p2"_qs}));

        // All ticked: the next pass writes nothing.
        asteapta(c->sincronizeaza());
        // The call above emptied the queue, so only writes of this second pass could appear.
        QCOMPARE(scrieri.puse(), QStringList());
    }

    void jurnalulDinFolderulFirmei()
    {
        const QString folder = campaniePeDisc(QStringLiteral("Crăciun 🎄"));
        const QString id2 = Programare::idProgramare(folder, QStringLiteral("p2"));
        const QString firma = m_dir->path() + QStringLiteral("/Brutăria 🇷🇴");
        FisiereDeTest::scrieFisier(firma + QStringLiteral("/.postari-publicate.json"), QStringLiteral(
            R"([{"tinta":"instagram","data":"2026-12-24T10:00:00Z","sursa":"mac:1","campanie":"Crăciun 🎄","postare":"p2"}])")
                                       .toUtf8());
        // The server knows no jobs, so p2 can be finished, and then ticked, only through the log.
        m_server->raspunde(QStringLiteral("/programari"), 200, listaJoburi({}));
        auto c = calendar(firma);
        asteapta(c->sincronizeaza());
        QCOMPARE(c->programari().value(id2).stare, QStringLiteral("gata"));
        QCOMPARE(c->programari().value(id2).dinJurnal, std::optional<bool>(true));
        QVERIFY(c->stare()->campanii().first().postate.contains(QStringLiteral("p2")));
    }

    // A pass every 30 seconds over years of log decodes it again only once the file or the
    // campaigns' posts changed; a log just written is read again at the next pass.
    void jurnalulSeCitesteDoarCandSeSchimba()
    {
        const QString firma = m_dir->path() + QStringLiteral("/Brutăria 🇷🇴");
        const QString jurnal = firma + QStringLiteral("/.postari-publicate.json");
        const auto scrie = [&](const QString &postare) { scrieJurnalCraciun(jurnal, postare); };
        const QList<Campanie> campanii{campaniaCraciun()};
        scrie(QStringLiteral("p2"));
        // With no earlier match to hand over, the log is read and matched from scratch.
        const auto proaspat = SincronizareCalendar::jurnalPotrivit(firma, campanii, nullptr);
        QVERIFY(proaspat->inregistrari.contains(idP(QStringLiteral("p2"))));
        // A log written a moment ago gets no `versiune`, and a match without one is not reused:
        // another write could follow that looks the same from outside. The next call therefore
        // makes a new object.
        QVERIFY(!proaspat->versiune);
        QVERIFY(SincronizareCalendar::jurnalPotrivit(firma, campanii, proaspat) != proaspat);

        // A real wait, long enough for the log to count as settled; from then on its match carries
        // a `versiune`.
        QThread::msleep(2100);
        const auto asezat = SincronizareCalendar::jurnalPotrivit(firma, campanii, nullptr);
        QVERIFY(asezat->versiune);
        // Comparing the pointers proves that the earlier match was handed back, which equal
        // content would not.
        QCOMPARE(SincronizareCalendar::jurnalPotrivit(firma, campanii, asezat), asezat);
        // A reload hands back equal campaigns in new lists, and a tick changes only what went
        // out: the match stands. Another post or another folder is matched again.
        const QList<Campanie> reincarcate(campanii.cbegin(), campanii.cend());
        QCOMPARE(SincronizareCalendar::jurnalPotrivit(firma, reincarcate, asezat), asezat);
        QCOMPARE(SincronizareCalendar::jurnalPotrivit(firma, {campaniaCraciun({u"p1"_qs})}, asezat), asezat);
        Campanie altaPostare = campaniaCraciun();
        altaPostare.postari[1].id = QStringLiteral("p3 ⭐");
        QVERIFY(SincronizareCalendar::jurnalPotrivit(firma, {altaPostare}, asezat) != asezat);
        Campanie altFolder = campaniaCraciun();
        // The folder's last part becomes "Crăciun 🎄 2", which the log's entry does not name.
        altFolder.folder += QStringLiteral(" 2");
        QVERIFY(SincronizareCalendar::jurnalPotrivit(firma, {altFolder}, asezat) != asezat);
        // The known campaign is unchanged, yet adding a second one must also cause a new match.
        QVERIFY(SincronizareCalendar::jurnalPotrivit(firma, {campaniaCraciun(), altFolder}, asezat) != asezat);

        // Same length as the old log, so the change has to be noticed by something other than
        // size. The new match must also lose p2: it replaces the old one and is not merged into
        // it.
        scrie(QStringLiteral("p1"));
        const auto schimbat = SincronizareCalendar::jurnalPotrivit(firma, campanii, asezat);
        QVERIFY(schimbat->inregistrari.contains(idP(QStringLiteral("p1"))));
        QVERIFY(!schimbat->inregistrari.contains(idP(QStringLiteral("p2"))));
    }

    // The pass every 30 seconds with nothing changed hands back what it made, the very map shown,
    // without walking the log's records or the posts; a change of any one input is worked out
    // again, and a pass that left posts to tick is done again until they are written.
    void trecereaFaraSchimbariNuLucreaza()
    {
        const QString firma = m_dir->path() + QStringLiteral("/Brutăria 🇷🇴");
        const QString jurnal = firma + QStringLiteral("/.postari-publicate.json");
        const auto scrieJurnal = [&](const QString &postare) { scrieJurnalCraciun(jurnal, postare); };
        scrieJurnal(QStringLiteral("p2"));
        // Lets the log settle; otherwise its match would not be reused and neither could the pass
        // that rests on it.
        QThread::msleep(2100);

        // All inputs of a pass except the map shown and the earlier result. The initialisers run
        // for each object, so two fresh Intrari are equal without sharing lists. p2 is ticked from
        // the start, which leaves the base pass nothing to tick.
        struct Intrari
        {
            QList<ProgramareServer> joburi{job(u"p1"_qs, u"asteapta"_qs)};
            QList<PostariAmanate::Film> filme;
            QUuid idSeif = firmaNoastra;
            std::optional<QString> folder;
            QList<Campanie> campanii{campaniaCraciun({u"p2"_qs})};
        };
        Intrari baza;
        baza.folder = firma;
        // `aratata` is the map the cards show now, `avuta` the earlier result that may be handed
        // back; nullptr forces the pass to be worked out.
        const auto trece = [](const Intrari &i, const ReguliCalendar::Programari &aratata,
                              std::shared_ptr<const SincronizareCalendar::Trecere> avuta) {
            return SincronizareCalendar::trece(i.joburi, i.filme, i.idSeif, i.folder, i.campanii, aratata, std::move(avuta));
        };
        const auto prima = trece(baza, {}, nullptr);
        // p1 has its state from the server's job, p2 from the log.
        QCOMPARE(prima->harta.value(idP(u"p1"_qs)).stare, u"asteapta"_qs);
        QCOMPARE(prima->harta.value(idP(u"p2"_qs)).stare, u"gata"_qs);
        QVERIFY(prima->deBifat.isEmpty());

        // Equal inputs in new lists, as the server's answer and a reload give them.
        Intrari aceleasi;
        aceleasi.folder = firma;
        const auto aDoua = trece(aceleasi, prima->harta, prima);
        QCOMPARE(aDoua, prima);
        // Not merely an equal map: both share the same data.
        QVERIFY(aDoua->harta.isSharedWith(prima->harta));

        // A map worked out again but equal to the one shown is that very map.
        const ReguliCalendar::Programari aratata = prima->harta;
        QVERIFY(trece(baza, aratata, nullptr)->harta.isSharedWith(aratata));

        // Each entry changes one input of a copy of `baza`. Some leave the map as it was, such as
        // a film held for p1, which loses to the live job; the pass must still give a new result.
        const std::pair<const char *, std::function<void(Intrari &)>> schimbari[] = {
            {"alt job", [](Intrari &i) { i.joburi[0].stare = u"eroare"_qs; }},
            {"un job în plus", [](Intrari &i) { i.joburi << job(u"p2"_qs, u"asteapta"_qs); }},
            {"un film ținut aici", [](Intrari &i) { i.filme << film(u"p1"_qs, firmaNoastra); }},
            {"altă firmă", [](Intrari &i) { i.idSeif = QUuid(u"{0d9c5a44-3f1e-4b7a-8c2d-6e5f4a3b2c1d}"_qs); }},
            {"fără folderul firmei", [](Intrari &i) { i.folder.reset(); }},
            {"o postare bifată de mână", [](Intrari &i) { i.campanii[0].postate.insert(u"p1"_qs); }},
            {"o postare debifată de mână", [](Intrari &i) { i.campanii[0].postate.clear(); }},
            {"altă postare", [](Intrari &i) { i.campanii[0].postari[0].id = u"p3 ⭐"_qs; }},
            {"o campanie nouă", [](Intrari &i) {
                 Campanie c = campaniaCraciun();
                 c.folder += u" 2"_qs;
                 i.campanii << c;
             }},
        };
        for (const auto &[ce, schimba] : schimbari) {
            Intrari alta = baza;
            schimba(alta);
            const auto dupa = trece(alta, prima->harta, prima);
            QVERIFY2(dupa != prima, ce);
            // The same inputs worked out from nothing serve as the measure, so a leftover of the
            // earlier pass in `dupa` would show as a difference.
            const auto dePeAltaParte = trece(alta, {}, nullptr);
            QVERIFY2(dupa->harta == dePeAltaParte->harta, ce);
            QVERIFY2(dupa->deBifat == dePeAltaParte->deBifat, ce);
        }

        // The post unticked by hand is ticked again at every pass until its tick is written.
        Intrari debifata = baza;
        debifata.campanii[0].postate.clear();
        const auto deBifat = trece(debifata, prima->harta, prima);
        QCOMPARE(deBifat->deBifat, (QList<std::pair<QString, QString>>{{u"p2"_qs, folderCraciun}}));
        // The inputs are equal to those of the call before, but that result still had a post to
        // tick, so it may not be handed back.
        QVERIFY(trece(debifata, deBifat->harta, deBifat) != deBifat);

        scrieJurnal(QStringLiteral("p1"));
        const auto jurnalNou = trece(baza, prima->harta, prima);
        QVERIFY(jurnalNou != prima);
        // The log names only p1 now. Its live job keeps its place, and p2, known from the old log
        // alone, has to disappear.
        QVERIFY(!jurnalNou->harta.contains(idP(u"p2"_qs)));
    }

    // The calendar's passes with nothing changed between them, then each input changed in turn:
    // every change shows at the next pass.
    void trecereaVedeOriceSchimbare()
    {
        const QString folder = campaniePeDisc(QStringLiteral("Crăciun 🎄"));
        const auto id = [&folder](const QString &postare) { return Programare::idProgramare(folder, postare); };
        const QString firma = m_dir->path() + QStringLiteral("/Brutăria 🇷🇴");
        const QString jurnal = firma + QStringLiteral("/.postari-publicate.json");
        FisiereDeTest::scrieFisier(jurnal, "[]");
        QThread::msleep(2100);
        // The server's answers in turn: the same list at two passes, then another from the third.
        for (const QString &stareP1 : {u"asteapta"_qs, u"asteapta"_qs, u"esuat"_qs})
            m_server->raspunde(QStringLiteral("/programari"), 200,
                               listaJoburi({jobJson(id(u"p1"_qs), stareP1), jobJson(id(u"p3"_qs), u"gata"_qs)}));
        auto c = calendar(firma);
        asteapta(c->sincronizeaza());
        asteapta(c->sincronizeaza());
        QCOMPARE(c->programari().value(id(u"p1"_qs)).stare, u"asteapta"_qs);
        QVERIFY(c->stare()->campanii().first().postate.isEmpty());

        asteapta(c->sincronizeaza());
        QCOMPARE(c->programari().value(id(u"p1"_qs)).stare, u"esuat"_qs);

        PostariAmanate::Film amanat = film(u"p2"_qs, firmaNoastra);
        // film() computes the id from folderCraciun; this campaign lies in the temporary folder
        // and needs its own id.
        amanat.id = id(u"p2"_qs);
        PostariAmanate::scrie({amanat});
        asteapta(c->sincronizeaza());
        QCOMPARE(c->programari().value(id(u"p2"_qs)).stare, u"amanat"_qs);

        // Another program gives the campaign the post whose job has finished: it is ticked.
        FisiereDeTest::scrieFisier(folder + QStringLiteral("/campanie.json"), QStringLiteral(
            R"({"nume": "Crăciun 🎄", "firma": "%1", "inceput": "2026-12-01", "sfarsit": "2027-01-10", "postari": [
                {"id": "p1", "data": "2026-12-20", "titlu": "Colinde 👩‍👩‍👧"},
                {"id": "p3", "data": "2026-12-25", "titlu": "Crăciun fericit 🎄"},
                {"id": "p5", "data": "2026-12-31", "titlu": "La mulți ani 🥂"}]})").arg(m_firma).toUtf8());
        // The passes do not read the campaigns from disk, so without this reload p3 would stay
        // unknown.
        asteapta(c->reincarca());
        asteapta(c->sincronizeaza());
        QCOMPARE(c->stare()->campanii().first().postate, QSet<QString>{u"p3"_qs});

        FisiereDeTest::scrieFisier(jurnal, QStringLiteral(
            R"([{"tinta":"instagram","data":"2026-12-31T10:00:00Z","sursa":"mac:1","campanie":"Crăciun 🎄","postare":"p5"}])")
                                               .toUtf8());
        asteapta(c->sincronizeaza());
        QCOMPARE(c->programari().value(id(u"p5"_qs)).dinJurnal, std::optional<bool>(true));
        // The tick for p5 is added to that for p3, not written in its place.
        QCOMPARE(c->stare()->campanii().first().postate, (QSet<QString>{u"p3"_qs, u"p5"_qs}));
    }

    void anulareaPeServer()
    {
        const QString id = idP(QStringLiteral("p1"));
        // The server refuses the cancel, and its own text must reach the user unchanged.
        m_server->raspundeJson(QStringLiteral("/programari/") + id, 409,
                               QJsonObject{{QStringLiteral("eroare"), QStringLiteral("Postarea a plecat deja 🇷🇴")}});
        m_server->raspunde(QStringLiteral("/programari"), 200, listaJoburi({}));
        auto c = calendar();
        asteapta(c->anuleazaPeServer(id));

        const auto trimise = m_server->cereriPentru(QStringLiteral("/programari/") + id);
        QCOMPARE(trimise.size(), 1);
        const ServerDeTest::Cerere &r = trimise.first();
        QCOMPARE(r.metoda, QByteArray("DELETE"));
        QCOMPARE(r.tinta, (QStringLiteral("/programari/") + id).toUtf8());
        // The header takes the id without braces and in capitals.
        QCOMPARE(r.antet("X-Firma"), firmaNoastra.toString(QUuid::WithoutBraces).toUpper().toUtf8());
        // No test in this file stores a key, so it must be in the vault as a result of the cancel.
        // A missing one becomes an empty array and fails the size check below.
        const QByteArray cheie = Seif::citesteFirma(firmaNoastra, QStringLiteral("programare")).value_or(QByteArray());
        QCOMPARE(cheie.size(), 43);
        QCOMPARE(r.antet("Authorization"), QByteArray("Bearer ") + cheie);
        QVERIFY(r.corp.isEmpty());
        QCOMPARE(c->eroareProgramare(), std::optional<QString>(QStringLiteral("Postarea a plecat deja 🇷🇴")));
        // A pass follows the cancel.
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/programari")).size(), 1);
    }

    // The loops on a clock moved by hand: a pass at once and the next a full period after it
    // ended, the reload every 3 seconds, nothing once stopped, and a fresh start for another
    // business.
    void bucleleMergPeCeas()
    {
        // Made before the calendar, so the loops start on the clock moved by hand and no real time
        // is waited for.
        CeasDeTest ceas;
        m_server->raspunde(QStringLiteral("/programari"), 200, listaJoburi({jobJson(idP(QStringLiteral("p1")), u"asteapta"_qs)}));
        auto s = calendar();
        s->pornesteBuclele();
        const auto treceri = [this] { return m_server->cereriPentru(QStringLiteral("/programari")).size(); };
        // QTRY runs the event loop until the first pass has stored its job; the clock has not
        // moved, so this pass is the one made at once.
        QTRY_COMPARE(s->programari().size(), 1);
        QCOMPARE(treceri(), 1);
        // 29999 ms is one short of the period. The events are processed so that a pass started too
        // early would get the chance to be counted.
        ceas.avanseaza(29999);
        QCoreApplication::processEvents();
        QCOMPARE(treceri(), 1);
        ceas.avanseaza(1);
        QTRY_COMPARE(treceri(), 2);

        // A campaign written now shows at the next reload, 3 seconds after the last one.
        QCOMPARE(s->stare()->campanii().size(), 0);
        campaniePeDisc(QStringLiteral("Craciun"));
        QCoreApplication::processEvents();
        QCOMPARE(s->stare()->campanii().size(), 0);
        ceas.avanseaza(3000);
        QTRY_COMPARE(s->stare()->campanii().size(), 1);

        s->opresteBuclele();
        // Four full periods go by, and the count must stay at 2.
        ceas.avanseaza(120000);
        QCoreApplication::processEvents();
        QCOMPARE(treceri(), 2);

        s->pornesteBuclele();
        QTRY_COMPARE(treceri(), 3);
        const QUuid alta = QUuid::createUuid();
        // The loops are running, so the change of business alone must bring a pass, without moving
        // the clock. The header then proves it was made for the new id.
        s->setServer(alta, [] { return std::optional<QString>(); });
        QTRY_COMPARE(treceri(), 4);
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/programari")).last().antet("X-Firma"),
                 alta.toString(QUuid::WithoutBraces).toUpper().toUtf8());
        s->opresteBuclele();
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it.
CORVALINA_TEST_MAIN(TestSincronizareCalendar)
#include "tst_sincronizarecalendar.moc"
