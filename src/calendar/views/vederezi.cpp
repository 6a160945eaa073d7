/*
 * Shows the posts of one day as a grid of cards, each under a button that opens its campaign, with
 * a progress row and an error text above. A refresh compares a snapshot of the calendar state with
 * the previous one and returns early if nothing changed and no card has reached its time limit.
 * Otherwise it copies the day's posts and gives the grid their keys, with one function that makes
 * an item and one that updates it. Both functions build a card's data and actions through the same
 * two static helpers, so new and reused cards follow the same rules.
 */
#include "calendar/views/vederezi.h"

#include "calendar/starecalendar.h"
#include "calendar/views/culoricalendar.h"
#include "calendar/views/grilacarduri.h"
#include "platform/eliberare.h"
#include "scheduling/programare.h"
#include "scheduling/regulicarduri.h"
#include "scheduling/reteleprogramare.h"
#include "style/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The campaign's dot and name above a day card; pressing it opens the campaign in the month.
class ButonCampanieZi : public QPushButton
{
public:
    ButonCampanieZi(const QColor &culoare, const QString &nume, QWidget *parinte)
        : QPushButton(parinte)
        , m_culoare(culoare)
        , m_nume(nume)
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Deschide campania"));
        setAccessibleName(nume);
        setFont(CuloriCalendar::font(13, QFont::DemiBold));
        setFixedHeight(22);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_culoare);
        // The 10-pixel dot is centred on the height: at 22 high it runs from 6 to 16. The name
        // starts at 20, which leaves a gap of 10 after it.
        p.drawEllipse(QRectF(0, height() / 2.0 - 5, 10, 10));
        p.setPen(Tema::textSecundar().rezolva(palette()));
        p.setFont(font());
        const QRect text = rect().adjusted(20, 0, 0, 0);
        // A name too long for the width ends in an ellipsis; the whole name stays available as the
        // accessible name.
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font()).elidedText(m_nume, Qt::ElideRight, text.width()));
        if (hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
    }

private:
    QColor m_culoare;
    QString m_nume;
};

// One item of the day's grid: the campaign button over the post's card.
class ElementZi : public QWidget
{
public:
    // Takes over both widgets, which may come without a parent: from here on they are deleted with
    // this item, so `card` stays valid as long as the item does.
    ElementZi(ButonCampanieZi *buton, CardZi *card, QWidget *parinte)
        : QWidget(parinte)
        , card(card)
    {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(10);
        buton->setParent(this);
        card->setParent(this);
        l->addWidget(buton);
        l->addWidget(card);
    }
    CardZi *card;
};

QLabel *etichetaVedereZi(const QFont &font, const QColor &culoare, QWidget *parinte)
{
    QLabel *e = CuloriCalendar::eticheta({}, font, culoare, parinte);
    // Lets long texts, such as a scheduling error, break into lines instead of forcing the view
    // wider.
    e->setWordWrap(true);
    return e;
}

} // namespace

RandProgres::RandProgres(double marime, QWidget *parinte)
    : QWidget(parinte)
{
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(10);
    auto *rotita = new QProgressBar(this);
    // An empty range makes the progress bar show a running busy indicator in place of a
    // percentage.
    rotita->setRange(0, 0);
    rotita->setTextVisible(false);
    rotita->setFixedSize(28, 6);
    rand->addWidget(rotita, 0, Qt::AlignVCenter);
    m_text = etichetaVedereZi(CuloriCalendar::font(marime), Tema::textSecundar().rezolva(palette()), this);
    rand->addWidget(m_text, 1);
}

void RandProgres::seteaza(const QString &text)
{
    m_text->setText(text);
}

VedereZi::~VedereZi()
{
    // Shared with the calendar's state, which lets go of its lists off the window's thread too.
    Eliberare::inFundal(std::move(m_intrari));
}

VedereZi::VedereZi(StareCalendar *stare, QUuid idSeif, QWidget *parinte)
    : QWidget(parinte)
    , m_stare(stare)
    , m_idSeif(idSeif)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(14);
    m_progres = new RandProgres(14, this);
    l->addWidget(m_progres);
    m_eroare = etichetaVedereZi(CuloriCalendar::font(13), CuloriCalendar::rosu(), this);
    l->addWidget(m_eroare);
    // Holds the scrolling grid and the text for an empty day as two pages; the refresh picks which
    // one is seen.
    m_continut = new QStackedWidget(this);
    m_derulare = new QScrollArea(m_continut);
    m_derulare->setFrameShape(QFrame::NoFrame);
    m_derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Kept visible so that the width left for the cards does not change when the list grows past
    // the view's height.
    m_derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_derulare->viewport()->setAutoFillBackground(false);
    m_grila = new GrilaCarduri(340, 460, 22, 22, m_derulare);
    m_continut->addWidget(m_derulare);
    m_gol = etichetaVedereZi(CuloriCalendar::font(15), Tema::textSecundar().rezolva(palette()), m_continut);
    m_gol->setText(QStringLiteral("Nicio postare în ziua aceasta."));
    m_gol->setAlignment(Qt::AlignCenter);
    m_continut->addWidget(m_gol);
    l->addWidget(m_continut, 1);
}

