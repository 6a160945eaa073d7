#pragma once

#include "update/prezentareactualizare.h"
#include "update/stareactualizare.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;
class QVariantAnimation;

// Plain text that wraps within its width with extra room between lines; never rich text.
class TextAerisit : public QWidget
{
    Q_OBJECT

public:
    TextAerisit(const QFont &font, const QColor &culoare, double spatiuRanduri, QWidget *parinte = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // The ascent of the first line, for what is aligned on its baseline.
    double linieDeBaza() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int latime) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    double aseaza(double latime, QPainter *pictor) const;

    QString m_text;
    QColor m_culoare;
    double m_spatiu;
};

// The 8-point progress bar: a fill for a known fraction, else a capsule sliding to and fro.
class BaraActualizare : public QWidget
{
    Q_OBJECT

public:
    explicit BaraActualizare(QWidget *parinte = nullptr);

    std::optional<double> fractie() const { return m_fractie; }
    void setFractie(std::optional<double> fractie);
    // Where the sliding capsule stands, 0 at the leading edge, 1 at the trailing one.
    double pozitie() const { return m_pozitie; }
    bool aluneca() const;

    QSize sizeHint() const override { return {200, 8}; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void showEvent(QShowEvent *eveniment) override;
    void hideEvent(QHideEvent *eveniment) override;

private:
    void pornesteAlunecarea();

    std::optional<double> m_fractie;
    double m_pozitie = 0;
    QVariantAnimation *m_animatie = nullptr;
};

// The update window's content: head, the step's middle part and its buttons, 600 points wide
// and as tall as its content. Everything comes from `stare`; the buttons only answer through it.
class VedereActualizare : public QWidget
{
    Q_OBJECT

public:
    explicit VedereActualizare(StareActualizare &stare, QWidget *parinte = nullptr);

    QString titlu() const;
    QString subtitlu() const;
    QList<QPushButton *> butoane() const { return m_butoane; }
    // The middle part on show: the release notes box, the bar, or neither.
    QWidget *casetaNoutati() const;
    BaraActualizare *bara() const;
    QString legenda() const;
    QStringList noutati() const;

    // Escape presses the button marked for it, Return (or Enter) the one marked for that; true
    // when a button of the step answered the key.
    bool apasaTasta(int tasta);

protected:
    void keyPressEvent(QKeyEvent *eveniment) override;
    bool event(QEvent *eveniment) override;

private:
    void actualizeaza();
    void refaButoanele(const QList<PrezentareActualizare::Buton> &butoane);
    void refaNoutatile(const QStringList &noutati);
    void apasa(const PrezentareActualizare::Buton &buton);
    void potrivesteInaltimea();

    StareActualizare &m_stare;
    QLabel *m_titlu = nullptr;
    TextAerisit *m_subtitlu = nullptr;
    QWidget *m_caseta = nullptr;
    QVBoxLayout *m_randuri = nullptr;
    QList<TextAerisit *> m_textNoutati;
    QWidget *m_blocBara = nullptr;
    BaraActualizare *m_bara = nullptr;
    TextAerisit *m_legenda = nullptr;
    QHBoxLayout *m_randButoane = nullptr;
    QList<PrezentareActualizare::Buton> m_descriereButoane;
    QList<QPushButton *> m_butoane;
};
