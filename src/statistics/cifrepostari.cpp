/*
 * Reads the figures of published posts by sending each entry to the reader for its kind. A pass
 * groups the entries by the first piece of their target, starts one child task per kind and lets
 * all of them add to one shared list. Once the last child has finished, records are matched back
 * to entries by key to set their publication moment. The due-post selection compares the log with
 * the stored readings, and the diagnostic request chains log, pass and merge. The functions at the
 * end are building blocks for the readers.
 */
#include "statistics/cifrepostari.h"

#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "publishing/jurnalpublicari.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QMutexLocker>
#include <QUrl>
#include <memory>
#include <vector>

namespace {

bool dinLinkCifrePostari(const PostarePublicata &p)
{
    return p.sursa.startsWith(QStringLiteral("link:"));
}

// One kind's child task: its records join the shared result the moment it finishes. A reader
// that throws after all still gives each of its posts a record carrying the sentence.
QCoro::Task<> ruleazaFelCifrePostari(QString fel, QList<PostarePublicata> intrari, QUuid idSeif,
                                     std::shared_ptr<QList<CifrePostare>> rezultat)
{
    // Declared outside the try so that the reader's records and the error records leave through
    // the same append.
    QList<CifrePostare> ale;
    try {
        ale = co_await Statistici::cifreDupaFel(fel, intrari, idSeif);
    } catch (const std::exception &e) {
        // A co_await is not allowed inside a catch handler, so the error records come from a plain
        // function.
        ale = Statistici::cifreCuEroare(intrari, textEroare(e));
    }
    // Nothing is awaited during the append, and no lock is taken: the children must resume on one
    // thread for the shared list to stay whole.
    rezultat->append(ale);
}

} // namespace

QList<Statistici::RandCititorPostari> &Statistici::cititoriPostari()
{
    // Built on the first call and shared afterwards, so a row changed through the returned
    // reference stays changed for later passes.
    static QList<RandCititorPostari> tabel{
        {{QStringLiteral("facebook")}, &cifreFacebook},
        {{QStringLiteral("facebookVideo")}, &cifreFilmeFacebook},
        {{QStringLiteral("instagram"), QStringLiteral("instagramReel")}, &cifreInstagram},
        {{QStringLiteral("threads"), QStringLiteral("threadsVideo")}, &cifreThreads},
        {{QStringLiteral("youtube")}, &cifreYouTube},
        {{QStringLiteral("instagramStory")}, &cifreInstagramStory},
        {{QStringLiteral("facebookStory")}, &cifreFacebookStory},
        {{QStringLiteral("linkedin"), QStringLiteral("linkedinVideo")}, &cifreLinkedIn},
    };
    return tabel;
}

QCoro::Task<QList<CifrePostare>> Statistici::cifreDupaFel(QString fel, QList<PostarePublicata> intrari, QUuid idSeif)
{
    // A copy, because the loop is suspended inside a reader: changing the shared table meanwhile
    // would otherwise leave `rand` dangling.
    const QList<RandCititorPostari> tabel = cititoriPostari();
    for (const RandCititorPostari &rand : tabel) {
        if (!rand.feluri.contains(fel))
            continue;
        // Calling an empty std::function throws, so a row without a reader ends here with no
        // records.
        if (!rand.cititor)
            co_return QList<CifrePostare>{};
        co_return co_await rand.cititor(intrari, idSeif);
    }
    QList<CifrePostare> rezultat;
    const QString nota = CifrePostare::notaFixa(fel);
    for (const PostarePublicata &p : intrari) {
        CifrePostare c = cifreNoi(p);
        c.nota = nota;
        rezultat.append(c);
    }
    co_return rezultat;
}

QCoro::Task<QList<CifrePostare>> Statistici::citesteCifrePostari(QList<PostarePublicata> intrari, QUuid idSeif, bool dump)
{
    // Must come before the first child starts, or the reset would hit responses of this same pass.
    Brut::comun().reseteaza(dump);

    // Keeps the kinds in the order they first appear, which the sorted map loses. Targets
    // "youtube/1", "facebook/2", "youtube/3" give youtube, then facebook, with groups of two and
    // one.
    QStringList feluri;
    QMap<QString, QList<PostarePublicata>> grupuri;
    for (const PostarePublicata &p : intrari) {
        const QString fel = primaParteCheie(p.tinta);
        if (!grupuri.contains(fel))
            feluri.append(fel);
        grupuri[fel].append(p);
    }

    // Every kind starts before any is awaited, so the networks are read side by side.
    auto rezultat = std::make_shared<QList<CifrePostare>>();
    std::vector<QCoro::Task<>> copii;
    for (const QString &fel : feluri)
        copii.push_back(ruleazaFelCifrePostari(fel, grupuri.value(fel), idSeif, rezultat));
    for (QCoro::Task<> &copil : copii)
        co_await std::move(copil);

    // For entries sharing a key the first one wins; a bare insert would let the last one replace
    // it.
    QMap<QString, PostarePublicata> dupaCheie;
    for (const PostarePublicata &p : intrari) {
        const QString cheie = cheieCifrePostare(p);
        if (!dupaCheie.contains(cheie))
            dupaCheie.insert(cheie, p);
    }
    QList<CifrePostare> cifre = *rezultat;
    for (CifrePostare &c : cifre) {
        const auto gasit = dupaCheie.constFind(c.cheie);
        // A record whose key belongs to no entry keeps the publication moment its reader gave it.
        if (gasit == dupaCheie.constEnd())
            continue;
        // A post added by its link carries the moment it was added, not when it went out.
        if (dinLinkCifrePostari(gasit.value()))
            c.publicat.reset();
        else
            c.publicat = gasit.value().data;
    }

    if (dump) {
        QJsonArray lista;
        for (const CifrePostare &c : cifre)
            lista.append(c.json(FormaDate::secunde2001));
        {
            // The inner block releases the lock before the co_await that follows, so it is not
            // held while the coroutine is suspended.
            Brut &brut = Brut::comun();
            QMutexLocker blocare(&brut.lacat);
            brut.noteazaRezumat(QStringLiteral("POSTARI"), QJsonObject{{QStringLiteral("postari"), lista}});
        }
        co_await scrieBrut(0);
    }
    co_return cifre;
}

