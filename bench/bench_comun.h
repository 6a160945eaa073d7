#pragma once

#include "asteptaredetest.h"

// Small helpers shared by the benchmarks (not a benchmark itself: the name does not start with
// "bench_").

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace Banc {

// The median of `runde` timings of `lucru`, in milliseconds.
inline double mediana(int runde, const std::function<void()> &lucru)
{
    std::vector<double> timpi;
    for (int i = 0; i < runde; ++i) {
        QElapsedTimer ceas;
        ceas.start();
        lucru();
        timpi.push_back(double(ceas.nsecsElapsed()) / 1e6);
    }
    std::sort(timpi.begin(), timpi.end());
    return timpi[timpi.size() / 2];
}

inline bool ruleaza(const QString &program, const QStringList &argumente)
{
    QProcess proces;
    proces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proces.start(program, argumente);
    return proces.waitForFinished(-1) && proces.exitStatus() == QProcess::NormalExit && proces.exitCode() == 0;
}

using ::asteapta;

} // namespace Banc
