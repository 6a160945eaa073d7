#pragma once

#include "commands/cererefisier.h"
#include "model/campanie.h"
#include "server/programareserver.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// "programeaza.json" in a campaign folder: an outside program schedules, sends again or withdraws
// the campaign's posts on the own server, and reads what became of each in
// "programare-raspuns.json" beside it.
namespace ComandaProgramare {

inline constexpr char numeCerere[] = "programeaza.json";
inline constexpr char prefixCerere[] = "programeaza-";
inline constexpr char numeRaspuns[] = "programare-raspuns.json";

struct Cerere
{
    QString actiune; // lower-cased, spaces and tabs trimmed
    std::optional<QStringList> postari;
    bool toate = false;
};

// The request, or its failure's description in `descriere`. Unknown keys are ignored.
std::optional<Cerere> decodeaza(const QByteArray &date, QString *descriere);

// What the command did with one post.
struct Stare
{
    QString id;
    std::optional<QString> titlu;
    std::optional<QString> ora;
    QString stare;
    std::optional<QString> server;
    std::optional<QString> eroare;

    QJsonObject json() const;
};

struct Raspuns
{
    QString cerere;
    QString actiune;
    QDateTime terminat;
    QStringList probleme;
    std::optional<QString> eroare;
    QList<Stare> postari;

    QJsonObject json() const;
};

// What the command works with; tests give their own clock and server.
struct Servicii
{
    std::function<QDateTime()> acum;
    // Called on a background thread.
    std::function<QList<Campanie>()> campanii;
    std::function<QCoro::Task<QList<ProgramareServer>>(QUuid)> citesteProgramari;
    // Programare::cerere: path segments, method, body, business.
    std::function<QCoro::Task<QByteArray>(QStringList, QByteArray, std::optional<QJsonObject>, QUuid)> cerere;
    std::function<QMap<Retea, QString>(QMap<Proportie, QString>, QList<Retea>, QUuid)> reteleProgramabile;
    std::function<QCoro::Task<QStringList>(QUuid)> trimiteConturile;
    std::function<QCoro::Task<>()> reimprospateazaContul;
    std::function<QCoro::Task<bool>(PostareCampanie, Campanie, QUuid, bool)> programeaza;
    bool demo = false;

    static Servicii aplicatiei();
};

// The business a campaign belongs to: by the name written in it (case and diacritics aside), or
// else by the business folder that holds it, or else the only business there is.
std::optional<QUuid> firmaCampaniei(const Campanie &campanie, const CerereFisier::FirmeComanda &firme);

// The sentence of a campaign whose business cannot be found.
QString textFaraFirma(const Campanie &campanie);

// The polling entry: every campaign holding a request, one after another. Nothing in the demo
// build or while an earlier call still works.
QCoro::Task<> verificaCereri(CerereFisier::FirmeComanda firme);
QCoro::Task<> verificaCereri(CerereFisier::FirmeComanda firme, Servicii servicii);

// One campaign's request, from taking it to the answer. Never throws.
QCoro::Task<> trateazaCererea(Campanie campanie, CerereFisier::FirmeComanda firme, Servicii servicii);

void scrieRaspunsul(const Raspuns &raspuns, const Campanie &campanie);

} // namespace ComandaProgramare
