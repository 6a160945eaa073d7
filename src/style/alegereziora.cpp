#include "style/alegereziora.h"

#include "platform/timp.h"
#include "style/casetacamp.h"
#include "style/ziora.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QTextCharFormat>
#include <QEvent>
#include <QFrame>
#include <QMenu>

namespace {

// A popup is a window of its own and does not inherit the scheme of the view that opened it; every
// role is marked as set so the whole palette carries over to its children.
QPalette paletaPentruFereastra(QPalette paleta)
{
    paleta.setResolveMask(~QPalette::ResolveMask(0));
    return paleta;
}

// The popover: closes by itself on a click outside and tells when it did.
class Popover : public QFrame
{
public:
    Popover(QWidget *parinte, std::function<void()> laInchidere)
        : QFrame(parinte, Qt::Popup)
        , m_laInchidere(std::move(laInchidere))
    {
        setFrameShape(QFrame::StyledPanel);
    }

protected:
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
        m_meniu = new QMenu(this);
        for (const QString &slot : ZiOra::sloturi())
            m_meniu->addAction(slot, this, [this, slot] { alesSlotul(slot); });
        connect(m_ora, &QAbstractButton::clicked, this, [this] {
            m_meniu->setPalette(paletaPentruFereastra(palette()));
            m_meniu->popup(m_ora->mapToGlobal(QPoint(0, m_ora->height())));
        });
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
    const QDateTime cand = m_cand.citeste();
    if (cand.isValid())
        m_calendar->setSelectedDate(cand.date());
    m_popover->adjustSize();
    const QPoint jos = m_zi->mapToGlobal(QPoint(m_zi->width() / 2, m_zi->height()));
    m_popover->move(jos.x() - m_popover->width() / 2, jos.y() + 4);
    m_popover->show();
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
