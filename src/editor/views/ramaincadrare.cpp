/*
 * Shows one network's view of the draft's media and turns drags, wheel turns, pinches and key
 * steps into a new framing for it. The framing itself lives in the draft: gestures read it, have
 * GesturiIncadrare compute the next one and write it back, and the draft's signals then bring the
 * repaint. What is shown is worked out afresh by continut(), on which painting, cursor and
 * gestures depend. Films play in a child widget laid over the painted picture, so its place must
 * be renewed whenever the content, the size or the reset animation changes.
 */
#include "editor/views/ramaincadrare.h"

#include "editor/gesturiincadrare.h"
#include "editor/schitapostare.h"
#include "editor/views/filminrama.h"
#include "style/arc.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace {

// The reset's spring: 0.25 s, settling without overshoot.
qreal curbaRevenireRama(qreal progres)
{
    // The animation's progress, 0 to 1, is stretched to the spring's own duration. The animation
    // is given that same duration, so the spring runs in real time; change the two constants here
    // and in the constructor together.
    return Arc::pozitie(0.25, 1.0, progres * Arc::durata(0.25, 1.0));
}

QEasingCurve arcRevenireRama()
{
    QEasingCurve c;
    c.setCustomType(&curbaRevenireRama);
    return c;
}

QRectF interpoleazaRama(const QRectF &de, const QRectF &la, double t)
{
    // Position and size move linearly, since the easing is already in t: x going from 0 to -40
    // stands at -10 when t is 0.25.
    return {de.x() + (la.x() - de.x()) * t, de.y() + (la.y() - de.y()) * t,
            de.width() + (la.width() - de.width()) * t, de.height() + (la.height() - de.height()) * t};
}

} // namespace

RamaIncadrare::RamaIncadrare(SchitaPostare &schita, Retea retea, bool ruleaza, QWidget *parinte)
    : QWidget(parinte)
    , m_schita(schita)
    , m_retea(retea)
    , m_ruleaza(ruleaza)
{
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    // Every change of what the frame shows comes through one of these.
    for (auto semnal : {&SchitaPostare::fotografiiChanged, &SchitaPostare::fotoAratataChanged,
                        &SchitaPostare::incadrariFilmChanged, &SchitaPostare::videoChanged,
                        &SchitaPostare::playerPrevizualizareChanged, &SchitaPostare::tipChanged,
                        &SchitaPostare::cadruVideoChanged, &SchitaPostare::tinteFilmFeedChanged,
                        &SchitaPostare::coperteFilmFeedChanged, &SchitaPostare::playereFilmFeedChanged,
                        &SchitaPostare::fotografiiFormatChanged, &SchitaPostare::proportiiAleseChanged})
        connect(&m_schita, semnal, this, [this] {
            // Nothing else repaints after a gesture is written, so a draft signal that alters the
            // picture has to be in this list. The cursor is renewed too, because new content may
            // no longer take gestures.
            actualizeazaFilm();
            actualizeazaCursor();
            update();
        });
    m_revenire.setStartValue(0.0);
    m_revenire.setEndValue(1.0);
    m_revenire.setDuration(int(Arc::durata(0.25, 1.0) * 1000));
    m_revenire.setEasingCurve(arcRevenireRama());
    // A photo moves by the repaint; a film moves only when its child widget gets a new geometry.
    connect(&m_revenire, &QVariantAnimation::valueChanged, this, [this] {
        actualizeazaFilm();
        update();
    });
    // Without a starting place locImagine() gives the draft's own place again.
    connect(&m_revenire, &QVariantAnimation::finished, this, [this] { m_locDeLa.reset(); });
    // What the draft already holds sends no signal, so a film present at creation is set up here.
    actualizeazaFilm();
}

// Changes the picture only for a feed film that has a cover: the cover stands while this is false
// and the player takes over when it is true.
void RamaIncadrare::setRuleaza(bool ruleaza)
{
    if (m_ruleaza == ruleaza)
        return;
    m_ruleaza = ruleaza;
    actualizeazaFilm();
    update();
}

