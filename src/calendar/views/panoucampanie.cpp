/*
 * Draws a campaign's panel: a heading with its dot, dates, status and buttons, above a scrolling
 * grid of post cards. seteaza replaces the data and the actions together, refreshes the heading
 * from them, then has the grid build or refresh cards through dateCard and actiuniCard. Buttons
 * look up their action in m_actiuni when clicked, so new actions need no new connections. A flag
 * shared by seteaza and showEvent decides whether the chosen post is jumped to or glided to. The
 * background is painted by hand over a cached shadow image, which a resize discards.
 */
#include "calendar/views/panoucampanie.h"

#include "calendar/views/culoricalendar.h"
#include "calendar/views/grilacarduri.h"
#include "calendar/views/vederezi.h"
#include "model/foldere.h"
#include "platform/eliberare.h"
#include "scheduling/regulicarduri.h"
#include "scheduling/reteleprogramare.h"
#include "style/arc.h"
#include "style/etichetapotrivita.h"
#include "style/stilgrafit.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <array>

namespace {

// The layout's inset, the painted panel and the shadow's shape all start from this margin; changed
// in one place alone, the contents or the shadow would slip off the panel.
constexpr int margineUmbraPanou = 24;
// How far from the panel's edge its shadow changes along the edge: the margin, the corner's
// radius, the blur's reach and its drop.
constexpr int coltUmbraPanou = margineUmbraPanou + 18 + 26 + 6;

// `umbra`, the shadow of a panel of (2 * coltUmbraPanou + 1) points a side, drawn over `tinta`: the
// corners as they are, the edges and the middle stretched from its middle row and column.
void deseneazaUmbraInBucati(QPainter &p, const QRect &tinta, const QImage &umbra)
{
    // Works out to 24 + 18 + 26 + 6 = 74 points, so the shadow image stands for 149 points a side
    // with one point between its corners.
    const int colt = coltUmbraPanou;
    const int coltPx = qRound(colt * umbra.devicePixelRatio());
    // Cuts in the widget's points: 400 wide gives 0, 74, 326, 400. The target must be more than
    // 148 points each way, or the middle piece has no size; paintEvent tests this before calling.
    const std::array<int, 4> x{0, colt, tinta.width() - colt, tinta.width()};
    const std::array<int, 4> y{0, colt, tinta.height() - colt, tinta.height()};
    // The same cuts in the image's own pixels, which is how drawImage reads a source rectangle. At
    // a scale of 2 the image is 298 wide and the cuts are 0, 148, 150, 298.
    const std::array<int, 4> sx{0, coltPx, umbra.width() - coltPx, umbra.width()};
    const std::array<int, 4> sy{0, coltPx, umbra.height() - coltPx, umbra.height()};
    for (size_t i = 0; i < 3; ++i) {
        for (size_t j = 0; j < 3; ++j)
            p.drawImage(QRect(tinta.x() + x[i], tinta.y() + y[j], x[i + 1] - x[i], y[j + 1] - y[j]), umbra,
                        QRect(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]));
    }
}

// The heading's dot of the campaign's colour. The class is local to this file, so seteaza casts
// m_punct back to it to reach the colour.
class PunctPanou : public QWidget
{
public:
    explicit PunctPanou(QWidget *parinte)
        : QWidget(parinte)
    {
        setFixedSize(12, 12);
    }
    // A plain field: setting it repaints nothing, so whoever changes it must call update() too.
    QColor culoare;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(culoare);
        p.drawEllipse(rect());
    }
};

// Plain text, because names and descriptions are data: a "<b>" in one shows as typed instead of
// being taken for markup.
QLabel *etichetaPanou(const QFont &font, QWidget *parinte)
{
    auto *e = new QLabel(parinte);
    e->setTextFormat(Qt::PlainText);
    e->setFont(font);
    return e;
}