QList<PostarePublicata> Statistici::postariDeCitit(const QList<PostarePublicata> &jurnal, const QMap<QString, CifrePostare> &stocate,
                                                   const QDateTime &acum)
{
    static const QStringList feluri{QStringLiteral("facebook"),     QStringLiteral("facebookVideo"), QStringLiteral("instagram"),
                                    QStringLiteral("instagramReel"), QStringLiteral("threads"),      QStringLiteral("threadsVideo"),
                                    QStringLiteral("youtube"),       QStringLiteral("linkedin"),     QStringLiteral("linkedinVideo")};
    QList<PostarePublicata> scadente;
    for (const PostarePublicata &p : jurnal) {
        if (!feluri.contains(primaParteCheie(p.tinta)) || dinLinkCifrePostari(p))
            continue;
        // Age in fractional hours: 88,200,000 ms is 24.5, inside the first window. At exactly 30
        // the post is out of it, and it is not due again until 48.
        const double ore = double(p.data.msecsTo(acum)) / 3600000.0;
        const auto gasit = stocate.constFind(cheieCifrePostare(p));
        // Stays null when the post has no stored record, which counts as both readings missing.
        const CifrePostare *stocat = gasit != stocate.constEnd() ? &gasit.value() : nullptr;
        if (ore >= 24 && ore < 30 && !(stocat && stocat->la24h))
            scadente.append(p);
        else if (ore >= 48 && ore < 54 && !(stocat && stocat->la48h))
            scadente.append(p);
    }
    return scadente;
}

QCoro::Task<> Statistici::diagnosticPostari(QUuid idSeif, std::optional<QString> folder, std::optional<QString> zile)
{
    Q_UNUSED(zile);
    if (!folder)
        co_return;
    // The lambda captures this copy by value, since it runs on another thread.
    const QString cale = *folder;
    // Years of log are read on a background thread, not on the window's, where the dump is asked.
    auto citire = [cale] { return JurnalPublicari::citeste(cale); };
    QCoro::Task<QList<PostarePublicata>> jurnal = Film::inFundal(std::move(citire));
    QList<PostarePublicata> intrari = co_await std::move(jurnal);
    QCoro::Task<QList<CifrePostare>> citite = citesteCifrePostari(std::move(intrari), idSeif, true);
    QList<CifrePostare> cifre = co_await std::move(citite);
    QCoro::Task<> scriere = InstantaneuPostari::actualizeazaInFundal(std::move(cifre), cale);
    co_await std::move(scriere);
}

std::optional<QString> Statistici::bucataDinLink(const std::optional<QString> &link, qsizetype minim)
{
    if (!link)
        return std::nullopt;
    const QUrl url(*link, QUrl::StrictMode);
    // Text without a scheme can still parse as a valid relative address, so validity alone is not
    // enough.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    // Empty parts are dropped, so the path "/p/AbC/" gives "AbC" despite its final slash. Decoding
    // comes before the split, so an encoded slash separates pieces too.
    const QStringList bucati = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The emptiness test must stay first, because last() may not be called on an empty list.
    if (bucati.isEmpty() || bucati.last().size() < minim)
        return std::nullopt;
    return bucati.last();
}

QCoro::Task<std::optional<QString>> Statistici::idDupaLink(QString adresa, QString token, QString cheieInregistrare,
                                                           QString campLink, QString bucata)
{
    QJsonObject lista;
    try {
        lista = co_await aduceJSON(std::move(adresa), std::move(token), std::move(cheieInregistrare));
    } catch (const std::exception &) {
        // A list that cannot be read leaves the post not found.
        co_return std::nullopt;
    }
    // A reply without a "data" array acts as an empty list and gives none. The match is a
    // case-sensitive substring test, so `bucata` must not be empty: an empty text is contained in
    // every link.
    co_return idDinListaRetelei(lista.value(u"data").toArray(), [&](const QJsonObject &element) {
        return element.value(campLink).toString().contains(bucata);
    });
}

void Statistici::adaugaCifre(QList<CifraStatistica> &cifre, const QMap<QString, qint64> &valori,
                             std::initializer_list<std::pair<const char *, const char *>> tabel)
{
    for (const auto &[metrica, eticheta] : tabel) {
        // Presence decides, not value: a metric reported as 0 still gives a figure, while one
        // missing from the reply gives none.
        const auto it = valori.constFind(QString::fromLatin1(metrica));
        if (it != valori.constEnd())
            cifre.append(CifraStatistica{QString::fromUtf8(eticheta), it.value()});
    }
}
