/*
 * Draws the targets of one campaign post as chips and flows them into rows. FlowTinte builds a
 * CipTinta per entry, notes whether one of them has an age line and passes that answer to all the
 * chips, so that they share the same minimum height. One routine, aseaza, both measures and
 * places: the size hints and heightForWidth run it without moving anything, while resizeEvent runs
 * it with the real width and sets the geometry. No Qt layout holds the chips, so a resize is what
 * puts them in place.
 */
#include "statistics/views/flowtinte.h"

#include "engagement/views/implicare.h"
#include "publishing/jurnalpublicari.h"
#include "server/programareserver.h"
#include "statistics/sectiunicampanie.h"
#include "style/sigla.h"
#include "style/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int latimeMinimaCip = 270;
constexpr int spatiuColoaneCip = 12;
constexpr int spatiuRanduriCip = 10;

// The layout's hint does not include the minimum set by setInalt, so the larger of the two counts:
// a hint of 40 under a minimum of 64 gives 64.
int inaltimeCip(const QWidget *cip)
{
    return cip->sizeHint().expandedTo(cip->minimumSize()).height();
}

} // namespace

CipTinta::CipTinta(const PlecareCampanie &plecare, QWidget *parinte)
    : QWidget(parinte)
{
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(14, 10, 14, 10);
    coloana->setSpacing(7);
    coloana->setAlignment(Qt::AlignVCenter);

    auto *linie = new QHBoxLayout;
    linie->setSpacing(8);
    if (const auto retea = reteaDinTinta(plecare.postare.tinta)) {
        const QPixmap sigla = Sigla::retea(*retea, 16, devicePixelRatioF());
        if (!sigla.isNull()) {
            auto *logo = new QLabel(this);
            logo->setPixmap(sigla);
            logo->setFixedSize(16, 16);
            linie->addWidget(logo, 0, Qt::AlignVCenter);
        }
    }
    m_eticheta = Implicare::eticheta(Programare::etichetaRezultat(plecare.postare.tinta), 13, QFont::Normal, QColor(),
                                     false, this);
    m_eticheta->setWordWrap(false);
    linie->addWidget(m_eticheta, 0, Qt::AlignVCenter);
    linie->addSpacing(6);
    // Takes the spare width, which keeps the views at the trailing edge.
    linie->addStretch(1);
    m_vizualizari = Implicare::eticheta(SectiuniCampanie::textVizualizari(plecare), 13, QFont::DemiBold, secundar,
                                        false, this);
    m_vizualizari->setWordWrap(false);
    linie->addWidget(m_vizualizari, 0, Qt::AlignVCenter);
    coloana->addLayout(linie);

    if (const auto varste = SectiuniCampanie::linieVarste(plecare)) {
        QColor estompat = secundar;
        // Scales the alpha the colour already has: a secondary text at 0.5 comes out at 0.4.
        estompat.setAlphaF(estompat.alphaF() * 0.8f);
        m_linieVarste = Implicare::eticheta(*varste, 13, QFont::Normal, estompat, false, this);
        m_linieVarste->setWordWrap(false);
        // 16 of logo and 8 of spacing, so the line starts under the label when there is a logo.
        m_linieVarste->setContentsMargins(24, 0, 0, 0);
        coloana->addWidget(m_linieVarste);
    }
    // Figure labels come from files other tools write: a tooltip would read markup in them, so the
    // lines go in escaped, kept as they stand.
    const QString indiciu = SectiuniCampanie::indiciu(plecare);
    if (!indiciu.isEmpty())
        setToolTip(QStringLiteral("<p style=\"white-space:pre\">") + indiciu.toHtmlEscaped() + QStringLiteral("</p>"));
    setAccessibleName(m_eticheta->text() + QStringLiteral(", ") + m_vizualizari->text());
}

void CipTinta::setInalt(bool inalt)
{
    // 44 points of content plus the insets above and below.
    setMinimumHeight(inalt ? 44 + 20 : 0);
}

void CipTinta::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(1, 1, 1, 0.04f));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
}

FlowTinte::FlowTinte(const QList<PlecareCampanie> &tinte, QWidget *parinte)
    : QWidget(parinte)
{
    for (const PlecareCampanie &t : tinte) {
        m_inalt = m_inalt || SectiuniCampanie::linieVarste(t).has_value();
        m_cipuri.append(new CipTinta(t, this));
    }
    // A second pass, because the age line may belong to the last target: the chips made before it
    // need the height too.
    for (CipTinta *c : std::as_const(m_cipuri))
        c->setInalt(m_inalt);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

int FlowTinte::aseaza(int latime, bool muta) const
{
    if (m_cipuri.isEmpty())
        return 0;
    const int coloane = SectiuniCampanie::coloaneCipuri(latime);
    // Two columns in 564 give (564 - 12) / 2 = 276 each. Below 270 the floor wins and the chip
    // runs past the edge. The column count must be at least 1, as it is the divisor here and the
    // step of the loop below.
    const int latimeCip = std::max(latimeMinimaCip, (latime - (coloane - 1) * spatiuColoaneCip) / coloane);
    int y = 0;
    for (qsizetype inceput = 0; inceput < m_cipuri.size(); inceput += coloane) {
        int inaltimeRand = 0;
        const qsizetype sfarsit = std::min<qsizetype>(inceput + coloane, m_cipuri.size());
        for (qsizetype i = inceput; i < sfarsit; ++i)
            inaltimeRand = std::max(inaltimeRand, inaltimeCip(m_cipuri[i]));
        for (qsizetype i = inceput; i < sfarsit; ++i) {
            if (muta) {
                const int x = int(i - inceput) * (latimeCip + spatiuColoaneCip);
                // A chip keeps its own height at the top of its row; the tallest one decides where
                // the next row starts.
                m_cipuri[i]->setGeometry(x, y, latimeCip, inaltimeCip(m_cipuri[i]));
            }
        }
        y += inaltimeRand + spatiuRanduriCip;
    }
    // Drops the gap added after the last row: two rows of 64 give 148 - 10 = 138. With no chips
    // this would be -10, hence the early return.
    return y - spatiuRanduriCip;
}

int FlowTinte::heightForWidth(int latime) const
{
    return aseaza(latime, false);
}

QSize FlowTinte::sizeHint() const
{
    // The height answers for the current width, so the hint changes as the widget is resized; a
    // width under one chip counts as 270.
    const int latime = std::max(width(), latimeMinimaCip);
    return {latimeMinimaCip, aseaza(latime, false)};
}

QSize FlowTinte::minimumSizeHint() const
{
    return {latimeMinimaCip, aseaza(std::max(width(), latimeMinimaCip), false)};
}

void FlowTinte::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    aseaza(width(), true);
}

#include "moc_flowtinte.cpp"
