/*
 * Prepares the media of a scheduled post and sends files to the server's storage. An upload takes
 * two steps: a request announces the file's type and size and gets back a key and an upload
 * address, then the file is put at that address and the key goes to the caller. The other
 * functions supply what accompanies a file: its modification time, a film's upright size, and a
 * JPEG copy of an image kept under 2,000,000 bytes.
 */
#include "scheduling/programare.h"

#include "platform/eroare.h"
#include "platform/film/film.h"
#include "platform/film/infundal.h"
#include "platform/redimensionare.h"
#include "server/urcare.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonDocument>
#include <QPainter>

#include <cmath>

QCoro::Task<QString> Programare::urcaFisier(QString cale, QUuid idSeif, QString tip)
{
    const QFileInfo info(cale);
    if (!info.isFile())
        throw EroareFisier(QStringLiteral("Fișierul „%1” nu a putut fi citit.").arg(info.fileName()));

    QJsonObject anunt;
    anunt.insert(QStringLiteral("tip"), tip);
    anunt.insert(QStringLiteral("marime"), info.size());
    const QStringList caleLoc{QStringLiteral("programari"), QStringLiteral("fisier")};
    const QByteArray metoda("POST");
    const std::optional<QJsonObject> deTrimis(anunt);
    const QByteArray raspuns = co_await cerere(caleLoc, metoda, deTrimis, idSeif);

    const QJsonObject loc = QJsonDocument::fromJson(raspuns).object();
    const QJsonValue cheie = loc.value(QStringLiteral("cheie"));
    // A reply that is not a JSON object reads as an empty one, so it fails the same check as a
    // reply without a key. Nothing is uploaded until both parts are present.
    const std::optional<QUrl> urcare = Urcare::adresaDeUrcare(loc.value(QStringLiteral("urcare")));
    if (!cheie.isString() || !urcare)
        throw EroareConexiune(QStringLiteral("Serverul nu a dat locul de urcare."));

    // Films can take long on a slow line: the put gets ten minutes, not the usual minute.
    const QString esec = QStringLiteral("O fotografie nu a putut fi urcată. Încearcă din nou.");
    const QUrl adresa = *urcare;
    co_await Urcare::puneFisierul(adresa, cale, tip, 600, esec);
    co_return cheie.toString();
}

std::optional<double> Programare::dataModificarii(const QString &cale)
{
    const QFileInfo info(cale);
    if (!info.exists())
        return std::nullopt;
    const QDateTime modificat = info.lastModified();
    if (!modificat.isValid())
        return std::nullopt;
    // Milliseconds become whole seconds by rounding to the nearest: 1,499 gives 1 and 1,500 gives
    // 2.
    return std::round(double(modificat.toMSecsSinceEpoch()) / 1000.0);
}

QCoro::Task<QSize> Programare::marimeFilm(QString cale)
{
    // The server lays a film out by this size; a film it cannot read is taken as an upright one.
    auto lucru = [cale]() -> QSize {
        const QSize implicita(1080, 1920);
        try {
            const Film::Sonda sonda = Film::sondeaza(cale);
            const QSize dreapta = sonda.dreapta();
            if (!sonda.areVideo || dreapta.isEmpty())
                return implicita;
            return dreapta;
        } catch (const Eroare &) {
            return implicita;
        }
    };
    const QSize marime = co_await Film::inFundal(std::move(lucru));
    co_return marime;
}

std::optional<QByteArray> Programare::jpegPentruServer(const QImage &imagine)
{
    if (imagine.isNull())
        return std::nullopt;
    // The longer side comes down to 1920 and smaller images are never enlarged: 3840 × 2160 has
    // scale 0.5 and becomes 1920 × 1080. Fractions are cut off, so 3840 × 1 would get height 0 and
    // yields none.
    const double scara = std::min(1.0, 1920.0 / double(std::max(imagine.width(), imagine.height())));
    const QSize tinta(int(imagine.width() * scara), int(imagine.height() * scara));
    if (tinta.isEmpty())
        return std::nullopt;

    // Conversion works in place, hence the copy. An image with no colour space of its own keeps
    // its values.
    QImage sursa = imagine;
    if (sursa.colorSpace().isValid() && sursa.colorSpace() != QColorSpace(QColorSpace::SRgb))
        sursa.convertToColorSpace(QColorSpace::SRgb);
    // No alpha in a JPEG: transparent parts come out black, as on a fresh opaque canvas.
    const QImage scalata = Redimensionare::scalata(sursa, tinta);
    QImage pagina(tinta, QImage::Format_RGB32);
    if (scalata.isNull() || pagina.isNull())
        return std::nullopt;
    pagina.fill(Qt::black);
    {
        // The inner block ends the painter before the page is read by the writer.
        QPainter pictor(&pagina);
        pictor.drawImage(QPoint(0, 0), scalata);
    }

    // The first quality that fits wins, each try with an empty buffer. If 88 gives 2,400,000 bytes
    // and 75 gives 1,700,000, the second is returned; if 60 is still too large, there is none.
    for (const int calitate : {88, 75, 60}) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter scriitor(&buffer, "jpeg");
        scriitor.setQuality(calitate);
        if (scriitor.write(pagina) && jpeg.size() < 2000000)
            return jpeg;
    }
    return std::nullopt;
}
