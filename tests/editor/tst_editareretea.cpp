/*
 * Tests EditareRetea, the panel that edits a draft for one network, together with the plain
 * functions it rests on: the catalogue of fields, the scroll handle, the size of the crop area,
 * the collaborator list and the choice of a cover. A draft enters editing with schimbaInEditare,
 * the panel is built over it, and inchide takes the draft out of editing again. The title and the
 * cover live in the draft and outlast the panel, while choices and switches live in the panel and
 * go with it. Tests that depend on an animation jump it to its end instead of waiting.
 */
#include "mediudetest.h"

#include "editor/campuriretea.h"
#include "editor/derulare.h"
#include "editor/schitapostare.h"
#include "editor/views/alegefisier.h"
#include "editor/views/coperta.h"
#include "editor/views/editareretea.h"
#include "style/camptext.h"
#include "style/comutator.h"
#include "style/efectaparitie.h"
#include "style/tema.h"
#include "capturi.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/setari.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QAbstractButton>
#include <QAccessible>
#include <QVariantAnimation>
#include <QtMath>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>


namespace {

// Keeps the catalogue's order, so comparing the lists checks the order of the rows as well as
// which ones are there.
QStringList numeCampuri(const QList<CampRetea> &campuri)
{
    QStringList nume;
    for (const CampRetea &camp : campuri)
        nume << camp.nume;
    return nume;
}

// Writes a small image of a single colour and returns its path; the format follows from the suffix
// of the name. The tests use PNG, which is lossless, so a pixel read back later has exactly the
// colour given here.
QString scriePoza(const QString &dosar, const QString &nume, QColor culoare)
{
    QImage poza(40, 30, QImage::Format_RGB32);
    poza.fill(culoare);
    const QString cale = dosar + QLatin1Char('/') + nume;
    poza.save(cale);
    return cale;
}

} // namespace

class TestEditareRetea : public QObject
{
    Q_OBJECT

private slots:
    void catalog_data()
    {
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<bool>("pinterest");
        QTest::addColumn<QStringList>("campuri");
        const QStringList fb{"Copertă", "Titlu", "Text", "Locație", "Text alternativ", "Generat cu AI"};
        const QStringList ig{"Copertă", "Text", "Locație", "Colaboratori", "Text alternativ", "Generat cu AI"};
        const QStringList tt{"Copertă",      "Titlu", "Text", "Vizibilitate", "Comentarii, duet, stitch",
                             "Conținut comercial", "Generat cu AI"};
        const QStringList yt{"Copertă", "Titlu",    "Text",         "Etichete",
                             "Categorie", "Playlist", "Vizibilitate", "Generat cu AI"};
        const QStringList li{"Copertă", "Titlu", "Text", "Text alternativ"};
        const QStringList gb{"Titlu", "Text", "Buton (Rezervă, Sună, Află mai multe)"};
        // Every network is listed for both values of the flag, which makes 24 rows. Only Pinterest
        // differs between them: one text field with the flag on, no field at all with it off.
        for (const bool lucru : {false, true}) {
            const char *build = lucru ? "lucru" : "livrare";
            const auto rand = [&](const char *nume, Retea retea, const QStringList &campuri) {
                // The build is part of the row's name, as in "facebook lucru", so a failure tells
                // which of the two catalogues was wrong.
                QTest::addRow("%s %s", nume, build) << retea << lucru << campuri;
            };
            rand("facebook", Retea::facebook, fb);
            rand("instagram", Retea::instagram, ig);
            rand("tiktok", Retea::tiktok, tt);
            rand("youtube", Retea::youtube, yt);
            rand("linkedin", Retea::linkedin, li);
            rand("googleBusiness", Retea::googleBusiness, gb);
            rand("threads", Retea::threads, {"Text"});
            rand("telegram", Retea::telegram, {"Text"});
            rand("x", Retea::x, {});
            rand("bluesky", Retea::bluesky, {});
            rand("mastodon", Retea::mastodon, {});
            rand("pinterest", Retea::pinterest, lucru ? QStringList{"Text"} : QStringList{});
        }
    }
    void catalog()
    {
        QFETCH(Retea, retea);
        QFETCH(bool, pinterest);
        QFETCH(QStringList, campuri);
        const QList<CampRetea> catalog = construiesteCampuriRetea(pinterest);
        // The last argument says whether the post can have a cover, so the full list is expected
        // with it on.
        QCOMPARE(numeCampuri(campuriPentru(catalog, retea, true)), campuri);
        // A photo post never offers a cover.
        QStringList faraCoperta = campuri;
        // For networks that have no cover row anyway, such as Threads, this removes nothing and
        // both calls must give the same list.
        faraCoperta.removeAll(QStringLiteral("Copertă"));
        QCOMPARE(numeCampuri(campuriPentru(catalog, retea, false)), faraCoperta);
    }

