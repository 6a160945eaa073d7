/*
 * Drives the two ways a film reaches the server: pregatesteFilmul(), which fills in feed items,
 * and programeazaFilm(), which hands over a whole timed job. init() starts a loopback server and
 * points the interfaces at it; a test then sets its upload and job statuses with raspunsuri(),
 * makes a small film and compares the recorded requests with the JSON items. Each upload is given
 * the same key, k1, so uploads are told apart by count, order and body. cleanup() fails a row that
 * leaves a file in the temporary folder, so a test that receives a prepared film must delete it
 * itself.
 */
#include "asteptaredetest.h"
#include "imaginidetest.h"
#include "interfetedetest.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/temporar.h"
#include "scheduling/filmprogramare.h"
#include "server/seif.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

// Feed-film items and the film job against a loopback server with small generated films: what
// goes up (once per proportion or crop), what the items say, and that the private temporary
// folder is left clean on every path.
class TestFilmProgramare : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Lives as long as the test object, so files made by one row are still on disk in the next;
    // only the server is new each time.
    QTemporaryDir m_radacina;
    QString m_campanie;

    QList<ServerDeTest::Cerere> urcari() const { return m_server->cereriPentru(QStringLiteral("/programari/fisier")); }

    // The server's answers to an upload request and to the job itself.
    void raspunsuri(int fisier, int programari)
    {
        m_server->raspunde(QStringLiteral("/programari/fisier"), fisier,
                           R"({"cheie":"k1","urcare":")" + m_server->adresa().toString().toUtf8() + R"(/stocare/k1"})");
        m_server->raspunde(QStringLiteral("/programari"), programari);
    }

    static QStringList temporare()
    {
        return QDir(Temporar::folder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    // A film in the campaign folder; `nume` decides the container by its extension.
    QString film(const QString &nume, QSize marime, double secunde = 0.4)
    {
        // The film is generated under a plain name and then moved to the one with emoji. The
        // lower-cased suffix makes "feed 🇷🇴.MP4" start out as lucru.mp4.
        const QString lucru = m_radacina.filePath(QStringLiteral("lucru.") + QFileInfo(nume).suffix().toLower());
        QFile::remove(lucru);
        if (MediaDeTest::film(lucru, marime, secunde, 10, false).isEmpty())
            qFatal("ffmpeg a eșuat");
        const QString cale = m_campanie + QLatin1Char('/') + nume;
        // QFile::rename() does not overwrite, so a film left by an earlier row has to go first.
        QFile::remove(cale);
        QFile::rename(lucru, cale);
        return cale;
    }

    // The title differs per network, so an item built with another network's title fails the
    // comparison. The text is the same for all and has joined emoji that must come through JSON
    // unbroken.
    static QString titluTest(Retea r) { return QStringLiteral("Titlu ") + rawValue(r); }
    static QString textTest(Retea) { return QStringLiteral("Toamna la noi 🍂👩‍👩‍👧"); }

public:
    TestFilmProgramare() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.film"); }

private slots:
    void init()
    {
        // A new server per row starts with no recorded requests, so the counts taken through
        // urcari() belong to this row alone.
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        m_server->raspunde(QStringLiteral("/programari/firma"), 200, R"({"probleme":{}})");
        m_server->raspunde(QStringLiteral("/stocare/k1"), 200);
        m_campanie = m_radacina.filePath(QStringLiteral("Campanii/Vară ☀️"));
        QVERIFY(QDir().mkpath(m_campanie));
    }

    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
        // Qt Test calls cleanup() after a failed row too, so this covers the error paths as well
        // as the successful ones.
        QVERIFY(temporare().isEmpty());
    }

    void filmFeed_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<bool>("neschimbat");
        QTest::addColumn<int>("latime");
        QTest::addColumn<int>("inaltime");
        QTest::newRow("MP4 neschimbat") << QStringLiteral("feed 🇷🇴.MP4") << true << 64 << 80;
        // A rendering is 1080 on its short side: telegram is told that size, not the source's.
        QTest::newRow("mov randat") << QStringLiteral("feed 🇷🇴.mov") << false << 1080 << 1350;
    }

    // facebook, instagram and telegram all take the 4:5 film: one film and one cover upload.
    void filmFeed()
    {
        QFETCH(QString, nume);
        QFETCH(bool, neschimbat);
        QFETCH(int, latime);
        QFETCH(int, inaltime);
        raspunsuri(200, 200);
        // 64 by 80 is exactly 4:5. The 12.5 seconds are there for the rounding: telegram's item
        // must say 13.
        const QString cale = film(nume, QSize(64, 80), 12.5);
        const QString coperta = ImaginiDeTest::scrie(m_campanie + QStringLiteral("/copertă.png"), 40, 50);
        const QMap<Proportie, QString> filme{{Proportie::r4x5, cale}};
        const QMap<Proportie, QString> coperti{{Proportie::r4x5, coperta}};
        const QMap<Retea, QString> retele{{Retea::telegram, QStringLiteral("telegramVideo")},
                                          {Retea::instagram, QStringLiteral("instagramReel")},
                                          {Retea::facebook, QStringLiteral("facebookVideo")}};
        // The old facebookVideo item must be replaced whole, since the comparison below leaves no
        // room for `vechi`, while the unrelated facebook item must survive.
        QJsonObject elemente{{QStringLiteral("facebookVideo"), QJsonObject{{QStringLiteral("vechi"), true}}},
                             {QStringLiteral("facebook"), QJsonObject{}}};

        asteapta(Programare::pregatesteFilmul(filme, coperti, retele, elemente, QUuid::createUuid(), titluTest,
                                              textTest, m_campanie));

        const auto urcate = urcari();
        QCOMPARE(urcate.size(), 2);
        const QJsonObject anuntFilm = QJsonDocument::fromJson(urcate[0].corp).object();
        QCOMPARE(anuntFilm.value("tip").toString(), QStringLiteral("video/mp4"));
        // The announced size equals the source's only when the MP4 goes up as it is; the .mov is
        // rendered, so its size has to differ.
        QCOMPARE(anuntFilm.value("marime").toInteger() == QFileInfo(cale).size(), neschimbat);
        QCOMPARE(QJsonDocument::fromJson(urcate[1].corp).object().value("tip").toString(), QStringLiteral("image/jpeg"));

        QVERIFY(elemente.contains("facebook"));
        const QJsonObject fb = elemente.value("facebookVideo").toObject();
        QCOMPARE(fb, (QJsonObject{{"fisiere", QJsonArray{"k1"}}, {"titlu", "Titlu facebook"},
                                  {"text", textTest(Retea::facebook)}, {"coperta", "k1"}}));
        QCOMPARE(elemente.value("instagramReel").toObject().value("coperta").toString(), QStringLiteral("k1"));
        // Telegram's item carries size and duration but no cover key here, unlike facebook's;
        // comparing whole objects also catches an extra key.
        QCOMPARE(elemente.value("telegramVideo").toObject(),
                 (QJsonObject{{"fisiere", QJsonArray{"k1"}}, {"titlu", "Titlu telegram"},
                              {"text", textTest(Retea::telegram)}, {"latime", latime}, {"inaltime", inaltime},
                              {"durata", 13}}));
        QVERIFY(QFileInfo::exists(cale));
    }

    void filmFeedEsueaza_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("urcarea randării") << "urcare" << QStringLiteral("Serverul nu a răspuns. Încearcă din nou.");
        QTest::newRow("legătură în afară") << "legatura"
                                           << QStringLiteral("Filmul „feed.mp4” lipsește din folderul campaniei.");
        QTest::newRow("lipsă") << "lipsa" << QStringLiteral("Filmul „feed.mp4” lipsește din folderul campaniei.");
    }

    void filmFeedEsueaza()
    {
        QFETCH(QString, fel);
        QFETCH(QString, eroare);
        QString cale = m_campanie + QStringLiteral("/feed.mp4");
        raspunsuri(fel == QLatin1String("urcare") ? 500 : 200, 200);
        if (fel == QLatin1String("urcare")) {
            // A .mov has to be rendered before it goes up, so the refused upload comes when there
            // is already a temporary file to clear.
            cale = film(QStringLiteral("feed.mov"), QSize(64, 80));
        } else if (fel == QLatin1String("legatura")) {
            // The film behind the link is a real one; its place outside the campaign folder is
            // what makes it count as missing.
            const QString privat = m_radacina.filePath(QStringLiteral("privat.mp4"));
            MediaDeTest::film(privat, QSize(64, 80), 0.4, 10, false);
            QVERIFY(QFile::link(privat, cale));
        }
        const QMap<Proportie, QString> filme{{Proportie::r4x5, cale}};
        const QMap<Retea, QString> retele{{Retea::facebook, QStringLiteral("facebookVideo")}};
        QJsonObject elemente;
        QCOMPARE(textulErorii(Programare::pregatesteFilmul(filme, {}, retele, elemente, QUuid::createUuid(),
                                                           titluTest, textTest, m_campanie)),
                 eroare);
        // The failed upload is one announcement, answered with 500 and not repeated; the other two
        // rows stop before sending any.
        QCOMPARE(urcari().size(), fel == QLatin1String("urcare") ? 1 : 0);
        // On failure the caller's items stay as they were, with no half-filled entry.
        QVERIFY(elemente.isEmpty());
    }

    void programeazaFilm_data()
    {
        QTest::addColumn<bool>("esueaza");
        QTest::newRow("predat") << false;
        QTest::newRow("refuzat la predare") << true;
    }

    // facebook and instagram share the 4:5 crop, the story has its own 9:16 crop; crops go in name order.
    void programeazaFilm()
    {
        QFETCH(bool, esueaza);
        raspunsuri(200, esueaza ? 500 : 200);
        const QString sursa = film(QStringLiteral("film 🎬.mp4"), QSize(64, 36), 0.4);
        VideoPregatit::Pregatire pregatire = asteapta(VideoPregatit::pregateste(sursa));
        Programare::PlecareFilm plecare;
        plecare.video = pregatire.video;
        // A film of unknown length: NaN must become a `durata` of 0 in telegram's item.
        plecare.video.durata = std::numeric_limits<double>::quiet_NaN();
        Incadrare incadrare;
        incadrare.centru = QPointF(0.5, 0.42);
        plecare.retele.insert(Retea::facebook, {Proportie::r4x5, incadrare, QStringLiteral("Salut 👍🏽"), {}});
        // One millionth off facebook's 0.5. Signatures print the centre with four decimals, so
        // both read 0.5000 and the two networks share a single crop.
        incadrare.centru = QPointF(0.500001, 0.42);
        plecare.retele.insert(Retea::instagram, {Proportie::r4x5, incadrare, QStringLiteral("Salut 👍🏽"), {}});
        plecare.retele.insert(Retea::telegram, {Proportie::r191x1, std::nullopt, QStringLiteral("Știri"), {}});
        plecare.retele.insert(Retea::tiktok, {Proportie::r9x16, std::nullopt, {}, {}});
        plecare.coperta = ImaginiDeTest::gradient(40, 50);
        plecare.story = true;
        // The odd 250 ms check that `cand` is sent to the millisecond; the number is well below
        // 2^53, so a JSON double holds it exactly.
        plecare.cand = QDateTime::fromMSecsSinceEpoch(1797584400250);

        QStringList progres;
        // Each call runs the whole job, so only one branch below may call it, or `progres` would
        // hold the steps twice.
        const auto rezultat = [&] {
            return Programare::programeazaFilm(plecare, QUuid::createUuid(),
                                               [&progres](const QString &t) { progres << t; });
        };
        if (esueaza) {
            QCOMPARE(textulErorii(rezultat()), QStringLiteral("Serverul nu a răspuns. Încearcă din nou."));
        } else {
            const QString id = asteapta(rezultat());
            QVERIFY(id.startsWith("film-"));
            const auto trimise = m_server->cereriPentru(QStringLiteral("/programari"));
            QCOMPARE(trimise.size(), 1);
            const QJsonObject corp = QJsonDocument::fromJson(trimise[0].corp).object();
            QCOMPARE(corp.value("id").toString(), id);
            QCOMPARE(corp.value("cand").toDouble(), 1797584400250.0);
            const QJsonObject retele = corp.value("continut").toObject().value("retele").toObject();
            QCOMPARE(retele.keys(), QStringList({"facebookStory", "facebookVideo", "instagramReel", "instagramStory",
                                                 "telegramVideo"}));
            // 1080 x 1.91 = 2062.8, brought down to 2062, which is even; the short side stays
            // 1080.
            QCOMPARE(retele.value("telegramVideo").toObject().value("latime").toInt(), 2062);
            QCOMPARE(retele.value("telegramVideo").toObject().value("inaltime").toInt(), 1080);
            QCOMPARE(retele.value("telegramVideo").toObject().value("durata").toInt(), 0);
            QCOMPARE(retele.value("telegramVideo").toObject().value("coperta").toString(), QStringLiteral("k1"));
            QCOMPARE(retele.value("facebookStory").toObject(),
                     (QJsonObject{{"text", ""}, {"fisiere", QJsonArray{"k1"}}}));
        }
        // tiktok's 9:16 and the story's share one crop; the two 4:5 framings differ below the printed precision.
        QCOMPARE(progres, QStringList({"Se pregătesc conturile…", "Se pregătește filmul (1 din 3, 1,91:1)…",
                                       "Se urcă filmul (1 din 3)…", "Se pregătește filmul (2 din 3, 4:5)…",
                                       "Se urcă filmul (2 din 3)…", "Se pregătește filmul (3 din 3, 9:16)…",
                                       "Se urcă filmul (3 din 3)…", "Se predă serverului…"}));
        // Three crops and one cover. This count and the steps above are the same when the job is
        // refused, because the job is handed over last, after the uploads.
        QCOMPARE(urcari().size(), 4);
        // Only the prepared film itself stays, and it is the caller's to delete.
        QCOMPARE(temporare(), QStringList{QFileInfo(plecare.video.fisier).fileName()});
        // Without this the check in cleanup() would find the prepared film and fail the row.
        VideoPregatit::stergeVariantele(plecare.video.fisier);
    }
};

CORVALINA_TEST_MAIN(TestFilmProgramare)
#include "tst_filmprogramare.moc"
