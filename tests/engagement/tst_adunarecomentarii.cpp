/*
 * Exercises the comment gathering end to end: each test writes a connection record for one fixed
 * business, scripts HTTP answers on a loopback server, runs a `Comentarii` coroutine to its end
 * and checks both the result and the requests received. Some tests call the Facebook or Instagram
 * reader directly, others swap the reader registry for fakes to test how results are merged,
 * linked to campaigns and saved. The clock is pinned once, while server, temporary folder,
 * connection records and registry are renewed before every test or data row. Answers must be
 * scripted and records written before the read starts, and a forced failure has to be scripted
 * before the fixture that answers the same path.
 */
#include "asteptaredetest.h"
#include "citiredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "engagement/comentarii.h"
#include "platform/eroare.h"
#include "platform/timp.h"
#include "publishing/jurnalpublicari.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QTimeZone>
#include <qcoro/qcorotimer.h>

namespace {

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

// The window start every reader test uses (items exactly on it are left out): 30 days back, so the
// daily pass's 60-day window holds the same fixture.
// The moment the gathering counts back from, fixed so no run depends on the day it runs.
const QDateTime momentFix(QDate(2026, 3, 30), QTime(12, 0), Qt::UTC);
// Works out to 28 February 2026, 12:00 UTC. Fixtures place items at `addSecs(1)` to fall just
// inside the window and exactly here to fall just outside it, so shifting this value moves both
// edges together.
const QDateTime inceput = momentFix.addDays(-30);

// Writes the time with a `+0000` offset, without a colon. Some fixture items use a fractional
// second and `Z` instead, so the readers are tested on both spellings.
QString graph(const QDateTime &m)
{
    return m.toUTC().toString("yyyy-MM-ddTHH:mm:ss") + "+0000";
}

// Wraps the items in the `data` envelope that the scripted listings and comment pages share.
QJsonObject lista(const QJsonArray &elemente)
{
    return {{"data", elemente}};
}

// Keeps the order of the list and looks at top-level comments alone, so comparisons built on it
// also check sorting; replies have to be checked separately.
QStringList iduri(const QList<Comentariu> &comentarii)
{
    QStringList r;
    for (const Comentariu &c : comentarii)
        r << c.idRetea;
    return r;
}

// Takes the raw request target up to the query, in order of arrival. Percent escapes stay as they
// were sent, which is what lets a test tell `v%2F1` from `v/1`.
QStringList cai(const ServerDeTest &server)
{
    QStringList r;
    for (const ServerDeTest::Cerere &c : server.cereri())
        r << QString::fromUtf8(c.tinta.left(c.tinta.indexOf('?')));
    return r;
}

} // namespace

