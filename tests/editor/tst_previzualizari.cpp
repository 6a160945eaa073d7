/*
 * Drives the preview widgets of the post editor with synthetic wheel, pinch, mouse and key events
 * and checks what they show and what they store. A test fills a draft, builds a view over it, acts
 * on one of the two and reads the result from the other, so the draft is the state that all the
 * views share. It is declared before the views and outlives them. Photos are built in memory by
 * the helpers below; only the tests that need a story film write one to a temporary folder.
 * Changes that pass through the event loop, such as a new layout or a new cover, are awaited with
 * QTRY macros, while stored values are compared at once.
 */
#include "mediudetest.h"
#include "editor/schitapostare.h"
#include "editor/views/baraincadrare.h"
#include "editor/views/bifafilm.h"
#include "editor/views/coloanaprevizualizare.h"
#include "editor/views/grilaprevizualizari.h"
#include "editor/views/previzualizareretea.h"
#include "editor/views/ramaincadrare.h"
#include "editor/views/ramefilmstory.h"
#include "editor/views/randretea.h"
#include "editor/views/sectiunestory.h"
#include "editor/views/zonatragere.h"
#include "capturi.h"
#include "editor/views/postarimacheta.h"
#include "imaginidetest.h"
#include "mediadetest.h"
#include "model/firma.h"
#include "style/tema.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>


namespace {

// Builds a photo as if its preparation had already ended: small image, prepared size, one ready
// crop and the full picture. The paths are plain text and this helper opens no file. An 800 x 600
// size gives a 40 x 30 small image; a side under 10 would round to 0 and leave that image null.
FotoSchita fotoPregatita(QSize marime, const QString &nume = QStringLiteral("Brașov 🇷🇴"))
{
    FotoSchita foto;
    // A new id on each call keeps two photos of equal size and name apart, which the tests that
    // select or replace a photo rely on.
    foto.id = QUuid::createUuid();
    foto.sursa = QStringLiteral("/Poze/") + nume + QStringLiteral(".jpg");
    foto.imagine = QImage(marime / 20, QImage::Format_RGB32);
    foto.imagine.fill(Qt::darkCyan);
    foto.pregatita = ImaginePregatita{QStringLiteral("/tmp/p.jpg"), marime.width(), marime.height()};
    // 40 x 50 is 0.8, the ratio the crop is filed under. Only 4:5 gets a ready crop; no other
    // ratio has an entry in the map.
    QImage crop(40, 50, QImage::Format_RGB32);
    crop.fill(Qt::darkMagenta);
    foto.decupaje.insert(Proportie::r4x5, crop);
    // The full picture has the same size as the prepared file, so crop positions in pixels fit
    // both. Each of the three images has its own colour, which shows in a rendered widget which
    // one was drawn.
    foto.intreaga = QImage(marime, QImage::Format_RGB32);
    foto.intreaga->fill(Qt::darkGreen);
    return foto;
}

// Two calls give lists with no id in common, even for the same count and size. Passing a new list
// to the draft therefore replaces the photos rather than keeping them.
QList<FotoSchita> fotografii(int numar, QSize marime = {800, 600})
{
    QList<FotoSchita> lista;
    for (int i = 0; i < numar; ++i)
        lista << fotoPregatita(marime, QStringLiteral("Cafenea 👩‍👩‍👧 %1").arg(i));
    return lista;
}

// Sends whole wheel notches: Qt counts 120 units for one notch, and a negative count turns back.
// The event is delivered before the function returns, so the caller can read the effect at once.
void rotita(QWidget *w, int pasi, QPoint pixeli = {})
{
    QWheelEvent e(QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), pixeli, QPoint(0, 120 * pasi), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

bool ciupire(QWidget *w, Qt::NativeGestureType tip, double valoare)
{
    QNativeGestureEvent e(tip, QPointingDevice::primaryPointingDevice(), 2, QPointF(10, 10), QPointF(10, 10),
                          w->mapToGlobal(QPointF(10, 10)), valoare, QPointF());
    return QApplication::sendEvent(w, &e);
}

// Reads the zoom of the first photo as the draft has it for facebook. The list must hold at least
// one photo, since first() may not be called on an empty list.
double marireFacebook(const SchitaPostare &s)
{
    return s.incadrareFoto(s.listaFotografii().first(), Retea::facebook).marire;
}

} // namespace

// The temporary folder belongs to the test object and is deleted with it, so films made in it stay
// readable for as long as a test's widgets play them. Tests write under different file names
// because they share the folder.
class TestPrevizualizari : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Qt Test calls this before each test function and each data row. The memorised plans outlive
    // a single grid, so without clearing them a layout could come from an earlier test's plan
    // instead of the sizes set here.
    void init() { PlanificatorGrila::planuriMemorate().clear(); }

