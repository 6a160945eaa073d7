/*
 * Shows the guide in two parts: a side bar with the search field and a row for each chapter, and a
 * scrolled page holding either the chapters in one long column or the results of a search. The
 * text of the field decides which of the two is shown, while the chapter being read lives in the
 * settings and decides which row is lit. A click on a row or on a result's label clears the
 * search, makes that chapter the target and scrolls to it. Scrolling by the reader works the other
 * way: the titles are measured, and the chapter read is worked out from them and stored. Chapters
 * are built gradually, so whatever needs a chapter's place must first build those still waiting.
 */
#include "help/views/fereastraajutor.h"

#include "style/estomparederulare.h"

#include "help/lecturaajutor.h"
#include "help/textajutor.h"
#include "help/views/vedersectiune.h"
#include "platform/setari.h"
#include "server/demo.h"
#include "style/fereastradespre.h"
#include "style/tema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QFontMetricsF>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

namespace {

// Text of the lit row: a dark brown, because that row is filled with the accent colour while the
// others keep hartie() on the dark side bar.
const QColor &textRandAles()
{
    static const QColor culoare(42, 24, 6);
    return culoare;
}

QColor albCuOpacitate(double opacitate)
{
    QColor c(Qt::white);
    c.setAlphaF(opacitate);
    return c;
}

// A chapter row: a capsule that lights up in the accent colour when the chapter is the one read.
class RandCapitolAjutor : public QAbstractButton
{
public:
    explicit RandCapitolAjutor(const QString &titlu, QWidget *parinte = nullptr)
        : QAbstractButton(parinte)
    {
        setText(titlu);
        setCheckable(true);
        // The rows do not exclude each other: with text in the search field none is lit, and an
        // exclusive group would not let its last checked button go. actualizeazaRandurile() sets
        // each row instead.
        setAutoExclusive(false);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }

    // Room for the title whole in the bold face it takes when it is the one read.
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(VederSectiune::fontSistem(14, QFont::DemiBold, 0.8));
        // The 2 * 16 matches the side margins paintEvent() leaves, and 2 more are spare. A title
        // 210.3 wide gives 211 + 32 + 2 = 245; one 150 wide gives 184 and is raised to 200.
        return {std::max(200, int(std::ceil(fm.horizontalAdvance(text()))) + 2 * 16 + 2), 40};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so that the one pixel wide focus rim falls on whole pixels
        // and is not cut off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(TextAjutor::accentAjutor());
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        } else if (underMouse() || isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(albCuOpacitate(0.05));
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        if (hasFocus()) {
            p.setPen(QPen(albCuOpacitate(0.5), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        p.setFont(VederSectiune::fontSistem(14, isChecked() ? QFont::DemiBold : QFont::Normal, 0.8));
        p.setPen(isChecked() ? textRandAles() : hartie());
        const QRect loc = rect().adjusted(16, 0, -16, 0);
        p.drawText(loc, Qt::AlignVCenter | Qt::AlignLeft,
                   p.fontMetrics().elidedText(text(), Qt::ElideRight, loc.width()));
    }
};

// The capsule behind the search field, with an accent rim while the field has the focus.
class FundalCautareAjutor : public QWidget
{
public:
    explicit FundalCautareAjutor(QLineEdit *camp, QWidget *parinte = nullptr)
        : QWidget(parinte)
        , m_camp(camp)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor rama = TextAjutor::accentAjutor();
        rama.setAlphaF(0.8);
        p.setBrush(albCuOpacitate(0.06));
        // Nothing in this widget notices the focus moving: the repaint that changes the rim is
        // asked for by FereastraAjutor::eventFilter(), which watches the field.
        p.setPen(QPen(m_camp && m_camp->hasFocus() ? rama : albCuOpacitate(0.08), 1));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }

private:
    QPointer<QLineEdit> m_camp;
};

QPixmap lupaAjutor()
{
    // The pixmap is sized in device pixels and then told its ratio, so the drawing below stays in
    // a 16 by 16 space. At a ratio of 2 it holds 32 by 32 pixels and the lines stay sharp.
    QPixmap pixmap(QSize(16, 16) * qApp->devicePixelRatio());
    pixmap.setDevicePixelRatio(qApp->devicePixelRatio());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Tema::textSecundar().rezolva(true), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(1.5, 1.5, 9.5, 9.5));
    p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    return pixmap;
}

QIcon iconStergereAjutor()
{
    QPixmap pixmap(QSize(16, 16) * qApp->devicePixelRatio());
    pixmap.setDevicePixelRatio(qApp->devicePixelRatio());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tema::textSecundar().rezolva(true));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    // Clear mode erases instead of painting: the cross is cut out of the disc and the capsule
    // shows through, so the pen's black is never seen.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
    return QIcon(pixmap);
}

