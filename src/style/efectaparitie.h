#pragma once

#include <QGraphicsEffect>

// A widget coming in or going out: drawn at a scale growing from `scaraInitiala` to full size
// about its centre while it fades from transparent to opaque, both by one progress from 0 to 1.
// The whole widget with its children is drawn as one picture, so nothing inside needs to know.
class EfectAparitie : public QGraphicsEffect
{
    Q_OBJECT

public:
    explicit EfectAparitie(double scaraInitiala, QObject *parinte = nullptr);

    double progres() const { return m_progres; }
    void setProgres(double progres);

    // The scale drawn at `progres`.
    static double scara(double scaraInitiala, double progres);

protected:
    void draw(QPainter *pictor) override;

private:
    double m_scaraInitiala;
    double m_progres = 0;
};

// Draws `imagine` (a widget's picture, `marime` logical pixels) centred in `loc`, at the scale and
// opacity of `progres`; what the going widget leaves behind while it fades out.
void deseneazaAparitie(QPainter &pictor, const QPixmap &imagine, const QRectF &loc, double scaraInitiala,
                       double progres);
