#include "style/fundalpuncte.h"

#include "style/desenfundal.h"

#include <QPainter>

FundalPuncte::FundalPuncte(QWidget *parinte)
    : QWidget(parinte)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FundalPuncte::paintEvent(QPaintEvent *)
{
    const double scara = devicePixelRatioF();
    const QSize pixeli = size() * scara;
    if (m_cache.size() != pixeli || m_cache.devicePixelRatio() != scara) {
        m_cache = QPixmap(pixeli);
        m_cache.setDevicePixelRatio(scara);
        QPainter p(&m_cache);
        DesenFundal::deseneaza(p, QSizeF(size()), scara);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_cache);
}
