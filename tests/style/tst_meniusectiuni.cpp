/*
 * Tests the section menu from its arithmetic up to its painted pixels, together with the glowing
 * outline and the magnifier. Pure functions for widths, frames, keys, spring curves and outline
 * pieces are checked first with fixed numbers, and the widgets are then held to the same measures.
 * Animations advance only when a test moves the shared CeasDeTest, so a test triggers a change,
 * advances the clock past the duration and then compares the settled state. The outline's phase
 * reads a second clock of its own, which lets its fade and its movement be checked apart.
 */
#include "capturi.h"
#include "ceasdetest.h"
#include "mediudetest.h"
#include "style/arc.h"
#include "style/contur.h"
#include "style/geometriemeniu.h"
#include "style/luminacontur.h"
#include "style/meniusectiuni.h"
#include "style/sticla.h"
#include "style/tema.h"

#include <QFontMetricsF>
#include <QPushButton>
#include <cmath>

namespace {

bool aproapeMeniu(const QColor &a, const QColor &b, int toleranta = 8)
{
    return std::abs(a.red() - b.red()) <= toleranta && std::abs(a.green() - b.green()) <= toleranta &&
           std::abs(a.blue() - b.blue()) <= toleranta;
}

const QColor cerneala(42, 24, 6);

using Intinderi = QList<QPair<double, double>>;

} // namespace

class TestMeniuSectiuni : public QObject
{
    Q_OBJECT

    // Every animation of a test follows this clock.
    std::unique_ptr<CeasDeTest> m_ceas;

private slots:
    // QtTest calls init and cleanup around each test function and each data row, so no row
    // inherits another's clock time. Cleanup runs after the test's local widgets are destroyed, so
    // the clock outlives them.
    void init() { m_ceas = std::make_unique<CeasDeTest>(); }
    void cleanup() { m_ceas.reset(); }