    void catalogFaraNumeRepetateSiCuImpliciteLaAlegeri()
    {
        const QList<CampRetea> catalog = construiesteCampuriRetea(true);
        const QStringList nume = numeCampuri(catalog);
        // The panel finds its choices and switches by field name, so two fields with one name
        // couldn't be told apart. A set drops repeats, so equal sizes mean there are none.
        QCOMPARE(QSet<QString>(nume.begin(), nume.end()).size(), nume.size());
        for (const CampRetea &camp : catalog) {
            // A choice with a single option would leave the user nothing to choose.
            if (camp.tip == CampRetea::Tip::alegere)
                QVERIFY2(camp.optiuni.size() >= 2, qPrintable(camp.nume));
        }
    }

    void maner_data()
    {
        QTest::addColumn<double>("vizibil");
        QTest::addColumn<double>("continut");
        QTest::addColumn<double>("pozitie");
        QTest::addColumn<bool>("arata");
        QTest::addColumn<double>("lungime");
        QTest::addColumn<double>("sus");
        // The handle takes the same share of the view as the view takes of the content: 400 * 400
        // / 4000 = 40. At the end of the list, 3600 scrolled, it rests at 400 - 40 = 360.
        QTest::newRow("sus") << 400.0 << 4000.0 << 0.0 << true << 40.0 << 0.0;
        QTest::newRow("la capăt") << 400.0 << 4000.0 << 3600.0 << true << 40.0 << 360.0;
        // Plain proportion would give about 381 here, almost the whole view, so the length is held
        // down to 178. In the next row it would give 1, too small to grab, and is raised to 36.
        QTest::newRow("prea lung, coborât") << 400.0 << 420.0 << 0.0 << true << 178.0 << 0.0;
        QTest::newRow("prea scurt, ridicat") << 100.0 << 10000.0 << 0.0 << true << 36.0 << 0.0;
        // Scrolling past either end, as a rebound does, leaves the handle at the nearest end: -50
        // counts as 0, and 3700 as 3600.
        QTest::newRow("peste început") << 400.0 << 4000.0 << -50.0 << true << 40.0 << 0.0;
        QTest::newRow("peste sfârșit") << 400.0 << 4000.0 << 3700.0 << true << 40.0 << 360.0;
        // Content that overflows by a single point doesn't earn a handle, and neither does an
        // empty list, where the proportion would have nothing to divide by.
        QTest::newRow("un punct mai înalt") << 400.0 << 401.0 << 0.0 << false << 0.0 << 0.0;
        QTest::newRow("listă goală") << 0.0 << 0.0 << 0.0 << false << 0.0 << 0.0;
    }
    void maner()
    {
        QFETCH(double, vizibil);
        QFETCH(double, continut);
        QFETCH(double, pozitie);
        QFETCH(bool, arata);
        QFETCH(double, lungime);
        QFETCH(double, sus);
        // The function takes position, content, visible, the reverse of the column order. All
        // three are doubles, so a swap would compile without complaint.
        const std::optional<Deget> deget = degetDerulare(Derulare::dinGeometrie(pozitie, continut, vizibil));
        QCOMPARE(deget.has_value(), arata);
        if (deget) {
            QCOMPARE(deget->lungime, lungime);
            QCOMPARE(deget->sus, sus);
        }
    }

