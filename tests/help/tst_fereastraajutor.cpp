/*
 * Tests the help from the key that opens it down to the text it draws. Most tests build a
 * FereastraAjutor over a small guide with zero delays, drive it by typing, clicking and scrolling,
 * and read back the selected row, the chosen chapter and the scroll position. Others use the one
 * shared window behind Ajutor::deschideAjutorul, which outlives the test that opened it, as the
 * stored settings do; state left in either reaches later tests unless it is cleared. Windows are
 * waited for until exposed or active before layout or focus is relied on.
 */
#include "app/views/corvalinasocialapp.h"
#include "app/views/filtrunavigare.h"
#include "capturi.h"
#include "help/lecturaajutor.h"
#include "help/textajutor.h"
#include "help/views/deschidereajutor.h"
#include "help/views/fereastraajutor.h"
#include "help/views/fereastraprimulclic.h"
#include "help/views/vedersectiune.h"
#include "mediudetest.h"
#include "model/navigare.h"
#include "platform/setari.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// The tests depend on this exact text. What stands before the --- line is dropped, "##" opens a
// chapter and "###" a section. A chapter's id keeps its number, as in "2. Programări", while its
// row in the list shows only "Programări". The word "programare" occurs in just two sections, both
// in chapter 2; "programările" in chapter 1 does not contain it, with or without diacritics.
// Adding the word elsewhere changes the counts expected by the search test.
const char *ghidFereastra = R"(Preambul care nu se vede.
---
## 1. Primii pași
Bine ai venit în **Corvalina Dezido** 👋🏽.
### Contul
Te autentifici o dată; contul ține *programările* pe server.
- Un punct de listă cu un text destul de lung încât să treacă pe al doilea rând în coloana de citire a ghidului, ca să se vadă unde stă buletul.
## 2. Programări
### Programarea unei postări 📅
1. Deschide postarea din calendar.
2. Alege data și ora, apoi apasă **Programează**.
### Facebook și Instagram
Programarea pe Facebook și Instagram pleacă de pe server 🇷🇴.
## 3. Conturi
### Țara contului
Contul 👩‍👩‍👧 se leagă de firmă. Vezi [ghidul](https://corvalina-studio.ro/ghid).
## 4. Scurtături
- **Ctrl+?** deschide ghidul.
)";

// Zero delays keep the tests quick, but the results may still arrive through the event loop, so
// checks on them use the QTRY macros. A test that needs a real delay changes one field of the
// returned value.
FereastraAjutor::Intarzieri faraAsteptare()
{
    return {0, 0, 0, 0, 0};
}

// Counts the mouse presses that reach it.
class FereastraAuxiliaraDeTest : public FereastraPrimulClic
{
public:
    int apasari = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++apasari; }
};

// Same handler on a plain QWidget, so the two windows of the mouse test differ in their base
// class, which is what decides the outcome.
class FereastraObisnuitaDeTest : public QWidget
{
public:
    int apasari = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++apasari; }
};

QStringList textRanduri(const QList<QAbstractButton *> &butoane)
{
    QStringList t;
    for (QAbstractButton *b : butoane)
        t << b->text();
    return t;
}

// Returns a list rather than one row, so that no selection, or two at once, shows up in the
// comparison.
QStringList randuriAlese(const FereastraAjutor &f)
{
    QStringList t;
    for (QAbstractButton *b : f.randuriCapitole())
        if (b->isChecked())
            t << b->text();
    return t;
}

} // namespace

