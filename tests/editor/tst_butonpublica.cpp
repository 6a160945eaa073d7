/*
 * Checks when a draft may be published and what the button says when it may not. Each row of the
 * main table prepares a SchitaPostare through a small function, then compares the reason from
 * ButonPublica::motiv with the state of a real button built on the same draft. The other tests
 * follow the button's text and clicks as the mode changes, and the title of the confirmation sheet
 * for photos and for a film.
 */
#include "editor/schitapostare.h"
#include "mediudetest.h"
#include "editor/views/butonpublica.h"
#include "editor/views/confirmarepublicare.h"
#include "model/firma.h"

#include <QApplication>
#include <QLabel>

using Pregatire = std::function<void(SchitaPostare &)>;

namespace {

// A photo in one of two states. Without gata it has only its source image, which the button reads
// as still being prepared; with gata it also has the prepared file, a square crop and the whole
// picture.
FotoSchita fotoButon(bool gata)
{
    FotoSchita foto;
    foto.id = QUuid::createUuid();
    foto.sursa = QStringLiteral("/Poze/cozonac-👍🏽.jpg");
    foto.imagine = QImage(4, 3, QImage::Format_RGB32);
    if (gata) {
        foto.pregatita = ImaginePregatita{QStringLiteral("/tmp/cozonac.jpg"), 4, 3};
        foto.decupaje.insert(Proportie::r1x1, QImage(3, 3, QImage::Format_RGB32));
        foto.intreaga = foto.imagine;
    }
    return foto;
}

// Makes the draft a film that has finished loading: upright, 1080x1920, and 20 seconds long unless
// the row asks for another duration.
void filmButon(SchitaPostare &s, double durata = 20)
{
    s.setTip(TipMedia::video);
    VideoPregatit v;
    v.fisier = QStringLiteral("/tmp/colinde-🇷🇴.mp4");
    v.latime = 1080;
    v.inaltime = 1920;
    v.durata = durata;
    s.setVideo(v);
}

// Marks a draft as already coming from a campaign; shared by the two rows that test this.
const LegaturaCampanie legaturaButon{std::pair{QStringLiteral("/Campanii/2026-12 Crăciun"), QStringLiteral("z01")}};

} // namespace

class TestButonPublica : public QObject
{
    Q_OBJECT

private slots:
    void motivul_data()
    {
        QTest::addColumn<Pregatire>("pregatire");
        QTest::addColumn<QString>("motiv");
        // This draft has no photos either, yet the answer is about the campaign: that reason is
        // looked at before missing media. The scheduled row further down relies on the same order.
        QTest::newRow("în campanie, din campanie, fără campanie aleasă") << Pregatire([](SchitaPostare &s) {
            s.setMod(ModPublicare::campanie);
            s.setDinCampanie(legaturaButon);
        }) << QStringLiteral("Postarea e deja într-o campanie: folosește „Salvează în campanie”.");
        QTest::newRow("în campanie, nicio campanie aleasă") << Pregatire([](SchitaPostare &s) {
            s.setMod(ModPublicare::campanie);
            s.setFotografii({fotoButon(true)});
        }) << QStringLiteral("Alege campania și ziua.");
        QTest::newRow("programată, din campanie") << Pregatire([](SchitaPostare &s) {
            s.setMod(ModPublicare::programat);
            s.setDinCampanie(legaturaButon);
        }) << QStringLiteral("Postarea e dintr-o campanie: o programezi din Calendar, cu „Programează postarea”.");
        // seIncarca makes the difference here: the next row has the same film type without the
        // flag and is told to choose media.
        QTest::newRow("filmul se citește") << Pregatire([](SchitaPostare &s) {
            s.setTip(TipMedia::video);
            s.setSeIncarca(true);
        }) << QStringLiteral("Filmul se citește…");
        QTest::newRow("film lipsă") << Pregatire([](SchitaPostare &s) { s.setTip(TipMedia::video); })
                                    << QStringLiteral("Alege sau trage fotografiile sau filmul.");
        QTest::newRow("film doar pe rețele care îl refuză") << Pregatire([](SchitaPostare &s) {
            filmButon(s, 120);
            s.setAlese({Retea::telegram, Retea::googleBusiness});
        }) << QStringLiteral("Bifează Facebook, Instagram, LinkedIn, YouTube sau TikTok.");
        // An empty text stands for no reason at all, so the button must be enabled.
        QTest::newRow("film doar pe TikTok") << Pregatire([](SchitaPostare &s) {
            filmButon(s);
            s.setAlese({Retea::tiktok});
        }) << QString();
        QTest::newRow("fără fotografii") << Pregatire([](SchitaPostare &) {})
                                         << QStringLiteral("Alege sau trage fotografiile sau filmul.");
        QTest::newRow("o fotografie se pregătește") << Pregatire([](SchitaPostare &s) {
            s.setFotografii({fotoButon(false)});
        }) << QStringLiteral("Fotografia se pregătește…");
        // One photo is ready and one is not, yet the message is plural: the wording follows the
        // number of photos in the draft, not the number still waiting.
        QTest::newRow("două fotografii se pregătesc") << Pregatire([](SchitaPostare &s) {
            s.setFotografii({fotoButon(true), fotoButon(false)});
        }) << QStringLiteral("Fotografiile se pregătesc…");
        QTest::newRow("fotografii doar pe TikTok") << Pregatire([](SchitaPostare &s) {
            s.setFotografii({fotoButon(true)});
            s.setAlese({Retea::tiktok, Retea::youtube});
        }) << QStringLiteral("Bifează Facebook, Instagram, LinkedIn sau Google.");
        // The only chosen network has a feed film as its target, so the unfinished photo does not
        // hold it back. Without that target, TikTok alone would be refused as in the row above.
        QTest::newRow("doar rețele cu film de feed, fotografii nepregătite") << Pregatire([](SchitaPostare &s) {
            s.setFotografii({fotoButon(false)});
            s.setAlese({Retea::tiktok});
            s.setTinteFilmFeed({{Retea::tiktok, QStringLiteral("/tmp/feed-9x16.mp4")}});
        }) << QString();
        QTest::newRow("fotografii gata") << Pregatire([](SchitaPostare &s) { s.setFotografii({fotoButon(true)}); })
                                         << QString();
    }