void RamaIncadrare::setRaza(double raza)
{
    m_raza = raza;
    // The film child may not exist yet; actualizeazaFilm() hands it the kept radius when it is
    // made.
    if (m_film)
        m_film->setRazaRama(raza);
    update();
}

// The order decides: a feed film or a photo chosen for this network's format hides the general
// media. The conditions for film and foto are also what lets locImagine(), actualizeazaFilm() and
// paintEvent() dereference the crop, the video and the full photo without testing them again, so
// loosening one here means adding tests there.
RamaIncadrare::Continut RamaIncadrare::continut() const
{
    if (m_schita.areFilmFeed(m_retea))
        return Continut::filmFeed;
    if (m_schita.fotografiaAratataPentru(m_retea))
        return Continut::fotoFormat;
    if (m_schita.tip() == TipMedia::video && m_schita.video() && m_schita.playerPrevizualizare() &&
        m_schita.decupajFilm(m_retea))
        return Continut::film;
    if (m_schita.tip() == TipMedia::foto) {
        const auto foto = m_schita.fotografiaAratata();
        if (foto && foto->intreaga && !foto->intreaga->isNull() && m_schita.decupajFoto(*foto, m_retea))
            return Continut::foto;
    }
    return Continut::previzualizare;
}

// Only the two kinds placed by a crop can be reframed; the others fill the frame from its centre
// or play across all of it.
bool RamaIncadrare::primesteGesturi() const
{
    const Continut c = continut();
    return c == Continut::film || c == Continut::foto;
}

// The place of the whole picture in the widget's coordinates, which may reach beyond the frame.
// There is none for content that simply fills the frame.
std::optional<QRectF> RamaIncadrare::locImagine() const
{
    std::optional<QRectF> loc;
    switch (continut()) {
    case Continut::film: {
        const auto r = m_schita.decupajFilm(m_retea);
        loc = GesturiIncadrare::locImagine(width(), *r, QSizeF(m_schita.video()->latime, m_schita.video()->inaltime));
        break;
    }
    case Continut::foto: {
        const auto foto = m_schita.fotografiaAratata();
        const auto r = m_schita.decupajFoto(*foto, m_retea);
        loc = GesturiIncadrare::locImagine(width(), *r, QSizeF(foto->intreaga->size()));
        break;
    }
    default:
        return std::nullopt;
    }
    // During a reset the draft already holds the final framing, so loc is the destination and the
    // picture is shown on its way there.
    if (m_locDeLa && m_revenire.state() == QAbstractAnimation::Running)
        return interpoleazaRama(*m_locDeLa, *loc, m_revenire.currentValue().toDouble());
    return loc;
}

Incadrare RamaIncadrare::incadrareCurenta() const
{
    if (m_schita.tip() == TipMedia::video)
        return m_schita.incadrareFilm(m_retea);
    if (const auto foto = m_schita.fotografiaAratata())
        return m_schita.incadrareFoto(*foto, m_retea);
    return {};
}

// Does nothing when the draft shows no photo. No repaint is asked for here; it comes through the
// signals connected in the constructor.
void RamaIncadrare::scrie(const Incadrare &incadrare)
{
    if (m_schita.tip() == TipMedia::video) {
        m_schita.seteazaIncadrareFilm(m_retea, incadrare);
    } else if (const auto foto = m_schita.fotografiaAratata()) {
        m_schita.seteazaIncadrareFoto(foto->id, m_retea, incadrare);
    }
}

void RamaIncadrare::actualizeazaFilm()
{
    const Continut c = continut();
    PlayerFilm *player = nullptr;
    bool intreg = false;
    QRectF loc = rect();
    // With a cover and no wish to run, player stays null and paintEvent() shows the cover instead.
    if (c == Continut::filmFeed) {
        if (!m_schita.copertaFilmFeed(m_retea) || m_ruleaza)
            player = m_schita.playerFilmFeed(m_retea).data();
    } else if (c == Continut::film) {
        player = m_schita.playerPrevizualizare().data();
        intreg = true;
        loc = *locImagine();
    }
    // The child is hidden rather than deleted, so it can be used again when a player returns.
    if (!player) {
        if (m_film)
            m_film->hide();
        return;
    }
    // Whether the film is shown whole is fixed when the child is built, so going between a feed
    // film and the framed film needs a new one. A mere change of player keeps the widget.
    if (!m_film || m_filmIntreg != intreg) {
        delete m_film;
        m_film = new FilmInRama(player, intreg, this);
        m_film->setRazaRama(m_raza);
        m_filmIntreg = intreg;
    }
    m_film->setPlayer(player);
    // Rounded outwards so that no strip is left uncovered: x -3.4 with width 100.6 becomes -4 with
    // width 102.
    m_film->setGeometry(loc.toAlignedRect());
    m_film->show();
}

