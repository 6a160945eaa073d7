/*
 * Checks the preview command from request to files on disk. init() builds a campaign with photos
 * and covers in a temporary folder, trateaza() writes a request there and runs the command with
 * the services from servicii(), and each test then reads the answer JSON and the produced
 * pictures. The clock, the campaign list and the media choice are replaced, so names and picture
 * sizes are known beforehand. The helpers read m_campanie and m_folderFirma, so init() has to run
 * before them.
 */
#include "asteptaredetest.h"
#include "commands/comandaprevizualizare.h"
#include "commands/comenzidetest.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "platform/eroare.h"
#include "platform/temporar.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

namespace {

// Noise does not shrink under JPEG, so a prepared photo is never taken for a blank one.
QImage zgomot(int latime, int inaltime)
{
    QImage imagine(latime, inaltime, QImage::Format_RGB32);
    // The fixed seed gives the same pixels for a given size on each run, so a failure can be
    // repeated.
    QRandomGenerator generator(7);
    for (int y = 0; y < inaltime; ++y) {
        // Format_RGB32 keeps one 32-bit value per pixel, which is what makes this cast valid.
        auto *linie = reinterpret_cast<QRgb *>(imagine.scanLine(y));
        // RGB32 wants the top byte at 0xff; the random value fills only the lower 24 bits, so
        // 0x12345678 becomes 0xff345678.
        for (int x = 0; x < latime; ++x)
            linie[x] = 0xff000000u | (generator.generate() & 0xffffffu);
    }
    return imagine;
}

// A bare run of JSON objects without the enclosing brackets, handed to textCampanie() in init().
// z02 has no title on purpose, and the ids are what media() branches on.
const QString postariPrevizualizare = QStringLiteral(R"(
    {"id": "z01", "data": "2025-03-10", "retele": ["facebook", "instagram", "tiktok", "x"], "titlu": "Pâine cu maia 🥖"},
    {"id": "z02", "data": "2025-03-11", "retele": ["youtube", "tiktok"]},
    {"id": "z03", "data": "2025-03-12", "retele": ["facebook"], "titlu": "Fără poze"},
    {"id": "z04", "data": "2025-03-13", "retele": ["facebook"], "titlu": "Întreagă", "incadrare": "intreg"},
    {"id": "../z05", "data": "2025-03-14", "retele": ["facebook"], "titlu": "Id cu cale"})");

} // namespace

