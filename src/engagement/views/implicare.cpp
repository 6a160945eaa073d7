/*
 * Builds the shared pieces of the engagement pages: label and font helpers, the gate for web
 * addresses, small painted widgets and the page frame. Addresses reach the browser through
 * deschideAdresa, which puts them through adresaWeb before the replaceable opener sees them.
 * CadruImplicare sets a header over a scrolled column and tells a page when to build more of a
 * long list. A scroll or range change calls cereCompletarea, which queues one run of the function
 * given to setCompletare. That function can use aproapeDeVedere, deFacut and aseazaAcum to decide
 * on a batch, size it and lay it out.
 */
#include "engagement/views/implicare.h"

#include "style/estomparederulare.h"
#include "style/etichetapotrivita.h"
#include "style/etichetatext.h"
#include "style/roataprogres.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The scrolled column never gives its sections less height than they need at its width: the
// scroll area scrolls instead of squeezing wrapped texts together.
class SuprafataImplicare : public QWidget
{
public:
    // The height is worked out for the current width, since a narrower column wraps its texts onto
    // more lines and needs more room. The scroll area resizes the column to its viewport but not
    // below this hint, and the excess becomes the scroll range.
    QSize minimumSizeHint() const override
    {
        if (!layout())
            return QWidget::minimumSizeHint();
        const int inaltime = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                           : layout()->totalSizeHint().height();
        return {layout()->totalMinimumSize().width(), inaltime};
    }

protected:
    void resizeEvent(QResizeEvent *eveniment) override
    {
        const int inainte = eveniment->oldSize().width();
        QWidget::resizeEvent(eveniment);
        // Of the two dimensions only the width alters the hint, so a change of height alone asks
        // for nothing. Without this call the scroll area would keep the height computed for the
        // old width.
        if (inainte != width())
            updateGeometry();
    }
};

} // namespace

QFont Implicare::fontScris(double marime, QFont::Weight greutate)
{
    QFont f;
    f.setPixelSize(qRound(marime));
    f.setWeight(greutate);
    // The limit is tested on the size before rounding: 16 gets 0.8, while 16.4 is also drawn at 16
    // pixels but gets 0.6.
    f.setLetterSpacing(QFont::AbsoluteSpacing, marime <= 16 ? 0.8 : 0.6);
    return f;
}

void Implicare::coloreaza(QWidget *widget, const QColor &culoare)
{
    // Starts from the widget's own palette so that its other roles stay as they are. Labels, text
    // views and buttons read their text colour from different roles, hence the three set here.
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, culoare);
    p.setColor(QPalette::Text, culoare);
    p.setColor(QPalette::ButtonText, culoare);
    widget->setPalette(p);
}

QLabel *Implicare::eticheta(const QString &text, double marime, QFont::Weight greutate, const QColor &culoare, bool oLinie,
                            QWidget *parinte)
{
    const QFont font = fontScris(marime, greutate);
    // One line too narrow for its text ends in "…", the whole text in its tooltip.
    QLabel *e = oLinie ? static_cast<QLabel *>(new EtichetaPotrivita(font, font.pixelSize(), parinte))
                       : new EtichetaText(parinte);
    e->setTextFormat(Qt::PlainText);
    e->setFont(font);
    if (culoare.isValid())
        coloreaza(e, culoare);
    if (oLinie) {
        e->setWordWrap(false);
        e->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // Measured on the text itself, so the font must already be set. A text 25 pixels wide
        // keeps a minimum of 25 and is not cut, while one of 200 may shrink to 40.
        e->setMinimumWidth(qMin(40, e->fontMetrics().horizontalAdvance(text)));
    } else {
        e->setWordWrap(true);
    }
    e->setText(text);
    return e;
}

std::optional<QUrl> Implicare::adresaWeb(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QUrl adresa(*text, QUrl::StrictMode);
    if (!adresa.isValid() || adresa.host().isEmpty())
        return std::nullopt;
    if (adresa.scheme() != QLatin1String("http") && adresa.scheme() != QLatin1String("https"))
        return std::nullopt;
    return adresa;
}

std::function<void(const QUrl &)> &Implicare::deschizator()
{
    // One function for the whole process, returned by reference: assigning to it replaces the
    // opener for every later call, until it is assigned again.
    static std::function<void(const QUrl &)> d = [](const QUrl &adresa) { QDesktopServices::openUrl(adresa); };
    return d;
}

bool Implicare::deschideAdresa(const QUrl &adresa)
{
    // Goes back through the text form so that a QUrl built elsewhere meets the same rule as text
    // from the networks. True means that the opener was called; whether a browser did open is not
    // reported.
    if (!adresaWeb(adresa.toString(QUrl::FullyEncoded)))
        return false;
    deschizator()(adresa);
    return true;
}

