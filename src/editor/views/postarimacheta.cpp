#include "editor/views/postarimacheta.h"
#include "editor/views/panoucoperta.h"

#include "editor/schitapostare.h"
#include "editor/urmaprogramarii.h"
#include "editor/views/baraactiuni.h"
#include "editor/views/campuritext.h"
#include "editor/views/coloanaprevizualizare.h"
#include "editor/views/sertarbiblioteca.h"
#include "editor/views/zonamaterial.h"
#include "model/campanii.h"
#include "model/firma.h"
#include "platform/aplicatie.h"
#include "platform/film/infundal.h"
#include "platform/timp.h"
#include "server/comandademo.h"
#include "scheduling/reteleprogramare.h"
#include "style/arc.h"
#include "style/baraalegere.h"
#include "style/camptext.h"
#include "style/tema.h"
#include "editor/views/confirmarepublicare.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

namespace {

PostariMacheta::Fluxuri &fluxuriMacheta()
{
    static PostariMacheta::Fluxuri fluxuri;
    return fluxuri;
}

// The action column scrolls with a spring of 0.5 s that settles without overshoot.
qreal curbaDerulareMacheta(qreal progres)
{
    const double durata = Arc::durata(0.5, 1.0);
    return Arc::pozitie(0.5, 1.0, progres * durata);
}

// Campaign folders compare as clean absolute paths.
QString folderStandardMacheta(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

std::optional<std::pair<Campanie, PostareCampanie>> PostariMacheta::cautaPostare(const QString &folder, const QString &id)
{
    const QString tinta = folderStandardMacheta(folder);
    // Read errors of other campaigns do not matter here.
    for (const Campanie &c : Campanii::citesteToate().first) {
        if (folderStandardMacheta(c.folder) != tinta)
            continue;
        for (const PostareCampanie &p : c.postari) {
            if (p.id == id)
                return std::make_pair(c, p);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<std::pair<Campanie, PostareCampanie>>> PostariMacheta::cautaPostareInFundal(QString folder,
                                                                                                     QString id)
{
    auto cauta = [folder, id] { return cautaPostare(folder, id); };
    co_return co_await Film::inFundal(std::move(cauta));
}

QCoro::Task<QList<Campanie>> PostariMacheta::toateCampaniileInFundal()
{
    // Read errors of single campaigns do not matter to the editor.
    auto scaneaza = [] { return Campanii::citesteToate().first; };
    co_return co_await Film::inFundal(std::move(scaneaza));
}

void PostariMacheta::citesteCampaniile(std::function<void()> apoi)
{
    const quint64 citire = ++m_citireCampanii;
    if (apoi)
        m_dupaCitire.append(std::move(apoi));
    [](QPointer<PostariMacheta> ecran, quint64 citire) -> QCoro::Task<> {
        auto scanare = toateCampaniileInFundal();
        QList<Campanie> campanii = co_await std::move(scanare);
        // A later read, or campaigns handed over meanwhile, are fresher than these.
        if (!ecran || citire != ecran->m_citireCampanii || ecran->m_citireCampaniiGata == citire)
            co_return;
        ecran->setCampaniiCitite(campanii);
    }(QPointer<PostariMacheta>(this), citire);
}

void PostariMacheta::dupaCitireaCampaniilor(std::function<void()> actiune)
{
    if (seCitescCampaniile())
        m_dupaCitire.append(std::move(actiune));
    else
        actiune();
}

namespace {

// The media and text column: at least 380, ideally 460, at most 520, plus its leading padding;
// the preview column takes what is left.
class ColoanaMaterialMacheta : public QWidget
{
public:
    static constexpr int padding = 50;
    QSize sizeHint() const override { return QSize(460 + padding, QWidget::sizeHint().height()); }
};

template <typename T>
bool schimbaStareMacheta(T &camp, const T &valoare)
{
    if (camp == valoare)
        return false;
    camp = valoare;
    return true;
}

} // namespace

void PostariMacheta::folosesteFluxuri(Fluxuri fluxuri)
{
    fluxuriMacheta() = std::move(fluxuri);
}

PostariMacheta::PostariMacheta(Firma &firma, SchitaPostare &schita, QWidget *parinte)
    : QWidget(parinte)
    , m_firma(firma)
    , m_schita(schita)
    , m_urma(UrmaProgramarii::a(schita))
    , m_coloanaActiuni(new QScrollArea)
    , m_bara(nullptr)
    , m_coloanaMaterial(new ColoanaMaterialMacheta)
    , m_stivaMaterial(new QVBoxLayout(m_coloanaMaterial))
    , m_coloanaPrevizualizare(new QWidget)
{
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(48, 12, 48, 24);
    rand->setSpacing(32);

    // 1. The action column.
    m_bara = new BaraActiuni(*this);
    m_coloanaActiuni->setObjectName(QStringLiteral("coloanaActiuni"));
    m_coloanaActiuni->setWidget(m_bara);
    m_coloanaActiuni->setWidgetResizable(true);
    m_coloanaActiuni->setFrameShape(QFrame::NoFrame);
    m_coloanaActiuni->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_coloanaActiuni->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_coloanaActiuni->viewport()->setAutoFillBackground(false);
    m_bara->setAutoFillBackground(false);
    // As wide as the mode switch needs for its three labels whole, whatever the business is
    // called: the name in the header above has a row of its own.
    m_coloanaActiuni->setFixedWidth(std::max(220, m_bara->baraMod()->sizeHint().width()));
    rand->addWidget(m_coloanaActiuni);

    // 2. The media and text column.
    m_coloanaMaterial->setObjectName(QStringLiteral("coloanaMaterial"));
    m_coloanaMaterial->setMinimumWidth(380 + ColoanaMaterialMacheta::padding);
    m_coloanaMaterial->setMaximumWidth(520 + ColoanaMaterialMacheta::padding);
    m_coloanaMaterial->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    QFont eticheta = font();
    eticheta.setPixelSize(13);
    eticheta.setWeight(QFont::DemiBold);
    const double linie = std::ceil(QFontMetricsF(eticheta).lineSpacing());
    m_stivaMaterial->setContentsMargins(ColoanaMaterialMacheta::padding, int(51 - (linie + 7)), 0, 0);
    m_stivaMaterial->setSpacing(0);
    construiesteColoanaMaterial();
    rand->addWidget(m_coloanaMaterial);

    // 3. The network and preview column: the networks it receives, in the preview order.
    m_coloanaPrevizualizare->setObjectName(QStringLiteral("coloanaPrevizualizare"));
    m_coloanaPrevizualizare->setContentsMargins(20, 15, 0, 0);
    m_coloanaPrevizualizare->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *stivaPrevizualizare = new QVBoxLayout(m_coloanaPrevizualizare);
    stivaPrevizualizare->setContentsMargins(0, 0, 0, 0);
    stivaPrevizualizare->addWidget(new ColoanaPrevizualizare(schita));
    rand->addWidget(m_coloanaPrevizualizare, 1);

    connect(&m_schita, &SchitaPostare::tipChanged, this, &PostariMacheta::laSchimbareTip);
    connect(&m_schita, &SchitaPostare::modChanged, this, [this] {
        if (m_schita.mod() == ModPublicare::campanie)
            deruleaza(QStringLiteral("butonPublica"));
    });
    connect(&m_schita, &SchitaPostare::campanieAleasaChanged, this, [this] { deruleaza(QStringLiteral("butonPublica")); });
    connect(&m_urma, &UrmaProgramarii::seProgrameazaChanged, this, &PostariMacheta::stareChanged);
    connect(&m_urma, &UrmaProgramarii::mesajChanged, this, [this] {
        emit mesajProgramareChanged();
        emit stareChanged();
    });
    connect(this, &PostariMacheta::mesajProgramareChanged, this, [this] {
        if (m_urma.mesaj())
            deruleaza(QStringLiteral("mesajProgramare"));
    });
    connect(this, &PostariMacheta::stareChanged, this, [this] {
        if (m_confirmare && !m_foaieConfirmare)
            arataConfirmarea();
    });

    // The library drawer floats over the trailing edge while `biblioteca` is set.
    new GazdaSertar(*this);

    m_urmarire.setInterval(std::chrono::seconds(2));
    m_urmarire.setTimerType(Qt::CoarseTimer);
    connect(&m_urmarire, &QTimer::timeout, this, &PostariMacheta::verificaCampania);
    connect(&m_schita, &SchitaPostare::dinCampanieChanged, this, &PostariMacheta::laSchimbareLegatura);
    m_folderUrmarit = folderUrmarit();
}

PostariMacheta::~PostariMacheta()
{
    // A demo step waiting for its moment still does its last action.
    grabestePasiiDemo();
    // A put that waited for the campaigns ends with the screen; the draft's busy state outlives it.
    if (m_punereAmanata)
        setSeProgrameaza(false);
}

// ---- State ----

void PostariMacheta::setConfirmare(bool v)
{
    if (schimbaStareMacheta(m_confirmare, v))
        emit stareChanged();
}

void PostariMacheta::setSalvare(const std::optional<QString> &v)
{
    if (schimbaStareMacheta(m_salvare, v))
        emit stareChanged();
}

void PostariMacheta::setSeSalveaza(bool v)
{
    if (schimbaStareMacheta(m_seSalveaza, v))
        emit stareChanged();
}

void PostariMacheta::setProgramareDeConfirmat(bool v)
{
    if (schimbaStareMacheta(m_programareDeConfirmat, v))
        emit stareChanged();
}

bool PostariMacheta::seProgrameaza() const
{
    return m_urma.seProgrameaza();
}

void PostariMacheta::setSeProgrameaza(bool v)
{
    m_urma.setSeProgrameaza(v);
}

const std::optional<QString> &PostariMacheta::mesajProgramare() const
{
    return m_urma.mesaj();
}

bool PostariMacheta::mesajProgramareEsec() const
{
    return m_urma.esec();
}

void PostariMacheta::setMesajProgramare(const std::optional<QString> &v, bool esec)
{
    m_urma.setMesaj(v, esec);
}

void PostariMacheta::setCampaniiCitite(const QList<Campanie> &v)
{
    // Campaigns handed over now are fresher than any reading still on its way.
    m_citireCampaniiGata = m_citireCampanii;
    if (schimbaStareMacheta(m_campaniiCitite, v))
        emit stareChanged();
    const QList<std::function<void()>> asteptate = std::exchange(m_dupaCitire, {});
    for (const std::function<void()> &f : asteptate)
        f();
}

void PostariMacheta::setIntrebareFilm(bool v)
{
    if (schimbaStareMacheta(m_intrebareFilm, v))
        emit stareChanged();
}

void PostariMacheta::setBiblioteca(bool v)
{
    if (schimbaStareMacheta(m_biblioteca, v))
        emit stareChanged();
}

void PostariMacheta::setIntrebareCampanieSchimbata(bool v)
{
    if (schimbaStareMacheta(m_intrebareCampanieSchimbata, v))
        emit stareChanged();
}

// ---- Decisions ----

QList<Retea> PostariMacheta::ordineaPrevizualizarii()
{
    return reteleDisponibile();
}

QList<Retea> PostariMacheta::reteleInPrevizualizare(const QSet<Retea> &alese)
{
    QList<Retea> lista;
    for (Retea r : ordineaPrevizualizarii()) {
        if (alese.contains(r))
            lista << r;
    }
    return lista;
}

QList<Retea> PostariMacheta::reteleFilm(const SchitaPostare &schita)
{
    const QList<Retea> aleServerului = Programare::reteleServerului();
    QList<Retea> lista;
    for (Retea r : reteleDisponibile()) {
        if (!schita.alese().contains(r))
            continue;
        const bool intra = aleServerului.contains(r)
                           || (schita.tip() == TipMedia::video && Programare::cheiFilmFeed().contains(r))
                           || (schita.tip() == TipMedia::foto && schita.areFilmFeed(r));
        if (intra)
            lista << r;
    }
    return lista;
}

QString PostariMacheta::formateazaZiOra(const QDateTime &moment)
{
    return Timp::localeRomana().toString(moment, QStringLiteral("dddd, d MMMM, 'la' HH:mm"));
}

QString PostariMacheta::numeScurt(Retea retea)
{
    return retea == Retea::googleBusiness ? QStringLiteral("Google") : nume(retea);
}

QString PostariMacheta::mesajIntrebareProgramare(const SchitaPostare &schita)
{
    QStringList nume;
    for (Retea r : reteleFilm(schita))
        nume << numeScurt(r);
    return QStringLiteral("Pleacă pe ") + nume.join(QStringLiteral(", ")) + QStringLiteral(" ")
           + formateazaZiOra(schita.cand())
           + QStringLiteral(", singură, și cu calculatorul închis. O găsești în Calendar, la „Postări directe”.");
}

QString PostariMacheta::mesajIntrebareFilm(const SchitaPostare &schita)
{
    QStringList lista;
    for (Retea r : reteleDisponibile()) {
        if (schita.filmPe().contains(r))
            lista << ::nume(r);
    }
    return QStringLiteral("Filmul pleacă pe: ") + lista.join(QStringLiteral(", "))
           + QStringLiteral(". Postările programate se trimit din nou pe server cu alegerea nouă.");
}

// ---- Actions ----

void PostariMacheta::comutaReteaua(Retea retea)
{
    QSet<Retea> alese = m_schita.alese();
    if (!alese.remove(retea))
        alese.insert(retea);
    m_schita.setAlese(alese);
}

void PostariMacheta::actiuneButonPublica()
{
    switch (m_schita.mod()) {
    case ModPublicare::acum: setConfirmare(true); break;
    case ModPublicare::programat: setProgramareDeConfirmat(true); break;
    case ModPublicare::campanie: puneInCampanie(); break;
    }
}

void PostariMacheta::incepePostareNoua()
{
    m_schita.reseteaza();
    setSalvare(std::nullopt);
    // A new post is no retry: the post a failed schedule kept stays as it is.
    m_urma.setPastrata(std::nullopt);
}

void PostariMacheta::apasaSalveaza()
{
    const LegaturaCampanie legatura = m_schita.dinCampanie();
    if (legatura && m_schita.campanieCitita()) {
        const std::optional<QDateTime> acum = dataModificareCampanie(legatura->first);
        if (acum && *acum != *m_schita.campanieCitita()) {
            setIntrebareCampanieSchimbata(true);
            return;
        }
    }
    intreabaDespreFilm();
}

void PostariMacheta::intreabaDespreFilm()
{
    if (m_schita.areStory() && m_schita.filmPe() != m_schita.filmInitial()) {
        setIntrebareFilm(true);
        return;
    }
    salveazaInCampanie(false);
}

void PostariMacheta::redeschideDinCampanie()
{
    const LegaturaCampanie legatura = m_schita.dinCampanie();
    if (!legatura)
        return;
    // One reading at a time: a second press while the file is read would load the post twice.
    if (m_redeschidereInCurs)
        return;
    m_redeschidereInCurs = true;
    [](QPointer<PostariMacheta> ecran, LegaturaCampanie legatura) -> QCoro::Task<> {
        auto cautare = cautaPostareInFundal(legatura->first, legatura->second);
        const auto gasita = co_await std::move(cautare);
        if (!ecran)
            co_return;
        ecran->m_redeschidereInCurs = false;
        // The draft moved on to another post meanwhile: this one is no longer asked for.
        if (!gasita || ecran->m_schita.dinCampanie() != legatura)
            co_return;
        ecran->m_schita.incarcaDinCampanie(gasita->second, gasita->first, ecran->m_firma.idSeif());
        ecran->setSalvare(std::nullopt);
    }(QPointer<PostariMacheta>(this), legatura);
}

void PostariMacheta::salveazaInCampanie(bool laToate)
{
    const LegaturaCampanie legatura = m_schita.dinCampanie();
    if (!legatura)
        return;
    setSeSalveaza(true);
    setSalvare(std::nullopt);
    if (const auto &flux = fluxuriMacheta().salveaza)
        flux(*this, legatura->first, legatura->second, laToate);
    else
        salveazaModificarile(QPointer<PostariMacheta>(this), legatura->first, legatura->second, laToate);
}

void PostariMacheta::programeaza()
{
    const std::optional<LocFirma> loc = LocFirma::din(m_firma);
    if (!loc) {
        setMesajProgramare(QStringLiteral("Firma nu are folder de lucru."), true);
        return;
    }
    const QList<Retea> retele = reteleFilm(m_schita);
    const QDateTime cand = m_schita.cand();
    const InstantaneuPostare instantaneu = m_schita.instantaneu();
    const QUuid idSeif = m_firma.idSeif();
    setSeProgrameaza(true);
    setMesajProgramare(std::nullopt);
    if (const auto &flux = fluxuriMacheta().programeaza)
        flux(*this, retele, cand, instantaneu, *loc, idSeif);
    else
        trimiteProgramarea(QPointer<PostariMacheta>(this), retele, cand, instantaneu, *loc, idSeif);
}

void PostariMacheta::arataConfirmarea()
{
    auto *foaie = new ConfirmarePublicare(m_firma, m_schita, window());
    foaie->setAttribute(Qt::WA_DeleteOnClose);
    m_foaieConfirmare = foaie;
    connect(foaie, &QDialog::finished, this, [this] { setConfirmare(false); });
    foaie->open();
}

// ---- Layout and reactions ----

void PostariMacheta::construiesteColoanaMaterial()
{
    if (m_continutMaterial) {
        m_stivaMaterial->removeWidget(m_continutMaterial);
        m_continutMaterial->hide();
        m_continutMaterial->deleteLater();
    }
    SchitaPostare &s = m_schita;
    auto *caseta = new ZonaMaterial(*this);

    auto *titlu = new CampText({[&s] { return s.titlu(); }, [&s](const QString &t) { s.schimbaTitlu(t); }});
    connect(&s, &SchitaPostare::titluChanged, titlu, &CampText::reimprospateaza);
    auto *text = new EditorText({[&s] { return s.text(); }, [&s](const QString &t) { s.schimbaText(t); }});
    connect(&s, &SchitaPostare::textChanged, text, &EditorText::reimprospateaza);
    auto *cuvinte = new CampText({[&s] { return s.cuvinte(); }, [&s](const QString &t) { s.schimbaCuvinte(t); }});
    connect(&s, &SchitaPostare::cuvinteChanged, cuvinte, &CampText::reimprospateaza);

    auto *stiva = new QWidget;
    auto *l = new QVBoxLayout(stiva);
    // The boxes keep room for their shadows; the sections stand 16 apart at their visible edges.
    const int umbra = CampText::margineUmbra;
    l->setSpacing(std::max(0, 16 - 2 * umbra));
    l->setContentsMargins(0, 0, 0, 0);
    const bool film = s.tip() == TipMedia::video;
    if (!film) {
        l->addWidget(sectiuneCuEticheta(QStringLiteral("Titlu"), titlu));
        l->addWidget(caseta);
        l->addWidget(sectiuneCuEticheta(QStringLiteral("Text"), text, 1), 1);
        l->addWidget(sectiuneCuEticheta(QStringLiteral("Hashtaguri și cuvinte cheie"), cuvinte));
    } else {
        l->addWidget(caseta);
        QWidget *coperta = sectiuneCuEticheta(QStringLiteral("Copertă"), new PanouCoperta(s, m_firma));
        coperta->setObjectName(QStringLiteral("sectiuneCoperta"));
        // The film's box above casts no shadow that would keep the caption away from it.
        coperta->setContentsMargins(0, umbra, 0, 0);
        l->addWidget(coperta);
        l->addWidget(sectiuneCuEticheta(QStringLiteral("Titlu"), titlu));
        l->addWidget(sectiuneCuEticheta(QStringLiteral("Text"), text));
        l->addWidget(sectiuneCuEticheta(QStringLiteral("Hashtaguri și cuvinte cheie"), cuvinte));
        l->addStretch();
        // The stack is inset so the box shadows are not cut at the scroll view's edges.
        l->setContentsMargins(14 - umbra, 0, 14 - umbra, 28 - umbra);
    }
    // A film post scrolls. A photo post fills the column, its text editor taking the height left;
    // only a window too short for the editor's minimum scrolls it instead of overlapping the boxes.
    auto *derulare = new QScrollArea;
    derulare->setFrameShape(QFrame::NoFrame);
    derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    derulare->setWidgetResizable(true);
    derulare->viewport()->setAutoFillBackground(false);
    derulare->setWidget(stiva);
    // The scroll area paints its content's background; the page's shows through instead.
    stiva->setAutoFillBackground(false);
    m_continutMaterial = derulare;
    m_continutMaterial->setObjectName(QStringLiteral("continutMaterial"));
    m_stivaMaterial->addWidget(m_continutMaterial, 1);
}

void PostariMacheta::laSchimbareTip()
{
    QSet<Retea> alese = m_schita.alese();
    alese.subtract(m_schita.reteleFaraFilm());
    m_schita.setAlese(alese);
    construiesteColoanaMaterial();
}

void PostariMacheta::deruleaza(const QString &identificator)
{
    emit deruleazaLa(identificator);
    // After the bar has laid out whatever the change showed.
    QTimer::singleShot(0, this, [this, identificator] {
        QWidget *tinta = m_bara->findChild<QWidget *>(identificator);
        if (!tinta || !tinta->isVisible())
            return;
        QScrollBar *bara = m_coloanaActiuni->verticalScrollBar();
        const int jos = tinta->mapTo(m_bara, QPoint(0, tinta->height())).y();
        const int valoare = std::clamp(jos - m_coloanaActiuni->viewport()->height(), bara->minimum(), bara->maximum());
        auto *animatie = new QPropertyAnimation(bara, "value", bara);
        QEasingCurve curba;
        curba.setCustomType(&curbaDerulareMacheta);
        animatie->setEasingCurve(curba);
        animatie->setDuration(int(std::lround(Arc::durata(0.5, 1.0) * 1000)));
        animatie->setEndValue(valoare);
        animatie->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// ---- The campaign-file watch ----

std::optional<QString> PostariMacheta::folderUrmarit() const
{
    const LegaturaCampanie legatura = m_schita.dinCampanie();
    return legatura ? std::optional<QString>(legatura->first) : std::nullopt;
}

void PostariMacheta::setIntervalUrmarire(std::chrono::milliseconds interval)
{
    m_urmarire.setInterval(interval);
}

void PostariMacheta::showEvent(QShowEvent *eveniment)
{
    m_urmarire.start();
    QWidget::showEvent(eveniment);
    // A window brought back from the task bar is not the editor coming into view.
    if (eveniment->spontaneous())
        return;
    if (!m_comandaDemo)
        m_comandaDemo = connect(&ComandaDemo::instanta(), &ComandaDemo::primita, this, &PostariMacheta::laComandaDemo);
    pasDemoCompleteaza();
    pasDemoInCampanie();
    pasDemoProgrameaza();
}

void PostariMacheta::hideEvent(QHideEvent *eveniment)
{
    m_urmarire.stop();
    QWidget::hideEvent(eveniment);
    if (eveniment->spontaneous())
        return;
    disconnect(m_comandaDemo);
    m_comandaDemo = {};
    grabestePasiiDemo();
}

void PostariMacheta::laSchimbareLegatura()
{
    const std::optional<QString> folder = folderUrmarit();
    if (folder == m_folderUrmarit)
        return;
    m_folderUrmarit = folder;
    // A new campaign starts a fresh wait.
    if (m_urmarire.isActive())
        m_urmarire.start();
}

void PostariMacheta::verificaCampania()
{
    if (m_seSalveaza || m_verificareInCurs)
        return;
    const LegaturaCampanie legatura = m_schita.dinCampanie();
    const std::optional<QDateTime> citita = m_schita.campanieCitita();
    if (!legatura || !citita)
        return;
    const std::optional<QDateTime> data = dataModificareCampanie(legatura->first);
    if (!data || *data == *citita || m_schita.areModificariNesalvate())
        return;
    m_verificareInCurs = true;
    [](QPointer<PostariMacheta> ecran, LegaturaCampanie legatura, QDateTime data,
       QDateTime citita) -> QCoro::Task<> {
        auto cautare = cautaPostareInFundal(legatura->first, legatura->second);
        const auto gasita = co_await std::move(cautare);
        if (!ecran)
            co_return;
        ecran->m_verificareInCurs = false;
        // What the user did while the file was read wins: a save started, an edit, another post
        // opened or the post reloaded already.
        SchitaPostare &schita = ecran->m_schita;
        if (ecran->m_seSalveaza || schita.dinCampanie() != legatura || schita.campanieCitita() != citita
            || schita.areModificariNesalvate())
            co_return;
        if (gasita)
            schita.incarcaDinCampanie(gasita->second, gasita->first, ecran->m_firma.idSeif());
        else
            schita.setCampanieCitita(data);
    }(QPointer<PostariMacheta>(this), legatura, *data, *citita);
}

#include "moc_postarimacheta.cpp"
