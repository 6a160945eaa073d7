/*
 * Checks the rules by which a SchitaPostare draft fits one post to several networks: crops and
 * framings, the proportion each network gets, the reasons a film is refused, the text and title,
 * and the image files prepared for sending. The helpers build photos and films from bare sizes, a
 * test puts them into a fresh draft through its setters, and then the answers for a given Retea
 * are compared with values worked out by hand. Slots ending in _data fill the rows that Qt Test
 * feeds, one at a time, to the slot with the same name. Most tests stay in memory; the ones for
 * imaginiPregatite also deal with real files in the temporary folder.
 */
#include "asteptaredetest.h"
#include "editor/schitapostare.h"
#include "mediudetest.h"
#include "platform/temporar.h"

#include <QFile>
#include <QRandomGenerator>

using TextOptional = std::optional<QString>;
using IncadrareOptionala = std::optional<Incadrare>;
// addColumn and QFETCH pass values through Qt's meta-type system, so a type used as a column has
// to be registered there.
Q_DECLARE_METATYPE(IncadrareOptionala)
Q_DECLARE_METATYPE(VariantePeRetea)

namespace {

// A prepared photo of the given size: only the sizes matter to the crop rules.
FotoSchita fotoPregatitaReguli(int latime, int inaltime, QRectF zona = QRectF(0, 0, 1, 1), bool sus = false)
{
    // One bit per pixel keeps even a 4000 x 3000 image small. The pixels are never filled in, so
    // tests built on this photo may compare sizes and cache keys but not colours.
    FotoSchita foto;
    foto.id = QUuid::createUuid();
    // The path depends only on the size: two photos of equal size share sursa and differ only by
    // id. A test that tells photos apart by path must set its own.
    foto.sursa = QStringLiteral("/Poze/Brăila %1x%2 🇷🇴.jpg").arg(latime).arg(inaltime);
    foto.imagine = QImage(latime, inaltime, QImage::Format_Mono);
    foto.intreaga = foto.imagine;
    // Nothing is written at this path; only the two sizes beside it are meant to be read.
    foto.pregatita = ImaginePregatita{QStringLiteral("/tmp/pregatita.jpg"), latime, inaltime};
    foto.zona = zona;
    foto.sus = sus;
    // The crops are made with the same zone and top anchor that the photo carries, so they agree
    // with the default framing the draft works out later.
    for (Proportie p : toateProportiile())
        foto.decupaje.insert(p, foto.imagine.copy(dreptunghiDeBaza(latime, inaltime, raport(p), zona, sus).toRect()));
    return foto;
}

// Noise, so each JPEG comes out well above the size of an empty picture.
FotoSchita fotoCuZgomot(const QString &nume, int latime, int inaltime)
{
    // Four bytes per pixel, which is what lets the loop below write each row as QRgb values.
    QImage imagine(latime, inaltime, QImage::Format_RGB32);
    // The fixed seed gives the same noise, and so the same picture, on every run.
    QRandomGenerator aleator(42);
    for (int y = 0; y < inaltime; ++y) {
        auto *linie = reinterpret_cast<QRgb *>(imagine.scanLine(y));
        for (int x = 0; x < latime; ++x)
            linie[x] = aleator.generate() | 0xff000000;
    }
    // Reused for the id, the prepared size and the zone; the image and everything cut from it are
    // replaced below.
    FotoSchita foto = fotoPregatitaReguli(latime, inaltime);
    foto.sursa = QStringLiteral("/Poze/") + nume;
    foto.imagine = imagine;
    foto.intreaga = imagine;
    // Inserting under the same key replaces the crops cut from the blank image. Without this step
    // the photo would show noise as a whole but unfilled pixels in each proportion.
    for (Proportie p : toateProportiile())
        foto.decupaje.insert(p, imagine.copy(dreptunghiDeBaza(latime, inaltime, raport(p), foto.zona, false).toRect()));
    return foto;
}

// The duration is in seconds. The default size is an upright 9:16 film, so tests about duration
// alone need not give one.
VideoPregatit film(double durata, int latime = 1080, int inaltime = 1920)
{
    return VideoPregatit{QStringLiteral("/tmp/film-pregatit.mp4"), latime, inaltime, durata, 1000};
}

// A film draft whose player is never made: the rules read only the film's numbers.
void puneFilmul(SchitaPostare &schita, const VideoPregatit &video)
{
    // The type has to change as well as the film: a new draft is a photo post, and the rules
    // answer differently for the two kinds.
    schita.setTip(TipMedia::video);
    schita.setVideo(video);
}

// Finds a network on which the proportion can really be chosen for a photo. A choice the network
// does not allow is passed over in favour of its own pick, and the crop would then be measured for
// another shape.
Retea reteaPentru(Proportie p)
{
    // Telegram allows every photo proportion but 2:3, 3:4 and 4:3.
    switch (p) {
    case Proportie::r2x3:
        return Retea::pinterest;
    case Proportie::r3x4:
        return Retea::tiktok;
    case Proportie::r4x3:
        return Retea::googleBusiness;
    default:
        return Retea::telegram;
    }
}

} // namespace

