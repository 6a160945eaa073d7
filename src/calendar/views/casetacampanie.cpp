/*
 * Builds and paints the box of one campaign from a snapshot of its data. The constructor turns the
 * snapshot into labels, a progress bar and buttons once, and nothing here refreshes them later.
 * New data may therefore enter an existing box through preia when aratLaFel has said yes;
 * otherwise the box has to be made again. The background, colour strip, outline and focus ring are
 * painted from the same snapshot. Clicks and keys leave through the callbacks in m_actiuni, read
 * at the moment of use, so preia can replace them under buttons already connected.
 */
#include "calendar/views/casetacampanie.h"

#include "calendar/views/culoricalendar.h"
#include "platform/eliberare.h"
#include "style/stilcamp.h"
#include "style/tema.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *etichetaCaseta(const QString &text, const QFont &font, const QColor &culoare, QWidget *parinte)
{
    QLabel *e = CuloriCalendar::eticheta(text, font, culoare, parinte);
    // The mouse passes through the text to the box, so a click on a label lands in the box's own
    // mouseReleaseEvent and the label cannot take over the tooltip.
    e->setAttribute(Qt::WA_TransparentForMouseEvents);
    return e;
}

// The campaign's colour as a dot beside its name.
class PunctCaseta : public QWidget
{
public:
    PunctCaseta(QColor culoare, QWidget *parinte)
        : QWidget(parinte)
        , m_culoare(std::move(culoare))
    {
        setFixedSize(10, 10);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_culoare);
        p.drawEllipse(rect());
    }

private:
    QColor m_culoare;
};

// The buttons of the bottom row at their natural size, at the trailing end: side by side where
// the box is wide enough, else one under the other, so the box is never wider than its column.
class RandButoaneCaseta : public QLayout
{
public:
    explicit RandButoaneCaseta(int spatiu)
    {
        setSpacing(spatiu);
        setContentsMargins(0, 0, 0, 0);
    }
    ~RandButoaneCaseta() override
    {
        // A layout owns its items but not the widgets in them, which belong to the box. The loop
        // ends because takeAt gives null once the list is empty.
        while (QLayoutItem *e = takeAt(0))
            delete e;
    }

    void addItem(QLayoutItem *element) override { m_elemente << element; }
    int count() const override { return int(m_elemente.size()); }
    // An index out of range gives null, as callers that walk a layout until the first null expect.
    QLayoutItem *itemAt(int i) const override { return m_elemente.value(i); }
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < m_elemente.size() ? m_elemente.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    // Makes the column around this row ask heightForWidth, as the height depends on whether the
    // buttons fit side by side.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int latime) const override { return aseaza(QRect(0, 0, latime, 0), false); }
    // The size of the side-by-side form: widths added with a gap between neighbours, and the
    // tallest height. Buttons 100 and 120 wide with a spacing of 10 give 230. aseaza compares this
    // width with the room it has.
    QSize sizeHint() const override
    {
        int latime = 0;
        int inaltime = 0;
        for (QLayoutItem *e : m_elemente) {
            latime += e->sizeHint().width() + (latime ? spacing() : 0);
            inaltime = std::max(inaltime, e->sizeHint().height());
        }
        return {latime, inaltime};
    }
    // The widest and the tallest button, not their sum: this lets the column shrink below the
    // side-by-side width and brings on the stacked form.
    QSize minimumSize() const override
    {
        QSize m;
        for (QLayoutItem *e : m_elemente)
            m = m.expandedTo(e->sizeHint());
        return m;
    }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        aseaza(r, true);
    }

private:
    // Lays the buttons out in `r` (or only measures), and gives the height they take.
    int aseaza(const QRect &r, bool muta) const
    {
        const QSize tot = sizeHint();
        if (tot.width() <= r.width()) {
            // QRect::right() is the last pixel inside, hence the + 1. In 300 points from 0, a
            // total of 230 starts at 299 + 1 - 230 = 70, and the last button ends flush with the
            // trailing edge.
            int x = r.right() + 1 - tot.width();
            for (QLayoutItem *e : m_elemente) {
                const QSize m = e->sizeHint();
                // Lower buttons are centred on the height of the tallest one.
                if (muta)
                    e->setGeometry(QRect(QPoint(x, r.top() + (tot.height() - m.height()) / 2), m));
                x += m.width() + spacing();
            }
            return tot.height();
        }
        // Stacked form, each button flush right. Spacing goes in before every button but the
        // first: two of height 30 with a spacing of 10 stand at 0 and 40 and take 70.
        int y = r.top();
        for (QLayoutItem *e : m_elemente) {
            const QSize m = e->sizeHint();
            if (y > r.top())
                y += spacing();
            if (muta)
                e->setGeometry(QRect(QPoint(r.right() + 1 - m.width(), y), m));
            y += m.height();
        }
        return y - r.top();
    }

    QList<QLayoutItem *> m_elemente;
};

} // namespace

