/*
 * Holds the rules a campaign calendar is drawn by: reading colours, grouping and sorting posts,
 * wording states and titles, and working out the sizes of weeks, bands and post columns. The
 * functions keep no changing state; campaigns, server jobs and the current time come in as
 * arguments, so the same input gives the same picture. States are found by matching a post to its
 * server job through the id that scheduling gives it. Weeks are lists of seven days starting on
 * Monday, and the geometry functions measure campaigns against that first day.
 */
#include "scheduling/regulicalendar.h"

#include "model/locfirma.h"
#include "platform/text.h"
#include "scheduling/programare.h"
#include "scheduling/sincronizarecalendar.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace ReguliCalendar {

namespace {

// A tab is a control character in Unicode, not a space separator, so it needs its own test. Line
// breaks are not trimmed, and a colour with one at its edge is refused.
bool spatiuDeTaiatCuloare(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Qt gives Romanian day and month names in lower case, so a title such as "luni, 3 martie 2025"
// becomes "Luni, 3 martie 2025".
QString cuMajusculaCalendar(QString text)
{
    if (!text.isEmpty())
        text.replace(0, 1, text.left(1).toUpper());
    return text;
}

// Fixed to Romanian, so titles do not change with the language of the computer.
QLocale localeCalendar()
{
    return QLocale(QLocale::Romanian, QLocale::Romania);
}

} // namespace

// Gives red, green and blue between 0 and 1, from one of three colour names or six hex digits, in
// either letter case. For example "#F58220" splits into F5, 82 and 20, that is 245, 130 and 32
// over 255, the same as "portocaliu". Anything else gives no colour.
std::optional<std::array<double, 3>> citesteCuloare(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    qsizetype inceput = 0;
    qsizetype sfarsit = text->size();
    while (inceput < sfarsit && spatiuDeTaiatCuloare(text->at(inceput)))
        ++inceput;
    while (sfarsit > inceput && spatiuDeTaiatCuloare(text->at(sfarsit - 1)))
        --sfarsit;
    QString t = text->mid(inceput, sfarsit - inceput).toLower();
    if (t.isEmpty())
        return std::nullopt;
    if (t == u"alb")
        return std::array<double, 3>{237 / 255.0, 231 / 255.0, 220 / 255.0};
    if (t == u"portocaliu")
        return std::array<double, 3>{245 / 255.0, 130 / 255.0, 32 / 255.0};
    if (t == u"verde")
        return std::array<double, 3>{76 / 255.0, 168 / 255.0, 106 / 255.0};
    // Takes off a single leading '#'; a second one would fail later as a character that is not a
    // digit.
    if (t.startsWith(u'#'))
        t.remove(0, 1);
    // Anything longer in code units than six is either longer in characters or holds something
    // that is not a digit, and fails either way.
    if (t.size() != 6)
        return std::nullopt;
    bool negativ = false;
    QStringView cifre(t);
    // A sign counts among the six characters, leaving five digits: "+12345" reads as 0x012345,
    // that is 1, 35 and 69. A minus is accepted only before zero, so "-00000" is black.
    if (cifre.front() == u'+' || cifre.front() == u'-') {
        negativ = cifre.front() == u'-';
        cifre = cifre.mid(1);
    }
    // At most six hex digits reach the loop, 24 bits in all, so the value cannot overflow.
    quint32 valoare = 0;
    for (QChar c : cifre) {
        int cifra = -1;
        if (c >= u'0' && c <= u'9')
            cifra = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            cifra = c.unicode() - u'a' + 10;
        if (cifra < 0)
            return std::nullopt;
        valoare = valoare * 16 + quint32(cifra);
    }
    if (negativ && valoare != 0)
        return std::nullopt;
    return std::array<double, 3>{((valoare >> 16) & 0xFF) / 255.0, ((valoare >> 8) & 0xFF) / 255.0,
                                 (valoare & 0xFF) / 255.0};
}

// Picks dark text for light bands and white for the rest. "alb" has a luminance of about 0.91 and
// gets dark text; "portocaliu" comes to about 0.60, under the 0.65 limit, and gets white. A
// missing or unreadable colour also gets white.
QColor culoareTextBanda(const std::optional<QString> &text)
{
    if (const auto c = citesteCuloare(text)) {
        const double luminanta = 0.299 * (*c)[0] + 0.587 * (*c)[1] + 0.114 * (*c)[2];
        if (luminanta > 0.65)
            return QColor(26, 25, 23);
    }
    return QColor(Qt::white);
}

const QList<QColor> &paletaCampanii()
{
    static const QList<QColor> paleta{QColor(184, 122, 46), QColor(138, 90, 158), QColor(63, 124, 140),
                                      QColor(168, 78, 60), QColor(107, 127, 58)};
    return paleta;
}

// The same three numbers as "verde" in `citesteCuloare`; change both together if the two greens
// are to stay equal.
const QColor &verdeCalendar()
{
    static const QColor c(76, 168, 106);
    return c;
}

// The result holds pointers into `campanii`, so the caller's list must outlive it and stay
// unchanged meanwhile; a temporary list would leave them dangling. Both end days are included.
QHash<QDate, QList<PostareInZi>> postariPeZile(const QList<Campanie> &campanii, const QDate &de, const QDate &pana)
{
    QHash<QDate, QList<PostareInZi>> rezultat;
    // The loops must go by reference: with copies, the stored addresses would be those of the loop
    // variables.
    for (const Campanie &c : campanii)
        for (const PostareCampanie &p : c.postari)
            if (p.data >= de && p.data <= pana)
                rezultat[p.data].append({&c, &p});
    return rezultat;
}

// Hours are compared as text, which follows the clock only when they are zero-padded: "09:30"
// comes before "10:00", but "9:30" would come after it. A post without an hour sorts as 10:00, and
// equal hours keep their order.
void sorteazaDupaOra(QList<PostareInZi> &postari)
{
    static const QString implicita = QStringLiteral("10:00");
    std::stable_sort(postari.begin(), postari.end(), [](const PostareInZi &a, const PostareInZi &b) {
        return a.postare->ora.value_or(implicita) < b.postare->ora.value_or(implicita);
    });
}

// The first and last day both count as running. The campaign that ends soonest comes first, and
// ties keep the order of the list.
QList<Campanie> inDerulare(const QList<Campanie> &campanii, const QDate &azi)
{
    QList<Campanie> rezultat;
    for (const Campanie &c : campanii) {
        if (c.inceput <= azi && c.sfarsit >= azi)
            rezultat.append(c);
    }
    std::stable_sort(rezultat.begin(), rezultat.end(),
                     [](const Campanie &a, const Campanie &b) { return a.sfarsit < b.sfarsit; });
    return rezultat;
}

// Starts strictly after today, so a campaign that begins today is listed by `inDerulare` and not
// here as well.
QList<Campanie> urmeaza(const QList<Campanie> &campanii, const QDate &azi)
{
    QList<Campanie> rezultat;
    for (const Campanie &c : campanii) {
        if (c.inceput > azi)
            rezultat.append(c);
    }
    std::stable_sort(rezultat.begin(), rezultat.end(),
                     [](const Campanie &a, const Campanie &b) { return a.inceput < b.inceput; });
    return rezultat;
}

// Counts only ids that still belong to a post of the campaign, so a mark left by a removed post
// adds nothing. Being a set, it cannot hold more ids than there are posts.
QSet<QString> idPostate(const Campanie &campanie)
{
    QSet<QString> numarate;
    for (const PostareCampanie &p : campanie.postari) {
        if (campanie.postate.contains(p.id))
            numarate.insert(p.id);
    }
    return numarate;
}

int numarPostate(const Campanie &campanie)
{
    return int(idPostate(campanie).size());
}

// The last word agrees with the total, not with the number already posted: "1 din 8" is followed
// by the form for 8.
QString textPostate(const Campanie &campanie)
{
    const qsizetype total = campanie.postari.size();
    return QStringLiteral("%1 din %2 ").arg(numarPostate(campanie)).arg(total)
           + Text::acord(total, QStringLiteral("postată"), QStringLiteral("postate"));
}

// Takes the first match in the campaign's stored order; the times of the posts are not compared
// with each other. A post due exactly at `acum` no longer counts as next.
std::optional<PostareCampanie> urmatoareaPostare(const Campanie &campanie, const QDateTime &acum)
{
    for (const PostareCampanie &p : campanie.postari) {
        if (!campanie.postate.contains(p.id) && Programare::momentPostare(p) > acum)
            return p;
    }
    return std::nullopt;
}

// Networks come in the order they first appear across the posts, each one once.
QList<Retea> reteleFolosite(const Campanie &campanie)
{
    QList<Retea> rezultat;
    for (const PostareCampanie &p : campanie.postari) {
        for (Retea r : p.retele) {
            if (!rezultat.contains(r))
                rezultat.append(r);
        }
    }
    return rezultat;
}

// Cuts a period from the end of a campaign's name: "Oferta, 1.03 – 15.03.2025" becomes "Oferta".
// The year is optional on both dates, and a hyphen or an en dash may join them. The pattern is
// tied to the end, so dates in the middle stay.
QString numeFaraPerioada(const QString &nume)
{
    static const QRegularExpression perioada(
        QStringLiteral(R"(,?\s*\d{1,2}\.\d{1,2}(\.\d{4})?\s*[-–]\s*\d{1,2}\.\d{1,2}(\.\d{4})?\s*$)"));
    const QRegularExpressionMatch potrivire = perioada.match(nume);
    if (!potrivire.hasMatch())
        return nume;
    QString inainte = nume.left(potrivire.capturedStart());
    qsizetype a = 0;
    qsizetype b = inainte.size();
    while (a < b && (inainte.at(a) == u' ' || inainte.at(a) == u'\t'))
        ++a;
    while (b > a && (inainte.at(b - 1) == u' ' || inainte.at(b - 1) == u'\t'))
        --b;
    inainte = inainte.mid(a, b - a);
    // A name made of nothing but a period is kept whole, so the campaign does not end up nameless.
    return inainte.isEmpty() ? nume : inainte;
}

QString formateazaDataAfisare(const QDate &zi, const QString &tipar)
{
    return localeCalendar().toString(zi, tipar);
}

std::optional<ProgramareServer> programareaPostarii(const Programari &programari, const Campanie &campanie,
                                                    const PostareCampanie &postare)
{
    const auto it = programari.constFind(Programare::idProgramare(campanie.folder, postare.id));
    if (it == programari.cend())
        return std::nullopt;
    return *it;
}

// Counts first, then returns the first case that fits, so the order of the tests below is the
// order of importance: errors, nothing scheduled, all scheduled, partly scheduled, nothing left to
// come.
Stare stareCaseta(const Campanie &campanie, const Programari &programari, const QDateTime &acum)
{
    int programate = 0;
    int cuEroare = 0;
    int viitoare = 0;
    // The posts' job ids are kept from one redraw to the next instead of being hashed again.
    const QStringList iduri = SincronizareCalendar::iduriPostari(campanie);
    // Ids and posts are paired by position, so `iduri` must have one id for each post, in the same
    // order.
    for (qsizetype k = 0; k < campanie.postari.size(); ++k) {
        const PostareCampanie &p = campanie.postari.at(k);
        if (const auto job = programari.constFind(iduri.at(k)); job != programari.cend()) {
            // A waiting job that already has errors counts both as scheduled and as failed. A job
            // in another state, such as "amanat", adds to neither count.
            if (job->stare == u"asteapta" || job->stare == u"in_curs")
                ++programate;
            if (job->stare == u"esuat" || (job->stare == u"asteapta" && !job->erori().isEmpty()))
                ++cuEroare;
        }
        if (!campanie.postate.contains(p.id) && Programare::momentPostare(p) > acum)
            ++viitoare;
    }
    if (cuEroare != 0)
        return {QStringLiteral("%1 cu eroare").arg(cuEroare), Ton::rosu, {}};
    if (viitoare != 0 && programate == 0)
        return {QStringLiteral("Neprogramată"), Ton::estompat, {}};
    // At least, not exactly: a job being published may belong to a post whose hour has passed, so
    // there can be more jobs than posts to come.
    if (viitoare != 0 && programate >= viitoare)
        return {QStringLiteral("Programată"), Ton::portocaliuCalendar, {}};
    // With five posts to come and three jobs this gives "3 din 5 programate".
    if (viitoare != 0)
        return {QStringLiteral("%1 din %2 programate").arg(programate).arg(viitoare), Ton::portocaliuSistem, {}};
    // No post is still to come here. A campaign without posts lands here too, as 0 equals 0.
    if (numarPostate(campanie) == campanie.postari.size())
        return {QStringLiteral("Toate au plecat"), Ton::verde, {}};
    return {QStringLiteral("Nimic de programat"), Ton::verde, {}};
}

// The tests run from strongest to weakest. A post marked as posted shows as such whatever its job
// says, and a partial departure is reported before a full failure.
Stare starePastila(bool postata, const std::optional<ProgramareServer> &programare)
{
    const QString stare = programare ? programare->stare : QString();
    if (postata || stare == u"gata")
        return {QStringLiteral("Postată"), Ton::verde, QStringLiteral("checkmark.circle.fill")};
    if (programare && programare->plecatPartial())
        return {QStringLiteral("Nu a plecat peste tot"), Ton::portocaliuSistem, QStringLiteral("exclamationmark.circle.fill")};
    if (stare == u"esuat")
        return {QStringLiteral("Nu a plecat"), Ton::rosu, QStringLiteral("exclamationmark.circle.fill")};
    if (stare == u"in_curs")
        return {QStringLiteral("Se publică acum"), Ton::portocaliuCalendar, QStringLiteral("arrow.up.circle.fill")};
    if (stare == u"amanat")
        return {QStringLiteral("Se programează pe ") + formateazaZiLuna(qint64(programare->cand)),
                Ton::portocaliuCalendar, QStringLiteral("calendar.badge.clock")};
    // Must stay above the plain "asteapta" test, which would hide the retry. Reading `programare`
    // is sound here because `stare` can match only when there is a job.
    if (stare == u"asteapta" && !programare->erori().isEmpty())
        return {QStringLiteral("Programată, se reîncearcă"), Ton::portocaliuSistem,
                QStringLiteral("exclamationmark.circle.fill")};
    if (stare == u"asteapta")
        return {QStringLiteral("Programată"), Ton::portocaliuCalendar, QStringLiteral("clock.fill")};
    return {QStringLiteral("Neprogramată"), Ton::campanie, QStringLiteral("circle")};
}

// Gives "10:00 · Titlu", or just the title when no hour is set; an empty title is replaced by a
// general word.
QString textPastila(const PostareCampanie &postare)
{
    QStringList parti;
    if (postare.ora)
        parti << *postare.ora;
    parti << (postare.titlu.isEmpty() ? QStringLiteral("Postare") : postare.titlu);
    return parti.join(QStringLiteral(" · "));
}

QString numarBanda(const Campanie &campanie)
{
    return QStringLiteral("%1/%2").arg(numarPostate(campanie)).arg(campanie.postari.size());
}

QList<QDate> zileSaptamanii(const QDate &zi)
{
    // Qt numbers the days from 1 for Monday to 7 for Sunday. Wednesday 5 March 2025 is day 3, so
    // two days are taken off and the week starts on 3 March.
    const QDate luni = zi.addDays(1 - zi.dayOfWeek());
    QList<QDate> zile;
    for (int i = 0; i < 7; ++i)
        zile << luni.addDays(i);
    return zile;
}

QString titluZi(const QDate &zi)
{
    return cuMajusculaCalendar(formateazaDataAfisare(zi, QStringLiteral("dddd, d MMMM yyyy")));
}

// Within one month the start is just a day number, as in "3 – 9 martie 2025"; otherwise both ends
// carry a short month. The year is written once, taken from Sunday, so a week from 29 December
// 2025 ends the title with 2026.
QString titluSaptamana(const QDate &zi)
{
    const QList<QDate> zile = zileSaptamanii(zi);
    const QDate &luni = zile.first();
    const QDate &duminica = zile.last();
    const bool aceeasiLuna = luni.year() == duminica.year() && luni.month() == duminica.month();
    const QString inceput = formateazaDataAfisare(luni, aceeasiLuna ? QStringLiteral("d") : QStringLiteral("d MMM"));
    const QString sfarsit = formateazaDataAfisare(duminica, aceeasiLuna ? QStringLiteral("d MMMM yyyy")
                                                                        : QStringLiteral("d MMM yyyy"));
    return inceput + QStringLiteral(" – ") + sfarsit;
}

QString titluLuna(const QDate &luna)
{
    const QLocale ro = localeCalendar();
    // Uses the standalone form of the month's name, the one meant to appear without a day.
    return cuMajusculaCalendar(ro.standaloneMonthName(luna.month(), QLocale::LongFormat) + u' '
                               + QString::number(luna.year()));
}

// `luna` must be the first day of the month. March 2025 begins on a Saturday, so the grid starts
// on Monday 24 February; the 36 days up to 31 March are then filled to 42, ending on 6 April,
// which makes six weeks.
QList<QList<QDate>> saptamaniLuna(const QDate &luna)
{
    const QDate sfarsit = luna.addMonths(1);
    QDate zi = luna.addDays(1 - luna.dayOfWeek());
    QList<QDate> zile;
    while (zi < sfarsit || zile.size() % 7 != 0) {
        zile << zi;
        zi = zi.addDays(1);
    }
    QList<QList<QDate>> saptamani;
    for (qsizetype i = 0; i < zile.size(); i += 7)
        saptamani << zile.mid(i, 7);
    return saptamani;
}

bool atingeSaptamana(const Campanie &campanie, const QDate &primaZi)
{
    // Both spans are compared with an open end, so a campaign whose last day is this Monday still
    // touches the week, and one that starts next Monday does not.
    return campanie.inceput < primaZi.addDays(7) && campanie.sfarsit.addDays(1) > primaZi;
}

QList<Campanie> campaniiSaptamanii(const QList<Campanie> &campanii, const QDate &primaZi)
{
    QList<Campanie> rezultat;
    for (const Campanie &c : campanii) {
        if (atingeSaptamana(c, primaZi))
            rezultat << c;
    }
    return rezultat;
}

// With a chosen campaign only the weeks it touches are kept, at the fixed open height. If it
// touches none, all weeks stay and `restranse` is set. Without one, the rows share the height
// given.
GeometrieGrila grila(const QList<QList<QDate>> &saptamani, const std::optional<Campanie> &aleasa, double latime,
                     double inaltime)
{
    GeometrieGrila g;
    QList<QList<QDate>> aleCampaniei;
    if (aleasa) {
        for (const auto &s : saptamani) {
            if (atingeSaptamana(*aleasa, s.first()))
                aleCampaniei << s;
        }
    }
    g.randuri = aleasa && !aleCampaniei.isEmpty() ? aleCampaniei : saptamani;
    g.restranse = aleasa && aleCampaniei.isEmpty();
    const qsizetype n = g.randuri.size();
    const qsizetype k = g.restranse ? n : 0;
    // Compact rows are either none or all of them; the lower limit of 1 avoids dividing by zero
    // when no full row is left.
    const double pline = double(std::max<qsizetype>(n - k, 1));
    if (aleasa)
        g.inaltimeRand = inaltimeRandDeschis;
    else
        g.inaltimeRand = std::max(inaltimeRandDeschis,
                                  (inaltime - double(n - 1) * spatiu - double(k) * inaltimeRestrans) / pline);
    // Seven columns have six gaps between them: with a gap of 4, a width of 724 would give cells
    // of 100.
    g.latimeCelula = (latime - 6 * spatiu) / 7;
    // Written as a negated comparison so that a height that is not a number also counts as needing
    // to scroll.
    g.deruleaza = !(inaltime >= pline * g.inaltimeRand + double(k) * inaltimeRestrans);
    if (aleasa) {
        // Set for a chosen campaign: its rows at open height plus the gaps between them, with room
        // for one row even when it touches no week.
        const double randuri = double(std::max<qsizetype>(aleCampaniei.size(), 1));
        g.inaltimeFixa = spatiu * (randuri - 1) + inaltimeRandDeschis * randuri;
    }
    return g;
}

// Goes with the positions in `banda`: the same step of band height plus 4, and a first band at 38.
// The last band ends at n steps plus 34, so the 40 leaves 6 under it. Change the two together.
double inaltimeBenzi(int n)
{
    return n * (inaltimeBanda + 4) + 40;
}

// Expects a campaign that touches the week. Its days are cut to columns 0 to 6: one that starts on
// Wednesday and ends next week covers columns 2 to 6, five in all.
GeometrieBanda banda(int index, const Campanie &campanie, const QDate &primaZi, double latimeCelula)
{
    GeometrieBanda b;
    const qint64 s0 = primaZi.daysTo(campanie.inceput);
    b.coloanaInceput = int(std::max<qint64>(s0, 0));
    b.coloanaSfarsit = int(std::min<qint64>(primaZi.daysTo(campanie.sfarsit), 6));
    const int k = b.coloanaSfarsit - b.coloanaInceput + 1;
    b.arataNumele = s0 < 1 || campanie.inceput == primaZi.addDays(b.coloanaInceput);
    // The columns and the gaps between them, less 6 on each side. With cells of 100 and gaps of 4,
    // five columns give 520 - 4 - 12 = 504. The width stays at least 10, however narrow the cells.
    const double latime = std::max(k * (latimeCelula + spatiu) - spatiu - 12, 10.0);
    b.cadru = QRectF(b.coloanaInceput * (latimeCelula + spatiu) + 6, index * (inaltimeBanda + 4) + 38, latime,
                     inaltimeBanda);
    return b;
}

Coloana coloanaPostari(double inaltimeRand, double benzi, int n)
{
    // q posts fit when q * 32 - 5 is within the row height less the bands and 8. A row of 160 with
    // bands of 40 gives 117 / 32, so 3.
    const int q = int(std::trunc((inaltimeRand - benzi - 8 + 5) / 32));
    Coloana c;
    // When not all posts fit, one place is given up for the line that counts the rest: with 3
    // places, 3 posts all show, but of 5 posts 2 show and 3 are hidden. A negative q counts as 0.
    if (std::max(q, 0) >= n)
        c.afisate = n;
    else
        c.afisate = q >= 1 ? q - 1 : 0;
    c.ascunse = n - c.afisate;
    return c;
}

// One hidden post takes the singular, "+1 postare"; other counts take the plural, as in "+3
// postări".
QString textPreaMulte(int ascunse)
{
    return QStringLiteral("+%1 %2").arg(ascunse).arg(ascunse == 1 ? QStringLiteral("postare")
                                                                    : QStringLiteral("postări"));
}

} // namespace ReguliCalendar