class TestComandaPrevizualizare : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folderFirma;
    Campanie m_campanie;

    // The media choice the way timed publishing would make it for each post.
    QCoro::Task<Programare::MediaPeRetele> media(PostareCampanie postare, Campanie campanie, QUuid id)
    {
        // A wrong business id would surface as this text in a post's "eroare" and break the
        // comparison of the lines.
        if (id != ComenziDeTest::idFirma)
            throw EroareConexiune("altă firmă");
        Programare::MediaPeRetele m;
        const QString folder = campanie.folder;
        if (postare.id == u"z01") {
            Programare::ImagineDePublicat decupaj;
            // 382 by 200 is exactly 1.91 to 1. The same crop is listed twice, so the command has
            // to number the files 1 and 2.
            decupaj.decupaj = zgomot(382, 200);
            m.imagini << Programare::ImaginiRetea{Retea::facebook, Proportie::r191x1, {decupaj, decupaj}};
            Programare::ImagineDePublicat fisier;
            // This picture comes from a file instead of a crop in memory, so the command has to
            // read the photo that init() saved.
            fisier.sursa = Programare::ImagineDePublicat::Sursa::fisier;
            fisier.fisier = folder + "/Fotografii/4x5/pâine 🥖.jpg";
            m.imagini << Programare::ImaginiRetea{Retea::instagram, Proportie::r4x5, {fisier}};
        } else if (postare.id == u"z02") {
            // The flag after the ratio decides the note: false gives "film: reel.mp4", true gives
            // the one about cutting on the centre. Only the film's name is checked; init() creates
            // no reel.mp4.
            m.filme << Programare::FilmPrevizualizat{Retea::tiktok, Proportie::r9x16, folder + "/Filme/reel.mp4", false,
                                                     folder + "/Coperți/reel.JPG"};
            // A cover outside the campaign folder is not sent, so it counts as none.
            m.filme << Programare::FilmPrevizualizat{Retea::youtube, Proportie::r16x9, folder + "/Filme/reel.mp4", true,
                                                     m_dir.path() + "/în afară.jpg"};
        } else if (postare.id == u"z03") {
            // The text is expected as the error of z03 alone: it gets no network lines, and the
            // posts after it are still prepared.
            throw EroareConexiune("Postarea nu are fotografii.");
        } else {
            // Serves both z04 and "../z05". They get the same crop, so the white background note
            // on z04 can come only from its "incadrare" in the campaign.
            Programare::ImagineDePublicat decupaj;
            decupaj.decupaj = zgomot(200, 200);
            m.imagini << Programare::ImaginiRetea{Retea::facebook, Proportie::r1x1, {decupaj}};
        }
        co_return m;
    }

    // Starts from the application's set and replaces only what would make the result vary. The
    // lambdas hold this, so the services must not outlive the test object.
    ComandaPrevizualizare::Servicii servicii()
    {
        ComandaPrevizualizare::Servicii s = ComandaPrevizualizare::Servicii::aplicatiei();
        s.demo = false;
        // The name of the request taken aside is made from this moment: 09:30:05 on 1 March 2025
        // gives "previzualizeaza-2025-03-01 09-30-05.json".
        s.acum = [] { return QDateTime(QDate(2025, 3, 1), QTime(9, 30, 5)); };
        s.campanii = [this] { return QList<Campanie>{m_campanie}; };
        // A plain lambda that passes on the member coroutine's task. The coroutine takes its
        // arguments by value, so they stay alive in its frame while it is suspended.
        s.mediaPeRetele = [this](PostareCampanie p, Campanie c, QUuid id) { return media(p, c, id); };
        return s;
    }

    // The request has to be on disk before verificaCereri() looks for it. Tests read the answer
    // right after this returns.
    void trateaza(const QByteArray &cerere)
    {
        scrieFisier(m_campanie.folder + "/previzualizeaza.json", cerere);
        asteapta(ComandaPrevizualizare::verificaCereri(ComenziDeTest::oFirma(m_folderFirma), servicii()));
    }

    // Builds the path and creates nothing, so folderStricat() can put a file or a link there
    // first.
    QString previzualizare() const { return m_campanie.folder + "/previzualizare"; }

    // One line per post: "id|titlu|eroare" and one per network: "  retea format fel [fisiere] nota".
    static QStringList rezumat(const QJsonObject &r)
    {
        QStringList linii;
        for (const QJsonValue &p : r.value("postari").toArray()) {
            const QJsonObject o = p.toObject();
            // A missing title shows as "-" and an empty one as nothing, which tells z99, not in
            // the campaign, from z02, which is there without a title.
            linii << o.value("id").toString() + "|" + (o.contains("titlu") ? o.value("titlu").toString() : "-") + "|"
                         + o.value("eroare").toString();
            for (const QJsonValue &v : o.value("retele").toArray()) {
                const QJsonObject retea = v.toObject();
                QStringList fisiere;
                for (const QJsonValue &f : retea.value("fisiere").toArray())
                    fisiere << f.toString();
                // The space after the bracket is written even when the note is empty, so expected
                // lines without a note end in a space.
                linii << "  " + retea.value("retea").toString() + " " + retea.value("format").toString() + " "
                             + retea.value("fel").toString() + " [" + fisiere.join(", ") + "] "
                             + retea.value("nota").toString();
            }
        }
        return linii;
    }

