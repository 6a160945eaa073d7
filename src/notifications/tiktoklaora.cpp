/*
 * Keeps the pending reminders of a business in step with its scheduled TikTok posts, and turns a
 * clicked reminder into a filled request for the TikTok window. Scheduling works out the wanted
 * reminders on a background thread, compares them with the pending ones that share the business's
 * prefix, and changes only what differs. A reminder carries plain text ids, from which the click
 * handler finds the campaign, post and film again. When the window reports its end, the job's id
 * joins the confirmed set in the settings, which keeps later scheduling from asking again, and the
 * result goes to the log.
 */
#include "notifications/tiktoklaora.h"

#include "model/campanii.h"
#include "model/textretea.h"
#include "notifications/istoricnotificari.h"
#include "notifications/notificaripublicare.h"
#include "platform/centrunotificari.h"
#include "platform/film/film.h"
#include "platform/film/infundal.h"
#include "platform/fisiere.h"
#include "platform/setari.h"
#include "platform/text.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"
#include "server/demo.h"
#include "server/seif.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString cheieConfirmateTikTok = QStringLiteral("tiktokConfirmate");
constexpr int maximConfirmateTikTok = 500;

CentruNotificari &centruTikTok()
{
    // Looked up at each call, so a centre set later in the links is used from then on.
    if (auto *centru = TikTokLaOra::legaturi().centru)
        return *centru;
    return CentruNotificari::comun();
}

QString textFirmaTikTok(const QUuid &firma)
{
    // This 36-character upper-case form goes into both the reminder's identifier and its info, and
    // the click handler checks that length. Changing it would leave pending reminders outside the
    // prefix they are compared by.
    return firma.toString(QUuid::WithoutBraces).toUpper();
}

bool reinnoireTikTok(const QUuid &firma)
{
    // Only the presence of the key in a stored JSON object counts, not its value. A read that
    // throws counts as no renewal, the same as nothing stored.
    try {
        const auto date = Seif::citeste(firma, Retea::tiktok);
        if (!date)
            return false;
        const QJsonDocument doc = QJsonDocument::fromJson(*date);
        return doc.isObject() && doc.object().contains(QStringLiteral("refresh_token"));
    } catch (...) {
        return false;
    }
}

// The reminders wanted for a business's TikTok posts, by notification identifier: posts of its
// campaigns (or of campaigns that name no business) whose job is active, not yet confirmed, still
// ahead and with a film in their folder. Reads every campaign: run it off the GUI thread.
QMap<QString, CerereNotificare> mementouriTikTok(const QString &cheieFirma, const QSet<QString> &deja,
                                                const QDateTime &acum, const QSet<QString> &active,
                                                const QString &prefix, const QString &textFirma,
                                                const std::optional<QString> &folderFirma)
{
    QMap<QString, CerereNotificare> dorite;
    for (const Campanie &campanie : Campanii::citesteToate().first) {
        // A campaign without a business name passes for whichever business is asked about; the set
        // of active jobs then decides whether its posts count.
        if (!campanie.firma.isEmpty() && Text::cheieComparare(campanie.firma) != cheieFirma)
            continue;
        for (const PostareCampanie &postare : campanie.postari) {
            if (!postare.reteleFilm().contains(Retea::tiktok))
                continue;
            const QString id = Programare::idProgramare(campanie.folder, postare.id);
            const QDateTime moment = Programare::momentPostare(postare);
            // These tests need no disk access, so they run before the film's file is looked for. A
            // post due exactly now is already too late for a reminder.
            if (!active.contains(id) || deja.contains(id) || !moment.isValid() || moment <= acum)
                continue;
            if (!TikTokLaOra::filmulPostarii(postare, campanie.folder))
                continue;
            CerereNotificare cerere;
            // The job's id follows the business prefix, so the same post gets the same identifier
            // on each run and can be matched with its pending reminder.
            cerere.identificator = prefix + id;
            cerere.titlu = TikTokLaOra::titluMemento;
            cerere.corp = QStringLiteral("„") + postare.titlu
                          + QStringLiteral("”: deschide ecranul TikTok, alege cine vede filmul și apasă Postează.");
            cerere.sunet = true;
            // These keys are read back by name in deschideConfirmarea, so both places must change
            // together. An empty folderFirma stands for no folder.
            cerere.info = {{"tiktok", id},
                           {"folder", campanie.folder},
                           {"postare", postare.id},
                           {"firma", textFirma},
                           {"folderFirma", folderFirma.value_or(QString())}};
            // The trigger is what the scheduling step compares to notice that a post was moved to
            // another time.
            cerere.declansator = ComponenteData::din(moment);
            dorite.insert(cerere.identificator, cerere);
        }
    }
    return dorite;
}

} // namespace

