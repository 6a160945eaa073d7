/*
 * Builds and runs the panel that edits one network's version of a post: the framing area on one
 * side, the network's fields on the other, over a scrim that dims the page. Title, text, cover and
 * framing go straight into the shared SchitaPostare, while switches, choices and collaborators
 * stay in the panel's own members. Clicks on empty room, Escape and the bottom bar all end in
 * inchide(), which only clears the draft's edited network; the hiding that follows starts the
 * departure animation. An event filter keeps the area, the scrim and the scroll handle in place as
 * sizes change.
 */
#include "editor/views/editareretea.h"

#include "editor/campuriretea.h"
#include "editor/schitapostare.h"
#include "editor/views/bandacadre.h"
#include "editor/views/baraincadrare.h"
#include "editor/views/bifafilm.h"
#include "editor/views/campuritext.h"
#include "editor/views/coperta.h"
#include "editor/views/ramaincadrare.h"
#include "editor/views/zonatragere.h"
#include "scheduling/mediapentruretea.h"
#include "style/arc.h"
#include "style/baraalegere.h"
#include "style/camptext.h"
#include "style/comutator.h"
#include "style/efectaparitie.h"
#include "style/estomparederulare.h"
#include "style/inelfocus.h"
#include "style/legatura.h"
#include "style/margineaccent.h"
#include "style/stilgrafit.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVariantAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace {

QColor portocaliuEditareRetea()
{
    return QColor::fromRgbF(243 / 255.0, 161 / 255.0, 73 / 255.0);
}

// The panel's spring (response 0.3, damping 1) as an easing curve over its settling time.
qreal arcEditareRetea(qreal progres)
{
    // Qt hands over progress from 0 to 1, which is turned back into time on the spring: 0.5 asks
    // where the spring stands at half its settling time. The pair 0.3 and 1.0 must match the
    // durations set on the animations that use this curve, or they would stop before the spring
    // settles or idle after it.
    return Arc::pozitie(0.3, 1.0, progres * Arc::durata(0.3, 1.0));
}

QFont fontEditareRetea(int marime, QFont::Weight greutate)
{
    QFont f;
    f.setPixelSize(marime);
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    return f;
}

// Plain text keeps characters such as "<" literal. The caption wraps by default; a caller that
// needs a single line turns that off again.
QLabel *legendaEditareRetea(const QString &text)
{
    auto *eticheta = new QLabel(text);
    eticheta->setTextFormat(Qt::PlainText);
    eticheta->setWordWrap(true);
    eticheta->setFont(fontEditareRetea(13, QFont::Normal));
    QPalette paleta = eticheta->palette();
    paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(true));
    eticheta->setPalette(paleta);
    return eticheta;
}

// Shared by the entrance and the departure, so the panel shrinks back to the size it grew from:
// 1000 pixels wide starts and ends at 970.
constexpr double scaraAparitieEditareRetea = 0.97;

QColor culoareScrimEditareRetea(double progres)
{
    // The clamp keeps the alpha valid for any progress. Half way in, the alpha is 0.7 * 0.5 =
    // 0.35; fully in, it stays at 0.7, so the page remains visible through it.
    return QColor::fromRgbF(16 / 255.0, 15 / 255.0, 13 / 255.0, 0.7 * qBound(0.0, progres, 1.0));
}

// The dim layer over the whole page behind the panel; a click on it closes the panel. It fades
// with the panel's entrance.
class ScrimEditareRetea : public QWidget
{
public:
    ScrimEditareRetea(QWidget *parinte, std::function<void()> inchide)
        : QWidget(parinte)
        , m_inchide(std::move(inchide))
    {
    }

    void setProgres(double progres)
    {
        m_progres = progres;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), culoareScrimEditareRetea(m_progres));
    }
    void mousePressEvent(QMouseEvent *) override
    {
        // An empty callback is allowed; the press then does nothing.
        if (m_inchide)
            m_inchide();
    }

private:
    std::function<void()> m_inchide;
    double m_progres = 0;
};

// What the closed panel leaves on the page while it goes: its last picture shrinking back to
// 0.97 and fading with the scrim on the panel's spring. It takes no input, so the page answers
// at once, and removes itself when it has faded.
class PlecareEditareRetea : public QWidget
{
public:
    // The picture and its place come from the panel at the moment it closes, the place in the
    // page's coordinates. progres is how far the entrance had got, so a panel closed half way in
    // does not jump to full strength before fading.
    PlecareEditareRetea(QWidget *pagina, const QPixmap &imagine, const QRect &loc, double progres)
        : QWidget(pagina)
        , m_imagine(imagine)
        , m_loc(loc)
        , m_inceput(progres)
        , m_progres(progres)
    {
        setObjectName(QStringLiteral("plecareEditareRetea"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // It covers the whole page rather than just the panel's place, because it paints the scrim
        // as well.
        setGeometry(pagina->rect());
        auto *plecare = new QVariantAnimation(this);
        // Arc::durata is in seconds and Qt wants milliseconds, hence the factor of 1000.
        plecare->setDuration(int(std::lround(Arc::durata(0.3, 1.0) * 1000)));
        plecare->setStartValue(0.0);
        plecare->setEndValue(1.0);
        QEasingCurve arc;
        arc.setCustomType(&arcEditareRetea);
        plecare->setEasingCurve(arc);
        connect(plecare, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            // Runs from the starting progress down to 0: closed at 0.6, it shows 0.3 when the
            // curve is at 0.5 and nothing at the end.
            m_progres = m_inceput * (1 - v.toDouble());
            update();
        });
        connect(plecare, &QVariantAnimation::finished, this, &QObject::deleteLater);
        show();
        raise();
        plecare->start();
    }

    double progres() const { return m_progres; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The panel's real scrim is hidden as soon as the panel is, so the dimming has to be
        // continued here with the same colour function.
        p.fillRect(rect(), culoareScrimEditareRetea(m_progres));
        deseneazaAparitie(p, m_imagine, m_loc, scaraAparitieEditareRetea, m_progres);
    }

private:
    QPixmap m_imagine;
    QRectF m_loc;
    double m_inceput;
    double m_progres;
};

// The small "x" of a collaborator chip.
class ButonScoateEditareRetea : public QAbstractButton
{
public:
    explicit ButonScoateEditareRetea(QWidget *parinte = nullptr)
        : QAbstractButton(parinte)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor culoare = Tema::textSecundar().rezolva(true);
        if (isDown())
            culoare = culoare.darker(130);
        p.setPen(QPen(culoare, 1.8, Qt::SolidLine, Qt::RoundCap));
        // The inset leaves a cross of 7 by 7 in the 16 by 16 button (16 - 2 * 4.5); the rest is
        // room for clicking and for the focus ring.
        const QRectF x = QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
        if (InelFocus::arata(this))
            InelFocus::deseneazaInauntru(p, rect(), height() / 2.0);
    }
};