    void zonaIncadrare_data()
    {
        QTest::addColumn<Proportie>("proportie");
        QTest::addColumn<QSizeF>("minim");
        QTest::addColumn<QSizeF>("inSpatiuMare");
        // Both sizes are the largest rectangle of the given ratio inside a box: 560 x 640 for the
        // minimum, 728 x 936 for the maximum. A wide ratio is stopped by the width, so 1.91:1
        // gives 560 x 293.2; a tall one by the height, so 9:16 gives 640 * 0.5625 = 360 wide.
        QTest::newRow("1,91:1") << Proportie::r191x1 << QSizeF(560, 560 / 1.91) << QSizeF(728, 728 / 1.91);
        QTest::newRow("9:16") << Proportie::r9x16 << QSizeF(360, 640) << QSizeF(936 * 0.5625, 936);
        QTest::newRow("2:3") << Proportie::r2x3 << QSizeF(1280.0 / 3, 640) << QSizeF(624, 936);
        QTest::newRow("1:1") << Proportie::r1x1 << QSizeF(560, 560) << QSizeF(728, 728);
    }
    void zonaIncadrare()
    {
        QFETCH(Proportie, proportie);
        QFETCH(QSizeF, minim);
        QFETCH(QSizeF, inSpatiuMare);
        const QSizeF m = marimeMinimaIncadrare(proportie);
        // Ratios such as 2:3 give widths with endless decimals, 426.66 and so on, so sizes are
        // compared within a hundredth.
        QVERIFY(qAbs(m.width() - minim.width()) < 0.01 && qAbs(m.height() - minim.height()) < 0.01);
        // A small window never shrinks the area below its minimum; a large one stops at 728 x 936.
        QCOMPARE(marimeIncadrare(proportie, QSizeF(100, 100)), m);
        const QSizeF mare = marimeIncadrare(proportie, QSizeF(4000, 4000));
        QVERIFY(qAbs(mare.width() - inSpatiuMare.width()) < 0.01 && qAbs(mare.height() - inSpatiuMare.height()) < 0.01);
    }

    void colaboratori()
    {
        QStringList lista;
        // A name is cleaned before it's stored: the @ sign and all spaces go, inner ones too, and
        // letters become lower case, so "  @AB C  " turns into "abc". The function returns false
        // and leaves the list alone when the cleaned name is already there or when nothing is left
        // of it.
        QVERIFY(adaugaColaborator(lista, QStringLiteral("  @AB C  ")));
        QCOMPARE(lista, QStringList{"abc"});
        QVERIFY(!adaugaColaborator(lista, QStringLiteral("@ABC")));
        QVERIFY(!adaugaColaborator(lista, QStringLiteral("@")));
        QVERIFY(!adaugaColaborator(lista, QStringLiteral(" \t ")));
        // Lowering the case has to work beyond ASCII: Ș becomes ș.
        QVERIFY(adaugaColaborator(lista, QStringLiteral("Ștefănia_Brașov")));
        // The extra parentheses keep the macro from taking the comma inside the braces as one
        // between its own arguments.
        QCOMPARE(lista, (QStringList{"abc", "ștefănia_brașov"}));
    }

