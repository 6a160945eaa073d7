/*
 * Clicks, drops and the frame strip write to the draft, and the draft's change signals lead back
 * to actualizeaza, which sets the widgets from the draft again. The constructor builds the widgets
 * once; later passes only change their state, so a change made elsewhere in the program shows up
 * by the same path as one made here. The static methods work from a draft or a path alone, without
 * a section on screen. A picture reaches the draft only after it has been decoded.
 */
#include "editor/views/sectiunestory.h"

#include "editor/cadrefilm.h"
#include "editor/schitapostare.h"
#include "editor/views/alegefisier.h"
#include "editor/views/bandacadre.h"
#include "editor/views/bifafilm.h"
#include "editor/views/postarimacheta.h"
#include "editor/views/ramefilmstory.h"
#include "editor/views/randretea.h"
#include "editor/views/zonatragere.h"
#include "platform/fisiere.h"
#include "scheduling/reteleprogramare.h"
#include "style/roataprogres.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

namespace {

// The size is in pixels, so it does not depend on the screen's DPI, and the letter spacing is an
// absolute 0.35 at every size.
QFont fontSectiuneStory(int marime, QFont::Weight greutate)
{
    QFont f;
    f.setPixelSize(marime);
    f.setWeight(greutate);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    return f;
}

void coloreazaSectiuneStory(QLabel *eticheta, const QColor &culoare)
{
    QPalette paleta = eticheta->palette();
    paleta.setColor(QPalette::WindowText, culoare);
    eticheta->setPalette(paleta);
}

// Decodes the whole picture on the calling thread. Nullopt means that the path is not a regular
// file or that its content does not decode.
std::optional<QImage> citesteImagineStory(const QString &cale)
{
    // The image reader would wait on a pipe for ever.
    if (!Fisiere::esteObisnuit(cale))
        return std::nullopt;
    QImageReader cititor(cale);
    // Applies the orientation stored in the file, which QImageReader leaves out by default;
    // without it a photo taken with the phone upright could lie on its side.
    cititor.setAutoTransform(true);
    QImage imagine = cititor.read();
    if (imagine.isNull())
        return std::nullopt;
    return imagine;
}

} // namespace