// The collaborators field: the chips of the names entered and, under them, the input. It draws
// the chips' capsules itself so their shadows are not cut by the chips' own edges.
class ColaboratoriEditareRetea : public QWidget
{
public:
    using QWidget::QWidget;

    // The row that holds the chips, set by campColaboratori(). Until it is set, or while the row
    // is hidden because there are no names, nothing is painted.
    QWidget *insigne = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!insigne || !insigne->isVisible())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor margine = portocaliuEditareRetea();
        margine.setAlphaF(0.6);
        // Finds the chips by the object name that refaColaboratori() gives them; the two strings
        // must stay the same or the chips lose their capsules. Only direct children count, so the
        // labels and buttons inside a chip are not looked at.
        for (QWidget *insigna : insigne->findChildren<QWidget *>(QStringLiteral("insignaColaborator"),
                                                               Qt::FindDirectChildrenOnly)) {
            // The chips are children of the row, not of this widget, so their corner has to be
            // mapped into the coordinates painted in here.
            const QRectF forma(insigna->mapTo(this, QPoint(0, 0)), QSizeF(insigna->size()));
            QPainterPath capsula;
            capsula.addRoundedRect(forma, forma.height() / 2, forma.height() / 2);
            // Shadow first, then the fill that covers its inner part, then the border on top.
            Umbra::deseneaza(p, capsula, QColor::fromRgbF(0, 0, 0, 0.4f), 10, QPointF(0, 4));
            p.fillPath(capsula, Tema::panou().rezolva(palette()));
            p.setPen(QPen(margine, 1));
            p.setBrush(Qt::NoBrush);
            // Half a pixel inwards, so the one-pixel line lies wholly inside the capsule instead
            // of straddling its edge.
            const QRectF rama = forma.adjusted(0.5, 0.5, -0.5, -0.5);
            p.drawRoundedRect(rama, rama.height() / 2, rama.height() / 2);
        }
    }
};

// The one outline for both the black backdrop and the shadow cast by the host, so they cannot
// drift apart. Its radius of 16 is repeated in coloanaIncadrare() for the framing itself.
QPainterPath conturZonaEditareRetea(const QRectF &zona)
{
    QPainterPath contur;
    contur.addRoundedRect(zona, 16, 16);
    return contur;
}

// The black backdrop of the framing area; the framing and its border lie over it.
class ZonaEditareRetea : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(conturZonaEditareRetea(rect()), QColor(0, 0, 0, 128));
    }
    void resizeEvent(QResizeEvent *) override
    {
        // There is no layout here: every direct child is stretched over the whole area, and their
        // stacking decides what lies on top. The exception is matched by class name as a string,
        // so renaming ButonSterge would compile and then stretch that button over the picture.
        for (QWidget *copil : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!copil->inherits("ButonSterge"))
                copil->setGeometry(rect());
    }
};

// The room the framing area is centred in; it casts the area's shadow.
class GazdaZonaEditareRetea : public QWidget
{
public:
    // Set by coloanaIncadrare() right after the area is made as a child of this widget; its
    // geometry is therefore already in the coordinates painted in here.
    QWidget *zona = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!zona)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Painted by the host because a widget cannot paint outside its own rectangle, and the
        // shadow falls beyond the area's edge.
        Umbra::deseneaza(p, conturZonaEditareRetea(zona->geometry()), QColor::fromRgbF(0, 0, 0, 0.55f), 34,
                         QPointF(0, 14));
    }
};

} // namespace

ManerDerulare::ManerDerulare(QWidget *parinte)
    : QWidget(parinte)
    , m_aparitie(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(5);
    m_aparitie->setDuration(150);
    m_aparitie->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_aparitie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        // The opacity is kept in a member because setDerulare() starts the next fade from it.
        m_opacitate = v.toDouble();
        update();
    });
}

// Takes the list's latest scroll state. An unchanged state is ignored, so the many calls from
// masoaraDerulare() cost nothing and do not restart a fade. Two states are kept: m_derulare is the
// latest one, used for comparing, and m_desenata is the one painted.
void ManerDerulare::setDerulare(const Derulare &derulare)
{
    if (m_derulare == derulare)
        return;
    // Must be read before m_derulare is overwritten; only a change between having a handle and
    // having none starts a fade.
    const bool seVedea = degetDerulare(m_derulare).has_value();
    m_derulare = derulare;
    const bool seVede = degetDerulare(derulare).has_value();
    // While it fades out, the handle keeps showing where it last was.
    if (seVede)
        m_desenata = derulare;
    if (seVede != seVedea) {
        m_aparitie->stop();
        // Starts from the current opacity, not from 0 or 1: if the handle has to go while it is at
        // 0.4, it fades from 0.4 to 0 without a flash.
        m_aparitie->setStartValue(m_opacitate);
        m_aparitie->setEndValue(seVede ? 1.0 : 0.0);
        m_aparitie->start();
    }
    // Follows the painted state, so the widget keeps its height while the handle fades out.
    setFixedHeight(qMax(0, qRound(m_desenata.vizibil)));
    update();
}

