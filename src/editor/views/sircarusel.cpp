/*
 * Shows a post's photos as a row of square thumbnails beside a count, and lets each photo be
 * shown, removed or moved. The row listens to the draft's signals and on each one brings its
 * thumbnails in line with the photo list, keeping one per photo id. A thumbnail changes nothing
 * itself: its buttons, clicks and keys run callbacks that call the draft, and the row moves when
 * the draft signals back. Small pictures are scaled on a background pool and handed to the
 * thumbnail on the window's thread.
 */
#include "editor/views/sircarusel.h"

#include "platform/fundal.h"
#include "platform/redimensionare.h"
#include "style/fonturi.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

constexpr int laturaMiniaturaCarusel = 72;
// Used only as the total in the count label; the row lays out as many photos as the draft lists.
constexpr int maximCarusel = 20;

QFont fontCarusel(const QFont &baza, double spatiere)
{
    return fontDin(baza, 13, QFont::DemiBold, spatiere);
}

// The photo cut to a square, `latura` device pixels wide. Made in the background: the display
// picture is large.
QImage miniaturaPatrataCarusel(const QImage &imagine, int latura)
{
    if (imagine.isNull())
        return {};
    // Scaled to cover the square, then cropped around the centre: a 4000 x 3000 photo with
    // `latura` 144 is asked for at 192 x 144, and the copy starts at x = 24, y = 0.
    const QImage umplere =
        Redimensionare::scalata(imagine, imagine.size().scaled(latura, latura, Qt::KeepAspectRatioByExpanding));
    return umplere.copy((umplere.width() - latura) / 2, (umplere.height() - latura) / 2, latura, latura);
}

} // namespace

// ---- ButonCarusel ----

ButonCarusel::ButonCarusel(Semn semn, QWidget *parinte)
    : QAbstractButton(parinte)
    , m_semn(semn)
{
    setFixedSize(20, 20);
    setCursor(Qt::PointingHandCursor);
    // The keyboard focus stays on the thumbnail, which handles the keys for all three actions.
    setFocusPolicy(Qt::NoFocus);
    switch (semn) {
    case Semn::sterge: setToolTip(QStringLiteral("Scoate din carusel")); break;
    case Semn::stanga: setToolTip(QStringLiteral("Mută la stânga")); break;
    case Semn::dreapta: setToolTip(QStringLiteral("Mută la dreapta")); break;
    }
    // Must follow the switch, since it reuses the tooltip chosen there.
    setAccessibleName(toolTip());
}

void ButonCarusel::paintEvent(QPaintEvent *)
{
    // A disabled arrow at an end of the row is fully transparent.
    if (!isEnabled())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, 0.75f));
    p.drawEllipse(QRectF(rect()));
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The centre is (10, 10), so the cross runs from 6.8 to 13.2 on both axes.
    const QPointF c = QRectF(rect()).center();
    switch (m_semn) {
    case Semn::sterge:
        p.drawLine(c + QPointF(-3.2, -3.2), c + QPointF(3.2, 3.2));
        p.drawLine(c + QPointF(-3.2, 3.2), c + QPointF(3.2, -3.2));
        break;
    case Semn::stanga: p.drawPolyline(QPolygonF({c + QPointF(1.8, -3.6), c + QPointF(-1.8, 0), c + QPointF(1.8, 3.6)})); break;
    case Semn::dreapta: p.drawPolyline(QPolygonF({c + QPointF(-1.8, -3.6), c + QPointF(1.8, 0), c + QPointF(-1.8, 3.6)})); break;
    }
}

// ---- MiniaturaCarusel ----

