#pragma once

#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class Firma;

// The four shelves of a business's media library.
enum class CategorieBiblioteca {
    fotografii,
    filme,
    coperti,
    licentiate,
};

QString rawValue(CategorieBiblioteca categorie);
std::optional<CategorieBiblioteca> categorieBibliotecaDin(const QString &rawValue);

// One file of the library.
struct ElementBiblioteca
{
    QString url; // absolute path
    QDateTime data;
    std::optional<QString> publicat; // "dd.MM.yyyy" of the last publication

    QString id() const { return url; }
    bool operator==(const ElementBiblioteca &) const = default;
};

// Photos, films and covers of a business, its published marks, and the licensed library. Nothing
// here reports an error: a failure is an empty list, none, or nothing done.
namespace Biblioteca {

const QStringList &extensiiFoto();
const QStringList &extensiiFilm();

std::optional<QString> folderLicentiat();
QList<CategorieBiblioteca> categoriiDisponibile();
// Newest first.
QList<ElementBiblioteca> elemente(CategorieBiblioteca categorie, const Firma &firma);
QList<ElementBiblioteca> elementeLicentiate();
// The same listing from folders already looked up (the business's working folder and the licensed
// folder), touching neither the business nor the settings, so that it can run on any thread.
QList<ElementBiblioteca> elementeDin(CategorieBiblioteca categorie, const std::optional<QString> &folderFirma,
                                     const std::optional<QString> &folderLicentiat);
bool esteInFolderFirma(const QString &cale, const Firma &firma);

// Starts copying `cale` into the business's library in the background and returns at once; the
// future only lets a caller that cares wait for it.
QFuture<void> adauga(const QString &cale, Firma &firma, std::optional<CategorieBiblioteca> categorie);
// Copies into `folder` under the first free name; an equal file already there counts as copied.
void copiaza(const QString &cale, const QString &folder);
void marcheazaPublicate(const QStringList &fisiere, const Firma &firma, const QDateTime &data);
// The same for the business whose working folder is `folderFirma`: a read-merge-write of its marks
// that waits while another program holds them, so not on the window's thread.
void marcheazaPublicate(const QStringList &fisiere, const QString &folderFirma, const QDateTime &data);

// A square thumbnail of the given side, read scaled off the GUI thread; none when the file
// cannot be read.
QCoro::Task<std::optional<QImage>> miniatura(const QString &cale, int latura);

// Films are drawn by the film layer. Until it registers its reader here, films have no
// thumbnail. The reader runs off the GUI thread and returns a null image when it fails.
using CititorMiniaturaFilm = std::function<QImage(const QString &cale, int latura)>;
void seteazaCititorMiniaturaFilm(CititorMiniaturaFilm cititor);

} // namespace Biblioteca
