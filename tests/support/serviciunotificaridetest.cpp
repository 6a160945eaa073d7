/*
 * Starts a private dbus-daemon from a configuration written on the spot, exports this object on it
 * as the notification service and plays the owner or a stranger. The constructor goes step by
 * step; a step that fails leaves its reason in m_eroare and m_pornit false. Notify calls end up in
 * m_apeluri, while closing and clicking build signals by hand and send them through conexiune,
 * which picks the connection by role.
 */
#include "serviciunotificaridetest.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>

namespace {

const QString caleServiciuDeTest = QStringLiteral("/org/freedesktop/Notifications");
const QString interfataServiciuDeTest = QStringLiteral("org.freedesktop.Notifications");

int &numarServiciiDeTest()
{
    // QtDBus keeps connection names for the whole process, so each fixture needs its own prefix:
    // the first gets notificari-de-test-1-, the second notificari-de-test-2-.
    static int n = 0;
    return n;
}

} // namespace

ServiciuNotificariDeTest::ServiciuNotificariDeTest(QObject *parinte)
    : QObject(parinte)
    , m_prefix(QStringLiteral("notificari-de-test-%1-").arg(++numarServiciiDeTest()))
{
    const QString config = m_folder.filePath(QStringLiteral("magistrala.conf"));
    QFile fisier(config);
    if (!fisier.open(QIODevice::WriteOnly)) {
        m_eroare = QStringLiteral("configurația magistralei nu a putut fi scrisă");
        return;
    }
    // With unix:dir the daemon makes up the socket name inside m_folderSocket, so the full address
    // is known only from its output. The policy must allow owning names, or registerService below
    // would be refused.
    fisier.write(QStringLiteral(
                     "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig>\n"
                     "  <type>session</type>\n"
                     "  <listen>unix:dir=%1</listen>\n"
                     "  <auth>EXTERNAL</auth>\n"
                     "  <policy context=\"default\">\n"
                     "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                     "    <allow eavesdrop=\"true\"/>\n"
                     "    <allow own=\"*\"/>\n"
                     "  </policy>\n"
                     "</busconfig>\n")
                     .arg(m_folderSocket.path())
                     .toUtf8());
    fisier.close();

    // --nofork keeps the daemon as the child process that m_daemon can stop; --print-address makes
    // it write its address to standard output.
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
    if (!m_daemon.waitForStarted(10000)) {
        m_eroare = QStringLiteral("dbus-daemon nu a pornit");
        return;
    }
    // The ten seconds bound each wait, not the whole loop. A daemon that exits or stays silent
    // leaves nothing to read, which the empty address below catches.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
    }
    m_adresa = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_adresa.isEmpty()) {
        m_eroare = QStringLiteral("dbus-daemon nu și-a dat adresa: ") + QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return;
    }

    // The object is registered before the name is claimed, so a client that sees the name also
    // finds the object.
    QDBusConnection proprietar = conexiune(QStringLiteral("proprietar"));
    if (!proprietar.isConnected()
        || !proprietar.registerObject(caleServiciuDeTest, this, QDBusConnection::ExportScriptableSlots)
        || !proprietar.registerService(interfataServiciuDeTest)) {
        m_eroare = QStringLiteral("serviciul de notificări nu s-a putut înregistra");
        return;
    }
    // Opening the other two roles here shows a failure now rather than in the middle of a test.
    m_pornit = conexiune(QStringLiteral("aplicatie")).isConnected() && conexiune(QStringLiteral("strain")).isConnected();
    if (!m_pornit)
        m_eroare = QStringLiteral("conexiunile la magistrală nu s-au deschis");
}

ServiciuNotificariDeTest::~ServiciuNotificariDeTest()
{
    // Named connections outlive the QDBusConnection objects that refer to them, so they are closed
    // by name, before the daemon is stopped.
    for (const char *rol : {"proprietar", "aplicatie", "strain"})
        QDBusConnection::disconnectFromBus(m_prefix + QLatin1String(rol));
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000))
            m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
}

QDBusConnection ServiciuNotificariDeTest::conexiune(const QString &rol) const
{
    const QString nume = m_prefix + rol;
    // Looks the name up without opening anything, so a role keeps one connection and one sender
    // name on the bus.
    const QDBusConnection existenta(nume);
    if (existenta.isConnected())
        return existenta;
    return QDBusConnection::connectToBus(m_adresa, nume);
}

QDBusConnection ServiciuNotificariDeTest::magistrala() const
{
    return conexiune(QStringLiteral("aplicatie"));
}

QList<ServiciuNotificariDeTest::Apel> ServiciuNotificariDeTest::apeluriCuTitlul(const QString &titlu) const
{
    QList<Apel> gasite;
    for (const Apel &a : m_apeluri) {
        if (a.titlu == titlu)
            gasite << a;
    }
    return gasite;
}

uint ServiciuNotificariDeTest::Notify(const QString &app_name, uint replaces_id, const QString &app_icon,
                                      const QString &summary, const QString &body, const QStringList &actions,
                                      const QVariantMap &hints, int expire_timeout)
{
    // Ids go 1, 2, 3 whatever replaces_id asks for; the record keeps both numbers.
    const uint id = m_urmatorulId++;
    m_apeluri << Apel{app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout, id};
    // Emitted after the record is added, so a listener already finds the call in apeluri.
    emit notificata();
    return id;
}

void ServiciuNotificariDeTest::CloseNotification(uint id)
{
    inchide(id, 3);
}

void ServiciuNotificariDeTest::inchide(uint id, uint motiv)
{
    QDBusMessage semnal = QDBusMessage::createSignal(caleServiciuDeTest, interfataServiciuDeTest,
                                                     QStringLiteral("NotificationClosed"));
    semnal << id << motiv;
    conexiune(QStringLiteral("proprietar")).send(semnal);
}

void ServiciuNotificariDeTest::clic(uint id, const QString &cheie)
{
    QDBusMessage semnal = QDBusMessage::createSignal(caleServiciuDeTest, interfataServiciuDeTest,
                                                     QStringLiteral("ActionInvoked"));
    semnal << id << cheie;
    conexiune(QStringLiteral("proprietar")).send(semnal);
}

void ServiciuNotificariDeTest::clicDeLaStrain(uint id)
{
    // Path, interface and member are the same as in clic; only the sender differs.
    QDBusConnection strain = conexiune(QStringLiteral("strain"));
    QDBusMessage semnal = QDBusMessage::createSignal(caleServiciuDeTest, interfataServiciuDeTest,
                                                     QStringLiteral("ActionInvoked"));
    semnal << id << QStringLiteral("default");
    strain.send(semnal);
    // A call on the same connection is answered only after the bus has routed the signal before it.
    strain.interface()->serviceOwner(interfataServiciuDeTest);
}

#include "moc_serviciunotificaridetest.cpp"
