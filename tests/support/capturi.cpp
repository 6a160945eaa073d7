/*
 * Grabs a widget into an image and hands it back whether or not the optional PNG copy could be
 * saved.
 */
#include "capturi.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

QImage Capturi::fa(QWidget *widget, const QString &nume)
{
    const QImage imagine = widget->grab().toImage();
    const QString folder = qEnvironmentVariable("CORVALINA_CAPTURI");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        imagine.save(QDir(folder).filePath(nume + QStringLiteral(".png")));
    }
    return imagine;
}
