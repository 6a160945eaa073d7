/*
 * Shows a company's comments page: the cards waiting for a reply in a grid, and below them the
 * posts with their comments. StareComentariiFirma holds the data and its signals drive everything:
 * laListe brings every section in line with the new lists, laSeAduc the progress texts and
 * laDeschise the post groups alone. Widgets are kept by key in m_casete and m_grupuriFacute, while
 * m_ordineCasete and m_ordineGrupuri record which leading part of each list is on the page. The
 * rest is added in batches by completeaza, which the frame calls back after cereCompletarea.
 */
#include "views/comentarii/comentariifirma.h"

#include "engagement/comentarii.h"
#include "engagement/timprelativ.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "server/comandademo.h"
#include "style/baraalegere.h"
#include "style/tema.h"
#include "views/comentarii/casetacomentariu.h"
#include "views/engagement/implicare.h"
#include "views/engagement/postarecucomentarii.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Widths in pixels. The minimum decides how many columns fit, and the maximum keeps a lone card
// from stretching across a wide window.
constexpr int latimeMinimaCasetaComentarii = 440;
constexpr int latimeMaximaCasetaComentarii = 620;
constexpr int spatiuGrilaComentarii = 22;
// Cards and post groups made at once: a row of cards and the first groups, then a batch on each
// turn of the loop while the last ones are near the view, so opening the page is not one long freeze.
constexpr int primeleCaseteComentarii = 2;
constexpr int lotCaseteComentarii = 2;
constexpr int primeleGrupuriComentarii = 3;
constexpr int lotGrupuriComentarii = 3;

QLabel *textGolComentarii(QWidget *parinte)
{
    // Made without text; the caller or a later update fills it in.
    QLabel *e = Implicare::eticheta(QString(), 15, QFont::Normal, Tema::textSecundar().rezolva(parinte->palette()), false, parinte);
    e->setContentsMargins(0, 6, 0, 6);
    return e;
}

} // namespace

ComentariiFirma::ComentariiFirma(Firma &firma, QWidget *parinte)
    : ComentariiFirma(firma.idSeif(), Foldere::folderFirma(firma), StareComentariiFirma::Servicii::reale(), parinte)
{
}

ComentariiFirma::ComentariiFirma(QUuid idSeif, std::optional<QString> folder, StareComentariiFirma::Servicii servicii,
                                 QWidget *parinte)
    : QWidget(parinte)
    , m_stare(new StareComentariiFirma(idSeif, std::move(folder), std::move(servicii), this))
{
    // The widgets must exist before the first laListe, which writes into them without checking.
    construieste();
    connect(m_stare, &StareComentariiFirma::listeSchimbate, this, &ComentariiFirma::laListe);
    connect(m_stare, &StareComentariiFirma::seAducSchimbat, this, &ComentariiFirma::laSeAduc);
    connect(m_stare, &StareComentariiFirma::deschiseSchimbate, this, &ComentariiFirma::laDeschise);
    // The demo's own tooling can steer the page; the state acts on it in the demo build only.
    connect(&ComandaDemo::instanta(), &ComandaDemo::primita, m_stare, &StareComentariiFirma::laComandaDemo);
    // Fills the page from what the state already holds, since the signals connected above report
    // only later changes.
    laListe();
    laSeAduc();
}

QString ComentariiFirma::textStare(const std::optional<QDateTime> &adus, const QDateTime &acum)
{
    // Without a finished fetch there is no time to show, and the text is empty.
    return adus ? QStringLiteral("Actualizat ") + TimpRelativ::textActualizat(*adus, acum) : QString();
}

int ComentariiFirma::coloane(int latime)
{
    // The gap is added once to the width because n columns have only n - 1 gaps. Two cards need
    // 440 + 22 + 440 = 902: at 902 the result is 924 / 462 = 2, at 901 it is 1. The result is at
    // least 1 even for a tiny or negative width, and aseazaCasetele relies on that when it divides
    // by it.
    return qMax(1, (latime + spatiuGrilaComentarii) / (latimeMinimaCasetaComentarii + spatiuGrilaComentarii));
}