private slots:
    // Qt Test calls this before each test function and each data row, so no row sees the files of
    // the one before.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Removes the temporary folder itself too; the mkpath() calls below bring back missing
        // parents.
        QDir(m_dir.path()).removeRecursively();
        m_folderFirma = m_dir.path() + "/Brutăria Ană 🇷🇴";
        m_campanie = ComenziDeTest::campanie(m_folderFirma, "Martie 🌷",
                                             ComenziDeTest::textCampanie(postariPrevizualizare, "Brutaria Ana 🇷🇴"));
        QDir().mkpath(m_campanie.folder + "/Fotografii/4x5");
        QVERIFY(zgomot(600, 750).save(m_campanie.folder + "/Fotografii/4x5/pâine 🥖.jpg"));
        QDir().mkpath(m_campanie.folder + "/Coperți");
        QVERIFY(zgomot(90, 160).save(m_campanie.folder + "/Coperți/reel.JPG", "JPG"));
        // This file does exist, so the YouTube cover can be refused only for lying outside the
        // campaign.
        QVERIFY(zgomot(90, 160).save(m_dir.path() + "/în afară.jpg"));
    }

    void previzualizeazaPostarile()
    {
        // The ids missing from the campaign come first in the answer, z98 included although it is
        // asked for last; the others keep the order of the request. The extra "nota" key must not
        // cause an error.
        trateaza(R"({"postari": ["z99", "z01", "z02", "z03", "z04", "../z05", "z98"], "nota": "👩‍👩‍👧"})");
        const QJsonObject r = ComenziDeTest::raspuns(previzualizare() + "/previzualizare-raspuns.json");
        QCOMPARE(r.value("cerere").toString(), QString("previzualizeaza-2025-03-01 09-30-05.json"));
        QVERIFY(!r.contains("eroare"));
        // z01 asks for four networks and media() returns two, so the other two are named in its
        // error while its previews are still made. The ratio reads 1,91:1 in the answer but 1.91x1
        // in file names.
        QCOMPARE(rezumat(r), QStringList({
            "z99|-|Nu există în campanie.",
            "z98|-|Nu există în campanie.",
            "z01|Pâine cu maia 🥖|Nu pleacă automat (neprogramabile sau neconectate): tiktok, x.",
            "  facebook 1,91:1 foto [z01 facebook 1.91x1 1.jpg, z01 facebook 1.91x1 2.jpg] ",
            "  instagram 4:5 foto [z01 instagram 4x5 1.jpg] fotografii_format, întregi",
            "z02||",
            "  tiktok 9:16 film [z02 tiktok 9x16 film coperta.jpg] film: reel.mp4",
            "  youtube 16:9 film [] filmul se taie pe centru din reel.mp4; fără copertă",
            "z03|Fără poze|Postarea nu are fotografii.",
            "z04|Întreagă|",
            "  facebook 1:1 foto [z04 facebook 1x1 1.jpg] întreagă pe fundal alb",
            "../z05|Id cu cale|",
            "  facebook 1:1 foto [z05 facebook 1x1 1.jpg] ",
        }));

        // Prepared JPEGs of the crops' sizes, moved out of the temporary folder; the cover copied.
        QCOMPARE(QImage(previzualizare() + "/z01 facebook 1.91x1 2.jpg").size(), QSize(382, 200));
        QCOMPARE(QImage(previzualizare() + "/z01 instagram 4x5 1.jpg").size(), QSize(600, 750));
        // Equal bytes show that the cover was not encoded again, although its suffix went from
        // .JPG to .jpg.
        QCOMPARE(continut(previzualizare() + "/z02 tiktok 9x16 film coperta.jpg"),
                 continut(m_campanie.folder + "/Coperți/reel.JPG"));
        QVERIFY(QFileInfo::exists(m_campanie.folder + "/Coperți/reel.JPG"));
        // Looks at the whole temporary folder, so a JPEG left there by anything else fails it as
        // well.
        QCOMPARE(QDir(Temporar::folder()).entryList({"*.jpg"}, QDir::Files), QStringList());
        // An id that looks like a path stays one file name inside the folder.
        QVERIFY(!QFileInfo::exists(m_campanie.folder + "/z05 facebook 1x1 1.jpg"));
    }

    void toateSiListaGoala_data()
    {
        QTest::addColumn<QByteArray>("cerere");
        QTest::addColumn<QStringList>("iduri");
        // The word is accepted with a capital letter and brings the posts in campaign order, z03
        // included although its media fails.
        QTest::newRow("Toate") << QByteArray(R"({"postari": "Toate"})")
                               << QStringList{"z01", "z02", "z03", "z04", "../z05"};
        // An empty list is a valid request for nothing and must not be read as all posts.
        QTest::newRow("lista goala") << QByteArray(R"({"postari": []})") << QStringList();
    }
    void toateSiListaGoala()
    {
        QFETCH(QByteArray, cerere);
        QFETCH(QStringList, iduri);
        trateaza(cerere);
        const QJsonObject r = ComenziDeTest::raspuns(previzualizare() + "/previzualizare-raspuns.json");
        QStringList gasite;
        for (const QJsonValue &p : r.value("postari").toArray())
            gasite << p.toObject().value("id").toString();
        QCOMPARE(gasite, iduri);
    }

    void folderStricat_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<QByteArray>("cerere");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("fisier in locul folderului") << "fisier" << QByteArray(R"({"postari": ["z01", "z99"]})")
                                                    << "Folderul „previzualizare” nu se poate crea: în locul lui există un fișier.";
        QTest::newRow("legatura spre alt folder") << "legatura" << QByteArray(R"({"postari": "toate"})")
                                                  << "Folderul „previzualizare” nu se poate crea: în locul lui este o legătură, nu un folder.";
        // Both the request and the folder are bad here; the error about the request is the one
        // reported.
        QTest::newRow("cerere stricata, fisier in loc") << "fisier" << QByteArray(R"({"postari": 5})")
                                                        << R"(Fișierul nu se poate citi: cheia „postari” nu are tipul potrivit. Forma: {"postari": ["z01"] sau "toate"}.)";
    }
    // The request is already taken aside, so the answer that says why goes beside it; nothing
    // goes through a link to outside the campaign.
    void folderStricat()
    {
        QFETCH(QString, fel);
        QFETCH(QByteArray, cerere);
        QFETCH(QString, eroare);
        // The target of the link, outside the campaign folder. It must still be empty at the end.
        const QString afara = m_dir.path() + "/altundeva";
        QVERIFY(QDir().mkpath(afara));
        if (fel == u"fisier")
            scrieFisier(previzualizare(), "nu e folder");
        else
            QVERIFY(QFile::link(afara, previzualizare()));

        trateaza(cerere);

        const QJsonObject r = ComenziDeTest::raspuns(m_campanie.folder + "/previzualizare-raspuns.json");
        QCOMPARE(r.value("eroare").toString(), eroare);
        QCOMPARE(r.value("cerere").toString(), QString("previzualizeaza-2025-03-01 09-30-05.json"));
        QVERIFY(QDir(afara).isEmpty());
        if (fel == u"fisier")
            QCOMPARE(continut(previzualizare()), QByteArray("nu e folder"));
    }

    // A file planted under a preview name as a link is replaced, its target left alone.
    void legaturaPlantataInlocuita()
    {
        QVERIFY(QDir().mkpath(previzualizare()));
        const QString tinta = m_dir.path() + "/victimă.txt";
        scrieFisier(tinta, "neatins");
        // The links bear the exact names the command is about to write, one for the picture and
        // one for the answer. Writing through either would change the target's text.
        QVERIFY(QFile::link(tinta, previzualizare() + "/z04 facebook 1x1 1.jpg"));
        QVERIFY(QFile::link(tinta, previzualizare() + "/previzualizare-raspuns.json"));
        trateaza(R"({"postari": ["z04"]})");
        QCOMPARE(continut(tinta), QByteArray("neatins"));
        QVERIFY(!QFileInfo(previzualizare() + "/z04 facebook 1x1 1.jpg").isSymLink());
        // 200 by 200 is the crop from media(), so the name now holds the real picture.
        QCOMPARE(QImage(previzualizare() + "/z04 facebook 1x1 1.jpg").size(), QSize(200, 200));
        QCOMPARE(ComenziDeTest::raspuns(previzualizare() + "/previzualizare-raspuns.json").value("postari").toArray().size(), 1);
    }
};

// The class is defined in a .cpp file, so the moc output for its Q_OBJECT has to be included after
// it.
CORVALINA_TEST_MAIN(TestComandaPrevizualizare)
#include "tst_comandaprevizualizare.moc"
