#pragma once

#include "editor/planificatorgrila.h"
#include "model/retea.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QParallelAnimationGroup;
class QVariantAnimation;

// The preview cards laid out in rows, each card at its own ratio and every card of a row at the
// row's height, as the planner chooses for the space the grid is given. The card of each network
// is the caller's; the grid asks for it again with the new size whenever the plan changes and
// drops the cards of networks no longer listed. When the list of networks changes, the cards
// move to their new places with a spring, and a change of arrangement cross-fades the old grid
// into the new one; a resize alone moves nothing by animation.
class GrilaPrevizualizari : public QWidget
{
    Q_OBJECT

public:
    using Element = PlanificatorGrila::Element;
    using Plan = PlanificatorGrila::Plan;
    // Builds the card of a network at a width and height of its media, or sizes the one it made
    // before (`existent`); returns the card to place.
    using FabricaCard = std::function<QWidget *(Retea, double latime, double inaltime, QWidget *existent)>;

    // Cards reach this far past their media on every side (their shadow).
    static constexpr int margineCard = 14;

    GrilaPrevizualizari(FabricaCard card, double spatiu, QWidget *parinte = nullptr);

    void setElemente(const QList<Element> &elemente);
    const QList<Element> &elemente() const { return m_elemente; }
    // Every card built again from the caller's current data.
    void reimprospateaza();

    const Plan &plan() const { return m_plan; }
    QString identitate() const { return PlanificatorGrila::identitate(m_plan); }
    QWidget *card(Retea retea) const { return m_carduri.value(retea); }
    // Where the media of a network's card lies in the grid.
    QRectF locMedia(Retea retea) const;
    bool seAnimeaza() const;

    static Plan planPentru(const QList<Element> &elemente, double latime, double inaltime, double spatiu)
    {
        return PlanificatorGrila::planPentru(elemente, latime, inaltime, spatiu);
    }

protected:
    void resizeEvent(QResizeEvent *eveniment) override;

private:
    void aseaza(bool animat);

    FabricaCard m_fabrica;
    double m_spatiu;
    QList<Element> m_elemente;
    Plan m_plan;
    QMap<Retea, QPointer<QWidget>> m_carduri;
    QMap<Retea, QRectF> m_locuri;
    QPointer<QParallelAnimationGroup> m_miscare;
    QPointer<QLabel> m_estompare;
};
