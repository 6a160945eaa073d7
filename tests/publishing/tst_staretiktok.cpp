#include "asteptaredetest.h"
#include "dormitordetest.h"
#include "interfetedetest.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "notifications/istoricnotificari.h"
#include "notifications/tiktoklaora.h"
#include "platform/centrunotificari.h"
#include "platform/setari.h"
#include "platform/temporar.h"
#include "publishing/publicaretiktok.h"
#include "publishing/staretiktok.h"
#include "server/conturi.h"
#include "server/http.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace {

using Viz = PublicareTikTok::Vizibilitate;
using Tip = StareEcranTikTok::Faza::Tip;

const QString infoCaleTest = QStringLiteral("/v2/post/publish/creator_info/query/");
const QString initCaleTest = QStringLiteral("/v2/post/publish/video/init/");
const QString stareCaleTest = QStringLiteral("/v2/post/publish/status/fetch/");
const QString urcareCaleTest = QStringLiteral("/urcare/v1");

QByteArray dateTest(const QJsonObject &obiect)
{
    return QJsonDocument(QJsonObject{{"data", obiect}, {"error", QJsonObject{{"code", "ok"}}}}).toJson(QJsonDocument::Compact);
}

QByteArray inCursTest()
{
    return dateTest(QJsonObject{{"status", "PROCESSING_UPLOAD"}});
}

PublicareTikTok::InfoCont infoTest()
{
    PublicareTikTok::InfoCont info;
    info.nume = QStringLiteral("Brutăria Ană 🥐");
    info.utilizator = QStringLiteral("brutaria.ana");
    info.vizibilitati = {Viz::toti, Viz::prieteni, Viz::urmaritori, Viz::doarEu};
    info.durataMaxima = 600;
    return info;
}

QString textPostareTest()
{
    return QStringLiteral("Cozonac cu nucă 🇷🇴 pentru toată familia 👩‍👩‍👧 👍🏽 #cozonac #sărbători");
}

} // namespace

// The state behind the TikTok window: its rules for posting, the creator info applied, and the
// whole send against a loopback TikTok with an injected sleeper.
class TestStareTikTok : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    std::unique_ptr<CentruNotificari> m_centru;
    std::unique_ptr<IstoricNotificari> m_istoric;
    QTemporaryDir m_dir;
    QString m_film;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d}"));
    QList<RezultatPublicare> m_finaluri;

    std::shared_ptr<StareEcranTikTok> stareNoua(double durata = 1.0, const QString &film = {})
    {
        PlecareTikTok plecare;
        plecare.firma = m_firma;
        plecare.video.fisier = film.isEmpty() ? m_film : film;
        plecare.video.latime = 64;
        plecare.video.inaltime = 36;
        plecare.video.durata = durata;
        plecare.video.marime = QFileInfo(plecare.video.fisier).size();
        plecare.text = textPostareTest();
        plecare.laFinal = [this](const RezultatPublicare &r) { m_finaluri << r; };
        return std::make_shared<StareEcranTikTok>(plecare);
    }

    // A state that has read `info` and may post to everyone.
    std::shared_ptr<StareEcranTikTok> stareGata(const QString &film = {})
    {
        auto stare = stareNoua(1.0, film);
        m_server->raspunde(infoCaleTest, 200,
                           dateTest(QJsonObject{{"creator_nickname", "Brutăria Ană 🥐"},
                                                {"creator_username", "brutaria.ana"},
                                                {"privacy_level_options",
                                                 QJsonArray{"PUBLIC_TO_EVERYONE", "FOLLOWER_OF_CREATOR", "SELF_ONLY"}}}));
        asteapta(stare->citesteInfo());
        stare->seteazaVizibilitate(Viz::toti);
        return stare;
    }

    void initGata()
    {
        const QUrl urcare = Http::adresaCu(m_server->adresa(), urcareCaleTest);
        m_server->raspunde(initCaleTest, 200, dateTest(QJsonObject{{"publish_id", "v_pub_42"}, {"upload_url", urcare.toString()}}));
        m_server->raspunde(urcareCaleTest, 200);
    }

    // Waits until the send has left `trimite`; the film is rendered for real, which takes a moment.
    static bool sendTerminat(const StareEcranTikTok &stare)
    {
        return stare.faza().tip != Tip::trimite;
    }

    static QStringList copiiInTemporar()
    {
        return QDir(Temporar::folder()).entryList({QStringLiteral("*.1080x1920*.mp4")}, QDir::Files);
    }

    static std::optional<PublicareTikTok::Trimitere> trimitereaTest(const QString &id)
    {
        for (const auto &t : PublicareTikTok::citesteTrimiterile()) {
            if (t.publishId == id)
                return t;
        }
        return std::nullopt;
    }

