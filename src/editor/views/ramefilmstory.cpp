/*
 * Shows one film as a row of small upright cells, one for each network in the list, all fed by a
 * single player that the row owns. construieste() makes the cells, porneste() creates the player
 * when the row is shown and hands it to them, and opreste() takes it back before destroying it.
 * Apart from that, a background job started once by the constructor cuts a still from the film,
 * which the frames paint behind the picture as soon as it arrives.
 */
#include "editor/views/ramefilmstory.h"

#include "editor/cadrefilm.h"
#include "editor/views/filminrama.h"
#include "editor/views/randretea.h"
#include "editor/views/zoneretea.h"
#include "platform/film/film.h"
#include "platform/film/playerfilm.h"
#include "platform/fundal.h"
#include "style/margineaccent.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QFutureWatcher>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

QFont fontRameStory()
{
    QFont f;
    f.setPixelSize(13);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    return f;
}

// One upright frame: black, the still, the film filling the box, the network's furniture, an
// orange outline; cut to a rounded rectangle.
class CadruRameStory : public QWidget
{
public:
    CadruRameStory(Retea retea, const RameFilmStory &rand, QWidget *parinte)
        : QWidget(parinte)
        , m_rand(rand)
        , m_film(new FilmInRama(rand.player(), false, this))
        , m_zone(new ZoneRetea(IconitaFilm::felFilm(retea), this))
    {
        // The size has to be fixed first: both children copy rect() here once and are not laid out
        // again. The film is created before the furniture, so the furniture stacks above it.
        setFixedSize(RameFilmStory::marimeCadru);
        m_film->setGeometry(rect());
        m_zone->setGeometry(rect());
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), 12, 12);
        // The mask also cuts the child widgets; the clip path in paintEvent() reaches only what
        // this widget paints itself.
        setMask(QRegion(forma.toFillPolygon().toPolygon()));
    }

    void setPlayer(PlayerFilm *player) { m_film->setPlayer(player); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), 12, 12);
        p.fillPath(forma, Qt::black);
        // Read from the row at each paint, so a still that arrives late needs only an update() of
        // the frame.
        const QImage &poster = m_rand.poster();
        if (!poster.isNull()) {
            p.setClipPath(forma);
            p.drawImage(FilmInRama::locImagine(poster.size(), size(), false), poster);
        }
    }

private:
    const RameFilmStory &m_rand;
    FilmInRama *m_film;
    ZoneRetea *m_zone;
};

// Gives the logo a widget of its own, so that the label's layout can place it beside the word.
class SiglaRameStory : public QWidget
{
public:
    SiglaRameStory(Retea retea, QWidget *parinte)
        : QWidget(parinte)
        , m_retea(retea)
    {
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        deseneazaSigla(p, m_retea, QRectF(rect()), true);
    }

private:
    Retea m_retea;
};

} // namespace

RameFilmStory::RameFilmStory(QString fisier, QList<Retea> retele, QWidget *parinte)
    : QWidget(parinte)
    , m_fisier(std::move(fisier))
    , m_retele(std::move(retele))
    , m_rand(new QHBoxLayout(this))
{
    m_rand->setContentsMargins(0, 0, 0, 0);
    m_rand->setSpacing(14);
    m_rand->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    construieste();
    facePoster();
}

RameFilmStory::~RameFilmStory()
{
    // The frames are deleted later, by the QWidget destructor, when m_player is already gone; they
    // have to let go of it here.
    opreste();
}

QString RameFilmStory::textAjutor(Retea retea)
{
    return nume(retea) + QStringLiteral(": ") + IconitaFilm::felFilm(retea) + QStringLiteral(", 9:16");
}

void RameFilmStory::setRetele(const QList<Retea> &retele)
{
    // The order counts too: the same networks in another order rebuild the row. The player and the
    // still are kept, and new frames pick up the running player in their constructor.
    if (retele == m_retele)
        return;
    m_retele = retele;
    construieste();
}

