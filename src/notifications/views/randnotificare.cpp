/*
 * Draws one notification as a card and, under its text, a small chip for each network link. The
 * card keeps the entry and builds its labels, chips and optional button once, in the constructor;
 * afterwards setStare changes only the new and highlighted marks. A chip paints itself from its
 * link and the hover state, and both pointer and keyboard end in deschide, which opens nothing
 * unless poateDeschide agrees. The geometry constants near the top are shared by the chip's size
 * hint, painted area and painting, so a change to one has to hold for all three.
 */
#include "notifications/views/randnotificare.h"

#include "engagement/views/implicare.h"
#include "model/sectiune.h"
#include "platform/timp.h"
#include "style/tema.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The type's mark: a disc in the type's colour with a glyph cut out of it.
class PictogramaTipNotificare : public QWidget
{
public:
    PictogramaTipNotificare(IstoricNotificari::Tip tip, QWidget *parinte)
        : QWidget(parinte)
        , m_tip(tip)
    {
        setFixedSize(24, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset of one pixel on each side leaves a disc 22 across and keeps its smoothed edge
        // within the widget.
        const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(RandNotificare::culoareTip(m_tip, palette()));
        p.drawEllipse(disc);
        QFont f;
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Tema::fundal().rezolva(palette()));
        p.drawText(disc, Qt::AlignCenter, glifaTipNotificare(m_tip));
    }

private:
    // There is no default case, so a compiler can warn when a new type has no glyph. A value
    // outside the enum ends in the empty string, which leaves a bare disc.
    static QString glifaTipNotificare(IstoricNotificari::Tip tip)
    {
        using T = IstoricNotificari::Tip;
        switch (tip) {
        case T::publicat: return QStringLiteral("✓");
        case T::partial: return QStringLiteral("↻");
        case T::esuat: return QStringLiteral("✕");
        case T::conexiune: return QStringLiteral("ϟ");
        case T::expira: return QStringLiteral("!");
        case T::rezumat: return QStringLiteral("☼");
        case T::amanat: return QStringLiteral("↑");
        case T::info: return QStringLiteral("i");
        }
        return QString();
    }

    IstoricNotificari::Tip m_tip;
};

// Side of the logo within the 40-unit mark. It stays fractional on purpose of drawing: paintEvent
// rounds it only for the pixmap's size and then draws into the exact square, so 27.52 is rendered
// at 28 and drawn at 27.52.
double laturaSiglaTinta(Retea retea)
{
    switch (retea) {
    case Retea::instagram: return 27.52;
    case Retea::linkedin: return 29.44;
    case Retea::googleBusiness: return 26.88;
    default: return 32;
    }
}

constexpr int laturaMarcaTinta = 40;
// A new entry's dot before its title, and the room it takes there with the space after it.
constexpr double diametruPunctNou = 8;
constexpr int locPunctNou = 18;
// Room around the mark for what is drawn past it: the mark grown by 15 % under the pointer, and
// the failure badge hanging off its lower trailing corner.
constexpr double cresterePesteTinta = 1.15;
constexpr double diametruInsignaTinta = 17;
constexpr double inelInsignaTinta = 2;
constexpr double iesireInsignaTinta = 5;
// Growing by 15 % adds 40 × 0.15 / 2 = 3 on each side, exactly this margin. A larger mark or a
// stronger growth needs a larger margin, or the top of the grown mark is cut off.
constexpr int margineSusTinta = 3;
// The badge's ring reaches 5 + 2 = 7 past the mark's corner; the extra unit makes it 8 and leaves
// room for the smoothed edge.
constexpr int iesireTinta = int(iesireInsignaTinta + inelInsignaTinta) + 1;

// The mark is centred across the width but fixed to the top margin, so a wide format text shifts
// it sideways only. At a width of 56 it starts at x = 8.
QRectF marcaTinta(double latimeWidget)
{
    return QRectF((latimeWidget - laturaMarcaTinta) / 2.0, margineSusTinta, laturaMarcaTinta, laturaMarcaTinta);
}

} // namespace