// Every draft is built inside the test that uses it, so the tests do not depend on each other's
// drafts. What does outlive a test is the default locale and the temporary folder, and the tests
// that touch those put them back in order.
class TestReguliRetele : public QObject
{
    Q_OBJECT

private slots:
    void decupajeSiIncadrari_data()
    {
        // The expected rectangle is in pixels of the source photo, while the zone and the framing
        // centre are fractions of its width and height.
        QTest::addColumn<int>("latime");
        QTest::addColumn<int>("inaltime");
        QTest::addColumn<Proportie>("proportie");
        QTest::addColumn<IncadrareOptionala>("incadrare");
        QTest::addColumn<QRectF>("zona");
        QTest::addColumn<bool>("sus");
        QTest::addColumn<QRectF>("asteptat");
        // The whole picture as attention zone. The rows that use it give a framing of their own.
        const QRectF toata(0, 0, 1, 1);
        const auto inc = [](double x, double y, double marire) {
            return IncadrareOptionala(Incadrare{QPointF(x, y), marire, std::nullopt});
        };
        // The full height of 3000 allows a width of 3000 x 4/5 = 2400, and centring leaves (4000 -
        // 2400) / 2 = 800 on the left.
        QTest::newRow("4:5 centrat") << 4000 << 3000 << Proportie::r4x5 << inc(0.5, 0.5, 1) << toata << false
                                     << QRectF(800, 0, 2400, 3000);
        // Zoom 2 halves the crop to 1200 x 1500. Around x = 3600 it would end at 4200, so it is
        // pushed back to 2800; around y = 300 it would start at -450, so it starts at 0.
        QTest::newRow("4:5 marire 2 spre colt") << 4000 << 3000 << Proportie::r4x5 << inc(0.9, 0.1, 2) << toata << false
                                                << QRectF(2800, 0, 1200, 1500);
        // 607.5 is rounded up for a wide proportion.
        QTest::newRow("16:9 din inalt") << 1080 << 1350 << Proportie::r16x9 << inc(0.5, 0.5, 1) << toata << false
                                        << QRectF(0, 371, 1080, 608);
        // Half of 607.5 is 303.75, rounded to 304. The centre stays at (540, 675), which gives 540
        // - 270 = 270 and 675 - 152 = 523.
        QTest::newRow("16:9 marire 2") << 1080 << 1350 << Proportie::r16x9 << inc(0.5, 0.5, 2) << toata << false
                                       << QRectF(270, 523, 540, 304);
        // 1000 / 1.91 = 523.56 becomes 524, and 500 - 262 = 238.
        QTest::newRow("1,91:1 din patrat") << 1000 << 1000 << Proportie::r191x1 << inc(0.5, 0.5, 1) << toata << false
                                           << QRectF(0, 238, 1000, 524);
        // 666.67 is rounded up for an upright proportion.
        QTest::newRow("2:3 din aproape patrat") << 1001 << 1000 << Proportie::r2x3 << inc(0.5, 0.5, 1) << toata << false
                                                << QRectF(167, 0, 667, 1000);
        // A zoom below 1 would ask for a crop larger than the photo, here 2000 x 2000, so it is
        // raised to 1.
        QTest::newRow("marire sub 1 conteaza 1") << 1000 << 1000 << Proportie::r1x1 << inc(0.5, 0.5, 0.5) << toata << false
                                                 << QRectF(0, 0, 1000, 1000);
        // 100 / 1000 would be a tenth of a pixel; the crop never gets smaller than one pixel.
        // Centred on 50 it would start at 49.5, which becomes 49.
        QTest::newRow("marire 1000") << 100 << 100 << Proportie::r1x1 << inc(0.5, 0.5, 1000) << toata << false
                                     << QRectF(49, 49, 1, 1);
        // A centre outside 0 to 1 is accepted, but the crop stops at the edge: x at 1000 - 500 =
        // 500 and y at 0.
        QTest::newRow("centru in afara ramane in imagine") << 1000 << 1000 << Proportie::r1x1 << inc(1.7, -0.4, 2)
                                                           << toata << false << QRectF(500, 0, 500, 500);
        // With no framing the crop follows the zone, whose centre is 0.8 x 4000 = 3200. A crop
        // 1688 wide would start at 2356 and pass the right edge, so it stops at 4000 - 1688 =
        // 2312.
        QTest::newRow("implicit: pe zona de atentie") << 4000 << 3000 << Proportie::r9x16 << IncadrareOptionala()
                                                      << QRectF(0.7, 0.2, 0.2, 0.3) << false << QRectF(2312, 0, 1688, 3000);
        // The crop already takes the full height, so the top anchor has nothing to move and the
        // result equals the row above.
        QTest::newRow("implicit: ancorat sus, inaltimea plina")
            << 4000 << 3000 << Proportie::r9x16 << IncadrareOptionala() << QRectF(0.7, 0.2, 0.2, 0.3) << true
            << QRectF(2312, 0, 1688, 3000);
        // Here there is spare height: the anchor puts the crop at 0 although the zone's centre
        // lies at three quarters of the height.
        QTest::newRow("implicit: ancorat sus") << 3000 << 4000 << Proportie::r16x9 << IncadrareOptionala()
                                               << QRectF(0.2, 0.6, 0.4, 0.3) << true << QRectF(0, 0, 3000, 1688);
        // The same photo without the anchor: the zone's centre is 0.75 x 4000 = 3000, and 3000 -
        // 844 = 2156 still fits above the limit of 4000 - 1688 = 2312.
        QTest::newRow("implicit: centrat pe zona jos") << 3000 << 4000 << Proportie::r16x9 << IncadrareOptionala()
                                                       << QRectF(0.2, 0.6, 0.4, 0.3) << false << QRectF(0, 2156, 3000, 1688);
    }
    void decupajeSiIncadrari()
    {
        QFETCH(int, latime);
        QFETCH(int, inaltime);
        QFETCH(Proportie, proportie);
        QFETCH(IncadrareOptionala, incadrare);
        QFETCH(QRectF, zona);
        QFETCH(bool, sus);
        QFETCH(QRectF, asteptat);
        const Retea retea = reteaPentru(proportie);
        SchitaPostare schita;
        schita.schimbaProportie(retea, proportie);
        FotoSchita foto = fotoPregatitaReguli(latime, inaltime, zona, sus);
        // Rows without a framing leave the map empty, and so test the default that the draft
        // derives from the zone and the anchor.
        if (incadrare)
            foto.incadrari.insert(retea, *incadrare);
        schita.setFotografii({foto});
        // Checked first, because a refused proportion would make the rectangles below fail for a
        // misleading reason.
        QCOMPARE(schita.proportiaRetelei(retea), proportie);
        QCOMPARE(schita.decupajFoto(foto, retea), std::optional<QRectF>(asteptat));
        const std::optional<QImage> decupata = schita.imagineDecupata(foto, retea);
        QVERIFY(decupata);
        // The image really cut must have the size of the announced rectangle, whether it comes
        // from a precomputed crop or from a framing.
        QCOMPARE(decupata->size(), asteptat.size().toSize());
        if (!incadrare) {
            // The default framing is the largest crop: the precomputed one, centred where it lies.
            const Incadrare implicita = schita.incadrareFoto(foto, retea);
            QCOMPARE(implicita.marire, 1.0);
            // The centre is a fraction of the photo: for a crop from 2312 that is 1688 wide, (2312
            // + 844) / 4000 = 0.789.
            QCOMPARE(implicita.centru, QPointF(asteptat.center().x() / latime, asteptat.center().y() / inaltime));
            // A derived framing carries no proportion label, unlike one stored together with the
            // proportion it was made for.
            QVERIFY(!implicita.proportie);
        }
    }

