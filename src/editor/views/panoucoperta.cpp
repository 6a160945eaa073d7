/*
 * Shows the two possible covers of a film post and the strip for picking a frame. The panel keeps
 * no cover state of its own: clicks, drops and strip moves change the draft, whose signals bring
 * control back to actualizeaza. That method reads the whole draft again and hands it to the boxes
 * and the strip, so it does not matter which value changed or in what order.
 */
#include "editor/views/panoucoperta.h"

#include "editor/schitapostare.h"
#include "editor/views/bandacadre.h"
#include "editor/views/bifafilm.h"
#include "editor/views/coperta.h"
#include "editor/views/zonatragere.h"
#include "style/camptext.h"
#include "style/tema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PanouCoperta::PanouCoperta(SchitaPostare &schita, Firma &firma, QWidget *parinte)
    : QWidget(parinte)
    , m_schita(schita)
    , m_firma(firma)
{
    auto *l = new QVBoxLayout(this);
    // The column's inputs keep this much room around their shapes for shadows; the boxes line up
    // with them and their captions, and keep the same distance to the next section.
    const int m = CampText::margineUmbra;
    l->setContentsMargins(m, m, m, m);
    l->setSpacing(12);
    auto *casete = new QWidget;
    auto *r = new QHBoxLayout(casete);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(12);
    // Both boxes start with empty data; actualizeaza fills them at the end of the constructor.
    m_cadru = new CasetaCoperta({});
    m_proprie = new CasetaCoperta({});
    r->addWidget(m_cadru, 0, Qt::AlignBottom);
    r->addWidget(m_proprie, 0, Qt::AlignBottom);
    r->addStretch(1);
    // The zone is set on the row, not on one box, so a file dropped on the frame's box also goes
    // to primesteCoperta.
    new ZonaTragere(casete, 10, [this](const QString &cale) { primesteCoperta(cale); });
    l->addWidget(casete);

    m_banda = new BandaCadre([this](double secunda) { m_schita.alegeSecundaCoperta(secunda); });
    l->addWidget(m_banda);
    auto *indiciu = new QLabel(QStringLiteral("Trage pe bandă până la cadrul dorit, sau pune o imagine proprie."));
    indiciu->setTextFormat(Qt::PlainText);
    indiciu->setWordWrap(true);
    QFont f;
    f.setPixelSize(13);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    indiciu->setFont(f);
    QPalette paleta = indiciu->palette();
    paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(true));
    indiciu->setPalette(paleta);
    l->addWidget(indiciu);
    m_indiciu = indiciu;

    // Must follow the creation of the boxes, the strip and the hint, as it uses them all without a
    // null check.
    actualizeaza();
    // The braced list only compiles while these signals share one signature. A draft value newly
    // read in actualizeaza needs its signal here, or the panel shows it late.
    for (const auto semnal : {&SchitaPostare::copertaCadruChanged, &SchitaPostare::copertaProprieChanged,
                              &SchitaPostare::folosesteProprieChanged, &SchitaPostare::secundaCopertaChanged,
                              &SchitaPostare::bandaChanged, &SchitaPostare::videoChanged,
                              &SchitaPostare::orientareChanged})
        connect(&m_schita, semnal, this, &PanouCoperta::actualizeaza);
}

void PanouCoperta::primesteCoperta(const QString &cale)
{
    primesteCopertaEditor(m_schita, cale, m_firma);
}

void PanouCoperta::actualizeaza()
{
    const bool vertical = m_schita.orientare() == OrientareVideo::vertical;
    // Width over height: an upright box 90 wide comes to 160 tall, a lying one 160 wide to 90.
    const double proportie = vertical ? 9.0 / 16.0 : 16.0 / 9.0;
    const double latime = vertical ? 90 : 160;
    CasetaCoperta::Date cadru;
    cadru.imagine = m_schita.copertaCadru();
    // The two boxes take opposite values of the same flag, so exactly one is marked as chosen.
    cadru.aleasa = !m_schita.folosesteProprie();
    cadru.proportie = proportie;
    cadru.vertical = vertical;
    cadru.latime = latime;
    cadru.alege = [this] { alegeCopertaCadru(m_schita); };
    m_cadru->setDate(cadru);

    CasetaCoperta::Date proprie;
    proprie.imagine = m_schita.copertaProprie();
    proprie.aleasa = m_schita.folosesteProprie();
    proprie.proportie = proportie;
    proprie.vertical = vertical;
    proprie.latime = latime;
    // The box gets either a way to remove its image or a text for the empty state, never both.
    if (m_schita.copertaProprie())
        proprie.sterge = [this] { stergeCopertaProprie(m_schita); };
    else
        proprie.textGol = QStringLiteral("Imagine proprie");
    proprie.alege = [this] { alegeCopertaProprie(m_schita, this); };
    m_proprie->setDate(proprie);

    // Without a film the strip and its hint are hidden, and the block below, which dereferences
    // video(), is skipped.
    const bool areFilm = m_schita.video().has_value();
    m_banda->setVisible(areFilm);
    m_indiciu->setVisible(areFilm);
    if (areFilm) {
        m_banda->setBanda(m_schita.banda());
        // A film of length 0 is passed as 0.1, so the strip never gets a zero duration; 4.2 stays
        // 4.2.
        m_banda->setDurata(qMax(0.1, m_schita.video()->durata));
        m_banda->setSecunda(m_schita.secundaCoperta());
        m_banda->setVertical(vertical);
        m_banda->setStinsa(m_schita.folosesteProprie());
    }
}

#include "moc_panoucoperta.cpp"
