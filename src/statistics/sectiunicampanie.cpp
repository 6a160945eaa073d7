/*
 * Turns the rows of one campaign into the texts, groups and numbers of its box, keeping no state
 * between calls besides constant labels built on first use. Rows are gathered either by the
 * network their target names or by the key from cheiePostare, and the results are handed on as
 * plain values. The post list and the posting hours both reduce a post to its earliest moment, but
 * the hours count only the one-day reading, while the chip text takes the current figures. Missing
 * figures travel as empty optionals or null pointers until a text function turns them into a dash,
 * an ellipsis or a sentence.
 */
#include "statistics/sectiunicampanie.h"

#include "platform/text.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/regulicalendar.h"
#include "statistics/formatarenumar.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>

namespace {

// Adds two counts and stops at the 64-bit limits. A sum can only overflow when both numbers have
// the same sign, so the sign of b alone tells which limit was passed: the largest value plus 1
// stays the largest value.
qint64 adunaSaturatSectiuni(qint64 a, qint64 b)
{
    qint64 suma = 0;
    if (__builtin_add_overflow(a, b, &suma))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return suma;
}

// The result points into the list passed in, so it may be used only while that list lives
// unchanged. It is null when no figure carries the views label, and the first one wins when
// several do.
const CifraStatistica *cifraVizualizariSectiuni(const QList<CifraStatistica> &cifre)
{
    static const QString eticheta = QString::fromUtf8(SectiuniCampanie::vizualizari);
    const auto gasita = std::find_if(cifre.cbegin(), cifre.cend(),
                                     [](const CifraStatistica &c) { return c.eticheta == eticheta; });
    return gasita == cifre.cend() ? nullptr : &*gasita;
}

// "HH:mm" of the moment in local time, as the Romanian pattern writes it (Latin digits), without
// reading a pattern again for each of years of posts.
QString oraSectiuni(const QDateTime &moment)
{
    // An invalid moment has no hour or minute to split into digits, so it is left to the general
    // formatter.
    if (!moment.isValid())
        return DateCampanii::formateazaDataStatistici(moment, QStringLiteral("HH:mm"));
    const QTime ora = moment.toLocalTime().time();
    const auto cifra = [](int n) { return QChar(u'0' + n); };
    // Both parts are padded to two digits, so five past nine gives 09:05. oreDePostare relies on
    // this fixed width, because it sorts the times as text.
    const QChar text[] = {cifra(ora.hour() / 10), cifra(ora.hour() % 10), QLatin1Char(':'), cifra(ora.minute() / 10),
                          cifra(ora.minute() % 10)};
    return QString(text, 5);
}

} // namespace

// The order here is the order of the cells randRetea fills. The first label has to stay the same
// text as the vizualizari constant, or the views column and the views lookups would read different
// figures.
const QStringList &SectiuniCampanie::eticheteCifre()
{
    static const QStringList etichete{QStringLiteral("Vizualizări"), QStringLiteral("Aprecieri"),
                                      QStringLiteral("Comentarii"), QStringLiteral("Distribuiri")};
    return etichete;
}

QString SectiuniCampanie::textStare(const Campanie &campanie, const QDate &azi)
{
    // Both comparisons are strict, so the first and the last day themselves fall through to the
    // running text.
    if (campanie.inceput > azi) {
        return QStringLiteral("Începe pe ")
               + DateCampanii::formateazaDataStatistici(calendarComun().inceputulZilei(campanie.inceput),
                                                        QStringLiteral("d MMMM"));
    }
    if (campanie.sfarsit < azi)
        return QStringLiteral("Încheiată");
    return QStringLiteral("În derulare");
}

QString SectiuniCampanie::textPerioada(const Campanie &campanie)
{
    const auto &calendar = calendarComun();
    return DateCampanii::formateazaDataStatistici(calendar.inceputulZilei(campanie.inceput), QStringLiteral("d MMM"))
           + QStringLiteral(" – ")
           + DateCampanii::formateazaDataStatistici(calendar.inceputulZilei(campanie.sfarsit),
                                                    QStringLiteral("d MMM yyyy"));
}

