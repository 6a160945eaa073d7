// The help search runs on every keystroke over the whole guide. This measures it on a guide of
// 200 sections, one keystroke at a time through a typed query, against its floor: the same
// words looked up with QString::contains in section texts folded beforehand, with the query
// already folded. For scale it also shows the cost of folding every section on every keystroke.
#include "help/ghidajutor.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace {

// The outer loop writes 20 chapters and the inner one 10 sections in each, which gives the 200
// sections. The text repeats from section to section with only the numbers changing, so a word
// from the body occurs in all of them. Diacritics, emoji and joined emoji sequences are there so
// that folding works on more than plain ASCII.
QString ghidMare()
{
    QString text = QStringLiteral("Ghid de probă\n---\n");
    for (int c = 0; c < 20; ++c) {
        text += QStringLiteral("## %1. Capitolul %1 despre programări și conturi 📅\n").arg(c + 1);
        for (int s = 0; s < 10; ++s) {
            text += QStringLiteral("### Secțiunea %1 · Facebook și Instagram 🇷🇴\n").arg(s + 1);
            text += QStringLiteral("Alege data și ora postării, apoi apasă **Programează**; postarea pleacă de pe "
                                   "server chiar dacă aplicația este închisă 👍🏽. Țara contului și fusul orar se "
                                   "iau din setările firmei 👩‍👩‍👧.\n");
            text += QStringLiteral("- Cheile proprii stau în seiful aplicației, criptate.\n");
            text += QStringLiteral("1. Deschide postarea din calendar și verifică textul pe fiecare rețea.\n\n");
        }
    }
    return text;
}

// Median time in microseconds of one call to lucru. runde must be at least 1, since the middle
// element is read unconditionally; with 3 runs it is the second smallest.
double medianaAjutor(int runde, const std::function<void()> &lucru)
{
    std::vector<double> timpi;
    for (int i = 0; i < runde; ++i) {
        QElapsedTimer ceas;
        ceas.start();
        lucru();
        timpi.push_back(double(ceas.nsecsElapsed()) / 1e3);
    }
    std::sort(timpi.begin(), timpi.end());
    return timpi[timpi.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    const GhidAjutor ghid = GhidAjutor::dinText(ghidMare());
    QStringList texte; // what each section is searched in, as written
    for (const GhidAjutor::Capitol &c : ghid.capitole()) {
        for (const GhidAjutor::Sectiune &s : c.sectiuni) {
            // A section without a title of its own contributes an empty string here.
            QStringList parti{c.titlu, s.titlu.value_or(QString())};
            for (const GhidAjutor::Bloc &b : s.blocuri)
                parti << b.text;
            // Joining with a space keeps the end of one part from forming a false word with the
            // start of the next.
            texte << parti.join(u' ');
        }
    }
    QStringList pliate;
    for (const QString &t : std::as_const(texte))
        pliate << Text::cheieComparare(t);

    const QString tastat = QStringLiteral("Programează țara seif");
    QStringList apasari;
    // Starting at 1 leaves out the empty query; the prefixes run from "P" to the full text, 21 in
    // all.
    for (qsizetype i = 1; i <= tastat.size(); ++i)
        apasari << tastat.left(i);

    // Sums the matches of all three searches, warm-up included. Printing it at the end keeps the
    // timed work from being optimised away.
    qsizetype gasite = 0;
    auto cautarea = [&] {
        for (const QString &q : std::as_const(apasari))
            gasite += ghid.cauta(q).size();
    };
    auto podeaua = [&] {
        for (const QString &q : std::as_const(apasari)) {
            // Folding and splitting the query is timed, once per keystroke; only the sections were
            // folded beforehand.
            const QStringList cuvinte = Text::cheieComparare(q).split(u' ', Qt::SkipEmptyParts);
            for (const QString &p : std::as_const(pliate)) {
                // A query with no words matches nothing.
                bool toate = !cuvinte.isEmpty();
                for (const QString &c : cuvinte)
                    toate = toate && p.contains(c);
                gasite += toate;
            }
        }
    };
    auto pliereLaFiecareTasta = [&] {
        for (const QString &q : std::as_const(apasari)) {
            const QStringList cuvinte = Text::cheieComparare(q).split(u' ', Qt::SkipEmptyParts);
            for (const QString &t : std::as_const(texte)) {
                // The only difference from the floor: the section is folded again for each
                // keystroke.
                const QString p = Text::cheieComparare(t);
                bool toate = !cuvinte.isEmpty();
                for (const QString &c : cuvinte)
                    toate = toate && p.contains(c);
                gasite += toate;
            }
        }
    };

    // Warm-up, then alternating rounds so both see the same machine.
    cautarea();
    podeaua();
    std::vector<double> a, b;
    for (int r = 0; r < 15; ++r) {
        // Each sample is the median of 3 passes over the whole typed query, and 15 samples are
        // kept for each side.
        a.push_back(medianaAjutor(3, cautarea));
        b.push_back(medianaAjutor(3, podeaua));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // A sample covers all the prefixes, so dividing by their number gives an average per
    // keystroke, not the slowest one.
    const double cautare = a[a.size() / 2] / apasari.size();
    const double podea = b[b.size() / 2] / apasari.size();
    // Timed once, outside the alternating rounds; it affects neither the ratio nor the exit code.
    const double naiv = medianaAjutor(3, pliereLaFiecareTasta) / apasari.size();
    std::printf("ajutor: %lld secțiuni, %lld apăsări\n", qlonglong(pliate.size()), qlonglong(apasari.size()));
    std::printf("  căutare per apăsare:              %8.1f µs\n", cautare);
    std::printf("  podea (contains pe text pliat):   %8.1f µs\n", podea);
    std::printf("  raport:                           %8.2f× (țintă ≤ 2×)\n", cautare / podea);
    std::printf("  pliere a tuturor secțiunilor:     %8.1f µs (doar pentru comparație)\n", naiv);
    std::printf("  (%lld potriviri)\n", qlonglong(gasite));
    // The exit code carries the target: 30 µs over a floor of 20 µs is 1.5 and returns 0, while 50
    // µs over 20 µs is 2.5 and returns 1.
    return cautare / podea <= 2.0 ? 0 : 1;
}
