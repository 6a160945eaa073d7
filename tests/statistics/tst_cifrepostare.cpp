#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "platform/lacatfisier.h"
#include "platform/json.h"
#include "statistics/cifrepostare.h"
#include "teavadetest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <vector>

namespace {

const QDateTime publicare(QDate(2025, 3, 1), QTime(9, 30), Qt::UTC);
const QString cheieCafea = QStringLiteral("programare:7c51dc|facebook/100200300");

QDateTime dupaOre(double ore)
{
    return publicare.addMSecs(qint64(std::llround(ore * 3600000.0)));
}

// One fresh reading of the coffee post, as the pass hands it over.
CifrePostare citireCafea(double ore, qint64 aprecieri, bool cuPublicat = true)
{
    CifrePostare c;
    c.cheie = cheieCafea;
    if (aprecieri >= 0)
        c.cifre = {{QStringLiteral("Aprecieri 👍🏽"), aprecieri}, {QStringLiteral("Vizualizări"), aprecieri * 10}};
    c.adus = dupaOre(ore);
    if (cuPublicat)
        c.publicat = publicare;
    return c;
}

CifrePostare eroareCafea(double ore, const QString &text)
{
    CifrePostare c = citireCafea(ore, -1);
    c.eroare = text;
    return c;
}

} // namespace

