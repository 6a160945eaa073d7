#pragma once

#include <QLibrary>
#include <QString>

#include <functional>

// Parts of the program that bring many shared objects of their own (the codec libraries, the
// sound and picture players) are built as modules and opened at run time, so the start never
// waits for them: the first time they are needed, or for the codecs' module, in the background
// once the window is up (see modulmedia.h).
namespace IncarcareModul {

struct Deschis {
    QFunctionPointer intrare = nullptr; // null when no copy of the module could be used
    QString motiv;                      // why, in Romanian words fit for a sentence
};

// Opens the module, looking beside the program first (the programs and their modules are built and
// shipped together), then where the build put it (tests and benchmarks live in folders of their
// own), and resolves `functie` in it. `accepta` tells whether that entry point is of this build's
// interface; a copy it refuses is passed over. The module stays loaded for the life of the process:
// the libraries it brings keep threads and global state. Safe from any thread.
Deschis deschide(const QString &caleConstruire, const char *functie,
                 const std::function<bool(QFunctionPointer)> &accepta);

// A module's interface, from an entry point `const Interfata *functie(int versiune)` that gives
// null for a version it does not serve.
template <typename Interfata>
struct InterfataDeschisa {
    const Interfata *interfata = nullptr; // null when no copy of the module gives this version
    QString motiv;
};

template <typename Interfata>
InterfataDeschisa<Interfata> deschideInterfata(const QString &caleConstruire, const char *functie, int versiune)
{
    const Interfata *gasita = nullptr;
    const Deschis deschis = deschide(caleConstruire, functie, [&gasita, versiune](QFunctionPointer intrare) {
        gasita = reinterpret_cast<const Interfata *(*)(int)>(intrare)(versiune);
        return gasita != nullptr;
    });
    return {deschis.intrare ? gasita : nullptr, deschis.motiv};
}

} // namespace IncarcareModul
