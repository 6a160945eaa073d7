/*
 * Paints daily statistics: a bar chart under its title and peak day, and a small followers line
 * beside its growth text. GraficZile takes the peak from the series, then moves the series into a
 * BareZile, which works out dates, axis and maximum once and reuses them at each paint.
 * GraficUrmaritori hands a ready curve to LinieUrmaritori, which stretches it to its area and
 * keeps the result until the size changes. Bars, line and positive growth share one accent colour.
 */
#include "statistics/views/graficezile.h"

#include "engagement/views/implicare.h"
#include "platform/timp.h"
#include "statistics/graficestatistici.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {

constexpr double inaltimeBare = 110;
constexpr double latimeAxaValori = 44;
constexpr double inaltimeAxaZile = 20;

QFont fontAxaGrafice()
{
    QFont f;
    f.setPixelSize(13);
    return f;
}

} // namespace

// Made at the first call and kept until the program ends, so the reference stays valid for
// callers.
const QColor &culoareStatistici()
{
    static const QColor culoare = portocaliuAccent();
    return culoare;
}

GraficZile::GraficZile(QList<ValoareZi> serie, QString eticheta, QWidget *parinte)
    : QWidget(parinte)
{
    QColor secundar = Tema::textSecundar().rezolva(palette());
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(0, 0, 0, 0);
    coloana->setSpacing(10);

    auto *antet = new QHBoxLayout;
    QColor titluCuloare = secundar;
    titluCuloare.setAlphaF(0.8);
    m_titlu = Implicare::eticheta(eticheta.toUpper(), 13, QFont::DemiBold, titluCuloare, true, this);
    QFont f = m_titlu->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.8);
    m_titlu->setFont(f);
    antet->addWidget(m_titlu, 1, Qt::AlignBaseline);
    // Read before the series is moved into the bars below. A negative index means there is no
    // peak: the series is then not indexed and the label stays hidden.
    const qsizetype varf = GraficeStatistici::indiceVarf(serie);
    m_varf = Implicare::eticheta(varf < 0 ? QString()
                                          : QStringLiteral("vârf ") + GraficeStatistici::etichetaZilei(serie.at(varf).zi),
                                 13, QFont::Normal, secundar, true, this);
    m_varf->setVisible(varf >= 0);
    antet->addWidget(m_varf, 0, Qt::AlignBaseline);
    coloana->addLayout(antet);

    auto *bare = new BareZile(std::move(serie), this);
    bare->setContentsMargins(0, 6, 0, 0);
    coloana->addWidget(bare);
}

// The axis is built from the member, not from the argument already moved away, so m_serie has to
// stay declared before m_axa.
BareZile::BareZile(QList<ValoareZi> serie, QWidget *parinte)
    : QWidget(parinte)
    , m_serie(std::move(serie))
    , m_axa(GraficeStatistici::AxaZile::din(m_serie, QDateTime::currentDateTime()))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The days' places are worked out once: reading a day's text is far slower than a bar.
    const QDateTime acum = QDateTime::currentDateTime();
    // Runs parallel to m_serie: paintEvent reads both lists with the same index.
    m_zile.reserve(m_serie.size());
    for (const ValoareZi &v : m_serie) {
        m_zile.append(GraficeStatistici::dataZilei(v.zi, acum).date());
        // The maximum starts at 0, so a series without positive values leaves it there.
        m_maxim = std::max(m_maxim, v.valoare);
    }
}

QSize BareZile::sizeHint() const
{
    // The 6 is the strip paintEvent leaves free at the top; the two have to change together.
    return {300, int(6 + inaltimeBare)};
}

QSize BareZile::minimumSizeHint() const
{
    return {120, int(6 + inaltimeBare)};
}

