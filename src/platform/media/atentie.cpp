#include "platform/media/intern.h"
#include "platform/redimensionare.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace Atentie::Intern {

namespace {

// The analysis works on a copy this small: salient regions are coarse, and the spectrum of a
// small picture is cheap.
constexpr int latura = 64;

// The small colour copy the analysis works on. Shrunk before it is converted: packed 24-bit
// pixels are the slow ones to average, and for a reduction of more than half on both sides the
// order gives the very same pixels.
QImage micaPentruAtentie(const QImage &imagine)
{
    return Redimensionare::scalata(imagine, QSize(latura, latura)).convertToFormat(QImage::Format_RGB888);
}

} // namespace

QList<QRectF> obiecteSpectrale(const QImage &imagine)
{
    if (imagine.isNull() || imagine.width() < 1 || imagine.height() < 1)
        return {};
    const QImage mica = micaPentruAtentie(imagine);
    const QImage gri = mica.convertToFormat(QImage::Format_Grayscale8);
    cv::Mat sursa(gri.height(), gri.width(), CV_8UC1, const_cast<uchar *>(gri.constBits()), size_t(gri.bytesPerLine()));
    cv::Mat real;
    sursa.convertTo(real, CV_32F, 1.0 / 255.0);

    cv::Scalar medie, abatere;
    cv::meanStdDev(real, medie, abatere);
    // A flat picture has nothing that stands out, and its spectrum has nothing to normalise.
    if (!(abatere[0] > 1e-3))
        return {};

    cv::Mat planuri[] = {real, cv::Mat::zeros(real.size(), CV_32F)};
    cv::Mat complex;
    cv::merge(planuri, 2, complex);
    cv::dft(complex, complex);
    cv::split(complex, planuri);
    cv::Mat amplitudine, faza;
    cv::cartToPolar(planuri[0], planuri[1], amplitudine, faza);
    cv::Mat logAmplitudine;
    cv::log(amplitudine + 1e-6f, logAmplitudine);
    cv::Mat netezit;
    cv::blur(logAmplitudine, netezit, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REPLICATE);
    cv::Mat rezidual = logAmplitudine - netezit;
    cv::Mat exponent;
    cv::exp(rezidual, exponent);
    cv::polarToCart(exponent, faza, planuri[0], planuri[1]);
    cv::merge(planuri, 2, complex);
    cv::idft(complex, complex, cv::DFT_SCALE);
    cv::split(complex, planuri);
    cv::Mat harta;
    cv::magnitude(planuri[0], planuri[1], harta);
    harta = harta.mul(harta);
    cv::GaussianBlur(harta, harta, cv::Size(9, 9), 2.5);

    double minim = 0, maxim = 0;
    cv::minMaxLoc(harta, &minim, &maxim);
    if (!std::isfinite(minim) || !std::isfinite(maxim) || maxim - minim < 1e-12)
        return {};
    harta = (harta - minim) / (maxim - minim);

    // The spectral residual of a plain shape rings along its rows and columns across the whole
    // picture; weighing it by how far each spot's colour is from the picture's average keeps the
    // rings on the background out.
    cv::Mat culori(mica.height(), mica.width(), CV_8UC3, const_cast<uchar *>(mica.constBits()), size_t(mica.bytesPerLine()));
    cv::Mat culoriReale;
    culori.convertTo(culoriReale, CV_32FC3, 1.0 / 255.0);
    cv::GaussianBlur(culoriReale, culoriReale, cv::Size(5, 5), 1.0);
    const cv::Scalar culoareMedie = cv::mean(culoriReale);
    cv::Mat diferenta = culoriReale - culoareMedie;
    diferenta = diferenta.mul(diferenta);
    cv::Mat canale[3];
    cv::split(diferenta, canale);
    cv::Mat contrast;
    cv::sqrt(canale[0] + canale[1] + canale[2], contrast);
    double contrastMaxim = 0;
    cv::minMaxLoc(contrast, nullptr, &contrastMaxim);
    if (contrastMaxim > 1e-6) {
        harta = harta.mul(contrast / contrastMaxim);
        cv::minMaxLoc(harta, &minim, &maxim);
        if (!std::isfinite(maxim) || maxim < 1e-12)
            return {};
        harta /= maxim;
    }
    const double prag = std::clamp(3.0 * cv::mean(harta)[0], 0.15, 0.9);

    cv::Mat masca = harta > prag;
    cv::Mat etichete, statistici, centre;
    const int numar = cv::connectedComponentsWithStats(masca, etichete, statistici, centre, 8, CV_32S);
    QList<QRectF> obiecte;
    for (int i = 1; i < numar; ++i) {
        const int x = statistici.at<int>(i, cv::CC_STAT_LEFT);
        const int y = statistici.at<int>(i, cv::CC_STAT_TOP);
        const int w = statistici.at<int>(i, cv::CC_STAT_WIDTH);
        const int h = statistici.at<int>(i, cv::CC_STAT_HEIGHT);
        // Specks are noise, not objects.
        if (statistici.at<int>(i, cv::CC_STAT_AREA) < latura * latura / 200)
            continue;
        obiecte.append(QRectF(double(x) / latura, 1.0 - double(y + h) / latura, double(w) / latura, double(h) / latura));
    }
    return obiecte;
}

} // namespace Atentie::Intern
