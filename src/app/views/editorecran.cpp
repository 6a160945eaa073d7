/*
 * Lets the user arrange a business's opening screen on a live preview and saves the result only
 * when asked. Sliders, grid and drags on the preview end in setSetari, which stores the working
 * layout and refreshes the preview, sliders, labels and grid. Pictures arrive from a file dialog
 * or a drop, pass through imagineDin, and are kept as an image together with its source path. A
 * grid choice slides the logo to its place through one shared animation, and setSetari behaves
 * differently while that runs. Layout and pictures are read on the first show; aplica hands the
 * layout and the newly picked paths to SetariEcran::salveaza.
 */
#include "app/views/editorecran.h"

#include "app/views/blocpin.h"
#include "app/views/compozitieecran.h"
#include "app/views/desenecran.h"
#include "app/views/grilarubik.h"
#include "app/views/randpuncte.h"
#include "model/firma.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "style/asezareimagine.h"
#include "style/folderdialog.h"
#include "style/intrebare.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <functional>

namespace {

const QString textImagineGresita = QStringLiteral("Imaginea trebuie să fie PNG, JPG sau SVG.");
const QString titluAlerta = QStringLiteral("Ecranul nu a putut fi salvat");
// Kept in lower case and without the dot, because imagineDin compares them with the lower-cased
// suffix of the file.
const QStringList extensiiAcceptate = {"png", "jpg", "jpeg", "svg"};
// Slider positions are whole numbers, so this sets the finest step: 0.002 for the zoom range 1 to
// 3, and 0.00074 for the logo range 0.06 to 0.8.
constexpr int pasiSlider = 1000;

// Name filters match case-sensitively here, and cameras write upper-case extensions.
QString filtruImagini()
{
    // Gives "Imagini (*.png *.PNG *.jpg *.JPG …)". A mixed-case name such as "a.Png" matches
    // neither pattern, yet imagineDin takes it when it is dropped.
    QStringList modele;
    for (const QString &ext : extensiiAcceptate)
        modele << QStringLiteral("*.") + ext << QStringLiteral("*.") + ext.toUpper();
    return QStringLiteral("Imagini (%1)").arg(modele.join(QLatin1Char(' ')));
}
// Centre of the PIN sample as a share of the sheet's height: at 820 pixels it falls at 541.
constexpr qreal centruBlocEditorY = 0.66;

// Keeps only URLs that point to local files, in their given order. Null data or data without URLs
// gives an empty list, which the drag handlers take as "nothing usable".
QList<QUrl> fisiereLocale(const QMimeData *date)
{
    QList<QUrl> rezultat;
    if (!date || !date->hasUrls())
        return rezultat;
    for (const QUrl &u : date->urls())
        if (u.isLocalFile())
            rezultat << u;
    return rezultat;
}

// A picture slot of the panel: the background filling it, or the logo fitted inside, or a
// "add picture" symbol; files dropped on it go to `laTragere`.
class MiniaturaImagineBaza : public QWidget
{
public:
    MiniaturaImagineBaza(bool umple, QWidget *parinte)
        : QWidget(parinte)
        , m_umple(umple)
    {
        setFixedSize(96, 60);
        setAcceptDrops(true);
        setToolTip(QStringLiteral("Trage aici o imagine (PNG, JPG sau SVG)"));
    }

