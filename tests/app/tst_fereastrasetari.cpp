/*
 * Drives real settings windows and the main window's menu against process-wide state: the stored
 * settings, the lock flag and the PIN store that CodPin uses. init() puts that state back to a
 * known start before a test function or data row runs, and swaps the folder chooser for a callback
 * that records where it was opened and answers with m_ales. Tests then click the widgets and read
 * the outcome from the settings, the store's deletion count and the window's labels. Several
 * windows are opened at once where changes have to travel between them.
 */
#include "app/codpin.h"
#include "app/stareblocare.h"
#include "app/views/alegefolder.h"
#include "app/views/corvalinasocialapp.h"
#include "app/views/fereastrasetari.h"
#include "capturi.h"
#include "mediudetest.h"
#include "platform/setari.h"
#include "seifpindetest.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

// The settings window and the folder picker: bound to the stored values, the PIN deleted once for
// every switch-on, and nothing changeable while the main window waits for the PIN.
class TestFereastraSetari : public QObject
{
    Q_OBJECT

    std::shared_ptr<SeifPinDeTest> m_seif;
    QStringList m_alegeri; // where each chooser opened
    std::optional<QString> m_ales;

private slots:
    // Qt Test calls this before every test function and again for every data row, so no row
    // inherits settings, deletions or chooser calls from the one before.
    void init()
    {
        for (const char *cheie : {"folderPrincipal", "cerePin"})
            Setari::instanta().sterge(QString::fromLatin1(cheie));
        // A new store restarts the deletion count, which the tests compare with exact numbers. It
        // begins with an item under the PIN's account, so a deletion can also be seen by the
        // item's absence.
        m_seif = std::make_shared<SeifPinDeTest>();
        m_seif->iteme.insert(CodPin::cont(), "sare+amprentă");
        CodPin::folosesteSeif(m_seif);
        StareBlocare::instanta().setBlocat(false);
        m_alegeri.clear();
        m_ales.reset();
        // The callback reads m_ales when the chooser is opened, not when it is installed, so a
        // test can set its answer after building the window. An empty optional stands for a
        // cancelled dialog.
        AlegeFolder::folosesteAlegator([this](QWidget *, const QString &inceput) {
            m_alegeri << inceput;
            return m_ales;
        });
    }

    void cleanup()
    {
        // The installed callback captures this test object, so it is dropped here, and the lock
        // flag is lifted so that a test that stopped halfway leaves nothing locked.
        AlegeFolder::folosesteAlegator({});
        StareBlocare::instanta().setBlocat(false);
    }

    // An empty "inainte" means no folder is stored yet; an empty optional in "ales" means the user
    // cancels. Cancelling has to leave both an unset and a set folder as they were.
    void folderulPrincipal_data()
    {
        QTest::addColumn<QString>("inainte");
        QTest::addColumn<std::optional<QString>>("ales");
        QTest::addColumn<QString>("dupa");
        QTest::newRow("neales, anulat") << QString() << std::optional<QString>() << QString();
        QTest::newRow("spații și diacritice") << QString() << std::optional<QString>("/home/ana/Documente/Firme și clienți 🇷🇴")
                                              << QStringLiteral("/home/ana/Documente/Firme și clienți 🇷🇴");
        QTest::newRow("același folder") << QStringLiteral("/date/firme") << std::optional<QString>("/date/firme")
                                        << QStringLiteral("/date/firme");
        QTest::newRow("anulat păstrează") << QStringLiteral("/date/firme") << std::optional<QString>()
                                          << QStringLiteral("/date/firme");
    }

    void folderulPrincipal()
    {
        QFETCH(QString, inainte);
        QFETCH(std::optional<QString>, ales);
        QFETCH(QString, dupa);
        // For an empty start the key stays missing, which is the state the label has to show as
        // "Neales".
        if (!inainte.isEmpty())
            Setari::instanta().seteaza("folderPrincipal", inainte);
        FereastraSetari fereastra;
        QCOMPARE(fereastra.width(), 520);
        QCOMPARE(fereastra.textCale()->text(), inainte.isEmpty() ? QStringLiteral("Neales") : inainte);
        // Plain text keeps a folder name containing markup characters from being interpreted as
        // rich text.
        QCOMPARE(fereastra.textCale()->textFormat(), Qt::PlainText);
        QCOMPARE(fereastra.alegeFolder()->text(), QStringLiteral("Schimbă folderul…"));

        m_ales = ales;
        fereastra.alegeFolder()->click();
        // One click opens the chooser exactly once, starting at the folder stored before the
        // click, or at an empty path when there is none.
        QCOMPARE(m_alegeri, QStringList{inainte});
        QCOMPARE(Setari::instanta().text("folderPrincipal"), dupa);
        QCOMPARE(fereastra.textCale()->text(), dupa.isEmpty() ? QStringLiteral("Neales") : dupa);
        // By now a second pick is either a cancel or the folder already stored, so alege() has no
        // change to report in any of the rows.
        QVERIFY(!fereastra.alegeFolder()->alege());
    }

