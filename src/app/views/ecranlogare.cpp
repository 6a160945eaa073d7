/*
 * Draws the sign-in screen and its custom-painted button, and keeps both in step with the account
 * object. A click goes to intra(), which only starts the sign-in; progress and errors come back as
 * the account's change signals. Both signals lead to actualizeaza(), which rereads the whole state
 * instead of relying on which signal came. The button turns that state into a label, a spinner and
 * a scale, which paintEvent() reads on each repaint.
 */
#include "app/views/ecranlogare.h"

#include "server/contaplicatie.h"
#include "app/views/aspectprovizoriu.h"
#include "style/inelfocus.h"
#include "style/tema.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>


namespace {

constexpr QSize fataButon(300, 54);

// A small apple drawn in black, standing in for the platform's own symbol.
void deseneazaMar(QPainter &p, const QPointF &centru, qreal h)
{
    p.save();
    p.translate(centru);
    // The shape is laid out in units of a twentieth of h, around the origin. With h = 18 the
    // factor is 0.9, so the leaf's tip at -12 lands 10.8 above the centre and the foot at 10 lands
    // 9 below it.
    p.scale(h / 20.0, h / 20.0);
    QPainterPath corp;
    corp.moveTo(0, -5);
    corp.cubicTo(4, -8, 9, -6, 9, 0);
    corp.cubicTo(9, 5, 6, 10, 3, 10);
    corp.cubicTo(1.5, 10, 1, 9, 0, 9);
    corp.cubicTo(-1, 9, -1.5, 10, -3, 10);
    corp.cubicTo(-6, 10, -9, 5, -9, 0);
    corp.cubicTo(-9, -6, -4, -8, 0, -5);
    QPainterPath muscatura;
    // The ellipse reaches left to x = 7.3 while the body ends at 9, so the bite is 1.7 units deep
    // at its deepest.
    muscatura.addEllipse(QPointF(10.5, -1), 3.2, 3.4);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(corp.subtracted(muscatura));
    QPainterPath frunza;
    frunza.moveTo(0.5, -6.5);
    frunza.cubicTo(0.5, -10, 3, -12, 5, -12);
    frunza.cubicTo(5, -9, 3, -7, 0.5, -6.5);
    p.drawPath(frunza);
    p.restore();
}

} // namespace

ButonApple::ButonApple(QWidget *parinte)
    : QAbstractButton(parinte)
    , m_animatie(new QVariantAnimation(this))
    , m_rotire(new QTimer(this))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    m_animatie->setDuration(120);
    m_animatie->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step stores the scale that paintEvent() applies, so the widget's geometry
    // never changes and the layout around it stays still.
    connect(m_animatie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scara = v.toReal();
        update();
    });
    m_rotire->setInterval(80);
    connect(m_rotire, &QTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees make a full turn, at 80 ms each a little under a second.
        m_unghiRotire = (m_unghiRotire + 30) % 360;
        update();
    });
    setAccessibleName(text());
}

// QAbstractButton::text() is not virtual, so this hides it: the wording follows m_seLogheaza and
// not setText(). That is why the accessible name is set by hand here and again at each change of
// state.
QString ButonApple::text() const
{
    return m_seLogheaza ? QStringLiteral("Se deschide Apple…") : QStringLiteral("Continuă cu Apple");
}

QSize ButonApple::sizeHint() const
{
    // Room for the face at its hover scale and for the focus ring around it.
    const int inel = 2 * int(std::ceil(InelFocus::intindere));
    // Painting is clipped to the widget, so the hint must hold the enlarged face. 300 by 54 at
    // 1.02 gives 306 by 55 after truncation, then 308 by 57 with the margin, before the ring's
    // share.
    return {int(fataButon.width() * 1.02) + 2 + inel, int(fataButon.height() * 1.02) + 2 + inel};
}

void ButonApple::setSeLogheaza(bool seLogheaza)
{
    if (m_seLogheaza == seLogheaza)
        return;
    m_seLogheaza = seLogheaza;
    // One sign-in at a time.
    setEnabled(!seLogheaza);
    if (seLogheaza)
        m_rotire->start();
    else
        m_rotire->stop();
    // Must follow the change of m_seLogheaza, since text() reads it.
    setAccessibleName(text());
    animaScara();
    update();
}

