#pragma once

#include "model/retea.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class PlayerFilm;
class QHBoxLayout;
class QLabel;

// A row of small upright film frames, one per network that receives the film, each playing it
// silently in a loop over a still of the film and under the network's screen furniture. One
// player serves the whole row: made when the row comes on screen, paused and dropped when it
// leaves. Without networks the row says so.
class RameFilmStory : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize marimeCadru{96, 170};

    RameFilmStory(QString fisier, QList<Retea> retele, QWidget *parinte = nullptr);
    ~RameFilmStory() override;

    const QString &fisier() const { return m_fisier; }
    const QList<Retea> &retele() const { return m_retele; }
    void setRetele(const QList<Retea> &retele);
    PlayerFilm *player() const { return m_player.get(); }
    const QImage &poster() const { return m_poster; }

    // "Facebook: story, 9:16".
    static QString textAjutor(Retea retea);

protected:
    void showEvent(QShowEvent *eveniment) override;
    void hideEvent(QHideEvent *eveniment) override;

private:
    void construieste();
    void porneste();
    void opreste();
    void facePoster();

    QString m_fisier;
    QList<Retea> m_retele;
    std::unique_ptr<PlayerFilm> m_player;
    QImage m_poster;
    QHBoxLayout *m_rand;
    QList<QWidget *> m_celule;
    // The frames of the cells, which show the row's player.
    QList<QWidget *> m_cadre;
};
