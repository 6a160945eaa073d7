#pragma once

#include "engagement/staremesajefirma.h"
#include "views/engagement/conversatie.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class AntetSectiune;
class BaraAlegereBaza;
class CadruImplicare;
class Firma;
class QGridLayout;
class QLabel;
class QVBoxLayout;

// The messages page of a business: read errors, the conversations that wait for an answer as
// cards, every conversation as a row, and where the messages come from. It loads when it first
// comes on screen; a business page shows a new one for another business.
class MesajeFirma : public QWidget
{
    Q_OBJECT

public:
    explicit MesajeFirma(Firma &firma, QWidget *parinte = nullptr);
    MesajeFirma(QUuid idSeif, std::optional<QString> folder, StareMesajeFirma::Servicii servicii, QWidget *parinte = nullptr);

    StareMesajeFirma *stare() const { return m_stare; }
    CadruImplicare *cadru() const { return m_cadru; }
    BaraAlegereBaza *baraFiltru() const { return m_bara; }
    AntetSectiune *antetAsteapta() const { return m_antetAsteapta; }
    AntetSectiune *antetToate() const { return m_antetToate; }
    QLabel *golAsteapta() const { return m_golAsteapta; }
    QLabel *golToate() const { return m_golToate; }
    QWidget *blocErori() const { return m_erori; }
    // The cards and rows made so far, in list order: the rest are made as they scroll into view.
    QList<CasetaConversatie *> casete() const;
    QList<RandConversatie *> randuri() const;
    CasetaConversatie *caseta(const QString &cheie) const { return m_casete.value(cheie); }
    RandConversatie *rand(const QString &cheie) const { return m_randuri.value(cheie); }
    // The texts of the error lines, in order.
    QStringList liniiEroare() const;

    static QString textStare(const std::optional<QDateTime> &adus, const QDateTime &acum);
    // "Messenger" for "facebook", "Instagram" for "instagram", any other key as it stands.
    static QString etichetaEroare(const QString &cheie);
    // How many card columns fit in `latime` points.
    static int coloane(int latime);

protected:
    void showEvent(QShowEvent *eveniment) override;
    void resizeEvent(QResizeEvent *eveniment) override;

private:
    void construieste();
    void laListe();
    void laSeAduc();
    void refaFiltrul();
    void refaErorile();
    void refaCasetele();
    void facCaseta(const ConversatiePrivata &conversatie);
    void aseazaCasetele();
    void refaRandurile();
    RandConversatie *facRand(const ConversatiePrivata &conversatie);
    void completeaza();
    void laRezolvata(const QString &cheie);
    void laMesajAdaugat(const QString &cheie);
    void deruleaza(double y);

    StareMesajeFirma *m_stare;
    CadruImplicare *m_cadru = nullptr;
    bool m_incarcata = false;

    BaraAlegereBaza *m_bara = nullptr;
    QList<ListeMesaje::Chip> m_chipuriAratate;
    QWidget *m_erori = nullptr;
    QVBoxLayout *m_eroriColoana = nullptr;

    AntetSectiune *m_antetAsteapta = nullptr;
    QLabel *m_golAsteapta = nullptr;
    QWidget *m_grila = nullptr;
    QGridLayout *m_grilaAsezare = nullptr;
    Pozitii<ConversatiePrivata> m_deRaspuns;
    QHash<QString, QPointer<CasetaConversatie>> m_casete;
    QStringList m_ordineCasete;

    AntetSectiune *m_antetToate = nullptr;
    QLabel *m_golToate = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_listaColoana = nullptr;
    Pozitii<ConversatiePrivata> m_filtrate;
    QHash<QString, QPointer<RandConversatie>> m_randuri;
    QStringList m_ordineRanduri;
};
