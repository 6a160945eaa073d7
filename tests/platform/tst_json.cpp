/*
 * Checks the JSON writer and the file helpers against real files in temporary folders. Values go
 * through Json::text or the piecewise Json::InBucati, whose bytes must agree, and come back
 * through Qt's parser to show that nothing changed. The write tests look at the whole folder as
 * well as the target, since a failed write must leave the old content and no temporary file. The
 * read tests try size limits, pipes, devices, folders and links, partly under a time guard because
 * a wrong open would hang. The last tests cover paths inside a folder and replacing parts of a
 * value.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "teavadetest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Gives the raw bytes, unparsed, so that a comparison sees spacing and line ends too. A file that
// cannot be opened gives an empty array, so a missing file and an empty one look the same here.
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
    // A value written a piece at a time is byte for byte the text of the whole value.
    void inBucatiCaTextulIntreg()
    {
        // Used twice below, as an item of list b and as member c, so the same value is written at
        // two depths and needs a different indentation in each. Its empty object and empty list
        // test the short forms inside a ready-made value.
        const QJsonObject model{{"text", "Mulțumim! 🇷🇴👍🏽👩‍🍳"}, {"gol", QJsonObject()}, {"lista", QJsonArray{1, QJsonArray(), "ă"}}};
        QByteArray scris;
        int bucati = 0;
        Json::InBucati json([&](const QByteArray &bucata) {
            scris += bucata;
            ++bucati;
        });
        json.deschideObiect();
        json.membru("a");
        // Opened and closed with nothing between: the writer learns that the list is empty at the
        // closing call, and must still give the same bytes as an empty list written whole.
        json.deschideLista();
        json.inchide();
        json.membru("b");
        json.deschideLista();
        json.valoare(model);
        // An empty object after an item and before a list: the commas between neighbours must come
        // out right whichever call made them, valoare or an opening one.
        json.deschideObiect();
        json.inchide();
        json.deschideLista();
        json.valoare(2.5);
        json.inchide();
        json.inchide();
        json.membru("c");
        json.valoare(model);
        // Closes the root object. Every opening call above has its own inchide, and the comparison
        // below includes the newline that ends the whole text.
        json.inchide();
        const QJsonObject intreg{{"a", QJsonArray()}, {"b", QJsonArray{model, QJsonObject(), QJsonArray{2.5}}}, {"c", model}};
        QCOMPARE(scris, Json::text(intreg));
        // This small document reaches the receiver in a single call, so the pieces are gathered by
        // the writer and not passed on at each token.
        QCOMPARE(bucati, 1);

        scris.clear();
        Json::InBucati gol([&](const QByteArray &bucata) { scris += bucata; });
        gol.deschideLista();
        gol.inchide();
        QCOMPARE(scris, Json::text(QJsonArray()));
    }

    void textulEsteSortatNeescapatSiExact()
    {
        // The names are given out of order here and in the outer object; the expected text has
        // alfa before zeta and a, b, gol, text, url.
        const QJsonObject interior{{"zeta", 1}, {"alfa", QJsonArray{true, QJsonValue::Null, 2.5}}};
        // The number under a is 2^53 + 1, the first whole number a double cannot hold: passed
        // through a double it would become 9007199254740992.
        const QJsonObject obiect{{"url", "https://exemplu.ro/a/b"},
                                 {"b", interior},
                                 {"a", QJsonValue(qint64(9007199254740993LL))},
                                 {"gol", QJsonObject()},
                                 {"text", "ghilimele \" și\nrând"}};
        // The exact layout: two spaces for each level, a space on both sides of the colon, an
        // empty object kept on one line, slashes left unescaped and a newline at the end. A change
        // to any of these changes the bytes of every file written this way.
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
        // The escaped quote comes right after the surrogate pair of the skin tone, and the escaped
        // newline stands between the pairs of two emoji, so a text cut at its escapes must not be
        // cut inside a pair.
        QCOMPARE(Json::text(QJsonArray{text}),
                 QStringLiteral("[\n  \"Brutăria 🇷🇴 👍🏽\\\"👩‍👩‍👧\\n🍞\"\n]\n").toUtf8());
        QCOMPARE(QJsonDocument::fromJson(Json::text(QJsonArray{text})).array().first().toString(), text);
    }

    // Every kind of text a post holds, written as a value and as a key, and read back unchanged.
    void textulTreceNeschimbatPrinScriitor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("scris"); // the JSON string as it must stand in the file

        const QString jumatate = QString(QChar(0xD83D));
        QTest::newRow("diacritice") << QStringLiteral("Vară la mare în Constanța: ăâîșț ĂÂÎȘȚ")
                                    << QByteArray("\"Vară la mare în Constanța: ăâîșț ĂÂÎȘȚ\"");
        // The flag is two characters outside the BMP, so two surrogate pairs in the QString become
        // two groups of four bytes. Encoding each half by itself would give four groups of three
        // bytes, which is not valid UTF-8.
        QTest::newRow("steag") << QStringLiteral("Hai 🇷🇴!") << QByteArray("\"Hai \xF0\x9F\x87\xB7\xF0\x9F\x87\xB4!\"");
        QTest::newRow("ton de piele") << QStringLiteral("👍🏽 #mulțumim") << QByteArray("\"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD #mulțumim\"");
        QTest::newRow("familie ZWJ") << QStringLiteral("👩‍👩‍👧")
                                     << QByteArray("\"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\"");
        QTest::newRow("jumătate de pereche") << QStringLiteral("cafea ") + jumatate + QStringLiteral(" ☕")
                                             << QByteArray("\"cafea \\ud83d \xE2\x98\x95\"");
        QTest::newRow("jumătatea de jos singură la capăt") << QStringLiteral("x") + QChar(0xDE00)
                                                           << QByteArray("\"x\\ude00\"");
        // Both halves are there but in the wrong order, so they form no character: each gets its
        // own escape.
        QTest::newRow("pereche inversată") << QString(QChar(0xDE00)) + QChar(0xD83D)
                                           << QByteArray("\"\\ude00\\ud83d\"");
        QTest::newRow("control, ghilimele, bară") << QStringLiteral("a\x01\"\\/b\n")
                                                  << QByteArray("\"a\\u0001\\\"\\\\/b\\n\"");
        QTest::newRow("gol") << QString() << QByteArray("\"\"");
    }
    void textulTreceNeschimbatPrinScriitor()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, scris);
        QCOMPARE(Json::text(QJsonValue(text)), scris + '\n');
        // The same text stands in three places: as a member's name, inside a list and as the value
        // of a member with a fixed name. Names and values must follow the same escaping.
        const QJsonObject obiect{{text, QJsonArray{text}}, {QStringLiteral("text"), text}};
        const QByteArray fisier = Json::text(obiect);
        // Looks for the bytes of the name, then the list holding the same bytes one level deeper:
        // four spaces before the item, two before the closing bracket.
        QVERIFY(fisier.contains(scris + " : [\n    " + scris + "\n  ]"));
        QJsonParseError eroare{};
        const QJsonDocument inapoi = QJsonDocument::fromJson(fisier, &eroare);
        QCOMPARE(eroare.error, QJsonParseError::NoError);
        QCOMPARE(inapoi.object().value(QStringLiteral("text")).toString(), text);
        // Finding the member by the original text shows that the name survived too; a changed name
        // would give an empty list here.
        QCOMPARE(inapoi.object().value(text).toArray().at(0).toString(), text);
    }

    // The parser drops a byte-order mark at the head of a member name and keeps the member where
    // the mark sorted it, so the name no longer finds it: each member is still written with its own
    // value, in its name's place, whole or a piece at a time.
    void unNumeDupaU_FEFFIsiPastreazaValoarea_data()
    {
        QTest::addColumn<QByteArray>("citit");
        QTest::addColumn<QByteArray>("asteptat");
        // The mark sorts after z, so the parser holds a, z, b, while the text must give a, b, z.
        // Looking b up by name in that order could miss it and lose its text. The literal is split
        // after \xbf because the b that follows would be taken as another hex digit.
        QTest::newRow("text") << QByteArray("{\"z\": 1, \"\xef\xbb\xbf" "b\": \"Brutăria 🇷🇴\", \"a\": 3}")
                              << QByteArray("{\n  \"a\" : 3,\n  \"b\" : \"Brutăria 🇷🇴\",\n  \"z\" : 1\n}\n");
        // The marked name is inside a list and has an object as its value, so the order must be
        // put right below the root, and the inner members must keep their own values.
        QTest::newRow("obiect, mai adânc")
            << QByteArray("[{\"\xef\xbb\xbf" "cafea\": {\"nume\": \"👩‍🍳 Ana\", \"nota\": 5}, \"zi\": true}]")
            << QByteArray("[\n  {\n    \"cafea\" : {\n      \"nota\" : 5,\n      \"nume\" : \"👩‍🍳 Ana\"\n    },\n"
                          "    \"zi\" : true\n  }\n]\n");
        // With one member there is nothing to reorder, but a search by name could still miss it.
        QTest::newRow("singurul membru") << QByteArray("{\"\xef\xbb\xbf" "like\": [\"👍🏽\"]}")
                                         << QByteArray("{\n  \"like\" : [\n    \"👍🏽\"\n  ]\n}\n");
    }
    void unNumeDupaU_FEFFIsiPastreazaValoarea()
    {
        QFETCH(QByteArray, citit);
        QFETCH(QByteArray, asteptat);
        const QJsonDocument document = QJsonDocument::fromJson(citit);
        // One row has a list at the root, and object() on such a document gives an empty object,
        // so the accessor follows the kind of root.
        const QJsonValue valoare = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        QCOMPARE(Json::text(valoare), asteptat);
        QByteArray inBucati;
        Json::InBucati json([&inBucati](const QByteArray &bucata) { inBucati += bucata; });
        // Called on a fresh writer, valoare writes a whole document, final newline included, with
        // no opening or closing call.
        json.valoare(valoare);
        QCOMPARE(inBucati, asteptat);
    }

    // A write cut short leaves the old file as it was and nothing half-made beside it. A file
    // may grow no further than a limit for the length of the write, as on a full disk: that stops
    // root as well as any user.
    void oScriereEsuataLasaFisierulVechiNeatins()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath("campanie.json");
        Json::scrie(cale, QJsonObject{{"nume", "Vară caldă 🇷🇴"}});
        const QByteArray vechi = continut(cale);
        // Each repeat takes 29 bytes in UTF-8, so the text is about 116,000 bytes, far past the
        // 4096 allowed below: the write cannot fit.
        const QJsonObject nou{{"nume", "Toamnă 👍🏽"}, {"text", QString("Cozonac cu nucă 👩‍🍳 ").repeated(4000)}};

        rlimit limitaVeche{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limitaVeche), 0);
        rlimit limita = limitaVeche;
        // Lowers the soft limit and leaves the hard one, so that an ordinary user's process may
        // raise it again afterwards.
        limita.rlim_cur = 4096;
        // Passing the limit sends SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write call returns an error instead, and that error can become an
        // EroareFisier.
        const auto semnalVechi = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limita), 0);
        // The outcome is kept in a flag and checked later: a failing check returns at once and
        // would leave the limit and the ignored signal in force for the tests that follow.
        bool refuzata = false;
        try {
            Json::scrie(cale, nou);
        } catch (const EroareFisier &) {
            refuzata = true;
        }
        ::setrlimit(RLIMIT_FSIZE, &limitaVeche);
        // Put back after the limit, so that no write in between can meet the low limit with the
        // default action.
        std::signal(SIGXFSZ, semnalVechi);

        QVERIFY(refuzata);
        QCOMPARE(continut(cale), vechi);
        // Hidden entries are listed because the temporary names begin with a dot; a forgotten one
        // would otherwise go unseen.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"campanie.json"});
    }

    // A writer in pieces that fails halfway (the records could not be made) leaves the old file
    // whole and no half-written one beside it; its error reaches the caller.
    void oScriereInBucatiOpritaLasaFisierulVechi()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath(".statistici-postari.json");
        Json::scrie(cale, QJsonObject{{"postari", QJsonObject{{"mac:Ț|facebook", "vechi 🇷🇴"}}}});
        const QByteArray vechi = continut(cale);
        QVERIFY_THROWS_EXCEPTION(EroareFisier, Fisiere::scrieAtomicInBucati(cale, [](const Fisiere::Scriere &scrie) {
            // Some 1,700,000 bytes (17 repeated 100,000 times) are handed over before the error,
            // so there is real half-written content to throw away.
            scrie(QByteArray("{\n  \"postari\" : {").repeated(100000));
            throw EroareFisier(QStringLiteral("Cifrele nu au putut fi scrise."));
        }));
        QCOMPARE(continut(cale), vechi);
        // The target's own name begins with a dot, so Hidden is needed to count even the old file;
        // the one entry is that file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        // After the failure the same path can be written again. The two pieces land in order with
        // nothing added, not even the newline that Json::text puts at the end.
        Fisiere::scrieAtomicInBucati(cale, [](const Fisiere::Scriere &scrie) {
            scrie("{\"postari\":");
            scrie("{}}");
        });
        QCOMPARE(continut(cale), QByteArray("{\"postari\":{}}"));
    }

    void oScriereInLocDeFolderNuLasaResturi()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("ocupat");
        // A regular file cannot take the place of a folder, so the write fails at its target and
        // must still remove what it prepared.
        QVERIFY_THROWS_EXCEPTION(EroareFisier, Json::scrie(dir.filePath("ocupat"), QJsonObject{}));
        // Folders are left out of the count, so the target itself does not appear and any entry
        // would be a leftover.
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

        // The new file takes the link's name. Writing through the link would overwrite strain.txt,
        // a file that belongs to someone else.
        Json::scrie(cale, QJsonArray{"p1"});
        QCOMPARE(continut(strain), QByteArray("al altcuiva"));
        QVERIFY(!QFileInfo(cale).isSymLink());
        QCOMPARE(QJsonDocument::fromJson(continut(cale)).array(), QJsonArray{"p1"});
    }

    void modulFisierului_data()
    {
        QTest::addColumn<int>("existent"); // 0: no file yet
        QTest::addColumn<bool>("secret");
        QTest::addColumn<int>("dupa");
        QTest::newRow("nou") << 0 << false << 0644;
        // The new content comes in a new file, which does not inherit the old one's permissions by
        // itself: the writer has to carry 0640 over.
        QTest::newRow("existent își păstrează modul") << 0640 << false << 0640;
        QTest::newRow("secret nou") << 0 << true << 0600;
        // A secret does not keep the mode it finds: 0644 is narrowed to 0600, unlike the ordinary
        // write in the row above.
        QTest::newRow("secret lăsat deschis de altă unealtă") << 0644 << true << 0600;
    }
    void modulFisierului()
    {
        QFETCH(int, existent);
        QFETCH(bool, secret);
        QFETCH(int, dupa);
        QTemporaryDir dir;
        const QString cale = dir.filePath("seif.json");
        if (existent) {
            Json::scrie(cale, QJsonObject{{"cont.sesiune", "veche"}});
            // The mode is set by chmod after the file is made, so the process's umask has no say
            // in it.
            QVERIFY(::chmod(QFile::encodeName(cale).constData(), mode_t(existent)) == 0);
        }
        const QJsonObject nou{{"cont.sesiune", "nouă 🔑"}};
        if (secret)
            Json::scrieSecret(cale, nou);
        else
            Json::scrie(cale, nou);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(cale).constData(), &st), 0);
        // st_mode also holds the kind of file; the mask 07777 keeps the permission bits and the
        // three special bits, so an unwanted special bit would fail the test too.
        QCOMPARE(int(st.st_mode & 07777), dupa);
        QCOMPARE(QJsonDocument::fromJson(continut(cale)).object(), nou);
    }

    // A writer killed mid-write leaves its temporary file; the next write of the same name removes
    // it, and nothing that is not such a leftover.
    void resturileScriitorilorOpritiSeSterg()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath("campanie.json");
        // A failing check in here returns from the lambda alone: the test is marked as failed, but
        // its remaining steps still run.
        const auto scrie = [&](const QString &nume, const QByteArray &date) {
            QFile f(dir.filePath(nume));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(date);
        };
        // This file and the next have the full pattern: a dot, the target's name, .tmp- and a
        // suffix of letters and digits. Both are missing from the expected list.
        scrie(".campanie.json.tmp-3k9x2", "{\"jumătate");
        scrie(".campanie.json.tmp-a1", "");
        // From here on, each entry breaks one condition and must stay: another target's name, a
        // dot in the suffix, no dot in front, then a folder and a link whose names do match.
        scrie(".stare.json.tmp-b2", "al altui fișier");
        scrie(".campanie.json.tmp-x.y", "alt tipar");
        scrie("campanie.json.tmp-c3", "fără punct în față");
        QDir(dir.path()).mkdir(".campanie.json.tmp-d4");
        QVERIFY(QFile::link(dir.filePath("campanie.json.tmp-c3"), dir.filePath(".campanie.json.tmp-e5")));
        // One that a live writer still holds.
        scrie(".campanie.json.tmp-f6", "în lucru");
        // Opened here and kept open across the write below, because closing the descriptor would
        // drop the lock.
        const int fd = ::open(QFile::encodeName(dir.filePath(".campanie.json.tmp-f6")).constData(), O_RDWR);
        QVERIFY(fd >= 0);
        // flock ties the lock to this opening of the file and not to the process, so another
        // opening in the same process also finds it taken. That lets the test stand for a separate
        // live writer.
        QCOMPARE(::flock(fd, LOCK_EX), 0);

        Json::scrie(cale, QJsonObject{{"nume", "Vară 🇷🇴"}});
        ::close(fd);
        // System is asked for as well because Qt counts a broken link as a system entry: the link
        // would still be listed if its target had been wrongly removed.
        QStringList ramase = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Sorted by plain character order to match the list below, where the names with a dot in
        // front come first.
        ramase.sort();
        QCOMPARE(ramase, QStringList({".campanie.json.tmp-d4", ".campanie.json.tmp-e5", ".campanie.json.tmp-f6",
                                      ".campanie.json.tmp-x.y", ".stare.json.tmp-b2", "campanie.json",
                                      "campanie.json.tmp-c3"}));
    }

    void cititoriiAuOLimita()
    {
        QTemporaryDir dir;
        const QString cale = dir.filePath("mare.json");
        Fisiere::scrieAtomic(cale, QByteArray(2048, 'x'));
        // The same 2048 bytes pass under a limit of 4096 and are refused under 1024: a file that
        // is too large gives an error, never its first part. A missing file is no error and gives
        // an empty optional.
        QCOMPARE(Fisiere::citeste(cale, 4096)->size(), 2048);
        QVERIFY_THROWS_EXCEPTION(EroareFisier, Fisiere::citeste(cale, 1024));
        QVERIFY(!Fisiere::citeste(dir.filePath("lipsa.json")).has_value());
    }

    // What has no end to read up to is refused with the readers' usual sentence, even by a reader
    // that takes any size, never read until memory runs out or waited on for a writer.
    void ceNuAreSfarsitNuSeCiteste_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::newRow("legătură la /dev/zero") << "zero";
        QTest::newRow("țeavă fără scriitor") << "teava";
        QTest::newRow("folder") << "folder";
    }
    void ceNuAreSfarsitNuSeCiteste()
    {
        QFETCH(QString, fel);
        QTemporaryDir dir;
        const QString cale = dir.filePath("comentarii 🇷🇴.json");
        // The device is reached through a link, so a check that looked at the link and not at what
        // it leads to would miss it.
        if (fel == "zero")
            QVERIFY(QFile::link("/dev/zero", cale));
        else if (fel == "teava")
            QCOMPARE(::mkfifo(QFile::encodeName(cale).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkdir(cale));
        // Both limits must give the same sentence, which names the file without its folder.
        for (const qint64 limita : {Fisiere::limitaImplicita, Fisiere::faraLimita})
            QCOMPARE(FisiereDeTest::mesajEroare([&] { Fisiere::citeste(cale, limita); }),
                     QStringLiteral("Fișierul „comentarii 🇷🇴.json” nu a putut fi citit."));
    }

    // A file handed to the toolkit's readers or to a library is opened, or looked at, without
    // waiting on a pipe, and only a regular file (or a link to one) is taken.
    void doarUnFisierObisnuitSeDeschide_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<bool>("obisnuit");
        QTest::addColumn<bool>("exista");
        QTest::newRow("fișier") << "fisier" << true << true;
        QTest::newRow("legătură la fișier") << "legatura" << true << true;
        // A missing path is refused like the others, but exista sets it apart: it is false in this
        // row and true for the pipe, the device and the folder.
        QTest::newRow("lipsă") << "lipsa" << false << false;
        QTest::newRow("țeavă fără scriitor") << "teava" << false << true;
        QTest::newRow("legătură la /dev/zero") << "zero" << false << true;
        QTest::newRow("folder") << "folder" << false << true;
    }
    void doarUnFisierObisnuitSeDeschide()
    {
        QFETCH(QString, fel);
        QFETCH(bool, obisnuit);
        QFETCH(bool, exista);
        QTemporaryDir dir;
        const QString cale = dir.filePath("coperta 🇷🇴 👩‍🍳.jpg");
        const QByteArray text = "Brutăria Veche 👍🏽";
        if (fel == "fisier") {
            FisiereDeTest::scrieFisier(cale, text);
        } else if (fel == "legatura") {
            FisiereDeTest::scrieFisier(dir.filePath("sursa.jpg"), text);
            QVERIFY(QFile::link(dir.filePath("sursa.jpg"), cale));
        } else if (fel == "teava" || fel == "zero") {
            TeavaDeTest::puneFaraSfarsit(fel, cale);
        } else if (fel == "folder") {
            QVERIFY(QDir().mkdir(cale));
        }

        QFile fisier(cale);
        bool deschis = false;
        QByteArray citit;
        // Opening a pipe that has no writer would hang instead of failing, so both the open and
        // the read run under the guard.
        QVERIFY(TeavaDeTest::seTermina(
            [&] {
                deschis = Fisiere::deschideCitire(fisier, QIODevice::Unbuffered);
                if (deschis)
                    citit = fisier.readAll();
            },
            {cale}));
        // Opening a file and asking about its path must agree on every row, because callers that
        // hand a path to a library have just the second answer to go by.
        QCOMPARE(deschis, obisnuit);
        QCOMPARE(Fisiere::esteObisnuit(cale), obisnuit);
        // After a refusal the QFile can still be asked whether the path exists, so a caller can
        // tell a missing file from one that is not regular.
        if (obisnuit)
            QCOMPARE(citit, text);
        else
            QCOMPARE(fisier.exists(), exista);
    }

    void caiInauntrulFolderului_data()
    {
        QTest::addColumn<QString>("relativ");
        QTest::addColumn<bool>("inauntru");
        QTest::newRow("fisier") << "a/poza.jpg" << true;
        // Neither the folder nou nor the file exists yet. The answer must still be yes, or nothing
        // could be created in a new subfolder.
        QTest::newRow("inca inexistent") << "a/nou/poza.jpg" << true;
        // From campanie/a two steps up lead out of campanie, so the path ends beside it although
        // its text begins with the root.
        QTest::newRow("urcare") << "a/../../afara.jpg" << false;
        // The text of this path stays under the root, but leg leads to another temporary folder:
        // comparing the beginnings of the paths is not enough, links must be followed.
        QTest::newRow("legatura afara") << "leg/poza.jpg" << false;
        QTest::newRow("absolut") << "/etc/passwd" << false;
    }
    void caiInauntrulFolderului()
    {
        QFETCH(QString, relativ);
        QFETCH(bool, inauntru);
        QTemporaryDir dir;
        QTemporaryDir afara;
        // The root is a subfolder, so the row that climbs out of it still lands in this test's own
        // temporary folder.
        const QString radacina = dir.filePath("campanie");
        QDir().mkpath(radacina + "/a");
        QFile(radacina + "/a/poza.jpg").open(QIODevice::WriteOnly);
        QFile::link(afara.path(), radacina + "/leg");
        const QString cale = relativ.startsWith('/') ? relativ : radacina + "/" + relativ;
        QCOMPARE(Fisiere::esteInauntru(cale, radacina), inauntru);
    }

    // Replacing parts of a value: texts at any depth, member names, whole members by name; and
    // nothing at all (no copy) when nothing matches.
    void inlocuireaAtingeDoarCeSePotriveste_data()
    {
        QTest::addColumn<QByteArray>("intrare");
        QTest::addColumn<QByteArray>("asteptat"); // empty: nothing changed
        QTest::newRow("nimic de înlocuit") << QByteArray(R"({"a": ["Brutăria 🇷🇴", {"b": 1}], "c": null})") << QByteArray();
        QTest::newRow("text adânc") << QByteArray(R"({"a": [{"b": "cheie TAINA 👩‍🍳"}, 2], "c": "liber"})")
                                     << QByteArray(R"({"a": [{"b": "cheie … 👩‍🍳"}, 2], "c": "liber"})");
        QTest::newRow("numele unui membru") << QByteArray(R"({"TAINA": [1], "d": true})")
                                            << QByteArray(R"({"…": [1], "d": true})");
        // The parser drops the byte-order mark and keeps the name where the mark would sort it.
        QTest::newRow("nume după U+FEFF") << QByteArray("{\"a\": 1, \"\xef\xbb\xbfTAINA\": [1], \"\xc8\x99ir\": true}")
                                         << QByteArray(R"({"a": 1, "…": [1], "șir": true})");
        // Both rules meet here: access_token is replaced whole, with the object inside it, while e
        // goes through the text rule.
        QTest::newRow("membru întreg") << QByteArray(R"({"access_token": {"x": "TAINA"}, "e": "TAINA"})")
                                       << QByteArray(R"({"access_token": "", "e": "…"})");
    }
    void inlocuireaAtingeDoarCeSePotriveste()
    {
        QFETCH(QByteArray, intrare);
        QFETCH(QByteArray, asteptat);
        Json::Inlocuire inlocuire;
        // Called for texts and for member names. An empty optional means no change, which is how
        // the caller learns that no copy is needed.
        inlocuire.text = [](const QString &text) -> std::optional<QString> {
            if (!text.contains(QStringLiteral("TAINA")))
                return std::nullopt;
            return QString(text).replace(QStringLiteral("TAINA"), QStringLiteral("…"));
        };
        // Chooses by the member's name and gives a new value for it; the name itself stays.
        inlocuire.membru = [](const QString &cheie) -> std::optional<QJsonValue> {
            if (cheie == u"access_token")
                return QJsonValue(QString());
            return std::nullopt;
        };
        const QJsonObject original = QJsonDocument::fromJson(intrare).object();
        const std::optional<QJsonValue> rezultat = Json::inlocuieste(original, inlocuire);
        // The result must be absent when nothing matched and present otherwise; an unchanged copy
        // would fail the first row.
        QCOMPARE(rezultat.has_value(), !asteptat.isEmpty());
        if (rezultat)
            QCOMPARE(rezultat->toObject(), QJsonDocument::fromJson(asteptat).object());
        // QJsonObject shares its data between copies, so the input is parsed again for this check:
        // a replacement made in shared data would show up against the fresh value.
        QCOMPARE(original, QJsonDocument::fromJson(intrare).object());
    }
};

CORVALINA_TEST_MAIN(TestJson)
#include "tst_json.moc"