CasetaCampanie::~CasetaCampanie()
{
    // Shared with the calendar's state, which lets go of its lists off the window's thread too.
    Eliberare::inFundal(std::move(m_date));
}

// m_date has to be filled before the body runs, because stare, ajutor and titluProgramare read it.
// Whatever this body shows from the data must also be weighed in aratLaFel, or a kept box would go
// on showing old values.
CasetaCampanie::CasetaCampanie(Date date, Actiuni actiuni, QWidget *parinte)
    : QFrame(parinte)
    , m_date(std::move(date))
    , m_actiuni(std::move(actiuni))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(ReguliCalendar::numeFaraPerioada(m_date.campanie.nume));
    setToolTip(CuloriCalendar::textSimpluSfat(ajutor()));

    const Campanie &c = m_date.campanie;
    const bool mica = m_date.mica;
    const QPalette &paleta = palette();
    const QColor estompat = Tema::textSecundar().rezolva(paleta);
    const QColor principal = paleta.color(QPalette::WindowText); // the column's, dark or light

    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(mica ? 14 : 16, mica ? 14 : 16, mica ? 14 : 16, mica ? 14 : 16);
    coloana->setSpacing(mica ? 8 : 12);

    auto *titlu = new QHBoxLayout;
    titlu->setSpacing(10);
    // Held at the top, so the dot stays by the first line when a long name wraps.
    titlu->addWidget(new PunctCaseta(m_date.culoare, this), 0, Qt::AlignTop);
    auto *nume = etichetaCaseta(ReguliCalendar::numeFaraPerioada(c.nume),
                                CuloriCalendar::font(mica ? 14 : 15, QFont::DemiBold), principal, this);
    nume->setWordWrap(true);
    titlu->addWidget(nume, 1);
    coloana->addLayout(titlu);

    auto *detalii = new QVBoxLayout;
    detalii->setSpacing(4);
    // A campaign without such a label gets no line at all, rather than an empty one.
    if (const auto pentru = c.etichetaPentru())
        detalii->addWidget(etichetaCaseta(*pentru, CuloriCalendar::font(13), estompat, this));
    QString perioada = ReguliCalendar::formateazaDataAfisare(c.inceput, QStringLiteral("d MMM")) + QStringLiteral(" – ")
                       + ReguliCalendar::formateazaDataAfisare(c.sfarsit, QStringLiteral("d MMM"));
    if (!mica)
        perioada += QStringLiteral("  ·  ") + ReguliCalendar::textPostate(c);
    detalii->addWidget(etichetaCaseta(perioada, CuloriCalendar::font(13), estompat, this));
    coloana->addLayout(detalii);

    // Judged at the snapshot's moment, not at the current clock, so the next post agrees with the
    // status, which uses the same moment.
    const auto urmatoarea = ReguliCalendar::urmatoareaPostare(c, m_date.acum);
    if (!mica) {
        auto *bara = new QProgressBar(this);
        bara->setTextVisible(false);
        bara->setFixedHeight(4);
        // At least 1, because a range of 0 to 0 turns a QProgressBar into a busy indicator. A
        // campaign with no posts gets 0 to 1.
        bara->setRange(0, std::max<int>(int(c.postari.size()), 1));
        bara->setValue(ReguliCalendar::numarPostate(c));
        // The palette is copied and set on this bar alone, so the campaign's colour does not
        // spread to other widgets.
        QPalette paletaBara = bara->palette();
        paletaBara.setColor(QPalette::Highlight, m_date.culoare);
        bara->setPalette(paletaBara);
        bara->setAttribute(Qt::WA_TransparentForMouseEvents);
        coloana->addWidget(bara);
        if (urmatoarea) {
            auto *urm = new QVBoxLayout;
            urm->setSpacing(3);
            QColor antet = estompat;
            antet.setAlphaF(0.8f);
            urm->addWidget(etichetaCaseta(QStringLiteral("URMĂTOAREA"), CuloriCalendar::font(13, QFont::DemiBold, 1.6), antet, this));
            // A post without an hour is shown at 10:00.
            urm->addWidget(etichetaCaseta(ReguliCalendar::formateazaDataAfisare(urmatoarea->data, QStringLiteral("ddd d MMM"))
                                              + QStringLiteral(" · ") + urmatoarea->ora.value_or(QStringLiteral("10:00")),
                                          CuloriCalendar::font(13, QFont::Medium), principal, this));
            if (!urmatoarea->titlu.isEmpty()) {
                auto *t = etichetaCaseta(urmatoarea->titlu, CuloriCalendar::font(13), estompat, this);
                t->setWordWrap(true);
                // Room for two wrapped lines and 2 spare points: a line spacing of 17 gives 36. A
                // longer title is cut there, so it cannot stretch the box.
                t->setMaximumHeight(2 * t->fontMetrics().lineSpacing() + 2);
                urm->addWidget(t);
            }
            coloana->addLayout(urm);
        }
        const QList<Retea> retele = ReguliCalendar::reteleFolosite(c);
        if (!retele.isEmpty()) {
            auto *randRetele = new QHBoxLayout;
            randRetele->setSpacing(6);
            for (int i = 0; i < std::min<int>(int(retele.size()), maximIconite); ++i) {
                const QPixmap glifa = pictogramaRetea(retele.at(i), QSize(16, 16), culoare(retele.at(i)), devicePixelRatioF());
                if (glifa.isNull())
                    continue;
                // Made without etichetaCaseta, because a label the mouse passes through would not
                // show its own tooltip, here the network's name.
                auto *iconita = new QLabel(this);
                iconita->setTextFormat(Qt::PlainText);
                iconita->setPixmap(glifa);
                iconita->setToolTip(CuloriCalendar::textSimpluSfat(::nume(retele.at(i))));
                randRetele->addWidget(iconita);
            }
            // Counts the networks past the limit: with maximIconite at 9, a campaign on 12
            // networks shows "+3" after the icons.
            if (retele.size() > maximIconite)
                randRetele->addWidget(etichetaCaseta(QStringLiteral("+%1").arg(retele.size() - maximIconite),
                                                     CuloriCalendar::font(13), estompat, this));
            randRetele->addStretch();
            coloana->addLayout(randRetele);
        }
    }

    // Has no parent until addLayout below hands it to the column. The buttons already belong to
    // the box.
    auto *jos = new RandButoaneCaseta(10);
    const ReguliCalendar::Stare s = stare();
    auto *textStare = etichetaCaseta(s.text, CuloriCalendar::font(13, QFont::DemiBold),
                                     CuloriCalendar::ton(s.ton, m_date.culoare, paleta), this);
    textStare->setObjectName(QStringLiteral("stare"));
    // The 300-point column has no room for the status beside both buttons: it takes its own line.
    textStare->setWordWrap(true);
    coloana->addWidget(textStare);
    if (const auto titluButon = titluProgramare()) {
        auto *programeaza = new QToolButton(this);
        programeaza->setText(*titluButon);
        programeaza->setFont(CuloriCalendar::font(13, QFont::Medium));
        programeaza->setObjectName(QStringLiteral("programeaza"));
        // Disabled while progres is set. aratLaFel compares progres, so a change there calls for a
        // new box.
        programeaza->setEnabled(!m_date.progres);
        programeaza->setToolTip(QStringLiteral("Postările viitoare pleacă singure la ora lor, și cu calculatorul închis"));
        // The lambda holds the box and not the callback, so a click after preia runs the newer
        // action. An empty std::function would throw when called, hence the test.
        connect(programeaza, &QToolButton::clicked, this, [this] {
            if (m_actiuni.programeaza)
                m_actiuni.programeaza();
        });
        StilCamp::aplica(programeaza);
        // Added before the other button, so it stands to its left, or above it when the two are
        // stacked.
        jos->addWidget(programeaza);
    }
    auto *toate = new QToolButton(this);
    toate->setText(QStringLiteral("Toate postările"));
    toate->setObjectName(QStringLiteral("toatePostarile"));
    toate->setFont(CuloriCalendar::font(13, QFont::Medium));
    toate->setToolTip(QStringLiteral("Toate postările campaniei, în dreapta"));
    connect(toate, &QToolButton::clicked, this, [this] {
        if (m_actiuni.toatePostarile)
            m_actiuni.toatePostarile();
    });
    StilCamp::aplica(toate);
    jos->addWidget(toate);
    coloana->addLayout(jos);
}

