#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QMimeData;

// Makes a view a target for files dragged in from outside: while an acceptable drag is over it,
// an orange highlight with "Lasă aici" covers it; a drop hands each local file to `primeste`, in
// the order the drop lists them. The highlight is a child of the view that takes no clicks; the
// view's own children still receive the drop through it.
class ZonaTragere : public QWidget
{
    Q_OBJECT

public:
    ZonaTragere(QWidget *tinta, double raza, std::function<void(const QString &)> primeste);

    bool activa() const { return m_activa; }
    double raza() const { return m_raza; }

    // The local files of a drop, in its order. Other addresses (web pages, remote files) are not
    // files and are left out.
    static QStringList fisiereDin(const QMimeData *date);
    // Hands the drop's files over; false for a drop with no address at all.
    bool lasa(const QMimeData *date);

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;
    void paintEvent(QPaintEvent *eveniment) override;

private:
    void setActiva(bool activa);

    double m_raza;
    std::function<void(const QString &)> m_primeste;
    bool m_activa = false;
    QVariantAnimation m_aparitie;
};

// The small round delete button with a cross: black disc, orange while the pointer is over it.
class ButonSterge : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ButonSterge(std::function<void()> actiune, QWidget *parinte = nullptr);

    bool peste() const { return m_peste; }
    QSize sizeHint() const override { return {20, 20}; }

    // Faded in and out by whoever places it.
    void setOpacitate(double opacitate);

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;

private:
    bool m_peste = false;
    double m_opacitate = 1;
};

// A delete button in the top-right corner of a view, inset 10, while the pointer is over the view
// and deleting is possible.
class StergereLaMaus : public QObject
{
    Q_OBJECT

public:
    StergereLaMaus(QWidget *tinta, bool activa, std::function<void()> sterge);

    bool activa() const { return m_activa; }
    void setActiva(bool activa);
    bool peste() const { return m_peste; }
    // The button while it is offered, else none.
    ButonSterge *buton() const;

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void actualizeaza();
    void aseaza();

    QPointer<QWidget> m_tinta;
    bool m_activa;
    bool m_peste = false;
    ButonSterge *m_buton;
    QVariantAnimation m_aparitie;
};
