#pragma once

#include "app/views/blocpin.h"
#include "app/views/compozitieecran.h"
#include "app/views/introducerepin.h"
#include "app/views/paginaconturi.h"
#include "model/firma.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

// The opening screen. With a business selected and no account choice asked, the PIN face: the
// business's own composition, its name over the PIN pad and "Schimbă contul". Otherwise the
// account face: the default composition under the grid of businesses, the one opened last first.
//
// The selection and the account-choice flag belong to the owner, which hands them in with the
// setters; the screen reports its own changes of them through the signals (a setter never
// emits). A successful PIN entry is reported through `laDeblocare`.
class EcranDeschidere : public QWidget
{
    Q_OBJECT

public:
    static constexpr int latimeMinima = 1280;
    static constexpr int inaltimeMinima = 800;
    static constexpr int durataTranzitieMs = 250;

    explicit EcranDeschidere(QWidget *parinte = nullptr);

    void setFirme(const QList<Firma *> &firme);
    void setFirma(Firma *firma);
    void setAlegeCont(bool alegeCont);
    Firma *firma() const { return m_firma; }
    bool alegeCont() const { return m_alegeCont; }

    // "Schimbă contul".
    void schimbaContul();
    // A business picked in the grid, or null for "Înapoi".
    void alege(Firma *firma);

    bool arataPin() const { return !m_alegeCont && m_firma; }
    IntroducerePin *pad() const { return m_pad; }
    BlocPin *bloc() const { return m_bloc; }
    CompozitieEcran *compozitie() const { return m_compozitie; }
    PaginaConturi *paginaConturi() const { return m_pagina; }
    QPushButton *butonSchimba() const { return m_schimba; }

signals:
    void firmaChanged(Firma *firma);
    void alegeContChanged(bool alegeCont);
    void laDeblocare(Firma *firma);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void reconstruieste();
    void aseaza();
    void apare(QWidget *strat);

    QList<QPointer<Firma>> m_firme;
    QPointer<Firma> m_firma;
    bool m_alegeCont = false;

    QPointer<CompozitieEcran> m_compozitie;
    QPointer<BlocPin> m_bloc;
    QPointer<IntroducerePin> m_pad;
    QPointer<QPushButton> m_schimba;
    QPointer<PaginaConturi> m_pagina;
};
