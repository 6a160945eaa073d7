/*
 * Draws the TikTok posting form and keeps it in step with a StareEcranTikTok. The widgets are
 * built once, in the constructor and the functions it calls, and stay in the layout;
 * reimprospateaza then shows, hides and fills them according to the phase. Control runs in a
 * circle: a widget calls a setter of the state, the state emits a signal, and that signal runs
 * reimprospateaza, which writes the values back with signals blocked or only when they differ, so
 * the circle ends. The cover and the account picture arrive later through detached coroutines,
 * which check that the view still exists.
 */
#include "publishing/views/vederetiktok.h"

#include "platform/browser.h"
#include "publishing/views/redarefilm.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

namespace {

using VizibilitateVedereTikTok = PublicareTikTok::Vizibilitate;
using TipFazaTikTok = StareEcranTikTok::Faza::Tip;

QColor estompatTikTok()
{
    return Tema::textSecundar().rezolva(true);
}

QColor suprafataTikTok()
{
    return Tema::caseta().rezolva(true);
}

QColor rosuTikTok()
{
    return QColor(255, 69, 58);
}

// The size is in pixels, not points, so the fixed measures of the window fit whatever the screen's
// resolution. The spacing is absolute too: 0.9 adds just under one pixel between letters at any
// size.
QFont fontTikTok(int pixeli, QFont::Weight greutate = QFont::Normal, double spatiere = 0.9)
{
    QFont f;
    f.setPixelSize(pixeli);
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spatiere);
    return f;
}

// Sets the three roles that labels, buttons and text fields draw their text with, so one call
// suits each kind of widget. It starts from the widget's own palette, which keeps its other
// colours, and can be repeated when the colour changes.
void coloreazaTikTok(QWidget *w, const QColor &culoare)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, culoare);
    p.setColor(QPalette::ButtonText, culoare);
    p.setColor(QPalette::Text, culoare);
    w->setPalette(p);
}

// Body style 14, note style 13; "full height": the text wraps and is never cut.
QLabel *etichetaTikTok(const QString &text, int pixeli, const QColor &culoare, QWidget *parinte,
                       QFont::Weight greutate = QFont::Normal)
{
    auto *e = new QLabel(text, parinte);
    // Account names and error sentences come from outside, so their text must not be read as HTML.
    e->setTextFormat(Qt::PlainText);
    e->setWordWrap(true);
    e->setFont(fontTikTok(pixeli, greutate));
    // An invalid colour, as QColor() gives, means that the label keeps the colour it inherits.
    if (culoare.isValid())
        coloreazaTikTok(e, culoare);
    return e;
}

QLabel *titluSectiuneTikTok(const QString &text, QWidget *parinte)
{
    auto *e = new QLabel(text, parinte);
    e->setTextFormat(Qt::PlainText);
    e->setFont(fontTikTok(13, QFont::DemiBold, 2));
    coloreazaTikTok(e, estompatTikTok());
    return e;
}

QCheckBox *comutatorTikTok(const QString &text, QWidget *parinte)
{
    auto *c = new QCheckBox(text, parinte);
    c->setFont(fontTikTok(14));
    return c;
}

// A press on the label of a wrapped checkbox ticks it, as on a checkbox's own text.
class ClicEtichetaTikTok : public QObject
{
public:
    // The label is passed as the parent, so the filter is deleted together with the label it
    // watches.
    ClicEtichetaTikTok(QCheckBox *bifa, QObject *parinte)
        : QObject(parinte), m_bifa(bifa)
    {
    }

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override
    {
        if (eveniment->type() == QEvent::MouseButtonRelease && m_bifa->isEnabled()) {
            // click() also emits toggled, so the choice reaches the state by the same path as a
            // click on the box itself.
            m_bifa->click();
            return true;
        }
        return QObject::eventFilter(obiect, eveniment);
    }

private:
    QCheckBox *m_bifa;
};

// A checkbox whose long label wraps instead of widening the window; the label is its name.
QCheckBox *bifaLungaTikTok(const QString &text, QWidget *parinte, QVBoxLayout *unde)
{
    auto *rand = new QHBoxLayout;
    rand->setSpacing(6);
    auto *bifa = new QCheckBox(parinte);
    // The box has no text of its own, so without this name a screen reader would have nothing to
    // announce.
    bifa->setAccessibleName(text);
    auto *eticheta = etichetaTikTok(text, 14, QColor(), parinte);
    eticheta->installEventFilter(new ClicEtichetaTikTok(bifa, eticheta));
    eticheta->setBuddy(bifa);
    // Keeps the box beside the first line when the label wraps to several.
    rand->addWidget(bifa, 0, Qt::AlignTop);
    rand->addWidget(eticheta, 1);
    unde->addLayout(rand);
    return bifa;
}

// The consent line read as Markdown, its links in the window's accent (the reader would give them
// the application palette's link colour). The source is ours, never a server's.
QString acordInAccentTikTok(const QString &markdown)
{
    QTextDocument document;
    document.setMarkdown(markdown);
    QTextCursor cursor(&document);
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor())
                continue;
            // Starting from the fragment's own format keeps the link's address; a fresh format
            // would leave coloured text that cannot be clicked.
            QTextCharFormat format = fragment.charFormat();
            format.setForeground(culoareSRGB(243.0 / 255, 161.0 / 255, 73.0 / 255));
            cursor.setPosition(fragment.position());
            // KeepAnchor turns the move into a selection: a fragment at position 34 with length 38
            // selects 34 to 72.
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return document.toHtml();
}

// Dims a widget through a graphics effect, or restores it at 1 and above. The widget owns its
// effect: setting null deletes it and lets the widget paint directly again, and an effect already
// present is reused with a new opacity.
void opacitateTikTok(QWidget *w, double opacitate)
{
    auto *efect = qobject_cast<QGraphicsOpacityEffect *>(w->graphicsEffect());
    if (opacitate >= 1) {
        if (efect)
            w->setGraphicsEffect(nullptr);
        return;
    }
    if (!efect) {
        efect = new QGraphicsOpacityEffect(w);
        w->setGraphicsEffect(efect);
    }
    efect->setOpacity(opacitate);
}

} // namespace

