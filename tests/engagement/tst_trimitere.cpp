/*
 * Checks how an answer to a comment is sent to a social network. The pure functions of Comentarii,
 * which encode form values and vet ids, are compared directly with expected strings, mostly from
 * tables, so a new rule is usually a new row. The two senders, one for forms and one for JSON,
 * post to a ServerDeTest that lives inside the test; the reply is registered first, then the
 * address is taken from adresaDeTest, and afterwards the returned id or error sentence and the
 * recorded request are compared.
 */
#include "asteptaredetest.h"
#include "mediudetest.h"
#include "interfetedetest.h"
#include "serverdetest.h"
#include "engagement/trimitere.h"
#include "server/conturi.h"

#include <QJsonArray>

namespace {

// The loopback server's address, accepted for plain http as a test override is.
QString adresaDeTest(const ServerDeTest &server, const QString &cale)
{
    // Each test has its own server, so the redirect is repeated on every call; an address put
    // together by hand would skip it.
    toateInterfeteleSpre(server.adresa());
    Conturi::adresa(Conturi::Interfata::facebook);
    return server.adresa().toString() + cale;
}

} // namespace

// The shared send step of the business's answers: the form body, the shape check of ids that go
// into addresses, and the reading of the created object's id against a loopback network.
class TestTrimitere : public QObject
{
    Q_OBJECT

private slots:
    void corpFormular_data()
    {
        QTest::addColumn<QString>("valoare");
        QTest::addColumn<QByteArray>("codificat");
        // A plus sign left as it is would be read back as a space by a form decoder, so it must
        // become %2B, just as & and = must not look like separators.
        QTest::newRow("separatori") << "a&b=c+d?e/f" << QByteArray("a%26b%3Dc%2Bd%3Fe%2Ff");
        // The letter ț is the two UTF-8 bytes C8 9B, hence %C8%9B, and the space becomes %20
        // rather than the plus sign often used in forms.
        QTest::newRow("spațiu și diacritice") << "Mulțumim, ă!" << QByteArray("Mul%C8%9Bumim,%20%C4%83!");
        // Four code points of four bytes each give 16 escapes: the thumb, its skin tone and the
        // two letters of the flag. Escaping the halves of a UTF-16 pair separately would break
        // them.
        QTest::newRow("emoji") << "👍🏽🇷🇴" << QByteArray("%F0%9F%91%8D%F0%9F%8F%BD%F0%9F%87%B7%F0%9F%87%B4");
        // This set is wider than the characters a strict percent encoder keeps, so replacing the
        // encoder with a stock one would fail here.
        QTest::newRow("set lăsat ca atare") << "!$'()*,-.:;@_~" << QByteArray("!$'()*,-.:;@_~");
        QTest::newRow("gol") << "" << QByteArray("");
    }
    void corpFormular()
    {
        QFETCH(QString, valoare);
        QFETCH(QByteArray, codificat);
        // The name goes out as it is, even with a character the value would have encoded.
        QCOMPARE(Comentarii::corpFormular({{"reply_to_id", valoare}}), "reply_to_id=" + codificat);
    }

    void corpFormularCuMaiMulteCampuri()
    {
        const QByteArray corp = Comentarii::corpFormular({{"media_type", "TEXT"}, {"text", "Da & nu"}});
        // The order of the fields is not part of the contract, so the pairs are sorted before
        // comparing. Splitting on & is exact because the one inside the value has become %26.
        QStringList perechi = QString::fromUtf8(corp).split('&');
        perechi.sort();
        QCOMPARE(perechi, QStringList({"media_type=TEXT", "text=Da%20%26%20nu"}));
    }

