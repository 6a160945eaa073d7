/*
 * Paints the networks' logos and the two buttons built around them: a wide row with a tick, name,
 * reason, tag and format, and a small film icon that lights up. Neither button changes its own
 * state on a click; it calls the action it was given, and the new state comes in through seteaza()
 * or setAprinsa(). Those start a short animation whose value drives the painting. In the row,
 * measuring and painting share the same width and height helpers, so a change to one of them
 * affects both.
 */
#include "editor/views/randretea.h"

#include "style/fonturi.h"
#include "style/inelfocus.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

namespace {

// The gap kept between neighbouring parts of a row: logo, text, tag and format. It enters both the
// measured width and the painted positions, which have to agree.
constexpr double spatiuRandRetea = 12;
constexpr double margineVerticalaRand = 3;
constexpr int durataBifaMs = 150;

QFont fontRandRetea(const QFont &baza, int marime, QFont::Weight greutate)
{
    return fontDin(baza, marime, greutate, 0.35);
}

// Height of `text` wrapped into `latime`.
double inaltimeTextRuptRand(const QString &text, const QFont &font, double latime)
{
    const QFontMetricsF fm(font);
    // The box is practically unlimited in height, so only the width forces line breaks. A zero or
    // negative width is raised to 1.
    return fm.boundingRect(QRectF(0, 0, std::max(1.0, latime), 1e6), Qt::TextWordWrap, text).height();
}

QVariantAnimation *animatieBifaRand(QObject *parinte)
{
    auto *a = new QVariantAnimation(parinte);
    a->setDuration(durataBifaMs);
    a->setEasingCurve(QEasingCurve::OutCubic);
    return a;
}

} // namespace

// The share of its box that a logo fills, so some networks are drawn smaller than others in equal
// boxes. In a box of 34, Instagram's logo is 34 * 0.86 = 29.24 wide.
double scaraSiglei(Retea retea)
{
    switch (retea) {
    case Retea::instagram: return 0.86;
    case Retea::linkedin: return 0.92;
    case Retea::googleBusiness: return 0.84;
    default: return 1.0;
    }
}

void deseneazaSigla(QPainter &pictor, Retea retea, const QRectF &cadru, bool colorata)
{
    const double scara = scaraSiglei(retea);
    // Shrinks around the centre, so logos of different scale stay aligned: 29.24 in a box of 34
    // leaves 2.38 on each side.
    const QRectF r(cadru.center().x() - cadru.width() * scara / 2, cadru.center().y() - cadru.height() * scara / 2,
                   cadru.width() * scara, cadru.height() * scara);
    QColor fond = culoare(retea);
    // Grey whose brightness is squeezed into 0.2 to 0.8: a brand colour of value 1 gives 0.8 and
    // black gives 0.2. Even the darkest grey is thus above the 0.12 limit below, and only coloured
    // logos can turn graphite.
    if (!colorata)
        fond = QColor::fromHsvF(0, 0, fond.valueF() * 0.6 + 0.2);
    // Black brand colours would vanish on the dark page: they get the graphite of buttons.
    if (fond.lightnessF() < 0.12)
        fond = grafit();
    // Callers go on painting with the same painter, so its pen, brush and hints are put back at
    // the end.
    pictor.save();
    pictor.setRenderHint(QPainter::Antialiasing);
    pictor.setPen(Qt::NoPen);
    pictor.setBrush(fond);
    const double raza = r.width() * 0.24;
    pictor.drawRoundedRect(r, raza, raza);
    const double latura = r.width() * 0.62;
    const QRectF glifa(r.center().x() - latura / 2, r.center().y() - latura / 2, latura, latura);
    const double dpr = pictor.device() ? pictor.device()->devicePixelRatioF() : 1.0;
    // The picture is requested in whole points, rounded up, then drawn into the exact fractional
    // square: a glyph 18.13 wide asks for 19. The source rectangle is in the pixmap's own pixels,
    // hence p.size().
    const QPixmap p = pictogramaRetea(retea, QSize(int(std::ceil(latura)), int(std::ceil(latura))), Qt::white, dpr);
    if (!p.isNull())
        pictor.drawPixmap(glifa, p, QRectF(QPointF(0, 0), QSizeF(p.size())));
    pictor.restore();
}

// ---- RandRetea ----

RandRetea::RandRetea(Date date, std::function<void()> actiune, QWidget *parinte)
    : QAbstractButton(parinte)
    , m_date(std::move(date))
    , m_actiune(std::move(actiune))
    , m_bifa(m_date.ales ? 1.0 : 0.0)
    , m_animatie(animatieBifaRand(this))
{
    // Keyboard focus comes by Tab only; a click does not take it.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(m_animatie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_bifa = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_actiune)
            m_actiune();
    });
    // Comparing m_date with itself finds no change, so this sets the texts and the enabled state
    // without animating the tick.
    seteaza(m_date);
}

