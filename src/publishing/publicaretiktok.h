#pragma once

#include "platform/eroare.h"
#include "publishing/videopregatit.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

class StareEcranTikTok;

// The client of TikTok's content-posting interface: the account's posting settings, a film sent
// from this computer in chunks, its publishing status and a short record of the films sent.
namespace PublicareTikTok {

enum class Vizibilitate { toti, prieteni, urmaritori, doarEu };
QString valoare(Vizibilitate vizibilitate);
std::optional<Vizibilitate> vizibilitateDin(const QString &valoare);

struct InfoCont
{
    QString nume;
    QString utilizator;
    std::optional<QUrl> avatar;
    QList<Vizibilitate> vizibilitati;
    bool comentariiOprite = false;
    bool duetOprit = false;
    bool stitchOprit = false;
    int durataMaxima = 600;

    bool operator==(const InfoCont &) const = default;

    // The demo build's account: no avatar, three audiences, stitches off, ten minutes; named as
    // the TikTok account the business `firma` has in the demo vault, or a stand-in without one.
    static InfoCont mostra(const QUuid &firma = {});
};

class Eroare : public ::Eroare
{
public:
    Eroare(QString text, bool nuAcum, bool reconectare)
        : ::Eroare(std::move(text)), m_nuAcum(nuAcum), m_reconectare(reconectare)
    {
    }
    // The account cannot post at the moment; later may work.
    bool nuAcum() const { return m_nuAcum; }
    // The TikTok connection must be made again in the settings.
    bool reconectare() const { return m_reconectare; }

private:
    bool m_nuAcum;
    bool m_reconectare;
};

struct Trimitere
{
    QString publishId;
    QUuid firma;
    QDateTime data;
    QString stare; // "trimis", "publicat", "esuat" or "neconfirmat"
    std::optional<QString> idPostare;

    bool operator==(const Trimitere &) const = default;
};

struct StarePublicare
{
    enum class Tip { publicat, esuat, inCurs };
    Tip tip = Tip::inCurs;
    // publicat: the public post identifier when TikTok gave one.
    std::optional<QString> idPostare;
    // esuat: the sentence to show.
    QString motiv;

    bool operator==(const StarePublicare &) const = default;
};

// The interface root ("/v2/post/publish/" on the open interface host) and the two pages of
// TikTok's web site that the window links to.
QUrl radacina();
QUrl adresaMuzica();
QUrl adresaPoliticaBrand();

inline constexpr qint64 limitaIntreg = 64'000'000;
inline constexpr qint64 marimeBucata = 10'000'000;
inline constexpr int limitaTitlu = 2200;

// One authorised JSON POST below the root; returns the reply's object. Throws Eroare, or the
// transport's error unchanged.
QCoro::Task<QJsonObject> cerere(QString cale, std::optional<QJsonObject> corp, QUuid firma);
QCoro::Task<InfoCont> citesteInfoCont(QUuid firma);
// Sends the film and returns TikTok's publish identifier. Sets the window's phase as it goes
// (`stare` may be null).
QCoro::Task<QString> publica(VideoPregatit video, QString text, Vizibilitate vizibilitate, bool comentarii,
                             bool duet, bool stitch, bool brandulTau, bool sponsorizat, qint64 copertaMs,
                             QUuid firma, StareEcranTikTok *stare);
QCoro::Task<StarePublicare> citesteStarea(QString publishId, QUuid firma);
QString motivEsec(const std::optional<QString> &motiv);
void salveazaTrimitere(const QString &publishId, const QUuid &firma, const QString &stare,
                       const std::optional<QString> &idPostare);
QList<Trimitere> citesteTrimiterile();

// The title sent: at most `limitaTitlu` UTF-16 units, never ending inside a surrogate pair.
QString titlu(const QString &text);
// (chunk size, chunk count) for a film of `marime` bytes.
QPair<qint64, qint64> bucati(qint64 marime);

} // namespace PublicareTikTok
