/*
 * Runs the calendar widget in a real window over campaign folders written to a temporary
 * directory, and checks what the month, week and day modes, the side list and the opened campaign
 * show and do. Three campaigns are written and the settings pointed at them before a test;
 * deschide then builds the window, fixes today at 16 December 2026 and waits for the campaigns to
 * load. From there a test clicks widgets or drives the calendar's state object, and compares the
 * two. A file changed after opening shows only once reincarca has been awaited, and processEvents
 * lets the widgets catch up before they are read.
 */
#include "asteptaredetest.h"
#include "calendar/views/calendarcampanii.h"
#include "calendar/views/cardsaptamana.h"
#include "calendar/views/cardzi.h"
#include "calendar/views/casetacampanie.h"
#include "calendar/views/grilacarduri.h"
#include "calendar/views/grilaluna.h"
#include "calendar/views/panoucampanie.h"
#include "calendar/views/vederesaptamana.h"
#include "calendar/views/vederezi.h"
#include "capturi.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "platform/setari.h"
#include "scheduling/programare.h"
#include "style/ordinetab.h"
#include "style/randalegere.h"
#include "style/tema.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>

#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

// Qt Test runs the private slots, with init before and cleanup after each one, and again for each
// row of a _data slot. The helpers above the slots section are plain members, so they are not
// taken for tests.
class TestCalendarCampanii : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // A campaign is known by the path of its folder, so tests compare aleasa(), filtru() and
    // deschisa() with this path plus the folder's name.
    QString m_campanii;

    // Writes one campaign and returns its folder path, which doubles as its key in the state.
    // Calling it again with the same folder name replaces the campaign's data, which is how a test
    // imitates a change made on disk.
    QString campanie(const QString &folder, const QString &json)
    {
        const QString cale = m_campanii + u'/' + folder;
        FisiereDeTest::scrieFisier(cale + QStringLiteral("/campanie.json"), json.toUtf8());
        return cale;
    }

    // The layout makes the calendar a child of the window, so the raw pointer is valid as long as
    // the struct and must not be deleted on its own. A QWidget can't be copied or moved, hence the
    // unique_ptr that deschide returns.
    struct Fereastra
    {
        QWidget fereastra;
        CalendarCampanii *calendar = nullptr;
    };

    // Returns only after the first load is done, so callers can read the lists at once. The
    // calendar keeps working with navigare, so callers declare that first: locals are destroyed in
    // reverse order and the window goes before it.
    std::unique_ptr<Fereastra> deschide(Navigare *navigare)
    {
        auto f = std::make_unique<Fereastra>();
        f->fereastra.setPalette(Tema::paletaIntunecata(f->fereastra.palette()));
        f->fereastra.setAutoFillBackground(true);
        auto *l = new QVBoxLayout(&f->fereastra);
        l->setContentsMargins(0, 0, 0, 0);
        // The business name decides what is listed: campaigns naming it, or naming no business,
        // are shown, and one naming another is only counted in the note.
        f->calendar = new CalendarCampanii(QUuid::createUuid(), QStringLiteral("Cafeneaua Boabe Bune"), {}, {}, nullptr,
                                           new StareCampanii(false), navigare);
        // The campaign state made with new gets the calendar as its parent, so it is deleted
        // together with it.
        f->calendar->stare()->stare()->setParent(f->calendar);
        // Fixed before mergiAzi, which moves to this day; the other way round the calendar would
        // open on the machine's real date and the expected titles would fail. 16 December 2026 is
        // a Wednesday.
        f->calendar->stare()->setAzi([] { return QDate(2026, 12, 16); });
        f->calendar->stare()->mergiAzi();
        l->addWidget(f->calendar);
        f->fereastra.resize(1440, 900);
        f->fereastra.show();
        // Loading is asynchronous: the wait covers the reading, and the processEvents after it
        // covers the widgets' own queued updates.
        asteapta(f->calendar->stare()->reincarca());
        QCoreApplication::processEvents();
        return f;
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        const QString principal = m_dir->path() + QStringLiteral("/Principal");
        m_campanii = principal + QStringLiteral("/Campanii");
        QDir().mkpath(m_campanii);
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        Setari::instanta().sterge(QStringLiteral("foldereFirme"));
        // The chosen mode is saved in the settings, which are shared by the tests. The month test
        // ends in the day mode, so without this the next one would open there.
        Setari::instanta().sterge(StareCalendar::cheieVedere());
        // Today falls inside this campaign and on its first post. The tags and emoji in the name
        // and description are there to show that text is not read as markup, and p2 has no hour.
        campanie(QStringLiteral("Craciun"), QStringLiteral(R"({"nume": "Crăciun 🎄 <b>dulce</b>, 10.12-20.12", "firma": "Cafeneaua Boabe Bune",
            "culoare": "portocaliu", "descriere": "<i>Prăjituri</i> 👩‍👩‍👧", "inceput": "2026-12-10", "sfarsit": "2026-12-20",
            "postari": [{"id": "p1", "data": "2026-12-16", "ora": "09:00", "titlu": "Turtă dulce 👍🏽", "retele": ["facebook", "instagram"]},
                        {"id": "p2", "data": "2026-12-17", "titlu": "Colinde 🇷🇴"},
                        {"id": "p3", "data": "2026-12-18", "ora": "18:30", "titlu": "Cozonac"}]})"));
        // No business is named, so it belongs to the list too. It starts after today and crosses
        // into the new year.
        campanie(QStringLiteral("Iarna"), QStringLiteral(R"({"nume": "Iarnă ☕", "inceput": "2026-12-28", "sfarsit": "2027-01-12",
            "postari": [{"id": "a", "data": "2027-01-05", "titlu": "Ceai"}]})"));
        // Names another business, so it stays out of the list and makes the "1 campanie nu apare
        // aici" note.
        campanie(QStringLiteral("Straina"), QStringLiteral(R"({"nume": "Pâine", "firma": "Brutăria Ană", "inceput": "2026-12-01",
            "sfarsit": "2026-12-05", "postari": []})"));
    }
    // Deleting the QTemporaryDir also removes the folder from the disk. The window is local to the
    // test, so it is already gone by now.
    void cleanup()
    {
        delete m_dir;
    }

    void lunaCuBenziPastileSiCasete()
    {
        Navigare navigare;
        auto f = deschide(&navigare);
        CalendarCampanii *c = f->calendar;
        QCOMPARE(c->titlu()->text(), QStringLiteral("Decembrie 2026"));
        QCOMPARE(c->numar()->text(), QStringLiteral("2 campanii"));
        QVERIFY(c->notaAscunse()->isVisible());
        QCOMPARE(c->notaAscunse()->text(), QStringLiteral("⚠ 1 campanie nu apare aici"));
        // Names and descriptions from other tools' files are shown as they stand.
        QCOMPARE(c->titlu()->textFormat(), Qt::PlainText);
        const auto casete = c->casete();
        QCOMPARE(casete.size(), 2);
        QCOMPARE(casete.first()->ajutor(), QStringLiteral("<i>Prăjituri</i> 👩‍👩‍👧"));
        // Qt shows a tooltip as rich text when it looks like markup, so the description has to be
        // escaped here, while ajutor() keeps it raw.
        QVERIFY(casete.first()->toolTip().contains(QStringLiteral("&lt;i&gt;")));
        for (QLabel *l : casete.first()->findChildren<QLabel *>())
            QCOMPARE(l->textFormat(), Qt::PlainText);
        Capturi::fa(&f->fereastra, QStringLiteral("calendar-luna"));

        // An unchanged reload redraws nothing.
        const int inainte = c->reconstruiri();
        asteapta(c->stare()->reincarca());
        QCOMPARE(c->reconstruiri(), inainte);

        // A pill chooses its post, a band narrows the grid to its weeks and back.
        GrilaLuna *g = c->grila();
        // Pills and bands are areas of the grid rather than widgets, so the test takes their
        // rectangles from the grid and clicks it at a rectangle's centre. The kind is tested
        // before the post is read, as only a pill is sure to carry one.
        const auto tinte = g->tinte();
        const auto pastila = std::find_if(tinte.cbegin(), tinte.cend(), [](const GrilaLuna::Tinta &t) {
            return t.tip == GrilaLuna::Tinta::Tip::pastila && t.postare->id == u"p1";
        });
        QVERIFY(pastila != tinte.cend());
        QTest::mouseClick(g, Qt::LeftButton, {}, pastila->cadru.center().toPoint());
        QCOMPARE(c->stare()->postareAleasa(), QStringLiteral("p1"));
        QCOMPARE(c->stare()->aleasa(), m_campanii + QStringLiteral("/Craciun"));
        // The campaign runs from Thursday 10 to Sunday 20 December, which touches two weeks
        // starting on Monday: 7–13 and 14–20.
        QCOMPARE(g->geometrie().randuri.size(), 2);
        QCOMPARE(c->derulareGrila()->height(), 228);
        QCoreApplication::processEvents();
        Capturi::fa(&f->fereastra, QStringLiteral("calendar-aleasa"));

        // One band is enough. The loop stops right after the click, because the click changes the
        // grid and with it the targets being walked.
        for (const auto &t : g->tinte()) {
            if (t.tip == GrilaLuna::Tinta::Tip::banda && t.campanie->nume.startsWith(u"Crăciun")) {
                QTest::mouseClick(g, Qt::LeftButton, {}, t.cadru.center().toPoint());
                break;
            }
        }
        QVERIFY(!c->stare()->aleasa());
        QVERIFY(!c->stare()->postareAleasa());
        // December 2026 begins on a Tuesday, so the whole month needs the weeks from Monday 30
        // November to Sunday 3 January, five rows.
        QCOMPARE(g->geometrie().randuri.size(), 5);

        // A day opens from the keyboard in the day mode, which outlives the calendar.
        g->setFocus();
        // One step right followed by Return opens 2 December, so the keyboard starts from the
        // first of the month and not from today.
        QTest::keyClick(g, Qt::Key_Right);
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(c->stare()->vedere(), QStringLiteral("zi"));
        QCOMPARE(c->stare()->zi(), QDate(2026, 12, 2));
        QCOMPARE(Setari::instanta().text(StareCalendar::cheieVedere()), QStringLiteral("zi"));
    }

    // The grid gathers each day's posts once per data: a reload that moves, adds or drops a post
    // shows on the days at once.
    void lunaUrmeazaReincarcarea()
    {
        Navigare navigare;
        auto f = deschide(&navigare);
        GrilaLuna *g = f->calendar->grila();
        // Turns the pills into texts such as "p1@2026-12-16", so one comparison covers both which
        // posts are drawn and on which day. They are sorted because the order of the targets is
        // not what is tested.
        const auto pastile = [g] {
            QStringList zile;
            for (const auto &t : g->tinte()) {
                if (t.tip == GrilaLuna::Tinta::Tip::pastila)
                    zile << t.postare->id + u'@' + t.zi.toString(Qt::ISODate);
            }
            zile.sort();
            return zile;
        };
        // The winter campaign's post of 5 January is missing, since the December grid ends on 3
        // January.
        QCOMPARE(pastile(), (QStringList{u"p1@2026-12-16"_qs, u"p2@2026-12-17"_qs, u"p3@2026-12-18"_qs}));
        // Rewrites the same campaign: p1 moves from the 16th to the 19th, p2 and p3 are dropped
        // and p4 is new on the 11th.
        campanie(QStringLiteral("Craciun"), QStringLiteral(R"({"nume": "Crăciun 🎄", "firma": "Cafeneaua Boabe Bune",
            "inceput": "2026-12-10", "sfarsit": "2026-12-20",
            "postari": [{"id": "p1", "data": "2026-12-19", "titlu": "Turtă dulce 👍🏽"},
                        {"id": "p4", "data": "2026-12-11", "titlu": "Vin fiert 🍷"}]})"));
        asteapta(f->calendar->stare()->reincarca());
        QCoreApplication::processEvents();
        QCOMPARE(pastile(), (QStringList{u"p1@2026-12-19"_qs, u"p4@2026-12-11"_qs}));
        // Nothing is compared here; grabbing makes the window paint itself with the reloaded
        // posts.
        f->fereastra.grab();
    }

    // The list keeps a box that shows the same: changing the mode makes none, choosing a campaign
    // or ticking one of its posts makes that campaign's box alone again.
    void caseteleNeschimbateRaman()
    {
        Navigare navigare;
        auto f = deschide(&navigare);
        CalendarCampanii *c = f->calendar;
        // Looked up anew at each use, because a box made again is another widget and a pointer
        // kept from before would no longer be the one shown. Gives nullptr when no box has that
        // name.
        const auto caseta = [c](const QString &inceput) -> CasetaCampanie * {
            for (CasetaCampanie *w : c->casete())
                if (w->accessibleName().startsWith(inceput))
                    return w;
            return nullptr;
        };
        QCOMPARE(c->caseteFacute(), 2);
        CasetaCampanie *iarna = caseta(QStringLiteral("Iarnă"));
        QVERIFY(iarna);
        // Ends on the month, the mode the window opened in, so the rest of the test runs with the
        // same view as before.
        for (const char *vedere : {"saptamana", "zi", "luna"}) {
            c->stare()->setVedere(QLatin1String(vedere));
            QCoreApplication::processEvents();
        }
        QCOMPARE(c->caseteFacute(), 2);

        // The press goes near the top left corner, on the box itself; elsewhere it could land on
        // one of the buttons the box holds.
        QTest::mouseClick(caseta(QStringLiteral("Crăciun")), Qt::LeftButton, {}, QPoint(30, 10));
        QCoreApplication::processEvents();
        QCOMPARE(c->caseteFacute(), 3);
        QVERIFY(caseta(QStringLiteral("Crăciun"))->date().aleasa);
        // Pointers are compared, not contents: the untouched campaign must still have the very
        // same widget.
        QCOMPARE(caseta(QStringLiteral("Iarnă")), iarna);
        // The box made again keeps the focus the pressed one had.
        QCOMPARE(f->fereastra.focusWidget(), caseta(QStringLiteral("Crăciun")));
        // A box kept is pressed as the campaign it shows now.
        QTest::mouseClick(caseta(QStringLiteral("Crăciun")), Qt::LeftButton, {}, QPoint(30, 10));
        QCoreApplication::processEvents();
        QVERIFY(!c->stare()->filtru());

        Campanii::scrieStare(QStringLiteral("p2"), true, m_campanii + QStringLiteral("/Craciun"));
        asteapta(c->stare()->reincarca());
        QCoreApplication::processEvents();
        // Three so far, one more when the second press cleared the choice and one more for the
        // ticked post: 3 + 1 + 1 = 5. The winter box adds nothing.
        QCOMPARE(c->caseteFacute(), 5);
        QCOMPARE(caseta(QStringLiteral("Iarnă")), iarna);
        QStringList texte;
        for (QLabel *l : caseta(QStringLiteral("Crăciun"))->findChildren<QLabel *>())
            texte << l->text();
        QVERIFY2(texte.join(u'\n').contains(QStringLiteral("1 din 3 postate")), qPrintable(texte.join(u'\n')));
        // Tab goes from the box made again to the box kept under it.
        QWidget *dupa = OrdineTab::ultimulDin(caseta(QStringLiteral("Crăciun")))->nextInFocusChain();
        // The focus chain also holds widgets that Tab skips, so those without tab focus or not
        // visible are passed over. The chain is a ring, so the loop ends as long as one visible
        // widget takes Tab.
        while (!(dupa->focusPolicy() & Qt::TabFocus) || !dupa->isVisible())
            dupa = dupa->nextInFocusChain();
        QCOMPARE(dupa, iarna);
    }

    // The label a user reads and the state the box computes must agree for each listed campaign.
    // After the press the boxes are asked for again, because choosing a campaign replaces its box
    // and the list taken earlier still holds the old one.
    void casetaCampanieiIsiSpuneStarea()
    {
        Navigare navigare;
        auto f = deschide(&navigare);
        const auto casete = f->calendar->casete();
        QVERIFY(!casete.isEmpty());
        for (CasetaCampanie *caseta : casete) {
            const QString stare = caseta->findChild<QLabel *>(QStringLiteral("stare"))->text();
            QCOMPARE(stare, caseta->stare().text);
        }
        QTest::mouseClick(casete.first(), Qt::LeftButton, {}, QPoint(30, 10));
        QCOMPARE(f->calendar->stare()->filtru(), m_campanii + QStringLiteral("/Craciun"));
        QCoreApplication::processEvents();
        QVERIFY(f->calendar->casete().first()->date().aleasa);
    }

    // Uses the shipped campaign with real photos, copied so that the sources stay untouched.
    // QFile::copy refuses to overwrite, which is fine because the target folder is new for each
    // run.
    void campaniaDemoCuFotografii()
    {
        const QDir sursa(QFINDTESTDATA("../../resources/demo/Folder principal/Cafeneaua Boabe Bune/Campanii/2026-12 Crăciun la Boabe Bune"));
        QVERIFY(sursa.exists());
        const QString folder = m_campanii + QStringLiteral("/2026-12 Crăciun la Boabe Bune");
        QDir().mkpath(folder);
        for (const QString &fisier : sursa.entryList(QDir::Files))
            QVERIFY(QFile::copy(sursa.filePath(fisier), folder + u'/' + fisier));
        Navigare navigare;
        auto f = deschide(&navigare);
        CalendarCampanii *c = f->calendar;
        c->stare()->setVedere(u"saptamana"_qs);
        QCoreApplication::processEvents();
        // Thursday 17 December holds the gift-box post with its photo.
        ColoanaZi *joi = c->vedereSaptamana()->coloane().at(3);
        const auto carduri = joi->carduri();
        const auto cadou = std::find_if(carduri.cbegin(), carduri.cend(), [](CardSaptamana *card) {
            return card->date().postare.id == u"z03";
        });
        QVERIFY(cadou != carduri.cend());
        // The thumbnail arrives some time after the card, so this waits for it; the bound on its
        // width then shows that the photo was scaled down to the card's limit.
        QTRY_VERIFY((*cadou)->miniatura().has_value());
        QVERIFY((*cadou)->miniatura()->width() <= CardSaptamana::laturaMiniatura);
        Capturi::fa(&f->fereastra, u"demo-saptamana"_qs);
        c->stare()->deschideZiua(QDate(2026, 12, 17));
        QCoreApplication::processEvents();
        // Day cards are keyed by the campaign's folder, a slash and the post's id, since an id is
        // only given within its own campaign.
        CardZi *card = c->vedereZi()->card(folder + u"/z03"_qs);
        QVERIFY(card);
        QTRY_VERIFY(card->miniatura().has_value());
        QCoreApplication::processEvents();
        Capturi::fa(&f->fereastra, u"demo-zi"_qs);
    }

    // The arrows and the mode switch stay under the pointer while the title changes width, from
    // one day, week or month to the next and into a new year; the arrows are targets a pointer hits.
    void antetulStaPeLoc_data()
    {
        // The date is where three presses of the forward arrow lead from 16 December 2026: 3 days
        // give the 19th, 21 days give 6 January, and three months give 1 March, as the month is
        // kept by its first day.
        QTest::addColumn<QString>("vedere");
        QTest::addColumn<QDate>("dupa");
        QTest::newRow("zi") << u"zi"_qs << QDate(2026, 12, 19);
        QTest::newRow("saptamana") << u"saptamana"_qs << QDate(2027, 1, 6);
        QTest::newRow("luna") << u"luna"_qs << QDate(2027, 3, 1);
    }
    void antetulStaPeLoc()
    {
        QFETCH(QString, vedere);
        QFETCH(QDate, dupa);
        Navigare navigare;
        auto f = deschide(&navigare);
        f->fereastra.resize(1280, 819);
        CalendarCampanii *c = f->calendar;
        c->stare()->setVedere(vedere);
        QCoreApplication::processEvents();
        auto *inainte = c->findChild<QAbstractButton *>(u"inainte"_qs);
        QVERIFY(inainte);
        QVERIFY(inainte->width() >= 32 && inainte->height() >= 32);
        // Positions are taken relative to the calendar, after the layout has settled, so any shift
        // of the header shows as a different point.
        const auto locuri = [c] {
            QList<QPoint> l;
            for (const char *nume : {"inapoi", "inainte", "astazi"})
                l << c->findChild<QAbstractButton *>(QLatin1String(nume))->mapTo(c, QPoint(0, 0));
            return l;
        };
        const QList<QPoint> inceput = locuri();
        QStringList titluri{c->titlu()->text()};
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(inainte, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(locuri(), inceput);
            titluri << c->titlu()->text();
        }
        QCOMPARE(vedere == u"luna" ? c->stare()->luna() : c->stare()->zi(), dupa);
        // removeDuplicates returns how many entries it removed. Zero means the four titles all
        // differ, so the header really had new text at each step and the test did not pass on an
        // unchanged title.
        QCOMPARE(titluri.removeDuplicates(), 0);
    }

    // A click on the mode switch changes the title's text and kind, not where the header stands: the
    // option next clicked is still under the pointer, and the arrows where they were.
    void antetulStaPeLocIntreModuri()
    {
        Navigare navigare;
        auto f = deschide(&navigare);
        f->fereastra.resize(1280, 819);
        CalendarCampanii *c = f->calendar;
        c->stare()->setVedere(u"luna"_qs);
        QCoreApplication::processEvents();
        auto *bara = c->findChild<RandAlegere *>();
        QVERIFY(bara);
        const auto locuri = [c, bara] {
            QList<QPoint> l{bara->mapTo(c, QPoint(0, 0))};
            for (const char *nume : {"inapoi", "inainte", "astazi"})
                l << c->findChild<QAbstractButton *>(QLatin1String(nume))->mapTo(c, QPoint(0, 0));
            return l;
        };
        const QList<QPoint> inceput = locuri();
        QStringList titluri;
        // The switch has three options of equal width, so their centres lie at 1/6, 3/6 and 5/6 of
        // it: day, week, month. The month is open at the start, so the first click already changes
        // the mode.
        for (const auto &[parte, vedere] : {std::pair(1, u"zi"_qs), std::pair(3, u"saptamana"_qs), std::pair(5, u"luna"_qs),
                                            std::pair(3, u"saptamana"_qs), std::pair(1, u"zi"_qs)}) {
            QTest::mouseClick(bara, Qt::LeftButton, {}, QPoint(bara->width() * parte / 6, bara->height() / 2));
            QCoreApplication::processEvents();
            QCOMPARE(c->stare()->vedere(), vedere);
            QCOMPARE(locuri(), inceput);
            titluri << c->titlu()->text();
        }
        // Five titles are gathered for three modes; week and day come twice, so exactly two are
        // duplicates. It also shows that going back to a mode brings back its title.
        QCOMPARE(titluri.removeDuplicates(), 2);
    }

    void listaSaptamanaSiZiua()
    {
        const QString cafea = campanie(QStringLiteral("Cafea"), QStringLiteral(R"({"nume": "Cafeaua dimineții ☕", "firma": "Cafeneaua Boabe Bune",
            "inceput": "2026-12-01", "sfarsit": "2026-12-31",
            "postari": [{"id": "c1", "data": "2026-12-16", "ora": "08:00", "titlu": "Espresso 👍🏽", "retele": ["facebook"]}]})"));
        const QString craciun = m_campanii + QStringLiteral("/Craciun");
        Navigare navigare;
        auto f = deschide(&navigare);
        CalendarCampanii *c = f->calendar;
        StareCalendar *s = c->stare();
        // Today lies within 10–20 and 1–31 December, so both of those are running, while the one
        // starting on the 28th is upcoming. The Christmas name appears without the dates that end
        // it in the file.
        const QStringList toate{u"ÎN DERULARE"_qs, u"Crăciun 🎄 <b>dulce</b>"_qs, u"Cafeaua dimineții ☕"_qs, u"URMEAZĂ"_qs, u"Iarnă ☕"_qs};
        QCOMPARE(c->texteLista(), toate);

        const auto titluri = [](ColoanaZi *coloana) {
            QStringList t;
            for (CardSaptamana *card : coloana->carduri())
                t << card->titluAfisat();
            return t;
        };
        s->setVedere(u"saptamana"_qs);
        QCoreApplication::processEvents();
        const auto coloane = c->vedereSaptamana()->coloane();
        QCOMPARE(coloane.size(), 7);
        // The week of 16 December starts on Monday the 14th, so column i holds day 14 + i and
        // today is column 2.
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(coloane.at(i)->zi(), QDate(2026, 12, 14 + i));
            QCOMPARE(coloane.at(i)->eAzi(), i == 2);
        }
        QCOMPARE(ColoanaZi::abreviere(coloane.at(2)->zi()), u"MIE."_qs);
        // Posts of different campaigns share a column and follow their hours: 08:00 comes before
        // 09:00.
        QCOMPARE(titluri(coloane.at(2)), (QStringList{u"Espresso 👍🏽"_qs, u"Turtă dulce 👍🏽"_qs}));
        Capturi::fa(&f->fereastra, u"calendar-saptamana"_qs);

        // The filter narrows the week and the day, never the list.
        s->alegeCampania(*s->campania(craciun));
        QCOMPARE(titluri(coloane.at(2)), QStringList{u"Turtă dulce 👍🏽"_qs});
        QCOMPARE(c->texteLista(), QStringList{u"↩ Toate campaniile"_qs} + toate);
        QTest::mouseClick(coloane.at(2)->carduri().first(), Qt::LeftButton);
        QCOMPARE(s->vedere(), u"zi"_qs);
        QCOMPARE(s->zi(), QDate(2026, 12, 16));
        QCoreApplication::processEvents();
        VedereZi *zi = c->vedereZi();
        // The day grid has been built once, on opening the day. It reaches two only when the
        // filter is cleared below, so neither the job nor the tick in between rebuilds it.
        QCOMPARE(zi->grila()->construite(), 1);
        CardZi *card = zi->card(craciun + u"/p1"_qs);
        QVERIFY(card);
        Capturi::fa(&f->fereastra, u"calendar-zi"_qs);

        // A job from the synchronisation updates the card in place.
        s->setProgramari({{Programare::idProgramare(craciun, u"p1"_qs), [] {
                               ProgramareServer j;
                               j.stare = u"asteapta"_qs;
                               return j;
                           }()}});
        QCOMPARE(zi->card(craciun + u"/p1"_qs), card);
        QCOMPARE(card->textInsigna(), u"PROGRAMAT"_qs);

        // Ticking writes the campaign's stare.json and the reloaded card is drawn as posted.
        card->findChild<QCheckBox *>(u"postat"_qs)->click();
        // The click starts a write and a reload that finish later, so both checks wait. The card
        // is looked up at each try instead of reusing the earlier pointer.
        QTRY_VERIFY(s->campania(craciun)->postate.contains(u"p1"_qs));
        QTRY_VERIFY(zi->card(craciun + u"/p1"_qs)->date().postata);
        QVERIFY(QFile::exists(craciun + u"/stare.json"_qs));

        c->findChild<QPushButton *>(u"toateCampaniile"_qs)->click();
        QCoreApplication::processEvents();
        QVERIFY(!s->filtru());
        QCOMPARE(zi->grila()->construite(), 2);
        // No campaign has a post on the 15th, so the day shows its empty message instead of cards.
        s->setZi(QDate(2026, 12, 15));
        QVERIFY(zi->gol()->isVisible());
        QCOMPARE(zi->gol()->text(), u"Nicio postare în ziua aceasta."_qs);

        // "Toate postările" opens the campaign whole, "Înapoi la calendar" closes it.
        c->casete().at(1)->findChild<QToolButton *>(u"toatePostarile"_qs)->click();
        QCoreApplication::processEvents();
        QCOMPARE(s->deschisa(), cafea);
        QVERIFY(c->panouDeschis()->isVisible());
        QCOMPARE(c->panouDeschis()->butonInchide()->text(), u"Înapoi la calendar"_qs);
        Capturi::fa(&f->fereastra, u"calendar-panou"_qs);
        c->panouDeschis()->butonInchide()->click();
        QVERIFY(!s->deschisa());
    }
};

// The class is declared in a .cpp with Q_OBJECT, so its generated .moc has to be included after
// it; without that the test does not link.
CORVALINA_TEST_MAIN(TestCalendarCampanii)
#include "tst_calendarcampanii.moc"
