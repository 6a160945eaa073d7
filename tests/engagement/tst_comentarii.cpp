/*
 * Takes the comment cache through saving, merging, extending with replies and reading back, inside
 * a temporary business folder. It also checks the list of resolved keys and three small helpers
 * for dates, excerpts and error sentences. The builders in the unnamed namespace fix all but a few
 * fields, so stored, fresh and expected snapshots differ only where a row says so. A test with a
 * matching _data slot runs once per row, and each run gets a new folder, so no row sees the files
 * of another.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "simultandetest.h"
#include "engagement/comentarii.h"
#include "platform/eroare.h"

#include <QFileInfo>
#include <QJsonArray>

namespace {

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

// The Z at the end of the literals makes the moment UTC, so results do not depend on the machine's
// time zone. A text that does not parse gives an invalid QDateTime, not an error.
QDateTime la(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
}

// Each comment starts with one reply, r1, and a count of 1, which later totals such as 3 or 1 + n
// - n / 3 include. The date is the same for all of them, and the row with fractional seconds
// relies on that.
Comentariu comentariu(const QString &retea, const QString &id, const QString &text)
{
    Comentariu c;
    c.retea = retea;
    c.idRetea = id;
    c.cont = "101";
    c.numeCont = "Cofetăria Dulcinela 🍰";
    c.autor = "Ana Popescu 👩‍👩‍👧";
    c.text = text;
    c.data = la("2026-03-01T09:30:00Z");
    c.idPostare = "101_555";
    c.raspunsuri = {{"r1", "Cofetăria Dulcinela 🍰", "Mulțumim! 👍🏽", la("2026-03-01T10:00:00Z"), true}};
    c.numarRaspunsuri = 1;
    return c;
}

ComentariiAscunse ascunse(const QString &retea, const QString &idPostare, qint64 numar)
{
    return {retea, idPostare, numar, la("2026-02-27T08:00:00Z"), "Tort de ziua României 🇷🇴", std::nullopt, std::nullopt};
}

// A later comment with the same cheie() replaces an earlier one. Left at its default, the hidden
// list is absent, which differs from empty: the JSON then has no "ascunse" entry at all.
InstantaneuComentarii instantaneu(const QList<Comentariu> &comentarii, const QMap<QString, QString> &erori,
                                  const std::optional<QList<ComentariiAscunse>> &asc = std::nullopt)
{
    InstantaneuComentarii s;
    for (const Comentariu &c : comentarii)
        s.comentarii.insert(c.cheie(), c);
    s.erori = erori;
    s.adus = la("2026-03-02T06:00:00Z");
    s.ascunse = asc;
    return s;
}

// QJsonObject keeps its keys sorted, so two snapshots with equal content give equal text, whatever
// order their comments were inserted in.
QByteArray jsonText(const InstantaneuComentarii &s)
{
    return QJsonDocument(s.json()).toJson();
}

} // namespace

// Lets addColumn and QFETCH carry whole snapshots as table values. The macro has to stand outside
// any namespace, hence its place after the unnamed one.
Q_DECLARE_METATYPE(InstantaneuComentarii)

// The comment caches of a business folder, and the small rules every comment reader shares.
class TestComentarii : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // The space and the diacritic take the file operations through a path that is not plain ASCII.
    QString folder() const { return m_dir->path() + "/Cofetăria Dulcinela"; }
    QString cale() const { return folder() + "/.comentarii.json"; }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        // QTemporaryDir creates only its own directory; the business folder inside it has to be
        // made before a test writes there.
        QDir().mkpath(folder());
    }
    void cleanup() { delete m_dir; }

    // Fills optional fields the builder leaves empty, so that one lost in writing or reading
    // breaks the equality of the whole snapshot.
    void formaJSONDusIntors()
    {
        Comentariu c = comentariu("googleBusiness", "rev/1", "Cel mai bun 🍰 din oraș");
        c.stele = 5;
        c.link = "https://exemplu.ro/r/1";
        c.campanie = "2026-12 Crăciun";
        c.postareCampanie = "p1";
        InstantaneuComentarii s = instantaneu({c}, {{"facebook", "Rețeaua nu a răspuns."}}, QList{ascunse("instagram", "9", 2)});
        const QJsonObject o = s.json();
        QCOMPARE(InstantaneuComentarii::dinJSON(o), std::optional(s));
        // Absent optionals are left out, never written as null.
        const QJsonObject scris = o.value("comentarii").toObject().value("googleBusiness|rev/1").toObject();
        QVERIFY(!scris.contains("textPostare"));
        QCOMPARE(scris.value("data").toString(), QStringLiteral("2026-03-01T09:30:00Z"));
        QVERIFY(!instantaneu({}, {}).json().contains("ascunse"));
        QVERIFY(instantaneu({}, {}).json().contains("adus"));
    }

    // Each row gives the old bytes of the file, the gathered snapshot and what must be readable
    // afterwards. The rule behind the rows: a network named in the fresh erori could not be read,
    // so its stored comments and hidden entries stay; for a network not named there, only the
    // fresh data counts.
    void salveaza_data()
    {
        QTest::addColumn<QByteArray>("stocat"); // empty: no file
        QTest::addColumn<InstantaneuComentarii>("proaspat");
        QTest::addColumn<InstantaneuComentarii>("asteptat");

        const Comentariu fbVechi = comentariu("facebook", "101_1", "Vechi de pe Facebook");
        const Comentariu fbAltVechi = comentariu("facebook", "101_2", "Încă unul 🇷🇴");
        const Comentariu igVechi = comentariu("instagram", "17_1", "Vechi de pe Instagram");
        const Comentariu igNou = comentariu("instagram", "17_2", "Nou pe Instagram 👍🏽");
        // Has the key of fbVechi, facebook|101_1, but another text, so a merge shows which of the
        // two it kept.
        const Comentariu fbNou = comentariu("facebook", "101_1", "Același id, text nou");
        const InstantaneuComentarii stocat =
            instantaneu({fbVechi, fbAltVechi, igVechi}, {}, QList{ascunse("facebook", "f1", 3), ascunse("instagram", "i1", 1)});
        const QByteArray stocatText = jsonText(stocat);

        // No errors means nothing is kept: the stored Facebook comments go too, although this
        // snapshot holds only Instagram.
        const InstantaneuComentarii doarIg = instantaneu({igNou}, {}, QList{ascunse("instagram", "i2", 4)});
        QTest::newRow("fără fișier") << QByteArray() << doarIg << doarIg;
        QTest::newRow("erori goale: exact cel proaspăt") << stocatText << doarIg << doarIg;

        // Facebook failed and Instagram was read. So 101_1 and 101_2 stay, 17_1 gives way to 17_2,
        // and the hidden list becomes the fresh i2 followed by the kept f1, while i1 is dropped.
        const InstantaneuComentarii fbCazut =
            instantaneu({igNou}, {{"facebook", "Conectează din nou Facebook"}}, QList{ascunse("instagram", "i2", 4)});
        QTest::newRow("facebook căzut: ale lui rămân")
            << stocatText << fbCazut
            << instantaneu({igNou, fbVechi, fbAltVechi}, fbCazut.erori,
                           QList{ascunse("instagram", "i2", 4), ascunse("facebook", "f1", 3)});

        // A failed network may still have delivered part of its comments. The fresh 101_1 wins
        // over the stored one, and 101_2, which was not delivered, is kept. The fresh hidden list
        // is absent, yet the result has one, because f1 is carried over.
        const InstantaneuComentarii fbCazutCuUnul = instantaneu({fbNou}, {{"facebook", "x"}});
        QTest::newRow("căzut, dar cheia adusă câștigă")
            << stocatText << fbCazutCuUnul
            << instantaneu({fbNou, fbAltVechi}, fbCazutCuUnul.erori, QList{ascunse("facebook", "f1", 3)});

        // Instagram is not among the errors, so its empty result means there are no comments any
        // more, and the stored one must not survive.
        const InstantaneuComentarii igGol = instantaneu({}, {{"youtube", "Canalul YouTube nu e ales în Setări."}});
        QTest::newRow("citit fără comentarii: dispar")
            << jsonText(instantaneu({igVechi}, {})) << igGol << igGol;

        QByteArray fractiuni = stocatText;
        // Every stored comment carries this date, so the replacement reaches them all, while the
        // dates of replies and hidden entries stay as they were. The comments then count as
        // unreadable and none is kept, but f1 from the hidden list still is.
        fractiuni.replace("2026-03-01T09:30:00Z", "2026-03-01T09:30:00.250Z");
        QTest::newRow("date cu fracțiuni: comentariile nu se citesc, restul da")
            << fractiuni << fbCazut
            << instantaneu({igNou}, fbCazut.erori, QList{ascunse("instagram", "i2", 4), ascunse("facebook", "f1", 3)});

        InstantaneuComentarii toateCazute = instantaneu({}, {{"facebook", "x"}, {"instagram", "y"}});
        // The builder gives every snapshot the same adus, so only with the fresh one cleared can
        // the result show that the stored moment was carried over.
        toateCazute.adus.reset();
        InstantaneuComentarii pastrat = instantaneu({fbVechi, fbAltVechi, igVechi}, toateCazute.erori,
                                                    QList{ascunse("facebook", "f1", 3), ascunse("instagram", "i1", 1)});
        QTest::newRow("toate căzute: rămâne momentul citirii de dinainte") << stocatText << toateCazute << pastrat;

        // A file without the "erori" entry must still yield its comments, so the outcome is the
        // same as in the row where Facebook failed.
        QJsonObject faraErori = stocat.json();
        faraErori.remove("erori");
        QTest::newRow("fără cheia erori: comentariile se citesc")
            << QJsonDocument(faraErori).toJson() << fbCazut
            << instantaneu({igNou, fbVechi, fbAltVechi}, fbCazut.erori,
                           QList{ascunse("instagram", "i2", 4), ascunse("facebook", "f1", 3)});
        // Text that is cut short holds nothing to merge, so the fresh snapshot is written as it
        // stands, errors included.
        QTest::newRow("nu e JSON") << QByteArray("{\"comentarii\":") << fbCazut << fbCazut;
    }

    void salveaza()
    {
        QFETCH(QByteArray, stocat);
        QFETCH(InstantaneuComentarii, proaspat);
        QFETCH(InstantaneuComentarii, asteptat);
        // Empty bytes stand for a missing file, so nothing is written and the save has to create
        // the cache itself.
        if (!stocat.isEmpty())
            scrieFisier(cale(), stocat);
        Comentarii::salveaza(proaspat, folder());
        const auto citit = Comentarii::citeste(folder());
        QVERIFY(citit);
        QCOMPARE(jsonText(*citit), jsonText(asteptat));
        // Sorted keys, one writer: the same snapshot always gives the same bytes.
        QCOMPARE(continut(cale()).left(1), QByteArray("{"));
    }

    // In none of these rows does the key match a stored comment. The last one shares the id 101_1
    // with a stored comment but not the network, so both halves of the key must be compared.
    void adaugaRaspunsul_data()
    {
        QTest::addColumn<bool>("cuFisier");
        QTest::addColumn<QString>("cheie");
        QTest::newRow("fără fișier") << false << "facebook|101_1";
        QTest::newRow("cheie necunoscută") << true << "facebook|nu-exista";
        QTest::newRow("aceeași idRetea, altă rețea") << true << "instagram|101_1";
    }

    // A reply without its comment must leave no trace: no file is created where there was none,
    // and an existing one keeps its exact bytes. In the row without a file both sides of the last
    // comparison are empty.
    void adaugaRaspunsul()
    {
        QFETCH(bool, cuFisier);
        QFETCH(QString, cheie);
        QByteArray inainte;
        if (cuFisier) {
            Comentarii::salveaza(instantaneu({comentariu("facebook", "101_1", "Bună ziua")}, {}), folder());
            inainte = continut(cale());
        }
        Comentarii::adaugaRaspunsul({"r9", "Noi", "Vă așteptăm! 🎉", la("2026-03-03T10:00:00Z"), true}, cheie, folder());
        QCOMPARE(QFileInfo::exists(cale()), cuFisier);
        QCOMPARE(continut(cale()), inainte);
    }

    void adaugaRaspunsulDeDouaOri()
    {
        Comentarii::salveaza(instantaneu({comentariu("facebook", "101_1", "Aveți torturi vegane? 🌱")}, {}), folder());
        const RaspunsComentariu a{"r8", "Noi", "Da! 🌱", la("2026-03-03T10:00:00Z"), true};
        // Dated an hour before the first reply but added after it. The expected order, a then b,
        // shows that replies are appended as they come and not sorted by date.
        const RaspunsComentariu b{"r9", "Noi", "Și fără zahăr.", la("2026-03-03T09:00:00Z"), true};
        Comentarii::adaugaRaspunsul(a, "facebook|101_1", folder());
        Comentarii::adaugaRaspunsul(b, "facebook|101_1", folder());
        const Comentariu c = Comentarii::citeste(folder())->comentarii.value("facebook|101_1");
        QCOMPARE(c.numarRaspunsuri, 3);
        QCOMPARE(c.raspunsuri.size(), 3);
        QCOMPARE(c.raspunsuri.at(1), a);
        QCOMPARE(c.raspunsuri.at(2), b);
    }

    void scriitoriDeodataNuPierdNimic()
    {
        // The daily pass and the reply command file write the same cache from different threads.
        Comentarii::salveaza(instantaneu({comentariu("instagram", "17_1", "Cât costă? 💸")}, {}), folder());
        // Of the indices 0 to 11, four (0, 3, 6, 9) save a snapshot and eight add a reply. With
        // the reply the comment began with, that makes 1 + 12 - 4 = 9. Each writer reads, changes
        // and rewrites the whole file, so two that overlapped without excluding each other would
        // lose a reply and lower the count.
        const int n = 12;
        ruleazaDeodata(n, [this](int i) {
            if (i % 3 == 0) {
                // A gathering in which Instagram failed keeps what the others add.
                Comentarii::salveaza(instantaneu({}, {{"instagram", "Rețeaua nu a răspuns."}}), folder());
                return;
            }
            Comentarii::adaugaRaspunsul({QString("r%1").arg(i), "Noi", QString("Răspuns %1 👍🏽").arg(i),
                                         la("2026-03-03T10:00:00Z").addSecs(i), true},
                                        "instagram|17_1", folder());
        });
        const Comentariu c = Comentarii::citeste(folder())->comentarii.value("instagram|17_1");
        QCOMPARE(c.raspunsuri.size(), 1 + n - n / 3);
        QCOMPARE(c.numarRaspunsuri, 1 + n - n / 3);
    }

    // A busy business's cache passes the size readers once stopped at: the page still shows it, a
    // gathering in which its network failed still keeps its comments, and a reply still lands.
    void cacheMareSeCitesteSiSePastreaza()
    {
        const Comentariu fb = comentariu("facebook", "101_1", "Aveți torturi vegane? 🌱");
        const Comentariu ig = comentariu("instagram", "17_1", "Cât costă? 💸");
        const QByteArray mare = FisiereDeTest::pesteLimitaVeche(jsonText(instantaneu({fb, ig}, {})));

        scrieFisier(cale(), mare);
        const std::optional<InstantaneuComentarii> citit = Comentarii::citeste(folder());
        QVERIFY(citit);
        QCOMPARE(citit->comentarii.values(), (QList{fb, ig}));

        // Only Facebook is named as failed, so its comment is kept from the large file, while
        // Instagram counts as read and empty and loses its own.
        Comentarii::salveaza(instantaneu({}, {{"facebook", "Rețeaua nu a răspuns."}}), folder());
        QCOMPARE(Comentarii::citeste(folder())->comentarii.values(), QList{fb});

        // The save above replaced the large file, so it is written again for the reply to meet the
        // same size.
        scrieFisier(cale(), mare);
        const RaspunsComentariu raspuns{"r9", "Noi", "Vă așteptăm! 🎉", la("2026-03-03T10:00:00Z"), true};
        Comentarii::adaugaRaspunsul(raspuns, "facebook|101_1", folder());
        QCOMPARE(Comentarii::citeste(folder())->comentarii.value("facebook|101_1").raspunsuri.last(), raspuns);
    }

    // A cache that cannot be read is not replaced by a merge that would have kept part of it; a
    // gathering that needs none of it replaces it.
    void cacheNecititRamanePanaNuMaiTrebuie()
    {
        // Reading this target never reaches an end, so the cache exists but cannot be taken in
        // whole, and citeste must give up with no value.
        QVERIFY(QFile::link("/dev/zero", cale()));
        QVERIFY(!Comentarii::citeste(folder()));
        // The Facebook error calls for a merge with the stored comments. As these cannot be read,
        // the save must leave the path alone, which the unchanged link target proves.
        Comentarii::salveaza(instantaneu({}, {{"facebook", "Rețeaua nu a răspuns."}}), folder());
        QCOMPARE(QFileInfo(cale()).symLinkTarget(), QStringLiteral("/dev/zero"));

        const InstantaneuComentarii proaspat = instantaneu({comentariu("instagram", "17_1", "Cât costă? 💸")}, {});
        Comentarii::salveaza(proaspat, folder());
        QCOMPARE(Comentarii::citeste(folder()), std::optional(proaspat));
    }

    void rezolvate_data()
    {
        QTest::addColumn<QStringList>("chei");
        QTest::addColumn<QByteArray>("asteptat");
        // What the file already held stays resolved: another build may have marked it meanwhile.
        QTest::newRow("gol") << QStringList{} << QByteArray(R"(["vechi|1"])");
        // The order is that of the strings, not of the numbers in them: 101_10 comes before 101_2
        // because 1 sorts before 2 at the first character that differs.
        QTest::newRow("sortate, compacte")
            << QStringList{"instagram|9", "facebook|101_2", "facebook|101_10"}
            << QByteArray(R"(["facebook|101_10","facebook|101_2","instagram|9","vechi|1"])");
        QTest::newRow("diacritice și emoji ca atare")
            << QStringList{"youtube|ș🇷🇴"} << QString(R"(["vechi|1","youtube|ș🇷🇴"])").toUtf8();
    }

    // The set passed in lacks vechi|1, which the file already holds. Saving must write the union,
    // so the key is added to the set before comparing it with what is read back.
    void rezolvate()
    {
        QFETCH(QStringList, chei);
        QFETCH(QByteArray, asteptat);
        scrieFisier(folder() + "/.comentarii-rezolvate.json", R"(["vechi|1"])");
        QSet<QString> set(chei.begin(), chei.end());
        Comentarii::salveazaRezolvate(set, folder());
        QCOMPARE(continut(folder() + "/.comentarii-rezolvate.json"), asteptat);
        set.insert(QStringLiteral("vechi|1"));
        QCOMPARE(Comentarii::citesteRezolvate(folder()), set);
    }

    // An element of the resolved list that is no key is skipped and written back at its place.
    void rezolvateNedecodateRaman()
    {
        const QString cale = folder() + "/.comentarii-rezolvate.json";
        const QByteArray strain = QString(R"({"cheie":"instagram|9","de":"Elena 🇷🇴"})").toUtf8();
        scrieFisier(cale, "[\"facebook|101_1\"," + strain + ",\"youtube|ș\"]");
        QCOMPARE(Comentarii::citesteRezolvate(folder()), (QSet<QString>{"facebook|101_1", "youtube|ș"}));
        // The object stays in second place, after facebook|101_1, while the new threads|7 takes
        // its sorted place among the strings, before youtube.
        Comentarii::salveazaRezolvate({"facebook|101_1", "threads|7", "youtube|ș"}, folder());
        QCOMPARE(continut(cale), "[\"facebook|101_1\"," + strain + QString(R"(,"threads|7","youtube|ș"])").toUtf8());
    }

    // A moment is accepted only with a zone: Z, +0000 or +02:00, the last turning 12:00 into 10:00
    // UTC. Texts without one and plain numbers give no value, as guessing a zone could shift the
    // moment by hours.
    void citesteData_data()
    {
        QTest::addColumn<QJsonValue>("valoare");
        QTest::addColumn<QDateTime>("asteptat"); // invalid: none
        const QDateTime m = la("2024-05-01T10:00:00Z");
        QTest::newRow("+0000") << QJsonValue("2024-05-01T10:00:00+0000") << m;
        QTest::newRow("Z") << QJsonValue("2024-05-01T10:00:00Z") << m;
        QTest::newRow("fracțiuni Z") << QJsonValue("2024-05-01T10:00:00.250Z") << m.addMSecs(250);
        QTest::newRow("decalaj cu două puncte") << QJsonValue("2024-05-01T12:00:00+02:00") << m;
        QTest::newRow("fără T și zonă") << QJsonValue("2024-05-01 10:00") << QDateTime();
        QTest::newRow("zi/lună/an") << QJsonValue("01/05/2024") << QDateTime();
        QTest::newRow("număr") << QJsonValue(1714557600) << QDateTime();
        QTest::newRow("fără zonă") << QJsonValue("2024-05-01T10:00:00") << QDateTime();
    }

    void citesteData()
    {
        QFETCH(QJsonValue, valoare);
        QFETCH(QDateTime, asteptat);
        const auto m = Comentarii::citesteData(valoare);
        QCOMPARE(m.has_value(), asteptat.isValid());
        // QDateTime compares instants, so a value kept with its +02:00 offset still equals the UTC
        // one.
        if (m)
            QCOMPARE(*m, asteptat);
    }

    void scurteazaText_data()
    {
        QTest::addColumn<QString>("text"); // null: none
        QTest::addColumn<QString>("asteptat");
        // The family emoji is one visible character made of eight UTF-16 units, so this text
        // counts as 90 although its size() is 97. A limit counted in QChars would cut it.
        const QString nouazeci = QString(89, QChar(u'ă')) + "👩‍👩‍👧";
        QTest::newRow("nimic") << QString() << QString();
        QTest::newRow("doar spații") << "  \n \t " << QString();
        QTest::newRow("rânduri goale în față, spațiu la capătul rândului")
            << "\n\n   Prăjituri de post 🇷🇴  \nRestul textului" << "Prăjituri de post 🇷🇴  ";
        QTest::newRow("exact 90 cu emoji") << nouazeci << nouazeci;
        QTest::newRow("91 cu emoji") << nouazeci + "x" << nouazeci + "…";
        // The emoji with its skin tone is the 91st character, so it is dropped whole and the
        // ellipsis follows the 90 letters.
        QTest::newRow("91: emoji-ul e al 91-lea")
            << QString(90, QChar(u'ș')) + "👍🏽" << QString(90, QChar(u'ș')) + "…";
        QTest::newRow("CRLF nu desparte") << "Linia unu\r\nLinia doi" << "Linia unu\r\nLinia doi";
    }

    void scurteazaText()
    {
        QFETCH(QString, text);
        QFETCH(QString, asteptat);
        const auto r = Comentarii::scurteazaText(text.isNull() ? std::nullopt : std::optional(text));
        QCOMPARE(r.value_or(QString()), asteptat);
        // A null and an empty QString compare equal, so the line above cannot tell "no text" from
        // an empty one; this check does.
        QCOMPARE(r.has_value(), !asteptat.isNull());
    }

    // Messages that point to missing rights become a request to reconnect, naming the network by
    // its label (Google for googleBusiness) or by the raw key when it has no label. Other messages
    // pass unchanged.
    void textEroare_data()
    {
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<QString>("retea");
        QTest::addColumn<QString>("asteptat");
        const QString fb = "Conectează din nou Facebook din Setări, ca aplicația să poată citi comentariile.";
        QTest::newRow("(#10)") << "(#10) Application does not have permission" << "facebook" << fb;
        QTest::newRow("PERMISSION majuscule") << "Missing PERMISSION" << "facebook" << fb;
        QTest::newRow("scope, eticheta Google")
            << "Request had insufficient authentication scopes." << "googleBusiness"
            << "Conectează din nou Google din Setări, ca aplicația să poată citi comentariile.";
        QTest::newRow("fără cuvânt: neschimbat")
            << "LinkedIn nu a răspuns. Încearcă din nou." << "linkedin" << "LinkedIn nu a răspuns. Încearcă din nou.";
        QTest::newRow("cheie necunoscută ca atare") << "(#200) x" << "tiktok"
                                                    << "Conectează din nou tiktok din Setări, ca aplicația să poată citi comentariile.";
    }

    void textEroare()
    {
        QFETCH(QString, mesaj);
        QFETCH(QString, retea);
        QFETCH(QString, asteptat);
        QCOMPARE(Comentarii::textEroare(EroareConexiune(mesaj), retea), asteptat);
    }
};

CORVALINA_TEST_MAIN(TestComentarii)
#include "tst_comentarii.moc"
