#pragma once

#include "model/campanie.h"
#include "scheduling/regulicalendar.h"

#include <QColor>
#include <QDateTime>
#include <QFrame>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// One campaign in the calendar's list: colour, name without its period, audience, period and how
// many posts went out, progress, the next post, networks, scheduling status and two buttons. A
// click (or Space) on the box narrows the calendar to the campaign, or back to all.
class CasetaCampanie : public QFrame
{
    Q_OBJECT

public:
    struct Date
    {
        Campanie campanie;
        QColor culoare;
        bool aleasa = false;
        bool mica = false;
        ReguliCalendar::Programari programari;
        bool progres = false;
        QDateTime acum;
    };
    struct Actiuni
    {
        std::function<void()> programeaza;
        std::function<void()> toatePostarile;
        std::function<void()> actiune;
    };

    CasetaCampanie(Date date, Actiuni actiuni, QWidget *parinte = nullptr);
    ~CasetaCampanie() override;

    const Date &date() const { return m_date; }
    // Whether a box made from `date` would show exactly what this one shows.
    bool aratLaFel(const Date &date) const;
    // Takes the data and actions of a box that shows the same, without making its parts again.
    void preia(Date date, Actiuni actiuni);
    ReguliCalendar::Stare stare() const;
    // The schedule button's title, or none when the box shows no such button.
    std::optional<QString> titluProgramare() const;
    QString ajutor() const;
    static constexpr int maximIconite = 9;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;

private:
    Date m_date;
    Actiuni m_actiuni;
    bool m_peste = false;
};
