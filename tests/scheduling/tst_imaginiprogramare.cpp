/*
 * Checks how a post's photos become images ready to publish. dreptunghi() covers the crop
 * arithmetic and semnatura() the short text that names a proportion and framing; the other tests
 * call imaginiDePublicat(), which returns one entry per network, in the order asked, each with its
 * proportion and images. An image is either a ready file from the post's format set or a bitmap
 * made from a photo, and its signature says which: "gata-" and the path, or the photo's index and
 * its framing. init() gives the tests a campaign folder to work in, and no server is needed.
 */
#include "asteptaredetest.h"
#include "imaginidetest.h"
#include "mediudetest.h"
#include "platform/temporar.h"
#include "scheduling/imaginiprogramare.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>


namespace {

Incadrare incadrareLa(double x, double y, double marire, std::optional<QString> proportie = std::nullopt)
{
    Incadrare i;
    i.centru = QPointF(x, y);
    i.marire = marire;
    i.proportie = proportie;
    return i;
}

} // namespace

// The photos of a timed job: the crop rule to the pixel, the choice of proportion and format set
// per network, the signatures, and the campaign-folder boundary.
class TestImaginiProgramare : public QObject
{
    Q_OBJECT

    QTemporaryDir m_radacina;
    Campanie m_campanie;

    QString foto(const QString &nume, int latime, int inaltime)
    {
        return ImaginiDeTest::scrie(m_campanie.folder + QLatin1Char('/') + nume, latime, inaltime);
    }

