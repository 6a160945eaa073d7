#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

class QScrollArea;

// Fades the top and bottom edges of a scroll area in proportion to how much content lies beyond
// each edge, over a band of `banda` points. It lies over the viewport, takes no input, and is
// redrawn only when one of the two strengths changes, not on every scroll step.
class EstompareDerulare : public QWidget
{
    Q_OBJECT

public:
    // `fundal` gives the colour the content fades into.
    EstompareDerulare(QScrollArea *zona, double banda, std::function<QColor()> fundal, QWidget *parinte = nullptr);
    // The content itself fades to transparent at the edges, for a list laid over a background of
    // more than one colour (a scrim over a blurred page).
    EstompareDerulare(QScrollArea *zona, double banda, QWidget *parinte = nullptr);

    // The two strengths for a visible rectangle spanning `yMin` to `yMax` of content `inaltime`
    // high, each within 0…1; overscroll past either end gives 0.
    static std::pair<double, double> perecheEstompare(double yMin, double yMax, double inaltime, double banda);

    double sus() const { return m_sus; }
    double jos() const { return m_jos; }
    // How many times the pair changed.
    int schimbari() const { return m_schimbari; }

    // Reads the scroll position and size again.
    void actualizeaza();

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void urmaresteZona();

    QScrollArea *m_zona;
    double m_banda;
    std::function<QColor()> m_fundal;
    // Set in the transparent form: the viewport's content is drawn through it.
    QPointer<QGraphicsEffect> m_masca;
    double m_sus = 0;
    double m_jos = 0;
    int m_schimbari = 0;
};
