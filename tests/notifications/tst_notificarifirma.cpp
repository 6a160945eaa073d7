/*
 * Drives the notifications page and its row and chip widgets without a real clock, timer or
 * browser, and compares what they show with what the history holds. Page tests fill a history in a
 * temporary folder, hand it to a page together with a local section variable, then check rows,
 * unread counts and that variable after each step. Time comes from acumNotificari, and delayed
 * work lands in a ProgramatorDeTest, which has to be in place before a page can schedule anything.
 * The timer hook and the address opener are shared by all tests in the process, so a test that
 * replaces one leaves a harmless stub behind. Texts and labels are checked through data tables
 * that pair each input with its expected result.
 */
#include "capturi.h"
#include "engagement/views/implicare.h"
#include "mediudetest.h"
#include "notifications/istoricnotificari.h"
#include "notifications/views/notificarifirma.h"
#include "notifications/views/randnotificare.h"
#include "style/tema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <memory>

using Element = IstoricNotificari::Element;
using Link = IstoricNotificari::Link;
using Tip = IstoricNotificari::Tip;

// QTest columns and QFETCH carry values through Qt's meta-type system, so the three-state "did it
// go out" value is declared to it here.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// The bakery is the business whose page is usually opened; the flower shop owns the entries that
// must stay off that page and survive its clearing.
const QUuid brutarieNotificari = QUuid::fromString(QStringLiteral("5b0c9f3e-2d1a-4c8b-9e7f-0a1b2c3d4e5f"));
const QUuid florarieNotificari = QUuid::fromString(QStringLiteral("c3d4e5f6-a7b8-4c9d-8e0f-1a2b3c4d5e6f"));

// The history's and the page's clock: midday, so a minute or an hour back is still today.
QDateTime acumNotificari()
{
    // Both the date and the time are fixed, so labels such as AZI and IERI come out the same
    // whenever the suite runs.
    return QDateTime(QDate(2026, 12, 16), QTime(12, 0));
}

// Builds a complete entry that is unread, published, has one web link and leads to the calendar; a
// test then changes just the field it is about. Passing std::nullopt as the business makes an
// entry that belongs to none and so shows up for each business.
Element elementNotificare(const QString &id, const QDateTime &data, std::optional<QUuid> firma = brutarieNotificari,
                          bool citita = false)
{
    Element e;
    e.id = id;
    e.data = data;
    e.tip = Tip::publicat;
    // Flags, joined emoji and Romanian quotes take several code units per visible sign, so the
    // rows are built with text that is not plain ASCII.
    e.titlu = QStringLiteral("Publicat: „Cozonac cu nucă 🇷🇴” 👩‍👩‍👧");
    e.corp = QStringLiteral("A plecat pe Facebook, Instagram. Mulțumim 👍🏽");
    e.firma = firma;
    e.deschide = QStringLiteral("calendar");
    e.linkuri = {Link{QStringLiteral("Facebook"), QStringLiteral("https://facebook.com/p/1"), QStringLiteral("facebook"), true}};
    e.citita = citita;
    return e;
}

// Timers that the test lets run, in the order they were started; a gone context drops its own.
struct ProgramatorDeTest
{
    struct Pas
    {
        // A QPointer turns null by itself when its object is destroyed, which is how a step knows
        // that its context is gone.
        QPointer<QObject> context;
        int ms;
        std::function<void()> fa;
    };
    // Steps stay in the list after they run, so an index noted earlier keeps pointing at the same
    // step.
    QList<Pas> pasi;

    // The installed hook captures this object by address. Declare it as a local before the page,
    // so that it is destroyed after the page and is still there if the page schedules something
    // while closing.
    ProgramatorDeTest()
    {
        NotificariFirma::programator() = [this](QObject *context, int ms, std::function<void()> fa) {
            pasi.append(Pas{context, ms, std::move(fa)});
        };
    }
    // The hook would otherwise keep a pointer to a destroyed object. It is replaced by one that
    // drops the work, so a later test that needs delayed steps has to create its own instance.
    ~ProgramatorDeTest() { NotificariFirma::programator() = [](QObject *, int, std::function<void()>) {}; }

    // Runs one step at once, whatever delay it asked for, and does nothing if its context has been
    // destroyed. The index must be within the list; tests check the size or search for the step
    // first.
    void ruleaza(qsizetype i)
    {
        if (pasi.at(i).context)
            pasi.at(i).fa();
    }
};

} // namespace

