/*
 * Publishes in demo mode from a business whose accounts all look connected, and compares the
 * sentences that come back. initTestCase starts the demo and fills the vault once, before any
 * case, and the cases share those accounts. Each case then starts a local server, points the
 * interfaces at it and expects an error together with an empty request list. One case goes through
 * publicaAcum, hosting included, while the others call the publishers or the TikTok account query
 * directly.
 */
#include "asteptaredetest.h"
#include "dormitordetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/setari.h"
#include "publishing/publicarefacebook.h"
#include "publishing/publicareinstagram.h"
#include "publishing/publicaretiktok.h"
#include "publishing/publicarethreads.h"
#include "model/firma.h"
#include "publishing/publicareacum.h"
#include "server/conturi.h"
#include "server/demo.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>

// In the demo build the publishers reach no network: the answering service refuses them and the
// user reads each publisher's own sentence.
class TestPublicareDemo : public QObject
{
    Q_OBJECT

    const QUuid m_firma = QUuid::fromString(QStringLiteral("{0d1e2f30-4152-4637-8849-5a6b7c8d9eaf}"));

public:
    TestPublicareDemo() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.demo"); }

private slots:
    void initTestCase()
    {
        // The settings are reloaded after the constructor has put the demo identifier in the
        // environment and before the demo check below.
        Setari::instanta().reincarca();
        // A failure here ends the setup before any account is written, and Qt Test then skips the
        // cases.
        QVERIFY(Demo::esteDemo());
        Demo::porneste();
        // The demo vault goes through the JSON file writer, which still splits characters outside
        // the basic plane; the page name keeps to diacritics until that is mended.
        scrieInSeif(m_firma, Retea::facebook,
                    QJsonObject{{"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", "Cofetăria Dulce din Brașov"}, {"access_token", "EAAGpagina0123456789abcdef"}}}},
                                {"paginiAlese", QJsonArray{"101"}}});
        // Both networks use the same shape of entry, a key and the id of the account.
        for (Retea retea : {Retea::instagram, Retea::threads})
            scrieInSeif(m_firma, retea, QJsonObject{{"access_token", "IGQWRcont0123456789abcdef"}, {"cont", QJsonObject{{"id", "2601"}}}});
        // Receipt time for the keys that expire. Counted from now, LinkedIn's lasts a day and
        // Google's an hour, so an expired key cannot be the reason for the errors compared later.
        const double acum = double(QDateTime::currentMSecsSinceEpoch());
        scrieInSeif(m_firma, Retea::linkedin,
                    QJsonObject{{"access_token", "AQVlinkedin0123456789"}, {"primitLa", acum}, {"expires_in", 86400},
                                {"pagina", QJsonObject{{"id", "urn:li:organization:2414183"}}}});
        scrieInSeif(m_firma, Retea::googleBusiness,
                    QJsonObject{{"access_token", "ya29.google0123456789"}, {"primitLa", acum}, {"expires_in", 3600},
                                {"locatii", QJsonArray{QJsonObject{{"cont", "accounts/7"}, {"id", "locations/1"}, {"nume", "Brașov"}}}},
                                {"alese", QJsonArray{"locations/1"}}});
        scrieInSeif(m_firma, Retea::tiktok, QJsonObject{{"access_token", "act.tiktok0123456789"}});
        scrieInSeif(m_firma, Retea::telegram, QJsonObject{{"access_token", "123:bot-demo"}, {"canal", QJsonObject{{"id", "@cofetaria"}}}});
    }

    // Hosting is a send to the own server, which the demo refuses, so every network that fetches
    // photos by address reads the demo's sentence; those that send files read their own.
    void publicareaAcumDaCateUnRezultatPeRetea()
    {
        ServerDeTest server;
        toateInterfeteleSpre(server.adresa());
        // Set on top of the general redirection, so that requests to Google and Telegram would
        // also be seen by this server.
        qputenv("CORVALINA_GOOGLE_BUSINESS", server.adresa().toString().toUtf8());
        qputenv("CORVALINA_TELEGRAM", server.adresa().toString().toUtf8());
        DormitorDeTest dormitor;
        QTemporaryDir dosar;
        const QString cale = dosar.filePath("tort.jpg");
        QFile f(cale);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF\xE0 tort \xFF\xD9");
        // Closing flushes the bytes to disk before a publisher opens the file by its path.
        f.close();
        const QList<ImaginePregatita> foto{{cale, 1080, 1080}};
        Firma firma(QStringLiteral("Cofetăria Dulce"), {}, m_firma);
        // Threads is connected in the vault but not asked for here, so no result is expected for
        // it.
        const QMap<Retea, QList<ImaginePregatita>> imagini{{Retea::telegram, foto},    {Retea::facebook, foto}, {Retea::linkedin, foto},
                                                           {Retea::googleBusiness, foto}, {Retea::tiktok, foto},   {Retea::instagram, foto}};

        const QList<RezultatPublicare> rezultate =
            asteapta(publicaAcum(imagini, {}, firma, std::nullopt, {}, std::nullopt));

        const QString demo = QStringLiteral("În versiunea demo nu se trimite nimic pe internet.");
        QList<RezultatPublicare> asteptate;
        // Listed in the order in which the results must come, which differs from the order of the
        // map above. Four networks stop at the refused hosting and share the demo's sentence;
        // LinkedIn and Telegram get as far as their own request and word the refusal themselves.
        for (const auto &[retea, eroare] : QList<QPair<Retea, QString>>{{Retea::facebook, demo},
                                                                       {Retea::instagram, demo},
                                                                       {Retea::tiktok, demo},
                                                                       {Retea::linkedin, "LinkedIn nu a răspuns. Încearcă din nou."},
                                                                       {Retea::googleBusiness, demo},
                                                                       {Retea::telegram, "Telegram a refuzat: cod 503."}})
            asteptate << RezultatPublicare{retea, std::nullopt, eroare, false, {}};
        // Whole results are compared, so this also requires that no link, no sent mark and no
        // posts are reported.
        QCOMPARE(rezultate, asteptate);
        // The server was listening all along, so an empty list shows that the requests were
        // stopped before leaving the program.
        QVERIFY(server.cereri().isEmpty());
    }

    // The publishers get addresses that look already hosted, so hosting plays no part and the
    // refusal meets their own requests; hence these sentences differ from those of publicaAcum.
    // Facebook's also names the page, because it reports refusals page by page.
    void publicatoriiPrimescRefuzul_data()
    {
        QTest::addColumn<QString>("publicator");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("Facebook") << "facebook" << QStringLiteral("Refuzat: Cofetăria Dulce din Brașov: Rețeaua nu a răspuns. Încearcă din nou.");
        QTest::newRow("Instagram") << "instagram" << QStringLiteral("Rețeaua nu a răspuns. Încearcă din nou.");
        QTest::newRow("carusel Instagram") << "carusel" << QStringLiteral("Rețeaua nu a răspuns. Încearcă din nou.");
        QTest::newRow("Threads") << "threads" << QStringLiteral("Rețeaua nu a răspuns. Încearcă din nou.");
    }

    void publicatoriiPrimescRefuzul()
    {
        QFETCH(QString, publicator);
        QFETCH(QString, eroare);
        // Even with every interface pointed at a real server here, nothing may reach it.
        ServerDeTest server;
        // A ready success for Facebook: if a request got through, the post would go out and the
        // expected error would be missing.
        server.raspunde("/v26.0/101/photos", 200, R"({"post_id":"101_1"})");
        toateInterfeteleSpre(server.adresa());
        DormitorDeTest dormitor;
        const QList<QUrl> fotografii{QUrl("https://fisiere.corvalina.ro/g/1.jpg"), QUrl("https://fisiere.corvalina.ro/g/2.jpg")};
        const QString text = QStringLiteral("Ofertă de demo 🎉");

        QString primit;
        // Facebook and the plain Instagram post take one photo, the carousel and Threads take
        // both. The last branch catches any other word, so a new row needs its own branch here or
        // it will test Threads.
        if (publicator == QLatin1String("facebook"))
            primit = textulErorii(publicaFacebook(fotografii.first(1), text, m_firma));
        else if (publicator == QLatin1String("instagram"))
            primit = textulErorii(publicaInstagram(fotografii.first(), text, m_firma));
        else if (publicator == QLatin1String("carusel"))
            primit = textulErorii(publicaCaruselInstagram(fotografii, text, m_firma));
        else
            primit = textulErorii(publicaThreads(m_firma, fotografii, text));

        QCOMPARE(primit, eroare);
        QVERIFY(server.cereri().isEmpty());
    }

    // TikTok's host is refused like every other and the code table words the refusal.
    void tiktokPrimesteRefuzul()
    {
        ServerDeTest server;
        toateInterfeteleSpre(server.adresa());
        // Replaces the entry from initTestCase, which carried no validity, with a key good for a
        // day from now, so the query is not held back by an expired key.
        scrieInSeif(m_firma, Retea::tiktok,
                    QJsonObject{{"access_token", "act.demo0123456789"}, {"primitLa", Conturi::acumMs()}, {"expires_in", 86400}});
        // 503 is the status the demo answers with, the same one Telegram's sentence quotes above.
        QCOMPARE(textulErorii(PublicareTikTok::citesteInfoCont(m_firma)), QStringLiteral("TikTok a refuzat cererea (503)."));
        QVERIFY(server.cereri().isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestPublicareDemo)
#include "tst_publicaredemo.moc"
