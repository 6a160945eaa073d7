/*
 * Drives one SchitaPostare, the in-memory draft of a post, through its setters and actions and
 * checks the state it answers with and the change signals it sends. Each test builds its own
 * draft, so drafts share nothing; what the tests share is the temporary folder and the time zone
 * fixed at start. Functions ending in _data fill a table of rows, and the function of the same
 * name runs once per row. Work the draft does in the background is waited for through the event
 * loop before its results are read. The last tests take real files through the draft and a saved
 * draft there and back.
 */
#include "model/proportiiretele.h"
#include "editor/schitapostare.h"
#include "fondocupatdetest.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "platform/temporar.h"
#include "model/ciornapostare.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <ctime>
#include <functional>

// The zone must be fixed before anything reads it, so the clock changes below are known.
static const bool fusOrarSchita = [] {
    // The constant exists so that this lambda runs during static initialisation, before main.
    // tzset makes the C library read TZ again; setting the variable alone may leave an already
    // loaded zone in use.
    qputenv("TZ", "Europe/Bucharest");
    tzset();
    return true;
}();

using Atribuire = std::function<void(SchitaPostare &)>;
// QTest columns carry their values as metatypes. Declaring the element type is enough for the
// QList<FotoSchita> columns below as well.
Q_DECLARE_METATYPE(FotoSchita)

namespace {

// Builds a photo as it is before preparation: id, source and picture are set, pregatita and
// decupaje are not. Each call makes a new id, so a test that needs the photo again must keep the
// object, not ask for the same name twice. The pixels are never filled in, so only the size may be
// relied on.
FotoSchita fotoCu(const QString &nume)
{
    FotoSchita foto;
    foto.id = QUuid::createUuid();
    foto.sursa = QStringLiteral("/Poze/") + nume + QStringLiteral(".jpg");
    foto.imagine = QImage(4, 3, QImage::Format_RGB32);
    return foto;
}

// Takes the photo by value, so the caller's copy stays unprepared while the result keeps its id.
// The 3 x 3 crop is the largest square in a 4 x 3 picture. Nothing here writes /tmp/x.jpg; the
// path is just a value.
FotoSchita gata(FotoSchita foto)
{
    foto.pregatita = ImaginePregatita{QStringLiteral("/tmp/x.jpg"), 4, 3};
    foto.decupaje.insert(Proportie::r1x1, QImage(3, 3, QImage::Format_RGB32));
    foto.intreaga = foto.imagine;
    return foto;
}

// Reduces the photos to short names in list order, so that "/Poze/a.jpg" gives "a" and orders
// compare as plain string lists. A photo without a source gives an empty string, which keeps the
// length equal to the number of photos.
QStringList sursele(const QList<FotoSchita> &fotografii)
{
    QStringList rezultat;
    for (const FotoSchita &foto : fotografii)
        rezultat << QFileInfo(foto.sursa.value_or(QString())).baseName();
    return rezultat;
}

} // namespace