    void motivul()
    {
        QFETCH(Pregatire, pregatire);
        QFETCH(QString, motiv);
        SchitaPostare s;
        pregatire(s);
        // motiv returns an empty optional when nothing stands in the way; value_or turns it into
        // the empty text used by the table.
        QCOMPARE(ButonPublica::motiv(s).value_or(QString()), motiv);
        ButonPublica buton(s, {});
        QCOMPARE(buton.buton()->isEnabled(), motiv.isEmpty());
        // The button is never put on screen, so isVisible would be false in every row. isVisibleTo
        // asks whether the label would show if its parent did.
        QCOMPARE(buton.etichetaMotiv()->isVisibleTo(&buton), !motiv.isEmpty());
    }

    void eticheteleSiClicul()
    {
        SchitaPostare s;
        s.setFotografii({fotoButon(true)});
        int apasari = 0;
        ButonPublica buton(s, [&apasari] { ++apasari; });
        QCOMPARE(buton.buton()->text(), QStringLiteral("Publică acum"));
        s.setMod(ModPublicare::programat);
        // The draft was changed outside the button, so the test refreshes it before reading the
        // new text.
        buton.reimprospateaza();
        QCOMPARE(buton.buton()->text(), QStringLiteral("Programează"));
        QTest::mouseClick(buton.buton(), Qt::LeftButton);
        QCOMPARE(apasari, 1);
        // The editor's own work blocks it too.
        buton.setBlocatDeEditor(true);
        // The click falls on a disabled button, so the count stays at 1.
        QTest::mouseClick(buton.buton(), Qt::LeftButton);
        QCOMPARE(apasari, 1);
        s.setMod(ModPublicare::campanie);
        s.setCampanieAleasa(QStringLiteral("/Campanii/x"));
        // Lifting the block is enough for the label to follow the new mode; there is no separate
        // refresh here.
        buton.setBlocatDeEditor(false);
        QCOMPARE(buton.buton()->text(), QStringLiteral("Pune în campanie"));
    }

    void titlulFoii()
    {
        Firma firma(QStringLiteral("Brutăria 👩‍👩‍👧"), {}, QUuid::createUuid());
        SchitaPostare s;
        // A new sheet is built for each check, since the draft changes between them. A fresh draft
        // counts as a photo post, which gives the general title; filmButon switches it to the film
        // one.
        QCOMPARE(ConfirmarePublicare(firma, s).etichetaTitlu()->text(), QStringLiteral("Publici postarea?"));
        filmButon(s);
        QCOMPARE(ConfirmarePublicare(firma, s).etichetaTitlu()->text(), QStringLiteral("Publici filmul?"));
    }
};

CORVALINA_TEST_MAIN(TestButonPublica)
#include "tst_butonpublica.moc"
