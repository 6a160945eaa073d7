/*
 * Draws one post by hand as a clickable button whose height follows from its width. The
 * constructor and seteaza store the values and ask for the picture, and its arrival leads only to
 * a repaint. heightForWidth and paintEvent walk the same rows with the same spacings and the same
 * title splitter, so a change to one has to be made in the other. reteleAfisate settles how many
 * icons fit, and both the painting and the "+n" text start from its count. A resize or a new title
 * passes through tineInaltimea, which turns the computed height into the card's minimum.
 */
#include "calendar/views/cardsaptamana.h"

#include "calendar/miniaturapostare.h"
#include "calendar/views/culoricalendar.h"
#include "scheduling/regulicarduri.h"
#include "style/asezareimagine.h"
#include "style/tema.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>

namespace {

constexpr int margineCardSaptamana = 9;
constexpr int inaltimeImagineSaptamana = 96;

QFont fontTitluSaptamana()
{
    return CuloriCalendar::font(13);
}

// The title's lines in at most two, the second cut with an ellipsis.
QStringList liniiTitluSaptamana(const QString &text, const QFont &font, int latime)
{
    QStringList linii;
    QTextLayout asezare(text, font);
    asezare.beginLayout();
    int inceput = 0;
    for (int i = 0; i < 2; ++i) {
        QTextLine linie = asezare.createLine();
        if (!linie.isValid())
            break;
        linie.setLineWidth(latime);
        // Remembers where the latest line begins, so that a cut second line can be built again
        // from there.
        inceput = linie.textStart();
        linii << text.mid(inceput, linie.textLength());
    }
    asezare.endLayout();
    // The whole rest of the text is elided, not just the second line: that line already fits the
    // width and would get no ellipsis.
    if (linii.size() == 2 && inceput + linii.last().size() < text.size())
        linii.last() = QFontMetrics(font).elidedText(text.mid(inceput), Qt::ElideRight, latime);
    // Trimming waits until after the length check, because a second line shortened by its trailing
    // space would pass for a cut title.
    for (QString &l : linii)
        l = l.trimmed();
    return linii;
}

} // namespace

CardSaptamana::CardSaptamana(Date date, std::function<void()> actiune, QWidget *parinte)
    : QAbstractButton(parinte)
    , m_date(std::move(date))
    , m_actiune(std::move(actiune))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Deschide ziua"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(ReguliCalendar::oraAfisata(m_date.postare) + u' ' + titluAfisat());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_actiune)
            m_actiune();
    });
    incarcaMiniatura();
}

void CardSaptamana::seteaza(Date date, std::function<void()> actiune)
{
    // Functions can't be compared, so the new action is taken even when the values are equal and
    // nothing is redrawn.
    m_actiune = std::move(actiune);
    if (date == m_date)
        return;
    // Compared before m_date is overwritten; of the values, only the title affects the height.
    const bool altTitlu = date.postare.titlu != m_date.postare.titlu;
    m_date = std::move(date);
    setAccessibleName(ReguliCalendar::oraAfisata(m_date.postare) + u' ' + titluAfisat());
    if (altTitlu)
        tineInaltimea();
    incarcaMiniatura();
    update();
}

QString CardSaptamana::titluAfisat() const
{
    // Measuring, painting and the accessible name share this fallback, so an untitled post still
    // has its one line.
    return m_date.postare.titlu.isEmpty() ? QStringLiteral("Postare") : m_date.postare.titlu;
}

namespace {
constexpr int laturaReteaSaptamana = 15;
constexpr int pasReteaSaptamana = laturaReteaSaptamana + 5;

QString plusRetele(qsizetype restul)
{
    return QStringLiteral("+%1").arg(restul);
}
} // namespace

int CardSaptamana::reteleAfisate() const
{
    const int n = int(m_date.postare.retele.size());
    const int latime = width() - 2 * margineCardSaptamana;
    const QFontMetrics fm(CuloriCalendar::font(13));
    // Tries the largest count first. With 8 networks on a card 180 wide, 162 is free: six icons
    // take 120 and "+2" may use the other 42. Without a "+n" the last icon's gap of 5 is not
    // needed, so six of six take 115.
    for (int k = std::min(n, maximRetele); k > 0; --k) {
        const int plus = k < n ? fm.horizontalAdvance(plusRetele(n - k)) : 0;
        if (k * pasReteaSaptamana - (plus ? 0 : 5) + plus <= latime)
            return k;
    }
    // Reached with no networks, or when not even one icon fits; textRetele then counts them all in
    // its "+n".
    return 0;
}

std::optional<QString> CardSaptamana::textRetele() const
{
    const qsizetype n = m_date.postare.retele.size();
    const int afisate = reteleAfisate();
    if (n <= afisate)
        return std::nullopt;
    return plusRetele(n - afisate);
}

void CardSaptamana::incarcaMiniatura()
{
    m_incarcare.incarca(m_date.postare, laturaMiniatura, this, [this](std::optional<QImage> imagine) {
        m_miniatura = std::move(imagine);
        update();
    });
}

int CardSaptamana::heightForWidth(int latime) const
{
    const int interior = latime - 2 * margineCardSaptamana;
    const QFontMetrics fm(fontTitluSaptamana());
    const int linii = std::max<int>(1, int(liniiTitluSaptamana(titluAfisat(), fontTitluSaptamana(), interior).size()));
    // The fixed rows add up to 176; with a font 16 high, one title line gives 195 and two give
    // 214. The final 17 is an icon of 15 plus the 2 its dot hangs below it.
    return 2 * margineCardSaptamana + inaltimeImagineSaptamana + 9 + 18 + 9 + linii * (fm.height() + 3) + 9 + 17;
}