QLabel *etichetaAjutor(const QString &text, const QFont &font, const QColor &culoare)
{
    auto *l = new QLabel(text);
    // Plain text, so that a title with characters that look like HTML is shown as written and not
    // read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, culoare);
    l->setPalette(paleta);
    return l;
}

} // namespace

FereastraAjutor::FereastraAjutor(QWidget *parinte)
    : FereastraAjutor(GhidAjutor::comun(), Intarzieri{}, parinte)
{
}

FereastraAjutor::FereastraAjutor(const GhidAjutor &ghid, Intarzieri intarzieri, QWidget *parinte)
    : QWidget(parinte)
    , m_ghid(ghid)
    , m_intarzieri(intarzieri)
{
    setMinimumSize(860, 560);
    setAutoFillBackground(true);
    QPalette paleta = Tema::paletaIntunecata(palette());
    paleta.setColor(QPalette::Window, Tema::fundal().rezolva(true));
    paleta.setColor(QPalette::WindowText, hartie());
    setPalette(paleta);

    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(0);
    // The side bar has to come first: it creates m_campCautare, which masoaraPozitiile() reads
    // through cautareActiva() once the page's scroll bar starts to move.
    rand->addWidget(construiesteBaraLaterala());
    // The platform's faint separator line, at 0.4 of its strength.
    auto *separator = new QWidget;
    separator->setFixedWidth(1);
    separator->setAutoFillBackground(true);
    QPalette linie = separator->palette();
    linie.setColor(QPalette::Window, albCuOpacitate(0.4 * 0.25));
    separator->setPalette(linie);
    rand->addWidget(separator);
    rand->addWidget(construiestePagina(), 1);

    // Typing, setCautare() and the clear button all arrive here. The results are built before
    // actualizeazaModul() shows them, so the list does not appear with the rows of the previous
    // query.
    connect(m_campCautare, &QLineEdit::textChanged, this, [this] {
        m_butonStergere->setVisible(!m_campCautare->text().isEmpty());
        reconstruiesteRezultatele();
        actualizeazaModul();
        actualizeazaRandurile();
    });
    // The chapter read is kept in the settings and not in a member, so the rows follow that key
    // even when the change did not start in this window.
    connect(&Setari::instanta(), &Setari::schimbat, this, [this](const QString &cheie) {
        if (cheie == LecturaAjutor::cheieCapitol())
            actualizeazaRandurile();
    });
    // The field has not changed yet, so the first mode and the first lit row are set directly.
    actualizeazaModul();
    actualizeazaRandurile();
}

