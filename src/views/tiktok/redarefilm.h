#pragma once

#include <QWidget>

class QAudioOutput;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QVideoWidget;

// Plays one film file with simple controls, the picture fitted with its proportions kept. It
// starts when first shown; when it goes away the player is stopped and let go with it.
class RedareFilm : public QWidget
{
    Q_OBJECT

public:
    explicit RedareFilm(const QString &fisier, QWidget *parinte = nullptr);
    ~RedareFilm() override;

    QString fisier() const { return m_fisier; }
    QMediaPlayer *player() const { return m_player; }

protected:
    void showEvent(QShowEvent *eveniment) override;

private:
    void comuta();
    void arataStarea();

    QString m_fisier;
    QMediaPlayer *m_player;
    QAudioOutput *m_sunet;
    QVideoWidget *m_imagine;
    QPushButton *m_redare;
    QSlider *m_pozitie;
    bool m_pornit = false;
};
