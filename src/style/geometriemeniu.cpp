/*
 * Turns sections, counts and measured text widths into the menu's titles, badge texts, frames and
 * keyboard moves, without keeping state. latimeIntrare() gives the widths that cadre() and
 * capsula() then take; those two must use the same padding and gaps, or the entries would not fit
 * their capsule. Keyboard moves work on positions in toateSectiunile().
 */
#include "style/geometriemeniu.h"

#include "style/randalegere.h"

#include <algorithm>

QString GeometrieMeniu::titlu(Sectiune sectiune)
{
    switch (sectiune) {
    case Sectiune::postari: return QStringLiteral("Postări");
    case Sectiune::calendar: return QStringLiteral("Calendar");
    case Sectiune::statistici: return QStringLiteral("Statistici");
    case Sectiune::reviewuri: return QStringLiteral("Comentarii");
    case Sectiune::mesaje: return QStringLiteral("Mesaje");
    case Sectiune::notificari: return QStringLiteral("Notificări");
    case Sectiune::setari: return QStringLiteral("Setări");
    }
    // Reached only by a value with no case above. As the switch has no default, compilers can warn
    // when a new section lacks a title.
    return {};
}

QString GeometrieMeniu::textInsigna(qint64 numar)
{
    if (numar <= 0)
        return {};
    if (numar < 100)
        return QString::asprintf("%lld", static_cast<long long>(numar));
    return QStringLiteral("99+");
}

QMarginsF GeometrieMeniu::margini()
{
    return QMarginsF(16, 8, 16, 18);
}

double GeometrieMeniu::latimeInsigna(double latimeText)
{
    // The minimum of 22 holds for texts up to 8 wide; a text 20 wide gives 34.
    return std::max(22.0, latimeText + 2 * 7);
}

double GeometrieMeniu::latimeIntrare(double latimeTitlu, std::optional<double> insigna)
{
    // A title 60 wide gives 96 without a badge, and 60 + 7 + 22 + 36 = 125 with one 22 wide.
    return latimeTitlu + (insigna ? spatiuInsigna + *insigna : 0.0) + 2 * spatiuLateral;
}

QList<QRectF> GeometrieMeniu::cadre(const QList<double> &latimi, const QPointF &origine)
{
    // Widths 100 and 80 from origin (0, 0) put the entries at x = 4 and x = 106, both at y = 4.
    QList<QRectF> rezultat;
    double x = origine.x() + margineInterioara;
    for (double latime : latimi) {
        rezultat.append(QRectF(x, origine.y() + margineInterioara, latime, inaltimeIntrare));
        x += latime + spatiuIntrari;
    }
    return rezultat;
}

QRectF GeometrieMeniu::capsula(const QList<double> &latimi, const QPointF &origine)
{
    double latime = 2 * margineInterioara;
    for (double l : latimi)
        latime += l;
    // Gaps lie only between entries, and the test keeps an empty list from subtracting one. Widths
    // 100 and 80 give 8 + 180 + 2 = 190, which ends 4 past the last entry.
    if (latimi.size() > 1)
        latime += spatiuIntrari * double(latimi.size() - 1);
    return QRectF(origine, QSizeF(latime, inaltimeIntrare + 2 * margineInterioara));
}

namespace {

// A given index must lie within toateSectiunile(), since at() requires a valid position.
std::optional<Sectiune> sectiuneLa(std::optional<int> index)
{
    if (index)
        return toateSectiunile().at(*index);
    return std::nullopt;
}

int indexSectiuneMeniu(Sectiune sectiune)
{
    return int(toateSectiunile().indexOf(sectiune));
}

} // namespace

std::optional<Sectiune> GeometrieMeniu::dupaIesire(std::optional<Sectiune> peste, Sectiune iesita)
{
    // An empty `peste` never equals a section, so it passes through unchanged.
    return peste == iesita ? std::nullopt : peste;
}

std::optional<Sectiune> GeometrieMeniu::dupaTasta(Sectiune focalizata, int tasta)
{
    return sectiuneLa(RandAlegere::dupaTasta(indexSectiuneMeniu(focalizata), int(toateSectiunile().size()), tasta));
}
