#include "notifications/views/notificarifirma.h"

#include "engagement/views/implicare.h"
#include "engagement/views/paginaimplicare.h"
#include "notifications/views/randnotificare.h"
#include "platform/timp.h"
#include "style/intrebare.h"
#include "style/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The list is narrower than the page: a height asked for at the page's width would be too short for
// the rows as they wrap at the list's own, and the rows would be squeezed, their network marks cut.
class AsezareListaNotificari : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;

    int heightForWidth(int latime) const override
    {
        const QWidget *lista = parentWidget();
        return QVBoxLayout::heightForWidth(lista ? std::min(latime, lista->maximumWidth()) : latime);
    }
};

// A legend item: a 10-point dot in the outcome's colour, then its text 9 points further.
QWidget *elementLegendaNotificari(const QColor &culoare, const QString &text, const QColor &secundar, QWidget *parinte)
{
    auto *item = new QWidget(parinte);
    auto *rand = new QHBoxLayout(item);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(9);
    auto *punct = new QWidget(item);
    punct->setFixedSize(10, 10);
    punct->setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(culoare.name()));
    rand->addWidget(punct, 0, Qt::AlignVCenter);
    rand->addWidget(Implicare::eticheta(text, 13, QFont::Normal, secundar, true, item), 0, Qt::AlignVCenter);
    return item;
}

constexpr int zilePastrareNotificari = 90;
// Lines (day labels and entries) made at once, then a batch on each turn of the loop while the
// last ones are near the view: the history keeps up to 2,000 entries, each a card of widgets.
constexpr int primeleLiniiNotificari = 6;
constexpr int lotLiniiNotificari = 4;
// Between the last entry of a day and the next day's label, on top of the list's own spacing.
constexpr int spatiuZiNotificari = 20;

// Whatever the row shows of an entry: a row whose entry changed is made again. The moment counts
// by its local date and time: hashing the moment itself asks the system's time zone each time.
size_t amprentaNotificare(const IstoricNotificari::Element &e)
{
    size_t h = qHashMulti(0, e.titlu, e.corp, e.data.date().toJulianDay(), e.data.time().msecsSinceStartOfDay(),
                          int(e.tip), e.deschide.value_or(QString()));
    for (const IstoricNotificari::Link &l : e.linkuri)
        h = qHashMulti(h, l.nume, l.url.value_or(QString()), l.retea.value_or(QString()),
                       l.publicat ? int(*l.publicat) : 2);
    return h;
}

} // namespace

NotificariFirma::Programator &NotificariFirma::programator()
{
    static Programator p = [](QObject *context, int ms, std::function<void()> fa) {
        QTimer::singleShot(ms, context, std::move(fa));
    };
    return p;
}

