/*
 * Builds one network's row once, in the constructor, and refreshes it afterwards whenever
 * StareRetele or its connection state signals a change. Each refresh goes through actualizeaza:
 * calculeaza turns the shared state into a plain Stare, the fixed widgets take their look from it,
 * and reconstruiesteTextele remakes the lines under the name if their content differs from the
 * last time. Clicks, ticks and menu picks go straight to StareRetele, and the card is redrawn only
 * when a signal comes back. The identity area also acts as a link, handled in eventFilter while
 * m_legatura holds an address.
 */
#include "connections/views/cardretea.h"

#include "connections/stareretele.h"
#include "connections/views/manertragere.h"
#include "notifications/stareconexiuni.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/paginisiprofiluri.h"
#include "server/pinterest.h"
#include "style/butonpower.h"
#include "style/sigla.h"
#include "style/starecheie.h"
#include "style/sticlainteractiva.h"
#include "style/tema.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The network's logo, drawn the first time it is painted: most cards start below the fold and
// reading twelve drawings up front would hold up the window's first appearance.
class SiglaCardRetea : public QWidget
{
public:
    SiglaCardRetea(Retea retea, QWidget *parinte)
        : QWidget(parinte)
        , m_retea(retea)
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double scara = devicePixelRatioF();
        // The drawing is kept together with the scale it was made for, so a move to a screen with
        // another pixel ratio makes it again instead of stretching the old one.
        if (m_imagine.isNull() || m_scara != scara) {
            m_scara = scara;
            m_imagine = Sigla::reteaInCadru(m_retea, 40, scara);
        }
        QPainter p(this);
        // Measured in widget units, not in pixels: at ratio 2 an 80-pixel drawing counts as 40,
        // which gives an offset of (40 - 40) / 2 = 0.
        const QSizeF marime = m_imagine.deviceIndependentSize();
        p.drawPixmap(QPointF((width() - marime.width()) / 2, (height() - marime.height()) / 2), m_imagine);
    }

private:
    Retea m_retea;
    double m_scara = 0;
    QPixmap m_imagine;
};

QLabel *etichetaCard(const QString &text, int pixeli, QFont::Weight greutate, const QColor &culoare, QWidget *parinte)
{
    auto *l = new QLabel(text, parinte);
    // Names come from the networks: never read as markup.
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPixelSize(pixeli);
    f.setWeight(greutate);
    l->setFont(f);
    // The colour is set through the palette's WindowText role, which a plain-text label draws
    // with, so no style sheet is needed.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, culoare);
    l->setPalette(p);
    return l;
}

// Buttons and menu entries read "&" as a shortcut mark; names from the networks are shown as typed.
QString faraScurtaturaCard(QString text)
{
    // "A & B" becomes "A && B", which Qt draws as "A & B"; left single, the sign would vanish and
    // could underline a letter.
    return text.replace(u'&', QStringLiteral("&&"));
}

QToolButton *meniuCard(const QString &titlu, QWidget *parinte)
{
    auto *b = new QToolButton(parinte);
    b->setText(titlu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // setMenu does not take ownership, so the menu is made a child of the button and goes with it
    // when the texts are rebuilt.
    b->setMenu(new QMenu(b));
    return b;
}

} // namespace

