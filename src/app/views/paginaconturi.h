#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include "model/firma.h"

class SiglaFirma;
class QPushButton;
class QScrollArea;

// One business in the account grid: its logo over its name, the whole cell clickable.
class CelulaCont : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int latime = 160;
    static constexpr int laturaSigla = 96;

    CelulaCont(Firma *firma, QWidget *parinte = nullptr);
    Firma *firma() const { return m_firma; }
    // The name as drawn: at most two lines, the second cut short when it does not fit.
    QStringList randuriNume() const;
    QSize sizeHint() const override;
    SiglaFirma *sigla() const { return m_sigla; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QPointer<Firma> m_firma;
    SiglaFirma *m_sigla;
};

// The grid of businesses for choosing an account, with a way back to the selected one.
class PaginaConturi : public QWidget
{
    Q_OBJECT

public:
    static constexpr int coloaneMaxime = 5;

    PaginaConturi(const QList<Firma *> &firme, bool poateReveni, QWidget *parinte = nullptr);

    int coloane() const { return m_coloane; }
    QList<CelulaCont *> celule() const { return m_celule; }
    QPushButton *butonInapoi() const { return m_inapoi; }
    QScrollArea *derulare() const { return m_derulare; }

signals:
    // A business when one was clicked; null for "Înapoi".
    void laAlegere(Firma *firma);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void aseazaInapoi();

    QList<CelulaCont *> m_celule;
    int m_coloane = 1;
    QScrollArea *m_derulare = nullptr;
    QPushButton *m_inapoi = nullptr;
};