QWidget *FereastraAjutor::construiesteBaraLaterala()
{
    auto *bara = new QWidget;
    bara->setObjectName(QStringLiteral("baraLateralaAjutor"));
    bara->setFixedWidth(280);
    bara->setAutoFillBackground(true);
    QPalette paleta = bara->palette();
    paleta.setColor(QPalette::Window, Tema::fundalLateral().rezolva(true));
    bara->setPalette(paleta);

    auto *coloana = new QVBoxLayout(bara);
    coloana->setContentsMargins(24, 52, 24, 0);
    coloana->setSpacing(22);

    auto *antet = new QVBoxLayout;
    antet->setSpacing(6);
    QFont titlu = fontAfacad(28, QFont::DemiBold);
    titlu.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    antet->addWidget(etichetaAjutor(QStringLiteral("Ajutor"), titlu, hartie()));
    QLabel *versiune = etichetaAjutor(QStringLiteral("Corvalina Dezido ") + QCoreApplication::applicationVersion(),
                                      VederSectiune::fontSistem(13, QFont::Medium, 0.8),
                                      Tema::textSecundar().rezolva(true));
    versiune->setObjectName(QStringLiteral("versiuneAjutor"));
    antet->addWidget(versiune);
    coloana->addLayout(antet);

    m_campCautare = new QLineEdit;
    m_campCautare->setObjectName(QStringLiteral("cautareAjutor"));
    m_campCautare->setPlaceholderText(QStringLiteral("Caută în ghid"));
    m_campCautare->setFrame(false);
    m_campCautare->setFont(VederSectiune::fontSistem(14, QFont::Normal, 0.8));
    m_campCautare->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                                     .arg(hartie().name()));
    QPalette paletaCamp = m_campCautare->palette();
    paletaCamp.setColor(QPalette::PlaceholderText, Tema::textSecundar().rezolva(true));
    m_campCautare->setPalette(paletaCamp);
    m_campCautare->installEventFilter(this);
    m_campFundal = new FundalCautareAjutor(m_campCautare);
    m_campFundal->setFixedHeight(42);
    auto *campRand = new QHBoxLayout(m_campFundal);
    campRand->setContentsMargins(16, 0, 16, 0);
    campRand->setSpacing(10);
    auto *lupa = new QLabel;
    lupa->setPixmap(lupaAjutor());
    campRand->addWidget(lupa);
    campRand->addWidget(m_campCautare, 1);
    m_butonStergere = new QToolButton;
    m_butonStergere->setObjectName(QStringLiteral("stergeCautareaAjutor"));
    m_butonStergere->setIcon(iconStergereAjutor());
    m_butonStergere->setAutoRaise(true);
    m_butonStergere->setToolTip(QStringLiteral("Șterge căutarea"));
    m_butonStergere->setAccessibleName(QStringLiteral("Șterge căutarea"));
    m_butonStergere->setCursor(Qt::ArrowCursor);
    m_butonStergere->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_butonStergere->setVisible(false);
    // Clearing runs the textChanged handler, which hides this button; the focus then goes back to
    // the field so that typing can go on.
    connect(m_butonStergere, &QToolButton::clicked, m_campCautare, [this] {
        m_campCautare->clear();
        m_campCautare->setFocus();
    });
    campRand->addWidget(m_butonStergere);
    coloana->addWidget(m_campFundal);

    auto *lista = new QVBoxLayout;
    lista->setSpacing(4);
    for (const GhidAjutor::Capitol &capitol : m_ghid.capitole()) {
        auto *randCapitol = new RandCapitolAjutor(TextAjutor::titluFaraNumar(capitol.titlu));
        randCapitol->setToolTip(TextAjutor::titluFaraNumar(capitol.titlu));
        // The click handler keeps a pointer into the guide's chapter list, so that list must stay
        // in place for as long as the row exists.
        const GhidAjutor::Capitol *c = &capitol;
        connect(randCapitol, &QAbstractButton::clicked, this, [this, c] {
            mergiLaCapitol(*c);
            actualizeazaRandurile(); // a click toggles the check; the chapter decides it
        });
        lista->addWidget(randCapitol);
        // The order matters: actualizeazaRandurile() pairs row i with chapter i of the guide.
        m_randuri.append(randCapitol);
    }
    coloana->addLayout(lista);
    coloana->addStretch(1);
    // The side bar widens for a chapter title longer than its usual width allows.
    int latimeRanduri = 0;
    for (const QAbstractButton *r : std::as_const(m_randuri))
        latimeRanduri = std::max(latimeRanduri, r->sizeHint().width());
    // Twice 24 is the column's side margins. A widest row of 232 still fits in 280; one of 260
    // makes the bar 308 wide.
    bara->setFixedWidth(std::max(280, latimeRanduri + 2 * 24));

    QLabel *contact = etichetaAjutor(
        QStringLiteral("Nu găsești? Scrie la Corvalina Studio, de pe corvalina-studio.ro."),
        VederSectiune::fontSistem(13, QFont::Normal, 0.8), Tema::textSecundar().rezolva(true));
    contact->setWordWrap(true);
    coloana->addWidget(contact);

    auto *drepturi = new QWidget;
    auto *blocDrepturi = new QVBoxLayout(drepturi);
    blocDrepturi->setContentsMargins(0, 0, 0, 28);
    blocDrepturi->setSpacing(0);
    auto *linie = new QWidget;
    linie->setFixedHeight(1);
    linie->setAutoFillBackground(true);
    QPalette paletaLinie = linie->palette();
    paletaLinie.setColor(QPalette::Window, albCuOpacitate(0.08));
    linie->setPalette(paletaLinie);
    blocDrepturi->addWidget(linie);
    blocDrepturi->addSpacing(18);
    QLabel *copyright = etichetaAjutor(FereastraDespre::drepturi(),
                                       VederSectiune::fontSistem(13, QFont::Normal, 0.8),
                                       Tema::textSecundar().rezolva(true));
    copyright->setObjectName(QStringLiteral("drepturiAjutor"));
    copyright->setWordWrap(true);
    blocDrepturi->addWidget(copyright);
    coloana->addWidget(drepturi);
    return bara;
}