void ManerDerulare::paintEvent(QPaintEvent *)
{
    const std::optional<Deget> deget = degetDerulare(m_desenata);
    if (!deget || m_opacitate <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacitate);
    p.setPen(Qt::NoPen);
    QColor culoare = Tema::textSecundar().rezolva(true);
    culoare.setAlphaF(0.14);
    p.setBrush(culoare);
    // The track is 2 wide and starts at 1.5, which centres it in the widget's width of 5 ((5 - 2)
    // / 2); the handle below takes the full 5.
    p.drawRoundedRect(QRectF(1.5, 0, 2, m_desenata.vizibil), 1, 1);
    culoare.setAlphaF(0.75);
    p.setBrush(culoare);
    p.drawRoundedRect(QRectF(0, deget->sus, 5, deget->lungime), 2.5, 2.5);
}

EditareRetea::EditareRetea(Retea retea, SchitaPostare &schita, QWidget *parinte)
    : QWidget(parinte)
    , m_retea(retea)
    , m_schita(schita)
{
    setObjectName(QStringLiteral("editareRetea"));
    setFocusPolicy(Qt::StrongFocus);
    auto *rand = new QHBoxLayout(this);
    // These margins, the gap of 80 and the column width of 440 are added up again in sizeHint();
    // change them together.
    rand->setContentsMargins(48, 48, 48, 48);
    rand->setSpacing(80);
    // The framing column takes all spare width; the fields keep their fixed one and are centred
    // vertically.
    rand->addWidget(coloanaIncadrare(), 1);
    rand->addWidget(coloanaCampuri(), 0, Qt::AlignVCenter);

    StilGrafit::aplica(this);

    // Comes in growing from 0.97 while it fades in, on the spring; the scrim fades in with it.
    m_efect = new EfectAparitie(scaraAparitieEditareRetea, this);
    setGraphicsEffect(m_efect);
    m_aparitie = new QVariantAnimation(this);
    // The same spring values as in arcEditareRetea(), in milliseconds.
    m_aparitie->setDuration(int(std::lround(Arc::durata(0.3, 1.0) * 1000)));
    m_aparitie->setStartValue(0.0);
    m_aparitie->setEndValue(1.0);
    QEasingCurve arc;
    arc.setCustomType(&arcEditareRetea);
    m_aparitie->setEasingCurve(arc);
    connect(m_aparitie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_efect)
            m_efect->setProgres(v.toDouble());
        // The scrim is made only when the panel is first shown, so it may not exist yet;
        // aseazaScrim() then gives it the progress reached so far.
        if (auto *scrim = static_cast<ScrimEditareRetea *>(m_scrim.data()))
            scrim->setProgres(v.toDouble());
    });
    // Drawn through the effect, the panel would be redrawn whole on every change inside it.
    connect(m_aparitie, &QVariantAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    m_aparitie->start();
}

// No effect means that the entrance is over, since the effect is removed when the animation
// finishes; the panel then counts as fully shown.
double EditareRetea::progresAparitie() const
{
    return m_efect ? m_efect->progres() : 1.0;
}

EditareRetea::~EditareRetea()
{
    // The scrim is a child of the page, not of the panel, so it would stay behind and keep dimming
    // the page if it were not deleted here.
    delete m_scrim;
}

// Closing only tells the draft that no network is being edited; nothing is hidden or deleted here.
// The check makes a second call harmless, for instance a click that follows Escape.
void EditareRetea::inchide()
{
    if (m_schita.inEditare())
        m_schita.schimbaInEditare(std::nullopt);
}

// The value picked in this panel wins, then the field's first option, then an empty string for a
// field that is unknown or has no options. With options A and B and nothing picked the answer is
// A, but that default is not stored.
QString EditareRetea::alegere(const QString &camp) const
{
    if (m_alegeri.contains(camp))
        return m_alegeri.value(camp);
    for (const CampRetea &c : campuriRetea()) {
        if (c.nume == camp && !c.optiuni.isEmpty())
            return c.optiuni.first();
    }
    return {};
}

// Kept under the field's name in the panel only; the draft is not touched.
void EditareRetea::setAlegere(const QString &camp, const QString &valoare)
{
    m_alegeri.insert(camp, valoare);
}

// A switch that has not been touched counts as off.
bool EditareRetea::comutator(const QString &camp) const
{
    return m_comutatoare.value(camp, false);
}

void EditareRetea::setComutator(const QString &camp, bool valoare)
{
    m_comutatoare.insert(camp, valoare);
}

// The text may be a reference to m_colaboratorNou itself, as it is when Enter is pressed, so the
// name has to be added before that member is cleared. The input is cleared too, and the chips are
// built anew.
void EditareRetea::adaugaColaborator(const QString &text)
{
    ::adaugaColaborator(m_colaboratori, text);
    m_colaboratorNou.clear();
    if (m_intrareColaborator)
        m_intrareColaborator->clear();
    refaColaboratori();
}

// Drops every entry equal to the name and rebuilds the chips. The chip's button reaches this
// through a queued call, because the rebuild deletes that button.
void EditareRetea::stergeColaborator(const QString &nume)
{
    m_colaboratori.removeAll(nume);
    refaColaboratori();
}

QStringList EditareRetea::numeCampuri() const
{
    return m_campuri;
}

