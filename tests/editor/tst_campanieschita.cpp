/*
 * Drives the draft of a post, SchitaPostare, through loading, editing, snapshotting and emptying.
 * The loading tests write small pictures and films to a temporary folder, describe them in a
 * PostareCampanie, hand that to incarcaDinCampanie and read the result back from the draft. Part
 * of that work ends later, in the background and the event loop, so a test either waits for a
 * condition or drains the pending tasks before its draft goes away. The check for unsaved changes
 * and the snapshot are the two results compared most often. One attention analysis is shared by
 * the whole run.
 */
#include "editor/schitapostare.h"
#include "fondocupatdetest.h"
#include "mediadetest.h"
#include "mediudetest.h"

#include "platform/atentie.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <utility>

// Lets QTest carry an Incadrare through addColumn and QFETCH, which store values by their meta
// type.
Q_DECLARE_METATYPE(Incadrare)

namespace {

// Finds no objects in any picture, so whatever the draft computes with the analysis does not vary
// with the pixels of the test pictures.
class ZonaIntreaga : public Atentie::Analiza
{
public:
    QList<QRectF> obiecte(const QImage &) const override { return {}; }
};

// Alternates between waiting for background work and running the events it posted, because
// handling a result may start another task. Five rounds cover chains of that length; a longer
// chain would need more.
void lasaSarcinileCampanieiSaSeIncheie()
{
    for (int i = 0; i < 5; ++i) {
        asteaptaFondurileDeTest();
        QCoreApplication::processEvents();
    }
}

// Where and whether the pixels of a picture were freed.
struct EliberareUrmarita
{
    // Both fields are atomic because the pixels may be freed on one thread while the test reads on
    // another. `fir` is written before `eliberata`, so a reader that sees the flag set also sees
    // the thread.
    std::atomic<QThread *> fir{nullptr};
    std::atomic<bool> eliberata{false};
};

// A photo-sized picture whose pixels tell `urmarita` when they go.
QImage imagineUrmarita(EliberareUrmarita &urmarita)
{
    // At 4 bytes a pixel this makes 1024 * 1024 * 4 = 4,194,304 bytes.
    const int latura = 1024;
    auto *pixeli = new uchar[std::size_t(latura) * latura * 4];
    std::fill_n(pixeli, std::size_t(latura) * latura * 4, uchar(0x80));
    // A QImage built over an outside buffer does not own it; it calls the cleanup function when
    // the last copy sharing the pixels goes. That function is a plain pointer and cannot capture,
    // so the watcher and the buffer travel together in a heap pair.
    return QImage(
        pixeli, latura, latura, latura * 4, QImage::Format_RGB32,
        [](void *info) {
            auto *u = static_cast<std::pair<EliberareUrmarita *, uchar *> *>(info);
            delete[] u->second;
            // The thread is recorded before the flag, the order the waiting test relies on.
            u->first->fir = QThread::currentThread();
            u->first->eliberata = true;
            // Only the pair and the pixels belong to the cleanup. The watcher is borrowed and must
            // outlive the last copy of the picture.
            delete u;
        },
        new std::pair<EliberareUrmarita *, uchar *>(&urmarita, pixeli));
}

Incadrare incadrare(double x, double y, double marire, const QString &proportie = {})
{
    Incadrare i;
    i.centru = QPointF(x, y);
    i.marire = marire;
    // With no ratio given the field keeps its default, which lets a test tell an unset ratio from
    // a written one.
    if (!proportie.isEmpty())
        i.proportie = proportie;
    return i;
}

} // namespace

class TestCampanieSchita : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes a 40 by 30 picture into the temporary folder and returns its path, or an empty string
    // if the save fails. Calling it again with the same name overwrites the file.
    QString poza(const QString &nume)
    {
        const QString cale = m_dir.filePath(nume);
        return MediaDeTest::sferturi(QSize(40, 30)).save(cale) ? cale : QString();
    }

    Campanie campanie() const
    {
        Campanie c;
        // The campaign lives in the folder where poza writes, so those pictures count as its own
        // media.
        c.folder = m_dir.path();
        c.nume = QStringLiteral("Primăvara 🌷");
        return c;
    }

