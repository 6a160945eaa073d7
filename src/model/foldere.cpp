/*
 * Turns a business into a working folder on disk: it resolves the path, creates what is missing,
 * renames the folder after the business and brings in its logo. The state lives in two places, the
 * settings (main folder and list of prepared folders) and the record's numeFolder or
 * caleFolderPropriu. pregatesteFolderFirma is the centre of it. It has to run before folderFirma
 * wherever a path is needed, because it may first give the record the folder name that folderFirma
 * reads.
 */
#include "model/foldere.h"

#include "model/firma.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/setari.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <sys/stat.h>

namespace {

// Keys under which the settings are saved; renaming one would lose sight of the value already
// stored.
const QString cheiePrincipal = QStringLiteral("folderPrincipal");
const QString cheieFirme = QStringLiteral("foldereFirme");

using Foldere::alatura;

// lstat does not follow links, so a link whose target is gone still counts as a taken name.
bool exista(const QString &cale)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(cale).constData(), &st) == 0;
}

void creeazaFolder(const QString &cale)
{
    // No missing parents: a disconnected disk must not be re-created as an empty local folder.
    if (!QDir().mkdir(cale))
        throw EroareFisier(QStringLiteral("Folderul „%1” nu a putut fi creat.").arg(QFileInfo(cale).fileName()));
}

// True when both paths name the same folder on disk (a case-insensitive share does that for
// names that differ only in letter case).
bool acelasiFolder(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    // Device and inode together identify a folder. stat follows links, so a link and its target
    // compare as equal.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void muta(const QString &de, const QString &la)
{
    // QDir::rename never replaces an existing target.
    if (!QDir().rename(de, la))
        throw EroareFisier(QStringLiteral("Folderul „%1” nu a putut fi redenumit în „%2”.")
                               .arg(QFileInfo(de).fileName(), QFileInfo(la).fileName()));
}

} // namespace

QString Foldere::alatura(const QString &folder, const QString &nume)
{
    // "/srv" and "Ana" give "/srv/Ana"; a root of "/" gives "/Ana", not "//Ana".
    return folder.endsWith(u'/') ? folder + nume : folder + u'/' + nume;
}

std::optional<QString> Foldere::folderPrincipal()
{
    const QString cale = Setari::instanta().text(cheiePrincipal);
    if (cale.isEmpty())
        return std::nullopt;
    return cale;
}

QString Foldere::verificaFolderPrincipal()
{
    const auto principal = folderPrincipal();
    if (!principal)
        throw EroareFoldere(QStringLiteral("Nu este ales folderul principal."));
    if (!QFileInfo(*principal).isDir())
        throw EroareFoldere(QStringLiteral("Folderul principal nu este disponibil: %1. Verifică dacă hardul sau NAS-ul este conectat.")
                                .arg(*principal));
    return *principal;
}

std::optional<QString> Foldere::folderFirma(const Firma &firma)
{
    // An own folder wins even when numeFolder is also set, and it works without a main folder.
    if (firma.areFolderPropriu())
        return firma.caleFolderPropriu();
    const auto principal = folderPrincipal();
    if (!principal || firma.numeFolder().isEmpty())
        return std::nullopt;
    return alatura(*principal, firma.numeFolder());
}

// Can be called again and again: what exists is left alone, and a sub-folder the user deleted is
// created anew. An own folder is only checked, never created.
void Foldere::pregatesteFolderFirma(Firma &firma)
{
    QString folder;
    if (firma.areFolderPropriu()) {
        folder = firma.caleFolderPropriu();
        if (!exista(folder))
            throw EroareFoldere(QStringLiteral("Folderul de lucru ales nu mai este disponibil: %1. Alege-l din nou din Setări.")
                                    .arg(folder));
    } else {
        const QString principal = verificaFolderPrincipal();
        // The name is chosen once and then kept. It is saved before the folder is created, so
        // after a failed creation the next call tries the same name. Taking a free name keeps a
        // new business from adopting a folder that is already there.
        if (firma.numeFolder().isEmpty())
            firma.setNumeFolder(numeFolderLiber(firma.nume(), principal));
        folder = alatura(principal, firma.numeFolder());
        const QFileInfo info(folder);
        if (info.exists() && !info.isDir())
            throw EroareFoldere(QStringLiteral("În folderul principal există un fișier cu numele „%1”, nu un folder.")
                                    .arg(firma.numeFolder()));
        if (!info.exists())
            creeazaFolder(folder);
    }
    for (const QString &sub : {campanii, fotografii, filme, coperti}) {
        const QString cale = alatura(folder, sub);
        if (!exista(cale))
            creeazaFolder(cale);
    }
    // Reached only once the folder and its sub-folders are in place, so a failed preparation
    // leaves the recorded list as it was.
    retineFolderFirma(folder);
}

