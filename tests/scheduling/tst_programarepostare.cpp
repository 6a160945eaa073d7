/*
 * Drives the scheduling of one post and inspects the requests that a loopback server records. A
 * test queues upload keys with cheiDeUrcare(), connects networks with conecteaza(), shapes a post
 * from postare(), and then calls programeaza(), or eroare() when it expects a refusal. The code
 * under test reads its clock through a closure over m_acum, so setting that field decides how far
 * ahead the post lies. init() starts each test with an empty campaign folder, a new company id and
 * no deferred posts; cleanup() also checks that no temporary file is left.
 */
#include "asteptaredetest.h"
#include "imaginidetest.h"
#include "interfetedetest.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/temporar.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"
#include "server/paginisiprofiluri.h"
#include "server/seif.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>


namespace {

const QString titluPostare = QStringLiteral("Cafea cu scorțișoară ☕ 👩‍👩‍👧");
// What every network but Facebook gets: text and hashtags, no title.
const QString textFaraTitlu = QStringLiteral("Vino la noi 👍🏽\n\n#brasov 🇷🇴");

} // namespace

// One campaign post on its way to the server: the moment's two limits, the story film's checks,
// which network gets which medium, the order and number of uploads, the exact job body, and what
// a failure leaves behind.
class TestProgramarePostare : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Lives as long as the test object; init() empties the campaign folder inside it, while files
    // put directly in the root stay outside any campaign.
    QTemporaryDir m_radacina;
    Campanie m_campanie;
    QUuid m_firma;
    // What the code under test takes as now. It is read at each call, so a test may move it
    // between two steps.
    QDateTime m_acum;

    QString cale(const QString &nume) const { return m_campanie.folder + QLatin1Char('/') + nume; }

    // Makes a file of an exact size, with no real image or film in it. Opening for writing empties
    // an existing file first. A write error ends the whole run, since no later check would mean
    // anything.
    static QString fisierDe(const QString &cale, qint64 marime)
    {
        QFile f(cale);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(marime))
            qFatal("nu pot scrie %s", qPrintable(cale));
        return cale;
    }

    // Makes a playable film in the campaign folder. The default of 10 frames a second keeps short
    // clips exact: 0.4 s is 4 frames.
    QString film(const QString &nume, QSize marime, double secunde, double rata = 10)
    {
        const QString c = cale(nume);
        if (MediaDeTest::film(c, marime, secunde, rata, false).isEmpty())
            qFatal("ffmpeg a eșuat");
        return c;
    }

    // A 4:5 photo with enough detail to make a real JPEG.
    QString foto() const
    {
        // Reused within a test, so a second call returns the same file; init() has removed the one
        // from the test before.
        const QString c = cale(QStringLiteral("cafea ☕.jpg"));
        if (!QFileInfo::exists(c) && !ImaginiDeTest::gradient(400, 500).save(c, "JPEG", 95))
            qFatal("nu pot scrie fotografia");
        return c;
    }

    // The text and hashtags here must stay in step with textFaraTitlu, which is the two joined by
    // an empty line. The post has no photo, film or story; a test adds the ones it is about.
    PostareCampanie postare(const QList<Retea> &retele) const
    {
        PostareCampanie p;
        p.id = QStringLiteral("p1-🇷🇴");
        p.data = QDate(2027, 3, 10);
        p.ora = QStringLiteral("10:00");
        p.retele = retele;
        p.titlu = titluPostare;
        p.text = QStringLiteral("Vino la noi 👍🏽");
        p.hashtaguri = QStringLiteral("#brasov 🇷🇴");
        return p;
    }

    void conecteaza(Retea retea, const QByteArray &inregistrare = R"({"access_token":"t"})")
    {
        // Facebook is connected through a ticked page and not through a vault record, so the
        // record passed in is not used for it.
        if (retea == Retea::facebook) {
            const PaginaFacebook pagina{QStringLiteral("17"), QStringLiteral("Cofetăria Ana 🍰"), QStringLiteral("p")};
            Conturi::scriePaginiFacebook({pagina}, m_firma);
            Conturi::bifeazaPaginaFacebook(pagina.id, true, m_firma);
            return;
        }
        Seif::scrie(inregistrare, m_firma, retea);
    }

    // Every upload gets the next key: k1, k2, ...; the job is accepted.
    void cheiDeUrcare(int cate)
    {
        m_server->raspunde(QStringLiteral("/programari"), 200, "{}");
        for (int i = 1; i <= cate; ++i) {
            const QString k = QStringLiteral("k%1").arg(i);
            // The upload address points back at this same server, so the uploaded bytes show up
            // among its requests as well, under /stocare/k1 and so on.
            m_server->raspundeJson(QStringLiteral("/programari/fisier"), 200,
                                   QJsonObject{{"cheie", k}, {"urcare", m_server->adresa().toString() + "/stocare/" + k}});
            m_server->raspunde(QStringLiteral("/stocare/") + k, 200);
        }
    }

    // Matches the whole path: requests to /programari/fisier are not counted as jobs.
    QList<ServerDeTest::Cerere> joburi() const { return m_server->cereriPentru(QStringLiteral("/programari")); }
    QList<ServerDeTest::Cerere> anunturi() const { return m_server->cereriPentru(QStringLiteral("/programari/fisier")); }

    // (type, size) of each announced upload, in order.
    QStringList urcari() const
    {
        QStringList lista;
        for (const auto &c : anunturi()) {
            const QJsonObject o = QJsonDocument::fromJson(c.corp).object();
            lista << o.value("tip").toString() + QLatin1Char(' ') + QString::number(o.value("marime").toInteger());
        }
        return lista;
    }

    // Gives an empty object when no job was sent, so a comparison then fails with a readable
    // difference instead of reading past an empty list.
    QJsonObject corpJob() const
    {
        const auto lista = joburi();
        return lista.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(lista.constLast().corp).object();
    }
    QJsonObject retele() const { return corpJob().value("continut").toObject().value("retele").toObject(); }

    static QStringList temporare() { return QDir(Temporar::folder()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    // True means the job went to the server, false that the post was deferred. An unexpected error
    // is logged with its text and thrown on, so the log says why the test failed.
    bool programeaza(const PostareCampanie &p, bool storyAcum = false)
    {
        try {
            return asteapta(Programare::programeazaPostarea(p, m_campanie, m_firma, storyAcum));
        } catch (const std::exception &e) {
            qWarning() << "programarea a eșuat:" << textEroare(e);
            throw;
        }
    }
    // Several tests have a local variable of this name, which is why they call it as
    // this->eroare().
    QString eroare(const PostareCampanie &p, bool storyAcum = false)
    {
        return textulErorii(Programare::programeazaPostarea(p, m_campanie, m_firma, storyAcum));
    }

public:
    TestProgramarePostare() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.programarepostare"); }

private slots:
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        m_firma = QUuid::createUuid();
        m_campanie = Campanie{};
        // The row's name is part of the folder name and so of the job id. A test without rows has
        // no tag and uses the same folder as the others like it, which is why the folder is
        // removed first.
        m_campanie.folder = m_radacina.filePath(QStringLiteral("Campanii/Primăvară 🌸 %1").arg(QTest::currentDataTag()));
        QDir(m_campanie.folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_campanie.folder));
        // The deferred list is stored outside this object, so it has to be emptied by hand.
        PostariAmanate::scrie({});
        // A day before the post: well inside the server's window.
        m_acum = Programare::momentPostare(postare({})).addDays(-1);
        // Captures the object and not the value, so a later change of m_acum takes effect without
        // setting the clock again.
        Programare::seteazaCeas([this] { return m_acum; });
    }

    void cleanup()
    {
        // Takes the closure out before the test object can go away, as it points into it.
        Programare::seteazaCeas({});
        delete m_server;
        m_server = nullptr;
        // Runs after tests that failed on purpose too, so a prepared file must be removed on the
        // error path as well.
        QVERIFY(temporare().isEmpty());
    }

    void momentul_data()
    {
        QTest::addColumn<qint64>("inainte"); // seconds between now and the post's moment
        QTest::addColumn<QString>("rezultat"); // "trimisa", "amanata" or the refusal
        // 863,400 s is ten days less ten minutes (864,000 - 600), the farthest moment the server
        // is still given directly.
        QTest::newRow("exact 863.400 s") << qint64(863400) << "trimisa";
        QTest::newRow("o secundă în plus") << qint64(863401) << "amanata";
        // 90 × 86,400 = 7,776,000: the limit itself is still accepted, and one second more is
        // refused.
        QTest::newRow("exact 90 de zile") << qint64(7776000) << "amanata";
        QTest::newRow("peste 90 de zile")
            << qint64(7776001)
            << QStringLiteral("„%1” e la peste 90 de zile. Campaniile se programează cu cel mult 90 de zile "
                              "înainte; restul îl programezi mai târziu.")
                   .arg(titluPostare);
    }

    void momentul()
    {
        QFETCH(qint64, inainte);
        QFETCH(QString, rezultat);
        cheiDeUrcare(1);
        conecteaza(Retea::instagram);
        PostareCampanie p = postare({Retea::instagram});
        p.fotografii = {foto()};
        // Places now the given number of seconds before the post, so the row decides the outcome
        // and the post stays the same.
        m_acum = Programare::momentPostare(p).addSecs(-inainte);

        if (rezultat == QLatin1String("trimisa")) {
            QVERIFY(programeaza(p));
            QCOMPARE(joburi().size(), 1);
            // The job's moment travels in milliseconds since 1970, in UTC.
            QCOMPARE(corpJob().value("cand").toDouble(), double(Programare::momentPostare(p).toMSecsSinceEpoch()));
            QVERIFY(PostariAmanate::citeste().isEmpty());
        } else if (rezultat == QLatin1String("amanata")) {
            QVERIFY(!programeaza(p));
            // Deferring is purely local: no photo is uploaded in advance and the server hears
            // nothing.
            QVERIFY(m_server->cereri().isEmpty());
            const auto amanate = PostariAmanate::citeste();
            QCOMPARE(amanate.size(), 1);
            // The deferral has the same id the job will have, which lets a later send find it.
            QCOMPARE(amanate[0].id, Programare::idProgramare(m_campanie.folder, p.id));
        } else {
            QCOMPARE(eroare(p), rezultat);
            QVERIFY(m_server->cereri().isEmpty());
            // A post that is too far ahead is not deferred either; the user has to schedule it
            // again later.
            QVERIFY(PostariAmanate::citeste().isEmpty());
        }
    }

    // Sending a post takes its own earlier deferral off the list.
    void trimisaScoateAmanarea()
    {
        cheiDeUrcare(1);
        conecteaza(Retea::instagram);
        PostareCampanie p = postare({Retea::instagram});
        p.fotografii = {foto()};
        // Deferred by hand, although the clock set in init() is just one day before the post, so
        // programeaza() sends it at once.
        PostariAmanate::amana(p, m_campanie, m_firma);
        QCOMPARE(PostariAmanate::citeste().size(), 1);
        QVERIFY(programeaza(p));
        QVERIFY(PostariAmanate::citeste().isEmpty());
    }

    // Deferred today, handed to the server by the pass once the clock has moved into the window.
    void amanataApoiTrimisaDeTrecere()
    {
        cheiDeUrcare(1);
        conecteaza(Retea::instagram);
        // The pass asks for the company's state before it sends; this reply reports no problems.
        m_server->raspunde(QStringLiteral("/programari/firma"), 200, R"({"probleme":{}})");
        PostareCampanie p = postare({Retea::instagram});
        p.fotografii = {foto()};
        // The pass gets posts from the campaign and not from p, so the post must be in the
        // campaign's own list.
        m_campanie.postari = {p};
        m_acum = Programare::momentPostare(p).addDays(-20);
        QVERIFY(!programeaza(p));
        QCOMPARE(PostariAmanate::citeste().size(), 1);

        // The application's own pass with only the source of campaigns replaced, so the sending
        // itself is the real one.
        PostariAmanate::Trecere trecere = PostariAmanate::Trecere::aplicatiei();
        trecere.campanii = [this] { return QList<Campanie>{m_campanie}; };
        asteapta(PostariAmanate::verifica(trecere));
        // At 20 days the post is still outside the window, so the pass must not even ask about the
        // company.
        QVERIFY(m_server->cereri().isEmpty());

        // 9 days are 777,600 s, below the 863,400 s limit.
        m_acum = Programare::momentPostare(p).addDays(-9);
        asteapta(PostariAmanate::verifica(trecere));
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/programari/firma")).size(), 1);
        QCOMPARE(joburi().size(), 1);
        QCOMPARE(corpJob().value("id").toString(), Programare::idProgramare(m_campanie.folder, p.id));
        QVERIFY(PostariAmanate::citeste().isEmpty());
    }

    // Story film, its cover, a feed film for Facebook and a photo for Telegram (which takes a
    // feed film only in its own proportion): one upload at a time in that order, then exactly one
    // job whose body says where each key goes.
    void jobIntreg()
    {
        cheiDeUrcare(4);
        conecteaza(Retea::facebook);
        conecteaza(Retea::telegram);
        // This record holds a refresh token and no access token, and YouTube still counts as
        // connected.
        conecteaza(Retea::youtube, R"({"refresh_token":"r"})");
        PostareCampanie p = postare({Retea::facebook, Retea::telegram});
        p.story = film(QStringLiteral("story 🎬.mp4"), QSize(36, 64), 1.0);
        QFile story(*p.story);
        QVERIFY(story.open(QIODevice::ReadWrite));
        // A fixed modification time, because the job carries it as storyData in whole seconds; the
        // file's real time would differ on each run. The file must be open for setFileTime() to
        // work.
        QVERIFY(story.setFileTime(QDateTime::fromSecsSinceEpoch(1777636800, Qt::UTC),
                                  QFileDevice::FileModificationTime));
        story.close();
        // Far below the cover's size limit, so it goes up as it is and can be recognised by its
        // 1234 bytes.
        p.storyCoperta = fisierDe(cale("copertă.jpg"), 1234);
        // The networks that get the story film as a video of their own, apart from the networks of
        // the feed post.
        p.film = QList<Retea>{Retea::youtube, Retea::telegram};
        // 64×96 is 2:3. Facebook gets it cut, while Telegram falls back to the photo.
        p.filmFeed = {{Proportie::r2x3, film(QStringLiteral("feed.mp4"), QSize(64, 96), 0.4)}};
        p.fotografii = {foto()};

        QVERIFY(programeaza(p));

        const QString dimStory = QString::number(QFileInfo(*p.story).size());
        const QStringList u = urcari();
        QCOMPARE(u.size(), 4);
        // The story and its cover go up untouched, so their sizes are known in advance; the next
        // two files are prepared first and are checked by type alone.
        QCOMPARE(u.mid(0, 2), (QStringList{"video/mp4 " + dimStory, "image/jpeg 1234"}));
        // The feed film goes up cut to Facebook's proportion.
        QVERIFY(u[2].startsWith("video/mp4 "));
        QVERIFY(u[3].startsWith("image/jpeg "));
        QCOMPARE(joburi().size(), 1);
        // The job leaves only after the last upload.
        QCOMPARE(m_server->cereri().constLast().cale, QStringLiteral("/programari"));

        // Keys follow the upload order: k1 is the story, shared by YouTube and Telegram, k2 its
        // cover, k3 the film for Facebook and k4 the photo for Telegram. Facebook has no photo
        // entry because the film takes its place.
        const QJsonObject asteptat{
            {"id", Programare::idProgramare(m_campanie.folder, p.id)},
            {"cand", double(Programare::momentPostare(p).toMSecsSinceEpoch())},
            {"continut",
             QJsonObject{
                 {"storyData", 1777636800},
                 {"retele",
                  QJsonObject{
                      {"youtube", QJsonObject{{"text", textFaraTitlu}, {"titlu", titluPostare},
                                              {"fisiere", QJsonArray{"k1"}}, {"coperta", "k2"}}},
                      {"telegramVideo", QJsonObject{{"text", textFaraTitlu}, {"titlu", titluPostare},
                                                    {"fisiere", QJsonArray{"k1"}}, {"latime", 36},
                                                    {"inaltime", 64}, {"durata", 1}}},
                      {"facebookVideo", QJsonObject{{"text", textFaraTitlu}, {"titlu", titluPostare},
                                                    {"fisiere", QJsonArray{"k3"}}}},
                      {"telegram", QJsonObject{{"text", textFaraTitlu}, {"fisiere", QJsonArray{"k4"}}}},
                  }}}}};
        // Compares the whole body, so an extra field fails just as a missing one does.
        QCOMPARE(corpJob(), asteptat);
    }

    // One picture that two networks show the same way goes up once, and both carry its key.
    void aceeasiImagineOData()
    {
        // Two keys are ready though one upload is expected, so a second upload would succeed and
        // be caught by the count.
        cheiDeUrcare(2);
        conecteaza(Retea::instagram);
        conecteaza(Retea::facebook);
        PostareCampanie p = postare({Retea::facebook, Retea::instagram});
        p.fotografii = {foto()};
        QVERIFY(programeaza(p));
        QCOMPARE(anunturi().size(), 1);
        QCOMPARE(retele().value("facebook").toObject().value("fisiere").toArray(), QJsonArray{"k1"});
        QCOMPARE(retele().value("instagram").toObject().value("fisiere").toArray(), QJsonArray{"k1"});
        // Only Facebook puts the title first.
        QCOMPARE(retele().value("facebook").toObject().value("text").toString(),
                 titluPostare + QStringLiteral("\n\n") + textFaraTitlu);
    }

    void storyAcum_data()
    {
        QTest::addColumn<bool>("cuStory");
        QTest::newRow("cu story") << true;
        QTest::newRow("fără story") << false;
    }

    // Now, whatever the post's day (here past the 90 days), and only the story keys.
    void storyAcum()
    {
        QFETCH(bool, cuStory);
        cheiDeUrcare(1);
        conecteaza(Retea::facebook);
        PostareCampanie p = postare({Retea::facebook});
        p.fotografii = {foto()};
        if (cuStory)
            p.story = fisierDe(cale("story.mp4"), 100);
        // At 200 days an ordinary send would be refused, so success shows that the post's day is
        // not looked at.
        m_acum = Programare::momentPostare(p).addDays(-200);

        if (!cuStory) {
            // The photo alone does not help: with storyAcum the feed networks are left out and
            // nothing remains to send.
            QCOMPARE(eroare(p, true), QStringLiteral("Nicio rețea care se poate programa."));
            QVERIFY(m_server->cereri().isEmpty());
            return;
        }
        QVERIFY(programeaza(p, true));
        // The job is due at the clock's moment, not at the post's.
        QCOMPARE(corpJob().value("cand").toDouble(), double(m_acum.toMSecsSinceEpoch()));
        // Facebook is listed under its story key alone, with an empty text, although the post has
        // a photo, a title and a text.
        QCOMPARE(retele(), (QJsonObject{{"facebookStory", QJsonObject{{"text", ""}, {"fisiere", QJsonArray{"k1"}}}}}));
        QVERIFY(PostariAmanate::citeste().isEmpty());
    }

    void durataStory_data()
    {
        // Either a length in seconds or one of two special files: "text" is not a film, "brut" is
        // a bare H.264 stream.
        QTest::addColumn<QString>("fel");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<QJsonObject>("telegram");
        const QString titlu = titluPostare;
        // The expected Telegram entry; the rows differ just in width, height and whole seconds.
        auto intrare = [](int latime, int inaltime, int durata) {
            return QJsonObject{{"text", textFaraTitlu}, {"titlu", titluPostare}, {"fisiere", QJsonArray{"k1"}},
                               {"latime", latime}, {"inaltime", inaltime}, {"durata", durata}};
        };
        // Exactly 60 s is allowed, so the limit includes its own value.
        QTest::newRow("60 s") << "60" << QString() << intrare(36, 64, 60);
        QTest::newRow("60,4 s")
            << "60.4"
            << QStringLiteral("Story-ul „%1” are 60 s; Facebook și Instagram primesc cel mult 60 s.").arg(titlu)
            << QJsonObject();
        // Unreadable: no length check, an upright size and no duration.
        QTest::newRow("nu e film") << "text" << QString() << intrare(1080, 1920, 0);
        // A container that states no length is as good as unreadable.
        QTest::newRow("fără durată") << "brut" << QString() << intrare(36, 64, 0);
    }

    void durataStory()
    {
        QFETCH(QString, fel);
        QFETCH(QString, eroare);
        QFETCH(QJsonObject, telegram);
        cheiDeUrcare(1);
        conecteaza(Retea::telegram);
        // No feed networks, so the story film is the one thing that can go out. Only Telegram
        // takes it, and the 60 s limit that the message gives for Facebook and Instagram is
        // applied all the same.
        PostareCampanie p = postare({});
        p.film = QList<Retea>{Retea::telegram};
        const QString story = cale("story.mp4");
        // These 500 bytes cannot be read as a film. The post is still sent, with 1080×1920 as the
        // size and 0 as the length.
        if (fel == QLatin1String("text"))
            fisierDe(story, 500);
        else if (fel == QLatin1String("brut"))
            QVERIFY(MediaDeTest::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=36x64:rate=10", "-t", "1", "-c:v",
                                         "libx264", "-f", "h264", story}));
        else
            film(QStringLiteral("story.mp4"), QSize(36, 64), fel.toDouble(), 5);
        p.story = story;

        if (!eroare.isEmpty()) {
            // A refused film is found before any upload starts.
            QCOMPARE(this->eroare(p), eroare);
            QVERIFY(m_server->cereri().isEmpty());
            return;
        }
        QVERIFY(programeaza(p));
        QCOMPARE(retele().value("telegramVideo").toObject(), telegram);
    }

    void coperta_data()
    {
        QTest::addColumn<qint64>("marime");
        QTest::addColumn<bool>("trimisa");
        QTest::newRow("1.999.999 octeți") << qint64(1999999) << true;
        QTest::newRow("exact 2.000.000") << qint64(2000000) << false;
    }

    // The cover goes up unchanged only below 2,000,000 bytes; Telegram never names it.
    void coperta()
    {
        QFETCH(qint64, marime);
        QFETCH(bool, trimisa);
        // k1 is for the story and k2 for the cover, should it be sent.
        cheiDeUrcare(2);
        conecteaza(Retea::telegram);
        conecteaza(Retea::youtube, R"({"refresh_token":"r"})");
        PostareCampanie p = postare({});
        p.film = QList<Retea>{Retea::telegram, Retea::youtube};
        p.story = fisierDe(cale("story.mp4"), 100);
        p.storyCoperta = fisierDe(cale("copertă 🍂.jpg"), marime);

        QVERIFY(programeaza(p));
        QCOMPARE(anunturi().size(), trimisa ? 2 : 1);
        // A missing field also reads as "", so the too large cover shows up here as no cover key.
        QCOMPARE(retele().value("youtube").toObject().value("coperta").toString(), trimisa ? "k2" : "");
        QVERIFY(!retele().value("telegramVideo").toObject().contains("coperta"));
    }

    void inAfaraCampaniei_data()
    {
        QTest::addColumn<QString>("legat"); // which file is a link to a file outside the campaign
        QTest::newRow("story") << "story";
        QTest::newRow("copertă") << "coperta";
    }

    // A story or cover reached through a link that leaves the campaign folder counts as missing.
    void inAfaraCampaniei()
    {
        QFETCH(QString, legat);
        cheiDeUrcare(2);
        conecteaza(Retea::youtube, R"({"refresh_token":"r"})");
        // In the temporary root, next to the campaign folders and not inside this one.
        const QString afara = m_radacina.filePath(QStringLiteral("privat-%1").arg(legat));
        fisierDe(afara, 100);
        PostareCampanie p = postare({Retea::youtube});
        p.story = fisierDe(cale("story.mp4"), 100);
        p.storyCoperta = fisierDe(cale("copertă.jpg"), 100);
        // The link itself lies in the campaign folder, so looking at its own path would accept it;
        // the target has to be resolved to see that it leaves.
        const QString link = cale(QStringLiteral("legătură-%1").arg(legat));
        QVERIFY(QFile::link(afara, link));
        (legat == QLatin1String("story") ? p.story : p.storyCoperta) = link;

        // Without its story this post has nothing to send and is refused; without its cover it
        // still goes, just with no cover key.
        if (legat == QLatin1String("story")) {
            QCOMPARE(eroare(p), QStringLiteral("Nicio rețea care se poate programa."));
            QVERIFY(m_server->cereri().isEmpty());
            return;
        }
        QVERIFY(programeaza(p));
        QCOMPARE(anunturi().size(), 1);
        QVERIFY(!retele().value("youtube").toObject().contains("coperta"));
    }

    // The job carries exactly the networks the questions and outcomes named as going: one without
    // an account stays off the server, so it cannot go unannounced once the user connects it.
    void jobulDuceDoarReteleleCarePleaca_data()
    {
        QTest::addColumn<QList<Retea>>("retelePostarii");
        QTest::addColumn<QList<Retea>>("conectate");
        QTest::addColumn<QStringList>("chei"); // empty: refused, nothing sent
        QTest::newRow("LinkedIn and Threads without an account")
            << QList<Retea>{Retea::facebook, Retea::linkedin, Retea::threads} << QList<Retea>{Retea::facebook}
            << QStringList{"facebook"};
        QTest::newRow("Google without a ticked location")
            << QList<Retea>{Retea::instagram, Retea::googleBusiness} << QList<Retea>{Retea::instagram}
            << QStringList{"instagram"};
        // TikTok is connected here and stays out nevertheless, so an account alone does not make a
        // network schedulable.
        QTest::newRow("TikTok is not scheduled, Telegram connected")
            << QList<Retea>{Retea::telegram, Retea::tiktok, Retea::instagram}
            << QList<Retea>{Retea::telegram, Retea::tiktok, Retea::instagram} << QStringList{"instagram", "telegram"};
        QTest::newRow("no network connected") << QList<Retea>{Retea::facebook, Retea::linkedin} << QList<Retea>{}
                                              << QStringList{};
    }
    void jobulDuceDoarReteleleCarePleaca()
    {
        QFETCH(QList<Retea>, retelePostarii);
        QFETCH(QList<Retea>, conectate);
        QFETCH(QStringList, chei);
        cheiDeUrcare(1);
        // A network named by the post but missing from this list has no account in the new
        // company.
        for (Retea r : conectate)
            conecteaza(r);
        PostareCampanie p = postare(retelePostarii);
        p.fotografii = {foto()};
        // Set in every row, so that its absence from the job below has to come from Google being
        // left out and not from an empty field.
        p.buton = QStringLiteral("CALL");
        if (chei.isEmpty()) {
            QCOMPARE(eroare(p), QStringLiteral("Nicio rețea care se poate programa."));
            QVERIFY(m_server->cereri().isEmpty());
            return;
        }
        QVERIFY(programeaza(p));
        // QJsonObject::keys() is sorted, so the expected names in the rows must be in alphabetical
        // order.
        QCOMPARE(retele().keys(), chei);
        // Neither does a Google that does not go bring its button.
        QVERIFY(!corpJob().value("continut").toObject().contains("buton"));
        // What the editor's outcome reports as not going is what the job left out.
        QList<Retea> lasate;
        // Built in the order of the post's own networks, which is the order reteleCareNuPleaca()
        // is expected to keep.
        for (Retea r : retelePostarii)
            if (!chei.contains(rawValue(r)))
                lasate << r;
        QCOMPARE(Programare::reteleCareNuPleaca(p, m_campanie, m_firma), lasate);
    }

    void refuzuri_data()
    {
        QTest::addColumn<QList<Retea>>("retelePostarii");
        QTest::addColumn<bool>("cuStory");
        QTest::addColumn<QString>("eroare");
        // The story could go out alone, but a Facebook feed post without photos stops the whole
        // post.
        QTest::newRow("facebook fără fotografii, cu story")
            << QList<Retea>{Retea::facebook} << true << QStringLiteral("Postarea nu are fotografii.");
        QTest::newRow("doar tiktok") << QList<Retea>{Retea::tiktok} << false
                                     << QStringLiteral("Nicio rețea care se poate programa.");
    }

    void refuzuri()
    {
        QFETCH(QList<Retea>, retelePostarii);
        QFETCH(bool, cuStory);
        QFETCH(QString, eroare);
        // Facebook is connected in both rows; in the TikTok one it does not matter, because the
        // post does not name it.
        conecteaza(Retea::facebook);
        PostareCampanie p = postare(retelePostarii);
        if (cuStory)
            p.story = fisierDe(cale("story.mp4"), 100);
        QCOMPARE(this->eroare(p), eroare);
        QVERIFY(m_server->cereri().isEmpty());
    }

    void esec_data()
    {
        QTest::addColumn<QString>("cale");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("eroare");
        // The status is 200 here: what is wrong is the reply, which has a key but no upload
        // address.
        QTest::newRow("locul de urcare") << "/programari/fisier" << 200
                                         << QStringLiteral("Serverul nu a dat locul de urcare.");
        QTest::newRow("urcarea fotografiei") << "/stocare/k1" << 500
                                             << QStringLiteral("O fotografie nu a putut fi urcată. Încearcă din nou.");
        // The server's own message reaches the user unchanged, emoji included.
        QTest::newRow("jobul refuzat") << "/programari" << 409 << QStringLiteral("Postarea există deja 🙈");
    }

    // A failure sends no job, leaves the deferred list as it was and no prepared photo behind
    // (cleanup checks the private temporary folder).
    void esec()
    {
        QFETCH(QString, cale);
        QFETCH(int, status);
        QFETCH(QString, eroare);
        const QString urcare = m_server->adresa().toString() + QStringLiteral("/stocare/k1");
        // The replies are good except for the one whose path the row names, so each row breaks a
        // single step.
        m_server->raspundeJson(QStringLiteral("/programari/fisier"), 200,
                               cale == QLatin1String("/programari/fisier")
                                   ? QJsonObject{{"cheie", "k1"}}
                                   : QJsonObject{{"cheie", "k1"}, {"urcare", urcare}});
        m_server->raspunde(QStringLiteral("/stocare/k1"), cale == QLatin1String("/stocare/k1") ? status : 200);
        m_server->raspundeJson(QStringLiteral("/programari"), cale == QLatin1String("/programari") ? status : 200,
                               QJsonObject{{"eroare", eroare}});
        conecteaza(Retea::instagram);
        PostareCampanie p = postare({Retea::instagram});
        p.fotografii = {foto()};
        // A second deferred post, to show that a failed send touches neither its own entry nor
        // another one.
        PostareCampanie alta = p;
        alta.id = QStringLiteral("altă postare");
        PostariAmanate::amana(alta, m_campanie, m_firma);
        PostariAmanate::amana(p, m_campanie, m_firma);
        const auto inainte = PostariAmanate::citeste();

        QCOMPARE(this->eroare(p), eroare);
        // The same post's deferral must survive: it may come off the list only after the server
        // has accepted the job.
        QCOMPARE(PostariAmanate::citeste(), inainte);
        // In the last row a job request did go out and was refused, so there is one to be found.
        if (cale != QLatin1String("/programari"))
            QVERIFY(joburi().isEmpty());
    }

    void mediaPeRetele_data()
    {
        QTest::addColumn<QList<Retea>>("retelePostarii"); // all of them connected
        QTest::addColumn<bool>("cuFotografie");
        QTest::addColumn<QStringList>("filme");  // "proportion=file"
        QTest::addColumn<QStringList>("coperti"); // "proportion=file"
        QTest::addColumn<QStringList>("foto");   // photo networks, in order
        QTest::addColumn<QStringList>("film");   // "network proportion file cut cover"
        const QList<Retea> fbIg{Retea::facebook, Retea::instagram};
        // Nothing to show is not an error here: both lists just come back empty, while sending
        // such a post is refused.
        QTest::newRow("fără fotografii") << fbIg << false << QStringList() << QStringList() << QStringList()
                                         << QStringList();
        // Both networks take the 4:5 film as it is, so the photo is not used for either of them.
        QTest::newRow("filmul ține locul fotografiilor")
            << QList<Retea>{Retea::facebook, Retea::linkedin} << true << QStringList{"4:5=feed.mp4"}
            << QStringList() << QStringList() << QStringList{"facebook 4:5 feed.mp4 0 -", "linkedin 4:5 feed.mp4 0 -"};
        // Instagram can show 4:5 directly. YouTube wants 16:9, gets the nearest film there is and
        // is marked 1 for being cut; the cover goes with the film to both.
        QTest::newRow("cea mai apropiată, decupată")
            << QList<Retea>{Retea::youtube, Retea::instagram} << true << QStringList{"4:5=feed.mp4"}
            << QStringList{"4:5=copertă.jpg"} << QStringList()
            << QStringList{"instagram 4:5 feed.mp4 0 copertă.jpg", "youtube 16:9 feed.mp4 1 copertă.jpg"};
        // One file serves two proportions. Facebook picks it as 4:5, while the cover is filed
        // under 9:16 and is found because both belong to the same file.
        QTest::newRow("copertă de la același fișier")
            << QList<Retea>{Retea::facebook} << false << QStringList{"9:16=feed.mp4", "4:5=feed.mp4"}
            << QStringList{"9:16=copertă.jpg"} << QStringList() << QStringList{"facebook 4:5 feed.mp4 0 copertă.jpg"};
        // The post lists its networks in reverse, yet the result is sorted by name. Google takes
        // no film and is left with the photo.
        QTest::newRow("ordinea numelor")
            << QList<Retea>{Retea::youtube, Retea::threads, Retea::telegram, Retea::googleBusiness, Retea::instagram,
                            Retea::facebook}
            << true << QStringList{"9:16=vertical 🎬.mp4"} << QStringList() << QStringList{"googleBusiness"}
            << QStringList{"facebook 9:16 vertical 🎬.mp4 0 -", "instagram 9:16 vertical 🎬.mp4 0 -",
                           "telegram 9:16 vertical 🎬.mp4 0 -", "threads 9:16 vertical 🎬.mp4 0 -",
                           "youtube 9:16 vertical 🎬.mp4 0 -"};
    }

    // What each network would get, without preparing or sending anything.
    void mediaPeRetele()
    {
        QFETCH(QList<Retea>, retelePostarii);
        QFETCH(bool, cuFotografie);
        QFETCH(QStringList, filme);
        QFETCH(QStringList, coperti);
        QFETCH(QStringList, foto);
        QFETCH(QStringList, film);
        for (const Retea r : retelePostarii)
            conecteaza(r, r == Retea::youtube ? QByteArray(R"({"refresh_token":"r"})") : QByteArray(R"({"access_token":"t"})"));
        PostareCampanie p = postare(retelePostarii);
        if (cuFotografie)
            p.fotografii = {this->foto()};
        // Turns "4:5=feed.mp4" into a map from proportion to path and creates the file if needed.
        // The label is used unchecked, so a row must name a proportion that proportieDin() knows.
        auto harta = [this](const QStringList &perechi) {
            QMap<Proportie, QString> m;
            for (const QString &pereche : perechi) {
                const QString fisier = cale(pereche.section(QLatin1Char('='), 1));
                // Two entries may name the same file, which is then made once.
                if (!QFileInfo::exists(fisier))
                    fisierDe(fisier, 100);
                m.insert(*proportieDin(pereche.section(QLatin1Char('='), 0, 0)), fisier);
            }
            return m;
        };
        p.filmFeed = harta(filme);
        p.filmFeedCoperta = harta(coperti);

        const Programare::MediaPeRetele media =
            asteapta(Programare::mediaPeRetele(p, m_campanie, m_firma));

        QStringList retele;
        for (const auto &r : media.imagini)
            retele << rawValue(r.retea);
        QCOMPARE(retele, foto);
        QStringList filmeAlese;
        // Each film becomes one line, with 1 for cut and 0 for whole, and "-" where there is no
        // cover.
        for (const auto &f : media.filme)
            filmeAlese << QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(rawValue(f.retea), eticheta(f.proportie), QFileInfo(f.fisier).fileName(),
                                   QString::number(f.decupat), f.coperta ? QFileInfo(*f.coperta).fileName() : "-");
        QCOMPARE(filmeAlese, film);
        QVERIFY(m_server->cereri().isEmpty());
    }

    void eroriSiNote_data()
    {
        QTest::addColumn<QByteArray>("rezultate");
        QTest::addColumn<QStringList>("erori");
        QTest::addColumn<QStringList>("note");
        // The line shown to the user is the network's label, a colon and the server's message.
        QTest::newRow("eroare nepublicată") << QByteArray(R"({"instagram":{"eroare":"Prea mare 🐘","publicat":false}})")
                                            << QStringList{"Instagram: Prea mare 🐘"} << QStringList{};
        // Without the field the result counts as not published, so the error is shown; the story
        // key has its own label.
        QTest::newRow("eroare fără „publicat”") << QByteArray(R"({"facebookStory":{"eroare":"Expirat"}})")
                                                << QStringList{"Story Facebook: Expirat"} << QStringList{};
        // Once the post is out, its error is no longer listed.
        QTest::newRow("eroare, dar publicat") << QByteArray(R"({"instagram":{"eroare":"Întârziat","publicat":true}})")
                                              << QStringList{} << QStringList{};
        // Notes are listed whether or not the post went out. The part of the key after the slash,
        // here a Google location, does not appear in the label.
        QTest::newRow("note publicate sau nu, sortate")
            << QByteArray(R"({"youtube":{"nota":"Short 👍🏽","publicat":true},
                              "googleBusiness/locations/1":{"nota":"Așteaptă","eroare":"Refuzat","publicat":false}})")
            << QStringList{"Google: Refuzat"} << QStringList{"Google: Așteaptă", "YouTube: Short 👍🏽"};
    }

    void eroriSiNote()
    {
        QFETCH(QByteArray, rezultate);
        QFETCH(QStringList, erori);
        QFETCH(QStringList, note);
        const QJsonObject job{{"id", "j"}, {"cand", 1}, {"stare", "esuat"}, {"incercari", 1},
                              {"rezultate", QJsonDocument::fromJson(rezultate).object()}};
        const auto p = ProgramareServer::dinJson(job);
        // dinJson() may give no value, so this has to stand before p is dereferenced.
        QVERIFY(p);
        QCOMPARE(p->erori(), erori);
        QCOMPARE(p->note(), note);
    }
};

CORVALINA_TEST_MAIN(TestProgramarePostare)
#include "tst_programarepostare.moc"
