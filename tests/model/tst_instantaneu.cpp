/*
 * Tests how a post snapshot and its story cover are written into a campaign folder and its
 * campanie.json. Each test starts from a small campaign holding the post z01, with a photo in a
 * folder outside it. After a save the file is read back mostly as raw JSON, so that key names,
 * dropped keys and untouched keys are all visible, and in places through Campanii::citeste as
 * well. The last tests start several saves at once and count what is left, to show that no post or
 * cover is lost.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "imaginidetest.h"
#include "simultandetest.h"
#include "model/campanii.h"
#include "model/instantaneupostare.h"
#include "model/locfirma.h"
#include "platform/eroare.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QJsonArray>
#include <qcoro/qcorotask.h>
#include <vector>

namespace {

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

// Reads the file again on each call, so it shows what is on disk now. Text that does not parse, or
// a root that is not an object, gives an empty object.
QJsonObject radacina(const QString &folder)
{
    return QJsonDocument::fromJson(continut(folder + QStringLiteral("/campanie.json"))).object();
}

// Returns the first post with this id, or an empty object when there is none. A check that a key
// is missing would also pass on that empty object, so it needs a check of a present value beside
// it.
QJsonObject postare(const QString &folder, const QString &id)
{
    for (const QJsonValue &p : radacina(folder).value("postari").toArray()) {
        if (p.toObject().value("id").toString() == id)
            return p.toObject();
    }
    return {};
}

using FisiereDeTest::mesajEroare;

// "extra" and "necunoscut" are keys the program does not know and must carry through a save. z01
// also has photo keys, a button and a link for a new snapshot to clear or replace, and "story" and
// "film" for it to leave alone. The range ends on 30 June, so a post in July has to widen it.
const QByteArray campanieDeBaza = R"({"nume": "Vara", "inceput": "2025-06-01", "sfarsit": "2025-06-30", "extra": "x/y",
  "postari": [{"id": "z01", "data": "2025-06-02", "story": "s.mp4", "film": ["tiktok"], "necunoscut": 1,
               "buton": "BOOK", "link": "https:\/\/a.ro", "fotografii": ["vechi.jpg"], "ancora": "sus",
               "incadrari": {"x": [null]}}]})";

} // namespace

class TestInstantaneu : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_campanie;
    // Beside the campaign and not in it, so a file used from here has to be copied in.
    QString m_afara;

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_campanie = m_dir->path() + QStringLiteral("/Campanii/vara");
        scrieFisier(m_campanie + QStringLiteral("/campanie.json"), campanieDeBaza);
        m_afara = m_dir->path() + QStringLiteral("/afara");
        scrieFisier(m_afara + QStringLiteral("/poza.jpg"), "foto");
    }
    void cleanup()
    {
        delete m_dir;
    }

    void postareNouaCuFotografieDinAfara()
    {
        InstantaneuPostare s;
        s.titlu = QStringLiteral("Titlu");
        s.text = QStringLiteral("vezi https://a.ro/b");
        // The second photo already has a path inside the campaign: it is just referred to, as
        // "deja/aici.jpg", and since nothing is copied the file need not even exist.
        s.fotografii = {m_afara + QStringLiteral("/poza.jpg"), m_campanie + QStringLiteral("/deja/aici.jpg")};
        s.intreaga = true;
        // The x value is one floating point step above 0.4375 and is expected back as exactly
        // 0.4375, so the writer must round. The empty second entry stands for the second photo,
        // which has no framing.
        s.incadrari.insert(Retea::instagram, {Incadrare{QPointF(0.43750000000000006, 0.5), 1.0, QStringLiteral("4:5")}, std::nullopt});
        // A variant with nothing set leaves no entry in "pe_retea", while the facebook one has a
        // title set to empty text and is written as "titlu": "". The difference between unset and
        // empty must survive the save.
        s.variante.insert(Retea::x, VariantaText{});
        s.variante.insert(Retea::facebook, VariantaText{QString(), std::nullopt, std::nullopt});
        // Without an id the function makes one and returns it; the networks are a set and are
        // written in the fixed order, facebook before instagram.
        const QString id = salveazaPostareInCampanie(s, {Retea::instagram, Retea::facebook}, m_campanie, std::nullopt,
                                                     QDateTime(QDate(2025, 7, 4), QTime(18, 30)));
        QVERIFY2(QRegularExpression(QStringLiteral("^d-\\d{8}-\\d{6}-[0-9a-f]{4}$")).match(id).hasMatch(), qPrintable(id));
        // The copy goes into a folder named after the post, with a two-digit number before the
        // file name.
        QCOMPARE(continut(m_campanie + u'/' + id + QStringLiteral("/01-poza.jpg")), QByteArray("foto"));

        const QJsonObject p = postare(m_campanie, id);
        QCOMPARE(p.value("fotografii"), QJsonValue(QJsonArray{id + QStringLiteral("/01-poza.jpg"), "deja/aici.jpg"}));
        QCOMPARE(p.value("incadrare").toString(), QStringLiteral("intreg"));
        QVERIFY(!p.contains("ancora"));
        QCOMPARE(p.value("retele"), QJsonValue(QJsonArray{"facebook", "instagram"}));
        QCOMPARE(p.value("data").toString(), QStringLiteral("2025-07-04"));
        QCOMPARE(p.value("ora").toString(), QStringLiteral("18:30"));
        QCOMPARE(p.value("pe_retea").toObject(), QJsonObject({{"facebook", QJsonObject{{"titlu", ""}}}}));
        QCOMPARE(p.value("incadrari").toObject().value("instagram").toArray().at(0).toObject(),
                 QJsonObject({{"x", 0.4375}, {"y", 0.5}, {"marire", 1}, {"proportie", "4:5"}}));
        // The campaign widened to the post's day; unknown keys and the written form kept.
        const QJsonObject r = radacina(m_campanie);
        // The end moved from 30 June to 4 July, the day of the new post.
        QCOMPARE(r.value("sfarsit").toString(), QStringLiteral("2025-07-04"));
        QCOMPARE(r.value("extra").toString(), QStringLiteral("x/y"));
        QCOMPARE(postare(m_campanie, "z01").value("necunoscut").toInt(), 1);
        // Checked on the raw bytes, because a JSON parser reads an escaped slash and a plain one
        // as the same text.
        QVERIFY(continut(m_campanie + QStringLiteral("/campanie.json")).contains("\"x/y\""));

        // Saving the same outside photo again: the next free number, the earlier copy stays.
        const QString id2 = salveazaPostareInCampanie(s, {}, m_campanie, id, std::nullopt);
        QCOMPARE(id2, id);
        QCOMPARE(postare(m_campanie, id).value("fotografii").toArray().at(0).toString(), id + QStringLiteral("/02-poza.jpg"));
        // This save passed no date, which keeps the one already written instead of removing it.
        QCOMPARE(postare(m_campanie, id).value("data").toString(), QStringLiteral("2025-07-04"));
        // z01 and the new post: a save with a known id replaces the entry in place and does not
        // append another.
        QCOMPARE(radacina(m_campanie).value("postari").toArray().size(), 2);
        QCOMPARE(Campanii::citeste(m_campanie).postari.size(), 2);
    }

    void actualizareaPostariiExistente()
    {
        InstantaneuPostare s;
        s.film = m_afara + QStringLiteral("/poza.jpg");
        s.filmVertical = true;
        // The film and both feed films name the same outside file, so each copy needs its own
        // number; 02 and 03 in the expected result show which copy each proportion points to.
        s.filmFeed.insert(Proportie::r9x16, m_afara + QStringLiteral("/poza.jpg"));
        s.filmFeed.insert(Proportie::r191x1, m_afara + QStringLiteral("/poza.jpg"));
        s.buton = ButonGoogle{QStringLiteral("CALL"), std::nullopt};
        // An empty set of networks is written as an empty list, and the missing date leaves 2 June
        // in place.
        salveazaPostareInCampanie(s, {}, m_campanie, QStringLiteral("z01"), std::nullopt);
        const QJsonObject p = postare(m_campanie, "z01");
        // The snapshot has no photos and its button has no link, so the old values must go. A
        // plain merge would leave z01 pointing to vechi.jpg and to the old link.
        for (const char *cheie : {"fotografii", "incadrare", "ancora", "incadrari", "link"})
            QVERIFY2(!p.contains(QLatin1StringView(cheie)), cheie);
        // The snapshot has no story here, and the old value stays. The same goes for the "film"
        // list of networks, even though a film file is being saved.
        QCOMPARE(p.value("story").toString(), QStringLiteral("s.mp4"));
        QCOMPARE(p.value("film"), QJsonValue(QJsonArray{"tiktok"}));
        QCOMPARE(p.value("buton").toString(), QStringLiteral("CALL"));
        QCOMPARE(p.value("necunoscut").toInt(), 1);
        // The film itself replaces the 9:16 feed film made before.
        QCOMPARE(p.value("film_feed").toObject(), QJsonObject({{"1,91:1", "z01/02-poza.jpg"}, {"9:16", "z01/03-poza.jpg"}}));
        QCOMPARE(p.value("retele"), QJsonValue(QJsonArray()));
        QCOMPARE(p.value("data").toString(), QStringLiteral("2025-06-02"));
    }

    void refuzaFaraSaScrie_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("eroare");
        const QString format = QStringLiteral("campanie.json nu respectă formatul.");
        const QString idRau = QStringLiteral("Identificatorul postării nu poate fi folosit ca nume de fișier în campanie.");
        // The first three rows have a wrong shape at different depths: the list of posts, one
        // entry in it, and the root.
        QTest::newRow("postari obiect") << QByteArray(R"({"nume": "A", "postari": {"id": "z01"}})") << QString() << format;
        QTest::newRow("postari cu text") << QByteArray(R"({"nume": "A", "postari": [{"id": "z01"}, "z02"]})") << QString() << format;
        QTest::newRow("radacina lista") << QByteArray(R"([])") << QString() << format;
        QTest::newRow("id cu separator") << campanieDeBaza << "../../afara" << idRau;
        QTest::newRow("id punct punct") << campanieDeBaza << ".." << idRau;
        // An empty id is refused and not taken as a request for a new post; that is what a missing
        // id means.
        QTest::newRow("id gol") << campanieDeBaza << "" << idRau;
        // A regular expression ending in "$" also matches before a final line break, so this id
        // would slip through a pattern written that way.
        QTest::newRow("id cu linie noua") << campanieDeBaza << "z01\n" << idRau;
    }
    void refuzaFaraSaScrie()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, id);
        QFETCH(QString, eroare);
        scrieFisier(m_campanie + QStringLiteral("/campanie.json"), text);
        InstantaneuPostare s;
        s.fotografii = {m_afara + QStringLiteral("/poza.jpg")};
        // The rows with a broken file pass no id, so the file must be the cause of the refusal.
        // The rows with the base campaign pass theirs, even when it is empty.
        const std::optional<QString> idDat = text == campanieDeBaza ? std::optional<QString>(id) : std::nullopt;
        QCOMPARE(mesajEroare([&] { salveazaPostareInCampanie(s, {}, m_campanie, idDat, std::nullopt); }), eroare);
        QCOMPARE(continut(m_campanie + QStringLiteral("/campanie.json")), text);
        // Only the file's lock, which stays, was added.
        QCOMPARE(QDir(m_campanie).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 (QStringList{".campanie.json.lacat", "campanie.json"}));
        // For "../../afara" the copy would have landed exactly here, two levels above the
        // campaign.
        QCOMPARE(QDir(m_afara).entryList(QDir::Files), QStringList{"poza.jpg"});
    }

    void idDeLegaturaInAfaraRefuzat()
    {
        // The id "iesire" is a fine file name, but in this campaign it is a link to the outside
        // folder. Checking the text of the id is not enough: the place it leads to on disk has to
        // be checked too.
        QVERIFY(QFile::link(m_afara, m_campanie + QStringLiteral("/iesire")));
        InstantaneuPostare s;
        s.fotografii = {m_afara + QStringLiteral("/poza.jpg")};
        QVERIFY(mesajEroare([&] { salveazaPostareInCampanie(s, {}, m_campanie, QStringLiteral("iesire"), std::nullopt); })
                    .startsWith(QStringLiteral("Identificatorul")));
        QCOMPARE(QDir(m_afara).entryList(QDir::Files), QStringList{"poza.jpg"});
    }

    void reteleUnite()
    {
        scrieFisier(m_campanie + QStringLiteral("/campanie.json"),
                    R"({"nume": "A", "postari": [{"id": "a", "retele": ["x", "myspace", "facebook"]}]})");
        // Joins the post's networks with the given ones: "myspace" is unknown and drops out,
        // facebook is in both and stays once, and the result is put in the fixed order.
        adaugaReteleLaPostare(m_campanie, QStringLiteral("a"), {Retea::telegram, Retea::facebook});
        QCOMPARE(postare(m_campanie, "a").value("retele"), QJsonValue(QJsonArray{"facebook", "x", "telegram"}));
        const QByteArray inainte = continut(m_campanie + QStringLiteral("/campanie.json"));
        // An id that is not in the campaign is no error here: the call returns and the file keeps
        // its bytes.
        adaugaReteleLaPostare(m_campanie, QStringLiteral("nu-e"), {Retea::x});
        QCOMPARE(continut(m_campanie + QStringLiteral("/campanie.json")), inainte);
    }

    void postareDirectaDeDouaOriInAceeasiLuna()
    {
        const LocFirma loc{m_dir->path(), QStringLiteral("Ana"), QStringLiteral("Ana")};
        InstantaneuPostare s;
        s.text = QStringLiteral("direct");
        const QDateTime cand(QDate(2025, 1, 17), QTime(9, 0));
        const auto [folder, id] = QCoro::waitFor(salveazaPostareDirecta(loc, cand, s, {Retea::facebook}, true));
        // 20 January falls in the same month as 17 January, so the second post must join the
        // campaign the first one made. The last argument differs between the calls: true puts the
        // post among those marked as posted, false does not.
        const auto [folder2, id2] = QCoro::waitFor(salveazaPostareDirecta(loc, cand.addDays(3), s, {}, false));
        QCOMPARE(folder2, folder);
        QVERIFY(id != id2);
        const Campanie c = Campanii::citeste(folder);
        QCOMPARE(c.postari.size(), 2);
        QCOMPARE(c.postate, QSet<QString>{id});
    }

    void postariDirecteDeodataIntrOLunaNoua()
    {
        // Saves running at once in a month without its campaign yet: none may write the empty
        // campaign over another's post. Several fresh months make the race likely to show.
        const LocFirma loc{m_dir->path(), QStringLiteral("Ana"), QStringLiteral("Ana")};
        InstantaneuPostare s;
        s.text = QStringLiteral("direct");
        for (int luna = 1; luna <= 6; ++luna) {
            const QDateTime cand(QDate(2026, luna, 10), QTime(9, 0));
            std::vector<QCoro::Task<std::pair<QString, QString>>> salvari;
            // A QCoro task starts running when it is created, so all six saves are under way
            // before the first is waited for. Waiting inside this loop would run them one after
            // another and hide the race.
            for (int i = 0; i < 6; ++i)
                salvari.push_back(salveazaPostareDirecta(loc, cand, s, {Retea::facebook}, false));
            QString folder;
            for (auto &salvare : salvari)
                folder = QCoro::waitFor(std::move(salvare)).first;
            // A save that wrote over another's post would leave fewer than six.
            QCOMPARE(Campanii::citeste(folder).postari.size(), 6);
        }
    }

    void copertaStory_data()
    {
        QTest::addColumn<QSize>("marime");
        QTest::addColumn<QColor>("stanga"); // colour expected at the middle of the cover's left edge
        QTest::addColumn<QColor>("sus");    // and of its top edge
        // The 9:16 strip of a 320 by 320 picture is 180 wide, from x = 70 to 250. The blue band is
        // 32 wide, so it is cut off at the left but stays at the top.
        QTest::newRow("patrata: fasia din mijloc") << QSize(320, 320) << QColor(Qt::green) << QColor(Qt::blue);
        // Here the width is kept and the height is cut to 160, from y = 80 to 240. The band is 32
        // high, so the top edge turns green and the left edge stays blue.
        QTest::newRow("inalta 9:32: jumatatea din mijloc") << QSize(90, 320) << QColor(Qt::blue) << QColor(Qt::green);
        QTest::newRow("exact 9:16") << QSize(90, 160) << QColor(Qt::blue) << QColor(Qt::blue);
    }
    void copertaStory()
    {
        QFETCH(QSize, marime);
        QFETCH(QColor, stanga);
        QFETCH(QColor, sus);
        // Blue border bands 10% wide on every side around green: a crop of the middle shows
        // green at the left edge, a whole picture blue.
        QImage imagine(marime, QImage::Format_RGB32);
        imagine.fill(Qt::blue);
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the picture is used.
        QPainter(&imagine).fillRect(QRect(marime.width() / 10, marime.height() / 10, marime.width() * 8 / 10,
                                          marime.height() * 8 / 10), Qt::green);
        const QString cale = Campanii::scrieCopertaStory(imagine, m_campanie, QStringLiteral("z01"));
        QCOMPARE(cale, m_campanie + QStringLiteral("/story/z01 coperta aleasa.jpg"));
        const QImage scrisa(cale);
        QCOMPARE(scrisa.size(), QSize(1080, 1920));
        // JPEG shifts colours slightly, so each channel may differ by less than 40. Red is left
        // out because neither blue nor green has any.
        const auto aproape = [](const QColor &a, const QColor &b) {
            return qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
        };
        // Taken three pixels in from the edge. For the 90 by 160 picture the scale is 12, which
        // makes the band 108 pixels wide, so the point is well inside it.
        QVERIFY2(aproape(scrisa.pixelColor(3, 960), stanga), qPrintable(scrisa.pixelColor(3, 960).name()));
        QVERIFY2(aproape(scrisa.pixelColor(540, 3), sus), qPrintable(scrisa.pixelColor(540, 3).name()));
        QCOMPARE(QImageReader(cale).format(), QByteArray("jpeg"));
    }

    void copertaADouaSiPostareLipsa()
    {
        const QImage imagine = ImaginiDeTest::gradient(200, 300);
        Campanii::scrieCopertaStory(imagine, m_campanie, QStringLiteral("z01"));
        // The earlier cover is not overwritten: the new one gets the number 2 and the post is
        // pointed to it.
        const QString a2 = Campanii::scrieCopertaStory(imagine, m_campanie, QStringLiteral("z01"));
        QCOMPARE(a2, m_campanie + QStringLiteral("/story/z01 coperta aleasa 2.jpg"));
        QCOMPARE(postare(m_campanie, "z01").value("story_coperta").toString(), QStringLiteral("story/z01 coperta aleasa 2.jpg"));
        QCOMPARE(postare(m_campanie, "z01").value("necunoscut").toInt(), 1);

        const QByteArray inainte = continut(m_campanie + QStringLiteral("/campanie.json"));
        QCOMPARE(mesajEroare([&] { Campanii::scrieCopertaStory(imagine, m_campanie, QStringLiteral("z09")); }),
                 QStringLiteral("Postarea nu mai e în campanie.json."));
        // The picture is written before the post is looked up, so it stays on disk even though the
        // call ends in an error and campanie.json is unchanged.
        QVERIFY(QFileInfo::exists(m_campanie + QStringLiteral("/story/z09 coperta aleasa.jpg")));
        QCOMPARE(continut(m_campanie + QStringLiteral("/campanie.json")), inainte);
        // An empty picture has its own message, even though the post exists.
        QCOMPARE(mesajEroare([&] { Campanii::scrieCopertaStory(QImage(), m_campanie, QStringLiteral("z01")); }),
                 QStringLiteral("Coperta nu a putut fi citită."));
        QCOMPARE(mesajEroare([&] { Campanii::scrieCopertaStory(imagine, m_campanie, QStringLiteral("../z01")); }),
                 QStringLiteral("Identificatorul postării nu poate fi folosit ca nume de fișier în campanie."));
    }

    void copertiAleseDeodataAuFiecareFisierulLor()
    {
        constexpr int numar = 12;
        // Sized in advance so that each run writes just its own element; growing a shared vector
        // from several threads would need a lock.
        std::vector<QString> scrise(numar);
        std::vector<QString> erori(numar);
        ruleazaDeodata(numar, [&](int i) {
            // Each cover a picture of its own, told apart by its colour.
            QImage imagine(90, 160, QImage::Format_RGB32);
            imagine.fill(QColor::fromHsv(i * 30, 255, 255));
            // The error is kept as text and compared after the runs end, because a QCOMPARE in
            // here would leave just this lambda and not the test.
            try {
                scrise[size_t(i)] = Campanii::scrieCopertaStory(imagine, m_campanie, QStringLiteral("z01"));
            } catch (const Eroare &e) {
                erori[size_t(i)] = e.errorDescription();
            }
        });
        QSet<QString> nume;
        QSet<QRgb> culori;
        for (int i = 0; i < numar; ++i) {
            QCOMPARE(erori[size_t(i)], QString());
            nume.insert(QFileInfo(scrise[size_t(i)]).fileName());
            const QColor culoare = QImage(scrise[size_t(i)]).pixelColor(540, 960);
            // Hue is a circle: a red saved at 0 may be read back as 358 after JPEG, so a
            // difference above 350 counts as close too.
            QVERIFY2(qAbs(culoare.hue() - i * 30) < 10 || qAbs(culoare.hue() - i * 30) > 350, qPrintable(culoare.name()));
            culori.insert(culoare.rgb());
        }
        QCOMPARE(nume.size(), numar);
        // Twelve file names and twelve colours: no cover took another's name or was written over
        // by another's picture.
        QCOMPARE(culori.size(), numar);
        // Hidden files are counted as well, so a temporary file left behind would show.
        QCOMPARE(QDir(m_campanie + QStringLiteral("/story")).entryList(QDir::Files | QDir::Hidden).size(), numar);
        // Which run writes last is not fixed, so the post may point to any of the twelve covers,
        // but it must be one that exists.
        const QString aleasa = postare(m_campanie, "z01").value("story_coperta").toString();
        QVERIFY2(nume.contains(aleasa.mid(QStringLiteral("story/").size())), qPrintable(aleasa));
    }
};

CORVALINA_TEST_MAIN(TestInstantaneu)
#include "tst_instantaneu.moc"
