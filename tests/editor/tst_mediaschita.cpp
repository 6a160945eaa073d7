/*
 * Drives SchitaPostare with real pictures and films made in a temporary directory, and checks what
 * the draft holds once its background work has ended. Photos and films go in through
 * adaugaFisier(), results come back later through coroutines and the event loop, and the tests
 * wait on seIncarca() or fotografiileSuntGata() before looking. Where the order of arrival
 * matters, Poarta replaces the film preparation and holds results until the test releases them.
 * Most film tests end by emptying the draft and letting the remaining tasks run out while it still
 * exists.
 */
#include "editor/schitapostare.h"
#include "fondocupatdetest.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "model/proportiiretele.h"

#include "platform/atentie.h"
#include "platform/film/film.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <qcoro/qcorosignal.h>

#include <functional>

using Interventie = std::function<void(SchitaPostare &, const QString &dosar)>;
// Lets an action be stored in a test data column and fetched back with QFETCH.
Q_DECLARE_METATYPE(Interventie)

namespace {

// The attention zone is fixed so the crops below are known.
class ZonaFixa : public Atentie::Analiza
{
public:
    QList<QRectF> obiecte(const QImage &) const override { return {}; }
};

// Holds every film preparation back until the test lets that file through, so the order in which
// results arrive is the test's to choose.
class Poarta : public QObject
{
    Q_OBJECT
public:
    // Paths of the prepared files, not of the sources. A path is added before the wait at the
    // gate, so the size of the list tells how many films are ready and held.
    QStringList pregatite;
    // Source paths already let through. They stay in the set, so a film released before its
    // preparation ends passes without waiting for a signal.
    QSet<QString> deschise;
    void deschide(const QString &cale)
    {
        // The path goes in before the signal, because a woken coroutine tests the set again at
        // once and would otherwise go back to waiting.
        deschise.insert(cale);
        emit deschisa();
    }
    SchitaPostare::PregatireFilm pregatire()
    {
        // The lambda keeps a bare pointer to this gate, so the gate must outlive the draft that
        // uses it. The tests declare the gate before the draft, which makes it the last of the two
        // to be destroyed.
        return [this](QString cale) -> QCoro::Task<VideoPregatit::Pregatire> {
            VideoPregatit::Pregatire rezultat = co_await VideoPregatit::pregateste(cale);
            pregatite << rezultat.video.fisier;
            // One signal serves all films and carries no path. Opening the gate for one film wakes
            // the others too, so each one checks its own path again and waits on if it was not
            // meant.
            while (!deschise.contains(cale))
                co_await qCoro(this, &Poarta::deschisa);
            co_return rezultat;
        };
    }
signals:
    void deschisa();
};

void lasaSarcinileSaSeIncheie()
{
    // One finished task can post an event whose handler starts another task, so a single pass is
    // not enough. Five rounds of waiting and event handling cover short chains; the count is a
    // fixed limit, not a proof that nothing is left.
    for (int i = 0; i < 5; ++i) {
        asteaptaFondurileDeTest();
        QCoreApplication::processEvents();
    }
}

QString poza(const QString &cale, QSize marime = QSize(40, 30))
{
    // A failed save gives an empty path, so the caller's checks fail on the draft and not here.
    return MediaDeTest::sferturi(marime).save(cale) ? cale : QString();
}

} // namespace

class TestMediaSchita : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Both films are made once in initTestCase() and shared by the tests. This one is landscape
    // and lasts 2 seconds, the other is portrait and lasts 20, so orientation and duration tell
    // them apart.
    QString m_film2s;
    QString m_film20s;

    QString cale(const QString &nume) const { return m_dir.filePath(nume); }

