/*
 * Turns a click into one folder choice: the replaceable chooser, or else the system dialog, starts
 * from the stored path, and a non-empty answer is written back under the same settings key.
 */
#include "app/views/alegefolder.h"

#include "platform/setari.h"
#include "style/folderdialog.h"

#include <QFileDialog>
#include <QPointer>

namespace {

AlegeFolder::Alegator &alegatorFolder()
{
    static AlegeFolder::Alegator alegator;
    return alegator;
}

std::optional<QString> alegeCuDialogulSistemului(QWidget *parinte, const QString &inceput)
{
    const QString ales = QFileDialog::getExistingDirectory(
        parinte, QStringLiteral("Folderul principal"), inceput.isEmpty() ? FolderDialog::inceput() : inceput,
        QFileDialog::ShowDirsOnly);
    // The dialog reports a cancel as an empty path.
    if (ales.isEmpty())
        return std::nullopt;
    FolderDialog::noteaza(ales);
    return ales;
}

} // namespace

AlegeFolder::AlegeFolder(const QString &titlu, QWidget *parinte)
    : QPushButton(titlu, parinte)
{
    setObjectName(QStringLiteral("alegeFolder"));
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &AlegeFolder::alegeFolderul);
}

void AlegeFolder::folosesteAlegator(Alegator alegator)
{
    alegatorFolder() = std::move(alegator);
}

void AlegeFolder::alegeFolderul()
{
    // One chooser at a time.
    if (m_alege)
        return;
    m_alege = true;
    // A chooser may run its own event loop, in which this button can be destroyed; members are
    // touched afterwards only if the guard still holds.
    QPointer<AlegeFolder> paza(this);
    const QString cheie = QStringLiteral("folderPrincipal");
    // A copy, so replacing the chooser while it runs does not destroy the function being executed.
    const Alegator alegator = alegatorFolder() ? alegatorFolder() : Alegator(alegeCuDialogulSistemului);
    const std::optional<QString> ales = alegator(window(), Setari::instanta().text(cheie));
    if (!paza)
        return;
    m_alege = false;
    // A click that reached the button while it was being disabled (the window locked meanwhile)
    // still stores nothing.
    if (!ales || ales->isEmpty() || !isEnabled())
        return;
    Setari::instanta().seteaza(cheie, *ales);
}

#include "moc_alegefolder.cpp"
