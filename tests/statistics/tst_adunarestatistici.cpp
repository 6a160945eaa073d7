#include "asteptaredetest.h"
#include "fisieredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "server/statistici.h"
#include "statistics/statisticiconturi.h"

#include <QJsonArray>

namespace {

using FisiereDeTest::continut;
using FisiereDeTest::scrieFisier;

StatisticiCont cont(const QString &retea, const QString &nume, std::optional<qint64> urmaritori = std::nullopt)
{
    // The id becomes "facebook/101" for network "facebook" and name "101", the key the follower
    // history is later expected to use.
    StatisticiCont c;
    c.id = retea + "/" + nume;
    c.retea = retea;
    c.cont = nume;
    c.urmaritori = urmaritori;
    c.etichetaUrmaritori = "urmăritori";
    return c;
}

// Flattens records to "network:name" strings, so an ordering failure prints readable text and
// ignores the other fields.
QStringList conturiText(const QList<StatisticiCont> &conturi)
{
    QStringList r;
    for (const StatisticiCont &c : conturi)
        r << c.retea + ":" + c.cont;
    return r;
}

PostarePublicata postare(const QString &id, const QDateTime &data)
{
    PostarePublicata p;
    p.tinta = "facebook";
    p.id = id;
    // Going through whole seconds drops the milliseconds and fixes the zone to UTC.
    p.data = QDateTime::fromSecsSinceEpoch(data.toSecsSinceEpoch(), Qt::UTC);
    p.sursa = "programare:" + id;
    p.text = "Cozonac cu nucă 🇷🇴";
    return p;
}

} // namespace

// The account gathering with stand-in readers, the diagnostic request and the daily read.
class TestAdunareStatistici : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QList<std::pair<QString, Statistici::CititorConturi>> m_cititoriReali;
    Statistici::CifrePostariZilnic m_cifreReale;
    QStringList m_citite; // networks whose reader ran, in start order
    // One entry per call of the post figures hook, holding the ids it was given; an empty outer
    // list means it never ran.
    QList<QStringList> m_postariCitite;
    // Fixed rather than random, because citireaZilnica compares the settings key derived from it
    // with a literal.
    const QUuid m_firma = QUuid::fromString(QStringLiteral("{5e6f7a8b-9c0d-4e1f-8a2b-3c4d5e6f7a8b}"));

    // Spaces, a diacritic and an emoji in the path make each file access in these tests deal with
    // non-ASCII names.
    QString folder() const { return m_dir->path() + "/Patiseria Ștefan 🥐"; }

    // Every network gets a reader that notes its start and gives `conturi`'s records of its network.
    void cititoriFalsi(const QList<StatisticiCont> &conturi)
    {
        // Taken by reference so that the assignment replaces the reader inside the shared
        // registry, not in a copy.
        for (auto &intrare : Statistici::cititoriConturi()) {
            const QString retea = intrare.first;
            // The network and the records are captured by value because the reader stays in the
            // registry after this function returns.
            intrare.second = [this, retea, conturi](Statistici::PerioadaCitire p) -> QCoro::Task<QList<StatisticiCont>> {
                // Noted before the period check, so a reader called with a wrong period still
                // counts as started but yields no records.
                m_citite << retea;
                // The period is 30 calendar days ending now (or what was asked).
                if (p.inceput != p.sfarsit.addDays(-p.zile))
                    co_return QList<StatisticiCont>{};
                QList<StatisticiCont> ale;
                for (const StatisticiCont &c : conturi) {
                    // Records of the network "necunoscut" have no reader of their own, so the
                    // tiktok one delivers them.
                    if (c.retea == retea || (retea == "tiktok" && c.retea == "necunoscut"))
                        ale << c;
                }
                co_return ale;
            };
        }
    }

    void conecteaza(const QList<Retea> &retele)
    {
        for (const Retea r : retele)
            scrieInSeif(m_firma, r, {{"access_token", "tok-" + rawValue(r)}});
    }

