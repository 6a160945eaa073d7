/*
 * Finds request files in campaign folders, takes them and decodes their JSON. A pass lists the
 * campaigns that have the file and hands them to a handler one after another. Taking a file means
 * reading it, checking that the name still leads to the same file, renaming it to a time-stamped
 * name without replacing anything, and reading it again; the second reading is the one answered.
 * The rename is the claim: whoever fails to make it gets nothing. The remaining functions turn the
 * content into a post selection, or into a text that says why it could not be read.
 */
#include "commands/cererefisier.h"

#include "model/foldere.h"

#include "model/campanii.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "platform/json.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads to the end of the file or until the limit is passed, by one 64 KiB chunk at most. Passing
// the limit also returns true, so the caller has to check the size; false means a read error.
bool citesteTotCerere(int fd, QByteArray &date, qint64 limita)
{
    char bucata[64 * 1024];
    for (;;) {
        const ssize_t citit = ::read(fd, bucata, sizeof bucata);
        if (citit < 0) {
            // A signal interrupted the read before any data came; trying again loses nothing.
            if (errno == EINTR)
                continue;
            return false;
        }
        if (citit == 0)
            return true;
        date.append(bucata, citit);
        if (date.size() > limita)
            return true;
    }
}

// Takes `tinta` only when no entry has that name. False with errno EEXIST when one has.
bool mutaFaraInlocuire(const QByteArray &sursa, const QByteArray &tinta)
{
    if (::renameat2(AT_FDCWD, sursa.constData(), AT_FDCWD, tinta.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These codes mean that the flag or the call is not supported here, so another way is tried.
    // Any other code, EEXIST included, is the final answer, left in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system without the no-replace rename: a hard link also fails on a taken name.
    if (::link(sursa.constData(), tinta.constData()) == 0) {
        // Between the link and this call the file has both names; removing the old one completes
        // the move.
        if (::unlink(sursa.constData()) == 0)
            return true;
        // Removing the new name can overwrite errno, and callers decide by it, so the first
        // failure is kept and restored.
        const int cod = errno;
        ::unlink(tinta.constData());
        errno = cod;
        return false;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    // Neither (removable disks): look, then rename; only this process's own writers race here.
    struct stat st {};
    // Looks at the entry itself without following links, so even a symbolic link that leads
    // nowhere counts as a taken name.
    if (::lstat(tinta.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(sursa.constData(), tinta.constData()) == 0;
}

} // namespace

QList<Campanie> CerereFisier::campaniiCuCerere(QList<Campanie> campanii, const QString &numeCerere)
{
    QList<Campanie> cu;
    for (Campanie &c : campanii) {
        if (QFileInfo::exists(Foldere::alatura(c.folder, numeCerere)))
            cu.append(std::move(c));
    }
    return cu;
}

QCoro::Task<> CerereFisier::treceCererile(std::function<QList<Campanie>()> campanii, QString numeCerere,
                                          bool &ocupat, std::function<QCoro::Task<>(Campanie)> trateaza)
{
    // A pass started while another holds the flag ends at once without looking at the disk. The
    // flag is a reference, so the caller's variable must outlive the coroutine.
    if (ocupat)
        co_return;
    // Lives in the coroutine's frame, so it is held across every wait below until the pass ends.
    Ocupat steag(ocupat);
    auto cauta = [campanii = std::move(campanii), numeCerere] { return campaniiCuCerere(campanii(), numeCerere); };
    const QList<Campanie> candidate = co_await Film::inFundal(std::move(cauta));
    for (const Campanie &c : candidate) {
        Campanie campanie = c;
        // The next campaign starts after this one is finished, so two requests of one pass are not
        // handled at the same time.
        co_await trateaza(std::move(campanie));
    }
}

std::optional<CerereFisier::Luata> CerereFisier::ia(const QString &folder, const QString &numeCerere,
                                                    const QString &prefix, const std::function<QDateTime()> &acum)
{
    const QString cale = Foldere::alatura(folder, numeCerere);
    std::optional<Citire> citire = citeste(cale);
    if (!citire)
        return std::nullopt;
    // An oversized file is taken as well, with `preaMare` set and no data, so that the caller can
    // answer it instead of meeting it again on the next pass.
    return muta(cale, *citire, prefix, acum);
}

QString CerereFisier::textNecitit(const QString &descriere, const QString &forma)
{
    return QStringLiteral("Fișierul nu se poate citi: ") + descriere + QLatin1Char(' ') + forma;
}

bool CerereFisier::existaInCampanii(const QString &numeCerere)
{
    for (const QString &radacina : Campanii::radacini()) {
        // Lists the direct subfolders of a root and goes no deeper; the first one that holds the
        // file settles the answer.
        QDirIterator it(radacina, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
        while (it.hasNext()) {
            if (QFileInfo::exists(it.next() + QLatin1Char('/') + numeCerere))
                return true;
        }
    }
    return false;
}

std::optional<CerereFisier::Citire> CerereFisier::citeste(const QString &cale)
{
    const QByteArray nume = QFile::encodeName(cale);
    // Non-blocking, so that a pipe planted under the name cannot hold the pass.
    const int fd = ::open(nume.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<Citire> rezultat;
    struct stat st {};
    // Asks the open descriptor and not the path, so type and size belong to the very file being
    // read, even if the name is replaced meanwhile. Folders, pipes and devices give no result.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        Citire citire;
        // Device and inode identify this file, so that `muta` can tell whether the name still
        // leads to it.
        citire.dispozitiv = quint64(st.st_dev);
        citire.nod = quint64(st.st_ino);
        // A file of exactly the maximum size is still read. A larger one is a result and not a
        // failure: no data, just the mark.
        if (st.st_size > marimeMaxima) {
            citire.preaMare = true;
            rezultat = citire;
        } else if (citesteTotCerere(fd, citire.date, marimeMaxima)) {
            // It may have grown after the size was taken.
            if (citire.date.size() > marimeMaxima) {
                // Dropping the data makes this case look the same to callers as a file found too
                // large at the start.
                citire.date.clear();
                citire.preaMare = true;
            }
            rezultat = citire;
        }
    }
    ::close(fd);
    return rezultat;
}

QString CerereFisier::stampila(const QDateTime &moment)
{
    // Year first with padded numbers, so the text order is the time order, and no colons, which
    // some file systems refuse in names. 5 March 2030, 09:05:07 local time gives "2030-03-05
    // 09-05-07".
    return QLocale::c().toString(moment.toLocalTime(), QStringLiteral("yyyy-MM-dd HH-mm-ss"));
}

std::optional<CerereFisier::Luata> CerereFisier::muta(const QString &cale, const Citire &citire, const QString &prefix,
                                                      const std::function<QDateTime()> &acum,
                                                      const std::function<bool(const Citire &)> &primeste)
{
    const QFileInfo info(cale);
    const QByteArray sursa = QFile::encodeName(info.absoluteFilePath());
    struct stat st {};
    // If the name is gone or now leads to another file, nothing is moved; the newcomer stays for a
    // later pass.
    if (::lstat(sursa.constData(), &st) != 0 || !S_ISREG(st.st_mode) || quint64(st.st_dev) != citire.dispozitiv
        || quint64(st.st_ino) != citire.nod)
        return std::nullopt;

    const QString folder = info.absolutePath() + QLatin1Char('/');
    std::optional<QString> numeNou = mutaStampilat(sursa, folder, prefix, acum);
    if (!numeNou)
        return std::nullopt;

    // A file written in place of the one read can carry the same device and inode (a freed inode
    // is reused at once), so what is answered is what the taken file holds, read again.
    std::optional<Citire> citireLuata = citeste(folder + *numeNou);
    // Without a `primeste` check any content is accepted. A second reading that fails goes the
    // same way as a refused one: the file is put back below.
    if (citireLuata && (!primeste || primeste(*citireLuata)))
        return Luata{std::move(*citireLuata), std::move(*numeNou)};
    // Not a request for this caller after all: back under its name, for a later pass or another
    // build. A request written there meanwhile keeps the name, and this one waits beside it under
    // a name the other build also answers, so that neither is lost.
    const QByteArray luata = QFile::encodeName(folder + *numeNou);
    // The return must not replace either: if the name was taken again, the file gets the prefix
    // that `lasate` searches for.
    if (!mutaFaraInlocuire(luata, sursa))
        mutaStampilat(luata, folder, prefixLasat(info.fileName()), acum);
    return std::nullopt;
}

std::optional<QString> CerereFisier::mutaStampilat(const QByteArray &sursa, const QString &folder, const QString &prefix,
                                                   const std::function<QDateTime()> &acum)
{
    // The clock is read on every try. If "2030-03-05 09-05-07.json" is taken after the prefix, the
    // next try in the same second ends in "09-05-07 2.json", then "09-05-07 3.json".
    for (int n = 1; n <= 10000; ++n) {
        QString nume = prefix + stampila(acum());
        if (n > 1)
            nume += QLatin1Char(' ') + QString::number(n);
        nume += QStringLiteral(".json");
        if (mutaFaraInlocuire(sursa, QFile::encodeName(folder + nume)))
            return nume;
        // A taken name is the one failure that another name can solve; with any other error the
        // search stops and the file keeps its old name.
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

QString CerereFisier::prefixLasat(const QString &numeCerere)
{
    // Just the last extension is cut: "cerere.json" gives "cerere-lasat-", and "a.b.json" gives
    // "a.b-lasat-".
    return QFileInfo(numeCerere).completeBaseName() + QStringLiteral("-lasat-");
}

QStringList CerereFisier::lasate(const QString &folder, const QString &numeCerere)
{
    // The stamp orders them as they were left.
    return QDir(folder).entryList({prefixLasat(numeCerere) + QStringLiteral("*.json")}, QDir::Files | QDir::System,
                                  QDir::Name);
}

bool CerereFisier::scrieRaspuns(const QString &cale, const QJsonObject &raspuns)
{
    // Turns a failed write into false for callers that have no use for the error text; exceptions
    // of other types still pass through.
    try {
        Json::scrie(cale, raspuns);
        return true;
    } catch (const Eroare &) {
        return false;
    }
}

QString CerereFisier::descrierePreaMare()
{
    return QStringLiteral("are peste 1 MiB.");
}

std::optional<QJsonObject> CerereFisier::obiectCerere(const QByteArray &date, QString *descriere)
{
    QJsonParseError eroare{};
    const QJsonDocument document = QJsonDocument::fromJson(date, &eroare);
    // Empty data ends here too, as a parse error. `descriere` is written without a null check, so
    // callers must pass a valid pointer; on success it stays untouched.
    if (eroare.error != QJsonParseError::NoError) {
        *descriere = QStringLiteral("%1 (la poziția %2).").arg(eroare.errorString()).arg(eroare.offset);
        return std::nullopt;
    }
    // Valid JSON with an array at its root parses well but has no keys to read, so it is refused
    // separately.
    if (!document.isObject()) {
        *descriere = QStringLiteral("rădăcina nu e un obiect JSON.");
        return std::nullopt;
    }
    return document.object();
}

bool CerereFisier::decodeazaPostari(const QJsonObject &cerere, std::optional<QStringList> &postari, bool &toate,
                                    QString *descriere)
{
    const QString cheie = QStringLiteral("postari");
    const auto valoare = cerere.constFind(cheie);
    // A missing key and a key set to null are told apart: null is present and ends as a wrong type
    // at the bottom.
    if (valoare == cerere.constEnd()) {
        *descriere = descriereLipsa(cheie);
        return false;
    }
    if (valoare->isArray()) {
        QStringList lista;
        bool doarTexte = true;
        for (const QJsonValue &e : valoare->toArray()) {
            doarTexte = doarTexte && e.isString();
            lista << e.toString();
        }
        // One element that is not text spoils the whole list: ["a", 3] falls through to the wrong
        // type, and the outputs keep their values. An empty array passes as an empty selection,
        // which is not the same as "toate".
        if (doarTexte) {
            postari = lista;
            toate = false;
            return true;
        }
    }
    // Any other "postari", a text other than "toate" included, is only a wrong type to the reader.
    if (valoare->isString() && valoare->toString().toLower() == QLatin1String("toate")) {
        // No list together with `toate` set means all posts; the comparison ignores case, so
        // "Toate" works as well.
        postari.reset();
        toate = true;
        return true;
    }
    *descriere = descriereTip(cheie);
    return false;
}

QString CerereFisier::descriereLipsa(const QString &cheie)
{
    return QStringLiteral("lipsește cheia „%1”.").arg(cheie);
}

QString CerereFisier::descriereTip(const QString &cheie)
{
    return QStringLiteral("cheia „%1” nu are tipul potrivit.").arg(cheie);
}
