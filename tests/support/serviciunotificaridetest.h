#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

// A desktop notification service on a bus of its own: the fixture starts a private dbus-daemon
// (nothing activatable on it, so no real daemon can answer), owns org.freedesktop.Notifications
// there, records every Notify and sends clicks as the owner or as a stranger on the same bus.
class ServiciuNotificariDeTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Apel
    {
        QString aplicatie;
        uint inlocuieste = 0;
        QString pictograma;
        QString titlu;
        QString corp;
        QStringList actiuni;
        QVariantMap indicii;
        int expirare = 0;
        uint id = 0; // what the service answered
    };

    explicit ServiciuNotificariDeTest(QObject *parinte = nullptr);
    ~ServiciuNotificariDeTest() override;

    // False when the bus could not be started; the reason is in `eroare`.
    bool pornit() const { return m_pornit; }
    QString eroare() const { return m_eroare; }

    // A connection of the code under test to the private bus.
    QDBusConnection magistrala() const;

    const QList<Apel> &apeluri() const { return m_apeluri; }
    QList<Apel> apeluriCuTitlul(const QString &titlu) const;
    void seteazaCapabilitati(const QStringList &capabilitati) { m_capabilitati = capabilitati; }

    // ActionInvoked from the service's owner.
    void clic(uint id, const QString &cheie = QStringLiteral("default"));
    // The same signal from another connection of the bus, which has finished sending it when this
    // returns.
    void clicDeLaStrain(uint id);
    // NotificationClosed from the owner; 2 is "dismissed by the user".
    void inchide(uint id, uint motiv);

public slots:
    // The service's own methods.
    Q_SCRIPTABLE uint Notify(const QString &app_name, uint replaces_id, const QString &app_icon,
                             const QString &summary, const QString &body, const QStringList &actions,
                             const QVariantMap &hints, int expire_timeout);
    Q_SCRIPTABLE QStringList GetCapabilities() const { return m_capabilitati; }
    Q_SCRIPTABLE void CloseNotification(uint id);

signals:
    void notificata();

private:
    QDBusConnection conexiune(const QString &rol) const;

    QTemporaryDir m_folder;
    // A socket path has at most 107 bytes, which the test run's own temporary folder can exceed.
    QTemporaryDir m_folderSocket{QStringLiteral("/tmp/notificari-XXXXXX")};
    QProcess m_daemon;
    QString m_adresa;
    QString m_prefix;
    bool m_pornit = false;
    QString m_eroare;
    QStringList m_capabilitati{QStringLiteral("body"), QStringLiteral("actions")};
    QList<Apel> m_apeluri;
    uint m_urmatorulId = 1;
};
