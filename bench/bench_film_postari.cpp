// What a film in the draft costs the processor: the editor on screen with the film in its media
// box and five network previews, all playing at once, beside one decode of the same film at real
// time by the ffmpeg command line (`ffmpeg -re -i film -f null -`, the floor), and the same draft
// while the user is in another section (the screen gone, the draft and its players kept), which
// should cost next to nothing. Rounds alternate after a warm-up; CPU time of every thread of this
// process against that of the ffmpeg process, over the same stretch of wall time.

#include "editorbanc.h"

#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QTemporaryDir radacina;
    Banc::mediuEditor(radacina.path());
    QApplication aplicatie(argc, argv);
    Banc::pregatesteEditor(radacina.path());

    const QString film = Banc::filmEditor(radacina.path());
    if (film.isEmpty())
        return 1;

    Banc::Editor editor;
    editor.schita.adaugaFisier(film, false, false, {}, std::nullopt);
    if (!Banc::asteaptaSa([&] { return editor.schita.video() && !editor.schita.seIncarca(); })) {
        std::printf("the film did not load\n");
        return 1;
    }
    const int previzualizari = int(editor.schita.alese().size());

    // Each round lasts this long in wall time, whoever runs.
    constexpr int durata = 6000;
    auto procesor = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    auto copii = [] {
        rusage r{};
        getrusage(RUSAGE_CHILDREN, &r);
        const auto ms = [](const timeval &v) { return double(v.tv_sec) * 1e3 + double(v.tv_usec) / 1e3; };
        return ms(r.ru_utime) + ms(r.ru_stime);
    };

    std::vector<double> postari, altaSectiune, ffmpeg;
    auto masoara = [&](std::vector<double> *tinta, const std::function<void()> &lucru, bool dinCopii) {
        const double inainte = dinCopii ? copii() : procesor();
        lucru();
        const double dupa = dinCopii ? copii() : procesor();
        if (tinta)
            tinta->push_back((dupa - inainte) / durata * 100);
    };
    struct Runda {
        std::vector<double> *tinta;
        std::function<void()> lucru;
        bool dinCopii;
    };
    const std::vector<Runda> runde{
        {&postari,
         [&] {
             editor.arata();
             Banc::ruleazaBucla(durata);
         },
         false},
        {&altaSectiune,
         [&] {
             editor.ascunde();
             Banc::ruleazaBucla(durata);
         },
         false},
        {&ffmpeg,
         [&] {
             editor.ascunde();
             const QByteArray iesire = Banc::iesireProgram(
                 QStringLiteral("ffmpeg"), {"-hide_banner", "-nostdin", "-re", "-t", QString::number(durata / 1000.0),
                                            "-i", film, "-f", "null", "-"});
             if (iesire.isEmpty())
                 std::abort();
         },
         true},
    };
    // The warm-up, then alternating rounds, each starting one further along.
    for (const Runda &r : runde)
        masoara(nullptr, r.lucru, r.dinCopii);
    constexpr int numarRunde = 5;
    for (int i = 0; i < numarRunde; ++i) {
        for (std::size_t j = 0; j < runde.size(); ++j) {
            const Runda &r = runde[(std::size_t(i) + j) % runde.size()];
            masoara(r.tinta, r.lucru, r.dinCopii);
        }
    }

    const double pe = Banc::Concurent::mijloc(postari);
    const double alta = Banc::Concurent::mijloc(altaSectiune);
    const double cli = Banc::Concurent::mijloc(ffmpeg);
    std::printf("a 20 s 1920x1080 30 fps film in the draft; %d s rounds, one warm-up each, then median of %d alternating "
                "rounds; CPU time as %% of one core\n",
                durata / 1000, numarRunde);
    std::printf("  Postari on screen (media box + %d previews): %6.1f %%\n", previzualizari, pe);
    std::printf("  another section (draft kept):               %6.1f %%\n", alta);
    std::printf("  ffmpeg -re -i film -f null - (floor):       %6.1f %%\n", cli);
    std::printf("  Postari / floor: %.2f (aim: at most 1.5)\n", pe / cli);
    return 0;
}
