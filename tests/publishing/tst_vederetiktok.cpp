/*
 * Drives the TikTok posting view, and the one shared window that holds it, through the widgets a
 * person would touch. The view tests build a StareEcranTikTok, usually give it account info, move
 * it to a phase and only then create a VedereTikTok on it, so the view starts from a state that is
 * already set. Clicks and typing go in through the view and are read back from that state. Close
 * requests and opened links end up in two recording members that are reset before each test. The
 * window tests use the EcranTikTok singleton, which is closed again after each test.
 */
#include "capturi.h"
#include "mediadetest.h"
#include "mediudetest.h"
#include "publishing/staretiktok.h"
#include "publishing/views/ecrantiktok.h"
#include "publishing/views/redarefilm.h"
#include "publishing/views/vederetiktok.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using VizVedere = PublicareTikTok::Vizibilitate;
using FazaVedere = StareEcranTikTok::Faza;

// Account data with all four audiences on offer and only Stitch turned off, so a test can tell a
// switch the account disabled from one it left alone. The limit of 600 is far above the film
// lengths used here (18 and 2), so length never gets in the way of posting.
PublicareTikTok::InfoCont infoVedere()
{
    PublicareTikTok::InfoCont info;
    info.nume = QStringLiteral("Florăria Iris 🌷");
    info.utilizator = QStringLiteral("floraria.iris");
    info.vizibilitati = {VizVedere::toti, VizVedere::prieteni, VizVedere::urmaritori, VizVedere::doarEu};
    info.stitchOprit = true;
    info.durataMaxima = 600;
    return info;
}

// Matches the whole text and also finds hidden buttons, so it says nothing about visibility; pair
// it with aratatVedere for that. Gives null when no button has the text.
QPushButton *butonVedere(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// A null button counts as not shown. isVisibleTo asks whether the button would show once its
// window does, so the answer does not depend on the window really being on screen.
bool aratatVedere(QPushButton *b)
{
    return b && b->isVisibleTo(b->window());
}

// The text may stand anywhere in the label, not just at its start. Hidden labels are skipped, so
// null means either that no label has the text or that the label is not shown.
QLabel *etichetaVedere(QWidget *w, const QString &inceput)
{
    for (QLabel *l : w->findChildren<QLabel *>()) {
        if (l->text().contains(inceput) && l->isVisibleTo(w))
            return l;
    }
    return nullptr;
}

} // namespace

// The TikTok window as a person sees and drives it, and how the one window is opened and closed.
class TestVedereTikTok : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Made once in initTestCase and shared by the requests of all tests, so no test may change or
    // delete it.
    QString m_film;
    // Counts the calls of the view's close callback. The callback does nothing else, so the view
    // stays alive after asking to be closed.
    int m_inchideri = 0;
    // Links the view asked to open, recorded here instead of going to a browser.
    QList<QUrl> m_deschise;

    // The size and length are only claims in the request: 360x640 and 18 s by default, while the
    // generated film is 90x160 and 2 s long. The text mixes a flag and a joined family emoji with
    // diacritics, so characters of several UTF-16 units pass through the state and the view.
    std::shared_ptr<StareEcranTikTok> stareVedere(double durata = 18)
    {
        PlecareTikTok plecare;
        plecare.firma = QUuid::createUuid();
        plecare.video.fisier = m_film;
        plecare.video.latime = 360;
        plecare.video.inaltime = 640;
        plecare.video.durata = durata;
        plecare.text = QStringLiteral("Buchete de primăvară 🌷 livrate azi în tot orașul 🇷🇴 👩‍👩‍👧 #flori #primavara");
        return std::make_shared<StareEcranTikTok>(plecare);
    }

    // The callbacks capture this test object, so the view must not outlive it; the returned
    // pointer destroys the view when the calling test ends.
    std::unique_ptr<VedereTikTok> vedere(const std::shared_ptr<StareEcranTikTok> &stare)
    {
        auto v = std::make_unique<VedereTikTok>(stare, [this] { ++m_inchideri; }, nullptr,
                                                [this](const QUrl &u) { m_deschise << u; });
        v->resize(760, 900);
        v->show();
        return v;
    }

    // The view at the height its width asks for, as the window's scroll area gives it.
    static void capturaVedere(QWidget *v, const QString &nume)
    {
        // heightForWidth gives -1 when a widget's height does not depend on its width; the minimum
        // height then takes over.
        v->resize(760, std::max(v->heightForWidth(760), v->minimumSizeHint().height()));
        Capturi::fa(v, nume);
    }

