#include "mediudetest.h"
#include "platform/jsonpemembri.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The elements of the list the device holds, walked a piece at a time; none where the walk fails.
std::optional<QJsonArray> elementeDinFlux(QIODevice &sursa)
{
    JsonPeMembri::Flux flux(sursa);
    if (!flux.deschide('['))
        return std::nullopt;
    QJsonArray lista;
    for (;;) {
        qsizetype inceput = 0;
        qsizetype sfarsit = 0;
        const JsonPeMembri::Flux::Pas pas = flux.urmatorIntreg(inceput, sfarsit);
        if (pas == JsonPeMembri::Flux::Pas::sfarsit)
            break;
        if (pas == JsonPeMembri::Flux::Pas::gresit)
            return std::nullopt;
        const std::optional<QJsonValue> valoare = JsonPeMembri::valoare(flux.text(), inceput, sfarsit);
        if (!valoare)
            return std::nullopt;
        lista.append(*valoare);
    }
    if (!flux.terminat())
        return std::nullopt;
    return lista;
}

// The object as the member-by-member reading gives it, each value parsed alone and a later member
// of a key standing for an earlier one; none when any part is refused.
std::optional<QJsonObject> dupaMembri(const QByteArray &text)
{
    const auto membri = JsonPeMembri::membri(text);
    if (!membri)
        return std::nullopt;
    QJsonObject obiect;
    for (const JsonPeMembri::Membru &m : *membri) {
        const auto valoare = JsonPeMembri::valoare(text, m.inceput, m.sfarsit);
        if (!valoare)
            return std::nullopt;
        obiect.insert(m.cheie, *valoare);
    }
    return obiect;
}

