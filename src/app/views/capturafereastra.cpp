/*
 * Finds a window, prefers a modal dialog open over it, and writes its picture as PNG inside the
 * demo folder. Each unmet condition ends the capture silently.
 */
#include "app/views/capturafereastra.h"

#include "platform/fisiere.h"
#include "server/demo.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

QWidget *Demo::fereastraCuTitlul(const QString &titlu)
{
    const QWidgetList ferestre = QApplication::topLevelWidgets();
    for (QWidget *w : ferestre) {
        if (w->isWindow() && w->windowTitle() == titlu && w->isVisible())
            return w;
    }
    // Reached only when no visible window has the title, so a hidden one with children can still
    // be found.
    for (auto it = ferestre.crbegin(); it != ferestre.crend(); ++it) {
        if ((*it)->isWindow() && (*it)->windowTitle() == titlu && !(*it)->children().isEmpty())
            return *it;
    }
    return nullptr;
}

void Demo::capturaFereastra(const QString &cale, const QString &titlu)
{
    if (!esteDemo())
        return;
    if (QFileInfo(cale).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0
        || !QFileInfo(cale).isAbsolute() || !Fisiere::esteInauntru(cale, folder()))
        return;

    QWidget *fereastra = titlu.isEmpty() ? nullptr : fereastraCuTitlul(titlu);
    if (!fereastra) {
        // Also used when the given title matches nothing. A hidden window qualifies by width
        // alone: 800 pixels is enough, 600 is not.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isWindow() && ((w->isVisible() && !w->children().isEmpty()) || w->width() > 600)) {
                fereastra = w;
                break;
            }
        }
    }
    if (!fereastra)
        return;
    // A sheet over the window is what the user sees, so it is what is captured.
    QWidget *tinta = fereastra;
    for (QObject *copil : fereastra->children()) {
        auto *dialog = qobject_cast<QDialog *>(copil);
        if (dialog && dialog->isVisible() && dialog->windowModality() != Qt::NonModal) {
            tinta = dialog;
            break;
        }
    }
    // Renders the widget itself, not the screen, so a hidden window can be captured too.
    const QPixmap imagine = tinta->grab();
    if (imagine.isNull())
        return;
    // Encoded in memory first, so a failed encoding never touches the file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!imagine.save(&buffer, "PNG"))
        return;
    try {
        Fisiere::scrieAtomic(cale, png);
    } catch (...) {
    }
}
