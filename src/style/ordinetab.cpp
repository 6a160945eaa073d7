/*
 * Moves controls that already exist to another place in their window's Tab order. Both functions
 * walk Qt's circular focus chain from the window, skipping widgets that refuse focus. One finds
 * the last control inside a root; the other gathers those inside several roots and links them
 * after an anchor.
 */
#include "style/ordinetab.h"

#include <QWidget>
#include <algorithm>

namespace {

bool inauntru(QWidget *w, const QList<QWidget *> &radacini)
{
    return std::any_of(radacini.cbegin(), radacini.cend(),
                       [w](QWidget *r) { return r && (r == w || r->isAncestorOf(w)); });
}

// A control that hands its focus to one inside it: Qt moves it together with what is inside it.
bool compus(QWidget *w)
{
    // Proxies can be chained, so the last one decides.
    QWidget *proxy = w->focusProxy();
    while (proxy && proxy->focusProxy())
        proxy = proxy->focusProxy();
    return proxy && w->isAncestorOf(proxy);
}

template<typename F>
void pentruLant(QWidget *fereastra, F &&fa)
{
    for (QWidget *w = fereastra->nextInFocusChain(); w && w != fereastra; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            fa(w);
}

} // namespace

QWidget *OrdineTab::ultimulDin(QWidget *radacina)
{
    if (!radacina)
        return nullptr;
    QWidget *ultimul = nullptr;
    pentruLant(radacina->window(), [&](QWidget *w) {
        if (w == radacina || radacina->isAncestorOf(w))
            ultimul = w;
    });
    return ultimul;
}

void OrdineTab::aseazaDupa(QWidget *dupa, const QList<QWidget *> &radacini)
{
    if (!dupa)
        return;
    QList<QWidget *> deMutat;
    pentruLant(dupa->window(), [&](QWidget *w) {
        if (!inauntru(w, radacini))
            return;
        // setTabOrder() carries a compound's inner controls along, so they are not moved
        // separately.
        if (!deMutat.isEmpty() && compus(deMutat.last()) && deMutat.last()->isAncestorOf(w))
            return;
        deMutat << w;
    });
    QWidget *inainte = dupa;
    // The list is complete before any move, because setTabOrder() rewrites the chain being walked.
    for (QWidget *w : std::as_const(deMutat)) {
        QWidget::setTabOrder(inainte, w);
        inainte = w;
    }
}
