#include "style/estomparederulare.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

EstompareDerulare::EstompareDerulare(QScrollArea *zona, double banda, std::function<QColor()> fundal, QWidget *parinte)
    : QWidget(parinte ? parinte : zona)
    , m_zona(zona)
    , m_banda(banda > 0 ? banda : 1)
    , m_fundal(std::move(fundal))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(zona->verticalScrollBar(), &QScrollBar::valueChanged, this, &EstompareDerulare::actualizeaza);
    connect(zona->verticalScrollBar(), &QScrollBar::rangeChanged, this, &EstompareDerulare::actualizeaza);
    zona->viewport()->installEventFilter(this);
    if (zona->widget())
        zona->widget()->installEventFilter(this);
    actualizeaza();
}

std::pair<double, double> EstompareDerulare::perecheEstompare(double yMin, double yMax, double inaltime, double banda)
{
    const double sus = std::min(1.0, std::max(0.0, yMin) / banda);
    const double jos = std::min(1.0, std::max(0.0, inaltime - yMax) / banda);
    return {sus, jos};
}

void EstompareDerulare::actualizeaza()
{
    const QRect vizibil = m_zona->viewport()->geometry();
    if (geometry() != vizibil)
        setGeometry(vizibil);
    raise();
    const double yMin = m_zona->verticalScrollBar()->value();
    const double inaltime = m_zona->widget() ? m_zona->widget()->height() : 0;
    const auto [sus, jos] = perecheEstompare(yMin, yMin + m_zona->viewport()->height(), inaltime, m_banda);
    if (sus == m_sus && jos == m_jos)
        return;
    m_sus = sus;
    m_jos = jos;
    ++m_schimbari;
    update();
}

bool EstompareDerulare::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (eveniment->type() == QEvent::Resize)
        actualizeaza();
    return QWidget::eventFilter(obiect, eveniment);
}

void EstompareDerulare::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor fundal = m_fundal ? m_fundal() : palette().color(QPalette::Window);
    // The edge shows the content at 1 − strength, rising to full over the band.
    auto banda = [&](double margine, double interior, double tarie) {
        if (tarie <= 0)
            return;
        QLinearGradient g(0, margine, 0, interior);
        QColor acoperit = fundal;
        acoperit.setAlphaF(tarie);
        QColor liber = fundal;
        liber.setAlphaF(0);
        g.setColorAt(0, acoperit);
        g.setColorAt(1, liber);
        p.fillRect(QRectF(0, std::min(margine, interior), width(), m_banda), g);
    };
    banda(0, m_banda, m_sus);
    banda(height(), height() - m_banda, m_jos);
}
