/*
 * Joins the conversations held by StareMesajeFirma to the lists of the shared page. The
 * constructor describes cards and rows as sets of functions that read the state by index, and
 * hands both to leaga. User actions go the other way: callbacks given to each card and row call
 * the state, whose signals then fade a card out or scroll the page. The state is a child of the
 * page, while those callbacks hold it weakly.
 */
#include "engagement/views/mesajefirma.h"

#include "engagement/views/implicare.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "server/comandademo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

// Rows made at once, then a batch on each turn of the loop while the last ones are near the view.
constexpr int primeleRanduriMesaje = 8;
constexpr int lotRanduriMesaje = 4;

// A free function, because its result is an argument to the base constructor, which runs before
// any member of the page exists.
PaginaImplicare::Texte texteMesaje()
{
    PaginaImplicare::Texte t;
    t.titlu = QStringLiteral("Mesaje");
    t.seCitesc = QStringLiteral("Se citesc mesajele…");
    t.titluCasete = QStringLiteral("AȘTEAPTĂ RĂSPUNS");
    t.golCasete = QStringLiteral("Niciun mesaj nu așteaptă răspuns. Mesajele noi apar aici.");
    t.golNecitit = QStringLiteral("Mesajele se citesc din rețele…");
    t.titluLista = QStringLiteral("TOATE CONVERSAȚIILE");
    t.golLista = QStringLiteral("Nicio conversație.");
    t.notaSursa =
        QStringLiteral("Mesajele vin din Messenger-ul paginilor de Facebook bifate în Setări și din Instagram Direct al "
                       "contului conectat. Meta permite răspunsul din aplicație doar în 24 de ore de la ultimul mesaj "
                       "primit; după aceea răspunzi direct pe rețea. Mesajele profilurilor personale de Facebook nu se pot "
                       "citi prin aplicații.");
    t.numeFiltru = QStringLiteral("filtruMesaje");
    t.latimeOptiune = 116;
    return t;
}

} // namespace

MesajeFirma::MesajeFirma(Firma &firma, QWidget *parinte)
    : MesajeFirma(firma.idSeif(), Foldere::folderFirma(firma), StareMesajeFirma::Servicii::reale(), parinte)
{
}

MesajeFirma::MesajeFirma(QUuid idSeif, std::optional<QString> folder, StareMesajeFirma::Servicii servicii, QWidget *parinte)
    : PaginaImplicare(texteMesaje(), parinte)
    , m_stare(new StareMesajeFirma(idSeif, std::move(folder), std::move(servicii), this))
{
    golCasete()->setObjectName(QStringLiteral("golAsteapta"));
    golLista()->setObjectName(QStringLiteral("golToate"));

    const StareMesajeFirma *s = m_stare;
    // In order: how many entries there are, the key of one, how to make its widget and how to
    // refresh a widget already made. The index refers to the state's list at the time of the call,
    // so nothing here keeps an entry. The cast in the last function holds only while the third
    // makes a CasetaConversatie; change the two together. The rows below follow the same pattern.
    ListaTreptata::Intrari casete{
        [s] { return s->deRaspuns().size(); },
        [s](qsizetype i) { return s->deRaspuns().at(i).cheie(); },
        [this, s](qsizetype i) -> QWidget * { return facCaseta(s->deRaspuns().at(i)); },
        [s](qsizetype i, QWidget *w) { static_cast<CasetaConversatie *>(w)->seteaza(s->deRaspuns().at(i)); }};
    ListaTreptata::Intrari randuri{
        [s] { return s->filtrate().size(); },
        [s](qsizetype i) { return s->filtrate().at(i).cheie(); },
        [this, s](qsizetype i) -> QWidget * { return facRand(s->filtrate().at(i)); },
        [s](qsizetype i, QWidget *w) {
            const ConversatiePrivata &c = s->filtrate().at(i);
            // A row also shows whether it is open and whether it is resolved. Neither is taken
            // from the conversation alone, so both are asked of the state again at each refresh,
            // together with its clock.
            static_cast<RandConversatie *>(w)->seteaza(c, s->deschise().contains(c.cheie()), s->esteRezolvata(c), s->acum());
        }};
    leaga(m_stare, std::move(casete), std::move(randuri), primeleRanduriMesaje, lotRanduriMesaje);
    // The card is looked up by key when the signal arrives, so no pointer to it is kept between
    // signals. Resolving and sending differ only in the animation chosen.
    connect(m_stare, &StareMesajeFirma::rezolvata, this,
            [this](const QString &cheie) { AnimatieConversatii::dispare(caseta(cheie), AnimatieConversatii::rezolvare); });
    connect(m_stare, &StareMesajeFirma::mesajAdaugat, this,
            [this](const QString &cheie) { AnimatieConversatii::dispare(caseta(cheie), AnimatieConversatii::trimitere); });
    connect(m_stare, &StareMesajeFirma::derulareCeruta, this, &MesajeFirma::deruleaza);
    // The demo's own tooling can steer the page; the state acts on it in the demo build only.
    connect(&ComandaDemo::instanta(), &ComandaDemo::primita, m_stare, &StareMesajeFirma::laComandaDemo);
}

QString MesajeFirma::timpDeLaCitire(const QDateTime &adus) const
{
    // Takes the time from the state rather than the system clock, so this text agrees with the
    // times on the rows.
    return ListeMesaje::timpRelativ(adus, m_stare->acum());
}

QStringList MesajeFirma::liniiEroare() const
{
    QStringList l;
    // Only direct children are read, so a label nested inside another widget of the block is left
    // out.
    for (QLabel *e : blocErori()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        l << e->text();
    return l;
}

CasetaConversatie *MesajeFirma::facCaseta(const ConversatiePrivata &c)
{
    // The callbacks live in the card and may run after the state is gone, hence the weak pointer
    // tested in each. They hold the conversation as it was when the card was made.
    QPointer<StareMesajeFirma> stare(m_stare);
    return new CasetaConversatie(
        c,
        [stare, c] {
            if (stare)
                stare->rezolva(c);
        },
        [stare, c](QString text) -> QCoro::Task<> {
            if (!stare)
                co_return;
            // The captures belong to the lambda object, not to the coroutine's frame. Both are
            // used before the wait and nothing after it reads them; keep it so when adding steps.
            QCoro::Task<> trimitere = stare->trimite(c, std::move(text));
            co_await std::move(trimitere);
        },
        [stare] { return stare ? stare->acum() : QDateTime::currentDateTimeUtc(); }, grila());
}

RandConversatie *MesajeFirma::facRand(const ConversatiePrivata &c)
{
    QPointer<StareMesajeFirma> stare(m_stare);
    // A row needs only the key to open or close, so its callback does not hold a copy of the
    // conversation.
    const QString cheie = c.cheie();
    return new RandConversatie(
        c, m_stare->deschise().contains(cheie), m_stare->esteRezolvata(c),
        [stare, cheie] {
            if (stare)
                stare->comuta(cheie);
        },
        m_stare->acum(), lista());
}

void MesajeFirma::deruleaza(double y)
{
    // Rows the same command opened are laid out first, so the offset can reach them.
    QTimer::singleShot(0, this, [this, y] {
        // Delivers the pending layout requests now; otherwise the bar would still have its old
        // maximum and cut the offset short.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollBar *bara = cadru()->derulare()->verticalScrollBar();
        // Holds the offset within the bar's range: with a maximum of 900, a request for 1500 stops
        // at 900. The fraction is dropped, so 12.7 becomes 12.
        bara->setValue(int(qBound<double>(bara->minimum(), y, bara->maximum())));
    });
}

#include "moc_mesajefirma.cpp"
