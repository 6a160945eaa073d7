/*
 * Drives a calendar with demo commands and stored demo settings, then compares its view, dates,
 * chosen, filtered and opened campaigns with what is expected. The campaigns are JSON files
 * written into a temporary main folder before a test or data row runs, and the calendar finds them
 * through the location callback it is given. Commands go in as a key and value map, settings
 * through the shared settings store. Both are also tried with the demo switch off, where the
 * calendar must stay as it was. Posts the calendar asks to open are caught by a hook and kept as
 * campaign name and post id.
 */
#include "asteptaredetest.h"
#include "calendar/starecalendar.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "platform/setari.h"
#include "scheduling/programarepostare.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using Comanda = QMap<QString, QString>;

namespace {

const QString numeFirmaDemo = QStringLiteral("Brutăria 🇷🇴");

} // namespace

// The demo build's commands and start-up settings for the calendar: each key's effect in the
// demo build, and none at all outside it.
class TestDemoCalendar : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    QString m_principal;
    QString m_craciun;
    // Filled by the hook set in calendar(), so it gathers posts opened by whichever calendar of
    // the current test asked for it. init() empties it between rows.
    QList<std::pair<QString, QString>> m_deschise;

    // The two-argument form of arg() fills both places in one pass, so a percent sign inside a
    // name would not be taken for another placeholder. The post ids p1 and p2 repeat in both
    // campaigns, so a post can be told apart only together with its campaign.
    void campanie(const QString &folder, const QString &nume)
    {
        FisiereDeTest::scrieFisier(m_principal + QStringLiteral("/Campanii/") + folder + QStringLiteral("/campanie.json"),
                                   QStringLiteral(R"({"nume": "%1", "firma": "%2", "inceput": "2026-12-01",
                                       "sfarsit": "2026-12-31", "postari": [
                                       {"id": "p1", "data": "2026-12-20", "titlu": "Colinde 👩‍👩‍👧"},
                                       {"id": "p2", "data": "2026-12-24", "titlu": "Ajun 👍🏽"}]})")
                                       .arg(nume, numeFirmaDemo)
                                       .toUtf8());
    }

    // Gives a known starting point: month view, 16 December 2026, no working folder when cuFolder
    // is false. Rows whose command changes nothing expect exactly these values. The campaign state
    // is parented to the calendar, so it is destroyed with it and the caller holds just one
    // pointer.
    std::unique_ptr<StareCalendar> calendar(bool demo, bool cuFolder = true)
    {
        StareCalendar::Carlige carlige;
        carlige.deschide = [this](const PostareCampanie &p, const Campanie &c) { m_deschise.append({c.nume, p.id}); };
        auto s = std::make_unique<StareCalendar>(numeFirmaDemo, carlige, new StareCampanii(false), nullptr);
        s->stare()->setParent(s.get());
        s->setDemo(demo);
        const QString principal = m_principal;
        // The path is captured by value, so the callback does not depend on the test object.
        // Returning nullopt stands for a firm without a working folder.
        s->setLocFirma([principal, cuFolder]() -> std::optional<LocFirma> {
            if (!cuFolder)
                return std::nullopt;
            return LocFirma{principal, numeFirmaDemo, QStringLiteral("Brutaria")};
        });
        s->setVedere(QStringLiteral("luna"));
        s->setZi(QDate(2026, 12, 16));
        s->setLuna(QDate(2026, 12, 1));
        return s;
    }

    // The defaulted comparison covers the members listed here and no others. Calendar state added
    // later has to be added both here and in instantaneu(), or a change to it outside the demo
    // build would go unnoticed.
    struct Instantaneu
    {
        QString vedere;
        QDate zi;
        QDate luna;
        std::optional<QString> aleasa, filtru, deschisa;
        bool campanieNoua;
        bool operator==(const Instantaneu &) const = default;
    };
    static Instantaneu instantaneu(const StareCalendar &s)
    {
        return {s.vedere(), s.zi(), s.luna(), s.aleasa(), s.filtru(), s.deschisa(), s.campanieNoua()};
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        m_principal = m_dir->path() + QStringLiteral("/Principal");
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_principal);
        campanie(QStringLiteral("Craciun"), QStringLiteral("Crăciun 🎄"));
        campanie(QStringLiteral("Iarna"), QStringLiteral("Iarnă ☕"));
        m_craciun = m_principal + QStringLiteral("/Campanii/Craciun");
        m_deschise.clear();
        // The settings store is shared by the tests, and setarileLaAparitie() ends with demoZi
        // still set. Without this removal the next test would start with that key.
        for (const char *cheie : {"demoCampanieNoua", "demoCreeazaCampanie", "demoZi"})
            Setari::instanta().sterge(QString::fromLatin1(cheie));
    }
    void cleanup() { delete m_dir; }

    void comenzi_data()
    {
        QTest::addColumn<Comanda>("comanda");
        QTest::addColumn<QString>("vedere");
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<std::optional<QString>>("aleasa");
        QTest::addColumn<std::optional<QString>>("filtru");
        QTest::addColumn<std::optional<QString>>("deschisa");
        QTest::addColumn<bool>("campanieNoua");
        QTest::addColumn<QStringList>("deschisePostari");

        // Campaign folders by name: the rows are made before the folders exist.
        const std::optional<QString> craciun = QStringLiteral("Craciun");
        const std::optional<QString> niciuna;
        QTest::newRow("a view and a day show that day")
            << Comanda{{"vedere", "zi"}, {"zi", "2026-12-24"}} << u"zi"_qs << QDate(2026, 12, 24) << niciuna << niciuna
            << niciuna << false << QStringList();
        QTest::newRow("a day that does not read changes nothing")
            << Comanda{{"zi", "24.12.2026"}} << u"luna"_qs << QDate(2026, 12, 16) << niciuna << niciuna << niciuna << false
            << QStringList();
        QTest::newRow("the new-campaign sheet opens")
            << Comanda{{"campanieNoua", "deschide"}} << u"luna"_qs << QDate(2026, 12, 16) << niciuna << niciuna << niciuna
            << true << QStringList();
        // The whole campaign fills deschisa and leaves the choice and the filter empty. The three
        // keys toata, filtru and campanie take the same name but each sets a different value.
        QTest::newRow("the whole campaign by its name")
            << Comanda{{"toata", "Crăciun 🎄"}} << u"luna"_qs << QDate(2026, 12, 16) << niciuna << niciuna << craciun
            << false << QStringList();
        QTest::newRow("the filter by name")
            << Comanda{{"filtru", "Crăciun 🎄"}} << u"luna"_qs << QDate(2026, 12, 16) << niciuna << craciun << niciuna
            << false << QStringList();
        QTest::newRow("a chosen campaign with a post opened in the editor")
            << Comanda{{"campanie", "Crăciun 🎄"}, {"postare", "p2"}} << u"luna"_qs << QDate(2026, 12, 16) << craciun
            << niciuna << niciuna << false << QStringList{u"Crăciun 🎄/p2"_qs};
        QTest::newRow("a post without its campaign opens nothing")
            << Comanda{{"postare", "p2"}} << u"luna"_qs << QDate(2026, 12, 16) << niciuna << niciuna << niciuna << false
            << QStringList();
        // The name lacks the emoji of the stored one, so a partial match does not count. The post
        // id p2 exists, yet it stays closed because its campaign was not found.
        QTest::newRow("a name matching nothing")
            << Comanda{{"campanie", "Crăciun"}, {"postare", "p2"}} << u"luna"_qs << QDate(2026, 12, 16) << niciuna << niciuna
            << niciuna << false << QStringList();
    }
    void comenzi()
    {
        // The alias is needed here: the comma in QMap<QString, QString> would split the macro's
        // arguments.
        QFETCH(Comanda, comanda);
        QFETCH(QString, vedere);
        QFETCH(QDate, zi);
        QFETCH(std::optional<QString>, aleasa);
        QFETCH(std::optional<QString>, filtru);
        QFETCH(std::optional<QString>, deschisa);
        QFETCH(bool, campanieNoua);
        QFETCH(QStringList, deschisePostari);

        // Outside the demo build nothing moves.
        auto normal = calendar(false);
        const Instantaneu inainte = instantaneu(*normal);
        asteapta(normal->laComandaDemo(comanda));
        QVERIFY(instantaneu(*normal) == inainte);
        QVERIFY(m_deschise.isEmpty());

        auto s = calendar(true);
        asteapta(s->laComandaDemo(comanda));
        QCOMPARE(s->vedere(), vedere);
        QCOMPARE(s->zi(), zi);
        // The shown month has to follow the day, so a day of 24 December expects 1 December.
        QCOMPARE(s->luna(), QDate(zi.year(), zi.month(), 1));
        // Turns a row's folder name into the full path the calendar reports, for example Craciun
        // into the main folder followed by /Campanii/Craciun. An empty value stays empty.
        const auto cale = [this](const std::optional<QString> &folder) {
            return folder ? std::optional<QString>(m_principal + QStringLiteral("/Campanii/") + *folder) : folder;
        };
        QVERIFY(s->aleasa() == cale(aleasa));
        QVERIFY(s->filtru() == cale(filtru));
        QVERIFY(s->deschisa() == cale(deschisa));
        QCOMPARE(s->campanieNoua(), campanieNoua);
        QStringList deschise;
        for (const auto &[c, p] : m_deschise)
            deschise << c + u'/' + p;
        QCOMPARE(deschise, deschisePostari);
    }

    void oriceAltaValoareInchideFoaia()
    {
        auto s = calendar(true);
        s->setCampanieNoua(true);
        asteapta(s->laComandaDemo({{"campanieNoua", "inchide"}}));
        QVERIFY(!s->campanieNoua());
        // An unmatched name closes an open panel.
        s->setDeschisa(m_craciun);
        asteapta(s->laComandaDemo({{"toata", "Nu există"}}));
        QCOMPARE(s->deschisa(), std::nullopt);
    }

    void setarileLaAparitie()
    {
        Setari &setari = Setari::instanta();
        setari.seteaza(QStringLiteral("demoCampanieNoua"), QStringLiteral("da"));
        setari.seteaza(QStringLiteral("demoCreeazaCampanie"), QStringLiteral("Ziua mamei 💐"));
        setari.seteaza(QStringLiteral("demoZi"), QStringLiteral("2027-01-05"));

        // Outside the demo build the keys are neither read nor removed.
        auto normal = calendar(false);
        asteapta(normal->laAparitieDemo());
        QVERIFY(!normal->campanieNoua());
        QCOMPARE(normal->zi(), QDate(2026, 12, 16));
        QVERIFY(setari.contine(QStringLiteral("demoCampanieNoua")));

        // Without a working folder the ready-made campaign waits for a later showing.
        auto faraFolder = calendar(true, false);
        // The three keys behave differently here. demoCampanieNoua opens the sheet and is used up,
        // demoCreeazaCampanie is kept because there is nowhere to write the campaign, and demoZi
        // moves both the day and the month.
        asteapta(faraFolder->laAparitieDemo());
        QVERIFY(faraFolder->campanieNoua());
        QVERIFY(!setari.contine(QStringLiteral("demoCampanieNoua")));
        QVERIFY(setari.contine(QStringLiteral("demoCreeazaCampanie")));
        QCOMPARE(faraFolder->zi(), QDate(2027, 1, 5));
        QCOMPARE(faraFolder->luna(), QDate(2027, 1, 1));

        // The created campaign takes its dates from this clock, not from the day shown. The clock
        // is put back before the checks, since a failing check returns from the function and would
        // leave it replaced.
        Programare::seteazaCeas([] { return QDateTime(QDate(2026, 12, 16), QTime(12, 0)); });
        auto s = calendar(true);
        asteapta(s->laAparitieDemo());
        Programare::seteazaCeas({});
        QVERIFY(!setari.contine(QStringLiteral("demoCreeazaCampanie")));
        QVERIFY(setari.contine(QStringLiteral("demoZi")));
        const auto deschisa = s->campania(s->deschisa());
        QVERIFY(deschisa);
        QCOMPARE(deschisa->nume, QStringLiteral("Ziua mamei 💐"));
        QCOMPARE(deschisa->culoare, QStringLiteral("#5B8DEF"));
        // Counted from the fixed 16 December, the campaign starts the next day and lasts 14 days
        // with both ends included.
        QCOMPARE(deschisa->inceput, QDate(2026, 12, 17));
        QCOMPARE(deschisa->sfarsit, QDate(2026, 12, 30));
        // Mondays, Wednesdays and Fridays from the 17th to the 30th, at ten.
        QCOMPARE(deschisa->postari.size(), 6);
        // The 17th is a Thursday, so the first post falls on Friday the 18th. The others are on
        // the 21st, 23rd, 25th, 28th and 30th, which makes six.
        QCOMPARE(deschisa->postari.first().data, QDate(2026, 12, 18));
        QCOMPARE(deschisa->postari.first().ora, QStringLiteral("10:00"));
        QCOMPARE(deschisa->postari.first().retele,
                 (QList<Retea>{Retea::facebook, Retea::instagram, Retea::googleBusiness}));
    }
};

CORVALINA_TEST_MAIN(TestDemoCalendar)
#include "tst_democalendar.moc"