public:
    // Set in the constructor, so the identifier is in the environment before initTestCase and the
    // tests run.
    TestVedereTikTok() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.vederetiktok"); }

private slots:
    void initTestCase()
    {
        // If the film cannot be made, the check below fails and Qt Test runs none of the tests,
        // instead of letting each fail for want of a film.
        m_film = MediaDeTest::filmCuSferturi(m_dir.filePath(QStringLiteral("flori.mp4")), QSize(90, 160), 2, 10);
        QVERIFY(!m_film.isEmpty());
    }

    // Qt Test calls this before each data row too, so a close counted in one phase cannot show up
    // in the next.
    void init()
    {
        m_inchideri = 0;
        m_deschise.clear();
    }

    // Runs even when a check made the test return early, so a failed ferestraUnica leaves no
    // window behind for the next test.
    void cleanup() { EcranTikTok::comun().inchide(); }

    // The limit is 2200 UTF-16 units, the unit QString::size counts in; the rows stand at the
    // limit, one over it and well below it.
    void contor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("contor");
        QTest::addColumn<bool>("rosu");
        QTest::addColumn<bool>("activ");
        QTest::newRow("2.200 exact") << QString(2200, QLatin1Char('a')) << QStringLiteral("2200 din 2.200 de caractere") << false
                                     << true;
        QTest::newRow("o unitate peste") << QString(2201, QLatin1Char('a')) << QStringLiteral("2201 din 2.200 de caractere")
                                         << true << false;
        // 2199 letters plus a tulip are 2200 characters to the eye, but the tulip takes two units:
        // 2199 + 2 = 2201, one too many.
        QTest::newRow("emoji cu două unități trec peste")
            << QString(2199, QLatin1Char('a')) + QStringLiteral("🌷") << QStringLiteral("2201 din 2.200 de caractere") << true
            << false;
        // The letter ă takes two bytes in UTF-8 but one UTF-16 unit, so the count must be 1000,
        // not 2000. The count is written without a thousands separator, though the limit beside it
        // has one.
        QTest::newRow("fără separator de mii") << QString(1000, QChar(0x0103)) << QStringLiteral("1000 din 2.200 de caractere")
                                               << false << true;
    }

    void contor()
    {
        QFETCH(QString, text);
        QFETCH(QString, contor);
        QFETCH(bool, rosu);
        QFETCH(bool, activ);
        auto stare = stareVedere();
        stare->seteazaInfo(infoVedere());
        stare->schimbaFaza(FazaVedere::alege());
        // With no audience chosen the button would be disabled for that reason; choosing one
        // leaves the text length as the only thing that can block it.
        stare->seteazaVizibilitate(VizVedere::toti);
        auto v = vedere(stare);
        v->findChild<QPlainTextEdit *>()->setPlainText(text);
        // The text was put into the editor, so finding it in the state proves that the view passes
        // edits on.
        QCOMPARE(stare->text(), text);
        QLabel *l = etichetaVedere(v.get(), contor);
        QVERIFY(l);
        // Compares two booleans, so the rows within the limit also prove that the red is absent.
        QCOMPARE(l->palette().color(QPalette::WindowText) == QColor(255, 69, 58), rosu);
        QPushButton *posteaza = butonVedere(v.get(), QStringLiteral("Postează"));
        QCOMPARE(posteaza->isEnabled(), activ);
        // Only a blocking reason dims the label; the length does not.
        QCOMPARE(posteaza->palette().color(QPalette::ButtonText), VedereTikTok::accent());
    }

    // Starts from "Doar eu", the one audience sponsored content may not have, then walks through
    // ticking sponsored, choosing another audience and turning commercial content off again.
    void sponsorizatDinFereastra()
    {
        auto stare = stareVedere();
        stare->seteazaInfo(infoVedere());
        stare->schimbaFaza(FazaVedere::alege());
        stare->seteazaVizibilitate(VizVedere::doarEu);
        auto v = vedere(stare);
        QCheckBox *comercial = nullptr;
        QCheckBox *sponsorizat = nullptr;
        for (QCheckBox *c : v->findChildren<QCheckBox *>()) {
            if (c->text() == QStringLiteral("Conținut comercial"))
                comercial = c;
            if (c->accessibleName().startsWith(QStringLiteral("Conținut sponsorizat")))
                sponsorizat = c;
        }
        QVERIFY(comercial && sponsorizat);
        QVERIFY(!sponsorizat->isVisibleTo(v.get()));
        comercial->click();
        QVERIFY(sponsorizat->isVisibleTo(v.get()));
        QVERIFY(etichetaVedere(v.get(), QStringLiteral("Spune dacă filmul îți promovează brandul")));
        sponsorizat->click();
        // The choice is cleared, not swapped for another audience, so the person has to pick
        // again; the menu button, the hint and the disabled post button below all follow from
        // that.
        QCOMPARE(stare->vizibilitate(), std::nullopt);
        auto *public_ = v->findChild<QToolButton *>();
        QCOMPARE(public_->text(), QStringLiteral("Alege…"));
        QVERIFY(etichetaVedere(v.get(), QStringLiteral("Filmul va fi etichetat „Parteneriat plătit”.")));
        QVERIFY(etichetaVedere(v.get(), QStringLiteral("Alege cine vede filmul.")));
        QVERIFY(!butonVedere(v.get(), QStringLiteral("Postează"))->isEnabled());

        QMenu *meniu = public_->menu();
        // A menu sends this signal just before it opens. Sending it by hand lets the view bring
        // the entries up to date without a popup on screen, so the entries are read only
        // afterwards.
        emit meniu->aboutToShow();
        const QList<QAction *> actiuni = meniu->actions();
        QCOMPARE(actiuni.size(), 4);
        QCOMPARE(actiuni[3]->text(), QStringLiteral("Doar eu (nu se poate cu conținut sponsorizat)"));
        QVERIFY(!actiuni[3]->isEnabled());
        // The entries follow the order of the audiences in infoVedere, so index 1 is prieteni and
        // index 3 is doarEu.
        actiuni[1]->trigger();
        QCOMPARE(stare->vizibilitate(), std::optional(VizVedere::prieteni));
        capturaVedere(v.get(), QStringLiteral("tiktok-comercial"));

        // Switched off: the group hides, the kinds stay ticked underneath, "Doar eu" is offered again.
        comercial->click();
        QVERIFY(stare->sponsorizat());
        QVERIFY(!sponsorizat->isVisibleTo(v.get()));
        emit meniu->aboutToShow();
        // The entries are asked for again because the earlier list would hold dead pointers if the
        // menu had been refilled.
        QCOMPARE(meniu->actions()[3]->text(), QStringLiteral("Doar eu"));
        QVERIFY(meniu->actions()[3]->isEnabled());
        QLabel *acord = etichetaVedere(v.get(), QStringLiteral("Prin postare"));
        QVERIFY(acord);
        // Sponsored is still ticked in the state, yet the consent text must go by what is in
        // force: no brand content policy, while the music terms stay linked.
        QVERIFY(!acord->text().contains(QStringLiteral("Politica pentru conținut de brand")));
        QVERIFY(acord->text().contains(PublicareTikTok::adresaMuzica().toString(QUrl::FullyEncoded)));
    }

    // infoVedere turns off Stitch alone, so its box must be both disabled and unticked while Duet
    // stays usable, and a line must explain the disabled look.
    void comutatorOpritDeCont()
    {
        auto stare = stareVedere();
        stare->seteazaInfo(infoVedere());
        stare->schimbaFaza(FazaVedere::alege());
        auto v = vedere(stare);
        for (QCheckBox *c : v->findChildren<QCheckBox *>()) {
            if (c->text() == QStringLiteral("Stitch")) {
                QVERIFY(!c->isEnabled());
                QVERIFY(!c->isChecked());
            }
            if (c->text() == QStringLiteral("Duet"))
                QVERIFY(c->isEnabled());
        }
        QVERIFY(etichetaVedere(v.get(), QStringLiteral("Ce e stins e oprit din setările contului TikTok.")));
        QVERIFY(etichetaVedere(v.get(), QStringLiteral("Florăria Iris 🌷  ·  @floraria.iris")));
    }

    // Every phase as the person sees it, with its buttons and keys.
    void faze_data()
    {
        // An index into the fazele array of faze(), so rows and array must keep the same order.
        QTest::addColumn<int>("faza");
        QTest::addColumn<QString>("nume");
        QTest::addColumn<QStringList>("butoane");
        QTest::addColumn<QString>("text");
        // The two keys never both close. Where "Renunță" is offered, Escape closes and Return does
        // nothing; where only "Închide" or a result is left, it is the other way round; during
        // sending neither works.
        QTest::addColumn<bool>("returnInchide");
        QTest::addColumn<bool>("escapeInchide");
        QTest::newRow("citire") << 0 << "tiktok-citire" << QStringList{"Renunță", "Postează"}
                                << "Se citesc datele contului TikTok…" << false << true;
        QTest::newRow("alege") << 1 << "tiktok-alege" << QStringList{"Renunță", "Postează"} << "Alege cine vede filmul."
                               << false << true;
        QTest::newRow("trimite") << 2 << "tiktok-trimite" << QStringList{} << "Se urcă filmul pe TikTok (2 din 3)…" << false
                                 << false;
        QTest::newRow("esuat") << 3 << "tiktok-esuat" << QStringList{"Renunță", "Încearcă din nou"}
                               << "TikTok nu acceptă formatul filmului." << false << true;
        QTest::newRow("nu se poate") << 4 << "tiktok-nusepoate" << QStringList{"Închide"}
                                     << "Conexiunea TikTok trebuie refăcută." << true << false;
        QTest::newRow("gata") << 5 << "tiktok-gata" << QStringList{"Închide", "Deschide pe TikTok"}
                              << "Filmul a plecat pe TikTok" << true << false;
        QTest::newRow("gata fără link") << 6 << "tiktok-gata-faralink" << QStringList{"Închide"}
                                        << "Poate dura câteva minute până apare pe profil, vizibil doar pentru tine." << true
                                        << false;
        QTest::newRow("neconfirmat") << 7 << "tiktok-neconfirmat" << QStringList{"Închide"}
                                     << "TikTok n-a confirmat încă postarea" << true << false;
    }

    void faze()
    {
        QFETCH(int, faza);
        QFETCH(QString, nume);
        QFETCH(QStringList, butoane);
        QFETCH(QString, text);
        QFETCH(bool, returnInchide);
        QFETCH(bool, escapeInchide);
        auto stare = stareVedere();
        // Row 0 is still reading the account and row 4 could not use it, so these two are shown
        // without account info.
        if (faza != 0 && faza != 4)
            stare->seteazaInfo(infoVedere());
        const QUrl link(QStringLiteral("https://www.tiktok.com/@floraria.iris/video/73"));
        const FazaVedere fazele[] = {FazaVedere::seCiteste(),
                                     FazaVedere::alege(),
                                     FazaVedere::trimite(QStringLiteral("Se urcă filmul pe TikTok (2 din 3)…")),
                                     FazaVedere::esuat(QStringLiteral("TikTok nu acceptă formatul filmului.")),
                                     FazaVedere::nuSePoate(QStringLiteral(
                                         "Conexiunea TikTok trebuie refăcută. Conectează din nou TikTok din Setări.")),
                                     FazaVedere::gata(link, false),
                                     FazaVedere::gata(std::nullopt, true),
                                     FazaVedere::neconfirmat()};
        stare->schimbaFaza(fazele[faza]);
        auto v = vedere(stare);

        QStringList aratate;
        for (QPushButton *b : v->findChildren<QPushButton *>()) {
            // The play button over the film is left out by its object name, and buttons without
            // text are skipped, so only the action buttons are compared.
            if (aratatVedere(b) && !b->text().isEmpty() && b->objectName() != QLatin1String("redare"))
                aratate << b->text();
        }
        // findChildren follows the widget tree, not the screen, so both lists are sorted and only
        // their contents count.
        std::sort(aratate.begin(), aratate.end());
        std::sort(butoane.begin(), butoane.end());
        QCOMPARE(aratate, butoane);
        QVERIFY2(etichetaVedere(v.get(), text), qPrintable(text));
        if (faza == 2)
            QVERIFY(!v->findChild<QPlainTextEdit *>()->isEnabled());
        capturaVedere(v.get(), nume);

        // Done before the keys on purpose: a click that also asked to close would bring the count
        // after Return to 2, where 1 is expected.
        if (faza == 5) {
            butonVedere(v.get(), QStringLiteral("Deschide pe TikTok"))->click();
            QCOMPARE(m_deschise, QList<QUrl>{link});
        }
        QTest::keyClick(v.get(), Qt::Key_Return);
        QCOMPARE(m_inchideri, returnInchide ? 1 : 0);
        // Return may just have been counted; the reset lets Escape be judged alone on the same
        // view.
        m_inchideri = 0;
        QTest::keyClick(v.get(), Qt::Key_Escape);
        QCOMPARE(m_inchideri, escapeInchide ? 1 : 0);
        // Trying again leads back to choosing, not straight into a new send. It comes last because
        // it changes the phase the checks above rely on.
        if (faza == 3) {
            butonVedere(v.get(), QStringLiteral("Încearcă din nou"))->click();
            QCOMPARE(stare->faza(), FazaVedere::alege());
        }
    }

    // The request gives the film's real length of 2 s here. The cover arrives some time after the
    // view is built, hence the wait, and it has the film's own 90x160, not the 360x640 the request
    // claims.
    void copertaSiRedare()
    {
        auto stare = stareVedere(2);
        stare->seteazaInfo(infoVedere());
        stare->schimbaFaza(FazaVedere::alege());
        auto v = vedere(stare);
        QTRY_VERIFY_WITH_TIMEOUT(v->coperta().has_value(), 30000);
        QCOMPARE(v->coperta()->size(), QSize(90, 160));
        capturaVedere(v.get(), QStringLiteral("tiktok-coperta"));
        // The player must not exist until play is pressed; a view that is only looked at makes
        // none.
        QVERIFY(!v->findChild<RedareFilm *>());
        v->findChild<QPushButton *>(QStringLiteral("redare"))->click();
        QVERIFY(v->reda());
        QVERIFY(v->findChild<RedareFilm *>());
        QCOMPARE(v->findChild<RedareFilm *>()->fisier(), m_film);
    }

    // Follows one singleton through three cases: replaced while it waits for a choice, kept while
    // it sends, and forgotten when closed from the view.
    void ferestraUnica()
    {
        EcranTikTok &ecran = EcranTikTok::comun();
        PlecareTikTok prima;
        prima.video.fisier = m_film;
        prima.text = QStringLiteral("Prima 🌷");
        ecran.deschide(prima);
        // A QPointer turns null when its widget is destroyed, which lets the test tell a deleted
        // window from a hidden one.
        QPointer<QWidget> f1 = ecran.fereastra();
        const auto s1 = ecran.stare();
        QVERIFY(f1 && s1);
        QCOMPARE(f1->windowTitle(), QStringLiteral("TikTok"));
        QCOMPARE(f1->size(), QSize(760, 640));
        QVERIFY(f1->isVisible());

        // Waiting for a choice: a new request replaces the window.
        PlecareTikTok a2 = prima;
        a2.text = QStringLiteral("A doua 🇷🇴");
        ecran.deschide(a2);
        QVERIFY(ecran.stare() != s1);
        QCOMPARE(ecran.stare()->text(), a2.text);
        // The old window may be deleted only on a later turn of the event loop, so its end is
        // waited for.
        QTRY_VERIFY(!f1);

        // Sending: the window comes back to the front and the request is dropped, also after the
        // title bar hid it.
        QPointer<QWidget> f2 = ecran.fereastra();
        const auto s2 = ecran.stare();
        // The account read of the new window ends first (here without a connection).
        QTRY_COMPARE(s2->faza().tip, FazaVedere::Tip::nuSePoate);
        s2->schimbaFaza(FazaVedere::trimite(StareEcranTikTok::textPregatire));
        f2->close();
        // Closing by the title bar only hides: the pointer is still set and the state is still s2.
        QVERIFY(f2 && !f2->isVisible());
        QCOMPARE(ecran.stare(), s2);
        ecran.deschide(prima);
        QCOMPARE(ecran.fereastra(), f2.data());
        QCOMPARE(ecran.stare(), s2);
        QVERIFY(f2->isVisible());

        // Closed from the view during the send: forgotten; the next request gets a new window.
        ecran.inchide();
        // The singleton lets go of window and state at once; the widget itself may go a little
        // later, as the next line allows.
        QVERIFY(!ecran.fereastra() && !ecran.stare());
        QTRY_VERIFY(!f2);
        ecran.deschide(prima);
        QVERIFY(ecran.fereastra());
        QVERIFY(ecran.stare() != s2);
    }

    // Asking for a sample in an ordinary test run must open nothing. The cleanup after the
    // previous test makes sure that no older window is found here.
    void mostraDoarInDemo()
    {
        EcranTikTok::comun().deschideMostra(QStringLiteral("mostra-tiktok.mp4,gata"), std::nullopt);
        QVERIFY(!EcranTikTok::comun().fereastra());
    }
};

CORVALINA_TEST_MAIN(TestVedereTikTok)
#include "tst_vederetiktok.moc"
