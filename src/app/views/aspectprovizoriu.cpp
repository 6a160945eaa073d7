#include "app/views/aspectprovizoriu.h"

#include <QPainter>

namespace AspectProvizoriu {

QFont afacad(qreal puncte, QFont::Weight greutate)
{
    QFont f(QStringLiteral("Afacad"));
    f.setPixelSize(qRound(puncte));
    f.setWeight(greutate);
    return f;
}

QFont sistem(qreal puncte, QFont::Weight greutate, qreal spatiere)
{
    QFont f;
    f.setPixelSize(qRound(puncte));
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spatiere);
    return f;
}

void deseneazaFundal(QPainter &p, const QRect &zona)
{
    p.fillRect(zona, culoareFundal());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor punct = culoareHartie();
    punct.setAlphaF(0.07);
    p.setBrush(punct);
    constexpr int pas = 22;
    for (int y = zona.top() + pas / 2; y < zona.bottom(); y += pas)
        for (int x = zona.left() + pas / 2; x < zona.right(); x += pas)
            p.drawEllipse(QPointF(x, y), 1.1, 1.1);
    p.restore();
}

void Fundal::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    deseneazaFundal(p, rect());
}

void aplicaTema(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, culoareFundal());
    pal.setColor(QPalette::Base, culoareFundal().lighter(130));
    pal.setColor(QPalette::WindowText, culoareHartie());
    pal.setColor(QPalette::Text, culoareHartie());
    pal.setColor(QPalette::ButtonText, culoareHartie());
    pal.setColor(QPalette::Button, QColor(0x2C, 0x2A, 0x27));
    pal.setColor(QPalette::PlaceholderText, culoareTextStins());
    w->setPalette(pal);
    QFont f = w->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    w->setFont(f);
}

} // namespace AspectProvizoriu
