// How long the demo build takes from its launch to its first painted window, side by side with a
// bare Qt window program built beside it (fereastra_goala) on the same display, and how many
// shared objects each has loaded at that moment. The aim: at most 1.5 times the bare window.
//
// Each launch starts in the same fresh per-user folders (never the user's own), so a running
// copy of the application is neither reached nor disturbed. One untimed launch of each warms the
// disk caches; then the two take turns, each round starting with the other one.

#include "bench_comun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <unistd.h>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Lansare {
    double milisecunde = 0;
    // Processor time the program had used by then: on a busy machine the wall time mostly
    // measures the wait for a processor, this does not.
    double milisecundeProcesor = 0;
    int obiectePartajate = 0;
};

struct ProgramMasurat {
    const char *nume;
    QString cale;
    std::vector<double> timpi = {};
    std::vector<double> timpiProcesor = {};
    int obiecteLaUltima = 0;
};

double medianaPornire(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t.empty() ? 0 : t[t.size() / 2];
}

// User and system time of the whole process so far, from /proc (in clock ticks, usually 10 ms).
double milisecundeProcesorIn(qint64 pid)
{
    QFile stare(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stare.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stare.readAll();
    // The fields after the program's name, which is in parentheses and may hold spaces.
    const QList<QByteArray> campuri = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (campuri.size() < 13)
        return 0;
    const double ticuri = double(campuri.at(11).toLongLong() + campuri.at(12).toLongLong());
    return ticuri * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The distinct shared objects mapped into the process now.
int obiectePartajateIn(qint64 pid)
{
    QFile harta(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!harta.open(QIODevice::ReadOnly))
        return -1;
    QSet<QByteArray> obiecte;
    const QList<QByteArray> linii = harta.readAll().split('\n');
    for (const QByteArray &linie : linii) {
        const qsizetype inceput = linie.indexOf('/');
        if (inceput < 0)
            continue;
        const QByteArray cale = linie.mid(inceput);
        if (cale.endsWith(".so") || cale.contains(".so."))
            obiecte.insert(cale);
    }
    return int(obiecte.size());
}

std::optional<Lansare> lanseaza(const QString &program, const QProcessEnvironment &mediu)
{
    QProcess proces;
    proces.setProcessEnvironment(mediu);
    proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer ceas;
    ceas.start();
    proces.start(program, {});
    std::optional<Lansare> lansare;
    // Every line that has come so far is read: a second one arriving with the first would
    // otherwise wait for more output that never comes.
    while (!lansare && proces.waitForReadyRead(30000)) {
        while (proces.canReadLine()) {
            if (proces.readLine().trimmed() != "pictat")
                continue;
            const double milisecunde = double(ceas.nsecsElapsed()) / 1e6;
            lansare = Lansare{milisecunde, milisecundeProcesorIn(proces.processId()),
                              obiectePartajateIn(proces.processId())};
            break;
        }
    }
    // What a launch does right after its first paint (settings and the business store written)
    // is let through before it is stopped: a write cut off halfway would leave the next launch a
    // journal to roll back before its own first paint, which no user's launch meets.
    if (lansare)
        proces.waitForFinished(1000);
    proces.kill();
    proces.waitForFinished(10000);
    return lansare;
}

QProcessEnvironment mediuIzolat(const QString &radacina)
{
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    const QStringList foldere = {"acasa", "config", "date", "cache", "stare", "rulare"};
    for (const QString &folder : foldere)
        QDir(radacina).mkpath(folder);
    QFile::setPermissions(radacina + QStringLiteral("/rulare"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    mediu.insert(QStringLiteral("HOME"), radacina + QStringLiteral("/acasa"));
    mediu.insert(QStringLiteral("XDG_CONFIG_HOME"), radacina + QStringLiteral("/config"));
    mediu.insert(QStringLiteral("XDG_DATA_HOME"), radacina + QStringLiteral("/date"));
    mediu.insert(QStringLiteral("XDG_CACHE_HOME"), radacina + QStringLiteral("/cache"));
    mediu.insert(QStringLiteral("XDG_STATE_HOME"), radacina + QStringLiteral("/stare"));
    mediu.insert(QStringLiteral("XDG_RUNTIME_DIR"), radacina + QStringLiteral("/rulare"));
    mediu.insert(QStringLiteral("CORVALINA_ANUNTA_PRIMA_PICTARE"), QStringLiteral("1"));
    if (!mediu.contains(QStringLiteral("QT_QPA_PLATFORM")) && !mediu.contains(QStringLiteral("DISPLAY"))
        && !mediu.contains(QStringLiteral("WAYLAND_DISPLAY")))
        mediu.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return mediu;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    const int runde = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 9;
    const QString folder = QCoreApplication::applicationDirPath();
    std::vector<ProgramMasurat> programe{
        {"demo build", folder + QStringLiteral("/corvalina-social-demo")},
        {"bare Qt window", folder + QStringLiteral("/fereastra_goala")},
    };
    for (const ProgramMasurat &p : programe) {
        if (!QFileInfo(p.cale).isExecutable()) {
            std::printf("missing %s\n", qPrintable(p.cale));
            return 1;
        }
    }
    QTemporaryDir radacina;
    QProcessEnvironment mediu = mediuIzolat(radacina.path());
    // A desktop session always has its message bus. Without one, each launch that speaks to it
    // would start a bus of its own, a cost no user meets: the launches share a private bus here.
    QProcess magistrala;
    if (!mediu.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"))) {
        magistrala.start(QStringLiteral("dbus-daemon"),
                         {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (magistrala.waitForReadyRead(10000) && magistrala.canReadLine())
            mediu.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(magistrala.readLine().trimmed()));
        else
            std::printf("no private message bus (dbus-daemon): launches start their own\n");
    }
    const auto incheie = [&magistrala](int cod) {
        magistrala.kill();
        magistrala.waitForFinished(5000);
        return cod;
    };

    // The first launches on the fresh bus also start the services it activates on demand (the
    // accessibility bus), which on a loaded machine can outlast a launch's wait: a warm-up that
    // does not paint is tried again.
    for (ProgramMasurat &p : programe) {
        bool pictat = false;
        for (int incercare = 0; incercare < 3 && !pictat; ++incercare)
            pictat = lanseaza(p.cale, mediu).has_value();
        if (!pictat) {
            std::printf("%s never painted a window\n", p.nume);
            return incheie(1);
        }
    }
    for (int runda = 0; runda < runde; ++runda) {
        for (std::size_t j = 0; j < programe.size(); ++j) {
            ProgramMasurat &p = programe[(std::size_t(runda) + j) % programe.size()];
            const std::optional<Lansare> lansare = lanseaza(p.cale, mediu);
            if (!lansare) {
                std::printf("%s never painted a window\n", p.nume);
                return incheie(1);
            }
            p.timpi.push_back(lansare->milisecunde);
            p.timpiProcesor.push_back(lansare->milisecundeProcesor);
            p.obiecteLaUltima = lansare->obiectePartajate;
        }
    }

    const QString platforma = mediu.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("default"));
    std::printf("launch to first painted window (platform %s); one warm-up each, then median of %d alternating "
                "rounds\n",
                qPrintable(platforma), runde);
    std::printf("  the floor, the bare Qt window: a QApplication and one empty 1280x800 QWidget shown, nothing else\n");
    for (const ProgramMasurat &p : programe) {
        std::vector<double> t = p.timpi;
        std::sort(t.begin(), t.end());
        std::printf("  %-16s %8.1f ms  (min %.1f, max %.1f)  processor %.0f ms  %d shared objects loaded\n", p.nume,
                    medianaPornire(p.timpi), t.front(), t.back(), medianaPornire(p.timpiProcesor), p.obiecteLaUltima);
    }
    std::printf("  ratio            %8.2f x  (aim: at most 1.50 x); processor time %.2f x\n",
                medianaPornire(programe[0].timpi) / medianaPornire(programe[1].timpi),
                medianaPornire(programe[0].timpiProcesor) / std::max(1.0, medianaPornire(programe[1].timpiProcesor)));
    return incheie(0);
}