QSize EditareRetea::sizeHint() const
{
    // As large as the framing area may grow and as tall as the whole field list; the page gives
    // what it has, the area fits itself into that and the list scrolls.
    const QSizeF zona = marimeIncadrare(m_schita.proportiaRetelei(m_retea), QSizeF(728, 936));
    // Rounded up, so the area is not squeezed by a fraction of a pixel.
    int incadrare = qCeil(zona.height());
    int latimeIncadrare = qCeil(zona.width());
    if (m_subZona) {
        incadrare += 20 + m_subZona->sizeHint().height();
        // The film row grows by its button once the film is moved: room for both from the start.
        int sub = m_subZona->sizeHint().width();
        // isHidden() tells whether the button itself was hidden, even before the panel is on
        // screen. A visible button is already counted in the row's own hint, so it is not added
        // twice.
        if (m_caLaInceput && m_caLaInceput->isHidden())
            sub += 20 + m_caLaInceput->sizeHint().width();
        latimeIncadrare = std::max(latimeIncadrare, sub);
    }
    int campuri = 0;
    // Takes the hint of the list's content, since a scroll area limits its own. With a header of
    // 52, content of 500 and a bar of 44 this gives 52 + 16 + 500 + 16 + 44 = 628.
    if (m_antet && m_lista && m_bara)
        campuri = m_antet->sizeHint().height() + 16 + m_lista->widget()->sizeHint().height() + 16 +
                  m_bara->sizeHint().height();
    // The width is the sum of both columns, the height that of the taller one. An area 400 wide
    // and 700 high with a row of 44 under it, beside fields 628 high, asks for 48 + 400 + 80 + 440
    // + 48 = 1016 by 48 + 764 + 48 = 860.
    return QSize(48 + latimeIncadrare + 80 + 440 + 48, 48 + std::max(incadrare, campuri) + 48);
}

// Builds the host with the framing area centred in it and, below, at most one row that depends on
// the media. The area has no layout of its own: aseazaZona() places it whenever the host is
// resized.
QWidget *EditareRetea::coloanaIncadrare()
{
    auto *coloana = new QWidget;
    auto *l = new QVBoxLayout(coloana);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(20);

    auto *gazda = new GazdaZonaEditareRetea;
    m_gazdaZona = gazda;
    // The filter serves two ends: a resize places the area again, and a press beside the area
    // closes the panel.
    m_gazdaZona->installEventFilter(this);
    const QSizeF minim = marimeMinimaIncadrare(m_schita.proportiaRetelei(m_retea));
    m_gazdaZona->setMinimumSize(qCeil(minim.width()), qCeil(minim.height()));
    m_zona = new ZonaEditareRetea(m_gazdaZona);
    gazda->zona = m_zona;
    auto *rama = new RamaIncadrare(m_schita, m_retea, true, m_zona);
    // The same radius as conturZonaEditareRetea(), so the picture's corners meet those of the
    // backdrop.
    rama->setRaza(16);
    // The orange border of the framing area, over the picture.
    new MargineAccent(15.5, m_zona);
    l->addWidget(m_gazdaZona, 1);

    // The material may be removed from here only while this network shows the draft's own media. A
    // campaign film or campaign photos rule that out, and so does having no picture.
    const bool faraSetCampanie = !m_schita.areFilmFeed(m_retea) && !m_schita.proportieFotografiiFormat(m_retea);
    new StergereLaMaus(m_zona, faraSetCampanie && m_schita.imagineAratata().has_value(),
                       [this] { m_schita.stergeMaterialul(); });

    // Under the area: the campaign's ready media, else the framing tools of a photo or a film.
    QWidget *sub = nullptr;
    // The cases below go from the campaign's media to the draft's own, and the first that fits
    // wins. A network that has campaign media gets a caption and no framing tools.
    std::optional<Programare::MediaFilmFeed> feed;
    if (m_schita.areFilmFeed(m_retea))
        feed = Programare::mediaPentruRetea(m_retea, m_schita.filmFeed());
    if (feed) {
        sub = legendaEditareRetea(feed->ceaMaiApropiata
                                      ? QStringLiteral("Filmul din campanie, tăiat pe centru în ") +
                                            eticheta(feed->proportie) + QLatin1Char('.')
                                      : QStringLiteral("Filmul din campanie, gata în ") + eticheta(feed->proportie) +
                                            QStringLiteral(", cu coperta lui."));
    } else if (const std::optional<Proportie> format = m_schita.proportieFotografiiFormat(m_retea)) {
        sub = legendaEditareRetea(QStringLiteral("Fotografiile din campanie, gata în ") + eticheta(*format) +
                                  QStringLiteral(", pleacă întregi."));
    } else if (m_schita.tip() == TipMedia::foto) {
        // The bar needs a photo that is marked intreaga and not peFundal; for any other photo the
        // room under the area stays empty.
        const std::optional<FotoSchita> foto = m_schita.fotografiaAratata();
        if (foto && foto->intreaga && !foto->peFundal)
            sub = new BaraIncadrare(m_schita, m_retea, foto->id);
    } else if (m_schita.tip() == TipMedia::video && m_schita.video()) {
        sub = new QWidget;
        sub->setFixedHeight(44);
        auto *r = new QHBoxLayout(sub);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(20);
        QLabel *indiciu = legendaEditareRetea(QStringLiteral("Trage filmul ca să-l muți. Rotița sau ciupirea îl măresc."));
        // Centred under the area, the row takes the width of its one line.
        indiciu->setWordWrap(false);
        r->addWidget(indiciu, 1);
        auto *caLaInceput = new QPushButton(QStringLiteral("Ca la început"));
        r->addWidget(caLaInceput);
        m_caLaInceput = caLaInceput;
        // The button shows exactly while the draft holds a framing for this network. It is already
        // in the row's layout when this first runs, since showing a button without a parent would
        // open it as a window of its own.
        const auto arata = [this, caLaInceput] { caLaInceput->setVisible(m_schita.incadrariFilm().contains(m_retea)); };
        arata();
        connect(&m_schita, &SchitaPostare::incadrariFilmChanged, caLaInceput, arata);
        connect(caLaInceput, &QPushButton::clicked, this, [this] {
            // Works on a copy and hands it back whole: only this network's entry goes, and the
            // framings of the other networks stay as they were.
            IncadrariPeRetea incadrari = m_schita.incadrariFilm();
            incadrari.remove(m_retea);
            m_schita.setIncadrariFilm(incadrari);
        });
    }
    if (sub)
        l->addWidget(sub, 0, Qt::AlignHCenter);
    // Stays null when there is no row; sizeHint() then adds neither the row nor its gap.
    m_subZona = sub;
    return coloana;
}

