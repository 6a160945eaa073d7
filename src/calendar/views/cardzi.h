#pragma once

#include "calendar/miniaturapostare.h"
#include "model/campanie.h"
#include "server/programareserver.h"

#include <QFrame>
#include <QImage>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ImagineCardZi;

// The full card of one campaign post: its day and hour, what the server does with it, its story,
// picture, texts and networks, and the buttons that act on it one post at a time.
class CardZi : public QFrame
{
    Q_OBJECT

public:
    struct Date
    {
        PostareCampanie postare;
        bool postata = false;
        bool aleasa = false;
        QStringList tinteLipsa;
        std::optional<ProgramareServer> programare;
        // Whether publishing again and scheduling the one post are offered.
        bool republica = false;
        bool programeaza = false;
        bool operator==(const Date &) const = default;
    };
    struct Actiuni
    {
        std::function<void()> anuleaza;
        std::function<void()> publicaStory;
        std::function<void()> deschide;
        std::function<void()> republica;
        std::function<void(bool)> bifeaza;
        std::function<void()> programeaza;
    };

    static constexpr int laturaMiniatura = 700;

    CardZi(Date date, Actiuni actiuni, QWidget *parinte = nullptr);

    // New values from a reload: the card is rebuilt only when they differ, and its picture read
    // again only when the post's first picture changed.
    void seteaza(Date date, Actiuni actiuni);
    const Date &date() const { return m_date; }
    const std::optional<QImage> &miniatura() const { return m_miniatura; }

    // What the card shows, for whoever needs to read it back.
    QString textInsigna() const;
    std::optional<QString> textStory() const;
    std::optional<QString> titluButonStory() const;
    bool storyPeDisc() const;
    QStringList butoane() const;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void changeEvent(QEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;

private:
    void construieste();
    void incarcaMiniatura();
    void aseazaMiniatura(std::optional<QImage> imagine);
    QPushButton *buton(const QString &text, std::function<void()> Actiuni::*actiune, bool mic, QWidget *parinte);

    Date m_date;
    Actiuni m_actiuni;
    QWidget *m_continut = nullptr;
    ImagineCardZi *m_imagine = nullptr;
    // Fades a published post's card: a veil above the content, not a graphics effect, whose
    // cached picture of the children went stale and left the card drawn empty.
    QWidget *m_voal = nullptr;
    std::optional<QImage> m_miniatura;
    MiniaturaCard m_incarcare;
};
