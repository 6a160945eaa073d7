/*
 * Answers a request found in a campaign folder with the pictures and film covers each network
 * would get, written as files beside a JSON answer. A polling pass enters through verificaCereri,
 * which hands each waiting campaign to trateazaCererea. That coroutine takes the request aside,
 * decodes it, finds the business and the posts, then has photos prepared in a temporary folder and
 * moved into the preview folder. Results gather in nested structs that turn themselves into JSON,
 * and scrieRaspunsul writes them last. The steps reach the outside through Servicii, and a single
 * busy flag keeps rounds from overlapping.
 */
#include "commands/comandaprevizualizare.h"

#include "commands/comandaprogramare.h"
#include "model/campanii.h"
#include "model/foldere.h"
#include "model/proportie.h"
#include "model/retea.h"
#include "platform/eroare.h"
#include "platform/film/infundal.h"
#include "platform/fisiere.h"
#include "platform/timp.h"
#include "scheduling/imaginiprogramare.h"
#include "scheduling/programarepostare.h"
#include "server/demo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// The flag is static because the polling coroutine keeps a reference to it across its suspensions,
// long after the call that started the round has returned. Both verificaCereri overloads end up on
// this one flag.
bool &ocupatPrevizualizare()
{
    static bool ocupat = false;
    return ocupat;
}

const QString &formaPrevizualizare()
{
    static const QString forma = QStringLiteral("Forma: {\"postari\": [\"z01\"] sau \"toate\"}.");
    return forma;
}

// Gives the end of a sentence, full stop included, since trateazaCererea puts it after "nu se
// poate crea: ". ENOENT can only mean the parent is gone, because folderPrevizualizare answers a
// missing preview folder by making it.
QString motivFolderPrevizualizare(int cod)
{
    switch (cod) {
    case EACCES:
    case EPERM: return QStringLiteral("lipsește permisiunea.");
    case EROFS: return QStringLiteral("discul permite doar citirea.");
    case ENOSPC: return QStringLiteral("discul este plin.");
    case ENOENT: return QStringLiteral("folderul campaniei nu mai există.");
    default: return QString::fromLocal8Bit(std::strerror(cod)) + QLatin1Char('.');
    }
}

// The campaign's own "previzualizare" folder, made when missing. None, with the reason, when the
// name is taken by a file or a link: whatever is written there must stay inside the campaign.
std::optional<QString> folderPrevizualizare(const QString &folderCampanie, QString *motiv)
{
    const QString cale = Foldere::alatura(folderCampanie, QString::fromLatin1(ComandaPrevizualizare::numeFolder));
    const QByteArray nume = QFile::encodeName(cale);
    struct stat st {};
    // lstat looks at the name itself, where stat would follow a link and report its target as a
    // real folder.
    if (::lstat(nume.constData(), &st) != 0) {
        if (errno != ENOENT) {
            *motiv = motivFolderPrevizualizare(errno);
            return std::nullopt;
        }
        // EEXIST means someone else made the name between the two calls. That is no failure yet:
        // the second lstat fills `st` with whatever stands there now, and the type checks below
        // judge it like an older entry.
        if (::mkdir(nume.constData(), 0755) != 0 && errno != EEXIST) {
            *motiv = motivFolderPrevizualizare(errno);
            return std::nullopt;
        }
        if (::lstat(nume.constData(), &st) != 0) {
            *motiv = motivFolderPrevizualizare(errno);
            return std::nullopt;
        }
    }
    if (S_ISLNK(st.st_mode)) {
        *motiv = QStringLiteral("în locul lui este o legătură, nu un folder.");
        return std::nullopt;
    }
    if (!S_ISDIR(st.st_mode)) {
        *motiv = QStringLiteral("în locul lui există un fișier.");
        return std::nullopt;
    }
    return cale;
}

