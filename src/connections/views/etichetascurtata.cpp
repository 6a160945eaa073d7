/*
 * Keeps the whole text in m_text and hands QLabel only the version that fits the current width,
 * worked out again after a resize or a font change. The size hints measure m_text rather than the
 * shown text, so a shortened label still asks its layout for the full width.
 */
#include "connections/views/etichetascurtata.h"

#include <QEvent>
#include <QFontMetrics>

EtichetaScurtata::EtichetaScurtata(const QString &text, QWidget *parinte)
    : QLabel(parinte)
    , m_text(text)
{
    // Addresses and IDs come from the server: never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(text);
    scurteaza();
}

QSize EtichetaScurtata::minimumSizeHint() const
{
    return {qMin(60, fontMetrics().horizontalAdvance(m_text)), fontMetrics().height()};
}

QSize EtichetaScurtata::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height()};
}

void EtichetaScurtata::resizeEvent(QResizeEvent *eveniment)
{
    QLabel::resizeEvent(eveniment);
    scurteaza();
}

void EtichetaScurtata::changeEvent(QEvent *eveniment)
{
    QLabel::changeEvent(eveniment);
    if (eveniment->type() == QEvent::FontChange)
        scurteaza();
}

// Setting a label's text makes its layout recalculate, so an unchanged result is not set again.
void EtichetaScurtata::scurteaza()
{
    const QString aratat = fontMetrics().elidedText(m_text, Qt::ElideMiddle, qMax(0, width()));
    if (aratat != text())
        setText(aratat);
}

#include "moc_etichetascurtata.cpp"
