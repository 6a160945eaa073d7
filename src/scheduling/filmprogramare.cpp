/*
 * Turns films into uploaded files and into the JSON items that name them by their server keys.
 * pregatesteFilmul serves a post whose films already exist per proportion: it walks the networks
 * in order, uploads a film and a cover the first time a proportion is needed and reuses the keys
 * afterwards. programeazaFilm starts from one source film: it pushes the accounts, renders and
 * uploads each distinct crop, builds the items and posts the job. Work on files runs in the
 * background and is awaited step by step, so uploads go one after another, and temporary files are
 * removed before an error travels on.
 */
#include "scheduling/filmprogramare.h"

#include "platform/eroare.h"
#include "platform/film/film.h"
#include "platform/film/infundal.h"
#include "platform/fisiere.h"
#include "platform/temporar.h"
#include "publishing/imaginepregatita.h"
#include "scheduling/imaginiprogramare.h"
#include "scheduling/mediapentruretea.h"
#include "scheduling/programare.h"
#include "scheduling/reteleprogramare.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace {

// The film's length in seconds; 0 when it cannot be read, NaN when the container states none.
QCoro::Task<double> durataFilmului(QString cale)
{
    // The probe runs off the calling thread. An Eroare is turned into 0 inside the task, so an
    // unreadable length does not stop the post.
    auto lucru = [cale]() -> double {
        try {
            return Film::sondeaza(cale).durata;
        } catch (const Eroare &) {
            return 0.0;
        }
    };
    const double durata = co_await Film::inFundal(std::move(lucru));
    co_return durata;
}

// Whole seconds, halves away from zero; a length that is not a number goes as 0.
int secundeIntregi(double durata)
{
    // The check must come before the cast, because converting NaN or infinity to int is undefined.
    // For example 12.5 gives 13 and NaN gives 0.
    return std::isfinite(durata) ? int(std::round(durata)) : 0;
}

// Writes the cover as a JPEG into the private temporary folder, uploads it and deletes it on every
// path. None when the picture cannot be redrawn.
QCoro::Task<std::optional<QString>> urcaCoperta(QImage imagine, QUuid idSeif)
{
    const std::optional<QByteArray> jpeg = Programare::jpegPentruServer(imagine);
    if (!jpeg)
        co_return std::nullopt;
    // A fresh UUID as the name keeps two covers prepared at the same time from overwriting each
    // other. The file must lie in the temporary folder, since stergeFisierul ignores paths outside
    // it.
    const QString cale =
        Temporar::folder() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpg");
    // Mode 0600 leaves the file readable and writable by its owner only.
    Fisiere::scrieAtomic(cale, *jpeg, 0600);
    std::optional<QString> cheie;
    try {
        const QString tip = QStringLiteral("image/jpeg");
        cheie = co_await Programare::urcaFisier(cale, idSeif, tip);
    } catch (...) {
        // The deletion is a plain call, as co_await is not allowed inside a catch handler.
        Programare::stergeFisierul(cale);
        throw;
    }
    Programare::stergeFisierul(cale);
    co_return cheie;
}

// Judges by the file ending alone, in either case: "clip.MP4" passes, "clip.mov" does not. The
// content is not looked at.
bool mp4(const QString &cale)
{
    return QFileInfo(cale).suffix().compare(QLatin1String("mp4"), Qt::CaseInsensitive) == 0;
}

void raporteaza(const std::function<void(QString)> &progres, const QString &text)
{
    if (!progres)
        return;
    // From another thread the call is queued to the application's thread and waited for, so the
    // texts arrive in order and each is handled before work goes on. On the application's own
    // thread it must be direct: a blocking queued call to the thread that makes it would deadlock.
    // Without an application object the call is direct too.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [progres, text] { progres(text); },
                                  Qt::BlockingQueuedConnection);
    else
        progres(text);
}

} // namespace

