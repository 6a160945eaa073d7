#pragma once

#include "commands/cererefisier.h"
#include "model/campanie.h"
#include "publishing/imaginepregatita.h"
#include "scheduling/programarepostare.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// "previzualizeaza.json" in a campaign folder: an outside program sees, before anything goes out,
// what each network would get of each post, as the prepared photos and copied film covers of the
// campaign's "previzualizare" folder and the answer "previzualizare-raspuns.json" in it. Nothing is
// published, uploaded or scheduled.
namespace ComandaPrevizualizare {

inline constexpr char numeCerere[] = "previzualizeaza.json";
inline constexpr char prefixCerere[] = "previzualizeaza-";
inline constexpr char numeRaspuns[] = "previzualizare-raspuns.json";
inline constexpr char numeFolder[] = "previzualizare";

struct Cerere
{
    std::optional<QStringList> postari;
    bool toate = false;
};

std::optional<Cerere> decodeaza(const QByteArray &date, QString *descriere);

// One network of a post.
struct ReteaPrevizualizata
{
    QString retea;
    QString format;
    QString fel; // "foto" or "film"
    QStringList fisiere;
    std::optional<QString> nota;

    QJsonObject json() const;
};

struct Stare
{
    QString id;
    std::optional<QString> titlu;
    QList<ReteaPrevizualizata> retele;
    std::optional<QString> eroare;

    QJsonObject json() const;
};

struct Raspuns
{
    QString cerere;
    QDateTime terminat;
    std::optional<QString> eroare;
    QList<Stare> postari;

    QJsonObject json() const;
};

// A ratio label as file names carry it: "1,91:1" is "1.91x1".
QString proportieInNume(const QString &eticheta);

// What the command works with; tests give their own clock and media choice.
struct Servicii
{
    std::function<QDateTime()> acum;
    // Called on a background thread.
    std::function<QList<Campanie>()> campanii;
    std::function<QCoro::Task<Programare::MediaPeRetele>(PostareCampanie, Campanie, QUuid)> mediaPeRetele;
    // Both prepare into the private temporary folder, off the GUI thread.
    std::function<QCoro::Task<ImaginePregatita>(QString)> pregatesteFisier;
    std::function<QCoro::Task<ImaginePregatita>(QImage)> pregatesteImagine;
    bool demo = false;

    static Servicii aplicatiei();
};

// The polling entry: every campaign holding a request, one after another. Nothing in the demo
// build or while an earlier call still works.
QCoro::Task<> verificaCereri(CerereFisier::FirmeComanda firme);
QCoro::Task<> verificaCereri(CerereFisier::FirmeComanda firme, Servicii servicii);

// One campaign's request, from taking it to the answer. Never throws.
QCoro::Task<> trateazaCererea(Campanie campanie, CerereFisier::FirmeComanda firme, Servicii servicii);

// Writes the answer into the campaign's "previzualizare" folder, or beside the request in the
// campaign folder when that is no real folder of the campaign and cannot be made one.
void scrieRaspunsul(Raspuns raspuns, const QString &folderCampanie, const QDateTime &acum);

} // namespace ComandaPrevizualizare
