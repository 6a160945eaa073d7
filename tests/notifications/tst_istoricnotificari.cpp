/*
 * Checks the notification history: its JSON file, its age and size limits, the links added later
 * and the import of notices the desktop has shown. Saving runs in the background, so a test that
 * looks at the file itself calls asteaptaSalvarea first, while another history opened on the same
 * path sees the last saved state without that wait. Most tests build entries with elementTest, act
 * on one history and then open a second one to see what was really stored. The folder and the
 * clock belong to the test class and are renewed before each test, and the notification centre is
 * passed in only where posting or importing matters.
 */
#include "fisieredetest.h"
#include "mediudetest.h"
#include "notifications/istoricnotificari.h"
#include "platform/centrunotificari.h"
#include "platform/timp.h"
#include "serviciunotificaridetest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <memory>

using Element = IstoricNotificari::Element;
using Link = IstoricNotificari::Link;
using Tip = IstoricNotificari::Tip;

// Needed for the test tables that carry an optional business as a column.
Q_DECLARE_METATYPE(std::optional<QUuid>)

namespace {

// Written in lower case here, while the file stores it in capitals; fisierulSeCitesteCumSaScris
// checks that form.
const QUuid brutarie = QUuid::fromString(QStringLiteral("5b0c9f3e-2d1a-4c8b-9e7f-0a1b2c3d4e5f"));
const QUuid florarie = QUuid::fromString(QStringLiteral("c3d4e5f6-a7b8-4c9d-8e0f-1a2b3c4d5e6f"));

// Unread and owned by brutarie unless told otherwise. Passing std::nullopt as the business makes
// an entry that belongs to each business.
Element elementTest(const QString &id, const QDateTime &data, std::optional<QUuid> firma = brutarie, bool citita = false)
{
    Element e;
    e.id = id;
    e.data = data;
    e.tip = Tip::publicat;
    e.titlu = QStringLiteral("Publicat: „Cozonac cu nucă 🇷🇴”");
    e.corp = QStringLiteral("A plecat pe Facebook, Instagram 👍🏽");
    e.firma = firma;
    e.deschide = QStringLiteral("calendar");
    e.citita = citita;
    return e;
}

// A link that did go out, with address, network key and the published mark. completeazaLinkurile
// checks when the address and the mark are taken away again.
Link linkTest(const QString &nume, const QString &retea)
{
    return Link{nume, QStringLiteral("https://exemplu.ro/") + retea, retea, true};
}

} // namespace

// The history file, its limits and the import of what the desktop was handed.
class TestIstoricNotificari : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    // The clock of every history made by istoricNou. The histories hold a function that reads this
    // field, not a copy of its value, so the age limit is measured from a fixed moment.
    QDateTime m_acum;

    QString cale() const { return m_folder->filePath(QStringLiteral("notificari.json")); }

    // Each call opens another history on the same file, as a restart or a second running copy of
    // the application would. The clock function captures this, so the history must not outlive the
    // test object.
    std::unique_ptr<IstoricNotificari> istoricNou(CentruNotificari *centru = nullptr, bool demo = false)
    {
        return std::make_unique<IstoricNotificari>(cale(), centru, demo, [this] { return m_acum; });
    }

    // Keeps the list's order, so comparing ids also checks the sequence of the entries.
    QStringList iduri(const QList<Element> &lista) const
    {
        QStringList r;
        for (const Element &e : lista)
            r << e.id;
        return r;
    }

