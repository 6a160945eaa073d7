/*
 * Draws a month as weeks of day cells, with campaign bands across the days and posts as pills
 * inside them, and turns mouse and keys into calls on the calendar's state. aseaza comes first: it
 * takes the geometry for the given room and sizes the widget. randuri then gathers the weeks with
 * their campaigns and posts, and keeps them until the geometry or the visible campaigns change.
 * Painting, hit testing and the arrow keys all read those rows. tinte repeats the placement done
 * in paintEvent, so the two must change together, or clicks would miss what is drawn. The weekday
 * header at the end is a separate widget.
 */
#include "calendar/views/grilaluna.h"

#include "calendar/starecalendar.h"
#include "calendar/views/culoricalendar.h"
#include "platform/eliberare.h"
#include "style/tema.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>

namespace {

// A pill of 27 in steps of 32 leaves 5 points between one pill and the next.
constexpr double inaltimePastila = 27;
constexpr double pasPastila = 32;

void deseneazaCercStareGrila(QPainter &p, const QPointF &centru, const QColor &culoare, bool plin)
{
    // Saved and restored so the caller's pen and brush survive the circle.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (plin) {
        p.setPen(Qt::NoPen);
        p.setBrush(culoare);
    } else {
        p.setPen(QPen(culoare, 1.5));
        p.setBrush(Qt::NoBrush);
    }
    p.drawEllipse(centru, 5.5, 5.5);
    p.restore();
}

// Where a pill's text goes: after its state's circle.
QRectF locTextPastila(const QRectF &cadru)
{
    // 8 points of margin, 12 for the circle and 6 of gap before the text, then 8 after it. A pill
    // 120 wide has its text from 26 on, 86 wide. paintEvent centres the circle by the same 8 and
    // half of the 12.
    return cadru.adjusted(8 + 12 + 6, 0, -8, 0);
}

} // namespace

// The text a pill really shows, shortened with the same font and width as in paintEvent. Other
// targets give an empty string.
QString GrilaLuna::textAfisat(const Tinta &tinta) const
{
    if (tinta.tip != Tinta::Tip::pastila || !tinta.postare)
        return {};
    const QFont font = CuloriCalendar::font(13);
    return textPastila(*tinta.postare, QFontMetrics(font), int(locTextPastila(tinta.cadru).width()));
}

double GrilaLuna::inaltimeCuOLinie(int campanii)
{
    // The day cell's column needs its 8 points under it, and a line counts a pill and 5 of spacing.
    return ReguliCalendar::inaltimeBenzi(campanii) + 8 - 5 + pasPastila;
}

// Tries ever shorter forms until the title keeps at least its first letter and an ellipsis. Say
// the width is 60, that minimum is 20, the hour with its dot takes 45 and the hour with a space
// takes 38. The first form leaves 15, too little; the second leaves 22 and is used, with the title
// cut to 22.
QString GrilaLuna::textPastila(const PostareCampanie &postare, const QFontMetrics &fm, int latime)
{
    const QString intreg = ReguliCalendar::textPastila(postare);
    if (fm.horizontalAdvance(intreg) <= latime || !postare.ora)
        return fm.elidedText(intreg, Qt::ElideRight, latime);
    // The title is what tells posts apart: it is shortened, and the hour gives up its separator,
    // then its place, before the title loses its first letter.
    const QString titlu = postare.titlu.isEmpty() ? QStringLiteral("Postare") : postare.titlu;
    // A character outside the basic plane, such as an emoji, takes two UTF-16 units; measuring one
    // of them would measure half a character.
    const QString inceputTitlu = titlu.left(titlu.size() > 1 && titlu.at(0).isHighSurrogate() ? 2 : 1);
    const int minimTitlu = fm.horizontalAdvance(inceputTitlu + QChar(0x2026));
    for (const QString &antet : {*postare.ora + QStringLiteral(" · "), *postare.ora + u' '}) {
        const int rest = latime - fm.horizontalAdvance(antet);
        if (rest >= minimTitlu)
            return antet + fm.elidedText(titlu, Qt::ElideRight, rest);
    }
    return fm.elidedText(titlu, Qt::ElideRight, latime);
}

