/*
 * Lays out and paints a row of equally wide options on a dark capsule, filling in the geometry and
 * drawing hooks of RandAlegere. The capsule is the widget less its outer margin, and the options
 * divide what the inner margin leaves. The size hints add up the same margins and gaps, so a
 * change in the layout has to be made in both places.
 */
#include "style/baraalegere.h"

#include "style/fonturi.h"
#include "style/tema.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The bar's capsule is the dark panel colour in either appearance.
QColor fundalBaraAlegere()
{
    return culoareSRGB(0.141, 0.133, 0.125);
}

// Label of the chosen option on the orange capsule.
QColor cernealaBaraAlegere()
{
    return culoareSRGB(0.165, 0.094, 0.024);
}

QFont fontBaraAlegere(const QFont &baza)
{
    return fontDin(baza, 13, QFont::DemiBold, 0.3);
}

constexpr double spatiuEtichetaBara = 12;

} // namespace

BaraAlegereBaza::BaraAlegereBaza(QStringList etichete, QWidget *parinte)
    : RandAlegere(parinte)
    , m_etichete(std::move(etichete))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QRectF BaraAlegereBaza::cadruBara() const
{
    return QRectF(rect()).adjusted(margineExterioara, margineExterioara, -margineExterioara, -margineExterioara);
}

QRectF BaraAlegereBaza::cadruOptiune(int index) const
{
    const int n = int(m_etichete.size());
    // With no labels every index leaves here, which also keeps the division by n below away from
    // zero.
    if (index < 0 || index >= n)
        return {};
    const QRectF interior = cadruBara().adjusted(margineInterioara, margineInterioara, -margineInterioara,
                                                  -margineInterioara);
    // A 300 wide bar with three options has 280 inside the margins; less two gaps of 2, each
    // option gets 92, and option 1 starts at 10 + 94 = 104.
    const double latime = (interior.width() - spatiuOptiuni * (n - 1)) / n;
    return QRectF(interior.left() + index * (latime + spatiuOptiuni), interior.top(), latime, inaltimeOptiune);
}

QSize BaraAlegereBaza::sizeHint() const
{
    // Measured with the font the labels are painted in. The widest label sets the width of every
    // option, because they share the bar equally.
    const QFontMetricsF fm(fontBaraAlegere(font()));
    double latime = 0;
    for (const QString &e : m_etichete)
        latime = std::max(latime, fm.horizontalAdvance(e) + 2 * spatiuEtichetaBara);
    const int n = int(m_etichete.size());
    const double total = n * latime + std::max(0, n - 1) * spatiuOptiuni + 2 * (margineInterioara + margineExterioara);
    return QSize(int(std::ceil(total)), int(std::ceil(inaltimeOptiune + 2 * (margineInterioara + margineExterioara))));
}

QSize BaraAlegereBaza::minimumSizeHint() const
{
    // A narrow column squeezes the options; their labels are then elided.
    const int n = int(m_etichete.size());
    // Counts 40 for each option: three need 120 + 4 + 20 = 144.
    const double latime = n * 40 + std::max(0, n - 1) * spatiuOptiuni + 2 * (margineInterioara + margineExterioara);
    return QSize(int(std::ceil(latime)), sizeHint().height());
}

void BaraAlegereBaza::afisataSchimbata()
{
    // An index outside the list, such as -1 for no choice, yields an empty description.
    setAccessibleDescription(m_etichete.value(afisata()));
}

void BaraAlegereBaza::deseneazaFundal(QPainter &p, const QRectF &cadru) const
{
    p.setPen(Qt::NoPen);
    p.setBrush(fundalBaraAlegere());
    p.drawRoundedRect(cadru, cadru.height() / 2, cadru.height() / 2);
}

void BaraAlegereBaza::deseneazaOptiune(QPainter &p, int index, bool aleasa) const
{
    const QRectF c = cadruOptiune(index);
    p.setFont(fontBaraAlegere(font()));
    p.setPen(aleasa ? cernealaBaraAlegere() : hartie());
    // A label may reach a little into the capsule's rounded ends before it is cut.
    const QRectF loc = c.adjusted(-3, 0, 3, 0);
    // The painter's metrics are those of the font set above, so the label is cut at the width it
    // is really drawn with.
    p.drawText(loc, Qt::AlignCenter, p.fontMetrics().elidedText(m_etichete.at(index), Qt::ElideRight, int(loc.width())));
}

#include "moc_baraalegere.cpp"
