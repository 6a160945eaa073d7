/*
 * A proxy style that draws the dark look of push buttons, list boxes, framed line fields,
 * text-only menu buttons, check boxes, focus rings, scroll bars and a few icons, and leaves the
 * rest to Fusion. Sizes and sub-rectangles are asked for apart from painting, and the same helper
 * tests guard these steps, so measuring, hitting and drawing agree about which widgets are ours.
 * Push buttons are taken over just inside a subtree marked by aplica; the other controls do not
 * need that mark. Since one style object serves the whole application, a button's animation lives
 * on the button.
 */
#include "style/stilgrafit.h"

#include "style/desenbuton.h"
#include "style/desencamp.h"
#include "style/dialogfisiere.h"
#include "style/inelfocus.h"
#include "style/tema.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QToolTip>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {

// Dynamic property set by aplica on a container and looked up through the parents by seAplica, so
// one mark covers all that lies inside.
const char *const proprietate = "stilGrafit";

// The two animated flags of one button, kept on the button itself.
class AnimatieGrafit : public QObject
{
public:
    // The button is the parent and so destroys this object with itself. A step of either animation
    // asks the button to repaint, which brings drawControl back for the next value.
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

    // Made the first time a button is drawn. The class has no Q_OBJECT of its own, so the type in
    // findChild cannot tell it from other children; the object name does. Styles receive const
    // widgets, hence the cast to adopt it as a child.
    static AnimatieGrafit *pentru(const QWidget *buton)
    {
        auto *a = buton->findChild<AnimatieGrafit *>(QStringLiteral("animatieGrafit"), Qt::FindDirectChildrenOnly);
        return a ? a : new AnimatieGrafit(const_cast<QWidget *>(buton));
    }

    // Starts moving towards the new flags when they changed; returns the values to draw now.
    DesenButon::Stare stare(bool peste, bool apasat, bool activ)
    {
        // A disabled button is steered back to no hover, so it fades out if it is disabled under
        // the pointer.
        indreapta(m_peste, m_tintaPeste, peste && activ);
        indreapta(m_apasat, m_tintaApasat, apasat);
        return {valoare(m_peste, m_tintaPeste), valoare(m_apasat, m_tintaApasat), activ};
    }

private:
    static void indreapta(QVariantAnimation &a, bool &tinta, bool nou)
    {
        if (tinta == nou)
            return;
        // Read before the flag flips, because a stopped animation answers with its flag. If the
        // pointer leaves when the hover has reached 0.6, the new run goes from 0.6 to 0 and the
        // button does not flash to full first.
        const double deUnde = valoare(a, tinta);
        tinta = nou;
        a.stop();
        a.setStartValue(deUnde);
        a.setEndValue(nou ? 1.0 : 0.0);
        a.start();
    }

    // At rest the target is the value to draw: before the first run both flags are false and give
    // 0, and after a run the flag matches the end value.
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
    // The margins taken off here are those sizeFromContents adds, so the capsule drawn has the
    // size that was measured.
    return QRectF(dreptunghi).marginsRemoved(DesenButon::margini());
}

// A widget whose look a style sheet decides is left to it.
bool areFoaieDeStil(const QWidget *widget)
{
    return widget && !widget->styleSheet().isEmpty();
}

// A one-line field with its own frame: a frameless one belongs to a control that draws around it
// (a glass field, a spin box, an editable list box).
bool esteCampCuRama(const QStyleOption *optiune, const QWidget *widget)
{
    const auto *cadru = qstyleoption_cast<const QStyleOptionFrame *>(optiune);
    // The cast gives null for a missing option or one of another kind, so such calls fall through
    // to Fusion.
    return cadru && cadru->lineWidth > 0 && qobject_cast<const QLineEdit *>(widget) && !areFoaieDeStil(widget)
           && !qobject_cast<const QComboBox *>(widget->parentWidget());
}

