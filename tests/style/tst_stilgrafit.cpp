#include "style/stilgrafit.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

class TestStilGrafit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { StilGrafit::instaleaza(); }

    // A reply's confirmation quotes the other party's name and words, an alert the server's
    // sentence: neither may turn into markup or a link that opens.
    void textulInformativAlCasetelorEsteSimplu()
    {
        QMessageBox caseta;
        caseta.setText(QStringLiteral("Trimiți răspunsul?"));
        const QString dinAfara =
            QStringLiteral("<a href=\"file:///etc/passwd\">Ioana Mureșan</a> <b>👩‍👩‍👧</b> a scris: „Mersi 👍🏽🇷🇴”");
        caseta.setInformativeText(dinAfara);
        caseta.show();
        QVERIFY(QTest::qWaitForWindowExposed(&caseta));
        auto *eticheta = caseta.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(eticheta);
        QCOMPARE(eticheta->textFormat(), Qt::PlainText);
        QVERIFY(!eticheta->openExternalLinks());
        QCOMPARE(eticheta->text(), dinAfara);
    }
};

QTEST_MAIN(TestStilGrafit)
#include "tst_stilgrafit.moc"
