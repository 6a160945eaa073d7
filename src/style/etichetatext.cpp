/*
 * Remembers measured heights for several widths, and the natural width, so that repeated layout
 * queries do not measure the text again. Each query first compares the label's present properties
 * with the last snapshot and drops the stored results if they differ.
 */
#include "style/etichetatext.h"

#include <QEvent>
#include <QFontMetrics>

EtichetaText::EtichetaText(QWidget *parinte)
    : QLabel(parinte)
{
}

EtichetaText::Aspect EtichetaText::aspectAcum() const
{
    // A property that affects measuring must be listed here, or its change leaves old results in
    // use.
    return Aspect{text(), font(), contentsMargins(), margin(), indent(), wordWrap(), alignment(), textFormat(),
                  textInteractionFlags()};
}

void EtichetaText::verificaAspectul() const
{
    Aspect acum = aspectAcum();
    if (acum == m_aspect)
        return;
    m_aspect = std::move(acum);
    uita();
}

void EtichetaText::uita() const
{
    m_inaltimi.fill(Inaltime{});
    // Negative means not measured, as 0 is a valid width for empty text.
    m_latimeNaturala = -1;
}

int EtichetaText::heightForWidth(int latime) const
{
    verificaAspectul();
    for (const Inaltime &i : m_inaltimi)
        if (i.latime == latime)
            return i.inaltime;
    const int inaltime = QLabel::heightForWidth(latime);
    ++m_masurari;
    m_inaltimi[m_urmatoareaInaltime] = Inaltime{latime, inaltime};
    // The slots are reused in turn, so the oldest measurement is overwritten first.
    m_urmatoareaInaltime = (m_urmatoareaInaltime + 1) % inaltimiPastrate;
    return inaltime;
}

int EtichetaText::latimeNaturala() const
{
    verificaAspectul();
    if (m_latimeNaturala < 0) {
        const QFontMetrics fm(font());
        int latime = 0;
        for (const QString &linie : text().split(QLatin1Char('\n')))
            latime = qMax(latime, fm.horizontalAdvance(linie));
        m_latimeNaturala = latime;
        ++m_masurari;
    }
    return m_latimeNaturala;
}

bool EtichetaText::event(QEvent *eveniment)
{
    // A new style or screen can reach the text's shape through what `Aspect` does not hold (the
    // style's frame, the screen's resolution).
    if (eveniment->type() == QEvent::StyleChange || eveniment->type() == QEvent::ScreenChangeInternal)
        uita();
    return QLabel::event(eveniment);
}
