/*
 * Builds a scrolling page of read errors, a grid of cards and a list of rows, making the widgets
 * of both lists in batches as their end comes near the view. The constructor lays out the empty
 * frame; leaga then ties it to the state and fills it through laListe, which runs again whenever
 * the lists change. Scrolling and resizing lead to completeaza, which adds at most one batch to
 * each list and asks for another turn while something was added. ListaTreptata keeps its widgets
 * by entry key in m_facute and the order of the part already made in m_ordine. Rows go straight
 * into their column, while the page places the cards itself, because their cells depend on the
 * width.
 */
#include "engagement/views/paginaimplicare.h"

#include "engagement/stareimplicare.h"
#include "engagement/views/implicare.h"
#include "style/baraalegere.h"
#include "style/tema.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The smallest width decides how many columns fit; the largest stops a lone card from stretching
// across a wide page.
constexpr int latimeMinimaCasetaImplicare = 440;
constexpr int latimeMaximaCasetaImplicare = 620;
constexpr int spatiuGrilaImplicare = 22;
// Cards made at once: a row of them, then a batch on each turn of the loop while the last ones are
// near the view, so opening the page is not one long freeze.
constexpr int primeleCaseteImplicare = 2;
constexpr int lotCaseteImplicare = 2;

// The colour is resolved from the parent's palette once, when the label is made. The text is
// filled in later by the page.
QLabel *textGolImplicare(QWidget *parinte)
{
    QLabel *e = Implicare::eticheta(QString(), 15, QFont::Normal, Tema::textSecundar().rezolva(parinte->palette()), false, parinte);
    e->setContentsMargins(0, 6, 0, 6);
    return e;
}

// A section of the page: its heading, the line shown while it is empty, then `zona`.
QWidget *sectiuneImplicare(const QString &titlu, QWidget *parinte, AntetSectiune *&antet, QLabel *&gol, QWidget *zona)
{
    auto *sectiune = new QWidget(parinte);
    auto *stiva = new QVBoxLayout(sectiune);
    stiva->setContentsMargins(0, 0, 0, 0);
    stiva->setSpacing(16);
    antet = new AntetSectiune(titlu, sectiune);
    stiva->addWidget(antet);
    gol = textGolImplicare(sectiune);
    stiva->addWidget(gol);
    stiva->addWidget(zona);
    return sectiune;
}

} // namespace

// ---- ListaTreptata ----

ListaTreptata::ListaTreptata(QLayout *asezare, QBoxLayout *coloana, int primele, int lot, Intrari intrari)
    : m_asezare(asezare)
    , m_coloana(coloana)
    , m_primele(primele)
    , m_lot(lot)
    , m_intrari(std::move(intrari))
{
}

// Makes the widget of entry `i` and files it under its key. The caller still has to append the key
// to m_ordine and, for a column list, place the widget.
QWidget *ListaTreptata::fa(qsizetype i)
{
    QWidget *w = m_intrari.fa(i);
    m_facute.insert(m_intrari.cheie(i), w);
    return w;
}

