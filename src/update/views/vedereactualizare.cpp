/*
 * Draws the content of the update window from the current step and sends the answers back. Each
 * `pasChanged` leads to a full refresh: title and subtitle, then either the notes box, the
 * progress block or neither, then the buttons, and at last the height. Texts, notes and buttons
 * are touched only where they differ, so repeated progress steps leave the rest standing. Mouse
 * clicks and keys end in the same button handler, which calls the state object; the view changes
 * nothing by itself and waits for the next step. Wrapped text is measured and painted by one
 * shared routine, so both agree.
 */
#include "update/views/vedereactualizare.h"

#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {

const QColor &accentActualizare()
{
    static const QColor c = culoareSRGB(243 / 255.0, 161 / 255.0, 73 / 255.0);
    return c;
}

QColor culoareFundalActualizare() { return culoareSRGB(26 / 255.0, 25 / 255.0, 23 / 255.0); }
QColor culoareTextStinsActualizare() { return culoareSRGB(189 / 255.0, 179 / 255.0, 151 / 255.0); }
QColor culoareSinaActualizare() { return culoareSRGB(38 / 255.0, 36 / 255.0, 33 / 255.0); }
QColor culoareCasetaActualizare() { return culoareSRGB(36 / 255.0, 34 / 255.0, 32 / 255.0); }

QFont fontSistemActualizare(double marime, double spatiuLitere, QFont::Weight greutate = QFont::Normal)
{
    QFont f = QApplication::font();
    // Pixel sizes are whole numbers, so a size of 13.5 becomes 14.
    f.setPixelSize(int(std::lround(marime)));
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spatiuLitere);
    return f;
}

// The release-notes box: the case fill with its glossy rim.
class CasetaNoutatiActualizare : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The rim is one pixel wide and centred on its path. Half a pixel of inset keeps it
        // inside: in a box 100 wide the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath forma;
        forma.addRoundedRect(r, 16, 16);
        p.fillPath(forma, culoareCasetaActualizare());
        p.setPen(QPen(QBrush(Tema::luciu(r)), 1));
        p.drawPath(forma);
    }
};

// One bullet: the orange dot sits just above the baseline of the text's first line.
class RandNoutateActualizare : public QWidget
{
public:
    RandNoutateActualizare(TextAerisit *text, QWidget *parinte)
        : QWidget(parinte)
        , m_text(text)
    {
        auto *l = new QHBoxLayout(this);
        // The left margin is the dot's diameter of 6 plus a gap of 12; paintEvent() draws the dot
        // in that free strip.
        l->setContentsMargins(6 + 12, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(accentActualizare());
        // Bottom edge of the dot, one pixel above the baseline. With the text at top 0 and an
        // ascent of 13, `jos` is 12 and the dot covers 6 to 12, however many lines follow.
        const double jos = m_text->geometry().top() + m_text->linieDeBaza() - 1;
        p.drawEllipse(QRectF(0, jos - 6, 6, 6));
    }

private:
    TextAerisit *m_text;
};

} // namespace

// ---------------------------------------------------------------------------------------------

TextAerisit::TextAerisit(const QFont &font, const QColor &culoare, double spatiuRanduri, QWidget *parinte)
    : QWidget(parinte)
    , m_culoare(culoare)
    , m_spatiu(spatiuRanduri)
{
    setFont(font);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells layouts that the height depends on the width they give, in line with
    // hasHeightForWidth().
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void TextAerisit::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Other text may wrap into another number of lines, so the layout has to ask for the height
    // again, besides the repaint.
    updateGeometry();
    update();
}

double TextAerisit::linieDeBaza() const
{
    return QFontMetricsF(font()).ascent();
}

