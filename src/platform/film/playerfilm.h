#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

// A muted film that plays over and over, as a stream of pictures on the GUI thread. Pictures are
// decoded on a thread of its own (two decoding threads) and handed over at their moment; several
// views may show the same player. A film that cannot be read simply shows nothing.
//
// A running player decodes only while some view has it on screen (see `adaugaPrivitor`): the
// film of a section the user left, of a minimised window or under a panel costs nothing, and
// the picture it stopped at stays to be shown again. The file is opened at the first picture
// anybody sees.
class PlayerFilm : public QObject
{
    Q_OBJECT
public:
    // Pictures are scaled down to fit `maxim`.
    explicit PlayerFilm(QString fisier, QSize maxim = QSize(960, 960), QObject *parinte = nullptr);
    ~PlayerFilm() override;

    QString fisier() const { return m_fisier; }
    // The picture on screen now; null until the first one arrives.
    QImage cadru() const { return m_cadru; }
    // Where in the film the picture on screen is, in seconds.
    double secunda() const { return m_secunda; }
    // How many times the film has started over.
    int ture() const { return m_ture; }
    // Started by its owner (whether or not anybody watches).
    bool ruleaza() const;

    void porneste();
    void pauza();

    // A view shows the pictures on screen now, or no longer; each call of the first is matched
    // by one of the second. Pictures are decoded while the player runs and is watched.
    void adaugaPrivitor();
    void scoatePrivitor();
    int privitori() const;

signals:
    void cadruSchimbat();

private:
    struct Fir;
    void primeste(const QImage &cadru, double secunda, int ture);

    QString m_fisier;
    QImage m_cadru;
    double m_secunda = 0;
    int m_ture = 0;
    std::unique_ptr<Fir> m_fir;
};