TikTokLaOra::Legaturi &TikTokLaOra::legaturi()
{
    static Legaturi legaturi;
    return legaturi;
}

std::optional<QString> TikTokLaOra::filmulPostarii(const PostareCampanie &postare, const QString &folderCampanie)
{
    // The order matters: the story film is tried first, and if its path is empty, missing or
    // outside the folder, the feed film still gets its chance.
    QStringList candidati;
    if (postare.story)
        candidati << *postare.story;
    if (postare.filmFeed.contains(Proportie::r9x16))
        candidati << postare.filmFeed.value(Proportie::r9x16);
    for (const QString &cale : candidati) {
        // A film outside its campaign folder is not the campaign's, whatever link leads there.
        if (!cale.isEmpty() && QFileInfo(cale).isFile() && Fisiere::esteInauntru(cale, folderCampanie))
            return cale;
    }
    return std::nullopt;
}

QSet<QString> TikTokLaOra::confirmate()
{
    const QStringList lista = Setari::instanta().valoare(cheieConfirmateTikTok).toStringList();
    return QSet<QString>(lista.begin(), lista.end());
}

void TikTokLaOra::salveazaConfirmate(const QSet<QString> &idProgramari)
{
    QStringList lista;
    for (const QString &id : idProgramari) {
        if (lista.size() == maximConfirmateTikTok)
            break;
        lista << id;
    }
    Setari::instanta().seteaza(cheieConfirmateTikTok, lista);
}

QCoro::Task<> TikTokLaOra::programeazaConfirmarile(QUuid firma, QString numeFirma, std::optional<QString> folderFirma,
                                                   QList<ProgramareServer> programari)
{
    if (Demo::esteDemo())
        co_return;
    try {
        // Every state except the cancelled one counts as active; posts already past are dropped
        // later by their moment.
        QSet<QString> active;
        for (const ProgramareServer &p : programari) {
            if (p.stare != QLatin1String("anulata"))
                active.insert(p.id);
        }
        const QString textFirma = textFirmaTikTok(firma);
        // The closing bar ends the business part, and the prefix limits the comparison below to
        // this business, so other reminders are never withdrawn here.
        const QString prefix = IstoricNotificari::prefixTikTokConfirmare + textFirma + QLatin1Char('|');

        // Stays empty when the account has no renewal token, and the comparison below then
        // withdraws all of the business's pending reminders.
        QMap<QString, CerereNotificare> dorite;
        if (reinnoireTikTok(firma)) {
            // The campaigns and the films' files are looked at on a background thread; only the
            // notification centre's work stays here.
            auto cauta = [cheieFirma = Text::cheieComparare(numeFirma), deja = confirmate(),
                          acum = centruTikTok().acum(), active = std::move(active), prefix, textFirma, folderFirma] {
                // Uses only the values captured above: the confirmed set and the centre's time are
                // read before the work leaves this thread.
                return mementouriTikTok(cheieFirma, deja, acum, active, prefix, textFirma, folderFirma);
            };
            dorite = co_await Film::inFundal(std::move(cauta));
        }

        // Taken after the wait: the centre is looked up as it is now.
        CentruNotificari &centru = centruTikTok();
        QMap<QString, CerereNotificare> inAsteptare;
        for (const CerereNotificare &c : centru.inAsteptare()) {
            if (c.identificator.startsWith(prefix))
                inAsteptare.insert(c.identificator, c);
        }
        QStringList deRetras;
        // For example, with A and B pending and B (at a new time) and C wanted, A is withdrawn
        // here, then B and C are handed to the centre below.
        for (const QString &id : inAsteptare.keys()) {
            if (!dorite.contains(id))
                deRetras << id;
        }
        if (!deRetras.isEmpty())
            centru.retrage(deRetras);
        for (const CerereNotificare &cerere : dorite) {
            // An equal trigger leaves the pending reminder untouched. A trigger missing on either
            // side counts as a difference, and the reminder is added again.
            const auto existenta = inAsteptare.constFind(cerere.identificator);
            if (existenta != inAsteptare.constEnd() && existenta->declansator && cerere.declansator
                && *existenta->declansator == *cerere.declansator)
                continue;
            // Caught one by one, so a reminder the centre refuses does not stop the ones after it.
            try {
                centru.adauga(cerere);
            } catch (...) {
            }
        }
    } catch (...) {
        // Nothing here reaches the user: the next poll tries again.
    }
    co_return;
}

