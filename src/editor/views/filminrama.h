#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/film/playerfilm.h"

// Shows a player's current picture, whole inside the box (`intreg`) or filling it with the
// overflow cut. Paints nothing until the player has a picture, so whatever lies behind shows
// through. The player belongs to its owner.
class FilmInRama : public QWidget
{
    Q_OBJECT
public:
    FilmInRama(PlayerFilm *player, bool intreg, QWidget *parinte = nullptr);

    PlayerFilm *player() const { return m_player; }
    void setPlayer(PlayerFilm *player);
    bool intreg() const { return m_intreg; }
    // The corner radius of the frame it lies in: the picture is cut to the frame's rounded
    // corners, which its own square box would cover.
    void setRazaRama(double raza);

    // Where the picture lands in a box: centred, fitted or filling.
    static QRectF locImagine(QSizeF imagine, QSizeF cutie, bool intreg);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<PlayerFilm> m_player;
    const bool m_intreg;
    double m_razaRama = 0;
};
