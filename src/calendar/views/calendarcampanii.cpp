#include "calendar/views/calendarcampanii.h"

#include "calendar/views/campanienoua.h"
#include "calendar/views/casetacampanie.h"
#include "calendar/views/culoricalendar.h"
#include "calendar/views/grilaluna.h"
#include "calendar/views/vederesaptamana.h"
#include "calendar/views/vederezi.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "notifications/notificaripublicare.h"
#include "scheduling/postariamanate.h"
#include "server/comandademo.h"
#include "style/baraalegere.h"
#include "style/etichetapotrivita.h"
#include "style/intrebare.h"
#include "style/ordinetab.h"
#include "style/stilcamp.h"
#include "style/tema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QShowEvent>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QSet>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The mode as the switch shows it: any stored value other than a day or a week is the month.
QString modulAfisat(const StareCalendar &stare)
{
    return stare.eZi() ? QStringLiteral("zi") : stare.eSaptamana() ? QStringLiteral("saptamana") : QStringLiteral("luna");
}

// The step back or forward of the period: a chevron in the muted colour on a target a pointer
// hits at once, lit under the pointer and ringed while it has the focus.
class SageataPerioada : public QAbstractButton
{
public:
    SageataPerioada(bool inainte, const QString &nume, QWidget *parinte)
        : QAbstractButton(parinte)
        , m_inainte(inainte)
    {
        setAccessibleName(nume);
        setToolTip(nume);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(36, 36);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (underMouse() || isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, isDown() ? 31 : 18));
            p.drawRoundedRect(r, 9, 9);
        }
        if (hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, 9, 9);
        }
        // The 16-point chevron: half as wide as it is high, drawn with a semibold stroke.
        const QPointF c = r.center();
        const double dx = m_inainte ? 3.5 : -3.5;
        p.setPen(QPen(Tema::textSecundar().rezolva(palette()), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({c + QPointF(-dx, -7), c + QPointF(dx, 0), c + QPointF(-dx, 7)}));
    }

private:
    bool m_inainte;
};

// The period's title. Its width is that of the widest title any mode can show, not of the one it
// shows: the arrow after it and the controls beyond stay where they are from one day, week, month
// or year to the next, and when the mode changes, so the mode switch stays under the pointer.
class TitluPerioada : public EtichetaPotrivita
{
public:
    using EtichetaPotrivita::EtichetaPotrivita;

    void seteaza(const QString &text)
    {
        setText(text);
        if (m_latime)
            return;
        // Measured once per font for the whole run: thousands of titles are formatted.
        static QHash<QString, int> masurate;
        auto it = masurate.constFind(font().key());
        if (it == masurate.cend())
            it = masurate.insert(font().key(), latimeaCeaMaiMare(font()) + 2);
        m_latime = *it;
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        return {std::max(m_latime, minimumWidth()), QLabel::sizeHint().height()};
    }

private:
    static int latimeaCeaMaiMare(const QFont &font)
    {
        // Ten years hold every weekday on every date and a spread of year digits. A title is
        // measured once, and where the font's digits are all as wide, titles that differ only in
        // their digits measure alike: the days then give a few hundred titles instead of thousands.
        const QFontMetrics fm(font);
        const int latimeCifra = fm.horizontalAdvance(QChar(u'0'));
        bool cifreEgale = true;
        for (char16_t c = u'1'; c <= u'9'; ++c)
            cifreEgale = cifreEgale && fm.horizontalAdvance(QChar(c)) == latimeCifra;
        QSet<QString> masurateAici;
        int latime = 0;
        const auto masoara = [&](QString titlu) {
            if (cifreEgale)
                for (QChar &c : titlu)
                    if (c.isDigit())
                        c = u'0';
            if (!masurateAici.contains(titlu)) {
                latime = std::max(latime, fm.horizontalAdvance(titlu));
                masurateAici.insert(titlu);
            }
        };
        for (QDate zi(2020, 1, 1); zi.year() < 2030; zi = zi.addDays(1)) {
            masoara(ReguliCalendar::titluZi(zi));
            if (zi.day() == 1)
                masoara(ReguliCalendar::titluLuna(zi));
        }
        // A week's title is its Monday's: 2019-12-30 is the Monday of the first week of 2020.
        for (QDate luni(2019, 12, 30); luni.year() < 2030; luni = luni.addDays(7))
            masoara(ReguliCalendar::titluSaptamana(luni));
        return latime;
    }

    int m_latime = 0;
};

} // namespace

