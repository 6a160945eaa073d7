#pragma once

// The post editor as a person has it on screen, for the benchmarks of its film and its memory
// (not a benchmark itself: the name does not start with "bench_"). Everything it writes lives
// under one temporary folder: settings, data, caches and the prepared copies of photos and films.

#include "bench_media.h"

#include "editor/schitapostare.h"
#include "editor/views/postarimacheta.h"
#include "model/firma.h"
#include "platform/eliberare.h"
#include "platform/setari.h"
#include "style/stilgrafit.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <memory>

namespace Banc {

// The settings, data, caches and temporary files of the process under `radacina`. Call before
// the application object exists.
inline void mediuEditor(const QString &radacina)
{
    for (const char *sub : {"config", "data", "cache", "tmp", "Principal"})
        QDir().mkpath(radacina + u'/' + QLatin1String(sub));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(radacina + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(radacina + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(radacina + QStringLiteral("/cache")));
    qputenv("TMPDIR", QFile::encodeName(radacina + QStringLiteral("/tmp")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// After the application object: what the application sets at its start (its look, the
// allocator's policy) and a main folder of its own.
inline void pregatesteEditor(const QString &radacina)
{
    Eliberare::stabilestePolitica();
    StilGrafit::instaleaza();
    Setari::instanta().seteaza(QStringLiteral("folderPrincipal"), radacina + QStringLiteral("/Principal"));
}

// The film of these benchmarks, 20 s of 1080p at 30 pictures a second as a phone would hand it
// over, written under `radacina`; empty, and said so, when ffmpeg cannot make it.
inline QString filmEditor(const QString &radacina)
{
    const QString cale = radacina + QStringLiteral("/tort-aniversar-🎂.mp4");
    if (ruleaza(QStringLiteral("ffmpeg"),
                {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t",
                 "20", "-pix_fmt", "yuv420p", "-c:v", "libx264", "-preset", "veryfast", "-crf", "20", cale}))
        return cale;
    std::printf("ffmpeg could not make the test film\n");
    return {};
}

// Lets the event loop run for `ms`.
inline void ruleazaBucla(int ms)
{
    QEventLoop bucla;
    QTimer::singleShot(ms, &bucla, &QEventLoop::quit);
    bucla.exec();
}

// Runs the event loop until `gata` holds, at most `ms`; whether it held.
template<typename Conditie>
bool asteaptaSa(Conditie gata, int ms = 60000)
{
    QElapsedTimer ceas;
    ceas.start();
    while (!gata()) {
        if (ceas.elapsed() > ms)
            return false;
        ruleazaBucla(20);
    }
    return true;
}

// The editor's screen for one business and its draft, at the size of the first start's window,
// with five networks that take films ticked: the media box and five previews show the media.
struct Editor {
    Firma firma{QStringLiteral("Cofetăria Dulce Țară 🇷🇴"), {}, QUuid::createUuid()};
    SchitaPostare schita;
    std::unique_ptr<PostariMacheta> ecran;

    Editor()
    {
        schita.setAlese({Retea::facebook, Retea::instagram, Retea::tiktok, Retea::linkedin, Retea::threads});
        arata();
    }

    // The user comes to Postări: the screen is made anew over the same draft, as the page does.
    void arata()
    {
        ecran = std::make_unique<PostariMacheta>(firma, schita);
        ecran->resize(1280, 819);
        ecran->show();
    }
    // The user goes to another section: the screen goes, the draft stays.
    void ascunde() { ecran.reset(); }
};

} // namespace Banc
