/*
 * Writes posts into a campaign folder: the post object goes into campanie.json, and its media are
 * copied into a folder named after the post's id. Each change to the JSON takes the lock first,
 * reads the root object, alters one post and writes the whole root back, so keys this code does
 * not know survive. References to media are stored relative to the campaign folder.
 * salveazaPostareDirecta runs the same saving on a background pool and hands the result, or the
 * error, to the waiting coroutine.
 */
#include "model/instantaneupostare.h"

#include "model/campanii.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/fundal.h"
#include "platform/json.h"
#include "model/foldere.h"
#include "platform/redimensionare.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonArray>
#include <QPainter>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <exception>

namespace {

const QString mesajFormat = QStringLiteral("campanie.json nu respectă formatul.");

using Foldere::alatura;

// Works on the text of the path alone: it makes it absolute and resolves "..", but follows no
// links, so it also serves files that do not exist.
QString standard(const QString &cale)
{
    return QDir::cleanPath(QFileInfo(cale).absoluteFilePath());
}

// The root object and its list of post objects; anything else is the format sentence, so that
// a list the writer does not understand is never replaced.
std::pair<QJsonObject, QJsonArray> citesteCampania(const QString &folder)
{
    const QJsonValue radacina = Campanii::citesteJson(folder);
    if (!radacina.isObject())
        throw EroareConexiune(mesajFormat);
    const QJsonObject obiect = radacina.toObject();
    const QJsonValue postari = obiect.value(u"postari");
    // A campaign with no list yet counts as empty, so its first post creates the list.
    if (postari.isUndefined() || postari.isNull())
        return {obiect, QJsonArray()};
    if (!postari.isArray())
        throw EroareConexiune(mesajFormat);
    for (const QJsonValue &p : postari.toArray()) {
        if (!p.isObject())
            throw EroareConexiune(mesajFormat);
    }
    return {obiect, postari.toArray()};
}

// The first match wins and -1 means none. An id stored as a number never matches: 5 is not "5".
qsizetype indexPostare(const QJsonArray &postari, const QString &id)
{
    for (qsizetype i = 0; i < postari.size(); ++i) {
        const QJsonValue v = postari.at(i).toObject().value(u"id");
        if (v.isString() && v.toString() == id)
            return i;
    }
    return -1;
}

QString idNou()
{
    const QString moment = formateazaData(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd-HHmmss"));
    // The time goes down to the second; the four hexadecimal digits tell apart posts created
    // within the same one.
    return QStringLiteral("d-") + moment + u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces).left(4).toLower();
}

QJsonArray rawValuesInOrdine(const QSet<Retea> &retele)
{
    return QJsonArray::fromStringList(rawValues(retele));
}

// Every text of a JSON value, at any depth: the references a campaign file makes.
void textePostareInstantaneu(const QJsonValue &valoare, QSet<QString> &texte)
{
    if (valoare.isString()) {
        texte.insert(valoare.toString());
    } else if (valoare.isArray()) {
        for (const QJsonValue &v : valoare.toArray())
            textePostareInstantaneu(v, texte);
    } else if (valoare.isObject()) {
        // Iterating a QJsonObject yields its values, so keys such as "16:9" are not collected.
        // Titles and other plain texts are, which does no harm because the set is only searched
        // for exact references.
        for (const QJsonValue &v : valoare.toObject())
            textePostareInstantaneu(v, texte);
    }
}

} // namespace

bool InstantaneuPostare::areMedia() const
{
    return !fotografii.isEmpty() || film.has_value() || !filmFeed.isEmpty();
}

void Campanii::verificaIdPostare(const QString &folderCampanie, const QString &idPostare)
{
    // The id becomes a folder name and a part of file names, so separators, the two dot names and
    // control characters such as a line break are refused.
    bool bun = !idPostare.isEmpty() && idPostare != u"." && idPostare != u".." && !idPostare.contains(u'/')
               && !idPostare.contains(u'\\');
    for (const QChar c : idPostare)
        bun = bun && c.category() != QChar::Other_Control;
    if (bun)
        bun = Fisiere::esteInauntru(alatura(folderCampanie, idPostare), folderCampanie);
    if (!bun)
        throw EroareConexiune(QStringLiteral("Identificatorul postării nu poate fi folosit ca nume de fișier în campanie."));
}

