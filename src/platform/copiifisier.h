#pragma once

#include "platform/eliberare.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QString>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace CopiiFisiere {

// Runs `lucru` on the one thread that decodes the application's large files and waits for it;
// what it throws goes on to the caller. Years of records decoded on whichever thread asked would
// leave each of those threads' heaps holding their size after they are freed; decoded on one
// thread, they reuse one heap. Never call it from `lucru` itself.
void peFirulDecodarii(const std::function<void()> &lucru);

// Runs `lucru` on the application's main thread after `ms` milliseconds, from whichever thread
// asks; nothing without an application.
void maiTarziu(int ms, std::function<void()> lucru);

} // namespace CopiiFisiere

// The decoded value of a file the application keeps growing (the published-posts log, the post
// figures), one per version of the file: readers that ask while another still holds the value of
// the file as it stands share that one instead of decoding a copy each. `T` is an implicitly
// shared Qt container, so a reader's copy shares its data. Nothing is kept for a value nobody else
// holds any more: a look every few seconds lets it go, off the window's thread, and the memory it
// held goes back to the system.
template<typename T>
class CopiiFisier
{
public:
    // The value of the file at the path, read by the decoder itself a piece at a time, on the
    // decoding thread; none when it does not decode. It may throw Eroare for a file it cannot read.
    using Decodare = std::function<std::optional<T>(const QString &cale)>;

    explicit CopiiFisier(Decodare decodeaza)
        : m_decodeaza(std::move(decodeaza))
    {
    }

    // The value of the file at `cale` as it stands; an empty value for a file that is missing,
    // cannot be read or does not decode.
    T citeste(const QString &cale)
    {
        // One read of a file at a time: readers of that file that come together wait for the first
        // one's value. A reader of another file never waits for it, however long it takes.
        std::shared_ptr<QMutex> cititor;
        {
            QMutexLocker blocare(&m_mutex);
            lasaNefolosite();
            Citire &citire = m_inCitire[cale];
            if (!citire.mutex)
                citire.mutex = std::make_shared<QMutex>();
            ++citire.cititori;
            cititor = citire.mutex;
        }
        const auto gata = qScopeGuard([this, &cale] {
            QMutexLocker blocare(&m_mutex);
            if (const auto it = m_inCitire.find(cale); it != m_inCitire.end() && --it->cititori == 0)
                m_inCitire.erase(it);
        });
        QMutexLocker blocareFisier(cititor.get());
        const std::optional<Fisiere::Versiune> inainte = Fisiere::versiune(cale);
        if (!inainte)
            return T{};
        {
            QMutexLocker blocare(&m_mutex);
            if (const auto gasita = m_copii.constFind(cale); gasita != m_copii.cend() && gasita->versiune == *inainte)
                return gasita->valoare;
        }
        T valoare;
        try {
            if (std::optional<T> decodat = m_decodeaza(cale))
                valoare = std::move(*decodat);
        } catch (const Eroare &) {
        }
        // Shared only when the file did not change while it was read and its times lie well in
        // the past, so that a later write in the same tick cannot pass for this version.
        if (inainte->asezata() && Fisiere::versiune(cale) == inainte) {
            QMutexLocker blocare(&m_mutex);
            m_copii.insert(cale, Copie{*inainte, valoare});
            urmatoareaPrivire();
        }
        return valoare;
    }

private:
    struct Copie
    {
        Fisiere::Versiune versiune;
        T valoare;
    };

    // Drops the values only this cache still holds, and those of files changed since; true when
    // one went.
    bool lasaNefolosite()
    {
        bool lasat = false;
        for (auto it = m_copii.begin(); it != m_copii.end();) {
            if (!it->valoare.isDetached()) {
                ++it;
                continue;
            }
            T valoare = std::move(it->valoare);
            it = m_copii.erase(it);
            lasat = true;
            if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
                Eliberare::inFundal(std::move(valoare));
        }
        return lasat;
    }

    // While values are kept, a look every few seconds drops those whose last reader let go.
    void urmatoareaPrivire()
    {
        if (m_privireInCurs)
            return;
        m_privireInCurs = true;
        CopiiFisiere::maiTarziu(2000, [this] { priveste(); });
    }

    void priveste()
    {
        // The window never waits for a read in progress: the look comes again later.
        if (!m_mutex.tryLock()) {
            CopiiFisiere::maiTarziu(2000, [this] { priveste(); });
            return;
        }
        m_privireInCurs = false;
        if (lasaNefolosite())
            Eliberare::dupaEliberareMare();
        if (!m_copii.isEmpty())
            urmatoareaPrivire();
        m_mutex.unlock();
    }

    // The readers of one file, who take its lock in turn.
    struct Citire
    {
        std::shared_ptr<QMutex> mutex;
        int cititori = 0;
    };

    Decodare m_decodeaza;
    // Held only while the lists below change, never across a read.
    QMutex m_mutex;
    QHash<QString, Copie> m_copii;
    QHash<QString, Citire> m_inCitire;
    bool m_privireInCurs = false;
};
