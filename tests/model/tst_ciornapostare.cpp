/*
 * Checks how CiornaPostare captures an editing draft, turns it into JSON, keeps it in Setari and
 * puts it back. On the way out, din() reads an EditareSchita and json() or scrie() stores the
 * result; on the way back, dinJson() or citeste() rebuilds it and aplicaPeSchita() feeds it to a
 * draft through its setters. SchitaDeTest plays the editor at both ends, so the tests fill its
 * public fields before a capture and read them after a restore. The settings tests share one
 * Setari instance and keep their entries apart with a fresh UUID.
 */
#include "mediudetest.h"
#include "model/ciornapostare.h"
#include "platform/setari.h"

#include <QFile>
#include <QJsonObject>

namespace {

// A draft that only records what it is given, as the editor's draft would hold it.
class SchitaDeTest : public EditareSchita
{
public:
    QString m_titlu, m_text, m_cuvinte;
    QMap<Retea, VariantaText> m_variante;
    QSet<Retea> m_alese;
    QList<FotoSchitaDate> m_fotografii;
    QMap<Retea, Proportie> m_proportii;
    std::optional<std::pair<QString, QString>> m_dinCampanie;
    std::optional<QString> m_film;
    // Has no getter in the class, so restaurare() reads the field directly to see which photo was
    // put on show.
    std::optional<QUuid> m_aratata;

    QString titlu() const override { return m_titlu; }
    QString text() const override { return m_text; }
    QString cuvinte() const override { return m_cuvinte; }
    QMap<Retea, VariantaText> variante() const override { return m_variante; }
    QSet<Retea> alese() const override { return m_alese; }
    QList<FotoSchitaDate> fotografii() const override { return m_fotografii; }
    QMap<Retea, Proportie> proportiiAlese() const override { return m_proportii; }
    std::optional<std::pair<QString, QString>> dinCampanie() const override { return m_dinCampanie; }
    std::optional<QString> sursaFilm() const override { return m_film; }
    bool areContinut() const override
    {
        // Variants, chosen networks and ratios don't count as content: a draft holding nothing
        // else still reports itself empty.
        return !m_fotografii.isEmpty() || m_film || m_dinCampanie || !m_titlu.isEmpty() || !m_text.isEmpty()
               || !m_cuvinte.isEmpty();
    }

