/*
 * Tests the screen that lists groups of application keys and the sheet that edits one group,
 * against a fake server whose coroutines stay suspended until the test lets them go. The screen
 * gets its load, delete and save calls as functions bound to that server, and a successful delete
 * or save leads to another load. List requests are numbered from 1 in the order they start; a test
 * stores the reply for a number, then releases it with raspundeListei(). That makes late, failed
 * and overlapping replies repeatable without timers.
 */
#include "capturi.h"
#include "connections/views/cheiproprii.h"
#include "connections/views/editorchei.h"
#include "mediudetest.h"
#include "platform/eroare.h"
#include "style/cadrufundal.h"
#include "style/fundalpuncte.h"
#include "style/tema.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

namespace {

// The return addresses come last here but third in GrupChei, so that most calls can leave them
// out. No clientId means the group has no keys of its own; verificat has a third state, unknown.
GrupChei grupDeTest(const QString &grup, const QString &nume, std::optional<QString> clientId = std::nullopt,
                    std::optional<bool> verificat = std::nullopt, QStringList intoarcere = {})
{
    return GrupChei{grup, nume, intoarcere, clientId, verificat};
}

// The server, held in the test's hand: every request waits until the test answers it, so the
// order in which replies arrive is the test's to choose.
class ServerCheiDeTest : public QObject
{
    Q_OBJECT

public:
    // What one list request ends with. A default one is a success with an empty list, which is
    // also what a number without a stored reply gets.
    struct Raspuns
    {
        QList<GrupChei> grupuri;
        QString eroare; // non-empty: the request fails with it
    };

    int incarcari = 0; // list requests started
    // Written when the request arrives, before any wait or failure, so a refused delete is
    // recorded too.
    QList<QString> stergeri;
    QList<QStringList> salvari; // group, ID, secret
    // Keyed by request number, starting at 1. It is read when the request wakes, so a reply can be
    // stored or changed until the release.
    QHash<int, Raspuns> raspunsuriLista;
    // Empty means success. Like eroareSalvare it is read once the gate is open, so it can be set
    // while the request waits.
    QString eroareStergere;
    QString eroareSalvare;
    // Deletes and saves pass at once unless a test closes their gate beforehand. List requests are
    // the other way round and wait until their number is opened.
    bool stergereLibera = true;
    bool salvareLibera = true;

    // A waiting request wakes on the next turn of the event loop; these return once it has.
    void raspundeListei(int numar)
    {
        // The number must be in the set before the signal goes out, or the woken request would
        // find its condition still false and wait again.
        m_deschise.insert(numar);
        emit deschisa();
        QCoreApplication::processEvents();
    }
    void elibereaza()
    {
        // Opens the gates of both deletes and saves. List requests hear the signal as well, but go
        // back to waiting because their numbers are still closed.
        stergereLibera = salvareLibera = true;
        emit deschisa();
        QCoreApplication::processEvents();
    }

    // Wakes every request still waiting (and those their endings start), so that none is left
    // suspended when a test ends.
    void elibereazaTot()
    {
        stergereLibera = salvareLibera = true;
        // A finished save or delete can start a reload, which is a new request with a new number.
        // Each round reads incarcari afresh and opens those too; ten rounds bound the loop.
        for (int runda = 0; runda < 10; ++runda) {
            for (int numar = 1; numar <= incarcari; ++numar)
                m_deschise.insert(numar);
            emit deschisa();
            QCoreApplication::processEvents();
        }
    }