    void segmentId_data()
    {
        QTest::addColumn<QString>("retea");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment"); // null: refused
        QTest::newRow("facebook") << "facebook" << "101_555_9" << "101_555_9";
        QTest::newRow("instagram") << "instagram" << "17895695668004550" << "17895695668004550";
        QTest::newRow("threads") << "threads" << "18028" << "18028";
        QTest::newRow("youtube") << "youtube" << "UgzDE2tas-fm_YL.8wWQ3td" << "UgzDE2tas-fm_YL.8wWQ3td";
        // The whole urn becomes a single path segment, so even the underscore is escaped, as %5F.
        QTest::newRow("linkedin") << "linkedin" << "urn:li:comment:(urn:li:activity:71,6_9)"
                                  << "urn%3Ali%3Acomment%3A%28urn%3Ali%3Aactivity%3A71%2C6%5F9%29";
        // Here the id is itself a path, so its slashes stay; the refused rows below show that its
        // fixed words and non-empty parts are checked instead.
        QTest::newRow("google") << "googleBusiness" << "accounts/11/locations/22/reviews/Ab-c_3"
                                << "accounts/11/locations/22/reviews/Ab-c_3";

        // Refusal is written as a null QString, not an empty one, because segmentId() tells the
        // two apart with isNull().
        QTest::newRow("feed-ul paginii") << "facebook" << "1/feed" << QString();
        QTest::newRow("urcare") << "instagram" << "../x" << QString();
        QTest::newRow("bară codificată") << "threads" << "%2F" << QString();
        QTest::newRow("gol facebook") << "facebook" << "" << QString();
        QTest::newRow("gol google") << "googleBusiness" << "" << QString();
        QTest::newRow("threads cu _") << "threads" << "1_2" << QString();
        // A dot is accepted inside an id, as in the YouTube row above, but alone or doubled it
        // would be a step in the path.
        QTest::newRow("youtube doar punct") << "youtube" << "." << QString();
        QTest::newRow("youtube urcare") << "youtube" << ".." << QString();
        QTest::newRow("linkedin fără urn") << "linkedin" << "comment:123" << QString();
        QTest::newRow("linkedin cu bară") << "linkedin" << "urn:li:comment:1/../2" << QString();
        QTest::newRow("google urcare") << "googleBusiness" << "accounts/11/locations/../reviews/1" << QString();
        QTest::newRow("google altă resursă") << "googleBusiness" << "accounts/11/locations/22/media/1" << QString();
        QTest::newRow("google segment gol") << "googleBusiness" << "accounts/11/locations//reviews/1" << QString();
        QTest::newRow("google cu interogare") << "googleBusiness" << "accounts/11/locations/22/reviews/1?x=1" << QString();
        // A network that is not known is refused even with a plain numeric id.
        QTest::newRow("rețea necunoscută") << "tiktok" << "123" << QString();
    }
    void segmentId()
    {
        QFETCH(QString, retea);
        QFETCH(QString, id);
        QFETCH(QString, segment);
        const auto rezultat = Comentarii::segmentId(retea, id);
        // This comes first because a failed QCOMPARE leaves the function, so the value is read
        // only where one was expected.
        QCOMPARE(rezultat.has_value(), !segment.isNull());
        if (rezultat)
            QCOMPARE(*rezultat, segment);
    }

    // Not interchangeable with corpFormular, which escapes ă as %C4%83 and keeps the hyphen: this
    // one keeps ă and turns the hyphen into %2D.
    void codificaAlfanumeric()
    {
        // Letters of any script and combining marks stay; everything else is UTF-8 escapes.
        QCOMPARE(Comentarii::codificaAlfanumeric("urn:li:ăÎ e\u0301-1"), "urn%3Ali%3AăÎ%20e\u0301%2D1");
        QCOMPARE(Comentarii::codificaAlfanumeric("👍"), "%F0%9F%91%8D");
    }

    void trimiteFormularCererea()
    {
        ServerDeTest server;
        server.raspundeJson("/v26.0/101_555/comments", 200, QJsonObject{{"id", "101_555_77"}});
        const QString id = asteapta(Comentarii::trimiteFormular(adresaDeTest(server, "/v26.0/101_555/comments"),
                                                                {{"message", "Vă mulțumim! 🇷🇴"}}, "tok-pagina"));
        QCOMPARE(id, "101_555_77");
        // Exactly one request, since a second one could publish the answer twice.
        QCOMPARE(server.cereri().size(), 1);
        const ServerDeTest::Cerere &c = server.cereri().first();
        QCOMPARE(c.metoda, "POST");
        QCOMPARE(c.tinta, "/v26.0/101_555/comments");
        QCOMPARE(c.antet("Authorization"), "Bearer tok-pagina");
        QCOMPARE(c.antet("Content-Type"), "application/x-www-form-urlencoded");
        QCOMPARE(c.corp, "message=V%C4%83%20mul%C8%9Bumim!%20%F0%9F%87%B7%F0%9F%87%B4");
    }