QString Foldere::subfolderFirma(const QString &nume, Firma &firma)
{
    pregatesteFolderFirma(firma);
    const auto folder = folderFirma(firma);
    if (!folder)
        throw EroareFoldere(QStringLiteral("Firma nu are folder de lucru."));
    return alatura(*folder, nume);
}

// When the old folder is on disk it is moved; when it is not, a fresh one is prepared under the
// new name. Renaming "Ana" to "Bob" while a "Bob" folder exists gives "Bob 2".
void Foldere::redenumesteFolderFirma(Firma &firma)
{
    if (firma.areFolderPropriu())
        return;
    const QString principal = verificaFolderPrincipal();
    const QString nou = numeFolderPentru(firma.nume());
    const QString vechi = firma.numeFolder();
    if (nou == vechi)
        return;

    const QString caleVeche = alatura(principal, vechi);
    if (!vechi.isEmpty() && exista(caleVeche)) {
        QString tinta;
        const QString caleNoua = alatura(principal, nou);
        // A change of letter case only is handled apart: on a case-insensitive disk
        // numeFolderLiber would meet the old folder itself under the new name and answer "ANA 2"
        // instead of "ANA".
        if (nou.toLower() == vechi.toLower()) {
            // On a case-sensitive disk "ANA" may be another business's folder; never move onto it.
            if (!exista(caleNoua) || acelasiFolder(caleNoua, caleVeche))
                tinta = nou;
            else
                tinta = numeFolderLiber(firma.nume(), principal);
        } else {
            tinta = numeFolderLiber(firma.nume(), principal);
        }
        const QString caleTinta = alatura(principal, tinta);
        if (exista(caleTinta) && acelasiFolder(caleTinta, caleVeche)) {
            // Same folder under another letter case: go through a passing name.
            const QString trecere = caleVeche + QStringLiteral(".redenumire");
            muta(caleVeche, trecere);
            try {
                muta(trecere, caleTinta);
            } catch (...) {
                // The record still holds the old name here, so moving the folder back keeps the
                // record and the disk in agreement.
                QDir().rename(trecere, caleVeche);
                throw;
            }
        } else {
            muta(caleVeche, caleTinta);
        }
        // Saved only after the move has succeeded; until then the record must point to the old
        // folder.
        firma.setNumeFolder(tinta);
        // The move is done and saved by now, so a failure to prepare must not be reported as a
        // failed rename. The next preparation tries again.
        try {
            pregatesteFolderFirma(firma);
        } catch (const std::exception &) {
        }
        return;
    }
    // With the name cleared, pregatesteFolderFirma picks a free one from the business's current
    // name.
    firma.setNumeFolder(QString());
    pregatesteFolderFirma(firma);
}

void Foldere::importaSigla(const QString &cale, Firma &firma)
{
    // Only the last extension counts, in lower case: "sigla.final.PNG" gives "png".
    const QString extensie = QFileInfo(cale).suffix().toLower();
    static const QStringList acceptate = {"png", "svg", "jpg", "jpeg"};
    if (!acceptate.contains(extensie))
        throw EroareFoldere(QStringLiteral("Logo-ul trebuie să fie PNG, SVG sau JPG."));
    // The image reader and the copy would wait on a pipe for ever.
    if (!Fisiere::esteObisnuit(cale) || !QImageReader(cale).canRead())
        throw EroareFoldere(QStringLiteral("Fișierul nu se poate deschide ca imagine."));

    // Comes after the checks on the image, so a refused file creates no folder.
    pregatesteFolderFirma(firma);
    const auto folder = folderFirma(firma);
    if (!folder)
        return;
    const QString tinta = alatura(*folder, QStringLiteral("logo.") + extensie);
    // The chosen file is already the logo in place. Going on would move it to the Trash before it
    // could be copied.
    if (QDir::cleanPath(QFileInfo(cale).absoluteFilePath()) == QDir::cleanPath(QFileInfo(tinta).absoluteFilePath()))
        return;
    const QString sursaCanonica = QFileInfo(cale).canonicalFilePath();
    // Every accepted extension is cleared, not just the new one, or an old logo.svg would stay
    // beside a new logo.png. This also frees the target name, since QFile::copy does not
    // overwrite.
    for (const char *nume : {"logo.svg", "logo.png", "logo.jpg", "logo.jpeg"}) {
        const QString vechi = alatura(*folder, QString::fromLatin1(nume));
        if (!exista(vechi))
            continue;
        if (QFileInfo(vechi).canonicalFilePath() == sursaCanonica)
            return; // the chosen file is already this business's logo under a linked path
        if (!QFile::moveToTrash(vechi))
            throw EroareFisier(QStringLiteral("Logo-ul vechi („%1”) nu a putut fi mutat la coșul de gunoi.")
                                   .arg(QString::fromLatin1(nume)));
    }
    if (!QFile::copy(cale, tinta))
        throw EroareFisier(QStringLiteral("Logo-ul nu a putut fi copiat în folderul firmei."));
}

