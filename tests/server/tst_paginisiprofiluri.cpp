/*
 * Checks how Conturi reads and changes the Facebook pages and Google profiles stored for a firm,
 * without any server. Each test writes a raw record to Seif, calls Conturi, then compares either
 * what Conturi reports or what the record now holds. The two views can differ, because a stored
 * tick may name a page that is no longer in the list. init() wipes the firm's records before every
 * test and data row, so each one starts unconnected.
 */
#include "interfetedetest.h"
#include "mediudetest.h"
#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/paginisiprofiluri.h"
#include "server/seif.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// The token is the letter k followed by the id, so pagina("3", "C") equals what is stored for the
// page {"3", "C", "k3"}.
QJsonObject pagina(const char *id, const char *nume)
{
    return {{"id", id}, {"nume", nume}, {"access_token", QStringLiteral("k") + QLatin1String(id)}};
}
QJsonObject locatie(const char *id, const char *nume)
{
    return {{"cont", "accounts/1"}, {"id", id}, {"nume", nume}};
}
} // namespace

// The Facebook pages and Google locations kept in the key records, the ticks, and the choice of
// Google profiles by the names a campaign asks for.
class TestPaginiSiProfiluri : public QObject
{
    Q_OBJECT

    const QUuid m_firma = QUuid::fromString(QStringLiteral("{d1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c50}"));

    void scrie(Retea retea, const QJsonObject &r)
    {
        scrieInSeif(m_firma, retea, r);
    }
    // Reads the stored record without going through Conturi, so ticks that match no page can be
    // seen as well.
    QJsonObject inregistrare(Retea retea)
    {
        return inregistrareDinSeif(m_firma, retea);
    }
    // Gives ticks as Conturi reports them, in page order. An id ticked in the record but absent
    // from the pages does not appear here.
    QStringList idBifate()
    {
        QStringList r;
        for (const auto &p : Conturi::paginiFacebook(m_firma))
            if (p.aleasa)
                r << p.id;
        return r;
    }

public:
    TestPaginiSiProfiluri() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.pagini"); }

private slots:
    void init() { Seif::stergeFirma(m_firma); }

    void paginileDinInregistrare_data()
    {
        QTest::addColumn<QJsonObject>("inregistrare");
        QTest::addColumn<QStringList>("asteptat"); // "id:nume:bifată"
        // A stored list wins over the older single page even when it is empty.
        QTest::newRow("pagini goale câștigă") << QJsonObject{{"pagini", QJsonArray()}, {"pagina", pagina("1", "Veche")}}
                                              << QStringList();
        // Without a list, the single page is used and counts as ticked. Its missing name becomes
        // "Pagina".
        QTest::newRow("doar pagina veche fără nume")
            << QJsonObject{{"pagina", QJsonObject{{"id", "1"}, {"access_token", "k"}}}} << QStringList{"1:Pagina:1"};
        // A numeric id makes the whole list unreadable, valid entries included, so the older
        // single page is used instead.
        QTest::newRow("un număr strică lista")
            << QJsonObject{{"pagini", QJsonArray{pagina("1", "A"), QJsonObject{{"id", 2}, {"nume", "B"}, {"access_token", "k"}}}},
                           {"pagina", pagina("9", "Veche")}}
            << QStringList{"9:Veche:1"};
        // A field that is missing, unlike one of the wrong type, costs only its own entry: page 3
        // is dropped and the others stay. The tick for "fantoma" matches no page and adds none.
        QTest::newRow("bifele") << QJsonObject{{"pagini", QJsonArray{pagina("1", "A"), pagina("2", "B"), QJsonObject{{"id", "3"}}}},
                                               {"paginiAlese", QJsonArray{"2", "fantoma"}}}
                                << QStringList{"1:A:0", "2:B:1"};
    }

    void paginileDinInregistrare()
    {
        QFETCH(QJsonObject, inregistrare);
        QFETCH(QStringList, asteptat);
        scrie(Retea::facebook, inregistrare);
        QStringList gasit;
        for (const auto &p : Conturi::paginiFacebook(m_firma))
            gasit << p.id + ':' + p.nume + ':' + QString::number(p.aleasa);
        QCOMPARE(gasit, asteptat);
    }

