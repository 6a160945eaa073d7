#pragma once

#include "engagement/starecomentariifirma.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class AntetSectiune;
class BaraAlegereBaza;
class CadruImplicare;
class CasetaComentariu;
class Firma;
class NotaAscunse;
class PostareCuComentarii;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// The comments page of a business: read errors, hidden-comment notes, the comments that wait
// for an answer as cards, every comment grouped by post, and where the comments come from. It
// loads when it first comes on screen; a business page shows a new one for another business.
class ComentariiFirma : public QWidget
{
    Q_OBJECT

public:
    explicit ComentariiFirma(Firma &firma, QWidget *parinte = nullptr);
    ComentariiFirma(QUuid idSeif, std::optional<QString> folder, StareComentariiFirma::Servicii servicii,
                    QWidget *parinte = nullptr);

    StareComentariiFirma *stare() const { return m_stare; }
    CadruImplicare *cadru() const { return m_cadru; }
    BaraAlegereBaza *baraFiltru() const { return m_bara; }
    AntetSectiune *antetDeRaspuns() const { return m_antetDeRaspuns; }
    AntetSectiune *antetPePostari() const { return m_antetPePostari; }
    QLabel *golDeRaspuns() const { return m_golDeRaspuns; }
    QLabel *golPePostari() const { return m_golPePostari; }
    QWidget *blocErori() const { return m_erori; }
    // The cards and post groups made so far, in list order: the rest are made as they scroll
    // into view.
    QList<CasetaComentariu *> casete() const;
    QList<PostareCuComentarii *> grupuri() const;
    QList<NotaAscunse *> note() const;

    // The text behind the header's spinner, and the one after a read.
    static QString textStare(const std::optional<QDateTime> &adus, const QDateTime &acum);
    // How many card columns fit in `latime` points.
    static int coloane(int latime);

protected:
    void showEvent(QShowEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;

private:
    void construieste();
    void laListe();
    void laSeAduc();
    void laDeschise();
    void refaFiltrul();
    void refaErorile();
    void refaNotele();
    void refaCasetele();
    bool completeazaCasetele();
    CasetaComentariu *facCaseta(const Comentariu &comentariu);
    void aseazaCasetele();
    void refaGrupurile();
    PostareCuComentarii *facGrup(const ListeComentarii::GrupPostare &grup);
    bool completeazaGrupurile();
    void completeaza();

    StareComentariiFirma *m_stare;
    CadruImplicare *m_cadru = nullptr;
    bool m_incarcata = false;

    BaraAlegereBaza *m_bara = nullptr;
    QList<std::pair<QString, QString>> m_chipuriAratate;
    QWidget *m_erori = nullptr;
    QVBoxLayout *m_erori_coloana = nullptr;
    QWidget *m_note = nullptr;
    QVBoxLayout *m_noteColoana = nullptr;
    QList<ListeComentarii::BlocAscunse> m_noteAratate;

    AntetSectiune *m_antetDeRaspuns = nullptr;
    QLabel *m_golDeRaspuns = nullptr;
    QWidget *m_grila = nullptr;
    QGridLayout *m_grilaAsezare = nullptr;
    QHash<QString, QPointer<CasetaComentariu>> m_casete;
    QStringList m_ordineCasete;
    int m_coloane = 0;

    AntetSectiune *m_antetPePostari = nullptr;
    QLabel *m_golPePostari = nullptr;
    QWidget *m_grupuri = nullptr;
    QVBoxLayout *m_grupuriColoana = nullptr;
    QHash<QString, QPointer<PostareCuComentarii>> m_grupuriFacute;
    QStringList m_ordineGrupuri;
};
