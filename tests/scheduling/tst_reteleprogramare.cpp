/*
 * Tests which networks a post can reach for a company and which film each one gets. The slots
 * write connection records into the vault and Facebook pages through Conturi, then ask the
 * Programare functions what they make of them. Tests that store connections create a fresh company
 * id per run, so records from one row can't affect another. Film files live in one temporary
 * folder shared by the whole class; the choice of a feed film needs neither files nor connections
 * and works on a plain map.
 */
#include "interfetedetest.h"
#include "mediudetest.h"
#include "scheduling/mediapentruretea.h"
#include "scheduling/reteleprogramare.h"
#include "server/paginisiprofiluri.h"
#include "server/seif.h"

#include <QFile>
#include <QTemporaryDir>

using MediaOptionala = std::optional<Programare::MediaFilmFeed>;
Q_DECLARE_METATYPE(MediaOptionala)
Q_DECLARE_METATYPE(std::optional<QList<Retea>>)

// Which networks a job reaches and with which film: connections read leniently from the vault,
// story and feed-film keys, and the choice of a network's feed film.
class TestReteleProgramare : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dosar;

    // Creates a file of exactly the given size by resizing it, without writing content, which
    // makes a 50 MiB film cheap to set up. Calling it again with the same name replaces the
    // earlier file. A failure stops the run through qFatal, as later checks would be meaningless.
    QString fisier(const QString &nume, qint64 marime)
    {
        const QString cale = m_dosar.filePath(nume);
        QFile f(cale);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(marime))
            qFatal("nu pot scrie %s", qPrintable(cale));
        return cale;
    }

    // Stores the bytes as they are, with no JSON check, which lets conexiune_data put malformed
    // records in the vault.
    static void conecteaza(const QUuid &firma, Retea retea, const QByteArray &inregistrare)
    {
        Seif::scrie(inregistrare, firma, retea);
    }

public:
    // Set in the constructor so that the identifier is in place before any slot touches the vault.
    TestReteleProgramare() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.retele"); }

