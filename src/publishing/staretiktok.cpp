/*
 * Drives the window state for one film posted to TikTok: the account's settings are read, the
 * user's choices are held against them, then a framed copy of the film is made, sent and followed
 * until a final status arrives or the readings run out. Setters signal only real changes, and the
 * phase tells the window which step is running. Sending needs the account data and the choosing
 * phase, so citesteInfo has to succeed before trimite does anything. From there a coroutine shares
 * ownership of the state and works on copied choices, so later edits do not reach the film being
 * sent.
 */
#include "publishing/staretiktok.h"

#include "platform/film/film.h"
#include "platform/film/infundal.h"
#include "publishing/asteptareretea.h"
#include "server/demo.h"
#include "server/http.h"
#include "server/imaginiweb.h"
#include "server/seif.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

using VizibilitateStareTikTok = PublicareTikTok::Vizibilitate;

// The film made for TikTok is ours; the user's own film is never touched.
void stergeCopiaTikTok(const QString &cale)
{
    // The result of the removal is ignored, so a copy that cannot be deleted does not change the
    // outcome shown.
    if (!cale.isEmpty())
        QFile::remove(cale);
}

} // namespace

PublicareTikTok::InfoCont PublicareTikTok::InfoCont::mostra(const QUuid &firma)
{
    InfoCont info;
    info.nume = QStringLiteral("Cofetăria Dulce 🍰");
    info.utilizator = QStringLiteral("cofetariadulce");
    // The window speaks for the business it was opened for, as the real account read would.
    if (!firma.isNull()) {
        const QJsonObject cont =
            QJsonDocument::fromJson(Seif::citeste(firma, Retea::tiktok).value_or(QByteArray())).object().value(QStringLiteral("cont")).toObject();
        const QString nume = cont.value(QStringLiteral("nume")).toString();
        if (!nume.isEmpty()) {
            info.nume = nume;
            info.utilizator = cont.value(QStringLiteral("utilizator")).toString(cont.value(QStringLiteral("id")).toString());
        }
    }
    info.vizibilitati = {Vizibilitate::toti, Vizibilitate::prieteni, Vizibilitate::doarEu};
    info.stitchOprit = true;
    info.durataMaxima = 600;
    return info;
}

QString textDurata(double secunde)
{
    // std::round takes halves away from zero.
    const double rotunjit = std::isfinite(secunde) ? std::round(secunde) : 0.0;
    // Converting a double outside the range of qint64 is undefined, hence the clamp; NaN and
    // infinity have already become 0.
    const qint64 n = qint64(std::clamp(rotunjit, -1e15, 1e15));
    if (n <= 59)
        return QString::number(n) + QStringLiteral(" s");
    const qint64 m = n / 60;
    const qint64 r = n % 60;
    if (r == 0)
        return QString::number(m) + QStringLiteral(" min");
    return QString::number(m) + QStringLiteral(" min ") + QString::number(r) + QStringLiteral(" s");
}

// A null frame and a thrown error both end as nullopt, so the caller has a single failure case and
// no exception from the decoding itself.
QCoro::Task<std::optional<QImage>> cadruCoperta(QString fisier, double secunda)
{
    auto lucru = [fisier, secunda]() -> std::optional<QImage> {
        try {
            QImage cadru = Film::cadruLa(fisier, secunda, QSize(720, 1280));
            if (cadru.isNull())
                return std::nullopt;
            return cadru;
        } catch (...) {
            return std::nullopt;
        }
    };
    std::optional<QImage> cadru = co_await Film::inFundal(std::move(lucru));
    co_return cadru;
}

QCoro::Task<std::optional<QImage>> citesteAvatarTikTok(QUrl adresa)
{
    return ImaginiWeb::aduce(std::move(adresa), limitaAvatarTikTok);
}

// m_text reads from m_plecare because `plecare` has already been moved from; this relies on
// m_plecare being declared before m_text.
StareEcranTikTok::StareEcranTikTok(PlecareTikTok plecare, QObject *parinte)
    : QObject(parinte), m_plecare(std::move(plecare)), m_text(m_plecare.text)
{
}

// One callback shared by all windows, returned by reference so that it can be assigned from
// outside. It starts empty, so callers must test it before the call.
std::function<void(const QString &, const QUuid &)> &StareEcranTikTok::anuntNeconfirmat()
{
    static std::function<void(const QString &, const QUuid &)> anunt;
    return anunt;
}

// The new phase is stored before the signal, so a slot that reads the state back sees the phase it
// was told about.
void StareEcranTikTok::schimbaFaza(const Faza &faza)
{
    if (faza == m_faza)
        return;
    m_faza = faza;
    emit fazaSchimbata();
}