// The drawn glyphs of the window: warning, done, waiting, play.
class SimbolTikTok : public QWidget
{
public:
    enum class Fel { avertisment, gata, asteptare, redare };

    SimbolTikTok(Fel fel, int latura, QColor culoare, QWidget *parinte)
        : QWidget(parinte), m_fel(fel), m_culoare(std::move(culoare))
    {
        setFixedSize(latura, latura);
        // Lets a click pass through the glyph, which matters for the play triangle lying on top of
        // its button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for half the pen's width, so strokes are not cut at the edge. A
        // side of 22 gives a square of 19 and a pen of 22 / 11 = 2 pixels.
        const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        QPen creion(m_culoare, std::max(1.5, width() / 11.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        switch (m_fel) {
        case Fel::avertisment: {
            QPainterPath triunghi;
            triunghi.moveTo(r.center().x(), r.top());
            triunghi.lineTo(r.right(), r.bottom());
            triunghi.lineTo(r.left(), r.bottom());
            triunghi.closeSubpath();
            p.setPen(creion);
            p.drawPath(triunghi);
            p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.38),
                       QPointF(r.center().x(), r.top() + r.height() * 0.68));
            // With a round cap a single point comes out as a dot as wide as the pen: the foot of
            // the exclamation mark.
            p.drawPoint(QPointF(r.center().x(), r.top() + r.height() * 0.84));
            break;
        }
        case Fel::gata:
            p.setPen(Qt::NoPen);
            p.setBrush(m_culoare);
            p.drawEllipse(r);
            // The same dark colour that EcranTikTok gives the window, so the tick looks cut out of
            // the disc.
            creion.setColor(QColor(26, 25, 23));
            p.setPen(creion);
            p.drawPolyline(QPolygonF({QPointF(r.left() + r.width() * 0.28, r.top() + r.height() * 0.52),
                                      QPointF(r.left() + r.width() * 0.44, r.top() + r.height() * 0.68),
                                      QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.36)}));
            break;
        case Fel::asteptare:
            p.setPen(creion);
            p.drawEllipse(r.adjusted(0, 0, -r.width() * 0.2, -r.height() * 0.2));
            {
                // The clock takes the upper left 80 % of the square, which frees the lower right
                // corner for the question mark. With a side of 22 the clock is 15.2 wide.
                const QRectF ceas = r.adjusted(0, 0, -r.width() * 0.2, -r.height() * 0.2);
                p.drawLine(ceas.center(), QPointF(ceas.center().x(), ceas.top() + ceas.height() * 0.25));
                p.drawLine(ceas.center(), QPointF(ceas.right() - ceas.width() * 0.3, ceas.center().y()));
                p.setFont(fontTikTok(int(r.height() * 0.45), QFont::Bold, 0));
                p.drawText(QRectF(r.center(), r.bottomRight()), Qt::AlignCenter, QStringLiteral("?"));
            }
            break;
        case Fel::redare: {
            QPainterPath triunghi;
            triunghi.moveTo(r.left() + r.width() * 0.2, r.top());
            triunghi.lineTo(r.right(), r.center().y());
            triunghi.lineTo(r.left() + r.width() * 0.2, r.bottom());
            triunghi.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(m_culoare);
            p.drawPath(triunghi);
            break;
        }
        }
    }

private:
    Fel m_fel;
    QColor m_culoare;
};

// A small spinner that turns only while it is shown.
class RotitaTikTok : public QWidget
{
public:
    explicit RotitaTikTok(QWidget *parinte)
        : QWidget(parinte)
    {
        setFixedSize(18, 18);
        m_ceas.setInterval(80);
        QObject::connect(&m_ceas, &QTimer::timeout, this, [this] {
            // Twelve steps of 30° at 80 ms each make a full turn in 0.96 s.
            m_unghi = (m_unghi + 30) % 360;
            update();
        });
    }

protected:
    // Tying the timer to show and hide means that reimprospateaza only has to change visibility,
    // and a hidden spinner causes no wake-ups.
    void showEvent(QShowEvent *) override { m_ceas.start(); }
    void hideEvent(QHideEvent *) override { m_ceas.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(estompatTikTok(), 2, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree and grow anticlockwise, so the minus makes the arc
        // turn clockwise. It spans 270° and leaves a quarter open.
        p.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -m_unghi * 16, 270 * 16);
    }

private:
    QTimer m_ceas;
    int m_unghi = 0;
};

// The 56-point circle of the account: its picture when one could be loaded, the plain circle
// while it loads or when it cannot, and a person glyph when the account has no picture.
class AvatarTikTok : public QWidget
{
public:
    explicit AvatarTikTok(QWidget *parinte)
        : QWidget(parinte)
    {
        setFixedSize(56, 56);
    }

    // When a picture is given it is drawn and `cuPersoana` has no effect; without one, true draws
    // the person and false leaves the plain circle.
    void seteaza(bool cuPersoana, std::optional<QImage> imagine)
    {
        m_cuPersoana = cuPersoana;
        m_imagine = std::move(imagine);
        update();
    }
    bool arePoza() const { return m_imagine.has_value(); }
    bool arePersoana() const { return m_cuPersoana; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath cerc;
        cerc.addEllipse(QRectF(rect()));
        p.setClipPath(cerc);
        p.fillRect(rect(), suprafataTikTok());
        if (m_imagine) {
            // Scales until the picture covers the circle, and the offset below centres what sticks
            // out: 200 × 100 becomes 112 × 56 and is drawn from x = -28.
            const QImage umplut = m_imagine->scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawImage(QPointF((width() - umplut.width()) / 2.0, (height() - umplut.height()) / 2.0), umplut);
        } else if (m_cuPersoana) {
            p.setPen(Qt::NoPen);
            p.setBrush(estompatTikTok());
            const QPointF c = QRectF(rect()).center();
            // The centre is (28, 28), so the head is a circle around (28, 23) and the shoulders a
            // rounded bar from y = 30.5 to 39.5.
            p.drawEllipse(QPointF(c.x(), c.y() - 5), 5.5, 5.5);
            p.drawRoundedRect(QRectF(c.x() - 9.5, c.y() + 2.5, 19, 9), 4.5, 4.5);
        }
    }

private:
    bool m_cuPersoana = true;
    std::optional<QImage> m_imagine;
};