void ComentariiFirma::construieste()
{
    auto *strat = new QVBoxLayout(this);
    strat->setContentsMargins(0, 0, 0, 0);
    m_cadru = new CadruImplicare(QStringLiteral("Comentarii"), this);
    strat->addWidget(m_cadru);
    connect(m_cadru->butonActualizeaza(), &QPushButton::clicked, m_stare, [this] { m_stare->actualizeaza(); });
    // Scrolling, or the page growing, brings the next cards and groups.
    m_cadru->setCompletare([this] { completeaza(); });

    QWidget *suprafata = m_cadru->suprafata();
    QVBoxLayout *continut = m_cadru->continut();
    const QColor secundar = Tema::textSecundar().rezolva(palette());

    m_erori = new QWidget(suprafata);
    m_erori_coloana = new QVBoxLayout(m_erori);
    m_erori_coloana->setContentsMargins(0, 0, 0, 0);
    m_erori_coloana->setSpacing(8);
    continut->addWidget(m_erori);

    m_note = new QWidget(suprafata);
    m_noteColoana = new QVBoxLayout(m_note);
    m_noteColoana->setContentsMargins(0, 0, 0, 0);
    m_noteColoana->setSpacing(34);
    continut->addWidget(m_note);

    auto *deRaspuns = new QWidget(suprafata);
    auto *stivaDeRaspuns = new QVBoxLayout(deRaspuns);
    stivaDeRaspuns->setContentsMargins(0, 0, 0, 0);
    stivaDeRaspuns->setSpacing(16);
    m_antetDeRaspuns = new AntetSectiune(QStringLiteral("DE RĂSPUNS"), deRaspuns);
    stivaDeRaspuns->addWidget(m_antetDeRaspuns);
    m_golDeRaspuns = textGolComentarii(deRaspuns);
    stivaDeRaspuns->addWidget(m_golDeRaspuns);
    m_grila = new QWidget(deRaspuns);
    m_grilaAsezare = new QGridLayout(m_grila);
    m_grilaAsezare->setContentsMargins(0, 0, 0, 0);
    m_grilaAsezare->setSpacing(spatiuGrilaComentarii);
    // Cards have a fixed width, so a row that is not full stays at the left instead of spreading
    // out.
    m_grilaAsezare->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    stivaDeRaspuns->addWidget(m_grila);
    continut->addWidget(deRaspuns);

    auto *pePostari = new QWidget(suprafata);
    auto *stivaPePostari = new QVBoxLayout(pePostari);
    stivaPePostari->setContentsMargins(0, 0, 0, 0);
    stivaPePostari->setSpacing(16);
    m_antetPePostari = new AntetSectiune(QStringLiteral("PE POSTĂRI"), pePostari);
    stivaPePostari->addWidget(m_antetPePostari);
    m_golPePostari = textGolComentarii(pePostari);
    m_golPePostari->setText(QStringLiteral("Nicio postare cu comentarii în ultimele %1 de zile.").arg(StareComentariiFirma::zile));
    stivaPePostari->addWidget(m_golPePostari);
    m_grupuri = new QWidget(pePostari);
    m_grupuriColoana = new QVBoxLayout(m_grupuri);
    m_grupuriColoana->setContentsMargins(0, 0, 0, 0);
    m_grupuriColoana->setSpacing(14);
    stivaPePostari->addWidget(m_grupuri);
    continut->addWidget(pePostari);

    QLabel *nota = Implicare::eticheta(
        QStringLiteral("Comentariile vin direct din Facebook, Instagram, Threads și YouTube, pentru postările din ultimele %1 "
                       "de zile ale conturilor conectate în Setări; review-urile, din profilurile Google bifate. TikTok, "
                       "Pinterest și Telegram nu dau comentariile prin API.")
            .arg(StareComentariiFirma::zile),
        13, QFont::Normal, secundar, false, suprafata);
    nota->setObjectName(QStringLiteral("notaSursa"));
    nota->setMaximumWidth(760);
    continut->addWidget(nota);
    // Takes the spare height, so that a short page stays at the top.
    continut->addStretch(1);
}