CardRetea::CardRetea(Retea retea, StareRetele &stare, QWidget *parinte)
    : QWidget(parinte)
    , m_retea(retea)
    , m_stare(stare)
{
    setObjectName(QStringLiteral("card-") + rawValue(retea));
    // The glass itself stays at least 520 wide; with 14 on each side the widget needs 548.
    setMinimumWidth(520 + 2 * margineLaterala);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The right-hand colour is only a start value; actualizeaza replaces it before the constructor
    // ends.
    m_sticla = new SticlaInteractiva(this, culoare(retea), ButonPower::culoare(false, true),
                                     QMarginsF(margineLaterala, margineVerticala, margineLaterala, margineVerticala));

    auto *rand = new QHBoxLayout(this);
    // The content starts at the edge of the glass, and keeps 14 more on the right: 14 + 14 = 28
    // from the widget's edge.
    rand->setContentsMargins(margineLaterala, margineVerticala, margineLaterala + 14, margineVerticala);
    rand->setSpacing(16);

    m_identitate = new QWidget(this);
    // The identity area is a plain widget without a click signal, so its mouse and key events are
    // caught in eventFilter.
    m_identitate->installEventFilter(this);
    auto *identitate = new QHBoxLayout(m_identitate);
    identitate->setContentsMargins(18, 12, 0, 12);
    identitate->setSpacing(16);
    m_sigla = new SiglaCardRetea(retea, m_identitate);
    identitate->addWidget(m_sigla, 0, Qt::AlignVCenter);

    m_texte = new QWidget(m_identitate);
    m_stivaTexte = new QVBoxLayout(m_texte);
    m_stivaTexte->setContentsMargins(0, 0, 0, 0);
    m_stivaTexte->setSpacing(3);
    // The name must stay the first item of this stack: reconstruiesteTextele clears from index 1
    // on and leaves index 0 alone.
    m_nume = etichetaCard(nume(retea), 13, QFont::Normal, Tema::textSecundar().rezolva(true), m_texte);
    m_stivaTexte->addWidget(m_nume);
    identitate->addWidget(m_texte, 1, Qt::AlignVCenter);
    rand->addWidget(m_identitate, 1);

    m_maner = new ManerTragere(this);
    // The handle reports only distances and steps; the card adds which network they concern. The
    // release carries no network and is passed on as it is.
    connect(m_maner, &ManerTragere::trage, this, [this](double t) { emit trage(m_retea, t); });
    connect(m_maner, &ManerTragere::lasa, this, &CardRetea::lasa);
    connect(m_maner, &ManerTragere::muta, this, [this](int pas) { emit muta(m_retea, pas); });
    rand->addWidget(m_maner, 0, Qt::AlignVCenter);

    m_power = new ButonPower(this);
    m_power->setObjectName(QStringLiteral("power"));
    connect(m_power, &QAbstractButton::clicked, this, [this] { m_stare.comuta(m_retea); });
    rand->addWidget(m_power, 0, Qt::AlignVCenter);

    // This group stands in the power button's place while the network is being connected;
    // actualizeaza shows one of the two and hides the other.
    m_asteptare = new QWidget(this);
    m_asteptare->setFixedHeight(44);
    auto *asteptare = new QHBoxLayout(m_asteptare);
    asteptare->setContentsMargins(0, 0, 0, 0);
    asteptare->setSpacing(10);
    auto *progres = new QProgressBar(m_asteptare);
    // An equal minimum and maximum turn the bar into a busy indicator with no percentage.
    progres->setRange(0, 0);
    progres->setTextVisible(false);
    progres->setFixedSize(44, 6);
    asteptare->addWidget(progres, 0, Qt::AlignVCenter);
    m_renunta = new QPushButton(QStringLiteral("Renunță"), m_asteptare);
    m_renunta->setObjectName(QStringLiteral("renunta"));
    m_renunta->setFlat(true);
    // No network is named here: the state holds at most one connection in progress, and this
    // button is shown only on that network's card.
    connect(m_renunta, &QPushButton::clicked, this, [this] { m_stare.renunta(); });
    asteptare->addWidget(m_renunta, 0, Qt::AlignVCenter);
    rand->addWidget(m_asteptare, 0, Qt::AlignVCenter);

    connect(&m_stare, &StareRetele::schimbat, this, &CardRetea::actualizeaza);
    connect(&m_stare.stareConexiuni(), &StareConexiuni::peSchimbat, this, &CardRetea::actualizeaza);
    // The first fill comes last, because it touches the glass, the handle, the power button and
    // the waiting group, which must all exist by then.
    actualizeaza();
}

// Matches on a piece of the sentence, case included, so a differently worded approval message
// passes through unchanged. The caller keeps the original for the tooltip.
QString CardRetea::textProblema(const QString &problema)
{
    return problema.contains(QStringLiteral("aprobat")) ? QStringLiteral("În așteptarea aprobării Google") : problema;
}

