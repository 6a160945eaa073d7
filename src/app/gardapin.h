#pragma once

#include <QString>
#include <functional>
#include <optional>

// Counts wrong PINs in a row and holds the lock that follows five of them. There is one for the
// whole process, not one per pad: closing and reopening the pad, or switching accounts and back,
// must not hand out fresh tries.
class GardaPin
{
public:
    static constexpr int incercariPermise = 5;
    static constexpr qint64 durataBlocareMs = 30'000;

    static GardaPin &instanta();

    // Replaces the monotonic clock (milliseconds); tests move time by hand. Null restores it.
    void folosesteCeas(std::function<qint64()> ceas);

    // Whole seconds left of the lock, rounded up; nothing when digits are taken.
    std::optional<qint64> secundeRamase() const;
    // A wrong PIN. True when it was the last try allowed: the lock has started and the count is
    // back to zero.
    bool esec();
    // A right PIN ends the run of misses.
    void succes();
    int esecuri() const { return m_esecuri; }

    // Forgets misses and lock (tests only).
    void reseteaza();

    // "Prea multe încercări. Încearcă din nou în N secunde."
    static QString textBlocat(qint64 secunde);

private:
    GardaPin() = default;
    qint64 acum() const;

    std::function<qint64()> m_ceas;
    int m_esecuri = 0;
    std::optional<qint64> m_blocatPana;
};
