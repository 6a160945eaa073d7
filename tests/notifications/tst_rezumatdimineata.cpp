/*
 * Drives the morning summary with a clock the tests can set, a test server and a temporary main
 * folder. The compune rows check the sentences from plain counts; the other tests go through
 * trimiteDacaEsteOra, which passes the time gate, reads jobs from /programari, adds postponed
 * posts from the settings and comments saved on disk, and leaves at most one history entry a day.
 * The clock lambdas read m_acum when they are called, so assigning it moves time for objects that
 * already exist. Settings and the time zone belong to the whole process, so init clears the keys
 * used here and a test that changes the zone must put it back.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "engagement/comentarii.h"
#include "notifications/istoricnotificari.h"
#include "notifications/rezumatdimineata.h"
#include "platform/setari.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programare.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <ctime>
#include <memory>

namespace {

const QUuid cofetarieRezumat = QUuid::fromString(QStringLiteral("{3c1d2e4f-5a6b-4c7d-8e9f-0a1b2c3d4e5f}"));
const QUuid florarieRezumat = QUuid::fromString(QStringLiteral("{8e7d6c5b-4a39-4281-9f0e-1d2c3b4a5968}"));

// Changes the zone for the whole process. tzset makes the C library read TZ again; without it,
// local times could go on using the earlier zone.
void fusOrarRezumat(const char *zona)
{
    qputenv("TZ", zona);
    tzset();
}

// The moment travels as milliseconds since the epoch, so the same local hour gives a different
// number after a zone change. Build the QDateTime after the zone is set.
QJsonObject jobRezumat(const QString &id, const QString &stare, const QDateTime &cand)
{
    return {{"id", id}, {"cand", double(cand.toMSecsSinceEpoch())}, {"stare", stare},
            {"rezultate", QJsonObject{}}, {"incercari", 1}};
}

// The network and the identifier together tell comments apart: the resolved list further down
// names one as "facebook|rezolvat". Author and text play no part in the counts.
Comentariu comentariuRezumat(const QString &retea, const QString &id, const QDateTime &data)
{
    Comentariu c;
    c.retea = retea;
    c.idRetea = id;
    c.cont = QStringLiteral("cont");
    c.autor = QStringLiteral("Ioana Mureșan");
    c.text = QStringLiteral("Arată minunat! 😍👍🏽");
    c.data = data;
    c.idPostare = QStringLiteral("postare-1");
    return c;
}

} // namespace

// The once-a-day summary: its gate on the local clock, what it counts across businesses and the
// sentences it writes.
class TestRezumatDimineata : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    ServerDeTest *m_server = nullptr;
    std::unique_ptr<IstoricNotificari> m_istoric;
    std::unique_ptr<RezumatDimineata> m_rezumat;
    // The current time as seen by the history and the summary, through lambdas that capture this.
    QDateTime m_acum;
    // Businesses whose refresh callback ran, in call order.
    QList<QUuid> m_reimprospatate;
    QString m_principal;

    QString folderFirma(const QString &nume) const { return m_principal + QLatin1Char('/') + nume; }

    // A campaign under the main folder with one post "p1"; gives its job identifier.
    QString scrieCampania(const QString &folder, const QString &nume)
    {
        // The folder name and the campaign name are separate: the returned identifier comes from
        // the folder path and the post, while the name shown to the user is written inside
        // campanie.json.
        const QString cale = m_principal + QStringLiteral("/Campanii/") + folder;
        const QJsonObject postare{{"id", "p1"}, {"data", "2026-12-16"}, {"ora", "10:00"},
                                  {"retele", QJsonArray{"facebook"}}, {"titlu", "Cozonac 🍞"}, {"text", "Cu nucă"}};
        const QJsonObject campanie{{"nume", nume}, {"inceput", "2026-12-01"}, {"sfarsit", "2026-12-31"},
                                   {"postari", QJsonArray{postare}}};
        FisiereDeTest::scrieFisier(cale + QStringLiteral("/campanie.json"), QJsonDocument(campanie).toJson());
        return Programare::idProgramare(cale, QStringLiteral("p1"));
    }

    // Waits for the coroutine to finish, so the checks after it see the final state of the server
    // log, the settings and the history.
    void trimite(const QList<FirmaNotificari> &firme)
    {
        asteapta(m_rezumat->trimiteDacaEsteOra(firme));
    }

    QList<FirmaNotificari> oFirma() const
    {
        return {{cofetarieRezumat, QStringLiteral("Cofetăria Ană 🍰"), folderFirma(QStringLiteral("Cofetaria"))}};
    }

    // A local time on the fixed day 2026-12-16, in whatever zone is set at the moment of the call.
    QDateTime azi(int ora, int minut) const { return QDateTime(QDate(2026, 12, 16), QTime(ora, minut)); }

private slots:
    // Runs before the first init, so the dates built there already use this zone.
    void initTestCase() { fusOrarRezumat("Europe/Bucharest"); }

    // The network interfaces must point to the new server before a test sends anything, and the
    // history must exist before the summary, which receives a reference to it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        m_principal = m_dir->filePath(QStringLiteral("Principal"));
        QDir().mkpath(folderFirma(QStringLiteral("Cofetaria")));
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_principal);
        // The settings outlive a single test. A leftover cheieTrimis for this day would keep the
        // gate shut in the next test, and leftover postponed posts would change its counts.
        for (const QString &cheie : {RezumatDimineata::cheiePornit, RezumatDimineata::cheieOra, RezumatDimineata::cheieTrimis,
                                     PostariAmanate::cheie})
            Setari::instanta().sterge(cheie);
        m_acum = azi(9, 30);
        m_reimprospatate.clear();
        m_istoric = std::make_unique<IstoricNotificari>(m_dir->filePath(QStringLiteral("notificari.json")), nullptr, false,
                                                        [this] { return m_acum; });
        m_rezumat = std::make_unique<RezumatDimineata>(
            *m_istoric, false, [this] { return m_acum; }, [this](QUuid firma, QString) -> QCoro::Task<> {
                // Records the call in place of a real refresh, so the comment counts come from
                // what a test saved on disk.
                m_reimprospatate << firma;
                // Makes the lambda a coroutine. Without it the body would be an ordinary function
                // that returns no task.
                co_return;
            });
    }

    // The summary goes before the history it refers to, and the folder goes last because the
    // history file lives in it. The server has a parent, but that would free it only when the
    // whole test object dies, so it is deleted here.
    void cleanup()
    {
        m_rezumat.reset();
        m_istoric.reset();
        delete m_server;
        m_dir.reset();
    }

    void compune_data()
    {
        QTest::addColumn<QStringList>("plecari"); // "HH:mm" or "HH:mm|campanie"
        QTest::addColumn<int>("ieri");
        QTest::addColumn<int>("comentarii");
        QTest::addColumn<QString>("titlu"); // empty: nothing to say
        QTest::addColumn<QString>("corp");

        // With no departures today the title speaks about yesterday, and the body holds only the
        // parts that are not zero. When everything is zero there is no summary at all.
        QTest::newRow("doar ieri") << QStringList() << 1 << 0 << "Ce s-a întâmplat ieri" << "Ieri: a plecat o postare.";
        QTest::newRow("doar comentarii") << QStringList() << 0 << 3 << "Ce s-a întâmplat ieri" << "Ieri: 3 comentarii noi.";
        QTest::newRow("nimic") << QStringList() << 0 << 0 << "" << "";
        // One departure is written as "o postare", two or more with a number. Yesterday's line
        // joins its two parts with a comma.
        QTest::newRow("una din Vara") << QStringList{"10:00|Vara"} << 2 << 1 << "Azi pleacă o postare"
                                      << "Din „Vara”, la 10:00.\nIeri: au plecat 2 postări, un comentariu nou.";
        // Up to two departures have their hours listed; from three on, only the first hour is
        // given.
        QTest::newRow("două fără campanie") << QStringList{"09:30", "14:00"} << 0 << 0 << "Azi pleacă 2 postări"
                                            << "La 09:30 și 14:00.";
        // Three posts but two distinct names, A and B, so the text says 2 campaigns. A repeated
        // name is counted once.
        QTest::newRow("trei din două campanii") << QStringList{"08:45|A", "11:00|B", "17:00|A"} << 1 << 0
                                                << "Azi pleacă 3 postări"
                                                << "Din 2 campanii, prima la 08:45.\nIeri: a plecat o postare.";
        // A post without a campaign does not count as another one: the single named campaign is
        // still written by name, with the hours of both posts.
        QTest::newRow("o campanie și una fără nume") << QStringList{"09:00|Crăciun 🎄", "12:00"} << 0 << 0
                                                     << "Azi pleacă 2 postări" << "Din „Crăciun 🎄”, la 09:00 și 12:00.";
        // Twenty departures half an hour apart, from 07:05 to 16:35, so they stay within one day
        // and in ascending order.
        QStringList douazeci;
        for (int i = 0; i < 20; ++i)
            douazeci << QTime(7, 5).addSecs(i * 1800).toString(QStringLiteral("HH:mm"));
        QTest::newRow("câte 20") << douazeci << 20 << 20 << "Azi pleacă 20 postări"
                                 << "Prima la 07:05.\nIeri: au plecat 20 postări, 20 comentarii noi.";
    }
    void compune()
    {
        QFETCH(QStringList, plecari);
        QFETCH(int, ieri);
        QFETCH(int, comentarii);
        QFETCH(QString, titlu);
        QFETCH(QString, corp);
        QList<RezumatDimineata::Plecare> azi;
        for (const QString &p : plecari) {
            const QStringList bucati = p.split(QLatin1Char('|'));
            const QTime ora = QTime::fromString(bucati.at(0), QStringLiteral("HH:mm"));
            // The local list hides the method of the same name, hence this->. A piece with no "|"
            // becomes a departure without a campaign.
            azi.append({this->azi(ora.hour(), ora.minute()),
                        bucati.size() > 1 ? std::optional(bucati.at(1)) : std::nullopt});
        }
        const std::optional<RezumatDimineata::Rezumat> r = RezumatDimineata::compune(azi, ieri, comentarii);
        if (titlu.isEmpty()) {
            QVERIFY(!r);
            return;
        }
        QVERIFY(r);
        QCOMPARE(r->titlu, titlu);
        QCOMPARE(r->corp, corp);
    }

    // The gate is open from the start hour, 9 unless stored otherwise, up to but not including
    // 20:00. The rows sit on both sides of each edge.
    void poarta_data()
    {
        QTest::addColumn<QTime>("ora");
        QTest::addColumn<QVariant>("pornit"); // invalid: not stored
        QTest::addColumn<QVariant>("oraStart");
        QTest::addColumn<bool>("ruleaza");
        // An invalid QVariant tells the test to leave the key unset, which exercises the default.
        const QVariant nestocat;
        QTest::newRow("08:59") << QTime(8, 59) << nestocat << nestocat << false;
        QTest::newRow("09:00") << QTime(9, 0) << nestocat << nestocat << true;
        QTest::newRow("19:59") << QTime(19, 59) << nestocat << nestocat << true;
        QTest::newRow("20:00") << QTime(20, 0) << nestocat << nestocat << false;
        QTest::newRow("oprit") << QTime(9, 0) << QVariant(false) << nestocat << false;
        QTest::newRow("pornit ca text") << QTime(9, 0) << QVariant(QStringLiteral("da")) << nestocat << true;
        QTest::newRow("ora 10, la 09:30") << QTime(9, 30) << nestocat << QVariant(10) << false;
        QTest::newRow("ora 7, la 07:00") << QTime(7, 0) << nestocat << QVariant(7) << true;
        // Text that is not a number must fall back to 9. This row and the next pin that down
        // together: read as hour 0, it would already open the gate at 08:59.
        QTest::newRow("oră care nu e număr, la 09:00") << QTime(9, 0) << nestocat << QVariant(QStringLiteral("nouă")) << true;
        QTest::newRow("oră care nu e număr, la 08:59") << QTime(8, 59) << nestocat << QVariant(QStringLiteral("nouă")) << false;
        // A start hour of 20 leaves an empty window, since 20:00 is already past its end.
        QTest::newRow("ora 20: niciodată") << QTime(20, 0) << nestocat << QVariant(20) << false;
    }
    void poarta()
    {
        QFETCH(QTime, ora);
        QFETCH(QVariant, pornit);
        QFETCH(QVariant, oraStart);
        QFETCH(bool, ruleaza);
        // init removed the keys, so skipping the write leaves them absent and not stored as
        // invalid values.
        if (pornit.isValid())
            Setari::instanta().seteaza(RezumatDimineata::cheiePornit, pornit);
        if (oraStart.isValid())
            Setari::instanta().seteaza(RezumatDimineata::cheieOra, oraStart);
        m_acum = azi(ora.hour(), ora.minute());
        m_server->raspundeJson(QStringLiteral("/programari"), 200, QJsonObject{{"programari", QJsonArray{}}});
        trimite(oFirma());
        // One request for one business shows that the gate opened; none shows that it stopped
        // before reaching the server.
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/programari")).size(), ruleaza ? 1 : 0);
        QCOMPARE(Setari::instanta().text(RezumatDimineata::cheieTrimis), ruleaza ? QStringLiteral("2026-12-16") : QString());
        // Nothing to say: no entry, and the day stays marked.
        QVERIFY(m_istoric->elemente().isEmpty());
        // The second call at the same hour sends nothing more, because the day was marked even
        // though there was nothing to say.
        trimite(oFirma());
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/programari")).size(), ruleaza ? 1 : 0);
    }

    // With no businesses the stored date stays as it was, although 09:30 is inside the window. An
    // empty list therefore does not use up the day.
    void faraFirmeZiuaRamane()
    {
        Setari::instanta().seteaza(RezumatDimineata::cheieTrimis, QStringLiteral("2026-12-01"));
        trimite({});
        QCOMPARE(Setari::instanta().text(RezumatDimineata::cheieTrimis), QStringLiteral("2026-12-01"));
        QVERIFY(m_server->cereri().isEmpty());
    }

    void numaraPesteFirme()
    {
        const QString vara = scrieCampania(QStringLiteral("Vara"), QStringLiteral("Vara ☀️"));
        const QString iarna = scrieCampania(QStringLiteral("Iarna"), QStringLiteral("Iarna ❄️"));
        // Yesterday is a calendar day for posts. The job done today at 08:00 is left out although
        // it is less than 24 hours old, while 23:59 yesterday still counts. With the two done jobs
        // from yesterday the total is 2; the failed and the waiting ones add nothing.
        const QDateTime ieri = azi(12, 0).addDays(-1);
        m_server->raspundeJson(QStringLiteral("/programari"), 200, QJsonObject{{"programari", QJsonArray{
            jobRezumat(vara, "asteapta", azi(10, 0)),
            jobRezumat("trecut", "asteapta", azi(9, 0)),
            jobRezumat("maine", "asteapta", azi(10, 0).addDays(1)),
            jobRezumat("ieri-1", "gata", ieri),
            jobRezumat("ieri-2", "gata", QDateTime(ieri.date(), QTime(23, 59))),
            jobRezumat("azi-gata", "gata", azi(8, 0)),
            jobRezumat("ieri-esuat", "esuat", ieri),
            jobRezumat("ieri-asteapta", "asteapta", ieri)}}});
        // The replies are served in turn, so the first business gets the list above and the second
        // gets this failure. The order of the businesses passed to trimite matters.
        m_server->raspunde(QStringLiteral("/programari"), 500, R"({"eroare":"indisponibil"})");

        const auto amanat = [](const QString &id, const QUuid &firma, const QDateTime &cand) {
            PostariAmanate::Film f;
            f.id = id;
            f.firma = firma;
            f.campanie = QStringLiteral("Vara");
            f.postare = QStringLiteral("p1");
            f.titlu = QStringLiteral("Cozonac 🍞");
            f.cand = cand;
            return f;
        };
        // Two departures remain for today: the server's job at 10:00 and the postponed one at
        // 17:00. The server's jobs at 09:00 and tomorrow fall outside what is left of today.
        PostariAmanate::scrie({amanat(vara, cofetarieRezumat, azi(10, 0)),       // the server's job counts it
                               amanat("azi-gata", cofetarieRezumat, azi(15, 0)), // the server's job is done
                               amanat(iarna, cofetarieRezumat, azi(17, 0)),
                               amanat("florarie", florarieRezumat, azi(18, 0))}); // its server read fails

        const QString cofetarie = folderFirma(QStringLiteral("Cofetaria"));
        InstantaneuComentarii cache;
        // Comments use a rolling day counted back from m_acum: one exactly 86400 seconds old is
        // out, one a second younger is in. With one resolved, two remain here, and the other
        // business adds a third.
        for (const Comentariu &c : {comentariuRezumat("facebook", "vechi", m_acum.addSecs(-86'400)),
                                    comentariuRezumat("facebook", "nou", m_acum.addSecs(-86'399)),
                                    comentariuRezumat("facebook", "rezolvat", m_acum.addSecs(-100)),
                                    comentariuRezumat("googleBusiness", "review", m_acum.addSecs(-3600))})
            cache.comentarii.insert(c.cheie(), c);
        Comentarii::salveaza(cache, cofetarie);
        Comentarii::salveazaRezolvate({QStringLiteral("facebook|rezolvat")}, cofetarie);
        const QString florarie = folderFirma(QStringLiteral("Floraria"));
        // Unlike the first business's folder, this one is not created by init.
        QDir().mkpath(florarie);
        InstantaneuComentarii cacheFlorarie;
        const Comentariu c = comentariuRezumat("instagram", "1", m_acum.addSecs(-60));
        cacheFlorarie.comentarii.insert(c.cheie(), c);
        Comentarii::salveaza(cacheFlorarie, florarie);

        // The last business has no folder, so it is not refreshed, as the recorded list below
        // shows.
        trimite({oFirma().constFirst(),
                 {florarieRezumat, QStringLiteral("Florăria 🌷"), florarie},
                 {QUuid::createUuid(), QStringLiteral("Fără folder"), std::nullopt}});

        QCOMPARE(m_reimprospatate, (QList<QUuid>{cofetarieRezumat, florarieRezumat}));
        QCOMPARE(m_istoric->elemente().size(), 1);
        const IstoricNotificari::Element e = m_istoric->elemente().constFirst();
        QCOMPARE(e.id, QStringLiteral("rezumat-2026-12-16"));
        QCOMPARE(e.tip, IstoricNotificari::Tip::rezumat);
        QCOMPARE(e.titlu, QStringLiteral("Azi pleacă 2 postări"));
        QCOMPARE(e.corp, QStringLiteral("Din 2 campanii, la 10:00 și 17:00.\nIeri: au plecat 2 postări, 3 comentarii noi."));
        // With new comments the entry opens "reviewuri"; without them it opens "statistici", which
        // the next test checks.
        QCOMPARE(e.deschide, std::optional<QString>(QStringLiteral("reviewuri")));
        // The entry sums up several businesses, so it belongs to none of them.
        QCOMPARE(e.firma, std::optional<QUuid>());
        QVERIFY(e.linkuri.isEmpty());
        QVERIFY(!e.citita);
        QCOMPARE(e.data, m_acum);
    }

    void faraComentariiDeschideStatistici()
    {
        m_server->raspundeJson(QStringLiteral("/programari"), 200, QJsonObject{{"programari", QJsonArray{
            jobRezumat("ieri", "gata", azi(11, 0).addDays(-1))}}});
        trimite(oFirma());
        QCOMPARE(m_istoric->elemente().size(), 1);
        QCOMPARE(m_istoric->elemente().constFirst().corp, QStringLiteral("Ieri: a plecat o postare."));
        QCOMPARE(m_istoric->elemente().constFirst().deschide, std::optional<QString>(QStringLiteral("statistici")));
    }

    // At UTC+11 the UTC date changes at 11:00 local, inside the window: the day must not.
    void ziuaDupaCalendarulLocal()
    {
        fusOrarRezumat("Australia/Sydney");
        // The clock is set again after the zone change, because the value from init was made for
        // Bucharest. 09:30 in Sydney is 22:30 UTC on the 15th and 11:30 is 00:30 UTC on the 16th,
        // so a UTC date would differ between the two calls and let the second one run.
        m_acum = azi(9, 30);
        m_server->raspundeJson(QStringLiteral("/programari"), 200, QJsonObject{{"programari", QJsonArray{
            jobRezumat("ieri", "gata", azi(11, 0).addDays(-1))}}});
        trimite(oFirma());
        m_acum = azi(11, 30);
        trimite(oFirma());
        // Restored before the checks, since a failing QCOMPARE returns at once and would leave the
        // later tests in the Sydney zone.
        fusOrarRezumat("Europe/Bucharest");

        QCOMPARE(m_server->cereriPentru(QStringLiteral("/programari")).size(), 1);
        QCOMPARE(Setari::instanta().text(RezumatDimineata::cheieTrimis), QStringLiteral("2026-12-16"));
        QCOMPARE(m_istoric->elemente().size(), 1);
        QCOMPARE(m_istoric->elemente().constFirst().id, QStringLiteral("rezumat-2026-12-16"));
    }

    void demoNuFaceNimic()
    {
        // The same hour and business that open the gate elsewhere, so the demo flag alone accounts
        // for the silence.
        RezumatDimineata demo(*m_istoric, true, [this] { return m_acum; });
        asteapta(demo.trimiteDacaEsteOra(oFirma()));
        QVERIFY(m_server->cereri().isEmpty());
        // Being the only writer that could matter here, the demo object must not mark the day
        // either; init had removed the key.
        QVERIFY(!Setari::instanta().contine(RezumatDimineata::cheieTrimis));
    }
};

CORVALINA_TEST_MAIN(TestRezumatDimineata)
#include "tst_rezumatdimineata.moc"
