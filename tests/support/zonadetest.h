#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Sets the process's time zone for one test and puts the one before back when it goes.
class ZonaDeTest
{
public:
    explicit ZonaDeTest(const QByteArray &zona)
        : m_avea(qEnvironmentVariableIsSet("TZ"))
        , m_inainte(qgetenv("TZ"))
    {
        schimba(zona);
    }
    ~ZonaDeTest()
    {
        if (m_avea)
            qputenv("TZ", m_inainte);
        else
            qunsetenv("TZ");
        tzset();
    }
    ZonaDeTest(const ZonaDeTest &) = delete;
    ZonaDeTest &operator=(const ZonaDeTest &) = delete;

    static void schimba(const QByteArray &zona)
    {
        qputenv("TZ", zona);
        tzset();
    }

private:
    bool m_avea;
    QByteArray m_inainte;
};
