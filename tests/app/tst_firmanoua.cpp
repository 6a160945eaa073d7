/*
 * Tests the sheet that adds a business, from choosing a logo to the stored record and the files on
 * disk. Each test gets a fresh database from init(), writes its logo files through fisier() and
 * drives the sheet by its fields and methods instead of a file dialog. Results are read back from
 * the sheet, from the store and from the business's folder, which exists only when
 * "folderPrincipal" is set. One test also listens to the store's change signal, to check a header
 * created while the sheet is still adding.
 */
#include "app/views/firmanoua.h"
#include "capturi.h"
#include "imaginidetest.h"
#include "mediudetest.h"
#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/setari.h"
#include "style/siglafirma.h"
#include "style/stilgrafit.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

class TestFirmaNoua : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first and the database is closed before the
    // temporary directory is removed.
    std::unique_ptr<DepozitFirme> m_depozit;

    // Writes a source file and returns its path. Leaving out the content gives a null byte array
    // and draws a 40 by 30 picture; any non-null content, even an empty one, is written as raw
    // bytes.
    QString fisier(const QString &nume, const QByteArray &continut = {})
    {
        const QString cale = QDir(m_dir.path()).filePath(QStringLiteral("surse/") + nume);
        QDir().mkpath(QFileInfo(cale).path());
        if (continut.isNull()) {
            ImaginiDeTest::scrie(cale, 40, 30, Qt::darkYellow);
        } else {
            QFile f(cale);
            f.open(QIODevice::WriteOnly);
            f.write(continut);
        }
        return cale;
    }