void Foldere::arataFolderFirma(Firma &firma)
{
    pregatesteFolderFirma(firma);
    const auto folder = folderFirma(firma);
    if (folder)
        arataFolder(*folder);
}

void Foldere::arataFolder(const QString &folder)
{
    const QUrl url = QUrl::fromLocalFile(folder);
    QDBusMessage mesaj = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    mesaj << QStringList{url.toString()} << QString();
    // The call does not wait for an answer. The watcher outlives this function and deletes itself
    // once the reply or the error has arrived.
    auto *urmarire = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(mesaj));
    QObject::connect(urmarire, &QDBusPendingCallWatcher::finished, urmarire, [urmarire, url] {
        // Without a file manager on the bus, open the folder itself.
        if (urmarire->isError())
            QDesktopServices::openUrl(url);
        urmarire->deleteLater();
    });
}

QStringList Foldere::foldereFirme()
{
    return Setari::instanta().valoare(cheieFirme).toStringList();
}

// Makes a business name usable as a single folder name. The slash would split the path, and a
// leading dot would hide the folder.
QString Foldere::numeFolderPentru(const QString &numeFirma)
{
    QString nume = numeFirma;
    nume.replace(u'/', u'-');
    nume.replace(u':', u'-');
    // Trimming and dropping leading dots until neither changes anything, so that blanks between
    // dots cannot leave a name made of nothing but " ." behind.
    QString inainte;
    // ". .Ana" loses its first dot in pass one and becomes " .Ana"; pass two trims it and drops
    // the next dot, leaving "Ana"; pass three changes nothing and ends the loop.
    do {
        inainte = nume;
        nume = nume.trimmed();
        while (nume.startsWith(u'.'))
            nume.remove(0, 1);
    } while (nume != inainte);
    // A NUL cannot stand in a file name; it would cut the name short on disk.
    nume.remove(QChar(u'\0'));
    // Reached by names such as "..." or blanks alone, where nothing is left after the cleaning.
    if (nume.isEmpty())
        return QStringLiteral("Firmă fără nume");
    return nume;
}

QString Foldere::numeFolderLiber(const QString &numeFirma, const QString &folderPrincipal)
{
    const QString baza = numeFolderPentru(numeFirma);
    if (!exista(alatura(folderPrincipal, baza)))
        return baza;
    // With "Ana" taken the candidates are "Ana 2", "Ana 3" and so on. The name is not reserved;
    // the caller claims it by creating or moving a folder there.
    for (int n = 2;; ++n) {
        const QString nume = baza + u' ' + QString::number(n);
        if (!exista(alatura(folderPrincipal, nume)))
            return nume;
    }
}

void Foldere::retineFolderFirma(const QString &folder)
{
    // The canonical path makes a folder reached through a link share one entry with its target. It
    // is empty when the path does not exist, hence the fallback.
    QString cale = QFileInfo(folder).canonicalFilePath();
    if (cale.isEmpty())
        cale = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList lista;
    // Entries gone from disk are dropped, and the current folder moves to the end: from A, B, C
    // with B missing, preparing A leaves C, A.
    for (const QString &intrare : foldereFirme()) {
        if (intrare != cale && exista(intrare))
            lista.append(intrare);
    }
    lista.append(cale);
    Setari::instanta().seteaza(cheieFirme, lista);
}
