#include "platform/redimensionare.h"

#include <QColorSpace>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// Qt splits a conversion or a scaling in parts only from 2^17 pixels of source on; a band below
// 2^16 never is.
constexpr qsizetype pixeliPeBanda = 65535;

// Which source pixels make each pixel of the result along one side, and by how much.
struct AxaRedimensionare
{
    std::vector<int> inceput;
    std::vector<int> numar;
    std::vector<int> pozitie; // of the first weight in `ponderi`
    std::vector<float> ponderi;

    AxaRedimensionare(int sursa, int tinta)
    {
        inceput.reserve(size_t(tinta));
        numar.reserve(size_t(tinta));
        pozitie.reserve(size_t(tinta));
        const double pas = double(sursa) / tinta;
        for (int i = 0; i < tinta; ++i) {
            pozitie.push_back(int(ponderi.size()));
            if (tinta <= sursa) {
                // The share of every source pixel in the span [a, b) this pixel covers.
                const double a = i * pas;
                const double b = std::min(double(sursa), (i + 1) * pas);
                const int primul = std::min(sursa - 1, int(std::floor(a)));
                const int ultimul = std::max(primul, std::min(sursa - 1, int(std::ceil(b)) - 1));
                inceput.push_back(primul);
                numar.push_back(ultimul - primul + 1);
                for (int j = primul; j <= ultimul; ++j)
                    ponderi.push_back(float((std::min(b, j + 1.0) - std::max(a, double(j))) / pas));
            } else {
                // Pixel centres: the first and last pixels of the result sit on those of the source
                // only as closely as the blend allows; beyond them the edge pixel repeats.
                const double x = (i + 0.5) * pas - 0.5;
                const int j = int(std::floor(x));
                if (j < 0 || j >= sursa - 1) {
                    inceput.push_back(std::clamp(j, 0, sursa - 1));
                    numar.push_back(1);
                    ponderi.push_back(1.0f);
                } else {
                    const float f = float(x - j);
                    inceput.push_back(j);
                    numar.push_back(2);
                    ponderi.push_back(1.0f - f);
                    ponderi.push_back(f);
                }
            }
        }
    }
};

// One row of 32-bit pixels spread along the width of the result, four channels a pixel.
void randOrizontal(const quint32 *sursa, const AxaRedimensionare &axa, float *rezultat)
{
    const size_t latime = axa.inceput.size();
    for (size_t x = 0; x < latime; ++x) {
        float c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        const quint32 *p = sursa + axa.inceput[x];
        const float *w = axa.ponderi.data() + axa.pozitie[x];
        for (int k = 0; k < axa.numar[x]; ++k) {
            const quint32 v = p[k];
            c0 += w[k] * float(v & 0xff);
            c1 += w[k] * float((v >> 8) & 0xff);
            c2 += w[k] * float((v >> 16) & 0xff);
            c3 += w[k] * float(v >> 24);
        }
        rezultat[4 * x] = c0;
        rezultat[4 * x + 1] = c1;
        rezultat[4 * x + 2] = c2;
        rezultat[4 * x + 3] = c3;
    }
}

quint32 canalRotunjit(float v, quint32 maxim)
{
    return std::min(maxim, quint32(std::max(0.0f, v + 0.5f)));
}

} // namespace

