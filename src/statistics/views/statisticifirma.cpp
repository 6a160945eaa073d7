/*
 * Builds a statistics page whose data lives in one state object: its signals redraw the header,
 * the cards and the campaign part, while period choices and hand-added posts go back into it. The
 * first show starts that state. Cards are not built where data changes; a change drops them and
 * schedules a pass, and a pass adds at most one card and schedules the next until a screenful
 * beyond the view is filled. Scrolling and resizing restart the chain. The number of slots in the
 * card list doubles as the index of the next account to build.
 */
#include "statistics/views/statisticifirma.h"

#include "engagement/views/implicare.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "server/comandademo.h"
#include "statistics/views/casetacont.h"
#include "statistics/views/statisticicampanii.h"
#include "style/baraalegere.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

constexpr int spatiuCasete = 22;
constexpr int latimeMinimaCaseta = 300;
// On a wide page with few columns a card stops growing here, and the rest of the row stays free.
constexpr int latimeMaximaCaseta = 420;

} // namespace

const QString StatisticiFirma::textSeAduc = QStringLiteral("Se aduc cifrele din rețele…");
const QString StatisticiFirma::textExplicatie =
    QStringLiteral("Cifrele vin direct din fiecare rețea, pentru conturile conectate în Setări. Ce se numește la fel "
                   "pe două rețele nu se măsoară la fel, deci cifrele nu se adună între rețele.");
const QString StatisticiFirma::textGol =
    QStringLiteral("Nicio rețea conectată cu cifre de arătat. Conectează rețelele din Setări.");

QList<std::pair<qint64, QString>> StatisticiFirma::optiuniPerioada()
{
    return {{7, QStringLiteral("7 zile")}, {30, QStringLiteral("30 de zile")}, {90, QStringLiteral("90 de zile")}};
}

int StatisticiFirma::coloane(int latime)
{
    // n columns need n * 300 + (n - 1) * 22 points, so adding one gap to the width lets it be
    // divided by 322. A width of 944 gives 966 / 322 = 3, while 943 gives 2. Below 300 the result
    // is still 1, so callers can divide by it.
    return std::max(1, (latime + spatiuCasete) / (latimeMinimaCaseta + spatiuCasete));
}

StatisticiFirma::StatisticiFirma(Firma &firma, QWidget *parinte)
    : StatisticiFirma(firma,
                      [f = QPointer<Firma>(&firma)]() -> std::optional<QString> {
                          // The state keeps this function and may call it after the business is
                          // gone; the guarded pointer then gives no folder instead of a dangling
                          // reference.
                          return f ? Foldere::folderFirma(*f) : std::nullopt;
                      },
                      StareStatisticiFirma::Servicii::reale(), parinte)
{
}

