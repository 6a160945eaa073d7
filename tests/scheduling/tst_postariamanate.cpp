/*
 * Exercises PostariAmanate, which keeps deferred posts as a JSON list under one settings key and
 * plans a reminder for each exactly 24 hours before it is due. The tests call amana, scoate and
 * scrie, then look at both sides: the stored bytes or list, and the pending requests in the
 * notification store. Both are shared by the whole process, so init() empties them and fixes the
 * clock before each test. Entries that cannot be decoded must survive every write. The demo
 * behaviour is checked in a child process that runs this same program.
 */
#include "mediudetest.h"
#include "model/campanie.h"
#include "platform/centrunotificari.h"
#include "platform/setari.h"
#include "platform/timp.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programare.h"
#include "server/demo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <ctime>

// The zone must be fixed before anything reads it, so the clock changes below are known.
static const bool fusOrarAmanate = [] {
    // The variable must be set before tzset, which makes the C library read it again. As the
    // initialiser of a static object, this runs before the test's main function.
    qputenv("TZ", "Europe/Bucharest");
    tzset();
    return true;
}();

// Deferred posts and their reminders, over the process's own settings and notification store.
class TestPostariAmanate : public QObject
{
    Q_OBJECT

    const QUuid m_firma = QUuid::fromString(QStringLiteral("{5b0c9f3e-2d1a-4c8b-9e7f-0a1b2c3d4e5f}"));
    // The "now" of the tests, in local time. It decides whether a reminder still lies ahead, so
    // the dates in the rows below depend on it.
    const QDateTime m_acum{QDate(2026, 1, 10), QTime(12, 0)};
    const Campanie m_campanie = campanie(QStringLiteral("/date/Firme/Brutăria Ană 🇷🇴/Campanii/Primăvară 🌷/"));

    static Campanie campanie(const QString &folder)
    {
        Campanie c;
        c.folder = folder;
        c.nume = QStringLiteral("Primăvară 🌷");
        return c;
    }

    static PostareCampanie postare(const QString &id, const QString &titlu, const QDate &zi,
                                   const QString &ora = QStringLiteral("10:00"))
    {
        PostareCampanie p;
        p.id = id;
        p.titlu = titlu;
        p.data = zi;
        p.ora = ora;
        return p;
    }

    // The identifier comes from the campaign's folder and the post's id alone, so a post with a
    // new title or hour still meets its old entry.
    QString idDe(const PostareCampanie &p) const { return Programare::idProgramare(m_campanie.folder, p.id); }

    static QList<CerereNotificare> remindere()
    {
        QList<CerereNotificare> lista;
        // Only requests with the prefix of deferred posts are kept, so other pending notifications
        // cannot change the counts.
        for (const CerereNotificare &c : CentruNotificari::comun().inAsteptare()) {
            if (c.identificator.startsWith(QStringLiteral("amanat-")))
                lista << c;
        }
        return lista;
    }

    // The bytes as stored, for the checks that a value was left exactly as it was.
    static QByteArray brut() { return Setari::instanta().valoare(PostariAmanate::cheie).toByteArray(); }
    // A stored value that is not a JSON list shows up here as an empty array.
    static QJsonArray lista() { return QJsonDocument::fromJson(brut()).array(); }
    static void puneBrut(const QByteArray &b) { Setari::instanta().seteaza(PostariAmanate::cheie, b); }
    static void puneLista(const QJsonArray &a) { puneBrut(QJsonDocument(a).toJson(QJsonDocument::Compact)); }

private slots:
    // Qt Test calls this before each test function and also before each data row, so no row sees
    // entries left by another.
    void init()
    {
        if (Demo::esteDemo())
            return;
        Setari::instanta().sterge(PostariAmanate::cheie);
        Setari::instanta().sterge(PostariAmanate::cheieNecitita);
        QStringList toate;
        for (const CerereNotificare &c : CentruNotificari::comun().inAsteptare())
            toate << c.identificator;
        CentruNotificari::comun().retrage(toate);
        // Without a fixed clock the reminders for these dates would stop being planned once the
        // real date had passed them.
        CentruNotificari::comun().seteazaCeas([this] { return m_acum; });
    }

