/*
 * Tests the opening screen, which shows either a PIN pad for the selected company or a grid of
 * companies to choose from. Before each test init() renews the state that lives outside the test
 * object: the PIN safe, the PIN guard, the folder callbacks and one stored setting. A test then
 * takes companies from firme(), hands the raw pointers to a screen or a grid page, drives it with
 * simulated keys and clicks, and reads accessors and signal spies. The screen swaps pad and grid
 * as the selection and the choosing flag change, so their pointers are fetched again after a swap.
 */
#include "app/codpin.h"
#include "app/gardapin.h"
#include "app/setariecran.h"
#include "app/views/blocpin.h"
#include "app/views/compozitieecran.h"
#include "app/views/ecrandeschidere.h"
#include "app/views/introducerepin.h"
#include "app/views/paginaconturi.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "platform/setari.h"
#include "seifpindetest.h"
#include "style/siglafirma.h"
#include "style/tema.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>

class TestEcranDeschidere : public QObject
{
    Q_OBJECT

    std::shared_ptr<SeifPinDeTest> m_seif;
    // Owns the companies whose raw pointers the tests and widgets use, so they must outlive those
    // widgets. The widgets are locals of a test and are gone before the next test calls firme().
    std::vector<std::unique_ptr<Firma>> m_firme;

    // Drops the companies of the previous call, which leaves their pointers dangling, so a test
    // calls this once. Names run by letter: firme(3) gives Firma A, Firma B and Firma C.
    QList<Firma *> firme(int numar)
    {
        m_firme.clear();
        QList<Firma *> lista;
        for (int i = 0; i < numar; ++i) {
            // Each company has its own allocation, so pointers already placed in the list stay
            // valid when the vector grows.
            m_firme.push_back(std::make_unique<Firma>(QStringLiteral("Firma %1").arg(QChar(u'A' + i)), QSet<Retea>{}));
            lista << m_firme.back().get();
        }
        return lista;
    }

    // Sends a press and a release for each character. This keyClick overload takes a plain char,
    // so the text must be Latin-1, which digits are.
    static void tasteaza(QWidget *w, const QString &cifre)
    {
        for (QChar c : cifre)
            QTest::keyClick(w, c.toLatin1());
    }

private slots:
    void init()
    {
        // A PIN saved by one test stays in that test's safe; the next test works against a new
        // object.
        m_seif = std::make_shared<SeifPinDeTest>();
        CodPin::folosesteSeif(m_seif);
        // The guard is one shared instance, and mesajulLungIncapSubPuncte uses up its allowed
        // attempts. Without the reset, that block could reach another test.
        GardaPin::instanta().reseteaza();
        // Both callbacks are stubs that touch no disk.
        SetariEcran::folosesteFoldere([](Firma &) {}, [](Firma &) { return QString(); });
        // grilaUrmeazaUltimeleDeschideri records an opening, which would otherwise reorder the
        // grid in later tests.
        Setari::instanta().sterge(QStringLiteral("firmeDeschiseLa"));
    }

    // The pad is expected only when a company is selected and the choosing flag is off. The back
    // button needs a pad to return to, so of the three grid rows only the one with a selection has
    // it.
    void fataDupaSelectieSiAlegere_data()
    {
        QTest::addColumn<bool>("selectata");
        QTest::addColumn<bool>("alegeCont");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<bool>("inapoi");
        QTest::newRow("selectata") << true << false << true << false;
        QTest::newRow("selectata, alege contul") << true << true << false << true;
        QTest::newRow("fara selectie") << false << false << false << false;
        QTest::newRow("fara selectie, alege contul") << false << true << false << false;
    }
    void fataDupaSelectieSiAlegere()
    {
        QFETCH(bool, selectata);
        QFETCH(bool, alegeCont);
        QFETCH(bool, pin);
        QFETCH(bool, inapoi);
        const QList<Firma *> lista = firme(2);
        EcranDeschidere ecran;
        ecran.setFirme(lista);
        ecran.setFirma(selectata ? lista.at(1) : nullptr);
        ecran.setAlegeCont(alegeCont);
        QCOMPARE(ecran.arataPin(), pin);
        // The two faces exclude each other: whichever is not showing must be null, not merely
        // hidden.
        QCOMPARE(ecran.pad() != nullptr, pin);
        QCOMPARE(ecran.paginaConturi() != nullptr, !pin);
        if (pin) {
            QCOMPARE(ecran.bloc()->nume(), lista.at(1)->nume());
            QVERIFY(ecran.butonSchimba());
        } else {
            QCOMPARE(ecran.paginaConturi()->butonInapoi() != nullptr, inapoi);
        }
    }