// A tool button that only opens its menu, with a text: it reads as a box to pick from.
bool esteButonLista(const QStyleOptionToolButton *buton, const QWidget *widget)
{
    return buton && qobject_cast<const QToolButton *>(widget) && !areFoaieDeStil(widget)
           && (buton->features & QStyleOptionToolButton::HasMenu) && !(buton->features & QStyleOptionToolButton::MenuButtonPopup)
           && buton->toolButtonStyle == Qt::ToolButtonTextOnly;
}

DesenCamp::Stare stareCamp(const QStyleOption *optiune, const QWidget *widget)
{
    DesenCamp::Stare stare;
    stare.activ = optiune->state & QStyle::State_Enabled;
    stare.peste = stare.activ && (optiune->state & QStyle::State_MouseOver);
    // A click also gives focus; without a widget to ask, the ring needs the keyboard flag as well.
    stare.focus = widget ? InelFocus::arata(widget)
                         : (optiune->state & QStyle::State_HasFocus) && (optiune->state & QStyle::State_KeyboardFocusChange);
    return stare;
}

QColor culoareSageata(const QStyleOption *optiune)
{
    QColor c = optiune->palette.color(QPalette::ButtonText);
    c.setAlphaF(optiune->state & QStyle::State_Enabled ? 0.75f : 0.35f);
    return c;
}

// The slider's place along a thin bar without arrow buttons.
QRect manerDerulare(const QStyleOptionSlider &bara)
{
    const bool orizontala = bara.orientation == Qt::Horizontal;
    const QRect r = bara.rect;
    const int lungime = orizontala ? r.width() : r.height();
    // Widened to 64 bits before subtracting, as the span of the full int range does not fit in an
    // int.
    const qint64 interval = qint64(bara.maximum) - bara.minimum;
    // std::clamp needs its lower bound not above the upper, so a bar shorter than 28 lowers the
    // minimum to its own length.
    const int minim = std::min(lungime, 28);
    // Handle is to bar as page is to range plus page: a bar 200 long with values 0 to 300 and a
    // page of 100 gives 100 * 200 / 400 = 50. At value 150 it starts at 75, halfway along the 150
    // left free. With no range it fills the bar.
    int maner = lungime;
    if (interval > 0)
        maner = int(std::clamp<qint64>(qint64(bara.pageStep) * lungime / (interval + bara.pageStep), minim, lungime));
    const int pozitie = QStyle::sliderPositionFromValue(bara.minimum, bara.maximum, bara.sliderPosition,
                                                        lungime - maner, bara.upsideDown);
    return orizontala ? QRect(r.left() + pozitie, r.top(), maner, r.height())
                      : QRect(r.left(), r.top() + pozitie, r.width(), maner);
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
    // Taken after the style is in place, since the dark palette is built on that style's standard
    // one. Tooltips keep a palette of their own and are set apart.
    const QPalette paleta = Tema::paletaIntunecata(QApplication::style()->standardPalette());
    QApplication::setPalette(paleta);
    QToolTip::setPalette(paleta);
}

void StilGrafit::aplica(QWidget *continut)
{
    // Set before the buttons are measured again below, because sizeFromContents looks for the
    // mark. Buttons added later need no further call: the parents are searched at each request.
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
    // The search crosses windows, as parentWidget of a dialog is the widget given as its parent: a
    // dialog with a parent in a marked subtree counts as marked too. Null gives false.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->property(proprietate).toBool())
            return true;
    return false;
}