NotificariFirma::NotificariFirma(QUuid idFirma, Legatura<Sectiune> sectiune, IstoricNotificari &istoric,
                                 QWidget *parinte)
    : QWidget(parinte)
    , m_idFirma(idFirma)
    , m_sectiune(std::move(sectiune))
    , m_istoric(istoric)
{
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(0, 0, 0, 0);
    m_cadru = new CadruImplicare(QStringLiteral("Notificări"), this);
    m_cadru->butonActualizeaza()->hide();
    m_cadru->textStare()->hide();
    coloana->addWidget(m_cadru);

    auto *legenda = new QWidget(m_cadru);
    legenda->setObjectName(QStringLiteral("legenda"));
    auto *randLegenda = new QHBoxLayout(legenda);
    randLegenda->setContentsMargins(20, 0, 0, 0);
    randLegenda->setSpacing(26);
    randLegenda->addWidget(elementLegendaNotificari(verdeAccent(), QStringLiteral("A plecat"), secundar, legenda));
    randLegenda->addWidget(elementLegendaNotificari(portocaliuAccent(), QStringLiteral("Se reîncearcă sau cere atenție"),
                                                    secundar, legenda));
    randLegenda->addWidget(
        elementLegendaNotificari(rosuAccent(), QStringLiteral("N-a plecat sau nu mai merge"), secundar, legenda));
    m_cadru->locFiltru()->addWidget(legenda);

    m_sterge = new QPushButton(QStringLiteral("Șterge istoricul"), m_cadru);
    m_sterge->setObjectName(QStringLiteral("stergeIstoricul"));
    connect(m_sterge, &QPushButton::clicked, this, &NotificariFirma::ceStergerea);
    m_cadru->antet()->addWidget(m_sterge, 0, Qt::AlignVCenter);

    m_lista = new QWidget(m_cadru->suprafata());
    m_lista->setMaximumWidth(940);
    auto *coloanaLista = new AsezareListaNotificari(m_lista);
    coloanaLista->setContentsMargins(0, 0, 0, 0);
    coloanaLista->setSpacing(34);
    m_gol = Implicare::eticheta(
        QStringLiteral("Aici rămân toate notificările aplicației: ce a plecat, ce se reîncearcă, ce n-a plecat și "
                       "rețelele de reconectat. Prima apare după următoarea postare programată."),
        15, QFont::Normal, secundar, false, m_lista);
    m_gol->setObjectName(QStringLiteral("gol"));
    m_gol->setMaximumWidth(640);
    m_gol->setContentsMargins(0, 6, 0, 6);
    coloanaLista->addWidget(m_gol);
    m_zonaLinii = new QWidget(m_lista);
    m_coloanaLinii = new QVBoxLayout(m_zonaLinii);
    m_coloanaLinii->setContentsMargins(0, 0, 0, 0);
    m_coloanaLinii->setSpacing(14);
    coloanaLista->addWidget(m_zonaLinii);
    QLabel *subsol = Implicare::eticheta(
        QStringLiteral("Notificările se păstrează %1 de zile, doar pe acest calculator.").arg(zilePastrareNotificari),
        13, QFont::Normal, secundar, false, m_lista);
    subsol->setObjectName(QStringLiteral("subsol"));
    subsol->setContentsMargins(0, 4, 0, 0);
    coloanaLista->addWidget(subsol);
    m_cadru->continut()->addWidget(m_lista);
    m_liniiFacute = std::make_unique<ListaTreptata>(
        m_coloanaLinii, m_coloanaLinii, primeleLiniiNotificari, lotLiniiNotificari,
        ListaTreptata::Intrari{[this] { return m_linii.size(); }, [this](qsizetype i) { return m_linii.at(i).cheie; },
                               [this](qsizetype i) { return faLinia(i); },
                               [this](qsizetype i, QWidget *w) {
                                   // A day's label moved to the top of the list, or away from it.
                                   if (qobject_cast<QLabel *>(w))
                                       w->setContentsMargins(0, i > 0 ? spatiuZiNotificari : 0, 0, 0);
                                   else if (auto *r = qobject_cast<RandNotificare *>(w))
                                       r->setStare(m_linii.at(i).nou, m_linii.at(i).evidentiat);
                               }});
    m_cadru->setCompletare([this] { completeaza(); });

    m_ultimNumar = m_istoric.numarNecitite(m_idFirma);
    connect(&m_istoric, &IstoricNotificari::elementeSchimbate, this, [this] {
        laNecititeNoi();
        refa();
    });
    connect(&m_istoric, &IstoricNotificari::evidentiatSchimbat, this, [this] {
        refa();
        deruleazaLaEvidentiat();
    });
    refa();
}

NotificariFirma::~NotificariFirma()
{
    // Leaving within the first second still leaves the business's entries read.
    disconnect(&m_istoric, nullptr, this, nullptr);
    if (m_deMarcat)
        m_istoric.marcheazaCitite(m_idFirma);
}

QList<NotificariFirma::Grup> NotificariFirma::grupuri(QList<IstoricNotificari::Element> elemente)
{
    QList<Grup> lista;
    for (IstoricNotificari::Element &e : elemente) {
        const QDate zi = e.data.toLocalTime().date();
        auto grup = std::find_if(lista.begin(), lista.end(), [&](const Grup &g) { return g.zi == zi; });
        if (grup == lista.end())
            lista.append(Grup{zi, {std::move(e)}});
        else
            grup->elemente.append(std::move(e));
    }
    for (Grup &g : lista) {
        std::stable_sort(g.elemente.begin(), g.elemente.end(),
                         [](const IstoricNotificari::Element &a, const IstoricNotificari::Element &b) {
                             return a.data > b.data;
                         });
    }
    std::sort(lista.begin(), lista.end(), [](const Grup &a, const Grup &b) { return a.zi > b.zi; });
    return lista;
}

