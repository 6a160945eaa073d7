#pragma once

#include <QImage>
#include <QList>
#include <QRectF>

#include <memory>

// Finds the parts of a picture that draw the eye.
namespace Atentie {

class Analiza
{
public:
    virtual ~Analiza() = default;
    // Boxes of the salient objects in unit coordinates of the picture, origin at the bottom-left
    // corner, y growing upward. Empty when nothing stands out.
    virtual QList<QRectF> obiecte(const QImage &imagine) const = 0;
};

// Spectral-residual saliency over a small grey copy of the picture.
class AnalizaSpectrala : public Analiza
{
public:
    QList<QRectF> obiecte(const QImage &imagine) const override;
};

// The analysis in use: the spectral one unless another was installed.
std::shared_ptr<const Analiza> analiza();
// Installs another analysis (tests); null brings the spectral one back.
void foloseste(std::shared_ptr<const Analiza> alta);

} // namespace Atentie
