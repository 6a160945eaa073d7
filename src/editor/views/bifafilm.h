#pragma once

#include "style/legatura.h"

#include <QAbstractButton>
#include <QImage>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class ButonSterge;

// A film option: a round tick, the title and a line under it. With a reason the option is locked:
// drawn unticked and dimmed, the reason in place of the explanation, and clicks do nothing. The
// ticked value belongs to the caller.
class BifaFilm : public QAbstractButton
{
    Q_OBJECT

public:
    BifaFilm(QString titlu, QString detaliu, Legatura<bool> ales, std::optional<QString> motiv = std::nullopt,
             QWidget *parinte = nullptr);

    void setMotiv(const std::optional<QString> &motiv);
    const std::optional<QString> &motiv() const { return m_motiv; }
    bool blocata() const { return m_motiv.has_value(); }
    bool bifata() const { return !blocata() && m_ales.citeste(); }
    // The line under the title: the reason when locked, else the explanation.
    QString randDoi() const { return m_motiv.value_or(m_detaliu); }

    QSize sizeHint() const override;

public slots:
    // The caller's value changed by other means.
    void reimprospateaza();

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    QFont fontTitlu() const;
    QFont fontDetaliu() const;

    QString m_titlu;
    QString m_detaliu;
    Legatura<bool> m_ales;
    std::optional<QString> m_motiv;
    QVariantAnimation m_bifare;
};

// One candidate cover of a film at the cover's proportion: the image, or a short text while there
// is none. The cover in use is outlined in orange and glows; the others are dimmed and offer
// "Alege" on hover, and a delete button when the caller allows it.
class CasetaCoperta : public QWidget
{
    Q_OBJECT

public:
    struct Date
    {
        std::optional<QImage> imagine;
        bool aleasa = false;
        double proportie = 9.0 / 16.0;
        bool vertical = true;
        std::optional<QString> textGol;
        std::optional<double> latime;
        std::function<void()> sterge; // none: no delete button
        std::function<void()> alege;
    };

    explicit CasetaCoperta(Date date, QWidget *parinte = nullptr);

    void setDate(Date date);
    const Date &date() const { return m_date; }
    bool peste() const { return m_peste; }
    // The delete button while it is offered, else none.
    ButonSterge *buton() const;
    // The box's size inside `spatiu` width: the given width, else at most 72 for an upright
    // cover; the height follows the proportion.
    QSizeF marime(double spatiu) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int latime) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;

private:
    void actualizeazaButon();
    QRectF caseta() const;

    Date m_date;
    bool m_peste = false;
    ButonSterge *m_buton;
};
