/*
 * Paints the floating picture of a dragged card and its shadow. The constructor blurs the shadow
 * once, so each later frame only places, scales and fades ready images. aseaza and setRidicare
 * both end in aplicaGeometria, and paintEvent reads the same m_ridicare, so position, size and
 * shadow settle together.
 */
#include "connections/views/cardridicat.h"

#include "style/umbra.h"

#include <QPainter>
#include <cmath>

CardRidicat::CardRidicat(Retea retea, const QPixmap &imagine, QWidget *parinte)
    : QWidget(parinte)
    , m_retea(retea)
    , m_imagine(imagine)
    , m_margineUmbra(int(std::ceil(razaUmbra * 1.5)) + 2)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);

    // The shadow is the card's own silhouette, blurred once: the glass casts it, not its margins.
    const double dpr = imagine.devicePixelRatio();
    const QSizeF marime = imagine.deviceIndependentSize();
    m_umbra = QImage((QSizeF(marime.width() + 2 * m_margineUmbra, marime.height() + 2 * m_margineUmbra) * dpr).toSize(),
                     QImage::Format_ARGB32_Premultiplied);
    m_umbra.fill(Qt::transparent);
    {
        QPainter p(&m_umbra);
        p.scale(dpr, dpr);
        p.drawPixmap(QPointF(m_margineUmbra, m_margineUmbra), imagine);
        // SourceIn keeps the picture's transparency and swaps its colours for black.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(m_umbra.size()) / dpr), Qt::black);
    }
    Umbra::estompeaza(m_umbra, razaUmbra * dpr);
    // Set only now: the painter above already scaled by dpr, and an earlier ratio would scale
    // twice.
    m_umbra.setDevicePixelRatio(dpr);

    // Room for the swell and for the shadow below it.
    const double cresterePeLatura = (scara - 1) / 2 * std::max(marime.width(), marime.height());
    // For a 600-wide card: 7.5 rounds up to 8, plus 29, 10 and 2 gives 49.
    m_margine = int(std::ceil(cresterePeLatura)) + m_margineUmbra + int(coborareUmbra) + 2;
}

void CardRidicat::aseaza(const QRect &loc, double deplasare)
{
    m_loc = loc;
    m_deplasare = deplasare;
    aplicaGeometria();
}

void CardRidicat::setRidicare(double valoare)
{
    m_ridicare = valoare;
    aplicaGeometria();
    // The rounded position may not change, yet scale and shadow do.
    update();
}

QRect CardRidicat::locCard() const
{
    // Dragged by 80 and half settled, the card is drawn 40 from its place.
    return m_loc.translated(0, int(std::lround(m_deplasare * m_ridicare)));
}

void CardRidicat::aplicaGeometria()
{
    setGeometry(locCard().adjusted(-m_margine, -m_margine, m_margine, m_margine));
}

void CardRidicat::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card(QPointF(m_margine, m_margine), m_imagine.deviceIndependentSize());
    const QPointF centru = card.center();
    const double s = 1 + (scara - 1) * m_ridicare;
    p.translate(centru);
    p.scale(s, s);
    p.translate(-centru);
    p.setOpacity(opacitateUmbra * m_ridicare);
    p.drawImage(card.topLeft() - QPointF(m_margineUmbra, m_margineUmbra - coborareUmbra * m_ridicare), m_umbra);
    p.setOpacity(1);
    p.drawPixmap(card.topLeft(), m_imagine);
}

#include "moc_cardridicat.cpp"
