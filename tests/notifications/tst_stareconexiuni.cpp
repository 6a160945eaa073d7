/*
 * Checks how StareConexiuni asks the server about a business's connections, keeps the last report
 * and announces trouble in the notification history. A test queues replies, calls reimprospateaza
 * and then looks at the request, the kept map or the history entries. The time comes from m_acum,
 * which the tests move to pass the hourly limit. Identifiers already announced are kept in the
 * settings, which outlast a single test, so init has to clear them.
 */
#include "asteptaredetest.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "serverdetest.h"
#include "notifications/istoricnotificari.h"
#include "notifications/stareconexiuni.h"
#include "platform/setari.h"
#include "server/programareserver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

namespace {

// Written in lower case here, while the request header and the notice identifiers expect the
// upper-case form without braces.
const QUuid brutarieConexiuni = QUuid::fromString(QStringLiteral("5b0c9f3e-2d1a-4c8b-9e7f-0a1b2c3d4e5f"));
const QString numeBrutarie = QStringLiteral("Brutăria Ană 🥐");
const QString caleConexiuni = QStringLiteral("/programari/conexiuni");

// A connection with neither an expiry nor a problem text; rows that need those add the keys
// themselves.
QJsonObject conexiuneTest(const QString &retea, bool ok)
{
    return {{"retea", retea}, {"ok", ok}, {"conectatLa", 1793923200000.0}, {"verificatLa", 1797375600000.0}};
}

} // namespace

// The server's health report of each business's connections, against a loopback server.
class TestStareConexiuni : public QObject
{
    Q_OBJECT

    ServerDeTest *m_server = nullptr;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<IstoricNotificari> m_istoric;
    std::unique_ptr<StareConexiuni> m_stare;
    QDateTime m_acum;

    void raspunde(const QJsonArray &conexiuni)
    {
        // The extra "alta" key makes sure that a field the decoder does not know does not spoil
        // the reply.
        m_server->raspundeJson(caleConexiuni, 200, QJsonObject{{"conexiuni", conexiuni}, {"alta", 1}});
    }

    // Forced by default, so a test can ask repeatedly without moving the clock past the hourly
    // limit.
    void reimprospateaza(bool fortat = true)
    {
        asteapta(m_stare->reimprospateaza({{brutarieConexiuni, numeBrutarie}}, fortat));
    }

    QStringList iduri() const
    {
        QStringList r;
        for (const IstoricNotificari::Element &e : m_istoric->elemente())
            r << e.id;
        return r;
    }

private slots:
    void init()
    {
        m_server = new ServerDeTest(this);
        toateInterfeteleSpre(m_server->adresa());
        m_folder = std::make_unique<QTemporaryDir>();
        m_acum = QDateTime(QDate(2026, 11, 30), QTime(12, 0), Qt::UTC);
        m_istoric = std::make_unique<IstoricNotificari>(m_folder->filePath("notificari.json"), nullptr, false,
                                                        [this] { return m_acum; });
        // Receives a bare pointer to the history, so the history must be created first and
        // destroyed last. cleanup follows that order.
        m_stare = std::make_unique<StareConexiuni>(m_istoric.get(), false, [this] { return m_acum; });
        // A leftover identifier would make a test's expected notice count as already announced and
        // stay silent.
        Setari::instanta().sterge(StareConexiuni::cheieAnuntate);
    }

    void cleanup()
    {
        m_stare.reset();
        m_istoric.reset();
        delete m_server;
    }

    void cerereaExacta()
    {
        raspunde({});
        reimprospateaza();
        QCOMPARE(m_server->cereri().size(), 1);
        const ServerDeTest::Cerere c = m_server->cereri().constFirst();
        QCOMPARE(c.metoda, QByteArray("GET"));
        // The whole target is compared, so a query string added to the path would fail here.
        QCOMPARE(c.tinta, caleConexiuni.toUtf8());
        QCOMPARE(c.antete.value("x-firma"), QByteArray("5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F"));
        QVERIFY(c.antete.value("authorization").startsWith("Bearer "));
        QVERIFY(c.corp.isEmpty());
    }

    // The limit applies to unforced calls: the second at the same moment is dropped, the forced
    // one goes through.
    void oDataPeOra()
    {
        raspunde({});
        reimprospateaza(false);
        reimprospateaza(false);
        QCOMPARE(m_server->cereri().size(), 1);
        reimprospateaza(true);
        QCOMPARE(m_server->cereri().size(), 2);
        // The forced one did not move the hour.
        m_acum = m_acum.addSecs(3600);
        reimprospateaza(false);
        QCOMPARE(m_server->cereri().size(), 2);
        // Exactly 3600 seconds is still too early; the call passes at 3601. The comparison is
        // strict.
        m_acum = m_acum.addSecs(1);
        reimprospateaza(false);
        QCOMPARE(m_server->cereri().size(), 3);
    }

