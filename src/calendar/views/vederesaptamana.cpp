/*
 * Draws one week as seven day columns, a painted header over a scrolling list of post cards in
 * each. On a refresh the week view compares a snapshot of its inputs with the previous one, stops
 * when they are equal, and otherwise hands the columns their dates. A column then asks the shared
 * calendar state for its posts and matches them by key with the cards it holds, so a post that
 * stays keeps its widget. Clicks on a header go back to the state, which opens the day. The state
 * is held as a plain pointer and has to outlive these widgets.
 */
#include "calendar/views/vederesaptamana.h"

#include "calendar/starecalendar.h"
#include "calendar/views/cardsaptamana.h"
#include "calendar/views/culoricalendar.h"
#include "platform/eliberare.h"
#include "scheduling/programare.h"
#include "style/tema.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The column's header: weekday and day number; pressing it opens the day.
class AntetColoanaZi : public QAbstractButton
{
public:
    explicit AntetColoanaZi(QWidget *parinte)
        : QAbstractButton(parinte)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Deschide ziua"));
        setFixedHeight(50);
    }

    QString abreviere;
    int numar = 0;
    bool azi = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The widget is 50 high, so these margins leave 30 for the text; the baseline below is
        // counted from the top of that strip.
        const QRect r = rect().adjusted(14, 10, -14, -10);
        const QColor estompat = Tema::textSecundar().rezolva(palette());
        const QColor principal = palette().color(QPalette::WindowText);
        const QFont mic = CuloriCalendar::font(13, QFont::DemiBold, 1.8);
        const QFont mare = CuloriCalendar::font(22, QFont::DemiBold, 0.6);
        // Both texts sit on the number's baseline.
        const int linie = r.top() + QFontMetrics(mare).ascent();
        p.setFont(mic);
        p.setPen(azi ? portocaliuAccent() : estompat);
        p.drawText(QPoint(r.left(), linie), abreviere);
        p.setFont(mare);
        p.setPen(azi ? portocaliuAccent() : principal);
        const QString n = QString::number(numar);
        // Drawing from a point starts at the left end of the text, so the number's width is taken
        // off the right edge to align it there.
        p.drawText(QPoint(r.right() - QFontMetrics(mare).horizontalAdvance(n), linie), n);
        if (hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 9, 9);
        }
    }
};

} // namespace

ColoanaZi::ColoanaZi(StareCalendar *stare, QWidget *parinte)
    : QWidget(parinte)
    , m_stare(stare)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    auto *antet = new AntetColoanaZi(this);
    m_antet = antet;
    // Reads `m_zi` at the time of the click, so this one connection stays right when the column is
    // given another date.
    connect(antet, &QAbstractButton::clicked, this, [this] { m_stare->deschideZiua(m_zi); });
    l->addWidget(antet);
    m_derulare = new QScrollArea(this);
    m_derulare->setFrameShape(QFrame::NoFrame);
    m_derulare->setWidgetResizable(true);
    m_derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_derulare->viewport()->setAutoFillBackground(false);
    auto *continut = new QWidget;
    m_lista = new QVBoxLayout(continut);
    m_lista->setContentsMargins(8, 0, 8, 10);
    m_lista->setSpacing(10);
    // The stretch stays last in the layout: cards are inserted by index in front of it, which
    // keeps a short list packed at the top.
    m_lista->addStretch();
    m_derulare->setWidget(continut);
    // Has to come after `setWidget`, which turns the background fill on for the widget it
    // receives; done earlier, the column's painted background would be covered.
    continut->setAutoFillBackground(false);
    l->addWidget(m_derulare, 1);
}

QString ColoanaZi::abreviere(const QDate &zi)
{
    static const QStringList texte{QStringLiteral("LUN."), QStringLiteral("MAR."), QStringLiteral("MIE."),
                                   QStringLiteral("JOI"),  QStringLiteral("VIN."), QStringLiteral("SÂM."),
                                   QStringLiteral("DUM.")};
    // Qt counts Monday as 1 and Sunday as 7, so Sunday reads index 6, "DUM.". An invalid date has
    // weekday 0 and would index -1, so callers must pass a valid one.
    return texte.at(zi.dayOfWeek() - 1);
}

QList<CardSaptamana *> ColoanaZi::carduri() const
{
    QList<CardSaptamana *> lista;
    // The guarded pointers turn null if a card is destroyed elsewhere; such entries are left out,
    // so the result can be shorter than the list of keys.
    for (const auto &c : m_carduri) {
        if (c)
            lista << c;
    }
    return lista;
}

