/*
 * Shows the networks as a column of cards that can be reordered by dragging, and turns the
 * requests of StareRetele into dialogs. Cards report gestures to this widget, which passes them to
 * m_stare; signals from m_stare then lead back to aranjeaza() or to a dialog. The order belongs to
 * m_stare, and m_aranjate only remembers what was last laid out. Cards may be made later than the
 * widget, so an empty m_carduri means they do not exist yet. During a drag the real card stays in
 * the layout, fully transparent, while m_ridicat, a picture of it, moves.
 */
#include "connections/views/conexiuniretele.h"

#include "connections/views/cardretea.h"
#include "connections/views/cardridicat.h"
#include "connections/views/comutatorordine.h"
#include "connections/views/conectaretelegram.h"
#include "connections/views/manertragere.h"
#include "model/firma.h"
#include "style/arc.h"
#include "style/intrebare.h"
#include "style/ordinetab.h"
#include "style/tema.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

ConexiuniRetele::ConexiuniRetele(Firma *firma, QWidget *parinte, Lista lista)
    : ConexiuniRetele(firma, StareRetele::optiuniAplicatie(), parinte, lista)
{
}

// m_stare is created first because the switch and the cards read from it. Cards made here are not
// in the layout until the aranjeaza() call at the end, which finds m_aranjate empty and so places
// them.
ConexiuniRetele::ConexiuniRetele(Firma *firma, StareRetele::Optiuni optiuni, QWidget *parinte, Lista lista)
    : QWidget(parinte)
    , m_stare(new StareRetele(firma, optiuni, this))
{
    setObjectName(QStringLiteral("conexiuniRetele"));
    auto *stiva = new QVBoxLayout(this);
    stiva->setContentsMargins(28, 24, 28, 0);
    stiva->setSpacing(14);

    auto *antet = new QHBoxLayout;
    auto *titlu = new QLabel(QStringLiteral("Rețele"), this);
    titlu->setFont(fontAfacad(27));
    antet->addWidget(titlu, 0, Qt::AlignVCenter);
    antet->addStretch(1);
    m_comutator = new ComutatorOrdine(
        {[this] { return m_stare->ordine(); }, [this](const OrdineRetele::Mod &mod) { m_stare->schimbaModul(mod); }}, this);
    antet->addWidget(m_comutator, 0, Qt::AlignVCenter);
    stiva->addLayout(antet);

    m_derulare = new QScrollArea(this);
    m_derulare->setFrameShape(QFrame::NoFrame);
    m_derulare->setWidgetResizable(true);
    m_derulare->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The dotted background shows through the list.
    m_derulare->viewport()->setAutoFillBackground(false);
    m_lista = new QWidget;
    m_lista->setAutoFillBackground(false);
    m_stivaLista = new QVBoxLayout(m_lista);
    m_stivaLista->setContentsMargins(0, 0, 0, 24);
    m_stivaLista->setSpacing(0);
    // This stretch has to stay the last item: aranjeaza() inserts cards from index 0 on, which
    // keeps it below them and the cards packed at the top.
    m_stivaLista->addStretch(1);
    m_derulare->setWidget(m_lista);
    // The scroll area turns the fill on when it takes the widget.
    m_lista->setAutoFillBackground(false);
    stiva->addWidget(m_derulare, 1);
    if (lista == Lista::acum)
        construiesteCarduri();
    else
        m_derulare->hide();

    connect(m_stare, &StareRetele::ordineSchimbata, this, &ConexiuniRetele::aranjeaza);
    connect(m_stare, &StareRetele::schimbat, this, [this] {
        m_comutator->reimprospateaza();
        aranjeaza();
    });
    connect(m_stare, &StareRetele::confirmareCeruta, this, &ConexiuniRetele::confirmaDeconectarea);
    connect(m_stare, &StareRetele::inCurandCerut, this, &ConexiuniRetele::aratInCurand);
    connect(m_stare, &StareRetele::eroareAparuta, this, &ConexiuniRetele::aratEroarea);
    connect(m_stare, &StareRetele::telegramCerut, this, &ConexiuniRetele::deschideTelegram);
    aranjeaza();
}

