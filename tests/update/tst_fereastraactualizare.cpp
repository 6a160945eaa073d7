/*
 * Drives the update window with keys, mouse clicks and close requests, and checks what it answers,
 * shows and measures. The first tests hand a local StareActualizare to the window, push steps into
 * it with schimbaPas and get the answers back through the closures stored there. The others go
 * through the driver shared by the whole process and find its window among the top-level widgets.
 * Since that driver outlives a test, each of them closes its dialogue before it ends.
 */
#include "capturi.h"
#include "mediudetest.h"

#include "update/soferactualizare.h"
#include "update/views/fereastraactualizare.h"
#include "update/views/vedereactualizare.h"

#include <QPointer>
#include <QPushButton>


namespace {

using PasFereastraActualizare = StareActualizare::Pas;

// Every answer the window gives, in order.
struct RaspunsuriFereastra
{
    QStringList date;

    // The closures hold `this`, so the recorder must stay in place for as long as `stare` may call
    // them.
    void leaga(StareActualizare &stare)
    {
        // A choice is logged by its enum value: in the rows below "alege 1" is install and "alege
        // 2" is later.
        stare.setLaAlegere([this](AlegereActualizare a) { date << QStringLiteral("alege %1").arg(int(a)); });
        stare.setLaAnulare([this] { date << QStringLiteral("anuleaza"); });
        stare.setLaConfirmare([this] { date << QStringLiteral("confirma"); });
    }
};

QStringList eticheteFereastra(const VedereActualizare *vedere)
{
    QStringList e;
    for (const QPushButton *b : vedere->butoane())
        e << b->text();
    return e;
}

// Null when no update window is on screen. The visibility check matters because a closed window
// can still exist, hidden, among the top-level widgets.
FereastraActualizare *fereastraActualizariiVizibila()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<FereastraActualizare *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

} // namespace

