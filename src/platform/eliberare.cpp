#include "platform/eliberare.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <malloc.h>
#include <memory>
#include <utility>
#include <vector>

namespace Eliberare {

void stabilestePolitica()
{
    // Setting either limit also stops the allocator from raising them by itself.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 4 * 1024 * 1024);
}

namespace {

// What waits for the moment after a large release; touched on the window's thread only.
std::vector<std::shared_ptr<void>> &pastrateEliberare()
{
    static std::vector<std::shared_ptr<void>> pastrate;
    return pastrate;
}

// Drops what was kept and hands the allocator's free pages back, on whichever thread runs it.
void elibereazaPastrate(std::vector<std::shared_ptr<void>> &pastrate)
{
    pastrate.clear();
    malloc_trim(0);
}

} // namespace

void pastreazaPanaLaEliberare(std::shared_ptr<void> valoare)
{
    pastrateEliberare().push_back(std::move(valoare));
}

void dupaEliberareMare()
{
    static QPointer<QTimer> ceas;
    if (!QCoreApplication::instance()) {
        elibereazaPastrate(pastrateEliberare());
        return;
    }
    if (!ceas) {
        ceas = new QTimer(QCoreApplication::instance());
        ceas->setSingleShot(true);
        // Players go with deleteLater and the views read the draft again on the next pass of the
        // event loop; a second covers both.
        ceas->setInterval(1000);
        QObject::connect(ceas, &QTimer::timeout, [] {
            Fundal::fire().start([pastrate = std::exchange(pastrateEliberare(), {})]() mutable {
                elibereazaPastrate(pastrate);
            });
        });
    }
    ceas->start();
}

} // namespace Eliberare