// The scroll to the chosen post: a spring of half a second that settles without overshoot.
qreal arcDerularePanou(qreal progres)
{
    // The easing curve hands over progress from 0 to 1, turned here into seconds of the spring.
    // The animation's duration comes from the same Arc::durata(0.5, 1.0); the two must change
    // together, or the spring plays at the wrong speed.
    return Arc::pozitie(0.5, 1.0, progres * Arc::durata(0.5, 1.0));
}

} // namespace

PanouCampanie::~PanouCampanie()
{
    // Shared with the calendar's state, which lets go of its lists off the window's thread too.
    Eliberare::inFundal(std::move(m_date));
}

// Builds the widgets once, with no campaign yet; seteaza fills them. arataFolder starts as the
// file manager call and can be replaced, so the click tests it before use.
PanouCampanie::PanouCampanie(QWidget *parinte)
    : QWidget(parinte)
    , arataFolder([](const QString &folder) { Foldere::arataFolder(folder); })
{
    auto *coloana = new QVBoxLayout(this);
    // The panel's own inset, and room around it for its shadow.
    coloana->setContentsMargins(margineUmbraPanou + 24, margineUmbraPanou + 24, margineUmbraPanou + 24,
                                margineUmbraPanou + 24);
    coloana->setSpacing(16);

    auto *antet = new QHBoxLayout;
    antet->setSpacing(16);
    m_punct = new PunctPanou(this);
    antet->addWidget(m_punct);
    auto *titluri = new QVBoxLayout;
    titluri->setSpacing(6);
    // A name longer than the row ends in "…", whole in its tooltip.
    m_titlu = new EtichetaPotrivita(fontAfacad(24, QFont::DemiBold), 24, this);
    // Ignored keeps a long name from forcing the panel wider: the title takes the width the row
    // gives it.
    m_titlu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titluri->addWidget(m_titlu);
    m_perioada = etichetaPanou(CuloriCalendar::font(14), this);
    m_perioada->setWordWrap(true);
    titluri->addWidget(m_perioada);
    antet->addLayout(titluri, 1);
    // The actions have a row of their own under the name: beside it, a narrow window cut them.
    auto *actiuni = new QHBoxLayout;
    actiuni->setSpacing(12);
    m_progres = new RandProgres(14, this);
    actiuni->addWidget(m_progres);
    m_programeaza = new QPushButton(this);
    m_programeaza->setToolTip(QStringLiteral("Postările viitoare pleacă singure la ora lor, și cu calculatorul închis"));
    connect(m_programeaza, &QPushButton::clicked, this, [this] {
        if (m_actiuni.programeaza)
            m_actiuni.programeaza();
    });
    actiuni->addWidget(m_programeaza);
    m_arata = new QPushButton(QStringLiteral("Arată în managerul de fișiere"), this);
    connect(m_arata, &QPushButton::clicked, this, [this] {
        if (arataFolder)
            arataFolder(m_date.campanie.folder);
    });
    actiuni->addWidget(m_arata);
    actiuni->addStretch(1);
    m_inchide = new QPushButton(this);
    connect(m_inchide, &QPushButton::clicked, this, [this] {
        // Copied before the call: closing may lead to m_actiuni being replaced or the panel going
        // away, and a function must outlive its own run.
        const auto f = m_actiuni.inchide;
        if (f)
            f();
    });
    antet->addWidget(m_inchide, 0, Qt::AlignTop);
    coloana->addLayout(antet);
    coloana->addLayout(actiuni);
    for (QPushButton *b : {m_programeaza, m_arata, m_inchide})
        StilGrafit::aplica(b);

    m_stare = etichetaPanou(CuloriCalendar::font(14, QFont::Medium), this);
    m_stare->setObjectName(QStringLiteral("stare"));
    coloana->addWidget(m_stare);
    m_eroare = etichetaPanou(CuloriCalendar::font(13), this);
    m_eroare->setWordWrap(true);
    coloana->addWidget(m_eroare);
    m_descriere = etichetaPanou(CuloriCalendar::font(14), this);
    m_descriere->setWordWrap(true);
    coloana->addWidget(m_descriere);

    m_derulare = new QScrollArea(this);
    m_derulare->setFrameShape(QFrame::NoFrame);
    m_derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the bar permanently there, the width left for the cards does not depend on how tall
    // they are together.
    m_derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets the panel painted in paintEvent show behind the cards.
    m_derulare->viewport()->setAutoFillBackground(false);
    m_grila = new GrilaCarduri(300, 420, 18, 18, m_derulare);
    coloana->addWidget(m_derulare, 1);

    m_animatie = new QPropertyAnimation(m_derulare->verticalScrollBar(), "value", this);
    QEasingCurve arc;
    arc.setCustomType(&arcDerularePanou);
    m_animatie->setEasingCurve(arc);
    m_animatie->setDuration(int(std::lround(Arc::durata(0.5, 1.0) * 1000)));
    // Comes last, as it colours labels that must all exist by now.
    aplicaCulorile();
}