private slots:
    // The style goes in before any widget is built, because a later check compares pixels of the
    // name field.
    void initTestCase() { StilGrafit::instaleaza(); }

    void init()
    {
        // The random file name keeps tests apart inside the shared temporary directory.
        m_depozit = std::make_unique<DepozitFirme>(m_dir.filePath(QUuid::createUuid().toString() + ".sqlite"));
        Setari::instanta().sterge(QStringLiteral("folderPrincipal"));
    }

    // The sheet on opening, then a refused file after an accepted one: the accepted logo stays,
    // the error shows, and removing the logo leaves the error line.
    void siglaRefuzataPastreazaSiglaDeDinainte()
    {
        FirmaNoua foaie(*m_depozit, {});
        QVERIFY(!foaie.butonAdauga()->isEnabled());
        QVERIFY(foaie.butonScoate()->isHidden());
        // A name made of blanks and a line break counts as no name, so adding stays disabled.
        foaie.campNume()->setText(QStringLiteral(" \n "));
        QVERIFY(!foaie.butonAdauga()->isEnabled());

        // The extension is accepted in capitals, and the file name may hold an emoji.
        const QString bun = fisier(QStringLiteral("sigla-🥐.JPEG"));
        QVERIFY(foaie.preiaSigla(bun));
        QCOMPARE(foaie.logo(), std::optional(bun));
        QVERIFY(!foaie.eroare());

        struct Caz
        {
            QString cale;
            QString eroare;
        };
        // Two different refusals: the .gif is turned down for its format, while the .png has an
        // accepted extension but holds text that cannot be read as an image. Both have to leave
        // the earlier logo and its preview in place.
        for (const Caz &caz : {Caz{fisier(QStringLiteral("animat.gif")), "Logo-ul trebuie să fie PNG, SVG sau JPG."},
                               Caz{fisier(QStringLiteral("stricat.png"), "nu e o imagine"),
                                   "Fișierul nu se poate deschide ca imagine."}}) {
            QVERIFY(!foaie.preiaSigla(caz.cale));
            QCOMPARE(foaie.eroare(), std::optional(caz.eroare));
            QCOMPARE(foaie.logo(), std::optional(bun));
            QVERIFY(foaie.previzualizare());
        }
        foaie.show();
        QVERIFY(QTest::qWaitForWindowExposed(&foaie));
        const QImage imagine = Capturi::fa(&foaie, QStringLiteral("firma-noua-eroare"));
        // The name field is a rounded field of the application's look, not a square box.
        const QRect camp = foaie.campNume()->geometry();
        // With rounded corners the field's corner pixel still shows the sheet's background, so it
        // equals the pixel three to the left and three up, outside the field.
        QCOMPARE(imagine.pixelColor(camp.topLeft()).rgb(), imagine.pixelColor(camp.topLeft() - QPoint(3, 3)).rgb());
        QVERIFY(camp.height() >= 34);
        foaie.scoateSigla();
        QVERIFY(!foaie.logo() && !foaie.previzualizare());
        QVERIFY(foaie.eroare());

        const QString svg = fisier(QStringLiteral("sigla.svg"),
                                   "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                   "<circle cx='5' cy='5' r='4' fill='orange'/></svg>");
        // An accepted file clears the error left by the refused ones, which removing the logo did
        // not do.
        QVERIFY(foaie.preiaSigla(svg));
        QVERIFY(!foaie.eroare());
        QVERIFY(!foaie.previzualizare()->isNull());
    }

    // "Adaugă" stores the trimmed name, makes the folder and copies the logo as "logo.<ext>"; with
    // no main folder the business is still added and handed over.
    void adaugaCreeazaFirmaSiCopiazaSigla_data()
    {
        QTest::addColumn<bool>("cuFolder");
        QTest::addColumn<QString>("sigla");
        QTest::newRow("cu folder, JPEG") << true << "Sigla Mare.JPEG";
        QTest::newRow("cu folder, PNG") << true << "sigla.png";
        QTest::newRow("fără folder principal") << false << "sigla.png";
    }
    void adaugaCreeazaFirmaSiCopiazaSigla()
    {
        QFETCH(bool, cuFolder);
        QFETCH(QString, sigla);
        QTemporaryDir principal;
        if (cuFolder)
            Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal.path());
        // Filled by the sheet's callback, so a null pointer after adauga() means the business was
        // not handed over.
        Firma *primita = nullptr;
        FirmaNoua foaie(*m_depozit, [&](Firma *f) { primita = f; });
        foaie.campNume()->setText(QStringLiteral("  Brutăria 🇷🇴 Ionescu \n"));
        QVERIFY(foaie.preiaSigla(fisier(sigla)));
        foaie.adauga();
        QVERIFY(primita);
        QCOMPARE(foaie.result(), int(QDialog::Accepted));
        QCOMPARE(primita->nume(), QStringLiteral("Brutăria 🇷🇴 Ionescu"));
        QVERIFY(primita->retele().isEmpty());
        QCOMPARE(m_depozit->numar(), 1);
        // Without a main folder there is no business folder to ask for, so the logo check below
        // applies just to the other rows.
        const std::optional<QString> folder = Foldere::folderFirma(*primita);
        QCOMPARE(folder.has_value(), cuFolder);
        if (cuFolder) {
            // The extension is kept but lowercased: "Sigla Mare.JPEG" becomes "logo.jpeg",
            // "sigla.png" becomes "logo.png".
            const QString asteptat = QStringLiteral("logo.") + QFileInfo(sigla).suffix().toLower();
            QVERIFY(QFile::exists(QDir(*folder).filePath(asteptat)));
        }
    }

    // The page header of the new business is on screen as soon as the store has it, before the
    // logo is copied: it shows the logo once the sheet has put it in place, not the initials.
    void antetulArataSiglaNoua()
    {
        QTemporaryDir principal;
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal.path());
        std::unique_ptr<SiglaFirma> antet;
        // The header is built inside the store's signal, so it can exist before the logo file
        // does. The store was empty, which makes the last business the new one.
        connect(m_depozit.get(), &DepozitFirme::firmeSchimbate, this, [&] {
            antet = std::make_unique<SiglaFirma>(m_depozit->firme(false).constLast(), 60);
            antet->show();
        });
        FirmaNoua foaie(*m_depozit, {});
        foaie.campNume()->setText(QStringLiteral("Cofetăria Ana 👩‍🍳"));
        QVERIFY(foaie.preiaSigla(fisier(QStringLiteral("logo-ana.jpg"))));
        foaie.adauga();
        QVERIFY(antet);
        QVERIFY(QTest::qWaitForWindowExposed(antet.get()));
        QVERIFY(antet->areSigla());
        // The handler captures the local "antet" by reference while the store lives on until the
        // next init(), so the connection must end before this function returns.
        disconnect(m_depozit.get(), nullptr, this, nullptr);
    }
};

CORVALINA_TEST_MAIN(TestFirmaNoua)
#include "tst_firmanoua.moc"