// Returns the reference to store for one media file, copying the file only when it lies outside
// the campaign. With prefix "/c/" and id "d-1", "/c/d-1/01-a.jpg" is kept as "d-1/01-a.jpg", while
// "/x/a.jpg" is copied and may become "d-1/01-a.jpg". contor belongs to the caller, so the
// numbering runs on through all the files of one save.
QString copiazaMediaInCampanie(const QString &fisier, const QString &prefixCampanie, const QString &folderMedia,
                               int &contor, const QString &idPostare)
{
    const QString cale = standard(fisier);
    // The prefix has to end in a slash, or "/c2/a.jpg" would pass for a file inside "/c".
    if (cale.startsWith(prefixCampanie))
        return cale.mid(prefixCampanie.size());
    // Created only when a file has to be copied, so a post without outside media leaves no empty
    // folder.
    if (!QDir().mkpath(folderMedia))
        throw EroareFisier(QStringLiteral("Folderul „%1” nu a putut fi creat.").arg(idPostare));
    const QString numeFisier = QFileInfo(fisier).fileName();
    QString nume;
    // Numbers are padded to two digits, 1 giving "01" and 100 staying "100". The file name is
    // inserted last, so a "%1" inside it is left alone. exists() follows links, so a link with a
    // missing target needs the separate test to count as taken.
    do {
        ++contor;
        nume = QStringLiteral("%1-%2").arg(contor, 2, 10, QChar(u'0')).arg(numeFisier);
    } while (QFileInfo::exists(alatura(folderMedia, nume)) || QFileInfo(alatura(folderMedia, nume)).isSymLink());
    // The copy would wait on a pipe for ever.
    if (!Fisiere::esteObisnuit(fisier) || !QFile::copy(fisier, alatura(folderMedia, nume)))
        throw EroareFisier(QStringLiteral("Fișierul „%1” nu a putut fi copiat în campanie.").arg(numeFisier));
    return idPostare + u'/' + nume;
}

