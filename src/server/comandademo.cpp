/*
 * Subscribes to the demo command on the session bus and re-emits the map it carries as `primita`.
 */
#include "server/comandademo.h"

#include "server/demo.h"

#include <QDBusConnection>
#include <QDBusMetaType>

ComandaDemo &ComandaDemo::instanta()
{
    static ComandaDemo *c = new ComandaDemo();
    return *c;
}

bool ComandaDemo::porneste()
{
    if (!Demo::esteDemo())
        return false;
    if (m_asculta)
        return true;
    // Registered before connecting, so that Qt can match the slot's map parameter to the signal's
    // arguments.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const QString nume = Demo::comanda();
    const qsizetype punct = nume.lastIndexOf(QLatin1Char('.'));
    // A name `a.b.C` splits into interface `a.b` and member `C`. The empty service and path accept
    // any sender.
    m_asculta = QDBusConnection::sessionBus().connect(QString(), QString(), nume.left(punct), nume.mid(punct + 1), this,
                                                      SLOT(laSemnal(QMap<QString, QString>)));
    return m_asculta;
}

int ComandaDemo::pauzaMs(const QMap<QString, QString> &comanda)
{
    bool bun = false;
    const QString text = comanda.value(QStringLiteral("pauza"));
    // "1.5" gives 1500 ms; " 1.5", "-1" and a missing entry all give 2000.
    const double secunde = text.trimmed() == text ? QLocale::c().toDouble(text, &bun) : 0.0;
    if (!bun || secunde < 0)
        return 2000;
    return int(secunde * 1000);
}

void ComandaDemo::laSemnal(const QMap<QString, QString> &comanda)
{
    emit primita(comanda);
}

#include "moc_comandademo.cpp"