    void panoulIncepeDeFiecareDataDeLaImplicite()
    {
        SchitaPostare schita;
        schita.schimbaInEditare(Retea::tiktok);
        {
            // The inner block destroys the first panel before the draft goes back into editing, so
            // the second one can't borrow anything from it.
            EditareRetea panou(Retea::tiktok, schita);
            QCOMPARE(panou.alegere(QStringLiteral("Vizibilitate")), QStringLiteral("Public"));
            panou.setAlegere(QStringLiteral("Vizibilitate"), QStringLiteral("Privat"));
            panou.setComutator(QStringLiteral("Conținut comercial"), true);
            panou.inchide();
            QVERIFY(!schita.inEditare());
            panou.inchide(); // already closed: nothing changes
            QVERIFY(!schita.inEditare());
        }
        schita.schimbaInEditare(Retea::tiktok);
        EditareRetea redeschis(Retea::tiktok, schita);
        QCOMPARE(redeschis.alegere(QStringLiteral("Vizibilitate")), QStringLiteral("Public"));
        QVERIFY(!redeschis.comutator(QStringLiteral("Conținut comercial")));
        // A photo draft: no cover row.
        QVERIFY(!redeschis.numeCampuri().contains(QStringLiteral("Copertă")));
    }

    void titlulScrisInPanouRamaneDupaRenunta()
    {
        SchitaPostare schita;
        schita.schimbaTitlu(QStringLiteral("Toamnă la Sibiu 🍂 "));
        schita.schimbaInEditare(Retea::youtube);
        EditareRetea panou(Retea::youtube, schita);
        QWidget *rand = panou.findChild<QWidget *>(QStringLiteral("Titlu"));
        QVERIFY(rand);
        CampText *titlu = rand->findChild<CampText *>();
        QVERIFY(titlu);
        // Moves the cursor to the end without selecting, so the typed word is added to the title
        // and doesn't replace it. The title ends in a space, which must survive too.
        titlu->camp()->end(false);
        QTest::keyClicks(titlu->camp(), QStringLiteral("apus"));
        // Closing the panel isn't an undo: what was typed is already in the draft and stays there.
        panou.inchide();
        QCOMPARE(schita.titlu(), QStringLiteral("Toamnă la Sibiu 🍂 apus"));
    }

    void colaboratoriiAscundIntrareaLaTrei()
    {
        SchitaPostare schita;
        schita.schimbaInEditare(Retea::instagram);
        EditareRetea panou(Retea::instagram, schita);
        // isVisible is false for the children of a window that was never shown, so the checks on
        // the entry field need the panel on screen.
        panou.show();
        QLineEdit *intrare = panou.intrareColaborator();
        QVERIFY(intrare);
        QTest::keyClicks(intrare, QStringLiteral("  @AB C  "));
        QTest::keyClick(intrare, Qt::Key_Return);
        QCOMPARE(panou.colaboratori(), QStringList{"abc"});
        QVERIFY(intrare->text().isEmpty());
        // The same name in another spelling is refused, yet the entry field is emptied as if it
        // had been taken.
        QTest::keyClicks(intrare, QStringLiteral("@ABC"));
        QTest::keyClick(intrare, Qt::Key_Return);
        QCOMPARE(panou.colaboratori(), QStringList{"abc"});
        QVERIFY(intrare->text().isEmpty());
        panou.adaugaColaborator(QStringLiteral("ioana.brașov"));
        QVERIFY(intrare->isVisible());
        // The third name fills the list, so the entry field hides; removing any name later must
        // bring it back.
        panou.adaugaColaborator(QStringLiteral("@cofetaria_dulce"));
        QVERIFY(!intrare->isVisible());
        // The chip's own cross removes it; the chip goes away under the click without harm.
        QAbstractButton *scoate = nullptr;
        for (QAbstractButton *b : panou.findChildren<QAbstractButton *>())
            if (b->accessibleName() == QStringLiteral("Scoate @abc"))
                scoate = b;
        QVERIFY(scoate);
        QTest::mouseClick(scoate, Qt::LeftButton);
        // The two names left keep the order in which they were added.
        QTRY_COMPARE(panou.colaboratori(), (QStringList{"ioana.brașov", "cofetaria_dulce"}));
        QVERIFY(intrare->isVisible());
    }