QString salveazaPostareInCampanie(const InstantaneuPostare &s, const QList<Retea> &retele, const QString &folder,
                                  const std::optional<QString> &idDat, const std::optional<QDateTime> &data)
{
    // Taken before the read and held until the function returns, so that no other holder of this
    // lock can write between our read and our write.
    auto blocare = Campanii::blocheaza(alatura(folder, QStringLiteral("campanie.json")));
    auto [radacina, postari] = citesteCampania(folder);

    const QString id = idDat.value_or(idNou());
    // Checked before any path is built from the id, whether it was given or just made.
    Campanii::verificaIdPostare(folder, id);
    const QString folderMedia = alatura(folder, id);
    const QString prefix = standard(folder) + u'/';
    int contor = 0;
    auto referinta = [&](const QString &fisier) { return copiazaMediaInCampanie(fisier, prefix, folderMedia, contor, id); };

    const qsizetype index = indexPostare(postari, id);
    // An existing post is the starting point, so keys not touched below, such as story_coperta,
    // are kept.
    QJsonObject p = index >= 0 ? postari.at(index).toObject() : QJsonObject{{"id", id}};

    // Without a date, the day and hour already in the post stay as they are.
    if (data) {
        p.insert(QStringLiteral("data"), formateazaData(*data, QStringLiteral("yyyy-MM-dd")));
        p.insert(QStringLiteral("ora"), formateazaData(*data, QStringLiteral("HH:mm")));
    }
    // Passing the list through a set drops networks named twice.
    p.insert(QStringLiteral("retele"), rawValuesInOrdine(QSet<Retea>(retele.begin(), retele.end())));
    p.insert(QStringLiteral("titlu"), s.titlu);
    p.insert(QStringLiteral("text"), s.text);
    p.insert(QStringLiteral("hashtaguri"), s.hashtaguri);

    QJsonObject peRetea;
    for (auto it = s.variante.begin(); it != s.variante.end(); ++it) {
        const QJsonObject v = it.value().json();
        if (!v.isEmpty())
            peRetea.insert(rawValue(it.key()), v);
    }
    // Removing the key matters on a rewrite: otherwise clearing the last variant would leave the
    // old ones in the file.
    if (peRetea.isEmpty())
        p.remove(QStringLiteral("pe_retea"));
    else
        p.insert(QStringLiteral("pe_retea"), peRetea);

    // The media the post named before: copies of its own that the new write no longer names go
    // once it is written, so rewriting a post never leaves an older copy of a photo behind.
    QSet<QString> mediaVechi;
    // Has to run before the keys are removed below, while the post still names its earlier media.
    for (const char *cheie : {"fotografii", "film_feed", "film_feed_coperta", "fotografii_format"})
        textePostareInstantaneu(p.value(QLatin1StringView(cheie)), mediaVechi);

    // These keys are put back only when the snapshot has something for them. Without the removal,
    // a post changed from photos to a film would go on naming the photos.
    for (const char *cheie : {"fotografii", "incadrare", "ancora", "film_feed", "film_feed_coperta",
                              "fotografii_format", "incadrari"})
        p.remove(QLatin1StringView(cheie));

    if (!s.fotografii.isEmpty()) {
        QJsonArray fotografii;
        for (const QString &f : s.fotografii)
            fotografii.append(referinta(f));
        p.insert(QStringLiteral("fotografii"), fotografii);
        p.insert(QStringLiteral("incadrare"), s.intreaga ? QStringLiteral("intreg") : QStringLiteral("decupat"));
        if (s.sus)
            p.insert(QStringLiteral("ancora"), QStringLiteral("sus"));
    }
    QJsonObject filmFeed, filmFeedCoperta;
    for (auto it = s.filmFeed.begin(); it != s.filmFeed.end(); ++it)
        filmFeed.insert(eticheta(it.key()), referinta(it.value()));
    for (auto it = s.filmFeedCoperta.begin(); it != s.filmFeedCoperta.end(); ++it)
        filmFeedCoperta.insert(eticheta(it.key()), referinta(it.value()));
    // Comes after the two maps, so the main film and its cover replace an entry with the same
    // label. Inside this block the local eticheta hides the function of that name.
    if (s.film) {
        const QString eticheta = s.filmVertical ? QStringLiteral("9:16") : QStringLiteral("16:9");
        filmFeed.insert(eticheta, referinta(*s.film));
        if (s.copertaFilm)
            filmFeedCoperta.insert(eticheta, referinta(*s.copertaFilm));
    }
    if (!filmFeed.isEmpty())
        p.insert(QStringLiteral("film_feed"), filmFeed);
    if (!filmFeedCoperta.isEmpty())
        p.insert(QStringLiteral("film_feed_coperta"), filmFeedCoperta);
    if (!s.fotografiiFormat.isEmpty()) {
        QJsonObject format;
        for (auto it = s.fotografiiFormat.begin(); it != s.fotografiiFormat.end(); ++it) {
            QJsonArray lista;
            for (const QString &f : it.value())
                lista.append(referinta(f));
            format.insert(eticheta(it.key()), lista);
        }
        p.insert(QStringLiteral("fotografii_format"), format);
    }
    if (s.buton) {
        p.insert(QStringLiteral("buton"), s.buton->tip);
        // A button without a link also removes the link left by an earlier button.
        if (s.buton->link)
            p.insert(QStringLiteral("link"), s.buton->link->toString(QUrl::FullyEncoded));
        else
            p.remove(QStringLiteral("link"));
    }
    if (s.profilGoogle && !s.profilGoogle->isEmpty())
        p.insert(QStringLiteral("profil_google"), QJsonArray::fromStringList(*s.profilGoogle));
    // The crops go in with the post, in the same write, so no failure can leave it without them.
    if (!s.incadrari.isEmpty()) {
        QJsonObject incadrari;
        for (auto it = s.incadrari.begin(); it != s.incadrari.end(); ++it)
            incadrari.insert(rawValue(it.key()), Campanii::jsonIncadrari(it.value()));
        p.insert(QStringLiteral("incadrari"), incadrari);
    }

    if (index >= 0)
        postari.replace(index, p);
    else
        postari.append(p);
    radacina.insert(QStringLiteral("postari"), postari);

    // Read from the post, not from the argument, so a day kept from before counts too. The
    // campaign's range is only ever widened: an end on the 10th moves to the 12th for a post on
    // the 12th. Comparing texts is enough because yyyy-MM-dd sorts in calendar order. A missing
    // bound is not added.
    const QJsonValue ziPostare = p.value(u"data");
    if (ziPostare.isString()) {
        const QString zi = ziPostare.toString();
        const QJsonValue sfarsit = radacina.value(u"sfarsit");
        if (sfarsit.isString() && sfarsit.toString() < zi)
            radacina.insert(QStringLiteral("sfarsit"), zi);
        const QJsonValue inceput = radacina.value(u"inceput");
        if (inceput.isString() && inceput.toString() > zi)
            radacina.insert(QStringLiteral("inceput"), zi);
    }
    scrieCampanieJson(radacina, folder);

    // Collected from the whole campaign after the write, so a copy that another post still names
    // is kept. If the post named "d-1/01-a.jpg" before and nothing names it now, that file is
    // removed.
    QSet<QString> numite;
    textePostareInstantaneu(radacina, numite);
    for (const QString &vechi : std::as_const(mediaVechi)) {
        if (!vechi.startsWith(id + u'/') || numite.contains(vechi))
            continue;
        const QString cale = alatura(folder, vechi);
        // The prefix test above looks at text only, and "d-1/../x.jpg" would pass it, so the path
        // itself is checked before anything is deleted.
        if (Fisiere::esteInauntru(cale, folderMedia) && QFileInfo(cale).isFile())
            QFile::remove(cale);
    }
    return id;
}