// The comment gathering and the Facebook and Instagram readers, against a loopback network.
class TestAdunareComentarii : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Removes the business folder from disk when it is deleted, so journals and caches written by
    // one test do not reach the next.
    QTemporaryDir *m_dir = nullptr;
    // Copy of the registry taken before any test runs. `Comentarii::cititori()` is assigned to by
    // some tests, and `init` uses this copy to undo that.
    QList<std::pair<QString, Comentarii::Cititor>> m_cititoriReali;
    // The same id serves every test, so connection records stored under it would carry over if
    // `init` did not delete them.
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{2a3b4c5d-6e7f-4809-9a1b-2c3d4e5f6a7b}"));

    // The name holds a space and a non-ASCII letter, so each test that saves or reads the cache
    // also covers such paths.
    QString folder() const { return m_dir->path() + "/Cofetăria Dulcinela"; }

    // Stores both pages with their own tokens, while `bifate` decides which are ticked for
    // reading. A later call replaces the record, which is how tests change the ticks after
    // `fixturaFacebook` has set page 101.
    void paginiFacebook(const QStringList &bifate)
    {
        scrieInSeif(m_firma, Retea::facebook,
                    {{"access_token", "tok-utilizator"},
                     {"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", "Cofetăria Dulcinela 🍰"}, {"access_token", "tok-101"}},
                                           QJsonObject{{"id", "202"}, {"nume", "Dulcinela Express"}, {"access_token", "tok-202"}}}},
                     {"paginiAlese", QJsonArray::fromStringList(bifate)}});
    }

    // Scripts one page with posts on both sides of each filter. Under the 30-day window just
    // `101_555` and the film `v/1` lead to a comments request: `101_556` stands exactly on the
    // start, `101_557` counts zero comments and the count of `101_558` is not a number.
    void fixturaFacebook()
    {
        paginiFacebook({"101"});
        // The connected user's name comes from here. Comment `555_3` has an unknown author id but
        // this same name, and it must still be recognised as the business's own.
        m_server->raspundeJson("/v26.0/me", 200, QJsonObject{{"id", "u9"}, {"name", "Ioana Mărgărit"}});
        // The first message begins with a blank line and indentation, so the expected post text is
        // its first line with content, trimmed: the line about the cake, without the details below
        // it.
        m_server->raspundeJson(
            "/v26.0/101/posts", 200,
            lista({QJsonObject{{"id", "101_555"},
                               {"message", "\n  Tort de ziua României 🇷🇴\nDetalii în magazin"},
                               {"created_time", graph(inceput.addSecs(1))},
                               {"permalink_url", "https://www.facebook.com/101/posts/555"},
                               {"full_picture", "https://cdn.exemplu.ro/tort.jpg"},
                               {"comments", QJsonObject{{"summary", QJsonObject{{"total_count", 3}}}}}},
                   QJsonObject{{"id", "101_556"}, {"created_time", graph(inceput)},
                               {"comments", QJsonObject{{"summary", QJsonObject{{"total_count", 5}}}}}},
                   QJsonObject{{"id", "101_557"}, {"created_time", graph(inceput.addSecs(3600))},
                               {"comments", QJsonObject{{"summary", QJsonObject{{"total_count", 0}}}}}},
                   QJsonObject{{"id", "101_558"}, {"created_time", graph(inceput.addSecs(3600))},
                               {"comments", QJsonObject{{"summary", QJsonObject{{"total_count", "multe"}}}}}}}));
        // The film differs from the posts in shape: a slash in its id, a relative link, a count
        // given as the string "1" and a date with milliseconds. It has no text, so its post text
        // must stay unset rather than become empty.
        m_server->raspundeJson("/v26.0/101/videos", 200,
                               lista({QJsonObject{{"id", "v/1"},
                                                  {"created_time", inceput.addSecs(7200).toString("yyyy-MM-ddTHH:mm:ss") + ".500Z"},
                                                  {"permalink_url", "/reel/77"},
                                                  {"picture", "https://cdn.exemplu.ro/film.jpg"},
                                                  {"comments", QJsonObject{{"summary", QJsonObject{{"total_count", "1"}}}}}}}));
        // Listed newest first, with a last entry that has no date. The test expects `r1` before
        // `r2` and no `r0`, so replies are sorted by time and undated ones dropped.
        const QJsonArray raspunsuri{
            QJsonObject{{"id", "r2"}, {"message", "Mulțumim! 👍🏽"}, {"created_time", graph(inceput.addSecs(7200))},
                        {"from", QJsonObject{{"id", "101"}, {"name", "Cofetăria Dulcinela 🍰"}}}},
            QJsonObject{{"id", "r1"}, {"message", "Și eu vreau!"}, {"created_time", graph(inceput.addSecs(3600))},
                        {"from", QJsonObject{{"id", "77"}, {"name", "Mihai"}}}},
            QJsonObject{{"id", "r0"}, {"message", "fără oră"}}};
        // The four comments cover the author cases: another page of the business, no author at
        // all, a match by name alone, and an entry without a date, which must not appear in the
        // result. The first one declares 40 replies but carries three, and the declared number is
        // the one kept.
        m_server->raspundeJson(
            "/v26.0/101_555/comments", 200,
            lista({QJsonObject{{"id", "555_1"}, {"message", "Arată delicios 😍"}, {"created_time", graph(inceput.addSecs(60))},
                               {"permalink_url", "https://www.facebook.com/c/1"},
                               {"from", QJsonObject{{"id", "202"}, {"name", "Dulcinela Express"}}},
                               {"comment_count", 40}, {"comments", QJsonObject{{"data", raspunsuri}}}},
                   QJsonObject{{"id", "555_2"}, {"message", "Anonim 👩‍👩‍👧"}, {"created_time", graph(inceput.addSecs(120))}},
                   QJsonObject{{"id", "555_3"}, {"created_time", graph(inceput.addSecs(180))},
                               {"from", QJsonObject{{"id", "altul"}, {"name", "Ioana Mărgărit"}}}},
                   QJsonObject{{"id", "555_4"}, {"message", "fără dată"}}}));
        // A film id from the reply stays one path segment.
        m_server->raspundeJson("/v26.0/v%2F1/comments", 200,
                               lista({QJsonObject{{"id", "f_1"}, {"message", "Superb!"}, {"created_time", graph(inceput.addDays(1))}}}));
        // The same answer stands under the unescaped spelling too, so the answer alone would not
        // show which path was requested; the comparison of raw targets in
        // `facebookCitestePostariSiFilme` does.
        m_server->raspundeJson("/v26.0/v/1/comments", 200,
                               lista({QJsonObject{{"id", "f_1"}, {"message", "Superb!"}, {"created_time", graph(inceput.addDays(1))}}}));
    }

    // Scripts four media items, of which `m1` and `m2` are followed under the 30-day window: `m3`
    // counts no comments and `m4` stands exactly on the start. The caller passes the connection
    // record, because whether it names the account decides how authors are recognised.
    void fixturaInstagram(const QJsonObject &inregistrare)
    {
        scrieInSeif(m_firma, Retea::instagram, inregistrare);
        // Paging addresses carry the token; the raw recorder must not keep it.
        QJsonObject media = lista({QJsonObject{{"id", "m1"}, {"caption", "Croissant cu fistic 🥐\n#dulcinela"}, {"timestamp", graph(inceput.addSecs(1))},
                               {"permalink", "https://www.instagram.com/p/m1"}, {"comments_count", 5}, {"media_type", "IMAGE"},
                               {"media_url", "https://cdn.exemplu.ro/m1.jpg"}},
                   QJsonObject{{"id", "m2"}, {"timestamp", graph(inceput.addSecs(3600))}, {"comments_count", "2"},
                               {"media_type", "VIDEO"}, {"media_url", "https://cdn.exemplu.ro/m2.mp4"}},
                   QJsonObject{{"id", "m3"}, {"timestamp", graph(inceput.addSecs(7200))}, {"comments_count", 0}},
                   QJsonObject{{"id", "m4"}, {"timestamp", graph(inceput)}, {"comments_count", 9}}});
        // The next-page link embeds the token from the record, so a raw answer saved unchanged
        // would contain it. `cerereaDeDiagnostic` searches the saved file for that token.
        media.insert("paging", QJsonObject{{"next", "https://graph.instagram.com/v26.0/me/media?access_token="
                                                        + inregistrare.value("access_token").toString() + "&after=QVFI"}});
        m_server->raspundeJson("/v26.0/me/media", 200, media);
        // Comment `c1` gives a foreign user name but the account's id in `from`, so the id has to
        // win. Its replies come newest first, and the one whose date has neither seconds nor an
        // offset must not be among the two that are kept.
        m_server->raspundeJson(
            "/v26.0/m1/comments", 200,
            lista({QJsonObject{{"id", "c1"}, {"text", "Unde vă găsesc? 📍"}, {"timestamp", graph(inceput.addSecs(60))},
                               {"username", "altcineva"}, {"from", QJsonObject{{"id", "17841"}}},
                               {"replies", QJsonObject{{"data", QJsonArray{
                                   QJsonObject{{"id", "c1r2"}, {"text", "Pe strada Florilor 🌸"}, {"username", "dulcinela.ro"},
                                               {"timestamp", inceput.addSecs(3600).toString("yyyy-MM-ddTHH:mm:ss") + ".250Z"}},
                                   QJsonObject{{"id", "c1r1"}, {"text", "Și eu întreb"}, {"username", "ana_pop"},
                                               {"timestamp", graph(inceput.addSecs(120))}},
                                   QJsonObject{{"id", "c1r0"}, {"text", "x"}, {"timestamp", "2024-05-01 10:00"}}}}}}}}));
        // The three comments compare user names: one already written with "@", one without it and
        // one missing. `c2` and `c3` must both match the account, while `c4` has nothing to match.
        m_server->raspundeJson(
            "/v26.0/m2/comments", 200,
            lista({QJsonObject{{"id", "c2"}, {"timestamp", graph(inceput.addSecs(3700))}, {"username", "@dulcinela.ro"}},
                   QJsonObject{{"id", "c3"}, {"timestamp", graph(inceput.addSecs(3800))}, {"username", "dulcinela.ro"}},
                   QJsonObject{{"id", "c4"}, {"timestamp", graph(inceput.addSecs(3900))}}}));
    }