// The record of one post's figures, the business file that keeps them and the merge into it.
class TestCifrePostare : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;

    QString folder() const { return m_dir->path() + QStringLiteral("/Cafeneaua Boabe Bune ☕🇷🇴"); }
    QString fisier() const { return folder() + QStringLiteral("/.statistici-postari.json"); }
    QStringList pastrate() const
    {
        QStringList nume = QDir(folder()).entryList({".statistici-postari-nedecodat-*"}, QDir::Files | QDir::Hidden);
        nume.sort();
        return nume;
    }
    CifrePostare stocat(const QString &cheie = cheieCafea) const
    {
        const QMap<QString, CifrePostare> harta = InstantaneuPostari::citeste(folder());
        if (!harta.contains(cheie))
            return {};
        return harta.value(cheie);
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QDir().mkpath(folder());
    }
    void cleanup() { delete m_dir; }

    // Readings of one post at the given ages; which of them each window freezes, and at what age.
    void ferestre_data()
    {
        QTest::addColumn<QList<double>>("ore");
        QTest::addColumn<double>("la24h"); // -1: none
        QTest::addColumn<double>("la48h");

        QTest::newRow("23,9 25 29,5: prima din fereastră rămâne") << QList<double>{23.9, 25, 29.5} << 25.0 << -1.0;
        QTest::newRow("exact 24") << QList<double>{24} << 24.0 << -1.0;
        QTest::newRow("exact 30") << QList<double>{30} << -1.0 << -1.0;
        QTest::newRow("exact 48") << QList<double>{48} << -1.0 << 48.0;
        QTest::newRow("exact 54") << QList<double>{54} << -1.0 << -1.0;
        QTest::newRow("29,996 se scrie 30,0 dar intră") << QList<double>{29.996} << 30.0 << -1.0;
        QTest::newRow("25,004 devine 25,0") << QList<double>{25.004} << 25.0 << -1.0;
        QTest::newRow("amândouă, apoi nimic nu le schimbă") << QList<double>{26, 50, 52, 27} << 26.0 << 50.0;
    }
    void ferestre()
    {
        QFETCH(QList<double>, ore);
        QFETCH(double, la24h);
        QFETCH(double, la48h);
        qint64 aprecieri = 3;
        for (const double o : ore)
            InstantaneuPostari::actualizeaza({citireCafea(o, aprecieri++)}, folder());

        const CifrePostare c = stocat();
        QCOMPARE(c.cifre.first().valoare, aprecieri - 1); // the latest reading is always shown
        QCOMPARE(c.la24h ? c.la24h->varstaOre : -1.0, la24h);
        QCOMPARE(c.la48h ? c.la48h->varstaOre : -1.0, la48h);
    }

    void varstaScrisaCuDouaZecimale()
    {
        InstantaneuPostari::actualizeaza({citireCafea(24.125, 7)}, folder());
        const QByteArray text = FisiereDeTest::continut(fisier());
        QVERIFY2(text.contains("\"varsta_ore\" : 24.13\n"), text.constData());
        QVERIFY(!text.contains("null"));
        // Whole seconds with "Z"; the fresh moment's milliseconds are not written.
        QVERIFY(text.contains("\"adus\" : \"2025-03-02T09:37:30Z\""));
        QVERIFY(text.contains("\"publicat\" : \"2025-03-01T09:30:00Z\""));
        QCOMPARE(stocat().la24h->varstaOre, 24.13);
    }

    // What a later reading keeps of the stored record, step by step on one post.
    void ceSePastreaza()
    {
        // No figures over no figures: the new error shows.
        InstantaneuPostari::actualizeaza({eroareCafea(2, "Rețeaua nu a răspuns.")}, folder());
        QCOMPARE(stocat().eroare, QString("Rețeaua nu a răspuns."));

        CifrePostare gasit = citireCafea(25, 40);
        gasit.idGasit = QStringLiteral("100200300_1207");
        InstantaneuPostari::actualizeaza({gasit}, folder());
        QCOMPARE(stocat().eroare, std::nullopt);
        QCOMPARE(stocat().idGasit, QString("100200300_1207"));

        // An error after figures changes nothing at all.
        const CifrePostare inainte = stocat();
        InstantaneuPostari::actualizeaza({eroareCafea(26, "Sesiunea a expirat 🙈")}, folder());
        QCOMPARE(stocat(), inainte);

        // Without its own publication moment the stored one is kept and the two-day window still
        // counts from it; an absent idGasit replaces the stored one.
        InstantaneuPostari::actualizeaza({citireCafea(49, 90, false)}, folder());
        QCOMPARE(stocat().publicat, publicare);
        QCOMPARE(stocat().idGasit, std::nullopt);
        QCOMPARE(stocat().la24h->varstaOre, 25.0);
        QCOMPARE(stocat().la48h->varstaOre, 49.0);
        QCOMPARE(stocat().la48h->cifre.first().valoare, qint64(90));
    }

    // Years of figures pass the read limit of files that come from outside: the file is still read
    // whole and still takes records.
    void fisierMareSeCitesteSiCreste()
    {
        const QString eroare = QStringLiteral("Rețeaua nu a răspuns 🇷🇴 👩‍🍳 👍🏽 ").repeated(1600);
        QList<CifrePostare> vechi;
        for (int i = 0; i < 520; ++i) {
            CifrePostare c = eroareCafea(2, eroare);
            c.cheie = QStringLiteral("programare:%1|facebook/100_%1").arg(i);
            vechi.append(std::move(c));
        }
        InstantaneuPostari::actualizeaza(vechi, folder());
        const qint64 marimeInainte = QFileInfo(fisier()).size();
        QVERIFY2(marimeInainte > 32 * 1024 * 1024, qPrintable(QString::number(marimeInainte)));

        QCOMPARE(InstantaneuPostari::citeste(folder()).size(), vechi.size());
        InstantaneuPostari::actualizeaza({citireCafea(25, 40)}, folder());
        const QMap<QString, CifrePostare> dupa = InstantaneuPostari::citeste(folder());
        QCOMPARE(dupa.size(), vechi.size() + 1);
        QCOMPARE(dupa.value(cheieCafea).cifre.first().valoare, qint64(40));
        QVERIFY(QFileInfo(fisier()).size() > marimeInainte);
    }

    void faraPublicatNuSeIngheata()
    {
        CifrePostare dinLink = citireCafea(25, 12, false);
        dinLink.cheie = QStringLiteral("link:https://www.facebook.com/x|facebook");
        InstantaneuPostari::actualizeaza({dinLink}, folder());
        const CifrePostare c = stocat(dinLink.cheie);
        QCOMPARE(c.cifre.size(), 2);
        QCOMPARE(c.publicat, std::nullopt);
        QCOMPARE(c.la24h, std::nullopt);
    }

    void cheieDublaInAceeasiLista()
    {
        // The later record merges on top of the earlier one, which acts as the stored one.
        InstantaneuPostari::actualizeaza({citireCafea(25, 5), eroareCafea(25.5, "Refuzat"), citireCafea(26, 6)}, folder());
        const CifrePostare c = stocat();
        QCOMPARE(c.cifre.first().valoare, qint64(6));
        QCOMPARE(c.eroare, std::nullopt);
        QCOMPARE(c.la24h->cifre.first().valoare, qint64(5));
    }

    void recitireIdentica()
    {
        CifrePostare plin = citireCafea(50, 21);
        plin.nota = QStringLiteral("Notă 👩‍👩‍👧");
        plin.idGasit = QStringLiteral("42");
        plin.la24h = CitireLaVarsta{{{QStringLiteral("Clicuri"), 1}}, dupaOre(25), 25.0};
        // The file keeps whole seconds.
        plin.adus = publicare.addSecs(50 * 3600);
        InstantaneuPostari scris;
        scris.postari.insert(plin.cheie, plin);
        const std::optional<InstantaneuPostari> citit = InstantaneuPostari::decodeaza(Json::text(scris.json()));
        QVERIFY(citit);
        QCOMPARE(citit->postari, scris.postari);
    }

    // Another tool may write the file by hand: keys out of order and a key twice read as the
    // parsed form reads them, every key found and the later record standing.
    void cheiInAltaOrdine()
    {
        const auto inregistrare = [](const QString &cheie, qint64 aprecieri) {
            CifrePostare c = citireCafea(30, aprecieri);
            c.cheie = cheie;
            return QString::fromUtf8(Json::text(c.json()));
        };
        const QString text = QStringLiteral(R"({"postari":{"mac:c|facebook":%1,"mac:a|instagram":%2,"mac:ț|tiktok":%3,)"
                                            R"("mac:a|instagram":%4,"mac:b|🇷🇴":%5}})")
                                 .arg(inregistrare(QStringLiteral("mac:c|facebook"), 1),
                                      inregistrare(QStringLiteral("mac:a|instagram"), 2),
                                      inregistrare(QStringLiteral("mac:ț|tiktok"), 3),
                                      inregistrare(QStringLiteral("mac:a|instagram"), 4),
                                      inregistrare(QStringLiteral("mac:b|🇷🇴"), 5));
        const std::optional<InstantaneuPostari> citit = InstantaneuPostari::decodeaza(text.toUtf8());
        QVERIFY(citit);
        QCOMPARE(citit->postari.keys(),
                 (QStringList{"mac:a|instagram", "mac:b|🇷🇴", "mac:c|facebook", "mac:ț|tiktok"}));
        QCOMPARE(citit->postari.value(QStringLiteral("mac:a|instagram")).cifre.first().valoare, qint64(4));
        QCOMPARE(citit->postari.value(QStringLiteral("mac:ț|tiktok")).cifre.first().valoare, qint64(3));
        QCOMPARE(citit->postari.value(QStringLiteral("mac:b|🇷🇴")).cheie, QStringLiteral("mac:b|🇷🇴"));
    }

    // The figures file is written a record at a time: byte for byte the text of the whole object,
    // names sorted as the whole-object text sorts them (upper case, digits and diacritics
    // included), and the merge leaves the same bytes for the same records.
    void scriereaInBucatiEsteTextulIntreg()
    {
        InstantaneuPostari scris;
        QVERIFY(QDir().mkpath(folder()));
        scris.scrie(fisier());
        QCOMPARE(FisiereDeTest::continut(fisier()), Json::text(scris.json()));

        const QStringList chei{cheieCafea, QStringLiteral("mac:Ștefan|instagramReel"),
                               QStringLiteral("link:https://www.facebook.com/ro.cafenea/posts/9|facebook"),
                               QStringLiteral("programare:ă1|threads"), QStringLiteral("Programare:Z|x"),
                               QStringLiteral("potrivire:10|tiktok"), QStringLiteral("potrivire:9|tiktok")};
        for (qsizetype i = 0; i < chei.size(); ++i) {
            CifrePostare c = citireCafea(25 + double(i), 3 * i);
            c.cheie = chei.at(i);
            c.adus = publicare.addSecs(qint64(25 + i) * 3600);
            if (i % 2) {
                c.nota = QStringLiteral("Cifre culese de „Brutăria Țiței” 🇷🇴 \"cu\" ghilimele\n👩‍🍳");
                c.la24h = CitireLaVarsta{{{QStringLiteral("Aprecieri 👍🏽"), 7}}, publicare.addSecs(25 * 3600), 25.13};
            } else {
                c.eroare = QStringLiteral("Sesiunea a expirat 🙈");
                c.cifre.clear();
            }
            scris.postari.insert(c.cheie, c);
        }
        // A lone half of a surrogate pair has no UTF-8 form: the whole-object text escapes it.
        scris.postari[cheieCafea].idGasit = QString(QChar(0xD83D)) + QStringLiteral("42");
        scris.scrie(fisier());
        const QByteArray intreg = Json::text(scris.json());
        QCOMPARE(FisiereDeTest::continut(fisier()), intreg);

        // Merged again with nothing new to keep, the file is what it was.
        InstantaneuPostari::actualizeaza({scris.postari.value(chei.at(1))}, folder());
        QCOMPARE(FisiereDeTest::continut(fisier()), intreg);
    }

    // Files the strict reader refuses: the next merge keeps them aside before writing.
    void fisierNedecodat_data()
    {
        QTest::addColumn<QByteArray>("continut");
        const QByteArray bun = R"("cheie":"mac:1|tiktok","cifre":[],"adus":"2025-03-01T10:00:00Z")";
        QTest::newRow("nu e JSON") << QByteArray("{\"postari\": {");
        QTest::newRow("fără postari") << QByteArray("{\"altceva\": {}}");
        QTest::newRow("postari nu e obiect") << QByteArray(R"({"postari": [{)" + bun + R"(}]})");
        QTest::newRow("un al doilea postari gol de sens") << QByteArray(R"({"postari":{"a":{)" + bun + R"(}},"postari":5})");
        QTest::newRow("ceva după obiect") << QByteArray(R"({"postari":{}} [])");
    }
    void fisierNedecodat()
    {
        QFETCH(QByteArray, continut);
        FisiereDeTest::scrieFisier(fisier(), continut);
        QVERIFY(InstantaneuPostari::citeste(folder()).isEmpty());

        InstantaneuPostari::actualizeaza({citireCafea(25, 8)}, folder());
        QCOMPARE(InstantaneuPostari::citeste(folder()).keys(), QStringList{cheieCafea});
        QCOMPARE(pastrate().size(), 1);
        QCOMPARE(FisiereDeTest::continut(folder() + "/" + pastrate().first()), continut);

        // A second damaged file never lands on the first copy.
        FisiereDeTest::scrieFisier(fisier(), "stricat din nou");
        InstantaneuPostari::actualizeaza({citireCafea(26, 9)}, folder());
        QCOMPARE(pastrate().size(), 2);
        QVERIFY(pastrate().contains(pastrate().first()));
        QStringList continuturi;
        for (const QString &nume : pastrate())
            continuturi << QString::fromUtf8(FisiereDeTest::continut(folder() + "/" + nume));
        QVERIFY(continuturi.contains(QString::fromUtf8(continut)));
        QVERIFY(continuturi.contains("stricat din nou"));
    }

    // A record the reader cannot decode never hides the others: it is skipped on screen and goes
    // back into the file as it was, under its key, at the next merge, which never replaces it.
    void inregistrareNedecodataRamaneCumEra_data()
    {
        QTest::addColumn<QJsonValue>("stricata");
        const QJsonObject bun{{"cheie", "mac:🇷🇴|x"}, {"cifre", QJsonArray()}, {"adus", "2025-03-01T10:00:00Z"}};
        const auto cu = [&bun](const char *cheie, const QJsonValue &valoare) {
            QJsonObject o = bun;
            o.insert(QLatin1String(cheie), valoare);
            return QJsonValue(o);
        };
        QTest::newRow("fără adus") << QJsonValue(QJsonObject{{"cheie", "mac:🇷🇴|x"}, {"cifre", QJsonArray()}});
        QTest::newRow("anul 10000") << cu("adus", "10000-01-01T00:00:00Z");
        QTest::newRow("dată cu decalaj") << cu("adus", "2025-03-01T10:00:00+02:00");
        QTest::newRow("dată cu fracțiuni") << cu("adus", "2025-03-01T10:00:00.5Z");
        QTest::newRow("citire fără varsta_ore")
            << cu("la_24h", QJsonObject{{"cifre", QJsonArray()}, {"adus", "2025-03-01T10:00:00Z"}});
        QTest::newRow("cifră fără valoare") << cu("cifre", QJsonArray{QJsonObject{{"eticheta", "Aprecieri 👍🏽"}}});
        QTest::newRow("număr") << QJsonValue(5);
    }
    void inregistrareNedecodataRamaneCumEra()
    {
        QFETCH(QJsonValue, stricata);
        QVERIFY(QDir().mkpath(folder()));
        InstantaneuPostari::actualizeaza({citireCafea(25, 8)}, folder());
        const QJsonObject cafea = QJsonDocument::fromJson(FisiereDeTest::continut(fisier())).object();
        QJsonObject postari = cafea.value("postari").toObject();
        const QString cheieStricata = QStringLiteral("mac:🇷🇴|x");
        postari.insert(cheieStricata, stricata);
        FisiereDeTest::scrieFisier(fisier(), Json::text(QJsonObject{{"postari", postari}}));
        QCOMPARE(InstantaneuPostari::citeste(folder()).keys(), QStringList{cheieCafea});

        // A reading of the same key leaves the record as it was; one of another key is merged.
        // Read before the one-day window, so that the merge keeps the reading as it is.
        CifrePostare aceeasi = citireCafea(12, 9);
        aceeasi.cheie = cheieStricata;
        CifrePostare alta = citireCafea(12, 9);
        alta.cheie = QStringLiteral("potrivire:9|tiktok");
        InstantaneuPostari::actualizeaza({aceeasi, alta}, folder());
        postari.insert(alta.cheie, alta.json());
        QCOMPARE(FisiereDeTest::continut(fisier()), Json::text(QJsonObject{{"postari", postari}}));
        QCOMPARE(InstantaneuPostari::citeste(folder()).keys(), (QStringList{alta.cheie, cheieCafea}));
        QVERIFY(pastrate().isEmpty());
    }

    // As in the parsed form, a later member of a key stands for an earlier one, and a later
    // "postari" for an earlier one, whether the earlier decodes or not.
    void ultimaCheieSta_data()
    {
        QTest::addColumn<QByteArray>("continut");
        QTest::addColumn<QStringList>("chei");
        QTest::addColumn<QStringList>("iduri");
        const QByteArray bun = R"({"cheie":"k","cifre":[],"adus":"2025-03-01T10:00:00Z","idGasit":"4👍🏽"})";
        QTest::newRow("nedecodat, apoi bun") << QByteArray(R"({"postari":{"k":5,"k":)" + bun + "}}")
                                             << QStringList{"k"} << QStringList{"4👍🏽"};
        QTest::newRow("bun, apoi nedecodat") << QByteArray(R"({"postari":{"k":)" + bun + R"(,"k":{"idGasit":"5"}}})")
                                             << QStringList{} << QStringList{"5"};
        QTest::newRow("al doilea postari") << QByteArray(R"({"postari":{"k":)" + bun + R"(},"postari":{"j":)" + bun + "}}")
                                           << QStringList{"j"} << QStringList{"4👍🏽"};
    }
    void ultimaCheieSta()
    {
        QFETCH(QByteArray, continut);
        QFETCH(QStringList, chei);
        QFETCH(QStringList, iduri);
        FisiereDeTest::scrieFisier(fisier(), continut);
        QCOMPARE(InstantaneuPostari::citeste(folder()).keys(), chei);
        const QHash<QString, QString> gasite = InstantaneuPostari::iduriGasite(folder());
        QStringList valori = gasite.values();
        QCOMPARE(valori, iduri);
    }

    // Writers of the kept-aside copy killed mid-write leave their files; the next write of the
    // figures clears them, and nothing else.
    void resturileCopiilorSeSterg()
    {
        QVERIFY(QDir().mkpath(folder()));
        const QStringList resturi{"..statistici-postari-nedecodat-2026-12-01-101500.json.tmp-k3x9",
                                  "..statistici-postari-nedecodat-2026-12-02-080000-2.json.tmp-a1"};
        const QStringList straine{"..statistici-postari-nedecodat-2026-12-01-101500.json.tmp-K3",
                                  ".statistici-postari-nedecodat-2026-12-01-101500.json",
                                  "..comentarii-nedecodat-2026-12-01-101500.json.tmp-k3x9",
                                  "..statistici-postari-nedecodat-ziua.json.tmp-k3x9", "Notițe 🇷🇴.txt"};
        for (const QString &nume : resturi + straine)
            FisiereDeTest::scrieFisier(folder() + "/" + nume, "{");
        InstantaneuPostari::actualizeaza({citireCafea(25, 8)}, folder());
        for (const QString &nume : resturi)
            QVERIFY2(!QFile::exists(folder() + "/" + nume), qPrintable(nume));
        for (const QString &nume : straine)
            QVERIFY2(QFile::exists(folder() + "/" + nume), qPrintable(nume));
    }

    void fisierNecititNuEsteInlocuit()
    {
        // A file that cannot be read now cannot be judged: neither replaced nor copied. A link to
        // a folder stands where the file should be: no one, root included, reads a file there,
        // and a write would put a file in the link's place.
        const QString folderStrain = m_dir->path() + QStringLiteral("/Arhivă 🇷🇴");
        const QByteArray vechi = R"({"postari": {}})";
        FisiereDeTest::scrieFisier(folderStrain + QStringLiteral("/nota.json"), vechi);
        QVERIFY(QFile::link(folderStrain, fisier()));
        InstantaneuPostari::actualizeaza({citireCafea(25, 8)}, folder());
        QCOMPARE(QFileInfo(fisier()).symLinkTarget(), folderStrain);
        QCOMPARE(FisiereDeTest::continut(folderStrain + QStringLiteral("/nota.json")), vechi);
        QCOMPARE(QDir(folderStrain).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("nota.json")});
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 (QStringList{QFileInfo(LacatFisier::cale(fisier())).fileName(), QStringLiteral(".statistici-postari.json")}));
    }

    // A pipe where the figures should be is never waited on: it reads as no posts and no found
    // identifiers, and a merge leaves it as it is.
    void teavaInLoculCifrelorNuOpresteNimic()
    {
        TeavaDeTest::puneTeava(fisier());
        QMap<QString, CifrePostare> citite{{cheieCafea, citireCafea(3, 1)}};
        QHash<QString, QString> iduri{{cheieCafea, QStringLiteral("17895695668004550")}};
        QVERIFY(TeavaDeTest::seTermina(
            [&] {
                citite = InstantaneuPostari::citeste(folder());
                iduri = InstantaneuPostari::iduriGasite(folder());
                InstantaneuPostari::actualizeaza({citireCafea(25, 8)}, folder());
            },
            {fisier()}));
        QVERIFY(citite.isEmpty());
        QVERIFY(iduri.isEmpty());
        QVERIFY(TeavaDeTest::esteTeava(fisier()));
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{QFileInfo(LacatFisier::cale(fisier())).fileName(), QFileInfo(fisier()).fileName()}));
    }

    // Merges run on background threads: several at once for one business each keep their post.
    void imbinariDeodataNuSePierd()
    {
        std::vector<QCoro::Task<>> inCurs;
        QStringList chei;
        for (int i = 0; i < 12; ++i) {
            CifrePostare c = citireCafea(3, i);
            c.cheie = QStringLiteral("programare:%1|instagram 👩‍🍳").arg(i);
            chei << c.cheie;
            inCurs.push_back(InstantaneuPostari::actualizeazaInFundal({c}, folder()));
        }
        for (QCoro::Task<> &t : inCurs)
            asteapta(std::move(t));
        QStringList stocate = InstantaneuPostari::citeste(folder()).keys();
        chei.sort();
        QCOMPARE(stocate, chei);
    }

    void listaGoalaNuScrie()
    {
        InstantaneuPostari::actualizeaza({}, folder());
        QVERIFY(!QFileInfo::exists(fisier()));
    }

    void noteFixe_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<QString>("nota");
        const QString story = "Story-ul a expirat înainte să i se culeagă cifrele (rețeaua le dă doar 24 de ore).";
        QTest::newRow("story Facebook") << "facebookStory" << story;
        QTest::newRow("story Instagram") << "instagramStory" << story;
        QTest::newRow("Google") << "googleBusiness" << "Google nu dă cifre pe postare, doar pe profil (sus).";
        QTest::newRow("Telegram film") << "telegramVideo" << "Telegram nu dă cifre pe postare.";
        QTest::newRow("TikTok") << "tiktok" << "Cifrele TikTok apar după verificarea aplicației la TikTok.";
        QTest::newRow("Pinterest") << "pinterest" << "Rețeaua nu dă cifre pe postare.";
        QTest::newRow("majuscule") << "TikTok" << "Rețeaua nu dă cifre pe postare.";
    }
    void noteFixe()
    {
        QFETCH(QString, fel);
        QFETCH(QString, nota);
        QCOMPARE(CifrePostare::notaFixa(fel), nota);
    }

    void felulUneiChei_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("fel");
        QTest::newRow("cu pagină") << "facebook/100200300" << "facebook";
        QTest::newRow("începe cu /") << "/facebook" << "facebook";
        QTest::newRow("bare duble") << "//instagramReel//x" << "instagramReel";
        QTest::newRow("goală") << "" << "";
        QTest::newRow("doar bare") << "//" << "//";
    }
    void felulUneiChei()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, fel);
        QCOMPARE(primaParteCheie(cheie), fel);
    }
};

CORVALINA_TEST_MAIN(TestCifrePostare)
#include "tst_cifrepostare.moc"