private slots:
    void initTestCase()
    {
        Atentie::foloseste(std::make_shared<ZonaFixa>());
        m_film2s = MediaDeTest::film(cale(QStringLiteral("Zi de vară 🌞.mp4")), QSize(64, 36), 2, 10, false);
        m_film20s = MediaDeTest::film(cale(QStringLiteral("Clip.MOV")), QSize(36, 64), 20, 5, false);
        // When initTestCase() fails, Qt Test runs none of the test functions, so the others may
        // rely on both paths being filled.
        QVERIFY(!m_film2s.isEmpty() && !m_film20s.isEmpty());
    }

    void cleanupTestCase() { Atentie::foloseste(nullptr); }

    void aDouazecisiUneaFotografieSeIgnora()
    {
        SchitaPostare schita;
        const QString p = poza(cale(QStringLiteral("Mărțișor 🌸.png")));
        for (int i = 0; i < 21; ++i)
            schita.adaugaFisier(p, false, false, {}, std::nullopt);
        // The same file is added 21 times, so duplicates count as separate photos, and the one
        // over the limit of 20 is dropped without an error.
        QCOMPARE(schita.listaFotografii().size(), 20);
        QCOMPARE(schita.eroareMaterial(), std::nullopt);
        lasaSarcinileSaSeIncheie();
    }

    void oFotografieStearsaInaintePregatiriiRamaneStearsa()
    {
        SchitaPostare schita;
        schita.adaugaFisier(poza(cale(QStringLiteral("Brașov 🇷🇴.png"))), false, false, {}, std::nullopt);
        schita.adaugaFisier(poza(cale(QStringLiteral("Sibiu 👍🏽.png"))), false, false, {}, std::nullopt);
        const QUuid stearsa = schita.listaFotografii().first().id;
        // The photo is deleted before control goes back to the event loop, so its preparation can
        // only report to a draft that no longer lists it. That late result must not bring it back.
        schita.stergeFotografia(stearsa);
        lasaSarcinileSaSeIncheie();
        QTRY_VERIFY(schita.fotografiileSuntGata());
        QCOMPARE(schita.listaFotografii().size(), 1);
        QVERIFY(schita.listaFotografii().first().id != stearsa);
    }

    // Only a photo's header is read as it is taken in: one that promises a picture and does not
    // decode leaves once its task finds out, with the error, and the photo before it is shown.
    void oFotografieCareNuSeDecodeazaPleaca()
    {
        const QString stricata = cale(QStringLiteral("stricată 📷.jpg"));
        QFile fisier(stricata);
        QVERIFY(fisier.open(QIODevice::WriteOnly));
        fisier.write(QByteArray::fromHex("ffd8ffe000104a46494600") + QByteArray(64, '\x7f'));
        fisier.close();
        SchitaPostare schita;
        schita.adaugaFisier(poza(cale(QStringLiteral("Cluj 👩‍🍳.png"))), false, false, {}, std::nullopt);
        const QUuid buna = schita.listaFotografii().first().id;
        schita.adaugaFisier(stricata, false, false, {}, std::nullopt);
        // The broken file is counted at first, since adding it does not decode it. The drop to 1
        // further down is therefore the work of its task and not of adaugaFisier().
        QCOMPARE(schita.listaFotografii().size(), 2);
        QTRY_VERIFY(schita.fotografiileSuntGata());
        QCOMPARE(schita.listaFotografii().size(), 1);
        // The comparison goes by id, which shows that the right photo was taken out and the good
        // one kept its identity.
        QCOMPARE(schita.listaFotografii().first().id, buna);
        QVERIFY(!schita.listaFotografii().first().imagine.isNull());
        QCOMPARE(schita.fotoAratata(), std::optional<QUuid>(buna));
        QCOMPARE(schita.eroareMaterial(),
                 std::optional<QString>(QStringLiteral("Fișierul nu e o fotografie sau un film pe care aplicația îl poate deschide.")));
    }

    void decupajeleFotografiei_data()
    {
        QTest::addColumn<QSize>("marime");
        QTest::addColumn<bool>("sus");
        QTest::addColumn<bool>("peFundal");
        QTest::addColumn<Proportie>("proportie");
        QTest::addColumn<QRect>("decupaj"); // where the crop lies in the prepared picture; padded: its size only

        // A 4:5 crop of full width is 1080 / 0.8 = 1350 high. Centred, it leaves (1920 - 1350) / 2
        // = 285 above it; the next row asks for the top and starts at 0.
        QTest::newRow("portret 4:5 centrat") << QSize(1080, 1920) << false << false << Proportie::r4x5 << QRect(0, 285, 1080, 1350);
        QTest::newRow("portret 4:5 sus") << QSize(1080, 1920) << true << false << Proportie::r4x5 << QRect(0, 0, 1080, 1350);
        // The full width of 2048 gives 2048 * 9 / 16 = 1152 in height, and (1536 - 1152) / 2 = 192
        // is left above.
        QTest::newRow("16:9 din 4:3") << QSize(2048, 1536) << false << false << Proportie::r16x9 << QRect(0, 192, 2048, 1152);
        // The height is kept and the width grows to 1536 * 16 / 9 = 2730.67, cut down to 2730. The
        // picture is 2048 wide, so the rest becomes the side bars.
        QTest::newRow("întreagă pe alb 16:9") << QSize(2048, 1536) << false << true << Proportie::r16x9 << QRect(0, 0, 2730, 1536);
    }

    void decupajeleFotografiei()
    {
        QFETCH(QSize, marime);
        QFETCH(bool, sus);
        QFETCH(bool, peFundal);
        QFETCH(Proportie, proportie);
        QFETCH(QRect, decupaj);
        SchitaPostare schita;
        schita.adaugaFisier(poza(cale(QStringLiteral("Răsărit 🌅.png")), marime), sus, peFundal,
                            {{Retea::facebook, Incadrare{}}}, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(schita.fotografiileSuntGata(), 30000);
        const FotoSchita foto = schita.listaFotografii().first();
        const QImage bucata = foto.decupaje.value(proportie);
        QCOMPARE(bucata.size(), decupaj.size());
        if (peFundal) {
            // A Facebook framing was passed in with the file, but a picture shown whole has
            // nothing to frame, so the draft keeps none.
            QVERIFY(foto.incadrari.isEmpty());
            // The whole picture on white: the bars left and right are white, nothing is cut.
            QCOMPARE(QColor(bucata.pixel(0, bucata.height() / 2)), QColor(Qt::white));
            QCOMPARE(QColor(bucata.pixel(bucata.width() - 1, bucata.height() / 2)), QColor(Qt::white));
        } else {
            // Comparing pixels with a plain copy out of the prepared picture proves both the
            // position of the crop and that it was not scaled afterwards.
            QCOMPARE(bucata, foto.intreaga->copy(decupaj));
        }
    }

    void filmulIntraInLoculFotografiilor()
    {
        SchitaPostare schita;
        for (const QString &nume : {QStringLiteral("a 🇷🇴.png"), QStringLiteral("b 👩‍👩‍👧.png"), QStringLiteral("c.png")})
            schita.adaugaFisier(poza(cale(nume)), false, false, {}, std::nullopt);
        schita.setAlese({Retea::facebook, Retea::instagram, Retea::googleBusiness, Retea::x});
        schita.adaugaFisier(m_film20s, false, false, {}, std::nullopt);
        // Loading is reported as soon as adaugaFisier() returns. Without that, the wait on the
        // next line could end before the film had even started.
        QVERIFY(schita.seIncarca());
        QTRY_VERIFY_WITH_TIMEOUT(!schita.seIncarca(), 30000);
        QCOMPARE(schita.eroareMaterial(), std::nullopt);
        QVERIFY(schita.listaFotografii().isEmpty());
        QCOMPARE(schita.fotoAratata(), std::nullopt);
        QCOMPARE(schita.tip(), TipMedia::video);
        QCOMPARE(schita.orientare(), OrientareVideo::vertical);
        QCOMPARE(schita.sursaFilm(), std::optional<QString>(m_film20s));
        // The film takes Google Business off the choice by itself, while X stays ticked.
        QVERIFY(!schita.alese().contains(Retea::googleBusiness));
        QVERIFY(schita.alese().contains(Retea::x));
        QVERIFY(qAbs(schita.secundaCoperta() - 3.0) < 0.05);
        // The strip may hold fewer than 12 frames but must not be empty.
        QVERIFY(!schita.banda().isEmpty() && schita.banda().size() <= 12);
        QVERIFY(schita.playerPrevizualizare());
        schita.reseteaza();
        lasaSarcinileSaSeIncheie();
    }

    // What a film brought goes with it: removed with the remove button, or replaced by a photo,
    // it leaves a photo post with the networks it had taken off the choice ticked again.
    void filmulPleacaCuCeAAdus_data()
    {
        QTest::addColumn<bool>("cuFotografie");
        QTest::newRow("butonul de ștergere") << false;
        QTest::newRow("o fotografie în locul lui") << true;
    }
    void filmulPleacaCuCeAAdus()
    {
        QFETCH(bool, cuFotografie);
        SchitaPostare schita;
        schita.setAlese({Retea::facebook, Retea::googleBusiness, Retea::instagram});
        schita.adaugaFisier(m_film20s, false, false, {}, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!schita.seIncarca(), 30000);
        // The choice is narrowed only by the film, so this set is what the restored one below is
        // measured against.
        QCOMPARE(schita.alese(), (QSet<Retea>{Retea::facebook, Retea::instagram}));
        QCOMPARE(schita.proportiaRetelei(Retea::instagram), Proportie::r9x16);
        if (cuFotografie)
            schita.adaugaFisier(poza(cale(QStringLiteral("după film 🥐.png"))), false, false, {}, std::nullopt);
        else
            schita.stergeMaterialul();
        // Nothing is awaited between the change of material and these checks, so type, choice,
        // strip and cover must all be switched inside the call itself, even when the new photo is
        // still being prepared.
        QCOMPARE(schita.tip(), TipMedia::foto);
        QCOMPARE(schita.alese(), (QSet<Retea>{Retea::facebook, Retea::googleBusiness, Retea::instagram}));
        QVERIFY(!schita.video());
        QVERIFY(schita.banda().isEmpty());
        QVERIFY(!schita.copertaCadru());
        // Checked only after the remove button: Instagram gives up the film's 9:16 and goes back
        // to its first preferred photo proportion.
        if (!cuFotografie)
            QCOMPARE(schita.proportiaRetelei(Retea::instagram), proportiiPreferate(Retea::instagram, TipMedia::foto).first());
        // A later film takes Google off again, and only what it took comes back after it.
        schita.setAlese({Retea::facebook, Retea::googleBusiness});
        schita.adaugaFisier(m_film20s, false, false, {}, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!schita.seIncarca(), 30000);
        QCOMPARE(schita.alese(), QSet<Retea>{Retea::facebook});
        schita.stergeMaterialul();
        // Instagram was in the first choice but not in the second. Its absence here shows that the
        // list of networks to bring back starts afresh with each film and holds nothing from the
        // first one.
        QCOMPARE(schita.alese(), (QSet<Retea>{Retea::facebook, Retea::googleBusiness}));
        schita.reseteaza();
        lasaSarcinileSaSeIncheie();
    }

    void unFilmScurtNuMergeNicaieri()
    {
        SchitaPostare schita;
        const QList<Retea> toate = reteleDisponibile();
        QSet<Retea> alese(toate.begin(), toate.end());
        // X is added by hand so that it is in the set whether or not reteleDisponibile() lists it;
        // a QSet ignores the repeat.
        alese.insert(Retea::x);
        schita.setAlese(alese);
        schita.adaugaFisier(m_film2s, false, false, {}, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!schita.seIncarca(), 30000);
        QCOMPARE(schita.orientare(), OrientareVideo::orizontal);
        // At 2 seconds the film drops every other network from the choice, and X alone is left.
        QCOMPARE(schita.alese(), QSet<Retea>{Retea::x});
        schita.reseteaza();
        lasaSarcinileSaSeIncheie();
    }

    void unFilmCareNuSeIncarcaPastreazaFilmulDinainte_data()
    {
        QTest::addColumn<bool>("faraPermisiune");
        QTest::addColumn<QString>("mesaj");
        // Both rows throw with the same text. The permission error replaces it with advice of its
        // own, while the other error is shown after a fixed beginning.
        QTest::newRow("fără permisiune") << true
                                         << QStringLiteral("Filmul nu se poate citi: aplicația nu are acces la discul pe care "
                                                           "stă (Proprietăți → Permisiuni).");
        QTest::newRow("altă eroare") << false << QStringLiteral("Filmul nu s-a putut deschide: Discul a dispărut.");
    }

    void unFilmCareNuSeIncarcaPastreazaFilmulDinainte()
    {
        QFETCH(bool, faraPermisiune);
        QFETCH(QString, mesaj);
        SchitaPostare schita;
        schita.adaugaFisier(m_film2s, false, false, {}, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!schita.seIncarca(), 30000);
        // The failing preparation is put in only after the first film has loaded the normal way,
        // so there is a real film to keep.
        schita.folosestePregatireFilm([faraPermisiune](QString) -> QCoro::Task<VideoPregatit::Pregatire> {
            if (faraPermisiune)
                throw EroareFaraPermisiune(QStringLiteral("Discul a dispărut."));
            throw EroareFisier(QStringLiteral("Discul a dispărut."));
            // Never reached, but a co_return makes the lambda a coroutine. The exception is then
            // stored in the returned task and thrown where that is awaited, and not straight out
            // of the call.
            co_return VideoPregatit::Pregatire{};
        });
        schita.adaugaFisier(cale(QStringLiteral("altul.mp4")), false, false, {}, std::nullopt);
        QTRY_VERIFY(!schita.seIncarca());
        QCOMPARE(schita.eroareMaterial(), std::optional<QString>(mesaj));
        // The failed film leaves its error behind but neither its path nor an empty video: the
        // first film stays in place.
        QCOMPARE(schita.sursaFilm(), std::optional<QString>(m_film2s));
        QVERIFY(schita.video());
        schita.reseteaza();
        lasaSarcinileSaSeIncheie();
    }

    void ultimaSecundaAleasaDaCoperta()
    {
        SchitaPostare schita;
        schita.adaugaFisier(m_film20s, false, false, {}, std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!schita.seIncarca(), 30000);
        // Lets the work begun by loading the film end first, so that only the three choices below
        // compete for the cover.
        lasaSarcinileSaSeIncheie();
        schita.alegeSecundaCoperta(2);
        schita.alegeSecundaCoperta(5);
        // The three choices follow each other with no event handling between them, so their frames
        // may be ready in any order. Only the one for second 9 may remain.
        schita.alegeSecundaCoperta(9);
        lasaSarcinileSaSeIncheie();
        // The expected frame is taken from the prepared file, not from the source, with the same
        // bound of 800 x 800, because the images are compared pixel by pixel.
        const QImage asteptat = Film::cadruLa(schita.video()->fisier, 9, QSize(800, 800));
        QCOMPARE(*schita.copertaCadru(), asteptat);
        schita.reseteaza();
    }

    // A film that finishes late must not undo what the user did while it was being prepared.
    void unFilmIntarziatNuSchimbaNimic_data()
    {
        // What the user does in the meantime. It runs after the film has been prepared and before
        // its result reaches the draft.
        QTest::addColumn<Interventie>("intre");
        QTest::addColumn<TipMedia>("tip");
        QTest::addColumn<int>("fotografii");
        QTest::addColumn<QString>("titlu");

        QTest::newRow("fotografii adăugate") << Interventie([](SchitaPostare &s, const QString &dosar) {
            s.adaugaFisier(poza(dosar + QStringLiteral("/nouă 📷.png")), false, false, {}, std::nullopt);
        }) << TipMedia::foto << 1 << QString();
        QTest::newRow("postare nouă") << Interventie([](SchitaPostare &s, const QString &) { s.reseteaza(); })
                                      << TipMedia::foto << 0 << QString();
        // The title of the loaded post must survive too, which shows that the late film leaves
        // alone more than the media.
        QTest::newRow("altă postare din campanie") << Interventie([](SchitaPostare &s, const QString &dosar) {
            Campanie campanie;
            campanie.folder = dosar;
            PostareCampanie postare;
            postare.id = QStringLiteral("d-1");
            postare.titlu = QStringLiteral("Toamnă 🍂");
            s.incarcaDinCampanie(postare, campanie, QUuid());
        }) << TipMedia::foto << 0 << QStringLiteral("Toamnă 🍂");
    }

    void unFilmIntarziatNuSchimbaNimic()
    {
        QFETCH(Interventie, intre);
        QFETCH(TipMedia, tip);
        QFETCH(int, fotografii);
        QFETCH(QString, titlu);
        Poarta poarta;
        SchitaPostare schita;
        // Must come before adaugaFisier(), or the film would be prepared without the gate.
        schita.folosestePregatireFilm(poarta.pregatire());
        schita.adaugaFisier(m_film2s, false, false, {}, std::nullopt);
        // Waits until the film is fully prepared and held. Acting earlier would test an
        // interrupted preparation and not a late result, and first() below needs the list to be
        // filled.
        QTRY_COMPARE_WITH_TIMEOUT(poarta.pregatite.size(), 1, 30000);
        intre(schita, m_dir.path());
        poarta.deschide(m_film2s);
        QTRY_VERIFY(!schita.seIncarca());
        lasaSarcinileSaSeIncheie();
        QCOMPARE(schita.tip(), tip);
        QCOMPARE(schita.video(), std::nullopt);
        QCOMPARE(schita.sursaFilm(), std::nullopt);
        QCOMPARE(schita.listaFotografii().size(), fotografii);
        QCOMPARE(schita.titlu(), titlu);
        // A result that is turned away must also take its prepared file off the disk, since nobody
        // else will use it.
        QVERIFY(!QFile::exists(poarta.pregatite.first()));
    }

    void unFilmMaiVechiNuInlocuiesteFilmulMaiNou()
    {
        Poarta poarta;
        SchitaPostare schita;
        schita.folosestePregatireFilm(poarta.pregatire());
        schita.adaugaFisier(m_film20s, false, false, {}, std::nullopt);
        schita.adaugaFisier(m_film2s, false, false, {}, std::nullopt);
        // Both films must be ready before either gate opens. Their order in the list does not
        // matter, because the gates go by source path.
        QTRY_COMPARE_WITH_TIMEOUT(poarta.pregatite.size(), 2, 30000);
        poarta.deschide(m_film2s);
        QTRY_COMPARE(schita.sursaFilm(), std::optional<QString>(m_film2s));
        QTRY_VERIFY(!schita.seIncarca());
        // The older film is released last, when the newer one is already in the draft, and has to
        // be turned away.
        poarta.deschide(m_film20s);
        lasaSarcinileSaSeIncheie();
        QCOMPARE(schita.sursaFilm(), std::optional<QString>(m_film2s));
        // Tells the 2 second film from the 20 second one by the video itself and not only by its
        // source path.
        QCOMPARE(schita.video()->durata < 5, true);
        QVERIFY(!schita.seIncarca());
        schita.reseteaza();
        lasaSarcinileSaSeIncheie();
        // Covers both ways a prepared file ends: the older one was turned away, the newer one was
        // in use until reseteaza().
        for (const QString &pregatit : poarta.pregatite)
            QVERIFY(!QFile::exists(pregatit));
    }

    // Work on post A's story must not land in post B once the draft was emptied.
    void storyulPostariiGoliteNuAjungeInUrmatoarea()
    {
        SchitaPostare schita;
        schita.setStory(m_film20s);
        schita.alegeSecundaStory(1);
        // A QCoro task starts running when it is called, so the work on the strip is already under
        // way when goleste() empties the draft. The task is kept so that the test can wait for its
        // end.
        QCoro::Task<> banda = schita.pregatesteStory();
        schita.goleste();
        // The choice of a cover started two lines earlier is called off at once, without waiting
        // for its frame.
        QVERIFY(!schita.storyAlegeCoperta());
        MediaDeTest::asteapta(std::move(banda));
        lasaSarcinileSaSeIncheie();
        QCOMPARE(schita.storyCopertaNoua(), std::nullopt);
        QVERIFY(schita.storyBanda().isEmpty());
        QCOMPARE(schita.storyDurata(), 0.0);

        // The same draft and film are used again, so a strip of 12 and a duration near 20 show
        // that emptying the draft did not block later work.
        schita.setStory(m_film20s);
        MediaDeTest::asteapta(schita.pregatesteStory());
        QCOMPARE(schita.storyBanda().size(), 12);
        QVERIFY(qAbs(schita.storyDurata() - 20.0) < 0.3);
    }
};

CORVALINA_TEST_MAIN(TestMediaSchita)
#include "tst_mediaschita.moc"
