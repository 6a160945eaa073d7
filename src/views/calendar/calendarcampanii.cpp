/*
 * Shows a firm's campaigns in a column of boxes beside a calendar, or the panel of the opened
 * campaign in the calendar's place. Controls change nothing on screen directly: they call the
 * shared calendar state, whose `schimbat` signal leads to reconstruieste(), which refills the
 * widgets from that state. The frame is built once, while the campaign boxes are made anew on each
 * pass. The grid is laid out after the rest and again whenever its viewport changes size. Coming
 * into view, as opposed to being restored from the task bar, makes the state load again.
 */
#include "views/calendar/calendarcampanii.h"

#include "scheduling/postariamanate.h"
#include "style/baraalegere.h"
#include "style/tema.h"
#include "views/calendar/casetacampanie.h"
#include "views/calendar/culoricalendar.h"
#include "views/calendar/grilaluna.h"

#include <QEvent>
#include <QShowEvent>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *etichetaCalendar(const QFont &font, const QColor &culoare, QWidget *parinte)
{
    auto *e = new QLabel(parinte);
    // Keeps characters such as < and & in a text as they are, instead of reading them as markup.
    e->setTextFormat(Qt::PlainText);
    e->setFont(font);
    QPalette paleta = e->palette();
    paleta.setColor(QPalette::WindowText, culoare);
    e->setPalette(paleta);
    return e;
}