// Stacks the network's header, the scrolling list of fields and the closing bar in a column of
// fixed width. The column is filtered as well, because the scroll handle must follow when the
// layout moves it.
QWidget *EditareRetea::coloanaCampuri()
{
    auto *coloana = new QWidget;
    coloana->setFixedWidth(440);
    coloana->installEventFilter(this);
    auto *l = new QVBoxLayout(coloana);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(16);

    auto *antet = new QHBoxLayout;
    antet->setContentsMargins(CampText::margineUmbra, 0, 0, 0);
    antet->setSpacing(16);
    const QPixmap sigla = pictogramaRetea(m_retea, QSize(52, 52), Qt::white, devicePixelRatioF());
    // Without a picture for the network the header is the name alone.
    if (!sigla.isNull()) {
        auto *logo = new QLabel;
        logo->setPixmap(sigla);
        antet->addWidget(logo);
    }
    auto *nume = new QLabel(::nume(m_retea));
    nume->setTextFormat(Qt::PlainText);
    QFont afacad = fontAfacad(32);
    afacad.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    nume->setFont(afacad);
    antet->addWidget(nume);
    antet->addStretch(1);
    l->addLayout(antet);
    m_antet = antet;

    auto *continut = new QWidget;
    auto *campuri = new QVBoxLayout(continut);
    campuri->setContentsMargins(0, 0, 6, 0);
    campuri->setSpacing(16);
    // The set of fields depends on the network and on whether the post is a film, and is fixed
    // when the panel is built. The names are remembered in the order shown, for numeCampuri().
    for (const CampRetea &camp : campuriPentru(campuriRetea(), m_retea, m_schita.tip() == TipMedia::video)) {
        m_campuri << camp.nume;
        campuri->addWidget(randCamp(camp));
    }
    campuri->addStretch(1);
    m_lista = new QScrollArea;
    m_lista->setWidget(continut);
    m_lista->setWidgetResizable(true);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Turning the bar off only hides it: it still holds the position and the range, and
    // masoaraDerulare() reads them to place the panel's own handle.
    m_lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->viewport()->setAutoFillBackground(false);
    continut->setAutoFillBackground(false);
    continut->installEventFilter(this);
    connect(m_lista->verticalScrollBar(), &QScrollBar::valueChanged, this, &EditareRetea::masoaraDerulare);
    // The range changes when the content or the viewport does, even if the position stays, and the
    // handle's length depends on it.
    connect(m_lista->verticalScrollBar(), &QScrollBar::rangeChanged, this, &EditareRetea::masoaraDerulare);
    m_lista->installEventFilter(this);
    // The list lies on the scrim over a blurred page, which is no one colour: the content
    // itself fades at the edges.
    new EstompareDerulare(m_lista, 36, m_lista);
    // A child of the panel and not of the list, because it stands outside the list's left edge,
    // where the list would cut it off. It is in no layout; masoaraDerulare() moves it.
    m_maner = new ManerDerulare(this);
    l->addWidget(m_lista, 1);

    // Both options only close: the title, text, cover and framing are already in the draft.
    auto *bara = new BaraAlegere<bool>({{true, QStringLiteral("Renunță")}, {false, QStringLiteral("Salvează")}},
                                       {[] { return false; }, [this](const bool &) { inchide(); }});
    bara->setFixedWidth(280);
    l->addWidget(bara);
    m_bara = bara;
    return coloana;
}

// Builds a label with the control that suits the field's kind. The field's name is also the row's
// object name and the key under which switches and choices are kept, so it has to be unique within
// the panel.
QWidget *EditareRetea::randCamp(const CampRetea &camp)
{
    auto *rand = new QWidget;
    rand->setObjectName(camp.nume);
    auto *l = new QVBoxLayout(rand);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    auto *eticheta = new QLabel(camp.nume);
    eticheta->setTextFormat(Qt::PlainText);
    eticheta->setFont(fontEditareRetea(15, QFont::DemiBold));
    // The fields keep room around their shapes for shadows and focus rings; labels and shapes
    // share one leading edge, that of the text fields' capsules.
    eticheta->setContentsMargins(CampText::margineUmbra, 0, 0, 0);
    l->addWidget(eticheta);
    // Puts a control in a host with the given left margin and pushes it to the left at its natural
    // size.
    const auto cuMargine = [](QWidget *control, int margine) {
        auto *gazda = new QWidget;
        auto *r = new QHBoxLayout(gazda);
        r->setContentsMargins(margine, 0, 0, 0);
        r->addWidget(control);
        r->addStretch(1);
        return gazda;
    };

    switch (camp.tip) {
    case CampRetea::Tip::text: {
        // Only the title is stored; the other one-line fields keep nothing yet.
        Legatura<QString> valoare{[] { return QString(); }, [](const QString &) {}};
        if (camp.nume == QLatin1String("Titlu"))
            valoare = {[this] { return m_schita.titlu(); }, [this](const QString &t) { m_schita.schimbaTitlu(t); }};
        l->addWidget(new CampText(valoare));
        break;
    }
    case CampRetea::Tip::textLung: {
        auto *editor = new EditorText({[this] { return m_schita.text(); },
                                       [this](const QString &t) { m_schita.schimbaText(t); }});
        editor->setMasuri(16, 14);
        editor->setFixedHeight(150 + 2 * EditorText::margineUmbra);
        editor->editor()->setAccessibleName(camp.nume);
        // Text changed elsewhere in the draft shows up here too, not only what is typed in this
        // editor.
        connect(&m_schita, &SchitaPostare::textChanged, editor, &EditorText::reimprospateaza);
        l->addWidget(editor);
        break;
    }
    case CampRetea::Tip::comutator: {
        auto *comutator = new Comutator(portocaliuEditareRetea());
        comutator->setAccessibleName(camp.nume);
        // Set before the signal is connected, so that showing the stored value does not write it
        // back.
        comutator->setChecked(this->comutator(camp.nume));
        const QString nume = camp.nume;
        connect(comutator, &QAbstractButton::toggled, this, [this, nume](bool v) { setComutator(nume, v); });
        // The switch keeps a margin of its own around its shape, which is taken off here. If the
        // text fields kept 12 and the switch 4, the host would add 8 and both shapes would start
        // at 12.
        l->addWidget(cuMargine(comutator, CampText::margineUmbra - Comutator::margine));
        break;
    }
    case CampRetea::Tip::alegere: {
        QList<std::pair<QString, QString>> optiuni;
        for (const QString &o : camp.optiuni)
            optiuni.append({o, o});
        const QString nume = camp.nume;
        auto *bara = new BaraAlegere<QString>(
            optiuni, {[this, nume] { return alegere(nume); }, [this, nume](const QString &v) { setAlegere(nume, v); }});
        // The options share the column's width.
        auto *gazda = new QWidget;
        auto *r = new QHBoxLayout(gazda);
        // The same correction as for the switch, here for the bar's outer margin.
        r->setContentsMargins(CampText::margineUmbra - int(BaraAlegereBaza::margineExterioara), 0, 0, 0);
        r->addWidget(bara, 1);
        l->addWidget(gazda);
        break;
    }
    case CampRetea::Tip::coperta:
        l->addWidget(cuMargine(campCoperta(), CampText::margineUmbra));
        break;
    case CampRetea::Tip::colaboratori:
        l->addWidget(campColaboratori());
        break;
    }
    return rand;
}