QString Implicare::numar(qint64 n, const QString &unul, const QString &maiMulte)
{
    // `unul` is returned whole, so it must carry its own number; `maiMulte` is only the noun. Zero
    // gives "0 comentarii".
    return n == 1 ? unul : QString::number(n) + QLatin1Char(' ') + maiMulte;
}

CardImplicare::CardImplicare(QWidget *parinte, QColor margine)
    : QWidget(parinte)
    , m_margine(margine.isValid() ? margine : QColor::fromRgbF(1, 1, 1, 0.06f))
{
}

void CardImplicare::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path, so the path runs half a unit inside the edge. On a card
    // 100 wide it goes from 0.5 to 99.5, and the rim fills the outermost unit without being
    // clipped.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_margine, 1));
    p.setBrush(Tema::caseta().rezolva(palette()));
    p.drawRoundedRect(r, 16, 16);
}

InsignaNumar::InsignaNumar(QWidget *parinte)
    : QWidget(parinte)
{
    QFont f = Implicare::fontScris(13, QFont::Bold);
    setFont(f);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void InsignaNumar::setNumar(qint64 numar)
{
    if (numar == m_numar)
        return;
    m_numar = numar;
    setAccessibleName(QString::number(numar));
    // The number of digits decides the width of the capsule, so the layout has to read sizeHint
    // again; a repaint alone would leave the old width.
    updateGeometry();
    update();
}

QSize InsignaNumar::sizeHint() const
{
    const QFontMetrics m(font());
    // Leaves 9 beside the digits on each side and 3 above and below. The fixed size policy keeps
    // layouts from stretching the badge past this.
    return {m.horizontalAdvance(QString::number(m_numar)) + 18, m.height() + 6};
}

void InsignaNumar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(portocaliuAccent());
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(cifreInsigna());
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter, QString::number(m_numar));
}

