#pragma once

// Helpers of the photo and film benchmarks: side-by-side runs and the checks of their outputs.

#include "bench_comun.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace Banc {

struct Concurent {
    const char *nume;
    std::function<void()> lucru;
    std::vector<double> timpi = {};

    double median() const
    {
        std::vector<double> t = timpi;
        std::sort(t.begin(), t.end());
        return t.empty() ? 0 : t[t.size() / 2];
    }
};

// One untimed run of each, then `runde` rounds in which each runs once, in turn, so a busy
// stretch of the machine falls on all of them alike. Each round starts one further along, so none
// always follows the same one (and the caches or the memory it left behind). Times in
// milliseconds.
inline void alterneaza(std::vector<Concurent> &concurenti, int runde)
{
    for (Concurent &c : concurenti)
        c.lucru();
    const std::size_t n = concurenti.size();
    for (int i = 0; i < runde; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            Concurent &c = concurenti[(std::size_t(i) + j) % n];
            QElapsedTimer ceas;
            ceas.start();
            c.lucru();
            c.timpi.push_back(double(ceas.nsecsElapsed()) / 1e6);
        }
    }
}

// Runs a program to its end; its standard error (where ffmpeg prints its statistics) with its
// output after it. Empty when it could not run or failed.
inline QByteArray iesireProgram(const QString &program, const QStringList &argumente)
{
    QProcess proces;
    proces.start(program, argumente);
    if (!proces.waitForFinished(-1) || proces.exitStatus() != QProcess::NormalExit || proces.exitCode() != 0)
        return {};
    return proces.readAllStandardError() + proces.readAllStandardOutput();
}

// The number that `model` captures in `text`, at its last match (ffmpeg's progress lines repeat,
// the last one holds the totals); NaN when absent.
inline double numarDin(const QByteArray &text, const QString &model)
{
    QString valoare;
    QRegularExpressionMatchIterator potriviri = QRegularExpression(model).globalMatch(QString::fromUtf8(text));
    while (potriviri.hasNext())
        valoare = potriviri.next().captured(1);
    if (valoare.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    if (valoare == QLatin1String("inf"))
        return std::numeric_limits<double>::infinity();
    return valoare.toDouble();
}

} // namespace Banc
