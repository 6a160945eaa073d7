/*
 * Runs the TikTok client against a loopback server that answers with prepared JSON. For each data
 * row init() starts a new server and stores a token; the test queues replies by path, waits for
 * the call and checks its result, or the PublicareTikTok::Eroare it threw, along with the recorded
 * requests. A full posting first calls init, which returns a publish id and an upload address,
 * then sends one PUT for each piece of the film. The record of films sent lives in Setari, outside
 * the test object, so cleanup() clears it.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "platform/setari.h"
#include "publishing/publicaretiktok.h"
#include "publishing/staretiktok.h"
#include "server/conturi.h"

#include <QFile>
#include <QJsonArray>

namespace {

const QString infoCale = QStringLiteral("/v2/post/publish/creator_info/query/");
const QString initCale = QStringLiteral("/v2/post/publish/video/init/");
const QString stareCale = QStringLiteral("/v2/post/publish/status/fetch/");
const QString urcareCale = QStringLiteral("/urcare/v1");

// Builds a refusal. Leaving mesaj out omits the message field, while passing QString() sends it
// empty, which the row for an empty message needs.
QByteArray eroareTikTok(const QString &cod, const std::optional<QString> &mesaj = std::nullopt)
{
    QJsonObject eroare{{"code", cod}};
    if (mesaj)
        eroare.insert("message", *mesaj);
    return QJsonDocument(QJsonObject{{"error", eroare}}).toJson(QJsonDocument::Compact);
}

// Successful replies carry an error object too, with the code ok, so the client cannot take the
// mere presence of error as a failure.
QByteArray date(const QJsonObject &obiect)
{
    return QJsonDocument(QJsonObject{{"data", obiect}, {"error", QJsonObject{{"code", "ok"}}}}).toJson(QJsonDocument::Compact);
}

} // namespace

// The TikTok posting client against a loopback TikTok: its refusals, the chunks of a film, the
// status of a post and the record of films sent.
class TestPublicareTikTok : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    QTemporaryDir m_dir;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{5e6f7a8b-9c0d-4e1f-8a2b-3c4d5e6f7a8b}"));

    // Gives a film of the wanted size without writing data: resize() extends the empty file with
    // zero bytes. An empty path means the file could not be made.
    QString filmRar(qint64 marime)
    {
        const QString cale = m_dir.filePath(QStringLiteral("film-%1.mp4").arg(marime));
        QFile f(cale);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(marime))
            return {};
        return cale;
    }

    // Runs one posting to its end and returns the publish id; a refusal comes out as an exception.
    // stare lives on this stack frame, so the call must be over before the function returns, which
    // is why it is awaited here. Each phase change appends its text to faze when a list is given.
    QString publica(const QString &cale, const QString &text, QStringList *faze = nullptr)
    {
        StareEcranTikTok stare(PlecareTikTok{});
        if (faze)
            connect(&stare, &StareEcranTikTok::fazaSchimbata, this, [&] { *faze << stare.faza().text; });
        VideoPregatit video;
        video.fisier = cale;
        // The flags true, false, true, false, true reach TikTok as the disable_ and brand_ fields
        // checked in bucatile(). The first three are permissions and are sent inverted: the
        // second, false, becomes disable_duet true.
        return asteapta(PublicareTikTok::publica(video, text, PublicareTikTok::Vizibilitate::doarEu, true, false,
                                                 true, false, true, 3000, m_firma, &stare));
    }

    void initGata(const QString &urcare)
    {
        m_server->raspunde(initCale, 200, date(QJsonObject{{"publish_id", "v_pub_7"}, {"upload_url", urcare}}));
    }

public:
    TestPublicareTikTok() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.tiktok"); }

private slots:
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        // The token counts as received now and lasts 86400 seconds, a full day, so it does not run
        // out during the tests.
        scrieInSeif(m_firma, Retea::tiktok,
                    QJsonObject{{"access_token", "act.secret-tiktok"}, {"primitLa", Conturi::acumMs()}, {"expires_in", 86400}});
    }

    void cleanup()
    {
        delete m_server;
        Setari::instanta().sterge(QStringLiteral("tiktokTrimiteri"));
    }

    void refuzurile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<bool>("nuAcum");
        QTest::addColumn<bool>("reconectare");

        const QString rata = QStringLiteral("Prea multe cereri către TikTok. Încearcă peste un minut.");
        // The error code decides, not the HTTP status: this row and the next differ only in 400
        // against 200 and expect the same text.
        QTest::newRow("400 rata") << 400 << eroareTikTok("rate_limit_exceeded") << rata << false << false;
        QTest::newRow("200 cu rata") << 200 << eroareTikTok("rate_limit_exceeded") << rata << false << false;
        // A 2xx other than 200 is a refusal here as well. The code ok names no cause, so the
        // message falls back on the HTTP status.
        QTest::newRow("201 fără cod") << 201 << date(QJsonObject{}) << QStringLiteral("TikTok a refuzat cererea (201).") << false << false;
        QTest::newRow("500 fără corp") << 500 << QByteArray() << QStringLiteral("TikTok a refuzat cererea (500).") << false << false;
        QTest::newRow("alt cod cu mesaj")
            << 400 << eroareTikTok("invalid_params", QStringLiteral("Câmpul „title” e prea lung 👍🏽"))
            << QStringLiteral("TikTok a refuzat cererea (invalid_params): Câmpul „title” e prea lung 👍🏽.") << false << false;
        QTest::newRow("mesaj gol") << 400 << eroareTikTok("invalid_params", QString())
                                   << QStringLiteral("TikTok a refuzat cererea (invalid_params): .") << false << false;
        // Of these rows only the daily limit sets nuAcum; the one-minute rate limit leaves it
        // false.
        QTest::newRow("prea multe postări")
            << 403 << eroareTikTok("spam_risk_too_many_posts")
            << QStringLiteral("Contul a ajuns la numărul maxim de postări de azi pe TikTok. Încearcă mâine.") << true << false;
        QTest::newRow("cheie respinsă")
            << 401 << eroareTikTok("access_token_invalid")
            << QStringLiteral("Conexiunea TikTok trebuie refăcută. Conectează din nou TikTok din Setări.") << false << true;
        // Status 200 with a body that is not JSON is not reported as a refusal but as missing
        // account settings.
        QTest::newRow("200 fără JSON") << 200 << QByteArray("<html>")
                                       << QStringLiteral("TikTok nu a trimis setările contului. Încearcă din nou.") << false << false;
    }

    void refuzurile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        QFETCH(bool, nuAcum);
        QFETCH(bool, reconectare);
        m_server->raspunde(infoCale, status, corp);

        // QFAIL covers the case where nothing is thrown; without it, a call that succeeded would
        // skip the checks in the catch block unnoticed.
        try {
            asteapta(PublicareTikTok::citesteInfoCont(m_firma));
            QFAIL("a trecut");
        } catch (const PublicareTikTok::Eroare &e) {
            QCOMPARE(e.errorDescription(), eroare);
            QCOMPARE(e.nuAcum(), nuAcum);
            QCOMPARE(e.reconectare(), reconectare);
        }
        const auto cereri = m_server->cereriPentru(infoCale);
        QCOMPARE(cereri.size(), 1);
        QCOMPARE(cereri[0].metoda, QByteArray("POST"));
        QCOMPARE(cereri[0].antet("Authorization"), QByteArray("Bearer act.secret-tiktok"));
        QCOMPARE(cereri[0].corp, QByteArray("{}"));
    }

    void faraConexiuneCereReconectare()
    {
        // Overwrites the token that init() stored. Without one the client must throw before it
        // sends anything, and ask for a reconnection.
        scrieInSeif(m_firma, Retea::tiktok, QJsonObject{});
        try {
            asteapta(PublicareTikTok::citesteInfoCont(m_firma));
            QFAIL("a trecut");
        } catch (const PublicareTikTok::Eroare &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("TikTok nu este conectat."));
            QVERIFY(e.reconectare());
            QVERIFY(!e.nuAcum());
        }
        QVERIFY(m_server->cereri().isEmpty());
    }

    void infoCont()
    {
        // The reply mixes good values with ones the client must drop: an unknown privacy level, a
        // number among the levels, and a text where a boolean belongs. Only SELF_ONLY survives, as
        // doarEu, and stitch_disabled leaves its field at the default.
        m_server->raspunde(infoCale, 200,
                           date(QJsonObject{{"creator_nickname", "Cofetăria Dulce 🇷🇴"},
                                            {"creator_username", "cofetaria.dulce"},
                                            {"creator_avatar_url", "https://p16.tiktokcdn.com/a.jpeg"},
                                            {"privacy_level_options", QJsonArray{"EVERYONE_ALIEN", "SELF_ONLY", 3}},
                                            {"comment_disabled", true},
                                            {"stitch_disabled", "da"}}));
        const PublicareTikTok::InfoCont info = asteapta(PublicareTikTok::citesteInfoCont(m_firma));
        PublicareTikTok::InfoCont asteptat;
        asteptat.nume = QStringLiteral("Cofetăria Dulce 🇷🇴");
        asteptat.utilizator = QStringLiteral("cofetaria.dulce");
        asteptat.avatar = QUrl(QStringLiteral("https://p16.tiktokcdn.com/a.jpeg"));
        asteptat.vizibilitati = {PublicareTikTok::Vizibilitate::doarEu};
        asteptat.comentariiOprite = true;
        QCOMPARE(info, asteptat);
        // The reply gives no maximum length, so 600 is the value used when it is missing.
        QCOMPARE(info.durataMaxima, 600);
    }

    void bucatile_data()
    {
        QTest::addColumn<qint64>("marime");
        QTest::addColumn<QStringList>("intervale");

        // Up to 64,000,000 bytes the film goes in one piece. Both ends of a range are included, so
        // the last byte is 63,999,999.
        QTest::newRow("64.000.000 într-o bucată") << qint64(64'000'000) << QStringList{"bytes 0-63999999/64000000"};
        QStringList sase;
        for (int i = 0; i < 5; ++i)
            sase << QStringLiteral("bytes %1-%2/64000001").arg(i * 10'000'000).arg(i * 10'000'000 + 9'999'999);
        // One byte over the limit switches to pieces of 10,000,000. Their number is rounded down,
        // 64,000,001 / 10,000,000 = 6, and the last piece takes the rest: 50,000,000 to 64,000,000
        // is 14,000,001 bytes, with no seventh piece for the remainder.
        sase << QStringLiteral("bytes 50000000-64000000/64000001");
        QTest::newRow("64.000.001 în șase") << qint64(64'000'001) << sase;
        QStringList sapte;
        for (int i = 0; i < 7; ++i)
            sapte << QStringLiteral("bytes %1-%2/70000000").arg(i * 10'000'000).arg(i * 10'000'000 + 9'999'999);
        QTest::newRow("70.000.000 în șapte") << qint64(70'000'000) << sapte;
    }

    void bucatile()
    {
        QFETCH(qint64, marime);
        QFETCH(QStringList, intervale);
        const QString cale = filmRar(marime);
        QVERIFY(!cale.isEmpty());
        initGata(m_server->adresa().toString() + urcareCale);
        m_server->raspunde(urcareCale, 201, QByteArray());

        QStringList faze;
        QCOMPARE(publica(cale, QStringLiteral("Tort de ziua ta 🎂"), &faze), QStringLiteral("v_pub_7"));

        // value(0) gives an empty request when none was recorded, so a missing init shows up as a
        // failed comparison and not as an index error.
        const QJsonObject init = QJsonDocument::fromJson(m_server->cereriPentru(initCale).value(0).corp).object();
        const QJsonObject sursa = init.value("source_info").toObject();
        // The expected figures come from the client's own bucati(), so this checks only that init
        // announces what bucati() computed; the independent figures are in intervale.
        const auto [bucata, numar] = PublicareTikTok::bucati(marime);
        QCOMPARE(sursa, (QJsonObject{{"source", "FILE_UPLOAD"}, {"video_size", marime}, {"chunk_size", bucata}, {"total_chunk_count", numar}}));
        QCOMPARE(init.value("post_info").toObject(),
                 (QJsonObject{{"title", "Tort de ziua ta 🎂"}, {"privacy_level", "SELF_ONLY"}, {"disable_comment", false},
                              {"disable_duet", true}, {"disable_stitch", false}, {"brand_organic_toggle", false},
                              {"brand_content_toggle", true}, {"video_cover_timestamp_ms", 3000}}));

        const auto urcari = m_server->cereriPentru(urcareCale);
        QStringList primite;
        QStringList asteptateFaze{QStringLiteral("Se pregătește TikTok…")};
        for (qsizetype i = 0; i < urcari.size(); ++i) {
            const auto &u = urcari[i];
            QCOMPARE(u.metoda, QByteArray("PUT"));
            // Unlike the API calls, the pieces of the film must go out without the account token.
            QVERIFY(u.antet("Authorization").isEmpty());
            QCOMPARE(u.antet("Content-Type"), QByteArray("video/mp4"));
            primite << QString::fromLatin1(u.antet("Content-Range"));
            // Takes the two ends out of the header: "bytes 0-63999999/64000000" loses its first 6
            // characters, then everything from the slash on, and splits into 0 and 63999999. Both
            // ends are included, hence the + 1 below: 64,000,000 bytes.
            const QStringList capete = primite.last().mid(6).section('/', 0, 0).split('-');
            QCOMPARE(u.corp.size(), capete[1].toLongLong() - capete[0].toLongLong() + 1);
            asteptateFaze << (urcari.size() == 1 ? QStringLiteral("Se urcă filmul pe TikTok…")
                                                 : QStringLiteral("Se urcă filmul pe TikTok (%1 din %2)…").arg(i + 1).arg(urcari.size()));
        }
        QCOMPARE(primite, intervale);
        QCOMPARE(faze, asteptateFaze);
    }

    void publicareOprita_data()
    {
        QTest::addColumn<qint64>("marime");
        QTest::addColumn<QString>("urcare");
        QTest::addColumn<int>("statusUrcare");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<int>("urcari");

        const QString nepregatit = QStringLiteral("TikTok nu a pregătit postarea. Încearcă din nou.");
        // An empty film is caught before init, so neither init nor an upload is requested.
        QTest::newRow("film gol") << qint64(0) << QString() << 200 << QStringLiteral("Filmul pregătit pentru TikTok lipsește.") << 0;
        // This row and the next get past init and stop at the upload address: one is http to an
        // outside host, the other is no address at all.
        QTest::newRow("urcare pe http") << qint64(1000) << QStringLiteral("http://upload.tiktokapis.example/v") << 200 << nepregatit << 0;
        QTest::newRow("urcare fără adresă") << qint64(1000) << QStringLiteral("nu e o adresă") << 200 << nepregatit << 0;
        // This size makes six pieces, but the 500 for the first ends the posting: one PUT, no
        // retry. The word loopback is swapped for the server's address in the test, because data
        // functions run before init(), when the row's server does not exist yet.
        QTest::newRow("bucată refuzată") << qint64(64'000'001) << QStringLiteral("loopback") << 500
                                         << QStringLiteral("TikTok nu a primit filmul (500). Încearcă din nou.") << 1;
    }

    void publicareOprita()
    {
        QFETCH(qint64, marime);
        QFETCH(QString, urcare);
        QFETCH(int, statusUrcare);
        QFETCH(QString, eroare);
        QFETCH(int, urcari);
        const QString cale = filmRar(marime);
        initGata(urcare == QLatin1String("loopback") ? m_server->adresa().toString() + urcareCale : urcare);
        m_server->raspunde(urcareCale, statusUrcare, QByteArray());

        try {
            publica(cale, QStringLiteral("Ofertă"));
            QFAIL("a trecut");
        } catch (const PublicareTikTok::Eroare &e) {
            QCOMPARE(e.errorDescription(), eroare);
        }
        QCOMPARE(m_server->cereriPentru(urcareCale).size(), urcari);
        QCOMPARE(m_server->cereriPentru(initCale).size(), marime > 0 ? 1 : 0);
    }

    void titlul_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("titlu");

        const QString a2199(2199, QLatin1Char('a'));
        QTest::newRow("scurt") << QStringLiteral("Prăjituri 👩‍👩‍👧") << QStringLiteral("Prăjituri 👩‍👩‍👧");
        // titlu() counts UTF-16 units and cuts at 2200 without splitting a surrogate pair. The
        // thumb would take units 2200 and 2201, so it goes whole and the 2199 letters remain.
        QTest::newRow("emoji tăiat la mijloc") << a2199 + QStringLiteral("👍🏽 gata") << a2199;
        QTest::newRow("emoji întreg la limită") << a2199.left(2198) + QStringLiteral("👍 mai departe") << a2199.left(2198) + QStringLiteral("👍");
        // Pairs stay whole, but symbols made of several pairs may not: the first half of the flag
        // fills units 2199 and 2200, and the second half is cut.
        QTest::newRow("steag între perechi") << a2199.left(2198) + QStringLiteral("🇷🇴") << a2199.left(2198) + QStringLiteral("🇷");
    }

    void titlul()
    {
        QFETCH(QString, text);
        QFETCH(QString, titlu);
        QCOMPARE(PublicareTikTok::titlu(text), titlu);
        QVERIFY(PublicareTikTok::titlu(text).size() <= PublicareTikTok::limitaTitlu);
    }

    void starea_data()
    {
        QTest::addColumn<QJsonObject>("date");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("valoare");

        using T = PublicareTikTok::StarePublicare::Tip;
        // The id comes back as text whether TikTok sends a number or a string. This one has 16
        // digits and must keep them all, without an exponent.
        QTest::newRow("publicat cu număr") << QJsonObject{{"status", "PUBLISH_COMPLETE"}, {"publicaly_available_post_id", QJsonArray{qint64(7345678901234567)}}}
                                           << int(T::publicat) << QStringLiteral("7345678901234567");
        QTest::newRow("publicat cu text") << QJsonObject{{"status", "PUBLISH_COMPLETE"}, {"publicaly_available_post_id", QJsonArray{"7345"}}}
                                          << int(T::publicat) << QStringLiteral("7345");
        // A post without an id is still published; only the id is missing.
        QTest::newRow("publicat fără id") << QJsonObject{{"status", "PUBLISH_COMPLETE"}, {"publicaly_available_post_id", QJsonArray{}}}
                                          << int(T::publicat) << QString();
        QTest::newRow("eșuat cunoscut") << QJsonObject{{"status", "FAILED"}, {"fail_reason", "file_format_check_failed"}}
                                        << int(T::esuat) << QStringLiteral("TikTok nu acceptă formatul filmului.");
        QTest::newRow("eșuat necunoscut") << QJsonObject{{"status", "FAILED"}, {"fail_reason", "video_pull_failed"}}
                                          << int(T::esuat) << QStringLiteral("TikTok nu a publicat filmul (video_pull_failed).");
        QTest::newRow("eșuat fără motiv") << QJsonObject{{"status", "FAILED"}} << int(T::esuat) << QStringLiteral("TikTok nu a publicat filmul.");
        QTest::newRow("în lucru") << QJsonObject{{"status", "PROCESSING_UPLOAD"}} << int(T::inCurs) << QString();
        // A missing status reads as still in progress, not as a failure.
        QTest::newRow("fără stare") << QJsonObject{} << int(T::inCurs) << QString();
    }

    void starea()
    {
        QFETCH(QJsonObject, date);
        QFETCH(int, tip);
        QFETCH(QString, valoare);
        // The local date from QFETCH hides the helper of the same name, so :: is needed to reach
        // it.
        m_server->raspunde(stareCale, 200, ::date(date));
        const auto stare = asteapta(PublicareTikTok::citesteStarea(QStringLiteral("v_pub_7"), m_firma));
        QCOMPARE(int(stare.tip), tip);
        // valoare holds the reason for a failure and the post id otherwise. A missing id is
        // compared as an empty string.
        if (stare.tip == PublicareTikTok::StarePublicare::Tip::esuat)
            QCOMPARE(stare.motiv, valoare);
        else
            QCOMPARE(stare.idPostare.value_or(QString()), valoare);
        QCOMPARE(QJsonDocument::fromJson(m_server->cereriPentru(stareCale).value(0).corp).object(),
                 (QJsonObject{{"publish_id", "v_pub_7"}}));
    }

    void trimiterile()
    {
        PublicareTikTok::salveazaTrimitere(QStringLiteral("p0"), m_firma, QStringLiteral("trimis"), QStringLiteral("7001"));
        // Saving the same publishId again updates its record and adds no second one. This call
        // brings no post id, and the 7001 from the first must survive.
        PublicareTikTok::salveazaTrimitere(QStringLiteral("p0"), m_firma, QStringLiteral("publicat"), std::nullopt);
        auto lista = PublicareTikTok::citesteTrimiterile();
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista[0].stare, QStringLiteral("publicat"));
        QCOMPARE(lista[0].idPostare, std::optional<QString>(QStringLiteral("7001")));
        // The margin of an hour tolerates a slow run but still catches a time zone mix-up of an
        // hour or more.
        QVERIFY(qAbs(lista[0].data.secsTo(QDateTime::currentDateTimeUtc())) < 3600);

        // Checks the stored JSON itself, not what citesteTrimiterile() makes of it: the business
        // id is in capitals without braces and the date is a number.
        const QJsonObject stocat = QJsonDocument::fromJson(Setari::instanta().valoare("tiktokTrimiteri").toByteArray()).array()[0].toObject();
        QCOMPARE(stocat.value("firma").toString(), QStringLiteral("5E6F7A8B-9C0D-4E1F-8A2B-3C4D5E6F7A8B"));
        QVERIFY(stocat.value("data").isDouble());

        // p0 is already there, so these 200 make 201. The list holds 200, so the oldest is
        // dropped, and the order runs from oldest to newest: p1 first, p200 last.
        for (int i = 1; i <= 200; ++i)
            PublicareTikTok::salveazaTrimitere(QStringLiteral("p%1").arg(i), m_firma, QStringLiteral("trimis"), std::nullopt);
        lista = PublicareTikTok::citesteTrimiterile();
        QCOMPARE(lista.size(), 200);
        QCOMPARE(lista.first().publishId, QStringLiteral("p1"));
        QCOMPARE(lista.last().publishId, QStringLiteral("p200"));

        // A record whose publishId is not a string is left out on reading, with no exception.
        Setari::instanta().seteaza(QStringLiteral("tiktokTrimiteri"), QByteArray("[{\"publishId\": 1}]"));
        QVERIFY(PublicareTikTok::citesteTrimiterile().isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestPublicareTikTok)
#include "tst_publicaretiktok.moc"