void StareEcranTikTok::seteazaInfo(const std::optional<PublicareTikTok::InfoCont> &info)
{
    if (info == m_info)
        return;
    m_info = info;
    emit infoSchimbata();
}

void StareEcranTikTok::seteazaText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textSchimbat();
}

void StareEcranTikTok::seteazaVizibilitate(std::optional<PublicareTikTok::Vizibilitate> vizibilitate)
{
    if (vizibilitate == m_vizibilitate)
        return;
    m_vizibilitate = vizibilitate;
    emit vizibilitateSchimbata();
}

// `camp` refers to one of the switch members; they all share one signal, so a listener has to read
// back whichever it needs.
void StareEcranTikTok::seteazaComutator(bool &camp, bool valoare)
{
    if (camp == valoare)
        return;
    camp = valoare;
    emit comutatoareSchimbate();
}

void StareEcranTikTok::seteazaComentarii(bool valoare)
{
    seteazaComutator(m_comentarii, valoare);
}

void StareEcranTikTok::seteazaDuet(bool valoare)
{
    seteazaComutator(m_duet, valoare);
}

void StareEcranTikTok::seteazaStitch(bool valoare)
{
    seteazaComutator(m_stitch, valoare);
}

// The switch is stored first because the check that follows reads m_comercial.
void StareEcranTikTok::seteazaComercial(bool valoare)
{
    seteazaComutator(m_comercial, valoare);
    stergeDoarEuLaSponsorizat();
}

void StareEcranTikTok::seteazaBrandulTau(bool valoare)
{
    seteazaComutator(m_brandulTau, valoare);
}

void StareEcranTikTok::seteazaSponsorizat(bool valoare)
{
    seteazaComutator(m_sponsorizat, valoare);
    stergeDoarEuLaSponsorizat();
}

// The private audience is cleared rather than swapped for a wider one, so motivBlocare asks the
// user to choose again. A sponsored mark counts only while m_comercial is on.
void StareEcranTikTok::stergeDoarEuLaSponsorizat()
{
    if (m_comercial && m_sponsorizat && m_vizibilitate == VizibilitateStareTikTok::doarEu)
        seteazaVizibilitate(std::nullopt);
}

QCoro::Task<> StareEcranTikTok::citesteInfo()
{
    // A window replaced meanwhile still gets its answer; keeping the state alive is harmless.
    const std::shared_ptr<StareEcranTikTok> pastrata = weak_from_this().lock();
    schimbaFaza(Faza::seCiteste());
    PublicareTikTok::InfoCont info;
    if (Demo::esteDemo()) {
        info = PublicareTikTok::InfoCont::mostra(m_plecare.firma);
    } else {
        std::optional<QString> motiv;
        try {
            const QUuid firma = m_plecare.firma;
            info = co_await PublicareTikTok::citesteInfoCont(firma);
        } catch (const std::exception &e) {
            motiv = textEroare(e);
        }
        // A failed read leaves m_info untouched and ends in a phase from which trimite refuses to
        // start.
        if (motiv) {
            schimbaFaza(Faza::nuSePoate(*motiv));
            co_return;
        }
    }
    aplicaInfo(info);
}

// Switches are only ever turned off here; an interaction the account permits stays as the user set
// it. The phase moves to choosing last, once the choices already fit the account.
void StareEcranTikTok::aplicaInfo(const PublicareTikTok::InfoCont &info)
{
    seteazaInfo(info);
    if (info.comentariiOprite)
        seteazaComentarii(false);
    if (info.duetOprit)
        seteazaDuet(false);
    if (info.stitchOprit)
        seteazaStitch(false);
    if (m_vizibilitate && !info.vizibilitati.contains(*m_vizibilitate))
        seteazaVizibilitate(std::nullopt);
    schimbaFaza(Faza::alege());
}

// The comparison is strict: a film of exactly 600 seconds passes a limit of 600. Without account
// data the answer is false, so motivBlocare has to check for that data separately.
bool StareEcranTikTok::filmPreaLung() const
{
    return m_info && m_plecare.video.durata > double(m_info->durataMaxima);
}

// Gives the first unmet condition, in the order tested, or nullopt when sending may start.
std::optional<QString> StareEcranTikTok::motivBlocare() const
{
    if (!m_info)
        return QStringLiteral("Se citesc datele contului TikTok…");
    if (filmPreaLung())
        return QStringLiteral("Filmul are ") + textDurata(m_plecare.video.durata)
               + QStringLiteral("; contul poate posta cel mult ") + textDurata(m_info->durataMaxima)
               + QLatin1Char('.');
    if (!m_vizibilitate)
        return QStringLiteral("Alege cine vede filmul.");
    if (m_comercial && !m_brandulTau && !m_sponsorizat)
        return QStringLiteral("Spune dacă filmul îți promovează brandul, al altcuiva sau pe amândouă.");
    return std::nullopt;
}

