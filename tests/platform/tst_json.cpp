#include "mediudetest.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray continut(const QString &cale)
{
    QFile f(cale);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void textulEsteSortatNeescapatSiExact()
    {
        const QJsonObject interior{{"zeta", 1}, {"alfa", QJsonArray{true, QJsonValue::Null, 2.5}}};
        const QJsonObject obiect{{"url", "https://exemplu.ro/a/b"},
                                 {"b", interior},
                                 {"a", QJsonValue(qint64(9007199254740993LL))},
                                 {"gol", QJsonObject()},
                                 {"text", "ghilimele \" și\nrând"}};
        const QByteArray asteptat =
            "{\n"
            "  \"a\" : 9007199254740993,\n"
            "  \"b\" : {\n"
            "    \"alfa\" : [\n"
            "      true,\n"
            "      null,\n"
            "      2.5\n"
            "    ],\n"
            "    \"zeta\" : 1\n"
            "  },\n"
            "  \"gol\" : {},\n"
            "  \"text\" : \"ghilimele \\\" și\\nrând\",\n"
            "  \"url\" : \"https://exemplu.ro/a/b\"\n"
            "}\n";
        QCOMPARE(Json::text(obiect), asteptat);
        // What we write, the parser reads back the same, 64-bit integers included.
        const QJsonObject inapoi = QJsonDocument::fromJson(asteptat).object();
        QCOMPARE(inapoi, obiect);
        QCOMPARE(inapoi.value("a").toInteger(), 9007199254740993LL);
    }

    void textulPastreazaCaractereleDinAfaraBMP()
    {
        // Flags, skin tones and joined emoji are surrogate pairs in a QString; each pair must
        // reach the file as one UTF-8 character, also right before an escape.
        const QString text = QStringLiteral("Brutăria 🇷🇴 👍🏽\"👩‍👩‍👧\n🍞");
        QCOMPARE(Json::text(QJsonArray{text}),
                 QStringLiteral("[\n  \"Brutăria 🇷🇴 👍🏽\\\"👩‍👩‍👧\\n🍞\"\n]\n").toUtf8());
        QCOMPARE(QJsonDocument::fromJson(Json::text(QJsonArray{text})).array().first().toString(), text);
    }

    void oScriereEsuataLasaFisierulVechiNeatins()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath("campanie.json");
        Json::scrie(cale, QJsonObject{{"nume", "vechi"}});
        const QByteArray vechi = continut(cale);

        // A folder that refuses new files: the fresh file cannot be made beside the name.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool refuza = ::access(QFile::encodeName(dir.filePath("x")).constData(), W_OK) != 0
                            && !QFile(dir.filePath("proba")).open(QIODevice::WriteOnly);
        if (!refuza) {
            QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("running as a user who ignores folder permissions");
        }
        QVERIFY_THROWS_EXCEPTION(EroareFisier, Json::scrie(cale, QJsonObject{{"nume", "nou"}}));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(continut(cale), vechi);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void oScriereInLocDeFolderNuLasaResturi()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("ocupat");
        QVERIFY_THROWS_EXCEPTION(EroareFisier, Json::scrie(dir.filePath("ocupat"), QJsonObject{}));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }

    void oLegaturaLaTintaEsteInlocuitaNuUrmata()
    {
        QTemporaryDir dir;
        const QString strain = dir.filePath("strain.txt");
        QFile f(strain);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("al altcuiva");
        f.close();
        const QString cale = dir.filePath("stare.json");
        QVERIFY(QFile::link(strain, cale));

        Json::scrie(cale, QJsonArray{"p1"});
        QCOMPARE(continut(strain), QByteArray("al altcuiva"));
        QVERIFY(!QFileInfo(cale).isSymLink());
        QCOMPARE(QJsonDocument::fromJson(continut(cale)).array(), QJsonArray{"p1"});
    }

    void modulCerutSeAplicaFisieruluiNou()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath("seif.json");
        Json::scrie(cale, QJsonObject{}, 0600);
        QCOMPARE(QFileInfo(cale).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void cititoriiAuOLimita()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath("mare.json");
        Fisiere::scrieAtomic(cale, QByteArray(2048, 'x'));
        QCOMPARE(Fisiere::citeste(cale, 4096)->size(), 2048);
        QVERIFY_THROWS_EXCEPTION(EroareFisier, Fisiere::citeste(cale, 1024));
        QVERIFY(!Fisiere::citeste(dir.filePath("lipsa.json")).has_value());
    }

    void caiInauntrulFolderului_data()
    {
        QTest::addColumn<QString>("relativ");
        QTest::addColumn<bool>("inauntru");
        QTest::newRow("fisier") << "a/poza.jpg" << true;
        QTest::newRow("inca inexistent") << "a/nou/poza.jpg" << true;
        QTest::newRow("urcare") << "a/../../afara.jpg" << false;
        QTest::newRow("legatura afara") << "leg/poza.jpg" << false;
        QTest::newRow("absolut") << "/etc/passwd" << false;
    }
    void caiInauntrulFolderului()
    {
        QFETCH(QString, relativ);
        QFETCH(bool, inauntru);
        QTemporaryDir dir;
        QTemporaryDir afara;
        const QString radacina = dir.filePath("campanie");
        QDir().mkpath(radacina + "/a");
        QFile(radacina + "/a/poza.jpg").open(QIODevice::WriteOnly);
        QFile::link(afara.path(), radacina + "/leg");
        const QString cale = relativ.startsWith('/') ? relativ : radacina + "/" + relativ;
        QCOMPARE(Fisiere::esteInauntru(cale, radacina), inauntru);
    }
};

CORVALINA_TEST_MAIN(TestJson)
#include "tst_json.moc"
