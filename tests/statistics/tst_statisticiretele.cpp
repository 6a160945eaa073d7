#include "asteptaredetest.h"
#include "citiredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "fisieredetest.h"
#include "platform/setari.h"
#include "server/statistici.h"
#include "statistics/statisticiconturi.h"

#include <QJsonArray>
#include <sys/stat.h>

namespace {

// 2025-03-01T00:00:00.900Z: the fraction is dropped, not rounded.
const QDateTime inceput = QDateTime::fromMSecsSinceEpoch(1740787200900LL, Qt::UTC);
const QString since = QStringLiteral("1740787200");

QStringList tinte(const ServerDeTest &server)
{
    QStringList r;
    for (const ServerDeTest::Cerere &c : server.cereri())
        r << QString::fromUtf8(c.tinta);
    return r;
}

QString cifreText(const StatisticiCont &c)
{
    QStringList r;
    for (const CifraStatistica &f : c.cifre)
        r << f.eticheta + "=" + QString::number(f.valoare);
    return r.join(',');
}

QJsonObject valori(const QJsonArray &lista, const QString &nume = {})
{
    QJsonObject metrica{{"values", lista}};
    if (!nume.isEmpty())
        metrica.insert("name", nume);
    return {{"data", QJsonArray{metrica}}};
}

QJsonObject zi(qint64 valoare, const QString &sfarsit)
{
    return {{"value", valoare}, {"end_time", sfarsit}};
}

QJsonObject refuz(const QString &mesaj)
{
    return {{"error", QJsonObject{{"message", mesaj}, {"code", 100}}}};
}

} // namespace

// The Facebook page and Instagram account readers against a loopback network.
class TestStatisticiRetele : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d}"));

    void pagini(const QStringList &bifate)
    {
        scrieInSeif(m_firma, Retea::facebook,
                    {{"access_token", "tok-utilizator"},
                     {"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", "Patiseria Ștefan 🥐"}, {"access_token", "tok-101"}},
                                           QJsonObject{{"id", "303"}, {"nume", "Nebifată"}, {"access_token", "tok-303"}},
                                           QJsonObject{{"id", "20/2"}, {"nume", "Ștefan Express 🇷🇴"}, {"access_token", "tok-202"}}}},
                     {"paginiAlese", QJsonArray::fromStringList(bifate)}});
    }

    void contInstagram()
    {
        scrieInSeif(m_firma, Retea::instagram,
                    {{"access_token", "tok-ig"}, {"cont", QJsonObject{{"id", "178400"}, {"utilizator", "patiseria.stefan"}}}});
    }

