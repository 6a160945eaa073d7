/*
 * Qt tests that run reminder scheduling and reminder clicks against a temporary campaign folder, a
 * test notification service and a clock set by the test. The scheduling cases write campanie.json,
 * pass a job list to programeazaConfirmarile and read the centre's pending requests; the click
 * cases pass a reminder's info map to deschideConfirmarea and look at what reached m_deschise.
 * TikTokLaOra is used through static functions, so its links and its set of confirmed ids are
 * shared between cases: init() sets both up, and cleanup() clears the links before the centre they
 * point to is destroyed.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "serviciunotificaridetest.h"
#include "model/campanii.h"
#include "model/textretea.h"
#include "notifications/tiktoklaora.h"
#include "platform/centrunotificari.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"

#include <QFile>
#include <QJsonArray>

namespace {

const QString numeFirma = QStringLiteral("Cofetăria Dulce");

// Fills in just the id and the state. The other fields keep their defaults, so the title, time and
// film of an expected reminder have to come from the campaign on disk.
ProgramareServer job(const QString &id, const QString &stare = QStringLiteral("asteapta"))
{
    ProgramareServer p;
    p.id = id;
    p.stare = stare;
    return p;
}

} // namespace

// The TikTok reminders of one business kept in line with its campaigns and jobs, and a clicked
// reminder opening the TikTok window with its post.
class TestTikTokLaOra : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ServiciuNotificariDeTest> m_serviciu;
    // Talks over the bus owned by m_serviciu, so it is created after the service and released
    // before it.
    std::unique_ptr<CentruNotificari> m_centru;
    // The centre reads this through a lambda that captures the test object, so a new value moves
    // the centre's clock without rebuilding it.
    QDateTime m_acum;
    QString m_campanie;
    QList<PlecareTikTok> m_deschise;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{7a8b9c0d-1e2f-4a3b-8c4d-5e6f7a8b9c0d}"));
    // A reminder's identifier is this prefix followed by the job id. The UUID is m_firma in upper
    // case without braces, the same form the info map carries under "firma".
    const QString m_prefix = QStringLiteral("tiktok-confirmare|7A8B9C0D-1E2F-4A3B-8C4D-5E6F7A8B9C0D|");

    // One campaign with one post "p1" whose story film goes to TikTok, changed by `schimbari`.
    void scrieCampania(const QJsonObject &schimbari = {}, const QString &firma = QStringLiteral("COFETARIA dulce"))
    {
        QJsonObject postare{{"id", "p1"},
                            {"data", "2026-03-02"},
                            {"ora", "10:00"},
                            {"retele", QJsonArray{"instagram", "tiktok"}},
                            {"titlu", "Tort cu fructe 🍓"},
                            {"text", "Comandă acum 👩‍👩‍👧"},
                            {"hashtaguri", "#tort #brașov"},
                            {"story", "film.mp4"},
                            {"film", QJsonArray{"instagram", "tiktok"}}};
        // insert() replaces the value of a key that is already there, so {"ora", "12:30"} changes
        // the hour and keeps the rest of the post as written above.
        for (auto it = schimbari.begin(); it != schimbari.end(); ++it)
            postare.insert(it.key(), it.value());
        // The default firm name differs from numeFirma in case and in the missing ă.
        // mementoulPostarii still expects a reminder for it, so the comparison of campaign and
        // business has to ignore both differences.
        const QJsonObject campanie{{"nume", "Primăvara 🇷🇴"}, {"firma", firma}, {"inceput", "2026-03-01"},
                                   {"sfarsit", "2026-03-31"}, {"postari", QJsonArray{postare}}};
        QFile f(m_campanie + QStringLiteral("/campanie.json"));
        // A failed QVERIFY returns from this helper alone: the calling test goes on with the
        // campaign as it was, already marked as failed.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(campanie).toJson());
    }

    // Derived from the campaign folder and the post id, so rewriting the post's hour or film keeps
    // the id. That is what lets a changed post replace its own reminder.
    QString idJob() const { return Programare::idProgramare(m_campanie, QStringLiteral("p1")); }

    QList<CerereNotificare> alePrimeiFirme() const
    {
        QList<CerereNotificare> lista;
        for (const CerereNotificare &c : m_centru->inAsteptare()) {
            if (c.identificator.startsWith(m_prefix))
                lista << c;
        }
        return lista;
    }

    void reconciliaza(const QList<ProgramareServer> &joburi)
    {
        // The std::nullopt stands in the place of the business's folder; the resulting reminder
        // carries an empty "folderFirma". Waiting for the task here lets the tests read the centre
        // right after the call.
        asteapta(TikTokLaOra::programeazaConfirmarile(m_firma, numeFirma, std::nullopt, joburi));
    }

public:
    TestTikTokLaOra() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.tiktokora"); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_serviciu = std::make_unique<ServiciuNotificariDeTest>();
        QVERIFY2(m_serviciu->pornit(), qPrintable(m_serviciu->eroare()));
        // The default post is due on 2026-03-02 at 10:00, 25 hours after this moment, so its
        // reminder lies in the future unless a test moves the date.
        m_acum = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        m_centru = std::make_unique<CentruNotificari>(m_dir->filePath("notificari"), m_serviciu->magistrala(),
                                                      [this] { return m_acum; });
        TikTokLaOra::legaturi().centru = m_centru.get();
        TikTokLaOra::legaturi().deschideEcran = [this](const PlecareTikTok &p) { m_deschise << p; };
        // Qt Test runs all the cases on one object, so windows recorded by an earlier case would
        // still be counted here.
        m_deschise.clear();

        const QString principal = m_dir->filePath("Principal");
        m_campanie = principal + QStringLiteral("/Campanii/Primavara-2026");
        QVERIFY(QDir().mkpath(m_campanie));
        QVERIFY(QDir().mkpath(m_dir->filePath("afara")));
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        // Plain text under a film's name: enough for a reminder, which needs the file to exist,
        // and it gives deschiderea() a film whose size cannot be read.
        MediaDeTest::scrie(m_campanie + QStringLiteral("/film.mp4"), "nu e film");
        MediaDeTest::scrie(m_dir->filePath("afara/film.mp4"), "nu e film");
        // The link sits inside the campaign but leads to an existing file beside the main folder.
        // The row that uses it is therefore refused for where the link leads, not for a missing
        // film.
        QVERIFY(QFile::link(m_dir->filePath("afara/film.mp4"), m_campanie + QStringLiteral("/iesire.mp4")));
        scrieCampania();
        scrieInSeif(m_firma, Retea::tiktok, QJsonObject{{"access_token", "act.x"}, {"refresh_token", "rft.x"}});
        // Confirmed ids are kept apart from the temporary folder, so the set is emptied to stop
        // one case from silencing reminders in the next.
        TikTokLaOra::salveazaConfirmate({});
    }

    void cleanup()
    {
        // The links hold a raw pointer to m_centru and a lambda over this object, so they are
        // cleared before anything is destroyed. The centre then goes before the service whose bus
        // it uses.
        TikTokLaOra::legaturi() = {};
        m_centru.reset();
        m_serviciu.reset();
        m_dir.reset();
    }

    void mementoulPostarii()
    {
        reconciliaza({job(idJob())});
        CerereNotificare asteptat;
        asteptat.identificator = m_prefix + idJob();
        asteptat.titlu = QStringLiteral("TikTok așteaptă confirmarea ta");
        asteptat.corp = QStringLiteral("„Tort cu fructe 🍓”: deschide ecranul TikTok, alege cine vede filmul și apasă Postează.");
        asteptat.sunet = true;
        asteptat.info = {{"tiktok", idJob()},
                         {"folder", m_campanie},
                         {"postare", "p1"},
                         {"firma", "7A8B9C0D-1E2F-4A3B-8C4D-5E6F7A8B9C0D"},
                         {"folderFirma", ""}};
        asteptat.declansator = ComponenteData{2026, 3, 2, 10, 0};
        // Compares the whole pending list, not just this business's part, so a duplicate or stray
        // request fails the test as well.
        QCOMPARE(m_centru->inAsteptare(), QList<CerereNotificare>{asteptat});

        // Unchanged campaigns and jobs leave the pending reminder as it was.
        reconciliaza({job(idJob())});
        QCOMPARE(m_centru->inAsteptare(), QList<CerereNotificare>{asteptat});

        // A new hour replaces it under the same identifier.
        scrieCampania(QJsonObject{{"ora", "12:30"}});
        reconciliaza({job(idJob())});
        asteptat.declansator = ComponenteData{2026, 3, 2, 12, 30};
        QCOMPARE(m_centru->inAsteptare(), QList<CerereNotificare>{asteptat});
    }

    // Each row spoils one condition for a reminder and leaves the others valid, so a failing row
    // points to the check that broke. "confirmat" and "reinnoire" say whether the job is already
    // confirmed and whether the saved credentials still hold a refresh_token.
    void faraMemento_data()
    {
        QTest::addColumn<QJsonObject>("postare");
        QTest::addColumn<QString>("stare");
        QTest::addColumn<bool>("confirmat");
        QTest::addColumn<bool>("reinnoire");
        QTest::addColumn<QString>("firmaCampaniei");

        const QString a = QStringLiteral("asteapta");
        const QString f = QStringLiteral("cofetăria dulce");
        QTest::newRow("moment trecut") << QJsonObject{{"data", "2026-02-28"}} << a << false << true << f;
        // The clock stands at 09:00 on this very day, so 08:59 is one minute past: the hour has to
        // be compared, not the date alone.
        QTest::newRow("ora a trecut azi") << QJsonObject{{"data", "2026-03-01"}, {"ora", "08:59"}} << a << false << true << f;
        QTest::newRow("job anulat") << QJsonObject{} << QStringLiteral("anulata") << false << true << f;
        QTest::newRow("confirmat") << QJsonObject{} << a << true << true << f;
        QTest::newRow("fără refresh_token") << QJsonObject{} << a << false << false << f;
        QTest::newRow("filmul lipsește") << QJsonObject{{"story", "sters.mp4"}} << a << false << true << f;
        QTest::newRow("filmul duce în afara campaniei") << QJsonObject{{"story", "iesire.mp4"}} << a << false << true << f;
        // "retele" still lists tiktok; it is the separate "film" list that no longer sends the
        // film there.
        QTest::newRow("filmul nu mai merge pe TikTok") << QJsonObject{{"film", QJsonArray{"instagram"}}} << a << false << true << f;
        QTest::newRow("campania altei firme") << QJsonObject{} << a << false << true << QStringLiteral("Brutăria Veche");
    }

    // Starts from a pending reminder, so a row passes only if the second reconciliation removes
    // it; merely not adding one would not be enough.
    void faraMemento()
    {
        QFETCH(QJsonObject, postare);
        QFETCH(QString, stare);
        QFETCH(bool, confirmat);
        QFETCH(bool, reinnoire);
        QFETCH(QString, firmaCampaniei);
        // A pending reminder of this business and one of another business.
        reconciliaza({job(idJob())});
        QCOMPARE(alePrimeiFirme().size(), 1);
        CerereNotificare straina;
        // Differs from m_prefix in the first digit of the UUID and ends in the same job id. A
        // removal that matched on the job id alone would take this one too.
        straina.identificator = QStringLiteral("tiktok-confirmare|0A8B9C0D-1E2F-4A3B-8C4D-5E6F7A8B9C0D|") + idJob();
        straina.declansator = ComponenteData{2026, 3, 2, 10, 0};
        m_centru->adauga(straina);

        scrieCampania(postare, firmaCampaniei);
        if (confirmat)
            TikTokLaOra::salveazaConfirmate({idJob()});
        // Writes the credentials again without the refresh_token; the access token stays the same.
        if (!reinnoire)
            scrieInSeif(m_firma, Retea::tiktok, QJsonObject{{"access_token", "act.x"}});
        reconciliaza({job(idJob(), stare)});

        QVERIFY(alePrimeiFirme().isEmpty());
        QCOMPARE(m_centru->inAsteptare().size(), 1);
        QCOMPARE(m_centru->inAsteptare().constFirst().identificator, straina.identificator);
    }

    void jobulDisparutDeLaServer()
    {
        reconciliaza({job(idJob())});
        // The campaign and its post are untouched, but the server's list now holds an id that
        // matches no post, so the old reminder has no job behind it.
        reconciliaza({job(QStringLiteral("0123456789abcdef0123456789abcdef"))});
        QVERIFY(alePrimeiFirme().isEmpty());
    }

    void deschiderea_data()
    {
        QTest::addColumn<bool>("rotit");
        QTest::addColumn<QSize>("marime");
        QTest::newRow("film de telefon rotit") << true << QSize(180, 320);
        QTest::newRow("fără imagine") << false << QSize(1080, 1920);
    }

    void deschiderea()
    {
        QFETCH(bool, rotit);
        QFETCH(QSize, marime);
        if (rotit) {
            // The picture is stored as 320x180 and marked with a 90 degree rotation, so the window
            // must be given the size as seen, 180x320. The .mov replaces film.mp4, and the post is
            // pointed at it before the reminder is made.
            const QString culcat = MediaDeTest::film(m_dir->filePath("culcat.mp4"), {320, 180}, 1, 10, false);
            QVERIFY(!culcat.isEmpty());
            QFile::remove(m_campanie + QStringLiteral("/film.mp4"));
            QVERIFY(!MediaDeTest::cuRotatie(culcat, m_campanie + QStringLiteral("/film.mov"), 90).isEmpty());
            scrieCampania(QJsonObject{{"story", "film.mov"}});
        }
        reconciliaza({job(idJob())});
        QCOMPARE(alePrimeiFirme().size(), 1);
        // Copied by value, since the list returned by alePrimeiFirme() is a temporary. The copy
        // also stands for a notification still on screen when it is clicked again after
        // publishing.
        const QMap<QString, QString> info = alePrimeiFirme().constFirst().info;

        asteapta(TikTokLaOra::deschideConfirmarea(info));
        QCOMPARE(m_deschise.size(), 1);
        const PlecareTikTok &plecare = m_deschise.constFirst();
        QCOMPARE(plecare.firma, m_firma);
        QCOMPARE(QSize(plecare.video.latime, plecare.video.inaltime), marime);
        QCOMPARE(plecare.video.marime, QFileInfo(plecare.video.fisier).size());
        QCOMPARE(plecare.text, compuneTextRetea(Retea::tiktok, QStringLiteral("Tort cu fructe 🍓"),
                                                QStringLiteral("Comandă acum 👩‍👩‍👧"), QStringLiteral("#tort #brașov"), {}, true));
        QVERIFY(!plecare.incadrare && !plecare.secundaCoperta);

        // Published from the window: confirmed (nothing is logged without a working folder), so the
        // same reminder opens nothing and the next reconciliation drops it.
        RezultatPublicare rezultat;
        rezultat.retea = Retea::tiktok;
        rezultat.plecat = true;
        // Calls back as the window does when it finishes. The next line checks the confirmation
        // without waiting, so it has to be recorded before any slower work.
        plecare.laFinal(rezultat);
        QVERIFY(TikTokLaOra::confirmate().contains(idJob()));
        asteapta(TikTokLaOra::deschideConfirmarea(info));
        QCOMPARE(m_deschise.size(), 1);
        reconciliaza({job(idJob())});
        QVERIFY(alePrimeiFirme().isEmpty());
    }

    // A post confirmed from the window goes into the business's log, tied to its campaign post.
    // The log is written off the window's thread: while the window's thread holds the log, the
    // post is confirmed and the add waits.
    void confirmareaIntraInJurnal()
    {
        const QString folderFirma = m_dir->filePath("Firma");
        QVERIFY(QDir().mkpath(folderFirma));
        RezultatPublicare rezultat;
        rezultat.retea = Retea::tiktok;
        rezultat.plecat = true;
        rezultat.link = QUrl(QStringLiteral("https://www.tiktok.com/@cofetaria/video/7301"));
        // Holds the log's lock from this thread, which makes the order of the steps below visible.
        std::optional<LacatFisier> blocare =
            Campanii::blocheaza(JurnalPublicari::caleJurnal(folderFirma));
        // A QCoro task starts running when it is called, so the id is already confirmed on the
        // next line even though nobody has awaited the task yet.
        QCoro::Task<> noteaza = TikTokLaOra::noteazaConfirmarea(
            rezultat, {idJob(), QStringLiteral("Tort cu fructe 🍓 👩‍🍳"), folderFirma, m_campanie, QStringLiteral("p1")});
        QVERIFY(TikTokLaOra::confirmate().contains(idJob()));
        // Runs the event loop for a while to give the write a chance to happen; the log file must
        // still be absent because the lock is held.
        QTest::qWait(50);
        QVERIFY(!QFileInfo::exists(JurnalPublicari::caleJurnal(folderFirma)));
        // Released before the wait below: the add needs this lock, so waiting first would not end.
        blocare.reset();
        asteapta(std::move(noteaza));
        const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(folderFirma);
        QCOMPARE(jurnal.size(), 1);
        QCOMPARE(jurnal.constFirst().tinta, QStringLiteral("tiktok"));
        QCOMPARE(jurnal.constFirst().text, std::optional<QString>(QStringLiteral("Tort cu fructe 🍓 👩‍🍳")));
        // The log names the campaign by its folder, "Primavara-2026", and not by the "nume" in
        // campanie.json.
        QCOMPARE(jurnal.constFirst().campanie, std::optional<QString>(QStringLiteral("Primavara-2026")));
        QCOMPARE(jurnal.constFirst().postare, std::optional<QString>(QStringLiteral("p1")));
        QVERIFY(jurnal.constFirst().sursa.startsWith(QStringLiteral("mac:")));
    }

    // Each row changes one key of an otherwise valid info map. The braced UUID names the right
    // business but not in the form reminders carry, and the other folder shares its last two parts
    // with the real one.
    void deschidereFaraPostare_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("valoare");
        QTest::newRow("firma nu e UUID") << "firma" << "../../etc";
        QTest::newRow("firma între acolade") << "firma" << "{7A8B9C0D-1E2F-4A3B-8C4D-5E6F7A8B9C0D}";
        QTest::newRow("alt folder") << "folder" << "/tmp/Campanii/Primavara-2026";
        QTest::newRow("altă postare") << "postare" << "p2";
        QTest::newRow("fără job") << "tiktok" << QString();
    }

    void deschidereFaraPostare()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, valoare);
        QMap<QString, QString> info{{"tiktok", idJob()}, {"folder", m_campanie}, {"postare", "p1"},
                                    {"firma", "7A8B9C0D-1E2F-4A3B-8C4D-5E6F7A8B9C0D"}, {"folderFirma", ""}};
        // A null QString means the key is taken out of the map, which is a different case from a
        // key with an empty value.
        if (valoare.isNull())
            info.remove(cheie);
        else
            info[cheie] = valoare;
        asteapta(TikTokLaOra::deschideConfirmarea(info));
        QVERIFY(m_deschise.isEmpty());
    }

    void confirmatelePastreaza500()
    {
        QSet<QString> multe;
        // 501 ids, one over the limit, each padded to 32 hexadecimal digits: 255 becomes thirty
        // zeros followed by "ff".
        for (int i = 0; i < 501; ++i)
            multe.insert(QStringLiteral("%1").arg(i, 32, 16, QLatin1Char('0')));
        TikTokLaOra::salveazaConfirmate(multe);
        const QSet<QString> citite = TikTokLaOra::confirmate();
        QCOMPARE(citite.size(), 500);
        // Checks that the ids kept are a subset of those saved; which one was dropped is left
        // open.
        QVERIFY(multe.contains(citite));
    }
};

CORVALINA_TEST_MAIN(TestTikTokLaOra)
#include "tst_tiktoklaora.moc"
