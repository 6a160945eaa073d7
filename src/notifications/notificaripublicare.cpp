#include "notifications/notificaripublicare.h"

#include "model/campanii.h"
#include "notifications/rutenotificari.h"
#include "notifications/tiktoklaora.h"
#include "platform/film/infundal.h"
#include "platform/setari.h"
#include "platform/text.h"
#include "platform/timp.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/programare.h"
#include "server/demo.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <cmath>
#include <memory>

namespace {

// The labels of the results that went out, once each, in code-point order, joined by ", ".
QString listaPublicateRezultat(const ProgramareServer &job)
{
    QStringList etichete;
    for (auto it = job.rezultate.constBegin(); it != job.rezultate.constEnd(); ++it) {
        if (it->ePublicat())
            etichete << Programare::etichetaRezultat(it.key());
    }
    etichete = NotificariPublicare::faraDubluri(etichete);
    Text::sorteazaPuncteCod(etichete);
    return etichete.join(QStringLiteral(", "));
}

// The campaign post behind each job identifier, from every campaign root; a later post with the
// same identifier wins. Runs off the GUI thread: a large main folder takes a while to read.
QMap<QString, JurnalPublicari::DinCampanie> postariDupaJobPoll()
{
    QMap<QString, JurnalPublicari::DinCampanie> dinCampanie;
    for (const Campanie &campanie : Campanii::citesteToate().first) {
        const QString numeFolder = QFileInfo(QDir::cleanPath(campanie.folder)).fileName();
        for (const PostareCampanie &postare : campanie.postari)
            dinCampanie.insert(Programare::idProgramare(campanie.folder, postare.id),
                               {numeFolder, postare.id, postare.titlu});
    }
    return dinCampanie;
}

// The stored announced identifiers, oldest first; none when no list of texts is stored. The
// settings file keeps no types: an empty list reads back as an invalid value and a list of one
// as its text.
std::optional<QStringList> anuntateCitite()
{
    Setari &setari = Setari::instanta();
    if (!setari.contine(NotificariPublicare::cheieAnuntate))
        return std::nullopt;
    const QVariant v = setari.valoare(NotificariPublicare::cheieAnuntate);
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return QStringList();
    case QMetaType::QString:
        return QStringList{v.toString()};
    case QMetaType::QStringList:
        return v.toStringList();
    case QMetaType::QVariantList: {
        QStringList lista;
        for (const QVariant &x : v.toList()) {
            if (x.typeId() != QMetaType::QString)
                return std::nullopt;
            lista << x.toString();
        }
        return lista;
    }
    default:
        return std::nullopt;
    }
}

bool istoricUmplutCitit()
{
    const QVariant v = Setari::instanta().valoare(NotificariPublicare::cheieIstoricUmplut);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.typeId() == QMetaType::QString && v.toString() == QLatin1String("true");
}

// A folder on a share that is not mounted leaves nothing at its path; anything there counts,
// a link included.
bool folderPrezentPoll(const std::optional<QString> &folder)
{
    if (!folder || folder->isEmpty())
        return false;
    const QFileInfo info(*folder);
    return info.exists() || info.isSymLink();
}

IstoricNotificari::Tip tipRezultatPoll(const QString &stare)
{
    if (stare == QLatin1String("gata"))
        return IstoricNotificari::Tip::publicat;
    if (stare == QLatin1String("esuat"))
        return IstoricNotificari::Tip::esuat;
    return IstoricNotificari::Tip::partial;
}

} // namespace

NotificariPublicare::NotificariPublicare(CentruNotificari &centru, IstoricNotificari &istoric, bool demo,
                                         QObject *parinte)
    : QObject(parinte)
    , m_centru(centru)
    , m_istoric(istoric)
    , m_demo(demo)
{
}

RezultateNoiProgramari &RezultateNoiProgramari::instanta()
{
    static RezultateNoiProgramari *unic = new RezultateNoiProgramari;
    return *unic;
}

NotificariPublicare &NotificariPublicare::comun()
{
    static NotificariPublicare *delegat = [] {
        auto *d = new NotificariPublicare(CentruNotificari::comun(), IstoricNotificari::comun(), Demo::esteDemo());
        d->seteazaDeschidereTikTok(&TikTokLaOra::deschideConfirmarea);
        return d;
    }();
    return *delegat;
}