    void incadrareaImplicitaUrmeazaProportia()
    {
        SchitaPostare schita;
        const FotoSchita foto = fotoPregatitaReguli(4000, 3000, QRectF(0.7, 0.2, 0.2, 0.3));
        schita.setFotografii({foto});
        // Telegram takes 1:1 for a 4:3 photo: 3000 wide around 0.8 stops at the right edge.
        QCOMPARE(schita.incadrareFoto(foto, Retea::telegram).centru.x(), 0.625);
        // The default is worked out again from the new proportion and is not kept from the earlier
        // call: the narrower crop can move further right, to 0.789. It takes the full height,
        // hence 0.5.
        schita.schimbaProportie(Retea::telegram, Proportie::r9x16);
        QCOMPARE(schita.incadrareFoto(foto, Retea::telegram).centru, QPointF(0.789, 0.5));
        // A photo not prepared yet is framed in the middle.
        FotoSchita nepregatita = foto;
        // The prepared size and the precomputed crops are still there, so the missing whole image
        // alone is enough to give no crop and the neutral framing.
        nepregatita.intreaga.reset();
        QCOMPARE(schita.incadrareFoto(nepregatita, Retea::telegram), Incadrare{});
        QVERIFY(!schita.decupajFoto(nepregatita, Retea::telegram));
    }

    void fotografiePeFundalNuSeTaie()
    {
        SchitaPostare schita;
        FotoSchita foto = fotoPregatitaReguli(4000, 3000);
        foto.peFundal = true;
        // Larger than the source photo, so no crop of that photo could be mistaken for it.
        const QImage padded(5000, 4000, QImage::Format_Mono);
        foto.decupaje[Proportie::r4x5] = padded;
        // A stored framing that would zoom in on a corner if it were applied. For a photo on a
        // background it must have no effect.
        foto.incadrari.insert(Retea::facebook, Incadrare{QPointF(0.2, 0.2), 2.0, QStringLiteral("4:5")});
        schita.setFotografii({foto});
        QVERIFY(!schita.decupajFoto(foto, Retea::facebook));
        // Equal cache keys mean the same shared pixel data: the padded picture is handed on as it
        // is, neither cut nor scaled nor copied.
        QCOMPARE(schita.imagineDecupata(foto, Retea::facebook)->cacheKey(), padded.cacheKey());
        QCOMPARE(schita.imaginePentru(Retea::facebook)->cacheKey(), padded.cacheKey());
    }

    void proportiaRetelei_data()
    {
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<TipMedia>("tip");
        QTest::addColumn<QSize>("marime"); // empty: nothing prepared yet
        QTest::addColumn<TextOptional>("aleasa");
        QTest::addColumn<Proportie>("asteptata");
        QTest::newRow("linkedin inainte de pregatire") << Retea::linkedin << TipMedia::foto << QSize() << TextOptional()
                                                       << Proportie::r191x1;
        // With a prepared size the pick follows the photo: 1:1 for a square, and 1.91:1 for the
        // 2:1 photo in the next row, the nearest shape to it.
        QTest::newRow("linkedin 1200x1200") << Retea::linkedin << TipMedia::foto << QSize(1200, 1200) << TextOptional()
                                            << Proportie::r1x1;
        QTest::newRow("linkedin 2000x1000") << Retea::linkedin << TipMedia::foto << QSize(2000, 1000) << TextOptional()
                                            << Proportie::r191x1;
        // A square photo still gets 4:5 here, because the automatic pick is limited to the
        // network's own list.
        QTest::newRow("facebook alege doar din lista lui") << Retea::facebook << TipMedia::foto << QSize(1000, 1000)
                                                           << TextOptional() << Proportie::r4x5;
        // A proportion chosen by hand wins over the automatic pick, for photos and, in the next
        // row, for films.
        QTest::newRow("instagram 1:1 la fotografii") << Retea::instagram << TipMedia::foto << QSize(1080, 1350)
                                                     << TextOptional("1:1") << Proportie::r1x1;
        QTest::newRow("instagram 1:1 la film") << Retea::instagram << TipMedia::video << QSize(1080, 1920)
                                               << TextOptional("1:1") << Proportie::r1x1;
        QTest::newRow("instagram 1,91:1 la fotografii") << Retea::instagram << TipMedia::foto << QSize(1080, 1350)
                                                        << TextOptional("1,91:1") << Proportie::r191x1;
        // The same choice as in the row above is not allowed for a film, so the pick falls back to
        // the film's own shape, 9:16.
        QTest::newRow("instagram 1,91:1 ignorat la film") << Retea::instagram << TipMedia::video << QSize(1080, 1920)
                                                          << TextOptional("1,91:1") << Proportie::r9x16;
        QTest::newRow("youtube film patrat") << Retea::youtube << TipMedia::video << QSize(1080, 1080) << TextOptional()
                                             << Proportie::r9x16;
        // A film that has not been read has a default of its own: 4:5, where a photo without a
        // size got 1.91:1 on the same network.
        QTest::newRow("film necitit") << Retea::linkedin << TipMedia::video << QSize() << TextOptional() << Proportie::r4x5;
    }
    void proportiaRetelei()
    {
        QFETCH(Retea, retea);
        QFETCH(TipMedia, tip);
        QFETCH(QSize, marime);
        QFETCH(TextOptional, aleasa);
        QFETCH(Proportie, asteptata);
        SchitaPostare schita;
        // The choice is made before any photo or film is there, so it must survive both being set.
        // The label is used unchecked, so the rows may hold only labels that proportieDin knows.
        if (aleasa)
            schita.schimbaProportie(retea, *proportieDin(*aleasa));
        if (tip == TipMedia::foto) {
            // An empty QSize is -1 x -1, and no image can be built from that, so a 1 x 1 photo is
            // made instead. Its prepared size is then taken away, which is what marks it as not
            // ready.
            FotoSchita foto = fotoPregatitaReguli(std::max(marime.width(), 1), std::max(marime.height(), 1));
            if (marime.isEmpty())
                foto.pregatita.reset();
            schita.setFotografii({foto});
        } else {
            // Only the type is set when the size is empty, which stands for a film that has not
            // been read yet.
            schita.setTip(TipMedia::video);
            if (!marime.isEmpty())
                puneFilmul(schita, film(30, marime.width(), marime.height()));
        }
        QCOMPARE(schita.proportiaRetelei(retea), asteptata);
    }

