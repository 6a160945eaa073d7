/*
 * Keeps one folder in the settings and starts file dialogs from it. inceput() reads it and
 * noteaza() writes it; the other two functions wrap a dialog around that pair, reading before it
 * opens and writing after a choice.
 */
#include "style/folderdialog.h"

#include "platform/setari.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString cheieUltimulFolderDialog = QStringLiteral("ultimulFolderDialog");
} // namespace

// The disk is checked at each call, so a remembered folder that has since been deleted or
// unmounted falls through to the pictures folder, then to home.
QString FolderDialog::inceput()
{
    const QString ultimul = Setari::instanta().text(cheieUltimulFolderDialog);
    if (!ultimul.isEmpty() && QFileInfo(ultimul).isDir())
        return ultimul;
    const QString imagini = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!imagini.isEmpty() && QFileInfo(imagini).isDir())
        return imagini;
    return QDir::homePath();
}

void FolderDialog::noteaza(const QString &ales)
{
    if (ales.isEmpty())
        return;
    // absolutePath() drops the last component: choosing /a/b/c.png stores /a/b.
    Setari::instanta().seteaza(cheieUltimulFolderDialog, QDir::cleanPath(QFileInfo(ales).absolutePath()));
}

void FolderDialog::pregateste(QFileDialog &dialog)
{
    dialog.setDirectory(inceput());
    // The dialog is also the connection's context, so the lambda cannot run on a dialog already
    // destroyed.
    QObject::connect(&dialog, &QFileDialog::accepted, &dialog, [&dialog] {
        const QStringList alese = dialog.selectedFiles();
        if (!alese.isEmpty())
            noteaza(alese.first());
    });
}

QString FolderDialog::alegeUnFisier(QWidget *parinte, const QString &titlu, const QString &filtru)
{
    const QString ales = QFileDialog::getOpenFileName(parinte, titlu, inceput(), filtru);
    noteaza(ales);
    return ales;
}
