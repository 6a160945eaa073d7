#pragma once

#include "model/retea.h"
#include "server/seif.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QUrl>

// Points the own server and every network interface at one loopback address.
inline void toateInterfeteleSpre(const QUrl &adresa)
{
    const QByteArray text = adresa.toString().toUtf8();
    for (const char *variabila : {"CORVALINA_SERVER", "CORVALINA_YOUTUBE", "CORVALINA_GOOGLE_CONTURI",
                                  "CORVALINA_GOOGLE_PROFILURI", "CORVALINA_GOOGLE_REVIEWURI", "CORVALINA_LINKEDIN", "CORVALINA_FACEBOOK",
                                  "CORVALINA_INSTAGRAM", "CORVALINA_THREADS", "CORVALINA_TIKTOK",
                                  "CORVALINA_YOUTUBE_ANALYTICS", "CORVALINA_GOOGLE_PERFORMANTA"})
        qputenv(variabila, text);
}

// A business's stored key record for one network, as JSON (empty when there is none).
inline QJsonObject inregistrareDinSeif(const QUuid &firma, Retea retea)
{
    return QJsonDocument::fromJson(Seif::citeste(firma, retea).value_or(QByteArray())).object();
}

// Stores `inregistrare` as the business's key record for one network.
inline void scrieInSeif(const QUuid &firma, Retea retea, const QJsonObject &inregistrare)
{
    Seif::scrie(QJsonDocument(inregistrare).toJson(QJsonDocument::Compact), firma, retea);
}
