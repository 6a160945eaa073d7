/*
 * Runs a table of post links through JurnalPublicari::idDinLink and checks which identifier, if
 * any, comes back for the given target. Each row holds a link, a target and the expected
 * identifier, and idDinLink() feeds them to the function one row at a time. A null QString in a
 * row stands for an absent value and becomes std::nullopt, so null and empty links are separate
 * cases. The rows without an identifier matter as much as the others, because they pin down where
 * a number in a link must not be taken for one.
 */
#include "mediudetest.h"
#include "scheduling/jurnalpublicari.h"

// The network's post identifier read back from a post link, per target kind.
class TestJurnalPublicari : public QObject
{
    Q_OBJECT

private slots:
    void idDinLink_data()
    {
        QTest::addColumn<QString>("link"); // null: no link
        QTest::addColumn<QString>("tinta");
        QTest::addColumn<QString>("id"); // null: none

        QTest::newRow("fără link") << QString() << "facebook" << QString();
        // Empty but not null, so the function receives a present optional with no text in it,
        // unlike the row above.
        QTest::newRow("text gol") << "" << "facebook" << QString();
        QTest::newRow("nu e adresă") << "https://www.facebook.com/101 555" << "facebook" << QString();

        // The target may carry a page after a slash, and the identifier keeps both halves around
        // the underscore.
        QTest::newRow("pagina Facebook, postare cu cifre și _") << "https://www.facebook.com/101_555" << "facebook/101" << "101_555";
        QTest::newRow("Facebook, doar cifre") << "https://m.facebook.com/987654321/" << "facebook" << "987654321";
        // The part after videos is the identifier, and the closing slash adds no further part.
        QTest::newRow("Facebook, filmul din videos")
            << "https://www.facebook.com/CofetariaDulce/videos/1234567890/" << "facebookVideo" << "1234567890";
        QTest::newRow("Facebook, videos înaintea cifrelor") << "https://www.facebook.com/videos/42" << "facebook" << "42";
        // Nothing follows videos here, so a search for the next part must not run past the end.
        QTest::newRow("Facebook, videos la sfârșit") << "https://www.facebook.com/CofetariaDulce/videos" << "facebook" << QString();
        // The same digits are accepted after videos, but not after reel.
        QTest::newRow("Facebook, reel") << "https://www.facebook.com/reel/1234567890" << "facebookVideo" << QString();
        QTest::newRow("Facebook, numele paginii") << "https://www.facebook.com/CofetariaDulce" << "facebook" << QString();
        QTest::newRow("Facebook, postare cu text")
            << "https://www.facebook.com/CofetariaDulce/posts/pfbid02abc" << "facebook" << QString();
        // %2F decodes to a slash. The path must count as one part, since splitting it after
        // decoding would offer 555 as an identifier.
        QTest::newRow("Facebook, bară codată în parte") << "https://www.facebook.com/101%2F555" << "facebook" << QString();

        QTest::newRow("YouTube, v") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42" << "youtube" << "dQw4w9WgXcQ";
        // Both forms are present and the v parameter wins over the path: Lung1, not Sh0rt.
        QTest::newRow("YouTube, v înaintea căii") << "https://www.youtube.com/shorts/Sh0rt?v=Lung1" << "youtube" << "Lung1";
        // An empty v counts as missing, so the part after shorts is used.
        QTest::newRow("YouTube, v gol") << "https://www.youtube.com/shorts/Sh0rt_-?v=" << "youtube" << "Sh0rt_-";
        QTest::newRow("YouTube, shorts") << "https://youtube.com/shorts/Sh0rt_-" << "youtube" << "Sh0rt_-";
        QTest::newRow("YouTube, link scurt") << "https://youtu.be/dQw4w9WgXcQ?si=abc" << "youtube" << "dQw4w9WgXcQ";
        QTest::newRow("YouTube, canal") << "https://www.youtube.com/@cofetaria" << "youtube" << QString();

        // The whole urn is kept with its colons, not only the number at its end.
        QTest::newRow("LinkedIn, update")
            << "https://www.linkedin.com/feed/update/urn:li:activity:7212345678901234567/" << "linkedin"
            << "urn:li:activity:7212345678901234567";
        QTest::newRow("LinkedIn, film") << "https://www.linkedin.com/feed/update/urn:li:ugcPost:72/" << "linkedinVideo" << "urn:li:ugcPost:72";
        QTest::newRow("LinkedIn, update la sfârșit") << "https://www.linkedin.com/feed/update" << "linkedin" << QString();
        // The number is inside a longer part and no update part precedes it, so it is not picked
        // out.
        QTest::newRow("LinkedIn, fără update")
            << "https://www.linkedin.com/posts/cofetaria_activity-7212345678901234567-AbCd" << "linkedin" << QString();

        QTest::newRow("Pinterest, pin") << "https://www.pinterest.com/pin/98765432/" << "pinterest" << "98765432";
        QTest::newRow("Pinterest, film") << "https://ro.pinterest.com/pin/98765432" << "pinterestVideo" << "98765432";

        QTest::newRow("Instagram") << "https://www.instagram.com/p/C7xYz_1aB2c/" << "instagram" << QString();
        // Digits alone would do for a facebook target; the target decides which form is looked
        // for.
        QTest::newRow("Threads cu cifre") << "https://www.threads.net/123456" << "threads" << QString();
        QTest::newRow("TikTok") << "https://www.tiktok.com/@cofetaria/video/7312345678901234567" << "tiktok" << QString();
        // A good Facebook link gives nothing when the target names no network.
        QTest::newRow("țintă goală") << "https://www.facebook.com/101_555" << "" << QString();
    }

    void idDinLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, tinta);
        QFETCH(QString, id);
        const std::optional<QString> gasit =
            JurnalPublicari::idDinLink(link.isNull() ? std::nullopt : std::optional<QString>(link), tinta);
        if (id.isNull())
            QCOMPARE(gasit, std::nullopt);
        else
            QCOMPARE(gasit, id);
    }
};

CORVALINA_TEST_MAIN(TestJurnalPublicari)
#include "tst_jurnalpublicari.moc"