    void insigne_data()
    {
        // The shown photo is a zero-based index, so 2 gives "3/5". A format count of 0 means that
        // no format set is stored, and an empty badge text means that no badge is expected. In the
        // third row the index 3 lies past the three photos of the set, and the position is held at
        // the last one: "3/3".
        QTest::addColumn<int>("numar");
        QTest::addColumn<int>("aratata");
        QTest::addColumn<int>("format");
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<QString>("insigna");
        QTest::newRow("a treia din cinci") << 5 << 2 << 0 << Retea::facebook << "3/5";
        QTest::newRow("google ia doar prima") << 5 << 2 << 0 << Retea::googleBusiness << "doar prima";
        QTest::newRow("a patra, setul de format are trei") << 5 << 3 << 3 << Retea::facebook << "3/3";
        QTest::newRow("o singura fotografie") << 1 << 0 << 0 << Retea::facebook << "";
        QTest::newRow("o fotografie, setul de format are doua") << 1 << 0 << 2 << Retea::facebook << "1/2";
    }
    void insigne()
    {
        QFETCH(int, numar);
        QFETCH(int, aratata);
        QFETCH(int, format);
        QFETCH(Retea, retea);
        QFETCH(QString, insigna);
        SchitaPostare schita;
        // Upright photos, so that facebook's own list (4:5 first) picks the 4:5 format set.
        const QList<FotoSchita> lista = fotografii(numar, {400, 500});
        schita.setFotografii(lista);
        schita.setFotoAratata(lista[aratata].id);
        // The format set is a separate list under its ratio and takes over the count on the badge:
        // one photo in the post but two in the 4:5 set reads "1/2".
        if (format > 0)
            schita.setFotografiiFormat({{Proportie::r4x5, fotografii(format, {400, 500})}});
        // A missing badge becomes an empty string here, which lets the table describe both cases
        // in one column.
        QCOMPARE(ColoanaPrevizualizare::insignaRetea(schita, retea).value_or(QString()), insigna);
    }

    void meniulDeProportiiAlLinkedIn()
    {
        SchitaPostare schita;
        schita.setAlese({Retea::linkedin});
        // A wide photo: linkedin's own list then begins with 1,91:1.
        schita.setFotografii(fotografii(1, {1910, 1000}));
        ColoanaPrevizualizare coloana(schita);
        coloana.resize(900, 700);
        coloana.show();
        // The grid hands out its card by network; the cast gives null for a card of another type,
        // so it is verified before use. The pointer is used again after the ratio has changed,
        // which also requires the grid to update the card in place and not build another.
        auto *card = qobject_cast<PrevizualizareRetea *>(coloana.grila()->card(Retea::linkedin));
        QVERIFY(card);
        QVERIFY(card->areMeniu());
        QCOMPARE(card->textProportie(), "1,91:1");
        QCOMPARE(card->butonProportie()->toolTip(), "Alege proporția pe LinkedIn");
        // Each ratio once, the one that stands marked.
        const auto alese = [card] {
            // Reads the menu anew on each call, so the same helper shows the state before and
            // after a choice. A tick is put before the text of the checked entry.
            QStringList titluri;
            for (QAction *a : card->butonProportie()->menu()->actions())
                titluri << (a->isChecked() ? QStringLiteral("✓") : QString()) + a->text();
            return titluri;
        };
        QCOMPARE(alese(), (QStringList{"✓1,91:1", "1:1", "4:5"}));
        // Entry 1 is "1:1". The choice lands in the draft within the trigger, so it is compared
        // directly; the grid takes it over later and its ratio, 1.91 until then, is polled until
        // it is 1.0.
        card->butonProportie()->menu()->actions()[1]->trigger();
        QCOMPARE(schita.proportiiAlese().value(Retea::linkedin), Proportie::r1x1);
        QTRY_COMPARE(coloana.grila()->elemente().first().raport, 1.0);
        QCOMPARE(card->textProportie(), "1:1");
        QCOMPARE(alese(), (QStringList{"1,91:1", "✓1:1", "4:5"}));
    }