    QStringList fisiereTemporare() const
    {
        return QDir(Temporar::folder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

private slots:
    void init()
    {
        m_campanie = Campanie{};
        // Rows of a data-driven test get a folder each, so a link or photo made for one row is not
        // found by the next. Tests without rows have no tag and share one folder.
        m_campanie.folder = m_radacina.filePath(QStringLiteral("Campanii/Toamnă 🍂 %1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(m_campanie.folder));
    }

    void dreptunghi_data()
    {
        QTest::addColumn<QSize>("imagine");
        QTest::addColumn<Proportie>("proportie");
        QTest::addColumn<std::optional<Incadrare>>("incadrare");
        QTest::addColumn<bool>("sus");
        QTest::addColumn<QRectF>("asteptat");
        const auto fara = std::optional<Incadrare>();
        // 9/16 of 1000 is 562.5, rounded up to 563; the margin (1000 - 563) / 2 = 218.5 is cut
        // down to 218.
        QTest::newRow("16:9 pe pătrat, în sus") << QSize(1000, 1000) << Proportie::r16x9 << fara << false
                                                << QRectF(0, 218, 1000, 563);
        QTest::newRow("4:5 pe pătrat, în sus") << QSize(1001, 1001) << Proportie::r4x5 << fara << false
                                               << QRectF(100, 0, 801, 1001);
        // The full height of 1001 leaves 999 columns over; half of that is 499.5 and the left edge
        // falls at 499.
        QTest::newRow("1:1 culcat, în jos") << QSize(2000, 1001) << Proportie::r1x1 << fara << false
                                            << QRectF(499, 0, 1001, 1001);
        QTest::newRow("exact 4:5") << QSize(800, 1000) << Proportie::r4x5 << fara << false << QRectF(0, 0, 800, 1000);
        QTest::newRow("ancorat sus") << QSize(1000, 1000) << Proportie::r16x9 << fara << true
                                     << QRectF(0, 0, 1000, 563);
        // Centre y = 1 asks for the bottom edge, so the crop slides to 1000 - 563 = 437 although
        // the top anchor is on.
        QTest::newRow("încadrarea bate ancora") << QSize(1000, 1000) << Proportie::r16x9
                                                << std::optional(incadrareLa(0.5, 1.0, 1)) << true
                                                << QRectF(0, 437, 1000, 563);
        // A zoom under 1 would need a crop larger than the photo, so it counts as 1.
        QTest::newRow("mărire 0,5 ca 1") << QSize(1000, 1000) << Proportie::r1x1
                                         << std::optional(incadrareLa(0.5, 0.5, 0.5)) << false
                                         << QRectF(0, 0, 1000, 1000);
        // Zoom divides the crop's sides: 1000 / 4 = 250, and centred that starts at 500 - 125 =
        // 375.
        QTest::newRow("mărire 4") << QSize(1000, 1000) << Proportie::r1x1 << std::optional(incadrareLa(0.5, 0.5, 4))
                                  << false << QRectF(375, 375, 250, 250);
        // 4:5 gives 800 x 1000, halved by the zoom to 400 x 500. Centre x = 1.4 would put the left
        // edge at 1200, so it is held at 1000 - 400 = 600.
        QTest::newRow("centru dincolo de margine") << QSize(1000, 1000) << Proportie::r4x5
                                                   << std::optional(incadrareLa(1.4, 0.5, 2)) << false
                                                   << QRectF(600, 250, 400, 500);
    }

    // With an even grey image the attention zone is the whole picture, so the crop is centred.
    void dreptunghi()
    {
        QFETCH(QSize, imagine);
        QFETCH(Proportie, proportie);
        QFETCH(std::optional<Incadrare>, incadrare);
        QFETCH(bool, sus);
        QFETCH(QRectF, asteptat);
        QCOMPARE(Programare::dreptunghiFotografie(imagine.width(), imagine.height(), proportie, incadrare, sus,
                                                   QRectF(0, 0, 1, 1)),
                 asteptat);
        QImage plin(imagine, QImage::Format_RGB32);
        plin.fill(Qt::gray);
        const auto decupaj = asteapta(Programare::decupeaza(false, plin, proportie, incadrare, sus));
        QVERIFY(decupaj);
        // A cut bitmap does not tell where it came from, so only its size is compared; the
        // position was checked above.
        QCOMPARE(decupaj->size(), asteptat.size().toSize());
    }

    void semnatura()
    {
        // The user's locale writes a decimal comma; the signature never does.
        QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
        QCOMPARE(Programare::semnIncadrare(Proportie::r4x5, std::nullopt), QStringLiteral("4:5"));
        QCOMPARE(Programare::semnIncadrare(Proportie::r4x5, incadrareLa(0.5, 0.42, 1.25)),
                 QStringLiteral("4:5-0.5000-0.4200-1.250"));
        // 0.30004 prints as 0.3000, so framings this close get one signature. The comma in 1,91:1
        // belongs to the proportion's label, not to the locale.
        QCOMPARE(Programare::semnIncadrare(Proportie::r191x1, incadrareLa(0.30004, 0.5, 1)),
                 QStringLiteral("1,91:1-0.3000-0.5000-1.000"));
        // The default locale is shared by the whole process, so later tests need it put back.
        QLocale::setDefault(QLocale::c());
    }

    void intregCuSetDeFormat()
    {
        const QString a = foto(QStringLiteral("mare 🇷🇴.png"), 400, 500);
        const QString b = foto(QStringLiteral("b.png"), 400, 500);
        const QString set0 = foto(QStringLiteral("format 4x5 👩‍👩‍👧.jpg"), 40, 50);
        PostareCampanie postare;
        postare.fotografii = {a, b};
        postare.incadrare = QStringLiteral("intreg");
        // One ready image stands for the post's two photos on facebook; it is used as a file,
        // without a new crop.
        postare.fotografiiFormat.insert(Proportie::r4x5, {set0});
        const QList<Retea> retele{Retea::facebook, Retea::googleBusiness};
        const auto rezultat = asteapta(Programare::imaginiDePublicat(postare, m_campanie, retele));
        QCOMPARE(rezultat.size(), 2);
        QCOMPARE(rezultat[0].proportie, Proportie::r4x5);
        QCOMPARE(rezultat[0].imagini.size(), 1);
        QCOMPARE(rezultat[0].imagini[0].sursa, Programare::ImagineDePublicat::Sursa::fisier);
        QCOMPARE(rezultat[0].imagini[0].semn, QStringLiteral("gata-") + set0);
        // googleBusiness has no 4:5: its single photo is padded whole to 4:3.
        QCOMPARE(rezultat[1].proportie, Proportie::r4x3);
        QCOMPARE(rezultat[1].imagini.size(), 1);
        QCOMPARE(rezultat[1].imagini[0].semn, QStringLiteral("0-4:3"));
        // The height of 500 is kept and 500 x 4/3 = 666.7 is cut down to 666, unlike the crop
        // rectangle, where 800.8 becomes 801.
        QCOMPARE(rezultat[1].imagini[0].decupaj.size(), QSize(666, 500));
        QVERIFY(fisiereTemporare().isEmpty());
    }

    // linkedin's nearest proportion to a near-4:5 photo is 4:5; a set only in 1:1 is not used.
    void setDoarSubProportiaCeaMaiApropiata()
    {
        const QString a = foto(QStringLiteral("a.png"), 400, 500);
        PostareCampanie postare;
        postare.fotografii = {a};
        postare.fotografiiFormat.insert(Proportie::r1x1, {foto(QStringLiteral("set 1x1.jpg"), 50, 50)});
        const QList<Retea> retele{Retea::linkedin};
        const auto rezultat = asteapta(Programare::imaginiDePublicat(postare, m_campanie, retele));
        QCOMPARE(rezultat[0].proportie, Proportie::r4x5);
        QCOMPARE(rezultat[0].imagini[0].sursa, Programare::ImagineDePublicat::Sursa::decupaj);
        QCOMPARE(rezultat[0].imagini[0].semn, QStringLiteral("0-4:5"));
    }

    // The label of a slot past the photos still picks the proportion; both photos have no framing.
    void proportieDinSlotDincoloDeFotografii()
    {
        PostareCampanie postare;
        postare.fotografii = {foto(QStringLiteral("a.png"), 300, 200), foto(QStringLiteral("b.png"), 300, 200)};
        // Three slots for two photos. The third lends only its 1:1 label: its centre and zoom must
        // not reach a photo, or the signatures would carry numbers and the crop would be 100 wide
        // instead of 200.
        postare.incadrari.insert(Retea::linkedin, {std::nullopt, std::nullopt, incadrareLa(0.2, 0.2, 2, "1:1")});
        postare.ancora = QStringLiteral("sus");
        const QList<Retea> retele{Retea::linkedin, Retea::facebook, Retea::instagram};
        const auto rezultat = asteapta(Programare::imaginiDePublicat(postare, m_campanie, retele));
        QCOMPARE(rezultat[0].proportie, Proportie::r1x1);
        QCOMPARE(rezultat[0].imagini[0].semn, QStringLiteral("0-1:1"));
        QCOMPARE(rezultat[0].imagini[1].semn, QStringLiteral("1-1:1"));
        QCOMPARE(rezultat[0].imagini[1].decupaj.size(), QSize(200, 200));
        // facebook and instagram at 4:5 share one bitmap per photo.
        QCOMPARE(rezultat[1].imagini[0].decupaj.constBits(), rezultat[2].imagini[0].decupaj.constBits());
    }

    void erori_data()
    {
        QTest::addColumn<QString>("fel");
        QTest::addColumn<QString>("eroare");
        QTest::newRow("fără fotografii") << "fara" << "Postarea nu are fotografii.";
        QTest::newRow("fotografie dispărută") << "disparuta" << "Imaginea nu poate fi citită.";
        QTest::newRow("legătură în afara campaniei") << "legatura" << "Imaginea nu poate fi citită.";
        QTest::newRow("set lipsă") << "set" << "Fotografia „lipsă 🌸.jpg” lipsește din folderul campaniei.";
        QTest::newRow("set prin legătură") << "setLegatura"
                                           << "Fotografia „set.jpg” lipsește din folderul campaniei.";
    }

    void erori()
    {
        QFETCH(QString, fel);
        QFETCH(QString, eroare);
        // A private file of the user's beside the campaign.
        const QString strain = ImaginiDeTest::scrie(m_radacina.filePath(QStringLiteral("privat.png")), 400, 500);
        PostareCampanie postare;
        // This photo is good and exactly 4:5, so the set rows fail for the set alone: a 4:5 set
        // that cannot be used is reported, not replaced by a crop of the photo.
        postare.fotografii = {foto(QStringLiteral("a.png"), 400, 500)};
        if (fel == QLatin1String("fara")) {
            postare.fotografii.clear();
        } else if (fel == QLatin1String("disparuta")) {
            postare.fotografii = {m_campanie.folder + QStringLiteral("/nu mai e.png")};
        } else if (fel == QLatin1String("legatura")) {
            QVERIFY(QFile::link(strain, m_campanie.folder + QStringLiteral("/poză.png")));
            postare.fotografii = {m_campanie.folder + QStringLiteral("/poză.png")};
        } else if (fel == QLatin1String("set")) {
            postare.fotografiiFormat.insert(Proportie::r4x5, {m_campanie.folder + QStringLiteral("/lipsă 🌸.jpg")});
        } else {
            QVERIFY(QFile::link(strain, m_campanie.folder + QStringLiteral("/set.jpg")));
            postare.fotografiiFormat.insert(Proportie::r4x5, {m_campanie.folder + QStringLiteral("/set.jpg")});
        }
        const QList<Retea> retele{Retea::instagram};
        QCOMPARE(textulErorii(Programare::imaginiDePublicat(postare, m_campanie, retele)), eroare);
        QVERIFY(fisiereTemporare().isEmpty());
    }

    void faraRetele()
    {
        // With no networks even a post without photos is no error; the same post asked for
        // instagram gives "Postarea nu are fotografii."
        QVERIFY(asteapta(Programare::imaginiDePublicat(PostareCampanie{}, m_campanie, {})).isEmpty());
    }
};

CORVALINA_TEST_MAIN(TestImaginiProgramare)
#include "tst_imaginiprogramare.moc"
