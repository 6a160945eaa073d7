#include "mediudetest.h"
#include "platform/amanare.h"
#include "platform/instantaunica.h"
#include "teavadetest.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QThread>

#include <memory>
#include <vector>

class TestInstantaUnica : public QObject
{
    Q_OBJECT

private slots:
    void adresaDinArgumente_data()
    {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QString>("adresa");
        QTest::newRow("fără argumente") << QStringList{"prog"} << QString();
        QTest::newRow("callback") << QStringList{"prog", "--x", "corvalinasocial://logare?stare=a"} << "corvalinasocial://logare?stare=a";
        QTest::newRow("altă schemă") << QStringList{"prog", "https://exemplu.ro"} << QString();
        QTest::newRow("programul nu contează") << QStringList{"corvalinasocial://x"} << QString();
    }

    void adresaDinArgumente()
    {
        QFETCH(QStringList, argumente);
        QFETCH(QString, adresa);
        QCOMPARE(InstantaUnica::adresaDinArgumente(argumente, QStringLiteral("corvalinasocial")), QUrl(adresa));
    }

    // Two objects of one process stand for two launches: the lock and the socket do not know the
    // difference.
    void aDouaLansareSePredaPrimei_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::newRow("lansare simplă") << QString();
        QTest::newRow("callback de logare") << "corvalinasocial://logare?stare=a&preluare=b%2Bc";
    }
    void aDouaLansareSePredaPrimei()
    {
        QFETCH(QString, adresa);
        // Socket paths are short (108 bytes): the build's name must not grow with the row's tag.
        const QString build = QStringLiteral("t1.") + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag())));
        InstantaUnica prima(build);
        QVERIFY(prima.preia());
        QSignalSpy lansari(&prima, &InstantaUnica::lansare);
        QSignalSpy adrese(&prima, &InstantaUnica::adresaPrimita);

        InstantaUnica aDoua(build);
        QVERIFY(!aDoua.preia());
        QVERIFY(aDoua.trimiteInstanteiPornite(QUrl(adresa)));
        QVERIFY(lansari.wait(2000));
        QCOMPARE(lansari.size(), 1);
        QCOMPARE(adrese.size(), adresa.isEmpty() ? 0 : 1);
        if (!adresa.isEmpty())
            QCOMPARE(adrese.at(0).at(0).toUrl(), QUrl(adresa));
    }

    void altBuildEsteInstantaLui()
    {
        InstantaUnica normal(QStringLiteral("t3"));
        InstantaUnica demo(QStringLiteral("t3.demo"));
        QVERIFY(normal.preia());
        QVERIFY(demo.preia());
        QSignalSpy laNormal(&normal, &InstantaUnica::lansare);
        QSignalSpy laDemo(&demo, &InstantaUnica::lansare);
        InstantaUnica inca(QStringLiteral("t3.demo"));
        QVERIFY(!inca.preia());
        QVERIFY(inca.trimiteInstanteiPornite({}));
        QVERIFY(laDemo.wait(2000));
        QCOMPARE(laNormal.size(), 0);
    }

    // A launch may start taking its lock before its application object exists; the answer is the
    // one taking it then would give, and the lock is held as long as the instance lives.
    void blocareaLuataDinTimp()
    {
        InstantaUnica::incepePreluarea(QStringLiteral("t4"));
        {
            InstantaUnica prima(QStringLiteral("t4"));
            QVERIFY(prima.preia());
            QSignalSpy lansari(&prima, &InstantaUnica::lansare);
            InstantaUnica aDoua(QStringLiteral("t4"));
            QVERIFY(!aDoua.preia());
            QVERIFY(aDoua.trimiteInstanteiPornite({}));
            QVERIFY(lansari.wait(2000));
        }
        InstantaUnica dupa(QStringLiteral("t4"));
        QVERIFY(dupa.preia());
    }

    void blocareaUneiInstanteIncheiateNuOpreste()
    {
        {
            InstantaUnica veche(QStringLiteral("t2"));
            QVERIFY(veche.preia());
        }
        // A process that ended leaves its socket file behind; the next one takes both over.
        InstantaUnica noua(QStringLiteral("t2"));
        QFile(noua.caleSocket()).open(QIODevice::WriteOnly);
        QVERIFY(noua.preia());
        QSignalSpy lansari(&noua, &InstantaUnica::lansare);
        InstantaUnica urmatoarea(QStringLiteral("t2"));
        QVERIFY(urmatoarea.trimiteInstanteiPornite({}));
        QVERIFY(lansari.wait(2000));
    }

    // A pipe or a device under the lock's name is no launch's lock: it is neither waited on nor
    // read without end, and the launch takes the lock.
    void ceNuEBlocareNuOpresteLansarea_data() { TeavaDeTest::randuriFaraSfarsit(); }
    void ceNuEBlocareNuOpresteLansarea()
    {
        QFETCH(QString, fel);
        InstantaUnica instanta(QStringLiteral("t9-") + fel);
        const QString blocare = instanta.caleSocket() + QStringLiteral(".lock");
        QFile::remove(blocare);
        TeavaDeTest::puneFaraSfarsit(fel, blocare);
        bool luata = false;
        QVERIFY(TeavaDeTest::seTerminaAici([&] { luata = instanta.preia(); }, {blocare}));
        QVERIFY(luata);
        QVERIFY(QFileInfo(blocare).isFile());
    }

    // The holder of the lock is alive but still making its first window (a loaded machine, a
    // keyring prompt): a later launch waits for it well past the few seconds a quick start takes,
    // and is handed over once it listens. The pause is short here; a holder listening after a
    // hundred pauses stands for a start far slower than a later launch used to wait for.
    void oPornireLungaEsteAsteptata()
    {
        InstantaUnica::setPauzaIntreIncercari(10);
        const QString cale = InstantaUnica(QStringLiteral("t7")).caleSocket();
        QLockFile blocare(cale + QStringLiteral(".lock"));
        QVERIFY(blocare.tryLock(0));
        QByteArray primit;
        QThread *titular = QThread::create([&] {
            QThread::msleep(1000);
            QLocalServer server;
            QLocalServer::removeServer(cale);
            if (!server.listen(cale) || !server.waitForNewConnection(10000))
                return;
            QLocalSocket *lansare = server.nextPendingConnection();
            while (!lansare->canReadLine() && lansare->waitForReadyRead(10000)) {
            }
            primit = lansare->readLine();
        });
        titular->start();
        InstantaUnica aDoua(QStringLiteral("t7"));
        QVERIFY(!aDoua.preia());
        const bool predata = aDoua.trimiteInstanteiPornite(QUrl(QStringLiteral("corvalinasocial://logare?stare=ă")));
        titular->wait();
        delete titular;
        InstantaUnica::setPauzaIntreIncercari(100);
        QVERIFY(predata);
        QCOMPARE(primit, QByteArray("corvalinasocial://logare?stare=%C4%83\n"));
    }

    // A holder that ends before it listens leaves nobody to hand over to: the waiting launch stops
    // and takes the lock itself.
    void titularulIncheiatLasaBlocarea()
    {
        InstantaUnica::setPauzaIntreIncercari(10);
        const QString cale = InstantaUnica(QStringLiteral("t8")).caleSocket();
        QLockFile blocare(cale + QStringLiteral(".lock"));
        QVERIFY(blocare.tryLock(0));
        QThread *titular = QThread::create([&] {
            QThread::msleep(500);
            blocare.unlock();
        });
        titular->start();
        InstantaUnica aDoua(QStringLiteral("t8"));
        QVERIFY(!aDoua.preia());
        const bool predata = aDoua.trimiteInstanteiPornite({});
        titular->wait();
        delete titular;
        InstantaUnica::setPauzaIntreIncercari(100);
        QVERIFY(!predata);
        QVERIFY(aDoua.preia());
    }

    // A holder that lives but never listens (stopped before its first frame) no longer holds a
    // later launch for ever: after the bound the launch names the process and the command that
    // ends it, and the holder keeps its lock. The same for one stopped after it listened, whose
    // queue of waiting connections is full.
    void unTitularCareNuRaspundeEsteNumit_data()
    {
        QTest::addColumn<bool>("asculta");
        QTest::newRow("oprit înainte să asculte") << false;
        QTest::newRow("coada plină") << true;
    }
    void unTitularCareNuRaspundeEsteNumit()
    {
        QFETCH(bool, asculta);
        InstantaUnica::setPauzaIntreIncercari(10);
        InstantaUnica::setAsteptareMaxima(300);
        const QString build = QStringLiteral("t9.") + QString::number(asculta);
        const QString cale = InstantaUnica(build).caleSocket();
        QLockFile blocare(cale + QStringLiteral(".lock"));
        QVERIFY(blocare.tryLock(0));
        QLocalServer server;
        std::vector<std::unique_ptr<QLocalSocket>> coada;
        if (asculta) {
            QLocalServer::removeServer(cale);
            server.setMaxPendingConnections(1);
            QVERIFY(server.listen(cale));
            // Nobody takes these: the kernel's queue fills and a further connection is refused.
            for (int i = 0; i < 64; ++i) {
                auto s = std::make_unique<QLocalSocket>();
                s->connectToServer(cale);
                s->waitForConnected(20);
                coada.push_back(std::move(s));
            }
        }
        InstantaUnica aDoua(build);
        QVERIFY(!aDoua.preia());
        QString spus;
        bool predata = false;
        try {
            predata = aDoua.trimiteInstanteiPornite({});
        } catch (const EroareInstantaBlocata &e) {
            spus = e.errorDescription();
        }
        InstantaUnica::setPauzaIntreIncercari(100);
        InstantaUnica::setAsteptareMaxima(InstantaUnica::asteptareMaximaImplicitaMs);
        QVERIFY(!predata);
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QCOMPARE(spus, InstantaUnica::textFaraRaspuns(QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                                      QCoreApplication::applicationPid()));
        QVERIFY2(spus.contains(QStringLiteral("nu răspunde")) && spus.contains(QStringLiteral("kill -9 ") + pid), qPrintable(spus));
        // The holder is left as it was.
        QVERIFY(blocare.isLocked());
        QVERIFY(!aDoua.preia());
    }

    void liniileStraineSuntIgnorate()
    {
        InstantaUnica prima(QStringLiteral("t4"));
        QVERIFY(prima.preia());
        QSignalSpy lansari(&prima, &InstantaUnica::lansare);
        QSignalSpy adrese(&prima, &InstantaUnica::adresaPrimita);
        QLocalSocket socket;
        socket.connectToServer(prima.caleSocket());
        QVERIFY(socket.waitForConnected(1000));
        // A relative address is no launch; the empty line after it is a plain one.
        socket.write("doar text\n\n");
        socket.flush();
        QVERIFY(lansari.wait(2000));
        QCOMPARE(lansari.size(), 1);
        QCOMPARE(adrese.size(), 0);
    }

    // Last: it marks this process's first frame as painted. A launch takes its lock at once, so a
    // second one is turned away, but listens only after its first frame; the second launch's
    // retries reach it then.
    void laLansareAscultaDupaPrimulCadru()
    {
        QObject lansare;
        bool pictat = false;
        Amanare::dupaPrimaPictare(&lansare, [&] { pictat = true; });
        QVERIFY(Amanare::lansareaAsteaptaPictarea());
        InstantaUnica prima(QStringLiteral("t6"));
        QVERIFY(prima.preia());
        QSignalSpy lansari(&prima, &InstantaUnica::lansare);
        InstantaUnica aDoua(QStringLiteral("t6"));
        QVERIFY(!aDoua.preia());
        QLocalSocket inainte;
        inainte.connectToServer(prima.caleSocket());
        QVERIFY(!inainte.waitForConnected(200));

        QEvent pictare(QEvent::Paint);
        QCoreApplication::sendEvent(&lansare, &pictare);
        QTRY_VERIFY(pictat);
        QVERIFY(aDoua.trimiteInstanteiPornite({}));
        QVERIFY(lansari.wait(2000));
    }
};

CORVALINA_TEST_MAIN(TestInstantaUnica)
#include "tst_instantaunica.moc"
