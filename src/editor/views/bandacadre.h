#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

// Minutes and seconds of a length in seconds, rounded to the nearest second (halves away from
// zero): "0:42", "2:05", "60:00". A value that is no real length (not a finite number, negative
// or beyond ten million seconds) reads "0:00".
QString formateazaDurata(double secunde);

// The film's frames side by side with the orange playhead over the chosen second, and under them
// the chosen moment and the length. A press or a drag anywhere on the strip picks a second through
// `alege`; the playhead moves only when the caller passes the new second back.
class BandaCadre : public QWidget
{
    Q_OBJECT

public:
    explicit BandaCadre(std::function<void(double)> alege, QWidget *parinte = nullptr);

    void setBanda(const QList<QImage> &banda);
    void setDurata(double durata);
    void setSecunda(double secunda);
    void setVertical(bool vertical);
    void setStinsa(bool stinsa);

    const QList<QImage> &banda() const { return m_banda; }
    double durata() const { return m_durata; }
    double secunda() const { return m_secunda; }
    bool vertical() const { return m_vertical; }
    bool stinsa() const { return m_stinsa; }
    bool trage() const { return m_trage; }

    // Height of the frames: 64 upright, 48 otherwise; the strip area stands 10 taller.
    int inaltimeCadre() const { return m_vertical ? 64 : 48; }
    // The strip area inside the widget.
    QRectF zonaBanda() const;
    // Where the playhead's centre stands on a strip `latime` wide; anything that is not a number
    // counts as the start.
    static double pozitiePlayhead(double latime, double secunda, double durata);
    // The second a pointer at `x` picks on a strip `latime` wide, kept between 0 and the length.
    static double secundaLa(double x, double latime, double durata);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void mousePressEvent(QMouseEvent *eveniment) override;
    void mouseMoveEvent(QMouseEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;

private:
    void setTrage(bool trage);
    int inaltimeText() const;

    std::function<void(double)> m_alege;
    QList<QImage> m_banda;
    double m_durata = 0.1;
    double m_secunda = 0;
    bool m_vertical = false;
    bool m_stinsa = false;
    bool m_trage = false;
    QVariantAnimation m_stralucire;
};