void PanouCampanie::aplicaCulorile()
{
    const QColor estompat = Tema::textSecundar().rezolva(palette());
    CuloriCalendar::coloreaza(m_titlu, palette().color(QPalette::WindowText));
    CuloriCalendar::coloreaza(m_perioada, estompat);
    CuloriCalendar::coloreaza(m_descriere, estompat);
    CuloriCalendar::coloreaza(m_stare, portocaliuAccent());
    CuloriCalendar::coloreaza(m_eroare, CuloriCalendar::rosu());
}

// Label colours are worked out from the palette once, so a change of theme has to work them out
// again. The test of m_titlu skips a palette change that arrives before the title is made.
void PanouCampanie::changeEvent(QEvent *eveniment)
{
    QWidget::changeEvent(eveniment);
    if (eveniment->type() == QEvent::PaletteChange && m_titlu)
        aplicaCulorile();
}

// Joins the rules' verdict on a post with what the panel may offer. `acum` comes from the caller,
// so the cards of one refresh are judged at the same moment.
CardZi::Date PanouCampanie::dateCard(const PostareCampanie &postare, const QDateTime &acum) const
{
    const auto s = ReguliCalendar::starePostare(m_date.campanie, postare, m_date.programari,
                                                Programare::reteleDeProgramat(postare, m_date.firma), acum);
    CardZi::Date d;
    d.postare = postare;
    d.postata = s.postata;
    d.aleasa = m_date.postareAleasa == postare.id;
    d.tinteLipsa = s.tinteLipsa;
    d.programare = s.programare;
    // The two offers depend on different things besides the rules: publishing again on the caller
    // having passed that action, scheduling on a flag in the data.
    d.republica = s.republica && bool(m_actiuni.republica);
    d.programeaza = s.programeaza && m_date.programeazaPostare;
    return d;
}

// Ties the panel's actions, which take a post, to one post, giving the card functions that need no
// argument.
CardZi::Actiuni PanouCampanie::actiuniCard(const PostareCampanie &p) const
{
    const Actiuni &a = m_actiuni;
    // An absent action must stay an empty function. Wrapped in a lambda it would look present, and
    // calling it would throw.
    const auto cu = [&p](const ActiunePostare &f) -> std::function<void()> {
        if (!f)
            return {};
        // Holds copies of the function and the post, so a card's action stays valid after m_date
        // is replaced.
        return [f, p] { f(p); };
    };
    CardZi::Actiuni c;
    c.anuleaza = cu(a.anuleaza);
    c.publicaStory = cu(a.publicaStory);
    c.deschide = cu(a.deschide);
    c.republica = cu(a.republica);
    c.programeaza = cu(a.programeazaPostare);
    // Bound apart from the others because it also passes on the new state of the tick.
    if (a.bifeaza)
        c.bifeaza = [f = a.bifeaza, p](bool bifat) { f(p, bifat); };
    return c;
}