    void pinulSeStergeODataLaFiecarePornire()
    {
        FereastraSetari fereastra;
        FereastraSetari alta; // another open settings window sees the same value
        QCheckBox *pin = fereastra.comutatorPin();
        QCOMPARE(pin->text(), QStringLiteral("Cere PIN la deschidere"));
        QVERIFY(!pin->isChecked());
        QCOMPARE(fereastra.textNotaPin()->text(), FereastraSetari::notaPin(false));

        pin->click(); // on
        // Switching on removes the item that init() put in the store: the count goes from 0 to 1,
        // and the setting and the second window follow in the same step.
        QCOMPARE(m_seif->stergeri, 1);
        QVERIFY(!m_seif->iteme.contains(CodPin::cont()));
        QVERIFY(Setari::instanta().boolean("cerePin"));
        QVERIFY(alta.comutatorPin()->isChecked());
        QCOMPARE(alta.textNotaPin()->text(),
                 QStringLiteral("La pornire și la „Ieși din cont” (Ctrl+L) aplicația cere PIN-ul de 4 cifre. Dacă nu ai încă "
                                "unul, îl alegi atunci."));

        // Stands in for a PIN chosen after the switch-on. Without it the store would be empty and
        // switching off could not be shown to keep anything.
        m_seif->iteme.insert(CodPin::cont(), "pin-nou");
        pin->click(); // off: the PIN stays
        QCOMPARE(m_seif->stergeri, 1);
        QVERIFY(m_seif->iteme.contains(CodPin::cont()));
        QVERIFY(!Setari::instanta().boolean("cerePin"));
        QCOMPARE(alta.textNotaPin()->text(), QStringLiteral("Aplicația se deschide direct la ultima firmă, fără PIN. Dacă "
                                                            "pornești PIN-ul, alegi unul nou."));

        alta.comutatorPin()->click(); // on again, from the other window
        // Two windows are open and both now show the box ticked, yet the count rises by one, from
        // 1 to 2: the deletion belongs to the switch-on, not to a window whose box follows along.
        QCOMPARE(m_seif->stergeri, 2);
        QVERIFY(pin->isChecked());

        // Opened with the PIN already on, a window deletes nothing.
        FereastraSetari a3a;
        QVERIFY(a3a.comutatorPin()->isChecked());
        QCOMPARE(m_seif->stergeri, 2);
    }

    void fereastraBlocataNuSchimbaNimic()
    {
        // The values are stored before the lock is set, so the later checks compare against a
        // known PIN switch and folder.
        Setari::instanta().seteaza("cerePin", true);
        Setari::instanta().seteaza("folderPrincipal", "/date/firme");
        FereastraSetari deschisa;
        deschisa.show();
        StareBlocare::instanta().setBlocat(true);
        QVERIFY(!deschisa.comutatorPin()->isEnabled());
        QVERIFY(!deschisa.alegeFolder()->isEnabled());
        Capturi::fa(&deschisa, QStringLiteral("setari-blocate"));

        // Neither a click nor the keyboard gets through.
        m_ales = QStringLiteral("/altundeva");
        // m_ales now differs from the stored folder, so a chooser that did open would show up both
        // in m_alegeri and as a changed setting.
        QTest::mouseClick(deschisa.comutatorPin(), Qt::LeftButton);
        deschisa.comutatorPin()->setFocus();
        QTest::keyClick(deschisa.comutatorPin(), Qt::Key_Space);
        QTest::mouseClick(deschisa.alegeFolder(), Qt::LeftButton);
        QVERIFY(Setari::instanta().boolean("cerePin"));
        QCOMPARE(Setari::instanta().text("folderPrincipal"), QStringLiteral("/date/firme"));
        QCOMPARE(m_seif->stergeri, 0);
        QVERIFY(m_alegeri.isEmpty());

        // A window opened while locked starts locked; unlocking frees both.
        FereastraSetari noua;
        QVERIFY(!noua.comutatorPin()->isEnabled());
        StareBlocare::instanta().setBlocat(false);
        QVERIFY(deschisa.comutatorPin()->isEnabled());
        QVERIFY(noua.alegeFolder()->isEnabled());
    }

    void meniulSetarilorUrmeazaBlocarea()
    {
        QMainWindow fereastra;
        CorvalinaSocialApp::comenzi(fereastra, false);
        QAction *setari = nullptr;
        // The action is found by its exact label, ellipsis character included; the check after the
        // loop stops the test before a null pointer is used.
        for (QAction *a : fereastra.menuBar()->findChildren<QAction *>())
            if (a->text() == QStringLiteral("Setări…"))
                setari = a;
        QVERIFY(setari);
        QVERIFY(setari->isEnabled());
        StareBlocare::instanta().setBlocat(true);
        QVERIFY(!setari->isEnabled());
        // QAction::trigger() does nothing on a disabled action. The loop over top-level widgets
        // confirms it, since that list also holds windows that were created but not shown.
        setari->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<FereastraSetari *>(w));
        StareBlocare::instanta().setBlocat(false);
        QVERIFY(setari->isEnabled());
    }

    // A secondary window: Escape and Ctrl+W close it, with the focus on any of its controls.
    void tasteleInchidFereastra_data()
    {
        QTest::addColumn<QKeySequence>("tasta");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }
    void tasteleInchidFereastra()
    {
        QFETCH(QKeySequence, tasta);
        FereastraSetari fereastra;
        fereastra.show();
        fereastra.activateWindow();
        // Key shortcuts are matched against the active window, so the key is sent after activation
        // has really happened.
        QVERIFY(QTest::qWaitForWindowActive(&fereastra));
        fereastra.comutatorPin()->setFocus();
        QTest::keySequence(fereastra.comutatorPin(), tasta);
        QVERIFY(!fereastra.isVisible());
        QVERIFY(!Setari::instanta().boolean(QStringLiteral("cerePin"))); // the key changed nothing
    }

    // Checks nothing by itself: it renders the window with a stored path holding spaces,
    // diacritics and a flag emoji.
    void captura()
    {
        Setari::instanta().seteaza("folderPrincipal", "/home/ana/Documente/Firme și clienți 🇷🇴");
        FereastraSetari fereastra;
        fereastra.show();
        Capturi::fa(&fereastra, QStringLiteral("setari"));
    }
};

// The test class is declared in this .cpp, so its moc output has to be included below for the
// Q_OBJECT code to be compiled.
CORVALINA_TEST_MAIN(TestFereastraSetari)
#include "tst_fereastrasetari.moc"
