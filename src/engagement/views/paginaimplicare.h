#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AntetSectiune;
class BaraAlegereBaza;
class CadruImplicare;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QLayout;
class QVBoxLayout;
class StareImplicare;

// The widgets a page made for one of its lists, by entry key and in list order. A busy business
// has thousands of entries: the first batch is made at once, the next whenever the end of what was
// made comes near the view. A widget keeps its identity, and so what is typed in it, for as long as
// its entry stays in the list.
class ListaTreptata
{
public:
    // What the page says of the list: how many entries, the key of each, a new widget for one, and
    // the entry anew for a widget kept.
    struct Intrari
    {
        std::function<qsizetype()> marime;
        std::function<QString(qsizetype)> cheie;
        std::function<QWidget *(qsizetype)> fa;
        std::function<void(qsizetype, QWidget *)> actualizeaza;
    };

    // `coloana`: a list laid out in order in that column; none for one the page places itself.
    ListaTreptata(QLayout *asezare, QBoxLayout *coloana, int primele, int lot, Intrari intrari);

    // The list changed: the widgets of entries gone go, the kept ones take their entry anew, and
    // the first batch (at least up to the last kept widget) stands in list order.
    void refa();
    // The next batch, when the end of what was made lies near the view of `cadru`; true when one
    // was made.
    bool completeaza(const CadruImplicare *cadru);
    // Every entry up to `i` (in list order) made, for one the page must bring into view.
    void facePanaLa(qsizetype i);
    qsizetype marime() const { return m_intrari.marime(); }

    // The widgets made, as the page's own type `W`.
    template<class W = QWidget>
    QList<W *> facute() const
    {
        QList<W *> l;
        for (const QString &cheie : m_ordine)
            if (QWidget *w = m_facute.value(cheie))
                l.append(static_cast<W *>(w));
        return l;
    }
    template<class W = QWidget>
    W *facut(const QString &cheie) const
    {
        return static_cast<W *>(m_facute.value(cheie).data());
    }

private:
    QWidget *fa(qsizetype i);

    QLayout *m_asezare;
    QBoxLayout *m_coloana;
    int m_primele;
    int m_lot;
    Intrari m_intrari;
    QHash<QString, QPointer<QWidget>> m_facute;
    QStringList m_ordine;
};

// The page both engagement pages are: read errors, the entries that wait for an answer as cards in
// a grid, every entry in a list below, and where the entries come from, in the shared frame. It
// loads when it first comes on screen; a business page shows a new one for another business. A
// page gives its words, its cards and rows, and what its state says.
class PaginaImplicare : public QWidget
{
    Q_OBJECT

public:
    // The page's own words and measures.
    struct Texte
    {
        QString titlu;
        QString seCitesc;       // behind the spinner while the networks are read
        QString titluCasete;
        QString golCasete;      // no card, once read
        QString golNecitit;     // no card, before the first read
        QString titluLista;
        QString golLista;
        bool numarLista = false; // the list's heading counts its entries
        QString notaSursa;
        QString numeFiltru;     // the filter bar's object name
        int latimeOptiune = 0;  // the filter bar's width per choice
    };

    CadruImplicare *cadru() const { return m_cadru; }
    BaraAlegereBaza *baraFiltru() const { return m_bara; }
    QWidget *blocErori() const { return m_erori; }

    // How many card columns fit in `latime` points.
    static int coloane(int latime);

protected:
    PaginaImplicare(const Texte &texte, QWidget *parinte);

    // Ties the page to its state (a child of the page) and the two lists to their entries, the rows
    // made `primeleRanduri` at first and `lotRanduri` at a time after; the page shows the state at once.
    void leaga(StareImplicare *stare, ListaTreptata::Intrari casete, ListaTreptata::Intrari randuri, int primeleRanduri,
               int lotRanduri);

    // A block of the page's own between the errors and the cards.
    void adaugaDupaErori(QWidget *bloc);
    QWidget *suprafata() const;
    QLabel *golCasete() const { return m_golCasete; }
    QLabel *golLista() const { return m_golLista; }
    AntetSectiune *antetCasete() const { return m_antetCasete; }
    AntetSectiune *antetLista() const { return m_antetLista; }
    QWidget *grila() const { return m_grila; }
    QWidget *lista() const { return m_lista; }
    const ListaTreptata &listaCasete() const { return *m_casete; }
    const ListaTreptata &listaRanduri() const { return *m_randuri; }

    // What the state shows: the filter's (key, label) choices, the (network key, text) read
    // errors, and a network's name on an error line.
    virtual QList<std::pair<QString, QString>> optiuniFiltru() const = 0;
    virtual QList<std::pair<QString, QString>> erori() const = 0;
    virtual QString numeRetea(const QString &cheie) const = 0;
    // How long ago the networks were read, after "Actualizat ".
    virtual QString timpDeLaCitire(const QDateTime &adus) const = 0;
    // The page's own blocks, anew and one more batch of them; true when a batch was made.
    virtual void refaBlocuri() {}
    virtual bool completeazaBlocuri() { return false; }

    void showEvent(QShowEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;

    // The cards and rows as the state has them now.
    void refaCasetele();
    void refaRandurile();
    void completeaza();

private:
    void laListe();
    void laSeAduc();
    void refaFiltrul();
    void refaErorile();
    void aseazaCasetele();

    Texte m_texte;
    StareImplicare *m_stare = nullptr;
    CadruImplicare *m_cadru;
    bool m_incarcata = false;

    BaraAlegereBaza *m_bara = nullptr;
    QList<std::pair<QString, QString>> m_optiuniAratate;
    QWidget *m_erori;
    QVBoxLayout *m_eroriColoana;

    AntetSectiune *m_antetCasete;
    QLabel *m_golCasete;
    QWidget *m_grila;
    QGridLayout *m_grilaAsezare;
    std::unique_ptr<ListaTreptata> m_casete;

    AntetSectiune *m_antetLista;
    QLabel *m_golLista;
    QWidget *m_lista;
    QVBoxLayout *m_listaColoana;
    std::unique_ptr<ListaTreptata> m_randuri;
};