CardZi::Date VedereZi::dateCard(const StareCalendar &stare, const Campanie &campanie, const PostareCampanie &postare,
                                const QUuid &idSeif, const QDateTime &acum)
{
    // The moment comes from the caller, so that all cards filled in one refresh are judged against
    // the same time.
    const auto s = ReguliCalendar::starePostare(campanie, postare, stare.programari(),
                                                Programare::reteleDeProgramat(postare, idSeif), acum);
    CardZi::Date d;
    d.postare = postare;
    d.postata = s.postata;
    d.tinteLipsa = s.tinteLipsa;
    d.programare = s.programare;
    d.republica = s.republica;
    d.programeaza = s.programeaza;
    return d;
}

CardZi::Actiuni VedereZi::actiuniCard(StareCalendar *stare, const Campanie &c, const PostareCampanie &p)
{
    CardZi::Actiuni a;
    // These actions hold copies of the post and campaign, so they still work after the lists they
    // came from are replaced. The state is held as a plain pointer and must outlive the cards.
    a.anuleaza = [stare, p, c] { stare->anuleazaPostarea(p, c); };
    a.publicaStory = [stare, p, c] { stare->ceriConfirmareStory(p, c); };
    a.deschide = [stare, p, c] { stare->deschidePostarea(p, c); };
    a.republica = [stare, p, c] { stare->republicaPostarea(p, c); };
    a.bifeaza = [stare, p, c](bool bifat) { stare->bifeazaPostarea(p, bifat, c); };
    a.programeaza = [stare, p, c] { stare->ceriConfirmarePostare(p, c); };
    return a;
}

CardZi *VedereZi::card(const QString &cheie) const
{
    // The cast holds because the grid's items are made in `reimprospateaza`, which returns an
    // `ElementZi` for each. A null from the grid is passed on as null.
    if (auto *e = static_cast<ElementZi *>(m_grila->card(cheie)))
        return e->card;
    return nullptr;
}

void VedereZi::reimprospateaza()
{
    const QDateTime acum = QDateTime::currentDateTime();
    // The fields are filled by position, so this order has to match the declaration of `Intrari`.
    Intrari intrari{m_stare->campaniiVizibile(), m_stare->programari(), m_stare->zi(), m_stare->progres(),
                    m_stare->eroareProgramare()};
    // Unchanged values draw the same cards, until one of them passes its two-minute mark.
    if (m_intrari == intrari && (!m_limita || acum < *m_limita))
        return;
    Eliberare::inFundal(std::exchange(m_intrari, std::move(intrari)));
    const auto &progres = m_stare->progres();
    // Without progress the row is hidden and keeps its last text, which is replaced before the row
    // is shown again.
    m_progres->setVisible(progres.has_value());
    if (progres)
        m_progres->seteaza(*progres);
    const auto &eroare = m_stare->eroareProgramare();
    m_eroare->setVisible(eroare.has_value());
    m_eroare->setText(eroare.value_or(QString()));

    // Copies: the cards keep their campaign and post beyond the next reload.
    const QList<ReguliCalendar::PostareInZi> lista = m_stare->postariInZiua(m_stare->zi());
    QList<std::pair<Campanie, PostareCampanie>> postari;
    QStringList chei;
    // Worked out afresh from the listed posts, so a limit from another day or a removed post does
    // not linger.
    m_limita.reset();
    for (const auto &p : lista) {
        postari.append({*p.campanie, *p.postare});
        chei << p.id();
        const QDateTime limita = Programare::momentPostare(*p.postare).addSecs(-120);
        // Keeps the nearest limit still ahead. With posts at 10:00 and 11:00, a refresh at 09:30
        // stores 09:58; one at 09:59 finds that passed, redraws and stores 10:58. Limits already
        // past must stay out, or every later refresh would redraw. With none ahead, the limit
        // stays empty and redrawing depends on changed values alone.
        if (limita > acum && (!m_limita || limita < *m_limita))
            m_limita = limita;
    }
    m_continut->setCurrentWidget(postari.isEmpty() ? static_cast<QWidget *>(m_gol) : m_derulare);
    StareCalendar *stare = m_stare;
    const QUuid idSeif = m_idSeif;
    // Keys and posts share their index, so `i` in both functions finds the post behind key `i`.
    // The functions hold their own copies and no pointer to this view, so they can be called after
    // this method returns.
    m_grila->seteaza(
        chei,
        [stare, postari, idSeif, acum](int i, QWidget *parinte) -> QWidget * {
            const auto &[c, p] = postari.at(i);
            auto *buton = new ButonCampanieZi(stare->stare()->culoare(c), c.nume, nullptr);
            // With the state as context, the connection ends when either the button or the state
            // is destroyed.
            QObject::connect(buton, &QPushButton::clicked, stare, [stare, c, p] { stare->deschideCampania(c, p); });
            auto *card = new CardZi(dateCard(*stare, c, p, idSeif, acum), actiuniCard(stare, c, p), nullptr);
            return new ElementZi(buton, card, parinte);
        },
        [stare, postari, idSeif, acum](QWidget *w, int i) {
            const auto &[c, p] = postari.at(i);
            // Refills the existing card in place. Its actions are replaced too, since the old ones
            // hold copies of the previous campaign and post.
            static_cast<ElementZi *>(w)->card->seteaza(dateCard(*stare, c, p, idSeif, acum), actiuniCard(stare, c, p));
        });
}

#include "moc_vederezi.cpp"
