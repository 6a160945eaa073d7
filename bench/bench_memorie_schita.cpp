// The memory a photo or a film holds while it is in the draft, and whether it comes back once it
// leaves: the resident size of the process with the editor on screen before the media is added,
// with it (prepared, shown, the film playing), and 5 s after it is removed, for a 12-megapixel
// photo and for a 20 s 1080p film. The aim: back within 30 MB of before.

#include "editorbanc.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Resident and peak resident size in MB, from the kernel's view of this process.
std::pair<double, double> rezidentMemorieSchita()
{
    QFile stare(QStringLiteral("/proc/self/status"));
    if (!stare.open(QIODevice::ReadOnly))
        return {0, 0};
    double rss = 0, varf = 0;
    for (const QByteArray &linie : stare.readAll().split('\n')) {
        const auto valoare = [&linie] { return linie.mid(6).trimmed().split(' ').first().toDouble() / 1024; };
        if (linie.startsWith("VmRSS:"))
            rss = valoare();
        else if (linie.startsWith("VmHWM:"))
            varf = valoare();
    }
    return {rss, varf};
}

struct MasuraMemorieSchita {
    double inainte = 0, cu = 0, varf = 0, dupa = 0;
};

MasuraMemorieSchita masoaraMedia(Banc::Editor &editor, const QString &fisier, const std::function<bool()> &gata)
{
    MasuraMemorieSchita m;
    Banc::ruleazaBucla(2000);
    m.inainte = rezidentMemorieSchita().first;
    editor.schita.adaugaFisier(fisier, false, false, {}, std::nullopt);
    if (!Banc::asteaptaSa(gata))
        std::printf("  (the media was not ready within a minute)\n");
    // Shown and, for a film, playing for a while.
    Banc::ruleazaBucla(3000);
    std::tie(m.cu, m.varf) = rezidentMemorieSchita();
    editor.schita.stergeMaterialul();
    Banc::ruleazaBucla(5000);
    m.dupa = rezidentMemorieSchita().first;
    return m;
}

void scrieMasuraMemorieSchita(const char *ce, const MasuraMemorieSchita &m)
{
    std::printf("  %-22s before %6.1f MB, with %6.1f MB, 5 s after removing %6.1f MB: %+6.1f MB (aim: at most +30)\n", ce,
                m.inainte, m.cu, m.dupa, m.dupa - m.inainte);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir radacina;
    Banc::mediuEditor(radacina.path());
    QApplication aplicatie(argc, argv);
    Banc::pregatesteEditor(radacina.path());

    const QString foto = radacina.filePath(QStringLiteral("prăjituri-🍰.jpg"));
    if (!Banc::fotografieBanc(4000, 3000, 1).save(foto, "JPEG", 92)) {
        std::printf("could not write the test photo\n");
        return 1;
    }
    const QString film = Banc::filmEditor(radacina.path());
    if (film.isEmpty())
        return 1;

    Banc::Editor editor;
    std::printf("resident size of the process with the editor on screen (1280x819, five networks), in MB\n");

    const MasuraMemorieSchita fotografie = masoaraMedia(editor, foto, [&] {
        const QList<FotoSchita> fotografii = editor.schita.listaFotografii();
        return !fotografii.isEmpty() && fotografii.first().pregatitaSiDecupata();
    });
    scrieMasuraMemorieSchita("12 MP photo:", fotografie);
    const MasuraMemorieSchita filmul = masoaraMedia(editor, film, [&] {
        return editor.schita.video() && !editor.schita.seIncarca() && editor.schita.playerPrevizualizare() &&
               !editor.schita.playerPrevizualizare()->cadru().isNull();
    });
    scrieMasuraMemorieSchita("20 s 1080p film:", filmul);
    std::printf("  peak with the film: %.1f MB\n", filmul.varf);
    return 0;
}
