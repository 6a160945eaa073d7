#pragma once

#include "style/legatura.h"

#include <QDateTime>
#include <QWidget>
#include <optional>

class CasetaCamp;
class QCalendarWidget;
class QFrame;
class QListWidget;

// Picks the day of a moment, its quarter-hour, or both: a day box that opens a month calendar and
// a time box that opens a menu of quarter-hours. The moment stays the caller's.
class AlegereZiOra : public QWidget
{
    Q_OBJECT

public:
    AlegereZiOra(Legatura<QDateTime> cand, std::optional<QDateTime> minim, bool doarOra, bool faraOra,
                 QWidget *parinte = nullptr);

    // Only the day of `minim` limits the calendar.
    void setMinim(std::optional<QDateTime> minim);
    bool calendarDeschis() const { return m_calendarDeschis; }

    CasetaCamp *casetaZi() const { return m_zi; }
    CasetaCamp *casetaOra() const { return m_ora; }
    // The quarter-hours, in a list of bounded height that opens on the current value; none until
    // it was first opened.
    QListWidget *listaOre() const { return m_ore; }
    // None until the calendar was first opened.
    QCalendarWidget *calendar() const { return m_calendar; }

public slots:
    // The caller's moment changed by other means.
    void reimprospateaza();

private:
    void construiesteCalendarul();
    void deschideCalendarul();
    void construiesteOrele();
    void deschideOrele();
    // Days before the limit, on the month shown, look unavailable.
    void marcheazaZileleOprite();
    // Places a popup under `camp`, wholly on the screen of its window.
    void aseazaSub(QWidget *popup, QWidget *camp) const;
    void aleasaZiua(const QDate &zi);
    void alesSlotul(const QString &slot);

    Legatura<QDateTime> m_cand;
    std::optional<QDateTime> m_minim;
    CasetaCamp *m_zi = nullptr;
    CasetaCamp *m_ora = nullptr;
    QFrame *m_popoverOre = nullptr;
    QListWidget *m_ore = nullptr;
    QFrame *m_popover = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    bool m_calendarDeschis = false;
};