// The 9:16 film preview: black, the cover frame filling it, and the play button; once play is
// pressed, the player.
class PrevizualizareTikTok : public QWidget
{
public:
    PrevizualizareTikTok(QString fisier, std::function<void()> laRedare, QWidget *parinte)
        : QWidget(parinte), m_fisier(std::move(fisier))
    {
        // 220 × 16 / 9 is 391.1, hence the height.
        setFixedSize(220, 391);
        m_buton = new QPushButton(this);
        m_buton->setObjectName(QStringLiteral("redare"));
        m_buton->setAccessibleName(QStringLiteral("Redă filmul"));
        m_buton->setToolTip(QStringLiteral("Redă filmul"));
        m_buton->setFixedSize(60, 60);
        m_buton->setFlat(true);
        m_buton->setCursor(Qt::PointingHandCursor);
        m_buton->setStyleSheet(QStringLiteral("QPushButton { background: rgba(0,0,0,140); border: none; border-radius: 30px; }"
                                              "QPushButton:focus { border: 2px solid rgb(243,161,73); }"));
        m_buton->move((width() - 60) / 2, (height() - 60) / 2);
        auto *triunghi = new SimbolTikTok(SimbolTikTok::Fel::redare, 22, hartie(), m_buton);
        // Centred would be (60 - 22) / 2 = 19; the triangle sits 2 pixels further right because
        // its mass lies on its left side.
        triunghi->move(21, 19);
        QObject::connect(m_buton, &QPushButton::clicked, this, [this, laRedare] {
            // At most one player exists at a time; the pointer is a QPointer, so it turns null by
            // itself if the player is deleted.
            if (m_redare)
                return;
            m_redare = new RedareFilm(m_fisier, this);
            // One pixel is left free on each side so that the outline painted by this widget stays
            // visible around the player.
            m_redare->setGeometry(rect().adjusted(1, 1, -1, -1));
            m_buton->hide();
            // A child added to a widget that is already visible stays hidden until it is shown,
            // and RedareFilm starts playing when first shown.
            m_redare->show();
            update();
            if (laRedare)
                laRedare();
        });
    }

