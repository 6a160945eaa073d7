#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

class QLocalServer;

// One running instance per build and user. A second launch that carries an address of the
// application's callback scheme (the browser opens it when a web sign-in ends) hands the address
// to the running instance and exits. The socket lives in the user's private runtime folder.
class InstantaUnica : public QObject
{
    Q_OBJECT

public:
    explicit InstantaUnica(const QString &identificator, QObject *parinte = nullptr);
    ~InstantaUnica() override;

    // The first argument that is an address of `schema`, if any.
    static QUrl adresaDinArgumente(const QStringList &argumente, const QString &schema);

    // Sends `adresa` to a running instance. True when one took it (the caller then exits).
    bool trimiteInstanteiPornite(const QUrl &adresa);
    // Starts listening for addresses from later launches.
    bool asculta();

    QString caleSocket() const { return m_cale; }

signals:
    void adresaPrimita(const QUrl &adresa);

private:
    QString m_cale;
    QLocalServer *m_server = nullptr;
};
