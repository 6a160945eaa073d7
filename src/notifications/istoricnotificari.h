#pragma once

#include "model/retea.h"
#include "platform/centrunotificari.h"
#include "platform/nedecodate.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// Everything the application announced, or found still shown by the desktop, for 90 days and at
// most 2,000 entries, in "notificari.json". It belongs to the GUI thread; the file is written off
// it, one write at a time in the order of the changes, and a history opened on the same file reads
// it only after the writes asked for before.
class IstoricNotificari : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<IstoricNotificari::Element> elemente READ elemente NOTIFY elementeSchimbate)
    Q_PROPERTY(QString evidentiat READ textEvidentiat NOTIFY evidentiatSchimbat)

public:
    enum class Tip { publicat, partial, esuat, conexiune, expira, rezumat, amanat, info };

    // One network's outcome of a post.
    struct Link
    {
        QString nume;
        std::optional<QString> url;
        std::optional<QString> retea;
        std::optional<bool> publicat;

        bool operator==(const Link &) const = default;

        // The network the link stands for: its raw value when it names one, else the first
        // network of the application whose display name occurs in the label.
        std::optional<Retea> reteaRecunoscuta() const;
        // The same for a build that does (`lucru`) or does not offer Pinterest.
        std::optional<Retea> reteaRecunoscuta(bool lucru) const;
        // "Story", "Reel" or "Short" when the label holds it.
        std::optional<QString> formatPostare() const;
    };

    struct Element
    {
        QString id;
        QDateTime data;
        Tip tip = Tip::info;
        QString titlu;
        QString corp;
        // None: the entry concerns every business.
        std::optional<QUuid> firma;
        // The raw value of the business-page section the entry opens.
        std::optional<QString> deschide;
        QList<Link> linkuri;
        bool citita = false;

        bool operator==(const Element &) const = default;
    };

    // A notification as the desktop was handed it.
    struct Livrata
    {
        QString identificator;
        std::optional<QString> istoric;
        QString titlu;
        QString corp;
        QDateTime data;
        std::optional<QString> deschide;

        static Livrata dinNotificare(const NotificareLivrata &notificare);
        // The id of its history entry.
        QString cheie() const { return istoric.value_or(identificator); }
    };

    using Ceas = std::function<QDateTime()>;
    // The business of a postponed post, by the post's identifier.
    using FirmaAmanata = std::function<std::optional<QUuid>(const QString &)>;

    static constexpr qint64 secundePastrare = 90 * 24 * 3600;
    static constexpr int maximElemente = 2000;

    // `centru` null: nothing reaches the desktop (the demo build, and tests that need no desktop).
    // In the demo build an empty history is filled with the built-in entries.
    IstoricNotificari(const QString &fisier, CentruNotificari *centru, bool demo, Ceas ceas = {},
                      QObject *parinte = nullptr);
    // Waits for the writes of its file.
    ~IstoricNotificari() override;

    // The application's history; made on first use on the GUI thread.
    static IstoricNotificari &comun();
    // "notificari.json" in the shared data folder of the normal and work builds, or in the demo
    // folder; the folder is made when missing.
    static QString caleFisier();

    QString fisier() const { return m_fisier; }
    // The history's clock: what it keeps and how its pages name the days are judged by it.
    QDateTime acum() const { return m_ceas(); }
    QList<Element> elemente() const { return m_elemente; }
    std::optional<QString> evidentiat() const { return m_evidentiat; }
    QString textEvidentiat() const { return m_evidentiat.value_or(QString()); }

    // Adds the entry (unless its id is present) and, when `posteaza` holds outside the demo
    // build, shows it on the desktop at once, also when the history already held it.
    QCoro::Task<> noteaza(Element element, bool posteaza);
    void adauga(const Element &element);
    // Drops what is older than 90 days, keeps the newest 2,000, writes the file in the background.
    void salveaza();
    // Returns once every write asked for so far is on the disk.
    void asteaptaSalvarea() const;
    bool contine(const QString &id) const;

    // The business's entries (and those of every business), newest first.
    QList<Element> elementePentru(const QUuid &firma) const;
    qint64 numarNecitite(const QUuid &firma) const;
    void marcheazaCitite(const QUuid &firma);
    void stergeIstoricul(const QUuid &firma);
    void schimbaEvidentiat(const std::optional<QString> &id);

    // Brings in what the desktop still shows and the history lacks.
    void preiaLivrate();
    void preiaLivrata(const Livrata &livrata);
    // Fixes the kind, section and links of the entries of one timed job.
    void completeazaLinkuri(const QString &idJob, const QList<Link> &linkuri);

    void seteazaFirmaAmanata(FirmaAmanata gaseste) { m_firmaAmanata = std::move(gaseste); }

    // The six entries of the demo build, dated back from `acum`.
    static QList<Element> elementeDemo(const QDateTime &acum);

    static QString textTip(Tip tip);
    static std::optional<Tip> tipDinText(const QString &text);
    // The compact file form, the texts of `nedecodate` back at their places, and its reading: an
    // entry that does not decode is skipped, its text kept in `nedecodate`; none when the text
    // is no list.
    static QByteArray codifica(const QList<Element> &elemente, const Nedecodate::PeLocuri &nedecodate = {});
    static std::optional<QList<Element>> decodeaza(const QByteArray &date, Nedecodate::PeLocuri *nedecodate = nullptr);

    // The identifiers of the application's notifications, one place for every raiser.
    static QString idMesaj(const QString &idMesaj);
    static QString idProblema(const QUuid &firma, const QString &retea, const QString &problema);
    static QString idExpira(const QUuid &firma, const QString &retea, qint64 expiraLa);
    static QString idTikTokNeconfirmat(const QString &publishId);
    static QString idTikTokConfirmare(const QUuid &firma, const QString &idJob);
    static QString idAmanat(const QString &idJob);
    static QString idRezultat(const QString &idJob, const QString &rezultat);
    static inline const QString idPornire = QStringLiteral("pornire");
    static inline const QString prefixTikTokConfirmare = QStringLiteral("tiktok-confirmare|");
    static QString textFirma(const QUuid &firma);

signals:
    void elementeSchimbate();
    void evidentiatSchimbat();

private:
    void seteazaElemente(QList<Element> elemente);

    QString m_fisier;
    CentruNotificari *m_centru;
    bool m_demo;
    Ceas m_ceas;
    FirmaAmanata m_firmaAmanata;
    QList<Element> m_elemente;
    std::optional<QString> m_evidentiat;
    // The entries as this history last read or wrote the file, touched by its writer alone: the
    // other build writes the same file, and a save merges into what is there now what changed here
    // since, instead of writing over the other's entries.
    std::shared_ptr<QList<Element>> m_scrise = std::make_shared<QList<Element>>();
};