    // The column count follows the number of companies up to five: 3 companies give 3 columns,
    // while 7 give 5 and leave 2 cells for a second row.
    void grilaAreCelMultCinciColoane_data()
    {
        QTest::addColumn<int>("numar");
        QTest::addColumn<int>("coloane");
        QTest::newRow("una") << 1 << 1;
        QTest::newRow("trei") << 3 << 3;
        QTest::newRow("sapte") << 7 << 5;
    }
    void grilaAreCelMultCinciColoane()
    {
        QFETCH(int, numar);
        QFETCH(int, coloane);
        PaginaConturi pagina(firme(numar), false);
        pagina.resize(1280, 800);
        pagina.show();
        QCOMPARE(pagina.coloane(), coloane);
        // Rows of `coloane` cells, the rest on the next row.
        const auto celule = pagina.celule();
        QCOMPARE(celule.size(), numar);
        for (int i = 1; i < numar; ++i) {
            // With 7 companies in 5 columns only i = 5 starts a row, so only that cell must lie
            // lower than the one before it. With 3 companies no index qualifies and the cells stay
            // level.
            const bool randNou = i % coloane == 0;
            QCOMPARE(celule.at(i)->y() > celule.at(i - 1)->y(), randNou);
        }
    }

    void celulaArataSiglaFirmeiSiClicPeEaAlegeFirma()
    {
        const QList<Firma *> lista = firme(2);
        PaginaConturi pagina(lista, false);
        pagina.resize(1280, 800);
        pagina.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));
        CelulaCont *celula = pagina.celule().at(1);
        QVERIFY(celula->sigla());
        QCOMPARE(celula->sigla()->size(), QSize(96, 96));
        // The emblem is centred when the space on its left, taken twice, plus its own 96 pixels
        // gives the cell width.
        QCOMPARE(2 * celula->sigla()->x() + 96, celula->width());
        QSignalSpy alegere(&pagina, &PaginaConturi::laAlegere);
        // The click lands on the emblem inside the cell, so it must count as a click on the cell
        // and not stop at the inner widget.
        QTest::mouseClick(celula->sigla(), Qt::LeftButton, {}, QPoint(48, 48));
        QCOMPARE(alegere.size(), 1);
        QCOMPARE(alegere.first().first().value<Firma *>(), lista.at(1));
    }

    void insignaDinGrilaEsteInchisa()
    {
        // The screen is dark whatever the desktop's scheme, inside the scrolling grid too.
        const QList<Firma *> lista = firme(2);
        EcranDeschidere ecran;
        ecran.setFirme(lista);
        ecran.resize(1280, 800);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        SiglaFirma *sigla = ecran.paginaConturi()->celule().first()->sigla();
        // The sampled pixel is near the top edge of the 96 pixel emblem, halfway across. The
        // expected colour is the dark variant, resolved explicitly instead of from the desktop.
        QCOMPARE(sigla->grab().toImage().pixelColor(48, 8), Tema::locGol().rezolva(true));
    }

    void multeFirmeSeDeruleazaInGrila()
    {
        PaginaConturi pagina(firme(20), true);
        pagina.resize(1280, 800);
        pagina.show();
        // Twenty companies need at least four rows of five. The visible area keeps its fixed
        // height while the content asks for more, so the surplus is reached by scrolling.
        QCOMPARE(pagina.derulare()->height(), 520);
        QVERIFY(pagina.derulare()->widget()->sizeHint().height() > 520);
    }

    // A name that needs more than two lines is cut at the second, which then ends in an ellipsis
    // character. A short name stays on one line, unchanged.
    void numeleLungSeTaieDupaDouaRanduri()
    {
        Firma lunga(QStringLiteral("Cooperativa Agricolă de Producție și Desfacere a Legumelor din Câmpia de Vest"), {});
        CelulaCont celula(&lunga);
        const QStringList randuri = celula.randuriNume();
        QCOMPARE(randuri.size(), 2);
        QVERIFY(randuri.last().endsWith(QChar(0x2026)));
        Firma scurta(QStringLiteral("Brutăria"), {});
        QCOMPARE(CelulaCont(&scurta).randuriNume(), QStringList{"Brutăria"});
    }

    void grilaUrmeazaUltimeleDeschideri()
    {
        const QList<Firma *> lista = firme(3);
        // Recorded before the screen gets its list. The opened company moves to the front and the
        // others keep their order, so 0, 1, 2 becomes 1, 0, 2.
        noteazaDeschidereaFirmei(*lista.at(1));
        EcranDeschidere ecran;
        ecran.setFirme(lista);
        ecran.setAlegeCont(true);
        const auto celule = ecran.paginaConturi()->celule();
        QCOMPARE(celule.at(0)->firma(), lista.at(1));
        QCOMPARE(celule.at(1)->firma(), lista.at(0));
        QCOMPARE(celule.at(2)->firma(), lista.at(2));
    }

    // The button and the Escape key must lead back in the same way, so both rows run the same
    // checks.
    void schimbaContulSiInapoiDauUnPadNou_data()
    {
        QTest::addColumn<bool>("cuEscape");
        QTest::newRow("butonul Inapoi") << false;
        QTest::newRow("Escape") << true;
    }
    void schimbaContulSiInapoiDauUnPadNou()
    {
        QFETCH(bool, cuEscape);
        const QList<Firma *> lista = firme(2);
        EcranDeschidere ecran;
        ecran.setFirme(lista);
        ecran.setFirma(lista.at(0));
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        // The spies start after the first selection, so they hold only what the switch and the
        // return emit.
        QSignalSpy alegeCont(&ecran, &EcranDeschidere::alegeContChanged);
        QSignalSpy firma(&ecran, &EcranDeschidere::firmaChanged);
        tasteaza(ecran.pad(), QStringLiteral("12"));
        QCOMPARE(ecran.pad()->cifre(), QStringLiteral("12"));

        QTest::mouseClick(ecran.butonSchimba(), Qt::LeftButton);
        // takeFirst() removes the emission, so the same call further down reads the one from going
        // back.
        QCOMPARE(alegeCont.takeFirst().at(0).toBool(), true);
        QVERIFY(ecran.alegeCont());
        QVERIFY(!ecran.pad());
        QApplication::processEvents();

        if (cuEscape) {
            ecran.activateWindow();
            QTest::keyClick(ecran.paginaConturi(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(ecran.paginaConturi()->butonInapoi(), Qt::LeftButton);
        }
        QCOMPARE(alegeCont.takeFirst().at(0).toBool(), false);
        // Going back is not a new choice: the company stays selected and no change of company is
        // announced.
        QVERIFY(firma.isEmpty());
        QCOMPARE(ecran.firma(), lista.at(0));
        QVERIFY(ecran.pad());
        // The digits 12 typed earlier must not survive the trip to the grid and back.
        QVERIFY(ecran.pad()->cifre().isEmpty());
        QVERIFY(!ecran.pad()->areMesaj());
    }

    void alegereaAlteiFirmeArataFataEi()
    {
        const QList<Firma *> lista = firme(3);
        EcranDeschidere ecran;
        ecran.setFirme(lista);
        ecran.setFirma(lista.at(0));
        ecran.setAlegeCont(true);
        QSignalSpy firma(&ecran, &EcranDeschidere::firmaChanged);
        QSignalSpy alegeCont(&ecran, &EcranDeschidere::alegeContChanged);
        CelulaCont *aleasa = nullptr;
        // The cell is looked up by its company and not by index, because the grid orders cells by
        // recent openings.
        for (CelulaCont *c : ecran.paginaConturi()->celule())
            if (c->firma() == lista.at(2))
                aleasa = c;
        QTest::mouseClick(aleasa, Qt::LeftButton);
        QCOMPARE(firma.count(), 1);
        QCOMPARE(firma.first().at(0).value<Firma *>(), lista.at(2));
        QCOMPARE(alegeCont.count(), 1);
        QCOMPARE(ecran.bloc()->nume(), lista.at(2)->nume());

        // The same business again still gets a fresh pad.
        tasteaza(ecran.pad(), QStringLiteral("9"));
        // Kept only to compare addresses; it must not be dereferenced once the screen has switched
        // to the grid.
        IntroducerePin *vechi = ecran.pad();
        ecran.schimbaContul();
        ecran.alege(lista.at(2));
        // The company did not change, so the count stays at 1 although the pad was rebuilt.
        QCOMPARE(firma.count(), 1);
        QVERIFY(ecran.pad() != vechi);
        QVERIFY(ecran.pad()->cifre().isEmpty());
    }

    void pinulCorectDeblocheazaFirmaPadului()
    {
        CodPin::salveaza(QStringLiteral("1357"));
        const QList<Firma *> lista = firme(2);
        EcranDeschidere ecran;
        ecran.setFirme(lista);
        ecran.setFirma(lista.at(1));
        QSignalSpy deblocare(&ecran, &EcranDeschidere::laDeblocare);
        tasteaza(ecran.pad(), QStringLiteral("1357"));
        // Waits for the signal, since the unlock need not have happened by the time the last key
        // returns.
        QTRY_COMPARE(deblocare.count(), 1);
        QCOMPARE(deblocare.first().at(0).value<Firma *>(), lista.at(1));
    }

    void fataPinArataCompozitiaFirmei()
    {
        const QList<Firma *> lista = firme(1);
        EcranDeschidere ecran;
        ecran.setFirme(lista);
        ecran.setFirma(lista.at(0));
        ecran.resize(1280, 800);
        QVERIFY(ecran.compozitie());
        QCOMPARE(ecran.compozitie()->geometry(), ecran.rect());
        // The pad stands at half the width and two thirds of the height.
        QCOMPARE(ecran.bloc()->geometry().center().x(), 640);
        // 528 is 0.66 of the 800 pixel height. One pixel of slack covers rounding, as the centre
        // of an integer rectangle is itself rounded.
        QVERIFY(std::abs(ecran.bloc()->geometry().center().y() - 528) <= 1);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a 36 pixel
        // margin under the button puts that row at 763.
        QCOMPARE(ecran.butonSchimba()->geometry().bottom(), 800 - 36 - 1);
    }

    void mesajulLungIncapSubPuncte()
    {
        CodPin::salveaza(QStringLiteral("1357"));
        const QList<Firma *> lista = firme(1);
        EcranDeschidere ecran;
        ecran.setFirme(lista);
        ecran.setFirma(lista.at(0));
        ecran.resize(1280, 800);
        ecran.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ecran));
        for (int i = 0; i < GardaPin::incercariPermise; ++i) {
            tasteaza(ecran.pad(), QStringLiteral("0000"));
            // The pad clears after a wrong PIN, possibly a little later. Typing on before that
            // would mix digits of two attempts.
            QTRY_VERIFY(ecran.pad()->cifre().isEmpty());
        }
        tasteaza(ecran.pad(), QStringLiteral("1"));
        // Only the fixed start is compared, because the message goes on after it.
        QVERIFY(ecran.pad()->textAfisat().startsWith(QStringLiteral("Prea multe încercări. Încearcă din nou în")));
        QApplication::processEvents();
        QLabel *linie = nullptr;
        // The label is found by its text, and the last match is kept.
        for (QLabel *l : ecran.pad()->findChildren<QLabel *>())
            if (l->text() == ecran.pad()->textAfisat())
                linie = l;
        QVERIFY(linie);
        // A label narrower than its size hint would cut the message, so the layout must widen it
        // first.
        QTRY_VERIFY(linie->width() >= linie->sizeHint().width());
        const QRect peEcran(linie->mapTo(&ecran, QPoint()), linie->size());
        QVERIFY(ecran.rect().contains(peEcran));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it.
CORVALINA_TEST_MAIN(TestEcranDeschidere)
#include "tst_ecrandeschidere.moc"
