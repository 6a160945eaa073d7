/*
 * Copies a film into the private temporary folder under a fresh UUID name, measures the copy and
 * exports cropped MP4 variants of a film. The public coroutines wrap synchronous functions and
 * hand them to Film::inFundal, so copying, probing and encoding are awaited instead of run in the
 * caller. The file name ties the steps together: a variant starts with the base name of its film
 * followed by a dot, and the delete functions find the files of one film by that prefix. A change
 * to numeVarianta must therefore keep to what stergeDupaBaza looks for.
 */
#include "publishing/videopregatit.h"

#include "platform/eroare.h"
#include "platform/film/film.h"
#include "platform/film/infundal.h"
#include "platform/fisiere.h"
#include "platform/temporar.h"
#include "publishing/imaginepregatita.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cmath>

namespace {

QString textFaraVideo()
{
    return QStringLiteral("Fișierul nu conține imagine video.");
}

// Expects the extension in lower case and without its dot; both callers lower it first, so
// "CLIP.MOV" is accepted.
bool esteFilm(const QString &extensie)
{
    return extensie == QLatin1String("mp4") || extensie == QLatin1String("mov") || extensie == QLatin1String("m4v");
}

// Rounds halves away from zero, like the rest of the film rules.
double rotunjit(double valoare)
{
    return std::round(valoare);
}

void curataFilmeVechi()
{
    // The filter limits the sweep to film extensions, so other kinds of file in the temporary
    // folder stay, whatever their age.
    Temporar::stergeVechi(QDateTime::currentDateTimeUtc().addSecs(-Temporar::varstaMaximaSecunde),
                          [](const QString &nume) { return esteFilm(QFileInfo(nume).suffix().toLower()); });
}

// Files of the private folder named `baza` followed by "."; `pastreaza` (a path) is left alone.
void stergeDupaBaza(const QString &cale, bool pastreazaFilmul)
{
    const QFileInfo film(cale);
    const QString baza = film.completeBaseName();
    // A nameless base would match every hidden file.
    if (baza.isEmpty())
        return;
    QString folder;
    try {
        folder = Temporar::folder();
    } catch (const Eroare &) {
        return;
    }
    // The dot closes the name: base "A" matches "A.mp4" and "A.1080x1920.mp4" but not "AB.mp4".
    const QString prefix = baza + QLatin1Char('.');
    // Canonical paths are compared so that a film reached through a symbolic link is still
    // recognised as the one to keep. The path is empty when the film does not exist, and then no
    // entry is spared.
    const QString filmCanonic = film.canonicalFilePath();
    const QFileInfoList intrari =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &intrare : intrari) {
        if (!intrare.fileName().startsWith(prefix))
            continue;
        if (pastreazaFilmul && !filmCanonic.isEmpty() && intrare.canonicalFilePath() == filmCanonic)
            continue;
        QFile::remove(intrare.absoluteFilePath());
    }
}

VideoPregatit::Pregatire pregatesteSincron(const QString &cale)
{
    const QString extensie = QFileInfo(cale).suffix().toLower();
    if (!esteFilm(extensie))
        throw EroareConexiune(QStringLiteral("Videoclipul trebuie să fie MP4 sau MOV."));

    const QString folder = Temporar::folder();
    curataFilmeVechi();

    // The UUID holds no dot, so completeBaseName gives it back whole and the variants of this copy
    // share it as their prefix.
    const QString copie = folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                          + QLatin1Char('.') + extensie;
    // The copy would wait on a pipe for ever, and read a device without end.
    if (QFileInfo::exists(cale) && !Fisiere::esteObisnuit(cale))
        throw EroareFisier(QStringLiteral("Filmul nu a putut fi copiat: „%1” nu este un fișier obișnuit.")
                               .arg(QFileInfo(cale).fileName()));
    QFile sursa(cale);
    if (!sursa.copy(copie)) {
        const QString mesaj = QStringLiteral("Filmul nu a putut fi copiat: %1").arg(sursa.errorString());
        // EroareFaraPermisiune derives from EroareFisier, so a caller that tells them apart must
        // catch it first.
        const QFileInfo info(cale);
        if (info.exists() && !info.isReadable())
            throw EroareFaraPermisiune(mesaj);
        throw EroareFisier(mesaj);
    }
    {
        // The copy is new whatever the source's age, so the 12-hour clean-up leaves it alone.
        QFile fisier(copie);
        // ReadWrite keeps the contents; WriteOnly alone would truncate the copy.
        if (fisier.open(QIODevice::ReadWrite))
            fisier.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    }

    const Film::Sonda sonda = Film::sondeaza(copie);
    if (!sonda.areVideo)
        throw EroareConexiune(textFaraVideo());

    VideoPregatit::Pregatire pregatire;
    pregatire.video.fisier = copie;
    pregatire.video.latime = sonda.dreapta().width();
    pregatire.video.inaltime = sonda.dreapta().height();
    // NaN, infinite and negative lengths become 0, the value for an unknown length.
    pregatire.video.durata = std::isfinite(sonda.durata) && sonda.durata > 0 ? sonda.durata : 0;
    pregatire.video.marime = std::max<qint64>(QFileInfo(copie).size(), 0);
    // The cover is optional: a frame that cannot be decoded leaves it empty and the prepared film
    // is still returned.
    try {
        pregatire.coperta = Film::cadruLa(copie, VideoPregatit::secundaCoperta(pregatire.video.durata), QSize(1200, 1200));
    } catch (const std::exception &) {
        pregatire.coperta.reset();
    }
    return pregatire;
}

