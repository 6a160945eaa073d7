/*
 * Plays the Telegram Bot interface on a local HTTP server and runs connecting, re-checking and
 * publishing against it. The connection is a JSON record kept in Seif for one fixed firm; tests
 * either write it directly with conecteaza() or let Conturi::conecteazaTelegram produce it. init()
 * starts a new server, names it in CORVALINA_TELEGRAM and wipes the firm's record, in that order
 * before each test row. Replies are queued per path, the call under test runs, and then the
 * received requests, the stored record and the error sentence are compared. Photo uploads are
 * parsed back by a strict multipart reader, so their framing is checked along with their contents.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "portrefuzatdetest.h"
#include "serverdetest.h"
#include "publishing/publicaretelegram.h"
#include "server/seif.h"
#include "server/telegram.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Has the shape connecting asks for: digits, a colon and a long tail.
const QString token = QStringLiteral("123456:ABCdef_ghi-JKLmnoPQRstuVWX");
// The token is part of the path of every call. An error text that quoted an address would
// therefore give the token away, which tokenulNuApareInErori checks.
const QString cale = QStringLiteral("/bot") + token + QStringLiteral("/");

// Builds a successful reply. An undefined value leaves "result" out altogether, which the
// subscriber test uses; a JSON null would still be written.
QByteArray ok(const QJsonValue &rezultat)
{
    QJsonObject o{{"ok", true}};
    if (!rezultat.isUndefined())
        o.insert("result", rezultat);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A body that is not a JSON object gives an empty object. The refusal test relies on that: an
// empty body reads as not ok and gets the default status 400.
QJsonObject jsonTelegram(const QByteArray &corp)
{
    return QJsonDocument::fromJson(corp).object();
}

// One part of a multipart body as a server reads it.
struct Parte
{
    QByteArray nume;
    // Empty for a plain field, which is how camp() tells fields from files.
    QByteArray numeFisier;
    QByteArray tip;
    QByteArray continut;
};

// Reads a multipart/form-data body strictly: every delimiter, header line and CR LF where it
// belongs, and the closing delimiter at the very end.
std::optional<QList<Parte>> citesteMultipart(const QByteArray &tipContinut, const QByteArray &corp)
{
    const QByteArray prefix = "multipart/form-data; boundary=";
    if (!tipContinut.startsWith(prefix))
        return std::nullopt;
    // In the body each boundary is preceded by two dashes, so they are joined on once here and
    // count in the sizes below.
    const QByteArray delimitator = "--" + tipContinut.mid(prefix.size());
    if (!corp.startsWith(delimitator + "\r\n") || !corp.endsWith("\r\n" + delimitator + "--\r\n"))
        return std::nullopt;
    QList<Parte> parti;
    // Skips the opening delimiter and the CR LF after it, to the first header of the first part.
    qsizetype pozitie = delimitator.size() + 2;
    // Points at the closing delimiter. The body ends with CR LF, the delimiter, two dashes and CR
    // LF, which is the delimiter's size plus 6; taking off 4 less lands just past the first CR LF.
    // With "--D" as delimiter that is 7 bytes before the end.
    const qsizetype sfarsit = corp.size() - delimitator.size() - 4;
    while (pozitie < sfarsit) {
        qsizetype urmator = corp.indexOf("\r\n" + delimitator + "\r\n", pozitie);
        // The last part is followed by the closing delimiter, which the search does not match. Its
        // content ends at the CR LF before that delimiter, two bytes before sfarsit.
        if (urmator < 0)
            urmator = sfarsit - 2;
        const QByteArray bucata = corp.mid(pozitie, urmator - pozitie);
        // The first blank line separates headers from content. Later ones belong to the content,
        // so a file may contain them.
        const qsizetype gol = bucata.indexOf("\r\n\r\n");
        if (gol < 0)
            return std::nullopt;
        Parte p;
        // Splitting at LF leaves the CR at the end of each line, and trimmed() removes it.
        for (const QByteArray &linie : bucata.left(gol).split('\n')) {
            const QByteArray l = linie.trimmed();
            // The file name is optional, and its capture is empty when it is missing.
            static const QRegularExpression dispozitie(
                R"re(^Content-Disposition: form-data; name="([^"]*)"(?:; filename="([^"]*)")?$)re");
            const auto m = dispozitie.match(QString::fromUtf8(l));
            if (m.hasMatch()) {
                p.nume = m.captured(1).toUtf8();
                p.numeFisier = m.captured(2).toUtf8();
            } else if (l.startsWith("Content-Type: ")) {
                // 14 is the length of "Content-Type: " with its space.
                p.tip = l.mid(14);
            } else {
                // Another header makes the whole body unacceptable, so a header newly added to the
                // upload has to be added here too.
                return std::nullopt;
            }
        }
        p.continut = bucata.mid(gol + 4);
        parti << p;
        // Steps over CR LF, the delimiter and CR LF again, hence the 4. After the last part this
        // lies beyond sfarsit and ends the loop.
        pozitie = urmator + delimitator.size() + 4;
    }
    return parti;
}

} // namespace

// The bot connection and its checks, the Bot interface's replies as sentences, channel links,
// and publishing photos and texts to the channel.
class TestTelegram : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    // Lives as long as the test object and is not emptied between tests. Photos with the same
    // names are simply overwritten.
    QTemporaryDir m_dosar;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{e1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c61}"));

    // Without a record this gives an empty object, so "unchanged" can be compared before and after
    // even when nothing is stored.
    QJsonObject inregistrare() { return jsonTelegram(Seif::citeste(m_firma, Retea::telegram).value_or("")); }
    void scrie(const QJsonObject &r) { Seif::scrie(QJsonDocument(r).toJson(QJsonDocument::Compact), m_firma, Retea::telegram); }
    // Puts a finished connection in place without a request, so the request lists of the
    // publishing tests hold only the calls under test. The default channel is public; pass one
    // without "utilizator" for a private one.
    void conecteaza(const QJsonObject &canal = {{"id", "-1001234567890"}, {"nume", "Canal"}, {"utilizator", "canalul"}})
    {
        scrie({{"access_token", token}, {"bot", "botul"}, {"canal", canal}});
    }
    // Writes files that only pass for pictures. The 10 by 10 size is merely declared.
    QList<ImaginePregatita> fotografii(int numar)
    {
        QList<ImaginePregatita> lista;
        for (int i = 0; i < numar; ++i) {
            const QString f = m_dosar.filePath(QStringLiteral("foto-%1.jpg").arg(i));
            QFile fisier(f);
            // QVERIFY returns without a value and so cannot be used in a function that returns a
            // list; qFatal stops the run instead.
            if (!fisier.open(QIODevice::WriteOnly))
                qFatal("nu pot scrie %s", qPrintable(f));
            // The content includes CR LF and two dashes, the pieces a delimiter is made of, and
            // then zero bytes for the first photo. An upload that handled files as text would be
            // caught. The number makes each file different, so swapped photos show.
            fisier.write("JPEG " + QByteArray::number(i) + "\r\n--\r\n" + QByteArray(1000, char(i)));
            lista << ImaginePregatita{f, 10, 10};
        }
        return lista;
    }
    // A malformed body gives an empty list and a warning, so the comparisons that follow fail on
    // the missing parts.
    QList<Parte> partiCererii(const ServerDeTest::Cerere &c)
    {
        const auto parti = citesteMultipart(c.antet("Content-Type"), c.corp);
        if (!parti)
            qWarning("corp multipart greșit");
        return parti.value_or(QList<Parte>());
    }
    // The marker returned for a missing field lets a test tell it from a field sent empty. Parts
    // with a file name are passed over.
    static QByteArray camp(const QList<Parte> &parti, const QByteArray &nume)
    {
        for (const Parte &p : parti) {
            if (p.nume == nume && p.numeFisier.isEmpty())
                return p.continut;
        }
        return "<lipsă>";
    }

public:
    // Set when the object is built, ahead of the first init(), which already uses Seif.
    TestTelegram() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.telegram"); }

private slots:
    void init()
    {
        m_server = new ServerDeTest(this);
        // Set anew each time because the server is new. It also undoes the override left by
        // tokenulNuApareInErori.
        qputenv("CORVALINA_TELEGRAM", m_server->adresa().toString().toUtf8());
        // Seif does not go away with the server. A record from the test before would make the "not
        // connected" rows run as connected.
        Seif::stergeFirma(m_firma);
    }

    void cleanup() { delete m_server; }

    void normalizeazaCanal_data()
    {
        QTest::addColumn<QString>("tastat");
        QTest::addColumn<QString>("canal");
        QTest::newRow("cu @ și spații") << "  @Canalul \n" << "@Canalul";
        // The scheme and host are recognised in capitals too, but the channel's own name keeps its
        // case. The message number after it is dropped.
        QTest::newRow("link complet cu mesaj") << "HTTPS://WWW.T.ME/Canalul/42" << "@Canalul";
        QTest::newRow("link lung fără schemă") << "telegram.me/canalul" << "@canalul";
        QTest::newRow("http") << "http://t.me/canalul/" << "@canalul";
        QTest::newRow("nume simplu") << "canalul" << "@canalul";
        // A numeric identifier goes through without an @ in front.
        QTest::newRow("identificator numeric") << "-1001234567890" << "-1001234567890";
        // Nothing is left once the scheme is removed. Connecting reports this empty result as a
        // channel that still has to be typed.
        QTest::newRow("doar schema") << "https://" << "";
        QTest::newRow("gol") << "   " << "";
    }

    void normalizeazaCanal()
    {
        QFETCH(QString, tastat);
        QFETCH(QString, canal);
        QCOMPARE(Conturi::normalizeazaCanal(tastat), canal);
    }

    // The whole successful path: getMe gives the bot's id and name, getChat turns the typed
    // channel into its numeric id, and getChatMember is asked with both ids. Only then is the
    // record written.
    void conectare()
    {
        m_server->raspunde(cale + "getMe", 200, ok(QJsonObject{{"id", 42}, {"username", "botul"}, {"is_bot", true}}));
        m_server->raspunde(cale + "getChat", 200,
                           ok(QJsonObject{{"id", qint64(-1001234567890)}, {"type", "channel"}, {"title", "Canal"}, {"username", "canalul"}}));
        m_server->raspunde(cale + "getChatMember", 200, ok(QJsonObject{{"status", "administrator"}, {"can_post_messages", true}}));
        // The old record has a field of its own, "altceva". It must be gone afterwards, which
        // shows that connecting replaces the record and does not merge into it.
        scrie({{"access_token", "vechi"}, {"altceva", 1}});

        // The blanks around the token are trimmed, or the path would not match the queued replies.
        // The link comes down to @Canalul.
        asteapta(Conturi::conecteazaTelegram(" " + token + "\n", "https://T.ME/Canalul/42", m_firma));

        QCOMPARE(m_server->cereri().size(), 3);
        for (const auto &c : m_server->cereri()) {
            QCOMPARE(c.metoda, QByteArray("POST"));
            QCOMPARE(c.antet("Content-Type"), QByteArray("application/json"));
        }
        // The numeric id is not known yet at this step, so the typed name is sent.
        QCOMPARE(jsonTelegram(m_server->cereriPentru(cale + "getChat").at(0).corp), (QJsonObject{{"chat_id", "@Canalul"}}));
        // Both ids travel as numbers; the channel's is beyond 32 bits.
        QCOMPARE(m_server->cereriPentru(cale + "getChatMember").at(0).corp, QByteArray(R"({"chat_id":-1001234567890,"user_id":42})"));
        // The id arrives as a number but is stored as text, the form inregistrareIncompleta
        // requires when it is read back. The title becomes "nume".
        QCOMPARE(inregistrare(), (QJsonObject{{"access_token", token}, {"bot", "botul"},
                                              {"canal", QJsonObject{{"id", "-1001234567890"}, {"nume", "Canal"}, {"utilizator", "canalul"}}}}));
        // A channel with a public name is shown by that name and not by its title.
        QCOMPARE(Conturi::numeCanalTelegram(m_firma), QStringLiteral("@canalul"));
    }

    // The last column tells how far the exchange gets: 0 when the typed input is refused, 1 after
    // getMe, 2 after getChat and 3 after getChatMember. A check moved to another step changes it.
    void conectareRefuzata_data()
    {
        QTest::addColumn<QString>("tokenTastat");
        QTest::addColumn<QString>("canal");
        QTest::addColumn<QByteArray>("eu");
        QTest::addColumn<QByteArray>("chat");
        QTest::addColumn<QByteArray>("membru");
        QTest::addColumn<QString>("eroare");
        QTest::addColumn<int>("cereri");

        const QByteArray euBun = ok(QJsonObject{{"id", 42}, {"username", "botul"}});
        const QByteArray canalBun = ok(QJsonObject{{"id", qint64(-1001234567890)}, {"type", "channel"}});
        const QString forma = "Tokenul nu arată ca unul dat de BotFather (cifre, două puncte, apoi un șir lung).";
        const QString faraDrept = "Botul @botul nu are voie să publice pe canal. În Telegram: canalul → Edit → Administrators → botul → bifează „Post Messages”.";
        auto membru = [](const QJsonObject &o) { return ok(o); };

        // This row and the next two each break one part of the token's shape: the length of the
        // tail, its characters, the digits in front. None of them may reach the network.
        QTest::newRow("19 caractere după două puncte") << "123:" + QString(19, 'a') << "@c" << euBun << canalBun << QByteArray() << forma << 0;
        QTest::newRow("punct în token") << "123:" + QString(25, 'a') + "." << "@c" << euBun << canalBun << QByteArray() << forma << 0;
        QTest::newRow("fără cifre") << ":" + QString(25, 'a') << "@c" << euBun << canalBun << QByteArray() << forma << 0;
        QTest::newRow("canal gol") << token << "https://" << euBun << canalBun << QByteArray()
                                   << "Scrie canalul: @nume sau linkul t.me/nume." << 0;
        QTest::newRow("token respins") << token << "@c" << QByteArray(R"({"ok":false,"error_code":401,"description":"Unauthorized"})")
                                       << canalBun << QByteArray() << "Tokenul botului nu e valid. Copiază-l din nou din mesajul BotFather." << 1;
        QTest::newRow("bot fără nume") << token << "@c" << ok(QJsonObject{{"id", 42}}) << canalBun << QByteArray()
                                       << "Telegram nu a trimis datele botului." << 1;
        // The bot's id must be a JSON number. The text "42" counts as missing.
        QTest::newRow("id de bot text") << token << "@c" << ok(QJsonObject{{"id", "42"}, {"username", "botul"}}) << canalBun << QByteArray()
                                        << "Telegram nu a trimis datele botului." << 1;
        // Typed without an @, yet the sentence names @c, so it uses the normalised name. The body
        // has no error_code, so the test answers with status 400.
        QTest::newRow("canal negăsit") << token << "c" << euBun << QByteArray(R"({"ok":false,"description":"Bad Request: chat not found"})")
                                       << QByteArray()
                                       << "Botul @botul nu găsește canalul @c. Verifică numele canalului și că botul e administrator acolo." << 2;
        // The chat exists and has an id, but its type is not "channel".
        QTest::newRow("grup") << token << "-100555" << euBun << ok(QJsonObject{{"id", -100555}, {"type", "supergroup"}}) << QByteArray()
                              << "-100555 nu e un canal de Telegram." << 2;
        QTest::newRow("membru simplu") << token << "@c" << euBun << canalBun << membru({{"status", "member"}}) << faraDrept << 3;
        // A creator status that comes without can_post_messages is refused just like a plain
        // member.
        QTest::newRow("creator") << token << "@c" << euBun << canalBun << membru({{"status", "creator"}}) << faraDrept << 3;
        QTest::newRow("administrator fără drept")
            << token << "@c" << euBun << canalBun << membru({{"status", "administrator"}, {"can_post_messages", false}}) << faraDrept << 3;
        // Here Telegram itself refuses the question, so the sentence is the general one about
        // rights that apelTelegram gives, without the bot's name.
        QTest::newRow("botul nu e membru")
            << token << "@c" << euBun << canalBun
            << QByteArray(R"({"ok":false,"error_code":400,"description":"Bad Request: bot is not a member of the channel chat"})")
            << "Botul nu poate publica pe canal. În Telegram: canalul → Edit → Administrators → botul → „Post Messages”." << 3;
    }

    void conectareRefuzata()
    {
        QFETCH(QString, tokenTastat);
        QFETCH(QString, canal);
        QFETCH(QByteArray, eu);
        QFETCH(QByteArray, chat);
        QFETCH(QByteArray, membru);
        QFETCH(QString, eroare);
        QFETCH(int, cereri);
        // Built from the token as typed, so a malformed token that was sent after all would find a
        // reply and be counted.
        const QString caleaTokenului = QStringLiteral("/bot") + tokenTastat + QStringLiteral("/");
        // Telegram answers a refusal with the status it names.
        auto status = [](const QByteArray &corp) { return jsonTelegram(corp).value("ok").toBool() ? 200 : jsonTelegram(corp).value("error_code").toInt(400); };
        m_server->raspunde(caleaTokenului + "getMe", status(eu), eu);
        m_server->raspunde(caleaTokenului + "getChat", status(chat), chat);
        m_server->raspunde(caleaTokenului + "getChatMember", status(membru), membru);
        // A working connection is stored first. The last comparison then shows that a refused
        // attempt leaves it as it was.
        conecteaza();
        const QJsonObject inainte = inregistrare();

        QCOMPARE(textulErorii(Conturi::conecteazaTelegram(tokenTastat, canal, m_firma)), eroare);
        QCOMPARE(m_server->cereri().size(), cereri);
        QCOMPARE(inregistrare(), inainte);
    }

    // First a channel with a public name but no title, then the same channel with neither.
    void canalFaraTitlu()
    {
        m_server->raspunde(cale + "getMe", 200, ok(QJsonObject{{"id", 42}, {"username", "botul"}}));
        m_server->raspunde(cale + "getChat", 200, ok(QJsonObject{{"id", qint64(-1001234567890)}, {"type", "channel"}, {"username", "canalul"}}));
        // Queued second under the same path, so it answers the re-check while the reply above
        // answers the connecting.
        m_server->raspunde(cale + "getChat", 200, ok(QJsonObject{{"id", qint64(-1001234567890)}, {"type", "channel"}}));
        m_server->raspunde(cale + "getChatMember", 200, ok(QJsonObject{{"status", "administrator"}, {"can_post_messages", true}}));

        asteapta(Conturi::conecteazaTelegram(token, "canalul", m_firma));
        // Without a title the public name takes its place, with the @ in front.
        QCOMPARE(inregistrare().value("canal").toObject().value("nume").toString(), QStringLiteral("@canalul"));

        // The re-check: no title now and no public name any more.
        asteapta(Conturi::verificaTelegram(m_firma));
        // The re-check asks by the stored id, which still finds the channel after its public name
        // has gone.
        QCOMPARE(jsonTelegram(m_server->cereriPentru(cale + "getChat").at(1).corp), (QJsonObject{{"chat_id", "-1001234567890"}}));
        // The stored public name is removed, not kept from before. "nume" becomes empty text but
        // stays in the record.
        QCOMPARE(inregistrare(), (QJsonObject{{"access_token", token}, {"bot", "botul"},
                                              {"canal", QJsonObject{{"id", "-1001234567890"}, {"nume", ""}}}}));
        // The optional holds an empty text here; an optional without a value would not compare
        // equal.
        QCOMPARE(Conturi::numeCanalTelegram(m_firma), QString(""));
    }

    void reverificareEsuata_data()
    {
        QTest::addColumn<bool>("conectat");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("canal pierdut") << true << "Botul nu mai vede canalul. Conectează din nou.";
        QTest::newRow("neconectat") << false << "Telegram nu este conectat.";
    }

    // A failed re-check reports the loss but leaves the record alone. Without a record it fails
    // before sending a request.
    void reverificareEsuata()
    {
        QFETCH(bool, conectat);
        QFETCH(QString, eroare);
        if (conectat)
            conecteaza();
        m_server->raspunde(cale + "getChat", 403, R"({"ok":false,"description":"Forbidden: bot was kicked from the channel chat"})");
        const QJsonObject inainte = inregistrare();
        QCOMPARE(textulErorii(Conturi::verificaTelegram(m_firma)), eroare);
        QCOMPARE(m_server->cereri().size(), conectat ? 1 : 0);
        QCOMPARE(inregistrare(), inainte);
    }

    void inregistrareIncompleta_data()
    {
        QTest::addColumn<QByteArray>("stocat");
        // Empty means that the test stores nothing at all.
        QTest::newRow("lipsă") << QByteArray();
        QTest::newRow("nu e JSON") << QByteArray("{access");
        QTest::newRow("fără canal") << QByteArray(R"({"access_token":"1:a"})");
        // Both the channel's id and the token must be stored as text. Numbers in their place make
        // the record count as not connected.
        QTest::newRow("id numeric") << QByteArray(R"({"access_token":"1:a","canal":{"id":-100}})");
        QTest::newRow("token numeric") << QByteArray(R"({"access_token":1,"canal":{"id":"-100"}})");
    }

    // Publishing and preparing the server's entry must agree on what an incomplete record is, and
    // neither may send a request for it.
    void inregistrareIncompleta()
    {
        QFETCH(QByteArray, stocat);
        if (!stocat.isEmpty())
            Seif::scrie(stocat, m_firma, Retea::telegram);
        QCOMPARE(textulErorii(Conturi::publicaTelegram({}, "text", m_firma)), QStringLiteral("Telegram nu este conectat."));
        QCOMPARE(Conturi::telegramPentruServer(m_firma), std::nullopt);
        QVERIFY(m_server->cereri().isEmpty());
    }

    void raspunsuri_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("eroare"); // null: success
        QTest::newRow("reușit") << 200 << ok(QJsonObject{{"x", 1}}) << QString();
        // The status alone does not decide: 201 with "ok" true is a success, and the next row is a
        // refusal with status 200.
        QTest::newRow("201 reușit") << 201 << ok(QJsonObject{{"x", 1}}) << QString();
        QTest::newRow("ok fals cu descriere") << 200 << QByteArray(R"({"ok":false,"description":"Too Many Requests: retry after 5"})")
                                              << "Telegram a refuzat: Too Many Requests: retry after 5.";
        // Only the JSON value true counts, not the text "true". As there is no description, the
        // sentence falls back to the HTTP status.
        QTest::newRow("ok nu e true") << 200 << QByteArray(R"({"ok":"true","result":{}})") << "Telegram a refuzat: cod 200.";
        QTest::newRow("502 fără descriere") << 502 << QByteArray("<html>Bad gateway</html>") << "Telegram a refuzat: cod 502.";
        // With the token in the path, a path that is not found is read as a token that is not
        // valid.
        QTest::newRow("404") << 404 << QByteArray(R"({"ok":false,"description":"Not Found"})")
                             << "Tokenul botului nu e valid. Copiază-l din nou din mesajul BotFather.";
        QTest::newRow("drepturi, orice majuscule") << 400 << QByteArray(R"({"ok":false,"description":"Bad Request: BOT IS NOT A MEMBER"})")
                                                   << "Botul nu poate publica pe canal. În Telegram: canalul → Edit → Administrators → botul → „Post Messages”.";
        QTest::newRow("need administrator rights") << 400 << QByteArray(R"({"ok":false,"description":"need administrator rights in the channel chat"})")
                                                   << "Botul nu poate publica pe canal. În Telegram: canalul → Edit → Administrators → botul → „Post Messages”.";
        // A description that repeats the token must come out with the token replaced by a single
        // "…".
        QTest::newRow("descriere cu tokenul") << 400 << QByteArray(R"({"ok":false,"description":"bad token )" + token.toUtf8() + R"("})")
                                              << "Telegram a refuzat: bad token ….";
    }

    void raspunsuri()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, eroare);
        m_server->raspunde(cale + "getChat", status, corp);
        QCOMPARE(textulErorii(Conturi::apelTelegram("getChat", QJsonObject(), token)), eroare);
    }

    // A "result" that is not an object gives an empty object and no error, so callers have to
    // check for the fields they need.
    void rezultatCareNuEObiect()
    {
        m_server->raspunde(cale + "getMe", 200, ok(QJsonArray{1, 2}));
        QCOMPARE(asteapta(Conturi::apelTelegram("getMe", QJsonObject(), token)), QJsonObject());
    }

    // A refused connection fails before there is an HTTP reply, so the text comes from the network
    // layer, which knows the full address with the token in it. The second search looks for a part
    // of the token.
    void tokenulNuApareInErori()
    {
        const PortRefuzatDeTest inchis;
        QVERIFY(inchis.port() != 0);
        // Replaces the address set by init(), so the call goes to a port that refuses connections.
        qputenv("CORVALINA_TELEGRAM", inchis.adresa());
        const QString eroare = textulErorii(Conturi::apelTelegram("getMe", QJsonObject(), token));
        QVERIFY(!eroare.isEmpty());
        QVERIFY2(!eroare.contains(token) && !eroare.contains("ABCdef"), qPrintable(eroare));
    }

    void linkuri_data()
    {
        QTest::addColumn<QJsonObject>("canal");
        QTest::addColumn<QString>("linkCanal");
        QTest::addColumn<QString>("linkMesaj");
        QTest::addColumn<QString>("nume");
        QTest::newRow("public") << QJsonObject{{"id", "-1001234"}, {"nume", "Canal"}, {"utilizator", "canalul"}}
                                << "https://t.me/canalul" << "https://t.me/canalul/42" << "@canalul";
        // A private channel has no link of its own, but its messages have one: the -100 in front
        // of the id is dropped, so -1001234 gives /c/1234/.
        QTest::newRow("privat") << QJsonObject{{"id", "-1001234"}, {"nume", "Canal"}} << "" << "https://t.me/c/1234/42" << "Canal";
        // Without the -100 prefix there is no number to build the private link from, so no link is
        // given.
        QTest::newRow("id fără -100") << QJsonObject{{"id", "-5551234"}, {"nume", "Canal"}} << "" << "" << "Canal";
        QTest::newRow("fără nume") << QJsonObject{{"id", "-5551234"}} << "" << "" << "";
    }

    void linkuri()
    {
        QFETCH(QJsonObject, canal);
        QFETCH(QString, linkCanal);
        QFETCH(QString, linkMesaj);
        QFETCH(QString, nume);
        conecteaza(canal);
        // A missing link becomes empty text, so "" in the table means that there is none.
        auto text = [](const std::optional<QUrl> &u) { return u ? u->toString() : QString(); };
        QCOMPARE(text(Conturi::linkCanalTelegram(m_firma)), linkCanal);
        // With true as the last argument the message number is ignored and the channel's link is
        // returned, or none for a private channel.
        QCOMPARE(text(Conturi::linkMesajTelegram(m_firma, 42, true)), linkCanal);
        QCOMPARE(text(Conturi::linkMesajTelegram(m_firma, 42, false)), linkMesaj);
        QCOMPARE(Conturi::numeCanalTelegram(m_firma).value_or(QString()), nume);
    }

    // A cut is made at a space or a new line when one lies in the second half of the piece,
    // otherwise straight at the limit of 4096.
    void imparteText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("lungimi");
        QString cuSpatiu3000 = QString(5000, 'a');
        cuSpatiu3000[3000] = ' ';
        QString cuSpatiu1000 = QString(5000, 'a');
        cuSpatiu1000[1000] = ' ';
        QString cuRand = QString(5000, 'a');
        cuRand[2048] = '\n';
        QString cuRandPrea = QString(5000, 'a');
        cuRandPrea[2047] = '\n';
        QTest::newRow("fără spații") << QString(5000, 'a') << QList<int>{4096, 904};
        // The space at the cut is dropped: 3000 + 1999 = 4999 of the 5000 characters.
        QTest::newRow("spațiu la 3000") << cuSpatiu3000 << QList<int>{3000, 1999};
        // A space at 1000 comes too early to cut at, so it stays inside the first piece and
        // nothing is lost: 4096 + 904 = 5000.
        QTest::newRow("spațiu la 1000") << cuSpatiu1000 << QList<int>{4096, 904};
        // 2048 is exactly half of 4096 and is still accepted; 2047 in the next row is not.
        QTest::newRow("rând nou exact la jumătate") << cuRand << QList<int>{2048, 2951};
        QTest::newRow("rând nou sub jumătate") << cuRandPrea << QList<int>{4096, 904};
        // The text is trimmed before it is measured, so 4098 characters become 4096 and fit into
        // one piece.
        QTest::newRow("exact limita") << " " + QString(4096, 'a') + "\n" << QList<int>{4096};
        QTest::newRow("doar spații") << " \n\t " << QList<int>{};
        QTest::newRow("trei bucăți") << QString(9000, 'a') << QList<int>{4096, 4096, 808};
    }

    void imparteText()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, lungimi);
        const QStringList bucati = Conturi::imparteText(text, 4096);
        QList<int> primite;
        for (const QString &b : bucati)
            primite << int(b.size());
        QCOMPARE(primite, lungimi);
        // Compares the letters before and after, so only blanks may get lost in the splitting.
        QCOMPARE(bucati.join(QString()).count('a'), text.count('a'));
    }

    void imparteCaractereCompuse()
    {
        // Ten flags, each two code points and four code units, cut into pieces of three.
        const QString steag = QStringLiteral("\U0001F1F7\U0001F1F4");
        // The limit counts characters as a reader sees them. Three flags are 12 code units and
        // still fill a piece of three; counting units would cut through the first flag. Ten flags
        // give 3 + 3 + 3 + 1.
        QCOMPARE(Conturi::imparteText(steag.repeated(10), 3), (QStringList{steag.repeated(3), steag.repeated(3), steag.repeated(3), steag}));
    }

    void grupuriDeFotografii_data()
    {
        QTest::addColumn<int>("numar");
        QTest::addColumn<QList<int>>("grupuri");
        QTest::newRow("trei") << 3 << QList<int>{3};
        // A group takes ten photos at the most. The one left over still goes through
        // sendMediaGroup and not sendPhoto.
        QTest::newRow("unsprezece") << 11 << QList<int>{10, 1};
        QTest::newRow("douăsprezece") << 12 << QList<int>{10, 2};
    }

    void grupuriDeFotografii()
    {
        QFETCH(int, numar);
        QFETCH(QList<int>, grupuri);
        conecteaza();
        m_server->raspunde(cale + "sendMediaGroup", 200, ok(QJsonArray{QJsonObject{{"message_id", 100}}, QJsonObject{{"message_id", 101}}}));
        // Answers the second group. The row with three photos sends one group and leaves this
        // reply unused.
        m_server->raspunde(cale + "sendMediaGroup", 200, ok(QJsonArray{QJsonObject{{"message_id", 200}}}));
        const QList<ImaginePregatita> foto = fotografii(numar);

        const auto link = asteapta(Conturi::publicaTelegram(foto, "  Legenda ță 👍🏽 \n", m_firma));
        // The link leads to the first message of the first group, so 101 and 200 must not appear
        // in it.
        QCOMPARE(link, QUrl("https://t.me/canalul/100"));

        const auto cereri = m_server->cereriPentru(cale + "sendMediaGroup");
        QCOMPARE(cereri.size(), grupuri.size());
        QVERIFY(m_server->cereriPentru(cale + "sendMessage").isEmpty());
        // Counts photos across the groups, while i starts again at 0 in each. The eleventh photo
        // is therefore part "foto0" of the second request but has the file name foto-10.jpg.
        int urmatoarea = 0;
        for (int g = 0; g < grupuri.size(); ++g) {
            const auto &c = cereri.at(g);
            static const QRegularExpression delimitator("^multipart/form-data; boundary=Corvalina-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
            QVERIFY2(delimitator.match(QString::fromLatin1(c.antet("Content-Type"))).hasMatch(), c.antet("Content-Type").constData());
            const QList<Parte> parti = partiCererii(c);
            // The 2 stands for the fields chat_id and media, which come before the files.
            QCOMPARE(parti.size(), 2 + grupuri.at(g));
            QCOMPARE(camp(parti, "chat_id"), QByteArray("-1001234567890"));
            const QJsonArray media = QJsonDocument::fromJson(camp(parti, "media")).array();
            QCOMPARE(media.size(), grupuri.at(g));
            for (int i = 0; i < grupuri.at(g); ++i) {
                QJsonObject asteptat{{"type", "photo"}, {"media", QStringLiteral("attach://foto%1").arg(i)}};
                // The caption goes on the first photo of the first group only.
                if (g == 0 && i == 0)
                    asteptat.insert("caption", QStringLiteral("Legenda ță 👍🏽"));
                QCOMPARE(media.at(i).toObject(), asteptat);
                const Parte &fisier = parti.at(2 + i);
                QCOMPARE(fisier.nume, QStringLiteral("foto%1").arg(i).toUtf8());
                QCOMPARE(fisier.numeFisier, QStringLiteral("foto-%1.jpg").arg(urmatoarea).toUtf8());
                QCOMPARE(fisier.tip, QByteArray("image/jpeg"));
                QFile original(foto.at(urmatoarea).fisier);
                QVERIFY(original.open(QIODevice::ReadOnly));
                // Compared byte for byte, which matters because the files contain CR LF and dashes
                // themselves.
                QCOMPARE(fisier.continut, original.readAll());
                ++urmatoarea;
            }
        }
    }

    void oFotografie_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("legenda"); // "<lipsă>": no caption field
        QTest::addColumn<int>("mesaje");
        // 1024 characters still fit in the caption. At 1025 the caption is left out entirely and
        // the text follows as a message of its own, not split between the two.
        QTest::newRow("1024 de caractere") << QString(1024, 'x') << QByteArray(1024, 'x') << 0;
        // The length is taken after trimming, so the blanks around the text do not push it over
        // the limit.
        QTest::newRow("1024 după tăiere") << "\n " + QString(1024, 'x') + " " << QByteArray(1024, 'x') << 0;
        QTest::newRow("1025 de caractere") << QString(1025, 'x') << QByteArray("<lipsă>") << 1;
        // Nothing is left after trimming, so neither a caption nor a message is sent.
        QTest::newRow("doar spații") << " \n " << QByteArray("<lipsă>") << 0;
    }

    void oFotografie()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, legenda);
        QFETCH(int, mesaje);
        // A private channel, so the link has to be built from the id: -1009876 gives /c/9876/.
        conecteaza({{"id", "-1009876"}, {"nume", "Privat"}});
        m_server->raspunde(cale + "sendPhoto", 200, ok(QJsonObject{{"message_id", 7}}));
        m_server->raspunde(cale + "sendMessage", 200, ok(QJsonObject{{"message_id", 8}}));

        const auto link = asteapta(Conturi::publicaTelegram(fotografii(1), text, m_firma));
        // Message 7 is the photo. The text sent after it is message 8 and does not change the
        // link.
        QCOMPARE(link, QUrl("https://t.me/c/9876/7"));

        // value(0) gives an empty request when none arrived, so the test fails on a comparison and
        // not on an index out of range.
        const QList<Parte> parti = partiCererii(m_server->cereriPentru(cale + "sendPhoto").value(0));
        QCOMPARE(camp(parti, "chat_id"), QByteArray("-1009876"));
        QCOMPARE(camp(parti, "caption"), legenda);
        QCOMPARE(parti.last().nume, QByteArray("photo"));
        const auto textTrimis = m_server->cereriPentru(cale + "sendMessage");
        QCOMPARE(textTrimis.size(), mesaje);
        if (mesaje)
            QCOMPARE(jsonTelegram(textTrimis.at(0).corp).value("text").toString(), QString(1025, 'x'));
        // The text comes after the photo.
        QCOMPARE(m_server->cereri().first().cale, cale + "sendPhoto");
    }

    void doarText_data()
    {
        QTest::addColumn<QJsonObject>("canal");
        QTest::addColumn<QString>("link");
        QTest::newRow("canal public") << QJsonObject{{"id", "-1001"}, {"utilizator", "canalul"}} << "https://t.me/canalul";
        QTest::newRow("canal privat") << QJsonObject{{"id", "-1001"}} << "";
    }

    // With no photos the link leads to the channel and not to a message, so a private channel
    // gives none.
    void doarText()
    {
        QFETCH(QJsonObject, canal);
        QFETCH(QString, link);
        conecteaza(canal);
        m_server->raspunde(cale + "sendMessage", 200, ok(QJsonObject{{"message_id", 8}}));
        const auto primit = asteapta(Conturi::publicaTelegram({}, QString(5000, 'a'), m_firma));
        QCOMPARE(primit ? primit->toString() : QString(), link);
        const auto cereri = m_server->cereriPentru(cale + "sendMessage");
        QCOMPARE(cereri.size(), 2);
        // The text goes out in pieces of at most 4096, here 4096 + 904, and with link previews
        // turned off.
        QCOMPARE(jsonTelegram(cereri.at(0).corp), (QJsonObject{{"chat_id", "-1001"}, {"text", QString(4096, 'a')},
                                                       {"link_preview_options", QJsonObject{{"is_disabled", true}}}}));
        QCOMPARE(jsonTelegram(cereri.at(1).corp).value("text").toString(), QString(904, 'a'));
    }

    // Twelve photos make groups of 10 and 2, and the second one is refused. The 2000 characters
    // are too long for a caption and would follow as a message, but the failure stops the
    // publishing before that.
    void grupEsuat()
    {
        conecteaza();
        m_server->raspunde(cale + "sendMediaGroup", 200, ok(QJsonArray{QJsonObject{{"message_id", 100}}}));
        m_server->raspunde(cale + "sendMediaGroup", 400, R"({"ok":false,"description":"Bad Request: file too big"})");
        QCOMPARE(textulErorii(Conturi::publicaTelegram(fotografii(12), QString(2000, 'x'), m_firma)),
                 QStringLiteral("Telegram a refuzat: Bad Request: file too big."));
        QVERIFY(m_server->cereriPentru(cale + "sendMessage").isEmpty());
    }

    void fisierPreaMare()
    {
        conecteaza();
        QList<ImaginePregatita> foto = fotografii(2);
        const QString mare = m_dosar.filePath("mare foto.jpg");
        QFile f(mare);
        // Growing the file with resize() gives it its size without writing 60 MB from memory.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(60 * 1024 * 1024));
        f.close();
        foto.append(ImaginePregatita{mare, 1, 1});
        QCOMPARE(textulErorii(Conturi::publicaTelegram(foto, "t", m_firma)),
                 QStringLiteral("mare foto.jpg are peste 50 MB; botul Telegram poate trimite cel mult 50 MB."));
        // The two small photos ahead of the big one are not sent either, so a file that is too
        // large is found before the first upload.
        QVERIFY(m_server->cereri().isEmpty());
    }

    void fisierLaLimita()
    {
        // Hides the path prefix of the same name within this test.
        const QString cale = m_dosar.filePath("limita.jpg");
        QFile f(cale);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(Conturi::marimeMaximaTelegram));
        f.close();
        const QByteArray corp = Conturi::corpMultipartTelegram("D", {}, {{"photo", cale, "image/jpeg"}});
        // The file alone is measured against the limit. The body, with its headers and delimiters,
        // may be larger.
        QVERIFY(corp.size() > Conturi::marimeMaximaTelegram);
        QVERIFY(corp.endsWith("\r\n--D--\r\n"));
        // One byte over the limit must be refused. The file is closed by now, and QFile can resize
        // it by name.
        QVERIFY(f.resize(Conturi::marimeMaximaTelegram + 1));
        try {
            Conturi::corpMultipartTelegram("D", {}, {{"photo", cale, "image/jpeg"}});
            // Reached only if no exception was thrown. QFAIL returns from the test, so the catch
            // block below holds the real check.
            QFAIL("fișierul prea mare a trecut");
        } catch (const EroareConexiune &e) {
            QVERIFY(e.errorDescription().startsWith("limita.jpg are peste 50 MB"));
        }
    }

    void fisierLipsa()
    {
        conecteaza();
        // The sentence names the file without its folder, and the failure comes before a request
        // is sent.
        QCOMPARE(textulErorii(Conturi::publicaTelegram({{m_dosar.filePath("nu-exista.jpg"), 1, 1}}, "t", m_firma)),
                 QStringLiteral("Fișierul „nu-exista.jpg” nu a putut fi citit."));
        QVERIFY(m_server->cereri().isEmpty());
    }

    void abonati_data()
    {
        QTest::addColumn<QByteArray>("raspuns");
        QTest::addColumn<std::optional<qint64>>("numar");
        QTest::newRow("număr") << ok(1234) << std::optional<qint64>(1234);
        // Only a whole JSON number counts. Text made of digits and a fraction both give no count,
        // and neither raises an error.
        QTest::newRow("text") << ok("1234") << std::optional<qint64>();
        QTest::newRow("fracție") << ok(12.5) << std::optional<qint64>();
        QTest::newRow("fără rezultat") << ok(QJsonValue::Undefined) << std::optional<qint64>();
    }

    void abonati()
    {
        QFETCH(QByteArray, raspuns);
        QFETCH(std::optional<qint64>, numar);
        conecteaza();
        m_server->raspunde(cale + "getChatMemberCount", 200, raspuns);
        QCOMPARE(asteapta(Conturi::abonatiTelegram(m_firma)), numar);
        QCOMPARE(jsonTelegram(m_server->cereri().at(0).corp), (QJsonObject{{"chat_id", "-1001234567890"}}));
    }

    void intrareaPentruServer_data()
    {
        QTest::addColumn<QJsonObject>("canal");
        QTest::addColumn<QJsonObject>("intrare");
        // The entry uses other names than the record: "access_token" becomes "cheie" and the
        // channel's id becomes "canal". The title is left out, and "utilizator" is there only for
        // a public channel.
        QTest::newRow("public") << QJsonObject{{"id", "-1001"}, {"nume", "C"}, {"utilizator", "canalul"}}
                                << QJsonObject{{"cheie", token}, {"canal", "-1001"}, {"utilizator", "canalul"}};
        QTest::newRow("privat") << QJsonObject{{"id", "-1001"}, {"nume", "C"}} << QJsonObject{{"cheie", token}, {"canal", "-1001"}};
    }

    void intrareaPentruServer()
    {
        QFETCH(QJsonObject, canal);
        QFETCH(QJsonObject, intrare);
        conecteaza(canal);
        QCOMPARE(Conturi::telegramPentruServer(m_firma), intrare);
    }
};

CORVALINA_TEST_MAIN(TestTelegram)
#include "tst_telegram.moc"