    void comutatorulSeApasaDinTastaturaSiSeUitaLaInchidere()
    {
        SchitaPostare schita;
        schita.schimbaInEditare(Retea::tiktok);
        auto *panou = new EditareRetea(Retea::tiktok, schita);
        panou->show();
        QVERIFY(QTest::qWaitForWindowExposed(panou));
        Comutator *comercial = nullptr;
        for (Comutator *c : panou->findChildren<Comutator *>())
            if (c->accessibleName() == QStringLiteral("Conținut comercial"))
                comercial = c;
        QVERIFY(comercial);
        // Qt keeps and owns this interface, so the test doesn't delete it. It's asked again after
        // the key press to see that the new state reaches screen readers too.
        QAccessibleInterface *accesibil = QAccessible::queryAccessibleInterface(comercial);
        QVERIFY(accesibil);
        QCOMPARE(accesibil->text(QAccessible::Name), QStringLiteral("Conținut comercial"));
        QVERIFY(accesibil->state().checkable);

        comercial->setFocus(Qt::TabFocusReason);
        QTest::keyClick(comercial, Qt::Key_Space);
        QVERIFY(panou->comutator(QStringLiteral("Conținut comercial")));
        QVERIFY(accesibil->state().checked);
        // Pressing one switch must leave its neighbour alone.
        QVERIFY(!panou->comutator(QStringLiteral("Generat cu AI")));
        QTest::mouseClick(comercial, Qt::LeftButton);
        QVERIFY(!panou->comutator(QStringLiteral("Conținut comercial")));
        // Left on before closing: a panel that remembered its switches would show this one on when
        // reopened, and the loop at the end would catch it.
        QTest::keyClick(comercial, Qt::Key_Space);

        panou->inchide();
        delete panou;
        schita.schimbaInEditare(Retea::tiktok);
        EditareRetea redeschis(Retea::tiktok, schita);
        for (Comutator *c : redeschis.findChildren<Comutator *>())
            QVERIFY2(!c->isChecked(), qPrintable(c->accessibleName()));
    }