private slots:
    // Qt Test calls this before each test function and each data row. Replacing m_folder deletes
    // the previous folder, so no history file passes from one test to the next.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_acum = QDateTime(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC);
    }

    void fisierulSeCitesteCumSaScris()
    {
        auto istoric = istoricNou();
        // 1250 ms before 09:30:00 is 09:29:58.750. The fraction shows that the stored number keeps
        // parts of a second, since the reloaded entry must be equal.
        Element cuLinkuri = elementTest(QStringLiteral("j1|gata"), m_acum.addMSecs(-1250));
        // The three links go from complete, through one without an address, to one with only a
        // name, so each optional field is written both present and missing.
        cuLinkuri.linkuri = {linkTest(QStringLiteral("Story Instagram"), QStringLiteral("instagram")),
                             Link{QStringLiteral("LinkedIn"), std::nullopt, QStringLiteral("linkedin"), false},
                             Link{QStringLiteral("Google"), std::nullopt, std::nullopt, std::nullopt}};
        istoric->adauga(cuLinkuri);
        istoric->adauga(elementTest(QStringLiteral("rezumat-2026-12-01"), m_acum, std::nullopt));
        // adauga does not wait for the disk; reading the raw bytes before this call could find no
        // file or an older one.
        istoric->asteaptaSalvarea();

        QFile f(cale());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Neither the group nor other users may read the file, since it holds the titles and texts
        // of the user's posts.
        QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
        QVERIFY(!bytes.contains('\n'));
        // Business ids are written in capitals, unlike QUuid::toString, which gives lower case.
        QVERIFY(bytes.contains(R"("firma":"5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F")"));
        // Optional values that are missing have their keys left out. Both the entry without a
        // business and the links without an address would show up here as null otherwise.
        QVERIFY(!bytes.contains("null"));
        const QJsonObject primul = QJsonDocument::fromJson(bytes).array().at(0).toObject();
        QCOMPARE(primul.value("data").toDouble(), Timp::secunde2001(cuLinkuri.data));

        QCOMPARE(istoricNou()->elemente(), istoric->elemente());
    }

    void limitaDe90DeZile()
    {
        auto istoric = istoricNou();
        // Exactly secundePastrare old is still kept; one second more is too old. The expired entry
        // is missing from the running history as well as from one reopened on the file.
        const QDateTime limita = m_acum.addSecs(-IstoricNotificari::secundePastrare);
        istoric->adauga(elementTest(QStringLiteral("la-limita"), limita));
        istoric->adauga(elementTest(QStringLiteral("o-secunda-prea-vechi"), limita.addSecs(-1)));
        QCOMPARE(iduri(istoric->elemente()), QStringList{QStringLiteral("la-limita")});
        QCOMPARE(iduri(istoricNou()->elemente()), QStringList{QStringLiteral("la-limita")});
    }

    void taieLa2000CeleMaiNoi()
    {
        QJsonArray lista;
        // Stored oldest first; the cut keeps the newest and stores them newest first.
        for (int i = 0; i < 2001; ++i) {
            // Each entry is one second newer than the one before, from e0 to e2000, and all lie
            // within the last three hours, so only the limit on their number can remove any.
            const Element e = elementTest(QStringLiteral("e%1").arg(i), m_acum.addSecs(-3 * 3600 + i));
            // codifica returns a whole array, so its single element is taken out to build the
            // large list.
            lista.append(QJsonDocument::fromJson(IstoricNotificari::codifica({e})).array().at(0));
        }
        QFile f(cale());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(lista).toJson());
        f.close();

        auto istoric = istoricNou();
        // Loading alone cuts nothing: all 2001 entries are there until the save, which trims the
        // list in memory too.
        QCOMPARE(istoric->elemente().size(), 2001);
        istoric->salveaza();
        const QList<Element> pastrate = istoric->elemente();
        QCOMPARE(pastrate.size(), 2000);
        // Of 2001 entries only the oldest, e0, is dropped, and the order is turned round: e2000
        // first, e1 last.
        QCOMPARE(pastrate.constFirst().id, QStringLiteral("e2000"));
        QCOMPARE(pastrate.constLast().id, QStringLiteral("e1"));
    }

    void fisierStricatPusDeoparte()
    {
        // No list at all: nothing in it can be read.
        const QByteArray stricat = R"({"id":"a","data":10,"tip":"info","titlu":"Ș","corp":"👩‍👩‍👧","linkuri":[]})";
        QFile f(cale());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(stricat);
        f.close();

        auto istoric = istoricNou();
        QVERIFY(istoric->elemente().isEmpty());
        istoric->adauga(elementTest(QStringLiteral("nou"), m_acum));
        istoric->asteaptaSalvarea();
        // The name set aside ends in a varying part, hence the pattern. One match means the
        // content was moved once, and below it must be the same byte for byte.
        const QStringList deoparte = QDir(m_folder->path()).entryList({QStringLiteral("notificari.json.necitit-*")});
        QCOMPARE(deoparte.size(), 1);
        QFile pus(m_folder->filePath(deoparte.constFirst()));
        QVERIFY(pus.open(QIODevice::ReadOnly));
        QCOMPARE(pus.readAll(), stricat);
        // The new file holds just the new entry and can be read again, so the damaged content does
        // not block later use.
        QCOMPARE(iduri(istoricNou()->elemente()), QStringList{QStringLiteral("nou")});
    }

    // An entry this version cannot decode costs only itself: the others show, nothing is put
    // aside, and every save gives it back as it was, at its place.
    void intrareNedecodataRamaneCaAtare()
    {
        // Its date is a text and its type is not one the history knows. The keys are not in
        // alphabetical order either: a round trip through QJsonObject would sort them, so the byte
        // comparison below also shows that the raw text is what is kept.
        const QByteArray strain =
            QStringLiteral(R"({"id":"v9","data":"ieri","tip":"sondaj","titlu":"Ș 🇷🇴","corp":"👩‍🍳","linkuri":[],"citita":false})")
                .toUtf8();
        // Turns the one-element array "[x]" into "x", so that the file can be put together by hand
        // around the foreign entry.
        const auto interior = [](const Element &e) { return IstoricNotificari::codifica({e}).mid(1).chopped(1); };
        const Element a = elementTest(QStringLiteral("a"), m_acum.addSecs(-120));
        const Element b = elementTest(QStringLiteral("b"), m_acum.addSecs(-60));
        const Element c = elementTest(QStringLiteral("c"), m_acum);
        QFile f(cale());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[" + interior(a) + "," + strain + "," + interior(b) + "]");
        f.close();

        auto istoric = istoricNou();
        // The foreign entry is not shown, but its place between a and b has to be remembered for
        // the next save.
        QCOMPARE(iduri(istoric->elemente()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        istoric->adauga(c);
        istoric->asteaptaSalvarea();
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Besides keeping the foreign bytes in place, the save appends c at the end and leaves the
        // others in their stored order.
        QCOMPARE(f.readAll(), "[" + interior(a) + "," + strain + "," + interior(b) + "," + interior(c) + "]");
        // The pattern takes in any file beside the history, not only a set-aside one, so a
        // forgotten temporary file would fail here too.
        QVERIFY(QDir(m_folder->path()).entryList({QStringLiteral("notificari.json.*")}).isEmpty());
        QCOMPARE(iduri(istoricNou()->elemente()), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }

    // A history whose texts take it past the size readers once stopped at still loads, and a new
    // notice keeps the old ones instead of putting the file aside.
    void istoricMareSeCiteste()
    {
        const QList<Element> vechi{elementTest(QStringLiteral("j1|gata"), m_acum.addSecs(-60)),
                                   elementTest(QStringLiteral("j2|gata"), m_acum.addSecs(-30), florarie)};
        // Written directly, without a history, so that the first reader meets the large file while
        // loading. The enlarged bytes must still decode to the same two entries.
        FisiereDeTest::scrieFisier(cale(), FisiereDeTest::pesteLimitaVeche(IstoricNotificari::codifica(vechi)));

        auto istoric = istoricNou();
        QCOMPARE(istoric->elemente(), vechi);
        istoric->adauga(elementTest(QStringLiteral("nou"), m_acum));
        istoric->asteaptaSalvarea();
        QCOMPARE(iduri(istoricNou()->elemente()), (QStringList{"j1|gata", "j2|gata", "nou"}));
        QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("notificari.json.necitit-*")}), QStringList());
    }

    // The normal and the work build each keep the shared file's history from their start: what one
    // adds, marks read or clears reaches the file without undoing what the other did meanwhile.
    void douaIstoriceAleAceluiasiFisier()
    {
        auto comun = istoricNou();
        comun->adauga(elementTest(QStringLiteral("vechi-brutarie"), m_acum.addSecs(-600), brutarie));
        comun->adauga(elementTest(QStringLiteral("vechi-florarie"), m_acum.addSecs(-500), florarie));
        comun->asteaptaSalvarea();

        // Both are opened before either writes, so each starts from the same two entries and
        // normal does not learn in memory of what lucru adds next.
        auto normal = istoricNou();
        auto lucru = istoricNou();
        lucru->adauga(elementTest(QStringLiteral("din-lucru-florarie 🌷"), m_acum.addSecs(-60), florarie));
        // Waiting here fixes the order: the entry from lucru is on disk before normal makes its
        // first save.
        lucru->asteaptaSalvarea();
        normal->adauga(elementTest(QStringLiteral("din-normal 🇷🇴"), m_acum, brutarie));
        normal->marcheazaCitite(brutarie);
        // Clears vechi-florarie, which normal knew, but not the entry lucru added for the same
        // business meanwhile. A save that simply wrote normal's own list, or removed florarie's
        // entries straight from the file, would lose it.
        normal->stergeIstoricul(florarie);
        normal->asteaptaSalvarea();

        const QList<Element> citite = istoricNou()->elemente();
        QCOMPARE(iduri(citite),
                 (QStringList{"vechi-brutarie", "din-lucru-florarie 🌷", "din-normal 🇷🇴"}));
        // The read mark reaches the two entries of brutarie, while the one from lucru stays
        // unread.
        for (const Element &e : citite)
            QCOMPARE(e.citita, e.firma == brutarie);
    }

    void salvarileRapideLasaUltimaStare()
    {
        QFile f(cale());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A list cut off in the middle, so the first save also has to set a file aside while many
        // others are queued behind it.
        f.write("[{\"id\":\"stricat 🙈\"");
        f.close();

        auto istoric = istoricNou();
        for (int i = 0; i < 40; ++i)
            istoric->adauga(elementTest(QStringLiteral("mesaj-ță-%1").arg(i), m_acum.addSecs(-i), i % 2 ? brutarie : florarie));
        istoric->marcheazaCitite(brutarie);
        istoric->stergeIstoricul(florarie);

        // Opened without waiting: it reads what the first history saved last.
        const auto redeschis = istoricNou();
        QCOMPARE(redeschis->elemente(), istoric->elemente());
        QCOMPARE(redeschis->elemente().size(), 20);
        QCOMPARE(redeschis->numarNecitite(brutarie), 0);
        // Set aside once, by whichever of the writes ran first.
        QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("notificari.json.necitit-*")}).size(), 1);
    }

    // An entry without a business is one shared entry, not a copy for each. Whatever one business
    // does to it, reading or clearing, holds for the others too.
    void intrareFaraFirmaEsteAFiecareia()
    {
        auto istoric = istoricNou();
        istoric->adauga(elementTest(QStringLiteral("toate"), m_acum.addSecs(-60), std::nullopt));
        istoric->adauga(elementTest(QStringLiteral("brutarie"), m_acum, brutarie));
        istoric->adauga(elementTest(QStringLiteral("florarie"), m_acum, florarie));

        // The newer entry comes first, although "toate" was added before it.
        QCOMPARE(iduri(istoric->elementePentru(brutarie)), (QStringList{QStringLiteral("brutarie"), QStringLiteral("toate")}));
        QCOMPARE(istoric->numarNecitite(florarie), 2);
        istoric->marcheazaCitite(brutarie);
        // florarie had two unread, its own and "toate". Marking brutarie's as read took "toate"
        // with it, so one is left.
        QCOMPARE(istoric->numarNecitite(florarie), 1);
        istoric->stergeIstoricul(florarie);
        // Clearing florarie removes "toate" as well, so brutarie no longer sees it either.
        QCOMPARE(iduri(istoric->elemente()), QStringList{QStringLiteral("brutarie")});
    }

    void scrieNumaiCandCevaSeSchimba()
    {
        auto istoric = istoricNou();
        istoric->adauga(elementTest(QStringLiteral("citita"), m_acum, brutarie, true));
        istoric->adauga(elementTest(QStringLiteral("alta"), m_acum, florarie));
        istoric->asteaptaSalvarea();
        // Removing the file makes a write visible: it comes back only if a save really took place.
        QVERIFY(QFile::remove(cale()));

        istoric->marcheazaCitite(brutarie);
        istoric->asteaptaSalvarea();
        // The only entry of brutarie was already read, so nothing changed and no save may follow.
        QVERIFY(!QFile::exists(cale()));
        istoric->marcheazaCitite(florarie);
        istoric->asteaptaSalvarea();
        QVERIFY(QFile::exists(cale()));

        QVERIFY(QFile::remove(cale()));
        // Clearing behaves differently from marking: it saves even when the business, here a
        // random one, has no entry at all.
        istoric->stergeIstoricul(QUuid::createUuid());
        istoric->asteaptaSalvarea();
        QVERIFY(QFile::exists(cale()));
    }

    // The value starts as std::nullopt, so the first call changes nothing, and neither does the
    // repeated id. Only setting and then clearing it count, which makes 2 signals.
    void evidentiatAnuntaNumaiSchimbarea()
    {
        auto istoric = istoricNou();
        QSignalSpy spion(istoric.get(), &IstoricNotificari::evidentiatSchimbat);
        istoric->schimbaEvidentiat(std::nullopt);
        istoric->schimbaEvidentiat(QStringLiteral("j1|gata"));
        istoric->schimbaEvidentiat(QStringLiteral("j1|gata"));
        istoric->schimbaEvidentiat(std::nullopt);
        QCOMPARE(spion.size(), 2);
    }

    void noteazaPosteazaSiCandExista()
    {
        // No D-Bus connection has this name, so the centre is not connected and what is posted
        // stays in inAsteptare, where the test can read it.
        CentruNotificari centru(m_folder->filePath(QStringLiteral("centru")), QDBusConnection(QStringLiteral("fara-magistrala")));
        auto istoric = istoricNou(&centru);
        const Element e = elementTest(QStringLiteral("mesaj-m4"), m_acum);
        istoric->noteaza(e, true);
        QCOMPARE(centru.inAsteptare().size(), 1);
        const CerereNotificare cerere = centru.inAsteptare().constFirst();
        QCOMPARE(cerere.identificator, e.id);
        // The request carries the history id in its info under "istoric", which ties a shown
        // notice back to its entry.
        QCOMPARE(cerere.info, (QMap<QString, QString>{{QStringLiteral("istoric"), e.id}}));
        QVERIFY(cerere.sunet);
        // With no declansator the request is not tied to a later moment.
        QVERIFY(!cerere.declansator);

        centru.retrage({e.id});
        // The entry is already in the history, but its notice was withdrawn. Noting it again must
        // post it once more without adding a second entry.
        istoric->noteaza(e, true);
        QCOMPARE(centru.inAsteptare().size(), 1);
        QCOMPARE(istoric->elemente().size(), 1);
    }

    void demoAreIntrarileEiSiNuPosteaza()
    {
        CentruNotificari centru(m_folder->filePath(QStringLiteral("centru")), QDBusConnection(QStringLiteral("fara-magistrala")));
        auto istoric = istoricNou(&centru, true);
        // The demo entries come from elementeDemo with the test's clock, so their dates follow
        // m_acum and not the real day.
        QCOMPARE(iduri(istoric->elemente()), (QStringList{"d1", "d2", "d3", "d4", "d5", "d6"}));
        QCOMPARE(istoric->elemente(), IstoricNotificari::elementeDemo(m_acum));
        // Each notice belongs to the demo business it speaks of: a business of the user's own sees
        // none of them.
        const QUuid cafenea = QUuid::fromString(QStringLiteral("3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C"));
        const QUuid nutritionist = QUuid::fromString(QStringLiteral("C4D5E6F7-A8B9-4C0D-8E1F-2A3B4C5D6E7F"));
        QCOMPARE(istoric->numarNecitite(cafenea), 1);
        QCOMPARE(istoric->numarNecitite(nutritionist), 1);
        QCOMPARE(istoric->numarNecitite(brutarie), 0);
        QVERIFY(istoric->elementePentru(florarie).isEmpty());
        // Checked while the demo history is open: its entries live in memory and are not written
        // next to the user's data.
        QVERIFY(!QFile::exists(cale()));

        istoric->noteaza(elementTest(QStringLiteral("mesaj-m1"), m_acum), true);
        // In demo mode noteaza still records the entry but hands nothing to the centre, so sample
        // notices do not reach the real desktop.
        QVERIFY(centru.inAsteptare().isEmpty());
        QVERIFY(istoric->contine(QStringLiteral("mesaj-m1")));
    }

    // The network key decides first, and the name is searched only if the key is missing or
    // unknown. Pinterest counts only when lucru is true, and Bluesky is not recognised by name.
    // The network is found in lower case too, but the format word is not: "story tiktok" gives
    // TikTok and no format.
    void reteauaSiFormatulLinkului_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<std::optional<QString>>("retea");
        QTest::addColumn<bool>("lucru");
        QTest::addColumn<std::optional<Retea>>("asteptata");
        QTest::addColumn<std::optional<QString>>("format");
        const std::optional<QString> fara;
        QTest::newRow("x prin cheie") << "𝕏 🇷🇴" << std::optional<QString>("x") << false << std::optional(Retea::x) << fara;
        QTest::newRow("Story Instagram") << "Story Instagram" << fara << false << std::optional(Retea::instagram)
                                         << std::optional<QString>("Story");
        QTest::newRow("Google Business Profile") << "Google Business Profile" << fara << false
                                                 << std::optional(Retea::googleBusiness) << fara;
        QTest::newRow("cheie necunoscută, numele decide") << "Reel Facebook" << std::optional<QString>("fb")
                                                           << false << std::optional(Retea::facebook)
                                                           << std::optional<QString>("Reel");
        QTest::newRow("Pinterest în afara lucrului") << "Pinterest" << fara << false << std::optional<Retea>() << fara;
        QTest::newRow("Pinterest la lucru") << "Pinterest" << fara << true << std::optional(Retea::pinterest) << fara;
        QTest::newRow("Bluesky numai prin cheie") << "Bluesky" << fara << true << std::optional<Retea>() << fara;
        QTest::newRow("Short YouTube") << "Short YouTube" << fara << false << std::optional(Retea::youtube)
                                       << std::optional<QString>("Short");
        QTest::newRow("format cu litere mici nu contează") << "story tiktok" << fara << false
                                                           << std::optional(Retea::tiktok) << fara;
    }
    void reteauaSiFormatulLinkului()
    {
        QFETCH(QString, nume);
        QFETCH(std::optional<QString>, retea);
        QFETCH(bool, lucru);
        QFETCH(std::optional<Retea>, asteptata);
        QFETCH(std::optional<QString>, format);
        // The address and the published mark are left out because these answers have to come from
        // the name and the key alone.
        const Link l{nume, std::nullopt, retea, std::nullopt};
        QCOMPARE(l.reteaRecunoscuta(lucru), asteptata);
        QCOMPARE(l.formatPostare(), format);
    }

    // The identifier alone decides the type. Words such as gata or esuat are looked for after the
    // "|" separators, with empty pieces skipped, while amanat, rezumat, problema and expira stand
    // at the start.
    void preiaDupaIdentificator_data()
    {
        QTest::addColumn<QString>("identificator");
        QTest::addColumn<std::optional<QString>>("deschide");
        QTest::addColumn<bool>("inregistrat");
        QTest::addColumn<Tip>("tip");
        QTest::addColumn<std::optional<QString>>("deschideAsteptat");
        QTest::addColumn<std::optional<QUuid>>("firma");
        const std::optional<QString> fara;
        const std::optional<QString> setari(QStringLiteral("setari"));
        const std::optional<QString> calendar(QStringLiteral("calendar"));
        const std::optional<QUuid> niciuna;
        // The one identifier that must leave no entry behind; the test ends early for it.
        QTest::newRow("pornire") << "pornire" << fara << false << Tip::info << fara << niciuna;
        // A publishing result opens the calendar even though the notice itself asked for "setari".
        QTest::newRow("gata") << "job-🍰|gata" << setari << true << Tip::publicat << calendar << niciuna;
        QTest::newRow("esuat") << "job-🍰|esuat" << fara << true << Tip::esuat << calendar << niciuna;
        QTest::newRow("reincearca") << "job-🍰|reincearca|2" << fara << true << Tip::partial << calendar << niciuna;
        QTest::newRow("bucăți goale sărite") << "||job||gata|" << fara << true << Tip::publicat << calendar << niciuna;
        QTest::newRow("amânat, postare cunoscută") << "amanat-cunoscut" << fara << true << Tip::amanat << calendar
                                                   << std::optional(florarie);
        QTest::newRow("amânat, postare necunoscută") << "amanat-altul" << fara << true << Tip::amanat << calendar << niciuna;
        QTest::newRow("rezumat") << "rezumat-2026-12-01" << std::optional<QString>("statistici") << true << Tip::rezumat
                                 << std::optional<QString>("statistici") << niciuna;
        // The business is the second piece of a problem identifier, read from its capital form.
        // When that piece is no UUID, as in the next row, the entry is still recorded, only
        // without a business.
        QTest::newRow("problemă") << "problema|5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F|instagram|Tokenul a expirat ⏰"
                                  << setari << true << Tip::conexiune << setari << std::optional(brutarie);
        QTest::newRow("problemă fără UUID") << "problema|Brutăria|instagram" << fara << true << Tip::conexiune << fara
                                            << niciuna;
        QTest::newRow("expiră fără altceva") << "expira" << fara << true << Tip::expira << fara << niciuna;
        // There is a valid UUID in second place here too, yet no business is taken from it: that
        // reading belongs to problem identifiers alone.
        QTest::newRow("tiktok") << "tiktok-confirmare|5B0C9F3E-2D1A-4C8B-9E7F-0A1B2C3D4E5F|v1" << fara << true
                                << Tip::info << fara << niciuna;
        QTest::newRow("mesaj") << "mesaj-m1" << std::optional<QString>("mesaje") << true << Tip::info
                               << std::optional<QString>("mesaje") << niciuna;
    }
    void preiaDupaIdentificator()
    {
        QFETCH(QString, identificator);
        QFETCH(std::optional<QString>, deschide);
        QFETCH(bool, inregistrat);
        QFETCH(Tip, tip);
        QFETCH(std::optional<QString>, deschideAsteptat);
        QFETCH(std::optional<QUuid>, firma);
        auto istoric = istoricNou();
        // Delayed notices name a post, not a business, so the history asks this function. It gets
        // the id without its prefix: "amanat-cunoscut" arrives as "cunoscut" and gives florarie,
        // while "altul" gives none.
        istoric->seteazaFirmaAmanata([](const QString &id) -> std::optional<QUuid> {
            return id == QLatin1String("cunoscut") ? std::optional(florarie) : std::nullopt;
        });
        IstoricNotificari::Livrata l;
        l.identificator = identificator;
        l.istoric = identificator;
        l.titlu = QStringLiteral("Notificare 👩‍👩‍👧");
        l.corp = QStringLiteral("Corp cu diacritice: ăîșțâ");
        l.data = m_acum.addSecs(-90);
        l.deschide = deschide;
        istoric->preiaLivrata(l);
        if (!inregistrat) {
            QVERIFY(istoric->elemente().isEmpty());
            return;
        }
        QCOMPARE(istoric->elemente().size(), 1);
        const Element e = istoric->elemente().constFirst();
        QCOMPARE(e.id, identificator);
        QCOMPARE(e.tip, tip);
        QCOMPARE(e.deschide, deschideAsteptat);
        QCOMPARE(e.firma, firma);
        // The entry keeps the time of the notice, 90 seconds ago, and not the moment of the
        // import.
        QCOMPARE(e.data, l.data);
        QVERIFY(!e.citita);
        QVERIFY(e.linkuri.isEmpty());
    }

    void cheiaIstoricCastiga()
    {
        auto istoric = istoricNou();
        istoric->adauga(elementTest(QStringLiteral("j1|gata"), m_acum));
        IstoricNotificari::Livrata l;
        // The two ids differ on purpose. The entry is matched by istoric, so the existing
        // "j1|gata" is recognised; matching by identificator would add a second one.
        l.identificator = QStringLiteral("alt-id");
        l.istoric = QStringLiteral("j1|gata");
        istoric->preiaLivrata(l);
        QCOMPARE(istoric->elemente().size(), 1);
    }

    void stearsaRevineCatTimpEsteAfisata()
    {
        // A test notification service with its own bus, so this test goes through real D-Bus
        // calls. It has to run before the centre connects to it.
        ServiciuNotificariDeTest serviciu;
        QVERIFY2(serviciu.pornit(), qPrintable(serviciu.eroare()));
        CentruNotificari centru(m_folder->filePath(QStringLiteral("centru")), serviciu.magistrala(),
                                [this] { return m_acum; });
        centru.porneste();
        auto istoric = istoricNou(&centru);
        CerereNotificare c;
        c.identificator = QStringLiteral("amanat-p1");
        c.titlu = QStringLiteral("Postarea de mâine nu e încă pe server");
        c.corp = QStringLiteral("„Colaci 🥨” pleacă mâine.");
        centru.adauga(c);
        // Calls and answers arrive through the event loop, so the test has to wait with QTRY
        // instead of checking at once.
        QTRY_COMPARE(serviciu.apeluri().size(), 1);
        // The desktop's id reaches the store once the service has answered.
        QTRY_VERIFY(!centru.afisate().isEmpty() && centru.afisate().constFirst().idServiciu != 0);

        istoric->preiaLivrate();
        QVERIFY(istoric->contine(c.identificator));
        // The imported entry has no business, since no lookup was set for delayed notices, and so
        // clearing brutarie removes it as well.
        istoric->stergeIstoricul(brutarie);
        istoric->preiaLivrate();
        // The desktop still shows the notice, so the next import brings the cleared entry back.
        QVERIFY(istoric->contine(c.identificator));

        istoric->stergeIstoricul(brutarie);
        serviciu.inchide(serviciu.apeluri().constFirst().id, 2);
        // The entry was cleared again and the service has closed the notice. The centre must have
        // dropped it before the import, or it would return as it did above.
        QTRY_VERIFY(centru.afisate().isEmpty());
        istoric->preiaLivrate();
        QVERIFY(!istoric->contine(c.identificator));
    }

    // Links are filled in when an entry has none or when one lacks its network. Apart from that, a
    // type left at info is repaired from the word after "|". An entry that is complete and not
    // info stays as it is.
    void completeazaLinkurile_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<Tip>("tipInitial");
        QTest::addColumn<QList<Link>>("linkuriInitiale");
        QTest::addColumn<Tip>("tip");
        QTest::addColumn<QStringList>("esuate"); // links that lose their address
        QTest::addColumn<bool>("primesteLinkuri");
        const QList<Link> complete{linkTest(QStringLiteral("Facebook"), QStringLiteral("facebook"))};
        QTest::newRow("eșuat, fără linkuri") << "j1|esuat" << Tip::info << QList<Link>() << Tip::esuat
                                             << QStringList{"LinkedIn", "Facebook"} << true;
        // The body names failures for LinkedIn and Facebook here too, but a published entry takes
        // the job's links unchanged.
        QTest::newRow("publicat: linkurile rămân cum sunt") << "j1|gata" << Tip::info << QList<Link>() << Tip::publicat
                                                            << QStringList() << true;
        QTest::newRow("link fără rețea") << "j1|reincearca|3" << Tip::partial
                                         << QList<Link>{Link{QStringLiteral("Facebook"), std::nullopt, std::nullopt, true}}
                                         << Tip::partial << QStringList{"LinkedIn", "Facebook"} << true;
        QTest::newRow("complet și nu info: neatins") << "j1|esuat" << Tip::esuat << complete << Tip::esuat
                                                     << QStringList() << false;
        // The links are complete and stay, but the type info is wrong for "esuat" and is repaired,
        // together with the place to open.
        QTest::newRow("info complet: tipul se repară") << "j1|esuat" << Tip::info << complete << Tip::esuat
                                                       << QStringList() << false;
        // "altceva" says nothing about the type, so rezumat stays, while the links are still
        // filled in and checked against the body.
        QTest::newRow("alt cuvânt: tipul rămâne") << "j1|altceva" << Tip::rezumat << QList<Link>() << Tip::rezumat
                                                  << QStringList{"LinkedIn", "Facebook"} << true;
    }
    void completeazaLinkurile()
    {
        QFETCH(QString, id);
        QFETCH(Tip, tipInitial);
        QFETCH(QList<Link>, linkuriInitiale);
        QFETCH(Tip, tip);
        QFETCH(QStringList, esuate);
        QFETCH(bool, primesteLinkuri);
        auto istoric = istoricNou();
        Element e = elementTest(id, m_acum);
        e.tip = tipInitial;
        // elementTest sets "calendar", which would hide whether completeazaLinkuri fills it in, so
        // the field is emptied first.
        e.deschide.reset();
        e.linkuri = linkuriInitiale;
        // The lines after the blank one have the form "network: reason". They are what marks
        // LinkedIn and Facebook as failed, while Instagram appears only in the first sentence and
        // keeps its address.
        e.corp = QStringLiteral("A plecat pe Instagram 🇷🇴.\n\nLinkedIn: conexiunea a expirat.\nFacebook: pagina nu e aleasă.");
        istoric->adauga(e);
        // This id also begins with "j1" but belongs to another job. Its links must stay empty, so
        // matching has to include the separator and not just the first characters.
        istoric->adauga(elementTest(QStringLiteral("j10|esuat"), m_acum));
        const QList<Link> aleJobului{linkTest(QStringLiteral("Facebook"), QStringLiteral("facebook")),
                                     linkTest(QStringLiteral("Instagram"), QStringLiteral("instagram")),
                                     linkTest(QStringLiteral("LinkedIn"), QStringLiteral("linkedin"))};
        istoric->completeazaLinkuri(QStringLiteral("j1"), aleJobului);

        // The entry under test was added first and the one for j10 last, so they are read from the
        // two ends of the list.
        const Element dupa = istoric->elemente().constFirst();
        QCOMPARE(dupa.tip, tip);
        // True only for a complete entry whose type is not info. In the other rows the empty place
        // to open becomes "calendar", even where the links themselves do not change.
        const bool neatins = !primesteLinkuri && tipInitial != Tip::info;
        QCOMPARE(dupa.deschide, neatins ? std::nullopt : std::optional<QString>(QStringLiteral("calendar")));
        QVERIFY(istoric->elemente().constLast().linkuri.isEmpty());
        if (!primesteLinkuri) {
            QCOMPARE(dupa.linkuri, linkuriInitiale);
            return;
        }
        QCOMPARE(dupa.linkuri.size(), aleJobului.size());
        // The result must follow the order of the job's links, not that in which failures appear
        // in the body, where LinkedIn comes before Facebook.
        for (qsizetype i = 0; i < aleJobului.size(); ++i) {
            Link asteptat = aleJobului.at(i);
            if (esuate.contains(asteptat.nume)) {
                asteptat.url.reset();
                // A failed link stays in the list without its address and is marked false, so the
                // network can still be shown as not published.
                asteptat.publicat = false;
            }
            QCOMPARE(dupa.linkuri.at(i), asteptat);
        }
    }
};

CORVALINA_TEST_MAIN(TestIstoricNotificari)
#include "tst_istoricnotificari.moc"
