#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Firma;

// Where each business keeps its files: the main folder the user chose, one working folder per
// business inside it (or an own folder elsewhere), and the standard sub-folders. Folder-related
// failures are EroareFoldere; other failures of the disk are EroareFisier.
namespace Foldere {

inline const QString campanii = QStringLiteral("Campanii");
inline const QString fotografii = QStringLiteral("Fotografii");
inline const QString filme = QStringLiteral("Filme");
inline const QString coperti = QStringLiteral("Coperți");

// `nume` joined to the folder path with one separator between them.
QString alatura(const QString &folder, const QString &nume);

// The chosen main folder (not checked on disk), or none.
std::optional<QString> folderPrincipal();
// The main folder when it exists and is a folder.
QString verificaFolderPrincipal();
// Where the business's folder is (never touches the disk), or none.
std::optional<QString> folderFirma(const Firma &firma);
// Names, creates and records the business's folder and its four sub-folders.
void pregatesteFolderFirma(Firma &firma);
// The prepared working folder joined with `nume` (not created).
QString subfolderFirma(const QString &nume, Firma &firma);
// Moves the folder after the business's name changed.
void redenumesteFolderFirma(Firma &firma);
// Makes the image at `cale` the business's logo; older logos go to the Trash.
void importaSigla(const QString &cale, Firma &firma);
// Shows the working folder in the file manager.
void arataFolderFirma(Firma &firma);
// Asks the desktop's file manager to show `folder` selected in its parent; without one on the
// session bus, the folder itself is opened.
void arataFolder(const QString &folder);
// Every business working folder prepared on this machine, oldest first.
QStringList foldereFirme();
QString numeFolderPentru(const QString &numeFirma);
QString numeFolderLiber(const QString &numeFirma, const QString &folderPrincipal);
void retineFolderFirma(const QString &folder);

} // namespace Foldere
