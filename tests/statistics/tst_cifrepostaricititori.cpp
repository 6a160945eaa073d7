/*
 * Checks how the per-post figure readers match logged posts to what each network lists, which
 * requests they send and which figure, note or error each post ends with. Before each test a new
 * loopback server and a full set of vault keys are put in place, and afterwards they are removed.
 * A test queues replies by path, builds log entries, waits for a reader, then compares one line of
 * text per record and often the exact list of requests. The recording store is shared by the whole
 * process, so it is reset before each test too.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/timp.h"
#include "server/conturi.h"
#include "server/statistici.h"
#include "statistics/cifrepostari.h"

#include <QJsonArray>
#include <QFile>
#include <QJsonDocument>
#include <QMutexLocker>

namespace {

// Builds one logged post. An id or link left out stays nullopt, which is what sends a reader to
// the network's list to find the post. The text is the same for all and plays no part in the
// comparisons.
PostarePublicata intrareCititori(const QString &tinta, const QString &sursa, const QDateTime &data,
                                 std::optional<QString> id = std::nullopt, std::optional<QString> link = std::nullopt)
{
    PostarePublicata p;
    p.tinta = tinta;
    p.sursa = sursa;
    p.id = std::move(id);
    p.link = std::move(link);
    p.data = data;
    p.text = QStringLiteral("Seară de jazz la Boabe Bune 🎷👩‍👩‍👧 🇷🇴");
    return p;
}

// Keeps the order of c.cifre, so a comparison also fails when a reader gives the right figures in
// another order. With no figures the result is empty.
QString cifreCititori(const CifrePostare &c)
{
    QStringList r;
    for (const CifraStatistica &f : c.cifre)
        r << f.eticheta + "=" + QString::number(f.valoare);
    return r.join(',');
}

// One record as one line: its note, else its error, else what was found and the figures.
QString descriereCititori(const CifrePostare &c)
{
    if (c.nota)
        return *c.nota;
    if (c.eroare)
        return "eroare " + *c.eroare;
    // The "-" stands for an empty idGasit: a post that already had its id in the log gives "id -
    // ...", one found through a list gives "id m1 ...". A record without figures ends in a bare
    // space, "id - ".
    return "id " + c.idGasit.value_or("-") + " " + cifreCititori(c);
}

// Takes pairs rather than an object so that the reply keeps the order written in the test. The
// values are QJsonValue because some rows send a number as text, such as "1".
QJsonObject insightsCititori(const QList<QPair<QString, QJsonValue>> &valori)
{
    QJsonArray data;
    for (const auto &[nume, valoare] : valori)
        data.append(QJsonObject{{"name", nume}, {"total_value", QJsonObject{{"value", valoare}}}});
    return {{"data", data}};
}

// Wraps the message as error.message. The LinkedIn test does not use it, since there the message
// sits at the top level of the reply.
QJsonObject refuzCititori(const QString &mesaj)
{
    return {{"error", QJsonObject{{"message", mesaj}}}};
}

// Whole seconds, so that a moment written by the networks (to the second) is exactly it.
QDateTime laSecundaCititori(const QDateTime &t)
{
    // The result is in UTC, so its ISO text ends in a single "Z", which potrivire() cuts off to
    // try other zone endings.
    return QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch(), Qt::UTC);
}

// These three are compared whole with the note of a record, so a change of wording in the readers
// has to be made here as well.
const QString negasitInstagram = QStringLiteral("Postarea nu s-a găsit în contul de Instagram.");
const QString negasitStory = QStringLiteral("Story-ul nu s-a găsit printre story-urile live.");
const QString expiratStory = QStringLiteral("Story-ul a expirat înainte să i se culeagă cifrele (rețeaua le dă doar 24 de ore).");

} // namespace

// The per-post readers of Instagram, Threads, YouTube, stories and LinkedIn on a loopback network.
class TestCifrePostariCititori : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // One fixed business owns every key these tests write; cleanup() erases the keys under this
    // same id.
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{7a1c2e3f-4b5d-4c6e-8f70-81a2b3c4d5e6}"));

    // Gives one line per request, the authorization header and then the full target with its
    // query. Comparing the whole list checks the token, the escaping, the order and the absence of
    // extra requests at once.
    QStringList tinte() const
    {
        QStringList r;
        for (const ServerDeTest::Cerere &c : m_server->cereri())
            r << QString::fromUtf8(c.antet("authorization")) + " " + QString::fromUtf8(c.tinta);
        return r;
    }

    // The key counts as received now and valid for 3600 seconds. The YouTube and LinkedIn tests
    // count their requests exactly, so a key that needed renewing would upset those counts.
    QJsonObject cheieProaspata(const QString &token) const
    {
        return {{"access_token", token}, {"primitLa", Conturi::acumMs()}, {"expires_in", 3600}};
    }

private slots:
    // Qt Test runs this before each test function and before each data row, so replies queued and
    // requests seen in one row do not reach the next.
    void init()
    {
        m_server = new ServerDeTest(this);
        // Has to come before any reader is called, so that the requests go to this test's server.
        toateInterfeteleSpre(m_server->adresa());
        // The id 1784 is the account in the path /1784/stories. The media list uses "me" and does
        // without it.
        scrieInSeif(m_firma, Retea::instagram, {{"access_token", "tok-ig"}, {"cont", QJsonObject{{"id", "1784"}}}});
        scrieInSeif(m_firma, Retea::threads, {{"access_token", "tok-th"}});
        scrieInSeif(m_firma, Retea::youtube, cheieProaspata("tok-yt"));
        QJsonObject linkedin = cheieProaspata("tok-li");
        linkedin.insert("pagina", QJsonObject{{"id", "urn:li:organization:123"}, {"nume", "Boabe Bune ☕"}});
        scrieInSeif(m_firma, Retea::linkedin, linkedin);
        // Both pages have their own token but only 101 is ticked in paginiAlese. Page 303 is there
        // to show that a story is read from a page that is not ticked.
        scrieInSeif(m_firma, Retea::facebook,
                    {{"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", "Boabe Bune ☕"}, {"access_token", "tok-101"}},
                                           QJsonObject{{"id", "303"}, {"nume", "Boabe Bune Cluj 🇷🇴"}, {"access_token", "tok-303"}}}},
                     {"paginiAlese", QJsonArray{"101"}}});
        // Turns recording off again, because linkedinInregistrat() leaves it on with replies still
        // held.
        Statistici::Brut::comun().reseteaza(false);
    }
    // A failed QCOMPARE only returns from the test function, so this still runs and the vault is
    // emptied. The server is deleted here because its parent, the test object, lives until the
    // last test.
    void cleanup()
    {
        for (const Retea r : {Retea::instagram, Retea::threads, Retea::youtube, Retea::linkedin, Retea::facebook})
            Seif::sterge(m_firma, r);
        delete m_server;
    }

    // How a post, a reel or a story is matched to what the network lists, and when a story is too
    // old to ask for. `decalaj` is the listed moment minus the logged one.
    void potrivire_data()
    {
        // Ages and offsets are in seconds. `zona` replaces the final "Z" of the listed moment; an
        // empty `tip` or `permalink` leaves that field out of the reply, and an empty `id` or
        // `link` means the log has none.
        QTest::addColumn<QString>("fel");
        QTest::addColumn<int>("varsta");
        QTest::addColumn<int>("decalaj");
        QTest::addColumn<QString>("zona");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("permalink");
        QTest::addColumn<QString>("asteptat");

        // A figure of 0 is still a figure, so Salvări=0 must appear. The reply also carries
        // total_interactions, which is not expected among a post's figures.
        const QString gasitIg = "id m1 Vizualizări=7,Salvări=0";
        // The window for posts is open at its end: 1199 seconds to either side is a match, 1200 is
        // not.
        QTest::newRow("postare la 1199 s") << "instagram" << 3600 << 1199 << "Z" << "" << "" << "" << "" << gasitIg;
        QTest::newRow("postare la -1199 s") << "instagram" << 3600 << -1199 << "Z" << "" << "" << "" << "" << gasitIg;
        QTest::newRow("postare la 1200 s") << "instagram" << 3600 << 1200 << "Z" << "" << "" << "" << "" << negasitInstagram;
        QTest::newRow("postare +0000") << "instagram" << 3600 << 0 << "+0000" << "" << "" << "" << "" << gasitIg;
        // The same instant, offset 0, yet no match: a listed moment with fractions of a second is
        // not accepted, while "Z" and "+0000" are.
        QTest::newRow("postare cu fracțiuni") << "instagram" << 3600 << 0 << ".000Z" << "" << "" << "" << "" << negasitInstagram;
        // A plain post accepts a missing type or FEED and turns down REELS and STORY, even when
        // the moment is exactly right.
        QTest::newRow("postare FEED") << "instagram" << 3600 << 0 << "Z" << "FEED" << "" << "" << "" << gasitIg;
        QTest::newRow("postare REELS") << "instagram" << 3600 << 0 << "Z" << "REELS" << "" << "" << "" << negasitInstagram;
        QTest::newRow("postare STORY") << "instagram" << 3600 << 0 << "Z" << "STORY" << "" << "" << "" << negasitInstagram;
        // A reel is stricter than a post: the type must be REELS, and a missing type does not
        // count as one.
        QTest::newRow("reel REELS") << "instagramReel" << 3600 << 0 << "Z" << "REELS" << "" << "" << "" << gasitIg;
        QTest::newRow("reel STORY") << "instagramReel" << 3600 << 0 << "Z" << "STORY" << "" << "" << "" << negasitInstagram;
        QTest::newRow("reel fără tip") << "instagramReel" << 3600 << 0 << "Z" << "" << "" << "" << "" << negasitInstagram;
        // The link decides over the time. At 5000 seconds the moment is far outside the window,
        // and the post is still found because the two links differ only by the final slash.
        QTest::newRow("permalink cu bară") << "instagram" << 3600 << 5000 << "Z" << "" << ""
                                           << "https://www.instagram.com/p/Cx1ăB" << "https://www.instagram.com/p/Cx1ăB/" << gasitIg;
        // A query makes the links differ, and the exact moment, offset 0, does not rescue the
        // match.
        QTest::newRow("permalink cu interogare") << "instagram" << 3600 << 0 << "Z" << "" << ""
                                                 << "https://www.instagram.com/p/Cx1ăB/"
                                                 << "https://www.instagram.com/p/Cx1ăB/?igsh=abc" << negasitInstagram;

        // Stories do ask for total_interactions, but the 3 sent back is not expected among the
        // figures.
        const QString gasitIgStory = "id s1 Vizualizări=7";
        // Stories have a wider window than posts, open at 1800 seconds instead of 1200.
        QTest::newRow("story la 1799 s") << "instagramStory" << 3600 << 1799 << "Z" << "" << "" << "" << "" << gasitIgStory;
        QTest::newRow("story la -1799 s") << "instagramStory" << 3600 << -1799 << "Z" << "" << "" << "" << "" << gasitIgStory;
        QTest::newRow("story la 1800 s") << "instagramStory" << 3600 << 1800 << "Z" << "" << "" << "" << "" << negasitStory;
        QTest::newRow("story +0000") << "instagramStory" << 3600 << 0 << "+0000" << "" << "" << "" << "" << gasitIgStory;
        // With its own id the story needs no match, hence "id -". The id does not help past the
        // limit: 24 hours are 86400 seconds, so 86399 is still read and 86400 is expired.
        QTest::newRow("story cu id la 86399 s") << "instagramStory" << 86399 << 0 << "Z" << "" << "s1" << "" << ""
                                                << "id - Vizualizări=7";
        QTest::newRow("story cu id la 86400 s") << "instagramStory" << 86400 << 0 << "Z" << "" << "s1" << "" << "" << expiratStory;

        // The page id travels in the kind, after the slash. `zona` stays empty in these rows
        // because this list gives its moments as seconds since the epoch.
        const QString gasitFbStory = "id p1 Vizualizări=7,Interacțiuni=2";
        QTest::newRow("story Facebook la 1799 s") << "facebookStory/303" << 3600 << 1799 << "" << "" << "" << "" << "" << gasitFbStory;
        // The offset is negative here, so this row tests the early edge of the window and the row
        // above the late one.
        QTest::newRow("story Facebook la 1800 s") << "facebookStory/303" << 3600 << -1800 << "" << "" << "" << "" << "" << negasitStory;
        QTest::newRow("story Facebook la 86399 s") << "facebookStory/303" << 86399 << 0 << "" << "" << "" << "" << "" << gasitFbStory;
        QTest::newRow("story Facebook la 86400 s") << "facebookStory/303" << 86400 << 0 << "" << "" << "" << "" << "" << expiratStory;
    }
    void potrivire()
    {
        QFETCH(QString, fel);
        QFETCH(int, varsta);
        QFETCH(int, decalaj);
        QFETCH(QString, zona);
        QFETCH(QString, tip);
        QFETCH(QString, id);
        QFETCH(QString, link);
        QFETCH(QString, permalink);
        QFETCH(QString, asteptat);

        // The ages are exact to the millisecond; a story matched by time is logged to the second,
        // as the networks write their moments.
        QDateTime data = QDateTime::currentDateTimeUtc().addSecs(-varsta);
        // Young entries lose their fraction, so that offsets such as 1199 and 1200 are exact. Near
        // a day the fraction is kept: cutting it could add up to 999 ms to an age of 86399
        // seconds, and the time the test itself takes might then push the story past 86400.
        if (varsta < 86000)
            data = laSecundaCititori(data);
        const QDateTime listat = laSecundaCititori(data).addSecs(decalaj);
        QString moment = listat.toString(Qt::ISODate);
        // UTC text ends in "Z"; dropping that one character and adding `zona` gives, for example,
        // "...T10:00:00+0000".
        moment.chop(1);
        moment += zona;

        // Fields are added only when the row has a value, because a missing media_product_type and
        // an empty one need not mean the same to a reader.
        QJsonObject media{{"id", "m1"}, {"timestamp", moment}};
        if (!tip.isEmpty())
            media.insert("media_product_type", tip);
        if (!permalink.isEmpty())
            media.insert("permalink", permalink);
        // Replies for posts, Instagram stories and Facebook stories are queued in every row,
        // whatever its kind. Replies are chosen by path without the query, so the unused ones do
        // no harm.
        m_server->raspundeJson("/v26.0/me/media", 200, QJsonObject{{"data", QJsonArray{media}}});
        m_server->raspundeJson("/v26.0/m1/insights", 200, insightsCititori({{"views", 7}, {"saved", 0}, {"total_interactions", 3}}));
        m_server->raspundeJson("/v26.0/1784/stories", 200, QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "s1"}, {"timestamp", moment}}}}});
        m_server->raspundeJson("/v26.0/s1/insights", 200, insightsCititori({{"views", 7}, {"total_interactions", 3}}));
        m_server->raspundeJson("/v26.0/303/stories", 200,
                               QJsonObject{{"data", QJsonArray{QJsonObject{{"post_id", "p1"}, {"creation_time", listat.toSecsSinceEpoch()},
                                                                           {"status", "PUBLISHED"}}}}});
        m_server->raspundeJson("/v26.0/p1/insights", 200, insightsCititori({{"story_media_view", 7}, {"story_interaction", 2}}));

        // Empty strings become nullopt; an id that is present but empty would be a different case
        // from one that is missing.
        const PostarePublicata p = intrareCititori(fel, "mac:1", data, id.isEmpty() ? std::nullopt : std::optional(id),
                                                   link.isEmpty() ? std::nullopt : std::optional(link));
        const QList<CifrePostare> cifre = asteapta(Statistici::cifreDupaFel(primaParteCheie(fel), {p}, m_firma));
        QCOMPARE(cifre.size(), 1);
        // The record's key keeps the whole kind with its page, for example
        // "mac:1|facebookStory/303", although the reader was chosen from primaParteCheie(fel).
        QCOMPARE(cifre.at(0).cheie, "mac:1|" + fel);
        QCOMPARE(descriereCititori(cifre.at(0)), asteptat);
        // Expiry is decided from the logged moment alone, before the list or the story's own
        // figures are asked for.
        if (asteptat == expiratStory)
            QVERIFY(m_server->cereri().isEmpty());
    }

    // A failed media list leaves only the posts without an id unfound; posts with one are read.
    void instagramFaraLista()
    {
        const QDateTime data = laSecundaCititori(QDateTime::currentDateTimeUtc().addDays(-2));
        m_server->raspundeJson("/v26.0/me/media", 500, refuzCititori("Eroare temporară"));
        m_server->raspundeJson("/v26.0/17/insights", 200, insightsCititori({{"views", 120}, {"likes", 9}}));
        // Both spellings of the path are answered. If the id were put in unescaped, the mismatch
        // would then show in the request list below, not as an unanswered request.
        for (const QString cale : {"/v26.0/18%2F..%2Fme/insights", "/v26.0/18/../me/insights"})
            m_server->raspundeJson(cale, 400, refuzCititori("Media nu există 🙈"));
        const QList<CifrePostare> cifre =
            asteapta(Statistici::cifreInstagram({intrareCititori("instagram", "mac:1", data),
                                                 intrareCititori("instagram", "mac:2", data, QStringLiteral("17")),
                                                 intrareCititori("instagram", "mac:3", data, QStringLiteral("18/../me"))},
                                                m_firma));
        // One list request comes first, then one per known id. The slashes of "18/../me" must
        // travel as %2F, otherwise the id would become several pieces of the path.
        QCOMPARE(tinte(), (QStringList{"Bearer tok-ig /v26.0/me/media?fields=id,permalink,timestamp,media_product_type&limit=100",
                                       "Bearer tok-ig /v26.0/17/insights?metric=views,reach,likes,comments,shares,saved",
                                       "Bearer tok-ig /v26.0/18%2F..%2Fme/insights?metric=views,reach,likes,comments,shares,saved"}));
        // The refused list shows up as a plain "not found" note for mac:1, while the refusal for
        // mac:3's own figures is that record's error.
        QCOMPARE(descriereCititori(cifre.at(0)), negasitInstagram);
        QCOMPARE(descriereCititori(cifre.at(1)), QString("id - Vizualizări=120,Aprecieri=9"));
        QCOMPARE(descriereCititori(cifre.at(2)), QString("eroare Media nu există 🙈"));

        // With every id known the list is not asked for; without a key nothing is asked at all.
        m_server->golesteCererile();
        asteapta(Statistici::cifreInstagram({intrareCititori("instagramReel", "mac:2", data, QStringLiteral("17"))}, m_firma));
        QCOMPARE(m_server->cereri().size(), 1);
        Seif::sterge(m_firma, Retea::instagram);
        m_server->golesteCererile();
        const QList<CifrePostare> faraCheie =
            asteapta(Statistici::cifreInstagram({intrareCititori("instagram", "mac:2", data, QStringLiteral("17"))}, m_firma));
        QVERIFY(m_server->cereri().isEmpty());
        // A missing key is an error, not a note, even though the post has its id.
        QCOMPARE(descriereCititori(faraCheie.at(0)), QString("eroare Instagram nu e conectat."));
    }

    // Expired stories come first; the first live story in the window decides, even without an id.
    void storyuriInstagram()
    {
        const QDateTime acum = laSecundaCititori(QDateTime::currentDateTimeUtc());
        const QDateTime vechi = acum.addDays(-2);
        const QDateTime a = acum.addSecs(-3600);
        const QDateTime e = acum.addSecs(-7200);
        const auto text = [](const QDateTime &t) { return t.toString(Qt::ISODate); };
        // The empty entry and the one without a timestamp are passed over. For mac:a the entry 60
        // seconds off comes before s2, which is exact, and it has no id, so the story counts as
        // not found. For mac:e the entries near `a` are at least 3600 seconds away, outside the
        // 1800 window, so s3 is the match.
        m_server->raspundeJson("/v26.0/1784/stories", 200,
                               QJsonObject{{"data", QJsonArray{QJsonObject{}, QJsonObject{{"id", "s0"}},
                                                               QJsonObject{{"timestamp", text(a.addSecs(60))}},
                                                               QJsonObject{{"id", "s2"}, {"timestamp", text(a)}},
                                                               QJsonObject{{"id", "s3"}, {"timestamp", text(e)}}}}});
        m_server->raspundeJson("/v26.0/s7/insights", 200, insightsCititori({{"views", 40}, {"shares", 1}}));
        m_server->raspundeJson("/v26.0/s3/insights", 200, insightsCititori({{"reach", 30}, {"replies", 2}}));

        const QList<CifrePostare> cifre = asteapta(Statistici::cifreInstagramStory(
            {intrareCititori("instagramStory", "mac:a", a), intrareCititori("instagramStory", "mac:b", vechi),
             intrareCititori("instagramStory", "mac:c", a, QStringLiteral("s7")), intrareCititori("instagramStory", "mac:d", vechi),
             intrareCititori("instagramStory", "mac:e", e)},
            m_firma));
        // The keys go into the lines because the records do not come back in the order given: a,
        // b, c, d, e becomes b, d, a, c, e.
        QStringList r;
        for (const CifrePostare &c : cifre)
            r << c.cheie + " " + descriereCititori(c);
        QCOMPARE(r, (QStringList{"mac:b|instagramStory " + expiratStory, "mac:d|instagramStory " + expiratStory,
                                 "mac:a|instagramStory " + negasitStory, "mac:c|instagramStory id - Vizualizări=40,Distribuiri=1",
                                 "mac:e|instagramStory id s3 Oameni ajunși=30,Comentarii=2"}));
        // The list is asked once for both stories without an id. Nothing is sent for s2, nor for
        // the two expired stories.
        QCOMPARE(tinte(), (QStringList{"Bearer tok-ig /v26.0/1784/stories?fields=id,timestamp",
                                       "Bearer tok-ig /v26.0/s7/insights?metric=views,reach,replies,shares,total_interactions",
                                       "Bearer tok-ig /v26.0/s3/insights?metric=views,reach,replies,shares,total_interactions"}));

        // No account id: the live stories are not connected, the expired keep their note.
        scrieInSeif(m_firma, Retea::instagram, {{"access_token", "tok-ig"}});
        m_server->golesteCererile();
        const QList<CifrePostare> faraCont = asteapta(Statistici::cifreInstagramStory(
            {intrareCititori("instagramStory", "mac:a", a), intrareCititori("instagramStory", "mac:b", vechi)}, m_firma));
        QVERIFY(m_server->cereri().isEmpty());
        // The expired mac:b was given second and comes back first, so index 0 is that one.
        QCOMPARE(descriereCititori(faraCont.at(0)), expiratStory);
        QCOMPARE(descriereCititori(faraCont.at(1)), QString("eroare Instagram nu e conectat."));
    }

    // Each Facebook story asks its own page's list, also when two share a page; a page that is not
    // ticked is read, one missing from the business is an error.
    void storyuriFacebook()
    {
        const QDateTime a = laSecundaCititori(QDateTime::currentDateTimeUtc().addSecs(-3600));
        // The first entry has a moment that cannot be read and must be passed over. The second
        // writes its seconds as text and not as a number, 30 seconds off, and both forms have to
        // work. This single reply also serves the second request to the same path.
        m_server->raspundeJson("/v26.0/303/stories", 200,
                               QJsonObject{{"data", QJsonArray{QJsonObject{{"post_id", "p0"}, {"creation_time", "niciodată"}},
                                                               QJsonObject{{"post_id", "303_9/x"},
                                                                           {"creation_time", QString::number(a.toSecsSinceEpoch() + 30)}}}}});
        for (const QString cale : {"/v26.0/303_9%2Fx/insights", "/v26.0/303_9/x/insights"})
            m_server->raspundeJson(cale, 200, insightsCititori({{"story_total_media_view_unique", 12}}));
        m_server->raspundeJson("/v26.0/101/stories", 500, refuzCititori("Eroare"));

        // The first two share page 303; mac:3 names no page, mac:4 names one the business does not
        // have, and mac:5 uses a page whose list is refused.
        const QList<CifrePostare> cifre = asteapta(Statistici::cifreFacebookStory(
            {intrareCititori("facebookStory/303", "mac:1", a), intrareCititori("facebookStory/303", "mac:2", a),
             intrareCititori("facebookStory", "mac:3", a), intrareCititori("facebookStory/999", "mac:4", a),
             intrareCititori("facebookStory/101", "mac:5", a)},
            m_firma));
        const QString metrici = "/insights?metric=story_media_view,story_total_media_view_unique,story_interaction";
        // The list of page 303 is fetched again for the second story. The stories with no page or
        // an unknown one send nothing, and each request carries the token of its own page.
        QCOMPARE(tinte(), (QStringList{"Bearer tok-303 /v26.0/303/stories?fields=post_id,creation_time,status",
                                       "Bearer tok-303 /v26.0/303_9%2Fx" + metrici,
                                       "Bearer tok-303 /v26.0/303/stories?fields=post_id,creation_time,status",
                                       "Bearer tok-303 /v26.0/303_9%2Fx" + metrici,
                                       "Bearer tok-101 /v26.0/101/stories?fields=post_id,creation_time,status"}));
        QStringList r;
        for (const CifrePostare &c : cifre)
            r << descriereCititori(c);
        // A refused list ends as the "not found" note for mac:5, not as an error with the
        // network's message.
        QCOMPARE(r, (QStringList{"id 303_9/x Oameni ajunși=12", "id 303_9/x Oameni ajunși=12", "eroare Pagina nu mai e în Setări.",
                                 "eroare Pagina nu mai e în Setări.", negasitStory}));
    }

    void threadsInsights_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("corp");
        QTest::addColumn<QString>("asteptat");

        // This is a note, so descriereCititori() gives it without "eroare". It is chosen by the
        // text of the refusal, "(#10)" or "PERMISSION"; other refusals keep the network's own
        // message.
        const QString reconectare = "Conectează din nou Threads din Setări, pentru cifre.";
        QTest::newRow("(#10)") << 400 << refuzCititori("Application does not have access (#10)") << reconectare;
        QTest::newRow("PERMISSION") << 403 << refuzCititori("Missing PERMISSION threads_manage_insights") << reconectare;
        QTest::newRow("altă eroare") << 500 << refuzCititori("Eroare internă 🙈") << "eroare Eroare internă 🙈";
        // Reposts and quotes are added into one figure: 2 + "1" = 3, so a number sent as text has
        // to count.
        QTest::newRow("distribuiri adunate")
            << 200 << insightsCititori({{"views", 50}, {"replies", 4}, {"reposts", 2}, {"quotes", "1"}})
            << "id - Vizualizări=50,Comentarii=4,Distribuiri=3";
        // The summed figure is given even when none of its parts came, while views and replies are
        // left out when missing.
        QTest::newRow("răspuns gol") << 200 << QJsonObject{} << "id - Distribuiri=0";
    }
    void threadsInsights()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, corp);
        QFETCH(QString, asteptat);
        // As with Instagram, both spellings are answered, so the check of the request list is what
        // shows whether "t/1" stayed one piece of the path.
        for (const QString cale : {"/v1.0/t%2F1/insights", "/v1.0/t/1/insights"})
            m_server->raspundeJson(cale, status, corp);
        const QList<CifrePostare> cifre = asteapta(Statistici::cifreThreads(
            {intrareCititori("threadsVideo", "mac:1", QDateTime::currentDateTimeUtc(), QStringLiteral("t/1"),
                             QStringLiteral("https://www.threads.net/@boabe/post/Cx9"))},
            m_firma));
        // The entry has a link too, but its id is enough and the list is not asked for.
        QCOMPARE(tinte(), QStringList{"Bearer tok-th /v1.0/t%2F1/insights?metric=views,likes,replies,reposts,quotes,shares"});
        QCOMPARE(descriereCititori(cifre.at(0)), asteptat);
    }

    // Posts without an id are looked up by their link's last piece, one list request each.
    void threadsDupaLink()
    {
        const QDateTime data = QDateTime::currentDateTimeUtc();
        // The wanted post is last, so taking the first entry would fail. The FARAID entry matches
        // a link but has no id, so there is nothing to ask figures for.
        m_server->raspundeJson("/v1.0/me/threads", 200,
                               QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "a1"}, {"permalink", "https://www.threads.net/@boabe/post/AAA"}},
                                                               QJsonObject{{"permalink", "https://www.threads.net/@boabe/post/FARAID"}},
                                                               QJsonObject{{"id", "c3"}, {"permalink", "https://www.threads.net/@boabe/post/CCC"}}}}});
        m_server->raspundeJson("/v1.0/c3/insights", 200, insightsCititori({{"likes", 6}}));

        // The first link ends in a slash that must not count as an empty last piece. The third has
        // nothing after the host and the fourth entry has no link, so those two cannot be looked
        // up.
        const QList<CifrePostare> cifre = asteapta(Statistici::cifreThreads(
            {intrareCititori("threads", "mac:1", data, std::nullopt, QStringLiteral("https://www.threads.net/@boabe/post/CCC/")),
             intrareCititori("threads", "mac:2", data, std::nullopt, QStringLiteral("https://www.threads.net/@boabe/post/FARAID")),
             intrareCititori("threads", "mac:3", data, std::nullopt, QStringLiteral("https://www.threads.net/")),
             intrareCititori("threads", "mac:4", data)},
            m_firma));
        const QString lista = "Bearer tok-th /v1.0/me/threads?fields=id,permalink&limit=100";
        // Two list requests, for mac:1 and mac:2, with the figures of c3 between them: each post
        // is finished before the next one starts.
        QCOMPARE(tinte(), (QStringList{lista, "Bearer tok-th /v1.0/c3/insights?metric=views,likes,replies,reposts,quotes,shares", lista}));
        QStringList r;
        for (const CifrePostare &c : cifre)
            r << descriereCititori(c);
        const QString negasit = "Postarea nu s-a găsit în contul de Threads.";
        QCOMPARE(r, (QStringList{"id c3 Aprecieri=6,Distribuiri=0", negasit, negasit, negasit}));

        Seif::sterge(m_firma, Retea::threads);
        m_server->golesteCererile();
        const QList<CifrePostare> faraCheie =
            asteapta(Statistici::cifreThreads({intrareCititori("threads", "mac:1", data, QStringLiteral("c3"))}, m_firma));
        QVERIFY(m_server->cereri().isEmpty());
        QCOMPARE(descriereCititori(faraCheie.at(0)), QString("eroare Threads nu e conectat."));
    }

    // 120 distinct ids in three batches; a repeated id is asked once and fills both records; ids
    // stay single query values.
    void youtubeInLoturi()
    {
        QList<PostarePublicata> intrari;
        const QDateTime data = QDateTime::currentDateTimeUtc();
        // The ids are padded to three digits, v000 to v118, which makes 119. With "a&b,c" there
        // are 120 distinct ones; the repeated v000 and the entry without an id add none.
        for (int i = 0; i < 119; ++i)
            intrari << intrareCititori("youtube", QString("mac:%1").arg(i), data, QString("v%1").arg(i, 3, 10, QLatin1Char('0')));
        intrari << intrareCititori("youtube", "mac:ciudat", data, QStringLiteral("a&b,c"));
        intrari << intrareCititori("youtube", "mac:dublura", data, QStringLiteral("v000"));
        intrari << intrareCititori("youtube", "mac:faraid", data);
        // Two replies serve three requests, the last one being given again. The third batch, where
        // "a&b,c" is, thus gets the second reply. v001 is listed without statistics on purpose.
        m_server->raspundeJson(
            "/youtube/v3/videos", 200,
            QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "v000"}, {"statistics", QJsonObject{{"viewCount", "1200"}, {"commentCount", 4}}}},
                                             QJsonObject{{"id", "v001"}}}}});
        m_server->raspundeJson("/youtube/v3/videos", 200,
                               QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "a&b,c"}, {"statistics", QJsonObject{{"likeCount", 3}}}}}}});

        const QList<CifrePostare> cifre = asteapta(Statistici::cifreYouTube(intrari, m_firma));
        QCOMPARE(m_server->cereri().size(), 3);
        QList<qsizetype> loturi;
        for (const ServerDeTest::Cerere &c : m_server->cereri()) {
            QCOMPARE(c.antet("authorization"), QByteArray("Bearer tok-yt"));
            // The batches begin with v000, v050 and v100, so each id list starts with "v".
            QVERIFY(c.tinta.startsWith("/youtube/v3/videos?part=statistics&id=v"));
            // Counting by commas works only because the comma inside "a&b,c" is sent as %2C;
            // unescaped, the last batch would count 21 instead of 20.
            loturi << c.tinta.split('=').last().split(',').size();
        }
        QCOMPARE(loturi, (QList<qsizetype>{50, 50, 20}));
        QVERIFY(m_server->cereri().at(2).tinta.endsWith(",v118,a%26b%2Cc"));

        QCOMPARE(cifre.size(), intrari.size());
        QCOMPARE(descriereCititori(cifre.at(0)), QString("id - Vizualizări=1200,Comentarii=4"));
        // Index 120 is the repeated v000, index 119 is "a&b,c" and index 121 is the entry without
        // an id.
        QCOMPARE(descriereCititori(cifre.at(120)), descriereCititori(cifre.at(0)));
        QCOMPARE(descriereCititori(cifre.at(119)), QString("id - Aprecieri=3"));
        // Three different causes give the same note: v001 came without statistics, v002 is not in
        // the reply, and the last entry has no id.
        for (const int i : {1, 2, 121})
            QCOMPARE(descriereCititori(cifre.at(i)), QString("Filmul nu s-a găsit pe canal."));
    }

    // A failing second batch leaves no figures at all, not even those of the first.
    void youtubeLotEsuat()
    {
        QList<PostarePublicata> intrari;
        // 120 ids need three batches, so the refusal falls on the middle one.
        for (int i = 0; i < 120; ++i)
            intrari << intrareCititori("youtube", QString("mac:%1").arg(i), QDateTime::currentDateTimeUtc(), QString("v%1").arg(i));
        m_server->raspundeJson("/youtube/v3/videos", 200,
                               QJsonObject{{"items", QJsonArray{QJsonObject{{"id", "v0"}, {"statistics", QJsonObject{{"viewCount", 1}}}}}}});
        m_server->raspundeJson("/youtube/v3/videos", 403, refuzCititori("Cota zilnică s-a terminat"));
        const QList<CifrePostare> cifre = asteapta(Statistici::cifreYouTube(intrari, m_firma));
        // The third batch is not sent once the second is refused.
        QCOMPARE(m_server->cereri().size(), 2);
        for (const CifrePostare &c : cifre)
            QCOMPARE(descriereCititori(c), QString("eroare Cota zilnică s-a terminat"));

        // Without any id neither the token nor the network is asked.
        Seif::sterge(m_firma, Retea::youtube);
        m_server->golesteCererile();
        const QList<CifrePostare> faraId =
            asteapta(Statistici::cifreYouTube({intrareCititori("youtube", "mac:1", QDateTime::currentDateTimeUtc())}, m_firma));
        QVERIFY(m_server->cereri().isEmpty());
        // The missing id is noticed before the missing key, so the answer is the "not found" note
        // and not an error about the connection.
        QCOMPARE(descriereCititori(faraId.at(0)), QString("Filmul nu s-a găsit pe canal."));
    }

    void linkedin_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("pagina");
        QTest::addColumn<QByteArray>("lista");
        QTest::addColumn<QString>("asteptat");

        // The reply has impressionCount 0 and clickCount "7": a zero is shown and a number written
        // as text is read.
        const QString cifre = "id - Vizualizări=0,Clicuri=7";
        const QString faraId = "Postarea nu are ID; cifrele nu se pot aduce.";
        QTest::newRow("share") << "urn:li:share:456" << true << QByteArray("&shares=List(urn%3Ali%3Ashare%3A456)") << cifre;
        QTest::newRow("ugcPost") << "urn:li:ugcPost:789" << true << QByteArray("&ugcPosts=List(urn%3Ali%3AugcPost%3A789)") << cifre;
        // Only the ugcPost URN has its own parameter here; an activity goes under "shares" like a
        // share.
        QTest::newRow("activity") << "urn:li:activity:7012" << true << QByteArray("&shares=List(urn%3Ali%3Aactivity%3A7012)") << cifre;
        // Left unescaped, "&" would begin a new parameter, ")" would close List( early and "#"
        // would cut off the query. "ă" is sent as its two UTF-8 bytes, %C4%83.
        QTest::newRow("cu &, ) și #") << "urn:li:share:4&x=1)#ă" << true
                                      << QByteArray("&shares=List(urn%3Ali%3Ashare%3A4%26x%3D1%29%23%C4%83)") << cifre;
        QTest::newRow("număr gol") << "456" << true << QByteArray() << faraId;
        // The prefix is compared with case, so a URN in capitals is treated like a missing id.
        QTest::newRow("URN cu majuscule") << "URN:LI:share:456" << true << QByteArray() << faraId;
        QTest::newRow("fără id") << "" << true << QByteArray() << faraId;
        // Both the id and the page are missing, and the page's error is the one that shows, so the
        // page is checked first.
        QTest::newRow("fără pagină") << "" << false << QByteArray() << "eroare Pagina de firmă LinkedIn nu e aleasă.";
    }
    void linkedin()
    {
        QFETCH(QString, id);
        QFETCH(bool, pagina);
        QFETCH(QByteArray, lista);
        QFETCH(QString, asteptat);
        // Writes over the key from init() with one that has no page.
        if (!pagina)
            scrieInSeif(m_firma, Retea::linkedin, cheieProaspata("tok-li"));
        m_server->raspundeJson("/rest/organizationalEntityShareStatistics", 200,
                               QJsonObject{{"elements", QJsonArray{QJsonObject{
                                                            {"totalShareStatistics", QJsonObject{{"impressionCount", 0}, {"clickCount", "7"}}}}}}});

        const QList<CifrePostare> cifre = asteapta(Statistici::cifreLinkedIn(
            {intrareCititori("linkedin", "mac:1", QDateTime::currentDateTimeUtc(), id.isEmpty() ? std::nullopt : std::optional(id))},
            m_firma));
        QCOMPARE(descriereCititori(cifre.at(0)), asteptat);
        // A row without an expected list is one that must stop before the network is asked.
        if (lista.isEmpty()) {
            QVERIFY(m_server->cereri().isEmpty());
            return;
        }
        // A single request also shows that the fresh key was used as it is.
        QCOMPARE(m_server->cereri().size(), 1);
        const ServerDeTest::Cerere &c = m_server->cereri().at(0);
        QCOMPARE(c.tinta, "/rest/organizationalEntityShareStatistics?q=organizationalEntity&organizationalEntity=urn%3Ali%3Aorganization%3A123" +
                              lista);
        QCOMPARE(c.antet("authorization"), QByteArray("Bearer tok-li"));
        // The readers send this same text in the header, so the two have to be changed together.
        QCOMPARE(c.antet("linkedin-version"), QByteArray("202606"));
    }

    // Refusals stay per post; with recording on, each reply is kept under its own numbered key.
    void linkedinInregistrat()
    {
        // The three replies share one path and are given in this order, one to each post.
        m_server->raspundeJson("/rest/organizationalEntityShareStatistics", 200, QJsonObject{{"elements", QJsonArray{}}});
        m_server->raspundeJson("/rest/organizationalEntityShareStatistics", 403, QJsonObject{{"message", "Nu ai acces la pagina Boabe Bune ☕"}});
        m_server->raspundeJson("/rest/organizationalEntityShareStatistics", 200,
                               QJsonObject{{"elements", QJsonArray{QJsonObject{{"totalShareStatistics", QJsonObject{{"likeCount", 5}}}}}}});
        // Recording is off after init(), so it has to be turned on before the reader runs.
        Statistici::Brut::comun().reseteaza(true);
        const QDateTime data = QDateTime::currentDateTimeUtc();
        const QList<CifrePostare> cifre = asteapta(Statistici::cifreLinkedIn(
            {intrareCititori("linkedinVideo", "mac:1", data, QStringLiteral("urn:li:share:1")),
             intrareCititori("linkedinVideo", "mac:2", data, QStringLiteral("urn:li:share:2")),
             intrareCititori("linkedinVideo", "mac:3", data, QStringLiteral("urn:li:share:3"))},
            m_firma));
        // An empty "elements" is neither an error nor a note, just a record without figures.
        QCOMPARE(descriereCititori(cifre.at(0)), QString("id - "));
        QCOMPARE(descriereCititori(cifre.at(1)), QString("eroare Nu ai acces la pagina Boabe Bune ☕"));
        QCOMPARE(descriereCititori(cifre.at(2)), QString("id - Aprecieri=5"));

        Statistici::Brut &brut = Statistici::Brut::comun();
        // The store is shared, so date() is read with its lock held.
        QMutexLocker blocare(&brut.lacat);
        // Three posts leave only two keys: the refused reply is not kept, and the number counts
        // the replies kept, not the posts.
        QCOMPARE(brut.date().keys(), (QStringList{"linkedin.postare", "linkedin.postare 2"}));
        // The second key holds the third post's reply, the only one queued with an element in it.
        QCOMPARE(brut.date().value("linkedin.postare 2").toObject().value("elements").toArray().size(), 1);
        // The recorded data must not carry the access token.
        QVERIFY(!QJsonDocument(brut.date()).toJson().contains("tok-li"));
    }

    // The pass reaches every new reader through its row, and the dump keeps each one's replies.
    void treceCuInregistrare()
    {
        const QDateTime data = QDateTime::currentDateTimeUtc().addSecs(-3600);
        m_server->raspundeJson("/v1.0/t1/insights", 200, insightsCititori({{"views", 3}}));
        m_server->raspundeJson("/youtube/v3/videos", 200, QJsonObject{{"items", QJsonArray{}}});
        m_server->raspundeJson("/rest/organizationalEntityShareStatistics", 200, QJsonObject{{"elements", QJsonArray{}}});
        m_server->raspundeJson("/v26.0/1784/stories", 200, QJsonObject{{"data", QJsonArray{}}});
        m_server->raspundeJson("/v26.0/me/media", 200, QJsonObject{{"data", QJsonArray{}}});
        // One entry for each reader. The Facebook story is a day older than the others, 25 hours,
        // so it is expired and no reply is queued for its page.
        const QList<PostarePublicata> intrari{
            intrareCititori("threadsVideo", "mac:1", data, QStringLiteral("t1")),
            intrareCititori("youtube", "mac:2", data, QStringLiteral("v1")),
            intrareCititori("linkedinVideo", "mac:3", data, QStringLiteral("urn:li:ugcPost:1")),
            intrareCititori("instagramStory", "mac:4", data),
            intrareCititori("instagramReel", "mac:5", data),
            intrareCititori("facebookStory/101", "mac:6", data.addDays(-1)),
        };
        // The last argument turns recording on for this pass, although init() left it off.
        const QList<CifrePostare> cifre = asteapta(Statistici::citesteCifrePostari(intrari, m_firma, true));
        // Records are compared by key, so the test does not depend on the order in which the
        // readers finish.
        QMap<QString, QString> dupaCheie;
        for (const CifrePostare &c : cifre)
            dupaCheie.insert(c.cheie, descriereCititori(c));
        QCOMPARE(dupaCheie, (QMap<QString, QString>{{"mac:1|threadsVideo", "id - Vizualizări=3,Distribuiri=0"},
                                                    {"mac:2|youtube", "Filmul nu s-a găsit pe canal."},
                                                    {"mac:3|linkedinVideo", "id - "},
                                                    {"mac:4|instagramStory", negasitStory},
                                                    {"mac:5|instagramReel", negasitInstagram},
                                                    {"mac:6|facebookStory/101", expiratStory}}));

        // What was recorded is in the file, and no longer held in memory.
        QFile fisier(Statistici::folderBrut() + QStringLiteral("/statistici-brut-0.json"));
        QVERIFY(fisier.open(QIODevice::ReadOnly));
        // QJsonObject gives its keys sorted, capitals first. There is no Facebook key, since the
        // expired story sent no request.
        QCOMPARE(QJsonDocument::fromJson(fisier.readAll()).object().keys(),
                 (QStringList{"POSTARI", "instagram.lista", "instagram.storyuri", "linkedin.postare", "threads.postare",
                              "youtube.filme"}));
        Statistici::Brut &brut = Statistici::Brut::comun();
        QMutexLocker blocare(&brut.lacat);
        QVERIFY(brut.date().isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestCifrePostariCititori)
#include "tst_cifrepostaricititori.moc"
