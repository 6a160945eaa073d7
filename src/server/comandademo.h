#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// The demo command: a signal on the session bus named by `Demo::comanda()` (interface: the name
// up to its last dot, member: the rest) carrying a map of texts. Other processes send it to steer
// the demo (which business, section or screen to show, a window capture). Only the demo build
// listens; the views that act on a command connect to `primita`.
class ComandaDemo : public QObject
{
    Q_OBJECT

public:
    static ComandaDemo &instanta();

    // Starts listening in the demo build. False in the other builds, or when the bus refused.
    bool porneste();
    bool asculta() const { return m_asculta; }

    // The pause before a capture: "pauza" in seconds (decimal point, no spaces), else 2 seconds.
    static int pauzaMs(const QMap<QString, QString> &comanda);

signals:
    void primita(const QMap<QString, QString> &comanda);

private slots:
    void laSemnal(const QMap<QString, QString> &comanda);

private:
    ComandaDemo() = default;
    bool m_asculta = false;
};
