/*
 * Shows the draft's film, photo or prompt in a framed box, with buttons and film options beneath,
 * and passes new files on to the draft and the library. The draft holds the content: both widgets
 * connect to its signals and rebuild themselves from it in `reimprospateaza`. A dropped file and
 * one picked in the dialog take the same path through `primesteMaterial`. In the box, `aseaza`
 * places the child widgets and `paintEvent` draws the rest by hand; both take their room from
 * `locContinut`, which keeps film and photo clear of the carousel.
 */
#include "editor/views/zonamaterial.h"

#include "editor/schitapostare.h"
#include "editor/views/alegefisier.h"
#include "editor/views/bandacadre.h"
#include "editor/views/bifafilm.h"
#include "editor/views/filminrama.h"
#include "editor/views/intrebarefilm.h"
#include "editor/views/postarimacheta.h"
#include "editor/views/sircarusel.h"
#include "editor/views/zonatragere.h"
#include "model/biblioteca.h"
#include "model/firma.h"
#include "style/fonturi.h"
#include "style/margineaccent.h"
#include "style/roataprogres.h"
#include "style/stilgrafit.h"
#include "style/tema.h"
#include "style/umbra.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

namespace {

QFont fontZonaMaterial(const QFont &baza, int marime)
{
    return fontDin(baza, marime, QFont::Normal, 0.35);
}

QRectF centratInZona(const QSizeF &marime, const QRectF &loc)
{
    return QRectF(loc.center().x() - marime.width() / 2, loc.center().y() - marime.height() / 2, marime.width(),
                  marime.height());
}

} // namespace

// ---- CasetaMaterial ----