QList<CasetaComentariu *> ComentariiFirma::casete() const
{
    // The order comes from m_ordineCasete, not from the map, and a key whose card no longer exists
    // is skipped. The result can therefore be shorter than the list of keys.
    QList<CasetaComentariu *> l;
    for (const QString &cheie : m_ordineCasete)
        if (CasetaComentariu *c = m_casete.value(cheie))
            l.append(c);
    return l;
}

QList<PostareCuComentarii *> ComentariiFirma::grupuri() const
{
    QList<PostareCuComentarii *> l;
    for (const QString &cheie : m_ordineGrupuri)
        if (PostareCuComentarii *g = m_grupuriFacute.value(cheie))
            l.append(g);
    return l;
}

QList<NotaAscunse *> ComentariiFirma::note() const
{
    // Only direct children count, so the search does not descend into the notes themselves.
    return m_note->findChildren<NotaAscunse *>(QString(), Qt::FindDirectChildrenOnly);
}

void ComentariiFirma::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    // Loading waits for the first time the page is shown and happens once; hiding and showing it
    // again does not repeat it.
    if (m_incarcata)
        return;
    m_incarcata = true;
    m_stare->incarca();
}

void ComentariiFirma::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    // A new width can change both the number of columns and the width of each card.
    aseazaCasetele();
    // After a resize the end of what is built may have come near the view, so more may be needed.
    m_cadru->cereCompletarea();
}

void ComentariiFirma::laListe()
{
    refaFiltrul();
    refaErorile();
    refaNotele();
    refaCasetele();
    refaGrupurile();
    // The time of the last fetch belongs to the same data, so the texts that depend on it are
    // renewed with the lists.
    laSeAduc();
}

void ComentariiFirma::laSeAduc()
{
    m_cadru->setStare(m_stare->seAduc(), QStringLiteral("Se citesc comentariile…"),
                      textStare(m_stare->instantaneu().adus, m_stare->acum()));
    // An empty list means two things: with a fetch behind it nothing waits for an answer, and
    // without one nothing is known yet.
    m_golDeRaspuns->setText(m_stare->instantaneu().adus
                                ? QStringLiteral("Niciun comentariu nu așteaptă răspuns. Comentariile noi apar aici singure.")
                                : QStringLiteral("Comentariile se citesc din rețele…"));
}

void ComentariiFirma::laDeschise()
{
    // Opening or closing a post changes only the groups, so the cards are left alone.
    refaGrupurile();
}

void ComentariiFirma::refaFiltrul()
{
    const QList<ListeComentarii::Pereche> &chipuri = m_stare->liste().chipuri;
    // With the same choices the existing bar is only refreshed; it is built again when the choices
    // differ.
    if (m_bara && chipuri == m_chipuriAratate) {
        m_bara->reimprospateaza();
        return;
    }
    m_chipuriAratate = chipuri;
    delete m_bara;
    // When the return below makes no new bar, m_bara has to be null so that the next call does not
    // take the early path above.
    m_bara = nullptr;
    if (chipuri.size() < 3)
        return;
    // The bar keeps no filter of its own: it reads the choice from the state and writes it back
    // there.
    Legatura<QString> ales{[this] { return m_stare->filtru(); }, [this](const QString &f) { m_stare->setFiltru(f); }};
    auto *bara = new BaraAlegere<QString>(chipuri, std::move(ales), m_cadru);
    bara->setObjectName(QStringLiteral("filtruComentarii"));
    // Each choice gets 108 pixels, so three of them make a bar of 324.
    bara->setFixedWidth(108 * int(chipuri.size()));
    m_cadru->locFiltru()->addWidget(bara);
    m_bara = bara;
}

