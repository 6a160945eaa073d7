/*
 * Covers a business page and the parts behind it: the draft memory, the account menu, the requests
 * received over D-Bus and the simulated publishing. The draft tests tie a SchitaPostare to a
 * MemorieCiorna, seed the saved draft or last-post link beforehand, and control two sources of
 * delay: a test clock for the autosave pause and PoartaScanare for the campaign scan. The page
 * tests show a real window and check focus, pixels and the actions that ran. Recorders take the
 * place of the diagnostic operations, while demo publishing writes real campaign and log files
 * into a temporary folder.
 */
#include "app/demopagina.h"
#include "app/diagnosticfirma.h"
#include "app/memorieciorna.h"
#include "app/views/paginafirma.h"
#include "capturi.h"
#include "ceasdetest.h"
#include "editor/schitapostare.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "model/ciornapostare.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "model/navigare.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "style/meniusectiuni.h"
#include "style/tema.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDir>
#include <QFrame>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <qcoro/qcorosignal.h>

using Cerere = DiagnosticFirma::Cerere;
// Lets the enum travel in a QVariant, which the test data columns need.
Q_DECLARE_METATYPE(Cerere)

namespace {

// Holds the campaign scan back until the test opens it.
class PoartaScanare : public QObject
{
    Q_OBJECT

public:
    // Read when a scan finishes, so a held scan returns what the list contains at the moment the
    // gate opens.
    QList<Campanie> campanii;
    bool tinuta = false;
    // Counts scans as they start, held ones included, so a test can tell that a scan is under way
    // before it has returned.
    int scanari = 0;

    // The returned callable keeps a pointer to this object and uses it again after the wait, so
    // both the gate and the callable must outlive a scan that is being held.
    MemorieCiorna::Scanare scanare()
    {
        return [this]() -> QCoro::Task<QList<Campanie>> {
            ++scanari;
            if (tinuta)
                co_await qCoro(this, &PoartaScanare::deschisa);
            co_return campanii;
        };
    }
    // Resumes the scans waiting at this moment. The signal is not remembered: a scan started later
    // with "tinuta" still true waits for another call.
    void deschide() { emit deschisa(); }

signals:
    void deschisa();
};

// The one campaign that scans find. Links name its folder, not its title, so "Lansare-toamna|z01"
// leads to the post below, while "Lansare toamnă 🍂" is just the display name.
Campanie campanieToamna()
{
    Campanie c;
    c.folder = QStringLiteral("/Folder principal/Brutăria Ionescu/Campanii/Lansare-toamna");
    c.nume = QStringLiteral("Lansare toamnă 🍂");
    PostareCampanie p;
    p.id = QStringLiteral("z01");
    p.data = QDate(2026, 10, 1);
    p.titlu = QStringLiteral("Cozonac cu nucă 👍🏽");
    p.text = QStringLiteral("Vino la brutărie 🇷🇴");
    p.retele = {Retea::facebook, Retea::instagram};
    c.postari << p;
    return c;
}

// Sets the title and the campaign link and leaves the rest of the draft at its defaults.
CiornaPostare ciornaCu(const QString &titlu, const std::optional<QString> &campanie)
{
    CiornaPostare c;
    c.titlu = titlu;
    c.campanie = campanie;
    return c;
}

// Data columns use a null string for "no value". The test is for null rather than empty, so ""
// would still become a present value.
std::optional<QString> optionalDin(const QString &text)
{
    return text.isNull() ? std::nullopt : std::optional(text);
}

} // namespace

class TestPaginaFirma : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    PoartaScanare m_poarta;
    Navigare m_navigare;
    // The two ids stay the same for the whole run, so drafts and last-post links stored under them
    // would reach the next test if init() did not clear them.
    const QUuid m_a = QUuid::createUuid();
    const QUuid m_b = QUuid::createUuid();

    // Writing an empty optional removes the saved draft; the last-post link is a separate setting
    // and has to be removed on its own.
    void stergeMemoria()
    {
        for (const QUuid &id : {m_a, m_b}) {
            CiornaPostare::scrie(std::nullopt, id);
            Setari::instanta().sterge(MemorieCiorna::cheieUltimaPostare(id));
        }
    }

