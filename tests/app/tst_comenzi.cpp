#include "app/navigare.h"
#include "app/views/corvalinasocialapp.h"
#include "app/views/filtrunavigare.h"
#include "mediudetest.h"
#include "platform/setari.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// Counts the mouse presses that reach it.
class Tinta : public QWidget
{
public:
    int apasari = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++apasari; }
};

QStringList numeActiuni(QMenu *meniu)
{
    QStringList nume;
    for (QAction *a : meniu->actions())
        if (!a->isSeparator())
            nume << a->text();
    return nume;
}

} // namespace

class TestComenzi : public QObject
{
    Q_OBJECT

private slots:
    void meniurile_data()
    {
        QTest::addColumn<bool>("cuActualizator");
        QTest::addColumn<QStringList>("aplicatie");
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
        QCOMPARE(numeActiuni(fereastra.menuBar()->findChild<QMenu *>("meniuAplicatie")), aplicatie);
        QMenu *mergi = fereastra.menuBar()->findChild<QMenu *>("meniuMergi");
        QCOMPARE(numeActiuni(mergi), QStringList({"Înapoi", "Înainte"}));
        QCOMPARE(mergi->actions().at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+[")));
        QCOMPARE(mergi->actions().at(1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+]")));
        QMenu *ajutor = fereastra.menuBar()->findChild<QMenu *>("meniuAjutor");
        QCOMPARE(numeActiuni(ajutor), QStringList({"Ajutor Corvalina Dezido"}));
        QVERIFY(ajutor->actions().first()->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+?"))));

        // "Înapoi" with nothing behind only beeps.
        int sunete = 0;
        Navigare::comun().setSemnalSonor([&] { ++sunete; });
        mergi->actions().at(0)->trigger();
        QCOMPARE(sunete, 1);
        QCOMPARE(Navigare::comun().generatie(), 0);
        Navigare::comun().setSemnalSonor({});
    }

    void setarileSuntLegateDeValorileStocate()
    {
        std::unique_ptr<QWidget> setari(CorvalinaSocialApp::fereastraSetari());
        setari->setAttribute(Qt::WA_DeleteOnClose, false);
        auto *pin = setari->findChild<QCheckBox *>();
        QVERIFY(!pin->isChecked());
        pin->click();
        QCOMPARE(Setari::instanta().boolean("cerePin"), true);
        Setari::instanta().seteaza("cerePin", false);
        QVERIFY(!pin->isChecked());
        Setari::instanta().seteaza("folderPrincipal", "/date/firme");
        bool gasit = false;
        for (QLabel *l : setari->findChildren<QLabel *>())
            gasit |= l->text() == "/date/firme";
        QVERIFY(gasit);
    }

    void butoaneleLateraleAleMouseului_data()
    {
        QTest::addColumn<int>("buton");
        QTest::addColumn<bool>("principala");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<int>("pasi");
        QTest::addColumn<bool>("consumat");
        QTest::newRow("inapoi pe fereastra principala") << int(Qt::BackButton) << true << false << 1 << true;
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
        fereastra.setProperty(FiltruNavigare::proprietateFereastra, principala);
        fereastra.resize(300, 200);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        QTest::mousePress(fereastra.windowHandle(), Qt::MouseButton(buton), {}, QPoint(50, 50));
        QCOMPARE(navigare.generatie(), pasi);
        QCOMPARE(fereastra.apasari, consumat ? 0 : 1);
        qApp->removeEventFilter(&filtru);
    }
};

CORVALINA_TEST_MAIN(TestComenzi)
#include "tst_comenzi.moc"
