/*
 * Drives the real screen widgets with synthetic clicks and keys, then compares what they show with
 * the vault and the saved order. init() gives each run, data rows included, a new company and
 * connection state, and cleanup() clears the vault entries before deleting both. Tests that need a
 * connected network write its key with scrieInSeif before they build the screen. optiuni() hands
 * the shared connection state to that screen, so it belongs between init() and cleanup(). The
 * profile link and Telegram button rules are static and are tested without a widget.
 */
#include "capturi.h"
#include "connections/views/cardretea.h"
#include "connections/views/cardridicat.h"
#include "connections/views/conectaretelegram.h"
#include "connections/views/conexiuniretele.h"
#include "connections/views/manertragere.h"
#include "interfetedetest.h"
#include "mediudetest.h"
#include "model/firma.h"
#include "notifications/stareconexiuni.h"
#include "platform/setari.h"
#include "server/seif.h"
#include "style/butonpower.h"
#include "style/cadrufundal.h"
#include "style/fundalpuncte.h"
#include "style/tema.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The connections screen as a person sees and drives it: the cards, the dialogs the power button
// opens, the keyboard's reordering and the Telegram sheet.
class TestConexiuniRetele : public QObject
{
    Q_OBJECT

    StareConexiuni *m_conexiuni = nullptr;
    Firma *m_firma = nullptr;