private slots:
    void initTestCase()
    {
        // Has to run before the first init, which already replaces the post figures hook.
        m_cititoriReali = Statistici::cititoriConturi();
        m_cifreReale = Statistici::cifrePostariZilnic();
    }

    void init()
    {
        m_dir = new QTemporaryDir;
        QDir().mkpath(folder());
        // Keys outlive the temporary folder, so one left by an earlier test would add a network to
        // the next gathering.
        for (const Retea r : toateRetelele())
            Seif::sterge(m_firma, r);
        Statistici::cititoriConturi() = m_cititoriReali;
        Statistici::cifrePostariZilnic() = [this](QList<PostarePublicata> postari, QUuid, QString) -> QCoro::Task<> {
            QStringList iduri;
            for (const PostarePublicata &p : postari)
                iduri << p.id.value_or(QString());
            m_postariCitite << iduri;
            co_return;
        };
        // A stamp of today left by an earlier row would make the daily read skip this company.
        Setari::instanta().sterge(Statistici::cheieZilnic(m_firma));
        m_citite.clear();
        m_postariCitite.clear();
    }
    void cleanup()
    {
        Statistici::cifrePostariZilnic() = m_cifreReale;
        // Deleting the QTemporaryDir also removes the folder and its files from disk.
        delete m_dir;
    }

    void numaiReteleCuCheieSiInOrdine()
    {
        conecteaza({Retea::tiktok, Retea::facebook, Retea::googleBusiness, Retea::x});
        // Stored values without "access_token" do not count as a key, while threads below counts
        // even though its token is null.
        scrieInSeif(m_firma, Retea::youtube, {{"canal", QJsonObject{{"id", "UC1"}}}});
        scrieInSeif(m_firma, Retea::threads, {{"access_token", QJsonValue::Null}});
        // Text that cannot be parsed as JSON leaves the network out instead of failing the whole
        // list.
        Seif::scrie("nu e JSON", m_firma, Retea::instagram);
        QCOMPARE(Statistici::reteleCuCheie(m_firma),
                 (QStringList{"facebook", "tiktok", "googleBusiness", "threads", "x"}));

        // Readers arrive in completion order; the result is by network rank, then by name in code
        // points (upper case first, letters beyond the basic plane after the private area).
        cititoriFalsi({cont("tiktok", "Patiseria"), cont("facebook", "Zeta"), cont("facebook", "alfa"),
                       cont("facebook", "Ștefan 🥐"), cont("facebook", "𝒜 Patiserie"), cont("facebook", "\ue000 privat"),
                       cont("googleBusiness", "Centru"), cont("necunoscut", "Altă rețea"), cont("threads", "@stefan")});
        const QList<StatisticiCont> conturi = asteapta(Statistici::citesteConturile(m_firma, 30, false));
        // x has a key but does not appear here, and the start order differs from the key list
        // above.
        QCOMPARE(m_citite, (QStringList{"facebook", "threads", "googleBusiness", "tiktok"}));
        // Comparing UTF-16 units would put 𝒜 (U+1D49C, first unit D835) before U+E000; by code
        // point it comes after.
        QCOMPARE(conturiText(conturi),
                 (QStringList{"facebook:Zeta", "facebook:alfa", "facebook:Ștefan 🥐", "facebook:\ue000 privat",
                              "facebook:𝒜 Patiserie", "threads:@stefan", "googleBusiness:Centru", "tiktok:Patiseria",
                              "necunoscut:Altă rețea"}));
    }

    void inregistratorulLaFiecareAdunare_data()
    {
        QTest::addColumn<QString>("zile"); // null: no "zile" in the request
        QTest::addColumn<qint64>("numar");
        // A null QString becomes std::nullopt, whereas the "gol" row passes an empty string that
        // is present; both end at 30.
        QTest::newRow("implicit") << QString() << qint64(30);
        QTest::newRow("7") << "7" << qint64(7);
        QTest::newRow("+7") << "+7" << qint64(7);
        QTest::newRow("spațiu la coadă") << "7 " << qint64(30);
        QTest::newRow("litere") << "7z" << qint64(30);
        QTest::newRow("gol") << "" << qint64(30);
        // Twenty digits exceed the qint64 maximum of about 9.2e18, so the value falls back to 30
        // like unparsable text.
        QTest::newRow("depășire") << "99999999999999999999" << qint64(30);
    }
    void inregistratorulLaFiecareAdunare()
    {
        QFETCH(QString, zile);
        QFETCH(qint64, numar);
        conecteaza({Retea::facebook});
        cititoriFalsi({cont("facebook", "Patiseria Ștefan 🥐", 512)});
        const QString fisier = Statistici::folderBrut() + "/statistici-brut-" + QString::number(numar) + ".json";
        // A file left by an earlier run could otherwise satisfy the comparison without anything
        // being written now.
        QFile::remove(fisier);

        asteapta(Statistici::diagnostic(m_firma, folder(), zile.isNull() ? std::nullopt : std::optional(zile)));
        const QJsonObject scris = QJsonDocument::fromJson(continut(fisier)).object();
        const QJsonObject asteptat{{"casete", QJsonArray{cont("facebook", "Patiseria Ștefan 🥐", 512).json()}}};
        QCOMPARE(scris.value("CASETE " + QString::number(numar) + " zile").toObject(), asteptat);
        {
            // The inner block releases the lock before the next gathering, which changes this same
            // recorder.
            QMutexLocker blocare(&Statistici::Brut::comun().lacat);
            QVERIFY(Statistici::Brut::comun().activ);
        }

        // An ordinary gathering afterwards switches recording off and forgets what was kept.
        asteapta(Statistici::citesteConturile(m_firma, 30, false));
        QMutexLocker blocare(&Statistici::Brut::comun().lacat);
        QVERIFY(!Statistici::Brut::comun().activ);
        QVERIFY(Statistici::Brut::comun().date().isEmpty());
    }

    void citireaZilnica_data()
    {
        QTest::addColumn<QString>("stampila"); // "azi", "ieri" or "" for none
        QTest::addColumn<bool>("folderExista");
        QTest::addColumn<QString>("threads");  // "bun", "reconectare", "eroare" or "nimic" (no reader records)
        QTest::addColumn<bool>("jurnalRecent"); // the log holds a post of the last 60 days
        QTest::addColumn<bool>("citit");
        QTest::addColumn<bool>("instantaneuNou");
        QTest::addColumn<bool>("urmaritori");
        QTest::addColumn<bool>("stampilat");

        QTest::newRow("ștampila de ieri") << "ieri" << true << "bun" << true << true << true << true << true;
        QTest::newRow("fără ștampilă") << "" << true << "bun" << true << true << true << true << true;
        // With today's stamp no reader runs and nothing is written; the stamp is simply still
        // there.
        QTest::newRow("ștampila de azi") << "azi" << true << "bun" << true << false << false << false << true;
        QTest::newRow("folder dispărut") << "ieri" << false << "bun" << true << false << false << false << false;
        // One account needing reconnection or failing keeps the old snapshot, yet followers are
        // recorded and the day is stamped.
        QTest::newRow("threads de reconectat") << "ieri" << true << "reconectare" << true << true << false << true << true;
        QTest::newRow("threads cu eroare") << "" << true << "eroare" << true << true << false << true << true;
        // Readers run but return nothing, so the day stays unstamped and the old snapshot
        // survives.
        QTest::newRow("fără conturi") << "ieri" << true << "nimic" << true << true << false << false << false;
        QTest::newRow("postări vechi") << "ieri" << true << "bun" << false << true << true << true << true;
    }
    void citireaZilnica()
    {
        QFETCH(QString, stampila);
        QFETCH(bool, folderExista);
        QFETCH(QString, threads);
        QFETCH(bool, jurnalRecent);
        QFETCH(bool, citit);
        QFETCH(bool, instantaneuNou);
        QFETCH(bool, urmaritori);
        QFETCH(bool, stampilat);

        // Taken once, so the stamp, the post dates and the expected history day all derive from
        // the same moment.
        const QDateTime acum = QDateTime::currentDateTime();
        const QString azi = Statistici::textZi(acum);
        const QString cheie = Statistici::cheieZilnic(m_firma);
        // The company id appears in the key in upper case and without braces.
        QCOMPARE(cheie, "statisticiZilnic-5E6F7A8B-9C0D-4E1F-8A2B-3C4D5E6F7A8B");
        if (stampila == "azi")
            Setari::instanta().seteaza(cheie, azi);
        else if (stampila == "ieri")
            Setari::instanta().seteaza(cheie, Statistici::textZi(acum.addDays(-1)));

        conecteaza({Retea::facebook, Retea::threads});
        QList<StatisticiCont> conturi;
        if (threads != "nimic") {
            StatisticiCont t = cont("threads", "@stefan");
            // Threads has no follower count, so the history below is expected to hold only the
            // facebook entry.
            t.id = "threads";
            t.reconectare = threads == "reconectare";
            if (threads == "eroare")
                t.eroare = "Rețeaua nu a răspuns.";
            conturi = {cont("facebook", "101", 4812), t};
        }
        cititoriFalsi(conturi);

        // Known bytes that serve as a marker: any difference afterwards means the snapshot was
        // rewritten.
        const QByteArray vechi = "{\"conturi\": [], \"data\": \"2025-01-01T00:00:00Z\", \"zile\": 30}\n";
        scrieFisier(folder() + "/.statistici-30.json", vechi);
        // At 61 days old this post falls outside the 60-day window; the one dated two days ahead
        // is expected to be passed on.
        QList<PostarePublicata> jurnal{postare("vechi", acum.addDays(-61))};
        if (jurnalRecent)
            jurnal << postare("ieri", acum.addDays(-1)) << postare("viitor", acum.addDays(2));
        scrieFisier(folder() + "/.postari-publicate.json", JurnalPublicari::codeaza(jurnal));
        // "Mutată" is never created, while the checks below still look in the real folder, which
        // must stay untouched.
        const QString dirFolder = folderExista ? folder() : m_dir->path() + "/Mutată";

        // The first company has no folder and must not keep the second from being read.
        asteapta(Statistici::citesteZilnic({{QUuid::createUuid(), std::nullopt}, {m_firma, dirFolder}}));

        QCOMPARE(!m_citite.isEmpty(), citit);
        const QByteArray instantaneu = continut(folder() + "/.statistici-30.json");
        QCOMPARE(instantaneu != vechi, instantaneuNou);
        if (instantaneuNou)
            QCOMPARE(InstantaneuStatistici::dinJSON(QJsonDocument::fromJson(instantaneu).object())->conturi, conturi);
        const QJsonObject istoric = QJsonDocument::fromJson(continut(folder() + "/.urmaritori.json")).object();
        // For example, today's date maps to {"facebook/101": 4812}; without followers the parsed
        // history must be empty.
        QCOMPARE(istoric, (urmaritori ? QJsonObject{{azi, QJsonObject{{"facebook/101", 4812}}}} : QJsonObject{}));
        QCOMPARE(Setari::instanta().text(cheie) == azi, stampilat);
        const bool cuConturi = citit && threads != "nimic";
        // The hook is expected once, with both recent ids in log order, and not at all when no
        // accounts came back or only the old post exists.
        QCOMPARE(m_postariCitite, (cuConturi && jurnalRecent ? QList<QStringList>{{"ieri", "viitor"}} : QList<QStringList>{}));
    }
};

// Q_OBJECT is used in a source file, so the moc output is included below, after the class
// definition it depends on.
CORVALINA_TEST_MAIN(TestAdunareStatistici)
#include "tst_adunarestatistici.moc"