    void anunturi_data()
    {
        QTest::addColumn<QJsonObject>("conexiune");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<QString>("corp");
        const QString corpExpira =
            QStringLiteral("Conectează din nou din Setări → Rețele, ca postările să plece și după această dată.");
        // Taken from the fixed start and not from m_acum: Qt Test runs a _data slot before init,
        // when m_acum may still hold a time moved by an earlier test.
        const double ms = double(m_acumInitial().toMSecsSinceEpoch());

        // The identifier ends in an empty problem text, and the body falls back to the general
        // advice. A text sent by the server replaces that advice in the next row and also becomes
        // part of the identifier.
        QTest::newRow("stricată, fără problemă") << conexiuneTest("instagram", false)
            << "problema|5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F|instagram|"
            << "Instagram nu mai merge · " + numeBrutarie
            << "Conectează din nou din Setări → Rețele. Până atunci, postările nu pleacă pe Instagram.";
        QJsonObject cuProblema = conexiuneTest("tiktok", false);
        cuProblema.insert("problema", "TikTok a retras accesul 🔒.");
        QTest::newRow("stricată, cu problemă") << cuProblema
            << "problema|5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F|tiktok|TikTok a retras accesul 🔒."
            << "TikTok nu mai merge · " + numeBrutarie
            << "TikTok a retras accesul 🔒. Până atunci, postările nu pleacă pe TikTok.";
        // A network the program does not know is announced under its raw name, so its failure is
        // not lost.
        QTest::newRow("rețea necunoscută") << conexiuneTest("vimeo", false)
            << "problema|5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F|vimeo|" << "vimeo nu mai merge · " + numeBrutarie
            << "Conectează din nou din Setări → Rețele. Până atunci, postările nu pleacă pe vimeo.";
        QJsonObject sase = conexiuneTest("linkedin", true);
        // The fraction of a millisecond is dropped in the identifier, which holds a whole number.
        // Six days after 30 November at noon gives the 6 December in the title.
        sase.insert("expiraLa", ms + 6 * 86400000.0 + 0.75);
        QTest::newRow("expiră în 6 zile") << sase
            << "expira|5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F|linkedin|" + QString::number(qint64(ms) + 6 * 86400000LL)
            << "LinkedIn expiră pe 6 decembrie · " + numeBrutarie << corpExpira;
        // A connection that has already expired but still reports ok is announced with the same
        // wording and its past date.
        QJsonObject trecut = conexiuneTest("facebook", true);
        trecut.insert("expiraLa", ms - 86400000.0);
        QTest::newRow("a expirat deja") << trecut
            << "expira|5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F|facebook|" + QString::number(qint64(ms) - 86400000LL)
            << "Facebook expiră pe 29 noiembrie · " + numeBrutarie << corpExpira;
        QJsonObject opt = conexiuneTest("linkedin", true);
        // Eight days ahead is too far for a notice, while six days ahead gives one.
        opt.insert("expiraLa", ms + 8 * 86400000.0);
        QTest::newRow("expiră în 8 zile: nimic") << opt << QString() << QString() << QString();
        QJsonObject urias = conexiuneTest("linkedin", true);
        // Far outside what a 64-bit count of milliseconds can hold. It must be treated as no
        // expiry, without losing the connection itself, which the test still expects in the map.
        urias.insert("expiraLa", -1e300);
        QTest::newRow("moment care nu încape: nimic") << urias << QString() << QString() << QString();
        QTest::newRow("merge, fără expirare: nimic") << conexiuneTest("youtube", true) << QString() << QString() << QString();
    }
    void anunturi()
    {
        QFETCH(QJsonObject, conexiune);
        QFETCH(QString, id);
        QFETCH(QString, titlu);
        QFETCH(QString, corp);
        raspunde({conexiune});
        reimprospateaza();
        // Rows for other networks must not be found under linkedin, including vimeo, which has no
        // matching value yet still counts in the map's size below.
        QCOMPARE(m_stare->conexiunea(brutarieConexiuni, Retea::linkedin).has_value(),
                 conexiune.value("retea") == QLatin1String("linkedin"));
        QCOMPARE(m_stare->pe().value(brutarieConexiuni).size(), 1);
        if (id.isEmpty()) {
            QVERIFY(m_istoric->elemente().isEmpty());
            return;
        }
        QCOMPARE(m_istoric->elemente().size(), 1);
        const IstoricNotificari::Element e = m_istoric->elemente().constFirst();
        QCOMPARE(e.id, id);
        QCOMPARE(e.titlu, titlu);
        QCOMPARE(e.corp, corp);
        QCOMPARE(e.firma, std::optional(brutarieConexiuni));
        QCOMPARE(e.deschide, std::optional<QString>(QStringLiteral("setari")));
        // A working connection reaches this point only because of its expiry, so ok alone tells
        // which of the two types to expect.
        QCOMPARE(e.tip, conexiune.value("ok").toBool() ? IstoricNotificari::Tip::expira : IstoricNotificari::Tip::conexiune);

        // Once only: the next hour's report of the same problem is quiet, even after clearing.
        m_istoric->stergeIstoricul(brutarieConexiuni);
        reimprospateaza();
        QVERIFY(m_istoric->elemente().isEmpty());
    }