QWidget *FereastraAjutor::construiestePagina()
{
    m_pagina = new QScrollArea;
    m_pagina->setObjectName(QStringLiteral("paginaAjutor"));
    m_pagina->setFrameShape(QFrame::NoFrame);
    m_pagina->setWidgetResizable(true);
    m_pagina->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is hidden but still at work: its value moves the page, is what the glide animates,
    // and its valueChanged starts the measuring of the titles.
    m_pagina->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pagina->viewport()->setAutoFillBackground(false);

    m_continut = new QWidget;
    m_continut->setAutoFillBackground(false);
    auto *margini = new QHBoxLayout(m_continut);
    margini->setSpacing(0);
    auto *coloana = new QWidget;
    coloana->setMaximumWidth(720);
    auto *stiva = new QVBoxLayout(coloana);
    stiva->setContentsMargins(0, 0, 0, 0);
    stiva->setSpacing(0);
    // The column takes the available width up to its limit of 720, and the rest goes to the
    // stretch after it, so the text stays at the left on a wide window.
    margini->addWidget(coloana, 1);
    margini->addStretch(0);

    m_lectura = new QWidget;
    m_capitole = new QVBoxLayout(m_lectura);
    m_capitole->setContentsMargins(0, 0, 0, 0);
    m_capitole->setSpacing(34);
    // The whole guide is dozens of text views: the chapters down to the one read last come with
    // the window, so that it opens there, and the others one at a time while it is on screen.
    const GhidAjutor::Capitol *citit = capitolCurent();
    // One chapter is built even when none is current. With the third of six remembered, three are
    // built here and the timer chain adds the other three. The size test ends the loop for an
    // empty guide, where construiesteCapitolul() does nothing.
    do
        construiesteCapitolul();
    while (citit && m_construite < m_ghid.capitole().size() && !m_blocuri.contains(citit->id));
    stiva->addWidget(m_lectura);

    m_rezultate = new QWidget;
    m_listaRezultate = new QVBoxLayout(m_rezultate);
    m_listaRezultate->setContentsMargins(0, 0, 0, 0);
    m_listaRezultate->setSpacing(34);
    m_rezumat = new QLabel;
    m_rezumat->setObjectName(QStringLiteral("rezumatAjutor"));
    m_rezumat->setTextFormat(Qt::PlainText);
    m_rezumat->setWordWrap(true);
    m_rezumat->setFont(VederSectiune::fontSistem(14, QFont::Normal, 0.8));
    QPalette stins = m_rezumat->palette();
    stins.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(true));
    m_rezumat->setPalette(stins);
    // The summary must stay the first item: reconstruiesteRezultatele() removes everything from
    // index 1 on.
    m_listaRezultate->addWidget(m_rezumat);
    // Chapters and results share this column, and actualizeazaModul() keeps one of them visible at
    // a time.
    stiva->addWidget(m_rezultate);
    stiva->addStretch(1);

    m_pagina->setWidget(m_continut);
    m_continut->installEventFilter(this);
    // The event filter is already on the search field and on the content before this object
    // exists, so the test of m_estompare in eventFilter() is needed.
    m_estompare = new EstompareDerulare(m_pagina, 36, [] { return Tema::fundal().rezolva(true); });
    m_pagina->viewport()->installEventFilter(this);
    connect(m_pagina->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { masoaraPozitiile(); });
    return m_pagina;
}

