#pragma once

#include "notifications/centrunotificari.h"
#include "notifications/istoricnotificari.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

// The application's notification delegate: it starts the notification centre at start-up, brings
// every delivered notification into the history and turns a click into the way back.
class NotificariPublicare : public QObject
{
    Q_OBJECT

public:
    // Opens the TikTok confirmation of a reminder, given the reminder's user information.
    using DeschidereTikTok = std::function<QCoro::Task<>(QMap<QString, QString>)>;

    NotificariPublicare(CentruNotificari &centru, IstoricNotificari &istoric, QObject *parinte = nullptr);

    // The delegate of the application's centre and history.
    static NotificariPublicare &comun();

    // The start-up step of the normal and work builds; the demo build never calls it.
    void instaleaza();

    void seteazaDeschidereTikTok(DeschidereTikTok deschide);

    // What a click on `notificare` opens.
    QCoro::Task<> laClic(NotificareLivrata notificare);
    // Imports the notification, then emits one route: its history entry, else its section, else
    // the calendar.
    void deschideDupaClic(const IstoricNotificari::Livrata &livrata, const QString &cheie);
    // A notification the centre has just handed to the desktop.
    void laLivrare(const NotificareLivrata &notificare);

    static inline const QString prefixTikTok = QStringLiteral("tiktok-confirmare|");

private:
    CentruNotificari &m_centru;
    IstoricNotificari &m_istoric;
    DeschidereTikTok m_deschideTikTok;
    bool m_instalat = false;
};
