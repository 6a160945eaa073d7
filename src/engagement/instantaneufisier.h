#pragma once

#include "engagement/vesticache.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "platform/jsonpemembri.h"
#include "platform/nedecodate.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

// The engagement caches (comments, private conversations) are each one JSON object in the
// business folder, its records (`Instantaneu::cheieInregistrari`) a map by key. A record that does
// not decode is skipped and kept as its text (`nedecodate`), which every write gives back as it
// was read; a missing file, or one whose records cannot be told apart, reads as none, so the next
// gathering starts afresh instead of failing. A failed write leaves the previous file standing
// (writes are atomic) and the next gathering tries again.
namespace InstantaneuFisier {

// A snapshot from the bytes of its file; none when they do not decode. The bytes are the
// decoder's, to let go of as soon as it has what it needs.
template<typename Instantaneu>
using Decodor = std::optional<Instantaneu> (*)(QByteArray date);

// The text is walked member by member and each record parsed alone, so decoding years of records
// holds a small multiple of the file. Each other member of the snapshot is taken when it decodes
// on its own, and left at its default when it does not: it is the fresh gathering's to give again.
template<typename Instantaneu>
std::optional<Instantaneu> decodeaza(QByteArray date)
{
    const std::optional<QList<JsonPeMembri::Membru>> sus = JsonPeMembri::membri(date);
    if (!sus)
        return std::nullopt;
    const QString cheie = QString::fromLatin1(Instantaneu::cheieInregistrari);
    QJsonObject antet = Instantaneu{}.json();
    const JsonPeMembri::Membru *inregistrari = nullptr;
    for (const JsonPeMembri::Membru &m : *sus) {
        // A later member of a name stands for an earlier one.
        if (m.cheie == cheie) {
            inregistrari = &m;
            continue;
        }
        const std::optional<QJsonValue> valoare = JsonPeMembri::valoare(date, m.inceput, m.sfarsit);
        if (!valoare)
            continue;
        QJsonObject incercare = antet;
        incercare.insert(m.cheie, *valoare);
        if (Instantaneu::dinJSON(incercare))
            antet = std::move(incercare);
    }
    if (!inregistrari)
        return std::nullopt;
    std::optional<Instantaneu> instantaneu = Instantaneu::dinJSON(antet);
    if (!instantaneu)
        return std::nullopt;
    auto &harta = instantaneu->inregistrari();
    using Inregistrare = typename std::remove_reference_t<decltype(harta)>::mapped_type;
    const bool citit = Nedecodate::membri(
        date, inregistrari->inceput, inregistrari->sfarsit,
        [&harta](const QString &k, const std::optional<QJsonValue> &valoare) {
            std::optional<Inregistrare> r = valoare ? Inregistrare::dinJSON(*valoare) : std::nullopt;
            if (!r) {
                harta.remove(k);
                return false;
            }
            // The file keeps its keys in order: each goes in at the end of the map instead of
            // being looked for from its root (a key out of order is still looked for).
            harta.insert(harta.cend(), k, std::move(*r));
            return true;
        },
        instantaneu->nedecodate);
    if (!citit)
        return std::nullopt;
    return instantaneu;
}

// The stored snapshot for a writer that keeps part of it: none when the file is missing or does
// not decode. Throws EroareFisier when a file is there but cannot be read: the writer must then
// leave it standing, since what it would have kept is in it and it may read next time.
template<typename Instantaneu>
std::optional<Instantaneu> citesteStocat(const QString &cale, Decodor<Instantaneu> decodor = &decodeaza<Instantaneu>)
{
    // The application writes these itself and a busy business's grow with it: there is no size
    // past which one may read as none.
    std::optional<QByteArray> date = Fisiere::citeste(cale, Fisiere::faraLimita);
    if (!date)
        return std::nullopt;
    try {
        return decodor(std::move(*date));
    } catch (const Eroare &) {
        return std::nullopt;
    }
}

// For the screens and the summaries: a file that cannot be read shows as none, like a missing one.
template<typename Instantaneu, Decodor<Instantaneu> decodor = &decodeaza<Instantaneu>>
std::optional<Instantaneu> citeste(const QString &cale)
{
    try {
        return citesteStocat<Instantaneu>(cale, decodor);
    } catch (const Eroare &) {
        return std::nullopt;
    }
}

// The same read through `citeste`, kept by the file's version: the pages, the morning summary and
// the reply command file read the caches again and again, and a file unchanged since it was last
// read is not parsed again. The few files read last are kept, by path.
template<typename Instantaneu>
std::optional<Instantaneu> citestePastrat(const QString &cale, std::optional<Instantaneu> (*citeste)(const QString &))
{
    struct Pastrat
    {
        QString cale;
        Fisiere::Versiune versiune;
        std::optional<Instantaneu> valoare;
    };
    constexpr qsizetype pastrateCelMult = 4;
    static QMutex mutex;
    static QList<Pastrat> pastrate; // the latest read first

    // Taken before the read: a file changed meanwhile is read again next time, never kept under
    // the version of what it replaced.
    const std::optional<Fisiere::Versiune> inainte = Fisiere::versiune(cale);
    if (inainte) {
        QMutexLocker blocare(&mutex);
        for (qsizetype i = 0; i < pastrate.size(); ++i) {
            if (pastrate.at(i).cale == cale && pastrate.at(i).versiune == *inainte) {
                pastrate.move(i, 0);
                return pastrate.constFirst().valoare;
            }
        }
    }
    std::optional<Instantaneu> valoare = citeste(cale);
    const std::optional<Fisiere::Versiune> dupa = Fisiere::versiune(cale);
    QMutexLocker blocare(&mutex);
    pastrate.removeIf([&cale](const Pastrat &p) { return p.cale == cale; });
    if (inainte && dupa && *inainte == *dupa && inainte->asezata()) {
        pastrate.prepend(Pastrat{cale, *inainte, valoare});
        if (pastrate.size() > pastrateCelMult)
            pastrate.removeLast();
    }
    return valoare;
}

// The snapshot written record by record, the texts it could not decode back among them; the same
// text as the JSON writer gives for `json()` when there are none.
template<typename Instantaneu>
void scrie(const QString &cale, const Instantaneu &instantaneu)
{
    const QString cheie = QString::fromLatin1(Instantaneu::cheieInregistrari);
    QJsonObject antet = instantaneu.json(false);
    antet.insert(cheie, QJsonObject{});
    try {
        Fisiere::scrieAtomicInBucati(cale, [&](const Fisiere::Scriere &scriere) {
            Json::InBucati json(scriere);
            json.deschideObiect();
            for (const auto &[nume, valoare] : Json::membriInOrdine(antet)) {
                json.membru(nume);
                if (nume != cheie) {
                    json.valoare(valoare);
                    continue;
                }
                json.deschideObiect();
                Nedecodate::scrieMembri(json, instantaneu.inregistrari(), instantaneu.nedecodate,
                                        [](const auto &inregistrare) { return inregistrare.json(); });
                json.inchide();
            }
            json.inchide();
        });
    } catch (const Eroare &) {
        return;
    }
    VestiCache::comun().anunta(QFileInfo(cale).path());
}

// A gathering in which every network it read (`citite` of them) failed read nothing: it is no
// reading and keeps no moment of one, so that the screen and the next look at the file see the last
// reading that was, which the merge brings from the stored file.
template<typename Instantaneu>
void faraMomentDacaToateAuEsuat(Instantaneu &proaspat, qsizetype citite)
{
    if (citite > 0 && proaspat.erori.size() == citite)
        proaspat.adus.reset();
}

template<typename Instantaneu>
void pastreazaMomentulCitirii(Instantaneu &imbinat, const Instantaneu &proaspat, const Instantaneu &stocat)
{
    if (!proaspat.adus)
        imbinat.adus = stocat.adus;
}

} // namespace InstantaneuFisier
