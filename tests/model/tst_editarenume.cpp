/*
 * Checks how EditareNume commits a typed business name to a Firma and lets the folder on disk
 * follow. Each test makes its businesses with firmaCuFolder(), types through tasteaza() and
 * commits with salveaza(), which returns nullopt or a message to show. The tests then compare the
 * stored name, the text left in the field and the real folder names. init() must run first,
 * because the folders are created under the main folder it registers in the shared Setari.
 */
#include "mediudetest.h"
#include "model/editarenume.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/setari.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

// The business-name field's commit, on real folders in a temporary main folder.
class TestEditareNume : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // A subfolder of the temporary directory, so that a business's own folder can sit beside it
    // without showing up in foldere().
    QString m_principal;

    QStringList foldere() const { return QDir(m_principal).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

    // A business living in the main folder, its folder made.
    std::unique_ptr<Firma> firmaCuFolder(const QString &nume)
    {
        auto firma = std::make_unique<Firma>(nume, QSet<Retea>{Retea::facebook});
        Foldere::pregatesteFolderFirma(*firma);
        return firma;
    }

private slots:
    void init()
    {
        // Runs before each test and each data row, so every row starts with an empty main folder.
        m_dir = std::make_unique<QTemporaryDir>();
        m_principal = m_dir->path() + QStringLiteral("/Principal");
        QDir().mkpath(m_principal);
        // Set again each time because one test below erases this setting.
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_principal);
    }

    void salvarea_data()
    {
        QTest::addColumn<bool>("folderPropriu");
        QTest::addColumn<QString>("tastat");
        // Stored name and field text are separate columns because they can differ: surrounding
        // spaces may stay in the field while the name is unchanged.
        QTest::addColumn<QString>("numeDupa");
        QTest::addColumn<QString>("campDupa");
        QTest::addColumn<QStringList>("folderePrincipale");
        QTest::addColumn<int>("redenumiri");
        const QString stocat = QStringLiteral("Brutăria Ionescu 🥐");
        // Blank input counts as no name: the stored one stays and the field returns to it.
        QTest::newRow("doar spații") << false << QStringLiteral(" \t\n ") << stocat << stocat << QStringList{stocat} << 0;
        // When the trimmed text is a new name, the field is rewritten to the trimmed form too.
        QTest::newRow("spații în jur") << false << QStringLiteral("  Cofetăria Dulce 🇷🇴 \n") << QStringLiteral("Cofetăria Dulce 🇷🇴")
                                       << QStringLiteral("Cofetăria Dulce 🇷🇴") << QStringList{QStringLiteral("Cofetăria Dulce 🇷🇴")} << 1;
        QTest::newRow("același nume") << false << stocat << stocat << stocat << QStringList{stocat} << 0;
        // Same text once trimmed: nothing is stored, and the field keeps what was typed.
        QTest::newRow("același nume cu spații") << false << QStringLiteral(" Brutăria Ionescu 🥐 ") << stocat
                                                << QStringLiteral(" Brutăria Ionescu 🥐 ") << QStringList{stocat} << 0;
        // The rename callback still runs once, but the main folder keeps the old name and the
        // business's own path stays as it was. The joined emoji must come through intact.
        QTest::newRow("folder propriu") << true << QStringLiteral("Familia 👩‍👩‍👧 și 👍🏽") << QStringLiteral("Familia 👩‍👩‍👧 și 👍🏽")
                                        << QStringLiteral("Familia 👩‍👩‍👧 și 👍🏽") << QStringList{stocat} << 1;
    }

    void salvarea()
    {
        QFETCH(bool, folderPropriu);
        QFETCH(QString, tastat);
        QFETCH(QString, numeDupa);
        QFETCH(QString, campDupa);
        QFETCH(QStringList, folderePrincipale);
        QFETCH(int, redenumiri);
        auto firma = firmaCuFolder(QStringLiteral("Brutăria Ionescu 🥐"));
        const QString propriu = m_dir->path() + QStringLiteral("/Al meu");
        if (folderPropriu) {
            QDir().mkpath(propriu);
            // Set after firmaCuFolder() has already made a folder in the main one, which is why
            // that folder is still listed in this case.
            firma->setCaleFolderPropriu(propriu);
        }
        EditareNume editare(firma.get());
        int apeluri = 0;
        // Counts the calls and still does the real rename, so both the number of attempts and the
        // result on disk can be checked.
        editare.redenumesteFolder = [&apeluri](Firma &f) {
            ++apeluri;
            Foldere::redenumesteFolderFirma(f);
        };
        editare.tasteaza(tastat);
        QCOMPARE(editare.salveaza(), std::nullopt);
        QCOMPARE(firma->nume(), numeDupa);
        QCOMPARE(editare.text(), campDupa);
        QCOMPARE(foldere(), folderePrincipale);
        QCOMPARE(apeluri, redenumiri);
        if (folderPropriu)
            QCOMPARE(firma->caleFolderPropriu(), propriu);
        // Return and then leaving the field commit twice: the second changes nothing.
        QCOMPARE(editare.salveaza(), std::nullopt);
        QCOMPARE(apeluri, redenumiri);
    }

    void folderulCareNuUrmeazaNuOpresteNumele()
    {
        auto firma = firmaCuFolder(QStringLiteral("Ana"));
        // Erased only after the folder "Ana" exists, so the rename has no main folder to work in.
        Setari::instanta().sterge(QStringLiteral("folderPrincipal"));
        EditareNume editare(firma.get());
        editare.tasteaza(QStringLiteral("Ana și Ion 🇷🇴"));
        // The message reports the folder failure alone; the new name is stored regardless, and
        // numeFolder() keeps pointing at the existing "Ana".
        QCOMPARE(editare.salveaza(), std::optional<QString>(QStringLiteral("Nu este ales folderul principal.")));
        QCOMPARE(firma->nume(), QStringLiteral("Ana și Ion 🇷🇴"));
        QCOMPARE(firma->numeFolder(), QStringLiteral("Ana"));
        // The same name again is already stored: no second attempt, no second alert.
        editare.tasteaza(QStringLiteral("Ana și Ion 🇷🇴"));
        QCOMPARE(editare.salveaza(), std::nullopt);
    }

    void textulTastatNuTreceLaAltaFirma_data()
    {
        QTest::addColumn<bool>("stearsa");
        QTest::newRow("altă firmă") << false;
        // Here the Firma is destroyed while the editor is still attached to it, so salveaza() must
        // cope with its business being gone.
        QTest::newRow("firma ștearsă") << true;
    }

    void textulTastatNuTreceLaAltaFirma()
    {
        QFETCH(bool, stearsa);
        auto a = firmaCuFolder(QStringLiteral("Brutăria Ionescu 🥐"));
        auto b = firmaCuFolder(QStringLiteral("Cafeneaua Boabe Bune ☕"));
        EditareNume editare(a.get());
        QSignalSpy text(&editare, &EditareNume::textChanged);
        // Typed but not committed: this text belongs to the first business and must never be
        // stored on the second.
        editare.tasteaza(QStringLiteral("Brutăria Ionescu și fiii"));
        if (stearsa)
            a.reset();
        else
            editare.setFirma(b.get());
        // The field's focus loss arrives after the switch.
        QCOMPARE(editare.salveaza(), std::nullopt);
        // Skipped in the deletion case, where a is already null.
        if (a)
            QCOMPARE(a->nume(), QStringLiteral("Brutăria Ionescu 🥐"));
        QCOMPARE(b->nume(), QStringLiteral("Cafeneaua Boabe Bune ☕"));
        // Switching loads the new business's name into the field, while deletion leaves the typed
        // text in place.
        QCOMPARE(editare.text(), stearsa ? QStringLiteral("Brutăria Ionescu și fiii") : b->nume());
        // Destroying the Firma object doesn't touch the disk, so both folders remain in either
        // case.
        QCOMPARE(foldere(), (QStringList{QStringLiteral("Brutăria Ionescu 🥐"), QStringLiteral("Cafeneaua Boabe Bune ☕")}));
        QVERIFY(!text.isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestEditareNume)
#include "tst_editarenume.moc"
