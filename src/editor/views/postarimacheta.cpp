#include "editor/views/postarimacheta.h"
#include "editor/views/panoucoperta.h"

#include "editor/schitapostare.h"
#include "editor/views/baraactiuni.h"
#include "editor/views/campuritext.h"
#include "editor/views/coloanaprevizualizare.h"
#include "editor/views/sertarbiblioteca.h"
#include "editor/views/zonamaterial.h"
#include "model/firma.h"
#include "platform/aplicatie.h"
#include "style/arc.h"
#include "style/baraalegere.h"
#include "style/camptext.h"
#include "style/tema.h"
#include "editor/views/confirmarepublicare.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <algorithm>
#include <cmath>
#include <utility>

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

// The media and text column: at least 380, ideally 460, at most 520, plus its leading padding;
// the preview column takes what is left.
class ColoanaMaterialMacheta : public QWidget
{
public:
    static constexpr int padding = 50;
    QSize sizeHint() const override { return QSize(460 + padding, QWidget::sizeHint().height()); }
};

} // namespace

void PostariMacheta::folosesteFluxuri(Fluxuri fluxuri)
{
    fluxuriMacheta() = std::move(fluxuri);
}

PostariMacheta::PostariMacheta(Firma &firma, SchitaPostare &schita, QWidget *parinte)
    : QWidget(parinte)
    , m_firma(firma)
    , m_schita(schita)
    , m_fluxuri(firma, schita)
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
    // Long outcomes and a campaign's section can outgrow a short window: the column scrolls.
    m_coloanaActiuni->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_coloanaActiuni->viewport()->setAutoFillBackground(false);
    m_bara->setAutoFillBackground(false);
    // As wide as the mode switch needs for its three labels whole, whatever the business is
    // called (the name in the header above has a row of its own), and the scroll bar beside it.
    m_coloanaActiuni->setFixedWidth(std::max(220, m_bara->baraMod()->sizeHint().width())
                                    + m_coloanaActiuni->verticalScrollBar()->sizeHint().width());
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
    connect(&m_fluxuri, &FluxuriEditor::stareChanged, this, &PostariMacheta::stareChanged);
    connect(&m_fluxuri, &FluxuriEditor::mesajProgramareChanged, this, &PostariMacheta::mesajProgramareChanged);
    connect(this, &PostariMacheta::mesajProgramareChanged, this, [this] {
        if (m_fluxuri.mesajProgramare())
            deruleaza(QStringLiteral("mesajProgramare"));
    });
    // An outcome the draft already holds is shown the first time the editor comes into view.
    if (m_fluxuri.mesajProgramare())
        m_derulareAmanata = QStringLiteral("mesajProgramare");
    // The questions the flows raise are the action bar's to ask.
    connect(&m_fluxuri, &FluxuriEditor::intrebareCampanieSchimbataCeruta, this,
            [this] { setIntrebareCampanieSchimbata(true); });
    connect(&m_fluxuri, &FluxuriEditor::intrebareFilmCeruta, this, [this] { setIntrebareFilm(true); });
    connect(&m_fluxuri, &FluxuriEditor::confirmareCeruta, this, &PostariMacheta::setConfirmare);
    connect(&m_fluxuri, &FluxuriEditor::bibliotecaCeruta, this, &PostariMacheta::setBiblioteca);
    // A flow set in place of the own one is handed this screen, as tests of the starters expect.
    const Fluxuri &inlocuite = fluxuriMacheta();
    FluxuriEditor::SalvareInlocuita salvare;
    if (inlocuite.salveaza) {
        salvare = [this, flux = inlocuite.salveaza](const QString &folder, const QString &id, bool laToate) {
            flux(*this, folder, id, laToate);
        };
    }
    FluxuriEditor::ProgramareInlocuita programare;
    if (inlocuite.programeaza) {
        programare = [this, flux = inlocuite.programeaza](const QList<Retea> &retele, const QDateTime &cand,
                                                          const InstantaneuPostare &instantaneu, const LocFirma &loc,
                                                          const QUuid &idSeif) {
            flux(*this, retele, cand, instantaneu, loc, idSeif);
        };
    }
    m_fluxuri.inlocuiesteFluxurile(std::move(salvare), std::move(programare));
    connect(this, &PostariMacheta::stareChanged, this, [this] {
        if (m_confirmare && !m_foaieConfirmare)
            arataConfirmarea();
    });

    // The library drawer floats over the trailing edge while `biblioteca` is set.
    new GazdaSertar(*this);
}