// Brings the widgets in line with the changed list in two passes: first drop those whose key is
// gone, then walk the entries in order, refreshing kept widgets and making the rest. m_ordine is
// rebuilt from nothing, so it ends up holding exactly the entries made.
void ListaTreptata::refa()
{
    const qsizetype n = m_intrari.marime();
    // The keys are needed only to drop what was made: a first filling makes no thousands of them.
    QSet<QString> chei;
    if (!m_facute.isEmpty())
        for (qsizetype i = 0; i < n; ++i)
            chei.insert(m_intrari.cheie(i));
    // An entry is also dropped when its QPointer is null, meaning the widget was destroyed
    // elsewhere; it is then made anew below if the list still has the key.
    for (auto it = m_facute.begin(); it != m_facute.end();) {
        if (!chei.contains(it.key()) || !it.value()) {
            if (it.value()) {
                m_asezare->removeWidget(it.value());
                // deleteLater waits for the event loop, so the widget is hidden now or it would
                // stay on screen outside the layout until then.
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = m_facute.erase(it);
        } else {
            ++it;
        }
    }
    // Runs after the drop above, so m_facute.size() counts only kept widgets, and the callback
    // tells for each index whether its widget survived.
    const qsizetype tinta = CadruImplicare::deFacut(n, m_primele, m_facute.size(),
                                                    [&](qsizetype i) { return bool(m_facute.value(m_intrari.cheie(i))); });
    m_ordine.clear();
    for (qsizetype i = 0; i < tinta; ++i) {
        const QString cheie = m_intrari.cheie(i);
        QWidget *w = m_facute.value(cheie);
        // Taking a kept widget out and adding it at the end sorts the column as the loop goes.
        // With A and C kept and B new between them, the column goes from A C to C A, then C A B,
        // then A B C.
        if (w) {
            m_intrari.actualizeaza(i, w);
            if (m_coloana)
                m_coloana->removeWidget(w);
        } else {
            w = fa(i);
        }
        if (m_coloana)
            m_coloana->addWidget(w);
        m_ordine.append(cheie);
    }
}

bool ListaTreptata::completeaza(const CadruImplicare *cadru)
{
    // Two cheap reasons to stop: all entries are made, or the end of the list is still far from
    // the view.
    const qsizetype n = m_intrari.marime();
    if (m_ordine.size() >= n || !cadru->aproapeDeVedere(m_asezare->parentWidget()))
        return false;
    // facePanaLa takes the index of the last entry wanted, hence the -1. With 10 of 11 made and a
    // batch of 2, the smaller of 11 and 12 gives index 10, so one widget is made.
    facePanaLa(qMin(n, m_ordine.size() + m_lot) - 1);
    return true;
}

void ListaTreptata::facePanaLa(qsizetype ultima)
{
    // Continues from the end of m_ordine, so the entries must be the ones the last refa saw. An
    // index past the end is cut to the list's size, and one already made leaves the loop with
    // nothing to do.
    const qsizetype pana = qMin(m_intrari.marime(), ultima + 1);
    for (qsizetype i = m_ordine.size(); i < pana; ++i) {
        QWidget *w = fa(i);
        if (m_coloana)
            m_coloana->addWidget(w);
        m_ordine.append(m_intrari.cheie(i));
    }
}

// ---- PaginaImplicare ----

PaginaImplicare::PaginaImplicare(const Texte &texte, QWidget *parinte)
    : QWidget(parinte)
    , m_texte(texte)
{
    auto *strat = new QVBoxLayout(this);
    strat->setContentsMargins(0, 0, 0, 0);
    m_cadru = new CadruImplicare(texte.titlu, this);
    strat->addWidget(m_cadru);
    // Scrolling, or the page growing, brings the next cards and rows.
    m_cadru->setCompletare([this] { completeaza(); });

    QWidget *suprafata = m_cadru->suprafata();
    QVBoxLayout *continut = m_cadru->continut();

    m_erori = new QWidget(suprafata);
    m_eroriColoana = new QVBoxLayout(m_erori);
    m_eroriColoana->setContentsMargins(0, 0, 0, 0);
    m_eroriColoana->setSpacing(8);
    continut->addWidget(m_erori);

    m_grila = new QWidget(suprafata);
    m_grilaAsezare = new QGridLayout(m_grila);
    m_grilaAsezare->setContentsMargins(0, 0, 0, 0);
    m_grilaAsezare->setSpacing(spatiuGrilaImplicare);
    // Aligned to the top left, the cards keep together when the fixed widths leave room over.
    m_grilaAsezare->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    continut->addWidget(sectiuneImplicare(texte.titluCasete, suprafata, m_antetCasete, m_golCasete, m_grila));

    m_lista = new QWidget(suprafata);
    m_listaColoana = new QVBoxLayout(m_lista);
    m_listaColoana->setContentsMargins(0, 0, 0, 0);
    m_listaColoana->setSpacing(14);
    continut->addWidget(sectiuneImplicare(texte.titluLista, suprafata, m_antetLista, m_golLista, m_lista));
    m_golLista->setText(texte.golLista);

    QLabel *nota = Implicare::eticheta(texte.notaSursa, 13, QFont::Normal, Tema::textSecundar().rezolva(palette()), false,
                                       suprafata);
    nota->setObjectName(QStringLiteral("notaSursa"));
    nota->setMaximumWidth(760);
    continut->addWidget(nota);
    continut->addStretch(1);
}

void PaginaImplicare::leaga(StareImplicare *stare, ListaTreptata::Intrari casete, ListaTreptata::Intrari randuri,
                            int primeleRanduri, int lotRanduri)
{
    // A subclass calls this once its own members are ready: laListe, at the end, calls the virtual
    // methods that describe the state, which the base constructor could not do. Until then m_stare
    // and both lists are null, and the show, resize and completion paths return early.
    m_stare = stare;
    m_casete = std::make_unique<ListaTreptata>(m_grilaAsezare, nullptr, primeleCaseteImplicare, lotCaseteImplicare,
                                               std::move(casete));
    // The rows' layout is passed twice, as layout and as column, so the list orders them itself;
    // the cards' list above gets no column and leaves that to aseazaCasetele.
    m_randuri = std::make_unique<ListaTreptata>(m_listaColoana, m_listaColoana, primeleRanduri, lotRanduri, std::move(randuri));
    QPointer<StareImplicare> paza(stare);
    // The refresh runs on its own: leaving the page does not stop it, and it touches the page
    // afterwards only through its guard.
    connect(m_cadru->butonActualizeaza(), &QPushButton::clicked, stare, [paza] {
        if (paza)
            paza->actualizeaza();
    });
    connect(stare, &StareImplicare::listeSchimbate, this, &PaginaImplicare::laListe);
    connect(stare, &StareImplicare::seAducSchimbat, this, &PaginaImplicare::laSeAduc);
    connect(stare, &StareImplicare::deschiseSchimbate, this, &PaginaImplicare::refaRandurile);
    laListe();
}

void PaginaImplicare::adaugaDupaErori(QWidget *bloc)
{
    // Each block goes directly under the errors, so of two blocks added one after the other the
    // second stands above the first.
    m_cadru->continut()->insertWidget(m_cadru->continut()->indexOf(m_erori) + 1, bloc);
}

QWidget *PaginaImplicare::suprafata() const
{
    return m_cadru->suprafata();
}

int PaginaImplicare::coloane(int latime)
{
    // `n` columns need n * 440 + (n - 1) * 22 points, so one extra gap is added to the width
    // before dividing by 462. At 902 points 924 / 462 gives 2; at 901 it gives 1. A narrower page
    // still gets one column.
    return qMax(1, (latime + spatiuGrilaImplicare) / (latimeMinimaCasetaImplicare + spatiuGrilaImplicare));
}

void PaginaImplicare::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    // Loads once, on the first show after leaga. The flag is set before the call, so hiding and
    // showing the page again does not read anew.
    if (m_incarcata || !m_stare)
        return;
    m_incarcata = true;
    m_stare->incarca();
}