// The draft is held by reference and must outlive the section. The widgets are all made before the
// signals are connected, because actualizeaza uses them without a null check.
SectiuneStory::SectiuneStory(SchitaPostare &schita, QString fisier, QWidget *parinte)
    : QWidget(parinte)
    , m_schita(schita)
    , m_fisier(std::move(fisier))
{
    auto *stiva = new QVBoxLayout(this);
    stiva->setContentsMargins(0, 0, 0, 0);
    stiva->setSpacing(10);

    auto *titlu = new QLabel(QStringLiteral("Filmul pleacă pe"));
    titlu->setFont(fontSectiuneStory(14, QFont::DemiBold));
    stiva->addWidget(titlu);

    auto *iconite = new QHBoxLayout;
    iconite->setSpacing(14);
    iconite->setContentsMargins(0, 0, 0, 6);
    for (Retea retea : reteleOferite()) {
        // A click changes a copy of the set and hands it back to the draft; the icon does not
        // relight itself, actualizeaza does that. The reason is asked for once, here.
        auto *iconita = new IconitaFilm(retea, m_schita.filmPe().contains(retea), motivScurtFilm(retea), [this, retea] {
            QSet<Retea> pe = m_schita.filmPe();
            if (pe.contains(retea))
                pe.remove(retea);
            else
                pe.insert(retea);
            m_schita.setFilmPe(pe);
        });
        iconite->addWidget(iconita, 0, Qt::AlignTop);
        m_iconite << iconita;
    }
    iconite->addStretch();
    stiva->addLayout(iconite);

    auto *rand = new QHBoxLayout;
    rand->setSpacing(18);
    m_rame = new RameFilmStory(m_fisier, reteleAlese(m_schita));
    rand->addWidget(m_rame, 0, Qt::AlignTop);
    auto *coloanaCoperta = new QVBoxLayout;
    coloanaCoperta->setSpacing(8);
    // The frame is close to 9:16, since 96 * 16 / 9 is about 170.7. It has no layout: actualizeaza
    // places the cover box in it by hand.
    auto *cutie = new QWidget;
    cutie->setFixedSize(96, 170);
    m_caseta = new CasetaCoperta({}, cutie);
    new ZonaTragere(cutie, 8, [this](const QString &cale) { primesteCoperta(cale); });
    coloanaCoperta->addWidget(cutie);
    m_legenda = new QLabel;
    m_legenda->setFont(fontSectiuneStory(13, QFont::Normal));
    coloanaCoperta->addWidget(m_legenda);
    coloanaCoperta->addStretch();
    rand->addLayout(coloanaCoperta);
    rand->addStretch();
    stiva->addLayout(rand);

    m_alegere = new QWidget;
    m_alegere->setMaximumWidth(520);
    auto *alegere = new QVBoxLayout(m_alegere);
    alegere->setContentsMargins(0, 0, 0, 0);
    alegere->setSpacing(10);
    m_banda = new BandaCadre([this](double secunda) { m_schita.alegeSecundaStory(secunda); });
    m_banda->setVertical(true);
    alegere->addWidget(m_banda);
    m_roata = new RoataProgres;
    alegere->addWidget(m_roata, 0, Qt::AlignLeft);
    auto *butoane = new QHBoxLayout;
    butoane->setSpacing(18);
    auto *proprie = new QPushButton(QStringLiteral("Imagine proprie"));
    connect(proprie, &QPushButton::clicked, this, &SectiuneStory::alegeImagineProprie);
    butoane->addWidget(proprie);
    m_inapoi = new QPushButton(QStringLiteral("Înapoi la coperta din Metraj"));
    // Dropping the new cover is enough: copertaAfisata then falls back to the stored one.
    connect(m_inapoi, &QPushButton::clicked, this, [this] { m_schita.setStoryCopertaNoua(std::nullopt); });
    butoane->addWidget(m_inapoi);
    butoane->addStretch();
    alegere->addLayout(butoane);
    auto *indiciu = new QLabel(QStringLiteral("Trage pe bandă până la cadrul dorit sau pune o imagine proprie. "
                                              "Coperta nouă se scrie în campanie la „Salvează în campanie”."));
    indiciu->setWordWrap(true);
    indiciu->setFont(fontSectiuneStory(13, QFont::Normal));
    coloreazaSectiuneStory(indiciu, Tema::textSecundar().rezolva(palette()));
    alegere->addWidget(indiciu);
    stiva->addWidget(m_alegere, 0, Qt::AlignLeft);
    StilGrafit::aplica(this);

    // These signals share one slot, so a draft call that raises several of them refreshes the
    // section several times; the slot must give the same result when repeated.
    for (auto semnal : {&SchitaPostare::filmPeChanged, &SchitaPostare::storyCopertaChanged,
                        &SchitaPostare::storyCopertaNouaChanged, &SchitaPostare::storyAlegeCopertaChanged,
                        &SchitaPostare::storyBandaChanged, &SchitaPostare::storyDurataChanged,
                        &SchitaPostare::storySecundaChanged})
        connect(&m_schita, semnal, this, &SectiuneStory::actualizeaza);
    actualizeaza();
}

// The order comes from the preview and the membership from the film keys; a network found in only
// one of the two is left out.
QList<Retea> SectiuneStory::reteleOferite()
{
    QList<Retea> retele;
    for (Retea retea : PostariMacheta::ordineaPrevizualizarii()) {
        if (Programare::cheiFilm().contains(retea))
            retele << retea;
    }
    return retele;
}

// Walks the offered list rather than the draft's set, because a QSet has no fixed order. A network
// in the set that is not offered is dropped.
QList<Retea> SectiuneStory::reteleAlese(const SchitaPostare &schita)
{
    QList<Retea> retele;
    for (Retea retea : reteleOferite()) {
        if (schita.filmPe().contains(retea))
            retele << retea;
    }
    return retele;
}

