/*
 * Puts together the page for one business and keeps its header, section view, account menu and
 * editing panel in step. Section changes are written through m_sectiune and then picked up by
 * reimprospateazaSectiunea, which builds a new view only when the section differs from
 * m_sectiuneAratata; setFirma clears that marker to force a rebuild. The single draft m_schita is
 * shared by the post view, the calendar's actions, the memory that saves it and the editing panel,
 * which opens and closes on the draft's inEditareChanged signal. The account button reports
 * pointer and clicks, while the page holds the hover and menu flags and hands them back for
 * painting. The three static function slots supply the panel and the unread count, and the
 * constructor reads the watching one once, so a replacement has to be in place before a page is
 * made.
 */
#include "app/views/paginafirma.h"

#include "editor/views/editareretea.h"

#include "app/demopagina.h"
#include "app/diagnosticfirma.h"
#include "app/memorieciorna.h"
#include "app/views/detaliifirma.h"
#include "calendar/views/calendarcampanii.h"
#include "editor/schitapostare.h"
#include "editor/views/postarimacheta.h"
#include "engagement/views/comentariifirma.h"
#include "engagement/views/mesajefirma.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "model/navigare.h"
#include "notifications/views/notificarifirma.h"
#include "platform/setari.h"
#include "server/comandademo.h"
#include "server/contcorvalina.h"
#include "statistics/views/statisticifirma.h"
#include "style/fundalpuncte.h"
#include "style/meniusectiuni.h"
#include "style/randmeniu.h"
#include "style/siglafirma.h"
#include "style/tema.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFrame>
#include <QGraphicsBlurEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <cmath>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

// The account menu: a frameless popup that closes on a click outside or Escape and says so.
class PopupCont : public QFrame
{
public:
    // The callback is run from hideEvent, so the opener learns of every way the popup can go away,
    // not just of its own call to close().
    PopupCont(QWidget *parinte, std::function<void()> laInchidere)
        : QFrame(parinte, Qt::Popup | Qt::FramelessWindowHint)
        , m_laInchidere(std::move(laInchidere))
    {
        // close() schedules the deletion for a later turn of the loop, so code still running in
        // the popup or in one of its buttons can finish first. The page's QPointer to the popup
        // clears itself afterwards.
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::StyledPanel);
        // A popup is a window of its own: the opener's scheme is carried over whole.
        QPalette paleta = parinte->palette();
        // With every bit of the mask set, each colour counts as explicitly chosen, so the
        // application's palette does not replace any of them in the popup.
        paleta.setResolveMask(~QPalette::ResolveMask(0));
        setPalette(paleta);
        setAutoFillBackground(true);
    }

protected:
    // The focused item sees a key first; it arrives here when that item ignores it.
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape) {
            close();
            return;
        }
        // An item's shortcut, also where the window system gives the popup no shortcut of its own.
        const QKeySequence tasta(e->keyCombination());
        // The search goes through the buttons at any depth and stops at the first match. Returning
        // straight after click() matters, since the click closes this popup.
        for (QPushButton *b : findChildren<QPushButton *>()) {
            if (!b->shortcut().isEmpty() && b->shortcut() == tasta) {
                b->click();
                return;
            }
        }
        QFrame::keyPressEvent(e);
    }
    // An outside click, Escape and close() all end in a hide, which makes this the one place to
    // report from.
    void hideEvent(QHideEvent *e) override
    {
        QFrame::hideEvent(e);
        // The callback is taken out of the member before it runs, so a second hide, or one caused
        // by the callback itself, finds it empty and the opener is told at most once.
        if (m_laInchidere)
            std::exchange(m_laInchidere, {})();
    }

private:
    std::function<void()> m_laInchidere;
};

// The network's own editing panel, shown over the blurred page while the draft names it.
QWidget *panouEditareRetea(Retea retea, SchitaPostare &schita)
{
    // Made without a parent: laSchimbareEditare takes the panel over by giving it the page as
    // parent.
    return new EditareRetea(retea, schita);
}

