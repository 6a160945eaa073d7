/*
 * Carries out a campaign's scheduling request on the own server and writes back what became of
 * each post. verificaCereri hands trateazaCererea to CerereFisier::verificaCampaniile, and
 * trateazaCererea then takes the request, finds the business, picks the posts, compares them with
 * the server's jobs and withdraws or sends them. Clock, server and accounts are reached through
 * Servicii. A failure of the whole request goes into Raspuns::eroare, while a failure of one post
 * goes into that post's Stare and leaves the others to go on.
 */
#include "commands/comandaprogramare.h"

#include "model/campanii.h"
#include "model/foldere.h"
#include "platform/eroare.h"
#include "platform/text.h"
#include "platform/timp.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"
#include "scheduling/reteleprogramare.h"
#include "server/contcorvalina.h"
#include "server/demo.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QLocale>

#include <algorithm>

namespace {

// One flag for the whole process, returned by reference so that CerereFisier::verificaCampaniile
// works on the same flag in every pass.
bool &ocupatProgramare()
{
    static bool ocupat = false;
    return ocupat;
}

const QString &formaProgramare()
{
    static const QString forma = QStringLiteral(
        "Forma: {\"actiune\": \"programeaza\" | \"reprogrameaza\" | \"anuleaza\", \"postari\": [\"z01\"] sau \"toate\"}.");
    return forma;
}

// Spaces and tabs only: a line break in the action is kept, and so refused.
QString taieSpatiiProgramare(const QString &text)
{
    // Both ends move inwards and the second loop stops at inceput, so a text of blanks alone gives
    // an empty string. For " \tanuleaza " inceput becomes 2 and sfarsit 10, and the 8 letters
    // between them are returned.
    qsizetype inceput = 0;
    qsizetype sfarsit = text.size();
    auto alb = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (inceput < sfarsit && alb(text.at(inceput)))
        ++inceput;
    while (sfarsit > inceput && alb(text.at(sfarsit - 1)))
        --sfarsit;
    return text.mid(inceput, sfarsit - inceput);
}

// The networks whose photos the server publishes, whatever the build.
bool esteReteaFotoProgramare(Retea retea)
{
    switch (retea) {
    case Retea::facebook:
    case Retea::instagram:
    case Retea::linkedin:
    case Retea::googleBusiness:
    case Retea::threads:
    case Retea::telegram:
        return true;
    // A network added to the enum later lands here, so its posts depend on what reteleProgramabile
    // says.
    default:
        return false;
    }
}

QString textEroareProgramare(const std::exception &e)
{
    return textEroare(e);
}

// The keys are the server's job ids; stareServer in trateazaCererea looks them up with
// Programare::idProgramare, so both must give the same text for a post.
QHash<QString, QString> stariProgramariPeId(const QList<ProgramareServer> &programari)
{
    QHash<QString, QString> stari;
    // When the server lists one job twice, the later entry counts.
    for (const ProgramareServer &p : programari)
        stari.insert(p.id, p.stare);
    return stari;
}

// The pointer leads into campanie.postari and holds only while that list lives unchanged. Null
// means no post has the id; of two posts with the same id the first is found.
const PostareCampanie *postareProgramareCuId(const Campanie &campanie, const QString &id)
{
    for (const PostareCampanie &p : campanie.postari) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

// eroare also carries the reason of a post left unchanged or put off, so a reader must go by stare
// to tell a failure. The C locale keeps the hour's digits the same whatever the user's language.
ComandaProgramare::Stare liniePostareProgramare(const PostareCampanie &postare, const QString &stare,
                                      const std::optional<QString> &eroare = std::nullopt)
{
    ComandaProgramare::Stare s;
    s.id = postare.id;
    s.titlu = postare.titlu;
    s.ora = QLocale::c().toString(Programare::momentPostare(postare), QStringLiteral("yyyy-MM-dd HH:mm"));
    s.stare = stare;
    s.eroare = eroare;
    return s;
}

} // namespace

// descriere is written without a null check, so the caller must pass a real string. The action's
// value is not judged here: trateazaCererea does that, and can so repeat the unknown word in its
// answer.
std::optional<ComandaProgramare::Cerere> ComandaProgramare::decodeaza(const QByteArray &date, QString *descriere)
{
    const std::optional<QJsonObject> obiect = CerereFisier::obiectCerere(date, descriere);
    if (!obiect)
        return std::nullopt;
    Cerere cerere;
    const QString cheieActiune = QStringLiteral("actiune");
    const auto actiune = obiect->constFind(cheieActiune);
    if (actiune == obiect->constEnd()) {
        *descriere = CerereFisier::descriereLipsa(cheieActiune);
        return std::nullopt;
    }
    if (!actiune->isString()) {
        *descriere = CerereFisier::descriereTip(cheieActiune);
        return std::nullopt;
    }
    cerere.actiune = taieSpatiiProgramare(actiune->toString().toLower());
    // trateazaCererea dereferences postari whenever toate is false, so it relies on this call
    // filling one or the other before it returns true.
    if (!CerereFisier::decodeazaPostari(*obiect, cerere.postari, cerere.toate, descriere))
        return std::nullopt;
    return cerere;
}

QJsonObject ComandaProgramare::Stare::json() const
{
    // Only id and stare are sure to be there; an optional without a value leaves its key out
    // instead of writing null.
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("stare"), stare}};
    if (titlu)
        o.insert(QStringLiteral("titlu"), *titlu);
    if (ora)
        o.insert(QStringLiteral("ora"), *ora);
    if (server)
        o.insert(QStringLiteral("server"), *server);
    if (eroare)
        o.insert(QStringLiteral("eroare"), *eroare);
    return o;
}

