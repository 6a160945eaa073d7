/*
 * Checks which film Programare::mediaPentruRetea picks for a network from a map of aspect ratios
 * to file paths. The expected value holds the ratio to publish in, the chosen file and a flag that
 * is true when the file has another ratio and must be fitted. An exact match is taken in the
 * network's order of preference, otherwise the film with the nearest ratio is used, and some
 * networks get no film at all. A last check covers the preference table itself.
 */
#include "mediudetest.h"
#include "scheduling/mediapentruretea.h"

#include <QTest>


using Filme = QMap<Proportie, QString>;
// The alias is needed because the comma inside the QMap type would split the macro's argument in
// two.
Q_DECLARE_METATYPE(Filme)
using Rezultat = std::optional<Programare::MediaFilmFeed>;
Q_DECLARE_METATYPE(Rezultat)

class TestMediaPentruRetea : public QObject
{
    Q_OBJECT

private slots:
    void alegeFilmulRetelei_data()
    {
        using P = Proportie;
        using Programare::MediaFilmFeed;
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<Filme>("filme");
        QTest::addColumn<Rezultat>("asteptat");

        const QString f916 = QStringLiteral("/Filme/Vară 🇷🇴 9x16.mp4");
        const QString f45 = QStringLiteral("/Filme/Vară 👩‍👩‍👧 4x5.mp4");
        const QString f11 = QStringLiteral("/Filme/patrat 👍🏽.mov");
        // Distance is the absolute natural logarithm of one ratio over the other: ln(0.8 / 0.6667)
        // = 0.1823 for this film against 4:5, ln(0.8 / 0.75) = 0.0645 for the next.
        const QString f23 = QStringLiteral("/Filme/2x3.mp4");
        const QString f34 = QStringLiteral("/Filme/3x4.mp4");
        const QString f191 = QStringLiteral("/Filme/lat.m4v");
        const QString f43 = QStringLiteral("/Filme/4x3.mp4");

        QTest::newRow("instagram: prima preferata cu film")
            << Retea::instagram << Filme{{P::r4x5, f45}, {P::r1x1, f11}} << Rezultat(MediaFilmFeed{P::r4x5, f45, false});
        QTest::newRow("youtube: 9:16 exista")
            << Retea::youtube << Filme{{P::r9x16, f916}, {P::r1x1, f11}} << Rezultat(MediaFilmFeed{P::r9x16, f916, false});
        // The ratio in the result is the one to publish in, 16:9, not the 4:5 of the file; true
        // marks that difference.
        QTest::newRow("youtube: doar 4:5, potrivit la 16:9")
            << Retea::youtube << Filme{{P::r4x5, f45}} << Rezultat(MediaFilmFeed{P::r16x9, f45, true});
        // Distances to 4:5: 0.1823 for 2:3 and 0.0645 for 3:4.
        QTest::newRow("facebook: cel mai apropiat de 4:5")
            << Retea::facebook << Filme{{P::r2x3, f23}, {P::r3x4, f34}} << Rezultat(MediaFilmFeed{P::r4x5, f34, true});
        // Distances to 16:9: 0.0717 for 1,91:1 and 0.2877 for 4:3.
        QTest::newRow("youtube: cel mai apropiat de 16:9")
            << Retea::youtube << Filme{{P::r4x3, f43}, {P::r191x1, f191}} << Rezultat(MediaFilmFeed{P::r16x9, f191, true});
        // Both films match exactly, so the network's preference decides and not the order in which
        // the map is written.
        QTest::newRow("pinterest: 2:3 inaintea lui 1:1")
            << Retea::pinterest << Filme{{P::r1x1, f11}, {P::r2x3, f23}} << Rezultat(MediaFilmFeed{P::r2x3, f23, false});
        // These networks get nothing even with a 9:16 and a 4:5 film at hand.
        for (Retea retea : {Retea::tiktok, Retea::googleBusiness, Retea::x, Retea::bluesky, Retea::mastodon})
            QTest::newRow(qPrintable(QStringLiteral("fara rand: ") + rawValue(retea)))
                << retea << Filme{{P::r9x16, f916}, {P::r4x5, f45}} << Rezultat();
        QTest::newRow("niciun film") << Retea::facebook << Filme{} << Rezultat();
    }
    void alegeFilmulRetelei()
    {
        QFETCH(Retea, retea);
        QFETCH(Filme, filme);
        QFETCH(Rezultat, asteptat);
        QCOMPARE(Programare::mediaPentruRetea(retea, filme), asteptat);
    }

    // An empty list would leave a network with no ratio to match or to fit a film to.
    void fiecareRandAreProportii()
    {
        QCOMPARE(Programare::proportiiFilmFeed().size(), 7);
        for (const QList<Proportie> &rand : Programare::proportiiFilmFeed())
            QVERIFY(!rand.isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestMediaPentruRetea)
#include "tst_mediapentruretea.moc"
