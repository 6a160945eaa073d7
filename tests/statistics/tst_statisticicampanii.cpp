/*
 * Exercises the campaigns part of the statistics page through its widgets: boxes, picker, link
 * field and keyboard. Each test gets a fresh main folder, firm, window and page; campaign files
 * are written to disk and read by an explicit reload, while the log and its figures are handed to
 * the page directly. Scans, row calculations and log writes finish later than the call that starts
 * them, so the tests wait for a task, a signal or a visible result before checking. Folder names
 * tie everything together: they identify a campaign in the log, the picker and the set of open
 * boxes.
 */
#include "asteptaredetest.h"
#include "capturi.h"
#include "engagement/views/implicare.h"
#include "fisieredetest.h"
#include "mediudetest.h"
#include "model/campanii.h"
#include "model/firma.h"
#include "platform/setari.h"
#include "platform/timp.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/starecampanii.h"
#include "statistics/plecaricampanie.h"
#include "statistics/views/casetacampaniestatistici.h"
#include "statistics/views/flowtinte.h"
#include "statistics/views/statisticicampanii.h"
#include "style/tema.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest/QTest>

namespace {

// These are folder names, not titles. The emoji and the diacritics check that such names survive
// as keys from the disk to the widgets.
const QString lansareStatisticiCampanii = QStringLiteral("Lansare-toamna-🍂");
const QString reduceriStatisticiCampanii = QStringLiteral("Reduceri-de-iarnă-🇷🇴");

// A campaign file whose days count from today, with five posts.
QByteArray campanieStatistici(const QString &nume, int zileInceput, int zileSfarsit)
{
    // Dates are relative to today because the page sorts campaigns into running and not started by
    // the real date. With offsets -10 and 10 a campaign is running on whatever day the test is
    // run.
    const QDate azi = DateCampanii::azi();
    QJsonArray postari;
    // The ids run from z01 to z05, each a day after the last, starting the day after the campaign
    // begins. The log entries refer to these ids.
    for (int i = 1; i <= 5; ++i) {
        postari.append(QJsonObject{{"id", QStringLiteral("z0%1").arg(i)},
                                   {"data", Timp::textZi(azi.addDays(zileInceput + i))},
                                   {"titlu", QStringLiteral("Postarea %1 ☕").arg(i)},
                                   {"retele", QJsonArray{"facebook", "instagram"}}});
    }
    const QJsonObject campanie{{"nume", nume},
                               {"pentru", "clienții de dimineață"},
                               {"inceput", Timp::textZi(azi.addDays(zileInceput))},
                               {"sfarsit", Timp::textZi(azi.addDays(zileSfarsit))},
                               {"postari", postari}};
    return QJsonDocument(campanie).toJson();
}

// The entry always belongs to the autumn launch campaign. One post sent to two networks gives two
// entries with the same `postare` and `sursa`, told apart by `tinta`.
PostarePublicata intrareStatistici(const QString &postare, const QString &tinta, const QDateTime &data)
{
    PostarePublicata p;
    p.sursa = QStringLiteral("mac:") + postare;
    p.tinta = tinta;
    p.data = data;
    p.text = QStringLiteral("Cafea cu scorțișoară 👩‍👩‍👧 ") + postare;
    p.campanie = lansareStatisticiCampanii;
    p.postare = postare;
    return p;
}

} // namespace

