/*
 * Checks that secrets come back byte for byte, stay apart from one another and vanish when
 * deleted, in two stores. Seif addresses an item by business and network, by business and a name,
 * or as the single session; SeifDemo keeps account texts in one file at SeifDemo::cale(). In both,
 * a read without a result gives nullopt. Items outlive the test that wrote them, so init() clears
 * the usual ones before each test. The demo tests also prepare the file by hand, to see how the
 * vault treats content it did not write.
 */
#include "mediudetest.h"
#include "platform/depozitsecrete.h"
#include "platform/eroare.h"
#include "server/seif.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <functional>

#include <sys/stat.h>

// The vault against the real Secret Service that the test script starts in a private session bus,
// and the demo build's file vault.
class TestSeif : public QObject
{
    Q_OBJECT

    const QUuid m_firma = QUuid::fromString(QStringLiteral("{5b0c9f3e-2d1a-4c8b-9e7f-0a1b2c3d4e5f}"));

public:
    // The secret store is shared by the test programs that run side by side: each keeps its items
    // under a service of its own.
    TestSeif() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.seif"); }

private slots:
    // Qt Test calls this before every test and every data row. The key stored under "programare"
    // is not cleared here, because stergeFirma() leaves it in place; a test that writes it has to
    // reckon with that.
    void init()
    {
        Seif::stergeFirma(m_firma);
        Seif::stergeSesiunea();
        QFile::remove(SeifDemo::cale());
    }

    void elementulNescrisNuExista()
    {
        QCOMPARE(Seif::citeste(m_firma, Retea::tiktok), std::nullopt);
        QCOMPARE(Seif::citesteSesiunea(), std::nullopt);
        // Holds because slots run in the order they are declared and this one comes before those
        // that write the key.
        QCOMPARE(Seif::citesteFirma(m_firma, QStringLiteral("programare")), std::nullopt);
    }

    void scrieCitesteSuprascrieSterge()
    {
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end: 3 raw bytes and 7 characters make 10.
        const QByteArray binar("\x00\xff\x80 record", 10);
        Seif::scrie("{\"access_token\":\"a\"}", m_firma, Retea::facebook);
        QCOMPARE(Seif::citeste(m_firma, Retea::facebook), QByteArray("{\"access_token\":\"a\"}"));
        // The second write replaces the item, and with bytes that are not text, so the store may
        // not assume UTF-8.
        Seif::scrie(binar, m_firma, Retea::facebook);
        QCOMPARE(Seif::citeste(m_firma, Retea::facebook), binar);
        // Another network of the same business is another item.
        QCOMPARE(Seif::citeste(m_firma, Retea::instagram), std::nullopt);
        Seif::sterge(m_firma, Retea::facebook);
        QCOMPARE(Seif::citeste(m_firma, Retea::facebook), std::nullopt);
        // Deleting what is not there is no error.
        Seif::sterge(m_firma, Retea::facebook);
    }

    void elementeleSuntSeparatePeFirmaSiPeServiciu()
    {
        // A random business cannot meet items left by another run. init() knows only m_firma, so
        // this test deletes the second business itself at the end.
        const QUuid alta = QUuid::createUuid();
        Seif::scrie("unu", m_firma, Retea::x);
        Seif::scrie("doi", alta, Retea::x);
        Seif::scrieFirma("cheie", m_firma, QStringLiteral("programare"));
        QCOMPARE(Seif::citeste(m_firma, Retea::x), QByteArray("unu"));
        QCOMPARE(Seif::citeste(alta, Retea::x), QByteArray("doi"));
        // The account text is the same and only the service differs, which must be enough to find
        // nothing.
        QCOMPARE(DepozitSecrete::citeste(QStringLiteral("alt.serviciu"), Seif::contRetea(m_firma, Retea::x)), std::nullopt);
        // Account texts name the business by its upper-case UUID.
        QCOMPARE(Seif::contRetea(m_firma, Retea::googleBusiness),
                 QStringLiteral("5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F.googleBusiness"));
        Seif::stergeFirma(alta);
    }

    // Deleting a business covers its networks only. The scheduling key survives and needs a call
    // of its own, stergeCheiaFirmei(); code that wants to remove everything must make both calls.
    void stergereaFirmeiLasaCheiaDeProgramare()
    {
        Seif::scrie("a", m_firma, Retea::facebook);
        Seif::scrie("b", m_firma, Retea::telegram);
        Seif::scrieFirma("cheie", m_firma, QStringLiteral("programare"));
        Seif::stergeFirma(m_firma);
        // Goes through every network, not just the two written, so a network missing from the
        // deletion would show up once it holds an item.
        for (Retea r : toateRetelele())
            QCOMPARE(Seif::citeste(m_firma, r), std::nullopt);
        QCOMPARE(Seif::citesteFirma(m_firma, QStringLiteral("programare")), QByteArray("cheie"));
        Seif::stergeCheiaFirmei(m_firma, QStringLiteral("programare"));
        QCOMPARE(Seif::citesteFirma(m_firma, QStringLiteral("programare")), std::nullopt);
    }

