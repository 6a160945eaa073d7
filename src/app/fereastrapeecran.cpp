/*
 * Finds the screen that shares the largest area with a window and decides whether the window
 * stays, moves onto that screen or is centred. decide measures with zonaComuna, fits the frame
 * with constrange and compares it with the original; langa relies on the same fitting.
 */
#include "app/fereastrapeecran.h"

#include <algorithm>

namespace FereastraPeEcran {

qint64 zonaComuna(const QRect &fereastra, const QRect &ecran)
{
    const QRect comun = fereastra.intersected(ecran);
    return comun.isEmpty() ? 0 : qint64(comun.width()) * comun.height();
}

QRect constrange(const QRect &fereastra, const QRect &ecran)
{
    QRect r(fereastra.topLeft(), fereastra.size().boundedTo(ecran.size()));
    // Shrinking first keeps the clamp bounds in order. QRect::right() is left + width - 1, hence
    // the + 1: with columns 0 to 1919, an 800-wide window may start at 0 to 1120.
    r.moveLeft(std::clamp(r.left(), ecran.left(), ecran.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), ecran.top(), ecran.bottom() - r.height() + 1));
    return r;
}

QRect langa(const QSize &fereastra, const QRect &langa, const QRect &ecran)
{
    QRect r(QPoint(), fereastra);
    r.moveCenter(langa.center());
    return constrange(r, ecran);
}

Decizie decide(const QRect &fereastra, const QList<QRect> &ecrane)
{
    if (ecrane.isEmpty())
        return {Decizie::Fel::centrata, -1, {}};
    int cel = 0;
    qint64 zonaCel = zonaComuna(fereastra, ecrane.first());
    for (int i = 1; i < ecrane.size(); ++i) {
        // On equal areas the screen listed first stays.
        if (const qint64 z = zonaComuna(fereastra, ecrane.at(i)); z > zonaCel) {
            cel = i;
            zonaCel = z;
        }
    }
    if (zonaCel < zonaMinima)
        return {Decizie::Fel::centrata, -1, {}};
    const QRect cadru = constrange(fereastra, ecrane.at(cel));
    if (cadru == fereastra)
        return {Decizie::Fel::neschimbata, -1, {}};
    return {Decizie::Fel::constransa, cel, cadru};
}

} // namespace FereastraPeEcran
