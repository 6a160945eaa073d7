#include "statistics/views/statisticicampanii.h"

#include "engagement/views/implicare.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/eroare.h"
#include "platform/eliberare.h"
#include "platform/fundal.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/starecampanii.h"
#include "server/comandademo.h"
#include "server/demo.h"
#include "statistics/views/casetacampaniestatistici.h"
#include "style/stilcamp.h"
#include "style/tema.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrent>
#include <qcoro/qcorofuture.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QScrollBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A business with years of campaigns has hundreds of boxes: a screenful is made first, the rest a
// few at a time as they come near the view.
constexpr qsizetype primeleCaseteCampanii = 8;
constexpr qsizetype lotCaseteCampanii = 4;

QLabel *titluPaginaCampanii(const QString &text, QWidget *parinte)
{
    QFont f;
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    auto *e = new QLabel(text, parinte);
    e->setTextFormat(Qt::PlainText);
    e->setFont(f);
    Implicare::coloreaza(e, Tema::textSecundar().rezolva(parinte->palette()));
    return e;
}

// Only spaces and tabs count as empty around a typed address; a line break is the user's to see.
bool faraTextLink(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace

StatisticiCampanii::StatisticiCampanii(Firma &firma, std::function<void(const PostarePublicata &)> adaugat,
                                       QWidget *parinte)
    : QWidget(parinte)
    , m_firma(&firma)
    , m_numeFirma(firma.nume())
    , m_adaugat(std::move(adaugat))
    , m_demo(Demo::esteDemo())
    , m_stare(new StareCampanii(m_demo, this))
{
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(0, 10, 0, 0);
    coloana->setSpacing(18);
    coloana->addWidget(titluPaginaCampanii(QStringLiteral("CAMPANII"), this));
    m_gol = Implicare::eticheta(QStringLiteral("Nicio campanie pentru această firmă."), 14, QFont::Normal, secundar,
                                false, this);
    coloana->addWidget(m_gol);
    m_zonaCasete = new QWidget(this);
    m_locCasete = new QVBoxLayout(m_zonaCasete);
    m_locCasete->setContentsMargins(0, 0, 0, 0);
    m_locCasete->setSpacing(18);
    coloana->addWidget(m_zonaCasete);

    auto *manual = new QWidget(this);
    manual->setObjectName(QStringLiteral("postareManuala"));
    manual->setMaximumWidth(980);
    auto *randManual = new QVBoxLayout(manual);
    randManual->setContentsMargins(0, 8, 0, 0);
    randManual->setSpacing(12);
    randManual->addWidget(titluPaginaCampanii(QStringLiteral("POSTARE FĂCUTĂ DE MÂNĂ"), manual));
    randManual->addWidget(Implicare::eticheta(
        QStringLiteral("Lipește linkul postării din browser (Facebook, Instagram, Threads, YouTube, LinkedIn) și "
                       "alege campania ei."),
        13, QFont::Normal, secundar, false, manual));
    auto *rand = new QHBoxLayout;
    rand->setSpacing(14);
    m_camp = new QLineEdit(manual);
    m_camp->setObjectName(QStringLiteral("campLink"));
    m_camp->setFont(Implicare::fontScris(14));
    m_camp->setPlaceholderText(QStringLiteral("https://www.instagram.com/p/…"));
    m_camp->setTextMargins(16 - 4, 11 - 4, 16 - 4, 11 - 4);
    m_camp->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-radius: 12px; background: %1; }")
                              .arg(Tema::caseta().rezolva(palette()).name(QColor::HexArgb)));
    m_camp->setAccessibleName(QStringLiteral("Linkul postării"));
    rand->addWidget(m_camp, 1);
    m_alegere = new QComboBox(manual);
    m_alegere->setObjectName(QStringLiteral("campanieLink"));
    m_alegere->setFixedWidth(260);
    m_alegere->setAccessibleName(QStringLiteral("Campania postării"));
    StilCamp::aplica(m_alegere);
    rand->addWidget(m_alegere);
    m_butonAdauga = new QPushButton(QStringLiteral("Adaugă"), manual);
    m_butonAdauga->setObjectName(QStringLiteral("adauga"));
    m_butonAdauga->setEnabled(false);
    rand->addWidget(m_butonAdauga);
    randManual->addLayout(rand);
    QColor rosu = rosuAccent();
    rosu.setAlphaF(0.9f);
    m_eroare = Implicare::eticheta(QString(), 13, QFont::Normal, rosu, false, manual);
    m_eroare->setObjectName(QStringLiteral("eroareLink"));
    m_eroare->hide();
    randManual->addWidget(m_eroare);
    coloana->addWidget(manual);
    coloana->addStretch(1);

    connect(m_camp, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_link.link = text;
        m_butonAdauga->setEnabled(!m_linkInCurs && !faraTextLink(text));
    });
    connect(m_camp, &QLineEdit::returnPressed, this, &StatisticiCampanii::adauga);
    connect(m_butonAdauga, &QPushButton::clicked, this, &StatisticiCampanii::adauga);
    connect(m_alegere, &QComboBox::activated, this, [this](int index) {
        m_link.campanieLink = m_alegere->itemData(index).toString();
    });
    connect(m_stare, &StareCampanii::campaniiChanged, this, &StatisticiCampanii::recalculeaza);
    connect(&ComandaDemo::instanta(), &ComandaDemo::primita, this, &StatisticiCampanii::laComandaDemo);

    // The monotonic clock paces the reload, so a change of the wall clock neither rushes nor stalls it.
    m_reincarcare.setTimerType(Qt::PreciseTimer);
    m_reincarcare.setInterval(std::chrono::milliseconds(5000));
    connect(&m_reincarcare, &QTimer::timeout, this, [this] { urmaresteCampaniile(); });
    recalculeaza();
}