void RandRetea::seteaza(const Date &date)
{
    // Both comparisons must come before m_date is overwritten.
    const bool schimbatAles = date.ales != m_date.ales;
    const bool schimbatText = date.motiv != m_date.motiv || date.eticheta != m_date.eticheta
                              || date.format != m_date.format;
    m_date = date;
    setEnabled(!m_date.stins);
    setText(nume(m_date.retea));
    setAccessibleName(nume(m_date.retea));
    setAccessibleDescription(m_date.motiv.value_or(QString()));
    setToolTip(textAjutor(m_date));
    if (schimbatAles) {
        m_animatie->stop();
        // Starts from the tick's present value, so a change in mid-animation turns back without a
        // jump: a tick that has reached 0.4 fades from 0.4 to 0. A row that is not visible takes
        // the final value at once.
        m_animatie->setStartValue(m_bifa);
        m_animatie->setEndValue(m_date.ales ? 1.0 : 0.0);
        if (isVisible())
            m_animatie->start();
        else
            m_bifa = m_date.ales ? 1.0 : 0.0;
    }
    // These three texts enter the size calculation; the tick and the dimming affect only the
    // painting.
    if (schimbatText)
        updateGeometry();
    update();
}

QString RandRetea::numeAfisat(Retea retea)
{
    // Used for the painted name and its width. The button's text, accessible name and tooltip keep
    // nume().
    return retea == Retea::googleBusiness ? QStringLiteral("Google") : nume(retea);
}

QString RandRetea::textAjutor(const Date &date)
{
    // A disabled row explains itself first, with a general reason if none was given; a Short tag
    // matters only on an enabled one. Otherwise the empty string means no tooltip.
    if (date.stins)
        return nume(date.retea) + QStringLiteral(": ") + date.motiv.value_or(QStringLiteral("nu acceptă acest material"));
    if (date.eticheta == QStringLiteral("Short"))
        return QStringLiteral("Pleacă ca Short pe YouTube");
    return {};
}

QFont RandRetea::fontNume() const
{
    return fontRandRetea(font(), 16, QFont::Normal);
}

QFont RandRetea::fontMotiv() const
{
    return fontRandRetea(font(), 13, QFont::Normal);
}

QFont RandRetea::fontEticheta() const
{
    return fontRandRetea(font(), 13, QFont::DemiBold);
}

QFont RandRetea::fontFormat() const
{
    return fontRandRetea(font(), 13, QFont::Normal);
}

double RandRetea::latimeText(double latime) const
{
    // What remains after the logo, less the tag and the format with a gap for each: a tag of 40
    // and a format of 60 take 40 + 12 + 60 + 12 = 124. The result is never narrower than the name.
    double rest = latime - indentare - laturaSigla - spatiuRandRetea;
    if (m_date.eticheta)
        rest -= QFontMetricsF(fontEticheta()).horizontalAdvance(*m_date.eticheta) + spatiuRandRetea;
    if (m_date.format)
        rest -= QFontMetricsF(fontFormat()).horizontalAdvance(*m_date.format) + spatiuRandRetea;
    const double numeLat = QFontMetricsF(fontNume()).horizontalAdvance(numeAfisat(m_date.retea));
    return std::max(rest, numeLat);
}

double RandRetea::inaltimeMotiv(double latime) const
{
    if (!m_date.motiv)
        return 0;
    return inaltimeTextRuptRand(*m_date.motiv, fontMotiv(), latimeText(latime));
}

int RandRetea::heightForWidth(int latime) const
{
    const double nume = QFontMetricsF(fontNume()).height();
    double text = nume;
    // The 2 is the gap between name and reason, repeated in paintEvent(). A name 20 high and a
    // reason 16 high make 38, and the margins bring the row to 44, provided the logo is no taller
    // than 38.
    if (m_date.motiv)
        text += 2 + inaltimeMotiv(latime);
    return int(std::ceil(std::max(laturaSigla, text) + 2 * margineVerticalaRand));
}

QSize RandRetea::sizeHint() const
{
    // The height depends on how the reason wraps, so it is measured at the present width, or at
    // 220 while the row is narrower than that.
    const int latime = std::max(width(), 220);
    return QSize(latime, heightForWidth(latime));
}

QSize RandRetea::minimumSizeHint() const
{
    // Leaves 60 for text beside the logo, while the height is the one needed at a width of 220.
    return QSize(int(indentare + laturaSigla + spatiuRandRetea + 60), heightForWidth(220));
}