void ColoanaZi::seteaza(const QDate &zi, bool azi)
{
    auto *antet = static_cast<AntetColoanaZi *>(m_antet);
    // This check covers the header and frame alone. The posts below are looked at even for the
    // same day, since their schedulings may have changed.
    if (zi != m_zi || azi != m_azi) {
        m_zi = zi;
        m_azi = azi;
        antet->abreviere = abreviere(zi);
        antet->numar = zi.day();
        antet->setAccessibleName(abreviere(zi) + u' ' + QString::number(zi.day()));
        antet->update();
        update();
    }

    const QList<ReguliCalendar::PostareInZi> postari = m_stare->postariInZiua(zi);
    QStringList chei;
    chei.reserve(postari.size());
    for (const auto &p : postari)
        chei << p.id();
    // The listed entry merely points at its campaign and post; the card's data takes a copy of the
    // post.
    const auto dateCard = [this](const ReguliCalendar::PostareInZi &p) {
        CardSaptamana::Date d;
        d.postare = *p.postare;
        d.postata = p.campanie->postate.contains(p.postare->id);
        d.culoare = m_stare->stare()->culoare(*p.campanie);
        d.programare = ReguliCalendar::programareaPostarii(m_stare->programari(), *p.campanie, *p.postare);
        return d;
    };
    // Unlike the header, a card's action holds the day by value, fixed when the action is made;
    // this is why updated cards are given a new one as well.
    const auto actiune = [this] {
        const QDate zi = m_zi;
        return [this, zi] { m_stare->deschideZiua(zi); };
    };
    // Keys are compared in order, so the same posts in another order take the longer path below,
    // which also moves the widgets.
    if (chei == m_chei) {
        // The same posts: each card takes its new values in place.
        for (int i = 0; i < postari.size(); ++i) {
            if (m_carduri.at(i))
                m_carduri.at(i)->seteaza(dateCard(postari.at(i)), actiune());
        }
        return;
    }
    QHash<QString, CardSaptamana *> vechi;
    for (int i = 0; i < m_carduri.size(); ++i) {
        if (m_carduri.at(i))
            vechi.insert(m_chei.at(i), m_carduri.at(i));
    }
    QList<QPointer<CardSaptamana>> noi;
    for (int i = 0; i < postari.size(); ++i) {
        // Taking the card out of the hash leaves there just the cards to be dropped. With old keys
        // a, b, c and new keys b, d, the card of b is reused, d gets a new one, and a and c
        // remain.
        CardSaptamana *card = vechi.take(chei.at(i));
        if (card) {
            card->seteaza(dateCard(postari.at(i)), actiune());
            // Taken out of its old place first, so that inserting at `i` puts it right behind the
            // cards already placed at 0 to i - 1.
            m_lista->removeWidget(card);
        } else {
            card = new CardSaptamana(dateCard(postari.at(i)), actiune(), m_lista->parentWidget());
        }
        m_lista->insertWidget(i, card);
        noi << card;
    }
    for (CardSaptamana *card : std::as_const(vechi)) {
        // Deletion waits for the event loop, so the card is hidden at once to keep it from showing
        // among the new ones until then.
        card->hide();
        card->deleteLater();
    }
    m_carduri = std::move(noi);
    m_chei = std::move(chei);
}

void ColoanaZi::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fundal = Tema::caseta().rezolva(palette());
    fundal.setAlphaF(0.85f);
    const double grosime = m_azi ? 2 : 1;
    // A stroke is centred on its path, so the frame moves in by half its width: 1 for today's
    // 2-wide frame, 0.5 for the others. Otherwise its outer half would be clipped.
    const QRectF r = QRectF(rect()).adjusted(grosime / 2, grosime / 2, -grosime / 2, -grosime / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(fundal);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_azi ? portocaliuAccent() : QColor(255, 255, 255, 13), grosime));
    p.drawRoundedRect(r, 12, 12);
}

VedereSaptamana::~VedereSaptamana()
{
    // Shared with the calendar's state, which lets go of its lists off the window's thread too.
    Eliberare::inFundal(std::move(m_intrari));
}

VedereSaptamana::VedereSaptamana(StareCalendar *stare, QWidget *parinte)
    : QWidget(parinte)
    , m_stare(stare)
{
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(12);
    for (int i = 0; i < 7; ++i) {
        auto *coloana = new ColoanaZi(stare, this);
        rand->addWidget(coloana, 1);
        m_coloane << coloana;
    }
}

void VedereSaptamana::reimprospateaza()
{
    // Read once, so that the snapshot and the highlighted column agree even if midnight passes
    // during the refresh.
    const QDate azi = m_stare->azi();
    Intrari intrari{m_stare->campaniiVizibile(), m_stare->programari(), m_stare->zi(), azi};
    // The snapshot is empty before the first call, so that call draws. Today's date is part of it,
    // so a refresh after midnight moves the highlight even when no campaign changed.
    if (m_intrari == intrari)
        return;
    Eliberare::inFundal(std::exchange(m_intrari, std::move(intrari)));
    const QList<QDate> zile = ReguliCalendar::zileSaptamanii(m_stare->zi());
    for (int i = 0; i < 7; ++i)
        m_coloane.at(i)->seteaza(zile.at(i), zile.at(i) == azi);
}

#include "moc_vederesaptamana.cpp"
