/*
 * Checks the look of the application at two levels: the values it computes (theme colours,
 * gradients, dot positions, button states, labels) and the pixels it draws. The value tests call
 * static functions and compare with worked numbers. The pixel tests draw into an image or capture
 * a widget, then read chosen points or count matching pixels, so the coordinates depend on the dot
 * grid and the button margins. Tolerances absorb rounding and blending; where two ways of drawing
 * must agree, the images are compared exactly.
 */
#include "capturi.h"
#include "mediudetest.h"
#include "style/desenbuton.h"
#include "style/desenfundal.h"
#include "style/fundalpuncte.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <cmath>

// Lets a test column hold a pointer to a theme colour. The rows store only addresses, so the
// colours must outlive the `_data` slot that fills the table.
Q_DECLARE_METATYPE(const CuloareDinamica *)

namespace {

// Sets only the window and its text, the pair the tests vary to make a palette light, dark or
// undecided; the other roles keep their defaults.
QPalette paleta(QColor fereastra, QColor text)
{
    QPalette p;
    p.setColor(QPalette::Window, fereastra);
    p.setColor(QPalette::WindowText, text);
    return p;
}

// Compares channel by channel, so a large error in one can't hide behind the other two. Alpha is
// ignored, which means callers that care about it must check it themselves.
bool aproapeTema(const QColor &a, const QColor &b, int toleranta = 3)
{
    return std::abs(a.red() - b.red()) <= toleranta && std::abs(a.green() - b.green()) <= toleranta &&
           std::abs(a.blue() - b.blue()) <= toleranta;
}

} // namespace

class TestTema : public QObject
{
    Q_OBJECT

private slots:
    void culoareaTemeiUrmeazaAspectul_data()
    {
        QTest::addColumn<const CuloareDinamica *>("culoare");
        QTest::addColumn<QColor>("deschisa");
        QTest::addColumn<QColor>("intunecata");
        QTest::newRow("fundal") << &Tema::fundal() << QColor(250, 248, 241) << QColor(26, 25, 23);
        QTest::newRow("fundalLateral") << &Tema::fundalLateral() << QColor(243, 240, 230) << QColor(19, 18, 17);
        QTest::newRow("caseta") << &Tema::caseta() << QColor(243, 240, 230) << QColor(38, 36, 33);
        QTest::newRow("textSecundar") << &Tema::textSecundar() << QColor(111, 106, 84) << QColor(189, 179, 151);
        QTest::newRow("locGol") << &Tema::locGol() << QColor(228, 223, 208) << QColor(61, 58, 52);
        QTest::newRow("panou") << &Tema::panou() << QColor(255, 255, 255) << QColor(36, 34, 32);
    }
    void culoareaTemeiUrmeazaAspectul()
    {
        QFETCH(const CuloareDinamica *, culoare);
        QFETCH(QColor, deschisa);
        QFETCH(QColor, intunecata);
        // Black on white must resolve to the light value. The dark case goes through the
        // application's own dark palette, so this test also ties that palette to the colours'
        // choice of variant.
        QCOMPARE(culoare->rezolva(paleta(Qt::white, Qt::black)), deschisa);
        QCOMPARE(culoare->rezolva(Tema::paletaIntunecata(QPalette())), intunecata);
        // Neither clearly light nor dark: the light value.
        QCOMPARE(culoare->rezolva(paleta(QColor(128, 128, 128), QColor(128, 128, 128))), deschisa);
        // An opaque result matters to drawing code: a translucent ground would let what lies
        // beneath show through.
        QCOMPARE(culoare->rezolva(paleta(Qt::white, Qt::black)).alpha(), 255);
    }

    void luciulMergeDeSusInJos()
    {
        // The gradient runs down the middle of the rectangle: x = 10 + 100 / 2 = 60, from the top
        // at 20 to the bottom at 20 + 40 = 60. Both stops are white and only their alpha falls,
        // from 0.18 to 0.03.
        const QLinearGradient g = Tema::luciu(QRectF(10, 20, 100, 40));
        QCOMPARE(g.start(), QPointF(60, 20));
        QCOMPARE(g.finalStop(), QPointF(60, 60));
        QCOMPARE(g.stops().size(), 2);
        QCOMPARE(g.stops()[0].second, QColor::fromRgbF(1, 1, 1, 0.18f));
        QCOMPARE(g.stops()[1].second, QColor::fromRgbF(1, 1, 1, 0.03f));
    }