    void alegereaNepermisaRevineLaFotografii()
    {
        SchitaPostare schita;
        // Allowed for photos but not for films. The test follows this one choice from photos to a
        // film and back.
        schita.schimbaProportie(Retea::instagram, Proportie::r191x1);
        schita.setFotografii({fotoPregatitaReguli(1080, 1350)});
        QCOMPARE(schita.proportiaRetelei(Retea::instagram), Proportie::r191x1);
        schita.setFotografii({});
        puneFilmul(schita, film(30));
        QCOMPARE(schita.proportiaRetelei(Retea::instagram), Proportie::r9x16);
        schita.setVideo(std::nullopt);
        schita.setTip(TipMedia::foto);
        QCOMPARE(schita.proportiaRetelei(Retea::instagram), Proportie::r191x1);
        // The stored choice was never erased while the film was there, only passed over, so going
        // back to photos brings it into force again.
        QCOMPARE(schita.proportiiAlese().value(Retea::instagram), Proportie::r191x1);
    }

    void fotografiileUneiRetele()
    {
        SchitaPostare schita;
        const FotoSchita a = fotoPregatitaReguli(1080, 1350);
        const FotoSchita b = fotoPregatitaReguli(1080, 1351);
        const FotoSchita c = fotoPregatitaReguli(1080, 1352);
        schita.setFotografii({a, b, c});
        // The third photo is on show, yet Google must still get the first: its single photo goes
        // by order in the list and not by what the editor displays.
        schita.setFotoAratata(c.id);
        const QList<FotoSchita> google = schita.fotografiiPentru(Retea::googleBusiness);
        QCOMPARE(google.size(), 1);
        QCOMPARE(google.first().id, a.id);
        QCOMPARE(schita.fotografiiPentru(Retea::facebook).size(), 3);

        // Facebook's list picks 4:5 for a 1080 x 1350 photo, so a 4:5 set is what it takes.
        const FotoSchita f1 = fotoPregatitaReguli(1080, 1350);
        const FotoSchita f2 = fotoPregatitaReguli(1080, 1350);
        schita.setFotografiiFormat({{Proportie::r4x5, {f1, f2}}});
        QCOMPARE(schita.proportieFotografiiFormat(Retea::facebook), std::optional<Proportie>(Proportie::r4x5));
        QVERIFY(!schita.proportieFotografiiFormat(Retea::youtube)); // its list picks 16:9: no such set
        // The position on show is 2, but the set has only positions 0 and 1, so the last photo of
        // the set is used.
        QCOMPARE(schita.fotografiaAratataPentru(Retea::facebook)->id, f2.id); // shown third, set of two
        QCOMPARE(schita.fotografiiPentru(Retea::facebook).size(), 2);
        QCOMPARE(schita.proportieAfisata(Retea::facebook), Proportie::r4x5);
        // Google does not take the 4:5 set, and the answer is then empty, not one of the ordinary
        // photos a, b or c.
        QVERIFY(!schita.fotografiaAratataPentru(Retea::googleBusiness));
    }

    void filmulFeedAlUneiRetele()
    {
        SchitaPostare schita;
        const QString film45 = QStringLiteral("/Filme/Reel 4x5 👍🏽.mp4");
        const QString copertaFilm = QStringLiteral("/Coperți/4x5.jpg");
        const QImage coperta(9, 16, QImage::Format_RGB32);
        // The three maps form a chain: proportion to film, proportion to cover path, cover path to
        // image. A cover is found only if the path is the same in the last two.
        schita.setFilmFeed({{Proportie::r4x5, film45}});
        schita.setFilmFeedCoperta({{Proportie::r4x5, copertaFilm}});
        schita.setCoperteFilmFeed({{copertaFilm, coperta}});
        // The targets decide which networks get a feed film at all. Facebook is left out on
        // purpose, so it has no cover below even though the film and cover are set.
        schita.setTinteFilmFeed({{Retea::youtube, QStringLiteral("youtube")}, {Retea::instagram, QStringLiteral("instagramReel")}});
        // Instagram takes the 4:5 film as it is; YouTube has it fitted to 16:9 and still shows its cover.
        QCOMPARE(schita.proportieAfisata(Retea::instagram), Proportie::r4x5);
        QCOMPARE(schita.proportieAfisata(Retea::youtube), Proportie::r16x9);
        QCOMPARE(schita.copertaFilmFeed(Retea::youtube)->cacheKey(), coperta.cacheKey());
        QVERIFY(!schita.copertaFilmFeed(Retea::facebook));
        QVERIFY(!schita.proportieFotografiiFormat(Retea::youtube));
        schita.setTip(TipMedia::video);
        // Feed films belong to photo posts. Once the post is itself a film their cover is no
        // longer offered, although the maps are still filled.
        QVERIFY(!schita.copertaFilmFeed(Retea::youtube));
    }

