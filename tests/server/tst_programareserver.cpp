/*
 * Checks what the job and connection decoders accept and refuse, and what a decoded job then
 * answers about its results. JSON text goes through RaspunsProgramari or RaspunsConexiuni: a good
 * text yields records whose fields are compared, a bad one must surface as EroareConexiune. Two
 * helpers build job replies and a third builds log entries, from which the last test makes a job
 * without any JSON. Qt Test pairs a slot with the _data slot of the same name and runs it once per
 * row, and the tests keep no state between rows.
 */
#include "mediudetest.h"
#include "platform/eroare.h"
#include "server/programareserver.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// Wraps one job in a full reply. The argument is raw JSON members without a leading comma, since
// the comma is added here: passing "story":true ends the job in "incercari":1,"story":true, and an
// empty argument leaves just the five required fields.
QByteArray jobCu(const QByteArray &campuri)
{
    // The half millisecond in cand is deliberate input: a time may carry a fraction, while a
    // fractional incercari is refused by a row below.
    return R"({"programari":[{"id":"a1b2","cand":1797584400000.5,"stare":"gata","rezultate":{},"incercari":1)"
           + (campuri.isEmpty() ? QByteArray() : "," + campuri) + "}]}";
}

// Goes through the real decoder instead of filling the structure by hand, so the tests see results
// exactly as a reply would produce them. Malformed input throws out of the helper.
ProgramareServer jobCuRezultate(const QByteArray &rezultate)
{
    // The text holds exactly one job, which is what makes first() valid. The job is returned by
    // value and so outlives the temporary reply it came from.
    return Programare::RaspunsProgramari::decodeaza(
               R"({"programari":[{"id":"j","cand":1,"stare":"gata","incercari":1,"rezultate":)" + rezultate + "}]}")
        .programari.first();
}

// The source is the same for every entry, programare:j. The log test asks for a job called abc,
// which shows that the id comes from the argument and not from this field.
PostarePublicata intrare(const QString &tinta, const QDateTime &data, const QString &link, const QString &id)
{
    PostarePublicata p;
    p.tinta = tinta;
    p.data = data;
    p.link = link;
    p.id = id;
    p.sursa = QStringLiteral("programare:j");
    return p;
}

} // namespace

// Job records as the scheduling server reports them: strict decoding, the questions asked of a
// job, result labels, and the record made from the log.
class TestProgramareServer : public QObject
{
    Q_OBJECT

private slots:
    // Rows with true pin what the decoder tolerates: optional members that are absent or null, and
    // members it does not know. Rows with false pin what it refuses: a required member that is
    // missing or null, or a member of the wrong type.
    void decodareaListei_data()
    {
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<bool>("citita");

        QTest::newRow("doar câmpurile cerute") << jobCu({}) << true;
        QTest::newRow("opționale prezente") << jobCu(R"("story":true,"storyData":1797584400,"dinJurnal":false,"altceva":[1])")
                                             << true;
        QTest::newRow("opționale null") << jobCu(R"("story":null,"storyData":null,"dinJurnal":null)") << true;
        // An empty object is a complete result, because no field inside a result is required.
        // Compare the row further down where the value under x is true and the list is refused.
        QTest::newRow("rezultat gol") << QByteArray(R"({"programari":[{"id":"a","cand":1,"stare":"gata","rezultate":{"x":{}},"incercari":1}]})")
                                      << true;
        QTest::newRow("listă goală") << QByteArray(R"({"programari":[],"alta":1})") << true;
        QTest::newRow("fără incercari") << QByteArray(R"({"programari":[{"id":"a","cand":1,"stare":"gata","rezultate":{}}]})")
                                        << false;
        QTest::newRow("incercari fracționar") << QByteArray(R"({"programari":[{"id":"a","cand":1,"stare":"gata","rezultate":{},"incercari":1.5}]})")
                                              << false;
        QTest::newRow("cand ca text") << QByteArray(R"({"programari":[{"id":"a","cand":"1","stare":"gata","rezultate":{},"incercari":1}]})")
                                      << false;
        // Null stands for "absent" only in optional members; in a required one it is an error.
        QTest::newRow("id null") << QByteArray(R"({"programari":[{"id":null,"cand":1,"stare":"gata","rezultate":{},"incercari":1}]})")
                                 << false;
        QTest::newRow("fără rezultate") << QByteArray(R"({"programari":[{"id":"a","cand":1,"stare":"gata","incercari":1}]})")
                                        << false;
        QTest::newRow("story ca text") << jobCu(R"("story":"da")") << false;
        QTest::newRow("rezultat care nu e obiect")
            << QByteArray(R"({"programari":[{"id":"a","cand":1,"stare":"gata","rezultate":{"x":true},"incercari":1}]})") << false;
        QTest::newRow("publicat ca text")
            << QByteArray(R"({"programari":[{"id":"a","cand":1,"stare":"gata","rezultate":{"x":{"publicat":"da"}},"incercari":1}]})")
            << false;
        // The first job is valid by itself. The second lacks required members and takes the whole
        // list down with it, so a caller never receives a partial list.
        QTest::newRow("o programare stricată strică lista")
            << QByteArray(R"({"programari":[{"id":"a","cand":1,"stare":"gata","rezultate":{},"incercari":1},{"id":"b"}]})") << false;
        QTest::newRow("fără programari") << QByteArray(R"({"conexiuni":[]})") << false;
        QTest::newRow("listă la rădăcină") << QByteArray("[]") << false;
        QTest::newRow("nu e JSON") << QByteArray("<html>") << false;
    }