// An empty optional, an "http" address and an "https" one without a host all give nullopt, which
// makes the identity area lose its link.
std::optional<QUrl> CardRetea::legaturaSigura(const std::optional<QUrl> &adresa)
{
    // Addresses come from what the networks returned: only a web page of their own is opened.
    if (!adresa || !adresa->isValid() || adresa->scheme() != QLatin1String("https") || adresa->host().isEmpty())
        return std::nullopt;
    return adresa;
}

// Static and fed only by its arguments, so the decisions can be worked out without building a
// card.
CardRetea::Stare CardRetea::calculeaza(Retea retea, const StareRetele &stare)
{
    Stare s;
    s.conectata = stare.conectate().contains(retea);
    s.conectabila = stare.esteConectabila(retea);
    // With nothing in progress the optional is empty and the comparison is false. The next field
    // is true for this network too, not only for the others.
    s.inCurs = stare.inCurs() == retea;
    s.altaInCurs = stare.inCurs().has_value();
    if (stare.conturi().contains(retea))
        s.eticheta = stare.conturi().value(retea);
    // The page menu is for a connected Facebook that has no account label yet while there are
    // pages to choose from. As soon as a label exists, the card goes back to the usual status
    // line.
    s.meniuPagini = retea == Retea::facebook && s.conectata && !s.eticheta && !stare.pagini().isEmpty();
    if (s.conectata) {
        s.textStare = s.eticheta.value_or(QStringLiteral("Conectat"));
        s.stareLuminoasa = true;
    } else {
        s.textStare = s.conectabila ? QStringLiteral("Neconectat") : QStringLiteral("În curând");
    }
    // A problem is taken up only while the connected network has no account label; with a label,
    // the status line shows the account and this text stays empty.
    if (s.conectata && !s.eticheta && stare.probleme().contains(retea)) {
        s.indiciuProblema = stare.probleme().value(retea);
        s.problema = textProblema(s.indiciuProblema);
    }
    // A connected network counts as available even if it can no longer be newly connected, so its
    // button keeps the colour of a working one. actualizeaza passes the same pair to setStare.
    s.culoareDreapta = ButonPower::culoare(s.conectata, s.conectata || s.conectabila);
    return s;
}