    void sesiuneaSeInlocuiesteSiSeCitesteCaText()
    {
        Seif::scrieSesiunea("prima");
        Seif::scrieSesiunea("a doua");
        QCOMPARE(Seif::citesteSesiunea(), QByteArray("a doua"));
        QCOMPARE(Seif::sesiuneaCaText(), QStringLiteral("a doua"));
        // These two bytes never occur in valid UTF-8. The session is still stored, but its text
        // form is nullopt instead of a string with replacement characters.
        Seif::scrieSesiunea("\xff\xfe");
        QCOMPARE(Seif::sesiuneaCaText(), std::nullopt);
        Seif::stergeSesiunea();
        QCOMPARE(Seif::citesteSesiunea(), std::nullopt);
        Seif::stergeSesiunea();
    }

    // ---- the demo build's file ----

    void fisierulDemoLipsaNuAreNimic()
    {
        QCOMPARE(SeifDemo::citeste(QStringLiteral("cont.sesiune")), std::nullopt);
        // Writing nullopt means removing the entry. Even with nothing to remove the write goes
        // through and creates the file, while the read before it only reported that nothing is
        // there.
        SeifDemo::scrie(QStringLiteral("cont.sesiune"), std::nullopt);
        QVERIFY(QFile::exists(SeifDemo::cale()));
        QCOMPARE(SeifDemo::citeste(QStringLiteral("cont.sesiune")), std::nullopt);
    }

