/*
 * Turns raw Qt input into calls on Navigare. eventFilter sorts out three event types, asks
 * estePeFereastraPrincipala whether the receiver is the marked main window, and then casts the
 * event and hands its data on. Wheel events are merely observed, while presses and swipes are
 * swallowed when Navigare answers true. A window without the proprietateFereastra property set to
 * true gets no navigation.
 */
#include "app/views/filtrunavigare.h"

#include "help/views/fereastraprimulclic.h"
#include "model/navigare.h"

#include <QApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The main window behind a QWindow, when the event may be handled there.
bool estePeFereastraPrincipala(QObject *obiect)
{
    // Input reaches the QWindow once before the widgets inside it, so each event is seen once.
    if (!obiect->isWindowType())
        return false;
    auto *fereastra = static_cast<QWindow *>(obiect);
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // A QWindow does not name its widget, so the widget is found by its handle. One that has no
    // native window yet has a null handle and cannot match.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() != fereastra)
            continue;
        // Auxiliary windows never move the main window's navigation, whatever they are marked.
        if (qobject_cast<FereastraPrimulClic *>(w))
            return false;
        const Qt::WindowType tip = w->windowType();
        if (tip == Qt::Tool || tip == Qt::Sheet || tip == Qt::Dialog || tip == Qt::Popup)
            return false;
        return w->property(FiltruNavigare::proprietateFereastra).toBool();
    }
    return false;
}

Navigare::Derulare::Faza faza(Qt::ScrollPhase faza)
{
    using F = Navigare::Derulare::Faza;
    switch (faza) {
    case Qt::ScrollBegin: return F::inceput;
    case Qt::ScrollUpdate: return F::schimbare;
    case Qt::ScrollEnd: return F::sfarsit;
    case Qt::ScrollMomentum: return F::inertie;
    case Qt::NoScrollPhase: break;
    }
    return F::niciuna;
}

} // namespace

FiltruNavigare::FiltruNavigare(Navigare &navigare, QObject *parinte)
    : QObject(parinte)
    , m_navigare(&navigare)
{
}

bool FiltruNavigare::eventFilter(QObject *obiect, QEvent *e)
{
    const QEvent::Type tip = e->type();
    // The type test is cheap and comes first, because the check after it walks all top-level
    // widgets.
    if (tip != QEvent::Wheel && tip != QEvent::MouseButtonPress && tip != QEvent::NativeGesture)
        return false;
    // The QPointer turns null when Navigare is destroyed, and events then pass through untouched.
    if (!m_navigare || !estePeFereastraPrincipala(obiect))
        return false;

    if (tip == QEvent::Wheel) {
        const auto *r = static_cast<QWheelEvent *>(e);
        Navigare::Derulare d;
        d.faza = faza(r->phase());
        // A plain wheel that reports no pixel delta gives precisa = false and both deltas 0.
        d.precisa = !r->pixelDelta().isNull();
        d.deltaX = r->pixelDelta().x();
        d.deltaY = r->pixelDelta().y();
        d.inversata = r->inverted();
        m_navigare->urmaresteGlisarea(d);
        return false; // scrolling always reaches the window
    }
    if (tip == QEvent::MouseButtonPress) {
        const auto *m = static_cast<QMouseEvent *>(e);
        const auto buton = m->button() == Qt::BackButton      ? Navigare::ButonMouse::inapoi
                           : m->button() == Qt::ForwardButton ? Navigare::ButonMouse::inainte
                                                              : Navigare::ButonMouse::altul;
        // Returning true stops the event here, so the widget under the pointer does not get the
        // press.
        return m_navigare->trateazaButon(buton);
    }
    const auto *g = static_cast<QNativeGestureEvent *>(e);
    if (g->gestureType() != Qt::SwipeNativeGesture)
        return false;
    return m_navigare->trateazaGlisare(g->delta().x());
}

#include "moc_filtrunavigare.cpp"
