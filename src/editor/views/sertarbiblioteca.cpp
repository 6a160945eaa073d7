/*
 * Shows the library as a panel that slides over the post editor, lists one category of files at a
 * time and puts the chosen file into the draft. Listings run on a background pool and return to
 * the GUI thread with a generation number, so an answer for a tab already left is dropped. A
 * changed listing or a new search rebuilds the grid, which keeps the tiles whose file is
 * unchanged. A timer repeats the listing while the panel exists. Closing goes through a callback
 * that changes the editor's state; the host object sees that change, plays the spring backwards
 * and then deletes the panel.
 */
#include "editor/views/sertarbiblioteca.h"

#include "editor/schitapostare.h"
#include "editor/views/intrebarefilm.h"
#include "editor/views/postarimacheta.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/fundal.h"
#include "platform/text.h"
#include "server/comandademo.h"
#include "server/demo.h"
#include "style/arc.h"
#include "style/asezareimagine.h"
#include "style/baraalegere.h"
#include "style/fonturi.h"
#include "style/roataprogres.h"
#include "style/stilgrafit.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTextLayout>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorotask.h>

#include <cmath>

namespace {

// The widest a tile gets in the grid, which caps its cells at the same 160. Previews are asked for
// at this size, so they stay sharp in any number of columns; change the two together.
constexpr int laturaMiniaturaBiblioteca = 160;
// Room around the panel for its shadow; the panel itself starts inside it.
constexpr int umbraSertarBiblioteca = 18;

QFont fontSertarBiblioteca(const QFont &baza, double marime, QFont::Weight greutate, double spatiere)
{
    return fontDin(baza, int(std::lround(marime)), greutate, spatiere);
}

// A tooltip shows exactly the text: a file name that looks like markup is not rendered as such.
QString sfatSimpluSertar(const QString &text)
{
    // Qt guesses from the text whether a tooltip is rich. Here it is made rich on purpose and the
    // name is escaped, so angle brackets in it show as they are; the pre style keeps runs of
    // spaces and stops wrapping.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// Sets both roles, since labels draw with WindowText and line edits with Text; the rest of the
// widget's palette is kept.
void seteazaCuloareSertar(QWidget *w, const QColor &culoare)
{
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::WindowText, culoare);
    paleta.setColor(QPalette::Text, culoare);
    w->setPalette(paleta);
}

// The drawer opens and closes on a spring of 0.42 s that overshoots a little.
qreal curbaSertarBiblioteca(qreal progres)
{
    // The spring only settles near its target; the end is the target itself.
    if (progres >= 1)
        return 1;
    // The animation's progress is a fraction of the spring's whole run, so it is multiplied back
    // into time. GazdaSertar takes its duration from the same 0.42 and 0.82; if the pairs differ,
    // the spring plays at the wrong speed.
    return Arc::pozitie(0.42, 0.82, progres * Arc::durata(0.42, 0.82));
}

// The name on at most two lines; a longer one loses its middle.
QStringList randuriNumeSertar(const QString &nume, const QFont &font, double latime)
{
    const QFontMetricsF fm(font);
    if (fm.horizontalAdvance(nume) <= latime)
        return {nume};
    // The text layout serves only to find where the first line breaks at this width; the drawing
    // is done by the caller.
    QTextLayout asezare(nume, font);
    asezare.beginLayout();
    QTextLine primul = asezare.createLine();
    primul.setLineWidth(latime);
    asezare.endLayout();
    // At least one character goes on the first line, so the split always moves forward, however
    // narrow the tile.
    const int taiere = std::max(1, primul.textLength());
    // Everything after the break is squeezed into the second line. If the first line takes 13
    // characters of a 60-character name, the other 47 are measured and, when too wide, lose their
    // middle, so the end of the name stays readable.
    const QString rest = nume.mid(taiere);
    return {nume.left(taiere).trimmed(), fm.elidedText(rest, Qt::ElideMiddle, latime)};
}

// The round close button of the drawer's header.
class ButonInchideSertar : public QAbstractButton
{
public:
    explicit ButonInchideSertar(QWidget *parinte = nullptr)
        : QAbstractButton(parinte)
    {
        setObjectName(QStringLiteral("inchideBiblioteca"));
        setFixedSize(30, 30);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Închide biblioteca"));
        setAccessibleName(toolTip());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(1, 1, 1, underMouse() ? 0.14f : 0.08f));
        p.drawEllipse(QRectF(rect()));
        p.setPen(QPen(hartie(), 2, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = QRectF(rect()).center();
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
        // QAbstractButton draws nothing of its own, so keyboard focus would be invisible without
        // this ring.
        if (hasFocus()) {
            p.setPen(QPen(portocaliuAccent(), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }
};

// The search row: a magnifier and the field on a rounded panel.
class CautareSertar : public QWidget
{
public:
    explicit CautareSertar(QLineEdit *camp, QWidget *parinte = nullptr)
        : QWidget(parinte)
    {
        setFixedHeight(40);
        auto *l = new QHBoxLayout(this);
        // The left margin of 38 is the 14 of padding, 14 for the magnifier and a gap of 10.
        // paintEvent draws the magnifier between about x = 15 and x = 27, inside that room.
        l->setContentsMargins(14 + 14 + 10, 0, 14, 0);
        l->addWidget(camp);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so the 1-wide border falls on whole pixels and is not cut at the
        // widget's edge.
        const QRectF c = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setBrush(Tema::panou().rezolva(palette()));
        p.setPen(QPen(QBrush(Tema::luciu(c)), 1));
        p.drawRoundedRect(c, 12, 12);
        // The magnifier.
        p.setPen(QPen(Tema::textSecundar().rezolva(palette()), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The lens reaches 5 above this point and the handle 7 below it; raising it by 1.5 brings
        // the whole sign near the middle of the row.
        const QPointF centru(14 + 6, height() / 2.0 - 1.5);
        p.drawEllipse(centru, 5, 5);
        p.drawLine(centru + QPointF(3.6, 3.6), centru + QPointF(7, 7));
    }
};

// The tiles in adaptive columns 116 to 160 wide, 14 apart, rows 20 apart, 24 below the last.
class GrilaSertarBiblioteca : public QWidget
{
public:
    // Takes the tiles in display order. Tiles missing from the new list are not touched here:
    // reconstruiesteGrila hides and deletes them.
    void seteaza(const QList<MiniaturaBiblioteca *> &miniaturi)
    {
        m_miniaturi = miniaturi;
        aseaza();
    }

    // Places the tiles by hand from the current width, so it must run after each change of the
    // list or of the width.
    void aseaza()
    {
        const int latime = std::max(1, width());
        // One gap is added to the width because n columns have only n - 1 gaps. At 400 wide, 414 /
        // 130 gives 3 columns, and each cell is (400 - 28) / 3 = 124. Below 116 there is still one
        // column, narrower than usual.
        const int coloane = std::max(1, (latime + 14) / (116 + 14));
        const double celula = std::min(160.0, (latime - 14.0 * (coloane - 1)) / coloane);
        const int inaltime = MiniaturaBiblioteca::inaltimePentru(int(celula), font());
        int y = 0;
        for (int i = 0; i < m_miniaturi.size(); ++i) {
            const int coloana = i % coloane;
            // Moves down at the first tile of each row but the first, so after the loop y is the
            // top of the last row and the total needs only one more tile height.
            if (i > 0 && coloana == 0)
                y += inaltime + 20;
            m_miniaturi.at(i)->setGeometry(int(std::lround(coloana * (celula + 14))), y, int(celula), inaltime);
            // A child created after its parent is already on screen stays hidden until it is
            // shown.
            m_miniaturi.at(i)->show();
        }
        const int total = m_miniaturi.isEmpty() ? 0 : y + inaltime + 24;
        // The scroll area takes the grid's height from this minimum. Setting it can bring a resize
        // and with it another aseaza, so an unchanged total is left alone.
        if (minimumHeight() != total)
            setMinimumHeight(total);
    }

protected:
    void resizeEvent(QResizeEvent *eveniment) override
    {
        QWidget::resizeEvent(eveniment);
        aseaza();
    }

private:
    QList<MiniaturaBiblioteca *> m_miniaturi;
};

} // namespace

// ---- MiniaturaBiblioteca ----

MiniaturaBiblioteca::MiniaturaBiblioteca(ElementBiblioteca element, std::function<void()> alege, QWidget *parinte)
    : QWidget(parinte)
    , m_element(std::move(element))
    , m_alege(std::move(alege))
{
    setObjectName(QStringLiteral("miniaturaBiblioteca"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const QString numeIntreg = QFileInfo(m_element.url).fileName();
    setToolTip(sfatSimpluSertar(numeIntreg));
    setAccessibleName(numeIntreg);
    m_animatiePeste.setDuration(150);
    m_animatiePeste.setEasingCurve(QEasingCurve::OutCubic);
    // Both ends start at 0 so that currentValue is a valid 0 before the pointer first comes over
    // the tile; paintEvent and the hover handlers read it without a check.
    m_animatiePeste.setStartValue(0.0);
    m_animatiePeste.setEndValue(0.0);
    connect(&m_animatiePeste, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// Only the last extension goes: vara.final.jpg is shown as vara.final.
QString MiniaturaBiblioteca::nume() const
{
    return QFileInfo(m_element.url).completeBaseName();
}

// Judged by the extension alone, in lower case, so CLIP.MP4 is compared as mp4; the file is not
// opened.
bool MiniaturaBiblioteca::esteFilm() const
{
    return Biblioteca::extensiiFilm().contains(QFileInfo(m_element.url).suffix().toLower());
}

std::optional<QString> MiniaturaBiblioteca::textPublicat() const
{
    if (!m_element.publicat)
        return std::nullopt;
    // Only the first five characters of the stored text go on the badge; a shorter text is taken
    // whole.
    return QStringLiteral("Publicat ") + m_element.publicat->left(5);
}

// The caller owns the result; in mouseMoveEvent it passes to the QDrag.
QMimeData *MiniaturaBiblioteca::dateTragere() const
{
    auto *date = new QMimeData;
    date->setUrls({QUrl::fromLocalFile(m_element.url)});
    return date;
}

QPixmap MiniaturaBiblioteca::previzualizareTragere() const
{
    if (!m_imagine || m_imagine->isNull())
        return {};
    const qreal scara = devicePixelRatioF();
    // The preview is 90 by 90 in points: at a screen scale of 2 it holds 180 by 180 pixels and is
    // marked with ratio 2. With no picture loaded, the drag simply goes without one.
    QPixmap harta = QPixmap::fromImage(m_imagine->scaled(QSize(90, 90) * scara, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    harta.setDevicePixelRatio(scara);
    return harta;
}

int MiniaturaBiblioteca::inaltimePentru(int latime, const QFont &font)
{
    const QFontMetricsF fm(fontSertarBiblioteca(font, 13, QFont::Normal, 0.8));
    return latime + 8 + int(std::ceil(2 * fm.height() + 3));
}

void MiniaturaBiblioteca::incarcaMiniatura()
{
    if (m_cerut)
        return;
    // Set before the work starts and not cleared, so a preview is asked for once, even if it
    // fails; otherwise each repaint would start another load.
    m_cerut = true;
    // Sharp on the screen the tile is shown on.
    const qreal scara = devicePixelRatioF();
    // The coroutine takes its values as parameters, which are copied into its own frame. Captures
    // would live in the lambda, which is gone when this method returns, while the load may still
    // be running.
    auto sarcina = [](QPointer<MiniaturaBiblioteca> tinta, QString cale, int latura, qreal scara) -> QCoro::Task<> {
        std::optional<QImage> imagine = co_await Biblioteca::miniatura(cale, latura);
        // The grid may have deleted the tile during the wait, so nothing of it is touched before
        // this check.
        if (!tinta)
            co_return;
        if (imagine)
            imagine->setDevicePixelRatio(scara);
        tinta->m_imagine = imagine;
        tinta->update();
    };
    // The side is asked for in pixels: at a scale of 1.5 it is 160 * 1.5 = 240. The task starts at
    // once and runs on although its handle is dropped.
    sarcina(QPointer<MiniaturaBiblioteca>(this), m_element.url, int(std::ceil(laturaMiniaturaBiblioteca * scara)), scara);
}

void MiniaturaBiblioteca::enterEvent(QEnterEvent *eveniment)
{
    m_peste = true;
    // Read before the ends are changed, so the hover goes on from where it stands: a pointer that
    // returns while the value is at 0.4 grows the tile from 0.4, without a jump.
    const double acum = m_animatiePeste.currentValue().toDouble();
    m_animatiePeste.stop();
    m_animatiePeste.setStartValue(acum);
    m_animatiePeste.setEndValue(1.0);
    m_animatiePeste.start();
    QWidget::enterEvent(eveniment);
}

void MiniaturaBiblioteca::leaveEvent(QEvent *eveniment)
{
    m_peste = false;
    const double acum = m_animatiePeste.currentValue().toDouble();
    m_animatiePeste.stop();
    m_animatiePeste.setStartValue(acum);
    m_animatiePeste.setEndValue(0.0);
    m_animatiePeste.start();
    QWidget::leaveEvent(eveniment);
}

void MiniaturaBiblioteca::mousePressEvent(QMouseEvent *eveniment)
{
    // The stored point also tells that a click may still follow. It is set only by the left button
    // and cleared by a drag or a release.
    if (eveniment->button() == Qt::LeftButton)
        m_apasare = eveniment->position().toPoint();
}

void MiniaturaBiblioteca::mouseMoveEvent(QMouseEvent *eveniment)
{
    if (!m_apasare || !(eveniment->buttons() & Qt::LeftButton))
        return;
    // Small movements of the hand still count as a click. With a drag distance of 10, a move of 6
    // across and 5 down adds up to 11 and starts the drag.
    if ((eveniment->position().toPoint() - *m_apasare).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag runs, so a release that comes after it is not taken for a click.
    m_apasare.reset();
    auto *tragere = new QDrag(this);
    tragere->setMimeData(dateTragere());
    const QPixmap previzualizare = previzualizareTragere();
    if (!previzualizare.isNull()) {
        tragere->setPixmap(previzualizare);
        // Holds the 90-point preview by its middle.
        tragere->setHotSpot(QPoint(45, 45));
    }
    // Offered only as a copy, so the target is not invited to move the file out of the library.
    // The call returns when the drag ends; listings may arrive meanwhile and drop this tile, so
    // nothing here may use it afterwards.
    tragere->exec(Qt::CopyAction);
}

void MiniaturaBiblioteca::mouseReleaseEvent(QMouseEvent *eveniment)
{
    // A click needs a left press on this tile that did not become a drag, and a release still
    // inside it; sliding off before letting go cancels it.
    const bool clic = m_apasare.has_value() && eveniment->button() == Qt::LeftButton && rect().contains(eveniment->position().toPoint());
    m_apasare.reset();
    if (clic && m_alege)
        m_alege();
}

void MiniaturaBiblioteca::keyPressEvent(QKeyEvent *eveniment)
{
    if ((eveniment->key() == Qt::Key_Space || eveniment->key() == Qt::Key_Return || eveniment->key() == Qt::Key_Enter)
        && m_alege) {
        m_alege();
        return;
    }
    // Other keys go on to the base class, which ignores them and lets them rise to the parents;
    // that is how Escape on a tile reaches the drawer.
    QWidget::keyPressEvent(eveniment);
}

void MiniaturaBiblioteca::paintEvent(QPaintEvent *)
{
    // Only tiles that get painted are on screen: only they ask for a preview.
    incarcaMiniatura();
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const double latura = width();
    const double progres = m_animatiePeste.currentValue().toDouble();
    const QRectF card(0, 0, latura, latura);

    p.save();
    // Grows the card by up to 3% about its centre: the centre is moved to the origin, scaled and
    // moved back, so the four sides move equally.
    const double scara = 1 + 0.03 * progres;
    p.translate(card.center());
    p.scale(scara, scara);
    p.translate(-card.center());
    QPainterPath forma;
    forma.addRoundedRect(card, 12, 12);
    // An inner save for the clip alone. It is lifted before the border is drawn, which would
    // otherwise lose part of its rounded edge.
    p.save();
    p.setClipPath(forma);
    p.fillRect(card, Tema::panou().rezolva(palette()));
    if (m_imagine && !m_imagine->isNull()) {
        // Uses the size in points, not in pixels: a preview of 320 pixels at ratio 2 is laid out
        // as 160.
        p.drawImage(AsezareImagine::centrata(m_imagine->deviceIndependentSize(), card), *m_imagine);
    }
    if (esteFilm()) {
        const QRectF cerc(card.center() - QPointF(17, 17), QSizeF(34, 34));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, 0.5f));
        p.drawEllipse(cerc);
        p.setBrush(Qt::white);
        const QPointF c = cerc.center();
        // The corners' x values, -4, -4 and 7, average close to 0, so the triangle looks centred
        // in the circle although its box is not.
        p.drawPolygon(QPolygonF({c + QPointF(-4, -6.5), c + QPointF(7, 0), c + QPointF(-4, 6.5)}));
    }
    p.restore();
    // The border switches halfway through the hover instead of blending. Each pen is inset by half
    // its width and the radius is reduced by as much, so the outer edge stays on the card's edge.
    if (progres > 0.5) {
        p.setPen(QPen(portocaliuAccent(), 2));
        p.drawRoundedRect(card.adjusted(1, 1, -1, -1), 11, 11);
    } else {
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.08f), 1));
        p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
    }
    if (hasFocus()) {
        p.setPen(QPen(hartie(), 1, Qt::DotLine));
        p.drawRoundedRect(card.adjusted(3, 3, -3, -3), 10, 10);
    }
    if (const std::optional<QString> publicat = textPublicat()) {
        QFont f = fontSertarBiblioteca(font(), 13, QFont::DemiBold, 0.8);
        QFontMetricsF fm(f);
        const double loc = card.width() - 12;
        // The 16 is the padding of 8 on either side. A badge too wide for the card first drops
        // from 13 to 11 pixels, and only if that is not enough is its text cut at the end.
        if (fm.horizontalAdvance(*publicat) + 16 > loc) {
            f.setPixelSize(std::max(1, int(std::floor(13 * 0.85))));
            // Measured again for the smaller font, since the badge's width, height and cut all
            // follow from it.
            fm = QFontMetricsF(f);
        }
        const double latime = std::min(loc, fm.horizontalAdvance(*publicat) + 16);
        const QRectF capsula(6, 6, latime, fm.height() + 8);
        p.setPen(Qt::NoPen);
        p.setBrush(portocaliuAccent());
        p.drawRoundedRect(capsula, capsula.height() / 2, capsula.height() / 2);
        p.setFont(f);
        p.setPen(QColor(42, 24, 6));
        p.drawText(capsula.adjusted(8, 0, -8, 0), Qt::AlignCenter, fm.elidedText(*publicat, Qt::ElideRight, latime - 16));
    }
    // Ends the scaling, so the name below does not grow with the card.
    p.restore();

    // The name, drawn as plain text.
    const QFont f = fontSertarBiblioteca(font(), 13, QFont::Normal, 0.8);
    p.setFont(f);
    p.setPen(hartie());
    const QFontMetricsF fm(f);
    double y = latura + 8;
    for (const QString &rand : randuriNumeSertar(nume(), f, latura)) {
        p.drawText(QRectF(0, y, latura, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, rand);
        y += fm.height() + 3;
    }
}

// ---- SertarBiblioteca ----

SertarBiblioteca::SertarBiblioteca(Firma &firma, SchitaPostare &schita, std::function<void()> inchide, QWidget *parinte)
    : QWidget(parinte)
    , m_firma(firma)
    , m_schita(schita)
    , m_inchide(std::move(inchide))
    , m_file(nullptr)
    , m_cautare(new QLineEdit)
    , m_nota(new QLabel)
    , m_corp(new QStackedLayout)
    , m_derulare(new QScrollArea)
    , m_grila(new GrilaSertarBiblioteca)
    , m_roata(new RoataProgres)
    , m_mesaj(new QLabel)
    , m_mesajDoi(new QLabel)
{
    setObjectName(QStringLiteral("sertarBiblioteca"));
    // Keeps clicks on the drawer's empty parts from passing to the view it lies over.
    setAttribute(Qt::WA_NoMousePropagation);
    const QColor secundar = Tema::textSecundar().rezolva(true);

    auto *l = new QVBoxLayout(this);
    // The shadow's room plus 28 inside the panel, 46 in all, because the widget is larger than the
    // panel it paints.
    const int m = umbraSertarBiblioteca + 28;
    l->setContentsMargins(m, m, m, m);
    l->setSpacing(20);

    // 1. Header.
    auto *antet = new QHBoxLayout;
    auto *titlu = new QLabel(QStringLiteral("Bibliotecă"));
    titlu->setFont(fontSertarBiblioteca(titlu->font(), 20, QFont::DemiBold, 0.6));
    seteazaCuloareSertar(titlu, hartie());
    antet->addWidget(titlu);
    antet->addStretch();
    auto *inchideButon = new ButonInchideSertar;
    connect(inchideButon, &QAbstractButton::clicked, this, &SertarBiblioteca::inchide);
    antet->addWidget(inchideButon);
    l->addLayout(antet);

    // 2. Tabs.
    QList<std::pair<CategorieBiblioteca, QString>> optiuni;
    for (CategorieBiblioteca c : Biblioteca::categoriiDisponibile())
        optiuni.append({c, eticheta(c)});
    // The bar keeps no category of its own: it reads m_categorie and reports a choice to
    // setCategorie, which asks it to refresh. It is created here rather than in the initialiser
    // list because it needs the list of tabs.
    m_file = new BaraAlegere<CategorieBiblioteca>(
        optiuni, {[this] { return m_categorie; }, [this](const CategorieBiblioteca &c) { setCategorie(c); }});
    m_file->setObjectName(QStringLiteral("fileBiblioteca"));
    l->addWidget(m_file, 0, Qt::AlignLeft);

    // 3. Search.
    m_cautare->setObjectName(QStringLiteral("cautareBiblioteca"));
    m_cautare->setPlaceholderText(QStringLiteral("Caută după nume"));
    m_cautare->setFrame(false);
    m_cautare->setFont(fontSertarBiblioteca(m_cautare->font(), 14, QFont::Normal, 0.8));
    QPalette paleta = m_cautare->palette();
    paleta.setColor(QPalette::Base, Qt::transparent);
    paleta.setColor(QPalette::Text, hartie());
    m_cautare->setPalette(paleta);
    // Searching filters the list already in memory; it does not read the folder again.
    connect(m_cautare, &QLineEdit::textChanged, this, [this] {
        reconstruiesteGrila();
        actualizeazaTexte();
    });
    l->addWidget(new CautareSertar(m_cautare));

    // 4. The tab's note.
    m_nota->setObjectName(QStringLiteral("notaBiblioteca"));
    m_nota->setTextFormat(Qt::PlainText);
    m_nota->setWordWrap(true);
    m_nota->setFont(fontSertarBiblioteca(m_nota->font(), 13, QFont::Normal, 0.8));
    seteazaCuloareSertar(m_nota, secundar);
    l->addWidget(m_nota);

    // 5. The body: the grid, or the empty state.
    m_derulare->setWidget(m_grila);
    // Makes the grid follow the width of the scroll area, from which it works out its columns.
    m_derulare->setWidgetResizable(true);
    m_derulare->setFrameShape(QFrame::NoFrame);
    m_derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_derulare->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns this background on; left on, it would cover the
    // panel's own colour.
    m_grila->setAutoFillBackground(false);
    // The grid is added first and the empty state second; actualizeazaTexte selects them by index,
    // 0 and 1.
    m_corp->addWidget(m_derulare);
    auto *gol = new QWidget;
    auto *lg = new QVBoxLayout(gol);
    lg->setContentsMargins(20, 0, 20, 0);
    lg->setSpacing(12);
    lg->addStretch();
    lg->addWidget(m_roata, 0, Qt::AlignHCenter);
    for (QLabel *e : {m_mesaj, m_mesajDoi}) {
        e->setTextFormat(Qt::PlainText);
        e->setWordWrap(true);
        e->setAlignment(Qt::AlignHCenter);
        seteazaCuloareSertar(e, secundar);
        lg->addWidget(e);
    }
    m_mesaj->setObjectName(QStringLiteral("mesajGol"));
    m_mesajDoi->setObjectName(QStringLiteral("mesajGolDoi"));
    m_mesaj->setFont(fontSertarBiblioteca(m_mesaj->font(), 14, QFont::Normal, 0.8));
    m_mesajDoi->setFont(fontSertarBiblioteca(m_mesajDoi->font(), 13, QFont::Normal, 0.8));
    lg->addStretch();
    m_corp->addWidget(gol);
    l->addLayout(m_corp, 1);

    // 6. Footer.
    auto *subsol = new QHBoxLayout;
    auto *arata = new QPushButton(QStringLiteral("Arată în managerul de fișiere"));
    arata->setObjectName(QStringLiteral("arataFolderul"));
    connect(arata, &QPushButton::clicked, this, &SertarBiblioteca::arataFolderul);
    subsol->addWidget(arata);
    subsol->addStretch();
    l->addLayout(subsol);
    StilGrafit::aplica(this);

    setTabOrder(inchideButon, m_file);
    setTabOrder(m_file, m_cautare);
    // Focus given to the drawer as a whole goes to the search field; GazdaSertar relies on this
    // when it opens the panel.
    setFocusProxy(m_cautare);

    // The note for covers depends on whether the post holds a film, so a change in the draft has
    // to redraw the texts.
    for (auto semnal : {&SchitaPostare::tipChanged, &SchitaPostare::videoChanged})
        connect(&m_schita, semnal, this, &SertarBiblioteca::actualizeazaTexte);
    connect(&ComandaDemo::instanta(), &ComandaDemo::primita, this, &SertarBiblioteca::laComandaDemo);

    m_urmarire.setInterval(std::chrono::seconds(3));
    // The passes of the watch ask quietly, without the wheel; only the first reading of a tab
    // shows it.
    connect(&m_urmarire, &QTimer::timeout, this, [this] { citeste(false); });
    actualizeazaTexte();
    citeste(true);
    m_urmarire.start();
}

SertarBiblioteca::~SertarBiblioteca() = default;

QString SertarBiblioteca::eticheta(CategorieBiblioteca categorie)
{
    switch (categorie) {
    case CategorieBiblioteca::fotografii: return QStringLiteral("Fotografii");
    case CategorieBiblioteca::filme: return QStringLiteral("Filme");
    case CategorieBiblioteca::coperti: return QStringLiteral("Coperți");
    case CategorieBiblioteca::licentiate: return QStringLiteral("Licențiate");
    }
    // Reached only by a value outside the enumeration. With no default case above, the compiler
    // can point out a category that was added and not named.
    return {};
}

void SertarBiblioteca::setCategorie(CategorieBiblioteca categorie)
{
    // Choosing the current tab again must not throw away a running listing.
    if (m_categorie == categorie)
        return;
    m_categorie = categorie;
    // A listing of the previous tab still running lands nowhere; the previous list stays on
    // screen until this tab's arrives.
    ++m_generatie;
    // Without this, citeste would return at once, because the old listing still counts as running.
    m_inCurs = false;
    m_file->reimprospateaza();
    citeste(true);
    // Starting the timer again leaves a full interval between this reading and the next pass.
    m_urmarire.start();
    actualizeazaTexte();
}

QString SertarBiblioteca::cautare() const
{
    return m_cautare->text();
}

void SertarBiblioteca::setCautare(const QString &text)
{
    m_cautare->setText(text);
}

QList<ElementBiblioteca> SertarBiblioteca::filtreaza(const QList<ElementBiblioteca> &elemente, const QString &cautare)
{
    // The search and the names go through the same comparison key, and a match may lie anywhere in
    // the name. An empty key keeps the whole list.
    const QString cheie = Text::cheieComparare(cautare);
    if (cheie.isEmpty())
        return elemente;
    QList<ElementBiblioteca> pastrate;
    for (const ElementBiblioteca &e : elemente) {
        // The extension is not searched: typing jpg finds only files with jpg in the name itself.
        if (Text::cheieComparare(QFileInfo(e.url).completeBaseName()).contains(cheie))
            pastrate << e;
    }
    return pastrate;
}

QList<ElementBiblioteca> SertarBiblioteca::filtrate() const
{
    return filtreaza(m_elemente, cautare());
}

QString SertarBiblioteca::nota() const
{
    switch (m_categorie) {
    case CategorieBiblioteca::fotografii:
        return QStringLiteral("Clic adaugă fotografia în postare; mai multe fac un carusel.");
    case CategorieBiblioteca::filme: return QStringLiteral("Clic pune filmul în postare, în locul fotografiilor.");
    case CategorieBiblioteca::coperti:
        return m_schita.tip() == TipMedia::video && m_schita.video()
                   ? QStringLiteral("Clic pune imaginea ca copertă a filmului.")
                   : QStringLiteral("Coperțile se pun pe un film: trage întâi filmul în postare.");
    case CategorieBiblioteca::licentiate:
        return QStringLiteral(
            "Materiale cu licență, comune tuturor firmelor. Clic le pune în postare și le copiază în biblioteca firmei. "
            "Licența Envato Elements ține pe un singur proiect: la refolosire, descarcă din nou din Envato pe proiectul "
            "nou și notează în LICENTE.md.");
    }
    return {};
}

std::pair<QString, QString> SertarBiblioteca::mesajGol() const
{
    // Shown only when no tile is left, so a list with elements here means that the search has
    // hidden them all.
    if (!m_elemente.isEmpty())
        return {QStringLiteral("Niciun fișier cu acest nume."), QString()};
    if (m_categorie == CategorieBiblioteca::licentiate)
        return {QStringLiteral("Librăria licențiată nu are încă fotografii sau filme."), QString()};
    return {QStringLiteral("Folderul ") + eticheta(m_categorie) + QStringLiteral(" e gol."),
            QStringLiteral("Ce tragi în postare din afara bibliotecii se copiază singur aici.")};
}

void SertarBiblioteca::alege(const ElementBiblioteca &element)
{
    switch (m_categorie) {
    case CategorieBiblioteca::fotografii:
    case CategorieBiblioteca::filme:
        // When filmulPoateIntra says no, the draft stays as it was.
        if (filmulPoateIntra(m_schita, element.url, window()))
            m_schita.adaugaFisier(element.url, false, false, {}, std::nullopt);
        break;
    case CategorieBiblioteca::licentiate:
        if (!filmulPoateIntra(m_schita, element.url, window()))
            break;
        // The draft takes the file from the licensed folder; the copy into the business's library
        // is a separate step, made only after the file was let in.
        m_schita.adaugaFisier(element.url, false, false, {}, std::nullopt);
        Biblioteca::adauga(element.url, m_firma, std::nullopt);
        break;
    case CategorieBiblioteca::coperti:
        // A cover needs a film to sit on. Without one the click does nothing, and the note above
        // the grid tells the user why.
        if (m_schita.tip() == TipMedia::video && m_schita.video())
            m_schita.incarcaCopertaProprie(element.url);
        break;
    }
}

// Only asks to be closed. The owner changes the editor's state and GazdaSertar removes the panel
// after its animation, so the drawer must not delete itself here.
void SertarBiblioteca::inchide()
{
    if (m_inchide)
        m_inchide();
}

void SertarBiblioteca::arataFolderul()
{
    // The licensed folder is shared by all businesses, so it is not looked up under this one; if
    // it is not set, nothing opens.
    if (m_categorie == CategorieBiblioteca::licentiate) {
        if (const std::optional<QString> folder = Biblioteca::folderLicentiat())
            Foldere::arataFolder(*folder);
        return;
    }
    const QString nume = m_categorie == CategorieBiblioteca::filme     ? Foldere::filme
                         : m_categorie == CategorieBiblioteca::coperti ? Foldere::coperti
                                                                       : Foldere::fotografii;
    try {
        const QString folder = Foldere::subfolderFirma(nume, m_firma);
        // A sub-folder the user deleted is made again before it is shown.
        if (!QDir().mkpath(folder))
            return;
        Foldere::arataFolder(folder);
    } catch (const std::exception &) {
        // A business without a working folder has nothing to show.
    }
}

// Takes the demo flag as a parameter, so the result depends only on the arguments. Outside the
// demo, or without the key fila, no tab is chosen.
std::optional<CategorieBiblioteca> SertarBiblioteca::categorieDinComanda(const QMap<QString, QString> &comanda, bool demo)
{
    if (!demo)
        return std::nullopt;
    const auto fila = comanda.constFind(QStringLiteral("fila"));
    if (fila == comanda.constEnd())
        return std::nullopt;
    return categorieBibliotecaDin(*fila);
}

void SertarBiblioteca::laComandaDemo(const QMap<QString, QString> &comanda)
{
    if (const std::optional<CategorieBiblioteca> c = categorieDinComanda(comanda, Demo::esteDemo()))
        setCategorie(*c);
}

void SertarBiblioteca::setIntervalUrmarire(std::chrono::milliseconds interval)
{
    m_urmarire.setInterval(interval);
    // A running watch starts over with the new interval; a stopped one stays stopped.
    if (m_urmarire.isActive())
        m_urmarire.start();
}

QList<MiniaturaBiblioteca *> SertarBiblioteca::miniaturi() const
{
    return m_ordine;
}

void SertarBiblioteca::citeste(bool primaData)
{
    // One listing at a time; the watch simply skips a pass while one is still running.
    if (m_inCurs)
        return;
    m_inCurs = true;
    // Marks the reading before it starts, so an empty grid shows the wheel and not the message
    // that the folder is empty.
    if (primaData) {
        m_seCiteste = true;
        actualizeazaTexte();
    }
    // Copied now, because by the time the answer comes the user may have changed the tab and
    // raised m_generatie.
    const quint64 generatie = m_generatie;
    const CategorieBiblioteca categorie = m_categorie;
    // The business and the settings are read here, on the GUI thread; the folders are walked
    // elsewhere, so a large folder never holds the window up.
    const std::optional<QString> folder = Foldere::folderFirma(m_firma);
    const std::optional<QString> licentiat =
        categorie == CategorieBiblioteca::licentiate ? Biblioteca::folderLicentiat() : std::nullopt;
    // The watcher belongs to the drawer, so if the drawer goes first, the answer is not delivered
    // to it. The background job holds only copies and does not touch the drawer.
    auto *urmaritor = new QFutureWatcher<QList<ElementBiblioteca>>(this);
    connect(urmaritor, &QFutureWatcherBase::finished, this, [this, urmaritor, generatie, primaData] {
        primesteListare(generatie, primaData, urmaritor->result());
        // Deleted later, since this runs inside the watcher's own signal.
        urmaritor->deleteLater();
    });
    // Set after the connection, so that a listing that finishes quickly is not missed.
    urmaritor->setFuture(QtConcurrent::run(
        &Fundal::fire(), [categorie, folder, licentiat] { return Biblioteca::elementeDin(categorie, folder, licentiat); }));
}

void SertarBiblioteca::primesteListare(quint64 generatie, bool, const QList<ElementBiblioteca> &lista)
{
    // An outdated answer must leave before m_inCurs is cleared, or it would mark the current tab's
    // listing as finished and let a second one start beside it.
    if (generatie != m_generatie)
        return;
    m_inCurs = false;
    // An unchanged folder leaves the grid alone, so the regular passes do not disturb the tiles.
    if (lista != m_elemente) {
        m_elemente = lista;
        reconstruiesteGrila();
        emit elementeSchimbate();
    }
    // Done for an unchanged list too: a folder that was empty and still is has to trade the wheel
    // for its message.
    m_seCiteste = false;
    actualizeazaTexte();
}

void SertarBiblioteca::reconstruiesteGrila()
{
    const QList<ElementBiblioteca> lista = filtrate();
    // Tiles of files still listed keep their loaded preview.
    QHash<QString, MiniaturaBiblioteca *> vechi;
    // The old tiles move into a local table. Each one reused is taken out of it, so what remains
    // after the loop belongs to files no longer shown.
    vechi.swap(m_miniaturi);
    m_ordine.clear();
    for (const ElementBiblioteca &e : lista) {
        MiniaturaBiblioteca *m = vechi.take(e.id());
        // The same file with other data, such as a new publication mark, gets a new tile, because
        // a tile's element is fixed when it is made.
        if (m && !(m->element() == e)) {
            m->deleteLater();
            m = nullptr;
        }
        if (!m) {
            // The action holds its own copy of the element, so it stays valid when the next
            // listing replaces m_elemente.
            m = new MiniaturaBiblioteca(e, [this, e] { alege(e); }, m_grila);
        }
        m_miniaturi.insert(e.id(), m);
        m_ordine << m;
    }
    for (MiniaturaBiblioteca *m : std::as_const(vechi)) {
        // Hidden at once, because deletion waits for the event loop and the tile would otherwise
        // stay over the new layout.
        m->hide();
        m->deleteLater();
    }
    static_cast<GrilaSertarBiblioteca *>(m_grila)->seteaza(m_ordine);
    actualizeazaTexte();
}

void SertarBiblioteca::actualizeazaTexte()
{
    m_nota->setText(nota());
    // Decided by the tiles on screen, not by the listing. After a change of tab the old tiles are
    // still there, so the grid stays up until the new list arrives; with none, either the wheel or
    // the message shows, not both.
    const bool gol = m_ordine.isEmpty();
    m_corp->setCurrentIndex(gol ? 1 : 0);
    m_roata->setVisible(gol && m_seCiteste);
    const auto [unu, doi] = mesajGol();
    m_mesaj->setText(unu);
    m_mesaj->setVisible(gol && !m_seCiteste);
    m_mesajDoi->setText(doi);
    m_mesajDoi->setVisible(gol && !m_seCiteste && !doi.isEmpty());
}

void SertarBiblioteca::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    m_cautare->setFocus(Qt::OtherFocusReason);
}

void SertarBiblioteca::keyPressEvent(QKeyEvent *eveniment)
{
    // Also receives Escape from children that let the key pass.
    if (eveniment->key() == Qt::Key_Escape) {
        inchide();
        return;
    }
    QWidget::keyPressEvent(eveniment);
}

void SertarBiblioteca::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel is painted inside the margin kept for the shadow, and the shadow goes first so
    // that the panel covers its inner part.
    const QRectF panou = QRectF(rect()).adjusted(umbraSertarBiblioteca, umbraSertarBiblioteca, -umbraSertarBiblioteca,
                                                 -umbraSertarBiblioteca);
    QPainterPath forma;
    forma.addRoundedRect(panou, 22, 22);
    Umbra::deseneaza(p, forma, QColor::fromRgbF(0, 0, 0, 0.55f), umbraSertarBiblioteca, QPointF(-6, 10));
    p.fillPath(forma, QColor(31, 29, 27));
    p.setPen(QPen(QBrush(Tema::luciu(panou)), 1));
    p.drawRoundedRect(panou.adjusted(0.5, 0.5, -0.5, -0.5), 21.5, 21.5);
}

// ---- GazdaSertar ----

GazdaSertar::GazdaSertar(PostariMacheta &macheta)
    : QObject(&macheta)
    , m_macheta(macheta)
{
    m_animatie.setEasingCurve(QEasingCurve(QEasingCurve::Linear));
    // The spring's settling time is in seconds and the animation wants milliseconds.
    m_animatie.setDuration(int(std::lround(Arc::durata(0.42, 0.82) * 1000)));
    connect(&m_animatie, &QVariantAnimation::valueChanged, this, &GazdaSertar::aseaza);
    connect(&m_animatie, &QVariantAnimation::finished, this, [this] {
        if (!m_sertar)
            return;
        // The animation has stopped by now, so aseaza uses the exact end position rather than the
        // spring's last value.
        aseaza();
        if (m_deschis) {
            // Drawn directly again once it stands.
            m_sertar->setGraphicsEffect(nullptr);
            // Replacing the effect on the widget deletes it, so the pointer has to be cleared as
            // well.
            m_opacitate = nullptr;
        } else {
            m_sertar->hide();
            m_sertar->deleteLater();
            m_sertar = nullptr;
            m_opacitate = nullptr;
        }
    });
    connect(&macheta, &PostariMacheta::stareChanged, this, &GazdaSertar::actualizeaza);
    macheta.installEventFilter(this);
    // Catches the case in which the library is already open when the host is created.
    actualizeaza();
}

// The panel keeps 20 from the right edge and 12 from the top and bottom; the widget is larger by
// 18 on each side for the shadow. In a view 700 high the widget runs from y = -6 for 712, and the
// panel in it from 12 to 688.
QRect GazdaSertar::locSertar() const
{
    const int latime = SertarBiblioteca::latimeSertar + 2 * umbraSertarBiblioteca;
    const int sus = 12 - umbraSertarBiblioteca;
    return QRect(m_macheta.width() - 20 - SertarBiblioteca::latimeSertar - umbraSertarBiblioteca, sus, latime,
                 m_macheta.height() - 24 + 2 * umbraSertarBiblioteca);
}

void GazdaSertar::actualizeaza()
{
    const bool deschis = m_macheta.biblioteca();
    // The signal covers the editor's whole state, so changes that do not concern the library end
    // here.
    if (deschis == m_deschis)
        return;
    m_deschis = deschis;
    if (deschis) {
        // A panel still leaving goes at once; each opening starts afresh.
        if (m_sertar) {
            m_sertar->hide();
            m_sertar->deleteLater();
        }
        // The callback may outlive the view, so it holds a pointer that becomes null instead of a
        // reference.
        QPointer<PostariMacheta> macheta(&m_macheta);
        m_sertar = new SertarBiblioteca(m_macheta.firma(), m_macheta.schita(), [macheta] {
            if (macheta)
                macheta->setBiblioteca(false);
        }, &m_macheta);
        m_opacitate = new QGraphicsOpacityEffect(m_sertar);
        m_sertar->setGraphicsEffect(m_opacitate);
    } else if (m_sertar && !m_opacitate) {
        // A drawer that has come to rest lost its effect and needs a new one to fade out. One
        // closed while still opening keeps the effect it has.
        m_opacitate = new QGraphicsOpacityEffect(m_sertar);
        m_sertar->setGraphicsEffect(m_opacitate);
    }
    if (!m_sertar)
        return;
    // The spring runs from where the panel stands now.
    const double acum = m_animatie.state() == QAbstractAnimation::Running ? m_animatie.currentValue().toDouble()
                                                                          : (deschis ? 0.0 : 1.0);
    // Stopped only after the current value was read, since that reading depends on the animation
    // still running.
    m_animatie.stop();
    QEasingCurve curba;
    curba.setCustomType(&curbaSertarBiblioteca);
    m_animatie.setEasingCurve(curba);
    m_animatie.setStartValue(acum);
    m_animatie.setEndValue(deschis ? 1.0 : 0.0);
    aseaza();
    m_sertar->show();
    m_sertar->raise();
    // Focus goes to the search field through the proxy, and on closing back to the view, so that
    // keys no longer reach a panel on its way out.
    if (deschis)
        m_sertar->setFocus(Qt::OtherFocusReason);
    else
        m_macheta.setFocus(Qt::OtherFocusReason);
    m_animatie.start();
}

void GazdaSertar::aseaza()
{
    if (!m_sertar)
        return;
    const double progres = m_animatie.state() == QAbstractAnimation::Running ? m_animatie.currentValue().toDouble()
                                                                             : (m_deschis ? 1.0 : 0.0);
    QRect loc = locSertar();
    // At progress 0 the shift is the panel's width plus its 20 of margin, which puts its left edge
    // exactly on the view's right edge. Above 1, where the spring overshoots, the panel goes a
    // little too far left and comes back.
    loc.translate(int(std::lround((1 - progres) * (SertarBiblioteca::latimeSertar + 20))), 0);
    m_sertar->setGeometry(loc);
    // The overshoot is kept for the position but cut for the opacity, which is valid only from 0
    // to 1.
    if (m_opacitate)
        m_opacitate->setOpacity(std::clamp(progres, 0.0, 1.0));
}

bool GazdaSertar::eventFilter(QObject *obiect, QEvent *eveniment)
{
    // The view already has its new size when this event arrives, so locSertar can use it. The
    // event is not consumed, and the view still handles it.
    if (obiect == &m_macheta && eveniment->type() == QEvent::Resize)
        aseaza();
    return QObject::eventFilter(obiect, eveniment);
}

#include "moc_sertarbiblioteca.cpp"
