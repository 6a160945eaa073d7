/*
 * Shows a business's private conversations twice over: those waiting for an answer as cards in a
 * grid, and the filtered list as rows below. The state object holds the data and signals changes;
 * the page answers by rebuilding the affected part from the state's current lists, keeping the
 * widgets whose conversation key is still there. Only a first stretch of each list becomes
 * widgets, and completeaza() makes the rest in batches. Clicks and typed answers go back to the
 * state through callbacks that check a guarded pointer. The widgets must be built before the
 * signals are connected, because the slots use them.
 */
#include "views/engagement/mesajefirma.h"

#include "engagement/timprelativ.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "server/comandademo.h"
#include "style/baraalegere.h"
#include "style/tema.h"
#include "views/engagement/conversatie.h"
#include "views/engagement/implicare.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The minimum decides how many columns fit, and the maximum keeps a lone column from stretching
// across a wide page. The gap counts in both sums.
constexpr int latimeMinimaCasetaMesaje = 440;
constexpr int latimeMaximaCasetaMesaje = 620;
constexpr int spatiuGrilaMesaje = 22;
// Cards and rows made at once: a row of cards and the first rows of the list, then a batch on each
// turn of the loop while the last ones are near the view, so opening the page is not one long freeze.
constexpr int primeleCaseteMesaje = 2;
constexpr int lotCaseteMesaje = 2;
constexpr int primeleRanduriMesaje = 8;
constexpr int lotRanduriMesaje = 4;

// Starts with no text; the caller or a later refresh sets it. The colour is resolved from the
// parent's palette once, at creation.
QLabel *textGolMesaje(QWidget *parinte)
{
    QLabel *e = Implicare::eticheta(QString(), 15, QFont::Normal, Tema::textSecundar().rezolva(parinte->palette()), false, parinte);
    e->setContentsMargins(0, 6, 0, 6);
    return e;
}

// Gives back three things: the section widget as the result, and its header and column through the
// reference parameters. The section is not in a layout yet, so the caller has to add it.
QWidget *sectiuneMesaje(AntetSectiune *&antet, const QString &titlu, QWidget *parinte, QVBoxLayout *&stiva)
{
    auto *sectiune = new QWidget(parinte);
    stiva = new QVBoxLayout(sectiune);
    stiva->setContentsMargins(0, 0, 0, 0);
    stiva->setSpacing(16);
    antet = new AntetSectiune(titlu, sectiune);
    stiva->addWidget(antet);
    return sectiune;
}

} // namespace

MesajeFirma::MesajeFirma(Firma &firma, QWidget *parinte)
    : MesajeFirma(firma.idSeif(), Foldere::folderFirma(firma), StareMesajeFirma::Servicii::reale(), parinte)
{
}

// The closing laListe() fills the page from the state as it stands, before any signal arrives, so
// headers and empty texts are right even while nothing has been read. Reading itself waits for the
// first showEvent().
MesajeFirma::MesajeFirma(QUuid idSeif, std::optional<QString> folder, StareMesajeFirma::Servicii servicii, QWidget *parinte)
    : QWidget(parinte)
    , m_stare(new StareMesajeFirma(idSeif, std::move(folder), std::move(servicii), this))
{
    construieste();
    connect(m_stare, &StareMesajeFirma::listeSchimbate, this, &MesajeFirma::laListe);
    connect(m_stare, &StareMesajeFirma::seAducSchimbat, this, &MesajeFirma::laSeAduc);
    connect(m_stare, &StareMesajeFirma::deschiseSchimbate, this, &MesajeFirma::refaRandurile);
    connect(m_stare, &StareMesajeFirma::rezolvata, this, &MesajeFirma::laRezolvata);
    connect(m_stare, &StareMesajeFirma::mesajAdaugat, this, &MesajeFirma::laMesajAdaugat);
    connect(m_stare, &StareMesajeFirma::derulareCeruta, this, &MesajeFirma::deruleaza);
    // The demo's own tooling can steer the page; the state acts on it in the demo build only.
    connect(&ComandaDemo::instanta(), &ComandaDemo::primita, m_stare, &StareMesajeFirma::laComandaDemo);
    laListe();
}

// Empty until a first read has finished, as there is no time to show.
QString MesajeFirma::textStare(const std::optional<QDateTime> &adus, const QDateTime &acum)
{
    return adus ? QStringLiteral("Actualizat ") + ListeMesaje::timpRelativ(*adus, acum) : QString();
}

QString MesajeFirma::etichetaEroare(const QString &cheie)
{
    return CasetaConversatie::numeCanal(cheie);
}