    StareRetele::Optiuni optiuni() const
    {
        StareRetele::Optiuni o;
        o.demo = true;
        o.stareConexiuni = m_conexiuni;
        return o;
    }
    static QString textStare(CardRetea *card)
    {
        // The label is found by its object name. If it is missing the result is an empty string,
        // so the caller's comparison fails with readable text instead of a null dereference.
        auto *l = card->findChild<QLabel *>(QStringLiteral("stare"));
        return l ? l->text() : QString();
    }

public:
    // Set in the constructor so that the identifier is in place before init() first touches the
    // vault.
    TestConexiuniRetele() { qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste.ecranretele"); }

private slots:
    void initTestCase() { qApp->setPalette(Tema::paletaIntunecata(qApp->palette())); }

    void init()
    {
        m_conexiuni = new StareConexiuni(nullptr, true, {}, this);
        m_firma = new Firma(QStringLiteral("Cafeneaua Boabe Bune ☕"), {}, this);
        // The vault is emptied before a test as well as after it, so a key from an earlier run
        // cannot make a network look connected.
        Seif::stergeFirma(m_firma->idSeif());
    }

    void cleanup()
    {
        // Must come before the delete, since the vault id is read from the company.
        Seif::stergeFirma(m_firma->idSeif());
        // Both objects are children of the test object, which would otherwise keep one pair per
        // run until the end. Deleting a child also takes it off its parent's list, so it is not
        // freed twice.
        delete m_firma;
        delete m_conexiuni;
    }

    void carduleInCeleTreiStari()
    {
        const QUuid id = m_firma->idSeif();
        scrieInSeif(id, Retea::instagram,
                    QJsonObject{{"access_token", "ig"}, {"cont", QJsonObject{{"id", "9"}, {"utilizator", "boabe.bune👍🏽"}}}});
        QWidget fereastra;
        fereastra.resize(760, 1100);
        auto *fundal = new FundalPuncte(&fereastra);
        fundal->setGeometry(fereastra.rect());
        auto *stiva = new QVBoxLayout(fundal);
        stiva->setContentsMargins(0, 0, 0, 0);
        auto *ecran = new ConexiuniRetele(m_firma, optiuni());
        // The screen is created without a parent; the layout hands it to fundal, which belongs to
        // the stack window, so the whole tree goes when the slot returns.
        stiva->addWidget(ecran);
        CadruFundal::instanta().publica(fundal);
        fereastra.show();
        // The captures below need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&fereastra));

        QCOMPARE(ecran->carduriAfisate().size(), 12);
        // Facebook comes before Instagram in the default order, so Instagram being first shows
        // that connected networks are lifted to the top.
        QCOMPARE(ecran->carduriAfisate().first()->retea(), Retea::instagram);
        QVERIFY(textStare(ecran->card(Retea::instagram)).contains(QStringLiteral("boabe.bune👍🏽")));
        QCOMPARE(textStare(ecran->card(Retea::facebook)), QStringLiteral("Neconectat"));
        QCOMPARE(textStare(ecran->card(Retea::x)), QStringLiteral("În curând"));
        // The tooltip offers to connect X even though the button is not available; the state text
        // and disponibil() carry the difference.
        QCOMPARE(ecran->card(Retea::x)->butonPower()->toolTip(), QStringLiteral("Conectează X"));
        QCOMPARE(ecran->card(Retea::instagram)->butonPower()->toolTip(), QStringLiteral("Deconectează Instagram"));
        QVERIFY(!ecran->card(Retea::x)->butonPower()->disponibil());
        QVERIFY(ecran->card(Retea::instagram)->butonPower()->pornit());
        Capturi::fa(&fereastra, QStringLiteral("conexiuni-retele"));
        Capturi::fa(ecran->card(Retea::instagram), QStringLiteral("card-conectat"));
        Capturi::fa(ecran->card(Retea::facebook), QStringLiteral("card-neconectat"));
        Capturi::fa(ecran->card(Retea::x), QStringLiteral("card-in-curand"));
        // fundal is destroyed with the window at the end of this slot, so it is withdrawn from the
        // shared instance first.
        CadruFundal::instanta().publica(nullptr);
    }

    void butonulDeschideDialogul_data()
    {
        // The network travels as an int and is cast back to Retea at the click. The type here must
        // match the one in QFETCH.
        QTest::addColumn<int>("retea");
        QTest::addColumn<QString>("titlu");
        QTest::newRow("în curând") << int(Retea::mastodon) << "Mastodon vine în curând";
        QTest::newRow("conectată") << int(Retea::instagram) << "Deconectezi Instagram?";
    }

    void butonulDeschideDialogul()
    {
        QFETCH(int, retea);
        QFETCH(QString, titlu);
        // Written for both rows, because the last check wants Instagram still connected whichever
        // dialog was dismissed.
        scrieInSeif(m_firma->idSeif(), Retea::instagram, QJsonObject{{"access_token", "ig"}});
        ConexiuniRetele ecran(m_firma, optiuni());
        ecran.show();
        QTest::mouseClick(ecran.card(Retea(retea))->butonPower(), Qt::LeftButton, {}, QPoint(17, 17));
        // The click is delivered synchronously, so the dialog must already exist here. One opened
        // with a blocking exec() would hold the test inside the click.
        QMessageBox *dialog = ecran.dialogDeschis();
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), titlu);
        // Escape dismisses; nothing is disconnected.
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Each row opens one of the two dialogs, yet both states must be empty afterwards. The
        // check is polled, so the dialog may finish closing through the event loop.
        QTRY_VERIFY(!ecran.stare().deDeconectat() && !ecran.stare().inCurand());
        QVERIFY(ecran.stare().conectate().contains(Retea::instagram));
    }

    void tastaturaMutaCardulSiSalveaza()
    {
        ConexiuniRetele ecran(m_firma, optiuni());
        ecran.show();
        ecran.stare().schimbaModul(OrdineRetele::Mod::manual);
        ManerTragere *maner = ecran.card(Retea::facebook)->maner();
        QVERIFY(maner->isVisible());
        maner->setFocus();
        QTest::keyClick(maner, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(ecran.carduriAfisate().at(1)->retea(), Retea::facebook);
        // A keyboard step is stored at once; there is no release to wait for as with a drag.
        QCOMPARE(OrdineRetele::listaSalvata(m_firma->idSeif()).at(1), Retea::facebook);
        // Focus has to survive the reordering, or a second Alt+Down would not reach the same card.
        QCOMPARE(ecran.focusWidget(), maner);
        // Without Alt the arrows are left to the scroll area.
        QTest::keyClick(maner, Qt::Key_Down);
        QCOMPARE(ecran.carduriAfisate().at(1)->retea(), Retea::facebook);
    }

    // While dragged, a card's lifted picture stands above every row, moved by the drag's offset,
    // the card itself unseen in its place; once let go it settles and the card shows again.
    void tragereaRidicaCardul()
    {
        ConexiuniRetele ecran(m_firma, optiuni());
        ecran.resize(900, 1400);
        ecran.show();
        ecran.stare().schimbaModul(OrdineRetele::Mod::manual);
        CardRetea *card = ecran.card(Retea::instagram);
        QWidget *lista = card->parentWidget();
        const QRect loc = card->geometry();

        // The card's own signals are emitted directly in place of mouse moves. 20 is the vertical
        // offset, so the picture is expected 20 pixels below the card's place.
        emit card->trage(Retea::instagram, 20);
        CardRidicat *ridicat = ecran.cardRidicat();
        QVERIFY(ridicat && ridicat->isVisible());
        QCOMPARE(ridicat->parentWidget(), lista);
        // Qt paints siblings in child order, so the last child of the list is the one on top.
        QCOMPARE(lista->children().last(), ridicat);
        QCOMPARE(ridicat->locCard(), loc.translated(0, 20));
        // The picture may be larger than the card, but must cover at least the card's moved
        // rectangle.
        QVERIFY(ridicat->geometry().contains(ridicat->locCard()));
        // The card is made transparent rather than hidden: a hidden widget would give up its place
        // in the layout and the rows would close up under the drag.
        auto *ascuns = qobject_cast<QGraphicsOpacityEffect *>(card->graphicsEffect());
        QVERIFY(ascuns && ascuns->opacity() == 0);
        QVERIFY(!Capturi::fa(&ecran, QStringLiteral("conexiuni-tragere")).isNull());

        emit card->lasa();
        // The picture outlives the release while it settles, hence the polling. A drag of 20 is
        // too short to swap rows, so the card ends where it began.
        QTRY_VERIFY(!ecran.cardRidicat());
        QVERIFY(!card->graphicsEffect());
        QCOMPARE(card->geometry(), loc);
    }

    void problemaSiMeniulDePagini()
    {
        const QUuid id = m_firma->idSeif();
        scrieInSeif(id, Retea::youtube, QJsonObject{{"access_token", "yt"}});
        ConexiuniRetele ecran(m_firma, optiuni());
        ecran.show();
        CardRetea::Stare s = CardRetea::calculeaza(Retea::youtube, ecran.stare());
        QCOMPARE(s.textStare, QStringLiteral("Conectat"));
        QVERIFY(!s.problema);
        // The long sentence about Google's approval is swapped for a short label, while the
        // expired token sentence passes through unchanged.
        QCOMPARE(CardRetea::textProblema(QStringLiteral("Aplicația nu e încă aprobată de Google 🙏")),
                 QStringLiteral("În așteptarea aprobării Google"));
        QCOMPARE(CardRetea::textProblema(QStringLiteral("Tokenul a expirat.")), QStringLiteral("Tokenul a expirat."));
    }

    void legaturaProfilului_data()
    {
        QTest::addColumn<QString>("adresa");
        QTest::addColumn<bool>("deschisa");
        QTest::newRow("https") << "https://www.instagram.com/boabe.bune" << true;
        QTest::newRow("http") << "http://www.instagram.com/boabe.bune" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("fișier") << "file:///etc/passwd" << false;
        // Three slashes leave the host empty, so the right scheme alone is not enough.
        QTest::newRow("fără gazdă") << "https:///cale" << false;
    }

    void legaturaProfilului()
    {
        QFETCH(QString, adresa);
        QFETCH(bool, deschisa);
        // A refused address comes back as an empty optional, so has_value() is the whole verdict.
        QCOMPARE(CardRetea::legaturaSigura(QUrl(adresa)).has_value(), deschisa);
    }

    void butonulTelegram_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("canal");
        QTest::addColumn<bool>("seVerifica");
        QTest::addColumn<bool>("activ");
        QTest::newRow("ambele") << "123:abc" << "@cafenea" << false << true;
        QTest::newRow("token din spații") << "   " << "@cafenea" << false << false;
        QTest::newRow("canal din tab și spații") << "123:abc" << " \t " << false << false;
        // Spaces and tabs count as blank but a newline does not. Using QString::trimmed() for the
        // check would strip the newline too and turn this row inactive.
        QTest::newRow("o linie nouă nu e gol") << "\n" << "@cafenea" << false << true;
        QTest::newRow("în timpul verificării") << "123:abc" << "@cafenea" << true << false;
    }

    void butonulTelegram()
    {
        QFETCH(QString, token);
        QFETCH(QString, canal);
        QFETCH(bool, seVerifica);
        QFETCH(bool, activ);
        QCOMPARE(ConectareTelegram::poateConecta(token, canal, seVerifica), activ);
    }

    void foaiaTelegramArataEroareaServiciului()
    {
        bool reincarcat = false;
        // The callback records whether the sheet asked for a reload. The flag is declared first,
        // so it outlives the sheet that refers to it.
        ConectareTelegram foaie(m_firma->idSeif(), [&reincarcat] { reincarcat = true; });
        foaie.show();
        QCOMPARE(foaie.campToken()->echoMode(), QLineEdit::Password);
        QVERIFY(!foaie.butonConecteaza()->isEnabled());
        QTest::keyClicks(foaie.campToken(), QStringLiteral("nu-e-token"));
        foaie.campCanal()->setText(QStringLiteral("@cafeneaua_🇷🇴"));
        QVERIFY(foaie.butonConecteaza()->isEnabled());
        // Return in the channel field submits the form, just as the button would.
        QTest::keyClick(foaie.campCanal(), Qt::Key_Return);
        const QString sentinta =
            QStringLiteral("Tokenul nu arată ca unul dat de BotFather (cifre, două puncte, apoi un șir lung).");
        // The error may arrive later through the event loop; until then value_or gives an empty
        // string and the comparison keeps polling.
        QTRY_COMPARE(foaie.eroare().value_or(QString()), sentinta);
        QVERIFY(!foaie.seVerifica());
        // After a failure the sheet stays open with the token still typed in, so it can be
        // corrected, and no reload is requested.
        QVERIFY(foaie.isVisible());
        QCOMPARE(foaie.campToken()->text(), QStringLiteral("nu-e-token"));
        QCOMPARE(foaie.findChild<QLabel *>(QStringLiteral("eroare"))->text(), sentinta);
        QVERIFY(!reincarcat);
        Capturi::fa(&foaie, QStringLiteral("foaie-telegram"));
        QTest::keyClick(&foaie, Qt::Key_Escape);
        QVERIFY(!foaie.isVisible());
        // Neither the refused attempt nor Escape may leave a Telegram entry in the vault.
        QCOMPARE(Seif::citeste(m_firma->idSeif(), Retea::telegram), std::nullopt);
    }
};

CORVALINA_TEST_MAIN(TestConexiuniRetele)
#include "tst_conexiuniretele.moc"
