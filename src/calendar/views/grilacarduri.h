#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QScrollArea;

// An adaptive grid of cards inside a scroll area: as many columns as fit between the narrowest
// and the widest card, rows aligned at their top. The first row is made with the list, the next
// ones a row per turn of the event loop while the scrolling comes near them, and a new list
// reuses the card of every key it still holds.
class GrilaCarduri : public QWidget
{
    Q_OBJECT

public:
    using Fabrica = std::function<QWidget *(int index, QWidget *parinte)>;
    using Actualizare = std::function<void(QWidget *card, int index)>;

    GrilaCarduri(int latimeMinima, int latimeMaxima, int spatiu, int spatiuRanduri, QScrollArea *derulare);

    // The list by keys, in order. `fabrica` makes the card of an index, `actualizeaza` gives a kept
    // card its new values.
    void seteaza(const QStringList &chei, Fabrica fabrica, Actualizare actualizeaza);
    QWidget *card(const QString &cheie) const { return m_carduri.value(cheie); }
    int construite() const { return int(m_carduri.size()); }
    int coloane() const { return m_coloane; }
    int latimeCard() const { return m_latimeCard; }
    // Makes the cards up to the key and gives its top, or -1 when the key is not listed.
    int sus(const QString &cheie);

protected:
    bool event(QEvent *eveniment) override;
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void aseaza();
    // Makes cards until the rows reach `jos`.
    void construiesteCatre(int jos);
    // Makes the next row when the last card made is near the view, then asks again next turn.
    void completeaza();
    QWidget *fa(int index);
    int inaltime(QWidget *card) const;

    int m_latimeMinima;
    int m_latimeMaxima;
    int m_spatiu;
    int m_spatiuRanduri;
    QScrollArea *m_derulare;
    QStringList m_chei;
    Fabrica m_fabrica;
    QHash<QString, QPointer<QWidget>> m_carduri;
    int m_coloane = 1;
    int m_latimeCard = 0;
    bool m_aseaza = false;
    bool m_completare = false;
};
