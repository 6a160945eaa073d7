#include "mediudetest.h"
#include "platform/instantaunica.h"

#include <QSignalSpy>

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

    void aDouaLansareTrimiteAdresaPrimei()
    {
        InstantaUnica prima(QStringLiteral("ro.corvalina.social.test"));
        InstantaUnica aDoua(QStringLiteral("ro.corvalina.social.test"));
        const QUrl adresa(QStringLiteral("corvalinasocial://logare?stare=a&preluare=b%2Bc"));
        // Nobody listens yet: the second launch must start on its own.
        QVERIFY(!aDoua.trimiteInstanteiPornite(adresa));

        QVERIFY(prima.asculta());
        QSignalSpy primite(&prima, &InstantaUnica::adresaPrimita);
        QVERIFY(aDoua.trimiteInstanteiPornite(adresa));
        QVERIFY(primite.wait(2000));
        QCOMPARE(primite.at(0).at(0).toUrl(), adresa);
        // A running instance keeps its socket: a third one cannot take it over.
        InstantaUnica aTreia(QStringLiteral("ro.corvalina.social.test"));
        QVERIFY(!aTreia.asculta());
    }

    void socketRamasDupaOPrabusireEsteLuatInapoi()
    {
        {
            InstantaUnica veche(QStringLiteral("ro.corvalina.social.test2"));
            QVERIFY(veche.asculta());
        }
        // The server closed with its owner; a stale file would be replaced the same way.
        InstantaUnica noua(QStringLiteral("ro.corvalina.social.test2"));
        QVERIFY(noua.asculta());
    }
};

CORVALINA_TEST_MAIN(TestInstantaUnica)
#include "tst_instantaunica.moc"
