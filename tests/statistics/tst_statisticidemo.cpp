#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "server/demo.h"
#include "server/statistici.h"
#include "statistics/statisticiconturi.h"

#include <QJsonArray>

namespace {

QString cifreDemoText(const StatisticiCont &c)
{
    QStringList r;
    for (const CifraStatistica &f : c.cifre)
        r << f.eticheta + "=" + QString::number(f.valoare);
    return r.join(',');
}

QList<qint64> valoriDemo(const QList<ValoareZi> &serie, int numar)
{
    QList<qint64> r;
    for (const ValoareZi &v : serie.first(numar))
        r << v.valoare;
    return r;
}

} // namespace

// The demo build's statistics: made-up figures for the demo café, and no network, vault or file.
class TestStatisticiDemo : public QObject
{
    Q_OBJECT

    const QUuid m_firma = QUuid::fromString(QStringLiteral("{3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C}"));

public:
    TestStatisticiDemo() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.demo"); }

private slots:
    void cifreDupaPerioada_data()
    {
        QTest::addColumn<qint64>("zile");
        QTest::addColumn<QStringList>("cifre"); // Facebook, Instagram, Google
        QTest::newRow("7") << qint64(7)
                           << QStringList{"Vizualizări=8960,Interacțiuni=437,Urmăritori noi=22",
                                          "Vizualizări=14280,Interacțiuni=795,Conturi implicate=261",
                                          "Afișări în Căutare și Hărți=2303,Clicuri spre site=96,Apeluri=32,Cereri de traseu=61"};
        QTest::newRow("30") << qint64(30)
                            << QStringList{"Vizualizări=38400,Interacțiuni=1874,Urmăritori noi=96",
                                           "Vizualizări=61200,Interacțiuni=3410,Conturi implicate=1120",
                                           "Afișări în Căutare și Hărți=9870,Clicuri spre site=412,Apeluri=138,Cereri de traseu=264"};
        QTest::newRow("90") << qint64(90)
                            << QStringList{"Vizualizări=115200,Interacțiuni=5622,Urmăritori noi=288",
                                           "Vizualizări=183600,Interacțiuni=10230,Conturi implicate=3360",
                                           "Afișări în Căutare și Hărți=29610,Clicuri spre site=1236,Apeluri=414,Cereri de traseu=792"};
    }
    void cifreDupaPerioada()
    {
        QFETCH(qint64, zile);
        QFETCH(QStringList, cifre);
        const QList<StatisticiCont> conturi = Statistici::conturiDemo(zile);
        QCOMPARE(conturi.size(), 3);
        QStringList gasite;
        for (const StatisticiCont &c : conturi)
            gasite << cifreDemoText(c);
        QCOMPARE(gasite, cifre);

        const StatisticiCont &fb = conturi.at(0);
        const StatisticiCont &ig = conturi.at(1);
        const StatisticiCont &gb = conturi.at(2);
        QCOMPARE((QStringList{fb.id, ig.id, gb.id}), (QStringList{"facebook/demo", "instagram/demo", "googleBusiness/demo"}));
        QCOMPARE(fb.urmaritori, std::optional<qint64>(4812));
        QCOMPARE(ig.urmaritori, std::optional<qint64>(7365));
        QVERIFY(!gb.urmaritori);
        QCOMPARE(gb.etichetaUrmaritori, QString(""));
        QVERIFY(!gb.serie && !gb.etichetaSerie);
        QCOMPARE(gb.nota, std::optional<QString>("Google dă cifrele cu câteva zile întârziere."));
        QCOMPARE(fb.etichetaSerie, std::optional<QString>("Vizualizări pe zi"));
        QCOMPARE(ig.etichetaSerie, std::optional<QString>("Oameni ajunși pe zi"));
        QCOMPARE(fb.serie->size(), zile);
        QCOMPARE(ig.serie->size(), zile);
        QCOMPARE(fb.serie->last().zi, Statistici::textZi(QDateTime::currentDateTime()));
        QCOMPARE(fb.serie->first().zi, Statistici::textZi(QDateTime::currentDateTime().addDays(1 - zile)));
        for (const StatisticiCont &c : conturi)
            QVERIFY(!c.eroare && !c.reconectare);
    }

