/*
 * Compares pairs of texts under the rule that ignores diacritics, letter case and outer white
 * space. Each data row gives two texts and whether they must count as equal, and the test slot
 * runs once per row.
 */
#include "mediudetest.h"
#include "platform/text.h"

class TestText : public QObject
{
    Q_OBJECT

private slots:
    void cheiaDeComparare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("egale");
        QTest::newRow("majuscule și spații") << "  Cafeneaua Centru\t" << "cafeneaua centru" << true;
        QTest::newRow("diacritice virgulă") << "Brașov Științe" << "brasov stiinte" << true;
        // The cedilla letters here are other code points than the comma-below ones of the row
        // above; both kinds must fold to plain s and t.
        QTest::newRow("diacritice sedilă") << "Braşov Ţară" << "BRASOV TARA" << true;
        QTest::newRow("ă â î") << "Ăla Înâi" << "ala inai" << true;
        QTest::newRow("spațiile din interior contează") << "Boabe  Bune" << "Boabe Bune" << false;
        QTest::newRow("litere diferite") << "Iași" << "Iasi 2" << false;
        QTest::newRow("gol") << " \t " << "" << true;
    }

    void cheiaDeComparare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, egale);
        QCOMPARE(Text::egaleIgnorandDiacritice(a, b), egale);
    }
};

CORVALINA_TEST_MAIN(TestText)
#include "tst_text.moc"
