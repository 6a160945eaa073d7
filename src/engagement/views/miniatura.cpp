/*
 * Shows a square picture fetched from the web, with a network's badge over its corner. The
 * constructor settles the state at once when the address is unusable or its picture is in memory;
 * otherwise the thumbnail joins the queue for that address. The first in the queue starts the
 * fetch, and its result goes to every thumbnail still alive there. Painting depends only on the
 * state reached so far. The cache and the queues are shared by all thumbnails and have no lock, so
 * they belong to the GUI thread.
 */
#include "engagement/views/miniatura.h"

#include "engagement/views/implicare.h"
#include "model/retea.h"
#include "server/imaginiweb.h"
#include "style/sigla.h"
#include "style/tema.h"

#include <QCache>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// Enough pixels for the largest thumbnail on a doubled screen.
constexpr int laturaDecodareMiniatura = 160;

// Pictures already fetched, and the thumbnails waiting for a fetch under way, so that a list of
// cards showing one post asks for its picture once.
QCache<QString, QImage> &memorieMiniaturiWeb()
{
    // Each picture is inserted at the default cost of 1, so the limit is 400 pictures whatever
    // their size. Beyond that the least recently used are deleted.
    static QCache<QString, QImage> c(400);
    return c;
}

QHash<QString, QList<QPointer<Miniatura>>> &asteptariMiniaturi()
{
    static QHash<QString, QList<QPointer<Miniatura>>> h;
    return h;
}

} // namespace

Miniatura::Miniatura(std::optional<QString> adresa, QString retea, int latura, QWidget *parinte)
    : QWidget(parinte)
    , m_adresa(std::move(adresa))
    , m_retea(std::move(retea))
    , m_latura(latura)
{
    setFixedSize(sizeHint());
    incarca();
}

void Miniatura::golesteMemoria()
{
    memorieMiniaturiWeb().clear();
}

bool Miniatura::areInsigna() const
{
    return m_adresa.has_value() && reteaDin(m_retea).has_value();
}

void Miniatura::incarca()
{
    const std::optional<QUrl> adresa = Implicare::adresaWeb(m_adresa);
    const bool seCiteste = m_adresa && QUrl(*m_adresa, QUrl::StrictMode).isValid() && !QUrl(*m_adresa).scheme().isEmpty();
    if (!seCiteste) {
        m_stare = Stare::faraAdresa;
        return;
    }
    if (!adresa) {
        // An address of another kind (file:, a custom handler) is never fetched.
        m_stare = Stare::esuata;
        return;
    }
    const QString cheie = adresa->toString(QUrl::FullyEncoded);
    if (QImage *gata = memorieMiniaturiWeb().object(cheie)) {
        // Copied because the cache owns its entry and may delete it at a later insertion. QImage
        // shares its pixels, so the copy is cheap.
        m_imagine = *gata;
        m_stare = Stare::incarcata;
        return;
    }
    m_stare = Stare::seIncarca;
    QList<QPointer<Miniatura>> &asteapta = asteptariMiniaturi()[cheie];
    asteapta.append(QPointer<Miniatura>(this));
    // A second thumbnail for the same address only waits; the fetch started by the first will
    // answer it too.
    if (asteapta.size() > 1)
        return;
    // The lambda is a temporary that is gone while the fetch still runs. It captures nothing and
    // takes its values as parameters, which are copied into the coroutine's frame.
    [](QUrl adresa, QString cheie) -> QCoro::Task<> {
        const std::optional<QImage> imagine = co_await ImaginiWeb::aduce(adresa, ImaginiWeb::limitaImplicita, laturaDecodareMiniatura);
        if (imagine)
            memorieMiniaturiWeb().insert(cheie, new QImage(*imagine));
        // The queue is removed before anyone is told, so a thumbnail created in answer to
        // stareSchimbata cannot alter the list being walked. A failure is not remembered: the next
        // thumbnail with this address fetches again.
        const QList<QPointer<Miniatura>> asteptau = asteptariMiniaturi().take(cheie);
        for (const QPointer<Miniatura> &m : asteptau)
            if (m)
                m->primeste(imagine);
    }(*adresa, cheie);
}

void Miniatura::primeste(const std::optional<QImage> &imagine)
{
    if (imagine) {
        m_imagine = *imagine;
        m_stare = Stare::incarcata;
    } else {
        m_stare = Stare::esuata;
    }
    update();
    emit stareSchimbata();
}

void Miniatura::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool intunecat = Tema::esteIntunecata(palette());
    const QRectF patrat(0, 0, m_latura, m_latura);
    const std::optional<Retea> retea = reteaDin(m_retea);
    const double scara = devicePixelRatioF();

    QPainterPath contur;
    contur.addRoundedRect(patrat, 10, 10);
    p.save();
    p.setClipPath(contur);
    if (m_stare == Stare::incarcata) {
        p.drawImage(Sigla::umplere(m_imagine.size(), m_latura), m_imagine);
    } else if (m_stare == Stare::faraAdresa) {
        p.fillRect(patrat, Tema::panou().rezolva(intunecat));
        if (retea) {
            // The logo takes 46 % of the side: 37 for a thumbnail of 80.
            const int l = qRound(m_latura * 0.46);
            const QPixmap sigla = pictogramaRetea(*retea, QSize(l, l), culoare(*retea), scara);
            if (!sigla.isNull())
                p.drawPixmap(QRectF(patrat.center().x() - l / 2.0, patrat.center().y() - l / 2.0, l, l), sigla,
                             QRectF(sigla.rect()));
        }
    } else {
        // Loading and failed look the same here; only the state tells them apart.
        p.fillRect(patrat, Tema::locGol().rezolva(intunecat));
    }
    // Lifts the rounded clip before the badge, which reaches 7 beyond the square and would be cut.
    p.restore();

    if (!areInsigna())
        return;
    // areInsigna has just made the same lookup, so `retea` holds a value from here on.
    const QPixmap sigla = pictogramaRetea(*retea, QSize(22, 22), culoare(*retea), scara);
    if (sigla.isNull())
        return;
    const QRectF disc(m_latura - 21, m_latura - 21, 28, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(Tema::panou().rezolva(intunecat));
    p.drawEllipse(disc);
    // The disc is 28 across, and 3 off each side leaves the 22 at which the logo was made.
    p.drawPixmap(disc.adjusted(3, 3, -3, -3), sigla, QRectF(sigla.rect()));
}

#include "moc_miniatura.cpp"
