/*
 * Turns a business record and the user's choices into campaign folders on disk, each with its
 * "campanie.json". LocFirma::din picks the folder and names that the rest works from, and
 * curataNumeFolder reduces free text to something a folder can be called. creeazaCampanie and
 * folderPostariDirecte each build the JSON in memory and hand it to scrieCampanieJson, which
 * writes it under the file's lock. Dates become text through the shared calendar, so that days are
 * counted and written in one time zone.
 */
#include "model/locfirma.h"

#include "model/campanie.h"
#include "model/campanii.h"
#include "model/firma.h"
#include "model/foldere.h"
#include "platform/eroare.h"
#include "platform/json.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <cerrno>
#include <sys/stat.h>

namespace {

using Foldere::alatura;

// The date is first turned into the start of its day in the shared calendar and then formatted in
// that calendar's zone; mixing in another zone here could give the day before or after.
QString textZiCampanie(const QDate &data)
{
    return formateazaData(calendarComun().inceputulZilei(data), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

std::optional<LocFirma> LocFirma::din(const Firma &firma)
{
    const auto folder = Foldere::folderFirma(firma);
    if (!folder)
        return std::nullopt;
    return LocFirma{*folder, firma.nume(), firma.numeFolder().isEmpty() ? firma.nume() : firma.numeFolder()};
}

// Works character by character on the decomposed text: "Ștefan & Fiii" becomes "Stefan   Fiii" and
// then "Stefan-Fiii". A text without ASCII letters or digits gives an empty result, so callers
// need a fallback of their own.
QString curataNumeFolder(const QString &text)
{
    // Folding: decompose and drop the combining marks (ă, â, î, ș, ț and the like).
    const QString descompus = text.normalized(QString::NormalizationForm_D);
    QString curat;
    curat.reserve(descompus.size());
    for (const QChar c : descompus) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining
            || c.category() == QChar::Mark_Enclosing)
            continue;
        const char16_t u = c.unicode();
        const bool ascii = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        // A dropped character leaves a space rather than nothing, so that the words on either side
        // stay apart; runs of spaces vanish in the split below.
        curat.append(ascii ? c : QChar(u' '));
    }
    // The cut comes after joining, so the 60 characters include the dashes.
    return curat.split(u' ', Qt::SkipEmptyParts).join(u'-').left(60);
}

QString formateazaData(const QDateTime &moment, const QString &format)
{
    return QLocale::c().toString(moment.toTimeZone(calendarComun().fusOrar()), format);
}

QString formateazaOra(const QDateTime &moment)
{
    return formateazaData(moment, QStringLiteral("HH:mm"));
}

QString formateazaZiLuna(qint64 milisecunde)
{
    // Integer division drops the part below one second: 1999 becomes 1000.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch((milisecunde / 1000) * 1000).toLocalTime();
    return calendarComun().locale().toString(moment, QStringLiteral("d MMMM"));
}

// Checks the input and builds the whole JSON before touching the disk, so refused input leaves no
// folder behind. A failed write takes the new folder away again and passes the error on.
QString creeazaCampanie(const LocFirma &loc, const QString &nume, const std::optional<QString> &pentru,
                        const std::optional<QString> &culoare, const QDateTime &inceput, const QDateTime &sfarsit,
                        const QSet<int> &zile, const QString &ora, const QList<Retea> &retele)
{
    const QString numeCurat = nume.trimmed();
    if (numeCurat.isEmpty())
        throw EroareConexiune(QStringLiteral("Scrie numele campaniei."));
    if (sfarsit < inceput)
        throw EroareConexiune(QStringLiteral("Sfârșitul campaniei e înaintea începutului."));

    // Names are gathered from every campaign root, files and hidden entries included, and in lower
    // case, so that "Vara" and "vara" count as the same name. The mkdir below can only notice a
    // clash inside this business's own folder.
    QSet<QString> luate;
    for (const QString &radacina : Campanii::radacini()) {
        QDirIterator it(radacina, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        while (it.hasNext()) {
            it.next();
            luate.insert(it.fileName().toLower());
        }
    }
    QString bazaCurata = curataNumeFolder(numeCurat);
    if (bazaCurata.isEmpty())
        bazaCurata = QStringLiteral("campanie");
    // With "Vara" taken, the business's folder name is added first, giving "Vara-Firma", and then
    // numbers from 2: "Vara-Firma-2". It reads `luate` by reference, so a name added there later
    // changes the next result.
    const auto numeLiber = [&] {
        QString baza = bazaCurata;
        if (luate.contains(baza.toLower()))
            baza += u'-' + curataNumeFolder(loc.numeFolder);
        QString nume = baza;
        for (int n = 2; luate.contains(nume.toLower()); ++n)
            nume = baza + u'-' + QString::number(n);
        return nume;
    };
    // Looping over the fixed list instead of `retele` gives the file a steady order and drops
    // duplicates.
    QJsonArray reteleRaw;
    for (const Retea r : toateRetelele()) {
        if (retele.contains(r))
            reteleRaw.append(rawValue(r));
    }
    QJsonArray postari;
    const CalendarComun &cal = calendarComun();
    const QDate ultima = cal.zi(sfarsit);
    // Walks calendar days, both ends included, so the hours of `inceput` and `sfarsit` do not
    // decide whether the last day counts.
    for (QDate z = cal.zi(inceput); z <= ultima; z = z.addDays(1)) {
        if (!zile.contains(CalendarComun::numarZi(z)))
            continue;
        QJsonObject p;
        // Numbered by posts made so far, not by days walked, so skipped days leave no gaps: z01,
        // z02, and z100 after z99.
        p.insert(QStringLiteral("id"), QStringLiteral("z%1").arg(postari.size() + 1, 2, 10, QChar(u'0')));
        p.insert(QStringLiteral("data"), textZiCampanie(z));
        p.insert(QStringLiteral("ora"), ora);
        p.insert(QStringLiteral("retele"), reteleRaw);
        p.insert(QStringLiteral("titlu"), QString());
        p.insert(QStringLiteral("text"), QString());
        p.insert(QStringLiteral("hashtaguri"), QString());
        postari.append(p);
    }
    if (postari.isEmpty())
        throw EroareConexiune(QStringLiteral("În perioada aleasă nu cade nicio zi bifată."));

    QJsonObject campanie;
    campanie.insert(QStringLiteral("format"), QStringLiteral("campanie-corvalina"));
    campanie.insert(QStringLiteral("versiune"), 1);
    campanie.insert(QStringLiteral("firma"), loc.numeFirma);
    campanie.insert(QStringLiteral("nume"), numeCurat);
    campanie.insert(QStringLiteral("inceput"), formateazaData(inceput, QStringLiteral("yyyy-MM-dd")));
    campanie.insert(QStringLiteral("sfarsit"), formateazaData(sfarsit, QStringLiteral("yyyy-MM-dd")));
    campanie.insert(QStringLiteral("postari"), postari);
    // Only spaces and tabs are trimmed at the ends; when nothing is left, the key is omitted
    // rather than written empty.
    if (pentru) {
        QString t = *pentru;
        while (!t.isEmpty() && (t.front() == u' ' || t.front() == u'\t'))
            t.remove(0, 1);
        while (!t.isEmpty() && (t.back() == u' ' || t.back() == u'\t'))
            t.chop(1);
        if (!t.isEmpty())
            campanie.insert(QStringLiteral("pentru"), t);
    }
    if (culoare)
        campanie.insert(QStringLiteral("culoare"), *culoare);

    // The folder is taken by creating it: a creation that finds the name taken (another creation
    // running at the same moment, or another tool) moves on to the next free name, so two campaigns
    // never share a folder and none is written over.
    const QString campanii = alatura(loc.folderFirma, Foldere::campanii);
    // mkdir makes just the last level of a path, so the parent has to exist before the loop.
    if (!QDir().mkpath(campanii))
        throw EroareFisier(QStringLiteral("Folderul „%1” nu a putut fi creat.").arg(Foldere::campanii));
    for (;;) {
        const QString nume = numeLiber();
        const QString folder = alatura(campanii, nume);
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0) {
            // Only a taken name is worth another try; any other error would come back on each
            // round and the loop would not end.
            if (errno != EEXIST)
                throw EroareFisier(QStringLiteral("Folderul „%1” nu a putut fi creat.").arg(nume));
            // Without this, numeLiber would offer the same name again for ever.
            luate.insert(nume.toLower());
            continue;
        }
        try {
            scrieCampanieJson(campanie, folder);
        } catch (...) {
            // Ours, and nothing in it but the lock the write took: the name is free again.
            QFile::remove(LacatFisier::cale(alatura(folder, QStringLiteral("campanie.json"))));
            // rmdir removes only an empty folder, which is why the lock file goes first; a folder
            // that holds anything else stays.
            QDir().rmdir(folder);
            throw;
        }
        return folder;
    }
}

// The folder name is the month's key: any moment in February 2024 leads to the same name ending in
// "2024-02". An existing "campanie.json" is returned as it is, with its posts untouched.
QString folderPostariDirecte(const LocFirma &loc, const QDateTime &data)
{
    const QDate ziua = calendarComun().zi(data);
    const QDate inceput(ziua.year(), ziua.month(), 1);
    // Stepping to the next month and one day back finds the last day for any month length: 1
    // February 2024, 1 March, 29 February.
    const QDate sfarsit = inceput.addMonths(1).addDays(-1);
    const QString nume = QStringLiteral("Postari directe %1 %2-%3")
                             .arg(curataNumeFolder(loc.numeFolder))
                             .arg(ziua.year(), 4, 10, QChar(u'0'))
                             .arg(ziua.month(), 2, 10, QChar(u'0'));
    const QString folder = alatura(alatura(loc.folderFirma, Foldere::campanii), nume);
    // Direct posts are saved from background tasks, and by both builds: without the lock a second
    // save could find the file missing and write the empty campaign over the first save's post.
    // The folder comes first, so that the lock has a place beside the file.
    QDir().mkpath(folder);
    // Held until the function returns, so the existence test and the write form one step.
    // scrieCampanieJson asks for the lock on the same path meanwhile, so the lock has to let its
    // holder in again.
    auto blocare = Campanii::blocheaza(alatura(folder, QStringLiteral("campanie.json")));
    if (QFileInfo::exists(alatura(folder, QStringLiteral("campanie.json"))))
        return folder;

    const QLocale ro = calendarComun().locale();
    QJsonObject campanie;
    campanie.insert(QStringLiteral("nume"), QStringLiteral("Postări directe · %1 %2")
                                                .arg(ro.standaloneMonthName(inceput.month()))
                                                .arg(inceput.year()));
    campanie.insert(QStringLiteral("firma"), loc.numeFirma);
    campanie.insert(QStringLiteral("descriere"),
                    QStringLiteral("Postările publicate direct din Postări în luna aceasta, păstrate cu "
                                   "fotografiile și textele lor, ca să le poți redeschide sau publica din nou."));
    campanie.insert(QStringLiteral("culoare"), QStringLiteral("alb"));
    campanie.insert(QStringLiteral("inceput"), textZiCampanie(inceput));
    campanie.insert(QStringLiteral("sfarsit"), textZiCampanie(sfarsit));
    // Starts without posts, unlike creeazaCampanie, which refuses an empty list.
    campanie.insert(QStringLiteral("postari"), QJsonArray());
    scrieCampanieJson(campanie, folder);
    return folder;
}

// The folder is made before the lock is taken, since the lock lies beside the file. An existing
// folder is fine, and an existing "campanie.json" is replaced, so callers that must keep one have
// to check first.
void scrieCampanieJson(const QJsonObject &campanie, const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw EroareFisier(QStringLiteral("Folderul „%1” nu a putut fi creat.").arg(QFileInfo(folder).fileName()));
    const QString cale = alatura(folder, QStringLiteral("campanie.json"));
    auto blocare = Campanii::blocheaza(cale);
    Json::scrie(cale, campanie);
}
