#pragma once

#include <functional>

// The account actions the root view hands to a business page, run from its account menu.
struct MeniuCont
{
    std::function<void()> iesire;
    std::function<void()> schimbare;
    std::function<void()> adaugare;
    std::function<void()> stergere;
};
