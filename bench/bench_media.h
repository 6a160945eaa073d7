#pragma once

// Helpers of the photo and film benchmarks: side-by-side runs and the checks of their outputs.

#include "bench_comun.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <sys/resource.h>
#include <functional>
#include <limits>
#include <vector>

namespace Banc {

// CPU time in milliseconds of this process (every thread) and of its finished children: on a
// busy machine it tells the work apart from the waiting for a core.
inline double timpCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    rusage copii{};
    getrusage(RUSAGE_CHILDREN, &copii);
    const auto ms = [](const timeval &v) { return double(v.tv_sec) * 1e3 + double(v.tv_usec) / 1e3; };
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6 + ms(copii.ru_utime) + ms(copii.ru_stime);
}

struct Concurent {
    const char *nume;
    std::function<void()> lucru;
    std::vector<double> timpi = {};
    std::vector<double> cpu = {};

    static double mijloc(std::vector<double> t)
    {
        std::sort(t.begin(), t.end());
        return t.empty() ? 0 : t[t.size() / 2];
    }
    double median() const { return mijloc(timpi); }
    double medianCpu() const { return mijloc(cpu); }
};

// One untimed run of each, then `runde` rounds in which each runs once, in turn, so a busy
// stretch of the machine falls on all of them alike. Each round starts one further along, so none
// always follows the same one (and the caches or the memory it left behind). Times in
// milliseconds, wall and CPU.
inline void alterneaza(std::vector<Concurent> &concurenti, int runde)
{
    for (Concurent &c : concurenti)
        c.lucru();
    const std::size_t n = concurenti.size();
    for (int i = 0; i < runde; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            Concurent &c = concurenti[(std::size_t(i) + j) % n];
            QElapsedTimer ceas;
            const double cpu = timpCpu();
            ceas.start();
            c.lucru();
            c.timpi.push_back(double(ceas.nsecsElapsed()) / 1e6);
            c.cpu.push_back(timpCpu() - cpu);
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

// A photo of `latime` x `inaltime` with noise, gradients and coloured boxes, so that it
// compresses like a real one; `samanta` varies it.
inline QImage fotografieBanc(int latime, int inaltime, int samanta)
{
    QImage imagine(latime, inaltime, QImage::Format_RGB32);
    quint32 stare = quint32(samanta) * 7919u + 7u;
    for (int y = 0; y < inaltime; ++y) {
        auto *linie = reinterpret_cast<QRgb *>(imagine.scanLine(y));
        for (int x = 0; x < latime; ++x) {
            stare = stare * 1664525u + 1013904223u;
            const int zgomot = int(stare >> 28);
            linie[x] = qRgb((x * 255 / latime + zgomot) & 255, (y * 255 / inaltime + zgomot) & 255, (x ^ y) & 255);
        }
    }
    QPainter pictor(&imagine);
    for (int i = 0; i < 40; ++i)
        pictor.fillRect(QRect((i * 97 + samanta * 31) % latime, i * 61 % inaltime, 300, 200),
                        QColor::fromHsv(i * 9 % 360, 200, 220));
    return imagine;
}

} // namespace Banc