void BareZile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    const QRectF tot = QRectF(rect()).adjusted(0, 6, 0, 0);
    // In a widget of 300 by 116 the bars get 256 by 83, starting at y 13: 44 go to the values on
    // the right, 20 to the days below. The 7 on top leaves room for the upper half of the highest
    // mark's text.
    const QRectF zona(tot.left(), tot.top() + 7, tot.width() - latimeAxaValori, tot.height() - inaltimeAxaZile - 7);
    if (zona.width() <= 0 || zona.height() <= 0)
        return;

    const QList<qint64> marcaje = GraficeStatistici::valoriAxa(0, m_maxim, 3);
    // The scale ends at the outer marks rather than at the largest value, so grid lines and bars
    // agree. The list of marks must not be empty.
    const GraficeStatistici::Scala scala = GraficeStatistici::Scala::intre(marcaje.first(), marcaje.last());

    p.setFont(fontAxaGrafice());
    const QLocale ro = Timp::localeRomana();
    for (const qint64 m : marcaje) {
        const double y = zona.top() + scala.y(m, zona.height());
        p.setPen(QPen(QColor(255, 255, 255, int(0.06 * 255)), 1));
        p.drawLine(QPointF(zona.left(), y), QPointF(zona.right(), y));
        p.setPen(secundar);
        p.drawText(QRectF(zona.right() + 6, y - 9, latimeAxaValori - 6, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   ro.toString(m));
    }

    const GraficeStatistici::AxaZile &axa = m_axa;
    const double latimeZi = axa.latimeZi(zona.width());
    // A fifth of the day, at most 2: a day 5 wide leaves a gap of 1 and a bar of 4, a day 20 wide
    // a gap of 2 and a bar of 18.
    const double spatiu = std::min(2.0, latimeZi * 0.2);
    QColor umplere = culoareStatistici();
    umplere.setAlphaF(0.85);
    p.setPen(Qt::NoPen);
    p.setBrush(umplere);
    for (qsizetype i = 0; i < m_serie.size(); ++i) {
        const double x = zona.left() + axa.x(m_zile.at(i), zona.width());
        // A negative value counts as 0, which gives a bar without height that is skipped below.
        const double yVarf = zona.top() + scala.y(std::max<qint64>(0, m_serie.at(i).valoare), zona.height());
        const double yBaza = zona.top() + scala.y(0, zona.height());
        // Over long periods a day can be narrower than a pixel; the bar stays 1 wide and may then
        // overlap its neighbour.
        const QRectF bara(x + spatiu / 2, yVarf, std::max(1.0, latimeZi - spatiu), yBaza - yVarf);
        if (bara.height() > 0)
            p.drawRoundedRect(bara, std::min(2.0, bara.width() / 2), std::min(2.0, bara.height() / 2));
    }

    p.setPen(secundar);
    for (const QDate &zi : axa.etichete(3)) {
        // The text starts at the left edge of its day and has 80 to run in, however narrow the day
        // is.
        const double x = zona.left() + axa.x(zi, zona.width());
        p.drawText(QRectF(x, zona.bottom() + 4, 80, inaltimeAxaZile - 4), Qt::AlignLeft | Qt::AlignTop,
                   ro.toString(zi, QStringLiteral("d MMM")));
    }
}

GraficUrmaritori::GraficUrmaritori(QPainterPath curba, qint64 cresterea, QString deLa, QWidget *parinte)
    : QWidget(parinte)
{
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(16);
    auto *linie = new LinieUrmaritori(std::move(curba), this);
    linie->setFixedSize(120, 34);
    rand->addWidget(linie, 0, Qt::AlignVCenter);
    // No change and a loss both take the secondary text colour.
    const QColor culoare = cresterea > 0 ? culoareStatistici() : Tema::textSecundar().rezolva(palette());
    m_crestere = Implicare::eticheta(GraficeStatistici::textCrestere(cresterea, deLa), 13, QFont::Medium, culoare,
                                     true, this);
    rand->addWidget(m_crestere, 0, Qt::AlignVCenter);
    rand->addStretch(1);
}

LinieUrmaritori::LinieUrmaritori(QPainterPath curba, QWidget *parinte)
    : QWidget(parinte)
    , m_curba(std::move(curba))
{
}

void LinieUrmaritori::paintEvent(QPaintEvent *)
{
    if (m_curba.isEmpty())
        return;
    // Points at the middle of their days, the last day's middle on the right edge.
    const QRectF zona = QRectF(rect()).adjusted(1, 2, -1, -2);
    // The size is enough as a key, since the area's corner is always at (1, 2). The stored size
    // starts out invalid, so the first paint builds the path.
    if (zona.size() != m_zonaCaii) {
        m_zonaCaii = zona.size();
        // Points are scaled first and shifted after: in 120 by 34 the area is 118 by 30, so (0.5,
        // 0.5) lands on (60, 17). Mapping the path instead of scaling the painter keeps the pen 2
        // wide.
        m_cale = QTransform::fromTranslate(zona.left(), zona.top()).scale(zona.width(), zona.height()).map(m_curba);
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(culoareStatistici(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(m_cale);
}

#include "moc_graficezile.cpp"