private slots:
    // Runs once, before the first `init`, so the saved registry holds the real readers and not a
    // test's fakes. The pinned clock then stays in force for the whole run.
    void initTestCase()
    {
        m_cititoriReali = Comentarii::cititori();
        Comentarii::seteazaCeas([] { return momentFix; });
    }

    // Qt Test calls this before every test function and again for every data row, so rows start
    // with an empty request log and no connected network. Records must therefore be written inside
    // the test body.
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        m_dir = new QTemporaryDir;
        QDir().mkpath(folder());
        // Covers networks that the test itself does not use. A record left by an earlier test
        // would make its network readable, adding requests and errors that the test does not
        // expect.
        for (const Retea r : toateRetelele())
            Seif::sterge(m_firma, r);
        Comentarii::cititori() = m_cititoriReali;
    }
    // The server has this object as its parent, yet it is deleted here because the parent outlives
    // the test; waiting for it would keep one server per row until the end of the run.
    void cleanup()
    {
        delete m_server;
        delete m_dir;
    }

    // Reads the full fixture and follows each filter through to the result: which requests go out
    // and in what order, whose token they carry, and how authors, replies and post details are
    // filled in.
    void facebookCitestePostariSiFilme()
    {
        fixturaFacebook();
        const QList<Comentariu> c = asteapta(Comentarii::aduceFacebook(m_firma, inceput));
        QCOMPARE(iduri(c), (QStringList{"555_1", "555_2", "555_3", "f_1"}));

        // Only the ticked page, only posts inside the window with at least one comment.
        QCOMPARE(cai(*m_server), (QStringList{"/v26.0/me", "/v26.0/101/posts", "/v26.0/101/videos",
                                              "/v26.0/101_555/comments", "/v26.0/v%2F1/comments"}));
        // The request for the user's name is exempt, as it does not concern a page. Listings and
        // comment reads must carry the token of the ticked page, `tok-101`, and not the user's
        // `tok-utilizator`.
        for (const ServerDeTest::Cerere &r : m_server->cereri()) {
            if (r.cale != "/v26.0/me")
                QCOMPARE(r.antet("authorization"), QByteArray("Bearer tok-101"));
        }

        const Comentariu &prim = c.at(0);
        QCOMPARE(prim.cont, QStringLiteral("101"));
        QCOMPARE(prim.numeCont, QStringLiteral("Cofetăria Dulcinela 🍰"));
        QCOMPARE(prim.autor, QStringLiteral("Dulcinela Express"));
        QVERIFY(prim.alNostru); // the business's other page
        QCOMPARE(prim.textPostare, QStringLiteral("Tort de ziua României 🇷🇴"));
        QCOMPARE(prim.imaginePostare, QStringLiteral("https://cdn.exemplu.ro/tort.jpg"));
        // The declared count stands even though two replies were kept, so the two numbers may
        // differ and neither can be derived from the other.
        QCOMPARE(prim.numarRaspunsuri, 40);
        QCOMPARE(prim.raspunsuri.size(), 2);
        QCOMPARE(prim.raspunsuri.at(0).id, QStringLiteral("r1"));
        QVERIFY(!prim.raspunsuri.at(0).alNostru);
        QCOMPARE(prim.raspunsuri.at(1).id, QStringLiteral("r2"));
        QVERIFY(prim.raspunsuri.at(1).alNostru);

        QCOMPARE(c.at(1).autor, QStringLiteral("Cineva"));
        QVERIFY(!c.at(1).alNostru);
        QCOMPARE(c.at(1).numarRaspunsuri, 0);
        QVERIFY(c.at(2).alNostru); // the connected user's name

        const Comentariu &film = c.at(3);
        QCOMPARE(film.idPostare, QStringLiteral("v/1"));
        // The listing gives `/reel/77`; a link that starts with a slash is completed with the
        // Facebook host.
        QCOMPARE(film.linkPostare, QStringLiteral("https://www.facebook.com/reel/77"));
        QCOMPARE(film.textPostare, std::nullopt);
        QCOMPARE(film.imaginePostare, QStringLiteral("https://cdn.exemplu.ro/film.jpg"));
    }

    // Separates what the reader tolerates from what ends the read. A failed film listing costs
    // just the films, whereas a failed comments page or a failure on a second ticked page ends the
    // whole read, even if earlier requests brought comments.
    void facebookEsecuri_data()
    {
        QTest::addColumn<QStringList>("bifate");
        QTest::addColumn<QString>("cale");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare"); // null: the read succeeds
        QTest::newRow("filmele cad: postările rămân") << QStringList{"101"} << "/v26.0/101/videos"
                                                      << QByteArray(R"({"error":{"message":"nu"}})") << QString();
        // The error text comes out of the reader exactly as the network worded it. Turning such a
        // refusal into advice to reconnect happens later, in `Comentarii::aduce`, as the merging
        // test shows.
        QTest::newRow("comentariile cad") << QStringList{"101"} << "/v26.0/101_555/comments"
                                          << QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", "(#10) Fără drept 🙅"}}}}).toJson() << "(#10) Fără drept 🙅";
        // With an empty body there is no network message to quote, so the general sentence is
        // expected.
        QTest::newRow("a doua pagină cade") << QStringList{"101", "202"} << "/v26.0/202/posts" << QByteArray()
                                            << "Rețeaua nu a răspuns.";
    }

    void facebookEsecuri()
    {
        QFETCH(QStringList, bifate);
        QFETCH(QString, cale);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        // Scripted first, so the first request on that path gets the refusal.
        m_server->raspunde(cale, 500, corp);
        // Sets the tick on page 101, so the row's own ticks have to be written after it.
        fixturaFacebook();
        paginiFacebook(bifate);
        std::optional<QList<Comentariu>> c;
        // The lambda captures by reference and its frame reads those captures through the closure,
        // a temporary that lives until the end of this statement. The task must be run to its end
        // inside the same expression; storing it for later would leave it with a dead closure. If
        // the read throws, `c` stays empty, which is why it is dereferenced just in the row
        // without an error.
        const QString text = textulErorii([&]() -> QCoro::Task<> { c = co_await Comentarii::aduceFacebook(m_firma, inceput); }());
        QCOMPARE(text, eroare);
        if (eroare.isNull())
            QCOMPARE(iduri(*c), (QStringList{"555_1", "555_2", "555_3"}));
    }

    // With nothing ticked the reader returns an empty list before any network traffic, so not even
    // the user's name is requested.
    void facebookFaraPaginaBifata()
    {
        fixturaFacebook();
        paginiFacebook({});
        QVERIFY(asteapta(Comentarii::aduceFacebook(m_firma, inceput)).isEmpty());
        QVERIFY(m_server->cereri().isEmpty());
    }

    // Besides the comments, the Instagram reader returns the posts whose declared count exceeds
    // what could be read. The test checks both halves, along with the three ways an author is
    // recognised as the account.
    void instagramComentariiSiAscunse()
    {
        fixturaInstagram({{"access_token", "tok-ig"}, {"cont", QJsonObject{{"id", "17841"}, {"utilizator", "dulcinela.ro"}}}});
        const auto [c, ascunse] = asteapta(Comentarii::aduceInstagram(m_firma, inceput));
        QCOMPARE(iduri(c), (QStringList{"c1", "c2", "c3", "c4"}));
        QCOMPARE(cai(*m_server), (QStringList{"/v26.0/me/media", "/v26.0/m1/comments", "/v26.0/m2/comments"}));
        QCOMPARE(m_server->cereri().first().antet("authorization"), QByteArray("Bearer tok-ig"));

        const Comentariu &c1 = c.at(0);
        QCOMPARE(c1.cont, QStringLiteral("17841"));
        QCOMPARE(c1.numeCont, QStringLiteral("@dulcinela.ro"));
        QCOMPARE(c1.autor, QStringLiteral("@altcineva"));
        QVERIFY(c1.alNostru); // "from" is the account
        QCOMPARE(c1.textPostare, QStringLiteral("Croissant cu fistic 🥐"));
        QCOMPARE(c1.imaginePostare, QStringLiteral("https://cdn.exemplu.ro/m1.jpg"));
        // The scripted comments have no link of their own, so the link of the post is used.
        QCOMPARE(c1.link, QStringLiteral("https://www.instagram.com/p/m1"));
        QCOMPARE(c1.numarRaspunsuri, 2);
        QCOMPARE(c1.raspunsuri.at(0).id, QStringLiteral("c1r1"));
        QCOMPARE(c1.raspunsuri.at(1).id, QStringLiteral("c1r2"));
        QVERIFY(c1.raspunsuri.at(1).alNostru);
        // The reply is dated 3600 s and 250 ms after the start, so the fraction must survive
        // parsing: 3600 × 1000 + 250 = 3600250 ms.
        QCOMPARE(c1.raspunsuri.at(1).data, inceput.addMSecs(3600250));

        QVERIFY(c.at(1).alNostru);  // the whole label as user name
        QVERIFY(c.at(2).alNostru);  // the name after "@"
        QVERIFY(!c.at(3).alNostru);
        QCOMPARE(c.at(3).autor, QStringLiteral("Cineva"));
        QCOMPARE(c.at(3).imaginePostare, std::nullopt); // a video without its thumbnail

        // 5 counted, 1 comment and 2 replies read; 3 read of 2 counted hides nothing.
        QCOMPARE(ascunse.size(), 1);
        QCOMPARE(ascunse.first().idPostare, QStringLiteral("m1"));
        QCOMPARE(ascunse.first().numar, 2);
        // A hidden-comments entry is dated by its post, as the unread comments have no date to
        // offer.
        QCOMPARE(ascunse.first().data, inceput.addSecs(1));
        QCOMPARE(ascunse.first().textPostare, QStringLiteral("Croissant cu fistic 🥐"));
    }

    // Without account details in the record, the network's name stands in for the account id. No
    // author can then count as the business's own, not even the ones signed `dulcinela.ro`.
    void instagramFaraIdCont()
    {
        fixturaInstagram({{"access_token", "tok-ig"}});
        const auto [c, ascunse] = asteapta(Comentarii::aduceInstagram(m_firma, inceput));
        QCOMPARE(c.size(), 4);
        for (const Comentariu &x : c) {
            QCOMPARE(x.cont, QStringLiteral("instagram"));
            QVERIFY(!x.alNostru);
        }
    }

    // The request counts show where each read stops: none without a record, 1 when the media list
    // fails, and 3 when the list and the comments of `m1` succeed but those of `m2` fail. A retry
    // after a failure would raise these numbers.
    void instagramEsecuri_data()
    {
        QTest::addColumn<QJsonObject>("inregistrare");
        QTest::addColumn<QString>("cale"); // empty: nothing fails on the network
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<int>("cereri");
        const QJsonObject cu{{"access_token", "tok-ig"}};
        QTest::newRow("neconectat") << QJsonObject{} << QString() << "Instagram nu este conectat." << 0;
        QTest::newRow("lista cade") << cu << "/v26.0/me/media" << "Rețeaua nu a răspuns." << 1;
        QTest::newRow("comentariile celui de-al doilea cad") << cu << "/v26.0/m2/comments" << "Rețeaua nu a răspuns." << 3;
    }

    void instagramEsecuri()
    {
        QFETCH(QJsonObject, inregistrare);
        QFETCH(QString, cale);
        QFETCH(QString, eroare);
        QFETCH(int, cereri);
        if (!cale.isEmpty())
            m_server->raspunde(cale, 500, {});
        fixturaInstagram(inregistrare);
        // The fixture has just stored an empty record; deleting it makes the row test an absent
        // record instead of one without a token.
        if (inregistrare.isEmpty())
            Seif::sterge(m_firma, Retea::instagram);
        QCOMPARE(textulErorii(Comentarii::aduceInstagram(m_firma, inceput)), eroare);
        QCOMPARE(m_server->cereri().size(), cereri);
    }

    // Replaces both readers with fakes, so the test covers what `Comentarii::aduce` does around
    // them: running them side by side, linking comments to the publishing journal, wording errors
    // and writing the diagnostic summary.
    void adunareaLeagaDeCampaniiSiNoteazaErorile()
    {
        paginiFacebook({"101"});
        scrieInSeif(m_firma, Retea::instagram, {{"access_token", "tok-ig"}});

        // The journal keeps page and post ids apart, while the reader reports them joined: target
        // `facebook/101` with id `555` has to match the post `101_555`.
        PostarePublicata cuId;
        cuId.tinta = "facebook/101";
        cuId.id = "555";
        cuId.data = inceput;
        cuId.text = "Din jurnal: tort 🎂";
        cuId.sursa = "mac:A";
        cuId.campanie = "2026-12 Crăciun 🎄";
        cuId.postare = "p1";
        PostarePublicata prinCifre = cuId;
        prinCifre.tinta = "instagram";
        // With no id in the journal, the post is found through the statistics file. Source and
        // target form the key `programare:7|instagram`, whose `idGasit` gives `17_9`. The comment
        // that links to it is labelled Facebook, so the match expected here rests on the post id
        // and not on the network.
        prinCifre.id = std::nullopt;
        prinCifre.sursa = "programare:7";
        prinCifre.postare = "p2";
        scrieFisier(JurnalPublicari::caleJurnal(folder()), JurnalPublicari::codeaza({cuId, prinCifre}));
        scrieFisier(folder() + "/.statistici-postari.json",
                    R"({"postari":{"programare:7|instagram":{"idGasit":"17_9"}}})");

        QStringList jurnal;
        qint64 fereastra = 0;
        auto comentariuFals = [](const QString &id, const QString &idPostare) {
            Comentariu c;
            c.retea = "facebook";
            c.idRetea = id;
            c.cont = "101";
            c.autor = "Ana 👩‍👩‍👧";
            c.data = inceput.addDays(1);
            c.idPostare = idPostare;
            return c;
        };
        // These lambdas hold references to locals of this test and remain registered after it
        // returns. No gathering may start before `init` has put the real readers back.
        Comentarii::cititori() = {
            {"facebook",
             [&](QUuid, QDateTime start, std::shared_ptr<CitireRetea>) -> QCoro::Task<Comentarii::RezultatRetea> {
                 jurnal << "facebook început";
                 fereastra = start.secsTo(momentFix);
                 // Gives control back to the event loop, so the other reader can start in between.
                 // Without a suspension here the recorded order could not show whether the readers
                 // overlap.
                 co_await QCoro::sleepFor(std::chrono::milliseconds(1));
                 jurnal << "facebook gata";
                 Comentariu cuText = comentariuFals("2", "17_9");
                 cuText.textPostare = "Textul cititorului";
                 co_return Comentarii::RezultatRetea{{comentariuFals("1", "101_555"), cuText, comentariuFals("3", "nelegat")}, {}};
             }},
            {"instagram",
             [&](QUuid, QDateTime, std::shared_ptr<CitireRetea>) -> QCoro::Task<Comentarii::RezultatRetea> {
                 jurnal << "instagram început";
                 // The `co_return` below is out of reach, but it is what makes this lambda a
                 // coroutine. The exception is then kept in the task and rethrown when it is
                 // awaited; without it, the call itself would throw.
                 throw EroareConexiune("(#10) Application does not have permission for this action");
                 co_return Comentarii::RezultatRetea{};
             }},
        };

        const InstantaneuComentarii s = asteapta(Comentarii::aduce(m_firma, folder(), true, 0.5));
        // The readers overlap: Instagram starts while Facebook is still waiting.
        QCOMPARE(jurnal, (QStringList{"facebook început", "instagram început", "facebook gata"}));
        // The last argument of `aduce` is a number of days: 0.5 × 86400 s = 43200 s between the
        // start handed to the reader and the pinned moment.
        QVERIFY2(fereastra >= 43200 && fereastra < 43200 + 60, QByteArray::number(fereastra));
        QCOMPARE(s.erori, (QMap<QString, QString>{
                              {"instagram", "Conectează din nou Instagram din Setări, ca aplicația să poată citi comentariile."}}));
        // Unset and not an empty list: the Instagram read failed, so how many comments are hidden
        // is unknown.
        QCOMPARE(s.ascunse, std::nullopt);
        QVERIFY(s.adus);

        const Comentariu legat = s.comentarii.value("facebook|1");
        QCOMPARE(legat.campanie, QStringLiteral("2026-12 Crăciun 🎄"));
        QCOMPARE(legat.postareCampanie, QStringLiteral("p1"));
        // The journal's text fills in for a post text the reader did not give. The second comment
        // brought its own, and that one is kept.
        QCOMPARE(legat.textPostare, QStringLiteral("Din jurnal: tort 🎂"));
        const Comentariu prinCifreLegat = s.comentarii.value("facebook|2");
        QCOMPARE(prinCifreLegat.postareCampanie, QStringLiteral("p2"));
        QCOMPARE(prinCifreLegat.textPostare, QStringLiteral("Textul cititorului"));
        QCOMPARE(s.comentarii.value("facebook|3").campanie, std::nullopt);

        // The third argument of `aduce` asked for the diagnostic file. Its summary lists the
        // failed network under the errors and leaves it out of the counts per network.
        const QJsonObject brut =
            QJsonDocument::fromJson(continut(Statistici::folderBrut() + "/comentarii-brut.json")).object();
        QCOMPARE(brut.value("REZUMAT").toObject(),
                 (QJsonObject{{"comentarii", 3},
                              {"erori", QJsonObject{{"instagram", s.erori.value("instagram")}}},
                              {"pe_retele", QJsonObject{{"facebook", 3}}}}));
    }

    // A gathering in which every network failed read nothing: it carries no moment of reading, so
    // the page keeps saying when the comments were last read; one network read is a reading.
    void adunareaCazutaPeToateReteleleNuEsteOCitire_data()
    {
        QTest::addColumn<bool>("facebookCitit");
        QTest::newRow("toate căzute") << false;
        QTest::newRow("una citită") << true;
    }
    void adunareaCazutaPeToateReteleleNuEsteOCitire()
    {
        QFETCH(bool, facebookCitit);
        paginiFacebook({"101"});
        scrieInSeif(m_firma, Retea::instagram, {{"access_token", "tok-ig"}});
        Comentarii::cititori() = {
            {"facebook",
             [facebookCitit](QUuid, QDateTime, std::shared_ptr<CitireRetea>) -> QCoro::Task<Comentarii::RezultatRetea> {
                 // Throws or returns an empty result depending on the row. An empty result still
                 // counts as a successful reading, since `adus` follows the absence of an error
                 // and not the number of comments.
                 if (!facebookCitit)
                     throw EroareConexiune("Rețeaua nu a răspuns. Încearcă din nou.");
                 co_return Comentarii::RezultatRetea{};
             }},
            {"instagram",
             [](QUuid, QDateTime, std::shared_ptr<CitireRetea>) -> QCoro::Task<Comentarii::RezultatRetea> {
                 throw EroareConexiune("Rețeaua nu a răspuns. Încearcă din nou.");
                 co_return Comentarii::RezultatRetea{};
             }},
        };
        const InstantaneuComentarii s = asteapta(Comentarii::aduce(m_firma, folder(), false, 60));
        // Instagram fails in both rows, so the errors are 1 when Facebook was read and 2 when it
        // was not.
        QCOMPARE(s.erori.size(), facebookCitit ? 1 : 2);
        QCOMPARE(s.adus.has_value(), facebookCitit);
    }

    // No network is connected, so nothing can fail and the gathering still receives its moment of
    // reading, unlike one in which every network fell. A missing folder is accepted too.
    void faraReteaCitibila()
    {
        const InstantaneuComentarii s = asteapta(Comentarii::aduce(m_firma, std::nullopt, false, 60));
        QVERIFY(s.comentarii.isEmpty());
        QVERIFY(s.erori.isEmpty());
        QVERIFY(s.adus);
        QCOMPARE(s.ascunse, std::nullopt);
        QVERIFY(m_server->cereri().isEmpty());
    }

    // An access token alone does not make every network readable. YouTube also needs a channel,
    // LinkedIn a page stored as an object, and Google at least one location that is chosen as well
    // as listed; for Threads the token is enough.
    void reteleConectate_data()
    {
        QTest::addColumn<int>("retea");
        QTest::addColumn<QJsonObject>("inregistrare");
        QTest::addColumn<QString>("asteptat"); // empty: not readable
        QTest::newRow("youtube fără canal") << int(Retea::youtube) << QJsonObject{{"access_token", "t"}} << "";
        QTest::newRow("youtube cu canal") << int(Retea::youtube)
                                          << QJsonObject{{"access_token", "t"}, {"canal", QJsonObject{{"id", "UC1"}}}} << "youtube";
        QTest::newRow("linkedin cu pagină") << int(Retea::linkedin)
                                            << QJsonObject{{"pagina", QJsonObject{{"id", "urn:li:organization:1"}}}} << "linkedin";
        QTest::newRow("linkedin pagină text") << int(Retea::linkedin) << QJsonObject{{"pagina", "x"}} << "";
        QTest::newRow("threads cu cheie") << int(Retea::threads) << QJsonObject{{"access_token", "t"}} << "threads";
        QTest::newRow("google fără ales") << int(Retea::googleBusiness)
                                          << QJsonObject{{"locatii", QJsonArray{QJsonObject{{"id", "locations/1"}, {"nume", "Dulcinela"}, {"cont", "accounts/1"}}}}}
                                          << "";
        QTest::newRow("google ales") << int(Retea::googleBusiness)
                                     << QJsonObject{{"locatii", QJsonArray{QJsonObject{{"id", "locations/1"}, {"nume", "Dulcinela"}, {"cont", "accounts/1"}}}},
                                                    {"alese", QJsonArray{"locations/1"}}}
                                     << "googleBusiness";
    }

    void reteleConectate()
    {
        QFETCH(int, retea);
        QFETCH(QJsonObject, inregistrare);
        QFETCH(QString, asteptat);
        scrieInSeif(m_firma, Retea(retea), inregistrare);
        const QSet<QString> r = Comentarii::reteleConectate(m_firma);
        // The vault holds a single record here, so the set has one name or none.
        QCOMPARE(r, asteptat.isEmpty() ? QSet<QString>{} : QSet<QString>{asteptat});
    }

    // Runs the real readers over both fixtures and checks the saved cache by reading it back, so
    // campaign links and hidden comments must survive the round trip to disk.
    void trecereaZilnicaLasaCacheulLegatDeCampanii()
    {
        fixturaFacebook();
        fixturaInstagram({{"access_token", "tok-ig"}, {"cont", QJsonObject{{"id", "17841"}, {"utilizator", "dulcinela.ro"}}}});
        PostarePublicata fb;
        fb.tinta = "facebook/101";
        fb.id = "555";
        fb.data = inceput;
        fb.sursa = "mac:A";
        fb.campanie = "2026-12 Crăciun 🎄";
        fb.postare = "p1";
        PostarePublicata ig = fb;
        ig.tinta = "instagram";
        ig.id = "m1";
        ig.sursa = "mac:B";
        ig.postare = "p2";
        ig.text = "Croissant 🥐";
        scrieFisier(JurnalPublicari::caleJurnal(folder()), JurnalPublicari::codeaza({fb, ig}));

        // The 60-day window also takes the items standing exactly 30 days back.
        m_server->raspundeJson("/v26.0/101_556/comments", 200, lista({}));
        // An empty comments page for a post that declares 9 comments makes it a second post with
        // hidden ones, next to `m1`, which hides 5 − 1 − 2 = 2.
        m_server->raspundeJson("/v26.0/m4/comments", 200, lista({}));
        asteapta(Comentarii::aduceSiSalveaza(m_firma, folder()));
        const auto s = Comentarii::citeste(folder());
        QVERIFY(s);
        QVERIFY(s->erori.isEmpty());
        // Four comments come from each network; the two posts that just the longer window reaches
        // add none.
        QCOMPARE(s->comentarii.size(), 8);
        QCOMPARE(s->comentarii.value("facebook|555_1").postareCampanie, QStringLiteral("p1"));
        QCOMPARE(s->comentarii.value("instagram|c1").postareCampanie, QStringLiteral("p2"));
        QCOMPARE(s->comentarii.value("instagram|c1").campanie, QStringLiteral("2026-12 Crăciun 🎄"));
        QVERIFY(s->ascunse);
        QCOMPARE(s->ascunse->size(), 2);
        // No diagnostic run: nothing recorded, no raw file.
        QVERIFY(Statistici::Brut::comun().date().isEmpty());
    }

    // A network whose every post has a large comments page, more posts than any reading should
    // follow: the reading stops at its bounds, keeps the comments it read beside the stored ones
    // it did not reach, and the network's row says it was cut.
    void citireaFaraSfarsitSeOpreste_data()
    {
        // Posts and films first, then three comments pages either way.
        randuriCitireTaiata(5);
    }
    void citireaFaraSfarsitSeOpreste()
    {
        QFETCH(qint64, cereri);
        QFETCH(qint64, octeti);
        QFETCH(QString, nota);
        paginiFacebook({"101"});
        // No answer is scripted for the page's films here. The reader treats that listing as
        // optional, as the first row of `facebookEsecuri` shows, so the limits alone decide where
        // the reading ends.
        m_server->raspundeJson("/v26.0/me", 200, QJsonObject{{"id", "u9"}, {"name", "Ioana Mărgărit"}});
        QJsonArray postari;
        const QString lung = QString("Tort cu fistic 🍰 și cireșe 👩‍🍳 ").repeated(9000); // about 400 KB
        // Sixty posts with one comment each, in the order in which they should be followed. The
        // reading is expected to stop after the third, so many more are offered than the limits
        // let through.
        for (int i = 0; i < 60; ++i) {
            const QString id = "101_" + QString::number(i);
            postari.append(QJsonObject{{"id", id}, {"created_time", graph(inceput.addSecs(3600 + i))},
                                       {"comments", QJsonObject{{"summary", QJsonObject{{"total_count", 1}}}}}});
            m_server->raspundeJson("/v26.0/" + id + "/comments", 200,
                                   lista({QJsonObject{{"id", "c" + QString::number(i)}, {"message", lung},
                                                      {"created_time", graph(inceput.addDays(1))}}}));
        }
        m_server->raspundeJson("/v26.0/101/posts", 200, lista(postari));
        InstantaneuComentarii stocat;
        Comentariu vechi;
        vechi.retea = "facebook";
        vechi.idRetea = "vechi";
        vechi.cont = "101";
        vechi.autor = "Maria 🇷🇴";
        vechi.text = "De anul trecut 👍🏽";
        // Lies 200 days before the window start, so no reading could bring this comment back. If
        // it is in the cache afterwards, it was carried over from the stored snapshot.
        vechi.data = inceput.addDays(-200);
        vechi.idPostare = "101_vechi";
        // The key joins network and network id, here `facebook|vechi`, the same form the checks
        // below look up.
        stocat.comentarii.insert(vechi.cheie(), vechi);
        Comentarii::salveaza(stocat, folder());
        // Has to be in place before the reading starts and is a named local so that it lives until
        // the test ends.
        const LimiteCitireDeTest limite({cereri, octeti});

        asteapta(Comentarii::aduceSiSalveaza(m_firma, folder()));

        QStringList comentate;
        for (const QString &cale : cai(*m_server)) {
            if (cale.endsWith("/comments"))
                comentate << cale;
        }
        QCOMPARE(comentate, (QStringList{"/v26.0/101_0/comments", "/v26.0/101_1/comments", "/v26.0/101_2/comments"}));
        const auto s = Comentarii::citeste(folder());
        QVERIFY(s);
        // The note about the cut stands beside the comments in the same snapshot: a cut reading is
        // reported like an error, but what it brought is saved.
        QCOMPARE(s->erori, (QMap<QString, QString>{{"facebook", nota}}));
        QCOMPARE(s->comentarii.keys(), (QStringList{"facebook|c0", "facebook|c1", "facebook|c2", "facebook|vechi"}));
        QCOMPARE(s->comentarii.value("facebook|c2").text, lung);
        QCOMPARE(s->comentarii.value("facebook|vechi"), vechi);
    }

    // The text decides between two modes. A finite number, in plain or exponent form, gives a look
    // over that many days without touching the cache; an absent or unusable text falls back to the
    // ordinary 60-day run, which saves.
    void cerereaDeDiagnostic_data()
    {
        QTest::addColumn<QString>("zile"); // null: absent
        QTest::addColumn<bool>("salveaza");
        QTest::newRow("fără zile: 60 și cache") << QString() << true;
        QTest::newRow("zile 10: doar privire") << "10" << false;
        QTest::newRow("zile 1e1: tot număr") << "1e1" << false;
        QTest::newRow("spațiu la capăt: obișnuită") << "10 " << true;
        QTest::newRow("litere: obișnuită") << "zece" << true;
        QTest::newRow("infinit: obișnuită") << "inf" << true;
    }

    void cerereaDeDiagnostic()
    {
        QFETCH(QString, zile);
        QFETCH(bool, salveaza);
        fixturaInstagram({{"access_token", "tok-ig-secret"}, {"cont", QJsonObject{{"id", "17841"}, {"utilizator", "dulcinela.ro"}}}});
        // The 60-day rows also reach `m4`, which stands exactly 30 days back; the 10-day rows do
        // not request it.
        m_server->raspundeJson("/v26.0/m4/comments", 200, lista({}));
        // The raw folder does not depend on the temporary folder, so a file from an earlier row or
        // test may still be there and would satisfy the checks below without this run having
        // written anything.
        QFile::remove(Statistici::folderBrut() + "/comentarii-brut.json");

        // A null text in the row becomes an absent argument, which is different from passing an
        // empty one.
        asteapta(Comentarii::diagnostic(m_firma, folder(), zile.isNull() ? std::nullopt : std::optional(zile)));
        QCOMPARE(QFileInfo::exists(folder() + "/.comentarii.json"), salveaza);
        const QByteArray brut = continut(Statistici::folderBrut() + "/comentarii-brut.json");
        const QJsonObject o = QJsonDocument::fromJson(brut).object();
        QVERIFY(o.contains("instagram.media"));
        // The numbered entry stands for a second comments page, so it appears in the runs that
        // follow several posts. A 10-day window starts on 20 March, after all four media items,
        // and no comments are requested.
        QCOMPARE(o.contains("instagram.comentarii 2"), salveaza);
        QVERIFY(o.contains("REZUMAT"));
        QVERIFY(!brut.contains("tok-ig-secret"));
        // Ten days reach back to none of the fixture's media.
        QCOMPARE(o.value("REZUMAT").toObject().value("comentarii").toInt(), salveaza ? 4 : 0);
    }

    // Even with a connected account, a diagnostic without a business folder ends before the first
    // request.
    void diagnosticFaraFolderNuFaceNimic()
    {
        fixturaInstagram({{"access_token", "tok-ig"}});
        asteapta(Comentarii::diagnostic(m_firma, std::nullopt, std::nullopt));
        QVERIFY(m_server->cereri().isEmpty());
    }
};

// Supplies the program's entry point for this class. The class is declared in a source file, so
// its generated meta-object code has to be included after it, as the last line does.
CORVALINA_TEST_MAIN(TestAdunareComentarii)
#include "tst_adunarecomentarii.moc"