// Shows the film's frame, the own image where the network takes one and, for a film, the strip
// from which the frame is picked. The boxes keep no state of their own: one function fills them
// all from the draft, at the start and after each cover signal.
QWidget *EditareRetea::campCoperta()
{
    auto *camp = new QWidget;
    auto *l = new QVBoxLayout(camp);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    auto *casete = new QWidget;
    auto *r = new QHBoxLayout(casete);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(14);
    auto *cadru = new CasetaCoperta({});
    r->addWidget(cadru, 0, Qt::AlignBottom);
    // Stays null for TikTok, which gets a caption in its place; the code below checks for that.
    CasetaCoperta *proprie = nullptr;
    if (m_retea == Retea::tiktok) {
        r->addWidget(legendaEditareRetea(QStringLiteral("TikTok ia coperta\ndintr-un cadru al videoclipului.")), 0,
                     Qt::AlignBottom);
    } else {
        proprie = new CasetaCoperta({});
        r->addWidget(proprie, 0, Qt::AlignBottom);
    }
    r->addStretch(1);
    // The drop zone spans both boxes, so a file dropped on the frame's box also becomes the own
    // image. For TikTok primesteCopertaRetea() ignores the drop.
    new ZonaTragere(casete, 10, [this](const QString &cale) { primesteCopertaRetea(m_schita, m_retea, cale); });
    l->addWidget(casete);

    // Exists only if the draft has a film when the panel is built.
    BandaCadre *banda = nullptr;
    if (m_schita.video()) {
        banda = new BandaCadre([this](double secunda) { m_schita.alegeSecundaCoperta(secunda); });
        l->addWidget(banda);
    }

    const auto actualizeaza = [this, cadru, proprie, banda] {
        const bool vertical = m_schita.orientare() == OrientareVideo::vertical;
        const double proportie = vertical ? 9.0 / 16.0 : 16.0 / 9.0;
        // Both shapes come out at a modest height: 126 wide at 9:16 is 224 high, 200 wide at 16:9
        // is 112.5.
        const double latime = vertical ? 126 : 200;
        CasetaCoperta::Date dCadru;
        dCadru.imagine = m_schita.copertaCadru();
        // For TikTok the frame counts as chosen even if the draft uses an own image for the other
        // networks.
        dCadru.aleasa = m_retea == Retea::tiktok || !m_schita.folosesteProprie();
        dCadru.proportie = proportie;
        dCadru.vertical = vertical;
        dCadru.latime = latime;
        dCadru.alege = [this] { alegeCopertaCadru(m_schita); };
        cadru->setDate(dCadru);
        if (proprie) {
            CasetaCoperta::Date dProprie;
            dProprie.imagine = m_schita.copertaProprie();
            dProprie.aleasa = m_schita.folosesteProprie();
            dProprie.proportie = proportie;
            dProprie.vertical = vertical;
            dProprie.latime = latime;
            // An empty box shows its caption and a filled one can be cleared, so clearing is
            // offered only when there is something to clear.
            if (!m_schita.copertaProprie())
                dProprie.textGol = QStringLiteral("Imagine proprie");
            else
                dProprie.sterge = [this] { stergeCopertaProprie(m_schita); };
            dProprie.alege = [this] { alegeCopertaProprie(m_schita, this); };
            proprie->setDate(dProprie);
        }
        // The film is checked again because this runs on later signals, when the draft may no
        // longer have one.
        if (banda && m_schita.video()) {
            banda->setBanda(m_schita.banda());
            // The lower limit keeps a duration of zero away from the strip.
            banda->setDurata(qMax(0.1, m_schita.video()->durata));
            banda->setSecunda(m_schita.secundaCoperta());
            banda->setVertical(vertical);
            banda->setStinsa(m_schita.folosesteProprie());
        }
    };
    actualizeaza();
    // One loop can connect them all only because these signals share one signature. With the field
    // as context, the connections end when it is destroyed, so the boxes captured above are not
    // used after that.
    for (const auto semnal : {&SchitaPostare::copertaCadruChanged, &SchitaPostare::copertaProprieChanged,
                              &SchitaPostare::folosesteProprieChanged, &SchitaPostare::secundaCopertaChanged,
                              &SchitaPostare::bandaChanged})
        connect(&m_schita, semnal, camp, actualizeaza);
    return camp;
}