    void amanareaRepetataInlocuiesteSiMutaLaSfarsit()
    {
        const PostareCampanie cozonac = postare(QStringLiteral("p1"), QStringLiteral("Cozonac 🍞 & „pască”"), QDate(2026, 4, 2));
        const PostareCampanie flori = postare(QStringLiteral("p2👍🏽"), QStringLiteral("Flori 👩‍👩‍👧"), QDate(2026, 4, 3));
        PostariAmanate::amana(cozonac, m_campanie, m_firma);
        PostariAmanate::amana(flori, m_campanie, m_firma);
        // Same id, new title and hour: the second call must replace the first entry and not add a
        // third.
        PostareCampanie mutat = cozonac;
        mutat.titlu = QStringLiteral("Cozonac cu nucă 🇷🇴");
        mutat.ora = QStringLiteral("11:30");
        PostariAmanate::amana(mutat, m_campanie, m_firma);

        // The replaced post moves to the end, so flori comes first although it was deferred
        // second. Day and hour are joined into one local moment.
        const QList<PostariAmanate::Film> asteptat{
            {idDe(flori), m_firma, QStringLiteral("Primăvară 🌷"), flori.id, flori.titlu,
             QDateTime(QDate(2026, 4, 3), QTime(10, 0))},
            {idDe(cozonac), m_firma, QStringLiteral("Primăvară 🌷"), cozonac.id, mutat.titlu,
             QDateTime(QDate(2026, 4, 2), QTime(11, 30))}};
        QCOMPARE(PostariAmanate::citeste(), asteptat);
        QCOMPARE(PostariAmanate::gaseste(idDe(cozonac)), std::optional(asteptat.at(1)));

        // The stored form other runs and builds read.
        QVERIFY(!brut().contains('\n'));
        const QJsonObject ultim = lista().last().toObject();
        // Stored in capitals and without braces, whereas QUuid's own default text is lower case
        // with braces.
        QCOMPARE(ultim.value(QStringLiteral("firma")).toString(), QStringLiteral("5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F"));
        // The moment is stored as a number, not as a date text.
        QCOMPARE(ultim.value(QStringLiteral("cand")).toDouble(), Timp::secunde2001(asteptat.at(1).cand));
        // Exactly the six fields of Film and nothing more.
        QCOMPARE(ultim.keys().size(), 6);

        const QList<CerereNotificare> r = remindere();
        QCOMPARE(r.size(), 2);
        // The replaced reminder was also withdrawn and added again, which puts it last.
        const CerereNotificare &reminder = r.constLast();
        QCOMPARE(reminder.identificator, QStringLiteral("amanat-") + idDe(cozonac));
        QCOMPARE(reminder.titlu, QStringLiteral("Postarea de mâine nu e încă pe server"));
        QCOMPARE(reminder.corp, QStringLiteral("„Cozonac cu nucă 🇷🇴” pleacă mâine. Deschide Corvalina Dezido ca să urce pe server."));
        QVERIFY(reminder.sunet);
        QVERIFY(reminder.info.isEmpty());
        // Must hold before the trigger is dereferenced on the next line.
        QVERIFY(reminder.declansator);
        // Due on 2 April at 11:30, so the reminder is set for 1 April at 11:30. The outer
        // parentheses keep the commas in the braces from splitting the macro's arguments.
        QCOMPARE(*reminder.declansator, (ComponenteData{2026, 4, 1, 11, 30}));
    }

    void scoaterea()
    {
        const PostareCampanie a = postare(QStringLiteral("a"), QStringLiteral("Pâine 🥖"), QDate(2026, 2, 1));
        const PostareCampanie b = postare(QStringLiteral("b"), QStringLiteral("Covrigi"), QDate(2026, 2, 2));
        PostariAmanate::amana(a, m_campanie, m_firma);
        PostariAmanate::amana(b, m_campanie, m_firma);

        // Laid out differently from what a write makes, so that any write would show.
        const QByteArray laAltfel = QJsonDocument(lista()).toJson(QJsonDocument::Indented);
        puneBrut(laAltfel);
        // An unknown identifier must cause no write at all: even a rewrite of the same content
        // would turn the indented text into the compact form.
        PostariAmanate::scoate(QStringLiteral("0123456789abcdef0123456789abcdef"));
        QCOMPARE(brut(), laAltfel);
        QCOMPARE(remindere().size(), 2);

        // Removal has to take away both the entry and its reminder, and leave those of the other
        // post alone.
        PostariAmanate::scoate(idDe(a));
        QCOMPARE(PostariAmanate::citeste().size(), 1);
        QCOMPARE(PostariAmanate::citeste().constFirst().postare, QStringLiteral("b"));
        QCOMPARE(remindere().size(), 1);
        QCOMPARE(remindere().constFirst().identificator, QStringLiteral("amanat-") + idDe(b));
        QCOMPARE(PostariAmanate::gaseste(idDe(a)), std::nullopt);
    }

