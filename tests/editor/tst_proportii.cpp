/*
 * Checks the rules for picture ratios and publishing modes as plain values, with no widgets and no
 * state carried between tests. A ratio is followed from its label to the enum and back, then to
 * its number, and last to the choice of the nearest ratio for a given width and height. That
 * choice takes the preferred list of a network and media type, so the order of the list matters
 * when two ratios are equally far. Texts are read strictly: what is not written exactly as the
 * code itself writes it gives no value.
 */
#include "editor/modpublicare.h"
#include "model/proportiiretele.h"
#include "mediudetest.h"
#include "model/proportie.h"

#include <cmath>


class TestProportii : public QObject
{
    Q_OBJECT

private slots:
    void etichetaSeCitesteInapoi()
    {
        // Goes through all the ratios, so a new one whose label cannot be read back fails here
        // without a new row.
        for (Proportie p : toateProportiile())
            QCOMPARE(proportieDin(eticheta(p)), std::optional<Proportie>(p));
        QCOMPARE(eticheta(Proportie::r191x1), QStringLiteral("1,91:1"));
    }

    void eticheteStraineSuntRefuzate_data()
    {
        // Reading neither trims nor normalises: the decimal sign is a comma, spaces are not
        // dropped and a null string is refused. The last row is a valid label with one more colon,
        // so a match on the beginning is not enough.
        QTest::addColumn<QString>("text");
        QTest::newRow("punct zecimal") << QStringLiteral("1.91:1");
        QTest::newRow("numele cazului") << QStringLiteral("r191x1");
        QTest::newRow("spatiu dupa") << QStringLiteral("4:5 ");
        QTest::newRow("spatiu inainte") << QStringLiteral(" 4:5");
        QTest::newRow("gol") << QString();
        QTest::newRow("ordine inversa") << QStringLiteral("16:9:");
    }
    void eticheteStraineSuntRefuzate()
    {
        QFETCH(QString, text);
        QVERIFY(!proportieDin(text).has_value());
    }

    void ordineaSiRapoartele()
    {
        // The two lists go in step by index. The order is part of the contract and does not follow
        // the numbers: 4:5, which is 0.8, stands before 3:4, which is 0.75.
        const QStringList etichete{"9:16", "2:3", "4:5", "3:4", "1:1", "4:3", "1,91:1", "16:9"};
        const QList<double> rapoarte{0.5625, 2.0 / 3.0, 0.8, 0.75, 1.0, 4.0 / 3.0, 1.91, 16.0 / 9.0};
        // Comparing the sizes first keeps at(i) within range and catches a ratio added without an
        // expected value.
        QCOMPARE(toateProportiile().size(), etichete.size());
        for (int i = 0; i < etichete.size(); ++i) {
            QCOMPARE(eticheta(toateProportiile().at(i)), etichete.at(i));
            QCOMPARE(raport(toateProportiile().at(i)), rapoarte.at(i));
        }
    }

    void fiecareListaIncepeCuImplicitulSiNuRepeta()
    {
        for (Retea retea : toateRetelele()) {
            for (TipMedia tip : {TipMedia::foto, TipMedia::video}) {
                const QList<Proportie> &lista = proportiiPreferate(retea, tip);
                QVERIFY(!lista.isEmpty());
                // A set drops duplicates, so equal sizes mean that no ratio is listed twice. The
                // list must not be empty either, since the nearest ratio is picked from it.
                QCOMPARE(QSet<Proportie>(lista.begin(), lista.end()).size(), lista.size());
            }
        }
    }

