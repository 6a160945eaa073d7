/*
 * Keeps the preview cards and the story section in step with the draft. Signals of the draft lead
 * to one delayed refresh, which compares the wanted grid with the present one and has the grid ask
 * back for each card through a callback. A flag raised during the refresh tells that callback to
 * read the draft again; at other times it only resizes the card it is given. The draft is held by
 * reference, also by the functions handed to the cards, so it must outlive the column.
 */
#include "editor/views/coloanaprevizualizare.h"

#include "editor/schitapostare.h"
#include "editor/views/grilaprevizualizari.h"
#include "editor/views/postarimacheta.h"
#include "editor/views/previzualizareretea.h"
#include "editor/views/sectiunestory.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimer>

ColoanaPrevizualizare::ColoanaPrevizualizare(SchitaPostare &schita, QWidget *parinte)
    : QWidget(parinte)
    , m_schita(schita)
    , m_stiva(new QVBoxLayout(this))
    , m_indiciu(new QLabel(QStringLiteral("Bifează rețelele din stânga.")))
    , m_grila(new GrilaPrevizualizari(
          [this](Retea r, double w, double h, QWidget *existent) { return cardRetea(r, w, h, existent); }, spatiu))
{
    m_stiva->setContentsMargins(0, 0, 0, 0);
    m_stiva->setSpacing(28);
    QFont f;
    f.setPixelSize(15);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    m_indiciu->setFont(f);
    m_indiciu->setAlignment(Qt::AlignCenter);
    QPalette paleta = m_indiciu->palette();
    paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(palette()));
    m_indiciu->setPalette(paleta);
    m_stiva->addWidget(m_indiciu, 1);
    m_stiva->addWidget(m_grila, 1);

    // One user action can fire several of these signals, so they go to planifica(), which merges
    // them, and not straight to the refresh.
    for (auto semnal :
         {&SchitaPostare::aleseChanged, &SchitaPostare::tipChanged, &SchitaPostare::storyChanged,
          &SchitaPostare::fotoAratataChanged, &SchitaPostare::proportiiAleseChanged, &SchitaPostare::varianteChanged,
          &SchitaPostare::tinteFilmFeedChanged, &SchitaPostare::filmFeedChanged, &SchitaPostare::coperteFilmFeedChanged,
          &SchitaPostare::playereFilmFeedChanged, &SchitaPostare::fotografiiFormatChanged,
          &SchitaPostare::cadruVideoChanged, &SchitaPostare::playerPrevizualizareChanged,
          &SchitaPostare::videoChanged})
        connect(&m_schita, semnal, this, &ColoanaPrevizualizare::planifica);
    // A drag in a frame rewrites the photo list at every step; only a change of the photos
    // themselves (added, removed, moved, prepared) changes the cards.
    connect(&m_schita, &SchitaPostare::fotografiiChanged, this, [this] {
        if (semnaturaFotografii() != m_fotografii)
            planifica();
    });
    // Called directly so that the column is filled at once, without waiting for the event loop.
    reimprospateaza();
}

QList<Retea> ColoanaPrevizualizare::retele() const
{
    return PostariMacheta::reteleInPrevizualizare(m_schita.alese());
}

QList<PlanificatorGrila::Element> ColoanaPrevizualizare::elemente(const SchitaPostare &schita,
                                                                   const QList<Retea> &retele)
{
    QList<PlanificatorGrila::Element> lista;
    for (Retea r : retele)
        lista.append({r, raport(schita.proportieAfisata(r))});
    return lista;
}

bool ColoanaPrevizualizare::esteFotografiaAratata(const SchitaPostare &schita, const FotoSchita &foto)
{
    // Compares identifiers, so a photo still matches after its crop or other data has changed.
    const auto aratata = schita.fotografiaAratata();
    return aratata && aratata->id == foto.id;
}

std::optional<QString> ColoanaPrevizualizare::insignaRetea(const SchitaPostare &schita, Retea retea)
{
    if (schita.tip() == TipMedia::video)
        return std::nullopt;
    const QList<FotoSchita> fotografii = schita.listaFotografii();
    const qsizetype c = fotografii.size();
    const QList<FotoSchita> aleRetelei = schita.fotografiiPentru(retea);
    // Both lists have to be short for the badge to disappear: a network whose own set has two
    // photos keeps it even if the draft lists one.
    if (c < 2 && aleRetelei.size() < 2)
        return std::nullopt;
    if (retea == Retea::googleBusiness)
        return QStringLiteral("doar prima");
    // Places count from 1, and the first place stands when no photo in the list is the shown one.
    qsizetype p = 1;
    for (qsizetype i = 0; i < c; ++i) {
        if (esteFotografiaAratata(schita, fotografii[i])) {
            p = i + 1;
            break;
        }
    }
    if (!schita.proportieFotografiiFormat(retea))
        return QStringLiteral("%1/%2").arg(p).arg(c);
    const qsizetype m = aleRetelei.size();
    // The place is limited to the size of the network's own set: with the fifth photo shown and a
    // set of three, the badge reads "3/3".
    return QStringLiteral("%1/%2").arg(std::min(p, m)).arg(m);
}

