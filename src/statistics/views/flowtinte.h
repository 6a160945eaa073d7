#pragma once

#include "statistics/plecaricampanie.h"

#include <QList>
#include <QWidget>

class QLabel;

// One target of a campaign post: the network's logo, its label, the views there and, when read,
// the views at 24 and 48 hours; every figure read as its tooltip.
class CipTinta : public QWidget
{
    Q_OBJECT

public:
    CipTinta(const PlecareCampanie &plecare, QWidget *parinte = nullptr);
    void setInalt(bool inalt);
    QLabel *eticheta() const { return m_eticheta; }
    QLabel *vizualizari() const { return m_vizualizari; }
    // None when the chip has no age line.
    QLabel *linieVarste() const { return m_linieVarste; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    QLabel *m_eticheta;
    QLabel *m_vizualizari;
    QLabel *m_linieVarste = nullptr;
};

// The chips of one post, as many columns of at least 270 points as the width holds.
class FlowTinte : public QWidget
{
    Q_OBJECT

public:
    explicit FlowTinte(const QList<PlecareCampanie> &tinte, QWidget *parinte = nullptr);

    const QList<CipTinta *> &cipuri() const { return m_cipuri; }
    // Every chip is at least 44 points high inside its insets when one has an age line.
    bool inalt() const { return m_inalt; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int latime) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *eveniment) override;

private:
    // Places the chips for `latime`; gives the height they take.
    int aseaza(int latime, bool muta) const;

    QList<CipTinta *> m_cipuri;
    bool m_inalt = false;
};