private slots:
    // What counts is that the record is a JSON object with an access_token key; the value isn't
    // looked at.
    void conexiune_data()
    {
        QTest::addColumn<QByteArray>("inregistrare"); // empty: no record
        QTest::addColumn<bool>("conectata");
        QTest::newRow("fără înregistrare") << QByteArray() << false;
        QTest::newRow("cheie 🇷🇴") << QByteArray(R"({"access_token":"t👍🏽k"})") << true;
        // An empty string, and null in the next row, still count as connected: the key is present.
        QTest::newRow("cheie goală") << QByteArray(R"({"access_token":""})") << true;
        QTest::newRow("cheie null") << QByteArray(R"({"access_token":null})") << true;
        // For LinkedIn a refresh token alone isn't enough, although cheiStory relies on exactly
        // such a record for YouTube.
        QTest::newRow("doar refresh") << QByteArray(R"({"refresh_token":"r"})") << false;
        QTest::newRow("obiect gol") << QByteArray("{}") << false;
        // The token sits in an object inside an array, so the record itself is not an object and
        // doesn't count.
        QTest::newRow("listă") << QByteArray(R"([{"access_token":"t"}])") << false;
        QTest::newRow("nu e JSON") << QByteArray("access_token") << false;
    }

    void conexiune()
    {
        QFETCH(QByteArray, inregistrare);
        QFETCH(bool, conectata);
        const QUuid firma = QUuid::createUuid();
        // An empty column writes nothing at all, which tests a missing record and not an empty
        // one.
        if (!inregistrare.isEmpty())
            conecteaza(firma, Retea::linkedin, inregistrare);
        QCOMPARE(Programare::areConexiune(Retea::linkedin, firma), conectata);
        // The list of connected networks must agree with the single question above for the same
        // record.
        QCOMPARE(Programare::reteleConectate(firma).contains(Retea::linkedin), conectata);
    }

    // Facebook counts by its ticked pages, never by the user token of its record.
    void facebookDupaPaginaBifata()
    {
        const QUuid firma = QUuid::createUuid();
        conecteaza(firma, Retea::facebook, R"({"access_token":"utilizator"})");
        const PaginaFacebook pagina{QStringLiteral("17"), QStringLiteral("Cofetăria Ana 🍰"), QStringLiteral("p")};
        Conturi::scriePaginiFacebook({pagina}, firma);
        // The page is stored first and then ticked or unticked by its id. At this point both a
        // user token and a page exist, and Facebook must still count as not connected.
        Conturi::bifeazaPaginaFacebook(pagina.id, false, firma);
        QVERIFY(!Programare::areConexiune(Retea::facebook, firma));
        Conturi::bifeazaPaginaFacebook(pagina.id, true, firma);
        QVERIFY(Programare::areConexiune(Retea::facebook, firma));
        QCOMPARE(Programare::reteleConectate(firma), QList<Retea>{Retea::facebook});
    }

    void cheiStory_data()
    {
        QTest::addColumn<QList<Retea>>("retele");
        QTest::addColumn<std::optional<QList<Retea>>>("film");
        QTest::addColumn<bool>("storyExista");
        QTest::addColumn<QStringList>("chei");
        // The film's own list replaces the post's networks, so Facebook is absent although it is
        // connected. TikTok and Google Business yield no key, and LinkedIn, listed twice, is kept
        // twice.
        QTest::newRow("lista filmului") << QList<Retea>{Retea::facebook}
                                        << std::optional<QList<Retea>>({Retea::tiktok, Retea::googleBusiness,
                                                                         Retea::linkedin, Retea::linkedin})
                                        << true << QStringList{"linkedinVideo", "linkedinVideo"};
        // Without a film list the post's networks are used: Instagram drops out because it isn't
        // connected, and YouTube is added though the post doesn't name it.
        QTest::newRow("fără listă") << QList<Retea>{Retea::facebook, Retea::instagram}
                                    << std::optional<QList<Retea>>() << true << QStringList{"facebookStory", "youtube"};
        // LinkedIn is connected and listed, but with no story file on disk nothing is left to
        // schedule.
        QTest::newRow("story șters") << QList<Retea>{Retea::facebook} << std::optional<QList<Retea>>({Retea::linkedin})
                                     << false << QStringList{};
    }

    // linkedin and facebook connected, instagram not, youtube with a refresh token.
    void cheiStory()
    {
        QFETCH(QList<Retea>, retele);
        QFETCH(std::optional<QList<Retea>>, film);
        QFETCH(bool, storyExista);
        QFETCH(QStringList, chei);
        const QUuid firma = QUuid::createUuid();
        const PaginaFacebook pagina{QStringLiteral("9"), QStringLiteral("Florăria 🌷"), QStringLiteral("p")};
        Conturi::scriePaginiFacebook({pagina}, firma);
        Conturi::bifeazaPaginaFacebook(pagina.id, true, firma);
        conecteaza(firma, Retea::linkedin, R"({"access_token":"l"})");
        conecteaza(firma, Retea::youtube, R"({"refresh_token":"r"})");

        PostareCampanie postare;
        postare.retele = retele;
        postare.film = film;
        // The second path is never created, so it points to a file that doesn't exist.
        postare.story = storyExista ? fisier(QStringLiteral("story 🎬.mp4"), 10)
                                    : m_dosar.filePath(QStringLiteral("dispărut.mp4"));
        QCOMPARE(Programare::reteleDeProgramat(postare, firma), chei);
    }

    void reteleFilmFeed_data()
    {
        QTest::addColumn<Proportie>("proportie");
        QTest::addColumn<qint64>("marime");
        QTest::addColumn<QList<Retea>>("admise");
        // 52428800 is 50 × 1024 × 1024 bytes. Telegram is accepted at exactly this size and
        // dropped one byte above it, while the other networks are unaffected.
        QTest::newRow("16:9 la limită") << Proportie::r16x9 << qint64(52428800)
                                        << QList<Retea>{Retea::facebook, Retea::linkedin, Retea::youtube,
                                                        Retea::telegram};
        QTest::newRow("16:9 peste limită") << Proportie::r16x9 << qint64(52428801)
                                           << QList<Retea>{Retea::facebook, Retea::linkedin, Retea::youtube};
        // Telegram would need its film fitted: it stays out.
        QTest::newRow("doar 2:3") << Proportie::r2x3 << qint64(1000)
                                  << QList<Retea>{Retea::facebook, Retea::linkedin, Retea::youtube};
    }

    // Everything connected but instagram; tiktok and googleBusiness never take a feed film.
    void reteleFilmFeed()
    {
        QFETCH(Proportie, proportie);
        QFETCH(qint64, marime);
        QFETCH(QList<Retea>, admise);
        const QUuid firma = QUuid::createUuid();
        const PaginaFacebook pagina{QStringLiteral("9"), QStringLiteral("Brutăria 🥖"), QStringLiteral("p")};
        Conturi::scriePaginiFacebook({pagina}, firma);
        Conturi::bifeazaPaginaFacebook(pagina.id, true, firma);
        // TikTok gets a full record too, so its absence from the result comes from the rule and
        // not from a missing connection.
        for (const Retea r : {Retea::linkedin, Retea::telegram, Retea::tiktok, Retea::pinterest})
            conecteaza(firma, r, R"({"access_token":"t","refresh_token":"r"})");
        conecteaza(firma, Retea::youtube, R"({"refresh_token":"r"})");

        const QMap<Proportie, QString> filme{{proportie, fisier(QStringLiteral("feed.mp4"), marime)}};
        const QList<Retea> retele{Retea::telegram, Retea::facebook, Retea::instagram, Retea::tiktok,
                                  Retea::googleBusiness, Retea::linkedin, Retea::youtube, Retea::pinterest};
        const QMap<Retea, QString> rezultat = Programare::reteleProgramabile(filme, retele, firma);
        // The table leaves Pinterest out because it depends on pinterestActiv(); it is added here
        // when that is on.
        QList<Retea> asteptate = admise;
        if (pinterestActiv())
            asteptate << Retea::pinterest;
        // QMap::keys() returns keys in ascending order, so the expected list is sorted the same
        // way before comparing.
        std::sort(asteptate.begin(), asteptate.end());
        QCOMPARE(rezultat.keys(), asteptate);
        for (auto it = rezultat.constBegin(); it != rezultat.constEnd(); ++it)
            QCOMPARE(it.value(), Programare::cheiFilmFeed().value(it.key()));
    }

    void mediaPentruRetea_data()
    {
        using P = Proportie;
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<QList<Proportie>>("filme");
        QTest::addColumn<MediaOptionala>("asteptat");
        // Builds an expected choice: the proportion wanted for the network, the film picked, and
        // whether that film is merely the closest one. The label stands in for the file path.
        auto m = [](P p, P fisier, bool apropiata) {
            return MediaOptionala(Programare::MediaFilmFeed{p, eticheta(fisier), apropiata});
        };
        QTest::newRow("instagram sare peste 9:16") << Retea::instagram << QList<P>{P::r4x5, P::r1x1}
                                                   << m(P::r4x5, P::r4x5, false);
        QTest::newRow("youtube 9:16") << Retea::youtube << QList<P>{P::r9x16, P::r1x1} << m(P::r9x16, P::r9x16, false);
        // YouTube has neither 9:16 nor 16:9 to use, so it asks for 16:9 and takes the only film
        // there is, marked as an approximation.
        QTest::newRow("youtube doar 4:5") << Retea::youtube << QList<P>{P::r4x5} << m(P::r16x9, P::r4x5, true);
        // Facebook aims at 4:5, which is 0.80. 3:4 is 0.75, off by 0.05, and 2:3 is about 0.67,
        // off by 0.13, so 3:4 wins.
        QTest::newRow("facebook 3:4 mai aproape") << Retea::facebook << QList<P>{P::r2x3, P::r3x4}
                                                  << m(P::r4x5, P::r3x4, true);
        // The target 16:9 is about 1.78: 1.91 is off by 0.13 and 4:3, about 1.33, by 0.44.
        QTest::newRow("youtube 1,91:1 mai aproape") << Retea::youtube << QList<P>{P::r4x3, P::r191x1}
                                                    << m(P::r16x9, P::r191x1, true);
        // An empty optional means the network gets no feed film, even when a 9:16 film is
        // available.
        QTest::newRow("tiktok") << Retea::tiktok << QList<P>{P::r9x16} << MediaOptionala();
        QTest::newRow("googleBusiness") << Retea::googleBusiness << QList<P>{P::r4x3} << MediaOptionala();
        QTest::newRow("fără filme") << Retea::facebook << QList<P>{} << MediaOptionala();
    }

    void mediaPentruRetea()
    {
        QFETCH(Retea, retea);
        QFETCH(QList<Proportie>, filme);
        QFETCH(MediaOptionala, asteptat);
        QMap<Proportie, QString> harta;
        // Each film's path is its own label, so the result tells which proportion was picked
        // without real files.
        for (const Proportie p : filme)
            harta.insert(p, eticheta(p));
        QCOMPARE(Programare::mediaPentruRetea(retea, harta), asteptat);
    }

    // Sorts all networks with reteaVineInainte and expects alphabetical order of their raw values.
    // The comparison covers the full list, so adding a network or changing a raw value means
    // updating it here.
    void ordineaRetelelor()
    {
        QList<Retea> toate = toateRetelele();
        std::sort(toate.begin(), toate.end(), reteaVineInainte);
        QStringList valori;
        for (const Retea r : toate)
            valori << rawValue(r);
        QCOMPARE(valori, QStringList({"bluesky", "facebook", "googleBusiness", "instagram", "linkedin", "mastodon",
                                      "pinterest", "telegram", "threads", "tiktok", "x", "youtube"}));
    }
};

CORVALINA_TEST_MAIN(TestReteleProgramare)
#include "tst_reteleprogramare.moc"