// Each column needs its minimum width plus a gap, except the last, which has no gap after it;
// adding one gap to the width evens this out. So 902 gives 924 / 462 = 2 columns, while 901 still
// gives 1. Narrower widths never go below one column, which also keeps aseazaCasetele() from
// dividing by zero.
int MesajeFirma::coloane(int latime)
{
    return qMax(1, (latime + spatiuGrilaMesaje) / (latimeMinimaCasetaMesaje + spatiuGrilaMesaje));
}

// Builds the fixed skeleton once. The filter bar, errors, cards and rows depend on data and are
// made by the refa methods, which expect these containers to exist.
void MesajeFirma::construieste()
{
    auto *strat = new QVBoxLayout(this);
    strat->setContentsMargins(0, 0, 0, 0);
    m_cadru = new CadruImplicare(QStringLiteral("Mesaje"), this);
    strat->addWidget(m_cadru);
    // Scrolling, or the page growing, brings the next cards and rows.
    m_cadru->setCompletare([this] { completeaza(); });
    QPointer<StareMesajeFirma> stare(m_stare);
    // The refresh runs on its own: leaving the page does not stop it, and it touches the page
    // afterwards only through its guard.
    connect(m_cadru->butonActualizeaza(), &QPushButton::clicked, m_stare, [stare] {
        if (stare)
            stare->actualizeaza();
    });

    QWidget *suprafata = m_cadru->suprafata();
    QVBoxLayout *continut = m_cadru->continut();

    m_erori = new QWidget(suprafata);
    m_eroriColoana = new QVBoxLayout(m_erori);
    m_eroriColoana->setContentsMargins(0, 0, 0, 0);
    m_eroriColoana->setSpacing(8);
    continut->addWidget(m_erori);

    QVBoxLayout *stivaAsteapta = nullptr;
    continut->addWidget(sectiuneMesaje(m_antetAsteapta, QStringLiteral("AȘTEAPTĂ RĂSPUNS"), suprafata, stivaAsteapta));
    m_golAsteapta = textGolMesaje(suprafata);
    m_golAsteapta->setObjectName(QStringLiteral("golAsteapta"));
    // Adding to the section's column also moves the label from the surface to the section, so it
    // is shown, hidden and deleted along with it.
    stivaAsteapta->addWidget(m_golAsteapta);
    m_grila = new QWidget(suprafata);
    m_grilaAsezare = new QGridLayout(m_grila);
    m_grilaAsezare->setContentsMargins(0, 0, 0, 0);
    m_grilaAsezare->setSpacing(spatiuGrilaMesaje);
    m_grilaAsezare->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    stivaAsteapta->addWidget(m_grila);

    QVBoxLayout *stivaToate = nullptr;
    continut->addWidget(sectiuneMesaje(m_antetToate, QStringLiteral("TOATE CONVERSAȚIILE"), suprafata, stivaToate));
    m_golToate = textGolMesaje(suprafata);
    m_golToate->setObjectName(QStringLiteral("golToate"));
    m_golToate->setText(QStringLiteral("Nicio conversație."));
    stivaToate->addWidget(m_golToate);
    m_lista = new QWidget(suprafata);
    m_listaColoana = new QVBoxLayout(m_lista);
    m_listaColoana->setContentsMargins(0, 0, 0, 0);
    m_listaColoana->setSpacing(14);
    stivaToate->addWidget(m_lista);

    QLabel *nota = Implicare::eticheta(
        QStringLiteral("Mesajele vin din Messenger-ul paginilor de Facebook bifate în Setări și din Instagram Direct al "
                       "contului conectat. Meta permite răspunsul din aplicație doar în 24 de ore de la ultimul mesaj "
                       "primit; după aceea răspunzi direct pe rețea. Mesajele profilurilor personale de Facebook nu se pot "
                       "citi prin aplicații."),
        13, QFont::Normal, Tema::textSecundar().rezolva(palette()), false, suprafata);
    nota->setObjectName(QStringLiteral("notaSursa"));
    nota->setMaximumWidth(760);
    continut->addWidget(nota);
    continut->addStretch(1);
}

// Follows the order list, since the hash has no useful order. A key whose card has been destroyed
// gives a null guarded pointer and is skipped.
QList<CasetaConversatie *> MesajeFirma::casete() const
{
    QList<CasetaConversatie *> l;
    for (const QString &cheie : m_ordineCasete)
        if (CasetaConversatie *c = m_casete.value(cheie))
            l.append(c);
    return l;
}

