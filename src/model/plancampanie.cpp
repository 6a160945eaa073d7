/*
 * Keeps the choices for a new campaign and turns them into days, a summary sentence and finally a
 * folder. initial and completeaza fill in two sets of defaults, both starting tomorrow.
 * datePostari works out the chosen days, and both rezumat and sePoateCrea rely on it, so the text
 * and the permission to create agree. creeaza passes the raw choices to creeazaCampanie, which
 * walks the period itself.
 */
#include "model/plancampanie.h"

#include "model/campanie.h"
#include "platform/eroare.h"
#include "platform/timp.h"

namespace {

// Today's date at a wall-clock time, taking the first of repeated times and the next one after a
// skipped hour.
QDateTime oraAziPlan(const QDateTime &acum, int ora, int minut)
{
    const QDate azi = calendarComun().zi(acum);
    // When no moment comes back for that time, the start of the day stands in, so the result is
    // always set.
    return Timp::momentLocal(azi, QTime(ora, minut)).value_or(calendarComun().inceputulZilei(azi));
}

// Adds calendar days rather than blocks of 24 hours, so a clock change in between cannot shift the
// result to another day.
QDateTime ziDupaPlan(const QDateTime &acum, int zile)
{
    return calendarComun().inceputulZilei(calendarComun().zi(acum).addDays(zile));
}

} // namespace

PlanCampanie PlanCampanie::initial(const QDateTime &acum)
{
    PlanCampanie p;
    p.inceput = ziDupaPlan(acum, 1);
    // Day 1 to day 14 after today, both included, is two full weeks: with three weekdays ticked
    // that makes six posts.
    p.sfarsit = ziDupaPlan(acum, 14);
    // Monday, Wednesday and Friday, as 1 is Sunday.
    p.zile = {2, 4, 6};
    p.ora = oraAziPlan(acum, 10, 0);
    p.culoare = QStringLiteral("portocaliu");
    return p;
}

const QList<PlanCampanie::Nuanta> &PlanCampanie::paleta()
{
    // The first text of an entry is the value `culoare` holds; initial and completeaza set two of
    // them by hand, so a change here has to be made there too.
    static const QList<Nuanta> lista{
        {QStringLiteral("portocaliu"), QColor(245, 130, 32), QStringLiteral("Portocaliu")},
        {QStringLiteral("alb"), QColor(237, 231, 220), QStringLiteral("Crem")},
        {QStringLiteral("verde"), QColor(76, 168, 106), QStringLiteral("Verde")},
        {QStringLiteral("#5B8DEF"), QColor(91, 141, 239), QStringLiteral("Albastru")},
        {QStringLiteral("#C77DDB"), QColor(199, 125, 219), QStringLiteral("Mov")},
    };
    return lista;
}

const QList<std::pair<int, QString>> &PlanCampanie::zileSaptamanii()
{
    // Listed from Monday, while the numbers still count from Sunday as 1, so Sunday comes last.
    static const QList<std::pair<int, QString>> lista{
        {2, QStringLiteral("L")}, {3, QStringLiteral("Ma")}, {4, QStringLiteral("Mi")}, {5, QStringLiteral("J")},
        {6, QStringLiteral("V")}, {7, QStringLiteral("S")},  {1, QStringLiteral("D")},
    };
    return lista;
}

QList<Retea> PlanCampanie::reteleOferite(const QSet<Retea> &aleFirmei, bool lucru)
{
    QList<Retea> lista{Retea::facebook, Retea::instagram, Retea::tiktok,  Retea::youtube,
                       Retea::linkedin, Retea::googleBusiness, Retea::threads, Retea::telegram};
    if (lucru)
        lista << Retea::pinterest;
    // An empty set means no restriction, not that nothing is offered.
    if (aleFirmei.isEmpty())
        return lista;
    lista.removeIf([&aleFirmei](Retea r) { return !aleFirmei.contains(r); });
    return lista;
}