private slots:
    void initTestCase()
    {
        // The scan is installed once for the run, which is why m_poarta is a member and init()
        // resets its fields instead of replacing it.
        MemorieCiorna::folosesteScanarea(m_poarta.scanare());
        // D-Bus can marshal a custom map type only after it is registered; the request test sends
        // a map of strings to strings.
        qDBusRegisterMetaType<QMap<QString, QString>>();
    }

    // The name button asks for room for its name as it is drawn, letter spacing of the window
    // included, so the chevron never lands on the last letter.
    void butonulContuluiCereLocPentruNumeleDesenat_data()
    {
        QTest::addColumn<QString>("nume");
        QTest::newRow("diacritice") << "Cafeneaua Boabe Bune";
        QTest::newRow("emoji") << "Brutăria Țării 🇷🇴👩🏽‍🍳";
    }
    void butonulContuluiCereLocPentruNumeleDesenat()
    {
        QFETCH(QString, nume);
        QWidget parinte;
        QFont spatiat = parinte.font();
        // Absolute spacing adds 0.3 pixels per character, so the 20 characters of "Cafeneaua Boabe
        // Bune" need about 6 pixels more than they would without it.
        spatiat.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
        parinte.setFont(spatiat);
        auto *buton = new ButonCont(&parinte);
        buton->setNume(nume);
        // The spacing is set on the parent, not in the 30-point-class font requested here;
        // resolve() takes the attributes that font leaves unset from the button's own font.
        const QFont desenat = fontAfacad(30, QFont::DemiBold).resolve(buton->font());
        // On top of the name's width the size hint must leave 8 + 8 + 14 + 8 = 38 pixels. A hint
        // measured without the letter spacing would fall short of this.
        QVERIFY(QFontMetricsF(desenat).horizontalAdvance(nume) + 8 + 8 + 14 + 8 <= buton->sizeHint().width());
    }

    // Runs before every data row as well. The gate starts open with its count at zero, so a test
    // that needs a late scan has to set "tinuta" itself before creating the memory.
    void init()
    {
        stergeMemoria();
        m_poarta.campanii = {campanieToamna()};
        m_poarta.tinuta = false;
        m_poarta.scanari = 0;
        Setari::instanta().sterge(QStringLiteral("cerePin"));
    }

    // A null folder means the text must not be read as a link.
    void textulLegaturii_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("id");
        QTest::newRow("simplu") << "Lansare-toamna|z01" << "Lansare-toamna" << "z01";
        QTest::newRow("bare în față") << "||Lansare-toamna|z01" << "Lansare-toamna" << "z01";
        // Leading bars are skipped, then the first remaining bar splits the text: "Crăciun
        // 🎄|z01|extra" gives the folder "Crăciun 🎄" and the id "z01|extra". A missing id or a
        // missing bar gives no link at all.
        QTest::newRow("bara în id") << "Crăciun 🎄|z01|extra" << "Crăciun 🎄" << "z01|extra";
        QTest::newRow("fără id") << "Lansare-toamna|" << QString() << QString();
        QTest::newRow("un singur nume") << "||Lansare-toamna" << QString() << QString();
        QTest::newRow("gol") << "" << QString() << QString();
    }
    void textulLegaturii()
    {
        QFETCH(QString, text);
        QFETCH(QString, folder);
        QFETCH(QString, id);
        const auto legatura = MemorieCiorna::citesteLegatura(text);
        QCOMPARE(legatura.has_value(), !folder.isNull());
        if (legatura) {
            QCOMPARE(legatura->first, folder);
            QCOMPARE(legatura->second, id);
        }
    }

    void restaurarea_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("scris");        // typed before the page shows
        QTest::addColumn<QString>("ciorna");       // saved draft's title; null: none
        QTest::addColumn<QString>("legatura");     // saved draft's link; null: none
        QTest::addColumn<QString>("ultima");       // last-post text; null: none
        QTest::addColumn<QString>("titlu");        // the draft's title after the restore
        QTest::addColumn<bool>("legata");
        QTest::addColumn<bool>("ciornaRamane");

        // A null string, which the test body reads as "do not store this"; an empty literal would
        // be stored.
        const QString nimic;
        // In demo mode the saved draft is neither loaded nor removed: the title stays empty and
        // the draft is still there afterwards.
        QTest::newRow("demo") << true << nimic << "Ciornă 👩‍👩‍👧" << nimic << nimic << "" << false << true;
        // Text already in the draft wins over the saved one, which is not deleted for it.
        QTest::newRow("lucru în schiță") << false << "Scris deja" << "Ciornă 👩‍👩‍👧" << nimic << nimic << "Scris deja"
                                         << false << true;
        QTest::newRow("ciornă fără legătură") << false << nimic << "Ciornă 👩‍👩‍👧" << nimic << nimic << "Ciornă 👩‍👩‍👧"
                                              << false << true;
        // With a link the saved draft still supplies the title, and the link comes back because
        // the scan finds post z01 in that folder.
        QTest::newRow("ciornă cu legătură") << false << nimic << "Titlu salvat" << "Lansare-toamna|z01" << nimic
                                            << "Titlu salvat" << true << true;
        // No draft is saved here, so the title comes from the campaign post itself. Restoring it
        // does not create a saved draft.
        QTest::newRow("ultima postare") << false << nimic << nimic << nimic << "Lansare-toamna|z01"
                                        << "Cozonac cu nucă 👍🏽" << true << false;
        // The folder exists but has no post z99. Nothing is restored, not even the saved title,
        // and the saved draft is left on disk.
        QTest::newRow("postare lipsă") << false << nimic << "Titlu salvat" << "Lansare-toamna|z99" << nimic << ""
                                       << false << true;
        QTest::newRow("legătură invalidă") << false << nimic << nimic << nimic << "Lansare-toamna|" << "" << false
                                           << false;
    }
    void restaurarea()
    {
        QFETCH(bool, demo);
        QFETCH(QString, scris);
        QFETCH(QString, ciorna);
        QFETCH(QString, legatura);
        QFETCH(QString, ultima);
        QFETCH(QString, titlu);
        QFETCH(bool, legata);
        QFETCH(bool, ciornaRamane);
        // The stored values have to be in place before the memory is constructed, because that is
        // when the restore begins. The same goes for text typed into the draft below.
        if (!ciorna.isNull())
            CiornaPostare::scrie(ciornaCu(ciorna, optionalDin(legatura)), m_a);
        if (!ultima.isNull())
            Setari::instanta().seteaza(MemorieCiorna::cheieUltimaPostare(m_a), ultima);

        SchitaPostare schita;
        if (!scris.isNull())
            schita.setTitlu(scris);
        MemorieCiorna memorie(schita, m_a, demo);
        // A restore that needs the campaign scan may finish only after the event loop has run, so
        // the checks wait for pornita().
        QTRY_VERIFY(memorie.pornita());
        QCOMPARE(schita.titlu(), titlu);
        QCOMPARE(schita.dinCampanie().has_value(), legata);
        if (legata)
            QCOMPARE(schita.dinCampanie()->second, QStringLiteral("z01"));
        QCOMPARE(CiornaPostare::citeste(m_a).has_value(), ciornaRamane);
    }

    // A burst of edits is saved once, 0.6 s after its last change.
    void salvareaAutomataDupaUltimaSchimbare()
    {
        CeasDeTest ceas;
        SchitaPostare schita;
        MemorieCiorna memorie(schita, m_a, false);
        QVERIFY(memorie.pornita());
        QSignalSpy salvari(&memorie, &MemorieCiorna::salvata);
        // Three edits with 300 ms after each: the pause is 600 ms and starts again at every edit,
        // so none of the gaps is long enough to save.
        for (const char *titlu : {"C", "Co", "Coz"}) {
            schita.setTitlu(QString::fromUtf8(titlu));
            ceas.avanseaza(300);
        }
        QCOMPARE(salvari.count(), 0);
        // Since "Coz" 300 + 299 = 599 ms have passed, one short of the pause; the next millisecond
        // makes 600 and brings the single save, with the last title.
        ceas.avanseaza(299);
        QCOMPARE(salvari.count(), 0);
        ceas.avanseaza(1);
        QCOMPARE(salvari.count(), 1);
        QCOMPARE(CiornaPostare::citeste(m_a)->titlu, QStringLiteral("Coz"));

        // Emptying the draft removes the saved one after the same pause.
        schita.reseteaza();
        // An empty draft is not stored as an empty record: after the 600 ms pause the saved one is
        // gone.
        ceas.avanseaza(600);
        QVERIFY(!CiornaPostare::citeste(m_a));
    }

    // The last 0.6 s of typing are written when the page goes away, and under the business they
    // were typed for when another business is shown.
    void oSchimbareDeFirmaSalveazaSubFirmaVeche()
    {
        CeasDeTest ceas;
        CiornaPostare::scrie(ciornaCu(QStringLiteral("Ciorna lui B 🇷🇴"), std::nullopt), m_b);
        SchitaPostare schita;
        {
            // The inner scope ends the memory's life while the draft lives on, so the destructor's
            // own save can be checked afterwards.
            MemorieCiorna memorie(schita, m_a, false);
            schita.setTitlu(QStringLiteral("Postarea lui A"));
            ceas.avanseaza(100);
            QVERIFY(memorie.salvareInAsteptare());
            // The pending save, 100 ms into its pause, is written under the old id before the
            // other draft is loaded. In the opposite order A's file would receive B's title.
            memorie.schimbaFirma(m_b);
            QCOMPARE(CiornaPostare::citeste(m_a)->titlu, QStringLiteral("Postarea lui A"));
            QCOMPARE(schita.titlu(), QStringLiteral("Ciorna lui B 🇷🇴"));
            // Well past the 600 ms pause, so a save left over from the switch would have fired by
            // now; B's draft is still its own.
            ceas.avanseaza(1000);
            QCOMPARE(CiornaPostare::citeste(m_b)->titlu, QStringLiteral("Ciorna lui B 🇷🇴"));

            schita.setTitlu(QStringLiteral("Ciorna lui B, mai lungă"));
            // Leaves 500 ms of the pause unspent when the scope closes, so just the destructor can
            // write this longer title.
            ceas.avanseaza(100);
        }
        // Gone before its pause ended.
        QCOMPARE(CiornaPostare::citeste(m_b)->titlu, QStringLiteral("Ciorna lui B, mai lungă"));
        QCOMPARE(CiornaPostare::citeste(m_a)->titlu, QStringLiteral("Postarea lui A"));
    }

    // The scan finishing late never empties what the user typed meanwhile, nor lands in another
    // business's draft.
    void scanareaTarzie_data()
    {
        QTest::addColumn<bool>("schimbaFirma");
        QTest::newRow("scris între timp") << false;
        QTest::newRow("altă firmă între timp") << true;
    }
    void scanareaTarzie()
    {
        QFETCH(bool, schimbaFirma);
        CeasDeTest ceas;
        // The gate is closed before the memory is created, and the link to the last post gives the
        // restore a reason to scan.
        m_poarta.tinuta = true;
        Setari::instanta().seteaza(MemorieCiorna::cheieUltimaPostare(m_a), QStringLiteral("Lansare-toamna|z01"));
        SchitaPostare schita;
        MemorieCiorna memorie(schita, m_a, false);
        // The scan has started inside the constructor but has not returned, so the memory is not
        // yet ready.
        QCOMPARE(m_poarta.scanari, 1);
        QVERIFY(!memorie.pornita());
        // Switches while the scan for the first business is still waiting, so its result arrives
        // when the draft already belongs to the second.
        if (schimbaFirma)
            memorie.schimbaFirma(m_b);
        // Typed before the gate opens. The late result would otherwise bring the title "Cozonac cu
        // nucă 👍🏽" and a link to z01.
        schita.setTitlu(QStringLiteral("Scris între timp ✍🏽"));
        m_poarta.deschide();
        QTRY_VERIFY(memorie.pornita());
        QCOMPARE(schita.titlu(), QStringLiteral("Scris între timp ✍🏽"));
        QVERIFY(!schita.dinCampanie());
        // Autosave works after the late scan and writes under the business now shown; after a
        // switch the first business must still have no draft.
        ceas.avanseaza(600);
        QCOMPARE(CiornaPostare::citeste(schimbaFirma ? m_b : m_a)->titlu, QStringLiteral("Scris între timp ✍🏽"));
        if (schimbaFirma)
            QVERIFY(!CiornaPostare::citeste(m_a));
    }

    // The link to a campaign post is remembered at once, and forgotten when it goes.
    void ultimaPostareUrmeazaLegatura()
    {
        SchitaPostare schita;
        MemorieCiorna memorie(schita, m_a, false);
        // The stored text keeps the last part of the folder path: "/x/Campanii/Crăciun 🎄" with z03
        // becomes "Crăciun 🎄|z03". No clock is advanced here, so the write cannot be waiting for
        // the autosave pause.
        schita.setDinCampanie(std::pair(QStringLiteral("/x/Campanii/Crăciun 🎄"), QStringLiteral("z03")));
        QCOMPARE(Setari::instanta().text(MemorieCiorna::cheieUltimaPostare(m_a)), QStringLiteral("Crăciun 🎄|z03"));
        schita.setDinCampanie(std::nullopt);
        QVERIFY(!Setari::instanta().contine(MemorieCiorna::cheieUltimaPostare(m_a)));
    }

    // An empty title in the expected list is the separator between switching accounts and the
    // items that add or delete a business.
    void butoaneleMeniului_data()
    {
        QTest::addColumn<bool>("cerePin");
        QTest::addColumn<QStringList>("titluri");
        QTest::newRow("fără PIN") << false << QStringList{"Schimbă contul", "", "Adaugă firmă", "Șterge firma"};
        QTest::newRow("cu PIN") << true
                                << QStringList{"Ieși din cont", "Schimbă contul", "", "Adaugă firmă", "Șterge firma"};
    }
    void butoaneleMeniului()
    {
        QFETCH(bool, cerePin);
        QFETCH(QStringList, titluri);
        QStringList primite;
        for (const PaginaFirma::ElementMeniu &e : PaginaFirma::butoaneCont(cerePin))
            primite << e.titlu;
        QCOMPARE(primite, titluri);
        // With a PIN the first item is the exit and has a shortcut; without one the first item is
        // the account switch, which has none.
        QCOMPARE(PaginaFirma::butoaneCont(cerePin).first().scurtatura.isEmpty(), !cerePin);
        // The fallback label is for an empty name. A name of two blanks is not empty and is shown
        // as it is.
        QCOMPARE(PaginaFirma::etichetaNume(QString()), QStringLiteral("Firmă fără nume"));
        QCOMPARE(PaginaFirma::etichetaNume(QStringLiteral("  ")), QStringLiteral("  "));
    }

    // Each item closes the menu before its action runs; Ctrl+L locks when a PIN is asked for.
    void meniulSeInchideInainteaActiunii()
    {
        Setari::instanta().seteaza(QStringLiteral("cerePin"), true);
        Firma firma(QStringLiteral("Brutăria <b>Ionescu</b> 🥐"), {});
        Sectiune sectiune = Sectiune::postari;
        QStringList jurnal;
        // The actions below are built before the page exists, so they reach it through this
        // pointer, which is set once the page is constructed.
        QPointer<PaginaFirma> pagina;
        // Builds an action that logs its own name together with the menu's state when it runs. The
        // entry reads "inchis" only if the page no longer reports a menu and no popup is visible,
        // so closing after the action would be recorded as "deschis".
        auto noteaza = [&](const QString &ce) {
            return [&, ce] { const bool vizibil = pagina->meniuDeschis() && pagina->meniuDeschis()->isVisible();
                jurnal << ce + (pagina->meniu() || vizibil ? ":deschis" : ":inchis"); };
        };
        MeniuCont cont{noteaza("iesire"), noteaza("schimbare"), noteaza("adaugare"), noteaza("stergere")};
        PaginaFirma p(&firma, Legatura<Sectiune>::la(sectiune), cont, false, m_navigare);
        pagina = &p;
        p.setPalette(Tema::paletaIntunecata(p.palette()));
        p.setAutoFillBackground(true);
        p.resize(1280, 800);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));

        auto *buton = p.findChild<QAbstractButton *>(QStringLiteral("butonCont"));
        QVERIFY(buton);
        QTest::mouseClick(buton, Qt::LeftButton);
        QVERIFY(p.meniu());
        QFrame *popup = p.meniuDeschis();
        QVERIFY(popup && popup->isVisible());
        // The popup must be on screen before it is captured, because the capture is used for a
        // pixel check and not just as a picture.
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        const QImage imagineMeniu = Capturi::fa(popup, QStringLiteral("meniu-cont"));
        // The item under the keyboard focus is lit as in the application menu.
        auto *primul = popup->findChild<QPushButton *>();
        QVERIFY(primul && primul->hasFocus());
        // The sample lies 4 pixels from the row's left edge at half its height, to read the row's
        // background rather than its text.
        QCOMPARE(imagineMeniu.pixelColor(primul->mapTo(popup, QPoint(4, primul->height() / 2))).rgb(),
                 Tema::paletaIntunecata(QPalette()).color(QPalette::Highlight).rgb());
        Capturi::fa(&p, QStringLiteral("pagina-firma"));
        QTest::keyClick(popup, Qt::Key_L, Qt::ControlModifier);
        // A shortcut presses the button the way a click does, a moment later.
        QTRY_COMPARE(jurnal, QStringList{"iesire:inchis"});
        QVERIFY(!p.meniu());

        // The first menu is gone after the shortcut, so the button is pressed again and the rows
        // are looked up in the new popup.
        QTest::mouseClick(buton, Qt::LeftButton);
        QPushButton *sterge = nullptr;
        for (QPushButton *b : p.meniuDeschis()->findChildren<QPushButton *>())
            if (b->text().startsWith(QStringLiteral("Șterge firma")))
                sterge = b;
        QVERIFY(sterge);
        sterge->click();
        QCOMPARE(jurnal.last(), QStringLiteral("stergere:inchis"));
    }

    // One row of the account menu is current at a time, as in the application menu: the row the
    // pointer moves onto takes over from the one the keyboard reached, and Return chooses it.
    void meniulAreUnSingurRandCurent_data()
    {
        // "subIndicator" is the row the pointer moves onto, "cuTastatura" an optional key pressed
        // after that, and "ales" the action that Return must run.
        QTest::addColumn<QString>("subIndicator");
        QTest::addColumn<QString>("cuTastatura");
        QTest::addColumn<QString>("ales");
        QTest::newRow("indicatorul, apoi Return") << "Adaugă firmă" << "" << "adaugare";
        // Tab continues from the row under the pointer: from "Schimbă contul" it goes to "Adaugă
        // firmă", so Return adds. If the keyboard kept a position of its own, the result could
        // differ.
        QTest::newRow("indicatorul, apoi Tab și Return") << "Schimbă contul" << "Tab" << "adaugare";
        QTest::newRow("rândul distructiv") << "Șterge firma" << "" << "stergere";
    }
    void meniulAreUnSingurRandCurent()
    {
        QFETCH(QString, subIndicator);
        QFETCH(QString, cuTastatura);
        QFETCH(QString, ales);
        Setari::instanta().seteaza(QStringLiteral("cerePin"), false);
        Firma firma(QStringLiteral("Cofetăria Dulce 🇷🇴"), {});
        Sectiune sectiune = Sectiune::postari;
        QStringList jurnal;
        auto noteaza = [&](const QString &ce) { return [&jurnal, ce] { jurnal << ce; }; };
        MeniuCont cont{noteaza("iesire"), noteaza("schimbare"), noteaza("adaugare"), noteaza("stergere")};
        PaginaFirma p(&firma, Legatura<Sectiune>::la(sectiune), cont, false, m_navigare);
        p.setPalette(Tema::paletaIntunecata(p.palette()));
        p.resize(1280, 800);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QTest::mouseClick(p.findChild<QAbstractButton *>(QStringLiteral("butonCont")), Qt::LeftButton);
        QFrame *popup = p.meniuDeschis();
        QVERIFY(popup && QTest::qWaitForWindowExposed(popup));

        QPushButton *tinta = nullptr;
        for (QPushButton *b : popup->findChildren<QPushButton *>())
            if (b->text() == subIndicator)
                tinta = b;
        QVERIFY(tinta);
        QTest::mouseMove(tinta, QPoint(20, tinta->height() / 2));
        // The key goes to whichever widget has the focus after the pointer moved, because the
        // pointer is expected to move the focus too.
        if (cuTastatura == QStringLiteral("Tab"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QRgb lumina = Tema::paletaIntunecata(QPalette()).color(QPalette::Highlight).rgb();
        QStringList aprinse;
        // The popup is grabbed again on every try, for up to two seconds, since the highlight may
        // need a few turns of the event loop. The list is cleared each time so that rows lit in an
        // earlier image are not counted.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QImage imagine = popup->grab().toImage();
                aprinse.clear();
                for (QPushButton *b : popup->findChildren<QPushButton *>())
                    if (imagine.pixelColor(b->mapTo(popup, QPoint(4, b->height() / 2))).rgb() == lumina)
                        aprinse << b->text();
                return aprinse.size() == 1;
            }(),
            2000);
        QCOMPARE(aprinse.size(), 1);
        QVERIFY(QApplication::focusWidget());
        // The lit row and the focused row must be the same one; otherwise Return would choose a
        // row other than the one the user sees highlighted.
        QCOMPARE(aprinse.first(), static_cast<QPushButton *>(QApplication::focusWidget())->text());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(jurnal, QStringList{ales});
        QVERIFY(!p.meniu());
    }

    // While a network's panel is open the page is blurred and takes no input; closing the panel
    // lifts both together. The draft outlives switching sections.
    void panoulReteleiSiSectiunile()
    {
        Firma firma(QStringLiteral("Atelier 👩‍👩‍👧"), {});
        Sectiune sectiune = Sectiune::postari;
        PaginaFirma p(&firma, Legatura<Sectiune>::la(sectiune), {}, false, m_navigare);
        p.setPalette(Tema::paletaIntunecata(p.palette()));
        p.setAutoFillBackground(true);
        p.resize(1280, 800);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        p.schita().setTitlu(QStringLiteral("Colaci 🇷🇴"));

        // Putting a network under edit in the draft is what opens the panel, and clearing it
        // closes the panel; the page is not told separately.
        p.schita().schimbaInEditare(Retea::instagram);
        QVERIFY(!p.continut()->isEnabled());
        // The blur is seen as a graphics effect on the content, which must appear together with
        // the disabled state and go with it.
        QVERIFY(p.continut()->graphicsEffect());
        QVERIFY(p.panouEditare() && p.panouEditare()->isVisible());
        Capturi::fa(&p, QStringLiteral("pagina-panou"));
        p.schita().schimbaInEditare(std::nullopt);
        QVERIFY(p.continut()->isEnabled());
        QVERIFY(!p.continut()->graphicsEffect());
        QVERIFY(!p.panouEditare());

        // The page reads the section through a binding to this local variable, which sends no
        // notice of its own, so each change is followed by an explicit refresh. The loop ends on
        // the section it started from.
        for (Sectiune s : {Sectiune::calendar, Sectiune::setari, Sectiune::postari}) {
            sectiune = s;
            p.reimprospateazaSectiunea();
            // isVisibleTo() asks about the header's own state relative to the page; the settings
            // section is the one that hides it.
            QCOMPARE(p.antet()->isVisibleTo(&p), s != Sectiune::setari);
            QCOMPARE(p.vedereSectiune()->objectName(), QStringLiteral("sectiune-") + rawValue(s));
        }
        // The title was set before the panel opened and before three section changes, so the page
        // keeps one draft instead of making it anew with each view.
        QCOMPARE(p.schita().titlu(), QStringLiteral("Colaci 🇷🇴"));
        auto *subsol = p.findChild<SubsolAplicatie *>();
        QVERIFY(subsol);
        Capturi::fa(subsol, QStringLiteral("subsol"));
        QCOMPARE(subsol->findChild<QLabel *>(QStringLiteral("versiune"))->text(),
                 QStringLiteral("v.") + QCoreApplication::applicationVersion());
    }

    // The same text is read by two different rules: statistics want a whole number and fall back
    // to 30, while comments accept fractions and may have no value at all.
    void zileleCererilor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("statistici");
        QTest::addColumn<double>("comentarii"); // NaN: the ordinary 60-day run
        const double obisnuit = qQNaN();
        QTest::newRow("7") << "7" << 7 << 7.0;
        // Blanks around the number are not trimmed: " 7" and "7 " are not numbers to either
        // reader, while a plus sign is allowed.
        QTest::newRow("spațiu înainte") << " 7" << 30 << obisnuit;
        QTest::newRow("spațiu după") << "7 " << 30 << obisnuit;
        QTest::newRow("+7") << "+7" << 7 << 7.0;
        // The exponent form is not a whole number for statistics, which use 30, but the comments
        // reader takes it as 1000.
        QTest::newRow("1e3") << "1e3" << 30 << 1000.0;
        QTest::newRow("2.5") << "2.5" << 30 << 2.5;
        QTest::newRow("litere") << "zece" << 30 << obisnuit;
        QTest::newRow("gol") << "" << 30 << obisnuit;
        // Too large for an integer, so statistics fall back to 30; as a floating-point number it
        // is valid and is cut to the limit of 3650.
        QTest::newRow("uriaș") << "99999999999999999999999" << 30 << 3650.0;
        // The lowest 64-bit integer can still be read as a whole number, so both readers limit it
        // to -3650 instead of falling back.
        QTest::newRow("uriaș negativ") << "-9223372036854775808" << -3650 << -3650.0;
        // Overflowing the range of a double counts as a very large number and gives 3650, unlike
        // the words "nan" and "inf", which are not accepted as numbers.
        QTest::newRow("peste double") << "1e999" << 30 << 3650.0;
        QTest::newRow("nan") << "nan" << 30 << obisnuit;
        QTest::newRow("inf") << "inf" << 30 << obisnuit;
    }
    void zileleCererilor()
    {
        QFETCH(QString, text);
        QFETCH(int, statistici);
        QFETCH(double, comentarii);
        QCOMPARE(DiagnosticFirma::zileStatistici(text), statistici);
        const std::optional<double> c = DiagnosticFirma::zileComentarii(text);
        // NaN never compares equal to itself, so the marker for "no value" has to be tested with
        // qIsNaN().
        QCOMPARE(c.has_value(), !qIsNaN(comentarii));
        if (c)
            QCOMPARE(*c, comentarii);
        QCOMPARE(DiagnosticFirma::zileStatistici(std::nullopt), 30);
    }

    void cerereaPeMagistrala_data()
    {
        QTest::addColumn<Cerere>("cerere");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("cuFolder");
        QTest::addColumn<bool>("hartaDeTexte");
        QTest::addColumn<QString>("asteptat"); // what the reader gets; null: nothing runs
        QTest::newRow("statistici 7 zile") << Cerere::statistici << false << false << true << "7";
        // This row sends a map of variants holding the integer 7. That type is not read as the map
        // of strings, so the days are missing and the default of 30 is used.
        QTest::newRow("statistici fără hartă de texte") << Cerere::statistici << false << false << false << "30";
        QTest::newRow("statistici în demo") << Cerere::statistici << true << true << true << "7";
        QTest::newRow("comentarii 7 zile") << Cerere::comentarii << false << true << true << "7";
        // Comments need a business folder and do not run in demo mode, so these two rows expect
        // the reader not to be called.
        QTest::newRow("comentarii fără folder") << Cerere::comentarii << false << false << true << QString();
        QTest::newRow("comentarii în demo") << Cerere::comentarii << true << true << true << QString();
        // The dash is the recorder's mark for a request that passes no number of days, although
        // the signal carries "zile" here as well.
        QTest::newRow("postări") << Cerere::postari << false << true << true << "-";
        QTest::newRow("postări în demo") << Cerere::postari << true << true << true << QString();
        QTest::newRow("ore online") << Cerere::oreOnline << false << false << true << "-";
    }
    void cerereaPeMagistrala()
    {
        QFETCH(Cerere, cerere);
        QFETCH(bool, demo);
        QFETCH(bool, cuFolder);
        QFETCH(bool, hartaDeTexte);
        QFETCH(QString, asteptat);
        // Without a session bus nothing can be sent or received, so the row is skipped instead of
        // failing.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus");
        Firma firma(QStringLiteral("Brutăria 🥐"), {});
        if (cuFolder)
            firma.setCaleFolderPropriu(m_dir.path());
        QStringList primite;
        // Stands in for a real operation and notes the days it was given. A call for a business
        // other than the one on the page would be logged as "alta" and fail the comparison.
        DiagnosticFirma::Operatie inregistreaza = [&](QUuid id, std::optional<QString>, std::optional<QString> zile)
            -> QCoro::Task<> {
            primite << (id == firma.idSeif() ? zile.value_or(QStringLiteral("-")) : QStringLiteral("alta"));
            co_return;
        };
        DiagnosticFirma::operatii() = {inregistreaza, inregistreaza, inregistreaza, inregistreaza};
        DiagnosticFirma diagnostic([&] { return &firma; }, demo);
        // The subscription has to be in place before sending, since D-Bus signals are not kept for
        // later listeners.
        QVERIFY(diagnostic.asculta());

        QDBusMessage semnal = QDBusMessage::createSignal(QStringLiteral("/"), DiagnosticFirma::interfata(),
                                                         DiagnosticFirma::membru(cerere));
        if (hartaDeTexte)
            semnal << QVariant::fromValue(QMap<QString, QString>{{QStringLiteral("zile"), QStringLiteral("7")}});
        else
            semnal << QVariantMap{{QStringLiteral("zile"), 7}};
        QVERIFY(QDBusConnection::sessionBus().send(semnal));
        // A second request with a known answer closes the wait: signals arrive in order.
        QDBusMessage urmatorul = QDBusMessage::createSignal(QStringLiteral("/"), DiagnosticFirma::interfata(),
                                                            DiagnosticFirma::membru(Cerere::statistici));
        QVERIFY(QDBusConnection::sessionBus().send(urmatorul));
        QTRY_VERIFY(!primite.isEmpty() && primite.last() == QStringLiteral("30"));
        primite.removeLast();
        QCOMPARE(primite, asteptat.isNull() ? QStringList() : QStringList{asteptat});
        // The recorders refer to local variables of this function, so they are taken out before it
        // returns.
        DiagnosticFirma::operatii() = {};
    }

    void incadrareaDemo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valida");
        QTest::newRow("trei") << "0.4,0.6,1.5" << true;
        QTest::newRow("două") << "0.4,0.6" << false;
        QTest::newRow("patru") << "0.4,0.6,1.5,2" << false;
        // Parts that are not numbers are dropped before counting: "0.4,abc,0.6,,1.5" leaves 0.4,
        // 0.6 and 1.5, which makes three.
        QTest::newRow("un cuvânt sărit") << "0.4,abc,0.6,,1.5" << true;
        // A leading blank makes " 0.6" not a number, so two values remain and the text is refused.
        QTest::newRow("spațiu") << "0.4, 0.6,1.5" << false;
    }
    void incadrareaDemo()
    {
        QFETCH(QString, text);
        QFETCH(bool, valida);
        const std::optional<Incadrare> i = DemoPagina::incadrareDin(text);
        QCOMPARE(i.has_value(), valida);
        if (i) {
            // The first two numbers are the centre and the third is the enlargement, in both of
            // the accepted rows.
            QCOMPARE(i->centru, QPointF(0.4, 0.6));
            QCOMPARE(i->marire, 1.5);
        }
    }

    // Two simulated publications of one draft: one ticked post in the month's direct-posts
    // campaign, two rounds of log entries, each with new placeholder links.
    void publicareaDirectaDemo()
    {
        QTemporaryDir principal;
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal.path());
        Firma firma(QStringLiteral("Cofetăria Dulce 🍰"), {});
        // The business folder is made first, because both the campaign and the log are read back
        // from disk below it.
        Foldere::pregatesteFolderFirma(firma);
        SchitaPostare schita;
        schita.setTitlu(QStringLiteral("Ecler cu fistic 👍🏽"));
        schita.setAlese({Retea::instagram, Retea::facebook});
        DemoPagina demo(schita, [&] { return &firma; }, true);
        QSignalSpy publicate(&demo, &DemoPagina::publicata);
        // A command with a name and no value starts the publication, which ends later with the
        // signal being waited for.
        demo.laComanda({{QStringLiteral("directa"), QString()}});
        QTRY_COMPARE(publicate.count(), 1);
        QVERIFY(schita.postareDirecta());
        const Campanie campanie = Campanii::citeste(schita.postareDirecta()->first);
        QVERIFY(campanie.nume.startsWith(QStringLiteral("Postări directe · ")));
        QCOMPARE(campanie.postari.size(), 1);
        // The post's id is listed as published, which is the tick; the draft remembers the
        // campaign folder and this id.
        QVERIFY(campanie.postate.contains(schita.postareDirecta()->second));

        demo.publicaDirect();
        QTRY_COMPARE(publicate.count(), 2);
        // Publishing again reuses the post the draft points to, so the campaign still has one
        // post.
        QCOMPARE(Campanii::citeste(schita.postareDirecta()->first).postari.size(), 1);
        const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(*Foldere::folderFirma(firma));
        // Two networks times two publications make four log entries. The set of links also has
        // four members, so no link was used twice.
        QCOMPARE(jurnal.size(), 4);
        QSet<QString> linkuri;
        for (const PostarePublicata &p : jurnal) {
            QVERIFY(p.link && p.link->startsWith(DemoPagina::bazaLinkuri()));
            linkuri << *p.link;
        }
        QCOMPARE(linkuri.size(), 4);
        Setari::instanta().sterge(QStringLiteral("folderPrincipal"));

        // Outside the demo build nothing happens.
        DemoPagina normal(schita, [&] { return &firma; }, false);
        QSignalSpy nimic(&normal, &DemoPagina::publicata);
        // The same kind of command plus one that would open the Instagram editor; with the demo
        // flag off neither may touch the draft.
        normal.laComanda({{QStringLiteral("directa"), QString()}, {QStringLiteral("editare"), QStringLiteral("instagram")}});
        QVERIFY(!schita.inEditare());
        QCOMPARE(nimic.count(), 0);
    }
};

// Both Q_OBJECT classes here, the gate with its signal and the test itself, take their generated
// code from the moc file included below.
CORVALINA_TEST_MAIN(TestPaginaFirma)
#include "tst_paginafirma.moc"
