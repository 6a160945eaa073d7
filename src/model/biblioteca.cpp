#include "model/biblioteca.h"

#include "platform/film/film.h"

#include "model/campanii.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/fundal.h"
#include "platform/json.h"
#include "platform/nedecodate.h"
#include "platform/redimensionare.h"
#include "platform/setari.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace {

const QString numePublicate = QStringLiteral(".publicate.json");

using Foldere::alatura;

// The published marks; empty when the file is missing or is no object. A mark this version cannot
// read goes into `nedecodate`, as its text. Throws EroareFisier when it is there but cannot be
// read.
QMap<QString, QString> citestePublicate(const QString &folderFirma, Nedecodate::PeChei *nedecodate = nullptr)
{
    QMap<QString, QString> harta;
    // Every publication adds to it and nothing ever removes an entry: no size may read as none.
    const auto date = Fisiere::citeste(alatura(folderFirma, numePublicate), Fisiere::faraLimita);
    if (!date)
        return harta;
    Nedecodate::PeChei sarite;
    const auto citeste = [&harta](const QString &cheie, const std::optional<QJsonValue> &valoare) {
        if (!valoare || !valoare->isString()) {
            harta.remove(cheie);
            return false;
        }
        harta.insert(cheie, valoare->toString());
        return true;
    };
    if (!Nedecodate::membri(*date, 0, date->size(), citeste, sarite))
        return {};
    if (nedecodate)
        *nedecodate = std::move(sarite);
    return harta;
}

QDateTime dataElement(const QFileInfo &info)
{
    // Linux keeps no "added to folder" date; the birth time of the file in this folder (a copy
    // into the library is born there) is the closest, then the last change of its content.
    QDateTime data = info.birthTime();
    if (!data.isValid())
        data = info.lastModified();
    if (!data.isValid())
        data = QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min() / 4);
    return data;
}

// Every regular file under `folder` at any depth whose extension is accepted, hidden entries
// and everything under a hidden folder left out.
QList<ElementBiblioteca> enumereaza(const QString &folder, const std::function<bool(const QString &)> &accepta,
                                    const std::function<std::optional<QString>(const QString &)> &publicat)
{
    QList<ElementBiblioteca> elemente;
    if (!QFileInfo(folder).isDir())
        return elemente;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isFile() || !accepta(info.suffix().toLower()))
            continue;
        elemente.append({info.filePath(), dataElement(info), publicat(info.canonicalFilePath())});
    }
    std::stable_sort(elemente.begin(), elemente.end(),
                     [](const ElementBiblioteca &a, const ElementBiblioteca &b) { return a.data > b.data; });
    return elemente;
}

bool acelasiContinut(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!Fisiere::deschideCitire(fa) || !Fisiere::deschideCitire(fb) || fa.size() != fb.size())
        return false;
    constexpr qint64 bucata = 256 * 1024;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(bucata);
        const QByteArray y = fb.read(bucata);
        if (x != y || x.isEmpty())
            return false;
    }
    return fb.atEnd();
}

QMutex &pazaCititorFilm()
{
    static QMutex paza;
    return paza;
}

Biblioteca::CititorMiniaturaFilm &cititorFilm()
{
    // The film layer's first picture, upright and scaled down; a film it cannot read has none.
    static Biblioteca::CititorMiniaturaFilm cititor = [](const QString &cale, int latura) {
        try {
            return Film::cadruLa(cale, 0.0, QSize(latura, latura));
        } catch (const std::exception &) {
            return QImage();
        }
    };
    return cititor;
}

} // namespace

QString rawValue(CategorieBiblioteca categorie)
{
    switch (categorie) {
    case CategorieBiblioteca::fotografii: return QStringLiteral("fotografii");
    case CategorieBiblioteca::filme: return QStringLiteral("filme");
    case CategorieBiblioteca::coperti: return QStringLiteral("coperti");
    case CategorieBiblioteca::licentiate: return QStringLiteral("licentiate");
    }
    return {};
}

std::optional<CategorieBiblioteca> categorieBibliotecaDin(const QString &text)
{
    for (const auto c : {CategorieBiblioteca::fotografii, CategorieBiblioteca::filme, CategorieBiblioteca::coperti,
                         CategorieBiblioteca::licentiate}) {
        if (rawValue(c) == text)
            return c;
    }
    return std::nullopt;
}

const QStringList &Biblioteca::extensiiFoto()
{
    static const QStringList lista = {"jpg", "jpeg", "png", "heic", "heif", "tif", "tiff", "webp"};
    return lista;
}

