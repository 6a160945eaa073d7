/*
 * Checks the choosing of a day and a quarter-hour, first as plain calculations and then through
 * the real widget. The ZiOra functions are run over tables of moments, many of them on the two
 * days of 2025 when Bucharest's clocks change. The widget tests bind an AlegereZiOra to a local
 * QDateTime, click its boxes, emit the signals of its calendar or list, and then read the variable
 * back to see what was written. Everything depends on the time zone set during static
 * initialisation, before main. The last test installs an application-wide look, so the order of
 * the slots matters.
 */
#include "capturi.h"
#include "mediudetest.h"
#include "style/alegereziora.h"
#include "style/casetacamp.h"
#include "style/stilgrafit.h"
#include "style/tema.h"
#include "style/ziora.h"

#include <QCalendarWidget>
#include <QListWidget>
#include <QScreen>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <ctime>

// The zone must be fixed before anything reads it, so the clock changes below are known.
static const bool fusOrarFixat = [] {
    qputenv("TZ", "Europe/Bucharest");
    // tzset makes the C library take up the new TZ value at once; setting the variable alone does
    // not promise that.
    tzset();
    return true;
}();

namespace {

// A moment on the wall clock of the fixed zone, with zero seconds. Expected values use it where
// that clock reading names exactly one instant.
QDateTime local(int an, int luna, int zi, int ora, int minut)
{
    return QDateTime(QDate(an, luna, zi), QTime(ora, minut));
}

// An instant stated without the local clock, for readings that are skipped or occur twice. On 26
// October 2025, 03:30 comes at 00:30 and again at 01:30 UTC, and only this form tells them apart.
QDateTime utc(int an, int luna, int zi, int ora, int minut)
{
    return QDateTime(QDate(an, luna, zi), QTime(ora, minut), Qt::UTC);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a _data partner
// once for each row of that table.
class TestAlegereZiOra : public QObject
{
    Q_OBJECT

    // Chooses a quarter-hour from the time list as Enter on it would.
    static void alege(AlegereZiOra &alegere, const QString &slot)
    {
        // The list may not exist until the time box has been clicked, so a null pointer here means
        // it still has to be opened.
        if (!alegere.listaOre())
            QTest::mouseClick(alegere.casetaOra(), Qt::LeftButton);
        // Slot texts are unique, so an exact match must give one item. A failed comparison returns
        // from this helper before first() is called on an empty list.
        const QList<QListWidgetItem *> gasite = alegere.listaOre()->findItems(slot, Qt::MatchExactly);
        QCOMPARE(gasite.size(), 1);
        // Emitting the signal needs neither focus nor a key event, and directly connected handlers
        // have finished when it returns, so callers can check the bound value straight away.
        emit alegere.listaOre()->itemActivated(gasite.first());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fusOrarFixat);
        // Bucharest is two hours ahead of UTC in winter and three in summer.
        QCOMPARE(local(2025, 1, 15, 12, 0).offsetFromUtc(), 7200);
        // Offsets are in seconds: 3 × 3600 = 10800. If the zone were not in force, the run would
        // show it here before the clock-change rows fail in less obvious ways.
        QCOMPARE(local(2025, 7, 15, 12, 0).offsetFromUtc(), 10800);
    }

    void sloturileSuntSferturiDeOra()
    {
        // Four slots an hour for 24 hours make 96, so hour h starts at index 4 × h: index 4 is
        // 01:00 and the last, 95, is 23:45.
        const QStringList &s = ZiOra::sloturi();
        QCOMPARE(s.size(), 96);
        QCOMPARE(s.first(), QStringLiteral("00:00"));
        QCOMPARE(s[1], QStringLiteral("00:15"));
        QCOMPARE(s[4], QStringLiteral("01:00"));
        QCOMPARE(s.last(), QStringLiteral("23:45"));
        // Sorting as text equals sorting by time only because hours have two digits; an unpadded
        // "9:45" would land after "10:00".
        QStringList sortate = s;
        sortate.sort();
        QCOMPARE(sortate, s);
    }

    void momentInZileleCuSchimbareDeOra_data()
    {
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<QTime>("ora");
        QTest::addColumn<QDateTime>("asteptat");
        // In spring the clock jumps from 03:00 to 04:00 at 01:00 UTC. In autumn it goes back from
        // 04:00 to 03:00, also at 01:00 UTC.
        const QDate primavara(2025, 3, 30);
        const QDate toamna(2025, 10, 26);
        QTest::newRow("înainte de salt") << primavara << QTime(2, 45) << utc(2025, 3, 30, 0, 45);
        QTest::newRow("începutul golului") << primavara << QTime(3, 0) << utc(2025, 3, 30, 1, 0);
        // Any time inside the gap becomes its end, 04:00, which is 01:00 UTC. It is not shifted by
        // an hour: 03:30 does not turn into 04:30.
        QTest::newRow("în gol") << primavara << QTime(3, 30) << utc(2025, 3, 30, 1, 0);
        QTest::newRow("sfârșitul golului") << primavara << QTime(3, 45) << utc(2025, 3, 30, 1, 0);
        QTest::newRow("după salt") << primavara << QTime(4, 0) << utc(2025, 3, 30, 1, 0);
        QTest::newRow("după salt, mai târziu") << primavara << QTime(4, 15) << utc(2025, 3, 30, 1, 15);
        // A repeated time means its first pass, still on summer time: 03:00 less three hours is
        // 00:00 UTC, while the second pass would be 01:00.
        QTest::newRow("ora repetată, prima dată") << toamna << QTime(3, 0) << utc(2025, 10, 26, 0, 0);
        QTest::newRow("ora repetată, la mijloc") << toamna << QTime(3, 30) << utc(2025, 10, 26, 0, 30);
        // After the repeat the offset is two hours, so 04:00 is 02:00 UTC, two hours of real time
        // after the first 03:00.
        QTest::newRow("după ora repetată") << toamna << QTime(4, 0) << utc(2025, 10, 26, 2, 0);
        // Midnight comes before the change, so it is still three hours ahead and falls on the
        // previous day in UTC.
        QTest::newRow("miezul nopții") << toamna << QTime(0, 0) << utc(2025, 10, 25, 21, 0);
    }
    void momentInZileleCuSchimbareDeOra()
    {
        QFETCH(QDate, zi);
        QFETCH(QTime, ora);
        QFETCH(QDateTime, asteptat);
        const auto m = ZiOra::moment(zi, ora);
        QVERIFY(m);
        // Instants are compared, not clock texts, since both passes of 03:30 would read the same.
        QCOMPARE(m->toMSecsSinceEpoch(), asteptat.toMSecsSinceEpoch());
        QCOMPARE(m->time().second(), 0);
    }

    void momentImposibil()
    {
        // An invalid date or time gives an empty result. A default QTime is invalid, not midnight,
        // so it must not be taken for 00:00.
        QVERIFY(!ZiOra::moment(QDate(), QTime(10, 0)));
        QVERIFY(!ZiOra::moment(QDate(2025, 3, 10), QTime()));
    }

    void aleasaZiuaPastreazaOra_data()
    {
        QTest::addColumn<QDateTime>("cand");
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<QDateTime>("asteptat");
        QTest::newRow("14:30") << local(2025, 3, 10, 14, 30) << QDate(2025, 3, 12) << local(2025, 3, 12, 14, 30);
        // The expected value has zero seconds, so 09:05:42 must come back as 09:05:00.
        QTest::newRow("secundele cad") << QDateTime(QDate(2025, 3, 10), QTime(9, 5, 42)) << QDate(2025, 5, 1)
                                      << local(2025, 5, 1, 9, 5);
        // With no moment to take the time from, the chosen day starts at 10:00.
        QTest::newRow("fără moment: 10:00") << QDateTime() << QDate(2025, 3, 12) << local(2025, 3, 12, 10, 0);
        // 03:30 exists on the 29th but is skipped on the 30th, so moving the day applies the gap
        // rule and gives 04:00.
        QTest::newRow("ora sărită") << local(2025, 3, 29, 3, 30) << QDate(2025, 3, 30) << local(2025, 3, 30, 4, 0);
        QTest::newRow("în trecut") << local(2025, 3, 10, 8, 0) << QDate(2001, 1, 2) << local(2001, 1, 2, 8, 0);
    }
    void aleasaZiuaPastreazaOra()
    {
        QFETCH(QDateTime, cand);
        QFETCH(QDate, zi);
        QFETCH(QDateTime, asteptat);
        QCOMPARE(ZiOra::cuZiua(cand, zi), asteptat);
    }

    void slotulPastreazaZiua_data()
    {
        QTest::addColumn<QDateTime>("cand");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QDateTime>("asteptat");
        QTest::newRow("18:45") << local(2025, 3, 10, 9, 5) << "18:45" << local(2025, 3, 10, 18, 45);
        // 00:00 goes back to the start of the day already chosen; it does not roll over to the
        // midnight that follows 23:50.
        QTest::newRow("00:00 e începutul aceleiași zile") << local(2025, 3, 10, 23, 50) << "00:00"
                                                           << local(2025, 3, 10, 0, 0);
        // The slot replaces hour and minutes together: 10:07 becomes 10:15, with nothing left of
        // the seven minutes.
        QTest::newRow("înlocuiește și minutele") << local(2025, 3, 10, 10, 7) << "10:15" << local(2025, 3, 10, 10, 15);
        QTest::newRow("slot sărit") << local(2025, 3, 30, 9, 0) << "03:15" << local(2025, 3, 30, 4, 0);
        // Expected through UTC because 03:15 occurs twice that day; 00:15 UTC is the first pass.
        QTest::newRow("slot dublu") << local(2025, 10, 26, 9, 0) << "03:15" << utc(2025, 10, 26, 0, 15).toLocalTime();
    }
    void slotulPastreazaZiua()
    {
        QFETCH(QDateTime, cand);
        QFETCH(QString, slot);
        QFETCH(QDateTime, asteptat);
        const auto nou = ZiOra::cuSlotul(cand, slot);
        // The result is optional, so it must hold a value before the next line dereferences it.
        QVERIFY(nou);
        QCOMPARE(nou->toMSecsSinceEpoch(), asteptat.toMSecsSinceEpoch());
    }

    void slotNeinteles_data()
    {
        // Only two numeric parts that form a real time are accepted. "25:00" has the right shape
        // and still fails, as there is no hour 25; each row must give an empty result and not some
        // default time.
        QTest::addColumn<QString>("slot");
        QTest::newRow("gol") << "";
        QTest::newRow("o bucată") << "18";
        QTest::newRow("trei bucăți") << "1:2:3";
        QTest::newRow("litere") << "ab:cd";
        QTest::newRow("oră inexistentă") << "25:00";
    }
    void slotNeinteles()
    {
        QFETCH(QString, slot);
        QVERIFY(!ZiOra::cuSlotul(local(2025, 3, 10, 9, 5), slot));
    }

    void textulZilei_data()
    {
        QTest::addColumn<QDateTime>("cand");
        QTest::addColumn<QString>("text");
        const QDateTime acum = local(2025, 6, 1, 12, 0);
        // The year is left out when it equals the year of the reference moment, here 2025.
        QTest::newRow("anul curent") << local(2025, 3, 10, 9, 0) << "luni, 10 martie";
        // What counts is the calendar year, not the distance: this day is only five months before
        // the reference, yet it shows its year.
        QTest::newRow("anul trecut") << local(2024, 12, 31, 9, 0) << "marți, 31 decembrie 2024";
        QTest::newRow("anul viitor") << local(2026, 1, 1, 9, 0) << "joi, 1 ianuarie 2026";
    }
    void textulZilei()
    {
        QFETCH(QDateTime, cand);
        QFETCH(QString, text);
        // The reference moment is passed in and fixed, so the texts do not depend on the year in
        // which the tests run.
        QCOMPARE(ZiOra::textZi(cand, local(2025, 6, 1, 12, 0)), text);
    }

    void textulOrei()
    {
        QCOMPARE(ZiOra::textOra(local(2025, 3, 10, 10, 7)), QStringLiteral("10:07"));
        QCOMPARE(ZiOra::textOra(local(2025, 3, 10, 0, 0)), QStringLiteral("00:00"));
        // An invalid moment still gives a readable text, the same as midnight's.
        QCOMPARE(ZiOra::textOra(QDateTime()), QStringLiteral("00:00"));
    }

    void casetelePotriviteIndicatorilor_data()
    {
        QTest::addColumn<bool>("doarOra");
        QTest::addColumn<bool>("faraOra");
        QTest::addColumn<bool>("zi");
        QTest::addColumn<bool>("ora");
        // Each flag removes the other part's box: doarOra the day's, faraOra the time's. With both
        // set nothing is left, which is allowed.
        QTest::newRow("amândouă") << false << false << true << true;
        QTest::newRow("doar ora") << true << false << false << true;
        QTest::newRow("fără oră") << false << true << true << false;
        QTest::newRow("nimic") << true << true << false << false;
    }
    void casetelePotriviteIndicatorilor()
    {
        QFETCH(bool, doarOra);
        QFETCH(bool, faraOra);
        QFETCH(bool, zi);
        QFETCH(bool, ora);
        QDateTime cand = local(2025, 3, 10, 9, 5);
        AlegereZiOra alegere(Legatura<QDateTime>::la(cand), std::nullopt, doarOra, faraOra);
        QCOMPARE(alegere.casetaZi() != nullptr, zi);
        QCOMPARE(alegere.casetaOra() != nullptr, ora);
        // Counting the children as well shows that an unwanted box is not created at all, even out
        // of reach of the accessors.
        QCOMPARE(alegere.findChildren<CasetaCamp *>().size(), int(zi) + int(ora));
    }

    void calendarulScrieZiuaSiSeInchide()
    {
        QDateTime cand = local(2025, 3, 10, 14, 30);
        int scrieri = 0;
        // A binding written by hand instead of Legatura::la, so that writes can be counted. Its
        // lambdas hold references to cand and scrieri, which are declared first and so outlive the
        // widget.
        Legatura<QDateTime> legatura{[&] { return cand; }, [&](const QDateTime &nou) {
                                          cand = nou;
                                          ++scrieri;
                                      }};
        QWidget fereastra;
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        auto *strat = new QVBoxLayout(&fereastra);
        strat->setContentsMargins(12, 12, 12, 12);
        auto *alegere = new AlegereZiOra(legatura, std::nullopt, false, false, &fereastra);
        strat->addWidget(alegere);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        QCOMPARE(alegere->casetaOra()->textAfisat(), QStringLiteral("14:30"));
        Capturi::fa(&fereastra, QStringLiteral("alegere-zi-ora"));

        QVERIFY(!alegere->calendarDeschis());
        QTest::mouseClick(alegere->casetaZi(), Qt::LeftButton);
        QVERIFY(alegere->calendarDeschis());
        QCalendarWidget *calendar = alegere->calendar();
        QVERIFY(calendar->isVisible());
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
        // The locale is set on the calendar itself, so its names are Romanian whatever the
        // system's language.
        QCOMPARE(calendar->locale().name(), QStringLiteral("ro_RO"));
        QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 10));
        // Without a lower limit, days long past can be picked.
        QVERIFY(calendar->minimumDate() < QDate(1900, 1, 1));
        // The calendar opens in a window of its own, and Qt does not pass a parent's palette on to
        // windows by default, so the dark colours have to be handed over.
        QCOMPARE(calendar->palette().color(QPalette::Base), alegere->palette().color(QPalette::Base));
        Capturi::fa(calendar->window(), QStringLiteral("alegere-zi-ora-calendar"));

