#include "engagement/vesticache.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

VestiCache &VestiCache::comun()
{
    static VestiCache *vesti = [] {
        auto *v = new VestiCache;
        // Made by the first writer, which may be a worker thread that ends.
        if (QCoreApplication *aplicatie = QCoreApplication::instance())
            v->moveToThread(aplicatie->thread());
        return v;
    }();
    return *vesti;
}

void VestiCache::anunta(const QString &folder)
{
    emit cacheSchimbat(folder);
}

bool VestiCache::acelasiFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

#include "moc_vesticache.cpp"