// The format is read from m_tinta because the parameter has already been moved from; this relies
// on m_tinta being declared before m_format. Whether the chip takes focus and shows the hand
// cursor is decided once, here, as the link does not change later.
TintaRetea::TintaRetea(IstoricNotificari::Link tinta, QWidget *parinte)
    : QWidget(parinte)
    , m_tinta(std::move(tinta))
    , m_format(m_tinta.formatPostare())
{
    setToolTip(textIndiciu(m_tinta));
    setAccessibleName(textIndiciu(m_tinta));
    if (poateDeschide(m_tinta)) {
        setFocusPolicy(Qt::StrongFocus);
        // The widget's own cursor goes with the chip; nothing is left pushed when it is destroyed.
        setCursor(Qt::PointingHandCursor);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// An unset publicat counts as published, so only an explicit false blocks the opening. The address
// must also give a value from Implicare::adresaWeb, which is why deschide can dereference that
// result once this check has passed.
bool TintaRetea::poateDeschide(const IstoricNotificari::Link &tinta)
{
    return tinta.publicat.value_or(true) && Implicare::adresaWeb(tinta.url).has_value();
}

// Comparing the optional with false holds only when it contains false; an unset one gets the
// "Deschide pe" text, in line with poateDeschide.
QString TintaRetea::textIndiciu(const IstoricNotificari::Link &tinta)
{
    return (tinta.publicat == false ? QStringLiteral("N-a plecat pe ") : QStringLiteral("Deschide pe ")) + tinta.nume;
}

bool TintaRetea::deschide()
{
    if (!poateDeschide(m_tinta))
        return false;
    return Implicare::deschideAdresa(*Implicare::adresaWeb(m_tinta.url));
}

QSize TintaRetea::sizeHint() const
{
    // The mark is centred, so the badge's overhang on the trailing side is kept on both.
    int inaltime = margineSusTinta + laturaMarcaTinta + iesireTinta;
    // Without a format the chip is 40 + 2 × 8 = 56 wide and 3 + 40 + 8 = 51 high. With one, the
    // text line replaces the room under the mark, and the width grows only if the text plus 4
    // exceeds 56. The font and the gap of 6 must match those in paintEvent, or the text is
    // clipped.
    int latime = laturaMarcaTinta + 2 * iesireTinta;
    if (m_format) {
        const QFontMetrics fm(Implicare::fontScris(13, QFont::Medium));
        inaltime = margineSusTinta + laturaMarcaTinta + 6 + fm.height();
        latime = qMax(latime, fm.horizontalAdvance(*m_format) + 4);
    }
    return {latime, inaltime};
}

// The hover state is a parameter, so the grown area can be asked for without the pointer being
// there. Growth and badge exclude each other, because a link whose publicat is false cannot open.
QRectF TintaRetea::zonaDesenata(bool peste) const
{
    const QRectF marca = marcaTinta(width());
    QRectF zona = marca;
    if (peste && poateDeschide(m_tinta)) {
        const double crestere = laturaMarcaTinta * (cresterePesteTinta - 1) / 2;
        zona = marca.adjusted(-crestere, -crestere, crestere, crestere);
    }
    if (m_tinta.publicat == false) {
        const double r = diametruInsignaTinta / 2 + inelInsignaTinta;
        // The centre lies 8.5 − 5 = 3.5 inside the mark's lower right corner. With r = 8.5 + 2 =
        // 10.5, the badge's square therefore ends 7 outside the mark on both sides.
        const QPointF centru(marca.right() + iesireInsignaTinta - diametruInsignaTinta / 2,
                             marca.bottom() + iesireInsignaTinta - diametruInsignaTinta / 2);
        zona = zona.united(QRectF(centru.x() - r, centru.y() - r, 2 * r, 2 * r));
    }
    return zona;
}

void TintaRetea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool publicat = m_tinta.publicat.value_or(true);
    const QRectF marca = marcaTinta(width());

    p.save();
    if (m_peste && poateDeschide(m_tinta)) {
        // Moving the origin to the mark's centre, scaling and moving back makes the mark grow
        // evenly around its middle; scaling alone would also push it away from the top left
        // corner.
        p.translate(marca.center());
        p.scale(cresterePesteTinta, cresterePesteTinta);
        p.translate(-marca.center());
    }
    if (!publicat)
        p.setOpacity(0.35);
    const std::optional<Retea> retea = m_tinta.reteaRecunoscuta();
    QPixmap sigla;
    if (retea) {
        const double latura = laturaSiglaTinta(*retea);
        const QColor culoareSigla = publicat ? culoare(*retea) : Tema::textSecundar().rezolva(palette());
        sigla = pictogramaRetea(*retea, QSize(qRound(latura), qRound(latura)), culoareSigla, devicePixelRatioF());
        if (!sigla.isNull()) {
            const QRectF loc(marca.center().x() - latura / 2, marca.center().y() - latura / 2, latura, latura);
            p.drawPixmap(loc, sigla, sigla.rect());
        }
    }
    // The initial stands in both for an unrecognised network and for a recognised one whose pixmap
    // came back null. An empty name draws nothing, and the check also protects at(0). A first
    // character stored as a surrogate pair takes two UTF-16 units; taking one would draw half a
    // character.
    if (sigla.isNull() && !m_tinta.nume.isEmpty()) {
        QFont f;
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(marca, Qt::AlignCenter, m_tinta.nume.left(m_tinta.nume.at(0).isHighSurrogate() ? 2 : 1));
    }
    // Ends the growth together with the fading, so the format text and the focus frame below keep
    // their size and opacity as well.
    p.restore();

    if (!publicat) {
        // Laid over after the fading, so it keeps its full colour.
        const double d = diametruInsignaTinta;
        const QPointF centru(marca.right() + iesireInsignaTinta - d / 2, marca.bottom() + iesireInsignaTinta - d / 2);
        p.setPen(Qt::NoPen);
        // The background-coloured disc is 2 larger in radius than the red one and goes first; what
        // remains visible of it is a ring that separates the badge from the mark.
        p.setBrush(Tema::fundal().rezolva(palette()));
        p.drawEllipse(centru, d / 2 + inelInsignaTinta, d / 2 + inelInsignaTinta);
        p.setBrush(rosuAccent());
        p.drawEllipse(centru, d / 2, d / 2);
        QPen cruce(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap);
        p.setPen(cruce);
        const double b = 3.6;
        p.drawLine(centru + QPointF(-b, -b), centru + QPointF(b, b));
        p.drawLine(centru + QPointF(-b, b), centru + QPointF(b, -b));
    }
    if (m_format) {
        p.setFont(Implicare::fontScris(13, QFont::Medium));
        p.setPen(Tema::textSecundar().rezolva(palette()));
        const double susText = margineSusTinta + laturaMarcaTinta + 6;
        p.drawText(QRectF(0, susText, width(), height() - susText),
                   Qt::AlignHCenter | Qt::AlignTop, *m_format);
    }
    if (hasFocus()) {
        p.setPen(QPen(portocaliuAccent(), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(marca.adjusted(-2, -2, 2, 2), 8, 8);
    }
}

// Repaints only on a real change. No new layout is needed, since the size hint already includes
// the room for the grown mark.
void TintaRetea::laSurvolare(bool peste)
{
    if (m_peste == peste)
        return;
    m_peste = peste;
    update();
}

void TintaRetea::enterEvent(QEnterEvent *eveniment)
{
    laSurvolare(true);
    QWidget::enterEvent(eveniment);
}

void TintaRetea::leaveEvent(QEvent *eveniment)
{
    laSurvolare(false);
    QWidget::leaveEvent(eveniment);
}

void TintaRetea::mouseReleaseEvent(QMouseEvent *eveniment)
{
    // A release outside the chip does nothing, so a press can be cancelled by dragging off it. The
    // result of deschide is not needed: it makes its own check for links that cannot open.
    if (eveniment->button() == Qt::LeftButton && rect().contains(eveniment->position().toPoint()))
        deschide();
    QWidget::mouseReleaseEvent(eveniment);
}

void TintaRetea::keyPressEvent(QKeyEvent *eveniment)
{
    // These keys stop here whatever deschide returns; the others go to the base class, which
    // leaves them to the parent.
    if (eveniment->key() == Qt::Key_Space || eveniment->key() == Qt::Key_Return || eveniment->key() == Qt::Key_Enter) {
        deschide();
        return;
    }
    QWidget::keyPressEvent(eveniment);
}

// Lays out three columns: icon with time, text with chips, and the button if there is one.
// Everything is read from m_element, since the parameter has been moved from. The action is kept
// only by the button's click handler, so for an entry without a label it is simply dropped.
RandNotificare::RandNotificare(IstoricNotificari::Element element, bool nou, bool evidentiat,
                               std::function<void()> actiune, QWidget *parinte)
    : QWidget(parinte)
    , m_element(std::move(element))
    , m_nou(nou)
    , m_evidentiat(evidentiat)
{
    setObjectName(QStringLiteral("notificare-") + m_element.id);
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(22, 20, 22, 20);
    rand->setSpacing(18);
    rand->setAlignment(Qt::AlignTop);

    auto *coloanaIcon = new QVBoxLayout;
    coloanaIcon->setContentsMargins(0, 1, 0, 0);
    coloanaIcon->setSpacing(10);
    coloanaIcon->addWidget(new PictogramaTipNotificare(m_element.tip, this), 0, Qt::AlignHCenter);
    QColor culoareOra = secundar;
    culoareOra.setAlphaF(0.85);
    QLabel *ora = Implicare::eticheta(oraAfisata(m_element), 13, QFont::Medium, culoareOra, true, this);
    ora->setObjectName(QStringLiteral("ora"));
    ora->setAlignment(Qt::AlignHCenter);
    coloanaIcon->addWidget(ora, 0, Qt::AlignHCenter);
    coloanaIcon->addStretch(1);
    auto *locIcon = new QWidget(this);
    // The fixed width makes the titles of all rows start at the same x, however wide the time is.
    locIcon->setFixedWidth(48);
    locIcon->setLayout(coloanaIcon);
    rand->addWidget(locIcon, 0, Qt::AlignTop);

    auto *text = new QVBoxLayout;
    text->setSpacing(8);
    // A new entry's dot is painted by the row in the room the title leaves before its text: a row
    // becomes new in place as the page opens, without a widget shown and laid out for it.
    m_titlu = Implicare::eticheta(m_element.titlu, 16, QFont::DemiBold, QColor(), false, this);
    m_titlu->setObjectName(QStringLiteral("titlu"));
    m_titlu->setContentsMargins(m_nou ? locPunctNou : 0, 0, 0, 0);
    text->addWidget(m_titlu);
    const QString corp = corpAfisat(m_element);
    if (!corp.isEmpty()) {
        QLabel *eticCorp = Implicare::eticheta(corp, 14, QFont::Normal, secundar, false, this);
        eticCorp->setObjectName(QStringLiteral("corp"));
        eticCorp->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        text->addWidget(eticCorp);
    }
    // The chips get the row itself as parent and a nested layout does not change that. tinte()
    // searches direct children only, so putting them into a container widget would leave it with
    // an empty list.
    if (!m_element.linkuri.isEmpty()) {
        auto *linkuri = new QHBoxLayout;
        linkuri->setContentsMargins(0, 6, 0, 0);
        linkuri->setSpacing(20);
        for (const IstoricNotificari::Link &l : m_element.linkuri)
            linkuri->addWidget(new TintaRetea(l, this), 0, Qt::AlignTop);
        linkuri->addStretch(1);
        text->addLayout(linkuri);
    }
    rand->addLayout(text, 1);

    if (const std::optional<QString> eticheta = etichetaActiune(m_element)) {
        auto *buton = new QPushButton(*eticheta, this);
        buton->setObjectName(QStringLiteral("actiune"));
        buton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The handler owns the callback for as long as the connection lives. Calling an empty
        // std::function throws, hence the test.
        connect(buton, &QPushButton::clicked, this, [actiune = std::move(actiune)] {
            if (actiune)
                actiune();
        });
        m_buton = buton;
        rand->addWidget(buton, 0, Qt::AlignTop);
    }
}

// There is no button when the entry names no section, when sectiuneDin does not recognise the
// name, or when the section is notificari. For setari the label also depends on the type:
// conexiune and expira offer to connect again, the others just open the settings.
std::optional<QString> RandNotificare::etichetaActiune(const IstoricNotificari::Element &element)
{
    if (!element.deschide)
        return std::nullopt;
    const std::optional<Sectiune> sectiune = sectiuneDin(*element.deschide);
    if (!sectiune)
        return std::nullopt;
    switch (*sectiune) {
    case Sectiune::postari: return QStringLiteral("Deschide Postări");
    case Sectiune::calendar: return QStringLiteral("Vezi în Calendar");
    case Sectiune::statistici: return QStringLiteral("Vezi statisticile");
    case Sectiune::reviewuri: return QStringLiteral("Vezi comentariile");
    case Sectiune::mesaje: return QStringLiteral("Vezi mesajele");
    case Sectiune::notificari: return std::nullopt;
    case Sectiune::setari:
        if (element.tip == IstoricNotificari::Tip::conexiune || element.tip == IstoricNotificari::Tip::expira)
            return QStringLiteral("Conectează din nou");
        return QStringLiteral("Deschide Setări");
    }
    return std::nullopt;
}

// With links present, "A plecat pe Instagram. Restul urmează." becomes "Restul urmează.":
// everything through the first full stop is cut. If nothing follows it, the result is empty and
// the constructor adds no body label. Without any full stop the text is kept, only trimmed.
QString RandNotificare::corpAfisat(const IstoricNotificari::Element &element)
{
    if (element.linkuri.isEmpty() || !element.corp.startsWith(QLatin1String("A plecat")))
        return element.corp;
    const qsizetype punct = element.corp.indexOf(QLatin1Char('.'));
    if (punct < 0)
        return element.corp.trimmed();
    return element.corp.mid(punct + 1).trimmed();
}

// The moment is converted to local time first, so the hour agrees with the page's grouping by
// local calendar day.
QString RandNotificare::oraAfisata(const IstoricNotificari::Element &element)
{
    return Timp::localeRomana().toString(element.data.toLocalTime(), QStringLiteral("HH:mm"));
}

// The palette is passed in because the neutral colour is resolved against it, and a static method
// has no widget to ask. The return after the switch covers values outside the enum.
QColor RandNotificare::culoareTip(IstoricNotificari::Tip tip, const QPalette &paleta)
{
    using T = IstoricNotificari::Tip;
    switch (tip) {
    case T::publicat: return verdeAccent();
    case T::partial:
    case T::expira:
    case T::amanat: return portocaliuAccent();
    case T::esuat:
    case T::conexiune: return rosuAccent();
    case T::rezumat:
    case T::info: return Tema::textSecundar().rezolva(paleta);
    }
    return Tema::textSecundar().rezolva(paleta);
}

// The title's margin is touched only when nou changes, as that moves the text; a change of
// highlight needs just a repaint. Margin and m_nou have to change together, because paintEvent
// draws the dot into the 18 units the margin frees.
void RandNotificare::setStare(bool nou, bool evidentiat)
{
    if (nou == m_nou && evidentiat == m_evidentiat)
        return;
    if (nou != m_nou)
        m_titlu->setContentsMargins(nou ? locPunctNou : 0, 0, 0, 0);
    m_nou = nou;
    m_evidentiat = evidentiat;
    update();
}

QList<TintaRetea *> RandNotificare::tinte() const
{
    return findChildren<TintaRetea *>(Qt::FindDirectChildrenOnly);
}

void RandNotificare::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fundal = Tema::caseta().rezolva(palette());
    fundal.setAlphaF(m_evidentiat ? 1.0 : 0.7);
    const double grosime = m_evidentiat ? 1.5 : 1.0;
    QColor margine = m_evidentiat ? portocaliuAccent() : QColor(255, 255, 255, qRound(0.06 * 255));
    // A pen is centred on its outline, so the rectangle is pulled in by half the width, 0.75 when
    // highlighted and 0.5 otherwise, to keep the whole border inside the widget.
    const QRectF r = QRectF(rect()).adjusted(grosime / 2, grosime / 2, -grosime / 2, -grosime / 2);
    p.setPen(QPen(margine, grosime));
    p.setBrush(fundal);
    p.drawRoundedRect(r, 18, 18);
    if (m_nou) {
        // On the title's first line: the dot's bottom a point below its baseline.
        const double linieBaza = m_titlu->y() + m_titlu->contentsRect().top() + QFontMetricsF(m_titlu->font()).ascent();
        p.setBrush(hartie());
        p.setPen(Qt::NoPen);
        // The label's x is where its margin begins, so the dot takes the first 8 of the 18 units
        // and leaves 10 before the text.
        p.drawEllipse(QRectF(m_titlu->x(), linieBaza + 1 - diametruPunctNou, diametruPunctNou, diametruPunctNou));
    }
}

#include "moc_randnotificare.cpp"