    void setImagine(const QImage &imagine)
    {
        m_imagine = imagine;
        update();
    }
    QImage imagine() const { return m_imagine; }
    // Receives the local files of a drop, possibly none, and returns whether the drop was handled.
    // It may stay unset, so dropEvent tests it before the call.
    std::function<bool(const QList<QUrl> &)> laTragere;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r = rect();
        QPainterPath forma;
        forma.addRoundedRect(r, 8, 8);
        // The clip rounds the corners of both the backdrop and the picture drawn over it.
        p.setClipPath(forma);
        p.fillRect(r, QColor(0, 0, 0, 77));
        if (!m_imagine.isNull()) {
            if (m_umple) {
                p.drawImage(AsezareImagine::centrata(m_imagine.size(), r), m_imagine);
            } else {
                // The logo keeps 6 pixels free on each side, so in the 96×60 slot it is fitted
                // into 84×48.
                p.drawImage(AsezareImagine::centrata(m_imagine.size(), r.adjusted(6, 6, -6, -6), Qt::KeepAspectRatio),
                            m_imagine);
            }
        } else {
            // The symbol is moved by the difference between the two centres. The slot's centre is
            // (48, 30) and the 26-pixel square's integer centre is (12, 12), so its corner lands
            // at (36, 18).
            const QRect simbol(QPoint(), QSize(26, 26));
            DesenEcran::simbolAdaugaPoza(DesenEcran::alb(0.55))
                .paint(&p, QRect(simbol.translated(r.center().toPoint() - simbol.center())));
        }
        // The clip must be off before the border is drawn, or its edge would be cut along the same
        // path. The half-pixel inset below centres the 1-pixel pen on whole pixels.
        p.setClipping(false);
        p.setPen(QPen(DesenEcran::alb(0.15), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

    void dragEnterEvent(QDragEnterEvent *e) override
    {
        // Without acceptance here Qt delivers no drop to this widget, so a drag with no local file
        // is turned away at once.
        if (!fisiereLocale(e->mimeData()).isEmpty())
            e->acceptProposedAction();
    }

    void dropEvent(QDropEvent *e) override
    {
        if (laTragere && laTragere(fisiereLocale(e->mimeData())))
            e->acceptProposedAction();
    }

private:
    bool m_umple;
    QImage m_imagine;
};

class PanouMaterial : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        DesenEcran::pictaMaterial(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18);
    }
};

QFrame *despartitor(QWidget *parinte)
{
    auto *linie = new QFrame(parinte);
    linie->setFrameShape(QFrame::VLine);
    linie->setFixedHeight(150);
    linie->setStyleSheet(QStringLiteral("color: rgba(255,255,255,40);"));
    return linie;
}

QLabel *titluColoana(const QString &text, QWidget *parinte)
{
    auto *eticheta = new QLabel(text, parinte);
    eticheta->setFont(DesenEcran::fontTitlu());
    return eticheta;
}

// Turns a setting into the nearest slider position, with values outside the range pulled to its
// ends. For zoom 1.5 in 1 to 3: 0.5 / 2 × 1000 = 250. The two limits must differ, as their
// difference is the divisor.
int pozitieSlider(double valoare, double minim, double maxim)
{
    return qRound((std::clamp(valoare, minim, maxim) - minim) / (maxim - minim) * pasiSlider);
}

// Reverse of pozitieSlider: position 250 in 1 to 3 gives 1 + 2 × 250 / 1000 = 1.5. The product is
// already a double before the division, so no fraction is lost.
double valoareSlider(int pozitie, double minim, double maxim)
{
    return minim + (maxim - minim) * pozitie / pasiSlider;
}

} // namespace

// The header declares this name at global scope, so the class has to stand outside the unnamed
// namespace that holds its base.
class MiniaturaImagine : public MiniaturaImagineBaza
{
public:
    using MiniaturaImagineBaza::MiniaturaImagineBaza;
};

EditorEcran::EditorEcran(Firma &firma, QWidget *parinte)
    : QDialog(parinte)
    , m_firma(&firma)
    , m_glisare(new QVariantAnimation(this))
{
    // Order matters from here on: the preview, the PIN sample and the panel must exist before
    // setSetari and aseaza, which use them without null checks. The animation is created even
    // earlier, in the initialiser list, because construiestePanoul connects to it.
    DesenEcran::incarcaResurse();
    setWindowTitle(QStringLiteral("Ecranul de deschidere"));
    setPalette(DesenEcran::paletaIntunecata());
    setAutoFillBackground(true);
    setMinimumSize(latimeMinima, inaltimeMinima);
    // On a hidden widget Qt holds back the resize event until the show, so resizeEvent does not
    // reach aseaza before the children are built.
    resize(1280, 820);

    m_previzualizare = new CompozitieEcran({}, {}, &firma, m_setari, true, this);
    m_previzualizare->setAcceptDrops(true);
    // Drags over the preview are answered in eventFilter, not by the preview itself; it must still
    // accept drops for those events to be sent.
    m_previzualizare->installEventFilter(this);
    connect(m_previzualizare, &CompozitieEcran::setariSchimbate, this, [this](const SetariEcran &s) {
        // A running slide must end first: during it setSetari keeps the place on show and would
        // ignore the position the user has just dragged to.
        m_glisare->stop();
        setSetari(s);
    });

    auto *puncte = new RandPuncte;
    m_mostraPin = new BlocPin(firma.nume(), puncte, this);
    // Mouse events pass through the sample to the preview beneath, so the logo can also be grabbed
    // where the two overlap.
    m_mostraPin->setAttribute(Qt::WA_TransparentForMouseEvents);

    construiestePanoul();

    m_glisare->setDuration(350);
    m_glisare->setEasingCurve(QEasingCurve::OutCubic);
    m_glisare->setStartValue(0.0);
    m_glisare->setEndValue(1.0);

    setSetari(m_setari);
    aseaza();
}

