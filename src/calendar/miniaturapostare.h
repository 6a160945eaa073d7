#pragma once

#include "model/campanie.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The picture of a campaign post on the calendar's cards, read scaled off the GUI thread and kept
// in a small cache keyed by file, size and modification time: the reloads every few seconds find
// their pictures there and decode nothing.
namespace MiniaturaPostare {

// The file the picture comes from: the first photo; else the 9:16 feed-film cover; else the first
// cover in the order of the ratios. None without either.
std::optional<QString> sursa(const PostareCampanie &postare);

// The cached picture of the file at this size while the file is unchanged (an absent answer
// included); none when it has to be read.
std::optional<std::optional<QImage>> dinMemorie(const QString &cale, int latura);

// The post's picture, at most `latura` pixels on its long side; none when there is no source or
// it cannot be read.
// Everything it needs of the post is read before the first suspension.
QCoro::Task<std::optional<QImage>> miniaturaPostare(const PostareCampanie &postare, int latura);

// How many files were read since start.
int citiri();
void golesteMemoria();

} // namespace MiniaturaPostare

// A card's picture: asked once per source, taken from the cache when it is there, else read in
// the background; a read that comes back after the card went, or was shown another post, is
// dropped.
class MiniaturaCard
{
public:
    // `aseaza` gets the picture (none when the post has none or it cannot be read), now or once it
    // has been read. `card` owns this object.
    void incarca(const PostareCampanie &postare, int latura, QObject *card,
                 std::function<void(std::optional<QImage>)> aseaza);

private:
    static QCoro::Task<> citeste(MiniaturaCard *miniatura, QPointer<QObject> card, PostareCampanie postare,
                                 int latura, int generatie, std::function<void(std::optional<QImage>)> aseaza);

    std::optional<QString> m_sursa;
    int m_generatie = 0;
    bool m_ceruta = false;
};