MiniaturaCarusel::MiniaturaCarusel(QWidget *parinte)
    : QWidget(parinte)
    , m_sterge(new ButonCarusel(ButonCarusel::Semn::sterge, this))
    , m_stanga(new ButonCarusel(ButonCarusel::Semn::stanga, this))
    , m_dreapta(new ButonCarusel(ButonCarusel::Semn::dreapta, this))
{
    setObjectName(QStringLiteral("miniaturaCarusel"));
    setFixedSize(laturaMiniaturaCarusel, laturaMiniaturaCarusel);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // With a side of 72, the 20-pixel buttons start at 72 - 4 - 20 = 48. They take three corners;
    // the top left one is left to the number badge.
    m_sterge->move(laturaMiniaturaCarusel - 4 - 20, 4);
    m_stanga->move(4, laturaMiniaturaCarusel - 4 - 20);
    m_dreapta->move(laturaMiniaturaCarusel - 4 - 20, laturaMiniaturaCarusel - 4 - 20);
    // `m_actiuni` is read at the moment of the click, so `seteaza` can replace the callbacks
    // without connecting again.
    connect(m_sterge, &QAbstractButton::clicked, this, [this] {
        if (m_actiuni.sterge)
            m_actiuni.sterge();
    });
    connect(m_stanga, &QAbstractButton::clicked, this, [this] {
        if (m_actiuni.muta && !m_primul)
            m_actiuni.muta(-1);
    });
    connect(m_dreapta, &QAbstractButton::clicked, this, [this] {
        if (m_actiuni.muta && !m_ultimul)
            m_actiuni.muta(+1);
    });
    // Steps of 30 degrees every 50 ms give 12 steps, a full turn in 600 ms.
    m_rotire.setInterval(50);
    connect(&m_rotire, &QTimer::timeout, this, [this] {
        m_unghi = (m_unghi + 30) % 360;
        update();
    });
    actualizeazaButoane();
}

// Runs for new and kept thumbnails at every refresh of the row, so position, selection and
// callbacks are overwritten each time, while the picture is scaled again only when its cache key
// or the screen's pixel ratio has changed.
void MiniaturaCarusel::seteaza(const FotoSchita &foto, int numar, bool aleasa, bool primul, bool ultimul, Actiuni actiuni)
{
    m_id = foto.id;
    const qreal scara = devicePixelRatioF();
    // The display picture is large; the row draws a copy of its own size, made once per picture
    // away from the window's thread. The bare square stands in until it comes.
    if (foto.imagine.cacheKey() != m_cheieImagine || scara != m_scara) {
        // Recorded before the work starts: a refresh with the same picture then starts no second
        // job, and the handler below compares against these two values to recognise a late result.
        m_cheieImagine = foto.imagine.cacheKey();
        m_scara = scara;
        m_mica = QImage();
        if (!foto.imagine.isNull()) {
            // Each job has its own watcher, a child of the thumbnail: if the thumbnail is
            // destroyed first, the watcher goes too and the handler never runs.
            auto *veghe = new QFutureWatcher<QImage>(this);
            connect(veghe, &QFutureWatcherBase::finished, this, [this, veghe, cheie = m_cheieImagine, scara] {
                // Asked for before the early return so that both paths free the watcher; deletion
                // waits for the event loop, so `result()` below can still be read.
                veghe->deleteLater();
                // A copy of a picture shown no more is dropped.
                if (cheie != m_cheieImagine || scara != m_scara)
                    return;
                m_mica = veghe->result();
                m_mica.setDevicePixelRatio(scara);
                update();
            });
            // Set after the connection, so the finish cannot be missed. The job holds its own
            // QImage, since the `foto` reference need not outlive this call. Rounding up gives
            // enough pixels at fractional ratios: 72 * 1.1 = 79.2 becomes 80.
            veghe->setFuture(QtConcurrent::run(&Fundal::fire(), [imagine = foto.imagine, scara] {
                return miniaturaPatrataCarusel(imagine, int(std::ceil(laturaMiniaturaCarusel * scara)));
            }));
        }
    }
    m_numar = numar;
    m_aleasa = aleasa;
    m_primul = primul;
    m_ultimul = ultimul;
    m_progres = !foto.pregatitaSiDecupata();
    m_actiuni = std::move(actiuni);
    // Started only when idle, because `start()` on a running timer begins its interval anew and
    // frequent refreshes would hold the wheel back.
    if (m_progres && !m_rotire.isActive())
        m_rotire.start();
    else if (!m_progres)
        m_rotire.stop();
    setAccessibleName(QStringLiteral("Fotografia %1").arg(numar));
    actualizeazaButoane();
    update();
}

// Depends on `m_peste`, `m_primul` and `m_ultimul`, so it must be called after a change to any of
// them. A lone photo is both first and last, and gets neither arrow.
void MiniaturaCarusel::actualizeazaButoane()
{
    m_sterge->setVisible(m_peste);
    m_stanga->setVisible(m_peste);
    m_dreapta->setVisible(m_peste);
    m_stanga->setEnabled(!m_primul);
    m_dreapta->setEnabled(!m_ultimul);
}