void EditorEcran::construiestePanoul()
{
    m_panou = new PanouMaterial(this);
    m_panou->setMaximumWidth(1100);
    auto *rand = new QHBoxLayout(m_panou);
    rand->setContentsMargins(20, 20, 20, 20);
    rand->setSpacing(28);

    // Builds a row of name, slider and percentage, and writes the new widgets into the member
    // pointers passed by reference. `laSchimbare` is copied into the connection because it is
    // called long after this lambda has gone.
    auto randSlider = [this](const QString &eticheta, QSlider *&slider, QLabel *&procent, double minim, double maxim,
                             std::function<void(double)> laSchimbare) {
        auto *r = new QHBoxLayout;
        r->setSpacing(8);
        auto *nume = new QLabel(eticheta, m_panou);
        nume->setFixedWidth(56);
        nume->setFont(DesenEcran::fontMesaj());
        slider = new QSlider(Qt::Horizontal, m_panou);
        slider->setRange(0, pasiSlider);
        procent = new QLabel(m_panou);
        procent->setFixedWidth(40);
        procent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = DesenEcran::fontEticheta();
        f.setStyleHint(QFont::Monospace);
        f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
        procent->setFont(f);
        QPalette paleta = procent->palette();
        paleta.setColor(QPalette::WindowText, DesenEcran::alb(0.55));
        procent->setPalette(paleta);
        connect(slider, &QSlider::valueChanged, this, [minim, maxim, laSchimbare](int pozitie) {
            laSchimbare(valoareSlider(pozitie, minim, maxim));
        });
        r->addWidget(nume);
        r->addWidget(slider, 1);
        r->addWidget(procent);
        return r;
    };

    // Builds a heading, thumbnail and button column; the caller may add rows to the returned
    // layout. Its widgets start as children of the panel and move to the column's own widget when
    // setLayout is called.
    auto coloanaImagine = [&](const QString &titlu, MiniaturaImagine *&mini, bool umple, std::function<void()> alege) {
        auto *c = new QVBoxLayout;
        c->setSpacing(10);
        c->addWidget(titluColoana(titlu, m_panou));
        auto *r = new QHBoxLayout;
        r->setSpacing(12);
        mini = new MiniaturaImagine(umple, m_panou);
        auto *buton = new QPushButton(QStringLiteral("Alege…"), m_panou);
        connect(buton, &QPushButton::clicked, this, alege);
        r->addWidget(mini);
        r->addWidget(buton);
        r->addStretch(1);
        c->addLayout(r);
        return c;
    };

    // Background.
    auto *fundal = new QWidget(m_panou);
    fundal->setFixedWidth(260);
    auto *cf = coloanaImagine(QStringLiteral("Fundal"), m_miniFundal, true, [this] {
        laAlegereFundal(FolderDialog::alegeUnFisier(this, QStringLiteral("Alege fundalul"), filtruImagini()));
    });
    // The limits 1.0 and 3.0 are repeated in setSetari, as are those of the logo slider. Change
    // both places together, or the handle will stand for a different value than the one stored.
    cf->addLayout(randSlider(QStringLiteral("Mărire"), m_marire, m_procentMarire, 1.0, 3.0, [this](double v) {
        SetariEcran s = m_setari;
        s.marireFundal = v;
        // `true` tells setSetari that the sliders are the source, so it does not move them again.
        setSetari(s, true);
    }));
    cf->addStretch(1);
    fundal->setLayout(cf);
    cf->setContentsMargins(0, 0, 0, 0);
    m_miniFundal->laTragere = [this](const QList<QUrl> &u) { return laTragereFundal(u); };

    // Logo.
    auto *sigla = new QWidget(m_panou);
    sigla->setFixedWidth(260);
    auto *cs = coloanaImagine(QStringLiteral("Siglă"), m_miniSigla, false, [this] {
        laAlegereSigla(FolderDialog::alegeUnFisier(this, QStringLiteral("Alege sigla"), filtruImagini()));
    });
    cs->addLayout(randSlider(QStringLiteral("Mărime"), m_marime, m_procentMarime, 0.06, 0.8, [this](double v) {
        SetariEcran s = m_setari;
        s.marimeSigla = v;
        setSetari(s, true);
    }));
    cs->addStretch(1);
    sigla->setLayout(cs);
    cs->setContentsMargins(0, 0, 0, 0);
    m_miniSigla->laTragere = [this](const QList<QUrl> &u) { return laTragereSigla(u); };

    // Place.
    auto *pozitie = new QWidget(m_panou);
    auto *cp = new QVBoxLayout(pozitie);
    cp->setContentsMargins(0, 0, 0, 0);
    cp->setSpacing(10);
    cp->addWidget(titluColoana(QStringLiteral("Poziție"), pozitie));
    m_grila = new GrilaRubik(30, pozitie);
    // The cell is stored before the move because mutaInCelula starts from m_setari and changes
    // only x and y.
    connect(m_grila, &GrilaRubik::laAlegere, this, [this](int celula) {
        SetariEcran s = m_setari;
        s.celula = celula;
        m_setari = s;
        mutaInCelula(celula);
    });
    cp->addWidget(m_grila);
    m_pozitie = new QLabel(pozitie);
    m_pozitie->setFont(DesenEcran::fontEticheta());
    QPalette paleta = m_pozitie->palette();
    paleta.setColor(QPalette::WindowText, DesenEcran::alb(0.55));
    m_pozitie->setPalette(paleta);
    cp->addWidget(m_pozitie);
    cp->addStretch(1);

    // Buttons.
    auto *butoane = new QVBoxLayout;
    butoane->setSpacing(10);
    butoane->setAlignment(Qt::AlignCenter);
    auto *aplica = new QPushButton(QStringLiteral("Aplică"), m_panou);
    auto *renunta = new QPushButton(QStringLiteral("Renunță"), m_panou);
    for (QPushButton *b : {aplica, renunta}) {
        b->setMinimumSize(110, 32);
        // Keeps "Renunță" from becoming the default button when it gains focus; Enter stays with
        // "Aplică".
        b->setAutoDefault(false);
    }
    aplica->setDefault(true);
    connect(aplica, &QPushButton::clicked, this, &EditorEcran::aplica);
    connect(renunta, &QPushButton::clicked, this, &EditorEcran::renunta);
    butoane->addWidget(aplica);
    butoane->addWidget(renunta);

    rand->addWidget(fundal, 0, Qt::AlignTop);
    rand->addWidget(despartitor(m_panou), 0, Qt::AlignTop);
    rand->addWidget(sigla, 0, Qt::AlignTop);
    rand->addWidget(despartitor(m_panou), 0, Qt::AlignTop);
    rand->addWidget(pozitie, 0, Qt::AlignTop);
    rand->addStretch(1);
    rand->addLayout(butoane);

    connect(m_glisare, &QVariantAnimation::valueChanged, this, [this](const QVariant &) {
        // Interpolated between the place shown when the move began and the new one.
        const qreal t = m_glisare->currentValue().toReal();
        // With a start x of 0.2 and a target of 0.8, t = 0.5 shows 0.5. The target comes from
        // m_setari on each tick, so zoom or size changed during the slide shows at once.
        const QPointF de = m_glisare->property("de").toPointF();
        SetariEcran afisat = m_setari;
        afisat.x = de.x() + (m_setari.x - de.x()) * t;
        afisat.y = de.y() + (m_setari.y - de.y()) * t;
        m_previzualizare->setSetari(afisat);
    });
}

