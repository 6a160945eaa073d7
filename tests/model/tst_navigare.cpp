/*
 * Drives Navigare as a root view would and checks its back and forward stacks, its step limit and
 * its mouse and scroll input. modificaCurent changes the current step at once, but the step is
 * recorded only when the event loop runs, so most reports go through raporteaza, which makes the
 * change and then lets the queue run. Tests that need a report still pending call modificaCurent
 * directly and run the queue themselves. A move back or forward hands a step over through
 * deAplicat and raises generatie, which the scroll threshold test uses to count moves.
 */
#include "mediudetest.h"
#include "model/navigare.h"

#include <QSignalSpy>

using Pas = Navigare::Pas;
using Derulare = Navigare::Derulare;
using Faza = Navigare::Derulare::Faza;

namespace {

const QUuid firmaA = QUuid::fromString(QStringLiteral("{11111111-1111-1111-1111-111111111111}"));
const QUuid firmaB = QUuid::fromString(QStringLiteral("{22222222-2222-2222-2222-222222222222}"));

// One report, as the root view makes it, followed by the end of that pass of the event loop.
void raporteaza(Navigare &n, std::optional<QUuid> firma, const QString &sectiune)
{
    // Only the business and the section are set; a calendar already held by the current step is
    // not touched here.
    n.modificaCurent([&](Pas &p) {
        p.firma = firma;
        p.sectiune = sectiune;
    });
    // Recording waits for the event loop. Without this call several reports in a row would merge
    // into one step, and the stacks would be shorter than the tests expect.
    QCoreApplication::processEvents();
}

Navigare::VedereCalendar calendar(const QString &vedere)
{
    // The dates are fixed, so two results differ only by vedere: calendar("luna") equals another
    // calendar("luna"), while calendar("zi") counts as a change.
    return {vedere, QDate(2026, 3, 4), QDate(2026, 3, 1), std::nullopt, std::nullopt, std::nullopt};
}

Derulare derulare(Faza faza, double dx, double dy = 0)
{
    Derulare d;
    d.faza = faza;
    d.deltaX = dx;
    d.deltaY = dy;
    // Precise and inverted is the usual case here; oGlisareMutaOSinguraData turns these flags off
    // one at a time.
    d.precisa = true;
    d.inversata = true;
    return d;
}

} // namespace

class TestNavigare : public QObject
{
    Q_OBJECT

private slots:
    // The first report has no earlier step to push, so neither stack has anything to offer. Each
    // refused move calls the sound callback once, and generatie stays 0 because no step was handed
    // over.
    void primulRaportDoarConsemneazaIarInapoiSuna()
    {
        Navigare n;
        int sunete = 0;
        n.setSemnalSonor([&] { ++sunete; });
        raporteaza(n, firmaA, "setari");
        QCOMPARE(n.consemnat(), std::optional<Pas>(Pas{firmaA, "setari", {}}));
        QVERIFY(n.inapoi().isEmpty());
        n.mergiInapoi();
        QCOMPARE(sunete, 1);
        QCOMPARE(n.generatie(), 0);
        n.mergiInainte();
        QCOMPARE(sunete, 2);
    }

    // The section goes through calendar, statistici and mesaje within one pass. Only the last is
    // recorded, and setari is what lands on the back stack; the two in between leave no trace.
    void rapoarteleUneiTreceriDevinUnSingurPas()
    {
        Navigare n;
        raporteaza(n, firmaA, "setari");
        n.modificaCurent([](Pas &p) { p.sectiune = "calendar"; });
        QVERIFY(n.programat());
        n.modificaCurent([](Pas &p) { p.sectiune = "statistici"; });
        n.modificaCurent([](Pas &p) { p.sectiune = "mesaje"; });
        // Until the queue runs, consemnat still gives the old step, although the current one has
        // already changed three times.
        QCOMPARE(n.consemnat()->sectiune, QStringLiteral("setari"));
        QCoreApplication::processEvents();
        QVERIFY(!n.programat());
        QCOMPARE(n.inapoi(), QList<Pas>({Pas{firmaA, "setari", {}}}));
        QCOMPARE(n.consemnat()->sectiune, QStringLiteral("mesaje"));
    }

    // A step without a business is replaced, not pushed. Going from no business to firmaA
    // therefore leaves the back stack empty, and firmaA becomes its first entry only when firmaB
    // follows.
    void locurileFaraFirmaNuAjungInIstoric()
    {
        Navigare n;
        raporteaza(n, std::nullopt, "setari");
        raporteaza(n, std::nullopt, "calendar");
        raporteaza(n, firmaA, "calendar");
        QVERIFY(n.inapoi().isEmpty());
        raporteaza(n, firmaB, "calendar");
        QCOMPARE(n.inapoi(), QList<Pas>({Pas{firmaA, "calendar", {}}}));
    }

