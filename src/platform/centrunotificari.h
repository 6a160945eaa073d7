#pragma once

#include "platform/nedecodate.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// A moment given as wall-clock components in the local zone. It is resolved only when it is
// needed, so a change of zone or of the clocks moves it the way the user expects.
struct ComponenteData
{
    int an = 0;
    int luna = 0;
    int zi = 0;
    int ora = 0;
    int minut = 0;

    bool operator==(const ComponenteData &) const = default;

    // The local year, month, day, hour and minute of `moment` (seconds dropped).
    static ComponenteData din(const QDateTime &moment);
    // The start of that minute by the wall-clock rule of Timp::momentLocal; none when the
    // components name no day or time.
    std::optional<QDateTime> moment() const;
};

// What a part of the application asks to be shown, now or at a minute of the wall clock.
struct CerereNotificare
{
    QString identificator;
    QString titlu;
    QString corp;
    bool sunet = false;
    QMap<QString, QString> info;
    // None: shown as soon as it is added.
    std::optional<ComponenteData> declansator;

    bool operator==(const CerereNotificare &) const = default;
};

// A notification as it was handed to the desktop, kept for the notification history.
struct NotificareLivrata
{
    QString identificator;
    QString titlu;
    QString corp;
    QDateTime moment;
    QMap<QString, QString> info;
    // The desktop's id of it and the bus name of the service that gave the id: a later run of the
    // same desktop session can still follow a click on it.
    uint idServiciu = 0;
    QString proprietar;
    // The user clicked it or closed it: the desktop no longer shows it.
    bool retrasa = false;

    bool operator==(const NotificareLivrata &) const = default;
};

// The application's own notification centre. The desktop only shows notifications when it is
// told to, so pending requests are kept here, in a file of the build's data folder, and shown at
// the start of their minute: while the application runs by a timer aimed at the next one, checked
// again every minute on the wall clock (the timer does not count a suspend, nor a clock that was
// set); those missed while it was closed are shown at start. Each is taken out of the store
// before it is shown, so it is shown once. Notifications go to org.freedesktop.Notifications;
// a click on one comes back as `clic`.
//
// The desktop's id of each shown notification is kept in the store with the service that gave it,
// so a click on a notification of an earlier run is followed while the same service still runs.
class CentruNotificari : public QObject
{
    Q_OBJECT

public:
    using Ceas = std::function<QDateTime()>;

    // `folder` holds the two files of the centre; `ceas` is the wall clock (tests inject theirs).
    CentruNotificari(const QString &folder, QDBusConnection magistrala, Ceas ceas = {},
                     QObject *parinte = nullptr);

    // The application's centre over the build's data folder and the session bus; made on first
    // use, started only by the notification delegate's installation.
    static CentruNotificari &comun();

    // Shows what is due, aims the timers and listens for clicks. Until then additions are only
    // stored.
    void porneste();
    bool pornit() const { return m_pornit; }

    // Replaces a pending request with the same identifier.
    void adauga(const CerereNotificare &cerere);
    // In the order they were added.
    QList<CerereNotificare> inAsteptare() const { return m_inAsteptare; }
    void retrage(const QStringList &identificatori);

    // What was shown in the last 90 days, at most the 200 most recent, oldest first.
    QList<NotificareLivrata> livrate() const { return m_livrate; }
    // What the desktop still shows of them: neither clicked nor closed by the user, 90 days at most.
    QList<NotificareLivrata> afisate() const;

    QDateTime acum() const { return m_ceas(); }
    void seteazaCeas(Ceas ceas);

    // Shows every pending request whose minute has begun.
    void verifica();
    // The moment the next pending request falls due; none when nothing waits.
    std::optional<QDateTime> urmatoareaScadenta() const;

    static constexpr int zileLivrate = 90;
    static constexpr int maximLivrate = 200;

signals:
    // Emitted when a notification has been taken out of the store to be shown.
    void livrata(const NotificareLivrata &notificare);
    // The user clicked a notification of this run.
    void clic(const NotificareLivrata &notificare);

private slots:
    void laActiune(uint id, const QString &cheie);
    void laInchidere(uint id, uint motiv);

private:
    QString caleInAsteptare() const;
    QString caleLivrate() const;
    void incarca();
    bool salveazaInAsteptare();
    void salveazaLivrate();
    void noteazaLivrata(const NotificareLivrata &notificare);
    void retrage(uint idServiciu, const QString &proprietar);
    void tinteste();
    QCoro::Task<> arata(NotificareLivrata notificare, bool sunet);

    QString m_folder;
    QDBusConnection m_magistrala;
    Ceas m_ceas;
    bool m_pornit = false;
    QList<CerereNotificare> m_inAsteptare;
    QList<NotificareLivrata> m_livrate;
    // What the stored lists hold that this version cannot decode: every write gives it back.
    Nedecodate::PeLocuri m_inAsteptareNedecodate;
    Nedecodate::PeLocuri m_livrateNedecodate;
    // The desktop's ids of the notifications this run showed, oldest first.
    QHash<uint, NotificareLivrata> m_afisate;
    QList<uint> m_ordineAfisate;
    QTimer m_urmatoarea;
    QTimer m_minut;
};