void FereastraAjutor::construiesteCapitolul()
{
    // A timer planned before construiesteToateCapitolele() finished the guide still fires, finds
    // nothing left and ends here.
    if (m_construite >= m_ghid.capitole().size())
        return;
    // m_construite is both the number of chapters built and the index of the next, so chapters
    // reach the layout in the guide's order and none is built twice.
    QWidget *bloc = blocCapitol(m_ghid.capitole().at(m_construite++));
    // Added before it is shown: the layout gives the block its parent, and without one show()
    // would open it as a window of its own.
    m_capitole->addWidget(bloc);
    // Shown now rather than on the layout's later call, so that it counts in the page's height at once.
    bloc->show();
    // One chain of builds, however many chapters came with the window. Each link waits a frame:
    // queued at once, the first would run in the turn that first lays out and paints the window,
    // and lay out and paint it all again before the window answered.
    if (m_construite < m_ghid.capitole().size() && !m_urmatorulPlanificat) {
        m_urmatorulPlanificat = true;
        QTimer::singleShot(intervalCapitole, this, [this] {
            // Lowered before the build, which plans the next link only while the flag is down. The
            // other way round, the chain would stop after one chapter.
            m_urmatorulPlanificat = false;
            construiesteCapitolul();
        });
    }
}

void FereastraAjutor::construiesteToateCapitolele()
{
    // Ends because each call moves m_construite on by one. Used wherever a final position is
    // needed, since chapters still to come would change the page's height.
    while (m_construite < m_ghid.capitole().size())
        construiesteCapitolul();
}