    void adaugaFisier(const QString &cale, bool, bool peFundal, const QMap<Retea, Incadrare> &incadrari,
                      std::optional<int>) override
    {
        // A path ending in .mp4 replaces the current film and never reaches the photo list.
        if (cale.endsWith(QStringLiteral(".mp4"))) {
            m_film = cale;
            return;
        }
        // Holds at most 20 photos; a 21st is dropped silently. Each photo gets a new id, so tests
        // recognise restored photos by their source path.
        if (m_fotografii.size() < 20)
            m_fotografii.append({QUuid::createUuid(), cale, peFundal, incadrari});
    }
    void schimbaFotoAratata(const std::optional<QUuid> &id) override { m_aratata = id; }
    void schimbaTitlu(const QString &t) override { m_titlu = t; }
    void schimbaText(const QString &t) override { m_text = t; }
    void schimbaCuvinte(const QString &t) override { m_cuvinte = t; }
    void schimbaVariante(const QMap<Retea, VariantaText> &v) override { m_variante = v; }
    void schimbaAlese(const QSet<Retea> &a) override { m_alese = a; }
    void schimbaProportie(Retea r, Proportie p) override { m_proportii.insert(r, p); }
};

void scrieFisierCiorna(const QString &cale)
{
    QFile f(cale);
    // On failure QVERIFY returns from this helper only, and the calling test carries on. One byte
    // is enough, as the restore test needs the file to exist, not to be an image.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

class TestCiornaPostare : public QObject
{
    Q_OBJECT

private slots:
    void doarTitlu()
    {
        SchitaDeTest schita;
        // An untouched draft yields no CiornaPostare at all, rather than an empty one.
        QVERIFY(!CiornaPostare::din(schita));
        schita.m_titlu = QStringLiteral("Doar titlu");
        schita.m_alese = {Retea::instagram, Retea::facebook};
        const auto ciorna = CiornaPostare::din(schita);
        QVERIFY(ciorna);
        // The networks come from an unordered set and were given as instagram, facebook; the saved
        // list must still come out in alphabetical order.
        QCOMPARE(ciorna->alese, QStringList({"facebook", "instagram"}));
        const QJsonObject o = QJsonDocument::fromJson(ciorna->json()).object();
        // Optional parts that are unset are left out of the JSON entirely.
        QVERIFY(!o.contains("film") && !o.contains("campanie"));
        QCOMPARE(o.value("text").toString(), QString());
        QCOMPARE(CiornaPostare::dinJson(ciorna->json()), ciorna);
    }

    void fotografiiPastrateSiDinCampanie()
    {
        SchitaDeTest schita;
        // Of these four photos, the second is a background one and the third has no source path.
        // Neither is saved, which leaves /a.jpg and /c.jpg in their original order.
        schita.m_fotografii = {{QUuid::createUuid(), QStringLiteral("/a.jpg"), false,
                                {{Retea::facebook, Incadrare{QPointF(0.1234567, 0.5), 1.5, QStringLiteral("4:5")}}}},
                               {QUuid::createUuid(), QStringLiteral("/fundal.jpg"), true, {}},
                               {QUuid::createUuid(), std::nullopt, false, {}},
                               {QUuid::createUuid(), QStringLiteral("/c.jpg"), false, {}}};
        schita.m_film = QStringLiteral("/f.mp4");
        schita.m_proportii = {{Retea::linkedin, Proportie::r191x1}};
        auto ciorna = CiornaPostare::din(schita);
        QCOMPARE(ciorna->fotografii.size(), 2);
        QCOMPARE(ciorna->fotografii.at(0).cale, QStringLiteral("/a.jpg"));
        QCOMPARE(ciorna->fotografii.at(0).incadrari.value("facebook").x, 0.1234567);
        QCOMPARE(ciorna->fotografii.at(1).cale, QStringLiteral("/c.jpg"));
        QCOMPARE(ciorna->film, std::optional<QString>(QStringLiteral("/f.mp4")));
        // Ratios are saved as text with a decimal comma, so r191x1 becomes "1,91:1"; restaurare()
        // reads the same spelling back.
        QCOMPARE(ciorna->proportii.value("linkedin"), QStringLiteral("1,91:1"));

        // The photos and film set above stay in the draft, yet din() must leave them out once a
        // campaign is present. Only the last folder of the path is kept, joined to the second
        // value: /x/Campanii/01-Primavara and z03 give "01-Primavara|z03".
        schita.m_dinCampanie = std::pair<QString, QString>(QStringLiteral("/x/Campanii/01-Primavara"), QStringLiteral("z03"));
        ciorna = CiornaPostare::din(schita);
        QCOMPARE(ciorna->campanie, std::optional<QString>(QStringLiteral("01-Primavara|z03")));
        QVERIFY(ciorna->fotografii.isEmpty());
        QVERIFY(!ciorna->film);
    }

    void restaurare()
    {
        QTemporaryDir dir;
        const QString a = dir.path() + QStringLiteral("/a.jpg"), b = dir.path() + QStringLiteral("/b.jpg"),
                      c = dir.path() + QStringLiteral("/c.jpg");
        // b.jpg is deliberately not created: a saved photo whose file has gone must be skipped, so
        // three saved photos restore as two.
        scrieFisierCiorna(a);
        scrieFisierCiorna(c);
        CiornaPostare ciorna;
        ciorna.titlu = QStringLiteral("T");
        // Names that match no network, such as "myspace", are dropped entry by entry without
        // rejecting the rest of the saved draft.
        ciorna.variante = {{"x", VariantaText{QStringLiteral("v"), std::nullopt, std::nullopt}}, {"myspace", VariantaText{}}};
        ciorna.alese = {"facebook", "myspace"};
        // The unknown network here costs only its own crop; the photo and its facebook crop
        // survive.
        ciorna.fotografii = {{a, {{"facebook", {0.2, 0.3, 2.0, QStringLiteral("4:5")}}, {"nu-e-retea", {}}}}, {b, {}}, {c, {}}};
        // Only the linkedin entry is expected back: facebook with "5:4" is discarded, as is the
        // unknown network.
        ciorna.proportii = {{"linkedin", "1,91:1"}, {"facebook", "5:4"}, {"myspace", "1:1"}};

        SchitaDeTest schita;
        ciorna.aplicaPeSchita(schita);
        QCOMPARE(schita.m_fotografii.size(), 2);
        QCOMPARE(schita.m_fotografii.at(0).sursa, std::optional<QString>(a));
        QCOMPARE(schita.m_fotografii.at(0).incadrari,
                 (QMap<Retea, Incadrare>{{Retea::facebook, Incadrare{QPointF(0.2, 0.3), 2.0, QStringLiteral("4:5")}}}));
        QCOMPARE(schita.m_fotografii.at(1).sursa, std::optional<QString>(c));
        // Restoring also puts the first surviving photo on show, using the id it received when it
        // was added.
        QCOMPARE(schita.m_aratata, std::optional<QUuid>(schita.m_fotografii.at(0).id));
        QCOMPARE(schita.m_proportii, (QMap<Retea, Proportie>{{Retea::linkedin, Proportie::r191x1}}));
        QCOMPARE(schita.m_variante.keys(), QList<Retea>{Retea::x});
        QCOMPARE(schita.m_alese, QSet<Retea>{Retea::facebook});

        // A draft reopened from a campaign post keeps its media and ratios.
        SchitaDeTest dinCampanie;
        // The campaign set on the receiving draft decides this, since ciorna.campanie is unset.
        // The same saved draft now changes the title but adds no photos, though a.jpg and c.jpg
        // still exist.
        dinCampanie.m_dinCampanie = std::pair<QString, QString>(QStringLiteral("/c"), QStringLiteral("z01"));
        ciorna.aplicaPeSchita(dinCampanie);
        QVERIFY(dinCampanie.m_fotografii.isEmpty());
        QVERIFY(dinCampanie.m_proportii.isEmpty());
        QVERIFY(!dinCampanie.m_aratata);
        QCOMPARE(dinCampanie.m_titlu, QStringLiteral("T"));
    }

    void salvareInSetari()
    {
        const QUuid id = QUuid::createUuid();
        // QUuid prints lowercase, so the uppercase step is part of the key; a different spelling
        // would miss entries already saved.
        QCOMPARE(CiornaPostare::cheie(id), QStringLiteral("ciornaPostare-") + id.toString(QUuid::WithoutBraces).toUpper());
        CiornaPostare ciorna;
        ciorna.text = QStringLiteral("păstrat");
        CiornaPostare::scrie(ciorna, id);
        QCOMPARE(CiornaPostare::citeste(id), std::optional<CiornaPostare>(ciorna));
        // Writing nullopt removes the key instead of storing an empty value.
        CiornaPostare::scrie(std::nullopt, id);
        QVERIFY(!Setari::instanta().contine(CiornaPostare::cheie(id)));
    }

    void valoareStricataNuEsteCiorna_data()
    {
        QTest::addColumn<QByteArray>("date");
        // Everything but "alese" is present, so that one missing key is enough to refuse the
        // value. A missing "film" or "campanie" is fine, as doarTitlu() shows.
        QTest::newRow("fara alese") << QByteArray(R"({"titlu":"","text":"","cuvinte":"","variante":{},"fotografii":[],"proportii":{}})");
        // Unlike an unknown network name, a crop with only x and y makes the whole draft
        // unreadable.
        QTest::newRow("incadrare fara marire") << QByteArray(R"({"titlu":"","text":"","cuvinte":"","variante":{},"alese":[],"proportii":{},"fotografii":[{"cale":"/a","incadrari":{"x":{"x":1,"y":1}}}]})");
        QTest::newRow("nu e JSON") << QByteArray("{");
    }
    void valoareStricataNuEsteCiorna()
    {
        QFETCH(QByteArray, date);
        const QUuid id = QUuid::createUuid();
        // Bypasses scrie() to plant a damaged value under the real key.
        Setari::instanta().seteaza(CiornaPostare::cheie(id), date);
        QVERIFY(!CiornaPostare::citeste(id));
        // The setting now holds a string instead of bytes, which must also read as no draft.
        Setari::instanta().seteaza(CiornaPostare::cheie(id), QStringLiteral("un text, nu date"));
        QVERIFY(!CiornaPostare::citeste(id));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
CORVALINA_TEST_MAIN(TestCiornaPostare)
#include "tst_ciornapostare.moc"