QList<RandConversatie *> MesajeFirma::randuri() const
{
    QList<RandConversatie *> l;
    for (const QString &cheie : m_ordineRanduri)
        if (RandConversatie *r = m_randuri.value(cheie))
            l.append(r);
    return l;
}

// Reads the labels back from the block itself. It relies on refaErorile() deleting old lines at
// once: lines left for deleteLater() would still be children and be counted here.
QStringList MesajeFirma::liniiEroare() const
{
    QStringList l;
    for (QLabel *e : m_erori->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        l << e->text();
    return l;
}

void MesajeFirma::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    if (m_incarcata)
        return;
    // Set before the call, so another show event arriving during the load cannot start a second
    // one. Later shows leave the page as it is.
    m_incarcata = true;
    m_stare->incarca();
}

// The column count and card width depend on the viewport, so the cards are placed again; a larger
// view may also have room for more of them.
void MesajeFirma::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    aseazaCasetele();
    m_cadru->cereCompletarea();
}

// Also refreshes the status, because both the header text and the text for no waiting cards depend
// on whether a read has finished.
void MesajeFirma::laListe()
{
    refaFiltrul();
    refaErorile();
    refaCasetele();
    refaRandurile();
    laSeAduc();
}

void MesajeFirma::laSeAduc()
{
    m_cadru->setStare(m_stare->seAduc(), QStringLiteral("Se citesc mesajele…"),
                      textStare(m_stare->instantaneu().adus, m_stare->acum()));
    // An empty list means "nothing waits" only after a read; before that the same label says the
    // messages are still being read. Whether the label shows at all is decided in refaCasetele().
    m_golAsteapta->setText(m_stare->instantaneu().adus
                               ? QStringLiteral("Niciun mesaj nu așteaptă răspuns. Mesajele noi apar aici.")
                               : QStringLiteral("Mesajele se citesc din rețele…"));
}

void MesajeFirma::refaFiltrul()
{
    const QList<ListeMesaje::Chip> chipuri = m_stare->chipuri();
    // With the same chips the bar is kept and only refreshed, so an ordinary list change does not
    // replace the control in use.
    if (m_bara && chipuri == m_chipuriAratate) {
        m_bara->reimprospateaza();
        return;
    }
    m_chipuriAratate = chipuri;
    delete m_bara;
    // Cleared before the early return below, as baraFiltru() and the next call would otherwise use
    // a deleted bar.
    m_bara = nullptr;
    // With one network there is nothing to choose; the filter keeps its value meanwhile.
    if (chipuri.size() < 3)
        return;
    QPointer<StareMesajeFirma> stare(m_stare);
    // The bar reads and writes the filter directly in the state, so the page keeps no copy of it.
    // If the state is gone, reading gives an empty string and writing does nothing.
    Legatura<QString> ales{[stare] { return stare ? stare->filtru() : QString(); },
                           [stare](const QString &f) {
                               if (stare)
                                   stare->setFiltru(f);
                           }};
    auto *bara = new BaraAlegere<QString>(chipuri, std::move(ales), m_cadru);
    bara->setObjectName(QStringLiteral("filtruMesaje"));
    // Each chip gets an equal share of 116, so three chips make a bar 348 wide.
    bara->setFixedWidth(116 * int(chipuri.size()));
    m_cadru->locFiltru()->addWidget(bara);
    m_bara = bara;
}

void MesajeFirma::refaErorile()
{
    // takeAt() hands over the layout item, but the item does not own its label, so both have to be
    // deleted.
    while (QLayoutItem *e = m_eroriColoana->takeAt(0)) {
        delete e->widget();
        delete e;
    }
    const QList<std::pair<QString, QString>> erori = m_stare->eroriOrdonate();
    for (const auto &[cheie, text] : erori) {
        QLabel *rand = Implicare::eticheta(QStringLiteral("⚠ ") + etichetaEroare(cheie) + QStringLiteral(": ") + text, 13,
                                           QFont::Normal, portocaliuAccent(), false, m_erori);
        rand->setObjectName(QStringLiteral("eroare-") + cheie);
        m_eroriColoana->addWidget(rand);
    }
    m_erori->setVisible(!erori.isEmpty());
}