    // The functions hold a plain pointer to this server, so it has to outlive the screen or sheet
    // that uses them and the requests still suspended.
    CheiProprii::Servicii servicii()
    {
        CheiProprii::Servicii s;
        s.aduce = [this] { return aduce(); };
        s.sterge = [this](const QString &grup) { return sterge(grup); };
        s.salveaza = [this](const QString &g, const QString &id, const QString &secret) { return salveaza(g, id, secret); };
        return s;
    }

signals:
    void deschisa();

private:
    QCoro::Task<QList<GrupChei>> aduce()
    {
        // The number is fixed in a local before the first wait, because incarcari goes on growing
        // while this request is suspended.
        const int numar = ++incarcari;
        // A loop and not a single wait: one signal wakes all the requests, and those it wasn't
        // meant for must go back to sleep. With requests 1 and 2 waiting, raspundeListei(2) lets
        // just the second one through.
        while (!m_deschise.contains(numar))
            co_await qCoro(this, &ServerCheiDeTest::deschisa);
        const Raspuns r = raspunsuriLista.value(numar);
        if (!r.eroare.isEmpty())
            throw EroareConexiune(r.eroare);
        co_return r.grupuri;
    }
    // The parameters are taken by value so that they live in the coroutine's own frame. A
    // reference could dangle once the caller has returned and this is still waiting.
    QCoro::Task<> sterge(QString grup)
    {
        stergeri << grup;
        while (!stergereLibera)
            co_await qCoro(this, &ServerCheiDeTest::deschisa);
        if (!eroareStergere.isEmpty())
            throw EroareConexiune(eroareStergere);
    }
    QCoro::Task<> salveaza(QString grup, QString id, QString secret)
    {
        // Recorded before the gate, which lets a test check what was sent while the save is still
        // under way.
        salvari << QStringList{grup, id, secret};
        while (!salvareLibera)
            co_await qCoro(this, &ServerCheiDeTest::deschisa);
        if (!eroareSalvare.isEmpty())
            throw EroareConexiune(eroareSalvare);
    }

    // Numbers are added and not taken out, so a number opened ahead of its request lets that
    // request through without a wait.
    QSet<int> m_deschise;
};

// Keeps the order of the screen's list, so comparing the result checks the order as well as the
// content.
QStringList cheiGrupuri(const CheiProprii &ecran)
{
    QStringList chei;
    for (const GrupChei &g : ecran.grupuri())
        chei << g.grup;
    return chei;
}

// A label that doesn't exist gives an empty string, so a wrong name shows up as a failed
// comparison. The row itself must exist.
QString textDin(QWidget *rand, const QString &nume)
{
    auto *l = rand->findChild<QLabel *>(nume);
    return l ? l->text() : QString();
}

// Gives null when the row has no such button, which the row test uses to check that there is
// nothing to delete.
QPushButton *butonDin(QWidget *rand, const QString &nume)
{
    return rand->findChild<QPushButton *>(nume);
}

} // namespace

// The own-keys screen and its editor sheet, driven as a person would against a server whose
// replies the test releases in the order it wants.
class TestCheiProprii : public QObject
{
    Q_OBJECT

    ServerCheiDeTest *m_server = nullptr;

    // A screen shown in a window, its first load answered with `grupuri`.
    std::unique_ptr<CheiProprii> ecranCu(const QList<GrupChei> &grupuri)
    {
        // Stored under 1, so this works only while the server has had no request yet. The next
        // reload in the same test is number 2.
        m_server->raspunsuriLista.insert(1, {grupuri, {}});
        auto ecran = std::make_unique<CheiProprii>(m_server->servicii());
        ecran->resize(760, 560);
        // Showing the screen is what starts the first load; the line below answers it.
        ecran->show();
        m_server->raspundeListei(1);
        return ecran;
    }

private slots:
    void init()
    {
        m_server = new ServerCheiDeTest;
    }
    void cleanup()
    {
        // Suspended requests still point at the server, so they have to run to their end before it
        // is deleted. The screens are locals of the tests and are already gone by now.
        m_server->elibereazaTot();
        delete m_server;
    }

