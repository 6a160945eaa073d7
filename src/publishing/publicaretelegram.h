#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>
#include "publishing/imaginepregatita.h"

#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

// One file of a multipart call: the form field, the local file and its media type.
struct ParteFisierTelegram
{
    QString camp;
    QString fisier;
    QString tip;
};

// Publishing at once to the business's Telegram channel with its bot, the channel's member count
// and the Telegram entry the own server publishes timed posts with.
namespace Conturi {

// The most a bot may send in one file.
constexpr qint64 marimeMaximaTelegram = 52428800;

// One photo with "sendPhoto", several in media groups of ten; a text too long for a caption
// follows as messages. The link of the first message, else the channel's public link.
QCoro::Task<std::optional<QUrl>> publicaTelegram(QList<ImaginePregatita> fotografii, QString text, QUuid idSeif);
// A multipart POST to a Bot interface method (300-second timeout). The files are read off the
// main thread; one over the size limit stops the call before anything is sent.
QCoro::Task<std::optional<QJsonValue>> trimiteFisiereTelegram(QString metoda, QMap<QString, QString> campuri,
                                                              QList<ParteFisierTelegram> fisiere, QString token);
// The multipart body, given its boundary. Throws for a file that is too large or unreadable.
QByteArray corpMultipartTelegram(const QByteArray &delimitator, const QMap<QString, QString> &campuri,
                                 const QList<ParteFisierTelegram> &fisiere);
// The text in messages of at most 4,096 characters, in order.
QCoro::Task<> trimiteTextTelegram(QString text, QString canal, QString token);
// The trimmed text in pieces of at most `limita` characters, cut at a space or line feed in the
// second half of a piece when there is one.
QStringList imparteText(const QString &text, qsizetype limita);
QCoro::Task<std::optional<qint64>> abonatiTelegram(QUuid idSeif);
// {"cheie", "canal" and, for a public channel, "utilizator"}; none when Telegram is not connected.
std::optional<QJsonObject> telegramPentruServer(const QUuid &idSeif);

} // namespace Conturi
