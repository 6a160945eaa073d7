/*
 * Shows the businesses as a centred grid of cells and reports the chosen one through laAlegere,
 * with a null pointer meaning that the user went back. CelulaCont paints its own shadow,
 * background and name, while a SiglaFirma child draws the logo above them. PaginaConturi sizes the
 * scroll area from the grid's own size hint, so the cells must be in place before it is measured.
 * The back button lies outside the layout and is positioned again on each resize.
 */
#include "app/views/paginaconturi.h"

#include "app/views/desenecran.h"
#include "model/firma.h"
#include "style/inelfocus.h"
#include "style/siglafirma.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {
constexpr int spatiuColoane = 28;
constexpr int spatiuRanduri = 32;
constexpr int margineLaterala = 60;
constexpr int latimeMaxima = 900;
constexpr int inaltimeMaxima = 520;
constexpr int spatiuSiglaNume = 12;
constexpr int distantaInapoiDeJos = 36;

QFont fontNume()
{
    QFont f;
    f.setPixelSize(13);
    f.setWeight(QFont::DemiBold);
    return f;
}
} // namespace

CelulaCont::CelulaCont(Firma *firma, QWidget *parinte)
    : QAbstractButton(parinte)
    , m_firma(firma)
    , m_sigla(new SiglaFirma(firma, laturaSigla, this))
{
    // Without a business the cell has no name and no tooltip.
    if (firma) {
        setText(firma->nume());
        setToolTip(firma->nume());
    }
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
    // Clicks on the logo fall through to the cell; drops on it replace the business's logo.
    m_sigla->move((latime - laturaSigla) / 2, 4);
}

// Breaks the name into at most two lines, the second shortened with an ellipsis when text is left
// over.
QStringList CelulaCont::randuriNume() const
{
    const QFontMetricsF m(fontNume());
    QTextLayout asezare(text(), fontNume());
    QTextOption optiuni(Qt::AlignHCenter);
    // Breaks inside a word when it is wider than the cell, so a long single word still fits.
    optiuni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    asezare.setTextOption(optiuni);
    asezare.beginLayout();
    QStringList randuri;
    while (randuri.size() < 2) {
        QTextLine linie = asezare.createLine();
        if (!linie.isValid())
            break;
        // The width decides how much text the line takes, so it must be set before textLength() is
        // read.
        linie.setLineWidth(latime);
        QString bucata = text().mid(linie.textStart(), linie.textLength());
        // Cuts from the start of the second line to the end of the name, not just that line's
        // part, so the ellipsis shows that more follows. If line two starts at 15 and holds 12 of
        // 40 characters, 27 < 40 and characters 15 to 39 are elided to the width.
        if (randuri.size() == 1 && linie.textStart() + linie.textLength() < text().size())
            bucata = m.elidedText(text().mid(linie.textStart()), Qt::ElideRight, latime);
        // The space at a line break belongs to the line before it and would push the centred text
        // off the middle.
        randuri << bucata.trimmed();
    }
    asezare.endLayout();
    return randuri;
}

QSize CelulaCont::sizeHint() const
{
    const int linie = QFontMetrics(fontNume()).lineSpacing();
    // Room for two lines is kept even for a short name, so all cells have the same height and the
    // logos in a row line up.
    return {latime, laturaSigla + 16 + spatiuSiglaNume + 2 * linie};
}

void CelulaCont::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Must match the place given to m_sigla in the constructor, or the shadow and the name would
    // not line up with the logo.
    QRectF sigla((latime - laturaSigla) / 2.0, 4, laturaSigla, laturaSigla);
    const bool activ = isDown() || underMouse();
    // A child widget is painted after its parent, so the shadow and the background end up beneath
    // the logo.
    DesenEcran::pictaUmbra(p, sigla.adjusted(6, 6, -6, -6), laturaSigla / 2.0, 0.35, 10, QPointF(0, 4));
    if (activ) {
        p.setPen(Qt::NoPen);
        p.setBrush(DesenEcran::alb(isDown() ? 0.18 : 0.08));
        p.drawRoundedRect(rect(), 12, 12);
    }
    if (InelFocus::arata(this))
        InelFocus::deseneazaInauntru(p, QRectF(rect()), 12);
    p.setFont(fontNume());
    p.setPen(DesenEcran::alb(0.9));
    const int linie = QFontMetrics(fontNume()).lineSpacing();
    qreal y = sigla.bottom() + spatiuSiglaNume;
    // Uses the same font and width as the line breaking, so each piece fits the rectangle it is
    // drawn in.
    for (const QString &rand : randuriNume()) {
        p.drawText(QRectF(0, y, latime, linie), Qt::AlignHCenter | Qt::AlignVCenter, rand);
        y += linie;
    }
}