void RamaIncadrare::paintEvent(QPaintEvent *)
{
    // A film picture over the whole frame leaves nothing of it to draw; it is asked again under
    // each picture wherever the frame's corners or its card's outline lie over the film.
    if (m_film && !m_film->isHidden() && m_film->arePoza() && m_film->geometry().contains(rect()))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF cutie = rect();
    if (m_raza > 0) {
        QPainterPath forma;
        forma.addRoundedRect(cutie, m_raza, m_raza);
        p.setClipPath(forma);
    }
    // Covers the frame and cuts off the excess equally on both sides. A 400 by 300 picture in a
    // 200 by 200 frame is drawn about 267 by 200, starting at x -33.
    auto umple = [&](const QImage &imagine) {
        if (imagine.isNull())
            return;
        const QSizeF marime = QSizeF(imagine.size()).scaled(cutie.size(), Qt::KeepAspectRatioByExpanding);
        p.save();
        // Intersecting keeps the rounded corners set above; replacing the clip would square them.
        p.setClipRect(cutie, Qt::IntersectClip);
        p.drawImage(QRectF(QPointF((cutie.width() - marime.width()) / 2, (cutie.height() - marime.height()) / 2), marime),
                    imagine);
        p.restore();
    };
    switch (continut()) {
    case Continut::filmFeed:
        if (const auto coperta = m_schita.copertaFilmFeed(m_retea))
            umple(*coperta);
        break;
    case Continut::fotoFormat: {
        const auto foto = m_schita.fotografiaAratataPentru(m_retea);
        umple(foto->intreaga ? *foto->intreaga : foto->imagine);
        break;
    }
    case Continut::film:
        // The player's layer shows the picture; behind it, while it has none, the film's frame.
        if (const auto cadru = m_schita.cadruVideo())
            p.drawImage(*locImagine(), *cadru);
        break;
    case Continut::foto: {
        const auto foto = m_schita.fotografiaAratata();
        p.drawImage(*locImagine(), *foto->intreaga);
        break;
    }
    case Continut::previzualizare:
        if (const auto imagine = m_schita.imaginePentru(m_retea))
            umple(*imagine);
        break;
    }
}

void RamaIncadrare::resizeEvent(QResizeEvent *)
{
    // The crop's scale depends on the width, so a framed film has to be placed again, not just
    // stretched.
    actualizeazaFilm();
}

// The closed hand marks a drag in progress, the open one a picture that can be dragged. Call it
// after any change to m_peste, m_laInceputTragere or the content.
void RamaIncadrare::actualizeazaCursor()
{
    if (!m_peste || !primesteGesturi())
        unsetCursor();
    else
        setCursor(m_laInceputTragere ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
}

void RamaIncadrare::mousePressEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() != Qt::LeftButton || !primesteGesturi()) {
        eveniment->ignore();
        return;
    }
    // Only the point is kept: a press without movement must leave the framing as it was.
    m_apasat = eveniment->position();
    eveniment->accept();
}

void RamaIncadrare::mouseMoveEvent(QMouseEvent *eveniment)
{
    if (!m_apasat) {
        eveniment->ignore();
        return;
    }
    // Measured from the press, not from the last event, and applied to the framing the drag began
    // with. Moves to 5 and then 12 points therefore shift the start by 12, not 17, and limits met
    // on the way do not add up.
    const QPointF translatie = eveniment->position() - *m_apasat;
    // A drag starts once the pointer has moved a point.
    if (!m_laInceputTragere) {
        // An offset of 0.6 by 0.6 is 0.85 long and still counts as a click; 0.8 by 0.8 is 1.13 and
        // starts the drag.
        if (std::hypot(translatie.x(), translatie.y()) < 1)
            return;
        if (!primesteGesturi())
            return;
        m_laInceputTragere = incadrareCurenta();
        actualizeazaCursor();
    }
    if (const auto ss = scaraSiSursa(); ss && ss->first > 0)
        scrie(GesturiIncadrare::trage(*m_laInceputTragere, translatie, ss->first, ss->second));
}

