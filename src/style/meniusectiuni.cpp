/*
 * Measures and paints the section menu and hands each choice to the owner's binding. masoara()
 * stores every entry's width, badge included, and the frames, size hint and painting all derive
 * from those widths. They must therefore be measured again whenever the badges or the font change,
 * before aseazaCapsula() is called. Indices are positions in toateSectiunile(). The chosen section
 * is not stored here: alege() writes it through m_sectiune.
 */
#include "style/meniusectiuni.h"

#include "style/fonturi.h"
#include "style/geometriemeniu.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Dark ink for the chosen entry's title and badge fill, and for the number on the other badges.
const QColor &cerneala()
{
    static const QColor c(42, 24, 6);
    return c;
}

// Measuring and painting both take the title font from here; if they differed, titles would no
// longer fit their entries.
QFont fontTitlu(const QFont &baza)
{
    return fontDin(baza, 13, QFont::DemiBold, 0.3);
}

QFont fontInsigna(const QFont &baza)
{
    QFont f = baza;
    f.setPixelSize(13);
    f.setWeight(QFont::Bold);
    return f;
}

} // namespace

MeniuSectiuni::MeniuSectiuni(Legatura<Sectiune> sectiune, QHash<Sectiune, qint64> insigne, QWidget *parinte)
    : RandAlegere(parinte)
    , m_sectiune(std::move(sectiune))
    , m_insigne(std::move(insigne))
{
    setAccessibleName(QStringLiteral("Secțiunile firmei"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Must come first: until the widths are measured m_latimi is empty and no entry has a frame.
    masoara();
    reimprospateaza();
}

std::optional<Sectiune> MeniuSectiuni::peste() const
{
    if (const std::optional<int> i = indexPeste())
        return toateSectiunile().at(*i);
    return std::nullopt;
}

// Replaces the whole set: a section absent from the new hash counts as 0 and loses its badge.
// Everything is measured again because a wider number, such as 10 after 9, widens its entry and
// shifts those after it.
void MeniuSectiuni::setInsigne(QHash<Sectiune, qint64> insigne)
{
    m_insigne = std::move(insigne);
    masoara();
    aseazaCapsula();
}

void MeniuSectiuni::masoara()
{
    const QFontMetricsF titlu(fontTitlu(font()));
    const QFontMetricsF insigna(fontInsigna(font()));
    m_latimi.clear();
    for (Sectiune s : toateSectiunile()) {
        const QString text = textInsigna(s);
        // Stays empty for a section without a badge, so that neither the badge nor the gap before
        // it is counted.
        std::optional<double> latimeInsigna;
        if (!text.isEmpty())
            latimeInsigna = GeometrieMeniu::latimeInsigna(insigna.horizontalAdvance(text));
        m_latimi.append(GeometrieMeniu::latimeIntrare(titlu.horizontalAdvance(GeometrieMeniu::titlu(s)), latimeInsigna));
    }
    // The size policy is fixed, so the layout has to be told that sizeHint() has changed.
    updateGeometry();
}

QString MeniuSectiuni::textInsigna(Sectiune sectiune) const
{
    return GeometrieMeniu::textInsigna(m_insigne.value(sectiune, 0));
}

QRectF MeniuSectiuni::cadruMeniu() const
{
    const QMarginsF m = GeometrieMeniu::margini();
    // The margins' left and top put the capsule at (16, 8). cadruOptiune() must use the same
    // origin for the entries to lie inside it.
    return GeometrieMeniu::capsula(m_latimi, QPointF(m.left(), m.top()));
}

QRectF MeniuSectiuni::cadruOptiune(int index) const
{
    const QMarginsF m = GeometrieMeniu::margini();
    // Each entry's x depends on the widths before it, so all the frames are computed and one is
    // picked. An index out of range gives an empty rectangle.
    return GeometrieMeniu::cadre(m_latimi, QPointF(m.left(), m.top())).value(index);
}

QRectF MeniuSectiuni::cadruInsigna(Sectiune sectiune) const
{
    const QString text = textInsigna(sectiune);
    if (text.isEmpty())
        return {};
    const QRectF c = cadruIntrare(sectiune);
    const double latimeTitlu = QFontMetricsF(fontTitlu(font())).horizontalAdvance(GeometrieMeniu::titlu(sectiune));
    const double latime = GeometrieMeniu::latimeInsigna(QFontMetricsF(fontInsigna(font())).horizontalAdvance(text));
    // Follows the order latimeIntrare() adds up: padding, title, gap, badge. That leaves 18 free
    // on the right, and the height of 20 leaves 8 above and below in an entry of 36.
    return QRectF(c.left() + GeometrieMeniu::spatiuLateral + latimeTitlu + GeometrieMeniu::spatiuInsigna,
                  c.center().y() - 10, latime, 20);
}

QSize MeniuSectiuni::sizeHint() const
{
    const QRectF c = cadruMeniu().marginsAdded(GeometrieMeniu::margini());
    // Rounded up so a fractional width is not cut off. The height is 36 + 8 for the capsule plus 8
    // + 18 for the margins, 70 in all.
    return QSize(int(std::ceil(c.width())), int(std::ceil(c.height())));
}

void MeniuSectiuni::alege(int index)
{
    // An index outside the row is ignored, so nothing is written to the owner's value.
    if (index >= 0 && index < numarOptiuni())
        m_sectiune.scrie(toateSectiunile().at(index));
}

void MeniuSectiuni::focalizataSchimbata()
{
    // Lets a screen reader announce the entry the keyboard is on, since the entries are painted
    // and are not widgets of their own.
    setAccessibleDescription(GeometrieMeniu::titlu(focalizata()));
}

void MeniuSectiuni::changeEvent(QEvent *eveniment)
{
    // A new font changes the text widths, so the stored ones no longer hold.
    if (eveniment->type() == QEvent::FontChange) {
        masoara();
        aseazaCapsula();
    }
    RandAlegere::changeEvent(eveniment);
}

void MeniuSectiuni::deseneazaFundal(QPainter &p, const QRectF &cadru) const
{
    QPainterPath capsula;
    capsula.addRoundedRect(cadru, cadru.height() / 2, cadru.height() / 2);
    // The shadow goes first, so the capsule's fill covers the part of it that falls inside.
    Umbra::deseneaza(p, capsula, QColor::fromRgbF(0, 0, 0, 0.4f), 10, QPointF(0, 4));
    p.fillPath(capsula, grafit());
}

// Paints only the title and the badge, with no background of its own. On the chosen entry the
// colours swap: dark title, and a dark badge with a light number.
void MeniuSectiuni::deseneazaOptiune(QPainter &p, int index, bool aleasa) const
{
    const Sectiune s = toateSectiunile().at(index);
    const QRectF c = cadruOptiune(index);
    const QFont titlu = fontTitlu(font());
    const QString textTitlu = GeometrieMeniu::titlu(s);
    const double latimeTitlu = QFontMetricsF(titlu).horizontalAdvance(textTitlu);
    const QRectF eticheta = c.adjusted(GeometrieMeniu::spatiuLateral, 0, -GeometrieMeniu::spatiuLateral, 0);
    p.setFont(titlu);
    p.setPen(aleasa ? cerneala() : hartie());
    // The extra pixel keeps rounding from clipping the last letter.
    p.drawText(QRectF(eticheta.left(), eticheta.top(), latimeTitlu + 1, eticheta.height()),
               Qt::AlignLeft | Qt::AlignVCenter, textTitlu);
    const QString text = textInsigna(s);
    if (text.isEmpty())
        return;
    const QRectF r = cadruInsigna(s);
    p.setPen(Qt::NoPen);
    p.setBrush(aleasa ? cerneala() : portocaliuAccent());
    // A radius of 10 is half the badge's height, so its ends are half circles.
    p.drawRoundedRect(r, 10, 10);
    p.setFont(fontInsigna(font()));
    p.setPen(aleasa ? hartie() : cerneala());
    p.drawText(r, Qt::AlignCenter, text);
}

#include "moc_meniusectiuni.cpp"