    void randulSpuneCeCheiAreGrupul_data()
    {
        QTest::addColumn<std::optional<QString>>("clientId");
        QTest::addColumn<std::optional<bool>>("verificat");
        QTest::addColumn<QString>("stare");
        QTest::addColumn<QString>("linieId"); // empty: none
        QTest::addColumn<QString>("editare");

        // Without a client ID the verified flag has no say: it is true here and the row still
        // names the Corvalina applications.
        QTest::newRow("fără chei") << std::optional<QString>() << std::optional<bool>(true) << "Aplicațiile Corvalina"
                                   << QString() << "Pune cheile";
        QTest::newRow("verificate") << std::optional<QString>("77-ăș🇷🇴") << std::optional<bool>(true) << "Cheile tale"
                                    << "ID 77-ăș🇷🇴" << "Schimbă";
        QTest::newRow("neverificate") << std::optional<QString>("77") << std::optional<bool>(false)
                                      << "Cheile tale, încă neverificate" << "ID 77" << "Schimbă";
        // An unknown check is shown like a failed one, so keys are called verified only on a
        // definite yes.
        QTest::newRow("verificare necunoscută") << std::optional<QString>("77") << std::optional<bool>()
                                                << "Cheile tale, încă neverificate" << "ID 77" << "Schimbă";
    }

    void randulSpuneCeCheiAreGrupul()
    {
        QFETCH(std::optional<QString>, clientId);
        QFETCH(std::optional<bool>, verificat);
        QFETCH(QString, stare);
        QFETCH(QString, linieId);
        QFETCH(QString, editare);
        auto ecran = ecranCu({grupDeTest("tiktok", "TikTok 👍🏽", clientId, verificat)});
        QWidget *rand = ecran->rand("tiktok");
        QVERIFY(rand);
        QCOMPARE(textDin(rand, "stare"), stare);
        auto *id = rand->findChild<QLabel *>("id");
        // The ID label is absent without own keys, not merely empty; the delete button below
        // follows the same rule.
        QCOMPARE(id != nullptr, !linieId.isEmpty());
        if (id)
            QCOMPARE(id->toolTip(), linieId);
        QCOMPARE(butonDin(rand, "sterge") != nullptr, clientId.has_value());
        QCOMPARE(butonDin(rand, "editeaza")->text(), editare);
    }

    // A load started on show that ends after the save's reload must not put the old state back.
    void oIncarcareVecheNuAcoperaUnaNoua()
    {
        const GrupChei inainte = grupDeTest("google", "Google 🇷🇴");
        const GrupChei dupa = grupDeTest("google", "Google 🇷🇴", QStringLiteral("123.apps"), false);
        m_server->raspunsuriLista.insert(1, {{inainte}, {}});
        m_server->raspunsuriLista.insert(2, {{dupa}, {}});
        CheiProprii ecran(m_server->servicii());
        ecran.show();
        // The load has started but its reply is held, so the reload below overtakes it.
        QCOMPARE(m_server->incarcari, 1); // held back

        ecran.incarca(); // the reload after a save
        m_server->raspundeListei(2);
        QCOMPARE(ecran.grupuri(), QList<GrupChei>{dupa});
        // Request 1 ends after request 2 has been applied. Taking its list would show the group
        // without the keys just saved.
        m_server->raspundeListei(1); // the late reply, forced last
        QCOMPARE(ecran.grupuri(), QList<GrupChei>{dupa});
        QCOMPARE(textDin(ecran.rand("google"), "stare"), QStringLiteral("Cheile tale, încă neverificate"));

        // In the other order both are applied, the newer last.
        m_server->raspunsuriLista.insert(3, {{inainte}, {}});
        m_server->raspunsuriLista.insert(4, {{dupa}, {}});
        // Two loads are under way at once, numbers 3 and 4.
        ecran.incarca();
        ecran.incarca();
        m_server->raspundeListei(3);
        // Reply 3 is applied although 4 is already under way. A reply is dropped for being older
        // than the one last applied, not for failing to be the latest request.
        QCOMPARE(ecran.grupuri(), QList<GrupChei>{inainte});
        m_server->raspundeListei(4);
        QCOMPARE(ecran.grupuri(), QList<GrupChei>{dupa});
    }

