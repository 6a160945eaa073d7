#pragma once

#include <QString>

// Holds one file for a read-change-write against every other writer of it: the threads of this
// process and the other processes of the application (the normal and the work build share
// businesses and run at once). A writer that reads the file, merges its own entries in and
// writes the whole back would otherwise drop what another wrote in between.
//
// Between processes the hold is an flock on a lock file beside the file, "." + its name +
// ".lacat", that is made on first use and never removed: the file itself is replaced by a rename
// at every write, which would take a lock on it along, and a lock file removed could be taken
// by two writers at once (one on the old file, one on a new one). Between the threads of one
// process a mutex does the same, since an flock belongs to one open file. The same thread may take
// the same file again while it holds it.
//
// Waits for as long as another holds the file: never take it on the window's thread. Where the
// folder cannot hold the lock file (it does not exist yet, it cannot be written, something else
// stands at the name), only the threads of this process are kept apart; the write that follows
// meets the same folder and says so itself.
class LacatFisier
{
public:
    explicit LacatFisier(const QString &fisier);
    ~LacatFisier();
    LacatFisier(LacatFisier &&altul) noexcept;
    LacatFisier(const LacatFisier &) = delete;
    LacatFisier &operator=(const LacatFisier &) = delete;
    LacatFisier &operator=(LacatFisier &&) = delete;

    // The lock file of `fisier`.
    static QString cale(const QString &fisier);

    struct Stare;

private:
    Stare *m_stare = nullptr;
};
