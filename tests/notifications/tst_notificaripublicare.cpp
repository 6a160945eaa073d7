/*
 * Sends notices to a fake desktop service, plays back clicks on them and checks which navigation
 * signal fires and what the history holds afterwards. A notice enters either through the history
 * or straight through the centre; the click then reaches the delegate, which raises a signal on
 * the shared RuteNotificari object or calls the TikTok handler. init builds a fresh service,
 * centre, history and delegate for each test, while RuteNotificari::comun() is shared between
 * tests, so the tests watch it with local spies.
 */
#include "notifications/rutenotificari.h"
#include "mediudetest.h"
#include "notifications/istoricnotificari.h"
#include "notifications/notificaripublicare.h"
#include "platform/centrunotificari.h"
#include "serviciunotificaridetest.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

namespace {

// Business given to the entries whose identifier starts with "job-". The TikTok row carries the
// same digits in upper case inside its identifier, but its entry gets no business.
const QUuid brutarieRute = QUuid::fromString(QStringLiteral("5b0c9f3e-2d1a-4c8b-9e7f-0a1b2c3d4e5f"));

} // namespace

// Clicks on the fake desktop service: what enters the history and which route each one takes.
class TestNotificariPublicare : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    // Declared in the order of dependence: the centre uses the service's bus, the history points
    // to the centre, and the delegate is built on both.
    std::unique_ptr<ServiciuNotificariDeTest> m_serviciu;
    std::unique_ptr<CentruNotificari> m_centru;
    std::unique_ptr<IstoricNotificari> m_istoric;
    std::unique_ptr<NotificariPublicare> m_delegat;
    // Filled by the handler set in init. A TikTok click is seen here, since it must raise none of
    // the three route signals.
    QList<QMap<QString, QString>> m_deschideriTikTok;

    // Returns 0 while no notice with this title has been shown, so callers can poll on it. If the
    // title was shown several times, the last call gives the id.
    uint idAfisat(const QString &titlu)
    {
        const auto apeluri = m_serviciu->apeluriCuTitlul(titlu);
        return apeluri.isEmpty() ? 0 : apeluri.constLast().id;
    }

    // The id is appended to the title because idAfisat searches by title. The type is publicat
    // whatever the id says, so an entry later found as esuat cannot have taken its type from here.
    static IstoricNotificari::Element element(const QString &id, std::optional<QUuid> firma)
    {
        IstoricNotificari::Element e;
        e.id = id;
        e.data = QDateTime::currentDateTimeUtc();
        e.tip = IstoricNotificari::Tip::publicat;
        e.titlu = QStringLiteral("Publicat: „Plăcintă cu vișine 🍒” ") + id;
        e.corp = QStringLiteral("A plecat pe Facebook 👍🏽");
        e.firma = firma;
        e.deschide = QStringLiteral("calendar");
        return e;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_serviciu = std::make_unique<ServiciuNotificariDeTest>();
        // On failure this returns from init with the later pointers still null, which the resets
        // in cleanup accept.
        QVERIFY2(m_serviciu->pornit(), qPrintable(m_serviciu->eroare()));
        m_centru = std::make_unique<CentruNotificari>(m_folder->filePath(QStringLiteral("centru")), m_serviciu->magistrala());
        m_istoric = std::make_unique<IstoricNotificari>(m_folder->filePath(QStringLiteral("notificari.json")),
                                                        m_centru.get(), false);
        m_delegat = std::make_unique<NotificariPublicare>(*m_centru, *m_istoric);
        m_deschideriTikTok.clear();
        // The co_return is what makes this lambda a coroutine; without it the body would end
        // without producing the Task it promises. The map is taken by value, so the coroutine owns
        // its copy.
        m_delegat->seteazaDeschidereTikTok([this](QMap<QString, QString> info) -> QCoro::Task<> {
            m_deschideriTikTok << info;
            co_return;
        });
        m_delegat->instaleaza();
    }

    void cleanup()
    {
        // Reverse order of init: the delegate goes before the centre and history it was given by
        // reference, the history before the centre it points to, and the folder after the objects
        // that were given paths in it.
        m_delegat.reset();
        m_istoric.reset();
        m_centru.reset();
        m_serviciu.reset();
        m_folder.reset();
    }

    void clicDuceUndeTrebuie_data()
    {
        QTest::addColumn<QString>("identificator");
        // True sends the entry through IstoricNotificari::noteaza; false hands a bare request to
        // the centre, with no type, business or "deschide" set by the test.
        QTest::addColumn<bool>("prinIstoric");
        QTest::addColumn<bool>("stearsaInainte");
        QTest::addColumn<QString>("ruta"); // "notificare", "calendar" or "" (none)
        // Whether the history must hold the identifier after the click. Only "pornire" expects
        // false: it opens the calendar and leaves no entry.
        QTest::addColumn<bool>("inIstoric");
        QTest::newRow("pornire: calendarul") << "pornire" << false << false << "calendar" << false;
        QTest::newRow("rezultat din istoric") << "job-7|gata" << true << false << "notificare" << true;
        QTest::newRow("rezultat șters: refăcut și deschis") << "job-7|esuat" << true << true << "notificare" << true;
        QTest::newRow("rezumat") << "rezumat-2026-12-01" << true << false << "notificare" << true;
        QTest::newRow("memento amânat") << "amanat-job-9" << false << false << "notificare" << true;
        QTest::newRow("TikTok: nicio rută")
            << "tiktok-confirmare|5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F|job-3" << false << false << "" << true;
    }
    void clicDuceUndeTrebuie()
    {
        QFETCH(QString, identificator);
        QFETCH(bool, prinIstoric);
        QFETCH(bool, stearsaInainte);
        QFETCH(QString, ruta);
        QFETCH(bool, inIstoric);
        // The spies exist before the notice is added, so a route raised too early, before the
        // click, is counted as well.
        QSignalSpy notificare(&RuteNotificari::comun(), &RuteNotificari::deschideNotificare);
        QSignalSpy sectiune(&RuteNotificari::comun(), &RuteNotificari::deschideSectiune);
        QSignalSpy calendar(&RuteNotificari::comun(), &RuteNotificari::deschideCalendar);

        // Tests the start of the identifier only: "job-7|gata" gets the business, "amanat-job-9"
        // does not.
        const bool cuFirma = identificator.startsWith(QLatin1String("job-"));
        const IstoricNotificari::Element e = element(identificator, cuFirma ? std::optional(brutarieRute) : std::nullopt);
        if (prinIstoric) {
            m_istoric->noteaza(e, true);
        } else {
            CerereNotificare c{identificator, e.titlu, e.corp, false, {}, std::nullopt};
            if (identificator.startsWith(IstoricNotificari::prefixTikTokConfirmare))
                c.info = {{QStringLiteral("tiktok"), QStringLiteral("job-3")},
                          {QStringLiteral("folder"), QStringLiteral("/date/Brutăria 🇷🇴/Campanii/Crăciun 🎄")}};
            m_centru->adauga(c);
        }
        // The notice may reach the service later, so this runs the event loop until its title
        // shows up with a non-zero id.
        QTRY_VERIFY(idAfisat(e.titlu) != 0);
        if (stearsaInainte) {
            // Deletes by business, which works for this row because "job-7|esuat" was given
            // brutarieRute above. The notice has already been shown, so the click arrives for an
            // entry that is gone.
            m_istoric->stergeIstoricul(brutarieRute);
            QVERIFY(!m_istoric->contine(identificator));
        }
        m_serviciu->clic(idAfisat(e.titlu));

        if (ruta == QLatin1String("notificare")) {
            // Waits for the signal first, because constFirst needs a non-empty list.
            QTRY_COMPARE(notificare.size(), 1);
            QCOMPARE(notificare.constFirst().constFirst().toString(), identificator);
        } else if (ruta == QLatin1String("calendar")) {
            QTRY_COMPARE(calendar.size(), 1);
        } else {
            QTRY_COMPARE(m_deschideriTikTok.size(), 1);
            QCOMPARE(m_deschideriTikTok.constFirst().value(QStringLiteral("tiktok")), QStringLiteral("job-3"));
        }
        // Adds up all three spies, so a click that raises the right route and another one fails
        // too. For the TikTok row the sum must be 0.
        QCOMPARE(notificare.size() + sectiune.size() + calendar.size(), ruta.isEmpty() ? 0 : 1);
        QCOMPARE(m_istoric->contine(identificator), inIstoric);
        // Requests sent straight to the centre named no business, so the entry must have none,
        // even for the TikTok row whose identifier contains one.
        if (inIstoric && !prinIstoric)
            QVERIFY(!m_istoric->elemente().constFirst().firma);
        if (stearsaInainte) {
            // The entry was noted as publicat, then deleted; the one made again for "job-7|esuat"
            // must be esuat and still lead to the calendar.
            const IstoricNotificari::Element refacut = m_istoric->elemente().constFirst();
            QCOMPARE(refacut.tip, IstoricNotificari::Tip::esuat);
            QCOMPARE(refacut.deschide, std::optional<QString>(QStringLiteral("calendar")));
        }
        // A routed entry of a business keeps it, so the root view can select that business.
        if (prinIstoric && !stearsaInainte && cuFirma)
            QCOMPARE(m_istoric->elemente().constFirst().firma, std::optional(brutarieRute));
    }

    void clicFaraIntrareDeschideSectiunea()
    {
        // A notice older than the history keeps: its "deschide" is what remains.
        QSignalSpy sectiune(&RuteNotificari::comun(), &RuteNotificari::deschideSectiune);
        // Calls the delegate directly instead of clicking. The history is empty in this test, so
        // no entry matches the identifier and the section must come from "deschide".
        IstoricNotificari::Livrata l;
        l.identificator = QStringLiteral("mesaj-vechi");
        l.titlu = QStringLiteral("Mesaj nou de la Ioana 👋");
        l.data = QDateTime::currentDateTimeUtc().addDays(-100);
        l.deschide = QStringLiteral("mesaje");
        m_delegat->deschideDupaClic(l, l.cheie());
        QCOMPARE(sectiune.size(), 1);
        QCOMPARE(sectiune.constFirst().constFirst().toString(), QStringLiteral("mesaje"));
    }

    void livrareaIntraInIstoric()
    {
        CerereNotificare c{QStringLiteral("amanat-job-1"), QStringLiteral("Postarea de mâine nu e încă pe server"),
                           QStringLiteral("„Sarmale 🇷🇴”"), false, {}, std::nullopt};
        m_centru->adauga(c);
        // Checked without waiting: the entry must be there as soon as adauga returns. The request
        // names no type, yet the entry must come out as amanat.
        QVERIFY(m_istoric->contine(c.identificator));
        QCOMPARE(m_istoric->elemente().constFirst().tip, IstoricNotificari::Tip::amanat);
    }
};

CORVALINA_TEST_MAIN(TestNotificariPublicare)
#include "tst_notificaripublicare.moc"
