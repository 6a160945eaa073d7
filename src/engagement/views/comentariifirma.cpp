/*
 * Puts one business's comments on the shared engagement page. The constructor makes a state object
 * and describes its two lists, the comments to answer and the post groups, as callbacks that give
 * a count, a key, a new widget and a refresh; the base page gets them through leaga. Data flows
 * from the state into the widgets, and a click or a reply goes back to the state through the
 * callbacks a widget was made with. The notes on hidden comments are built apart, by refaBlocuri
 * and completeazaBlocuri.
 */
#include "engagement/views/comentariifirma.h"

#include "engagement/comentarii.h"
#include "engagement/timprelativ.h"
#include "engagement/views/casetacomentariu.h"
#include "engagement/views/implicare.h"
#include "engagement/views/postarecucomentarii.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "server/comandademo.h"

#include <QVBoxLayout>

namespace {

// Post groups made at once, then a batch on each turn of the loop while the last ones are near the view.
constexpr int primeleGrupuriComentarii = 3;
constexpr int lotGrupuriComentarii = 3;

// Both texts that name a period take it from StareComentariiFirma::zile, so they change together
// with that constant.
PaginaImplicare::Texte texteComentarii()
{
    PaginaImplicare::Texte t;
    t.titlu = QStringLiteral("Comentarii");
    t.seCitesc = QStringLiteral("Se citesc comentariile…");
    t.titluCasete = QStringLiteral("DE RĂSPUNS");
    t.golCasete = QStringLiteral("Niciun comentariu nu așteaptă răspuns. Comentariile noi apar aici singure.");
    t.golNecitit = QStringLiteral("Comentariile se citesc din rețele…");
    t.titluLista = QStringLiteral("PE POSTĂRI");
    t.golLista = QStringLiteral("Nicio postare cu comentarii în ultimele %1 de zile.").arg(StareComentariiFirma::zile);
    t.numarLista = true;
    t.notaSursa =
        QStringLiteral("Comentariile vin direct din Facebook, Instagram, Threads și YouTube, pentru postările din ultimele %1 "
                       "de zile ale conturilor conectate în Setări; review-urile, din profilurile Google bifate. TikTok, "
                       "Pinterest și Telegram nu dau comentariile prin API.")
            .arg(StareComentariiFirma::zile);
    t.numeFiltru = QStringLiteral("filtruComentarii");
    t.latimeOptiune = 108;
    return t;
}

} // namespace

ComentariiFirma::ComentariiFirma(Firma &firma, QWidget *parinte)
    : ComentariiFirma(firma.idSeif(), Foldere::folderFirma(firma), StareComentariiFirma::Servicii::reale(), parinte)
{
}

ComentariiFirma::ComentariiFirma(QUuid idSeif, std::optional<QString> folder, StareComentariiFirma::Servicii servicii,
                                 QWidget *parinte)
    : PaginaImplicare(texteComentarii(), parinte)
    , m_stare(new StareComentariiFirma(idSeif, std::move(folder), std::move(servicii), this))
{
    m_note = new QWidget(suprafata());
    m_noteColoana = new QVBoxLayout(m_note);
    m_noteColoana->setContentsMargins(0, 0, 0, 0);
    m_noteColoana->setSpacing(34);
    adaugaDupaErori(m_note);

    // The callbacks go through the state on every call instead of holding a list, so an index is
    // valid only against the lists as they are at that moment.
    const StareComentariiFirma *s = m_stare;
    ListaTreptata::Intrari casete{
        [s] { return s->liste().deRaspuns.size(); },
        [s](qsizetype i) { return s->liste().deRaspuns.at(i).cheie(); },
        [this, s](qsizetype i) -> QWidget * { return facCaseta(s->liste().deRaspuns.at(i)); },
        [s](qsizetype i, QWidget *w) { static_cast<CasetaComentariu *>(w)->seteaza(s->liste().deRaspuns.at(i), s->acum()); }};
    ListaTreptata::Intrari grupuri{
        [s] { return s->liste().grupuri.size(); },
        [s](qsizetype i) { return s->liste().grupuri.at(i).cheie; },
        [this, s](qsizetype i) -> QWidget * { return facGrup(s->liste().grupuri.at(i)); },
        [s](qsizetype i, QWidget *w) {
            // The cast below is unchecked: this list may hold only what facGrup makes. Whether the
            // group is open is read from the state's set of keys, not from the widget.
            const ListeComentarii::GrupPostare &g = s->liste().grupuri.at(i);
            static_cast<PostareCuComentarii *>(w)->seteaza(g.comentarii.copie(), s->deschise().contains(g.cheie), s->rezolvate(),
                                                           s->acum());
        }};
    leaga(m_stare, std::move(casete), std::move(grupuri), primeleGrupuriComentarii, lotGrupuriComentarii);
    // The demo's own tooling can steer the page; the state acts on it in the demo build only.
    connect(&ComandaDemo::instanta(), &ComandaDemo::primita, m_stare, &StareComentariiFirma::laComandaDemo);
}