// The notifications page: its groups and labels, the rows and link chips, the read marking that
// empties the badge, the highlight, the row actions and the clearing.
class TestNotificariFirma : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dosar;

    // Entries are added in the order given. The folder is a member because the history's file must
    // outlast this function; a new call replaces it and deletes the previous folder, so one test
    // should work with one history made here.
    std::unique_ptr<IstoricNotificari> istoricNou(const QList<Element> &elemente)
    {
        m_dosar = std::make_unique<QTemporaryDir>();
        // Passing acumNotificari as the clock keeps the history on the same "now" as the dates the
        // tests compute from it.
        auto istoric = std::make_unique<IstoricNotificari>(m_dosar->filePath(QStringLiteral("notificari.json")), nullptr,
                                                           false, &acumNotificari);
        for (const Element &e : elemente)
            istoric->adauga(e);
        return istoric;
    }

private slots:
    // The zone is set before any test builds a local date, and tzset makes the C library read the
    // new value. Day grouping depends on local midnight, so the machine's own zone must not leak
    // in.
    void initTestCase()
    {
        qputenv("TZ", "Europe/Bucharest");
        tzset();
        QApplication::setPalette(Tema::paletaIntunecata(QApplication::palette()));
    }

    // With links present, the sentence listing the networks is dropped, since the chips already
    // show them, and the rest is trimmed: "A plecat pe Facebook. Se reîncearcă 🇷🇴 \n" becomes "Se
    // reîncearcă 🇷🇴". Without links the body stays exactly as it is, trailing space included.
    void corpulFaraPrimaPropozitie_data()
    {
        QTest::addColumn<QString>("corp");
        QTest::addColumn<bool>("cuLinkuri");
        QTest::addColumn<QString>("asteptat");
        QTest::newRow("prima propoziție scoasă") << QStringLiteral("A plecat pe Facebook. Se reîncearcă 🇷🇴 \n")
                                                 << true << QStringLiteral("Se reîncearcă 🇷🇴");
        QTest::newRow("fără linkuri rămâne") << QStringLiteral("A plecat pe Facebook. Gata ") << false
                                             << QStringLiteral("A plecat pe Facebook. Gata ");
        // A body with another beginning is not only kept whole but also left untrimmed: the spaces
        // at both ends are expected back. The next row shows that the beginning is matched
        // case-sensitively.
        QTest::newRow("alt început rămâne netăiat") << QStringLiteral(" N-a plecat. Încă o dată ") << true
                                                    << QStringLiteral(" N-a plecat. Încă o dată ");
        QTest::newRow("prefix cu altă literă mare") << QStringLiteral("a plecat pe X. Rest") << true
                                                    << QStringLiteral("a plecat pe X. Rest");
        // The beginning matches but there is no full stop to cut at, so the whole text stays;
        // unlike the untouched cases, its trailing space is trimmed.
        QTest::newRow("fără punct, tot textul") << QStringLiteral("A plecat peste tot 👍🏽 ") << true
                                                << QStringLiteral("A plecat peste tot 👍🏽");
        // Nothing remains after the only sentence is dropped, and the row must then have no body
        // label at all.
        QTest::newRow("doar prima propoziție") << QStringLiteral("A plecat pe Instagram.") << true << QString();
    }
    void corpulFaraPrimaPropozitie()
    {
        QFETCH(QString, corp);
        QFETCH(bool, cuLinkuri);
        QFETCH(QString, asteptat);
        Element e = elementNotificare(QStringLiteral("c"), acumNotificari());
        e.corp = corp;
        if (!cuLinkuri)
            e.linkuri.clear();
        QCOMPARE(RandNotificare::corpAfisat(e), asteptat);
        RandNotificare rand(e, false, false, {});
        QLabel *eticheta = rand.findChild<QLabel *>(QStringLiteral("corp"));
        // An empty body must leave out the label rather than create a blank one, which could take
        // up space in the row.
        QCOMPARE(eticheta != nullptr, !asteptat.isEmpty());
    }

    void etichetaActiunii_data()
    {
        QTest::addColumn<std::optional<QString>>("deschide");
        QTest::addColumn<Tip>("tip");
        QTest::addColumn<std::optional<QString>>("eticheta");
        // The labels contain letters outside ASCII, so they are read as UTF-8; wrapping them in an
        // optional lets a row without a label use the same column.
        const auto t = [](const char *s) { return std::optional<QString>(QString::fromUtf8(s)); };
        QTest::newRow("postari") << t("postari") << Tip::publicat << t("Deschide Postări");
        QTest::newRow("calendar") << t("calendar") << Tip::partial << t("Vezi în Calendar");
        QTest::newRow("statistici") << t("statistici") << Tip::rezumat << t("Vezi statisticile");
        QTest::newRow("reviewuri") << t("reviewuri") << Tip::rezumat << t("Vezi comentariile");
        QTest::newRow("mesaje") << t("mesaje") << Tip::info << t("Vezi mesajele");
        QTest::newRow("notificari") << t("notificari") << Tip::info << std::optional<QString>();
        // For "setari" the label also depends on the entry's type: conexiune and expira ask to
        // connect again, while another type, here esuat, gets the general settings label.
        QTest::newRow("setari conexiune") << t("setari") << Tip::conexiune << t("Conectează din nou");
        QTest::newRow("setari expira") << t("setari") << Tip::expira << t("Conectează din nou");
        QTest::newRow("setari altceva") << t("setari") << Tip::esuat << t("Deschide Setări");
        // Section names are compared case-sensitively, so "Statistici" counts as unknown, and an
        // unknown name gives no label instead of a default one.
        QTest::newRow("majuscule") << t("Statistici") << Tip::rezumat << std::optional<QString>();
        QTest::newRow("necunoscută") << t("galerie") << Tip::info << std::optional<QString>();
        QTest::newRow("lipsă") << std::optional<QString>() << Tip::info << std::optional<QString>();
    }
    void etichetaActiunii()
    {
        QFETCH(std::optional<QString>, deschide);
        QFETCH(Tip, tip);
        QFETCH(std::optional<QString>, eticheta);
        Element e = elementNotificare(QStringLiteral("e"), acumNotificari());
        e.deschide = deschide;
        e.tip = tip;
        QCOMPARE(RandNotificare::etichetaActiune(e), eticheta);
        RandNotificare rand(e, false, false, {});
        // The button exists exactly when there is a label, so a row cannot offer an action that
        // leads nowhere.
        QCOMPARE(rand.buton() != nullptr, eticheta.has_value());
    }

    // Only a post that went out, at an http or https address, opens; the tooltip names the network.
    void tintaDeschideDoarAdreseWeb_data()
    {
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<std::optional<bool>>("publicat");
        QTest::addColumn<bool>("deschide");
        QTest::addColumn<QString>("indiciu");
        const std::optional<QString> web(QStringLiteral("https://instagram.com/p/ăș"));
        QTest::newRow("publicată") << web << std::optional<bool>(true) << true << QStringLiteral("Deschide pe Story Instagram");
        // A missing state is treated like a post that went out: the address opens. Only an
        // explicit false blocks it, even when the address is good, and changes the tooltip.
        QTest::newRow("fără stare") << web << std::optional<bool>() << true << QStringLiteral("Deschide pe Story Instagram");
        QTest::newRow("n-a plecat") << web << std::optional<bool>(false) << false
                                    << QStringLiteral("N-a plecat pe Story Instagram");
        // The address decides whether a click does something, but not the tooltip: with a missing,
        // non-web or unreadable address the text is still the one for a post that went out.
        QTest::newRow("fără adresă") << std::optional<QString>() << std::optional<bool>(true) << false
                                     << QStringLiteral("Deschide pe Story Instagram");
        QTest::newRow("altă schemă") << std::optional<QString>(QStringLiteral("file:///etc/passwd"))
                                     << std::optional<bool>(true) << false << QStringLiteral("Deschide pe Story Instagram");
        QTest::newRow("de neînțeles") << std::optional<QString>(QStringLiteral("::nu e adresă")) << std::optional<bool>()
                                      << false << QStringLiteral("Deschide pe Story Instagram");
    }
    void tintaDeschideDoarAdreseWeb()
    {
        QFETCH(std::optional<QString>, url);
        QFETCH(std::optional<bool>, publicat);
        QFETCH(bool, deschide);
        QFETCH(QString, indiciu);
        QList<QUrl> deschise;
        // Addresses are collected instead of being handed to a browser. The lambda refers to the
        // local list, so it is replaced at the end of the test, before the list goes away.
        Implicare::deschizator() = [&](const QUrl &u) { deschise << u; };
        TintaRetea tinta(Link{QStringLiteral("Story Instagram"), url, QStringLiteral("instagram"), publicat});
        // The chip is never shown or laid out, so it gets its size here; mouseClick aims at the
        // middle of the widget.
        tinta.resize(tinta.sizeHint());
        QCOMPARE(tinta.toolTip(), indiciu);
        QCOMPARE(tinta.cursor().shape(), deschide ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QTest::mouseClick(&tinta, Qt::LeftButton);
        QCOMPARE(deschise.size(), deschide ? 1 : 0);
        Implicare::deschizator() = [](const QUrl &) {};
    }

    // The input runs from oldest to newest and the result must be reversed, by day and within a
    // day. The two entries at 00:02 keep their input order, so the sort has to be stable: azi-2a,
    // azi-2b, then azi-1.
    void grupuriPeZile()
    {
        const QDate azi = acumNotificari().date();
        const auto la = [](QDate zi, int ora, int minut) { return QDateTime(zi, QTime(ora, minut)); };
        const QDate ieri = azi.addDays(-1);
        QList<Element> elemente{
            elementNotificare(QStringLiteral("ieri-seara"), la(ieri, 23, 59)),
            elementNotificare(QStringLiteral("azi-1"), la(azi, 0, 1)),
            elementNotificare(QStringLiteral("azi-2a"), la(azi, 0, 2)),
            elementNotificare(QStringLiteral("azi-2b"), la(azi, 0, 2)),
        };
        const QList<NotificariFirma::Grup> grupuri = NotificariFirma::grupuri(elemente);
        QCOMPARE(grupuri.size(), 2);
        QCOMPARE(grupuri.at(0).zi, azi);
        QStringList ids;
        for (const Element &e : grupuri.at(0).elemente)
            ids << e.id;
        QCOMPARE(ids, (QStringList{QStringLiteral("azi-2a"), QStringLiteral("azi-2b"), QStringLiteral("azi-1")}));
        QCOMPARE(grupuri.at(1).zi, ieri);
    }

    void etichetaZilei_data()
    {
        QTest::addColumn<QDate>("zi");
        QTest::addColumn<QDate>("azi");
        QTest::addColumn<QString>("eticheta");
        const QDate azi(2026, 12, 16);
        QTest::newRow("azi") << azi << azi << QStringLiteral("AZI");
        QTest::newRow("ieri") << azi.addDays(-1) << azi << QStringLiteral("IERI");
        // The day before is recognised ahead of the change of year: 31 December 2025 seen from 1
        // January 2026 is IERI, not a date with a year.
        QTest::newRow("ieri peste an") << QDate(2025, 12, 31) << QDate(2026, 1, 1) << QStringLiteral("IERI");
        // Older days of the same year get the weekday and no year; 16 December 2026 is a
        // Wednesday, so two days back is a Monday.
        QTest::newRow("acum două zile") << azi.addDays(-2) << azi << QStringLiteral("LUNI, 14 DECEMBRIE");
        // In another year the weekday gives way to the year.
        QTest::newRow("alt an") << QDate(2025, 3, 1) << azi << QStringLiteral("1 MARTIE 2025");
        QTest::newRow("diacritice") << QDate(2026, 11, 5) << azi << QStringLiteral("JOI, 5 NOIEMBRIE");
        // Upper-casing must also work for â and ă, which an ASCII-only conversion would leave
        // small.
        QTest::newRow("sâmbătă") << QDate(2026, 11, 7) << azi << QStringLiteral("SÂMBĂTĂ, 7 NOIEMBRIE");
    }
    void etichetaZilei()
    {
        QFETCH(QDate, zi);
        QFETCH(QDate, azi);
        QFETCH(QString, eticheta);
        QCOMPARE(NotificariFirma::etichetaZilei(zi, azi), eticheta);
    }

    // The page shows this business's entries and those of no business, by day.
    void paginaArataIstoriculFirmei()
    {
        ProgramatorDeTest programator;
        const QDateTime acum = acumNotificari();
        // The flower shop's entry is the newest of the three, so it would come first in the list
        // if the page did not filter by business.
        auto istoric = istoricNou({elementNotificare(QStringLiteral("a"), acum.addSecs(-60)),
                                   elementNotificare(QStringLiteral("toate"), acum.addDays(-1), std::nullopt),
                                   elementNotificare(QStringLiteral("alta"), acum, florarieNotificari)});
        // The page reads and changes the section through this binding to a local variable, so the
        // variable must outlive the page.
        Sectiune s = Sectiune::notificari;
        NotificariFirma pagina(brutarieNotificari, Legatura<Sectiune>::la(s), *istoric);
        QStringList ids;
        for (RandNotificare *r : pagina.randuri())
            ids << r->element().id;
        QCOMPARE(ids, (QStringList{QStringLiteral("a"), QStringLiteral("toate")}));
        QCOMPARE(pagina.eticheteZile(), (QStringList{QStringLiteral("AZI"), QStringLiteral("IERI")}));
        QVERIFY(!pagina.butonSterge()->isHidden());

        // Another file name in the same folder gives an empty history, so this line relies on
        // istoricNou having created the folder. The page then hides the clear button and shows its
        // empty notice, while the footer on how long entries are kept stays.
        auto fara = std::make_unique<IstoricNotificari>(m_dosar->filePath(QStringLiteral("alt.json")), nullptr, false);
        NotificariFirma goala(QUuid::createUuid(), Legatura<Sectiune>::la(s), *fara);
        QVERIFY(goala.butonSterge()->isHidden());
        QVERIFY(goala.findChild<QLabel *>(QStringLiteral("gol")));
        QVERIFY(goala.findChild<QLabel *>(QStringLiteral("subsol"))->text().contains(QLatin1String("90 de zile")));
    }

    void marcheazaCititeDupaOSecunda()
    {
        ProgramatorDeTest programator;
        const QDateTime acum = acumNotificari();
        auto istoric = istoricNou({elementNotificare(QStringLiteral("1"), acum.addSecs(-10)),
                                   elementNotificare(QStringLiteral("2"), acum.addSecs(-20)),
                                   elementNotificare(QStringLiteral("3"), acum.addSecs(-30), std::nullopt),
                                   elementNotificare(QStringLiteral("vechi"), acum.addSecs(-40), brutarieNotificari, true)});
        Sectiune s = Sectiune::notificari;
        {
            NotificariFirma pagina(brutarieNotificari, Legatura<Sectiune>::la(s), *istoric);
            // Opening marks the unread entries new on the rows already made, not on new ones.
            RandNotificare *inainte = pagina.rand(QStringLiteral("1"));
            QVERIFY(inainte && !inainte->nou());
            pagina.show();
            QCOMPARE(pagina.rand(QStringLiteral("1")), inainte);
            QVERIFY(inainte->nou());
            QCOMPARE(pagina.noi(), (QSet<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
            // Showing the page only schedules the marking, so the count is still three: the two
            // unread entries of the business and the one of no business.
            QCOMPARE(istoric->numarNecitite(brutarieNotificari), 3);
            QCOMPARE(programator.pasi.size(), 1);
            QCOMPARE(programator.pasi.at(0).ms, 1000);
            programator.ruleaza(0);
            QCOMPARE(istoric->numarNecitite(brutarieNotificari), 0);
            // Being new on the page is separate from being unread in the history: after the
            // marking the row still looks new, so the reader can see what had just come in.
            QVERIFY(pagina.rand(QStringLiteral("1"))->nou());
            QVERIFY(!pagina.rand(QStringLiteral("vechi"))->nou());

            // An entry arriving while the page is open is new at once and read at once.
            istoric->adauga(elementNotificare(QStringLiteral("sosita"), acum));
            QCOMPARE(istoric->numarNecitite(brutarieNotificari), 0);
            QVERIFY(pagina.noi().contains(QStringLiteral("sosita")));
            // An arrival adds to the set of new entries and must not replace those found when the
            // page opened.
            QVERIFY(pagina.noi().contains(QStringLiteral("1")));
            QVERIFY(pagina.rand(QStringLiteral("sosita"))->nou());
        }
        // A fresh page on the same history finds nothing unread, so the new marks last only as
        // long as the page that made them.
        NotificariFirma dinNou(brutarieNotificari, Legatura<Sectiune>::la(s), *istoric);
        dinNou.show();
        QVERIFY(dinNou.noi().isEmpty());
    }

    void plecareaDevremeMarcheazaCitite()
    {
        ProgramatorDeTest programator;
        auto istoric = istoricNou({elementNotificare(QStringLiteral("1"), acumNotificari())});
        Sectiune s = Sectiune::notificari;
        auto pagina = std::make_unique<NotificariFirma>(brutarieNotificari, Legatura<Sectiune>::la(s), *istoric);
        pagina->show();
        QCOMPARE(istoric->numarNecitite(brutarieNotificari), 1);
        // The page is destroyed before its one-second step has run, so closing it must do the
        // marking itself; otherwise a quick look would leave the badge on.
        pagina.reset();
        QCOMPARE(istoric->numarNecitite(brutarieNotificari), 0);
        // The step left over from the closed page is run late on purpose: it must neither crash
        // nor change the count.
        programator.ruleaza(0);
        QCOMPARE(istoric->numarNecitite(brutarieNotificari), 0);
    }

    // A second highlight within the four seconds is left alone by the first timer, and the
    // clearing outlives the page.
    void evidentiatulSeStergeDupaPatruSecunde()
    {
        ProgramatorDeTest programator;
        const QDateTime acum = acumNotificari();
        auto istoric = istoricNou({elementNotificare(QStringLiteral("a"), acum), elementNotificare(QStringLiteral("b"), acum)});
        // Set before the page exists, so the page has to pick up a highlight that is already
        // there, as well as follow the change made later.
        istoric->schimbaEvidentiat(QStringLiteral("a"));
        Sectiune s = Sectiune::notificari;
        auto pagina = std::make_unique<NotificariFirma>(brutarieNotificari, Legatura<Sectiune>::la(s), *istoric);
        pagina->show();
        QVERIFY(pagina->rand(QStringLiteral("a"))->evidentiat());
        istoric->schimbaEvidentiat(QStringLiteral("b"));
        QVERIFY(pagina->rand(QStringLiteral("b"))->evidentiat());
        QVERIFY(!pagina->rand(QStringLiteral("a"))->evidentiat());
        // The list also holds the one-second read marking, so the two highlight steps are found by
        // their delay and not by a fixed index.
        QList<qsizetype> patru;
        for (qsizetype i = 0; i < programator.pasi.size(); ++i) {
            if (programator.pasi.at(i).ms == 4000)
                patru << i;
        }
        QCOMPARE(patru.size(), 2);
        // This step was started for "a". It has to check that its own entry is still the
        // highlighted one before clearing, or "b" would lose its highlight early.
        programator.ruleaza(patru.at(0));
        QCOMPARE(istoric->evidentiat(), std::optional<QString>(QStringLiteral("b")));
        pagina.reset();
        // The page is gone by now, and ruleaza skips steps whose context was destroyed. The
        // highlight is cleared only if the step was scheduled with a context that outlives the
        // page.
        programator.ruleaza(patru.at(1));
        QCOMPARE(istoric->evidentiat(), std::optional<QString>());
    }

    // The history keeps up to 2,000 entries: the page makes the first screenful at once and the
    // rest a batch at a time as the view comes near their end; a highlighted entry far down is
    // made at once, with everything above it, and brought into view.
    void istoriculLungSeFaceTreptat()
    {
        ProgramatorDeTest programator;
        const QDateTime acum = acumNotificari();
        QList<Element> elemente;
        // Entries are half an hour apart, so n299 lies 149.5 hours back, at 06:30 on 10 December,
        // and the list spans seven calendar days. They are already read, which keeps new marks out
        // of this test.
        for (int i = 0; i < 300; ++i)
            elemente << elementNotificare(QStringLiteral("n%1").arg(i), acum.addSecs(-qint64(i) * 1800), brutarieNotificari, true);
        auto istoric = istoricNou(elemente);
        Sectiune s = Sectiune::notificari;
        {
            NotificariFirma pagina(brutarieNotificari, Legatura<Sectiune>::la(s), *istoric);
            pagina.resize(1100, 900);
            pagina.show();
            const qsizetype primele = pagina.randuri().size();
            // The limit is loose because the number of rows in the first batch depends on their
            // height; what matters is that it is far below 300.
            QVERIFY2(primele > 0 && primele < 40, qPrintable(QString::number(primele)));
            QCOMPARE(pagina.randuri().constFirst()->element().id, QStringLiteral("n0"));
            QScrollBar *bara = pagina.cadru()->derulare()->verticalScrollBar();
            // Each jump to the end asks for another batch, which moves the end further down, and
            // the short wait lets the event loop do the work. The cap of 400 rounds makes the test
            // fail instead of hanging if rows stop coming.
            for (int i = 0; i < 400 && pagina.randuri().size() < 300; ++i) {
                bara->setValue(bara->maximum());
                QTest::qWait(5);
            }
            QCOMPARE(pagina.randuri().size(), 300);
            QCOMPARE(pagina.randuri().constLast()->element().id, QStringLiteral("n299"));
            QCOMPARE(pagina.eticheteZile().size(), pagina.findChildren<QLabel *>(QStringLiteral("ziua")).size());
        }
        // Entry n280 lies far past the first batch, which was checked to be under 40 rows, so it
        // can appear without scrolling only if the page builds down to it.
        istoric->schimbaEvidentiat(QStringLiteral("n280"));
        NotificariFirma pagina(brutarieNotificari, Legatura<Sectiune>::la(s), *istoric);
        pagina.resize(1100, 900);
        pagina.show();
        QTRY_VERIFY(pagina.rand(QStringLiteral("n280")));
        QVERIFY(pagina.rand(QStringLiteral("n280"))->evidentiat());
        // Scrolling needs the final layout and may happen after the row exists, so the position is
        // polled rather than read once.
        QTRY_VERIFY(pagina.cadru()->derulare()->verticalScrollBar()->value() > 0);
    }

    void actiuneaRanduluiSchimbaSectiunea_data()
    {
        QTest::addColumn<std::optional<QString>>("deschide");
        QTest::addColumn<Sectiune>("dupa");
        QTest::newRow("statistici") << std::optional<QString>(QStringLiteral("statistici")) << Sectiune::statistici;
        QTest::newRow("calendar, on the entry's day") << std::optional<QString>(QStringLiteral("calendar"))
                                                      << Sectiune::calendar;
        QTest::newRow("necunoscută") << std::optional<QString>(QStringLiteral("ajutor")) << Sectiune::notificari;
        QTest::newRow("lipsă") << std::optional<QString>() << Sectiune::notificari;
    }
    void actiuneaRanduluiSchimbaSectiunea()
    {
        QFETCH(std::optional<QString>, deschide);
        QFETCH(Sectiune, dupa);
        ProgramatorDeTest programator;
        Element e = elementNotificare(QStringLiteral("x"), acumNotificari());
        e.deschide = deschide;
        auto istoric = istoricNou({e});
        Sectiune s = Sectiune::notificari;
        NotificariFirma pagina(brutarieNotificari, Legatura<Sectiune>::la(s), *istoric);
        // The calendar opens on the day of the post the entry speaks of, and only the calendar.
        QSignalSpy zile(&pagina, &NotificariFirma::deschideZiuaInCalendar);
        pagina.deschideSectiunea(e);
        QCOMPARE(s, dupa);
        QCOMPARE(zile.size(), dupa == Sectiune::calendar ? 1 : 0);
        if (!zile.isEmpty())
            QCOMPARE(zile.at(0).at(0).toDate(), acumNotificari().date());
        // The first pass called the page directly; this one goes through the row's button, which
        // is missing when the target is unknown or absent. The section is reset first, or the
        // earlier change would make the check pass by itself.
        if (QWidget *buton = pagina.rand(QStringLiteral("x"))->buton()) {
            s = Sectiune::notificari;
            qobject_cast<QPushButton *>(buton)->click();
            QCOMPARE(s, dupa);
        }
    }

    // Confirming removes this business's entries and those of no business; anything else keeps them.
    void stergereaIstoricului_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::newRow("confirmată") << true;
        QTest::newRow("renunțată") << false;
    }
    void stergereaIstoricului()
    {
        QFETCH(bool, confirma);
        ProgramatorDeTest programator;
        const QDateTime acum = acumNotificari();
        // One entry of each kind: the page's business, no business and another business, so the
        // counts below tell apart what was removed.
        auto istoric = istoricNou({elementNotificare(QStringLiteral("a"), acum),
                                   elementNotificare(QStringLiteral("toate"), acum, std::nullopt),
                                   elementNotificare(QStringLiteral("alta"), acum, florarieNotificari)});
        Sectiune s = Sectiune::notificari;
        NotificariFirma pagina(brutarieNotificari, Legatura<Sectiune>::la(s), *istoric);
        pagina.show();
        pagina.butonSterge()->click();
        // The click returns while the question is still open, so the test can reach the dialog and
        // press a button itself.
        QMessageBox *dialog = pagina.dialogStergere();
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("Ștergi istoricul notificărilor?"));
        QAbstractButton *ales = nullptr;
        for (QAbstractButton *b : dialog->buttons()) {
            // Takes the destructive button when confirming and one of another role when giving up,
            // so the choice does not depend on button order or wording.
            if ((dialog->buttonRole(b) == QMessageBox::DestructiveRole) == confirma)
                ales = b;
        }
        QVERIFY(ales);
        if (confirma)
            QCOMPARE(ales->text(), QStringLiteral("Șterge istoricul"));
        ales->click();
        QCOMPARE(istoric->elementePentru(brutarieNotificari).size(), confirma ? 0 : 2);
        // The flower shop starts with two visible entries, its own and the shared one. Confirming
        // on the bakery's page removes the shared one for it too, which leaves one.
        QCOMPARE(istoric->elementePentru(florarieNotificari).size(), confirma ? 1 : 2);
        QCOMPARE(pagina.butonSterge()->isHidden(), confirma);
        QCOMPARE(pagina.randuri().isEmpty(), confirma);
    }

    // A chip draws wholly inside itself: the failure badge off the mark's corner and the mark grown
    // under the pointer are not cut off at the edges.
    void tintaIncapeInSine_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::addColumn<std::optional<bool>>("publicat");
        QTest::newRow("n-a plecat") << QStringLiteral("LinkedIn") << std::optional<bool>(false);
        QTest::newRow("Story n-a plecat") << QStringLiteral("Story Instagram 🇷🇴") << std::optional<bool>(false);
        QTest::newRow("a plecat, sub indicator") << QStringLiteral("Facebook") << std::optional<bool>(true);
        QTest::newRow("Reel, sub indicator") << QStringLiteral("Reel Instagram") << std::optional<bool>();
    }

    void tintaIncapeInSine()
    {
        QFETCH(QString, nume);
        QFETCH(std::optional<bool>, publicat);
        TintaRetea tinta(Link{nume, QStringLiteral("https://www.instagram.com/p/Cx1/"), std::nullopt, publicat});
        tinta.resize(tinta.sizeHint());
        // The chip has exactly the size it asks for, so this checks that sizeHint leaves room for
        // what is drawn beyond the mark itself.
        const QRectF zona = tinta.zonaDesenata(true);
        QVERIFY2(QRectF(tinta.rect()).contains(zona),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 în %5x%6")
                                .arg(zona.x()).arg(zona.y()).arg(zona.width()).arg(zona.height())
                                .arg(tinta.width()).arg(tinta.height())));
    }

    // Looked at by eye: the demo entries, new and highlighted rows, chips with a failure badge.
    void capturaDemo()
    {
        ProgramatorDeTest programator;
        auto istoric = istoricNou(IstoricNotificari::elementeDemo(acumNotificari()));
        istoric->schimbaEvidentiat(QStringLiteral("d2"));
        Sectiune s = Sectiune::notificari;
        // The demo's café, whose notices name its own posts.
        const QUuid cafenea = QUuid::fromString(QStringLiteral("3F2A8C1E-6B4D-4E7A-9C21-5D8E0F1A2B3C"));
        NotificariFirma pagina(cafenea, Legatura<Sectiune>::la(s), *istoric);
        pagina.resize(1100, 1400);
        pagina.show();
        // Older rows are made a few at a time after the first ones.
        QTRY_VERIFY(pagina.rand(QStringLiteral("d5")) && pagina.rand(QStringLiteral("d2")));
        QVERIFY(pagina.rand(QStringLiteral("d2"))->evidentiat());
        QCOMPARE(pagina.rand(QStringLiteral("d2"))->tinte().size(), 3);
        // Lets pending layout and paint events finish, so the picture does not catch the page half
        // arranged.
        QApplication::processEvents();
        const QImage imagine = Capturi::fa(&pagina, QStringLiteral("notificari-demo"));
        Capturi::fa(pagina.rand(QStringLiteral("d2")), QStringLiteral("notificare-cu-linkuri"));
        // Nothing is compared pixel by pixel; the test only makes sure that a picture of the page
        // was produced.
        QVERIFY(!imagine.isNull());
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file; without it the class's meta-object code would be missing at link time.
CORVALINA_TEST_MAIN(TestNotificariFirma)
#include "tst_notificarifirma.moc"