QString NotificariFirma::etichetaZilei(const QDate &zi, const QDate &azi)
{
    if (zi == azi)
        return QStringLiteral("AZI");
    if (zi == azi.addDays(-1))
        return QStringLiteral("IERI");
    const QLocale ro = Timp::localeRomana();
    const QString format = zi.year() == azi.year() ? QStringLiteral("dddd, d MMMM") : QStringLiteral("d MMMM yyyy");
    return ro.toUpper(ro.toString(zi, format));
}

QList<RandNotificare *> NotificariFirma::randuri() const
{
    QList<RandNotificare *> lista;
    for (QWidget *w : m_liniiFacute->facute())
        if (auto *r = qobject_cast<RandNotificare *>(w))
            lista << r;
    return lista;
}

RandNotificare *NotificariFirma::rand(const QString &id) const
{
    for (RandNotificare *r : randuri()) {
        if (r->element().id == id)
            return r;
    }
    return nullptr;
}

QStringList NotificariFirma::eticheteZile() const
{
    QStringList etichete;
    for (QWidget *w : m_liniiFacute->facute())
        if (auto *l = qobject_cast<QLabel *>(w))
            etichete << l->text();
    return etichete;
}

void NotificariFirma::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    if (m_deschisa)
        return;
    m_deschisa = true;
    marcheazaLaDeschidere();
    deruleazaLaEvidentiat();
}

void NotificariFirma::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    m_cadru->cereCompletarea();
}

void NotificariFirma::completeaza()
{
    if (m_liniiFacute->completeaza(m_cadru)) {
        m_cadru->aseazaAcum(m_zonaLinii);
        m_cadru->cereCompletarea();
    }
}

void NotificariFirma::marcheazaLaDeschidere()
{
    // The lines hold the business's entries as the history has them now: any change of it makes
    // them again.
    QSet<QString> noi;
    for (const Linie &l : std::as_const(m_linii))
        if (!l.zi && !l.element.citita)
            noi.insert(l.element.id);
    m_deMarcat = true;
    // Only the lines' new marks change, on the rows already made.
    if (noi != m_noi) {
        m_noi = std::move(noi);
        for (Linie &l : m_linii)
            if (!l.zi)
                l.nou = m_noi.contains(l.element.id);
        m_liniiFacute->refa();
        m_cadru->cereCompletarea();
    }
    programator()(this, 1000, [this] { marcheazaCititeAcum(); });
}

void NotificariFirma::marcheazaCititeAcum()
{
    if (!m_deMarcat)
        return;
    m_deMarcat = false;
    m_istoric.marcheazaCitite(m_idFirma);
}

void NotificariFirma::laNecititeNoi()
{
    const qint64 numar = m_istoric.numarNecitite(m_idFirma);
    if (numar == m_ultimNumar)
        return;
    m_ultimNumar = numar;
    if (numar <= 0)
        return;
    for (const IstoricNotificari::Element &e : m_istoric.elementePentru(m_idFirma)) {
        if (!e.citita)
            m_noi.insert(e.id);
    }
    m_istoric.marcheazaCitite(m_idFirma);
}

void NotificariFirma::deruleazaLaEvidentiat()
{
    const std::optional<QString> id = m_istoric.evidentiat();
    if (!id)
        return;
    // Once the rows are laid out, the entry goes to the middle of the list.
    QTimer::singleShot(0, this, [this, id = *id] {
        // An entry far down the list is made, with all before it, to be brought into view.
        for (qsizetype i = 0; i < m_linii.size(); ++i)
            if (!m_linii.at(i).zi && m_linii.at(i).element.id == id) {
                m_liniiFacute->facePanaLa(i);
                m_cadru->aseazaAcum(m_zonaLinii);
                break;
            }
        if (RandNotificare *r = rand(id)) {
            QScrollArea *zona = m_cadru->derulare();
            zona->widget()->adjustSize();
            const QPoint sus = r->mapTo(zona->widget(), QPoint(0, 0));
            const int tinta = sus.y() + r->height() / 2 - zona->viewport()->height() / 2;
            zona->verticalScrollBar()->setValue(tinta);
        }
    });
    // The clearing belongs to the history, not the page: it runs on when the page goes, and leaves
    // alone a highlight that moved on meanwhile.
    IstoricNotificari *istoric = &m_istoric;
    programator()(istoric, 4000, [istoric, id] {
        if (istoric->evidentiat() == id)
            istoric->schimbaEvidentiat(std::nullopt);
    });
}