StatisticiCampanii::~StatisticiCampanii()
{
    Eliberare::inFundal(std::move(m_jurnal), std::move(m_cifre), std::move(m_ordonate), std::move(m_plecari));
}

void StatisticiCampanii::seteazaDate(const QList<PostarePublicata> &jurnal, const InstantaneuPostari &cifre)
{
    // The page hands over only what its state found changed, compared off the window's thread:
    // years of entries are not compared again here, only recognised when they are the very lists
    // held already.
    if (jurnal.constData() == m_jurnal.constData() && jurnal.size() == m_jurnal.size()
        && cifre.postari.isSharedWith(m_cifre.postari))
        return;
    // The state may have handed its earlier values to the pool already: this last hold goes there too.
    Eliberare::inFundal(std::exchange(m_jurnal, jurnal), std::exchange(m_cifre, cifre));
    recalculeaza();
}

void StatisticiCampanii::setIntervalReincarcare(std::chrono::milliseconds interval)
{
    m_reincarcare.setInterval(interval);
}

QCoro::Task<> StatisticiCampanii::urmaresteCampaniile()
{
    const QString nume = m_numeFirma;
    QPointer<StatisticiCampanii> paza(this);
    co_await m_stare->incarca(nume);
    // The reload ends once what it read is shown; a page gone meanwhile cancels the wait.
    if (!paza || !paza->m_aplicare)
        co_return;
    QFuture<void> aplicat = paza->m_aplicat;
    co_await aplicat;
}

void StatisticiCampanii::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    QTimer::singleShot(0, this, &StatisticiCampanii::completeazaCasete);
    if (!m_reincarcare.isActive()) {
        m_reincarcare.start();
        urmaresteCampaniile();
    }
}

void StatisticiCampanii::hideEvent(QHideEvent *eveniment)
{
    QWidget::hideEvent(eveniment);
    m_reincarcare.stop();
}

void StatisticiCampanii::recalculeaza()
{
    // Years of log entries take a while to share out among hundreds of campaigns: the rows and the
    // order are worked out off the GUI thread and shown only while no later change has come.
    const quint64 calcul = ++m_calcul;
    if (!m_aplicare) {
        m_aplicare = std::make_shared<QPromise<void>>();
        m_aplicare->start();
        m_aplicat = m_aplicare->future();
    }
    // On the pool of long tasks, so that paints split over Qt's pool never wait behind it; the result
    // comes back through a slot of its own, as its only holder: kept in the future, it would be
    // freed with the watcher on this thread once every other holder had let go.
    auto slot = std::make_shared<CalculCampaniiStatistici>();
    QFuture<void> viitor = QtConcurrent::run(
        &Fundal::fire(), [slot, campanii = m_stare->campanii(), jurnal = m_jurnal, cifre = m_cifre.postari, demo = m_demo,
                          acum = QDateTime::currentDateTime(), azi = DateCampanii::azi(), avute = m_ordonate] {
            CalculCampaniiStatistici &r = *slot;
            r.plecari = demo ? DateCampanii::plecariDemo(campanii, acum) : DateCampanii::plecari(campanii, jurnal, cifre);
            r.ordonate = DateCampanii::campaniiOrdonate(campanii, azi);
            // Only the calculation shown last changes the order, so the one shown now is the one to compare with.
            r.alteCampanii = r.ordonate != avute;
        });
    auto *veghe = new QFutureWatcher<void>(this);
    connect(veghe, &QFutureWatcherBase::finished, this, [this, veghe, calcul, slot] {
        veghe->deleteLater();
        CalculCampaniiStatistici r = std::exchange(*slot, {});
        if (calcul != m_calcul) {
            Eliberare::inFundal(std::move(r));
            return;
        }
        std::swap(m_plecari, r.plecari);
        std::swap(m_ordonate, r.ordonate);
        Eliberare::inFundal(std::move(r.plecari), std::move(r.ordonate));
        const bool alteCampanii = r.alteCampanii;
        reconstruiesteCasete();
        if (alteCampanii)
            reconstruiesteAlegerea();
        // Reset before the promise finishes: a change made by those it wakes starts a new one.
        const std::shared_ptr<QPromise<void>> aplicare = std::move(m_aplicare);
        emit redesenat();
        aplicare->finish();
    });
    veghe->setFuture(viitor);
}