    // Going from no calendar to a calendar updates the recorded step in place, while going from
    // one calendar to another pushes. At the end the back stack holds setari and then calendar
    // with "luna", which makes 2.
    void calendarulCareDoarSeAdaugaInlocuiestePasul()
    {
        // The section changes, then the calendar reports its set-up in the next pass: one entry.
        Navigare n;
        raporteaza(n, firmaA, "setari");
        raporteaza(n, firmaA, "calendar");
        n.modificaCurent([](Pas &p) { p.calendar = calendar("luna"); });
        QCoreApplication::processEvents();
        QCOMPARE(n.inapoi(), QList<Pas>({Pas{firmaA, "setari", {}}}));
        QCOMPARE(n.consemnat()->calendar, std::optional(calendar("luna")));
        // A real change of the set-up is a step of its own.
        n.modificaCurent([](Pas &p) { p.calendar = calendar("zi"); });
        QCoreApplication::processEvents();
        QCOMPARE(n.inapoi().size(), 2);
        QCOMPARE(n.inapoi().last().calendar, std::optional(calendar("luna")));
    }

    // An equal report must not count as a new place: if it did, applying a back step would itself
    // empty the forward stack and mergiInainte would have nowhere to go.
    void unRaportEgalCuPasulConsemnatPastreazaInainte()
    {
        Navigare n;
        raporteaza(n, firmaA, "setari");
        raporteaza(n, firmaA, "calendar");
        n.mergiInapoi();
        QCOMPARE(n.inainte().size(), 1);
        // The root view reports the handed step while applying it: nothing new.
        raporteaza(n, firmaA, "setari");
        QCOMPARE(n.inainte().size(), 1);
        // A new place empties the forward stack.
        raporteaza(n, firmaB, "setari");
        QVERIFY(n.inainte().isEmpty());
    }

    // The step left behind goes on the opposite stack, and the step reached is at once current,
    // recorded and handed out. The three reports do not emit generatieChanged, so the count ends
    // at 2, one for each move.
    void inapoiSiInainteRevinLaAcelasiLoc()
    {
        Navigare n;
        QSignalSpy generatie(&n, &Navigare::generatieChanged);
        raporteaza(n, firmaA, "setari");
        raporteaza(n, firmaA, "calendar");
        raporteaza(n, firmaB, "mesaje");
        // Kept to show that a back move followed by a forward move restores the back stack
        // exactly.
        const QList<Pas> inapoi = n.inapoi();

        n.mergiInapoi();
        QCOMPARE(n.deAplicat(), (Pas{firmaA, "calendar", {}}));
        QCOMPARE(n.curent(), n.deAplicat());
        QCOMPARE(n.consemnat(), std::optional(n.deAplicat()));
        QCOMPARE(n.inainte(), QList<Pas>({Pas{firmaB, "mesaje", {}}}));
        QCOMPARE(n.generatie(), 1);

        n.mergiInainte();
        QCOMPARE(n.deAplicat(), (Pas{firmaB, "mesaje", {}}));
        QCOMPARE(n.inapoi(), inapoi);
        QVERIFY(n.inainte().isEmpty());
        QCOMPARE(generatie.count(), 2);
    }

    // The change to mesaje is still waiting when the back move comes. The recorded step, calendar,
    // goes on the forward stack instead of it, and the later pass of the event loop must not
    // record it, or the forward stack would be emptied.
    void inapoiCuUnRaportInAsteptarePierdeRaportul()
    {
        Navigare n;
        raporteaza(n, firmaA, "setari");
        raporteaza(n, firmaA, "calendar");
        n.modificaCurent([](Pas &p) { p.sectiune = "mesaje"; });
        n.mergiInapoi();
        QCOMPARE(n.inainte(), QList<Pas>({Pas{firmaA, "calendar", {}}}));
        QCoreApplication::processEvents();
        QCOMPARE(n.consemnat(), std::optional(Pas{firmaA, "setari", {}}));
        QVERIFY(n.inapoi().isEmpty());
        QCOMPARE(n.inainte().size(), 1);
    }

    void stivaInapoiTineCelMult200()
    {
        Navigare n;
        raporteaza(n, firmaA, "s0");
        // With s0 there are 202 reports. The last one, 201, is the recorded step, which leaves 201
        // for the back stack: s0 and 1 to 200. The oldest, s0, is dropped, so 1 comes first and
        // 200 last.
        for (int i = 1; i <= 201; ++i)
            raporteaza(n, firmaA, QString::number(i));
        QCOMPARE(n.inapoi().size(), Navigare::maximInapoi);
        QCOMPARE(n.inapoi().first().sectiune, QStringLiteral("1"));
        QCOMPARE(n.inapoi().last().sectiune, QStringLiteral("200"));
    }

