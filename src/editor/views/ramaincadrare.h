#pragma once

#include "model/campanie.h"
#include "model/retea.h"

#include <QPointer>
#include <QRectF>
#include <QUuid>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class FilmInRama;
class QNativeGestureEvent;
class SchitaPostare;

// The part of the draft's photo or film that one network receives, shown in a box of that
// network's proportion, with the picture moved and enlarged in place: a drag moves it, the mouse
// wheel enlarges it, a touchpad's two-finger scroll moves it, a pinch enlarges it and a double
// click goes back to the default framing. Every change is written to the draft at once (which
// holds it inside the picture) and the frame redraws from the draft. A network's own feed film, a
// photo set made per format and a photo sent whole on a background are shown without gestures.
class RamaIncadrare : public QWidget
{
    Q_OBJECT

public:
    enum class Continut { filmFeed, fotoFormat, film, foto, previzualizare };

    RamaIncadrare(SchitaPostare &schita, Retea retea, bool ruleaza, QWidget *parinte = nullptr);

    Retea retea() const { return m_retea; }
    bool ruleaza() const { return m_ruleaza; }
    // A network's own feed film plays only while this is set (or when it has no cover).
    void setRuleaza(bool ruleaza);
    // The host's clip shape; the picture reaches past the frame and is cut by it.
    void setRaza(double raza);

    // What the frame shows now; gestures act only on `film` and `foto`.
    Continut continut() const;
    bool primesteGesturi() const;
    // The whole picture's place in the frame, for the two crop variants.
    std::optional<QRectF> locImagine() const;
    // The keyboard's way to the same gestures: the picture moved by so many points, the wheel
    // turned by so many steps.
    void mutaCu(QPointF puncte);
    void maresteCu(double pasi);

    // The framing taken at the start of the current drag, if one runs.
    const std::optional<Incadrare> &laInceputTragere() const { return m_laInceputTragere; }

protected:
    void paintEvent(QPaintEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;
    void mousePressEvent(QMouseEvent *eveniment) override;
    void mouseMoveEvent(QMouseEvent *eveniment) override;
    void mouseReleaseEvent(QMouseEvent *eveniment) override;
    void mouseDoubleClickEvent(QMouseEvent *eveniment) override;
    void wheelEvent(QWheelEvent *eveniment) override;
    void enterEvent(QEnterEvent *eveniment) override;
    void leaveEvent(QEvent *eveniment) override;
    bool event(QEvent *eveniment) override;

private:
    // The framing now and where it is written, per variant.
    Incadrare incadrareCurenta() const;
    void scrie(const Incadrare &incadrare);
    // Points per source pixel now and the source's size; none without a crop.
    std::optional<std::pair<double, QSizeF>> scaraSiSursa() const;
    bool ciupire(QNativeGestureEvent *eveniment);
    void revino();
    void actualizeazaFilm();
    void actualizeazaCursor();

    SchitaPostare &m_schita;
    Retea m_retea;
    bool m_ruleaza;
    double m_raza = 0;
    FilmInRama *m_film = nullptr;
    bool m_filmIntreg = false;

    // The drag: where it was pressed, whether it has moved past a point yet, its snapshot.
    std::optional<QPointF> m_apasat;
    std::optional<Incadrare> m_laInceputTragere;
    std::optional<Incadrare> m_laInceputMarire;
    double m_ciupireTotala = 1;
    // While the pointer is over the frame: the photo the wheel acts on, found again by id at each
    // event, and the scale and size of that moment.
    bool m_peste = false;
    std::optional<QUuid> m_fotoRotita;
    double m_scaraRotita = 0;
    QSizeF m_sursaRotita;

    // The double click's return: the picture slides from where it was to the default framing.
    QVariantAnimation m_revenire;
    std::optional<QRectF> m_locDeLa;
};