GrilaLuna::~GrilaLuna()
{
    // Shared with the calendar's state, which lets go of its lists off the window's thread too.
    Eliberare::inFundal(std::move(m_randuri), std::move(m_campanii));
}

GrilaLuna::GrilaLuna(StareCalendar *stare, QWidget *parinte)
    : QWidget(parinte)
    , m_stare(stare)
{
    // Without tracking, move events come only while a button is held, and neither the band
    // highlight nor the cursor shape would follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Luna în calendar"));
}

// Has to run again whenever the room, the month or the chosen campaign changes, since the geometry
// is worked out from them here and nowhere else.
void GrilaLuna::aseaza(double latime, double inaltimeOferita)
{
    m_latime = latime;
    ReguliCalendar::GeometrieGrila geometrie = ReguliCalendar::grila(
        m_stare->saptamaniLuna(), m_stare->campania(m_stare->aleasa()), latime, inaltimeOferita);
    // The rows hold every post of the weeks shown: gathered again only for other weeks or another
    // height of row (other campaigns are seen in `randuri`).
    if (geometrie.randuri != m_geometrie.randuri || geometrie.restranse != m_geometrie.restranse
        || geometrie.inaltimeRand != m_geometrie.inaltimeRand)
        m_randuriValide = false;
    // Assigned after the comparison above and before randuri, which reads it. A new cell width
    // alone leaves the rows valid, because frames take the width from m_geometrie at each use.
    m_geometrie = std::move(geometrie);
    const QList<Rand> &r = randuri();
    // The bottom of the last row, without the spacing that follows it.
    const double inaltime = r.isEmpty() ? 0 : r.last().y + r.last().inaltime;
    resize(int(latime), int(std::ceil(inaltime)));
    // A cursor outside the weeks shown goes back to the state's date for the month.
    if (!m_cursor.isValid() || m_cursor < r.first().zile.first() || m_cursor > r.last().zile.last())
        m_cursor = m_stare->luna();
    update();
}

// Whatever aseaza last resized the widget to, so a surrounding layout asks for that same size.
QSize GrilaLuna::sizeHint() const
{
    return size();
}

// Const for its callers, yet it refills the cached rows, campaigns and colours when they are out
// of date. The posts in the rows are pointers into m_campanii, so the two lists are replaced
// together.
const QList<GrilaLuna::Rand> &GrilaLuna::randuri() const
{
    const QList<Campanie> &vizibile = m_stare->campaniiVizibile();
    // Comparing addresses is enough: m_campanii shares the list's storage and keeps it alive, so a
    // changed list has to live elsewhere. The size is compared as well, for a list that covers a
    // different length from the same start.
    if (m_randuriValide && vizibile.constData() == m_campanii.constData() && vizibile.size() == m_campanii.size())
        return m_randuri;
    Eliberare::inFundal(std::exchange(m_campanii, vizibile), std::exchange(m_randuri, {}));
    // The colours are keyed by the address of a campaign, and an address from the old list may
    // come back for another campaign.
    m_culori.clear();
    for (const QList<QDate> &saptamana : m_geometrie.randuri) {
        Rand r;
        r.zile = saptamana;
        r.restrans = m_geometrie.restranse;
        // A restricted week shows bare day numbers, so it gathers neither bands nor posts.
        if (!r.restrans) {
            r.campanii = ReguliCalendar::campaniiSaptamanii(m_campanii, saptamana.first());
            for (const Campanie &c : std::as_const(r.campanii))
                r.culori << m_stare->stare()->culoare(c);
        }
        m_randuri << r;
    }
    // One walk over every post fills all the days, campaign by campaign and in file order.
    const QDate prima = m_randuri.isEmpty() ? QDate() : m_randuri.constFirst().zile.constFirst();
    const QDate ultima = m_randuri.isEmpty() ? QDate() : m_randuri.constLast().zile.constLast();
    // as_const matters here: a plain loop could detach the shared list and copy it, which would
    // change the addresses compared above and those stored in the rows.
    for (const Campanie &c : std::as_const(m_campanii)) {
        if (m_geometrie.restranse || c.postari.isEmpty())
            continue;
        for (const PostareCampanie &p : c.postari) {
            if (p.data < prima || p.data > ultima)
                continue;
            for (Rand &r : m_randuri) {
                if (r.restrans || p.data < r.zile.first() || p.data > r.zile.last())
                    continue;
                // The position in the week is the column: a post on the third date of its row goes
                // into slot 2.
                const qsizetype zi = r.zile.indexOf(p.data);
                if (zi >= 0 && zi < qsizetype(r.postari.size()))
                    r.postari[zi].append({&c, &p});
            }
        }
    }
    // Positions are added up row by row rather than multiplied, because one week may grow below
    // and push down those after it.
    double y = 0;
    for (Rand &r : m_randuri) {
        r.y = y;
        r.inaltime = r.restrans ? ReguliCalendar::inaltimeRestrans : m_geometrie.inaltimeRand;
        // Under many bands a day's posts would have no line left, not even for "+N": such a week
        // grows until one line fits.
        const bool cuPostari = std::any_of(r.postari.cbegin(), r.postari.cend(),
                                           [](const auto &postari) { return !postari.isEmpty(); });
        if (!r.restrans && cuPostari)
            r.inaltime = std::max(r.inaltime, inaltimeCuOLinie(int(r.campanii.size())));
        y += r.inaltime + ReguliCalendar::spatiu;
    }
    m_randuriValide = true;
    return m_randuri;
}

