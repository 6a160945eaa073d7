/*
 * Checks how films are prepared for posting, from plain sums to real files. Sizes, rates, names
 * and crops are compared with tables; copying, framing and reading single pictures run on tiny
 * films generated once at the start. The usual path is pregateste, which copies a film into the
 * private folder under a new name and measures it, then incadreaza, which writes a framed variant
 * beside that copy, then stergeVariantele, which removes both. The private folder is shared by all
 * tests, so those that list its contents empty it first.
 */
#include "mediadetest.h"
#include "mediudetest.h"
#include "platform/eroare.h"
#include "platform/film/decodorfilm.h"
#include "platform/film/film.h"
#include "platform/fisiere.h"
#include "platform/temporar.h"
#include "publishing/videopregatit.h"
#include "teavadetest.h"

#include <QDir>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <QRegularExpression>
#include <qcoro/qcorotask.h>

#include <cmath>


namespace {

using MediaDeTest::asteapta;

// Moves the modification time back by the given seconds, which is how the tests fake age for the
// clean-up. The file has to be open for setFileTime, and ReadWrite leaves its contents alone. A
// failed check marks the test as failed but returns only from this helper.
void imbatraneste(const QString &cale, qint64 secunde)
{
    QFile fisier(cale);
    QVERIFY(fisier.open(QIODevice::ReadWrite));
    QVERIFY(fisier.setFileTime(QDateTime::currentDateTime().addSecs(-secunde), QFileDevice::FileModificationTime));
}

// Makes missing folders, then a file of one byte: enough for tests about names and ages, and no
// valid film. Returns the path so that the call can be nested in imbatraneste.
QString atinge(const QString &cale)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile fisier(cale);
    fisier.open(QIODevice::WriteOnly);
    fisier.write("x");
    return cale;
}

// Lists files only, hidden ones included, so a leftover whose name begins with a dot is seen too.
// The sort goes by character code, and expected lists must be written in that order:
// "U-final.mov", "U.mov", "UU.1080x1920.mp4", "Ux.mp4".
QStringList continut(const QString &folder)
{
    QStringList nume = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    nume.sort();
    return nume;
}

// How many pictures a film holds and how long they last, the last one's time included (the
// container's length may follow the sound instead).
std::pair<int, double> cadreSiLungime(const QString &cale)
{
    // Only the number and times of the pictures matter, so they are asked for at a tiny size.
    Film::DecodorFilm decodor(cale, QSize(16, 16));
    int numar = 0;
    double ultimul = 0;
    while (const auto cadru = decodor.urmator()) {
        ++numar;
        ultimul = cadru->secunde;
    }
    // A picture's time is when it starts, so one picture's length is added to the last. Six
    // pictures at 24 a second: the last starts at 5/24 s, plus 1/24 gives 0.25 s. A film with no
    // pictures gives zero for both.
    return {numar, numar > 0 ? ultimul + decodor.durataCadru() : 0};
}

// Removes the files directly in the private folder, hidden ones too, and returns its path for the
// checks that follow.
QString golesteTemporar()
{
    const QString folder = Temporar::folder();
    for (const QString &nume : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(folder + QLatin1Char('/') + nume);
    return folder;
}

} // namespace

// The source films are made once and shared by the tests, so a test that needs an old or renamed
// film works on a copy of its own.
class TestVideoPregatit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Short films: every export writes 1080 pixels on the short side, so each picture costs.
    QString m_film;       // 320x180, 0.4 s, 25 fps, with sound
    QString m_rotit;      // the four quarters turned by the container
    QString m_sferturi;   // the four quarters, 320x180, 0.25 s, 12 fps
    // Red up to half a second and green from there on, so the colour of a picture tells which side
    // of 0.5 s it came from.
    QString m_rosuVerde;

