#pragma once

#include "connections/stareretele.h"
#include "model/retea.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class CardRetea;
class CardRidicat;
class ComutatorOrdine;
class ConectareTelegram;
class Firma;
class QMessageBox;
class QScrollArea;
class QVBoxLayout;

// The "Rețele" section of a business: one glass card per network, the only place where networks
// are connected, disconnected, ordered and their pages, profiles and board chosen.
class ConexiuniRetele : public QWidget
{
    Q_OBJECT

public:
    // When the cards are made: with the section, or the first time the list is shown (a page whose
    // first frame shows only the heading).
    enum class Lista { acum, laPrimaAratare };

    explicit ConexiuniRetele(Firma *firma, QWidget *parinte = nullptr, Lista lista = Lista::acum);
    ConexiuniRetele(Firma *firma, StareRetele::Optiuni optiuni, QWidget *parinte = nullptr, Lista lista = Lista::acum);

    StareRetele &stare() { return *m_stare; }
    void setFirma(Firma *firma);
    // Laid inside a page that scrolls by itself: no margins of its own, and the list takes its
    // whole height instead of scrolling.
    void incorporeaza();
    // Hidden, the list is neither measured nor laid out: the heading stands alone until it shows.
    // A list made on its first showing gets its cards then.
    void setListaVizibila(bool vizibila);
    bool listaVizibila() const;
    // Null while a list made on its first showing has not shown yet.
    CardRetea *card(Retea retea) const;
    // The cards in the order they are laid out; none while the list is not made yet.
    QList<CardRetea *> carduriAfisate() const;
    ComutatorOrdine *comutator() const { return m_comutator; }
    QMessageBox *dialogDeschis() const;
    ConectareTelegram *foaieTelegram() const;

protected:
    void showEvent(QShowEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void construiesteCarduri();
    void aranjeaza();
    void reasaza();
    void laTragere(Retea retea, double t);
    void laLasare();
    void confirmaDeconectarea(Retea retea);
    void aratInCurand(Retea retea);
    void aratEroarea(const QString &text);
    void deschideTelegram();
    QMessageBox *dialogNou(const QString &titlu, const QString &mesaj);

    StareRetele *m_stare;
    bool m_aratat = false;
    bool m_incorporat = false;
    ComutatorOrdine *m_comutator;
    QScrollArea *m_derulare;
    QWidget *m_lista;
    QVBoxLayout *m_stivaLista;
    QHash<Retea, CardRetea *> m_carduri;
    QList<Retea> m_aranjate;
    QPointer<QMessageBox> m_dialog;
    QPointer<QMessageBox> m_alertaEroare;
    QPointer<ConectareTelegram> m_telegram;
    // The lifted picture of the dragged card, while it is dragged and settles back.
    QPointer<CardRidicat> m_ridicat;
    void puneCardulJos();

public:
    CardRidicat *cardRidicat() const;
};
