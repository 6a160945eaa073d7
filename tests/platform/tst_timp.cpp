#include "mediudetest.h"
#include "platform/timp.h"
#include "zonadetest.h"

class TestTimp : public QObject
{
    Q_OBJECT

private slots:
    // The file's dates are read by hand in their usual form; what is accepted, refused and the
    // moment read are the general parser's, at the edges of days, months and years too.
    void dinIsoStrictCaParserulGeneral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("asteptat"); // invalid: refused
        const auto utc = [](int an, int luna, int zi, int ora, int minut, int secunda) {
            return QDateTime(QDate(an, luna, zi), QTime(ora, minut, secunda), Qt::UTC);
        };
        QTest::newRow("obișnuită") << "2026-12-04T10:00:00Z" << utc(2026, 12, 4, 10, 0, 0);
        QTest::newRow("29 februarie bisect") << "2024-02-29T23:59:59Z" << utc(2024, 2, 29, 23, 59, 59);
        QTest::newRow("29 februarie nebisect") << "2025-02-29T10:00:00Z" << QDateTime();
        QTest::newRow("luna 13") << "2026-13-01T10:00:00Z" << QDateTime();
        QTest::newRow("ziua 0") << "2026-12-00T10:00:00Z" << QDateTime();
        QTest::newRow("minutul 60") << "2026-12-04T10:60:00Z" << QDateTime();
        QTest::newRow("secunda 60") << "2026-12-04T10:00:60Z" << Timp::dinIsoStrictGeneral("2026-12-04T10:00:60Z").value_or(QDateTime());
        QTest::newRow("sfârșitul zilei") << "2026-12-04T24:00:00Z" << Timp::dinIsoStrictGeneral("2026-12-04T24:00:00Z").value_or(QDateTime());
        QTest::newRow("anul 0") << "0000-01-01T00:00:00Z" << Timp::dinIsoStrictGeneral("0000-01-01T00:00:00Z").value_or(QDateTime());
        QTest::newRow("cu decalaj") << "2026-12-04T10:00:00+02:00" << utc(2026, 12, 4, 8, 0, 0);
        // An offset may carry the moment out of the four-digit years the writer puts.
        QTest::newRow("decalaj peste anul 9999") << "9999-12-31T23:30:00-01:00" << QDateTime();
        QTest::newRow("decalaj înainte de anul 1") << "0001-01-01T00:30:00+01:00" << QDateTime();
        QTest::newRow("decalaj în anul 9999") << "9999-12-31T23:30:00+01:00" << utc(9999, 12, 31, 22, 30, 0);
        QTest::newRow("decalaj în anul 1") << "0001-01-01T00:30:00-01:00" << utc(1, 1, 1, 1, 30, 0);
        QTest::newRow("fracțiuni") << "2026-12-04T10:00:00.5Z" << QDateTime();
        QTest::newRow("spațiu în loc de T") << "2026-12-04 10:00:00Z" << QDateTime();
        QTest::newRow("cifre late") << QStringLiteral("２０２６-12-04T10:00:00Z") << QDateTime();
        QTest::newRow("z mic") << "2026-12-04T10:00:00z" << QDateTime();
        QTest::newRow("emoji") << QStringLiteral("2026-12-04T10:00:0🇷🇴") << QDateTime();
    }
    void dinIsoStrictCaParserulGeneral()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, asteptat);
        const std::optional<QDateTime> citit = Timp::dinIsoStrict(text);
        QCOMPARE(citit.value_or(QDateTime()), asteptat);
        QCOMPARE(citit.has_value(), Timp::dinIsoStrictGeneral(text).has_value());
        if (citit) {
            QCOMPARE(*citit, *Timp::dinIsoStrictGeneral(text));
            QCOMPARE(citit->timeSpec(), Qt::UTC);
        }
        // A moment either reader gives is one the writer puts back.
        for (const std::optional<QDateTime> &m : {citit, Timp::dinIso(text)}) {
            if (m)
                QVERIFY2(Timp::dinIsoStrict(Timp::textIso(*m)), qPrintable(Timp::textIso(*m)));
        }
    }

    // A post's wall-clock time in Bucharest at the clock changes of 2026: a skipped time goes to
    // the end of the gap, a repeated one to its first occurrence. Asked twice, and again after the
    // zone changed, each answer is that of the zone of the moment.
    void momentLocalLaSchimbareaOrei_data()
    {
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<QTime>("ora");
        QTest::addColumn<QDateTime>("utc");
        const auto utc = [](int luna, int zi, int ora, int minut) {
            return QDateTime(QDate(2026, luna, zi), QTime(ora, minut), Qt::UTC);
        };
        QTest::newRow("iarna") << QDate(2026, 1, 15) << QTime(10, 0) << utc(1, 15, 8, 0);
        QTest::newRow("vara") << QDate(2026, 7, 1) << QTime(18, 30) << utc(7, 1, 15, 30);
        QTest::newRow("înainte de salt") << QDate(2026, 3, 29) << QTime(2, 59) << utc(3, 29, 0, 59);
        QTest::newRow("în salt: sfârșitul lui") << QDate(2026, 3, 29) << QTime(3, 30) << utc(3, 29, 1, 0);
        QTest::newRow("începutul saltului") << QDate(2026, 3, 29) << QTime(3, 0) << utc(3, 29, 1, 0);
        QTest::newRow("după salt") << QDate(2026, 3, 29) << QTime(4, 0) << utc(3, 29, 1, 0);
        QTest::newRow("înainte de repetare") << QDate(2026, 10, 25) << QTime(2, 59) << utc(10, 24, 23, 59);
        QTest::newRow("repetată: prima dată") << QDate(2026, 10, 25) << QTime(3, 30) << utc(10, 25, 0, 30);
        QTest::newRow("după repetare") << QDate(2026, 10, 25) << QTime(4, 0) << utc(10, 25, 2, 0);
        QTest::newRow("miezul nopții de Revelion") << QDate(2027, 1, 1) << QTime(0, 0)
                                                   << QDateTime(QDate(2026, 12, 31), QTime(22, 0), Qt::UTC);
    }
    void momentLocalLaSchimbareaOrei()
    {
        QFETCH(QDate, zi);
        QFETCH(QTime, ora);
        QFETCH(QDateTime, utc);
        const ZonaDeTest zona("Europe/Bucharest");
        for (int runda = 0; runda < 2; ++runda) {
            const std::optional<QDateTime> moment = Timp::momentLocal(zi, ora);
            QVERIFY(moment);
            QCOMPARE(moment->toUTC(), utc);
            QCOMPARE(moment->timeSpec(), Qt::LocalTime);
        }
        ZonaDeTest::schimba("UTC");
        QCOMPARE(Timp::momentLocal(zi, ora)->toUTC(), QDateTime(zi, ora, Qt::UTC));
        ZonaDeTest::schimba("Europe/Bucharest");
        QCOMPARE(Timp::momentLocal(zi, ora)->toUTC(), utc);
    }
};

CORVALINA_TEST_MAIN(TestTimp)
#include "tst_timp.moc"
