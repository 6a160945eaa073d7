/*
 * Shows the framing hint with a button that removes the photo's own framing for one network, and
 * shows or hides that button again whenever the draft's photos change.
 */
#include "editor/views/baraincadrare.h"

#include "editor/schitapostare.h"
#include "style/stilgrafit.h"
#include "style/tema.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

BaraIncadrare::BaraIncadrare(SchitaPostare &schita, Retea retea, QUuid foto, QWidget *parinte)
    : QWidget(parinte)
    , m_schita(schita)
    , m_retea(retea)
    , m_foto(foto)
    , m_buton(new QPushButton(QStringLiteral("Ca la început")))
{
    setFixedHeight(44);
    auto *rand = new QHBoxLayout(this);
    rand->setContentsMargins(0, 0, 0, 0);
    rand->setSpacing(20);
    auto *indiciu = new QLabel(QStringLiteral("Trage fotografia ca s-o muți. Rotița sau ciupirea o măresc."));
    QFont f = indiciu->font();
    f.setPixelSize(13);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.35);
    indiciu->setFont(f);
    QPalette paleta = indiciu->palette();
    paleta.setColor(QPalette::WindowText, Tema::textSecundar().rezolva(palette()));
    indiciu->setPalette(paleta);
    rand->addWidget(indiciu);
    rand->addWidget(m_buton);
    rand->addStretch();
    StilGrafit::aplica(this);
    connect(m_buton, &QPushButton::clicked, this, &BaraIncadrare::caLaInceput);
    connect(&m_schita, &SchitaPostare::fotografiiChanged, this, &BaraIncadrare::actualizeaza);
    actualizeaza();
}

void BaraIncadrare::caLaInceput()
{
    // An empty framing removes the stored one; the button is hidden when fotografiiChanged leads
    // to actualizeaza().
    m_schita.seteazaIncadrareFoto(m_foto, m_retea, std::nullopt);
}

bool BaraIncadrare::butonVizibil() const
{
    // isHidden() tells whether the button itself was hidden, so the answer is right even while the
    // strip is not on screen; isVisible() would then be false in both cases.
    return !m_buton->isHidden();
}

void BaraIncadrare::actualizeaza()
{
    // Stays false when the photo is no longer in the draft, so the button disappears then too.
    bool areIncadrare = false;
    for (const FotoSchita &foto : m_schita.listaFotografii()) {
        if (foto.id == m_foto)
            areIncadrare = foto.incadrari.contains(m_retea);
    }
    m_buton->setVisible(areIncadrare);
}

#include "moc_baraincadrare.cpp"