    void incadrariPentruCampanie()
    {
        SchitaPostare schita;
        schita.setFotografiiCampanie(3);
        // Stored under 1:1, while Instagram takes 4:5 for these photos. The result must carry the
        // proportion in force and not this older label.
        const Incadrare prima{QPointF(0.3, 0.4), 1.5, QStringLiteral("1:1")};
        const Incadrare aTreia{QPointF(0.6, 0.5), 1.0, std::nullopt};
        QList<FotoSchita> fotografii;
        for (int i = 0; i < 3; ++i) {
            FotoSchita foto = fotoPregatitaReguli(1080, 1350);
            // This index, not the place in the photo list, ties a photo to its slot in the
            // campaign.
            foto.indexCampanie = i;
            fotografii << foto;
        }
        fotografii[0].incadrari.insert(Retea::instagram, prima);
        fotografii[2].incadrari.insert(Retea::instagram, aTreia);
        FotoSchita adaugata = fotoPregatitaReguli(1080, 1350); // added in the editor: no campaign slot
        adaugata.incadrari.insert(Retea::threads, prima);
        fotografii << adaugata;
        schita.setFotografii(fotografii);

        const IncadrariCampanie incadrari = schita.incadrariPentruCampanie();
        // Threads is missing because its only framing sits on the photo without a campaign slot.
        QCOMPARE(incadrari.keys(), QList<Retea>{Retea::instagram});
        const QString eticheta = QStringLiteral("4:5");
        // The list has one entry for each of the three campaign slots, in slot order. The second
        // photo has no framing and keeps its place with an empty entry, or the third would slide
        // into its slot.
        QCOMPARE(incadrari.value(Retea::instagram),
                 (QList<std::optional<Incadrare>>{Incadrare{prima.centru, prima.marire, eticheta}, std::nullopt,
                                                  Incadrare{aTreia.centru, aTreia.marire, eticheta}}));
    }

    void decupajulFilmului()
    {
        SchitaPostare schita;
        schita.setTip(TipMedia::video);
        QVERIFY(!schita.decupajFilm(Retea::instagram));
        puneFilmul(schita, film(30, 1920, 1080));
        // A 9:16 crop of the full height is 1080 x 9/16 = 607.5 wide, rounded to 608, and starts
        // at 960 - 304 = 656.
        QCOMPARE(schita.decupajFilm(Retea::instagram), std::optional<QRectF>(QRectF(656, 0, 608, 1080)));
        // Zoom 2 gives 304 x 540. The centre on the left edge would put half the crop outside, so
        // it starts at 0, and vertically at 540 - 270 = 270.
        schita.setIncadrariFilm({{Retea::instagram, Incadrare{QPointF(0, 0.5), 2.0, std::nullopt}}});
        QCOMPARE(schita.decupajFilm(Retea::instagram), std::optional<QRectF>(QRectF(0, 270, 304, 540)));
    }

    void motiveFaraFilm_data()
    {
        QTest::addColumn<double>("durata");
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<TextOptional>("motiv");
        const TextOptional niciunul;
        QTest::newRow("2,5 s facebook") << 2.5 << Retea::facebook << TextOptional("filmul are sub 3 s");
        // The common lower limit of 3 s is tested before the network's own rules: Google gives
        // this reason at 2.5 s, and says that it takes no films only at 3.5 s.
        QTest::newRow("2,5 s google") << 2.5 << Retea::googleBusiness << TextOptional("filmul are sub 3 s");
        QTest::newRow("2,5 s x") << 2.5 << Retea::x << TextOptional("filmul are sub 3 s");
        // The limits are inclusive: a film of exactly 3 s passes, and so do the exact upper limits
        // in the rows below, while half a second more is refused.
        QTest::newRow("3 s facebook") << 3.0 << Retea::facebook << niciunul;
        // Pinterest has a higher minimum of its own, so a film that passes the common 3 s can
        // still be refused.
        QTest::newRow("3,5 s pinterest") << 3.5 << Retea::pinterest << TextOptional("filmul are sub 4 s");
        QTest::newRow("4 s pinterest") << 4.0 << Retea::pinterest << niciunul;
        QTest::newRow("3,5 s google") << 3.5 << Retea::googleBusiness << TextOptional("postările Google nu primesc filme");
        QTest::newRow("40 s telegram") << 40.0 << Retea::telegram << niciunul;
        QTest::newRow("40,5 s telegram") << 40.5 << Retea::telegram << TextOptional("cel mult 40 s (50 MB)");
        QTest::newRow("300 s threads") << 300.0 << Retea::threads << niciunul;
        QTest::newRow("300,5 s threads") << 300.5 << Retea::threads << TextOptional("cel mult 5 min");
        QTest::newRow("600 s tiktok") << 600.0 << Retea::tiktok << niciunul;
        QTest::newRow("600,5 s tiktok") << 600.5 << Retea::tiktok << TextOptional("cel mult 10 min");
        QTest::newRow("900 s instagram") << 900.0 << Retea::instagram << niciunul;
        QTest::newRow("900,5 s instagram") << 900.5 << Retea::instagram << TextOptional("Reel de cel mult 15 min");
        QTest::newRow("900 s pinterest") << 900.0 << Retea::pinterest << niciunul;
        QTest::newRow("900,5 s pinterest") << 900.5 << Retea::pinterest << TextOptional("cel mult 15 min");
        QTest::newRow("1800 s linkedin") << 1800.0 << Retea::linkedin << niciunul;
        QTest::newRow("1800,5 s linkedin") << 1800.5 << Retea::linkedin << TextOptional("cel mult 30 min");
        // Facebook and YouTube accept a film past the longest limit in this table, the 30 minutes
        // of LinkedIn.
        QTest::newRow("1800,5 s facebook") << 1800.5 << Retea::facebook << niciunul;
        QTest::newRow("1800,5 s youtube") << 1800.5 << Retea::youtube << niciunul;
    }
    void motiveFaraFilm()
    {
        QFETCH(double, durata);
        QFETCH(Retea, retea);
        QFETCH(TextOptional, motiv);
        SchitaPostare schita;
        puneFilmul(schita, film(durata));
        QCOMPARE(schita.motivFaraFilm(retea), motiv);
        // A reason can exist for a network that is not on offer, such as X at 2.5 s. The set lists
        // only the available ones, so both conditions are needed.
        QCOMPARE(schita.reteleFaraFilm().contains(retea), motiv.has_value() && reteleDisponibile().contains(retea));
    }

