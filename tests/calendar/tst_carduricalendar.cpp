/*
 * Runs the calendar's day card, week card, campaign panel and post thumbnails as real widgets in a
 * shown dark window, then checks their texts, buttons, geometry, pixels and callbacks. Two small
 * builders supply a post and a server job; each test alters them, fills a Date struct and an
 * action, gives both to the widget and reads the result back through its accessors or child
 * widgets. The tests share one temporary folder, so a file meant to be absent needs a name that no
 * test writes. Thumbnails and part of the panel's cards arrive through the event loop, so those
 * checks wait.
 */
#include "asteptaredetest.h"
#include "calendar/miniaturapostare.h"
#include "calendar/views/cardsaptamana.h"
#include "calendar/views/cardzi.h"
#include "calendar/views/culoricalendar.h"
#include "calendar/views/panoucampanie.h"
#include "capturi.h"
#include "fisieredetest.h"
#include "imaginidetest.h"
#include "mediudetest.h"
#include "scheduling/programare.h"
#include "style/tema.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Markup in the text and joined emoji in the title and text make every card built from this post
// exercise plain text handling. 1 March 2027 is a Monday, and the day card's expected heading,
// "LUNI, 1 MARTIE · 10:00", depends on this date and hour.
PostareCampanie postareCard(const QString &id)
{
    PostareCampanie p;
    p.id = id;
    p.data = QDate(2027, 3, 1);
    p.ora = QStringLiteral("10:00");
    p.titlu = QStringLiteral("Mărțișor la cafenea 🇷🇴");
    p.text = QStringLiteral("<b>Reducere</b> 20% la cafea 👍🏽 pentru familii 👩‍👩‍👧");
    p.hashtaguri = QStringLiteral("#martisor #cafea");
    p.retele = {Retea::facebook, Retea::instagram, Retea::linkedin};
    return p;
}

// Only the state is set; results are added by the test that needs them, so the other jobs carry no
// per-network outcome.
ProgramareServer jobCard(const QString &stare)
{
    ProgramareServer j;
    j.stare = stare;
    return j;
}

// A dark window the size a card gets in the day grid.
struct FereastraCard
{
    // Held by value: the layout makes the content a child of this window, which then deletes it.
    // That is why tests create cards with new and never delete them. Declared after the variables
    // the callbacks capture, the helper is also destroyed before them.
    QWidget fereastra;
    // With intins false the content keeps its preferred height at the top and the stretch takes
    // the rest; with true it fills the window, as the campaign panel needs.
    explicit FereastraCard(QWidget *continut, int latime = 420, bool intins = false)
    {
        // Set on the window before the content joins it, so that the child inherits the dark
        // colours.
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        fereastra.setAutoFillBackground(true);
        auto *l = new QVBoxLayout(&fereastra);
        l->addWidget(continut, intins ? 1 : 0);
        if (!intins)
            l->addStretch();
        fereastra.resize(latime, 760);
        fereastra.show();
        // Showing and laying out are finished by events; without this turn of the loop a test
        // could read sizes from before the layout.
        QCoreApplication::processEvents();
    }
};

} // namespace