// The cache is one static table for all sections and has no lock, so calls must stay on one
// thread.
std::optional<QImage> SectiuneStory::citesteCoperta(const QString &cale)
{
    // The stored cover is read on every redraw of the section: once per file and date is enough.
    struct Intrare
    {
        QDateTime data;
        std::optional<QImage> imagine;
    };
    static QHash<QString, Intrare> citite;
    const QFileInfo info(cale);
    // A missing file gets an invalid date. Two invalid dates compare equal, so its absence is
    // remembered too, and the file is read once it appears with a real date.
    const QDateTime data = info.exists() ? info.lastModified() : QDateTime();
    const auto gasit = citite.constFind(cale);
    if (gasit != citite.cend() && gasit->data == data)
        return gasit->imagine;
    // Keeps the decoded pictures from piling up: a miss with 33 entries empties the table and
    // starts again with one. The iterator found above is invalid after this.
    if (citite.size() > 32)
        citite.clear();
    const std::optional<QImage> imagine = data.isValid() ? citesteImagineStory(cale) : std::nullopt;
    citite.insert(cale, {data, imagine});
    return imagine;
}

std::optional<QImage> SectiuneStory::copertaAfisata(const SchitaPostare &schita)
{
    if (schita.storyCopertaNoua())
        return schita.storyCopertaNoua();
    if (schita.storyCoperta())
        return citesteCoperta(*schita.storyCoperta());
    return std::nullopt;
}

QString SectiuneStory::legenda(const SchitaPostare &schita)
{
    return schita.storyCopertaNoua() ? QStringLiteral("Coperta nouă") : QStringLiteral("Coperta Short-ului");
}

// Closing only lowers the flag. Opening goes through pregatesteStory because the chooser also
// needs the strip's frames; while there are none, actualizeaza shows the wheel.
void SectiuneStory::comutaAlegereaCopertei()
{
    if (m_schita.storyAlegeCoperta()) {
        m_schita.setStoryAlegeCoperta(false);
        return;
    }
    m_schita.pregatesteStory();
}

// The draft receives the decoded picture, not the path, so moving or deleting the file later does
// not affect the new cover.
void SectiuneStory::primesteCoperta(const QString &cale)
{
    // The file stays where it is: it is not copied into the library.
    if (const auto imagine = citesteImagineStory(cale))
        m_schita.setStoryCopertaNoua(imagine);
}

void SectiuneStory::alegeImagineProprie()
{
    if (const auto cale = alegeFisier({QStringLiteral("image/*")}, this))
        primesteCoperta(*cale);
}

void SectiuneStory::actualizeaza()
{
    for (IconitaFilm *iconita : std::as_const(m_iconite))
        iconita->setAprinsa(m_schita.filmPe().contains(iconita->retea()));
    m_rame->setRetele(reteleAlese(m_schita));

    const std::optional<QImage> coperta = copertaAfisata(m_schita);
    CasetaCoperta::Date date;
    date.imagine = coperta;
    // The box also counts as chosen while the chooser is open, even with no picture yet.
    date.aleasa = coperta.has_value() || m_schita.storyAlegeCoperta();
    date.proportie = 9.0 / 16.0;
    date.vertical = true;
    date.textGol = QStringLiteral("Alege coperta");
    date.latime = 96;
    // The data is built anew on each pass, so the action has to be given again with it.
    date.alege = [this] { comutaAlegereaCopertei(); };
    m_caseta->setDate(date);
    // A box reported as 150 high, for example, goes to y = 20, so its lower edge stays at 170.
    const QSizeF marime = m_caseta->marime(96);
    // The box sits at the bottom of its 170-point frame.
    m_caseta->setGeometry(0, int(170 - marime.height()), int(marime.width()), int(marime.height()));

    m_legenda->setText(legenda(m_schita));
    coloreazaSectiuneStory(m_legenda, m_schita.storyCopertaNoua() ? portocaliuAccent()
                                                                    : Tema::textSecundar().rezolva(palette()));

    m_alegere->setVisible(m_schita.storyAlegeCoperta());
    // The strip and the wheel share one place: exactly one of them is switched on, depending on
    // whether frames have arrived.
    const bool areCadre = !m_schita.storyBanda().isEmpty();
    m_banda->setVisible(areCadre);
    m_roata->setVisible(!areCadre);
    if (areCadre) {
        m_banda->setBanda(m_schita.storyBanda());
        // A duration still at 0 is passed as 0.1, so the strip is never given an empty length.
        m_banda->setDurata(std::max(0.1, m_schita.storyDurata()));
        m_banda->setSecunda(m_schita.storySecunda());
    }
    m_inapoi->setVisible(m_schita.storyCopertaNoua().has_value());
}

#include "moc_sectiunestory.cpp"