    void serieCuVarfuri()
    {
        QCOMPARE(valoriDemo(Statistici::serieDemo(8, 1280), 8), (QList<qint64>{2112, 1182, 1279, 1196, 2132, 752, 641, 709}));
        QCOMPARE(valoriDemo(Statistici::serieDemo(30, 900), 8), (QList<qint64>{1485, 831, 899, 841, 1499, 529, 451, 498}));
        QVERIFY(Statistici::serieDemo(0, 900).isEmpty());
    }

    // The names shown are those of the demo data's café: its business name and Instagram handle.
    void numeleDinDateleDemo()
    {
        Q_INIT_RESOURCE(demo);
        const QJsonArray firme = QJsonDocument::fromJson(FisiereDeTest::continut(":/demo/firme.json")).array();
        const QJsonObject seif = QJsonDocument::fromJson(FisiereDeTest::continut(":/demo/seif.json")).object();
        const QString id = m_firma.toString(QUuid::WithoutBraces).toUpper();
        QCOMPARE(firme.at(0).toObject().value("id").toString(), id);
        const QList<StatisticiCont> conturi = Statistici::conturiDemo(30);
        QCOMPARE(conturi.at(0).cont, firme.at(0).toObject().value("nume").toString());
        QCOMPARE(conturi.at(2).cont, firme.at(0).toObject().value("nume").toString());
        const QJsonObject instagram = QJsonDocument::fromJson(seif.value(id + ".instagram").toString().toUtf8()).object();
        QCOMPARE(conturi.at(1).cont, "@" + instagram.value("cont").toObject().value("utilizator").toString());
    }

    void niciOCitireDinRetele()
    {
        QVERIFY(Demo::esteDemo());
        ServerDeTest server;
        toateInterfeteleSpre(server.adresa());
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Cafeneaua Boabe Bune";
        QDir().mkpath(folder);
        const QString brut = Statistici::folderBrut() + "/statistici-brut-30.json";

        QCOMPARE(asteapta(Statistici::citesteConturile(m_firma, 30, false)), Statistici::conturiDemo(30));
        asteapta(Statistici::diagnostic(m_firma, folder, std::nullopt));
        asteapta(Statistici::citesteZilnic({{m_firma, folder}}));

        QVERIFY(server.cereri().isEmpty());
        QVERIFY(!QFileInfo::exists(brut));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
        QVERIFY(!Setari::instanta().contine(Statistici::cheieZilnic(m_firma)));
    }

    // The timers and the online-hours capture return at once: no log is read, nothing leaves.
    void cronometreleSiOreleOnlineNuCitescNimic()
    {
        ServerDeTest server;
        toateInterfeteleSpre(server.adresa());
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Cafeneaua Boabe Bune";
        PostarePublicata story;
        story.tinta = "instagramStory";
        story.sursa = "mac:☕";
        story.data = QDateTime::currentDateTimeUtc().addSecs(-3600);
        PostarePublicata postare = story;
        postare.tinta = "instagram";
        postare.data = QDateTime::currentDateTimeUtc().addSecs(-25 * 3600);
        FisiereDeTest::scrieFisier(JurnalPublicari::caleJurnal(folder), JurnalPublicari::codeaza({story, postare}));
        int apeluri = 0;
        const Statistici::CifrePostariZilnic vechi = Statistici::cifrePostariZilnic();
        Statistici::cifrePostariZilnic() = [&apeluri](QList<PostarePublicata>, QUuid, QString) -> QCoro::Task<> {
            ++apeluri;
            co_return;
        };
        const QString brut = Statistici::folderBrut() + "/ore-online-brut.json";

        asteapta(Statistici::actualizeazaCifreStory({{m_firma, folder}}));
        asteapta(Statistici::actualizeazaCifrePostari({{m_firma, folder}}));
        asteapta(Statistici::captureazaOreOnline(m_firma));
        Statistici::cifrePostariZilnic() = vechi;

        QCOMPARE(apeluri, 0);
        QVERIFY(server.cereri().isEmpty());
        QVERIFY(!QFileInfo::exists(brut));
    }
};

CORVALINA_TEST_MAIN(TestStatisticiDemo)
#include "tst_statisticidemo.moc"
