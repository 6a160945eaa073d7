#pragma once

#include "scheduling/regulicalendar.h"

#include <QDate>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QWidget>
#include <array>
#include <optional>

class StareCalendar;

// The month's weeks as painted rows: day cells with their number and post pills, and one band per
// campaign of the week. A band chooses its campaign, a pill its post, any other place of a day opens
// that day. Arrows move a keyboard cursor over the days, Enter opens the day under it.
class GrilaLuna : public QWidget
{
    Q_OBJECT

public:
    // What lies under a point of the grid.
    struct Tinta
    {
        enum class Tip { nimic, zi, banda, pastila, preaMulte };
        Tip tip = Tip::nimic;
        QDate zi;
        std::optional<Campanie> campanie;
        std::optional<PostareCampanie> postare;
        QRectF cadru;
    };

    explicit GrilaLuna(StareCalendar *stare, QWidget *parinte = nullptr);
    ~GrilaLuna() override;

    // Lays the rows out for the width and height the scroll area offers.
    void aseaza(double latime, double inaltimeOferita);
    const ReguliCalendar::GeometrieGrila &geometrie() const { return m_geometrie; }
    // Every target of the current layout, in painting order.
    QList<Tinta> tinte() const;
    Tinta tintaLa(const QPointF &punct) const;
    // The text a pill target shows; empty for other targets.
    QString textAfisat(const Tinta &tinta) const;
    QDate cursor() const { return m_cursor; }

    QSize sizeHint() const override;
    // The height of a week with `campanii` bands that leaves one line for its days' posts.
    static double inaltimeCuOLinie(int campanii);
    // A pill's text in `latime`: the hour and as much of the title as fits, never the hour alone.
    static QString textPastila(const PostareCampanie &postare, const QFontMetrics &fm, int latime);

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void mouseMoveEvent(QMouseEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;
    bool event(QEvent *eveniment) override;

private:
    struct Rand
    {
        QList<QDate> zile;
        double y = 0;
        double inaltime = 0;
        bool restrans = false;
        QList<Campanie> campanii;
        // Each week's band colours, and each day's posts as the day lists give them.
        QList<QColor> culori;
        std::array<QList<ReguliCalendar::PostareInZi>, 7> postari;
    };
    // The rows of the current layout and data: gathered once, not at every paint or mouse move,
    // for a business with thousands of campaigns.
    const QList<Rand> &randuri() const;
    QRectF cadruZi(const Rand &rand, int coloana) const;
    void activeaza(const Tinta &tinta);

    StareCalendar *m_stare;
    ReguliCalendar::GeometrieGrila m_geometrie;
    double m_latime = 0;
    std::optional<QString> m_bandaPeste;
    QDate m_cursor;
    mutable QList<Rand> m_randuri;
    // The campaigns the rows' posts point into, held so those stay valid; a reload that changes
    // them gives the state a list of another identity.
    mutable QList<Campanie> m_campanii;
    mutable bool m_randuriValide = false;
    // A campaign's colour takes a search through every campaign: each is looked up once per data.
    mutable QHash<const Campanie *, QColor> m_culori;
    QColor culoare(const Campanie &campanie) const;
    QPixmap fondCelula(const QSizeF &marime, bool inLuna, bool eAzi, const QColor &caseta) const;
    mutable QHash<int, QPixmap> m_fonduri;
    mutable QSizeF m_marimeFonduri;
    mutable QColor m_casetaFonduri;
    mutable qreal m_scaraFonduri = 0;
};

// The seven weekday titles above the month grid.
class ZileSaptamaniiAntet : public QWidget
{
    Q_OBJECT

public:
    explicit ZileSaptamaniiAntet(QWidget *parinte = nullptr);
    static const QStringList &titluri();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
};