    void reteleFaraFilm()
    {
        SchitaPostare schita;
        schita.setTip(TipMedia::video);
        QVERIFY(schita.reteleFaraFilm().isEmpty()); // no film loaded
        puneFilmul(schita, film(2.5));
        const QSet<Retea> toate(reteleDisponibile().begin(), reteleDisponibile().end());
        // At 2.5 s the common minimum refuses the film everywhere, so the set must equal the whole
        // list of available networks.
        QCOMPARE(schita.reteleFaraFilm(), toate);
        QVERIFY(!toate.contains(Retea::x) && !toate.contains(Retea::bluesky) && !toate.contains(Retea::mastodon));
        // Pinterest is on offer only when it is active. Comparing with pinterestActiv() lets the
        // test pass in both setups, and the next line also fixes its place at the end of the list.
        QCOMPARE(toate.contains(Retea::pinterest), pinterestActiv());
        QCOMPARE(reteleDisponibile().last() == Retea::pinterest, pinterestActiv());

        // A photo post: only YouTube, and only without a feed film of its own.
        SchitaPostare fotografii;
        QCOMPARE(fotografii.reteleFaraFilm(), QSet<Retea>{Retea::youtube});
        QCOMPARE(fotografii.motivFaraFilm(Retea::youtube), TextOptional("doar filme"));
        // A feed film meant for YouTube removes the only reason it had to refuse a photo post.
        fotografii.setTinteFilmFeed({{Retea::youtube, QStringLiteral("youtube")}});
        QVERIFY(fotografii.reteleFaraFilm().isEmpty());
    }

    void shortSiTikTok_data()
    {
        QTest::addColumn<double>("durata");
        QTest::addColumn<Proportie>("proportie");
        QTest::addColumn<bool>("esteShort");
        QTest::addColumn<bool>("peTikTok");
        // 180 s is still a Short and 180.01 s is not; TikTok accepts both.
        QTest::newRow("180 s 9:16") << 180.0 << Proportie::r9x16 << true << true;
        QTest::newRow("180,01 s 9:16") << 180.01 << Proportie::r9x16 << false << true;
        // The film itself is 9:16 in every row. What stops it from being a Short here is the
        // proportion chosen for YouTube.
        QTest::newRow("60 s 16:9") << 60.0 << Proportie::r16x9 << false << true;
        QTest::newRow("650 s") << 650.0 << Proportie::r9x16 << false << false;
        // The two answers are independent: being a Short has no lower limit, while TikTok refuses
        // the same film for being under 3 s.
        QTest::newRow("2 s") << 2.0 << Proportie::r9x16 << true << false;
    }
    void shortSiTikTok()
    {
        QFETCH(double, durata);
        QFETCH(Proportie, proportie);
        QFETCH(bool, esteShort);
        QFETCH(bool, peTikTok);
        SchitaPostare schita;
        schita.setAlese({Retea::tiktok, Retea::youtube});
        schita.schimbaProportie(Retea::youtube, proportie);
        puneFilmul(schita, film(durata));
        QCOMPARE(schita.esteShortYouTube(), esteShort);
        QCOMPARE(schita.filmulPleacaPeTikTok(), peTikTok);
        // The duration has not changed, but a film cannot go to TikTok when TikTok is not among
        // the chosen networks.
        schita.setAlese({Retea::youtube});
        QVERIFY(!schita.filmulPleacaPeTikTok());
    }

    void semnaturaFotografiei()
    {
        // A locale that writes a decimal comma must not leak into the signature.
        QLocale::setDefault(QLocale(QStringLiteral("ro_RO")));
        FotoSchita foto;
        foto.sursa = QStringLiteral("/tmp/a.jpg");
        // Inserted before Facebook but expected after it, so the signature depends on the names
        // and not on the order of insertion. The centre is written with four decimals and the zoom
        // with three; the 4:5 label does not appear.
        foto.incadrari.insert(Retea::instagram, Incadrare{QPointF(0.5, 0.25), 1.2, QStringLiteral("4:5")});
        foto.incadrari.insert(Retea::facebook, Incadrare{QPointF(0.5, 0.5), 1.0, std::nullopt});
        QCOMPARE(foto.semnatura(), QStringLiteral("/tmp/a.jpg#facebook:0.5000-0.5000-1.000,instagram:0.5000-0.2500-1.200"));
        // googleBusiness sorts before instagram, x after telegram: raw values, not the enum order.
        foto.incadrari.insert(Retea::googleBusiness, Incadrare{});
        foto.incadrari.insert(Retea::x, Incadrare{});
        foto.incadrari.insert(Retea::telegram, Incadrare{});
        QVERIFY(foto.semnatura().contains(QStringLiteral("googleBusiness:0.5000-0.5000-1.000,instagram:")));
        QVERIFY(foto.semnatura().endsWith(QStringLiteral("telegram:0.5000-0.5000-1.000,x:0.5000-0.5000-1.000")));
        // The separator stays even with no source and no framings.
        QCOMPARE(FotoSchita().semnatura(), QStringLiteral("#"));
        // The default locale belongs to the whole process, so it is set back for the tests that
        // run after this one.
        QLocale::setDefault(QLocale::c());
    }