QWidget *FereastraAjutor::blocCapitol(const GhidAjutor::Capitol &capitol)
{
    auto *bloc = new QWidget;
    auto *coloana = new QVBoxLayout(bloc);
    coloana->setContentsMargins(0, 56, 0, 8);
    coloana->setSpacing(34);
    QFont font = fontAfacad(32, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    QLabel *titlu = etichetaAjutor(TextAjutor::titluFaraNumar(capitol.titlu), font, hartie());
    titlu->setWordWrap(true);
    coloana->addWidget(titlu);
    for (const GhidAjutor::Sectiune &sectiune : capitol.sectiuni)
        coloana->addWidget(new VederSectiune(sectiune, QString()));
    // Two chapters with one title are one scroll target: the first.
    if (!m_blocuri.contains(capitol.id)) {
        // Each id gets two anchors: the block's top is where scrolling stops, and the title is
        // what masoaraPozitiile() measures. The block's top margin lies between them, so a chapter
        // scrolled exactly to its top has its title 56 pixels below the page's edge.
        m_blocuri.insert(capitol.id, bloc);
        m_titluri.insert(capitol.id, titlu);
    }
    return bloc;
}

QString FereastraAjutor::ales() const
{
    return Setari::instanta().text(LecturaAjutor::cheieCapitol());
}

QString FereastraAjutor::cautare() const
{
    return m_campCautare->text();
}

void FereastraAjutor::setCautare(const QString &text)
{
    m_campCautare->setText(text);
}

// Whether the text counts as a search is left to LecturaAjutor and picks results or chapters. The
// clear button and the lit row go by whether the field is empty, which is a separate test.
bool FereastraAjutor::cautareActiva() const
{
    return LecturaAjutor::cautareActiva(cautare());
}

// May give null, so callers test it before reading the id.
const GhidAjutor::Capitol *FereastraAjutor::capitolCurent() const
{
    return m_ghid.capitolCurent(ales());
}

// The order counts. Clearing the field leaves search mode at once and plans a jump to the stored
// chapter; setTinta() then stores the new one, so that the later jump reads the new id and, if the
// glide to it is still running, leaves it alone.
void FereastraAjutor::mergiLaCapitol(const GhidAjutor::Capitol &capitol)
{
    construiesteToateCapitolele();
    m_campCautare->clear();
    setTinta(capitol.id);
}

// Gives the block's top in the content's coordinates, which is also the scroll value that brings
// it to the page's top. An id with no block, or chapters hidden behind the results, gives -1.
// isVisibleTo() ignores whether the window itself is shown.
int FereastraAjutor::pozitieCapitol(const QString &id) const
{
    QWidget *bloc = m_blocuri.value(id);
    if (!bloc || !m_lectura->isVisibleTo(m_continut))
        return -1;
    return bloc->mapTo(m_continut, QPoint(0, 0)).y();
}

void FereastraAjutor::reconstruiesteRezultatele()
{
    // The summary stays; the rows are built again for the query as it now stands.
    while (m_listaRezultate->count() > 1) {
        // takeAt() hands over only the layout's item, so the widget and the item are disposed of
        // separately.
        QLayoutItem *element = m_listaRezultate->takeAt(1);
        // The row may hold the button whose click led here.
        element->widget()->hide();
        element->widget()->deleteLater();
        delete element;
    }
    // These buttons are about to be deleted with their rows, so their pointers must go even when
    // no new search follows.
    m_eticheteRezultate.clear();
    if (!cautareActiva())
        return;
    const QString text = cautare();
    const QList<GhidAjutor::Rezultat> rezultate = m_ghid.cauta(text);
    m_rezumat->setText(LecturaAjutor::rezumat(rezultate.size(), text));
    static const QLocale romana(QLocale::Romanian, QLocale::Romania);
    for (const GhidAjutor::Rezultat &r : rezultate) {
        auto *rand = new QWidget;
        auto *coloana = new QVBoxLayout(rand);
        coloana->setContentsMargins(0, 0, 0, 0);
        coloana->setSpacing(10);
        auto *eticheta = new QToolButton;
        eticheta->setText(romana.toUpper(TextAjutor::titluFaraNumar(r.capitol->titlu)));
        eticheta->setToolTip(QStringLiteral("Deschide capitolul"));
        eticheta->setAutoRaise(true);
        eticheta->setCursor(Qt::PointingHandCursor);
        eticheta->setFont(VederSectiune::fontSistem(13, QFont::DemiBold, 2));
        eticheta->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; "
                                               "color: %1; }")
                                    .arg(TextAjutor::accentAjutor().name()));
        // The chapter's pointer is captured and not r, which belongs to a list that ends with this
        // call.
        const GhidAjutor::Capitol *capitol = r.capitol;
        connect(eticheta, &QToolButton::clicked, this, [this, capitol] { mergiLaCapitol(*capitol); });
        coloana->addWidget(eticheta, 0, Qt::AlignLeft);
        coloana->addWidget(new VederSectiune(*r.sectiune, text));
        m_listaRezultate->addWidget(rand);
        m_eticheteRezultate.append(eticheta);
    }
}

