/*
 * Exercises the commands and windows around the main view: menu contents and shortcuts, the
 * Settings window, closing and bringing back the main window, its remembered geometry, and the
 * mouse's side buttons. Simple cases give a bare QMainWindow to CorvalinaSocialApp::comenzi, while
 * those about the window's life build a whole CorvalinaSocialApp over a signed-out account and a
 * store file in m_dir. Setari::instanta() and Navigare::comun() live as long as the process, so
 * whatever a case leaves in them is found by the next.
 */
#include "app/views/corvalinasocialapp.h"
#include "app/views/filtrunavigare.h"
#include "mediudetest.h"
#include "model/depozitfirme.h"
#include "model/navigare.h"
#include "platform/instantaunica.h"
#include "platform/setari.h"
#include "server/contaplicatie.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>

namespace {

// Counts the mouse presses that reach it.
class Tinta : public QWidget
{
public:
    int apasari = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++apasari; }
};

// Separators are left out and the menu's order is kept, so comparing with an expected list checks
// the order of the entries as well as their texts.
QStringList numeActiuni(QMenu *meniu)
{
    QStringList nume;
    for (QAction *a : meniu->actions())
        if (!a->isSeparator())
            nume << a->text();
    return nume;
}

// Nobody signed in: the main window shows its sign-in screen.
class ContFaraSesiune : public ContAplicatie
{
public:
    bool conectat() const override { return false; }
    bool seLogheaza() const override { return false; }
    QString problema() const override { return {}; }
    // The co_return is what makes the empty body a coroutine that yields a finished task.
    QCoro::Task<> intraCuApple(QList<QUuid>) override { co_return; }
    QCoro::Task<> legaFirmele(QList<QUuid>) override { co_return; }
};

} // namespace