    void salvareaPaginilorSeedeazaBifeleOData()
    {
        const QList<PaginaFacebook> pagini{{"1", "A", "k1"}, {"2", "B", "k2"}};
        // With an older single choice, only it is ticked, even when it is not in the list.
        scrie(Retea::facebook, {{"access_token", "t"}, {"pagina", pagina("9", "Veche")}});
        Conturi::scriePaginiFacebook(pagini, m_firma);
        // Read from the raw record, since page 9 is not among the stored pages and idBifate()
        // would leave it out.
        QCOMPARE(inregistrare(Retea::facebook).value("paginiAlese").toArray(), QJsonArray{"9"});

        // With neither, every page is ticked; storing again never changes the ticks.
        Seif::stergeFirma(m_firma);
        scrie(Retea::facebook, {{"access_token", "t"}});
        Conturi::scriePaginiFacebook(pagini, m_firma);
        QCOMPARE(idBifate(), (QStringList{"1", "2"}));
        // The new list no longer has pages 1 and 2, yet their ticks stay in the record and page 3
        // is not ticked by itself. The account's token is kept too.
        Conturi::scriePaginiFacebook({{"3", "C", "k3"}}, m_firma);
        QCOMPARE(inregistrare(Retea::facebook).value("paginiAlese").toArray(), (QJsonArray{"1", "2"}));
        QCOMPARE(inregistrare(Retea::facebook).value("access_token").toString(), QStringLiteral("t"));
    }

    void bifareaPaginilor()
    {
        scrie(Retea::facebook, {{"pagini", QJsonArray{pagina("1", "A"), pagina("2", "B"), pagina("3", "C")}},
                                {"paginiAlese", QJsonArray{"1", "2", "disparuta"}}});
        Conturi::bifeazaPaginaFacebook("1", true, m_firma);
        // Ticking a page that is already ticked moves it to the end instead of adding it twice.
        // The id with no stored page is dropped on the same occasion.
        QCOMPARE(inregistrare(Retea::facebook).value("paginiAlese").toArray(), (QJsonArray{"2", "1"}));
        // Ticks are rebuilt in the order of the stored pages.
        Conturi::bifeazaPaginaFacebook("3", false, m_firma);
        // Page 3 was not ticked, but unticking it still rewrites the list, turning 2, 1 into 1, 2.
        QCOMPARE(inregistrare(Retea::facebook).value("paginiAlese").toArray(), (QJsonArray{"1", "2"}));
        Conturi::bifeazaPaginaFacebook("2", false, m_firma);
        QCOMPARE(idBifate(), QStringList{"1"});
        // Choosing the single page writes only "pagina". The ticks remain as they were.
        Conturi::alegePaginaFacebook({"3", "C", "k3"}, m_firma);
        QCOMPARE(inregistrare(Retea::facebook).value("pagina").toObject(), pagina("3", "C"));
        QCOMPARE(inregistrare(Retea::facebook).value("paginiAlese").toArray(), QJsonArray{"1"});

        // A record that cannot be parsed must cause an error and keep its bytes. Treating it as
        // empty would overwrite whatever was stored there.
        Seif::scrie("{stricat", m_firma, Retea::facebook);
        QVERIFY_THROWS_EXCEPTION(EroareConexiune, Conturi::bifeazaPaginaFacebook("1", true, m_firma));
        QCOMPARE(Seif::citeste(m_firma, Retea::facebook), QByteArray("{stricat"));
    }

    void bifareaProfilurilorPastreazaIdurileDisparute()
    {
        scrie(Retea::googleBusiness, {{"locatii", QJsonArray{locatie("locations/1", "A")}}, {"alese", QJsonArray{"locations/vechi"}}});
        Conturi::bifeazaProfilGoogle("locations/1", true, m_firma);
        // Unlike the Facebook ticks, a Google id that is missing from the locations is kept.
        // Ticking the same profile again neither repeats nor moves it.
        QCOMPARE(Conturi::profiluriGoogleBifate(m_firma), (QStringList{"locations/vechi", "locations/1"}));
        Conturi::bifeazaProfilGoogle("locations/1", true, m_firma);
        QCOMPARE(Conturi::profiluriGoogleBifate(m_firma), (QStringList{"locations/vechi", "locations/1"}));
        Seif::stergeFirma(m_firma);
        // With no record there is no choice at all, which is reported differently from an empty
        // list of ticks.
        QCOMPARE(Conturi::profiluriGoogleBifate(m_firma), std::nullopt);
    }

