/*
 * Draws a campaign box that opens and closes. The constructor builds the header and, for a box
 * that starts open, the details below it. A click or key on the header runs the callback it was
 * given and does not touch the box itself; the state changes in `setDeschisa`. That call drives
 * one animation whose value, between 0 and 1, sets both the opacity of the details and the turn of
 * the chevron. The details are built on first opening, stay hidden after closing, and are replaced
 * by `actualizeaza` when the rows differ.
 */
#include "statistics/views/casetacampaniestatistici.h"

#include "engagement/views/implicare.h"
#include "scheduling/regulicalendar.h"
#include "statistics/formatarenumar.h"
#include "statistics/sectiunicampanie.h"
#include "statistics/views/flowtinte.h"
#include "style/sigla.h"
#include "style/tema.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

// Multiplies the alpha the colour already has instead of replacing it, so a translucent colour
// grows fainter still: alpha 0.5 with `opacitate` 0.8 gives 0.4. The colour is taken by value, so
// the caller's own stays as it was.
QColor estompeazaCaseta(QColor culoare, double opacitate)
{
    culoare.setAlphaF(float(culoare.alphaF() * opacitate));
    return culoare;
}

// Section headings inside an open box.
QLabel *titluSectiuneCaseta(const QString &text, QWidget *parinte)
{
    QFont f;
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.8);
    auto *e = new QLabel(text, parinte);
    // Plain text keeps Qt from reading markup in the string.
    e->setTextFormat(Qt::PlainText);
    e->setFont(f);
    Implicare::coloreaza(e, estompeazaCaseta(Tema::textSecundar().rezolva(parinte->palette()), 0.8));
    return e;
}

// The capsule of one posting hour, `latime` points of a 260-point track.
class BaraOraCaseta : public QWidget
{
public:
    BaraOraCaseta(double latime, QColor culoare, QWidget *parinte)
        : QWidget(parinte)
        , m_latime(latime)
        , m_culoare(culoare)
    {
        // The widget keeps the whole 260-point track whatever the bar's length, so the column is
        // equally wide in each row and the figures after it line up.
        setFixedSize(260, 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_culoare);
        // A radius of 5 is half the height of 10, which rounds the ends fully. With `m_latime` at
        // 130 the left half of the track is filled and the rest stays unpainted.
        p.drawRoundedRect(QRectF(0, 0, m_latime, 10), 5, 5);
    }

private:
    double m_latime;
    QColor m_culoare;
};