    void culoriRetele_data()
    {
        QTest::addColumn<Retea>("retea");
        QTest::addColumn<QColor>("asteptata");
        QTest::newRow("facebook") << Retea::facebook << QColor::fromRgbF(0.09f, 0.47f, 0.95f);
        QTest::newRow("instagram") << Retea::instagram << QColor::fromRgbF(0.89f, 0.25f, 0.37f);
        QTest::newRow("tiktok") << Retea::tiktok << QColor::fromRgbF(0.15f, 0.96f, 0.93f);
        QTest::newRow("youtube") << Retea::youtube << QColor(255, 0, 0);
        QTest::newRow("linkedin") << Retea::linkedin << QColor::fromRgbF(0.04f, 0.40f, 0.76f);
        QTest::newRow("googleBusiness") << Retea::googleBusiness << QColor::fromRgbF(0.26f, 0.52f, 0.96f);
        QTest::newRow("threads") << Retea::threads << QColor::fromRgbF(0.85f, 0.85f, 0.85f);
        QTest::newRow("x") << Retea::x << QColor::fromRgbF(0.85f, 0.85f, 0.85f);
        QTest::newRow("pinterest") << Retea::pinterest << QColor(230, 0, 35);
        QTest::newRow("bluesky") << Retea::bluesky << QColor(0, 106, 255);
        QTest::newRow("mastodon") << Retea::mastodon << QColor(99, 100, 255);
        QTest::newRow("telegram") << Retea::telegram << QColor(42, 171, 238);
    }
    void culoriRetele()
    {
        QFETCH(Retea, retea);
        QFETCH(QColor, asteptata);
        // Compared as 8-bit values with alpha, so a colour given as fractions and one given as
        // integers are judged alike.
        QCOMPARE(culoare(retea).rgba(), asteptata.rgba());
    }

    void doarThreadsSiXImpartCuloarea()
    {
        QSet<QRgb> vazute;
        for (Retea r : toateRetelele())
            if (r != Retea::x)
                QVERIFY2(!vazute.contains(culoare(r).rgb()), qPrintable(rawValue(r)));
            else
                QCOMPARE(culoare(r), culoare(Retea::threads));
        for (Retea r : toateRetelele())
            vazute.insert(culoare(r).rgb());
    }

    void fiecareReteaAreGlifaColorata()
    {
        for (Retea r : toateRetelele()) {
            const QImage glifa = pictogramaRetea(r, QSize(24, 24), culoare(r)).toImage();
            QVERIFY2(!glifa.isNull(), qPrintable(rawValue(r)));
            int opace = 0;
            for (int y = 0; y < glifa.height(); ++y)
                for (int x = 0; x < glifa.width(); ++x) {
                    const QColor c = glifa.pixelColor(x, y);
                    // Only fully opaque pixels are compared with the network's colour; the
                    // smoothed edges are partly transparent. The count afterwards keeps an empty
                    // glyph from passing with nothing compared.
                    if (c.alpha() == 255) {
                        ++opace;
                        QVERIFY2(aproapeTema(c, culoare(r)), qPrintable(rawValue(r)));
                    }
                }
            QVERIFY2(opace > 20, qPrintable(rawValue(r)));
        }
    }

    void fontulSeInregistreaza()
    {
        // The list is taken before any call in this test, so that a path that doesn't exist can be
        // shown to leave the font database as it was.
        const QStringList inainte = QFontDatabase::families();
        inregistreazaFontul(QStringLiteral(":/nu/exista.ttf"));
        QCOMPARE(QFontDatabase::families(), inainte);

        inregistreazaFontul();
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Afacad")));
        QVERIFY(QFontDatabase::styles(QStringLiteral("Afacad")).contains(QStringLiteral("SemiBold")));
        // QFontInfo reports the font actually matched, whereas QFont would only repeat the family
        // asked for and hide a silent substitution.
        QCOMPARE(QFontInfo(fontAfacad(20, QFont::DemiBold)).family(), QStringLiteral("Afacad"));
    }

