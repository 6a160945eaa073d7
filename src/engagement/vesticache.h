#pragma once

#include <QObject>
#include <QString>

// Word that the application itself rewrote an engagement cache of a business folder (a reply sent
// from a command file, the daily gathering), so that a page showing that folder reads it again.
class VestiCache : public QObject
{
    Q_OBJECT

public:
    static VestiCache &comun();

    // Callable from any thread: the signal reaches each receiver on its own thread.
    void anunta(const QString &folder);

    // The same folder however its path was written.
    static bool acelasiFolder(const QString &a, const QString &b);

signals:
    void cacheSchimbat(const QString &folder);

private:
    VestiCache() = default;
};
