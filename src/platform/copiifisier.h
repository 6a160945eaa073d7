#pragma once

#include "platform/eliberare.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QThread>
#include <functional>
#include <optional>
#include <utility>

namespace CopiiFisiere {

// Runs `lucru` on the one thread that decodes the application's large files and waits for it;
// what it throws goes on to the caller. Years of records decoded on whichever thread asked would
// leave each of those threads' heaps holding their size after they are freed; decoded on one
// thread, they reuse one heap. Never call it from `lucru` itself.
void peFirulDecodarii(const std::function<void()> &lucru);

} // namespace CopiiFisiere

// The decoded value of a file the application keeps growing (the published-posts log, the post
// figures), one per version of the file: readers that ask while another still holds the value of
// the file as it stands share that one instead of decoding a copy each. `T` is an implicitly
// shared Qt container, so a reader's copy shares its data. Nothing is kept for a value nobody else
// holds any more: it is let go at the next read, off the window's thread.
template<typename T>
class CopiiFisier
{
public:
    // The value of the file's bytes; none when they do not decode.
    using Decodare = std::function<std::optional<T>(const QByteArray &continut)>;

    explicit CopiiFisier(Decodare decodeaza)
        : m_decodeaza(std::move(decodeaza))
    {
    }

    // The value of the file at `cale` as it stands; an empty value for a file that is missing,
    // cannot be read or does not decode.
    T citeste(const QString &cale)
    {
        // One read at a time: readers that come together wait for the first one's value.
        QMutexLocker blocare(&m_mutex);
        lasaNefolosite();
        const std::optional<Fisiere::Versiune> inainte = Fisiere::versiune(cale);
        if (!inainte)
            return T{};
        if (const auto gasita = m_copii.constFind(cale); gasita != m_copii.cend() && gasita->versiune == *inainte)
            return gasita->valoare;
        T valoare;
        CopiiFisiere::peFirulDecodarii([&] {
            try {
                if (const std::optional<QByteArray> date = Fisiere::citeste(cale, Fisiere::faraLimita))
                    if (std::optional<T> decodat = m_decodeaza(*date))
                        valoare = std::move(*decodat);
            } catch (const Eroare &) {
            }
        });
        // Shared only when the file did not change while it was read and its times lie well in
        // the past, so that a later write in the same tick cannot pass for this version.
        if (inainte->asezata() && Fisiere::versiune(cale) == inainte)
            m_copii.insert(cale, Copie{*inainte, valoare});
        return valoare;
    }

private:
    struct Copie
    {
        Fisiere::Versiune versiune;
        T valoare;
    };

    // Drops the values only this cache still holds, and those of files changed since.
    void lasaNefolosite()
    {
        for (auto it = m_copii.begin(); it != m_copii.end();) {
            if (!it->valoare.isDetached()) {
                ++it;
                continue;
            }
            T valoare = std::move(it->valoare);
            it = m_copii.erase(it);
            if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
                Eliberare::inFundal(std::move(valoare));
        }
    }

    Decodare m_decodeaza;
    QMutex m_mutex;
    QHash<QString, Copie> m_copii;
};