CalendarCampanii::CalendarCampanii(QUuid idSeif, QString numeFirma, StareCalendar::Actiune deschide,
                                   StareCalendar::Actiune republica, QWidget *parinte, StareCampanii *stare,
                                   Navigare *navigare)
    : QWidget(parinte)
    , m_idSeif(idSeif)
{
    StareCalendar::Carlige carlige;
    carlige.deschide = std::move(deschide);
    carlige.republica = std::move(republica);
    // The state the hooks reach is made just below and lives as long as this view.
    carlige.anuleazaPeServer = [this](const QString &id) { m_stare->anuleazaPeServer(id); };
    carlige.reimprospateaza = [this] { m_stare->reimprospateaza(); };
    carlige.scoateAmanata = [](const QString &id) { PostariAmanate::scoate(id); };
    m_stare = new StareCalendar(std::move(numeFirma), std::move(carlige), stare, navigare, this);
    m_stare->setServer(idSeif, [] { return std::optional<QString>(); });
    construieste();
    aplicaCulorile();
    connect(m_stare, &StareCalendar::schimbat, this, &CalendarCampanii::reconstruieste);
    reconstruieste();
}

void CalendarCampanii::setFolderFirma(std::function<std::optional<QString>()> folderFirma)
{
    m_stare->setServer(m_idSeif, std::move(folderFirma));
}

QString CalendarCampanii::textNumar(qsizetype campanii)
{
    if (campanii == 0)
        return QStringLiteral("Nicio campanie încă. Proiectele de promovare le pun în folderul Campanii.");
    if (campanii == 1)
        return QStringLiteral("1 campanie");
    return QStringLiteral("%1 campanii").arg(campanii);
}

QString CalendarCampanii::textAscunse(qsizetype intrari)
{
    if (intrari == 1)
        return QStringLiteral("1 campanie nu apare aici");
    return QStringLiteral("%1 campanii nu apar aici").arg(intrari);
}