void StilGrafit::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Hover makes Qt repaint these as the pointer comes and goes; without it the hover states
    // drawn below could stay stale.
    if (qobject_cast<QPushButton *>(widget) || qobject_cast<QComboBox *>(widget) || qobject_cast<QScrollBar *>(widget)
        || qobject_cast<QToolButton *>(widget) || qobject_cast<QLineEdit *>(widget))
        widget->setAttribute(Qt::WA_Hover);
    // A menu opened from a small label (a ratio, a card's button) would take the label's small
    // type: every menu reads like the application menu.
    if (auto *meniu = qobject_cast<QMenu *>(widget); meniu && !meniu->testAttribute(Qt::WA_SetFont))
        meniu->setFont(QApplication::font(meniu));
    if (auto *dialog = qobject_cast<QFileDialog *>(widget))
        DialogFisiere::potriveste(dialog);
    // A message box reads its second text as markup and opens the links in it. What ours show
    // there comes from outside as often as not (server and network sentences, the names and words
    // of the people a reply goes to): it is shown as it stands, and nothing in it opens.
    if (widget->objectName() == QLatin1String("qt_msgbox_informativelabel")) {
        // The object name tested above is the one Qt gives this label inside a message box, so the
        // match rests on Qt keeping it.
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
    // Painting drives the animation: this call compares the new flags with the last ones, starts a
    // run if they differ and returns the values for the present frame.
    DesenButon::Stare stare = AnimatieGrafit::pentru(widget)->stare(peste, apasat, activ);
    stare.focus = (buton->state & State_HasFocus) && (buton->state & State_KeyboardFocusChange);
    stare.implicit = buton->features & QStyleOptionButton::DefaultButton;
    stare.accent = widget->property(proprietateAccent).toBool();
    DesenButon::deseneaza(*pictor, capsulaIn(buton->rect), stare, buton->text, DesenButon::font(widget->font()));
}

QSize StilGrafit::sizeFromContents(ContentsType tip, const QStyleOption *optiune, const QSize &marime,
                                   const QWidget *widget) const
{
    // The 14 and the arrow's width are the insets subControlRect takes off for the edit field, so
    // the text keeps its full width. A content height of 17 gives 33 and is raised to 34.
    if (tip == CT_ComboBox && !areFoaieDeStil(widget)) {
        const auto *alegere = qstyleoption_cast<const QStyleOptionComboBox *>(optiune);
        if (alegere && !alegere->editable)
            return QSize(marime.width() + 14 + DesenCamp::latimeSageata, std::max(marime.height() + 16, 34));
    }
    if (tip == CT_ToolButton && esteButonLista(qstyleoption_cast<const QStyleOptionToolButton *>(optiune), widget)) {
        // The size passed in is not used: the width comes from the text in the widget's font, and
        // its 14 and arrow width match the text rectangle in drawComplexControl.
        const QFontMetrics metrica(widget->font());
        return QSize(metrica.horizontalAdvance(widget->property("text").toString()) + 14 + DesenCamp::latimeSageata,
                     std::max(metrica.height() + 16, 34));
    }
    if (tip == CT_LineEdit && esteCampCuRama(optiune, widget)) {
        const QSize baza = QProxyStyle::sizeFromContents(tip, optiune, marime, widget);
        return QSize(baza.width() + 12, std::max(baza.height() + 8, 34));
    }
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
    if (element == SE_LineEditContents && esteCampCuRama(optiune, widget))
        return optiune->rect.adjusted(10, 2, -10, -2);
    return QProxyStyle::subElementRect(element, optiune, widget);
}