// Builds the heading, then either a hint or an explanation with one grid row per posting hour. The
// returned widget belongs to `parinte`, and its labels and bars belong to the section, so they go
// when the details are deleted.
QWidget *sectiuneOraCaseta(const QList<PlecareCampanie> &plecari, QWidget *parinte)
{
    const QColor secundar = Tema::textSecundar().rezolva(parinte->palette());
    const QColor accent = parinte->palette().color(QPalette::Highlight);
    auto *sectiune = new QWidget(parinte);
    sectiune->setObjectName(QStringLiteral("sectiuneOra"));
    auto *coloana = new QVBoxLayout(sectiune);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(12);
    coloana->addWidget(titluSectiuneCaseta(QStringLiteral("ORA DE POSTARE"), sectiune));
    const QList<SectiuniCampanie::OraPostare> ore = SectiuniCampanie::oreDePostare(plecari);
    // With no hour to show, the section ends at the hint and no grid is made.
    if (ore.isEmpty()) {
        coloana->addWidget(Implicare::eticheta(QStringLiteral("Se adună după ce postările trec de 24 de ore."), 13,
                                               QFont::Normal, secundar, false, sectiune));
        return sectiune;
    }
    coloana->addWidget(Implicare::eticheta(
        QStringLiteral("Media vizualizărilor la 24 de ore după publicare, pe toate rețelele postării."), 13,
        QFont::Normal, secundar, false, sectiune));
    auto *grila = new QGridLayout;
    grila->setHorizontalSpacing(22);
    grila->setVerticalSpacing(12);
    // `desene` runs parallel to `ore`: entry i of one describes entry i of the other, so it must
    // hold at least as many entries as the loop reads.
    const QList<SectiuniCampanie::DesenOra> desene = SectiuniCampanie::desenOre(ore);
    for (qsizetype i = 0; i < ore.size(); ++i) {
        const int r = int(i);
        const bool cea = desene[i].ceaMaiBuna;
        grila->addWidget(Implicare::eticheta(ore[i].ora, 14, QFont::DemiBold, QColor(), false, sectiune), r, 0);
        // The best hour takes the palette's highlight colour, the others white at 18 percent.
        grila->addWidget(new BaraOraCaseta(desene[i].latimeBara, cea ? accent : QColor::fromRgbF(1, 1, 1, 0.18f), sectiune),
                         r, 1, Qt::AlignVCenter | Qt::AlignLeft);
        grila->addWidget(Implicare::eticheta(formateazaNumar(ore[i].medie), 14, QFont::DemiBold, QColor(), false, sectiune),
                         r, 2, Qt::AlignRight | Qt::AlignVCenter);
        grila->addWidget(Implicare::eticheta(SectiuniCampanie::textDinPostari(ore[i].numar), 13, QFont::Normal, secundar,
                                             false, sectiune),
                         r, 3);
        // Each row gets a label in column 4, empty unless the hour is the best one, so the rows
        // all have the same five cells.
        grila->addWidget(Implicare::eticheta(cea ? QStringLiteral("cea mai bună") : QString(), 13, QFont::DemiBold, accent,
                                             false, sectiune),
                         r, 4);
    }
    // Column 5 holds nothing and takes all the spare width, which keeps columns 0 to 4 packed to
    // the left.
    grila->setColumnStretch(5, 1);
    coloana->addLayout(grila);
    return sectiune;
}

// Builds a table with the figure captions in row 0 and one network per row below. A network's
// cells are matched to the captions by position alone, so `celule` must follow the order of
// `eticheteCifre`.
QWidget *sectiuneReteleCaseta(const QList<PlecareCampanie> &plecari, QWidget *parinte)
{
    const QColor secundar = Tema::textSecundar().rezolva(parinte->palette());
    auto *sectiune = new QWidget(parinte);
    sectiune->setObjectName(QStringLiteral("sectiuneRetele"));
    auto *coloana = new QVBoxLayout(sectiune);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(12);
    coloana->addWidget(titluSectiuneCaseta(QStringLiteral("PE REȚELE"), sectiune));
    auto *grila = new QGridLayout;
    grila->setHorizontalSpacing(28);
    grila->setVerticalSpacing(12);
    // An empty label fills the corner above the network names; the captions start in column 1.
    grila->addWidget(new QLabel(sectiune), 0, 0);
    const QStringList &etichete = SectiuniCampanie::eticheteCifre();
    for (qsizetype c = 0; c < etichete.size(); ++c) {
        grila->addWidget(Implicare::eticheta(etichete[c], 13, QFont::Normal, secundar, false, sectiune), 0, int(c) + 1,
                         Qt::AlignRight);
    }
    // Row 0 is taken by the captions, so the networks start at 1.
    int r = 1;
    for (const auto &[retea, randuri] : SectiuniCampanie::peRetele(plecari)) {
        auto *prima = new QWidget(sectiune);
        auto *linie = new QHBoxLayout(prima);
        linie->setContentsMargins(0, 0, 0, 0);
        linie->setSpacing(10);
        const QPixmap sigla = Sigla::retea(retea, 20, sectiune->devicePixelRatioF());
        // Without a logo the label is left out altogether, and the name moves to the left edge of
        // its cell.
        if (!sigla.isNull()) {
            auto *logo = new QLabel(prima);
            logo->setPixmap(sigla);
            logo->setFixedSize(20, 20);
            linie->addWidget(logo);
        }
        linie->addWidget(Implicare::eticheta(nume(retea), 14, QFont::Medium, QColor(), false, prima));
        linie->addStretch(1);
        grila->addWidget(prima, r, 0);
        const SectiuniCampanie::RandRetea rand = SectiuniCampanie::randRetea(randuri);
        if (rand.cuCifre) {
            // Cell c goes in column c + 1, under caption c, because column 0 holds the network.
            for (qsizetype c = 0; c < rand.celule.size(); ++c) {
                grila->addWidget(Implicare::eticheta(rand.celule[c], 15, QFont::DemiBold, QColor(), false, sectiune), r,
                                 int(c) + 1, Qt::AlignRight | Qt::AlignVCenter);
            }
        } else {
            // A network without figures shows its note instead, one row high and spread over
            // columns 1 to 4.
            grila->addWidget(Implicare::eticheta(rand.nota, 13, QFont::Normal, secundar, false, sectiune), r, 1, 1, 4);
        }
        ++r;
    }
    grila->setColumnStretch(5, 1);
    coloana->addLayout(grila);
    return sectiune;
}