    void ceaMaiApropiata_data()
    {
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<TipMedia>("tip");
        QTest::addColumn<qint64>("latime");
        QTest::addColumn<qint64>("inaltime");
        QTest::addColumn<Proportie>("asteptata");
        QTest::newRow("telegram 1080x1350") << Retea::telegram << TipMedia::foto << 1080LL << 1350LL << Proportie::r4x5;
        QTest::newRow("telegram 1920x1080") << Retea::telegram << TipMedia::foto << 1920LL << 1080LL << Proportie::r16x9;
        QTest::newRow("telegram 1080x1920") << Retea::telegram << TipMedia::foto << 1080LL << 1920LL << Proportie::r9x16;
        // 4:3 is the same factor away from 1:1 as from 16:9, since 4/3 times 4/3 is 16/9. Both are
        // ratios of this list, and 1:1 is expected.
        QTest::newRow("telegram 4000x3000") << Retea::telegram << TipMedia::foto << 4000LL << 3000LL << Proportie::r1x1;
        // From 4:3 a square is a factor of 1.33 away and 1,91:1 a factor of 1.43, so the square is
        // nearer.
        QTest::newRow("linkedin 4000x3000") << Retea::linkedin << TipMedia::foto << 4000LL << 3000LL << Proportie::r1x1;
        QTest::newRow("linkedin 3000x4000") << Retea::linkedin << TipMedia::foto << 3000LL << 4000LL << Proportie::r4x5;
        QTest::newRow("linkedin lat") << Retea::linkedin << TipMedia::foto << 1910LL << 1000LL << Proportie::r191x1;
        // ln(0.5625) and ln(16/9) are equally far from 0: the earlier entry wins the tie.
        QTest::newRow("youtube patrat, egalitate") << Retea::youtube << TipMedia::video << 1080LL << 1080LL << Proportie::r9x16;
        // A wide photo still ends at 4:5 here: the result comes from the list, however far the
        // photo is from it.
        QTest::newRow("instagram o singura") << Retea::instagram << TipMedia::foto << 1920LL << 1080LL << Proportie::r4x5;
        // A width or height of zero or less has no usable ratio. The answer then depends only on
        // the list, which is why both telegram rows with a bad width expect the same 4:5.
        QTest::newRow("inaltime zero") << Retea::telegram << TipMedia::video << 1920LL << 0LL << Proportie::r9x16;
        QTest::newRow("inaltime negativa") << Retea::linkedin << TipMedia::video << 1920LL << -5LL << Proportie::r4x5;
        QTest::newRow("latime zero") << Retea::telegram << TipMedia::foto << 0LL << 1080LL << Proportie::r4x5;
        QTest::newRow("latime negativa") << Retea::telegram << TipMedia::foto << -1920LL << 1080LL << Proportie::r4x5;
    }
    void ceaMaiApropiata()
    {
        QFETCH(Retea, retea);
        QFETCH(TipMedia, tip);
        QFETCH(qint64, latime);
        QFETCH(qint64, inaltime);
        QFETCH(Proportie, asteptata);
        // Labels are compared instead of enum values, so a failure prints a readable text such as
        // "4:5".
        QCOMPARE(eticheta(proportiaCeaMaiApropiata(proportiiPreferate(retea, tip), latime, inaltime)),
                 eticheta(asteptata));
    }

    void laEgalitateCastigaCeaDintaiDinLista()
    {
        // A square is the same factor away from 9:16 and from 16:9.
        QCOMPARE(proportiaCeaMaiApropiata({Proportie::r9x16, Proportie::r16x9}, 1000, 1000), Proportie::r9x16);
        // Turning the list round turns the answer round, which shows that the place in the list
        // decides and not the shape.
        QCOMPARE(proportiaCeaMaiApropiata({Proportie::r16x9, Proportie::r9x16}, 1000, 1000), Proportie::r16x9);
    }

    void modulPublicarii_data()
    {
        // The mode travels as an int so that -1 can stand for "not read". Case and spaces count,
        // as with the ratio labels.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mod");
        QTest::newRow("acum") << QStringLiteral("acum") << int(ModPublicare::acum);
        QTest::newRow("programat") << QStringLiteral("programat") << int(ModPublicare::programat);
        QTest::newRow("campanie") << QStringLiteral("campanie") << int(ModPublicare::campanie);
        QTest::newRow("majuscula") << QStringLiteral("Programat") << -1;
        QTest::newRow("spatiu") << QStringLiteral("acum ") << -1;
        QTest::newRow("gol") << QString() << -1;
    }
    void modulPublicarii()
    {
        QFETCH(QString, text);
        QFETCH(int, mod);
        const auto citit = modPublicareDin(text);
        QCOMPARE(citit ? int(*citit) : -1, mod);
        // A mode that was read must write back the very text it came from, so stored values
        // survive a round trip.
        if (citit)
            QCOMPARE(rawValue(*citit), text);
    }
};

CORVALINA_TEST_MAIN(TestProportii)
#include "tst_proportii.moc"