void ComentariiFirma::refaErorile()
{
    // takeAt hands over the layout item but not its widget, so both are deleted; deleting the item
    // alone would leave the label on the page.
    while (QLayoutItem *e = m_erori_coloana->takeAt(0)) {
        delete e->widget();
        delete e;
    }
    const QColor accent = portocaliuAccent();
    for (const auto &[cheie, text] : m_stare->liste().erori) {
        QLabel *rand = Implicare::eticheta(QStringLiteral("⚠ ") + Comentarii::numeRetea(cheie) + QStringLiteral(": ") + text, 13,
                                           QFont::Normal, accent, false, m_erori);
        m_erori_coloana->addWidget(rand);
    }
    m_erori->setVisible(!m_stare->liste().erori.isEmpty());
}

void ComentariiFirma::refaNotele()
{
    const QList<ListeComentarii::BlocAscunse> &blocuri = m_stare->liste().ascunse;
    // Notes that have not changed are kept, and with them the rows that completeaza has already
    // added. The count is compared as well, so that the layout really holds one note for each
    // block.
    if (blocuri == m_noteAratate && m_noteColoana->count() == blocuri.size())
        return;
    m_noteAratate = blocuri;
    while (QLayoutItem *e = m_noteColoana->takeAt(0)) {
        delete e->widget();
        delete e;
    }
    for (const ListeComentarii::BlocAscunse &b : blocuri)
        m_noteColoana->addWidget(new NotaAscunse(b.retea, b.postari, m_stare->acum(), m_note));
    m_note->setVisible(!blocuri.isEmpty());
    m_cadru->cereCompletarea();
}