    // The problem text is part of the identifier, so a new text for the same network is a new
    // notice. raspunde builds its body at the call, so changing c afterwards does not alter the
    // first reply.
    void textSchimbatSeAnuntaDinNou()
    {
        QJsonObject c = conexiuneTest("instagram", false);
        c.insert("problema", "Parola a fost schimbată.");
        raspunde({c});
        c.insert("problema", "Contul e suspendat ⛔.");
        raspunde({c});
        reimprospateaza();
        reimprospateaza();
        QCOMPARE(m_istoric->elemente().size(), 2);
    }

    void listaGoalaGolesteHarta()
    {
        // The server answers these in turn.
        raspunde({conexiuneTest("facebook", true), conexiuneTest("instagram", true)});
        raspunde({});
        raspunde({conexiuneTest("facebook", true)});
        // The entry lacks "ok", which is enough to make the reply undecodable.
        m_server->raspunde(caleConexiuni, 200, "{\"conexiuni\":[{\"retea\":\"facebook\"}]}");
        reimprospateaza();
        QCOMPARE(m_stare->pe().value(brutarieConexiuni).size(), 2);
        reimprospateaza();
        // Checked apart from the next line because value() also gives an empty result for a
        // missing key. An empty report must keep the business in the map, emptied.
        QVERIFY(m_stare->pe().contains(brutarieConexiuni));
        QVERIFY(m_stare->pe().value(brutarieConexiuni).isEmpty());
        // A reply that does not decode leaves the last report standing.
        reimprospateaza();
        reimprospateaza();
        QVERIFY(m_stare->conexiunea(brutarieConexiuni, Retea::facebook).has_value());
    }

    // The list is filled to its limit, so one new announcement has to push out exactly the oldest.
    // Entries run from oldest to newest: vechi.at(1) becomes the first and the new identifier the
    // last.
    void pastreazaCeleMaiNoi300DeChei()
    {
        QStringList vechi;
        for (int i = 0; i < 300; ++i)
            vechi << QStringLiteral("problema|%1|x|vechi").arg(i);
        Setari::instanta().seteaza(StareConexiuni::cheieAnuntate, vechi);
        raspunde({conexiuneTest("instagram", false)});
        reimprospateaza();
        const QStringList stocate = Setari::instanta().valoare(StareConexiuni::cheieAnuntate).toStringList();
        QCOMPARE(stocate.size(), 300);
        QCOMPARE(stocate.constFirst(), vechi.at(1));
        QCOMPARE(stocate.constLast(), m_istoric->elemente().constFirst().id);
    }

    void demoNuIntreaba()
    {
        // The call below is forced, so the hourly limit cannot be what keeps the demo object from
        // asking.
        StareConexiuni demo(m_istoric.get(), true);
        raspunde({conexiuneTest("instagram", false)});
        asteapta(demo.reimprospateaza({{brutarieConexiuni, numeBrutarie}}, true));
        QVERIFY(m_server->cereri().isEmpty());
    }

    void raspunsulDemoSeDecodeaza()
    {
        // QFINDTESTDATA gives an empty path when the file is not found; open then fails and the
        // test reports it.
        QFile f(QFINDTESTDATA("../../resources/demo/server/programari_conexiuni.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Uses the decoder directly, which keeps the bundled demo reply in step with the format it
        // expects.
        const auto raspuns = Programare::RaspunsConexiuni::decodeaza(f.readAll());
        QVERIFY(!raspuns.conexiuni.isEmpty());
    }

private:
    // Must equal the time set in init, because the expiry rows are computed from this value and
    // judged against m_acum.
    static QDateTime m_acumInitial() { return QDateTime(QDate(2026, 11, 30), QTime(12, 0), Qt::UTC); }
};

CORVALINA_TEST_MAIN(TestStareConexiuni)
#include "tst_stareconexiuni.moc"