    void seteazaCoperta(const std::optional<QImage> &coperta)
    {
        m_coperta = coperta;
        update();
    }
    QPushButton *buton() const { return m_buton; }
    RedareFilm *redare() const { return m_redare; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        p.setClipPath(forma);
        p.fillRect(rect(), Qt::black);
        // Once the player exists the cover is left out, so it cannot appear around a film that
        // does not fill the frame.
        if (m_coperta && !m_redare) {
            const QImage umplut = m_coperta->scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawImage(QPointF((width() - umplut.width()) / 2.0, (height() - umplut.height()) / 2.0), umplut);
        }
        // The clip follows the same path as the outline and would cut off the outer half of its
        // line.
        p.setClipping(false);
        p.setPen(QPen(QBrush(Tema::luciu(QRectF(rect()))), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(forma);
    }

private:
    QString m_fisier;
    QPushButton *m_buton = nullptr;
    QPointer<RedareFilm> m_redare;
    std::optional<QImage> m_coperta;
};

QColor VedereTikTok::accent()
{
    static const QColor culoare = culoareSRGB(243.0 / 255, 161.0 / 255, 73.0 / 255);
    return culoare;
}

QString VedereTikTok::etichetaVizibilitate(std::optional<PublicareTikTok::Vizibilitate> vizibilitate)
{
    // No audience is chosen in advance: until the user picks one, the button shows the invitation.
    if (!vizibilitate)
        return QStringLiteral("Alege…");
    switch (*vizibilitate) {
    case VizibilitateVedereTikTok::toti: return QStringLiteral("Toată lumea");
    case VizibilitateVedereTikTok::prieteni: return QStringLiteral("Prietenii (vă urmăriți reciproc)");
    case VizibilitateVedereTikTok::urmaritori: return QStringLiteral("Urmăritorii");
    case VizibilitateVedereTikTok::doarEu: return QStringLiteral("Doar eu");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QString VedereTikTok::textCont(const PublicareTikTok::InfoCont &info)
{
    // Without a user name the separator and the "@" would stand alone, so only the display name is
    // shown.
    if (info.utilizator.isEmpty())
        return info.nume;
    return info.nume + QStringLiteral("  ·  @") + info.utilizator;
}

// Returns Markdown, which acordInAccentTikTok turns into HTML. The brand policy is named only when
// both flags are set, because the sponsored tick can stay set in the state while the commercial
// switch is off.
QString VedereTikTok::textAcord(bool comercial, bool sponsorizat)
{
    // Fully encoded, so the address holds no space that would break the Markdown link.
    const QString muzica = QStringLiteral("[Confirmarea de utilizare a muzicii](")
                           + PublicareTikTok::adresaMuzica().toString(QUrl::FullyEncoded) + QLatin1Char(')');
    const QString brand = QStringLiteral("[Politica pentru conținut de brand](")
                          + PublicareTikTok::adresaPoliticaBrand().toString(QUrl::FullyEncoded) + QLatin1Char(')');
    if (comercial && sponsorizat)
        return QStringLiteral("Prin postare ești de acord cu ") + brand + QStringLiteral(" și cu ") + muzica
               + QStringLiteral(" TikTok.");
    return QStringLiteral("Prin postare ești de acord cu ") + muzica + QStringLiteral(" TikTok.");
}

QString VedereTikTok::textContor(const QString &text)
{
    // UTF-16 units, as TikTok counts; no digit grouping.
    return QString::number(text.size()) + QStringLiteral(" din 2.200 de caractere");
}

// `inchide` may be empty, in which case the closing buttons do nothing. An empty `deschide` falls
// back to the system browser; passing one lets a caller receive the links instead. The view shares
// ownership of the state, so the state outlives the window's own pointer to it for as long as the
// view exists.
VedereTikTok::VedereTikTok(std::shared_ptr<StareEcranTikTok> stare, std::function<void()> inchide, QWidget *parinte,
                           Deschide deschide)
    : QWidget(parinte)
    , m_stare(std::move(stare))
    , m_inchide(std::move(inchide))
    , m_deschide(deschide ? std::move(deschide) : Deschide([](const QUrl &u) { Browser::deschide(u); }))
{
    // The palette is set before any child is built, because the helpers that colour a child start
    // from the palette it inherits here.
    setPalette(Tema::paletaIntunecata(palette()));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Tema::fundal().rezolva(true));
    paleta.setColor(QPalette::Link, accent());
    paleta.setColor(QPalette::Highlight, accent());
    setPalette(paleta);
    setAutoFillBackground(true);
    setFont(fontTikTok(14));
    // Lets the view itself hold the focus, so that keyPressEvent gets Enter and Escape even when
    // no field is active.
    setFocusPolicy(Qt::StrongFocus);

    auto *asezare = new QVBoxLayout(this);
    asezare->setContentsMargins(40, 44, 40, 32);
    asezare->setSpacing(28);
    asezare->addWidget(construiesteAntet());

    // The reading row.
    m_citire = new QWidget(this);
    {
        auto *rand = new QHBoxLayout(m_citire);
        rand->setContentsMargins(0, 40, 0, 40);
        rand->setSpacing(14);
        rand->addStretch();
        rand->addWidget(new RotitaTikTok(m_citire));
        rand->addWidget(etichetaTikTok(QStringLiteral("Se citesc datele contului TikTok…"), 14, estompatTikTok(), m_citire));
        rand->addStretch();
    }
    asezare->addWidget(m_citire);

    // The warning row.
    m_avertisment = new QWidget(this);
    {
        auto *rand = new QHBoxLayout(m_avertisment);
        rand->setContentsMargins(0, 24, 0, 24);
        rand->setSpacing(14);
        rand->addWidget(new SimbolTikTok(SimbolTikTok::Fel::avertisment, 22, accent(), m_avertisment), 0, Qt::AlignTop);
        m_textAvertisment = etichetaTikTok(QString(), 14, QColor(), m_avertisment);
        rand->addWidget(m_textAvertisment, 1);
    }
    asezare->addWidget(m_avertisment);

    asezare->addWidget(construiesteFormular());

    // The sent section.
    m_gata = new QWidget(this);
    {
        auto *coloana = new QVBoxLayout(m_gata);
        coloana->setContentsMargins(0, 12, 0, 12);
        coloana->setSpacing(16);
        auto *rand = new QHBoxLayout;
        rand->setSpacing(14);
        rand->addWidget(new SimbolTikTok(SimbolTikTok::Fel::gata, 22, accent(), m_gata));
        rand->addWidget(etichetaTikTok(QStringLiteral("Filmul a plecat pe TikTok"), 16, QColor(), m_gata, QFont::DemiBold), 1);
        coloana->addLayout(rand);
        m_textGata = etichetaTikTok(QString(), 14, estompatTikTok(), m_gata);
        coloana->addWidget(m_textGata);
        m_deschidePeTikTok = new QPushButton(QStringLiteral("Deschide pe TikTok"), m_gata);
        connect(m_deschidePeTikTok, &QPushButton::clicked, this, [this] {
            // The link is read from the phase at the moment of the click, because this button is
            // built long before a post exists.
            if (m_stare->faza().link)
                m_deschide(*m_stare->faza().link);
        });
        coloana->addWidget(m_deschidePeTikTok, 0, Qt::AlignLeft);
    }
    asezare->addWidget(m_gata);

    // The not-confirmed section.
    m_neconfirmat = new QWidget(this);
    {
        // At most 600 wide: a row gives the column its width, so wrapped lines get their height.
        auto *interior = new QWidget(m_neconfirmat);
        interior->setMaximumWidth(600);
        auto *randExterior = new QHBoxLayout(m_neconfirmat);
        randExterior->setContentsMargins(0, 0, 0, 0);
        randExterior->addWidget(interior, 1);
        randExterior->addStretch(0);
        auto *coloana = new QVBoxLayout(interior);
        coloana->setContentsMargins(0, 12, 0, 12);
        coloana->setSpacing(16);
        auto *rand = new QHBoxLayout;
        rand->setSpacing(14);
        rand->addWidget(new SimbolTikTok(SimbolTikTok::Fel::asteptare, 22, accent(), interior));
        rand->addWidget(etichetaTikTok(QStringLiteral("TikTok n-a confirmat încă postarea"), 16, QColor(), interior,
                                       QFont::DemiBold), 1);
        coloana->addLayout(rand);
        coloana->addWidget(etichetaTikTok(
            QStringLiteral("Filmul a fost trimis, dar TikTok n-a spus în 5 minute dacă l-a publicat, așa că postarea "
                           "rămâne nebifată."),
            14, estompatTikTok(), interior));
        coloana->addWidget(etichetaTikTok(
            QStringLiteral("Uită-te pe profilul TikTok înainte să o trimiți din nou, ca să nu apară de două ori."), 14,
            estompatTikTok(), interior));
    }
    asezare->addWidget(m_neconfirmat);

    asezare->addWidget(construiesteSubsol());
    asezare->addStretch(1);

    StilGrafit::aplica(this);

    StareEcranTikTok *s = m_stare.get();
    // The view is the receiver, so these connections end with it; the state can live on with a
    // send that is still running.
    connect(s, &StareEcranTikTok::fazaSchimbata, this, &VedereTikTok::reimprospateaza);
    connect(s, &StareEcranTikTok::infoSchimbata, this, &VedereTikTok::reimprospateaza);
    connect(s, &StareEcranTikTok::textSchimbat, this, &VedereTikTok::reimprospateaza);
    connect(s, &StareEcranTikTok::vizibilitateSchimbata, this, &VedereTikTok::reimprospateaza);
    connect(s, &StareEcranTikTok::comutatoareSchimbate, this, &VedereTikTok::reimprospateaza);
    // The labels were created empty and the sections visible, so this first pass must run before
    // the view is shown.
    reimprospateaza();
}

QWidget *VedereTikTok::construiesteAntet()
{
    auto *antet = new QWidget(this);
    auto *rand = new QHBoxLayout(antet);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(18);
    m_avatar = new AvatarTikTok(antet);
    rand->addWidget(m_avatar);
    auto *coloana = new QVBoxLayout;
    coloana->setSpacing(8);
    auto *titlu = new QLabel(QStringLiteral("Postezi pe TikTok"), antet);
    QFont f = fontAfacad(26, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    titlu->setFont(f);
    coloreazaTikTok(titlu, hartie());
    coloana->addWidget(titlu);
    m_cont = etichetaTikTok(QString(), 14, accent(), antet);
    coloana->addWidget(m_cont);
    rand->addLayout(coloana, 1);
    return antet;
}

// Wraps `continut`, built without a parent, into a titled block that takes ownership of it. An
// empty title adds no label, so the content starts at the top.
QWidget *VedereTikTok::sectiune(const QString &titlu, QWidget *continut, int spatiu)
{
    auto *s = new QWidget(this);
    auto *coloana = new QVBoxLayout(s);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(spatiu);
    if (!titlu.isEmpty())
        coloana->addWidget(titluSectiuneTikTok(titlu, s));
    continut->setParent(s);
    coloana->addWidget(continut);
    return s;
}

QWidget *VedereTikTok::construiesteFormular()
{
    m_formular = new QWidget(this);
    auto *rand = new QHBoxLayout(m_formular);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(32);

    // Preview column.
    auto *stanga = new QVBoxLayout;
    stanga->setSpacing(12);
    // The callback records in m_reda that the user pressed play.
    m_previzualizare = new PrevizualizareTikTok(m_stare->plecare().video.fisier, [this] { m_reda = true; }, m_formular);
    stanga->addWidget(m_previzualizare);
    m_durata = etichetaTikTok(QString(), 13, estompatTikTok(), m_formular);
    // As wide as the preview, so a long sentence wraps below the film instead of widening the
    // column.
    m_durata->setFixedWidth(220);
    stanga->addWidget(m_durata);
    stanga->addStretch(1);
    rand->addLayout(stanga);

    // Fields column.
    auto *campuri = new QVBoxLayout;
    campuri->setSpacing(26);

    auto *text = new QWidget;
    {
        auto *c = new QVBoxLayout(text);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(12);
        m_text = new QPlainTextEdit(text);
        m_text->setAccessibleName(QStringLiteral("Textul"));
        // Tab leaves the field instead of typing a tab character, so the form can be walked
        // through from the keyboard.
        m_text->setTabChangesFocus(true);
        m_text->setFixedHeight(130);
        QFont f;
        f.setPixelSize(14);
        m_text->setFont(f);
        m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_text->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgba(0,0,0,64); border: 1px solid rgba(255,255,255,20);"
                                             " border-radius: 10px; padding: 12px; color: rgb(237,231,220);"
                                             " selection-background-color: rgb(243,161,73); }"
                                             "QPlainTextEdit:focus { border: 1px solid rgba(243,161,73,160); }"));
        // Filled before the connection below is made, so that showing the initial text is not
        // reported back as an edit.
        m_text->setPlainText(m_stare->text());
        // Typing comes back through textSchimbat to reimprospateaza, which finds the two texts
        // equal and leaves the field, and with it the cursor, alone.
        connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_stare->seteazaText(m_text->toPlainText()); });
        c->addWidget(m_text);
        m_contor = etichetaTikTok(QString(), 13, estompatTikTok(), text);
        c->addWidget(m_contor);
    }
    auto *secText = sectiune(QString(), text, 12);
    // The cast relies on sectiune building a QVBoxLayout; position 0 puts the title above the
    // field.
    static_cast<QVBoxLayout *>(secText->layout())->insertWidget(0, titluSectiuneTikTok(QStringLiteral("TEXTUL"), secText));
    campuri->addWidget(secText);