void CalendarCampanii::construieste()
{
    const QColor estompat = Tema::textSecundar().rezolva(palette());
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(40, 20, 40, 28);
    rand->setSpacing(32);

    // The campaign column.
    auto *coloana = new QWidget(this);
    coloana->setFixedWidth(300);
    auto *stivaColoana = new QVBoxLayout(coloana);
    stivaColoana->setContentsMargins(0, 0, 0, 0);
    stivaColoana->setSpacing(14);
    auto *antet = new QHBoxLayout;
    m_antetCampanii = CuloriCalendar::eticheta({}, CuloriCalendar::font(13, QFont::DemiBold, 2), estompat, coloana);
    m_antetCampanii->setText(QStringLiteral("CAMPANII"));
    antet->addWidget(m_antetCampanii);
    antet->addStretch();
    auto *noua = new QPushButton(QStringLiteral("+ Campanie nouă"), coloana);
    noua->setObjectName(QStringLiteral("campanieNoua"));
    noua->setFont(CuloriCalendar::font(13, QFont::DemiBold));
    noua->setToolTip(QStringLiteral("Faci o campanie: perioada, zilele, ora și rețelele; apoi completezi fiecare zi în Postări"));
    connect(noua, &QPushButton::clicked, m_stare, &StareCalendar::ceriCampanieNoua);
    antet->addWidget(noua);
    antet->addSpacing(14);
    auto *antetInalt = new QWidget(coloana);
    antetInalt->setFixedHeight(44);
    antetInalt->setLayout(antet);
    antet->setContentsMargins(0, 0, 0, 0);
    stivaColoana->addWidget(antetInalt);
    auto *derulareLista = new QScrollArea(coloana);
    m_derulareLista = derulareLista;
    derulareLista->setFrameShape(QFrame::NoFrame);
    derulareLista->setWidgetResizable(true);
    // The boxes take the column's width and never more; a list taller than the window scrolls.
    derulareLista->setObjectName(QStringLiteral("listaCampanii"));
    derulareLista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    derulareLista->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *lista = new QWidget;
    lista->setAutoFillBackground(false);
    m_listaCasete = new QVBoxLayout(lista);
    // The room under the last entry, once the list is longer than the column; the stretch that
    // ends the list takes no spacing, so it cannot come from a spacer of its own.
    m_listaCasete->setContentsMargins(0, 0, 0, 12);
    m_listaCasete->setSpacing(14);
    m_listaCasete->addStretch();
    derulareLista->setWidget(lista);
    derulareLista->viewport()->setAutoFillBackground(false);
    stivaColoana->addWidget(derulareLista, 1);
    rand->addWidget(coloana);

    // The right part: the calendar area, or the opened campaign's panel.
    m_dreapta = new QStackedWidget(this);
    rand->addWidget(m_dreapta, 1);

    m_zonaCalendar = new QWidget(m_dreapta);
    auto *zona = new QVBoxLayout(m_zonaCalendar);
    zona->setContentsMargins(0, 0, 0, 0);
    zona->setSpacing(18);


    auto *bara = new QHBoxLayout;
    bara->setSpacing(14);
    auto *inapoi = new SageataPerioada(false, QStringLiteral("Perioada dinainte"), m_zonaCalendar);
    inapoi->setObjectName(QStringLiteral("inapoi"));
    connect(inapoi, &QAbstractButton::clicked, this, [this] { m_stare->muta(-1); });
    bara->addWidget(inapoi);
    // A long day title ("Miercuri, 30 decembrie 2026") in a narrow window is drawn smaller, whole.
    m_titlu = new TitluPerioada(fontAfacad(30, QFont::DemiBold), 20, m_zonaCalendar);
    m_titlu->setMinimumWidth(230);
    m_titlu->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bara->addWidget(m_titlu);
    auto *inainte = new SageataPerioada(true, QStringLiteral("Perioada următoare"), m_zonaCalendar);
    inainte->setObjectName(QStringLiteral("inainte"));
    connect(inainte, &QAbstractButton::clicked, this, [this] { m_stare->muta(1); });
    bara->addWidget(inainte);
    bara->addSpacing(8);
    auto *azi = new QPushButton(QStringLiteral("Astăzi"), m_zonaCalendar);
    azi->setObjectName(QStringLiteral("astazi"));
    azi->setFont(CuloriCalendar::font(14, QFont::Medium));
    connect(azi, &QPushButton::clicked, m_stare, &StareCalendar::mergiAzi);
    bara->addWidget(azi);
    bara->addSpacing(8);
    Legatura<QString> legatura{[this] { return modulAfisat(*m_stare); },
                               [this](const QString &v) { m_stare->setVedere(v); }};
    m_bara = new BaraAlegere<QString>({{QStringLiteral("zi"), QStringLiteral("Zi")},
                                       {QStringLiteral("saptamana"), QStringLiteral("Săptămână")},
                                       {QStringLiteral("luna"), QStringLiteral("Lună")}},
                                      legatura, m_zonaCalendar);
    m_bara->setFixedWidth(330);
    bara->addWidget(m_bara);
    bara->addStretch();
    // The count and the note on a line of their own under the bar: the sentence of a business
    // with no campaign yet, beside the switch, would leave the day's title no room.
    auto *note = new QHBoxLayout;
    note->setSpacing(14);
    m_notaAscunse = CuloriCalendar::eticheta({}, CuloriCalendar::font(13), CuloriCalendar::portocaliuSistem(), m_zonaCalendar);
    note->addWidget(m_notaAscunse);
    m_numar = CuloriCalendar::eticheta({}, CuloriCalendar::font(13), estompat, m_zonaCalendar);
    m_numar->setWordWrap(true);
    note->addWidget(m_numar, 1);
    auto *antetCalendar = new QVBoxLayout;
    antetCalendar->setSpacing(6);
    antetCalendar->addLayout(bara);
    antetCalendar->addLayout(note);
    zona->addLayout(antetCalendar);

    m_moduri = new QStackedWidget(m_zonaCalendar);
    m_derulareLuna = new QScrollArea(m_moduri);
    m_derulareLuna->setFrameShape(QFrame::NoFrame);
    m_derulareLuna->setWidgetResizable(true);
    m_derulareLuna->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_derulareLuna->viewport()->setAutoFillBackground(false);
    m_derulareLuna->viewport()->installEventFilter(this);
    m_vedereLuna = new QWidget;
    auto *luna = new QVBoxLayout(m_vedereLuna);
    luna->setContentsMargins(0, 0, 0, 0);
    luna->setSpacing(18);
    m_zileAntet = new ZileSaptamaniiAntet(m_vedereLuna);
    m_zileAntet->setFixedHeight(18);
    luna->addWidget(m_zileAntet);
    m_derulareGrila = new QScrollArea(m_vedereLuna);
    m_derulareGrila->setFrameShape(QFrame::NoFrame);
    m_derulareGrila->setWidgetResizable(false);
    m_derulareGrila->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_derulareGrila->setMinimumHeight(360);
    m_grila = new GrilaLuna(m_stare);
    m_derulareGrila->setWidget(m_grila);
    m_derulareGrila->viewport()->setAutoFillBackground(false);
    m_derulareGrila->viewport()->installEventFilter(this);
    luna->addWidget(m_derulareGrila, 1);
    m_panouAles = new PanouCampanie(m_vedereLuna);
    m_panouAles->setObjectName(QStringLiteral("panouAles"));
    luna->addWidget(m_panouAles, 1);
    m_derulareLuna->setWidget(m_vedereLuna);
    // The scroll area paints what it holds; the calendar's background shows through instead.
    m_vedereLuna->setAutoFillBackground(false);
    m_moduri->addWidget(m_derulareLuna);
    m_vedereSaptamana = new VedereSaptamana(m_stare, m_moduri);
    m_moduri->addWidget(m_vedereSaptamana);
    m_vedereZi = new VedereZi(m_stare, m_idSeif, m_moduri);
    m_moduri->addWidget(m_vedereZi);
    zona->addWidget(m_moduri, 1);
    m_dreapta->addWidget(m_zonaCalendar);

    m_panouDeschis = new PanouCampanie(m_dreapta);
    m_panouDeschis->setObjectName(QStringLiteral("panouDeschis"));
    m_dreapta->addWidget(m_panouDeschis);
}