    // What users write carries flags, skin tones and joined sequences: each draws as one coloured
    // picture in both faces of the application, not as empty boxes.
    void emojiDinTextSeDeseneaza_data()
    {
        QTest::addColumn<bool>("afacad");
        QTest::newRow("fontul sistemului") << false;
        QTest::newRow("Afacad") << true;
    }
    void emojiDinTextSeDeseneaza()
    {
        QFETCH(bool, afacad);
        inregistreazaFontul();
        QFont font = afacad ? fontAfacad(28) : QFont();
        // Set for both faces, so the widths and the pixel counts below are taken at the same size.
        font.setPixelSize(28);
        const QFontMetricsF fm(font);
        // A sequence the font joins is as wide as one picture; left apart, it is two or more.
        const qreal unul = fm.horizontalAdvance(QStringLiteral("👩"));
        // A flag is two code points, the thumb carries a skin tone, and the cook is a woman and a
        // pan with a joiner between them. The limit of 1.5 pictures leaves room for flags wider
        // than a face but not for two pictures side by side.
        for (const QString &secventa : {QStringLiteral("🇷🇴"), QStringLiteral("👍🏽"), QStringLiteral("👩‍🍳")})
            QVERIFY2(fm.horizontalAdvance(secventa) < unul * 1.5, qPrintable(secventa));

        QLabel eticheta(QStringLiteral("Vară 🇷🇴"));
        eticheta.setFont(font);
        eticheta.setPalette(paleta(QColor(36, 34, 32), QColor(237, 231, 220)));
        eticheta.setAutoFillBackground(true);
        eticheta.adjustSize();
        const QImage imagine = Capturi::fa(&eticheta, QStringLiteral("emoji-") + QString::fromLatin1(QTest::currentDataTag()));
        // The flag's blue and red: the text is cream on graphite, an empty box would be cream.
        int albastru = 0;
        int rosu = 0;
        for (int y = 0; y < imagine.height(); ++y) {
            for (int x = 0; x < imagine.width(); ++x) {
                const QColor c = imagine.pixelColor(x, y);
                // Each comparison adds 0 or 1. The limits on the other channels shut out the cream
                // text: its red of 237 passes 160, but its green of 231 is far above 60.
                albastru += c.blue() > 120 && c.red() < 60 && c.green() < 90;
                rosu += c.red() > 160 && c.green() < 60 && c.blue() < 80;
            }
        }
        QVERIFY2(albastru > 10 && rosu > 10, qPrintable(QStringLiteral("%1 %2").arg(albastru).arg(rosu)));
    }

    // Dot centres lie at 13, 39, 65 and so on along both axes, and a dot exists only if its centre
    // is strictly inside the size. At 39 by 39 the second centre falls on the edge and is left
    // out, giving 1; at 40 by 40 there are 2 by 2. A width of 1200 holds 46 centres, the last at
    // 1183, and a height of 800 holds 31, the last at 793.
    void puncteleFundalului_data()
    {
        QTest::addColumn<QSizeF>("marime");
        QTest::addColumn<int>("numar");
        QTest::newRow("prea scund") << QSizeF(400, 13) << 0;
        QTest::newRow("prea îngust") << QSizeF(13, 400) << 0;
        QTest::newRow("un punct") << QSizeF(14, 14) << 1;
        QTest::newRow("fereastră") << QSizeF(1200, 800) << 46 * 31;
        QTest::newRow("exact pe rând") << QSizeF(39, 39) << 1;
        QTest::newRow("peste rând") << QSizeF(40, 40) << 4;
    }
    void puncteleFundalului()
    {
        QFETCH(QSizeF, marime);
        QFETCH(int, numar);
        QCOMPARE(DesenFundal::puncte(marime, 1).size(), numar);
    }