const QStringList &Biblioteca::extensiiFilm()
{
    static const QStringList lista = {"mp4", "mov", "m4v"};
    return lista;
}

std::optional<QString> Biblioteca::folderLicentiat()
{
    // No default folder: the licensed library exists only where the user pointed the setting.
    const QString cale = Setari::instanta().text(QStringLiteral("librarieLicentiata"));
    if (cale.isEmpty() || !QFileInfo(cale).isDir())
        return std::nullopt;
    return cale;
}

QList<CategorieBiblioteca> Biblioteca::categoriiDisponibile()
{
    QList<CategorieBiblioteca> lista = {CategorieBiblioteca::fotografii, CategorieBiblioteca::filme,
                                        CategorieBiblioteca::coperti};
    if (folderLicentiat())
        lista.append(CategorieBiblioteca::licentiate);
    return lista;
}

QList<ElementBiblioteca> Biblioteca::elemente(CategorieBiblioteca categorie, const Firma &firma)
{
    return elementeDin(categorie, Foldere::folderFirma(firma),
                       categorie == CategorieBiblioteca::licentiate ? folderLicentiat() : std::nullopt);
}

QList<ElementBiblioteca> Biblioteca::elementeDin(CategorieBiblioteca categorie, const std::optional<QString> &folder,
                                                 const std::optional<QString> &licentiat)
{
    if (!folder)
        return {};
    if (categorie == CategorieBiblioteca::licentiate) {
        if (!licentiat)
            return {};
        return enumereaza(
            *licentiat, [](const QString &ext) { return extensiiFoto().contains(ext) || extensiiFilm().contains(ext); },
            [](const QString &) { return std::nullopt; });
    }
    const QString sub = categorie == CategorieBiblioteca::fotografii ? Foldere::fotografii
                        : categorie == CategorieBiblioteca::filme    ? Foldere::filme
                                                                     : Foldere::coperti;
    QMap<QString, QString> publicate;
    try {
        publicate = citestePublicate(*folder);
    } catch (const Eroare &) {
        // Only the marks are missing from the listing.
    }
    const QString prefix = QFileInfo(*folder).canonicalFilePath() + u'/';
    const QStringList &extensii = categorie == CategorieBiblioteca::filme ? extensiiFilm() : extensiiFoto();
    return enumereaza(
        alatura(*folder, sub), [&](const QString &ext) { return extensii.contains(ext); },
        [&](const QString &canonica) -> std::optional<QString> {
            if (prefix.size() < 2 || !canonica.startsWith(prefix))
                return std::nullopt;
            const auto it = publicate.constFind(canonica.mid(prefix.size()));
            if (it == publicate.constEnd())
                return std::nullopt;
            return it.value();
        });
}

QList<ElementBiblioteca> Biblioteca::elementeLicentiate()
{
    const auto folder = folderLicentiat();
    if (!folder)
        return {};
    return enumereaza(
        *folder, [](const QString &ext) { return extensiiFoto().contains(ext) || extensiiFilm().contains(ext); },
        [](const QString &) { return std::nullopt; });
}

bool Biblioteca::esteInFolderFirma(const QString &cale, const Firma &firma)
{
    const auto folder = Foldere::folderFirma(firma);
    if (!folder)
        return false;
    const QString radacina = QFileInfo(*folder).canonicalFilePath();
    const QString fisier = QFileInfo(cale).canonicalFilePath();
    return !radacina.isEmpty() && !fisier.isEmpty() && fisier.startsWith(radacina + u'/');
}

QFuture<void> Biblioteca::adauga(const QString &cale, Firma &firma, std::optional<CategorieBiblioteca> categorie)
{
    if (!categorie) {
        const QString ext = QFileInfo(cale).suffix().toLower();
        if (extensiiFilm().contains(ext))
            categorie = CategorieBiblioteca::filme;
        else if (extensiiFoto().contains(ext))
            categorie = CategorieBiblioteca::fotografii;
        else
            return QtFuture::makeReadyFuture();
    }
    if (categorie == CategorieBiblioteca::licentiate || esteInFolderFirma(cale, firma))
        return QtFuture::makeReadyFuture();
    QString folder;
    try {
        folder = Foldere::subfolderFirma(categorie == CategorieBiblioteca::filme     ? Foldere::filme
                                         : categorie == CategorieBiblioteca::coperti ? Foldere::coperti
                                                                                     : Foldere::fotografii,
                                         firma);
    } catch (const std::exception &) {
        return QtFuture::makeReadyFuture();
    }
    return QtConcurrent::run(&Fundal::fire(), [cale, folder] { copiaza(cale, folder); });
}

