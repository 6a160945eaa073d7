/*
 * Exercises the demo build from its local answering service to the data it ships. Requests to the
 * own service are answered from files in the demo folder and others are refused, and businesses,
 * keys, campaigns and statistics are installed from resources and then read back with the
 * program's own readers. The tests share one demo folder on disk and run in the order written, so
 * some remove what an earlier one left and others rely on it. The last test empties the folder for
 * each of its rows and checks that the dates of the installed data agree with each other and with
 * the moment of installation.
 */
#include "app/views/capturafereastra.h"
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "model/retea.h"
#include "notifications/istoricnotificari.h"
#include "notifications/stareconexiuni.h"
#include "platform/eroare.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "server/comandademo.h"
#include "server/contcorvalina.h"
#include "server/demo.h"
#include "server/http.h"
#include "server/seif.h"
#include "server/serverchei.h"
#include "server/serverdemo.h"
#include "server/telegram.h"
#include "zonadetest.h"
#include "scheduling/programare.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QSignalSpy>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkReply>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QTimeZone>

#include <ctime>
#include "platform/fisiere.h"
#include "platform/json.h"
#include "statistics/cifrepostare.h"

namespace {

// Creates the missing folders, then replaces the whole content; the file is closed when `f` goes
// out of scope, so it can be read right after. A failed `QVERIFY` leaves this helper but not the
// test that called it, though the test is still marked as failed.
void scrie(const QString &cale, const QByteArray &continut)
{
    QDir().mkpath(QFileInfo(cale).path());
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(continut);
}

// Written in capitals and without braces, the form in which it stands in the names of the
// service's files.
const QString uuid = QStringLiteral("3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C");

} // namespace

// The demo build: its answering service, its businesses and its prepared data.
class TestDemo : public QObject
{
    Q_OBJECT

public:
    // The demo is recognized while the tests run, so the identifier has to be set before the first
    // slot; `initTestCase` checks that it took effect.
    TestDemo() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.demo"); }

private slots:
    // A failure here stops the whole class. That matters because later tests delete and rewrite
    // files under the demo folder, which should happen with the demo really in force.
    void initTestCase()
    {
        // A service address inherited from the shell must not steer the tests, so it is removed
        // before the settings are read again.
        qunsetenv("CORVALINA_SERVER");
        Setari::instanta().reincarca();
        QVERIFY(Demo::esteDemo());
        Demo::porneste();
        QDir().mkpath(Demo::folder() + QStringLiteral("/server"));
        // Starting the demo makes the main folder and records it in the settings; both are needed
        // before businesses can be given folders of their own.
        QVERIFY(QFileInfo(Demo::folder() + QStringLiteral("/Folder principal")).isDir());
        QCOMPARE(Setari::instanta().text(QStringLiteral("folderPrincipal")), Demo::folder() + QStringLiteral("/Folder principal"));
    }

    // Maps a request to the name of the file that answers it. The segments of the path are joined
    // with underscores, and anything that could name a file outside the folder gives no name at
    // all.
    void numeleFisierelor_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<QByteArray>("metoda");
        QTest::addColumn<QByteArray>("firma"); // empty: no header
        QTest::addColumn<QString>("fisier");   // null: refused

