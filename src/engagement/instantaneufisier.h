#pragma once

#include "engagement/vesticache.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

// The engagement caches (comments, private conversations) are each one JSON object in the
// business folder. A missing or undecodable file reads as none, so the next gathering starts
// afresh instead of failing; a failed write leaves the previous file standing (writes are atomic)
// and the next gathering tries again.
namespace InstantaneuFisier {

// A snapshot from the bytes of its file; none when they do not decode. The bytes are the
// decoder's, to let go of as soon as it has what it needs.
template<typename Instantaneu>
using Decodor = std::optional<Instantaneu> (*)(QByteArray date);

template<typename Instantaneu>
std::optional<Instantaneu> decodeaza(QByteArray date)
{
    QJsonParseError eroare{};
    const QJsonDocument doc = QJsonDocument::fromJson(date, &eroare);
    // The records are built from the parsed form alone: the bytes need not stay beside it.
    date = QByteArray();
    if (eroare.error != QJsonParseError::NoError)
        return std::nullopt;
    return Instantaneu::dinJSON(doc.object());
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

template<typename Instantaneu>
void scrie(const QString &cale, const Instantaneu &instantaneu)
{
    try {
        Json::scrie(cale, instantaneu.json());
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