// A chosen second must be finite, not negative and before the end of the film; with an unknown
// length the last test is dropped. Otherwise a third of the film is used, at most 3 seconds: 6
// seconds give 2, 30 give 3. Choosing 6 in a film of 6 seconds also falls back to 2.
double StareEcranTikTok::secundaCoperta(double durata, std::optional<double> aleasa)
{
    // A second that is not a number would make the milliseconds undefined.
    if (aleasa && std::isfinite(*aleasa) && *aleasa >= 0 && (!(durata > 0) || *aleasa < durata))
        return *aleasa;
    if (durata > 0 && std::isfinite(durata))
        return std::min(durata / 3, 3.0);
    return 0;
}

// The fraction of a millisecond is cut off, not rounded: a film of 7 seconds with no choice gives
// 2333.
qint64 StareEcranTikTok::copertaMs(double durata, std::optional<double> aleasa)
{
    // A second past any real film (only possible while the length is unknown) still converts.
    const double ms = std::min(secundaCoperta(durata, aleasa) * 1000, 1e15);
    return qint64(ms);
}

// The handle is encoded before it enters the path, so "a/b" becomes "/@a%2Fb" and stays one
// segment.
std::optional<QUrl> StareEcranTikTok::adresaProfil(const QString &utilizator)
{
    const QString cale = QStringLiteral("/@") + QString::fromLatin1(QUrl::toPercentEncoding(utilizator));
    QUrl adresa(QStringLiteral("https://www.tiktok.com"));
    adresa.setPath(cale, QUrl::StrictMode);
    if (!adresa.isValid())
        return std::nullopt;
    return adresa;
}

std::optional<QUrl> StareEcranTikTok::adresaVideo(const QUrl &profil, const QString &idPostare)
{
    if (idPostare.isEmpty())
        return std::nullopt;
    QUrl adresa = profil;
    // The profile path is taken in encoded form because strict mode parses percent signs as
    // escapes; a decoded path could change the handle.
    adresa.setPath(profil.path(QUrl::FullyEncoded) + QStringLiteral("/video/")
                       + QString::fromLatin1(QUrl::toPercentEncoding(idPostare)),
                   QUrl::StrictMode);
    if (!adresa.isValid())
        return std::nullopt;
    return adresa;
}

void StareEcranTikTok::trimite()
{
    // motivBlocare already covers the missing audience and account data; the phase test is what
    // makes a second call during a send do nothing.
    if (motivBlocare() || !m_vizibilitate || !m_info || m_faza.tip != Faza::Tip::alege)
        return;
    std::shared_ptr<StareEcranTikTok> eu = weak_from_this().lock();
    // Only a shared state can outlive its window; any other has no send to start.
    if (!eu)
        return;

    Alegeri alegeri;
    alegeri.text = m_text;
    alegeri.vizibilitate = *m_vizibilitate;
    alegeri.comentarii = m_comentarii;
    alegeri.duet = m_duet;
    alegeri.stitch = m_stitch;
    // The two kinds of promotion count only under m_comercial, so one left on after that switch
    // goes off is not sent.
    alegeri.brandulTau = m_comercial && m_brandulTau;
    alegeri.sponsorizat = m_comercial && m_sponsorizat;
    const qint64 ms = copertaMs(m_plecare.video.durata, m_plecare.secundaCoperta);

    schimbaFaza(Faza::trimite(textPregatire));
    // The task is not awaited here; the shared pointer moved into it keeps the state alive while
    // it works.
    pregatesteSiTrimite(std::move(eu), alegeri, ms, *m_info);
}