// Gives the crop's scale at the present width and the source's size, the two values a drag needs
// besides the framing. Empty when there is no crop to measure.
std::optional<std::pair<double, QSizeF>> RamaIncadrare::scaraSiSursa() const
{
    if (m_schita.tip() == TipMedia::video) {
        const auto r = m_schita.decupajFilm(m_retea);
        if (!r || !m_schita.video())
            return std::nullopt;
        return std::make_pair(GesturiIncadrare::scara(width(), *r),
                              QSizeF(m_schita.video()->latime, m_schita.video()->inaltime));
    }
    const auto foto = m_schita.fotografiaAratata();
    // An absent photo leaves r empty, so the test below stops before foto is dereferenced.
    const auto r = foto ? m_schita.decupajFoto(*foto, m_retea) : std::nullopt;
    if (!r || !foto->intreaga)
        return std::nullopt;
    return std::make_pair(GesturiIncadrare::scara(width(), *r), QSizeF(foto->intreaga->size()));
}

// A drag in one step. It starts from the current framing, so repeated calls add up: two of 10
// points each make two moves.
void RamaIncadrare::mutaCu(QPointF puncte)
{
    if (!primesteGesturi())
        return;
    if (const auto ss = scaraSiSursa(); ss && ss->first > 0)
        scrie(GesturiIncadrare::trage(incadrareCurenta(), puncte, ss->first, ss->second));
}

// One step equals one notch of the mouse wheel, as both go through rotita().
void RamaIncadrare::maresteCu(double pasi)
{
    if (primesteGesturi())
        scrie(GesturiIncadrare::rotita(incadrareCurenta(), pasi));
}

void RamaIncadrare::mouseReleaseEvent(QMouseEvent *eveniment)
{
    if (!m_apasat) {
        eveniment->ignore();
        return;
    }
    m_apasat.reset();
    m_laInceputTragere.reset();
    actualizeazaCursor();
}

// Qt sends the second press as this event instead of a press, so m_apasat stays empty and moving
// before the release drags nothing.
void RamaIncadrare::mouseDoubleClickEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() != Qt::LeftButton || !primesteGesturi()) {
        eveniment->ignore();
        return;
    }
    revino();
}

void RamaIncadrare::revino()
{
    // Taken before the framing is cleared, as afterwards it would already be the destination. If a
    // reset is still running this is the place reached so far, so the new one goes on without a
    // jump.
    m_locDeLa = locImagine();
    if (m_schita.tip() == TipMedia::video) {
        // The film's entry goes directly; writing none does the same through the setter.
        m_schita.seteazaIncadrareFilm(m_retea, std::nullopt);
    } else if (const auto foto = m_schita.fotografiaAratata()) {
        m_schita.seteazaIncadrareFoto(foto->id, m_retea, std::nullopt);
    }
    // Starting a running animation has no effect, hence the stop. Stopping it midway does not emit
    // finished, so the new starting place is kept.
    m_revenire.stop();
    m_revenire.start();
}

