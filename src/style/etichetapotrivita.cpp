/*
 * Shrinks the text of a one-line label until it fits and shortens it when even the smallest size
 * is too wide. Painting and tooltip both ask fontPotrivit with the current width and store
 * nothing, so they agree after a resize.
 */
#include "style/etichetapotrivita.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

EtichetaPotrivita::EtichetaPotrivita(const QFont &font, int pixeliMinimi, QWidget *parinte)
    : QLabel(parinte)
    , m_pixeliMinimi(pixeliMinimi)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
}

QFont EtichetaPotrivita::fontPotrivit(const QFont &font, const QString &text, int latime, int pixeliMinimi)
{
    QFont potrivit = font;
    // A font set in points reports a pixel size of -1; counting then starts from its line height.
    int pixeli = font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).height();
    while (pixeli > pixeliMinimi && QFontMetricsF(potrivit).horizontalAdvance(text) > latime) {
        --pixeli;
        potrivit.setPixelSize(pixeli);
    }
    return potrivit;
}

bool EtichetaPotrivita::scurtata() const
{
    const int latime = contentsRect().width();
    return QFontMetricsF(fontPotrivit(font(), text(), latime, m_pixeliMinimi)).horizontalAdvance(text()) > latime;
}

bool EtichetaPotrivita::event(QEvent *eveniment)
{
    // A tooltip set by the caller takes precedence.
    if (eveniment->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (scurtata())
            QToolTip::showText(static_cast<QHelpEvent *>(eveniment)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(eveniment);
}

void EtichetaPotrivita::paintEvent(QPaintEvent *eveniment)
{
    const QRect zona = contentsRect();
    const QFont potrivit = fontPotrivit(font(), text(), zona.width(), m_pixeliMinimi);
    // The second test is for a font already at the minimum, which comes back unchanged even when
    // the text is too wide.
    if (potrivit == font() && !scurtata()) {
        QLabel::paintEvent(eveniment);
        return;
    }
    QPainter p(this);
    p.setFont(potrivit);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    p.drawText(zona, int(alignment()) | Qt::TextSingleLine,
               QFontMetrics(potrivit).elidedText(text(), Qt::ElideRight, zona.width()));
}