    void antetulCardului()
    {
        SchitaPostare schita;
        schita.setFotografii(fotografii(2));
        PrevizualizareRetea::Date date;
        date.retea = Retea::googleBusiness;
        date.proportii = {Proportie::r4x3, Proportie::r1x1};
        // The ratio reaches the card as a reading and a writing function. The writer does nothing
        // here, so the card stays at 4:3 whatever is picked.
        date.proportie = {[] { return Proportie::r4x3; }, [](const Proportie &) {}};
        date.poateSterge = true;
        PrevizualizareRetea card(schita, date);
        // 200 x 150 matches the 4:3 ratio. At this width the header still has room for the short
        // name, while the tooltip carries the full one.
        card.setMarime(200, 150);
        QCOMPARE(card.numeAfisat(), "Google");
        QCOMPARE(card.butonProportie()->toolTip(), "Alege proporția pe Google Business Profile");
        // Without a picture or a player the area stays empty and offers no delete.
        QVERIFY(!card.stergere()->activa());
        // At 159 wide the name is dropped altogether, not shortened: the optional has no value.
        card.setMarime(159, 120);
        QVERIFY(!card.numeAfisat());
    }

    // The frame of an 800 x 600 photo for facebook (4:5): a 200 x 250 box.
    void gesturi_data()
    {
        // Each notch multiplies the zoom by e^0.04. After 27 notches that is e^1.08, about 2.94;
        // the 28th would give e^1.12, about 3.06, and is held at the upper limit of 3.
        QTest::addColumn<double>("marireInitiala");
        QTest::addColumn<int>("pasiRotita");
        QTest::addColumn<QList<double>>("ciupiri");
        QTest::addColumn<double>("asteptat");
        QTest::newRow("27 de pasi nu ajung") << 1.0 << 27 << QList<double>{} << std::exp(0.04 * 27);
        QTest::newRow("28 de pasi ajung la 3") << 1.0 << 28 << QList<double>{} << 3.0;
        // The lower limit is 1, where the crop is as large as the ratio allows, so a notch back
        // from there changes nothing.
        QTest::newRow("un pas inapoi de la 1 ramane 1") << 1.0 << -1 << QList<double>{} << 1.0;
        // A single increment of 1.0 doubles the zoom, 1.2 x 2 = 2.4. A second one would carry it
        // past the limit, so the last row ends at exactly 3.
        QTest::newRow("ciupire de 2 de la 1,2") << 1.2 << 0 << QList<double>{1.0} << 2.4;
        QTest::newRow("ciupire de 3 de la 1,2 se opreste la 3") << 1.2 << 0 << QList<double>{1.0, 1.0} << 3.0;
    }
    void gesturi()
    {
        QFETCH(double, marireInitiala);
        QFETCH(int, pasiRotita);
        QFETCH(QList<double>, ciupiri);
        QFETCH(double, asteptat);
        SchitaPostare schita;
        schita.setFotografii(fotografii(1));
        const QUuid id = schita.listaFotografii().first().id;
        // Rows that begin at 1.0 store no framing at all, so they also cover the first gesture on
        // an untouched photo. The centre is given as fractions of the picture, 0.5 being the
        // middle.
        if (marireInitiala != 1.0)
            schita.seteazaIncadrareFoto(id, Retea::facebook, Incadrare{{0.5, 0.5}, marireInitiala, std::nullopt});
        RamaIncadrare rama(schita, Retea::facebook, false);
        // 200 / 250 is 0.8, so the frame has the shape of the 4:5 crop it shows.
        rama.resize(200, 250);
        QVERIFY(rama.primesteGesturi());
        // Notches are sent one by one, as a wheel does, so the limit is tested against an
        // accumulated zoom and not against one large jump.
        for (int i = 0; i < std::abs(pasiRotita); ++i)
            rotita(&rama, pasiRotita > 0 ? 1 : -1);
        if (!ciupiri.isEmpty()) {
            // The zoom steps must stand between a begin and an end event, as the platform sends
            // them. Each one has to be handled, otherwise the pinch would go on to whatever lies
            // behind the frame.
            QVERIFY(ciupire(&rama, Qt::BeginNativeGesture, 0));
            for (double v : ciupiri)
                QVERIFY(ciupire(&rama, Qt::ZoomNativeGesture, v));
            QVERIFY(ciupire(&rama, Qt::EndNativeGesture, 0));
        }
        // The result of repeated multiplication is not exact, hence the tolerance. On failure the
        // zoom actually reached is printed.
        QVERIFY2(std::abs(marireFacebook(schita) - asteptat) < 1e-9, qPrintable(QString::number(marireFacebook(schita))));
    }

