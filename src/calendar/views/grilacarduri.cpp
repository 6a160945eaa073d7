#include "calendar/views/grilacarduri.h"

#include "engagement/views/implicare.h"
#include "style/ordinetab.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

GrilaCarduri::GrilaCarduri(int latimeMinima, int latimeMaxima, int spatiu, int spatiuRanduri, QScrollArea *derulare)
    : QWidget(nullptr)
    , m_latimeMinima(latimeMinima)
    , m_latimeMaxima(latimeMaxima)
    , m_spatiu(spatiu)
    , m_spatiuRanduri(spatiuRanduri)
    , m_derulare(derulare)
{
    m_derulare->setWidgetResizable(false);
    m_derulare->setWidget(this);
    // The scroll area paints what it holds with the window's colour; the cards sit on what is behind.
    setAutoFillBackground(false);
    m_derulare->viewport()->installEventFilter(this);
    connect(m_derulare->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { aseaza(); });
}

void GrilaCarduri::seteaza(const QStringList &chei, Fabrica fabrica, Actualizare actualizeaza)
{
    m_fabrica = std::move(fabrica);
    QHash<QString, QPointer<QWidget>> pastrate;
    for (int i = 0; i < chei.size(); ++i) {
        const auto it = m_carduri.constFind(chei.at(i));
        if (it == m_carduri.cend() || !*it)
            continue;
        actualizeaza(*it, i);
        pastrate.insert(chei.at(i), *it);
    }
    for (auto it = m_carduri.cbegin(); it != m_carduri.cend(); ++it) {
        if (*it && !pastrate.contains(it.key())) {
            // A card may be going away from inside its own click.
            it.value()->hide();
            it.value()->deleteLater();
        }
    }
    m_carduri = std::move(pastrate);
    m_chei = chei;
    aseaza();
}

int GrilaCarduri::inaltime(QWidget *card) const
{
    if (card->hasHeightForWidth())
        return card->heightForWidth(m_latimeCard);
    return card->sizeHint().height();
}

QWidget *GrilaCarduri::fa(int index)
{
    QPointer<QWidget> &card = m_carduri[m_chei.at(index)];
    if (!card) {
        card = m_fabrica(index, this);
        // A card made later joins the end of the window's Tab order: it follows the card before it.
        if (QWidget *inainte = index > 0 ? m_carduri.value(m_chei.at(index - 1)) : nullptr)
            OrdineTab::aseazaDupa(OrdineTab::ultimulDin(inainte), {card});
        card->show();
    }
    return card;
}

void GrilaCarduri::construiesteCatre(int jos)
{
    int y = 0;
    for (int inceput = 0; inceput < m_chei.size(); inceput += m_coloane) {
        if (y > jos)
            return;
        int inaltimeRand = 0;
        for (int i = inceput; i < std::min<int>(int(m_chei.size()), inceput + m_coloane); ++i)
            inaltimeRand = std::max(inaltimeRand, inaltime(fa(i)));
        y += inaltimeRand + m_spatiuRanduri;
    }
}

void GrilaCarduri::completeaza()
{
    m_completare = false;
    int facute = 0;
    while (facute < m_chei.size() && m_carduri.value(m_chei.at(facute)))
        ++facute;
    if (facute == 0 || facute >= m_chei.size() || !CadruImplicare::aproapeDeVedere(m_derulare, m_carduri.value(m_chei.at(facute - 1))))
        return;
    const int inceput = facute - facute % m_coloane;
    for (int i = inceput; i < std::min<int>(int(m_chei.size()), inceput + m_coloane); ++i)
        fa(i);
    aseaza();
}

void GrilaCarduri::aseaza()
{
    if (m_aseaza)
        return;
    m_aseaza = true;
    const int latime = m_derulare->viewport()->width();
    const int disponibil = std::max(latime - 14, m_latimeMinima);
    m_coloane = std::max(1, (disponibil + m_spatiu) / (m_latimeMinima + m_spatiu));
    m_latimeCard = std::min(m_latimeMaxima, (disponibil - (m_coloane - 1) * m_spatiu) / m_coloane);
    // The first row comes with the list; the rest follow as the loop turns.
    construiesteCatre(0);

    int y = 4;
    int construite = 0;
    int randuri = 0;
    for (int inceput = 0; inceput < m_chei.size(); inceput += m_coloane) {
        int inaltimeRand = 0;
        bool complet = true;
        for (int i = inceput; i < std::min<int>(int(m_chei.size()), inceput + m_coloane); ++i) {
            QWidget *card = m_carduri.value(m_chei.at(i));
            if (!card) {
                complet = false;
                continue;
            }
            const int h = inaltime(card);
            card->setGeometry((i - inceput) * (m_latimeCard + m_spatiu), y, m_latimeCard, h);
            inaltimeRand = std::max(inaltimeRand, h);
            ++construite;
        }
        if (!complet)
            break;
        y += inaltimeRand + m_spatiuRanduri;
        ++randuri;
    }
    // Room for the rows not made yet, guessed from those that are, so the scrolling reaches them.
    const int ramase = (int(m_chei.size()) - construite + m_coloane - 1) / m_coloane;
    if (ramase > 0 && randuri > 0)
        y += ramase * (y / randuri);
    resize(latime, std::max(y - m_spatiuRanduri + 4, 0));
    m_aseaza = false;
    if (construite < m_chei.size() && !m_completare) {
        m_completare = true;
        QTimer::singleShot(0, this, &GrilaCarduri::completeaza);
    }
}

int GrilaCarduri::sus(const QString &cheie)
{
    const int index = int(m_chei.indexOf(cheie));
    if (index < 0)
        return -1;
    // Every card before it has to stand for its top to be known.
    int y = 4;
    for (int inceput = 0; inceput < m_chei.size(); inceput += m_coloane) {
        if (index < inceput + m_coloane)
            break;
        int inaltimeRand = 0;
        for (int i = inceput; i < std::min<int>(int(m_chei.size()), inceput + m_coloane); ++i)
            inaltimeRand = std::max(inaltimeRand, inaltime(fa(i)));
        y += inaltimeRand + m_spatiuRanduri;
    }
    construiesteCatre(y + m_derulare->viewport()->height());
    aseaza();
    return y;
}

bool GrilaCarduri::event(QEvent *eveniment)
{
    // A card whose content changed in place asks for its new height.
    if (eveniment->type() == QEvent::LayoutRequest)
        aseaza();
    return QWidget::event(eveniment);
}

bool GrilaCarduri::eventFilter(QObject *obiect, QEvent *eveniment)
{
    // A list set while hidden goes on making its cards once it is shown.
    if (obiect == m_derulare->viewport() && (eveniment->type() == QEvent::Resize || eveniment->type() == QEvent::Show))
        aseaza();
    return QWidget::eventFilter(obiect, eveniment);
}

#include "moc_grilacarduri.cpp"