void MesajeFirma::refaCasetele()
{
    // Kept as a member because completeaza() goes on from it later. The keys in m_ordineCasete
    // stand for its first items, in the same order, so the list and the keys must be renewed
    // together.
    m_deRaspuns = m_stare->deRaspuns();
    const Pozitii<ConversatiePrivata> &lista = m_deRaspuns;
    m_antetAsteapta->setNumar(lista.size());
    m_golAsteapta->setVisible(lista.isEmpty());
    m_grila->setVisible(!lista.isEmpty());

    // Cards keep their identity, and so what is typed in them, for as long as their conversation waits.
    // The keys are needed only to drop what was made: a first filling makes no thousands of them.
    QSet<QString> chei;
    if (!m_casete.isEmpty())
        for (const ConversatiePrivata &c : lista)
            chei.insert(c.cheie());
    for (auto it = m_casete.begin(); it != m_casete.end();) {
        // An entry goes when its conversation no longer waits, or when its card was already
        // destroyed elsewhere; in the second case the loop below can make a new card.
        if (!chei.contains(it.key()) || !it.value()) {
            if (it.value()) {
                m_grilaAsezare->removeWidget(it.value());
                it.value()->hide();
                // Hidden now but deleted from the event loop, since the change may have started in
                // this very card, whose code could still be running.
                it.value()->deleteLater();
            }
            it = m_casete.erase(it);
        } else {
            ++it;
        }
    }
    // The target is how many items from the front of the list get a card in this pass; the
    // callback tells whether the item at a position already has one.
    const qsizetype tinta = CadruImplicare::deFacut(lista.size(), primeleCaseteMesaje, m_casete.size(),
                                                    [&](qsizetype i) { return bool(m_casete.value(lista.at(i).cheie())); });
    m_ordineCasete.clear();
    for (qsizetype i = 0; i < tinta; ++i) {
        const ConversatiePrivata &c = lista.at(i);
        if (CasetaConversatie *caseta = m_casete.value(c.cheie()))
            caseta->seteaza(c);
        else
            facCaseta(c);
        m_ordineCasete.append(c.cheie());
    }
    // Has to follow the loop above, because it places cards in the order of m_ordineCasete.
    aseazaCasetele();
    m_cadru->cereCompletarea();
}

// Only makes the card and records it by key. The caller must append the key to m_ordineCasete and
// call aseazaCasetele(), or the card is never placed in the grid.
void MesajeFirma::facCaseta(const ConversatiePrivata &c)
{
    QPointer<StareMesajeFirma> stare(m_stare);
    auto *noua = new CasetaConversatie(
        c,
        [stare, c] {
            if (stare)
                stare->rezolva(c);
        },
        [stare, c](QString text) -> QCoro::Task<> {
            if (!stare)
                co_return;
            // The captures live in the lambda object, not in the coroutine's frame, so neither the
            // guard nor the conversation may be read after the co_await: the lambda can be gone by
            // then. The text is a parameter, so the frame holds its own.
            QCoro::Task<> trimitere = stare->trimite(c, std::move(text));
            co_await std::move(trimitere);
        },
        [stare] { return stare ? stare->acum() : QDateTime::currentDateTimeUtc(); }, m_grila);
    m_casete.insert(c.cheie(), noua);
}

// Makes at most one batch for each list per run. With 7 waiting conversations and 2 cards made,
// successive runs reach 4, 6 and then 7, where qMin cuts the last batch short.
void MesajeFirma::completeaza()
{
    bool maiSunt = false;
    if (m_ordineCasete.size() < m_deRaspuns.size() && m_cadru->aproapeDeVedere(m_grila)) {
        const qsizetype pana = qMin(m_deRaspuns.size(), m_ordineCasete.size() + lotCaseteMesaje);
        // The number of keys is also the position of the first item without a card, which holds
        // only while the keys match the front of the list.
        for (qsizetype i = m_ordineCasete.size(); i < pana; ++i) {
            facCaseta(m_deRaspuns.at(i));
            m_ordineCasete.append(m_deRaspuns.at(i).cheie());
        }
        aseazaCasetele();
        m_cadru->aseazaAcum(m_grila);
        maiSunt = true;
    }
    if (m_ordineRanduri.size() < m_filtrate.size() && m_cadru->aproapeDeVedere(m_lista)) {
        const qsizetype pana = qMin(m_filtrate.size(), m_ordineRanduri.size() + lotRanduriMesaje);
        for (qsizetype i = m_ordineRanduri.size(); i < pana; ++i) {
            m_listaColoana->addWidget(facRand(m_filtrate.at(i)));
            m_ordineRanduri.append(m_filtrate.at(i).cheie());
        }
        m_cadru->aseazaAcum(m_lista);
        maiSunt = true;
    }
    // Another turn is asked for only if this one made something, so the chain ends once both lists
    // are complete or their ends are no longer near the view.
    if (maiSunt)
        m_cadru->cereCompletarea();
}

