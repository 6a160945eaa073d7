/*
 * Checks how the post composer works with campaigns: which ones it offers, what moment it proposes
 * and how it describes the chosen day. The rules in FluxuriEditor are called directly on campaigns
 * built in memory, while PostariMacheta is driven together with a draft and a business, the last
 * tests through real widgets. Choosing a campaign goes from the composer into the draft, and the
 * action bar then shows the draft's state. Two things are shared by the whole process: the time
 * zone, fixed before main runs, and the clock of Programare, which a test replaces and the cleanup
 * puts back.
 */
#include "capturi.h"
#include "editor/fluxurieditor.h"
#include "editor/schitapostare.h"
#include "editor/views/baraactiuni.h"
#include "editor/views/postarimacheta.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "platform/setari.h"
#include "scheduling/programarepostare.h"
#include "style/alegereziora.h"
#include "style/casetacamp.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>

#include <ctime>

// The days of the campaign choice fall around the clock changes of Bucharest.
static const bool fusOrarCampanii = [] {
    // Runs during static initialization, before any local time is converted here; tzset makes the
    // C library read the new value. Without it the clock change rows would depend on the machine's
    // own zone.
    qputenv("TZ", "Europe/Bucharest");
    tzset();
    return true;
}();

// Lets a whole list of posts travel as one column of test data.
Q_DECLARE_METATYPE(QList<PostareCampanie>)

namespace {

// Diacritics and an emoji are part of the name, so comparing names is tested on more than plain
// letters.
const QString numeFirmaCampanii = QStringLiteral("Ceainăria Tei 🍵");

// Builds a local time, which therefore follows the zone set above, clock changes included.
QDateTime laCampanii(int an, int luna, int zi, int ora, int minut = 0)
{
    return QDateTime(QDate(an, luna, zi), QTime(ora, minut));
}

// `ora` null: the post has no hour text.
PostareCampanie postareCampanii(const QString &id, const QDate &zi, const char *ora, const QString &titlu = {},
                                const QString &text = {})
{
    PostareCampanie p;
    p.id = id;
    p.data = zi;
    // An empty text still sets the hour, and that differs from having none: with "" the proposal
    // falls at 10:00, with a null pointer there is no proposal.
    if (ora)
        p.ora = QString::fromUtf8(ora);
    p.titlu = titlu;
    p.text = text;
    p.retele = {Retea::facebook, Retea::instagram};
    return p;
}

Campanie campanieCampanii(const QString &folder, const QString &firma, const QDate &inceput, const QDate &sfarsit,
                          const QList<PostareCampanie> &postari = {})
{
    Campanie c;
    c.folder = QStringLiteral("/srv/Principal/Ceainăria Tei/Campanii/") + folder;
    c.firma = firma;
    // The name is what follows the first space of the folder: "2027-01 Ianuarie cu ceai" gives
    // "Ianuarie cu ceai".
    c.nume = folder.section(QLatin1Char(' '), 1);
    c.inceput = inceput;
    c.sfarsit = sfarsit;
    c.postari = postari;
    return c;
}

} // namespace

class TestCampaniiMacheta : public QObject
{
    Q_OBJECT

private slots:
    // The style goes in before the first widget is created, so the widgets are laid out and
    // painted with it.
    void initTestCase() { StilGrafit::instaleaza(); }
    // QTest calls this after each test function and each data row, so a clock pinned by one cannot
    // leak into the next.
    void cleanup() { Programare::seteazaCeas({}); }