// `elemente` is a reference used across the waits, so the caller must keep the object alive until
// the task ends. Items are inserted network by network; when a later network throws, those of the
// earlier ones are already in it.
QCoro::Task<> Programare::pregatesteFilmul(QMap<Proportie, QString> filme, QMap<Proportie, QString> coperti,
                                           QMap<Retea, QString> retele, QJsonObject &elemente, QUuid idSeif,
                                           std::function<QString(Retea)> titlu, std::function<QString(Retea)> text,
                                           std::optional<QString> folderCampanie)
{
    // An empty path never counts; without a campaign folder every other path does.
    auto inFolder = [&folderCampanie](const QString &cale) {
        return !cale.isEmpty() && (!folderCampanie || Fisiere::esteInauntru(cale, *folderCampanie));
    };

    QMap<Proportie, QString> cheiFilme;
    QMap<Proportie, QString> cheiCoperti;
    // Proportions whose uploaded film is a rendering, not the chosen file.
    QMap<Proportie, bool> randate;

    // The order matters: the first network that needs a proportion has its film uploaded, and
    // later networks of that proportion share the key.
    QList<Retea> ordine = retele.keys();
    std::sort(ordine.begin(), ordine.end(), reteaVineInainte);
    for (const Retea retea : ordine) {
        // A network with no fitting film is passed over without an error and gets no item.
        const std::optional<MediaFilmFeed> media = mediaPentruRetea(retea, filme);
        if (!media)
            continue;
        const Proportie p = media->proportie;
        // A film that was chosen but lies outside the folder or is gone ends the whole call,
        // unlike a cover, which is only left out.
        if (!inFolder(media->fisier) || !QFileInfo(media->fisier).isFile())
            throw EroareConexiune(QStringLiteral("Filmul „%1” lipsește din folderul campaniei.")
                                      .arg(QFileInfo(media->fisier).fileName()));
        const double durata = co_await durataFilmului(media->fisier);

        if (!cheiFilme.contains(p)) {
            // `ceaMaiApropiata` marks a film that is not in one of the network's own proportions.
            // Such a film is rendered even if it is an MP4, and a file of another type is rendered
            // even if its proportion fits.
            const bool randeaza = media->ceaMaiApropiata || !mp4(media->fisier);
            if (randeaza) {
                VideoPregatit::Pregatire pregatire = co_await VideoPregatit::pregateste(media->fisier);
                const QString pregatit = pregatire.video.fisier;
                // Declared outside the try so that the handler can see it. If the rendering itself
                // fails it is still empty, and stergeFisierul ignores an empty path.
                QString randat;
                try {
                    const double r = raport(p);
                    // An empty crop and an empty cancel flag: the rendering follows the proportion
                    // alone and gets no flag through which it could be stopped.
                    const std::optional<Incadrare> faraIncadrare;
                    const std::shared_ptr<std::atomic_bool> faraAnulare;
                    randat = co_await VideoPregatit::incadreaza(pregatit, faraIncadrare, r, faraAnulare);
                    const QString tip = QStringLiteral("video/mp4");
                    const QString cheie = co_await urcaFisier(randat, idSeif, tip);
                    cheiFilme.insert(p, cheie);
                } catch (...) {
                    stergeFisierul(randat);
                    VideoPregatit::stergeVariantele(pregatit);
                    throw;
                }
                stergeFisierul(randat);
                VideoPregatit::stergeVariantele(pregatit);
            } else {
                const QString tip = QStringLiteral("video/mp4");
                const QString cheie = co_await urcaFisier(media->fisier, idSeif, tip);
                cheiFilme.insert(p, cheie);
            }
            // Recorded once per proportion, next to the key, so that a later Telegram item knows
            // whether the uploaded file is the source or a rendering.
            randate.insert(p, randeaza);
        }

        // The proportion's own cover, else one registered under another proportion for the same file.
        std::optional<QString> coperta;
        if (coperti.contains(p)) {
            coperta = coperti.value(p);
        } else {
            // With films 9:16 and 4:5 both naming a.mp4 and a cover only under 9:16, the 4:5 item
            // takes that cover too.
            for (auto it = coperti.constBegin(); it != coperti.constEnd(); ++it) {
                if (filme.value(it.key()) == media->fisier) {
                    coperta = it.value();
                    break;
                }
            }
        }
        // Only a successful upload is remembered, so a cover that could not be read or redrawn is
        // tried again by the next network of the same proportion. Until then the items go without
        // one.
        if (!cheiCoperti.contains(p) && coperta && inFolder(*coperta)) {
            const QString caleCoperta = *coperta;
            auto citeste = [caleCoperta] { return incarcaImagine(caleCoperta); };
            const std::optional<QImage> imagine = co_await Film::inFundal(std::move(citeste));
            if (imagine && !imagine->isNull()) {
                const std::optional<QString> cheie = co_await urcaCoperta(*imagine, idSeif);
                if (cheie)
                    cheiCoperti.insert(p, *cheie);
            }
        }

        QJsonObject element;
        element.insert(QStringLiteral("fisiere"), QJsonArray{cheiFilme.value(p)});
        element.insert(QStringLiteral("titlu"), titlu ? titlu(retea) : QString());
        element.insert(QStringLiteral("text"), text ? text(retea) : QString());
        // Telegram's item carries width, height and length in place of a cover.
        if (retea == Retea::telegram) {
            // A rendering is 1080 on its short side whatever the source: announce what went up.
            QSize marime;
            if (randate.value(p))
                marime = VideoPregatit::marimeIesire(raport(p));
            else
                marime = co_await marimeFilm(media->fisier);
            element.insert(QStringLiteral("latime"), marime.width());
            element.insert(QStringLiteral("inaltime"), marime.height());
            element.insert(QStringLiteral("durata"), secundeIntregi(durata));
        } else {
            if (cheiCoperti.contains(p))
                element.insert(QStringLiteral("coperta"), cheiCoperti.value(p));
            // A 9:16 film of 180.0 seconds counts as short and one of 180.5 does not; a 16:9 film
            // does not at any length. A length that is not a number fails the check.
            if (retea == Retea::youtube)
                element.insert(QStringLiteral("short"),
                               std::isfinite(durata) && durata <= 180.0 && p != Proportie::r16x9);
        }
        elemente.insert(retele.value(retea), element);
    }
}