// A preview file's name is one path component, whatever the post id holds.
QString numeFisierPrevizualizare(const QString &nume)
{
    // Keeps what follows the last slash of the whole name, so an id "a/z01" yields a file starting
    // with "z01" and cannot lead into another folder.
    return nume.section(QLatin1Char('/'), -1);
}

// Puts the bytes under `nume` through the one writer, so a link planted there is replaced and
// never written through. Throws EroareFisier.
void scrieFisierPrevizualizare(const QString &folder, const QString &nume, const QByteArray &date)
{
    Fisiere::scrieAtomic(Foldere::alatura(folder, nume), date);
}

// Moves a prepared JPEG out of the private temporary folder; the prepared file is gone afterwards
// whether or not the write succeeded.
void mutaPregatita(const QString &pregatita, const QString &folder, const QString &nume)
{
    // Any exception, whatever its type, must still remove the prepared file before it travels on;
    // otherwise each failed write would leave a picture behind in the temporary folder.
    try {
        const std::optional<QByteArray> date = Fisiere::citeste(pregatita);
        if (!date)
            throw EroareFisier(QStringLiteral("Imaginea nu poate fi pregătită."));
        scrieFisierPrevizualizare(folder, nume, *date);
    } catch (...) {
        Programare::stergeFisierul(pregatita);
        throw;
    }
    Programare::stergeFisierul(pregatita);
}

// The cover as timed publishing would send it: a file inside the campaign folder, links
// resolved; anything else is no cover.
std::optional<QString> copertaInCampanie(const std::optional<QString> &coperta, const QString &folderCampanie)
{
    if (!coperta || coperta->isEmpty())
        return std::nullopt;
    // The cover path is first made relative to the campaign folder, so one lying elsewhere turns
    // into a "../" path, and fisierMedia decides on it. The isFile test then drops folders and
    // missing files.
    const std::optional<QString> cale =
        Campanii::fisierMedia(folderCampanie, QDir(folderCampanie).relativeFilePath(*coperta));
    if (!cale || !QFileInfo(*cale).isFile())
        return std::nullopt;
    return cale;
}

} // namespace

// On success either `postari` is set or `toate` is true, which trateazaCererea relies on when it
// dereferences the list. On failure `descriere` holds the reason that primeste puts into the
// answer.
std::optional<ComandaPrevizualizare::Cerere> ComandaPrevizualizare::decodeaza(const QByteArray &date,
                                                                             QString *descriere)
{
    const std::optional<QJsonObject> obiect = CerereFisier::obiectCerere(date, descriere);
    if (!obiect)
        return std::nullopt;
    Cerere cerere;
    if (!CerereFisier::decodeazaPostari(*obiect, cerere.postari, cerere.toate, descriere))
        return std::nullopt;
    return cerere;
}

QJsonObject ComandaPrevizualizare::ReteaPrevizualizata::json() const
{
    QJsonObject o{{QStringLiteral("retea"), retea},
                  {QStringLiteral("format"), format},
                  {QStringLiteral("fel"), fel},
                  {QStringLiteral("fisiere"), QJsonArray::fromStringList(fisiere)}};
    // An optional value that is not set leaves its key out of the object instead of writing null;
    // the other two json methods do the same. Lists are written even when empty.
    if (nota)
        o.insert(QStringLiteral("nota"), *nota);
    return o;
}

QJsonObject ComandaPrevizualizare::Stare::json() const
{
    QJsonArray lista;
    for (const ReteaPrevizualizata &r : retele)
        lista.append(r.json());
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("retele"), lista}};
    if (titlu)
        o.insert(QStringLiteral("titlu"), *titlu);
    if (eroare)
        o.insert(QStringLiteral("eroare"), *eroare);
    return o;
}

