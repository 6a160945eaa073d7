/*
 * Supplies the pictures that stand for a business or a network. For a business it loads a logo
 * from a folder, computes the rectangle that fills a square with it, and derives initials from a
 * name. For a network it tints an icon and can shrink it inside its frame, falling back to a
 * coloured disc.
 */
#include "style/sigla.h"

#include "style/tema.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

const QStringList &Sigla::numeFisiere()
{
    static const QStringList nume{QStringLiteral("logo.svg"), QStringLiteral("logo.png"),
                                  QStringLiteral("logo.jpg"), QStringLiteral("logo.jpeg")};
    return nume;
}

// "casa verde mare" gives "CV"; a name that is empty or only spaces gives "?".
QString Sigla::initiale(const QString &nume)
{
    QString rezultat;
    const QStringList cuvinte = nume.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < std::min<qsizetype>(2, cuvinte.size()); ++i) {
        const QString &cuvant = cuvinte[i];
        // A letter with its combining marks, or an emoji, is one character to the reader.
        QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, cuvant);
        const qsizetype capat = f.toNextBoundary();
        rezultat += cuvant.left(capat > 0 ? capat : 1).toUpper();
    }
    return rezultat.isEmpty() ? QStringLiteral("?") : rezultat;
}

QImage Sigla::incarca(const QString &folder, int latura)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    // The order of the names is the order of preference, and a file that cannot be decoded gives
    // way to the next one.
    for (const QString &nume : numeFisiere()) {
        const QString cale = dir.filePath(nume);
        if (!QFileInfo(cale).isFile())
            continue;
        QImageReader cititor(cale);
        cititor.setAutoTransform(true);
        const QSize natural = cititor.size();
        // Vector logos are drawn at the size they are shown, not at their nominal size.
        if (nume.endsWith(QLatin1String(".svg")) && natural.isValid() && !natural.isEmpty() && latura > 0) {
            // The shorter side is scaled to the requested one: a 200x100 drawing for 50 is
            // rendered at 100x50, enough to cover the square.
            const double f = double(latura) / std::min(natural.width(), natural.height());
            cititor.setScaledSize(QSize(std::max(1, int(std::ceil(natural.width() * f))),
                                        std::max(1, int(std::ceil(natural.height() * f)))));
        }
        const QImage imagine = cititor.read();
        if (!imagine.isNull())
            return imagine;
    }
    return {};
}

QRectF Sigla::umplere(const QSizeF &imagine, double latura)
{
    if (imagine.isEmpty())
        return QRectF(0, 0, latura, latura);
    // The larger factor covers the square and lets the rest overflow evenly: 200x100 in 50 gives
    // 100x50 placed at x = -25.
    const double f = std::max(latura / imagine.width(), latura / imagine.height());
    const QSizeF s = imagine * f;
    return QRectF((latura - s.width()) / 2, (latura - s.height()) / 2, s.width(), s.height());
}

QPixmap Sigla::retea(Retea retea, int latura, double scara)
{
    return pictogramaRetea(retea, QSize(latura, latura), culoare(retea), scara);
}

QPixmap Sigla::reteaInCadru(Retea retea, int cadru, double scara)
{
    // A frame of 40 gives Instagram 40 * 0.86 = 34.4, rounded to 34.
    const int latura = int(std::lround(cadru * scaraRetea(retea)));
    // The qualified name is needed because the parameter hides the function.
    QPixmap imagine = Sigla::retea(retea, latura, scara);
    if (!imagine.isNull())
        return imagine;
    // The pixmap is allocated in device pixels; setting the ratio lets the painter below work in
    // logical units.
    imagine = QPixmap(QSize(latura, latura) * scara);
    imagine.setDevicePixelRatio(scara);
    imagine.fill(Qt::transparent);
    QPainter p(&imagine);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(culoare(retea));
    p.drawEllipse(QRectF(0, 0, latura, latura));
    return imagine;
}

double Sigla::scaraRetea(Retea retea)
{
    switch (retea) {
    case Retea::instagram:
        return 0.86;
    case Retea::linkedin:
        return 0.92;
    case Retea::googleBusiness:
        return 0.84;
    default:
        return 1.0;
    }
}