    // valoare has two readings: a signed swipe amount when fel is 0, and a button code when fel is
    // 1 (0 back, 1 forward, anything else altul). sectiune is compared only in the rows where the
    // input is consumed.
    void glisareaSiButoaneleMouse_data()
    {
        QTest::addColumn<int>("fel"); // 0 swipe, 1 mouse button
        QTest::addColumn<double>("valoare");
        QTest::addColumn<bool>("consumat");
        QTest::addColumn<QString>("sectiune");
        QTest::newRow("glisare spre dreapta: inainte") << 0 << 1.0 << true << "b";
        QTest::newRow("glisare spre stanga: inapoi") << 0 << -1.0 << true << "a";
        QTest::newRow("glisare fara orizontala") << 0 << 0.0 << false << "b";
        QTest::newRow("butonul inapoi") << 1 << 0.0 << true << "a";
        QTest::newRow("butonul inainte") << 1 << 1.0 << true << "b";
        QTest::newRow("butonul din mijloc trece") << 1 << 2.0 << false << "b";
    }
    void glisareaSiButoaneleMouse()
    {
        QFETCH(int, fel);
        QFETCH(double, valoare);
        QFETCH(bool, consumat);
        QFETCH(QString, sectiune);
        Navigare n;
        raporteaza(n, firmaA, "a");
        raporteaza(n, firmaA, "b");
        // The middle button row gets here too, since its valoare is 2: it starts from "a" and, as
        // nothing is consumed, must end at "a".
        if (valoare > 0) { // go back first, so that forward has somewhere to go
            n.mergiInapoi();
        }
        const QString inainte = n.curent().sectiune;
        bool rezultat = false;
        if (fel == 0) {
            rezultat = n.trateazaGlisare(valoare);
        } else {
            const auto buton = valoare == 0   ? Navigare::ButonMouse::inapoi
                               : valoare == 1 ? Navigare::ButonMouse::inainte
                                              : Navigare::ButonMouse::altul;
            rezultat = n.trateazaButon(buton);
        }
        QCOMPARE(rezultat, consumat);
        QCOMPARE(n.curent().sectiune, consumat ? sectiune : inainte);
    }

    // The distance must exceed 90, not just reach it, and vertical travel can cancel the move:
    // with 90.5 across, 36 is accepted and 40 is not.
    void pragulDerulariiOrizontale_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("muta");
        QTest::newRow("exact 90 nu muta") << 90.0 << 0.0 << false;
        QTest::newRow("90.5 cu 36 vertical muta") << 90.5 << 36.0 << true;
        QTest::newRow("90.5 cu 40 vertical nu muta") << 90.5 << 40.0 << false;
        QTest::newRow("spre stanga la fel") << -90.5 << 36.0 << true;
    }
    void pragulDerulariiOrizontale()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(bool, muta);
        Navigare n;
        raporteaza(n, firmaA, "a");
        raporteaza(n, firmaA, "b");
        raporteaza(n, firmaA, "c");
        n.mergiInapoi(); // both directions now have a step
        const qint64 inainte = n.generatie();
        n.urmaresteGlisarea(derulare(Faza::inceput, 0));
        // The travel comes in two halves, 45.25 each for 90.5, so neither event passes the
        // threshold alone and the amounts must be added up over the gesture.
        n.urmaresteGlisarea(derulare(Faza::schimbare, x / 2, y / 2));
        // The vertical halves have opposite signs. Added with their signs they would give 0, and
        // the row with 40 would move just like the row with 36; so vertical travel has to count by
        // size.
        n.urmaresteGlisarea(derulare(Faza::schimbare, x / 2, -y / 2));
        // generatie rises for a move in either direction, which lets one check serve the rows
        // going left and right.
        QCOMPARE(n.generatie() - inainte, muta ? 1 : 0);
        QCOMPARE(n.glisareFolosita(), muta);
    }

    void oGlisareMutaOSinguraData()
    {
        Navigare n;
        raporteaza(n, firmaA, "a");
        raporteaza(n, firmaA, "b");
        raporteaza(n, firmaA, "c");
        // Fingers to the right go back, whichever way the user scrolls content.
        Derulare clasica = derulare(Faza::schimbare, -100);
        // Without inverted scrolling the sign turns round: -100 here means the same as 100 with
        // it, a step back.
        clasica.inversata = false;
        n.urmaresteGlisarea(derulare(Faza::inceput, 0));
        n.urmaresteGlisarea(clasica);
        n.urmaresteGlisarea(clasica);
        // Two events of 100 were sent, but the first used up the gesture: from "c" to "b", and not
        // on to "a".
        QCOMPARE(n.curent().sectiune, QStringLiteral("b"));
        // Momentum and an unnumbered wheel never count; a new gesture can move again.
        n.urmaresteGlisarea(derulare(Faza::inertie, 500));
        Derulare roata = derulare(Faza::inceput, 0);
        roata.precisa = false;
        n.urmaresteGlisarea(roata);
        // The coarse wheel event came with Faza::inceput, yet it must not open a new gesture;
        // otherwise the used mark would be gone and the same swipe could move again.
        QVERIFY(n.glisareFolosita());
        n.urmaresteGlisarea(derulare(Faza::inceput, 0));
        n.urmaresteGlisarea(derulare(Faza::schimbare, 100));
        QCOMPARE(n.curent().sectiune, QStringLiteral("a"));
    }
};

CORVALINA_TEST_MAIN(TestNavigare)
#include "tst_navigare.moc"
