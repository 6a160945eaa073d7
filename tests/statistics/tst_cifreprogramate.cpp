#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "publishing/jurnalpublicari.h"
#include "server/statistici.h"
#include "statistics/cifrepostari.h"
#include "statistics/statisticiconturi.h"

#include <QJsonArray>
#include <QTemporaryDir>

namespace {

// The id and text are the same for all posts built here, so tests tell posts apart by source,
// target and date; give posts in one journal different sources, or the expected lists become
// ambiguous.
PostarePublicata postareProgramata(const QString &tinta, const QString &sursa, const QDateTime &data)
{
    PostarePublicata p;
    p.tinta = tinta;
    p.sursa = sursa;
    p.data = data;
    p.id = QStringLiteral("1790");
    p.text = QStringLiteral("Croissant cu fistic 🥐 la 👍🏽 preț");
    return p;
}

// Keeps the order of the posts, so comparing the result also checks the order in which they were
// handed over.
QStringList surseProgramate(const QList<PostarePublicata> &postari)
{
    QStringList r;
    for (const PostarePublicata &p : postari)
        r << p.sursa;
    return r;
}

// One call of the per-post operation, as the timers made it.
struct ApelCifre
{
    QStringList surse;
    QUuid firma;
    QString folder;
};

} // namespace

// The timers that read the figures of posts at one and two days and of stories during their first
// day, and the capture of the followers-online replies.
class TestCifreProgramate : public QObject
{
    Q_OBJECT

    QList<ApelCifre> m_apeluri;
    // The operation found by init, held so that cleanup can put it back.
    Statistici::CifrePostariZilnic m_operatieVeche;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{7e6d5c4b-3a29-4817-a6f5-e4d3c2b1a098}"));
    const QUuid m_aDoua = QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-4697-8877-665544332211}"));

    // Goes through the journal's own path and encoder, so the timers find and decode it as they
    // would a journal written by the application.
    void scrieJurnal(const QString &folder, const QList<PostarePublicata> &postari)
    {
        FisiereDeTest::scrieFisier(JurnalPublicari::caleJurnal(folder), JurnalPublicari::codeaza(postari));
    }