void RandRetea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF r = QRectF(rect()).adjusted(0, margineVerticalaRand, 0, -margineVerticalaRand);
    const QColor secundar = Tema::textSecundar().rezolva(palette());

    const QRectF sigla(indentare, r.center().y() - laturaSigla / 2, laturaSigla, laturaSigla);
    p.save();
    p.setOpacity(m_date.stins ? 0.3 : 1.0);
    deseneazaSigla(p, m_date.retea, sigla, true);
    p.restore();

    // The tick in the room before the logo.
    const QRectF bifa(sigla.left() - 27, sigla.center().y() - 7.5, 15, 15);
    // The circle is 15 wide and starts 27 before the logo, which leaves 12 between them.
    QPainterPath cerc;
    cerc.addEllipse(bifa);
    if (m_bifa > 0) {
        QColor stralucire = portocaliuAccent();
        stralucire.setAlphaF(float(0.5 * m_bifa));
        Umbra::deseneaza(p, cerc, stralucire, 4, QPointF(0, 0));
        QColor plin = portocaliuAccent();
        plin.setAlphaF(float(m_bifa));
        p.fillPath(cerc, plin);
    }
    QColor margine = secundar;
    margine.setAlphaF(0.7f);
    const QColor accent = portocaliuAccent();
    // Linear mix of all four channels, alpha included, so the ring passes from the pale secondary
    // colour to the accent in step with the fill.
    const auto amesteca = [](const QColor &a, const QColor &b, double t) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t),
                                float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
    };
    p.setPen(QPen(amesteca(margine, accent, m_bifa), 1.5));
    p.setBrush(Qt::NoBrush);
    // Drawn in by half the pen's width of 1.5, so the ring's outer edge falls on the circle's
    // edge.
    p.drawEllipse(bifa.adjusted(0.75, 0.75, -0.75, -0.75));

    // Name and reason.
    const double x = sigla.right() + spatiuRandRetea;
    const double latimeTxt = latimeText(width());
    const QFontMetricsF fmNume(fontNume());
    // Name and reason are centred as one block; without a reason the name alone is centred on the
    // logo.
    const double inaltimeBloc = fmNume.height() + (m_date.motiv ? 2 + inaltimeMotiv(width()) : 0);
    double y = r.center().y() - inaltimeBloc / 2;
    p.setFont(fontNume());
    p.setPen(palette().color(QPalette::WindowText));
    p.save();
    // The lower opacity covers the name only. It is restored before the reason, which stays fully
    // legible on a disabled row.
    p.setOpacity(m_date.stins ? 0.4 : 1.0);
    const QString numeText = numeAfisat(m_date.retea);
    const double latimeNume = fmNume.horizontalAdvance(numeText);
    p.drawText(QRectF(x, y, latimeNume + 1, fmNume.height()), Qt::AlignLeft | Qt::AlignVCenter, numeText);
    p.restore();
    if (m_date.motiv) {
        p.setFont(fontMotiv());
        p.setPen(secundar);
        p.drawText(QRectF(x, y + fmNume.height() + 2, latimeTxt, inaltimeMotiv(width())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, *m_date.motiv);
    }

    // The right limit for what is still to be drawn. The format takes its place first and moves
    // the limit left by its width and a gap.
    double dreapta = r.right();
    if (m_date.format) {
        p.setFont(fontFormat());
        p.setPen(m_date.ales ? hartie() : secundar);
        const double w = QFontMetricsF(fontFormat()).horizontalAdvance(*m_date.format);
        p.drawText(QRectF(dreapta - w - 1, r.top(), w + 1, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                   *m_date.format);
        dreapta -= w + spatiuRandRetea;
    }
    if (m_date.eticheta) {
        p.setFont(fontEticheta());
        p.setPen(portocaliuAccent());
        // With the name starting at 60 and 80 wide, the tag wants to begin at 60 + 80 + 12 = 152.
        // If the limit is 238 and the tag 40 wide, it stays at 152; with a limit of 180 it moves
        // back to 140.
        const double w = QFontMetricsF(fontEticheta()).horizontalAdvance(*m_date.eticheta);
        // The tag follows the name; a wrapped reason does not push it.
        const double xe = std::min(x + latimeNume + spatiuRandRetea, dreapta - w);
        p.drawText(QRectF(xe, y, w + 1, fmNume.height()), Qt::AlignLeft | Qt::AlignVCenter, *m_date.eticheta);
    }

    if (InelFocus::arata(this))
        InelFocus::deseneazaInauntru(p, QRectF(rect()).adjusted(1, 1, -1, -1), 10);
}

// ---- IconitaFilm ----

IconitaFilm::IconitaFilm(Retea retea, bool aprinsa, std::optional<QString> motiv, std::function<void()> actiune,
                         QWidget *parinte)
    : QAbstractButton(parinte)
    , m_retea(retea)
    , m_aprinsa(aprinsa)
    , m_motiv(std::move(motiv))
    , m_actiune(std::move(actiune))
    , m_lumina(aprinsa ? 1.0 : 0.0)
    , m_animatie(animatieBifaRand(this))
{
    setFocusPolicy(Qt::TabFocus);
    // A reason means the network cannot be chosen, so its presence alone disables the button and
    // no click reaches the action.
    setEnabled(!m_motiv);
    setText(nume(retea));
    setAccessibleName(nume(retea));
    setToolTip(textAjutor(m_retea, m_aprinsa, m_motiv));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_animatie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_lumina = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_actiune)
            m_actiune();
    });
}

