#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

// The proof key of a web sign-in and the reading of the address the browser is sent back to.
namespace AutentificareWeb {

// The scheme the own server sends the browser back to.
QString schemaCallback();
// 43 base64url characters from 32 secure random bytes; also the state value of a sign-in.
QString verificatorNou();
// The "stare" of a new sign-in of this build. The browser hands every callback to the normal
// build's handler, so the work build marks the states it sends and the handler can pass the
// callback on to it.
QString stareNoua();
// The identifier of the build whose sign-in the callback ends, read from its "stare".
QString identificatorCerut(const QUrl &callback);
// A callback that reached this build but ends another build's sign-in is handed to that build's
// running process. True when the callback was another build's (whether or not it still runs):
// this launch then has nothing more to do with it.
bool predaBuilduluiCareACerut(const QUrl &callback);
// The S256 challenge of a verifier.
QString provocare(const QString &verificator);
// The query of a callback address: values percent-decoded, "+" kept, the first of repeated names.
QHash<QString, QString> valoriCallback(const QUrl &adresa);

} // namespace AutentificareWeb

// What the user sees while the browser is open: a small window over the main window whose Cancel
// ends the wait as the user's cancellation. Views supply it; core code only knows this interface.
class DialogAsteptare
{
public:
    virtual ~DialogAsteptare() = default;
    virtual void arata(const QString &text, std::function<void()> laAnulare) = 0;
    virtual void inchide() = 0;
};

// Stands in for the platform's web-authentication window: opens the start address in the system
// browser and waits until the browser hands back a callback address through a second launch of
// the application. Only one flow waits at a time; a callback is taken only while a flow waits,
// only once, and only when its "stare" is the one that flow sent.
class FereastraWeb : public QObject
{
    Q_OBJECT

public:
    struct Texte
    {
        QString esecPornire; // the browser could not be opened
        QString rezultatGol; // the flow ended with no address
        QString asteptare;   // shown in the waiting dialog
    };

    explicit FereastraWeb(QObject *parinte = nullptr);
    ~FereastraWeb() override;

    // Ends with the callback address, or throws Anulare when the user cancels (or a newer flow
    // replaces this one), or EroareConexiune with `texte.esecPornire` when the browser cannot open.
    // `cuLogareaDinBrowser` is accepted for the callers' sake: the system browser always keeps its
    // own sign-ins.
    QCoro::Task<QUrl> autentifica(QUrl start, QString stare, bool cuLogareaDinBrowser, Texte texte);
    void anuleaza();

    // A callback address that reached this process. True when a waiting flow took it.
    static bool livreaza(const QUrl &adresa);

    // How the browser is opened (tests simulate it) and how the waiting dialog is made.
    using Deschizator = std::function<bool(const QUrl &)>;
    static void seteazaDeschizator(Deschizator deschizator);
    using FabricaDialog = std::function<std::unique_ptr<DialogAsteptare>()>;
    static void seteazaFabricaDialog(FabricaDialog fabrica);

signals:
    void terminat();

private:
    void termina(std::optional<QUrl> adresa);

    QString m_stare;
    bool m_asteapta = false;
    std::optional<QUrl> m_rezultat; // none: cancelled
    std::unique_ptr<DialogAsteptare> m_dialog;
};