QString incadreazaSincron(const QString &sursa, const std::optional<Incadrare> &incadrare, double raport,
                          const std::shared_ptr<std::atomic_bool> &anulat)
{
    const Film::Sonda sonda = Film::sondeaza(sursa);
    if (!sonda.areVideo)
        throw EroareConexiune(textFaraVideo());
    // The ratio and the picture's sides are divisors in the crop and size rules below, so values
    // that cannot be divided by stop here.
    if (!std::isfinite(raport) || raport <= 0 || sonda.dreapta().isEmpty())
        throw EroareConexiune(QStringLiteral("Filmul nu poate fi pregătit pentru rețele."));

    const QSize dreapta = sonda.dreapta();
    const QRectF decupaj = incadrare
                               ? dreptunghiDecupaj(dreapta.width(), dreapta.height(), raport, incadrare->centru.x(),
                                                   incadrare->centru.y(), incadrare->marire)
                               : VideoPregatit::decupajCentrat(dreapta.width(), dreapta.height(), raport);
    const QSize iesire = VideoPregatit::marimeIesire(raport);

    // Variants live beside a prepared copy; a film of the user's is never written next to.
    const QFileInfo info(sursa);
    const QString folder = Temporar::esteInauntru(sursa) ? info.absolutePath() : Temporar::folder();
    const QString destinatie =
        folder + QLatin1Char('/') + VideoPregatit::numeVarianta(info.completeBaseName(), iesire, incadrare);
    QFile::remove(destinatie);

    Film::ParametriExport parametri;
    parametri.decupaj = decupaj;
    parametri.iesire = iesire;
    parametri.rataCadre = VideoPregatit::rataCadre(sonda.rataNominala);
    // A bare pointer, null when no flag was given; the lambda in incadreaza holds the shared
    // pointer and so keeps the flag alive during the export.
    parametri.anulat = anulat.get();
    Film::exporta(sursa, destinatie, parametri);
    return destinatie;
}

} // namespace

QCoro::Task<VideoPregatit::Pregatire> VideoPregatit::pregateste(QString cale)
{
    auto lucru = [cale] { return pregatesteSincron(cale); };
    Pregatire pregatire = co_await Film::inFundal(std::move(lucru));
    co_return pregatire;
}

QCoro::Task<QString> VideoPregatit::incadreaza(QString sursa, std::optional<Incadrare> incadrare, double raport,
                                               std::shared_ptr<std::atomic_bool> anulat)
{
    auto lucru = [sursa, incadrare, raport, anulat] { return incadreazaSincron(sursa, incadrare, raport, anulat); };
    QString iesire = co_await Film::inFundal(std::move(lucru));
    co_return iesire;
}

void VideoPregatit::stergeVariantele(const QString &cale)
{
    stergeDupaBaza(cale, false);
}

void VideoPregatit::stergeDublurile(const QString &cale)
{
    stergeDupaBaza(cale, true);
}

QCoro::Task<QImage> VideoPregatit::extrageCadrul(QString cale, double secunde)
{
    auto lucru = [cale, secunde] { return Film::cadruLa(cale, secunde); };
    QImage cadru = co_await Film::inFundal(std::move(lucru));
    co_return cadru;
}

QSize VideoPregatit::marimeIesire(double raport)
{
    if (!std::isfinite(raport) || raport <= 0)
        return QSize(1080, 1080);
    // 540 is half the short side; rounding the half and then doubling keeps the long side even.
    // Ratio 0.5625 gives 540 / 0.5625 = 960, hence 1080 × 1920.
    if (raport < 1)
        return QSize(1080, 2 * int(rotunjit(540.0 / raport)));
    // Ratio 1.91 gives 1031.4, rounded to 1031, hence 2062 × 1080.
    return QSize(2 * int(rotunjit(540.0 * raport)), 1080);
}

int VideoPregatit::rataCadre(double rataNominala)
{
    // NaN has to leave before the clamp, because converting it to int is undefined.
    if (std::isnan(rataNominala))
        return 60;
    // 29.97 becomes 30, 12 is raised to 24 and 120 is lowered to 60.
    return int(std::clamp(rotunjit(rataNominala), 24.0, 60.0));
}

QRectF VideoPregatit::decupajCentrat(double latime, double inaltime, double raport)
{
    // Wider than asked: the height stays and the sides are cut. 1920 × 1080 at 0.5625 keeps a
    // width of 607.5, starting at x = 656.25.
    if (latime / inaltime > raport)
        return QRectF((latime - raport * inaltime) / 2, 0, raport * inaltime, inaltime);
    // Otherwise the width stays: 1080 × 1920 at ratio 1 keeps a height of 1080, starting at y =
    // 420.
    return QRectF(0, (inaltime - latime / raport) / 2, latime, latime / raport);
}

QString VideoPregatit::numeVarianta(const QString &baza, QSize iesire, const std::optional<Incadrare> &incadrare)
{
    // The framing is part of the name, so two crops of one film do not overwrite each other:
    // "A.1080x1920-0.5000-0.2500-1.200.mp4". Framings that differ only past the printed decimals
    // share one name.
    QString nume = baza + QLatin1Char('.') + QString::number(iesire.width()) + QLatin1Char('x')
                   + QString::number(iesire.height());
    // Not locale-aware: the numbers always carry a decimal point.
    if (incadrare)
        nume += QString::asprintf("-%.4f-%.4f-%.3f", incadrare->centru.x(), incadrare->centru.y(), incadrare->marire);
    return nume + QStringLiteral(".mp4");
}

double VideoPregatit::secundaCoperta(double durata)
{
    if (!std::isfinite(durata) || durata <= 0)
        return 0;
    // A film of 0.6 s gives 0.3; one of 2 s or more gives 1.
    return std::min(durata * 0.5, 1.0);
}
