#pragma once

#include <QByteArray>
#include <QtGlobal>

// A loopback port bound without listening, for as long as this lives: a connection to it is refused,
// and no other program can take it meanwhile. A port taken from a server that listened and then closed
// is free for anyone at once, and a test program running beside could start its own server there
// and receive (and answer) a request meant to fail.
class PortRefuzatDeTest
{
public:
    PortRefuzatDeTest();
    ~PortRefuzatDeTest();
    PortRefuzatDeTest(const PortRefuzatDeTest &) = delete;
    PortRefuzatDeTest &operator=(const PortRefuzatDeTest &) = delete;

    // 0 when no port could be bound.
    quint16 port() const { return m_port; }
    // http://127.0.0.1:<port>
    QByteArray adresa() const;

private:
    int m_fd = -1;
    quint16 m_port = 0;
};