void IconitaFilm::setAprinsa(bool aprinsa)
{
    if (aprinsa == m_aprinsa)
        return;
    m_aprinsa = aprinsa;
    // The tooltip says what a click would do now, so it has to follow the state.
    setToolTip(textAjutor(m_retea, m_aprinsa, m_motiv));
    m_animatie->stop();
    m_animatie->setStartValue(m_lumina);
    m_animatie->setEndValue(aprinsa ? 1.0 : 0.0);
    if (isVisible())
        m_animatie->start();
    else
        m_lumina = aprinsa ? 1.0 : 0.0;
    update();
}

QString IconitaFilm::felFilm(Retea retea)
{
    // The story frames use the same word for their label, tooltip and furniture, so a change here
    // shows there too.
    switch (retea) {
    case Retea::facebook:
    case Retea::instagram: return QStringLiteral("story");
    case Retea::youtube: return QStringLiteral("Short");
    default: return QStringLiteral("film");
    }
}

QString IconitaFilm::textAjutor(Retea retea, bool aprinsa, const std::optional<QString> &motiv)
{
    // A reason takes precedence over the lit state, as the button is disabled then.
    if (motiv)
        return nume(retea) + QStringLiteral(": ") + *motiv;
    if (aprinsa)
        return QStringLiteral("Filmul pleacă pe ") + nume(retea) + QStringLiteral(". Clic: nu mai pleacă.");
    return QStringLiteral("Clic: filmul pleacă și pe ") + nume(retea) + QStringLiteral(".");
}

double IconitaFilm::scaraSigla() const
{
    // The hover flag is kept for disabled icons as well; the growth is refused here.
    return (m_peste && isEnabled()) ? 1.06 : 1.0;
}

QSize IconitaFilm::sizeHint() const
{
    const QFontMetricsF fm(fontRandRetea(font(), 13, QFont::Normal));
    // Room is kept for the logo at its hover size, so growing does not disturb the layout. That
    // needs 34 * 1.06 + 4 = 40.04, so the width is 46 unless the word is wider than 42.
    const double latime = std::max({46.0, 34.0 * 1.06 + 4, fm.horizontalAdvance(felFilm(m_retea)) + 4});
    return QSize(int(std::ceil(latime)), int(std::ceil(34 * 1.06 + 6 + fm.height())));
}

void IconitaFilm::enterEvent(QEnterEvent *eveniment)
{
    m_peste = true;
    update();
    QAbstractButton::enterEvent(eveniment);
}

void IconitaFilm::leaveEvent(QEvent *eveniment)
{
    m_peste = false;
    update();
    QAbstractButton::leaveEvent(eveniment);
}

void IconitaFilm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const double crestere = scaraSigla();
    const double latura = 34 * crestere;
    // The logo grows around a fixed centre: its top is at 2.02 at rest and at 1.0 when enlarged to
    // 36.04, with the centre at 19.02 both times.
    const QRectF sigla(width() / 2.0 - latura / 2, 34 * 0.03 + (34 - latura) / 2 + 1, latura, latura);
    p.save();
    // An icon with a reason stays at 0.18. The others fade between 0.35 and 1, with 0.675 halfway,
    // while the change between grey and colour happens at once, since it follows m_aprinsa.
    p.setOpacity(m_motiv ? 0.18 : 0.35 + 0.65 * m_lumina);
    deseneazaSigla(p, m_retea, sigla, m_aprinsa);
    p.restore();

    const QFont f = fontRandRetea(font(), 13, QFont::Normal);
    p.setFont(f);
    QColor c = Tema::textSecundar().rezolva(palette());
    if (m_aprinsa)
        c = hartie();
    else
        c.setAlphaF(m_motiv ? 0.4f : 0.8f);
    p.setPen(c);
    // The same sum as in sizeHint(): the word starts at 42.04, below the enlarged logo, and does
    // not move on hover.
    const double yText = 34 * 1.06 + 6;
    p.drawText(QRectF(0, yText, width(), height() - yText), Qt::AlignHCenter | Qt::AlignTop, felFilm(m_retea));

    if (InelFocus::arata(this))
        InelFocus::deseneazaInauntru(p, QRectF(rect()).adjusted(1, 1, -1, -1), 8);
}

#include "moc_randretea.cpp"
