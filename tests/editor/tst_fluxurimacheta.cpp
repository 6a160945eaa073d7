/*
 * Drives the editor widget PostariMacheta through scheduling a post, putting it into a campaign
 * and saving an opened campaign post, then compares the outcome text, the recorded requests, the
 * files on disk and the draft. A test builds a SchitaPostare and an editor over it, registers
 * replies on ServerDeTest, starts a flow and waits in the event loop until seProgrameaza() or
 * seSalveaza() turns false. The folder of campaigns, the deferred list, the server and the clock
 * are shared through members and set again by init() before each data row, so a row may leave
 * anything behind in them. Replies for a path that is asked more than once must be registered in
 * the order in which the flow asks.
 */
#include "campaniedetest.h"
#include "capturi.h"
#include "editor/fluxurieditor.h"
#include "editor/schitapostare.h"
#include "editor/urmaprogramarii.h"
#include "editor/views/baraactiuni.h"
#include "editor/views/postarimacheta.h"
#include "fisieredetest.h"
#include "imaginidetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/fisiere.h"
#include "platform/setari.h"
#include "scheduling/plecareretele.h"
#include "scheduling/postariamanate.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"
#include "serverdetest.h"
#include "style/stilgrafit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <ctime>

// Runs while the program's statics are initialised, before main, so that the local times built
// later are read in one known zone whatever the machine is set to. tzset() makes the C library
// take up the new TZ value. The bool exists only to give the lambda a place to run.
static const bool fusOrarFluxuri = [] {
    qputenv("TZ", "Europe/Bucharest");
    tzset();
    return true;
}();


namespace {

// The same text names the campaign in its file, ends the folder name built in init() and appears
// in the expected outcome sentences, so the three cannot drift apart.
const QString numeCampanieFluxuri = QStringLiteral("Ianuarie cu ceai");
// The one job state in these tables that leads to a job being sent again. With "in_curs", "gata",
// "esuat" or "anulata" the expected requests stop at reading the list.
const QString asteaptaFluxuri = QStringLiteral("asteapta");

// The moment, the try count and the results are the same in every job built here; only the id and
// the state decide how a flow treats it. The id has to come from idJob(), otherwise the editor
// does not match the job to a post.
QJsonObject jobFluxuri(const QString &id, const QString &stare)
{
    return QJsonObject{{"cand", 1799316000000.0}, {"id", id}, {"incercari", 0}, {"rezultate", QJsonObject()},
                       {"stare", stare}};
}

// Gives the body for a GET on /programari: the jobs under the key "programari", in the order
// received. That order matters where an id is repeated. An empty array is a valid answer and means
// that nothing is scheduled.
QByteArray listaJoburiFluxuri(const QJsonArray &joburi)
{
    return QJsonDocument(QJsonObject{{"programari", joburi}}).toJson(QJsonDocument::Compact);
}

} // namespace

// The editor's three long flows against a loopback server: which requests leave, in order, what
// lands in the campaign files and what the screen and the draft show afterwards.
class TestFluxuriMacheta : public QObject
{
    Q_OBJECT

    QTemporaryDir m_radacina;
    // Lives for one data row and may be replaced inside a test by serverNou(), so no reference to
    // its recorded requests may be kept across that call.
    ServerDeTest *m_server = nullptr;
    Firma *m_firma = nullptr;
    // The business's campaign folder. init() deletes it with its contents before each row, which
    // is why photos that a test wants to reuse are put in m_radacina instead.
    QString m_campanii;
    QString m_folder;
    // The present moment for the code under test, read through the clock function set in init().
    // The tests derive their moments from it, so the two minute and ten day limits do not depend
    // on when the tests run.
    QDateTime m_acum;

    QString cale(const QString &nume) const { return m_folder + QLatin1Char('/') + nume; }

    // A 4:5 photo with enough detail to make a real JPEG.
    QString foto(const QString &fisier) const
    {
        // An existing file is reused, so rows that share a photo in m_radacina encode it once. A
        // failure ends the program through qFatal because QVERIFY returns without a value and
        // cannot be used in a function that returns a string.
        if (!QFileInfo::exists(fisier) && !ImaginiDeTest::gradient(400, 500).save(fisier, "JPEG", 95))
            qFatal("nu pot scrie fotografia");
        return fisier;
    }

    // The draft's photo has two sides: sursa points to the 400 by 500 file on disk, imagine is a
    // 40 by 50 picture of the same 4:5 shape, small enough to be cheap. The id is new at each
    // call, so the same file added twice gives two distinct photos.
    FotoSchita fotoSchita(const QString &fisier) const
    {
        FotoSchita f;
        f.id = QUuid::createUuid();
        f.sursa = foto(fisier);
        f.imagine = ImaginiDeTest::gradient(40, 50);
        return f;
    }

    // The ids in postate are ticked as posted after the campaign file is written. This lets a test
    // have a post that the user marked as gone while the server still lists a waiting job for it.
    void scrieCampania(const QJsonArray &postari, const QStringList &postate = {})
    {
        scrieCampanieDeTest(m_folder, m_firma->nume(), numeCampanieFluxuri, postari);
        for (const QString &id : postate)
            Campanii::scrieStare(id, true, m_folder);
    }

    // Reads the campaign from disk at each call, so the checks see what was really written and not
    // what the draft holds. An unknown id gives an empty post, which then fails the comparison
    // made on it.
    PostareCampanie postareDinFisier(const QString &id) const
    {
        for (const PostareCampanie &p : Campanii::citeste(m_folder).postari) {
            if (p.id == id)
                return p;
        }
        return {};
    }

    // Opens a post as the editor does from a campaign: the draft takes the post together with the
    // campaign it was read from. After this the draft has the saved signature and the reading time
    // that the save tests compare. An id that is not in the file leaves the draft as it was.
    void deschide(SchitaPostare &s, const QString &id)
    {
        const Campanie c = Campanii::citeste(m_folder);
        for (const PostareCampanie &p : c.postari) {
            if (p.id == id)
                s.incarcaDinCampanie(p, c, m_firma->idSeif());
        }
    }

    // Uses the application's own derivation from folder and post id, so the jobs the server lists
    // are recognised as belonging to these posts. It depends on m_folder, so it gives the right id
    // only after init() has set that.
    QString idJob(const QString &idPostare) const { return Programare::idProgramare(m_folder, idPostare); }

    // Every upload gets key k1 and is accepted.
    void urcariAcceptate()
    {
        // The first reply hands out an upload address on this same server, so the PUT that follows
        // is recorded by cereri() as well. The address contains the server's port, so the replies
        // must be registered again after the server is replaced.
        m_server->raspundeJson(QStringLiteral("/programari/fisier"), 200,
                               QJsonObject{{"cheie", "k1"}, {"urcare", m_server->adresa().toString() + "/stocare/k1"}});
        m_server->raspunde(QStringLiteral("/stocare/k1"), 200);
    }

    // A fresh loopback server with uploads accepted: each try meets only its own replies.
    void serverNou()
    {
        // The record of requests starts empty too, so a later cereri() speaks of one try and not
        // of those before it. The interfaces must be pointed again because the new server has its
        // own address. The caller still has to register the replies for /programari and
        // /programari/firma.
        delete m_server;
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        urcariAcceptate();
    }

    // "METHOD path" of every request, in order; each request to the own server names the business.
    QStringList cereri() const
    {
        // The header is expected as the business's safe id in capitals, without braces. The
        // comparison is on bytes, so a lower case id would count as missing.
        const QByteArray firma = m_firma->idSeif().toString(QUuid::WithoutBraces).toUpper().toLatin1();
        QStringList lista;
        for (const ServerDeTest::Cerere &c : m_server->cereri()) {
            lista << QString::fromLatin1(c.metoda) + QLatin1Char(' ') + c.cale;
            // A wrong or absent header adds a line to the list instead of failing here, so the
            // comparison with the expected requests fails and shows which request it followed. The
            // prefix covers /programari/fisier and /programari/firma too, while the PUT to
            // /stocare/k1 is left out of the check.
            if (c.cale.startsWith(QLatin1String("/programari")) && c.antet("X-Firma") != firma)
                lista << QStringLiteral("fără X-Firma");
        }
        return lista;
    }