    void alegereaProfilurilorDupaNume_data()
    {
        QTest::addColumn<QStringList>("cerute");
        QTest::addColumn<QStringList>("asteptat"); // ids, or the error sentence as the only element
        // With no names asked for, the result follows the order of the locations, not of the
        // ticks, which are stored as 12, 10.
        QTest::newRow("niciun nume: toate bifate") << QStringList() << QStringList{"locations/10", "locations/12"};
        QTest::newRow("spații și majuscule") << QStringList{"  BOABE bune – centru\t"} << QStringList{"locations/10"};
        QTest::newRow("fără diacritice spre cu") << QStringList{"Gara Brasov"} << QStringList{"locations/12"};
        QTest::newRow("cu diacritice spre fără") << QStringList{"Piața Unirii"} << QStringList{"locations/10"};
        // The number alone is enough to match the id locations/12.
        QTest::newRow("număr gol") << QStringList{"12"} << QStringList{"locations/12"};
        // The number and the title both mean locations/12, which is returned once. Here the order
        // is that of the request, so 12 comes before 10.
        QTest::newRow("același de două ori") << QStringList{"12", "Gară Brașov", "locations/10"}
                                             << QStringList{"locations/12", "locations/10"};
        QTest::newRow("nebifat") << QStringList{"Depozit"}
                                 << QStringList{"Google: profilul „Depozit” cerut de campanie nu e bifat în Setări → Rețele."};
    }

    void alegereaProfilurilorDupaNume()
    {
        QFETCH(QStringList, cerute);
        QFETCH(QStringList, asteptat);
        scrie(Retea::googleBusiness,
              {{"locatii", QJsonArray{QJsonObject{{"cont", "a/1"}, {"id", "locations/10"}, {"nume", "Boabe Bune – Centru"}},
                                      locatie("locations/11", "Depozit"), locatie("locations/12", "Gară Brașov"),
                                      locatie("locations/13", "Piata Unirii")}},
               {"alese", QJsonArray{"locations/12", "locations/10"}}});
        // Titles are looked up among the ticked only: "Piata Unirii" is not ticked, so the
        // diacritics row reaches it only by being ticked first.
        if (cerute == QStringList{"Piața Unirii"}) {
            scrie(Retea::googleBusiness,
                  {{"locatii", QJsonArray{locatie("locations/10", "Piata Unirii")}}, {"alese", QJsonArray{"locations/10"}}});
        }
        QStringList gasit;
        try {
            // The full list is built before the loop starts, so if the call throws, gasit holds
            // nothing but the error sentence.
            for (const auto &p : Conturi::alegeProfiluriGoogle(cerute, m_firma))
                gasit << p.id;
        } catch (const EroareConexiune &e) {
            gasit << e.errorDescription();
        }
        QCOMPARE(gasit, asteptat);
    }

    void nimicBifat()
    {
        scrie(Retea::googleBusiness, {{"locatii", QJsonArray{locatie("locations/1", "A")}}, {"alese", QJsonArray()}});
        // The profile exists under the requested name, but an empty list of ticks offers nothing
        // to choose from.
        QVERIFY_THROWS_EXCEPTION(EroareConexiune, Conturi::alegeProfiluriGoogle(QStringList{"A"}, m_firma));
        try {
            Conturi::alegeProfiluriGoogle(std::nullopt, m_firma);
        } catch (const EroareConexiune &e) {
            QCOMPARE(e.errorDescription(), QStringLiteral("Google: niciun profil de firmă bifat. Deschide Setări → Rețele."));
        }
    }
};

CORVALINA_TEST_MAIN(TestPaginiSiProfiluri)
#include "tst_paginisiprofiluri.moc"