    void textulInsignei_data()
    {
        QTest::addColumn<qint64>("numar");
        QTest::addColumn<QString>("text");
        // Zero and negative counts give an empty text, and anything above 99 is capped. The last
        // row exceeds 32 bits, so the count must stay a qint64 all the way.
        QTest::newRow("zero") << qint64(0) << "";
        QTest::newRow("negativ") << qint64(-4) << "";
        QTest::newRow("unu") << qint64(1) << "1";
        QTest::newRow("99") << qint64(99) << "99";
        QTest::newRow("100") << qint64(100) << "99+";
        QTest::newRow("enorm") << qint64(9'000'000'000LL) << "99+";
    }
    void textulInsignei()
    {
        QFETCH(qint64, numar);
        QFETCH(QString, text);
        QCOMPARE(GeometrieMeniu::textInsigna(numar), text);
    }

    void masurileMeniului()
    {
        // A badge is its text plus 14, but at least 22: 5 + 14 = 19 is raised to 22, while 20 + 14
        // = 34 stands.
        QCOMPARE(GeometrieMeniu::latimeInsigna(5), 22.0);
        QCOMPARE(GeometrieMeniu::latimeInsigna(20), 34.0);
        // An entry is its title plus 36 of padding: 50 + 36 = 86. A badge adds a gap of 7 and its
        // own width: 86 + 7 + 22 = 115.
        QCOMPARE(GeometrieMeniu::latimeIntrare(50, std::nullopt), 86.0);
        QCOMPARE(GeometrieMeniu::latimeIntrare(50, 22.0), 115.0);
        const QList<double> latimi{100, 80, 60};
        // The origin is the capsule's corner and the entries sit 4 inside it, 2 apart: 10 + 4 =
        // 14, then 14 + 100 + 2 = 116, then 116 + 80 + 2 = 198. The capsule is therefore 4 + 100 +
        // 2 + 80 + 2 + 60 + 4 = 252 wide and 36 + 8 = 44 high.
        const QList<QRectF> cadre = GeometrieMeniu::cadre(latimi, QPointF(10, 20));
        QCOMPARE(cadre[0], QRectF(14, 24, 100, 36));
        QCOMPARE(cadre[1], QRectF(116, 24, 80, 36));
        QCOMPARE(cadre[2], QRectF(198, 24, 60, 36));
        QCOMPARE(GeometrieMeniu::capsula(latimi, QPointF(10, 20)), QRectF(10, 20, 252, 44));
        QCOMPARE(GeometrieMeniu::capsula({70}, QPointF(0, 0)), QRectF(0, 0, 78, 44));
    }

    void iesireaIntarziataNuSchimbaNimic_data()
    {
        QTest::addColumn<std::optional<Sectiune>>("peste");
        QTest::addColumn<Sectiune>("iesita");
        QTest::addColumn<std::optional<Sectiune>>("dupa");
        // A leave clears the hover only if it names the entry that is still hovered. In the second
        // row the neighbour has already taken over, so the late leave must not erase it.
        QTest::newRow("iese chiar ea") << std::optional(Sectiune::calendar) << Sectiune::calendar
                                       << std::optional<Sectiune>();
        QTest::newRow("vecina a intrat deja") << std::optional(Sectiune::statistici) << Sectiune::calendar
                                              << std::optional(Sectiune::statistici);
        QTest::newRow("nimic deasupra") << std::optional<Sectiune>() << Sectiune::mesaje << std::optional<Sectiune>();
    }
    void iesireaIntarziataNuSchimbaNimic()
    {
        QFETCH(std::optional<Sectiune>, peste);
        QFETCH(Sectiune, iesita);
        QFETCH(std::optional<Sectiune>, dupa);
        QCOMPARE(GeometrieMeniu::dupaIesire(peste, iesita), dupa);
    }

    void tastaturaMutaIntrareaFaraSaTreacaPesteCapete_data()
    {
        QTest::addColumn<Sectiune>("de");
        QTest::addColumn<int>("tasta");
        QTest::addColumn<std::optional<Sectiune>>("la");
        QTest::newRow("dreapta") << Sectiune::calendar << int(Qt::Key_Right) << std::optional(Sectiune::statistici);
        QTest::newRow("jos ca dreapta") << Sectiune::calendar << int(Qt::Key_Down) << std::optional(Sectiune::statistici);
        QTest::newRow("stânga") << Sectiune::calendar << int(Qt::Key_Left) << std::optional(Sectiune::postari);
        // At either end the result is the same section, not an empty one. Empty is kept for keys
        // that do not navigate, as in the last row, so a caller can tell the two apart.
        QTest::newRow("stânga la început rămâne") << Sectiune::postari << int(Qt::Key_Left)
                                                  << std::optional(Sectiune::postari);
        QTest::newRow("dreapta la sfârșit rămâne") << Sectiune::setari << int(Qt::Key_Right)
                                                   << std::optional(Sectiune::setari);
        QTest::newRow("Home") << Sectiune::mesaje << int(Qt::Key_Home) << std::optional(Sectiune::postari);
        QTest::newRow("End") << Sectiune::mesaje << int(Qt::Key_End) << std::optional(Sectiune::setari);
        QTest::newRow("altă tastă") << Sectiune::mesaje << int(Qt::Key_A) << std::optional<Sectiune>();
    }
    void tastaturaMutaIntrareaFaraSaTreacaPesteCapete()
    {
        QFETCH(Sectiune, de);
        QFETCH(int, tasta);
        QFETCH(std::optional<Sectiune>, la);
        QCOMPARE(GeometrieMeniu::dupaTasta(de, tasta), la);
    }

    void arculAjungeLaTinta()
    {
        QCOMPARE(Arc::pozitie(0.42, 0.75, 0), 0.0);
        // The raw spring only approaches its target, so at its computed duration it may still be
        // off by up to 0.002. The easing curves checked below must hit their end points within
        // QCOMPARE's much finer tolerance.
        QVERIFY(std::abs(Arc::pozitie(0.42, 0.75, Arc::durata(0.42, 0.75)) - 1) < 0.002);
        // The lighter damping of the hover overshoots a little, the selection's barely.
        double maxim = 0;
        // The peak lies somewhere inside the movement, so the curve is sampled at 101 points and
        // the largest value is kept.
        for (int i = 0; i <= 100; ++i)
            maxim = std::max(maxim, Arc::curbaPeste().valueForProgress(i / 100.0));
        QVERIFY(maxim > 1.05);
        QCOMPARE(Arc::curbaAles().valueForProgress(1), 1.0);
        QCOMPARE(Arc::curbaPeste().valueForProgress(0), 0.0);
    }

    void meniulAreInaltimea44SiLatimeaIntrarilor()
    {
        Sectiune s = Sectiune::postari;
        MeniuSectiuni meniu(Legatura<Sectiune>::la(s), {{Sectiune::notificari, 5}});
        const QRectF capsula = meniu.cadruMeniu();
        QCOMPARE(capsula.height(), 44.0);
        double suma = 0;
        for (Sectiune x : toateSectiunile()) {
            const QRectF c = meniu.cadruIntrare(x);
            QCOMPARE(c.height(), 36.0);
            QCOMPARE(c.top(), capsula.top() + 4);
            suma += c.width();
        }
        // Seven entries leave six gaps of 2, plus a margin of 4 at each end. Adding a section
        // changes the 6 here.
        QCOMPARE(capsula.width(), suma + 6 * 2 + 2 * 4);
        QCOMPARE(meniu.cadruIntrare(Sectiune::postari).left(), capsula.left() + 4);
        QCOMPARE(meniu.cadruIntrare(Sectiune::setari).right(), capsula.right() - 4);

        // This font has to match the one the menu measures titles with, in size, weight and letter
        // spacing, or the width comparisons below fail.
        QFont f = meniu.font();
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
        const double titlu = QFontMetricsF(f).horizontalAdvance(QStringLiteral("Calendar"));
        QCOMPARE(meniu.cadruIntrare(Sectiune::calendar).width(), titlu + 36);
        // Only a lower bound: 36 of padding, the gap of 7 and the smallest badge, 22. The badge
        // grows if its text needs more room.
        QVERIFY(meniu.cadruIntrare(Sectiune::notificari).width() >=
                QFontMetricsF(f).horizontalAdvance(QStringLiteral("Notificări")) + 36 + 7 + 22);
        QVERIFY(meniu.cadruInsigna(Sectiune::calendar).isEmpty());
        QCOMPARE(meniu.cadruInsigna(Sectiune::notificari).height(), 20.0);
        QVERIFY(meniu.cadruInsigna(Sectiune::notificari).width() >= 22);
    }

    void clicScrieSectiuneaSiCapsulaAluneca()
    {
        Sectiune s = Sectiune::postari;
        int scrieri = 0;
        // The setter counts writes as well as storing them, so the test can tell a repeated write
        // of the same value from no write at all. Both lambdas capture locals by reference, and
        // those locals are declared before the menu so that they outlive it.
        Legatura<Sectiune> legatura{[&] { return s; }, [&](const Sectiune &nou) {
                                        s = nou;
                                        ++scrieri;
                                    }};
        MeniuSectiuni meniu(legatura, {{Sectiune::notificari, 3}, {Sectiune::postari, 120}});
        meniu.resize(meniu.sizeHint());
        meniu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&meniu));
        QCOMPARE(meniu.capsulaAleasa(), meniu.cadruIntrare(Sectiune::postari));
        QCOMPARE(meniu.textInsigna(Sectiune::postari), QStringLiteral("99+"));