    void reminderulVineExactCuOZiInainte_data()
    {
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<QString>("ora");
        QTest::addColumn<QDateTime>("reminder"); // invalid: none
        // "Now" is 10 January 2026, 12:00.
        QTest::newRow("less than a day ahead") << QDate(2026, 1, 11) << "11:00" << QDateTime();
        // The reminder would fall on "now" itself; it has to be strictly later.
        QTest::newRow("exactly a day ahead") << QDate(2026, 1, 11) << "12:00" << QDateTime();
        QTest::newRow("a day and a minute ahead")
            << QDate(2026, 1, 11) << "12:01" << QDateTime(QDate(2026, 1, 10), QTime(12, 1));
        // 29 March 2026 the clocks go forward at 03:00, 25 October 2026 back at 04:00.
        QTest::newRow("clocks go forward that night")
            << QDate(2026, 3, 29) << "10:00" << QDateTime(QDate(2026, 3, 28), QTime(9, 0));
        // 10:00 on 25 October is 08:00 UTC. A day earlier 08:00 UTC is 11:00, because summer time
        // still holds. In March the shift goes the other way and gives 09:00.
        QTest::newRow("clocks go back that night")
            << QDate(2026, 10, 25) << "10:00" << QDateTime(QDate(2026, 10, 24), QTime(11, 0));
    }
    void reminderulVineExactCuOZiInainte()
    {
        QFETCH(QDate, zi);
        QFETCH(QString, ora);
        QFETCH(QDateTime, reminder);
        const PostareCampanie p = postare(QStringLiteral("z"), QStringLiteral("Mărțișoare 🌸"), zi, ora);
        PostariAmanate::amana(p, m_campanie, m_firma);
        // The post is kept even when it is too late for a reminder.
        QCOMPARE(PostariAmanate::citeste().size(), 1);
        const QList<CerereNotificare> r = remindere();
        if (!reminder.isValid()) {
            QVERIFY(r.isEmpty());
            return;
        }
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.constFirst().declansator->moment(), reminder);
        // 24 hours in elapsed time, not the same hour on the clock: from 10:00 on 28 March to
        // 10:00 on 29 March only 23 hours pass.
        QCOMPARE(r.constFirst().declansator->moment()->secsTo(PostariAmanate::citeste().constFirst().cand), 86400);
    }

    // One list is taken through amana, scoate and scrie in turn, and the elements that cannot be
    // decoded must come through each of them unchanged and in order.
    void elementeleNedecodabileRamanPeLoc()
    {
        const PostareCampanie a = postare(QStringLiteral("a"), QStringLiteral("Pâine 🥖"), QDate(2026, 2, 1));
        const PostareCampanie b = postare(QStringLiteral("b"), QStringLiteral("Covrigi 🥨"), QDate(2026, 2, 2));
        PostariAmanate::amana(a, m_campanie, m_firma);
        PostariAmanate::amana(b, m_campanie, m_firma);
        // Taken as stored, so that later comparisons are against what a write really produces.
        const QJsonObject filmA = lista().at(0).toObject();
        const QJsonObject filmB = lista().at(1).toObject();
        // A newer build's entry, a stray number and an entry of b's id with a broken business.
        const QJsonObject strain{{QStringLiteral("id"), QStringLiteral("viitor")}, {QStringLiteral("tip"), QStringLiteral("reel")}};
        // It shares b's id but cannot be decoded, so it must never be treated as the entry of b.
        QJsonObject bStricat = filmB;
        bStricat.insert(QStringLiteral("firma"), QStringLiteral("nu e un UUID"));
        puneLista({strain, filmA, 42, filmB, bStricat});
        // One bad element makes the whole reading empty, although two good entries are in the
        // list.
        QVERIFY(PostariAmanate::citeste().isEmpty());

        PostareCampanie aMutat = a;
        aMutat.ora = QStringLiteral("18:00");
        // The writing side works element by element: the old entry of a is found and removed, the
        // other four stay, and the new one is added at the end.
        PostariAmanate::amana(aMutat, m_campanie, m_firma);
        QJsonArray dupaAmanare = lista();
        QCOMPARE(dupaAmanare.size(), 5);
        QCOMPARE(dupaAmanare.at(0), QJsonValue(strain));
        QCOMPARE(dupaAmanare.at(1), QJsonValue(42));
        QCOMPARE(dupaAmanare.at(2), QJsonValue(filmB));
        QCOMPARE(dupaAmanare.at(3), QJsonValue(bStricat));
        QCOMPARE(dupaAmanare.at(4).toObject().value(QStringLiteral("postare")).toString(), QStringLiteral("a"));

        PostariAmanate::scoate(idDe(b));
        // Only the readable entry of b is gone. The damaged one with the same id stays, since it
        // could not be matched.
        QCOMPARE(lista(), (QJsonArray{strain, 42, bStricat, dupaAmanare.at(4)}));
        QCOMPARE(remindere().size(), 1);
        QCOMPARE(remindere().constFirst().identificator, QStringLiteral("amanat-") + idDe(a));

        const PostariAmanate::Film nou{QStringLiteral("c"), m_firma, QStringLiteral("Vară"), QStringLiteral("c"),
                                       QStringLiteral("Înghețată 🍦"), QDateTime(QDate(2026, 7, 1), QTime(9, 0))};
        // Replaces every readable entry with the given list: a disappears, the three unreadable
        // elements keep their places and c follows them.
        PostariAmanate::scrie({nou});
        const QJsonArray dupaScriere = lista();
        QCOMPARE(dupaScriere.size(), 4);
        QCOMPARE(dupaScriere.at(0), QJsonValue(strain));
        QCOMPARE(dupaScriere.at(1), QJsonValue(42));
        QCOMPARE(dupaScriere.at(2), QJsonValue(bStricat));
        QCOMPARE(dupaScriere.at(3).toObject().value(QStringLiteral("id")).toString(), QStringLiteral("c"));
    }

    void valoareaCareNuEListaEstePastrata_data()
    {
        QTest::addColumn<QByteArray>("valoare");
        // Cut off in the middle of a string, so it does not parse at all.
        QTest::newRow("broken JSON") << QByteArray("[{\"id\":\"a\",\"titlu\":\"Pâine");
        // Valid JSON, but not a list; it must be treated like the broken text.
        QTest::newRow("object instead of list") << QByteArray("{\"id\":\"a\"}");
    }
    void valoareaCareNuEListaEstePastrata()
    {
        QFETCH(QByteArray, valoare);
        puneBrut(valoare);
        QVERIFY(PostariAmanate::citeste().isEmpty());
        // Removal finds nothing in an unreadable value and must not overwrite it.
        PostariAmanate::scoate(QStringLiteral("a"));
        QCOMPARE(brut(), valoare);

        PostariAmanate::amana(postare(QStringLiteral("a"), QStringLiteral("Pâine"), QDate(2026, 2, 1)), m_campanie, m_firma);
        // Deferring does have to write, so the unreadable value is first set aside under the
        // second key and a new list is started.
        QCOMPARE(Setari::instanta().valoare(PostariAmanate::cheieNecitita).toByteArray(), valoare);
        QCOMPARE(PostariAmanate::citeste().size(), 1);
    }

    // The demo build is fixed for a whole process, so it runs in a second one.
    void demoPastreazaFaraReminder()
    {
        // The same test function plays both parts: the child process enters this branch, while the
        // ordinary run starts the child below.
        if (Demo::esteDemo()) {
            PostariAmanate::amana(postare(QStringLiteral("d"), QStringLiteral("Demo 🇷🇴"), QDate(2027, 5, 5)),
                                  m_campanie, m_firma);
            QCOMPARE(PostariAmanate::citeste().size(), 1);
            // In demo mode the post is stored, but no reminder is planned for it.
            QVERIFY(remindere().isEmpty());
            return;
        }
        QProcess copil;
        // The child inherits the whole environment and differs only in the identifier, which makes
        // it run as the demo.
        QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
        mediu.insert(QStringLiteral("CORVALINA_IDENTIFICATOR"), QStringLiteral("ro.corvalina.social.demo"));
        copil.setProcessEnvironment(mediu);
        // Errors and normal output come through one channel, so the failure message below can show
        // both.
        copil.setProcessChannelMode(QProcess::MergedChannels);
        // The function name as an argument makes Qt Test run only this test in the child.
        copil.start(QCoreApplication::applicationFilePath(), {QStringLiteral("demoPastreazaFaraReminder")});
        // False if the child fails to start or is still running after 60 seconds.
        QVERIFY(copil.waitForFinished(60000));
        // A crash and a failed check are told apart from success by both conditions together; the
        // child's own output explains the failure.
        QVERIFY2(copil.exitStatus() == QProcess::NormalExit && copil.exitCode() == 0, copil.readAll().constData());
    }
};

CORVALINA_TEST_MAIN(TestPostariAmanate)
#include "tst_postariamanate.moc"