// Works on the photo, scale and source size noted when the pointer came in, but reads the framing
// anew, so that successive events build on each other.
void RamaIncadrare::wheelEvent(QWheelEvent *eveniment)
{
    if (!primesteGesturi()) {
        eveniment->ignore();
        return;
    }
    // The handler does not use its argument, so null will do.
    if (!m_peste) {
        // A wheel event can come before the hover (the pointer already inside at creation).
        enterEvent(nullptr);
    }
    Incadrare curenta;
    if (m_fotoRotita) {
        // The photo of the moment the pointer came in, as it is now; gone, the event passes on.
        const QList<FotoSchita> fotografii = m_schita.listaFotografii();
        const auto foto = std::find_if(fotografii.begin(), fotografii.end(),
                                       [this](const FotoSchita &f) { return f.id == *m_fotoRotita; });
        if (foto == fotografii.end()) {
            eveniment->ignore();
            return;
        }
        curenta = m_schita.incadrareFoto(*foto, m_retea);
    } else {
        curenta = m_schita.incadrareFilm(m_retea);
    }
    Incadrare noua;
    // Pixel deltas, as touchpads send them, move the picture; plain wheel turns enlarge or shrink
    // it.
    if (!eveniment->pixelDelta().isNull()) {
        // No crop was there on entry, so there is nothing to move against; the event is still kept
        // from whatever lies behind.
        if (m_scaraRotita <= 0) {
            eveniment->accept();
            return;
        }
        noua = GesturiIncadrare::deruleaza(curenta, QPointF(eveniment->pixelDelta()), m_scaraRotita, m_sursaRotita);
    } else {
        // Qt reports 120 for a usual notch: 240 gives two steps, a fine wheel's 60 gives half a
        // step.
        noua = GesturiIncadrare::rotita(curenta, eveniment->angleDelta().y() / 120.0);
    }
    if (m_fotoRotita)
        m_schita.seteazaIncadrareFoto(*m_fotoRotita, m_retea, noua);
    else
        m_schita.seteazaIncadrareFilm(m_retea, noua);
    // Nothing behind the frame scrolls.
    eveniment->accept();
}

void RamaIncadrare::enterEvent(QEnterEvent *)
{
    m_peste = true;
    m_fotoRotita.reset();
    // Zero stands for no crop and makes wheelEvent() skip moving.
    m_scaraRotita = 0;
    if (m_schita.tip() == TipMedia::video) {
        if (const auto r = m_schita.decupajFilm(m_retea)) {
            m_scaraRotita = GesturiIncadrare::scara(width(), *r);
            m_sursaRotita = QSizeF(m_schita.video()->latime, m_schita.video()->inaltime);
        }
    } else if (const auto foto = m_schita.fotografiaAratata()) {
        m_fotoRotita = foto->id;
        if (const auto r = m_schita.decupajFoto(*foto, m_retea)) {
            m_scaraRotita = GesturiIncadrare::scara(width(), *r);
            m_sursaRotita = QSizeF(foto->intreaga->size());
        }
    }
    actualizeazaCursor();
}

void RamaIncadrare::leaveEvent(QEvent *)
{
    // The next wheel event after this takes its photo and scale afresh through enterEvent().
    m_peste = false;
    m_fotoRotita.reset();
    actualizeazaCursor();
}

bool RamaIncadrare::event(QEvent *eveniment)
{
    if (eveniment->type() == QEvent::NativeGesture)
        return ciupire(static_cast<QNativeGestureEvent *>(eveniment));
    return QWidget::event(eveniment);
}

bool RamaIncadrare::ciupire(QNativeGestureEvent *eveniment)
{
    switch (eveniment->gestureType()) {
    case Qt::BeginNativeGesture:
        // The starting framing is taken only at the first zoom event, so a gesture that never
        // zooms writes nothing.
        m_laInceputMarire.reset();
        m_ciupireTotala = 1;
        return true;
    case Qt::ZoomNativeGesture:
        if (!primesteGesturi())
            return false;
        if (!m_laInceputMarire) {
            m_laInceputMarire = incadrareCurenta();
            m_ciupireTotala = 1;
        }
        // Each event carries the growth since the previous one; the gesture's magnification is
        // their sum over 1.
        m_ciupireTotala += eveniment->value();
        // Applied to the framing at the start, because the total already holds the earlier steps:
        // growths of 0.1 and 0.05 give 1.15 times the start.
        scrie(GesturiIncadrare::mareste(*m_laInceputMarire, m_ciupireTotala));
        return true;
    case Qt::EndNativeGesture:
        m_laInceputMarire.reset();
        m_ciupireTotala = 1;
        return true;
    default:
        return QWidget::event(eveniment);
    }
}

#include "moc_ramaincadrare.cpp"