// Only creates and connects the cards as children of m_lista; the caller must follow with
// aranjeaza() to give them their places.
void ConexiuniRetele::construiesteCarduri()
{
    for (Retea retea : toateRetelele()) {
        auto *card = new CardRetea(retea, *m_stare, m_lista);
        connect(card, &CardRetea::trage, this, &ConexiuniRetele::laTragere);
        connect(card, &CardRetea::lasa, this, &ConexiuniRetele::laLasare);
        connect(card, &CardRetea::muta, this, [this](Retea r, int pas) {
            m_stare->muta(r, pas);
            if (CardRetea *c = m_carduri.value(r))
                m_derulare->ensureWidgetVisible(c, 0, 24);
        });
        m_carduri.insert(retea, card);
    }
}

void ConexiuniRetele::showEvent(QShowEvent *eveniment)
{
    QWidget::showEvent(eveniment);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and cause no reload.
    if (eveniment->spontaneous())
        return;
    if (!m_aratat) {
        m_aratat = true;
        m_stare->incarcaOrdinea();
    }
    // A list not made yet reads the connections as its cards are made.
    if (!m_carduri.isEmpty())
        m_stare->reincarca();
}

// Gives up the section's own margins and scrolling and makes the scroll area as tall as its
// content. There is no way back, and a second call does nothing. The event filter keeps the height
// right afterwards.
void ConexiuniRetele::incorporeaza()
{
    if (m_incorporat)
        return;
    m_incorporat = true;
    layout()->setContentsMargins(0, 0, 0, 0);
    m_derulare->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stivaLista->setContentsMargins(0, 0, 0, 0);
    m_lista->installEventFilter(this);
    if (!m_derulare->isHidden())
        m_derulare->setFixedHeight(m_lista->sizeHint().height());
}

// The first call with true makes the missing cards. The end of the Tab order is noted before they
// exist, because afterwards it could be one of them. If the section was already shown, showEvent()
// skipped the reload for lack of cards, so it happens here.
void ConexiuniRetele::setListaVizibila(bool vizibila)
{
    if (vizibila && m_carduri.isEmpty()) {
        // Made after the rest of the window, the cards take the place in its Tab order they have
        // in a section made whole.
        QWidget *inainte = OrdineTab::ultimulDin(this);
        construiesteCarduri();
        if (m_aratat)
            m_stare->reincarca();
        aranjeaza();
        OrdineTab::aseazaDupa(inainte, {m_lista});
    }
    if (vizibila && m_incorporat)
        m_derulare->setFixedHeight(m_lista->sizeHint().height());
    m_derulare->setVisible(vizibila);
}

bool ConexiuniRetele::listaVizibila() const
{
    // isHidden() tells whether the list itself was hidden; isVisible() would also be false
    // whenever the surrounding window is not on screen.
    return !m_derulare->isHidden();
}

bool ConexiuniRetele::eventFilter(QObject *obiect, QEvent *eveniment)
{
    // The list grew or shrank (a card opened its pages): the whole of it stays in view.
    // A hidden list is measured as it shows.
    if (m_incorporat && obiect == m_lista && eveniment->type() == QEvent::LayoutRequest && !m_derulare->isHidden())
        m_derulare->setFixedHeight(m_lista->sizeHint().height());
    return QWidget::eventFilter(obiect, eveniment);
}

void ConexiuniRetele::setFirma(Firma *firma)
{
    m_stare->setFirma(firma);
}

CardRetea *ConexiuniRetele::card(Retea retea) const
{
    return m_carduri.value(retea);
}

QMessageBox *ConexiuniRetele::dialogDeschis() const
{
    return m_dialog;
}

ConectareTelegram *ConexiuniRetele::foaieTelegram() const
{
    return m_telegram;
}

QList<CardRetea *> ConexiuniRetele::carduriAfisate() const
{
    QList<CardRetea *> carduri;
    for (Retea r : m_aranjate)
        carduri << m_carduri.value(r);
    return carduri;
}

