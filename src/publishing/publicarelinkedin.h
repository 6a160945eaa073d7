#pragma once

#include "server/http.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

// The post on the LinkedIn organisation page the business chose: each photo registered and sent
// from its file, waited on when there are several, then one post. The link to the post when
// LinkedIn names it.
QCoro::Task<std::optional<QUrl>> publicaLinkedIn(QUuid idSeif, QList<QUrl> fotografii, QString text);

// A JSON POST to one of the fixed interface addresses, with the version headers. Status 200-299
// gives the reply object (empty when the body is not one) and the reply itself.
QCoro::Task<std::pair<QJsonObject, Http::Raspuns>> trimiteLinkedIn(QUrl adresa, QJsonObject corp, QString cheie);

// Registers photo number `numar` (from 1) for `proprietar` and streams the file to the address
// LinkedIn gave, which must be a secure one. Returns the image URN.
QCoro::Task<QString> urcaFotografieLinkedIn(QUrl fotografie, int numar, QString proprietar, QString cheie);

// Reads the image's status until it is "AVAILABLE": at most 30 reads, each followed by a
// 2-second pause.
QCoro::Task<> asteaptaFotografieLinkedIn(QString urnImagine, QString cheie);

// The text in LinkedIn's commentary format: reserved characters escaped, hashtags marked.
QString textLinkedIn(const QString &text);
