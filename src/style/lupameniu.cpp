/*
 * Paints a glass capsule over an entry, handing the entry's frame and the stored enlargement to
 * Sticla::deseneaza().
 */
#include "style/lupameniu.h"

#include "style/sticla.h"

#include <QPainter>

LupaMeniu::LupaMeniu(QWidget *intrare, QSizeF marire)
    : Suprapunere(intrare, 16)
    , m_marire(marire)
{
}

void LupaMeniu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Sticla::deseneaza(p, cadruTinta(), m_marire);
}

#include "moc_lupameniu.cpp"