private slots:
    // Installed before the first test so that no picture is prepared with another analysis, and
    // taken out again once the last one has ended.
    void initTestCase() { Atentie::foloseste(std::make_shared<ZonaIntreaga>()); }
    void cleanupTestCase() { Atentie::foloseste(nullptr); }

    void incadrareaSeLimiteaza_data()
    {
        QTest::addColumn<QSize>("cadru");
        QTest::addColumn<Proportie>("proportie");
        QTest::addColumn<Incadrare>("ceruta");
        QTest::addColumn<Incadrare>("pastrata");

        // 0.85009765625 is 1741/2048: a 4:5 crop at magnification 2 is about 614 pixels wide, so
        // its centre stays 307 from the right edge. 0.49967 is 767.5/1536, half a pixel above the
        // middle, as for a crop on whole pixels with an odd height.
        QTest::newRow("fotografie 4:5 mărită") << QSize(2048, 1536) << Proportie::r4x5 << incadrare(0.9, 0.5, 2, "4:5")
                                             << incadrare(0.85009765625, 0.4996744791666667, 2, "4:5");
        // A 16:9 crop across 1080 pixels is 607.5 high, 608 in whole pixels. Its centre can
        // therefore rise no higher than 304/1920 = 0.15833.
        QTest::newRow("film 16:9 sus") << QSize(1080, 1920) << Proportie::r16x9 << incadrare(0.5, 0.1, 1)
                                       << incadrare(0.5, 0.15833333333333333, 1);
        QTest::newRow("mărire sub 1") << QSize(1000, 1000) << Proportie::r1x1 << incadrare(0.5, 0.5, 0.5)
                                      << incadrare(0.5, 0.5, 1);
        // Magnification 5 is held at 3, which leaves a 300 pixel square. Its centre must keep 150
        // pixels from each edge, so -1 becomes 150/900 and 2 becomes 750/900.
        QTest::newRow("mărire peste 3, centru afară") << QSize(900, 900) << Proportie::r1x1 << incadrare(-1, 2, 5)
                                                      << incadrare(150.0 / 900, 750.0 / 900, 3);
    }

    void incadrareaSeLimiteaza()
    {
        QFETCH(QSize, cadru);
        QFETCH(Proportie, proportie);
        QFETCH(Incadrare, ceruta);
        QFETCH(Incadrare, pastrata);
        const Incadrare rezultat = incadrareLimitata(cadru.width(), cadru.height(), proportie, ceruta);
        // QCOMPARE on doubles allows a tiny relative difference, so the fractions above need not
        // match to the last bit.
        QCOMPARE(rezultat.centru.x(), pastrata.centru.x());
        QCOMPARE(rezultat.centru.y(), pastrata.centru.y());
        QCOMPARE(rezultat.marire, pastrata.marire);
        // Limiting changes the centre and the magnification only; the ratio text comes back as
        // requested, including when it is unset.
        QCOMPARE(rezultat.proportie, pastrata.proportie);
    }

    // A framing set on a photo that is still being prepared is not stored, and the one the photo
    // was added with goes too.
    void incadrareaUneiFotografiiNepregatiteSeSterge()
    {
        SchitaPostare schita;
        schita.adaugaFisier(poza(QStringLiteral("Cluj 🇷🇴.png")), false, false,
                            {{Retea::facebook, incadrare(0.5, 0.5, 1)}}, std::nullopt);
        const QUuid id = schita.listaFotografii().first().id;
        // The event loop has not run since the photo was added, so no result of its preparation
        // can have been delivered yet.
        schita.seteazaIncadrareFoto(id, Retea::facebook, incadrare(0.2, 0.2, 2));
        QVERIFY(schita.listaFotografii().first().incadrari.isEmpty());
        lasaSarcinileCampanieiSaSeIncheie();
    }

    // A post with more photos than the draft takes is cut to the first 20, both in the main list
    // and in a format's list, without counting as an edit. The same file is used 25 times, so
    // repeated paths must not be merged.
    void douazeciDinDouazecisiCinciDeFotografii()
    {
        PostareCampanie postare;
        postare.id = QStringLiteral("p-25");
        postare.retele = {Retea::instagram};
        const QString p = poza(QStringLiteral("Iași 👍🏽.png"));
        for (int i = 0; i < 25; ++i)
            postare.fotografii << p;
        // This list runs parallel to the photos: entry i frames photo i, and an empty entry means
        // no framing.
        QList<std::optional<Incadrare>> instagram(25);
        instagram[0] = incadrare(0.5, 0.5, 1, "4:5");
        instagram[1] = incadrare(0.5, 0.5, 1, "1:1");
        instagram[2] = incadrare(0.5, 0.5, 1, "7:3");
        postare.incadrari.insert(Retea::instagram, instagram);
        for (int i = 0; i < 25; ++i)
            postare.fotografiiFormat[Proportie::r9x16] << p;

        SchitaPostare schita;
        schita.incarcaDinCampanie(postare, campanie(), QUuid());
        QCOMPARE(schita.listaFotografii().size(), 20);
        // Each photo remembers its place in the post, which still has 25 entries although the
        // draft holds 20.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(schita.listaFotografii().at(i).indexCampanie, std::optional<int>(i));
        QCOMPARE(schita.fotoAratata(), std::optional<QUuid>(schita.listaFotografii().first().id));
        // The framings ask for 4:5, 1:1 and 7:3 in turn, and the draft settles on 1:1, neither the
        // first nor the last of them.
        QCOMPARE(schita.proportiiAlese().value(Retea::instagram), Proportie::r1x1);
        QCOMPARE(schita.fotografiiFormat().value(Proportie::r9x16).size(), 20);
        QCOMPARE(schita.fotografiiCampanie(), 25);
        // Checked before and after the photos are ready, because results arriving late must not
        // make an untouched post look edited.
        QVERIFY(!schita.areModificariNesalvate());
        QTRY_VERIFY_WITH_TIMEOUT(schita.fotografiileSuntGata(), 60000);
        QVERIFY(!schita.areModificariNesalvate());
    }

    // What counts is where a file really is, not the path it is reached by: a link inside the
    // campaign folder that points outside it is treated as missing media.
    void mediaDinAfaraCampanieiLipsesc()
    {
        QTemporaryDir afara;
        const QString strain = afara.filePath(QStringLiteral("străină.png"));
        QVERIFY(MediaDeTest::sferturi(QSize(20, 20)).save(strain));
        const QString legatura = m_dir.filePath(QStringLiteral("legătură.png"));
        QVERIFY(QFile::link(strain, legatura));
        PostareCampanie postare;
        postare.id = QStringLiteral("p-legatura");
        postare.fotografii = {poza(QStringLiteral("acasă 🏠.png")), legatura};
        postare.story = legatura;
        postare.fotografiiFormat[Proportie::r1x1] = {legatura};

        SchitaPostare schita;
        schita.incarcaDinCampanie(postare, campanie(), QUuid());
        QCOMPARE(schita.listaFotografii().size(), 1);
        // The dropped photo leaves an error on the draft, so the loss is reported and not silent.
        QVERIFY(schita.eroareMaterial().has_value());
        QCOMPARE(schita.story(), std::nullopt);
        // The format loses its key altogether; it does not stay behind with an empty list.
        QVERIFY(schita.fotografiiFormat().isEmpty());
        lasaSarcinileCampanieiSaSeIncheie();
    }

    // Pins the exact form of the signature: twelve fields joined by U+0001, empty ones included,
    // so the position of a field tells which one it is. Moving, adding or dropping a field changes
    // the text even for the same draft.
    void semnaturaOctetCuOctet()
    {
        SchitaPostare schita;
        schita.setTitlu(QStringLiteral("T"));
        schita.setVariante({{Retea::x, VariantaText{QStringLiteral("A"), {}, {}}}});
        // Given as Instagram then Facebook but expected as "facebook,instagram": a QSet has no
        // order to rely on, so the signature must impose one.
        schita.setAlese({Retea::instagram, Retea::facebook});
        const QChar u1(0x0001);
        const QString asteptata = QStringList{QStringLiteral("T"), {}, {}, QStringLiteral("x=A\u00A6\u00A6"),
                                              QStringLiteral("facebook,instagram"), {}, {}, {}, {}, {}, {}, {}}
                                      .join(u1);
        QCOMPARE(schita.semnatura(), asteptata);
    }

    // Unsaved changes are judged by comparing content, not by remembering that a setter was
    // called: putting the old values back clears them.
    void editatSiReadusNuAreModificari()
    {
        PostareCampanie postare;
        postare.id = QStringLiteral("p-text");
        postare.titlu = QStringLiteral("Mărțișor 🌸");
        postare.text = QStringLiteral("Vă așteptăm 👩‍👩‍👧");
        postare.retele = {Retea::facebook};
        postare.fotografii = {poza(QStringLiteral("târg 🇷🇴.png"))};
        SchitaPostare schita;
        schita.incarcaDinCampanie(postare, campanie(), QUuid());
        const QUuid id = schita.listaFotografii().first().id;
        // The framing below is kept only once the photo is prepared, so the edit has to wait for
        // that.
        QTRY_VERIFY_WITH_TIMEOUT(schita.fotografiileSuntGata(), 30000);

        schita.setTitlu(QStringLiteral("Altceva"));
        schita.seteazaIncadrareFoto(id, Retea::facebook, incadrare(0.1, 0.1, 2));
        QVERIFY(schita.areModificariNesalvate());
        schita.setTitlu(postare.titlu);
        schita.seteazaIncadrareFoto(id, Retea::facebook, std::nullopt);
        QVERIFY(!schita.areModificariNesalvate());

        // A draft that was not loaded from a campaign has nothing saved to differ from, so typing
        // a title does not count as an unsaved change.
        SchitaPostare noua;
        noua.setTitlu(QStringLiteral("oricât"));
        QVERIFY(!noua.areModificariNesalvate());
    }

    // A post whose only media is a feed film opens with that film as the draft's main one. Loading
    // also takes Google Business out of the chosen networks, and neither step may look like an
    // edit.
    void oPostareCuFilmNeatinsaNuAreModificari()
    {
        const QString film = MediaDeTest::film(m_dir.filePath(QStringLiteral("reel 🎬.mp4")), QSize(36, 64), 6, 5, false);
        QVERIFY(!film.isEmpty());
        PostareCampanie postare;
        postare.id = QStringLiteral("p-film");
        postare.retele = {Retea::facebook, Retea::googleBusiness};
        postare.filmFeed = {{Proportie::r16x9, film}};
        SchitaPostare schita;
        schita.incarcaDinCampanie(postare, campanie(), QUuid());
        QTRY_VERIFY_WITH_TIMEOUT(!schita.seIncarca(), 30000);
        QCOMPARE(schita.sursaFilm(), std::optional<QString>(film));
        QVERIFY(!schita.alese().contains(Retea::googleBusiness));
        QVERIFY(!schita.areModificariNesalvate());

        // Having a cover and its source is not enough: the snapshot leaves the cover out until the
        // draft is told to use its own.
        schita.setCopertaProprie(QImage(4, 4, QImage::Format_RGB32));
        schita.setSursaCoperta(m_dir.filePath(QStringLiteral("copertă.png")));
        const InstantaneuPostare fara = schita.instantaneu();
        QCOMPARE(fara.copertaFilm, std::nullopt);
        schita.setFolosesteProprie(true);
        const InstantaneuPostare i = schita.instantaneu();
        // The snapshot carries the film in `film` alone, so the feed list it was loaded from must
        // be empty here.
        QVERIFY(i.fotografii.isEmpty() && i.filmFeed.isEmpty() && i.fotografiiFormat.isEmpty() && i.incadrari.isEmpty());
        QCOMPARE(i.film, std::optional<QString>(film));
        QCOMPARE(i.copertaFilm, schita.sursaCoperta());
        // The film measures 36 by 64, taller than wide, and is reported as vertical although the
        // post listed it under 16:9.
        QVERIFY(i.filmVertical);
        schita.reseteaza();
        lasaSarcinileCampanieiSaSeIncheie();
    }

    // A feed film's cover is decoded off the window's thread; covers read for a post the draft left
    // meanwhile stay out.
    void copertaFilmuluiFeedVineDupaCitire()
    {
        const QString film = MediaDeTest::film(m_dir.filePath(QStringLiteral("feed 🎬.mp4")), QSize(36, 64), 6, 5, false);
        QVERIFY(!film.isEmpty());
        const QString coperta = poza(QStringLiteral("copertă feed 🇷🇴.png"));
        PostareCampanie postare;
        postare.id = QStringLiteral("p-feed");
        postare.retele = {Retea::instagram, Retea::facebook};
        postare.fotografii = {poza(QStringLiteral("cornulețe 🥐.png"))};
        postare.filmFeed = {{Proportie::r9x16, film}};
        postare.filmFeedCoperta = {{Proportie::r9x16, coperta}};

        SchitaPostare schita;
        {
            // The background is kept busy for this block, so the film is listed at once while its
            // cover is still unread.
            FondOcupatDeTest fond;
            schita.incarcaDinCampanie(postare, campanie(), QUuid());
            QVERIFY(schita.filmFeed().contains(Proportie::r9x16));
            QVERIFY(schita.coperteFilmFeed().isEmpty());
        }
        // Covers are keyed by file path, and this one appears only after the event loop has run.
        QTRY_VERIFY(schita.coperteFilmFeed().contains(coperta));
        QVERIFY(!schita.coperteFilmFeed().value(coperta).isNull());

        {
            // The post is loaded and left while its cover is still waiting to be read, so the
            // result arrives for a draft that has moved on.
            FondOcupatDeTest fond;
            schita.reseteaza();
            schita.incarcaDinCampanie(postare, campanie(), QUuid());
            schita.reseteaza();
        }
        // The late result must be given the chance to arrive; otherwise the checks below would
        // pass without testing anything.
        lasaSarcinileCampanieiSaSeIncheie();
        QVERIFY(schita.coperteFilmFeed().isEmpty());
        QVERIFY(schita.filmFeed().isEmpty());
    }

    // The framing asks for 1:1, yet the snapshot writes 4:5, the ratio in force for Facebook in
    // this draft. The list keeps one entry per photo, empty for the photo without a framing, so
    // positions still match.
    void instantaneulScrieProportiaEfectiva()
    {
        SchitaPostare schita;
        FotoSchita foto;
        foto.id = QUuid::createUuid();
        foto.sursa = QStringLiteral("/Poze/a.jpg");
        foto.incadrari = {{Retea::facebook, incadrare(0.3, 0.4, 1.5, "1:1")}};
        FotoSchita fara = foto;
        // The copy needs its own id, since photos are addressed by id and not by position.
        fara.id = QUuid::createUuid();
        fara.incadrari.clear();
        schita.setFotografii({foto, fara});
        const InstantaneuPostare i = schita.instantaneu();
        const QList<std::optional<Incadrare>> lista = i.incadrari.value(Retea::facebook);
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista.at(0)->proportie, std::optional<QString>(QStringLiteral("4:5")));
        QCOMPARE(lista.at(1), std::nullopt);
    }

    // Twenty photos of a post are hundreds of megabytes: emptying the draft must not spend the
    // window's time unmapping them, and they must still go.
    void golireaLasaFotografiileDinColoDeFereastra_data()
    {
        QTest::addColumn<bool>("peFormat");
        QTest::newRow("fotografiile postării") << false;
        QTest::newRow("fotografiile unui format") << true;
    }

    void golireaLasaFotografiileDinColoDeFereastra()
    {
        QFETCH(bool, peFormat);
        // Declared outside the draft's block because the cleanup writes to it after the draft has
        // been destroyed.
        EliberareUrmarita urmarita;
        {
            SchitaPostare schita;
            {
                // This inner block drops the local copy, leaving the draft with the last
                // reference; otherwise `foto` would keep the pixels alive and the test would prove
                // nothing.
                FotoSchita foto;
                foto.id = QUuid::createUuid();
                foto.sursa = m_dir.filePath(QStringLiteral("vitrină-🥐.jpg"));
                foto.imagine = imagineUrmarita(urmarita);
                if (peFormat)
                    schita.setFotografiiFormat({{Proportie::r9x16, {foto}}});
                else
                    schita.setFotografii({foto});
            }
            schita.goleste();
            QVERIFY(schita.fotografii().isEmpty());
            QVERIFY(schita.fotografiiFormat().isEmpty());
            // Neither emptying nor destroying the draft may free the pixels on the spot. They go
            // only while the wait below runs the event loop, and on a thread other than the
            // application's.
            QVERIFY(!urmarita.eliberata);
        }
        QVERIFY(!urmarita.eliberata);
        QTRY_VERIFY_WITH_TIMEOUT(urmarita.eliberata, 10000);
        QVERIFY(urmarita.fir != QCoreApplication::instance()->thread());
    }

    // goleste clears what belongs to one post: title, campaign link and saved signature. The mode,
    // networks, media type and film framings survive it; reseteaza returns those to their starting
    // values too.
    void golireaSiResetarea()
    {
        SchitaPostare schita;
        schita.setTitlu(QStringLiteral("Vară ☀️"));
        schita.setMod(ModPublicare::programat);
        schita.setAlese({Retea::x});
        schita.setDinCampanie(std::make_pair(m_dir.path(), QStringLiteral("p")));
        schita.setSemnaturaSalvata(QStringLiteral("s"));
        schita.setIncadrariFilm({{Retea::facebook, incadrare(0.5, 0.5, 1)}});
        schita.setTip(TipMedia::video);
        schita.goleste();
        QCOMPARE(schita.titlu(), QString());
        QCOMPARE(schita.dinCampanie(), std::nullopt);
        QCOMPARE(schita.semnaturaSalvata(), std::nullopt);
        QCOMPARE(schita.mod(), ModPublicare::programat);
        QCOMPARE(schita.alese(), QSet<Retea>{Retea::x});
        QCOMPARE(schita.tip(), TipMedia::video);
        QCOMPARE(schita.incadrariFilm().size(), 1);
        schita.reseteaza();
        QCOMPARE(schita.mod(), ModPublicare::acum);
        QCOMPARE(schita.alese(), (QSet<Retea>{Retea::facebook, Retea::instagram, Retea::linkedin, Retea::googleBusiness}));
        QCOMPARE(schita.tip(), TipMedia::foto);
        QVERIFY(schita.incadrariFilm().isEmpty());
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included after it.
CORVALINA_TEST_MAIN(TestCampanieSchita)
#include "tst_campanieschita.moc"
