#include "platform/instantaunica.h"

#include "platform/amanare.h"
#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/temporar.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <future>
#include <utility>

namespace {
// An address is short; anything longer is not ours.
constexpr qint64 lungimeMaximaLansare = 16 * 1024;
std::atomic_int pauzaIntreIncercariMs = 100;
std::atomic_int asteptareMaximaMs = InstantaUnica::asteptareMaximaImplicitaMs;
} // namespace

namespace {

// The lock, taken where the socket will be; null when another process holds it.
std::unique_ptr<QLockFile> iaBlocareaInstantei(const QString &caleSocket)
{
    const QString cale = caleSocket + QStringLiteral(".lock");
    // A launch's lock is always a plain file: a pipe or a device at its name is no launch's.
    Fisiere::inlaturaNefisier(cale);
    auto blocare = std::make_unique<QLockFile>(cale);
    // Only a lock whose process has ended is stale, however old it is.
    blocare->setStaleLockTime(0);
    if (!blocare->tryLock(0))
        return nullptr;
    return blocare;
}

// Whether a live process still holds the lock at `caleSocket`: the same test that lets a launch
// take over the lock of one that ended.
bool titularulTraieste(const QString &caleSocket)
{
    std::unique_ptr<QLockFile> proba = iaBlocareaInstantei(caleSocket);
    if (!proba)
        return true;
    proba->unlock();
    return false;
}

// The program of the process holding the lock at `caleSocket`, and its number; the program falls
// back to this launch's own, which is the same build.
std::pair<QString, qint64> titularulBlocarii(const QString &caleSocket)
{
    qint64 pid = 0;
    QString gazda, aplicatie;
    QLockFile(caleSocket + QStringLiteral(".lock")).getLockInfo(&pid, &gazda, &aplicatie);
    QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    if (pid <= 0 || program.isEmpty())
        program = QCoreApplication::applicationFilePath();
    return {QFileInfo(program).fileName(), pid};
}

struct PreluareInstanta {
    QString caleSocket;
    std::future<std::unique_ptr<QLockFile>> blocare;
};

PreluareInstanta &preluareInCurs()
{
    static PreluareInstanta preluare;
    return preluare;
}

} // namespace

QString InstantaUnica::caleSocketPentru(const QString &identificator)
{
    try {
        return Temporar::folderRulare() + QLatin1Char('/') + identificator + QStringLiteral(".instanta");
    } catch (const Eroare &) {
        // Without a safe folder there is nowhere to meet: this launch runs on its own.
        return {};
    }
}

InstantaUnica::InstantaUnica(const QString &identificator, QObject *parinte)
    : QObject(parinte)
    , m_cale(caleSocketPentru(identificator))
{
}

void InstantaUnica::incepePreluarea(const QString &identificator)
{
    PreluareInstanta &preluare = preluareInCurs();
    const QString cale = caleSocketPentru(identificator);
    if (cale.isEmpty() || preluare.blocare.valid())
        return;
    preluare.caleSocket = cale;
    preluare.blocare = std::async(std::launch::async, [cale] { return iaBlocareaInstantei(cale); });
}

InstantaUnica::~InstantaUnica() = default;

QUrl InstantaUnica::adresaDinArgumente(const QStringList &argumente, const QString &schema)
{
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QUrl adresa(argumente.at(i), QUrl::StrictMode);
        if (adresa.isValid() && adresa.scheme() == schema)
            return adresa;
    }
    return {};
}

bool InstantaUnica::preia()
{
    if (m_server || m_blocare || m_cale.isEmpty())
        return true;
    PreluareInstanta &inCurs = preluareInCurs();
    if (inCurs.blocare.valid() && inCurs.caleSocket == m_cale)
        m_blocare = inCurs.blocare.get();
    else
        m_blocare = iaBlocareaInstantei(m_cale);
    if (!m_blocare)
        return false;
    // A launch listens once its window is on screen: a later launch keeps trying while this
    // process holds the lock, and the socket's set-up stays out of the way of the first frame.
    Amanare::laLansareDupaPictare(this, [this] { asculta(); });
    return true;
}

void InstantaUnica::asculta()
{
    // The lock is ours, so a socket file left here belongs to an instance that ended.
    QLocalServer::removeServer(m_cale);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_cale)) {
        // Still the only instance; later launches will find nobody to hand over to.
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstantaUnica::citesteLansari);
}

void InstantaUnica::citesteLansari()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (socket->bytesAvailable() > lungimeMaximaLansare) {
                socket->abort();
                return;
            }
            while (socket->canReadLine()) {
                const QByteArray linie = socket->readLine().trimmed();
                if (linie.isEmpty()) {
                    emit lansare();
                    continue;
                }
                const QUrl adresa = QUrl::fromEncoded(linie, QUrl::StrictMode);
                if (!adresa.isValid() || adresa.isRelative())
                    continue;
                emit lansare();
                emit adresaPrimita(adresa);
            }
        });
    }
}

void InstantaUnica::setPauzaIntreIncercari(int milisecunde)
{
    pauzaIntreIncercariMs = milisecunde;
}

void InstantaUnica::setAsteptareMaxima(int milisecunde)
{
    asteptareMaximaMs = milisecunde;
}

QString InstantaUnica::textFaraRaspuns(const QString &program, qint64 pid)
{
    // A stopped process leaves an ordinary end signal pending until it runs again: only the
    // forced one ends it where it stands.
    return QStringLiteral("%1 rulează deja, dar fereastra ei nu răspunde. Închide procesul „%2” (PID %3) "
                          "din terminal cu comanda:\nkill -9 %3\napoi pornește aplicația din nou.")
        .arg(Aplicatie::nume(), program)
        .arg(pid);
}

bool InstantaUnica::trimiteInstanteiPornite(const QUrl &adresa)
{
    if (m_cale.isEmpty())
        return false;
    QLocalSocket socket;
    // Monotonic: a clock set back or forward while the launch waits changes nothing.
    const QDeadlineTimer termen(asteptareMaximaMs.load());
    for (;;) {
        socket.connectToServer(m_cale);
        if (socket.waitForConnected(int(std::clamp<qint64>(termen.remainingTime(), 0, 1000))))
            break;
        socket.abort();
        // The running instance takes its lock at once but listens only once its first window is
        // painted, which a loaded machine, a main folder on a network share or a keyring prompt
        // can hold up for long: while it lives, this launch waits for it. Once it has ended there
        // is nobody to hand over to. One that never gets there (stopped, hung) would hold every
        // later launch for ever: after the bound the launch says so and leaves it be.
        if (!titularulTraieste(m_cale))
            return false;
        if (termen.hasExpired()) {
            const auto [program, pid] = titularulBlocarii(m_cale);
            throw EroareInstantaBlocata(textFaraRaspuns(program, pid));
        }
        QThread::msleep(std::min<qint64>(pauzaIntreIncercariMs.load(), std::max<qint64>(termen.remainingTime(), 0)));
    }
    socket.write(adresa.toEncoded() + '\n');
    socket.flush();
    const bool scris = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return scris;
}

#include "moc_instantaunica.cpp"