    // Handles both outcomes: returning normally is right only for rows marked true, throwing only
    // for rows marked false. Other exception types are not caught, so they cannot pass for a
    // refusal.
    void decodareaListei()
    {
        QFETCH(QByteArray, corp);
        QFETCH(bool, citita);
        try {
            Programare::RaspunsProgramari::decodeaza(corp);
            QVERIFY(citita);
        } catch (const EroareConexiune &e) {
            QVERIFY(!citita);
            // The sentence is the same whatever was wrong with the text, from a missing member to
            // input that is not JSON.
            QCOMPARE(e.errorDescription(),
                     QStringLiteral("Serverul a trimis programările într-o formă pe care aplicația nu o înțelege."));
        }
    }

    void campurileCitite()
    {
        // The literal is converted with toUtf8() so that the letters and the emoji reach the
        // decoder as UTF-8 bytes. The escaped slashes in the link are ordinary JSON escapes and
        // must come out as plain slashes.
        const auto lista = Programare::RaspunsProgramari::decodeaza(QStringLiteral(
            R"({"programari":[{"id":"film-ă","cand":1797584400000.5,"stare":"esuat","incercari":3,"story":true,"storyData":1797584400,)"
            R"("rezultate":{"facebook/111":{"link":"https:\/\/fb.example/p/1","publicat":true,"id":"111_2"},)"
            R"("tiktok":{"eroare":"Filmul e prea scurt 🎬.","nota":"Încercat de 3 ori.","publicat":null}}}]})").toUtf8());
        QCOMPARE(lista.programari.size(), 1);
        const ProgramareServer &p = lista.programari.first();
        QCOMPARE(p.id, QStringLiteral("film-ă"));
        QCOMPARE(p.cand, 1797584400000.5);
        QCOMPARE(p.stare, QStringLiteral("esuat"));
        QCOMPARE(p.incercari, 3);
        QCOMPARE(p.story, true);
        QCOMPARE(p.storyData, 1797584400.0);
        // A member left out stays without a value; it does not become false.
        QCOMPARE(p.dinJurnal, std::nullopt);
        const ProgramareServer::RezultatServer fb = p.rezultate.value(QStringLiteral("facebook/111"));
        QCOMPARE(fb.link, QStringLiteral("https://fb.example/p/1"));
        QCOMPARE(fb.id, QStringLiteral("111_2"));
        QVERIFY(fb.ePublicat());
        const ProgramareServer::RezultatServer tt = p.rezultate.value(QStringLiteral("tiktok"));
        QCOMPARE(tt.eroare, QStringLiteral("Filmul e prea scurt 🎬."));
        QCOMPARE(tt.nota, QStringLiteral("Încercat de 3 ori."));
        // Null also reads as no value, and ePublicat() then answers no. Only an explicit true
        // counts as published.
        QCOMPARE(tt.publicat, std::nullopt);
        QVERIFY(!tt.ePublicat());
    }

