/*
 * A modal sheet that collects a new campaign's name, recipient, period, hour, weekdays, networks
 * and colour, then has it created. All the answers live in one plan, `m_plan`: each control writes
 * the user's change into it, and `reimprospateaza` copies the plan back into the controls, the
 * summary, the error line and the create button. No control is the source of truth, so code that
 * changes the plan by itself, such as the demo command, only has to refresh afterwards. `creeaza`
 * hands the finished plan over for creation, passes the resulting folder to the callback and
 * closes the sheet; a failure leaves it open with the error shown. The classes at the top are the
 * hand-painted chips for days, networks and colours.
 */
#include "calendar/views/campanienoua.h"

#include "calendar/views/culoricalendar.h"
#include "model/firma.h"
#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "scheduling/programarepostare.h"
#include "server/comandademo.h"
#include "server/demo.h"
#include "style/alegereziora.h"
#include "style/stilcamp.h"
#include "style/tema.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The create button's style sheet in `reimprospateaza` spells out these same two colours as
// numbers, so a change here has to be made there too for the chips and the button to match.
const QColor accentCampanieNoua(243, 161, 73);
const QColor textPeAccentCampanieNoua(26, 25, 23);

QColor albCampanieNoua(double opacitate)
{
    QColor c(Qt::white);
    c.setAlphaF(float(opacitate));
    return c;
}