StatisticiFirma::StatisticiFirma(Firma &firma, StareStatisticiFirma::SursaFolder folder,
                                 StareStatisticiFirma::Servicii servicii, QWidget *parinte)
    : QWidget(parinte)
    , m_stare(new StareStatisticiFirma(firma.idSeif(), firma.nume(), std::move(folder), std::move(servicii), this))
{
    auto *exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    m_cadru = new CadruImplicare(QStringLiteral("Statistici"), this);
    exterior->addWidget(m_cadru);

    // The state is created before the frame and the two are destroyed separately, so the callbacks
    // handed to the bar and to the campaign part check that it still exists.
    QPointer<StareStatisticiFirma> stare(m_stare);
    auto *bara = new BaraAlegere<qint64>(optiuniPerioada(),
                                         Legatura<qint64>{[stare] { return stare ? stare->zile() : 0; },
                                                          [stare](const qint64 &zile) {
                                                              if (stare)
                                                                  stare->setZile(zile);
                                                          }},
                                         m_cadru);
    bara->setFixedWidth(360);
    m_bara = bara;
    m_cadru->locFiltru()->addWidget(bara);
    connect(m_cadru->butonActualizeaza(), &QPushButton::clicked, m_stare, [this] {
        // Not tied to the page's task: it runs to its end, and its guard keeps it off a page gone.
        m_stare->actualizeaza();
    });

    QVBoxLayout *continut = m_cadru->continut();
    continut->setSpacing(22);
    m_grila = new QWidget(m_cadru->suprafata());
    m_grilaAsezare = new QGridLayout(m_grila);
    m_grilaAsezare->setContentsMargins(0, 0, 0, 0);
    m_grilaAsezare->setHorizontalSpacing(spatiuCasete);
    m_grilaAsezare->setVerticalSpacing(spatiuCasete);
    m_grilaAsezare->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    continut->addWidget(m_grila);
    m_campanii = new StatisticiCampanii(
        firma,
        [stare](const PostarePublicata &postare) {
            if (stare)
                stare->laLinkAdaugat(postare);
        },
        m_cadru->suprafata());
    m_campanii->urmaresteDerularea(m_cadru);
    continut->addWidget(m_campanii);
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    m_explicatie = Implicare::eticheta(textExplicatie, 13, QFont::Normal, secundar, false, m_cadru->suprafata());
    m_explicatie->setMaximumWidth(760);
    continut->addWidget(m_explicatie);

    m_gol = Implicare::eticheta(textGol, 15, QFont::Normal, secundar, false, m_cadru);
    m_gol->setAlignment(Qt::AlignCenter);
    m_gol->hide();
    // The sentence sits beside the scroll area, not inside it, because it is shown when that area
    // is hidden. The cast is unchecked: the frame's layout has to be a box layout.
    static_cast<QBoxLayout *>(m_cadru->layout())->addWidget(m_gol, 0);

    connect(m_stare, &StareStatisticiFirma::stareSchimbata, this, &StatisticiFirma::laStare);
    connect(m_stare, &StareStatisticiFirma::conturiSchimbate, this, &StatisticiFirma::laStare);
    connect(m_stare, &StareStatisticiFirma::conturiSchimbate, this, &StatisticiFirma::refaCasetele);
    connect(m_stare, &StareStatisticiFirma::istoricSchimbat, this, &StatisticiFirma::refaCasetele);
    // The bar rereads the period through its binding, which matters when the change did not start
    // with a click in it. Cards receive the period when constructed, so they are made again.
    connect(m_stare, &StareStatisticiFirma::zileSchimbate, this, [this] {
        m_bara->reimprospateaza();
        refaCasetele();
    });
    connect(m_stare, &StareStatisticiFirma::jurnalSchimbat, this,
            [this] { m_campanii->seteazaDate(m_stare->jurnal(), m_stare->cifrePostari()); });
    connect(m_cadru->derulare()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &StatisticiFirma::completeazaCasetele);
    m_cadru->derulare()->viewport()->installEventFilter(this);
    connect(&ComandaDemo::instanta(), &ComandaDemo::primita, this, &StatisticiFirma::laComandaDemo);
    // No signal has arrived yet, so the header and the choice between column and sentence are set
    // here once.
    laStare();
}

StatisticiFirma::~StatisticiFirma()
{
    // Stopped while the page's own members still exist; the state itself is deleted later, as a
    // child, by the base destructor.
    m_stare->opreste();
}

QList<CasetaCont *> StatisticiFirma::casete() const
{
    // A destroyed card leaves an empty slot in the list, so this result can be shorter than the
    // list that counts positions.
    QList<CasetaCont *> rezultat;
    for (const QPointer<CasetaCont> &c : m_casete) {
        if (c)
            rezultat.append(c);
    }
    return rezultat;
}

void StatisticiFirma::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    if (m_pornita)
        return;
    m_pornita = true;
    m_stare->porneste();
}

void StatisticiFirma::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    // The scroll area takes its new size after this: the cards follow it a moment later.
    programeazaCasetele();
}

bool StatisticiFirma::eventFilter(QObject *obiect, QEvent *eveniment)
{
    // The column's width decides the cards' columns and widths, also when it comes back into view.
    if (eveniment->type() == QEvent::Resize && obiect == m_cadru->derulare()->viewport())
        programeazaCasetele();
    return QWidget::eventFilter(obiect, eveniment);
}

void StatisticiFirma::laStare()
{
    const bool seAduc = m_stare->seAduc();
    const QString text = StareStatisticiFirma::textStare(m_stare->actualizat(), m_stare->conturi(), m_stare->acum());
    m_cadru->setStare(seAduc, textSeAduc, text);
    // Pressing again while a reading runs starts another; only the latest one counts.
    m_cadru->butonActualizeaza()->setEnabled(true);
    // An empty account list during a reading still shows the column, so the sentence does not
    // appear before the outcome is known.
    const bool coloana = !m_stare->conturi().isEmpty() || seAduc;
    m_cadru->derulare()->setVisible(coloana);
    m_gol->setVisible(!coloana);
    static_cast<QBoxLayout *>(m_cadru->layout())->setStretchFactor(m_gol, coloana ? 0 : 1);
}

void StatisticiFirma::refaCasetele()
{
    for (const QPointer<CasetaCont> &c : std::as_const(m_casete)) {
        if (c) {
            // Deletion waits for the event loop, so the old card leaves the grid and the screen
            // now; otherwise it would share cells with its replacement.
            m_grilaAsezare->removeWidget(c);
            c->hide();
            c->deleteLater();
        }
    }
    m_casete.clear();
    // The first card comes in a turn of its own too: the accounts, the history or the period
    // change together with the header and the rest of the page.
    programeazaCasetele();
}