int SectiuniCampanie::postariPlecate(const QList<PlecareCampanie> &plecari, const Campanie &campanie)
{
    // The set starts with the posts ticked in the campaign and the log adds its own keys, so
    // overlaps collapse. With a and b ticked, and a logged on two networks beside a link x, the
    // count is 3.
    QSet<QString> chei = ReguliCalendar::idPostate(campanie);
    for (const PlecareCampanie &p : plecari)
        chei.insert(cheiePostare(p));
    return int(chei.size());
}

QString SectiuniCampanie::textPostari(int plecate, qsizetype total)
{
    if (plecate <= 0)
        return QStringLiteral("Nicio postare plecată încă");
    // The noun agrees with the total and not with the number gone out, since it follows the total
    // in the sentence.
    return QStringLiteral("%1 din %2 ").arg(plecate).arg(total)
           + Text::acord(total, QStringLiteral("postare plecată"), QStringLiteral("postări plecate"));
}

QString SectiuniCampanie::textSuma(const std::optional<qint64> &suma)
{
    // A sum of zero is still a number and is shown as one; the dash is kept for a figure that no
    // row carries.
    return suma ? formateazaNumar(*suma) : QStringLiteral("–");
}

QString SectiuniCampanie::cheiePostare(const PlecareCampanie &plecare)
{
    return plecare.postare.postare.value_or(plecare.postare.sursa);
}

int SectiuniCampanie::rangRetea(const PlecareCampanie &plecare)
{
    const auto retea = reteaDinTinta(plecare.postare.tinta);
    return retea ? int(*retea) : 99;
}

QMap<Retea, QList<PlecareCampanie>> SectiuniCampanie::grupeazaPeRetele(const QList<PlecareCampanie> &plecari)
{
    // The map keeps its keys sorted by the enum's value, the same order rangRetea gives, and
    // peRetele gets its row order from that alone.
    QMap<Retea, QList<PlecareCampanie>> grupe;
    for (const PlecareCampanie &p : plecari) {
        if (const auto retea = reteaDinTinta(p.postare.tinta))
            grupe[*retea].append(p);
    }
    return grupe;
}

QList<std::pair<QString, QList<PlecareCampanie>>>
SectiuniCampanie::grupeazaPePostari(const QList<PlecareCampanie> &plecari)
{
    QList<std::pair<QString, QList<PlecareCampanie>>> grupe;
    // Holds each key's index in the result list, because a hash has no order of its own. An index
    // stays right while the list grows, where a pointer to a group might not.
    QHash<QString, qsizetype> pozitii;
    for (const PlecareCampanie &p : plecari) {
        const QString cheie = cheiePostare(p);
        auto gasita = pozitii.constFind(cheie);
        if (gasita == pozitii.cend()) {
            gasita = pozitii.insert(cheie, grupe.size());
            grupe.append({cheie, {}});
        }
        grupe[*gasita].second.append(p);
    }
    return grupe;
}

QList<std::pair<Retea, QList<PlecareCampanie>>> SectiuniCampanie::peRetele(const QList<PlecareCampanie> &plecari)
{
    QList<std::pair<Retea, QList<PlecareCampanie>>> randuri;
    const auto grupe = grupeazaPeRetele(plecari);
    for (auto it = grupe.cbegin(); it != grupe.cend(); ++it)
        randuri.append({it.key(), it.value()});
    return randuri;
}