// Qt Test runs every private slot as a test, except a slot ending in _data, which supplies the
// rows for the slot of the same name. A helper must therefore stay out of this section.
class TestCarduriCalendar : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void butoaneleCarduluiZi_data()
    {
        QTest::addColumn<bool>("goala");
        QTest::addColumn<std::optional<ProgramareServer>>("job");
        QTest::addColumn<bool>("republica");
        QTest::addColumn<bool>("programeaza");
        QTest::addColumn<QStringList>("butoane");

        // A typed empty optional, because Qt Test checks each streamed value against the column's
        // type; a bare std::nullopt is another type and would not match.
        const std::optional<ProgramareServer> niciun;
        QTest::newRow("zi goală") << true << niciun << false << true << QStringList{u"Completează în Postări"_qs};
        QTest::newRow("fără job, programabilă")
            << false << niciun << false << true << QStringList{u"Programează postarea"_qs, u"Deschide în Postări"_qs};
        // A cancelled job gives the same buttons as no job at all.
        QTest::newRow("anulată se poate programa iar") << false << std::optional(jobCard(u"anulata"_qs)) << false << true
                                                       << QStringList{u"Programează postarea"_qs, u"Deschide în Postări"_qs};
        QTest::newRow("așteaptă") << false << std::optional(jobCard(u"asteapta"_qs)) << false << true
                                  << QStringList{u"Reprogramează"_qs, u"Anulează"_qs, u"Deschide în Postări"_qs};
        // Differs from the row above only in the scheduling flag: rescheduling goes away, while
        // cancelling stays because it depends on the job.
        QTest::newRow("așteaptă, fără programare") << false << std::optional(jobCard(u"asteapta"_qs)) << false << false
                                                   << QStringList{u"Anulează"_qs, u"Deschide în Postări"_qs};
        // Scheduling is allowed here, yet no reschedule button is expected: a postponed job can
        // only be cancelled or opened.
        QTest::newRow("amânată") << false << std::optional(jobCard(u"amanat"_qs)) << false << true
                                 << QStringList{u"Anulează"_qs, u"Deschide în Postări"_qs};
        QTest::newRow("publicată") << false << std::optional(jobCard(u"gata"_qs)) << true << false
                                   << QStringList{u"Publică din nou"_qs};
    }
    // Checks the button titles against the row, then clicks every push button found in the card.
    // Each handler adds one entry, so the sizes agree only if the clicks together fire as many
    // actions as there are titles; for the waiting row that is three. The count does not tell
    // which action belongs to which button.
    void butoaneleCarduluiZi()
    {
        QFETCH(bool, goala);
        QFETCH(std::optional<ProgramareServer>, job);
        PostareCampanie p = postareCard(u"p1"_qs);
        if (goala) {
            p.titlu.clear();
            p.text.clear();
        } else {
            // The path is never written to disk. A post with a photo that cannot be found still
            // counts as filled in and keeps its normal buttons.
            p.fotografii = {m_dir.filePath(u"lipsa.jpg"_qs)};
        }
        CardZi::Date d;
        d.postare = p;
        d.programare = job;
        QFETCH(bool, republica);
        QFETCH(bool, programeaza);
        d.republica = republica;
        d.programeaza = programeaza;
        QStringList apasate;
        CardZi::Actiuni a;
        a.programeaza = [&] { apasate << u"programeaza"_qs; };
        a.anuleaza = [&] { apasate << u"anuleaza"_qs; };
        a.deschide = [&] { apasate << u"deschide"_qs; };
        a.republica = [&] { apasate << u"republica"_qs; };
        auto *card = new CardZi(d, a);
        FereastraCard f(card);
        QTEST(card->butoane(), "butoane");
        for (QPushButton *b : card->findChildren<QPushButton *>())
            b->click();
        QCOMPARE(apasate.size(), card->butoane().size());
    }

    void textulCarduluiRamaneText()
    {
        PostareCampanie p = postareCard(u"p1"_qs);
        p.story = m_dir.filePath(u"story-lipsa.mp4"_qs);
        // Only the first photo exists, so the card has one readable picture and three missing ones
        // to cope with.
        p.fotografii = {ImaginiDeTest::scrie(m_dir.filePath(u"a.jpg"_qs), 800, 600), m_dir.filePath(u"b.jpg"_qs),
                        m_dir.filePath(u"c.jpg"_qs), m_dir.filePath(u"d.jpg"_qs)};
        ProgramareServer job = jobCard(u"asteapta"_qs);
        ProgramareServer::RezultatServer r;
        // The error carries tags so that server text, like the post's own text, would show up as
        // markup if a label were left on automatic format detection.
        r.eroare = u"<i>Token</i> expirat"_qs;
        job.rezultate.insert(u"instagram"_qs, r);
        ProgramareServer::RezultatServer facut;
        facut.publicat = true;
        job.rezultate.insert(u"facebook/123"_qs, facut);
        CardZi::Date d;
        d.postare = p;
        d.postata = true;
        d.programare = job;
        d.tinteLipsa = {u"facebookStory"_qs};
        // Starts as true so that the final false can only come from the callback.
        bool bifat = true;
        CardZi::Actiuni a;
        a.bifeaza = [&](bool b) { bifat = b; };
        auto *card = new CardZi(d, a);
        FereastraCard f(card);
        // Texts from files and from the server are never read as markup.
        for (QLabel *l : card->findChildren<QLabel *>())
            QCOMPARE(l->textFormat(), Qt::PlainText);
        auto *text = card->findChild<QLabel *>(u"text"_qs);
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The job is still waiting but one network's result holds an error, and this pair is what
        // the retry badge is expected for.
        QCOMPARE(card->textInsigna(), u"SE REÎNCEARCĂ"_qs);
        QCOMPARE(card->textStory(), std::optional(u"Story-ul lipsește din folder"_qs));
        // With the story file absent, the card offers neither a publish button nor a view button
        // for it, even though a story target is listed as missing.
        QVERIFY(!card->titluButonStory());
        QVERIFY(!card->butoane().contains(u"Vezi story-ul"_qs));
        QCOMPARE(card->findChild<QLabel *>(u"data"_qs)->text(), u"LUNI, 1 MARTIE · 10:00"_qs);
        // The thumbnail is delivered later through the event loop, so the check polls instead of
        // reading once.
        QTRY_VERIFY(card->miniatura().has_value());
        QVERIFY(card->miniatura()->width() <= CardZi::laturaMiniatura);
        auto *postat = card->findChild<QCheckBox *>(u"postat"_qs);
        QVERIFY(postat->isChecked());
        postat->click();
        QCOMPARE(bifat, false);
        Capturi::fa(&f.fereastra, u"card-zi"_qs);
    }

    void storyPePeDiscOferaButoanele()
    {
        const QString film = m_dir.filePath(u"story.mp4"_qs);
        // The content is a short piece of text and not a playable film: these buttons depend on
        // the file being there, not on decoding it.
        FisiereDeTest::scrieFisier(film, "film");
        PostareCampanie p = postareCard(u"p1"_qs);
        p.story = film;
        CardZi::Date d;
        d.postare = p;
        d.postata = true;
        // Both story targets are still missing although the post is ticked as posted, and this
        // leaves publishing the story on offer.
        d.tinteLipsa = {u"facebookStory"_qs, u"instagramStory"_qs};
        auto *card = new CardZi(d, {});
        FereastraCard f(card);
        QCOMPARE(card->textStory(), std::optional(u"Story și Short"_qs));
        QVERIFY(card->butoane().contains(u"Vezi story-ul"_qs));
        QVERIFY(card->butoane().contains(u"Publică story-ul acum"_qs));
    }

    // The story row's film is drawn in the row's colour, whatever fonts the machine has.
    void filmulStoryuluiInCuloareaRandului_data()
    {
        QTest::addColumn<bool>("peDisc");
        QTest::addColumn<QColor>("culoare");
        QTest::newRow("story-ul e în folder") << true << portocaliuAccent();
        QTest::newRow("story-ul lipsește") << false << CuloriCalendar::rosu();
    }
    // Grabs the card, cuts out the area of the film mark and sorts its pixels: close to the row's
    // colour, clearly another hue, or neither. A mark drawn from a colour emoji font would bring
    // hues of its own and fail the last check.
    void filmulStoryuluiInCuloareaRandului()
    {
        QFETCH(bool, peDisc);
        QFETCH(QColor, culoare);
        const QString film = m_dir.filePath(peDisc ? u"story 🎬.mp4"_qs : u"story-șters 👩‍🍳.mp4"_qs);
        if (peDisc)
            FisiereDeTest::scrieFisier(film, "film");
        PostareCampanie p = postareCard(u"p1"_qs);
        p.story = film;
        CardZi::Date d;
        d.postare = p;
        auto *card = new CardZi(d, {});
        FereastraCard f(card);
        auto *semn = card->findChild<QWidget *>(u"film"_qs);
        QVERIFY(semn);
        const QImage imagine = Capturi::fa(card, QString::fromLatin1(QTest::currentDataTag()));
        // Widget positions are in logical pixels and the image in physical ones. At a ratio of 2,
        // a 20 by 20 mark at (10, 40) is read as 40 by 40 at (20, 80).
        const QRect loc(semn->mapTo(card, QPoint(0, 0)) * imagine.devicePixelRatio(),
                        semn->size() * imagine.devicePixelRatio());
        int inCuloare = 0;
        // Hue is an angle, so the shorter way round counts: 350 against 10 differs by 20, not 340.
        // The saturation limit leaves out greys and the dark ground, whose hue means little or is
        // -1.
        int altfel = 0;
        for (int y = loc.top(); y <= loc.bottom(); ++y) {
            for (int x = loc.left(); x <= loc.right(); ++x) {
                const QColor c = imagine.pixelColor(x, y);
                // The largest difference among the three channels, so a pixel matches only when
                // red, green and blue are all within 6.
                const int departe = std::max({std::abs(c.red() - culoare.red()), std::abs(c.green() - culoare.green()),
                                              std::abs(c.blue() - culoare.blue())});
                if (departe <= 6)
                    ++inCuloare;
                // Neither the row's colour nor the card's dark ground nor a blend of the two
                // at an edge: a colour of its own.
                else if (const int nuanta = std::abs(c.hue() - culoare.hue());
                         c.saturation() > 60 && std::min(nuanta, 360 - nuanta) > 20)
                    ++altfel;
            }
        }
        // A quarter is enough because the ground and the blended edges count in neither total. A
        // mark of 400 pixels needs at least 100 in the row's colour.
        QVERIFY2(inCuloare >= loc.width() * loc.height() / 4, qPrintable(QString::number(inCuloare)));
        QCOMPARE(altfel, 0);
    }

    void cardSaptamana()
    {
        PostareCampanie p = postareCard(u"p1"_qs);
        // Without a title the card must fall back to "Postare"; it must also cope with a post that
        // has no hour.
        p.titlu.clear();
        p.ora.reset();
        p.retele = {Retea::facebook, Retea::instagram, Retea::tiktok,   Retea::youtube,
                    Retea::linkedin, Retea::threads,   Retea::telegram, Retea::pinterest};
        CardSaptamana::Date d;
        d.postare = p;
        d.culoare = QColor(184, 122, 46);
        int apasari = 0;
        auto *card = new CardSaptamana(d, [&] { ++apasari; });
        FereastraCard f(card, 200);
        QCOMPARE(card->titluAfisat(), u"Postare"_qs);
        // Eight networks at this width show six icons, and the remaining two go into the "+2".
        QCOMPARE(card->textRetele(), std::optional(u"+2"_qs));
        // A narrow week column keeps the row of icons and its "+n" inside the card.
        f.fereastra.resize(120, 760);
        QCoreApplication::processEvents();
        const int afisate = card->reteleAfisate();
        QVERIFY(afisate > 0 && afisate < 6);
        // The label must always complete the eight: with three icons shown it reads "+5".
        const QString plus = QStringLiteral("+%1").arg(8 - afisate);
        QCOMPARE(card->textRetele(), std::optional(plus));
        // Each icon is counted as 20 pixels and the card's inner margin as 9 on either side. With
        // three icons, 60 plus the width of "+5" must fit in the card's width less 18. These
        // numbers mirror the card's layout and have to change with it.
        QVERIFY(afisate * 20 + QFontMetrics(CuloriCalendar::font(13)).horizontalAdvance(plus) <= card->width() - 2 * 9);
        Capturi::fa(&f.fereastra, u"card-saptamana-ingust"_qs);
        f.fereastra.resize(200, 760);
        QCoreApplication::processEvents();
        card->setFocus();
        // The card must work from the keyboard too, and one press must run the action exactly
        // once.
        QTest::keyClick(card, Qt::Key_Space);
        QCOMPARE(apasari, 1);
        Capturi::fa(&f.fereastra, u"card-saptamana"_qs);
    }

    // Sources are added from the weakest to the strongest, and earlier ones stay in place, so each
    // check shows precedence: no source, then the 4x5 cover over 1x1, then 9x16 over both, then
    // the first photo over every cover.
    void miniaturaDinCoperti()
    {
        PostareCampanie p;
        QCOMPARE(MiniaturaPostare::sursa(p), std::nullopt);
        p.filmFeedCoperta.insert(Proportie::r4x5, u"/c/4x5.jpg"_qs);
        p.filmFeedCoperta.insert(Proportie::r1x1, u"/c/1x1.jpg"_qs);
        QCOMPARE(MiniaturaPostare::sursa(p), std::optional(u"/c/4x5.jpg"_qs));
        p.filmFeedCoperta.insert(Proportie::r9x16, u"/c/9x16.jpg"_qs);
        QCOMPARE(MiniaturaPostare::sursa(p), std::optional(u"/c/9x16.jpg"_qs));
        // A first photo missing on disk is still the source: no picture rather than another one.
        p.fotografii = {u"/lipsa.jpg"_qs, u"/alta.jpg"_qs};
        QCOMPARE(MiniaturaPostare::sursa(p), std::optional(u"/lipsa.jpg"_qs));
        QCOMPARE(asteapta(MiniaturaPostare::miniaturaPostare(p, 360)), std::nullopt);
    }

    void miniaturaCititaODataPanaSeSchimbaFisierul()
    {
        PostareCampanie p;
        p.fotografii = {ImaginiDeTest::scrie(m_dir.filePath(u"cafea ☕.jpg"_qs), 1200, 900)};
        // The counter runs on across the tests of this process, so only its growth is compared.
        const int inainte = MiniaturaPostare::citiri();
        const auto prima = asteapta(MiniaturaPostare::miniaturaPostare(p, 360));
        QVERIFY(prima);
        // The width is reduced to 360 and the proportion kept: 900 * 360 / 1200 = 270.
        QCOMPARE(prima->size(), QSize(360, 270));
        QVERIFY(asteapta(MiniaturaPostare::miniaturaPostare(p, 360)));
        QCOMPARE(MiniaturaPostare::citiri(), inainte + 1);
        QVERIFY(MiniaturaPostare::dinMemorie(p.fotografii.first(), 360));
        // The memory is kept per size as well as per file: a thumbnail made at 360 does not answer
        // a request for 700.
        QVERIFY(!MiniaturaPostare::dinMemorie(p.fotografii.first(), 700));
        // A replaced photo is read again.
        QFile f(p.fotografii.first());
        // setFileTime needs an open file, and ReadWrite opens it without emptying it.
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The picture itself stays the same; the new modification time alone must make the stored
        // thumbnail stale. Moving it a minute ahead keeps it distinct even where file times are
        // coarse.
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        f.close();
        QVERIFY(!MiniaturaPostare::dinMemorie(p.fotografii.first(), 360));
    }

    void panoulCampaniei()
    {
        Campanie c;
        c.folder = m_dir.filePath(u"Campanii/Mărțișor"_qs);
        c.nume = u"Mărțișor 🌸"_qs;
        c.descriere = u"Primăvara la cafenea"_qs;
        c.inceput = QDate(2027, 3, 1);
        c.sfarsit = QDate(2027, 3, 28);
        for (int i = 0; i < 6; ++i) {
            // Posts p0 to p5 fall every four days, from 1 to 21 March, inside the campaign's
            // range.
            PostareCampanie p = postareCard(QStringLiteral("p%1").arg(i));
            p.data = c.inceput.addDays(i * 4);
            c.postari << p;
        }
        c.postate = {u"p0"_qs, u"p1"_qs};
        PanouCampanie::Date d;
        d.campanie = c;
        d.firma = QUuid::createUuid();
        d.culoare = QColor(138, 90, 158);
        // Jobs are looked up by an id made from the campaign folder and the post id. This single
        // waiting job yields "1 programată" and turns the panel's button into "Reprogramează".
        d.programari.insert(Programare::idProgramare(c.folder, u"p2"_qs), jobCard(u"asteapta"_qs));
        d.textInchide = u"Înapoi la calendar"_qs;
        d.programeazaPostare = true;
        int inchideri = 0, programari = 0;
        QString aratat;
        PanouCampanie::Actiuni a;
        a.inchide = [&] { ++inchideri; };
        a.programeaza = [&] { ++programari; };
        a.republica = [](const PostareCampanie &) {};
        auto *panou = new PanouCampanie;
        // Receives the folder when the show button is clicked, which lets the test compare it with
        // the campaign's own.
        panou->arataFolder = [&](const QString &folder) { aratat = folder; };
        panou->seteaza(d, a);
        FereastraCard f(panou, 1100, true);
        f.fereastra.resize(1100, 800);
        QCoreApplication::processEvents();
        QCOMPARE(panou->textStare()->text(), u"1 programată"_qs);
        QCOMPARE(panou->butonProgramare()->text(), u"Reprogramează"_qs);
        QCOMPARE(panou->butonInchide()->text(), u"Înapoi la calendar"_qs);
        panou->butonInchide()->click();
        panou->butonProgramare()->click();
        panou->butonArata()->click();
        QCOMPARE(inchideri, 1);
        QCOMPARE(programari, 1);
        QCOMPARE(aratat, c.folder);
        QVERIFY(panou->card(u"p0"_qs));
        QVERIFY(panou->card(u"p0"_qs)->date().republica);
        // Scheduling single posts is switched on for the panel, yet a post already marked as
        // posted gets republishing instead.
        QVERIFY(!panou->card(u"p0"_qs)->date().programeaza);
        Capturi::fa(&f.fereastra, u"panou-deschis"_qs);

        // The chosen campaign's form: an icon to close, no scheduling of one post, the chosen card
        // marked; a reload with equal values keeps every card.
        CardZi *primul = panou->card(u"p0"_qs);
        d.textInchide.reset();
        d.programeazaPostare = false;
        d.postareAleasa = u"p1"_qs;
        panou->seteaza(d, a);
        QCOMPARE(panou->butonInchide()->toolTip(), u"Închide campania"_qs);
        // Compares pointers: the second seteaza must reuse the card object, not build an equal
        // one.
        QCOMPARE(panou->card(u"p0"_qs), primul);
        QVERIFY(panou->card(u"p1"_qs)->date().aleasa);
        Capturi::fa(&f.fereastra, u"panou-ales"_qs);
    }

    // A card whose job changes while it is on screen is rebuilt in place and laid out at once as a
    // new card with the same values would be: nothing of it outside its bounds or over another
    // part of it, and the same picture.
    void cardSchimbatPeLoc_data()
    {
        QTest::addColumn<std::optional<ProgramareServer>>("inainte");
        QTest::addColumn<std::optional<ProgramareServer>>("dupa");
        QTest::addColumn<bool>("postata");
        const std::optional<ProgramareServer> niciun;
        QTest::newRow("programată din card") << niciun << std::optional(jobCard(u"asteapta"_qs)) << false;
        QTest::newRow("publicată de server") << std::optional(jobCard(u"asteapta"_qs)) << std::optional(jobCard(u"gata"_qs))
                                             << true;
    }
    // Changes the job under a card already on screen, checks the geometry of its parts, then
    // builds a second panel from the same final data and compares the two cards pixel by pixel.
    // Every row must give "dupa" a value, since it is read without a check.
    void cardSchimbatPeLoc()
    {
        QFETCH(std::optional<ProgramareServer>, inainte);
        QFETCH(std::optional<ProgramareServer>, dupa);
        QFETCH(bool, postata);
        Campanie c;
        c.folder = m_dir.filePath(u"Campanii/Mărțișor"_qs);
        c.nume = u"Mărțișor 🌸"_qs;
        c.inceput = QDate(2027, 3, 1);
        c.sfarsit = QDate(2027, 3, 28);
        PostareCampanie p = postareCard(u"p1"_qs);
        p.fotografii = {ImaginiDeTest::scrie(m_dir.filePath(u"martisor.jpg"_qs), 800, 600)};
        c.postari << p;
        const QString id = Programare::idProgramare(c.folder, p.id);
        PanouCampanie::Date d;
        d.campanie = c;
        d.firma = QUuid::createUuid();
        d.culoare = QColor(138, 90, 158);
        d.programeazaPostare = true;
        if (inainte)
            d.programari.insert(id, *inainte);
        PanouCampanie::Actiuni a;
        a.republica = [](const PostareCampanie &) {};
        // Builds both the panel changed in place and the fresh one, so that they differ only in
        // their history.
        const auto panou = [&](const PanouCampanie::Date &date) {
            auto *w = new PanouCampanie;
            w->seteaza(date, a);
            return w;
        };
        PanouCampanie *peLoc = panou(d);
        FereastraCard f(peLoc, 1100, true);
        CardZi *card = peLoc->card(p.id);
        QVERIFY(card);
        // The picture has to be in place before the change; otherwise a late thumbnail could
        // trigger the layout this test wants to see happen by itself.
        QTRY_VERIFY(card->miniatura());

        d.programari.insert(id, *dupa);
        if (postata)
            d.campanie.postate = {p.id};
        peLoc->seteaza(d, a);
        QCoreApplication::processEvents();
        // Same object as before, which proves the card was rebuilt in place and not replaced.
        QCOMPARE(peLoc->card(p.id), card);
        QCOMPARE(card->date().postata, postata);
        const QRect margini = card->rect();
        QList<QRect> parti;
        for (QWidget *w : card->findChildren<QWidget *>()) {
            // Hidden children may keep any old geometry, so only those that show with the card are
            // held to its bounds.
            if (!w->isVisibleTo(card))
                continue;
            const QRect loc(w->mapTo(card, QPoint(0, 0)), w->size());
            QVERIFY2(margini.contains(loc), qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())));
            if (w->objectName() == u"titlu" || w->objectName() == u"imagine")
                parti << loc;
        }
        // Exactly one title and one picture must be visible; with a single entry, first and last
        // would be the same rectangle and the overlap check would be meaningless.
        QCOMPARE(parti.size(), 2);
        QVERIFY(!parti.first().intersects(parti.last()));

        FereastraCard nou(panou(d), 1100, true);
        CardZi *proaspat = nou.fereastra.findChild<PanouCampanie *>()->card(p.id);
        // Both cards must have their thumbnail before the pictures are compared.
        QTRY_VERIFY(proaspat->miniatura());
        QCOMPARE(card->size(), proaspat->size());
        QCOMPARE(card->grab().toImage(), proaspat->grab().toImage());
        Capturi::fa(card, QStringLiteral("card-schimbat-pe-loc-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
    }

    // A long campaign makes its cards as the scrolling nears them, a row per turn of the loop;
    // a chosen post far down is made, with every card before it, at once; made late or early,
    // the cards follow one another in Tab order.
    void panoulFaceCardurileLaDerulare()
    {
        Campanie c;
        c.folder = m_dir.filePath(u"Campanii/Toamnă"_qs);
        c.nume = u"Toamnă la cafenea 🍂"_qs;
        c.inceput = QDate(2027, 9, 1);
        c.sfarsit = QDate(2027, 11, 30);
        for (int i = 0; i < 60; ++i) {
            PostareCampanie p = postareCard(QStringLiteral("t%1").arg(i));
            p.data = c.inceput.addDays(i);
            c.postari << p;
        }
        PanouCampanie::Date d;
        d.campanie = c;
        d.firma = QUuid::createUuid();
        d.culoare = QColor(196, 120, 52);
        // Counts the card widgets that exist under the panel, whether or not they are scrolled
        // into view.
        const auto facute = [](PanouCampanie *panou) { return int(panou->findChildren<CardZi *>().size()); };
        // Tab from the window walks the cards in the campaign's order, then what the window got later.
        const auto ordineTab = [](QWidget *fereastra) {
            QStringList ordine;
            // The focus chain is a ring, so the walk ends when it comes back to the window.
            for (QWidget *w = fereastra->nextInFocusChain(); w != fereastra; w = w->nextInFocusChain()) {
                if (!w->objectName().isEmpty() && w->objectName() == u"dupa")
                    ordine << w->objectName();
                // Focus may land on a part deep inside a card, so the walk climbs the parents to
                // the nearest card. A card has several such parts, and its id is noted only the
                // first time.
                for (QWidget *sus = w; sus; sus = sus->parentWidget()) {
                    if (auto *card = qobject_cast<CardZi *>(sus)) {
                        if (!ordine.contains(card->date().postare.id))
                            ordine << card->date().postare.id;
                        break;
                    }
                }
            }
            return ordine;
        };
        const auto primele = [&c](int n) {
            QStringList id;
            for (int i = 0; i < n; ++i)
                id << c.postari.at(i).id;
            return id;
        };

        auto *panou = new PanouCampanie;
        panou->seteaza(d, {});
        FereastraCard f(panou, 1100, true);
        QTRY_VERIFY(facute(panou) > 1);
        // Gives the panel time to make further cards if it were going to without scrolling; the
        // limit below is half of the 60 posts.
        QTest::qWait(50);
        const int laDeschidere = facute(panou);
        QVERIFY2(laDeschidere < 30, qPrintable(QString::number(laDeschidere)));
        QCOMPARE(ordineTab(&f.fereastra), primele(laDeschidere));
        // Joins the focus chain after the first cards and before the rest. Cards made later must
        // still be placed ahead of it, next to their siblings, and not at the end of the chain.
        auto *dupa = new QPushButton(u"Gata"_qs, &f.fereastra);
        dupa->setObjectName(u"dupa"_qs);
        dupa->show();

        QScrollBar *bara = panou->derulare()->verticalScrollBar();
        // The scroll bar's maximum is read afresh at each step because it can grow as cards are
        // added. The cap of 200 steps makes a panel that stops producing cards fail below instead
        // of looping for ever.
        for (int pas = 0; pas < 200 && facute(panou) < c.postari.size(); ++pas) {
            bara->setValue(bara->maximum());
            QTest::qWait(5);
        }
        QCOMPARE(facute(panou), c.postari.size());
        QCOMPARE(ordineTab(&f.fereastra), primele(int(c.postari.size())) << u"dupa"_qs);

        // Chosen while the panel is open: the card is there as soon as the panel has its data.
        auto *alt = new PanouCampanie;
        FereastraCard g(alt, 1100, true);
        d.postareAleasa = u"t50"_qs;
        alt->seteaza(d, {});
        // No events are processed between seteaza and this check, so the card must be made inside
        // the call.
        QVERIFY(alt->card(u"t50"_qs));
        QVERIFY(alt->card(u"t50"_qs)->date().aleasa);
        // The cards found must be an unbroken run from t0; as t50 is among them, at least 51
        // exist.
        QCOMPARE(ordineTab(&g.fereastra), primele(facute(alt)));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included here,
// after the full definition.
CORVALINA_TEST_MAIN(TestCarduriCalendar)
#include "tst_carduricalendar.moc"