void StatisticiFirma::programeazaCasetele()
{
    // One call waits at a time, however many changes ask for one: a card per turn of the loop.
    if (m_casetePlanificate)
        return;
    m_casetePlanificate = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass, not after: the pass schedules its successor, and with the flag
        // still set that request would be ignored and the chain would end after one card.
        m_casetePlanificate = false;
        completeazaCasetele();
    });
}

void StatisticiFirma::completeazaCasetele()
{
    // Cards are made one per turn of the loop, row after row, until they reach one screen past what is in view.
    const QScrollArea *zona = m_cadru->derulare();
    const QList<StatisticiCont> &conturi = m_stare->conturi();
    const int coloaneAcum = coloane(latimeGrila());
    // The stored width starts at -1, which no real width equals, so the first pass always enters
    // here and sets a column count of at least 1 before the divisions below.
    if (coloaneAcum != m_coloane || latimeGrila() != m_latime) {
        m_coloane = coloaneAcum;
        m_latime = latimeGrila();
        aseazaCasetele();
    }
    // Scrolled to 100 with a view 700 high, the limit is 100 + 1400 = 1500, one screen below the
    // visible bottom at 800. The floor of 400 keeps a view without a height yet from stopping the
    // build too early.
    const int limita = zona->verticalScrollBar()->value() + 2 * std::max(zona->viewport()->height(), 400);
    const qsizetype i = m_casete.size();
    if (i >= conturi.size())
        return;
    // The limit is tested at the start of a row, so a row once begun is completed: with three
    // columns, cards 4 and 5 follow card 3 untested. Activating the layout first makes its size
    // hint include the cards just added.
    if (i % m_coloane == 0) {
        m_grilaAsezare->activate();
        if (i > 0 && m_grila->y() + m_grilaAsezare->sizeHint().height() > limita)
            return;
    }
    // A card at a time: each holds charts and wrapped texts, and the window answers between them.
    const StatisticiCont &cont = conturi.at(i);
    auto *caseta = new CasetaCont(cont, m_stare->zile(), m_stare->istoricUrmaritori(cont.id),
                                  m_stare->curbaUrmaritori(cont.id), m_grila);
    dimensioneaza(caseta);
    m_grilaAsezare->addWidget(caseta, int(i) / m_coloane, int(i) % m_coloane, Qt::AlignTop);
    caseta->show();
    m_casete.append(caseta);
    if (m_casete.size() < conturi.size())
        programeazaCasetele();
}

int StatisticiFirma::latimeGrila() const
{
    // The scrolled column keeps 14 points free on its trailing side.
    return std::max(0, m_cadru->derulare()->viewport()->width() - 14);
}

void StatisticiFirma::dimensioneaza(CasetaCont *caseta) const
{
    const int n = std::max(1, m_coloane);
    // A grid 1000 wide has three columns: (1000 - 44) / 3 = 318 per card. At 200 the single card
    // still gets 300, and at 621 it gets 420.
    caseta->seteazaLatime(
        std::clamp((latimeGrila() - spatiuCasete * (n - 1)) / n, latimeMinimaCaseta, latimeMaximaCaseta));
}

void StatisticiFirma::aseazaCasetele()
{
    const int n = std::max(1, m_coloane);
    for (int i = 0; i < m_casete.size(); ++i) {
        if (CasetaCont *c = m_casete.at(i)) {
            dimensioneaza(c);
            // A card's cell follows from its index and the column count: card 3 moves from row 1,
            // column 0 to row 1, column 1 when three columns become two.
            m_grilaAsezare->removeWidget(c);
            m_grilaAsezare->addWidget(c, i / n, i % n, Qt::AlignTop);
        }
    }
}

void StatisticiFirma::laComandaDemo(const QMap<QString, QString> &comanda)
{
    const std::optional<double> derulare = m_stare->laComandaDemo(comanda);
    if (!derulare)
        return;
    // The cards and boxes up to the offset are made first, so that the column is tall enough to get there.
    QScrollBar *bara = m_cadru->derulare()->verticalScrollBar();
    // Clamped while still a double, since converting a value outside the range of int is
    // undefined.
    const int tinta = int(std::clamp(*derulare, double(std::numeric_limits<int>::min()),
                                     double(std::numeric_limits<int>::max())));
    // The scroll bar cuts the target to its current range, so each round goes as far as the column
    // allows, builds what that position calls for, and delivers the pending layout requests at
    // once so the range can grow. It ends when a round adds neither a card nor a box.
    while (true) {
        bara->setValue(tinta);
        const qsizetype inainte = casete().size() + m_campanii->casete().size();
        completeazaCasetele();
        m_campanii->completeazaCasete();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (casete().size() + m_campanii->casete().size() == inainte)
            break;
    }
    bara->setValue(tinta);
}

#include "moc_statisticifirma.cpp"
