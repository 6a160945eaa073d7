/*
 * Drives ContentView, the root that chooses between sign-in, folder choice, opening screen and
 * main view, by changing the account, the settings and the selection and then reading which
 * screen, business and section result. ContDeTest plays the account, and servicii() supplies
 * callbacks that write to m_jurnal, so cases can check which services were called and in what
 * order. vedere() joins these over the store that init() opens afresh. Settings, lock state,
 * drafts and notification routes are shared by the whole process: cases set them before building
 * the view to test a start, and afterwards to test its reaction.
 */
#include "app/memorieciorna.h"
#include "app/stareblocare.h"
#include "app/views/contentview.h"
#include "app/views/corvalinasocialapp.h"
#include "app/views/ecrandeschidere.h"
#include "app/views/ecranlogare.h"
#include "app/views/paginafirma.h"
#include "calendar/starecalendar.h"
#include "calendar/views/calendarcampanii.h"
#include "editor/schitapostare.h"
#include "mediudetest.h"
#include "model/ciornapostare.h"
#include "model/depozitfirme.h"
#include "model/firma.h"
#include "model/navigare.h"
#include "notifications/istoricnotificari.h"
#include "notifications/rutenotificari.h"
#include "notifications/views/notificarifirma.h"
#include "platform/setari.h"
#include "seifpindetest.h"
#include "server/contaplicatie.h"
#include "server/demo.h"
#include "style/meniusectiuni.h"

#include <QEnterEvent>
#include <QFile>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPushButton>
#include <QTemporaryDir>
#include <stdexcept>

using Ecran = Rutare::Ecran;

namespace {

// An account whose flags the test sets, recording what the screens ask of it.
class ContDeTest : public ContAplicatie
{
public:
    bool conectat() const override { return m_conectat; }
    bool seLogheaza() const override { return m_seLogheaza; }
    QString problema() const override { return m_problema; }
    // Records the ids it is given, then clears the problem and raises the signing-in flag, which
    // the login screen must show. It never marks the account as connected; a case does that itself
    // through setConectat().
    QCoro::Task<> intraCuApple(QList<QUuid> firme) override
    {
        intrari << firme;
        setProblema({});
        setSeLogheaza(true);
        co_return;
    }
    // Each call adds one entry, so the size of legate tells how many times the entry tasks were
    // started.
    QCoro::Task<> legaFirmele(QList<QUuid> firme) override
    {
        legate << firme;
        co_return;
    }

    // std::exchange stores the new value before the comparison, so a slot that reads conectat()
    // during the signal sees the new state. Setting the same value again emits nothing. The two
    // setters below work alike.
    void setConectat(bool v)
    {
        if (std::exchange(m_conectat, v) != v)
            emit conectatChanged();
    }
    void setSeLogheaza(bool v)
    {
        if (std::exchange(m_seLogheaza, v) != v)
            emit seLogheazaChanged();
    }
    void setProblema(const QString &v)
    {
        if (std::exchange(m_problema, v) != v)
            emit problemaChanged();
    }

    // One inner list per call, holding the ids passed in that call.
    QList<QList<QUuid>> intrari;
    QList<QList<QUuid>> legate;

private:
    bool m_conectat = false;
    bool m_seLogheaza = false;
    QString m_problema;
};

// Grabs to look at, when CORVALINA_CAPTURI names a folder.
void salveaza(QWidget *w, const QString &nume)
{
    const QString folder = qEnvironmentVariable("CORVALINA_CAPTURI");
    if (folder.isEmpty())
        return;
    w->resize(1280, 800);
    // QVERIFY returns only from this helper; the calling case is marked as failed but goes on.
    QVERIFY(w->grab().save(QStringLiteral("%1/%2.png").arg(folder, nume)));
}

} // namespace

class TestContentView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Reopened for each case. Views receive it by reference, so it must not be reset while one of
    // them is alive.
    std::unique_ptr<DepozitFirme> m_depozit;
    ContDeTest m_cont;
    QStringList m_jurnal;

    // Inserts a business that has only a name. The view need not select it: which business comes
    // first depends on name order, not on the order of these calls.
    Firma *adauga(const QString &nume)
    {
        auto *f = new Firma(nume, {});
        m_depozit->insereaza(f);
        return f;
    }

    // Fills in the callbacks that most cases need. A case may replace one in its copy, set it to
    // null, or add those left unset here, such as the opening screen or the folder preparation.
    ServiciiRadacina servicii()
    {
        ServiciiRadacina s;
        s.paginaFirma = &CorvalinaSocialApp::paginaFirma;
        s.firmaNoua = &CorvalinaSocialApp::firmaNoua;
        // The journal line comes before the exception, so a case can count the attempt and also
        // check that the failure does not stop the deletion.
        s.stergeFirmaDinSeif = [this](QUuid) {
            m_jurnal << "seif";
            throw std::runtime_error("keyring");
        };
        s.noteazaDeschidereaFirmei = [this](Firma *f) { m_jurnal << "deschisa:" + f->nume(); };
        // A QCoro task starts running when called, and this one never waits, so its journal line
        // is already written when the call returns.
        s.prelungesteInstagram = [this](QUuid id) -> QCoro::Task<> {
            m_jurnal << "instagram:" + numeDupaId(id);
            co_return;
        };
        s.prelungesteThreads = [this](QUuid id) -> QCoro::Task<> {
            m_jurnal << "threads:" + numeDupaId(id);
            co_return;
        };
        // Just the id cu-firma leads to a business, the last in the store; another id stands for a
        // notice that belongs to none.
        s.firmaDinIstoric = [this](const QString &id) -> std::optional<QUuid> {
            if (id == "cu-firma")
                return m_depozit->firme().last()->idSeif();
            return std::nullopt;
        };
        s.schimbaEvidentiat = [this](const QString &id) { m_jurnal << "evidentiat:" + id; };
        return s;
    }

    // Derives the expected journal of a folder change from that of a full start, by keeping only
    // the folder lines.
    static QStringList foldereDin(const QStringList &jurnal) { return jurnal.filter("folder:"); }

    // Turns an id received by a service back into a name, so that expected journals can be written
    // as text. An unknown id gives an empty string.
    QString numeDupaId(const QUuid &id) const
    {
        for (Firma *f : m_depozit->firme())
            if (f->idSeifSalvat() == id)
                return f->nume();
        return {};
    }

    std::unique_ptr<ContentView> vedere(ContentView::Build build = {}, Navigare *navigare = nullptr)
    {
        // Shared by all cases that pass no history of their own, so it carries places over from
        // earlier ones. A case that checks steps back and forward must pass its own Navigare,
        // declared before the view so that it outlives it.
        static Navigare comuna;
        return std::make_unique<ContentView>(*m_depozit, m_cont, servicii(), build, navigare ? *navigare : comuna);
    }

