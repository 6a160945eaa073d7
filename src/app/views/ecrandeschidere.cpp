/*
 * Swaps between a PIN face and an account face by tearing down the child widgets and building them
 * anew. Which face is built follows from m_firma and m_alegeCont, so the code changes these first
 * and then calls reconstruieste(). That method also places the new widgets, shows them and fades
 * some in; a resize only places them again. Clicks in the children come back through
 * schimbaContul() and alege(), which rebuild and then tell the owner.
 */
#include "app/views/ecrandeschidere.h"

#include "app/setariecran.h"
#include "app/views/blocpin.h"
#include "app/views/compozitieecran.h"
#include "app/views/desenecran.h"
#include "app/views/introducerepin.h"
#include "app/views/paginaconturi.h"
#include "model/firma.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {
constexpr int distantaDeJos = 36;
constexpr qreal centruBlocY = 0.66;
} // namespace

EcranDeschidere::EcranDeschidere(QWidget *parinte)
    : QWidget(parinte)
{
    DesenEcran::incarcaResurse();
    setMinimumSize(latimeMinima, inaltimeMinima);
    setPalette(DesenEcran::paletaIntunecata());
    setAutoFillBackground(true);
    // No business is set yet, so this first build makes the account face.
    reconstruieste();
}

void EcranDeschidere::setFirme(const QList<Firma *> &firme)
{
    m_firme.clear();
    for (Firma *f : firme)
        m_firme << f;
    // The PIN face does not use the list, and a rebuild would throw away a half-typed PIN. The new
    // list is then only stored, and read when the account face is next built.
    if (!arataPin())
        reconstruieste();
}

void EcranDeschidere::setFirma(Firma *firma)
{
    if (m_firma == firma)
        return;
    m_firma = firma;
    reconstruieste();
}

void EcranDeschidere::setAlegeCont(bool alegeCont)
{
    if (m_alegeCont == alegeCont)
        return;
    m_alegeCont = alegeCont;
    reconstruieste();
}

void EcranDeschidere::schimbaContul()
{
    // The flag is already set when the signal goes out, so an owner that hands the same value back
    // through the setter causes no second rebuild.
    setAlegeCont(true);
    emit alegeContChanged(true);
}

void EcranDeschidere::alege(Firma *firma)
{
    // Null, or the business already selected, leaves the selection alone and sends no
    // firmaChanged.
    if (firma && firma != m_firma) {
        m_firma = firma;
        emit firmaChanged(firma);
    }
    // Even the business already selected gets a fresh pad: the face is built anew.
    m_alegeCont = false;
    reconstruieste();
    emit alegeContChanged(false);
}

void EcranDeschidere::reconstruieste()
{
    for (QWidget *vechi : std::initializer_list<QWidget *>{m_compozitie, m_bloc, m_schimba, m_pagina})
        if (vechi) {
            vechi->hide();
            // The call often comes from a signal of one of these widgets, such as the click on
            // m_schimba, so they must outlive it. Hiding them takes them off the screen at once.
            vechi->deleteLater();
        }
    // The guarded pointers would empty only at the real deletion, so they are cleared by hand;
    // otherwise aseaza() and the loops below would still act on the old widgets.
    m_compozitie = nullptr;
    m_bloc = nullptr;
    m_pad = nullptr;
    m_schimba = nullptr;
    m_pagina = nullptr;

    if (arataPin()) {
        Firma *firma = m_firma;
        m_compozitie = CompozitieEcran::dinFirma(*firma, this);
        m_pad = new IntroducerePin;
        // The business is captured through a guarded pointer, so a PIN accepted after it was
        // deleted reports nothing.
        connect(m_pad, &IntroducerePin::succes, this, [this, firma = QPointer<Firma>(firma)] {
            if (firma)
                emit laDeblocare(firma);
        });
        m_bloc = new BlocPin(firma->nume(), m_pad, this);
        m_schimba = new QPushButton(DesenEcran::simbolConturi(DesenEcran::alb(0.75)), QStringLiteral("Schimbă contul"), this);
        m_schimba->setFlat(true);
        m_schimba->setCursor(Qt::PointingHandCursor);
        // Tab reaches it from the PIN pad; a click leaves the focus on the pad.
        m_schimba->setFocusPolicy(Qt::TabFocus);
        m_schimba->setIconSize(QSize(16, 16));
        m_schimba->setStyleSheet(DesenEcran::stilButonSimplu());
        connect(m_schimba, &QPushButton::clicked, this, &EcranDeschidere::schimbaContul);
    } else {
        QList<Firma *> firme;
        for (const auto &f : m_firme)
            if (f)
                firme << f;
        m_compozitie = new CompozitieEcran(SetariEcran::fundalImplicit(), {}, nullptr, SetariEcran{}, false, this);
        // The second argument says whether a business is still selected, the only case in which
        // alege(nullptr) leads back to a PIN face.
        m_pagina = new PaginaConturi(firmeDupaUltimaDeschidere(firme), m_firma != nullptr, this);
        connect(m_pagina, &PaginaConturi::laAlegere, this, &EcranDeschidere::alege);
    }
    // Placed before being shown, so no widget appears first at a default position. The explicit
    // show() is needed because children added to a visible parent stay hidden.
    aseaza();
    for (QWidget *w : std::initializer_list<QWidget *>{m_compozitie, m_bloc, m_schimba, m_pagina})
        if (w)
            w->show();
    if (m_schimba)
        apare(m_schimba);
    if (m_pagina)
        apare(m_pagina);
    if (m_pad && isVisible())
        m_pad->setFocus(Qt::OtherFocusReason);
}

void EcranDeschidere::apare(QWidget *strat)
{
    // Before the screen is shown, as in the constructor's build, there is nothing to fade, and the
    // layer stays fully opaque.
    if (!isVisible())
        return;
    auto *efect = new QGraphicsOpacityEffect(strat);
    efect->setOpacity(0);
    strat->setGraphicsEffect(efect);
    // Owned by the layer, so a rebuild in the middle of the fade deletes the animation along with
    // it.
    auto *animatie = new QPropertyAnimation(efect, "opacity", strat);
    animatie->setDuration(durataTranzitieMs);
    animatie->setStartValue(0.0);
    animatie->setEndValue(1.0);
    animatie->setEasingCurve(QEasingCurve::InOutQuad);
    // The effect is dropped at the end so the layer paints directly again.
    connect(animatie, &QPropertyAnimation::finished, strat, [strat] { strat->setGraphicsEffect(nullptr); });
    animatie->start(QAbstractAnimation::DeleteWhenStopped);
}

void EcranDeschidere::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    aseaza();
}

void EcranDeschidere::aseaza()
{
    const QRect tot = rect();
    if (m_compozitie)
        m_compozitie->setGeometry(tot);
    if (m_pagina)
        m_pagina->setGeometry(tot);
    if (m_bloc) {
        // As wide as the screen, so a longer message under the dots is never cut.
        QRect r(QPoint(), QSize(tot.width(), m_bloc->sizeHint().height()));
        // On a 1280 by 800 screen the block is centred at (640, 528).
        r.moveCenter(QPoint(tot.width() / 2, qRound(tot.height() * centruBlocY)));
        m_bloc->setGeometry(r);
    }
    if (m_schimba) {
        const QSize m = m_schimba->sizeHint();
        // Measured up from the bottom edge: at height 800, a button 30 tall has its top at 800 -
        // 36 - 30 = 734.
        m_schimba->setGeometry((tot.width() - m.width()) / 2, tot.height() - distantaDeJos - m.height(), m.width(),
                               m.height());
    }
}

#include "moc_ecrandeschidere.cpp"
