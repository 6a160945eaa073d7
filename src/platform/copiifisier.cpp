#include "platform/copiifisier.h"

#include <QSemaphore>
#include <QTimer>
#include <QThreadPool>
#include <exception>

void CopiiFisiere::peFirulDecodarii(const std::function<void()> &lucru)
{
    static QThreadPool *fir = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        // The same thread for the whole run: a new one could take a heap of its own.
        p->setExpiryTimeout(-1);
        return p;
    }();
    QSemaphore gata;
    std::exception_ptr eroare;
    fir->start([&] {
        try {
            lucru();
        } catch (...) {
            eroare = std::current_exception();
        }
        gata.release();
    });
    gata.acquire();
    if (eroare)
        std::rethrow_exception(eroare);
}

void CopiiFisiere::maiTarziu(int ms, std::function<void()> lucru)
{
    QCoreApplication *aplicatie = QCoreApplication::instance();
    if (!aplicatie)
        return;
    // The timer is made on the application's thread, whichever thread asks.
    QMetaObject::invokeMethod(
        aplicatie, [aplicatie, ms, lucru = std::move(lucru)] { QTimer::singleShot(ms, aplicatie, lucru); },
        Qt::QueuedConnection);
}