void MiniaturaCarusel::enterEvent(QEnterEvent *eveniment)
{
    m_peste = true;
    actualizeazaButoane();
    QWidget::enterEvent(eveniment);
}

// Qt sends no leave event when the pointer moves onto a child, so the buttons stay up while they
// are being used.
void MiniaturaCarusel::leaveEvent(QEvent *eveniment)
{
    m_peste = false;
    actualizeazaButoane();
    QWidget::leaveEvent(eveniment);
}

// Counts on release, and only inside the square: dragging out before letting go cancels the click.
void MiniaturaCarusel::mouseReleaseEvent(QMouseEvent *eveniment)
{
    if (eveniment->button() == Qt::LeftButton && rect().contains(eveniment->position().toPoint()) && m_actiuni.arata)
        m_actiuni.arata();
}

void MiniaturaCarusel::keyPressEvent(QKeyEvent *eveniment)
{
    // The keyboard does what the pointer does: show, remove, move with Ctrl and an arrow.
    const bool ctrl = eveniment->modifiers() & Qt::ControlModifier;
    switch (eveniment->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_actiuni.arata)
            m_actiuni.arata();
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_actiuni.sterge)
            m_actiuni.sterge();
        return;
    case Qt::Key_Left:
        if (ctrl && !m_primul && m_actiuni.muta) {
            m_actiuni.muta(-1);
            return;
        }
        // An arrow without Ctrl, or one pointing past the end of the row, goes on to the base
        // class, which leaves it for the parent widget.
        break;
    case Qt::Key_Right:
        if (ctrl && !m_ultimul && m_actiuni.muta) {
            m_actiuni.muta(+1);
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(eveniment);
}

void MiniaturaCarusel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF patrat(rect());
    QPainterPath forma;
    forma.addRoundedRect(patrat, 8, 8);
    p.save();
    p.setClipPath(forma);
    p.fillRect(patrat, QColor::fromRgbF(0, 0, 0, 0.3f));
    if (!m_mica.isNull())
        p.drawImage(patrat, m_mica);
    // Lifts the rounded clip, so the borders, badge and wheel below are not cut by it.
    p.restore();

    if (m_aleasa) {
        // A pen is centred on its path: inset by 1, the 2-pixel line covers pixels 0 to 2 and
        // stays inside the widget. The radius shrinks by the same inset, from 8 to 7.
        p.setPen(QPen(portocaliuAccent(), 2));
        p.drawRoundedRect(patrat.adjusted(1, 1, -1, -1), 7, 7);
    } else {
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.1f), 1));
        p.drawRoundedRect(patrat.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    }
    if (hasFocus()) {
        p.setPen(QPen(hartie(), 1, Qt::DotLine));
        p.drawRoundedRect(patrat.adjusted(3, 3, -3, -3), 6, 6);
    }

    // The number badge.
    const QFont f = fontCarusel(font(), 0.8);
    p.setFont(f);
    const QString numar = QString::number(m_numar);
    const QFontMetricsF fm(f);
    // Grows with the number's width, leaving 6 pixels on either side of the text.
    const QRectF insigna(4, 4, fm.horizontalAdvance(numar) + 12, fm.height() + 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0, 0, 0, 0.65f));
    p.drawRoundedRect(insigna, insigna.height() / 2, insigna.height() / 2);
    p.setPen(hartie());
    p.drawText(insigna, Qt::AlignCenter, numar);

    if (m_progres) {
        const QRectF roata(patrat.center() - QPointF(9, 9), QSizeF(18, 18));
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.25f), 2.5));
        // Clears the badge's brush, which would otherwise fill the ring.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(roata);
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, counterclockwise, so the minus turns the wheel
        // clockwise. At 30 degrees the quarter arc starts at -480 and spans 1440.
        p.drawArc(roata, -m_unghi * 16, 90 * 16);
    }
}

// ---- SirCarusel ----