void RameFilmStory::construieste()
{
    // Deletion waits for the event loop, so the old cells are hidden now to leave the layout's
    // space to the new ones.
    for (QWidget *c : std::as_const(m_celule)) {
        c->hide();
        c->deleteLater();
    }
    m_celule.clear();
    m_cadre.clear();
    if (m_retele.isEmpty()) {
        auto *text = new QLabel(QStringLiteral("Filmul nu pleacă pe nicio rețea."));
        text->setObjectName(QStringLiteral("faraRetele"));
        text->setFont(fontRameStory());
        // As tall as a frame in marimeCadru. On this path m_cadre stays empty, so the loops over
        // the frames do nothing.
        text->setFixedHeight(170);
        text->setAlignment(Qt::AlignCenter);
        QPalette paleta = text->palette();
        paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(palette()));
        text->setPalette(paleta);
        m_rand->addWidget(text);
        m_celule << text;
        return;
    }
    for (Retea retea : std::as_const(m_retele)) {
        // Made without a parent; addWidget() below gives it to the row.
        auto *celula = new QWidget;
        celula->setObjectName(rawValue(retea));
        celula->setMinimumWidth(96);
        celula->setToolTip(textAjutor(retea));
        auto *coloana = new QVBoxLayout(celula);
        coloana->setContentsMargins(0, 0, 0, 0);
        coloana->setSpacing(8);
        auto *cadru = new CadruRameStory(retea, *this, celula);
        m_cadre << cadru;
        // The outline sits above the film and the furniture.
        auto *contur = new MargineAccent(11.5, cadru);
        contur->setGeometry(cadru->rect());
        coloana->addWidget(cadru, 0, Qt::AlignLeft);
        auto *eticheta = new QHBoxLayout;
        eticheta->setSpacing(6);
        eticheta->addWidget(new SiglaRameStory(retea, celula));
        auto *fel = new QLabel(IconitaFilm::felFilm(retea));
        fel->setObjectName(QStringLiteral("fel"));
        fel->setFont(fontRameStory());
        QPalette paleta = fel->palette();
        paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(palette()));
        fel->setPalette(paleta);
        eticheta->addWidget(fel);
        eticheta->addStretch();
        coloana->addLayout(eticheta);
        m_rand->addWidget(celula);
        m_celule << celula;
    }
}

void RameFilmStory::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    porneste();
}

void RameFilmStory::hideEvent(QHideEvent *eveniment)
{
    QWidget::hideEvent(eveniment);
    opreste();
}

void RameFilmStory::porneste()
{
    // Each appearance makes a new player; the frames are small, so are its pictures.
    m_player = std::make_unique<PlayerFilm>(m_fisier, QSize(360, 360));
    // The list holds plain QWidget pointers because the frame class is local to this source file.
    // The cast holds as long as construieste() puts nothing but CadruRameStory in it.
    for (QWidget *cadru : std::as_const(m_cadre))
        static_cast<CadruRameStory *>(cadru)->setPlayer(m_player.get());
    m_player->porneste();
}

void RameFilmStory::opreste()
{
    // Reached from both hideEvent() and the destructor, so a second call finds no player and
    // returns.
    if (!m_player)
        return;
    m_player->pauza();
    // The frames are detached before reset(), so that none is left with a destroyed player.
    for (QWidget *cadru : std::as_const(m_cadre))
        static_cast<CadruRameStory *>(cadru)->setPlayer(nullptr);
    m_player.reset();
}

void RameFilmStory::facePoster()
{
    // Being a child of the row, the watcher goes with it, and a job that ends afterwards no longer
    // reaches the lambda.
    auto *urmaritor = new QFutureWatcher<QImage>(this);
    connect(urmaritor, &QFutureWatcherBase::finished, this, [this, urmaritor] {
        const QImage imagine = urmaritor->result();
        urmaritor->deleteLater();
        // A still that cannot be made leaves the frames black.
        if (imagine.isNull())
            return;
        m_poster = imagine;
        for (QWidget *c : std::as_const(m_cadre))
            c->update();
    });
    // The job gets its own copy of the path, since it may still be running after the row is
    // destroyed.
    urmaritor->setFuture(QtConcurrent::run(&Fundal::fire(), [fisier = m_fisier] {
        double durata = std::nan("");
        try {
            durata = Film::sondeaza(fisier).durata;
        } catch (const Film::EroareFilm &) {
            // The still is then taken at the start.
        }
        try {
            return Film::cadruLa(fisier, double(Film::unitati600(secundaPoster(durata))) / 600.0, QSize(400, 400));
        } catch (const Film::EroareFilm &) {
            // A null image stands for failure; an exception left in the future would be thrown
            // again by result() on the interface's thread.
            return QImage();
        }
    }));
}

#include "moc_ramefilmstory.cpp"
