/*
 * Checks two orderings: file paths by file name, and networks by their raw string value. Each file
 * row isolates one rule of the comparison, so a change in it fails under a telling name.
 */
#include "model/ordine.h"
#include "mediudetest.h"

#include <QTest>

class TestOrdine : public QObject
{
    Q_OBJECT

private slots:
    // Only the last part of the path counts, compared character by character: "A" comes before
    // "a", and "10" before "9" because "1" is below "9". Equal names keep the order in which they
    // were chosen, whatever their folders.
    void fisiereDupaNume_data()
    {
        QTest::addColumn<QStringList>("alese");
        QTest::addColumn<QStringList>("asteptat");
        QTest::newRow("majusculele intai")
            << QStringList{"/Poze/b.jpg", "/Poze/a.jpg", "/Poze/A.jpg"} << QStringList{"/Poze/A.jpg", "/Poze/a.jpg", "/Poze/b.jpg"};
        QTest::newRow("10 inaintea lui 9")
            << QStringList{"/Poze/Brașov 9.jpg", "/Poze/Brașov 10.jpg"} << QStringList{"/Poze/Brașov 10.jpg", "/Poze/Brașov 9.jpg"};
        QTest::newRow("acelasi nume pastreaza ordinea")
            << QStringList{"/Vara/🇷🇴.jpg", "/Iarna/z.jpg", "/Iarna/🇷🇴.jpg", "/Toamna/🇷🇴.jpg"}
            << QStringList{"/Iarna/z.jpg", "/Vara/🇷🇴.jpg", "/Iarna/🇷🇴.jpg", "/Toamna/🇷🇴.jpg"};
        // In UTF-16 the surrogate pair of 👍🏽 (D83D ...) would sort before U+FF61.
        QTest::newRow("in afara planului de baza")
            << QStringList{"/Poze/👍🏽.jpg", "/Poze/\uFF61.jpg"} << QStringList{"/Poze/\uFF61.jpg", "/Poze/👍🏽.jpg"};
        // "s" followed by the combining comma is "ș" (U+0219) once composed, which sorts after "t".
        QTest::newRow("forma compusa")
            << QStringList{"/Poze/s\u0326a.jpg", "/Poze/ta.jpg"} << QStringList{"/Poze/ta.jpg", "/Poze/s\u0326a.jpg"};
        QTest::newRow("prefixul intai") << QStringList{"/Poze/ab.jpg", "/Poze/a.jpg"} << QStringList{"/Poze/a.jpg", "/Poze/ab.jpg"};
    }
    void fisiereDupaNume()
    {
        QFETCH(QStringList, alese);
        QFETCH(QStringList, asteptat);
        sorteazaFisiereDupaNume(alese);
        QCOMPARE(alese, asteptat);
    }

    void reteleDupaValoareBruta()
    {
        QList<Retea> retele{Retea::x, Retea::facebook, Retea::googleBusiness};
        // std::stable_sort needs a strict ordering, so reteaVineInainte has to give false for two
        // equal networks.
        std::stable_sort(retele.begin(), retele.end(), reteaVineInainte);
        QCOMPARE(retele, (QList<Retea>{Retea::facebook, Retea::googleBusiness, Retea::x}));

        // toateRetelele has to return exactly these twelve; a network added there needs its raw
        // value added below, in its sorted place.
        QList<Retea> toate = toateRetelele();
        std::stable_sort(toate.begin(), toate.end(), reteaVineInainte);
        QStringList nume;
        for (Retea retea : toate)
            nume << rawValue(retea);
        QCOMPARE(nume, (QStringList{"bluesky", "facebook", "googleBusiness", "instagram", "linkedin", "mastodon",
                                    "pinterest", "telegram", "threads", "tiktok", "x", "youtube"}));
    }
};

CORVALINA_TEST_MAIN(TestOrdine)
#include "tst_ordine.moc"