    void oIncarcareTerminataDupaPlecareNuSeAplica()
    {
        m_server->raspunsuriLista.insert(1, {{grupDeTest("facebook", "Facebook")}, {}});
        CheiProprii ecran(m_server->servicii());
        ecran.show();
        // Hidden while the request still waits, so the reply reaches a screen nobody is looking at
        // and its list must stay empty.
        ecran.hide();
        m_server->raspundeListei(1);
        QVERIFY(ecran.grupuri().isEmpty());
        // Shown again, it loads anew.
        m_server->raspunsuriLista.insert(2, {{grupDeTest("facebook", "Facebook")}, {}});
        ecran.show();
        m_server->raspundeListei(2);
        QCOMPARE(cheiGrupuri(ecran), QStringList{"facebook"});
    }

    void oIncarcareEsuataPastreazaListaPanaLaUnaReusita()
    {
        auto ecran = ecranCu({grupDeTest("telegram", "Telegram")});
        auto *eroare = ecran->findChild<QLabel *>("eroare");
        QVERIFY(eroare->isHidden());

        m_server->raspunsuriLista.insert(2, {{}, QStringLiteral("Serverul nu a răspuns. Încearcă din nou.")});
        ecran->incarca();
        m_server->raspundeListei(2);
        // A failed load changes the message and leaves the rows, so the person doesn't lose the
        // list to a server that didn't answer.
        QCOMPARE(cheiGrupuri(*ecran), QStringList{"telegram"});
        QCOMPARE(ecran->eroare(), std::optional<QString>("Serverul nu a răspuns. Încearcă din nou."));
        QVERIFY(!eroare->isHidden());
        QCOMPARE(eroare->text(), QStringLiteral("Serverul nu a răspuns. Încearcă din nou."));
        // Plain text, so that markup in a server's message is shown as characters instead of being
        // rendered.
        QCOMPARE(eroare->textFormat(), Qt::PlainText);

        // A successful empty list is a real answer: it clears the rows and takes the error away,
        // unlike the failure above.
        m_server->raspunsuriLista.insert(3, {{}, {}});
        ecran->incarca();
        m_server->raspundeListei(3);
        QVERIFY(ecran->grupuri().isEmpty());
        QVERIFY(!ecran->eroare());
        QVERIFY(eroare->isHidden());
    }

    void stergereaCereConfirmare_data()
    {
        QTest::addColumn<bool>("confirma");
        QTest::addColumn<QString>("eroareServer");
        QTest::newRow("renunță") << false << QString();
        QTest::newRow("șterge") << true << QString();
        QTest::newRow("șterge, refuzat") << true << QStringLiteral("Cheile nu au putut fi șterse 🇷🇴.");
    }

    void stergereaCereConfirmare()
    {
        QFETCH(bool, confirma);
        QFETCH(QString, eroareServer);
        // The ampersand in the name has to reach the question unchanged; the expected text below
        // contains it as it stands.
        const GrupChei grup = grupDeTest("facebook", "Meta & Facebook", QStringLiteral("1093"), true);
        auto ecran = ecranCu({grup});
        m_server->eroareStergere = eroareServer;
        // The state after the delete, the same group without a client ID. It is used only if the
        // delete succeeds and the screen loads again.
        m_server->raspunsuriLista.insert(2, {{grupDeTest("facebook", "Meta & Facebook")}, {}});

        butonDin(ecran->rand("facebook"), "sterge")->click();
        QMessageBox *dialog = ecran->confirmare();
        QVERIFY(dialog);
        QCOMPARE(ecran->deSters(), std::optional<GrupChei>(grup));
        QCOMPARE(dialog->text(), QStringLiteral("Ștergi cheile tale pentru Meta & Facebook?"));
        QCOMPARE(dialog->informativeText(),
                 QStringLiteral("Firmele conectate cu aceste chei nu mai pot publica până le conectezi din nou."));
        // Return keeps the keys.
        QCOMPARE(dialog->defaultButton()->text(), QStringLiteral("Renunță"));
        // Finds the button by its text, so the wording of both choices is tested along with what
        // they do.
        for (QAbstractButton *b : dialog->buttons())
            if (b->text() == (confirma ? QStringLiteral("Șterge") : QStringLiteral("Renunță")))
                b->click();
        // The dialog goes away on a later turn of the event loop, hence the waiting check.
        // deSters() must be empty too, or the screen would still hold a group to delete.
        QTRY_VERIFY(!ecran->confirmare());
        QVERIFY(!ecran->deSters());

        if (!confirma) {
            QVERIFY(m_server->stergeri.isEmpty());
            return;
        }
        QCOMPARE(m_server->stergeri, QList<QString>{"facebook"});
        // A refused delete leaves the keys in place on the server, so the old list is still right:
        // the error is shown and no request 2 is made.
        if (!eroareServer.isEmpty()) {
            QCOMPARE(ecran->eroare(), std::optional<QString>(eroareServer));
            QCOMPARE(m_server->incarcari, 1); // not reloaded
            QCOMPARE(ecran->grupuri(), QList<GrupChei>{grup});
            return;
        }
        // The screen asked for the new list by itself; the reply is held until the next line.
        QCOMPARE(m_server->incarcari, 2);
        m_server->raspundeListei(2);
        QCOMPARE(textDin(ecran->rand("facebook"), "stare"), QStringLiteral("Aplicațiile Corvalina"));
    }

