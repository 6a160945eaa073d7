#include "mediudetest.h"
#include "platform/timp.h"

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
    }
};

CORVALINA_TEST_MAIN(TestTimp)
#include "tst_timp.moc"