private slots:
    // Qt Test runs this before every test function and data row. The old operation must be saved
    // before the assignment below overwrites it, otherwise cleanup would restore the recorder
    // itself.
    void init()
    {
        m_apeluri.clear();
        m_operatieVeche = Statistici::cifrePostariZilnic();
        // The accessor returns a reference, so assigning to it changes what the timers call. The
        // lambda never waits, but its co_return makes it a coroutine and thus a valid Task. It
        // captures this, so it must not stay installed longer than the test object lives.
        Statistici::cifrePostariZilnic() = [this](QList<PostarePublicata> postari, QUuid firma, QString folder) -> QCoro::Task<> {
            m_apeluri.append({surseProgramate(postari), firma, folder});
            co_return;
        };
    }
    // Runs after a failed test too, so a replaced operation does not leak into the next one.
    void cleanup() { Statistici::cifrePostariZilnic() = m_operatieVeche; }

    // The rows fix two half-open windows: from 24 h up to but excluding 30 h, and from 48 h up to
    // but excluding 54 h. A post is due inside a window if the reading for that window is not
    // stored yet.
    void postariScadente_data()
    {
        QTest::addColumn<QString>("tinta");
        QTest::addColumn<QString>("sursa");
        QTest::addColumn<qint64>("secunde"); // age
        QTest::addColumn<QStringList>("citite"); // readings already stored
        QTest::addColumn<bool>("scadenta");
        const qint64 h = 3600;
        QTest::newRow("25 h, nimic stocat") << "instagram" << "mac:1" << 25 * h << QStringList{} << true;
        QTest::newRow("23:59 h") << "instagram" << "mac:1" << 24 * h - 60 << QStringList{} << false;
        QTest::newRow("24 h fix") << "instagram" << "mac:1" << 24 * h << QStringList{} << true;
        // 30 h less 36 s is 107964 s, or 29.99 h: still inside the first window, while the next
        // row at exactly 30 h is out.
        QTest::newRow("29,99 h") << "facebookVideo" << "mac:1" << 30 * h - 36 << QStringList{} << true;
        QTest::newRow("30 h fix") << "instagram" << "mac:1" << 30 * h << QStringList{} << false;
        QTest::newRow("25 h, citită la o zi") << "instagram" << "mac:1" << 25 * h << QStringList{"la_24h"} << false;
        // Between the windows nothing is due, whether or not the first reading was made.
        QTest::newRow("31 h, citită la o zi") << "instagram" << "mac:1" << 31 * h << QStringList{"la_24h"} << false;
        QTest::newRow("47,9 h") << "threads" << "mac:1" << 48 * h - 360 << QStringList{} << false;
        // The one-day reading does not count for the second window, so the post is due again as
        // soon as it reaches 48 h.
        QTest::newRow("48 h fix") << "threads" << "mac:1" << 48 * h << QStringList{"la_24h"} << true;
        QTest::newRow("49 h, citită la două zile") << "instagram" << "mac:1" << 49 * h << QStringList{"la_24h", "la_48h"} << false;
        QTest::newRow("54 h fix") << "instagram" << "mac:1" << 54 * h << QStringList{} << false;
        // The next two rows cover the shape of the target: neither a part after the slash nor a
        // leading slash may stop a post from being recognised.
        QTest::newRow("cu sub-cheie") << "facebook/102938" << "programare:7" << 25 * h << QStringList{} << true;
        QTest::newRow("tinta începe cu /") << "/linkedinVideo" << "programare:7" << 25 * h << QStringList{} << true;
        // From here on the age is right, 25 h with nothing stored, and the source or the target
        // alone rules the post out.
        QTest::newRow("din link") << "instagram" << "link:https://instagram.com/p/x" << 25 * h << QStringList{} << false;
        QTest::newRow("story") << "facebookStory" << "mac:1" << 25 * h << QStringList{} << false;
        QTest::newRow("tiktok") << "tiktok" << "mac:1" << 25 * h << QStringList{} << false;
        QTest::newRow("google") << "googleBusiness" << "mac:1" << 25 * h << QStringList{} << false;
    }
    void postariScadente()
    {
        QFETCH(QString, tinta);
        QFETCH(QString, sursa);
        QFETCH(qint64, secunde);
        QFETCH(QStringList, citite);
        QFETCH(bool, scadenta);
        // A fixed UTC time makes the ages exact to the second, which the rows at 24, 30, 48 and 54
        // h depend on.
        const QDateTime acum(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC);
        const PostarePublicata p = postareProgramata(tinta, sursa, acum.addSecs(-secunde));
        CifrePostare stocat;
        // The key comes from the function under test's own module, so the stored entry matches the
        // post. The entry exists even when the row lists no readings, which shows that an entry
        // without the right reading does not spare a post.
        stocat.cheie = Statistici::cheieCifrePostare(p);
        stocat.adus = acum;
        // One value serves both slots, since the rows differ in which slot is filled and not in
        // the figures.
        const CitireLaVarsta citire{{{"Aprecieri", 12}}, acum, 25.0};
        if (citite.contains("la_24h"))
            stocat.la24h = citire;
        if (citite.contains("la_48h"))
            stocat.la48h = citire;
        const QMap<QString, CifrePostare> stocate{{stocat.cheie, stocat}};
        QCOMPARE(Statistici::postariDeCitit({p}, stocate, acum).size(), scadenta ? 1 : 0);
    }

    // Both timers over three businesses: one with posts and stories, one whose folder was
    // deleted, one without a folder.
    void cronometreleCitescCeEScadent()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Brutăria Ioana 🥖";
        QDir().mkpath(folder);
        // The timers are given no time, so ages are counted back from the real clock. The two
        // stories near the one-day limit lie 60 s on either side of it: the younger one stays
        // eligible as long as the story timer runs within a minute of this line.
        const QDateTime acum = QDateTime::currentDateTimeUtc();
        // The expected lists below follow the order of these entries. Each timer has to pass over
        // the posts meant for the other, as well as the link and the TikTok post.
        scrieJurnal(folder, {postareProgramata("instagram", "mac:zi", acum.addSecs(-25 * 3600)),
                             postareProgramata("instagram", "mac:citita", acum.addSecs(-31 * 3600)),
                             postareProgramata("instagram", "mac:zi-citita", acum.addSecs(-25 * 3600)),
                             postareProgramata("instagramStory", "mac:story-vechi", acum.addSecs(-86400 - 60)),
                             postareProgramata("facebookStory/101", "mac:story", acum.addSecs(-(24 * 3600 - 60))),
                             postareProgramata("instagram", "link:https://instagram.com/p/x", acum.addSecs(-25 * 3600)),
                             postareProgramata("instagram", "mac:doua-zile", acum.addSecs(-49 * 3600)),
                             postareProgramata("instagramStory", "mac:story-viitor", acum.addSecs(3600)),
                             postareProgramata("tiktok", "mac:tiktok", acum.addSecs(-3600))});
        // A one-day reading already kept spares the post at 25 hours; the two-day one is still due.
        InstantaneuPostari stocat;
        // The key is written out by hand as source, bar, target, for example
        // "mac:zi-citita|instagram". It has to equal the key computed for the journal's post, or
        // the reading would not be found and that post would turn up as due.
        for (const QString sursa : {"mac:zi-citita", "mac:doua-zile"}) {
            CifrePostare c;
            c.cheie = sursa + "|instagram";
            c.adus = acum;
            c.la24h = CitireLaVarsta{{{"Aprecieri", 12}}, acum, 25.0};
            stocat.postari.insert(c.cheie, c);
        }
        FisiereDeTest::scrieFisier(folder + "/.statistici-postari.json", QJsonDocument(stocat.json()).toJson());
        // The two unusable entries come first, so the timer must get past a missing folder and an
        // absent one before it reaches the business that has posts.
        const QList<QPair<QUuid, std::optional<QString>>> firme{
            {m_aDoua, dir.path() + "/stearsă"}, {m_aDoua, std::nullopt}, {m_firma, folder}};

        // One call carries all due stories of the business, hence a size of 1 for two posts. A
        // story dated an hour ahead counts as being in its first day.
        asteapta(Statistici::actualizeazaCifreStory(firme));
        QCOMPARE(m_apeluri.size(), 1);
        QCOMPARE(m_apeluri.at(0).surse, (QStringList{"mac:story", "mac:story-viitor"}));
        QCOMPARE(m_apeluri.at(0).firma, m_firma);
        QCOMPARE(m_apeluri.at(0).folder, folder);

        // Both timers report to the same recorder, so the story call has to go before the second
        // timer is counted.
        m_apeluri.clear();
        asteapta(Statistici::actualizeazaCifrePostari(firme));
        QCOMPARE(m_apeluri.size(), 1);
        // The post at 31 h is missing because it lies between the windows, although nothing is
        // stored for it.
        QCOMPARE(m_apeluri.at(0).surse, (QStringList{"mac:zi", "mac:doua-zile"}));
        QCOMPARE(m_apeluri.at(0).firma, m_firma);

        // Nothing due: no reading at all.
        scrieJurnal(folder, {postareProgramata("instagram", "mac:veche", acum.addDays(-10))});
        // At ten days the post is past both windows and is no story. An empty selection must lead
        // to no call, not to a call with an empty list.
        m_apeluri.clear();
        asteapta(Statistici::actualizeazaCifreStory(firme));
        asteapta(Statistici::actualizeazaCifrePostari(firme));
        QVERIFY(m_apeluri.isEmpty());
    }

    // A business that fails does not keep the next one from being read.
    void oFirmaCareCadeNuOpresteUrmatoarea()
    {
        QTemporaryDir dir;
        const QDateTime acum = QDateTime::currentDateTimeUtc();
        // Both businesses get a story one minute old, so each has something due and a missing call
        // can only come from the failure.
        for (const QString nume : {"a", "b"}) {
            QDir().mkpath(dir.filePath(nume));
            scrieJurnal(dir.filePath(nume), {postareProgramata("facebookStory", "mac:" + nume, acum.addSecs(-60))});
        }
        // Replaces the recorder set by init; cleanup still restores the original. The call is
        // recorded before the throw, so the failing business is counted too. The exception travels
        // in the Task and surfaces where the timer awaits it.
        Statistici::cifrePostariZilnic() = [this](QList<PostarePublicata> postari, QUuid firma, QString folder) -> QCoro::Task<> {
            m_apeluri.append({surseProgramate(postari), firma, folder});
            if (firma == m_aDoua)
                throw std::runtime_error("rețea căzută");
            co_return;
        };
        // The failing business must come first, otherwise the second call would prove nothing.
        asteapta(Statistici::actualizeazaCifreStory({{m_aDoua, dir.filePath("a")}, {m_firma, dir.filePath("b")}}));
        QCOMPARE(m_apeluri.size(), 2);
        QCOMPARE(m_apeluri.at(1).surse, QStringList{"mac:b"});
    }

    // The key lists are in sorted order, because QJsonObject::keys() returns them so; a space
    // sorts before an underscore, which puts "page_fans_online 2" ahead of
    // "page_fans_online_per_day". The suffix keeps the second page's reply from replacing the
    // first one's under the same key.
    void oreOnline_data()
    {
        QTest::addColumn<bool>("instagram");
        QTest::addColumn<bool>("pagini");
        QTest::addColumn<QStringList>("chei");
        QTest::newRow("instagram și două pagini")
            << true << true
            << QStringList{"facebook.page_fans_online", "facebook.page_fans_online 2", "facebook.page_fans_online_per_day",
                           "facebook.page_fans_online_per_day 2", "instagram.online_followers", "instagram.online_followers.me"};
        QTest::newRow("doar pagini") << false << true
                                     << QStringList{"facebook.page_fans_online", "facebook.page_fans_online 2",
                                                    "facebook.page_fans_online_per_day", "facebook.page_fans_online_per_day 2"};
        QTest::newRow("nimic conectat") << false << false << QStringList{};
    }
    void oreOnline()
    {
        QFETCH(bool, instagram);
        QFETCH(bool, pagini);
        QFETCH(QStringList, chei);
        ServerDeTest server;
        // Must come before the capture, so that its requests go to the local server.
        toateInterfeteleSpre(server.adresa());
        // All rows use the same business, so accounts stored by an earlier row have to be removed
        // or "nimic conectat" would find them.
        for (const Retea r : toateRetelele())
            Seif::sterge(m_firma, r);
        if (instagram)
            scrieInSeif(m_firma, Retea::instagram,
                        {{"access_token", "tok-ig"}, {"cont", QJsonObject{{"id", "178400"}, {"utilizator", "brutaria.ioana"}}}});
        // Three pages are known but two are chosen. The unchosen 303 stands between them, so
        // taking the first two pages of the list would be caught.
        if (pagini)
            scrieInSeif(m_firma, Retea::facebook,
                        {{"access_token", "tok-utilizator"},
                         {"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", "Brutăria Ioana 🥖"}, {"access_token", "tok-101"}},
                                               QJsonObject{{"id", "303"}, {"nume", "Nebifată"}, {"access_token", "tok-303"}},
                                               QJsonObject{{"id", "202"}, {"nume", "Ioana Express 🇷🇴"}, {"access_token", "tok-202"}}}},
                         {"paginiAlese", QJsonArray{"101", "202"}}});
        // A refused insight is kept too, with the network's own error.
        const QJsonObject refuz{{"error", QJsonObject{{"message", "(#100) metric online_followers indisponibil"}}}};
        // The refusal on the first Instagram request must not stop the ones after it: the expected
        // list still holds the second one and those of the pages.
        server.raspundeJson("/v26.0/178400/insights", 400, refuz);
        server.raspundeJson("/v26.0/me/insights", 200, QJsonObject{{"data", QJsonArray{}}});
        for (const QString pagina : {"101", "202"})
            server.raspundeJson("/v26.0/" + pagina + "/insights", 200, QJsonObject{{"data", QJsonArray{}}});
        const QString fisier = Statistici::folderBrut() + "/ore-online-brut.json";
        // The file name is the same for all rows, so a file left by an earlier one could pass for
        // this row's result.
        QFile::remove(fisier);

        asteapta(Statistici::captureazaOreOnline(m_firma));

        // Built in the order the requests must arrive: Instagram by account id, then by "me", then
        // both metrics of page 101 before those of page 202.
        QStringList asteptate;
        if (instagram)
            asteptate << "/v26.0/178400/insights?metric=online_followers&period=lifetime"
                      << "/v26.0/me/insights?metric=online_followers&period=lifetime";
        if (pagini) {
            for (const QString pagina : {"101", "202"})
                asteptate << "/v26.0/" + pagina + "/insights?metric=page_fans_online&period=day"
                          << "/v26.0/" + pagina + "/insights?metric=page_fans_online_per_day&period=day";
        }
        QStringList tinte;
        for (const ServerDeTest::Cerere &c : server.cereri())
            tinte << QString::fromUtf8(c.tinta);
        // Comparing whole lists also catches extra or repeated requests. With nothing connected
        // both are empty, so the capture must send none.
        QCOMPARE(tinte, asteptate);
        const QJsonObject scris = QJsonDocument::fromJson(FisiereDeTest::continut(fisier)).object();
        QCOMPARE(scris.keys(), chei);
        if (instagram)
            QCOMPARE(scris.value("instagram.online_followers").toObject(), refuz);

        // Recording is off again: the next ordinary gathering records nothing.
        Statistici::Brut &brut = Statistici::Brut::comun();
        // The recorder is shared by the process, so its fields are read with its lock held; the
        // locker releases it at the end of the test.
        QMutexLocker blocare(&brut.lacat);
        QVERIFY(!brut.activ);
        QVERIFY(brut.date().isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestCifreProgramate)
#include "tst_cifreprogramate.moc"