// Builds the row of chips and the input under it. The chips themselves are made by
// refaColaboratori(), which is also the one place that decides whether the row and the input are
// visible.
QWidget *EditareRetea::campColaboratori()
{
    auto *camp = new ColaboratoriEditareRetea;
    auto *l = new QVBoxLayout(camp);
    l->setContentsMargins(0, 0, 0, 0);
    // The input keeps room for its shadow above its capsule, which makes most of the 10 points.
    l->setSpacing(qMax(0, 10 - CampText::margineUmbra));
    m_insigne = new QWidget;
    camp->insigne = m_insigne;
    auto *rand = new QHBoxLayout(m_insigne);
    // The chips line up with the input's capsule, and their shadows stay inside the field.
    rand->setContentsMargins(CampText::margineUmbra, CampText::margineUmbra, CampText::margineUmbra, 0);
    rand->setSpacing(8);
    l->addWidget(m_insigne);
    // The input is bound to m_colaboratorNou, so Enter can take the name from that member.
    auto *intrare = new CampText(Legatura<QString>::la(m_colaboratorNou));
    m_intrareColaborator = intrare->camp();
    m_intrareColaborator->setPlaceholderText(QStringLiteral("@nume, apoi Enter"));
    m_intrareColaborator->setAccessibleName(QStringLiteral("Colaborator nou"));
    QPalette paleta = m_intrareColaborator->palette();
    paleta.setColor(QPalette::PlaceholderText, Tema::textSecundar().rezolva(true));
    m_intrareColaborator->setPalette(paleta);
    connect(m_intrareColaborator, &QLineEdit::returnPressed, this, [this] { adaugaColaborator(m_colaboratorNou); });
    m_campColaborator = intrare;
    l->addWidget(intrare);
    // Comes last: it sets the visibility of the row and the input, so both must already be in the
    // field.
    refaColaboratori();
    return camp;
}

// Rebuilds the chips from m_colaboratori after each change instead of patching them. It returns at
// once when the network has no collaborators field.
void EditareRetea::refaColaboratori()
{
    if (!m_insigne)
        return;
    // The chip that had the focus goes; the focus stays in the field rather than leaving the panel.
    const bool aveaFocus = m_insigne->isAncestorOf(QApplication::focusWidget());
    QLayout *rand = m_insigne->layout();
    while (QLayoutItem *element = rand->takeAt(0)) {
        // The stretch at the end of the row has no widget; deleting null does nothing. A widget's
        // deletion does not free its layout item, hence the second delete.
        delete element->widget();
        delete element;
    }
    for (const QString &nume : std::as_const(m_colaboratori)) {
        auto *insigna = new QWidget;
        insigna->setObjectName(QStringLiteral("insignaColaborator"));
        auto *r = new QHBoxLayout(insigna);
        // The cross is drawn 4 points inside its button, which the margin and spacing give back.
        r->setContentsMargins(14, 8, 14 - 4, 8);
        r->setSpacing(6 - 4);
        auto *text = new QLabel(QStringLiteral("@") + nume);
        text->setTextFormat(Qt::PlainText);
        text->setFont(fontEditareRetea(14, QFont::Medium));
        QPalette paleta = text->palette();
        paleta.setColor(QPalette::WindowText, hartie());
        text->setPalette(paleta);
        r->addWidget(text);
        auto *sterge = new ButonScoateEditareRetea;
        sterge->setAccessibleName(QStringLiteral("Scoate @") + nume);
        sterge->setToolTip(QStringLiteral("Scoate @") + nume);
        // Queued, because the rebuild deletes this very button; a direct call would destroy it
        // while it is still handling its click.
        connect(sterge, &QAbstractButton::clicked, this, [this, nume] { stergeColaborator(nume); }, Qt::QueuedConnection);
        r->addWidget(sterge);
        rand->addWidget(insigna);
    }
    static_cast<QHBoxLayout *>(rand)->addStretch(1);
    m_insigne->setVisible(!m_colaboratori.isEmpty());
    // Three names are the limit: with the third the input disappears, and it returns as soon as
    // one is removed.
    m_campColaborator->setVisible(m_colaboratori.size() < 3);
    // The input takes the focus if it is there, otherwise the first chip's button. The test was
    // made above, before the old chips were deleted, since afterwards the focus would already be
    // gone.
    if (aveaFocus) {
        if (m_campColaborator->isVisible())
            m_intrareColaborator->setFocus(Qt::OtherFocusReason);
        else if (auto *primul = m_insigne->findChild<QAbstractButton *>())
            primul->setFocus(Qt::OtherFocusReason);
    }
    // The capsules are painted by the field and not by the chips, so the field has to be repainted
    // when the chips change.
    if (QWidget *camp = m_insigne->parentWidget())
        camp->update();
}

// Brings the handle and the list's height limits in line with the current geometry. It runs on
// scrolling, on resizes and moves and when the panel is shown.
void EditareRetea::masoaraDerulare()
{
    // Events can arrive while the columns are still being built, before the list or its handle
    // exists.
    if (!m_lista || !m_maner)
        return;
    const Derulare d = Derulare::dinGeometrie(m_lista->verticalScrollBar()->value(),
                                              m_lista->widget()->sizeHint().height(), m_lista->viewport()->height());
    m_maner->setDerulare(d);
    // The list is never taller than its content.
    if (d.continut > 0) {
        // With 320 of content both limits are 320 and the height is fixed; with 900 the list may
        // take anything from 560 to 900 and scrolls the rest.
        m_lista->setMaximumHeight(qCeil(d.continut));
        // Centred in its column, the list would otherwise shrink to a scroll view's small hint.
        m_lista->setMinimumHeight(qMin(qCeil(d.continut), 560));
    }
    // mapTo() needs the panel to be an ancestor of the list, which is not so until the column has
    // been added to the panel's layout.
    if (isAncestorOf(m_lista)) {
        // The handle is 5 wide and starts 22 to the left of the list, which leaves 17 between
        // them, inside the gap of 80 between the columns.
        m_maner->move(m_lista->mapTo(this, QPoint(-22, 0)));
        m_maner->raise();
    }
}

