/*
 * Exercises the carousel's row of thumbnails against a real draft, with no window shown. Each test
 * fills a SchitaPostare, builds a SirCarusel on it, then acts either on the thumbnails' buttons or
 * on the draft, and checks that the other side followed. Thumbnails are matched to photos by id,
 * so the tests keep their own list of photos and compare ids or widget pointers after a move, a
 * removal or a new picture. The small square is made in the background, so it is waited for, while
 * the other changes are checked at once.
 */
#include "editor/schitapostare.h"
#include "editor/views/sircarusel.h"
#include "fondocupatdetest.h"
#include "imaginidetest.h"
#include "mediudetest.h"
#include "publishing/imaginepregatita.h"

namespace {

// A photo as the draft holds it; `gata` when it has been prepared and cut.
FotoSchita fotoCarusel(bool gata = true)
{
    FotoSchita foto;
    foto.id = QUuid::createUuid();
    foto.sursa = QStringLiteral("/Poze/plajă 🇷🇴.jpg");
    foto.imagine = ImaginiDeTest::gradient(400, 300);
    if (gata) {
        foto.pregatita = ImaginePregatita{QStringLiteral("/tmp/pregatita.jpg"), 400, 300};
        // A picture counts as ready only with both this cut and `pregatita`;
        // fotografieInPregatireArataRoata clears the cuts alone and still expects the spinner.
        foto.decupaje.insert(Proportie{}, foto.imagine);
    }
    return foto;
}

// Sends the enter or leave event straight to the widget, so hovering works without a real pointer;
// sendEvent returns after the handler has run, and the buttons can be checked on the next line.
void treciPeste(QWidget *w, bool intra)
{
    if (intra) {
        QEnterEvent e(QPointF(10, 10), QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(w, &e);
    } else {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    }
}

} // namespace

class TestSirCarusel : public QObject
{
    Q_OBJECT

private slots:
    void sageteleLaCapete()
    {
        SchitaPostare s;
        const QList<FotoSchita> fotografii{fotoCarusel(), fotoCarusel(), fotoCarusel()};
        s.setFotografii(fotografii);
        SirCarusel sir(s);
        QCOMPARE(sir.textNumar(), QStringLiteral("3/20"));
        const QList<MiniaturaCarusel *> m = sir.miniaturi();
        QCOMPARE(m.size(), 3);

        // No controls until the pointer is over a thumbnail.
        QVERIFY(m.first()->butonSterge()->isHidden());
        treciPeste(m.first(), true);
        QVERIFY(!m.first()->butonSterge()->isHidden());
        QCOMPARE(m.first()->butonSterge()->toolTip(), QStringLiteral("Scoate din carusel"));
        QVERIFY(!m.first()->butonStanga()->isEnabled());
        QVERIFY(m.first()->butonDreapta()->isEnabled());
        QCOMPARE(m.first()->butonStanga()->toolTip(), QStringLiteral("Mută la stânga"));
        QCOMPARE(m.first()->butonDreapta()->toolTip(), QStringLiteral("Mută la dreapta"));
        treciPeste(m.first(), false);
        QVERIFY(m.first()->butonSterge()->isHidden());

        treciPeste(m.last(), true);
        QVERIFY(m.last()->butonStanga()->isEnabled());
        QVERIFY(!m.last()->butonDreapta()->isEnabled());
        // A disabled arrow does nothing even when clicked.
        m.last()->butonDreapta()->click();
        QCOMPARE(s.listaFotografii().last().id, fotografii.last().id);

        // Moving the last one left: it keeps its thumbnail, which now reads 2.
        MiniaturaCarusel *mutata = m.last();
        // The order goes from A, B, C to A, C, B, so the last photo is now at index 1 and its
        // label, counted from one, reads 2.
        mutata->butonStanga()->click();
        QCOMPARE(s.listaFotografii().at(1).id, fotografii.last().id);
        // Compares pointers: the row has to move the existing widget, not build another one for
        // the same photo.
        QCOMPARE(sir.miniaturi().at(1), mutata);
        QCOMPARE(mutata->numar(), 2);
    }

    void stergereaFotografieiAratate()
    {
        SchitaPostare s;
        const QList<FotoSchita> fotografii{fotoCarusel(), fotoCarusel(), fotoCarusel()};
        s.setFotografii(fotografii);
        s.setFotoAratata(fotografii.at(1).id);
        SirCarusel sir(s);
        QVERIFY(sir.miniaturi().at(1)->aleasa());

        treciPeste(sir.miniaturi().at(1), true);
        sir.miniaturi().at(1)->butonSterge()->click();
        QCOMPARE(s.listaFotografii().size(), 2);
        QCOMPARE(sir.textNumar(), QStringLiteral("2/20"));
        const QList<MiniaturaCarusel *> raman = sir.miniaturi();
        QCOMPARE(raman.size(), 2);
        // Of A, B, C the shown B was removed, so the choice falls on A, its left neighbour, and C
        // slides from 3 to 2.
        QVERIFY(raman.first()->aleasa());
        QVERIFY(!raman.last()->aleasa());
        QCOMPARE(raman.last()->numar(), 2);
        QCOMPARE(raman.last()->id(), fotografii.last().id);
    }