void CardSaptamana::resizeEvent(QResizeEvent *eveniment)
{
    QAbstractButton::resizeEvent(eveniment);
    tineInaltimea();
}

void CardSaptamana::tineInaltimea()
{
    // The column's list and its scroll area size their content by the cards' minimum heights: a
    // title that wraps to two lines at the column's width asks for its line there, or the list
    // would squeeze the card and cut its network icons.
    const int inaltime = heightForWidth(width() > 0 ? width() : sizeHint().width());
    // Runs on every resize, so a new width that leaves the title's line count alone asks nothing
    // of the layout.
    if (minimumHeight() != inaltime)
        setMinimumHeight(inaltime);
}

QSize CardSaptamana::sizeHint() const
{
    return {180, heightForWidth(180)};
}

void CardSaptamana::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fades everything painted from here on, until the focus ring sets the opacity back.
    p.setOpacity(m_date.postata ? 0.7 : 1.0);
    const QPalette &paleta = palette();
    const QColor estompat = Tema::textSecundar().rezolva(paleta);
    const QColor principal = paleta.color(QPalette::WindowText);

    const QRectF cadru = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 56));
    p.drawRoundedRect(cadru, 10, 10);
    p.setBrush(m_date.culoare);
    p.drawRoundedRect(QRectF(0, 12, 3, cadru.height() - 24), 2, 2);

    const double x = margineCardSaptamana;
    const double latime = cadru.width() - 2 * margineCardSaptamana;
    double y = margineCardSaptamana;

    // The picture.
    const QRectF imagine(x, y, latime, inaltimeImagineSaptamana);
    QPainterPath clip;
    clip.addRoundedRect(imagine, 8, 8);
    // The clip must end with the picture, or the rows below would be cut away.
    p.save();
    p.setClipPath(clip);
    p.fillRect(imagine, QColor(0, 0, 0, 77));
    if (m_miniatura && !m_miniatura->isNull()) {
        p.drawImage(AsezareImagine::centrata(m_miniatura->size(), imagine), *m_miniatura);
    }
    p.restore();
    y += inaltimeImagineSaptamana + 9;

    // Tick and hour.
    const QRectF semn(x, y + 2, 14, 14);
    if (m_date.postata) {
        p.setPen(Qt::NoPen);
        p.setBrush(ReguliCalendar::verdeCalendar());
        p.drawEllipse(semn);
        p.setPen(QPen(QColor(20, 20, 20), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF a = semn.topLeft();
        p.drawPolyline(QPolygonF({a + QPointF(3.5, 7.2), a + QPointF(6.2, 9.8), a + QPointF(10.6, 4.6)}));
    } else {
        p.setPen(QPen(m_date.culoare, 1.4));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen's width, which keeps the ring inside the same 14 by 14 square as
        // the filled circle.
        p.drawEllipse(semn.adjusted(0.7, 0.7, -0.7, -0.7));
    }
    p.setPen(principal);
    p.setFont(CuloriCalendar::font(13, QFont::DemiBold));
    p.drawText(QRectF(x + 21, y, latime - 21, 18), Qt::AlignVCenter | Qt::AlignLeft,
               ReguliCalendar::oraAfisata(m_date.postare));
    y += 18 + 9;

    // Title, at most two lines.
    const QFont fontTitlu = fontTitluSaptamana();
    p.setFont(fontTitlu);
    p.setPen(m_date.postata ? estompat : principal);
    const QFontMetrics fm(fontTitlu);
    for (const QString &linie : liniiTitluSaptamana(titluAfisat(), fontTitlu, int(latime))) {
        p.drawText(QRectF(x, y, latime, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, linie);
        y += fm.height() + 3;
    }
    // The loop has already added 3 after the last line, so 6 more makes the gap 9.
    y += 9 - 3;

    // Networks with their dots.
    double xr = x;
    const QList<Retea> &retele = m_date.postare.retele;
    const int afisate = reteleAfisate();
    for (int i = 0; i < afisate; ++i) {
        const Retea r = retele.at(i);
        const QPixmap sigla =
            pictogramaRetea(r, QSize(laturaReteaSaptamana, laturaReteaSaptamana), culoare(r), devicePixelRatioF());
        // A network without a logo is passed over before xr moves, so the next icon takes its
        // place.
        if (sigla.isNull())
            continue;
        p.drawPixmap(QPointF(xr, y), sigla);
        if (const auto ton = ReguliCalendar::culoareStareRetea(r, m_date.programare)) {
            p.setPen(Qt::NoPen);
            p.setBrush(CuloriCalendar::ton(*ton, m_date.culoare, paleta));
            // The dot spans 10 to 17 from the icon's corner, 2 beyond its edge and 3 short of the
            // next icon.
            p.drawEllipse(QRectF(xr + 15 - 7 + 2, y + 15 - 7 + 2, 7, 7));
        }
        xr += pasReteaSaptamana;
    }
    if (const auto plus = textRetele()) {
        p.setPen(estompat);
        p.setFont(CuloriCalendar::font(13));
        p.drawText(QRectF(xr, y - 1, x + latime - xr, 17), Qt::AlignLeft | Qt::AlignVCenter, *plus);
    }

    if (hasFocus()) {
        // Full opacity again, so that a posted card shows its focus as clearly as the others.
        p.setOpacity(1);
        p.setPen(QPen(paleta.color(QPalette::Highlight), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cadru.adjusted(1, 1, -1, -1), 9, 9);
    }
}

#include "moc_cardsaptamana.cpp"
