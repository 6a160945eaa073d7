#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include "style/fundalpuncte.h"

class ContAplicatie;
class QLabel;
class QVariantAnimation;

// The white "Continuă cu Apple" button of the sign-in screen.
class ButonApple : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ButonApple(QWidget *parinte = nullptr);

    bool seLogheaza() const { return m_seLogheaza; }
    void setSeLogheaza(bool seLogheaza);
    bool peste() const { return m_peste; }
    qreal scara() const { return m_scara; }
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    void setPeste(bool peste);
    void animaScara();

    bool m_seLogheaza = false;
    bool m_peste = false;
    qreal m_scara = 1;
    int m_unghiRotire = 0;
    QVariantAnimation *m_animatie;
    QTimer *m_rotire;
};

// What the main window shows while no one is signed in: the application's icon and name, how
// signing in works, the sign-in button and the account's last error.
class EcranLogare : public FundalPuncte
{
    Q_OBJECT

public:
    explicit EcranLogare(ContAplicatie &cont, QWidget *parinte = nullptr);

    // The businesses to link to the account once signed in.
    void setFirme(const QList<QUuid> &firme) { m_firme = firme; }
    const QList<QUuid> &firme() const { return m_firme; }

    ButonApple *buton() const { return m_buton; }
    QLabel *mesaj() const { return m_mesaj; }

private:
    void actualizeaza();
    void intra();

    ContAplicatie &m_cont;
    QList<QUuid> m_firme;
    ButonApple *m_buton;
    QLabel *m_mesaj;
};