    void reteleCuFilmFeed()
    {
        SchitaPostare schita;
        schita.setTinteFilmFeed({{Retea::instagram, QStringLiteral("instagramReel")}, {Retea::tiktok, QStringLiteral("tiktok")}});
        // The leading :: is needed because this slot has the same name and hides the free
        // function. The result is the overlap of the two lists: Facebook is asked for but has no
        // target, and TikTok has a target but is not asked for.
        QCOMPARE(::reteleCuFilmFeed({Retea::facebook, Retea::instagram}, schita), QSet<Retea>{Retea::instagram});
        QVERIFY(::reteleCuFilmFeed({}, schita).isEmpty());
        schita.setTip(TipMedia::video);
        QVERIFY(::reteleCuFilmFeed({Retea::instagram, Retea::tiktok}, schita).isEmpty());
    }

    void textPentru_data()
    {
        QTest::addColumn<TipMedia>("tip");
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<VariantePeRetea>("variante");
        QTest::addColumn<QString>("asteptat");
        const QString titlu = QStringLiteral("Ziua Brașovului 🇷🇴");
        // The title is put in front of the text only for photo posts on Facebook. The next two
        // rows change the network and then the type, and both lose it.
        QTest::newRow("facebook cu fotografii") << TipMedia::foto << Retea::facebook << titlu << VariantePeRetea()
                                                << QStringLiteral("Ziua Brașovului 🇷🇴\n\nVă așteptăm 👩‍👩‍👧\n\nla târg\n\n#brasov 👍🏽");
        QTest::newRow("instagram fara titlu") << TipMedia::foto << Retea::instagram << titlu << VariantePeRetea()
                                              << QStringLiteral("Vă așteptăm 👩‍👩‍👧\n\nla târg\n\n#brasov 👍🏽");
        QTest::newRow("facebook cu film") << TipMedia::video << Retea::facebook << titlu << VariantePeRetea()
                                          << QStringLiteral("Vă așteptăm 👩‍👩‍👧\n\nla târg\n\n#brasov 👍🏽");
        // U+0085 and U+2028 count as white space too, so this title is blank and must not leave an
        // empty paragraph at the start.
        QTest::newRow("titlu doar din spatii") << TipMedia::foto << Retea::facebook << QStringLiteral(" \u0085\u2028\n ")
                                               << VariantePeRetea()
                                               << QStringLiteral("Vă așteptăm 👩‍👩‍👧\n\nla târg\n\n#brasov 👍🏽");
        // A variant field that is set but empty replaces the common text with nothing, whereas an
        // unset field falls back to the common value. Title and hashtags are unset here, so they
        // stay, with a single blank line between them.
        QTest::newRow("varianta cu text gol")
            << TipMedia::foto << Retea::facebook << titlu << VariantePeRetea{{Retea::facebook, VariantaText{{}, QString(), {}}}}
            << QStringLiteral("Ziua Brașovului 🇷🇴\n\n#brasov 👍🏽");
        QTest::newRow("varianta altei retele")
            << TipMedia::foto << Retea::instagram << titlu << VariantePeRetea{{Retea::facebook, VariantaText{{}, QString(), {}}}}
            << QStringLiteral("Vă așteptăm 👩‍👩‍👧\n\nla târg\n\n#brasov 👍🏽");
        // The reverse case: only the hashtags are replaced, and the line breaks around them are
        // trimmed as in the common ones.
        QTest::newRow("varianta doar cu hashtaguri")
            << TipMedia::foto << Retea::instagram << titlu
            << VariantePeRetea{{Retea::instagram, VariantaText{{}, {}, QStringLiteral("\u2028#insta\u0085")}}}
            << QStringLiteral("Vă așteptăm 👩‍👩‍👧\n\nla târg\n\n#insta");
    }
    void textPentru()
    {
        QFETCH(TipMedia, tip);
        QFETCH(Retea, retea);
        QFETCH(QString, titlu);
        QFETCH(VariantePeRetea, variante);
        QFETCH(QString, asteptat);
        SchitaPostare schita;
        schita.setTip(tip);
        schita.setTitlu(titlu);
        // The blank line inside the text stays; the breaks around it go.
        schita.setText(QStringLiteral("\n  Vă așteptăm 👩‍👩‍👧\n\nla târg\t\n"));
        // The trailing space must go as well; the expected texts end right after the emoji.
        schita.setCuvinte(QStringLiteral("#brasov 👍🏽 "));
        schita.setVariante(variante);
        QCOMPARE(schita.textPentru(retea), asteptat);
    }

    void titluPentru()
    {
        SchitaPostare schita;
        schita.setTitlu(QStringLiteral("  Mărțișor 🌸 "));
        // A title that is set but empty counts as a choice for LinkedIn. Facebook has no variant
        // and gets the common title with its outer spaces, which titluPentru does not trim.
        schita.setVariante({{Retea::linkedin, VariantaText{QString(), {}, {}}}});
        QCOMPARE(schita.titluPentru(Retea::linkedin), QString());
        QCOMPARE(schita.titluPentru(Retea::facebook), QStringLiteral("  Mărțișor 🌸 "));
    }