// Stacks one block per post: a line with the date and title, then the chips for that post's own
// departures.
QWidget *sectiunePostariCaseta(const QList<PlecareCampanie> &plecari, QWidget *parinte)
{
    const QColor secundar = Tema::textSecundar().rezolva(parinte->palette());
    auto *sectiune = new QWidget(parinte);
    sectiune->setObjectName(QStringLiteral("sectiunePostari"));
    auto *coloana = new QVBoxLayout(sectiune);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(14);
    coloana->addWidget(titluSectiuneCaseta(QStringLiteral("PE POSTĂRI"), sectiune));
    for (const SectiuniCampanie::RandPostare &rand : SectiuniCampanie::randuriPostari(plecari)) {
        auto *bloc = new QWidget(sectiune);
        auto *stiva = new QVBoxLayout(bloc);
        stiva->setContentsMargins(0, 4, 0, 4);
        stiva->setSpacing(8);
        auto *linie = new QHBoxLayout;
        linie->setSpacing(12);
        linie->addWidget(Implicare::eticheta(DateCampanii::formateazaDataStatistici(rand.data, QStringLiteral("d MMM, HH:mm")),
                                             13, QFont::Normal, secundar, false, bloc));
        // The stretch of 1 gives the title all the width the date leaves free.
        linie->addWidget(Implicare::eticheta(rand.titlu, 14, QFont::Medium, QColor(), true, bloc), 1);
        stiva->addLayout(linie);
        stiva->addWidget(new FlowTinte(rand.plecari, bloc));
        coloana->addWidget(bloc);
    }
    return sectiune;
}

} // namespace

AntetCasetaStatistici::AntetCasetaStatistici(std::function<void()> comuta, QWidget *parinte)
    : QWidget(parinte)
    , m_comuta(std::move(comuta))
{
    // Strong focus accepts both Tab and a click, so the header can receive the keys handled in
    // `keyPressEvent`.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleDescription(QStringLiteral("Deschide sau închide campania"));
}

// Takes the value without clamping it, because the opening animation goes past 1 for a moment:
// 1.05 draws the chevron at 189 degrees.
void AntetCasetaStatistici::setRotire(double rotire)
{
    m_rotire = rotire;
    update();
}

void AntetCasetaStatistici::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        QColor inel = palette().color(QPalette::Highlight);
        inel.setAlphaF(0.7f);
        p.setPen(QPen(inel, 2));
        p.setBrush(Qt::NoBrush);
        // The ring lies 3 points inside the header, and its radius of 13 is the box's corner
        // radius of 16 less those 3, so it runs parallel to the box's top corners.
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 13, 13);
    }
    // The chevron sits in the last 20 points before the trailing padding.
    const QPointF centru(width() - 24 - 10, height() / 2.0);
    // The origin moves to the chevron's centre before the rotation, so the chevron turns in place.
    // In a header 800 wide the centre is at x 766. Swapping the two calls would swing it around
    // the header's top left corner.
    p.translate(centru);
    p.rotate(180.0 * m_rotire);
    QPen creion(Tema::textSecundar().rezolva(palette()), 2.2);
    creion.setCapStyle(Qt::RoundCap);
    creion.setJoinStyle(Qt::RoundJoin);
    p.setPen(creion);
    p.setBrush(Qt::NoBrush);
    // The points are relative to that centre, with the tip at the bottom: the chevron points down
    // at 0 and up at 1.
    const QPointF puncte[] = {{-5, -2.5}, {0, 2.5}, {5, -2.5}};
    p.drawPolyline(puncte, 3);
}

