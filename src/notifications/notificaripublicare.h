#pragma once

#include "notifications/centrunotificari.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

// The application's notification delegate: it starts the notification centre at start-up and
// turns a click on one of its notifications into the way back into the application.
class NotificariPublicare : public QObject
{
    Q_OBJECT

public:
    // Opens the TikTok confirmation of a reminder, given the reminder's user information.
    using DeschidereTikTok = std::function<QCoro::Task<>(QMap<QString, QString>)>;

    explicit NotificariPublicare(CentruNotificari &centru, QObject *parinte = nullptr);

    // The delegate of the application's centre.
    static NotificariPublicare &comun();

    // The start-up step of the normal and work builds; the demo build never calls it.
    void instaleaza();

    // Registered by the TikTok reminders.
    void seteazaDeschidereTikTok(DeschidereTikTok deschide);

    // What a click on `notificare` opens.
    void laClic(const NotificareLivrata &notificare);

    static inline const QString prefixTikTok = QStringLiteral("tiktok-confirmare|");

private:
    CentruNotificari &m_centru;
    DeschidereTikTok m_deschideTikTok;
    bool m_instalat = false;
};