// Selects what is offered except TikTok and YouTube, which the user has to tick.
QSet<Retea> PlanCampanie::reteleImplicite(const QList<Retea> &oferite)
{
    QSet<Retea> alese;
    for (Retea r : oferite) {
        if (r != Retea::tiktok && r != Retea::youtube)
            alese.insert(r);
    }
    return alese;
}

// Gives the start of each chosen day, without the posting time. A reversed period gives an empty
// list, and the list stops growing at `maximZile`.
QList<QDateTime> PlanCampanie::datePostari() const
{
    QList<QDateTime> zileAlese;
    if (sfarsit < inceput)
        return zileAlese;
    const CalendarComun &cal = calendarComun();
    const QDate ultima = cal.zi(sfarsit);
    for (QDate d = cal.zi(inceput); d <= ultima; d = d.addDays(1)) {
        if (zileAlese.size() >= maximZile)
            break;
        if (zile.contains(CalendarComun::numarZi(d)))
            zileAlese << cal.inceputulZilei(d);
    }
    return zileAlese;
}

QString PlanCampanie::rezumat() const
{
    const QList<QDateTime> zileAlese = datePostari();
    if (zileAlese.isEmpty())
        return QStringLiteral("În perioada aleasă nu cade nicio zi bifată.");
    const qsizetype n = zileAlese.size();
    return QString::number(n) + (n == 1 ? QStringLiteral(" postare") : QStringLiteral(" postări"))
           + QStringLiteral(", prima ")
           + Timp::localeRomana().toString(zileAlese.first(), QStringLiteral("dddd, d MMMM")) + QStringLiteral(", la ")
           + formateazaOra(ora) + QStringLiteral(". Fiecare zi începe goală; o completezi în Postări.");
}

bool PlanCampanie::sePoateCrea() const
{
    // Spaces and tabs only: a line break typed into the name still counts as text here, and the
    // creator trims it.
    qsizetype i = 0;
    while (i < nume.size() && (nume.at(i) == u' ' || nume.at(i) == u'\t'))
        ++i;
    // `i` reaches the end when the name is empty or blank. The network test matters because
    // creeazaCampanie does not refuse an empty network list.
    return i < nume.size() && !datePostari().isEmpty() && !retele.isEmpty();
}

// Keeps the end from falling before the start: for 4 to 17 March, a start moved to 20 March makes
// both 20 March. The length of the period is not preserved.
void PlanCampanie::mutaInceputul(const QDateTime &nou)
{
    inceput = nou;
    if (sfarsit < inceput)
        sfarsit = inceput;
}

void PlanCampanie::completeaza(const QString &numeCampanie, const QString &numeFirma, const QList<Retea> &oferite,
                               const QDateTime &acum)
{
    nume = numeCampanie;
    pentru = numeFirma;
    inceput = ziDupaPlan(acum, 1);
    // Three full weeks, so the three ticked weekdays give nine posts.
    sfarsit = ziDupaPlan(acum, 21);
    zile = {2, 4, 6};
    ora = oraAziPlan(acum, 9, 30);
    // Cleared first, so that earlier ticks do not survive; of the three networks below, only those
    // offered are selected.
    retele.clear();
    for (Retea r : oferite) {
        if (r == Retea::facebook || r == Retea::instagram || r == Retea::googleBusiness)
            retele.insert(r);
    }
    culoare = QStringLiteral("#5B8DEF");
}

QString PlanCampanie::creeaza(const std::optional<LocFirma> &loc) const
{
    if (!loc)
        throw EroareConexiune(QStringLiteral("Firma nu are folder de lucru (Setări → Folder de lucru)."));
    // Only the hour and minute of `ora` are passed on, as one text shared by all posts; its date
    // plays no part.
    return creeazaCampanie(*loc, nume, pentru, culoare, inceput, sfarsit, zile, formateazaOra(ora), inOrdine(retele));
}
