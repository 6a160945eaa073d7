/*
 * Drives the statistics readers of six networks and compares the requests they send and the
 * StatisticiCont records they return with fixed expectations. A typical case writes a connection
 * record into Seif under one company id, registers JSON replies on the test server, waits for the
 * reader through asteapta, then checks targets, headers and fields. Small helpers flatten
 * requests, figures and day series into strings, so a data row can state a whole result as text.
 * Seif, the environment and Statistici::Brut::comun() outlive a single case, so init resets them
 * before each row, and a case relies on that clean start. Rows that should cause no request still
 * register replies where the reader has an address to ask, so an unexpected call shows up in the
 * server's log.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "server/conturi.h"
#include "server/statistici.h"
#include "statistics/statisticiconturi.h"

#include <QJsonArray>

namespace {

// Keeps the order in which the server logged the requests, and the query string with the path.
// Comparing the whole list therefore catches a missing, extra or reordered request as well as a
// wrong parameter.
QStringList tinteCititori(const ServerDeTest &server)
{
    QStringList r;
    for (const ServerDeTest::Cerere &c : server.cereri())
        r << QString::fromUtf8(c.tinta);
    return r;
}

// Joins label=value pairs in the order the reader produced them, so a comparison also fixes the
// order of the figures. No figures give an empty string; with two the result looks like "Vizite pe
// profil=7,Aprecieri=5".
QString cifreCititor(const StatisticiCont &c)
{
    QStringList r;
    for (const CifraStatistica &f : c.cifre)
        r << f.eticheta + "=" + QString::number(f.valoare);
    return r.join(',');
}

// Keeps two cases apart that are easy to confuse: "-" means the record has no series at all, while
// an empty string means a series that exists but holds no days. The YouTube rows "fără rânduri"
// and "rânduri inutilizabile" depend on this difference.
QString serieCititor(const StatisticiCont &c)
{
    if (!c.serie)
        return QStringLiteral("-");
    QStringList r;
    for (const ValoareZi &v : *c.serie)
        r << v.zi + "=" + QString::number(v.valoare);
    return r.join(',');
}

// The error code is 10 in every refusal built here, including the Threads row that must not ask
// for a reconnect. A reader that took the code alone as a missing permission would fail that row.
QJsonObject refuzGraphCititori(const QString &mesaj)
{
    return {{"error", QJsonObject{{"message", mesaj}, {"code", 10}}}};
}

// A key record whose token was just received, so it is used without a refresh.
QJsonObject proaspat(QJsonObject inregistrare)
{
    // The parameter is a copy, so the caller's object stays as it was. insert replaces an existing
    // value, so the 3600 seconds count from this moment even if the record already carried these
    // keys.
    inregistrare.insert("primitLa", Conturi::acumMs());
    inregistrare.insert("expires_in", 3600);
    return inregistrare;
}

// Turns a data-row string into an optional error. Only a null QString means no error: QString()
// gives nullopt, while "" is empty but not null and would give a present, empty text. Rows that
// expect no error must therefore use QString().
std::optional<QString> opt(const QString &text)
{
    return text.isNull() ? std::nullopt : std::optional(text);
}

} // namespace

// The Threads, TikTok, YouTube, LinkedIn, Google and Telegram account readers against a loopback
// network: what each asks, and how each failure lands in its record.
class TestStatisticiCititori : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Fixed, so records written by an earlier row or an earlier run sit under the same id. That is
    // why init has to erase them before a case starts.
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{5c1d2e3f-4a5b-4c6d-8e7f-90a1b2c3d4e5}"));

private slots:
    // Runs before every data row, not once per class. A new server gives each row an empty request
    // log and only its own replies, and the addresses have to be set again because they must
    // follow the server just created.
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        // Telegram's address goes in through an environment variable, separately from the call
        // above. It belongs to the whole process, so it would keep naming the previous row's
        // deleted server if it were not written again here.
        qputenv("CORVALINA_TELEGRAM", m_server->adresa().toString().toUtf8());
        // Erases the records of all networks, not just the one under test. The "neconectat" rows
        // need an absent record, and the gathering test at the end expects only the networks it
        // connects itself.
        for (const Retea r : toateRetelele())
            Seif::sterge(m_firma, r);
        // Raw recording is shared by the whole process. Only the Telegram test switches it on, and
        // a failed check there returns before its last line, so the reset here keeps that state
        // out of the next case.
        Statistici::Brut::comun().reseteaza(false);
    }
    // QtTest calls this after a failed row too, so the server does not survive into the next one.
    // Deleting it also removes it from this object's children, so the parent does not delete it a
    // second time.
    void cleanup() { delete m_server; }

    void threads_data()
    {
        QTest::addColumn<bool>("conectat");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("raspuns");
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<bool>("reconectare");
        QTest::addColumn<QString>("eroare");
        // One reply with both shapes of a metric: views comes as dated values, the others as a
        // total_value. The views add up to 3 + 4 = 7, and followers_count must end up in
        // urmaritori rather than among the figures. replies and reposts are asked for but absent
        // here, and the expected figures leave them out instead of showing zero.
        const QJsonObject citit{
            {"data", QJsonArray{QJsonObject{{"name", "views"},
                                            {"values", QJsonArray{QJsonObject{{"value", 3}, {"end_time", "2025-03-02T08:00:00+0000"}},
                                                                  QJsonObject{{"value", 4}, {"end_time", "2025-03-03T08:00:00+0000"}}}}},
                                QJsonObject{{"name", "likes"}, {"total_value", QJsonObject{{"value", 5}}}},
                                QJsonObject{{"name", "followers_count"}, {"total_value", QJsonObject{{"value", 120}}}}}}};
        // An end_time closes the day before it, so a value ending on 2 March at 08:00 UTC counts
        // for 1 March. The expected day is taken twelve hours earlier, at 20:00 UTC, and passed
        // through textZi, so the text follows the same day rule as the reader.
        const QString zi1 = Statistici::textZi(QDateTime(QDate(2025, 3, 1), QTime(20, 0), Qt::UTC));
        const QString zi2 = Statistici::textZi(QDateTime(QDate(2025, 3, 2), QTime(20, 0), Qt::UTC));
        QTest::newRow("citit") << true << 200 << citit << "Vizite pe profil=7,Aprecieri=5" << zi1 + "=3," + zi2 + "=4" << false
                               << QString();
        // The capital P matters: the missing permission must be recognised whatever the letter
        // case. Such a refusal sets reconectare and a note and leaves eroare empty, so the user
        // sees what to do instead of the network's message.
        QTest::newRow("drept lipsă, cu majusculă") << true << 403 << refuzGraphCititori("Application lacks Permission") << "" << "-" << true
                                                   << QString();
        // Here the text "(#10)" is the only sign of a missing permission, since the rest of the
        // message does not mention one.
        QTest::newRow("(#10) singur") << true << 400 << refuzGraphCititori("(#10) Cerere respinsă") << "" << "-" << true << QString();
        // Other failures pass the network's message through untouched, with capitals and emoji.
        // This catches a reader that lowers the case for its permission check and then reports the
        // lowered copy.
        QTest::newRow("altă eroare, neschimbată") << true << 500 << refuzGraphCititori("Serviciu Indisponibil 🙁") << "" << "-" << false
                                                  << "Serviciu Indisponibil 🙁";
        // The reply would be a good one, so the empty result can only come from the absent record.
        // The account name then falls back to the network's own name.
        QTest::newRow("neconectat") << false << 200 << citit << "" << "-" << false << "Threads nu este conectat.";
    }
    void threads()
    {
        QFETCH(bool, conectat);
        QFETCH(int, status);
        QFETCH(QJsonObject, raspuns);
        QFETCH(QString, cifre);
        QFETCH(QString, serie);
        QFETCH(bool, reconectare);
        QFETCH(QString, eroare);
        if (conectat)
            Seif::scrie(QJsonDocument(QJsonObject{{"access_token", "tok-th"},
                                                  {"cont", QJsonObject{{"id", "17841"}, {"utilizator", "brutaria.ioana"}}}})
                            .toJson(QJsonDocument::Compact),
                        m_firma, Retea::threads);
        m_server->raspundeJson("/v1.0/me/threads_insights", status, raspuns);

        // A period reaching back before the interface's first day starts at that day.
        const QDateTime inceput(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        // The extra 900 milliseconds check the conversion to whole seconds: 1740787200900 must be
        // sent as until=1740787200, cut and not rounded up to 1740787201.
        const QDateTime sfarsit = QDateTime::fromMSecsSinceEpoch(1740787200900LL, Qt::UTC);
        const StatisticiCont c = asteapta(Statistici::citesteThreads(m_firma, inceput, sfarsit));

        // The start of 1 January 2024 must come out as since=1712991600, which is 13 April 2024 at
        // 07:00 UTC. An unconnected account must not send any request.
        QCOMPARE(tinteCititori(*m_server),
                 conectat ? QStringList{"/v1.0/me/threads_insights?metric=views,likes,replies,reposts,followers_count"
                                        "&since=1712991600&until=1740787200"}
                          : QStringList{});
        if (conectat)
            QCOMPARE(m_server->cereri().first().antet("authorization"), QByteArray("Bearer tok-th"));
        QCOMPARE(c.id, "threads");
        QCOMPARE(c.cont, conectat ? "@brutaria.ioana" : "Threads");
        // In these rows the followers and the figures come from the same reply, so an empty cifre
        // column also means that no follower count is expected.
        QCOMPARE(c.urmaritori, cifre.isEmpty() ? std::nullopt : std::optional<qint64>(120));
        QCOMPARE(cifreCititor(c), cifre);
        QCOMPARE(serieCititor(c), serie);
        // The label must exist exactly when the series does; a label without a series, or the
        // reverse, fails here.
        QCOMPARE(c.etichetaSerie, c.serie ? std::optional<QString>("Vizite pe profil pe zi") : std::nullopt);
        QCOMPARE(c.reconectare, reconectare);
        QCOMPARE(c.nota, reconectare ? std::optional<QString>("Conectează din nou Threads din Setări, ca aplicația să primească "
                                                              "dreptul la statistici.")
                                     : std::nullopt);
        QCOMPARE(c.eroare, opt(eroare));
    }

    // The reader answers from the stored record alone: the name comes from Seif, the note is
    // fixed, and the request log must stay empty.
    void tiktokDoarONota()
    {
        Seif::scrie(R"({"access_token":"tok-tt","cont":{"nume":"Brutăria Ioana 🥖"}})", m_firma, Retea::tiktok);
        const QList<StatisticiCont> lista = asteapta(Statistici::citesteTikTok(m_firma));
        QCOMPARE(lista.size(), 1);
        // Compares the whole record at once, so each field not set here must keep its default. A
        // figure, series or error that appears for TikTok fails this test without a check of its
        // own.
        StatisticiCont asteptat;
        asteptat.id = "tiktok";
        asteptat.retea = "tiktok";
        asteptat.cont = "Brutăria Ioana 🥖";
        asteptat.etichetaUrmaritori = "urmăritori";
        asteptat.nota = "Cifrele TikTok apar după verificarea aplicației la TikTok.";
        QCOMPARE(lista.first(), asteptat);
        QVERIFY(m_server->cereri().isEmpty());
    }

    void youtube_data()
    {
        QTest::addColumn<QString>("caz");
        // The number of requests tells how far the reader gets before it stops: 0 without a token,
        // 1 when the channel is refused, 2 when the totals are refused, 3 otherwise.
        QTest::addColumn<int>("cereri");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("abonati");
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("eroare");
        const QString cifre = "Vizualizări=100,Aprecieri=7,Abonați noi=3";
        const QString serie = "2025-03-01=17,2025-03-02=5";
        QTest::newRow("complet") << "complet" << 3 << "youtube/UCb4Ca_fe-1" << true << cifre << serie << QString();
        QTest::newRow("fără token") << "faraToken" << 0 << "youtube" << false << "" << "-" << "YouTube nu este conectat.";
        QTest::newRow("canal refuzat") << "canal" << 1 << "youtube" << false << "" << "-" << "Acces interzis la canal";
        // An empty channel list is not a failure: both reports are still asked for, and only the
        // subscriber count and the channel part of the id are missing.
        QTest::newRow("fără canal în răspuns") << "faraCanal" << 3 << "youtube" << false << cifre << serie << QString();
        QTest::newRow("raport refuzat") << "raport" << 2 << "youtube/UCb4Ca_fe-1" << true << "" << "-" << "Cota a fost depășită";
        // The daily series is an extra. When it alone is refused, the totals already read stay and
        // no error is reported, unlike a refusal of the totals in the row above.
        QTest::newRow("seria refuzată, tăcut") << "serie" << 3 << "youtube/UCb4Ca_fe-1" << true << cifre << "-" << QString();
        // A row was returned but none could be used, so the series exists and is empty. With no
        // rows at all, in the next case, there is no series.
        QTest::newRow("rânduri inutilizabile") << "inutil" << 3 << "youtube/UCb4Ca_fe-1" << true << cifre << "" << QString();
        QTest::newRow("fără rânduri") << "gol" << 3 << "youtube/UCb4Ca_fe-1" << true << cifre << "-" << QString();
    }
    void youtube()
    {
        QFETCH(QString, caz);
        QFETCH(int, cereri);
        QFETCH(QString, id);
        QFETCH(bool, abonati);
        QFETCH(QString, cifre);
        QFETCH(QString, serie);
        QFETCH(QString, eroare);
        // The record already holds the channel id, yet the "canal" and "faraCanal" rows expect
        // plain "youtube" as the account id. The id must therefore come from the network's reply,
        // while the displayed name comes from this record.
        if (caz != "faraToken")
            Seif::scrie(QJsonDocument(proaspat({{"access_token", "tok-yt"},
                                                {"canal", QJsonObject{{"id", "UCb4Ca_fe-1"}, {"nume", "Cafeneaua Ștefan ☕"}}}}))
                            .toJson(QJsonDocument::Compact),
                        m_firma, Retea::youtube);
        const QJsonObject canal{{"items", QJsonArray{QJsonObject{{"id", "UCb4Ca_fe-1"}, {"statistics", QJsonObject{{"subscriberCount", "1520"}}}}}}};
        m_server->raspundeJson("/youtube/v3/channels", caz == "canal" ? 403 : 200,
                               caz == "canal"       ? QJsonObject{{"error", QJsonObject{{"message", "Acces interzis la canal"}}}}
                               : caz == "faraCanal" ? QJsonObject{{"items", QJsonArray{}}}
                                                    : canal);
        // Column 1 is null: that figure alone is left out.
        m_server->raspundeJson("/v2/reports", caz == "raport" ? 403 : 200,
                               caz == "raport" ? QJsonObject{{"error", QJsonObject{{"message", "Cota a fost depășită"}}}}
                                               : QJsonObject{{"rows", QJsonArray{QJsonArray{100, QJsonValue(), 7, 3}}}});
        // Four rows, of which two are usable. The empty row and the one without a text day are
        // dropped, and in the last the value is 5, found after the text "x". The result is
        // 2025-03-01=17,2025-03-02=5.
        QJsonObject zilnic{{"rows", QJsonArray{QJsonArray{"2025-03-01", 17}, QJsonArray{}, QJsonArray{5, 3},
                                               QJsonArray{"2025-03-02", "x", 5}}}};
        if (caz == "inutil")
            zilnic = {{"rows", QJsonArray{QJsonArray{"2025-03-01", "multe"}}}};
        else if (caz == "gol")
            zilnic = {{"rows", QJsonArray{}}};
        // A second reply for the same path as the totals. The two requests differ only in their
        // query, so replies have to be registered in the order they are asked for: totals first,
        // days second.
        m_server->raspundeJson("/v2/reports", caz == "serie" ? 500 : 200, zilnic);

        // 1 March 10:15 to 31 March 10:15 on this computer's clock: whole days, as it shows them.
        const QDateTime inceput(QDate(2025, 3, 1), QTime(10, 15));
        const QDateTime sfarsit(QDate(2025, 3, 31), QTime(10, 15));
        const StatisticiCont c = asteapta(Statistici::citesteYouTube(m_firma, inceput, sfarsit));

        const QString rapoarte = "/v2/reports?ids=channel==MINE&startDate=2025-03-01&endDate=2025-03-31&metrics=";
        // The full list is cut to the expected number of requests, which checks both the order and
        // the point where the reader stops. It holds three entries, so the cereri column must stay
        // between 0 and 3.
        QCOMPARE(tinteCititori(*m_server),
                 (QStringList{"/youtube/v3/channels?part=statistics&mine=true",
                              rapoarte + "views,estimatedMinutesWatched,likes,subscribersGained",
                              rapoarte + "views&dimensions=day&sort=day"}
                      .first(cereri)));
        for (const ServerDeTest::Cerere &r : m_server->cereri())
            QCOMPARE(r.antet("authorization"), QByteArray("Bearer tok-yt"));
        QCOMPARE(c.id, id);
        QCOMPARE(c.retea, "youtube");
        QCOMPARE(c.cont, caz == "faraToken" ? "YouTube" : "Cafeneaua Ștefan ☕");
        // The reply carries the count as the text "1520", so this also checks the conversion to a
        // number.
        QCOMPARE(c.urmaritori, abonati ? std::optional<qint64>(1520) : std::nullopt);
        QCOMPARE(c.etichetaUrmaritori, "abonați");
        QCOMPARE(cifreCititor(c), cifre);
        QCOMPARE(serieCititor(c), serie);
        QCOMPARE(c.etichetaSerie, c.serie ? std::optional<QString>("Vizualizări pe zi") : std::nullopt);
        // The note about the delay is expected in every row, failures included, and the account
        // without a token is no exception.
        QCOMPARE(c.nota, std::optional<QString>("YouTube dă cifrele cu 2–3 zile întârziere."));
        QCOMPARE(c.eroare, opt(eroare));
        QVERIFY(!c.reconectare);
    }

    void linkedin_data()
    {
        QTest::addColumn<QString>("idPagina"); // null: no page chosen
        QTest::addColumn<int>("statusRetea");
        QTest::addColumn<qint64>("marimeRetea"); // -1: the reply holds none
        QTest::addColumn<QJsonArray>("asocieri");
        QTest::addColumn<int>("statusPostari");
        QTest::addColumn<qint64>("urmaritori"); // -1: none
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<QString>("eroare");
        // Organic and paid followers are added, 80 + 10 = 90. The first two rows set this sum
        // against a network size of 120 and then 50, and the larger number must win each time:
        // 120, then 90.
        const QJsonArray organic80paid10{QJsonObject{{"followerCounts", QJsonObject{{"organicFollowerCount", 80}, {"paidFollowerCount", 10}}}}};
        // The sum runs over all associations: 30 + 0 from the first, 5 from the second, where the
        // count is text and the paid part is missing, and nothing from the third, which has no
        // counts. That makes 35.
        const QJsonArray suma35{QJsonObject{{"followerCounts", QJsonObject{{"organicFollowerCount", 30}, {"paidFollowerCount", 0}}}},
                                QJsonObject{{"followerCounts", QJsonObject{{"organicFollowerCount", "5"}}}},
                                QJsonObject{{"associationType", "fără cifre"}}};
        const QString urn = "urn:li:organization:987";
        const QString cifre = "Afișări=40,Aprecieri=4";
        const QString aleasa = "Pagina de firmă LinkedIn nu e aleasă. Deschide Setări.";
        QTest::newRow("rețeaua mai mare") << urn << 200 << qint64(120) << organic80paid10 << 200 << qint64(120) << cifre << QString();
        QTest::newRow("urmăritorii mai mulți") << urn << 200 << qint64(50) << organic80paid10 << 200 << qint64(90) << cifre << QString();
        // With neither a size nor associations the count is absent, not zero. A refusal with an
        // empty list, two rows below, gives the same result, so a zero is never shown as a real
        // number of followers.
        QTest::newRow("rețea fără mărime") << urn << 200 << qint64(-1) << QJsonArray{} << 200 << qint64(-1) << cifre << QString();
        // A refused network size does not stop the reader: the followers are still taken from the
        // second request and the figures from the third, and the refusal is reported beside them.
        QTest::newRow("rețea refuzată, 35") << urn << 403 << qint64(0) << suma35 << 200 << qint64(35) << cifre << "Fără drept 🚫";
        QTest::newRow("rețea refuzată, 0") << urn << 403 << qint64(0) << QJsonArray{} << 200 << qint64(-1) << cifre << "Fără drept 🚫";
        QTest::newRow("postări refuzate") << urn << 200 << qint64(120) << organic80paid10 << 500 << qint64(120) << "" << "Eroare internă";
        // The record has room for one error, and the first one stays. A later failure must not
        // overwrite it.
        QTest::newRow("ambele refuzate: prima eroare") << urn << 403 << qint64(0) << QJsonArray{} << 500 << qint64(-1) << ""
                                                       << "Fără drept 🚫";
        QTest::newRow("fără pagină") << QString() << 200 << qint64(120) << organic80paid10 << 200 << qint64(-1) << "" << aleasa;
        // The page id comes from the vault: one that is no URN never reaches an address.
        QTest::newRow("id care nu e URN") << "urn:li:organization:1/../../admin?x=" << 200 << qint64(120) << organic80paid10 << 200
                                          << qint64(-1) << "" << aleasa;
    }
    void linkedin()
    {
        QFETCH(QString, idPagina);
        QFETCH(int, statusRetea);
        QFETCH(qint64, marimeRetea);
        QFETCH(QJsonArray, asocieri);
        QFETCH(int, statusPostari);
        QFETCH(qint64, urmaritori);
        QFETCH(QString, cifre);
        QFETCH(QString, eroare);
        QJsonObject inregistrare{{"access_token", "tok-li"}};
        // A null id leaves the page out of the record entirely, whereas an unusable id is stored
        // with its name. That is why the second case still shows the page name as the account.
        if (!idPagina.isNull())
            inregistrare.insert("pagina", QJsonObject{{"id", idPagina}, {"nume", "Brutăria Ioana 🥖"}});
        Seif::scrie(QJsonDocument(proaspat(inregistrare)).toJson(QJsonDocument::Compact), m_firma, Retea::linkedin);

        const QString urn = "urn:li:organization:987";
        // Registered with plain colons, although the request expected further down spells them as
        // %3A.
        m_server->raspundeJson("/rest/networkSizes/" + urn, statusRetea,
                               statusRetea == 200 ? (marimeRetea < 0 ? QJsonObject{} : QJsonObject{{"firstDegreeSize", marimeRetea}})
                                                  : QJsonObject{{"message", "Fără drept 🚫"}});
        m_server->raspundeJson("/rest/organizationalEntityFollowerStatistics", 200,
                               QJsonObject{{"elements", QJsonArray{QJsonObject{{"followerCountsByAssociationType", asocieri}}}}});
        // Days out of order, and one element without a start: it counts in the totals only.
        const auto element = [](std::optional<qint64> start) {
            QJsonObject e{{"totalShareStatistics", QJsonObject{{"impressionCount", 10}, {"likeCount", 1}}}};
            if (start)
                e.insert("timeRange", QJsonObject{{"start", *start}, {"end", *start + 86400000}});
            return e;
        };
        m_server->raspundeJson("/rest/organizationalEntityShareStatistics", statusPostari,
                               statusPostari == 200 ? QJsonObject{{"elements", QJsonArray{element(1741046400000), element(1740873600000),
                                                                                          element(std::nullopt), element(1740960000000)}}}
                                                    : QJsonObject{{"message", "Eroare internă"}});

        // Here the 900 milliseconds must survive: the expected address carries
        // start:1740787200900, unlike the Threads request, which counts in whole seconds.
        const QDateTime inceput = QDateTime::fromMSecsSinceEpoch(1740787200900LL, Qt::UTC);
        const QDateTime sfarsit = inceput.addDays(30);
        const StatisticiCont c = asteapta(Statistici::citesteLinkedIn(m_firma, inceput, sfarsit));

        // Only the well-formed page id leads to requests. All three are then expected even in rows
        // where one is refused, because a failure does not cancel the others.
        const bool cuCereri = idPagina == urn;
        const QString codificat = "urn%3Ali%3Aorganization%3A987";
        QCOMPARE(tinteCititori(*m_server),
                 cuCereri ? (QStringList{"/rest/networkSizes/" + codificat + "?edgeType=COMPANY_FOLLOWED_BY_MEMBER",
                                        "/rest/organizationalEntityFollowerStatistics?q=organizationalEntity&organizationalEntity="
                                            + codificat,
                                        "/rest/organizationalEntityShareStatistics?q=organizationalEntity&organizationalEntity="
                                            + codificat + "&timeIntervals=(timeRange:(start:1740787200900,end:"
                                            + QString::number(sfarsit.toMSecsSinceEpoch()) + "),timeGranularityType:DAY)"})
                          : QStringList{});
        for (const ServerDeTest::Cerere &r : m_server->cereri()) {
            QCOMPARE(r.antet("authorization"), QByteArray("Bearer tok-li"));
            QCOMPARE(r.antet("linkedin-version"), QByteArray("202606"));
        }
        QCOMPARE(c.id, cuCereri ? "linkedin/" + urn : QString("linkedin"));
        QCOMPARE(c.cont, idPagina.isNull() ? "LinkedIn" : "Brutăria Ioana 🥖");
        QCOMPARE(c.urmaritori, urmaritori < 0 ? std::nullopt : std::optional(urmaritori));
        QCOMPARE(cifreCititor(c), cifre);
        // The starts are midnights in UTC, which may be the previous day on this computer's clock.
        // Building the texts with textZi keeps the test independent of the time zone it runs in.
        const QString serie = cifre.isEmpty() ? "-"
                                              : Statistici::textZi(QDateTime::fromSecsSinceEpoch(1740873600, Qt::UTC)) + "=10,"
                                                    + Statistici::textZi(QDateTime::fromSecsSinceEpoch(1740960000, Qt::UTC)) + "=10,"
                                                    + Statistici::textZi(QDateTime::fromSecsSinceEpoch(1741046400, Qt::UTC)) + "=10";
        QCOMPARE(serieCititor(c), serie);
        QCOMPARE(c.etichetaSerie, c.serie ? std::optional<QString>("Afișări pe zi") : std::nullopt);
        QCOMPARE(c.eroare, opt(eroare));
        QVERIFY(!c.nota);
    }

    void google_data()
    {
        QTest::addColumn<QString>("caz");
        // The length of this list is also the number of accounts expected, so a failure must still
        // produce one record per chosen location.
        QTest::addColumn<QStringList>("eroriAsteptate"); // per chosen location; "" for none
        // The fixture has three locations and two are chosen, so this row also checks that
        // locations/222 is neither asked for nor returned.
        QTest::newRow("două locații citite") << "citit" << QStringList{"", ""};
        // The expected text is the program's own advice on starting the service, not the message
        // from the reply, and it is repeated for both locations.
        QTest::newRow("serviciu oprit") << "oprit"
                                        << QStringList(2, "Statisticile Google cer pornirea serviciului „Business Profile "
                                                          "Performance API” în Google Cloud.");
        QTest::newRow("fără token") << "faraToken" << QStringList(2, "Google Business Profile nu este conectat.");
        QTest::newRow("niciuna aleasă") << "niciuna" << QStringList{};
    }
    void google()
    {
        QFETCH(QString, caz);
        QFETCH(QStringList, eroriAsteptate);
        QJsonObject inregistrare{
            {"locatii", QJsonArray{QJsonObject{{"id", "locations/111"}, {"nume", "Cafeneaua Ștefan ☕"}, {"cont", "accounts/9"}},
                                   QJsonObject{{"id", "locations/222"}, {"nume", "Nealeasă"}, {"cont", "accounts/9"}},
                                   QJsonObject{{"id", "locations/333"}, {"nume", "Terasa 🇷🇴"}, {"cont", "accounts/9"}}}},
            {"alese", caz == "niciuna" ? QJsonArray{} : QJsonArray{"locations/333", "locations/111"}}};
        // Without a token the record is written without the fresh receipt time as well. The
        // locations remain in it, so the reader can still name the accounts it failed to read.
        if (caz != "faraToken")
            inregistrare.insert("access_token", "tok-gb");
        Seif::scrie(QJsonDocument(caz == "faraToken" ? inregistrare : proaspat(inregistrare)).toJson(QJsonDocument::Compact), m_firma,
                    Retea::googleBusiness);

        const auto datat = [](QJsonValue valoare, QJsonObject data) { return QJsonObject{{"value", valoare}, {"date", data}}; };
        const QJsonObject ziua7{{"year", 2025}, {"month", 3}, {"day", 7}};
        const QJsonObject faraZi{{"year", 2025}, {"month", 3}};
        const auto serie = [](const QString &metrica, QJsonArray valori) {
            return QJsonObject{{"dailyMetric", metrica}, {"timeSeries", QJsonObject{{"datedValues", valori}}}};
        };
        // Impressions add up over several metrics: 5 + 2 + 7 = 14 in total. The 2 has no day, so
        // it is missing from the series: 7 March gets 5 + 7 = 12, and 8 March, which has a date
        // but no value, gets 0. The 99 belongs to a series without a metric name and is ignored.
        // Clicks give 3 + 4 = 7, with numbers accepted as text or as number.
        const QJsonObject raspuns{
            {"multiDailyMetricTimeSeries",
             QJsonArray{QJsonObject{{"dailyMetricTimeSeries",
                                     QJsonArray{serie("BUSINESS_IMPRESSIONS_MOBILE_MAPS", {datat("5", ziua7), datat(2, faraZi)}),
                                                serie("BUSINESS_IMPRESSIONS_DESKTOP_SEARCH",
                                                      {datat(7, ziua7), QJsonObject{{"date", QJsonObject{{"year", 2025}, {"month", 3}, {"day", 8}}}}}),
                                                QJsonObject{{"timeSeries", QJsonObject{{"datedValues", QJsonArray{datat(99, ziua7)}}}}}}}},
                        QJsonObject{{"dailyMetricTimeSeries", QJsonArray{serie("WEBSITE_CLICKS", {datat("3", ziua7), datat(4, faraZi)})}}}}}};
        // Clicks alone: the total is 3 + 4 = 7, but the day series is made of impressions, so
        // there must be no series here even though both values are dated.
        const QJsonObject doarClicuri{
            {"multiDailyMetricTimeSeries",
             QJsonArray{QJsonObject{{"dailyMetricTimeSeries", QJsonArray{serie("WEBSITE_CLICKS", {datat(3, ziua7), datat(4, ziua7)})}}}}}};
        const QJsonObject oprit{
            {"error", QJsonObject{{"message", "API has not been used"}, {"details", QJsonArray{QJsonObject{{"reason", "SERVICE_DISABLED"}}}}}}};
        m_server->raspundeJson("/v1/locations/333:fetchMultiDailyMetricsTimeSeries", caz == "oprit" ? 403 : 200,
                               caz == "oprit" ? oprit : doarClicuri);
        m_server->raspundeJson("/v1/locations/111:fetchMultiDailyMetricsTimeSeries", caz == "oprit" ? 403 : 200,
                               caz == "oprit" ? oprit : raspuns);

        // The ends go as calendar parts, unpadded, as this computer's clock shows them.
        const QDateTime inceput(QDate(2025, 3, 5), QTime(10, 15));
        const QDateTime sfarsit(QDate(2025, 4, 4), QTime(10, 15));
        const QList<StatisticiCont> conturi = asteapta(Statistici::citesteGoogleBusiness(m_firma, inceput, sfarsit));

        QStringList asteptate;
        // In the other two cases, no token or nothing chosen, the expected list stays empty.
        if (caz == "citit" || caz == "oprit") {
            for (const QString locatie : {"111", "333"})
                asteptate << "/v1/locations/" + locatie
                                 + ":fetchMultiDailyMetricsTimeSeries?dailyMetrics=BUSINESS_IMPRESSIONS_DESKTOP_MAPS"
                                   "&dailyMetrics=BUSINESS_IMPRESSIONS_DESKTOP_SEARCH&dailyMetrics=BUSINESS_IMPRESSIONS_MOBILE_MAPS"
                                   "&dailyMetrics=BUSINESS_IMPRESSIONS_MOBILE_SEARCH&dailyMetrics=WEBSITE_CLICKS&dailyMetrics=CALL_CLICKS"
                                   "&dailyMetrics=BUSINESS_DIRECTION_REQUESTS&dailyRange.startDate.year=2025&dailyRange.startDate.month=3"
                                   "&dailyRange.startDate.day=5&dailyRange.endDate.year=2025&dailyRange.endDate.month=4"
                                   "&dailyRange.endDate.day=4";
        }
        QCOMPARE(tinteCititori(*m_server), asteptate);
        for (const ServerDeTest::Cerere &r : m_server->cereri())
            QCOMPARE(r.antet("authorization"), QByteArray("Bearer tok-gb"));

        // Has to come before the loop: QCOMPARE leaves the function on a mismatch, which keeps the
        // at(i) calls below within both lists.
        QCOMPARE(conturi.size(), eroriAsteptate.size());
        for (qsizetype i = 0; i < conturi.size(); ++i) {
            const StatisticiCont &c = conturi.at(i);
            // The location list's order, not the order of the choice.
            QCOMPARE(c.id, i == 0 ? "googleBusiness/locations/111" : "googleBusiness/locations/333");
            QCOMPARE(c.cont, i == 0 ? "Cafeneaua Ștefan ☕" : "Terasa 🇷🇴");
            QCOMPARE(c.retea, "googleBusiness");
            QVERIFY(!c.urmaritori);
            QCOMPARE(c.etichetaUrmaritori, "");
            QCOMPARE(c.nota, std::optional<QString>("Google dă cifrele cu câteva zile întârziere."));
            // Tests for empty and not for null as opt does, because the rows write "" for no
            // error, and opt would turn that into a present, empty text.
            QCOMPARE(c.eroare, eroriAsteptate.at(i).isEmpty() ? std::nullopt : std::optional(eroriAsteptate.at(i)));
            QVERIFY(!c.reconectare);
        }
        if (caz == "citit") {
            // Metrics without data show as 0 here, unlike Threads, where a metric missing from the
            // reply is left out.
            QCOMPARE(cifreCititor(conturi.at(0)),
                     "Afișări în Căutare și Hărți=14,Clicuri spre site=7,Apeluri=0,Cereri de traseu=0");
            QCOMPARE(serieCititor(conturi.at(0)), "2025-03-07=12,2025-03-08=0");
            QCOMPARE(conturi.at(0).etichetaSerie, std::optional<QString>("Afișări pe zi"));
            QCOMPARE(cifreCititor(conturi.at(1)), "Afișări în Căutare și Hărți=0,Clicuri spre site=7,Apeluri=0,Cereri de traseu=0");
            QCOMPARE(serieCititor(conturi.at(1)), "-");
            QVERIFY(!conturi.at(1).etichetaSerie);
        } else {
            // A location that failed must not carry zeros that look like real figures. With
            // nothing chosen the loop has no accounts to check.
            for (const StatisticiCont &c : conturi)
                QVERIFY(c.cifre.isEmpty() && !c.serie);
        }
    }

    // A location name from the vault that is not "locations/<plain id>" never reaches an address;
    // the other locations are still read.
    void googleIdNerecunoscut()
    {
        // Both locations are chosen, so the odd one is not simply skipped as unchosen: it must
        // come back as a record with an error.
        Seif::scrie(QJsonDocument(proaspat({
                                      {"access_token", "tok-gb"},
                                      {"locatii", QJsonArray{QJsonObject{{"id", "locations/1/../../accounts"}, {"nume", "Ciudată"}, {"cont", "accounts/9"}},
                                                             QJsonObject{{"id", "locations/111"}, {"nume", "Cafeneaua Ștefan ☕"}, {"cont", "accounts/9"}}}},
                                      {"alese", QJsonArray{"locations/1/../../accounts", "locations/111"}}}))
                        .toJson(QJsonDocument::Compact),
                    m_firma, Retea::googleBusiness);
        // An empty object counts as a successful reading without data, so the second account must
        // have no error.
        m_server->raspundeJson("/v1/locations/111:fetchMultiDailyMetricsTimeSeries", 200, QJsonObject{});
        // The period can follow the clock because this test looks only at the start of the
        // address, not at the dates in it.
        const QList<StatisticiCont> conturi = asteapta(Statistici::citesteGoogleBusiness(m_firma, QDateTime::currentDateTime().addDays(-7),
                                                                                        QDateTime::currentDateTime()));
        QCOMPARE(conturi.size(), 2);
        QVERIFY(conturi.at(0).eroare);
        QVERIFY(!conturi.at(1).eroare);
        QCOMPARE(m_server->cereri().size(), 1);
        QVERIFY(m_server->cereri().first().tinta.startsWith("/v1/locations/111:"));
    }

    void telegram_data()
    {
        QTest::addColumn<bool>("conectat");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("raspuns");
        // The -1 in this column stands for an absent count, while -1 in the brut column is the
        // very value that must be recorded. The "fără număr" row uses both: the reply succeeds
        // without a usable number, so the account shows none and the raw record keeps -1.
        QTest::addColumn<qint64>("abonati"); // -1: none
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<qint64>("brut"); // the recorded count; -2: nothing recorded
        QTest::newRow("abonați") << true << 200 << QJsonObject{{"ok", true}, {"result", 842}} << qint64(842) << QString() << qint64(842);
        QTest::newRow("fără număr") << true << 200 << QJsonObject{{"ok", true}, {"result", "multe"}} << qint64(-1) << QString()
                                    << qint64(-1);
        // The description repeats the bot token, as a network message could. The "*" asks for some
        // error without fixing its text, and the check below makes sure that the token is not in
        // it.
        QTest::newRow("refuz") << true << 400
                               << QJsonObject{{"ok", false}, {"description", "Bad Request: chat not found for 123456:ABCdefGHIjkl_tainic"}}
                               << qint64(-1) << "*" << qint64(-2);
        QTest::newRow("neconectat") << false << 200 << QJsonObject{} << qint64(-1) << "Telegram nu este conectat." << qint64(-2);
    }
    void telegram()
    {
        QFETCH(bool, conectat);
        QFETCH(int, status);
        QFETCH(QJsonObject, raspuns);
        QFETCH(qint64, abonati);
        QFETCH(QString, eroare);
        QFETCH(qint64, brut);
        const QString token = "123456:ABCdefGHIjkl_tainic";
        if (conectat)
            Seif::scrie(QJsonDocument(QJsonObject{{"access_token", token},
                                                  {"canal", QJsonObject{{"id", "-100200300"}, {"utilizator", "cafeneaua_stefan"}, {"nume", "Cafeneaua"}}}})
                            .toJson(QJsonDocument::Compact),
                        m_firma, Retea::telegram);
        m_server->raspundeJson("/bot" + token + "/getChatMemberCount", status, raspuns);
        // Recording starts empty and switched on just before the reading, so what is found
        // afterwards comes from this call alone.
        Statistici::Brut::comun().reseteaza(true);

        const StatisticiCont c = asteapta(Statistici::citesteTelegram(m_firma));

        QCOMPARE(m_server->cereri().size(), conectat ? 1 : 0);
        if (conectat) {
            // The channel goes in the body as text, with its leading minus, and the body must hold
            // nothing else. The token is part of the path, so a POST keeps only the channel out of
            // the address.
            QCOMPARE(m_server->cereri().first().metoda, QByteArray("POST"));
            QCOMPARE(QJsonDocument::fromJson(m_server->cereri().first().corp).object(), (QJsonObject{{"chat_id", "-100200300"}}));
        }
        QCOMPARE(c.id, "telegram");
        QCOMPARE(c.cont, conectat ? "@cafeneaua_stefan" : "Telegram");
        QCOMPARE(c.etichetaUrmaritori, "abonați");
        QCOMPARE(c.urmaritori, abonati < 0 ? std::nullopt : std::optional(abonati));
        QCOMPARE(c.nota, std::optional<QString>("Telegram arată doar abonații canalului, nu și cifrele pe perioadă."));
        if (eroare == "*") {
            QVERIFY(c.eroare);
            QVERIFY2(!c.eroare->contains("tainic"), qPrintable(*c.eroare));
        } else {
            QCOMPARE(c.eroare, opt(eroare));
        }
        QVERIFY(c.cifre.isEmpty() && !c.serie && !c.reconectare);
        Statistici::Brut &inregistrari = Statistici::Brut::comun();
        // The lock is held from here to the end of the function, covering both the reading of the
        // records and the change of activ.
        QMutexLocker blocare(&inregistrari.lacat);
        // A refused or unconnected account must leave the records empty, not store a placeholder.
        // A successful reply always leaves an entry, even without a number.
        const QJsonObject asteptat = brut == -2 ? QJsonObject{} : QJsonObject{{"telegram.abonati", QJsonObject{{"abonati", brut}}}};
        QCOMPARE(inregistrari.date(), asteptat);
        inregistrari.activ = false;
    }

    // The gathering finds every newly read network and puts it in display order.
    void adunareaCuToateRetelele()
    {
        // The records are written in a different order from the expected one, with TikTok second
        // here and last in the result, so the order cannot come from the writing.
        Seif::scrie(R"({"access_token":"tok-th","cont":{"id":"17841","utilizator":"brutaria.ioana"}})", m_firma, Retea::threads);
        Seif::scrie(R"({"access_token":"tok-tt","cont":{"nume":"Brutăria Ioana 🥖"}})", m_firma, Retea::tiktok);
        Seif::scrie(R"({"access_token":"tok-yt"})", m_firma, Retea::youtube);
        Seif::scrie(R"({"access_token":"tok-li","pagina":{"id":"urn:li:organization:987","nume":"Brutăria Ioana 🥖"}})", m_firma,
                    Retea::linkedin);
        Seif::scrie(R"({"access_token":"tok-gb","locatii":[{"id":"locations/111","nume":"Cafeneaua","cont":"accounts/9"}],"alese":["locations/111"]})",
                    m_firma, Retea::googleBusiness);
        Seif::scrie(R"({"access_token":"1:x","canal":{"id":"-100","nume":"Cafeneaua 👩‍👩‍👧"}})", m_firma, Retea::telegram);
        // No replies are registered, so figures and errors are not compared. An account must
        // appear with its id even when its network gives no usable answer.
        const QList<StatisticiCont> conturi = asteapta(Statistici::citesteConturile(m_firma, 30, false));
        QStringList ordine;
        for (const StatisticiCont &c : conturi)
            ordine << c.id;
        // YouTube has only its plain id because the channel part comes from a reply, whereas
        // LinkedIn and Google take theirs from the stored record.
        QCOMPARE(ordine, (QStringList{"threads", "youtube", "linkedin/urn:li:organization:987", "googleBusiness/locations/111",
                                      "telegram", "tiktok"}));
    }
};

CORVALINA_TEST_MAIN(TestStatisticiCititori)
#include "tst_statisticicititori.moc"
