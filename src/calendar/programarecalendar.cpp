// The calendar's scheduling actions: which posts a campaign sends, the texts of the three
// questions, and the three tasks that hand posts to the server.
#include "calendar/starecalendar.h"

#include "platform/eroare.h"
#include "platform/text.h"
#include "platform/timp.h"
#include "scheduling/plecareretele.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"
#include "scheduling/reteleprogramare.h"

#include <QPointer>
#include <algorithm>

namespace {

QString momentProgramareCalendar(const PostareCampanie &postare)
{
    return Timp::localeRomana().toString(Programare::momentPostare(postare), QStringLiteral("d MMMM, HH:mm"));
}

// A post by its title in quotes; one without a title (most of a campaign's) as "Postarea" rather
// than empty quotes.
QString numePostareCalendar(const PostareCampanie &postare)
{
    if (postare.titlu.trimmed().isEmpty())
        return QStringLiteral("Postarea");
    return QStringLiteral("„") + postare.titlu + QStringLiteral("”");
}

// "a", "a și b", "a, b și c".
QString enumerareProgramareCalendar(QStringList parti)
{
    // An empty list gives an empty string here, since value(0) does not need the element to exist.
    if (parti.size() < 2)
        return parti.value(0);
    const QString ultima = parti.takeLast();
    return parti.join(QStringLiteral(", ")) + QStringLiteral(" și ") + ultima;
}

QString frazaReteleProgramareCalendar(const QList<Retea> &retele)
{
    const QStringList nume = PlecareRetele::numeScurte(retele);
    return nume.isEmpty() ? QStringLiteral("nicio rețea") : enumerareProgramareCalendar(nume);
}

// Where the stories go, from the keys their jobs carry: the photo networks' stories, the film as a
// Short on YouTube, and as a video on the other film networks.
QString destinatiiStoryProgramareCalendar(const QStringList &chei)
{
    // The keys are sorted into three groups, and the sentence follows the order of the groups, not
    // of the keys: youtube, facebookStory gives "story (Facebook) și Short pe YouTube".
    QStringList story;
    QStringList filme;
    bool peYoutube = false;
    for (const QString &cheie : chei) {
        if (cheie == u"facebookStory")
            story << QStringLiteral("Facebook");
        else if (cheie == u"instagramStory")
            story << QStringLiteral("Instagram");
        else if (cheie == u"youtube")
            peYoutube = true;
        else
            filme << Programare::etichetaRezultat(cheie);
    }
    QStringList parti;
    if (!story.isEmpty())
        parti << QStringLiteral("story (") + story.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (peYoutube)
        parti << QStringLiteral("Short pe YouTube");
    if (!filme.isEmpty())
        parti << QStringLiteral("film pe ") + filme.join(QStringLiteral(", "));
    return enumerareProgramareCalendar(parti);
}

// Every scheduling task first pushes the business's accounts to the server; its problem lines
// reach the screen if it is still there. Gives the failure when the push itself failed.
QCoro::Task<std::optional<QString>> trimiteConturileProgramareCalendar(StareCalendar::ServerProgramare server, QUuid idSeif,
                                                                       QPointer<StareCalendar> viu)
{
    // A throw means the push failed and comes back as text, which makes sarcina() skip the
    // sending; returned problem lines are only shown and do not stop it.
    std::optional<QString> esec;
    QStringList probleme;
    try {
        probleme = co_await server.trimiteConturile(idSeif);
    } catch (const std::exception &e) {
        esec = textEroare(e);
    }
    if (!esec && viu && !probleme.isEmpty())
        viu->setEroareProgramare(probleme.join(u' '));
    co_return esec;
}

} // namespace

// Decides whether scheduling the campaign sends this post: not yet posted, with media, later than
// the limit, with somewhere to go, and without a job in `gata` or `in_curs`. A job in another
// state does not hold it back, so such a post is sent again.
bool StareCalendar::deProgramat(const PostareCampanie &postare, const Campanie &campanie, const QDateTime &limita) const
{
    if (campanie.postate.contains(postare.id))
        return false;
    if (!postare.areMedia())
        return false;
    if (!(Programare::momentPostare(postare) > limita))
        return false;
    const QList<Retea> server = Programare::reteleServerului();
    const bool peServer = std::any_of(postare.retele.cbegin(), postare.retele.cend(),
                                      [&server](Retea r) { return server.contains(r); });
    // One network from reteleServerului() is enough; the second question is asked only when the
    // post has none.
    if (!peServer && Programare::reteleProgramabile(postare.filmFeed, postare.retele, m_idSeif).isEmpty())
        return false;
    const auto job = ReguliCalendar::programareaPostarii(m_programari, campanie, postare);
    return !job || (job->stare != u"gata" && job->stare != u"in_curs");
}