void ButonApple::setPeste(bool peste)
{
    if (m_peste == peste)
        return;
    m_peste = peste;
    animaScara();
    update();
}

void ButonApple::animaScara()
{
    // The button grows only when hovered and idle. If the pointer is still over it when a sign-in
    // ends, it grows again from 1.
    const qreal tinta = (m_peste && !m_seLogheaza) ? 1.02 : 1.0;
    if (m_seLogheaza) {
        // The scale drops at once while signing in.
        m_animatie->stop();
        // Stopping the animation sends no last value, so the scale is reset here; the callers
        // repaint afterwards.
        m_scara = 1;
        return;
    }
    // start() does nothing on a running animation, so it is stopped first. Starting from the
    // current scale lets a quick leave and re-enter turn back midway without a jump.
    m_animatie->stop();
    m_animatie->setStartValue(m_scara);
    m_animatie->setEndValue(tinta);
    m_animatie->start();
}

void ButonApple::enterEvent(QEnterEvent *e)
{
    setPeste(true);
    QAbstractButton::enterEvent(e);
}

void ButonApple::leaveEvent(QEvent *e)
{
    setPeste(false);
    QAbstractButton::leaveEvent(e);
}

void ButonApple::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // QRect::center() gives whole pixels, 28 for a height of 57, and the added half reaches the
    // true middle, 28.5. With the origin there, the scale grows the face evenly on all sides.
    p.translate(rect().center() + QPointF(0.5, 0.5));
    p.scale(m_scara, m_scara);
    const QRectF fata(-fataButon.width() / 2.0, -fataButon.height() / 2.0, fataButon.width(), fataButon.height());
    QColor alb(Qt::white);
    alb.setAlphaF(m_peste ? 1.0 : 0.94);
    p.setPen(Qt::NoPen);
    p.setBrush(alb);
    p.drawRoundedRect(fata, 12, 12);
    if (InelFocus::arata(this))
        InelFocus::deseneaza(p, fata, 12);

    const QFont font = AspectProvizoriu::sistem(17, QFont::DemiBold, 0.6);
    const QFontMetricsF fm(font);
    const QString t = text();
    constexpr qreal icoana = 18;
    constexpr qreal spatiu = 10;
    const qreal latime = icoana + spatiu + fm.horizontalAdvance(t);
    // Icon, gap and text are centred as one group. A text 150 wide makes the group 178, so it
    // starts at -89 and the text at -61.
    const qreal x0 = -latime / 2;
    if (m_seLogheaza) {
        QPen creion(Qt::black, 2);
        creion.setCapStyle(Qt::RoundCap);
        p.setPen(creion);
        p.setBrush(Qt::NoBrush);
        // Fills the same 18-wide slot as the apple, with 2 free on each side, so the text keeps
        // its offset from the icon in both states.
        const QRectF cerc(x0 + 2, -7, 14, 14);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the negated angle makes
        // the 270-degree arc turn clockwise as m_unghiRotire grows.
        p.drawArc(cerc, -m_unghiRotire * 16, 270 * 16);
    } else {
        deseneazaMar(p, QPointF(x0 + icoana / 2, -1), icoana);
    }
    p.setPen(Qt::black);
    p.setFont(font);
    // The 2 extra units keep rounding of the measured width from cutting the last letter.
    p.drawText(QRectF(x0 + icoana + spatiu, fata.top(), fm.horizontalAdvance(t) + 2, fata.height()),
               Qt::AlignVCenter | Qt::AlignLeft, t);
}