    // The trip of one job with a single file, in its required order: ask where to upload, upload,
    // then send the job. A post with two uploaded files would need more lines than these.
    static QStringList trimiteJob() { return {"POST /programari/fisier", "PUT /stocare/k1", "POST /programari"}; }

    // Gathers the posts of all folders whose name starts with "Postari directe", whatever follows
    // in the name. Counting over them together shows a duplicate even if it landed in another such
    // folder.
    QList<PostareCampanie> postariDirecte() const
    {
        QList<PostareCampanie> lista;
        for (const Campanie &c : Campanii::citesteToate().first) {
            if (QFileInfo(c.folder).fileName().startsWith(QLatin1String("Postari directe")))
                lista << c.postari;
        }
        return lista;
    }

public:
    // The identifier goes into the environment before initTestCase() reloads the settings, and it
    // differs from the one used by the other editor test.
    TestFluxuriMacheta() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.fluxurimacheta"); }

private slots:
    void initTestCase()
    {
        StilGrafit::instaleaza();
        Setari::instanta().reincarca();
        const QString principal = m_radacina.filePath(QStringLiteral("Principal"));
        QVERIFY(QDir().mkpath(principal));
        // The main folder must be set before the business's folder is prepared: folderFirma() is
        // unwrapped with value() a few lines below and would throw if no folder were found.
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        m_firma = new Firma(QStringLiteral("Ceainăria Tei 🍵"), {}, QUuid::createUuid(), this);
        Foldere::pregatesteFolderFirma(*m_firma);
        m_campanii = Foldere::folderFirma(*m_firma).value() + QStringLiteral("/Campanii");
    }

    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        // Posts left by an earlier row would be counted by postariDirecte() and offered by
        // campaniiDeAles(), where the tests expect exactly one campaign.
        QVERIFY(QDir(m_campanii).removeRecursively());
        m_folder = m_campanii + QStringLiteral("/2027-01 ") + numeCampanieFluxuri;
        QVERIFY(QDir().mkpath(m_folder));
        // The eleven day row leaves an entry in the deferred list, and programareaDinEditor()
        // expects exactly none or one, so the list starts empty.
        PostariAmanate::scrie({});
        m_acum = QDateTime(QDate(2027, 1, 10), QTime(9, 0));
        // The function reads m_acum when it is called, not now, so a test could move the time by
        // changing the member. It holds this object, which is why cleanup() takes it away again.
        Programare::seteazaCeas([this] { return m_acum; });
        // The business publishes on Instagram: a job carries only connected networks.
        scrieInSeif(m_firma->idSeif(), Retea::instagram, QJsonObject{{"access_token", "tok-ig"}});
    }

    void cleanup()
    {
        // The clock goes first because its function refers to this object. Setting the pointer to
        // null after the delete keeps a later use from reaching the destroyed server.
        Programare::seteazaCeas({});
        delete m_server;
        m_server = nullptr;
    }

    // The rows go through the points where scheduling can stop: before anything is written, after
    // the post is kept but before its job, and after the job. The expected requests show how far a
    // row got, and the two flags pastrata and reusita tell whether the post is on disk and whether
    // the draft was emptied.
    void programareaDinEditor_data()
    {
        QTest::addColumn<qint64>("secunde");
        QTest::addColumn<QList<Retea>>("retele");
        QTest::addColumn<int>("statusConturi");
        QTest::addColumn<QByteArray>("raspunsConturi");
        QTest::addColumn<QStringList>("asteptate");
        QTest::addColumn<QString>("mesaj"); // %1: the moment as the editor writes it
        // A success in this table implies a kept post, but not the other way round: when the
        // accounts cannot be sent, the post stays in the campaign files while the draft keeps its
        // contents for another try.
        QTest::addColumn<bool>("pastrata");
        QTest::addColumn<bool>("reusita");
        QTest::addColumn<bool>("instagramConectat");

        const QList<Retea> instagram{Retea::instagram};
        const QStringList push{"POST /programari/firma"};
        // The limit itself is refused: 120 s from the clock sends nothing and writes nothing,
        // while the row with 121 s goes through. The pair of rows fixes the comparison as strictly
        // greater than 120.
        QTest::newRow("exact peste 120 s") << qint64(120) << instagram << 200 << QByteArray("{}") << QStringList()
                                           << "Alege o oră de peste cel puțin două minute." << false << false << true;
        QTest::newRow("fără rețea pe care serverul publică singur")
            << qint64(86400) << QList<Retea>{Retea::tiktok} << 200 << QByteArray("{}") << QStringList()
            << "Bifează o rețea pe care serverul publică singur (Facebook, Instagram, LinkedIn, Google, Threads, Telegram)."
            << false << false << true;
        QTest::newRow("peste 121 s, trimisă") << qint64(121) << instagram << 200 << QByteArray("{}") << push + trimiteJob()
                                              << "Programată %1. O vezi în Calendar." << true << true << true;
        // Eleven days are 950400 s, beyond the ten days named in the message. The accounts are
        // still sent at once, but the upload and the job wait, so the push is the only request and
        // an entry appears in the deferred list.
        QTest::newRow("peste 11 zile, amânată")
            << qint64(11 * 86400) << instagram << 200 << QByteArray("{}") << push
            << "Programată %1. Urcă pe server cu 10 zile înainte; până atunci stă în Calendar." << true << true << true;
        // Problems with the accounts do not stop the job, they are only added to the outcome.
        // Facebook is named before TikTok although the reply lists them the other way round, and
        // both are told even though the post goes to Instagram.
        QTest::newRow("conturile au probleme")
            << qint64(86400) << instagram << 200
            << QByteArray(R"({"probleme":{"tiktok":"TikTok cere reconectare.","facebook":"Facebook: pagina lipsește 🇷🇴."}})")
            << push + trimiteJob() << "Programată %1. O vezi în Calendar. Facebook: pagina lipsește 🇷🇴. TikTok cere reconectare."
            << true << true << true;
        // A failed push of the accounts stops the flow before any upload. The server's own words
        // open the outcome and the place where the post was kept follows, so the user can schedule
        // it from there.
        QTest::newRow("conturile nu pleacă")
            << qint64(86400) << instagram << 500 << QByteArray(R"({"eroare":"Serverul nu răspunde acum."})") << push
            << "Serverul nu răspunde acum. Postarea e în Calendar, la „Postări directe”; o programezi de acolo." << true
            << false << true;
        // Left out of the job: networks the server does not publish for a photo post; a post whose
        // only network has no connection sends no job at all, rather than one that would go the
        // moment the user connects it.
        QTest::newRow("rețele neprogramabile")
            << qint64(86400) << QList<Retea>{Retea::instagram, Retea::tiktok, Retea::youtube} << 200 << QByteArray("{}")
            << push + trimiteJob()
            << "Programată %1. O vezi în Calendar. Nu se programează încă: TikTok, YouTube."
            << true << true << true;
        QTest::newRow("rețea neconectată")
            << qint64(86400) << instagram << 200 << QByteArray("{}") << push
            << "Nicio rețea care se poate programa. Postarea e în Calendar, la „Postări directe”; o programezi de acolo."
            << true << false << false;
    }

    void programareaDinEditor()
    {
        QFETCH(qint64, secunde);
        QFETCH(QList<Retea>, retele);
        QFETCH(int, statusConturi);
        QFETCH(QByteArray, raspunsConturi);
        QFETCH(QStringList, asteptate);
        QFETCH(QString, mesaj);
        QFETCH(bool, pastrata);
        QFETCH(bool, reusita);
        QFETCH(bool, instagramConectat);
        // init() has already connected Instagram, so the other branch is the one that changes
        // something: it removes the connection for the row that expects no job.
        if (instagramConectat)
            scrieInSeif(m_firma->idSeif(), Retea::instagram, QJsonObject{{"access_token", "tok-ig"}});
        else
            Seif::sterge(m_firma->idSeif(), Retea::instagram);
        m_server->raspunde(QStringLiteral("/programari/firma"), statusConturi, raspunsConturi);
        m_server->raspunde(QStringLiteral("/programari"), 200, "{}");
        urcariAcceptate();

        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        s.setFotografii({fotoSchita(m_radacina.filePath(QStringLiteral("duminică ☕.jpg")))});
        s.setAlese(QSet<Retea>(retele.begin(), retele.end()));
        s.setTitlu(QStringLiteral("Cafeaua de duminică 👍🏽"));
        s.setMod(ModPublicare::programat);
        const QDateTime cand = m_acum.addSecs(secunde);
        s.setCand(cand);

        // The question is built before scheduling because it is made from the draft, which a
        // success empties. Asking afterwards would describe an empty post.
        const QString intrebare = FluxuriEditor::mesajIntrebareProgramare(s, PlecareRetele::conectate(m_firma->idSeif()));
        m.programeaza();
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
        QCOMPARE(cereri(), asteptate);
        // Only the messages of a successful schedule contain the moment. It is formatted with the
        // editor's own function, so the check follows its wording, and arg() is skipped where
        // there is no marker for it to replace.
        if (mesaj.contains(QLatin1String("%1")))
            mesaj = mesaj.arg(FluxuriEditor::formateazaZiOra(cand));
        QCOMPARE(m.mesajProgramare(), std::optional<QString>(mesaj));
        // The outcome says of the networks left out what the question said.
        const QString dupaIntrebare = intrebare.mid(intrebare.indexOf(QStringLiteral("„Postări directe”.")) + 18);
        // What follows „Postări directe”. in the question is the part about networks left out; 18
        // is the length of that marker in UTF-16 units, both quotation marks and the full stop
        // included. An empty rest means that nothing was left out, so there is nothing to compare.
        if (reusita && !dupaIntrebare.isEmpty())
            QVERIFY2(mesaj.endsWith(dupaIntrebare), qPrintable(intrebare));
        const QList<PostareCampanie> directe = postariDirecte();
        QCOMPARE(directe.size(), pastrata ? 1 : 0);
        if (pastrata)
            QCOMPARE(directe.first().titlu, QStringLiteral("Cafeaua de duminică 👍🏽"));
        // Success empties the draft and keeps scheduling; a failure leaves it as it was.
        QCOMPARE(s.titlu().isEmpty(), reusita);
        QCOMPARE(s.listaFotografii().isEmpty(), reusita);
        QCOMPARE(s.mod(), ModPublicare::programat);
        // A distant moment is not enough: the entry is expected only when the schedule also
        // succeeded. Of these rows only the one with 950400 s passes the window, those with 86400
        // s stay within it.
        const bool amanata = secunde > Programare::fereastraSecunde && reusita;
        QCOMPARE(PostariAmanate::citeste().size(), amanata ? 1 : 0);
    }

    // Each failed try keeps the post in "Postări directe"; the tries after it schedule that same
    // post (rewritten when the draft changed meanwhile) instead of adding one copy per try.
    void reincercarileLasaOSinguraPostare()
    {
        urcariAcceptate();
        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        s.setFotografii({fotoSchita(m_radacina.filePath(QStringLiteral("croissant 🥐.jpg")))});
        s.setAlese({Retea::instagram});
        s.setTitlu(QStringLiteral("Croissante calde 🥐"));
        s.setMod(ModPublicare::programat);
        s.setCand(m_acum.addSecs(86400));

        // One failed try: the statuses the server gives to the accounts and to the job, whether
        // the server can be reached at all, and the title the draft has by then. The name is shown
        // when a check of that try fails.
        struct Incercare
        {
            const char *nume;
            int statusConturi;
            int statusJob;
            bool serverOprit;
            QString titlu;
        };
        // The four tries fail at different depths. The first stops at the accounts and the third
        // cannot connect, so no job is recorded and their statusJob stays 200; the second and
        // fourth reach the job and have it refused with 401 and 500. The title changes before the
        // second and fourth, so both an unchanged and a rewritten post are tried again.
        const QList<Incercare> esecuri{
            {"conturile primesc 500", 500, 200, false, QStringLiteral("Croissante calde 🥐")},
            {"jobul primește 401, după o schimbare", 200, 401, false, QStringLiteral("Croissante și cafea ☕")},
            {"serverul e oprit", 200, 200, true, QStringLiteral("Croissante și cafea ☕")},
            {"jobul primește 500, după încă o schimbare", 200, 500, false, QStringLiteral("Croissante, cafea și 👩‍🍳")},
        };
        for (const Incercare &i : esecuri) {
            s.setTitlu(i.titlu);
            serverNou();
            m_server->raspunde(QStringLiteral("/programari/firma"), i.statusConturi, "{}");
            m_server->raspunde(QStringLiteral("/programari"), i.statusJob, "{}");
            // Nothing is expected to listen on this loopback port, so the connection itself fails
            // and m_server records no request. Its replies are registered anyway, but stay unused.
            if (i.serverOprit)
                toateInterfeteleSpre(QUrl(QStringLiteral("http://127.0.0.1:9")));
            m.programeaza();
            QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
            toateInterfeteleSpre(m_server->adresa());
            // Just the end is compared, because the beginning tells the cause and differs between
            // the tries.
            QVERIFY2(m.mesajProgramare().value_or(QString()).endsWith(
                         QStringLiteral("Postarea e în Calendar, la „Postări directe”; o programezi de acolo.")),
                     i.nume);
            QVERIFY2(m.mesajProgramareEsec(), i.nume);
            const QList<PostareCampanie> directe = postariDirecte();
            // Checked after every try, not once at the end, so a failure names the moment when a
            // second copy appeared. The title on disk must also be the latest, which shows that
            // the kept post was rewritten.
            QCOMPARE(directe.size(), 1);
            QCOMPARE(directe.first().titlu, i.titlu);
            QCOMPARE(s.titlu(), i.titlu);
            // The job itself was refused only where it was meant to be.
            QCOMPARE(cereri().contains(QStringLiteral("POST /programari")), i.statusJob != 200);
        }

        serverNou();
        m_server->raspunde(QStringLiteral("/programari/firma"), 200, "{}");
        m_server->raspunde(QStringLiteral("/programari"), 200, "{}");
        m.programeaza();
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
        QVERIFY(!m.mesajProgramareEsec());
        const QList<PostareCampanie> directe = postariDirecte();
        QCOMPARE(directe.size(), 1);
        QCOMPARE(directe.first().titlu, QStringLiteral("Croissante, cafea și 👩‍🍳"));
        QCOMPARE(directe.first().fotografii.size(), 1);
        // A successful trip ends with the job, after the accounts and the upload, so the last
        // recorded request is the one with the job's body.
        const ServerDeTest::Cerere job = m_server->cereri().last();
        QCOMPARE(job.cale, QStringLiteral("/programari"));
        QString folderDirect;
        for (const Campanie &c : Campanii::citesteToate().first) {
            if (QFileInfo(c.folder).fileName().startsWith(QLatin1String("Postari directe")))
                folderDirect = c.folder;
        }
        // The id is computed again from the folder and the id of the one kept post. Equality shows
        // that the job sent at the fifth try belongs to that post and not to a copy made for the
        // occasion.
        QCOMPARE(QJsonDocument::fromJson(job.corp).object().value("id").toString(),
                 Programare::idProgramare(folderDirect, directe.first().id));
        // Every rewrite replaced the photo it had copied: one copy stays, the one the post names.
        const QStringList copii = QDir(folderDirect + u'/' + directe.first().id).entryList(QDir::Files);
        QCOMPARE(copii.size(), 1);
        QCOMPARE(QFileInfo(directe.first().fotografii.first()).fileName(), copii.first());
        // A new post written after the success is a post of its own.
        QVERIFY(s.titlu().isEmpty());
        // The mode and the moment are not set again, since the success left the draft in
        // scheduling mode. If the link to the earlier kept post had survived the success, this
        // post would overwrite it and the count below would stay 1.
        s.setFotografii({fotoSchita(m_radacina.filePath(QStringLiteral("croissant 🥐.jpg")))});
        s.setAlese({Retea::instagram});
        s.setTitlu(QStringLiteral("Croissante calde 🥐"));
        m.programeaza();
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
        QCOMPARE(postariDirecte().size(), 2);
    }

    // The user leaves the editor while the server is slow; the failure that comes back is on the
    // editor when the user returns, until the next try replaces it.
    void rezultatulSositInAltaSectiuneRamane()
    {
        // The 300 ms delay leaves time to destroy the editor while its first request is still
        // waiting for the answer.
        urcariAcceptate();
        ServerDeTest::Raspuns incet;
        incet.status = 500;
        incet.corp = R"({"eroare":"Serverul nu răspunde acum."})";
        incet.intarziereMs = 300;
        m_server->raspunde(QStringLiteral("/programari/firma"), incet);
        SchitaPostare s(m_acum);
        // Held by a plain pointer so that it can be deleted in the middle of the request. The
        // draft s must outlive it, because the outcome is kept with the draft and not with the
        // widget.
        auto *plecat = new PostariMacheta(*m_firma, s);
        s.setFotografii({fotoSchita(m_radacina.filePath(QStringLiteral("plăcintă 🥧.jpg")))});
        s.setAlese({Retea::instagram});
        s.setTitlu(QStringLiteral("Plăcintă cu mere 🍎"));
        s.setMod(ModPublicare::programat);
        s.setCand(m_acum.addSecs(86400));
        plecat->programeaza();
        delete plecat;
        // With the editor gone, the running state is asked of UrmaProgramarii through the draft. A
        // new editor built over the same draft then finds the outcome there without having started
        // anything.
        QTRY_VERIFY_WITH_TIMEOUT(!UrmaProgramarii::a(s).seProgrameaza(), 30000);

        const QString esec =
            QStringLiteral("Serverul nu răspunde acum. Postarea e în Calendar, la „Postări directe”; o programezi de acolo.");
        PostariMacheta m(*m_firma, s);
        QCOMPARE(m.mesajProgramare(), std::optional<QString>(esec));
        QVERIFY(m.mesajProgramareEsec());
        // In a window too short for the whole column the outcome is brought into view, all of it:
        // when the editor comes back with it, and when a new one arrives while it is shown.
        auto inVedere = [&m](const QString &propozitie) {
            QLabel *text = nullptr;
            // The label is found by its full text, so a row that still shows an earlier sentence
            // does not pass.
            for (QLabel *l : m.findChild<QWidget *>(QStringLiteral("mesajProgramare"))->findChildren<QLabel *>()) {
                if (l->text() == propozitie)
                    text = l;
            }
            QVERIFY(text);
            QWidget *vizibil = m.coloanaActiuni()->viewport();
            // If the column fitted in the window without scrolling, the label would be visible
            // anyway and the next check would prove nothing.
            QVERIFY(m.coloanaActiuni()->verticalScrollBar()->maximum() > 0);
            // Both the top and the bottom edge of the label are mapped into the viewport, so a
            // half visible sentence fails. The check is repeated for a while because the scrolling
            // follows the layout, which runs in the event loop.
            QTRY_VERIFY2(text->mapTo(vizibil, QPoint(0, 0)).y() >= 0
                             && text->mapTo(vizibil, QPoint(0, text->height())).y() <= vizibil->height(),
                         qPrintable(propozitie));
        };
        m.resize(1280, 520);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        inVedere(esec);
        Capturi::fa(&m, QStringLiteral("editor-esec-in-vedere"));
        // The sentence wraps inside the column, whole, at the narrow window sizes; also when it
        // changes while the editor is shown.
        auto intreaga = [&m](const QString &propozitie, const QString &captura) {
            auto *rand = m.findChild<QWidget *>(QStringLiteral("mesajProgramare"));
            QVERIFY(rand && rand->isVisible());
            QLabel *text = nullptr;
            for (QLabel *l : rand->findChildren<QLabel *>()) {
                if (l->text() == propozitie)
                    text = l;
            }
            QVERIFY(text);
            // The same label is checked at both widths without building the editor again, so it
            // also has to wrap anew when the window is resized. The width goes into the failure
            // text and into the name of the capture, as in "editor-esec-1280".
            for (const QSize marime : {QSize(1280, 819), QSize(1400, 900)}) {
                m.resize(marime);
                QApplication::processEvents();
                const QString latime = QString::number(marime.width());
                QWidget *vizibil = m.coloanaActiuni()->viewport();
                const QRect loc(text->mapTo(vizibil, QPoint(0, 0)), text->size());
                // QRect::right() is the last column inside the rectangle, left + width - 1, so
                // being smaller than the viewport's width means that the label is not cut at the
                // right edge.
                QVERIFY2(loc.left() >= 0 && loc.right() < vizibil->width(), qPrintable(latime));
                // A wrapped label's height follows its width only once the layouts above it have
                // run, which a busy machine can spread over several passes of the event loop.
                QTRY_VERIFY2(text->height() >= text->heightForWidth(text->width()), qPrintable(latime));
                Capturi::fa(&m, captura + QLatin1Char('-') + latime);
            }
        };
        m.show();
        intreaga(esec, QStringLiteral("editor-esec"));

        serverNou();
        m_server->raspunde(QStringLiteral("/programari/firma"), 200, "{}");
        m_server->raspunde(QStringLiteral("/programari"), 200, "{}");
        m.programeaza();
        // The old failure has to be gone right after the press, before any reply can arrive;
        // otherwise it would look like the result of the new try.
        QVERIFY(!m.mesajProgramare());
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
        QVERIFY2(m.mesajProgramare()->startsWith(QStringLiteral("Programată ")), qPrintable(*m.mesajProgramare()));
        intreaga(*m.mesajProgramare(), QStringLiteral("editor-programata"));
        // Back at the top, in the short window: the next outcome scrolls into view by itself.
        m.resize(1280, 520);
        QApplication::processEvents();
        // Without going back to the top, the column could still be scrolled from before and the
        // new outcome would be in view without having been brought there.
        m.coloanaActiuni()->verticalScrollBar()->setValue(0);
        s.setFotografii({fotoSchita(m_radacina.filePath(QStringLiteral("plăcintă 🥧.jpg")))});
        // TikTok is added for a photo post, which the server does not publish, so the outcome gets
        // one more sentence about it and takes more room than a plain success.
        s.setAlese({Retea::instagram, Retea::tiktok});
        s.setTitlu(QStringLiteral("Plăcintă cu vișine 🍒"));
        m.programeaza();
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
        inVedere(*m.mesajProgramare());
        Capturi::fa(&m, QStringLiteral("editor-programata-in-vedere"));
    }

    // Whether the new post leaves by itself depends on its campaign being already scheduled, and
    // that is judged by the other post, p1: by its job on the server or by its deferred entry. The
    // expected requests show the decision: the list alone, or the list and a job after it.
    void punereaInCampanie_data()
    {
        QTest::addColumn<int>("statusJoburi");
        QTest::addColumn<QString>("stareJob"); // of post p1's job; empty: no job
        QTest::addColumn<QString>("amanata");  // whose deferred entry names p1: "", "firma", "alta"
        QTest::addColumn<qint64>("secunde");   // 0: the moment the campaign proposes
        QTest::addColumn<int>("statusJob");
        QTest::addColumn<QStringList>("asteptate");
        QTest::addColumn<QString>("final");

        const QStringList lista{"GET /programari"};
        const QString programata = QStringLiteral(" Campania e programată, deci pleacă singură la ora ei.");
        const QString dinCalendar = QStringLiteral(" Pleacă după ce apeși „Programează campania” în Calendar.");
        QTest::newRow("un job așteaptă") << 200 << asteaptaFluxuri << "" << qint64(0) << 200 << lista + trimiteJob()
                                         << programata;
        // The campaign is scheduled, but 60 s are too few for a job, so the post is written in the
        // campaign and left to be scheduled by hand.
        QTest::newRow("un job așteaptă, ora e peste un minut")
            << 200 << asteaptaFluxuri << "" << qint64(60) << 200 << lista << dinCalendar;
        QTest::newRow("un job anulat") << 200 << "anulata" << "" << qint64(0) << 200 << lista << dinCalendar;
        // The entry has p1's id but belongs to another business, so it does not make this campaign
        // count as scheduled.
        QTest::newRow("amânarea altei firme") << 200 << "" << "alta" << qint64(0) << 200 << lista << dinCalendar;
        // When the list of jobs cannot be read, the business's own deferred entry is enough to
        // tell that the campaign is scheduled, and the job is still sent.
        QTest::newRow("joburile nu se citesc, amânarea firmei")
            << 500 << "" << "firma" << qint64(0) << 200 << lista + trimiteJob() << programata;
        // A refused job does not undo the put. The server's sentence is placed in brackets without
        // its final full stop: "Serverul e în mentenanță." becomes "(Serverul e în mentenanță)".
        QTest::newRow("programarea e refuzată")
            << 200 << asteaptaFluxuri << "" << qint64(0) << 500 << lista + trimiteJob()
            << " Nu s-a putut programa (Serverul e în mentenanță); o programezi din Calendar.";
    }

    void punereaInCampanie()
    {
        QFETCH(int, statusJoburi);
        QFETCH(QString, stareJob);
        QFETCH(QString, amanata);
        QFETCH(qint64, secunde);
        QFETCH(int, statusJob);
        QFETCH(QStringList, asteptate);
        QFETCH(QString, final);
        foto(cale(QStringLiteral("tei.jpg")));
        scrieCampania({postareCampanieDeTest("p1", "2027-01-12", {{"titlu", "Ceai de tei 🍵"}, {"fotografii", QJsonArray{"tei.jpg"}}}),
                       postareCampanieDeTest("p2", "2027-01-14")});
        const QJsonArray joburi = stareJob.isEmpty() ? QJsonArray() : QJsonArray{jobFluxuri(idJob("p1"), stareJob)};
        // Two replies for the same path: this one answers the GET that lists the jobs, the next
        // one the POST that sends the new job. Swapping them would give the list request the
        // status meant for the job.
        m_server->raspunde(QStringLiteral("/programari"), statusJoburi,
                           statusJoburi == 200 ? listaJoburiFluxuri(joburi) : QByteArray(R"({"eroare":"x"})"));
        m_server->raspunde(QStringLiteral("/programari"), statusJob,
                           statusJob == 200 ? QByteArray("{}") : QByteArray(R"({"eroare":"Serverul e în mentenanță."})"));
        urcariAcceptate();
        if (!amanata.isEmpty()) {
            // For "alta" a new random id plays the owner, so the entry differs from this
            // business's in nothing but its owner.
            const QUuid firma = amanata == QLatin1String("firma") ? m_firma->idSeif() : QUuid::createUuid();
            PostariAmanate::scrie({{idJob("p1"), firma, QFileInfo(m_folder).fileName(), "p1", "Ceai de tei 🍵",
                                    m_acum.addDays(20)}});
        }

        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        s.setFotografii({fotoSchita(m_radacina.filePath(QStringLiteral("macarons 🇷🇴.jpg")))});
        s.setAlese({Retea::instagram, Retea::x});
        s.setTitlu(QStringLiteral("Macarons pentru sărbători"));
        s.setMod(ModPublicare::campanie);
        // The campaigns are handed over directly, so the list to choose from is ready at once and
        // the test does not depend on a background read.
        m.setCampaniiCitite(Campanii::citesteToate().first);
        QCOMPARE(m.campaniiDeAles().size(), 1);
        m.alegeCampania(m.campaniiDeAles().first());
        // Set after choosing the campaign, because the choice proposes a moment of its own that
        // would replace this one.
        if (secunde > 0)
            s.setCand(m_acum.addSecs(secunde));
        // Kept before the press, since a successful put empties the draft, while the outcome below
        // speaks of this moment.
        const QDateTime cand = s.cand();

        m.actiuneButonPublica();
        QVERIFY(m.seProgrameaza());
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
        QCOMPARE(cereri(), asteptate);
        QCOMPARE(m.mesajProgramare(), std::optional<QString>(QStringLiteral("Pusă în „") + numeCampanieFluxuri
                                                            + QStringLiteral("”, ") + FluxuriEditor::formateazaZiOra(cand)
                                                            + QLatin1Char('.') + final));
        // The proposed day had an empty post: the post fills it; another day gets a post of its own.
        const Campanie dupa = Campanii::citeste(m_folder);
        // With the proposed moment the post goes into the empty p2 and the campaign keeps 2 posts.
        // With 60 s the day is 10 January, which has no post, so a third one is added and p2 stays
        // empty.
        QCOMPARE(dupa.postari.size(), secunde > 0 ? 3 : 2);
        PostareCampanie scrisa;
        // Picks the post that was written: p2 for the proposed day, otherwise the one that is
        // neither p1 nor p2. If there is none, scrisa stays empty and the title check fails.
        for (const PostareCampanie &p : dupa.postari) {
            if (p.id != QLatin1String("p1") && (secunde == 0 || p.id != QLatin1String("p2")))
                scrisa = p;
        }
        QCOMPARE(scrisa.id == QLatin1String("p2"), secunde == 0);
        QCOMPARE(scrisa.titlu, QStringLiteral("Macarons pentru sărbători"));
        // The campaign file keeps the networks as they were ticked, X included. The outer brackets
        // are needed because the preprocessor would take the comma between the braces for a new
        // macro argument.
        QCOMPARE(scrisa.retele, (QList<Retea>{Retea::instagram, Retea::x}));
        QCOMPARE(s.titlu(), QString());
        QCOMPARE(s.mod(), ModPublicare::campanie);
        // The editor reads the campaigns again in the background after the put, so its own list
        // catches up a little later than the file.
        QTRY_COMPARE(m.campaniiCitite().first().postari.size(), dupa.postari.size());
        // The campaigns read again change nothing of the draft the outcome speaks of.
        QApplication::processEvents();
        QVERIFY(m.mesajProgramare());
    }

    // A film put into a campaign keeps its cover: the frame chosen from the film, written for the
    // campaign, or the own image when that is the cover; either lands in "film_feed_coperta".
    void filmulPusInCampanieIsiDuceCoperta_data()
    {
        QTest::addColumn<bool>("proprie");
        QTest::newRow("cadru din film") << false;
        QTest::newRow("imagine proprie") << true;
    }
    void filmulPusInCampanieIsiDuceCoperta()
    {
        QFETCH(bool, proprie);
        scrieCampania({postareCampanieDeTest("p1", "2027-01-12")});
        // An empty list of jobs means that the campaign is not scheduled, so no job follows and no
        // upload replies are needed.
        m_server->raspunde(QStringLiteral("/programari"), 200, listaJoburiFluxuri({}));
        // The file holds four letters and is no playable film, so no cover could be taken from it
        // here. The chosen frame is given to the draft directly a few lines below.
        const QString film = m_radacina.filePath(QStringLiteral("tei 👩‍🍳.mp4"));
        FisiereDeTest::scrieFisier(film, QByteArray("film"));
        // 450 by 800 is exactly 9:16, the proportion under which the film and its cover are looked
        // up. Its size also differs from the 400 by 500 own image, so the size of the written
        // cover tells which of the two was used.
        const QImage cadru = ImaginiDeTest::gradient(450, 800);

        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        s.setTip(TipMedia::video);
        s.setOrientare(OrientareVideo::vertical);
        s.setSursaFilm(film);
        s.setCopertaCadru(cadru);
        if (proprie) {
            const QString imagine = foto(m_radacina.filePath(QStringLiteral("copertă 🇷🇴.jpg")));
            // The frame from the film stays set in the draft beside the own image, so the last
            // setter is what decides between them and the test shows that it is obeyed.
            s.setSursaCoperta(imagine);
            s.setCopertaProprie(QImage(imagine));
            s.setFolosesteProprie(true);
        }
        s.setAlese({Retea::instagram});
        s.setTitlu(QStringLiteral("Ceai de tei 🍵"));
        s.setMod(ModPublicare::campanie);
        m.setCampaniiCitite(Campanii::citesteToate().first);
        m.alegeCampania(m.campaniiDeAles().first());
        m.actiuneButonPublica();
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
        QVERIFY2(!m.mesajProgramareEsec(), qPrintable(m.mesajProgramare().value_or(QString())));

        const Campanie dupa = Campanii::citeste(m_folder);
        // The campaign has one empty post and its day is the proposed one, so the film lands in p1
        // and the first post is the one to check.
        const PostareCampanie scrisa = dupa.postari.first();
        QVERIFY(scrisa.filmFeed.contains(Proportie::r9x16));
        QVERIFY(scrisa.filmFeedCoperta.contains(Proportie::r9x16));
        const QImage coperta(scrisa.filmFeedCoperta.value(Proportie::r9x16));
        QCOMPARE(coperta.size(), proprie ? QSize(400, 500) : cadru.size());
        // The campaign must refer to a cover in its own folder. The own image lies outside it, so
        // this also shows that it was copied and not merely pointed to.
        QVERIFY(Fisiere::esteInauntru(scrisa.filmFeedCoperta.value(Proportie::r9x16), m_folder));
    }

    // A press while the campaigns are still being read waits for them instead of finding no
    // campaign, and a second press meanwhile puts no second copy of the post. The reading may also
    // be over before the presses (a busy machine finishes it before anything waits for it): the
    // second press still finds the put under way.
    void punereaAsteaptaCampaniileCitite_data()
    {
        QTest::addColumn<bool>("citite");
        QTest::newRow("campaniile se citesc") << false;
        QTest::newRow("campaniile sunt citite") << true;
    }
    void punereaAsteaptaCampaniileCitite()
    {
        QFETCH(bool, citite);
        scrieCampania({postareCampanieDeTest("p1", "2027-01-12")});
        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        s.setTitlu(QStringLiteral("Macarons pentru sărbători 🍪"));
        s.setMod(ModPublicare::campanie);
        // The campaign is named by its folder without alegeCampania(), which would need the
        // campaigns to be read already. This is the state of an editor whose draft remembers a
        // campaign while the list is still on its way.
        s.setCampanieAleasa(m_folder);
        if (citite)
            m.setCampaniiCitite(Campanii::citesteToate().first);
        else
            m.citesteCampaniile();
        // Both calls come with no pass of the event loop between them, so the second one meets the
        // first still under way in both rows.
        m.puneInCampanie();
        m.puneInCampanie();
        QVERIFY(m.seProgrameaza());
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
        QVERIFY(!m.mesajProgramareEsec());
        // Only the beginning is compared, since how the sentence ends depends on what the server
        // says about jobs and no reply is set for that here.
        QVERIFY(m.mesajProgramare().value_or(QString()).startsWith(QStringLiteral("Pusă în „") + numeCampanieFluxuri));
        // One post was there and one is added. A second put taken in earnest would give 3.
        QCOMPARE(Campanii::citeste(m_folder).postari.size(), 2);
    }

    void punereaInCampanieCuFisierulStricat()
    {
        scrieCampania({postareCampanieDeTest("p1", "2027-01-12")});
        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        s.setTitlu(QStringLiteral("Macarons pentru sărbători"));
        s.setMod(ModPublicare::campanie);
        m.setCampaniiCitite(Campanii::citesteToate().first);
        m.alegeCampania(m.campaniiDeAles().first());
        // The file is spoiled after the campaign was read and chosen, so the editor holds good
        // data and the failure can come only from reading the file again at the put. The text is
        // valid JSON, but "postari" is a number where a list is needed.
        QFile f(cale(QStringLiteral("campanie.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"postari\": 7}");
        f.close();

        m.puneInCampanie();
        QTRY_VERIFY_WITH_TIMEOUT(!m.seProgrameaza(), 30000);
        QCOMPARE(m.mesajProgramare(), std::optional<QString>(QStringLiteral("campanie.json nu respectă formatul.")));
        // The failure comes before the server is asked anything, and the draft keeps its title, so
        // the user loses nothing.
        QVERIFY(m_server->cereri().isEmpty());
        QCOMPARE(s.titlu(), QStringLiteral("Macarons pentru sărbători"));
    }

    // The paths need not exist, as the comparison is about names and order. The stored post has
    // two photos or none, and two feed films.
    void materialulSchimbat_data()
    {
        QTest::addColumn<QStringList>("fotografii");
        QTest::addColumn<QString>("film");
        QTest::addColumn<bool>("stocataExista");
        QTest::addColumn<bool>("schimbat");
        const QString c = QStringLiteral("/srv/Campanii/2027-01 Ianuarie/");
        const QStringList stocate{c + "tei 🍵.jpg", c + "mentă.jpg"};
        QTest::newRow("aceleași fotografii") << stocate << QString() << true << false;
        // The same files written with "./" and "x/.." must count as unchanged: "x/../mentă.jpg"
        // comes down to "mentă.jpg" in the same folder. Comparing the raw text would take them for
        // new material.
        QTest::newRow("aceleași, scrise altfel") << QStringList{c + "./tei 🍵.jpg", c + "x/../mentă.jpg"} << QString() << true
                                                 << false;
        // The order of the photos is part of the material, so swapping the two counts as a change
        // even though no file was added or removed.
        QTest::newRow("fotografii reordonate") << QStringList{stocate[1], stocate[0]} << QString() << true << true;
        QTest::newRow("o fotografie scoasă") << QStringList{stocate[0]} << QString() << true << true;
        // The stored post has one film for each of two proportions, and the draft's film is
        // unchanged if it equals either. Here it is the second, the horizontal one.
        QTest::newRow("filmul e unul din filmele de feed") << QStringList() << c + "orizontal.mp4" << true << false;
        QTest::newRow("film nou") << QStringList() << QStringLiteral("/home/ana/Filme/nou 🎬.mp4") << true << true;
        // With no stored post to compare against, the draft's photos count as changed. In the next
        // row the draft has no material at all, and that counts as unchanged, so an emptied draft
        // does not wipe the stored post.
        QTest::newRow("postarea nu mai e în fișier") << stocate << QString() << false << true;
        QTest::newRow("fără material") << QStringList() << QString() << true << false;
    }

    void materialulSchimbat()
    {
        QFETCH(QStringList, fotografii);
        QFETCH(QString, film);
        QFETCH(bool, stocataExista);
        QFETCH(bool, schimbat);
        const QString c = QStringLiteral("/srv/Campanii/2027-01 Ianuarie/");
        PostareCampanie stocata;
        stocata.id = QStringLiteral("p1");
        // The photos are stored only for the rows without a film, so a film row compares film with
        // film.
        if (film.isEmpty())
            stocata.fotografii = {c + "tei 🍵.jpg", c + "mentă.jpg"};
        stocata.filmFeed = {{Proportie::r9x16, c + "vertical.mp4"}, {Proportie::r16x9, c + "orizontal.mp4"}};
        InstantaneuPostare instantaneu;
        instantaneu.fotografii = fotografii;
        // The film stays unset in the photo rows; an empty path put in it would be a film with no
        // name, which is another case.
        if (!film.isEmpty())
            instantaneu.film = film;
        QCOMPARE(FluxuriEditor::mediaSchimbate(instantaneu, stocataExista ? std::optional(stocata) : std::nullopt), schimbat);
    }

    // After a save, only a job that still waits is replaced with one carrying the new texts. A job
    // already going out, finished or failed is left alone and the outcome speaks only of the
    // campaign.
    void urmareaServeruluiDupaSalvare_data()
    {
        QTest::addColumn<QStringList>("stari"); // of p1's jobs, in server order
        QTest::addColumn<int>("statusRetrimitere");
        QTest::addColumn<QStringList>("asteptate");
        QTest::addColumn<QString>("salvare");

        const QStringList lista{"GET /programari"};
        const QString simplu = QStringLiteral("Salvat în campanie.");
        QTest::newRow("așteaptă") << QStringList{asteaptaFluxuri} << 200 << lista + trimiteJob()
                                  << "Salvat în campanie și pe server: postarea programată pleacă cu textul, încadrarea și "
                                     "rețelele noi.";
        QTest::newRow("în curs") << QStringList{"in_curs"} << 200 << lista << simplu;
        QTest::newRow("gata") << QStringList{"gata"} << 200 << lista << simplu;
        QTest::newRow("eșuat") << QStringList{"esuat"} << 200 << lista << simplu;
        QTest::newRow("fără job") << QStringList() << 200 << lista << simplu;
        // Two jobs with the same id: the first in the server's order decides. It is finished, so
        // nothing is sent, although a waiting one follows.
        QTest::newRow("id repetat: întâi gata") << QStringList{"gata", asteaptaFluxuri} << 200 << lista << simplu;
        // The outcome is the server's error alone, without "Salvat", although the campaign file
        // has the new text by then.
        QTest::newRow("retrimiterea eșuează") << QStringList{asteaptaFluxuri} << 500 << lista + trimiteJob()
                                              << "Serverul e în mentenanță.";
    }

    void urmareaServeruluiDupaSalvare()
    {
        QFETCH(QStringList, stari);
        QFETCH(int, statusRetrimitere);
        QFETCH(QStringList, asteptate);
        QFETCH(QString, salvare);
        foto(cale(QStringLiteral("tei.jpg")));
        scrieCampania({postareCampanieDeTest("p1", "2027-01-12", {{"text", "Ceai de tei 🍵"}, {"fotografii", QJsonArray{"tei.jpg"}}})});
        QJsonArray joburi;
        for (const QString &stare : stari)
            joburi.append(jobFluxuri(idJob("p1"), stare));
        // The waiting job of another post is in the list in every row, so a save that looked at
        // states without matching the id would send a job in all of them.
        joburi.append(jobFluxuri(idJob("alta"), asteaptaFluxuri));
        m_server->raspunde(QStringLiteral("/programari"), 200, listaJoburiFluxuri(joburi));
        m_server->raspunde(QStringLiteral("/programari"), statusRetrimitere,
                           statusRetrimitere == 200 ? QByteArray("{}") : QByteArray(R"({"eroare":"Serverul e în mentenanță."})"));
        urcariAcceptate();

        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        deschide(s, QStringLiteral("p1"));
        // Taken before the text is changed, to show later that a failed resend does not move the
        // draft's saved state forward.
        const QString semnaturaVeche = s.semnaturaSalvata().value();
        s.schimbaText(QStringLiteral("Ceai de tei cu miere 🍯 👩‍👩‍👧"));
        m.apasaSalveaza();
        QTRY_VERIFY_WITH_TIMEOUT(!m.seSalveaza(), 30000);
        QCOMPARE(cereri(), asteptate);
        QCOMPARE(m.salvare(), std::optional<QString>(salvare));
        // The texts were written before the server was asked, whatever it answered.
        QCOMPARE(postareDinFisier("p1").text, QStringLiteral("Ceai de tei cu miere 🍯 👩‍👩‍👧"));
        // The expected sentence itself tells the two cases apart: successes begin with "Salvat",
        // the failure with the server's words.
        const bool reusita = salvare.startsWith(QLatin1String("Salvat"));
        // After a failed resend the draft still counts as changed, so pressing save again repeats
        // the whole thing, server included.
        QCOMPARE(s.areModificariNesalvate(), !reusita);
        if (!reusita)
            QCOMPARE(s.semnaturaSalvata(), std::optional<QString>(semnaturaVeche));
        else
            QCOMPARE(s.campanieCitita(), dataModificareCampanie(m_folder));
    }

    void filmulMutatLaRestulCampaniei_data()
    {
        QTest::addColumn<bool>("aDouaEsueaza");
        QTest::newRow("toate trei pleacă") << false;
        QTest::newRow("a doua din trei eșuează") << true;
    }

    void filmulMutatLaRestulCampaniei()
    {
        QFETCH(bool, aDouaEsueaza);
        foto(cale(QStringLiteral("tei.jpg")));
        QFile story(cale(QStringLiteral("story 🎬.mp4")));
        QVERIFY(story.open(QIODevice::WriteOnly));
        story.close();
        const QJsonArray fotografii{"tei.jpg"};
        const QJsonArray doarFacebook{"facebook"};
        // A photo post with a story film that goes to Facebook. The file name is a parameter
        // because p1 has a story file on disk while the others name "alt story.mp4", which is not
        // created here.
        auto cuStory = [&](const QString &id, const QString &zi, const QString &fisier) {
            return postareCampanieDeTest(id, zi, {{"fotografii", fotografii}, {"story", fisier}, {"film", doarFacebook}});
        };
        // Each post stands for one case: p1 is the one being edited, p2, p3 and p7 wait on the
        // server, p4 has no story film, p5 is going out, p6 is ticked as posted despite its
        // waiting job, and p8 failed.
        scrieCampania({cuStory("p1", "2027-01-11", "story 🎬.mp4"), cuStory("p2", "2027-01-12", "alt story.mp4"),
                       cuStory("p3", "2027-01-13", "alt story.mp4"), postareCampanieDeTest("p4", "2027-01-14", {{"fotografii", fotografii}}),
                       cuStory("p5", "2027-01-15", "alt story.mp4"), cuStory("p6", "2027-01-16", "alt story.mp4"),
                       cuStory("p7", "2027-01-17", "alt story.mp4"), cuStory("p8", "2027-01-18", "alt story.mp4")},
                      {QStringLiteral("p6")});
        // p5 is going out now, p6 is ticked as posted, p8 failed on the server: only p2, p3 and p7
        // wait there.
        const QJsonArray joburi{jobFluxuri(idJob("p2"), asteaptaFluxuri), jobFluxuri(idJob("p3"), asteaptaFluxuri),
                                jobFluxuri(idJob("p5"), "in_curs"),        jobFluxuri(idJob("p6"), asteaptaFluxuri),
                                jobFluxuri(idJob("p7"), asteaptaFluxuri), jobFluxuri(idJob("p8"), "esuat")};
        // Five replies for one path, in the order of the requests: the list, the jobs of p2, p3
        // and p7, then the list again for p1's own save. In the failing row the third reply is
        // 500, so the flow stops at p3 and the last two are not used.
        m_server->raspunde(QStringLiteral("/programari"), 200, listaJoburiFluxuri(joburi));
        m_server->raspunde(QStringLiteral("/programari"), 200, "{}");
        if (aDouaEsueaza)
            m_server->raspunde(QStringLiteral("/programari"), 500, R"({"eroare":"Serverul e în mentenanță."})");
        else
            m_server->raspunde(QStringLiteral("/programari"), 200, "{}");
        m_server->raspunde(QStringLiteral("/programari"), 200, "{}");
        m_server->raspunde(QStringLiteral("/programari"), 200, listaJoburiFluxuri(joburi));
        urcariAcceptate();

        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        deschide(s, QStringLiteral("p1"));
        QVERIFY(s.areStory());
        const QString semnaturaVeche = s.semnaturaSalvata().value();
        // Facebook was the only network for the film, so adding Instagram is what makes the save
        // button raise the question.
        s.setFilmPe({Retea::facebook, Retea::instagram});
        s.setStoryCopertaNoua(ImaginiDeTest::gradient(1080, 1920));
        m.apasaSalveaza();
        // The save has not begun at this point: the editor waits for one of the buttons. The
        // button is found by its text, which is also how the user tells "all the posts" from "this
        // one".
        QMessageBox *q = m.baraActiuni()->intrebare();
        QVERIFY(q);
        QCOMPARE(q->text(), QStringLiteral("Unde pleacă filmul de acum încolo?"));
        for (QAbstractButton *b : q->buttons()) {
            if (b->text() == QStringLiteral("La toate postările care n-au plecat încă"))
                b->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m.seSalveaza(), 30000);

        QStringList asteptate{"GET /programari"};
        // Two trips are common to both rows: p2 is accepted, p3 is either accepted or refused.
        // Only a full success goes on to p7 and to reading the list for p1, which has no job of
        // its own and so sends none.
        asteptate << trimiteJob() << trimiteJob();
        if (!aDouaEsueaza)
            asteptate << trimiteJob() << "GET /programari";
        QCOMPARE(cereri(), asteptate);
        QCOMPARE(m.salvare(), std::optional<QString>(aDouaEsueaza ? QStringLiteral("Serverul e în mentenanță.")
                                                                 : QStringLiteral("Salvat în campanie. Filmul s-a mutat pe "
                                                                                  "rețelele noi și la alte 3 postări "
                                                                                  "programate.")));
        // The film lists were all written before any job was sent again.
        const QList<Retea> nou{Retea::facebook, Retea::instagram};
        const QList<Retea> vechi{Retea::facebook};
        // The new list is written for p8 too, since it has not gone out, but the outcome counts 3
        // posts because only p2, p3 and p7 had a job to send again. In the failing row p7 has the
        // new list although its job was not resent.
        for (const char *id : {"p1", "p2", "p3", "p7", "p8"})
            QCOMPARE(postareDinFisier(id).film, std::optional(nou));
        // What is going out now or is ticked as posted keeps the networks it left with.
        for (const char *id : {"p5", "p6"})
            QCOMPARE(postareDinFisier(id).film, std::optional(vechi));
        // A post without a story film gets no film list at all, not even an empty one.
        QVERIFY(!postareDinFisier("p4").film);
        // A failure stops before the cover: the draft still counts as changed.
        QCOMPARE(postareDinFisier("p1").storyCoperta.has_value(), !aDouaEsueaza);
        // The new cover stays in the draft after a failure, so the next save can still write it;
        // after a success it has moved to the file and the draft lets go of it.
        QCOMPARE(s.storyCopertaNoua().has_value(), aDouaEsueaza);
        QCOMPARE(s.filmInitial() == s.filmPe(), !aDouaEsueaza);
        if (aDouaEsueaza)
            QCOMPARE(s.semnaturaSalvata(), std::optional<QString>(semnaturaVeche));
        QCOMPARE(s.areModificariNesalvate(), aDouaEsueaza);
    }

    void salvareaFaraMaterialNuGolestePostarea()
    {
        foto(cale(QStringLiteral("tei.jpg")));
        scrieCampania({postareCampanieDeTest("p1", "2027-01-12", {{"fotografii", QJsonArray{"tei.jpg"}}})});
        m_server->raspunde(QStringLiteral("/programari"), 200, listaJoburiFluxuri({}));
        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        deschide(s, QStringLiteral("p1"));
        // The draft loses its photos while the file keeps them. The title is changed as well, so
        // the save has something to write.
        s.setFotografii({});
        s.schimbaTitlu(QStringLiteral("Fără poze 🇷🇴"));
        // Called directly, without the questions of the save button; false keeps the change to
        // this post.
        m.salveazaInCampanie(false);
        QTRY_VERIFY_WITH_TIMEOUT(!m.seSalveaza(), 30000);
        QCOMPARE(m.salvare(), std::optional<QString>(QStringLiteral(
                                  "Salvat în campanie. Materialul postării din campanie a rămas neschimbat.")));
        const PostareCampanie p = postareDinFisier("p1");
        QCOMPARE(p.titlu, QStringLiteral("Fără poze 🇷🇴"));
        // The file names the photo as "tei.jpg", and reading the campaign gives it back as a full
        // path in the campaign's folder.
        QCOMPARE(p.fotografii, QStringList{cale(QStringLiteral("tei.jpg"))});
        // The draft counts as saved, so the campaign watch is free to reload it.
        QVERIFY(!s.areModificariNesalvate());
        // The save's own write is not taken for a change made elsewhere.
        QCOMPARE(s.campanieCitita(), dataModificareCampanie(m_folder));
    }

    void reteleleSeScriuLaOricePostare()
    {
        foto(cale(QStringLiteral("tei.jpg")));
        scrieCampania({postareCampanieDeTest("p1", "2027-01-12", {{"fotografii", QJsonArray{"tei.jpg"}}})});
        m_server->raspunde(QStringLiteral("/programari"), 200, listaJoburiFluxuri({}));
        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        deschide(s, QStringLiteral("p1"));
        // Guards the point of the test: the networks must be written for a post without a story
        // film as well.
        QVERIFY(!s.areStory());
        s.setAlese({Retea::instagram, Retea::linkedin, Retea::telegram});
        m.salveazaInCampanie(false);
        QTRY_VERIFY_WITH_TIMEOUT(!m.seSalveaza(), 30000);
        QCOMPARE(m.salvare(), std::optional<QString>(QStringLiteral("Salvat în campanie.")));
        // The draft holds the networks as a set, which has no order, while the file has a list.
        // The order expected here is a fixed one, so it does not depend on how the set is walked.
        QCOMPARE(postareDinFisier("p1").retele, (QList<Retea>{Retea::instagram, Retea::linkedin, Retea::telegram}));
        // After the save the chosen networks become the starting point for the next comparison.
        // Without this the draft would still count as changed.
        QCOMPARE(s.reteleInitiale(), s.alese());
        QVERIFY(!s.areModificariNesalvate());
    }

    void filmulSiCopertaTrecDeResalvareaCuMaterial()
    {
        foto(cale(QStringLiteral("tei.jpg")));
        QFile story(cale(QStringLiteral("story.mp4")));
        QVERIFY(story.open(QIODevice::WriteOnly));
        story.close();
        scrieCampania({postareCampanieDeTest("p1", "2027-01-12", {{"fotografii", QJsonArray{"tei.jpg"}}, {"story", "story.mp4"},
                                                            {"film", QJsonArray{"facebook"}}})});
        m_server->raspunde(QStringLiteral("/programari"), 200, listaJoburiFluxuri({}));
        SchitaPostare s(m_acum);
        PostariMacheta m(*m_firma, s);
        deschide(s, QStringLiteral("p1"));
        // The list is taken from the draft and lengthened, so the stored photo stays first and
        // only the added one is new material.
        QList<FotoSchita> fotografii = s.listaFotografii();
        fotografii << fotoSchita(m_radacina.filePath(QStringLiteral("mentă 🌿.jpg")));
        s.setFotografii(fotografii);
        // Facebook leaves the list and two others enter, so the result cannot be a mere addition
        // to what the file had.
        s.setFilmPe({Retea::instagram, Retea::tiktok});
        s.setStoryCopertaNoua(ImaginiDeTest::gradient(1080, 1920));
        m.salveazaInCampanie(false);
        QTRY_VERIFY_WITH_TIMEOUT(!m.seSalveaza(), 30000);
        QCOMPARE(m.salvare(), std::optional<QString>(QStringLiteral("Salvat în campanie.")));

        const PostareCampanie p = postareDinFisier("p1");
        // New material makes the save rewrite the post's files, not just its texts. The checks
        // that follow make sure that the film's networks and the new cover, set in the same edit,
        // are not lost on that road.
        QCOMPARE(p.fotografii.size(), 2);
        QCOMPARE(p.film, std::optional(QList<Retea>{Retea::instagram, Retea::tiktok}));
        QVERIFY(p.storyCoperta);
        QVERIFY(QFileInfo::exists(*p.storyCoperta));
        QCOMPARE(s.filmInitial(), s.filmPe());
        // The draft now points to the cover that was written and drops the image it held, so a
        // second save would not write the cover again.
        QCOMPARE(s.storyCoperta(), p.storyCoperta);
        QVERIFY(!s.storyCopertaNoua());
        QVERIFY(!s.areModificariNesalvate());
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the code that moc generates must be
// included here at the end, after the class is complete.
CORVALINA_TEST_MAIN(TestFluxuriMacheta)
#include "tst_fluxurimacheta.moc"