public:
    TestStareTikTok() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.staretiktok"); }

private slots:
    void initTestCase()
    {
        m_film = MediaDeTest::film(m_dir.filePath(QStringLiteral("cozonac.mp4")), QSize(64, 36), 1.0, 10, false);
        QVERIFY(!m_film.isEmpty());
    }

    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        scrieInSeif(m_firma, Retea::tiktok,
                    QJsonObject{{"access_token", "act.secret"}, {"primitLa", Conturi::acumMs()}, {"expires_in", 86400}});
        m_centru = std::make_unique<CentruNotificari>(m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)),
                                                      QDBusConnection(QStringLiteral("fara-magistrala")));
        m_istoric = std::make_unique<IstoricNotificari>(m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)),
                                                        m_centru.get(), false);
        StareEcranTikTok::anuntNeconfirmat() = [this](const QString &publishId, const QUuid &firma) {
            TikTokLaOra::anuntaNeconfirmat(*m_istoric, publishId, firma);
        };
        m_finaluri.clear();
    }

    void cleanup()
    {
        StareEcranTikTok::anuntNeconfirmat() = {};
        m_istoric.reset();
        m_centru.reset();
        delete m_server;
        Setari::instanta().sterge(QStringLiteral("tiktokTrimiteri"));
    }

    void durata_data()
    {
        QTest::addColumn<double>("secunde");
        QTest::addColumn<QString>("text");
        QTest::newRow("59") << 59.0 << QStringLiteral("59 s");
        QTest::newRow("59,4") << 59.4 << QStringLiteral("59 s");
        QTest::newRow("59,5 urcă la minut") << 59.5 << QStringLiteral("1 min");
        QTest::newRow("600") << 600.0 << QStringLiteral("10 min");
        QTest::newRow("601") << 601.0 << QStringLiteral("10 min 1 s");
        QTest::newRow("754") << 754.0 << QStringLiteral("12 min 34 s");
        QTest::newRow("necunoscută") << std::nan("") << QStringLiteral("0 s");
    }

    void durata()
    {
        QFETCH(double, secunde);
        QFETCH(QString, text);
        QCOMPARE(textDurata(secunde), text);
    }

    void coperta_data()
    {
        QTest::addColumn<double>("durata");
        QTest::addColumn<std::optional<double>>("secunda");
        QTest::addColumn<qint64>("ms");
        const std::optional<double> fara;
        QTest::newRow("10 s fără secundă") << 10.0 << fara << qint64(3000);
        QTest::newRow("6 s fără secundă") << 6.0 << fara << qint64(2000);
        QTest::newRow("12 s cu 2,5") << 12.0 << std::optional<double>(2.5) << qint64(2500);
        QTest::newRow("-1 ia implicita") << 12.0 << std::optional<double>(-1) << qint64(3000);
        QTest::newRow("la capăt ia implicita") << 12.0 << std::optional<double>(12) << qint64(3000);
        QTest::newRow("după capăt ia implicita") << 6.0 << std::optional<double>(40) << qint64(2000);
        QTest::newRow("lungime 0 cu 4") << 0.0 << std::optional<double>(4) << qint64(4000);
        QTest::newRow("lungime 0 fără secundă") << 0.0 << fara << qint64(0);
        QTest::newRow("lungime 0 cu NaN") << 0.0 << std::optional<double>(std::nan("")) << qint64(0);
        QTest::newRow("lungime 0 cu infinit") << 0.0 << std::optional<double>(std::numeric_limits<double>::infinity())
                                               << qint64(0);
        QTest::newRow("10 s cu NaN") << 10.0 << std::optional<double>(std::nan("")) << qint64(3000);
    }

    void coperta()
    {
        QFETCH(double, durata);
        QFETCH(std::optional<double>, secunda);
        QFETCH(qint64, ms);
        QCOMPARE(StareEcranTikTok::copertaMs(durata, secunda), ms);
    }

    void motivBlocare_data()
    {
        QTest::addColumn<bool>("cuInfo");
        QTest::addColumn<double>("durata");
        QTest::addColumn<bool>("cuPublic");
        QTest::addColumn<bool>("comercial");
        QTest::addColumn<bool>("brand");
        QTest::addColumn<QString>("motiv");

        const QString citire = QStringLiteral("Se citesc datele contului TikTok…");
        const QString public_ = QStringLiteral("Alege cine vede filmul.");
        const QString dezvaluire = QStringLiteral("Spune dacă filmul îți promovează brandul, al altcuiva sau pe amândouă.");
        QTest::newRow("fără info, oricât de rău") << false << 900.0 << false << true << false << citire;
        QTest::newRow("prea lung înaintea publicului")
            << true << 754.0 << false << true << false
            << QStringLiteral("Filmul are 12 min 34 s; contul poate posta cel mult 10 min.");
        QTest::newRow("601 s") << true << 601.0 << true << false << false
                               << QStringLiteral("Filmul are 10 min 1 s; contul poate posta cel mult 10 min.");
        QTest::newRow("fix limita trece, lipsește publicul") << true << 600.0 << false << true << false << public_;
        QTest::newRow("comercial fără fel") << true << 30.0 << true << true << false << dezvaluire;
        QTest::newRow("comercial cu brandul tău") << true << 30.0 << true << true << true << QString();
        QTest::newRow("totul ales") << true << 30.0 << true << false << false << QString();
    }

    void motivBlocare()
    {
        QFETCH(bool, cuInfo);
        QFETCH(double, durata);
        QFETCH(bool, cuPublic);
        QFETCH(bool, comercial);
        QFETCH(bool, brand);
        QFETCH(QString, motiv);
        auto stare = stareNoua(durata);
        if (cuInfo)
            stare->seteazaInfo(infoTest());
        if (cuPublic)
            stare->seteazaVizibilitate(Viz::prieteni);
        stare->seteazaComercial(comercial);
        stare->seteazaBrandulTau(brand);
        QCOMPARE(stare->motivBlocare().value_or(QString()), motiv);
        QCOMPARE(stare->filmPreaLung(), cuInfo && durata > 600);
    }

    void setteriiAnuntaDoarSchimbarea()
    {
        auto stare = stareNoua();
        QSignalSpy faza(stare.get(), &StareEcranTikTok::fazaSchimbata);
        QSignalSpy info(stare.get(), &StareEcranTikTok::infoSchimbata);
        QSignalSpy text(stare.get(), &StareEcranTikTok::textSchimbat);
        stare->schimbaFaza(StareEcranTikTok::Faza::esuat(QStringLiteral("Nu 👎🏽")));
        stare->schimbaFaza(StareEcranTikTok::Faza::esuat(QStringLiteral("Nu 👎🏽")));
        stare->schimbaFaza(StareEcranTikTok::Faza::esuat(QStringLiteral("Alt motiv")));
        stare->schimbaFaza(StareEcranTikTok::Faza::gata(std::nullopt, true));
        stare->schimbaFaza(StareEcranTikTok::Faza::gata(std::nullopt, false));
        QCOMPARE(faza.size(), 4);
        stare->seteazaInfo(infoTest());
        stare->seteazaInfo(infoTest());
        QCOMPARE(info.size(), 1);
        stare->seteazaText(textPostareTest());
        QCOMPARE(text.size(), 0);
    }

    void infoAplicata_data()
    {
        QTest::addColumn<QJsonObject>("date");
        QTest::addColumn<std::optional<Viz>>("aleasa");
        QTest::addColumn<std::optional<Viz>>("ramasa");
        QTest::addColumn<QList<bool>>("comutatoare"); // comentarii, duet, stitch after

        const QJsonArray toate{"PUBLIC_TO_EVERYONE", "MUTUAL_FOLLOW_FRIENDS", "FOLLOWER_OF_CREATOR", "SELF_ONLY"};
        QTest::newRow("nimic oprit")
            << QJsonObject{{"privacy_level_options", toate}} << std::optional(Viz::doarEu) << std::optional(Viz::doarEu)
            << QList<bool>{true, true, true};
        QTest::newRow("stitch și duet oprite")
            << QJsonObject{{"privacy_level_options", toate}, {"duet_disabled", true}, {"stitch_disabled", true}}
            << std::optional(Viz::toti) << std::optional(Viz::toti) << QList<bool>{true, false, false};
        QTest::newRow("publicul nu mai e oferit")
            << QJsonObject{{"privacy_level_options", QJsonArray{"PUBLIC_TO_EVERYONE"}}, {"comment_disabled", true}}
            << std::optional(Viz::urmaritori) << std::optional<Viz>() << QList<bool>{false, true, true};
    }

    void infoAplicata()
    {
        QFETCH(QJsonObject, date);
        QFETCH(std::optional<Viz>, aleasa);
        QFETCH(std::optional<Viz>, ramasa);
        QFETCH(QList<bool>, comutatoare);
        m_server->raspunde(infoCaleTest, 200, dateTest(date));
        auto stare = stareNoua();
        stare->seteazaVizibilitate(aleasa);
        stare->seteazaComentarii(true);
        stare->seteazaDuet(true);
        stare->seteazaStitch(true);
        asteapta(stare->citesteInfo());
        QCOMPARE(stare->faza().tip, Tip::alege);
        QVERIFY(stare->info());
        QCOMPARE(stare->vizibilitate(), ramasa);
        QCOMPARE((QList<bool>{stare->comentarii(), stare->duet(), stare->stitch()}), comutatoare);
    }

    void infoRefuzata()
    {
        m_server->raspunde(infoCaleTest, 401, QByteArray(R"({"error":{"code":"access_token_invalid"}})"));
        auto stare = stareNoua();
        asteapta(stare->citesteInfo());
        QCOMPARE(stare->faza(), StareEcranTikTok::Faza::nuSePoate(
                                    QStringLiteral("Conexiunea TikTok trebuie refăcută. Conectează din nou TikTok din Setări.")));
        QVERIFY(!stare->info());
        stare->seteazaVizibilitate(Viz::toti);
        stare->trimite();
        QCOMPARE(stare->faza().tip, Tip::nuSePoate);
    }

    // Sponsored content visible only to the account cannot be posted: whichever of the two
    // switches comes last, a "Doar eu" audience goes.
    void sponsorizatStergeDoarEu_data()
    {
        QTest::addColumn<QStringList>("pasi");
        QTest::addColumn<std::optional<Viz>>("public_");
        QTest::newRow("comercial, apoi sponsorizat") << QStringList{"comercial", "sponsorizat"} << std::optional<Viz>();
        QTest::newRow("sponsorizat bifat dedesubt, apoi comercial")
            << QStringList{"sponsorizat", "comercial"} << std::optional<Viz>();
        QTest::newRow("doar sponsorizat, comercial stins") << QStringList{"sponsorizat"} << std::optional(Viz::doarEu);
        QTest::newRow("comercial cu brandul tău") << QStringList{"comercial", "brand"} << std::optional(Viz::doarEu);
    }

    void sponsorizatStergeDoarEu()
    {
        QFETCH(QStringList, pasi);
        QFETCH(std::optional<Viz>, public_);
        auto stare = stareNoua();
        stare->seteazaInfo(infoTest());
        stare->seteazaVizibilitate(Viz::doarEu);
        for (const QString &pas : pasi) {
            if (pas == QLatin1String("comercial"))
                stare->seteazaComercial(true);
            else if (pas == QLatin1String("sponsorizat"))
                stare->seteazaSponsorizat(true);
            else
                stare->seteazaBrandulTau(true);
        }
        QCOMPARE(stare->vizibilitate(), public_);
    }

    void adrese_data()
    {
        QTest::addColumn<QString>("utilizator");
        QTest::addColumn<QString>("idPostare");
        QTest::addColumn<QString>("profil");
        QTest::addColumn<QString>("video");
        QTest::newRow("obișnuit") << QStringLiteral("brutaria.ana") << QStringLiteral("7312345678901234567")
                                  << QStringLiteral("https://www.tiktok.com/@brutaria.ana")
                                  << QStringLiteral("https://www.tiktok.com/@brutaria.ana/video/7312345678901234567");
        QTest::newRow("nume care ar ieși din cale")
            << QStringLiteral("../../evil?x=1#y") << QStringLiteral("1/../../2")
            << QStringLiteral("https://www.tiktok.com/@..%2F..%2Fevil%3Fx%3D1%23y")
            << QStringLiteral("https://www.tiktok.com/@..%2F..%2Fevil%3Fx%3D1%23y/video/1%2F..%2F..%2F2");
        QTest::newRow("diacritice") << QStringLiteral("brutăria") << QStringLiteral("9")
                                    << QStringLiteral("https://www.tiktok.com/@brut%C4%83ria")
                                    << QStringLiteral("https://www.tiktok.com/@brut%C4%83ria/video/9");
    }

    void adrese()
    {
        QFETCH(QString, utilizator);
        QFETCH(QString, idPostare);
        QFETCH(QString, profil);
        QFETCH(QString, video);
        const std::optional<QUrl> p = StareEcranTikTok::adresaProfil(utilizator);
        QVERIFY(p);
        QCOMPARE(p->toString(QUrl::FullyEncoded), profil);
        QCOMPARE(p->host(), QStringLiteral("www.tiktok.com"));
        const std::optional<QUrl> v = StareEcranTikTok::adresaVideo(*p, idPostare);
        QVERIFY(v);
        QCOMPARE(v->toString(QUrl::FullyEncoded), video);
    }

    void trimitere_data()
    {
        QTest::addColumn<QList<QByteArray>>("raspunsuri"); // status replies in order; the last keeps answering
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("inregistrare");
        QTest::addColumn<int>("citiri");

        const QByteArray complet = dateTest(QJsonObject{{"status", "PUBLISH_COMPLETE"},
                                                        {"publicaly_available_post_id", QJsonArray{"7312345678901234567"}}});
        QList<QByteArray> inCurs59;
        for (int i = 0; i < 59; ++i)
            inCurs59 << inCursTest();
        QTest::newRow("59 în curs, apoi publicat")
            << (inCurs59 + QList<QByteArray>{complet}) << int(Tip::gata)
            << QStringLiteral("https://www.tiktok.com/@brutaria.ana/video/7312345678901234567") << QStringLiteral("publicat")
            << 60;
        QTest::newRow("publicat fără id: profilul")
            << QList<QByteArray>{dateTest(QJsonObject{{"status", "PUBLISH_COMPLETE"}})} << int(Tip::gata)
            << QStringLiteral("https://www.tiktok.com/@brutaria.ana") << QStringLiteral("publicat") << 1;
        QTest::newRow("60 în curs: neconfirmat")
            << QList<QByteArray>{inCursTest()} << int(Tip::neconfirmat) << QString() << QStringLiteral("neconfirmat") << 60;
        QTest::newRow("citiri care cad: neconfirmat")
            << QList<QByteArray>{QByteArray("nu e JSON")} << int(Tip::neconfirmat) << QString()
            << QStringLiteral("neconfirmat") << 60;
        QTest::newRow("eșuat")
            << QList<QByteArray>{inCursTest(), dateTest(QJsonObject{{"status", "FAILED"}, {"fail_reason", "file_format_check_failed"}})}
            << int(Tip::esuat) << QStringLiteral("TikTok nu acceptă formatul filmului.") << QStringLiteral("esuat") << 2;
    }

    void trimitere()
    {
        QFETCH(QList<QByteArray>, raspunsuri);
        QFETCH(int, tip);
        QFETCH(QString, link);
        QFETCH(QString, inregistrare);
        QFETCH(int, citiri);

        initGata();
        for (const QByteArray &r : raspunsuri)
            m_server->raspunde(stareCaleTest, raspunsuri.size() == 1 && r == "nu e JSON" ? 500 : 200, r);
        DormitorDeTest dormitor;
        auto stare = stareGata();
        QStringList faze;
        connect(stare.get(), &StareEcranTikTok::fazaSchimbata, this, [&] { faze << stare->faza().text; });
        stare->trimite();
        QCOMPARE(stare->faza(), StareEcranTikTok::Faza::trimite(StareEcranTikTok::textPregatire));
        QTRY_VERIFY_WITH_TIMEOUT(sendTerminat(*stare), 120000);

        QCOMPARE(int(stare->faza().tip), tip);
        QCOMPARE(m_server->cereriPentru(stareCaleTest).size(), citiri);
        QCOMPARE(dormitor.pauze().size(), citiri);
        QCOMPARE(dormitor.pauze().constFirst(), std::chrono::milliseconds(5000));
        QVERIFY(faze.contains(StareEcranTikTok::textPrelucrare));
        const auto t = trimitereaTest(QStringLiteral("v_pub_42"));
        QVERIFY(t);
        QCOMPARE(t->stare, inregistrare);
        QCOMPARE(t->firma, m_firma);
        QVERIFY(copiiInTemporar().isEmpty());
        QVERIFY(QFile::exists(m_film));

        const QList<CerereNotificare> notificari = m_centru->inAsteptare();
        if (tip == int(Tip::gata)) {
            QCOMPARE(stare->faza(), StareEcranTikTok::Faza::gata(QUrl(link), false));
            QCOMPARE(m_finaluri.size(), 1);
            QCOMPARE(m_finaluri[0].retea, Retea::tiktok);
            QCOMPARE(m_finaluri[0].link, std::optional(QUrl(link)));
            QVERIFY(m_finaluri[0].plecat);
            QVERIFY(!m_finaluri[0].eroare);
            QVERIFY(notificari.isEmpty());
        } else {
            QVERIFY(m_finaluri.isEmpty());
            if (tip == int(Tip::esuat))
                QCOMPARE(stare->faza().text, link);
            if (tip == int(Tip::neconfirmat)) {
                QCOMPARE(notificari.size(), 1);
                QCOMPARE(notificari[0].identificator, QStringLiteral("tiktok-neconfirmat-v_pub_42"));
                QCOMPARE(notificari[0].titlu, QStringLiteral("TikTok n-a confirmat postarea"));
                QCOMPARE(notificari[0].info.value(QStringLiteral("istoric")), QStringLiteral("tiktok-neconfirmat-v_pub_42"));
            } else {
                QVERIFY(notificari.isEmpty());
            }
        }
    }

    void doarEuEPrivat()
    {
        initGata();
        m_server->raspunde(stareCaleTest, 200, dateTest(QJsonObject{{"status", "PUBLISH_COMPLETE"}}));
        DormitorDeTest dormitor;
        auto stare = stareGata();
        stare->seteazaVizibilitate(Viz::doarEu);
        stare->trimite();
        QTRY_VERIFY_WITH_TIMEOUT(sendTerminat(*stare), 120000);
        QCOMPARE(stare->faza().tip, Tip::gata);
        QVERIFY(stare->faza().privat);
    }

    void esecuriInainteDePublishId_data()
    {
        QTest::addColumn<bool>("filmStricat");
        QTest::addColumn<QString>("motiv");
        QTest::newRow("randarea cade") << true << QString();
        QTest::newRow("TikTok refuză init")
            << false << QStringLiteral("Prea multe cereri către TikTok. Încearcă peste un minut.");
    }

    void esecuriInainteDePublishId()
    {
        QFETCH(bool, filmStricat);
        QFETCH(QString, motiv);
        const QString stricat = m_dir.filePath(QStringLiteral("stricat 🎬.mp4"));
        MediaDeTest::scrie(stricat, "nu e film");
        m_server->raspunde(initCaleTest, 429, QByteArray(R"({"error":{"code":"rate_limit_exceeded"}})"));
        DormitorDeTest dormitor;
        auto stare = stareGata(filmStricat ? stricat : QString());
        stare->trimite();
        QTRY_VERIFY_WITH_TIMEOUT(sendTerminat(*stare), 120000);
        QCOMPARE(stare->faza().tip, Tip::esuat);
        QVERIFY(!stare->faza().text.isEmpty());
        if (!motiv.isEmpty())
            QCOMPARE(stare->faza().text, motiv);
        QCOMPARE(m_server->cereriPentru(initCaleTest).size(), filmStricat ? 0 : 1);
        QVERIFY(PublicareTikTok::citesteTrimiterile().isEmpty());
        QVERIFY(m_finaluri.isEmpty());
        QVERIFY(copiiInTemporar().isEmpty());
        QVERIFY(dormitor.pauze().isEmpty());

        // "Încearcă din nou" brings the choices back untouched.
        stare->schimbaFaza(StareEcranTikTok::Faza::alege());
        QCOMPARE(stare->vizibilitate(), std::optional(Viz::toti));
        QCOMPARE(stare->text(), textPostareTest());
    }

    void asteptareaIntrerupta()
    {
        initGata();
        m_server->raspunde(stareCaleTest, 200, inCursTest());
        DormitorDeTest dormitor(3);
        auto stare = stareGata();
        stare->trimite();
        QTRY_VERIFY_WITH_TIMEOUT(sendTerminat(*stare), 120000);
        QCOMPARE(stare->faza().tip, Tip::esuat);
        QCOMPARE(m_server->cereriPentru(stareCaleTest).size(), 2);
        QCOMPARE(trimitereaTest(QStringLiteral("v_pub_42"))->stare, QStringLiteral("trimis"));
        QVERIFY(copiiInTemporar().isEmpty());
    }

    // What goes to TikTok is what the user saw at the press, whatever changes afterwards; with
    // commercial content off, neither kind is sent.
    void corpulInit_data()
    {
        QTest::addColumn<bool>("comercial");
        QTest::addColumn<bool>("brand");
        QTest::addColumn<bool>("sponsorizat");
        QTest::addColumn<bool>("brandTrimis");
        QTest::addColumn<bool>("sponsorizatTrimis");
        QTest::newRow("comercial stins, bifele rămase dedesubt") << false << true << true << false << false;
        QTest::newRow("brandul tău") << true << true << false << true << false;
        QTest::newRow("amândouă") << true << true << true << true << true;
    }

    void corpulInit()
    {
        QFETCH(bool, comercial);
        QFETCH(bool, brand);
        QFETCH(bool, sponsorizat);
        QFETCH(bool, brandTrimis);
        QFETCH(bool, sponsorizatTrimis);
        initGata();
        m_server->raspunde(stareCaleTest, 200, dateTest(QJsonObject{{"status", "PUBLISH_COMPLETE"}}));
        DormitorDeTest dormitor;
        auto stare = stareGata();
        stare->seteazaComentarii(true);
        stare->seteazaStitch(true);
        stare->seteazaBrandulTau(brand);
        stare->seteazaSponsorizat(sponsorizat);
        stare->seteazaComercial(comercial);
        stare->trimite();
        stare->trimite();
        // Changes after the press reach nothing that is sent.
        stare->seteazaText(QStringLiteral("alt text"));
        stare->seteazaVizibilitate(Viz::doarEu);
        stare->seteazaComentarii(false);
        stare->seteazaDuet(true);
        stare->seteazaComercial(!comercial);
        QTRY_VERIFY_WITH_TIMEOUT(sendTerminat(*stare), 120000);

        const auto cereri = m_server->cereriPentru(initCaleTest);
        QCOMPARE(cereri.size(), 1);
        const QJsonObject info = QJsonDocument::fromJson(cereri[0].corp).object().value("post_info").toObject();
        const QJsonObject asteptat{{"title", textPostareTest()},
                                   {"privacy_level", "PUBLIC_TO_EVERYONE"},
                                   {"disable_comment", false},
                                   {"disable_duet", true},
                                   {"disable_stitch", false},
                                   {"brand_organic_toggle", brandTrimis},
                                   {"brand_content_toggle", sponsorizatTrimis},
                                   {"video_cover_timestamp_ms", 333}};
        QCOMPARE(info, asteptat);
        QCOMPARE(m_finaluri.size(), 1);
    }

    // The window may be closed during a send: the send holds the state and still ends well.
    void fereastraInchisaInTimpulTrimiterii()
    {
        initGata();
        m_server->raspunde(stareCaleTest, 200, inCursTest());
        m_server->raspunde(stareCaleTest, 200, dateTest(QJsonObject{{"status", "PUBLISH_COMPLETE"}}));
        DormitorDeTest dormitor;
        std::weak_ptr<StareEcranTikTok> slaba;
        {
            auto stare = stareGata();
            slaba = stare;
            stare->trimite();
        }
        QVERIFY(!slaba.expired());
        QTRY_COMPARE_WITH_TIMEOUT(m_finaluri.size(), 1, 120000);
        QCOMPARE(trimitereaTest(QStringLiteral("v_pub_42"))->stare, QStringLiteral("publicat"));
        QTRY_VERIFY(slaba.expired());
    }

    void copertaDinFilm()
    {
        const QString sferturi = MediaDeTest::filmCuSferturi(m_dir.filePath(QStringLiteral("sferturi.mp4")), QSize(160, 90), 1, 10);
        const std::optional<QImage> cadru = asteapta(cadruCoperta(sferturi, 0.5));
        QVERIFY(cadru);
        QCOMPARE(cadru->size(), QSize(160, 90));
        QVERIFY(!asteapta(cadruCoperta(m_dir.filePath(QStringLiteral("lipsă.mp4")), 0.5)));
    }

    void avatar_data()
    {
        QTest::addColumn<QString>("cale");
        QTest::addColumn<bool>("aiurea"); // an address outside the loopback override
        QTest::addColumn<int>("marime");
        QTest::addColumn<bool>("imagine");
        QTest::newRow("mic, pe adresa de test") << QStringLiteral("/avatar.png") << false << 0 << true;
        QTest::newRow("prea mare") << QStringLiteral("/mare.png") << false << int(limitaAvatarTikTok) + 1 << false;
        QTest::newRow("http în afara testului") << QStringLiteral("/avatar.png") << true << 0 << false;
    }

    void avatar()
    {
        QFETCH(QString, cale);
        QFETCH(bool, aiurea);
        QFETCH(int, marime);
        QFETCH(bool, imagine);
        // The override of the interface names the loopback origin as a test one.
        PublicareTikTok::radacina();
        // A cookie the server set earlier must not travel with the picture's request.
        m_server->raspunde(QStringLiteral("/prajitura"),
                           ServerDeTest::Raspuns{200, "{}", {{"Set-Cookie", "sesiune=secret-123; Path=/"}}, 0});
        const QByteArray metoda("GET");
        asteapta(Http::trimite(Http::cerere(Http::adresaCu(m_server->adresa(), QStringLiteral("prajitura"))), metoda));

        QImage poza(8, 8, QImage::Format_RGB32);
        poza.fill(Qt::red);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        poza.save(&b, "PNG");
        if (marime > 0)
            png.append(QByteArray(marime - png.size(), '\0'));
        m_server->raspunde(cale, ServerDeTest::Raspuns{200, png, {{"Content-Type", "image/png"}}, 0});

        QUrl adresa = Http::adresaCu(m_server->adresa(), cale);
        if (aiurea)
            adresa.setHost(QStringLiteral("127.0.0.2"));
        adresa.setUserName(QStringLiteral("ana"));
        adresa.setPassword(QStringLiteral("parola"));
        const std::optional<QImage> rezultat = asteapta(citesteAvatarTikTok(adresa));
        QCOMPARE(rezultat.has_value(), imagine);
        const auto cereri = m_server->cereriPentru(cale);
        QCOMPARE(cereri.size(), aiurea ? 0 : 1);
        for (const auto &c : cereri) {
            QVERIFY(c.antet("Cookie").isEmpty());
            QVERIFY(c.antet("Authorization").isEmpty());
        }
    }

    // The client sends the film only to a secure upload address.
    void urcareDoarPeHttps()
    {
        m_server->raspunde(initCaleTest, 200,
                           dateTest(QJsonObject{{"publish_id", "v_pub_9"}, {"upload_url", "http://upload.example.com/u"}}));
        DormitorDeTest dormitor;
        auto stare = stareGata();
        stare->trimite();
        QTRY_VERIFY_WITH_TIMEOUT(sendTerminat(*stare), 120000);
        QCOMPARE(stare->faza(), StareEcranTikTok::Faza::esuat(QStringLiteral("TikTok nu a pregătit postarea. Încearcă din nou.")));
    }
};

CORVALINA_TEST_MAIN(TestStareTikTok)
#include "tst_staretiktok.moc"