    void rotitaNuDeruleazaPagina()
    {
        SchitaPostare schita;
        schita.setFotografii(fotografii(1));
        RamaIncadrare rama(schita, Retea::facebook, false);
        rama.resize(200, 250);
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // Cleared first, so that the accepted state checked below can only come from the delivery.
        // An accepted wheel event stops at the frame and does not scroll the page around it.
        e.setAccepted(false);
        QApplication::sendEvent(&rama, &e);
        QVERIFY(e.isAccepted());
        // The photo the pointer came in over is gone: the event goes on to what lies behind.
        schita.setFotografii(fotografii(1));
        rama.resize(200, 250);
        QWheelEvent dupa(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(&rama, &dupa);
        QVERIFY(!dupa.isAccepted());
    }

    void tragereaSiDubluClic()
    {
        SchitaPostare schita;
        schita.setFotografii(fotografii(1));
        const QUuid id = schita.listaFotografii().first().id;
        // At zoom 2 the crop of an 800 x 600 photo is half of 480 x 600, that is 240 x 300, and
        // has room to move both ways on both axes.
        schita.seteazaIncadrareFoto(id, Retea::facebook, Incadrare{{0.5, 0.5}, 2.0, std::nullopt});
        RamaIncadrare rama(schita, Retea::facebook, false);
        BaraIncadrare bara(schita, Retea::facebook, id);
        rama.resize(200, 250);
        rama.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rama));
        // Read before the drag, because it gives the scale the drag is measured with: 200 points
        // over 240 pixels, about 0.83 points to a pixel. The 30 points of the pointer are then 36
        // pixels of the photo.
        const QRectF r = *schita.decupajFoto(schita.listaFotografii().first(), Retea::facebook);
        const double s = 200 / r.width();
        // A press alone is not a drag; the move of 30 points starts it. The flag and the closed
        // hand hold until the release.
        QTest::mousePress(&rama, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(&rama, QPoint(130, 100));
        QVERIFY(rama.laInceputTragere());
        QCOMPARE(rama.cursor().shape(), Qt::ClosedHandCursor);
        QTest::mouseRelease(&rama, Qt::LeftButton, {}, QPoint(130, 100));
        QVERIFY(!rama.laInceputTragere());
        // The picture follows the pointer to the right, so the crop moves left: 36 of 800 pixels
        // take the centre from 0.5 to about 0.455.
        const Incadrare dupa = schita.incadrareFoto(schita.listaFotografii().first(), Retea::facebook);
        // Whole pixels: the stored centre is within a pixel of the pointer's 30 points.
        QVERIFY(std::abs((0.5 - dupa.centru.x()) * 800 - 30 / s) <= 1);
        QVERIFY(bara.butonVizibil());

        QTest::mouseDClick(&rama, Qt::LeftButton, {}, QPoint(100, 100));
        // Double click removes the entry for the network instead of storing a zoom of 1, so the
        // photo is back to having no framing of its own and the bar has nothing left to reset.
        QVERIFY(!schita.listaFotografii().first().incadrari.contains(Retea::facebook));
        QVERIFY(!bara.butonVizibil());
    }