QJsonObject ComandaProgramare::Raspuns::json() const
{
    QJsonArray linii;
    for (const Stare &s : postari)
        linii.append(s.json());
    // The two lists are written even when empty, and actiune is an empty text when the request
    // could not be decoded. The key eroare appears only when the request as a whole failed.
    QJsonObject o{{QStringLiteral("cerere"), cerere},
                  {QStringLiteral("actiune"), actiune},
                  {QStringLiteral("terminat"), Timp::textIso(terminat)},
                  {QStringLiteral("probleme"), QJsonArray::fromStringList(probleme)},
                  {QStringLiteral("postari"), linii}};
    if (eroare)
        o.insert(QStringLiteral("eroare"), *eroare);
    return o;
}

ComandaProgramare::Servicii ComandaProgramare::Servicii::aplicatiei()
{
    Servicii s;
    s.acum = &Programare::acum;
    // Looks for a request file first, so that a pass with nothing to do does not read every
    // campaign.
    s.campanii = [] {
        if (!CerereFisier::existaInCampanii(QString::fromLatin1(numeCerere)))
            return QList<Campanie>();
        return Campanii::citesteToate().first;
    };
    s.citesteProgramari = &Programare::citesteProgramari;
    s.cerere = &Programare::cerere;
    s.reteleProgramabile = [](QMap<Proportie, QString> filme, QList<Retea> retele, QUuid id) {
        return Programare::reteleProgramabile(filme, retele, id);
    };
    s.trimiteConturile = &Programare::trimiteConturile;
    // This lambda is itself a coroutine. It captures nothing, so it does not need its closure
    // object to be alive when it resumes.
    s.reimprospateazaContul = []() -> QCoro::Task<> { co_await ContCorvalina::comun().reimprospateaza(); };
    s.programeaza = &Programare::programeazaPostarea;
    s.demo = Demo::esteDemo();
    return s;
}

std::optional<QUuid> ComandaProgramare::firmaCampaniei(const Campanie &campanie,
                                                       const CerereFisier::FirmeComanda &firme)
{
    if (!campanie.firma.isEmpty()) {
        const QString cheie = Text::cheieComparare(campanie.firma);
        for (const CerereFisier::FirmaComanda &f : firme) {
            if (Text::cheieComparare(f.nume) == cheie)
                return f.id;
        }
        // A name that matches no business ends the search. Going on to the folder or to the only
        // business could publish the posts under a firm other than the one written in the
        // campaign.
        return std::nullopt;
    }
    // The canonical path resolves symbolic links and is empty when the folder does not exist,
    // hence the empty checks on both sides.
    const QString folderCampanie = QFileInfo(campanie.folder).canonicalFilePath();
    if (!folderCampanie.isEmpty()) {
        for (const CerereFisier::FirmaComanda &f : firme) {
            if (!f.folder)
                continue;
            const QString folderFirma = QFileInfo(*f.folder).canonicalFilePath();
            // The added slash makes the match end at a folder boundary: a campaign in
            // "/a/Firma2/x" does not belong to "/a/Firma".
            if (!folderFirma.isEmpty() && folderCampanie.startsWith(folderFirma + QLatin1Char('/')))
                return f.id;
        }
    }
    if (firme.size() == 1)
        return firme.first().id;
    return std::nullopt;
}

QString ComandaProgramare::textFaraFirma(const Campanie &campanie)
{
    // Mirrors the two ways firmaCampaniei gives up: a written name that is unknown, or no name and
    // no business to deduce.
    if (!campanie.firma.isEmpty())
        return QStringLiteral("Firma „%1” nu există în aplicație.").arg(campanie.firma);
    return QStringLiteral("Nu știu firma campaniei: pune „firma” în campanie.json.");
}

void ComandaProgramare::scrieRaspunsul(const Raspuns &raspuns, const Campanie &campanie)
{
    CerereFisier::scrieRaspuns(Foldere::alatura(campanie.folder, QString::fromLatin1(numeRaspuns)), raspuns.json());
}