QString EditorEcran::textProcent(double valoare)
{
    // Rounded before the cast, which would only cut off the fraction: 1.999 gives 200%, not 199%.
    return QString::number(static_cast<qint64>(std::round(valoare * 100))) + QLatin1Char('%');
}

QString EditorEcran::textPozitie() const
{
    return m_setari.celula ? QStringLiteral("Sau trage sigla pe ecran") : QStringLiteral("Așezată manual");
}

// Single route by which a layout reaches the widgets. With `dinSlidere` the handles are left
// alone, since they already stand where the user put them.
void EditorEcran::setSetari(const SetariEcran &setari, bool dinSlidere)
{
    m_setari = setari;
    if (!m_glisare || m_glisare->state() != QAbstractAnimation::Running)
        m_previzualizare->setSetari(m_setari);
    else {
        // During a slide the place belongs to the animation: only zoom, size and cell are copied
        // onto what the preview shows. Passing m_setari whole would make the logo jump to its
        // target.
        SetariEcran afisat = m_previzualizare->setari();
        afisat.marireFundal = m_setari.marireFundal;
        afisat.marimeSigla = m_setari.marimeSigla;
        afisat.celula = m_setari.celula;
        m_previzualizare->setSetari(afisat);
    }
    if (!dinSlidere) {
        // Unblocked, setValue would call back with the rounded value and alter the setting: 0.3
        // for the logo becomes position 324, which reads back as 0.29976.
        const QSignalBlocker b1(m_marire), b2(m_marime);
        m_marire->setValue(pozitieSlider(m_setari.marireFundal, 1.0, 3.0));
        m_marime->setValue(pozitieSlider(m_setari.marimeSigla, 0.06, 0.8));
    }
    m_procentMarire->setText(textProcent(m_setari.marireFundal));
    m_procentMarime->setText(textProcent(m_setari.marimeSigla));
    // A cell outside the grid marks none.
    m_grila->setCelula(m_setari.celula);
    m_pozitie->setText(textPozitie());
}