void AntetCasetaStatistici::mouseReleaseEvent(QMouseEvent *eveniment)
{
    // The click counts on release and needs the pointer still inside, so dragging off the header
    // before letting go cancels it. An empty callback is skipped, since calling an empty
    // `std::function` throws.
    if (eveniment->button() == Qt::LeftButton && rect().contains(eveniment->position().toPoint()) && m_comuta)
        m_comuta();
}

void AntetCasetaStatistici::keyPressEvent(QKeyEvent *eveniment)
{
    switch (eveniment->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_comuta)
            m_comuta();
        // The key is used up here; other keys go on to the base class, which lets them reach the
        // parent.
        return;
    default:
        QWidget::keyPressEvent(eveniment);
    }
}

// Creates the header's labels empty, lets `completeazaAntet` fill them, then wires the animation.
// A box that starts open gets its details and turned chevron at once, without a fade.
CasetaCampanieStatistici::CasetaCampanieStatistici(Campanie campanie, QColor culoare, QList<PlecareCampanie> plecari,
                                                   bool deschisa, std::function<void()> comuta, QWidget *parinte)
    : QWidget(parinte)
    , m_campanie(std::move(campanie))
    , m_culoare(culoare)
    , m_plecari(std::move(plecari))
    , m_deschisa(deschisa)
    , m_animatie(new QVariantAnimation(this))
{
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(0);

    m_antet = new AntetCasetaStatistici(std::move(comuta), this);
    auto *rand = new QHBoxLayout(m_antet);
    rand->setContentsMargins(30, 22, 24, 22);
    rand->setSpacing(28);
    auto *bloc = new QVBoxLayout;
    bloc->setSpacing(7);
    m_titlu = new QLabel(m_antet);
    m_titlu->setTextFormat(Qt::PlainText);
    QFont fontTitlu;
    fontTitlu.setPixelSize(18);
    fontTitlu.setWeight(QFont::DemiBold);
    fontTitlu.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_titlu->setFont(fontTitlu);
    bloc->addWidget(m_titlu);
    m_informatii = Implicare::eticheta(QString(), 13, QFont::Normal, secundar, false, m_antet);
    m_informatii->setWordWrap(false);
    bloc->addWidget(m_informatii);
    m_postari = Implicare::eticheta(QString(), 13, QFont::Normal, estompeazaCaseta(secundar, 0.85), false, m_antet);
    bloc->addWidget(m_postari);
    rand->addLayout(bloc);
    rand->addStretch(1);
    const QStringList &etichete = SectiuniCampanie::eticheteCifre();
    // The three cells take the first three captions, and `completeazaAntet` reads the same indices
    // for the sums, so the caption list must hold at least three.
    for (int i = 0; i < 3; ++i) {
        auto *celula = new QVBoxLayout;
        celula->setSpacing(4);
        auto *valoare = new QLabel(m_antet);
        valoare->setTextFormat(Qt::PlainText);
        QFont f;
        f.setPixelSize(24);
        f.setWeight(QFont::DemiBold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
        valoare->setFont(f);
        valoare->setAlignment(Qt::AlignRight);
        // A minimum width keeps short figures from narrowing their column.
        valoare->setMinimumWidth(96);
        celula->addWidget(valoare, 0, Qt::AlignRight);
        celula->addWidget(Implicare::eticheta(etichete[i].toLower(), 13, QFont::Normal, secundar, false, m_antet), 0,
                          Qt::AlignRight);
        rand->addLayout(celula);
        m_celule.append(valoare);
    }
    // This spacing and the right margin of 24 keep the last 44 points clear of labels. The chevron
    // is painted there, between 29 and 39 points from the right edge.
    rand->addSpacing(20);
    coloana->addWidget(m_antet);
    // Has to come after the labels and the three cells exist, because it writes into all of them.
    completeazaAntet();

    m_animatie->setDuration(220);
    m_animatie->setEasingCurve(QEasingCurve::InOutQuad);
    // The value rises from 0 to 1 on opening and falls from 1 to 0 on closing. The back curve
    // gives about 1.09 at 0.5, a turn of some 196 degrees, before it comes to rest at 180.
    connect(m_animatie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const double t = v.toDouble();
        // The chevron overshoots a little and settles, like a spring; the details only fade.
        m_antet->setRotire(QEasingCurve(QEasingCurve::OutBack).valueForProgress(t));
        if (m_detalii) {
            // Details rebuilt during a fade carry no effect; the cast then gives null and only the
            // chevron goes on moving.
            if (auto *efect = qobject_cast<QGraphicsOpacityEffect *>(m_detalii->graphicsEffect()))
                efect->setOpacity(t);
        }
    });
    // Runs when the animation reaches its end, not when `setDeschisa` stops it midway. Hiding
    // waits until here so that the details stay on screen while they fade out. They must be hidden
    // on closing, because removing the effect, which also deletes it, brings back full opacity.
    connect(m_animatie, &QVariantAnimation::finished, this, [this] {
        if (!m_deschisa && m_detalii)
            m_detalii->hide();
        if (m_detalii)
            m_detalii->setGraphicsEffect(nullptr);
        m_antet->setRotire(m_deschisa ? 1 : 0);
    });
    if (m_deschisa) {
        construiesteDetalii();
        m_antet->setRotire(1);
    }
}