CasetaMaterial::CasetaMaterial(SchitaPostare &schita, std::function<void(const QString &)> primeste, QWidget *parinte)
    : QWidget(parinte)
    , m_schita(schita)
    , m_film(new FilmInRama(nullptr, true, this))
    , m_roata(new RoataProgres(this))
{
    setObjectName(QStringLiteral("casetaMaterial"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Hidden explicitly, because `aseaza` and `paintEvent` ask `isHidden()`, which reports this
    // setting and not whether the box is on screen.
    m_film->hide();
    m_roata->hide();
    // The action may be called long after this constructor, so it holds a guarded pointer and does
    // nothing once the draft is gone.
    QPointer<SchitaPostare> s(&schita);
    m_stergere = new StergereLaMaus(this, false, [s] {
        if (s)
            s->stergeMaterialul();
    });
    m_zona = new ZonaTragere(this, 14, std::move(primeste));
    // The list compiles only while these signals share one signature; a signal with other
    // parameters needs its own `connect`.
    for (auto semnal : {&SchitaPostare::fotografiiChanged, &SchitaPostare::fotoAratataChanged, &SchitaPostare::videoChanged,
                        &SchitaPostare::cadruVideoChanged, &SchitaPostare::eroareMaterialChanged, &SchitaPostare::tipChanged,
                        &SchitaPostare::seIncarcaChanged, &SchitaPostare::playerPrevizualizareChanged})
        connect(&schita, semnal, this, &CasetaMaterial::reimprospateaza);
    // Signals report only later changes, so the first state is read by hand. It has to come after
    // `m_stergere` is made, which the refresh uses.
    reimprospateaza();
}

int CasetaMaterial::inaltime(const SchitaPostare &schita)
{
    if (areFilm(schita))
        return schita.video()->latime < schita.video()->inaltime ? 520 : 300;
    // Reached only without a film. A square film has already returned 300 above, since upright
    // means strictly narrower than high.
    if (maiMulteFotografii(schita))
        return 380;
    return 280;
}

bool CasetaMaterial::maiMulteFotografii(const SchitaPostare &schita)
{
    return schita.tip() == TipMedia::foto && schita.listaFotografii().size() >= 2;
}

bool CasetaMaterial::areFilm(const SchitaPostare &schita)
{
    // Both conditions matter: callers dereference `video()` on the strength of this answer, and a
    // draft of another type must not be shown as a film.
    return schita.tip() == TipMedia::video && schita.video().has_value();
}

QRectF CasetaMaterial::caseta() const
{
    // A widget 400 wide and 296 high gives a box of 384 by 280 starting at (8, 8).
    return QRectF(rect()).adjusted(margineUmbra, margineUmbra, -margineUmbra, -margineUmbra);
}

QRectF CasetaMaterial::locContinut() const
{
    // The photo or film keeps 10 pixels from the box's edge, and 12 more from the carousel. In the
    // box 380 high, a carousel of 90 would leave 380 - 20 - 90 - 12 = 258.
    QRectF loc = caseta().adjusted(10, 10, -10, -10);
    if (m_carusel)
        loc.setBottom(loc.bottom() - m_carusel->height() - 12);
    return loc;
}

void CasetaMaterial::reimprospateaza()
{
    // The height given by `inaltime` is the box's own, so the shadow's room is added above and
    // below.
    setFixedHeight(inaltime(m_schita) + 2 * margineUmbra);
    const bool multe = maiMulteFotografii(m_schita);
    if (multe && !m_carusel) {
        m_carusel = new SirCarusel(m_schita, this);
        // A child added to a parent already on screen stays invisible until it is shown.
        m_carusel->show();
    } else if (!multe && m_carusel) {
        m_carusel->hide();
        // Deletion waits for the event loop, so a carousel whose own handler led here can still
        // return from it. Clearing the pointer at once gives its room back to the content in
        // `aseaza` below.
        m_carusel->deleteLater();
        m_carusel = nullptr;
    }
    // A film whose player is not there yet keeps the film widget hidden, and `paintEvent` then
    // falls back to the shown picture or the prompt.
    const bool film = areFilm(m_schita) && m_schita.playerPrevizualizare();
    m_film->setPlayer(film ? m_schita.playerPrevizualizare().data() : nullptr);
    m_film->setVisible(film);
    m_roata->setVisible(m_schita.seIncarca());
    const std::optional<QImage> imagine = m_schita.imagineAratata();
    // With several photos the thumbnails offer removal, so the cross on the box is for a single
    // picture, and only once that picture is decoded.
    m_stergere->setActiva(imagine.has_value() && !imagine->isNull() && !multe);
    // Called directly because a resize event comes only if the size changes: two films that are
    // both 300 high can still differ in proportion.
    aseaza();
    update();
}

void CasetaMaterial::aseaza()
{
    const QRectF c = caseta();
    if (m_carusel) {
        const QRectF loc = c.adjusted(10, 10, -10, -10);
        m_carusel->setGeometry(QRectF(loc.left(), loc.bottom() - m_carusel->height(), loc.width(), m_carusel->height())
                                   .toAlignedRect());
    }
    // Placed whether or not the box is on screen yet: a box made while its section is hidden, or
    // rebuilt when the post becomes a film, gets its size before it is shown, and is not told
    // again once it is.
    if (const std::optional<VideoPregatit> &video = m_schita.video(); video && !m_film->isHidden()) {
        // The film's own proportion, fitted and centred.
        const double proportie = double(video->latime) / std::max(double(video->inaltime), 1.0);
        const QRectF loc = locContinut();
        // The height of 1 only carries the proportion; `scale` makes the real size. A 1920 by 1080
        // film in a room of 364 by 280 becomes 364 by 204.75.
        QSizeF marime(proportie, 1);
        marime.scale(loc.size(), Qt::KeepAspectRatio);
        const QRect tinta = centratInZona(marime, loc).toAlignedRect();
        m_film->setGeometry(tinta);
        QPainterPath forma;
        // The mask is in the film widget's own coordinates, hence the start at (0, 0). Painting in
        // the box cannot round a child's corners, as the child lies on top.
        forma.addRoundedRect(QRectF(0, 0, tinta.width(), tinta.height()), 10, 10);
        m_film->setMask(QRegion(forma.toFillPolygon().toPolygon()));
    }
    // Centred on the whole box, carousel included, and raised because a carousel made later would
    // otherwise lie above it.
    m_roata->move((c.center() - QPointF(m_roata->width() / 2.0, m_roata->height() / 2.0)).toPoint());
    m_roata->raise();
}

void CasetaMaterial::resizeEvent(QResizeEvent *eveniment)
{
    aseaza();
    QWidget::resizeEvent(eveniment);
}

void CasetaMaterial::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF c = caseta();
    QPainterPath forma;
    forma.addRoundedRect(c, 14, 14);
    Umbra::deseneaza(p, forma, QColor::fromRgbF(0, 0, 0, 0.4f), 10, QPointF(0, 4));
    p.fillPath(forma, Tema::panou().rezolva(palette()));

    const QRectF loc = locContinut();
    if (!m_film->isHidden()) {
        // Until the player has its first picture, the film's still stands in its place.
        if (const std::optional<QImage> cadru = m_schita.cadruVideo(); cadru && !cadru->isNull() && !m_film->arePoza()) {
            QPainterPath decupaj;
            decupaj.addRoundedRect(QRectF(m_film->geometry()), 10, 10);
            p.save();
            p.setClipPath(decupaj);
            // `locImagine` is given sizes only, so its rectangle is moved by the widget's position
            // to reach the box's coordinates.
            p.drawImage(FilmInRama::locImagine(QSizeF(cadru->size()), QSizeF(m_film->size()), true)
                            .translated(m_film->pos()),
                        *cadru);
            p.restore();
        }
    } else {
        if (const std::optional<QImage> imagine = m_schita.imagineAratata(); imagine && !imagine->isNull()) {
            // Scaling works both ways: a 100 by 100 photo is enlarged to 260 by 260 in a room of
            // 364 by 260.
            const QRectF tinta = centratInZona(QSizeF(imagine->size()).scaled(loc.size(), Qt::KeepAspectRatio), loc);
            QPainterPath decupaj;
            decupaj.addRoundedRect(tinta, 10, 10);
            p.save();
            p.setClipPath(decupaj);
            p.drawImage(tinta, *imagine);
            p.restore();
        } else {
            const QFont indemn = fontZonaMaterial(font(), 15);
            const QFontMetricsF fm(indemn);
            const std::optional<QString> &eroare = m_schita.eroareMaterial();
            const QFont mic = fontZonaMaterial(font(), 13);
            const QRectF locEroare = loc.adjusted(24, 0, -24, 0);
            // Measured with the same width and wrapping as the drawing below. The 12 is the gap
            // between prompt and error, and without an error the whole term is 0.
            const double inaltimeEroare =
                eroare ? QFontMetricsF(mic).boundingRect(locEroare, Qt::AlignHCenter | Qt::TextWordWrap, *eroare).height() + 12 : 0;
            // Centres prompt and error as one block. With a centre at 148, a prompt 18 high and an
            // error of 32 + 12, the block starts at 148 - 31 = 117 and the error text at 147.
            const double sus = loc.center().y() - (fm.height() + inaltimeEroare) / 2;
            p.setFont(indemn);
            p.setPen(Tema::textSecundar().rezolva(palette()));
            p.drawText(QRectF(loc.left(), sus, loc.width(), fm.height()), Qt::AlignCenter,
                       QStringLiteral("Trage aici fotografiile sau filmul"));
            if (eroare) {
                p.setFont(mic);
                p.setPen(portocaliuAccent());
                p.drawText(QRectF(locEroare.left(), sus + fm.height() + 12, locEroare.width(), inaltimeEroare),
                           Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, *eroare);
            }
        }
    }
    // Drawn last, so the edge lies over the panel and the content.
    MargineAccent::deseneaza(p, c, 13.5);
}

// ---- ZonaMaterial ----

ZonaMaterial::ZonaMaterial(PostariMacheta &macheta, QWidget *parinte)
    : QWidget(parinte)
    , m_macheta(macheta)
    , m_schita(macheta.schita())
    , m_caseta(new CasetaMaterial(m_schita, [this](const QString &cale) { primesteMaterial(cale); }))
    , m_biblioteca(new QPushButton(QStringLiteral("Bibliotecă")))
    , m_alege(new QPushButton(QStringLiteral("Alege")))
    , m_optiuni(new QWidget)
    , m_story(nullptr)
    , m_durata(new QLabel)
{
    setObjectName(QStringLiteral("zonaMaterial"));
    // The child widgets were made without a parent; adding them to the layouts gives them one, and
    // with it an owner.
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_caseta);

    auto *butoane = new QHBoxLayout;
    // The buttons line up with the box's visible edge, not its shadow.
    butoane->setContentsMargins(CasetaMaterial::margineUmbra, 4, CasetaMaterial::margineUmbra, 0);
    butoane->setSpacing(10);
    m_biblioteca->setObjectName(QStringLiteral("butonBiblioteca"));
    m_biblioteca->setToolTip(QStringLiteral("Fotografiile, filmele și coperțile firmei"));
    m_alege->setObjectName(QStringLiteral("butonAlege"));
    butoane->addWidget(m_biblioteca);
    butoane->addWidget(m_alege);
    butoane->addStretch();
    l->addLayout(butoane);
    // The open state lives in `m_macheta`; the button only flips it.
    connect(m_biblioteca, &QPushButton::clicked, this, [this] { m_macheta.setBiblioteca(!m_macheta.biblioteca()); });
    connect(m_alege, &QPushButton::clicked, this, &ZonaMaterial::alegeMaterial);

    SchitaPostare &s = m_schita;
    // The tick reads and writes the draft through these two functions. They hold a reference, so
    // the draft has to outlive the tick.
    m_story = new BifaFilm(QStringLiteral("Story"), QStringLiteral("Facebook și Instagram"),
                           {[&s] { return s.caStory(); }, [&s](const bool &v) { s.setCaStory(v); }}, motivStory(s));
    auto *optiuni = new QHBoxLayout(m_optiuni);
    optiuni->setContentsMargins(CasetaMaterial::margineUmbra, 12, CasetaMaterial::margineUmbra, 0);
    optiuni->setSpacing(30);
    optiuni->addWidget(m_story, 0, Qt::AlignTop);
    m_durata->setObjectName(QStringLiteral("durataFilm"));
    m_durata->setTextFormat(Qt::PlainText);
    QFont cifre = fontZonaMaterial(m_durata->font(), 13);
    m_durata->setFont(cifre);
    m_durata->setToolTip(QStringLiteral("Durata filmului"));
    QPalette paleta = m_durata->palette();
    paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(true));
    m_durata->setPalette(paleta);
    optiuni->addWidget(m_durata, 0, Qt::AlignTop);
    optiuni->addStretch();
    m_optiuni->setObjectName(QStringLiteral("optiuniFilm"));
    l->addWidget(m_optiuni);
    StilGrafit::aplica(this);

    // The error, loading and player signals are left out because nothing here depends on them; the
    // box listens to those itself. The story signal is needed here for the tick.
    for (auto semnal : {&SchitaPostare::fotografiiChanged, &SchitaPostare::fotoAratataChanged, &SchitaPostare::videoChanged,
                        &SchitaPostare::cadruVideoChanged, &SchitaPostare::tipChanged, &SchitaPostare::caStoryChanged})
        connect(&s, semnal, this, &ZonaMaterial::reimprospateaza);
    reimprospateaza();
}

