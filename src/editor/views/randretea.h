#pragma once

#include "model/retea.h"

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

// The networks' logos, evened out in visual weight: each is drawn in a square and then scaled
// about its centre by this factor.
double scaraSiglei(Retea retea);

// A network's logo as a tile of its brand colour (grey when `colorata` is false) with the glyph
// in white, `latura` wide, scaled by `scaraSiglei`.
void deseneazaSigla(QPainter &pictor, Retea retea, const QRectF &cadru, bool colorata);

// One row of the editor's list of networks: tick, logo, name, the reason the network cannot take
// the material, an optional tag and the format it leaves in. Clicking runs the caller's action;
// the row changes nothing by itself.
class RandRetea : public QAbstractButton
{
    Q_OBJECT

public:
    // Room before the logo in which the tick sits.
    static constexpr double indentare = 30;
    static constexpr double laturaSigla = 40;

    struct Date
    {
        Retea retea = Retea::facebook;
        bool ales = false;
        bool stins = false;
        std::optional<QString> motiv;
        std::optional<QString> eticheta;
        std::optional<QString> format;
    };

    RandRetea(Date date, std::function<void()> actiune, QWidget *parinte = nullptr);

    const Date &date() const { return m_date; }
    void seteaza(const Date &date);

    // The name shown: "Google" for Google Business Profile; tooltips keep the full name.
    static QString numeAfisat(Retea retea);
    // What the pointer shows over the row.
    static QString textAjutor(const Date &date);

    // How far the tick is filled, 0 to 1, while its ease-out plays.
    double progresBifa() const { return m_bifa; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int latime) const override;

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    QFont fontNume() const;
    QFont fontMotiv() const;
    QFont fontEticheta() const;
    QFont fontFormat() const;
    // Width left for the name and the reason in a row `latime` wide.
    double latimeText(double latime) const;
    double inaltimeMotiv(double latime) const;

    Date m_date;
    std::function<void()> m_actiune;
    double m_bifa = 0;
    class QVariantAnimation *m_animatie;
};

// One icon of the row "Filmul pleacă pe": the network's logo and the kind of film it gets there.
// Clicking runs the caller's action.
class IconitaFilm : public QAbstractButton
{
    Q_OBJECT

public:
    IconitaFilm(Retea retea, bool aprinsa, std::optional<QString> motiv, std::function<void()> actiune,
                QWidget *parinte = nullptr);

    Retea retea() const { return m_retea; }
    bool aprinsa() const { return m_aprinsa; }
    void setAprinsa(bool aprinsa);
    bool peste() const { return m_peste; }
    // The logo's scale now: its network's factor, grown by 1.06 under the pointer when enabled.
    double scaraSigla() const;

    // "story" for Facebook and Instagram, "Short" for YouTube, "film" elsewhere.
    static QString felFilm(Retea retea);
    static QString textAjutor(Retea retea, bool aprinsa, const std::optional<QString> &motiv);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;

private:
    Retea m_retea;
    bool m_aprinsa;
    std::optional<QString> m_motiv;
    std::function<void()> m_actiune;
    bool m_peste = false;
    double m_lumina;
    class QVariantAnimation *m_animatie;
};