    m_public = new QToolButton;
    m_public->setAccessibleName(QStringLiteral("Cine vede filmul"));
    m_public->setFont(fontTikTok(14));
    m_public->setPopupMode(QToolButton::InstantPopup);
    m_public->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_public->setStyleSheet(QStringLiteral("QToolButton { background: rgb(38,36,33); color: rgb(237,231,220); border: none;"
                                           " border-radius: 17px; padding: 9px 30px 9px 14px; }"
                                           "QToolButton:focus { border: 1px solid rgb(243,161,73); }"
                                           "QToolButton::menu-indicator { subcontrol-origin: padding;"
                                           " subcontrol-position: right center; right: 12px; }"));
    m_meniuPublic = new QMenu(m_public);
    m_public->setMenu(m_meniuPublic);
    // The entries depend on the account and on the sponsored choice, so they are made again just
    // before the menu opens.
    connect(m_meniuPublic, &QMenu::aboutToShow, this, &VedereTikTok::refaMeniul);
    auto *secPublic = sectiune(QStringLiteral("CINE VEDE FILMUL"), m_public, 12);
    // Without an alignment the layout would stretch the button across the column; this keeps it as
    // wide as its text.
    static_cast<QVBoxLayout *>(secPublic->layout())->setAlignment(m_public, Qt::AlignLeft);
    campuri->addWidget(secPublic);

    auto *permite = new QWidget;
    {
        auto *c = new QVBoxLayout(permite);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(12);
        auto *r = new QHBoxLayout;
        r->setSpacing(26);
        m_comentarii = comutatorTikTok(QStringLiteral("Comentarii"), permite);
        m_duet = comutatorTikTok(QStringLiteral("Duet"), permite);
        m_stitch = comutatorTikTok(QStringLiteral("Stitch"), permite);
        r->addWidget(m_comentarii);
        r->addWidget(m_duet);
        r->addWidget(m_stitch);
        r->addStretch(1);
        c->addLayout(r);
        m_notaOprite = etichetaTikTok(QStringLiteral("Ce e stins e oprit din setările contului TikTok."), 13,
                                      estompatTikTok(), permite);
        c->addWidget(m_notaOprite);
        // The guard on these three keeps a box that is greyed out, by the account or by a running
        // send, from writing its shown value into the state as if the user had chosen it.
        connect(m_comentarii, &QCheckBox::toggled, this, [this](bool v) { if (m_comentarii->isEnabled()) m_stare->seteazaComentarii(v); });
        connect(m_duet, &QCheckBox::toggled, this, [this](bool v) { if (m_duet->isEnabled()) m_stare->seteazaDuet(v); });
        connect(m_stitch, &QCheckBox::toggled, this, [this](bool v) { if (m_stitch->isEnabled()) m_stare->seteazaStitch(v); });
    }
    campuri->addWidget(sectiune(QStringLiteral("PERMITE"), permite, 12));

