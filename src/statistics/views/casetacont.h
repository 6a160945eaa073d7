#pragma once

#include "engagement/views/implicare.h"
#include "statistics/statisticicont.h"

class GraficUrmaritori;
class GraficZile;
class QLabel;
class QPainterPath;

// One connected account's figures for the period: the header, then whatever the reading brought
// (followers, the followers and daily charts, the labelled figures, the error and the note), each
// block left out when its data is absent or too short. It keeps no state: the page makes it again
// when its inputs change. Every text from a reading is shown as plain text.
class CasetaCont : public CardImplicare
{
    Q_OBJECT

public:
    // `curbaUrmaritori` is the line of `urmaritori` on the unit square (`GraficeStatistici::curbaUnitara`),
    // worked out beforehand off the GUI thread; without it the card works it out itself.
    CasetaCont(const StatisticiCont &cont, qint64 zile, const QList<ValoareZi> &urmaritori,
               const QPainterPath &curbaUrmaritori, QWidget *parinte = nullptr);
    CasetaCont(const StatisticiCont &cont, qint64 zile, const QList<ValoareZi> &urmaritori, QWidget *parinte = nullptr);

    // "ÎN ULTIMELE 7 ZILE", or "ÎN ULTIMELE 30 DE ZILE" for any other period.
    static QString titluPerioada(qint64 zile);
    // Whether the daily chart is drawn: at least two days, one of them above zero.
    static bool arataSerie(const std::optional<QList<ValoareZi>> &serie);

    // Takes `latime` and the height its content needs at it, wrapped texts whole.
    void seteazaLatime(int latime);

    QLabel *pictograma() const { return m_pictograma; }
    QLabel *retea() const { return m_retea; }
    QLabel *numarUrmaritori() const { return m_urmaritori; }
    GraficUrmaritori *graficUrmaritori() const { return m_graficUrmaritori; }
    GraficZile *graficZile() const { return m_graficZile; }
    QLabel *perioada() const { return m_perioada; }
    QLabel *eroare() const { return m_eroare; }
    QLabel *nota() const { return m_nota; }

private:
    QLabel *m_pictograma = nullptr;
    QLabel *m_retea = nullptr;
    QLabel *m_urmaritori = nullptr;
    GraficUrmaritori *m_graficUrmaritori = nullptr;
    GraficZile *m_graficZile = nullptr;
    QLabel *m_perioada = nullptr;
    QLabel *m_eroare = nullptr;
    QLabel *m_nota = nullptr;
};