// Called last in each paint so that the ring lies over everything else. It leaves its own pen and
// brush set on the painter. The pen is 2 wide and centred on the path, so it needs a shape inset
// by at least 1 pixel, or the widget's edge cuts the ring.
void inelFocusCampanieNoua(QPainter &p, const QPainterPath &forma, QWidget *w)
{
    if (!w->hasFocus())
        return;
    p.setPen(QPen(w->palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(forma);
}

// A weekday chip: its label on a capsule, orange while ticked.
class ChipZiCampanieNoua : public QAbstractButton
{
public:
    ChipZiCampanieNoua(const QString &eticheta, QWidget *parinte)
        : QAbstractButton(parinte)
    {
        setText(eticheta);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(44, 38);
        setAccessibleName(eticheta);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsula;
        // The 44 by 38 chip loses a pixel on each side, giving 42 by 36. Half of that height, 18,
        // is the corner radius, which makes both ends full half circles.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
        capsula.addRoundedRect(r, r.height() / 2, r.height() / 2);
        p.fillPath(capsula, isChecked() ? accentCampanieNoua : albCampanieNoua(0.07));
        p.setFont(CuloriCalendar::font(14, QFont::DemiBold));
        p.setPen(isChecked() ? textPeAccentCampanieNoua : palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, text());
        inelFocusCampanieNoua(p, capsula, this);
    }
};

// A network chip: the network's glyph in a circle, ringed in orange while ticked.
class ChipReteaCampanieNoua : public QAbstractButton
{
public:
    ChipReteaCampanieNoua(Retea retea, QWidget *parinte)
        : QAbstractButton(parinte)
        , m_retea(retea)
    {
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(46, 46);
        // The chip normally shows only a glyph, so the network's name is given in the tooltip and
        // to screen readers.
        setToolTip(nume(retea));
        setAccessibleName(nume(retea));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // This opacity multiplies everything painted until it is reset below: an unticked chip's
        // 0.03 fill ends up at 0.03 × 0.4 = 0.012.
        p.setOpacity(isChecked() ? 1.0 : 0.4);
        const QRectF cerc = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath forma;
        forma.addEllipse(cerc);
        p.fillPath(forma, albCampanieNoua(isChecked() ? 0.12 : 0.03));
        // The circle is 44 across (46 less a pixel on each side); 7 more off each side leaves a 30
        // by 30 square for the glyph. Without a glyph, the network's name is written across the
        // whole circle instead.
        const QRectF continut = cerc.adjusted(7, 7, -7, -7);
        const QPixmap glifa = pictogramaRetea(m_retea, continut.size().toSize(), palette().color(QPalette::WindowText),
                                              devicePixelRatioF());
        if (!glifa.isNull()) {
            p.drawPixmap(continut.topLeft(), glifa);
        } else {
            p.setFont(CuloriCalendar::font(13));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(cerc, Qt::AlignCenter, m_retea == Retea::googleBusiness ? QStringLiteral("Google") : nume(m_retea));
        }
        const double latime = isChecked() ? 2 : 1;
        p.setPen(QPen(isChecked() ? accentCampanieNoua : albCampanieNoua(0.08), latime));
        p.setBrush(Qt::NoBrush);
        // A pen paints half its width on each side of the line, so the ellipse is pulled in by
        // that half. The rim's outer edge then stays on the circle at either width, 1 or 2.
        p.drawEllipse(cerc.adjusted(latime / 2, latime / 2, -latime / 2, -latime / 2));
        // Back to full opacity before the focus ring, which would otherwise be drawn at 0.4 on an
        // unticked chip.
        p.setOpacity(1);
        inelFocusCampanieNoua(p, forma, this);
    }

private:
    Retea m_retea;
};

// A colour swatch; the chosen one wears a white ring a little outside it.
class ChipCuloareCampanieNoua : public QAbstractButton
{
public:
    ChipCuloareCampanieNoua(const PlanCampanie::Nuanta &nuanta, QWidget *parinte)
        : QAbstractButton(parinte)
        , m_culoare(nuanta.culoare)
    {
        setCheckable(true);
        // Exclusive among the buttons with the same parent, so the swatches need a parent widget
        // of their own. A click on the swatch already chosen leaves it ticked.
        setAutoExclusive(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(36, 36);
        setToolTip(nuanta.eticheta);
        setAccessibleName(nuanta.eticheta);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The sizes fit the 36-pixel chip exactly. The swatch spans 5 to 31; the ring's line runs
        // from 1.5 to 34.5 and, 3 wide, covers 0 to 3 and 33 to 36. That leaves a gap of 2 pixels
        // around the swatch and cuts nothing off at the edge.
        const QRectF cerc(5, 5, 26, 26);
        p.setPen(Qt::NoPen);
        p.setBrush(m_culoare);
        p.drawEllipse(cerc);
        if (isChecked()) {
            p.setPen(QPen(Qt::white, 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(cerc.adjusted(-3.5, -3.5, 3.5, 3.5));
        }
        QPainterPath forma;
        forma.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        inelFocusCampanieNoua(p, forma, this);
    }

private:
    QColor m_culoare;
};

QLabel *etichetaSectiuneCampanieNoua(const QString &text, QWidget *parinte)
{
    return CuloriCalendar::eticheta(text, CuloriCalendar::font(13, QFont::DemiBold, 1.8),
                                    Tema::textSecundar().rezolva(parinte->palette()), parinte);
}

// The boxed field of the editors: a faint white fill and rim, rounded 12.
QLineEdit *campCampanieNoua(const QString &indiciu, const QString &nume, QWidget *parinte)
{
    auto *c = new QLineEdit(parinte);
    c->setPlaceholderText(indiciu);
    c->setAccessibleName(nume);
    c->setFont(CuloriCalendar::font(15));
    StilCamp::aplica(c);
    return c;
}

constexpr int latimeFoaie = 720;

// Takes `continut` over from its earlier parent: it becomes a child of the returned column and is
// destroyed with it. The caller still has to place the column in a layout.
QWidget *coloanaCampanieNoua(const QString &eticheta, QWidget *continut, QWidget *parinte)
{
    auto *w = new QWidget(parinte);
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    l->addWidget(etichetaSectiuneCampanieNoua(eticheta, w));
    continut->setParent(w);
    l->addWidget(continut);
    return w;
}

} // namespace

// The networks on offer and the demo flag are read once, here. A change to the business's networks
// while the sheet is open does not add or remove chips.
CampanieNoua::CampanieNoua(Firma &firma, std::function<void(const QString &)> creata, QWidget *parinte)
    : QDialog(parinte)
    , m_firma(&firma)
    , m_creata(std::move(creata))
    , m_oferite(PlanCampanie::reteleOferite(firma.retele(), Aplicatie::esteLucru()))
    , m_plan(PlanCampanie::initial(Programare::acum()))
    , m_demo(Demo::esteDemo())
{
    setWindowTitle(QStringLiteral("Campanie nouă"));
    // Done before any child is made, because the section titles, the summary and the cancel button
    // work out their colours from the palette at construction and keep them.
    if (parinte)
        setPalette(parinte->window()->palette());
    setWindowModality(Qt::WindowModal);
    // A window does not normally inherit its parent's font and palette; with this attribute later
    // changes to them reach the sheet as well.
    setAttribute(Qt::WA_WindowPropagation);
    setFixedWidth(latimeFoaie);
    auto *stiva = new QVBoxLayout(this);
    stiva->setContentsMargins(40, 40, 40, 40);
    stiva->setSpacing(26);

    auto *titlu = new QLabel(QStringLiteral("Campanie nouă"), this);
    QFont fontTitlu = fontAfacad(28, QFont::DemiBold);
    fontTitlu.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    titlu->setFont(fontTitlu);
    stiva->addWidget(titlu);

    m_nume = campCampanieNoua(QStringLiteral("De exemplu: Decembrie la cofetărie"), QStringLiteral("Numele campaniei"), this);
    // `textEdited` fires for the user's typing but not for `setText`, so the refresh can write
    // into the field without coming back here.
    connect(m_nume, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_plan.nume = t;
        reimprospateaza();
    });
    stiva->addWidget(coloanaCampanieNoua(QStringLiteral("NUMELE CAMPANIEI"), m_nume, this));
    m_pentru = campCampanieNoua(QStringLiteral("Brandul sau clientul"), QStringLiteral("Pentru cine"), this);
    connect(m_pentru, &QLineEdit::textEdited, this, [this](const QString &t) { m_plan.pentru = t; });
    stiva->addWidget(coloanaCampanieNoua(QStringLiteral("PENTRU CINE (OPȚIONAL)"), m_pentru, this));

    auto *date = new QHBoxLayout;
    date->setSpacing(28);
    // The date controls are given a reader and a writer on the plan, so they keep showing the
    // plan's value. A new start goes through `mutaInceputul` rather than a plain assignment, and
    // the refresh that follows hands it to the end's control as the minimum.
    m_inceput = new AlegereZiOra({[this] { return m_plan.inceput; },
                                  [this](const QDateTime &d) {
                                      m_plan.mutaInceputul(d);
                                      reimprospateaza();
                                  }},
                                 std::nullopt, false, true, this);
    m_sfarsit = new AlegereZiOra({[this] { return m_plan.sfarsit; },
                                  [this](const QDateTime &d) {
                                      m_plan.sfarsit = d;
                                      reimprospateaza();
                                  }},
                                 m_plan.inceput, false, true, this);
    m_ora = new AlegereZiOra({[this] { return m_plan.ora; },
                              [this](const QDateTime &d) {
                                  m_plan.ora = d;
                                  reimprospateaza();
                              }},
                             std::nullopt, true, false, this);
    date->addWidget(coloanaCampanieNoua(QStringLiteral("DE LA"), m_inceput, this), 0, Qt::AlignTop);
    date->addWidget(coloanaCampanieNoua(QStringLiteral("PÂNĂ LA"), m_sfarsit, this), 0, Qt::AlignTop);
    date->addWidget(coloanaCampanieNoua(QStringLiteral("ORA POSTĂRII"), m_ora, this), 0, Qt::AlignTop);
    date->addStretch();
    stiva->addLayout(date);

    auto *zile = new QWidget(this);
    zile->setFixedHeight(38);
    auto *randZile = new QHBoxLayout(zile);
    randZile->setContentsMargins(0, 0, 0, 0);
    randZile->setSpacing(8);
    randZile->addStretch();
    for (const auto &[numar, eticheta] : PlanCampanie::zileSaptamanii()) {
        auto *chip = new ChipZiCampanieNoua(eticheta, zile);
        // A plain copy for the lambda: before C++20 a structured binding cannot be captured.
        const int n = numar;
        connect(chip, &QAbstractButton::clicked, this, [this, n] {
            // Toggles the day in the plan: `remove` reports whether it was there, and only if it
            // was not is it inserted. With 3 in the set a click takes it out, and the next puts it
            // back. The refresh then sets the tick from the plan; `setChecked` does not emit
            // `clicked`, so it does not run this again.
            if (!m_plan.zile.remove(n))
                m_plan.zile.insert(n);
            reimprospateaza();
        });
        m_butoaneZile.insert(numar, chip);
        randZile->addWidget(chip);
    }
    randZile->addStretch();
    stiva->addWidget(coloanaCampanieNoua(QStringLiteral("ZILELE"), zile, this));

    auto *retele = new QWidget(this);
    retele->setFixedHeight(46);
    auto *randRetele = new QHBoxLayout(retele);
    randRetele->setContentsMargins(0, 0, 0, 0);
    randRetele->setSpacing(10);
    randRetele->addStretch();
    for (Retea r : std::as_const(m_oferite)) {
        auto *chip = new ChipReteaCampanieNoua(r, retele);
        connect(chip, &QAbstractButton::clicked, this, [this, r] {
            if (!m_plan.retele.remove(r))
                m_plan.retele.insert(r);
            reimprospateaza();
        });
        m_butoaneRetele.insert(r, chip);
        randRetele->addWidget(chip);
    }
    randRetele->addStretch();
    stiva->addWidget(coloanaCampanieNoua(QStringLiteral("REȚELELE"), retele, this));

    auto *culori = new QWidget(this);
    culori->setFixedHeight(36);
    auto *randCulori = new QHBoxLayout(culori);
    randCulori->setContentsMargins(0, 0, 0, 0);
    randCulori->setSpacing(12);
    randCulori->addStretch();
    for (const PlanCampanie::Nuanta &nuanta : PlanCampanie::paleta()) {
        auto *chip = new ChipCuloareCampanieNoua(nuanta, culori);
        // The lambda outlives the loop and its reference into the palette, so it captures its own
        // copy of the key.
        const QString cheie = nuanta.cheie;
        connect(chip, &QAbstractButton::clicked, this, [this, cheie] {
            m_plan.culoare = cheie;
            reimprospateaza();
        });
        m_butoaneCulori.insert(cheie, chip);
        randCulori->addWidget(chip);
    }
    randCulori->addStretch();
    stiva->addWidget(coloanaCampanieNoua(QStringLiteral("CULOAREA ÎN CALENDAR"), culori, this));

    m_rezumat = new QLabel(this);
    m_rezumat->setObjectName(QStringLiteral("rezumat"));
    // Plain text, so characters that look like markup are shown as they are rather than
    // interpreted.
    m_rezumat->setTextFormat(Qt::PlainText);
    m_rezumat->setWordWrap(true);
    m_rezumat->setFont(CuloriCalendar::font(14));
    QPalette paletaRezumat = m_rezumat->palette();
    paletaRezumat.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(palette()));
    m_rezumat->setPalette(paletaRezumat);
    stiva->addWidget(m_rezumat);
    m_eroareEticheta = new QLabel(this);
    m_eroareEticheta->setObjectName(QStringLiteral("eroare"));
    m_eroareEticheta->setTextFormat(Qt::PlainText);
    m_eroareEticheta->setWordWrap(true);
    m_eroareEticheta->setFont(CuloriCalendar::font(13));
    QPalette paletaEroare = m_eroareEticheta->palette();
    paletaEroare.setColor(QPalette::WindowText, CuloriCalendar::rosu());
    m_eroareEticheta->setPalette(paletaEroare);
    stiva->addWidget(m_eroareEticheta);

    auto *butoane = new QHBoxLayout;
    butoane->setSpacing(14);
    butoane->addStretch();
    m_renunta = new QPushButton(QStringLiteral("Renunță"), this);
    // Buttons in a dialog are auto-default unless told otherwise, and a focused one would take
    // Enter over. With this off, Enter in a field goes to the create button, and does nothing
    // while that one is disabled.
    m_renunta->setAutoDefault(false);
    connect(m_renunta, &QPushButton::clicked, this, &QDialog::reject);
    butoane->addWidget(m_renunta);
    m_creeaza = new QPushButton(QStringLiteral("Creează campania"), this);
    m_creeaza->setDefault(true);
    connect(m_creeaza, &QPushButton::clicked, this, &CampanieNoua::creeaza);
    butoane->addWidget(m_creeaza);
    stiva->addLayout(butoane);
    for (QPushButton *b : {m_renunta, m_creeaza}) {
        b->setFont(CuloriCalendar::font(15, QFont::DemiBold));
        b->setCursor(Qt::PointingHandCursor);
        // A style sheet drops corners whose radii add up to more than the height: the capsule
        // needs twice its 21-pixel radius.
        b->setMinimumHeight(42);
    }
    m_renunta->setStyleSheet(QStringLiteral("QPushButton { background: rgba(255,255,255,20); color: %1;"
                                            " border: none; border-radius: 21px; padding: 11px 22px; }"
                                            "QPushButton:focus { border: 2px solid palette(highlight); }")
                                 .arg(palette().color(QPalette::WindowText).name()));

    connect(&ComandaDemo::instanta(), &ComandaDemo::primita, this, &CampanieNoua::laComandaDemo);
    // Has to come after every control is built, since the refresh uses them all without checking
    // for null. The height below is measured afterwards, with the summary's text already in place.
    reimprospateaza();
    // Every row at its full height: the sheet grows rather than squeezing its chips.
    setMinimumHeight(sizeHint().height());
}

QString CampanieNoua::rezumatAfisat() const
{
    return m_rezumat->text();
}

bool CampanieNoua::event(QEvent *eveniment)
{
    // The sheet is 720 points wide unless its row of dates needs more: a period that ends in
    // another year spells the year out, and its day would be cut.
    if (eveniment->type() == QEvent::LayoutRequest && layout()) {
        // The dialog handles the request first, so the layout is up to date when its minimum width
        // is read.
        const bool tratat = QDialog::event(eveniment);
        const int latime = std::max(latimeFoaie, layout()->totalMinimumSize().width());
        // Setting the width can post another layout request; acting only on a difference ends the
        // cycle. A minimum of 700 gives 720, one of 760 gives 760, and the sheet narrows again
        // once the row needs less.
        if (latime != width())
            setFixedWidth(latime);
        return tratat;
    }
    return QDialog::event(eveniment);
}

void CampanieNoua::showEvent(QShowEvent *eveniment)
{
    QDialog::showEvent(eveniment);
    // Default networks are filled in only when the plan has none, so a choice made before the
    // sheet is shown is kept. The test runs at each show event, so a plan emptied of networks gets
    // the defaults again if the sheet is hidden and shown.
    if (m_plan.retele.isEmpty()) {
        m_plan.retele = PlanCampanie::reteleImplicite(m_oferite);
        reimprospateaza();
    }
}

// Brings every control in line with `m_plan` and `m_eroare`; to be called after any change to
// either that should be seen.
void CampanieNoua::reimprospateaza()
{
    // Written only when different: `setText` moves the cursor to the end, which would disturb
    // typing in the middle of the name, as each keystroke comes through here.
    if (m_nume->text() != m_plan.nume)
        m_nume->setText(m_plan.nume);
    if (m_pentru->text() != m_plan.pentru)
        m_pentru->setText(m_plan.pentru);
    // The new minimum is set before the end's control is refreshed, so that it redraws against the
    // current start.
    m_sfarsit->setMinim(m_plan.inceput);
    m_inceput->reimprospateaza();
    m_sfarsit->reimprospateaza();
    m_ora->reimprospateaza();
    for (auto it = m_butoaneZile.cbegin(); it != m_butoaneZile.cend(); ++it)
        it.value()->setChecked(m_plan.zile.contains(it.key()));
    for (auto it = m_butoaneRetele.cbegin(); it != m_butoaneRetele.cend(); ++it)
        it.value()->setChecked(m_plan.retele.contains(it.key()));
    // Qt ignores unticking the chosen button of an exclusive set; the old swatch loses its tick
    // when the new one is ticked. The loop therefore works in whatever order the keys come.
    for (auto it = m_butoaneCulori.cbegin(); it != m_butoaneCulori.cend(); ++it)
        it.value()->setChecked(m_plan.culoare == it.key());
    m_rezumat->setText(m_plan.rezumat());
    // While hidden, the label takes no room in the layout, so the sheet shows no gap when there is
    // no error.
    m_eroareEticheta->setVisible(m_eroare.has_value());
    m_eroareEticheta->setText(m_eroare.value_or(QString()));
    const bool poate = m_plan.sePoateCrea();
    m_creeaza->setEnabled(poate);
    // The style sheet sets the colours itself, so the disabled look has to be made here: the
    // background's alpha drops from 255 to 77, about 30%.
    m_creeaza->setStyleSheet(QStringLiteral("QPushButton { background: rgba(243,161,73,%1); color: rgb(26,25,23);"
                                            " border: none; border-radius: 21px; padding: 11px 22px; }"
                                            "QPushButton:focus { border: 2px solid palette(highlight); }")
                                 .arg(poate ? 255 : 77));
}

void CampanieNoua::creeaza()
{
    // Checked again here, so the method does nothing on an incomplete plan even if it is called by
    // another way than the button.
    if (!m_plan.sePoateCrea())
        return;
    // Without a business the location is empty, and creation is still attempted with it.
    const std::optional<LocFirma> loc = m_firma ? LocFirma::din(*m_firma) : std::nullopt;
    QString folder;
    try {
        folder = m_plan.creeaza(loc);
    } catch (const std::exception &e) {
        // The exception's text goes to the error line and the method stops before the callback and
        // `accept`. The sheet stays open with the plan as it was, so the user can change it or try
        // again.
        m_eroare = textEroare(e);
        reimprospateaza();
        return;
    }
    // The callback is optional. It runs before `accept`, so the caller learns of the new folder
    // while the sheet has not yet closed.
    if (m_creata)
        m_creata(folder);
    accept();
}

void CampanieNoua::laComandaDemo(const QMap<QString, QString> &comanda)
{
    // Ignored outside the demo and for commands without this key. Only the key's presence is
    // tested; its value, even an empty one, is passed on to the plan.
    if (!m_demo || !comanda.contains(QStringLiteral("completeaza")))
        return;
    m_plan.completeaza(comanda.value(QStringLiteral("completeaza")), m_firma ? m_firma->nume() : QString(), m_oferite,
                       Programare::acum());
    // The plan was filled behind the controls' back; this is what puts the new name, dates and
    // ticks on screen.
    reimprospateaza();
}

#include "moc_campanienoua.cpp"