double TextAerisit::aseaza(double latime, QPainter *pictor) const
{
    QTextOption optiune;
    optiune.setWrapMode(QTextOption::WordWrap);
    double y = 0;
    bool primul = true;
    // Each line of the text is its own paragraph; the extra room goes between all lines alike.
    for (const QString &paragraf : m_text.split(QLatin1Char('\n'))) {
        QTextLayout asezare(paragraf, font());
        asezare.setTextOption(optiune);
        asezare.beginLayout();
        for (QTextLine linie = asezare.createLine(); linie.isValid(); linie = asezare.createLine()) {
            linie.setLineWidth(latime);
            if (!primul)
                y += m_spatiu;
            primul = false;
            linie.setPosition(QPointF(0, y));
            y += linie.height();
        }
        asezare.endLayout();
        if (pictor)
            asezare.draw(pictor, QPointF(0, 0));
    }
    return y;
}

int TextAerisit::heightForWidth(int latime) const
{
    // Rounded up so the last line is not cut off. A layout may ask with a width of 0, which is
    // raised to 1.
    return int(std::ceil(aseaza(std::max(latime, 1), nullptr)));
}

QSize TextAerisit::sizeHint() const
{
    // A nominal width for the hint only; the real height comes from heightForWidth() once the
    // width is known.
    const int latime = 400;
    return {latime, heightForWidth(latime)};
}

QSize TextAerisit::minimumSizeHint() const
{
    return {40, QFontMetrics(font()).height()};
}

void TextAerisit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(m_culoare);
    aseaza(width(), &p);
}

// ---------------------------------------------------------------------------------------------

BaraActualizare::BaraActualizare(QWidget *parinte)
    : QWidget(parinte)
    , m_animatie(new QVariantAnimation(this))
{
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // To the trailing edge and back, easing in and out each way, without end.
    m_animatie->setStartValue(0.0);
    // Values from 0 to 1 are the way out and from 1 to 2 the way back, 900 ms each.
    m_animatie->setEndValue(2.0);
    m_animatie->setDuration(1800);
    m_animatie->setLoopCount(-1);
    connect(m_animatie, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const double t = v.toDouble();
        static const QEasingCurve curba(QEasingCurve::InOutSine);
        // The second half is mirrored before easing: at t = 1.5 the curve gets 0.5, so the capsule
        // is in the middle of its way back. Easing each half apart makes it slow down at both
        // edges.
        m_pozitie = curba.valueForProgress(t <= 1 ? t : 2 - t);
        update();
    });
}

bool BaraActualizare::aluneca() const
{
    return m_animatie->state() == QAbstractAnimation::Running;
}

// A known fraction ends the sliding and an empty one begins it, but only on a visible bar; a
// hidden one waits for showEvent(). A slide already running is left alone, so repeated updates
// without a fraction do not throw the capsule back to the start.
void BaraActualizare::setFractie(std::optional<double> fractie)
{
    m_fractie = fractie;
    if (fractie)
        m_animatie->stop();
    else if (!aluneca() && isVisible())
        pornesteAlunecarea();
    update();
}

void BaraActualizare::pornesteAlunecarea()
{
    // showEvent() calls this in both modes, and a bar with a known fraction has nothing to slide.
    if (m_fractie)
        return;
    // Each time it comes on screen the capsule starts again from the leading edge.
    m_pozitie = 0;
    // start() does nothing on a running animation, so it is stopped first to begin again from 0.
    m_animatie->stop();
    m_animatie->start();
}

void BaraActualizare::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    pornesteAlunecarea();
}

void BaraActualizare::hideEvent(QHideEvent *eveniment)
{
    // The endless animation would otherwise go on ticking for a bar nobody sees.
    m_animatie->stop();
    QWidget::hideEvent(eveniment);
}

