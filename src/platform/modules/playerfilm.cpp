// The film player module (see platform/interfataredare.h).

#include "platform/interfataredare.h"

#include <QAudioOutput>
#include <QBoxLayout>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QVideoWidget>

namespace {

// Plays one film file with simple controls, the picture fitted with its proportions kept. It
// starts when first shown; when it goes away the player is stopped and let go with it.
class PlayerFilm : public QWidget
{
public:
    // The controls act on the player, and the player's own signals then update the controls, so
    // what they show follows the real playback state. The objects made here have this widget as
    // parent and are deleted with it.
    PlayerFilm(const QString &fisier, QWidget *parinte)
        : QWidget(parinte)
        , m_player(new QMediaPlayer(this))
        , m_sunet(new QAudioOutput(this))
        , m_imagine(new QVideoWidget(this))
        , m_redare(new QPushButton(this))
        , m_pozitie(new QSlider(Qt::Horizontal, this))
    {
        m_imagine->setAspectRatioMode(Qt::KeepAspectRatio);
        m_player->setAudioOutput(m_sunet);
        m_player->setVideoOutput(m_imagine);
        m_player->setSource(QUrl::fromLocalFile(fisier));

        // The label says pause from the start because the first show begins playback; later texts
        // come from the state handler.
        m_redare->setAccessibleName(QStringLiteral("Pauză"));
        m_redare->setText(QStringLiteral("Pauză"));
        m_pozitie->setAccessibleName(QStringLiteral("Poziția în film"));
        // Until the player reports a duration, the handle has nowhere to go.
        m_pozitie->setRange(0, 0);

        auto *comenzi = new QHBoxLayout;
        comenzi->setContentsMargins(8, 4, 8, 6);
        comenzi->setSpacing(8);
        comenzi->addWidget(m_redare);
        comenzi->addWidget(m_pozitie, 1);

        auto *asezare = new QVBoxLayout(this);
        asezare->setContentsMargins(0, 0, 0, 0);
        asezare->setSpacing(0);
        asezare->addWidget(m_imagine, 1);
        asezare->addLayout(comenzi);

        // The click leaves the label alone: the state change sets it, also when the film ends by
        // itself.
        connect(m_redare, &QPushButton::clicked, this, [this] {
            if (m_player->playbackState() == QMediaPlayer::PlayingState)
                m_player->pause();
            else
                m_player->play();
        });
        connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this] {
            const bool ruleaza = m_player->playbackState() == QMediaPlayer::PlayingState;
            m_redare->setText(ruleaza ? QStringLiteral("Pauză") : QStringLiteral("Redă"));
            m_redare->setAccessibleName(m_redare->text());
        });
        // The slider counts in milliseconds, so a film of 90 s gives the range 0 to 90000.
        connect(m_player, &QMediaPlayer::durationChanged, this,
                [this](qint64 ms) { m_pozitie->setRange(0, int(ms)); });
        // While the user holds the handle, playback must not pull it away.
        connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
            if (!m_pozitie->isSliderDown())
                m_pozitie->setValue(int(ms));
        });
        // sliderMoved comes only from dragging, not from setValue, so the position updates above
        // never return as seeks.
        connect(m_pozitie, &QSlider::sliderMoved, m_player, [this](int ms) { m_player->setPosition(ms); });
    }

    // The child objects are deleted after this body, in ~QWidget, so the handlers that stop() sets
    // off still find the button.
    ~PlayerFilm() override
    {
        // The sound must stop with the view, not when the event loop gets round to the player.
        m_player->stop();
        m_player->setVideoOutput(nullptr);
        m_player->setSource(QUrl());
    }

protected:
    void showEvent(QShowEvent *eveniment) override
    {
        QWidget::showEvent(eveniment);
        // A widget hidden and shown again keeps its state: a film the user paused stays paused.
        if (!m_pornit) {
            m_pornit = true;
            m_player->play();
        }
    }

private:
    QMediaPlayer *m_player;
    QAudioOutput *m_sunet;
    QVideoWidget *m_imagine;
    QPushButton *m_redare;
    QSlider *m_pozitie;
    bool m_pornit = false;
};

} // namespace

extern "C" Q_DECL_EXPORT QWidget *corvalina_redare_film(int versiune, const QString &fisier, QWidget *parinte)
{
    if (versiune != ModulRedare::versiuneInterfata)
        return nullptr;
    return new PlayerFilm(fisier, parinte);
}