void PaginaImplicare::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    // A new width can change both the column count and the card width, and a taller view can
    // uncover the end of a list.
    aseazaCasetele();
    m_cadru->cereCompletarea();
}

void PaginaImplicare::laListe()
{
    // The rebuilds below only show or hide the line for an empty grid; laSeAduc gives it its text.
    refaFiltrul();
    refaErorile();
    refaBlocuri();
    refaCasetele();
    refaRandurile();
    laSeAduc();
}

void PaginaImplicare::laSeAduc()
{
    const std::optional<QDateTime> adus = m_stare->adus();
    m_cadru->setStare(m_stare->seAduc(), m_texte.seCitesc,
                      adus ? QStringLiteral("Actualizat ") + timpDeLaCitire(*adus) : QString());
    // An empty grid reads differently before the first read, when nothing is known yet, and after
    // it.
    m_golCasete->setText(adus ? m_texte.golCasete : m_texte.golNecitit);
}

void PaginaImplicare::refaFiltrul()
{
    const QList<std::pair<QString, QString>> optiuni = optiuniFiltru();
    // With unchanged choices the bar stays and only shows the current value again; it is rebuilt
    // only when the choices differ.
    if (m_bara && optiuni == m_optiuniAratate) {
        m_bara->reimprospateaza();
        return;
    }
    m_optiuniAratate = optiuni;
    delete m_bara;
    m_bara = nullptr;
    // With one network there is nothing to choose; the filter keeps its value meanwhile.
    if (optiuni.size() < 3)
        return;
    // Both closures hold a guarded pointer, so a bar that outlives the state does not reach
    // through a dead one.
    QPointer<StareImplicare> stare(m_stare);
    Legatura<QString> ales{[stare] { return stare ? stare->filtru() : QString(); },
                           [stare](const QString &f) {
                               if (stare)
                                   stare->setFiltru(f);
                           }};
    auto *bara = new BaraAlegere<QString>(optiuni, std::move(ales), m_cadru);
    bara->setObjectName(m_texte.numeFiltru);
    bara->setFixedWidth(m_texte.latimeOptiune * int(optiuni.size()));
    m_cadru->locFiltru()->addWidget(bara);
    m_bara = bara;
}

