#pragma once

#include <QByteArray>
#include <QFile>

// Whether a shared object whose file name starts with `biblioteca` (say "libpulse") is mapped into
// this process now: the modules opened on first use must not come with the program.
namespace BibliotecaDeTest {

inline bool incarcata(const QByteArray &biblioteca)
{
    QFile harta(QStringLiteral("/proc/self/maps"));
    if (!harta.open(QIODevice::ReadOnly))
        return false;
    return harta.readAll().contains("/" + biblioteca + ".so");
}

} // namespace BibliotecaDeTest