class TestFereastraAjutor : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test runs this before every test and every data row. A chapter remembered from an
        // earlier window would otherwise decide where the next one opens.
        Setari::instanta().sterge(LecturaAjutor::cheieCapitol());
    }

    void tastaAjutorului_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::addColumn<int>("modificatori");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("deschide");
        const int ctrl = Qt::ControlModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Ctrl+?") << int(Qt::Key_Question) << (ctrl | shift) << "?" << true;
        QTest::newRow("Ctrl+Shift+/") << int(Qt::Key_Slash) << (ctrl | shift) << "/" << true;
        // With the question mark key itself Shift is not required, because some layouts type it
        // without Shift; with the slash key, as the next row shows, it is.
        QTest::newRow("Ctrl+? fara Shift pe alta tastatura") << int(Qt::Key_Question) << ctrl << "?" << true;
        QTest::newRow("Ctrl+/") << int(Qt::Key_Slash) << ctrl << "/" << false;
        // An extra Alt or Meta makes it a different shortcut, so the match on modifiers is not
        // merely "contains Ctrl".
        QTest::newRow("Ctrl+Alt+?") << int(Qt::Key_Question) << (ctrl | shift | int(Qt::AltModifier)) << "?" << false;
        QTest::newRow("Ctrl+Meta+?") << int(Qt::Key_Question) << (ctrl | shift | int(Qt::MetaModifier)) << "?" << false;
        QTest::newRow("? singur") << int(Qt::Key_Question) << shift << "?" << false;
        QTest::newRow("Ctrl+Shift fara caractere") << int(Qt::Key_unknown) << (ctrl | shift) << "" << false;
    }
    void tastaAjutorului()
    {
        QFETCH(int, tasta);
        QFETCH(int, modificatori);
        QFETCH(QString, text);
        QFETCH(bool, deschide);
        const QKeyEvent e(QEvent::KeyPress, tasta, Qt::KeyboardModifiers(modificatori), text);
        QCOMPARE(Ajutor::esteTastaAjutor(e), deschide);
    }

    // The menu item has the same shortcut: help must open once, before the menu, and the key must
    // not be typed into the focused field.
    void scurtaturaDeschideOSinguraData_data()
    {
        QTest::addColumn<bool>("cuFiltru");
        QTest::addColumn<int>("tasta");
        // Shows that the menu shortcut works by itself. Without this row, a zero from the menu in
        // the other two could also mean that the shortcut was never set up.
        QTest::newRow("fara filtru, meniul raspunde") << false << int(Qt::Key_Slash);
        QTest::newRow("Ctrl+?") << true << int(Qt::Key_Question);
        QTest::newRow("Ctrl+Shift+/") << true << int(Qt::Key_Slash);
    }
    void scurtaturaDeschideOSinguraData()
    {
        QFETCH(bool, cuFiltru);
        QFETCH(int, tasta);
        int dinMeniu = 0;
        int dinFiltru = 0;
        CorvalinaSocialApp::serviciiPornire().deschideAjutorul = [&dinMeniu] { ++dinMeniu; };
        Ajutor::FiltruTastaAjutor filtru([&dinFiltru] { ++dinFiltru; });
        // Installed on the application, the filter sees the key before the field or the menu does,
        // and can stop it there.
        if (cuFiltru)
            qApp->installEventFilter(&filtru);

        QMainWindow fereastra;
        CorvalinaSocialApp::comenzi(fereastra, false);
        auto *camp = new QLineEdit;
        fereastra.setCentralWidget(camp);
        fereastra.show();
        // Menu shortcuts answer only in the active window, so the key must not be sent before
        // this.
        QVERIFY(QTest::qWaitForWindowActive(&fereastra));
        camp->setFocus();
        QTest::keyClick(camp, Qt::Key(tasta), Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dinFiltru, cuFiltru ? 1 : 0);
        QCOMPARE(dinMeniu, cuFiltru ? 0 : 1);
        QCOMPARE(camp->text(), QString());
        // An ordinary key afterwards is typed as usual.
        QTest::keyClicks(camp, QStringLiteral("?/"));
        QCOMPARE(camp->text(), QStringLiteral("?/"));
        qApp->removeEventFilter(&filtru);
        // The stored function refers to the local counter dinMeniu, which is gone once the test
        // returns, while serviciiPornire() lives on.
        CorvalinaSocialApp::serviciiPornire().deschideAjutorul = nullptr;
    }

    void butoaneleMouseuluiNuNavigheazaInFereastraAuxiliara_data()
    {
        QTest::addColumn<bool>("auxiliara");
        QTest::addColumn<int>("pasi");
        QTest::newRow("fereastra principala obisnuita merge inapoi") << false << 1;
        QTest::newRow("fereastra auxiliara, chiar marcata principala") << true << 0;
    }
    void butoaneleMouseuluiNuNavigheazaInFereastraAuxiliara()
    {
        QFETCH(bool, auxiliara);
        QFETCH(int, pasi);
        Navigare navigare;
        navigare.setSemnalSonor([] {});
        const QUuid firma = QUuid::createUuid();
        // Two steps are recorded so that there is one to go back to, and pending events are
        // processed after each change before the next one is made.
        for (const char *s : {"setari", "calendar"}) {
            navigare.modificaCurent([&](Navigare::Pas &p) {
                p.firma = firma;
                p.sectiune = s;
            });
            QCoreApplication::processEvents();
        }
        FiltruNavigare filtru(navigare);
        qApp->installEventFilter(&filtru);
        FereastraAuxiliaraDeTest ajutor;
        FereastraObisnuitaDeTest obisnuita;
        QWidget *w = auxiliara ? static_cast<QWidget *>(&ajutor) : &obisnuita;
        // Both windows get the mark, so the zero expected for the auxiliary one comes from its
        // type and not from a missing property.
        w->setProperty(FiltruNavigare::proprietateFereastra, true);
        w->resize(300, 200);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Sent to the native window handle rather than to the widget, so the press takes the route
        // of a real one through the application's event filters.
        QTest::mousePress(w->windowHandle(), Qt::BackButton, {}, QPoint(50, 50));
        // Going back raises the generation from 0 to 1; a press the filter leaves alone keeps it
        // at 0.
        QCOMPARE(navigare.generatie(), pasi);
        if (auxiliara)
            QCOMPARE(ajutor.apasari, 1); // the press reaches the window itself
        qApp->removeEventFilter(&filtru);
    }

    void fereastraSeDeschideOSinguraData()
    {
        // Removed so that finding the key again after close() proves that closing stored the
        // geometry.
        Setari::instanta().sterge(LecturaAjutor::cheieFereastra());
        // True means that this call created the window; later calls return false and show the same
        // one. Slots run in the order they are declared, so no test placed above this one may open
        // the help.
        QVERIFY(Ajutor::deschideAjutorul());
        // A QPointer becomes null if the window is destroyed, which is what makes the check after
        // close() meaningful.
        QPointer<FereastraPrimulClic> prima = Ajutor::fereastra();
        QVERIFY(prima);
        QVERIFY(QTest::qWaitForWindowExposed(prima));
        QCOMPARE(prima->windowTitle(), QStringLiteral("Ajutor"));
        QCOMPARE(prima->minimumSize(), QSize(860, 560));
        QVERIFY(prima->findChild<FereastraAjutor *>());
        auto *camp = prima->findChild<QLineEdit *>(QStringLiteral("cautareAjutor"));
        camp->setText(QStringLiteral("programare"));
        // Larger than the minimum of 860 by 560, so the size is not clamped.
        const QRect loc(40, 50, 900, 600);
        prima->setGeometry(loc);
        prima->close();
        QVERIFY(prima); // closing only hides it
        QVERIFY(Setari::instanta().contine(LecturaAjutor::cheieFereastra()));

        QVERIFY(!Ajutor::deschideAjutorul());
        QCOMPARE(Ajutor::fereastra(), prima.data());
        QVERIFY(prima->isVisible());
        QCOMPARE(camp->text(), QStringLiteral("programare")); // the same view, with its query
        prima->close();
    }

    // Escape and Ctrl+W close the window from wherever the focus is in it, the search field
    // included; it only hides, and comes back as it was.
    void tasteleInchidFereastra_data()
    {
        QTest::addColumn<QKeySequence>("tasta");
        QTest::addColumn<bool>("dinCautare");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape) << false;
        QTest::newRow("Escape din căutare") << QKeySequence(Qt::Key_Escape) << true;
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W) << false;
        QTest::newRow("Ctrl+W din căutare") << QKeySequence(Qt::CTRL | Qt::Key_W) << true;
    }
    void tasteleInchidFereastra()
    {
        QFETCH(QKeySequence, tasta);
        QFETCH(bool, dinCautare);
        Ajutor::deschideAjutorul();
        QPointer<FereastraPrimulClic> fereastra = Ajutor::fereastra();
        QVERIFY(fereastra);
        QVERIFY(QTest::qWaitForWindowActive(fereastra));
        auto *camp = fereastra->findChild<QLineEdit *>(QStringLiteral("cautareAjutor"));
        QWidget *tinta = dinCautare ? static_cast<QWidget *>(camp) : fereastra.data();
        if (dinCautare) {
            camp->setFocus();
            // With text in the field, Escape could be spent on clearing it; the window is expected
            // to hide at the first press all the same.
            camp->setText(QStringLiteral("rețele 🇷🇴"));
        }
        QTest::keySequence(tinta, tasta);
        QVERIFY(fereastra);
        QVERIFY(!fereastra->isVisible());
        // The next row gets the same window, so the query must not be left in it.
        camp->clear();
    }

    void cautareaInFereastra()
    {
        FereastraAjutor f(GhidAjutor::dinText(QString::fromUtf8(ghidFereastra)), faraAsteptare());
        f.resize(1080, 760);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(textRanduri(f.randuriCapitole()),
                 QStringList({"Primii pași", "Programări", "Conturi", "Scurtături"}));
        QCOMPARE(randuriAlese(f), QStringList{"Primii pași"});
        QVERIFY(!f.butonStergere()->isVisible());

        // Typed in capitals to show that case is ignored in matching, while the summary repeats
        // the query as it was typed.
        QTest::keyClicks(f.campCautare(), QStringLiteral("PROGRAMARE"));
        QVERIFY(f.cautareActiva());
        QVERIFY(f.butonStergere()->isVisible());
        QVERIFY(randuriAlese(f).isEmpty());
        QCOMPARE(f.rezumat()->text(), QStringLiteral("2 locuri pentru „PROGRAMARE”"));
        // Each result is labelled with its chapter in capitals, so two sections of the same
        // chapter give the same label twice.
        QCOMPARE(textRanduri(f.eticheteRezultate()), QStringList({"PROGRAMĂRI", "PROGRAMĂRI"}));
        QCOMPARE(f.eticheteRezultate().first()->toolTip(), QStringLiteral("Deschide capitolul"));
        QCOMPARE(f.pozitieCapitol(QStringLiteral("2. Programări")), -1); // results, not chapters
        QCoreApplication::processEvents();
        Capturi::fa(&f, QStringLiteral("ajutor-cautare"));

        // One click does three things checked below: it empties the query, selects the chapter and
        // scrolls to it.
        QTest::mouseClick(f.eticheteRezultate().first(), Qt::LeftButton);
        QCOMPARE(f.cautare(), QString());
        QVERIFY(!f.cautareActiva());
        QCOMPARE(f.ales(), QStringLiteral("2. Programări"));
        QCOMPARE(randuriAlese(f), QStringList{"Programări"});
        // A target stays set until the page has been brought to it, so its disappearance is the
        // sign that scrolling is done.
        QTRY_VERIFY(!f.tinta());
        // Brought to the top of the pane, as far as the page lets it.
        QScrollBar *bara = f.pagina()->verticalScrollBar();
        // A chapter near the end cannot reach the top: one at 900 on a page that scrolls to 700
        // stops at 700. Both sides are read again on each try, since the layout may still be
        // settling.
        QTRY_COMPARE(bara->value(), std::min(f.pozitieCapitol(QStringLiteral("2. Programări")), bara->maximum()));
        // Rules out a page too short to scroll, where the comparison above would hold with zero on
        // both sides.
        QVERIFY(bara->value() > 0);
    }

    void cautareDoarCuSpatii()
    {
        FereastraAjutor f(GhidAjutor::dinText(QString::fromUtf8(ghidFereastra)), faraAsteptare());
        f.resize(1080, 760);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Blank input is a state of its own: no search runs and the chapters stay, yet the field
        // is not empty, so the clear button is shown and no row is selected until it is pressed.
        f.setCautare(QStringLiteral("   "));
        QVERIFY(!f.cautareActiva());
        QVERIFY(f.pozitieCapitol(QStringLiteral("1. Primii pași")) >= 0); // chapters still shown
        QVERIFY(f.butonStergere()->isVisible());
        QVERIFY(randuriAlese(f).isEmpty());
        QTest::mouseClick(f.butonStergere(), Qt::LeftButton);
        QCOMPARE(f.cautare(), QString());
        QCOMPARE(randuriAlese(f), QStringList{"Primii pași"});
    }

    void capitolulCititUrmeazaDerularea()
    {
        // Stored before the window is built, because the constructor already picks the selected
        // row from it. The scroll position follows later, when restaurat() turns true.
        Setari::instanta().seteaza(LecturaAjutor::cheieCapitol(), QStringLiteral("3. Conturi"));
        FereastraAjutor f(GhidAjutor::dinText(QString::fromUtf8(ghidFereastra)), faraAsteptare());
        f.resize(1080, 760);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(randuriAlese(f), QStringList{"Conturi"});
        QScrollBar *bara = f.pagina()->verticalScrollBar();
        // Back at the remembered chapter once the page is laid out.
        QTRY_VERIFY(f.restaurat());
        QCOMPARE(bara->value(), std::min(f.pozitieCapitol(QStringLiteral("3. Conturi")), bara->maximum()));
        Capturi::fa(&f, QStringLiteral("ajutor-lectura"));

        bara->setValue(0);
        // The chosen chapter follows the scroll bar after a delay, even if zero, hence the wait.
        QTRY_COMPARE(f.ales(), QStringLiteral("1. Primii pași"));
        QCOMPARE(randuriAlese(f), QStringList{"Primii pași"});
        bara->setValue(f.pozitieCapitol(QStringLiteral("2. Programări")));
        QTRY_COMPARE(f.ales(), QStringLiteral("2. Programări"));

        // The wheel over a block of text turns the page, not the text alone.
        auto *text = f.findChild<TextSectiuneAjutor *>();
        // Back to the top, so that there is room to scroll down.
        bara->setValue(0);
        const int inainte = bara->value();
        // An angle of -240 is two notches down, at 120 per notch. It goes to the viewport below,
        // since that is the widget of a scroll area that receives the wheel.
        QWheelEvent rotita(QPointF(20, 10), text->mapToGlobal(QPointF(20, 10)), {}, QPoint(0, -240), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(text->viewport(), &rotita);
        QVERIFY(bara->value() > inainte);
    }

    // Closed before its page had settled, the window leaves the remembered chapter as it was: what
    // moves on its hidden page afterwards (its late timers, the chapters still being added) was
    // read by no one.
    void fereastraInchisaNuSchimbaCapitolulCitit()
    {
        Setari::instanta().seteaza(LecturaAjutor::cheieCapitol(), QStringLiteral("3. Conturi"));
        FereastraAjutor::Intarzieri intarzieri = faraAsteptare();
        // Leaves 100 ms in which the window is shown but not yet restored, so that it can be
        // hidden in between; the check after exposure confirms that the moment was not missed.
        intarzieri.restaurat = 100;
        FereastraAjutor f(GhidAjutor::dinText(QString::fromUtf8(ghidFereastra)), intarzieri);
        f.resize(1080, 760);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!f.restaurat());
        f.hide();
        // The hidden page is moved twice, here before the restoring is over and again after it,
        // because either move could be taken for reading.
        f.pagina()->verticalScrollBar()->setValue(0);
        QTRY_VERIFY(f.restaurat());
        f.pagina()->verticalScrollBar()->setValue(f.pozitieCapitol(QStringLiteral("2. Programări")));
        QCoreApplication::processEvents();
        QCOMPARE(f.ales(), QStringLiteral("3. Conturi"));
    }

    void capitolDisparutArataPrimulCapitol()
    {
        Setari::instanta().seteaza(LecturaAjutor::cheieCapitol(), QStringLiteral("9. Capitol vechi"));
        FereastraAjutor f(GhidAjutor::dinText(QString::fromUtf8(ghidFereastra)), faraAsteptare());
        // The window is never shown here: the fallback to the first chapter is settled while it is
        // built.
        QCOMPARE(randuriAlese(f), QStringList{"Primii pași"});
        QCOMPARE(f.capitolCurent()->id, QStringLiteral("1. Primii pași"));
    }

    void sigleleRetelelorDinTitlu()
    {
        GhidAjutor::Sectiune s{QStringLiteral("A|X"), QStringLiteral("Instagram și Facebook, nu X"), {}};
        VederSectiune v(s, QString());
        QStringList sigle;
        for (QLabel *l : v.findChildren<QLabel *>())
            if (l->objectName().startsWith(QLatin1String("sigla-")))
                sigle << l->objectName();
        // The order is fixed and not that of the title, which names Instagram first. The X,
        // present in both the id and the title, brings no logo.
        QCOMPARE(sigle, QStringList({"sigla-facebook", "sigla-instagram"}));
        QCOMPARE(v.titlu()->text(), QStringLiteral("Instagram și Facebook, nu X"));
        // Logos are not all drawn at one size: 20.64 is 0.86 of the 24 used for Facebook.
        QCOMPARE(VederSectiune::laturaSigla(Retea::instagram), 20.64);
        QCOMPARE(VederSectiune::laturaSigla(Retea::facebook), 24.0);
    }

    void textulSectiuniiNuEsteHtml()
    {
        // Tags and the ampersand must come out as typed, and only the ** marks are consumed. The
        // view is also given "gras" as the searched word, which occurs twice, so marking the
        // matches must not alter the text either.
        GhidAjutor::Sectiune s{QStringLiteral("A|"), std::nullopt,
                               {{QStringLiteral("<b>nu e gras</b> & <img src=x> **gras**"), false}}};
        VederSectiune v(s, QStringLiteral("gras"));
        QCOMPARE(v.text()->toPlainText(), QStringLiteral("<b>nu e gras</b> & <img src=x> gras"));
    }
};

CORVALINA_TEST_MAIN(TestFereastraAjutor)
#include "tst_fereastraajutor.moc"