QPixmap GrilaLuna::fondCelula(const QSizeF &marime, bool inLuna, bool eAzi, const QColor &caseta) const
{
    // Every day of a layout has the same box: drawn once per size, colour and kind, not per cell
    // at every paint, as antialiased rounded shapes cost the most of the grid's painting.
    const qreal scara = devicePixelRatioF();
    // A change in any of the three empties the whole cache. The scale is among them so the boxes
    // stay sharp when the window moves to a screen of another density.
    if (marime != m_marimeFonduri || caseta != m_casetaFonduri || scara != m_scaraFonduri) {
        m_fonduri.clear();
        m_marimeFonduri = marime;
        m_casetaFonduri = caseta;
        m_scaraFonduri = scara;
    }
    // Two bits make four kinds: 0 is an ordinary day outside the month, 1 a day inside it, and 3
    // is today inside it.
    const int cheie = (inLuna ? 1 : 0) | (eAzi ? 2 : 0);
    if (const auto it = m_fonduri.constFind(cheie); it != m_fonduri.cend())
        return *it;
    // The spare pixel covers what rounding drops: a cell 101.4 wide at a scale of 1.5 needs 152.1
    // pixels, toSize gives 152, and 153 holds it all.
    QPixmap fond((marime * scara).toSize() + QSize(1, 1));
    fond.setDevicePixelRatio(scara);
    // A new pixmap's contents are undefined, and the corners outside the rounded box have to stay
    // see-through.
    fond.fill(Qt::transparent);
    QPainter p(&fond);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF celula(QPointF(0, 0), marime);
    QColor fundal = caseta;
    fundal.setAlphaF(inLuna ? 0.85f : 0.35f);
    p.setPen(Qt::NoPen);
    p.setBrush(fundal);
    p.drawRoundedRect(celula, 12, 12);
    p.setBrush(Qt::NoBrush);
    if (eAzi)
        p.setPen(QPen(portocaliuAccent(), 2));
    else
        p.setPen(QPen(QColor(255, 255, 255, 13), 1));
    // Half the pen's width, so the outline lies wholly inside the cell; the radius shrinks by as
    // much to follow the fill.
    const double jumatate = eAzi ? 1 : 0.5;
    p.drawRoundedRect(celula.adjusted(jumatate, jumatate, -jumatate, -jumatate), 12 - jumatate, 12 - jumatate);
    // The painter has to let go of the pixmap before it is shared with the cache and the caller.
    p.end();
    m_fonduri.insert(cheie, fond);
    return fond;
}

