#include "platform/eliberare.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <malloc.h>

namespace Eliberare {

void stabilestePolitica()
{
    // Setting either limit also stops the allocator from raising them by itself.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
}

void dupaEliberareMare()
{
    static QPointer<QTimer> ceas;
    if (!QCoreApplication::instance()) {
        malloc_trim(0);
        return;
    }
    if (!ceas) {
        ceas = new QTimer(QCoreApplication::instance());
        ceas->setSingleShot(true);
        // Players go with deleteLater and the views read the draft again on the next pass of the
        // event loop; a second covers both.
        ceas->setInterval(1000);
        QObject::connect(ceas, &QTimer::timeout, [] { malloc_trim(0); });
    }
    ceas->start();
}

} // namespace Eliberare
