/*
 * Checks publicaFacebook request by request against a local server. A case writes its pages with
 * scriePagini, queues answers for each path and publishes; answers on the same path are used in
 * the order they were queued. The outcome is a list of posts when every ticked page accepts,
 * PublicarePartiala when only some do, and EroareConexiune when none does. The helpers at the top
 * build the paths, refusals and expected posts, and init clears the business from the vault so
 * that no page carries over between cases.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "publishing/publicarefacebook.h"
#include "server/seif.h"

#include <QJsonArray>
#include <QUrlQuery>

namespace {

struct PaginaDeTest
{
    QString id;
    QString nume;
    // Ticked unless a row says otherwise, so a page given only an id and a name receives the post.
    bool bifata = true;
};

// The positions matter: refuza.at(i) in paginileCareRefuza decides the answer of the page at i.
// The names mix diacritics, flags and joined emoji, which must reach the user's sentence whole.
const QList<PaginaDeTest> treiPagini{{"101", "Cofetăria Dulce 🇷🇴"}, {"202", "Atelierul lui Ștefan 👍🏽"}, {"303", "Familia 👩‍👩‍👧"}};

QList<QUrl> fotografii(int numar)
{
    QList<QUrl> lista;
    // Numbered from 1, so fotografii(2) gives f1.jpg and f2.jpg. The query holds "+" and "=",
    // which have to be escaped when the address travels as a form field.
    for (int i = 1; i <= numar; ++i)
        lista << QUrl(QStringLiteral("https://fisiere.corvalina.ro/g/f%1.jpg?semn=a+b").arg(i));
    return lista;
}

QString cale(const QString &pagina, const char *ce)
{
    // For example, page "101" and "photos" give "/v26.0/101/photos".
    return QStringLiteral("/v26.0/") + pagina + QLatin1Char('/') + QLatin1String(ce);
}

// The shape in which the network explains a refusal; the publisher takes error.message from it and
// shows it after the page's name.
QByteArray refuz(const QString &mesaj)
{
    return QJsonDocument(QJsonObject{{"error", QJsonObject{{"message", mesaj}}}}).toJson(QJsonDocument::Compact);
}

// The body as the network reads it, field by field.
QMap<QString, QString> campuri(const QByteArray &corp)
{
    // The body is percent-encoded and so plain ASCII, which makes Latin-1 lossless here; the
    // decoding to real characters happens in queryItems. The map drops the order of the fields, so
    // cases that care about order look at the raw bytes.
    QMap<QString, QString> rezultat;
    for (const auto &[nume, valoare] : QUrlQuery(QString::fromLatin1(corp)).queryItems(QUrl::FullyDecoded))
        rezultat.insert(nume, valoare);
    return rezultat;
}

using Plecate = QList<PostarePlecata>;

// The dispatcher tells a partial success from a failure by the type it catches first.
static_assert(!std::is_base_of_v<EroareConexiune, PublicarePartiala>);

PostarePlecata plecata(const QString &pagina, const QString &idPostare)
{
    return {QStringLiteral("facebook/") + pagina, idPostare, QUrl(QStringLiteral("https://www.facebook.com/") + idPostare)};
}

} // namespace

// Posting to the ticked Facebook pages: one photo or several, page after page, and what the user
// is told when some pages refuse.
class TestPublicareFacebook : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{7c1e2d3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f}"));
    // Contains "+", "&" and "=", which would split or change a form body if sent bare, along with
    // diacritics and an emoji that take several bytes each.
    const QString m_text = QStringLiteral("Prăjituri proaspete 🎂 azi: 2+1 gratis & livrare = 0 lei!");

    void scriePagini(const QList<PaginaDeTest> &pagini)
    {
        // The vault keeps every page in one list and only the ticked ids in the other. Each page
        // gets its own key, "cheie-" and its id, so the Authorization header shows whose key was
        // used.
        QJsonArray lista;
        QJsonArray alese;
        for (const PaginaDeTest &p : pagini) {
            lista.append(QJsonObject{{"id", p.id}, {"nume", p.nume}, {"access_token", "cheie-" + p.id}});
            if (p.bifata)
                alese.append(p.id);
        }
        scrieInSeif(m_firma, Retea::facebook, QJsonObject{{"pagini", lista}, {"paginiAlese", alese}});
    }

public:
    TestPublicareFacebook() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.facebook"); }

private slots:
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        // The identifier is fixed, so pages from the previous case would still be in the vault
        // without this.
        Seif::stergeFirma(m_firma);
    }

    void cleanup() { delete m_server; }

    void oFotografieEsteFotografiaPaginii()
    {
        scriePagini({{"101", "Cofetăria Dulce 🇷🇴"}, {"202", "Nebifată", false}});
        // The answer holds the photo's id and the post's id; the expected result is built from
        // post_id, as that is the one the link needs.
        m_server->raspunde(cale("101", "photos"), 200, R"({"id":"9001","post_id":"101_555"})");

        const Plecate plecate = asteapta(publicaFacebook(fotografii(1), m_text, m_firma));

        QCOMPARE(plecate, (Plecate{plecata("101", "101_555")}));
        // A single request also shows that the unticked page 202 was left alone.
        QCOMPARE(m_server->cereri().size(), 1);
        const ServerDeTest::Cerere c = m_server->cereri().first();
        QCOMPARE(c.metoda, QByteArray("POST"));
        QCOMPARE(c.cale, cale("101", "photos"));
        QCOMPARE(c.antet("Authorization"), QByteArray("Bearer cheie-101"));
        // Compared byte for byte, because a bare "+" in a form body is read as a space: "2+1" must
        // leave as 2%2B1 and the "+" in the photo's address as %2B.
        QCOMPARE(c.corp, QByteArray("caption=Pr%C4%83jituri%20proaspete%20%F0%9F%8E%82%20azi%3A%202%2B1%20gratis%20%26%20"
                                    "livrare%20%3D%200%20lei%21&url=https%3A%2F%2Ffisiere.corvalina.ro%2Fg%2Ff1.jpg%3Fsemn%3Da%2Bb"));
    }

    void maiMulteFotografiiSuntOPostare()
    {
        scriePagini({{"101", "Cofetăria Dulce 🇷🇴"}, {"202", "Atelierul lui Ștefan 👍🏽"}});
        for (const QString pagina : {"101", "202"}) {
            // Each upload gets its own id, page number then photo number: page 202 answers 2021,
            // 2022 and 2023, the values expected in attached_media below.
            for (int i = 1; i <= 3; ++i)
                m_server->raspunde(cale(pagina, "photos"), 200, QStringLiteral(R"({"id":"%1%2"})").arg(pagina).arg(i).toUtf8());
            m_server->raspunde(cale(pagina, "feed"), 200, QStringLiteral(R"({"id":"%1_77"})").arg(pagina).toUtf8());
        }

        const Plecate plecate = asteapta(publicaFacebook(fotografii(3), m_text, m_firma));

        QCOMPARE(plecate, (Plecate{plecata("101", "101_77"), plecata("202", "202_77")}));
        QStringList ordine;
        for (const auto &c : m_server->cereri())
            ordine << c.cale;
        // A page is finished before the next one starts: its three uploads, then the post that
        // gathers them.
        QCOMPARE(ordine, (QStringList{cale("101", "photos"), cale("101", "photos"), cale("101", "photos"), cale("101", "feed"),
                                      cale("202", "photos"), cale("202", "photos"), cale("202", "photos"), cale("202", "feed")}));
        const auto incarcari = m_server->cereriPentru(cale("202", "photos"));
        for (int i = 0; i < 3; ++i) {
            // With published set to false an upload does not become a post by itself; only the
            // later request to feed shows the photos, together.
            QCOMPARE(campuri(incarcari.at(i).corp),
                     (QMap<QString, QString>{{"url", fotografii(3).at(i).toString()}, {"published", "false"}}));
            QCOMPARE(incarcari.at(i).antet("Authorization"), QByteArray("Bearer cheie-202"));
        }
        const ServerDeTest::Cerere postare = m_server->cereriPentru(cale("202", "feed")).first();
        // The photos are attached by the ids that this page returned, in the order given, and the
        // text goes only here, not with the uploads.
        QCOMPARE(campuri(postare.corp), (QMap<QString, QString>{{"message", m_text},
                                                                {"attached_media[0]", R"({"media_fbid":"2021"})"},
                                                                {"attached_media[1]", R"({"media_fbid":"2022"})"},
                                                                {"attached_media[2]", R"({"media_fbid":"2023"})"}}));
        // The map above cannot show how the brackets and braces were escaped or which field came
        // first, so the start of the raw body is checked as well.
        QVERIFY(postare.corp.startsWith("attached_media%5B0%5D=%7B%22media_fbid%22%3A%222021%22%7D&attached_media%5B1%5D="));
    }

    void paginileCareRefuza_data()
    {
        QTest::addColumn<QList<bool>>("refuza"); // per page of treiPagini
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<Plecate>("plecate");

        // The count of pages reached opens the sentence only when at least one accepted; with none
        // it starts directly at "Refuzat:". Several refusals are joined with "; ", each after its
        // page's name, in page order.
        QTest::newRow("mijlocul refuză")
            << QList<bool>{false, true, false}
            << QStringLiteral("A plecat pe 2 din 3 pagini. Refuzat: Atelierul lui Ștefan 👍🏽: Pagina 202 nu acceptă postări.")
            << true << Plecate{plecata("101", "101_1"), plecata("303", "303_1")};
        QTest::newRow("două refuzuri")
            << QList<bool>{true, false, true}
            << QStringLiteral("A plecat pe 1 din 3 pagini. Refuzat: Cofetăria Dulce 🇷🇴: Pagina 101 nu acceptă postări.; "
                              "Familia 👩‍👩‍👧: Pagina 303 nu acceptă postări.")
            << true << Plecate{plecata("202", "202_1")};
        QTest::newRow("toate refuză")
            << QList<bool>{true, true, true}
            << QStringLiteral("Refuzat: Cofetăria Dulce 🇷🇴: Pagina 101 nu acceptă postări.; Atelierul lui Ștefan 👍🏽: Pagina 202 "
                              "nu acceptă postări.; Familia 👩‍👩‍👧: Pagina 303 nu acceptă postări.")
            << false << Plecate{};
    }

    void paginileCareRefuza()
    {
        QFETCH(QList<bool>, refuza);
        QFETCH(QString, mesaj);
        QFETCH(bool, partial);
        QFETCH(Plecate, plecate);
        scriePagini(treiPagini);
        for (int i = 0; i < 3; ++i) {
            const QString id = treiPagini.at(i).id;
            // A refusing page answers 400 with a sentence holding its own id, so a message
            // attributed to the wrong page would not match.
            if (refuza.at(i))
                m_server->raspunde(cale(id, "photos"), 400, refuz(QStringLiteral("Pagina %1 nu acceptă postări.").arg(id)));
            else
                m_server->raspunde(cale(id, "photos"), 200, QStringLiteral(R"({"post_id":"%1_1"})").arg(id).toUtf8());
        }

        // The two exception types are unrelated, so each lands in its own handler, and the partial
        // column then tells whether it was the right one. A normal return is a failure too, since
        // every row has at least one refusal.
        try {
            asteapta(publicaFacebook(fotografii(1), m_text, m_firma));
            QFAIL("fără eroare");
        } catch (const PublicarePartiala &e) {
            QVERIFY(partial);
            QCOMPARE(e.mesaj(), mesaj);
            QCOMPARE(textEroare(e), mesaj);
            QCOMPARE(e.postari(), plecate);
            // A partial success offers one link, that of the first page that accepted: 202 in the
            // row with two refusals.
            QCOMPARE(e.link(), plecate.first().link);
        } catch (const EroareConexiune &e) {
            QVERIFY(!partial);
            QCOMPARE(e.errorDescription(), mesaj);
        }
        // Every ticked page was tried.
        QCOMPARE(m_server->cereri().size(), 3);
    }

    void fotografieNeprimitaOpresteDoarPagina()
    {
        scriePagini({{"101", "Cofetăria Dulce 🇷🇴"}, {"202", "Atelierul lui Ștefan 👍🏽"}});
        m_server->raspunde(cale("101", "photos"), 200, R"({"id":"1011"})");
        // The id comes as a number and not as text, which counts as a photo not received; being
        // the second answer on this path, it makes the sentence name photo 2.
        m_server->raspunde(cale("101", "photos"), 200, R"({"id":1012})");
        for (int i = 1; i <= 3; ++i)
            m_server->raspunde(cale("202", "photos"), 200, QStringLiteral(R"({"id":"202%1"})").arg(i).toUtf8());
        m_server->raspunde(cale("202", "feed"), 200, R"({"id":"202_9"})");

        try {
            asteapta(publicaFacebook(fotografii(3), m_text, m_firma));
            QFAIL("fără eroare");
        } catch (const PublicarePartiala &e) {
            QCOMPARE(e.mesaj(), QStringLiteral("A plecat pe 1 din 2 pagini. Refuzat: Cofetăria Dulce 🇷🇴: Facebook nu a primit fotografia 2."));
            QCOMPARE(e.postari(), (Plecate{plecata("202", "202_9")}));
        }
        // Page 101 stops at the bad answer: its third photo is not uploaded and no post is made,
        // while page 202 goes through all its steps.
        QCOMPARE(m_server->cereriPentru(cale("101", "photos")).size(), 2);
        QCOMPARE(m_server->cereriPentru(cale("101", "feed")).size(), 0);
        QCOMPARE(m_server->cereriPentru(cale("202", "photos")).size(), 3);
    }

    void faraIdentificatorPaginaTotusiPrimeste_data()
    {
        QTest::addColumn<int>("numarFotografii");
        QTest::addColumn<QString>("caleRaspuns");
        QTest::addColumn<QByteArray>("raspuns");

        QTest::newRow("fotografie fără post_id") << 1 << cale("101", "photos") << QByteArray(R"({"id":"9001"})");
        // Two photos take the route through feed, so here it is the final post that comes back
        // without an id.
        QTest::newRow("postare fără id") << 2 << cale("101", "feed") << QByteArray("{}");
        // ".." would stay a dot segment in the post's link.
        QTest::newRow("identificator care urcă în cale") << 1 << cale("101", "photos") << QByteArray(R"({"post_id":".."})");
    }

    void faraIdentificatorPaginaTotusiPrimeste()
    {
        QFETCH(int, numarFotografii);
        QFETCH(QString, caleRaspuns);
        QFETCH(QByteArray, raspuns);
        scriePagini({{"101", "Cofetăria Dulce 🇷🇴"}});
        m_server->raspunde(cale("101", "photos"), 200, R"({"id":"1011"})");
        m_server->raspunde(caleRaspuns, 200, raspuns);

        // The page did accept, so the post is reported as sent with neither id nor link; an error
        // would invite the user to publish it twice.
        QCOMPARE(asteapta(publicaFacebook(fotografii(numarFotografii), m_text, m_firma)),
                 (Plecate{{QStringLiteral("facebook/101"), std::nullopt, std::nullopt}}));
    }

    void faraPaginaBifataNuSeTrimiteNimic_data()
    {
        QTest::addColumn<QList<PaginaDeTest>>("pagini");
        // Pages that exist but are unticked and a vault with no pages must read the same, as both
        // leave nowhere to post.
        QTest::newRow("nicio pagină bifată") << QList<PaginaDeTest>{{"101", "Cofetăria Dulce 🇷🇴", false}, {"202", "Atelier", false}};
        QTest::newRow("nicio pagină") << QList<PaginaDeTest>{};
    }

    void faraPaginaBifataNuSeTrimiteNimic()
    {
        QFETCH(QList<PaginaDeTest>, pagini);
        scriePagini(pagini);
        QCOMPARE(textulErorii(publicaFacebook(fotografii(2), m_text, m_firma)),
                 QStringLiteral("Bifează o pagină de Facebook în Setări → Rețele."));
        // The check comes before the first upload, so no photo is left behind on the network.
        QVERIFY(m_server->cereri().isEmpty());
    }

    void paginaDeDistribuire()
    {
        // The "&" would end the parameter early and the "#" would cut the rest off as a fragment
        // if the link were inserted unescaped.
        const QString link = QStringLiteral("https://www.facebook.com/101_555?x=a&y=ă b#c");
        const QUrl adresa = adresaDistribuireFacebook(QUrl(link));
        // Only the query is removed before comparing, so a fragment that slipped out of the inner
        // link would make the addresses differ.
        QCOMPARE(adresa.adjusted(QUrl::RemoveQuery), QUrl(QStringLiteral("https://www.facebook.com/sharer/sharer.php")));
        const QUrlQuery interogare(adresa);
        // One parameter means that the link's own "&y=" stayed inside u; decoding it must then
        // give back the whole link.
        QCOMPARE(interogare.queryItems().size(), 1);
        QCOMPARE(QUrl(interogare.queryItemValue("u", QUrl::FullyDecoded)), QUrl(link));
    }
};

CORVALINA_TEST_MAIN(TestPublicareFacebook)
#include "tst_publicarefacebook.moc"
