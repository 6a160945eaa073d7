/*
 * Plays a film in a loop: a worker thread decodes pictures, sleeps until each is due and posts it
 * to the thread the object lives on. The public methods only change the flags in `Fir` under its
 * mutex, and the worker reads those flags before each picture. The picture, second and loop count
 * are written only in `primeste`, which runs through the queued call, so they need no lock.
 */
#include "platform/film/playerfilm.h"

#include "platform/film/decodorfilm.h"
#include "platform/film/film.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

using Ceas = std::chrono::steady_clock;

struct PlayerFilm::Fir {
    std::mutex mutex;
    std::condition_variable semnal;
    bool opreste = false;
    bool ruleaza = false;
    int privitori = 0;
    std::thread fir;

    // Call with `mutex` held, since it reads two fields that other threads change.
    bool decodeaza() const { return ruleaza && privitori > 0; }
};

PlayerFilm::PlayerFilm(QString fisier, QSize maxim, QObject *parinte)
    : QObject(parinte)
    , m_fisier(std::move(fisier))
    , m_fir(std::make_unique<Fir>())
{
    Fir *fir = m_fir.get();
    fir->fir = std::thread([this, fir, cale = m_fisier, maxim] {
        // Opened at the first picture somebody sees: a film only ever kept in a hidden section
        // holds no decoder.
        std::unique_ptr<Film::DecodorFilm> decodor;
        auto durataCadru = std::chrono::duration<double>(0);
        // A picture later than this is shown at once and the clock moves on from it, instead of
        // racing through the pictures that were missed (after a pause or a slow stretch).
        const auto intarziereMaxima = std::chrono::milliseconds(250);
        Ceas::time_point inceput = Ceas::now();
        double decalaj = 0;
        double ultima = 0;
        int ture = 0;
        bool cadreInTura = false;
        bool reia = true;

        for (;;) {
            {
                std::unique_lock blocare(fir->mutex);
                // Read before the wait, because afterwards the condition is true again and the
                // stop would go unnoticed.
                const bool eraOprit = !fir->decodeaza();
                fir->semnal.wait(blocare, [fir] { return fir->opreste || fir->decodeaza(); });
                if (fir->opreste)
                    return;
                reia = reia || eraOprit;
            }
            if (!decodor) {
                try {
                    decodor = std::make_unique<Film::DecodorFilm>(cale, maxim, 2);
                } catch (const std::exception &) {
                    // An exception leaving a thread function would end the program; returning
                    // keeps the thread joinable for the destructor.
                    return;
                }
                durataCadru = std::chrono::duration<double>(decodor->durataCadru());
            }
            std::optional<Film::DecodorFilm::CadruFilm> cadru;
            try {
                cadru = decodor->urmator();
            } catch (const std::exception &) {
                return;
            }
            if (!cadru) {
                // A film without a single picture would spin here for ever.
                if (!cadreInTura)
                    return;
                // The next round starts one picture length after the last one: with a last picture
                // at 9.96 s and 0.04 s per picture, the offset grows by 10 s, so timing runs on
                // across the seam.
                decalaj += ultima + durataCadru.count();
                ++ture;
                cadreInTura = false;
                try {
                    decodor->laInceput();
                } catch (const std::exception &) {
                    return;
                }
                continue;
            }
            cadreInTura = true;
            ultima = cadru->secunde;
            const double moment = decalaj + cadru->secunde;
            auto scadenta = inceput + std::chrono::duration_cast<Ceas::duration>(std::chrono::duration<double>(moment));
            if (reia || Ceas::now() - scadenta > intarziereMaxima) {
                // Moves the start so that this picture is due now: at moment 12 s the start
                // becomes 12 s ago, and a picture at 12.04 s follows 40 ms later.
                inceput = Ceas::now() - std::chrono::duration_cast<Ceas::duration>(std::chrono::duration<double>(moment));
                scadenta = Ceas::now();
                reia = false;
            }
            {
                std::unique_lock blocare(fir->mutex);
                // Only `opreste` cuts this wait short, so a picture already decoded is still
                // delivered after a pause.
                fir->semnal.wait_until(blocare, scadenta, [fir] { return fir->opreste; });
                if (fir->opreste)
                    return;
            }
            QMetaObject::invokeMethod(
                this, [this, imagine = std::move(cadru->imagine), secunda = cadru->secunde,
                       ture] { primeste(imagine, secunda, ture); },
                Qt::QueuedConnection);
        }
    });
}

PlayerFilm::~PlayerFilm()
{
    {
        std::lock_guard blocare(m_fir->mutex);
        // Set under the mutex so the worker cannot miss it between testing its condition and
        // falling asleep.
        m_fir->opreste = true;
    }
    m_fir->semnal.notify_all();
    // Must finish before the members go, as the worker uses `Fir` and `this`; it may wait for a
    // decode in progress.
    m_fir->fir.join();
}

bool PlayerFilm::ruleaza() const
{
    std::lock_guard blocare(m_fir->mutex);
    return m_fir->ruleaza;
}

void PlayerFilm::porneste()
{
    {
        std::lock_guard blocare(m_fir->mutex);
        m_fir->ruleaza = true;
    }
    m_fir->semnal.notify_all();
}

void PlayerFilm::pauza()
{
    std::lock_guard blocare(m_fir->mutex);
    // Needs no notify: the worker sees the change on its next pass.
    m_fir->ruleaza = false;
}

void PlayerFilm::adaugaPrivitor()
{
    {
        std::lock_guard blocare(m_fir->mutex);
        ++m_fir->privitori;
    }
    m_fir->semnal.notify_all();
}

void PlayerFilm::scoatePrivitor()
{
    std::lock_guard blocare(m_fir->mutex);
    // Stops at zero, so a surplus call cannot cancel a later viewer.
    m_fir->privitori = std::max(0, m_fir->privitori - 1);
}

int PlayerFilm::privitori() const
{
    std::lock_guard blocare(m_fir->mutex);
    return m_fir->privitori;
}

void PlayerFilm::primeste(const QImage &cadru, double secunda, int ture)
{
    m_cadru = cadru;
    m_secunda = secunda;
    m_ture = ture;
    // Emitted last, so slots read values that belong to the same picture.
    emit cadruSchimbat();
}

#include "moc_playerfilm.cpp"