PostariMacheta::~PostariMacheta()
{
    // While the bar is still there to show what the last demo step starts; after that nothing
    // the flows report reaches a screen that is going.
    m_fluxuri.laInchidere();
    m_fluxuri.disconnect(this);
}

// ---- State ----

void PostariMacheta::setConfirmare(bool v)
{
    if (std::exchange(m_confirmare, v) != v)
        emit stareChanged();
}

void PostariMacheta::setProgramareDeConfirmat(bool v)
{
    if (std::exchange(m_programareDeConfirmat, v) != v)
        emit stareChanged();
}

void PostariMacheta::setIntrebareFilm(bool v)
{
    if (std::exchange(m_intrebareFilm, v) != v)
        emit stareChanged();
}

void PostariMacheta::setBiblioteca(bool v)
{
    if (std::exchange(m_biblioteca, v) != v)
        emit stareChanged();
}

void PostariMacheta::setIntrebareCampanieSchimbata(bool v)
{
    if (std::exchange(m_intrebareCampanieSchimbata, v) != v)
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

std::optional<int> PostariMacheta::derulareSpre(const QString &identificator) const
{
    // A wrapped line's height follows its width only once every layout above it has run; each
    // pass may ask for the next (a scroll bar that appears narrows the column).
    for (int pas = 0; pas < 4; ++pas)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget *tinta = m_bara->findChild<QWidget *>(identificator);
    if (!tinta || !tinta->isVisible())
        return std::nullopt;
    QScrollBar *bara = m_coloanaActiuni->verticalScrollBar();
    const int inaltime = m_coloanaActiuni->viewport()->height();
    const int sus = tinta->mapTo(m_bara, QPoint(0, 0)).y();
    const int jos = sus + tinta->height();
    int valoare = bara->value();
    if (jos > valoare + inaltime)
        valoare = std::min(jos - inaltime, sus); // its bottom edge, or its top when taller than the view
    else if (sus < valoare)
        valoare = sus;
    valoare = std::clamp(valoare, bara->minimum(), bara->maximum());
    if (valoare == bara->value())
        return std::nullopt;
    return valoare;
}

void PostariMacheta::deruleaza(const QString &identificator)
{
    emit deruleazaLa(identificator);
    if (!isVisible()) {
        m_derulareAmanata = identificator;
        return;
    }
    // After the bar has laid out whatever the change showed.
    QTimer::singleShot(0, this, [this, identificator] {
        const std::optional<int> valoare = derulareSpre(identificator);
        if (!valoare)
            return;
        QScrollBar *bara = m_coloanaActiuni->verticalScrollBar();
        auto *animatie = new QPropertyAnimation(bara, "value", bara);
        QEasingCurve curba;
        curba.setCustomType(&curbaDerulareMacheta);
        animatie->setEasingCurve(curba);
        animatie->setDuration(int(std::lround(Arc::durata(0.5, 1.0) * 1000)));
        animatie->setEndValue(*valoare);
        // What settled while it moved (the last lines of a row that was still growing) is
        // brought in at the end.
        connect(animatie, &QAbstractAnimation::finished, this, [this, identificator] {
            if (const std::optional<int> rest = derulareSpre(identificator))
                m_coloanaActiuni->verticalScrollBar()->setValue(*rest);
        });
        animatie->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// ---- Coming into view ----

void PostariMacheta::showEvent(QShowEvent *eveniment)
{
    m_fluxuri.setUrmarire(true);
    QWidget::showEvent(eveniment);
    // A window brought back from the task bar is not the editor coming into view.
    if (!eveniment->spontaneous())
        m_fluxuri.laAratare();
    if (!m_derulareAmanata.isEmpty())
        deruleaza(std::exchange(m_derulareAmanata, QString()));
}

void PostariMacheta::hideEvent(QHideEvent *eveniment)
{
    m_fluxuri.setUrmarire(false);
    QWidget::hideEvent(eveniment);
    if (!eveniment->spontaneous())
        m_fluxuri.laAscundere();
}

#include "moc_postarimacheta.cpp"