    auto *comercial = new QWidget;
    {
        auto *c = new QVBoxLayout(comercial);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(14);
        m_comercial = new QCheckBox(QStringLiteral("Conținut comercial"), comercial);
        m_comercial->setFont(fontTikTok(14, QFont::DemiBold));
        c->addWidget(m_comercial);
        c->addWidget(etichetaTikTok(QStringLiteral("Spune dacă filmul promovează un brand, un produs sau un serviciu."), 13,
                                    estompatTikTok(), comercial));
        // Hidden as a whole while the commercial switch is off; the ticks inside keep their values
        // in the state.
        m_grupComercial = new QWidget(comercial);
        auto *g = new QVBoxLayout(m_grupComercial);
        g->setContentsMargins(4, 0, 0, 0);
        g->setSpacing(12);
        m_brandulTau = bifaLungaTikTok(QStringLiteral("Brandul tău: îți promovezi propria afacere"), m_grupComercial, g);
        m_sponsorizat = bifaLungaTikTok(QStringLiteral("Conținut sponsorizat: promovezi alt brand, în parteneriat"),
                                        m_grupComercial, g);
        m_eticheta = etichetaTikTok(QString(), 13, accent(), m_grupComercial);
        g->addWidget(m_eticheta);
        m_notaSponsorizat = etichetaTikTok(QStringLiteral("Conținutul sponsorizat nu poate fi vizibil doar pentru tine."), 13,
                                           estompatTikTok(), m_grupComercial);
        g->addWidget(m_notaSponsorizat);
        c->addWidget(m_grupComercial);
        // These three need no guard of their own, because reimprospateaza blocks their signals
        // while it sets them.
        connect(m_comercial, &QCheckBox::toggled, this, [this](bool v) { m_stare->seteazaComercial(v); });
        connect(m_brandulTau, &QCheckBox::toggled, this, [this](bool v) { m_stare->seteazaBrandulTau(v); });
        connect(m_sponsorizat, &QCheckBox::toggled, this, [this](bool v) { m_stare->seteazaSponsorizat(v); });
    }
    campuri->addWidget(sectiune(QString(), comercial, 14));
    campuri->addStretch(1);
    rand->addLayout(campuri, 1);
    return m_formular;
}

QWidget *VedereTikTok::construiesteSubsol()
{
    auto *subsol = new QWidget(this);
    auto *coloana = new QVBoxLayout(subsol);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(18);
    m_eroare = etichetaTikTok(QString(), 13, rosuTikTok(), subsol);
    coloana->addWidget(m_eroare);

    m_acord = new QLabel(subsol);
    m_acord->setTextFormat(Qt::RichText);
    m_acord->setWordWrap(true);
    m_acord->setFont(fontTikTok(13));
    coloreazaTikTok(m_acord, estompatTikTok());
    {
        // The link roles are set apart, since coloreazaTikTok changes only plain text; a visited
        // link keeps the accent too.
        QPalette p = m_acord->palette();
        p.setColor(QPalette::Link, accent());
        p.setColor(QPalette::LinkVisited, accent());
        m_acord->setPalette(p);
    }
    m_acord->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off, a click is reported through linkActivated and goes to m_deschide, so a
    // caller's own opener is respected.
    m_acord->setOpenExternalLinks(false);
    connect(m_acord, &QLabel::linkActivated, this, [this](const QString &link) { m_deschide(QUrl(link)); });
    coloana->addWidget(m_acord);

    auto *rand = new QHBoxLayout;
    rand->setSpacing(14);
    m_rotita = new RotitaTikTok(subsol);
    rand->addWidget(m_rotita);
    m_progres = etichetaTikTok(QString(), 14, estompatTikTok(), subsol);
    // Progress and blocking reason have equal stretch and take the same place in the row: the
    // first shows only in `trimite`, the second only in `alege`.
    rand->addWidget(m_progres, 1);
    m_motiv = etichetaTikTok(QString(), 13, estompatTikTok(), subsol);
    rand->addWidget(m_motiv, 1);
    rand->addStretch(0);
    m_renunta = new QPushButton(QStringLiteral("Renunță"), subsol);
    m_posteaza = new QPushButton(QStringLiteral("Postează"), subsol);
    m_reincearca = new QPushButton(QStringLiteral("Încearcă din nou"), subsol);
    m_inchideButon = new QPushButton(QStringLiteral("Închide"), subsol);
    coloreazaTikTok(m_reincearca, accent());
    for (QPushButton *b : {m_renunta, m_posteaza, m_reincearca, m_inchideButon}) {
        b->setFont(fontTikTok(14));
        rand->addWidget(b);
    }
    coloana->addLayout(rand);

    // Does the same as the close button; which of the two is visible depends on the phase.
    connect(m_renunta, &QPushButton::clicked, this, [this] { if (m_inchide) m_inchide(); });
    connect(m_inchideButon, &QPushButton::clicked, this, [this] { if (m_inchide) m_inchide(); });
    // trimite() checks the phase and the blocking reason again, so a click that comes too late
    // starts nothing.
    connect(m_posteaza, &QPushButton::clicked, this, [this] { m_stare->trimite(); });
    connect(m_reincearca, &QPushButton::clicked, this,
            [this] { m_stare->schimbaFaza(StareEcranTikTok::Faza::alege()); });
    return subsol;
}

// Rebuilds the audience menu from what the account offers. It runs both on each refresh and before
// the menu opens, and leaves the menu empty while the account is not known.
void VedereTikTok::refaMeniul()
{
    m_meniuPublic->clear();
    const auto &info = m_stare->info();
    if (!info)
        return;
    // The sponsored tick counts only while the commercial switch is on, the same rule as in
    // textAcord.
    const bool sponsorizatEfectiv = m_stare->comercial() && m_stare->sponsorizat();
    for (const VizibilitateVedereTikTok v : info->vizibilitati) {
        QString eticheta = etichetaVizibilitate(v);
        // The entry stays in the list, disabled and with its reason, so the user sees why "Doar
        // eu" cannot be picked.
        const bool oprita = v == VizibilitateVedereTikTok::doarEu && sponsorizatEfectiv;
        if (oprita)
            eticheta += QStringLiteral(" (nu se poate cu conținut sponsorizat)");
        QAction *a = m_meniuPublic->addAction(eticheta);
        a->setEnabled(!oprita);
        a->setData(int(v));
        // `v` is captured by value because the loop variable is gone when the entry is clicked.
        // clear() deletes the old actions, and their connections go with them.
        connect(a, &QAction::triggered, this, [this, v] { m_stare->seteazaVizibilitate(v); });
    }
}