    void cardulDeLaTastatura()
    {
        SchitaPostare schita;
        schita.setFotografii(fotografii(2));
        const QUuid id = schita.listaFotografii().first().id;
        schita.seteazaIncadrareFoto(id, Retea::facebook, Incadrare{{0.5, 0.5}, 2.0, std::nullopt});
        // The callbacks below write to these counters by reference, so they are declared before
        // the card and outlive it.
        int editari = 0, stergeri = 0;
        PrevizualizareRetea::Date date;
        date.retea = Retea::facebook;
        // With a picture in place the delete action is available, unlike on the empty card in
        // antetulCardului.
        date.imagine = schita.imaginePentru(Retea::facebook);
        date.proportii = {Proportie::r4x5};
        date.proportie = {[] { return Proportie::r4x5; }, [](const Proportie &) {}};
        date.poateSterge = true;
        date.editeaza = [&] { ++editari; };
        date.sterge = [&] { ++stergeri; };
        PrevizualizareRetea card(schita, date);
        card.setMarime(200, 250);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // The area that takes the keys is found by its object name. Focus on it counts like the
        // pointer being over the card, so the edit button is reachable without a mouse.
        QWidget *media = card.findChild<QWidget *>(QStringLiteral("media"));
        media->setFocus();
        QVERIFY(card.peste());
        QVERIFY(!card.butonEditeaza()->isHidden());
        const double x = schita.incadrareFoto(schita.listaFotografii().first(), Retea::facebook).centru.x();
        // The picture goes left, as under a drag to the left: the crop moves right.
        QTest::keyClick(media, Qt::Key_Left);
        QVERIFY(schita.incadrareFoto(schita.listaFotografii().first(), Retea::facebook).centru.x() > x);
        QTest::keyClick(media, Qt::Key_Plus);
        QVERIFY(schita.incadrareFoto(schita.listaFotografii().first(), Retea::facebook).marire > 2.0);
        QTest::keyClick(media, Qt::Key_Return);
        QTest::keyClick(media, Qt::Key_Delete);
        // Exactly one of each: the arrow and plus keys sent before must not start an edit or a
        // delete.
        QCOMPARE(editari, 1);
        QCOMPARE(stergeri, 1);
    }

    void fotografiaPeFundalNuPrimesteGesturi()
    {
        SchitaPostare schita;
        FotoSchita foto = fotoPregatita({800, 600});
        // Set before the photo goes into the draft. Such a photo is shown as a finished preview,
        // with no crop to move, so the wheel, the pinch and the double click must all leave the
        // framings empty.
        foto.peFundal = true;
        schita.setFotografii({foto});
        RamaIncadrare rama(schita, Retea::facebook, false);
        rama.resize(200, 250);
        QCOMPARE(rama.continut(), RamaIncadrare::Continut::previzualizare);
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&rama, &e);
        QVERIFY(!e.isAccepted());
        // An unhandled gesture makes sendEvent return false, which tells that the frame passed it
        // on.
        QVERIFY(!ciupire(&rama, Qt::ZoomNativeGesture, 1.0));
        QTest::mouseDClick(&rama, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(schita.listaFotografii().first().incadrari.isEmpty());
    }

    void coloanaFaraRetele_data()
    {
        // X, Bluesky and Mastodon get no card here, so choosing only them must look the same as
        // choosing nothing: the hint instead of an empty grid.
        QTest::addColumn<QSet<Retea>>("alese");
        QTest::newRow("nimic") << QSet<Retea>{};
        QTest::newRow("doar x, bluesky si mastodon") << QSet<Retea>{Retea::x, Retea::bluesky, Retea::mastodon};
    }
    void coloanaFaraRetele()
    {
        QFETCH(QSet<Retea>, alese);
        SchitaPostare schita;
        schita.setAlese(alese);
        ColoanaPrevizualizare coloana(schita);
        coloana.resize(600, 500);
        coloana.show();
        QVERIFY(coloana.indiciu()->isVisible());
        QCOMPARE(coloana.indiciu()->text(), "Bifează rețelele din stânga.");
        QVERIFY(!coloana.grila()->isVisible());
    }

