/*
 * Drives the new-campaign sheet through its fields, buttons and keys, and checks the plan it
 * holds, the summary it shows and the folder it creates. The scheduling clock is fixed for the
 * whole run, so the summary's dates are known in advance. The calendar's questions are tested
 * separately: the state is handed a campaign built in memory and a fake server that records its
 * calls, and a key press on the message box must lead either to those calls or to none.
 */
#include "asteptaredetest.h"
#include "calendar/views/calendarcampanii.h"
#include "calendar/views/campanienoua.h"
#include "capturi.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "platform/setari.h"
#include "scheduling/programarepostare.h"
#include "style/tema.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

// The new-campaign sheet as the user meets it (keyboard, default networks, the error line, the
// demo fill) and the calendar's three questions with Return and Escape in their roles.
class TestCampanieNoua : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    // The main folder given to the settings; a created campaign must land under it.
    QString m_principal;

    // Typed text with diacritics and emoji arrives as one key event carrying it.
    static void tasteaza(QWidget *w, const QString &text)
    {
        // QTest::keyClicks would send the text one UTF-16 unit at a time and so split the
        // surrogate pairs of an emoji.
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text, Qt::NoModifier);
    }

    // Without autoFillBackground a child widget would not paint the palette's background itself.
    static void fereastraIntunecata(QWidget &w)
    {
        w.setPalette(Tema::paletaIntunecata(w.palette()));
        w.setAutoFillBackground(true);
    }