void FereastraAjutor::actualizeazaModul()
{
    const bool activa = cautareActiva();
    m_lectura->setVisible(!activa);
    m_rezultate->setVisible(activa);
    // Chapters need no top margin, as each block brings its own 56. The 420 below lets a short
    // last chapter rise: in a page area 760 high, a last block of 300 can stop 760 - 420 - 300 =
    // 40 pixels from the top. The cast relies on the QHBoxLayout made in construiestePagina().
    static_cast<QHBoxLayout *>(m_continut->layout())->setContentsMargins(56, activa ? 56 : 0, 56, activa ? 48 : 420);
    // One more letter in a search already active stops here, so the page goes to the top only when
    // a search begins and returns to the chapters only when it ends.
    if (activa == m_eraActiva)
        return;
    m_eraActiva = activa;
    if (activa) {
        m_pagina->verticalScrollBar()->setValue(0);
        return;
    }
    // Back to the chapters once they are laid out again.
    QTimer::singleShot(m_intarzieri.iesireCautare, this, [this] { deruleazaLa(ales(), false); });
}

void FereastraAjutor::actualizeazaRandurile()
{
    const GhidAjutor::Capitol *curent = capitolCurent();
    const bool faraCautare = cautare().isEmpty();
    for (qsizetype i = 0; i < m_randuri.size(); ++i) {
        // With any text in the field no row is lit, even if that text is not yet an active search.
        const bool ales = faraCautare && curent && curent->id == m_ghid.capitole().at(i).id;
        m_randuri.at(i)->setChecked(ales);
        m_randuri.at(i)->update();
    }
}

void FereastraAjutor::setAles(const QString &id)
{
    if (ales() != id)
        Setari::instanta().seteaza(LecturaAjutor::cheieCapitol(), id);
    actualizeazaRandurile();
}

void FereastraAjutor::setTinta(std::optional<QString> tinta)
{
    // Choosing the chapter that is already the target starts nothing new, and an empty target only
    // drops the current one without scrolling.
    if (tinta == m_tinta)
        return;
    m_tinta = std::move(tinta);
    if (!m_tinta)
        return;
    // A copy for the delayed call, since m_tinta may be reset or replaced before it runs.
    const QString id = *m_tinta;
    // Laid out first: the chapters may have just replaced the results.
    QTimer::singleShot(0, this, [this, id] { deruleazaLa(id, true); });
    // The row lights up and the choice is stored at once, without waiting for the page to arrive.
    setAles(id);
    // Until the page has stopped, the chapters passed on the way are not "read".
    QTimer::singleShot(m_intarzieri.tinta, this, [this] {
        m_tinta.reset();
    });
}

void FereastraAjutor::deruleazaLa(const QString &id, bool animat)
{
    if (id.isEmpty() || cautareActiva())
        return;
    // A chapter's place is known once every chapter above it is on the page.
    construiesteToateCapitolele();
    // The page may have just changed between results and chapters: its size first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int y = pozitieCapitol(id);
    if (y < 0)
        return;
    QScrollBar *bara = m_pagina->verticalScrollBar();
    // A chapter near the end may lie beyond the bar's range: with y 5000 and a maximum of 4700 the
    // page stops at 4700. The clamped value is also what the running glide's end is compared with
    // below.
    const int tinta = std::clamp(y, bara->minimum(), bara->maximum());
    if (m_animatie && m_animatie->state() == QAbstractAnimation::Running) {
        // A jump to where the page is already gliding would only cut the glide short.
        if (!animat && m_animatie->endValue().toInt() == tinta)
            return;
        m_animatie->stop();
    }
    // A duration of zero or less turns the glide into a jump.
    if (!animat || m_intarzieri.animatie <= 0) {
        bara->setValue(tinta);
        return;
    }
    m_animatie = new QPropertyAnimation(bara, "value", this);
    m_animatie->setDuration(m_intarzieri.animatie);
    m_animatie->setEasingCurve(QEasingCurve::OutCubic);
    // No start value is given, so the glide begins at the bar's value of that moment, also after
    // another was stopped halfway.
    m_animatie->setEndValue(tinta);
    m_animatie->start(QAbstractAnimation::DeleteWhenStopped);
}

