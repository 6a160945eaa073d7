/*
 * Checks the arithmetic and texts behind the statistics charts with plain values, without drawing
 * a widget. The tests go from number and date labels, through day slots, peaks, axis marks and
 * vertical scale, to the smoothed curve and the thinning of long series. They share no state and
 * can run in any order. Most of the rows sit at limits: empty input, equal values, the ends of the
 * 64-bit range and gaps between days.
 */
#include "mediudetest.h"
#include "statistics/graficestatistici.h"

#include <algorithm>
#include <limits>


// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row; a
// slot without such a partner runs once. Renaming one of a pair therefore cuts the test off from
// its rows.
class TestGraficeStatistici : public QObject
{
    Q_OBJECT

private slots:
    void numere_data();
    void numere();
    void etichetaZilei_data();
    void etichetaZilei();
    void crestere_data();
    void crestere();
    void golurileRaman();
    void varf_data();
    void varf();
    void valoriAxa_data();
    void valoriAxa();
    void scalaNuEGoala_data();
    void scalaNuEGoala();
    void curbaRamaneIntreVecini_data();
    void curbaRamaneIntreVecini();
    void rarireaPastreazaCeSeVede();
};

// Thousands are parted by dots and the sign stays in front. The largest qint64 has more digits
// than a double can hold exactly, so a formatter that went through floating point would fail the
// last row.
void TestGraficeStatistici::numere_data()
{
    QTest::addColumn<qint64>("numar");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("mic") << qint64(999) << "999";
    QTest::newRow("grupat") << qint64(12345) << "12.345";
    QTest::newRow("milioane") << qint64(1234567) << "1.234.567";
    QTest::newRow("negativ") << qint64(-4200) << "-4.200";
    QTest::newRow("maxim") << std::numeric_limits<qint64>::max() << "9.223.372.036.854.775.807";
}

void TestGraficeStatistici::numere()
{
    QFETCH(qint64, numar);
    QFETCH(QString, text);
    QCOMPARE(formateazaNumar(numar), text);
}

// A day is accepted when it is a real date written with two-digit month and day and nothing after
// it; anything else, the empty string included, gets today's label.
void TestGraficeStatistici::etichetaZilei_data()
{
    QTest::addColumn<QString>("zi");
    QTest::addColumn<QString>("eticheta");
    // Today's label cannot be a literal, so it is built here with the Romanian locale and the same
    // day and short month form.
    const QString azi = QLocale(QStringLiteral("ro_RO")).toString(QDate::currentDate(), QStringLiteral("d MMM"));
    QTest::newRow("decembrie") << "2026-12-03" << "3 dec.";
    QTest::newRow("ianuarie") << "2027-01-15" << "15 ian.";
    QTest::newRow("gol") << "" << azi;
    QTest::newRow("fără zerouri") << "2026-12-3" << azi;
    QTest::newRow("zi inexistentă") << "2026-02-30" << azi;
    QTest::newRow("cu oră") << "2026-12-03T10:00" << azi;
}

void TestGraficeStatistici::etichetaZilei()
{
    QFETCH(QString, zi);
    QFETCH(QString, eticheta);
    QCOMPARE(GraficeStatistici::etichetaZilei(zi), eticheta);
}

// Zero takes a plus sign, and the number is not grouped: 12345 stays "+12345", where
// formateazaNumar would give "12.345".
void TestGraficeStatistici::crestere_data()
{
    QTest::addColumn<qint64>("crestere");
    QTest::addColumn<QString>("text");
    QTest::newRow("pozitivă") << qint64(12) << "+12 din 3 dec.";
    QTest::newRow("zero") << qint64(0) << "+0 din 3 dec.";
    QTest::newRow("negativă") << qint64(-3) << "-3 din 3 dec.";
    QTest::newRow("fără grupare") << qint64(12345) << "+12345 din 3 dec.";
}

