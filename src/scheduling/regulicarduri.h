#pragma once

#include "scheduling/regulicalendar.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// What the week and day cards and the campaign panel say about a post and its server job; no
// screen is needed to work any of it out.
namespace ReguliCalendar {

// --- one network's result ----------------------------------------------------------------------

// Whether a server result key ("facebook/123", "facebookStory", "linkedinVideo") is one of the
// network's: its part before "/" is the network's raw value or its story/film key.
bool rezultatApartineRetelei(const QString &cheie, Retea retea);
// Green when a result of the network went out, red when none did and one failed, else nothing.
std::optional<Ton> culoareStareRetea(Retea retea, const std::optional<ProgramareServer> &programare);
// "Instagram: a plecat", "Instagram: eroare (vezi sus)" or the bare name.
QString ajutorRetea(Retea retea, const std::optional<Ton> &ton);

// --- one post ----------------------------------------------------------------------------------

// Everything the calendar hands a card about one post besides the post itself.
struct StarePostare
{
    bool postata = false;
    std::optional<ProgramareServer> programare;
    QStringList tinteLipsa;
    // Whether the card offers publishing again and scheduling the one post.
    bool republica = false;
    bool programeaza = false;
};

// The story keys (`cheiStory`, in the order the scheduling gives them) not yet published by the job.
QStringList tinteLipsa(const QStringList &cheiStory, const std::optional<ProgramareServer> &programare);
// A post's state in the day view and the panel. Scheduling is offered only more than two minutes
// ahead of `acum` and only for a post not ticked; publishing again once ticked or published.
StarePostare starePostare(const Campanie &campanie, const PostareCampanie &postare, const Programari &programari,
                          const QStringList &cheiStory, const QDateTime &acum);

// "LUNI, 3 MARTIE · 10:00"; the date alone for a post without an hour.
QString liniaDatei(const PostareCampanie &postare);
// The hour a post shows: its own or "10:00".
QString oraAfisata(const PostareCampanie &postare);
// "1/4" for two photos or more, else nothing.
std::optional<QString> numarFotografii(const PostareCampanie &postare);

// The state badge of a job the card shows (any state but "anulata").
Stare insigna(const ProgramareServer &programare);
// The story button's title, or none when the card offers none (the story file being on disk).
std::optional<QString> butonStory(bool postata, const QStringList &tinteLipsa,
                                  const std::optional<ProgramareServer> &programare);
// Whether a waiting job was made before the story film on disk was replaced. Both moments are in
// seconds since 1970; an unreadable file date counts as not new.
bool storyNouPentruServer(const std::optional<ProgramareServer> &programare, std::optional<double> dataFisier);

// --- the campaign panel ------------------------------------------------------------------------

// "3 programate  ·  1 publicate singure  ·  1 cu eroare"; none when no job of the campaign counts.
std::optional<QString> textStarePanou(const Campanie &campanie, const Programari &programari);
QString titluProgramarePanou(const Campanie &campanie, const Programari &programari);
// "3 martie până la 28 martie  ·  2 din 6 postate".
QString liniaPerioadei(const Campanie &campanie);

} // namespace ReguliCalendar
