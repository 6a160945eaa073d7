#pragma once

#include "calendar/miniaturapostare.h"
#include "model/campanie.h"
#include "server/programareserver.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// One post in a week column: picture, tick, hour, title and its networks with a dot for each
// result on the server. A click (or Space) opens the post's day.
class CardSaptamana : public QAbstractButton
{
    Q_OBJECT

public:
    struct Date
    {
        PostareCampanie postare;
        bool postata = false;
        QColor culoare;
        std::optional<ProgramareServer> programare;
        bool operator==(const Date &) const = default;
    };

    static constexpr int laturaMiniatura = 360;
    static constexpr int maximRetele = 6;

    explicit CardSaptamana(Date date, std::function<void()> actiune, QWidget *parinte = nullptr);

    // New values from a reload: the card redraws only when they differ and reads its picture again
    // only when the post's first picture changed.
    void seteaza(Date date, std::function<void()> actiune);
    const Date &date() const { return m_date; }
    const std::optional<QImage> &miniatura() const { return m_miniatura; }
    QString titluAfisat() const;
    // How many network icons the card draws: at most six, and no more than fit its width beside
    // the "+n" of the others.
    int reteleAfisate() const;
    // "+2" for the networks beyond the icons drawn, else nothing.
    std::optional<QString> textRetele() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int latime) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *eveniment) override;
    void paintEvent(QPaintEvent *eveniment) override;

private:
    void incarcaMiniatura();
    void tineInaltimea();

    Date m_date;
    std::function<void()> m_actiune;
    std::optional<QImage> m_miniatura;
    MiniaturaCard m_incarcare;
};
