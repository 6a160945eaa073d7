#pragma once

#include "commands/cererefisier.h"
#include "engagement/comentariu.h"
#include "engagement/mesaje.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// "raspunde.json" in a business folder: an outside assistant sends the replies to comments,
// reviews and private messages that the owner approved word for word, or checks them in dry runs,
// and reads one outcome per reply in "raspunde-raspuns.json" beside it.
namespace ComandaRaspuns {

inline constexpr char numeCerere[] = "raspunde.json";
inline constexpr char prefixCerere[] = "raspunde-";
inline constexpr char numeRaspuns[] = "raspunde-raspuns.json";

// Who gives the agreement that "aprobat": true stands for.
inline constexpr char aprobatDe[] = "proprietarul firmei";

struct Element
{
    QString retea;
    QString id;
    QString text;
    bool aprobat = false;
    bool proba = false;
    std::optional<QString> tip;

    // "retea|id": the key of the comment and conversation caches.
    QString cheie() const { return retea + QLatin1Char('|') + id; }
    bool esteMesaj() const { return tip == QLatin1String("mesaj"); }
};

// {"raspunsuri": [...]} or one element alone; none when neither decodes.
std::optional<QList<Element>> decodeaza(const QByteArray &date);

struct Stare
{
    QString retea;
    QString id;
    std::optional<QString> tip;
    bool proba = false;
    bool trimis = false;
    std::optional<QString> idRaspuns;
    std::optional<QString> autorComentariu;
    std::optional<QString> cont;
    std::optional<QString> eroare;

    QJsonObject json() const;
};

struct Raspuns
{
    QString cerere;
    QDateTime terminat;
    std::optional<QString> eroare;
    QList<Stare> raspunsuri;

    QJsonObject json() const;
};

// The caches and the networks the command works with; tests replace what reaches a network. The
// caches' readers and writers (citeste…, salveaza…, adauga…) are called on background threads.
struct Servicii
{
    std::function<QDateTime()> acum;
    bool demo = false;
    bool lucru = false;

    std::function<InstantaneuMesaje(QString)> citesteMesaje;
    std::function<QCoro::Task<InstantaneuMesaje>(QUuid)> aduceMesaje;
    std::function<void(InstantaneuMesaje, QString)> salveazaMesaje;
    std::function<QCoro::Task<MesajPrivat>(ConversatiePrivata, QString, QUuid)> trimiteMesaj;
    std::function<void(MesajPrivat, QString, QString)> adaugaMesaj;

    std::function<InstantaneuComentarii(QString)> citesteComentarii;
    std::function<QCoro::Task<InstantaneuComentarii>(QString, QUuid)> aduceComentarii; // 60 days
    std::function<void(InstantaneuComentarii, QString)> salveazaComentarii;
    std::function<QSet<QString>(QUuid)> reteleConectate;
    std::function<QCoro::Task<RaspunsComentariu>(Comentariu, QString, QUuid)> raspundeComentariu;
    std::function<void(RaspunsComentariu, QString, QString)> adaugaRaspuns;

    static Servicii aplicatiei();
};

// The polling entry: every business whose folder holds a request, one after another. Nothing in
// the demo build or while an earlier call still works.
QCoro::Task<> verificaCereri(CerereFisier::FirmeComanda firme);
QCoro::Task<> verificaCereri(CerereFisier::FirmeComanda firme, Servicii servicii);

// One business's request, from reading it to the answer: outside the work build the oldest one
// that build left (`CerereFisier::lasate`) when there is one, else "raspunde.json". Never throws.
QCoro::Task<> trateazaCererea(QUuid idFirma, QString folder, Servicii servicii);
// The request in `numeFisier` of the business folder, from reading it to the answer.
QCoro::Task<> trateazaFisierul(QUuid idFirma, QString folder, QString numeFisier, Servicii servicii);

void scrieRaspunsul(Raspuns raspuns, const QString &folder, const QDateTime &acum);

} // namespace ComandaRaspuns