// Meant for campaigns inside m_campanii, which the posts point to: their addresses hold until
// randuri clears this cache. The bands take their colours from the row instead.
QColor GrilaLuna::culoare(const Campanie &campanie) const
{
    auto it = m_culori.find(&campanie);
    if (it == m_culori.end())
        it = m_culori.insert(&campanie, m_stare->stare()->culoare(campanie));
    return *it;
}

// The row's own height is used and not the geometry's, as a week may have grown to fit a line of
// posts.
QRectF GrilaLuna::cadruZi(const Rand &rand, int coloana) const
{
    const double w = m_geometrie.latimeCelula;
    return QRectF(coloana * (w + ReguliCalendar::spatiu), rand.y, w, rand.inaltime);
}

// Lists what can be hit, in the order it is painted: for each week its days, each followed by its
// pills and its "+N" line, then the week's bands. tintaLa depends on this order. A campaign is
// filled in for bands and pills, a post for pills alone.
QList<GrilaLuna::Tinta> GrilaLuna::tinte() const
{
    QList<Tinta> rezultat;
    const double w = m_geometrie.latimeCelula;
    for (const Rand &rand : randuri()) {
        for (int j = 0; j < 7; ++j) {
            const QRectF celula = cadruZi(rand, j);
            rezultat.append({Tinta::Tip::zi, rand.zile.at(j), std::nullopt, std::nullopt, celula});
            if (rand.restrans)
                continue;
            const double benzi = ReguliCalendar::inaltimeBenzi(int(rand.campanii.size()));
            const QList<ReguliCalendar::PostareInZi> &postari = rand.postari.at(j);
            // The same call with the same values as in paintEvent, so both agree on how many pills
            // are shown and how many are hidden.
            const ReguliCalendar::Coloana coloana =
                ReguliCalendar::coloanaPostari(rand.inaltime, benzi, int(postari.size()));
            double y = rand.y + benzi;
            for (int k = 0; k < coloana.afisate; ++k) {
                const QRectF cadru(celula.x() + 8, y, w - 16, inaltimePastila);
                rezultat.append({Tinta::Tip::pastila, rand.zile.at(j), *postari.at(k).campanie, *postari.at(k).postare, cadru});
                y += pasPastila;
            }
            // y has already moved past the pills: after three of them, the "+N" line stands 96
            // points below the bands.
            if (coloana.ascunse > 0)
                rezultat.append({Tinta::Tip::preaMulte, rand.zile.at(j), std::nullopt, std::nullopt,
                                 QRectF(celula.x() + 8, y, w - 16, inaltimePastila)});
        }
        for (int i = 0; i < rand.campanii.size(); ++i) {
            // banda gives a frame measured from the top of the week, so the row's y is added.
            const auto b = ReguliCalendar::banda(i, rand.campanii.at(i), rand.zile.first(), w);
            rezultat.append({Tinta::Tip::banda, rand.zile.first(), rand.campanii.at(i), std::nullopt,
                             b.cadru.translated(0, rand.y)});
        }
    }
    return rezultat;
}

GrilaLuna::Tinta GrilaLuna::tintaLa(const QPointF &punct) const
{
    const QList<Tinta> toate = tinte();
    // Bands lie over the days and pills inside them: the last target under the point wins.
    for (auto it = toate.crbegin(); it != toate.crend(); ++it) {
        if (it->cadru.contains(punct))
            return *it;
    }
    // The gaps between cells belong to no target and give a default one.
    return {};
}

// The optionals are read without a test, which holds because tinte fills them for exactly these
// kinds.
void GrilaLuna::activeaza(const Tinta &tinta)
{
    switch (tinta.tip) {
    case Tinta::Tip::banda:
        m_stare->comutaCampania(*tinta.campanie);
        break;
    case Tinta::Tip::pastila:
        m_stare->alegePostarea(*tinta.postare, *tinta.campanie);
        break;
    case Tinta::Tip::zi:
    case Tinta::Tip::preaMulte:
        m_stare->deschideZiua(tinta.zi);
        break;
    case Tinta::Tip::nimic:
        break;
    }
}