PaginaConturi::PaginaConturi(const QList<Firma *> &firme, bool poateReveni, QWidget *parinte)
    : QWidget(parinte)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // An empty list still gives one column, which keeps the division and remainder below away from
    // zero.
    m_coloane = std::clamp(static_cast<int>(firme.size()), 1, coloaneMaxime);

    auto *titlu = new QLabel(QStringLiteral("Alege contul"), this);
    titlu->setFont(DesenEcran::fontAplicatie(30, QFont::DemiBold));
    QPalette paleta = titlu->palette();
    paleta.setColor(QPalette::WindowText, DesenEcran::alb(0.9));
    titlu->setPalette(paleta);

    auto *grila = new QWidget;
    grila->setAttribute(Qt::WA_TranslucentBackground);
    auto *asezare = new QGridLayout(grila);
    asezare->setContentsMargins(margineLaterala, 0, margineLaterala, 0);
    asezare->setHorizontalSpacing(spatiuColoane);
    asezare->setVerticalSpacing(spatiuRanduri);
    for (int i = 0; i < firme.size(); ++i) {
        auto *celula = new CelulaCont(firme.at(i), grila);
        connect(celula, &QAbstractButton::clicked, this, [this, celula] { emit laAlegere(celula->firma()); });
        // Fills row by row: with 5 columns, i = 7 lands in row 1, column 2.
        asezare->addWidget(celula, i / m_coloane, i % m_coloane, Qt::AlignCenter);
        m_celule << celula;
    }
    grila->adjustSize();

    m_derulare = new QScrollArea(this);
    m_derulare->setFrameShape(QFrame::NoFrame);
    m_derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_derulare->setWidgetResizable(true);
    // Transparent without a style sheet, which would put the light desktop palette back under
    // the grid.
    m_derulare->viewport()->setAutoFillBackground(false);
    m_derulare->setWidget(grila);
    // Measured while the side margins are still in place, so the width includes 2 × 60.
    const QSize continut = grila->sizeHint();
    // Five columns are a little wider than the page; the side space gives way before a cell does.
    const int latimeCelule = m_coloane * CelulaCont::latime + (m_coloane - 1) * spatiuColoane;
    // The page limit applies unless the cells alone need more. Cells of 880 give a content of
    // 1000, cut to 900; cells of 920 keep 920. The scroll bar's width is added on top so that it
    // does not take room from the cells.
    m_derulare->setFixedWidth(std::max(std::min(continut.width(), latimeMaxima), latimeCelule)
                              + m_derulare->verticalScrollBar()->sizeHint().width());
    // A taller grid scrolls inside 520 px.
    m_derulare->setFixedHeight(std::min(continut.height(), inaltimeMaxima));
    if (continut.width() > latimeMaxima)
        asezare->setContentsMargins(0, 0, 0, 0);

    auto *coloana = new QVBoxLayout(this);
    coloana->setSpacing(36);
    coloana->addStretch(1);
    coloana->addWidget(titlu, 0, Qt::AlignHCenter);
    coloana->addWidget(m_derulare, 0, Qt::AlignHCenter);
    coloana->addStretch(1);

    if (poateReveni) {
        m_inapoi = new QPushButton(DesenEcran::simbolInapoi(DesenEcran::alb(0.75)), QStringLiteral("Înapoi"), this);
        m_inapoi->setFlat(true);
        m_inapoi->setCursor(Qt::PointingHandCursor);
        m_inapoi->setFocusPolicy(Qt::TabFocus);
        m_inapoi->setStyleSheet(DesenEcran::stilButonSimplu());
        m_inapoi->setIconSize(QSize(12, 12));
        m_inapoi->adjustSize();
        // Null stands for going back, so receivers must test the pointer before using it.
        connect(m_inapoi, &QPushButton::clicked, this, [this] { emit laAlegere(nullptr); });
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // Escape works wherever the focus is in the window, not just on the button.
        escape->setContext(Qt::WindowShortcut);
        // Goes through the button's own click, so the key and the mouse take the same path.
        connect(escape, &QShortcut::activated, m_inapoi, &QPushButton::click);
        aseazaInapoi();
    }
}

void PaginaConturi::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    aseazaInapoi();
}

// Centres the button at a fixed distance from the bottom. On a 1000 × 700 page a 100 × 24 button
// goes to x = 450, y = 700 − 36 − 24 = 640.
void PaginaConturi::aseazaInapoi()
{
    // A page without a way back has no button, yet resizeEvent calls this all the same.
    if (!m_inapoi)
        return;
    const QSize m = m_inapoi->sizeHint();
    m_inapoi->setGeometry((width() - m.width()) / 2, height() - distantaInapoiDeJos - m.height(), m.width(), m.height());
    // Keeps the button above the scroll area when a low window makes them overlap.
    m_inapoi->raise();
}

#include "moc_paginaconturi.cpp"