    void campaniileOferite_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QDate>("sfarsit");
        QTest::addColumn<bool>("oferita");
        const QDate azi(2027, 1, 10);
        QTest::newRow("a firmei") << numeFirmaCampanii << "2027-01 Ianuarie cu ceai" << azi.addDays(20) << true;
        // Case, diacritics and outer spaces are ignored when names are compared. The campaign ends
        // on the very day asked about, and that last day still counts.
        QTest::newRow("altă scriere a numelui") << QStringLiteral("  CEAINARIA tei 🍵") << "2027-01 Ianuarie" << azi << true;
        QTest::newRow("a nimănui") << QString() << "2027-01 Ianuarie" << azi << true;
        QTest::newRow("a altei firme") << QStringLiteral("Cofetăria Ana 👩‍👩‍👧") << "2027-01 Ianuarie" << azi << false;
        QTest::newRow("s-a încheiat ieri") << numeFirmaCampanii << "2027-01 Ianuarie" << azi.addDays(-1) << false;
        // Same business and same end as the first row; only the folder name differs, and it is
        // enough to keep the campaign out.
        QTest::newRow("postări directe") << numeFirmaCampanii << "Postari directe Ceainaria-Tei 2027-01" << azi.addDays(20)
                                         << false;
    }

    void campaniileOferite()
    {
        QFETCH(QString, firma);
        QFETCH(QString, folder);
        QFETCH(QDate, sfarsit);
        QFETCH(bool, oferita);
        const QList<Campanie> citite{campanieCampanii(folder, firma, QDate(2026, 12, 1), sfarsit)};
        QCOMPARE(FluxuriEditor::campaniiDeAles(citite, numeFirmaCampanii, QDate(2027, 1, 10)).size(), oferita ? 1 : 0);
    }

    // The proposal is the first post that is empty, not ticked as posted and more than 5 minutes
    // ahead. Failing that, it is the hour of the last post, placed on tomorrow or on the
    // campaign's first day if that comes later.
    void momentulPropus_data()
    {
        QTest::addColumn<QDateTime>("acum");
        QTest::addColumn<QDate>("inceput");
        QTest::addColumn<QList<PostareCampanie>>("postari");
        QTest::addColumn<QStringList>("postate");
        QTest::addColumn<QDateTime>("propus"); // invalid: the moment stays

        const QDateTime acum = laCampanii(2027, 1, 10, 9, 0);
        const QDate inceput(2027, 1, 1);
        // Used as a title, it makes a post count as written; posts built without it are the empty
        // days.
        const QString scris = QStringLiteral("Ceai de tei cu miere 🍯");
        QTest::newRow("prima zi goală de după")
            << acum << inceput
            << QList<PostareCampanie>{postareCampanii("p1", QDate(2027, 1, 12), "10:00", scris),
                                      postareCampanii("p2", QDate(2027, 1, 14), "18:30")}
            << QStringList() << laCampanii(2027, 1, 14, 18, 30);
        // At 09:00 the post of 09:04 is only 4 minutes away, so the next empty day is taken.
        QTest::newRow("ziua goală de peste 4 minute se sare")
            << acum << inceput
            << QList<PostareCampanie>{postareCampanii("p1", QDate(2027, 1, 10), "09:04"),
                                      postareCampanii("p2", QDate(2027, 1, 11), "09:00")}
            << QStringList() << laCampanii(2027, 1, 11, 9, 0);
        // The limit itself is excluded: 09:05 is exactly 5 minutes ahead and is not taken as an
        // empty day. Its hour is still used, one day later.
        QTest::newRow("exact peste 5 minute: ora ultimei, mâine")
            << acum << inceput << QList<PostareCampanie>{postareCampanii("p1", QDate(2027, 1, 10), "09:05")}
            << QStringList() << laCampanii(2027, 1, 11, 9, 5);
        // The ticked post is empty but done, so it is passed over. The hour comes from p2, the
        // last in the list, although p1 has the later day, and "9" reads as 09:00.
        QTest::newRow("ziua goală bifată se sare; ora 9")
            << acum << inceput
            << QList<PostareCampanie>{postareCampanii("p1", QDate(2027, 1, 15), "12:00"),
                                      postareCampanii("p2", QDate(2027, 1, 8), "9", scris)}
            << QStringList{"p1"} << laCampanii(2027, 1, 11, 9, 0);
        QTest::newRow("ora goală")
            << acum << inceput << QList<PostareCampanie>{postareCampanii("p1", QDate(2027, 1, 8), "", scris)}
            << QStringList() << laCampanii(2027, 1, 11, 10, 0);
        // Seconds are dropped: 14:30:15 proposes 14:30.
        QTest::newRow("ora cu secunde")
            << acum << inceput << QList<PostareCampanie>{postareCampanii("p1", QDate(2027, 1, 8), "14:30:15", scris)}
            << QStringList() << laCampanii(2027, 1, 11, 14, 30);
        // An hour out of range does not cancel the proposal; it falls back to midnight.
        QTest::newRow("ora 25")
            << acum << inceput << QList<PostareCampanie>{postareCampanii("p1", QDate(2027, 1, 8), "25:00", scris)}
            << QStringList() << laCampanii(2027, 1, 11, 0, 0);
        // Tomorrow would be the 11th, before the campaign begins, so the first day wins.
        QTest::newRow("prima zi e mai târziu decât mâine")
            << acum << QDate(2027, 1, 20) << QList<PostareCampanie>{postareCampanii("p1", QDate(2027, 1, 8), "11:00", scris)}
            << QStringList() << laCampanii(2027, 1, 20, 11, 0);
        QTest::newRow("fără postări") << acum << inceput << QList<PostareCampanie>() << QStringList() << QDateTime();
        // The only post has no hour at all, so there is nothing to build a moment from and the
        // draft keeps its own.
        QTest::newRow("ultima fără oră")
            << acum << inceput << QList<PostareCampanie>{postareCampanii("p1", QDate(2027, 1, 8), nullptr, scris)}
            << QStringList() << QDateTime();
        // Tomorrow is the day of the moment 86,400 seconds on: the day the clocks go back has
        // 25 hours, so from its first half hour that moment is still on the same day; the day
        // they go forward has 23, so from the half hour before it the moment falls a day later.
        QTest::newRow("mâine, în prima oră a zilei cu ora de iarnă")
            << laCampanii(2026, 10, 25, 0, 30) << QDate(2026, 10, 1)
            << QList<PostareCampanie>{postareCampanii("p1", QDate(2026, 10, 2), "10:00", scris)} << QStringList()
            << laCampanii(2026, 10, 25, 10, 0);
        // 23:30 on the 27th plus 24 hours is 00:30 on the 29th, because the 28th lasts 23 hours.
        // The proposal therefore skips the 28th.
        QTest::newRow("mâine, în ultima oră dinaintea orei de vară")
            << laCampanii(2027, 3, 27, 23, 30) << QDate(2027, 3, 1)
            << QList<PostareCampanie>{postareCampanii("p1", QDate(2027, 3, 2), "10:00", scris)} << QStringList()
            << laCampanii(2027, 3, 29, 10, 0);
    }

    void momentulPropus()
    {
        QFETCH(QDateTime, acum);
        QFETCH(QDate, inceput);
        QFETCH(QList<PostareCampanie>, postari);
        QFETCH(QStringList, postate);
        QFETCH(QDateTime, propus);
        Campanie c = campanieCampanii(QStringLiteral("2027-01 Ianuarie cu ceai"), numeFirmaCampanii, inceput,
                                      inceput.addMonths(2), postari);
        // Ticked posts are held by id, apart from the posts themselves.
        c.postate = QSet<QString>(postate.begin(), postate.end());

        // Through the choice itself: the campaign is marked, the moment proposed or kept.
        Programare::seteazaCeas([acum] { return acum; });
        Firma firma(numeFirmaCampanii, {}, QUuid::createUuid());
        // A moment years away from the ones the rows propose, so a kept moment cannot be mistaken
        // for a proposed one.
        const QDateTime inainte = laCampanii(2030, 6, 1, 12, 0);
        SchitaPostare s(inainte);
        s.setCand(inainte);
        PostariMacheta m(firma, s);
        m.alegeCampania(c);
        // The campaign is remembered by its folder path, and it is marked even when no moment can
        // be proposed.
        QCOMPARE(s.campanieAleasa(), std::optional<QString>(c.folder));
        QCOMPARE(s.cand(), propus.isValid() ? propus : inainte);
    }

    // Each row gives a moment, the sentence shown for it and the id of the post that would be
    // filled in, empty when a new one would be added. The hours differ from the posts' 10:00
    // because only the day decides.
    void textulZilei_data()
    {
        QTest::addColumn<QDateTime>("cand");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("goala");
        QTest::newRow("zi goală") << laCampanii(2027, 1, 14, 18, 0) << "Ziua e goală; postarea o completează." << "p2";
        QTest::newRow("zi cu titlu") << laCampanii(2027, 1, 12, 9, 0)
                                     << "Ziua are deja „Ceai de tei 🍵”; se adaugă a doua." << QString();
        // p3 has neither title nor text, but it is ticked as posted, so it can no longer be filled
        // and the day counts as taken.
        QTest::newRow("zi goală bifată") << laCampanii(2027, 1, 16, 9, 0) << "Ziua are deja o postare; se adaugă a doua."
                                         << QString();
        // p4 has a text but no title to quote, so the general wording is used. The last minute of
        // the day still belongs to it.
        QTest::newRow("zi fără titlu") << laCampanii(2027, 1, 18, 23, 59) << "Ziua are deja o postare; se adaugă a doua."
                                       << QString();
        // The first minute after the campaign's last day, January 31, already counts as past the
        // end.
        QTest::newRow("după sfârșit") << laCampanii(2027, 2, 1, 0, 0) << "După sfârșitul campaniei; campania se prelungește."
                                      << QString();
        QTest::newRow("zi nouă") << laCampanii(2027, 1, 31, 22, 0) << "Zi nouă în campanie." << QString();
    }

    void textulZilei()
    {
        QFETCH(QDateTime, cand);
        QFETCH(QString, text);
        QFETCH(QString, goala);
        Campanie c = campanieCampanii(
            QStringLiteral("2027-01 Ianuarie cu ceai"), numeFirmaCampanii, QDate(2027, 1, 1), QDate(2027, 1, 31),
            {postareCampanii("p1", QDate(2027, 1, 12), "10:00", QStringLiteral("Ceai de tei 🍵")),
             postareCampanii("p2", QDate(2027, 1, 14), "10:00"), postareCampanii("p3", QDate(2027, 1, 16), "10:00"),
             postareCampanii("p4", QDate(2027, 1, 18), "10:00", QString(), QStringLiteral("Vă așteptăm 👍🏽"))});
        c.postate = {QStringLiteral("p3")};
        QCOMPARE(FluxuriEditor::textZiCampanie(c, cand), text);
        const std::optional<PostareCampanie> dinZi = FluxuriEditor::postareaDinZi(c, cand);
        // Folds "no post to fill" into an empty string, so both outcomes fit in one column.
        QCOMPARE(dinZi ? dinZi->id : QString(), goala);
    }

    // Follows the campaign section from having nothing to offer, through a choice made by
    // keyboard, to a change of business name and of day.
    void sectiuneaCampaniei()
    {
        // The clock is pinned before the composer exists, so whatever it works out while being
        // built already uses this day.
        Programare::seteazaCeas([] { return laCampanii(2027, 1, 10, 9, 0); });
        Firma firma(numeFirmaCampanii, {}, QUuid::createUuid());
        SchitaPostare s(laCampanii(2027, 1, 10, 9, 0));
        // Declared after the business and the draft, so it is destroyed first and takes the
        // composer with it while the objects the composer refers to are still alive.
        QWidget fereastra;
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        fereastra.setAutoFillBackground(true);
        auto *l = new QVBoxLayout(&fereastra);
        auto *macheta = new PostariMacheta(firma, s);
        PostariMacheta &m = *macheta;
        l->addWidget(macheta);
        fereastra.resize(1440, 900);
        // isVisible is true only when the parents are shown too, so the checks below need the
        // window on screen.
        fereastra.show();
        BaraActiuni *b = m.baraActiuni();
        s.setMod(ModPublicare::campanie);
        QVERIFY(b->sectiuneCampanie()->isVisible());
        // With no campaigns read yet, the section shows its notice in place of the choice and the
        // line about the day.
        QVERIFY(b->faraCampanii()->isVisible());
        QVERIFY(!b->alegeCampania()->isVisible());
        QVERIFY(!b->ziCampanie()->isVisible());

        // The ampersand is deliberate, since a menu would take a single one as a shortcut mark.
        // The empty business name means the campaign is offered to any business.
        const Campanie ceai = campanieCampanii(QStringLiteral("2027-01 Ceai & prăjituri 🍰"), QString(), QDate(2027, 1, 1),
                                               QDate(2027, 1, 31),
                                               {postareCampanii("p1", QDate(2027, 1, 14), "18:30")});
        const Campanie altaFirma =
            campanieCampanii(QStringLiteral("2027-01 Cozonaci"), QStringLiteral("Brutăria Bunicii"), QDate(2027, 1, 1),
                             QDate(2027, 1, 31));
        // The other business's campaign comes first, so taking the first entry without filtering
        // would be caught.
        m.setCampaniiCitite({altaFirma, ceai});
        QVERIFY(!b->faraCampanii()->isVisible());
        QVERIFY(b->alegeCampania()->isVisible());
        QCOMPARE(b->alegeCampania()->textAfisat(), QStringLiteral("Alege campania"));

        // From the keyboard: the box opens the menu of this business's campaigns, names as written.
        b->alegeCampania()->setFocus();
        // The menu has to open without blocking, or the lines after this one would not run.
        QTest::keyClick(b->alegeCampania(), Qt::Key_Space);
        const QList<QAction *> intrari = b->meniuCampanii()->actions();
        QCOMPARE(intrari.size(), 1);
        // iconText is the action's text with shortcut marks removed, so it equals the name only if
        // the ampersand was escaped on the way into the menu.
        QCOMPARE(intrari.first()->iconText(), ceai.nume);
        intrari.first()->trigger();
        // Triggering an action from code does not close the menu, so it is hidden by hand.
        b->meniuCampanii()->hide();

        QCOMPARE(s.campanieAleasa(), std::optional<QString>(ceai.folder));
        // The campaign's one post is empty and lies ahead of the pinned clock, so its own day and
        // hour are proposed.
        QCOMPARE(s.cand(), laCampanii(2027, 1, 14, 18, 30));
        QCOMPARE(b->alegeCampania()->textAfisat(), ceai.nume);
        QVERIFY(b->ziCampanie()->isVisible());
        QCOMPARE(b->textZiCampanie()->text(), QStringLiteral("Ziua e goală; postarea o completează."));
        // Lets pending layout and painting finish before the window is captured.
        QCoreApplication::processEvents();
        QVERIFY(!Capturi::fa(&fereastra, QStringLiteral("macheta-in-campanie")).isNull());
        // Only the draft is changed; the sentence in the bar must follow it without another choice
        // of campaign.
        s.setCand(laCampanii(2027, 2, 3, 10, 0));
        QCOMPARE(b->textZiCampanie()->text(), QStringLiteral("După sfârșitul campaniei; campania se prelungește."));

        // The campaigns offered follow the business's name and the day, not only the campaigns read.
        firma.setNume(QStringLiteral("Brutăria Bunicii"));
        // Under the new name the campaign hidden until now is offered, and the one with no
        // business stays: two in all.
        QCOMPARE(m.campaniiDeAles().size(), 2);
        Programare::seteazaCeas([] { return laCampanii(2027, 2, 1, 9, 0); });
        // Both campaigns end on January 31, so on February 1 none is left, although the list that
        // was read is the same.
        QCOMPARE(m.campaniiDeAles().size(), 0);
    }

    // Outside demo mode the scripted commands and the stored demo step must change nothing.
    void inAfaraDemoComenzileSiPasiiNuFacNimic()
    {
        // Written before the composer is built, so it would be picked up whether it is read at
        // construction, on showing or on a command.
        Setari::instanta().seteaza(QStringLiteral("demoInCampanie"), QStringLiteral("/tmp/macarons.jpg"));
        Firma firma(numeFirmaCampanii, {}, QUuid::createUuid());
        SchitaPostare s;
        s.setTitlu(QStringLiteral("Ceai 🍵"));
        PostariMacheta m(firma, s);
        m.show();
        m.laComandaDemo({{"postareNoua", ""}, {"mod", "campanie"}, {"confirmare", "deschide"}});
        QCOMPARE(s.titlu(), QStringLiteral("Ceai 🍵"));
        QCOMPARE(s.mod(), ModPublicare::acum);
        QVERIFY(!m.confirmare());
        // The stored value must still be there, which shows that the step was not consumed. It is
        // removed afterwards because the settings are shared by the process.
        QVERIFY(Setari::instanta().contine(QStringLiteral("demoInCampanie")));
        Setari::instanta().sterge(QStringLiteral("demoInCampanie"));
    }
};

CORVALINA_TEST_MAIN(TestCampaniiMacheta)
#include "tst_campaniimacheta.moc"