void FereastraAjutor::masoaraPozitiile()
{
    // During a search the chapters are hidden and their places mean nothing, so the last measured
    // ones are kept.
    if (cautareActiva())
        return;
    QHash<QString, double> pozitii;
    const int derulat = m_pagina->verticalScrollBar()->value();
    // Places are counted from the top edge of the page: a title at 1456 with the page scrolled by
    // 1400 stands at 56, and one scrolled past is negative. Only chapters built so far have an
    // entry.
    for (auto it = m_titluri.cbegin(); it != m_titluri.cend(); ++it)
        pozitii.insert(it.key(), it.value()->mapTo(m_continut, QPoint(0, 0)).y() - derulat);
    // Scrolling reaches this method both through the bar's signal and through the content's move
    // event, so a repeat with the same places stops here.
    if (pozitii == m_pozitii)
        return;
    m_pozitii = pozitii;
    laSchimbarePozitii();
}

void FereastraAjutor::laSchimbarePozitii()
{
    // A closed window is read by no one: its late timers and the chapters still being added to it
    // must not overwrite the chapter remembered from when it was on screen.
    if (cautareActiva() || m_tinta || !m_restaurat || !isVisible())
        return;
    const std::optional<QString> citit = LecturaAjutor::capitolCitit(m_ghid, m_pozitii);
    // setAles() stores the chapter and lights its row but does not scroll, so following the reader
    // never moves the page under them. When no chapter counts as read, the stored one stays.
    if (citit && ales() != *citit)
        setAles(*citit);
}

void FereastraAjutor::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    // A spontaneous show comes from the window system, such as a return from minimized, and the
    // page is left where the reader had it.
    if (eveniment->spontaneous())
        return;
    // The demo build can open the window on a search, for the captures.
    if (Demo::esteDemo() && Setari::instanta().contine(LecturaAjutor::cheieCautareDemo())) {
        const QString demo = Setari::instanta().text(LecturaAjutor::cheieCautareDemo());
        if (!demo.isEmpty())
            setCautare(demo);
    }
    // Back to the chapter read last, once the page has its size.
    const QString citit = ales();
    // The id is taken at the show and not when the timer fires. The two waits run one after the
    // other: first the jump back, then m_restaurat, which lets scrolling choose the chapter. Were
    // it set sooner on the first show, a page still at its top could store the first chapter over
    // the remembered one.
    QTimer::singleShot(m_intarzieri.revenire, this, [this, citit] {
        if (!citit.isEmpty())
            deruleazaLa(citit, false);
        QTimer::singleShot(m_intarzieri.restaurat, this, [this] {
            m_restaurat = true;
            masoaraPozitiile();
        });
    });
}

bool FereastraAjutor::eventFilter(QObject *obiect, QEvent *eveniment)
{
    const QEvent::Type tip = eveniment->type();
    // The field's capsule is a separate widget and would keep its old rim without this update.
    if (obiect == m_campCautare && m_campFundal && (tip == QEvent::FocusIn || tip == QEvent::FocusOut))
        m_campFundal->update();
    // The content moves when the page scrolls and grows as chapters are added, and the viewport
    // changes with the window; in each case the faded edges and the titles' places have to be
    // worked out again. The event itself goes on to its object as usual.
    if (m_estompare && (obiect == m_continut || obiect == m_pagina->viewport())
        && (tip == QEvent::Resize || tip == QEvent::Move)) {
        m_estompare->actualizeaza();
        masoaraPozitiile();
    }
    return QWidget::eventFilter(obiect, eveniment);
}

#include "moc_fereastraajutor.cpp"