QJsonObject ComandaPrevizualizare::Raspuns::json() const
{
    QJsonArray lista;
    for (const Stare &s : postari)
        lista.append(s.json());
    QJsonObject o{{QStringLiteral("cerere"), cerere},
                  {QStringLiteral("terminat"), Timp::textIso(terminat)},
                  {QStringLiteral("postari"), lista}};
    if (eroare)
        o.insert(QStringLiteral("eroare"), *eroare);
    return o;
}

QString ComandaPrevizualizare::proportieInNume(const QString &eticheta)
{
    QString nume = eticheta;
    nume.replace(QLatin1Char(':'), QLatin1Char('x'));
    nume.replace(QLatin1Char(','), QLatin1Char('.'));
    return nume;
}

ComandaPrevizualizare::Servicii ComandaPrevizualizare::Servicii::aplicatiei()
{
    Servicii s;
    s.acum = [] { return QDateTime::currentDateTime(); };
    s.campanii = [] {
        // A cheap look for the file name comes first, so an ordinary pass with no request waiting
        // ends here without parsing the campaigns.
        if (!CerereFisier::existaInCampanii(QString::fromLatin1(numeCerere)))
            return QList<Campanie>();
        return Campanii::citesteToate().first;
    };
    s.mediaPeRetele = &Programare::mediaPeRetele;
    s.pregatesteFisier = &Programare::pregatesteImaginea;
    // The image is a by-value parameter, so it lives in the coroutine frame until the work ends,
    // and the background lambda holds its own copy. Nothing refers back to the caller's image.
    s.pregatesteImagine = [](QImage imagine) -> QCoro::Task<ImaginePregatita> {
        auto lucru = [imagine] { return ImaginePregatita::pregatesteImagine(imagine); };
        ImaginePregatita pregatita = co_await Film::inFundal(std::move(lucru));
        co_return pregatita;
    };
    s.demo = Demo::esteDemo();
    return s;
}

void ComandaPrevizualizare::scrieRaspunsul(Raspuns raspuns, const QString &folderCampanie, const QDateTime &acum)
{
    // The finishing time is set at the moment of writing and replaces whatever the caller had put
    // there, which is why `raspuns` is taken by value.
    raspuns.terminat = acum;
    QString motiv;
    // The folder is checked again, or made, on every answer, so even a request that could not be
    // read leaves a preview folder behind. The reason for a failure is not needed here, as the
    // caller has already reported it where it matters.
    const std::optional<QString> folder = folderPrevizualizare(folderCampanie, &motiv);
    // Without its folder the answer goes beside the request, where the assistant also looks.
    const QString unde = folder.value_or(folderCampanie);
    CerereFisier::scrieRaspuns(Foldere::alatura(unde, QString::fromLatin1(numeRaspuns)), raspuns.json());
}

QCoro::Task<> ComandaPrevizualizare::verificaCereri(CerereFisier::FirmeComanda firme)
{
    co_await verificaCereri(std::move(firme), Servicii::aplicatiei());
}

QCoro::Task<> ComandaPrevizualizare::verificaCereri(CerereFisier::FirmeComanda firme, Servicii servicii)
{
    QString cerere = QString::fromLatin1(numeCerere);
    QCoro::Task<> trecere =
        CerereFisier::verificaCampaniile(std::move(firme), std::move(servicii), std::move(cerere), ocupatPrevizualizare(), &trateazaCererea);
    co_await std::move(trecere);
}

