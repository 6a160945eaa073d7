#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class CitireRetea;

namespace Conturi {
enum class Interfata;
}

// Reading figures, comments and posts back from the networks' interfaces.
namespace Statistici {

// The interface's base address as text without a closing slash: every path is added after it.
QString baza(Conturi::Interfata interfata);
// The Graph interface's base with the version, ending in "/".
QString bazaGraph(Conturi::Interfata interfata);
// An identifier from a log or a network's list as one path segment, so that none can turn the
// request into one for another object read with the same token.
QString segment(const QString &id);

// GET `adresa` with the token as the one "Authorization: Bearer" header, 60-second time-out. Every
// reply, whatever its status, is noted in the recorder under `cheieInregistrare`; every text of it
// is clean of the token. Status 200 gives the reply's JSON object; a body that is not one, or
// whose "data" or "items" is neither list nor object, throws "Rețeaua nu a răspuns." as a refusal
// without words does. Any other status throws EroareConexiune: the Google "SERVICE_DISABLED"
// sentence when a detail of the "error" object says so, else that object's "message", else
// "Rețeaua nu a răspuns.". An address that does not parse throws "Adresă greșită." before any
// request; a failed transfer passes its own error up.
QCoro::Task<QJsonObject> aduceJSON(QString adresa, QString token, QString cheieInregistrare);
// The same as one request of a reading: none, and no request, once `citire` is cut; the reply's
// body counts toward its bounds. `citire` must outlive the call.
QCoro::Task<std::optional<QJsonObject>> aduceJSON(QString adresa, QString token, QString cheieInregistrare,
                                                  CitireRetea &citire);

// A whole number from a JSON value: whole numbers as they are, fractions cut toward zero, texts of
// an optional sign and ASCII digits that fit 64 bits; none for anything else.
std::optional<qint64> numarDinJSON(const std::optional<QJsonValue> &valoare);

// The sum of the "values" of the first metric of an insights reply; none without one.
std::optional<qint64> sumaSerie(const QJsonObject &raspuns);

// Per metric name: its "total_value", else the sum of its "values".
QMap<QString, qint64> totaluri(const QJsonObject &raspuns);

// The day of a moment as "yyyy-MM-dd" in the computer's time zone.
QString textZi(const QDateTime &moment);

// The most one reading records of the networks' replies, in bytes of their bodies. A network or a
// proxy that answers every request with a large body would otherwise make the recording, and the
// memory holding it until the file is written, grow without bound; the first replies are what a
// diagnosis needs.
inline constexpr qint64 limitaBrut = 8 * 1024 * 1024;

// The raw-response recorder of diagnostic runs: one per process. While `activ` holds, every noted
// reply is kept under its key, with every access token blanked first, until the replies kept since
// the reading began reach `limitaBrut`; later ones are counted and left out, and the file says so.
class Brut
{
public:
    static Brut &comun();

    QMutex lacat;     // guards the fields below; never held across a wait or a file write
    bool activ = false;

    // Keeps `valoare` under `cheie`, or "cheie 2", "cheie 3", ... when taken, unless it would take
    // the reading's replies past `limitaBrut`. `octeti` is the size of the body it was read from,
    // measured from the value when not given. The caller holds `lacat`. Nothing is kept while
    // recording is off.
    void noteaza(const QString &cheie, const QJsonValue &valoare, qint64 octeti = -1);
    // The reading's own summary, kept whatever the limit: it is small, and it is what tells a
    // cut recording apart from a reading that brought little.
    void noteazaRezumat(const QString &cheie, const QJsonValue &valoare);

    // What is recorded, by key, read back. The caller holds `lacat`.
    QJsonObject date() const;

    // Under the lock: recording on or off, and nothing recorded.
    void reseteaza(bool activNou);

    // Under the lock: what was recorded, each value as its compact JSON text by key, taken, with
    // a "TAIAT" member when replies were left out; the next reading starts from nothing.
    QMap<QString, QByteArray> ia();

private:
    Brut() = default;
    void pastreaza(const QString &cheie, const QJsonValue &valoare);

    // Each value as compact text: parsed, a reply holds several times its text, and a reading
    // keeps every reply until its file is written.
    QMap<QString, QByteArray> m_date;
    qint64 m_octeti = 0;
    qint64 m_lasate = 0;
};

// A value with every "access_token" and "Authorization" field, every "access_token=" query
// parameter and every "Bearer" credential emptied. Replies come here already clean of the secrets
// their requests carried; this catches those that no request of ours carried.
QJsonValue faraCheiDeAcces(const QJsonValue &valoare);

// The folder of the raw files: the application identifier's folder under the user's cache folder
// (each build has its own identifier, so its own folder).
QString folderBrut();

// Writes everything recorded so far, pretty-printed with sorted keys, to "<nume>.json", or
// "statistici-brut-<numar>.json" without a name, replacing an earlier file; readable by this user
// alone. A reading cut at `limitaBrut` says so under "TAIAT": the limit in "limita_octeti", the
// replies left out in "raspunsuri_lasate" and a sentence in "nota". What was recorded is let go
// (recording stays on). Failures are not reported.
QCoro::Task<> scrieBrut(qint64 numar, std::optional<QString> nume = std::nullopt);

} // namespace Statistici
