#pragma once

#include "engagement/staremesajefirma.h"
#include "engagement/views/conversatie.h"
#include "engagement/views/paginaimplicare.h"

class Firma;

// The messages page of a business: the conversations that wait for an answer are its cards and
// every conversation, as a row, its list. Cards fade out as they are resolved or answered.
class MesajeFirma : public PaginaImplicare
{
    Q_OBJECT

public:
    explicit MesajeFirma(Firma &firma, QWidget *parinte = nullptr);
    MesajeFirma(QUuid idSeif, std::optional<QString> folder, StareMesajeFirma::Servicii servicii, QWidget *parinte = nullptr);

    StareMesajeFirma *stare() const { return m_stare; }
    AntetSectiune *antetAsteapta() const { return antetCasete(); }
    AntetSectiune *antetToate() const { return antetLista(); }
    QLabel *golAsteapta() const { return golCasete(); }
    QLabel *golToate() const { return golLista(); }
    // The cards and rows made so far, in list order: the rest are made as they scroll into view.
    QList<CasetaConversatie *> casete() const { return listaCasete().facute<CasetaConversatie>(); }
    QList<RandConversatie *> randuri() const { return listaRanduri().facute<RandConversatie>(); }
    CasetaConversatie *caseta(const QString &cheie) const { return listaCasete().facut<CasetaConversatie>(cheie); }
    RandConversatie *rand(const QString &cheie) const { return listaRanduri().facut<RandConversatie>(cheie); }
    // The texts of the error lines, in order.
    QStringList liniiEroare() const;

protected:
    QList<std::pair<QString, QString>> optiuniFiltru() const override { return m_stare->chipuri(); }
    QList<std::pair<QString, QString>> erori() const override { return m_stare->eroriOrdonate(); }
    // "Messenger" for "facebook", "Instagram" for "instagram", any other key as it stands.
    QString numeRetea(const QString &cheie) const override { return CasetaConversatie::numeCanal(cheie); }
    QString timpDeLaCitire(const QDateTime &adus) const override;

private:
    CasetaConversatie *facCaseta(const ConversatiePrivata &conversatie);
    RandConversatie *facRand(const ConversatiePrivata &conversatie);
    void deruleaza(double y);

    StareMesajeFirma *m_stare;
};