void CardRetea::actualizeaza()
{
    const Stare s = calculeaza(m_retea, m_stare);
    m_sticla->setNuante(culoare(m_retea), s.culoareDreapta);
    m_maner->setVisible(m_stare.ordine() == OrdineRetele::Mod::manual);
    m_maner->setTras(m_stare.tragere().trasa == m_retea);
    m_asteptare->setVisible(s.inCurs);
    m_power->setVisible(!s.inCurs);
    m_power->setStare(s.conectata, s.conectata || s.conectabila);
    // While any connection is in progress the button is disabled on every card, so no other
    // network can be connected or disconnected from here meanwhile.
    m_power->setEnabled(!s.altaInCurs);
    m_power->setToolTip((s.conectata ? QStringLiteral("Deconectează ") : QStringLiteral("Conectează ")) + nume(m_retea));
    m_power->setAccessibleName(m_power->toolTip());

    const QUuid id = m_stare.idSeif();
    // Without a vault id there is no profile to look up. The link decides the cursor, tooltip and
    // focus below, and whether eventFilter reacts at all.
    m_legatura = id.isNull() ? std::nullopt : legaturaSigura(Conturi::adresaProfil(id, m_retea));
    m_identitate->setCursor(m_legatura ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_identitate->setToolTip(m_legatura ? QStringLiteral("Deschide ") + nume(m_retea) + QStringLiteral(" în browser")
                                        : QString());
    // The area joins the Tab order only when Return and Space have something to open.
    m_identitate->setFocusPolicy(m_legatura ? Qt::TabFocus : Qt::NoFocus);
    reconstruiesteTextele(s);
}

// Works in two halves: it first gathers what the lines would show into a signature and stops if
// that equals the last one, then rebuilds. The early stop keeps an open menu or a focused tick box
// alive through unrelated changes. Anything new shown here must also enter the signature, or its
// changes would not appear.
void CardRetea::reconstruiesteTextele(const Stare &s)
{
    const QUuid id = m_stare.idSeif();
    QStringList semnatura{s.textStare, QString::number(s.meniuPagini), s.problema.value_or(QString()), s.indiciuProblema};
    QList<PanouPinterest> panouri;
    std::optional<PanouPinterest> panouAles;
    if (s.meniuPagini) {
        for (const PaginaFacebook &p : m_stare.pagini())
            semnatura << p.id << p.nume;
    } else {
        // One page leaves nothing to choose, so the tick boxes start at two. The same condition
        // stands in the building half; the two must change together.
        if (m_retea == Retea::facebook && s.conectata && m_stare.paginiBifate().size() >= 2)
            for (const PaginaPublicare &p : m_stare.paginiBifate())
                semnatura << p.id << p.nume << QString::number(p.aleasa);
        if (m_retea == Retea::pinterest && s.conectata && !id.isNull()) {
            // Read once into locals, so the signature and the menu describe the same boards. For
            // other networks the list stays empty, and the later size test is enough.
            panouri = Conturi::panouriPinterest(id);
            panouAles = Conturi::panouPinterestAles(id);
            if (panouri.size() >= 2) {
                for (const PanouPinterest &p : std::as_const(panouri))
                    semnatura << p.id << p.nume;
                semnatura << (panouAles ? panouAles->id : QString());
            }
        }
        if (m_retea == Retea::googleBusiness && s.conectata && m_stare.profiluriGoogle().size() >= 2)
            for (const ProfilGoogle &p : m_stare.profiluriGoogle())
                semnatura << p.id << p.nume << QString::number(p.ales);
    }
    std::optional<ConexiuneServer> raport;
    if (s.conectata && !s.meniuPagini && !id.isNull())
        raport = m_stare.stareConexiuni().conexiunea(id, m_retea);
    // A missing expiry is written as -1. The fixed format matters: the default one would turn both
    // 1700000000 and 1700000900 into "1.7e+09" and hide the change.
    if (raport)
        semnatura << QString::number(raport->ok) << raport->problema.value_or(QString())
                  << QString::number(raport->expiraLa.value_or(-1), 'f', 0);
    // The control character keeps the borders between parts: without it "ab", "c" and "a", "bc"
    // would give the same key.
    const QString cheie = semnatura.join(QChar(0x1f));
    if (cheie == m_semnatura)
        return;
    m_semnatura = cheie;

    // Everything under the name is made again; the name stays.
    while (m_stivaTexte->count() > 1) {
        // Each removal shifts the rest up, so index 1 is the next one until only the name is left.
        // takeAt hands over the layout item, which is deleted below apart from its widget.
        QLayoutItem *element = m_stivaTexte->takeAt(1);
        if (QWidget *w = element->widget()) {
            // Gone from sight now, not only once the event loop deletes it.
            w->hide();
            // Deletion waits for the event loop, because a tick or a menu pick in one of these
            // widgets may be what led to this rebuild.
            w->deleteLater();
        }
        delete element;
    }
    const QColor luminos = hartie();
    const QColor stins = Tema::textSecundar().rezolva(true);

    if (s.meniuPagini) {
        QToolButton *meniu = meniuCard(QStringLiteral("Alege pagina"), m_texte);
        meniu->setObjectName(QStringLiteral("alegePagina"));
        for (const PaginaFacebook &p : m_stare.pagini()) {
            QAction *a = meniu->menu()->addAction(faraScurtaturaCard(p.nume));
            // The page is captured by value, as the list in the state may have changed by the time
            // the entry is picked.
            connect(a, &QAction::triggered, this, [this, p] { m_stare.alegePagina(p); });
        }
        m_stivaTexte->addWidget(meniu, 0, Qt::AlignLeft);
        // While the page menu shows, the status line, the server's report and the problem text are
        // all left out.
        return;
    }

    QLabel *stare = etichetaCard(s.textStare, 16, QFont::DemiBold, s.stareLuminoasa ? luminos : stins, m_texte);
    stare->setObjectName(QStringLiteral("stare"));
    m_stivaTexte->addWidget(stare);

    // Shared by Facebook pages and Google profiles: the elements need only an id and a name, while
    // the two functions say whether one is ticked and what a tick does.
    const auto bife = [this, &luminos](const auto &lista, auto bifat, auto actiune) {
        auto *grup = new QWidget(m_texte);
        auto *stiva = new QVBoxLayout(grup);
        stiva->setContentsMargins(0, 6, 0, 0);
        stiva->setSpacing(6);
        for (const auto &element : lista) {
            auto *c = new QCheckBox(faraScurtaturaCard(element.nume), grup);
            QPalette p = c->palette();
            p.setColor(QPalette::WindowText, luminos);
            c->setPalette(p);
            // Set before the signal is connected, so filling in the present choice does not report
            // it back as a user's tick.
            c->setChecked(bifat(element));
            const QString idElement = element.id;
            connect(c, &QCheckBox::toggled, this, [actiune, idElement](bool nou) { actiune(idElement, nou); });
            stiva->addWidget(c);
        }
        m_stivaTexte->addWidget(grup);
    };
    if (m_retea == Retea::facebook && s.conectata && m_stare.paginiBifate().size() >= 2)
        bife(m_stare.paginiBifate(), [](const PaginaPublicare &p) { return p.aleasa; },
             [this](const QString &idPagina, bool nou) { m_stare.bifeazaPagina(idPagina, nou); });
    if (panouri.size() >= 2) {
        QToolButton *meniu = meniuCard(QStringLiteral("Panou: ") + faraScurtaturaCard(panouAles ? panouAles->nume : QStringLiteral("alege")),
                                       m_texte);
        meniu->setObjectName(QStringLiteral("panou"));
        for (const PanouPinterest &p : std::as_const(panouri)) {
            QAction *a = meniu->menu()->addAction(faraScurtaturaCard(p.nume));
            connect(a, &QAction::triggered, this, [this, p] { m_stare.alegePanou(p); });
        }
        // The wrapper gives the six points above the button. It is a widget and not a bare layout
        // because the clearing loop removes only items that hold a widget.
        auto *loc = new QWidget(m_texte);
        auto *l = new QVBoxLayout(loc);
        l->setContentsMargins(0, 6, 0, 0);
        l->addWidget(meniu, 0, Qt::AlignLeft);
        m_stivaTexte->addWidget(loc);
    }
    if (m_retea == Retea::googleBusiness && s.conectata && m_stare.profiluriGoogle().size() >= 2)
        bife(m_stare.profiluriGoogle(), [](const ProfilGoogle &p) { return p.ales; },
             [this](const QString &idProfil, bool nou) { m_stare.bifeazaProfil(idProfil, nou); });
    if (raport) {
        auto *cheie = new StareCheie(m_texte);
        cheie->setConexiune(raport);
        m_stivaTexte->addWidget(cheie);
    }
    if (s.problema) {
        QLabel *problema = etichetaCard(*s.problema, 11, QFont::Normal, QColor(243, 161, 73), m_texte);
        problema->setObjectName(QStringLiteral("problema"));
        // The tooltip carries the sentence as received, which matters when textProblema replaced
        // it with the shorter one.
        problema->setToolTip(s.indiciuProblema);
        m_stivaTexte->addWidget(problema);
    }
}

bool CardRetea::eventFilter(QObject *obiect, QEvent *eveniment)
{
    if (obiect == m_identitate && m_legatura) {
        // The release must fall inside the area, so pressing, sliding out and letting go opens
        // nothing.
        const bool clic = eveniment->type() == QEvent::MouseButtonRelease &&
                          static_cast<QMouseEvent *>(eveniment)->button() == Qt::LeftButton &&
                          m_identitate->rect().contains(static_cast<QMouseEvent *>(eveniment)->position().toPoint());
        const bool tasta = eveniment->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent *>(eveniment)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent *>(eveniment)->key() == Qt::Key_Space);
        // A handled event stops here; everything else, and every event while there is no link,
        // goes on to the base class.
        if (clic || tasta) {
            QDesktopServices::openUrl(*m_legatura);
            return true;
        }
    }
    return QWidget::eventFilter(obiect, eveniment);
}

#include "moc_cardretea.cpp"