    // The network of the first row is not one the program knows, yet the row must decode: a
    // connection keeps its network as text. Of the optional members, expiraLa may be missing but
    // must be a number when it is there.
    void conexiunile_data()
    {
        QTest::addColumn<QByteArray>("corp");
        QTest::addColumn<bool>("citita");
        const QByteArray bun(R"({"retea":"nou","ok":false,"problema":"Token retras.","conectatLa":1.5,"verificatLa":2,"expiraLa":3})");
        QTest::newRow("completă") << "{\"conexiuni\":[" + bun + "]}" << true;
        QTest::newRow("opționale lipsă") << QByteArray(R"({"conexiuni":[{"retea":"tiktok","ok":true,"conectatLa":1,"verificatLa":2}]})")
                                         << true;
        QTest::newRow("problema null") << QByteArray(R"({"conexiuni":[{"retea":"tiktok","ok":true,"problema":null,"conectatLa":1,"verificatLa":2}]})")
                                       << true;
        QTest::newRow("ok ca text") << QByteArray(R"({"conexiuni":[{"retea":"tiktok","ok":"da","conectatLa":1,"verificatLa":2}]})")
                                    << false;
        QTest::newRow("fără verificatLa") << QByteArray(R"({"conexiuni":[{"retea":"tiktok","ok":true,"conectatLa":1}]})") << false;
        QTest::newRow("expiraLa ca text") << QByteArray(R"({"conexiuni":[{"retea":"tiktok","ok":true,"conectatLa":1,"verificatLa":2,"expiraLa":"x"}]})")
                                          << false;
        QTest::newRow("fără listă") << QByteArray("{}") << false;
    }

    void conexiunile()
    {
        QFETCH(QByteArray, corp);
        QFETCH(bool, citita);
        try {
            const auto raspuns = Programare::RaspunsConexiuni::decodeaza(corp);
            QVERIFY(citita);
            QCOMPARE(raspuns.conexiuni.size(), 1);
        } catch (const EroareConexiune &) {
            QVERIFY(!citita);
        }
        // Field values are checked for this row alone, chosen by its tag, so renaming the row
        // would silently drop the check. Comparing with a QByteArray compares the characters; two
        // bare char pointers would compare addresses.
        if (QTest::currentDataTag() == QByteArrayLiteral("completă")) {
            const ConexiuneServer c = Programare::RaspunsConexiuni::decodeaza(corp).conexiuni.first();
            // The extra parentheses keep the commas inside the braces from being read as macro
            // arguments.
            QCOMPARE(c, (ConexiuneServer{QStringLiteral("nou"), false, QStringLiteral("Token retras."), 1.5, 2, 3.0}));
        }
    }

    // The second column lists the networks the job counts as published on, the third the targets
    // that must answer yes, and the last the targets that must answer no.
    void reteleSiTinte_data()
    {
        QTest::addColumn<QByteArray>("rezultate");
        QTest::addColumn<QStringList>("retele");
        QTest::addColumn<QStringList>("publicatPe");
        QTest::addColumn<QStringList>("nepublicatPe");

        // The two Facebook pages count as one network, and asking for plain facebook is answered
        // by either subkey. A match ends at a slash or at the end of the key: facebook/1 is not
        // found in facebook/111, nor face in facebook. A reel is a target of its own and does not
        // make instagram published.
        QTest::newRow("subchei și reel")
            << QByteArray(R"({"facebook/111":{"publicat":true},"facebook/222":{"publicat":true},"instagramReel":{"publicat":true}})")
            << QStringList{"facebook"} << QStringList{"facebook", "instagramReel"}
            << QStringList{"instagram", "facebook/1", "face"};
        QTest::newRow("story nu e facebook") << QByteArray(R"({"facebookStory":{"publicat":true}})") << QStringList()
                                             << QStringList{"facebookStory"} << QStringList{"facebook"};
        // A key that names no known network can still be asked for as a target, but it is left out
        // of the network list.
        QTest::newRow("x și cheie necunoscută") << QByteArray(R"({"x":{"publicat":true},"nou":{"publicat":true}})")
                                                << QStringList{"x"} << QStringList{"x", "nou"} << QStringList();
        // A link is no proof of publishing: with publicat false the answer stays no.
        QTest::newRow("nepublicate") << QByteArray(R"({"instagram":{},"threads":{"publicat":false,"link":"https:\/\/t"}})")
                                     << QStringList() << QStringList() << QStringList{"instagram", "threads"};
    }

