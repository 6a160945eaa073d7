#pragma once

#include "connections/ordineretele.h"
#include "model/firma.h"
#include "model/retea.h"
#include "server/paginisiprofiluri.h"
#include "server/pinterest.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

class ConexiuneOAuth;
class StareConexiuni;

// What the connections screen of one business knows and does, apart from its widgets: which
// networks are connected (the vault alone decides), their account labels, the page and profile
// choices, the flows that connect, read and disconnect a network, and the order of the cards.
// Every flow that finishes after the screen moved to another business drops its result.
class StareRetele : public QObject
{
    Q_OBJECT

public:
    struct Optiuni
    {
        bool demo = false;
        bool lucru = false;
        // Null: the application's shared store.
        StareConexiuni *stareConexiuni = nullptr;
    };
    // The flags of the running build.
    static Optiuni optiuniAplicatie();

    explicit StareRetele(Firma *firma, Optiuni optiuni, QObject *parinte = nullptr);
    ~StareRetele() override;

    Firma *firma() const { return m_firma; }
    // Another business in the same screen: its order and everything else are read again.
    void setFirma(Firma *firma);
    // The vault identifier of the business shown; null without one.
    QUuid idSeif() const;
    const Optiuni &optiuni() const { return m_optiuni; }

    // State.
    const QSet<Retea> &conectate() const { return m_conectate; }
    const QMap<Retea, QString> &conturi() const { return m_conturi; }
    const QList<PaginaFacebook> &pagini() const { return m_pagini; }
    const QList<ProfilGoogle> &profiluriGoogle() const { return m_profiluriGoogle; }
    const QList<PaginaPublicare> &paginiBifate() const { return m_paginiBifate; }
    std::optional<Retea> inCurs() const { return m_inCurs; }
    std::optional<Retea> deDeconectat() const { return m_deDeconectat; }
    std::optional<Retea> inCurand() const { return m_inCurand; }
    bool telegramDeschis() const { return m_telegramDeschis; }
    const QMap<Retea, QString> &probleme() const { return m_probleme; }
    std::optional<QString> eroare() const { return m_eroare; }
    ConexiuneOAuth &conexiune() const { return *m_conexiune; }
    OrdineRetele::Mod ordine() const { return m_ordine; }
    const QList<Retea> &ordineManuala() const { return m_ordineManuala; }
    const OrdineRetele::Tragere &tragere() const { return m_tragere; }
    const QHash<Retea, double> &inaltimi() const { return m_inaltimi; }

    // Dismissing a confirmation, notice, sheet or alert.
    void inchideDeconectarea() { seteaza(m_deDeconectat, std::nullopt); }
    void inchideInCurand() { seteaza(m_inCurand, std::nullopt); }
    void inchideTelegram() { seteaza(m_telegramDeschis, false); }
    void inchideEroarea() { seteaza(m_eroare, std::nullopt); }

    bool esteConectabila(Retea retea) const;
    // The server's connection reports this screen shows and refreshes.
    StareConexiuni &stareConexiuni() const;

    // Reads the connected set, labels, pages and profiles from the vault, then starts the health
    // refresh and one discovery per connected network without waiting for them.
    void reincarca();
    // The power button.
    void comuta(Retea retea);
    // The confirmation's "Deconectează".
    void deconecteaza(Retea retea);
    // "Renunță" on the card being connected: cancels the waiting sign-in.
    void renunta();

    QCoro::Task<> conecteaza(Retea retea);
    QCoro::Task<> citesteContul(Retea retea);
    QCoro::Task<> verificaConexiunile(QUuid idSeif, QString nume);

    // The pickers.
    void alegePagina(const PaginaFacebook &pagina);
    void bifeazaPagina(const QString &id, bool bifata);
    void bifeazaProfil(const QString &id, bool bifat);
    void alegePanou(const PanouPinterest &panou);

    // Order. Loading restores the stored mode and order as they are; only the user's switch
    // re-seeds the manual order from what was shown.
    void incarcaOrdinea();
    void schimbaModul(OrdineRetele::Mod nou);
    QList<Retea> reteleOrdonate(OrdineRetele::Mod mod) const;
    QList<Retea> reteleOrdonate() const { return reteleOrdonate(m_ordine); }
    void trage(Retea retea, double t);
    void lasa();
    // The keyboard's drag: one place up or down, stored like the end of a drag.
    void muta(Retea retea, int pas);
    void masoara(Retea retea, double inaltime) { m_inaltimi.insert(retea, inaltime); }

    // The disconnect confirmation's sentence.
    static QString mesajDeconectare();

signals:
    // Any of the state above.
    void schimbat();
    // The dialogs: emitted when the field is set.
    void confirmareCeruta(Retea retea);
    void inCurandCerut(Retea retea);
    void telegramCerut();
    void eroareAparuta(const QString &text);
    void ordineSchimbata();

private:
    template<typename T, typename V>
    void seteaza(T &camp, V &&valoare)
    {
        if (camp == valoare)
            return;
        camp = std::forward<V>(valoare);
        emit schimbat();
    }
    void puneEroarea(const QString &text);
    void puneEticheta(Retea retea);
    // True while the flow begun for `id` still speaks for the business shown.
    bool aceeasiFirma(const QUuid &id) const;
    QCoro::Task<> stergeDePeServer(Retea retea, QUuid id);

    QPointer<Firma> m_firma;
    Optiuni m_optiuni;
    QSet<Retea> m_conectate;
    QMap<Retea, QString> m_conturi;
    QList<PaginaFacebook> m_pagini;
    QList<ProfilGoogle> m_profiluriGoogle;
    QList<PaginaPublicare> m_paginiBifate;
    std::optional<Retea> m_inCurs;
    std::optional<Retea> m_deDeconectat;
    std::optional<Retea> m_inCurand;
    bool m_telegramDeschis = false;
    QMap<Retea, QString> m_probleme;
    std::optional<QString> m_eroare;
    ConexiuneOAuth *m_conexiune;
    OrdineRetele::Mod m_ordine = OrdineRetele::Mod::conectateSus;
    QList<Retea> m_ordineManuala;
    OrdineRetele::Tragere m_tragere;
    QHash<Retea, double> m_inaltimi;
};
