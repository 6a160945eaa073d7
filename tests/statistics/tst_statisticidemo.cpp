/*
 * Checks that a demo run shows the figures shipped in the program's resources and reads nothing
 * from the networks. The constructor sets the demo identifier before the slots run, since they
 * expect the process to count as the demo. The first tests follow the shipped snapshots through a
 * copied folder into StareStatisticiFirma, and compare their account names with the shipped vault.
 * The last ones point the network interfaces at a local server, call the reading and timer
 * functions, and look for requests, files, settings or calls that should not be there.
 */
#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "server/demo.h"
#include "server/statistici.h"
#include "statistics/starestatisticifirma.h"
#include "statistics/statisticiconturi.h"

#include <QJsonArray>

namespace {

// numar must not exceed the length of the series, as QList::first() requires.
QList<qint64> valoriDemo(const QList<ValoareZi> &serie, int numar)
{
    QList<qint64> r;
    for (const ValoareZi &v : serie.first(numar))
        r << v.valoare;
    return r;
}

} // namespace

// The demo build's statistics: each business's own shipped figures, and no network or vault.
class TestStatisticiDemo : public QObject
{
    Q_OBJECT

    const QUuid m_firma = QUuid::fromString(QStringLiteral("{3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C}"));

public:
    TestStatisticiDemo() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.demo"); }

private slots:
    // A reading asked for on a demo business's page ("Actualizează", or a page opening on a failed
    // saved reading) gives that business's own accounts: the period's shipped reading, or its
    // 30-day one scaled to a period the demo has none of.
    void fiecareFirmaIsiPastreazaCifrele_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<qint64>("zile");
        // Three of the periods have a shipped file; 14 has none and takes the scaled path.
        for (const char *firma : {"Cafeneaua Boabe Bune", "Atelier Lemn Viu", "Ana Popescu"}) {
            for (const qint64 zile : {7, 30, 90, 14})
                QTest::addRow("%s, %lld", firma, qlonglong(zile)) << QString::fromUtf8(firma) << zile;
        }
    }
    void fiecareFirmaIsiPastreazaCifrele()
    {
        QFETCH(QString, firma);
        QFETCH(qint64, zile);
        // Registers the resources by hand, which Qt needs when they are linked in from a static
        // library; unregistered, the ":/demo" paths would not open.
        Q_INIT_RESOURCE(demo);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/" + firma;
        QDir().mkpath(folder);
        const QString sursa = QStringLiteral(":/demo/Folder principal/") + firma + QLatin1Char('/');
        for (const qint64 perioada : {7, 30, 90})
            QVERIFY(QFile::copy(sursa + Statistici::numeFisierInstantaneu(perioada),
                                QDir(folder).filePath(Statistici::numeFisierInstantaneu(perioada))));
        // Empty for 14 days, since no such file was copied, and this is what picks the comparison
        // further down.
        const std::optional<InstantaneuStatistici> proprie = Statistici::citesteInstantaneu(folder, zile);
        const std::optional<InstantaneuStatistici> luna = Statistici::citesteInstantaneu(folder, 30);
        QVERIFY(luna);

        // The constructor below takes no period, so the setting has to be in place before the
        // object starts.
        Setari::instanta().seteaza(QString::fromLatin1(StareStatisticiFirma::cheiePerioada), zile);
        StareStatisticiFirma stare(QUuid::createUuid(), firma, [folder] { return std::optional<QString>(folder); },
                                   StareStatisticiFirma::Servicii::reale());
        QVERIFY(stare.demo());
        QCoro::Task<> deschidere = stare.porneste();
        asteapta(std::move(deschidere));
        QCoro::Task<> actualizare = stare.actualizeaza();
        asteapta(std::move(actualizare));
        QVERIFY(stare.actualizat());

        const QList<StatisticiCont> conturi = stare.conturi();
        if (proprie) {
            QCOMPARE(conturi, proprie->conturi);
            return;
        }
        QCOMPARE(conturi.size(), luna->conturi.size());
        for (qsizetype i = 0; i < conturi.size(); ++i) {
            const StatisticiCont &c = conturi.at(i);
            const StatisticiCont &l = luna->conturi.at(i);
            QCOMPARE((QStringList{c.id, c.retea, c.cont}), (QStringList{l.id, l.retea, l.cont}));
            // Followers are a count at one moment, so a shorter period does not scale them, unlike
            // the figures below.
            QCOMPARE(c.urmaritori, l.urmaritori);
            QCOMPARE(c.cifre.size(), l.cifre.size());
            // The product is taken before the integer division: a 30-day figure of 100 becomes 100
            // * 14 / 30 = 46 for 14 days, while dividing first would give 42.
            for (qsizetype j = 0; j < c.cifre.size(); ++j)
                QCOMPARE(c.cifre.at(j).valoare, l.cifre.at(j).valoare * zile / 30);
            QCOMPARE(c.serie.has_value(), l.serie.has_value());
            if (c.serie && !l.serie->isEmpty())
                QCOMPARE(c.serie->size(), zile);
        }
    }

    void serieCuVarfuri()
    {
        // The expected values are fixed, so the shape has to come out the same on every run. The
        // second argument sets the scale: the first day is 1.65 times it in both series, 2112 for
        // 1280 and 1485 for 900.
        QCOMPARE(valoriDemo(Statistici::serieDemo(8, 1280), 8), (QList<qint64>{2112, 1182, 1279, 1196, 2132, 752, 641, 709}));
        QCOMPARE(valoriDemo(Statistici::serieDemo(30, 900), 8), (QList<qint64>{1485, 831, 899, 841, 1499, 529, 451, 498}));
        QVERIFY(Statistici::serieDemo(0, 900).isEmpty());
    }

    // Each demo business's readings speak of the accounts its vault holds.
    void conturileSuntCeleDinSeif()
    {
        Q_INIT_RESOURCE(demo);
        const QJsonArray firme = QJsonDocument::fromJson(FisiereDeTest::continut(":/demo/firme.json")).array();
        const QJsonObject seif = QJsonDocument::fromJson(FisiereDeTest::continut(":/demo/seif.json")).object();
        QCOMPARE(firme.size(), 3);
        for (const QJsonValue &v : firme) {
            const QJsonObject firma = v.toObject();
            const QString id = firma.value("id").toString();
            // Vault entries sit under the business id, a dot and the network, and each value is
            // itself JSON in text form, hence the second parse. A missing entry ends as an empty
            // object.
            const auto inregistrare = [&](const char *retea) {
                return QJsonDocument::fromJson(seif.value(id + "." + retea).toString().toUtf8()).object();
            };
            const QByteArray json = FisiereDeTest::continut(":/demo/Folder principal/" + firma.value("folder").toString() + "/.statistici-30.json");
            const InstantaneuStatistici luna = InstantaneuStatistici::dinJSON(QJsonDocument::fromJson(json).object()).value();
            int verificate = 0;
            for (const StatisticiCont &c : luna.conturi) {
                if (c.retea == u"instagram") {
                    const QString utilizator = inregistrare("instagram").value("cont").toObject().value("utilizator").toString();
                    QVERIFY2(!utilizator.isEmpty() && c.cont.startsWith("@" + utilizator), qPrintable(id + " " + c.cont));
                    ++verificate;
                } else if (c.retea == u"facebook") {
                    const QString pagina = inregistrare("facebook").value("pagini").toArray().at(0).toObject().value("nume").toString();
                    // Every text starts with the empty one, so without the emptiness check a
                    // missing page would pass.
                    QVERIFY2(!pagina.isEmpty() && c.cont.startsWith(pagina), qPrintable(id + " " + c.cont));
                    ++verificate;
                }
            }
            // Other networks are skipped, so a snapshot with neither of these two would otherwise
            // pass without a single comparison.
            QVERIFY2(verificate > 0, qPrintable(id));
        }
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

        // A folder without readings has nothing to show; none is written for it.
        QVERIFY(asteapta(Statistici::citesteConturile(m_firma, 30, false, folder)).isEmpty());
        QVERIFY(asteapta(Statistici::citesteConturile(m_firma, 30, false)).isEmpty());
        asteapta(Statistici::diagnostic(m_firma, folder, std::nullopt));
        asteapta(Statistici::citesteZilnic({{m_firma, folder}}));

        QVERIFY(server.cereri().isEmpty());
        QVERIFY(!QFileInfo::exists(brut));
        // Hidden is needed, as the statistics files start with a dot and would otherwise go
        // unseen.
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
        // The log holds a story from an hour ago and a post from 25 hours ago, so an empty log
        // cannot be the reason for the zero calls expected below.
        FisiereDeTest::scrieFisier(JurnalPublicari::caleJurnal(folder), JurnalPublicari::codeaza({story, postare}));
        int apeluri = 0;
        const Statistici::CifrePostariZilnic vechi = Statistici::cifrePostariZilnic();
        // cifrePostariZilnic() hands out the shared function itself, so this assignment replaces
        // it for the whole process; the new one just counts its calls.
        Statistici::cifrePostariZilnic() = [&apeluri](QList<PostarePublicata>, QUuid, QString) -> QCoro::Task<> {
            ++apeluri;
            co_return;
        };
        const QString brut = Statistici::folderBrut() + "/ore-online-brut.json";

        asteapta(Statistici::actualizeazaCifreStory({{m_firma, folder}}));
        asteapta(Statistici::actualizeazaCifrePostari({{m_firma, folder}}));
        asteapta(Statistici::captureazaOreOnline(m_firma));
        // Put back before the checks, because a failed QCOMPARE returns at once and would leave
        // the shared function holding a reference to apeluri, a local that is gone by then.
        Statistici::cifrePostariZilnic() = vechi;

        QCOMPARE(apeluri, 0);
        QVERIFY(server.cereri().isEmpty());
        QVERIFY(!QFileInfo::exists(brut));
    }
};

CORVALINA_TEST_MAIN(TestStatisticiDemo)
#include "tst_statisticidemo.moc"