// The update window as a person sees and drives it from the keyboard and the mouse.
class TestFereastraActualizare : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("2.1.1")); }

    // A key answers the button marked for it; Escape in a step without such a button closes the
    // window as its close button does, and Ctrl+W closes it in every step without answering.
    void tasteleRaspund_data()
    {
        QTest::addColumn<PasFereastraActualizare>("pas");
        QTest::addColumn<QKeySequence>("tasta");
        QTest::addColumn<QStringList>("raspunsuri");
        QTest::addColumn<bool>("ramaneDeschisa");
        // The two flags at the end are "important" and "already downloaded"; both false gives the
        // plain step with three buttons.
        const PasFereastraActualizare gasita = PasFereastraActualizare::gasita("2.1.2", "2.1.1", {"Emoji 👍🏽 în comentarii"}, false, false);
        const QKeySequence esc(Qt::Key_Escape), ret(Qt::Key_Return), ctrlW(Qt::CTRL | Qt::Key_W);
        // An answered key leaves the window open: closing is up to whoever receives the answer,
        // and the closures here only log it.
        QTest::newRow("găsită, Escape: mai târziu") << gasita << esc << QStringList{"alege 2"} << true;
        QTest::newRow("găsită, Return: instalează") << gasita << ret << QStringList{"alege 1"} << true;
        // Qt gives the numeric keypad's Enter a key code other than Return's, so it needs its own
        // row.
        QTest::newRow("găsită, Enter de pe tastatura numerică") << gasita << QKeySequence(Qt::Key_Enter) << QStringList{"alege 1"} << true;
        QTest::newRow("găsită, Ctrl+W: închisă fără răspuns") << gasita << ctrlW << QStringList() << false;
        QTest::newRow("gata, Escape") << PasFereastraActualizare::gataDeInstalat() << esc << QStringList{"alege 2"} << true;
        QTest::newRow("gata, Return") << PasFereastraActualizare::gataDeInstalat() << ret << QStringList{"alege 1"} << true;
        QTest::newRow("caută, Escape: anulează") << PasFereastraActualizare::cauta() << esc << QStringList{"anuleaza"} << true;
        QTest::newRow("descarcă, Escape: anulează") << PasFereastraActualizare::descarca(1, 2) << esc << QStringList{"anuleaza"} << true;
        QTest::newRow("caută, Return: nimic") << PasFereastraActualizare::cauta() << ret << QStringList() << true;
        QTest::newRow("la zi, Return: bine") << PasFereastraActualizare::laZi("2.1.1") << ret << QStringList{"confirma"} << true;
        QTest::newRow("eroare, Return: bine") << PasFereastraActualizare::eroare("Nu.") << ret << QStringList{"confirma"} << true;
        QTest::newRow("la zi, Escape: închisă") << PasFereastraActualizare::laZi("2.1.1") << esc << QStringList() << false;
        QTest::newRow("eroare, Escape: închisă") << PasFereastraActualizare::eroare("Nu.") << esc << QStringList() << false;
        QTest::newRow("pregătește, Escape: închisă") << PasFereastraActualizare::pregateste(0.3) << esc << QStringList() << false;
        // With no button to answer, Return must neither log anything nor close the window.
        QTest::newRow("pregătește: fără butoane") << PasFereastraActualizare::pregateste(0.3) << ret << QStringList() << true;
    }
    void tasteleRaspund()
    {
        QFETCH(PasFereastraActualizare, pas);
        QFETCH(QKeySequence, tasta);
        QFETCH(QStringList, raspunsuri);
        QFETCH(bool, ramaneDeschisa);
        StareActualizare stare;
        RaspunsuriFereastra r;
        r.leaga(stare);
        // The step is set before the window exists, so the window has to take it up while being
        // built.
        stare.schimbaPas(pas);
        FereastraActualizare fereastra(stare);
        // Once on the window itself, once with the focus on one of its buttons: the same answer.
        QList<QWidget *> tinte{&fereastra};
        // For the found step the first button is "Sari peste versiunea asta", not the one that
        // answers Return. If the focused button took the key, the second round would log another
        // choice than "alege 1". A step without buttons gets only the first round.
        if (!fereastra.vedere()->butoane().isEmpty())
            tinte << fereastra.vedere()->butoane().first();
        for (QWidget *tinta : tinte) {
            // The second round starts afresh: the log is emptied, and the window is shown again
            // because the first round may have closed it.
            r.date.clear();
            fereastra.show();
            fereastra.activateWindow();
            // Keyboard focus takes effect only in an active window, so this wait has to come
            // before setFocus.
            QVERIFY(QTest::qWaitForWindowActive(&fereastra));
            if (tinta != &fereastra)
                tinta->setFocus();
            QTest::keySequence(tinta, tasta);
            QCOMPARE(r.date, raspunsuri);
            QCOMPARE(fereastra.isVisible(), ramaneDeschisa);
        }
    }

    void butoaneleSiMijloculUrmeazaPasul()
    {
        // One window goes through all the steps below, and `v` is read after each, so the view
        // must rebuild its contents in place and leave nothing from the step before.
        StareActualizare stare;
        FereastraActualizare fereastra(stare);
        VedereActualizare *v = fereastra.vedere();
        fereastra.show();

        stare.schimbaPas(PasFereastraActualizare::gasita("2.1.2", "2.1.1", {}, false, false));
        QCOMPARE(v->titlu(), QStringLiteral("Versiunea 2.1.2 e gata"));
        QCOMPARE(eticheteFereastra(v), (QStringList{"Sari peste versiunea asta", "Mai târziu", "Instalează"}));
        // The accent belongs to the last button, the one that installs, and must not be on the
        // first.
        QVERIFY(v->butoane().last()->property("etichetaAccent").toBool());
        QVERIFY(!v->butoane().first()->property("etichetaAccent").toBool());
        // No bullets: no box, the head is followed by the buttons.
        QVERIFY(!v->casetaNoutati());
        QVERIFY(!v->bara());
        // Retried while events are processed, because the window may follow the view's new height
        // a little later.
        QTRY_COMPARE(fereastra.height(), v->height());
        const int faraNoutati = v->height();

        // An important update loses the skip button, and its two bullets bring the box back, which
        // must make the view taller than the height saved above.
        stare.schimbaPas(PasFereastraActualizare::gasita("2.1.2", "2.1.1", {"Publicare pe 🇷🇴 Telegram", "Familii 👩‍👩‍👧 în texte"}, true, false));
        QCOMPARE(v->titlu(), QStringLiteral("Actualizare importantă: 2.1.2"));
        QCOMPARE(eticheteFereastra(v), (QStringList{"Mai târziu", "Instalează"}));
        QVERIFY(v->casetaNoutati());
        QCOMPARE(v->noutati(), (QStringList{"Publicare pe 🇷🇴 Telegram", "Familii 👩‍👩‍👧 în texte"}));
        QVERIFY(v->height() > faraNoutati);
        QTRY_COMPARE(fereastra.height(), v->height());
        QCOMPARE(fereastra.width(), 600);

        stare.schimbaPas(PasFereastraActualizare::descarca(4300000, 8800000));
        QVERIFY(!v->casetaNoutati());
        QVERIFY(v->bara());
        // 4300000 / 8800000 is about 0.48864. The legend counts a megabyte as 1000000 bytes, hence
        // 4,3 and 8,8, with a decimal comma.
        QVERIFY(qAbs(*v->bara()->fractie() - 0.4886) < 0.001);
        QCOMPARE(v->legenda(), QStringLiteral("4,3 MB din 8,8 MB"));
        QVERIFY(!v->bara()->aluneca());

        // A total of 0 means the length is not known yet: there is no fraction, so the bar slides
        // instead of filling.
        stare.schimbaPas(PasFereastraActualizare::descarca(0, 0));
        QCOMPARE(v->legenda(), QStringLiteral("Se pornește descărcarea…"));
        QVERIFY(!v->bara()->fractie());
        QVERIFY(v->bara()->aluneca());

        stare.schimbaPas(PasFereastraActualizare::laZi("2.1.1"));
        QVERIFY(!v->bara());
        QCOMPARE(eticheteFereastra(v), QStringList{"Bine"});
    }

    void butonFaraInchidereNuFaceNimic()
    {
        // No closure is set on this state, so each click finds nobody to answer; the window must
        // stay open and the step unchanged.
        StareActualizare stare;
        stare.schimbaPas(PasFereastraActualizare::gasita("2.1.2", "2.1.1", {}, false, false));
        FereastraActualizare fereastra(stare);
        fereastra.show();
        for (QPushButton *b : fereastra.vedere()->butoane())
            QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(fereastra.isVisible());
        QCOMPARE(stare.pas(), PasFereastraActualizare::gasita("2.1.2", "2.1.1", {}, false, false));
    }

    void inchisaDinBaraDeTitluRevineAceeasi()
    {
        // Comes before the first request to the shared driver that has to show a window.
        FereastraActualizare::instaleaza();
        SoferActualizare &comun = SoferActualizare::comun();
        int anulari = 0;
        // The closure refers to a local while the driver lives on, so it must not stay stored
        // after the test.
        comun.verificareLaCerereIncepe([&] { ++anulari; });
        FereastraActualizare *fereastra = fereastraActualizariiVizibila();
        QVERIFY(fereastra);
        // Closing from the title bar only hides the window: nothing is cancelled and the driver
        // still has its window.
        QVERIFY(fereastra->close());
        QVERIFY(!fereastra->isVisible());
        QCOMPARE(anulari, 0);
        QVERIFY(comun.areFereastra());

        // The download changes the step behind the hidden window without bringing it back; only
        // aduInAtentie shows it. The title then proves that the same window kept up with the step.
        comun.descarcareIncepe([] {});
        comun.lungimeAsteptata(1000);
        QVERIFY(!fereastra->isVisible());
        comun.aduInAtentie();
        QVERIFY(fereastra->isVisible());
        QCOMPARE(fereastraActualizariiVizibila(), fereastra);
        QCOMPARE(fereastra->vedere()->titlu(), QStringLiteral("Se descarcă actualizarea"));

        // The window is hidden at once but may be deleted only when events are processed, so the
        // guard pointer is waited on until it turns null.
        QPointer<QWidget> paza(fereastra);
        comun.inchideDialogul();
        QVERIFY(!fereastra->isVisible());
        QTRY_VERIFY(!paza);
    }

    void previzualizareaPeFiecarePas_data()
    {
        QTest::addColumn<QString>("cuvant");
        // Each word names its row, picks the previewed step and ends the name of the picture
        // taken.
        for (const char *c : {"cauta", "gasita", "importanta", "descarca", "pregateste", "gata", "instaleaza", "lazi", "eroare"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    // What the window says when the updater finds an installation it cannot update: nothing
    // failed, so the title tells what is so.
    void instalareaCareNuSeActualizeazaSingura()
    {
        FereastraActualizare::instaleaza();
        const QString text = QStringLiteral("Această instalare nu se poate actualiza singură.");
        // The text given here is the explanation, while the title is the window's own and the only
        // button is the one that confirms.
        SoferActualizare::comun().instalareNeactualizabila(text, [] {});
        FereastraActualizare *fereastra = fereastraActualizariiVizibila();
        QVERIFY(fereastra);
        QCOMPARE(fereastra->vedere()->titlu(), QStringLiteral("Actualizarea se face manual"));
        QCOMPARE(eticheteFereastra(fereastra->vedere()), QStringList{"Bine"});
        Capturi::fa(fereastra, QStringLiteral("actualizare-manuala"));
        SoferActualizare::comun().inchideDialogul();
    }

    void previzualizareaPeFiecarePas()
    {
        QFETCH(QString, cuvant);
        FereastraActualizare::instaleaza();
        previzualizeazaActualizarea(cuvant);
        FereastraActualizare *fereastra = fereastraActualizariiVizibila();
        QVERIFY(fereastra);
        // The picture is taken only after the window has been exposed, so that there is something
        // painted to compare.
        QVERIFY(QTest::qWaitForWindowExposed(fereastra));
        QCOMPARE(fereastra->width(), 600);
        const QImage imagine = Capturi::fa(fereastra, QStringLiteral("actualizare-") + cuvant);
        // Dark: the top left corner is the window's background.
        QCOMPARE(imagine.pixelColor(2, 2).rgb(), QColor(26, 25, 23).rgb());

        // Any button closes the preview.
        QPointer<QWidget> paza(fereastra);
        // The list is a copy, taken before the click that makes the window go away.
        const QList<QPushButton *> butoane = fereastra->vedere()->butoane();
        if (!butoane.isEmpty()) {
            QTest::mouseClick(butoane.last(), Qt::LeftButton);
            QTRY_VERIFY(!paza);
        } else {
            // The steps that prepare and install have no buttons. A word that names no step, such
            // as this one, closes the preview instead.
            previzualizeazaActualizarea(QStringLiteral("nimic"));
            QTRY_VERIFY(!paza);
        }
    }
};

CORVALINA_TEST_MAIN(TestFereastraActualizare)
#include "tst_fereastraactualizare.moc"