std::optional<QString> ZonaMaterial::motivStory(const SchitaPostare &schita)
{
    // A film of 59 seconds unlocks the tick and one of exactly 60 locks it. An empty result means
    // unlocked.
    if (!schita.video() || !(schita.video()->durata < 60))
        return QStringLiteral("doar filme sub 1 min");
    return std::nullopt;
}

void ZonaMaterial::reimprospateaza()
{
    const std::optional<QImage> imagine = m_schita.imagineAratata();
    // A photo taken in counts while its picture is still being decoded.
    m_alege->setText(imagine ? QStringLiteral("Adaugă") : QStringLiteral("Alege"));
    const bool film = CasetaMaterial::areFilm(m_schita);
    m_optiuni->setVisible(film);
    m_story->setMotiv(motivStory(m_schita));
    m_story->reimprospateaza();
    // The film's length is read only when `areFilm` has confirmed that there is one.
    m_durata->setText(film ? formateazaDurata(m_schita.video()->durata) : QString());
}

void ZonaMaterial::primesteMaterial(const QString &cale)
{
    // A refusal ends here, before the draft or the library is touched.
    if (!filmulPoateIntra(m_schita, cale, window()))
        return;
    m_schita.adaugaFisier(cale, false, false, {}, std::nullopt);
    // The copy runs on by itself; its failures are silent.
    Biblioteca::adauga(cale, m_macheta.firma(), std::nullopt);
}

void ZonaMaterial::alegeMaterial()
{
    // Files go in one at a time, so each check sees the draft as the files before it left it, and
    // a refused file does not stop the rest.
    const QStringList alese = alegeFisiere({QStringLiteral("image/*"), QStringLiteral("video/*")}, window());
    for (const QString &cale : alese)
        primesteMaterial(cale);
}

#include "moc_zonamaterial.cpp"