QToolButton *sagetaCalendar(Qt::ArrowType directie, const QString &nume, QWidget *parinte)
{
    auto *b = new QToolButton(parinte);
    b->setArrowType(directie);
    b->setAutoRaise(true);
    // The button shows only an arrow, so its name reaches screen readers and the tooltip this way.
    b->setAccessibleName(nume);
    b->setToolTip(nume);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

CalendarCampanii::CalendarCampanii(QUuid idSeif, QString numeFirma, StareCalendar::Actiune deschide,
                                   StareCalendar::Actiune republica, QWidget *parinte, StareCampanii *stare,
                                   Navigare *navigare)
    : QWidget(parinte)
    , m_idSeif(idSeif)
{
    StareCalendar::Carlige carlige;
    carlige.deschide = std::move(deschide);
    carlige.republica = std::move(republica);
    // The server side of cancelling and refreshing comes with the calendar's synchronisation.
    carlige.anuleazaPeServer = [](const QString &) {};
    carlige.reimprospateaza = [] {};
    carlige.scoateAmanata = [](const QString &id) { PostariAmanate::scoate(id); };
    // The hooks are moved into the state, so they must be complete by now. The order below matters
    // too: construieste() connects widgets to `m_stare` and gives it to the grid, and
    // aplicaCulorile() needs the labels made there.
    m_stare = new StareCalendar(std::move(numeFirma), std::move(carlige), stare, navigare, this);
    construieste();
    aplicaCulorile();
    connect(m_stare, &StareCalendar::schimbat, this, &CalendarCampanii::reconstruieste);
    // Fills the frame for the first time, as the signal only reports later changes.
    reconstruieste();
}

// Words the campaign count: none gives a whole sentence of help, 1 the singular, and 5 gives "5
// campanii".
QString CalendarCampanii::textNumar(qsizetype campanii)
{
    if (campanii == 0)
        return QStringLiteral("Nicio campanie încă. Proiectele de promovare le pun în folderul Campanii.");
    if (campanii == 1)
        return QStringLiteral("1 campanie");
    return QStringLiteral("%1 campanii").arg(campanii);
}

// Words the count of entries that could not be listed. Zero needs no form of its own, because
// reconstruieste() hides the note when there are none.
QString CalendarCampanii::textAscunse(qsizetype intrari)
{
    if (intrari == 1)
        return QStringLiteral("1 campanie nu apare aici");
    return QStringLiteral("%1 campanii nu apar aici").arg(intrari);
}

// Builds the fixed frame: the campaign column on the left, and on the right a stack with the
// calendar area and the opened campaign's page. Texts that depend on the state stay empty here and
// are set by reconstruieste().
void CalendarCampanii::construieste()
{
    const QColor estompat = Tema::textSecundar().rezolva(palette());
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(40, 20, 40, 28);
    rand->setSpacing(32);

    // The campaign column.
    auto *coloana = new QWidget(this);
    coloana->setFixedWidth(300);
    auto *stivaColoana = new QVBoxLayout(coloana);
    stivaColoana->setContentsMargins(0, 0, 0, 0);
    stivaColoana->setSpacing(14);
    auto *antet = new QHBoxLayout;
    m_antetCampanii = etichetaCalendar(CuloriCalendar::font(13, QFont::DemiBold, 2), estompat, coloana);
    m_antetCampanii->setText(QStringLiteral("CAMPANII"));
    antet->addWidget(m_antetCampanii);
    antet->addStretch();
    auto *noua = new QPushButton(QStringLiteral("+ Campanie nouă"), coloana);
    noua->setObjectName(QStringLiteral("campanieNoua"));
    noua->setFont(CuloriCalendar::font(13, QFont::DemiBold));
    noua->setToolTip(QStringLiteral("Faci o campanie: perioada, zilele, ora și rețelele; apoi completezi fiecare zi în Postări"));
    connect(noua, &QPushButton::clicked, m_stare, &StareCalendar::ceriCampanieNoua);
    antet->addWidget(noua);
    antet->addSpacing(14);
    // A layout cannot be given a fixed height by itself, so the header sits in a widget that can.
    auto *antetInalt = new QWidget(coloana);
    antetInalt->setFixedHeight(44);
    antetInalt->setLayout(antet);
    antet->setContentsMargins(0, 0, 0, 0);
    stivaColoana->addWidget(antetInalt);
    auto *derulareLista = new QScrollArea(coloana);
    derulareLista->setFrameShape(QFrame::NoFrame);
    derulareLista->setWidgetResizable(true);
    derulareLista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bars are hidden, yet the list still scrolls with the wheel.
    derulareLista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *lista = new QWidget;
    lista->setAutoFillBackground(false);
    m_listaCasete = new QVBoxLayout(lista);
    m_listaCasete->setContentsMargins(0, 0, 0, 0);
    m_listaCasete->setSpacing(12);
    // The stretch keeps the boxes at the top. It must remain the last item, since
    // reconstruiesteCasetele() inserts just before it.
    m_listaCasete->addStretch();
    derulareLista->setWidget(lista);
    derulareLista->viewport()->setAutoFillBackground(false);
    stivaColoana->addWidget(derulareLista, 1);
    rand->addWidget(coloana);

    // The right part: the calendar area, or the opened campaign's panel.
    m_dreapta = new QStackedWidget(this);
    rand->addWidget(m_dreapta, 1);

    m_zonaCalendar = new QWidget(m_dreapta);
    auto *zona = new QVBoxLayout(m_zonaCalendar);
    zona->setContentsMargins(0, 0, 0, 0);
    zona->setSpacing(18);

    m_intrebare = new QWidget(m_zonaCalendar);
    auto *randIntrebare = new QHBoxLayout(m_intrebare);
    randIntrebare->setContentsMargins(0, 0, 0, 0);
    m_textIntrebare = etichetaCalendar(CuloriCalendar::font(15, QFont::DemiBold), palette().color(QPalette::WindowText),
                                       m_intrebare);
    randIntrebare->addWidget(m_textIntrebare);
    randIntrebare->addStretch();
    auto *renunta = new QPushButton(QStringLiteral("Renunță"), m_intrebare);
    // Clears all three pending questions. Only one is shown at a time, so clearing that one alone
    // could bring up the next.
    connect(renunta, &QPushButton::clicked, this, [this] {
        m_stare->setDeConfirmat(std::nullopt);
        m_stare->setPostareDeConfirmat(std::nullopt);
        m_stare->setStoryDeConfirmat(std::nullopt);
    });
    randIntrebare->addWidget(renunta);
    zona->addWidget(m_intrebare);

    auto *bara = new QHBoxLayout;
    bara->setSpacing(14);
    auto *inapoi = sagetaCalendar(Qt::LeftArrow, QStringLiteral("Perioada dinainte"), m_zonaCalendar);
    connect(inapoi, &QToolButton::clicked, this, [this] { m_stare->muta(-1); });
    bara->addWidget(inapoi);
    m_titlu = etichetaCalendar(fontAfacad(30, QFont::DemiBold), palette().color(QPalette::WindowText), m_zonaCalendar);
    // Keeps the arrow after the title in place while shorter period names change.
    m_titlu->setMinimumWidth(230);
    bara->addWidget(m_titlu);
    auto *inainte = sagetaCalendar(Qt::RightArrow, QStringLiteral("Perioada următoare"), m_zonaCalendar);
    connect(inainte, &QToolButton::clicked, this, [this] { m_stare->muta(1); });
    bara->addWidget(inainte);
    bara->addSpacing(8);
    auto *azi = new QPushButton(QStringLiteral("Astăzi"), m_zonaCalendar);
    azi->setObjectName(QStringLiteral("astazi"));
    azi->setFont(CuloriCalendar::font(14, QFont::Medium));
    connect(azi, &QPushButton::clicked, m_stare, &StareCalendar::mergiAzi);
    bara->addWidget(azi);
    bara->addSpacing(8);
    // Joins the mode bar to the state in both directions: the first function reads the mode as a
    // key and the second sets it. The month is what remains when the state is neither in day nor
    // in week mode. The keys must match those of the choices below.
    Legatura<QString> legatura{[this] { return m_stare->eZi() ? QStringLiteral("zi")
                                              : m_stare->eSaptamana() ? QStringLiteral("saptamana")
                                                                      : QStringLiteral("luna"); },
                               [this](const QString &v) { m_stare->setVedere(v); }};
    m_bara = new BaraAlegere<QString>({{QStringLiteral("zi"), QStringLiteral("Zi")},
                                       {QStringLiteral("saptamana"), QStringLiteral("Săptămână")},
                                       {QStringLiteral("luna"), QStringLiteral("Lună")}},
                                      legatura, m_zonaCalendar);
    m_bara->setFixedWidth(330);
    bara->addWidget(m_bara);
    bara->addStretch();
    m_notaAscunse = etichetaCalendar(CuloriCalendar::font(13), CuloriCalendar::portocaliuSistem(), m_zonaCalendar);
    bara->addWidget(m_notaAscunse);
    m_numar = etichetaCalendar(CuloriCalendar::font(13), estompat, m_zonaCalendar);
    bara->addWidget(m_numar);
    zona->addLayout(bara);

    m_moduri = new QStackedWidget(m_zonaCalendar);
    m_vedereLuna = new QWidget(m_moduri);
    auto *luna = new QVBoxLayout(m_vedereLuna);
    luna->setContentsMargins(0, 0, 0, 0);
    luna->setSpacing(18);
    m_zileAntet = new ZileSaptamaniiAntet(m_vedereLuna);
    m_zileAntet->setFixedHeight(18);
    luna->addWidget(m_zileAntet);
    m_derulareGrila = new QScrollArea(m_vedereLuna);
    m_derulareGrila->setFrameShape(QFrame::NoFrame);
    // The scroll area leaves the grid's size alone; aseazaGrila() works it out from the viewport.
    m_derulareGrila->setWidgetResizable(false);
    m_derulareGrila->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_derulareGrila->setMinimumHeight(360);
    m_grila = new GrilaLuna(m_stare);
    m_derulareGrila->setWidget(m_grila);
    m_derulareGrila->viewport()->setAutoFillBackground(false);
    // The viewport can change size without this widget doing so, for example when the chosen
    // campaign's panel appears. The filter is how such changes reach eventFilter().
    m_derulareGrila->viewport()->installEventFilter(this);
    luna->addWidget(m_derulareGrila, 1);
    // The chosen campaign's panel stands here once the panels are built.
    m_panouAles = new QWidget(m_vedereLuna);
    luna->addWidget(m_panouAles, 1);
    // reconstruieste() picks these pages by index, so their order counts: 0 is the month, and 1
    // serves both week and day.
    m_moduri->addWidget(m_vedereLuna);
    // The week and day modes stand empty until their cards are built.
    m_moduri->addWidget(new QWidget(m_moduri));
    zona->addWidget(m_moduri, 1);
    m_dreapta->addWidget(m_zonaCalendar);

    m_panouDeschis = new QWidget(m_dreapta);
    auto *panou = new QVBoxLayout(m_panouDeschis);
    panou->setContentsMargins(0, 0, 0, 0);
    auto *inchide = new QPushButton(QStringLiteral("Înapoi la calendar"), m_panouDeschis);
    connect(inchide, &QPushButton::clicked, m_stare, &StareCalendar::inchidePanoul);
    panou->addWidget(inchide, 0, Qt::AlignLeft);
    panou->addStretch();
    m_dreapta->addWidget(m_panouDeschis);
}

// Lists the boxes now in use, leaving out entries whose pointer has become null.
QList<CasetaCampanie *> CalendarCampanii::casete() const
{
    QList<CasetaCampanie *> rezultat;
    for (const auto &c : m_casete) {
        if (c)
            rezultat << c;
    }
    return rezultat;
}

void CalendarCampanii::changeEvent(QEvent *eveniment)
{
    QWidget::changeEvent(eveniment);
    // The check on `m_titlu` covers a palette change that comes before the frame is built.
    // Recolouring sets palettes on child labels only, so it does not lead back here.
    if (eveniment->type() == QEvent::PaletteChange && m_titlu) {
        aplicaCulorile();
        // The boxes are made anew so that they start from the new palette.
        reconstruiesteCasetele();
    }
}

// Sets the label colours from the current palette. A colour set explicitly on a label no longer
// follows its parent, so each one has to be given again when the theme changes.
void CalendarCampanii::aplicaCulorile()
{
    const QColor estompat = Tema::textSecundar().rezolva(palette());
    const QColor principal = palette().color(QPalette::WindowText);
    const auto coloreaza = [](QWidget *w, const QColor &c) {
        QPalette paleta = w->palette();
        paleta.setColor(QPalette::WindowText, c);
        w->setPalette(paleta);
    };
    coloreaza(m_titlu, principal);
    coloreaza(m_textIntrebare, principal);
    coloreaza(m_numar, estompat);
    coloreaza(m_antetCampanii, estompat);
    coloreaza(m_notaAscunse, CuloriCalendar::portocaliuSistem());
}

// Brings the whole widget in line with the state and runs on each `schimbat`. Visibility and pages
// are set before the grid is laid out, because they decide how much room it has.
void CalendarCampanii::reconstruieste()
{
    ++m_reconstruiri;
    const StareCampanii *campanii = m_stare->stare();
    m_titlu->setText(m_stare->titlu());
    const QStringList &erori = campanii->erori();
    m_notaAscunse->setVisible(!erori.isEmpty());
    m_notaAscunse->setText(QStringLiteral("⚠ ") + textAscunse(erori.size()));
    m_notaAscunse->setToolTip(CuloriCalendar::textSimpluSfat(erori.join(u'\n')));
    m_numar->setText(textNumar(campanii->campanii().size()));
    m_bara->reimprospateaza();

    // At most one question is shown: a campaign waiting for confirmation comes before a post, and
    // a post before a story. An empty text hides the row.
    QString intrebare;
    if (m_stare->deConfirmat())
        intrebare = QStringLiteral("Programezi campania?");
    else if (m_stare->postareDeConfirmat())
        intrebare = m_stare->intrebarePostare();
    else if (m_stare->storyDeConfirmat())
        intrebare = QStringLiteral("Publici story-ul acum?");
    m_textIntrebare->setText(intrebare);
    m_intrebare->setVisible(!intrebare.isEmpty());

    // The page depends on the campaign being found, not just on an identifier being set. If the
    // opened campaign is no longer in the list, the calendar comes back.
    m_dreapta->setCurrentWidget(m_stare->campania(m_stare->deschisa()) ? m_panouDeschis : m_zonaCalendar);
    const bool luna = !m_stare->eZi() && !m_stare->eSaptamana();
    m_moduri->setCurrentIndex(luna ? 0 : 1);
    // Shown only while the chosen campaign still exists in the state.
    const bool cuAleasa = m_stare->campania(m_stare->aleasa()).has_value();
    m_panouAles->setVisible(cuAleasa);
    reconstruiesteCasetele();
    // Uses the viewport as it is now. When the layout later gives it another size, eventFilter()
    // lays the grid out again.
    aseazaGrila();
}

// Replaces each box with a new one made from the current state.
void CalendarCampanii::reconstruiesteCasetele()
{
    // A box may be rebuilding from inside its own click: it goes once the event is handled.
    for (const auto &c : std::as_const(m_casete)) {
        if (c) {
            // Hidden at once, because the old box stays in the layout until it is deleted and
            // would otherwise stand beside its successor.
            c->hide();
            c->deleteLater();
        }
    }
    m_casete.clear();
    // Read once, so the boxes of one pass share the same moment.
    const QDateTime acum = QDateTime::currentDateTime();
    for (const Campanie &c : m_stare->stare()->campanii()) {
        CasetaCampanie::Date date;
        date.campanie = c;
        date.culoare = m_stare->stare()->culoare(c);
        // A box is marked both when the calendar is filtered to its campaign and when its panel is
        // open.
        date.aleasa = m_stare->filtru() == c.folder || m_stare->deschisa() == c.folder;
        date.programari = m_stare->programari();
        date.progres = m_stare->progres().has_value();
        date.acum = acum;
        CasetaCampanie::Actiuni actiuni;
        // Each action holds its own copy of the campaign, since the state's list may have changed
        // by the time of the click.
        actiuni.programeaza = [this, c] { m_stare->ceriConfirmareCampanie(c); };
        actiuni.toatePostarile = [this, c] { m_stare->comutaDeschiderea(c.folder); };
        actiuni.actiune = [this, c] { m_stare->alegeCampania(c); };
        auto *caseta = new CasetaCampanie(std::move(date), std::move(actiuni), m_listaCasete->parentWidget());
        // Inserts before the stretch and after whatever is already there. With two old boxes
        // waiting for deletion the count is 3, so the first new box goes to index 2 and the next
        // to index 3, which keeps the campaigns in order.
        m_listaCasete->insertWidget(m_listaCasete->count() - 1, caseta);
        m_casete << caseta;
    }
}

// Chooses the height and scroll bar of the grid's area by the calendar rules, then gives the grid
// the room that is left. The rules depend on the weeks of the month, the chosen campaign, if there
// is one, and the viewport's size.
void CalendarCampanii::aseazaGrila()
{
    const QSize oferit = m_derulareGrila->viewport()->size();
    const auto aleasa = m_stare->campania(m_stare->aleasa());
    const auto g = ReguliCalendar::grila(m_stare->saptamaniLuna(), aleasa, oferit.width(), oferit.height());
    if (g.inaltimeFixa) {
        m_derulareGrila->setMinimumHeight(0);
        // Rounded up so the last row is not cut: 412.3 becomes 413.
        m_derulareGrila->setFixedHeight(int(std::ceil(*g.inaltimeFixa)));
    } else {
        // Undoes the fixed height of an earlier pass; without the released maximum the area could
        // not grow again.
        m_derulareGrila->setMinimumHeight(360);
        m_derulareGrila->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    m_derulareGrila->setVerticalScrollBarPolicy(g.deruleaza ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Read only after the scroll bar policy is set, because a bar that takes up room narrows the
    // viewport. If 900 was offered and the bar takes 15, the grid must fit in 885.
    const int latime = m_derulareGrila->viewport()->width();
    m_grila->aseaza(latime, m_derulareGrila->viewport()->height());
}

// Fits the grid to each new viewport size. It does not choose the height or scroll bar policy
// again, as changing those resizes the viewport and would lead back here. The event is passed on,
// so the scroll area still handles it.
bool CalendarCampanii::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect == m_derulareGrila->viewport() && eveniment->type() == QEvent::Resize)
        m_grila->aseaza(m_derulareGrila->viewport()->width(), m_derulareGrila->viewport()->height());
    return QWidget::eventFilter(obiect, eveniment);
}

void CalendarCampanii::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    // A window brought back from the task bar does not count as coming into view.
    if (eveniment->spontaneous() || m_aratat)
        return;
    // Set before the calls below, so that being shown again without a real hide in between does
    // not load twice.
    m_aratat = true;
    m_stare->laAparitie();
    m_stare->reincarca();
}

// Only a hide made by the application, such as a change of page, clears the flag and lets the next
// showing load again. Minimising the window is spontaneous and leaves it set.
void CalendarCampanii::hideEvent(QHideEvent *eveniment)
{
    QWidget::hideEvent(eveniment);
    if (!eveniment->spontaneous())
        m_aratat = false;
}
