/*
 * Works out how strongly the top and bottom edges of a scroll area fade and shows it in one of two
 * ways: an overlay painting colour gradients, or a graphics effect that masks the viewport's
 * content. Scroll bar signals and resize events lead to actualizeaza, which aligns the overlay,
 * computes both strengths and passes on a changed pair. Whether m_masca is set decides which way
 * is used.
 */
#include "style/estomparederulare.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace {

// Multiplies the content's opacity by 1 − strength at each edge, rising to full over the band.
class MascaEstompareDerulare : public QGraphicsEffect
{
public:
    MascaEstompareDerulare(double banda, QObject *parinte)
        : QGraphicsEffect(parinte)
        , m_banda(banda)
    {
    }

    void seteaza(double sus, double jos)
    {
        m_sus = sus;
        m_jos = jos;
        update();
    }

protected:
    void draw(QPainter *pictor) override
    {
        if (m_sus <= 0 && m_jos <= 0) {
            drawSource(pictor);
            return;
        }
        QPoint deplasare;
        QPixmap imagine = sourcePixmap(Qt::DeviceCoordinates, &deplasare, QGraphicsEffect::NoPad);
        if (imagine.isNull())
            return;
        const double inaltime = imagine.height() / imagine.devicePixelRatio();
        // The band as a fraction of the height: 24 of 240 gives 0.1. The cap at 0.5 keeps the two
        // bands from crossing on a low picture, and the 1.0 prevents a division by zero.
        const double b = std::min(m_banda / std::max(1.0, inaltime), 0.5);
        QLinearGradient g(0, 0, 0, inaltime);
        g.setColorAt(0, QColor::fromRgbF(0, 0, 0, 1 - m_sus));
        g.setColorAt(b, Qt::black);
        g.setColorAt(1 - b, Qt::black);
        g.setColorAt(1, QColor::fromRgbF(0, 0, 0, 1 - m_jos));
        {
            // The inner block ends this painter before the pixmap is itself drawn below.
            QPainter masca(&imagine);
            // Only the gradient's alpha counts here: with m_sus at 0.25 the top edge keeps 0.75 of
            // its opacity.
            masca.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            masca.fillRect(QRectF(0, 0, imagine.width() / imagine.devicePixelRatio(), inaltime), g);
        }
        pictor->save();
        pictor->setWorldTransform(QTransform());
        pictor->drawPixmap(deplasare, imagine);
        pictor->restore();
    }

private:
    double m_banda;
    double m_sus = 0;
    double m_jos = 0;
};

} // namespace

// A band of zero or less becomes 1, because the strengths are divided by it.
EstompareDerulare::EstompareDerulare(QScrollArea *zona, double banda, std::function<QColor()> fundal, QWidget *parinte)
    : QWidget(parinte ? parinte : zona)
    , m_zona(zona)
    , m_banda(banda > 0 ? banda : 1)
    , m_fundal(std::move(fundal))
{
    urmaresteZona();
}

EstompareDerulare::EstompareDerulare(QScrollArea *zona, double banda, QWidget *parinte)
    : QWidget(parinte ? parinte : zona)
    , m_zona(zona)
    , m_banda(banda > 0 ? banda : 1)
{
    auto *masca = new MascaEstompareDerulare(m_banda, zona->viewport());
    // The viewport owns the effect from here on; should it be deleted, the QPointer turns null and
    // the overlay paints instead.
    zona->viewport()->setGraphicsEffect(masca);
    m_masca = masca;
    // Comes after m_masca is set, since it already computes the first strengths and hands them
    // over.
    urmaresteZona();
}

void EstompareDerulare::urmaresteZona()
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_zona->verticalScrollBar(), &QScrollBar::valueChanged, this, &EstompareDerulare::actualizeaza);
    connect(m_zona->verticalScrollBar(), &QScrollBar::rangeChanged, this, &EstompareDerulare::actualizeaza);
    m_zona->viewport()->installEventFilter(this);
    // Only the content widget present now is watched, so the area should have it before this
    // object is made.
    if (m_zona->widget())
        m_zona->widget()->installEventFilter(this);
    actualizeaza();
}

std::pair<double, double> EstompareDerulare::perecheEstompare(double yMin, double yMax, double inaltime, double banda)
{
    // With a band of 20, 5 points hidden above give 0.25; content 500 high seen down to 490 gives
    // 0.5 below.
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
    // Far from both ends the strengths stay clamped at 1, so scrolling there stops here without a
    // repaint.
    if (sus == m_sus && jos == m_jos)
        return;
    m_sus = sus;
    m_jos = jos;
    ++m_schimbari;
    if (m_masca)
        static_cast<MascaEstompareDerulare *>(m_masca.data())->seteaza(sus, jos);
    else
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
    if (m_masca)
        return;
    QPainter p(this);
    const QColor fundal = m_fundal ? m_fundal() : palette().color(QPalette::Window);
    // The edge shows the content at 1 − strength, rising to full over the band.
    auto banda = [&](double margine, double interior, double tarie) {
        if (tarie <= 0)
            return;
        // Runs from the edge inwards, which is upwards at the bottom: at height 300 with a band of
        // 20 it goes from 300 to 280, and the smaller value is the top of the filled strip.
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

#include "moc_estomparederulare.cpp"