    void editorulPornesteCuIdSiFaraSecret()
    {
        const GrupChei grup = grupDeTest("google", "Google", QStringLiteral("123.apps"), true,
                                         {"https://a.ro/youtube", "https://a.ro/googleBusiness"});
        auto ecran = ecranCu({grup});
        ecran->setPalette(Tema::paletaIntunecata(ecran->palette()));
        butonDin(ecran->rand("google"), "editeaza")->click();
        EditorChei *editor = ecran->editor();
        QVERIFY(editor);
        QCOMPARE(ecran->deEditat(), std::optional<GrupChei>(grup));
        QCOMPARE(editor->campId()->text(), QStringLiteral("123.apps"));
        // The sheet shows the stored ID but starts without a secret. Save therefore stays off
        // until a secret is typed, even when only the ID is to be changed.
        QVERIFY(editor->campSecret()->text().isEmpty());
        QCOMPARE(editor->campSecret()->echoMode(), QLineEdit::Password);
        QVERIFY(!editor->butonSalveaza()->isEnabled());
        Capturi::fa(editor, QStringLiteral("editor-chei"));

        // Escape closes the sheet without a request.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!ecran->editor());
        QVERIFY(!ecran->deEditat());
        QVERIFY(m_server->salvari.isEmpty());
    }