        QTest::mouseClick(&meniu, Qt::LeftButton, {}, meniu.cadruIntrare(Sectiune::statistici).center().toPoint());
        QCOMPARE(s, Sectiune::statistici);
        QCOMPARE(scrieri, 1);
        // Early on the capsule is between the two entries, then it settles on the new one.
        m_ceas->avanseaza(50);
        const QRectF drum = meniu.capsulaAleasa();
        QVERIFY(drum.left() > meniu.cadruIntrare(Sectiune::postari).left());
        QVERIFY(drum.left() < meniu.cadruIntrare(Sectiune::statistici).left());
        // One frame beyond the duration makes sure that a tick falls after the end and the
        // animation settles on its final value.
        m_ceas->avanseaza(Arc::durataAlesMs() + CeasDeTest::cadru);
        QCOMPARE(meniu.capsulaAleasa(), meniu.cadruIntrare(Sectiune::statistici));

        // Clicking the section that is already selected still writes it once more, but the capsule
        // stays where it is.
        QTest::mouseClick(&meniu, Qt::LeftButton, {}, meniu.cadruIntrare(Sectiune::statistici).center().toPoint());
        QCOMPARE(scrieri, 2);
        QCOMPARE(meniu.capsulaAleasa(), meniu.cadruIntrare(Sectiune::statistici));

