/*
 * Puts StareRetele through its calls with real vault records and a loopback ServerDeTest, then
 * checks both its getters and the requests the server logged. A test makes a business with
 * firmaNoua, writes records for it, builds the state with options from linistit or its own, and
 * calls reincarca, comuta, deconecteaza or citesteContul. init and cleanup give each run its own
 * server and demo StareConexiuni, so a request log never carries over from one row to the next.
 * Server answers are handled by the event loop, so tests that depend on them wait with QTRY macros
 * or asteapta before they look.
 */
#include "asteptaredetest.h"
#include "connections/stareretele.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "notifications/stareconexiuni.h"
#include "scheduling/programare.h"
#include "server/autentificareweb.h"
#include "server/conexiuneoauth.h"
#include "server/seif.h"
#include "serverdetest.h"

#include <QJsonArray>
#include <QTimer>
#include <QUrlQuery>

// The connections screen's state against the real vault and a loopback server: what counts as
// connected, the dialogs the power button opens, disconnecting, connecting and the late results
// of a business no longer shown.
class TestStareRetele : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Rebuilt by init and lent to the states through linistit. conectareaPrinBrowser makes a
    // non-demo one of its own instead.
    StareConexiuni *m_conexiuniDemo = nullptr;
    // Businesses made by firmaNoua in the current run. cleanup reads their vault ids and then
    // deletes them, so a test must not delete one itself.
    QList<Firma *> m_firme;

    // Erases whatever the vault holds under the new business's id, so a test starts with no
    // network connected. The pointer returned stays valid until cleanup.
    Firma *firmaNoua(const QString &nume)
    {
        auto *f = new Firma(nume, {}, this);
        Seif::stergeFirma(f->idSeif());
        m_firme << f;
        return f;
    }
    // Discoveries and the health refresh stay quiet unless a test wants them.
    StareRetele::Optiuni linistit(bool demo = true) const
    {
        // Fields not set here keep the defaults of Optiuni. Tests that expect requests to reach
        // the server pass false for demo; the StareConexiuni handed over is the demo one either
        // way.
        StareRetele::Optiuni o;
        o.demo = demo;
        o.stareConexiuni = m_conexiuniDemo;
        return o;
    }
    // Flattens each logged request to method and path, for example "DELETE
    // /programari/conturi/tiktok". Comparing the whole list at once catches an extra request or a
    // wrong order as well as a missing one.
    QStringList cereri() const
    {
        QStringList r;
        for (const auto &c : m_server->cereri())
            r << QString::fromLatin1(c.metoda) + u' ' + c.cale;
        return r;
    }

public:
    // Qt Test runs the slots on an object that is already constructed, so the variable is in place
    // before init first reaches the vault.
    TestStareRetele() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.stareretele"); }