void TestGraficeStatistici::crestere()
{
    QFETCH(qint64, crestere);
    QFETCH(QString, text);
    QCOMPARE(GraficeStatistici::textCrestere(crestere, "2026-12-03"), text);
}

void TestGraficeStatistici::golurileRaman()
{
    // Days 1, 2 and 5: the 3rd and 4th keep their slots, empty.
    const QList<ValoareZi> serie{{"2026-12-01", 5}, {"2026-12-02", 9}, {"2026-12-05", 2}};
    // The time passed in is 10 December, yet the axis ends with the last value, on the 5th: 1 to 5
    // December makes 5 slots, not 10.
    const GraficeStatistici::AxaZile axa = GraficeStatistici::AxaZile::din(serie, QDateTime(QDate(2026, 12, 10), QTime(12, 0)));
    QCOMPARE(axa.inceput, QDate(2026, 12, 1));
    QCOMPARE(axa.zile, qint64(5));
    // 500 over 5 slots gives 100 per day, and x is the left edge of the slot, so the 5th starts at
    // 4 * 100 = 400.
    const double latime = 500;
    QCOMPARE(axa.latimeZi(latime), 100.0);
    QCOMPARE(axa.x(QDate(2026, 12, 1), latime), 0.0);
    QCOMPARE(axa.x(QDate(2026, 12, 2), latime), 100.0);
    QCOMPARE(axa.x(QDate(2026, 12, 5), latime), 400.0);
    // Labels are spread over the slots, not over the values: the 3rd gets one although the series
    // has nothing for it.
    QCOMPARE(axa.etichete(3), (QList<QDate>{QDate(2026, 12, 1), QDate(2026, 12, 3), QDate(2026, 12, 5)}));
}

// On a tie the earliest day wins, and an empty series gives -1, which callers must check before
// using it as an index. The negative row rules out a search that starts from zero as the highest
// value so far.
void TestGraficeStatistici::varf_data()
{
    QTest::addColumn<QList<qint64>>("valori");
    QTest::addColumn<qsizetype>("indice");
    QTest::newRow("primul dintre egale") << QList<qint64>{5, 9, 9, 2} << qsizetype(1);
    QTest::newRow("la început") << QList<qint64>{7, 7, 7} << qsizetype(0);
    QTest::newRow("la sfârșit") << QList<qint64>{1, 2, 3} << qsizetype(2);
    QTest::newRow("negative") << QList<qint64>{-5, -1, -3} << qsizetype(1);
    QTest::newRow("goală") << QList<qint64>{} << qsizetype(-1);
}

void TestGraficeStatistici::varf()
{
    QFETCH(QList<qint64>, valori);
    QFETCH(qsizetype, indice);
    QList<ValoareZi> serie;
    // Pads the day to two digits, so index 0 becomes 2026-12-01. The result under test is a
    // position in this list, not a day number.
    for (int i = 0; i < valori.size(); ++i)
        serie.append({QStringLiteral("2026-12-%1").arg(i + 1, 2, 10, QLatin1Char('0')), valori.at(i)});
    QCOMPARE(GraficeStatistici::indiceVarf(serie), indice);
}

// Marks are round steps that reach past the data: up to 1280 the step is 500 and the last mark
// 1500, up to 7 the step is 5 and the last mark 10. The 3 passed by the test is thus no exact
// count, as these rows give four and three marks. Equal ends are widened by one on both sides, 4
// becoming 3, 4, 5.
void TestGraficeStatistici::valoriAxa_data()
{
    QTest::addColumn<qint64>("minim");
    QTest::addColumn<qint64>("maxim");
    QTest::addColumn<QList<qint64>>("valori");
    QTest::newRow("de la zero") << qint64(0) << qint64(1280) << QList<qint64>{0, 500, 1000, 1500};
    QTest::newRow("mici") << qint64(0) << qint64(7) << QList<qint64>{0, 5, 10};
    QTest::newRow("egale") << qint64(4) << qint64(4) << QList<qint64>{3, 4, 5};
    QTest::newRow("zero peste tot") << qint64(0) << qint64(0) << QList<qint64>{-1, 0, 1};
}

