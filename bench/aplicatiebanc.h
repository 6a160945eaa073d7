#pragma once

// The demo build's application as the window benchmarks run it (not a benchmark itself: the name
// does not start with "bench_").

#include "implicarebanc.h"
#include "platform/aplicatie.h"
#include "platform/eliberare.h"
#include "style/stilgrafit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>

#include <time.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace Banc {

// For a benchmark that wants to know which events the window's thread spent its time in: each
// outermost event delivered on the window's thread, with the receiver's class (and its parent's,
// for timers and watchers that are someone's members), when it began and the thread's processor
// time it took. Unset, delivery costs one test.
struct EvenimentFereastra
{
    int tip = 0;
    const char *clasa = "";
    const char *clasaParinte = "";
    QString nume; // the receiver's object name
    double inceput = 0; // monotonic seconds
    double procesor = 0; // window thread's processor milliseconds spent in it
};

inline std::function<void(const EvenimentFereastra &)> &observatorEvenimente()
{
    static std::function<void(const EvenimentFereastra &)> observator;
    return observator;
}

class QApplicationBanc : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receptor, QEvent *eveniment) override
    {
        if (!observatorEvenimente() || m_adancime > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receptor, eveniment);
        EvenimentFereastra e;
        e.tip = int(eveniment->type());
        // Read before delivery: the event may delete its receiver.
        e.clasa = receptor->metaObject()->className();
        if (QObject *p = receptor->parent())
            e.clasaParinte = p->metaObject()->className();
        e.nume = receptor->objectName();
        timespec mono{}, inainte{}, dupa{};
        clock_gettime(CLOCK_MONOTONIC, &mono);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &inainte);
        ++m_adancime;
        const auto iesire = qScopeGuard([this] { --m_adancime; });
        const bool rezultat = QApplication::notify(receptor, eveniment);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &dupa);
        e.inceput = double(mono.tv_sec) + double(mono.tv_nsec) / 1e9;
        e.procesor = double(dupa.tv_sec - inainte.tv_sec) * 1e3 + double(dupa.tv_nsec - inainte.tv_nsec) / 1e6;
        observatorEvenimente()(e);
        return rezultat;
    }

private:
    int m_adancime = 0;
};

// Points the user's folders, the runtime folder and the home at `radacina` (Banc::mediuIzolat
// must have run for it), then makes the demo build's application in its Romanian look.
class AplicatieBanc
{
public:
    AplicatieBanc(const QString &radacina, const char *nume)
        : m_nume(nume)
    {
        // The allocator's policy the application sets first thing at start.
        Eliberare::stabilestePolitica();
        const QString rulare = radacina + QStringLiteral("/rulare");
        QDir().mkpath(rulare);
        QFile::setPermissions(rulare, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(rulare));
        qputenv("HOME", QFile::encodeName(radacina));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        Aplicatie::stabilesteIdentificator(Aplicatie::identificatorDeBaza() + QStringLiteral(".demo"));
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        m_argv[0] = m_nume.data();
        m_aplicatie = std::make_unique<QApplicationBanc>(m_argc, m_argv);
        QApplication::setApplicationName(Aplicatie::identificator());
        QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
        StilGrafit::instaleaza();
    }

private:
    QByteArray m_nume;
    int m_argc = 1;
    char *m_argv[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> m_aplicatie;
};

// Measures each scale in a process of its own (`--scara N` runs `masoara` for one scale), so that
// one scale's memory and caches do not reach the next.
inline int masoaraFiecareScara(int argc, char **argv, const std::function<int(int)> &masoara)
{
    if (argc > 2 && QByteArray(argv[1]) == "--scara")
        return masoara(std::max(1, QByteArray(argv[2]).toInt()));
    QCoreApplication aplicatie(argc, argv);
    for (const int scara : Banc::scari()) {
        QProcess proces;
        proces.setProcessChannelMode(QProcess::ForwardedChannels);
        proces.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--scara"), QString::number(scara)});
        if (!proces.waitForFinished(-1) || proces.exitStatus() != QProcess::NormalExit || proces.exitCode() != 0) {
            std::printf("%dx: masurarea s-a oprit\n", scara);
            return 1;
        }
    }
    return 0;
}

} // namespace Banc
