/*
 * Lays a proxy model over a file dialog's model so that sizes and dates are written in Romanian,
 * then sets the column widths of the detail view. The proxy answers only for display text and
 * leaves the rest to its base class.
 */
#include "style/dialogfisiere.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

const char *const proprietatePotrivit = "dialogFisierePotrivit";

// The size and date columns of the file list, written anew in Romanian.
class ColoaneRomanesti : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int rol) const override
    {
        const auto *fisiere = qobject_cast<const QFileSystemModel *>(sourceModel());
        // In QFileSystemModel column 1 is the size and column 3 the modification date.
        if (rol != Qt::DisplayRole || !fisiere || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, rol);
        const QModelIndex sursa = mapToSource(index);
        static const QLocale romana(QLocale::Romanian, QLocale::Romania);
        if (index.column() == 3)
            return romana.toString(fisiere->lastModified(sursa), QLocale::ShortFormat);
        // A folder keeps the source model's own text, since its size on disk says nothing about
        // its contents.
        if (fisiere->isDir(sursa))
            return QIdentityProxyModel::data(index, rol);
        return romana.formattedDataSize(fisiere->size(sursa));
    }
};

} // namespace

void DialogFisiere::potriveste(QFileDialog *dialog)
{
    if (!dialog || dialog->property(proprietatePotrivit).toBool())
        return;
    // Marked before the changes below, so a call arriving while they run returns at once.
    dialog->setProperty(proprietatePotrivit, true);
    dialog->setProxyModel(new ColoaneRomanesti(dialog));
    if (auto *detalii = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *antet = detalii->header();
        // Otherwise the last column would share the spare width with the name.
        antet->setStretchLastSection(false);
        // The name takes what is left; size, kind and date as wide as their longest text.
        antet->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int coloana = 1; coloana < antet->count(); ++coloana)
            antet->setSectionResizeMode(coloana, QHeaderView::ResizeToContents);
    }
}