void NotificariPublicare::instaleaza()
{
    if (m_instalat)
        return;
    m_instalat = true;
    connect(&m_centru, &CentruNotificari::clic, this, [this](const NotificareLivrata &n) { laClic(n); });
    connect(&m_centru, &CentruNotificari::livrata, this, &NotificariPublicare::laLivrare);
    m_centru.porneste();
}

void NotificariPublicare::seteazaDeschidereTikTok(DeschidereTikTok deschide)
{
    m_deschideTikTok = std::move(deschide);
}

void NotificariPublicare::laLivrare(const NotificareLivrata &notificare)
{
    // Reminders shown at their minute enter the history as soon as the desktop has them.
    m_istoric.preiaLivrata(IstoricNotificari::Livrata::dinNotificare(notificare));
}

QCoro::Task<> NotificariPublicare::laClic(NotificareLivrata notificare)
{
    const IstoricNotificari::Livrata livrata = IstoricNotificari::Livrata::dinNotificare(notificare);
    if (notificare.identificator.startsWith(IstoricNotificari::prefixTikTokConfirmare)) {
        // The TikTok window is the answer to this reminder; no section is opened.
        m_istoric.preiaLivrata(livrata);
        if (m_deschideTikTok)
            co_await m_deschideTikTok(notificare.info);
        co_return;
    }
    deschideDupaClic(livrata, livrata.cheie());
}

void NotificariPublicare::deschideDupaClic(const IstoricNotificari::Livrata &livrata, const QString &cheie)
{
    m_istoric.preiaLivrata(livrata);
    if (m_istoric.contine(cheie))
        emit RuteNotificari::comun().deschideNotificare(cheie);
    else if (livrata.deschide)
        emit RuteNotificari::comun().deschideSectiune(*livrata.deschide);
    else
        emit RuteNotificari::comun().deschideCalendar();
}

// ---- job results ----

const QHash<QString, QString> &NotificariPublicare::reteleVariante()
{
    static const QHash<QString, QString> variante{
        {QStringLiteral("facebookStory"), QStringLiteral("facebook")},
        {QStringLiteral("facebookVideo"), QStringLiteral("facebook")},
        {QStringLiteral("instagramStory"), QStringLiteral("instagram")},
        {QStringLiteral("instagramReel"), QStringLiteral("instagram")},
        {QStringLiteral("linkedinVideo"), QStringLiteral("linkedin")},
        {QStringLiteral("threadsVideo"), QStringLiteral("threads")},
        {QStringLiteral("pinterestVideo"), QStringLiteral("pinterest")},
        {QStringLiteral("telegramVideo"), QStringLiteral("telegram")},
        {QStringLiteral("youtubeShort"), QStringLiteral("youtube")},
    };
    return variante;
}

QStringList NotificariPublicare::faraDubluri(const QStringList &texte)
{
    QSet<QString> vazute;
    QStringList rezultat;
    for (const QString &t : texte) {
        if (vazute.contains(t))
            continue;
        vazute.insert(t);
        rezultat << t;
    }
    return rezultat;
}