    void clicArataFotografia()
    {
        SchitaPostare s;
        const QList<FotoSchita> fotografii{fotoCarusel(), fotoCarusel()};
        s.setFotografii(fotografii);
        SirCarusel sir(s);
        // No shown photo was set on the draft, and the first one is chosen by default.
        QVERIFY(sir.miniaturi().first()->aleasa());
        // The point is the middle of a 72 by 72 square, away from the edges.
        QTest::mouseClick(sir.miniaturi().last(), Qt::LeftButton, {}, QPoint(36, 36));
        QCOMPARE(s.fotoAratata(), std::optional<QUuid>(fotografii.last().id));
        QVERIFY(sir.miniaturi().last()->aleasa());
        QVERIFY(!sir.miniaturi().first()->aleasa());
    }

    void fotografieInPregatireArataRoata()
    {
        SchitaPostare s;
        FotoSchita fara = fotoCarusel(false);
        FotoSchita faraDecupaje = fotoCarusel();
        faraDecupaje.decupaje.clear();
        s.setFotografii({fotoCarusel(), fara, faraDecupaje});
        SirCarusel sir(s);
        QVERIFY(!sir.miniaturi().at(0)->arataProgres());
        QVERIFY(sir.miniaturi().at(1)->arataProgres());
        QVERIFY(sir.miniaturi().at(2)->arataProgres());

        // Once prepared, the spinner goes.
        QList<FotoSchita> gata = s.listaFotografii();
        // The list is a copy with the same ids, so setting it back updates the thumbnails in place
        // of describing new photos.
        gata[1].pregatita = ImaginePregatita{QStringLiteral("/tmp/p.jpg"), 400, 300};
        gata[1].decupaje.insert(Proportie{}, gata[1].imagine);
        s.setFotografii(gata);
        QVERIFY(!sir.miniaturi().at(1)->arataProgres());
    }

    void copiaMicaNuSeRefaceLaFiecareSchimbare()
    {
        SchitaPostare s;
        const QList<FotoSchita> fotografii{fotoCarusel(), fotoCarusel()};
        s.setFotografii(fotografii);
        SirCarusel sir(s);
        MiniaturaCarusel *m = sir.miniaturi().first();
        // The size is in device pixels: at a ratio of 2 the square has to be 144 by 144.
        QTRY_COMPARE(m->imagineMica().size(), QSize(72, 72) * m->devicePixelRatioF());
        // The key changes when an image is made again, even with equal pixels, so an equal key
        // later proves the square was reused. Moving by +1 puts the first photo last, where the
        // same widget is then looked for.
        const qint64 cheie = m->imagineMica().cacheKey();
        s.mutaFotografia(fotografii.first().id, +1);
        s.setFotoAratata(fotografii.first().id);
        QCOMPARE(sir.miniaturi().last(), m);
        QCOMPARE(m->imagineMica().cacheKey(), cheie);
    }

    // The square is cut in the background: the row shows the bare square until it comes, and a
    // square of a picture replaced meanwhile never shows.
    void patratulSeFaceInFundal()
    {
        SchitaPostare s;
        FotoSchita foto = fotoCarusel();
        foto.imagine = QImage(900, 600, QImage::Format_RGB32);
        foto.imagine.fill(QColor(200, 30, 40));
        // Has to exist before the photos are set: the square must still be waiting when the
        // picture is replaced below.
        FondOcupatDeTest fond;
        s.setFotografii({foto});
        SirCarusel sir(s);
        MiniaturaCarusel *m = sir.miniaturi().first();
        QVERIFY(m->imagineMica().isNull());

        // Another picture of the same photo before the first square was made.
        foto.imagine = QImage(600, 900, QImage::Format_RGB32);
        foto.imagine.fill(QColor(20, 90, 220));
        // The id is the same and only the picture differs, so the thumbnail stays and the first,
        // red square becomes outdated.
        s.setFotografii({foto});
        QCOMPARE(sir.miniaturi().first(), m);
        QVERIFY(m->imagineMica().isNull());

        fond.elibereaza();
        QTRY_VERIFY(!m->imagineMica().isNull());
        // Lets the remaining background work finish and its queued results arrive; otherwise a
        // late red square could land after the colour check and go unseen.
        asteaptaFondurileDeTest();
        QCoreApplication::processEvents();
        const QImage mica = m->imagineMica();
        QCOMPARE(mica.size(), QSize(72, 72) * m->devicePixelRatioF());
        QCOMPARE(mica.devicePixelRatio(), m->devicePixelRatioF());
        QCOMPARE(mica.pixelColor(mica.width() / 2, mica.height() / 2), QColor(20, 90, 220));
    }
};

CORVALINA_TEST_MAIN(TestSirCarusel)
#include "tst_sircarusel.moc"