// The one place where the state is turned into what the user sees. It runs after any signal of the
// state and reads everything afresh, so it must be repeatable: no step here may change the state,
// or it would run again from inside itself.
void VedereTikTok::reimprospateaza()
{
    const StareEcranTikTok &s = *m_stare;
    const StareEcranTikTok::Faza &faza = s.faza();
    const auto &info = s.info();

    // Header.
    m_cont->setVisible(info.has_value());
    if (info)
        m_cont->setText(textCont(*info));
    // Called on each refresh, but it fetches only when the address differs from the last one asked
    // for.
    incarcaAvatar();

    // Phase section.
    const bool cuFormular = faza.tip == TipFazaTikTok::alege || faza.tip == TipFazaTikTok::trimite
                            || faza.tip == TipFazaTikTok::esuat;
    m_citire->setVisible(faza.tip == TipFazaTikTok::seCiteste);
    m_avertisment->setVisible(faza.tip == TipFazaTikTok::nuSePoate);
    m_textAvertisment->setText(faza.tip == TipFazaTikTok::nuSePoate ? faza.text : QString());
    m_formular->setVisible(cuFormular);
    // Disabling the form disables its children, the play button included. Enabling a box further
    // down does not undo this, since a child stays disabled while its parent is.
    m_formular->setEnabled(faza.tip != TipFazaTikTok::trimite);
    m_gata->setVisible(faza.tip == TipFazaTikTok::gata);
    m_textGata->setText(faza.privat
                            ? QStringLiteral("Poate dura câteva minute până apare pe profil, vizibil doar pentru tine.")
                            : QStringLiteral("Poate dura câteva minute până apare pe profil."));
    m_deschidePeTikTok->setVisible(faza.tip == TipFazaTikTok::gata && faza.link.has_value());
    m_neconfirmat->setVisible(faza.tip == TipFazaTikTok::neconfirmat);
    // The frame is first asked for when the form appears, so a film that cannot be posted is not
    // decoded for nothing.
    if (cuFormular)
        incarcaCoperta();

    // Form.
    const double durata = s.plecare().video.durata;
    QString textDurataFilm = QStringLiteral("Durata: ") + textDurata(durata);
    // With a film of 18 s and a limit of 600 s the line reads "Durata: 18 s, din 10 min permise.
    // Pleacă în 9:16."
    if (info)
        textDurataFilm += QStringLiteral(", din ") + textDurata(info->durataMaxima) + QStringLiteral(" permise. Pleacă în 9:16.");
    m_durata->setText(textDurataFilm);
    coloreazaTikTok(m_durata, s.filmPreaLung() ? rosuTikTok() : estompatTikTok());

    // Replacing the text moves the cursor to the start and empties the undo history, so it is done
    // only when the two differ.
    if (m_text->toPlainText() != s.text())
        m_text->setPlainText(s.text());
    m_contor->setText(textContor(s.text()));
    // A text of exactly limitaText units is still accepted; the button's condition below uses the
    // same boundary.
    coloreazaTikTok(m_contor, s.text().size() > limitaText ? rosuTikTok() : estompatTikTok());

    m_public->setText(etichetaVizibilitate(s.vizibilitate()));
    // The labels differ in length, so the button is fitted again after each change.
    m_public->adjustSize();
    refaMeniul();

    // Shows one permission. When the account forbids it, the box is unticked, disabled and dimmed
    // whatever the state holds; before the account is known nothing counts as forbidden. The
    // signals are blocked so that setting the box is not taken for a choice of the user.
    const auto legaComutator = [&info](QCheckBox *c, bool valoare, bool opritDeCont) {
        const QSignalBlocker blocare(c);
        const bool oprit = info && opritDeCont;
        c->setChecked(oprit ? false : valoare);
        c->setEnabled(!oprit);
        opacitateTikTok(c, oprit ? 0.45 : 1.0);
    };
    legaComutator(m_comentarii, s.comentarii(), info && info->comentariiOprite);
    legaComutator(m_duet, s.duet(), info && info->duetOprit);
    legaComutator(m_stitch, s.stitch(), info && info->stitchOprit);
    m_notaOprite->setVisible(info && (info->comentariiOprite || info->duetOprit || info->stitchOprit));

    {
        // The blockers last until the closing brace. Without them, the first setChecked could call
        // a setter and start another refresh while the other two boxes still show old values.
        const QSignalBlocker b1(m_comercial), b2(m_brandulTau), b3(m_sponsorizat);
        m_comercial->setChecked(s.comercial());
        m_brandulTau->setChecked(s.brandulTau());
        m_sponsorizat->setChecked(s.sponsorizat());
    }
    m_grupComercial->setVisible(s.comercial());
    // Sponsored wins when both kinds are ticked. With neither, the old sentence stays in the
    // label, which is hidden just below.
    if (s.sponsorizat())
        m_eticheta->setText(QStringLiteral("Filmul va fi etichetat „Parteneriat plătit”."));
    else if (s.brandulTau())
        m_eticheta->setText(QStringLiteral("Filmul va fi etichetat „Conținut promoțional”."));
    m_eticheta->setVisible(s.sponsorizat() || s.brandulTau());
    m_notaSponsorizat->setVisible(s.sponsorizat());

    // Footer.
    m_eroare->setVisible(faza.tip == TipFazaTikTok::esuat);
    m_eroare->setText(faza.tip == TipFazaTikTok::esuat ? faza.text : QString());
    m_acord->setVisible(cuFormular);
    m_acord->setText(acordInAccentTikTok(textAcord(s.comercial(), s.sponsorizat())));
    const bool trimite = faza.tip == TipFazaTikTok::trimite;
    // Showing the spinner also starts it, and hiding it stops it.
    m_rotita->setVisible(trimite);
    m_progres->setVisible(trimite);
    m_progres->setText(trimite ? faza.text : QString());
    // Used twice: as a caption, shown only in `alege`, and to disable "Postează", which is already
    // visible while the account is being read.
    const std::optional<QString> motiv = s.motivBlocare();
    m_motiv->setVisible(faza.tip == TipFazaTikTok::alege && motiv.has_value());
    m_motiv->setText(motiv.value_or(QString()));

    // The buttons by phase: "Renunță" and "Postează" while reading or choosing, "Renunță" and
    // "Încearcă din nou" after a failure, none during a send, and "Închide" once the window has
    // nothing more to ask.
    const bool alegere = faza.tip == TipFazaTikTok::seCiteste || faza.tip == TipFazaTikTok::alege;
    m_renunta->setVisible(alegere || faza.tip == TipFazaTikTok::esuat);
    m_posteaza->setVisible(alegere);
    m_posteaza->setEnabled(!motiv && s.text().size() <= limitaText);
    // The colour says whether a reason blocks; the caption's length only disables.
    coloreazaTikTok(m_posteaza, motiv ? estompatTikTok() : accent());
    m_reincearca->setVisible(faza.tip == TipFazaTikTok::esuat);
    m_inchideButon->setVisible(faza.tip == TipFazaTikTok::nuSePoate || faza.tip == TipFazaTikTok::gata
                               || faza.tip == TipFazaTikTok::neconfirmat);
}

