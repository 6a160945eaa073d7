/*
 * Prepares a post's photos for publishing: reads them, finds the crop for each network and cuts
 * it, or picks a ready-made set of files instead. imaginiDePublicat leads: it reads the photos in
 * order, then for each network either lists the files of a matching set or cuts the photos through
 * decupajFotografie. Cuts are kept under a name made of photo and crop, so networks wanting the
 * same piece share one image. Reading, cutting and preparing run on background threads and work on
 * copies of their inputs, so only the coroutine itself touches the shared lists.
 */
#include "scheduling/imaginiprogramare.h"

#include "model/proportiiretele.h"
#include "model/tipmedia.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "platform/fisiere.h"
#include "platform/temporar.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace {

constexpr qsizetype fotografiiMaxime = 20;

bool oFotografiePeRetea(Retea retea)
{
    return retea == Retea::googleBusiness;
}

// A media path counts only when it lies inside the campaign folder, links resolved.
bool inCampanie(const QString &cale, const Campanie &campanie)
{
    return !cale.isEmpty() && !campanie.folder.isEmpty() && Fisiere::esteInauntru(cale, campanie.folder);
}

// The rectangle as a view sharing the photo's pixels; a copy only for packed formats below a byte.
std::optional<QImage> parteaDin(const QImage &imagine, const QRect &dreptunghi)
{
    // A rectangle reaching even one pixel outside the photo gives none, because the view below
    // would read beyond the pixels.
    if (imagine.isNull() || dreptunghi.isEmpty() || !imagine.rect().contains(dreptunghi))
        return std::nullopt;
    if (dreptunghi == imagine.rect())
        return imagine;
    // With less than 8 bits per pixel a column can start in the middle of a byte, where no pointer
    // can point.
    if (imagine.depth() < 8) {
        QImage copie = imagine.copy(dreptunghi);
        return copie.isNull() ? std::nullopt : std::optional<QImage>(copie);
    }
    // A heap copy of the QImage handle, not of the pixels; it keeps the buffer alive as long as
    // the view exists. constBits() matters here: bits() would detach and copy the whole photo.
    auto *pastrata = new QImage(imagine);
    // With 4000 bytes per line and 32 bits per pixel, x = 100 and y = 50 start at 50 * 4000 + 100
    // * 4 = 200400. The view keeps the photo's line length, so each of its lines skips the part
    // outside the rectangle.
    const uchar *inceput =
        pastrata->constBits() + qsizetype(dreptunghi.y()) * pastrata->bytesPerLine() + dreptunghi.x() * (pastrata->depth() / 8);
    QImage parte(
        inceput, dreptunghi.width(), dreptunghi.height(), pastrata->bytesPerLine(), pastrata->format(),
        [](void *info) { delete static_cast<QImage *>(info); }, pastrata);
    // A null view has not taken over the handle, so its cleanup will not run and the handle is
    // freed here.
    if (parte.isNull()) {
        delete pastrata;
        return std::nullopt;
    }
    parte.setColorSpace(imagine.colorSpace());
    parte.setDotsPerMeterX(imagine.dotsPerMeterX());
    parte.setDotsPerMeterY(imagine.dotsPerMeterY());
    return parte;
}

// `zona` goes both ways: a null one is filled with the attention zone when no crop is given, so
// the caller can hand it in again and save the search. With `intreg` the photo is padded with
// white instead of cut, and the crop, `sus` and `zona` play no part.
std::optional<QImage> decupajFotografie(bool intreg, const QImage &imagine, Proportie proportie,
                                        const std::optional<Incadrare> &incadrare, bool sus, QRectF &zona)
{
    if (imagine.isNull())
        return std::nullopt;
    if (intreg)
        return completeazaCuAlb(imagine, raport(proportie));
    if (!incadrare && zona.isNull())
        zona = zonaDeAtentie(imagine);
    const QRectF d =
        Programare::dreptunghiFotografie(imagine.width(), imagine.height(), proportie, incadrare, sus, zona);
    return parteaDin(imagine, d.toRect());
}

// Photos are read two at a time on a pool of their own, so that a post of many large photos leaves
// the pool of long tasks free for the rest. The pool is destroyed at exit, which waits for its
// threads: an idle one would otherwise still hold the media module's thread state while the
// process ends.
QThreadPool &fireCitireFotografii()
{
    static QThreadPool fire;
    // The initialiser of a local static runs once, even with several threads calling, so the
    // limits are set before the first caller gets the pool. Idle threads end after 30000 ms.
    static const bool pregatit = [] {
        fire.setMaxThreadCount(2);
        fire.setExpiryTimeout(30000);
        return true;
    }();
    Q_UNUSED(pregatit);
    return fire;
}

} // namespace

