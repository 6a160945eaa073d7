/*
 * Turns a campaign, its posts and their server jobs into the tones, texts and offers shown on
 * cards and in the campaign panel. For one network, a result key is matched first, the matching
 * results shrink to a tone, and the tone picks the words. For one post, starePostare finds the job
 * and works out the missing story keys, the same kind of values butonStory chooses its title from.
 * The panel texts instead walk the whole campaign and look up each post's job again. Nothing is
 * kept between calls, so a changed job shows up only when the functions are called again.
 */
#include "scheduling/regulicarduri.h"

#include "platform/text.h"
#include "scheduling/programare.h"
#include "scheduling/reteleprogramare.h"

namespace ReguliCalendar {

bool rezultatApartineRetelei(const QString &cheie, Retea retea)
{
    const QString parte = Programare::primaParte(cheie);
    if (parte == rawValue(retea))
        return true;
    // Story results have keys of their own: "facebookStory" is not Facebook's raw value, so the
    // film table is asked as well. A network without a row there matches by raw value alone.
    const auto alternativa = Programare::cheiFilm().constFind(retea);
    return alternativa != Programare::cheiFilm().constEnd() && parte == *alternativa;
}

std::optional<Ton> culoareStareRetea(Retea retea, const std::optional<ProgramareServer> &programare)
{
    if (!programare)
        return std::nullopt;
    // An error is only remembered while the loop goes on, because a later result may still be a
    // success. With one target failed and another published, the network is green whichever comes
    // first.
    bool eroare = false;
    for (auto it = programare->rezultate.cbegin(); it != programare->rezultate.cend(); ++it) {
        if (!rezultatApartineRetelei(it.key(), retea))
            continue;
        if (it->ePublicat())
            return Ton::verde;
        eroare = eroare || it->eroare.has_value();
    }
    if (eroare)
        return Ton::rosu;
    return std::nullopt;
}

QString ajutorRetea(Retea retea, const std::optional<Ton> &ton)
{
    if (ton == Ton::verde)
        return nume(retea) + QStringLiteral(": a plecat");
    if (ton == Ton::rosu)
        return nume(retea) + QStringLiteral(": eroare (vezi sus)");
    return nume(retea);
}

QStringList tinteLipsa(const QStringList &cheiStory, const std::optional<ProgramareServer> &programare)
{
    QStringList lipsa;
    for (const QString &cheie : cheiStory) {
        // Without a job nothing counts as published, so every key is missing.
        if (!programare || !programare->publicatPe(cheie))
            lipsa << cheie;
    }
    return lipsa;
}

StarePostare starePostare(const Campanie &campanie, const PostareCampanie &postare, const Programari &programari,
                          const QStringList &cheiStory, const QDateTime &acum)
{
    StarePostare s;
    s.postata = campanie.postate.contains(postare.id);
    s.programare = programareaPostarii(programari, campanie, postare);
    // Reads s.programare, so the job must have been looked up before this.
    s.tinteLipsa = tinteLipsa(cheiStory, s.programare);
    // A job in state "gata" is enough even while the campaign's own tick is still absent.
    s.republica = s.postata || (s.programare && s.programare->stare == u"gata");
    // The limit is strict: at 10:00:00 a post due at 10:02:00 is no longer offered for scheduling,
    // one due at 10:02:01 still is.
    s.programeaza = !s.postata && Programare::momentPostare(postare) > acum.addSecs(120);
    return s;
}

QString oraAfisata(const PostareCampanie &postare)
{
    return postare.ora.value_or(QStringLiteral("10:00"));
}

QString liniaDatei(const PostareCampanie &postare)
{
    QString text = formateazaDataAfisare(postare.data, QStringLiteral("dddd, d MMMM"));
    // The hour is added only when the post has one; the "10:00" of oraAfisata is not used here, so
    // the line never shows an hour that was not set.
    if (postare.ora)
        text += QStringLiteral(" · ") + *postare.ora;
    return text.toUpper();
}

std::optional<QString> numarFotografii(const PostareCampanie &postare)
{
    if (postare.fotografii.size() < 2)
        return std::nullopt;
    return QStringLiteral("1/%1").arg(postare.fotografii.size());
}

Stare insigna(const ProgramareServer &programare)
{
    // The order of the checks decides the text: the partial case comes before "esuat", so a failed
    // job that reached some targets is not shown as wholly failed. Whatever matches no named state
    // falls to the last two texts, where recorded errors mean another try.
    const QString &s = programare.stare;
    if (s == u"gata")
        return {programare.publicatSingur() ? QStringLiteral("PUBLICAT SINGUR") : QStringLiteral("PUBLICAT"), Ton::verde, {}};
    if (s == u"in_curs")
        return {QStringLiteral("SE PUBLICĂ ACUM"), Ton::portocaliuCalendar, {}};
    if (programare.plecatPartial())
        return {QStringLiteral("NU A PLECAT PESTE TOT"), Ton::portocaliuSistem, {}};
    if (s == u"esuat")
        return {QStringLiteral("NU A PLECAT"), Ton::rosu, {}};
    if (s == u"amanat") {
        // `cand` is a number of milliseconds since 1970 and is cut to a whole number before the
        // shared calendar gives its day.
        const QDate zi = calendarComun().zi(QDateTime::fromMSecsSinceEpoch(qint64(programare.cand)));
        return {QStringLiteral("SE PROGRAMEAZĂ PE ") + formateazaDataAfisare(zi, QStringLiteral("d MMMM")).toUpper(),
                Ton::portocaliuCalendar, {}};
    }
    if (!programare.erori().isEmpty())
        return {QStringLiteral("SE REÎNCEARCĂ"), Ton::portocaliuSistem, {}};
    return {QStringLiteral("PROGRAMAT"), Ton::portocaliuCalendar, {}};
}

std::optional<QString> butonStory(bool postata, const QStringList &tinteLipsa,
                                  const std::optional<ProgramareServer> &programare)
{
    if (!postata || tinteLipsa.isEmpty())
        return std::nullopt;
    if (!programare)
        return QStringLiteral("Publică story-ul acum");
    // While the job waits or runs it may still send the story itself, so no button is offered
    // beside it.
    if (programare->stare == u"in_curs" || programare->stare == u"asteapta")
        return std::nullopt;
    // A job that carried the story names just the targets it missed; one without a story, or with
    // the flag unset, gets the general title.
    if (programare->story.value_or(false)) {
        QStringList etichete;
        for (const QString &cheie : tinteLipsa)
            etichete << Programare::etichetaRezultat(cheie);
        return QStringLiteral("Trimite pe ") + etichete.join(QStringLiteral(", "));
    }
    return QStringLiteral("Publică story-ul acum");
}

bool storyNouPentruServer(const std::optional<ProgramareServer> &programare, std::optional<double> dataFisier)
{
    if (!programare || programare->stare != u"asteapta")
        return false;
    // A waiting job that has no story, or no recorded moment for it, counts as outdated whatever
    // the file's date.
    if (!programare->story.value_or(false) || !programare->storyData)
        return true;
    // Only a strictly later file is new: with 1000 recorded, a file of 1000 gives false and one of
    // 1001 gives true. An unreadable date becomes 0 and so loses to any recorded moment after
    // 1970.
    return dataFisier.value_or(0) > *programare->storyData;
}

std::optional<QString> textStarePanou(const Campanie &campanie, const Programari &programari)
{
    // The three counts may overlap: a single waiting job with an error adds one to `programate`
    // and one to `cuEroare`, so their sum is not a number of posts.
    int programate = 0, publicate = 0, cuEroare = 0;
    for (const PostareCampanie &p : campanie.postari) {
        const auto job = programareaPostarii(programari, campanie, p);
        // A record made from the log counts only if the post was published by itself; other log
        // records would pass for server jobs.
        if (!job || (job->dinJurnal.value_or(false) && !job->publicatSingur()))
            continue;
        const QString &s = job->stare;
        if (s == u"asteapta" || s == u"in_curs")
            ++programate;
        if (job->publicatSingur())
            ++publicate;
        if (s == u"esuat" || (s == u"asteapta" && !job->erori().isEmpty()))
            ++cuEroare;
    }
    if (programate + publicate + cuEroare < 1)
        return std::nullopt;
    // The scheduled part is always written, even for zero, while the other two appear only when
    // they have something to count.
    QStringList parti{Text::numarSi(programate, QStringLiteral("programată"), QStringLiteral("programate"))};
    if (publicate)
        parti << Text::numarSi(publicate, QStringLiteral("publicată singură"), QStringLiteral("publicate singure"));
    if (cuEroare)
        parti << QStringLiteral("%1 cu eroare").arg(cuEroare);
    return parti.join(QStringLiteral("  ·  "));
}

QString titluProgramarePanou(const Campanie &campanie, const Programari &programari)
{
    // Any counted job changes the title, also one that has already been published or has failed.
    return textStarePanou(campanie, programari) ? QStringLiteral("Reprogramează") : QStringLiteral("Programează campania");
}

QString liniaPerioadei(const Campanie &campanie)
{
    return formateazaDataAfisare(campanie.inceput, QStringLiteral("d MMMM")) + QStringLiteral(" până la ")
           + formateazaDataAfisare(campanie.sfarsit, QStringLiteral("d MMMM")) + QStringLiteral("  ·  ")
           + textPostate(campanie);
}

} // namespace ReguliCalendar
