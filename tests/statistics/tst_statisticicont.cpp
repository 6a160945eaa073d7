/*
 * Exercises the statistics records and their storage in real files: accounts and snapshots go to
 * JSON and back, follower counts gather by local day, and insights replies become daily series.
 * The builders at the top make the accounts, times and reply entries from which the test rows are
 * put together. Each row gets its own temporary folder, made in init() and removed in cleanup(),
 * so files written by one row cannot reach another. The expected days depend on the time zone that
 * the constructor sets before the slots run.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "platform/timp.h"
#include "statistics/serii.h"
#include "statistics/statisticicont.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <ctime>

namespace {

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

// Sets every optional member, so one that json() or dinJSON() drops shows up in the round trip.
// The second figure, 9007199254740993, is 2^53 + 1, which a double cannot hold: passing through
// one would give 9007199254740992. The zero day in the series must survive as a value, not be
// taken for a missing one.
StatisticiCont contPlin()
{
    StatisticiCont c;
    c.id = "facebook/101";
    c.retea = "facebook";
    c.cont = "Cofetăria Dulcinela 🍰🇷🇴";
    c.urmaritori = 4812;
    c.etichetaUrmaritori = "urmăritori";
    c.cifre = {{"Vizualizări", 38400}, {"Interacțiuni", 9007199254740993LL}};
    c.serie = QList<ValoareZi>{{"2025-03-01", 12}, {"2025-03-02", 0}};
    c.etichetaSerie = "Vizualizări pe zi";
    c.nota = "Notă 👩‍👩‍👧";
    c.eroare = "Rețeaua nu a răspuns.";
    c.reconectare = true;
    return c;
}

// The network is the part of the id before the first slash: "facebook/1" gives "facebook", and
// "threads", which has no slash, gives itself.
StatisticiCont contGol(const QString &id, std::optional<qint64> urmaritori)
{
    StatisticiCont c;
    c.id = id;
    c.retea = id.section('/', 0, 0);
    c.cont = "Ana 👍🏽";
    c.urmaritori = urmaritori;
    return c;
}

QDateTime utc(const QString &text)
{
    return *Timp::dinIsoStrict(text);
}

QJsonObject obiectDin(const QByteArray &date)
{
    return QJsonDocument::fromJson(date).object();
}

// An Undefined argument leaves its key out altogether, which is a different case for the reader
// from a key holding null.
QJsonObject intrare(const QJsonValue &sfarsit, const QJsonValue &valoare)
{
    QJsonObject o;
    if (!sfarsit.isUndefined())
        o.insert("end_time", sfarsit);
    if (!valoare.isUndefined())
        o.insert("value", valoare);
    return o;
}

} // namespace

Q_DECLARE_METATYPE(StatisticiCont)

// The records' JSON form, the snapshot and followers files, and the daily series of insights
// replies, on a computer two hours ahead of UTC.
class TestStatisticiCont : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString folder() const { return m_dir->path() + "/Brutăria Spicul 🥖"; }
    QString urmaritori() const { return folder() + "/.urmaritori.json"; }

public:
    TestStatisticiCont()
    {
        // Names of this form count the sign the other way round, so GMT-2 is two hours ahead of
        // UTC: 23:00 UTC on 2 March is 01:00 on 3 March. tzset() makes the C library take up the
        // changed variable before a slot converts a time.
        qputenv("TZ", "Etc/GMT-2");
        tzset();
    }

private slots:
    // Qt Test calls this before each data row, not just once per function, and cleanup() after it;
    // deleting the QTemporaryDir also removes the files in it.
    void init()
    {
        m_dir = new QTemporaryDir;
        QDir().mkpath(folder());
    }
    void cleanup() { delete m_dir; }

    void contRoundTrip_data()
    {
        QTest::addColumn<StatisticiCont>("cont");
        QTest::addColumn<QStringList>("chei");
        // The keys that must be written even for an almost empty account. The row "toate" adds the
        // five optional ones, and the other row proves that an unset member is left out rather
        // than written as null.
        const QStringList obligatorii{"cifre", "cont", "etichetaUrmaritori", "id", "reconectare", "retea"};
        QTest::newRow("toate") << contPlin()
                               << (obligatorii + QStringList{"eroare", "etichetaSerie", "nota", "serie", "urmaritori"});
        QTest::newRow("fără opționale") << contGol("threads", std::nullopt) << obligatorii;
    }
    void contRoundTrip()
    {
        QFETCH(StatisticiCont, cont);
        QFETCH(QStringList, chei);
        const QJsonObject json = cont.json();
        QStringList gasite = json.keys();
        gasite.sort();
        chei.sort();
        QCOMPARE(gasite, chei);
        // Through the file form, so 64-bit figures survive the text.
        const QJsonObject citit = QJsonDocument::fromJson(QJsonDocument(json).toJson()).object();
        QCOMPARE(StatisticiCont::dinJSON(citit), std::optional(cont));
    }

    // Undefined rows remove the key, the others replace its value. A required key that is missing
    // or of the wrong type makes the whole account undecodable, while null in an optional one
    // reads as not set.
    void contDecodare_data()
    {
        QTest::addColumn<QString>("schimbare");
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<bool>("decodeaza");
        QTest::newRow("fără reconectare") << "reconectare" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("fără cifre") << "cifre" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("fără etichetaUrmaritori") << "etichetaUrmaritori" << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("reconectare text") << "reconectare" << QJsonValue("da") << false;
        QTest::newRow("cifră fără valoare") << "cifre" << QJsonValue(QJsonArray{QJsonObject{{"eticheta", "x"}}}) << false;
        QTest::newRow("nota null") << "nota" << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("urmaritori null") << "urmaritori" << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("serie null") << "serie" << QJsonValue(QJsonValue::Null) << true;
    }
    void contDecodare()
    {
        QFETCH(QString, schimbare);
        QFETCH(QJsonValue, valoare);
        QFETCH(bool, decodeaza);
        QJsonObject json = contPlin().json();
        if (valoare.isUndefined())
            json.remove(schimbare);
        else
            json.insert(schimbare, valoare);
        const auto cont = StatisticiCont::dinJSON(json);
        QCOMPARE(cont.has_value(), decodeaza);
        // Just the three null rows get in here, as an Undefined value is not null. The source
        // account has all three members set, so only the nulled one must be empty: for "nota",
        // nota has no value while urmaritori and serie keep theirs.
        if (cont && valoare.isNull()) {
            QCOMPARE(cont->nota.has_value(), schimbare != "nota");
            QCOMPARE(cont->urmaritori.has_value(), schimbare != "urmaritori");
            QCOMPARE(cont->serie.has_value(), schimbare != "serie");
        }
    }

    void instantaneuInFisierulPerioadei()
    {
        const QByteArray vechi30 = "{\"conturi\": [], \"data\": \"2025-02-01T06:30:00Z\", \"zile\": 30}\n";
        scrieFisier(folder() + "/.statistici-30.json", vechi30);
        // The threads account has no follower count, so it is saved in the snapshot but adds no
        // entry to the day in the history.
        const InstantaneuStatistici s{utc("2025-03-01T06:30:00Z"), 7, {contPlin(), contGol("threads", std::nullopt)}};

        Statistici::salveazaInstantaneu(s, folder());

        QCOMPARE(continut(folder() + "/.statistici-30.json"), vechi30);
        const QByteArray scris = continut(folder() + "/.statistici-7.json");
        QCOMPARE(obiectDin(scris).value("data"), QJsonValue("2025-03-01T06:30:00Z"));
        QCOMPARE(InstantaneuStatistici::dinJSON(obiectDin(scris)), std::optional(s));
        // The followers of the saved accounts joined the history.
        QCOMPARE(obiectDin(continut(urmaritori())),
                 (QJsonObject{{"2025-03-01", QJsonObject{{"facebook/101", 4812}}}}));
    }

    void urmaritoriPeZile()
    {
        Statistici::actualizeazaUrmaritori({contGol("facebook/1", 90), contGol("instagram/7", 300)},
                                           utc("2025-03-01T10:00:00Z"), folder());
        Statistici::actualizeazaUrmaritori({contGol("facebook/1", 100), contGol("threads", std::nullopt)},
                                           utc("2025-03-02T08:00:00Z"), folder());
        Statistici::actualizeazaUrmaritori({contGol("facebook/1", 105)}, utc("2025-03-02T20:00:00Z"), folder());
        // 23:00 UTC is already the next day two hours ahead.
        Statistici::actualizeazaUrmaritori({contGol("instagram/7", 1), contGol("instagram/7", 2)},
                                           utc("2025-03-02T23:00:00Z"), folder());

        // The 100 stored on the morning of 2 March gave way to the evening's 105, and the account
        // given twice in one call keeps its last count, 2.
        QCOMPARE(obiectDin(continut(urmaritori())),
                 (QJsonObject{{"2025-03-01", QJsonObject{{"facebook/1", 90}, {"instagram/7", 300}}},
                              {"2025-03-02", QJsonObject{{"facebook/1", 105}}},
                              {"2025-03-03", QJsonObject{{"instagram/7", 2}}}}));
    }

    void faraUrmaritoriFisierulRamane()
    {
        // Compact text, unlike the spaced layout the writer produces, so the byte comparison would
        // catch even a rewrite with the same content.
        const QByteArray scris = "{\"2025-03-01\":{\"facebook/1\":90}}";
        scrieFisier(urmaritori(), scris);
        Statistici::actualizeazaUrmaritori({contGol("threads", std::nullopt)}, utc("2025-03-02T08:00:00Z"), folder());
        QCOMPARE(continut(urmaritori()), scris);
        // Not even a file when there was none.
        QDir(folder()).remove(".urmaritori.json");
        Statistici::actualizeazaUrmaritori({}, utc("2025-03-02T08:00:00Z"), folder());
        QVERIFY(!QFileInfo::exists(urmaritori()));
    }

    void istoricNedecodatPastrat()
    {
        // No object of days: nothing in it can be read.
        const QByteArray stricat = "[{\"2025-03-01\": {\"facebook/1\": 90}}]";
        scrieFisier(urmaritori(), stricat);
        Statistici::actualizeazaUrmaritori({contGol("facebook/1", 100)}, utc("2025-03-02T08:00:00Z"), folder());
        QCOMPARE(obiectDin(continut(urmaritori())), (QJsonObject{{"2025-03-02", QJsonObject{{"facebook/1", 100}}}}));

        // A second broken file the same second is kept too, never over the first.
        scrieFisier(urmaritori(), "nu e JSON");
        Statistici::actualizeazaUrmaritori({contGol("facebook/1", 101)}, utc("2025-03-02T08:00:00Z"), folder());

        // The Hidden filter is needed because the names start with a dot. The stamp in them is
        // local time: 08:00 UTC becomes 100000.
        QStringList pastrate = QDir(folder()).entryList({".urmaritori-nedecodat-*"}, QDir::Files | QDir::Hidden);
        pastrate.sort();
        QCOMPARE(pastrate, (QStringList{".urmaritori-nedecodat-2025-03-02-100000-2.json",
                                        ".urmaritori-nedecodat-2025-03-02-100000.json"}));
        // Sorting puts the second file first, because the '-' of "-2.json" comes before the '.' of
        // ".json"; index 1 is therefore the file that was kept first.
        QCOMPARE(continut(folder() + "/" + pastrate.at(1)), stricat);
        QCOMPARE(continut(folder() + "/" + pastrate.at(0)), QByteArray("nu e JSON"));
    }

    // A day of followers or an account of a period's snapshot that this version cannot decode
    // costs only itself: the rest reads, nothing is put aside, and the day goes back into the
    // history as it was, never replaced by today's figures alone.
    void intrareNedecodataCosteDoarCaAtare()
    {
        // Valid JSON with text where a count belongs, so the day parses but does not decode. It is
        // held as bytes to be searched for in the rewritten file.
        const QByteArray strain = QStringLiteral(R"({"facebook/1":"nouăzeci 🇷🇴"})").toUtf8();
        scrieFisier(urmaritori(), "{\"2025-03-01\": " + strain + ", \"2025-03-02\": {\"facebook/1\": 95}}");
        QCOMPARE(Statistici::citesteUrmaritori(folder()),
                 (QMap<QString, QMap<QString, qint64>>{{"2025-03-02", {{"facebook/1", 95}}}}));
        Statistici::actualizeazaUrmaritori({contGol("facebook/1", 100)}, utc("2025-03-03T08:00:00Z"), folder());
        const QByteArray scris = continut(urmaritori());
        // The undecoded day must come back with its inner bytes unchanged, so it is looked for as
        // text, together with the writer's own spacing around it; citesteUrmaritori() would not
        // show it.
        QVERIFY(scris.contains("\"2025-03-01\" : " + strain + ",\n"));
        QCOMPARE(Statistici::citesteUrmaritori(folder()),
                 (QMap<QString, QMap<QString, qint64>>{{"2025-03-02", {{"facebook/1", 95}}}, {"2025-03-03", {{"facebook/1", 100}}}}));
        // 20:00 UTC is 22:00 on 1 March here, the very day that does not decode. Storing the 101
        // would mean replacing that day, so the file must stay byte for byte as it was.
        Statistici::actualizeazaUrmaritori({contGol("facebook/1", 101)}, utc("2025-03-01T20:00:00Z"), folder());
        QCOMPARE(continut(urmaritori()), scris);
        QCOMPARE(QDir(folder()).entryList({".urmaritori-*"}, QDir::Files | QDir::Hidden), QStringList{});

        const InstantaneuStatistici s{utc("2025-03-01T06:30:00Z"), 30, {contPlin(), contGol("threads", std::nullopt)}};
        QJsonObject obiect = s.json();
        QJsonArray conturi = obiect.value("conturi").toArray();
        // Put between the two good accounts, so the reader must go on past it. The record lacks
        // required keys and has text for reconectare; the snapshot read back must equal s, which
        // never held it.
        conturi.insert(1, QJsonObject{{"id", "tiktok/9"}, {"retea", "tiktok"}, {"reconectare", "poate"}});
        obiect.insert("conturi", conturi);
        scrieFisier(folder() + "/.statistici-30.json", QJsonDocument(obiect).toJson());
        QCOMPARE(Statistici::citesteInstantaneu(folder(), 30), std::optional(s));
    }

    // Months of followers and a period's snapshot of many accounts pass the size readers once
    // stopped at: both still read, and the history still takes the new day beside the old.
    void fisiereMariSeCitesc()
    {
        scrieFisier(urmaritori(), FisiereDeTest::pesteLimitaVeche("{\"2025-03-01\":{\"facebook/1\":90}}"));
        QCOMPARE(Statistici::citesteUrmaritori(folder()).value("2025-03-01").value("facebook/1"), 90);
        Statistici::actualizeazaUrmaritori({contGol("facebook/1", 100)}, utc("2025-03-02T08:00:00Z"), folder());
        QCOMPARE(obiectDin(continut(urmaritori())),
                 (QJsonObject{{"2025-03-01", QJsonObject{{"facebook/1", 90}}},
                              {"2025-03-02", QJsonObject{{"facebook/1", 100}}}}));

        const InstantaneuStatistici s{utc("2025-03-01T06:30:00Z"), 30, {contPlin(), contGol("threads", std::nullopt)}};
        scrieFisier(folder() + "/.statistici-30.json", FisiereDeTest::pesteLimitaVeche(QJsonDocument(s.json()).toJson()));
        QCOMPARE(Statistici::citesteInstantaneu(folder(), 30), std::optional(s));
    }

    void istoricNecititNuEsteInlocuit()
    {
        // A history that cannot be read cannot be judged: it is neither replaced nor copied.
        QVERIFY(QFile::link("/dev/zero", urmaritori()));
        Statistici::actualizeazaUrmaritori({contGol("facebook/1", 100)}, utc("2025-03-02T08:00:00Z"), folder());
        // /dev/zero never comes to an end, so the reader has to give up by itself. A new file
        // renamed over the link would be an ordinary file with an empty link target.
        QCOMPARE(QFileInfo(urmaritori()).symLinkTarget(), QStringLiteral("/dev/zero"));
        QCOMPARE(QDir(folder()).entryList({".urmaritori-*"}, QDir::Files | QDir::Hidden), QStringList{});
    }

    void serii_data()
    {
        QTest::addColumn<QJsonObject>("raspuns");
        QTest::addColumn<QString>("metrica"); // null: none asked
        QTest::addColumn<QString>("asteptat"); // "zi=valoare,..."; null: no series

        // An entry ending at 08:00 UTC on 2 March counts for the day that has just passed, so the
        // rows expect 2025-03-01.
        const QJsonObject likes{{"name", "likes"}, {"values", QJsonArray{intrare("2025-03-02T08:00:00+0000", 3)}}};
        const QJsonObject views{{"name", "views"}, {"values", QJsonArray{intrare("2025-03-02T08:00:00+0000", 12)}}};
        QTest::newRow("fără data") << QJsonObject{} << QString() << QString();
        QTest::newRow("data goală") << QJsonObject{{"data", QJsonArray{}}} << QString() << QString();
        QTest::newRow("data de alt fel") << QJsonObject{{"data", "x"}} << QString() << QString();
        QTest::newRow("metrica numită") << QJsonObject{{"data", QJsonArray{likes, views}}} << "views" << "2025-03-01=12";
        QTest::newRow("metrica lipsă, prima") << QJsonObject{{"data", QJsonArray{likes, views}}} << "reach" << "2025-03-01=3";
        QTest::newRow("fără nume, prima") << QJsonObject{{"data", QJsonArray{likes, views}}} << QString() << "2025-03-01=3";
        QTest::newRow("fără values") << QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "x"}}}}} << QString() << QString();
        // One entry has no end time, one has a date without a time, and one has text that is no
        // number. With none left, the result is no series, not an empty one.
        QTest::newRow("toate intrările cad")
            << QJsonObject{{"data", QJsonArray{QJsonObject{{"values", QJsonArray{intrare(QJsonValue::Undefined, 7),
                                                                                 intrare("2025-03-02", 7),
                                                                                 intrare("2025-03-02T08:00:00+0000", "x")}}}}}}
            << QString() << QString();
        // The text "7" is read as a number, and the 5 is dropped because its time has no offset.
        // Ends at 08:00 and 09:00 UTC on 2 March belong to 1 March, but 13:00 UTC to 2 March
        // itself. Entries of one day are neither merged nor sorted, so the reply's order stays: 7,
        // 1, 2, 4.
        QTest::newRow("text, repetate, ordine păstrată")
            << QJsonObject{{"data", QJsonArray{QJsonObject{{"values", QJsonArray{
                   intrare("2025-03-03T08:00:00+0000", "7"), intrare("2025-03-02T08:00:00+0000", 1),
                   intrare("2025-03-02T09:00:00+0000", 2), intrare("2025-03-02T08:00:00", 5),
                   intrare("2025-03-02T13:00:00Z", 4)}}}}}}
            << QString() << "2025-03-02=7,2025-03-01=1,2025-03-01=2,2025-03-02=4";
    }
    void serii()
    {
        QFETCH(QJsonObject, raspuns);
        QFETCH(QString, metrica);
        QFETCH(QString, asteptat);
        const auto serie = Statistici::seriaZilnica(raspuns, metrica.isNull() ? std::nullopt : std::optional(metrica));
        QCOMPARE(serie.has_value(), !asteptat.isNull());
        // QCOMPARE above returns on a mismatch, so getting here without a series means that none
        // was expected.
        if (!serie)
            return;
        QStringList text;
        for (const ValoareZi &v : *serie)
            text << v.zi + "=" + QString::number(v.valoare);
        QCOMPARE(text.join(','), asteptat);
    }

    void capatInterval_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("asteptat");
        // Month and day go out without leading zeros, 3 and 5 rather than 03 and 05.
        QTest::newRow("fără zerouri") << utc("2025-03-05T10:00:00Z")
                                      << "dailyRange.startDate.year=2025&dailyRange.startDate.month=3&dailyRange.startDate.day=5";
        // 23:30 UTC on 31 December is already the new year here.
        QTest::newRow("ziua locală") << utc("2024-12-31T23:30:00Z")
                                     << "dailyRange.startDate.year=2025&dailyRange.startDate.month=1&dailyRange.startDate.day=1";
    }
    void capatInterval()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, asteptat);
        QCOMPARE(Statistici::capatInterval(moment, "startDate"), asteptat);
    }
};

CORVALINA_TEST_MAIN(TestStatisticiCont)
#include "tst_statisticicont.moc"
