#include "style/alegereziora.h"

#include "platform/timp.h"
#include "style/casetacamp.h"
#include "style/stilgrafit.h"
#include "style/ziora.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QEvent>
#include <QFrame>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>

namespace {

// A popup is a window of its own and does not inherit the scheme of the view that opened it; every
// role is marked as set so the whole palette carries over to its children.
QPalette paletaPentruFereastra(QPalette paleta)
{
    paleta.setResolveMask(~QPalette::ResolveMask(0));
    return paleta;
}

// The popover: a rounded card of the window's colours that closes by itself on a click outside
// and tells when it did.
class Popover : public QFrame
{
public:
    Popover(QWidget *parinte, std::function<void()> laInchidere)
        : QFrame(parinte, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
        , m_laInchidere(std::move(laInchidere))
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

    static constexpr double raza = 14;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.08f), 1));
        p.setBrush(palette().color(QPalette::Window));
        p.drawRoundedRect(r, raza, raza);
    }
    void resizeEvent(QResizeEvent *e) override
    {
        QFrame::resizeEvent(e);
        // Without a compositor the corners outside the curve would show black.
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), raza, raza);
        setMask(QRegion(forma.toFillPolygon().toPolygon()));
    }
    void hideEvent(QHideEvent *e) override
    {
        QFrame::hideEvent(e);
        m_laInchidere();
    }

private:
    std::function<void()> m_laInchidere;
};

} // namespace

AlegereZiOra::AlegereZiOra(Legatura<QDateTime> cand, std::optional<QDateTime> minim, bool doarOra, bool faraOra,
                           QWidget *parinte)
    : QWidget(parinte)
    , m_cand(std::move(cand))
    , m_minim(std::move(minim))
{
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(10);
    rand->setAlignment(Qt::AlignVCenter);

    if (!doarOra) {
        m_zi = new CasetaCamp([this] { return ZiOra::textZi(m_cand.citeste(), QDateTime::currentDateTime()); }, this);
        m_zi->setObjectName(QStringLiteral("casetaZi"));
        connect(m_zi, &QAbstractButton::clicked, this, &AlegereZiOra::deschideCalendarul);
        rand->addWidget(m_zi);
    }
    if (!faraOra) {
        m_ora = new CasetaCamp([this] { return ZiOra::textOra(m_cand.citeste()); }, this);
        m_ora->setObjectName(QStringLiteral("casetaOra"));
        connect(m_ora, &QAbstractButton::clicked, this, &AlegereZiOra::deschideOrele);
        rand->addWidget(m_ora);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AlegereZiOra::setMinim(std::optional<QDateTime> minim)
{
    m_minim = std::move(minim);
}

void AlegereZiOra::reimprospateaza()
{
    for (CasetaCamp *c : {m_zi, m_ora})
        if (c) {
            c->updateGeometry();
            c->update();
        }
}

void AlegereZiOra::construiesteCalendarul()
{
    m_popover = new Popover(this, [this] { m_calendarDeschis = false; });
    auto *interior = new QVBoxLayout(m_popover);
    interior->setContentsMargins(18, 18, 18, 18);
    m_calendar = new QCalendarWidget(m_popover);
    m_calendar->setLocale(Timp::localeRomana());
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setMaximumDate(QDate(9999, 12, 31));
    interior->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &AlegereZiOra::marcheazaZileleOprite);
    if (auto *luna = m_calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))) {
        // The month opens its list through a chevron after its name, not the style's tiny mark.
        luna->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
        luna->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        luna->setLayoutDirection(Qt::RightToLeft);
        luna->setIconSize(QSize(14, 14));
    }
    connect(m_calendar, &QCalendarWidget::clicked, this, &AlegereZiOra::aleasaZiua);
    connect(m_calendar, &QCalendarWidget::activated, this, &AlegereZiOra::aleasaZiua);
}