// Qt Test runs the private slots one after another on a single object, so m_dir lasts for the
// whole run. Files written there by different tests need different names.
class TestSchitaPostare : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void oSchitaNoua()
    {
        SchitaPostare schita;
        // Four networks are chosen from the start, the others have to be added. The comparison is
        // between sets, so order plays no part.
        QCOMPARE(schita.alese(), (QSet<Retea>{Retea::facebook, Retea::instagram, Retea::linkedin, Retea::googleBusiness}));
        QCOMPARE(schita.tip(), TipMedia::foto);
        QCOMPARE(schita.mod(), ModPublicare::acum);
        QVERIFY(schita.listaFotografii().isEmpty());
        QVERIFY(!schita.areContinut());
        // With no photos the answer is false, not true by default, so an empty draft does not
        // count as ready.
        QVERIFY(!schita.fotografiileSuntGata());
        // Blanks are content all the same.
        schita.setCuvinte(QStringLiteral(" "));
        QVERIFY(schita.areContinut());
    }

    // The rows follow one rule: add 30 minutes to the present moment, then take the first whole
    // hour strictly after that. 10:29 becomes 10:59 and gives 11:00, 10:31 becomes 11:01 and gives
    // 12:00, and 23:45 on 31 December becomes 00:15 and gives 01:00 in the new year.
    void momentulPropus_data()
    {
        QTest::addColumn<QDateTime>("acum");
        QTest::addColumn<QDateTime>("asteptat");
        // Qt::LocalTime is read in the zone set at the top, without which the clock change rows
        // would depend on the machine.
        const auto local = [](int an, int luna, int zi, int ora, int minut) {
            return QDateTime(QDate(an, luna, zi), QTime(ora, minut), Qt::LocalTime);
        };
        QTest::newRow("10:29") << local(2025, 5, 14, 10, 29) << local(2025, 5, 14, 11, 0);
        QTest::newRow("10:31") << local(2025, 5, 14, 10, 31) << local(2025, 5, 14, 12, 0);
        // 11:00 itself is not after 11:00.
        QTest::newRow("10:30 fix") << local(2025, 5, 14, 10, 30) << local(2025, 5, 14, 12, 0);
        QTest::newRow("23:45 trece in ziua urmatoare") << local(2025, 12, 31, 23, 45) << local(2026, 1, 1, 1, 0);
        // 30 March 2025: 03:00-04:00 does not exist in Bucharest.
        QTest::newRow("ora sarita") << local(2025, 3, 30, 2, 15)
                                    << QDateTime::fromString(QStringLiteral("2025-03-30T04:00:00+03:00"), Qt::ISODate);
        // 01:29 becomes 01:59, so the answer is 02:00, still in winter time and before the jump.
        // The expected values near a clock change carry their offset, so they name one instant
        // without help from the zone rules.
        QTest::newRow("dupa ora sarita") << local(2025, 3, 30, 1, 29)
                                         << QDateTime::fromString(QStringLiteral("2025-03-30T02:00:00+02:00"), Qt::ISODate);
        // 26 October 2025: 03:00-04:00 happens twice; from its first 03:20 the next whole hour
        // on the wall clock is 04:00, after the second pass.
        QTest::newRow("ora repetata") << QDateTime::fromString(QStringLiteral("2025-10-26T02:50:00+03:00"), Qt::ISODate)
                                      << QDateTime::fromString(QStringLiteral("2025-10-26T04:00:00+02:00"), Qt::ISODate);
    }
    // The present moment is handed to the constructor, so the real clock is not involved.
    // Milliseconds since the epoch are compared because a local time and one with a fixed offset
    // must match when they mean the same instant, and because they tell the two passes of a
    // repeated hour apart.
    void momentulPropus()
    {
        QFETCH(QDateTime, acum);
        QFETCH(QDateTime, asteptat);
        const SchitaPostare schita(acum);
        QCOMPARE(schita.cand().toMSecsSinceEpoch(), asteptat.toMSecsSinceEpoch());
    }

    // Each row names a signal, an assignment made beforehand, the assignment under test and
    // whether that one must signal. Together the rows fix what counts as the same value for each
    // kind of property, which code listening to these signals depends on.
    void notificare_data()
    {
        QTest::addColumn<QByteArray>("semnal");
        QTest::addColumn<Atribuire>("inainte");
        QTest::addColumn<Atribuire>("atribuire");
        QTest::addColumn<bool>("anunta");

        const Atribuire nimic = [](SchitaPostare &) {};
        const QImage imagine = MediaDeTest::sferturi(QSize(8, 8));
        const QString titlu = QStringLiteral("Toamnă la Brașov 🇷🇴 👩‍👩‍👧");

        QTest::newRow("acelasi text") << QByteArray("titluChanged()")
                                      << Atribuire([=](SchitaPostare &s) { s.setTitlu(titlu); })
                                      << Atribuire([=](SchitaPostare &s) { s.setTitlu(QString(titlu)); }) << false;
        QTest::newRow("alt text") << QByteArray("titluChanged()") << nimic
                                  << Atribuire([=](SchitaPostare &s) { s.setTitlu(titlu); }) << true;
        QTest::newRow("acelasi caz") << QByteArray("tipChanged()") << nimic
                                     << Atribuire([](SchitaPostare &s) { s.setTip(TipMedia::foto); }) << false;
        // The same four networks as in a new draft, listed in another order: a set has no order,
        // so this is no change.
        QTest::newRow("aceiasi membri") << QByteArray("aleseChanged()") << nimic
                                        << Atribuire([](SchitaPostare &s) {
                                               s.setAlese({Retea::googleBusiness, Retea::linkedin, Retea::instagram,
                                                           Retea::facebook});
                                           })
                                        << false;
        // On 1 June Bucharest is three hours ahead of UTC, so 10:00 local and 07:00 UTC are the
        // same instant and nothing is announced.
        QTest::newRow("aceeasi clipa in alt fus")
            << QByteArray("candChanged()")
            << Atribuire([](SchitaPostare &s) { s.setCand(QDateTime(QDate(2025, 6, 1), QTime(10, 0), Qt::LocalTime)); })
            << Atribuire([](SchitaPostare &s) { s.setCand(QDateTime(QDate(2025, 6, 1), QTime(7, 0), Qt::UTC)); }) << false;
        QTest::newRow("acelasi obiect imagine")
            << QByteArray("cadruVideoChanged()") << Atribuire([=](SchitaPostare &s) { s.setCadruVideo(imagine); })
            << Atribuire([=](SchitaPostare &s) { s.setCadruVideo(imagine); }) << false;
        // QImage's own == compares pixels and would find these two equal. The signal is expected
        // all the same, so pictures count as the same only when they share one image object, as in
        // the row above; copy() makes a separate one.
        QTest::newRow("aceiasi pixeli, alt obiect")
            << QByteArray("cadruVideoChanged()") << Atribuire([=](SchitaPostare &s) { s.setCadruVideo(imagine); })
            << Atribuire([=](SchitaPostare &s) { s.setCadruVideo(imagine.copy()); }) << true;
        QTest::newRow("aceeasi banda") << QByteArray("bandaChanged()")
                                       << Atribuire([=](SchitaPostare &s) { s.setBanda({imagine, imagine}); })
                                       << Atribuire([=](SchitaPostare &s) { s.setBanda({imagine, imagine}); }) << false;
        // The map has the same key and equal pixels, yet a different image object under the key is
        // a change. Comparing keys alone would miss a cover that was replaced.
        QTest::newRow("coperte pe aceleasi chei, alt obiect")
            << QByteArray("coperteFilmFeedChanged()")
            << Atribuire([=](SchitaPostare &s) { s.setCoperteFilmFeed({{QStringLiteral("/c.jpg"), imagine}}); })
            << Atribuire([=](SchitaPostare &s) { s.setCoperteFilmFeed({{QStringLiteral("/c.jpg"), imagine.copy()}}); })
            << true;
        QTest::newRow("acelasi numar") << QByteArray("secundaCopertaChanged()")
                                       << Atribuire([](SchitaPostare &s) { s.setSecundaCoperta(2.5); })
                                       << Atribuire([](SchitaPostare &s) { s.setSecundaCoperta(2.5); }) << false;
        // NaN is not equal even to itself, so a plain comparison sees a change each time, also
        // when NaN replaces NaN.
        QTest::newRow("NaN anunta mereu") << QByteArray("storySecundaChanged()")
                                          << Atribuire([](SchitaPostare &s) { s.setStorySecunda(std::nan("")); })
                                          << Atribuire([](SchitaPostare &s) { s.setStorySecunda(std::nan("")); }) << true;
        QTest::newRow("aceleasi variante")
            << QByteArray("varianteChanged()")
            << Atribuire([](SchitaPostare &s) { s.setVariante({{Retea::x, VariantaText{{}, QStringLiteral("👍🏽"), {}}}}); })
            << Atribuire([](SchitaPostare &s) { s.setVariante({{Retea::x, VariantaText{{}, QStringLiteral("👍🏽"), {}}}}); })
            << false;
        // These five properties announce each assignment, even when they are given back their own
        // present value. Listeners must therefore not take these signals as proof that something
        // differs.
        for (const char *semnal : {"fotografiiChanged()", "fotografiiFormatChanged()", "dinCampanieChanged()",
                                   "postareDirectaChanged()", "videoChanged()"}) {
            // Picks the setter by the start of the signal name. One more letter is needed to tell
            // "fotografiiC" from "fotografiiF", and what matches no branch falls through to
            // setVideo, so a new name in the list needs its own branch. The captured pointer is to
            // a string literal, which is still there when the row runs later.
            const Atribuire aceeasi = [semnal](SchitaPostare &s) {
                const QByteArray nume(semnal);
                if (nume.startsWith("fotografiiC"))
                    s.setFotografii(s.listaFotografii());
                else if (nume.startsWith("fotografiiF"))
                    s.setFotografiiFormat(s.fotografiiFormat());
                else if (nume.startsWith("dinCampanie"))
                    s.setDinCampanie(s.dinCampanie());
                else if (nume.startsWith("postareDirecta"))
                    s.setPostareDirecta(s.postareDirecta());
                else
                    s.setVideo(s.video());
            };
            QTest::newRow(semnal) << QByteArray(semnal) << nimic << aceeasi << true;
        }
    }
    void notificare()
    {
        QFETCH(QByteArray, semnal);
        QFETCH(Atribuire, inainte);
        QFETCH(Atribuire, atribuire);
        QFETCH(bool, anunta);
        SchitaPostare schita;
        inainte(schita);
        // The spy is made after the first assignment, so signals from the setup are not counted.
        // The "2" is the mark that the SIGNAL macro puts before a signature, and the string form
        // of QSignalSpy expects it.
        QSignalSpy spion(&schita, QByteArray("2" + semnal).constData());
        // A misspelt signal would leave the spy at zero, and the rows that expect silence would
        // pass for the wrong reason.
        QVERIFY(spion.isValid());
        atribuire(schita);
        QCOMPARE(spion.count(), anunta ? 1 : 0);
    }

    // Players are compared by pointer: the same shared pointer again is silent, an empty one is a
    // change. The count runs on between the two checks, from 0 to 1.
    void acelasiPlayerNuAnunta()
    {
        SchitaPostare schita;
        const QSharedPointer<PlayerFilm> player(new PlayerFilm(QStringLiteral("/nu/exista.mp4")));
        schita.setPlayerPrevizualizare(player);
        QSignalSpy spion(&schita, &SchitaPostare::playerPrevizualizareChanged);
        schita.setPlayerPrevizualizare(player);
        QCOMPARE(spion.count(), 0);
        schita.setPlayerPrevizualizare({});
        QCOMPARE(spion.count(), 1);
    }

    // Ready means at least one photo, and each photo both prepared and cropped, in the main list
    // as well as in the sets kept per format. Each false row breaks just one of these conditions.
    void fotografiileSuntGata_data()
    {
        QTest::addColumn<QList<FotoSchita>>("fotografii");
        QTest::addColumn<QList<FotoSchita>>("format");
        QTest::addColumn<bool>("asteptat");
        const FotoSchita a = fotoCu(QStringLiteral("a"));
        const FotoSchita b = fotoCu(QStringLiteral("b"));
        // Prepared, with its whole picture present, but without any crop, to show that pregatita
        // alone is not enough.
        FotoSchita faraDecupaje = gata(b);
        faraDecupaje.decupaje.clear();
        QTest::newRow("fara fotografii") << QList<FotoSchita>{} << QList<FotoSchita>{} << false;
        QTest::newRow("toate gata") << QList<FotoSchita>{gata(a), gata(b)} << QList<FotoSchita>{gata(a)} << true;
        QTest::newRow("una nepregatita") << QList<FotoSchita>{gata(a), b} << QList<FotoSchita>{} << false;
        QTest::newRow("pregatita fara decupaje") << QList<FotoSchita>{gata(a), faraDecupaje} << QList<FotoSchita>{} << false;
        // The main list is ready here; the unprepared photo sits in the 9:16 set and still holds
        // the whole draft back.
        QTest::newRow("una din setul de format") << QList<FotoSchita>{gata(a)} << QList<FotoSchita>{gata(a), b} << false;
    }
    void fotografiileSuntGata()
    {
        QFETCH(QList<FotoSchita>, fotografii);
        QFETCH(QList<FotoSchita>, format);
        QFETCH(bool, asteptat);
        SchitaPostare schita;
        schita.setFotografii(fotografii);
        if (!format.isEmpty())
            schita.setFotografiiFormat({{Proportie::r9x16, format}});
        QCOMPARE(schita.fotografiileSuntGata(), asteptat);
    }

    // Story and feed film depend on the media type as well as on their own values. With the values
    // set, both answers are true for a photo post and turn false once the type is video. A target
    // for one network says nothing about another, hence the false for Facebook.
    void storySiFilmFeedDoarLaFotografii()
    {
        SchitaPostare schita;
        schita.setStory(QStringLiteral("/Filme/story 🎬.mp4"));
        schita.setTinteFilmFeed({{Retea::instagram, QStringLiteral("instagramReel")}});
        QVERIFY(schita.areStory());
        QVERIFY(schita.areFilmFeed(Retea::instagram));
        QVERIFY(!schita.areFilmFeed(Retea::facebook));
        schita.setTip(TipMedia::video);
        QVERIFY(!schita.areStory());
        QVERIFY(!schita.areFilmFeed(Retea::instagram));
    }

    void secundaStoryFaraFilmSchimbaDoarSecunda()
    {
        SchitaPostare schita;
        QSignalSpy coperta(&schita, &SchitaPostare::storyCopertaNouaChanged);
        schita.alegeSecundaStory(4.5);
        QCOMPARE(schita.storySecunda(), 4.5);
        // A count of zero means something only after a stray result has had its chance to arrive:
        // first the background work must end, then the events it may have posted must be handled.
        asteaptaFondurileDeTest();
        QCoreApplication::processEvents();
        QCOMPARE(coperta.count(), 0);
        QVERIFY(!schita.storyCopertaNoua());
    }

    // Two seconds are chosen before the event loop runs again, and just the later one may give a
    // cover. Otherwise a slow first extraction could overwrite the newer choice.
    void ultimaSecundaStoryCastiga()
    {
        const QString film = MediaDeTest::filmRosuVerde(m_dir.filePath(QStringLiteral("story roșu-verde.mp4")));
        QVERIFY(!film.isEmpty());
        SchitaPostare schita;
        schita.setStory(film);
        QSignalSpy coperta(&schita, &SchitaPostare::storyCopertaNouaChanged);
        schita.alegeSecundaStory(0.1); // red
        schita.alegeSecundaStory(0.8); // green
        QTRY_VERIFY(schita.storyCopertaNoua().has_value());
        // The first cover to arrive does not end the test. Waiting for the remaining work and then
        // running the loop several times lets a late result of the 0.1 choice show up as a second
        // signal or as a red picture.
        asteaptaFondurileDeTest();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(coperta.count(), 1);
        const QColor culoare = schita.storyCopertaNoua()->pixelColor(32, 18);
        // Limits are used instead of an exact green because a decoded video frame need not return
        // the exact colour that went in.
        QVERIFY2(culoare.green() > 200 && culoare.red() < 60, qPrintable(culoare.name()));
    }

    // The folder alone has no date; the date comes from campanie.json inside it. Before that file
    // exists the result is empty, which callers must handle.
    void dataModificariiCampaniei()
    {
        const QString folder = m_dir.filePath(QStringLiteral("Campanii/Crăciun 🎄"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!dataModificareCampanie(folder));
        QFile fisier(folder + QStringLiteral("/campanie.json"));
        QVERIFY(fisier.open(QIODevice::WriteOnly));
        fisier.write("{}");
        // Closing writes out the buffered bytes, so the modification time no longer moves between
        // the two readings of it.
        fisier.close();
        const auto data = dataModificareCampanie(folder);
        QVERIFY(data);
        QCOMPARE(*data, QFileInfo(fisier).lastModified());
    }

    // The numbers are positions in the list a, b, c, d, and -1 stands for an id that no photo has.
    // Deleting the shown photo c shows a, the first one left, not a neighbour. Deleting a while c
    // is shown keeps c, although its position drops from 2 to 1, so the shown photo is followed by
    // id.
    void stergeFotografia_data()
    {
        QTest::addColumn<int>("aratata");
        QTest::addColumn<int>("stearsa");
        QTest::addColumn<QStringList>("raman");
        QTest::addColumn<QString>("aratataDupa");
        QTest::newRow("cea aratata: prima devine aratata") << 2 << 2 << QStringList{"a", "b", "d"} << "a";
        QTest::newRow("alta decat cea aratata") << 2 << 0 << QStringList{"b", "c", "d"} << "c";
        QTest::newRow("un id necunoscut") << 1 << -1 << QStringList{"a", "b", "c", "d"} << "b";
    }
    void stergeFotografia()
    {
        QFETCH(int, aratata);
        QFETCH(int, stearsa);
        QFETCH(QStringList, raman);
        QFETCH(QString, aratataDupa);
        SchitaPostare schita;
        QList<FotoSchita> fotografii;
        for (const char *nume : {"a", "b", "c", "d"})
            fotografii << fotoCu(QString::fromLatin1(nume));
        schita.setFotografii(fotografii);
        schita.setFotoAratata(fotografii.at(aratata).id);
        QSignalSpy spion(&schita, &SchitaPostare::fotografiiChanged);
        schita.stergeFotografia(stearsa < 0 ? QUuid::createUuid() : fotografii.at(stearsa).id);
        // One signal is expected in each row, also for the unknown id that removes nothing.
        QCOMPARE(spion.count(), 1);
        QCOMPARE(sursele(schita.listaFotografii()), raman);
        QCOMPARE(QFileInfo(schita.fotografiaAratata()->sursa.value()).baseName(), aratataDupa);
    }

    // With no photo left to take over, the shown id becomes empty instead of still naming the
    // deleted photo.
    void stergereaUltimeiFotografii()
    {
        SchitaPostare schita;
        const FotoSchita singura = fotoCu(QStringLiteral("singura"));
        schita.setFotografii({singura});
        schita.setFotoAratata(singura.id);
        schita.stergeFotografia(singura.id);
        QVERIFY(schita.listaFotografii().isEmpty());
        QVERIFY(!schita.fotoAratata());
    }

    // Moving swaps the photo with the one at the target position and does not shift those in
    // between: a moved by 2 in a, b, c gives c, b, a and not b, c, a. A target outside the list
    // leaves the order as it was.
    void mutaFotografia_data()
    {
        QTest::addColumn<int>("mutata");
        QTest::addColumn<int>("deplasare");
        QTest::addColumn<QStringList>("asteptat");
        QTest::newRow("prima inapoi") << 0 << -1 << QStringList{"a", "b", "c"};
        QTest::newRow("prima inainte") << 0 << 1 << QStringList{"b", "a", "c"};
        QTest::newRow("doua locuri: doar schimba") << 0 << 2 << QStringList{"c", "b", "a"};
        QTest::newRow("ultima inainte") << 2 << 1 << QStringList{"a", "b", "c"};
    }
    void mutaFotografia()
    {
        QFETCH(int, mutata);
        QFETCH(int, deplasare);
        QFETCH(QStringList, asteptat);
        SchitaPostare schita;
        const QList<FotoSchita> fotografii{fotoCu("a"), fotoCu("b"), fotoCu("c")};
        schita.setFotografii(fotografii);
        schita.setFotoAratata(fotografii.at(mutata).id);
        QSignalSpy spion(&schita, &SchitaPostare::fotografiiChanged);
        schita.mutaFotografia(fotografii.at(mutata).id, deplasare);
        QCOMPARE(sursele(schita.listaFotografii()), asteptat);
        // The expected count follows from the expected order: a move that changes nothing must
        // also be silent, unlike a deletion with an unknown id.
        QCOMPARE(spion.count(), (asteptat == QStringList{"a", "b", "c"}) ? 0 : 1);
        QCOMPARE(schita.fotoAratata(), std::optional<QUuid>(fotografii.at(mutata).id));
    }

    // The draft's method answers for its present media type, so the same network gives another
    // list after setTip. The free function takes the type as an argument and needs no draft. The
    // lists are compared in order.
    void proportiilePermiseUrmeazaTipul()
    {
        using P = Proportie;
        SchitaPostare schita;
        QCOMPARE(schita.proportiiPermise(Retea::instagram), (QList<P>{P::r4x5, P::r1x1, P::r191x1}));
        QCOMPARE(schita.proportiiPermise(Retea::youtube), (QList<P>{P::r16x9}));
        QCOMPARE(schita.proportiiPermise(Retea::tiktok), (QList<P>{P::r9x16, P::r1x1, P::r3x4}));
        schita.setTip(TipMedia::video);
        QCOMPARE(schita.proportiiPermise(Retea::instagram), (QList<P>{P::r9x16, P::r4x5, P::r1x1}));
        QCOMPARE(schita.proportiiPermise(Retea::youtube), (QList<P>{P::r9x16, P::r16x9}));
        QCOMPARE(schita.proportiiPermise(Retea::tiktok), (QList<P>{P::r9x16}));
        for (Retea patrat : {Retea::x, Retea::bluesky, Retea::mastodon}) {
            for (TipMedia tip : {TipMedia::foto, TipMedia::video})
                QCOMPARE(proportiiPermise(patrat, tip), (QList<P>{P::r1x1}));
        }
        // Each allowed list starts with the preferred one.
        for (Retea retea : toateRetelele()) {
            for (TipMedia tip : {TipMedia::foto, TipMedia::video}) {
                const QList<P> &preferate = proportiiPreferate(retea, tip);
                // Compares just the first entries, as many as there are preferred ones, so an
                // allowed list may go on with further proportions.
                QCOMPARE(proportiiPermise(retea, tip).mid(0, preferate.size()), preferate);
            }
        }
    }

    void oFotografieAdaugataSePregatesteSiSeDecupeaza()
    {
        const QString cale = m_dir.filePath(QStringLiteral("Vară la mare 🌊.png"));
        QVERIFY(MediaDeTest::sferturi(QSize(4000, 3000)).save(cale));
        // Taken before the draft does any work, so files left by earlier runs do not disturb the
        // comparison at the end.
        const QStringList temporareInainte = QDir(Temporar::folder()).entryList(QDir::Files);
        SchitaPostare schita;
        // Starting from video shows that adding a photo switches the type back by itself.
        schita.setTip(TipMedia::video);
        schita.adaugaFisier(cale, false, false, {}, std::nullopt);
        QCOMPARE(schita.tip(), TipMedia::foto);
        QCOMPARE(schita.listaFotografii().size(), 1);
        QCOMPARE(schita.fotoAratata(), std::optional<QUuid>(schita.listaFotografii().first().id));
        // The photo is listed and shown at once, but scaling and cropping finish later. The wait
        // keeps the event loop running so the results can come in.
        QTRY_VERIFY_WITH_TIMEOUT(schita.fotografiileSuntGata(), 30000);
        const FotoSchita foto = schita.listaFotografii().first();
        // The width goes from 4000 to 2048, a factor of 0.512, so 3000 becomes 1536. The crops are
        // the largest that fit: 1536 x 9 / 16 = 864 wide for 9:16, and 2048 x 9 / 16 = 1152 high
        // for 16:9.
        QCOMPARE(foto.intreaga->size(), QSize(2048, 1536));
        QCOMPARE(foto.decupaje.value(Proportie::r1x1).size(), QSize(1536, 1536));
        QCOMPARE(foto.decupaje.value(Proportie::r9x16).size(), QSize(864, 1536));
        QCOMPARE(foto.decupaje.value(Proportie::r16x9).size(), QSize(2048, 1152));
        // The draft keeps the picture in memory: no prepared file is left for it in the temporary
        // folder, run after run.
        QCOMPARE(QDir(Temporar::folder()).entryList(QDir::Files), temporareInainte);
    }

    // A saved draft is applied to an empty one and read back, and must come out equal. A field
    // handled in one direction but not in the other would be lost when the user reopens a draft.
    // Saved drafts name networks and proportions by text, so "1:1" has to become Proportie::r1x1
    // and then text again.
    void ciornaSalvataRevineInSchita()
    {
        const QString poza = m_dir.filePath(QStringLiteral("Mărțișor 🌸.png"));
        QVERIFY(MediaDeTest::sferturi(QSize(40, 30)).save(poza));
        CiornaPostare ciorna;
        ciorna.titlu = QStringLiteral("Mărțișor 🌸");
        ciorna.text = QStringLiteral("Vă așteptăm 👩‍👩‍👧 la târg 🇷🇴");
        ciorna.cuvinte = QStringLiteral("#martisor 👍🏽");
        ciorna.variante.insert(QStringLiteral("instagram"), VariantaText{{}, QStringLiteral("doar pe Instagram"), {}});
        ciorna.alese = QStringList{"facebook", "instagram", "x"};
        ciorna.fotografii = {CiornaPostare::Foto{poza, {{QStringLiteral("instagram"), {0.3, 0.4, 1.5, QStringLiteral("1:1")}}}}};
        ciorna.proportii.insert(QStringLiteral("instagram"), QStringLiteral("1:1"));

        SchitaPostare schita;
        ciorna.aplicaPeSchita(schita);
        // There is no wait here: the photo must be in the list as soon as aplicaPeSchita returns,
        // and reading the draft back must not depend on finished preparation.
        QCOMPARE(schita.listaFotografii().size(), 1);
        QCOMPARE(schita.proportiaRetelei(Retea::instagram), Proportie::r1x1);
        QCOMPARE(CiornaPostare::din(schita), std::optional<CiornaPostare>(ciorna));
    }

    // The extension is that of a film but the content is plain text. The file is refused during
    // the call itself, with a message and without leaving a photo behind. The message is compared
    // word for word, so a new wording has to be changed here too.
    void unFisierCareNuEFotografie()
    {
        const QString cale = m_dir.filePath(QStringLiteral("notițe.webm"));
        QFile fisier(cale);
        QVERIFY(fisier.open(QIODevice::WriteOnly));
        fisier.write("nu e o imagine");
        fisier.close();
        SchitaPostare schita;
        schita.adaugaFisier(cale, false, false, {}, std::nullopt);
        QCOMPARE(schita.eroareMaterial(),
                 std::optional<QString>(QStringLiteral("Fișierul nu e o fotografie sau un film pe care aplicația îl poate deschide.")));
        QVERIFY(schita.listaFotografii().isEmpty());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it for the test to link.
CORVALINA_TEST_MAIN(TestSchitaPostare)
#include "tst_schitapostare.moc"
