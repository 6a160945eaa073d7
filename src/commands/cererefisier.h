#pragma once

#include "model/campanie.h"

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QStringList>
#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

// What the three command files share: an outside program drops a JSON request into a folder of
// the application, a polling pass takes it aside exactly once under a stamped name and leaves a
// JSON answer beside it. The request comes from outside, so it is opened without following links,
// only as a regular file, and never read past `marimeMaxima`.
namespace CerereFisier {

// One business as the polling loops hand it over.
struct FirmaComanda
{
    QUuid id;
    QString nume;
    std::optional<QString> folder; // the working folder; none when it cannot be formed
};
using FirmeComanda = QList<FirmaComanda>;

// A larger request is taken aside and answered as a bad file, unread.
inline constexpr qint64 marimeMaxima = 1024 * 1024;

// A request as read from its folder.
struct Citire
{
    QByteArray date;
    bool preaMare = false; // over `marimeMaxima`: `date` stays empty
    // The file that was read: a file of another device or inode at its name is not moved. The same
    // pair does not prove the same file, so the move reads again what it took.
    quint64 dispozitiv = 0;
    quint64 nod = 0;
};

// Whether any folder under the campaign roots holds a file named `numeCerere`: one look per
// folder, so that a pass without requests does not read every campaign.
bool existaInCampanii(const QString &numeCerere);

// Reads the request at `cale`. None, and nothing touched, when it is missing, unreadable, a
// symbolic link or anything but a regular file: it waits for a later pass.
std::optional<Citire> citeste(const QString &cale);

// The campaigns whose folder holds a file named `numeCerere`.
QList<Campanie> campaniiCuCerere(QList<Campanie> campanii, const QString &numeCerere);

// Hands every campaign of `campanii()` that holds a request named `numeCerere` to `trateaza`, one
// after another, with `ocupat` raised meanwhile; nothing when it is raised already (a round is
// under way). The campaigns are read and looked through on a background thread, the flag raised
// from before that, so a pass that comes while the reading lasts does not read them again;
// `campanii` must therefore be safe to call off the GUI thread.
QCoro::Task<> treceCererile(std::function<QList<Campanie>()> campanii, QString numeCerere, bool &ocupat,
                            std::function<QCoro::Task<>(Campanie)> trateaza);

// The polling entry of a campaign command: every campaign of `servicii.campanii` holding a request
// named `numeCerere` goes to `trateaza`, one after another. Nothing in the demo build or while an
// earlier round still works (`ocupat`): the campaigns are not even read.
template <typename Servicii>
QCoro::Task<> verificaCampaniile(FirmeComanda firme, Servicii servicii, QString numeCerere, bool &ocupat,
                                 QCoro::Task<> (*trateaza)(Campanie, FirmeComanda, Servicii))
{
    if (servicii.demo || ocupat)
        co_return;
    std::function<QList<Campanie>()> campanii = servicii.campanii;
    std::function<QCoro::Task<>(Campanie)> fiecare = [firme, servicii, trateaza](Campanie campanie) {
        return trateaza(std::move(campanie), firme, servicii);
    };
    co_await treceCererile(std::move(campanii), std::move(numeCerere), ocupat, std::move(fiecare));
}

// A request read and taken aside: what was read and the file name it has now.
struct Luata
{
    Citire citire;
    QString nume;
};

// Reads the request named `numeCerere` in `folder` and takes it aside under `prefix` (see `muta`).
// None, and nothing touched, when it cannot be read or moved: it waits for a later pass.
std::optional<Luata> ia(const QString &folder, const QString &numeCerere, const QString &prefix,
                        const std::function<QDateTime()> &acum);

// The answer's sentence for a request that cannot be read: its description, then the form.
QString textNecitit(const QString &descriere, const QString &forma);

// "yyyy-MM-dd HH-mm-ss" of the local wall clock, C-locale digits.
QString stampila(const QDateTime &moment);

// Moves the request that `citire` read to prefix + stamp + ".json" in its folder, or prefix +
// stamp + " n" + ".json" (n = 2, 3, ...) while a name is taken, the clock read again for every
// try. An existing name (a link planted there included) is never replaced. Gives the new file
// name with what that file holds, read once it is taken: another request written in place of the
// one read is answered as itself. None when the file is not the one read or cannot be moved, and
// then it stays; none also when what was taken is not a plain file or `primeste` declines it, and
// then it goes back under its name or, when a new request took that name meanwhile, under
// `prefixLasat` + stamp + ".json", where the builds that answer every request find it (`lasate`).
std::optional<Luata> muta(const QString &cale, const Citire &citire, const QString &prefix,
                          const std::function<QDateTime()> &acum,
                          const std::function<bool(const Citire &)> &primeste = {});

// Moves `sursa` to prefix + stamp (+ " n") + ".json" in `folder` (which ends in "/"), as `muta`
// names it; the new name, or none when it cannot be moved.
std::optional<QString> mutaStampilat(const QByteArray &sursa, const QString &folder, const QString &prefix,
                                     const std::function<QDateTime()> &acum);

// The prefix of a request that was declined while a newer one held its name: "raspunde-lasat-"
// for "raspunde.json".
QString prefixLasat(const QString &numeCerere);
// The names of such requests in `folder`, the oldest first.
QStringList lasate(const QString &folder, const QString &numeCerere);

// Writes an answer through the one JSON writer (a fresh file beside it, then a rename); a
// failure is dropped, since nobody is there to hear of it.
bool scrieRaspuns(const QString &cale, const QJsonObject &raspuns);

// The description of a request over the size limit.
QString descrierePreaMare();

// Sets a command's busy flag for as long as it lives.
class Ocupat
{
public:
    explicit Ocupat(bool &steag) : m_steag(steag) { m_steag = true; }
    ~Ocupat() { m_steag = false; }
    Ocupat(const Ocupat &) = delete;
    Ocupat &operator=(const Ocupat &) = delete;

private:
    bool &m_steag;
};

// The root object of a request, or none with the failure's description in `descriere`.
std::optional<QJsonObject> obiectCerere(const QByteArray &date, QString *descriere);

// "postari" of the scheduling and preview requests: an array of texts, or else a text that is
// "toate" in any letter case. False, with the description, for anything else or no key.
bool decodeazaPostari(const QJsonObject &cerere, std::optional<QStringList> &postari, bool &toate,
                      QString *descriere);
QString descriereLipsa(const QString &cheie);
QString descriereTip(const QString &cheie);

// A request taken aside by `ia` and decoded: the file name it has now, and the request, or else the
// answer's sentence for a request that cannot be read (the description, then `forma`).
template <typename Cerere>
struct Primita
{
    QString nume;
    std::optional<Cerere> cerere;
    QString eroare;
};

template <typename Cerere>
std::optional<Primita<Cerere>> primeste(const QString &folder, const QString &numeCerere, const QString &prefix,
                                        const std::function<QDateTime()> &acum,
                                        std::optional<Cerere> (*decodeaza)(const QByteArray &, QString *),
                                        const QString &forma)
{
    const std::optional<Luata> luata = ia(folder, numeCerere, prefix, acum);
    if (!luata)
        return std::nullopt;
    Primita<Cerere> primita;
    primita.nume = luata->nume;
    QString descriere = descrierePreaMare();
    if (!luata->citire.preaMare)
        primita.cerere = decodeaza(luata->citire.date, &descriere);
    if (!primita.cerere)
        primita.eroare = textNecitit(descriere, forma);
    return primita;
}

} // namespace CerereFisier
