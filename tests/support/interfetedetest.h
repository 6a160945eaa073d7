#pragma once

#include <QByteArray>
#include <QUrl>

// Points the own server and every network interface at one loopback address.
inline void toateInterfeteleSpre(const QUrl &adresa)
{
    const QByteArray text = adresa.toString().toUtf8();
    for (const char *variabila : {"CORVALINA_SERVER", "CORVALINA_YOUTUBE", "CORVALINA_GOOGLE_CONTURI",
                                  "CORVALINA_GOOGLE_PROFILURI", "CORVALINA_LINKEDIN", "CORVALINA_FACEBOOK",
                                  "CORVALINA_INSTAGRAM", "CORVALINA_THREADS", "CORVALINA_TIKTOK"})
        qputenv(variabila, text);
}