QList<CasetaCampanie *> CalendarCampanii::casete() const
{
    QList<CasetaCampanie *> rezultat;
    for (const auto &c : m_casete) {
        if (c)
            rezultat << c;
    }
    return rezultat;
}

void CalendarCampanii::changeEvent(QEvent *eveniment)
{
    QWidget::changeEvent(eveniment);
    if (eveniment->type() == QEvent::PaletteChange && m_titlu) {
        aplicaCulorile();
        reconstruiesteCasetele(true);
    }
}

void CalendarCampanii::aplicaCulorile()
{
    const QColor estompat = Tema::textSecundar().rezolva(palette());
    const QColor principal = palette().color(QPalette::WindowText);
    using CuloriCalendar::coloreaza;
    coloreaza(m_titlu, principal);
    coloreaza(m_numar, estompat);
    coloreaza(m_antetCampanii, estompat);
    coloreaza(m_notaAscunse, CuloriCalendar::portocaliuSistem());
    for (const char *nume : {"astazi", "campanieNoua"})
        if (auto *b = findChild<QPushButton *>(QLatin1String(nume)))
            StilCamp::aplica(b);
}

void CalendarCampanii::reconstruieste()
{
    ++m_reconstruiri;
    const StareCampanii *campanii = m_stare->stare();
    static_cast<TitluPerioada *>(m_titlu)->seteaza(m_stare->titlu());
    const QStringList &erori = campanii->erori();
    m_notaAscunse->setVisible(!erori.isEmpty());
    m_notaAscunse->setText(QStringLiteral("⚠ ") + textAscunse(erori.size()));
    m_notaAscunse->setToolTip(CuloriCalendar::textSimpluSfat(erori.join(u'\n')));
    m_numar->setText(textNumar(campanii->campanii().size()));
    m_bara->reimprospateaza();


    m_dreapta->setCurrentWidget(m_stare->campania(m_stare->deschisa()) ? static_cast<QWidget *>(m_panouDeschis)
                                                                         : m_zonaCalendar);
    const bool luna = !m_stare->eZi() && !m_stare->eSaptamana();
    m_moduri->setCurrentIndex(luna ? 0 : m_stare->eSaptamana() ? 1 : 2);
    // Only the mode in view follows each change; the others catch up when they are shown.
    if (m_stare->eSaptamana())
        m_vedereSaptamana->reimprospateaza();
    else if (m_stare->eZi())
        m_vedereZi->reimprospateaza();
    reconstruiestePanourile();
    reconstruiesteCasetele();
    // The month's grid is laid out when it is shown: a change of the week or the day leaves it be.
    if (luna)
        aseazaGrila();
    // A question or the sheet may open a dialog: that waits until the rebuild is over.
    QMetaObject::invokeMethod(this, [this] {
        deschideIntrebarile();
        deschideFoaia();
    }, Qt::QueuedConnection);
}

void CalendarCampanii::setFirma(Firma *firma)
{
    m_firma = firma;
    m_stare->setLocFirma([f = QPointer<Firma>(firma)] { return f ? LocFirma::din(*f) : std::nullopt; });
    setFolderFirma([f = QPointer<Firma>(firma)] { return f ? Foldere::folderFirma(*f) : std::nullopt; });
}