private slots:
    void initTestCase()
    {
        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.campanienoua");
        // A Sunday: the sheet starts on Monday 3 March.
        Programare::seteazaCeas([] { return QDateTime(QDate(2025, 3, 2), QTime(15, 20)); });
    }
    // Only the main folder is made. The business's folder and the Campanii folder in it must come
    // from the sheet when it creates the campaign.
    void init()
    {
        m_dir = new QTemporaryDir;
        m_principal = m_dir->path() + QStringLiteral("/Principal");
        QDir().mkpath(m_principal);
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), m_principal);
    }
    void cleanup() { delete m_dir; }

    void foaiaDeLaTastatura()
    {
        Firma firma(QStringLiteral("Cofetăria Ana 🍰"), {Retea::facebook, Retea::instagram, Retea::tiktok});
        // The folder's name differs from the displayed one, which has diacritics and an emoji, so
        // the path checked at the end shows which of the two is used.
        firma.setNumeFolder(QStringLiteral("Cofetaria Ana"));
        QStringList create;
        QWidget fereastra;
        fereastraIntunecata(fereastra);
        fereastra.resize(900, 900);
        fereastra.show();
        // The callback collects the created folder in a list, so the test can tell that it ran
        // exactly once. The list is declared before the sheet and therefore outlives it.
        CampanieNoua foaie(firma, [&create](const QString &folder) { create << folder; }, &fereastra);
        foaie.open();
        QVERIFY(QTest::qWaitForWindowExposed(&foaie));
        // The business's networks but TikTok come ticked; nothing named yet, so nothing to create.
        QCOMPARE(foaie.reteleOferite(), (QList<Retea>{Retea::facebook, Retea::instagram, Retea::tiktok}));
        QCOMPARE(foaie.plan().retele, (QSet<Retea>{Retea::facebook, Retea::instagram}));
        QVERIFY(foaie.butonRetea(Retea::facebook)->isChecked());
        QVERIFY(!foaie.butonRetea(Retea::tiktok)->isChecked());
        QVERIFY(!foaie.butonCreeaza()->isEnabled());
        QVERIFY(foaie.butonCuloare(QStringLiteral("portocaliu"))->isChecked());
        QCOMPARE(foaie.rezumatAfisat(),
                 QStringLiteral("6 postări, prima luni, 3 martie, la 10:00. Fiecare zi începe goală; o completezi în Postări."));

        foaie.campNume()->setFocus();
        tasteaza(foaie.campNume(), QStringLiteral("Mărțișor 🇷🇴"));
        QVERIFY(foaie.butonCreeaza()->isEnabled());
        // Space on a focused chip unticks Wednesday; the swatch takes a click.
        foaie.butonZi(4)->setFocus();
        QTest::keyClick(foaie.butonZi(4), Qt::Key_Space);
        QVERIFY(!foaie.plan().zile.contains(4));
        // Six posts became four: the plan spans two weeks, so dropping one weekday removes two
        // posts. The first one stays on Monday 3 March.
        QCOMPARE(foaie.rezumatAfisat(),
                 QStringLiteral("4 postări, prima luni, 3 martie, la 10:00. Fiecare zi începe goală; o completezi în Postări."));
        QTest::mouseClick(foaie.butonCuloare(QStringLiteral("#C77DDB")), Qt::LeftButton);
        QCOMPARE(foaie.plan().culoare, QStringLiteral("#C77DDB"));
        QVERIFY(!foaie.butonCuloare(QStringLiteral("portocaliu"))->isChecked());
        const QImage imagine = Capturi::fa(&foaie, QStringLiteral("campanie-noua"));
        // Both buttons are capsules: their corners show the sheet behind them.
        for (QPushButton *b : {foaie.butonRenunta(), foaie.butonCreeaza()}) {
            // The button's geometry is used directly as a place in the sheet's picture. A pixel
            // just inside the corner must match one just outside the button, as a rounded corner
            // leaves it uncovered, while the centre must differ, which shows that the button is
            // filled.
            const QRect r = b->geometry();
            QCOMPARE(imagine.pixelColor(r.topLeft() + QPoint(1, 1)).rgb(), imagine.pixelColor(r.topLeft() - QPoint(4, 4)).rgb());
            QVERIFY(imagine.pixelColor(r.center()).rgb() != imagine.pixelColor(r.topLeft() - QPoint(4, 4)).rgb());
        }

        // Return creates from the name field.
        foaie.campNume()->setFocus();
        QTest::keyClick(foaie.campNume(), Qt::Key_Return);
        QCOMPARE(create.size(), 1);
        // Checks the beginning of the path only, leaving the campaign's own folder name to the
        // sheet.
        QVERIFY(create.first().startsWith(m_principal + QStringLiteral("/Cofetaria Ana/Campanii/")));
        QVERIFY(QFileInfo::exists(create.first() + QStringLiteral("/campanie.json")));
        QVERIFY(!foaie.isVisible());
    }

    // This business has no folder name set, so creating must fail: the callback is not called, the
    // sheet stays open and the reason shows both in eroare() and in its label.
    void faraFolderFoaiaRamaneDeschisa()
    {
        Firma firma(QStringLiteral("Cofetăria Ana 🍰"), {});
        QStringList create;
        CampanieNoua foaie(firma, [&create](const QString &folder) { create << folder; });
        foaie.open();
        QVERIFY(QTest::qWaitForWindowExposed(&foaie));
        // A business without networks is offered all; TikTok and YouTube start unticked.
        QCOMPARE(foaie.reteleOferite().size(), 8);
        QVERIFY(!foaie.plan().retele.contains(Retea::youtube));
        tasteaza(foaie.campNume(), QStringLiteral("Paște 👩‍👩‍👧"));
        QTest::mouseClick(foaie.butonCreeaza(), Qt::LeftButton);
        QVERIFY(create.isEmpty());
        QVERIFY(foaie.isVisible());
        QCOMPARE(foaie.eroare(), QStringLiteral("Firma nu are folder de lucru (Setări → Folder de lucru)."));
        QCOMPARE(foaie.findChild<QLabel *>(QStringLiteral("eroare"))->text(), *foaie.eroare());
        // Editing does not clear the line; Escape closes without writing.
        tasteaza(foaie.campNume(), QStringLiteral(" 🐣"));
        QVERIFY(foaie.findChild<QLabel *>(QStringLiteral("eroare"))->isVisible());
        QTest::keyClick(foaie.campNume(), Qt::Key_Escape);
        QVERIFY(!foaie.isVisible());
        QVERIFY(create.isEmpty());
    }

    // A demo command is ignored until setDemo(true), and even then one without the "completeaza"
    // key leaves the name empty. The third call, with both conditions met, fills the sheet.
    void completareaDemoDoarInDemo()
    {
        Firma firma(QStringLiteral("Cofetăria Ana 🍰"), {});
        CampanieNoua foaie(firma, {});
        foaie.laComandaDemo({{QStringLiteral("completeaza"), QStringLiteral("Ziua mamei 💐")}});
        QVERIFY(foaie.plan().nume.isEmpty());
        foaie.setDemo(true);
        foaie.laComandaDemo({{QStringLiteral("vedere"), QStringLiteral("zi")}});
        QVERIFY(foaie.plan().nume.isEmpty());
        foaie.laComandaDemo({{QStringLiteral("completeaza"), QStringLiteral("Ziua mamei 💐")}});
        QCOMPARE(foaie.campNume()->text(), QStringLiteral("Ziua mamei 💐"));
        QCOMPARE(foaie.campPentru()->text(), QStringLiteral("Cofetăria Ana 🍰"));
        QVERIFY(foaie.butonCuloare(QStringLiteral("#5B8DEF"))->isChecked());
        // The fill changes more than the name: nine posts at 09:30 instead of the six at 10:00 a
        // fresh sheet starts with.
        QVERIFY(foaie.rezumatAfisat().startsWith(QStringLiteral("9 postări, prima luni, 3 martie, la 09:30.")));
    }

    void intrebarileCalendarului_data()
    {
        // "care" picks the question: 0 for a campaign, 1 for a post, 2 for a story. "confirma"
        // picks the key, Return or Escape.
        QTest::addColumn<int>("care");
        QTest::addColumn<QString>("titlu");
        QTest::addColumn<bool>("confirma");
        QTest::newRow("campaign, Return") << 0 << QStringLiteral("Programezi campania?") << true;
        QTest::newRow("campaign, Escape") << 0 << QStringLiteral("Programezi campania?") << false;
        QTest::newRow("post, Return") << 1 << QStringLiteral("Programezi postarea?") << true;
        QTest::newRow("story, Escape") << 2 << QStringLiteral("Publici story-ul acum?") << false;
        QTest::newRow("story, Return") << 2 << QStringLiteral("Publici story-ul acum?") << true;
    }
    void intrebarileCalendarului()
    {
        QFETCH(int, care);
        QFETCH(QString, titlu);
        QFETCH(bool, confirma);
        QWidget fereastra;
        fereastraIntunecata(fereastra);
        auto *l = new QVBoxLayout(&fereastra);
        auto *calendar = new CalendarCampanii(QUuid::createUuid(), QStringLiteral("Cofetăria Ana 🍰"), {}, {}, nullptr,
                                              new StareCampanii(false), nullptr);
        calendar->stare()->stare()->setParent(calendar);
        l->addWidget(calendar);
        fereastra.resize(1440, 900);
        fereastra.show();
        QStringList pasi;
        StareCalendar::ServerProgramare server;
        // The fake server does no network work: it notes the step and finishes at once. Refreshing
        // the account notes nothing, so it does not count among the steps compared at the end.
        server.trimiteConturile = [&pasi](QUuid) -> QCoro::Task<QStringList> {
            pasi << QStringLiteral("conturi");
            co_return QStringList();
        };
        server.reimprospateazaContul = []() -> QCoro::Task<> { co_return; };
        // One function serves both posts and stories, told apart by the flag, so the recorded text
        // carries the kind as well as the id, such as "story z01".
        server.programeazaPostarea = [&pasi](PostareCampanie p, Campanie, QUuid, bool story) -> QCoro::Task<bool> {
            pasi << (story ? QStringLiteral("story ") : QStringLiteral("postare ")) + p.id;
            co_return true;
        };
        calendar->stare()->setServerProgramare(server);

        // Built by hand and passed straight to the state, so nothing has to be loaded from disk
        // first. The photo's path leads nowhere, and the fake server does not open it.
        PostareCampanie p;
        p.id = QStringLiteral("z01");
        p.data = QDate(2025, 3, 5);
        p.titlu = QStringLiteral("Tort 👍🏽");
        p.retele = {Retea::instagram};
        p.fotografii = {QStringLiteral("/nicaieri/tort.jpg")};
        Campanie c;
        c.folder = m_principal + QStringLiteral("/Campanii/Martie");
        c.nume = QStringLiteral("Martie 🇷🇴");
        c.postari = {p};
        if (care == 0)
            calendar->stare()->ceriConfirmareCampanie(c);
        else if (care == 1)
            calendar->stare()->ceriConfirmarePostare(p, c);
        else
            calendar->stare()->ceriConfirmareStory(p, c);
        QTRY_VERIFY(calendar->intrebare());
        QMessageBox *q = calendar->intrebare();
        QVERIFY(QTest::qWaitForWindowExposed(q));
        QCOMPARE(q->text(), titlu);
        QCOMPARE(q->textFormat(), Qt::PlainText);
        if (care == 0 && confirma)
            Capturi::fa(q, QStringLiteral("intrebare-campanie"));
        QTest::keyClick(q, confirma ? Qt::Key_Return : Qt::Key_Escape);
        // Either way the question is answered and its state cleared.
        QVERIFY(!calendar->stare()->deConfirmat());
        QVERIFY(!calendar->stare()->postareDeConfirmat());
        QVERIFY(!calendar->stare()->storyDeConfirmat());
        if (!confirma) {
            // Escape must not even send the accounts.
            QVERIFY(pasi.isEmpty());
            return;
        }
        // Two steps are expected in each confirmed case: the accounts first, then the post. The
        // campaign question gives the same count because its campaign has a single post.
        QTRY_COMPARE(pasi.size(), 2);
        QCOMPARE(pasi.last(), care == 2 ? QStringLiteral("story z01") : QStringLiteral("postare z01"));
    }
};

CORVALINA_TEST_MAIN(TestCampanieNoua)
#include "tst_campanienoua.moc"