void EditorEcran::actualizeazaImagini()
{
    m_previzualizare->setFundal(m_fundal);
    m_previzualizare->setSigla(m_sigla);
    m_miniFundal->setImagine(m_fundal);
    m_miniSigla->setImagine(m_sigla);
}

// Replaces the working state with what is stored. The pending paths are cleared, so an empty path
// at saving means no new picture was picked since.
void EditorEcran::incarca()
{
    // Set before the business is checked, so a sheet whose business is already gone does not try
    // again at the next show.
    m_incarcat = true;
    if (!m_firma)
        return;
    const QString folder = SetariEcran::folderFirma(*m_firma);
    m_fundal = SetariEcran::imagineFundal(folder);
    m_sigla = SetariEcran::imagineSigla(folder);
    m_fundalNou.clear();
    m_siglaNoua.clear();
    actualizeazaImagini();
    setSetari(SetariEcran::citeste(folder));
}

void EditorEcran::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Loading again on a later show would overwrite edits not yet saved.
    if (!m_incarcat)
        incarca();
}

QImage EditorEcran::imagineDin(const QString &cale)
{
    // The suffix is tested first, so other files are not handed to the loader. A wrong type and a
    // picture that fails to load end in the same message.
    if (extensiiAcceptate.contains(QFileInfo(cale).suffix().toLower())) {
        QImage imagine = SetariEcran::incarcaImagine(cale);
        if (!imagine.isNull())
            return imagine;
    }
    arataEroare(textImagineGresita);
    return {};
}

bool EditorEcran::pareSigla(const QString &cale)
{
    // An SVG counts as a logo by suffix alone; whether it opens is left to imagineDin.
    if (QFileInfo(cale).suffix().toLower() == QLatin1String("svg"))
        return true;
    if (!Fisiere::esteObisnuit(cale))
        return false;
    QImageReader cititor(cale);
    const QImage prima = cititor.read();
    // Judged by the decoded image's format, not its pixels: a fully opaque PNG stored with an
    // alpha channel still counts as a logo, while a JPG does not.
    return !prima.isNull() && prima.hasAlphaChannel();
}

// Uses the first file only and lets pareSigla choose between logo and background. The result says
// the drop was dealt with, not that it succeeded: an unreadable picture gives true, since the
// error is already on screen.
bool EditorEcran::laTragerePeEcran(const QList<QUrl> &fisiere)
{
    if (fisiere.isEmpty())
        return false;
    const QString cale = fisiere.first().toLocalFile();
    const bool esteSigla = pareSigla(cale);
    const QImage imagine = imagineDin(cale);
    if (imagine.isNull())
        return true;
    if (esteSigla) {
        m_sigla = imagine;
        m_siglaNoua = cale;
    } else {
        m_fundal = imagine;
        m_fundalNou = cale;
    }
    actualizeazaImagini();
    return true;
}

// The slot decides the role, so pareSigla is not asked: a transparent PNG dropped here becomes the
// background. On failure both image and path keep their old values and so still match.
bool EditorEcran::laTragereFundal(const QList<QUrl> &fisiere)
{
    if (fisiere.isEmpty())
        return false;
    const QString cale = fisiere.first().toLocalFile();
    const QImage imagine = imagineDin(cale);
    if (!imagine.isNull()) {
        m_fundal = imagine;
        m_fundalNou = cale;
        actualizeazaImagini();
    }
    return true;
}