void BaraActualizare::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF sina(0, 0, width(), height());
    const double raza = sina.height() / 2;
    p.setBrush(culoareSinaActualizare());
    p.drawRoundedRect(sina, raza, raza);
    p.setBrush(accentActualizare());
    if (m_fractie) {
        // The fill is capped at the track's width, so it cannot run past the trailing edge.
        const double latime = std::min(PrezentareActualizare::latimeUmplere(sina.width(), *m_fractie), sina.width());
        p.drawRoundedRect(QRectF(0, 0, latime, sina.height()), raza, raza);
    } else {
        const double latime = sina.width() * 0.3;
        // The capsule takes 30% of the track, which leaves 70% to travel. On a track 528 wide it
        // is 158.4 wide and its left edge moves from 0 to 369.6, where it just touches the
        // trailing edge.
        p.drawRoundedRect(QRectF(sina.width() * 0.7 * m_pozitie, 0, latime, sina.height()), raza, raza);
    }
}

// ---------------------------------------------------------------------------------------------

VedereActualizare::VedereActualizare(StareActualizare &stare, QWidget *parinte)
    : QWidget(parinte)
    , m_stare(stare)
{
    setAutoFillBackground(true);
    QPalette paleta = Tema::paletaIntunecata(palette());
    paleta.setColor(QPalette::Window, culoareFundalActualizare());
    setPalette(paleta);

    auto *stiva = new QVBoxLayout(this);
    stiva->setContentsMargins(36, 44, 36, 32);
    stiva->setSpacing(26);

    auto *cap = new QHBoxLayout;
    cap->setSpacing(22);
    auto *iconita = new QLabel;
    iconita->setFixedSize(72, 72);
    iconita->setPixmap(pictogramaAplicatiei(72, devicePixelRatioF()));
    cap->addWidget(iconita, 0, Qt::AlignTop);
    auto *texte = new QVBoxLayout;
    texte->setContentsMargins(0, 6, 0, 0);
    texte->setSpacing(10);
    m_titlu = new QLabel;
    m_titlu->setTextFormat(Qt::PlainText);
    m_titlu->setWordWrap(true);
    QFont fontTitlu = fontAfacad(24, QFont::DemiBold);
    fontTitlu.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    m_titlu->setFont(fontTitlu);
    QPalette paletaTitlu = m_titlu->palette();
    paletaTitlu.setColor(QPalette::WindowText, hartie());
    m_titlu->setPalette(paletaTitlu);
    m_subtitlu = new TextAerisit(fontSistemActualizare(14, 0.9), culoareTextStinsActualizare(), 7);
    texte->addWidget(m_titlu);
    texte->addWidget(m_subtitlu);
    cap->addLayout(texte, 1);
    stiva->addLayout(cap);

    m_caseta = new CasetaNoutatiActualizare;
    auto *continutCaseta = new QVBoxLayout(m_caseta);
    continutCaseta->setContentsMargins(24, 24, 24, 24);
    continutCaseta->setSpacing(14);
    auto *antet = new QLabel(QStringLiteral("CE E NOU"));
    antet->setTextFormat(Qt::PlainText);
    antet->setFont(fontSistemActualizare(13, 2, QFont::DemiBold));
    QPalette paletaAntet = antet->palette();
    paletaAntet.setColor(QPalette::WindowText, accentActualizare());
    antet->setPalette(paletaAntet);
    continutCaseta->addWidget(antet);
    // The rows have a layout of their own, so refaNoutatile() can empty it without touching the
    // heading above.
    m_randuri = new QVBoxLayout;
    m_randuri->setSpacing(14);
    continutCaseta->addLayout(m_randuri);
    stiva->addWidget(m_caseta);

    m_blocBara = new QWidget;
    auto *bloc = new QVBoxLayout(m_blocBara);
    bloc->setContentsMargins(0, 0, 0, 0);
    bloc->setSpacing(12);
    m_bara = new BaraActualizare;
    m_legenda = new TextAerisit(fontSistemActualizare(13, 0.9), culoareTextStinsActualizare(), 6.5);
    bloc->addWidget(m_bara);
    bloc->addWidget(m_legenda);
    stiva->addWidget(m_blocBara);

    m_randButoane = new QHBoxLayout;
    m_randButoane->setSpacing(14);
    // Pushes the buttons to the trailing side and stays in place when refaButoanele() replaces
    // them.
    m_randButoane->addStretch(1);
    stiva->addLayout(m_randButoane);

    StilGrafit::aplica(this);
    connect(&m_stare, &StareActualizare::pasChanged, this, &VedereActualizare::actualizeaza);
    // The signal reports only later changes, so the step already set is shown here.
    actualizeaza();
}