// Rewrites every header text from `m_campanie` and `m_plecari`. It creates no widgets, so it can
// run again whenever the rows change.
void CasetaCampanieStatistici::completeazaAntet()
{
    m_titlu->setText(ReguliCalendar::numeFaraPerioada(m_campanie.nume));
    QStringList informatii{SectiuniCampanie::textPerioada(m_campanie),
                           SectiuniCampanie::textStare(m_campanie, DateCampanii::azi())};
    // The third part is optional, so the line reads as two or three parts joined by dots.
    if (const auto pentru = m_campanie.etichetaPentru())
        informatii.append(*pentru);
    m_informatii->setText(informatii.join(QStringLiteral("  ·  ")));
    m_postari->setText(SectiuniCampanie::textPostari(SectiuniCampanie::postariPlecate(m_plecari, m_campanie), m_campanie.postari.size()));
    const QStringList &etichete = SectiuniCampanie::eticheteCifre();
    for (int i = 0; i < 3; ++i)
        m_celule[i]->setText(SectiuniCampanie::textSuma(sumaCifrei(etichete[i], m_plecari)));
    // Built from the two labels' texts, so it must follow the lines that set them.
    m_antet->setAccessibleName(m_titlu->text() + QStringLiteral(", ") + m_postari->text());
}

// Replaces the details with a fresh widget built from `m_plecari`. It does not decide whether they
// show; `actualizeaza` and `setDeschisa` see to that.
void CasetaCampanieStatistici::construiesteDetalii()
{
    // Deleting at once takes the old widget out of the layout before the new one is added, and the
    // `QPointer` turns null by itself. On the first call it is null, and deleting null does
    // nothing.
    delete m_detalii;
    auto *detalii = new QWidget(this);
    detalii->setObjectName(QStringLiteral("detalii"));
    auto *coloana = new QVBoxLayout(detalii);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(0);
    auto *linie = new QFrame(detalii);
    linie->setFrameShape(QFrame::NoFrame);
    linie->setFixedHeight(1);
    // The frame draws no border; the one-point line is its background, filled with the Window
    // colour set below.
    linie->setAutoFillBackground(true);
    QPalette p = linie->palette();
    p.setColor(QPalette::Window, estompeazaCaseta(palette().color(QPalette::Mid), 0.4));
    linie->setPalette(p);
    auto *rand = new QHBoxLayout;
    rand->setContentsMargins(24, 0, 24, 0);
    rand->addWidget(linie);
    coloana->addLayout(rand);
    auto *continut = new QVBoxLayout;
    continut->setContentsMargins(24, 24, 24, 24);
    // With no departures the three sections would have nothing to show, so a single sentence takes
    // their place.
    if (m_plecari.isEmpty()) {
        continut->addWidget(Implicare::eticheta(QStringLiteral("Cifrele apar după ce pleacă prima postare a campaniei."),
                                                14, QFont::Normal, Tema::textSecundar().rezolva(palette()), false,
                                                detalii));
    } else {
        continut->setSpacing(26);
        continut->addWidget(sectiuneOraCaseta(m_plecari, detalii));
        continut->addWidget(sectiuneReteleCaseta(m_plecari, detalii));
        continut->addWidget(sectiunePostariCaseta(m_plecari, detalii));
    }
    coloana->addLayout(continut);
    // The cast relies on the constructor having installed a `QVBoxLayout` on the box.
    static_cast<QVBoxLayout *>(layout())->addWidget(detalii);
    m_detalii = detalii;
}

