#pragma once

#include "engagement/comentariu.h"
#include "server/citireretea.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

// The comments of a business: the two cache files of its working folder, the gathering from every
// readable network, and the per-network readers.
namespace Comentarii {

inline constexpr char numeFisier[] = ".comentarii.json";
inline constexpr char numeFisierRezolvate[] = ".comentarii-rezolvate.json";

// ---- the caches ----

// The stored snapshot; none when the file is missing or unreadable.
std::optional<InstantaneuComentarii> citeste(const QString &folder);
// The resolved comment keys; empty when the file is missing or unreadable.
QSet<QString> citesteRezolvate(const QString &folder);

// Merges a fresh gathering into ".comentarii.json": the comments and hidden counts of the networks
// that failed in it are kept from the stored file, everything else is the fresh snapshot's.
// Read, merge and write of one folder happen as one step, so concurrent writers lose nothing.
// Never throws.
void salveaza(const InstantaneuComentarii &proaspat, const QString &folder);
// Appends the business's own reply to a stored comment and raises its reply count. Nothing is
// written (not even created) when the comment is not in the file. Never throws.
void adaugaRaspunsul(const RaspunsComentariu &raspuns, const QString &cheieComentariu, const QString &folder);
// Writes the resolved set as a sorted, compact JSON array of texts. Never throws.
void salveazaRezolvate(const QSet<QString> &chei, const QString &folder);

// ---- shared by the readers ----

// A moment of a network reply: a text in the internet date-time form, "+0000" taken as "Z",
// fractional seconds accepted; none for anything else.
std::optional<QDateTime> citesteData(const std::optional<QJsonValue> &valoare);
// A post text on one line: trimmed, its first line, cut to 90 characters as a reader counts them
// with "…" appended; none for no text or white space only.
std::optional<QString> scurteazaText(const std::optional<QString> &text);
// "Facebook", "Instagram", "Threads", "YouTube", "LinkedIn", "Google"; any other key as it is.
QString numeRetea(const QString &cheieRetea);
// The public Facebook site that relative links hang from, without its trailing slash.
QString siteFacebook();
// What a failed network shows: the reconnect sentence for a permission or scope problem, else
// the error's own sentence.
QString textEroare(const std::exception &eroare, const QString &cheieRetea);

// ---- the gathering ----

// The network keys that can be read for a business's comments. Never throws.
QSet<QString> reteleConectate(const QUuid &idSeif);

// What one reader brings: comments and hidden counts.
using RezultatRetea = std::pair<QList<Comentariu>, QList<ComentariiAscunse>>;
// A reader: vault identifier, window start, and the bounds of its reading, which it stops asking
// within and which tell the gathering whether it was cut.
using Cititor = std::function<QCoro::Task<RezultatRetea>(QUuid, QDateTime, std::shared_ptr<CitireRetea>)>;
// The readers by network key; a network without a reader here is not read even when connected.
QList<std::pair<QString, Cititor>> &cititori();

// The moment `aduce` counts its window back from; the system clock when none is set (tests fix it).
void seteazaCeas(std::function<QDateTime()> ceas);

// Reads every readable network side by side, ties comments to campaign posts through the log of
// published posts, and gives one snapshot with a text per failed network, and per network whose
// reading reached its bounds (what it read is in the snapshot too). With `inregistrare` on,
// the raw replies and a summary are written to "comentarii-brut.json". Never throws; writes no
// cache.
QCoro::Task<InstantaneuComentarii> aduce(QUuid idSeif, std::optional<QString> folder, bool inregistrare, double zile);

// The daily pass for one business: 60 days gathered, then merged into the cache. Nothing in the
// demo build, whose views show their built-in snapshot instead.
QCoro::Task<> aduceSiSalveaza(QUuid idSeif, QString folder);

// The business page's diagnostic request: `zile` as the request gave it (a decimal number in the C
// locale, whole text). Without a valid number it reads 60 days and stores the result; with one it
// reads that span and leaves the cache alone. Nothing in the demo build or without a folder.
QCoro::Task<> diagnostic(QUuid idSeif, std::optional<QString> folder, std::optional<QString> zile);

// The demo build's comments: a demo bakery's December campaign, moments relative to now. Reads
// nothing and writes nothing.
InstantaneuComentarii instantaneuDemo();

// ---- the readers ----

// The ticked Facebook pages' posts and films inside the window, with their comments and replies.
QCoro::Task<QList<Comentariu>> aduceFacebook(QUuid idSeif, QDateTime inceput,
                                              std::shared_ptr<CitireRetea> citire = std::make_shared<CitireRetea>());
bool esteAlNostruFacebook(const std::optional<QJsonObject> &de, const QString &idPagina, const QSet<QString> &idPagini,
                          const std::optional<QString> &idUtilizator, const std::optional<QString> &numeUtilizator);
std::optional<RaspunsComentariu> raspunsFacebook(const QJsonObject &obiect, const QString &idPagina,
                                                 const QSet<QString> &idPagini, const std::optional<QString> &idUtilizator,
                                                 const std::optional<QString> &numeUtilizator);

// The Instagram account's media inside the window, their comments, and what Instagram counts but
// did not hand over.
QCoro::Task<RezultatRetea> aduceInstagram(QUuid idSeif, QDateTime inceput,
                                          std::shared_ptr<CitireRetea> citire = std::make_shared<CitireRetea>());
bool esteAlNostruInstagram(const QJsonObject &obiect, const std::optional<QString> &idCont,
                           const std::optional<QString> &eticheta);

// The replies to the business's Threads posts inside the window, with one level of answers.
QCoro::Task<QList<Comentariu>> aduceThreads(QUuid idSeif, QDateTime inceput,
                                             std::shared_ptr<CitireRetea> citire = std::make_shared<CitireRetea>());

// The comment threads of the business's YouTube channel inside the window, with the replies that
// come along and the films' titles.
QCoro::Task<QList<Comentariu>> aduceYouTube(QUuid idSeif, QDateTime inceput,
                                             std::shared_ptr<CitireRetea> citire = std::make_shared<CitireRetea>());
// One reply of a thread; none without "id", "snippet" or a readable "publishedAt".
std::optional<RaspunsComentariu> raspunsYouTube(const QJsonObject &obiect, const QString &idCanal);
bool esteAlNostruYouTube(const QJsonObject &snippet, const QString &idCanal);

// The comments on the LinkedIn page's recent posts; empty, without a request, when no page is chosen.
QCoro::Task<QList<Comentariu>> aduceLinkedIn(QUuid idSeif, QDateTime inceput,
                                              std::shared_ptr<CitireRetea> citire = std::make_shared<CitireRetea>());

// The newest reviews of the ticked Google Business Profile locations, with the business's answers.
QCoro::Task<QList<Comentariu>> aduceReviewuriGoogle(QUuid idSeif,
                                                     std::shared_ptr<CitireRetea> citire = std::make_shared<CitireRetea>());

// ---- replying ----

// Sends the business's reply to the comment's own network and gives the reply to store with
// `adaugaRaspunsul`. The text is trimmed; an empty one, a network that cannot be answered, or an
// id that does not have its network's shape is refused before any token is read or anything is
// sent. Only the network's confirmation counts as sent. Nothing is written.
QCoro::Task<RaspunsComentariu> raspunde(Comentariu comentariu, QString text, QUuid idSeif);

} // namespace Comentarii