// Compares what is visible rather than the raw data. Jobs may differ freely as long as the status
// comes out equal, since only the status shows them. If the moment moves from 9:00 to 9:01 and the
// next post is still the one at 18:00, the box can be kept.
bool CasetaCampanie::aratLaFel(const Date &date) const
{
    const Date &a = m_date;
    if (a.campanie != date.campanie || a.culoare != date.culoare || a.aleasa != date.aleasa || a.mica != date.mica
        || a.progres != date.progres)
        return false;
    // The moment and the jobs show only through the status and the next post.
    if (a.acum != date.acum && ReguliCalendar::urmatoareaPostare(a.campanie, a.acum)
                                   != ReguliCalendar::urmatoareaPostare(date.campanie, date.acum))
        return false;
    return stare() == ReguliCalendar::stareCaseta(date.campanie, date.programari, date.acum);
}

// Call it only after aratLaFel(date) has returned true: no label, bar or button is touched here.
// The previous data goes to the background release, as in the destructor.
void CasetaCampanie::preia(Date date, Actiuni actiuni)
{
    Eliberare::inFundal(std::exchange(m_date, std::move(date)));
    m_actiuni = std::move(actiuni);
}

// Worked out anew at each call from the snapshot, with the same rule aratLaFel applies to the
// candidate data.
ReguliCalendar::Stare CasetaCampanie::stare() const
{
    return ReguliCalendar::stareCaseta(m_date.campanie, m_date.programari, m_date.acum);
}