private slots:
    // Qt Test calls this before each test function and again before each of its data rows.
    void init()
    {
        m_server = new ServerDeTest(this);
        // The address belongs to the server just made, so the redirection has to follow it and be
        // repeated for every run.
        toateInterfeteleSpre(m_server->adresa());
        m_conexiuniDemo = new StareConexiuni(nullptr, true, {}, this);
        Seif::stergeSesiunea();
    }

    // Runs after a failed test too, which is why the vault records are erased here and not at the
    // end of each test.
    void cleanup()
    {
        // The ids are read from the Firma objects, so the records must go before the objects do.
        for (Firma *f : std::as_const(m_firme))
            Seif::stergeFirma(f->idSeif());
        qDeleteAll(m_firme);
        // The list still holds the deleted pointers at this point; left in place, the next cleanup
        // would delete them a second time.
        m_firme.clear();
        // Both objects have this test as their parent, but without an explicit delete one of each
        // would pile up for every row until the test object itself goes.
        delete m_server;
        delete m_conexiuniDemo;
    }

    // Fills the vault with four kinds of record and checks what a single reload makes of them: the
    // connected set, the labels, the Facebook pages and the Google profiles.
    void reincarcareaCitesteSeiful()
    {
        Firma *firma = firmaNoua(QStringLiteral("Cafeneaua Boabe Bune ☕"));
        const QUuid id = firma->idSeif();
        // Two pages are stored but paginiAlese names only id "2". The reload should keep both and
        // mark just the second as chosen.
        scrieInSeif(id, Retea::facebook,
                    QJsonObject{{"access_token", "fb"},
                                {"pagini", QJsonArray{QJsonObject{{"id", "1"}, {"nume", "Brutăria 🇷🇴"}, {"access_token", "p1"}},
                                                      QJsonObject{{"id", "2"}, {"nume", "Cofetăria 👩‍👩‍👧"}, {"access_token", "p2"}}}},
                                {"paginiAlese", QJsonArray{"2"}}});
        scrieInSeif(id, Retea::googleBusiness,
                    QJsonObject{{"access_token", "g"},
                                {"locatii", QJsonArray{QJsonObject{{"id", "locations/1"}, {"nume", "Țară 👍🏽"}, {"cont", "accounts/1"}}}},
                                {"alese", QJsonArray{"locations/1"}}});
        scrieInSeif(id, Retea::instagram,
                    QJsonObject{{"access_token", "ig"}, {"cont", QJsonObject{{"id", "9"}, {"utilizator", "boabe.bune"}}}});
        // A record that is not JSON still means the network is connected; it has no label.
        Seif::scrie("nu e JSON", id, Retea::tiktok);

        StareRetele stare(firma, linistit());
        stare.reincarca();
        QCOMPARE(stare.conectate(),
                 (QSet<Retea>{Retea::facebook, Retea::googleBusiness, Retea::instagram, Retea::tiktok}));
        QVERIFY(stare.conturi().value(Retea::instagram).contains(QStringLiteral("boabe.bune")));
        QVERIFY(!stare.conturi().contains(Retea::tiktok));
        // paginiBifate holds every stored page with its aleasa flag, not just the chosen ones,
        // hence two entries here.
        QCOMPARE(stare.paginiBifate().size(), 2);
        QCOMPARE(stare.paginiBifate().at(1).nume, QStringLiteral("Cofetăria 👩‍👩‍👧"));
        QVERIFY(stare.paginiBifate().at(1).aleasa);
        QVERIFY(!stare.paginiBifate().at(0).aleasa);
        QCOMPARE(stare.profiluriGoogle().size(), 1);
        QVERIFY(stare.profiluriGoogle().at(0).ales);
        QVERIFY(!stare.eroare());
        // With these options a reload is answered from the vault alone: the server has logged
        // nothing.
        QVERIFY(m_server->cereri().isEmpty());

        // Facebook gone: its lists empty at the next reload.
        Seif::sterge(id, Retea::facebook);
        stare.reincarca();
        QVERIFY(stare.paginiBifate().isEmpty());
        QVERIFY(stare.pagini().isEmpty());
    }

    void butonulDeschideCeTrebuie_data()
    {
        // The network travels as an int and is cast back in the test. The last column names the
        // one dialog that may open: "inCurand", "telegram" or "confirmare".
        QTest::addColumn<int>("retea");
        QTest::addColumn<bool>("conectata");
        QTest::addColumn<bool>("lucru");
        QTest::addColumn<QString>("deschis");

        QTest::newRow("X") << int(Retea::x) << false << false << "inCurand";
        QTest::newRow("Bluesky") << int(Retea::bluesky) << false << false << "inCurand";
        QTest::newRow("Mastodon") << int(Retea::mastodon) << false << true << "inCurand";
        QTest::newRow("Pinterest în afara buildului de lucru") << int(Retea::pinterest) << false << false << "inCurand";
        QTest::newRow("Telegram") << int(Retea::telegram) << false << false << "telegram";
        // Being connected wins over the network's own rule: X opens "inCurand" when it is not
        // connected, but a stored record leads to the disconnect question.
        QTest::newRow("X conectat se poate deconecta") << int(Retea::x) << true << false << "confirmare";
        QTest::newRow("Facebook conectat") << int(Retea::facebook) << true << false << "confirmare";
    }

    void butonulDeschideCeTrebuie()
    {
        QFETCH(int, retea);
        QFETCH(bool, conectata);
        QFETCH(bool, lucru);
        QFETCH(QString, deschis);
        Firma *firma = firmaNoua(QStringLiteral("Atelierul lui Ștefan 🛠️"));
        if (conectata)
            scrieInSeif(firma->idSeif(), Retea(retea), QJsonObject{{"access_token", "t"}});
        StareRetele::Optiuni o = linistit();
        o.lucru = lucru;
        StareRetele stare(firma, o);
        stare.reincarca();
        stare.comuta(Retea(retea));
        // Each of the three dialogs is compared with whether it is the expected one, so a row also
        // fails when a second dialog opens beside the right one.
        QCOMPARE(stare.inCurand() == Retea(retea), deschis == QLatin1String("inCurand"));
        QCOMPARE(stare.telegramDeschis(), deschis == QLatin1String("telegram"));
        QCOMPARE(stare.deDeconectat() == Retea(retea), deschis == QLatin1String("confirmare"));
        // None of these rows may start a connection; a press opens a dialog at most.
        QVERIFY(!stare.inCurs());
    }

    void deconectarea_data()
    {
        // asteptate is the complete request log expected, and an empty eroare means that no
        // message may appear.
        QTest::addColumn<bool>("demo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("asteptate");
        QTest::addColumn<QString>("eroare");

        QTest::newRow("serverul uită contul") << false << 200 << QStringList{"DELETE /programari/conturi/tiktok"} << QString();
        QTest::newRow("serverul refuză")
            << false << 500 << QStringList{"DELETE /programari/conturi/tiktok"}
            << "Cheia s-a șters de pe calculator, dar nu și de pe server: Contul nu a putut fi uitat. Apasă din nou "
               "„Deconectează” mai târziu.";
        // The server is set to answer 500 here as well, so a request that did leave would show up
        // in the log.
        QTest::newRow("demo: nimic nu pleacă") << true << 500 << QStringList{} << QString();
    }

    void deconectarea()
    {
        QFETCH(bool, demo);
        QFETCH(int, status);
        QFETCH(QStringList, asteptate);
        QFETCH(QString, eroare);
        Firma *firma = firmaNoua(QStringLiteral("Pensiunea „Dor de munte” 🏔️"));
        scrieInSeif(firma->idSeif(), Retea::tiktok, QJsonObject{{"access_token", "tt"}});
        m_server->raspunde(QStringLiteral("/programari/conturi/tiktok"), status, R"({"eroare":"Contul nu a putut fi uitat."})");

        StareRetele stare(firma, linistit(demo));
        stare.reincarca();
        QVERIFY(stare.conectate().contains(Retea::tiktok));
        stare.deconecteaza(Retea::tiktok);
        // Checked straight after the call, without waiting for the server: the local key goes
        // whatever the answer turns out to be, which is what the 500 row relies on.
        QVERIFY(!stare.conectate().contains(Retea::tiktok));
        QCOMPARE(Seif::citeste(firma->idSeif(), Retea::tiktok), std::nullopt);
        // Waits until enough requests have come before comparing their text. The demo row expects
        // none, so it has nothing to wait for.
        if (!asteptate.isEmpty())
            QTRY_COMPARE(m_server->cereri().size(), asteptate.size());
        QCOMPARE(cereri(), asteptate);
        if (eroare.isEmpty()) {
            // Success has no visible sign to wait for, so one pass over the pending events gives a
            // queued error the chance to appear.
            QCoreApplication::processEvents();
            QVERIFY(!stare.eroare());
        } else {
            // The expected text joins the state's own sentence with the eroare value from the
            // server's JSON, "Contul nu a putut fi uitat."
            QTRY_COMPARE(stare.eroare().value_or(QString()), eroare);
        }
    }

    void rezultatulUneiFirmeVechiSeArunca_data()
    {
        // The first row is the control: it shows that the same three answers do change the state
        // while the business stays the same.
        QTest::addColumn<bool>("schimbaFirma");
        QTest::newRow("aceeași firmă") << false;
        QTest::newRow("altă firmă între timp") << true;
    }

    void rezultatulUneiFirmeVechiSeArunca()
    {
        QFETCH(bool, schimbaFirma);
        Firma *a = firmaNoua(QStringLiteral("Brutăria Dulce 🥐"));
        Firma *b = firmaNoua(QStringLiteral("Florăria Lalea 🌷"));
        for (Retea r : {Retea::facebook, Retea::instagram, Retea::tiktok})
            scrieInSeif(a->idSeif(), r, QJsonObject{{"access_token", "t-" + rawValue(r)}});
        // Each network gets a different outcome: an empty page list ends as an error, a user name
        // as an account label, and a 500 as an entry in probleme. Together they cover the ways in
        // which a late answer could leak into the other business.
        m_server->raspundeJson(QStringLiteral("/v26.0/me/accounts"), 200, QJsonObject{{"data", QJsonArray{}}});
        m_server->raspundeJson(QStringLiteral("/v26.0/me"), 200, QJsonObject{{"user_id", "17"}, {"username", "dulce.🥐"}});
        m_server->raspunde(QStringLiteral("/v2/user/info/"), 500, "{}");

        StareRetele stare(a, linistit(false));
        auto facebook = stare.citesteContul(Retea::facebook);
        auto instagram = stare.citesteContul(Retea::instagram);
        auto tiktok = stare.citesteContul(Retea::tiktok);
        // The replies cannot arrive before the event loop runs: whatever comes, comes late.
        if (schimbaFirma)
            stare.setFirma(b);
        asteapta(std::move(facebook));
        asteapta(std::move(instagram));
        asteapta(std::move(tiktok));
        // The Instagram request was made in both rows. The empty state after a switch therefore
        // means that the answer was dropped, not that nobody asked.
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/v26.0/me")).size(), 1);

        if (schimbaFirma) {
            QVERIFY(!stare.eroare());
            QVERIFY(stare.conturi().isEmpty());
            QVERIFY(stare.probleme().isEmpty());
            // Business b has no vault records, so a leftover network here could only come from a.
            QVERIFY(stare.conectate().isEmpty());
        } else {
            QCOMPARE(stare.eroare().value_or(QString()),
                     QStringLiteral("Contul de Facebook conectat nu administrează nicio pagină. Conectează contul care "
                                    "administrează pagina firmei."));
            QVERIFY(stare.conturi().value(Retea::instagram).contains(QStringLiteral("dulce.🥐")));
            QVERIFY(stare.probleme().contains(Retea::tiktok));
            QVERIFY(!stare.conturi().contains(Retea::facebook));
        }
    }

    void conectareaPrinBrowser()
    {
        Firma *firma = firmaNoua(QStringLiteral("Cofetăria Ana 🎂"));
        const QUuid id = firma->idSeif();
        Programare::cheieFirma(id);
        m_server->raspunde(QStringLiteral("/oauth/preluare"), 200, R"({"token":{"access_token":"fb"}})");
        m_server->raspundeJson(
            QStringLiteral("/v26.0/me/accounts"), 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "1"}, {"name", "Cofetăria Ana 🎂"}, {"access_token", "p1"}},
                                            QJsonObject{{"id", "2"}, {"name", "Ana în 🇷🇴"}, {"access_token", "p2"}}}}});
        m_server->raspunde(QStringLiteral("/programari/firma"), 500, R"({"eroare":"Indisponibil."})");
        m_server->raspundeJson(QStringLiteral("/programari/conexiuni"), 200, QJsonObject{{"conexiuni", QJsonArray{}}});
        // Plays the part of the browser. It takes the "stare" value from the start address and
        // sends it back in the return address, as the sign-in page would. The zero timer holds the
        // delivery back until the opener has returned true and the event loop runs.
        FereastraWeb::seteazaDeschizator([](const QUrl &start) {
            const QString stareWeb = QUrlQuery(start).queryItemValue(QStringLiteral("stare"));
            QTimer::singleShot(0, [stareWeb] {
                FereastraWeb::livreaza(QUrl(QStringLiteral("corvalinasocial://oauth?preluare=c1&stare=") + stareWeb));
            });
            return true;
        });

        // Not a demo, because the requests it makes are counted at the end. It is declared before
        // the state, which keeps a pointer to it, so it is destroyed after the state.
        StareConexiuni conexiuni(nullptr, false);
        StareRetele::Optiuni o;
        o.stareConexiuni = &conexiuni;
        StareRetele stare(firma, o);
        stare.comuta(Retea::facebook);
        // inCurs is set by the time comuta returns, which is what lets the second press be turned
        // away at once.
        QCOMPARE(stare.inCurs(), Retea::facebook);
        // A second press while one connects starts nothing.
        stare.comuta(Retea::youtube);
        QCOMPARE(stare.inCurs(), Retea::facebook);
        QTRY_VERIFY(!stare.inCurs());

        QVERIFY(stare.conectate().contains(Retea::facebook));
        QCOMPARE(stare.paginiBifate().size(), 2);
        // The 500 from /programari/firma does not undo the connection: the network stays connected
        // with both pages, and only the message tells that the server is behind.
        QCOMPARE(stare.eroare().value_or(QString()),
                 QStringLiteral("Conexiunea e făcută, dar serverul nu a primit-o încă. Se trimite la următoarea programare."));
        QCOMPARE(m_server->cereriPentru(QStringLiteral("/programari/firma")).size(), 1);
        // The flow's own forced refresh, then the reload's.
        QTRY_COMPARE(m_server->cereriPentru(QStringLiteral("/programari/conexiuni")).size(), 2);
    }

    void renuntaIncheieConectareaFaraMesaj()
    {
        Firma *firma = firmaNoua(QStringLiteral("Librăria Ion 📚"));
        // Claims that the browser opened but never delivers a return address, so the connection
        // stays pending until it is given up.
        FereastraWeb::seteazaDeschizator([](const QUrl &) { return true; });
        StareRetele stare(firma, linistit(false));
        stare.comuta(Retea::youtube);
        // The session may start after comuta returns, so the test waits for it; renunta then has
        // something to end.
        QTRY_VERIFY(stare.conexiune().sesiune());
        stare.renunta();
        QTRY_VERIFY(!stare.inCurs());
        QVERIFY(!stare.eroare());
        // Giving up leaves no record behind, so the network would not count as connected at the
        // next reload.
        QCOMPARE(Seif::citeste(firma->idSeif(), Retea::youtube), std::nullopt);
    }
};

// The Q_OBJECT class lives in a source file, so the output of moc has to be included below it.
CORVALINA_TEST_MAIN(TestStareRetele)
#include "tst_stareretele.moc"