void TestGraficeStatistici::valoriAxa()
{
    QFETCH(qint64, minim);
    QFETCH(qint64, maxim);
    QFETCH(QList<qint64>, valori);
    QCOMPARE(GraficeStatistici::valoriAxa(minim, maxim, 3), valori);
}

// Equal ends must be widened, but at the largest qint64 there is no room above and at the smallest
// none below. In the last row the difference between the ends itself does not fit in a qint64.
void TestGraficeStatistici::scalaNuEGoala_data()
{
    QTest::addColumn<qint64>("minim");
    QTest::addColumn<qint64>("maxim");
    constexpr qint64 mare = std::numeric_limits<qint64>::max();
    constexpr qint64 mic = std::numeric_limits<qint64>::min();
    QTest::newRow("egale") << qint64(4812) << qint64(4812);
    QTest::newRow("egale la maxim") << mare << mare;
    QTest::newRow("egale la minim") << mic << mic;
    QTest::newRow("tot intervalul") << mic << mare;
}

void TestGraficeStatistici::scalaNuEGoala()
{
    QFETCH(qint64, minim);
    QFETCH(qint64, maxim);
    const GraficeStatistici::Scala scala = GraficeStatistici::Scala::intre(minim, maxim);
    // Strictly smaller, because a scale of zero height would make y divide by zero.
    QVERIFY(scala.minim < scala.maxim);
    for (const qint64 v : {minim, maxim}) {
        // Both ends of the data must land within the height of 34; the finite check also catches a
        // NaN or infinity coming from the range.
        const double y = scala.y(v, 34);
        QVERIFY2(std::isfinite(y) && y >= 0 && y <= 34, qPrintable(QString::number(y)));
    }
    // The axis marks of such a range still cover it, whatever its size.
    const QList<qint64> marcaje = GraficeStatistici::valoriAxa(minim, maxim, 3);
    // Checked first because first() and last() need a list that is not empty. For the row at the
    // largest qint64 the last mark can only equal that value, so the marks have to stop there
    // without overflowing.
    QVERIFY(!marcaje.isEmpty());
    QVERIFY(marcaje.first() <= minim && marcaje.last() >= maxim);
}

// The rows are shapes where an ordinary smooth curve overshoots: a rise into a plateau, a steep
// fall next to nearly flat stretches, uneven spacing in x, and a single sharp peak.
void TestGraficeStatistici::curbaRamaneIntreVecini_data()
{
    QTest::addColumn<QList<QPointF>>("puncte");
    QTest::newRow("urcă și se oprește") << QList<QPointF>{{0, 0}, {1, 10}, {2, 10}, {3, 11}};
    QTest::newRow("salt mare") << QList<QPointF>{{0, 100}, {1, 100.5}, {2, 0}, {3, 0.2}, {4, 50}};
    QTest::newRow("goluri de zile") << QList<QPointF>{{0, 884}, {1, 887}, {5, 890}, {6, 998}};
    QTest::newRow("vârf ascuțit") << QList<QPointF>{{0, 0}, {1, 1}, {2, 100}, {3, 1}, {4, 0}};
}

