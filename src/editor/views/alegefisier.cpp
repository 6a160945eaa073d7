/*
 * Asks the user for one file or for several, by MIME type. Each of the two functions first looks
 * for a replacement held in a function-local static and calls it instead of showing a dialog.
 * Otherwise it turns the types into filters, runs a modal dialog and returns the choice. The
 * single choice filters by MIME type, the multiple one by file name patterns joined into one
 * filter.
 */
#include "editor/views/alegefisier.h"

#include "model/biblioteca.h"
#include "model/ordine.h"
#include "style/folderdialog.h"

#include <QFileDialog>
#include <QImageReader>
#include <QMimeDatabase>

namespace {

DialogFisier &dialogFisierInlocuit()
{
    static DialogFisier dialog;
    return dialog;
}

} // namespace

void folosesteDialogFisier(DialogFisier dialog)
{
    dialogFisierInlocuit() = std::move(dialog);
}

std::optional<QString> alegeFisier(const QStringList &tipuri, QWidget *parinte)
{
    // An empty std::function tests false, so the real dialog runs until a replacement is set; the
    // replacement gets no parent.
    if (const DialogFisier &inlocuit = dialogFisierInlocuit())
        return inlocuit(tipuri);
    QStringList filtre;
    for (const QString &tip : tipuri) {
        // The wildcard is not a MIME type name, so it is expanded into the image types Qt's
        // readers support here.
        if (tip == QLatin1String("image/*")) {
            for (const QByteArray &imagine : QImageReader::supportedMimeTypes())
                filtre << QString::fromLatin1(imagine);
        } else {
            filtre << tip;
        }
    }
    filtre.removeDuplicates();
    QFileDialog dialog(parinte, QStringLiteral("Alege un fișier"));
    FolderDialog::pregateste(dialog);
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

namespace {

DialogFisiere &dialogFisiereInlocuit()
{
    static DialogFisiere dialog;
    return dialog;
}

} // namespace

void folosesteDialogFisiere(DialogFisiere dialog)
{
    dialogFisiereInlocuit() = std::move(dialog);
}

QStringList alegeFisiere(const QStringList &tipuri, QWidget *parinte)
{
    if (const DialogFisiere &inlocuit = dialogFisiereInlocuit()) {
        // Sorted like the dialog's own result, so callers see the same order either way.
        QStringList alese = inlocuit(tipuri);
        sorteazaFisiereDupaNume(alese);
        return alese;
    }
    // One filter with every pattern, so photos and films can be chosen together.
    QStringList modele;
    const QMimeDatabase baza;
    // Turns a type into its patterns, for example image/png into *.png; a name the database does
    // not know adds nothing.
    const auto adaugaTip = [&](const QString &tip) {
        const QMimeType mime = baza.mimeTypeForName(tip);
        if (mime.isValid())
            modele << mime.globPatterns();
    };
    for (const QString &tip : tipuri) {
        if (tip == QLatin1String("image/*")) {
            for (const QByteArray &imagine : QImageReader::supportedMimeTypes())
                adaugaTip(QString::fromLatin1(imagine));
        } else if (tip == QLatin1String("video/*")) {
            for (const QString &extensie : Biblioteca::extensiiFilm())
                modele << QStringLiteral("*.") + extensie;
        } else {
            adaugaTip(tip);
        }
    }
    // Upper-case extensions from cameras and phones are offered too.
    const QStringList mici = modele;
    // Each *.jpg also gives *.JPG, but mixed case such as *.Jpg is not added. The loop reads a
    // copy because appending to the list being walked could invalidate its iterators.
    for (const QString &model : mici)
        modele << model.toUpper();
    modele.removeDuplicates();
    QFileDialog dialog(parinte, QStringLiteral("Alege fotografiile sau filmul"));
    FolderDialog::pregateste(dialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!modele.isEmpty())
        dialog.setNameFilter(QStringLiteral("Fotografii și filme (%1)").arg(modele.join(u' ')));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList alese = dialog.selectedFiles();
    alese.removeAll(QString());
    sorteazaFisiereDupaNume(alese);
    return alese;
}