SirCarusel::SirCarusel(SchitaPostare &schita, QWidget *parinte)
    : QWidget(parinte)
    , m_schita(schita)
    , m_numar(new QLabel)
    , m_derulare(new QScrollArea)
    , m_rand(new QWidget)
    , m_asezare(new QHBoxLayout(m_rand))
{
    setObjectName(QStringLiteral("sirCarusel"));
    // The 72-pixel thumbnails plus the 2-pixel margins above and below.
    setFixedHeight(76);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    m_numar->setObjectName(QStringLiteral("numarCarusel"));
    m_numar->setTextFormat(Qt::PlainText);
    m_numar->setFont(fontCarusel(m_numar->font(), 0.35));
    m_numar->setFixedWidth(52);
    QPalette paleta = m_numar->palette();
    paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(true));
    m_numar->setPalette(paleta);
    l->addWidget(m_numar);

    m_asezare->setContentsMargins(0, 2, 0, 2);
    m_asezare->setSpacing(8);
    // Stays the last item, keeping the thumbnails packed to the left; `reimprospateaza` inserts
    // them before it.
    m_asezare->addStretch();
    // Must come before the background is switched off, because `setWidget` turns the automatic
    // fill on.
    m_derulare->setWidget(m_rand);
    // The scroll area gives its content a background of its own; the box shows through instead.
    m_rand->setAutoFillBackground(false);
    m_derulare->setWidgetResizable(true);
    m_derulare->setFrameShape(QFrame::NoFrame);
    m_derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_derulare->viewport()->setAutoFillBackground(false);
    l->addWidget(m_derulare, 1);

    connect(&m_schita, &SchitaPostare::fotografiiChanged, this, &SirCarusel::reimprospateaza);
    connect(&m_schita, &SchitaPostare::fotoAratataChanged, this, &SirCarusel::reimprospateaza);
    reimprospateaza();
}

QString SirCarusel::textNumar() const
{
    return m_numar->text();
}

// Read from the layout rather than from `m_dupaId`, a lookup by id, so the list follows the order
// on screen. The stretch has no widget and is passed over.
QList<MiniaturaCarusel *> SirCarusel::miniaturi() const
{
    QList<MiniaturaCarusel *> lista;
    for (int i = 0; i < m_asezare->count(); ++i) {
        if (auto *m = qobject_cast<MiniaturaCarusel *>(m_asezare->itemAt(i)->widget()))
            lista << m;
    }
    return lista;
}

void SirCarusel::reimprospateaza()
{
    const QList<FotoSchita> &fotografii = m_schita.listaFotografii();
    m_numar->setText(QStringLiteral("%1/%2").arg(fotografii.size()).arg(maximCarusel));
    const std::optional<FotoSchita> aratata = m_schita.fotografiaAratata();

    // Thumbnails of photos that left the post go; the others are kept and put in the new order.
    QSet<QUuid> raman;
    for (const FotoSchita &f : fotografii)
        raman.insert(f.id);
    // `erase` already returns the next entry, so the iterator advances by hand only when the entry
    // is kept.
    for (auto it = m_dupaId.begin(); it != m_dupaId.end();) {
        if (!raman.contains(it.key())) {
            m_asezare->removeWidget(it.value());
            // Deferred, since the refresh may have been set off by this very thumbnail's button or
            // key handler.
            it.value()->deleteLater();
            it = m_dupaId.erase(it);
        } else {
            ++it;
        }
    }
    // The callbacks live on in the thumbnails, so they hold a guarded pointer that turns null if
    // the draft is destroyed, and then do nothing.
    QPointer<SchitaPostare> schita(&m_schita);
    for (int i = 0; i < fotografii.size(); ++i) {
        const FotoSchita &foto = fotografii.at(i);
        // An unknown id gets a null entry, filled just below through the reference. Ids must be
        // unique in the list, as a repeated one would fetch the same thumbnail twice.
        MiniaturaCarusel *&m = m_dupaId[foto.id];
        if (!m)
            m = new MiniaturaCarusel;
        // Taking each one out and putting it back at `i` sorts the row from the left. When A, B, C
        // becomes A, C, B, step 1 lifts C from the end and sets it before B.
        m_asezare->removeWidget(m);
        m_asezare->insertWidget(i, m, 0, Qt::AlignVCenter);
        const QUuid id = foto.id;
        MiniaturaCarusel::Actiuni actiuni{
            [schita, id] {
                if (schita)
                    schita->schimbaFotoAratata(id);
            },
            [schita, id] {
                if (schita)
                    schita->stergeFotografia(id);
            },
            [schita, id](int d) {
                if (schita)
                    schita->mutaFotografia(id, d);
            }};
        // Comes after the insertion, which gives a new thumbnail its parent, so `seteaza` reads
        // the pixel ratio of the window it stands in.
        m->seteaza(foto, i + 1, aratata && aratata->id == foto.id, i == 0, i == fotografii.size() - 1, std::move(actiuni));
        m->show();
    }
}

#include "moc_sircarusel.cpp"
