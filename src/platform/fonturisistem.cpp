#include "platform/fonturisistem.h"

#include "platform/fundal.h"

#include <dlfcn.h>

void FonturiSistem::citesteConfigurareaInFundal()
{
    // The library comes with Qt's own dependencies; looked up rather than linked, so a build on a
    // platform that draws its text without it loses nothing.
    using Initializare = int (*)();
    const auto initializeaza = reinterpret_cast<Initializare>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!initializeaza)
        return;
    // The library keeps one configuration for the process and makes its loading safe to race:
    // a thread that finds it loaded meanwhile only drops its own copy.
    Fundal::fire().start([initializeaza] { initializeaza(); });
}