QImage Redimensionare::convertita(const QImage &imagine, QImage::Format format)
{
    if (imagine.isNull() || imagine.format() == format)
        return imagine;
    const int latime = imagine.width();
    const int inaltime = imagine.height();
    if (qsizetype(latime) * inaltime <= pixeliPeBanda)
        return imagine.convertToFormat(format);
    QImage rezultat(latime, inaltime, format);
    if (rezultat.isNull())
        return rezultat;
    const int randuriPeBanda = int(std::max<qsizetype>(1, pixeliPeBanda / latime));
    const QList<QRgb> culori = imagine.colorTable();
    for (int y = 0; y < inaltime; y += randuriPeBanda) {
        const int randuri = std::min(randuriPeBanda, inaltime - y);
        QImage banda(imagine.constScanLine(y), latime, randuri, imagine.bytesPerLine(), imagine.format());
        if (!culori.isEmpty())
            banda.setColorTable(culori);
        const QImage convertita = banda.convertToFormat(format);
        if (convertita.isNull())
            return {};
        const size_t octeti = size_t(std::min(convertita.bytesPerLine(), rezultat.bytesPerLine()));
        for (int r = 0; r < randuri; ++r)
            std::memcpy(rezultat.scanLine(y + r), convertita.constScanLine(r), octeti);
    }
    rezultat.setColorSpace(imagine.colorSpace());
    rezultat.setDotsPerMeterX(imagine.dotsPerMeterX());
    rezultat.setDotsPerMeterY(imagine.dotsPerMeterY());
    return rezultat;
}

QImage Redimensionare::scalata(const QImage &imagine, QSize marime)
{
    if (imagine.isNull() || marime.isEmpty())
        return {};
    if (marime == imagine.size())
        return imagine;
    // Averaged premultiplied, a transparent pixel lends no colour to its neighbours.
    const bool alfa = imagine.hasAlphaChannel();
    const QImage::Format format = alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage sursa = convertita(imagine, format);
    QImage rezultat(marime, format);
    if (sursa.isNull() || rezultat.isNull())
        return {};

    const AxaRedimensionare orizontala(sursa.width(), marime.width());
    const AxaRedimensionare verticala(sursa.height(), marime.height());
    const size_t latime = size_t(marime.width());
    // The source rows spread along the width that the current row of the result still needs;
    // the rows a result row starts from never go back.
    std::deque<std::pair<int, std::vector<float>>> randuri;
    std::vector<float> suma(4 * latime);
    for (int y = 0; y < marime.height(); ++y) {
        const int primul = verticala.inceput[size_t(y)];
        const int numar = verticala.numar[size_t(y)];
        while (!randuri.empty() && randuri.front().first < primul)
            randuri.pop_front();
        for (int r = randuri.empty() ? primul : randuri.back().first + 1; r < primul + numar; ++r) {
            std::vector<float> rand(4 * latime);
            randOrizontal(reinterpret_cast<const quint32 *>(sursa.constScanLine(r)), orizontala, rand.data());
            randuri.emplace_back(r, std::move(rand));
        }
        std::fill(suma.begin(), suma.end(), 0.0f);
        const float *w = verticala.ponderi.data() + verticala.pozitie[size_t(y)];
        for (int k = 0; k < numar; ++k) {
            const float *rand = randuri[size_t(k)].second.data();
            for (size_t i = 0; i < suma.size(); ++i)
                suma[i] += w[k] * rand[i];
        }
        auto *tinta = reinterpret_cast<quint32 *>(rezultat.scanLine(y));
        for (size_t x = 0; x < latime; ++x) {
            const float *c = suma.data() + 4 * x;
            const quint32 a = alfa ? canalRotunjit(c[3], 255) : 255;
            // Premultiplied, no colour exceeds its alpha.
            tinta[x] = canalRotunjit(c[0], a) | canalRotunjit(c[1], a) << 8 | canalRotunjit(c[2], a) << 16 | a << 24;
        }
    }
    rezultat.setColorSpace(imagine.colorSpace());
    rezultat.setDotsPerMeterX(imagine.dotsPerMeterX());
    rezultat.setDotsPerMeterY(imagine.dotsPerMeterY());
    return rezultat;
}

QImage Redimensionare::citita(QImageReader &cititor, QSize marime)
{
    const QImage imagine = cititor.read();
    if (imagine.isNull() || !marime.isValid())
        return imagine;
    if (cititor.autoTransform() && cititor.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        marime.transpose();
    return scalata(imagine, marime);
}