void AlegereZiOra::deschideCalendarul()
{
    // Made on first use: the month grid reads its arrows through the image plugins, which would
    // otherwise load with every editor before its first paint.
    if (!m_calendar)
        construiesteCalendarul();
    m_calendarDeschis = true;
    m_popover->setPalette(paletaPentruFereastra(palette()));
    // Weekends are days like the others here, not the red of a wall calendar.
    QTextCharFormat zi;
    zi.setForeground(m_popover->palette().color(QPalette::Text));
    for (const Qt::DayOfWeek d : {Qt::Saturday, Qt::Sunday})
        m_calendar->setWeekdayTextFormat(d, zi);
    m_calendar->setMinimumDate(ZiOra::primaZi(m_minim));
    if (auto *luna = m_calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton")))
        luna->setIcon(StilGrafit::pictogramaDesenata(QStyle::SP_ArrowDown, m_popover->palette().color(QPalette::ButtonText)));
    const QDateTime cand = m_cand.citeste();
    if (cand.isValid())
        m_calendar->setSelectedDate(cand.date());
    marcheazaZileleOprite();
    m_popover->adjustSize();
    aseazaSub(m_popover, m_zi);
    m_popover->show();
}

void AlegereZiOra::marcheazaZileleOprite()
{
    // The grid itself draws days out of range like the others, only refusing the click.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    const QDate prima = m_calendar->minimumDate();
    const QDate luna(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    QColor stins = m_popover->palette().color(QPalette::Text);
    stins.setAlphaF(0.3f);
    QTextCharFormat oprita;
    oprita.setForeground(stins);
    // The six weeks on the page: from the Monday on or before the first, forty-two days.
    const QDate inceput = luna.addDays(-(luna.dayOfWeek() - 1));
    for (QDate zi = inceput; zi < inceput.addDays(42) && zi < prima; zi = zi.addDays(1))
        m_calendar->setDateTextFormat(zi, oprita);
}

void AlegereZiOra::aseazaSub(QWidget *popup, QWidget *camp) const
{
    const QScreen *ecran = window()->screen() ? window()->screen() : camp->screen();
    const QRect loc = ecran ? ecran->availableGeometry() : QRect();
    const QPoint sus = camp->mapToGlobal(QPoint(0, 0));
    QPoint p(sus.x(), sus.y() + camp->height() + 6);
    if (loc.isValid()) {
        // Under the field where there is room, else above it; never past the screen's edges.
        if (p.y() + popup->height() > loc.bottom() + 1 && sus.y() - 6 - popup->height() >= loc.top())
            p.setY(sus.y() - 6 - popup->height());
        p.setX(std::clamp(p.x(), loc.left(), std::max(loc.left(), loc.right() + 1 - popup->width())));
        p.setY(std::clamp(p.y(), loc.top(), std::max(loc.top(), loc.bottom() + 1 - popup->height())));
    }
    popup->move(p);
}

void AlegereZiOra::construiesteOrele()
{
    m_popoverOre = new Popover(this, [] {});
    auto *interior = new QVBoxLayout(m_popoverOre);
    interior->setContentsMargins(6, 8, 6, 8);
    m_ore = new QListWidget(m_popoverOre);
    m_ore->setObjectName(QStringLiteral("listaOre"));
    m_ore->setFrameShape(QFrame::NoFrame);
    m_ore->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ore->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ore->setUniformItemSizes(true);
    m_ore->setFont(m_ora->font());
    m_ore->addItems(ZiOra::sloturi());
    interior->addWidget(m_ore);
    const auto alege = [this](QListWidgetItem *element) {
        m_popoverOre->hide();
        alesSlotul(element->text());
    };
    connect(m_ore, &QListWidget::itemClicked, this, alege);
    connect(m_ore, &QListWidget::itemActivated, this, alege);
}

void AlegereZiOra::deschideOrele()
{
    // Made on first use, like the month grid: an editor opens many pickers and few lists.
    if (!m_ore)
        construiesteOrele();
    m_popoverOre->setPalette(paletaPentruFereastra(palette()));
    // A style sheet gives the rows their shape; the text takes the colour of the picker's look.
    m_ore->setStyleSheet(QStringLiteral("QListWidget { background: transparent; outline: none; color: %1; }"
                                        "QListWidget::item { padding: 5px 14px; border-radius: 8px; }"
                                        "QListWidget::item:hover { background: rgba(255,255,255,18); }"
                                        "QListWidget::item:selected { background: rgb(243,161,73); color: rgb(26,25,23); }")
                             .arg(palette().color(QPalette::WindowText).name()));
    // Eight quarter-hours in view, the current one in their middle and marked when it is one.
    const int rand = std::max(m_ore->sizeHintForRow(0), 1);
    m_ore->setFixedSize(std::max(m_ore->sizeHintForColumn(0) + 20, m_ora->width() - 12), 8 * rand + 2);
    m_ore->clearSelection();
    const QString acum = ZiOra::textOra(m_cand.citeste());
    const QStringList &sloturi = ZiOra::sloturi();
    const auto urmator = std::lower_bound(sloturi.cbegin(), sloturi.cend(), acum);
    const int index = int(std::min<qsizetype>(urmator - sloturi.cbegin(), sloturi.size() - 1));
    QListWidgetItem *element = m_ore->item(index);
    if (element->text() == acum)
        m_ore->setCurrentItem(element);
    else
        m_ore->setCurrentItem(element, QItemSelectionModel::NoUpdate);
    // As wide as the list: a window left to size itself takes a width of its own choosing.
    m_popoverOre->layout()->activate();
    m_popoverOre->setFixedSize(m_popoverOre->layout()->sizeHint());
    aseazaSub(m_popoverOre, m_ora);
    m_popoverOre->show();
    m_ore->scrollToItem(element, QAbstractItemView::PositionAtCenter);
    m_ore->setFocus();
}

void AlegereZiOra::aleasaZiua(const QDate &zi)
{
    if (!m_calendarDeschis)
        return;
    m_cand.scrie(ZiOra::cuZiua(m_cand.citeste(), zi));
    m_popover->hide();
    m_calendarDeschis = false;
    reimprospateaza();
}

void AlegereZiOra::alesSlotul(const QString &slot)
{
    if (const auto nou = ZiOra::cuSlotul(m_cand.citeste(), slot)) {
        m_cand.scrie(*nou);
        reimprospateaza();
    }
}

#include "moc_alegereziora.cpp"