// The small box offers the button only for an unscheduled campaign; the large one also offers to
// schedule again. Neither shows it when no post is left to come. The test is on the status's
// displayed text, so a change of that wording in ReguliCalendar has to be made here as well.
std::optional<QString> CasetaCampanie::titluProgramare() const
{
    const QString text = stare().text;
    const bool neprogramata = text == u"Neprogramată";
    if (m_date.mica && !neprogramata)
        return std::nullopt;
    if (!ReguliCalendar::urmatoareaPostare(m_date.campanie, m_date.acum))
        return std::nullopt;
    return neprogramata ? QStringLiteral("Programează") : QStringLiteral("Reprogramează");
}

// A chosen campaign comes first, before its description, because the click then leads back to all
// campaigns and the tooltip has to say so.
QString CasetaCampanie::ajutor() const
{
    if (m_date.aleasa)
        return QStringLiteral("Arată toate campaniile");
    if (!m_date.campanie.descriere.isEmpty())
        return m_date.campanie.descriere;
    return QStringLiteral("Doar această campanie în calendar");
}

void CasetaCampanie::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Both insets together keep the outline inside the widget: at a width of 300 it runs from 1 to
    // 299, and the 2-point pen of a chosen box just reaches 0 and 300.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fundal = Tema::caseta().rezolva(palette());
    fundal.setAlphaF(m_date.aleasa || m_peste ? 1.0f : 0.85f);
    p.setPen(Qt::NoPen);
    p.setBrush(fundal);
    p.drawRoundedRect(r, 14, 14);
    p.setBrush(m_date.culoare);
    // The colour strip leaves out 14 points at each end, the corner radius, so it runs along the
    // straight part of the left edge.
    p.drawRoundedRect(QRectF(r.x(), r.y() + 14, 3, r.height() - 28), 2, 2);
    p.setBrush(Qt::NoBrush);
    if (m_date.aleasa)
        p.setPen(QPen(portocaliuAccent(), 2));
    else
        p.setPen(QPen(QColor(255, 255, 255, 15), 1));
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        // The radius is the corner's 14 less the inset of 3, which keeps the dashes parallel to
        // the rounded corners.
        p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 11, 11);
    }
}

void CasetaCampanie::mouseReleaseEvent(QMouseEvent *eveniment)
{
    // Acts on release and inside the box, so a press can still be called off by dragging away
    // before letting go.
    if (eveniment->button() == Qt::LeftButton && rect().contains(eveniment->position().toPoint()) && m_actiuni.actiune)
        m_actiuni.actiune();
}

void CasetaCampanie::keyPressEvent(QKeyEvent *eveniment)
{
    // Without an action the key falls through to QFrame, which leaves it to the parent.
    if ((eveniment->key() == Qt::Key_Space || eveniment->key() == Qt::Key_Return || eveniment->key() == Qt::Key_Enter)
        && m_actiuni.actiune) {
        m_actiuni.actiune();
        return;
    }
    QFrame::keyPressEvent(eveniment);
}

void CasetaCampanie::enterEvent(QEnterEvent *eveniment)
{
    m_peste = true;
    update();
    QFrame::enterEvent(eveniment);
}

void CasetaCampanie::leaveEvent(QEvent *eveniment)
{
    m_peste = false;
    update();
    QFrame::leaveEvent(eveniment);
}

#include "moc_casetacampanie.cpp"
