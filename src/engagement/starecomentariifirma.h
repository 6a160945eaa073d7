#pragma once

#include "engagement/comentariu.h"
#include "engagement/listecomentarii.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The state of one business's comments page and its actions: loading the cache, refreshing it
// from the networks, resolving and replying. It lives on the GUI thread and belongs to the page.
// Work that outlives a wait (a refresh, a reply) keeps the business and folder it started with,
// writes only there, and touches the state afterwards only if it still exists and still shows
// that business.
class StareComentariiFirma : public QObject
{
    Q_OBJECT

public:
    // What the page uses of the comments subsystem, replaceable in tests.
    struct Servicii
    {
        std::function<QCoro::Task<InstantaneuComentarii>(QUuid, std::optional<QString>, bool, double)> aduce;
        std::function<void(const InstantaneuComentarii &, const QString &)> salveaza;
        std::function<QCoro::Task<RaspunsComentariu>(Comentariu, QString, QUuid)> raspunde;
        std::function<void(const RaspunsComentariu &, const QString &, const QString &)> adaugaRaspunsul;
        std::function<void(const QSet<QString> &, const QString &)> salveazaRezolvate;
        std::function<InstantaneuComentarii()> instantaneuDemo;
        std::function<QDateTime()> acum;
        bool demo = false;

        static Servicii reale();
    };

    // The span of comments read, in days, and the age past which the cache is read again.
    static constexpr int zile = 60;
    static constexpr qint64 vechimeMaximaSecunde = 600;

    StareComentariiFirma(QUuid idSeif, std::optional<QString> folder, Servicii servicii, QObject *parinte = nullptr);

    QUuid idSeif() const { return m_idSeif; }
    const std::optional<QString> &folder() const { return m_folder; }
    const InstantaneuComentarii &instantaneu() const { return m_index.instantaneu; }
    const QSet<QString> &rezolvate() const { return m_rezolvate; }
    bool seAduc() const { return m_seAduc; }
    const QString &filtru() const { return m_filtru; }
    const QSet<QString> &deschise() const { return m_deschise; }
    const ListeComentarii::Liste &liste() const { return m_liste; }
    QDateTime acum() const { return m_servicii.acum(); }

    // Another business on the same page: its cache is loaded anew; filter and open groups stay.
    void schimbaFirma(QUuid idSeif, std::optional<QString> folder);

    // Reads the cache (the demo snapshot in the demo build) and refreshes it when it was never
    // filled or is more than ten minutes old.
    QCoro::Task<> incarca();
    // Reads the networks, merges into the cache and shows the merged cache. Nothing in the demo
    // build or without a folder.
    QCoro::Task<> actualizeaza();
    // Marks a comment as resolved and stores the set (not in the demo build).
    void rezolva(const Comentariu &comentariu);
    // Posts the reply (answered locally in the demo build), records it in the cache of the folder
    // taken when the send began, and shows it. Throws the sender's error; nothing changes then.
    QCoro::Task<> raspunde(Comentariu comentariu, QString text);
    void adaugaRaspunsLocal(const Comentariu &comentariu, const RaspunsComentariu &raspuns);
    void comutaPostarea(const QString &cheieGrup);
    void setFiltru(const QString &filtru);
    // The demo command: "filtru" sets the filter, "comentarii": "deschise" opens every shown group.
    void laComandaDemo(const QMap<QString, QString> &comanda);

    // The stored cache of a folder; empty when missing or unreadable.
    static InstantaneuComentarii citesteCache(const QString &folder);
    // The cache is read again when it has no read time or is older than ten minutes.
    static bool eVechi(const std::optional<QDateTime> &adus, const QDateTime &acum);

signals:
    // Snapshot, resolved set or filter changed: the lists were worked out again.
    void listeSchimbate();
    void seAducSchimbat();
    void deschiseSchimbate();

private:
    // What a load brings back from the business folder: the cache (in its index), the resolved set
    // (read, or the one given) and the lists they make under the filter of the moment the load began.
    struct Citite
    {
        QSet<QString> rezolvate;
        bool cuRezolvate = false; // the set was read from the folder
        QString filtru;
        ListeComentarii::Index index;
        ListeComentarii::Liste liste;
    };
    // Everything of a load that takes time, for a background thread.
    static Citite citesteDin(const QString &folder, std::optional<QSet<QString>> rezolvate, const QString &filtru);
    void aplica(Citite citite);
    void setInstantaneu(InstantaneuComentarii instantaneu);
    void setRezolvate(QSet<QString> rezolvate);
    void setSeAduc(bool seAduc);
    void recalculeaza();
    bool arataInca(const QUuid &idSeif, quint64 generatie) const { return m_idSeif == idSeif && m_generatie == generatie; }

    QUuid m_idSeif;
    std::optional<QString> m_folder;
    Servicii m_servicii;
    quint64 m_generatie = 0;
    int m_aduceri = 0;

    ListeComentarii::Index m_index; // with the snapshot it indexes
    QSet<QString> m_rezolvate;
    bool m_seAduc = false;
    QString m_filtru = QString::fromLatin1(ListeComentarii::toate);
    QSet<QString> m_deschise;
    ListeComentarii::Liste m_liste;
};
