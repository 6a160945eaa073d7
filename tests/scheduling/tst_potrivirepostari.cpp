/*
 * Runs the matcher against a loopback server that answers in place of Instagram, Facebook and
 * YouTube, then checks three things: the returned count, the requests that arrived and the entries
 * in the company's journal. A test writes campanie.json, queues the replies and only then calls
 * potriveste(), since the matcher reads both during that call. init() gives every test a new
 * server, a new temporary tree and an Instagram token. The matching rules are tables: which
 * network item is picked, and which campaign posts are looked up at all.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "model/campanii.h"
#include "platform/setari.h"
#include "platform/timp.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/potrivirepostari.h"
#include "scheduling/programare.h"
#include "server/paginisiprofiluri.h"

#include <QJsonArray>

namespace {

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

// Path without its query: replies and recorded requests are looked up by it, while a request's
// tinta field holds path and query together.
const QString caleInstagram = QStringLiteral("/v26.0/me/media");
const QString campanieNume = QStringLiteral("2026-12 Crăciun la Boabe Bune 🎄");

// The default type leads to the target "instagram"; a row that passes "REELS" expects
// "instagramReel".
QJsonObject itemIg(const QString &id, const QString &timestamp, const QString &tip = QStringLiteral("FEED"))
{
    return {{"id", id}, {"timestamp", timestamp}, {"permalink", "https://www.instagram.com/p/" + id}, {"media_product_type", tip}};
}

// Wraps the items the way a list reply does, for example {"data": [...]}; the YouTube replies pass
// "items" as the key.
QJsonObject lista(const QList<QJsonObject> &elemente, const char *cheie = "data")
{
    QJsonArray a;
    for (const QJsonObject &e : elemente)
        a.append(e);
    return {{QLatin1String(cheie), a}};
}

} // namespace

// Matching campaign posts to the posts found on the networks, against a loopback network.
class TestPotrivirePostari : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Made anew in init() and deleted in cleanup(), so no journal or campaign passes from one test
    // to the next.
    QTemporaryDir *m_dir = nullptr;
    QString m_folderFirma;
    QString m_campanie;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{6b7c8d9e-0f1a-4b2c-8d3e-4f5a6b7c8d9e}"));

    // A post `zileInUrma` days ago at 10:00, for the given networks.
    void scrieCampanie(const QList<std::tuple<QString, int, QStringList>> &postari, const QString &firma = "Boabe Bune")
    {
        // This local array hides the function lista() for the rest of the method.
        QJsonArray lista;
        for (const auto &[id, zile, retele] : postari)
            lista.append(QJsonObject{{"id", id}, {"data", Timp::textZi(QDate::currentDate().addDays(-zile))}, {"ora", "10:00"},
                                     {"titlu", "Colaci 🇷🇴 " + id}, {"retele", QJsonArray::fromStringList(retele)}});
        // The campaign runs from 2000 to 2100, so the post days used here, from 91 days ago to 2
        // days ahead, all lie inside it and cannot be ruled out by the campaign's own dates.
        scrieFisier(m_campanie + "/campanie.json",
                    QJsonDocument(QJsonObject{{"nume", "Crăciun"}, {"firma", firma}, {"inceput", "2000-01-01"},
                                              {"sfarsit", "2100-01-01"}, {"postari", lista}}).toJson());
    }

    // The same 10:00 local time that scrieCampanie() writes, turned into UTC. The conversion lets
    // a test print the digits and append "+0000" or "Z" and still name the right moment.
    QDateTime moment(int zileInUrma) const
    {
        return QDateTime(QDate::currentDate().addDays(-zileInUrma), QTime(10, 0)).toUTC();
    }
    static QString iso(const QDateTime &m) { return Timp::textIso(m); }

    int potriveste()
    {
        // The company name differs in case from the "Boabe Bune" written in campanie.json, so
        // every match in these tests also needs the name compared without regard to case.
        auto sarcina = PotrivirePostari::potriveste(m_firma, QStringLiteral("BOABE bune"), m_folderFirma);
        return asteapta(std::move(sarcina));
    }

private slots:
    void init()
    {
        m_server = new ServerDeTest(this);
        // Has to come before any matching, so that the requests meant for the networks land on the
        // loopback server, where they can be counted.
        toateInterfeteleSpre(m_server->adresa());
        m_dir = new QTemporaryDir;
        const QString principal = m_dir->path() + "/Principal";
        Setari::instanta().seteaza("folderPrincipal", principal);
        Setari::instanta().sterge("foldereFirme");
        m_campanie = principal + "/Campanii/" + campanieNume;
        // The company folder, which holds the journal, lies beside the main folder and not in it;
        // the campaigns are under Principal/Campanii.
        m_folderFirma = m_dir->path() + "/Boabe Bune";
        QDir().mkpath(m_folderFirma);
        // This token must come back as "Bearer cheie-ig" in the request that instagram() inspects.
        scrieInSeif(m_firma, Retea::instagram, QJsonObject{{"access_token", "cheie-ig"}});
    }
    void cleanup()
    {
        // The server has this object as its parent; deleting it here takes it off the parent's
        // child list, so it is not deleted a second time.
        delete m_server;
        delete m_dir;
    }

    void instagram_data()
    {
        QTest::addColumn<QList<QJsonObject>>("gasite");
        // Null and empty differ here: instagram() tests isNull(), so a row without a match needs
        // QString() and not "".
        QTest::addColumn<QString>("ales"); // null: none
        QTest::addColumn<QString>("tinta");
        const QDateTime m = moment(1);
        // 1799 s after 10:00 is 10:29:59, the last whole second that still matches.
        QTest::newRow("10:29:59 da") << QList{itemIg("1", iso(m.addSecs(1799)))} << "1" << "instagram";
        // Exactly 1800 s is too far in both directions: the distance must be under 30 minutes.
        QTest::newRow("10:30:00 nu") << QList{itemIg("1", iso(m.addSecs(1800))), itemIg("2", iso(m.addSecs(-1800)))} << QString() << "";
        // The farther item, 600 s away, comes first in the reply, so taking the first acceptable
        // item would give "10" instead of "5".
        QTest::newRow("cel mai apropiat") << QList{itemIg("10", iso(m.addSecs(600))), itemIg("5", iso(m.addSecs(300)))} << "5" << "instagram";
        // Both are 300 s away, one later and one earlier; the order of the reply decides, not the
        // sign of the difference.
        QTest::newRow("egal: primul din răspuns") << QList{itemIg("a", iso(m.addSecs(300))), itemIg("b", iso(m.addSecs(-300)))} << "a" << "instagram";
        QTest::newRow("REELS") << QList{itemIg("r", iso(m), "REELS")} << "r" << "instagramReel";
        QTest::newRow("+0000") << QList{itemIg("z", m.toString("yyyy-MM-ddTHH:mm:ss") + "+0000")} << "z" << "instagram";
        // The item is at the post's exact moment, yet the fraction of a second in its timestamp
        // keeps it from being matched.
        QTest::newRow("fracțiuni nu se citesc") << QList{itemIg("f", m.toString("yyyy-MM-ddTHH:mm:ss.000Z"))} << QString() << "";
        // The id is already in the journal under facebook/101, and an id in use is refused
        // whatever target it was logged for.
        QTest::newRow("id folosit") << QList{itemIg("17895695668004550", iso(m))} << QString() << "";
    }

    // Matches once, checks the request and the new journal entry, then runs again to show that a
    // logged pair costs no further request.
    void instagram()
    {
        QFETCH(QList<QJsonObject>, gasite);
        QFETCH(QString, ales);
        QFETCH(QString, tinta);
        scrieCampanie({{"p1", 1, {"instagram", "linkedin"}}});
        // An older entry for another target. It holds the id that the "id folosit" row offers, and
        // it is why the journal sizes below are 1 without a match and 2 with one.
        PostarePublicata altundeva;
        altundeva.tinta = "facebook/101";
        altundeva.id = "17895695668004550";
        altundeva.sursa = "mac:A";
        altundeva.data = moment(30);
        JurnalPublicari::adauga({altundeva}, m_folderFirma);
        m_server->raspundeJson(caleInstagram, 200, lista(gasite));

        QCOMPARE(potriveste(), ales.isNull() ? 0 : 1);
        const auto cereri = m_server->cereriPentru(caleInstagram);
        QCOMPARE(cereri.size(), 1);
        QCOMPARE(cereri.first().tinta, QByteArray("/v26.0/me/media?fields=id,timestamp,permalink,media_product_type&limit=100"));
        QCOMPARE(cereri.first().antet("Authorization"), QByteArray("Bearer cheie-ig"));
        const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(m_folderFirma);
        QCOMPARE(jurnal.size(), ales.isNull() ? 1 : 2);
        // Without a match the last entry is the one put there above, so the field checks below
        // would be meaningless.
        if (ales.isNull())
            return;
        const PostarePublicata &noua = jurnal.last();
        QCOMPARE(noua.id, ales);
        QCOMPARE(noua.tinta, tinta);
        QCOMPARE(noua.sursa, "potrivire:" + ales);
        QCOMPARE(noua.campanie, campanieNume);
        QCOMPARE(noua.postare, QStringLiteral("p1"));
        // The logged text is the campaign post's title, as scrieCampanie() built it; the Instagram
        // reply carries no text.
        QCOMPARE(noua.text, QStringLiteral("Colaci 🇷🇴 p1"));

        // The next day: the pair is logged, nothing is asked again.
        m_server->golesteCererile();
        QCOMPARE(potriveste(), 0);
        QVERIFY(m_server->cereri().isEmpty());
    }

    // Decides whether a post is looked up at all. The age rows stand on both sides of 90 days, and
    // a future post is looked up only when it has been ticked as posted.
    void candidati_data()
    {
        QTest::addColumn<int>("zile");
        QTest::addColumn<bool>("postata");
        QTest::addColumn<QString>("intrareJurnal"); // "": none; "campanie" or "programare"
        QTest::addColumn<bool>("citeste");
        QTest::newRow("89 de zile") << 89 << false << "" << true;
        QTest::newRow("91 de zile") << 91 << false << "" << false;
        QTest::newRow("viitoare") << -2 << false << "" << false;
        QTest::newRow("viitoare bifată") << -2 << true << "" << true;
        QTest::newRow("logată prin campanie/postare") << 1 << false << "campanie" << false;
        QTest::newRow("logată prin programare:") << 1 << false << "programare" << false;
    }

    void candidati()
    {
        QFETCH(int, zile);
        QFETCH(bool, postata);
        QFETCH(QString, intrareJurnal);
        QFETCH(bool, citeste);
        scrieCampanie({{"p1", zile, {"instagram"}}});
        if (postata)
            Campanii::scrieStare("p1", true, m_campanie);
        if (!intrareJurnal.isEmpty()) {
            PostarePublicata p;
            // The entry is for the story, not for the feed post, and still keeps the post from
            // being looked up for Instagram.
            p.tinta = "instagramStory";
            p.data = moment(1);
            if (intrareJurnal == "campanie") {
                p.sursa = "mac:A";
                p.campanie = campanieNume;
                p.postare = "p1";
            } else {
                // Such an entry names no campaign or post; the job id, computed from the folder
                // name and the post id, is the link back.
                p.sursa = "programare:" + Programare::idProgramare(campanieNume, "p1");
            }
            JurnalPublicari::adauga({p}, m_folderFirma);
        }
        // Kept as raw bytes, so that a run without candidates is shown not to rewrite the journal
        // even with equal content.
        const QByteArray inainte = continut(JurnalPublicari::caleJurnal(m_folderFirma));
        // The item sits at the post's exact moment, so a post that is looked up is sure to match
        // and both counts below follow from citeste alone.
        m_server->raspundeJson(caleInstagram, 200, lista({itemIg("x", iso(moment(zile)))}));
        QCOMPARE(potriveste(), citeste ? 1 : 0);
        QCOMPARE(m_server->cereri().size(), citeste ? 1 : 0);
        if (!citeste)
            QCOMPARE(continut(JurnalPublicari::caleJurnal(m_folderFirma)), inainte);
    }

    void oPostareDeRetea_oSinguraCampanie()
    {
        // p1 and p2 both closest to "a": the earlier candidate takes it, p2 takes "b".
        scrieCampanie({{"p1", 1, {"instagram"}}, {"p2", 1, {"instagram"}}});
        // "b" is 900 s away, inside the 30 minutes, so p2 still has a match once p1 has taken the
        // nearer "a".
        m_server->raspundeJson(caleInstagram, 200, lista({itemIg("a", iso(moment(1))), itemIg("b", iso(moment(1).addSecs(900)))}));
        QCOMPARE(potriveste(), 2);
        const auto jurnal = JurnalPublicari::citeste(m_folderFirma);
        QCOMPARE(jurnal.at(0).postare, QStringLiteral("p1"));
        QCOMPARE(jurnal.at(0).id, QStringLiteral("a"));
        QCOMPARE(jurnal.at(1).postare, QStringLiteral("p2"));
    }

    void facebookPePagini()
    {
        scrieInSeif(m_firma, Retea::facebook, QJsonObject{{"access_token", "cheie-fb"}});
        // "a/b" has a slash to show how an id enters the address, and 303 stays unticked to show
        // that its page is not asked.
        Conturi::scriePaginiFacebook({{"101", "Boabe Bune", "cheie-101"}, {"a/b", "Boabe Cluj", "cheie-ab"}, {"303", "Nebifată", "cheie-303"}},
                                     m_firma);
        Conturi::bifeazaPaginaFacebook("101", true, m_firma);
        Conturi::bifeazaPaginaFacebook("a/b", true, m_firma);
        Conturi::bifeazaPaginaFacebook("303", false, m_firma);
        scrieCampanie({{"p1", 1, {"facebook", "linkedin"}}});
        const QString ora = moment(1).toString("yyyy-MM-ddTHH:mm:ss") + "+0000";
        m_server->raspundeJson("/v26.0/101/posts", 200,
                               lista({QJsonObject{{"id", "101_1"}, {"created_time", ora}, {"permalink_url", "https://www.facebook.com/101_1"}}}));
        // The server is set up with the decoded path, though the request carries a%2Fb. This item
        // has no permalink_url and is matched all the same.
        m_server->raspundeJson("/v26.0/a/b/posts", 200, lista({QJsonObject{{"id", "ab_1"}, {"created_time", ora}}}));

        // One campaign post gives two matches, one for each ticked page.
        QCOMPARE(potriveste(), 2);
        QStringList tinte;
        for (const auto &c : m_server->cereri())
            tinte << QString::fromLatin1(c.tinta) + " " + QString::fromLatin1(c.antet("Authorization"));
        // Each page is asked with its own token, not with the account's "cheie-fb".
        QCOMPARE(tinte, QStringList({"/v26.0/101/posts?fields=id,created_time,permalink_url&limit=100 Bearer cheie-101",
                                     "/v26.0/a%2Fb/posts?fields=id,created_time,permalink_url&limit=100 Bearer cheie-ab"}));
        const auto jurnal = JurnalPublicari::citeste(m_folderFirma);
        QCOMPARE(jurnal.size(), 2);
        QCOMPARE(jurnal.at(0).tinta, QStringLiteral("facebook/101"));
        QCOMPARE(jurnal.at(1).tinta, QStringLiteral("facebook/a/b"));
    }

    void youTubeDouaCereri()
    {
        // The token was received just now and lasts 3600 s, so it is still valid and the two
        // requests below are all that is expected.
        scrieInSeif(m_firma, Retea::youtube,
                    QJsonObject{{"access_token", "cheie-yt"}, {"primitLa", double(QDateTime::currentMSecsSinceEpoch())}, {"expires_in", 3600}});
        scrieCampanie({{"p1", 1, {"youtube"}}});
        // The playlist id contains & and =, which would split the next query if they went in raw;
        // UU&x=1 must arrive as UU%26x%3D1.
        m_server->raspundeJson("/youtube/v3/channels", 200,
                               lista({QJsonObject{{"contentDetails", QJsonObject{{"relatedPlaylists", QJsonObject{{"uploads", "UU&x=1"}}}}}}}, "items"));
        m_server->raspundeJson("/youtube/v3/playlistItems", 200,
                               lista({QJsonObject{{"contentDetails", QJsonObject{{"videoId", "dQw4w9WgXcQ"}, {"videoPublishedAt", iso(moment(1))}}}}}, "items"));
        QCOMPARE(potriveste(), 1);
        QStringList tinte;
        for (const auto &c : m_server->cereri())
            tinte << QString::fromLatin1(c.tinta);
        QCOMPARE(tinte, QStringList({"/youtube/v3/channels?part=contentDetails&mine=true",
                                     "/youtube/v3/playlistItems?part=contentDetails&maxResults=50&playlistId=UU%26x%3D1"}));
        // The reply holds no address, so the link has to be put together from the videoId.
        QCOMPARE(JurnalPublicari::citeste(m_folderFirma).first().link, QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"));
    }
};

CORVALINA_TEST_MAIN(TestPotrivirePostari)
#include "tst_potrivirepostari.moc"