// Goes week by week: the seven cells with their pills, then the bands, which may span several days
// and so have to come after all of them.
void GrilaLuna::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette &paleta = palette();
    const QColor caseta = Tema::caseta().rezolva(paleta);
    const QColor estompat = Tema::textSecundar().rezolva(paleta);
    const QColor textPrincipal = paleta.color(QPalette::WindowText);
    const QDate azi = m_stare->azi();
    const QDate luna = m_stare->luna();
    const double w = m_geometrie.latimeCelula;
    const ReguliCalendar::Programari &programari = m_stare->programari();

    for (const Rand &rand : randuri()) {
        const double benzi = ReguliCalendar::inaltimeBenzi(int(rand.campanii.size()));
        for (int j = 0; j < 7; ++j) {
            const QDate zi = rand.zile.at(j);
            const QRectF celula = cadruZi(rand, j);
            const bool inLuna = zi.year() == luna.year() && zi.month() == luna.month();
            const bool eAzi = zi == azi;
            // Opacity and clipping set for one cell end at the restore below, so they reach
            // neither the next cell nor the focus ring.
            p.save();
            if (rand.restrans) {
                QColor fundal = caseta;
                fundal.setAlphaF(inLuna ? 0.5f : 0.25f);
                p.setPen(Qt::NoPen);
                p.setBrush(fundal);
                p.drawRoundedRect(celula, 10, 10);
                if (eAzi) {
                    p.setPen(QPen(portocaliuAccent(), 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawRoundedRect(celula.adjusted(1, 1, -1, -1), 9, 9);
                }
                QColor numar = estompat;
                if (!inLuna)
                    numar.setAlphaF(0.4f);
                p.setPen(numar);
                p.setFont(CuloriCalendar::font(14, QFont::DemiBold));
                p.drawText(celula.adjusted(0, 0, -14, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(zi.day()));
            } else {
                // Applies to the whole cell on top of each colour's own alpha: the background of a
                // day outside the month, at 0.35, ends at 0.21, and its number, at 0.5, ends at
                // 0.3.
                if (!inLuna)
                    p.setOpacity(0.6);
                // A rectangle clips at a fraction of a rounded path's cost, and nothing drawn inside
                // reaches the corners.
                p.setClipRect(celula);
                p.drawPixmap(celula.topLeft(), fondCelula(celula.size(), inLuna, eAzi, caseta));
                QColor numar = inLuna ? textPrincipal : estompat;
                if (!inLuna)
                    numar.setAlphaF(0.5f);
                p.setPen(numar);
                p.setFont(CuloriCalendar::font(16, QFont::DemiBold, 0.6));
                p.drawText(QRectF(celula.x(), celula.y() + 10, celula.width() - 14, 22), Qt::AlignRight | Qt::AlignTop,
                           QString::number(zi.day()));

                const QList<ReguliCalendar::PostareInZi> &postari = rand.postari.at(j);
                const ReguliCalendar::Coloana coloana =
                    ReguliCalendar::coloanaPostari(rand.inaltime, benzi, int(postari.size()));
                double y = rand.y + benzi;
                for (int k = 0; k < coloana.afisate; ++k) {
                    const auto &pz = postari.at(k);
                    const QRectF cadru(celula.x() + 8, y, w - 16, inaltimePastila);
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(0, 0, 0, 56));
                    p.drawRoundedRect(cadru, 6, 6);
                    const bool postata = pz.campanie->postate.contains(pz.postare->id);
                    const auto stare = ReguliCalendar::starePastila(
                        postata, ReguliCalendar::programareaPostarii(programari, *pz.campanie, *pz.postare));
                    const QColor culoareStare =
                        CuloriCalendar::ton(stare.ton, culoare(*pz.campanie), paleta);
                    // Every state is a filled circle except the one whose icon is named "circle",
                    // which is drawn as a ring.
                    deseneazaCercStareGrila(p, QPointF(cadru.x() + 8 + 6, cadru.center().y()), culoareStare,
                                            stare.iconita != u"circle");
                    // Posts already out are muted, so those still to come stand out.
                    p.setPen(postata ? estompat : textPrincipal);
                    p.setFont(CuloriCalendar::font(13));
                    const QRectF loc = locTextPastila(cadru);
                    p.drawText(loc, Qt::AlignLeft | Qt::AlignVCenter,
                               textPastila(*pz.postare, p.fontMetrics(), int(loc.width())));
                    y += pasPastila;
                }
                if (coloana.ascunse > 0) {
                    p.setPen(estompat);
                    p.setFont(CuloriCalendar::font(13, QFont::DemiBold));
                    // Starts 16 points in, the 8 before a pill and 8 more, and ends at the pills'
                    // right edge.
                    p.drawText(QRectF(celula.x() + 16, y, w - 24, inaltimePastila), Qt::AlignLeft | Qt::AlignVCenter,
                               ReguliCalendar::textPreaMulte(coloana.ascunse));
                }
            }
            p.restore();
            // Drawn after the restore, so the ring keeps its full strength on days outside the
            // month.
            if (hasFocus() && zi == m_cursor) {
                p.save();
                p.setPen(QPen(paleta.color(QPalette::Highlight), 2, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(celula.adjusted(3, 3, -3, -3), 9, 9);
                p.restore();
            }
        }
        for (int i = 0; i < rand.campanii.size(); ++i) {
            const Campanie &c = rand.campanii.at(i);
            const auto b = ReguliCalendar::banda(i, c, rand.zile.first(), w);
            const QRectF cadru = b.cadru.translated(0, rand.y);
            const bool aleasa = m_stare->aleasa() == c.folder;
            // Matched by folder, so every week's piece of a campaign lights up together. An empty
            // m_bandaPeste matches none.
            const bool peste = m_bandaPeste == c.folder;
            // culori runs parallel to campanii: randuri adds one colour per campaign, in the same
            // order.
            QColor fundal = rand.culori.at(i);
            fundal.setAlphaF(aleasa || peste ? 1.0f : 0.85f);
            p.setPen(Qt::NoPen);
            p.setBrush(fundal);
            p.drawRoundedRect(cadru, 7, 7);
            if (aleasa) {
                p.setPen(QPen(portocaliuAccent(), 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(cadru.adjusted(1, 1, -1, -1), 6, 6);
            }
            if (b.arataNumele) {
                const QColor text = ReguliCalendar::culoareTextBanda(c.culoare);
                const QRectF loc = cadru.adjusted(12, 0, -12, 0);
                const QFont numarFont = CuloriCalendar::font(13);
                // The number is measured before the name is cut, so the name gives way first: in
                // 200 points, a number 30 wide leaves 200 - 30 - 8 = 162 for the name.
                const QString numar = ReguliCalendar::numarBanda(c);
                const double latimeNumar = QFontMetricsF(numarFont).horizontalAdvance(numar);
                p.setFont(CuloriCalendar::font(13, QFont::DemiBold));
                const QString nume = p.fontMetrics().elidedText(c.nume, Qt::ElideRight,
                                                                int(std::max(0.0, loc.width() - latimeNumar - 8)));
                p.setPen(text);
                p.drawText(loc, Qt::AlignLeft | Qt::AlignVCenter, nume);
                // The number follows the name directly instead of sitting at the band's end. The
                // name has to be measured before the number's font is set below. When no name
                // fits, the gap goes too.
                const double x = loc.x() + p.fontMetrics().horizontalAdvance(nume) + (nume.isEmpty() ? 0 : 8);
                QColor textNumar = text;
                textNumar.setAlphaF(0.8f);
                p.setPen(textNumar);
                p.setFont(numarFont);
                p.drawText(QRectF(x, loc.y(), std::max(0.0, loc.right() - x), loc.height()), Qt::AlignLeft | Qt::AlignVCenter,
                           numar);
            }
        }
    }
}

void GrilaLuna::mouseReleaseEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() != Qt::LeftButton)
        return;
    // The target is the one under the point where the button is let go.
    activeaza(tintaLa(eveniment->position()));
}

void GrilaLuna::mouseMoveEvent(QMouseEvent *eveniment)
{
    const Tinta t = tintaLa(eveniment->position());
    std::optional<QString> peste;
    if (t.tip == Tinta::Tip::banda)
        peste = t.campanie->folder;
    // Repaints only when the band under the pointer changes, not at every move.
    if (peste != m_bandaPeste) {
        m_bandaPeste = peste;
        update();
    }
    setCursor(t.tip == Tinta::Tip::nimic ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void GrilaLuna::leaveEvent(QEvent *)
{
    // Without this, the last band would stay lit after the pointer has left the grid.
    if (m_bandaPeste) {
        m_bandaPeste.reset();
        update();
    }
}

// Left and right move by a day, up and down by a week, so a step past Sunday lands on the Monday
// of the next row.
void GrilaLuna::keyPressEvent(QKeyEvent *eveniment)
{
    int pas = 0;
    switch (eveniment->key()) {
    case Qt::Key_Left:
        pas = -1;
        break;
    case Qt::Key_Right:
        pas = 1;
        break;
    case Qt::Key_Up:
        pas = -7;
        break;
    case Qt::Key_Down:
        pas = 7;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        m_stare->deschideZiua(m_cursor);
        return;
    default:
        QWidget::keyPressEvent(eveniment);
        return;
    }
    const QList<Rand> &r = randuri();
    const QDate nou = m_cursor.addDays(pas);
    // A step off the weeks shown is dropped and the cursor stays: from the first row, up leads to
    // a date before the grid's first day. The keys do not change the month.
    if (!r.isEmpty() && nou >= r.first().zile.first() && nou <= r.last().zile.last()) {
        m_cursor = nou;
        update();
    }
}

bool GrilaLuna::event(QEvent *eveniment)
{
    if (eveniment->type() == QEvent::ToolTip) {
        auto *ajutor = static_cast<QHelpEvent *>(eveniment);
        const Tinta t = tintaLa(ajutor->pos());
        QString text;
        switch (t.tip) {
        case Tinta::Tip::banda:
            // A band without a description shows its full name, which may be cut on the band
            // itself.
            text = t.campanie->descriere.isEmpty() ? t.campanie->nume : t.campanie->descriere;
            break;
        case Tinta::Tip::pastila: {
            const auto stare = ReguliCalendar::starePastila(
                t.campanie->postate.contains(t.postare->id),
                ReguliCalendar::programareaPostarii(m_stare->programari(), *t.campanie, *t.postare));
            text = stare.text;
            break;
        }
        case Tinta::Tip::zi:
            // The day's hint is given only while the grid is not restricted.
            if (!m_geometrie.restranse)
                text = QStringLiteral("Deschide ziua");
            break;
        case Tinta::Tip::preaMulte:
            text = QStringLiteral("Deschide ziua");
            break;
        case Tinta::Tip::nimic:
            break;
        }
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ajutor->globalPos(), CuloriCalendar::textSimpluSfat(text), this, t.cadru.toRect());
        // Handled here, so QWidget does not go on to look for a fixed tooltip of its own.
        return true;
    }
    return QWidget::event(eveniment);
}

ZileSaptamaniiAntet::ZileSaptamaniiAntet(QWidget *parinte)
    : QWidget(parinte)
{
}

// Monday first, in the order of the grid's columns.
const QStringList &ZileSaptamaniiAntet::titluri()
{
    static const QStringList t{QStringLiteral("LUN."), QStringLiteral("MAR."), QStringLiteral("MIE."), QStringLiteral("JOI"),
                               QStringLiteral("VIN."), QStringLiteral("SÂM."), QStringLiteral("DUM.")};
    return t;
}

QSize ZileSaptamaniiAntet::sizeHint() const
{
    return QSize(400, 18);
}

void ZileSaptamaniiAntet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Tema::textSecundar().rezolva(palette()));
    p.setFont(CuloriCalendar::font(13, QFont::DemiBold, 1.8));
    // Seven columns with six gaps between them, stepped like cadruZi so the titles stand over the
    // days. If the spacing were 10, a width of 760 would give columns of 100.
    const double w = (width() - 6 * ReguliCalendar::spatiu) / 7;
    for (int i = 0; i < 7; ++i)
        p.drawText(QRectF(i * (w + ReguliCalendar::spatiu), 0, w, height()), Qt::AlignCenter, titluri().at(i));
}

#include "moc_grilaluna.cpp"