void CalendarCampanii::deschideIntrebarile()
{
    if (m_dialog)
        return;
    QString titlu;
    QString mesaj;
    QString da = QStringLiteral("Programează");
    // The buttons act on what the question was asked about, whatever the state holds later.
    std::function<void()> confirma;
    StareCalendar *s = m_stare;
    if (const auto &c = s->deConfirmat()) {
        titlu = QStringLiteral("Programezi campania?");
        mesaj = s->rezumatCampanie(*c);
        confirma = [this, s, campanie = *c] {
            m_campanieProgramata = campanie.folder;
            s->programeazaCampania(campanie);
        };
    } else if (const auto &p = s->postareDeConfirmat()) {
        titlu = s->intrebarePostare();
        da = s->butonPostare();
        mesaj = s->textConfirmarePostare(p->first);
        confirma = [this, s, pereche = *p] {
            m_campanieProgramata = pereche.second.folder;
            s->programeazaPostarea(pereche.first, pereche.second);
        };
    } else if (const auto &st = s->storyDeConfirmat()) {
        titlu = QStringLiteral("Publici story-ul acum?");
        mesaj = s->textConfirmareStory(st->first);
        da = QStringLiteral("Publică story-ul");
        confirma = [this, s, pereche = *st] {
            m_campanieProgramata = pereche.second.folder;
            s->publicaStory(pereche.first, pereche.second);
        };
    } else {
        return;
    }
    auto *q = new Intrebare(this, titlu, mesaj);
    q->setAttribute(Qt::WA_DeleteOnClose);
    // The question takes the dark look of the window it covers.
    q->setAttribute(Qt::WA_WindowPropagation);
    q->setPalette(window()->palette());
    q->setWindowModality(Qt::WindowModal);
    QPushButton *accepta = q->addButton(da, QMessageBox::AcceptRole);
    QPushButton *renunta = q->addButton(QStringLiteral("Renunță"), QMessageBox::RejectRole);
    q->setDefaultButton(accepta);
    q->setEscapeButton(renunta);
    connect(q, &QMessageBox::finished, s, [s, q, accepta, confirma] {
        const bool confirmat = q->clickedButton() == accepta;
        s->setDeConfirmat(std::nullopt);
        s->setPostareDeConfirmat(std::nullopt);
        s->setStoryDeConfirmat(std::nullopt);
        if (confirmat)
            confirma();
    });
    m_dialog = q;
    q->open();
}

void CalendarCampanii::deschideFoaia()
{
    if (m_foaie) {
        if (!m_stare->campanieNoua())
            m_foaie->reject();
        return;
    }
    if (!m_stare->campanieNoua() || !m_firma)
        return;
    StareCalendar *s = m_stare;
    auto *foaie = new CampanieNoua(*m_firma, [s](const QString &folder) {
        s->laCampanieCreata(QUrl::fromLocalFile(folder));
    }, this);
    foaie->setAttribute(Qt::WA_DeleteOnClose);
    connect(foaie, &QDialog::finished, s, [s] { s->setCampanieNoua(false); });
    m_foaie = foaie;
    foaie->open();
}

