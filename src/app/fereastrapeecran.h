#pragma once

#include <QList>
#include <QRect>

// Where a window must go so that the user can see and reach it: left alone when it already lies
// well on a screen, brought onto the screen that shows most of it, or centred when too little of
// it is visible anywhere.
namespace FereastraPeEcran {

struct Decizie
{
    enum class Fel { neschimbata, constransa, centrata };
    Fel fel = Fel::neschimbata;
    int ecran = -1;       // the screen chosen (constrained); -1 otherwise
    QRect cadru;          // the new frame when constrained
    bool operator==(const Decizie &) const = default;
};

// The area the window frame shares with a screen's visible area, 0 when they do not meet.
qint64 zonaComuna(const QRect &fereastra, const QRect &ecran);
// The frame kept within a screen's visible area: shrunk to it when larger, then moved inside.
QRect constrange(const QRect &fereastra, const QRect &ecran);
// A window opened from another (`langa`, its frame): centred over it, then kept wholly within the
// visible area of the screen that holds that other window.
QRect langa(const QSize &fereastra, const QRect &langa, const QRect &ecran);
// `ecrane` are the screens' visible areas (without panels and docks), in the platform's order.
Decizie decide(const QRect &fereastra, const QList<QRect> &ecrane);

inline constexpr qint64 zonaMinima = 10'000;

} // namespace FereastraPeEcran
