#pragma once

#include <QFont>
#include <QLabel>

// A one-line label that keeps its whole text in view: where the layout gives it less width than
// the text needs, the text is drawn in a smaller size, down to `pixeliMinimi`, instead of being
// cut; narrower still, it ends in "…" and the whole text is its tooltip. Its size hints stay those
// of the full size, so it gets that room whenever there is some.
class EtichetaPotrivita : public QLabel
{
public:
    EtichetaPotrivita(const QFont &font, int pixeliMinimi, QWidget *parinte = nullptr);

    // `font` made smaller, one pixel at a time, until `text` fits in `latime` or it is
    // `pixeliMinimi` high.
    static QFont fontPotrivit(const QFont &font, const QString &text, int latime, int pixeliMinimi);

    // True while even the smallest size does not fit and the text is shortened.
    bool scurtata() const;

protected:
    bool event(QEvent *eveniment) override;
    void paintEvent(QPaintEvent *eveniment) override;

private:
    int m_pixeliMinimi;
};
