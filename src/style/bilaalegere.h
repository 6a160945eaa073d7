#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

// A choice among a few: a small ball and its title. The ball fills and glows in the accent colour
// while the option is chosen. Put the options in one exclusive QButtonGroup: a click or Space on
// the ball or the title chooses, and the arrow keys move between the options.
class BilaAlegere : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr double diametru = 15;
    static constexpr double spatiu = 10;
    static constexpr double grosimeInel = 1.5;
    static constexpr int durataMs = 150;

    explicit BilaAlegere(const QString &titlu, QWidget *parinte = nullptr);

    // The owner says which option is chosen; a click only reports, through `clicked`.
    void setAleasa(bool aleasa);
    bool aleasa() const { return isChecked(); }
    // 0 while not chosen, 1 chosen; between the two while the change animates.
    double aprindere() const { return m_aprindere; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void nextCheckState() override;

private:
    void animeaza();

    double m_aprindere = 0;
    QVariantAnimation m_animatie;
};
