/*
 * Drives the account panel through its labels, buttons and dialogs, and checks the effect on the
 * account object, the secret store and a loopback server. Before each test or data row a new
 * server is started and its address put in the environment, then the saved session and the PIN
 * setting are cleared. A test then writes the state it needs, and only after that builds the
 * account object and the panel on it. Replies arrive through the event loop, so their effects are
 * awaited with the QTRY macros, while direct effects are compared at once.
 */
#include "app/views/contultau.h"
#include "asteptaredetest.h"
#include "capturi.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "platform/setari.h"
#include "server/contcorvalina.h"
#include "server/seif.h"
#include "serverdetest.h"
#include "style/tema.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

// The account panel over the account object, against a loopback own server.
class TestContulTau : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;

    static QStringList titluri(const QList<QPushButton *> &butoane)
    {
        QStringList t;
        for (QPushButton *b : butoane)
            t << b->text();
        return t;
    }

public:
    // The secret store is shared by the test programs that run side by side.
    TestContulTau() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.contultau"); }

private slots:
    void init()
    {
        // A new server per row starts with no recorded requests, so the counts below need no
        // baseline.
        m_server = new ServerDeTest(this);
        qputenv("CORVALINA_SERVER", m_server->adresa().toString().toUtf8());
        Seif::stergeSesiunea();
        Setari::instanta().sterge(QStringLiteral("cerePin"));
    }

    void cleanup()
    {
        // Qt Test calls this even when a failed check left the test early. Deleting the server
        // also detaches it from its parent, so it is not deleted twice.
        delete m_server;
        m_server = nullptr;
    }

    void identitatea_data()
    {
        QTest::addColumn<bool>("citit");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("problema");
        // A null string means "no value" in these rows. This row differs from the next only in
        // that no state is ever set.
        QTest::newRow("încă necitit") << false << QString() << QString();
        QTest::newRow("fără e-mail") << true << QString() << QString();
        QTest::newRow("cu e-mail") << true << QStringLiteral("ana.popescu+🇷🇴@brutăria.ro") << QString();
        QTest::newRow("cu problemă") << true << QStringLiteral("ana@brutaria.ro")
                                     << QStringLiteral("Ai programări active 👍🏽; încearcă după ele.");
    }

    void identitatea()
    {
        QFETCH(bool, citit);
        QFETCH(QString, email);
        QFETCH(QString, problema);
        ContCorvalina cont;
        // Three cases come out of two columns: no state at all, a state without an address, and a
        // state with one.
        if (citit)
            cont.setStare(ContCorvalina::Stare{email.isNull() ? std::nullopt : std::optional(email)});
        cont.setProblema(problema);
        ContulTau panou(MeniuCont{}, {}, cont);
        panou.setPalette(Tema::paletaIntunecata(panou.palette()));
        panou.resize(900, 220);
        panou.show();
        // isVisible is true only once the parent is shown too, so these checks have to follow
        // show().
        QCOMPARE(panou.etichetaCitire()->isVisible(), !citit);
        QCOMPARE(panou.etichetaCitire()->text(), QStringLiteral("Se citește contul…"));
        QCOMPARE(panou.etichetaEmail()->isVisible(), !email.isNull());
        QCOMPARE(panou.etichetaEmail()->text(), email.isNull() ? QString("") : email);
        QCOMPARE(panou.etichetaProblema()->isVisible(), !problema.isNull());
        QCOMPARE(panou.etichetaProblema()->text(), problema.isNull() ? QString("") : problema);
        // The problem text can come from a server reply, as the deletion test shows, so it must
        // not be interpreted as markup.
        QCOMPARE(panou.etichetaProblema()->textFormat(), Qt::PlainText);
        QCOMPARE(panou.butonStergere()->isVisible(), citit);
        QCOMPARE(panou.butonIesire()->text(), QStringLiteral("Ieși din contul Apple"));
        Capturi::fa(&panou, QStringLiteral("contul-tau-") + QString::fromUtf8(QTest::currentDataTag()));
    }

    void randulMeniului_data()
    {
        QTest::addColumn<bool>("cuActiuni");
        QTest::addColumn<bool>("cerePin");
        QTest::addColumn<QStringList>("titluri");
        const QStringList trei{QStringLiteral("Adaugă firmă"), QStringLiteral("Schimbă firma"), QStringLiteral("Șterge firma")};
        QTest::newRow("fără PIN") << true << false << trei;
        QTest::newRow("cu PIN") << true << true << (trei + QStringList{QStringLiteral("Ieși din cont")});
        QTest::newRow("fără acțiuni") << false << true << QStringList();
    }

    void randulMeniului()
    {
        QFETCH(bool, cuActiuni);
        QFETCH(bool, cerePin);
        QFETCH(QStringList, titluri);
        Setari::instanta().seteaza(QStringLiteral("cerePin"), cerePin);
        QStringList rulate;
        // The callbacks are positional: exit, switch, add, delete. The buttons appear in another
        // order, so a swapped pair would show up as a wrong sequence in rulate.
        MeniuCont meniu{[&] { rulate << QStringLiteral("iesire"); }, [&] { rulate << QStringLiteral("schimbare"); },
                        [&] { rulate << QStringLiteral("adaugare"); }, [&] { rulate << QStringLiteral("stergere"); }};
        ContCorvalina cont;
        ContulTau panou(cuActiuni ? std::optional(meniu) : std::nullopt, {}, cont);
        // The class name is needed because the fetched column titluri hides the static method
        // here.
        QCOMPARE(TestContulTau::titluri(panou.butoaneAfisate()), titluri);
        for (QPushButton *b : panou.butoaneAfisate())
            b->click();
        // Cuts the full click order to the number of buttons: 0 gives an empty list, 3 drops the
        // exit, 4 keeps it.
        const QStringList asteptate = QStringList{QStringLiteral("adaugare"), QStringLiteral("schimbare"), QStringLiteral("stergere"),
                                                  QStringLiteral("iesire")}
                                          .mid(0, titluri.size());
        QCOMPARE(rulate, asteptate);
        // The PIN switched on elsewhere adds the lock at once.
        Setari::instanta().seteaza(QStringLiteral("cerePin"), !cerePin);
        // cerePin still holds the value from before the switch, so a row that began with the PIN
        // goes from 4 buttons to 3, and one without it from 3 to 4.
        if (cuActiuni)
            QCOMPARE(panou.butoaneAfisate().size(), cerePin ? 3 : 4);
    }

    void stergereaContului_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<bool>("conectatDupa");
        QTest::addColumn<QString>("problema");
        QTest::newRow("șters") << 200 << QByteArray() << false << QString();
        QTest::newRow("refuzat") << 409 << QByteArray(R"({"eroare":"Ai programări active 🇷🇴."})") << true
                                 << QStringLiteral("Ai programări active 🇷🇴.");
        // The body is not the JSON error of the row above, so a fixed message is expected instead
        // of the server's text.
        QTest::newRow("server căzut") << 502 << QByteArray("<html>Bad gateway</html>") << true
                                      << QStringLiteral("Serverul nu a răspuns. Încearcă din nou.");
    }

    void stergereaContului()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(bool, conectatDupa);
        QFETCH(QString, problema);
        Firma cuId(QStringLiteral("Brutăria Ionescu 🥐"), {Retea::facebook});
        Firma faraId(QStringLiteral("Familia 👩‍👩‍👧"), {Retea::instagram});
        const QUuid id = cuId.idSeif();
        // Until the deletion, idSeif is called only on the other business. This one must start
        // without a saved id, or the later check that it received one would prove nothing.
        QVERIFY(faraId.idSeifSalvat().isNull());
        Seif::scrieSesiunea("s");
        Seif::scrieFirma("cheie", id, QStringLiteral("programare"));
        m_server->raspunde(QStringLiteral("/cont"), status, corp);
        ContCorvalina cont;
        cont.setStare(ContCorvalina::Stare{QStringLiteral("ana@brutaria.ro")});
        // An old problem is set first so that each outcome has to replace it: with nothing on
        // success, with the new text on failure.
        cont.setProblema(QStringLiteral("o problemă veche"));
        // The list holds pointers to the local businesses, which are declared before the panel and
        // so outlive it.
        ContulTau panou(MeniuCont{}, [&] { return QList<Firma *>{&cuId, &faraId}; }, cont);
        panou.show();

        panou.confirmaStergerea();
        QMessageBox *dialog = panou.dialogDeschis();
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("Ștergi contul Corvalina Dezido?"));
        QPushButton *sterge = nullptr;
        for (QAbstractButton *b : dialog->buttons())
            if (b->text() == QStringLiteral("Șterge contul"))
                sterge = qobject_cast<QPushButton *>(b);
        QVERIFY(sterge);
        // Enter presses the default button, so the destructive one must not be the default.
        QVERIFY(dialog->defaultButton() != sterge);
        sterge->click();
        // Under way: a second deletion cannot start.
        QVERIFY(panou.lucreaza());
        QVERIFY(!panou.butonStergere()->isEnabled());
        // The reply needs the event loop, which first runs here; that is why the busy state above
        // can be checked without a race.
        QTRY_VERIFY(!panou.lucreaza());

        // The business without a vault id got one, kept in its record, and both went with the request.
        QVERIFY(!faraId.idSeifSalvat().isNull());
        // Showing the panel also sends a GET to this path, so only DELETE requests are counted.
        int stergeri = 0;
        for (const auto &c : m_server->cereriPentru(QStringLiteral("/cont")))
            stergeri += c.metoda == "DELETE";
        QCOMPARE(stergeri, 1);
        QCOMPARE(cont.conectat(), conectatDupa);
        // The key written earlier must vanish only when the server accepted the deletion; after
        // 409 or 502 it is still there.
        QCOMPARE(Seif::citesteFirma(id, QStringLiteral("programare")).has_value(), conectatDupa);
        QCOMPARE(cont.problema(), problema);
        if (conectatDupa) {
            QVERIFY(panou.etichetaProblema()->isVisible());
            QCOMPARE(panou.etichetaProblema()->text(), problema);
            QVERIFY(panou.butonStergere()->isEnabled());
        }
        // init clears only the session, so the keys of the businesses are removed here.
        Seif::stergeCheiaFirmei(id, QStringLiteral("programare"));
        Seif::stergeCheiaFirmei(faraId.idSeif(), QStringLiteral("programare"));
    }

    void renuntareaNuTrimiteNimic()
    {
        Seif::scrieSesiunea("s");
        ContCorvalina cont;
        cont.setStare(ContCorvalina::Stare{});
        ContulTau panou(std::nullopt, {}, cont);
        panou.show();
        for (auto confirma : {&ContulTau::confirmaIesirea, &ContulTau::confirmaStergerea}) {
            (panou.*confirma)();
            QVERIFY(panou.dialogDeschis());
            panou.dialogDeschis()->reject();
            // The closed dialog must be gone before the next round, or that round could pick up
            // the old one.
            QTRY_VERIFY(!panou.dialogDeschis());
        }
        QVERIFY(cont.conectat());
        // Only the refresh of the shown panel went out.
        for (const auto &c : m_server->cereriPentru(QStringLiteral("/cont")))
            QCOMPARE(c.metoda, QByteArray("GET"));
        QVERIFY(m_server->cereriPentru(QStringLiteral("/cont/iesire")).isEmpty());
    }

    void iesireaDinCont()
    {
        Seif::scrieSesiunea("s");
        m_server->raspunde(QStringLiteral("/cont/iesire"), 200, "{}");
        ContCorvalina cont;
        cont.setStare(ContCorvalina::Stare{QStringLiteral("ana@brutaria.ro")});
        ContulTau panou(std::nullopt, {}, cont);
        panou.show();
        panou.confirmaIesirea();
        QMessageBox *dialog = panou.dialogDeschis();
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("Ieși din contul Apple?"));
        QCOMPARE(dialog->informativeText(),
                 QStringLiteral("Firmele, conexiunile și programările rămân. La următoarea deschidere intri din nou cu Apple."));
        for (QAbstractButton *b : dialog->buttons())
            if (b->text() == QStringLiteral("Ieși"))
                b->click();
        // Once the account reports signed out, its state and the stored session must already be
        // gone, so the checks that follow do not wait.
        QTRY_VERIFY(!cont.conectat());
        QVERIFY(!cont.stare());
        QCOMPARE(Seif::citesteSesiunea(), std::nullopt);
        // The panel follows the shared object: back to "reading".
        QVERIFY(panou.etichetaCitire()->isVisible());
        QVERIFY(!panou.butonStergere()->isVisible());
    }

    void reimprospatareLaAfisare_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("conectatDupa");
        QTest::addColumn<QString>("email");
        QTest::newRow("cont citit") << 200 << true << QStringLiteral("ana@brutăria.ro");
        QTest::newRow("sesiune expirată") << 401 << false << QString();
    }

    void reimprospatareLaAfisare()
    {
        QFETCH(int, status);
        QFETCH(bool, conectatDupa);
        QFETCH(QString, email);
        Seif::scrieSesiunea("s");
        // Both rows get the same body, so the status alone decides. No state is set by hand, which
        // means the address can only come from this reply.
        m_server->raspunde(QStringLiteral("/cont"), status, QByteArray(R"({"email":"ana@brutăria.ro"})"));
        ContCorvalina cont;
        ContulTau panou(std::nullopt, {}, cont);
        // Building the panel must send nothing; the request belongs to showing it.
        QVERIFY(m_server->cereri().isEmpty());
        panou.show();
        QTRY_COMPARE(m_server->cereriPentru(QStringLiteral("/cont")).size(), 1);
        QTRY_COMPARE(cont.conectat(), conectatDupa);
        if (conectatDupa) {
            // The account may count as connected before the reply is handled, so the label is
            // awaited separately.
            QTRY_VERIFY(panou.etichetaEmail()->isVisible());
            QCOMPARE(panou.etichetaEmail()->text(), email);
            QVERIFY(panou.butonStergere()->isVisible());
        } else {
            QTRY_COMPARE(Seif::citesteSesiunea(), std::nullopt);
        }
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included in that same file, after
// the class.
CORVALINA_TEST_MAIN(TestContulTau)
#include "tst_contultau.moc"
