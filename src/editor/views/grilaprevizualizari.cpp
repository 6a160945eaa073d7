/*
 * Lays the preview cards out in planned rows. setElemente, reimprospateaza and resizeEvent lead to
 * aseaza, which plans for the current size, gets the cards from the factory and places them. Only
 * a changed list of networks on a visible grid animates: cards slide if the arrangement keeps its
 * identity, otherwise a snapshot of the old grid fades out. m_plan, m_carduri and m_locuri hold
 * the last layout, which aseaza compares with before replacing it.
 */
#include "editor/views/grilaprevizualizari.h"

#include "style/arc.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>

namespace {

// The grid's spring: 0.35 s, settling without overshoot.
qreal curbaGrila(qreal progres)
{
    // Progress runs from 0 to 1; times the spring's duration it becomes the seconds Arc works in.
    // durataGrilaMs must use the same spring, or the curve plays at another speed.
    return Arc::pozitie(0.35, 1.0, progres * Arc::durata(0.35, 1.0));
}

QEasingCurve arcGrila()
{
    QEasingCurve c;
    c.setCustomType(&curbaGrila);
    return c;
}

int durataGrilaMs()
{
    return int(Arc::durata(0.35, 1.0) * 1000);
}

QList<Retea> reteleGrila(const QList<PlanificatorGrila::Element> &elemente)
{
    QList<Retea> retele;
    for (const auto &e : elemente)
        retele << e.retea;
    return retele;
}

} // namespace

GrilaPrevizualizari::GrilaPrevizualizari(FabricaCard card, double spatiu, QWidget *parinte)
    : QWidget(parinte)
    , m_fabrica(std::move(card))
    , m_spatiu(spatiu)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GrilaPrevizualizari::setElemente(const QList<Element> &elemente)
{
    if (elemente == m_elemente)
        return;
    // Compared before m_elemente is replaced, and in order: a reordered list animates, while a new
    // ratio for the same networks is laid out at once.
    const bool altaLista = reteleGrila(elemente) != reteleGrila(m_elemente);
    m_elemente = elemente;
    aseaza(altaLista && isVisible());
}

void GrilaPrevizualizari::reimprospateaza()
{
    aseaza(false);
}

QRectF GrilaPrevizualizari::locMedia(Retea retea) const
{
    // The final place, even while the card still moves; a null rectangle for an unlisted network.
    return m_locuri.value(retea);
}

bool GrilaPrevizualizari::seAnimeaza() const
{
    return m_miscare || m_estompare;
}

void GrilaPrevizualizari::resizeEvent(QResizeEvent *)
{
    aseaza(false);
}

void GrilaPrevizualizari::aseaza(bool animat)
{
    const QString identitateVeche = identitate();
    m_plan = planPentru(m_elemente, width(), height(), m_spatiu);
    const bool altAranjament = identitate() != identitateVeche;

    // The old grid fades out over the new one when the arrangement changes with the list.
    if (animat && altAranjament && !identitateVeche.isEmpty() && width() > 0 && height() > 0) {
        // An earlier snapshot goes first, so that grab() does not picture it and only one fade
        // runs.
        delete m_estompare;
        auto *poza = new QLabel(this);
        poza->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Taken before the loop below touches the old cards; poza is still hidden, so it stays out
        // of its own picture.
        poza->setPixmap(grab());
        poza->setGeometry(rect());
        auto *efect = new QGraphicsOpacityEffect(poza);
        poza->setGraphicsEffect(efect);
        auto *estompare = new QPropertyAnimation(efect, "opacity", poza);
        estompare->setStartValue(1.0);
        estompare->setEndValue(0.0);
        estompare->setDuration(durataGrilaMs());
        estompare->setEasingCurve(arcGrila());
        connect(estompare, &QPropertyAnimation::finished, poza, &QObject::deleteLater);
        poza->show();
        poza->raise();
        estompare->start();
        m_estompare = poza;
    }

    QMap<Retea, QRectF> locuri;
    QMap<Retea, QPointer<QWidget>> carduri;
    double y = 0;
    for (int r = 0; r < m_plan.randuri.size(); ++r) {
        const double h = m_plan.inaltimi[r];
        double x = 0;
        for (const Element &e : m_plan.randuri[r]) {
            const double w = e.raport * h;
            QWidget *existent = m_carduri.value(e.retea);
            QWidget *card = m_fabrica(e.retea, w, h, existent);
            if (card && card->parentWidget() != this)
                card->setParent(this);
            if (existent && existent != card)
                existent->deleteLater();
            // Each row keeps 36 above its media. With h 300 and spacing 16, the first row's media
            // starts at y 36 and the second's at 352 + 36 = 388.
            const QRectF media(x, y + 36, w, h);
            locuri.insert(e.retea, media);
            carduri.insert(e.retea, card);
            x += w + m_spatiu;
        }
        y += h + 36 + m_spatiu;
    }
    for (auto it = m_carduri.cbegin(); it != m_carduri.cend(); ++it) {
        if (!carduri.contains(it.key()) && it.value())
            it.value()->deleteLater();
    }
    m_carduri = carduri;

    // Stopped cards stay where they had got to, and a new move starts from there.
    if (m_miscare)
        m_miscare->stop();
    auto *grup = animat && !altAranjament ? new QParallelAnimationGroup(this) : nullptr;
    for (auto it = m_carduri.cbegin(); it != m_carduri.cend(); ++it) {
        QWidget *card = it.value();
        if (!card)
            continue;
        const QRectF media = locuri.value(it.key());
        const QPoint tinta(int(std::floor(media.x())) - margineCard, int(std::floor(media.y() - 36)) - margineCard);
        // m_locuri still holds the previous layout here; a new card has no old place to slide
        // from, so it appears at its target.
        const bool nou = !m_locuri.contains(it.key());
        if (grup && !nou && card->pos() != tinta) {
            auto *miscare = new QPropertyAnimation(card, "pos", grup);
            miscare->setStartValue(card->pos());
            miscare->setEndValue(tinta);
            miscare->setDuration(durataGrilaMs());
            miscare->setEasingCurve(arcGrila());
        } else {
            card->move(tinta);
        }
        card->show();
    }
    // Cards just given this parent stack on top, so the fading snapshot is raised again.
    if (m_estompare)
        m_estompare->raise();
    m_locuri = locuri;
    if (grup && grup->animationCount() > 0) {
        m_miscare = grup;
        grup->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        delete grup;
    }
}

#include "moc_grilaprevizualizari.cpp"