void VedereTikTok::incarcaCoperta()
{
    if (m_copertaCeruta)
        return;
    // Set before the decoding starts, since refreshes go on meanwhile and would each start another
    // one. It is not reset, so a film that gave no frame is not tried again.
    m_copertaCeruta = true;
    const PlecareTikTok &plecare = m_stare->plecare();
    const double secunda = StareEcranTikTok::secundaCoperta(plecare.video.durata, plecare.secundaCoperta);
    QPointer<VedereTikTok> paza(this);
    // The lambda captures nothing and receives its data as parameters: those are copied into the
    // coroutine, while captures would vanish with the temporary lambda at the first suspension.
    [](QPointer<VedereTikTok> paza, QString fisier, double secunda) -> QCoro::Task<> {
        std::optional<QImage> cadru = co_await cadruCoperta(fisier, secunda);
        // The window may have been closed during the decoding. Without a frame the preview stays
        // black and can still be played.
        if (!paza || !cadru)
            co_return;
        paza->m_coperta = std::move(cadru);
        paza->m_previzualizare->seteazaCoperta(paza->m_coperta);
    }(paza, plecare.video.fisier, secunda);
}

// Brings the circle in line with the account's picture address. m_avatarCerut remembers the last
// address asked for; it prevents repeated fetches and also lets a late answer be recognised.
void VedereTikTok::incarcaAvatar()
{
    const auto &info = m_stare->info();
    const std::optional<QUrl> adresa = info ? info->avatar : std::nullopt;
    // Covers both an account not read yet and one without a picture. Forgetting the address means
    // that the same one is fetched again if it comes back.
    if (!adresa) {
        m_avatarCerut.reset();
        m_avatar->seteaza(true, std::nullopt);
        return;
    }
    if (m_avatarCerut == adresa)
        return;
    m_avatarCerut = adresa;
    // While it loads, and when it cannot, the circle stays plain.
    m_avatar->seteaza(false, std::nullopt);
    QPointer<VedereTikTok> paza(this);
    [](QPointer<VedereTikTok> paza, QUrl adresa) -> QCoro::Task<> {
        std::optional<QImage> imagine = co_await citesteAvatarTikTok(adresa);
        // An answer for an address that has been replaced meanwhile is dropped, so a slow first
        // fetch cannot overwrite a newer picture.
        if (!paza || paza->m_avatarCerut != adresa || !imagine)
            co_return;
        paza->m_avatar->seteaza(false, std::move(imagine));
    }(paza, *adresa);
}

// What Enter does: post when that is possible, otherwise close when the closing button is shown.
// The two buttons are not visible in the same phase, so a disabled "Postează" makes Enter do
// nothing, as does a failed or running send.
void VedereTikTok::apasaImplicit()
{
    if (m_posteaza->isVisible() && m_posteaza->isEnabled())
        m_posteaza->click();
    else if (m_inchideButon->isVisible())
        m_inchideButon->click();
}

// Sets the height that the content needs at the current width, so the width must be right
// beforehand.
void VedereTikTok::potrivesteInaltimea()
{
    // heightForWidth accounts for wrapped labels but gives -1 when the layout does not depend on
    // width; the minimum hint then decides.
    const int inaltime = std::max(heightForWidth(width()), minimumSizeHint().height());
    // Resizing only on a real difference keeps the layout requests that follow from going round
    // for ever.
    if (inaltime != height())
        resize(width(), inaltime);
}

bool VedereTikTok::event(QEvent *eveniment)
{
    // The base class goes first, so the measuring below happens after the request has been
    // handled.
    const bool rezultat = QWidget::event(eveniment);
    // Such a request comes when a section appears, disappears or changes its text. Inside the
    // scroll area no one else adapts the height; as a window of its own the view keeps the size it
    // was given.
    if (eveniment->type() == QEvent::LayoutRequest && !isWindow())
        potrivesteInaltimea();
    return rezultat;
}

// Gets only the keys that the focused child did not use, so Enter in the text field still starts a
// new line there.
void VedereTikTok::keyPressEvent(QKeyEvent *eveniment)
{
    switch (eveniment->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The Enter key of the numeric pad carries KeypadModifier; combinations such as Ctrl+Enter
        // are left to the base class.
        if (eveniment->modifiers() == Qt::NoModifier || eveniment->modifiers() == Qt::KeypadModifier) {
            apasaImplicit();
            return;
        }
        break;
    case Qt::Key_Escape:
        // "Renunță" is hidden during a send and after it, so Escape does not close the window in
        // those phases.
        if (m_renunta->isVisible()) {
            m_renunta->click();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(eveniment);
}

#include "moc_vederetiktok.cpp"