QString numeSectiunePagina(Sectiune s)
{
    return rawValue(s);
}

} // namespace

// ---- Footer ----

SubsolAplicatie::SubsolAplicatie(QWidget *parinte)
    : QWidget(parinte)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    auto *rand = new QHBoxLayout;
    rand->setSpacing(8);
    rand->addStretch();
    auto *produs = new QLabel(QStringLiteral("Corvalina Dezido"));
    QFont f = font();
    f.setPointSizeF(17 * 0.75);
    f.setPixelSize(17);
    f.setWeight(QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    produs->setFont(f);
    QPalette hartiePaleta = produs->palette();
    hartiePaleta.setColor(QPalette::WindowText, hartie());
    produs->setPalette(hartiePaleta);
    m_versiune = new QLabel;
    m_versiune->setObjectName(QStringLiteral("versiune"));
    m_versiune->setTextFormat(Qt::PlainText);
    QFont mic = font();
    mic.setPixelSize(13);
    mic.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    m_versiune->setFont(mic);
    rand->addWidget(produs, 0, Qt::AlignBaseline);
    rand->addWidget(m_versiune, 0, Qt::AlignBaseline);
    l->addLayout(rand);
    auto *drepturi = new QLabel(QStringLiteral("© Corvalina Dezido. Toate drepturile rezervate."));
    drepturi->setFont(mic);
    drepturi->setAlignment(Qt::AlignRight);
    l->addWidget(drepturi, 0, Qt::AlignRight);
    // The argument is fixed to true, where ButonCont passes the result of esteIntunecata: the
    // footer takes the dark variant whatever its own palette says.
    const QColor stins = Tema::textSecundar().rezolva(true);
    for (QLabel *e : {m_versiune, drepturi}) {
        QPalette p = e->palette();
        p.setColor(QPalette::WindowText, stins);
        e->setPalette(p);
    }
    m_versiune->setText(textVersiune());
}

// With the application version set to 2.1 this gives "v.2.1".
QString SubsolAplicatie::textVersiune()
{
    return QStringLiteral("v.") + QCoreApplication::applicationVersion();
}

void SubsolAplicatie::showEvent(QShowEvent *eveniment)
{
    // Read each time it is shown, never kept.
    m_versiune->setText(textVersiune());
    QWidget::showEvent(eveniment);
}

// ---- Account button ----

ButonCont::ButonCont(QWidget *parinte)
    : QAbstractButton(parinte)
{
    // Focus by Tab as well as by click, so that the menu can be opened from the keyboard through
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Schimbă contul sau ieși din cont"));
    setAttribute(Qt::WA_Hover);
}

// The button's own text() is never set, so the name has to be given to accessibility tools
// separately. The size hint is computed from the name, hence updateGeometry besides the repaint.
void ButonCont::setNume(const QString &nume)
{
    m_nume = nume;
    setAccessibleName(nume);
    updateGeometry();
    update();
}

// The button does not set these flags from its own events. It emits pesteSchimbat, the page
// records the state and calls back here, so hover and open menu are decided in one place.
void ButonCont::setEvidentiat(bool pointer, bool meniu)
{
    m_peste = pointer;
    m_meniu = meniu;
    update();
}

QSize ButonCont::sizeHint() const
{
    // Resolved against the widget's font as the painter will: the letter spacing comes from there.
    const QFontMetricsF fm(fontAfacad(30, QFont::DemiBold).resolve(font()));
    // Across: 8 margin, the text, 8 gap, 14 for the chevron, 8 margin. A name 100.3 pixels wide is
    // rounded up to 101 and gives 139. paintEvent subtracts the same 38 pixels, so the two sums
    // must change together or names that fit will be cut.
    return QSize(8 + int(std::ceil(fm.horizontalAdvance(m_nume))) + 8 + 14 + 8, 4 + int(std::ceil(fm.height())) + 4);
}