QString ComentariiFirma::numeRetea(const QString &cheie) const
{
    return Comentarii::numeRetea(cheie);
}

QString ComentariiFirma::timpDeLaCitire(const QDateTime &adus) const
{
    return TimpRelativ::textActualizat(adus, m_stare->acum());
}

QList<CasetaComentariu *> ComentariiFirma::casete() const
{
    return listaCasete().facute<CasetaComentariu>();
}

QList<PostareCuComentarii *> ComentariiFirma::grupuri() const
{
    return listaRanduri().facute<PostareCuComentarii>();
}

QList<NotaAscunse *> ComentariiFirma::note() const
{
    return m_note->findChildren<NotaAscunse *>(QString(), Qt::FindDirectChildrenOnly);
}

void ComentariiFirma::refaBlocuri()
{
    const QList<ListeComentarii::BlocAscunse> &blocuri = m_stare->liste().ascunse;
    // Equal blocks leave the notes, with the rows they already gained, in place. The count is
    // compared too, so the notes are remade when the layout holds another number of them.
    if (blocuri == m_noteAratate && m_noteColoana->count() == blocuri.size())
        return;
    m_noteAratate = blocuri;
    // takeAt hands over the layout item but does not delete its widget, so both are deleted here;
    // it returns null once the layout is empty, which ends the loop.
    while (QLayoutItem *e = m_noteColoana->takeAt(0)) {
        delete e->widget();
        delete e;
    }
    for (const ListeComentarii::BlocAscunse &b : blocuri)
        m_noteColoana->addWidget(new NotaAscunse(b.retea, b.postari, m_stare->acum(), m_note));
    m_note->setVisible(!blocuri.isEmpty());
    cadru()->cereCompletarea();
}

bool ComentariiFirma::completeazaBlocuri()
{
    // True means that some note gained rows in this call. With three unfinished notes of which one
    // is near the view, that one grows and the result is true; with none near, it is false though
    // all three are unfinished.
    bool maiSunt = false;
    for (NotaAscunse *nota : note()) {
        if (!nota->completa() && cadru()->aproapeDeVedere(nota)) {
            nota->adaugaRanduri();
            cadru()->aseazaAcum(nota);
            maiSunt = true;
        }
    }
    return maiSunt;
}

CasetaComentariu *ComentariiFirma::facCaseta(const Comentariu &c)
{
    // The card's callbacks keep their own copy of the comment, since the reference points into the
    // state's lists, and a QPointer that turns null when the state is destroyed. A resolve or a
    // reply after that does nothing.
    QPointer<StareComentariiFirma> stare(m_stare);
    return new CasetaComentariu(
        c,
        [stare, c] {
            if (stare)
                stare->rezolva(c);
        },
        [stare, c](QString text) -> QCoro::Task<> {
            if (!stare)
                co_return;
            co_await stare->raspunde(c, std::move(text));
        },
        m_stare->acum(), grila());
}

PostareCuComentarii *ComentariiFirma::facGrup(const ListeComentarii::GrupPostare &g)
{
    QPointer<StareComentariiFirma> stare(m_stare);
    // Only the key is captured: a click asks the state to toggle it, and the open flag comes back
    // to the widget through the refresh callback in the constructor.
    const QString cheie = g.cheie;
    return new PostareCuComentarii(g.comentarii.copie(), m_stare->deschise().contains(g.cheie), m_stare->rezolvate(),
                                   [stare, cheie] {
                                       if (stare)
                                           stare->comuta(cheie);
                                   },
                                   m_stare->acum(), lista());
}

#include "moc_comentariifirma.cpp"
