/*
 * Loads the embedded Qt translation into a translator owned by the application and remembers it
 * only on success, so a failed call can be retried.
 */
#include "platform/traducere.h"

#include <QCoreApplication>
#include <QTranslator>

bool Traducere::instaleaza()
{
    static QTranslator *traducere = nullptr;
    if (traducere)
        return true;
    auto *noua = new QTranslator(QCoreApplication::instance());
    if (!noua->load(QStringLiteral(":/traduceri/qt_ro.qm"))) {
        delete noua;
        return false;
    }
    QCoreApplication::installTranslator(noua);
    traducere = noua;
    return true;
}
