#include "capturi.h"
#include "mediudetest.h"
#include "style/intrebare.h"
#include "style/stilgrafit.h"

#include <QAbstractButton>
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

    // A question is as wide as its sentence up to a comfortable line, never a narrow column, and
    // wears the application's buttons without a stock icon.
    void intrebareaIaLatimeaTextului_data()
    {
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<bool>("lung");
        QTest::newRow("scurt") << QStringLiteral("Se șterge 🍰.") << false;
        QTest::newRow("lung") << QStringLiteral("Firma, setările și conexiunile ei la rețele se șterg din aplicație. "
                                                "Folderul ei rămâne pe disc, cu toate fișierele 👩‍🍳.")
                              << true;
    }
    void intrebareaIaLatimeaTextului()
    {
        QFETCH(QString, mesaj);
        QFETCH(bool, lung);
        Intrebare q(nullptr, QStringLiteral("Ștergi firma „Cofetăria Dulce”?"), mesaj);
        q.addButton(QStringLiteral("Șterge"), QMessageBox::DestructiveRole);
        q.addButton(QStringLiteral("Anulează"), QMessageBox::RejectRole);
        q.show();
        QVERIFY(QTest::qWaitForWindowExposed(&q));
        QCOMPARE(q.icon(), QMessageBox::NoIcon);
        auto *informativ = q.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(informativ);
        QCOMPARE(informativ->text(), mesaj);
        if (lung)
            QVERIFY2(informativ->width() >= 420 && q.width() <= 600, qPrintable(QString::number(q.width())));
        else
            QVERIFY(informativ->width() >= informativ->fontMetrics().horizontalAdvance(mesaj));
        QVERIFY(informativ->height() >= informativ->heightForWidth(informativ->width()));
        for (QAbstractButton *b : q.buttons())
            QVERIFY(StilGrafit::seAplica(b));
        Capturi::fa(&q, QStringLiteral("intrebare-") + QString::fromLatin1(QTest::currentDataTag()));
    }
};

CORVALINA_TEST_MAIN(TestStilGrafit)
#include "tst_stilgrafit.moc"