// Each failure is kept in `eroare` and handled after its try block, where the phase is set and the
// function ends.
QCoro::Task<> StareEcranTikTok::pregatesteSiTrimite(std::shared_ptr<StareEcranTikTok> stare, Alegeri alegeri,
                                                    qint64 copertaMs, PublicareTikTok::InfoCont info)
{
    const PlecareTikTok plecare = stare->plecare();

    QString cale;
    std::optional<QString> eroare;
    try {
        const QString sursa = plecare.video.fisier;
        const std::optional<Incadrare> incadrare = plecare.incadrare;
        const std::shared_ptr<std::atomic_bool> faraAnulare;
        // The ratio, 9 to 16, must match the one given to marimeIesire below, since the copy's
        // dimensions are computed and not read from the file.
        cale = co_await VideoPregatit::incadreaza(sursa, incadrare, 0.5625, faraAnulare);
    } catch (const std::exception &e) {
        eroare = textEroare(e);
    }
    if (eroare) {
        stare->schimbaFaza(Faza::esuat(*eroare));
        co_return;
    }

    VideoPregatit copie;
    copie.fisier = cale;
    const QSize iesire = VideoPregatit::marimeIesire(0.5625);
    copie.latime = iesire.width();
    copie.inaltime = iesire.height();
    copie.durata = plecare.video.durata;
    copie.marime = std::max<qint64>(0, QFileInfo(cale).size());

    QString publishId;
    try {
        const QUuid firma = plecare.firma;
        // The raw pointer stays valid across the wait because `stare` is held by this coroutine.
        StareEcranTikTok *fereastra = stare.get();
        publishId = co_await PublicareTikTok::publica(copie, alegeri.text, alegeri.vizibilitate, alegeri.comentarii,
                                                      alegeri.duet, alegeri.stitch, alegeri.brandulTau,
                                                      alegeri.sponsorizat, copertaMs, firma, fereastra);
    } catch (const std::exception &e) {
        eroare = textEroare(e);
    }
    if (eroare) {
        stergeCopiaTikTok(cale);
        stare->schimbaFaza(Faza::esuat(*eroare));
        co_return;
    }

    // Recorded as soon as the identifier is known, before the long wait, so the send leaves a
    // trace even if the status never arrives.
    PublicareTikTok::salveazaTrimitere(publishId, plecare.firma, QStringLiteral("trimis"), std::nullopt);
    stare->schimbaFaza(Faza::trimite(textPrelucrare));
    const std::optional<QUrl> profil = adresaProfil(info.utilizator);

    // Each round waits five seconds before reading, and a failed read uses up a round just as an
    // unfinished film does.
    for (int citiri = 0; citiri < citiriStare; ++citiri) {
        try {
            const std::chrono::milliseconds pauza = std::chrono::seconds(5);
            co_await AsteptareRetea::dormi(pauza);
        } catch (const std::exception &e) {
            eroare = textEroare(e);
        }
        if (eroare) {
            stergeCopiaTikTok(cale);
            stare->schimbaFaza(Faza::esuat(*eroare));
            co_return;
        }

        std::optional<PublicareTikTok::StarePublicare> raspuns;
        try {
            const QUuid firma = plecare.firma;
            raspuns = co_await PublicareTikTok::citesteStarea(publishId, firma);
        } catch (...) {
            // A read that fails counts as a film still being processed.
        }
        if (!raspuns || raspuns->tip == PublicareTikTok::StarePublicare::Tip::inCurs)
            continue;

        if (raspuns->tip == PublicareTikTok::StarePublicare::Tip::esuat) {
            PublicareTikTok::salveazaTrimitere(publishId, plecare.firma, QStringLiteral("esuat"), std::nullopt);
            stergeCopiaTikTok(cale);
            stare->schimbaFaza(Faza::esuat(raspuns->motiv));
            co_return;
        }

        // The link falls back by steps: the video when a post identifier came, else the profile,
        // else none.
        std::optional<QUrl> link = profil;
        if (profil && raspuns->idPostare) {
            if (const std::optional<QUrl> video = adresaVideo(*profil, *raspuns->idPostare))
                link = video;
        }
        PublicareTikTok::salveazaTrimitere(publishId, plecare.firma, QStringLiteral("publicat"), raspuns->idPostare);
        stare->schimbaFaza(Faza::gata(link, alegeri.vizibilitate == VizibilitateStareTikTok::doarEu));
        RezultatPublicare rezultat;
        rezultat.retea = Retea::tiktok;
        rezultat.link = link;
        rezultat.plecat = true;
        // Called only for a confirmed publication; the other endings show through the phase.
        if (plecare.laFinal)
            plecare.laFinal(rezultat);
        stergeCopiaTikTok(cale);
        co_return;
    }

    // Reached only when the rounds run out without a final status. The film may still appear, so
    // this is not recorded as a failure, and the callback receives the identifier.
    PublicareTikTok::salveazaTrimitere(publishId, plecare.firma, QStringLiteral("neconfirmat"), std::nullopt);
    stare->schimbaFaza(Faza::neconfirmat());
    if (const auto &anunt = anuntNeconfirmat())
        anunt(publishId, plecare.firma);
    stergeCopiaTikTok(cale);
}

#include "moc_staretiktok.cpp"