std::optional<NotificariPublicare::TextRezultat> NotificariPublicare::textRezultat(
    const ProgramareServer &job, const std::optional<QString> &titluPostare)
{
    const QString baza = titluPostare ? QStringLiteral("„") + *titluPostare + QStringLiteral("”")
                                      : QStringLiteral("Postarea programată");
    TextRezultat text;
    if (job.stare == QLatin1String("gata")) {
        const QString publicate = listaPublicateRezultat(job);
        text.corp = publicate.isEmpty() ? QStringLiteral("A plecat.")
                                        : QStringLiteral("A plecat pe ") + publicate + QLatin1Char('.');
        const QStringList note = job.note();
        if (!note.isEmpty())
            text.corp += QLatin1Char(' ') + note.join(QLatin1Char(' '));
        text.titlu = QStringLiteral("Publicat: ") + baza;
        text.identificator = IstoricNotificari::idRezultat(job.id, QStringLiteral("gata"));
        return text;
    }
    if (job.stare == QLatin1String("esuat")) {
        text.titlu = QStringLiteral("N-a plecat: ") + baza;
        text.corp = faraDubluri(job.erori()).join(QLatin1Char('\n'));
        text.identificator = IstoricNotificari::idRezultat(job.id, QStringLiteral("esuat"));
        return text;
    }
    if (job.stare == QLatin1String("asteapta")) {
        const QStringList erori = job.erori();
        if (erori.isEmpty())
            return std::nullopt;
        const QString publicate = listaPublicateRezultat(job);
        if (!publicate.isEmpty())
            text.corp = QStringLiteral("A plecat pe ") + publicate + QStringLiteral(". ");
        text.corp += QStringLiteral("Se reîncearcă în 10 minute:\n") + faraDubluri(erori).join(QLatin1Char('\n'));
        text.titlu = QStringLiteral("Nu a plecat peste tot: ") + baza;
        // Each attempt that still fails is a notice of its own.
        text.identificator = IstoricNotificari::idRezultat(
            job.id, QStringLiteral("reincearca|") + QString::number(job.incercari));
        return text;
    }
    return std::nullopt;
}

QList<IstoricNotificari::Link> NotificariPublicare::linkuriRezultat(const ProgramareServer &job)
{
    QStringList chei = job.rezultate.keys();
    Text::sorteazaPuncteCod(chei);
    QHash<QString, IstoricNotificari::Link> dupaNume;
    QStringList ordine;
    for (const QString &cheie : std::as_const(chei)) {
        const ProgramareServer::RezultatServer rezultat = job.rezultate.value(cheie);
        IstoricNotificari::Link link;
        link.nume = Programare::etichetaRezultat(cheie);
        const QString parte = Programare::primaParte(cheie);
        if (reteaDin(parte))
            link.retea = parte;
        else if (const auto it = reteleVariante().constFind(parte); it != reteleVariante().constEnd())
            link.retea = it.value();
        link.publicat = rezultat.ePublicat();
        // The address of a result that did not go out is never shown.
        if (rezultat.ePublicat())
            link.url = rezultat.link;
        const auto gasit = dupaNume.find(link.nume);
        if (gasit == dupaNume.end()) {
            dupaNume.insert(link.nume, link);
            ordine << link.nume;
        } else if (!gasit->publicat.value_or(false) && *link.publicat) {
            *gasit = link;
        }
    }
    QList<IstoricNotificari::Link> linkuri;
    for (const QString &nume : std::as_const(ordine))
        linkuri << dupaNume.value(nume);
    return linkuri;
}

// ---- the poll ----