QCoro::Task<std::pair<QString, QString>> salveazaPostareDirecta(const LocFirma &locDat, const QDateTime &dataData,
                                                                 const InstantaneuPostare &instantaneuDat,
                                                                 const QList<Retea> &reteleDate, bool postata)
{
    // The task starts at once: everything the background work needs is copied before the first
    // suspension, so the caller's arguments may go away.
    const LocFirma loc = locDat;
    const QDateTime data = dataData;
    const InstantaneuPostare instantaneu = instantaneuDat;
    const QList<Retea> retele = reteleDate;
    // Carries either the value or the exception out of the worker thread. Rethrowing the stored
    // pointer gives the caller the original type, where QtConcurrent would pass on a
    // QUnhandledException for types not derived from QException.
    struct Rezultat
    {
        std::pair<QString, QString> valoare;
        std::exception_ptr eroare;
    };
    // Started in its own statement: a temporary inside a co_await expression is destroyed twice
    // by the compiler in use.
    QFuture<Rezultat> lucru = QtConcurrent::run(&Fundal::fire(), [=]() {
        Rezultat rezultat;
        try {
            const QString folder = folderPostariDirecte(loc, data);
            // No id is passed, so a new one is made for each direct post.
            const QString id = salveazaPostareInCampanie(instantaneu, retele, folder, std::nullopt, data);
            rezultat.valoare = {folder, id};
            // The state is keyed by the id, so the post has to be saved first. If this call
            // throws, the caller gets the error while the post is already in campanie.json.
            if (postata)
                Campanii::scrieStare(id, true, folder);
        } catch (...) {
            rezultat.eroare = std::current_exception();
        }
        return rezultat;
    });
    const Rezultat r = co_await lucru;
    if (r.eroare)
        std::rethrow_exception(r.eroare);
    co_return r.valoare;
}

// Adds networks and removes none that are recognised: stored A and B joined with B and C give A, B
// and C. The list is rebuilt from known networks, so a stored text that reteaDin does not
// recognise is dropped.
void unesteRetelePostare(QJsonObject &postare, const QList<Retea> &retele)
{
    QSet<Retea> toate(retele.begin(), retele.end());
    const QJsonValue existente = postare.value(u"retele");
    if (existente.isArray()) {
        for (const QJsonValue &v : existente.toArray()) {
            if (const auto r = reteaDin(v.toString()))
                toate.insert(*r);
        }
    }
    postare.insert(QStringLiteral("retele"), rawValuesInOrdine(toate));
}

// A missing list or post, or a list with an entry that is not an object, ends the call quietly
// with the file unwritten; only a root that is not an object throws.
void adaugaReteleLaPostare(const QString &folder, const QString &idPostare, const QList<Retea> &retele)
{
    auto blocare = Campanii::blocheaza(alatura(folder, QStringLiteral("campanie.json")));
    const QJsonValue radacina = Campanii::citesteJson(folder);
    if (!radacina.isObject())
        throw EroareConexiune(mesajFormat);
    QJsonObject obiect = radacina.toObject();
    const QJsonValue postariValoare = obiect.value(u"postari");
    if (!postariValoare.isArray())
        return;
    QJsonArray postari = postariValoare.toArray();
    for (const QJsonValue &p : postari) {
        if (!p.isObject())
            return;
    }
    const qsizetype index = indexPostare(postari, idPostare);
    if (index < 0)
        return;
    QJsonObject p = postari.at(index).toObject();
    unesteRetelePostare(p, retele);
    postari.replace(index, p);
    obiect.insert(QStringLiteral("postari"), postari);
    scrieCampanieJson(obiect, folder);
}