QString VedereActualizare::titlu() const
{
    return m_titlu->text();
}

QString VedereActualizare::subtitlu() const
{
    return m_subtitlu->text();
}

QWidget *VedereActualizare::casetaNoutati() const
{
    // isHidden() tells what the step asked for, even while the window itself is not on screen;
    // isVisible() would then be false for each part.
    return m_caseta->isHidden() ? nullptr : m_caseta;
}

BaraActualizare *VedereActualizare::bara() const
{
    return m_blocBara->isHidden() ? nullptr : m_bara;
}

QString VedereActualizare::legenda() const
{
    return m_blocBara->isHidden() || m_legenda->isHidden() ? QString() : m_legenda->text();
}

// Reads the texts back from the rows last built. They stay there while the box is hidden, which
// lets refaNoutatile() compare against them.
QStringList VedereActualizare::noutati() const
{
    QStringList texte;
    for (const TextAerisit *t : m_textNoutati)
        texte << t->text();
    return texte;
}

void VedereActualizare::actualizeaza()
{
    const StareActualizare::Pas &pas = m_stare.pas();
    m_titlu->setText(PrezentareActualizare::titlu(pas));
    m_subtitlu->setText(PrezentareActualizare::subtitlu(pas));

    const PrezentareActualizare::Mijloc mijloc = PrezentareActualizare::mijloc(pas);
    m_caseta->setVisible(mijloc.fel == PrezentareActualizare::Mijloc::Fel::noutati);
    if (mijloc.fel == PrezentareActualizare::Mijloc::Fel::noutati)
        refaNoutatile(pas.noutati);
    m_blocBara->setVisible(mijloc.fel == PrezentareActualizare::Mijloc::Fel::bara);
    m_bara->setFractie(mijloc.bara.fractie);
    m_legenda->setText(mijloc.bara.legenda.value_or(QString()));
    m_legenda->setVisible(mijloc.bara.legenda.has_value());

    const QList<PrezentareActualizare::Buton> butoane = PrezentareActualizare::butoane(pas);
    // Equal descriptions keep the buttons on show, so focus and a press under way survive a step
    // that changes only the progress.
    if (butoane != m_descriereButoane)
        refaButoanele(butoane);
    potrivesteInaltimea();
}

void VedereActualizare::refaNoutatile(const QStringList &noutati)
{
    // Rows that already show these notes are kept.
    if (noutati == this->noutati())
        return;
    // takeAt() hands over only the layout item, so the row widget is deleted separately. The row
    // takes its text child along, which leaves `m_textNoutati` with dead pointers until it is
    // cleared below.
    while (QLayoutItem *element = m_randuri->takeAt(0)) {
        delete element->widget();
        delete element;
    }
    m_textNoutati.clear();
    for (const QString &noutate : noutati) {
        auto *text = new TextAerisit(fontSistemActualizare(14, 0.9), hartie(), 7);
        text->setText(noutate);
        m_textNoutati << text;
        m_randuri->addWidget(new RandNoutateActualizare(text, m_caseta));
    }
}