QCoro::Task<> ComandaProgramare::verificaCereri(CerereFisier::FirmeComanda firme)
{
    co_await verificaCereri(std::move(firme), Servicii::aplicatiei());
}

QCoro::Task<> ComandaProgramare::verificaCereri(CerereFisier::FirmeComanda firme, Servicii servicii)
{
    QString cerere = QString::fromLatin1(numeCerere);
    // The task gets a name before it is awaited, so that no temporary stands inside the awaited
    // expression.
    QCoro::Task<> trecere =
        CerereFisier::verificaCampaniile(std::move(firme), std::move(servicii), std::move(cerere), ocupatProgramare(), &trateazaCererea);
    co_await std::move(trecere);
}

QCoro::Task<> ComandaProgramare::trateazaCererea(Campanie campanie, CerereFisier::FirmeComanda firme,
                                                 Servicii servicii)
{
    // campanie is a by-value parameter and so lives in the coroutine's frame. That matters because
    // alese and trecute keep pointers into campanie.postari across the co_awaits below.
    const std::optional<CerereFisier::Primita<Cerere>> primita =
        CerereFisier::primeste(campanie.folder, QString::fromLatin1(numeCerere), QString::fromLatin1(prefixCerere),
                               servicii.acum, &decodeaza, formaProgramare());
    if (!primita)
        co_return;

    Raspuns raspuns;
    raspuns.cerere = primita->nume;
    // A first time stamp for the answers that leave early; the full run replaces it at the end.
    raspuns.terminat = servicii.acum();
    const std::optional<Cerere> &cerere = primita->cerere;
    if (!cerere) {
        raspuns.eroare = primita->eroare;
        scrieRaspunsul(raspuns, campanie);
        co_return;
    }
    raspuns.actiune = cerere->actiune;
    const bool anuleaza = cerere->actiune == QLatin1String("anuleaza");
    // The comparison is exact because decodeaza has already lower-cased and trimmed the word.
    // "programeaza" and "reprogrameaza" follow the same path from here on.
    if (!anuleaza && cerere->actiune != QLatin1String("programeaza") && cerere->actiune != QLatin1String("reprogrameaza")) {
        raspuns.eroare = QStringLiteral("Acțiune necunoscută: „%1”. Se poate: programeaza, reprogrameaza, anuleaza.")
                             .arg(cerere->actiune);
        scrieRaspunsul(raspuns, campanie);
        co_return;
    }
    const std::optional<QUuid> firma = firmaCampaniei(campanie, firme);
    if (!firma) {
        raspuns.eroare = textFaraFirma(campanie);
        scrieRaspunsul(raspuns, campanie);
        co_return;
    }
    const QUuid idFirma = *firma;

    QList<const PostareCampanie *> alese;
    if (cerere->toate) {
        for (const PostareCampanie &p : campanie.postari)
            alese.append(&p);
    } else {
        // An id that is not in the campaign gets its error line at once, so these lines come
        // before those of the posts that were found.
        for (const QString &id : *cerere->postari) {
            if (const PostareCampanie *p = postareProgramareCuId(campanie, id))
                alese.append(p);
            else
                raspuns.postari.append({id, std::nullopt, std::nullopt, QStringLiteral("eroare"), std::nullopt,
                                        QStringLiteral("Nu există în campanie.")});
        }
    }

    QHash<QString, QString> stari;
    try {
        const QList<ProgramareServer> programari = co_await servicii.citesteProgramari(idFirma);
        stari = stariProgramariPeId(programari);
    } catch (const std::exception &) {
        // As if the server had no jobs.
    }
    // Reads stari by reference at each call, so after the second reading of the server the same
    // lambda gives the new states. No value means the server has no job for the post.
    auto stareServer = [&](const PostareCampanie &p) -> std::optional<QString> {
        const auto gasita = stari.constFind(Programare::idProgramare(campanie.folder, p.id));
        return gasita == stari.constEnd() ? std::nullopt : std::optional<QString>(*gasita);
    };

    if (anuleaza) {
        for (const PostareCampanie *p : alese) {
            const std::optional<QString> stare = stareServer(*p);
            // Only a job still waiting can be withdrawn. An optional without a value is unequal to
            // any text, so a post with no job goes to the other branch.
            if (stare == QLatin1String("asteapta")) {
                const QStringList cale{QStringLiteral("programari"), Programare::idProgramare(campanie.folder, p->id)};
                const QByteArray metoda("DELETE");
                const std::optional<QJsonObject> faraCorp;
                try {
                    // Success is the absence of an exception; the body of the reply is not used. A
                    // failed withdrawal is noted on its own post and the loop goes on.
                    const QByteArray raspunsServer = co_await servicii.cerere(cale, metoda, faraCorp, idFirma);
                    Q_UNUSED(raspunsServer);
                    raspuns.postari.append(liniePostareProgramare(*p, QStringLiteral("anulata")));
                } catch (const std::exception &e) {
                    raspuns.postari.append(liniePostareProgramare(*p, QStringLiteral("eroare"), textEroareProgramare(e)));
                }
            } else if (!cerere->toate) {
                // A reason is given only for posts asked for by id. With "toate" the posts that
                // cannot be withdrawn are left out of the answer.
                const QString motiv = stare ? QStringLiteral("Pe server e „%1”: nu se mai poate anula.").arg(*stare)
                                            : QStringLiteral("Nu e programată.");
                raspuns.postari.append(liniePostareProgramare(*p, QStringLiteral("neschimbata"), motiv));
            }
        }
    } else {
        // Computed once for all posts. At 12:00:00 the limit is 12:02:00: a post set for exactly
        // 12:02:00 is refused, one at 12:02:01 passes.
        const QDateTime limita = servicii.acum().addSecs(120);
        QList<const PostareCampanie *> trecute;
        for (const PostareCampanie *p : alese) {
            // The first reason that applies is the one reported, so the "Postat" tick outranks the
            // hour, and the hour outranks the server's state.
            std::optional<QString> motiv;
            const std::optional<QString> stare = stareServer(*p);
            if (campanie.postate.contains(p->id)) {
                motiv = QStringLiteral("Are bifa „Postat”.");
            } else if (Programare::momentPostare(*p) <= limita) {
                motiv = QStringLiteral("Ora ei a trecut sau e în mai puțin de două minute.");
            } else if (stare == QLatin1String("gata")) {
                motiv = QStringLiteral("E deja publicată.");
            } else if (stare == QLatin1String("in_curs")) {
                motiv = QStringLiteral("Se publică chiar acum.");
            } else if (std::none_of(p->retele.begin(), p->retele.end(), esteReteaFotoProgramare)
                       && servicii.reteleProgramabile(p->filmFeed, p->retele, idFirma).isEmpty()) {
                // Reached only when no network of the post is a photo network and none can be
                // scheduled. One photo network is enough to skip the question to
                // reteleProgramabile; a post with no networks is still asked about.
                motiv = QStringLiteral("Nicio rețea a ei nu se poate programa (sau nu e conectată).");
            }
            if (!motiv)
                trecute.append(p);
            else if (!cerere->toate)
                raspuns.postari.append(liniePostareProgramare(*p, QStringLiteral("neschimbata"), motiv));
        }

        if (!trecute.isEmpty()) {
            try {
                // The accounts go to the server before any post. If that fails no post is sent,
                // and the answer leaves with the error and the lines gathered so far.
                const QStringList probleme = co_await servicii.trimiteConturile(idFirma);
                raspuns.probleme = probleme;
            } catch (const std::exception &e) {
                raspuns.eroare = textEroareProgramare(e);
                scrieRaspunsul(raspuns, campanie);
                co_return;
            }
            try {
                // A failed refresh is passed over, and the posts are still tried.
                co_await servicii.reimprospateazaContul();
            } catch (const std::exception &) {
            }
            for (const PostareCampanie *p : trecute) {
                const PostareCampanie postare = *p;
                const bool story = false;
                try {
                    const bool trimisa = co_await servicii.programeaza(postare, campanie, idFirma, story);
                    // False is no failure: the post lies beyond the window and is reported as
                    // "amanata" with the explanation. An exception marks this post alone and the
                    // next one is still tried.
                    if (trimisa)
                        raspuns.postari.append(liniePostareProgramare(postare, QStringLiteral("programata")));
                    else
                        raspuns.postari.append(liniePostareProgramare(
                            postare, QStringLiteral("amanata"),
                            QStringLiteral("E dincolo de fereastra de %1 zile: urcă singură pe server când intră în "
                                           "fereastră (aplicația deschisă).")
                                .arg(10)));
                } catch (const std::exception &e) {
                    raspuns.postari.append(liniePostareProgramare(postare, QStringLiteral("eroare"), textEroareProgramare(e)));
                }
            }
        }
    }

    // The server is read again after the changes, so that the server field shows the state they
    // left behind. Lines with an id unknown to the campaign are skipped, and a post without a job
    // gets no such field.
    try {
        const QList<ProgramareServer> programari = co_await servicii.citesteProgramari(idFirma);
        stari = stariProgramariPeId(programari);
        for (Stare &linie : raspuns.postari) {
            if (const PostareCampanie *p = postareProgramareCuId(campanie, linie.id))
                linie.server = stareServer(*p);
        }
    } catch (const std::exception &) {
        // The answer goes without the server's states.
    }
    raspuns.terminat = servicii.acum();
    scrieRaspunsul(raspuns, campanie);
}