QCoro::Task<> NotificariPublicare::verificaProgramarile(QList<FirmaNotificari> firme)
{
    if (m_demo)
        co_return;
    // The desktop asks no leave to show notifications: the pass goes on as if it were given.

    // Resumed after work on other threads: an object gone meanwhile (at exit) takes no result.
    const QPointer<NotificariPublicare> viu(this);
    // Every campaign post of a large main folder: built, searched and freed on background threads
    // only; each business takes back the few its jobs name.
    std::shared_ptr<const QMap<QString, JurnalPublicari::DinCampanie>> toate;
    try {
        auto citeste = [] {
            return std::make_shared<const QMap<QString, JurnalPublicari::DinCampanie>>(postariDupaJobPoll());
        };
        toate = co_await Film::inFundal(std::move(citeste));
    } catch (...) {
        // Without the campaigns the notices carry the default title and the log no campaign.
    }
    if (!viu)
        co_return;

    const std::optional<QStringList> citite = anuntateCitite();
    const bool primaTrecere = !citite;
    // In the order of announcement, so that the newest are the ones kept when the list is cut.
    QStringList anuntate = citite.value_or(QStringList());
    QSet<QString> dejaAnuntate(anuntate.cbegin(), anuntate.cend());
    const bool istoricUmplut = istoricUmplutCitit();

    for (const FirmaNotificari &firma : std::as_const(firme)) {
        QList<ProgramareServer> programari;
        try {
            programari = co_await Programare::citesteProgramari(firma.id);
        } catch (...) {
            // No network, a refusal or a reply that does not read: the next pass tries again.
            continue;
        }
        // The log is read and written again under its own lock: off the GUI thread.
        auto noteazaJurnal = [programari, toate, folder = firma.folder] {
            QMap<QString, JurnalPublicari::DinCampanie> ale;
            for (const ProgramareServer &job : programari) {
                if (!toate)
                    break;
                if (const auto it = toate->constFind(job.id); it != toate->constEnd())
                    ale.insert(job.id, *it);
            }
            JurnalPublicari::adaugaDinProgramare(programari, ale, folder);
            return ale;
        };
        const QMap<QString, JurnalPublicari::DinCampanie> dinCampanie =
            co_await Film::inFundal(std::move(noteazaJurnal));
        if (!viu)
            co_return;
        co_await TikTokLaOra::programeazaConfirmarile(firma.id, firma.nume, firma.folder, programari);

        bool anuntat = false;
        for (const ProgramareServer &job : std::as_const(programari)) {
            const QList<IstoricNotificari::Link> linkuri = linkuriRezultat(job);
            if (job.stare != QLatin1String("asteapta") || !job.erori().isEmpty())
                m_istoric.completeazaLinkuri(job.id, linkuri);

            std::optional<QString> titlu;
            if (const auto it = dinCampanie.constFind(job.id); it != dinCampanie.constEnd())
                titlu = it->titlu;
            const std::optional<TextRezultat> text = textRezultat(job, titlu);
            if (!text)
                continue;

            IstoricNotificari::Element e;
            e.id = text->identificator;
            e.tip = tipRezultatPoll(job.stare);
            e.titlu = text->titlu;
            e.corp = text->corp;
            e.firma = firma.id;
            e.deschide = QStringLiteral("calendar");
            e.linkuri = linkuri;
            const QDateTime momentJob = Timp::dinMilisecunde(qint64(std::llround(job.cand)));

            if (dejaAnuntate.contains(e.id)) {
                if (istoricUmplut)
                    continue;
                // Back-fill: a notice announced before the history kept them.
                e.data = momentJob;
                e.citita = true;
                m_istoric.adauga(e);
                continue;
            }
            dejaAnuntate.insert(e.id);
            anuntate << e.id;
            // The first pass on this computer records what is already known without a sound.
            e.data = primaTrecere ? momentJob : m_centru.acum();
            e.citita = primaTrecere;
            co_await m_istoric.noteaza(e, !primaTrecere);
            anuntat = true;
        }

        if (folderPrezentPoll(firma.folder)) {
            QStringList preluate;
            for (const ProgramareServer &job : std::as_const(programari)) {
                if (job.stare == QLatin1String("gata") || job.stare == QLatin1String("esuat")
                    || job.stare == QLatin1String("anulata"))
                    preluate << job.id;
            }
            co_await Programare::confirmaPreluate(preluate, firma.id);
        }
        // The log already holds what went out: a calendar that reads the jobs now shows it too.
        if (anuntat)
            emit RezultateNoiProgramari::instanta().anuntate(firma.id);
    }

    // The last reference goes on a background thread, which frees the map.
    auto elibereaza = [toate = std::move(toate)]() mutable { toate.reset(); };
    co_await Film::inFundal(std::move(elibereaza));
    if (!viu)
        co_return;

    if (primaTrecere) {
        CerereNotificare pornire;
        pornire.identificator = IstoricNotificari::idPornire;
        pornire.titlu = titluPornire;
        pornire.corp = corpPornire;
        try {
            m_centru.adauga(pornire);
        } catch (...) {
            // Not tried again: the stored list below says the first pass is over.
        }
    }
    if (!istoricUmplut)
        Setari::instanta().seteaza(cheieIstoricUmplut, true);
    m_istoric.preiaLivrate();
    if (anuntate.size() > maximAnuntate)
        anuntate = anuntate.mid(anuntate.size() - maximAnuntate);
    Setari::instanta().seteaza(cheieAnuntate, anuntate);
}

#include "moc_notificaripublicare.cpp"
