/*
 * Qt tests that drive verificaProgramarile from end to end: the server double answers with a list
 * of jobs, the pass runs, and the tests then read four places, namely the notices shown, the
 * history, the acknowledgements sent back and the list of announced ids in the settings. Notice
 * ids are built as job id, "|", outcome, and they link these places together. Whether the
 * announced list exists at all decides between a silent first pass and a normal one, so most cases
 * call anunta() before the pass. The centre, the history and the poller depend on each other and
 * are released in reverse order.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "serviciunotificaridetest.h"
#include "notifications/istoricnotificari.h"
#include "notifications/notificaripublicare.h"
#include "notifications/tiktoklaora.h"
#include "platform/centrunotificari.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

namespace {

const QUuid brutariaPoll = QUuid::fromString(QStringLiteral("{5b0c9f3e-2d1a-4c8b-9e7f-0a1b2c3d4e5f}"));
const QUuid florariaPoll = QUuid::fromString(QStringLiteral("{0d9e8f7a-6b5c-4d3e-8f1a-2b3c4d5e6f70}"));
const QString caleProgramari = QStringLiteral("/programari");
const QString calePreluate = QStringLiteral("/programari/preluate");

// Builds a job as the server lists it. "cand" is in milliseconds since the epoch, for 08:00 local
// time on 2026-12-16, the same moment as momentJob() and as the date and hour of post "p1".
QJsonObject jobPoll(const QString &id, const QString &stare, const QJsonObject &rezultate, qint64 incercari = 1)
{
    const double cand = double(QDateTime(QDate(2026, 12, 16), QTime(8, 0)).toMSecsSinceEpoch());
    return {{"id", id}, {"cand", cand}, {"stare", stare}, {"rezultate", rezultate}, {"incercari", incercari}};
}

QJsonObject publicatPeFacebook()
{
    return {{"facebook", QJsonObject{{"publicat", true}, {"link", "https://www.facebook.com/brutaria/posts/1"}}}};
}

} // namespace

// One pass over the businesses' timed jobs against a loopback server and a fake desktop: which
// outcomes are raised, recorded and acknowledged, once each.
class TestVerificareProgramari : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Deleted in cleanup() so that each case gets a fresh server with no recorded requests; the
    // parent takes care of it if cleanup() is not reached.
    ServerDeTest *m_server = nullptr;
    std::unique_ptr<ServiciuNotificariDeTest> m_serviciu;
    std::unique_ptr<CentruNotificari> m_centru;
    std::unique_ptr<IstoricNotificari> m_istoric;
    std::unique_ptr<NotificariPublicare> m_poll;
    // Set to 10:00, two hours after the job's time, so a history entry dated by the job can be
    // told from one dated by the pass.
    QDateTime m_acum;
    QString m_principal;
    QString m_idJob; // the job of the campaign post "p1"

    FirmaNotificari brutaria() const
    {
        return {brutariaPoll, QStringLiteral("Brutăria Ană 🥐"), m_principal + QStringLiteral("/Brutaria")};
    }

    // Several answers for the same path are served in the order they were added, one per request,
    // and the last keeps being served. Some tests below queue one answer per pass, others reuse a
    // single answer for several passes.
    void raspundeJoburi(const QJsonArray &joburi)
    {
        m_server->raspundeJson(caleProgramari, 200, QJsonObject{{"programari", joburi}});
    }

    void trece(const QList<FirmaNotificari> &firme) { asteapta(m_poll->verificaProgramarile(firme)); }

    // What the centre handed to the desktop, in order.
    QStringList aratate() const
    {
        QStringList iduri;
        for (const NotificareLivrata &n : m_centru->livrate())
            iduri << n.identificator;
        return iduri;
    }

    // The identifiers of each acknowledgement, with the business it was sent for.
    QList<QPair<QByteArray, QStringList>> confirmari() const
    {
        // Keeps one item per request rather than one flat list of ids, so a test can check how
        // many acknowledgements were sent as well as what they held.
        QList<QPair<QByteArray, QStringList>> lista;
        for (const ServerDeTest::Cerere &c : m_server->cereriPentru(calePreluate)) {
            QStringList iduri;
            for (const QJsonValue &v : QJsonDocument::fromJson(c.corp).object().value("ids").toArray())
                iduri << v.toString();
            lista.append({c.antet("X-Firma"), iduri});
        }
        return lista;
    }

    std::optional<IstoricNotificari::Element> elementIstoric(const QString &id) const
    {
        for (const IstoricNotificari::Element &e : m_istoric->elemente()) {
            if (e.id == id)
                return e;
        }
        return std::nullopt;
    }

    qsizetype numarInIstoric(const QString &id) const
    {
        // Counts instead of asking whether the id is present, since a duplicate entry would go
        // unseen by contine(). The comparison adds 1 for a match and 0 otherwise.
        qsizetype n = 0;
        for (const IstoricNotificari::Element &e : m_istoric->elemente())
            n += e.id == id;
        return n;
    }

    static QStringList anuntate() { return Setari::instanta().valoare(NotificariPublicare::cheieAnuntate).toStringList(); }
    // Passing an empty list still creates the key. That marks the first pass as done, so the next
    // pass raises its outcomes instead of recording them quietly.
    static void anunta(const QStringList &iduri) { Setari::instanta().seteaza(NotificariPublicare::cheieAnuntate, iduri); }

    static QDateTime momentJob() { return QDateTime(QDate(2026, 12, 16), QTime(8, 0)); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        // Acknowledgements succeed by default, so the cases have to set up only the job list.
        m_server->raspunde(calePreluate, 200, "{}");
        m_serviciu = std::make_unique<ServiciuNotificariDeTest>();
        QVERIFY2(m_serviciu->pornit(), qPrintable(m_serviciu->eroare()));
        m_acum = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        m_centru = std::make_unique<CentruNotificari>(m_dir->filePath(QStringLiteral("centru")), m_serviciu->magistrala(),
                                                      [this] { return m_acum; });
        m_centru->porneste();
        m_istoric = std::make_unique<IstoricNotificari>(m_dir->filePath(QStringLiteral("notificari.json")), m_centru.get(),
                                                        false, [this] { return m_acum; });
        m_poll = std::make_unique<NotificariPublicare>(*m_centru, *m_istoric);
        TikTokLaOra::legaturi().centru = m_centru.get();

        m_principal = m_dir->filePath(QStringLiteral("Principal"));
        // The business's folder has to exist for an outcome to be logged and acknowledged;
        // folderLipsaNuConfirma covers the case where it does not.
        QDir().mkpath(brutaria().folder.value());
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_principal);
        // Settings outlive the temporary folder. With both keys gone each case begins as a first
        // run: nothing announced and the history not yet filled from the server.
        Setari::instanta().sterge(NotificariPublicare::cheieAnuntate);
        Setari::instanta().sterge(NotificariPublicare::cheieIstoricUmplut);
        const QString campanie = m_principal + QStringLiteral("/Campanii/Iarna");
        const QJsonObject postare{{"id", "p1"}, {"data", "2026-12-16"}, {"ora", "08:00"}, {"retele", QJsonArray{"facebook"}},
                                  {"titlu", "Plăcintă cu vișine 🍒"}, {"text", "Caldă, de la 8 👍🏽"}};
        FisiereDeTest::scrieFisier(campanie + QStringLiteral("/campanie.json"),
                                   QJsonDocument(QJsonObject{{"nume", "Iarna 🇷🇴"}, {"inceput", "2026-12-01"},
                                                             {"sfarsit", "2026-12-31"}, {"postari", QJsonArray{postare}}})
                                       .toJson());
        // Uses the real id of post "p1", which is how a notice about the job finds the post's
        // title in the campaign.
        m_idJob = Programare::idProgramare(campanie, QStringLiteral("p1"));
    }

    void cleanup()
    {
        // The poller holds references to the centre and the history, the history points to the
        // centre, and the centre uses the service's bus, so each is released before what it relies
        // on. The shared link is cleared first for the same reason.
        TikTokLaOra::legaturi() = {};
        m_poll.reset();
        m_istoric.reset();
        m_centru.reset();
        m_serviciu.reset();
        delete m_server;
        m_dir.reset();
    }

    void primaTrecereTacuta_data()
    {
        QTest::addColumn<bool>("cuFirma");
        QTest::newRow("fără firme") << false;
        QTest::newRow("cu un job gata") << true;
    }
    // With no announced list in the settings, jobs that are already finished are recorded as read
    // and marked as announced without a notice each; a single "pornire" notice is shown instead.
    void primaTrecereTacuta()
    {
        QFETCH(bool, cuFirma);
        raspundeJoburi({jobPoll(m_idJob, "gata", publicatPeFacebook())});
        // A reminder the desktop shows is brought into the history at the end of the pass.
        m_centru->adauga({QStringLiteral("amanat-x"), QStringLiteral("Postarea de mâine nu e încă pe server"), QString(),
                          false, {}, std::nullopt});
        const QList<FirmaNotificari> firme = cuFirma ? QList{brutaria()} : QList<FirmaNotificari>();
        trece(firme);

        const QString id = m_idJob + QStringLiteral("|gata");
        QCOMPARE(aratate(), (QStringList{"amanat-x", "pornire"}));
        // The call reaches the test service over the bus, so it may arrive a little after the pass
        // ends; QTRY_COMPARE keeps checking until it does.
        QTRY_COMPARE(m_serviciu->apeluriCuTitlul(NotificariPublicare::titluPornire).size(), 1);
        QCOMPARE(m_serviciu->apeluriCuTitlul(NotificariPublicare::titluPornire).constFirst().corp,
                 NotificariPublicare::corpPornire);
        // The key must exist even when there is no business and the list is empty. Otherwise the
        // next pass would count as the first again and repeat the starting notice.
        QVERIFY(Setari::instanta().contine(NotificariPublicare::cheieAnuntate));
        QCOMPARE(anuntate(), cuFirma ? QStringList{id} : QStringList());
        QVERIFY(Setari::instanta().boolean(NotificariPublicare::cheieIstoricUmplut));
        QVERIFY(m_istoric->contine(QStringLiteral("amanat-x")));
        // The starting notice is left out of the history, although it was shown.
        QVERIFY(!m_istoric->contine(QStringLiteral("pornire")));
        if (cuFirma) {
            const std::optional<IstoricNotificari::Element> e = elementIstoric(id);
            QVERIFY(e);
            QCOMPARE(e->titlu, QStringLiteral("Publicat: „Plăcintă cu vișine 🍒”"));
            QCOMPARE(e->corp, QStringLiteral("A plecat pe Facebook."));
            QCOMPARE(e->tip, IstoricNotificari::Tip::publicat);
            QCOMPARE(e->firma, std::optional(brutariaPoll));
            QCOMPARE(e->deschide, std::optional<QString>(QStringLiteral("calendar")));
            // Dated 08:00, when the job was due, and not 10:00, when the pass found it.
            QCOMPARE(e->data, momentJob());
            QVERIFY(e->citita);
            QCOMPARE(e->linkuri.size(), 1);
            QCOMPARE(e->linkuri.constFirst().url, std::optional<QString>("https://www.facebook.com/brutaria/posts/1"));
            // The business is named in the header by its upper-case UUID without braces, and the
            // finished job is acknowledged even though no notice of its own was raised.
            QCOMPARE(confirmari(), (QList<QPair<QByteArray, QStringList>>{{"5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F", {m_idJob}}}));
            const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(brutaria().folder.value());
            QCOMPARE(jurnal.size(), 1);
            QCOMPARE(jurnal.constFirst().sursa, QStringLiteral("programare:") + m_idJob);
        } else {
            QVERIFY(m_server->cereri().isEmpty());
        }

        // The next pass finds the same job and raises nothing.
        const qsizetype inIstoric = m_istoric->elemente().size();
        trece(firme);
        QCOMPARE(aratate(), (QStringList{"amanat-x", "pornire"}));
        QCOMPARE(m_istoric->elemente().size(), inIstoric);
    }

    // One row per job state. "completat" says whether an older entry of the same job gains its
    // links, "confirmat" whether the job is acknowledged. The cancelled, done and failed states
    // are acknowledged; a waiting or running job is not, since it can still change.
    void stareaJobului_data()
    {
        QTest::addColumn<QString>("stare");
        QTest::addColumn<QJsonObject>("rezultate");
        QTest::addColumn<QString>("sufix"); // of the notice; empty: none
        QTest::addColumn<bool>("completat");
        QTest::addColumn<bool>("confirmat");
        const QJsonObject inAsteptare{{"facebook", QJsonObject{}}};
        const QJsonObject cuEroare{{"facebook", QJsonObject{{"publicat", false}, {"eroare", "pagina nu răspunde."}}}};
        QTest::newRow("așteaptă fără erori") << "asteapta" << inAsteptare << "" << false << false;
        // The number at the end is the attempt count from jobPoll(), 1 by default, so the notice
        // belongs to that attempt.
        QTest::newRow("așteaptă cu erori") << "asteapta" << cuEroare << "|reincearca|1" << true << false;
        QTest::newRow("în curs") << "in_curs" << inAsteptare << "" << true << false;
        QTest::newRow("anulată") << "anulata" << inAsteptare << "" << true << true;
        QTest::newRow("gata") << "gata" << publicatPeFacebook() << "|gata" << true << true;
        QTest::newRow("eșuat") << "esuat" << cuEroare << "|esuat" << true << true;
    }
    void stareaJobului()
    {
        QFETCH(QString, stare);
        QFETCH(QJsonObject, rezultate);
        QFETCH(QString, sufix);
        QFETCH(bool, completat);
        QFETCH(bool, confirmat);
        anunta({});
        // An entry of this job that came from the desktop, without links.
        IstoricNotificari::Element livrat;
        // Shares the job id before the "|" but has an ending that is none of the outcomes. Links
        // can therefore reach it through the job id alone.
        livrat.id = m_idJob + QStringLiteral("|altceva");
        livrat.data = m_acum.addSecs(-60);
        livrat.titlu = QStringLiteral("Postarea „Plăcintă cu vișine 🍒”");
        m_istoric->adauga(livrat);
        raspundeJoburi({jobPoll(m_idJob, stare, rezultate)});
        // Connected before the pass, because the signal is sent while the pass runs and a later
        // spy would miss it.
        QSignalSpy calendare(&RezultateNoiProgramari::instanta(), &RezultateNoiProgramari::anuntate);

        trece({brutaria()});

        // The calendar on screen hears of every outcome raised, at once.
        QCOMPARE(calendare.size(), sufix.isEmpty() ? 0 : 1);
        if (!sufix.isEmpty())
            QCOMPARE(calendare.first().first().toUuid(), brutariaPoll);

        QCOMPARE(!elementIstoric(livrat.id)->linkuri.isEmpty(), completat);
        QCOMPARE(aratate(), sufix.isEmpty() ? QStringList() : QStringList{m_idJob + sufix});
        if (!sufix.isEmpty()) {
            const std::optional<IstoricNotificari::Element> e = elementIstoric(m_idJob + sufix);
            QVERIFY(e);
            QVERIFY(!e->citita);
            // A raised outcome is dated by the pass and left unread, the opposite of what the
            // silent first pass records.
            QCOMPARE(e->data, m_acum);
            QCOMPARE(anuntate(), QStringList{m_idJob + sufix});
        }
        QCOMPARE(confirmari().size(), confirmat ? 1 : 0);
    }

    void fiecareIncercareOData()
    {
        anunta({});
        const QJsonObject cuEroare{{"linkedin", QJsonObject{{"eroare", "conexiunea a expirat."}}}};
        // Three answers for three passes, with attempts 1, 1 and 2. The second pass sees an id
        // that is already announced and stays quiet; the third gives a new id ending in "|2", so
        // two notices come out of three passes.
        for (const int incercare : {1, 1, 2})
            raspundeJoburi({jobPoll(m_idJob, "asteapta", cuEroare, incercare)});
        for (int i = 0; i < 3; ++i)
            trece({brutaria()});
        QCOMPARE(aratate(), (QStringList{m_idJob + "|reincearca|1", m_idJob + "|reincearca|2"}));
        // The history puts the newest entry first, so this is the notice of the second attempt.
        QCOMPARE(m_istoric->elemente().constFirst().titlu,
                 QStringLiteral("Nu a plecat peste tot: „Plăcintă cu vișine 🍒”"));
    }

    void refuzulTreceLaUrmatoarea()
    {
        anunta({});
        // Queued ahead of the job list, so the first business in the pass gets the 401 and the
        // second one gets the jobs.
        m_server->raspunde(caleProgramari, 401, R"({"eroare":"Sesiunea a expirat."})");
        raspundeJoburi({jobPoll(m_idJob, "gata", publicatPeFacebook())});
        const QString florarie = m_principal + QStringLiteral("/Floraria");
        QDir().mkpath(florarie);
        trece({brutaria(), {florariaPoll, QStringLiteral("Florăria 🌷"), florarie}});

        QCOMPARE(m_server->cereriPentru(caleProgramari).size(), 2);
        QCOMPARE(elementIstoric(m_idJob + "|gata")->firma, std::optional(florariaPoll));
        // One acknowledgement, sent for the second business; the refused one sends none and does
        // not stop the pass.
        QCOMPARE(confirmari(), (QList<QPair<QByteArray, QStringList>>{{"0D9E8F7A-6B5C-4D3E-8F1A-2B3C4D5E6F70", {m_idJob}}}));
    }

    // Follows one outcome through three passes: announced in the first, quiet in the second,
    // acknowledged in the third once the folder exists. Announcing and acknowledging are separate
    // steps, so a missing folder delays the second without repeating the first.
    void folderLipsaNuConfirma()
    {
        anunta({});
        raspundeJoburi({jobPoll(m_idJob, "gata", publicatPeFacebook())});
        FirmaNotificari firma = brutaria();
        firma.folder = m_principal + QStringLiteral("/Partajare nemontată");
        trece({firma});
        trece({firma});
        QCOMPARE(aratate(), QStringList{m_idJob + "|gata"});
        QVERIFY(confirmari().isEmpty());

        // Creates the folder that was absent, as if the share had just been mounted; the same
        // server answer now leads to an acknowledgement.
        QDir().mkpath(*firma.folder);
        trece({firma});
        QCOMPARE(aratate(), QStringList{m_idJob + "|gata"});
        QCOMPARE(confirmari().size(), 1);
    }

    void confirmaPrimele500()
    {
        anunta({});
        QJsonArray joburi;
        QStringList iduri;
        for (int i = 0; i < 600; ++i) {
            // Numbered downwards, from job-599 to job-000, so the server's order differs from
            // sorted order. The first 500 are then job-599 to job-100, and a pass that sorted the
            // ids before cutting would fail.
            iduri << QStringLiteral("job-%1").arg(599 - i, 3, 10, QLatin1Char('0'));
            joburi.append(jobPoll(iduri.constLast(), "anulata", {}));
        }
        raspundeJoburi(joburi);
        trece({brutaria()});
        // One request with 500 ids; the other 100 are not sent in a second request during the same
        // pass.
        QCOMPARE(confirmari().size(), 1);
        QCOMPARE(confirmari().constFirst().second, iduri.mid(0, 500));
    }

    // Both outcomes are already announced, but the history holds only one of them and is not yet
    // marked as filled. The pass must add the absent entry quietly, leave the existing one as it
    // is and then set the mark.
    void completeazaIstoriculAnuntat()
    {
        const QString anuntatLipsa = m_idJob + QStringLiteral("|gata");
        const QString anuntatPrezent = QStringLiteral("job-2|esuat");
        anunta({anuntatLipsa, anuntatPrezent});
        IstoricNotificari::Element prezent;
        prezent.id = anuntatPrezent;
        prezent.data = m_acum.addDays(-1);
        prezent.tip = IstoricNotificari::Tip::esuat;
        prezent.titlu = QStringLiteral("N-a plecat: „Colaci 🥨”");
        // Already has a link, so this entry is complete; its title is compared later to show it
        // was not rewritten.
        prezent.linkuri = {{QStringLiteral("Facebook"), std::nullopt, QStringLiteral("facebook"), false}};
        m_istoric->adauga(prezent);
        raspundeJoburi({jobPoll(m_idJob, "gata", publicatPeFacebook()),
                        jobPoll("job-2", "esuat", {{"facebook", QJsonObject{{"eroare", "refuzat"}}}})});

        trece({brutaria()});

        QVERIFY(aratate().isEmpty());
        const std::optional<IstoricNotificari::Element> adaugat = elementIstoric(anuntatLipsa);
        QVERIFY(adaugat);
        QVERIFY(adaugat->citita);
        // An entry added afterwards takes the job's own time, so it falls in its proper place in
        // the history and not at the moment of the pass.
        QCOMPARE(adaugat->data, momentJob());
        QCOMPARE(numarInIstoric(anuntatPrezent), 1);
        QCOMPARE(elementIstoric(anuntatPrezent)->titlu, prezent.titlu);
        QVERIFY(Setari::instanta().boolean(NotificariPublicare::cheieIstoricUmplut));

        // Once the history is filled, a cleared entry stays cleared.
        m_istoric->stergeIstoricul(brutariaPoll);
        // The server still lists the finished job, so without the mark this pass would bring the
        // cleared entry back.
        trece({brutaria()});
        QVERIFY(!m_istoric->contine(anuntatLipsa));
    }

    // Kept in the order of announcement: the newest stay, whatever their hash.
    void pastreazaUltimele500()
    {
        QStringList vechi;
        // Fills the announced list exactly to its limit of 500. The new outcome makes 501, so
        // "vechi-0|gata" is dropped: mid(1) gives the remaining 499, followed by the new id at the
        // end.
        for (int i = 0; i < 500; ++i)
            vechi << QStringLiteral("vechi-%1|gata").arg(i);
        anunta(vechi);
        raspundeJoburi({jobPoll(m_idJob, "gata", publicatPeFacebook())});
        trece({brutaria()});
        QCOMPARE(anuntate(), vechi.mid(1) + QStringList{m_idJob + "|gata"});
    }

    // A pass cut short recorded its notices but not the announced list: the next one shows them
    // again without a second entry.
    void trecereIntreruptaAnuntaDinNou()
    {
        anunta({});
        const QString id = m_idJob + QStringLiteral("|gata");
        IstoricNotificari::Element ramas;
        // The very id the pass will build for this job. The history has it while the announced
        // list is empty, which is the state an interrupted pass leaves behind.
        ramas.id = id;
        ramas.data = m_acum.addSecs(-30);
        ramas.tip = IstoricNotificari::Tip::publicat;
        ramas.titlu = QStringLiteral("Publicat: „Plăcintă cu vișine 🍒”");
        ramas.firma = brutariaPoll;
        m_istoric->adauga(ramas);
        raspundeJoburi({jobPoll(m_idJob, "gata", publicatPeFacebook())});
        trece({brutaria()});
        QCOMPARE(aratate(), QStringList{id});
        // The notice is shown again, yet the history recognises the id and keeps a single entry.
        QCOMPARE(numarInIstoric(id), 1);
    }

    void demoNuAtingeNimic()
    {
        // A second poller over the same centre and history, with the last argument set to true.
        // Both settings keys are absent, so an ordinary pass would show the starting notice and
        // write both keys; here not even a request may reach the server.
        NotificariPublicare demo(*m_centru, *m_istoric, true);
        raspundeJoburi({jobPoll(m_idJob, "gata", publicatPeFacebook())});
        asteapta(demo.verificaProgramarile({brutaria()}));
        QVERIFY(m_server->cereri().isEmpty());
        QVERIFY(aratate().isEmpty());
        QVERIFY(m_istoric->elemente().isEmpty());
        QVERIFY(!Setari::instanta().contine(NotificariPublicare::cheieAnuntate));
        QVERIFY(!Setari::instanta().contine(NotificariPublicare::cheieIstoricUmplut));
    }
};

CORVALINA_TEST_MAIN(TestVerificareProgramari)
#include "tst_verificareprogramari.moc"