        // A press on one entry released over another selects nothing.
        QTest::mousePress(&meniu, Qt::LeftButton, {}, meniu.cadruIntrare(Sectiune::mesaje).center().toPoint());
        QTest::mouseRelease(&meniu, Qt::LeftButton, {}, meniu.cadruIntrare(Sectiune::setari).center().toPoint());
        QCOMPARE(scrieri, 2);
    }

    void culorileIntrarilorSiInsignelor()
    {
        Sectiune s = Sectiune::notificari;
        MeniuSectiuni meniu(Legatura<Sectiune>::la(s), {{Sectiune::notificari, 7}, {Sectiune::mesaje, 2}});
        meniu.setPalette(Tema::paletaIntunecata(meniu.palette()));
        meniu.resize(meniu.sizeHint());
        meniu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&meniu));
        const QImage img = Capturi::fa(&meniu, QStringLiteral("meniu-sectiuni"));
        // Widget coordinates are used directly as image pixels, which holds only while the capture
        // has one pixel per widget unit. The points sampled below lie at mid-height, where the
        // rounded ends do not cut into the shape.
        auto la = [&](const QPointF &p) { return img.pixelColor(p.toPoint()); };
        // Selected entry on orange, its badge ink brown; other badges orange, the menu graphite.
        const QRectF aleasa = meniu.cadruIntrare(Sectiune::notificari);
        QVERIFY(aproapeMeniu(la(QPointF(aleasa.left() + 8, aleasa.center().y())), portocaliuAccent()));
        const QRectF insignaAleasa = meniu.cadruInsigna(Sectiune::notificari);
        QVERIFY(aproapeMeniu(la(QPointF(insignaAleasa.left() + 3, insignaAleasa.center().y())), cerneala));
        const QRectF insignaAlta = meniu.cadruInsigna(Sectiune::mesaje);
        QVERIFY(aproapeMeniu(la(QPointF(insignaAlta.left() + 3, insignaAlta.center().y())), portocaliuAccent()));
        const QRectF alta = meniu.cadruIntrare(Sectiune::postari);
        // A tolerance of 4 instead of the default 8 holds the dark background to a closer match.
        QVERIFY(aproapeMeniu(la(QPointF(alta.left() + 6, alta.center().y())), grafit(), 4));
    }

    void lupaUrmeazaIndicatorul()
    {
        Sectiune s = Sectiune::postari;
        MeniuSectiuni meniu(Legatura<Sectiune>::la(s), {});
        meniu.setPalette(Tema::paletaIntunecata(meniu.palette()));
        meniu.resize(meniu.sizeHint());
        meniu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&meniu));

        QTest::mouseMove(&meniu, meniu.cadruIntrare(Sectiune::calendar).center().toPoint());
        QCOMPARE(meniu.peste(), Sectiune::calendar);
        m_ceas->avanseaza(Arc::durataPesteMs() + CeasDeTest::cadru);
        // Once settled, the hovered entry is 1.14 times its size, yet cadruIntrare is still what
        // the magnifier is compared with, so the enlargement is kept apart from the layout frame.
        QCOMPARE(meniu.scaraIntrare(Sectiune::calendar), 1.14);
        QCOMPARE(meniu.lupa(), meniu.cadruIntrare(Sectiune::calendar));
        QCOMPARE(meniu.opacitateLupa(), 1.0);
        Capturi::fa(&meniu, QStringLiteral("meniu-sectiuni-lupa"));

        // The neighbour's enter arrives before the old entry's leave.
        meniu.intra(Sectiune::statistici);
        // Calling intra and iese directly fixes the order of the two notifications, which real
        // pointer events would not guarantee.
        meniu.iese(Sectiune::calendar);
        QCOMPARE(meniu.peste(), Sectiune::statistici);
        m_ceas->avanseaza(Arc::durataPesteMs() + CeasDeTest::cadru);
        QCOMPARE(meniu.lupa(), meniu.cadruIntrare(Sectiune::statistici));
        QCOMPARE(meniu.scaraIntrare(Sectiune::calendar), 1.0);

        // Leaving the row removes the magnifier and returns the entry to its size.
        QEvent iesire(QEvent::Leave);
        QCoreApplication::sendEvent(&meniu, &iesire);
        QCOMPARE(meniu.peste(), std::nullopt);
        m_ceas->avanseaza(Arc::durataPesteMs() + CeasDeTest::cadru);
        QCOMPARE(meniu.opacitateLupa(), 0.0);
        QCOMPARE(meniu.scaraIntrare(Sectiune::statistici), 1.0);
    }

    // Glowing outline.

    void fazaDupaCeas()
    {
        // The phase is the fraction of the current turn: 1.7/3.4 = 0.5.
        QVERIFY(std::abs(Contur::faza(1.7, 3.4) - 0.5) < 1e-9);
        // After 200 million turns the time is about 6.8e8, where neighbouring doubles are about
        // 1.2e-7 apart, so the tolerance is loosened to 1e-6.
        QVERIFY(std::abs(Contur::faza(3.4 * 200'000'000 + 1.7, 3.4) - 0.5) < 1e-6);
        // Two whole turns give 0, not 1, so the phase stays below 1.
        QCOMPARE(Contur::faza(6.8, 3.4), 0.0);
    }

    void bucatileDarei()
    {
        // The trail of 0.16 is cut into 18 pieces of 0.16/18 = 0.0089, counted backwards from the
        // head at 0.05. Piece 5 ends at 0.05 − 5·0.0089 = 0.0056 and begins at −0.0033. Positions
        // below zero are left as they are here; Contur::intinderi wraps them.
        const QList<Contur::Bucata> b = Contur::bucati(0.05, 18, 0.16);
        QCOMPARE(b.size(), 18);
        QVERIFY(b[0].cap);
        QVERIFY(!b[1].cap);
        QCOMPARE(b[0].pana, 0.05);
        QCOMPARE(b[0].opacitate, 1.0);
        // The opacities follow (1 − i/18)^1.8: piece 9 is half way along the trail, and 0.5^1.8 =
        // 0.287.
        QVERIFY(std::abs(b[1].opacitate - 0.902) < 0.001);
        QVERIFY(std::abs(b[9].opacitate - 0.287) < 0.001);
        QVERIFY(std::abs(b[17].opacitate - 0.0055) < 0.0002);
        QVERIFY(std::abs(b[5].de - -0.0033) < 0.0001);
        QVERIFY(std::abs(b[5].pana - 0.0056) < 0.0001);
        QVERIFY(Contur::bucati(0.3, 0, 0.16).isEmpty());
    }

    void intinderi_data()
    {
        QTest::addColumn<double>("de");
        QTest::addColumn<double>("pana");
        QTest::addColumn<Intinderi>("asteptate");
        QTest::newRow("obișnuită") << 0.2 << 0.3 << Intinderi{{0.2, 0.3}};
        // These are the rounded bounds of piece 5 from the previous test. Crossing the start
        // splits it in two, the end of the outline first and then its beginning. The next row is
        // piece 6, which lies wholly below zero and only shifts by 1.
        QTest::newRow("peste început") << -0.0033 << 0.0056
                                       << Intinderi{{1 - 0.0033, 1.0}, {0.0, 0.0056}};
        QTest::newRow("toată sub zero") << -0.0122 << -0.0033
                                        << Intinderi{{1 - 0.0122, 1 - 0.0033}};
        // A piece exactly one turn long yields nothing, because both its ends wrap to 0.25.
        QTest::newRow("goală") << 0.25 << 1.25 << Intinderi{};
        QTest::newRow("peste unu") << 1.1 << 1.2 << Intinderi{{0.1, 0.2}};
    }
    void intinderi()
    {
        QFETCH(double, de);
        QFETCH(double, pana);
        // The Intinderi alias is needed here: QFETCH is a macro, and the comma inside
        // QPair<double, double> would split its arguments.
        QFETCH(Intinderi, asteptate);
        const auto intinderi = Contur::intinderi(de, pana);
        // The sizes are compared first because QCOMPARE returns on failure, which keeps the
        // indexing below in range.
        QCOMPARE(intinderi.size(), asteptate.size());
        for (qsizetype i = 0; i < intinderi.size(); ++i) {
            QVERIFY(std::abs(intinderi[i].first - asteptate[i].first) < 1e-9);
            QVERIFY(std::abs(intinderi[i].second - asteptate[i].second) < 1e-9);
        }
    }

    void conturulCapsulei()
    {
        const Contur::Capsula c(QRectF(0, 0, 100, 36));
        // Two straight sides of 100 − 36 = 64 and two half circles of diameter 36 give about
        // 241.1.
        QVERIFY(std::abs(c.lungime() - (2 * 64 + M_PI * 36)) < 0.05);
        QCOMPARE(c.punct(0), QPointF(18, 0));
        // Position 0 is where the top side begins. Going clockwise, half the length is 64 of top
        // side plus the right half circle, which ends at x = 100 − 18 = 82 on the bottom edge.
        const QPointF jumatate = c.punct(0.5);
        QVERIFY(std::abs(jumatate.x() - 82) < 0.1);
        QVERIFY(std::abs(jumatate.y() - 36) < 0.1);
        // A piece across the start point is two stretches, each starting afresh.
        const QPainterPath doua = c.bucata(-0.01, 0.01);
        int mutari = 0;
        for (int i = 0; i < doua.elementCount(); ++i)
            mutari += doua.elementAt(i).isMoveTo();
        QCOMPARE(mutari, 2);
        QVERIFY(c.bucata(0.4, 0.4).isEmpty());
    }

    void conturulLuminosSeAprindeSiSeStinge()
    {
        QWidget fereastra;
        fereastra.setPalette(Tema::paletaIntunecata(fereastra.palette()));
        fereastra.resize(240, 90);
        auto *buton = new QPushButton(QStringLiteral("Salvează în campanie"), &fereastra);
        buton->setGeometry(20, 23, 200, 44);
        double ceas = 1.7;
        auto *lumina = new LuminaContur(buton, 3.4);
        // This clock drives only the comet's phase, 1.7/3.4 = 0.5 at first, while m_ceas drives
        // the fade in opacity.
        lumina->setCeas([&] { return ceas; });
        fereastra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));
        QCOMPARE(lumina->geometry(), buton->geometry().adjusted(-8, -8, 8, 8));

        lumina->setAprinsa(true);
        QVERIFY(lumina->ruleaza());
        m_ceas->avanseaza(500 + CeasDeTest::cadru);
        QCOMPARE(lumina->opacitate(), 1.0);
        QVERIFY(std::abs(lumina->faza() - 0.5) < 1e-9);
        const QImage img = Capturi::fa(&fereastra, QStringLiteral("lumina-contur"));
        // The comet's head is half way round: on the bottom edge, near its right end.
        bool cap = false;
        // The button's outline turns into its right half circle at x = 20 + 200 − 22 = 198 on the
        // bottom edge, y = 67. Scanning a stretch of the row just above finds the bright head
        // without fixing its exact pixel.
        for (int x = 150; x < 210; ++x)
            cap = cap || img.pixelColor(x, 66).lightness() > 200;
        QVERIFY(cap);
        // Decoration only: the button still takes the click.
        QCOMPARE(fereastra.childAt(buton->geometry().center()), buton);

        lumina->setAprinsa(false);
        QVERIFY(!lumina->ruleaza());
        // Moving the clock would change the phase to 2.5/3.4 = 0.74 if it were still followed. It
        // must stay at 0.5 until the light is turned on again, and then it jumps straight to the
        // clock's position.
        ceas = 2.5;
        // The comet stands still all through the fade.
        m_ceas->avanseaza(250);
        QCOMPARE(lumina->faza(), 0.5);
        QVERIFY(lumina->opacitate() > 0);
        m_ceas->avanseaza(250 + CeasDeTest::cadru);
        QCOMPARE(lumina->faza(), 0.5);
        QCOMPARE(lumina->opacitate(), 0.0);

        lumina->setAprinsa(true);
        QVERIFY(std::abs(lumina->faza() - 2.5 / 3.4) < 1e-9);
    }

    // Magnifier.

    void lupaAcoperaIntrareaMarita()
    {
        // The two axes grow by different factors, 112/100 = 1.12 and 42.48/36 = 1.18, around an
        // unchanged centre.
        const QRectF r = Sticla::acoperire(QRectF(0, 0, 100, 36), Sticla::marireMeniu);
        QVERIFY(std::abs(r.width() - 112) < 1e-9);
        QVERIFY(std::abs(r.height() - 42.48) < 1e-9);
        QCOMPARE(r.center(), QPointF(50, 18));
    }
};

CORVALINA_TEST_MAIN(TestMeniuSectiuni)
#include "tst_meniusectiuni.moc"