    void clicPeGolulPanouluiIlInchide_data()
    {
        QTest::addColumn<QString>("unde");
        QTest::addColumn<bool>("inchide");
        QTest::newRow("marginea panoului") << QStringLiteral("margine") << true;
        QTest::newRow("lângă zona de încadrare") << QStringLiteral("langaZona") << true;
        QTest::newRow("eticheta unui câmp") << QStringLiteral("eticheta") << false;
        QTest::newRow("zona de încadrare") << QStringLiteral("zona") << false;
    }
    void clicPeGolulPanouluiIlInchide()
    {
        QFETCH(QString, unde);
        QFETCH(bool, inchide);
        SchitaPostare schita;
        schita.schimbaInEditare(Retea::linkedin);
        EditareRetea panou(Retea::linkedin, schita);
        // Wider than the area needs, so there is room beside it.
        panou.resize(panou.sizeHint().width() + 200, 900);
        panou.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panou));
        // The click lands by default at (10, 10), on the panel's own margin; the branches below
        // move it to another widget, with the point in that widget's coordinates.
        QWidget *zona = panou.zonaIncadrare();
        QWidget *tinta = &panou;
        QPoint punct(10, 10);
        if (unde == QLatin1String("langaZona")) {
            tinta = zona->parentWidget();
            // Two pixels from the left edge of the area's parent, halfway down. The area's
            // geometry is in the parent's coordinates too, so the check below really shows the
            // point lies outside it.
            punct = QPoint(2, tinta->height() / 2);
            QVERIFY(!zona->geometry().contains(punct));
        } else if (unde == QLatin1String("eticheta")) {
            tinta = panou.findChild<QWidget *>(QStringLiteral("Titlu"))->findChild<QLabel *>();
            punct = tinta->rect().center();
        } else if (unde == QLatin1String("zona")) {
            tinta = zona;
            punct = zona->rect().center();
        }
        QTest::mouseClick(tinta, Qt::LeftButton, {}, punct);
        // A click on empty space takes the draft out of editing; a click on a label or on the crop
        // area must not.
        QCOMPARE(!schita.inEditare().has_value(), inchide);
    }

    void intrareaSiPlecareaPeArc_data()
    {
        QTest::addColumn<bool>("paginaPleaca");
        QTest::newRow("panoul se închide") << false;
        QTest::newRow("pagina întreagă pleacă") << true;
    }
    void intrareaSiPlecareaPeArc()
    {
        QFETCH(bool, paginaPleaca);
        SchitaPostare schita;
        schita.schimbaInEditare(Retea::instagram);
        QWidget pagina;
        pagina.resize(1400, 980);
        // The panel is deleted while the test still holds it, and the QPointer turns null when
        // that happens.
        QPointer<EditareRetea> panou = new EditareRetea(Retea::instagram, schita, &pagina);
        // What the business page does: the panel goes at once when the draft leaves the network.
        connect(&schita, &SchitaPostare::inEditareChanged, &pagina, [&] {
            if (panou && !schita.inEditare()) {
                panou->hide();
                panou->deleteLater();
            }
        });
        panou->setGeometry(QRect(QPoint(0, 0), panou->sizeHint().boundedTo(pagina.size())));
        // Before the page is shown the entrance hasn't moved: progress is 0 and the effect that
        // draws it is already in place.
        QCOMPARE(panou->progresAparitie(), 0.0);
        QVERIFY(qobject_cast<EfectAparitie *>(panou->graphicsEffect()));
        pagina.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pagina));

        // Setting the time to the full duration finishes each animation at once, so the test
        // doesn't depend on real time.
        for (QVariantAnimation *a : panou->findChildren<QVariantAnimation *>())
            a->setCurrentTime(a->duration());
        QCOMPARE(panou->progresAparitie(), 1.0);
        // In place, the panel is drawn directly again.
        QVERIFY(!panou->graphicsEffect());

        // With the page itself hidden there is nobody to see the panel leave, so no departure may
        // be started.
        if (paginaPleaca)
            pagina.hide();
        panou->inchide();
        // deleteLater acts only once the event loop runs, so the check has to be repeated until
        // the panel is gone.
        QTRY_VERIFY(!panou);
        // The departure is drawn by a separate child of the page, found by name, since the panel
        // itself is already deleted.
        QWidget *plecare = pagina.findChild<QWidget *>(QStringLiteral("plecareEditareRetea"));
        QCOMPARE(plecare != nullptr, !paginaPleaca);
        if (!plecare)
            return;
        // The page answers at once: what is left of the panel takes no clicks.
        QVERIFY(plecare->testAttribute(Qt::WA_TransparentForMouseEvents));
        QPointer<QWidget> urma = plecare;
        for (QVariantAnimation *a : plecare->findChildren<QVariantAnimation *>())
            a->setCurrentTime(a->duration());
        // It also has to delete itself when its animation ends, or each closed panel would leave
        // one behind on the page.
        QTRY_VERIFY(!urma);
    }

    void panouPeFundalulPaginii_data()
    {
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<bool>("film");
        QTest::newRow("instagram foto") << Retea::instagram << false;
        QTest::newRow("youtube film") << Retea::youtube << true;
        QTest::newRow("tiktok film") << Retea::tiktok << true;
    }
    void panouPeFundalulPaginii()
    {
        QFETCH(Retea, retea);
        QFETCH(bool, film);
        SchitaPostare schita;
        schita.schimbaTitlu(QStringLiteral("Prăjituri de toamnă 🍂"));
        // Only a film has a cover to choose, so these rows must show the cover row and the photo
        // row must not.
        if (film) {
            schita.setTip(TipMedia::video);
            schita.setOrientare(OrientareVideo::orizontal);
        }
        schita.schimbaInEditare(retea);
        QWidget pagina;
        pagina.setPalette(Tema::paletaIntunecata(pagina.palette()));
        pagina.resize(1400, 980);
        auto *panou = new EditareRetea(retea, schita, &pagina);
        pagina.show();
        // The panel takes the size it asks for, cut down to the page when it's too large, and is
        // then centred.
        const QSize marime = panou->sizeHint().boundedTo(pagina.size());
        panou->setGeometry(QRect(QPoint(0, 0), marime)
                               .translated((pagina.width() - marime.width()) / 2, (pagina.height() - marime.height()) / 2));
        // The entrance ends at once here.
        for (QVariantAnimation *aparitie : panou->findChildren<QVariantAnimation *>())
            aparitie->setCurrentTime(aparitie->duration());
        // Lets the layout take up the new geometry before the crop area is measured.
        QCoreApplication::processEvents();
        // Widgets have whole sizes while the minimum may be fractional, so it's rounded down: a
        // height of 293.19 accepts 293.
        const QSizeF minim = marimeMinimaIncadrare(schita.proportiaRetelei(retea));
        QVERIFY(panou->zonaIncadrare()->width() >= qFloor(minim.width()));
        QVERIFY(panou->zonaIncadrare()->height() >= qFloor(minim.height()));
        QCOMPARE(panou->numeCampuri().contains(QStringLiteral("Copertă")), film);
        if (retea == Retea::instagram) {
            panou->adaugaColaborator(QStringLiteral("@Cofetăria_Dulce"));
            panou->adaugaColaborator(QStringLiteral("ioana.brașov"));
        }
        // Turns one switch on and all others off, so the picture shows both states where the
        // network has more than one.
        for (Comutator *c : panou->findChildren<Comutator *>())
            c->setChecked(c->accessibleName() == QStringLiteral("Generat cu AI"));
        // TikTok's switches sit at the end of its list.
        if (retea == Retea::tiktok) {
            QScrollBar *bara = panou->findChild<QScrollArea *>()->verticalScrollBar();
            bara->setValue(bara->maximum());
        }
        // Setting a switch can start its slide, so the slides are finished here, after the last
        // change and before the picture is taken.
        for (Comutator *c : panou->findChildren<Comutator *>())
            for (QVariantAnimation *alunecare : c->findChildren<QVariantAnimation *>())
                alunecare->setCurrentTime(alunecare->duration());
        QCoreApplication::processEvents();
        Capturi::fa(&pagina, QStringLiteral("editareretea-%1").arg(rawValue(retea)));
    }

    void copertaProprieAleasaFaraDialogCandEsteIncarcataDarNefolosita()
    {
        QTemporaryDir dosar;
        const QString rosie = scriePoza(dosar.path(), QStringLiteral("copertă 🇷🇴.png"), Qt::red);
        const QString albastra = scriePoza(dosar.path(), QStringLiteral("a doua 👍🏽.png"), Qt::blue);
        SchitaPostare schita;
        QStringList intrebari;
        std::optional<QString> raspuns = rosie;
        // Replaces the system's file dialog with a function that notes the file types asked for
        // and returns raspuns; an empty raspuns stands for a cancelled dialog. It refers to local
        // variables, so it's taken out again at the end of the test.
        folosesteDialogFisier([&](const QStringList &tipuri) {
            intrebari << tipuri;
            return raspuns;
        });

        alegeCopertaProprie(schita);
        QCOMPARE(intrebari, QStringList{"image/*"});
        QVERIFY(schita.folosesteProprie());
        QCOMPARE(schita.sursaCoperta(), std::optional<QString>(rosie));

        // The frame becomes the cover; the own image waits and comes back without a dialog.
        alegeCopertaCadru(schita);
        QVERIFY(!schita.folosesteProprie());
        QVERIFY(schita.copertaProprie());
        // The image is loaded but not in use, so it's simply put back: the number of dialogs stays
        // at 1.
        alegeCopertaProprie(schita);
        QCOMPARE(intrebari.size(), 1);
        QVERIFY(schita.folosesteProprie());

        // In use: the box asks for a new file; cancelling keeps the old one.
        raspuns.reset();
        alegeCopertaProprie(schita);
        QCOMPARE(intrebari.size(), 2);
        QCOMPARE(schita.sursaCoperta(), std::optional<QString>(rosie));
        raspuns = albastra;
        alegeCopertaProprie(schita);
        QCOMPARE(schita.sursaCoperta(), std::optional<QString>(albastra));
        // The path alone could change without the picture, so a pixel is read to see that the new
        // image was loaded.
        QCOMPARE(schita.copertaProprie()->pixelColor(0, 0), QColor(Qt::blue));

        // Deleting clears three things together: the image, its source path and the choice to use
        // it.
        stergeCopertaProprie(schita);
        QVERIFY(!schita.copertaProprie());
        QVERIFY(!schita.sursaCoperta());
        QVERIFY(!schita.folosesteProprie());
        folosesteDialogFisier({});
    }

    void copertaTrasaPePanouriRetea_data()
    {
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<bool>("devineCoperta");
        QTest::newRow("youtube") << Retea::youtube << true;
        QTest::newRow("instagram") << Retea::instagram << true;
        // TikTok has a cover row for films, but an image dropped on its panel isn't taken: the
        // draft must stay without an own cover.
        QTest::newRow("tiktok") << Retea::tiktok << false;
    }
    void copertaTrasaPePanouriRetea()
    {
        QFETCH(Retea, retea);
        QFETCH(bool, devineCoperta);
        QTemporaryDir dosar;
        const QString poza = scriePoza(dosar.path(), QStringLiteral("coperta.png"), Qt::green);
        SchitaPostare schita;
        primesteCopertaRetea(schita, retea, poza);
        QCOMPARE(schita.folosesteProprie(), devineCoperta);
        QCOMPARE(schita.copertaProprie().has_value(), devineCoperta);
    }

    void copertaTrasaInEditorAjungeInCoperti_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<bool>("imagine");
        QTest::newRow("imagine") << QStringLiteral("vară la mare 🇷🇴.png") << true;
        QTest::newRow("nu e imagine") << QStringLiteral("notă.txt") << false;
    }
    void copertaTrasaInEditorAjungeInCoperti()
    {
        QFETCH(QString, nume);
        QFETCH(bool, imagine);
        QTemporaryDir radacina;
        QTemporaryDir sursa;
        // The main folder is pointed at a temporary directory before the firm's folders are made,
        // so nothing is written among the user's own files.
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), radacina.path());
        Firma firma(QStringLiteral("Cofetăria Dulce 👩‍👩‍👧"), {});
        Foldere::pregatesteFolderFirma(firma);
        QString cale = sursa.path() + QLatin1Char('/') + nume;
        if (imagine) {
            // The path it returns isn't needed: it's the same one already built in cale.
            scriePoza(sursa.path(), nume, Qt::yellow);
        } else {
            QFile fisier(cale);
            QVERIFY(fisier.open(QIODevice::WriteOnly));
            fisier.write("nu e o poză");
        }
        SchitaPostare schita;
        // Waits for the copy to end, so the checks below see the finished result.
        primesteCopertaEditor(schita, cale, firma).waitForFinished();
        QCOMPARE(schita.folosesteProprie(), imagine);
        // Whatever is dropped is copied into the firm's covers folder under its own name, a text
        // file as well; only a readable image also becomes the draft's cover.
        const QString coperti = Foldere::subfolderFirma(Foldere::coperti, firma);
        QVERIFY2(QFileInfo::exists(coperti + QLatin1Char('/') + nume), qPrintable(coperti));
    }
};

CORVALINA_TEST_MAIN(TestEditareRetea)
#include "tst_editareretea.moc"