    void fisierulDemoPastreazaOctetiiExact_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::newRow("text JSON") << QByteArray("{\"access_token\":\"ă\"}");
        // The length is explicit because of the zero byte in second place.
        QTest::newRow("octeți care nu sunt UTF-8") << QByteArray("\xff\x00\x81z", 4);
        // Four letters of the Base64 alphabet are also valid Base64. They must come back as the
        // same four letters, not as the three bytes they would decode to.
        QTest::newRow("text care e și Base64 valid") << QByteArray("abcd");
        QTest::newRow("Base64 cu completare") << QByteArray("c2VjcmV0");
        QTest::newRow("gol") << QByteArray("");
    }

    void fisierulDemoPastreazaOctetiiExact()
    {
        QFETCH(QByteArray, date);
        SeifDemo::scrie(QStringLiteral("cont"), date);
        // A second write under another account rewrites the shared file, so the first entry is
        // read back only after it has been through a rewrite.
        SeifDemo::scrie(QStringLiteral("altul"), QByteArray("rămâne"));
        QCOMPARE(SeifDemo::citeste(QStringLiteral("cont")), date);
        QCOMPARE(SeifDemo::citeste(QStringLiteral("altul")), QByteArray("rămâne"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(SeifDemo::cale()).constData(), &st), 0);
        // The mask keeps the permission bits and drops the file type. What remains must be read
        // and write for the owner and nothing for others.
        QCOMPARE(st.st_mode & 0777, 0600u);
    }

    void fisierulDemoVechiSeCitesteSiSeRescrieCuAcelasiInteles()
    {
        // The older form: strings only, Base64 for bytes that were not UTF-8.
        QFile f(SeifDemo::cale());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The value of "text" contains braces and quotes, which Base64 does not use, so it can
        // only be meant literally. The three bytes of "binar" are not UTF-8 and therefore stand in
        // the file as Base64.
        f.write(QJsonDocument(QJsonObject{{"binar", QString::fromLatin1(QByteArray("\xff\xfe\x01", 3).toBase64())},
                                          {"text", "{\"a\":1}"},
                                          {"cuvant", "abcd"}})
                    .toJson());
        f.close();
        QCOMPARE(SeifDemo::citeste(QStringLiteral("binar")), QByteArray("\xff\xfe\x01", 3));
        QCOMPARE(SeifDemo::citeste(QStringLiteral("text")), QByteArray("{\"a\":1}"));
        // This write makes the vault save the old entries again. The reads that follow check that
        // their meaning did not change on the way.
        SeifDemo::scrie(QStringLiteral("nou"), QByteArray("x"));
        QCOMPARE(SeifDemo::citeste(QStringLiteral("binar")), QByteArray("\xff\xfe\x01", 3));
        QCOMPARE(SeifDemo::citeste(QStringLiteral("text")), QByteArray("{\"a\":1}"));
        QCOMPARE(SeifDemo::citeste(QStringLiteral("nou")), QByteArray("x"));
    }

    // Read once, the file is not parsed again until it changes; a change made by another program
    // (saved in place, or beside it and renamed over it) is seen at the next read.
    void fisierulDemoSchimbatDinAfaraSeCitesteDinNou_data()
    {
        QTest::addColumn<bool>("redenumit");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("aDoua");
        QTest::newRow("scris pe loc") << false << "prima 🇷🇴" << "a doua 👩🏽‍💻";
        // Both values take 13 bytes in UTF-8, four letters, a space and an 8-byte flag, so the
        // file keeps its size and size alone cannot reveal the change.
        QTest::newRow("scris pe loc, aceeași mărime") << false << "Cluj 🇷🇴" << "Arad 🇷🇴";
        QTest::newRow("înlocuit prin redenumire") << true << "prima 🇷🇴" << "a doua 👩🏽‍💻";
    }
    void fisierulDemoSchimbatDinAfaraSeCitesteDinNou()
    {
        QFETCH(bool, redenumit);
        QFETCH(QString, prima);
        QFETCH(QString, aDoua);
        // Plays the other program. The file is closed when the lambda ends, which flushes it
        // before the vault reads.
        const auto scrieAfara = [](const QString &cale, const QString &valoare) {
            QFile f(cale);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QJsonDocument(QJsonObject{{"cont.sesiune", valoare}}).toJson(QJsonDocument::Compact));
        };
        scrieAfara(SeifDemo::cale(), prima);
        // This read is needed for the test to mean anything: it gives the vault contents to
        // remember, which the next read must not return.
        QCOMPARE(SeifDemo::citeste(QStringLiteral("cont.sesiune")), prima.toUtf8());
        const QString tinta = redenumit ? SeifDemo::cale() + QStringLiteral(".nou") : SeifDemo::cale();
        scrieAfara(tinta, aDoua);
        // rename() puts the new file in place of the old one in a single step, so the path leads
        // to a different file from then on.
        if (redenumit)
            QCOMPARE(::rename(QFile::encodeName(tinta).constData(), QFile::encodeName(SeifDemo::cale()).constData()), 0);
        QCOMPARE(SeifDemo::citeste(QStringLiteral("cont.sesiune")), aDoua.toUtf8());
    }

    // A file that is there but does not read as the vault's object is never written over: the
    // write fails with the vault's sentence and every byte stays.
    void fisierulDemoIlizibilNuEsteSuprascris_data()
    {
        QTest::addColumn<QByteArray>("continut");
        QTest::newRow("JSON tăiat") << QByteArray("{\"cont.sesiune\": \"s-🇷🇴\", \"5B0C9F3E.facebook\": \"{\\\"access");
        QTest::newRow("listă") << QByteArray("[\"cont.sesiune\"]");
        // An empty file that exists is refused, whereas a missing file is simply created by the
        // first write.
        QTest::newRow("gol") << QByteArray("");
    }
    void fisierulDemoIlizibilNuEsteSuprascris()
    {
        QFETCH(QByteArray, continut);
        QFile f(SeifDemo::cale());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(continut);
        f.close();
        // Reading such a file is quiet and gives nullopt; only writing raises the error.
        QCOMPARE(SeifDemo::citeste(QStringLiteral("cont.sesiune")), std::nullopt);
        // Storing and removing are both tried, since either would rewrite the file.
        for (const auto &scrie : std::initializer_list<std::function<void()>>{
                 [] { SeifDemo::scrie(QStringLiteral("cont.sesiune"), QByteArray("nouă")); },
                 [] { SeifDemo::scrie(QStringLiteral("cont.sesiune"), std::nullopt); }}) {
            try {
                scrie();
                // Reached only if the write did not throw. QFAIL records the failure and leaves
                // the test.
                QFAIL("scrierea trebuia refuzată");
            } catch (const EroareSeif &e) {
                QCOMPARE(e.errorDescription(),
                         QStringLiteral("Inelul de chei: fișierul „seif.json” nu poate fi citit, așa că nu a fost schimbat."));
            }
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), continut);
    }

    void fisierulDemoDevinePrivatLaPrimaScriere()
    {
        // Prepared by another tool, readable by everyone, holding an entry this vault cannot read.
        QFile f(SeifDemo::cale());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"cont.sesiune": "veche", "ciudat": 7})");
        f.close();
        // The mode is set explicitly so that the starting point does not depend on the umask of
        // the session.
        QVERIFY(::chmod(QFile::encodeName(SeifDemo::cale()).constData(), 0644) == 0);
        SeifDemo::scrie(QStringLiteral("5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F.telegram"), QByteArray("{\"canal\":\"Cafenea ☕\"}"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(SeifDemo::cale()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
        QCOMPARE(SeifDemo::citeste(QStringLiteral("cont.sesiune")), QByteArray("veche"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The number is not a value the vault can hand out, yet it must survive the rewrite
        // unchanged instead of being dropped.
        QCOMPARE(QJsonDocument::fromJson(f.readAll()).object().value("ciudat"), QJsonValue(7));
    }
};

CORVALINA_TEST_MAIN(TestSeif)
#include "tst_seif.moc"