// The parameters are copies because the coroutine suspends many times and must not depend on its
// caller's objects. Once the request has been taken aside, each return is preceded by writing an
// answer.
QCoro::Task<> ComandaPrevizualizare::trateazaCererea(Campanie campanie, CerereFisier::FirmeComanda firme,
                                                     Servicii servicii)
{
    const std::optional<CerereFisier::Primita<Cerere>> primita =
        CerereFisier::primeste(campanie.folder, QString::fromLatin1(numeCerere), QString::fromLatin1(prefixCerere),
                               servicii.acum, &decodeaza, formaPrevizualizare());
    if (!primita)
        co_return;

    Raspuns raspuns;
    raspuns.cerere = primita->nume;
    raspuns.terminat = servicii.acum();
    const std::optional<Cerere> &cerere = primita->cerere;
    if (!cerere) {
        raspuns.eroare = primita->eroare;
        scrieRaspunsul(raspuns, campanie.folder, servicii.acum());
        co_return;
    }
    // Choosing media needs the business, so a campaign without one is answered here with a general
    // error and no posts.
    const std::optional<QUuid> firma = ComandaProgramare::firmaCampaniei(campanie, firme);
    if (!firma) {
        raspuns.eroare = ComandaProgramare::textFaraFirma(campanie);
        scrieRaspunsul(raspuns, campanie.folder, servicii.acum());
        co_return;
    }
    const QUuid idFirma = *firma;

    QList<PostareCampanie> lucru;
    if (cerere->toate) {
        lucru = campanie.postari;
    } else {
        // Unknown ids go straight into the answer while known ones wait in `lucru`, so for ["z01",
        // "z99"] with only z01 in the campaign, z99 is listed first. An id given twice is worked
        // on twice, under the same file names.
        for (const QString &id : *cerere->postari) {
            const auto gasita = std::find_if(campanie.postari.cbegin(), campanie.postari.cend(),
                                             [&id](const PostareCampanie &p) { return p.id == id; });
            if (gasita != campanie.postari.cend())
                lucru.append(*gasita);
            else
                raspuns.postari.append({id, std::nullopt, {}, QStringLiteral("Nu există în campanie.")});
        }
    }

    QString motiv;
    // Checked before any picture is prepared, since without the folder there is nowhere to put
    // one. Entries for unknown ids gathered above still go out with this error.
    const std::optional<QString> folderOpt = folderPrevizualizare(campanie.folder, &motiv);
    if (!folderOpt) {
        raspuns.eroare = QStringLiteral("Folderul „previzualizare” nu se poate crea: ") + motiv;
        scrieRaspunsul(raspuns, campanie.folder, servicii.acum());
        co_return;
    }
    const QString folder = *folderOpt;

    for (const PostareCampanie &postare : lucru) {
        Stare stare;
        stare.id = postare.id;
        stare.titlu = postare.titlu;
        // Each post has its own try block, so one that fails gets an error in its own entry and
        // the next ones are still worked on.
        try {
            const PostareCampanie deAles = postare;
            const Programare::MediaPeRetele media = co_await servicii.mediaPeRetele(deAles, campanie, idFirma);

            for (const Programare::ImaginiRetea &peRetea : media.imagini) {
                ReteaPrevizualizata r;
                r.retea = rawValue(peRetea.retea);
                r.format = eticheta(peRetea.proportie);
                r.fel = QStringLiteral("foto");
                bool dinFormat = false;
                int n = 0;
                for (const Programare::ImagineDePublicat &imagine : peRetea.imagini) {
                    // Numbering starts at 1 for each network entry. The second picture of z01 at
                    // "1,91:1" is named z01, the network's key, "1.91x1" and "2.jpg", separated by
                    // spaces.
                    ++n;
                    const QString nume = numeFisierPrevizualizare(
                        postare.id + QLatin1Char(' ') + r.retea + QLatin1Char(' ') + proportieInNume(r.format)
                        + QLatin1Char(' ') + QString::number(n) + QStringLiteral(".jpg"));
                    ImaginePregatita pregatita;
                    // A picture comes either as a file of its own or as a crop already held in
                    // memory, and each kind has its own preparing service. One picture from a file
                    // is enough to mark the whole network entry.
                    if (imagine.sursa == Programare::ImagineDePublicat::Sursa::fisier) {
                        dinFormat = true;
                        const QString sursa = imagine.fisier;
                        pregatita = co_await servicii.pregatesteFisier(sursa);
                    } else {
                        const QImage decupaj = imagine.decupaj;
                        pregatita = co_await servicii.pregatesteImagine(decupaj);
                    }
                    // Photo files are copied off the GUI thread.
                    auto muta = [sursa = pregatita.fisier, folder, nume] { mutaPregatita(sursa, folder, nume); };
                    co_await Film::inFundal(std::move(muta));
                    // The name is listed only after the write has been awaited, so the answer does
                    // not name a picture that failed.
                    r.fisiere.append(nume);
                }
                // Pictures from files take precedence over the campaign's framing choice. When
                // neither applies, the entry carries no note.
                if (dinFormat)
                    r.nota = QStringLiteral("fotografii_format, întregi");
                else if (campanie.incadrareIntreaga(postare))
                    r.nota = QStringLiteral("întreagă pe fundal alb");
                // The entry joins the post only when all its pictures are done. If the second of
                // three fails, the first stays in the folder but this network is absent from the
                // answer.
                stare.retele.append(r);
            }

            // The film itself is neither copied nor cut here; the entry names it in its note, and
            // at most a cover is written.
            for (const Programare::FilmPrevizualizat &film : media.filme) {
                ReteaPrevizualizata r;
                r.retea = rawValue(film.retea);
                r.format = eticheta(film.proportie);
                r.fel = QStringLiteral("film");
                const std::optional<QString> coperta = copertaInCampanie(film.coperta, campanie.folder);
                if (coperta) {
                    // The extension comes from the cover that was found, in lower case:
                    // "Coperta.JPG" gives a name ending in "film coperta.jpg". The bytes are
                    // copied unchanged, so the extension has to follow the source.
                    const QString nume = numeFisierPrevizualizare(
                        postare.id + QLatin1Char(' ') + r.retea + QLatin1Char(' ') + proportieInNume(r.format)
                        + QStringLiteral(" film coperta.") + QFileInfo(*coperta).suffix().toLower());
                    auto copiaza = [sursa = *coperta, folder, nume] {
                        const std::optional<QByteArray> date = Fisiere::citeste(sursa);
                        if (!date)
                            throw EroareFisier(QStringLiteral("Fișierul „%1” nu a putut fi citit.")
                                                   .arg(QFileInfo(sursa).fileName()));
                        scrieFisierPrevizualizare(folder, nume, *date);
                    };
                    co_await Film::inFundal(std::move(copiaza));
                    r.fisiere.append(nume);
                }
                const QString numeFilm = QFileInfo(film.fisier).fileName();
                QString nota = film.decupat ? QStringLiteral("filmul se taie pe centru din ") + numeFilm
                                            : QStringLiteral("film: ") + numeFilm;
                // This also covers a film whose cover was given but was refused by
                // copertaInCampanie, not just one without any.
                if (!coperta)
                    nota += QStringLiteral("; fără copertă");
                r.nota = nota;
                stare.retele.append(r);
            }

            // Collects the networks the post asks for that got neither a photo nor a film entry:
            // with three asked for and entries for the first and third, the second is reported. It
            // runs only when nothing above threw, so it cannot replace a failure's text, and the
            // entries already made stay beside the error.
            QStringList lipsa;
            for (const Retea retea : postare.retele) {
                const QString cheie = rawValue(retea);
                if (std::none_of(stare.retele.cbegin(), stare.retele.cend(),
                                 [&cheie](const ReteaPrevizualizata &r) { return r.retea == cheie; }))
                    lipsa << cheie;
            }
            if (!lipsa.isEmpty())
                stare.eroare = Programare::textNuPleacaAutomat(lipsa);
        } catch (const std::exception &e) {
            // What was finished before the failure stays in the answer.
            stare.eroare = textEroare(e);
        }
        // Outside the try block, so a post that failed is listed too, with its error and the
        // networks finished before it.
        raspuns.postari.append(stare);
    }
    scrieRaspunsul(raspuns, campanie.folder, servicii.acum());
}
