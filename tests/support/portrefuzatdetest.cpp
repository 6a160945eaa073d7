/*
 * Holds a loopback port by binding a socket to it and not listening. The port number is left at 0,
 * so the system picks a free one and getsockname reports which; the destructor closes the socket
 * and gives it back.
 */
#include "portrefuzatdetest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

PortRefuzatDeTest::PortRefuzatDeTest()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresa{};
    adresa.sin_family = AF_INET;
    adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lungime = sizeof adresa;
    if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&adresa), sizeof adresa) == 0
        && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&adresa), &lungime) == 0)
        m_port = ntohs(adresa.sin_port);
}

PortRefuzatDeTest::~PortRefuzatDeTest()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray PortRefuzatDeTest::adresa() const
{
    return "http://127.0.0.1:" + QByteArray::number(m_port);
}