void PaginaImplicare::refaErorile()
{
    // takeAt hands over the layout item but not its widget, so both are deleted. Deleting at once,
    // not later, leaves the column empty before the new lines go in.
    while (QLayoutItem *e = m_eroriColoana->takeAt(0)) {
        delete e->widget();
        delete e;
    }
    const QList<std::pair<QString, QString>> lista = erori();
    for (const auto &[cheie, text] : lista) {
        QLabel *rand = Implicare::eticheta(QStringLiteral("⚠ ") + numeRetea(cheie) + QStringLiteral(": ") + text, 13,
                                           QFont::Normal, portocaliuAccent(), false, m_erori);
        rand->setObjectName(QStringLiteral("eroare-") + cheie);
        m_eroriColoana->addWidget(rand);
    }
    m_erori->setVisible(!lista.isEmpty());
}

void PaginaImplicare::refaCasetele()
{
    const qsizetype n = m_casete->marime();
    m_antetCasete->setNumar(n);
    m_golCasete->setVisible(n == 0);
    m_grila->setVisible(n > 0);
    // refa only makes and drops cards; the new ones have no cell until aseazaCasetele runs after
    // it.
    m_casete->refa();
    aseazaCasetele();
    m_cadru->cereCompletarea();
}

void PaginaImplicare::refaRandurile()
{
    const qsizetype n = m_randuri->marime();
    if (m_texte.numarLista)
        m_antetLista->setNumar(n);
    m_golLista->setVisible(n == 0);
    m_lista->setVisible(n > 0);
    m_randuri->refa();
    m_cadru->cereCompletarea();
}

void PaginaImplicare::completeaza()
{
    // The frame can ask before leaga has run, when there are no lists yet.
    if (!m_casete)
        return;
    bool maiSunt = completeazaBlocuri();
    if (m_casete->completeaza(m_cadru)) {
        aseazaCasetele();
        m_cadru->aseazaAcum(m_grila);
        maiSunt = true;
    }
    if (m_randuri->completeaza(m_cadru)) {
        m_cadru->aseazaAcum(m_lista);
        maiSunt = true;
    }
    // Another turn is asked for only if this one made something, so the rounds end once the lists
    // are complete or their ends lie far from the view.
    if (maiSunt)
        m_cadru->cereCompletarea();
}

void PaginaImplicare::aseazaCasetele()
{
    if (!m_casete)
        return;
    const int latime = m_cadru->derulare()->viewport()->width() - 14;
    const int n = coloane(latime);
    // With 924 points, two columns share 902 after the gap, 451 each. With 386 points there is one
    // column of 386, which the qMax below raises to 440, so the card is then wider than the view.
    const int latimeCaseta = qMin(latimeMaximaCasetaImplicare, (latime - spatiuGrilaImplicare * (n - 1)) / n);
    const QList<QWidget *> lista = m_casete->facute();
    // Every card leaves its old cell first, because another column count moves nearly all of them.
    for (QWidget *c : lista)
        m_grilaAsezare->removeWidget(c);
    for (int i = 0; i < lista.size(); ++i) {
        lista.at(i)->setFixedWidth(qMax(latimeMinimaCasetaImplicare, latimeCaseta));
        // Cells fill row by row: in three columns, card 5 counted from 0 goes to row 1, column 2.
        m_grilaAsezare->addWidget(lista.at(i), i / n, i % n, Qt::AlignTop);
        lista.at(i)->show();
    }
}

#include "moc_paginaimplicare.cpp"