QList<PostareCampanie> StareCalendar::postariDeProgramat(const Campanie &campanie) const
{
    // One limit for the whole pass: at 10:00:00 a post set for 10:02:00 stays out and one for
    // 10:02:01 can go.
    const QDateTime limita = Programare::acum().addSecs(120);
    QList<PostareCampanie> postari;
    for (const PostareCampanie &p : campanie.postari) {
        if (deProgramat(p, campanie, limita))
            postari << p;
    }
    return postari;
}

// Sums up the campaign from postariDeProgramat(), the same choice programeazaCampania() makes
// again when it runs; a post whose time comes too close in between is then left out though it was
// counted here.
QString StareCalendar::rezumatCampanie(const Campanie &campanie) const
{
    const QList<PostareCampanie> postari = postariDeProgramat(campanie);
    const QDateTime acum = Programare::acum();
    int goale = 0;
    for (const PostareCampanie &p : campanie.postari) {
        // A day counts as empty when its post has no photo, no feed film and no story, is not
        // posted and still lies ahead. The comparison here is with now, not with the two-minute
        // limit.
        if (p.fotografii.isEmpty() && p.filmFeed.isEmpty() && !p.story && !campanie.postate.contains(p.id)
            && Programare::momentPostare(p) > acum)
            ++goale;
    }
    QString zileGoale;
    if (goale > 0)
        zileGoale = QLatin1Char(' ')
                    + Text::numarSi(goale, QStringLiteral("zi e încă goală și nu pleacă"),
                                    QStringLiteral("zile sunt încă goale și nu pleacă"))
                    + QStringLiteral("; le completezi în Postări și apeși „Reprogramează”.");
    if (postari.isEmpty())
        return goale > 0 ? QStringLiteral("Toate zilele viitoare sunt încă goale. Completează-le în Postări (fotografia "
                                          "sau filmul, textul), apoi programează campania.")
                         : QStringLiteral("Nu e nicio postare viitoare de programat.");

    // Each post answers by the shared rule; a network that goes with one post goes.
    const QSet<Retea> conectate = PlecareRetele::conectate(m_idSeif);
    QMap<Retea, PlecareRetele::Motiv> motive;
    // The stories are told by the keys their jobs will carry; a place that one story goes to is named.
    int cuStory = 0;
    QStringList cheiStory;
    for (const PostareCampanie &p : postari) {
        for (const PlecareRetele::Decizie &d : PlecareRetele::decide(PlecareRetele::dinPostare(p, conectate))) {
            // One entry per network over all the posts. The first reason is kept until some post
            // goes there: left out by post 1 and sent by post 2 ends as `pleaca`, and a refusal in
            // post 3 no longer changes it.
            if (!motive.contains(d.retea) || d.motiv == PlecareRetele::Motiv::pleaca)
                motive.insert(d.retea, d.motiv);
        }
        const QStringList chei = Programare::reteleDeProgramat(p, m_idSeif);
        if (chei.isEmpty())
            continue;
        // Counts posts, while cheiStory gathers each key once: two posts both carrying
        // facebookStory give 2 and one mention of Facebook.
        ++cuStory;
        for (const QString &cheie : chei) {
            if (!cheiStory.contains(cheie))
                cheiStory << cheie;
        }
    }
    QList<PlecareRetele::Decizie> decizii;
    // Walks reteleDisponibile() so the sentence names the networks in that order and not in the
    // map's; a network no post decided on is skipped.
    for (Retea r : reteleDisponibile()) {
        if (motive.contains(r))
            decizii << PlecareRetele::Decizie{r, motive.value(r)};
    }

    // At least 1 after the early return, so first() and last() have an element. They are the
    // earliest and latest moments only while the campaign keeps its posts in time order, because
    // postariDeProgramat() does not sort.
    const qsizetype n = postari.size();
    QString mesaj = Text::numarSi(n, QStringLiteral("postare"), QStringLiteral("postări")) + QStringLiteral(", de pe ")
                    + momentProgramareCalendar(postari.first()) + QStringLiteral(" până pe ")
                    + momentProgramareCalendar(postari.last()) + QStringLiteral(". ");
    mesaj += Text::acord(n, QStringLiteral("Pleacă singură la ora ei pe "), QStringLiteral("Pleacă singure la ora lor pe "))
             + frazaReteleProgramareCalendar(PlecareRetele::pleaca(decizii)) + QStringLiteral(", și cu calculatorul închis.");
    mesaj += PlecareRetele::frazaNuPleaca(decizii);
    if (cuStory >= 1)
        mesaj += QLatin1Char(' ') + Text::numarSi(cuStory, QStringLiteral("are"), QStringLiteral("au"))
                 + QStringLiteral(" și ") + destinatiiStoryProgramareCalendar(cheiStory) + QLatin1Char('.');
    mesaj += zileGoale;
    mesaj += QStringLiteral(" Schimbările făcute după aceea în campanie ajung pe server doar cu „Reprogramează”.");
    return mesaj;
}