SectiuniCampanie::RandRetea SectiuniCampanie::randRetea(const QList<PlecareCampanie> &plecari)
{
    RandRetea rand;
    // One row with a non-empty list is enough for the four cells. If its labels are none of the
    // four, the row shows four dashes rather than a note.
    rand.cuCifre = std::any_of(plecari.cbegin(), plecari.cend(),
                               [](const PlecareCampanie &p) { return p.cifre && !p.cifre->cifre.isEmpty(); });
    if (rand.cuCifre) {
        for (const QString &eticheta : eticheteCifre())
            rand.celule.append(textSuma(sumaCifrei(eticheta, plecari)));
        return rand;
    }
    for (const PlecareCampanie &p : plecari) {
        if (!p.cifre)
            continue;
        // A row's note goes before its error, and the first row in list order that has either one
        // speaks for the whole network.
        if (const auto text = p.cifre->nota ? p.cifre->nota : p.cifre->eroare) {
            rand.nota = *text;
            return rand;
        }
    }
    rand.nota = QStringLiteral("Cifrele se aduc la „Actualizează”.");
    return rand;
}

QList<SectiuniCampanie::RandPostare> SectiuniCampanie::randuriPostari(const QList<PlecareCampanie> &plecari)
{
    QList<RandPostare> randuri;
    // Bound by a non-const reference so that the group can be moved out below. A group never comes
    // empty, as it is created together with its first row, which makes first() valid.
    for (auto &[cheie, grupa] : grupeazaPePostari(plecari)) {
        RandPostare rand;
        rand.cheie = cheie;
        rand.data = grupa.first().postare.data;
        for (const PlecareCampanie &p : std::as_const(grupa)) {
            if (p.postare.data < rand.data)
                rand.data = p.postare.data;
            // The title is the first text in log order, so it has to be taken before the rows are
            // sorted by network.
            if (rand.titlu.isNull() && p.postare.text)
                rand.titlu = *p.postare.text;
        }
        if (rand.titlu.isNull())
            rand.titlu = QStringLiteral("Postare");
        // The group's own rows, not a copy of them for the sort to change.
        rand.plecari = std::move(grupa);
        std::stable_sort(rand.plecari.begin(), rand.plecari.end(),
                         [](const PlecareCampanie &a, const PlecareCampanie &b) { return rangRetea(a) < rangRetea(b); });
        randuri.append(std::move(rand));
    }
    // Being stable, the sort leaves posts of the same moment in the order they were first met.
    std::stable_sort(randuri.begin(), randuri.end(),
                     [](const RandPostare &a, const RandPostare &b) { return a.data > b.data; });
    return randuri;
}

QList<SectiuniCampanie::OraPostare> SectiuniCampanie::oreDePostare(const QList<PlecareCampanie> &plecari)
{
    // Each post's earliest moment and the sum of its networks' one-day views, posts as first met:
    // only these two are needed of every post, not a copy of its rows.
    struct PostareOra
    {
        QDateTime primul;
        std::optional<qint64> total;
    };
    QHash<QString, qsizetype> pozitii;
    QList<PostareOra> postari;
    for (const PlecareCampanie &p : plecari) {
        const QString cheie = cheiePostare(p);
        auto gasita = pozitii.constFind(cheie);
        if (gasita == pozitii.cend()) {
            gasita = pozitii.insert(cheie, postari.size());
            postari.append({p.postare.data, std::nullopt});
        }
        // Taken only after the append above, which may move the list's elements and would leave an
        // earlier reference dangling.
        PostareOra &postare = postari[*gasita];
        // Done before the check for a one-day reading, so a row without one can still set the
        // post's time of day.
        if (p.postare.data < postare.primul)
            postare.primul = p.postare.data;
        if (!p.cifre || !p.cifre->la24h)
            continue;
        if (const CifraStatistica *v = cifraVizualizariSectiuni(p.cifre->la24h->cifre))
            postare.total = adunaSaturatSectiuni(postare.total.value_or(0), v->valoare);
    }
    QMap<QString, QList<qint64>> totaluri;
    // A post without one-day views on any network is left out and does not pull an average down as
    // a zero would.
    for (const PostareOra &postare : std::as_const(postari))
        if (postare.total)
            totaluri[oraSectiuni(postare.primul)].append(*postare.total);
    QList<OraPostare> ore;
    for (auto it = totaluri.cbegin(); it != totaluri.cend(); ++it) {
        qint64 suma = 0;
        for (qint64 t : it.value())
            suma = adunaSaturatSectiuni(suma, t);
        // Two posts at 18:00, one with 100 and 50 views on two networks and one with 51, give 201
        // / 2 = 100 over 2 posts. A time exists only once a total was added to it, so the divisor
        // is at least 1.
        ore.append({it.key(), suma / qint64(it.value().size()), qint64(it.value().size())});
    }
    return ore; // the map already keeps its keys in text order
}