QString Campanii::scrieCopertaStory(const QImage &imagine, const QString &folder, const QString &idPostare)
{
    verificaIdPostare(folder, idPostare);
    if (imagine.isNull())
        throw EroareConexiune(QStringLiteral("Coperta nu a putut fi citită."));
    const double w = imagine.width();
    const double h = imagine.height();
    QRectF decupaj;
    // Cuts the largest centred 9:16 area. A 1920x1080 image is too wide: the cut is 607.5 wide
    // from x = 656.25, which toAlignedRect widens to whole pixels, 656 to 1264. A 1000x2000 image
    // is too tall, so it keeps its width and loses about 111 rows at the top and at the bottom.
    if (w / h > 9.0 / 16.0)
        decupaj = QRectF((w - 9.0 * h / 16.0) / 2.0, 0, 9.0 * h / 16.0, h);
    else
        decupaj = QRectF(0, (h - 16.0 * w / 9.0) / 2.0, w, 16.0 * w / 9.0);
    const QImage taiata = imagine.copy(decupaj.toAlignedRect());
    if (taiata.isNull())
        throw EroareConexiune(QStringLiteral("Coperta nu a putut fi pregătită."));

    // Opaque on black, as a JPEG shows a transparent part.
    const QImage scalata = Redimensionare::scalata(taiata, QSize(1080, 1920));
    QImage coperta(1080, 1920, QImage::Format_RGB32);
    if (scalata.isNull() || coperta.isNull())
        throw EroareConexiune(QStringLiteral("Coperta nu a putut fi pregătită."));
    coperta.fill(Qt::black);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter pictor(&coperta);
        pictor.drawImage(QPoint(0, 0), scalata);
    }
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter scriitor(&buffer, "jpeg");
        scriitor.setQuality(90);
        if (!scriitor.write(coperta))
            throw EroareConexiune(QStringLiteral("Coperta nu a putut fi scrisă."));
    }

    const QString story = alatura(folder, QStringLiteral("story"));
    if (!QDir().mkpath(story))
        throw EroareFisier(QStringLiteral("Folderul „story” nu a putut fi creat."));
    // Asked again for the path under "story", which the first check did not cover.
    if (!Fisiere::esteInauntru(alatura(story, idPostare), folder))
        throw EroareConexiune(QStringLiteral("Identificatorul postării nu poate fi folosit ca nume de fișier în campanie."));
    // Covers chosen at the same moment each take a name of their own; none replaces another.
    const Fisiere::NumeLiber scris = Fisiere::scrieSubNumeLiber(
        story,
        [&](int n) {
            // The first try gives "d-1 coperta aleasa.jpg", the second "d-1 coperta aleasa 2.jpg".
            return n == 1 ? QStringLiteral("%1 coperta aleasa.jpg").arg(idPostare)
                          : QStringLiteral("%1 coperta aleasa %2.jpg").arg(idPostare).arg(n);
        },
        jpeg);
    // Taken from the name actually written, since the number is not known beforehand.
    const QString relativ = QStringLiteral("story/") + QFileInfo(scris.cale).fileName();

    // Locked only now, so the slow image work does not hold up other writers. The cover is already
    // on disk, so campanie.json never names a file that has yet to be written.
    auto blocare = blocheaza(alatura(folder, QStringLiteral("campanie.json")));
    // One message serves every way the post can be out of reach: a root, list or entry of the
    // wrong kind, or an id not found.
    const QString lipsa = QStringLiteral("Postarea nu mai e în campanie.json.");
    const QJsonValue radacina = citesteJson(folder);
    if (!radacina.isObject())
        throw EroareConexiune(lipsa);
    QJsonObject obiect = radacina.toObject();
    const QJsonValue postariValoare = obiect.value(u"postari");
    if (!postariValoare.isArray())
        throw EroareConexiune(lipsa);
    QJsonArray postari = postariValoare.toArray();
    for (const QJsonValue &p : postari) {
        if (!p.isObject())
            throw EroareConexiune(lipsa);
    }
    const qsizetype index = indexPostare(postari, idPostare);
    if (index < 0)
        throw EroareConexiune(lipsa);
    QJsonObject p = postari.at(index).toObject();
    // Only the reference changes; the file of an earlier cover stays in "story".
    p.insert(QStringLiteral("story_coperta"), relativ);
    postari.replace(index, p);
    obiect.insert(QStringLiteral("postari"), postari);
    Json::scrie(alatura(folder, QStringLiteral("campanie.json")), obiect);
    // The caller gets the path joined to the campaign folder, while the JSON keeps the relative
    // one.
    return alatura(folder, relativ);
}
