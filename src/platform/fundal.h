#pragma once

#include <QString>
#include <QThreadPool>

#include <functional>

// The application's own background threads.
namespace Fundal {

// The pool of the long background tasks (campaign scans, film work, freeing large values). Qt's
// raster painter splits some paints across QThreadPool::globalInstance() and waits for the parts:
// on a pool of their own, those tasks never make a paint wait behind them.
QThreadPool &fire();

// One thread for the read-change-writes of a business's files asked for on the window's thread (a
// tick in the calendar, the editor's save, a publication's marks): each waits there, not on the
// window, while another program of the application holds the file, and they reach the disk one
// after another in the order they were asked for.
QThreadPool &randul();

// Writes of one file run one at a time, in the order they were asked for, on a thread of their
// own. A write asked for while an earlier one of the same file still waits to start takes its
// place: every write carries the file's whole new state, so the latest one is all that must reach
// the disk. `scriere` reports its own failures; what it throws is dropped.
void scrieInOrdine(const QString &fisier, std::function<void()> scriere);
// Returns once no write of `fisier` is waiting or running.
void asteaptaScrierile(const QString &fisier);
// The same for every file; also done as the application object goes away, so nothing asked for
// before the quit is lost.
void asteaptaToateScrierile();

} // namespace Fundal