CardZi *PanouCampanie::card(const QString &idPostare) const
{
    return qobject_cast<CardZi *>(m_grila->card(idPostare));
}

// The order matters: compare with the old data, swap in the new, refresh heading and cards, and
// scroll last, since the scroll looks up the card's place in the refreshed grid.
void PanouCampanie::seteaza(Date date, Actiuni actiuni)
{
    const std::optional<QString> aleasaInainte = m_areDate ? m_date.postareAleasa : std::nullopt;
    // A campaign is known by its folder, so a new name over the same folder keeps the scroll
    // position.
    const bool altaCampanie = !m_areDate || m_date.campanie.folder != date.campanie.folder;
    Eliberare::inFundal(std::exchange(m_date, std::move(date)));
    m_actiuni = std::move(actiuni);
    m_areDate = true;
    // A reference into m_date, so it must be taken after the exchange above.
    const Campanie &c = m_date.campanie;

    static_cast<PunctPanou *>(m_punct)->culoare = m_date.culoare;
    m_punct->update();
    m_titlu->setText(c.nume);
    m_titlu->setToolTip(CuloriCalendar::textSimpluSfat(c.nume));
    m_perioada->setText(ReguliCalendar::liniaPerioadei(c));
    // The progress text and the schedule button take turns: one shows exactly when the other is
    // hidden.
    m_progres->setVisible(m_date.progres.has_value());
    m_progres->seteaza(m_date.progres.value_or(QString()));
    m_programeaza->setVisible(!m_date.progres);
    m_programeaza->setText(ReguliCalendar::titluProgramarePanou(c, m_date.programari));
    // One button serves both looks, so each branch sets text, flatness, tooltip and accessible
    // name again; otherwise traces of the previous look would remain. "✕" alone would tell a
    // screen reader little.
    if (m_date.textInchide) {
        m_inchide->setText(*m_date.textInchide);
        m_inchide->setIcon({});
        m_inchide->setFlat(false);
        m_inchide->setToolTip({});
        m_inchide->setAccessibleName(*m_date.textInchide);
    } else {
        m_inchide->setText(QStringLiteral("✕"));
        m_inchide->setFlat(true);
        m_inchide->setToolTip(QStringLiteral("Închide campania"));
        m_inchide->setAccessibleName(QStringLiteral("Închide campania"));
    }
    const auto stare = ReguliCalendar::textStarePanou(c, m_date.programari);
    m_stare->setVisible(stare.has_value());
    m_stare->setText(stare.value_or(QString()));
    m_eroare->setVisible(m_date.eroareProgramare.has_value());
    m_eroare->setText(m_date.eroareProgramare.value_or(QString()));
    m_descriere->setVisible(!c.descriere.isEmpty());
    m_descriere->setText(c.descriere);

    // Keys follow the order of the posts, so the index the grid passes back is also the post's
    // place in `postari`.
    QStringList chei;
    for (const PostareCampanie &p : c.postari)
        chei << p.id;
    const QDateTime acum = QDateTime::currentDateTime();
    m_grila->seteaza(
        chei,
        [this, acum](int i, QWidget *parinte) -> QWidget * {
            const PostareCampanie &p = m_date.campanie.postari.at(i);
            return new CardZi(dateCard(p, acum), actiuniCard(p), parinte);
        },
        [this, acum](QWidget *w, int i) {
            const PostareCampanie &p = m_date.campanie.postari.at(i);
            static_cast<CardZi *>(w)->seteaza(dateCard(p, acum), actiuniCard(p));
        });

    if (altaCampanie)
        m_derulatLaPrima = false;
    // A campaign first seen jumps to its chosen post; after that, a different choice glides, and
    // the same choice leaves the reader's scroll alone. The flag is set even with no post chosen,
    // so a first choice made later glides too. While the panel is hidden the flag stays false and
    // showEvent makes the jump.
    if (!m_derulatLaPrima && isVisible()) {
        m_derulatLaPrima = true;
        if (m_date.postareAleasa)
            deruleazaLa(*m_date.postareAleasa, false);
    } else if (m_date.postareAleasa && m_date.postareAleasa != aleasaInainte) {
        deruleazaLa(*m_date.postareAleasa, true);
    }
}