QCoro::Task<> TikTokLaOra::deschideConfirmarea(QMap<QString, QString> info)
{
    try {
        // The folderFirma key is not required: without it the post can still be confirmed, only
        // the log entry is left out.
        for (const char *cheie : {"tiktok", "folder", "postare", "firma"}) {
            if (!info.contains(QLatin1String(cheie)))
                co_return;
        }
        const QString idProgramare = info.value(QStringLiteral("tiktok"));
        const QString folder = info.value(QStringLiteral("folder"));
        const QString idPostare = info.value(QStringLiteral("postare"));
        const QString textFirma = info.value(QStringLiteral("firma"));
        const QUuid firma = QUuid::fromString(textFirma);
        // The length check accepts just the form without braces that the reminders carry; the same
        // id in braces has 38 characters.
        if (firma.isNull() || textFirma.size() != 36)
            co_return;
        // A reminder can still be clicked after its post was confirmed; it must not open the
        // window for that post again.
        if (confirmate().contains(idProgramare))
            co_return;

        // The campaigns are read on a background thread; a large main folder takes a while.
        auto cauta = [folder] {
            // The campaign is copied out, because the list it was found in does not outlive this
            // function.
            std::optional<Campanie> gasita;
            for (const Campanie &c : Campanii::citesteToate().first) {
                if (c.folder == folder) {
                    gasita = c;
                    break;
                }
            }
            return gasita;
        };
        const std::optional<Campanie> campanie = co_await Film::inFundal(std::move(cauta));
        if (!campanie)
            co_return;
        // The iterator points into the local campaign, which lives in the coroutine frame and so
        // stays valid across the wait further down.
        const auto postare = std::find_if(campanie->postari.cbegin(), campanie->postari.cend(),
                                          [&](const PostareCampanie &p) { return p.id == idPostare; });
        if (postare == campanie->postari.cend())
            co_return;
        // Checked again at the click, since the film may have been moved or deleted after the
        // reminder was scheduled.
        const auto film = filmulPostarii(*postare, campanie->folder);
        if (!film)
            co_return;
        const QString folderFirmaText = info.value(QStringLiteral("folderFirma"));
        const std::optional<QString> folderFirma =
            folderFirmaText.isEmpty() ? std::nullopt : std::optional<QString>(folderFirmaText);

        // The window wants the picture as shown: a phone film stored sideways with a turn in its
        // header is a portrait film.
        auto sonda = [cale = *film]() -> std::optional<Film::Sonda> {
            // A film that cannot be measured still opens the window, with the fallback values set
            // below.
            try {
                return Film::sondeaza(cale);
            } catch (const Eroare &) {
                return std::nullopt;
            }
        };
        const std::optional<Film::Sonda> masura = co_await Film::inFundal(std::move(sonda));
        VideoPregatit video;
        video.fisier = *film;
        video.durata = masura && std::isfinite(masura->durata) ? masura->durata : 0;
        // A film stored as 1920 by 1080 with a quarter turn gives 1080 by 1920 here. Without a
        // measure or a picture the size stays invalid, and the two lines below fall back to 1080
        // by 1920.
        const QSize dreapta = masura && masura->areVideo ? masura->dreapta() : QSize();
        video.latime = dreapta.isValid() && !dreapta.isEmpty() ? dreapta.width() : 1080;
        video.inaltime = dreapta.isValid() && !dreapta.isEmpty() ? dreapta.height() : 1920;
        video.marime = std::max<qint64>(0, QFileInfo(*film).size());

        // Holds its own copies of everything the log needs, because the window can finish long
        // after this coroutine and its campaign are gone.
        const Confirmare confirmare{idProgramare, postare->titlu, folderFirma, campanie->folder, postare->id};
        PlecareTikTok plecare;
        plecare.firma = firma;
        plecare.video = video;
        plecare.text = compuneTextRetea(Retea::tiktok, postare->titlu, postare->text, postare->hashtaguri,
                                        postare->peRetea, true);
        // The window closes meanwhile; the entry goes into the log on its own.
        plecare.laFinal = [confirmare](const RezultatPublicare &rezultat) { noteazaConfirmarea(rezultat, confirmare); };
        // With no opener set, the click ends here without effect and the post stays unconfirmed.
        if (legaturi().deschideEcran)
            legaturi().deschideEcran(plecare);
    } catch (...) {
        // A reminder whose post cannot be read opens nothing.
    }
}

