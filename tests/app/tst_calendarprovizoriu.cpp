/*
 * Drives the calendar widget with services that answer from the test's own lists and note their
 * calls in order. A successful scheduling adds a job to the list the next reading returns, so its
 * effect is seen the way a user would see it, through badges and buttons. Labels and buttons are
 * found by object name, and the reimprospatat signal marks the end of each reading. The badge and
 * the choice of job are also checked directly, through static functions and without a widget.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "app/views/calendarprovizoriu.h"
#include "platform/eroare.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

// The calendar's stand-in: which job a post shows and its badge, which posts belong to the
// business, and the schedule button's road (push, schedule, read again, or the failure's sentence).
class TestCalendarProvizoriu : public QObject
{
    Q_OBJECT

    QList<Campanie> m_campanii;
    QList<ProgramareServer> m_programari;
    QList<PostariAmanate::Film> m_amanate;
    QStringList m_apeluri;
    QString m_eroareProgramare;

    // Built through dinJson, so the tests use jobs parsed from JSON, not filled by hand; the
    // object must stay one that dinJson accepts. The id is a placeholder that callers replace when
    // it matters.
    static ProgramareServer job(const QString &stare, const QByteArray &rezultate = "{}")
    {
        const QJsonObject o{{"id", "j"}, {"cand", 1.8e12}, {"stare", stare}, {"incercari", 1},
                            {"rezultate", QJsonDocument::fromJson(rezultate).object()}};
        return *ProgramareServer::dinJson(o);
    }

    // The lambdas work on this object's members, so a test can change the lists or the error text
    // between two readings without building the services again.
    CalendarProvizoriu::Servicii servicii()
    {
        CalendarProvizoriu::Servicii s;
        s.campanii = [this]() -> QCoro::Task<QList<Campanie>> {
            m_apeluri << "campanii";
            // A copy: this compiler moves a member named in co_return.
            const QList<Campanie> copie = m_campanii;
            co_return copie;
        };
        s.citesteProgramari = [this](QUuid) -> QCoro::Task<QList<ProgramareServer>> {
            m_apeluri << "programari";
            const QList<ProgramareServer> copie = m_programari;
            co_return copie;
        };
        // Not noted in m_apeluri, which is why the expected call order further down has no entry
        // for it.
        s.amanate = [this] { return m_amanate; };
        s.trimiteConturile = [this](QUuid) -> QCoro::Task<QStringList> {
            m_apeluri << "conturi";
            co_return QStringList();
        };
        // Notes the attempt before it can fail. With an error text set it throws and the list
        // stays unchanged; otherwise the new job gets the id derived from the campaign folder and
        // the post, by which the next reading ties it to that post.
        s.programeaza = [this](PostareCampanie p, Campanie c, QUuid, bool) -> QCoro::Task<bool> {
            m_apeluri << "programeaza " + p.id;
            if (!m_eroareProgramare.isEmpty())
                throw EroareConexiune(m_eroareProgramare);
            ProgramareServer trimis = job("asteapta");
            trimis.id = Programare::idProgramare(c.folder, p.id);
            m_programari << trimis;
            co_return true;
        };
        return s;
    }

    // Visibility is asked relative to w, because the calendar is never shown and isVisible would
    // be false for every label.
    static QStringList texte(QWidget *w, const QString &nume)
    {
        QStringList t;
        for (auto *e : w->findChildren<QLabel *>(nume))
            if (e->isVisibleTo(w))
                t << e->text();
        return t;
    }

    // Uses the same relative visibility, so a hidden button counts as missing.
    static QList<QPushButton *> butoane(QWidget *w, const QString &nume)
    {
        QList<QPushButton *> lista;
        for (auto *b : w->findChildren<QPushButton *>(nume))
            if (b->isVisibleTo(w))
                lista << b;
        return lista;
    }

private slots:
    void init()
    {
        PostareCampanie cuPoza;
        cuPoza.id = "p1";
        cuPoza.data = QDate(2027, 3, 10);
        cuPoza.ora = "18:30";
        cuPoza.titlu = "<b>Brioșe</b> cu afine 🫐";
        cuPoza.fotografii = {"/date/brioșe.jpg"};
        // Copied from p1 and then stripped of its photo, so the two posts share date and hour and
        // differ in what can be scheduled.
        PostareCampanie faraMedia = cuPoza;
        faraMedia.id = "p2";
        faraMedia.fotografii.clear();
        faraMedia.titlu = "Doar text 👩‍👩‍👧";
        Campanie aFirmei;
        aFirmei.folder = "/date/Campanii/Primăvară 🌸";
        // The extra spaces and capitals differ on purpose from the name given to the calendar,
        // which must still recognise the campaign as its own.
        aFirmei.firma = " CAFENEAUA Boabe Bune ";
        aFirmei.postari = {cuPoza, faraMedia};
        // Same posts as the first campaign, so only the folder and the business name can explain
        // why it is left out.
        Campanie aAlteia = aFirmei;
        aAlteia.folder = "/date/Campanii/Altă firmă";
        aAlteia.firma = "Atelier Lemn Viu";
        m_campanii = {aFirmei, aAlteia};
        m_programari.clear();
        m_amanate.clear();
        m_apeluri.clear();
        m_eroareProgramare.clear();
    }

    void insigna_data()
    {
        QTest::addColumn<QString>("stare");
        QTest::addColumn<QByteArray>("rezultate");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("gata") << "gata" << QByteArray("{}") << "PUBLICAT SINGUR";
        QTest::newRow("în curs") << "in_curs" << QByteArray("{}") << "SE PUBLICĂ ACUM";
        QTest::newRow("eșuat") << "esuat" << QByteArray("{}") << "NU A PLECAT";
        QTest::newRow("așteaptă") << "asteapta" << QByteArray("{}") << "PROGRAMAT";
        QTest::newRow("reîncearcă, cu erori")
            << "reincearca" << QByteArray(R"({"instagram":{"eroare":"x"}})") << "SE REÎNCEARCĂ";
        // A state the calendar does not know falls back to PROGRAMAT, and an error on a result
        // already published does not change that.
        QTest::newRow("necunoscută, eroare publicată")
            << "altceva" << QByteArray(R"({"instagram":{"eroare":"x","publicat":true}})") << "PROGRAMAT";
    }

    void insigna()
    {
        QFETCH(QString, stare);
        QFETCH(QByteArray, rezultate);
        QFETCH(QString, asteptat);
        QCOMPARE(CalendarProvizoriu::insigna(job(stare, rezultate)), asteptat);
    }

    // A live job wins; a cancelled one gives way to the deferred entry, which shows the day it
    // goes to the server.
    void programareaPostarii()
    {
        // The post, the jobs and the deferred entry are tied together by this one id.
        const QString id = "abc";
        ProgramareServer anulata = job("anulata");
        anulata.id = id;
        const QDateTime cand(QDate(2027, 3, 20), QTime(10, 0));
        const PostariAmanate::Film film{id, QUuid::createUuid(), "Primăvară 🌸", "p1", "t", cand};

        // A cancelled job with no deferred entry counts as no schedule at all.
        QVERIFY(!CalendarProvizoriu::programareaPostarii(id, {anulata}, {}));
        const auto amanata = CalendarProvizoriu::programareaPostarii(id, {anulata}, {film});
        QVERIFY(amanata);
        // The post is due on 20 March, and the badge names the 10th, ten days earlier.
        QCOMPARE(CalendarProvizoriu::insigna(*amanata), QStringLiteral("SE PROGRAMEAZĂ PE 10 MARTIE"));
        ProgramareServer vie = job("esuat");
        vie.id = id;
        // Even a failed job wins over the deferred entry, so the failure stays in sight.
        QCOMPARE(CalendarProvizoriu::programareaPostarii(id, {vie}, {film})->stare, QStringLiteral("esuat"));
    }

    void listaSiProgramarea()
    {
        CalendarProvizoriu calendar(QUuid::createUuid(), "Cafeneaua Boabe Bune", servicii());
        calendar.resize(640, 480);
        QSignalSpy citit(&calendar, &CalendarProvizoriu::reimprospatat);
        calendar.reimprospateaza();
        // The services never suspend, so the signal may come during the call itself; waiting is
        // needed only if it has not been counted yet.
        QVERIFY(citit.count() == 1 || citit.wait());

        // The other business's campaign is left out; titles stay text.
        QCOMPARE(texte(&calendar, "titlu"), (QStringList{"<b>Brioșe</b> cu afine 🫐", "Doar text 👩‍👩‍👧"}));
        QCOMPARE(texte(&calendar, "moment").first(), QStringLiteral("miercuri, 10 martie 2027, 18:30"));
        QVERIFY(texte(&calendar, "insigna").isEmpty());
        const auto programeaza = butoane(&calendar, "programeaza");
        // Only p1 has a photo; p2 has no media and so offers no schedule button.
        QCOMPARE(programeaza.size(), 1);

        QSignalSpy deschide(&calendar, &CalendarProvizoriu::deschidePostare);
        // Index 1 is the second post, and the signal must carry its campaign's folder along with
        // its id.
        butoane(&calendar, "deschide").at(1)->click();
        QCOMPARE(deschide.count(), 1);
        QCOMPARE(deschide[0], (QVariantList{"/date/Campanii/Primăvară 🌸", "p2"}));

        // Cleared so that the comparison sees only the calls caused by the click.
        m_apeluri.clear();
        programeaza[0]->click();
        QVERIFY(citit.count() == 2 || citit.wait());
        // The accounts go to the server before the post is scheduled, and the campaigns and jobs
        // are read again afterwards.
        QCOMPARE(m_apeluri, (QStringList{"conturi", "programeaza p1", "campanii", "programari"}));
        QCOMPARE(texte(&calendar, "insigna"), QStringList{"PROGRAMAT"});
        // Once it has a job, the post no longer offers to be scheduled.
        QVERIFY(butoane(&calendar, "programeaza").isEmpty());
    }

    void esecArataFraza()
    {
        // Set before the click, this makes the scheduling service throw with exactly this
        // sentence.
        m_eroareProgramare = "În versiunea demo nu se trimite nimic pe internet.";
        CalendarProvizoriu calendar(QUuid::createUuid(), "Cafeneaua Boabe Bune", servicii());
        QSignalSpy citit(&calendar, &CalendarProvizoriu::reimprospatat);
        calendar.reimprospateaza();
        QVERIFY(citit.count() == 1 || citit.wait());
        butoane(&calendar, "programeaza").at(0)->click();
        // A failed attempt also ends in a new reading, and the sentence must still be there after
        // it.
        QVERIFY(citit.count() == 2 || citit.wait());
        QCOMPARE(texte(&calendar, "eroare"), QStringList{m_eroareProgramare});
        // No job was added, so the button is back and enabled for another try.
        QVERIFY(butoane(&calendar, "programeaza").at(0)->isEnabled());
    }
};

CORVALINA_TEST_MAIN(TestCalendarProvizoriu)
#include "tst_calendarprovizoriu.moc"