EcranLogare::EcranLogare(ContAplicatie &cont, QWidget *parinte)
    : FundalPuncte(parinte)
    , m_cont(cont)
    , m_buton(new ButonApple)
    , m_mesaj(new QLabel)
{
    setMinimumSize(1280, 800);
    AspectProvizoriu::aplicaTema(this);

    auto *iconita = new QLabel;
    iconita->setPixmap(pictogramaAplicatiei(112, qApp->devicePixelRatio()));
    // The label holds only a picture, so screen readers need the name given here.
    iconita->setAccessibleName(QStringLiteral("Corvalina Dezido"));
    iconita->setFixedSize(112, 112);
    auto *umbra = new QGraphicsDropShadowEffect(iconita);
    umbra->setColor(QColor(0, 0, 0, int(0.35 * 255)));
    umbra->setBlurRadius(18 * 2);
    umbra->setOffset(0, 8);
    iconita->setGraphicsEffect(umbra);

    auto *titlu = new QLabel(QStringLiteral("Corvalina Dezido"));
    QFont fTitlu = AspectProvizoriu::afacad(38, QFont::DemiBold);
    fTitlu.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    titlu->setFont(fTitlu);

    auto *explicatie =
        new QLabel(QStringLiteral("Intră cu contul tău Apple. Aplicația nu îți cere nicio parolă și nu păstrează niciuna."));
    explicatie->setFont(AspectProvizoriu::sistem(16, QFont::Normal, 0.8));
    explicatie->setWordWrap(true);
    explicatie->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    explicatie->setFixedWidth(440);
    // A wrapped label's height depends on its width and font, so it is measured after both are
    // set. It can stay fixed because this text does not change.
    explicatie->setFixedHeight(explicatie->heightForWidth(440));
    QPalette stins = explicatie->palette();
    stins.setColor(QPalette::WindowText, AspectProvizoriu::culoareTextStins());
    explicatie->setPalette(stins);

    // The account's sentence, verbatim and as plain text; the box keeps its height when empty so
    // nothing above it moves when an error appears.
    m_mesaj->setTextFormat(Qt::PlainText);
    m_mesaj->setFont(AspectProvizoriu::sistem(14, QFont::Normal, 0.8));
    m_mesaj->setWordWrap(true);
    m_mesaj->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_mesaj->setFixedWidth(440);
    m_mesaj->setMinimumHeight(44);
    QPalette chihlimbar = m_mesaj->palette();
    chihlimbar.setColor(QPalette::WindowText, QColor(243, 161, 73));
    m_mesaj->setPalette(chihlimbar);

    auto *coloana = new QVBoxLayout;
    coloana->setSpacing(0);
    coloana->setContentsMargins(48, 48, 48, 48);
    coloana->addWidget(iconita, 0, Qt::AlignHCenter);
    coloana->addSpacing(28);
    coloana->addWidget(titlu, 0, Qt::AlignHCenter);
    coloana->addSpacing(18);
    coloana->addWidget(explicatie, 0, Qt::AlignHCenter);
    coloana->addSpacing(44);
    coloana->addWidget(m_buton, 0, Qt::AlignHCenter);
    coloana->addSpacing(26);
    coloana->addWidget(m_mesaj, 0, Qt::AlignHCenter);

    // Installing this layout on the screen also gives the widgets created without a parent, such
    // as m_buton and m_mesaj, their parent and owner.
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addStretch();
    exterior->addLayout(coloana);
    exterior->addStretch();

    connect(m_buton, &QAbstractButton::clicked, this, &EcranLogare::intra);
    connect(&m_cont, &ContAplicatie::seLogheazaChanged, this, &EcranLogare::actualizeaza);
    connect(&m_cont, &ContAplicatie::problemaChanged, this, &EcranLogare::actualizeaza);
    // Picks up a sign-in already running or an error already set before this screen existed, for
    // which no signal will come.
    actualizeaza();
}

void EcranLogare::actualizeaza()
{
    m_buton->setSeLogheaza(m_cont.seLogheaza());
    // The text must be set before the height is measured, or the box would be sized for the
    // previous message.
    m_mesaj->setText(m_cont.problema());
    // A long sentence wraps and the box grows downward; empty, it keeps its 44.
    m_mesaj->setFixedHeight(std::max(44, m_mesaj->heightForWidth(440)));
}

void EcranLogare::intra()
{
    // The button is disabled during a sign-in, but intra() checks the account itself, so another
    // caller cannot start a second one either.
    if (m_cont.seLogheaza())
        return;
    // Nothing waits for the sign-in: its outcome is read from the account's flags.
    m_cont.intraCuApple(m_firme);
}

#include "moc_ecranlogare.cpp"
