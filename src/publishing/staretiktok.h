#pragma once

#include "publishing/publicaretiktok.h"
#include "publishing/rezultatpublicare.h"
#include "publishing/videopregatit.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// What the TikTok window posts. Built by the caller and never changed afterwards.
struct PlecareTikTok
{
    QUuid firma;
    VideoPregatit video;
    std::optional<Incadrare> incadrare;
    QString text;
    std::optional<double> secundaCoperta;
    // Called once, when TikTok reports the post as published; what it records is the caller's.
    std::function<void(const RezultatPublicare &)> laFinal;
};

// A number of seconds as the window writes it: "59 s", "10 min", "12 min 34 s".
QString textDurata(double secunde);

// The frame of the film shown at `secunda`, upright and at most 720 × 1280; none when the film
// cannot give one. The decoding runs off the GUI thread.
QCoro::Task<std::optional<QImage>> cadruCoperta(QString fisier, double secunda);

// The account's picture: fetched only from a secure address (or a loopback one a test named),
// without cookies or credentials, and only when it is small; none otherwise.
inline constexpr qint64 limitaAvatarTikTok = 2 * 1024 * 1024;
QCoro::Task<std::optional<QImage>> citesteAvatarTikTok(QUrl adresa);

// The state of one TikTok window and of the send started from it. It lives on the GUI thread and
// is held through a shared pointer: by the window while it shows it, and by a running send until
// that ends, so closing the window never cuts a send short. The send knows nothing of the window.
class StareEcranTikTok : public QObject, public std::enable_shared_from_this<StareEcranTikTok>
{
    Q_OBJECT

public:
    struct Faza
    {
        enum class Tip { nuSePoate, trimite, gata, esuat, seCiteste, alege, neconfirmat };
        Tip tip = Tip::seCiteste;
        // The sentence of nuSePoate, trimite and esuat.
        QString text;
        // For gata.
        std::optional<QUrl> link;
        bool privat = false;

        static Faza nuSePoate(QString motiv) { return {Tip::nuSePoate, std::move(motiv), {}, false}; }
        static Faza trimite(QString pas) { return {Tip::trimite, std::move(pas), {}, false}; }
        static Faza gata(std::optional<QUrl> link, bool privat) { return {Tip::gata, {}, std::move(link), privat}; }
        static Faza esuat(QString motiv) { return {Tip::esuat, std::move(motiv), {}, false}; }
        static Faza seCiteste() { return {Tip::seCiteste, {}, {}, false}; }
        static Faza alege() { return {Tip::alege, {}, {}, false}; }
        static Faza neconfirmat() { return {Tip::neconfirmat, {}, {}, false}; }

        bool operator==(const Faza &) const = default;
    };

    // The choices as they were when "Postează" was pressed; the send uses only these.
    struct Alegeri
    {
        QString text;
        PublicareTikTok::Vizibilitate vizibilitate = PublicareTikTok::Vizibilitate::toti;
        bool comentarii = false;
        bool duet = false;
        bool stitch = false;
        bool brandulTau = false;
        bool sponsorizat = false;
    };

    explicit StareEcranTikTok(PlecareTikTok plecare, QObject *parinte = nullptr);

    const PlecareTikTok &plecare() const { return m_plecare; }
    const Faza &faza() const { return m_faza; }
    const std::optional<PublicareTikTok::InfoCont> &info() const { return m_info; }
    const QString &text() const { return m_text; }
    std::optional<PublicareTikTok::Vizibilitate> vizibilitate() const { return m_vizibilitate; }
    bool comentarii() const { return m_comentarii; }
    bool duet() const { return m_duet; }
    bool stitch() const { return m_stitch; }
    bool comercial() const { return m_comercial; }
    bool brandulTau() const { return m_brandulTau; }
    bool sponsorizat() const { return m_sponsorizat; }

    // Each setter tells observers only when the value, payload included, really changes.
    void schimbaFaza(const Faza &faza);
    void seteazaInfo(const std::optional<PublicareTikTok::InfoCont> &info);
    void seteazaText(const QString &text);
    void seteazaVizibilitate(std::optional<PublicareTikTok::Vizibilitate> vizibilitate);
    void seteazaComentarii(bool valoare);
    void seteazaDuet(bool valoare);
    void seteazaStitch(bool valoare);
    // Sponsored content cannot be seen by the account alone: whenever it becomes effective
    // (switched on with the sponsored kind ticked, in either order) a "Doar eu" audience is cleared.
    void seteazaComercial(bool valoare);
    void seteazaBrandulTau(bool valoare);
    void seteazaSponsorizat(bool valoare);

    // Reads the account's posting settings (the sample in the demo build) and applies them: a
    // switch the account turned off goes off, an audience no longer offered is cleared. Ends in
    // `alege`, or in `nuSePoate` with the reason. Never throws.
    QCoro::Task<> citesteInfo();

    // The account is known and the film is longer than it may post.
    bool filmPreaLung() const;
    // The first reason why the film cannot be posted yet; none when it can.
    std::optional<QString> motivBlocare() const;

    // The "Postează" action: starts the send when nothing blocks it and the window is in `alege`;
    // otherwise does nothing. The send keeps this state alive until it ends.
    void trimite();

    // The second of the film that becomes TikTok's cover: the chosen one when it lies inside the
    // film (or the length is unknown), else a third of the film, at most 3 s. A chosen second that
    // is not a finite number counts as none.
    static double secundaCoperta(double durata, std::optional<double> aleasa);
    // The same in whole milliseconds, as TikTok takes it.
    static qint64 copertaMs(double durata, std::optional<double> aleasa);

    // The account's page and a post's page on TikTok's site; each name is one path segment.
    static std::optional<QUrl> adresaProfil(const QString &utilizator);
    static std::optional<QUrl> adresaVideo(const QUrl &profil, const QString &idPostare);

    // Tells the user that TikTok never confirmed a sent post. The notification history stands
    // above publishing, so the application points this at it at start; unset, nothing is told.
    static std::function<void(const QString &publishId, const QUuid &firma)> &anuntNeconfirmat();

    inline static const QString textPregatire = QStringLiteral("Se pregătește filmul în 9:16…");
    inline static const QString textPrelucrare = QStringLiteral("TikTok prelucrează filmul…");
    static constexpr int citiriStare = 60;

signals:
    void fazaSchimbata();
    void infoSchimbata();
    void textSchimbat();
    void vizibilitateSchimbata();
    void comutatoareSchimbate();

private:
    void aplicaInfo(const PublicareTikTok::InfoCont &info);
    void stergeDoarEuLaSponsorizat();
    void seteazaComutator(bool &camp, bool valoare);
    static QCoro::Task<> pregatesteSiTrimite(std::shared_ptr<StareEcranTikTok> stare, Alegeri alegeri,
                                             qint64 copertaMs, PublicareTikTok::InfoCont info);

    PlecareTikTok m_plecare;
    Faza m_faza;
    std::optional<PublicareTikTok::InfoCont> m_info;
    QString m_text;
    std::optional<PublicareTikTok::Vizibilitate> m_vizibilitate;
    bool m_comentarii = false;
    bool m_duet = false;
    bool m_stitch = false;
    bool m_comercial = false;
    bool m_brandulTau = false;
    bool m_sponsorizat = false;
};
