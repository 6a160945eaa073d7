#pragma once

#include <QProxyStyle>

class QPushButton;

// The graphite capsule look of push buttons inside a content that asks for it. One instance serves
// the whole application; buttons elsewhere keep the platform look.
class StilGrafit : public QProxyStyle
{
    Q_OBJECT

public:
    StilGrafit();

    // The application's look, once at start: this style and the dark palette for every window,
    // dialogs, menus and tool tips included.
    static void instaleaza();

    // Gives every push button inside `continut` (now or later) the graphite look.
    static void aplica(QWidget *continut);
    // A button with this property set to true shows its label in the accent orange.
    static constexpr const char *proprietateAccent = "etichetaAccent";

    // True for a widget inside such a content.
    static bool seAplica(const QWidget *widget);

    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    void drawControl(ControlElement element, const QStyleOption *optiune, QPainter *pictor,
                     const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType tip, const QStyleOption *optiune, const QSize &marime,
                           const QWidget *widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption *optiune, const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *optiune, QPainter *pictor,
                       const QWidget *widget) const override;
    QIcon standardIcon(StandardPixmap pictograma, const QStyleOption *optiune = nullptr,
                       const QWidget *widget = nullptr) const override;
    // Boxes that open a list (combo boxes, menu buttons) and scroll bars in the application's own
    // look, in every window.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *optiune, QPainter *pictor,
                            const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *optiune, SubControl parte,
                         const QWidget *widget) const override;
    int pixelMetric(PixelMetric metrica, const QStyleOption *optiune = nullptr,
                    const QWidget *widget = nullptr) const override;

    // A thin scroll bar: no arrow buttons, a capsule handle.
    static constexpr int grosimeDerulare = 10;

    // The pictures the look draws as lines in `culoare` instead of the platform's: the arrows left,
    // right and down, the tool bars' overflow marks, a computer and a folder; a null icon for any
    // other.
    static QIcon pictogramaDesenata(StandardPixmap pictograma, const QColor &culoare);

private:
    static void deseneazaBifa(const QStyleOption *optiune, QPainter *pictor);
};
