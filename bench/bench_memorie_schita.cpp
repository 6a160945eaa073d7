// The memory a photo or a film holds while it is in the draft, and whether it comes back once it
// leaves: the resident size of the process with the editor on screen before the media is added,
// with it (prepared, shown, the film playing), and 5 s after it is removed, for a 12-megapixel
// photo and for a 20 s 1080p film. The aim: back within 30 MB of before.

#include "editorbanc.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Resident size in MB, with the part of it that is memory of the process's own (not pages of
// the program's and its libraries' files, which a library loaded on first use adds for good),
// and the peak resident size, from the kernel's view of this process.
struct RezidentSchita {
    double total = 0, anonim = 0, varf = 0;
};

RezidentSchita rezidentMemorieSchita()
{
    RezidentSchita r;
    QFile stare(QStringLiteral("/proc/self/status"));
    if (!stare.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray &linie : stare.readAll().split('\n')) {
        const auto valoare = [&linie] {
            return linie.mid(linie.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024;
        };
        if (linie.startsWith("VmRSS:"))
            r.total = valoare();
        else if (linie.startsWith("RssAnon:"))
            r.anonim = valoare();
        else if (linie.startsWith("VmHWM:"))
            r.varf = valoare();
    }
    return r;
}

struct MasuraMemorieSchita {
    RezidentSchita inainte, cu, dupa;
};

MasuraMemorieSchita masoaraMedia(Banc::Editor &editor, const QString &fisier, const std::function<bool()> &gata)
{
    MasuraMemorieSchita m;
    Banc::ruleazaBucla(2000);
    m.inainte = rezidentMemorieSchita();
    editor.schita.adaugaFisier(fisier, false, false, {}, std::nullopt);
    if (!Banc::asteaptaSa(gata))
        std::printf("  (the media was not ready within a minute)\n");
    // Shown and, for a film, playing for a while.
    Banc::ruleazaBucla(3000);
    m.cu = rezidentMemorieSchita();
    editor.schita.stergeMaterialul();
    Banc::ruleazaBucla(5000);
    m.dupa = rezidentMemorieSchita();
    return m;
}

void scrieMasuraMemorieSchita(const char *ce, const MasuraMemorieSchita &m)
{
    std::printf("  %-17s before %6.1f MB, with %6.1f MB, 5 s after removing %6.1f MB: %+6.1f MB (aim: at most +30)\n", ce,
                m.inainte.total, m.cu.total, m.dupa.total, m.dupa.total - m.inainte.total);
    std::printf("  %-17s          %6.1f MB       %6.1f MB                    %6.1f MB: %+6.1f MB of the process's own\n", "",
                m.inainte.anonim, m.cu.anonim, m.dupa.anonim, m.dupa.anonim - m.inainte.anonim);
    std::printf("  %-17s peak so far %.1f MB\n", "", m.cu.varf);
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

    // Twice each: the first time also loads the photo and film libraries for good, the second
    // shows what a photo or a film leaves behind once they are there.
    for (const char *tura : {"first", "again"}) {
        std::printf("%s:\n", tura);
        scrieMasuraMemorieSchita("12 MP photo:", masoaraMedia(editor, foto, [&] {
                                     const QList<FotoSchita> fotografii = editor.schita.listaFotografii();
                                     return !fotografii.isEmpty() && fotografii.first().pregatitaSiDecupata();
                                 }));
        scrieMasuraMemorieSchita("20 s 1080p film:", masoaraMedia(editor, film, [&] {
                                     return editor.schita.video() && !editor.schita.seIncarca() &&
                                            editor.schita.playerPrevizualizare() &&
                                            !editor.schita.playerPrevizualizare()->cadru().isNull();
                                 }));
    }
    return 0;
}