AntetSectiune::AntetSectiune(const QString &titlu, QWidget *parinte)
    : QWidget(parinte)
{
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(10);
    QFont f = Implicare::fontScris(13, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    m_titlu = new QLabel(this);
    m_titlu->setTextFormat(Qt::PlainText);
    m_titlu->setText(titlu);
    m_titlu->setFont(f);
    Implicare::coloreaza(m_titlu, Tema::textSecundar().rezolva(palette()));
    rand->addWidget(m_titlu, 0, Qt::AlignVCenter);
    m_insigna = new InsignaNumar(this);
    m_insigna->hide();
    rand->addWidget(m_insigna, 0, Qt::AlignVCenter);
    rand->addStretch();
}

void AntetSectiune::setNumar(qint64 numar)
{
    m_insigna->setNumar(numar);
    m_insigna->setVisible(numar >= 1);
}

CadruImplicare::CadruImplicare(const QString &titlu, QWidget *parinte)
    : QWidget(parinte)
{
    const QColor secundar = Tema::textSecundar().rezolva(palette());
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(48, 20, 48, 28);
    coloana->setSpacing(26);

    auto *antet = new QHBoxLayout;
    m_antet = antet;
    antet->setSpacing(18);
    m_titlu = new QLabel(titlu, this);
    m_titlu->setTextFormat(Qt::PlainText);
    QFont fontTitlu = fontAfacad(30, QFont::DemiBold);
    fontTitlu.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_titlu->setFont(fontTitlu);
    antet->addWidget(m_titlu, 0, Qt::AlignVCenter);
    m_locFiltru = new QHBoxLayout;
    m_locFiltru->setContentsMargins(8, 0, 0, 0);
    antet->addLayout(m_locFiltru);
    antet->addStretch(1);
    m_roata = new RoataProgres(this);
    m_roata->hide();
    antet->addWidget(m_roata, 0, Qt::AlignVCenter);
    m_stare = Implicare::eticheta(QString(), 13, QFont::Normal, secundar, false, this);
    // The label comes from the wrapping branch of eticheta, and the status must stay on one line
    // in the header.
    m_stare->setWordWrap(false);
    antet->addWidget(m_stare, 0, Qt::AlignVCenter);
    m_actualizeaza = new QPushButton(QStringLiteral("Actualizează"), this);
    m_actualizeaza->setObjectName(QStringLiteral("actualizeaza"));
    antet->addWidget(m_actualizeaza, 0, Qt::AlignVCenter);
    coloana->addLayout(antet);

    m_derulare = new QScrollArea(this);
    m_derulare->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area set the column's width, on which the height hint of SuprafataImplicare
    // depends.
    m_derulare->setWidgetResizable(true);
    m_derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is only out of sight: it still holds the offset and the range that aproapeDeVedere
    // and cereCompletarea work from.
    m_derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_derulare->viewport()->setAutoFillBackground(false);
    m_suprafata = new SuprafataImplicare;
    m_suprafata->setAutoFillBackground(false);
    m_continut = new QVBoxLayout(m_suprafata);
    m_continut->setContentsMargins(0, 4, 14, 4);
    m_continut->setSpacing(34);
    m_continut->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The column was made without a parent; the scroll area takes ownership of it here.
    m_derulare->setWidget(m_suprafata);
    coloana->addWidget(m_derulare, 1);
    // The colour is passed as a function, so each call reads the palette the frame has at that
    // moment.
    m_estompare = new EstompareDerulare(m_derulare, 36, [this] { return Tema::fundal().rezolva(palette()); });
    StilGrafit::aplica(this);
}

bool CadruImplicare::aproapeDeVedere(const QScrollArea *derulare, const QWidget *zona)
{
    // Also false while the page itself is not shown, so a hidden page gets no further batches on
    // this answer.
    if (!zona->isVisible())
        return false;
    const int vedere = derulare->viewport()->height();
    const int josVizibil = derulare->verticalScrollBar()->value() + vedere;
    // With a view 600 high scrolled to 1000, the visible part ends at 1600, and a zone ending at
    // 2200 or higher up counts as near. The bottom edge is mapped into the scrolled widget because
    // the bar's value is measured there.
    return zona->mapTo(derulare->widget(), QPoint(0, zona->height())).y() <= josVizibil + vedere;
}

void CadruImplicare::aseazaAcum(QWidget *zona) const
{
    // Showing a widget lays its parent out again at once: with the parent's layout on, each
    // widget of the batch would lay out the whole list made so far.
    QLayout *asezareZona = zona->layout();
    const bool activa = asezareZona && asezareZona->isEnabled();
    if (activa)
        asezareZona->setEnabled(false);
    // Picks out the new children that nobody has shown or hidden yet. One hidden on purpose
    // carries the explicit flag and stays hidden.
    for (QWidget *copil : zona->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (copil->isHidden() && !copil->testAttribute(Qt::WA_WState_ExplicitShowHide))
            copil->show();
    if (activa)
        asezareZona->setEnabled(true);
    // Works from the inside out, so that each outer layout reads sizes its inner ones have just
    // settled. It ends at the viewport, leaving the header and the page around it alone.
    for (QWidget *w = zona; w && w != m_derulare->viewport(); w = w->parentWidget())
        if (QLayout *asezare = w->layout())
            asezare->activate();
}

void CadruImplicare::setCompletare(std::function<void()> completeaza)
{
    m_completeaza = std::move(completeaza);
    const QScrollBar *bara = m_derulare->verticalScrollBar();
    // The unique connection allows setCompletare to be called again with another function without
    // each scroll asking twice.
    connect(bara, &QScrollBar::valueChanged, this, &CadruImplicare::cereCompletarea, Qt::UniqueConnection);
    connect(bara, &QScrollBar::rangeChanged, this, &CadruImplicare::cereCompletarea, Qt::UniqueConnection);
}

void CadruImplicare::cereCompletarea()
{
    if (m_completareCeruta || !m_completeaza)
        return;
    m_completareCeruta = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the call, so a request made while the batch is being built queues another
        // pass instead of being dropped. The timer is tied to this object and does not fire once
        // it is destroyed.
        m_completareCeruta = false;
        m_completeaza();
    });
}

qsizetype CadruImplicare::deFacut(qsizetype marime, qsizetype primele, qsizetype facute,
                                  const std::function<bool(qsizetype)> &facut)
{
    // With 100 entries, `primele` 8 and three made at 0, 1 and 9, the count starts at 8, the third
    // find raises it to 10 and the loop stops there. With only 5 entries the result is 5. If some
    // made entries have left the list, `facute` is not reached and the loop runs to its end.
    qsizetype pana = qMin(marime, primele);
    qsizetype gasite = 0;
    for (qsizetype i = 0; i < marime && gasite < facute; ++i) {
        if (facut(i)) {
            ++gasite;
            pana = qMax(pana, i + 1);
        }
    }
    return pana;
}

void CadruImplicare::setStare(bool seAduc, const QString &textCitire, const QString &text)
{
    m_roata->setVisible(seAduc);
    m_stare->setText(seAduc ? textCitire : text);
    // An empty status is hidden, so it takes no place or spacing in the header.
    m_stare->setVisible(!m_stare->text().isEmpty());
    m_actualizeaza->setEnabled(!seAduc);
}

#include "moc_implicare.cpp"