void CasetaCampanieStatistici::setDeschisa(bool deschisa, bool animat)
{
    // Asking for the state the box is already in does nothing, so a running fade is not restarted.
    if (deschisa == m_deschisa)
        return;
    // Set before the animation starts, because the handler for its end reads it to choose between
    // hiding and keeping the details.
    m_deschisa = deschisa;
    m_animatie->stop();
    if (deschisa) {
        // Details from an earlier opening are reused; `actualizeaza` keeps them current while the
        // box is closed.
        if (!m_detalii)
            construiesteDetalii();
        m_detalii->show();
    }
    // A box that is not on screen goes straight to its final state. The effect is cleared too,
    // since a fade stopped above may have left the details half transparent.
    if (!animat || !isVisible()) {
        if (m_detalii) {
            m_detalii->setGraphicsEffect(nullptr);
            m_detalii->setVisible(deschisa);
        }
        m_antet->setRotire(deschisa ? 1 : 0);
        return;
    }
    auto *efect = new QGraphicsOpacityEffect(m_detalii);
    // The opacity begins at the animation's start value, so the details do not flash before the
    // first step.
    efect->setOpacity(deschisa ? 0 : 1);
    m_detalii->setGraphicsEffect(efect);
    m_animatie->setStartValue(deschisa ? 0.0 : 1.0);
    m_animatie->setEndValue(deschisa ? 1.0 : 0.0);
    m_animatie->start();
}

void CasetaCampanieStatistici::actualizeaza(QColor culoare, const QList<PlecareCampanie> &plecari)
{
    // Compared before `m_plecari` is overwritten; afterwards the two lists would always match.
    const bool alteRanduri = plecari != m_plecari;
    m_culoare = culoare;
    m_plecari = plecari;
    if (alteRanduri) {
        completeazaAntet();
        // Details that exist are rebuilt even while the box is closed, because `setDeschisa` would
        // otherwise show the old rows at the next opening.
        if (m_detalii) {
            // Asks whether the details would show if the box did. `isVisible` would say no for an
            // open box on a hidden page, and the new details would then stay hidden.
            const bool vizibile = m_detalii->isVisibleTo(this);
            construiesteDetalii();
            m_detalii->setVisible(vizibile);
        }
    }
    // The strip's colour is used only in painting, so a new colour needs a repaint even when the
    // rows are the same.
    update();
}

// Paints from back to front: the filled shape, the coloured strip, then a faint outline over both.
void CasetaCampanieStatistici::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    QPainterPath forma;
    forma.addRoundedRect(r, 16, 16);
    p.fillPath(forma, Tema::caseta().rezolva(palette()));
    // The strip follows the box's rounded leading corners and stays square on its other side.
    p.save();
    // The clip trims the strip to the rounded corners; the restore afterwards keeps it from
    // cutting into the outline.
    p.setClipPath(forma);
    p.fillRect(QRectF(r.left(), r.top(), 6, r.height()), m_culoare);
    p.restore();
    p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.06f), 1));
    p.setBrush(Qt::NoBrush);
    // The half-point inset puts the one-point stroke wholly inside the widget, and the radius
    // shrinks by the same half, from 16 to 15.5.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 15.5, 15.5);
}

#include "moc_casetacampaniestatistici.cpp"