    void trimiteJSONCererea()
    {
        ServerDeTest server;
        // The reply is registered under the path alone, while the recorded target further down
        // still carries the query.
        server.raspundeJson("/youtube/v3/comments", 200, QJsonObject{{"id", "Ugx.1"}});
        const QJsonObject corp{{"snippet", QJsonObject{{"parentId", "Ugx"}, {"textOriginal", "Mersi 👩‍👩‍👧"}}}};
        QCOMPARE(asteapta(Comentarii::trimiteJSON(adresaDeTest(server, "/youtube/v3/comments?part=snippet"), corp,
                                                  "tok-yt")),
                 "Ugx.1");
        const ServerDeTest::Cerere &c = server.cereri().first();
        QCOMPARE(c.metoda, "POST");
        QCOMPARE(c.tinta, "/youtube/v3/comments?part=snippet");
        QCOMPARE(c.antet("Authorization"), "Bearer tok-yt");
        QCOMPARE(c.antet("Content-Type"), "application/json");
        // Compared as parsed objects, so key order and spacing in the body do not matter.
        QCOMPARE(QJsonDocument::fromJson(c.corp).object(), corp);
    }

    void rezultate_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<QString>("asteptat"); // the id, or the sentence of the failure
        QTest::addColumn<bool>("reusit");
        // Ends in an open parenthesis: the rows add the network's own message and close it.
        const QString reconectare = "Rețeaua nu dă voie încă răspunsului: conectează din nou contul din Setări. (";
        QTest::newRow("200 cu id") << 200 << QByteArray(R"({"id":"9"})") << "9" << true;
        QTest::newRow("200 fără id") << 200 << QByteArray(R"({"success":true})") << "Rețeaua nu a primit răspunsul." << false;
        // The id counts only as a JSON string, and in the next row only with status 200.
        QTest::newRow("200 cu id numeric") << 200 << QByteArray(R"({"id":9})") << "Rețeaua nu a primit răspunsul." << false;
        QTest::newRow("201 cu id") << 201 << QByteArray(R"({"id":"9"})") << "Rețeaua nu a primit răspunsul." << false;
        // The advice to reconnect follows from the message, not from one status: "(#200)" comes
        // with 403 here and "Permission" with 400 below.
        QTest::newRow("(#200)") << 403 << QByteArray("{\"error\":{\"message\":\"(#200) Nu ai voie\"}}")
                                << reconectare + "(#200) Nu ai voie)" << false;
        QTest::newRow("Permission") << 400 << QByteArray(R"({"error":{"message":"Missing Permission ăș"}})")
                                    << reconectare + "Missing Permission ăș)" << false;
        QTest::newRow("alt mesaj") << 500 << QByteArray(R"({"error":{"message":"Comentariul a fost șters."}})")
                                   << "Comentariul a fost șters." << false;
        QTest::newRow("corp care nu e JSON") << 502 << QByteArray("<html>") << "Rețeaua nu a primit răspunsul." << false;
    }
    void rezultate()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        QFETCH(QString, asteptat);
        QFETCH(bool, reusit);
        ServerDeTest server;
        server.raspunde("/r", status, corp);
        const QString adresa = adresaDeTest(server, "/r");
        if (reusit)
            QCOMPARE(asteapta(Comentarii::trimiteFormular(adresa, {{"message", "x"}}, "t")), asteptat);
        else
            QCOMPARE(textulErorii(Comentarii::trimiteFormular(adresa, {{"message", "x"}}, "t")), asteptat);
    }

    void adresaGresita()
    {
        // No server runs here, so the sentence must come from checking the address: a null one,
        // one with spaces and one with an unclosed IPv6 bracket.
        for (const QString &adresa : {QString(), QStringLiteral("nu e o adresă"), QStringLiteral("http://[::1")})
            QCOMPARE(textulErorii(Comentarii::trimiteFormular(adresa, {{"message", "x"}}, "t")), "Adresă greșită.");
    }
};

CORVALINA_TEST_MAIN(TestTrimitere)
#include "tst_trimitere.moc"
