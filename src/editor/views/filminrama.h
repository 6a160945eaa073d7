#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "platform/film/playerfilm.h"

// Shows a player's current picture, whole inside the box (`intreg`) or filling it with the
// overflow cut. Paints nothing until the player has a picture, so whatever lies behind shows
// through. The player belongs to its owner.
//
// The view counts as the player's watcher exactly while a person can see it: shown, in a window
// that is neither minimised nor hidden, not scrolled out of its frame, and not disabled (the page
// disables what it puts under a panel). The player decodes only while it has a watcher.
class FilmInRama : public QWidget
{
    Q_OBJECT
public:
    FilmInRama(PlayerFilm *player, bool intreg, QWidget *parinte = nullptr);
    ~FilmInRama() override;

    PlayerFilm *player() const { return m_player; }
    void setPlayer(PlayerFilm *player);
    bool intreg() const { return m_intreg; }
    // The corner radius of the frame it lies in: the picture is cut to the frame's rounded
    // corners, which its own square box would cover.
    void setRazaRama(double raza);

    // Whether the player has a picture for the view to show; until then what lies behind shows.
    bool arePoza() const { return m_player && !m_player->cadru().isNull(); }
    // Whether a person can see the view now.
    bool vazut() const;

    // Where the picture lands in a box: centred, fitted or filling.
    static QRectF locImagine(QSizeF imagine, QSizeF cutie, bool intreg);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *eveniment) override;
    void hideEvent(QHideEvent *eveniment) override;
    void moveEvent(QMoveEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;
    void changeEvent(QEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void laCadruNou();
    // Where the picture is drawn; none until the player has one.
    std::optional<QRectF> locDesen() const;
    void actualizeazaOpacitatea();
    void actualizeazaMasca();
    // Counts the view as the player's watcher, or stops counting it, as it is seen now.
    void actualizeazaPrivirea();
    // Listens to what can move the view out of sight without telling it: its ancestors moving or
    // resizing (a scroll), its window changing state or exposure.
    void urmaresteStramosii(bool urmareste);

    QPointer<PlayerFilm> m_player;
    // The player this view is counted as watching, if any.
    QPointer<PlayerFilm> m_privit;
    QList<QPointer<QObject>> m_urmarite;
    const bool m_intreg;
    double m_razaRama = 0;
    bool m_areMasca = false;
};
