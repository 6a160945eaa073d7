#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class SchitaPostare;

// The orange capsule of the publish button.
class CapsulaPublica : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CapsulaPublica(QWidget *parinte = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void changeEvent(QEvent *eveniment) override;
};

// The editor's main button: its label follows the draft's mode, and while the draft cannot go
// ahead it is disabled with the reason under it. The click runs the editor's action.
class ButonPublica : public QWidget
{
    Q_OBJECT

public:
    ButonPublica(SchitaPostare &schita, std::function<void()> actiune, QWidget *parinte = nullptr);

    // Why the draft cannot go ahead now; none when it can.
    static std::optional<QString> motiv(const SchitaPostare &schita);
    // "Publică acum", "Programează" or "Pune în campanie".
    static QString eticheta(const SchitaPostare &schita);

    CapsulaPublica *buton() const { return m_buton; }
    QLabel *etichetaMotiv() const { return m_motiv; }
    // The editor blocks the button further while its own work runs.
    void setBlocatDeEditor(bool blocat);

public slots:
    void reimprospateaza();

private:
    SchitaPostare &m_schita;
    std::function<void()> m_actiune;
    CapsulaPublica *m_buton;
    QLabel *m_motiv;
    bool m_blocatDeEditor = false;
};
