/*
 * Drives FereastraWeb::autentifica to three endings: a Cancel click in the waiting dialog, a
 * callback handed to livreaza, and replacement by a newer flow. The opener and the dialog factory
 * are installed through static setters, so each test sets its own opener before starting a flow,
 * while the factory from initTestCase serves the whole run. Reactions are queued on zero timers
 * and run once asteapta is waiting on the flow.
 */
#include "asteptaredetest.h"
#include "capturi.h"
#include "mediudetest.h"
#include "app/views/dialogasteptarelogare.h"
#include "platform/eroare.h"
#include "server/autentificareweb.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

// The web sign-in window as the user meets it: the browser opens, a waiting dialog sits over the
// main window, and either the callback or the Cancel button ends the wait.
class TestFereastraWeb : public QObject
{
    Q_OBJECT

    QMainWindow m_principala;
    // Not owned: the factory hands the dialog itself to its caller, so this pointer is read only
    // from timers that run while a flow is still waiting.
    DialogAsteptareLogare *m_ultimul = nullptr;

private slots:
    void initTestCase()
    {
        m_principala.resize(900, 600);
        // Must be visible before a flow starts: anulareDinDialog expects this window as the
        // dialog's parent, though no test passes it to the flow.
        m_principala.show();
        FereastraWeb::seteazaFabricaDialog([this] {
            auto d = std::make_unique<DialogAsteptareLogare>();
            m_ultimul = d.get();
            return d;
        });
    }

    void anulareDinDialog()
    {
        FereastraWeb::seteazaDeschizator([this](const QUrl &) {
            // Deferred so that the click comes from the event loop and not from inside the opener
            // call.
            QTimer::singleShot(0, [this] {
                QDialog *dialog = m_ultimul->dialog();
                QVERIFY(dialog && dialog->isVisible());
                QCOMPARE(dialog->parentWidget(), &m_principala);
                Capturi::fa(dialog, QStringLiteral("dialog-logare"));
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
            });
            return true;
        });
        FereastraWeb fereastra;
        bool anulat = false;
        try {
            asteapta(fereastra.autentifica(QUrl(QStringLiteral("https://server/start")), QStringLiteral("s"), false,
                                           {QStringLiteral("nu pornește"), QStringLiteral("gol"), QStringLiteral("Așteptăm browserul.")}));
        } catch (const Anulare &) {
            anulat = true;
        }
        QVERIFY(anulat);
        // The flow is over: a late callback finds nobody.
        QVERIFY(!FereastraWeb::livreaza(QUrl(QStringLiteral("corvalinasocial://x?stare=s&preluare=c"))));
    }

    void callbackulInchideDialogul()
    {
        // Becomes null by itself when the dialog is destroyed, which lets the checks after the
        // wait look at it.
        QPointer<QDialog> dialog;
        bool aAparut = false;
        FereastraWeb::seteazaDeschizator([this, &dialog, &aAparut](const QUrl &) {
            QTimer::singleShot(0, [this, &dialog, &aAparut] {
                dialog = m_ultimul->dialog();
                // Visibility is recorded here because the dialog is expected to be hidden once the
                // wait returns.
                aAparut = dialog && dialog->isVisible();
                FereastraWeb::livreaza(QUrl(QStringLiteral("corvalinasocial://x?stare=s2&preluare=c")));
            });
            return true;
        });
        FereastraWeb fereastra;
        const QUrl primit = asteapta(fereastra.autentifica(QUrl(QStringLiteral("https://server/start")), QStringLiteral("s2"), false,
                                                           {QStringLiteral("nu pornește"), QStringLiteral("gol"), QStringLiteral("x")}));
        QCOMPARE(primit.query(), QStringLiteral("stare=s2&preluare=c"));
        // The flow owned the waiting dialog and let it go: it is hidden and on its way out.
        QVERIFY(aAparut);
        QVERIFY(!dialog || !dialog->isVisible());
        // Keeps the event loop turning until the dialog is actually deleted, not merely hidden.
        QTRY_VERIFY(!dialog);
    }

    void unFluxNouIlInlocuiestePeCelVechi()
    {
        FereastraWeb::seteazaDeschizator([](const QUrl &) { return true; });
        FereastraWeb veche;
        FereastraWeb noua;
        bool vecheAnulata = false;
        auto asteptareVeche = [&]() -> QCoro::Task<> {
            try {
                co_await veche.autentifica(QUrl(QStringLiteral("https://server/a")), QStringLiteral("a"), false, {});
            } catch (const Anulare &) {
                vecheAnulata = true;
            }
        };
        // A QCoro task starts at once, so the old flow is already waiting when the new one begins.
        auto t = asteptareVeche();
        QTimer::singleShot(0, [] {
            // State a is tried while b is still pending, so the refusal shows replacement and not
            // just an idle window; b then ends the wait.
            QVERIFY(!FereastraWeb::livreaza(QUrl(QStringLiteral("corvalinasocial://x?stare=a"))));
            QVERIFY(FereastraWeb::livreaza(QUrl(QStringLiteral("corvalinasocial://x?stare=b"))));
        });
        asteapta(noua.autentifica(QUrl(QStringLiteral("https://server/b")), QStringLiteral("b"), false, {}));
        QVERIFY(vecheAnulata);
    }
};

CORVALINA_TEST_MAIN(TestFereastraWeb)
#include "tst_fereastraweb.moc"