QString StareCalendar::textConfirmarePostare(const PostareCampanie &postare) const
{
    // Names the networks as the job will carry them, and those left out, in the editor's words.
    const QList<PlecareRetele::Decizie> decizii =
        PlecareRetele::decide(PlecareRetele::dinPostare(postare, PlecareRetele::conectate(m_idSeif)));
    const QList<Retea> pleaca = PlecareRetele::pleaca(decizii);
    const QString titlu = numePostareCalendar(postare);
    if (pleaca.isEmpty())
        return titlu + QStringLiteral(" nu pleacă pe nicio rețea.") + PlecareRetele::frazaNuPleaca(decizii);
    return titlu + QStringLiteral(" pleacă singură pe ") + momentProgramareCalendar(postare) + QStringLiteral(", pe ")
           + frazaReteleProgramareCalendar(pleaca) + QStringLiteral(", cu textele și fotografiile de acum din campanie.")
           + PlecareRetele::frazaNuPleaca(decizii)
           + QStringLiteral(" Dacă era deja programată, programarea veche se înlocuiește.");
}

QString StareCalendar::textConfirmareStory(const PostareCampanie &postare) const
{
    // Asks for the same keys the campaign summary counts, so both texts agree on where a story
    // goes.
    const QStringList chei = Programare::reteleDeProgramat(postare, m_idSeif);
    if (chei.isEmpty())
        return QStringLiteral("Nicio rețea conectată pentru story.");
    QStringList etichete;
    for (const QString &cheie : chei)
        etichete << Programare::etichetaRezultat(cheie);
    return numePostareCalendar(postare) + QStringLiteral(": filmul pleacă în următorul minut ca ")
           + etichete.join(QStringLiteral(", ")) + QStringLiteral(". ")
           + QStringLiteral("Fotografia nu se publică din nou, nici story-ul unde a plecat deja. Story-ul nu are text "
                            "și nici link.");
}

void StareCalendar::programeazaCampania(const Campanie &campanie)
{
    QList<PostareCampanie> postari = postariDeProgramat(campanie);
    // m_progres doubles as the busy mark: set before sarcina() starts and cleared at its end, it
    // keeps the three actions from overlapping.
    if (postari.isEmpty() || m_progres)
        return;
    setEroareProgramare(std::nullopt);
    setProgres(QStringLiteral("Se pregătește…"));
    // A QCoro task starts at once and runs on when its Task object is dropped, so nothing has to
    // hold or await it.
    sarcina(campanie, std::move(postari), false, true);
}

void StareCalendar::programeazaPostarea(const PostareCampanie &postare, const Campanie &campanie)
{
    if (m_progres)
        return;
    setEroareProgramare(std::nullopt);
    setProgres(QStringLiteral("Se programează „") + postare.titlu + QStringLiteral("”…"));
    // deProgramat() is not consulted: this one post is handed over even when it already has a job,
    // as textConfirmarePostare() announces.
    sarcina(campanie, {postare}, false, false);
}

void StareCalendar::publicaStory(const PostareCampanie &postare, const Campanie &campanie)
{
    if (m_progres)
        return;
    setEroareProgramare(std::nullopt);
    setProgres(QStringLiteral("Se urcă story-ul…"));
    sarcina(campanie, {postare}, true, false);
}

// Everything is taken by value because the callers' references may be gone after the first wait.
// The order is fixed: the accounts, then for a whole campaign the account refresh, then the posts
// one by one, then the screen.
QCoro::Task<> StareCalendar::sarcina(Campanie campanie, QList<PostareCampanie> postari, bool storyAcum,
                                     bool toataCampania)
{
    // Switching section destroys the screen while the server works: the posts still go, and only
    // the guard reaches the state after a wait.
    QPointer<StareCalendar> viu(this);
    // Copied out of the members while the screen surely exists; after a wait these copies can be
    // used without asking `viu`.
    const QUuid idSeif = m_idSeif;
    const ServerProgramare server = m_serverProgramare;
    QCoro::Task<std::optional<QString>> conturi = trimiteConturileProgramareCalendar(server, idSeif, viu);
    std::optional<QString> esec = co_await conturi;
    if (!esec) {
        if (toataCampania)
            co_await server.reimprospateazaContul();
        const qsizetype n = postari.size();
        // One post at a time, stopping at the first failure: if the third of five fails, two are
        // already handed over and the last two are not tried.
        for (qsizetype i = 0; i < n && !esec; ++i) {
            if (toataCampania && viu)
                viu->setProgres(QStringLiteral("Se programează %1 din %2…").arg(i + 1).arg(n));
            const PostareCampanie postare = postari.at(i);
            try {
                co_await server.programeazaPostarea(postare, campanie, idSeif, storyAcum);
            } catch (const std::exception &e) {
                esec = textEroare(e);
            }
        }
    }
    // Without a screen there is nothing to report to; the sending above is already over.
    if (!viu)
        co_return;
    // Set only on failure, so account problems shown earlier by
    // trimiteConturileProgramareCalendar() are not wiped by a run that succeeds.
    if (esec)
        viu->setEroareProgramare(esec);
    viu->setProgres(std::nullopt);
    co_await viu->sincronizeaza();
}