    void salvareaCereAmbeleCampuri_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<bool>("activ");
        QTest::newRow("ambele") << "id" << "s" << true;
        QTest::newRow("fără secret") << "id" << "" << false;
        // White space alone counts as empty, in either field.
        QTest::newRow("secret din spații") << "id" << " \t " << false;
        QTest::newRow("id din spații") << "  " << "secret" << false;
    }

    void salvareaCereAmbeleCampuri()
    {
        QFETCH(QString, id);
        QFETCH(QString, secret);
        QFETCH(bool, activ);
        // The sheet stands alone here, without the screen, and gets just the server's save
        // function.
        EditorChei editor(grupDeTest("tiktok", "TikTok"), {}, m_server->servicii().salveaza);
        editor.show();
        editor.campId()->setText(id);
        editor.campSecret()->setText(secret);
        QCOMPARE(editor.butonSalveaza()->isEnabled(), activ);
        // Return saves only when Save is enabled.
        QTest::keyClick(editor.campSecret(), Qt::Key_Return);
        // The save is recorded as soon as it is called, so the count is right without waiting for
        // it to finish. A 0 shows that Return didn't get round the disabled button.
        QCOMPARE(m_server->salvari.size(), activ ? 1 : 0);
    }

    void salvareaReusitaReincarcaInainteDeInchidere()
    {
        const GrupChei grup = grupDeTest("tiktok", "TikTok 👍🏽");
        auto ecran = ecranCu({grup});
        butonDin(ecran->rand("tiktok"), "editeaza")->click();
        // Becomes null when the sheet is destroyed, which is how the end of the test sees that it
        // closed. A plain pointer would dangle.
        QPointer<EditorChei> editor = ecran->editor();
        // Spaces and a tab around both values must be gone in the request: the ID is expected as
        // "aw-ăș-42".
        editor->campId()->setText(QStringLiteral("  aw-ăș-42 "));
        editor->campSecret()->setText(QStringLiteral("\tsecret 🇷🇴 "));
        // Holds the save, so that the busy state can be seen: the changed button text, and Save
        // switched off against a second request.
        m_server->salvareLibera = false;
        QTest::keyClick(editor->campSecret(), Qt::Key_Return);
        QVERIFY(editor->seSalveaza());
        QCOMPARE(editor->butonSalveaza()->text(), QStringLiteral("Se salvează…"));
        QVERIFY(!editor->butonSalveaza()->isEnabled());
        QCOMPARE(m_server->salvari, (QList<QStringList>{{"tiktok", "aw-ăș-42", "secret 🇷🇴"}}));

        // Stored before the release, because the end of the save starts request 2 straight away.
        m_server->raspunsuriLista.insert(2, {{grupDeTest("tiktok", "TikTok 👍🏽", QStringLiteral("aw-ăș-42"), false)}, {}});
        m_server->elibereaza();
        // The secret is gone at once; the sheet stays until the list behind it has reloaded.
        QVERIFY(editor->campSecret()->text().isEmpty());
        QVERIFY(editor->isVisible());
        QCOMPARE(m_server->incarcari, 2);
        m_server->raspundeListei(2);
        QTRY_VERIFY(!editor);
        QVERIFY(!ecran->deEditat());
        QCOMPARE(textDin(ecran->rand("tiktok"), "stare"), QStringLiteral("Cheile tale, încă neverificate"));
    }

    void salvareaEsuataLasaFoaiaDeschisa()
    {
        EditorChei editor(grupDeTest("tiktok", "TikTok"), {}, m_server->servicii().salveaza);
        editor.show();
        QTest::keyClicks(editor.campId(), QStringLiteral("id"));
        QTest::keyClicks(editor.campSecret(), QStringLiteral("secret"));
        // The tags are there to show that the message is kept and displayed letter by letter.
        m_server->eroareSalvare = QStringLiteral("<b>Cheile</b> nu au fost primite.");
        // The gate is open, so the save fails within the click itself and the checks below need no
        // wait.
        editor.butonSalveaza()->click();
        QCOMPARE(editor.eroare(), std::optional<QString>("<b>Cheile</b> nu au fost primite."));
        auto *eroare = editor.findChild<QLabel *>("eroare");
        QVERIFY(eroare->isVisible());
        QCOMPARE(eroare->textFormat(), Qt::PlainText);
        QVERIFY(editor.isVisible());
        // Both fields survive a failure, so the person can try again without typing the secret
        // once more; a successful save empties it.
        QCOMPARE(editor.campSecret()->text(), QStringLiteral("secret"));
        QVERIFY(editor.butonSalveaza()->isEnabled());
        QCOMPARE(editor.butonSalveaza()->text(), QStringLiteral("Salvează"));
    }

    // Closing the sheet does not stop a save already sent: the list still reloads.
    void oSalvareDupaRenuntareTotReincarca()
    {
        auto ecran = ecranCu({grupDeTest("tiktok", "TikTok")});
        butonDin(ecran->rand("tiktok"), "editeaza")->click();
        QPointer<EditorChei> editor = ecran->editor();
        QTest::keyClicks(editor->campId(), QStringLiteral("id"));
        QTest::keyClicks(editor->campSecret(), QStringLiteral("secret"));
        // The save is sent and held, then the sheet is closed. The sheet must be gone before the
        // reply arrives, so the reload can't depend on it being alive.
        m_server->salvareLibera = false;
        editor->butonSalveaza()->click();
        editor->butonRenunta()->click();
        QTRY_VERIFY(!editor);
        m_server->elibereaza();
        // Request 2 has started and is left unanswered here; cleanup() brings it to its end.
        QCOMPARE(m_server->incarcari, 2);
    }

    void adreseleDeIntoarcere_data()
    {
        QTest::addColumn<QStringList>("adrese");
        QTest::addColumn<QString>("eticheta");
        const QString una = QStringLiteral("Adresa de întoarcere (o pui în aplicația ta)");
        // Without any address the label keeps the singular form; the plural begins at two.
        QTest::newRow("niciuna") << QStringList() << una;
        QTest::newRow("una") << QStringList{"https://api.corvalina.ro/oauth/tiktok"} << una;
        QTest::newRow("două") << QStringList{"https://a.ro/1", "https://a.ro/2"}
                              << QStringLiteral("Adresele de întoarcere (le pui în aplicația ta)");
    }

    void adreseleDeIntoarcere()
    {
        QFETCH(QStringList, adrese);
        QFETCH(QString, eticheta);
        EditorChei editor(grupDeTest("google", "Google", std::nullopt, std::nullopt, adrese), {}, {});
        // The label is searched for by its text among all the labels of the sheet.
        bool gasita = false;
        for (QLabel *l : editor.findChildren<QLabel *>())
            gasita |= l->text() == eticheta;
        QVERIFY(gasita);
        QCOMPARE(editor.butoaneCopiere().size(), adrese.size());
    }

    void copiereaMutaCopiat()
    {
        const QStringList adrese{"https://a.ro/🇷🇴/1", "https://a.ro/2"};
        EditorChei editor(grupDeTest("google", "Google", std::nullopt, std::nullopt, adrese), {}, {});
        // Reads the buttons again at each call, so it shows their texts after the latest click.
        auto texte = [&] {
            QStringList t;
            for (QPushButton *b : editor.butoaneCopiere())
                t << b->text();
            return t;
        };
        QCOMPARE(texte(), QStringList({"Copiază", "Copiază"}));
        // The second address is copied first, then the first one. The mark has to move, so that
        // "Copiat" stands only beside the address now on the clipboard.
        editor.butoaneCopiere().at(1)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), adrese.at(1));
        QCOMPARE(texte(), QStringList({"Copiază", "Copiat"}));
        editor.butoaneCopiere().at(0)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), adrese.at(0));
        QCOMPARE(texte(), QStringList({"Copiat", "Copiază"}));
    }

    // Looked at by a person: the section on the dotted background, dark.
    void capturaEcranului()
    {
        FundalPuncte fundal;
        fundal.setPalette(Tema::paletaIntunecata(fundal.palette()));
        fundal.resize(820, 560);
        auto *stiva = new QVBoxLayout(&fundal);
        stiva->setContentsMargins(28, 24, 28, 24);
        m_server->raspunsuriLista.insert(1, {{grupDeTest("google", "Google (YouTube și profilul de firmă)",
                                                         QStringLiteral("418205736912-kq3v7dm2bt0x5ls9.apps.googleusercontent.com"), true),
                                              grupDeTest("facebook", "Meta (pagini Facebook)", QStringLiteral("1093847562018374"), false),
                                              grupDeTest("telegram", "Telegram")},
                                             {}});
        // Adding it to the layout makes it a child of fundal, which destroys it at the end of the
        // test.
        auto *ecran = new CheiProprii(m_server->servicii());
        stiva->addWidget(ecran);
        stiva->addStretch(1);
        // The shared frame is given the same 820 by 560 as the window, before the window is first
        // shown.
        CadruFundal::instanta().seteaza(QRectF(0, 0, 820, 560));
        // Showing the window shows the screen inside it too, and that starts load 1, answered on
        // the next line.
        fundal.show();
        m_server->raspundeListei(1);
        QCOMPARE(cheiGrupuri(*ecran), QStringList({"google", "facebook", "telegram"}));
        // New rows show, and the layout settles, on the next turn of the event loop.
        QTRY_VERIFY(ecran->rand("google")->isVisible());
        // Delivers the pending layout requests at once, so that the picture is taken with the rows
        // in their final places.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        Capturi::fa(&fundal, QStringLiteral("chei-proprii"));
    }
};

// Two classes here have Q_OBJECT, the fake server with its signal and the test with its slots.
// Both need the moc output included below.
CORVALINA_TEST_MAIN(TestCheiProprii)
#include "tst_cheiproprii.moc"