private slots:
    void init()
    {
        // The random file name gives every case, and every data row, an empty store inside the one
        // temporary folder.
        m_depozit = std::make_unique<DepozitFirme>(m_dir.filePath(QUuid::createUuid().toString() + ".sqlite"));
        // These settings decide the screen and the first section. Others are not cleared here, so
        // a case that writes one, such as demoAjutor, has to remove it itself.
        for (const char *cheie : {"folderPrincipal", "cerePin", "ultimaSectiune"})
            Setari::instanta().sterge(cheie);
        // The setters may emit, but no view listens at this point; the records are cleared after
        // them so that the case starts with empty lists.
        m_cont.setConectat(false);
        m_cont.setSeLogheaza(false);
        m_cont.setProblema({});
        m_cont.intrari.clear();
        m_cont.legate.clear();
        m_jurnal.clear();
    }

    // Runs after the case has returned, when its local views are already destroyed.
    void cleanup() { m_depozit.reset(); }

    void ecranulDeLogare_data()
    {
        QTest::addColumn<bool>("seLogheaza");
        QTest::addColumn<QString>("problema");
        QTest::addColumn<QString>("buton");
        QTest::newRow("inactiv") << false << QString() << "Continuă cu Apple";
        // The text holds markup, to show that it is displayed literally, and is long enough to
        // wrap past one line of the box.
        QTest::newRow("dupa o eroare") << false
                                       << "Serverul nu a trimis logarea. Încearcă din nou. <b>nu e HTML</b> și un text "
                                          "destul de lung cât să treacă pe al doilea rând al casetei."
                                       << "Continuă cu Apple";
        QTest::newRow("se logheaza") << true << QString() << "Se deschide Apple…";
    }
    void ecranulDeLogare()
    {
        QFETCH(bool, seLogheaza);
        QFETCH(QString, problema);
        QFETCH(QString, buton);
        adauga("Brutăria");
        auto cv = vedere();
        QCOMPARE(cv->ecran(), Ecran::logare);
        EcranLogare *ecran = cv->ecranLogare();
        // Measured while the message is still empty, for the height check further down.
        const int inaltimeGoala = ecran->mesaj()->sizeHint().height();
        m_cont.setSeLogheaza(seLogheaza);
        m_cont.setProblema(problema);
        QCOMPARE(ecran->buton()->text(), buton);
        QCOMPARE(ecran->buton()->isEnabled(), !seLogheaza);
        QCOMPARE(ecran->mesaj()->text(), problema);
        QCOMPARE(ecran->mesaj()->textFormat(), Qt::PlainText);
        QVERIFY(ecran->mesaj()->minimumHeight() >= 44);
        // Exactly 44 is required only if the empty message fits in 44. With a larger font the
        // minimum may exceed it, and then only the lower bound above applies.
        QVERIFY(inaltimeGoala <= 44 || ecran->mesaj()->minimumHeight() == 44);
        salveaza(cv.get(), QStringLiteral("i10-logare-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    void clicPornesteLogareaOSinguraData()
    {
        Firma *f = adauga("Brutăria");
        auto cv = vedere();
        // An old problem is put in place so that its disappearance on the click can be seen.
        m_cont.setProblema("eroare veche");
        ButonApple *buton = cv->ecranLogare()->buton();
        // The view is never shown and so never laid out; the button needs a real size because
        // mouseClick() aims at its middle.
        buton->resize(buton->sizeHint());
        QTest::mouseClick(buton, Qt::LeftButton);
        // One call, with a list of one id. The next check shows that the id is a real one, already
        // saved with the business by the time sign-in begins.
        QCOMPARE(m_cont.intrari, QList<QList<QUuid>>({{f->idSeifSalvat()}}));
        QVERIFY(!f->idSeifSalvat().isNull());
        // The message box empties at once; the button stops taking clicks.
        QCOMPARE(cv->ecranLogare()->mesaj()->text(), QString());
        // The first click left the signing-in flag raised, so this one must find the button
        // disabled and record no second call.
        QTest::mouseClick(buton, Qt::LeftButton);
        QCOMPARE(m_cont.intrari.size(), 1);
        QCOMPARE(buton->scara(), 1.0);
    }

    void rutareaUrmeazaContulSiSetarile()
    {
        adauga("Brutăria");
        adauga("Atelier");
        auto cv = vedere();
        QCOMPARE(cv->ecran(), Ecran::logare);
        m_cont.setConectat(true);
        QCOMPARE(cv->ecran(), Ecran::alegereFolder);
        salveaza(cv.get(), "i10-alegere-folder");
        // Text inherits the root's letter spacing; a title keeps it under its own font.
        for (const QLabel *eticheta : cv->ecranCurent()->findChildren<QLabel *>())
            if (!eticheta->text().isEmpty())
                QVERIFY(std::abs(eticheta->font().letterSpacing() - 0.3) < 0.01);
        // A PIN requirement does not overtake the folder choice: without a main folder the screen
        // stays where it is.
        Setari::instanta().seteaza("cerePin", true);
        QCOMPARE(cv->ecran(), Ecran::alegereFolder);
        // With the account connected and the folder known, the PIN is the last thing between the
        // user and the main view.
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        QCOMPARE(cv->ecran(), Ecran::deschidere);
        QCOMPARE(m_cont.legate.size(), 1); // the tasks of the opening screen started
        adauga("Cofetăria");
        QCOMPARE(cv->ecran(), Ecran::deschidere);
        QCOMPARE(m_cont.legate.size(), 1); // a new business does not restart them
        Setari::instanta().seteaza("cerePin", false);
        QCOMPARE(cv->ecran(), Ecran::principal);
        QCOMPARE(m_cont.legate.size(), 1); // and kept running
        // Atelier was added second but is selected, since the choice follows name order.
        QCOMPARE(cv->selectata()->nume(), QStringLiteral("Atelier"));
        salveaza(cv.get(), "i10-principal");
        // Signing out leaves the folder and the PIN setting alone, so signing in again leads
        // straight to the main view without passing the folder choice.
        m_cont.setConectat(false);
        QCOMPARE(cv->ecran(), Ecran::logare);
        m_cont.setConectat(true);
        QCOMPARE(cv->ecran(), Ecran::principal);
        QCOMPARE(m_cont.legate.size(), 2); // signing in again starts them anew
    }

    // The folder choice names the documents folder the desktop keeps, as the file dialog shows it.
    void alegereaFolderuluiNumesteDocumenteleDesktopului()
    {
        // QStandardPaths takes the documents folder from this file on Linux desktops. It has to be
        // written before the view is made, and its last path part, Documente, is the word expected
        // on the screen.
        const QString fisier =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/user-dirs.dirs");
        QFile dirs(fisier);
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Documente\"\n");
        dirs.close();
        m_cont.setConectat(true);
        auto cv = vedere();
        QCOMPARE(cv->ecran(), Ecran::alegereFolder);
        // Removed before the check of the text, so a failure there does not leave the file behind
        // for later cases.
        QFile::remove(fisier);
        QStringList texte;
        for (const QLabel *eticheta : cv->ecranCurent()->findChildren<QLabel *>())
            texte << eticheta->text();
        QVERIFY2(texte.join(u'\n').contains(QStringLiteral("Poate fi în Documente, pe un hard extern")),
                 qPrintable(texte.join(u'\n')));
    }

    // A signed-in start straight to a business makes its page once and never the sign-in screen;
    // coming back to the main view makes one fresh page.
    void pornireaFaceOSinguraPagina()
    {
        adauga("Atelier");
        adauga("Brutăria 🥐");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        int pagini = 0;
        ServiciiRadacina s = servicii();
        // Wraps the real page factory only to count its calls; the pages themselves are the usual
        // ones.
        s.paginaFirma = [&pagini](Firma *firma, ContentView &vedere) {
            ++pagini;
            return CorvalinaSocialApp::paginaFirma(firma, vedere);
        };
        static Navigare navigare;
        auto cv = std::make_unique<ContentView>(*m_depozit, m_cont, s, ContentView::Build{}, navigare);
        QCOMPARE(cv->ecran(), Ecran::principal);
        QVERIFY(cv->selectata());
        QCOMPARE(pagini, 1);
        // The sign-in screen is made on first need, so after a signed-in start there is none.
        QVERIFY(!cv->ecranLogare());
        // Switching accounts leaves the main view for the opening screen, and unlocking returns to
        // it. That round trip costs exactly one more page, from 1 to 2.
        cv->meniuCont().schimbare();
        QCOMPARE(cv->ecran(), Ecran::deschidere);
        cv->laDeblocare(cv->selectata());
        QCOMPARE(cv->ecran(), Ecran::principal);
        QCOMPARE(pagini, 2);
        m_cont.setConectat(false);
        QCOMPARE(cv->ecran(), Ecran::logare);
        QVERIFY(cv->ecranLogare());
        QCOMPARE(cv->ecranCurent(), cv->ecranLogare());
    }

    void deblocareaNoteazaDeschidereaOdataSiRestabilesteSectiunea()
    {
        Firma *a = adauga("Atelier");
        Firma *b = adauga("Brutăria");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        Setari::instanta().seteaza("cerePin", true);
        Setari::instanta().seteaza("ultimaSectiune", "Calendar"); // names no section
        auto cv = vedere();
        QCOMPARE(cv->ecran(), Ecran::deschidere);
        QVERIFY(StareBlocare::instanta().blocat());
        QCOMPARE(cv->sectiune(), Sectiune::setari);
        // Drops what the start itself wrote, so that the next check sees only this choice and this
        // unlocking.
        m_jurnal.clear();
        // Selecting behind the opening screen and then unlocking must give one journal line
        // together, not one each.
        cv->setSelectata(b);
        cv->laDeblocare(b);
        QCOMPARE(cv->ecran(), Ecran::principal);
        QVERIFY(!StareBlocare::instanta().blocat());
        QCOMPARE(m_jurnal.filter("deschisa:"), QStringList({"deschisa:Brutăria"}));
        QCOMPARE(cv->sectiune(), Sectiune::setari);
        // Another business chosen once unlocked (a notification, a step back) is a use too, so the
        // account grid lists it first next time.
        cv->setSelectata(a);
        QCOMPARE(m_jurnal.filter("deschisa:"), QStringList({"deschisa:Brutăria", "deschisa:Atelier"}));

        // The account menu: leaving returns to the opening screen with a PIN; without one the main
        // view stays, and "switch account" always asks.
        cv->meniuCont().iesire();
        QCOMPARE(cv->ecran(), Ecran::deschidere);
        QVERIFY(StareBlocare::instanta().blocat());
        // Turning the PIN off while locked has to release the lock as well as change the screen;
        // otherwise the main view would show with blocat() still true.
        Setari::instanta().seteaza("cerePin", false);
        QCOMPARE(cv->ecran(), Ecran::principal);
        QVERIFY(!StareBlocare::instanta().blocat());
        cv->meniuCont().iesire();
        QCOMPARE(cv->ecran(), Ecran::principal);
        cv->meniuCont().schimbare();
        QCOMPARE(cv->ecran(), Ecran::deschidere);
        // Choosing an account without a PIN locks nothing.
        QVERIFY(!StareBlocare::instanta().blocat());
        // The business picked in the grid is opened once the grid gives way to it.
        m_jurnal.clear();
        // While the grid is up, a selection is only a candidate: the journal stays empty until
        // setAlegeCont(false) opens the main view.
        cv->setSelectata(b);
        QVERIFY(m_jurnal.filter("deschisa:").isEmpty());
        cv->setAlegeCont(false);
        QCOMPARE(cv->ecran(), Ecran::principal);
        QCOMPARE(m_jurnal.filter("deschisa:"), QStringList({"deschisa:Brutăria"}));
    }

    void sectiuneaSeTineMinteDoarInAfaraDemo_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("normal") << false;
        QTest::newRow("demo") << true;
    }
    void sectiuneaSeTineMinteDoarInAfaraDemo()
    {
        QFETCH(bool, demo);
        auto cv = vedere({demo, false});
        // The section changes in both rows; what differs is whether the choice is written to the
        // settings.
        cv->setSectiune(Sectiune::calendar);
        QCOMPARE(Setari::instanta().contine("ultimaSectiune"), !demo);
    }

    void stergereaFirmei()
    {
        Firma *a = adauga("Atelier");
        Firma *b = adauga("Brutăria");
        adauga("Cofetăria");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        auto cv = vedere();
        cv->setSelectata(b);
        // Called directly, without the confirmation dialog, which has its own case below.
        cv->stergeFirma(b);
        // The vault failure is ignored; the first remaining business in name order is selected.
        QCOMPARE(m_jurnal.filter("seif").size(), 1);
        QCOMPARE(m_depozit->numar(), 2);
        QCOMPARE(cv->selectata(), a);
        cv->stergeFirma(a);
        // The last business goes too, which leaves a null selection. The main view must then offer
        // the add button instead of a page.
        cv->stergeFirma(cv->selectata());
        QCOMPARE(cv->selectata(), nullptr);
        auto *titlu = cv->findChild<QLabel *>("titlu");
        QCOMPARE(titlu->text(), QStringLiteral("Nicio firmă încă"));
        // isVisible() would be false because the view was never shown; isVisibleTo() asks whether
        // the button would appear if the view did.
        QVERIFY(cv->findChild<QPushButton *>("adauga")->isVisibleTo(cv.get()));
        salveaza(cv.get(), "i10-nicio-firma");
    }

    // Through the dialog's own buttons and keys, as a user deletes a business.
    void dialogulDeStergere_data()
    {
        QTest::addColumn<QString>("actiune");
        QTest::addColumn<bool>("stearsa");
        QTest::newRow("clic pe Șterge") << "Șterge" << true;
        QTest::newRow("clic pe Anulează") << "Anulează" << false;
        QTest::newRow("Enter păstrează firma") << "Enter" << false;
        QTest::newRow("Escape") << "Escape" << false;
    }
    void dialogulDeStergere()
    {
        QFETCH(QString, actiune);
        QFETCH(bool, stearsa);
        // The empty name is the edge case of the dialog's question, whose quotation marks then
        // enclose nothing.
        Firma *f = adauga("");
        Firma *ramasa = adauga("Cofetăria 👩‍👩‍👧 Sfântu Gheorghe");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        auto cv = vedere();
        // The dialog can be exposed and take real clicks and keys only with its parent view on
        // screen.
        cv->show();
        cv->setSelectata(f);
        cv->meniuCont().stergere();
        QCOMPARE(cv->deSters(), f);
        auto *dialog = cv->findChild<QMessageBox *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->text(), QStringLiteral("Ștergi firma „”?"));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Return triggers the default button, which must be the one that keeps the business.
        if (actiune == "Enter") {
            QTest::keyClick(dialog, Qt::Key_Return);
        } else if (actiune == "Escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QPushButton *buton = nullptr;
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == actiune)
                    buton = b;
            QVERIFY(buton);
            QTest::mouseClick(buton, Qt::LeftButton);
        }
        // The answer may be handled after the click or key returns, so the end of the request is
        // waited for before the counts are read.
        QTRY_COMPARE(cv->deSters(), nullptr);
        QCOMPARE(m_depozit->numar(), stearsa ? 1 : 2);
        QCOMPARE(m_jurnal.filter("seif").size(), stearsa ? 1 : 0);
        // Deleting moves the selection to the remaining business; a refusal leaves it on the one
        // that was about to go.
        QCOMPARE(cv->selectata(), stearsa ? ramasa : f);
    }

    void foaiaFirmeiNoi_data()
    {
        QTest::addColumn<int>("tasta");
        QTest::addColumn<bool>("adaugata");
        QTest::newRow("Enter adaugă") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape renunță") << int(Qt::Key_Escape) << false;
    }
    void foaiaFirmeiNoi()
    {
        QFETCH(int, tasta);
        QFETCH(bool, adaugata);
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        auto cv = vedere();
        cv->show();
        cv->setAdaugaFirma(true);
        // Searched from the top-level window, so the case does not depend on which widget inside
        // it is the sheet's parent.
        auto *foaie = cv->window()->findChild<QDialog *>();
        QVERIFY(foaie);
        QVERIFY(QTest::qWaitForWindowExposed(foaie));
        auto *nume = foaie->findChild<QLineEdit *>();
        // Typed text beyond ASCII cannot go through key events; the keys that matter can.
        nume->insert(QStringLiteral("Brutăria 🇷🇴 Ionescu"));
        QTest::keyClick(nume, Qt::Key(tasta));
        QTRY_VERIFY(!cv->adaugaFirma());
        QCOMPARE(m_depozit->numar(), adaugata ? 1 : 0);
        // A new business is selected at once; after Escape there is none, and selectata() must not
        // be dereferenced.
        if (adaugata)
            QCOMPARE(cv->selectata()->nume(), QStringLiteral("Brutăria 🇷🇴 Ionescu"));
    }

    // Tab reaches the section menu, the arrows move along it, Enter chooses, and the entry the
    // keyboard is on wears the orange ring.
    void tastaturaAjungeInMeniulSectiunilor()
    {
        Firma *f = adauga("Atelier 👍🏽");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        auto cv = vedere();
        cv->setSectiune(Sectiune::postari);
        cv->resize(1280, 800);
        cv->show();
        cv->activateWindow();
        // Keyboard focus works only in an active window, so the keys below would go nowhere
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(cv.get()));
        QCOMPARE(cv->selectata(), f);
        auto *meniu = cv->findChild<MeniuSectiuni *>();
        QVERIFY(meniu);
        // Start from the last control of the page and go round with Tab.
        const QList<QPushButton *> butoane = cv->ecranCurent()->findChildren<QPushButton *>();
        QVERIFY(!butoane.isEmpty());
        butoane.last()->setFocus(Qt::OtherFocusReason);
        // The limit of 20 ends the loop if Tab never reaches the menu, and the comparison after it
        // then reports the failure.
        for (int i = 0; i < 20 && QApplication::focusWidget() != meniu; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), meniu);
        QCOMPARE(meniu->focalizata(), Sectiune::postari);

        // One entry lies between postari and statistici, hence two presses.
        QTest::keyClick(meniu, Qt::Key_Right);
        QTest::keyClick(meniu, Qt::Key_Right);
        QCOMPARE(meniu->focalizata(), Sectiune::statistici);
        QCOMPARE(cv->sectiune(), Sectiune::postari); // moving alone chooses nothing

        const QRectF intrare = meniu->cadruIntrare(Sectiune::statistici);
        // A pixel row wholly inside the ring's stroke, just above the entry.
        const QPoint peInel(qRound(intrare.center().x()), int(intrare.top()) - 3);
        // Accepts 40 levels either way in each channel, which allows for smoothing at the ring's
        // edge. A pixel of (230, 150, 60) is off by 13, 11 and 13 and passes; white fails, its
        // blue being 182 away.
        const auto portocaliu = [](QColor c) {
            return std::abs(c.red() - 243) < 40 && std::abs(c.green() - 161) < 40 && std::abs(c.blue() - 73) < 40;
        };
        QVERIFY(portocaliu(meniu->grab().toImage().pixelColor(peInel)));
        salveaza(cv.get(), "meniu-cu-focus");

        QTest::keyClick(meniu, Qt::Key_Return);
        QCOMPARE(cv->sectiune(), Sectiune::statistici);
        // End goes to the last entry, setari, and Space chooses it just as Return did above.
        QTest::keyClick(meniu, Qt::Key_End);
        QTest::keyClick(meniu, Qt::Key_Space);
        QCOMPARE(cv->sectiune(), Sectiune::setari);
        // Back to the editor, whose controls take the focus next.
        QTest::keyClick(meniu, Qt::Key_Home);
        QTest::keyClick(meniu, Qt::Key_Space);
        QCOMPARE(cv->sectiune(), Sectiune::postari);

        // The focus moves on and the ring goes with it.
        QTest::keyClick(meniu, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != meniu);
        QVERIFY(!portocaliu(meniu->grab().toImage().pixelColor(peInel)));
    }

    // Another business added keeps the page and the post being written; showing another business
    // writes that post under its own business at once, not 0.6 s later under the next one.
    void paginaRamaneCuFirmaAratata()
    {
        Firma *a = adauga("Brutăria 🇷🇴");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        auto cv = vedere();
        cv->setSectiune(Sectiune::calendar);
        cv->show();
        QCOMPARE(cv->selectata(), a);
        // The page on screen: the first one made at start may still wait for its deletion.
        auto *pagina = qobject_cast<PaginaFirma *>(cv->paginaAratata());
        QVERIFY(pagina);
        // The title must be typed after the draft memory has started, or the change might not be
        // recorded as the user's.
        QTRY_VERIFY(pagina->memorie().pornita());
        pagina->schita().setTitlu(QStringLiteral("Cozonac 👍🏽"));

        Firma *b = adauga("Cofetăria 👩‍👩‍👧");
        // The same object, not merely an equal page: rebuilding it would lose the text being
        // typed.
        QCOMPARE(cv->paginaAratata(), pagina);
        QCOMPARE(pagina->schita().titlu(), QStringLiteral("Cozonac 👍🏽"));

        cv->setSelectata(b);
        // Read right after the switch with no waiting, so the draft must have been written during
        // setSelectata() itself.
        QCOMPARE(CiornaPostare::citeste(a->idSeif())->titlu, QStringLiteral("Cozonac 👍🏽"));
        QVERIFY(!CiornaPostare::citeste(b->idSeif()));
        // Writing nullopt removes the draft, so that none is left in the storage that outlives the
        // case.
        CiornaPostare::scrie(std::nullopt, a->idSeif());
    }

    void rutelenotificarilor()
    {
        adauga("Atelier");
        Firma *b = adauga("Brutăria");
        auto cv = vedere();
        // Not received while the sign-in screen shows.
        emit RuteNotificari::comun().deschideCalendar();
        QCOMPARE(cv->sectiune(), Sectiune::setari);

        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        Firma *a = cv->selectata();
        QCOMPARE(a->nume(), QStringLiteral("Atelier"));
        emit RuteNotificari::comun().deschideCalendar();
        QCOMPARE(cv->sectiune(), Sectiune::calendar);
        // A name that is no section and a value that is not text are both ignored, and the
        // calendar stays open.
        emit RuteNotificari::comun().deschideSectiune(QStringLiteral("nimic"));
        emit RuteNotificari::comun().deschideSectiune(42);
        QCOMPARE(cv->sectiune(), Sectiune::calendar);
        emit RuteNotificari::comun().deschideSectiune(QStringLiteral("mesaje"));
        QCOMPARE(cv->sectiune(), Sectiune::mesaje);
        // A notice without a business keeps the current one and only opens the notifications
        // section.
        emit RuteNotificari::comun().deschideNotificare(QStringLiteral("fara-firma"));
        QCOMPARE(cv->selectata(), a);
        QCOMPARE(cv->sectiune(), Sectiune::notificari);
        emit RuteNotificari::comun().deschideNotificare(QStringLiteral("cu-firma"));
        QCOMPARE(cv->selectata(), b);
        // An id that is not text must have no effect at all, so the journal below holds just the
        // two earlier ids, each once.
        emit RuteNotificari::comun().deschideNotificare(7);
        QCOMPARE(m_jurnal.filter("evidentiat:"), QStringList({"evidentiat:fara-firma", "evidentiat:cu-firma"}));
    }

    void inapoiSiInainteSeAplica()
    {
        // Its own history, declared before the view, which works with it by reference.
        Navigare navigare;
        Firma *a = adauga("Atelier");
        Firma *b = adauga("Brutăria");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        auto cv = vedere({}, &navigare);
        // The event loop runs after each change so that every place is recorded separately:
        // Atelier in setari, Atelier in calendar, Brutăria in calendar. That leaves two places
        // behind the current one.
        QCoreApplication::processEvents();
        QCOMPARE(cv->selectata(), a);
        cv->setSectiune(Sectiune::calendar);
        QCoreApplication::processEvents();
        cv->setSelectata(b);
        QCoreApplication::processEvents();
        QCOMPARE(navigare.inapoi().size(), 2);
        navigare.mergiInapoi();
        QCOMPARE(cv->selectata(), a);
        QCOMPARE(cv->sectiune(), Sectiune::calendar);
        navigare.mergiInapoi();
        QCOMPARE(cv->sectiune(), Sectiune::setari);
        QCoreApplication::processEvents();
        // Two steps forward in a row, with no events processed between them, must still arrive at
        // the last place.
        navigare.mergiInainte();
        navigare.mergiInainte();
        QCOMPARE(cv->selectata(), b);
        QVERIFY(navigare.pornit());
    }

    // "Vezi în Calendar" on a notice shows the notice's day on its own, whatever the calendar
    // showed when it was last open in this run, and Back and Forward keep both places.
    void notificareaDeschideZiuaEiInCalendar_data()
    {
        QTest::addColumn<bool>("vizitaInainte");
        QTest::newRow("calendarul încă nedeschis") << false;
        QTest::newRow("după o vizită în calendar") << true;
    }
    void notificareaDeschideZiuaEiInCalendar()
    {
        QFETCH(bool, vizitaInainte);
        // The calendar's stored view would otherwise influence the first row; it is removed again
        // at the end.
        Setari::instanta().sterge(StareCalendar::cheieVedere());
        Navigare navigare;
        Firma *f = adauga("Brutăria 🇷🇴");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        auto cv = vedere({}, &navigare);
        cv->show();
        auto *pagina = qobject_cast<PaginaFirma *>(cv->paginaAratata());
        QVERIFY(pagina);
        // Gives null while another section is shown or the calendar is not yet visible, so callers
        // wait with QTRY_VERIFY before using the result.
        const auto calendarul = [&]() -> StareCalendar * {
            auto *c = qobject_cast<CalendarCampanii *>(pagina->vedereSectiune());
            return c && c->isVisible() ? c->stare() : nullptr;
        };
        const QString filtru = QStringLiteral("/Folder principal/Brutăria 🇷🇴/Campanii/Vară 👩‍🍳");
        if (vizitaInainte) {
            cv->setSectiune(Sectiune::calendar);
            QTRY_VERIFY(calendarul());
            // Week view, a day in March and a folder filter all differ from what the notice asks
            // for, so anything left over from this visit would show in the checks.
            calendarul()->setVedere(QStringLiteral("saptamana"));
            calendarul()->setZi(QDate(2026, 3, 2));
            calendarul()->setLuna(QDate(2026, 3, 1));
            calendarul()->setFiltru(filtru);
            QCoreApplication::processEvents();
        }
        cv->setSectiune(Sectiune::notificari);
        QCoreApplication::processEvents();
        auto *notificari = qobject_cast<NotificariFirma *>(pagina->vedereSectiune());
        QVERIFY(notificari);

        IstoricNotificari::Element e;
        e.id = QStringLiteral("job-1|esuat");
        e.tip = IstoricNotificari::Tip::esuat;
        e.titlu = QStringLiteral("„Cozonac 👍🏽” nu a plecat");
        e.firma = f->idSeif();
        e.deschide = QStringLiteral("calendar");
        e.data = QDateTime(QDate(2026, 10, 14), QTime(18, 30));
        notificari->deschideSectiunea(e);
        QCOMPARE(cv->sectiune(), Sectiune::calendar);
        QTRY_VERIFY(calendarul());
        const QDate ziua = e.data.toLocalTime().date();
        // A failed check returns only from the lambda, which is why the case asks
        // currentTestFailed() after the first call.
        const auto peZiuaNotificarii = [&] {
            StareCalendar *s = calendarul();
            QVERIFY(s);
            QCOMPARE(s->vedere(), QStringLiteral("zi"));
            QCOMPARE(s->zi(), ziua);
            // The month is held as its first day, so a notice from 14 October 2026 needs 1 October
            // 2026 here.
            QCOMPARE(s->luna(), QDate(ziua.year(), ziua.month(), 1));
            QCOMPARE(s->filtru(), std::nullopt);
        };
        peZiuaNotificarii();
        if (QTest::currentTestFailed())
            return;
        // Lets the calendar's place settle in the history before the step back, so that Forward
        // can restore the same day, view and month.
        QCoreApplication::processEvents();

        navigare.mergiInapoi();
        QCOMPARE(cv->sectiune(), Sectiune::notificari);
        QCoreApplication::processEvents();
        navigare.mergiInainte();
        QCOMPARE(cv->sectiune(), Sectiune::calendar);
        QTRY_VERIFY(calendarul());
        peZiuaNotificarii();
        Setari::instanta().sterge(StareCalendar::cheieVedere());
    }

    void cheileSePrelungescLaIntrareDarNuInBuildulDeLucru_data()
    {
        QTest::addColumn<bool>("lucru");
        QTest::addColumn<QStringList>("jurnal");
        // Both keys of one business come before those of the next, with the businesses in name
        // order.
        QTest::newRow("normal") << false
                                << QStringList{"instagram:Atelier", "threads:Atelier", "instagram:Brutăria",
                                               "threads:Brutăria"};
        QTest::newRow("lucru") << true << QStringList{};
    }
    void cheileSePrelungescLaIntrareDarNuInBuildulDeLucru()
    {
        QFETCH(bool, lucru);
        QFETCH(QStringList, jurnal);
        adauga("Atelier");
        adauga("Brutăria");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        // Called for its effect and not its result: each business should have its id before the
        // view starts, because numeDupaId() searches by the saved one.
        for (Firma *f : m_depozit->firme())
            f->idSeif();
        auto cv = vedere({false, lucru});
        QCOMPARE(m_jurnal.filter(QRegularExpression("^(instagram|threads):")), jurnal);
    }

    void sarcinileDeIntrare_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<bool>("demoAjutor");
        QTest::addColumn<QStringList>("jurnal");
        // In name order, although the case adds Brutăria first.
        const QStringList foldere = {"folder:Atelier", "folder:Brutăria"};
        // demoAjutor is on in this row and still opens no help, since the setting counts only in
        // demo mode.
        QTest::newRow("normal") << false << true << foldere;
        QTest::newRow("demo") << true << false << (foldere + QStringList{"demo:2"});
        QTest::newRow("demo cu ajutor") << true << true << (foldere + QStringList{"demo:2", "ajutor"});
    }
    void sarcinileDeIntrare()
    {
        QFETCH(bool, demo);
        QFETCH(bool, demoAjutor);
        QFETCH(QStringList, jurnal);
        adauga("Brutăria");
        adauga("Atelier");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("demoAjutor", demoAjutor);
        ServiciiRadacina s = servicii();
        // A service may be null; the entry tasks then have to skip it and still do the rest.
        s.prelungesteInstagram = nullptr;
        s.prelungesteThreads = nullptr;
        s.pregatesteFolderFirma = [this](Firma *f) {
            m_jurnal << "folder:" + f->nume();
            // One business failing never stops the others.
            throw std::runtime_error("disc");
        };
        s.incarcaFirmeDemo = [this](DepozitFirme &, int numar) { m_jurnal << QStringLiteral("demo:%1").arg(numar); };
        s.deschideAjutorul = [this] { m_jurnal << "ajutor"; };
        Navigare navigare;
        ContentView cv(*m_depozit, m_cont, s, {demo, false}, navigare);
        // The account is connected but there is no main folder yet, so no entry task may have run.
        // Setting the folder on the next line is what starts them.
        QVERIFY(m_jurnal.isEmpty());
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        const QRegularExpression sarcini("^(folder|demo|ajutor)");
        QCOMPARE(m_jurnal.filter(sarcini), jurnal);
        QCOMPARE(m_cont.legate.size(), 1);
        // Both businesses go to the server in one call.
        QCOMPARE(m_cont.legate.first().size(), 2);
        // A new main folder checks the folders again, and nothing else.
        m_jurnal.clear();
        Setari::instanta().seteaza("folderPrincipal", m_dir.filePath("alt"));
        QCOMPARE(m_jurnal.filter(sarcini), foldereDin(jurnal));
        // init() does not clear this key, so it would otherwise stay set for later cases.
        Setari::instanta().sterge("demoAjutor");
    }

    void comenziDemo_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QVariantMap>("comanda");
        QTest::addColumn<Ecran>("ecran");
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("sectiune");
        QTest::newRow("doar alegerea contului") << true << QVariantMap{{"ecran", "alegeCont"}} << Ecran::deschidere
                                                << "Atelier" << "setari";
        QTest::newRow("firma si sectiunea") << true << QVariantMap{{"firma", "Brutăria"}, {"sectiune", "statistici"}}
                                            << Ecran::principal << "Brutăria" << "statistici";
        // Each part of a command is applied on its own: the unknown name leaves Atelier selected
        // while the section still changes.
        QTest::newRow("firma necunoscuta, restul se aplica")
            << true << QVariantMap{{"firma", "Nimeni"}, {"sectiune", "mesaje"}} << Ecran::principal << "Atelier"
            << "mesaje";
        // The number 3 spoils the whole command, so even the valid section beside it is not
        // applied.
        QTest::newRow("valori care nu sunt text: nimic")
            << true << QVariantMap{{"sectiune", "mesaje"}, {"pauza", 3}} << Ecran::deschidere << "Atelier" << "setari";
        QTest::newRow("in afara demo: nimic") << false << QVariantMap{{"sectiune", "mesaje"}} << Ecran::deschidere
                                              << "Atelier" << "setari";
    }
    void comenziDemo()
    {
        QFETCH(bool, demo);
        QFETCH(QVariantMap, comanda);
        QFETCH(Ecran, ecran);
        QFETCH(QString, firma);
        QFETCH(QString, sectiune);
        adauga("Atelier");
        adauga("Brutăria");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        // The PIN keeps the start on the opening screen, which lets the rows show whether a
        // command moves on to the main view.
        Setari::instanta().seteaza("cerePin", true);
        auto cv = vedere({demo, false});
        QCOMPARE(cv->ecran(), Ecran::deschidere);
        cv->laComandaDemo(comanda);
        QCOMPARE(cv->ecran(), ecran);
        QCOMPARE(cv->selectata()->nume(), firma);
        QCOMPARE(rawValue(cv->sectiune()), sectiune);
        QCOMPARE(cv->alegeCont(), comanda.value("ecran") == "alegeCont" && demo);
    }

    void ecranulDeDeschidereUrmeazaRadacina()
    {
        // The opening screen asks CodPin about the stored PIN; with the test vault it does not
        // reach the session's real one.
        CodPin::folosesteSeif(std::make_shared<SeifPinDeTest>());
        Firma *atelier = adauga("Atelier");
        Firma *brutaria = adauga("Brutăria");
        m_cont.setConectat(true);
        Setari::instanta().seteaza("folderPrincipal", m_dir.path());
        Setari::instanta().seteaza("cerePin", true);
        ServiciiRadacina cuEcran = servicii();
        cuEcran.ecranDeschidere = &CorvalinaSocialApp::ecranDeschidere;
        static Navigare navigare;
        ContentView cv(*m_depozit, m_cont, cuEcran, {true, false}, navigare);
        QCOMPARE(cv.ecran(), Ecran::deschidere);
        auto *ecran = qobject_cast<EcranDeschidere *>(cv.ecranCurent());
        QVERIFY(ecran);
        QCOMPARE(ecran->firma(), cv.selectata());
        QVERIFY(ecran->arataPin());

        // A demo command asking for the account choice shows it on the screen already there.
        cv.laComandaDemo({{"ecran", "alegeCont"}});
        // The same object must remain: a screen rebuilt for each change would lose its state and
        // the pointer used below.
        QCOMPARE(cv.ecranCurent(), ecran);
        QVERIFY(!ecran->arataPin());
        QCOMPARE(ecran->paginaConturi()->celule().size(), 2);

        // A business added meanwhile joins the grid.
        adauga("Cafeneaua");
        QCOMPARE(ecran->paginaConturi()->celule().size(), 3);

        // The root's own changes of the choice and the selection reach the screen too.
        cv.setAlegeCont(false);
        QVERIFY(ecran->arataPin());
        QCOMPARE(ecran->firma(), atelier);
        cv.setSelectata(brutaria);
        QCOMPARE(cv.ecranCurent(), ecran);
        QCOMPARE(ecran->firma(), brutaria);
        QCOMPARE(ecran->bloc()->nume(), QStringLiteral("Brutăria"));

        // A choice made on the screen reaches the root.
        ecran->schimbaContul();
        ecran->alege(atelier);
        // One turn of the event loop, since the choice may reach the root only after alege() has
        // returned.
        QTest::qWait(0);
        QCOMPARE(cv.selectata(), atelier);
        QVERIFY(!cv.alegeCont());
        QVERIFY(ecran->arataPin());
    }

    void capturaRamaneInFolderulDemo_data()
    {
        QTest::addColumn<QString>("relativ"); // to the demo folder
        QTest::addColumn<bool>("scrisa");
        QTest::newRow("png in folder") << "capturi/ecran.png" << true;
        QTest::newRow("alt format") << "capturi/ecran.jpg" << false;
        // As text this path begins with the demo folder, but once the dots are resolved it lies
        // outside, so comparing plain prefixes would let it through.
        QTest::newRow("iese cu ..") << "../ecran.png" << false;
        QTest::newRow("cale relativa") << "" << false;
    }
    void capturaRamaneInFolderulDemo()
    {
        QFETCH(QString, relativ);
        QFETCH(bool, scrisa);
        // The folder exists in every row, so a capture that is missing was refused and did not
        // fail for want of a place.
        QDir(Demo::folder()).mkpath("capturi");
        // The empty value stands for a bare file name, which would land in the working directory.
        const QString cale = relativ.isEmpty() ? QStringLiteral("ecran.png") : Demo::folder() + "/" + relativ;
        auto cv = vedere({true, false});
        cv->laComandaDemo({{"captura", cale}, {"pauza", "0"}});
        // With a pause of 0 the capture is still taken after the command returns; these 50 ms also
        // give a wrongly accepted one time to appear.
        QTest::qWait(50);
        QCOMPARE(QFile::exists(cale), scrisa);
        QFile::remove(cale);
    }

    void butonulNuCresteCatTimpSeLogheaza()
    {
        auto cv = vedere();
        ButonApple *buton = cv->ecranLogare()->buton();
        // Made by hand because the view is not shown and no real pointer enters it.
        QEnterEvent intrare(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(buton, &intrare);
        QVERIFY(buton->peste());
        QTRY_COMPARE(buton->scara(), 1.02);
        m_cont.setSeLogheaza(true);
        // Signing in drops the enlargement at once, without waiting, while growing is animated and
        // therefore waited for.
        QCOMPARE(buton->scara(), 1.0);
        m_cont.setSeLogheaza(false);
        // The pointer never left the button, so it grows again without a new enter event.
        QTRY_COMPARE(buton->scara(), 1.02);
    }

    void pauzaCapturii_data()
    {
        QTest::addColumn<QVariantMap>("comanda");
        QTest::addColumn<double>("pauza");
        // Two seconds is the default, used both when the value is missing and when it cannot be
        // read as a number.
        QTest::newRow("lipsa") << QVariantMap{} << 2.0;
        QTest::newRow("jumatate") << QVariantMap{{"pauza", "0.5"}} << 0.5;
        QTest::newRow("nu e numar") << QVariantMap{{"pauza", "repede"}} << 2.0;
        // Reading is strict: neither a leading space nor a decimal comma is accepted, whatever the
        // user's locale, and both fall back to 2.0.
        QTest::newRow("spatiu inainte") << QVariantMap{{"pauza", " 0.5"}} << 2.0;
        QTest::newRow("virgula") << QVariantMap{{"pauza", "0,5"}} << 2.0;
    }
    void pauzaCapturii()
    {
        QFETCH(QVariantMap, comanda);
        QFETCH(double, pauza);
        QCOMPARE(ContentView::pauzaCaptura(comanda), pauza);
    }
};

CORVALINA_TEST_MAIN(TestContentView)
#include "tst_contentview.moc"