void StilGrafit::drawPrimitive(PrimitiveElement element, const QStyleOption *optiune, QPainter *pictor,
                               const QWidget *widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
        deseneazaBifa(optiune, pictor);
        return;
    case PE_PanelLineEdit:
    case PE_FrameLineEdit:
        // The panel request draws the capsule and the frame request is swallowed, as Fusion's own
        // frame would otherwise land over it.
        if (esteCampCuRama(optiune, widget)) {
            if (element == PE_PanelLineEdit)
                DesenCamp::deseneaza(*pictor, QRectF(optiune->rect), stareCamp(optiune, widget));
            return;
        }
        QProxyStyle::drawPrimitive(element, optiune, pictor, widget);
        return;
    // Focus gained by a click draws nothing: the return below stands outside the test, so Fusion's
    // frame is skipped as well.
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
    // The mixed state has the same orange fill but a dash, and it wins over the tick.
    const bool partial = optiune->state & State_NoChange;
    const bool peste = activ && (optiune->state & State_MouseOver);
    const QRectF caseta = QRectF(optiune->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    pictor->save();
    pictor->setRenderHint(QPainter::Antialiasing);
    // Multiplied, not set, so an opacity already on the painter still applies.
    pictor->setOpacity(pictor->opacity() * (activ ? 1.0 : 0.45));
    if (bifat || partial) {
        pictor->setPen(Qt::NoPen);
        pictor->setBrush(portocaliuAccent());
        pictor->drawRoundedRect(caseta, 3, 3);
        // The mark grows with the box, with a floor: a 17 wide box gives about 2.4, one under 10.5
        // stays at 1.5.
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

void StilGrafit::drawComplexControl(ComplexControl control, const QStyleOptionComplex *optiune, QPainter *pictor,
                                    const QWidget *widget) const
{
    if (control == CC_ComboBox && !areFoaieDeStil(widget)) {
        const auto *alegere = qstyleoption_cast<const QStyleOptionComboBox *>(optiune);
        if (alegere && !alegere->editable) {
            // Just the box and its chevron: QComboBox draws its text in a separate step, inside
            // the edit field from subControlRect.
            DesenCamp::deseneaza(*pictor, QRectF(optiune->rect), stareCamp(optiune, widget));
            const QRect sageata = subControlRect(control, optiune, SC_ComboBoxArrow, widget);
            DesenCamp::sageataJos(*pictor, QRectF(sageata).center(), culoareSageata(optiune));
            return;
        }
    }
    if (control == CC_ToolButton) {
        const auto *buton = qstyleoption_cast<const QStyleOptionToolButton *>(optiune);
        if (esteButonLista(buton, widget)) {
            DesenCamp::Stare stare = stareCamp(optiune, widget);
            // A pressed button, as when its menu is open, keeps the hover look even if the pointer
            // has moved off.
            stare.peste = stare.peste || (optiune->state & State_Sunken);
            DesenCamp::deseneaza(*pictor, QRectF(optiune->rect), stare);
            const QRect text = optiune->rect.adjusted(14, 0, -DesenCamp::latimeSageata, 0);
            pictor->save();
            pictor->setFont(buton->font);
            pictor->setPen(optiune->palette.color(optiune->state & State_Enabled ? QPalette::Active : QPalette::Disabled,
                                                  QPalette::ButtonText));
            // Both calls read an ampersand as a mnemonic mark, so it takes no width when
            // shortening and is hidden when drawn.
            pictor->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextHideMnemonic | Qt::TextSingleLine,
                             pictor->fontMetrics().elidedText(buton->text, Qt::ElideRight, text.width(), Qt::TextShowMnemonic));
            pictor->restore();
            const QRectF sageata(optiune->rect.right() - DesenCamp::latimeSageata, optiune->rect.top(),
                                 DesenCamp::latimeSageata, optiune->rect.height());
            DesenCamp::sageataJos(*pictor, sageata.center(), culoareSageata(optiune));
            return;
        }
    }
    if (control == CC_ScrollBar) {
        if (const auto *bara = qstyleoption_cast<const QStyleOptionSlider *>(optiune)) {
            if (bara->maximum == bara->minimum)
                return;
            const bool peste = (optiune->state & State_MouseOver) || (bara->activeSubControls & SC_ScrollBarSlider);
            const bool apasat = (bara->state & State_Sunken) && (bara->activeSubControls & SC_ScrollBarSlider);
            // A bar 12 thick would leave a handle 7 thick, rounded with 3.5. The inset is in the
            // drawing alone; the area that can be grabbed stays as subControlRect gives it.
            const QRectF maner = QRectF(subControlRect(control, optiune, SC_ScrollBarSlider, widget)).adjusted(2.5, 2.5, -2.5, -2.5);
            QColor culoare = hartie();
            culoare.setAlphaF(apasat ? 0.55f : peste ? 0.40f : 0.24f);
            pictor->save();
            pictor->setRenderHint(QPainter::Antialiasing);
            pictor->setPen(Qt::NoPen);
            pictor->setBrush(culoare);
            const double raza = std::min(maner.width(), maner.height()) / 2;
            pictor->drawRoundedRect(maner, raza, raza);
            pictor->restore();
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, optiune, pictor, widget);
}

QRect StilGrafit::subControlRect(ComplexControl control, const QStyleOptionComplex *optiune, SubControl parte,
                                 const QWidget *widget) const
{
    if (control == CC_ComboBox && !areFoaieDeStil(widget)) {
        const auto *alegere = qstyleoption_cast<const QStyleOptionComboBox *>(optiune);
        if (alegere && !alegere->editable) {
            const QRect r = optiune->rect;
            switch (parte) {
            case SC_ComboBoxArrow:
                // QRect::right() is left + width - 1, hence the + 1: in a box 100 wide from 0, an
                // arrow 20 wide would cover 80 to 99. visualRect mirrors the result for
                // right-to-left layouts.
                return visualRect(optiune->direction, r,
                                  QRect(r.right() + 1 - DesenCamp::latimeSageata, r.top(), DesenCamp::latimeSageata, r.height()));
            case SC_ComboBoxEditField:
                return visualRect(optiune->direction, r, r.adjusted(14, 2, -DesenCamp::latimeSageata, -2));
            case SC_ComboBoxFrame:
            case SC_ComboBoxListBoxPopup:
                return r;
            default:
                break;
            }
        }
    }
    if (control == CC_ScrollBar) {
        if (const auto *bara = qstyleoption_cast<const QStyleOptionSlider *>(optiune)) {
            const QRect r = optiune->rect;
            // The pages are what remains before and after the handle, so the three parts tile the
            // bar: with a handle over 75 to 124 of 200, they cover 0 to 74 and 125 to 199.
            const QRect maner = manerDerulare(*bara);
            const bool orizontala = bara->orientation == Qt::Horizontal;
            switch (parte) {
            case SC_ScrollBarGroove:
                return r;
            case SC_ScrollBarSlider:
                return visualRect(optiune->direction, r, maner);
            case SC_ScrollBarSubPage:
                return visualRect(optiune->direction, r,
                                  orizontala ? QRect(r.topLeft(), QPoint(maner.left() - 1, r.bottom()))
                                             : QRect(r.topLeft(), QPoint(r.right(), maner.top() - 1)));
            case SC_ScrollBarAddPage:
                return visualRect(optiune->direction, r,
                                  orizontala ? QRect(QPoint(maner.right() + 1, r.top()), r.bottomRight())
                                             : QRect(QPoint(r.left(), maner.bottom() + 1), r.bottomRight()));
            default:
                // No arrow buttons and no ends to jump to.
                return {};
            }
        }
    }
    return QProxyStyle::subControlRect(control, optiune, parte, widget);
}

int StilGrafit::pixelMetric(PixelMetric metrica, const QStyleOption *optiune, const QWidget *widget) const
{
    switch (metrica) {
    case PM_ScrollBarExtent:
        return grosimeDerulare;
    // The same floor as in manerDerulare, for code that asks by metric; the two have to change
    // together.
    case PM_ScrollBarSliderMin:
        return 28;
    default:
        return QProxyStyle::pixelMetric(metrica, optiune, widget);
    }
}

QIcon StilGrafit::standardIcon(StandardPixmap pictograma, const QStyleOption *optiune, const QWidget *widget) const
{
    // Every menu bar asks for its overflow chevron when it is made, a month grid for its two arrows,
    // the screens without a business or a main folder for a computer or a folder. The platform's
    // own are PNGs in stock colours, and reading one PNG loads every image plugin of the system
    // (a score of shared objects) before the first window is painted, so they are drawn here, as
    // lines in the text's colour on a 16-unit square.
    if (pictograma == SP_ArrowDown)
        return QProxyStyle::standardIcon(pictograma, optiune, widget);
    // A null icon means the symbol is not among those drawn here, and the base style answers. The
    // colour is fixed at this call, so a later palette change needs a new icon.
    const QIcon desenata =
        pictogramaDesenata(pictograma, (widget ? widget->palette() : QGuiApplication::palette()).color(QPalette::ButtonText));
    return desenata.isNull() ? QProxyStyle::standardIcon(pictograma, optiune, widget) : desenata;
}

QIcon StilGrafit::pictogramaDesenata(StandardPixmap pictograma, const QColor &culoare)
{
    const bool extensie = pictograma == SP_ToolBarHorizontalExtensionButton || pictograma == SP_ToolBarVerticalExtensionButton;
    const bool sageata = pictograma == SP_ArrowLeft || pictograma == SP_ArrowRight || pictograma == SP_ArrowDown;
    const bool calculator = pictograma == SP_ComputerIcon;
    const bool dosar = pictograma == SP_DirIcon;
    if (!extensie && !sageata && !calculator && !dosar)
        return {};
    QPainterPath linii;
    if (extensie || sageata) {
        const QList<qreal> pozitii = sageata ? QList<qreal>{6.0} : QList<qreal>{4.0, 8.5};
        for (const qreal x : pozitii) {
            // Shaped pointing right. The first matrix swaps x and y, so (6, 4), (9.5, 8), (6, 12)
            // becomes (4, 6), (8, 9.5), (12, 6), pointing down; the second maps x to 16 - x,
            // giving (10, 4), (6.5, 8), (10, 12), pointing left.
            QPolygonF chevron{{x, 4}, {x + 3.5, 8}, {x, 12}};
            if (pictograma == SP_ToolBarVerticalExtensionButton || pictograma == SP_ArrowDown)
                chevron = QTransform(0, 1, 1, 0, 0, 0).map(chevron);
            else if (pictograma == SP_ArrowLeft)
                chevron = QTransform(-1, 0, 0, 1, 16, 0).map(chevron);
            linii.moveTo(chevron.first());
            linii.lineTo(chevron.at(1));
            linii.lineTo(chevron.at(2));
        }
    } else if (calculator) {
        linii.addRoundedRect(QRectF(1.5, 2.5, 13, 8.5), 1, 1);
        linii.moveTo(8, 11);
        linii.lineTo(8, 13.5);
        linii.moveTo(5, 13.5);
        linii.lineTo(11, 13.5);
    } else {
        // The first point is repeated at the end to close the outline; addPolygon does not do it.
        linii.addPolygon(QPolygonF{{1.5, 13}, {1.5, 3}, {6, 3}, {7.5, 4.75}, {14.5, 4.75}, {14.5, 13}, {1.5, 13}});
        linii.moveTo(1.5, 7);
        linii.lineTo(14.5, 7);
    }
    const qreal grosime = sageata ? 2.0 : extensie ? 1.6 : 1.2;
    QIcon icoana;
    // Three sizes let QIcon pick a near one instead of stretching a small pixmap. The painter's
    // scale maps the same 16 units onto each, so strokes thicken in step: 1.2 becomes 2.4 at 32.
    for (const int latura : {16, 32, 64}) {
        QPixmap pm(latura, latura);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(latura / 16.0, latura / 16.0);
        p.setPen(QPen(culoare, grosime, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(linii);
        // The painter must let go of the pixmap before it is copied into the icon.
        p.end();
        icoana.addPixmap(pm);
    }
    return icoana;
}

#include "moc_stilgrafit.cpp"