void CalendarCampanii::reconstruiesteCasetele(bool refa)
{
    // Every change of the calendar comes here, and years of campaigns are many boxes: one that
    // still shows the same stays, and only its data is renewed. The titles and notes between
    // them cost little and are made again.
    QHash<QString, CasetaCampanie *> avute;
    if (!refa)
        for (const auto &c : std::as_const(m_casete))
            if (c)
                avute.insert(c->date().campanie.folder, c);
    // A box may be rebuilding from inside its own click: it goes once the event is handled.
    const auto scoate = [](QWidget *w) {
        w->hide();
        w->deleteLater();
    };
    // A box made again in place of the one that had the focus takes it over.
    QString cuFocus;
    for (const auto &c : std::as_const(m_casete))
        if (c && (c->hasFocus() || c->isAncestorOf(QApplication::focusWidget())))
            cuFocus = c->date().campanie.folder;
    for (QWidget *w : std::as_const(m_elementeLista)) {
        auto *c = qobject_cast<CasetaCampanie *>(w);
        if (c && avute.value(c->date().campanie.folder) == c)
            m_listaCasete->removeWidget(w);
        else
            scoate(w);
    }
    m_elementeLista.clear();
    m_casete.clear();
    const int facuteInainte = m_caseteFacute;
    int pastrate = 0;
    CasetaCampanie *deFocalizat = nullptr;
    QWidget *lista = m_listaCasete->parentWidget();
    const QColor estompat = Tema::textSecundar().rezolva(palette());
    const auto adauga = [this](QWidget *w, int spatiuSus = 0) {
        if (spatiuSus) {
            auto *spatiu = new QWidget(w->parentWidget());
            spatiu->setFixedHeight(std::max(0, spatiuSus - m_listaCasete->spacing()));
            m_listaCasete->insertWidget(m_listaCasete->count() - 1, spatiu);
            m_elementeLista << spatiu;
        }
        m_listaCasete->insertWidget(m_listaCasete->count() - 1, w);
        m_elementeLista << w;
    };
    const auto titlu = [&](const QString &text) {
        QColor c = estompat;
        c.setAlphaF(0.8f);
        auto *e = CuloriCalendar::eticheta({}, CuloriCalendar::font(13, QFont::DemiBold, 1.8), c, lista);
        e->setText(text);
        return e;
    };

    if (m_stare->filtru()) {
        auto *toate = new QPushButton(QStringLiteral("↩ Toate campaniile"), lista);
        toate->setObjectName(QStringLiteral("toateCampaniile"));
        toate->setFlat(true);
        toate->setFont(CuloriCalendar::font(13, QFont::Medium));
        QPalette paleta = toate->palette();
        paleta.setColor(QPalette::ButtonText, portocaliuAccent());
        toate->setPalette(paleta);
        toate->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(toate, &QPushButton::clicked, m_stare, &StareCalendar::toateCampaniile);
        adauga(toate);
    }

    // What came of the last scheduling stands under the box of the campaign it was asked for, where
    // the user pressed the button, and is brought into view; without such a box, after the list.
    // The day view and a chosen campaign's panel show it themselves.
    const bool aiciProgres = !m_stare->eZi() && !m_stare->aleasa();
    QWidget *rezultat = nullptr;
    QString textRezultat;
    const auto adaugaRezultatul = [&] {
        if (rezultat || !aiciProgres)
            return;
        if (m_stare->progres()) {
            auto *progres = new RandProgres(13, lista);
            progres->seteaza(*m_stare->progres());
            adauga(progres);
            rezultat = progres;
            textRezultat = *m_stare->progres();
        }
        if (m_stare->eroareProgramare()) {
            auto *eroare = CuloriCalendar::eticheta({}, CuloriCalendar::font(13), CuloriCalendar::rosu(), lista);
            eroare->setObjectName(QStringLiteral("eroareProgramare"));
            eroare->setWordWrap(true);
            eroare->setText(*m_stare->eroareProgramare());
            adauga(eroare);
            rezultat = eroare;
            textRezultat += u'\n' + *m_stare->eroareProgramare();
        }
    };

    const QDateTime acum = QDateTime::currentDateTime();
    const auto caseta = [&](const Campanie &c, bool mica) {
        CasetaCampanie::Date date;
        date.campanie = c;
        date.culoare = m_stare->stare()->culoare(c);
        date.aleasa = m_stare->filtru() == c.folder || m_stare->deschisa() == c.folder;
        date.mica = mica;
        date.programari = m_stare->programari();
        date.progres = m_stare->progres().has_value();
        date.acum = acum;
        CasetaCampanie::Actiuni actiuni;
        actiuni.programeaza = [this, c] { m_stare->ceriConfirmareCampanie(c); };
        actiuni.toatePostarile = [this, c] { m_stare->comutaDeschiderea(c.folder); };
        actiuni.actiune = [this, c] { m_stare->alegeCampania(c); };
        CasetaCampanie *w = avute.take(c.folder);
        if (w && w->aratLaFel(date)) {
            w->preia(std::move(date), std::move(actiuni));
            ++pastrate;
        } else {
            if (w)
                scoate(w);
            w = new CasetaCampanie(std::move(date), std::move(actiuni), lista);
            ++m_caseteFacute;
            if (c.folder == cuFocus)
                deFocalizat = w;
        }
        adauga(w);
        m_casete << w;
        if (c.folder == m_campanieProgramata)
            adaugaRezultatul();
    };

    adauga(titlu(QStringLiteral("ÎN DERULARE")));
    const QList<Campanie> inDerulare = m_stare->inDerulare();
    if (inDerulare.isEmpty()) {
        auto *gol = CuloriCalendar::eticheta({}, CuloriCalendar::font(13), estompat, lista);
        gol->setText(QStringLiteral("Nicio campanie în derulare azi."));
        gol->setWordWrap(true);
        adauga(gol);
    }
    for (const Campanie &c : inDerulare)
        caseta(c, false);
    const QList<Campanie> urmeaza = m_stare->urmeaza();
    if (!urmeaza.isEmpty()) {
        adauga(titlu(QStringLiteral("URMEAZĂ")), 14);
        for (const Campanie &c : urmeaza)
            caseta(c, true);
    }

    adaugaRezultatul();
    for (CasetaCampanie *w : std::as_const(avute))
        scoate(w);
    // A control made now joins the end of the window's Tab order, a kept box stays where it was:
    // where both are in the list, Tab goes through it top to bottom again.
    if (pastrate && (m_caseteFacute != facuteInainte || m_stare->filtru())) {
        QWidget *ultim = nullptr;
        for (QWidget *w : std::as_const(m_elementeLista)) {
            if (ultim)
                OrdineTab::aseazaDupa(ultim, {w});
            if (QWidget *u = OrdineTab::ultimulDin(w))
                ultim = u;
        }
    }
    if (deFocalizat)
        deFocalizat->setFocus(Qt::OtherFocusReason);

    if (!rezultat)
        m_rezultatAratat.clear();
    if (!rezultat || textRezultat == m_rezultatAratat)
        return;
    m_rezultatAratat = textRezultat;
    // Once the list has laid out its new rows: a wrapped line's height follows its width only after
    // the layouts above it have run, each pass possibly asking for the next.
    QTimer::singleShot(0, rezultat, [this, rezultat] {
        for (int pas = 0; pas < 3; ++pas)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (m_derulareLista)
            m_derulareLista->ensureWidgetVisible(rezultat, 0, 12);
    });
}