    void reteleSiTinte()
    {
        QFETCH(QByteArray, rezultate);
        QFETCH(QStringList, retele);
        QFETCH(QStringList, publicatPe);
        QFETCH(QStringList, nepublicatPe);
        const ProgramareServer p = jobCuRezultate(rezultate);
        // Lists are compared in order, so the order of the networks is part of what is checked.
        QCOMPARE(rawValues(p.retelePublicate()), retele);
        for (const QString &t : publicatPe)
            QVERIFY2(p.publicatPe(t), qPrintable(t));
        for (const QString &t : nepublicatPe)
            QVERIFY2(!p.publicatPe(t), qPrintable(t));
    }

    // The label depends on the part of the key before the slash: googleBusiness/locations/9 is
    // labelled by googleBusiness. A part with no label of its own is shown as it is, so abc/def
    // gives abc. Matching respects case.
    void etichete_data()
    {
        QTest::addColumn<QString>("cheie");
        QTest::addColumn<QString>("eticheta");
        QTest::newRow("story cu subcheie") << "facebookStory/abc" << "Story Facebook";
        QTest::newRow("story instagram") << "instagramStory" << "Story Instagram";
        QTest::newRow("google cu cale") << "googleBusiness/locations/9" << "Google";
        QTest::newRow("rețea simplă") << "linkedin" << "LinkedIn";
        QTest::newRow("film linkedin") << "linkedinVideo" << "LinkedIn";
        QTest::newRow("reel") << "instagramReel" << "Instagram Reel";
        QTest::newRow("necunoscută") << "abc/def" << "abc";
        // Slashes at the start are skipped, so the first part that is not empty decides. When
        // nothing but slashes is left, as in the next row, the key comes back whole.
        QTest::newRow("bară la început") << "/facebookVideo" << "Facebook";
        QTest::newRow("doar bare") << "//" << "//";
        QTest::newRow("goală") << "" << "";
        QTest::newRow("litere mari nu se potrivesc") << "Facebook" << "Facebook";
    }

    void etichete()
    {
        QFETCH(QString, cheie);
        QFETCH(QString, eticheta);
        QCOMPARE(Programare::etichetaRezultat(cheie), eticheta);
    }

    void dinJurnal()
    {
        // Without entries there is no job at all, rather than an empty one.
        QCOMPARE(ProgramareServer::dinPostariPublicate({}, QStringLiteral("j")), std::nullopt);

        const QDateTime intai = QDateTime(QDate(2026, 12, 3), QTime(7, 0), Qt::UTC);
        const QDateTime apoi = intai.addSecs(3600);
        // Two entries share the target facebook/1. The winner is the one placed later in the list,
        // although its date is an hour earlier, so position decides and not time.
        const auto p = ProgramareServer::dinPostariPublicate(
            {intrare(QStringLiteral("facebook/1"), apoi, QStringLiteral("https://fb/vechi"), QStringLiteral("v")),
             intrare(QStringLiteral("instagram"), intai, QStringLiteral("https://ig/1"), QStringLiteral("i")),
             intrare(QStringLiteral("facebook/1"), intai, QStringLiteral("https://fb/nou"), QStringLiteral("n"))},
            QStringLiteral("abc"));
        // Stops the test here when no job was made, before the optional is dereferenced.
        QVERIFY(p);
        QCOMPARE(p->id, QStringLiteral("abc"));
        // The job takes the 07:00 time, the earliest among the entries, although the first entry
        // listed is from 08:00.
        QCOMPARE(p->cand, double(intai.toMSecsSinceEpoch()));
        QCOMPARE(p->stare, QStringLiteral("gata"));
        QCOMPARE(p->incercari, 1);
        QCOMPARE(p->dinJurnal, true);
        QCOMPARE(p->story, std::nullopt);
        // Three entries give two results, because the two for facebook/1 fall on the same key.
        QCOMPARE(p->rezultate.size(), 2);
        // The later entry on the same target wins.
        QCOMPARE(p->rezultate.value(QStringLiteral("facebook/1")),
                 (ProgramareServer::RezultatServer{QStringLiteral("https://fb/nou"), {}, true, {}, QStringLiteral("n")}));
        QCOMPARE(rawValues(p->retelePublicate()), (QStringList{"facebook", "instagram"}));
    }
};

CORVALINA_TEST_MAIN(TestProgramareServer)
#include "tst_programareserver.moc"
