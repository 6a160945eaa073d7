#include "calendar/miniaturapostare.h"

#include "model/biblioteca.h"

#include <QCache>
#include <QFileInfo>

namespace {

struct IntrareMiniatura
{
    std::optional<QImage> imagine;
};

QCache<QString, IntrareMiniatura> &memorieMiniaturiPostare()
{
    // A week of cards and a day's grid at both sizes fit many times over.
    static QCache<QString, IntrareMiniatura> memorie(400);
    return memorie;
}

int &numarCitiriMiniaturi()
{
    static int n = 0;
    return n;
}

QString cheieMiniatura(const QString &cale, int latura)
{
    const QFileInfo info(cale);
    const qint64 modificat = info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
    return cale + u'\n' + QString::number(latura) + u'\n' + QString::number(modificat) + u'\n'
           + QString::number(info.size());
}

} // namespace

namespace MiniaturaPostare {

std::optional<QString> sursa(const PostareCampanie &postare)
{
    if (!postare.fotografii.isEmpty())
        return postare.fotografii.first();
    if (const auto it = postare.filmFeedCoperta.constFind(Proportie::r9x16); it != postare.filmFeedCoperta.cend())
        return *it;
    // The covers are kept in the order of the ratios, so the choice does not change between reads.
    if (!postare.filmFeedCoperta.isEmpty())
        return postare.filmFeedCoperta.first();
    return std::nullopt;
}

std::optional<std::optional<QImage>> dinMemorie(const QString &cale, int latura)
{
    if (const IntrareMiniatura *intrare = memorieMiniaturiPostare().object(cheieMiniatura(cale, latura)))
        return intrare->imagine;
    return std::nullopt;
}

QCoro::Task<std::optional<QImage>> miniaturaPostare(const PostareCampanie &postareData, int latura)
{
    const auto cale = sursa(postareData);
    if (!cale || cale->isEmpty())
        co_return std::nullopt;
    const QString cheie = cheieMiniatura(*cale, latura);
    if (const IntrareMiniatura *intrare = memorieMiniaturiPostare().object(cheie))
        co_return intrare->imagine;
    ++numarCitiriMiniaturi();
    QCoro::Task<std::optional<QImage>> lucru = Biblioteca::miniatura(*cale, latura);
    const std::optional<QImage> imagine = co_await std::move(lucru);
    memorieMiniaturiPostare().insert(cheie, new IntrareMiniatura{imagine});
    co_return imagine;
}

int citiri()
{
    return numarCitiriMiniaturi();
}

void golesteMemoria()
{
    memorieMiniaturiPostare().clear();
}

} // namespace MiniaturaPostare

void MiniaturaCard::incarca(const PostareCampanie &postare, int latura, QObject *card,
                            std::function<void(std::optional<QImage>)> aseaza)
{
    const std::optional<QString> sursa = MiniaturaPostare::sursa(postare);
    // Asked once per source: a reload with the same first picture leaves it alone.
    if (m_ceruta && sursa == m_sursa)
        return;
    m_ceruta = true;
    m_sursa = sursa;
    const int generatie = ++m_generatie;
    if (!sursa) {
        aseaza(std::nullopt);
        return;
    }
    if (const auto gata = MiniaturaPostare::dinMemorie(*sursa, latura)) {
        aseaza(*gata);
        return;
    }
    citeste(this, QPointer<QObject>(card), postare, latura, generatie, std::move(aseaza));
}

QCoro::Task<> MiniaturaCard::citeste(MiniaturaCard *miniatura, QPointer<QObject> card, PostareCampanie postare,
                                     int latura, int generatie, std::function<void(std::optional<QImage>)> aseaza)
{
    QCoro::Task<std::optional<QImage>> lucru = MiniaturaPostare::miniaturaPostare(postare, latura);
    std::optional<QImage> imagine = co_await std::move(lucru);
    // The card owns `miniatura`: while it lives, so does the count of what it asked for.
    if (card && miniatura->m_generatie == generatie)
        aseaza(std::move(imagine));
}
