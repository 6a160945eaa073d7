#include "editor/views/editareretea.h"

#include "editor/campuriretea.h"
#include "editor/schitapostare.h"
#include "editor/views/bandacadre.h"
#include "editor/views/baraincadrare.h"
#include "editor/views/bifafilm.h"
#include "editor/views/coperta.h"
#include "editor/views/ramaincadrare.h"
#include "editor/views/zonatragere.h"
#include "scheduling/mediapentruretea.h"
#include "style/arc.h"
#include "style/baraalegere.h"
#include "style/camptext.h"
#include "style/estomparederulare.h"
#include "style/legatura.h"
#include "style/tema.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace {

QColor portocaliuEditareRetea()
{
    return QColor::fromRgbF(243 / 255.0, 161 / 255.0, 73 / 255.0);
}

// The panel's spring (response 0.3, damping 1) as an easing curve over its settling time.
qreal arcEditareRetea(qreal progres)
{
    return Arc::pozitie(0.3, 1.0, progres * Arc::durata(0.3, 1.0));
}

QFont fontEditareRetea(int marime, QFont::Weight greutate)
{
    QFont f;
    f.setPixelSize(marime);
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    return f;
}

QLabel *legendaEditareRetea(const QString &text)
{
    auto *eticheta = new QLabel(text);
    eticheta->setTextFormat(Qt::PlainText);
    eticheta->setWordWrap(true);
    eticheta->setFont(fontEditareRetea(13, QFont::Normal));
    QPalette paleta = eticheta->palette();
    paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(true));
    eticheta->setPalette(paleta);
    return eticheta;
}

// The dim layer over the whole page behind the panel; a click on it closes the panel.
class ScrimEditareRetea : public QWidget
{
public:
    ScrimEditareRetea(QWidget *parinte, std::function<void()> inchide)
        : QWidget(parinte)
        , m_inchide(std::move(inchide))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgbF(16 / 255.0, 15 / 255.0, 13 / 255.0, 0.7));
    }
    void mousePressEvent(QMouseEvent *) override
    {
        if (m_inchide)
            m_inchide();
    }

private:
    std::function<void()> m_inchide;
};

// The black backdrop of the framing area, its rounded clip and orange border.
class ZonaEditareRetea : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath contur;
        contur.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        p.fillPath(contur, QColor(0, 0, 0, 128));
        QColor margine = portocaliuEditareRetea();
        margine.setAlphaF(0.85);
        p.setPen(QPen(margine, 1));
        p.drawPath(contur);
    }
    void resizeEvent(QResizeEvent *) override
    {
        for (QWidget *copil : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (!copil->inherits("ButonSterge"))
                copil->setGeometry(rect());
    }
};

} // namespace

ManerDerulare::ManerDerulare(QWidget *parinte)
    : QWidget(parinte)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedWidth(5);
}

void ManerDerulare::setDerulare(const Derulare &derulare)
{
    if (m_derulare == derulare)
        return;
    m_derulare = derulare;
    setFixedHeight(qMax(0, qRound(derulare.vizibil)));
    update();
}

void ManerDerulare::paintEvent(QPaintEvent *)
{
    const std::optional<Deget> deget = degetDerulare(m_derulare);
    if (!deget)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor culoare = Tema::textSecundar().rezolva(true);
    culoare.setAlphaF(0.14);
    p.setBrush(culoare);
    p.drawRoundedRect(QRectF(1.5, 0, 2, m_derulare.vizibil), 1, 1);
    culoare.setAlphaF(0.75);
    p.setBrush(culoare);
    p.drawRoundedRect(QRectF(0, deget->sus, 5, deget->lungime), 2.5, 2.5);
}