    void imaginiPregatite()
    {
        SchitaPostare schita;
        const FotoSchita a = fotoCuZgomot(QStringLiteral("a 🇷🇴.jpg"), 400, 500);
        const FotoSchita b = fotoCuZgomot(QStringLiteral("b.jpg"), 400, 300);
        const FotoSchita c = fotoCuZgomot(QStringLiteral("c.jpg"), 300, 300);
        schita.setFotografii({a, b, c});
        // Most of these networks must be missing from the result. YouTube takes only films,
        // Facebook has a feed film target below, and X, Bluesky and Mastodon are not on offer.
        schita.setAlese({Retea::instagram, Retea::googleBusiness, Retea::facebook, Retea::tiktok, Retea::youtube, Retea::x,
                         Retea::bluesky, Retea::mastodon});
        schita.setFilmFeed({{Proportie::r4x5, QStringLiteral("/Filme/feed.mp4")}});
        schita.setTinteFilmFeed({{Retea::facebook, QStringLiteral("facebookVideo")}});
        // The images are prepared asynchronously, so the test has to wait for the result before it
        // looks at the files.
        const QMap<Retea, QList<ImaginePregatita>> imagini = asteapta(schita.imaginiPregatite());
        // A QMap returns its keys in the order of the enum, which is neither the order of
        // selection nor the alphabetical one.
        QCOMPARE(imagini.keys(), (QList<Retea>{Retea::instagram, Retea::googleBusiness}));
        QCOMPARE(imagini.value(Retea::instagram).size(), 3);
        // Google gets the first photo only, cut to 4:3.
        const QList<ImaginePregatita> google = imagini.value(Retea::googleBusiness);
        QCOMPARE(google.size(), 1);
        // The 400 x 500 photo keeps its width, and 400 x 3/4 = 300. The size is checked twice, as
        // reported here and as read back from the file below.
        QCOMPARE(QSize(google.first().latime, google.first().inaltime), QSize(400, 300));
        QCOMPARE(QImage(google.first().fisier).size(), QSize(400, 300));
        QStringList fisiere;
        for (const auto &lista : imagini)
            for (const ImaginePregatita &imagine : lista)
                fisiere << imagine.fisier;
        QCOMPARE(QSet<QString>(fisiere.begin(), fisiere.end()).size(), 4); // every network its own files
        // These are real files in the temporary folder, so the test removes the ones it caused to
        // be written.
        for (const QString &fisier : fisiere)
            QFile::remove(fisier);
    }

    void imaginiPregatiteCuFotografieNepregatita()
    {
        SchitaPostare schita;
        FotoSchita nepregatita = fotoCuZgomot(QStringLiteral("b.jpg"), 400, 300);
        // Everything derived from the photo is removed and only the source image is left, as for a
        // photo still being prepared.
        nepregatita.pregatita.reset();
        nepregatita.decupaje.clear();
        nepregatita.intreaga.reset();
        // The ready photo comes first, so code that wrote files one by one before checking them
        // all would leave one behind.
        schita.setFotografii({fotoCuZgomot(QStringLiteral("a.jpg"), 400, 300), nepregatita});
        // Taken before the call, so files already in the folder do not affect the comparison.
        const QStringList inainte = QDir(Temporar::folder()).entryList(QDir::Files);
        QCOMPARE(textulErorii(schita.imaginiPregatite()), QStringLiteral("Fotografiile nu sunt gata."));
        // Nothing is written when a photo is missing, not even the photos that were ready.
        QCOMPARE(QDir(Temporar::folder()).entryList(QDir::Files), inainte);
    }

    void fisiereFolosite()
    {
        SchitaPostare film;
        film.setTip(TipMedia::video);
        QVERIFY(film.fisiereFolosite().isEmpty());
        film.setSursaFilm(QStringLiteral("/Filme/Crăciun 🎄.mov"));
        film.setSursaCoperta(QStringLiteral("/Coperți/a mea.jpg"));
        // The cover path is already set, but it counts as a used file only after the draft is told
        // to use its own cover.
        QCOMPARE(film.fisiereFolosite(), QStringList{"/Filme/Crăciun 🎄.mov"});
        film.setFolosesteProprie(true);
        QCOMPARE(film.fisiereFolosite(), (QStringList{"/Filme/Crăciun 🎄.mov", "/Coperți/a mea.jpg"}));

        SchitaPostare fotografii;
        const FotoSchita a = fotoPregatitaReguli(1080, 1350);
        FotoSchita format = fotoPregatitaReguli(1080, 1350);
        // Both photos have the same size and so would share one path; a path of its own shows that
        // the set is listed separately.
        format.sursa = QStringLiteral("/Poze/format 4x5.jpg");
        fotografii.setFotografii({a});
        fotografii.setFotografiiFormat({{Proportie::r4x5, {format}}});
        fotografii.setFilmFeed({{Proportie::r9x16, QStringLiteral("/Filme/feed.mp4")}});
        // Two targets share the one 9:16 film, yet its path must appear once in the result, after
        // the photos.
        fotografii.setTinteFilmFeed({{Retea::instagram, QStringLiteral("instagramReel")}, {Retea::linkedin, QStringLiteral("linkedinVideo")}});
        fotografii.setAlese({Retea::facebook, Retea::threads, Retea::instagram, Retea::linkedin});
        QCOMPARE(fotografii.fisiereFolosite(),
                 (QStringList{*a.sursa, QStringLiteral("/Poze/format 4x5.jpg"), QStringLiteral("/Filme/feed.mp4")}));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code that moc generates for it has to
// be included here, after the class.
CORVALINA_TEST_MAIN(TestReguliRetele)
#include "tst_reguliretele.moc"