// Fits the area to the network's proportion in the room the host has and centres it. An area of
// 394 by 700 in a host of 800 by 700 lands at x = (800 - 394) / 2 = 203, y = 0.
void EditareRetea::aseazaZona()
{
    if (!m_gazdaZona || !m_zona)
        return;
    const QSizeF s = marimeIncadrare(m_schita.proportiaRetelei(m_retea), m_gazdaZona->size());
    const QSize m(qRound(s.width()), qRound(s.height()));
    m_zona->setGeometry(QRect(QPoint((m_gazdaZona->width() - m.width()) / 2, (m_gazdaZona->height() - m.height()) / 2), m));
}

// Makes the scrim on first use and then keeps it over the whole page, right under the panel. It
// cannot be made without a parent, since it has to be the panel's sibling to lie beneath it.
void EditareRetea::aseazaScrim()
{
    QWidget *pagina = parentWidget();
    if (!pagina)
        return;
    if (!m_scrim) {
        auto *scrim = new ScrimEditareRetea(pagina, [this] { inchide(); });
        // Starts at the progress the entrance has already reached, so the scrim does not lag
        // behind the panel.
        scrim->setProgres(progresAparitie());
        m_scrim = scrim;
        // Installed once, together with the scrim; it lets the scrim follow the page's size.
        pagina->installEventFilter(this);
    }
    m_scrim->setGeometry(pagina->rect());
    // Needed on every call: a child added to a visible page starts hidden, and hideEvent() hides
    // the scrim each time the panel goes.
    m_scrim->show();
    m_scrim->stackUnder(this);
}

bool EditareRetea::eventFilter(QObject *obiect, QEvent *eveniment)
{
    // Around the framing area lies the scrim, as everywhere the panel shows nothing.
    if (eveniment->type() == QEvent::MouseButtonPress && obiect == m_gazdaZona && m_zona &&
        !m_zona->geometry().contains(static_cast<QMouseEvent *>(eveniment)->position().toPoint())) {
        // The area's geometry was checked first, because a press that the area does not accept is
        // passed on to the host and must not close the panel.
        inchide();
        return true;
    }
    // Each watched object has its own answer: the host places the area, the page stretches the
    // scrim, and the list or its content measures the scrolling again. These events are only
    // observed and go on to their objects.
    if (eveniment->type() == QEvent::Resize) {
        if (obiect == m_gazdaZona)
            aseazaZona();
        else if (obiect == parentWidget())
            aseazaScrim();
        else if (m_lista && (obiect == m_lista->widget() || obiect == m_lista))
            masoaraDerulare();
    } else if (eveniment->type() == QEvent::Move && m_lista &&
               (obiect == m_lista || obiect == m_lista->parentWidget())) {
        // The handle stands beside the list wherever the layout moves it.
        masoaraDerulare();
    }
    return QWidget::eventFilter(obiect, eveniment);
}

// The scrim is set up here and not in the constructor, because by now the panel has its page and
// its place in it.
void EditareRetea::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    aseazaScrim();
    masoaraDerulare();
}

void EditareRetea::hideEvent(QHideEvent *eveniment)
{
    QWidget::hideEvent(eveniment);
    // Hidden because the draft left this network (not because the whole page went away): its
    // picture leaves on the spring while the page takes it out at once.
    QWidget *pagina = parentWidget();
    // isHidden() is true only if the panel itself was hidden, not if it vanished along with its
    // page. The draft must also have moved off this network, and the page must still be visible
    // for the departure to be seen.
    if (isHidden() && m_schita.inEditare() != m_retea && pagina && pagina->isVisible())
        pleaca(pagina);
    // After pleaca(), whose farewell widget paints its own dimming from here on.
    if (m_scrim)
        m_scrim->hide();
}

// Stops the entrance and leaves on the page a picture of the panel that fades by itself,
// independent of this widget from then on.
void EditareRetea::pleaca(QWidget *pagina)
{
    // Read before the effect is removed, since without the effect progresAparitie() answers 1 and
    // a panel closed early would flash up to full strength.
    const double progres = progresAparitie();
    m_aparitie->stop();
    // The picture must be taken without the effect: scale and fading are applied again while it
    // leaves and would otherwise count twice.
    setGraphicsEffect(nullptr);
    // A panel closed before its entrance showed anything has nothing to fade out.
    if (progres <= 0)
        return;
    const QPixmap imagine = grab();
    // Not kept in any member: the page owns it, and it deletes itself when its animation ends.
    new PlecareEditareRetea(pagina, imagine, geometry(), progres);
}

void EditareRetea::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    // A new panel size can shift the list, and the handle is in no layout that would move it
    // along.
    masoaraDerulare();
}

void EditareRetea::mousePressEvent(QMouseEvent *eveniment)
{
    // The panel's own empty room (its margins, the gap between the columns) is the scrim's.
    if (!childAt(eveniment->position().toPoint())) {
        inchide();
        return;
    }
    // A press on a label or on the room between fields lands here as well, but childAt() finds a
    // widget there, so the panel stays open.
    QWidget::mousePressEvent(eveniment);
}

// Gets Escape also from a field that has the focus, as long as that field does not accept the key
// itself.
void EditareRetea::keyPressEvent(QKeyEvent *eveniment)
{
    if (eveniment->key() == Qt::Key_Escape) {
        inchide();
        return;
    }
    QWidget::keyPressEvent(eveniment);
}

#include "moc_editareretea.cpp"
