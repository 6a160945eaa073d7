/*
 * Runs the notification centre through showing, scheduling, clicks, withdrawal and storage. A
 * centre reads its pending and delivered records from a folder, sends what is due to a desktop
 * service over D-Bus and takes clicks back from it. Tests build several centres over the same
 * folder to play successive runs of the application. Time moves only when a test assigns m_acum,
 * and verifica() is then called to deliver what has come due. Calls to the service arrive
 * asynchronously, so the tests wait for them with the QTRY macros.
 */
#include "notifications/rutenotificari.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "notifications/notificaripublicare.h"
#include "platform/aplicatie.h"
#include "platform/centrunotificari.h"
#include "platform/timp.h"
#include "serviciunotificaridetest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <ctime>
#include <memory>
#include <sys/stat.h>

// The zone is fixed before anything reads it, so wall-clock minutes are known moments.
static const bool fusOrarCentru = [] {
    qputenv("TZ", "Europe/Bucharest");
    tzset();
    return true;
}();

// The notification centre against a fake desktop service on a private bus, with a clock the test
// moves by hand.
class TestCentruNotificari : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    // Has to be replaced along with the folder between tests, since it remembers the calls it
    // received and the tests count them.
    std::unique_ptr<ServiciuNotificariDeTest> m_serviciu;
    // Centres read this through a lambda, so assigning it moves the clock of those already built
    // as well.
    QDateTime m_acum;

    // Builds a centre over the current folder and bus without starting it. A second call while
    // another centre lives, or after it is gone, acts as a later run that knows only what was
    // stored.
    std::unique_ptr<CentruNotificari> centruNou()
    {
        return std::make_unique<CentruNotificari>(m_folder->path(), m_serviciu->magistrala(),
                                                  [this] { return m_acum; });
    }

    // Without a moment the request has no trigger and is shown at once; with one it waits for that
    // moment, cut to the minute.
    static CerereNotificare cerere(const QString &id, const QString &titlu,
                                   std::optional<QDateTime> la = std::nullopt)
    {
        CerereNotificare c;
        c.identificator = id;
        c.titlu = titlu;
        c.corp = QStringLiteral("„Vin de casă 🍷 și brânză 🇷🇴” pleacă mâine.");
        c.sunet = true;
        if (la)
            c.declansator = ComponenteData::din(*la);
        return c;
    }

    QString caleStoc() const { return m_folder->filePath(QStringLiteral("notificari-programate.json")); }

    // The id the service gave the only notification with this title.
    uint idAfisat(const QString &titlu)
    {
        // Gives 0 when the title was shown twice as well as when it was not shown, so waiting for
        // a non-zero id also fails on a duplicate. The service never hands out 0 as an id.
        const auto apeluri = m_serviciu->apeluriCuTitlul(titlu);
        return apeluri.size() == 1 ? apeluri.constFirst().id : 0;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_serviciu = std::make_unique<ServiciuNotificariDeTest>();
        QVERIFY2(m_serviciu->pornit(), qPrintable(m_serviciu->eroare()));
        // Half a minute before nine, so that tests can tell the start of a minute from the seconds
        // inside it.
        m_acum = QDateTime(QDate(2026, 3, 27), QTime(8, 59, 30));
    }

    void cleanup()
    {
        // The centres are local to the test functions, so they are already gone when the service
        // and the folder they use are destroyed.
        m_serviciu.reset();
        m_folder.reset();
    }

    void notifyPrimesteCererea_data()
    {
        QTest::addColumn<bool>("sunet");
        QTest::addColumn<QStringList>("capabilitati");
        QTest::addColumn<QString>("corp");
        QTest::addColumn<QString>("corpAsteptat");
        const QStringList simple{QStringLiteral("body"), QStringLiteral("actions")};
        // The body-markup capability means the service reads the body as markup, so only then do
        // the characters <, > and & need escaping.
        const QStringList cuMarcaj = simple + QStringList{QStringLiteral("body-markup")};
        const QString corp = QStringLiteral("„Ofertă <azi> & mâine 👩‍👩‍👧 👍🏽” pleacă mâine.");
        QTest::newRow("with sound, plain body") << true << simple << corp << corp;
        QTest::newRow("without sound") << false << simple << corp << corp;
        QTest::newRow("markup service gets the title as text")
            << true << cuMarcaj << corp << QStringLiteral("„Ofertă &lt;azi&gt; &amp; mâine 👩‍👩‍👧 👍🏽” pleacă mâine.");
    }
    void notifyPrimesteCererea()
    {
        QFETCH(bool, sunet);
        QFETCH(QStringList, capabilitati);
        QFETCH(QString, corp);
        QFETCH(QString, corpAsteptat);
        // Set before the centre exists, so it meets these capabilities whenever it asks for them.
        m_serviciu->seteazaCapabilitati(capabilitati);
        auto centru = centruNou();
        centru->porneste();
        CerereNotificare c = cerere(QStringLiteral("amanat-1"), QStringLiteral("Postarea <b>de mâine</b> 🇷🇴"));
        c.sunet = sunet;
        c.corp = corp;
        centru->adauga(c);

        QTRY_COMPARE(m_serviciu->apeluri().size(), 1);
        const ServiciuNotificariDeTest::Apel a = m_serviciu->apeluri().constFirst();
        QCOMPARE(a.aplicatie, QStringLiteral("Corvalina Dezido"));
        // In the desktop protocol 0 stands for a new notification; any other number would replace
        // one already shown.
        QCOMPARE(a.inlocuieste, 0u);
        // The title contains <b> and must arrive unchanged in all rows: the protocol allows markup
        // in the body, not in the title.
        QCOMPARE(a.titlu, c.titlu);
        QCOMPARE(a.corp, corpAsteptat);
        // Actions travel as pairs of key and label, so one action takes two entries. The key
        // "default" is the one reported when the notification itself is clicked.
        QVERIFY(a.actiuni.size() >= 2);
        QCOMPARE(a.actiuni.constFirst(), QStringLiteral("default"));
        QCOMPARE(a.indicii.value(QStringLiteral("desktop-entry")).toString(), Aplicatie::identificator());
        QCOMPARE(a.indicii.contains(QStringLiteral("sound-name")), sunet);
        // -1 leaves it to the service how long the notification stays.
        QCOMPARE(a.expirare, -1);
    }

    void clicPeONotificareARulariiTrecute()
    {
        const CerereNotificare c = cerere(QStringLiteral("j1|gata"), QStringLiteral("Publicat: „Covrigi 🥨”"));
        {
            auto inainte = centruNou();
            inainte->porneste();
            inainte->adauga(c);
            QTRY_VERIFY(idAfisat(c.titlu) != 0);
            // The service has the call before the centre has its answer. Waiting for the stored
            // service id matters, because the next run has nothing else to match a click with.
            QTRY_VERIFY(!inainte->afisate().isEmpty() && inainte->afisate().constFirst().idServiciu != 0);
        }
        auto centru = centruNou();
        centru->porneste();
        QStringList clicuri;
        connect(centru.get(), &CentruNotificari::clic, this,
                [&](const NotificareLivrata &n) { clicuri << n.identificator; });
        // Same id, wrong sender. It goes out before the genuine click, so if it were accepted the
        // list would hold two entries instead of one.
        m_serviciu->clicDeLaStrain(idAfisat(c.titlu));
        m_serviciu->clic(idAfisat(c.titlu));
        QTRY_COMPARE(clicuri, QStringList{c.identificator});
        // Clicked, it is no longer on the desktop.
        QVERIFY(centru->afisate().isEmpty());
    }

    void clicNumaiDeLaServiciuSiPentruIdurileProprii()
    {
        auto centru = centruNou();
        centru->porneste();
        QStringList clicuri;
        connect(centru.get(), &CentruNotificari::clic, this,
                [&](const NotificareLivrata &n) { clicuri << n.identificator; });
        const CerereNotificare a = cerere(QStringLiteral("amanat-a"), QStringLiteral("Postare 🍰"));
        const CerereNotificare b = cerere(QStringLiteral("amanat-b"), QStringLiteral("Postare 🥐"));
        centru->adauga(a);
        centru->adauga(b);
        QTRY_VERIFY(idAfisat(a.titlu) != 0 && idAfisat(b.titlu) != 0);
        const uint idA = idAfisat(a.titlu);

        m_serviciu->clicDeLaStrain(idA);
        // Larger than both ids in use, so it belongs to neither notification.
        m_serviciu->clic(idA + idAfisat(b.titlu) + 100);
        // The right sender and a known id, but an action other than "default", which must not
        // count as a click.
        m_serviciu->clic(idA, QStringLiteral("altceva"));
        m_serviciu->clic(idAfisat(b.titlu));
        // Everything above was sent before the owner's click on b, so it has been handled by then.
        QTRY_VERIFY(!clicuri.isEmpty());
        QCOMPARE(clicuri, QStringList{b.identificator});
    }

    void aceeasiIdentitateInlocuieste()
    {
        auto centru = centruNou();
        const QDateTime prima = m_acum.addDays(2);
        // Falls on 30 March at 09:59:30. The clocks go forward on the 29th, but adding days keeps
        // the wall-clock time, and the trigger then drops the seconds, giving the 09:59 checked
        // below.
        const QDateTime aDoua = m_acum.addDays(3).addSecs(3600);
        CerereNotificare unu = cerere(QStringLiteral("amanat-a"), QStringLiteral("Prima 🇷🇴"), prima);
        // Only the first request carries this. The second has none, so the comparison also shows
        // that a replacement takes over whole and is not merged.
        unu.info = {{QStringLiteral("firma"), QStringLiteral("Brutăria Ană")}};
        centru->adauga(unu);
        centru->adauga(cerere(QStringLiteral("amanat-b"), QStringLiteral("Alta"), prima));
        const CerereNotificare doi = cerere(QStringLiteral("amanat-a"), QStringLiteral("A doua 👍🏽"), aDoua);
        centru->adauga(doi);

        // One entry for each identifier: b, due on the 29th, comes first, then the new a, due on
        // the 30th.
        const QList<CerereNotificare> asteptate{cerere(QStringLiteral("amanat-b"), QStringLiteral("Alta"), prima), doi};
        QCOMPARE(centru->inAsteptare(), asteptate);
        QCOMPARE(doi.declansator->moment(), QDateTime(QDate(2026, 3, 30), QTime(9, 59)));
        // The same store read by a later run holds the same requests, readable only by the user.
        QCOMPARE(centruNou()->inAsteptare(), asteptate);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(caleStoc()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
    }

    void retragereaOpresteLivrarea()
    {
        auto centru = centruNou();
        centru->porneste();
        centru->adauga(cerere(QStringLiteral("amanat-a"), QStringLiteral("Retrasă"), m_acum.addSecs(600)));
        centru->adauga(cerere(QStringLiteral("amanat-b"), QStringLiteral("Rămasă"), m_acum.addSecs(600)));
        // An identifier that is not waiting is ignored and does not keep the others in the list
        // from being withdrawn.
        centru->retrage({QStringLiteral("amanat-a"), QStringLiteral("amanat-necunoscut")});
        // Read through a fresh centre, so the withdrawal must already be on disk and not just in
        // memory.
        QCOMPARE(centruNou()->inAsteptare().size(), 1);

        // Both requests were due after ten minutes; an hour later the withdrawn one would be shown
        // too if it were still held.
        m_acum = m_acum.addSecs(3600);
        centru->verifica();
        QTRY_COMPARE(m_serviciu->apeluri().size(), 1);
        QCOMPARE(m_serviciu->apeluri().constFirst().titlu, QStringLiteral("Rămasă"));
    }

    void livrataOSinguraDataLaInceputulMinutului()
    {
        auto centru = centruNou();
        centru->porneste();
        const QDateTime minut(QDate(2026, 3, 27), QTime(9, 0));
        // Asked for 09:00:42, due at 09:00:00: seconds do not delay a delivery.
        centru->adauga(cerere(QStringLiteral("amanat-a"), QStringLiteral("La 9 ⏰"), minut.addSecs(42)));
        QCOMPARE(centru->urmatoareaScadenta(), minut);

        // 08:59:59.999 is still too early, so the request stays.
        m_acum = minut.addMSecs(-1);
        centru->verifica();
        QCOMPARE(centru->inAsteptare().size(), 1);

        m_acum = minut;
        centru->verifica();
        QVERIFY(centru->inAsteptare().isEmpty());
        // With nothing waiting there is no next due moment, which is an empty value and not some
        // far date.
        QCOMPARE(centru->urmatoareaScadenta(), std::nullopt);
        QTRY_COMPARE(m_serviciu->apeluriCuTitlul(QStringLiteral("La 9 ⏰")).size(), 1);
        // A second check at the same moment must find nothing left to deliver.
        centru->verifica();
        // A later run over the same store shows nothing again; a marker shows that run is live.
        auto urmatorul = centruNou();
        urmatorul->porneste();
        urmatorul->adauga(cerere(QStringLiteral("semn"), QStringLiteral("Semn")));
        QTRY_COMPARE(m_serviciu->apeluriCuTitlul(QStringLiteral("Semn")).size(), 1);
        QCOMPARE(m_serviciu->apeluriCuTitlul(QStringLiteral("La 9 ⏰")).size(), 1);
        QCOMPARE(centru->livrate().size(), 1);
        QCOMPARE(centru->livrate().constFirst().moment, minut);
    }

    void ratataCatTimpEraInchisaVineLaPornire()
    {
        {
            auto inchisa = centruNou();
            // Due at 09:01, but this centre is never started and is gone before then, so the
            // request survives only in the store.
            inchisa->adauga(cerere(QStringLiteral("amanat-a"), QStringLiteral("Ratată 🇷🇴"), m_acum.addSecs(120)));
            inchisa->adauga(cerere(QStringLiteral("amanat-b"), QStringLiteral("Mai târziu"), m_acum.addDays(1)));
        }
        m_acum = m_acum.addSecs(3 * 3600);
        auto centru = centruNou();
        // Loading the store shows nothing by itself; at 11:59:30 the overdue request waits for
        // porneste().
        QVERIFY(m_serviciu->apeluri().isEmpty());
        centru->porneste();
        QTRY_COMPARE(m_serviciu->apeluri().size(), 1);
        QCOMPARE(m_serviciu->apeluri().constFirst().titlu, QStringLiteral("Ratată 🇷🇴"));
        // The delivered request has left the store as well, or the next start would show it again.
        QCOMPARE(centruNou()->inAsteptare().size(), 1);
        QCOMPARE(centruNou()->inAsteptare().constFirst().identificator, QStringLiteral("amanat-b"));
    }

    void stoculNecititEstePusDeoparte_data()
    {
        QTest::addColumn<QByteArray>("continut");
        // Two ways to be unreadable: a text that breaks off before its closing brackets, and valid
        // JSON whose top level is an object instead of a list.
        QTest::newRow("not JSON") << QByteArray("[{\"identificator\": \"amanat-a\"");
        QTest::newRow("not a list") << QByteArray("{\"identificator\": \"amanat-a\"}");
    }
    void stoculNecititEstePusDeoparte()
    {
        QFETCH(QByteArray, continut);
        FisiereDeTest::scrieFisier(caleStoc(), continut);
        auto centru = centruNou();
        QVERIFY(centru->inAsteptare().isEmpty());
        // This addition writes the store anew, which would destroy the old content had it not been
        // set aside first.
        centru->adauga(cerere(QStringLiteral("amanat-b"), QStringLiteral("Nouă"), m_acum.addDays(1)));
        // The bytes are kept exactly as they were, next to the store under the added ending.
        QCOMPARE(FisiereDeTest::continut(caleStoc() + QStringLiteral(".necitit")), continut);
        QCOMPARE(centruNou()->inAsteptare().size(), 1);
    }

    // An entry of either record that this version cannot decode costs only itself: the others
    // are read, nothing is put aside, and the next write gives it back as it was.
    void intrareNedecodataRamaneCaAtare_data()
    {
        QTest::addColumn<QString>("fisier");
        QTest::addColumn<QByteArray>("strain");
        QTest::newRow("cerere fără titlu")
            << QStringLiteral("notificari-programate.json")
            << QStringLiteral(R"({"identificator":"amanat-a","corp":"Cozonac 🇷🇴","sunet":true})").toUtf8();
        // At offset -01:00 this is 00:30 UTC on 1 January of the year 10000, past the last year
        // with four digits.
        QTest::newRow("livrată dincolo de anul 9999")
            << QStringLiteral("notificari-livrate.json")
            << QStringLiteral(R"({"identificator":"n-9","titlu":"Ș 👍🏽","corp":"","moment":"9999-12-31T23:30:00-01:00"})").toUtf8();
    }
    void intrareNedecodataRamaneCaAtare()
    {
        QFETCH(QString, fisier);
        QFETCH(QByteArray, strain);
        // A connection name that was never opened gives a disconnected bus, so nothing reaches a
        // desktop while the records are still kept.
        const QDBusConnection faraMagistrala(QStringLiteral("nicio-magistrala"));
        {
            CentruNotificari inainte(m_folder->path(), faraMagistrala, [this] { return m_acum; });
            inainte.porneste();
            inainte.adauga(cerere(QStringLiteral("amanat-b"), QStringLiteral("Mâine 🇷🇴"), m_acum.addDays(1)));
            // Having no trigger, this one goes straight to the delivered record, while the request
            // above stays pending. Both files therefore hold one good entry.
            inainte.adauga(cerere(QStringLiteral("acum"), QStringLiteral("Acum 👍🏽")));
        }
        const QString cale = m_folder->filePath(fisier);
        // mid(1) drops the opening bracket of the stored list, so the foreign entry becomes its
        // first element and the good one follows.
        FisiereDeTest::scrieFisier(cale, "[" + strain + "," + FisiereDeTest::continut(cale).mid(1));

        CentruNotificari centru(m_folder->path(), faraMagistrala, [this] { return m_acum; });
        // The foreign entry is not counted in either list, whichever file it sits in.
        QCOMPARE(centru.inAsteptare().size(), 1);
        QCOMPARE(centru.livrate().size(), 1);
        centru.porneste();
        centru.adauga(cerere(QStringLiteral("acum-2"), QStringLiteral("Tot acum 🍷")));
        QCOMPARE(centru.livrate().size(), 2);
        // The file was put together with no line break after the bracket, so this indented form
        // proves it was written again, with the foreign entry intact and still first.
        QVERIFY(FisiereDeTest::continut(cale).contains("[\n  " + strain + ",\n"));
        QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("*.necitit*")}), QStringList());
        CentruNotificari dupa(m_folder->path(), faraMagistrala, [this] { return m_acum; });
        QCOMPARE(dupa.inAsteptare().size(), 1);
        QCOMPARE(dupa.livrate().size(), 2);
    }

    // Both records are the application's own, read whole past the size readers once stopped at:
    // nothing is put aside and nothing pending is forgotten.
    void stocurileMariSeCitesc()
    {
        const QString caleLivrate = m_folder->filePath(QStringLiteral("notificari-livrate.json"));
        {
            CentruNotificari inainte(m_folder->path(), QDBusConnection(QStringLiteral("nicio-magistrala")),
                                     [this] { return m_acum; });
            inainte.porneste();
            inainte.adauga(cerere(QStringLiteral("amanat-b"), QStringLiteral("Mâine 🇷🇴"), m_acum.addDays(1)));
            inainte.adauga(cerere(QStringLiteral("acum"), QStringLiteral("Acum 👍🏽")));
            QCOMPARE(inainte.livrate().size(), 1);
        }
        // Done once the first centre is gone, so it cannot write over the enlarged files. The
        // entries inside must still read as the same ones.
        for (const QString &cale : {caleStoc(), caleLivrate})
            FisiereDeTest::scrieFisier(cale, FisiereDeTest::pesteLimitaVeche(FisiereDeTest::continut(cale)));

        auto centru = centruNou();
        QCOMPARE(centru->inAsteptare().size(), 1);
        QCOMPARE(centru->inAsteptare().constFirst().identificator, QStringLiteral("amanat-b"));
        QCOMPARE(centru->livrate().size(), 1);
        QCOMPARE(centru->livrate().constFirst().identificator, QStringLiteral("acum"));
        QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("*.necitit*")}), QStringList());
    }

    void livrateleSuntTaiate()
    {
        // A full record from earlier runs, one notification a minute.
        const QDateTime inceput = m_acum;
        QJsonArray vechi;
        // Entry i is dated i minutes after the start, so its number also tells its age: n-150 was
        // delivered two and a half hours after n-0.
        for (int i = 0; i < CentruNotificari::maximLivrate; ++i) {
            vechi.append(QJsonObject{{QStringLiteral("identificator"), QStringLiteral("n-%1").arg(i)},
                                     {QStringLiteral("titlu"), QStringLiteral("Notificarea %1 🇷🇴").arg(i)},
                                     {QStringLiteral("corp"), QString()},
                                     {QStringLiteral("moment"), Timp::textIso(inceput.addSecs(i * 60))},
                                     {QStringLiteral("info"), QJsonObject()}});
        }
        FisiereDeTest::scrieFisier(m_folder->filePath(QStringLiteral("notificari-livrate.json")),
                                   QJsonDocument(vechi).toJson());
        // No service here: what is kept does not depend on the desktop answering.
        CentruNotificari centru(m_folder->path(), QDBusConnection(QStringLiteral("nicio-magistrala")),
                                [this] { return m_acum; });
        centru.porneste();
        // One minute after the last stored entry, so the new one continues the row and is the
        // newest.
        m_acum = inceput.addSecs(CentruNotificari::maximLivrate * 60);
        centru.adauga(cerere(QStringLiteral("n-200"), QStringLiteral("Notificarea 200")));
        QCOMPARE(centru.livrate().size(), CentruNotificari::maximLivrate);
        // The record was full, so adding one pushed out the oldest, n-0, and the size stayed at
        // the maximum.
        QCOMPARE(centru.livrate().constFirst().identificator, QStringLiteral("n-1"));

        // 90 days after the first ones, only those of the last 90 days stay.
        m_acum = inceput.addDays(CentruNotificari::zileLivrate).addSecs(150 * 60);
        centru.adauga(cerere(QStringLiteral("ultima"), QStringLiteral("Ultima")));
        // The clock stands 90 days and 150 minutes after the start, so the limit falls exactly on
        // n-150, which stays, while n-149 goes. Days are calendar days here: 90 times 24 hours
        // back would land an hour later on the wall clock, because of the change to summer time,
        // and let go of the entries differently.
        QCOMPARE(centru.livrate().constFirst().identificator, QStringLiteral("n-150"));
        QCOMPARE(centru.livrate().constLast().identificator, QStringLiteral("ultima"));
        // Built without the test's clock and never started: it must read back the trimmed record
        // just as the first centre holds it.
        CentruNotificari altaRulare(m_folder->path(), QDBusConnection(QStringLiteral("nicio-magistrala")));
        QCOMPARE(altaRulare.livrate(), centru.livrate());
    }
};

CORVALINA_TEST_MAIN(TestCentruNotificari)
#include "tst_centrunotificari.moc"
