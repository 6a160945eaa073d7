#pragma once

#include "engagement/listemesaje.h"
#include "engagement/mesaje.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The state of one business's messages page and its actions: loading the cache, refreshing it
// from the networks, marking conversations resolved and sending replies. It lives on the GUI
// thread and belongs to the page. Work that outlives a wait (a refresh, a send) keeps the business
// and folder it started with, writes only there, and touches the state afterwards only if it still
// exists and still shows that business.
class StareMesajeFirma : public QObject
{
    Q_OBJECT

public:
    // What the page uses of the messages subsystem, replaceable in tests.
    struct Servicii
    {
        std::function<QCoro::Task<InstantaneuMesaje>(QUuid)> aduce;
        std::function<void(const InstantaneuMesaje &, const QString &)> salveaza;
        std::function<QCoro::Task<MesajPrivat>(ConversatiePrivata, QString, QUuid)> trimiteRaspuns;
        std::function<void(const MesajPrivat &, const QString &, const QString &)> adaugaMesajTrimis;
        std::function<void(const ListeMesaje::Rezolvate &, const QString &)> salveazaRezolvate;
        std::function<InstantaneuMesaje()> instantaneuDemo;
        std::function<QDateTime()> acum;
        bool demo = false;

        static Servicii reale();
    };

    // The age past which the cache is read again from the networks.
    static constexpr qint64 vechimeMaximaSecunde = 600;

    StareMesajeFirma(QUuid idSeif, std::optional<QString> folder, Servicii servicii, QObject *parinte = nullptr);

    QUuid idSeif() const { return m_idSeif; }
    const std::optional<QString> &folder() const { return m_folder; }
    const InstantaneuMesaje &instantaneu() const { return m_index.instantaneu; }
    const ListeMesaje::Rezolvate &rezolvate() const { return m_rezolvate; }
    bool seAduc() const { return m_seAduc; }
    const QString &filtru() const { return m_filtru; }
    const QSet<QString> &deschise() const { return m_deschise; }
    QDateTime acum() const { return m_servicii.acum(); }

    // The lists, worked out once for every change of snapshot, resolved map or filter.
    const Pozitii<ConversatiePrivata> &filtrate() const { return m_liste.filtrate; }
    const Pozitii<ConversatiePrivata> &deRaspuns() const { return m_liste.deRaspuns; }
    bool esteRezolvata(const ConversatiePrivata &c) const { return ListeMesaje::esteRezolvata(c, m_rezolvate); }
    const QList<ListeMesaje::Chip> &chipuri() const { return m_liste.chipuri; }
    const QList<std::pair<QString, QString>> &eroriOrdonate() const { return m_liste.erori; }

    // Another business on the same page: what is shown is loaded anew by the caller.
    void schimbaFirma(QUuid idSeif, std::optional<QString> folder);

    // Reads the cache (the demo snapshot in the demo build) and the resolved map, and refreshes
    // when the cache was never filled or is more than ten minutes old.
    QCoro::Task<> incarca();
    // Reads the networks, merges into the cache and shows the merged cache. Nothing in the demo
    // build or without a folder.
    QCoro::Task<> actualizeaza();
    // Marks a conversation resolved up to its last received message (or now) and stores the map
    // (not in the demo build).
    void rezolva(const ConversatiePrivata &conversatie);
    void marcheazaRezolvat(const ConversatiePrivata &conversatie);
    // Sends the reply (answered locally in the demo build), records it in the cache of the folder
    // taken when the send began, and shows it. Throws the sender's error; nothing changes then.
    QCoro::Task<> trimite(ConversatiePrivata conversatie, QString text);
    void adaugaMesajLocal(const ConversatiePrivata &conversatie, const MesajPrivat &mesaj);
    void comutaConversatia(const QString &cheie);
    void setFiltru(const QString &filtru);
    // The demo command: "filtru" sets the filter, "mesaje": "deschise" opens every shown row,
    // "derulare" asks the page to scroll to a finite vertical offset.
    void laComandaDemo(const QMap<QString, QString> &comanda);

    // The cache is read again when it has no read time or is older than ten minutes.
    static bool eVechi(const std::optional<QDateTime> &adus, const QDateTime &acum);
    // A scroll offset of the demo command: a finite decimal number, or none.
    static std::optional<double> derulareDin(const QString &text);

signals:
    // Snapshot, resolved map or filter changed.
    void listeSchimbate();
    void seAducSchimbat();
    void deschiseSchimbate();
    // The user marked the conversation resolved; a sent message joined the conversation.
    void rezolvata(const QString &cheie);
    void mesajAdaugat(const QString &cheie);
    void derulareCeruta(double y);

private:
    void recalculeaza();
    void setInstantaneu(InstantaneuMesaje instantaneu);
    void setIndex(ListeMesaje::Index index);
    void setRezolvate(ListeMesaje::Rezolvate rezolvate);
    void setSeAduc(bool seAduc);
    bool arataInca(const QUuid &idSeif, quint64 generatie) const { return m_idSeif == idSeif && m_generatie == generatie; }

    QUuid m_idSeif;
    std::optional<QString> m_folder;
    Servicii m_servicii;
    quint64 m_generatie = 0;
    int m_aduceri = 0;

    ListeMesaje::Index m_index; // with the snapshot it indexes
    ListeMesaje::Rezolvate m_rezolvate;
    bool m_seAduc = false;
    QString m_filtru = QStringLiteral("toate");
    QSet<QString> m_deschise;
    ListeMesaje::Liste m_liste;
};