void ComentariiFirma::refaCasetele()
{
    const Pozitii<Comentariu> &lista = m_stare->liste().deRaspuns;
    // The header counts the whole list, including the comments that have no card yet.
    m_antetDeRaspuns->setNumar(lista.size());
    m_golDeRaspuns->setVisible(lista.isEmpty());
    m_grila->setVisible(!lista.isEmpty());

    // Cards keep their identity, and so what is typed in them, for as long as their comment waits.
    // The keys are needed only to drop what was made: a first filling makes no thousands of them.
    QSet<QString> chei;
    if (!m_casete.isEmpty())
        for (const Comentariu &c : lista)
            chei.insert(c.cheie());
    // Drops the cards whose comment has left the list. When chei was left empty m_casete is empty
    // too, so this loop cannot drop cards by mistake. erase returns the next entry, which is why
    // the iterator advances only in the other branch.
    for (auto it = m_casete.begin(); it != m_casete.end();) {
        if (!chei.contains(it.key()) || !it.value()) {
            if (it.value()) {
                m_grilaAsezare->removeWidget(it.value());
                // deleteLater waits for the event loop, so the card is hidden at once. The delay
                // matters when the change started from the card's own "Rezolvat" button, whose
                // click handler would still be running.
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = m_casete.erase(it);
        } else {
            ++it;
        }
    }
    // The loop below indexes the list up to tinta, so it must not exceed the list's size. It must
    // also reach the cards already made: completeazaCasetele continues from here and makes cards
    // without looking for existing ones in m_casete.
    const qsizetype tinta = CadruImplicare::deFacut(lista.size(), primeleCaseteComentarii, m_casete.size(),
                                              [&](qsizetype i) { return bool(m_casete.value(lista.at(i).cheie())); });
    // The order is written anew from the list, so cards that were kept move to their comment's new
    // place.
    m_ordineCasete.clear();
    for (qsizetype i = 0; i < tinta; ++i) {
        const Comentariu &c = lista.at(i);
        if (CasetaComentariu *caseta = m_casete.value(c.cheie()))
            caseta->seteaza(c, m_stare->acum());
        else
            facCaseta(c);
        m_ordineCasete.append(c.cheie());
    }
    m_coloane = 0;
    aseazaCasetele();
    m_cadru->cereCompletarea();
}

CasetaComentariu *ComentariiFirma::facCaseta(const Comentariu &c)
{
    // The callbacks hold a guarded pointer and their own copy of the comment because a send may
    // outlive both the card and the page. Neither may capture this.
    QPointer<StareComentariiFirma> stare(m_stare);
    auto *caseta = new CasetaComentariu(
        c,
        [stare, c] {
            if (stare)
                stare->rezolva(c);
        },
        [stare, c](QString text) -> QCoro::Task<> {
            if (!stare)
                co_return;
            // The awaited task takes c from this closure. The card's sending coroutine holds a
            // copy of the callback until it ends, which keeps c alive during the wait.
            co_await stare->raspunde(c, std::move(text));
        },
        m_stare->acum(), m_grila);
    // Only the map is updated here; the caller must also append the key to m_ordineCasete, or
    // casete() will not return the card and it gets no cell.
    m_casete.insert(c.cheie(), caseta);
    return caseta;
}

void ComentariiFirma::completeaza()
{
    bool maiSunt = false;
    for (NotaAscunse *nota : note()) {
        // A note gets more rows only while it is unfinished and near the view.
        if (!nota->completa() && m_cadru->aproapeDeVedere(nota)) {
            nota->adaugaRanduri();
            m_cadru->aseazaAcum(nota);
            maiSunt = true;
        }
    }
    // The call stands on the left of || so that it always runs; the other way round, a note that
    // had grown would keep the cards from being completed in this turn.
    maiSunt = completeazaCasetele() || maiSunt;
    maiSunt = completeazaGrupurile() || maiSunt;
    // Another turn is asked for only if this one added something, so the chain ends by itself once
    // everything is built or the ends are far from the view.
    if (maiSunt)
        m_cadru->cereCompletarea();
}

bool ComentariiFirma::completeazaCasetele()
{
    const Pozitii<Comentariu> &lista = m_stare->liste().deRaspuns;
    if (m_ordineCasete.size() >= lista.size() || !m_cadru->aproapeDeVedere(m_grila))
        return false;
    // With 7 comments and 2 cards this turn stops at 4, the next ones at 6 and at 7. The bound is
    // fixed before the loop, because m_ordineCasete grows inside it.
    const qsizetype pana = qMin(lista.size(), m_ordineCasete.size() + lotCaseteComentarii);
    for (qsizetype i = m_ordineCasete.size(); i < pana; ++i) {
        facCaseta(lista.at(i));
        m_ordineCasete.append(lista.at(i).cheie());
    }
    m_coloane = 0;
    aseazaCasetele();
    m_cadru->aseazaAcum(m_grila);
    return true;
}

void ComentariiFirma::aseazaCasetele()
{
    const int latime = m_cadru->derulare()->viewport()->width() - 14;
    const int n = coloane(latime);
    // The width left after the gaps is shared equally. At 1000 there are 2 columns of (1000 - 22)
    // / 2 = 489; at 900 there is one, held at 620.
    const int latimeCaseta =
        qMin(latimeMaximaCasetaComentarii, (latime - spatiuGrilaComentarii * (n - 1)) / n);
    // Every card is taken out before any goes back, so no old cell from another column count
    // remains in the grid.
    const QList<CasetaComentariu *> lista = casete();
    for (CasetaComentariu *c : lista)
        m_grilaAsezare->removeWidget(c);
    for (int i = 0; i < lista.size(); ++i) {
        // In a view narrower than 440 a card keeps its minimum and is wider than the view.
        lista.at(i)->setFixedWidth(qMax(latimeMinimaCasetaComentarii, latimeCaseta));
        // Fills row by row: with 3 columns, the card at index 4 goes to row 1, column 1.
        m_grilaAsezare->addWidget(lista.at(i), i / n, i % n, Qt::AlignTop);
        lista.at(i)->show();
    }
    m_coloane = n;
}

void ComentariiFirma::refaGrupurile()
{
    const QList<ListeComentarii::GrupPostare> &lista = m_stare->liste().grupuri;
    m_antetPePostari->setNumar(lista.size());
    m_golPePostari->setVisible(lista.isEmpty());
    m_grupuri->setVisible(!lista.isEmpty());
    QSet<QString> chei;
    if (!m_grupuriFacute.isEmpty())
        for (const auto &g : lista)
            chei.insert(g.cheie);
    // As with the cards, a group that is still in the list keeps its widget, and the others are
    // hidden now and deleted from the event loop.
    for (auto it = m_grupuriFacute.begin(); it != m_grupuriFacute.end();) {
        if (!chei.contains(it.key()) || !it.value()) {
            if (it.value()) {
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = m_grupuriFacute.erase(it);
        } else {
            ++it;
        }
    }
    // The same rule as for the cards: tinta stays within the list and covers the groups already
    // made, since completeazaGrupurile makes new ones without a search.
    const qsizetype tinta = CadruImplicare::deFacut(lista.size(), primeleGrupuriComentarii, m_grupuriFacute.size(),
                                              [&](qsizetype i) { return bool(m_grupuriFacute.value(lista.at(i).cheie)); });
    m_ordineGrupuri.clear();
    for (qsizetype i = 0; i < tinta; ++i) {
        const ListeComentarii::GrupPostare &g = lista.at(i);
        PostareCuComentarii *p = m_grupuriFacute.value(g.cheie);
        if (p) {
            p->seteaza(g.comentarii.copie(), m_stare->deschise().contains(g.cheie), m_stare->rezolvate(), m_stare->acum());
            // Taking the group out and adding it again at the end, one after another in list
            // order, is what sorts the column.
            m_grupuriColoana->removeWidget(p);
        } else {
            p = facGrup(g);
        }
        m_grupuriColoana->addWidget(p);
        m_ordineGrupuri.append(g.cheie);
    }
    m_cadru->cereCompletarea();
}

PostareCuComentarii *ComentariiFirma::facGrup(const ListeComentarii::GrupPostare &g)
{
    // The callback outlives this call, so it keeps the key by value and reaches the state through
    // a guarded pointer; g is only a reference into the current lists.
    QPointer<StareComentariiFirma> stare(m_stare);
    const QString cheie = g.cheie;
    auto *p = new PostareCuComentarii(g.comentarii.copie(), m_stare->deschise().contains(g.cheie), m_stare->rezolvate(),
                                      [stare, cheie] { if (stare) stare->comutaPostarea(cheie); }, m_stare->acum(), m_grupuri);
    // The caller adds the group to the column and to m_ordineGrupuri, because the place depends on
    // the list it is walking.
    m_grupuriFacute.insert(g.cheie, p);
    return p;
}

bool ComentariiFirma::completeazaGrupurile()
{
    const QList<ListeComentarii::GrupPostare> &lista = m_stare->liste().grupuri;
    // Nothing is made when the whole list is built or the groups are away from the view; false
    // tells completeaza that this section needs no further turn.
    if (m_ordineGrupuri.size() >= lista.size() || !m_cadru->aproapeDeVedere(m_grupuri))
        return false;
    const qsizetype pana = qMin(lista.size(), m_ordineGrupuri.size() + lotGrupuriComentarii);
    for (qsizetype i = m_ordineGrupuri.size(); i < pana; ++i) {
        // Appending is enough here: the groups already in the column are the first ones of the
        // list, in the same order.
        m_grupuriColoana->addWidget(facGrup(lista.at(i)));
        m_ordineGrupuri.append(lista.at(i).cheie);
    }
    m_cadru->aseazaAcum(m_grupuri);
    return true;
}

#include "moc_comentariifirma.cpp"