// Both parameters are taken by value: the window's callback drops the returned task, so the
// coroutine must not depend on the caller's objects after its first wait.
QCoro::Task<> TikTokLaOra::noteazaConfirmarea(RezultatPublicare rezultat, Confirmare confirmare)
{
    // Read, changed and stored with no wait in between, so two posts that finish close together
    // both stay in the set. The outcome in the result is not looked at: a reported end is enough
    // to stop the reminders.
    QSet<QString> deja = confirmate();
    deja.insert(confirmare.idProgramare);
    salveazaConfirmate(deja);
    // Without a working folder the log has nowhere to write.
    if (!confirmare.folderFirma)
        co_return;
    // A named local, so the list stays alive in the coroutine frame until the logging task awaited
    // below is done.
    QList<RezultatPublicare> rezultate{rezultat};
    QCoro::Task<> noteaza = JurnalPublicari::adaugaDePeMacInFundal(
        rezultate, confirmare.titlu, confirmare.folderFirma, QDateTime::currentDateTime(),
        std::make_pair(confirmare.folderCampanie, confirmare.idPostare));
    co_await std::move(noteaza);
}

void TikTokLaOra::anuntaNeconfirmat(IstoricNotificari &istoric, const QString &publishId, const QUuid &firma)
{
    IstoricNotificari::Element e;
    e.id = IstoricNotificari::idTikTokNeconfirmat(publishId);
    e.data = QDateTime::currentDateTimeUtc();
    e.tip = IstoricNotificari::Tip::esuat;
    e.titlu = QStringLiteral("TikTok n-a confirmat postarea");
    e.corp = QStringLiteral("Filmul a fost trimis, dar TikTok n-a spus în 5 minute dacă l-a publicat. "
                            "Uită-te pe profilul TikTok înainte să-l trimiți din nou.");
    // A null business leaves the entry without one instead of giving it an all-zero id.
    if (!firma.isNull())
        e.firma = firma;
    istoric.noteaza(e, true);
}