        // Only the day is taken from the calendar: 14:30 stays. One click must make one write, so
        // the binding's owner is not told twice about the same choice.
        emit calendar->clicked(QDate(2025, 3, 12));
        QCOMPARE(scrieri, 1);
        QCOMPARE(cand, local(2025, 3, 12, 14, 30));
        QVERIFY(!alegere->calendarDeschis());
        QVERIFY(!calendar->isVisible());
    }

    void minimulLimiteazaDoarZilele()
    {
        QDateTime cand = local(2025, 3, 10, 9, 0);
        const QDateTime minim = local(2025, 3, 10, 16, 20);
        AlegereZiOra alegere(Legatura<QDateTime>::la(cand), minim, false, false);
        alegere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&alegere));
        QTest::mouseClick(alegere.casetaZi(), Qt::LeftButton);
        // The calendar gets only the date of the limit; its 16:20 plays no part here.
        QCOMPARE(alegere.calendar()->minimumDate(), QDate(2025, 3, 10));
        // Opening the calendar does not move a moment that is already before the limit.
        QCOMPARE(cand, local(2025, 3, 10, 9, 0));
        // The popup is hidden from outside, without a choice. The widget must notice, or it would
        // go on reporting an open calendar.
        alegere.calendar()->window()->hide();
        QVERIFY(!alegere.calendarDeschis());

        // On the limit's day a slot earlier than the limit's time is still allowed.
        alege(alegere, QStringLiteral("08:00"));
        // 08:00 is written as chosen, neither refused nor raised to 16:20.
        QCOMPARE(cand, local(2025, 3, 10, 8, 0));
    }

    // The quarter-hours in order, in a list of bounded height that opens on the current value,
    // marked when it is a quarter-hour and in view either way; choosing one writes it and closes.
    void listaOrelor_data()
    {
        QTest::addColumn<QTime>("ora");
        QTest::addColumn<QString>("marcata"); // empty: none
        QTest::newRow("sfert de oră") << QTime(18, 45) << u"18:45"_qs;
        // 09:05 lies between two slots, so no row is selected, though one still becomes current to
        // bring the list near that time.
        QTest::newRow("între sferturi") << QTime(9, 5) << QString();
        QTest::newRow("miezul nopții") << QTime(0, 0) << u"00:00"_qs;
        // 23:50 is later than the last slot, 23:45, so there is no following row to open on; a row
        // in view is still required.
        QTest::newRow("ultimul sfert") << QTime(23, 50) << QString();
    }
    void listaOrelor()
    {
        QFETCH(QTime, ora);
        QFETCH(QString, marcata);
        QDateTime cand(QDate(2025, 3, 10), ora);
        QWidget fereastra;
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        auto *strat = new QVBoxLayout(&fereastra);
        auto *alegere = new AlegereZiOra(Legatura<QDateTime>::la(cand), std::nullopt, true, false, &fereastra);
        strat->addWidget(alegere);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        QTest::mouseClick(alegere->casetaOra(), Qt::LeftButton);
        QListWidget *lista = alegere->listaOre();
        QVERIFY(lista && lista->isVisible());
        QStringList titluri;
        for (int i = 0; i < lista->count(); ++i)
            titluri << lista->item(i)->text();
        QCOMPARE(titluri, ZiOra::sloturi());
        // The height limit means the 96 rows have to scroll, which is why the position on opening
        // matters.
        QVERIFY(lista->window()->height() < 400);
        QVERIFY(lista->window()->width() < 2 * lista->width());
        QVERIFY(lista->currentItem());
        // Both rectangles are in viewport coordinates, and contains() asks for the whole row, not
        // just a part of it.
        QVERIFY(lista->viewport()->rect().contains(lista->visualItemRect(lista->currentItem())));
        const QList<QListWidgetItem *> alese = lista->selectedItems();
        // Current and selected are separate things here: the current row only positions the list,
        // while selection marks a value that matches exactly.
        QCOMPARE(alese.isEmpty() ? QString() : alese.first()->text(), marcata);
        // Only the hour goes into the capture's name, which keeps the colon out: "18:45" gives the
        // ending "18".
        Capturi::fa(lista->window(), QStringLiteral("alegere-ora-lista-%1").arg(marcata.isEmpty() ? u"nemarcata"_qs : marcata.left(2)));

        alege(*alegere, QStringLiteral("18:45"));
        QCOMPARE(cand, QDateTime(QDate(2025, 3, 10), QTime(18, 45)));
        QCOMPARE(alegere->casetaOra()->textAfisat(), QStringLiteral("18:45"));
        // The pointer is used again after the choice, so closing may hide the list but must not
        // delete it on the spot.
        QVERIFY(!lista->isVisible());
    }

    // The month grid opens under its box, on the screen even for a box at the screen's edge, and
    // draws the days before the limit as unavailable.
    void calendarulSubCasetaSiZileleOprite()
    {
        QDateTime cand = local(2025, 3, 10, 9, 0);
        QWidget fereastra;
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        auto *strat = new QVBoxLayout(&fereastra);
        // Without margins the box sits right at the window's edge, so moving the window takes the
        // box itself past the edge of the screen.
        strat->setContentsMargins(0, 0, 0, 0);
        auto *alegere = new AlegereZiOra(Legatura<QDateTime>::la(cand), local(2025, 3, 10, 16, 20), false, true, &fereastra);
        strat->addWidget(alegere);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        const QRect ecran = fereastra.screen()->availableGeometry();
        // This puts the box's left end 40 pixels outside the usable area. A popup aligned with it
        // would be cut off, so it has to be pushed back in.
        fereastra.move(ecran.left() - 40, ecran.top() + 20);
        // Lets the move be handled before the click, since the popup's place is worked out from
        // the box's position on the screen.
        QCoreApplication::processEvents();
        QTest::mouseClick(alegere->casetaZi(), Qt::LeftButton);
        QWidget *popup = alegere->calendar()->window();
        QVERIFY(popup->isVisible());
        const QRect caseta(alegere->casetaZi()->mapToGlobal(QPoint(0, 0)), alegere->casetaZi()->size());
        QVERIFY(ecran.contains(popup->frameGeometry()));
        // QRect::bottom() is the last row inside the box, top + height - 1, so the popup may touch
        // the box but not cover more than that row.
        QVERIFY(popup->y() >= caseta.bottom());
        QVERIFY(popup->y() - caseta.bottom() < 16);

        QCalendarWidget *calendar = alegere->calendar();
        // The March page starts on Monday 24 February, so days borrowed from the month before must
        // be dimmed too. The 9th is the last day before the limit.
        for (const QDate &zi : {QDate(2025, 2, 24), QDate(2025, 3, 9)})
            QVERIFY(calendar->dateTextFormat(zi).foreground().color().alphaF() < 0.5);
        // The limit's own day can be chosen, so it carries no colour of its own.
        QVERIFY(!calendar->dateTextFormat(QDate(2025, 3, 10)).hasProperty(QTextFormat::ForegroundBrush));
        // On April's page 31 March is a borrowed day, but it lies after the limit and must stay
        // undimmed.
        calendar->setCurrentPage(2025, 4);
        QVERIFY(!calendar->dateTextFormat(QDate(2025, 3, 31)).hasProperty(QTextFormat::ForegroundBrush));
        // 14 February is not on the March page, so the dimming has to hold after turning to
        // another month as well.
        calendar->setCurrentPage(2025, 2);
        QVERIFY(calendar->dateTextFormat(QDate(2025, 2, 14)).foreground().color().alphaF() < 0.5);
        calendar->setCurrentPage(2025, 3);
        // The month's list opens from a chevron of the app's, not the style's small mark.
        auto *luna = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        // Qt gives this button its internal object name; the lookup returns null if that name is
        // not found, hence the check before the icon is read.
        QVERIFY(luna && !luna->icon().isNull());
        Capturi::fa(popup, QStringLiteral("alegere-zi-oprite"));
        popup->hide();
    }

    // Under the application's look the month grid keeps its colours: weekends are days like the
    // others, and the month arrows are drawn in the text's colour instead of the platform's green.
    // Last here, since the look stays on for the rest of the program.
    void calendarulInAspectulAplicatiei()
    {
        StilGrafit::instaleaza();
        QDateTime cand = local(2025, 3, 10, 9, 0);
        QWidget fereastra;
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        auto *strat = new QVBoxLayout(&fereastra);
        auto *alegere = new AlegereZiOra(Legatura<QDateTime>::la(cand), std::nullopt, false, false, &fereastra);
        strat->addWidget(alegere);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        QTest::mouseClick(alegere->casetaZi(), Qt::LeftButton);
        QCalendarWidget *calendar = alegere->calendar();
        const QColor text = calendar->palette().color(QPalette::Text);
        // Qt draws weekend days in red by default, so their format has to be set to the text
        // colour explicitly.
        for (const Qt::DayOfWeek zi : {Qt::Saturday, Qt::Sunday})
            QCOMPARE(calendar->weekdayTextFormat(zi).foreground().color(), text);
        for (const char *nume : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            auto *sageata = calendar->findChild<QToolButton *>(QLatin1String(nume));
            QVERIFY(sageata);
            const QImage imagine = sageata->icon().pixmap(16, 16).toImage();
            int desenati = 0;
            for (int y = 0; y < imagine.height(); ++y)
                for (int x = 0; x < imagine.width(); ++x) {
                    const QColor c = imagine.pixelColor(x, y);
                    // Pixels less than half opaque are soft edges or background, and their colour
                    // says little about the arrow's.
                    if (c.alpha() < 128)
                        continue;
                    ++desenati;
                    // Green may exceed the stronger of red and blue by at most 30. A grey of 200,
                    // 200, 200 passes, while 40, 180, 60 fails because 180 is more than 90.
                    QVERIFY2(c.green() <= std::max(c.red(), c.blue()) + 30, qPrintable(c.name()));
                }
            // An empty icon would pass the loops without a single comparison, so at least one
            // drawn pixel is required.
            QVERIFY(desenati > 0);
        }
        Capturi::fa(calendar->window(), QStringLiteral("alegere-zi-ora-calendar-aspect"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
CORVALINA_TEST_MAIN(TestAlegereZiOra)
#include "tst_alegereziora.moc"
