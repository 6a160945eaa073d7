#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

// Telegram is connected without the own server: a bot the user made, administrator of the
// business's channel, checked against the Bot interface and kept in the business's Telegram key
// record. The bot token sits in every method's address, so no sentence made here ever carries an
// address, and the token is never shown.
namespace Conturi {

struct CheieTelegram
{
    QString token;
    QString canal; // the channel's chat identifier, as decimal text
};

// The Bot interface's base: setting "adresaTelegram" (https only), or CORVALINA_TELEGRAM for tests.
QUrl adresaTelegram();
// Telegram's public link base, "https://t.me/" unless the setting "adresaSiteTelegram" names
// another https address.
QString bazaLinkTelegram();

QCoro::Task<> conecteazaTelegram(QString token, QString canal, QUuid idSeif);
// Refreshes the stored channel's name and public user name.
QCoro::Task<> verificaTelegram(QUuid idSeif);
CheieTelegram cheieTelegram(const QUuid &idSeif);

// "@name", a numeric chat identifier as typed, or the empty text, from what the user typed
// (a name, a public link, with or without scheme and message number).
QString normalizeazaCanal(const QString &canal);

QUrl adresaBotTelegram(const QString &token, const QString &metoda);
// A POST of compact JSON to a method, 60-second timeout.
QNetworkRequest cerereJsonTelegram(const QString &token, const QString &metoda);
// The method's result when it is an object, else the empty object.
QCoro::Task<QJsonObject> apelTelegram(QString metoda, QJsonObject parametri, QString token);
// Sends a prepared POST and checks the reply: "ok" true with a 2xx status gives "result".
// `token` is only used to keep it out of Telegram's own words when they are shown.
QCoro::Task<std::optional<QJsonValue>> raspunsTelegram(QNetworkRequest cerere, QByteArray corp, QString token);

std::optional<QUrl> linkCanalTelegram(const QUuid &idSeif);
std::optional<QUrl> linkMesajTelegram(const QUuid &idSeif, qint64 idMesaj, bool doarCanalul);
std::optional<QString> numeCanalTelegram(const QUuid &idSeif);

} // namespace Conturi