void ConexiuniRetele::aranjeaza()
{
    // A list not made yet is arranged as its cards are made.
    if (m_carduri.isEmpty())
        return;
    const QList<Retea> ordine = m_stare->reteleOrdonate();
    if (ordine == m_aranjate)
        return;
    // The old positions are taken before the layout is touched, as they are where the glides
    // start.
    QHash<Retea, QPoint> inainte;
    for (auto it = m_carduri.cbegin(); it != m_carduri.cend(); ++it)
        inainte.insert(it.key(), it.value()->pos());
    // All cards come out before any goes back in, so index i is the final place of card i.
    for (CardRetea *c : std::as_const(m_carduri))
        m_stivaLista->removeWidget(c);
    for (int i = 0; i < ordine.size(); ++i)
        m_stivaLista->insertWidget(i, m_carduri.value(ordine.at(i)));
    m_aranjate = ordine;
    // A list not on screen is laid out as it shows; measuring its cards now would be wasted.
    if (!m_lista->isVisible())
        return;
    // Forces the layout to run now; without it pos() below would still give the old places and
    // nothing would glide.
    m_stivaLista->activate();
    // Cards glide to their new places; the dragged one follows the pointer instead.
    for (Retea r : ordine) {
        CardRetea *c = m_carduri.value(r);
        // Going from A, B, C to B, A, C, the cards A and B glide, while C keeps its position and
        // gets no animation. A dragged A would be skipped as well.
        if (r == m_stare->tragere().trasa || inainte.value(r) == c->pos())
            continue;
        auto *animatie = new QPropertyAnimation(c, "pos", c);
        animatie->setStartValue(inainte.value(r));
        animatie->setEndValue(c->pos());
        animatie->setDuration(Arc::durataListaMs());
        animatie->setEasingCurve(Arc::curbaLista());
        // The layout has already put the card at its new place, so it goes back at once rather
        // than flashing there before the first animation step.
        c->move(inainte.value(r));
        // Rows may have changed height while gliding: the layout places them again at the end.
        connect(animatie, &QAbstractAnimation::finished, this, &ConexiuniRetele::reasaza);
        animatie->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void ConexiuniRetele::reasaza()
{
    // activate() does nothing on a layout that believes it is up to date, so it is marked stale
    // first.
    m_stivaLista->invalidate();
    m_stivaLista->activate();
}

void ConexiuniRetele::laTragere(Retea retea, double t)
{
    // Heights are handed over before the drag step, without the margin above and below the glass:
    // a card 100 high with a margin of 6 would count as 88.
    for (auto it = m_carduri.cbegin(); it != m_carduri.cend(); ++it)
        m_stare->masoara(it.key(), it.value()->height() - 2 * CardRetea::margineVerticala);
    m_stare->trage(retea, t);
    CardRetea *c = m_carduri.value(retea);
    if (!c)
        return;
    // The old picture goes when it shows another card or is already sinking after a release.
    // Grabbing the same card again at ridicare 0.4 therefore makes a fresh picture, and putting
    // the old one down first removes the transparency that would leave the new one blank.
    if (m_ridicat && (m_ridicat->retea() != retea || m_ridicat->ridicare() < 1))
        puneCardulJos();
    if (!m_ridicat) {
        // Only the card's own drawing: the list's background around the glass stays out, or
        // the picture would lift a dark box and cast its square shadow.
        const double dpr = c->devicePixelRatioF();
        // The pixmap is sized in device pixels: a 200 by 50 card at ratio 2 needs 400 by 100.
        // Setting the ratio lets render() go on using logical coordinates.
        QPixmap imagine(c->size() * dpr);
        imagine.setDevicePixelRatio(dpr);
        imagine.fill(Qt::transparent);
        c->render(&imagine, QPoint(), QRegion(), QWidget::DrawChildren);
        m_ridicat = new CardRidicat(retea, imagine, m_lista);
        // The card keeps its place and its pointer grab; only its picture moves.
        auto *ascuns = new QGraphicsOpacityEffect(c);
        ascuns->setOpacity(0);
        c->setGraphicsEffect(ascuns);
        m_ridicat->show();
    }
    // The layout's slot is where the card belongs, even if a glide still holds the widget
    // elsewhere; the card's own geometry serves only when it is not in the layout.
    const int index = m_stivaLista->indexOf(c);
    const QRect loc = index >= 0 ? m_stivaLista->itemAt(index)->geometry() : c->geometry();
    m_ridicat->aseaza(loc, m_stare->tragere().deplasare);
    m_ridicat->raise();
}

void ConexiuniRetele::laLasare()
{
    m_stare->lasa();
    if (!m_ridicat)
        return;
    auto *animatie = new QPropertyAnimation(m_ridicat, "ridicare", m_ridicat);
    animatie->setStartValue(1.0);
    animatie->setEndValue(0.0);
    animatie->setDuration(Arc::durataRevenireMs());
    animatie->setEasingCurve(Arc::curbaRevenire());
    // A new drag may have put this picture down already and lifted another.
    connect(animatie, &QAbstractAnimation::finished, this, [this, ridicat = m_ridicat] {
        if (ridicat && ridicat == m_ridicat)
            puneCardulJos();
    });
    animatie->start(QAbstractAnimation::DeleteWhenStopped);
}

// Ends the lift: dropping the effect makes the real card visible again. The pointer is cleared at
// once because deleteLater() acts later, and laTragere() tests it right after this call.
void ConexiuniRetele::puneCardulJos()
{
    if (!m_ridicat)
        return;
    if (CardRetea *c = m_carduri.value(m_ridicat->retea()))
        c->setGraphicsEffect(nullptr);
    m_ridicat->hide();
    m_ridicat->deleteLater();
    m_ridicat = nullptr;
    reasaza();
}

CardRidicat *ConexiuniRetele::cardRidicat() const
{
    return m_ridicat;
}

// The dialog belongs to the whole window, blocks it while open and deletes itself on closing.
// Callers use open(), which returns immediately, so answers arrive through finished.
QMessageBox *ConexiuniRetele::dialogNou(const QString &titlu, const QString &mesaj)
{
    auto *dialog = new Intrebare(window(), titlu, mesaj);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

void ConexiuniRetele::confirmaDeconectarea(Retea retea)
{
    QMessageBox *dialog = dialogNou(QStringLiteral("Deconectezi ") + nume(retea) + QStringLiteral("?"),
                                    StareRetele::mesajDeconectare());
    QPushButton *deconecteaza = dialog->addButton(QStringLiteral("Deconectează"), QMessageBox::DestructiveRole);
    QPushButton *anuleaza = dialog->addButton(QStringLiteral("Anulează"), QMessageBox::RejectRole);
    // Return keeps the connection: removing it is never the default.
    dialog->setDefaultButton(anuleaza);
    dialog->setEscapeButton(anuleaza);
    QPointer<StareRetele> stare(m_stare);
    connect(dialog, &QMessageBox::finished, this, [stare, dialog, deconecteaza, retea] {
        const bool confirmat = dialog->clickedButton() == deconecteaza;
        if (!stare)
            return;
        // The request is closed for either answer, and before disconnecting starts. Escape counts
        // as the cancel button, so it ends here without removing anything.
        stare->inchideDeconectarea();
        if (confirmat)
            stare->deconecteaza(retea);
    });
    m_dialog = dialog;
    dialog->open();
}

void ConexiuniRetele::aratInCurand(Retea retea)
{
    QMessageBox *dialog = dialogNou(nume(retea) + QStringLiteral(" vine în curând"),
                                    QStringLiteral("Conectarea la această rețea se adaugă într-o etapă următoare a aplicației."));
    dialog->setStandardButtons(QMessageBox::Ok);
    connect(dialog, &QMessageBox::finished, m_stare, &StareRetele::inchideInCurand);
    m_dialog = dialog;
    dialog->open();
}

void ConexiuniRetele::aratEroarea(const QString &text)
{
    // A later sentence replaces the one still shown.
    if (m_alertaEroare) {
        // The open alert has its own pointer because m_dialog may meanwhile refer to another
        // dialog.
        m_alertaEroare->setInformativeText(text);
        return;
    }
    QMessageBox *dialog = dialogNou(QStringLiteral("Conectarea nu a reușit"), text);
    dialog->setStandardButtons(QMessageBox::Ok);
    connect(dialog, &QMessageBox::finished, m_stare, &StareRetele::inchideEroarea);
    m_alertaEroare = dialog;
    m_dialog = dialog;
    dialog->open();
}

void ConexiuniRetele::deschideTelegram()
{
    // The sheet hangs from the window and its check can finish after this section is gone, so the
    // callback holds a guarded pointer and then skips the reload.
    QPointer<StareRetele> stare(m_stare);
    auto *foaie = new ConectareTelegram(m_stare->idSeif(), [stare] {
        if (stare)
            stare->reincarca();
    }, window());
    foaie->setAttribute(Qt::WA_DeleteOnClose);
    connect(foaie, &QDialog::finished, m_stare, &StareRetele::inchideTelegram);
    m_telegram = foaie;
    foaie->open();
}

#include "moc_conexiuniretele.cpp"
