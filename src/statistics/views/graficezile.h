#pragma once

#include "statistics/graficestatistici.h"
#include "statistics/statisticicont.h"

#include <QColor>
#include <QPainterPath>
#include <QWidget>

class QLabel;

// The accent of the statistics views: daily bars, the followers line, a positive growth and a
// note that asks for reconnection.
const QColor &culoareStatistici();

// The bars of one value per day over the period, each in its calendar day's slot: a day the series
// lacks leaves its place empty. Above them the value's name and the day of the peak.
class GraficZile : public QWidget
{
    Q_OBJECT

public:
    GraficZile(QList<ValoareZi> serie, QString eticheta, QWidget *parinte = nullptr);

    QLabel *titlu() const { return m_titlu; }
    // "vârf 3 dec."; hidden for an empty series.
    QLabel *varf() const { return m_varf; }

private:
    QLabel *m_titlu;
    QLabel *m_varf;
};

// The bars themselves, 110 high: the value scale on the trailing side with faint grid lines, the
// day marks below.
class BareZile : public QWidget
{
    Q_OBJECT

public:
    BareZile(QList<ValoareZi> serie, QWidget *parinte = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    QList<ValoareZi> m_serie;
    GraficeStatistici::AxaZile m_axa;
    // Each value's calendar day, in the series' order.
    QList<QDate> m_zile;
    qint64 m_maxim = 0;
};

// The followers over the recorded days as a small monotone line whose scale spans only the
// counts seen, so a change of a few among thousands still shows; the growth beside it.
class GraficUrmaritori : public QWidget
{
    Q_OBJECT

public:
    // `curba` is the followers line on the unit square (`GraficeStatistici::curbaUnitara`).
    GraficUrmaritori(QPainterPath curba, qint64 cresterea, QString deLa, QWidget *parinte = nullptr);

    QLabel *crestere() const { return m_crestere; }

private:
    QLabel *m_crestere;
};

class LinieUrmaritori : public QWidget
{
    Q_OBJECT

public:
    explicit LinieUrmaritori(QPainterPath curba, QWidget *parinte = nullptr);
    QSize sizeHint() const override { return {120, 34}; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    QPainterPath m_curba;
    // The curve mapped onto the area it was last painted in.
    QPainterPath m_cale;
    QSizeF m_zonaCaii;
};