    // The centre 13 less half the dot's 2.5 is 11.75, which is then snapped. Only the corner
    // moves: the size stays 2.5, so the drawn centre ends up at 13.25.
    void unPunctCentratPe13()
    {
        const auto p = DesenFundal::puncte(QSizeF(14, 14), 1);
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].patrat.size(), QSizeF(2.5, 2.5));
        // Snapped to whole points: 11.75 rounds to 12.
        QCOMPARE(p[0].patrat.topLeft(), QPointF(12, 12));
    }

    void puncteleSeAliniazaLaPixeli_data()
    {
        // `pas` is the width of one device pixel in points, 1 / `scara`. A scale below 1 is
        // treated as 1, so 0.5 still snaps to whole points and not to steps of 2.
        QTest::addColumn<double>("scara");
        QTest::addColumn<double>("pas");
        QTest::newRow("scara 2") << 2.0 << 0.5;
        QTest::newRow("scara 1") << 1.0 << 1.0;
        QTest::newRow("sub 1") << 0.5 << 1.0;
        QTest::newRow("scara 3") << 3.0 << 1.0 / 3;
    }
    void puncteleSeAliniazaLaPixeli()
    {
        QFETCH(double, scara);
        QFETCH(double, pas);
        const auto puncte = DesenFundal::puncte(QSizeF(301, 203), scara);
        // Without this check an empty list would skip the loop and the test would pass with
        // nothing tested.
        QVERIFY(!puncte.isEmpty());
        for (const auto &p : puncte) {
            // A snapped corner is a whole number of steps. The tolerance is needed at scale 3,
            // where a step of 1/3 can't be stored exactly.
            const double x = p.patrat.left() / pas;
            const double y = p.patrat.top() / pas;
            QVERIFY(std::abs(x - std::round(x)) < 1e-9);
            QVERIFY(std::abs(y - std::round(y)) < 1e-9);
        }
    }

    void lumina()
    {
        const QSizeF marime(1200, 800);
        const auto puncte = DesenFundal::puncte(marime, 1);
        const auto maxim = std::max_element(puncte.begin(), puncte.end(),
                                            [](const auto &a, const auto &b) { return a.lumina < b.lumina; });
        // The top row, next to the horizontal centre (x = 611 or 585 for a width of 1200).
        QCOMPARE(maxim->patrat.top(), 12.0);
        // The dot at 611 has its corner at 609.75, snapped to 610, so its centre is 611.25. That
        // is 11.25 from the middle, within the limit of 13.
        QVERIFY(std::abs(maxim->patrat.center().x() - 600) <= 13);
        // Far from the spotlight the dots are khaki at 0.24, dimmed in the lower half.
        const auto &colt = puncte.first();
        QCOMPARE(colt.lumina, 0.0);
        QCOMPARE(colt.culoare.red(), 111);
        QCOMPARE(colt.culoare.green(), 106);
        QCOMPARE(colt.culoare.blue(), 84);
        QVERIFY(std::abs(colt.culoare.alphaF() - 0.24) < 0.005);
        const auto &jos = puncte.last();
        // The last dot's alpha must lie between 0.24 * 0.45 - 0.005 = 0.103 and 0.24 * 0.5 = 0.12.
        QVERIFY(jos.culoare.alphaF() < 0.24 * 0.5);
        QVERIFY(jos.culoare.alphaF() > 0.24 * 0.45 - 0.005);
    }

    // The dots of an unscaled canvas are laid a row at a time; they must come out exactly as the
    // antialiased ellipses each dot is, which a picture replays (a picture's painter is not the
    // raster one, so it records the ellipses themselves).
    void puncteleIesCaElipsele_data()
    {
        // The rows vary what a row-at-a-time path has to get right by itself: the pixel format, a
        // shift of the painter (one of them upwards) and an area that starts and ends between the
        // edges of the canvas.
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<QPoint>("deplasare");
        QTest::addColumn<QRect>("zona");
        QTest::newRow("fereastră") << QImage::Format_RGB32 << QPoint() << QRect();
        QTest::newRow("imagine cu alfa, deplasată") << QImage::Format_ARGB32_Premultiplied << QPoint(7, -3) << QRect();
        QTest::newRow("doar o zonă") << QImage::Format_RGB32 << QPoint(2, 5) << QRect(100, 40, 131, 77);
    }
    void puncteleIesCaElipsele()
    {
        QFETCH(QImage::Format, format);
        QFETCH(QPoint, deplasare);
        QFETCH(QRect, zona);
        const QSizeF marime(640, 400);
        QPicture elipse;
        {
            // The inner block ends the painter, which completes the recording; a picture can't be
            // replayed while it is still being painted. The shift is left out here and applied at
            // replay, so it isn't counted twice.
            QPainter p(&elipse);
            DesenFundal::deseneaza(p, marime, 1, zona);
        }
        QImage asteptat(marime.toSize(), format);
        QImage obtinut(marime.toSize(), format);
        // Both images start from the same opaque ground, so a difference can only come from the
        // dots. A strong colour also makes the translucent dots blend with something visible.
        for (QImage *img : {&asteptat, &obtinut})
            img->fill(QColor(40, 90, 200));
        {
            QPainter p(&asteptat);
            p.translate(deplasare);
            p.drawPicture(0, 0, elipse);
        }
        {
            QPainter p(&obtinut);
            p.translate(deplasare);
            DesenFundal::deseneaza(p, marime, 1, zona);
        }
        // No tolerance here: one pixel that differs in its last bit fails the test.
        QCOMPARE(obtinut, asteptat);
    }

    void fundalulSeVedeCaGrafit()
    {
        FundalPuncte fundal;
        fundal.resize(640, 400);
        const QImage img = Capturi::fa(&fundal, QStringLiteral("fundal-puncte"));
        // Between dots, near the bottom: the ground itself.
        QVERIFY(aproapeTema(img.pixelColor(2, 398), QColor(16, 15, 13)));
        // A dot near the spotlight is lighter than one in a corner.
        const QColor centru = img.pixelColor(13 + 26 * 12, 13);
        const QColor colt = img.pixelColor(13, 13 + 26 * 14);
        QVERIFY(centru.lightness() > colt.lightness());
    }

    void stareaButonului_data()
    {
        QTest::addColumn<double>("peste");
        QTest::addColumn<double>("apasat");
        QTest::addColumn<bool>("activ");
        QTest::addColumn<double>("scara");
        QTest::addColumn<double>("grafit");
        QTest::addColumn<double>("spalare");
        QTest::addColumn<double>("opacitate");
        QTest::newRow("repaus") << 0.0 << 0.0 << true << 1.0 << 0.95 << 0.0 << 1.0;
        QTest::newRow("deasupra") << 1.0 << 0.0 << true << 1.02 << 1.0 << 0.05 << 1.0;
        // Pressing wins over hovering for the scale, 0.98 instead of 1.02, while the graphite and
        // the white wash keep their hover values.
        QTest::newRow("apăsat și deasupra") << 1.0 << 1.0 << true << 0.98 << 1.0 << 0.05 << 1.0;
        // Being disabled changes only the overall opacity; the scale and the other layers stay as
        // at rest.
        QTest::newRow("dezactivat") << 0.0 << 0.0 << false << 1.0 << 0.95 << 0.0 << 0.45;
    }
    void stareaButonului()
    {
        QFETCH(double, peste);
        QFETCH(double, apasat);
        QFETCH(bool, activ);
        QFETCH(double, scara);
        QFETCH(double, grafit);
        QFETCH(double, spalare);
        QFETCH(double, opacitate);
        const DesenButon::Stare stare{peste, apasat, activ};
        QCOMPARE(DesenButon::scara(stare), scara);
        QCOMPARE(DesenButon::opacitateGrafit(stare), grafit);
        QCOMPARE(DesenButon::spalareAlba(stare), spalare);
        QCOMPARE(DesenButon::opacitate(stare), opacitate);
    }

    // A single & is dropped and the character after it kept, a doubled one becomes one &, and a
    // trailing one disappears with nothing after it to read. The emoji row matters because the
    // thumb takes two UTF-16 units and its skin tone two more, and all must survive together.
    void etichetaFaraMnemonic_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("desenat");
        QTest::newRow("fără &") << "Publică acum 🇷🇴" << "Publică acum 🇷🇴";
        QTest::newRow("mnemonic") << "&Alege" << "Alege";
        QTest::newRow("în mijloc, pe diacritică") << "Ș&terge" << "Șterge";
        QTest::newRow("&& este un &") << "Salvează && închide" << "Salvează & închide";
        QTest::newRow("& la sfârșit") << "Gata&" << "Gata";
        QTest::newRow("înaintea unui emoji") << "&👍🏽 Bravo" << "👍🏽 Bravo";
    }
    void etichetaFaraMnemonic()
    {
        QFETCH(QString, text);
        QFETCH(QString, desenat);
        QCOMPARE(DesenButon::eticheta(text), desenat);
    }

    // The rim of an empty box and the orange of a ticked one both stand out from the window.
    void bifaSeVedePeFundalulIntunecat_data()
    {
        QTest::addColumn<bool>("bifata");
        QTest::newRow("nebifată") << false;
        QTest::newRow("bifată") << true;
    }
    void bifaSeVedePeFundalulIntunecat()
    {
        QFETCH(bool, bifata);
        // The style is called directly with a hand-filled option and no widget, so what it draws
        // can depend only on the rectangle, the state and the palette given here.
        StilGrafit stil;
        QStyleOptionButton optiune;
        optiune.rect = QRect(0, 0, 16, 16);
        optiune.state = QStyle::State_Enabled | (bifata ? QStyle::State_On : QStyle::State_Off);
        optiune.palette = Tema::paletaIntunecata(QPalette());
        QImage imagine(16, 16, QImage::Format_ARGB32);
        // The dark value is asked for outright, matching the dark palette in the option; with the
        // light one the contrast would be measured against the wrong ground.
        const QColor fundal = Tema::fundal().rezolva(true);
        imagine.fill(fundal);
        QPainter p(&imagine);
        stil.drawPrimitive(QStyle::PE_IndicatorCheckBox, &optiune, &p, nullptr);
        p.end();
        // The sum of the three channel differences. The ground (26, 25, 23) adds up to 74, so a
        // grey of 80 differs by 240 - 74 = 166 and passes, while a grey of 70 gives 136 and fails.
        const auto contrast = [&](const QColor &c) {
            return std::abs(c.red() - fundal.red()) + std::abs(c.green() - fundal.green()) + std::abs(c.blue() - fundal.blue());
        };
        // (0, 8) is on the left rim at half height, checked in both states; (3, 3) is inside the
        // box near its corner, where a ticked one shows its fill.
        QVERIFY2(contrast(imagine.pixelColor(0, 8)) > 150, qPrintable(imagine.pixelColor(0, 8).name()));
        if (bifata)
            QVERIFY(aproapeTema(imagine.pixelColor(3, 3), portocaliuAccent(), 4));
    }

    void butonGrafit()
    {
        QWidget continut;
        continut.setPalette(Tema::paletaIntunecata(continut.palette()));
        auto *strat = new QVBoxLayout(&continut);
        auto *gol = new QPushButton(&continut);
        auto *cuText = new QPushButton(QStringLiteral("Publică acum"), &continut);
        auto *dezactivat = new QPushButton(QStringLiteral("Publică acum"), &continut);
        dezactivat->setEnabled(false);
        strat->addWidget(gol);
        strat->addWidget(cuText);
        strat->addWidget(dezactivat);
        // Has no parent, so applying the style to the container must leave it alone. It serves as
        // the unstyled button to compare with.
        QPushButton strain(QStringLiteral("Publică acum"));
        StilGrafit::aplica(&continut);

        const QMarginsF m = DesenButon::margini();
        // A button without text is a 44 by 44 capsule plus its margins. Text widens the capsule
        // but leaves its height alone.
        QCOMPARE(gol->sizeHint(), QSize(int(44 + m.left() + m.right()), int(44 + m.top() + m.bottom())));
        QCOMPARE(cuText->sizeHint().height(), int(44 + m.top() + m.bottom()));
        QVERIFY(cuText->sizeHint().width() > gol->sizeHint().width());
        QVERIFY(!StilGrafit::seAplica(&strain));
        // Qt's own texts carry mnemonics; the capsule is measured without them.
        auto *mnemonic = new QPushButton(QStringLiteral("&Publică acum"), &continut);
        QCOMPARE(mnemonic->sizeHint(), cuText->sizeHint());
        QVERIFY(strain.sizeHint() != cuText->sizeHint());

        continut.resize(260, 200);
        continut.show();
        // The layout has to run and the window be exposed before the captures, which read pixels
        // at fixed places.
        QVERIFY(QTest::qWaitForWindowExposed(&continut));
        const QImage activ = Capturi::fa(cuText, QStringLiteral("buton-grafit"));
        const QImage inactiv = Capturi::fa(dezactivat, QStringLiteral("buton-grafit-dezactivat"));
        // Inside the capsule, left of the label: graphite at 0.95 over the window.
        const QPoint interior(int(m.left()) + 8, int(m.top()) + 22);
        QVERIFY2(aproapeTema(activ.pixelColor(interior), QColor(35, 33, 31), 4),
                 qPrintable(activ.pixelColor(interior).name()));
        // Disabled: the whole button at 0.45 over the window's dark ground.
        QVERIFY(activ.pixelColor(interior) != inactiv.pixelColor(interior));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below, after the
// declaration, or its meta-object code would be missing at link time.
CORVALINA_TEST_MAIN(TestTema)
#include "tst_tema.moc"