std::optional<QJsonObject> dinDocument(const QByteArray &text)
{
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace

class TestJsonPeMembri : public QObject
{
    Q_OBJECT

private slots:
    // Whatever the whole-document parser accepts, the member-by-member reading accepts with the
    // same result, and whatever it refuses is refused.
    void caDocumentulIntreg_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("simplu") << QByteArray("{\"tinta\":\"facebook/100\",\"valoare\":870}") << true;
        QTest::newRow("gol") << QByteArray("{}") << true;
        QTest::newRow("spatii si BOM") << QByteArray("\xEF\xBB\xBF \n{ \"a\" :\t[ 1 , 2 ] ,\r\n\"b\" : { } }\n") << true;
        QTest::newRow("diacritice si emoji") << QByteArray("{\"Ștefănescu ☕\":\"Mulțumim! 🇷🇴👍🏽\",\"ă\":{\"î\":[true,false,null]}}")
                                             << true;
        QTest::newRow("ghilimele si paranteze in texte")
            << QByteArray("{\"a\\\"}\":\"}\\\\\\\"{[\",\"b\":[1,{\"c\":\"]\"}],\"\\\\\":\"\\\\\\\\\"}") << true;
        QTest::newRow("cheie repetata") << QByteArray("{\"a\":{\"x\":1},\"b\":2,\"a\":{\"y\":2}}") << true;
        QTest::newRow("bare inaintea ghilimelelor")
            << QByteArray(R"({"👍🏽\\":"🇷🇴\\\\","x":"\"\\\"👩‍🍳\\\\\\\"","y":"\\\\\\\\"})") << true;
        QTest::newRow("ghilimea de la sfarsit scapata") << QByteArray(R"({"a":"b\\\"})") << false;
        QTest::newRow("numere") << QByteArray("{\"a\":-1.5e3,\"b\":0,\"c\":9007199254740993}") << true;
        QTest::newRow("virgula la sfarsit") << QByteArray("{\"a\":1,}") << false;
        QTest::newRow("text dupa obiect") << QByteArray("{\"a\":1} x") << false;
        QTest::newRow("al doilea obiect") << QByteArray("{\"a\":1}{}") << false;
        QTest::newRow("matrice") << QByteArray("[1,2]") << false;
        QTest::newRow("numar singur") << QByteArray("5") << false;
        QTest::newRow("nimic") << QByteArray("") << false;
        QTest::newRow("neinchis") << QByteArray("{\"a\":[1,2}") << false;
        QTest::newRow("paranteze incrucisate") << QByteArray("{\"a\":[1}]}") << false;
        QTest::newRow("paranteza in plus") << QByteArray("{\"a\":[1]]}") << false;
        QTest::newRow("valoare gresita") << QByteArray("{\"a\":tru}") << false;
        QTest::newRow("zero in fata") << QByteArray("{\"a\":01}") << false;
        QTest::newRow("cheie fara ghilimele") << QByteArray("{a:1}") << false;
        QTest::newRow("fara doua puncte") << QByteArray("{\"a\" 1}") << false;
        QTest::newRow("fara valoare") << QByteArray("{\"a\":}") << false;
        QTest::newRow("text neinchis") << QByteArray("{\"a\":\"b}") << false;
        QTest::newRow("UTF-8 stricat") << QByteArray("{\"a\":\"\xff\"}") << false;
        QTest::newRow("valoare gresita adanc") << QByteArray("{\"a\":{\"b\":[{\"c\":nul}]}}") << false;
    }
    void caDocumentulIntreg()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        const std::optional<QJsonObject> asteptat = dinDocument(text);
        QCOMPARE(asteptat.has_value(), valid);
        QCOMPARE(dupaMembri(text), asteptat);
    }

    // A list read an element at a time accepts and refuses what the whole-document parser does.
    void elementeCaDocumentulIntreg_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("obiecte") << QByteArray("[{\"tinta\":\"facebook/100\"},{\"text\":\"Mulțumim! 🇷🇴👍🏽👩‍🍳\"}]") << true;
        QTest::newRow("goala") << QByteArray("[]") << true;
        QTest::newRow("spatii si BOM") << QByteArray("\xEF\xBB\xBF \n[ 1 ,\t\"]\" ,\r\n[ ] , { } ]\n") << true;
        QTest::newRow("virgula la sfarsit") << QByteArray("[1,]") << false;
        QTest::newRow("doua virgule") << QByteArray("[1,,2]") << false;
        QTest::newRow("fara virgula") << QByteArray("[1 2]") << false;
        QTest::newRow("text dupa lista") << QByteArray("[1] x") << false;
        QTest::newRow("a doua lista") << QByteArray("[1][]") << false;
        QTest::newRow("obiect") << QByteArray("{\"a\":1}") << false;
        QTest::newRow("neinchisa") << QByteArray("[{\"a\":1}") << false;
        QTest::newRow("valoare gresita") << QByteArray("[{\"a\":tru}]") << false;
        QTest::newRow("UTF-8 stricat") << QByteArray("[\"\xff\"]") << false;
    }
    void elementeCaDocumentulIntreg()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QJsonParseError eroare{};
        const QJsonDocument doc = QJsonDocument::fromJson(text, &eroare);
        QCOMPARE(eroare.error == QJsonParseError::NoError && doc.isArray(), valid);
        QJsonArray citita;
        const bool citit = JsonPeMembri::pentruElemente(text, [&](qsizetype inceput, qsizetype sfarsit) {
            const auto valoare = JsonPeMembri::valoare(text, inceput, sfarsit);
            if (valoare)
                citita.append(*valoare);
            return valoare.has_value();
        });
        QCOMPARE(citit, valid);
        if (valid)
            QCOMPARE(citita, doc.array());

        // Read from a file a piece at a time, the same text gives the same.
        QBuffer sursa(&text);
        QVERIFY(sursa.open(QIODevice::ReadOnly));
        QCOMPARE(elementeDinFlux(sursa), valid ? std::optional(doc.array()) : std::nullopt);
    }

    // A value cut by the end of a piece read from the file is taken whole: a number, a word, a
    // text whose escape or emoji falls on the cut, an object.
    void valoareTaiataDeBucata_data()
    {
        QTest::addColumn<QByteArray>("valoare");
        QTest::addColumn<int>("inainte"); // bytes of the value before the cut
        QTest::newRow("număr") << QByteArray("12345678901234567") << 5;
        QTest::newRow("cuvânt") << QByteArray("true") << 2;
        QTest::newRow("ghilimea scăpată") << QByteArray("\"Țara \\\"mea\\\" 🇷🇴\"") << 8;
        QTest::newRow("emoji") << QByteArray("\"👩‍🍳 la cuptor\"") << 3;
        QTest::newRow("obiect") << QByteArray("{\"a\": [1, {\"b\": \"}\"}]}") << 12;
    }
    void valoareTaiataDeBucata()
    {
        QFETCH(QByteArray, valoare);
        QFETCH(int, inainte);
        constexpr qsizetype bucata = 1024 * 1024;
        // A first element that ends where the value must start for the cut to fall inside it.
        const QByteArray inceput = "[\"";
        const QByteArray umplutura(bucata - inainte - inceput.size() - 3, 'a');
        QByteArray text = inceput + umplutura + "\", " + valoare + ", 7]";
        QCOMPARE(text.indexOf(valoare), bucata - inainte);
        QBuffer sursa(&text);
        QVERIFY(sursa.open(QIODevice::ReadOnly));
        QCOMPARE(elementeDinFlux(sursa), std::optional(QJsonDocument::fromJson(text).array()));
    }

    // The members of an object nested in the text, read in place, in the order of the text.
    void membriiUnuiObiectDinInterior()
    {
        const QByteArray text = "{\"alt\":[1],\"postari\":{\"z02\":{\"v\":2},\"z01\":{\"v\":1}}}";
        const auto sus = JsonPeMembri::membri(text);
        QVERIFY(sus);
        QCOMPARE(sus->size(), 2);
        const JsonPeMembri::Membru &postari = sus->at(1);
        QCOMPARE(postari.cheie, QStringLiteral("postari"));
        const auto interior = JsonPeMembri::membri(text, postari.inceput, postari.sfarsit);
        QVERIFY(interior);
        QCOMPARE(interior->size(), 2);
        QCOMPARE(interior->at(0).cheie, QStringLiteral("z02"));
        QCOMPARE(JsonPeMembri::valoare(text, interior->at(1).inceput, interior->at(1).sfarsit),
                 QJsonValue(QJsonObject{{"v", 1}}));
        QVERIFY(!JsonPeMembri::membri(text, sus->at(0).inceput, sus->at(0).sfarsit));
    }
};

CORVALINA_TEST_MAIN(TestJsonPeMembri)
#include "tst_jsonpemembri.moc"