        const QString s = QStringLiteral("https://api.corvalina.ro/");
        QTest::newRow("conexiuni") << s + "programari/conexiuni" << QByteArray("GET") << QByteArray() << "programari_conexiuni";
        // For `programari` the business is part of the name, so each business gets its own jobs;
        // without the header the plain name is used.
        QTest::newRow("programari cu firmă") << s + "programari" << QByteArray("GET") << uuid.toLatin1() << "programari_" + uuid;
        QTest::newRow("programari fără firmă") << s + "programari" << QByteArray("GET") << QByteArray() << "programari";
        QTest::newRow("firma contează doar la programari") << s + "cont" << QByteArray("GET") << uuid.toLatin1() << "cont";
        // Empty segments are dropped: `//cont//firma/` comes down to `cont_firma`.
        QTest::newRow("bucăți goale") << s + "/cont//firma/" << QByteArray("GET") << QByteArray() << "cont_firma";
        QTest::newRow("fără metodă e GET") << s + "cont" << QByteArray() << QByteArray() << "cont";
        QTest::newRow("POST") << s + "programari" << QByteArray("POST") << QByteArray() << QString();
        QTest::newRow("altă gazdă") << "https://graph.facebook.com/cont" << QByteArray("GET") << QByteArray() << QString();
        QTest::newRow("altă schemă") << "ftp://api.corvalina.ro/cont" << QByteArray("GET") << QByteArray() << QString();
        // The dots and slashes are judged after decoding, since `%2E%2E` would otherwise pass as
        // an ordinary name and become `..` later.
        QTest::newRow("urcare codată") << s + "a/%2E%2E/%2E%2E/seif" << QByteArray("GET") << QByteArray() << QString();
        // `%5C` is a backslash, refused because it separates folders on some systems.
        QTest::newRow("bară inversă") << s + "a%5C..%5Cseif" << QByteArray("GET") << QByteArray() << QString();
        // The header becomes part of the file name, so a value that is not a UUID is refused
        // instead of being pasted in.
        QTest::newRow("firmă care nu e UUID") << s + "programari" << QByteArray("GET") << QByteArray("../../seif") << QString();
        QTest::newRow("rădăcina") << s << QByteArray("GET") << QByteArray() << QString();
        // A picture keeps its own extension and gets no `.json` after it.
        QTest::newRow("imaginea unei postări demo") << s + "imagini/03-macarons.jpg" << QByteArray("GET") << QByteArray()
                                                     << "imagini_03-macarons.jpg";
    }

    // Checks the mapping alone: the test creates none of these files, and the expected path is
    // built from the same demo folder. A null `fisier` expects no value, while the others get
    // `.json` unless they name a picture.
    void numeleFisierelor()
    {
        QFETCH(QString, adresa);
        QFETCH(QByteArray, metoda);
        QFETCH(QByteArray, firma);
        QFETCH(QString, fisier);
        QNetworkRequest cerere{QUrl(adresa)};
        if (!firma.isEmpty())
            cerere.setRawHeader("X-Firma", firma);
        const auto gasit = ServerDemo::fisierPentru(Demo::folder(), QUrl(QStringLiteral("https://api.corvalina.ro")), cerere, metoda);
        if (fisier.isNull())
            QCOMPARE(gasit, std::nullopt);
        else
            QCOMPARE(gasit, Demo::folder() + QStringLiteral("/server/") + fisier
                                + (fisier.endsWith(QLatin1String(".jpg")) ? QString() : QStringLiteral(".json")));
    }

    // Goes through the same calls the program uses, so it also shows that the demo steps in below
    // them, without any change in the callers.
    void serverulPropriuRaspundeDinFisiere()
    {
        scrie(Demo::folder() + QStringLiteral("/server/programari_conexiuni.json"), "{\"conexiuni\":[]}");
        // Present on purpose, so that the refusal of the POST below can come from its method and
        // not from a missing file.
        scrie(Demo::folder() + QStringLiteral("/server/oauth_preluare.json"), "{\"token\":{}}");
        const QByteArray corp = asteapta(ContCorvalina::trimite(ContCorvalina::cerere(QStringLiteral("programari/conexiuni"), "GET"), false));
        QCOMPARE(corp, QByteArray("{\"conexiuni\":[]}"));

        const QString refuz = QStringLiteral("În versiunea demo nu se trimite nimic pe internet.");
        // A POST is refused even when a file with its name exists; so is a GET with no file.
        QCOMPARE(textulErorii(ContCorvalina::trimiteJson(QStringLiteral("oauth/preluare"), {}, false)), refuz);
        QCOMPARE(textulErorii(ContCorvalina::trimite(ContCorvalina::cerere(QStringLiteral("nu/exista"), "GET"))), refuz);

        // A network's interface is refused locally with the same body.
        const Http::Raspuns retea = asteapta(Http::trimite(Http::cerere(QUrl(QStringLiteral("https://graph.facebook.com/v26.0/me"))), "GET"));
        // The refusal looks like an ordinary HTTP answer with status 503, so callers deal with it
        // through their usual error path.
        QCOMPARE(retea.status, 503);
        QCOMPARE(retea.corp, ServerDemo::refuz());
    }

    // Deleting the account needs the real service, so in the demo it must report failure and keep
    // the session; otherwise the user would be signed out of an account that still exists.
    void contulNuTrimiteNimic()
    {
        Seif::scrieSesiunea("sesiune-demo");
        QVERIFY(QFile::exists(SeifDemo::cale()));
        // Reads the file vault directly, past `Seif`, to show that the session landed in the
        // demo's own file.
        QCOMPARE(SeifDemo::citeste(QStringLiteral("cont.sesiune")), QByteArray("sesiune-demo"));
        ContCorvalina cont;
        QVERIFY(cont.conectat());
        QVERIFY(!asteapta(cont.stergeContul({QUuid(uuid)})));
        QVERIFY(cont.conectat());
        QCOMPARE(Seif::citesteSesiunea(), QByteArray("sesiune-demo"));
    }

    // Six entries go in and two come out. Those with no name, with a missing or malformed id, or
    // with a folder that climbs out through `..` are passed over without stopping the others.
    void firmeleSeIncarcaODataSiDoarCeleValide()
    {
        const QJsonArray firme{
            QJsonObject{{"nume", "Bună"}, {"id", uuid}, {"retele", QJsonArray{"facebook", "necunoscuta", "tiktok"}},
                        {"persoanaFizica", true}, {"folder", "Buna"}},
            QJsonObject{{"id", QUuid::createUuid().toString()}},
            QJsonObject{{"nume", "Fără id"}},
            QJsonObject{{"nume", "Id greșit"}, {"id", "nu-e-uuid"}},
            QJsonObject{{"nume", "Urcă"}, {"id", QUuid::createUuid().toString()}, {"folder", "../afara"}},
            QJsonObject{{"nume", "A doua"}, {"id", "8B7D4E2F-1C3A-4F5B-A6D7-9E0F1A2B3C4D"}},
        };
        scrie(Demo::folder() + QStringLiteral("/firme.json"), QJsonDocument(firme).toJson());
        // A store file of its own keeps these businesses apart from those of the other tests.
        DepozitFirme depozit(Demo::folder() + QStringLiteral("/test-firme.store"));
        Demo::incarcaFirme(depozit, depozit.numar());
        const auto incarcate = depozit.firme(false);
        QCOMPARE(incarcate.size(), 2);
        Firma *buna = incarcate[0];
        QCOMPARE(buna->nume(), QStringLiteral("Bună"));
        QCOMPARE(buna->idSeif(), QUuid(uuid));
        // The unknown network is dropped on its own; the business keeps the two that are
        // recognized.
        QCOMPARE(buna->retele(), (QSet<Retea>{Retea::facebook, Retea::tiktok}));
        QVERIFY(buna->persoanaFizica());
        QCOMPARE(buna->numeFolder(), QStringLiteral("Buna"));
        QVERIFY(QFileInfo(Demo::folder() + QStringLiteral("/Folder principal/Buna/Campanii")).isDir());
        // Recorded like any prepared business folder, so its campaigns are scanned at once.
        QVERIFY(Foldere::foldereFirme().contains(
            QFileInfo(Demo::folder() + QStringLiteral("/Folder principal/Buna")).canonicalFilePath()));
        // With no folder given, the name of the business serves as the folder name.
        QCOMPARE(incarcate[1]->numeFolder(), QStringLiteral("A doua"));
        QVERIFY(!QFileInfo::exists(Demo::folder() + QStringLiteral("/afara")));

        // The second argument is the number of businesses already held. With 2 there the list is
        // not loaded again, so nothing is doubled.
        Demo::incarcaFirme(depozit, depozit.numar());
        QCOMPARE(depozit.numar(), 2);
    }

    // Installs the shipped data and reads each part back with the program's readers, so a mistake
    // in the resource files shows up here and not when the demo is opened.
    void dateleLivrateSeInstaleazaOdata()
    {
        // The installer leaves a folder alone once it has this file, and the previous test wrote
        // one. Without the removal nothing would be installed.
        QFile::remove(Demo::folder() + QStringLiteral("/firme.json"));
        QFile::remove(SeifDemo::cale());
        // Registers resources by hand, which Qt needs when they are compiled into a static
        // library, since the linker may drop their automatic registration.
        Q_INIT_RESOURCE(demo);
        // The moment is passed in, so the result does not depend on the day the tests run.
        Demo::instaleazaDate(QStringLiteral(":/demo"), QDateTime(QDate(2026, 12, 17), QTime(12, 0)));
        QVERIFY(QFile::exists(Demo::folder() + QStringLiteral("/firme.json")));
        QVERIFY(QFile::exists(Demo::folder() + QStringLiteral("/server/programari_conexiuni.json")));

        // Every shipped business loads, and its key records read back from the file vault.
        DepozitFirme depozit(Demo::folder() + QStringLiteral("/livrat.store"));
        Demo::incarcaFirme(depozit, 0);
        QCOMPARE(depozit.numar(), 3);
        // Each business must have its scheduling record and a key record for each of its networks,
        // or the demo would show a network as chosen but not connected.
        for (Firma *firma : depozit.firme(false)) {
            QVERIFY(Seif::citesteFirma(firma->idSeif(), QStringLiteral("programare")).has_value());
            for (Retea r : firma->retele()) {
                const auto inregistrare = Seif::citeste(firma->idSeif(), r);
                QVERIFY2(inregistrare, qPrintable(rawValue(r)));
                QVERIFY(QJsonDocument::fromJson(*inregistrare).isObject());
            }
        }
        // Each business folder has its log of published posts, and it reads back with the strict reader.
        const QDir principal(Demo::folder() + QStringLiteral("/Folder principal"));
        // Listed from the resources and not from the installed folder, so a business that failed
        // to be copied is missed by the reads below.
        QStringList firme = QDir(QStringLiteral(":/demo/Folder principal")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(firme.size(), 3);
        for (const QString &firma : firme) {
            // A missing file becomes empty bytes, which the reader refuses, so the test fails with
            // the name of the business instead of reading an empty optional.
            const auto jurnal = JurnalPublicari::decodeaza(
                Fisiere::citeste(principal.filePath(firma + QStringLiteral("/.postari-publicate.json"))).value_or(QByteArray()));
            QVERIFY2(jurnal && !jurnal->isEmpty(), qPrintable(firma));
            // Its post figures read back strictly, in the writer's very form, each for a logged post.
            const QByteArray cifre =
                Fisiere::citeste(principal.filePath(firma + QStringLiteral("/.statistici-postari.json"))).value_or(QByteArray());
            const auto instantaneu = InstantaneuPostari::decodeaza(cifre);
            QVERIFY2(instantaneu && !instantaneu->postari.isEmpty(), qPrintable(firma));
            // Compares bytes: decoding and writing again must give the same file, so key order and
            // number format are covered as well as values.
            QCOMPARE(Json::text(instantaneu->json()), cifre);
            // The figures are tied to posts through keys computed from the log; a figure whose key
            // matches no logged post would belong to nothing the demo can show.
            QStringList chei;
            for (const PostarePublicata &p : *jurnal)
                chei << Statistici::cheieCifrePostare(p);
            for (const QString &cheie : instantaneu->postari.keys())
                QVERIFY2(chei.contains(cheie), qPrintable(cheie));
        }
        // Every campaign file has what the reader requires.
        QDirIterator it(Demo::folder() + QStringLiteral("/Folder principal"), {QStringLiteral("campanie.json")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // Counted so that a search that finds no files fails at the end instead of passing with
        // nothing checked.
        int campanii = 0;
        while (it.hasNext()) {
            const QJsonObject c = QJsonDocument::fromJson(Fisiere::citeste(it.next()).value_or(QByteArray())).object();
            ++campanii;
            for (const char *cheie : {"nume", "inceput", "sfarsit"})
                QVERIFY(c.value(QLatin1String(cheie)).isString());
            for (const QJsonValue &p : c.value("postari").toArray()) {
                QVERIFY(p.toObject().value("id").isString());
                QVERIFY(p.toObject().value("data").isString());
                // Photographs are named relative to the campaign's folder, so each must have been
                // copied beside its `campanie.json`.
                for (const QJsonValue &foto : p.toObject().value("fotografii").toArray())
                    QVERIFY(QFile::exists(QFileInfo(it.filePath()).path() + QLatin1Char('/') + foto.toString()));
            }
        }
        QVERIFY(campanii >= 3);

        // A demo that already has its data keeps what the user changed.
        scrie(Demo::folder() + QStringLiteral("/firme.json"), "[]");
        Demo::instaleazaDate(QStringLiteral(":/demo"), QDateTime(QDate(2026, 12, 17), QTime(12, 0)));
        QCOMPARE(Fisiere::citeste(Demo::folder() + QStringLiteral("/firme.json")), QByteArray("[]"));
    }

    // The own-keys list comes from the shipped file; storing and removing never leave the machine.
    void cheileProprii()
    {
        const QList<GrupChei> grupuri = asteapta(ServerChei::aduce());
        QStringList chei;
        for (const GrupChei &g : grupuri)
            chei << g.grup;
        QCOMPARE(chei, QStringList({"google", "facebook", "telegram"}));
        QCOMPARE(grupuri[0].verificat, std::optional<bool>(true));
        // A verification that is missing and one that is false both pass here; the point is that
        // the second group has an identifier but is not shown as verified.
        QVERIFY(grupuri[1].clientId && grupuri[1].verificat != std::optional<bool>(true));
        QVERIFY(!grupuri[2].clientId);

        const QString refuz = QStringLiteral("În versiunea demo nu se trimite nimic pe internet.");
        QCOMPARE(textulErorii(ServerChei::salveaza(QStringLiteral("google"), QStringLiteral("id"), QStringLiteral("secret"))),
                 refuz);
        const QString cale = ServerChei::caleGrup(QStringLiteral("facebook"));
        const QByteArray metoda = "DELETE";
        QCOMPARE(textulErorii(ServerChei::cerere(cale, metoda)), refuz);
        // Connecting a Telegram bot refuses in the same words, not as an answer of Telegram's.
        QCOMPARE(textulErorii(Conturi::conecteazaTelegram(QStringLiteral("123456789:AAHcafeneaBoabeBune_tokenDeProba"),
                                                          QStringLiteral("@boabebune"), QUuid::createUuid())),
                 refuz);
    }

    // Sends the command as an outside process would, over the session bus, and checks that its
    // fields arrive and are understood.
    void comandaDemoVinePeMagistralaSesiunii()
    {
        // Build machines often have no session bus; the test is then skipped, as there is nothing
        // to send through.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("Nu există magistrala sesiunii.");
        QVERIFY(ComandaDemo::instanta().porneste());
        // Listening has to start before the signal is sent, or the arrival could be missed.
        QSignalSpy primite(&ComandaDemo::instanta(), &ComandaDemo::primita);
        const QString nume = Demo::comanda();
        // The full name is cut at its last dot: what comes before is the D-Bus interface, what
        // follows is the signal's name.
        QDBusMessage semnal = QDBusMessage::createSignal(QStringLiteral("/"), nume.left(nume.lastIndexOf('.')),
                                                         nume.mid(nume.lastIndexOf('.') + 1));
        semnal << QVariant::fromValue(QMap<QString, QString>{{"captura", "/tmp/x.png"}, {"pauza", "0.5"}});
        QVERIFY(QDBusConnection::sessionBus().send(semnal));
        QVERIFY(primite.wait(3000));
        const auto comanda = primite.at(0).at(0).value<QMap<QString, QString>>();
        QCOMPARE(comanda.value("captura"), QStringLiteral("/tmp/x.png"));
        QCOMPARE(ComandaDemo::pauzaMs(comanda), 500);
    }

    // The pause comes as text in seconds and is turned into milliseconds. Anything that is not a
    // plain number with a decimal point falls back to 2000, including a leading space or a decimal
    // comma.
    void pauzaCapturii_data()
    {
        QTest::addColumn<QString>("pauza");
        QTest::addColumn<int>("ms");
        QTest::newRow("zecimal") << "0.5" << 500;
        QTest::newRow("lipsă") << QString() << 2000;
        QTest::newRow("nu e număr") << "jumătate" << 2000;
        QTest::newRow("spațiu înainte") << " 1" << 2000;
        QTest::newRow("virgulă") << "0,5" << 2000;
    }

    void pauzaCapturii()
    {
        QFETCH(QString, pauza);
        QFETCH(int, ms);
        QMap<QString, QString> comanda;
        // A null value stands for a command without the key, which is different from one holding
        // an empty text.
        if (!pauza.isNull())
            comanda.insert("pauza", pauza);
        QCOMPARE(ComandaDemo::pauzaMs(comanda), ms);
    }

    // The target must lie in the demo folder and end in `.png`. Since the path comes from a
    // command on the bus, other targets are passed over without writing anything.
    void capturaScrieDoarPngInFolderulDemo()
    {
        QLabel fereastra(QStringLiteral("Demo"));
        fereastra.setWindowTitle(QStringLiteral("Principală"));
        fereastra.resize(700, 400);
        fereastra.show();
        const QString buna = Demo::folder() + QStringLiteral("/captura.png");
        // No window has this title, yet a picture is still made, so an unmatched title does not
        // lose the capture.
        Demo::capturaFereastra(buna, QStringLiteral("Nu există"));
        // Loading the file proves more than its existence: a broken picture would have width 0.
        QVERIFY(QImage(buna).width() > 0);

        const QString afara = QDir::tempPath() + QStringLiteral("/captura.png");
        Demo::capturaFereastra(afara);
        QVERIFY(!QFile::exists(afara));
        Demo::capturaFereastra(Demo::folder() + QStringLiteral("/captura.sh"));
        QVERIFY(!QFile::exists(Demo::folder() + QStringLiteral("/captura.sh")));
    }

    // The shipped data is dated for the moment the demo folder is made, whatever moment and time
    // zone that is: nothing posted, read or logged after it, the job in progress started just now
    // on its post, every post at its job's moment, what waits still ahead, no key expired, and the
    // built-in notices speak of posts the demo holds, on their business, day and hour.
    void dateleLivrateSeDateazaDupaZiuaInstalarii_data()
    {
        QTest::addColumn<QByteArray>("zona");
        QTest::addColumn<QDateTime>("momentul");
        // Given in UTC, so one moment can fall on different local days. 23:20 on 17 December is
        // already 01:20 on the 18th in Bucharest and 08:20 in Tokyo, but 18:20 on the 17th in New
        // York. The last moment lies before the dates of the data, so the shift has to work
        // backwards too.
        const QList<std::pair<const char *, QDateTime>> momente{
            {"the data's night", QDateTime(QDate(2026, 12, 17), QTime(23, 20), QTimeZone::utc())},
            {"an early spring morning", QDateTime(QDate(2027, 3, 2), QTime(4, 30), QTimeZone::utc())},
            {"summer time", QDateTime(QDate(2027, 7, 15), QTime(15, 47), QTimeZone::utc())},
            {"a month before the data", QDateTime(QDate(2026, 11, 10), QTime(7, 0), QTimeZone::utc())},
        };
        // Four zones by four moments give sixteen rows, each with a complete installation.
        for (const char *zona : {"UTC", "Europe/Bucharest", "America/New_York", "Asia/Tokyo"}) {
            for (const auto &[nume, moment] : momente)
                QTest::addRow("%s, %s", zona, nume) << QByteArray(zona) << moment;
        }
    }
    void dateleLivrateSeDateazaDupaZiuaInstalarii()
    {
        QFETCH(QByteArray, zona);
        QFETCH(QDateTime, momentul);
        // The zone has to change before `toLocalTime` below, and the object has to live through
        // the whole test, because both the installer and the checks work in local time.
        const ZonaDeTest fus(zona);
        const QDateTime acum = momentul.toLocalTime();
        // The folder must go entirely, since files left by the previous row would be kept with
        // that row's dates. Starting the demo again then makes the main folder the installer
        // fills.
        QVERIFY(QDir(Demo::folder()).removeRecursively());
        Demo::porneste();
        Q_INIT_RESOURCE(demo);
        Demo::instaleazaDate(QStringLiteral(":/demo"), acum);

        // No reading and no log holds a day or a moment after `acum`.
        const QRegularExpression zi(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        // Open at the end, unlike the pattern for days, so it accepts moments with or without
        // milliseconds and a zone.
        const QRegularExpression moment(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T"));
        int citite = 0;
        // A `std::function` because the lambda calls itself by name. It goes through objects and
        // arrays to any depth and skips texts that are not dates. A failed check leaves the
        // current call only, but the test is still marked as failed.
        std::function<void(const QJsonValue &, const QString &)> verifica = [&](const QJsonValue &v, const QString &unde) {
            if (v.isObject()) {
                const QJsonObject o = v.toObject();
                for (auto it = o.begin(); it != o.end(); ++it) {
                    // Days also appear as keys, for readings filed by date, so looking at the
                    // values alone would miss them.
                    if (zi.match(it.key()).hasMatch())
                        QVERIFY2(QDate::fromString(it.key(), Qt::ISODate) <= acum.date(), qPrintable(unde + ": " + it.key()));
                    verifica(it.value(), unde);
                }
            } else if (v.isArray()) {
                for (const QJsonValue &e : v.toArray())
                    verifica(e, unde);
            } else if (zi.match(v.toString()).hasMatch()) {
                ++citite;
                QVERIFY2(QDate::fromString(v.toString(), Qt::ISODate) <= acum.date(), qPrintable(unde + ": " + v.toString()));
            } else if (moment.match(v.toString()).hasMatch()) {
                ++citite;
                QVERIFY2(QDateTime::fromString(v.toString(), Qt::ISODateWithMs) <= acum, qPrintable(unde + ": " + v.toString()));
            }
        };
        // The logs and readings have names that start with a dot, which the search leaves out
        // unless hidden files are asked for.
        QDirIterator it(Demo::folder() + QStringLiteral("/Folder principal"), {QStringLiteral(".*.json")},
                        QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cale = it.next();
            const QJsonDocument document = QJsonDocument::fromJson(Fisiere::citeste(cale).value_or(QByteArray()));
            // The files may hold an array or an object at the top, so either is wrapped in one
            // value for the same walk.
            verifica(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()), cale);
        }
        // Guards against an empty pass: if the files were missing or the dates changed form, there
        // would be nothing to compare and no failure.
        QVERIFY(citite > 100);

        // The readings were just brought up to date.
        const auto obiect = [](const QString &relativ) {
            return QJsonDocument::fromJson(Fisiere::citeste(Demo::folder() + relativ).value_or(QByteArray())).object();
        };
        const QString boabe = QStringLiteral("/Folder principal/Cafeneaua Boabe Bune");
        const QDateTime actualizat =
            QDateTime::fromString(obiect(boabe + QStringLiteral("/.statistici-7.json")).value("data").toString(), Qt::ISODate);
        // Readings must be less than a day old, so that the demo does not open with statistics
        // that look stale.
        QVERIFY2(actualizat <= acum && actualizat > acum.addDays(-1), qPrintable(actualizat.toString(Qt::ISODate)));

        // The job in progress is due now, and still on its post: the campaign moved with it.
        const QJsonArray programari =
            obiect(QStringLiteral("/server/programari_3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C.json")).value("programari").toArray();
        // Kept for later: the summary notice has to name the day and hour of this same job.
        std::optional<QDateTime> inCurs;
        for (const QJsonValue &p : programari)
            if (p.toObject().value("stare") == QStringLiteral("in_curs"))
                inCurs = QDateTime::fromMSecsSinceEpoch(*Json::intreg(p.toObject().value("cand")));
        QVERIFY(inCurs);
        QVERIFY2(*inCurs <= acum && *inCurs > acum.addDays(-1), qPrintable(inCurs->toString(Qt::ISODate)));

        // Posted means at or before now; the job in progress started within the last quarter hour,
        // on a post of its own; finished jobs lie behind, waiting ones ahead.
        const auto momentPostare = [](const QJsonObject &p) {
            const QTime ora = QTime::fromString(p.value("ora").toString(QStringLiteral("10:00")), QStringLiteral("HH:mm"));
            return QDateTime(QDate::fromString(p.value("data").toString(), Qt::ISODate), ora);
        };
        QStringList numeCampanii;
        // Each post's moment under its job's id, and each business folder's posts by title.
        QHash<QString, QDateTime> momentDupaJob;
        QHash<QString, QHash<QString, QDateTime>> postariFirmei;
        QHash<QString, QStringList> campaniiFirmei;
        QDirIterator campanii(Demo::folder() + QStringLiteral("/Folder principal"), {QStringLiteral("campanie.json")},
                              QDir::Files, QDirIterator::Subdirectories);
        while (campanii.hasNext()) {
            const QString cale = campanii.next();
            const QJsonObject campanie = QJsonDocument::fromJson(Fisiere::citeste(cale).value_or(QByteArray())).object();
            numeCampanii << campanie.value("nume").toString();
            // The third part from the end of the path is the business folder:
            // `.../Buna/Campanii/Vara` gives `Buna`.
            campaniiFirmei[QFileInfo(cale).dir().absolutePath().section(u'/', -3, -3)] << campanie.value("nume").toString();
            // A campaign without a state file reads as an empty object, so none of its posts count
            // as published.
            const QJsonObject stare = QJsonDocument::fromJson(
                Fisiere::citeste(QFileInfo(cale).path() + QStringLiteral("/stare.json")).value_or(QByteArray())).object();
            const QJsonArray postate = stare.value("postate").toArray();
            for (const QJsonValue &v : campanie.value("postari").toArray()) {
                const QJsonObject p = v.toObject();
                const QDateTime moment = momentPostare(p);
                QVERIFY2(moment.isValid(), qPrintable(cale));
                // The id is computed by the program's own function from the campaign folder and
                // the post, so finding a job under it proves that job and post refer to each
                // other.
                momentDupaJob.insert(Programare::idProgramare(QFileInfo(cale).path(), p.value("id").toString()), moment);
                if (p.contains("titlu"))
                    postariFirmei[QFileInfo(cale).dir().absolutePath().section(u'/', -3, -3)].insert(
                        p.value("titlu").toString(), moment);
                // The campaign's last day counts in full, which is why the end is compared by date
                // and the start by moment.
                QVERIFY2(moment >= QDateTime(QDate::fromString(campanie.value("inceput").toString(), Qt::ISODate), QTime(0, 0))
                             && moment.date() <= QDate::fromString(campanie.value("sfarsit").toString(), Qt::ISODate),
                         qPrintable(cale + ": " + p.value("id").toString()));
                if (postate.contains(p.value("id")))
                    QVERIFY2(moment <= acum, qPrintable(cale + ": " + p.value("id").toString() + " " + moment.toString(Qt::ISODate)));
            }
        }
        int inCursuri = 0;
        QDirIterator joburi(Demo::folder() + QStringLiteral("/server"), {QStringLiteral("programari_*.json")}, QDir::Files);
        while (joburi.hasNext()) {
            const QString cale = joburi.next();
            for (const QJsonValue &v : obiect(QStringLiteral("/server/") + joburi.fileName()).value("programari").toArray()) {
                const QJsonObject p = v.toObject();
                const QDateTime cand = QDateTime::fromMSecsSinceEpoch(*Json::intreg(p.value("cand")));
                const QString stareJob = p.value("stare").toString();
                const QString unde = cale + ": " + stareJob + " " + cand.toString(Qt::ISODate);
                // A post shows at the very moment its job goes.
                QVERIFY2(momentDupaJob.contains(p.value("id").toString()), qPrintable(unde));
                // Equal to the millisecond. If jobs and campaigns were shifted separately, a
                // change to summer time between them could leave an hour's difference.
                QCOMPARE(momentDupaJob.value(p.value("id").toString()), cand);
                if (stareJob == u"gata" || stareJob == u"esuat")
                    QVERIFY2(cand <= acum, qPrintable(unde));
                else if (stareJob == u"asteapta")
                    QVERIFY2(cand > acum, qPrintable(unde));
                else if (stareJob == u"in_curs") {
                    ++inCursuri;
                    // Started at or before `acum` and less than fifteen minutes ago, so the post
                    // can believably still be under way.
                    QVERIFY2(cand <= acum && cand > acum.addSecs(-15 * 60), qPrintable(unde));
                }
            }
        }
        // Counted over all the businesses together, so a second job in progress would also fail.
        QCOMPARE(inCursuri, 1);
        // No key the demo holds has expired: neither a connection's nor a token without renewal.
        for (const QJsonValue &v : obiect(QStringLiteral("/server/programari_conexiuni.json")).value("conexiuni").toArray()) {
            // A connection with no expiry moment has nothing to check and is passed over.
            if (const std::optional<qint64> expira = Json::intreg(v.toObject().value("expiraLa")))
                QVERIFY2(QDateTime::fromMSecsSinceEpoch(*expira) > acum, qPrintable(v.toObject().value("retea").toString()));
        }
        const QJsonObject seif = obiect(QStringLiteral("/seif.json"));
        for (auto it = seif.begin(); it != seif.end(); ++it) {
            // Each value in the vault is a text that holds JSON of its own, hence the second
            // parse. A value that is not an object, such as a session, becomes an empty one and
            // its checks are skipped.
            const QJsonObject inregistrare = QJsonDocument::fromJson(it.value().toString().toUtf8()).object();
            const std::optional<qint64> primitLa = Json::intreg(inregistrare.value("primitLa"));
            if (primitLa)
                QVERIFY2(QDateTime::fromMSecsSinceEpoch(*primitLa) <= acum, qPrintable(it.key()));
            // A record with a `refresh_token` may have an old access token, because it can be
            // renewed; the others must still be good. The start is in milliseconds and the
            // lifetime in seconds.
            if (primitLa && inregistrare.contains("expires_in") && !inregistrare.contains("refresh_token")) {
                const QDateTime expira = QDateTime::fromMSecsSinceEpoch(*primitLa).addSecs(*Json::intreg(inregistrare.value("expires_in")));
                QVERIFY2(expira > acum, qPrintable(it.key()));
            }
        }
        // The built-in notices: an expiry still ahead, campaigns that exist, a summary of today's
        // departure at its hour, and each notice of a post just after that post of its business
        // (the calendar it opens shows it), a retry followed by the post's outcome.
        QStringList zileViitoare;
        // The day texts for tomorrow up to a week ahead, made by the program's own function, so an
        // expiry notice must name one of them in the same wording.
        for (int zi = 1; zi <= 7; ++zi)
            zileViitoare << StareConexiuni::textZiExpirare(acum.addDays(zi));
        // Keyed by `QUuid` and not by text, so capitals or braces in the file make no difference
        // to the lookup.
        QHash<QUuid, QString> folderFirma;
        QHash<QUuid, QJsonArray> reteleFirmei;
        for (const QJsonValue &f : QJsonDocument::fromJson(Fisiere::citeste(Demo::folder() + "/firme.json").value_or(QByteArray())).array()) {
            folderFirma.insert(QUuid::fromString(f.toObject().value("id").toString()), f.toObject().value("folder").toString());
            reteleFirmei.insert(QUuid::fromString(f.toObject().value("id").toString()), f.toObject().value("retele").toArray());
        }
        QHash<QString, QJsonObject> conexiuni;
        for (const QJsonValue &v : obiect(QStringLiteral("/server/programari_conexiuni.json")).value("conexiuni").toArray())
            conexiuni.insert(v.toObject().value("retea").toString(), v.toObject());
        // Finds the campaign quoted after "din", in either case, as the word may open a sentence.
        // The pattern below takes the post's title quoted at the very end of a notice's title.
        const QRegularExpression citat(QStringLiteral("din „([^”]+)”"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression numita(QStringLiteral("„([^”]+)”$"));
        const QList<IstoricNotificari::Element> notificari = IstoricNotificari::elementeDemo(acum);
        int desprePostari = 0;
        for (const IstoricNotificari::Element &e : notificari) {
            QVERIFY(e.data <= acum);
            // Takes what follows " expiră pe " in the title, which is the day text alone.
            if (e.tip == IstoricNotificari::Tip::expira)
                QVERIFY2(zileViitoare.contains(e.titlu.section(QStringLiteral(" expiră pe "), 1)), qPrintable(e.titlu));
            for (const QRegularExpressionMatch &m : citat.globalMatch(e.corp))
                QVERIFY2(numeCampanii.contains(m.captured(1)), qPrintable(e.corp));
            if (e.tip == IstoricNotificari::Tip::rezumat) {
                QCOMPARE(e.data.toLocalTime().date(), inCurs->toLocalTime().date());
                QVERIFY2(e.corp.contains(inCurs->toLocalTime().toString(QStringLiteral("HH:mm"))), qPrintable(e.corp));
            }
            // Each notice stands on the page of the business it speaks of, and a connection's
            // notice says what the demo's connections say of a network that business has.
            QVERIFY2(e.firma && folderFirma.contains(*e.firma), qPrintable(e.id));
            // Narrower than the check above: the campaign must belong to the business of the
            // notice, not just exist somewhere in the demo.
            for (const QRegularExpressionMatch &m : citat.globalMatch(e.corp))
                QVERIFY2(campaniiFirmei.value(folderFirma.value(*e.firma)).contains(m.captured(1)), qPrintable(e.id + " " + e.corp));
            if (e.tip == IstoricNotificari::Tip::conexiune || e.tip == IstoricNotificari::Tip::expira) {
                std::optional<Retea> retea;
                for (Retea r : toateRetelele())
                    if (e.titlu.startsWith(nume(r) + u' '))
                        retea = r;
                QVERIFY2(retea, qPrintable(e.titlu));
                QVERIFY2(reteleFirmei.value(*e.firma).contains(rawValue(*retea)), qPrintable(e.id + " " + e.titlu));
                QVERIFY2(Seif::citeste(*e.firma, *retea), qPrintable(e.id + " " + e.titlu));
                const QJsonObject c = conexiuni.value(rawValue(*retea));
                QVERIFY2(!c.isEmpty(), qPrintable(e.titlu));
                // A notice of a broken connection needs one that is really marked as not working;
                // an expiry notice needs one that works and whose stored moment gives the same day
                // text.
                if (e.tip == IstoricNotificari::Tip::conexiune) {
                    QVERIFY2(!c.value("ok").toBool(), qPrintable(e.titlu));
                } else {
                    QVERIFY2(c.value("ok").toBool(), qPrintable(e.titlu));
                    const QDateTime expira = QDateTime::fromMSecsSinceEpoch(*Json::intreg(c.value("expiraLa")));
                    QCOMPARE(e.titlu.section(QStringLiteral(" expiră pe "), 1), StareConexiuni::textZiExpirare(expira));
                }
            }
            // The notices that open the calendar are those about posts; the rest end their checks
            // here.
            if (e.deschide != QStringLiteral("calendar"))
                continue;
            ++desprePostari;
            const QString titlu = numita.match(e.titlu).captured(1);
            QVERIFY2(e.firma && folderFirma.contains(*e.firma), qPrintable(e.id));
            const QHash<QString, QDateTime> postari = postariFirmei.value(folderFirma.value(*e.firma));
            QVERIFY2(postari.contains(titlu), qPrintable(e.titlu));
            const QDateTime moment = postari.value(titlu);
            // The notice follows its post by at most half an hour, so the day the calendar opens
            // on shows that post.
            QVERIFY2(moment <= e.data && moment.secsTo(e.data) <= 30 * 60,
                     qPrintable(e.titlu + " " + moment.toString(Qt::ISODate) + " " + e.data.toString(Qt::ISODate)));
            // A partial result promises another try, so some later notice must end with the same
            // quoted title and tell how it went.
            if (e.tip == IstoricNotificari::Tip::partial)
                QVERIFY2(std::any_of(notificari.cbegin(), notificari.cend(),
                                     [&](const IstoricNotificari::Element &dupa) {
                                         return dupa.data > e.data && dupa.titlu.endsWith(QStringLiteral("„") + titlu + "”");
                                     }),
                         qPrintable(e.titlu));
        }
        // An exact count, so a notice that lost its link to the calendar cannot slip past the
        // checks above.
        QCOMPARE(desprePostari, 3);

        // The vault's key records moved with the plans: a token still a few days old.
        const auto tiktok = Seif::citeste(QUuid::fromString(QStringLiteral("3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C")), Retea::tiktok);
        QVERIFY(tiktok);
        const QDateTime primit = QDateTime::fromMSecsSinceEpoch(*Json::intreg(QJsonDocument::fromJson(*tiktok).object().value("primitLa")));
        // Less than seven days old, so the token's date moved with the installation instead of
        // staying at the shipped one.
        QVERIFY2(primit <= acum && primit > acum.addDays(-7), qPrintable(primit.toString(Qt::ISODate)));
    }
};

CORVALINA_TEST_MAIN(TestDemo)
#include "tst_demo.moc"