QStringList CalendarCampanii::texteLista() const
{
    QStringList texte;
    for (QWidget *w : m_elementeLista) {
        if (auto *e = qobject_cast<QLabel *>(w))
            texte << e->text();
        else if (auto *b = qobject_cast<QPushButton *>(w))
            texte << b->text();
        else if (auto *c = qobject_cast<CasetaCampanie *>(w))
            texte << c->accessibleName();
    }
    return texte;
}

PanouCampanie::Actiuni CalendarCampanii::actiuniPanou(const Campanie &c, bool deschisa)
{
    StareCalendar *s = m_stare;
    PanouCampanie::Actiuni a;
    a.programeaza = [s, c] { s->ceriConfirmareCampanie(c); };
    a.anuleaza = [s, c](const PostareCampanie &p) { s->anuleazaPostarea(p, c); };
    a.publicaStory = [s, c](const PostareCampanie &p) { s->ceriConfirmareStory(p, c); };
    if (deschisa)
        a.programeazaPostare = [s, c](const PostareCampanie &p) { s->ceriConfirmarePostare(p, c); };
    a.inchide = deschisa ? std::function<void()>([s] { s->inchidePanoul(); }) : std::function<void()>([s] { s->renuntaLaAlegere(); });
    a.deschide = [s, c](const PostareCampanie &p) { s->deschidePostarea(p, c); };
    a.republica = [s, c](const PostareCampanie &p) { s->republicaPostarea(p, c); };
    a.bifeaza = [s, c](const PostareCampanie &p, bool bifat) { s->bifeazaPostarea(p, bifat, c); };
    return a;
}

void CalendarCampanii::reconstruiestePanourile()
{
    const auto panou = [this](PanouCampanie *w, const std::optional<Campanie> &c, bool deschisa) {
        w->setVisible(c.has_value());
        if (!c)
            return;
        PanouCampanie::Date d;
        d.campanie = *c;
        d.firma = m_idSeif;
        d.culoare = m_stare->stare()->culoare(*c);
        d.programari = m_stare->programari();
        d.progres = m_stare->progres();
        d.eroareProgramare = m_stare->eroareProgramare();
        if (deschisa) {
            d.textInchide = QStringLiteral("Înapoi la calendar");
            d.programeazaPostare = true;
        } else {
            d.postareAleasa = m_stare->postareAleasa();
        }
        w->seteaza(std::move(d), actiuniPanou(*c, deschisa));
    };
    panou(m_panouDeschis, m_stare->campania(m_stare->deschisa()), true);
    const bool luna = !m_stare->eZi() && !m_stare->eSaptamana();
    panou(m_panouAles, luna ? m_stare->campania(m_stare->aleasa()) : std::nullopt, false);
}

