/*
 * Checks two calculations that need no server: the id a scheduled job gets, and the moment a post
 * is due. The id is compared with a hash computed in the test itself, over folder names and post
 * ids with emoji. The moment is compared for missing, odd and impossible hours and on the two days
 * when the clocks change, which is why the time zone is set during static initialization, before
 * main() runs.
 */
#include "model/campanie.h"
#include "scheduling/programare.h"

#include <QTest>
#include <ctime>

// The zone must be fixed before anything reads it, so the clock changes below are known.
static const bool fusOrarProgramare = [] {
    qputenv("TZ", "Europe/Bucharest");
    // Makes the C library take up the new TZ value in place of one it may already have read.
    tzset();
    return true;
}();

class TestProgramare : public QObject
{
    Q_OBJECT

private slots:
    void idProgramare_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("postare");
        QTest::addColumn<QString>("asteptat");
        // Expected values are the first 16 bytes of SHA-256 over "<folder name>|<post id>".
        const auto asteptat = [](const QString &text) {
            // The text is hashed as UTF-8, and 16 bytes give 32 hex digits, the length checked in
            // idProgramare().
            return QString::fromLatin1(
                QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).left(16).toHex());
        };
        QTest::newRow("folder name only") << "/date/Firme/Brutăria 🇷🇴/Campanii/Crăciun 🎄"
                                          << "z01" << asteptat(QStringLiteral("Crăciun 🎄|z01"));
        // The slash at the end must not turn the folder name into an empty string; the name before
        // it is the one hashed.
        QTest::newRow("trailing slash") << "/date/Campanii/Vară 👩‍👩‍👧/" << "p👍🏽"
                                        << asteptat(QStringLiteral("Vară 👩‍👩‍👧|p👍🏽"));
        // Same campaign name under another parent: the id equals the one in the first row, so
        // moving the main folder keeps the job ids.
        QTest::newRow("another main folder")
            << "/mnt/share/Firme/Brutăria 🇷🇴/Campanii/Crăciun 🎄" << "z01"
            << asteptat(QStringLiteral("Crăciun 🎄|z01"));
    }
    void idProgramare()
    {
        QFETCH(QString, folder);
        QFETCH(QString, postare);
        QFETCH(QString, asteptat);
        const QString id = Programare::idProgramare(folder, postare);
        QCOMPARE(id, asteptat);
        QCOMPARE(id.size(), 32);
        QCOMPARE(id, id.toLower());
    }

    // A missing or empty hour means 10:00. On 30 March 03:30 does not exist, and the expected
    // 01:00 UTC is 04:00 local, the first moment after the gap.
    void momentPostare_data()
    {
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<QVariant>("ora");
        QTest::addColumn<QDateTime>("asteptat");
        const QDate zi(2025, 6, 12);
        QTest::newRow("absent") << zi << QVariant() << QDateTime(zi, QTime(10, 0));
        QTest::newRow("empty") << zi << QVariant(QString()) << QDateTime(zi, QTime(10, 0));
        QTest::newRow("hour only") << zi << QVariant(QStringLiteral("9")) << QDateTime(zi, QTime(9, 0));
        QTest::newRow("seconds ignored") << zi << QVariant(QStringLiteral("10:30:15"))
                                         << QDateTime(zi, QTime(10, 30));
        // The part that is no number is dropped and 15 moves up to be the hour, so the result is
        // 15:00 and not a quarter past something.
        QTest::newRow("non-number skipped") << zi << QVariant(QStringLiteral("x:15"))
                                            << QDateTime(zi, QTime(15, 0));
        // An hour that parses but does not exist falls back to the start of the day, not to the
        // default 10:00.
        QTest::newRow("no such hour") << zi << QVariant(QStringLiteral("25:00")) << zi.startOfDay();
        // 30 March 2025 skips 03:00-04:00 in Bucharest; 26 October 2025 repeats 03:00-04:00.
        QTest::newRow("skipped hour") << QDate(2025, 3, 30) << QVariant(QStringLiteral("03:30"))
                                      << QDateTime(QDate(2025, 3, 30), QTime(1, 0), Qt::UTC).toLocalTime();
        // 03:30 comes twice, at 00:30 UTC in summer time and at 01:30 UTC in winter time; the
        // first one is expected.
        QTest::newRow("repeated hour") << QDate(2025, 10, 26) << QVariant(QStringLiteral("03:30"))
                                       << QDateTime(QDate(2025, 10, 26), QTime(0, 30), Qt::UTC).toLocalTime();
    }
    void momentPostare()
    {
        QFETCH(QDate, zi);
        QFETCH(QVariant, ora);
        QFETCH(QDateTime, asteptat);
        PostareCampanie p;
        p.id = QStringLiteral("z01");
        p.data = zi;
        // An invalid QVariant leaves the hour unset, which keeps "absent" apart from "empty".
        if (ora.isValid())
            p.ora = ora.toString();
        QCOMPARE(Programare::momentPostare(p).toMSecsSinceEpoch(), asteptat.toMSecsSinceEpoch());
    }
};

QTEST_GUILESS_MAIN(TestProgramare)
#include "tst_programare.moc"