void MesajeFirma::aseazaCasetele()
{
    const int latime = m_cadru->derulare()->viewport()->width() - 14;
    const int n = coloane(latime);
    // The gaps between columns are taken off before dividing: 1000 with 2 columns gives (1000 -
    // 22) / 2 = 489. A single column at 800 is held to 620.
    const int latimeCaseta = qMin(latimeMaximaCasetaMesaje, (latime - spatiuGrilaMesaje * (n - 1)) / n);
    const QList<CasetaConversatie *> lista = casete();
    // All cards leave the grid before any is placed, because a change in order or column count can
    // move each one to another cell.
    for (CasetaConversatie *c : lista)
        m_grilaAsezare->removeWidget(c);
    for (int i = 0; i < lista.size(); ++i) {
        // The minimum wins over the computed width: at 400 there is one column and the card is
        // still 440 wide, more than the space available.
        lista.at(i)->setFixedWidth(qMax(latimeMinimaCasetaMesaje, latimeCaseta));
        // Fills row by row: with 2 columns, the card at index 3 goes to row 1, column 1.
        m_grilaAsezare->addWidget(lista.at(i), i / n, i % n, Qt::AlignTop);
        lista.at(i)->show();
    }
}

// Works as refaCasetele() does for the cards, but also runs when only the set of open
// conversations changes, so each kept row is given its open and resolved state again.
void MesajeFirma::refaRandurile()
{
    m_filtrate = m_stare->filtrate();
    const Pozitii<ConversatiePrivata> &lista = m_filtrate;
    m_golToate->setVisible(lista.isEmpty());
    m_lista->setVisible(!lista.isEmpty());
    QSet<QString> chei;
    if (!m_randuri.isEmpty())
        for (const ConversatiePrivata &c : lista)
            chei.insert(c.cheie());
    for (auto it = m_randuri.begin(); it != m_randuri.end();) {
        if (!chei.contains(it.key()) || !it.value()) {
            if (it.value()) {
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = m_randuri.erase(it);
        } else {
            ++it;
        }
    }
    const qsizetype tinta = CadruImplicare::deFacut(lista.size(), primeleRanduriMesaje, m_randuri.size(),
                                                    [&](qsizetype i) { return bool(m_randuri.value(lista.at(i).cheie())); });
    m_ordineRanduri.clear();
    for (qsizetype i = 0; i < tinta; ++i) {
        const ConversatiePrivata &c = lista.at(i);
        const QString cheie = c.cheie();
        RandConversatie *r = m_randuri.value(cheie);
        if (r) {
            r->seteaza(c, m_stare->deschise().contains(cheie), m_stare->esteRezolvata(c), m_stare->acum());
            // Taking a kept row out and adding it at the end puts the column in list order. With
            // A, B shown and B, A wanted, moving B leaves A, B, and then moving A gives B, A.
            m_listaColoana->removeWidget(r);
        } else {
            r = facRand(c);
        }
        m_listaColoana->addWidget(r);
        m_ordineRanduri.append(cheie);
    }
    m_cadru->cereCompletarea();
}

// Records the row by key but leaves placing it and appending its key to the caller. Whether it
// starts open comes from the state, so a row made late or made again still matches it.
RandConversatie *MesajeFirma::facRand(const ConversatiePrivata &c)
{
    QPointer<StareMesajeFirma> stare(m_stare);
    const QString cheie = c.cheie();
    auto *r = new RandConversatie(
        c, m_stare->deschise().contains(cheie), m_stare->esteRezolvata(c),
        [stare, cheie] {
            if (stare)
                stare->comutaConversatia(cheie);
        },
        m_stare->acum(), m_lista);
    m_randuri.insert(cheie, r);
    return r;
}

// Looks the card up by key; a conversation whose card has not been made yet gives a null pointer
// here.
void MesajeFirma::laRezolvata(const QString &cheie)
{
    AnimatieConversatii::dispare(m_casete.value(cheie), AnimatieConversatii::rezolvare);
}

void MesajeFirma::laMesajAdaugat(const QString &cheie)
{
    AnimatieConversatii::dispare(m_casete.value(cheie), AnimatieConversatii::trimitere);
}

// The offset is held within the scroll bar's range and its fraction is cut: with a range of 0 to
// 900, 1200 becomes 900 and -5 becomes 0. The timer is tied to the page, so nothing runs if the
// page is destroyed first.
void MesajeFirma::deruleaza(double y)
{
    // Rows the same command opened are laid out first, so the offset can reach them.
    QTimer::singleShot(0, this, [this, y] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollBar *bara = m_cadru->derulare()->verticalScrollBar();
        bara->setValue(int(qBound<double>(bara->minimum(), y, bara->maximum())));
    });
}

#include "moc_mesajefirma.cpp"
