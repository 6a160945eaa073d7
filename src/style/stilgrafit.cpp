#include "style/stilgrafit.h"

#include "style/desenbuton.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QVariantAnimation>
#include <cmath>

namespace {

const char *const proprietate = "stilGrafit";

// The two animated flags of one button, kept on the button itself.
class AnimatieGrafit : public QObject
{
public:
    explicit AnimatieGrafit(QWidget *buton)
        : QObject(buton)
    {
        setObjectName(QStringLiteral("animatieGrafit"));
        for (QVariantAnimation *a : {&m_peste, &m_apasat}) {
            a->setDuration(120);
            a->setEasingCurve(QEasingCurve::OutCubic);
            a->setStartValue(0.0);
            a->setEndValue(0.0);
            QObject::connect(a, &QVariantAnimation::valueChanged, buton, qOverload<>(&QWidget::update));
        }
    }

    static AnimatieGrafit *pentru(const QWidget *buton)
    {
        auto *a = buton->findChild<AnimatieGrafit *>(QStringLiteral("animatieGrafit"), Qt::FindDirectChildrenOnly);
        return a ? a : new AnimatieGrafit(const_cast<QWidget *>(buton));
    }

    // Starts moving towards the new flags when they changed; returns the values to draw now.
    DesenButon::Stare stare(bool peste, bool apasat, bool activ)
    {
        indreapta(m_peste, m_tintaPeste, peste && activ);
        indreapta(m_apasat, m_tintaApasat, apasat);
        return {valoare(m_peste, m_tintaPeste), valoare(m_apasat, m_tintaApasat), activ};
    }

private:
    static void indreapta(QVariantAnimation &a, bool &tinta, bool nou)
    {
        if (tinta == nou)
            return;
        const double deUnde = valoare(a, tinta);
        tinta = nou;
        a.stop();
        a.setStartValue(deUnde);
        a.setEndValue(nou ? 1.0 : 0.0);
        a.start();
    }

    static double valoare(const QVariantAnimation &a, bool tinta)
    {
        if (a.state() == QAbstractAnimation::Running)
            return a.currentValue().toDouble();
        return tinta ? 1.0 : 0.0;
    }

    QVariantAnimation m_peste;
    QVariantAnimation m_apasat;
    bool m_tintaPeste = false;
    bool m_tintaApasat = false;
};

QRectF capsulaIn(const QRect &dreptunghi)
{
    return QRectF(dreptunghi).marginsRemoved(DesenButon::margini());
}

} // namespace

StilGrafit::StilGrafit()
    : QProxyStyle(QApplication::style() ? QApplication::style()->name() : QString())
{
}

void StilGrafit::aplica(QWidget *continut)
{
    continut->setProperty(proprietate, true);
    if (!qobject_cast<StilGrafit *>(QApplication::style()))
        QApplication::setStyle(new StilGrafit);
    // Buttons made before the style arrived are measured and polished again.
    for (QPushButton *b : continut->findChildren<QPushButton *>()) {
        b->style()->unpolish(b);
        b->style()->polish(b);
        b->updateGeometry();
    }
}

bool StilGrafit::seAplica(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->property(proprietate).toBool())
            return true;
    return false;
}

void StilGrafit::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (qobject_cast<QPushButton *>(widget))
        widget->setAttribute(Qt::WA_Hover);
}

void StilGrafit::unpolish(QWidget *widget)
{
    QProxyStyle::unpolish(widget);
}

void StilGrafit::drawControl(ControlElement element, const QStyleOption *optiune, QPainter *pictor,
                             const QWidget *widget) const
{
    const auto *buton = qstyleoption_cast<const QStyleOptionButton *>(optiune);
    if (element != CE_PushButton || !buton || !widget || !seAplica(widget)) {
        QProxyStyle::drawControl(element, optiune, pictor, widget);
        return;
    }
    const bool activ = buton->state & State_Enabled;
    const bool peste = buton->state & State_MouseOver;
    const bool apasat = buton->state & State_Sunken;
    const DesenButon::Stare stare = AnimatieGrafit::pentru(widget)->stare(peste, apasat, activ);
    DesenButon::deseneaza(*pictor, capsulaIn(buton->rect), stare, buton->text, DesenButon::font(widget->font()));
}

QSize StilGrafit::sizeFromContents(ContentsType tip, const QStyleOption *optiune, const QSize &marime,
                                   const QWidget *widget) const
{
    const auto *buton = qstyleoption_cast<const QStyleOptionButton *>(optiune);
    if (tip != CT_PushButton || !buton || !widget || !seAplica(widget))
        return QProxyStyle::sizeFromContents(tip, optiune, marime, widget);
    const QFontMetricsF metrica(DesenButon::font(widget->font()));
    const double latime = buton->text.isEmpty() ? 0.0 : metrica.horizontalAdvance(buton->text);
    const QSizeF capsula = DesenButon::marimeCapsula(latime);
    const QMarginsF m = DesenButon::margini();
    return QSize(int(std::ceil(capsula.width() + m.left() + m.right())),
                 int(std::ceil(capsula.height() + m.top() + m.bottom())));
}

QRect StilGrafit::subElementRect(SubElement element, const QStyleOption *optiune, const QWidget *widget) const
{
    if (element == SE_PushButtonFocusRect && widget && seAplica(widget))
        return capsulaIn(optiune->rect).toAlignedRect();
    return QProxyStyle::subElementRect(element, optiune, widget);
}