bool EditorEcran::laTragereSigla(const QList<QUrl> &fisiere)
{
    if (fisiere.isEmpty())
        return false;
    const QString cale = fisiere.first().toLocalFile();
    const QImage imagine = imagineDin(cale);
    if (!imagine.isNull()) {
        m_sigla = imagine;
        m_siglaNoua = cale;
        actualizeazaImagini();
    }
    return true;
}

// Goes through the drop route, so chosen and dropped files get the same checks and messages.
void EditorEcran::laAlegereFundal(const QString &cale)
{
    if (!cale.isEmpty())
        laTragereFundal({QUrl::fromLocalFile(cale)});
}

void EditorEcran::laAlegereSigla(const QString &cale)
{
    if (!cale.isEmpty())
        laTragereSigla({QUrl::fromLocalFile(cale)});
}

void EditorEcran::mutaInCelula(int celula)
{
    // Taken from the preview, not from m_setari: a second choice made in mid-slide then continues
    // from the place on show instead of jumping to the first target.
    const QPointF de(m_previzualizare->setari().x, m_previzualizare->setari().y);
    SetariEcran s = m_setari;
    s.x = SetariEcran::ancoraX(celula);
    s.y = SetariEcran::ancoraY(celula);
    m_glisare->stop();
    m_glisare->setProperty("de", de);
    // The new target must be stored before start, since the animation's ticks aim at m_setari.
    // Start in turn comes before setSetari, which checks for a running slide; on a hidden sheet
    // nothing runs and the logo is placed directly.
    m_setari = s;
    if (isVisible())
        m_glisare->start();
    setSetari(s);
}

void EditorEcran::aplica()
{
    if (!m_firma)
        return;
    try {
        SetariEcran::salveaza(*m_firma, m_fundalNou, m_siglaNoua, m_setari);
    } catch (const std::exception &e) {
        // A failed save leaves the sheet open with layout and paths intact, so the user can try
        // again.
        arataEroare(textEroare(e));
        return;
    }
    accept();
}

void EditorEcran::renunta()
{
    reject();
}

void EditorEcran::arataEroare(const QString &text)
{
    m_eroare = text;
    // An earlier alert is replaced, not stacked. Deletion waits for the event loop, and the new
    // box is assigned right away.
    if (m_alerta)
        m_alerta->deleteLater();
    m_alerta = new Intrebare(this, titluAlerta, text);
    m_alerta->setStandardButtons(QMessageBox::Ok);
    connect(m_alerta, &QMessageBox::finished, this, [this] { m_eroare.clear(); });
    // Does not block: the caller goes on while the alert is showing. m_eroare holds the text until
    // the box is finished.
    m_alerta->open();
}

bool EditorEcran::eventFilter(QObject *obiect, QEvent *e)
{
    if (obiect == m_previzualizare) {
        if (e->type() == QEvent::DragEnter) {
            auto *intrare = static_cast<QDragEnterEvent *>(e);
            if (!fisiereLocale(intrare->mimeData()).isEmpty())
                intrare->acceptProposedAction();
            // Consumed even when not accepted, so the preview's own drag handling does not run.
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto *cadere = static_cast<QDropEvent *>(e);
            if (laTragerePeEcran(fisiereLocale(cadere->mimeData())))
                cadere->acceptProposedAction();
            return true;
        }
    }
    return QDialog::eventFilter(obiect, e);
}

void EditorEcran::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    aseaza();
}

// Places the children by hand, as the sheet itself has no layout. At 1280 wide the panel is 1100
// with its left edge at 90; at the minimum width of 1100 it is 1060, starting at 20.
void EditorEcran::aseaza()
{
    const QRect tot = rect();
    m_previzualizare->setGeometry(tot);
    const QSize bloc = m_mostraPin->sizeHint();
    QRect rb(QPoint(), bloc);
    rb.moveCenter(QPoint(tot.width() / 2, qRound(tot.height() * centruBlocEditorY)));
    m_mostraPin->setGeometry(rb);
    const int latime = std::min(1100, tot.width() - 40);
    const int inaltime = m_panou->sizeHint().height();
    m_panou->setGeometry((tot.width() - latime) / 2, tot.height() - 20 - inaltime, latime, inaltime);
    // Stacking order: preview at the bottom, then the sample, then the panel, which stays usable
    // where they overlap.
    m_mostraPin->raise();
    m_panou->raise();
}

#include "moc_editorecran.cpp"