void NotificariFirma::deschideSectiunea(const IstoricNotificari::Element &element)
{
    if (!element.deschide)
        return;
    if (const std::optional<Sectiune> s = sectiuneDin(*element.deschide)) {
        if (*s == Sectiune::calendar)
            emit deschideZiuaInCalendar(element.data.toLocalTime().date());
        m_sectiune.scrie(*s);
    }
}

void NotificariFirma::ceStergerea()
{
    if (m_dialog)
        return;
    auto *q = new Intrebare(
        window(), QStringLiteral("Ștergi istoricul notificărilor?"),
        QStringLiteral("Notificările acestei firme dispar din listă. Postările și Calendarul rămân neatinse."));
    q->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *sterge = q->addButton(QStringLiteral("Șterge istoricul"), QMessageBox::DestructiveRole);
    QPushButton *renunta = q->addButton(QStringLiteral("Anulează"), QMessageBox::RejectRole);
    q->setDefaultButton(renunta);
    q->setEscapeButton(renunta);
    q->setWindowModality(Qt::WindowModal);
    connect(q, &QMessageBox::finished, this, [this, q, sterge] {
        if (q->clickedButton() == sterge)
            m_istoric.stergeIstoricul(m_idFirma);
    });
    m_dialog = q;
    q->open();
}

QWidget *NotificariFirma::faLinia(qsizetype i)
{
    const Linie &linie = m_linii.at(i);
    if (linie.zi) {
        QLabel *zi = Implicare::eticheta(*linie.zi, 13, QFont::DemiBold, Tema::textSecundar().rezolva(palette()), true,
                                         m_zonaLinii);
        QFont f = zi->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        zi->setFont(f);
        zi->setObjectName(QStringLiteral("ziua"));
        zi->setContentsMargins(0, i > 0 ? spatiuZiNotificari : 0, 0, 0);
        return zi;
    }
    const IstoricNotificari::Element e = linie.element;
    return new RandNotificare(e, linie.nou, linie.evidentiat, [this, e] { deschideSectiunea(e); }, m_zonaLinii);
}

void NotificariFirma::refa()
{
    QList<IstoricNotificari::Element> elemente = m_istoric.elementePentru(m_idFirma);
    m_sterge->setVisible(!elemente.isEmpty());
    m_gol->setVisible(elemente.isEmpty());
    m_zonaLinii->setVisible(!elemente.isEmpty());
    const QDate azi = m_istoric.acum().toLocalTime().date();
    const std::optional<QString> evidentiat = m_istoric.evidentiat();
    m_linii.clear();
    for (Grup &g : grupuri(std::move(elemente))) {
        const QString eticheta = etichetaZilei(g.zi, azi);
        m_linii.append(Linie{eticheta, {}, false, false, QStringLiteral("zi|") + g.zi.toString(Qt::ISODate) + u'|' + eticheta});
        for (IstoricNotificari::Element &e : g.elemente) {
            const bool nou = m_noi.contains(e.id), evidentiatAcum = evidentiat == e.id;
            Linie l{std::nullopt, std::move(e), nou, evidentiatAcum, QString()};
            // Being new or highlighted changes a row in place: opening the page marks the unread
            // entries new without making their rows again.
            l.cheie = QStringLiteral("r|") + l.element.id + u'|' + QString::number(amprentaNotificare(l.element));
            m_linii.append(std::move(l));
        }
    }
    m_liniiFacute->refa();
    m_cadru->cereCompletarea();
}

#include "moc_notificarifirma.cpp"