void ColoanaPrevizualizare::editeazaReteaua(Retea retea)
{
    m_schita.schimbaInEditare(retea);
}

QString ColoanaPrevizualizare::semnaturaFotografii() const
{
    QString s;
    // Each photo adds its identifier, two flags and the number of its crops, for example
    // "{id}+_2;". The order of the photos counts, while the position of a crop is left out, so
    // dragging in a frame gives the same signature.
    for (const FotoSchita &foto : m_schita.listaFotografii())
        s += foto.id.toString() + (foto.intreaga ? u'+' : u'-') + (foto.peFundal ? u'f' : u'_') +
             QString::number(foto.decupaje.size()) + u';';
    return s;
}

void ColoanaPrevizualizare::planifica()
{
    if (m_planificat)
        return;
    // Further signals before the timer fires find the flag set and return, so ten changes in one
    // turn cost one rebuild.
    m_planificat = true;
    QTimer::singleShot(0, this, [this] {
        // A direct refresh in the meantime clears the flag, and the timer then has nothing left to
        // do. Passing the column as context cancels the call if the column is destroyed first.
        if (m_planificat)
            reimprospateaza();
    });
}

void ColoanaPrevizualizare::reimprospateaza()
{
    m_planificat = false;
    // Stored at each refresh, so the next photo signal is compared with what the cards now show.
    m_fotografii = semnaturaFotografii();
    const QList<Retea> lista = retele();
    m_indiciu->setVisible(lista.isEmpty());
    m_grila->setVisible(!lista.isEmpty());

    const bool cuStory = !lista.isEmpty() && m_schita.tip() == TipMedia::foto && m_schita.story().has_value();
    // A section is tied to the file it was built for, so another file replaces the section; the
    // same file keeps it untouched.
    if (m_story && (!cuStory || m_story->fisier() != *m_schita.story())) {
        m_stiva->removeWidget(m_story);
        // Deletion waits for the event loop, and until then a widget removed from the layout would
        // stay visible in its old place.
        m_story->hide();
        m_story->deleteLater();
        m_story = nullptr;
    }
    if (cuStory && !m_story) {
        m_story = new SectiuneStory(m_schita, *m_schita.story());
        m_stiva->addWidget(m_story, 0);
    }
    // The cards read the draft again, then the grid places them.
    const QList<PlanificatorGrila::Element> noi = elemente(m_schita, lista);
    // Covers only the card requests the grid makes before these calls return; later ones, such as
    // those from a resize, find it lowered again.
    m_dateNoi = true;
    // Same networks with the same ratios keep the plan, and only the cards' data is read again;
    // any difference gives the grid a new list.
    if (noi == m_grila->elemente())
        m_grila->reimprospateaza();
    else
        m_grila->setElemente(noi);
    m_dateNoi = false;
}

QWidget *ColoanaPrevizualizare::cardRetea(Retea n, double latime, double inaltime, QWidget *existent)
{
    // A resize only sizes the cards again; their data is read when the draft changes.
    if (auto *card = qobject_cast<PrevizualizareRetea *>(existent); card && !m_dateNoi) {
        card->setMarime(latime, inaltime);
        return card;
    }
    SchitaPostare &s = m_schita;
    const bool feed = s.areFilmFeed(n);
    const bool format = s.proportieFotografiiFormat(n).has_value();
    PrevizualizareRetea::Date date;
    date.retea = n;
    date.imagine = feed ? s.copertaFilmFeed(n) : s.imaginePentru(n);
    date.player = feed ? s.playerFilmFeed(n)
                       : (s.tip() == TipMedia::video ? s.playerPrevizualizare() : QSharedPointer<PlayerFilm>());
    // These functions capture the draft and the network, not the card, so they keep working when
    // the card is given new data.
    date.sterge = [&s] { s.stergeMaterialul(); };
    date.textDiferit = s.variante().contains(n);
    // With a film in the feed or a photo set of its own, the network gets a single entry, the
    // proportion already in use, so there is nothing to choose from.
    date.proportii = feed || format ? QList<Proportie>{s.proportieAfisata(n)} : s.proportiiPermise(n);
    date.proportie = {[&s, n] { return s.proportieAfisata(n); }, [&s, n](const Proportie &p) {
                          // The setter takes the whole map, so one entry is changed in a copy;
                          // passing only this network would drop the choices of the others.
                          ProportiiPeRetea alese = s.proportiiAlese();
                          alese.insert(n, p);
                          s.setProportiiAlese(alese);
                      }};
    date.insigna = feed ? std::optional<QString>(QStringLiteral("film")) : insignaRetea(s, n);
    date.poateSterge = !feed && !format;
    date.editeaza = [this, n] { editeazaReteaua(n); };

    auto *card = qobject_cast<PrevizualizareRetea *>(existent);
    // Reusing the card avoids building a new widget at each change of the draft. A new one is made
    // when the grid has none for this place.
    if (card)
        card->setDate(std::move(date));
    else
        card = new PrevizualizareRetea(s, std::move(date));
    card->setMarime(latime, inaltime);
    return card;
}

#include "moc_coloanaprevizualizare.cpp"
