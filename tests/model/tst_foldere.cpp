/*
 * Tests how Foldere names, creates, renames and fills the folder of a business on a real disk.
 * Each test gets a fresh temporary directory with a main folder inside, whose path goes into the
 * shared Setari object that Foldere reads. The tests build Firma objects, call Foldere, then look
 * both at the files and at the folder name kept in the Firma. Refusals are compared by their
 * message text, so a changed wording fails here.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "imaginidetest.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "teavadetest.h"
#include "platform/eroare.h"
#include "platform/setari.h"

#include <QDirIterator>
#include <QFile>

namespace {
using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

// Runs f and returns the text of the Eroare it throws, or an empty string if it throws none, so
// comparing with an expected message also fails when nothing was refused. Exceptions of other
// types pass through.
template <typename Functie>
QString mesajEroareFoldere(Functie f)
{
    try {
        f();
    } catch (const Eroare &e) {
        return e.errorDescription();
    }
    return QString();
}
} // namespace

class TestFoldere : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // Lies one level below the temporary directory, which leaves room beside it for logo sources
    // and missing folders without adding entries to the main folder.
    QString m_principal;

private slots:
    void init()
    {
        // init() runs before each test function and each data row, so no row sees folders made by
        // another.
        m_dir = new QTemporaryDir;
        m_principal = m_dir->path() + QStringLiteral("/Principal");
        QDir().mkpath(m_principal);
        // The settings object outlives a test, and one test below empties this key and then points
        // it to a missing folder, so it must be set again each time.
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_principal);
        // The tests compare the whole list of business folders, so it has to start empty.
        Setari::instanta().sterge(QStringLiteral("foldereFirme"));
    }
    void cleanup()
    {
        delete m_dir;
    }

    void numeleDeFolderAlFirmei_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QString>("folder");
        // The outer blanks and the leading dot are dropped, then the slash and the colon each
        // become a dash, giving "Ana-Bob-Cafe".
        QTest::newRow("separatori si puncte") << "  .Ana/Bob:Cafe  " << "Ana-Bob-Cafe";
        // Nothing is left after the trimming, so a fallback name is used instead of an empty one,
        // which would mean the main folder itself.
        QTest::newRow("doar blancuri si puncte") << " . . " << "Firmă fără nume";
        QTest::newRow("punct punct") << ".." << "Firmă fără nume";
        // With the slashes turned into dashes and the leading dots dropped, the ".." left in the
        // middle is ordinary text inside one name and no longer climbs.
        QTest::newRow("urcare in parinte") << "../../etc" << "-..-etc";
        QTest::newRow("diacritice si majuscule raman") << "Țesătorie Ană" << "Țesătorie Ană";
    }
    void numeleDeFolderAlFirmei()
    {
        QFETCH(QString, nume);
        QFETCH(QString, folder);
        const QString rezultat = Foldere::numeFolderPentru(nume);
        QCOMPARE(rezultat, folder);
        // Holds for every row: the result is a single path component and is neither hidden nor
        // "..".
        QVERIFY(!rezultat.contains(u'/'));
        QVERIFY(!rezultat.startsWith(u'.'));
    }

    void numeLiberUrmatorulNumar()
    {
        QDir(m_principal).mkdir(QStringLiteral("Ana"));
        // Numbering starts at 2, the bare name being the first.
        QCOMPARE(Foldere::numeFolderLiber(QStringLiteral("Ana"), m_principal), QStringLiteral("Ana 2"));
        scrieFisier(m_principal + QStringLiteral("/Ana 2"), "un fișier ocupă și el numele");
        QCOMPARE(Foldere::numeFolderLiber(QStringLiteral("Ana"), m_principal), QStringLiteral("Ana 3"));
    }

    void pregatireaFaceSubfoldereleSiRetineFolderul()
    {
        Firma a(QStringLiteral("Ana"), {}), b(QStringLiteral("Bob"), {}), c(QStringLiteral("Cafe"), {});
        Foldere::pregatesteFolderFirma(a);
        Foldere::pregatesteFolderFirma(b);
        Foldere::pregatesteFolderFirma(c);
        for (const char *sub : {"Campanii", "Fotografii", "Filme", "Coperți"})
            QVERIFY(QFileInfo(m_principal + QStringLiteral("/Ana/") + QString::fromUtf8(sub)).isDir());
        // The list holds resolved paths, so the expected ones are resolved too, in case the
        // temporary directory lies behind a link. This must happen while the folders exist, since
        // canonicalFilePath() gives an empty string for a missing one.
        const QString ra = QFileInfo(m_principal + QStringLiteral("/Ana")).canonicalFilePath();
        const QString rb = QFileInfo(m_principal + QStringLiteral("/Bob")).canonicalFilePath();
        const QString rc = QFileInfo(m_principal + QStringLiteral("/Cafe")).canonicalFilePath();
        QCOMPARE(Foldere::foldereFirme(), QStringList({ra, rb, rc}));

        // Preparing a known folder again moves it to the end without a duplicate: a, b, c becomes
        // b, c, a.
        Foldere::pregatesteFolderFirma(a);
        QCOMPARE(Foldere::foldereFirme(), QStringList({rb, rc, ra}));

        // A folder gone from the disk leaves the list at the next preparation: b, c, a loses b,
        // then c moves to the end, giving a, c.
        QDir(rb).removeRecursively();
        Foldere::pregatesteFolderFirma(c);
        QCOMPARE(Foldere::foldereFirme(), QStringList({ra, rc}));
    }

    void pregatireaRefuzaCeNuSePoate()
    {
        scrieFisier(m_principal + QStringLiteral("/Ana"), "nu e folder");
        Firma ana(QStringLiteral("Ana"), {});
        // With the folder name already set, the preparation must use exactly that name and refuse,
        // not move on to "Ana 2".
        ana.setNumeFolder(QStringLiteral("Ana"));
        QCOMPARE(mesajEroareFoldere([&] { Foldere::pregatesteFolderFirma(ana); }),
                 QStringLiteral("În folderul principal există un fișier cu numele „Ana”, nu un folder."));
        QCOMPARE(ana.numeFolder(), QStringLiteral("Ana"));

        Firma proprie(QStringLiteral("Bob"), {});
        // The parent is missing as well, as with a drive that is not mounted.
        const QString lipsa = m_dir->path() + QStringLiteral("/disc-deconectat/Bob");
        proprie.setCaleFolderPropriu(lipsa);
        QCOMPARE(mesajEroareFoldere([&] { Foldere::pregatesteFolderFirma(proprie); }),
                 QStringLiteral("Folderul de lucru ales nu mai este disponibil: %1. Alege-l din nou din Setări.").arg(lipsa));
        // The chosen path is still reported after the refusal, and the next check shows it was not
        // created: a new empty folder there would hide that the real one is missing.
        QCOMPARE(Foldere::folderFirma(proprie), std::optional<QString>(lipsa));
        QVERIFY(!QFileInfo::exists(lipsa));

        // An empty text in the settings counts as no folder chosen, which has another message than
        // a chosen folder that is missing, tested below.
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), QString());
        QVERIFY(!Foldere::folderPrincipal());
        Firma noua(QStringLiteral("Noua"), {});
        QCOMPARE(mesajEroareFoldere([&] { Foldere::pregatesteFolderFirma(noua); }),
                 QStringLiteral("Nu este ales folderul principal."));

        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_dir->path() + QStringLiteral("/NAS"));
        QVERIFY(mesajEroareFoldere([&] { Foldere::pregatesteFolderFirma(noua); })
                    .startsWith(QStringLiteral("Folderul principal nu este disponibil: ")));
    }

    void redenumirea_data()
    {
        QTest::addColumn<QString>("numeNou");
        QTest::addColumn<QStringList>("existente");
        QTest::addColumn<QString>("tinta");
        // Where the disk ignores case, the business's own folder already answers to "ANA"; it must
        // not count as taken, or the result would be "ANA 2".
        QTest::newRow("doar literele") << "ANA" << QStringList() << "ANA";
        // On a case-sensitive disk ANA may be another business's folder: it must survive.
        QTest::newRow("doar literele, alt folder ANA") << "ANA" << QStringList{"ANA"} << "ANA 2";
        QTest::newRow("alt nume ocupat") << "Maria" << QStringList{"Maria"} << "Maria 2";
        QTest::newRow("alt nume liber") << "Maria" << QStringList() << "Maria";
    }
    void redenumirea()
    {
        QFETCH(QString, numeNou);
        QFETCH(QStringList, existente);
        QFETCH(QString, tinta);
        // The other folders are made before the business gets its own, each with a file whose
        // content shows at the end that nothing was overwritten or merged.
        for (const QString &e : existente)
            scrieFisier(m_principal + u'/' + e + QStringLiteral("/al-altcuiva.txt"), "păstrează-mă");
        Firma firma(QStringLiteral("Ana"), {});
        Foldere::pregatesteFolderFirma(firma);
        scrieFisier(m_principal + QStringLiteral("/Ana/Campanii/nota.txt"), "a Anei");

        // Changing the name leaves numeFolder at "Ana", which is how the renaming still finds the
        // old folder.
        firma.setNume(numeNou);
        Foldere::redenumesteFolderFirma(firma);
        QCOMPARE(firma.numeFolder(), tinta);
        // The note written under the old name is found under the new one, so the folder was moved
        // and not made anew.
        QCOMPARE(continut(m_principal + u'/' + tinta + QStringLiteral("/Campanii/nota.txt")), QByteArray("a Anei"));
        QVERIFY(!QFileInfo::exists(m_principal + QStringLiteral("/Ana")));
        for (const QString &e : existente)
            QCOMPARE(continut(m_principal + u'/' + e + QStringLiteral("/al-altcuiva.txt")), QByteArray("păstrează-mă"));
    }

    void redenumireaFaraFolderIlCreeaza()
    {
        Firma firma(QStringLiteral("Ana"), {});
        // The business remembers a folder that was never made on disk: there is nothing to move,
        // so the renaming must create the new folder with its subfolders.
        firma.setNumeFolder(QStringLiteral("Ana"));
        firma.setNume(QStringLiteral("Maria"));
        Foldere::redenumesteFolderFirma(firma);
        QCOMPARE(firma.numeFolder(), QStringLiteral("Maria"));
        QVERIFY(QFileInfo(m_principal + QStringLiteral("/Maria/Campanii")).isDir());
    }

    void sigla()
    {
        Firma firma(QStringLiteral("Ana"), {});
        const QString sursa = ImaginiDeTest::scrie(m_dir->path() + QStringLiteral("/Sigla.PNG"), 8, 8);
        const QString veche = ImaginiDeTest::scrie(m_dir->path() + QStringLiteral("/veche.jpg"), 4, 4);
        // No folder was prepared beforehand: the import has to create "Ana" itself before it can
        // place the logo.
        Foldere::importaSigla(veche, firma);
        const QString folder = m_principal + QStringLiteral("/Ana");
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/logo.jpg")));

        Foldere::importaSigla(sursa, firma);
        // The source is "Sigla.PNG": the stored name is always "logo" and the extension is put in
        // lower case.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/logo.png")));
        // A business keeps one logo, so importing a PNG must also remove the JPG, which the new
        // file would not overwrite.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/logo.jpg")));
        // The old logo went to the Trash, not away.
        bool inCos = false;
        QDirIterator it(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash/files"));
        // Looks for a part of the name, because the Trash may rename an entry when the name is
        // already taken there.
        while (it.hasNext())
            inCos |= it.next().contains(QStringLiteral("logo"));
        QVERIFY(inCos);

        const QByteArray inainte = continut(folder + QStringLiteral("/logo.png"));
        // Source and target are the same file here; clearing the target first would destroy the
        // logo being imported.
        Foldere::importaSigla(folder + QStringLiteral("/logo.png"), firma);
        QCOMPARE(continut(folder + QStringLiteral("/logo.png")), inainte);

        scrieFisier(m_dir->path() + QStringLiteral("/a.gif"), "GIF89a");
        QCOMPARE(mesajEroareFoldere([&] { Foldere::importaSigla(m_dir->path() + QStringLiteral("/a.gif"), firma); }),
                 QStringLiteral("Logo-ul trebuie să fie PNG, SVG sau JPG."));
        // The extension is accepted here, so this refusal comes from trying to read the content.
        scrieFisier(m_dir->path() + QStringLiteral("/fals.png"), "nu sunt o imagine");
        QCOMPARE(mesajEroareFoldere([&] { Foldere::importaSigla(m_dir->path() + QStringLiteral("/fals.png"), firma); }),
                 QStringLiteral("Fișierul nu se poate deschide ca imagine."));
        // A pipe named like a logo is refused at once, not waited on for a writer.
        const QString teava = m_dir->path() + QStringLiteral("/Brutăria 🇷🇴.png");
        TeavaDeTest::puneTeava(teava);
        QString eroare;
        QVERIFY(TeavaDeTest::seTermina([&] { eroare = mesajEroareFoldere([&] { Foldere::importaSigla(teava, firma); }); },
                                       {teava}));
        QCOMPARE(eroare, QStringLiteral("Fișierul nu se poate deschide ca imagine."));
        // After all the refusals the logo is byte for byte the same: a file is checked before the
        // current one is replaced.
        QCOMPARE(continut(folder + QStringLiteral("/logo.png")), inainte);
    }
};

CORVALINA_TEST_MAIN(TestFoldere)
#include "tst_foldere.moc"
