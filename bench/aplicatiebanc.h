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

#include <cstdio>
#include <functional>
#include <memory>

namespace Banc {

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
        m_aplicatie = std::make_unique<QApplication>(m_argc, m_argv);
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