// Replaces the whole button row. `m_descriereButoane` and `m_butoane` are filled in the same order
// and must stay matched by index, since apasaTasta() finds a description in one and clicks the
// button at that place in the other.
void VedereActualizare::refaButoanele(const QList<PrezentareActualizare::Buton> &butoane)
{
    for (QPushButton *b : std::as_const(m_butoane)) {
        // Taken out of the layout now, as the old button lives on until its deferred deletion.
        m_randButoane->removeWidget(b);
        // A button may be the one whose click brought this change about.
        b->hide();
        b->deleteLater();
    }
    m_butoane.clear();
    m_descriereButoane = butoane;
    QPushButton *deFocus = nullptr;
    for (const PrezentareActualizare::Buton &descriere : butoane) {
        auto *b = new QPushButton(descriere.eticheta, this);
        QFont f = b->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.9);
        b->setFont(f);
        b->setProperty(StilGrafit::proprietateAccent, descriere.accent);
        b->setAutoDefault(false);
        // The default mark follows the Return key; the window's handle looks for it to place the
        // focus when it shows the window.
        b->setDefault(descriere.tasta == PrezentareActualizare::Buton::Tasta::enter);
        // The description is captured by value, because the caller's list is gone by the time of
        // the click.
        connect(b, &QPushButton::clicked, this, [this, descriere] { apasa(descriere); });
        m_randButoane->addWidget(b);
        m_butoane << b;
        // The first button is the fallback and the one for Return replaces it, wherever it stands
        // in the row.
        if (descriere.tasta == PrezentareActualizare::Buton::Tasta::enter || !deFocus)
            deFocus = b;
    }
    StilGrafit::aplica(this);
    // Before the view is on screen the focus is left to whoever shows the window.
    if (deFocus && isVisible())
        deFocus->setFocus();
}

// Passes the button's answer to the state. That call may bring a new step and replace this very
// button; `buton` stays valid, because it lives in the click connection and the old button is only
// deleted later.
void VedereActualizare::apasa(const PrezentareActualizare::Buton &buton)
{
    switch (buton.actiune) {
    case PrezentareActualizare::Buton::Actiune::alege:
        m_stare.alege(buton.alegere);
        return;
    case PrezentareActualizare::Buton::Actiune::anuleaza:
        m_stare.anuleaza();
        return;
    case PrezentareActualizare::Buton::Actiune::confirma:
        m_stare.confirma();
        return;
    }
}

bool VedereActualizare::apasaTasta(int tasta)
{
    PrezentareActualizare::Buton::Tasta ceruta;
    if (tasta == Qt::Key_Escape)
        ceruta = PrezentareActualizare::Buton::Tasta::escape;
    else if (tasta == Qt::Key_Return || tasta == Qt::Key_Enter)
        ceruta = PrezentareActualizare::Buton::Tasta::enter;
    else
        return false;
    for (qsizetype i = 0; i < m_descriereButoane.size(); ++i) {
        if (m_descriereButoane.at(i).tasta == ceruta) {
            // click() takes the same path as the mouse. It may rebuild both lists, so the loop
            // must not go on after it.
            m_butoane.at(i)->click();
            return true;
        }
    }
    return false;
}

void VedereActualizare::keyPressEvent(QKeyEvent *eveniment)
{
    // A key that no button answers goes to the base class, which leaves it unaccepted, so it
    // travels on to the window, where Escape can close it.
    if (eveniment->modifiers() & ~Qt::KeypadModifier || !apasaTasta(eveniment->key()))
        QWidget::keyPressEvent(eveniment);
}

bool VedereActualizare::event(QEvent *eveniment)
{
    const bool rezultat = QWidget::event(eveniment);
    // Parts shown for the first time only count once they are visible: the height follows
    // every new layout.
    if (eveniment->type() == QEvent::LayoutRequest || eveniment->type() == QEvent::Show)
        potrivesteInaltimea();
    return rezultat;
}

void VedereActualizare::potrivesteInaltimea()
{
    // The height includes the margins and follows from how the texts wrap at 600. Setting the same
    // size again changes nothing, so the layout requests that lead here through event() come to
    // rest.
    const int inaltime = layout()->totalHeightForWidth(600);
    setFixedSize(600, inaltime);
}

#include "moc_vedereactualizare.cpp"