QSize ButonCont::minimumSizeHint() const
{
    const QSize s = sizeHint();
    // Lets a layout shrink a long name to 160 pixels, which leaves 160 - 38 = 122 for the text. A
    // shorter name keeps its full width as the minimum.
    return QSize(std::min(s.width(), 160), s.height());
}

// Draws from the back forwards: the card, the focus ring, the name, the chevron.
void ButonCont::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool intunecat = Tema::esteIntunecata(palette());
    const bool activ = m_peste || m_meniu;
    if (activ) {
        QPainterPath cale;
        cale.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(cale, Tema::caseta().rezolva(intunecat));
    }
    if (hasFocus()) {
        // The pen is 2 wide and centred on the path, so the rectangle is drawn in by 1 on each
        // side to keep the whole stroke inside the widget.
        p.setPen(QPen(portocaliuAccent(), 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
    const QFont numeFont = fontAfacad(30, QFont::DemiBold).resolve(font());
    p.setFont(numeFont);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(numeFont);
    // What is left for the name after the 38 fixed pixels, never negative in a very narrow button.
    const int loc = std::max(0, width() - 8 - 8 - 14 - 8);
    const QString afisat = fm.elidedText(m_nume, Qt::ElideRight, loc);
    // Measured with fractional advances, as the text is laid out: the whole-pixel width can fall
    // short by a pixel and cut the last letter.
    const int latimeText = int(std::ceil(QFontMetricsF(numeFont).horizontalAdvance(afisat)));
    // The rectangle is as wide as the drawn text, not as the free space, because the chevron is
    // placed from its right edge and should follow the name.
    const QRect text(8, 4, std::min(loc, latimeText), height() - 8);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, afisat);
    // The chevron, 2 pt below the centre line.
    const QColor culoareSageata = activ ? palette().color(QPalette::Highlight) : Tema::textSecundar().rezolva(intunecat);
    p.setPen(QPen(culoareSageata, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // QRect::right() is the last pixel inside, one less than left plus width. For text 101 wide it
    // is 108, the chevron's centre is at 123 and its arms reach from 118 to 128 in a button 139
    // wide.
    const QPointF c(text.right() + 8 + 7, height() / 2.0 + 2);
    p.drawPolyline(QList<QPointF>{c + QPointF(-5, -2.5), c + QPointF(0, 2.5), c + QPointF(5, -2.5)});
}

void ButonCont::enterEvent(QEnterEvent *eveniment)
{
    // The base class handles the event first, so listeners act on a button that already knows of
    // the pointer.
    QAbstractButton::enterEvent(eveniment);
    emit pesteSchimbat(true);
}

void ButonCont::keyPressEvent(QKeyEvent *eveniment)
{
    // Enter opens the menu as Space does.
    if (eveniment->key() == Qt::Key_Return || eveniment->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(eveniment);
}

void ButonCont::leaveEvent(QEvent *eveniment)
{
    QAbstractButton::leaveEvent(eveniment);
    emit pesteSchimbat(false);
}

// ---- Page ----

QList<PaginaFirma::ElementMeniu> PaginaFirma::butoaneCont(bool cerePin)
{
    // Each item holds a pointer to a member of MeniuCont rather than a function, so the list can
    // be made without a page; deschideMeniul looks the member up in its own m_cont. The list has
    // five entries with a PIN and four without, the divider included.
    QList<ElementMeniu> e;
    if (cerePin)
        e << ElementMeniu{QStringLiteral("Ieși din cont"), QStringLiteral("system-lock-screen"), false,
                          QKeySequence(Qt::CTRL | Qt::Key_L), &MeniuCont::iesire};
    e << ElementMeniu{QStringLiteral("Schimbă contul"), QStringLiteral("system-users"), false, {}, &MeniuCont::schimbare};
    // An element left at its defaults has an empty title, which deschideMeniul takes for a
    // divider. Its action is a null member pointer and must not be looked up.
    e << ElementMeniu{};
    e << ElementMeniu{QStringLiteral("Adaugă firmă"), QStringLiteral("list-add"), false, {}, &MeniuCont::adaugare};
    e << ElementMeniu{QStringLiteral("Șterge firma"), QStringLiteral("edit-delete"), true, {}, &MeniuCont::stergere};
    return e;
}

QString PaginaFirma::etichetaNume(const QString &nume)
{
    return nume.isEmpty() ? QStringLiteral("Firmă fără nume") : nume;
}

std::function<QWidget *(Retea, SchitaPostare &)> &PaginaFirma::fabricaEditare()
{
    // Made on the first call and handed out by reference, so assigning to the result changes the
    // factory for every page in the process.
    static std::function<QWidget *(Retea, SchitaPostare &)> fabrica = &panouEditareRetea;
    return fabrica;
}

std::function<qint64(QUuid)> &PaginaFirma::numarNecitite()
{
    // Until it is replaced, each business counts as having nothing unread.
    static std::function<qint64(QUuid)> numar = [](QUuid) -> qint64 { return 0; };
    return numar;
}

std::function<void(QObject *, std::function<void()>)> &PaginaFirma::urmaresteNecitite()
{
    // The default never calls back; the badge is then refreshed only when the header is built, at
    // the start and on a change of business.
    static std::function<void(QObject *, std::function<void()>)> urmareste = [](QObject *, std::function<void()>) {};
    return urmareste;
}

// The draft is made in the initialiser list because the memory, the demo and the section views
// built below all refer to it.
PaginaFirma::PaginaFirma(Firma *firma, Legatura<Sectiune> sectiune, MeniuCont cont, bool demo, Navigare &navigare,
                         QWidget *parinte)
    : QWidget(parinte)
    , m_firma(firma)
    , m_sectiune(std::move(sectiune))
    , m_cont(std::move(cont))
    , m_esteDemo(demo)
    , m_navigare(navigare)
    , m_schita(new SchitaPostare(QDateTime::currentDateTime(), this))
{
    // Created before the content, so it lies beneath it. The page has no layout of its own: aseaza
    // gives both their geometry.
    m_fundal = new FundalPuncte(this);
    m_fundal->hide();
    // Everything but the background and the editing panel goes in here, so the blur and the
    // disabling can be applied to this one widget while the panel, its sibling, stays sharp and
    // usable.
    m_continut = new QWidget(this);

    auto *l = new QVBoxLayout(m_continut);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    auto *banda = new QWidget;
    banda->setFixedHeight(60);
    auto *randBanda = new QHBoxLayout(banda);
    randBanda->setContentsMargins(0, 0, 0, 0);
    // The logo and the account button have a holder of their own so that they can be hidden in the
    // settings while the section row stays.
    m_antet = new QWidget;
    auto *randAntet = new QHBoxLayout(m_antet);
    randAntet->setContentsMargins(0, 0, 0, 0);
    randAntet->setSpacing(10);
    m_butonCont = new ButonCont;
    m_butonCont->setObjectName(QStringLiteral("butonCont"));
    // Preferred lets the button shrink to its minimumSizeHint when the band is too narrow for a
    // long name.
    m_butonCont->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    randAntet->addWidget(m_butonCont);
    randBanda->addWidget(m_antet);
    randBanda->addStretch();
    m_meniuSectiuni = new MeniuSectiuni(m_sectiune, {});
    randBanda->addWidget(m_meniuSectiuni, 0, Qt::AlignVCenter);
    auto *cadruBanda = new QVBoxLayout;
    cadruBanda->setContentsMargins(48, 50, 48, 12);
    cadruBanda->addWidget(banda);
    l->addLayout(cadruBanda);

    m_zona = new QVBoxLayout;
    m_zona->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the section's view the height left over by the header band and the
    // footer.
    l->addLayout(m_zona, 1);

    auto *randSubsol = new QHBoxLayout;
    randSubsol->setContentsMargins(48, 10, 48, 22);
    randSubsol->addStretch();
    randSubsol->addWidget(new SubsolAplicatie);
    l->addLayout(randSubsol);

    connect(m_butonCont, &QAbstractButton::clicked, this, &PaginaFirma::comutaMeniul);
    connect(m_butonCont, &ButonCont::pesteSchimbat, this, &PaginaFirma::schimbaPeste);
    // Needs both the account button and the section row, since it also sets the badge.
    construiesteAntetul();
    urmaresteNecitite()(this, [this] { actualizeazaInsigna(); });

    // Without a business the draft is kept under a null id.
    const QUuid id = firma ? firma->idSeif() : QUuid();
    m_memorie = new MemorieCiorna(*m_schita, id, demo, this);
    // The function reads m_firma when it is called, so after setFirma the demo sees the new
    // business without being told.
    m_demo = new DemoPagina(*m_schita, [this] { return m_firma.data(); }, demo, this);
    m_diagnostic = new DiagnosticFirma([this] { return m_firma.data(); }, demo, this);
    if (demo && ComandaDemo::instanta().porneste())
        connect(&ComandaDemo::instanta(), &ComandaDemo::primita, m_demo, &DemoPagina::laComanda);
    m_demo->incarcaFisier();

    connect(m_schita, &SchitaPostare::inEditareChanged, this, &PaginaFirma::laSchimbareEditare);
    // m_sectiuneAratata is still empty here, which equals no section, so this call builds the
    // first view.
    reimprospateazaSectiunea();
}

PaginaFirma::~PaginaFirma()
{
    // The draft dies with the page; what waited to be saved is written first, and the memory
    // goes before the draft it watches.
    m_memorie->salveazaAcum();
    // Qt deletes children in the order they were added, and the draft was added before the memory.
    // Left to that, the draft would go first, so the memory is deleted by hand.
    delete std::exchange(m_memorie, nullptr);
}

// Runs at the start and again for each change of business; the old logo is removed first, as it
// was made for the previous one.
void PaginaFirma::construiesteAntetul()
{
    auto *rand = static_cast<QHBoxLayout *>(m_antet->layout());
    if (m_sigla) {
        rand->removeWidget(m_sigla);
        delete m_sigla;
        m_sigla = nullptr;
    }
    if (m_firma) {
        m_sigla = new SiglaFirma(m_firma, 60);
        rand->insertWidget(0, m_sigla);
        m_butonCont->setNume(etichetaNume(m_firma->nume()));
        // The button is the connection's context, which is what lets setFirma cut every link from
        // the old business to the button with one disconnect.
        connect(m_firma, &Firma::numeChanged, m_butonCont, [this] {
            if (m_firma)
                m_butonCont->setNume(etichetaNume(m_firma->nume()));
        });
    }
    actualizeazaInsigna();
}

void PaginaFirma::actualizeazaInsigna()
{
    // numarNecitite() returns the function and the second pair of brackets calls it. Without a
    // business the badges are left as they are.
    if (m_firma)
        m_meniuSectiuni->setInsigne({{Sectiune::notificari, numarNecitite()(m_firma->idSeif())}});
}

void PaginaFirma::setFirma(Firma *firma)
{
    if (firma == m_firma)
        return;
    // Otherwise a later renaming of the previous business would still reach the button, and going
    // back to it would connect a second time.
    if (m_firma)
        disconnect(m_firma, nullptr, m_butonCont, nullptr);
    m_firma = firma;
    construiesteAntetul();
    m_memorie->schimbaFirma(firma ? firma->idSeif() : QUuid());
    // The cast gives null for any other view and for no view at all. When the settings stay,
    // m_sectiuneAratata stays too, and the refresh below leaves the view in place.
    if (auto *detalii = qobject_cast<DetaliiFirma *>(m_vedere); detalii && firma) {
        // The settings stay on screen for the other business; what was typed there is dropped.
        detalii->setFirma(firma);
    } else {
        // The section's view was made for the previous business.
        m_sectiuneAratata.reset();
    }
    reimprospateazaSectiunea();
    // Comes after m_firma and the memory have been switched, so the demo's file is loaded with the
    // new business current.
    m_demo->incarcaFisier();
}

void PaginaFirma::reimprospateazaSectiunea()
{
    m_meniuSectiuni->reimprospateaza();
    const Sectiune s = m_sectiune.citeste();
    m_antet->setVisible(s != Sectiune::setari);
    // The same section asked for again keeps its view and whatever state it holds. This also makes
    // repeated calls harmless, for instance when writing the section has already led here.
    if (m_sectiuneAratata == s)
        return;
    m_sectiuneAratata = s;
    arataVedereaSectiunii();
}

void PaginaFirma::arataVedereaSectiunii()
{
    // A section's view keeps nothing once another is chosen; the draft stays with the page. A busy
    // section's view takes about as long to take apart as the next one takes to make and show: it
    // goes on a later turn of the loop, once the next one has been shown, not on the same one.
    if (m_vedere) {
        m_zona->removeWidget(m_vedere);
        // Taking the view out of the layout does not hide it; without this it would stay on screen
        // until it is deleted.
        m_vedere->hide();
        QTimer::singleShot(0, m_vedere, &QObject::deleteLater);
        m_vedere = nullptr;
    }
    // Checked after the old view has gone, so a page without a business ends up with an empty area
    // and a null m_vedere.
    if (!m_firma || !m_sectiuneAratata)
        return;
    switch (*m_sectiuneAratata) {
    case Sectiune::postari:
        m_vedere = new PostariMacheta(*m_firma, *m_schita);
        break;
    case Sectiune::calendar: {
        // deschide and republica switch the section, which removes this calendar while its own
        // callback is still running. The deferred deletion above is what keeps it alive until the
        // callback returns.
        auto *calendar = new CalendarCampanii(
            m_firma->idSeif(), m_firma->nume(),
            [this](const PostareCampanie &postare, const Campanie &campanie) { deschide(postare, campanie); },
            [this](const PostareCampanie &postare, const Campanie &campanie) { republica(postare, campanie); }, nullptr,
            nullptr, &m_navigare);
        // Holds a guarded pointer, not the page's: the calendar keeps asking about the business it
        // was made for, and gets no folder once that one is gone.
        calendar->setFolderFirma([firma = QPointer<Firma>(m_firma)] {
            return firma ? Foldere::folderFirma(*firma) : std::nullopt;
        });
        calendar->setFirma(m_firma);
        m_vedere = calendar;
        break;
    }
    case Sectiune::statistici:
        m_vedere = new StatisticiFirma(*m_firma);
        break;
    case Sectiune::reviewuri:
        m_vedere = new ComentariiFirma(*m_firma);
        break;
    case Sectiune::mesaje:
        m_vedere = new MesajeFirma(*m_firma);
        break;
    case Sectiune::setari:
        m_vedere = new DetaliiFirma(m_firma, m_cont, m_esteDemo, ContCorvalina::comun());
        break;
    case Sectiune::notificari: {
        // A row's action switches this page, and its menu, to the entry's section.
        Legatura<Sectiune> sectiune{m_sectiune.citeste, [this](const Sectiune &s) {
                                        // The section is written first because the refresh reads
                                        // it back through citeste.
                                        m_sectiune.scrie(s);
                                        reimprospateazaSectiunea();
                                    }};
        auto *notificari = new NotificariFirma(m_firma->idSeif(), std::move(sectiune), IstoricNotificari::comun());
        // The calendar takes its set-up from the history's current step, which keeps the last one
        // seen once the calendar has been open in this run: the notice's day goes into that step,
        // before the switch, so that it is what the calendar shows and what Back and Forward find.
        connect(notificari, &NotificariFirma::deschideZiuaInCalendar, this, [this](const QDate &zi) {
            m_navigare.modificaCurent([vedere = StareCalendar::vedereZi(zi)](Navigare::Pas &pas) { pas.calendar = vedere; });
        });
        m_vedere = notificari;
        break;
    }
    default:
        // The other sections stand empty until their views are built.
        m_vedere = new QWidget;
        break;
    }
    m_vedere->setObjectName(QStringLiteral("sectiune-") + numeSectiunePagina(*m_sectiuneAratata));
    m_zona->addWidget(m_vedere);
}

void PaginaFirma::deschide(const PostareCampanie &postare, const Campanie &campanie)
{
    if (!m_firma)
        return;
    // The draft is filled before the section changes, so the post view is built on the loaded
    // campaign post.
    m_schita->incarcaDinCampanie(postare, campanie, m_firma->idSeif());
    m_sectiune.scrie(Sectiune::postari);
    reimprospateazaSectiunea();
}

void PaginaFirma::republica(const PostareCampanie &postare, const Campanie &campanie)
{
    if (!m_firma)
        return;
    m_schita->incarcaDinCampanie(postare, campanie, m_firma->idSeif());
    // Done after loading, so the draft ends up with no campaign behind it whatever the load has
    // set. This is the one difference from deschide.
    m_schita->setDinCampanie(std::nullopt);
    m_sectiune.scrie(Sectiune::postari);
    reimprospateazaSectiunea();
}

QFrame *PaginaFirma::meniuDeschis() const
{
    // Closing and deleting are separate steps, so for a moment after the menu closes this can
    // still return the hidden popup; meniu() tells whether it is open.
    return m_popup;
}

void PaginaFirma::comutaMeniul()
{
    if (m_meniu) {
        // Closing runs the popup's callback at once, which clears the flag as well; the two agree,
        // so the order of events does no harm.
        m_meniu = false;
        if (m_popup)
            m_popup->close();
    } else {
        m_meniu = true;
        deschideMeniul();
    }
    m_butonCont->setEvidentiat(m_peste, m_meniu);
}

void PaginaFirma::schimbaPeste(bool peste)
{
    m_peste = peste;
    m_butonCont->setEvidentiat(m_peste, m_meniu);
}

void PaginaFirma::alegeDinMeniu(const std::function<void()> &actiune)
{
    // The menu closes before the action runs: the action may take this page away.
    m_meniu = false;
    if (m_popup)
        m_popup->close();
    m_butonCont->setEvidentiat(m_peste, m_meniu);
    // Nothing may use the page's members after this call, since the action may have deleted the
    // page. An empty function is skipped, as calling one would throw.
    if (actiune)
        actiune();
}

void PaginaFirma::deschideMeniul()
{
    // The popup's callback and the items' handlers may run while the page is being taken down; the
    // guarded pointer lets them see that and do nothing.
    QPointer<PaginaFirma> self(this);
    auto *popup = new PopupCont(this, [self] {
        if (!self)
            return;
        self->m_meniu = false;
        self->m_butonCont->setEvidentiat(self->m_peste, false);
    });
    popup->setObjectName(QStringLiteral("meniuCont"));
    popup->setFixedWidth(220);
    auto *l = new QVBoxLayout(popup);
    l->setContentsMargins(14, 14, 14, 14);
    l->setSpacing(4);
    // Read at each opening, so a changed setting shows the next time the menu is opened.
    const bool cerePin = Setari::instanta().boolean(QStringLiteral("cerePin"));
    for (const ElementMeniu &e : butoaneCont(cerePin)) {
        if (e.titlu.isEmpty()) {
            l->addSpacing(4);
            auto *linie = new QFrame;
            linie->setFrameShape(QFrame::HLine);
            linie->setFrameShadow(QFrame::Plain);
            l->addWidget(linie);
            l->addSpacing(4);
            continue;
        }
        auto *b = new ButonRandMeniu(QIcon::fromTheme(e.pictograma), e.titlu, e.distructiv);
        b->setMinimumHeight(30);
        if (!e.scurtatura.isEmpty()) {
            // The text first: setting it clears a shortcut given before.
            b->setText(e.titlu + QStringLiteral("    ") + e.scurtatura.toString(QKeySequence::NativeText));
            b->setShortcut(e.scurtatura);
        }
        // The function is copied out of m_cont into the handler, so each button carries its own
        // action.
        const auto actiune = m_cont.*(e.actiune);
        connect(b, &QPushButton::clicked, this, [self, actiune] {
            if (self)
                self->alegeDinMeniu(actiune);
        });
        l->addWidget(b);
    }
    m_popup = popup;
    popup->adjustSize();
    // Sized first, then placed under the account button, left edges in line and 4 pixels apart. A
    // popup is a window, hence the global coordinates.
    popup->move(m_butonCont->mapToGlobal(QPoint(0, m_butonCont->height() + 4)));
    popup->show();
    // Focus on the first item makes the menu usable from the keyboard at once.
    if (auto *primul = popup->findChild<QPushButton *>())
        primul->setFocus(Qt::PopupFocusReason);
}

void PaginaFirma::laSchimbareEditare()
{
    const std::optional<Retea> retea = m_schita->inEditare();
    // The old panel goes in either case: going straight from one network to another replaces it,
    // and closing only removes it.
    if (m_panou) {
        m_panou->hide();
        m_panou->deleteLater();
        m_panou = nullptr;
    }
    if (retea) {
        auto *blur = new QGraphicsBlurEffect(m_continut);
        blur->setBlurRadius(20);
        // The widget owns its effect and deletes the one set before, so repeating this or passing
        // null on closing leaves none behind.
        m_continut->setGraphicsEffect(blur);
        // The blur only changes the look; disabling is what stops clicks and keys from reaching
        // the page behind the panel.
        m_continut->setEnabled(false);
        m_fundal->show();
        m_fundal->lower();
        if (const auto &fabrica = fabricaEditare())
            m_panou = fabrica(*retea, *m_schita);
        if (m_panou) {
            // Setting a parent hides a widget, so show() has to come after it, and raise() puts
            // the panel above the blurred content.
            m_panou->setParent(this);
            m_panou->show();
            m_panou->raise();
            m_panou->setFocus(Qt::OtherFocusReason);
        }
    } else {
        m_continut->setGraphicsEffect(nullptr);
        m_continut->setEnabled(true);
        m_fundal->hide();
    }
    // The panel is in no layout, so a new one has to be placed by hand here and not just at the
    // next resize.
    aseaza();
}

void PaginaFirma::aseaza()
{
    m_fundal->setGeometry(rect());
    m_continut->setGeometry(rect());
    if (m_panou) {
        // The size hint, grown to the panel's minimum and then cut to the page. A hint of 900 x
        // 700 in a page of 800 x 1000 becomes 800 x 700 and is placed at (0, 150).
        const QSize s = m_panou->sizeHint().expandedTo(m_panou->minimumSize()).boundedTo(size());
        m_panou->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    }
}

void PaginaFirma::resizeEvent(QResizeEvent *eveniment)
{
    QWidget::resizeEvent(eveniment);
    // No layout does this for the page, so its background, content and panel follow a new size
    // only through this call.
    aseaza();
}

// Qt also sends this when a parent or the whole window is hidden, so the draft is written then
// too.
void PaginaFirma::hideEvent(QHideEvent *eveniment)
{
    // The page goes away (another screen, another business): nothing typed is left waiting.
    if (m_memorie)
        m_memorie->salveazaAcum();
    QWidget::hideEvent(eveniment);
}

#include "moc_paginafirma.cpp"