void Biblioteca::copiaza(const QString &cale, const QString &folder)
{
    const QFileInfo sursa(cale);
    if (!sursa.isFile())
        return;
    const QString baza = sursa.completeBaseName();
    const QString ext = sursa.suffix();
    // Several copies run at once: each name is taken in one step, so files of the same name that
    // arrive together all land, each under a name of its own.
    const auto nume = [&](int n) {
        return n == 1 ? sursa.fileName()
                      : QStringLiteral("%1 %2%3").arg(baza).arg(n).arg(ext.isEmpty() ? QString() : u'.' + ext);
    };
    // Same name and size is not yet the same photo: only equal bytes make it one.
    const auto acelasi = [&](const QString &tinta) {
        const QFileInfo existent(tinta);
        return existent.isFile() && existent.size() == sursa.size() && acelasiContinut(cale, tinta);
    };
    try {
        Fisiere::copiazaSubNumeLiber(cale, folder, nume, acelasi);
    } catch (const std::exception &) {
        // A failed copy is dropped, as the drawer expects of a background copy.
    }
}

void Biblioteca::marcheazaPublicate(const QStringList &fisiere, const Firma &firma, const QDateTime &data)
{
    if (const auto folder = Foldere::folderFirma(firma))
        marcheazaPublicate(fisiere, *folder, data);
}

void Biblioteca::marcheazaPublicate(const QStringList &fisiere, const QString &folderFirma, const QDateTime &data)
{
    const QString radacina = QFileInfo(folderFirma).canonicalFilePath();
    if (radacina.isEmpty())
        return;
    // Both builds mark what they publish from one business: one read-merge-write at a time.
    auto blocare = Campanii::blocheaza(alatura(folderFirma, numePublicate));
    QMap<QString, QString> harta;
    Nedecodate::PeChei nedecodate;
    try {
        harta = citestePublicate(folderFirma, &nedecodate);
    } catch (const Eroare &) {
        // Written now, it would hold the new marks alone: the file stands for a later recording.
        return;
    }
    const QString text = QLocale::c().toString(data.toLocalTime(), QStringLiteral("dd.MM.yyyy"));
    bool schimbat = false;
    for (const QString &f : fisiere) {
        const QString canonica = QFileInfo(f).canonicalFilePath();
        if (canonica.startsWith(radacina + u'/')) {
            harta.insert(canonica.mid(radacina.size() + 1), text);
            schimbat = true;
        }
    }
    if (!schimbat)
        return;
    try {
        // A mark this version cannot read goes back as it was, unless the file is marked anew.
        Fisiere::scrieAtomicInBucati(alatura(folderFirma, numePublicate), [&](const Fisiere::Scriere &scriere) {
            Json::InBucati json(scriere);
            json.deschideObiect();
            Nedecodate::scrieMembri(json, harta, nedecodate, [](const QString &data) { return QJsonValue(data); });
            json.inchide();
        });
    } catch (const std::exception &) {
    }
}

QCoro::Task<std::optional<QImage>> Biblioteca::miniatura(const QString &caleData, int latura)
{
    // The task starts at once: copy the argument before the first suspension (parameters taken
    // by value trip a coroutine bug of the compiler in use).
    const QString cale = caleData;
    const QString ext = QFileInfo(cale).suffix().toLower();
    CititorMiniaturaFilm film;
    if (extensiiFilm().contains(ext)) {
        QMutexLocker locker(&pazaCititorFilm());
        film = cititorFilm();
        if (!film)
            co_return std::nullopt;
    }
    // The work is started in its own statement: a temporary inside a co_await expression is
    // destroyed twice by the compiler in use.
    QFuture<QImage> lucru = QtConcurrent::run(&Fundal::fire(), [cale, latura, film]() -> QImage {
        // The readers would wait on a pipe for ever.
        if (!Fisiere::esteObisnuit(cale))
            return QImage();
        if (film)
            return film(cale, latura);
        // Through the general reader, not the media module: opening that module holds the
        // program loader for a good while, and a calendar's first thumbnails would make the
        // window wait on it.
        QImageReader cititor(cale);
        cititor.setAutoTransform(true);
        const QSize marime = cititor.size();
        return Redimensionare::citita(cititor, marime.isValid() ? marime.scaled(latura, latura, Qt::KeepAspectRatio) : QSize());
    });
    const QImage imagine = co_await lucru;
    if (imagine.isNull())
        co_return std::nullopt;
    co_return imagine;
}

void Biblioteca::seteazaCititorMiniaturaFilm(CititorMiniaturaFilm cititor)
{
    QMutexLocker locker(&pazaCititorFilm());
    cititorFilm() = std::move(cititor);
}