EditareRetea::EditareRetea(Retea retea, SchitaPostare &schita, QWidget *parinte)
    : QWidget(parinte)
    , m_retea(retea)
    , m_schita(schita)
{
    setObjectName(QStringLiteral("editareRetea"));
    setFocusPolicy(Qt::StrongFocus);
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(48, 48, 48, 48);
    rand->setSpacing(80);
    rand->addWidget(coloanaIncadrare(), 1);
    rand->addWidget(coloanaCampuri(), 0, Qt::AlignVCenter);

    // Comes in with a fade on the spring; the page removes it at once when it closes.
    auto *efect = new QGraphicsOpacityEffect(this);
    efect->setOpacity(0);
    setGraphicsEffect(efect);
    auto *aparitie = new QPropertyAnimation(efect, "opacity", this);
    aparitie->setDuration(int(std::lround(Arc::durata(0.3, 1.0) * 1000)));
    aparitie->setStartValue(0.0);
    aparitie->setEndValue(1.0);
    QEasingCurve arc;
    arc.setCustomType(&arcEditareRetea);
    aparitie->setEasingCurve(arc);
    connect(aparitie, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    aparitie->start();
}

EditareRetea::~EditareRetea()
{
    delete m_scrim;
}

void EditareRetea::inchide()
{
    if (m_schita.inEditare())
        m_schita.schimbaInEditare(std::nullopt);
}

QString EditareRetea::alegere(const QString &camp) const
{
    if (m_alegeri.contains(camp))
        return m_alegeri.value(camp);
    for (const CampRetea &c : campuriRetea()) {
        if (c.nume == camp && !c.optiuni.isEmpty())
            return c.optiuni.first();
    }
    return {};
}

void EditareRetea::setAlegere(const QString &camp, const QString &valoare)
{
    m_alegeri.insert(camp, valoare);
}

bool EditareRetea::comutator(const QString &camp) const
{
    return m_comutatoare.value(camp, false);
}

void EditareRetea::setComutator(const QString &camp, bool valoare)
{
    m_comutatoare.insert(camp, valoare);
}

void EditareRetea::adaugaColaborator(const QString &text)
{
    ::adaugaColaborator(m_colaboratori, text);
    if (m_intrareColaborator)
        m_intrareColaborator->clear();
    refaColaboratori();
}

void EditareRetea::stergeColaborator(const QString &nume)
{
    m_colaboratori.removeAll(nume);
    refaColaboratori();
}

QStringList EditareRetea::numeCampuri() const
{
    return m_campuri;
}

QSize EditareRetea::sizeHint() const
{
    const QSizeF zona = marimeMinimaIncadrare(m_schita.proportiaRetelei(m_retea));
    return QSize(48 + qCeil(zona.width()) + 80 + 440 + 48, 48 + qCeil(zona.height()) + 20 + 44 + 48);
}

QWidget *EditareRetea::coloanaIncadrare()
{
    auto *coloana = new QWidget;
    auto *l = new QVBoxLayout(coloana);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(20);

    m_gazdaZona = new QWidget;
    m_gazdaZona->installEventFilter(this);
    const QSizeF minim = marimeMinimaIncadrare(m_schita.proportiaRetelei(m_retea));
    m_gazdaZona->setMinimumSize(qCeil(minim.width()), qCeil(minim.height()));
    m_zona = new ZonaEditareRetea(m_gazdaZona);
    auto *rama = new RamaIncadrare(m_schita, m_retea, true, m_zona);
    rama->setRaza(16);
    l->addWidget(m_gazdaZona, 1);

    const bool faraSetCampanie = !m_schita.areFilmFeed(m_retea) && !m_schita.proportieFotografiiFormat(m_retea);
    new StergereLaMaus(m_zona, faraSetCampanie && m_schita.imagineAratata().has_value(),
                       [this] { m_schita.stergeMaterialul(); });

    // Under the area: the campaign's ready media, else the framing tools of a photo or a film.
    QWidget *sub = nullptr;
    std::optional<Programare::MediaFilmFeed> feed;
    if (m_schita.areFilmFeed(m_retea))
        feed = Programare::mediaPentruRetea(m_retea, m_schita.filmFeed());
    if (feed) {
        sub = legendaEditareRetea(feed->ceaMaiApropiata
                                      ? QStringLiteral("Filmul din campanie, tăiat pe centru în ") +
                                            eticheta(feed->proportie) + QLatin1Char('.')
                                      : QStringLiteral("Filmul din campanie, gata în ") + eticheta(feed->proportie) +
                                            QStringLiteral(", cu coperta lui."));
    } else if (const std::optional<Proportie> format = m_schita.proportieFotografiiFormat(m_retea)) {
        sub = legendaEditareRetea(QStringLiteral("Fotografiile din campanie, gata în ") + eticheta(*format) +
                                  QStringLiteral(", pleacă întregi."));
    } else if (m_schita.tip() == TipMedia::foto) {
        const std::optional<FotoSchita> foto = m_schita.fotografiaAratata();
        if (foto && foto->intreaga && !foto->peFundal)
            sub = new BaraIncadrare(m_schita, m_retea, foto->id);
    } else if (m_schita.tip() == TipMedia::video && m_schita.video()) {
        sub = new QWidget;
        sub->setFixedHeight(44);
        auto *r = new QHBoxLayout(sub);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(20);
        r->addWidget(legendaEditareRetea(QStringLiteral("Trage filmul ca să-l muți. Rotița sau ciupirea îl măresc.")), 1);
        auto *caLaInceput = new QPushButton(QStringLiteral("Ca la început"));
        r->addWidget(caLaInceput);
        const auto arata = [this, caLaInceput] { caLaInceput->setVisible(m_schita.incadrariFilm().contains(m_retea)); };
        arata();
        connect(&m_schita, &SchitaPostare::incadrariFilmChanged, caLaInceput, arata);
        connect(caLaInceput, &QPushButton::clicked, this, [this] {
            IncadrariPeRetea incadrari = m_schita.incadrariFilm();
            incadrari.remove(m_retea);
            m_schita.setIncadrariFilm(incadrari);
        });
    }
    if (sub)
        l->addWidget(sub, 0, Qt::AlignHCenter);
    return coloana;
}

QWidget *EditareRetea::coloanaCampuri()
{
    auto *coloana = new QWidget;
    coloana->setFixedWidth(440);
    auto *l = new QVBoxLayout(coloana);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(16);

    auto *antet = new QHBoxLayout;
    antet->setSpacing(16);
    const QPixmap sigla = pictogramaRetea(m_retea, QSize(52, 52), Qt::white, devicePixelRatioF());
    if (!sigla.isNull()) {
        auto *logo = new QLabel;
        logo->setPixmap(sigla);
        antet->addWidget(logo);
    }
    auto *nume = new QLabel(::nume(m_retea));
    nume->setTextFormat(Qt::PlainText);
    QFont afacad = fontAfacad(32);
    afacad.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    nume->setFont(afacad);
    antet->addWidget(nume);
    antet->addStretch(1);
    l->addLayout(antet);

    auto *continut = new QWidget;
    auto *campuri = new QVBoxLayout(continut);
    campuri->setContentsMargins(0, 0, 6, 0);
    campuri->setSpacing(16);
    for (const CampRetea &camp : campuriPentru(campuriRetea(), m_retea, m_schita.tip() == TipMedia::video)) {
        m_campuri << camp.nume;
        campuri->addWidget(randCamp(camp));
    }
    campuri->addStretch(1);
    m_lista = new QScrollArea;
    m_lista->setWidget(continut);
    m_lista->setWidgetResizable(true);
    m_lista->setFrameShape(QFrame::NoFrame);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->viewport()->setAutoFillBackground(false);
    continut->setAutoFillBackground(false);
    continut->installEventFilter(this);
    connect(m_lista->verticalScrollBar(), &QScrollBar::valueChanged, this, &EditareRetea::masoaraDerulare);
    connect(m_lista->verticalScrollBar(), &QScrollBar::rangeChanged, this, &EditareRetea::masoaraDerulare);
    new EstompareDerulare(m_lista, 36, [this] { return Tema::panou().rezolva(palette()); }, m_lista);
    m_maner = new ManerDerulare(this);
    l->addWidget(m_lista, 1);

    // Both options only close: the title, text, cover and framing are already in the draft.
    auto *bara = new BaraAlegere<bool>({{true, QStringLiteral("Renunță")}, {false, QStringLiteral("Salvează")}},
                                       {[] { return false; }, [this](const bool &) { inchide(); }});
    bara->setFixedWidth(280);
    l->addWidget(bara);
    return coloana;
}

QWidget *EditareRetea::randCamp(const CampRetea &camp)
{
    auto *rand = new QWidget;
    rand->setObjectName(camp.nume);
    auto *l = new QVBoxLayout(rand);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    auto *eticheta = new QLabel(camp.nume);
    eticheta->setTextFormat(Qt::PlainText);
    eticheta->setFont(fontEditareRetea(15, QFont::DemiBold));
    l->addWidget(eticheta);

    switch (camp.tip) {
    case CampRetea::Tip::text: {
        // Only the title is stored; the other one-line fields keep nothing yet.
        Legatura<QString> valoare{[] { return QString(); }, [](const QString &) {}};
        if (camp.nume == QLatin1String("Titlu"))
            valoare = {[this] { return m_schita.titlu(); }, [this](const QString &t) { m_schita.schimbaTitlu(t); }};
        l->addWidget(new CampText(valoare));
        break;
    }
    case CampRetea::Tip::textLung: {
        auto *editor = new QPlainTextEdit(m_schita.text());
        editor->setFont(fontEditareRetea(16, QFont::Normal));
        editor->setFixedHeight(150);
        editor->setTabChangesFocus(true);
        connect(editor, &QPlainTextEdit::textChanged, this, [this, editor] {
            if (m_schita.text() != editor->toPlainText())
                m_schita.setText(editor->toPlainText());
        });
        l->addWidget(editor);
        break;
    }
    case CampRetea::Tip::comutator: {
        auto *comutator = new QCheckBox;
        comutator->setAccessibleName(camp.nume);
        comutator->setChecked(this->comutator(camp.nume));
        const QString nume = camp.nume;
        connect(comutator, &QCheckBox::toggled, this, [this, nume](bool v) { setComutator(nume, v); });
        l->addWidget(comutator);
        break;
    }
    case CampRetea::Tip::alegere: {
        QList<std::pair<QString, QString>> optiuni;
        for (const QString &o : camp.optiuni)
            optiuni.append({o, o});
        const QString nume = camp.nume;
        auto *bara = new BaraAlegere<QString>(
            optiuni, {[this, nume] { return alegere(nume); }, [this, nume](const QString &v) { setAlegere(nume, v); }});
        l->addWidget(bara, 0, Qt::AlignLeft);
        break;
    }
    case CampRetea::Tip::coperta:
        l->addWidget(campCoperta());
        break;
    case CampRetea::Tip::colaboratori:
        l->addWidget(campColaboratori());
        break;
    }
    return rand;
}

QWidget *EditareRetea::campCoperta()
{
    auto *camp = new QWidget;
    auto *l = new QVBoxLayout(camp);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    auto *casete = new QWidget;
    auto *r = new QHBoxLayout(casete);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(14);
    auto *cadru = new CasetaCoperta({});
    r->addWidget(cadru, 0, Qt::AlignBottom);
    CasetaCoperta *proprie = nullptr;
    if (m_retea == Retea::tiktok) {
        r->addWidget(legendaEditareRetea(QStringLiteral("TikTok ia coperta\ndintr-un cadru al videoclipului.")), 0,
                     Qt::AlignBottom);
    } else {
        proprie = new CasetaCoperta({});
        r->addWidget(proprie, 0, Qt::AlignBottom);
    }
    r->addStretch(1);
    new ZonaTragere(casete, 10, [this](const QString &cale) { primesteCopertaRetea(m_schita, m_retea, cale); });
    l->addWidget(casete);

    BandaCadre *banda = nullptr;
    if (m_schita.video()) {
        banda = new BandaCadre([this](double secunda) { m_schita.alegeSecundaCoperta(secunda); });
        l->addWidget(banda);
    }

    const auto actualizeaza = [this, cadru, proprie, banda] {
        const bool vertical = m_schita.orientare() == OrientareVideo::vertical;
        const double proportie = vertical ? 9.0 / 16.0 : 16.0 / 9.0;
        const double latime = vertical ? 126 : 200;
        CasetaCoperta::Date dCadru;
        dCadru.imagine = m_schita.copertaCadru();
        dCadru.aleasa = m_retea == Retea::tiktok || !m_schita.folosesteProprie();
        dCadru.proportie = proportie;
        dCadru.vertical = vertical;
        dCadru.latime = latime;
        dCadru.alege = [this] { alegeCopertaCadru(m_schita); };
        cadru->setDate(dCadru);
        if (proprie) {
            CasetaCoperta::Date dProprie;
            dProprie.imagine = m_schita.copertaProprie();
            dProprie.aleasa = m_schita.folosesteProprie();
            dProprie.proportie = proportie;
            dProprie.vertical = vertical;
            dProprie.latime = latime;
            if (!m_schita.copertaProprie())
                dProprie.textGol = QStringLiteral("Imagine proprie");
            else
                dProprie.sterge = [this] { stergeCopertaProprie(m_schita); };
            dProprie.alege = [this] { alegeCopertaProprie(m_schita, this); };
            proprie->setDate(dProprie);
        }
        if (banda && m_schita.video()) {
            banda->setBanda(m_schita.banda());
            banda->setDurata(qMax(0.1, m_schita.video()->durata));
            banda->setSecunda(m_schita.secundaCoperta());
            banda->setVertical(vertical);
            banda->setStinsa(m_schita.folosesteProprie());
        }
    };
    actualizeaza();
    for (const auto semnal : {&SchitaPostare::copertaCadruChanged, &SchitaPostare::copertaProprieChanged,
                              &SchitaPostare::folosesteProprieChanged, &SchitaPostare::secundaCopertaChanged,
                              &SchitaPostare::bandaChanged})
        connect(&m_schita, semnal, camp, actualizeaza);
    return camp;
}

QWidget *EditareRetea::campColaboratori()
{
    auto *camp = new QWidget;
    auto *l = new QVBoxLayout(camp);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    m_insigne = new QWidget;
    new QHBoxLayout(m_insigne);
    m_insigne->layout()->setContentsMargins(0, 0, 0, 0);
    m_insigne->layout()->setSpacing(8);
    l->addWidget(m_insigne);
    m_intrareColaborator = new QLineEdit;
    m_intrareColaborator->setPlaceholderText(QStringLiteral("@nume, apoi Enter"));
    m_intrareColaborator->setFont(fontEditareRetea(15, QFont::Normal));
    connect(m_intrareColaborator, &QLineEdit::returnPressed, this,
            [this] { adaugaColaborator(m_intrareColaborator->text()); });
    l->addWidget(m_intrareColaborator);
    refaColaboratori();
    return camp;
}

void EditareRetea::refaColaboratori()
{
    if (!m_insigne)
        return;
    QLayout *rand = m_insigne->layout();
    while (QLayoutItem *element = rand->takeAt(0)) {
        delete element->widget();
        delete element;
    }
    for (const QString &nume : std::as_const(m_colaboratori)) {
        auto *insigna = new QWidget;
        auto *r = new QHBoxLayout(insigna);
        r->setContentsMargins(14, 8, 14, 8);
        r->setSpacing(6);
        auto *text = new QLabel(QStringLiteral("@") + nume);
        text->setTextFormat(Qt::PlainText);
        text->setFont(fontEditareRetea(14, QFont::Medium));
        r->addWidget(text);
        auto *sterge = new QToolButton;
        sterge->setText(QStringLiteral("✕"));
        sterge->setAutoRaise(true);
        sterge->setAccessibleName(QStringLiteral("Scoate @") + nume);
        connect(sterge, &QToolButton::clicked, this, [this, nume] { stergeColaborator(nume); });
        r->addWidget(sterge);
        insigna->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
        rand->addWidget(insigna);
    }
    static_cast<QHBoxLayout *>(rand)->addStretch(1);
    m_insigne->setVisible(!m_colaboratori.isEmpty());
    m_intrareColaborator->setVisible(m_colaboratori.size() < 3);
}

void EditareRetea::masoaraDerulare()
{
    if (!m_lista || !m_maner)
        return;
    const Derulare d = Derulare::dinGeometrie(m_lista->verticalScrollBar()->value(),
                                              m_lista->widget()->sizeHint().height(), m_lista->viewport()->height());
    m_maner->setDerulare(d);
    // The list is never taller than its content.
    if (d.continut > 0) {
        m_lista->setMaximumHeight(qCeil(d.continut));
        // Centred in its column, the list would otherwise shrink to a scroll view's small hint.
        m_lista->setMinimumHeight(qMin(qCeil(d.continut), 560));
    }
    if (isAncestorOf(m_lista)) {
        m_maner->move(m_lista->mapTo(this, QPoint(-22, 0)));
        m_maner->raise();
    }
}

void EditareRetea::aseazaZona()
{
    if (!m_gazdaZona || !m_zona)
        return;
    const QSizeF s = marimeIncadrare(m_schita.proportiaRetelei(m_retea), m_gazdaZona->size());
    const QSize m(qRound(s.width()), qRound(s.height()));
    m_zona->setGeometry(QRect(QPoint((m_gazdaZona->width() - m.width()) / 2, (m_gazdaZona->height() - m.height()) / 2), m));
}

void EditareRetea::aseazaScrim()
{
    QWidget *pagina = parentWidget();
    if (!pagina)
        return;
    if (!m_scrim) {
        m_scrim = new ScrimEditareRetea(pagina, [this] { inchide(); });
        pagina->installEventFilter(this);
    }
    m_scrim->setGeometry(pagina->rect());
    m_scrim->show();
    m_scrim->stackUnder(this);
}

bool EditareRetea::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (eveniment->type() == QEvent::Resize) {
        if (obiect == m_gazdaZona)
            aseazaZona();
        else if (obiect == parentWidget())
            aseazaScrim();
        else if (m_lista && obiect == m_lista->widget())
            masoaraDerulare();
    }
    return QWidget::eventFilter(obiect, eveniment);
}

void EditareRetea::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    aseazaScrim();
    masoaraDerulare();
}

void EditareRetea::hideEvent(QHideEvent *eveniment)
{
    QWidget::hideEvent(eveniment);
    if (m_scrim)
        m_scrim->hide();
}

void EditareRetea::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    masoaraDerulare();
}

void EditareRetea::keyPressEvent(QKeyEvent *eveniment)
{
    if (eveniment->key() == Qt::Key_Escape) {
        inchide();
        return;
    }
    QWidget::keyPressEvent(eveniment);
}
