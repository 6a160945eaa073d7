/*
 * Checks a firm's media library on real files: what gets listed and in which order, how
 * publication dates are kept in .publicate.json, how files are added without duplicates, and how
 * thumbnails are made. Each test gets a fresh temporary main folder and a firm "Ana" from init,
 * and cleanup removes both. The paths reach the library through the process-wide settings, so init
 * has to reset these before it creates the firm's folders. Asynchronous calls are waited for on
 * the spot, so the checks after them see finished work.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "imaginidetest.h"
#include "simultandetest.h"
#include "model/biblioteca.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/setari.h"

#include <QFile>
#include <QJsonObject>
#include <QThread>
#include <qcoro/qcorotask.h>

#include <sys/stat.h>

namespace {
using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

QStringList nume(const QList<ElementBiblioteca> &elemente, const QString &prefix)
{
    QStringList rezultat;
    for (const auto &e : elemente)
        rezultat << e.url.mid(prefix.size() + 1) + (e.publicat ? u'@' + *e.publicat : QString());
    return rezultat;
}
} // namespace

class TestBiblioteca : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    Firma *m_firma = nullptr;
    QString m_folder;

private slots:
    // Qt Test calls this before each test function. The main folder must be set before the firm's
    // folders are prepared under it, and the licensed library is cleared because folderulLicentiat
    // leaves it set in the shared settings.
    void init()
    {
        m_dir = new QTemporaryDir;
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_dir->path());
        Setari::instanta().sterge(QStringLiteral("librarieLicentiata"));
        m_firma = new Firma(QStringLiteral("Ana"), {});
        Foldere::pregatesteFolderFirma(*m_firma);
        m_folder = m_dir->path() + QStringLiteral("/Ana");
    }
    // Runs after each test, even a failed one. Deleting the QTemporaryDir also removes the files
    // the test wrote.
    void cleanup()
    {
        delete m_firma;
        delete m_dir;
    }

    void listareaOrdineSiDatePublicate()
    {
        const QString foto = m_folder + QStringLiteral("/Fotografii");
        scrieFisier(foto + QStringLiteral("/vechi.jpg"), "1");
        // The pauses give the photos distinct modification times, as the listing is expected
        // newest first: the file written first comes last.
        QThread::msleep(20);
        scrieFisier(foto + QStringLiteral("/vara/MARE.JPG"), "2");
        QThread::msleep(20);
        scrieFisier(foto + QStringLiteral("/nou.png"), "3");
        // None of the next three may be listed among the photos: a film, a hidden file, and a
        // normal name inside a hidden folder.
        scrieFisier(foto + QStringLiteral("/film.mp4"), "nu e foto");
        scrieFisier(foto + QStringLiteral("/.ascuns.jpg"), "ascuns");
        scrieFisier(foto + QStringLiteral("/.cache/in-ascuns.jpg"), "ascuns");
        scrieFisier(m_folder + QStringLiteral("/Filme/clip.MOV"), "film");

        // Outside photo and one of the library, published together.
        const QString afara = m_dir->path() + QStringLiteral("/afara.jpg");
        scrieFisier(afara, "x");
        // An earlier mark is already in the file, so the test can tell adding a mark from
        // overwriting them all.
        scrieFisier(m_folder + QStringLiteral("/.publicate.json"), R"({"Fotografii/vechi.jpg": "01.02.2024"})");
        // Marks are keyed by the path relative to the firm's folder, so the photo outside it gets
        // none. The date is stored as day.month.year with leading zeros: 9 March 2025 becomes
        // "09.03.2025".
        Biblioteca::marcheazaPublicate({foto + QStringLiteral("/vara/MARE.JPG"), afara}, *m_firma,
                                       QDateTime(QDate(2025, 3, 9), QTime(12, 0)));
        const QJsonObject publicate = QJsonDocument::fromJson(continut(m_folder + QStringLiteral("/.publicate.json"))).object();
        QCOMPARE(publicate, QJsonObject({{"Fotografii/vechi.jpg", "01.02.2024"}, {"Fotografii/vara/MARE.JPG", "09.03.2025"}}));

        QCOMPARE(nume(Biblioteca::elemente(CategorieBiblioteca::fotografii, *m_firma), foto),
                 QStringList({"nou.png", "vara/MARE.JPG@09.03.2025", "vechi.jpg@01.02.2024"}));
        QCOMPARE(nume(Biblioteca::elemente(CategorieBiblioteca::filme, *m_firma), m_folder + QStringLiteral("/Filme")),
                 QStringList({"clip.MOV"}));

        // A mark that is no text shows no date and goes back as it was; the others still show.
        scrieFisier(m_folder + QStringLiteral("/.publicate.json"),
                    QStringLiteral(R"({"Fotografii/vechi.jpg": {"zi":"01.02.2024 🇷🇴"}, "Fotografii/vara/MARE.JPG": "09.03.2025"})").toUtf8());
        QCOMPARE(nume(Biblioteca::elemente(CategorieBiblioteca::fotografii, *m_firma), foto),
                 QStringList({"nou.png", "vara/MARE.JPG@09.03.2025", "vechi.jpg"}));
        Biblioteca::marcheazaPublicate({foto + QStringLiteral("/nou.png")}, *m_firma, QDateTime(QDate(2025, 4, 1), QTime(8, 0)));
        // Compares raw bytes instead of parsed JSON: the foreign value must keep its own compact
        // spelling, although the writer puts spaces around the colon after the key.
        QVERIFY(continut(m_folder + QStringLiteral("/.publicate.json"))
                    .contains(QStringLiteral(R"("Fotografii/vechi.jpg" : {"zi":"01.02.2024 🇷🇴"})").toUtf8()));
        QCOMPARE(nume(Biblioteca::elemente(CategorieBiblioteca::fotografii, *m_firma), foto),
                 QStringList({"nou.png@01.04.2025", "vara/MARE.JPG@09.03.2025", "vechi.jpg"}));
    }

    // Years of publications take the marks past the size readers once stopped at: they still
    // show, and a new mark still keeps every earlier one.
    void marciMultePastrate()
    {
        const QString foto = m_folder + QStringLiteral("/Fotografii");
        scrieFisier(foto + QStringLiteral("/Tort 🎂 de ziua României 🇷🇴.jpg"), "1");
        QThread::msleep(20);
        scrieFisier(foto + QStringLiteral("/nou.png"), "2");
        const QString cale = m_folder + QStringLiteral("/.publicate.json");
        // The enlarged content must still parse to this single mark, since the comparison at the
        // end of the test accepts exactly two marks, this one and the new one.
        scrieFisier(cale, FisiereDeTest::pesteLimitaVeche(R"({"Fotografii/Tort 🎂 de ziua României 🇷🇴.jpg": "01.12.2024"})"));

        QCOMPARE(nume(Biblioteca::elemente(CategorieBiblioteca::fotografii, *m_firma), foto),
                 QStringList({"nou.png", "Tort 🎂 de ziua României 🇷🇴.jpg@01.12.2024"}));
        Biblioteca::marcheazaPublicate({foto + QStringLiteral("/nou.png")}, *m_firma, QDateTime(QDate(2025, 4, 1), QTime(8, 0)));
        QCOMPARE(QJsonDocument::fromJson(continut(cale)).object(),
                 QJsonObject({{"Fotografii/Tort 🎂 de ziua României 🇷🇴.jpg", "01.12.2024"}, {"Fotografii/nou.png", "01.04.2025"}}));
    }

    // Marks that cannot be read show as none, and a new mark leaves the file for a later one
    // instead of replacing every earlier mark.
    void marciNecititeRaman()
    {
        const QString foto = m_folder + QStringLiteral("/Fotografii");
        scrieFisier(foto + QStringLiteral("/nou.png"), "1");
        const QString cale = m_folder + QStringLiteral("/.publicate.json");
        // /dev/zero never ends and holds no JSON, so the marks cannot be read. The link also
        // serves as a witness: a save that replaced the file would put a regular file in its
        // place.
        QVERIFY(QFile::link("/dev/zero", cale));
        QCOMPARE(nume(Biblioteca::elemente(CategorieBiblioteca::fotografii, *m_firma), foto), QStringList({"nou.png"}));
        Biblioteca::marcheazaPublicate({foto + QStringLiteral("/nou.png")}, *m_firma, QDateTime(QDate(2025, 4, 1), QTime(8, 0)));
        QCOMPARE(QFileInfo(cale).symLinkTarget(), QStringLiteral("/dev/zero"));
    }

    // Foldere::pregatesteFolderFirma is not called for this firm. Listing it must give an empty
    // result, and no path counts as being in its folder.
    void firmaFaraFolder()
    {
        Firma fara(QStringLiteral("Fără"), {});
        QVERIFY(Biblioteca::elemente(CategorieBiblioteca::fotografii, fara).isEmpty());
        QVERIFY(!Biblioteca::esteInFolderFirma(m_folder + QStringLiteral("/Fotografii/a.jpg"), fara));
    }

    void folderulLicentiat()
    {
        // Three categories exist without a licensed library. Once the setting names a real folder,
        // a further one appears at the end.
        QCOMPARE(Biblioteca::categoriiDisponibile().size(), 3);
        const QString lic = m_dir->path() + QStringLiteral("/licentiate");
        scrieFisier(lic + QStringLiteral("/a.jpg"), "a");
        scrieFisier(lic + QStringLiteral("/b.mp4"), "b");
        scrieFisier(lic + QStringLiteral("/c.txt"), "c");
        Setari::instanta().seteaza(QStringLiteral("librarieLicentiata"), lic);
        QCOMPARE(Biblioteca::categoriiDisponibile().last(), CategorieBiblioteca::licentiate);
        QStringList gasite = nume(Biblioteca::elemente(CategorieBiblioteca::licentiate, *m_firma), lic);
        // The files were written without pauses, so their order by time is not certain; sorting
        // makes the comparison stable.
        gasite.sort();
        QCOMPARE(gasite, QStringList({"a.jpg", "b.mp4"}));

        // A setting that points to a file instead of a folder counts as no library: the category
        // disappears and the list is empty.
        Setari::instanta().seteaza(QStringLiteral("librarieLicentiata"), lic + QStringLiteral("/a.jpg"));
        QCOMPARE(Biblioteca::categoriiDisponibile().size(), 3);
        QVERIFY(Biblioteca::elementeLicentiate().isEmpty());
    }

    void adaugareaCopiazaFaraDubluri()
    {
        const QString sursa = m_dir->path() + QStringLiteral("/surse");
        scrieFisier(sursa + QStringLiteral("/poza.jpg"), "AAAA");
        // Adding runs in the background, so each call is waited for before the next; otherwise the
        // second could look for duplicates before the first copy exists. The second call finds the
        // same bytes and adds nothing.
        Biblioteca::adauga(sursa + QStringLiteral("/poza.jpg"), *m_firma, std::nullopt).waitForFinished();
        Biblioteca::adauga(sursa + QStringLiteral("/poza.jpg"), *m_firma, std::nullopt).waitForFinished();
        const QString foto = m_folder + QStringLiteral("/Fotografii");
        QCOMPARE(QDir(foto).entryList(QDir::Files), QStringList{"poza.jpg"});

        // Same name and same size, other bytes: a different photo, kept beside.
        scrieFisier(sursa + QStringLiteral("/poza.jpg"), "BBBB");
        Biblioteca::adauga(sursa + QStringLiteral("/poza.jpg"), *m_firma, std::nullopt).waitForFinished();
        // The copies are numbered in the order they arrive: "BBBB" became "poza 2.jpg", so these
        // six bytes become "poza 3.jpg". In the expected list "poza.jpg" comes last because a
        // space sorts before a point.
        scrieFisier(sursa + QStringLiteral("/poza.jpg"), "CCCCCC");
        Biblioteca::adauga(sursa + QStringLiteral("/poza.jpg"), *m_firma, std::nullopt).waitForFinished();
        QCOMPARE(QDir(foto).entryList(QDir::Files, QDir::Name), QStringList({"poza 2.jpg", "poza 3.jpg", "poza.jpg"}));
        QCOMPARE(continut(foto + QStringLiteral("/poza 2.jpg")), QByteArray("BBBB"));

        scrieFisier(sursa + QStringLiteral("/coperta.png"), "c");
        Biblioteca::adauga(sursa + QStringLiteral("/coperta.png"), *m_firma, CategorieBiblioteca::coperti).waitForFinished();
        QVERIFY(QFileInfo::exists(m_folder + QStringLiteral("/Coperți/coperta.png")));
        // Neither a text file nor a photo that is already in the library may add anything, so the
        // folder still holds three files at the end.
        scrieFisier(sursa + QStringLiteral("/nota.txt"), "t");
        Biblioteca::adauga(sursa + QStringLiteral("/nota.txt"), *m_firma, std::nullopt).waitForFinished();
        Biblioteca::adauga(foto + QStringLiteral("/poza.jpg"), *m_firma, std::nullopt).waitForFinished();
        QCOMPARE(QDir(foto).entryList(QDir::Files).size(), 3);
    }

    void copiiSimultaneCuAcelasiNumeAjungToate()
    {
        // Twelve different photos, all named "poza.jpg", dropped at the same moment.
        constexpr int numar = 12;
        QStringList surse;
        QSet<QByteArray> asteptate;
        for (int i = 0; i < numar; ++i) {
            const QString sursa = m_dir->path() + QStringLiteral("/sursa-%1/poza.jpg").arg(i);
            // The number makes each content different, and the repetition makes it large: 46 bytes
            // for a one-digit number, times 4096, is about 188 KB per photo.
            const QByteArray date = QStringLiteral("Plaja de la Vama Veche 🇷🇴👍🏽 nr. %1 ").arg(i).toUtf8().repeated(4096);
            scrieFisier(sursa, date);
            surse << sursa;
            asteptate.insert(date);
        }
        const QString foto = m_folder + QStringLiteral("/Fotografii");
        // The lambda uses local variables by reference and the checks follow at once, so all the
        // copies must be finished when this call returns.
        ruleazaDeodata(numar, [&](int i) { Biblioteca::copiaza(surse.at(i), foto); });

        QStringList asteptateNume{QStringLiteral("poza.jpg")};
        for (int n = 2; n <= numar; ++n)
            asteptateNume << QStringLiteral("poza %1.jpg").arg(n);
        // Hidden files are listed too, so a temporary file left behind by a copy would break the
        // comparison.
        QStringList gasite = QDir(foto).entryList(QDir::Files | QDir::Hidden);
        // Which photo gets which number depends on timing, so only the set of names is checked.
        // Both lists need the same sort, as text order puts "poza 10.jpg" before "poza 2.jpg".
        gasite.sort();
        asteptateNume.sort();
        QCOMPARE(gasite, asteptateNume);
        // Twelve names together with twelve different contents mean each photo arrived whole and
        // exactly once; an overwritten or mixed copy would make the sets differ.
        QSet<QByteArray> continuturi;
        for (const QString &nume : gasite)
            continuturi.insert(continut(foto + u'/' + nume));
        QCOMPARE(continuturi, asteptate);
    }

    void miniatura()
    {
        const QString cale = ImaginiDeTest::scrie(m_dir->path() + QStringLiteral("/mare.jpg"), 400, 200);
        // QCoro::waitFor runs an event loop until the coroutine ends, so the result can be checked
        // on the next line.
        const auto imagine = QCoro::waitFor(Biblioteca::miniatura(cale, 100));
        QVERIFY(imagine);
        // The limit applies to the longer side and the proportions are kept: 400 x 200 with a
        // limit of 100 gives 100 x 50.
        QCOMPARE(imagine->size(), QSize(100, 50));
        // Neither of these two files was created in this test's folder, and the answer must be an
        // empty result, not a blank image.
        QVERIFY(!QCoro::waitFor(Biblioteca::miniatura(m_dir->path() + QStringLiteral("/lipsa.jpg"), 100)));
        QVERIFY(!QCoro::waitFor(Biblioteca::miniatura(m_dir->path() + QStringLiteral("/film.mp4"), 100)));
    }
};

CORVALINA_TEST_MAIN(TestBiblioteca)
#include "tst_biblioteca.moc"
