#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest/QTest>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe put where a file is expected, and a guard for the reads that must not wait on it.
namespace TeavaDeTest {

inline void puneTeava(const QString &cale)
{
    QCOMPARE(::mkfifo(QFile::encodeName(cale).constData(), 0600), 0);
}

// The table of what has no end to read up to in place of a file: a pipe without a writer and a
// link to /dev/zero; `puneFaraSfarsit` makes the row's kind at a path.
inline void randuriFaraSfarsit()
{
    QTest::addColumn<QString>("fel");
    QTest::newRow("țeavă fără scriitor") << QStringLiteral("teava");
    QTest::newRow("legătură la /dev/zero") << QStringLiteral("zero");
}

inline void puneFaraSfarsit(const QString &fel, const QString &cale)
{
    if (fel == QLatin1String("teava"))
        puneTeava(cale);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), cale));
}

inline bool esteTeava(const QString &cale)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(cale).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Runs `lucru` on a thread of its own; true when it ends within ten seconds. The bound only keeps a
// reader that waits for ever from hanging the whole run: past it, `deblocheaza` is called until
// `lucru` ends, and false is given.
template<typename Lucru, typename Deblocare>
bool seTermina(Lucru lucru, Deblocare deblocheaza)
{
    std::packaged_task<void()> sarcina(std::move(lucru));
    std::future<void> gata = sarcina.get_future();
    std::thread fir(std::move(sarcina));
    const bool laTimp = gata.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    while (gata.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
        deblocheaza();
    fir.join();
    gata.get();
    return laTimp;
}

// What sends on a reader that waits on one of the pipes at `tevi`: each is opened for writing and
// closed.
inline auto scriePeTevi(const QStringList &tevi)
{
    return [tevi] {
        for (const QString &teava : tevi) {
            const int fd = ::open(QFile::encodeName(teava).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    };
}

template<typename Lucru>
bool seTermina(Lucru lucru, const QStringList &tevi)
{
    return seTermina(std::move(lucru), scriePeTevi(tevi));
}

// The same with `lucru` on the calling thread, for work on objects of that thread: another thread
// watches the bound and sends on what waits on the pipes at `tevi`.
template<typename Lucru>
bool seTerminaAici(Lucru lucru, const QStringList &tevi)
{
    std::promise<void> gata;
    std::future<void> terminat = gata.get_future();
    bool depasit = false;
    std::thread paza([&] {
        if (terminat.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            return;
        depasit = true;
        const auto deblocheaza = scriePeTevi(tevi);
        while (terminat.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
            deblocheaza();
    });
    struct Sfarsit
    {
        std::promise<void> &gata;
        std::thread &paza;
        ~Sfarsit()
        {
            gata.set_value();
            paza.join();
        }
    };
    {
        Sfarsit sfarsit{gata, paza};
        lucru();
    }
    return !depasit;
}

} // namespace TeavaDeTest