// A given crop decides alone, and `sus` and `zona` are then ignored. Without one `zona` must
// already be found, since the centre of a null rectangle is (0, 0). `sus` moves the crop to the
// top edge but keeps its size and horizontal place.
QRectF Programare::dreptunghiFotografie(int latime, int inaltime, Proportie proportie,
                                        const std::optional<Incadrare> &incadrare, bool sus, const QRectF &zona)
{
    const double r = raport(proportie);
    if (incadrare)
        return dreptunghiDecupaj(latime, inaltime, r, incadrare->centru.x(), incadrare->centru.y(), incadrare->marire);
    // At zoom 1 the framed crop is the largest one; its centre is the middle of what draws the eye.
    QRectF d = dreptunghiDecupaj(latime, inaltime, r, zona.center().x(), zona.center().y(), 1.0);
    if (sus)
        d.moveTop(0);
    return d;
}

QCoro::Task<std::optional<QImage>> Programare::decupeaza(bool intreg, QImage imagine, Proportie proportie,
                                                          std::optional<Incadrare> incadrare, bool sus)
{
    auto lucru = [intreg, imagine, proportie, incadrare, sus]() {
        // Starts null on each call, so the attention zone is searched anew each time no crop is
        // given.
        QRectF zona;
        return decupajFotografie(intreg, imagine, proportie, incadrare, sus, zona);
    };
    std::optional<QImage> rezultat = co_await Film::inFundal(std::move(lucru));
    co_return rezultat;
}

// The name serves as a key, so equal names must mean equal pictures. A centre of 0.5 and 0.25 with
// zoom 1.2 adds "-0.5000-0.2500-1.200"; without a crop the proportion's label stands alone.
QString Programare::semnIncadrare(Proportie proportie, const std::optional<Incadrare> &incadrare)
{
    QString semn = eticheta(proportie);
    if (incadrare) {
        // QString::number ignores the locale: a decimal point whatever the user's language.
        semn += QLatin1Char('-') + QString::number(incadrare->centru.x(), 'f', 4) + QLatin1Char('-')
                + QString::number(incadrare->centru.y(), 'f', 4) + QLatin1Char('-')
                + QString::number(incadrare->marire, 'f', 3);
    }
    return semn;
}

// Callers may pass any path: an empty one, or one outside the temporary folder such as a user's
// own film, is left alone. A failed removal is not reported.
void Programare::stergeFisierul(const QString &cale)
{
    if (cale.isEmpty() || !Temporar::esteInauntru(cale))
        return;
    QFile::remove(cale);
}

QCoro::Task<ImaginePregatita> Programare::pregatesteImaginea(QString cale)
{
    auto lucru = [cale] { return ImaginePregatita::pregatesteFisier(cale); };
    ImaginePregatita pregatita = co_await Film::inFundal(std::move(lucru));
    co_return pregatita;
}

QCoro::Task<Programare::FotografieCitita> Programare::citesteFotografia(QString cale)
{
    auto lucru = [cale]() -> FotografieCitita {
        // Kept in memory as prepared: a JPEG written and read back would cost two codings of
        // every photo and two large buffers each.
        QImage imagine = ImaginePregatita::citesteFisier(cale);
        // The size is taken before the move, which leaves `imagine` null.
        const int latime = imagine.width(), inaltime = imagine.height();
        return FotografieCitita{std::move(imagine), latime, inaltime};
    };
    FotografieCitita citita = co_await Film::inFundalPe(fireCitireFotografii(), std::move(lucru));
    co_return citita;
}

// The set must match the preferred proportion nearest to the given size. When there is none for
// exactly that proportion the result is none, even if sets for others exist, and the caller cuts
// the photos itself.
std::optional<Proportie> Programare::proportieFormat(Retea retea, const QMap<Proportie, QStringList> &seturi,
                                                     int latime, int inaltime)
{
    if (seturi.isEmpty())
        return std::nullopt;
    const Proportie q = proportiaCeaMaiApropiata(proportiiPreferate(retea, TipMedia::foto), latime, inaltime);
    return seturi.contains(q) ? std::optional<Proportie>(q) : std::nullopt;
}