// Makes the jump left over from data set while hidden. Later showings of the same campaign keep
// the scroll where it was.
void PanouCampanie::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    if (!m_derulatLaPrima && m_areDate) {
        m_derulatLaPrima = true;
        if (m_date.postareAleasa)
            deruleazaLa(*m_date.postareAleasa, false);
    }
}

void PanouCampanie::deruleazaLa(const QString &idPostare, bool animat)
{
    const int sus = m_grila->sus(idPostare);
    // A negative place means there is no card to scroll to.
    if (sus < 0)
        return;
    QScrollBar *bara = m_derulare->verticalScrollBar();
    // A post near the end cannot reach the top: with its card at 900 and the bar ending at 700,
    // the target is 700. A glide aimed at 900 would hit the end early and lose its settling.
    const int tinta = std::min(sus, bara->maximum());
    // Needed before a jump as well: a glide still running would overwrite the new value at its
    // next step.
    m_animatie->stop();
    if (!animat) {
        bara->setValue(tinta);
        return;
    }
    // Starts from where the bar is now, so a glide that interrupts another carries on without a
    // leap.
    m_animatie->setStartValue(bara->value());
    m_animatie->setEndValue(tinta);
    m_animatie->start();
}

// A null image tells paintEvent to make the shadow again. A resize can change the size of a whole
// shadow or move the panel across the limit between the two ways of drawing it.
void PanouCampanie::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    m_umbra = QImage();
}

// Paints from the back: shadow, then the panel's fill over it, then the thin line of light along
// the edge.
void PanouCampanie::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(margineUmbraPanou, margineUmbraPanou, -margineUmbraPanou, -margineUmbraPanou);
    QPainterPath forma;
    forma.addRoundedRect(r, 18, 18);
    // The panel grows as tall as a month of a busy business's posts. Along an edge, away from the
    // corners, its blurred shadow does not change: the shadow is made once for a small panel with
    // the same corners and drawn in nine pieces, the edges stretched, instead of a picture of the
    // whole panel filled and blurred. A panel smaller than that has its own.
    const bool inBucati = width() > 2 * coltUmbraPanou && height() > 2 * coltUmbraPanou;
    if (m_umbra.isNull()) {
        const QSize marime = inBucati ? QSize(2 * coltUmbraPanou + 1, 2 * coltUmbraPanou + 1) : size();
        const qreal scara = devicePixelRatioF();
        // Sized in device pixels, with the ratio set before painting so that the drawing below
        // stays in points. New image memory is not cleared, hence the transparent fill.
        m_umbra = QImage((QSizeF(marime) * scara).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_umbra.setDevicePixelRatio(scara);
        m_umbra.fill(Qt::transparent);
        QPainterPath formaUmbrei;
        formaUmbrei.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(marime))
                                       .adjusted(margineUmbraPanou, margineUmbraPanou, -margineUmbraPanou,
                                                 -margineUmbraPanou),
                                   18, 18);
        QPainter u(&m_umbra);
        u.setRenderHint(QPainter::Antialiasing);
        Umbra::deseneaza(u, formaUmbrei, QColor(0, 0, 0, 102), 16, QPointF(0, 6));
    }
    if (inBucati)
        deseneazaUmbraInBucati(p, rect(), m_umbra);
    else
        p.drawImage(QPointF(0, 0), m_umbra);
    p.setPen(Qt::NoPen);
    p.setBrush(Tema::panou().rezolva(palette()));
    p.drawPath(forma);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(Tema::luciu(r)), 1));
    // Half a point inwards keeps the one-point line wholly inside the panel's shape.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
}

#include "moc_panoucampanie.cpp"
