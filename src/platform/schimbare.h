#pragma once

// Writes `valoare` into `camp` when it differs; true when it did, so that the owner announces a
// change only when there is one.
template<typename T>
bool schimba(T &camp, const T &valoare)
{
    if (camp == valoare)
        return false;
    camp = valoare;
    return true;
}
