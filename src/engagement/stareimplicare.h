#pragma once

#include "platform/fisiere.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QFileSystemWatcher;
class QTimer;

// What the comments and messages pages share of their state: the business shown, the refresh under
// way, the filter and the open groups. The state lives on the GUI thread and belongs to the page.
class StareImplicare : public QObject
{
    Q_OBJECT

public:
    // The age past which the cache is read again from the networks.
    static constexpr qint64 vechimeMaximaSecunde = 600;

    QUuid idSeif() const { return m_idSeif; }
    const std::optional<QString> &folder() const { return m_folder; }
    bool seAduc() const { return m_seAduc; }
    const QString &filtru() const { return m_filtru; }
    const QSet<QString> &deschise() const { return m_deschise; }

    // Another business on the same page: what is shown is loaded anew by the caller; filter and open
    // groups stay.
    void schimbaFirma(QUuid idSeif, std::optional<QString> folder);
    // Opens a closed group or row, closes an open one.
    void comuta(const QString &cheie);
    void setFiltru(const QString &filtru);

    // Reads the cache (the demo snapshot in the demo build) and the resolved marks, and refreshes
    // when the cache was never filled or is more than ten minutes old.
    virtual QCoro::Task<> incarca() = 0;
    // Reads the networks, merges into the cache and shows the merged cache. Nothing in the demo
    // build or without a folder.
    virtual QCoro::Task<> actualizeaza() = 0;
    // Shows what the cache and the resolved marks hold now, without reading the networks.
    virtual QCoro::Task<> reciteste() = 0;
    // When what is shown was read from the networks; none before the first read.
    virtual std::optional<QDateTime> adus() const = 0;
    virtual QDateTime acum() const = 0;

    // The cache is read again when it has no read time or is older than ten minutes.
    static bool eVechi(const std::optional<QDateTime> &adus, const QDateTime &acum);

signals:
    // Snapshot, resolved marks or filter changed: the lists were worked out again.
    void listeSchimbate();
    void seAducSchimbat();
    void deschiseSchimbate();

protected:
    StareImplicare(QUuid idSeif, std::optional<QString> folder, QObject *parinte);

    void setSeAduc(bool seAduc);
    void setDeschise(QSet<QString> deschise);
    // Work that outlives a wait keeps the business and the generation it started with and touches
    // the state afterwards only while both still hold.
    bool arataInca(const QUuid &idSeif, quint64 generatie) const { return m_idSeif == idSeif && m_generatie == generatie; }
    void incepeAducerea();
    void terminaAducerea();
    // Works the lists out again and says so.
    virtual void recalculeaza() = 0;
    // Follows the shown folder's cache file (its path from the folder's) on the disk: what another
    // process of the application writes there (the other build answering a reply command file)
    // shows as a write of this process does, so a comment answered there is not offered again.
    void urmaresteCache(std::function<QString(const QString &folder)> caleCache);
    // The version of the cache file the shown lists were read from; a file still at it is not
    // read again.
    void setVersiuneCitita(std::optional<Fisiere::Versiune> versiune) { m_versiuneCitita = std::move(versiune); }

    QUuid m_idSeif;
    std::optional<QString> m_folder;
    quint64 m_generatie = 0;
    QString m_filtru = QStringLiteral("toate");
    // Replies this page is recording in its own cache: their word comes back to it, and the page
    // adds the reply itself.
    int m_inregistrariProprii = 0;

private:
    // Reads the shown folder again unless a refresh or a reply of this page is writing it: those
    // read back or add what they wrote themselves.
    bool recitesteDacaLiber();
    void urmaresteFolderul();
    void verificaCache();

    int m_aduceri = 0;
    bool m_seAduc = false;
    QSet<QString> m_deschise;
    std::function<QString(const QString &)> m_caleCache;
    QFileSystemWatcher *m_urmarire = nullptr;
    QTimer *m_verificare = nullptr;
    std::optional<Fisiere::Versiune> m_versiuneCitita;
};

// The state of one business's comments or messages page and its actions: loading the cache,
// refreshing it from the networks, marking entries resolved and replying. `Date` names what the
// page is made of (see DateStareComentarii and DateStareMesaje); the two pages' states are this
// one with their own data. Work that outlives a wait (a refresh, a reply) keeps the business and
// folder it started with and writes only there.
template<class Date>
class StareImplicareFirma : public StareImplicare
{
public:
    using Servicii = typename Date::Servicii;
    using Instantaneu = typename Date::Instantaneu;
    using Element = typename Date::Element;
    using Raspuns = typename Date::Raspuns;
    using Rezolvate = typename Date::Rezolvate;
    using Liste = typename Date::Liste;
    using Index = typename Date::Index;

    StareImplicareFirma(QUuid idSeif, std::optional<QString> folder, Servicii servicii, QObject *parinte = nullptr);

    const Instantaneu &instantaneu() const { return m_index.instantaneu; }
    const Rezolvate &rezolvate() const { return m_rezolvate; }
    const Liste &liste() const { return m_liste; }
    QDateTime acum() const override { return m_servicii.acum(); }
    std::optional<QDateTime> adus() const override { return m_index.instantaneu.adus; }

    QCoro::Task<> incarca() override;
    QCoro::Task<> actualizeaza() override;
    QCoro::Task<> reciteste() override;
    // Marks the entry resolved and stores the marks (not in the demo build).
    void rezolva(const Element &element);
    // Sends the reply (answered locally in the demo build), records it in the cache of the folder
    // taken when the send began, and shows it. Throws the sender's error; nothing changes then.
    QCoro::Task<> trimiteRaspuns(Element element, QString text);
    void adaugaRaspunsLocal(const Element &element, const Raspuns &raspuns);
    // The demo command: "filtru" sets the filter, the page's own key set to "deschise" opens every
    // shown group.
    void laComandaDemo(const QMap<QString, QString> &comanda);

protected:
    bool demo() const { return m_servicii.demo; }
    // Told before a resolved mark is set and before a reply joins its entry.
    virtual void laRezolvare(const QString &) {}
    virtual void laRaspunsAdaugat(const QString &) {}

private:
    // What a load brings back from the business folder: the cache (in its index), the resolved marks
    // (read, or the ones given) and the lists they make under the filter of the moment the load began.
    struct Citite
    {
        Rezolvate rezolvate;
        bool cuRezolvate = false; // the marks were read from the folder
        QString filtru;
        Index index;
        Liste liste;
        std::optional<Fisiere::Versiune> versiune; // of the cache file, taken before it was read
    };
    // What orders the writes of the folder's resolved marks.
    static QString scriereRezolvate(const QString &folder);
    // Everything of a load that takes time, for a background thread.
    static Citite citesteDin(const QString &folder, std::optional<Rezolvate> rezolvate, const QString &filtru);
    // Reads and shows the folder's files; true when what was read is old enough for a refresh,
    // false too when the page moved on meanwhile.
    QCoro::Task<bool> citesteSiArata();
    void aplica(Citite citite);
    void setInstantaneu(Instantaneu instantaneu);
    void setRezolvate(Rezolvate rezolvate);
    void recalculeaza() override;

    Servicii m_servicii;
    Index m_index; // with the snapshot it indexes
    Rezolvate m_rezolvate;
    Liste m_liste;
};