private slots:
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        for (const Retea r : toateRetelele())
            Seif::sterge(m_firma, r);
    }
    void cleanup()
    {
        delete m_server;
    }

    void facebookFaraPaginiBifate()
    {
        pagini({});
        QCOMPARE(asteapta(Statistici::aduceFacebook(m_firma, inceput, inceput.addDays(30))), QList<StatisticiCont>{});
        QVERIFY(m_server->cereri().isEmpty());
    }

    void facebookPeFiecarePaginaBifata()
    {
        pagini({"20/2", "101"});
        const QDateTime sfarsit = inceput.addDays(30);
        const QString perioada = "period=day&since=" + since + "&until=" + QString::number(sfarsit.toSecsSinceEpoch());

        m_server->raspundeJson("/v26.0/101", 200, QJsonObject{{"followers_count", "multe"}, {"fan_count", 250}});
        m_server->raspundeJson("/v26.0/101/insights", 200, valori({}, "page_media_view"));
        m_server->raspundeJson("/v26.0/101/insights", 200, QJsonObject{});
        m_server->raspundeJson("/v26.0/101/insights", 200, valori({QJsonObject{{"value", 3}}, QJsonObject{{"value", "4"}}}));
        for (const QString cale : {"/v26.0/20%2F2", "/v26.0/20/2"}) {
            m_server->raspundeJson(cale, 400, refuz("Pagina nu e disponibilă (#100)"));
            m_server->raspundeJson(cale + "/insights", 200,
                                   valori({zi(10, "2025-03-02T08:00:00+0000"), zi(5, "2025-03-03T08:00:00+0000")}));
            m_server->raspundeJson(cale + "/insights", 200, valori({QJsonObject{{"value", 2}}}));
            m_server->raspundeJson(cale + "/insights", 500, refuz("Eroare internă"));
        }

        const QList<StatisticiCont> conturi = asteapta(Statistici::aduceFacebook(m_firma, inceput, sfarsit));

        QStringList asteptate;
        for (const QString pagina : {"101", "20%2F2"}) {
            asteptate << "/v26.0/" + pagina + "?fields=followers_count,fan_count";
            for (const QString metrica : {"page_media_view", "page_post_engagements", "page_daily_follows_unique"})
                asteptate << "/v26.0/" + pagina + "/insights?metric=" + metrica + "&" + perioada;
        }
        QCOMPARE(tinte(*m_server), asteptate);
        for (int i = 0; i < m_server->cereri().size(); ++i)
            QCOMPARE(m_server->cereri().at(i).antet("authorization"), QByteArray(i < 4 ? "Bearer tok-101" : "Bearer tok-202"));

        QCOMPARE(conturi.size(), 2);
        const StatisticiCont &prima = conturi.at(0);
        QCOMPARE(prima.id, "facebook/101");
        QCOMPARE(prima.retea, "facebook");
        QCOMPARE(prima.cont, "Patiseria Ștefan 🥐");
        QCOMPARE(prima.urmaritori, std::optional<qint64>(250));
        QCOMPARE(prima.etichetaUrmaritori, "urmăritori");
        // An empty daily list is a total of 0 but no series; a reply without data is no figure.
        QCOMPARE(cifreText(prima), "Vizualizări=0,Urmăritori noi=7");
        QVERIFY(!prima.serie);
        QCOMPARE(prima.etichetaSerie, std::optional<QString>("Vizualizări pe zi"));
        QVERIFY(!prima.eroare);
        QVERIFY(!prima.reconectare);

        const StatisticiCont &aDoua = conturi.at(1);
        QCOMPARE(aDoua.id, "facebook/20/2");
        QCOMPARE(aDoua.cont, "Ștefan Express 🇷🇴");
        QVERIFY(!aDoua.urmaritori);
        QCOMPARE(aDoua.eroare, std::optional<QString>("Pagina nu e disponibilă (#100)"));
        QCOMPARE(cifreText(aDoua), "Vizualizări=15,Interacțiuni=2");
        QCOMPARE(aDoua.serie, (std::optional<QList<ValoareZi>>(QList<ValoareZi>{
                                  {Statistici::textZi(QDateTime(QDate(2025, 3, 1), QTime(20, 0), Qt::UTC)), 10},
                                  {Statistici::textZi(QDateTime(QDate(2025, 3, 2), QTime(20, 0), Qt::UTC)), 5}})));
    }

    void instagramPeFerestre_data()
    {
        QTest::addColumn<qint64>("secunde"); // length of the period
        QTest::addColumn<qint64>("zile");
        QTest::addColumn<QStringList>("metrici");
        QTest::addColumn<QString>("cifre");
        const QStringList patru{"views", "reach", "total_interactions", "accounts_engaged"};
        QTest::newRow("7 zile") << qint64(7 * 86400) << qint64(7) << patru
                                << "Vizualizări=10,Oameni ajunși=4,Interacțiuni=3,Conturi implicate=5";
        QTest::newRow("30 zile") << qint64(30 * 86400) << qint64(30) << patru
                                 << "Vizualizări=10,Oameni ajunși=4,Interacțiuni=3,Conturi implicate=5";
        QTest::newRow("31 zile") << qint64(31 * 86400) << qint64(31) << QStringList{"views", "total_interactions"}
                                 << "Vizualizări=20,Interacțiuni=6";
        QTest::newRow("90 zile și o oră") << qint64(90 * 86400 + 3600) << qint64(90)
                                          << QStringList{"views", "total_interactions"} << "Vizualizări=40,Interacțiuni=12";
    }
    void instagramPeFerestre()
    {
        QFETCH(qint64, secunde);
        QFETCH(qint64, zile);
        QFETCH(QStringList, metrici);
        QFETCH(QString, cifre);
        contInstagram();
        const QDateTime sfarsit = inceput.addSecs(secunde);

        // Each window answers for what it was asked, plus a metric no figure shows.
        QJsonArray totaluri{QJsonObject{{"name", "follows"}, {"total_value", QJsonObject{{"value", 99}}}}};
        const QHash<QString, QJsonObject> dupaNume{
            {"views", {{"name", "views"}, {"total_value", QJsonObject{{"value", 10}}}}},
            {"reach", {{"name", "reach"}, {"total_value", QJsonObject{{"value", 4}}}}},
            {"total_interactions", {{"name", "total_interactions"}, {"values", QJsonArray{QJsonObject{{"value", 1}}, QJsonObject{{"value", 2}}}}}},
            {"accounts_engaged", {{"name", "accounts_engaged"}, {"total_value", QJsonObject{{"value", "5"}}}}}};
        for (const QString &m : metrici)
            totaluri.append(dupaNume.value(m));
        m_server->raspundeJson("/v26.0/me", 200, QJsonObject{{"followers_count", 7365}, {"media_count", 12}});

        QStringList asteptate{"/v26.0/me?fields=followers_count,media_count"};
        QStringList ferestre;
        for (qint64 a = inceput.toSecsSinceEpoch(); a < sfarsit.toSecsSinceEpoch(); a += 2592000)
            ferestre << "&since=" + QString::number(a) + "&until=" + QString::number(std::min(a + 2592000, sfarsit.toSecsSinceEpoch()));
        for (const QString &f : ferestre) {
            asteptate << "/v26.0/178400/insights?metric=" + metrici.join(',') + "&period=day&metric_type=total_value" + f;
            m_server->raspundeJson("/v26.0/178400/insights", 200, QJsonObject{{"data", totaluri}});
        }
        for (int i = 0; i < ferestre.size(); ++i) {
            asteptate << "/v26.0/178400/insights?metric=reach&period=day" + ferestre.at(i);
            m_server->raspundeJson("/v26.0/178400/insights", 200,
                                   valori({zi(100 + i, QString("2025-0%1-02T08:00:00+0000").arg(i + 3))}, "reach"));
        }

        const StatisticiCont c = asteapta(Statistici::aduceInstagram(m_firma, inceput, sfarsit, zile));

        QCOMPARE(tinte(*m_server), asteptate);
        for (const ServerDeTest::Cerere &r : m_server->cereri())
            QCOMPARE(r.antet("authorization"), QByteArray("Bearer tok-ig"));
        QCOMPARE(c.id, "instagram/178400");
        QCOMPARE(c.cont, "@patiseria.stefan");
        QCOMPARE(c.urmaritori, std::optional<qint64>(7365));
        // From 31 days on, two or more windows with their totals added.
        QCOMPARE(cifreText(c), cifre);
        QVERIFY(c.serie);
        QCOMPARE(c.serie->size(), ferestre.size());
        QCOMPARE(c.serie->first().valoare, 100);
        QCOMPARE(c.etichetaSerie, std::optional<QString>("Oameni ajunși pe zi"));
        QVERIFY(!c.eroare);
    }

    void instagramEsecuri_data()
    {
        QTest::addColumn<QString>("caz");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("urmaritori");
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<bool>("serie");
        QTest::addColumn<QString>("eroare"); // null: none
        QTest::addColumn<int>("cereri");
        QTest::newRow("neconectat") << "neconectat" << "instagram" << false << "" << false << "Instagram nu este conectat." << 0;
        QTest::newRow("fără id de cont") << "faraId" << "instagram" << false << "" << false
                                         << "Instagram: contul nu e pregătit. Deschide Setări." << 0;
        QTest::newRow("contul refuzat") << "cont" << "instagram/178400" << false << "" << false << "Sesiune expirată (#190)" << 1;
        QTest::newRow("a doua fereastră refuzată") << "fereastra" << "instagram/178400" << true << "" << false
                                                   << "Sesiune expirată (#190)" << 3;
        QTest::newRow("seria refuzată") << "serie" << "instagram/178400" << true << "Vizualizări=20" << false << QString() << 5;
        QTest::newRow("perioadă goală") << "gol" << "instagram/178400" << true << "" << false << QString() << 1;
    }
    void instagramEsecuri()
    {
        QFETCH(QString, caz);
        QFETCH(QString, id);
        QFETCH(bool, urmaritori);
        QFETCH(QString, cifre);
        QFETCH(bool, serie);
        QFETCH(QString, eroare);
        QFETCH(int, cereri);
        if (caz == "faraId")
            scrieInSeif(m_firma, Retea::instagram, {{"access_token", "tok-ig"}});
        else if (caz != "neconectat")
            contInstagram();
        m_server->raspundeJson("/v26.0/me", caz == "cont" ? 400 : 200,
                               caz == "cont" ? refuz("Sesiune expirată (#190)") : QJsonObject{{"followers_count", 7365}});
        const QJsonObject vizualizari{{"data", QJsonArray{QJsonObject{{"name", "views"}, {"total_value", QJsonObject{{"value", 10}}}}}}};
        m_server->raspundeJson("/v26.0/178400/insights", 200, vizualizari);
        if (caz == "fereastra")
            m_server->raspundeJson("/v26.0/178400/insights", 400, refuz("Sesiune expirată (#190)"));
        else
            m_server->raspundeJson("/v26.0/178400/insights", 200, vizualizari);
        m_server->raspundeJson("/v26.0/178400/insights", 500, QJsonObject{});

        const QDateTime sfarsit = caz == "gol" ? inceput : inceput.addDays(40);
        const StatisticiCont c = asteapta(Statistici::aduceInstagram(m_firma, inceput, sfarsit, 40));

        QCOMPARE(m_server->cereri().size(), cereri);
        QCOMPARE(c.id, id);
        QCOMPARE(c.cont, caz == "neconectat" || caz == "faraId" ? "Instagram" : "@patiseria.stefan");
        QCOMPARE(c.urmaritori.has_value(), urmaritori);
        QCOMPARE(cifreText(c), cifre);
        QCOMPARE(c.serie.has_value(), serie);
        QCOMPARE(c.etichetaSerie.has_value(), serie);
        QCOMPARE(c.eroare, eroare.isNull() ? std::nullopt : std::optional(eroare));
        QVERIFY(!c.reconectare);
    }

    // A span asked for walks one window per 30 days; past its bounds the reading stops asking,
    // keeps what it read and says so in the account's row.
    void instagramPesteLimiteSeOpreste_data()
    {
        QTest::addColumn<qint64>("zile");
        QTest::addColumn<qint64>("cereriIngaduite");
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<int>("zileInSerie"); // -1: no chart
        QTest::newRow("zece ani, oprit la totaluri") << qint64(3650) << qint64(5) << "" << -1;
        QTest::newRow("90 de zile, oprit în serie") << qint64(90) << qint64(6) << "Vizualizări=30" << 2;
    }
    void instagramPesteLimiteSeOpreste()
    {
        QFETCH(qint64, zile);
        QFETCH(qint64, cereriIngaduite);
        QFETCH(QString, cifre);
        QFETCH(int, zileInSerie);
        contInstagram();
        const LimiteCitireDeTest limite({cereriIngaduite, CitireRetea::limiteImplicite.octeti});
        m_server->raspundeJson("/v26.0/me", 200, QJsonObject{{"followers_count", 7365}});
        // Three windows of totals, then the chart's days, for as long as it is asked.
        const QJsonObject totaluri{{"data", QJsonArray{QJsonObject{{"name", "views"}, {"total_value", QJsonObject{{"value", 10}}}}}}};
        for (int i = 0; i < 3; ++i)
            m_server->raspundeJson("/v26.0/178400/insights", 200, totaluri);
        m_server->raspundeJson("/v26.0/178400/insights", 200, valori({zi(3, "2025-03-02T08:00:00+0000")}, "reach"));

        const StatisticiCont c = asteapta(Statistici::aduceInstagram(m_firma, inceput, inceput.addDays(zile), zile));

        QCOMPARE(m_server->cereri().size(), int(cereriIngaduite));
        QCOMPARE(c.urmaritori, std::optional<qint64>(7365));
        QCOMPARE(cifreText(c), cifre);
        QCOMPARE(c.serie ? int(c.serie->size()) : -1, zileInSerie);
        QCOMPARE(c.eroare, std::optional<QString>(QString("Citirea s-a oprit după %1 cereri; se arată ce s-a adus până atunci.")
                                                      .arg(cereriIngaduite)));
    }

    // A 200 whose body is no answer of the network's fails the page as a refusal without words
    // does, and the day's reading keeps the stored snapshot instead of an empty one.
    void raspunsNecititEsteCitireEsuata_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::newRow("refuz fără cuvinte") << 500 << QByteArray("{}");
        QTest::newRow("pagină HTML") << 200 << QByteArray("<!DOCTYPE html><html><body>Conectează-te la Wi-Fi 📶</body></html>");
        QTest::newRow("listă") << 200 << QByteArray(R"([{"followers_count":250}])");
        QTest::newRow("text JSON") << 200 << QByteArray(R"("Patiseria Ștefan 🥐")");
        QTest::newRow("fără corp") << 200 << QByteArray();
        QTest::newRow("cuibărire absurdă") << 200 << "{\"data\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + "}";
        QTest::newRow("data care nu e listă") << 200 << QByteArray(R"({"followers_count":250,"data":"Ștefan"})");
    }
    void raspunsNecititEsteCitireEsuata()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        pagini({"101"});
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Patiseria Ștefan 🥐";
        const QByteArray vechi = "{\"conturi\": [], \"data\": \"2025-01-01T00:00:00Z\", \"zile\": 30}\n";
        FisiereDeTest::scrieFisier(folder + "/.statistici-30.json", vechi);
        Setari::instanta().sterge(Statistici::cheieZilnic(m_firma));
        m_server->raspunde("/v26.0/101", status, corp);
        m_server->raspundeJson("/v26.0/101/insights", 200, valori({zi(10, "2025-03-02T08:00:00+0000")}, "page_media_view"));

        const QList<StatisticiCont> conturi = asteapta(Statistici::aduceFacebook(m_firma, inceput, inceput.addDays(30)));
        QCOMPARE(conturi.size(), 1);
        QCOMPARE(conturi.first().eroare, std::optional<QString>("Rețeaua nu a răspuns."));
        QVERIFY(!conturi.first().urmaritori);

        asteapta(Statistici::citesteZilnic({{m_firma, folder}}));
        QCOMPARE(FisiereDeTest::continut(folder + "/.statistici-30.json"), vechi);
    }

    // A network that quotes the page's token back, in its error sentence, in an ordinary field or
    // in a header: after a recorded reading and its saved snapshot, no file and no text shown
    // holds the token.
    void tokenulCitatNuAjungeNicaieri_data()
    {
        QTest::addColumn<QString>("unde");
        QTest::newRow("în mesajul erorii") << "mesaj";
        QTest::newRow("într-un câmp obișnuit") << "camp";
        QTest::newRow("într-un antet") << "antet";
    }
    void tokenulCitatNuAjungeNicaieri()
    {
        QFETCH(QString, unde);
        const QString token = QStringLiteral("EAAJb0ZCpagina+ZBx7/Qk9");
        scrieInSeif(m_firma, Retea::facebook,
                    {{"access_token", "EAAJutilizatorZB3"},
                     {"pagini", QJsonArray{QJsonObject{{"id", "101"}, {"nume", "Patiseria Ștefan 🥐"}, {"access_token", token}}}},
                     {"paginiAlese", QJsonArray{"101"}}});
        ServerDeTest::Raspuns pagina;
        if (unde == "mesaj") {
            pagina.status = 400;
            pagina.corp = QJsonDocument(refuz("Invalid OAuth access token: " + token)).toJson();
        } else if (unde == "camp") {
            pagina.corp = QJsonDocument(QJsonObject{{"followers_count", 250},
                                                    {"name", "Patiseria Ștefan 🥐 " + token},
                                                    {"debug", QJsonObject{{"cerere", "Authorization: Bearer " + token}}}})
                              .toJson();
        } else {
            pagina.corp = R"({"followers_count":250})";
            pagina.antete = {{"WWW-Authenticate", "Bearer error=\"invalid_token\", token=\"" + token.toUtf8() + "\""}};
        }
        m_server->raspunde("/v26.0/101", pagina);
        m_server->raspundeJson("/v26.0/101/insights", 403, refuz("Cheia " + token + " nu are dreptul read_insights"));
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Patiseria Ștefan 🥐";
        QDir().mkpath(folder);

        const QList<StatisticiCont> conturi = asteapta(Statistici::citesteConturile(m_firma, 7, true));
        Statistici::salveazaInstantaneu(InstantaneuStatistici{QDateTime(QDate(2026, 12, 17), QTime(12, 0)), 7, conturi}, folder);

        QCOMPARE(conturi.size(), 1);
        QCOMPARE(conturi.first().eroare, unde == "mesaj" ? std::optional<QString>("Invalid OAuth access token: …") : std::nullopt);
        QVERIFY(!QJsonDocument(conturi.first().json()).toJson().contains(token.toUtf8()));
        QVERIFY(QFile::exists(folder + "/.statistici-7.json"));
        QVERIFY(FisiereDeTest::continut(Statistici::folderBrut() + "/statistici-brut-7.json").contains("facebook.pagina"));
        QCOMPARE(FisiereDeTest::fisiereCu(MediuDeTest::radacina(), token), QStringList());
    }

    // The daily pass with the real readers: one reading per day writes both files; the diagnostic
    // request writes the raw replies, readable by this user alone and without tokens.
    void citireaZilnicaSiDiagnosticulPrinRetea()
    {
        pagini({"101"});
        contInstagram();
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Patiseria Ștefan 🥐";
        QDir().mkpath(folder);
        Setari::instanta().sterge(Statistici::cheieZilnic(m_firma));
        m_server->raspundeJson("/v26.0/101", 200,
                               QJsonObject{{"followers_count", 250}, {"access_token", "tok-scapat"}});
        m_server->raspundeJson("/v26.0/101/insights", 200, valori({zi(10, "2025-03-02T08:00:00+0000")}, "page_media_view"));
        m_server->raspundeJson("/v26.0/me", 200, QJsonObject{{"followers_count", 7365}});
        m_server->raspundeJson("/v26.0/178400/insights", 200,
                               QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "views"}, {"total_value", QJsonObject{{"value", 10}}}}}}});

        asteapta(Statistici::citesteZilnic({{m_firma, folder}}));
        const qsizetype cereri = m_server->cereri().size();
        QVERIFY(cereri > 0);
        const QString azi = Statistici::textZi(QDateTime::currentDateTime());
        QCOMPARE(QJsonDocument::fromJson(FisiereDeTest::continut(folder + "/.urmaritori.json")).object(),
                 (QJsonObject{{azi, QJsonObject{{"facebook/101", 250}, {"instagram/178400", 7365}}}}));
        const auto instantaneu = InstantaneuStatistici::dinJSON(
            QJsonDocument::fromJson(FisiereDeTest::continut(folder + "/.statistici-30.json")).object());
        QVERIFY(instantaneu);
        QCOMPARE(instantaneu->zile, 30);
        QCOMPARE(instantaneu->conturi.size(), 2);

        asteapta(Statistici::citesteZilnic({{m_firma, folder}}));
        QCOMPARE(m_server->cereri().size(), cereri);

        const QString brut = Statistici::folderBrut() + "/statistici-brut-30.json";
        QFile::remove(brut);
        asteapta(Statistici::diagnostic(m_firma, folder, std::nullopt));
        const QByteArray scris = FisiereDeTest::continut(brut);
        const QJsonObject inregistrat = QJsonDocument::fromJson(scris).object();
        QVERIFY(inregistrat.contains("facebook.pagina"));
        QVERIFY(inregistrat.contains("instagram.insights"));
        QCOMPARE(inregistrat.value("CASETE 30 zile").toObject().value("casete").toArray().size(), 2);
        QVERIFY(!scris.contains("tok-"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(brut).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
    }
};

CORVALINA_TEST_MAIN(TestStatisticiRetele)
#include "tst_statisticiretele.moc"