private slots:
    void initTestCase()
    {
        // The films are made side by side: each is a process of its own.
        QDir().mkpath(m_dir.filePath("sursa"));
        QFuture<QString> film = QtConcurrent::run(
            [this] { return MediaDeTest::film(m_dir.filePath("sursa/film.mp4"), {320, 180}, 0.4, 25); });
        QFuture<QString> rosuVerde =
            QtConcurrent::run([this] { return MediaDeTest::filmRosuVerde(m_dir.filePath("sursa/rosuverde.mp4")); });
        // Made on this thread because the turned film is derived from it and has to wait for it;
        // the two other films are under way meanwhile and are collected last.
        m_sferturi = MediaDeTest::filmCuSferturi(m_dir.filePath("sursa/sferturi.mp4"), {320, 180}, 0.25, 12);
        m_rotit = MediaDeTest::cuRotatie(m_sferturi, m_dir.filePath("sursa/rotit.mov"), 90);
        m_film = film.result();
        m_rosuVerde = rosuVerde.result();
        QVERIFY(!m_film.isEmpty() && !m_sferturi.isEmpty() && !m_rotit.isEmpty() && !m_rosuVerde.isEmpty());
    }

    // The short side is 1080 and the long side follows from the ratio: 1080 / 0.8 = 1350 for 4:5.
    // For 1.91 the sum is 2062.8 and the width comes out as 2062, an even number, as H.264 in
    // yuv420p needs.
    void marimeaIesirii_data()
    {
        QTest::addColumn<double>("raport");
        QTest::addColumn<QSize>("marime");
        QTest::newRow("9:16") << 0.5625 << QSize(1080, 1920);
        QTest::newRow("2:3") << 2.0 / 3.0 << QSize(1080, 1620);
        QTest::newRow("4:5") << 0.8 << QSize(1080, 1350);
        QTest::newRow("3:4") << 0.75 << QSize(1080, 1440);
        QTest::newRow("1:1") << 1.0 << QSize(1080, 1080);
        QTest::newRow("4:3") << 4.0 / 3.0 << QSize(1440, 1080);
        QTest::newRow("1,91:1") << 1.91 << QSize(2062, 1080);
        QTest::newRow("16:9") << 16.0 / 9.0 << QSize(1920, 1080);
    }
    void marimeaIesirii()
    {
        QFETCH(double, raport);
        QFETCH(QSize, marime);
        QCOMPARE(VideoPregatit::marimeIesire(raport), marime);
    }

    // The nominal rate is rounded to a whole number and held between 24 and 60: 29.97 gives 30,
    // 60.4 gives 60. Zero lands on the lower end, infinity on the upper. NaN compares false with
    // everything, so its answer of 60 is pinned by a row of its own.
    void rataCadrelor_data()
    {
        QTest::addColumn<double>("nominala");
        QTest::addColumn<int>("rata");
        QTest::newRow("29,97") << 29.97 << 30;
        QTest::newRow("23,976") << 23.976 << 24;
        QTest::newRow("120") << 120.0 << 60;
        QTest::newRow("zero") << 0.0 << 24;
        QTest::newRow("jumatate in sus") << 24.5 << 25;
        QTest::newRow("60,4") << 60.4 << 60;
        QTest::newRow("NaN") << std::nan("") << 60;
        QTest::newRow("infinit") << qInf() << 60;
    }
    void rataCadrelor()
    {
        QFETCH(double, nominala);
        QFETCH(int, rata);
        QCOMPARE(VideoPregatit::rataCadre(nominala), rata);
    }

    // A variant's name holds all that shaped it: base, size and, when a framing was given, its
    // position to four decimals and its zoom to three. The same request therefore gives the same
    // name, and without a framing the name stops at the size.
    void numeleVariantei_data()
    {
        QTest::addColumn<QSize>("iesire");
        QTest::addColumn<std::optional<Incadrare>>("incadrare");
        QTest::addColumn<QString>("nume");
        QTest::newRow("fara incadrare") << QSize(1080, 1920) << std::optional<Incadrare>() << QStringLiteral("U.1080x1920.mp4");
        QTest::newRow("centru") << QSize(1080, 1920) << std::optional(Incadrare{{0.5, 0.5}, 1.0, std::nullopt})
                                << QStringLiteral("U.1080x1920-0.5000-0.5000-1.000.mp4");
        QTest::newRow("rotunjit") << QSize(1080, 1350) << std::optional(Incadrare{{0.5, 0.4}, 1.2, std::nullopt})
                                  << QStringLiteral("U.1080x1350-0.5000-0.4000-1.200.mp4");
        // Rounded, not cut: 0.123456 becomes 0.1235, 0.99999 becomes 1.0000 and 2.0005 becomes
        // 2.001.
        QTest::newRow("zecimale multe") << QSize(2062, 1080) << std::optional(Incadrare{{0.123456, 0.99999}, 2.0005, std::nullopt})
                                        << QStringLiteral("U.2062x1080-0.1235-1.0000-2.001.mp4");
    }
    void numeleVariantei()
    {
        QFETCH(QSize, iesire);
        QFETCH(std::optional<Incadrare>, incadrare);
        QFETCH(QString, nume);
        // The Romanian locale writes decimal commas; file names must not.
        const QLocale inainte;
        QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
        const QString obtinut = VideoPregatit::numeVarianta(QStringLiteral("U"), iesire, incadrare);
        // Put back before the comparison, because a failed QCOMPARE returns at once and would
        // leave the Romanian locale to the tests that follow.
        QLocale::setDefault(inainte);
        QCOMPARE(obtinut, nume);
    }

    // The largest centred cut of the wanted shape, with fractions kept. For 1920x1080 at 0.5625
    // the full height stays, the width is 1080 * 0.5625 = 607.5 and the left edge is (1920 -
    // 607.5) / 2 = 656.25. A tall film cut to 16:9 gives the same numbers on the other axis.
    void decupajCentratNeRotunjit()
    {
        QCOMPARE(VideoPregatit::decupajCentrat(1920, 1080, 0.5625), QRectF(656.25, 0, 607.5, 1080));
        QCOMPARE(VideoPregatit::decupajCentrat(1080, 1920, 16.0 / 9.0), QRectF(0, 656.25, 1080, 607.5));
        QCOMPARE(VideoPregatit::decupajCentrat(1080, 1080, 1.0), QRectF(0, 0, 1080, 1080));
    }

    // The rows fit half the film's length with a ceiling of one second: 0.8 s gives 0.4, 30 s
    // gives 1. Zero, NaN and infinity all give the very start.
    void secundaCopertei_data()
    {
        QTest::addColumn<double>("durata");
        QTest::addColumn<double>("secunda");
        QTest::newRow("0,8 s") << 0.8 << 0.4;
        QTest::newRow("30 s") << 30.0 << 1.0;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("NaN") << std::nan("") << 0.0;
        QTest::newRow("infinit") << qInf() << 0.0;
    }
    void secundaCopertei()
    {
        QFETCH(double, durata);
        QFETCH(double, secunda);
        QCOMPARE(VideoPregatit::secundaCoperta(durata), secunda);
    }

    void pregatireaCopiazaSiMasoara_data()
    {
        QTest::addColumn<QString>("sursa");
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QSize>("marime");
        QTest::addColumn<QString>("extensie");
        QTest::addColumn<double>("durata");
        QTest::newRow("mp4") << QStringLiteral("film.mp4") << QStringLiteral("a.mp4") << QSize(320, 180) << QStringLiteral("mp4") << 0.4;
        // The source has its extension in capitals, while the copy's extension is expected in
        // small letters.
        QTest::newRow("MOV cu majuscule") << QStringLiteral("film.mp4") << QStringLiteral("B.MOV") << QSize(320, 180) << QStringLiteral("mov") << 0.4;
        QTest::newRow("m4v") << QStringLiteral("film.mp4") << QStringLiteral("c.m4v") << QSize(320, 180) << QStringLiteral("m4v") << 0.4;
        // The stored picture is 320x180, but the container turns it a quarter, so the upright size
        // 180x320 is what must be reported.
        QTest::newRow("rotit un sfert") << QStringLiteral("rotit.mov") << QStringLiteral("d.mov") << QSize(180, 320) << QStringLiteral("mov") << 0.25;
    }
    void pregatireaCopiazaSiMasoara()
    {
        QFETCH(QString, sursa);
        QFETCH(QString, nume);
        QFETCH(QSize, marime);
        QFETCH(QString, extensie);
        QFETCH(double, durata);
        const QString cale = m_dir.filePath(nume);
        // QFile::copy does not overwrite, so a file already there would make the copy below fail.
        QFile::remove(cale);
        QVERIFY(QFile::copy(m_dir.filePath("sursa/" + sursa), cale));

        const auto pregatire = asteapta(VideoPregatit::pregateste(cale));
        const VideoPregatit &v = pregatire.video;
        QVERIFY(Temporar::esteInauntru(v.fisier));
        // The copy is named by a UUID in capitals without braces, not after the user's file, so
        // two copies of one film do not clash and its variants can be found by the base name
        // alone.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.") + extensie + "$")
                    .match(QFileInfo(v.fisier).fileName())
                    .hasMatch());
        QCOMPARE(QSize(v.latime, v.inaltime), marime);
        // The margin is wider than one picture at 25 a second (0.04 s), since the container's
        // length may follow the sound.
        QVERIFY2(std::abs(v.durata - durata) < 0.06, qPrintable(QString::number(v.durata)));
        // The same number of bytes as the source: the film is copied here, not encoded again.
        QCOMPARE(v.marime, QFileInfo(cale).size());
        QVERIFY(pregatire.coperta.has_value());
        QCOMPARE(pregatire.coperta->size(), marime);
        // Preparing must leave the user's film in place; the deletion that follows takes only the
        // private copy.
        QVERIFY(QFileInfo::exists(cale));
        VideoPregatit::stergeVariantele(v.fisier);
        QVERIFY(!QFileInfo::exists(v.fisier));
    }

    // The quarters read red, green, blue, white before the turn. Turned a quarter to the left, the
    // green top right corner moves to the top left, which gives green, white, red, blue. A cover
    // that ignored the container's rotation would still start with red.
    void copertaRotitaEsteDreapta()
    {
        const auto pregatire = asteapta(VideoPregatit::pregateste(m_rotit));
        QVERIFY(pregatire.coperta);
        QCOMPARE(MediaDeTest::culoriSferturi(*pregatire.coperta), (QStringList{"verde", "alb", "rosu", "albastru"}));
        VideoPregatit::stergeVariantele(pregatire.video.fisier);
    }

    // The extension is checked before anything else happens. The 13-hour-old film would be swept
    // by a successful preparation, so finding it still there, and alone, shows that neither the
    // clean-up nor the copy ran.
    void extensieStrainaNuAtingeNimic()
    {
        const QString folder = golesteTemporar();
        const QString vechi = atinge(folder + "/VECHI.mp4");
        imbatraneste(vechi, 13 * 3600);
        const QString avi = m_dir.filePath("film.avi");
        QFile::copy(m_film, avi);
        try {
            asteapta(VideoPregatit::pregateste(avi));
            QFAIL("a fost pregătit");
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Videoclipul trebuie să fie MP4 sau MOV."));
        }
        QCOMPARE(continut(folder), QStringList{"VECHI.mp4"});
    }

    // A sound-only file with an accepted extension gets past the first check and is refused only
    // for having no picture. The copy has been made by then and stays in the private folder.
    void faraImagineLasaCopia()
    {
        const QString folder = golesteTemporar();
        const QString sunet = m_dir.filePath("sunet.m4v");
        QVERIFY(MediaDeTest::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", "0.2", "-c:a",
                                     "aac", "-f", "mp4", sunet}));
        try {
            asteapta(VideoPregatit::pregateste(sunet));
            QFAIL("a fost pregătit");
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Fișierul nu conține imagine video."));
        }
        const QStringList ramase = continut(folder);
        QCOMPARE(ramase.size(), 1);
        QVERIFY(ramase.first().endsWith(".m4v"));
    }

    // What has no end to read up to, chosen as a film, is refused at once with its name: nothing
    // waits on a pipe for a writer, nothing is copied.
    void ceNuEFisierNuSeCiteste_data() { TeavaDeTest::randuriFaraSfarsit(); }
    void ceNuEFisierNuSeCiteste()
    {
        QFETCH(QString, fel);
        const QString folder = golesteTemporar();
        const QString cale = m_dir.filePath("Cozonac 🇷🇴 👩‍🍳.mp4");
        QFile::remove(cale);
        TeavaDeTest::puneFaraSfarsit(fel, cale);
        QString copiat;
        QString sondat;
        // Opening a pipe for reading can wait forever for a writer, so both calls run under
        // seTermina, which turns a hang into a failed check. The two messages differ in their
        // first half because each names the action that failed.
        QVERIFY(TeavaDeTest::seTermina(
            [&] {
                copiat = textulErorii(VideoPregatit::pregateste(cale));
                try {
                    Film::sondeaza(cale);
                } catch (const Eroare &e) {
                    sondat = e.errorDescription();
                }
            },
            {cale}));
        QCOMPARE(copiat, QStringLiteral("Filmul nu a putut fi copiat: „Cozonac 🇷🇴 👩‍🍳.mp4” nu este un fișier obișnuit."));
        QCOMPARE(sondat, QStringLiteral("Filmul nu poate fi deschis: „Cozonac 🇷🇴 👩‍🍳.mp4” nu este un fișier obișnuit."));
        QVERIFY(continut(folder).isEmpty());
    }

    // One byte in a file named .mp4 passes the check of the extension, so the failure comes from
    // reading it and arrives as EroareFilm, not EroareConexiune. Only a non-empty text is asked
    // for, since the wording is not fixed here.
    void fisierCareNuEFilmDaEroareaBibliotecii()
    {
        const QString text = m_dir.filePath("text.mp4");
        atinge(text);
        try {
            asteapta(VideoPregatit::pregateste(text));
            QFAIL("a fost pregătit");
        } catch (const Film::EroareFilm &e) {
            QVERIFY(!e.errorDescription().isEmpty());
        }
    }

    // Preparing a film also sweeps the private folder. Ages of 13 and 11 hours stand on either
    // side of the limit; the extension is matched whatever its case, as vechi2.MOV shows. An old
    // picture file and an old film outside the folder must both survive.
    void curatareaAtingeDoarFilmeVechiDinFolderulPrivat()
    {
        const QString folder = golesteTemporar();
        const QString afara = m_dir.filePath("afara");
        for (const char *nume : {"vechi.mp4", "vechi2.MOV", "vechi3.m4v", "vechi.jpg"})
            imbatraneste(atinge(folder + "/" + nume), 13 * 3600);
        imbatraneste(atinge(folder + "/proaspat.mp4"), 11 * 3600);
        imbatraneste(atinge(afara + "/al-utilizatorului.mp4"), 13 * 3600);

        const auto pregatire = asteapta(VideoPregatit::pregateste(m_film));
        QStringList ramase = continut(folder);
        // The new copy has a random name, so it is taken out of the list before the comparison.
        ramase.removeAll(QFileInfo(pregatire.video.fisier).fileName());
        QCOMPARE(ramase, (QStringList{"proaspat.mp4", "vechi.jpg"}));
        QCOMPARE(continut(afara), QStringList{"al-utilizatorului.mp4"});
    }

    // A copy that kept its source's three-day-old time would be swept by the next preparation,
    // perhaps while still in use. So the copy must carry a fresh time, and a second preparation,
    // which runs the clean-up again, must leave the first copy alone.
    void copiaUnuiFilmVechiSupravietuiesteCuratarii()
    {
        golesteTemporar();
        const QString vechi = m_dir.filePath("vechi/film.mp4");
        QDir().mkpath(m_dir.filePath("vechi"));
        QFile::remove(vechi);
        QVERIFY(QFile::copy(m_film, vechi));
        imbatraneste(vechi, 3 * 24 * 3600);

        const auto prima = asteapta(VideoPregatit::pregateste(vechi));
        QVERIFY(QFileInfo(prima.video.fisier).lastModified().secsTo(QDateTime::currentDateTime()) < 600);
        const auto adoua = asteapta(VideoPregatit::pregateste(vechi));
        QVERIFY(QFileInfo::exists(prima.video.fisier));
        QVERIFY(QFileInfo::exists(adoua.video.fisier));
    }

    // A variant is the base name followed by a dot, so for "U.mov" the names "U-final.mov",
    // "UU.1080x1920.mp4" and "Ux.mp4" belong to others and stay. stergeVariantele also removes
    // U.mov itself; stergeDublurile keeps it and drops only what was made from it.
    void stergerileActioneazaDupaNumeleExact_data()
    {
        QTest::addColumn<bool>("toate");
        QTest::addColumn<QStringList>("ramase");
        QTest::newRow("stergeVariantele") << true
                                          << QStringList{"U-final.mov", "UU.1080x1920.mp4", "Ux.mp4", "alt.mp4", "story-final.mov"};
        QTest::newRow("stergeDublurile") << false
                                         << QStringList{"U-final.mov", "U.mov", "UU.1080x1920.mp4", "Ux.mp4", "alt.mp4",
                                                        "story-final.mov"};
    }
    void stergerileActioneazaDupaNumeleExact()
    {
        QFETCH(bool, toate);
        QFETCH(QStringList, ramase);
        const QString folder = golesteTemporar();
        for (const char *nume : {"U.mov", "U.1080x1920.mp4", "U.1080x1350-0.5000-0.4000-1.200.mp4", "U-final.mov",
                                    "UU.1080x1920.mp4", "Ux.mp4", "alt.mp4", "story-final.mov"})
            atinge(folder + "/" + nume);
        if (toate)
            VideoPregatit::stergeVariantele(folder + "/U.mov");
        else
            VideoPregatit::stergeDublurile(folder + "/U.mov");
        QCOMPARE(continut(folder), ramase);
    }

    // A path outside the private folder only lends its base name: variants of "story" are looked
    // for in the private folder, and nothing beside the user's film is touched, not even a file
    // named just like a variant. This holds for both ways of deleting.
    void filmulUtilizatoruluiNuEsteNiciodataSters_data()
    {
        QTest::addColumn<bool>("toate");
        QTest::newRow("stergeVariantele") << true;
        QTest::newRow("stergeDublurile") << false;
    }
    void filmulUtilizatoruluiNuEsteNiciodataSters()
    {
        QFETCH(bool, toate);
        const QString folder = golesteTemporar();
        const QString alUtilizatorului = m_dir.filePath("utilizator");
        const QStringList ai{"story.mov", "story.1080x1920.mp4", "story-final.mov"};
        for (const QString &nume : ai)
            atinge(alUtilizatorului + "/" + nume);
        atinge(folder + "/story.1080x1920.mp4");
        atinge(folder + "/story-final.mov");
        if (toate)
            VideoPregatit::stergeVariantele(alUtilizatorului + "/story.mov");
        else
            VideoPregatit::stergeDublurile(alUtilizatorului + "/story.mov");
        QCOMPARE(continut(alUtilizatorului), (QStringList{"story-final.mov", "story.1080x1920.mp4", "story.mov"}));
        QCOMPARE(continut(folder), QStringList{"story-final.mov"});
    }

    // The name ".mov" has an empty base, so a search for base plus dot would match every hidden
    // file. Both files here begin with a dot and must stay.
    void numeFaraBazaNuStergeNimic()
    {
        const QString folder = golesteTemporar();
        atinge(folder + "/.ascuns");
        atinge(folder + "/.mov.mp4");
        VideoPregatit::stergeVariantele(folder + "/.mov");
        QCOMPARE(continut(folder).size(), 2);
    }

    void incadrareaScrieFilmulCerut_data()
    {
        QTest::addColumn<QString>("sursa");
        QTest::addColumn<double>("raport");
        QTest::addColumn<std::optional<Incadrare>>("incadrare");
        QTest::addColumn<QSize>("marime");
        QTest::addColumn<int>("rata");
        QTest::addColumn<bool>("sunet");
        QTest::addColumn<QStringList>("sferturi");
        QTest::addColumn<QString>("sufix");
        // Pictures out and their length: the source's length, the last picture included, at the
        // output's rate (the 12-a-second quarters come out at 24).
        QTest::addColumn<int>("cadre");
        QTest::addColumn<double>("durata");
        // 0.4 s at 25 pictures a second is 10 pictures. This film has no coloured quarters, so the
        // list of colours is empty and that check is skipped.
        QTest::newRow("9:16 fara incadrare, cu sunet") << QStringLiteral("film.mp4") << 0.5625 << std::optional<Incadrare>()
                                                       << QSize(1080, 1920) << 25 << true << QStringList() << QStringLiteral(".1080x1920.mp4")
                                                       << 10 << 0.4;
        // The centred square of a 320x180 film runs from x = 70 to 250, with its middle at 160,
        // where the quarters meet, so all four colours stay in their places. The 12-a-second
        // source has 3 pictures in 0.25 s, and at 24 a second they become 6.
        QTest::newRow("1:1 centrat pastreaza sferturile") << QStringLiteral("sferturi.mp4") << 1.0 << std::optional<Incadrare>()
                                                          << QSize(1080, 1080) << 24 << false
                                                          << QStringList{"rosu", "verde", "albastru", "alb"} << QStringLiteral(".1080x1080.mp4")
                                                          << 6 << 0.25;
        // Doubling the zoom shrinks the 180x180 square to 90x90. Pushed into the top left corner
        // it lies wholly inside the red quarter, which is 160x90, so every quarter of the result
        // is red.
        QTest::newRow("1:1 marit in coltul rosu") << QStringLiteral("sferturi.mp4") << 1.0 << std::optional(Incadrare{{0, 0}, 2, std::nullopt})
                                                  << QSize(1080, 1080) << 24 << false
                                                  << QStringList{"rosu", "rosu", "rosu", "rosu"} << QStringLiteral(".1080x1080-0.0000-0.0000-2.000.mp4")
                                                  << 6 << 0.25;
        // Upright, this film is 180x320, already 9:16, so nothing is cut off and the quarters come
        // out as on its cover.
        QTest::newRow("rotit la 9:16") << QStringLiteral("rotit.mov") << 0.5625 << std::optional<Incadrare>()
                                       << QSize(1080, 1920) << 24 << false
                                       << QStringList{"verde", "alb", "rosu", "albastru"} << QStringLiteral(".1080x1920.mp4")
                                       << 6 << 0.25;
    }
    void incadrareaScrieFilmulCerut()
    {
        QFETCH(QString, sursa);
        QFETCH(double, raport);
        QFETCH(std::optional<Incadrare>, incadrare);
        QFETCH(QSize, marime);
        QFETCH(int, rata);
        QFETCH(bool, sunet);
        QFETCH(QStringList, sferturi);
        QFETCH(QString, sufix);
        QFETCH(int, cadre);
        QFETCH(double, durata);
        const auto pregatire = asteapta(VideoPregatit::pregateste(m_dir.filePath("sursa/" + sursa)));
        const QString copie = pregatire.video.fisier;
        const QString iesire = asteapta(VideoPregatit::incadreaza(copie, incadrare, raport));

        // The variant lies beside the private copy, with the copy's base name, and ends in .mp4
        // even when the source was a .mov.
        QCOMPARE(iesire, QFileInfo(copie).absolutePath() + "/" + QFileInfo(copie).completeBaseName() + sufix);
        const Film::Sonda sonda = Film::sondeaza(iesire);
        QCOMPARE(sonda.dreapta(), marime);
        QCOMPARE(sonda.codecVideo, QStringLiteral("h264"));
        QCOMPARE(sonda.formatPixeli, QStringLiteral("yuv420p"));
        QCOMPARE(sonda.rataNominala, double(rata));
        QCOMPARE(sonda.areAudio, sunet);
        if (sunet)
            QCOMPARE(sonda.codecAudio, QStringLiteral("aac"));
        QVERIFY2(std::abs(sonda.durata - durata) < 0.06, qPrintable(QString::number(sonda.durata)));
        // The container's length above gets a loose margin because it may follow the sound; the
        // pictures themselves must add up to the source's length within a millisecond, so none is
        // lost or added at the end.
        const auto [numar, lungime] = cadreSiLungime(iesire);
        QCOMPARE(numar, cadre);
        QVERIFY2(std::abs(lungime - durata) < 1e-3, qPrintable(QString::number(lungime)));
        const QStringList cutii = MediaDeTest::cutiiMp4(iesire);
        // The index (moov) has to come before the media data (mdat), so that a player can start
        // before it has the whole file.
        QVERIFY2(cutii.contains("moov") && cutii.indexOf("moov") < cutii.indexOf("mdat"), qPrintable(cutii.join(',')));
        if (!sferturi.isEmpty())
            QCOMPARE(MediaDeTest::culoriSferturi(Film::cadruLa(iesire, 0.1)), sferturi);
        VideoPregatit::stergeVariantele(copie);
        // Deleting the variants of the copy must take this output along, which ties the name
        // written to the name searched for.
        QVERIFY(!QFileInfo::exists(iesire));
    }

    // Checks in the written file itself that the nominal rate stays within 24 and 60, not only in
    // the sum that rataCadrelor tests.
    void rataNominalaEsteTinutaIntre24Si60_data()
    {
        QTest::addColumn<double>("sursa");
        QTest::addColumn<double>("iesire");
        QTest::newRow("10 devine 24") << 10.0 << 24.0;
        QTest::newRow("120 devine 60") << 120.0 << 60.0;
    }
    void rataNominalaEsteTinutaIntre24Si60()
    {
        QFETCH(double, sursa);
        QFETCH(double, iesire);
        const QString film = MediaDeTest::film(m_dir.filePath(QStringLiteral("rata%1.mp4").arg(sursa)), {160, 90}, 0.25, sursa, false);
        const QString variant = asteapta(VideoPregatit::incadreaza(film, std::nullopt, 1.0));
        QCOMPARE(Film::sondeaza(variant).rataNominala, iesire);
        // The source is no private copy, so the variant carries its plain name and is removed by
        // hand.
        QFile::remove(variant);
    }

    // A film framed straight from the user's folder gets its variant in the private folder, under
    // its own base name. The source folder must look the same after writing and again after
    // stergeVariantele, which here is given the user's film itself.
    void filmulUtilizatoruluiNuPrimesteVecini()
    {
        const QString folder = m_dir.filePath("sursa");
        const QStringList inainte = continut(folder);
        const QString iesire = asteapta(VideoPregatit::incadreaza(m_film, std::nullopt, 0.8));
        QVERIFY(Temporar::esteInauntru(iesire));
        QCOMPARE(QFileInfo(iesire).fileName(), QStringLiteral("film.1080x1350.mp4"));
        QCOMPARE(continut(folder), inainte);
        VideoPregatit::stergeVariantele(m_film);
        QVERIFY(!QFileInfo::exists(iesire));
        QCOMPARE(continut(folder), inainte);
    }

    void aDouaIncadrareInlocuiestePrima()
    {
        const QString prima = asteapta(VideoPregatit::incadreaza(m_sferturi, std::nullopt, 1.0));
        // The first output is made an hour old, so a second one can be told from it by time; two
        // files written close together might otherwise look alike.
        imbatraneste(prima, 3600);
        const QDateTime imbatranit = QFileInfo(prima).lastModified();
        const auto versiuneVeche = Fisiere::versiune(prima);
        // The same film, framing and ratio give the same path, so this run meets a file that
        // already exists and has to put a new one in its place.
        const QString adoua = asteapta(VideoPregatit::incadreaza(m_sferturi, std::nullopt, 1.0));
        QCOMPARE(adoua, prima);
        // A file of its own, not the aged one, so the clean-up by age leaves it alone.
        QVERIFY(Fisiere::versiune(adoua) != versiuneVeche);
        QVERIFY(QFileInfo(adoua).lastModified() != imbatranit);
        QFile::remove(adoua);
    }

    void anulareaNuLasaFisier()
    {
        // The flag is set before the work starts, so the run must stop with Anulare. It is shared,
        // so the task and the caller look at the same value.
        auto anulat = std::make_shared<std::atomic_bool>(true);
        const QString asteptat = Temporar::folder() + "/film.1080x1920.mp4";
        // This variant's name is predictable, so a file from another test could already be there;
        // removing it makes its absence below the result of this run.
        QFile::remove(asteptat);
        try {
            asteapta(VideoPregatit::incadreaza(m_film, std::nullopt, 0.5625, anulat));
            QFAIL("nu a fost anulat");
        } catch (const Anulare &) {
        }
        QVERIFY(!QFileInfo::exists(asteptat));
    }

    // NaN slips through range checks written with < or >, and no picture size can be worked out
    // from it, so it must end in a readable error and not in a film of nonsense size.
    void raportNevalidEsteRefuzat()
    {
        try {
            asteapta(VideoPregatit::incadreaza(m_film, std::nullopt, std::nan("")));
            QFAIL("a fost încadrat");
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Filmul nu poate fi pregătit pentru rețele."));
        }
    }

    void filmHdrIeseInCulori8Biti()
    {
        const QString hdr = MediaDeTest::filmHdr(m_dir.filePath("hdr.mp4"), {64, 36}, 0.2);
        QVERIFY(!hdr.isEmpty());
        QCOMPARE(Film::sondeaza(hdr).formatPixeli, QStringLiteral("yuv420p10le"));
        // Read without tone mapping, the bright white would come out a dull grey of about 190.
        QVERIFY2(Film::cadruLa(hdr, 0).pixelColor(32, 18).value() > 240,
                 qPrintable(QDebug::toString(Film::cadruLa(hdr, 0).pixelColor(32, 18))));
        // 64x36 is already 16:9, so nothing is cut off; only the size, the colour range and the
        // bit depth change.
        const QString iesire = asteapta(VideoPregatit::incadreaza(hdr, std::nullopt, 16.0 / 9.0));
        const Film::Sonda sonda = Film::sondeaza(iesire);
        QCOMPARE(sonda.formatPixeli, QStringLiteral("yuv420p"));
        QCOMPARE(sonda.dreapta(), QSize(1920, 1080));
        const QColor culoare = Film::cadruLa(iesire, 0.1, QSize(320, 180)).pixelColor(160, 90);
        // Bright alone is not enough: the low saturation also rules out a white that has picked up
        // a tint in the conversion.
        QVERIFY2(culoare.value() > 240 && culoare.hsvSaturation() < 20, qPrintable(QDebug::toString(culoare)));
        QFile::remove(iesire);
    }

    // The picture wanted is the one on screen at that second, not the nearest one: 0.499 is still
    // red, though the green begins only a thousandth later. Times past the end give the last
    // picture; negative times and NaN give the first.
    void cadrulExactLaSecunda_data()
    {
        QTest::addColumn<double>("secunda");
        QTest::addColumn<QString>("culoare");
        QTest::newRow("inceput") << 0.0 << QStringLiteral("rosu");
        QTest::newRow("ultimul rosu") << 0.45 << QStringLiteral("rosu");
        QTest::newRow("chiar inainte de verde") << 0.499 << QStringLiteral("rosu");
        QTest::newRow("primul verde") << 0.5 << QStringLiteral("verde");
        QTest::newRow("dupa sfarsit") << 5.0 << QStringLiteral("verde");
        QTest::newRow("negativ") << -1.0 << QStringLiteral("rosu");
        QTest::newRow("NaN") << std::nan("") << QStringLiteral("rosu");
    }
    void cadrulExactLaSecunda()
    {
        QFETCH(double, secunda);
        QFETCH(QString, culoare);
        const QImage cadru = asteapta(VideoPregatit::extrageCadrul(m_rosuVerde, secunda));
        QCOMPARE(cadru.size(), QSize(64, 36));
        // The whole picture has one colour, so its first quarter is enough.
        QCOMPARE(MediaDeTest::culoriSferturi(cadru).first(), culoare);
    }

    // A file that cannot be read must raise EroareFilm, and not come back as an empty image that a
    // caller could take for a picture.
    void cadrulUnuiFisierStricatEsteEroare()
    {
        const QString text = atinge(m_dir.filePath("stricat.mov"));
        QVERIFY_THROWS_EXCEPTION(Film::EroareFilm, asteapta(VideoPregatit::extrageCadrul(text, 0)));
    }
};

CORVALINA_TEST_MAIN(TestVideoPregatit)
#include "tst_videopregatit.moc"