// The campaigns part of the statistics page, driven as a user would.
class TestStatisticiCampanii : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_dir = nullptr;
    Firma *m_firma = nullptr;
    QWidget *m_fereastra = nullptr;
    StatisticiCampanii *m_pagina = nullptr;
    // Filled by the callback given to the page, once for each link that was really added.
    QList<PostarePublicata> m_adaugate;

    QString m_campanii;

    void scrieCampanie(const QString &folder, const QByteArray &json)
    {
        FisiereDeTest::scrieFisier(m_campanii + u'/' + folder + QStringLiteral("/campanie.json"), json);
    }

    // A running campaign and one that starts in five days, as the folder scan reads them.
    void cuCampanii()
    {
        // Written first although it must be shown second, so the order on the page cannot come
        // from the order of writing.
        scrieCampanie(reduceriStatisticiCampanii, campanieStatistici(QStringLiteral("Reduceri de iarnă, 1.12 - 31.12"), 5, 30));
        scrieCampanie(lansareStatisticiCampanii, campanieStatistici(QStringLiteral("Lansare toamnă 🍂"), -10, 10));
        asteapta(m_pagina->urmaresteCampaniile());
    }

    // A post sent to Facebook and Instagram at 10:00, and one to Telegram at 18:30, with figures.
    void cuDate()
    {
        // Four days ago at 10:00. The Telegram entry adds one day and 8 × 3600 + 1800 = 30600
        // seconds, that is 8 hours and a half, which gives three days ago at 18:30.
        const QDateTime zi(DateCampanii::azi().addDays(-4), QTime(10, 0));
        const QList<PostarePublicata> jurnal{intrareStatistici("z01", "facebook/101", zi),
                                             intrareStatistici("z01", "instagramReel", zi.addSecs(60)),
                                             intrareStatistici("z02", "telegram", zi.addDays(1).addSecs(8 * 3600 + 1800))};
        InstantaneuPostari cifre;
        // Stores the current figures along with two views-only readings, taken 24.2 and 48.3 hours
        // after posting. The three sets differ, so a test can tell which one a label was made
        // from.
        const auto pune = [&cifre](const PostarePublicata &p, QList<CifraStatistica> lista, qint64 la24, qint64 la48) {
            CifrePostare c;
            c.cheie = Statistici::cheieCifrePostare(p);
            c.cifre = std::move(lista);
            c.la24h = CitireLaVarsta{{{QStringLiteral("Vizualizări"), la24}}, p.data.addDays(1), 24.2};
            c.la48h = CitireLaVarsta{{{QStringLiteral("Vizualizări"), la48}}, p.data.addDays(2), 48.3};
            cifre.postari.insert(c.cheie, c);
        };
        pune(jurnal[0], {{"Vizualizări", 12345}, {"Aprecieri", 321}, {"Comentarii", 12}, {"Distribuiri", 4}}, 9000, 11000);
        pune(jurnal[1], {{"Vizualizări", 2200}, {"Aprecieri", 180}, {"Comentarii", 9}, {"<b>Salvări</b> 🔖", 7}}, 1500, 2000);
        // Telegram has a fixed note and no figures, so it must count as a post sent without adding
        // anything to the totals.
        CifrePostare tg;
        tg.cheie = Statistici::cheieCifrePostare(jurnal[2]);
        tg.nota = CifrePostare::notaFixa(QStringLiteral("telegram"));
        cifre.postari.insert(tg.cheie, tg);
        // The rows are worked out off the window's thread: wait until they are shown.
        QSignalSpy desenat(m_pagina, &StatisticiCampanii::redesenat);
        // The spy is created before this call, so the signal cannot be missed. Exactly one redraw
        // is expected for one set of data.
        m_pagina->seteazaDate(jurnal, cifre);
        QTRY_COMPARE(desenat.size(), 1);
    }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        const QString principal = m_dir->path() + QStringLiteral("/Principal");
        m_campanii = principal + QStringLiteral("/Campanii");
        QDir().mkpath(m_campanii);
        // The page finds campaigns under the main folder from the settings, so this is set before
        // the page is built. The path changes with every test's temporary folder.
        Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), principal);
        m_firma = new Firma(QStringLiteral("Cafeneaua Boabe Bune ☕"), {Retea::facebook, Retea::instagram});
        m_firma->setCaleFolderPropriu(m_dir->path() + QStringLiteral("/Cafeneaua Boabe Bune ☕"));
        QDir().mkpath(m_firma->caleFolderPropriu());
        m_adaugate.clear();
        m_fereastra = new QWidget;
        m_fereastra->setPalette(Tema::paletaIntunecata(m_fereastra->palette()));
        m_fereastra->setAutoFillBackground(true);
        auto *l = new QVBoxLayout(m_fereastra);
        l->setContentsMargins(40, 20, 40, 20);
        m_pagina = new StatisticiCampanii(*m_firma, [this](const PostarePublicata &p) { m_adaugate.append(p); },
                                          m_fereastra);
        // Tests reload by hand, so what a reload shows is known.
        m_pagina->setIntervalReincarcare(std::chrono::hours(1));
        l->addWidget(m_pagina);
        m_fereastra->resize(1200, 900);
    }

    void cleanup()
    {
        // The window goes first and takes the page with it, so the page is gone before the firm it
        // was built on and the folder it reads.
        delete m_fereastra;
        delete m_firma;
        delete m_dir;
    }

    // With no campaign on disk the page shows its explanatory text, and the picker has no entry to
    // attach a link to.
    void faraCampanii()
    {
        QVERIFY(!m_pagina->textGol()->isHidden());
        QVERIFY(m_pagina->casete().isEmpty());
        QCOMPARE(m_pagina->alegereCampanie()->count(), 0);
    }

    void antetulCasetei()
    {
        cuCampanii();
        cuDate();
        QVERIFY(m_pagina->textGol()->isHidden());
        const auto casete = m_pagina->casete();
        QCOMPARE(casete.size(), 2);
        QCOMPARE(casete[0]->campanie().folder.section(u'/', -1), lansareStatisticiCampanii); // running before not started
        CasetaCampanieStatistici *c = casete[0];
        // z01 went to two networks but is one post; with z02 that makes 2 of the 5 posts in the
        // campaign file.
        QCOMPARE(c->liniePostari()->text(), QStringLiteral("2 din 5 postări plecate"));
        // Totals over the networks: views 12345 + 2200 = 14545, reactions 321 + 180 = 501,
        // comments 12 + 9 = 21.
        QCOMPARE(c->celuleCifre()[0]->text(), QStringLiteral("14.545"));
        QCOMPARE(c->celuleCifre()[1]->text(), QStringLiteral("501"));
        QCOMPARE(c->celuleCifre()[2]->text(), QStringLiteral("21"));
        QVERIFY(c->linieInformatii()->text().contains(QStringLiteral("În derulare")));
        // The name in the file is "Reduceri de iarnă, 1.12 - 31.12"; the title leaves out the
        // dates after the comma.
        QCOMPARE(casete[1]->titlu()->text(), QStringLiteral("Reduceri de iarnă"));
        QCOMPARE(casete[1]->liniePostari()->text(), QStringLiteral("Nicio postare plecată încă"));
        // A campaign with nothing sent shows a dash and not a zero, since there is no figure yet.
        QCOMPARE(casete[1]->celuleCifre()[0]->text(), QStringLiteral("–"));
        // The picker lists them in the same order and starts on the first.
        QCOMPARE(m_pagina->alegereCampanie()->itemData(0).toString(), lansareStatisticiCampanii);
        QCOMPARE(m_pagina->stareLink().campanieLink, lansareStatisticiCampanii);
    }

    // Boxes opened by mouse or keyboard stay open while the campaigns reload.
    void casetaRamaneDeschisa()
    {
        cuCampanii();
        cuDate();
        m_fereastra->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fereastra));
        CasetaCampanieStatistici *c = m_pagina->caseta(lansareStatisticiCampanii);
        QTest::mouseClick(c->antet(), Qt::LeftButton);
        QVERIFY(m_pagina->deschise().contains(lansareStatisticiCampanii));
        QVERIFY(c->deschisa());
        QVERIFY(c->detalii()->isVisibleTo(c));

        QSignalSpy redesenari(m_pagina, &StatisticiCampanii::redesenat);
        asteapta(m_pagina->urmaresteCampaniile());
        QCOMPARE(redesenari.size(), 0); // an unchanged reload redraws nothing
        // The same pointer as before: an unchanged reload keeps the widget itself, not just an
        // equal copy.
        QCOMPARE(m_pagina->caseta(lansareStatisticiCampanii), c);
        scrieCampanie(lansareStatisticiCampanii, campanieStatistici(QStringLiteral("Lansare toamnă 🍂 (prelungită)"), -10, 20));
        asteapta(m_pagina->urmaresteCampaniile());
        // After a change the box is looked up again by folder name, because the pointer in `c`
        // need not be the widget now shown.
        QCOMPARE(m_pagina->caseta(lansareStatisticiCampanii)->titlu()->text(), QStringLiteral("Lansare toamnă 🍂 (prelungită)"));
        QVERIFY(m_pagina->caseta(lansareStatisticiCampanii)->deschisa());
        QVERIFY(m_pagina->caseta(lansareStatisticiCampanii)->detalii()->isVisibleTo(m_pagina->caseta(lansareStatisticiCampanii)));
        QVERIFY(!m_pagina->caseta(reduceriStatisticiCampanii)->deschisa());

        // A campaign folder that goes away and comes back is shown open again.
        const QByteArray pastrat = FisiereDeTest::continut(m_campanii + u'/' + lansareStatisticiCampanii + QStringLiteral("/campanie.json"));
        // The box disappears with its folder, but the page must remember that it was open, under
        // the folder name. The same bytes are written back later so that only the absence is
        // tested.
        QVERIFY(QDir(m_campanii + u'/' + lansareStatisticiCampanii).removeRecursively());
        asteapta(m_pagina->urmaresteCampaniile());
        QVERIFY(!m_pagina->caseta(lansareStatisticiCampanii));
        scrieCampanie(lansareStatisticiCampanii, pastrat);
        asteapta(m_pagina->urmaresteCampaniile());
        QVERIFY(m_pagina->caseta(lansareStatisticiCampanii)->deschisa());

        // Fetched anew, since the box seen before the folder was removed is no longer on the page.
        // From here Space closes the open box and Return opens it again, so each key is seen to
        // toggle.
        c = m_pagina->caseta(lansareStatisticiCampanii);
        c->antet()->setFocus();
        QTest::keyClick(c->antet(), Qt::Key_Space);
        QVERIFY(!m_pagina->deschise().contains(lansareStatisticiCampanii));
        QTest::keyClick(c->antet(), Qt::Key_Return);
        QVERIFY(m_pagina->deschise().contains(lansareStatisticiCampanii));
    }

    void sectiunileCaseteiDeschise()
    {
        cuCampanii();
        cuDate();
        // Opens both boxes without the mouse; their details can be inspected before the window is
        // shown.
        m_pagina->comutaCaseta(lansareStatisticiCampanii);
        m_pagina->comutaCaseta(reduceriStatisticiCampanii);
        CasetaCampanieStatistici *c = m_pagina->caseta(lansareStatisticiCampanii);
        QStringList texte;
        for (const QLabel *e : c->detalii()->findChildren<QLabel *>())
            texte << e->text();
        // "10.500" is the 24-hour views of z01 over both networks, 9000 + 1500, shown for the hour
        // 10:00. The 48-hour readings would give 13.000 and the current ones 14.545, so the label
        // proves which reading is used.
        for (const char *t : {"ORA DE POSTARE", "PE REȚELE", "PE POSTĂRI", "10:00", "10.500", "Telegram nu dă cifre pe postare.",
                                 "Instagram Reel", "12.345 viz.", "24 h: 9.000  ·  48 h: 11.000"})
            QVERIFY2(texte.contains(QString::fromUtf8(t)), t);
        const QList<FlowTinte *> fluxuri = c->detalii()->findChildren<FlowTinte *>();
        QCOMPARE(fluxuri.size(), 2);
        QVERIFY(fluxuri[0]->inalt() != fluxuri[1]->inalt());
        // A label from the figures file is shown as it stands, never read as markup.
        const CipTinta *reel = fluxuri[1]->cipuri().last();
        QCOMPARE(reel->eticheta()->text(), QStringLiteral("Instagram Reel"));
        // Qt renders a tooltip as rich text when it looks like markup, so a label coming from a
        // file has to be escaped. The tags must appear as typed, followed by the value 7.
        QVERIFY(reel->toolTip().contains(QStringLiteral("&lt;b&gt;Salvări&lt;/b&gt; 🔖: 7")));
        QVERIFY(fluxuri[0]->cipuri().first()->toolTip().isEmpty());

        QLabel *gol = m_pagina->caseta(reduceriStatisticiCampanii)->detalii()->findChild<QLabel *>();
        QVERIFY(gol);
        QCOMPARE(gol->text(), QStringLiteral("Cifrele apar după ce pleacă prima postare a campaniei."));

        m_fereastra->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fereastra));
        QTest::qWait(300); // the opening fade
        Capturi::fa(m_fereastra, QStringLiteral("statistici-campanii-deschisa"));
        // The same call closes the open box, and closing gets the same 300 ms before its picture
        // is taken.
        m_pagina->comutaCaseta(lansareStatisticiCampanii);
        QTest::qWait(300);
        Capturi::fa(m_fereastra, QStringLiteral("statistici-campanii-inchisa"));
    }

    // In a scrolled column the boxes are made as they come near the view, in display order, and
    // Tab walks through all of them, the next ones made as it reaches the last.
    void casetePeMasuraDerularii()
    {
        // Forty finished campaigns, each four days earlier than the one before: number 0 runs from
        // 200 to 190 days ago, number 39 from 356 to 346. All the dates differ, so the display
        // order is not left to ties.
        for (int i = 0; i < 40; ++i)
            scrieCampanie(QStringLiteral("Atelier-%1-🧶").arg(i, 2, 10, QLatin1Char('0')),
                          campanieStatistici(QStringLiteral("Atelier de împletit nr. %1 🧶").arg(i), -200 - 4 * i,
                                             -190 - 4 * i));
        CadruImplicare cadru(QStringLiteral("Statistici"));
        cadru.setPalette(Tema::paletaIntunecata(cadru.palette()));
        // A page of its own inside a scrolling frame, because the one from `init` sits in a plain
        // window. It gets no callback, as no link is added here.
        auto *pagina = new StatisticiCampanii(*m_firma, {}, cadru.suprafata());
        pagina->setIntervalReincarcare(std::chrono::hours(1));
        cadru.continut()->addWidget(pagina);
        pagina->urmaresteDerularea(&cadru);
        cadru.resize(1000, 700);
        cadru.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cadru));
        asteapta(pagina->urmaresteCampaniile());
        const QList<Campanie> ordonate = pagina->campaniiOrdonate();
        // The full order is known at once, although only some of the boxes exist; the later checks
        // compare the boxes with this list.
        QCOMPARE(ordonate.size(), 40);

        const auto inOrdine = [&] {
            const QList<CasetaCampanieStatistici *> casete = pagina->casete();
            for (qsizetype i = 0; i < casete.size(); ++i) {
                // The boxes made so far must be the beginning of the ordered list without gaps,
                // and each must be found again by its folder name as the same widget.
                if (!(casete.at(i)->campanie() == ordonate.at(i)) || pagina->caseta(DateCampanii::numeFolder(ordonate.at(i))) != casete.at(i))
                    return false;
            }
            return true;
        };
        const QWidget *vedere = cadru.derulare()->viewport();
        // Waits until the last box made starts below the visible area, so the view is filled with
        // something to spare. Fewer than forty must exist at that point, or nothing would have
        // been put off.
        QTRY_VERIFY(!pagina->casete().isEmpty()
                    && pagina->casete().last()->mapTo(vedere, QPoint()).y() > vedere->height());
        QVERIFY(pagina->casete().size() < ordonate.size());
        QVERIFY(inOrdine());

        // Each Tab lands on the next box and brings it whole into view.
        const auto inVedere = [vedere](const QWidget *w) {
            // The box is mapped to viewport coordinates and must fit entirely, so a header in view
            // with a cut-off body does not pass.
            return vedere->rect().contains(QRect(w->mapTo(vedere, QPoint()), w->size()));
        };
        pagina->casete().first()->antet()->setFocus();
        for (qsizetype i = 1; i < ordonate.size(); ++i) {
            // The next box has to exist before Tab is pressed; otherwise the focus would leave the
            // list at its last box. The wait gives the page time to make it.
            QTRY_VERIFY(pagina->casete().size() > i);
            // Keys come far apart next to laying out a few boxes.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // Sent to whichever widget has the focus, so the walk depends on each earlier Tab
            // having landed correctly.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), pagina->casete().at(i)->antet());
            QVERIFY2(inVedere(pagina->casete().at(i)), QByteArray::number(i));
        }
        QCOMPARE(pagina->casete().size(), ordonate.size());
        QVERIFY(inOrdine());
        Capturi::fa(&cadru, QStringLiteral("statistici-campanii-derulare"));
    }

    void linkAdaugatDeschideCampania()
    {
        cuCampanii();
        m_fereastra->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_fereastra));
        QLineEdit *camp = m_pagina->campLink();
        camp->setFocus();
        // Spaces and a tab are not an address, so the button stays off even though the field has
        // text.
        QTest::keyClicks(camp, QStringLiteral(" \t "));
        QVERIFY(!m_pagina->butonAdauga()->isEnabled());
        camp->clear();
        const QString link = QStringLiteral("https://www.facebook.com/cafeneaua/posts/pfbid02Xy");
        QTest::keyClicks(camp, link);
        QVERIFY(m_pagina->butonAdauga()->isEnabled());
        // Setting the index from code does not emit `activated`, which Qt keeps for choices made
        // by the user, so the signal is sent by hand on the next line. Index 1 is the winter sale,
        // not the default choice.
        m_pagina->alegereCampanie()->setCurrentIndex(1);
        emit m_pagina->alegereCampanie()->activated(1);
        // The log is written off the window's thread: while this thread holds the log, the add
        // waits, the address stays typed and the button rests.
        std::optional<LacatFisier> blocare =
            Campanii::blocheaza(JurnalPublicari::caleJurnal(m_firma->caleFolderPropriu()));
        QTest::mouseClick(m_pagina->butonAdauga(), Qt::LeftButton);
        // Gives the add 50 ms of running event loop to go ahead wrongly: with the log locked, no
        // entry may be reported.
        QTest::qWait(50);
        QVERIFY(m_adaugate.isEmpty());
        QCOMPARE(camp->text(), link);
        QVERIFY(!m_pagina->butonAdauga()->isEnabled());
        // Releases the lock, and the waiting add can write the log and report the entry.
        blocare.reset();

        QTRY_COMPARE(m_adaugate.size(), 1);
        QCOMPARE(m_adaugate[0].campanie, reduceriStatisticiCampanii);
        QCOMPARE(m_adaugate[0].link, link);
        // The stored log is read back from disk, so the entry must have been written and not
        // merely reported to the callback.
        const QList<PostarePublicata> stocate = JurnalPublicari::citeste(m_firma->caleFolderPropriu());
        QCOMPARE(stocate.size(), 1);
        QCOMPARE(stocate[0].sursa, QStringLiteral("link:") + link);
        // The field is emptied only after the add has succeeded, which in turn switches the button
        // off.
        QVERIFY(camp->text().isEmpty());
        QVERIFY(!m_pagina->butonAdauga()->isEnabled());
        QVERIFY(m_pagina->eroareLink()->isHidden());
        QVERIFY(m_pagina->caseta(reduceriStatisticiCampanii)->deschisa());

        // The page hands the new log back; the entry becomes a row of its campaign.
        m_pagina->seteazaDate(m_adaugate, {});
        QTRY_COMPARE(m_pagina->caseta(reduceriStatisticiCampanii)->liniePostari()->text(), QStringLiteral("1 din 5 postări plecate"));

        // Return in the field adds too; the same address is refused and stays typed.
        QTest::keyClicks(camp, link);
        QTest::keyClick(camp, Qt::Key_Return);
        QTRY_VERIFY(!m_pagina->eroareLink()->isHidden());
        // The refused link must not reach the callback. The button is on again, so the user can
        // correct the address and retry.
        QCOMPARE(m_adaugate.size(), 1);
        QCOMPARE(camp->text(), link);
        QVERIFY(m_pagina->butonAdauga()->isEnabled());
        QCOMPARE(m_pagina->eroareLink()->text(), QStringLiteral("Linkul e deja în listă."));
    }
};

CORVALINA_TEST_MAIN(TestStatisticiCampanii)
#include "tst_statisticicampanii.moc"
