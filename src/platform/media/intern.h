#pragma once

#include "platform/film/film.h"
#include "platform/modulmedia.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// The module's own side of ModulMedia::Interfata. The names differ from the programs' wrappers
// so that a test or benchmark may link both.

namespace Film::Intern {
Sonda sondeazaAv(const QString &cale);
std::unique_ptr<ModulMedia::Decodor> decodorAv(const QString &cale, QSize maxim, int fire);
void exportaAv(const QString &sursa, const QString &destinatie, const ParametriExport &parametri);
} // namespace Film::Intern

namespace Heif::Intern {
bool este(const QString &cale);
QImage citeste(const QString &cale, int laturaMaxima);
} // namespace Heif::Intern

namespace Jpeg::Intern {
std::optional<QImage> citesteRedus(const QString &cale, int laturaMaxima);
bool scrie(const QImage &imagine, const QString &cale, int calitate);
} // namespace Jpeg::Intern

namespace Atentie::Intern {
// Spectral-residual saliency over a small grey copy of the picture (see Atentie::Analiza).
QList<QRectF> obiecteSpectrale(const QImage &imagine);
} // namespace Atentie::Intern