void TestGraficeStatistici::curbaRamaneIntreVecini()
{
    QFETCH(QList<QPointF>, puncte);
    const QPainterPath cale = GraficeStatistici::curbaMonotona(puncte);
    // A path holds one element for the starting point and three for each cubic segment, two
    // control points and the end: 4 points give 1 + 3 * 3 = 10.
    QCOMPARE(cale.elementCount(), 1 + 3 * (puncte.size() - 1));
    for (qsizetype k = 0; k + 1 < puncte.size(); ++k) {
        const QPointF p0 = puncte.at(k);
        // Segment k starts at element 1 + 3k, so segment 1 uses elements 4, 5 and 6. The
        // conversion to int is needed because elementAt takes one.
        const QPointF c1 = cale.elementAt(int(1 + 3 * k));
        const QPointF c2 = cale.elementAt(int(2 + 3 * k));
        const QPointF p1 = cale.elementAt(int(3 + 3 * k));
        QCOMPARE(p1, puncte.at(k + 1));
        // The small margin absorbs rounding. On a flat segment both limits would otherwise be the
        // same number and the slightest error would fail.
        const double jos = std::min(p0.y(), p1.y()) - 1e-9;
        const double sus = std::max(p0.y(), p1.y()) + 1e-9;
        for (int i = 0; i <= 50; ++i) {
            const double t = i / 50.0;
            const double u = 1 - t;
            // The cubic Bézier formula for y, sampled at 51 values of t with both ends included. x
            // is left out, since the rule concerns the values and not the days.
            const double y = u * u * u * p0.y() + 3 * u * u * t * c1.y() + 3 * u * t * t * c2.y() + t * t * t * p1.y();
            QVERIFY2(y >= jos && y <= sus, qPrintable(QStringLiteral("segmentul %1, t=%2: %3").arg(k).arg(t).arg(y)));
        }
    }
}

// Years of followers thinned for a narrow chart: every column still reaches its highest and lowest
// count, in the order they came, and the line still starts and ends where the history does.
void TestGraficeStatistici::rarireaPastreazaCeSeVede()
{
    const int coloane = 8;
    QList<QPointF> puncte;
    // x runs from 0 to 1 inclusive. As 37 and 101 share no factor, y passes through all of 0.00 to
    // 1.00 in any 101 consecutive points, so each column of about 125 points has both extremes
    // somewhere inside.
    for (int i = 0; i < 1000; ++i)
        puncte.append({i / 999.0, ((i * 37) % 101) / 100.0});
    // 503 / 999 * 8 is about 4.03, so the drop belongs to column 4, whose lowest value must come
    // out as -5.
    puncte[503].setY(-5); // a one-day drop in the middle of a column
    const QList<QPointF> rarite = GraficeStatistici::puncteVizibile(puncte, coloane);
    // At most four points per column, here 32 out of 1000.
    QVERIFY(rarite.size() <= 4 * coloane);
    QCOMPARE(rarite.first(), puncte.first());
    QCOMPARE(rarite.last(), puncte.last());
    QVERIFY(std::is_sorted(rarite.begin(), rarite.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); }));
    for (int c = 0; c < coloane; ++c) {
        // The point at x = 1 would give column 8, one too many, so it is counted in the last one,
        // column 7.
        const auto inColoana = [&](const QPointF &p) { return std::min(int(p.x() * coloane), coloane - 1) == c; };
        // The starting values lie far outside the data, so a column that lost all its points keeps
        // 1e9 and fails the comparison below.
        double jos = 1e9, sus = -1e9, josRarit = 1e9, susRarit = -1e9;
        for (const QPointF &p : puncte)
            if (inColoana(p)) {
                jos = std::min(jos, p.y());
                sus = std::max(sus, p.y());
            }
        for (const QPointF &p : rarite)
            if (inColoana(p)) {
                josRarit = std::min(josRarit, p.y());
                susRarit = std::max(susRarit, p.y());
            }
        QCOMPARE(josRarit, jos);
        QCOMPARE(susRarit, sus);
    }
    // A short series is drawn point by point.
    const QList<QPointF> putine{{0, 1}, {0.5, 0}, {1, 2}};
    // Three points over eight columns must come back unchanged, in value and order.
    QCOMPARE(GraficeStatistici::puncteVizibile(putine, coloane), putine);
}

CORVALINA_TEST_MAIN(TestGraficeStatistici)
#include "tst_graficestatistici.moc"
