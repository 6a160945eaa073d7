#include "style/stilgrafit.h"

#include "style/desenbuton.h"
#include "style/inelfocus.h"
#include "style/tema.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QToolTip>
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
    // Fusion draws every control from the palette, so the dark one reaches all of them.
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void StilGrafit::instaleaza()
{
    if (!qobject_cast<StilGrafit *>(QApplication::style()))
        QApplication::setStyle(new StilGrafit);
    const QPalette paleta = Tema::paletaIntunecata(QApplication::style()->standardPalette());
    QApplication::setPalette(paleta);
    QToolTip::setPalette(paleta);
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
    // A message box reads its second text as markup and opens the links in it. What ours show
    // there comes from outside as often as not (server and network sentences, the names and words
    // of the people a reply goes to): it is shown as it stands, and nothing in it opens.
    if (widget->objectName() == QLatin1String("qt_msgbox_informativelabel")) {
        if (auto *eticheta = qobject_cast<QLabel *>(widget)) {
            eticheta->setTextFormat(Qt::PlainText);
            eticheta->setOpenExternalLinks(false);
        }
    }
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
    DesenButon::Stare stare = AnimatieGrafit::pentru(widget)->stare(peste, apasat, activ);
    stare.focus = (buton->state & State_HasFocus) && (buton->state & State_KeyboardFocusChange);
    stare.implicit = buton->features & QStyleOptionButton::DefaultButton;
    stare.accent = widget->property(proprietateAccent).toBool();
    DesenButon::deseneaza(*pictor, capsulaIn(buton->rect), stare, buton->text, DesenButon::font(widget->font()));
}

QSize StilGrafit::sizeFromContents(ContentsType tip, const QStyleOption *optiune, const QSize &marime,
                                   const QWidget *widget) const
{
    const auto *buton = qstyleoption_cast<const QStyleOptionButton *>(optiune);
    if (tip != CT_PushButton || !buton || !widget || !seAplica(widget))
        return QProxyStyle::sizeFromContents(tip, optiune, marime, widget);
    const QFontMetricsF metrica(DesenButon::font(widget->font()));
    const QString eticheta = DesenButon::eticheta(buton->text);
    const double latime = eticheta.isEmpty() ? 0.0 : metrica.horizontalAdvance(eticheta);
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

void StilGrafit::drawPrimitive(PrimitiveElement element, const QStyleOption *optiune, QPainter *pictor,
                               const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
        deseneazaBifa(optiune, pictor);
        return;
    case PE_FrameFocusRect:
        // Fusion's own frame is a faint tint of the highlight; ours is the orange ring.
        if ((optiune->state & State_KeyboardFocusChange) && !optiune->rect.isEmpty())
            InelFocus::deseneazaInauntru(*pictor, QRectF(optiune->rect), 4);
        return;
    default:
        QProxyStyle::drawPrimitive(element, optiune, pictor, widget);
    }
}

void StilGrafit::deseneazaBifa(const QStyleOption *optiune, QPainter *pictor)
{
    // A paper-rimmed box that stands out on every dark surface; ticked, it fills with orange.
    const bool activ = optiune->state & State_Enabled;
    const bool bifat = optiune->state & State_On;
    const bool partial = optiune->state & State_NoChange;
    const bool peste = activ && (optiune->state & State_MouseOver);
    const QRectF caseta = QRectF(optiune->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    pictor->save();
    pictor->setRenderHint(QPainter::Antialiasing);
    pictor->setOpacity(pictor->opacity() * (activ ? 1.0 : 0.45));
    if (bifat || partial) {
        pictor->setPen(Qt::NoPen);
        pictor->setBrush(portocaliuAccent());
        pictor->drawRoundedRect(caseta, 3, 3);
        QPen creion(QColor(42, 24, 6), std::max(1.5, caseta.width() / 7));
        creion.setCapStyle(Qt::RoundCap);
        creion.setJoinStyle(Qt::RoundJoin);
        pictor->setPen(creion);
        const QRectF r = caseta.adjusted(caseta.width() * 0.22, caseta.height() * 0.22, -caseta.width() * 0.22,
                                         -caseta.height() * 0.22);
        if (partial) {
            pictor->drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        } else {
            QPainterPath bifa;
            bifa.moveTo(r.left(), r.top() + r.height() * 0.55);
            bifa.lineTo(r.left() + r.width() * 0.38, r.bottom());
            bifa.lineTo(r.right(), r.top());
            pictor->drawPath(bifa);
        }
    } else {
        pictor->setBrush(QColor::fromRgbF(1, 1, 1, peste ? 0.10f : 0.05f));
        QColor rama = hartie();
        rama.setAlphaF(peste ? 0.85f : 0.6f);
        pictor->setPen(QPen(rama, 1.2));
        pictor->drawRoundedRect(caseta, 3, 3);
    }
    pictor->restore();
}

QIcon StilGrafit::standardIcon(StandardPixmap pictograma, const QStyleOption *optiune, const QWidget *widget) const
{
    // Every menu bar asks for its overflow chevron when it is made, a month grid for its two arrows,
    // the screens without a business or a main folder for a computer or a folder. The platform's
    // own are PNGs in stock colours, and reading one PNG loads every image plugin of the system
    // (a score of shared objects) before the first window is painted, so they are drawn here, as
    // lines in the text's colour on a 16-unit square.
    const bool extensie = pictograma == SP_ToolBarHorizontalExtensionButton || pictograma == SP_ToolBarVerticalExtensionButton;
    const bool sageata = pictograma == SP_ArrowLeft || pictograma == SP_ArrowRight;
    const bool calculator = pictograma == SP_ComputerIcon;
    const bool dosar = pictograma == SP_DirIcon;
    if (!extensie && !sageata && !calculator && !dosar)
        return QProxyStyle::standardIcon(pictograma, optiune, widget);
    QPainterPath linii;
    if (extensie || sageata) {
        const QList<qreal> pozitii = sageata ? QList<qreal>{6.0} : QList<qreal>{4.0, 8.5};
        for (const qreal x : pozitii) {
            QPolygonF chevron{{x, 4}, {x + 3.5, 8}, {x, 12}};
            if (pictograma == SP_ToolBarVerticalExtensionButton)
                chevron = QTransform(0, 1, 1, 0, 0, 0).map(chevron);
            else if (pictograma == SP_ArrowLeft)
                chevron = QTransform(-1, 0, 0, 1, 16, 0).map(chevron);
            linii.addPolygon(chevron);
        }
    } else if (calculator) {
        linii.addRoundedRect(QRectF(1.5, 2.5, 13, 8.5), 1, 1);
        linii.moveTo(8, 11);
        linii.lineTo(8, 13.5);
        linii.moveTo(5, 13.5);
        linii.lineTo(11, 13.5);
    } else {
        linii.addPolygon(QPolygonF{{1.5, 13}, {1.5, 3}, {6, 3}, {7.5, 4.75}, {14.5, 4.75}, {14.5, 13}, {1.5, 13}});
        linii.moveTo(1.5, 7);
        linii.lineTo(14.5, 7);
    }
    const qreal grosime = sageata ? 2.0 : extensie ? 1.6 : 1.2;
    const QColor culoare = (widget ? widget->palette() : QGuiApplication::palette()).color(QPalette::ButtonText);
    QIcon icoana;
    for (const int latura : {16, 32, 64}) {
        QPixmap pm(latura, latura);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(latura / 16.0, latura / 16.0);
        p.setPen(QPen(culoare, grosime, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(linii);
        p.end();
        icoana.addPixmap(pm);
    }
    return icoana;
}

#include "moc_stilgrafit.cpp"