void StatisticiCampanii::reconstruiesteCasete()
{
    m_gol->setVisible(m_stare->campanii().isEmpty());
    while (m_locCasete->count() > 0)
        delete m_locCasete->takeAt(0);
    QHash<QString, CasetaCampanieStatistici *> vechi = std::exchange(m_casete, {});
    // Every box made before stays made, so that a reload does not shrink the column under the view.
    const qsizetype tinta =
        m_cadru ? CadruImplicare::deFacut(m_ordonate.size(), primeleCaseteCampanii, vechi.size(),
                                          [&](qsizetype i) {
                                              return vechi.contains(DateCampanii::numeFolder(m_ordonate.at(i)));
                                          })
                : m_ordonate.size();
    m_facute = 0;
    while (m_facute < tinta)
        puneCaseta(m_facute++, vechi);
    qDeleteAll(vechi);
    if (m_cadru)
        QTimer::singleShot(0, this, &StatisticiCampanii::completeazaCasete);
}

void StatisticiCampanii::puneCaseta(qsizetype index, QHash<QString, CasetaCampanieStatistici *> &vechi)
{
    const Campanie &c = m_ordonate.at(index);
    const QString folder = DateCampanii::numeFolder(c);
    if (m_casete.contains(folder))
        return; // a second campaign under the same folder name has no box of its own
    const QColor culoare = m_stare->culoare(c);
    const QList<PlecareCampanie> randuri = m_plecari.value(folder);
    CasetaCampanieStatistici *caseta = vechi.take(folder);
    if (caseta && !(caseta->campanie() == c)) {
        delete caseta;
        caseta = nullptr;
    }
    if (caseta) {
        caseta->actualizeaza(culoare, randuri);
        caseta->setDeschisa(m_link.deschise.contains(folder), false);
    } else {
        caseta = new CasetaCampanieStatistici(c, culoare, randuri, m_link.deschise.contains(folder),
                                              [this, folder] { comutaCaseta(folder); }, m_zonaCasete);
        // A box made later joins the end of the window's Tab order: it follows the box above.
        if (const int n = m_locCasete->count(); n > 0) {
            if (auto *sus = qobject_cast<CasetaCampanieStatistici *>(m_locCasete->itemAt(n - 1)->widget()))
                QWidget::setTabOrder(sus->antet(), caseta->antet());
        }
    }
    m_locCasete->addWidget(caseta);
    caseta->show();
    m_casete.insert(folder, caseta);
}

void StatisticiCampanii::urmaresteDerularea(CadruImplicare *cadru)
{
    m_cadru = cadru;
    QScrollBar *bara = cadru->derulare()->verticalScrollBar();
    connect(bara, &QScrollBar::valueChanged, this, &StatisticiCampanii::completeazaCasete);
    connect(bara, &QScrollBar::rangeChanged, this, &StatisticiCampanii::completeazaCasete);
    reconstruiesteCasete();
}

void StatisticiCampanii::completeazaCasete()
{
    if (!m_cadru || m_facute >= m_ordonate.size() || !m_cadru->aproapeDeVedere(m_zonaCasete))
        return;
    QHash<QString, CasetaCampanieStatistici *> faraVechi;
    const qsizetype pana = std::min(m_ordonate.size(), m_facute + lotCaseteCampanii);
    while (m_facute < pana)
        puneCaseta(m_facute++, faraVechi);
    // The column grows once the boxes are laid out: the next batch waits to see where it ends.
    QTimer::singleShot(0, this, &StatisticiCampanii::completeazaCasete);
}