QList<SectiuniCampanie::DesenOra> SectiuniCampanie::desenOre(const QList<OraPostare> &ore)
{
    qint64 cea = 0;
    for (const OraPostare &o : ore)
        cea = std::max(cea, o.medie);
    QList<DesenOra> desene;
    for (const OraPostare &o : ore) {
        DesenOra d;
        // The best average fills the track and the others scale to it: 50 against 200 gives 65
        // points. The 6-point minimum keeps a bar visible at zero, and the lower bound of 1 avoids
        // dividing by zero when all averages are zero.
        d.latimeBara = std::max(6.0, double(o.medie) * 260.0 / double(std::max<qint64>(cea, 1)));
        // A single time has nothing to be compared with and is not marked; averages that tie for
        // the highest are all marked.
        d.ceaMaiBuna = o.medie == cea && ore.size() >= 2;
        desene.append(d);
    }
    return desene;
}

QString SectiuniCampanie::textDinPostari(qint64 numar)
{
    return numar == 1 ? QStringLiteral("din 1 postare") : QStringLiteral("din %1 postări").arg(numar);
}

QString SectiuniCampanie::textVizualizari(const PlecareCampanie &plecare)
{
    // The ellipsis means nothing was read for the row yet; a reading that holds no figures ends in
    // the last text instead.
    if (!plecare.cifre)
        return QStringLiteral("…");
    if (const CifraStatistica *v = cifraVizualizariSectiuni(plecare.cifre->cifre))
        return formateazaNumar(v->valoare) + QStringLiteral(" viz.");
    if (!plecare.cifre->cifre.isEmpty())
        return formateazaNumar(plecare.cifre->cifre.first().valoare);
    return QStringLiteral("fără cifre");
}

std::optional<QString> SectiuniCampanie::vizualizariCitire(const std::optional<CitireLaVarsta> &citire)
{
    if (!citire)
        return std::nullopt;
    if (const CifraStatistica *v = cifraVizualizariSectiuni(citire->cifre))
        return formateazaNumar(v->valoare);
    return std::nullopt;
}

std::optional<QString> SectiuniCampanie::linieVarste(const PlecareCampanie &plecare)
{
    if (!plecare.cifre)
        return std::nullopt;
    QStringList parti;
    if (const auto la24 = vizualizariCitire(plecare.cifre->la24h))
        parti.append(QStringLiteral("24 h: ") + *la24);
    if (const auto la48 = vizualizariCitire(plecare.cifre->la48h))
        parti.append(QStringLiteral("48 h: ") + *la48);
    if (parti.isEmpty())
        return std::nullopt;
    return parti.join(QStringLiteral("  ·  "));
}

QString SectiuniCampanie::indiciu(const PlecareCampanie &plecare)
{
    if (!plecare.cifre)
        return QString();
    QStringList linii;
    for (const CifraStatistica &c : plecare.cifre->cifre)
        linii.append(c.eticheta + QStringLiteral(": ") + formateazaNumar(c.valoare));
    return linii.join(QLatin1Char('\n'));
}

int SectiuniCampanie::coloaneCipuri(double latime)
{
    // Each column takes 282 points with its gap except the last, which has no gap, hence the 12
    // added to the width. 552 points give 564 / 282 = 2 columns, while 551 still give 1.
    return std::max(1, int((latime + 12.0) / (270.0 + 12.0)));
}