    void grilaAsazaCardurileDupaPlan()
    {
        SchitaPostare schita;
        schita.setAlese({Retea::facebook, Retea::instagram, Retea::linkedin, Retea::googleBusiness});
        schita.setFotografii(fotografii(1));
        // Ratios are fixed for all four networks, so the expected plan does not depend on the
        // order of their own ratio lists.
        schita.setProportiiAlese({{Retea::facebook, Proportie::r4x5},
                                  {Retea::instagram, Proportie::r4x5},
                                  {Retea::linkedin, Proportie::r191x1},
                                  {Retea::googleBusiness, Proportie::r4x3}});
        ColoanaPrevizualizare coloana(schita);
        coloana.resize(800, 600);
        coloana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&coloana));
        GrilaPrevizualizari *grila = coloana.grila();
        // With no story film in the draft the grid takes the whole column.
        QCOMPARE(grila->size(), QSize(800, 600));
        // The identity writes the plan as text: "|" parts the groups, "," the cards, and each card
        // carries width over height, so 4:3 is 1.3333 and 4:5 is 0.8. The two wide cards stand
        // together before the two upright ones, whatever order the networks were chosen in.
        QCOMPARE(grila->identitate(), "linkedin:1.91,googleBusiness:1.3333333333333333|facebook:0.8,instagram:0.8");
        QList<QRectF> locuri;
        for (Retea r : {Retea::facebook, Retea::instagram, Retea::linkedin, Retea::googleBusiness})
            locuri << grila->locMedia(r);
        // Starting j after i compares each of the six pairs once. Cards that only touch at an edge
        // do not count as intersecting.
        for (int i = 0; i < locuri.size(); ++i)
            for (int j = i + 1; j < locuri.size(); ++j)
                QVERIFY(!locuri[i].intersects(locuri[j]));
        // Removing a network animates; a resize alone does not.
        schita.setAlese({Retea::facebook, Retea::instagram, Retea::linkedin});
        QTRY_VERIFY(grila->seAnimeaza());
        // The grid must be at rest before the resize, otherwise the check after it would still see
        // this animation.
        QTRY_VERIFY_WITH_TIMEOUT(!grila->seAnimeaza(), 3000);
        coloana.resize(1200, 500);
        QVERIFY(!grila->seAnimeaza());
        QVERIFY(!grila->card(Retea::googleBusiness));
    }

    void reteleleFilmuluiDeStory()
    {
        const QList<Retea> oferite = SectiuneStory::reteleOferite();
        QVERIFY(!oferite.contains(Retea::googleBusiness));
        QCOMPARE(oferite.contains(Retea::pinterest), pinterestActiv());
        // Only the first seven places are fixed. Pinterest depends on a switch, so it is checked
        // by presence and not by position.
        QCOMPARE(oferite.mid(0, 7), (QList<Retea>{Retea::facebook, Retea::instagram, Retea::tiktok, Retea::youtube,
                                                  Retea::linkedin, Retea::threads, Retea::telegram}));
    }

    void rameleFilmului()
    {
        // The path names no file: the cells, their labels and the player object must all be there
        // without a readable film. An empty network list gives a label in place of the cells.
        RameFilmStory fara(QStringLiteral("/nu/exista 🎬.mp4"), {});
        QVERIFY(fara.findChild<QLabel *>(QStringLiteral("faraRetele")));
        RameFilmStory rame(QStringLiteral("/nu/exista 🎬.mp4"), {Retea::facebook, Retea::youtube, Retea::tiktok});
        QStringList fel, ajutor;
        // Each cell carries the raw value of its network as object name. The same film is named by
        // where it goes: a story on Facebook, a Short on YouTube, a plain film on TikTok.
        for (Retea r : {Retea::facebook, Retea::youtube, Retea::tiktok}) {
            QWidget *celula = rame.findChild<QWidget *>(rawValue(r));
            QVERIFY(celula);
            fel << celula->findChild<QLabel *>(QStringLiteral("fel"))->text();
            ajutor << celula->toolTip();
        }
        QCOMPARE(fel, (QStringList{"story", "Short", "film"}));
        QCOMPARE(ajutor.first(), "Facebook: story, 9:16");
        // Each appearance makes a player; leaving pauses and drops it.
        rame.show();
        QVERIFY(rame.player());
        rame.hide();
        QVERIFY(!rame.player());
    }

    void copertaStoryDupaUnCadruAles()
    {
        const QString film = MediaDeTest::film(m_dir.filePath("story 🎬.mp4"), {90, 160}, 1.0, 10, false);
        QVERIFY(!film.isEmpty());
        SchitaPostare schita;
        schita.setFotografii(fotografii(1));
        schita.setAlese({Retea::facebook});
        schita.setStory(film);
        schita.setFilmPe({Retea::facebook});
        ColoanaPrevizualizare coloana(schita);
        coloana.resize(900, 900);
        coloana.show();
        SectiuneStory *story = coloana.sectiuneStory();
        QVERIFY(story);
        // The label tells which cover is in force. It reads "Coperta Short-ului" until a frame has
        // been taken from the film, then "Coperta nouă".
        QCOMPARE(story->eticheta()->text(), "Coperta Short-ului");
        QVERIFY(!story->caseta()->date().aleasa);

        // Toggling opens the chooser and marks the box as selected; the same call closes it again
        // at the end.
        story->comutaAlegereaCopertei();
        QVERIFY(story->alegere()->isVisible());
        QVERIFY(story->caseta()->date().aleasa);
        schita.alegeSecundaStory(0.5);
        // The frame is taken from the film in the background, so the cover arrives some time after
        // the choice and is awaited for up to ten seconds. The label and the back button are read
        // only after that.
        QTRY_VERIFY_WITH_TIMEOUT(schita.storyCopertaNoua().has_value(), 10000);
        QCOMPARE(story->eticheta()->text(), "Coperta nouă");
        QVERIFY(story->butonInapoi()->isVisible());
        // Going back drops the new cover but does not close the chooser; that takes the second
        // toggle below.
        story->butonInapoi()->click();
        QCOMPARE(story->eticheta()->text(), "Coperta Short-ului");
        QVERIFY(!story->butonInapoi()->isVisible());
        story->comutaAlegereaCopertei();
        QVERIFY(!story->alegere()->isVisible());

        // The youtube icon switches the film on there and back off.
        IconitaFilm *youtube = nullptr;
        for (IconitaFilm *i : story->iconite())
            if (i->retea() == Retea::youtube)
                youtube = i;
        QVERIFY(youtube);
        // The same icon is clicked twice, so it must survive the update its first click causes.
        // The frames follow the chosen set: facebook, then facebook and youtube, then facebook
        // alone.
        youtube->click();
        QCOMPARE(story->rame()->retele(), (QList<Retea>{Retea::facebook, Retea::youtube}));
        youtube->click();
        QCOMPARE(story->rame()->retele(), (QList<Retea>{Retea::facebook}));
    }

    // The editor with a photo post carrying a story film, in the dark look, written out as a PNG
    // when CORVALINA_CAPTURI names a folder.
    void captura()
    {
        const QString film = MediaDeTest::film(m_dir.filePath("story-captura.mp4"), {180, 320}, 2.0, 10, false);
        QVERIFY(!film.isEmpty());
        Firma firma(QStringLiteral("Cofetăria Dulce 🍰"), {}, QUuid::createUuid());
        SchitaPostare s;
        QWidget fereastra;
        // The dark palette is set on the window and passes to its children. Without the filled
        // background the window would not paint it behind them.
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        fereastra.setAutoFillBackground(true);
        auto *l = new QVBoxLayout(&fereastra);
        l->setContentsMargins(0, 0, 0, 0);
        // The layout hands the editor over to the window. The window is declared after the firm
        // and the draft, so it is destroyed first and the editor never outlives what it refers to.
        l->addWidget(new PostariMacheta(firma, s));
        QList<FotoSchita> poze;
        // Three shapes, 4:3, 4:5 and 3:2, so the picture shows different crops side by side.
        for (const QSize &m : {QSize(1600, 1200), QSize(1200, 1500), QSize(1500, 1000)}) {
            FotoSchita foto = fotoPregatita(m, QStringLiteral("Tort 👍🏽"));
            foto.imagine = ImaginiDeTest::gradient(m.width() / 4, m.height() / 4);
            foto.intreaga = ImaginiDeTest::gradient(m.width(), m.height());
            // The helper's flat 4:5 crop would stand in for the gradient pictures set above, so it
            // is removed.
            foto.decupaje.clear();
            poze << foto;
        }
        s.setFotografii(poze);
        s.setAlese({Retea::facebook, Retea::instagram, Retea::tiktok, Retea::linkedin, Retea::googleBusiness,
                    Retea::threads});
        s.setVariante({{Retea::instagram, VariantaText{std::nullopt, QStringLiteral("Doar pe Instagram 🇷🇴"), std::nullopt}}});
        s.setStory(film);
        s.setFilmPe({Retea::facebook, Retea::instagram, Retea::youtube});
        fereastra.resize(1600, 1000);
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        // The cards cross-fade in when the networks arrive; the picture is taken once they are in.
        QTest::qWait(1500);
        // A null image means that the window could not be rendered, which fails the test even when
        // nothing is written out.
        QVERIFY(!Capturi::fa(&fereastra, QStringLiteral("previzualizari-story")).isNull());
    }
};

// The class is declared in a source file, so the moc output has to be included after it for the
// slots to be found.
CORVALINA_TEST_MAIN(TestPrevizualizari)
#include "tst_previzualizari.moc"