void StatisticiCampanii::reconstruiesteAlegerea()
{
    LinkManual::alegeCampaniaImplicita(m_link, m_ordonate);
    const QSignalBlocker blocare(m_alegere);
    m_alegere->clear();
    for (const Campanie &c : std::as_const(m_ordonate))
        m_alegere->addItem(c.nume, DateCampanii::numeFolder(c));
    m_alegere->setCurrentIndex(m_link.campanieLink ? m_alegere->findData(*m_link.campanieLink) : -1);
}

QList<CasetaCampanieStatistici *> StatisticiCampanii::casete() const
{
    QList<CasetaCampanieStatistici *> lista;
    for (int i = 0; i < m_locCasete->count(); ++i) {
        if (auto *c = qobject_cast<CasetaCampanieStatistici *>(m_locCasete->itemAt(i)->widget()))
            lista.append(c);
    }
    return lista;
}

CasetaCampanieStatistici *StatisticiCampanii::caseta(const QString &folder) const
{
    return m_casete.value(folder);
}

void StatisticiCampanii::comutaCaseta(const QString &folder)
{
    const bool deschide = !m_link.deschise.contains(folder);
    if (deschide)
        m_link.deschise.insert(folder);
    else
        m_link.deschise.remove(folder);
    if (CasetaCampanieStatistici *c = m_casete.value(folder))
        c->setDeschisa(deschide, true);
}

void StatisticiCampanii::arataEroareLink()
{
    m_eroare->setText(m_link.eroareLink.value_or(QString()));
    m_eroare->setVisible(m_link.eroareLink.has_value());
}

void StatisticiCampanii::adauga()
{
    // One address at a time: a second press while the first is being added would only be refused.
    if (m_linkInCurs)
        return;
    m_link.link = m_camp->text();
    const std::optional<CerereLinkManual> cerere = LinkManual::cerere(m_link, m_ordonate, m_demo);
    if (!cerere) {
        arataLinkul(m_link.deschise);
        return;
    }
    adaugaLinkul(*cerere);
}

QCoro::Task<> StatisticiCampanii::adaugaLinkul(CerereLinkManual cerere)
{
    QPointer<StatisticiCampanii> self(this);
    const std::optional<QString> folder = m_firma ? Foldere::folderFirma(*m_firma) : std::nullopt;
    m_linkInCurs = true;
    m_butonAdauga->setEnabled(false);
    std::optional<PostarePublicata> intrare;
    std::optional<QString> eroare;
    try {
        QCoro::Task<PostarePublicata> inCurs = JurnalPublicari::adaugaLinkInFundal(cerere.link, cerere.campanie, folder);
        intrare = co_await std::move(inCurs);
    } catch (const Eroare &e) {
        eroare = e.errorDescription();
    }
    if (!self)
        co_return;
    m_linkInCurs = false;
    const QSet<QString> inainte = m_link.deschise;
    LinkManual::incheie(m_link, cerere, eroare);
    arataLinkul(inainte);
    if (intrare && m_adaugat)
        m_adaugat(*intrare);
}

void StatisticiCampanii::arataLinkul(const QSet<QString> &deschiseInainte)
{
    if (m_camp->text() != m_link.link)
        m_camp->setText(m_link.link);
    m_butonAdauga->setEnabled(!m_linkInCurs && !faraTextLink(m_link.link));
    arataEroareLink();
    for (const QString &f : m_link.deschise) {
        if (!deschiseInainte.contains(f)) {
            if (CasetaCampanieStatistici *c = m_casete.value(f))
                c->setDeschisa(true, true);
        }
    }
}

void StatisticiCampanii::laComandaDemo(const QMap<QString, QString> &comanda)
{
    if (!m_demo)
        return;
    const auto cautat = comanda.constFind(QStringLiteral("deschide"));
    if (cautat == comanda.cend())
        return;
    const QLocale locale;
    const QString cheie = locale.toLower(*cautat);
    for (const Campanie &c : m_stare->campanii()) {
        if (locale.toLower(c.nume).contains(cheie)) {
            const QString folder = DateCampanii::numeFolder(c);
            if (!m_link.deschise.contains(folder))
                comutaCaseta(folder);
            return;
        }
    }
}

#include "moc_statisticicampanii.cpp"