class TestComenzi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void meniurile_data()
    {
        QTest::addColumn<bool>("cuActualizator");
        QTest::addColumn<QStringList>("aplicatie");
        // The two rows differ by a single entry, the update check between About and Settings.
        QTest::newRow("normal si lucru")
            << true << QStringList{"Despre Corvalina Dezido", "Caută actualizări…", "Setări…", "Ieșire"};
        QTest::newRow("demo: fara actualizator") << false << QStringList{"Despre Corvalina Dezido", "Setări…", "Ieșire"};
    }
    void meniurile()
    {
        QFETCH(bool, cuActualizator);
        QFETCH(QStringList, aplicatie);
        QMainWindow fereastra;
        CorvalinaSocialApp::comenzi(fereastra, cuActualizator);
        // The menus are looked up by object name, so the names given in comenzi() are part of what
        // this case relies on.
        QCOMPARE(numeActiuni(fereastra.menuBar()->findChild<QMenu *>("meniuAplicatie")), aplicatie);
        QMenu *mergi = fereastra.menuBar()->findChild<QMenu *>("meniuMergi");
        QCOMPARE(numeActiuni(mergi), QStringList({"Înapoi", "Înainte"}));
        QCOMPARE(mergi->actions().at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+[")));
        QCOMPARE(mergi->actions().at(1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+]")));
        QMenu *ajutor = fereastra.menuBar()->findChild<QMenu *>("meniuAjutor");
        QCOMPARE(numeActiuni(ajutor), QStringList({"Ajutor Corvalina Dezido"}));
        // Asks whether the shortcut is among those of the action, since a help command may carry
        // several.
        QVERIFY(ajutor->actions().first()->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+?"))));

        // "Înapoi" with nothing behind only beeps.
        int sunete = 0;
        // The counter is a local captured by reference, so the handler has to be replaced before
        // the function returns, as is done at the end.
        Navigare::comun().setSemnalSonor([&] { ++sunete; });
        mergi->actions().at(0)->trigger();
        QCOMPARE(sunete, 1);
        // A refused step does not count. The expected 0 also relies on this being the first case,
        // before anything has moved through the shared history.
        QCOMPARE(Navigare::comun().generatie(), 0);
        Navigare::comun().setSemnalSonor({});
    }

    // Ctrl+, opens the settings over the main window and wholly on its screen, even with the main
    // window low in a corner.
    void setarileSeDeschidPeEcranulFerestrei()
    {
        QMainWindow fereastra;
        CorvalinaSocialApp::comenzi(fereastra, false);
        const QRect ecran = fereastra.screen()->availableGeometry();
        // The window starts 500 px before the right edge and is 480 wide, which leaves about 20
        // px; below it the same, from 200 and 180. A larger window centred on it would run off the
        // screen.
        fereastra.setGeometry(ecran.right() - 500, ecran.bottom() - 200, 480, 180);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        // The action returns no window, so the opened one is found as the visible top-level widget
        // missing from this list.
        const QWidgetList inainte = QApplication::topLevelWidgets();
        QAction *setari = nullptr;
        for (QAction *a : fereastra.menuBar()->findChild<QMenu *>("meniuAplicatie")->actions())
            if (a->text() == QStringLiteral("Setări…"))
                setari = a;
        QVERIFY(setari);
        setari->trigger();
        QPointer<QWidget> deschisa;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!inainte.contains(w) && w->isVisible())
                deschisa = w;
        QVERIFY(deschisa);
        // Waited for, because the final position and the frame around the window may come only
        // after it is shown.
        QTRY_VERIFY(ecran.contains(deschisa->frameGeometry()));
        // As near the main window's middle as the screen lets it be.
        const QRect cadru = deschisa->frameGeometry();
        // Either the screen's right edge stopped the window, or the two middles agree to within
        // one pixel of rounding.
        QVERIFY(cadru.right() == ecran.right() || std::abs(cadru.center().x() - fereastra.frameGeometry().center().x()) <= 1);
        delete deschisa;
    }

    void setarileSuntLegateDeValorileStocate()
    {
        std::unique_ptr<QWidget> setari(CorvalinaSocialApp::fereastraSetari());
        // The unique_ptr owns the window here; deletion on close as well would free it twice.
        setari->setAttribute(Qt::WA_DeleteOnClose, false);
        // Without a name this finds the first checkbox, which has to be the one tied to cerePin.
        auto *pin = setari->findChild<QCheckBox *>();
        QVERIFY(!pin->isChecked());
        pin->click();
        QCOMPARE(Setari::instanta().boolean("cerePin"), true);
        // The other direction: a value written to the settings must move the open window's
        // checkbox, with no click and no reopening.
        Setari::instanta().seteaza("cerePin", false);
        QVERIFY(!pin->isChecked());
        Setari::instanta().seteaza("folderPrincipal", "/date/firme");
        bool gasit = false;
        for (QLabel *l : setari->findChildren<QLabel *>())
            gasit |= l->text() == "/date/firme";
        QVERIFY(gasit);
    }

    // Ctrl+Q quits from the Settings window as from the main window, also once the main window,
    // whose menu holds "Ieșire", has been closed.
    void ctrlQDinSetari_data()
    {
        QTest::addColumn<bool>("principalaDeschisa");
        QTest::newRow("lângă fereastra principală") << true;
        QTest::newRow("fereastra principală închisă") << false;
    }
    void ctrlQDinSetari()
    {
        QFETCH(bool, principalaDeschisa);
        auto *fereastra = new QMainWindow;
        // Deletion on close turns the QPointer null, which is how the case sees that the window is
        // gone.
        fereastra->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMainWindow> principala(fereastra);
        CorvalinaSocialApp::comenzi(*fereastra, false);
        fereastra->show();
        QVERIFY(QTest::qWaitForWindowExposed(fereastra));
        QPointer<QWidget> setari = CorvalinaSocialApp::fereastraSetari();
        setari->show();
        setari->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(setari));
        if (!principalaDeschisa) {
            principala->close();
            // Deletion follows in a later turn of the event loop, so it is waited for.
            QTRY_VERIFY(!principala);
            setari->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(setari));
        }
        // The key goes to Settings itself. In the second row the window holding the quit action no
        // longer exists, so the shortcut cannot depend on that menu.
        QTest::keyClick(setari, Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!setari);
        QTRY_VERIFY(!principala);
    }

    // Closing the main window while Settings stays open keeps the process; a later launch of the
    // build brings a main window back, built anew.
    void oLansareAduceInapoiFereastraInchisa()
    {
        // Declared before the app, which receives it by reference, and therefore destroyed after
        // it.
        ContFaraSesiune cont;
        CorvalinaSocialApp app(std::make_unique<DepozitFirme>(m_dir.filePath("firme.sqlite")), cont, {}, {}, false);
        QPointer<QMainWindow> prima = app.aduFereastraPrincipala();
        QVERIFY(QTest::qWaitForWindowExposed(prima));
        QPointer<QWidget> setari = CorvalinaSocialApp::fereastraSetari();
        setari->show();
        prima->close();
        QTRY_VERIFY(!prima);
        QVERIFY(setari->isVisible());

        InstantaUnica instanta(QStringLiteral("t.fereastra"));
        // The first object takes the name; the second, with the same name, is refused and can only
        // pass its launch on to the first, whose signal brings the window back.
        QVERIFY(instanta.preia());
        connect(&instanta, &InstantaUnica::lansare, &instanta, [&app] { app.aduFereastraPrincipala(); });
        InstantaUnica aDouaLansare(QStringLiteral("t.fereastra"));
        QVERIFY(!aDouaLansare.preia());
        QVERIFY(aDouaLansare.trimiteInstanteiPornite({}));
        QTRY_VERIFY(app.fereastraPrincipala() && app.fereastraPrincipala()->isVisible());
        // The new window must have its content again, not just an empty frame.
        QVERIFY(qobject_cast<ContentView *>(app.fereastraPrincipala()->centralWidget()));
        // Asked again, the same window comes to the front.
        QCOMPARE(app.aduFereastraPrincipala(), app.fereastraPrincipala());
        delete setari;
    }

    void marimeaSiLoculFerestreiRamanIntreLansari_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("normal") << false;
        QTest::newRow("demo: locul implicit") << true;
    }
    void marimeaSiLoculFerestreiRamanIntreLansari()
    {
        QFETCH(bool, demo);
        // Starts each row without a stored geometry, so the demo row does not find what the normal
        // one saved.
        Setari::instanta().sterge(CorvalinaSocialApp::cheieGeometrie());
        ContFaraSesiune cont;
        const QRect aleasa(40, 30, 1400, 900);
        {
            // The inner block ends the first app before the second begins, which imitates two
            // launches over the same store file and settings.
            CorvalinaSocialApp app(std::make_unique<DepozitFirme>(m_dir.filePath("firme.sqlite")), cont, {},
                                   {demo, false}, false);
            QPointer<QMainWindow> w = app.aduFereastraPrincipala();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            w->setGeometry(aleasa);
            QTRY_COMPARE(w->geometry(), aleasa);
            w->close();
            QTRY_VERIFY(!w);
        }
        QCOMPARE(Setari::instanta().contine(CorvalinaSocialApp::cheieGeometrie()), !demo);
        CorvalinaSocialApp app(std::make_unique<DepozitFirme>(m_dir.filePath("firme.sqlite")), cont, {}, {demo, false},
                               false);
        QMainWindow *w = app.aduFereastraPrincipala();
        // In demo mode the second window must not have the chosen rectangle, as nothing was stored
        // for it to return to.
        QCOMPARE(w->geometry() == aleasa, !demo);
    }

    void butoaneleLateraleAleMouseului_data()
    {
        QTest::addColumn<int>("buton");
        QTest::addColumn<bool>("principala");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<int>("pasi");
        QTest::addColumn<bool>("consumat");
        QTest::newRow("inapoi pe fereastra principala") << int(Qt::BackButton) << true << false << 1 << true;
        // With nowhere to go forward the count stays 0, yet the window must not receive the press:
        // being consumed does not depend on a step being made.
        QTest::newRow("inainte fara pas inainte: suna, tot consumat")
            << int(Qt::ForwardButton) << true << false << 0 << true;
        QTest::newRow("butonul din mijloc trece") << int(Qt::MiddleButton) << true << false << 0 << false;
        QTest::newRow("alta fereastra") << int(Qt::BackButton) << false << false << 0 << false;
        QTest::newRow("dialog") << int(Qt::BackButton) << true << true << 0 << false;
    }
    void butoaneleLateraleAleMouseului()
    {
        QFETCH(int, buton);
        QFETCH(bool, principala);
        QFETCH(bool, dialog);
        QFETCH(int, pasi);
        QFETCH(bool, consumat);
        Navigare navigare;
        navigare.setSemnalSonor([] {});
        const QUuid firma = QUuid::createUuid();
        // Two places are visited and the event loop runs after each, so that they can settle
        // separately. Back then has one step to make, from calendar to setari, and Forward has
        // none.
        for (const char *s : {"setari", "calendar"}) {
            navigare.modificaCurent([&](Navigare::Pas &p) {
                p.firma = firma;
                p.sectiune = s;
            });
            QCoreApplication::processEvents();
        }
        FiltruNavigare filtru(navigare);
        qApp->installEventFilter(&filtru);

        Tinta fereastra;
        fereastra.setWindowFlag(Qt::Dialog, dialog);
        // The filter tells the main window from others by this property, not by its class.
        fereastra.setProperty(FiltruNavigare::proprietateFereastra, principala);
        fereastra.resize(300, 200);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        // Sent to the QWindow, as real input arrives, so the filter on qApp meets the press before
        // the widget does.
        QTest::mousePress(fereastra.windowHandle(), Qt::MouseButton(buton), {}, QPoint(50, 50));
        QCOMPARE(navigare.generatie(), pasi);
        QCOMPARE(fereastra.apasari, consumat ? 0 : 1);
        qApp->removeEventFilter(&filtru);
    }
};

CORVALINA_TEST_MAIN(TestComenzi)
#include "tst_comenzi.moc"
