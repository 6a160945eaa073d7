#include "editor/views/alegefisier.h"

#include <QFileDialog>
#include <QImageReader>
#include <QMimeDatabase>

std::optional<QString> alegeFisier(const QStringList &tipuri, QWidget *parinte)
{
    QStringList filtre;
    for (const QString &tip : tipuri) {
        if (tip == QLatin1String("image/*")) {
            for (const QByteArray &imagine : QImageReader::supportedMimeTypes())
                filtre << QString::fromLatin1(imagine);
        } else {
            filtre << tip;
        }
    }
    filtre.removeDuplicates();
    QFileDialog dialog(parinte, QStringLiteral("Alege un fișier"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!filtre.isEmpty())
        dialog.setMimeTypeFilters(filtre);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList alese = dialog.selectedFiles();
    if (alese.isEmpty() || alese.first().isEmpty())
        return std::nullopt;
    return alese.first();
}