void CalendarCampanii::aseazaGrila()
{
    const QSize oferit = m_derulareGrila->viewport()->size();
    const auto aleasa = m_stare->campania(m_stare->aleasa());
    const auto g = ReguliCalendar::grila(m_stare->saptamaniLuna(), aleasa, oferit.width(), oferit.height());
    if (g.inaltimeFixa) {
        m_derulareGrila->setMinimumHeight(0);
        m_derulareGrila->setFixedHeight(int(std::ceil(*g.inaltimeFixa)));
    } else {
        m_derulareGrila->setMinimumHeight(360);
        m_derulareGrila->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    m_grila->aseaza(m_derulareGrila->viewport()->width(), m_derulareGrila->viewport()->height());
    // A week crowded with bands grows past the shared row height: the grid then scrolls, or, for a
    // chosen campaign's weeks, the area takes the grid's whole height.
    if (g.inaltimeFixa)
        m_derulareGrila->setFixedHeight(std::max(int(std::ceil(*g.inaltimeFixa)), m_grila->height()));
    const bool deruleaza = g.deruleaza || (!g.inaltimeFixa && m_grila->height() > m_derulareGrila->viewport()->height());
    m_derulareGrila->setVerticalScrollBarPolicy(deruleaza ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    aseazaPanoulAles();
}

void CalendarCampanii::aseazaPanoulAles()
{
    if (!m_panouAles->isVisibleTo(m_vedereLuna)) {
        m_panouAles->setMinimumHeight(0);
        m_alegereAratata.clear();
        return;
    }
    // A chosen campaign's weeks keep their whole height. When the panel cannot have its own below
    // them, it gets the whole view, and the month scrolls between the weeks and the panel rather
    // than pressing one onto the other.
    QVBoxLayout *luna = static_cast<QVBoxLayout *>(m_vedereLuna->layout());
    const int loc = m_derulareLuna->viewport()->height();
    // Both are of fixed height by now, though the layout may not have placed them yet.
    const int deasupra = m_zileAntet->minimumHeight() + m_derulareGrila->minimumHeight() + 2 * luna->spacing();
    m_panouAles->setMinimumHeight(0);
    const int ceruta = m_panouAles->minimumSizeHint().height();
    m_panouAles->setMinimumHeight(deasupra + ceruta > loc ? std::max(loc, ceruta) : 0);
    // Brought into view once for each choice, not at every reload while it stays.
    const QString alegere = m_stare->aleasa().value_or(QString()) + u'\n' + m_stare->postareAleasa().value_or(QString());
    if (alegere == m_alegereAratata)
        return;
    m_alegereAratata = alegere;
    QMetaObject::invokeMethod(this, [this] {
        if (!m_panouAles->isVisibleTo(m_vedereLuna))
            return;
        // The month takes its new height first, or the panel's place would be the old one.
        m_vedereLuna->layout()->activate();
        QEvent cerere(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_derulareLuna, &cerere);
        m_derulareLuna->ensureWidgetVisible(m_panouAles, 0, 0);
    }, Qt::QueuedConnection);
}

bool CalendarCampanii::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect == m_derulareGrila->viewport() && eveniment->type() == QEvent::Resize)
        m_grila->aseaza(m_derulareGrila->viewport()->width(), m_derulareGrila->viewport()->height());
    if (obiect == m_derulareLuna->viewport() && eveniment->type() == QEvent::Resize)
        aseazaPanoulAles();
    return QWidget::eventFilter(obiect, eveniment);
}

void CalendarCampanii::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    // A window brought back from the task bar does not count as coming into view.
    if (eveniment->spontaneous() || m_aratat)
        return;
    m_aratat = true;
    m_stare->laAparitie();
    m_stare->pornesteBuclele();
    m_stare->laAparitieDemo();
    // Demo commands reach the calendar only while it is shown.
    StareCalendar *s = m_stare;
    m_comenziDemo = connect(&ComandaDemo::instanta(), &ComandaDemo::primita, s,
                            [s](const QMap<QString, QString> &comanda) { s->laComandaDemo(comanda); });
    // A job the poll has just announced as published or failed shows on the cards with the notice,
    // not at the calendar's next pass half a minute later.
    m_rezultateNoi = connect(&RezultateNoiProgramari::instanta(), &RezultateNoiProgramari::anuntate, s,
                             [s, id = m_idSeif](const QUuid &firma) {
                                 if (firma == id)
                                     s->reimprospateaza();
                             });
}

void CalendarCampanii::hideEvent(QHideEvent *eveniment)
{
    QWidget::hideEvent(eveniment);
    if (!eveniment->spontaneous()) {
        m_aratat = false;
        m_stare->opresteBuclele();
        disconnect(m_comenziDemo);
        disconnect(m_rezultateNoi);
    }
}

#include "moc_calendarcampanii.cpp"