QCoro::Task<QList<Programare::ImaginiRetea>> Programare::imaginiDePublicat(PostareCampanie postare, Campanie campanie,
                                                                          QList<Retea> retele)
{
    QList<ImaginiRetea> rezultat;
    if (retele.isEmpty())
        co_return rezultat;
    const bool intreg = campanie.incadrareIntreaga(postare);
    const bool sus = campanie.ancoraSus(postare);
    // Of 25 photos the first 20 go on and the rest are left out.
    const QStringList fotografii = postare.fotografii.mid(0, fotografiiMaxime);
    if (fotografii.isEmpty())
        throw EroareConexiune(QStringLiteral("Postarea nu are fotografii."));

    std::vector<FotografieCitita> citite;
    for (const QString &cale : fotografii) {
        // Outside the campaign folder reads as missing: the reader's own sentence for a gone file.
        if (!inCampanie(cale, campanie))
            throw EroareConexiune(QStringLiteral("Imaginea nu poate fi citită."));
        // Awaited inside the loop, so the photos of one call are read one after another and keep
        // their order. All of them stay in memory until the call ends.
        FotografieCitita citita = co_await citesteFotografia(cale);
        citite.push_back(std::move(citita));
    }
    // The first photo's size settles the proportion for the whole post, so the pictures of one
    // network share a shape. The check for an empty list above makes front() valid.
    const int w0 = citite.front().latime;
    const int h0 = citite.front().inaltime;

    QHash<QString, QImage> cache;
    // Each photo's attention zone, found once however many crops use it.
    std::vector<QRectF> zone(citite.size());

    for (const Retea retea : retele) {
        const bool unaSingura = oFotografiePeRetea(retea);
        if (const std::optional<Proportie> f = proportieFormat(retea, postare.fotografiiFormat, w0, h0)) {
            QStringList set = postare.fotografiiFormat.value(*f);
            set = unaSingura && set.size() >= 2 ? set.mid(0, 1) : set.mid(0, fotografiiMaxime);
            ImaginiRetea intrare{retea, *f, {}};
            for (const QString &fisier : set) {
                if (!inCampanie(fisier, campanie) || !QFileInfo(fisier).isFile())
                    throw EroareConexiune(QStringLiteral("Fotografia „%1” lipsește din folderul campaniei.")
                                              .arg(QFileInfo(fisier).fileName()));
                ImagineDePublicat imagine;
                // The prefix keeps these names apart from those of cuts, which start with the
                // photo's index.
                imagine.semn = QStringLiteral("gata-") + fisier;
                imagine.sursa = ImagineDePublicat::Sursa::fisier;
                imagine.fisier = fisier;
                intrare.imagini << imagine;
            }
            rezultat << intrare;
            continue;
        }

        const QList<std::optional<Incadrare>> sloturi = postare.incadrari.value(retea);
        std::optional<Proportie> p;
        if (!intreg) {
            // The first slot that names a known proportion decides for the network; a name
            // proportieDin does not know is passed over and the search goes on. With `intreg` the
            // slots are ignored.
            for (const auto &slot : sloturi) {
                if (slot && slot->proportie) {
                    if ((p = proportieDin(*slot->proportie)))
                        break;
                }
            }
        }
        if (!p)
            p = proportiaCeaMaiApropiata(proportiiPreferate(retea, TipMedia::foto), w0, h0);

        const std::size_t cate = unaSingura ? 1 : citite.size();
        ImaginiRetea intrare{retea, *p, {}};
        for (std::size_t k = 0; k < cate; ++k) {
            // Slots belong to photos by position. With two slots and three photos, the third has
            // none and is cut around its attention zone.
            const std::optional<Incadrare> incadrare =
                !intreg && qsizetype(k) < sloturi.size() ? sloturi.at(qsizetype(k)) : std::nullopt;
            // The index is part of the key because two photos with the same crop are still
            // different pictures. `intreg` need not be, since it is the same for the whole call.
            const QString semn = QString::number(k) + QLatin1Char('-') + semnIncadrare(*p, incadrare);
            auto gasit = cache.constFind(semn);
            if (gasit == cache.constEnd()) {
                const QImage sursa = citite[k].imagine;
                const Proportie proportie = *p;
                // The task gets its own copy of the zone and gives it back with the piece, so the
                // vector is written only here, after the wait. A zone that was not needed comes
                // back null and can still be found for a later crop.
                QRectF zona = zone[k];
                auto lucru = [intreg, sursa, proportie, incadrare, sus, zona]() mutable {
                    std::optional<QImage> bucata = decupajFotografie(intreg, sursa, proportie, incadrare, sus, zona);
                    return std::make_pair(bucata, zona);
                };
                std::pair<std::optional<QImage>, QRectF> facut = co_await Film::inFundal(std::move(lucru));
                zone[k] = facut.second;
                if (!facut.first)
                    throw EroareConexiune(QStringLiteral("Fotografia %1 nu a putut fi decupată.").arg(k + 1));
                // insert() may rearrange the table, so the iterator it returns replaces the old
                // one.
                gasit = cache.insert(semn, *facut.first);
            }
            ImagineDePublicat imagine;
            imagine.semn = semn;
            imagine.decupaj = *gasit;
            intrare.imagini << imagine;
        }
        rezultat << intrare;
    }
    co_return rezultat;
}