// The parameters are taken by value so that they live in the coroutine across its waits, which
// also keeps the iterators into `film.retele` valid.
QCoro::Task<QString> Programare::programeazaFilm(PlecareFilm film, QUuid idSeif, std::function<void(QString)> progres)
{
    raporteaza(progres, QStringLiteral("Se pregătesc conturile…"));
    // Runs before the try: a push that throws ends the call before anything has been rendered.
    co_await trimiteConturile(idSeif);

    const QString sursa = film.video.fisier;
    try {
        struct Decupaj
        {
            Proportie proportie;
            std::optional<Incadrare> incadrare;
        };
        // Keyed by crop name: sorted by name, and equal names share one rendering.
        QMap<QString, Decupaj> decupaje;
        // Two networks at 9:16 without a crop and one at 16:9 give two entries, so two renderings
        // and two uploads.
        for (auto it = film.retele.constBegin(); it != film.retele.constEnd(); ++it)
            decupaje.insert(semnIncadrare(it->proportie, it->incadrare), Decupaj{it->proportie, it->incadrare});
        QString numeStory;
        // The story is 9:16 and borrows Instagram's crop only if that one is 9:16 as well. It then
        // has the same name as Instagram's entry and shares its rendering; otherwise it goes
        // without a crop of its own.
        if (film.story) {
            std::optional<Incadrare> incadrareStory;
            const auto instagram = film.retele.constFind(Retea::instagram);
            if (instagram != film.retele.constEnd() && instagram->proportie == Proportie::r9x16)
                incadrareStory = instagram->incadrare;
            numeStory = semnIncadrare(Proportie::r9x16, incadrareStory);
            decupaje.insert(numeStory, Decupaj{Proportie::r9x16, incadrareStory});
        }

        QMap<QString, QString> urcate;
        const qsizetype n = decupaje.size();
        qsizetype i = 0;
        for (auto it = decupaje.constBegin(); it != decupaje.constEnd(); ++it) {
            ++i;
            raporteaza(progres, QStringLiteral("Se pregătește filmul (%1 din %2, %3)…")
                                    .arg(i)
                                    .arg(n)
                                    .arg(eticheta(it->proportie)));
            const std::optional<Incadrare> incadrare = it->incadrare;
            const double r = raport(it->proportie);
            const std::shared_ptr<std::atomic_bool> faraAnulare;
            // Each crop is rendered, uploaded and its file removed before the next begins, so
            // renderings do not pile up on the disk.
            const QString randat = co_await VideoPregatit::incadreaza(sursa, incadrare, r, faraAnulare);
            raporteaza(progres, QStringLiteral("Se urcă filmul (%1 din %2)…").arg(i).arg(n));
            const QString tip = QStringLiteral("video/mp4");
            QString cheie;
            try {
                cheie = co_await urcaFisier(randat, idSeif, tip);
            } catch (...) {
                stergeFisierul(randat);
                throw;
            }
            stergeFisierul(randat);
            urcate.insert(it.key(), cheie);
        }

        std::optional<QString> cheieCoperta;
        // A cover that cannot be redrawn leaves the key empty and the items go without one; a
        // failed upload still throws.
        if (film.coperta)
            cheieCoperta = co_await urcaCoperta(*film.coperta, idSeif);

        QJsonObject elemente;
        for (auto it = film.retele.constBegin(); it != film.retele.constEnd(); ++it) {
            // A network with no result key for feed films gets no item, even though its crop was
            // rendered above.
            const auto cheieRezultat = cheiFilmFeed().constFind(it.key());
            if (cheieRezultat == cheiFilmFeed().constEnd())
                continue;
            // The name must be formed exactly as in the map of crops above, or the uploaded film
            // would not be found and the network would be left out.
            const auto urcat = urcate.constFind(semnIncadrare(it->proportie, it->incadrare));
            if (urcat == urcate.constEnd())
                continue;
            QJsonObject element;
            element.insert(QStringLiteral("text"), it->text);
            element.insert(QStringLiteral("titlu"), it->titlu);
            element.insert(QStringLiteral("fisiere"), QJsonArray{*urcat});
            if (cheieCoperta)
                element.insert(QStringLiteral("coperta"), *cheieCoperta);
            if (it.key() == Retea::telegram) {
                // Every film on this path is a rendering, so its size follows from the proportion
                // and the file need not be read. The length is the one already held in
                // `film.video`.
                const QSize marime = VideoPregatit::marimeIesire(raport(it->proportie));
                element.insert(QStringLiteral("latime"), marime.width());
                element.insert(QStringLiteral("inaltime"), marime.height());
                element.insert(QStringLiteral("durata"), secundeIntregi(film.video.durata));
            }
            if (it.key() == Retea::youtube)
                element.insert(QStringLiteral("short"), film.shortYouTube);
            elemente.insert(*cheieRezultat, element);
        }
        if (film.story && urcate.contains(numeStory)) {
            const QJsonObject story{{QStringLiteral("text"), QString()},
                                    {QStringLiteral("fisiere"), QJsonArray{urcate.value(numeStory)}}};
            // The story items depend on the networks chosen for the feed: a story goes only to
            // Facebook and Instagram, and only where that network is among them.
            if (film.retele.contains(Retea::facebook))
                elemente.insert(QStringLiteral("facebookStory"), story);
            if (film.retele.contains(Retea::instagram))
                elemente.insert(QStringLiteral("instagramStory"), story);
        }
        // Checked before the request, so that the server is not handed a job with nothing to
        // publish.
        if (elemente.isEmpty())
            throw EroareConexiune(QStringLiteral("Nicio rețea pe care să plece filmul."));

        const QString id = QStringLiteral("film-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        raporteaza(progres, QStringLiteral("Se predă serverului…"));
        const QJsonObject corp{
            {QStringLiteral("id"), id},
            {QStringLiteral("cand"), double(film.cand.toMSecsSinceEpoch())},
            {QStringLiteral("continut"), QJsonObject{{QStringLiteral("retele"), elemente}}},
        };
        const QStringList cale{QStringLiteral("programari")};
        const QByteArray metoda("POST");
        const std::optional<QJsonObject> deTrimis(corp);
        co_await cerere(cale, metoda, deTrimis, idSeif);
        // Done once the request has succeeded; the handler below does the same for any failure
        // inside the try, then passes the error on.
        VideoPregatit::stergeDublurile(sursa);
        co_return id;
    } catch (...) {
        VideoPregatit::stergeDublurile(sursa);
        throw;
    }
}
