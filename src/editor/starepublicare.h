#pragma once

#include "editor/schitapostare.h"
#include "publishing/imaginepregatita.h"
#include "publishing/rezultatpublicare.h"
#include "publishing/staretiktok.h"
#include "scheduling/filmprogramare.h"
#include "server/programareserver.h"

#include <QEnableSharedFromThis>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class Firma;

// One row of a film the server publishes: its label and the server's result for that key.
struct RandFilm
{
    QString nume;
    ProgramareServer::RezultatServer rezultat;
    bool operator==(const RandFilm &) const = default;
};

// What the publish sheet calls outside itself. The application's own by default; tests put fakes
// in place of the publishers and the server hand-overs.
struct OperatiiPublicare
{
    using Imagini = QMap<Retea, QList<ImaginePregatita>>;

    std::function<QCoro::Task<Imagini>(const SchitaPostare &)> imaginiPregatite;
    std::function<QCoro::Task<>(QString, QString, QUuid)> anuleaza;
    std::function<QCoro::Task<QList<RezultatPublicare>>(Imagini, QMap<Retea, QString>, Firma &, std::optional<ButonGoogle>,
                                                        QMap<Retea, QString>, std::optional<QStringList>)>
        publicaAcum;
    std::function<QCoro::Task<QString>(Programare::PlecareFilm, QUuid, std::function<void(QString)>)> programeazaFilm;
    std::function<QCoro::Task<QStringList>(QUuid)> trimiteConturile;
    std::function<QMap<Retea, QString>(const QMap<Proportie, QString> &, const QList<Retea> &, const QUuid &)>
        reteleProgramabile;
    std::function<QCoro::Task<>(QMap<Proportie, QString>, QMap<Proportie, QString>, QMap<Retea, QString>, QJsonObject &,
                                QUuid, std::function<QString(Retea)>, std::function<QString(Retea)>)>
        pregatesteFilmul;
    // The business's connected networks, read once per sheet.
    std::function<QSet<Retea>(QUuid)> conectate;

    static OperatiiPublicare aplicatiei();
};

// The lines of one network's preview row, read from the draft and the stored accounts.
struct RandPrevizualizare
{
    Retea retea = Retea::facebook;
    bool filmFeed = false;   // the network's own feed film goes instead of the photos
    QString antet;           // kind · proportion · note
    std::optional<QString> titlu;  // "Titlu: …"
    std::optional<QString> buton;  // "Buton: …"
    QString cont;            // "Pe contul: …"
    QString text;            // empty: "Fără text"
};

// The publish sheet's states and flows, apart from its widgets. It lives on the GUI thread and is
// held through a shared pointer: by the sheet while it shows, and by a running publication until
// its last record is written, so closing the sheet never cuts a publication or its bookkeeping
// short. The draft and the business are only looked at through guarded pointers; the draft is
// touched only while it still holds the post the publication started from.
class StareConfirmarePublicare : public QObject, public QEnableSharedFromThis<StareConfirmarePublicare>
{
    Q_OBJECT

public:
    static QSharedPointer<StareConfirmarePublicare> creeaza(Firma &firma, SchitaPostare &schita);
    ~StareConfirmarePublicare() override;

    // The operations every new sheet uses; tests replace them.
    static OperatiiPublicare &operatii();

    bool sePublica() const { return m_sePublica; }
    const std::optional<QList<RezultatPublicare>> &rezultate() const { return m_rezultate; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    const QString &textDistribuire() const { return m_textDistribuire; }
    bool textCopiat() const { return m_textCopiat; }
    const QString &stareFilm() const { return m_stareFilm; }
    const std::optional<QList<RandFilm>> &rezultateFilm() const { return m_rezultateFilm; }
    // A film job went to the server from this sheet: publishing it again here could double it.
    bool predat() const { return m_predat; }
    SchitaPostare *schita() const { return m_schita.data(); }
    // The networks with an account, as they were when the sheet opened.
    const QSet<Retea> &conectate() const { return m_conectate; }

    void setTextDistribuire(const QString &text);

    // What the action bar holds.
    enum class Bara { confirmare, publicare, inchide };
    Bara bara() const;
    QString titlu() const;

    // The primary button: "Publică pe …" runs `publica`; "Continuă pe TikTok" `continuaPeTikTok`.
    void apasaPrimar();
    void publica();
    void publicaFilmul();
    void publicaFotografiile();
    void deschideTikTok();
    void continuaPeTikTok();
    void deschideLinkul(const QUrl &link);
    void copiazaSiDeschideFacebook(const QUrl &link);

    // How the TikTok window and web addresses are opened; the sheet's view gives its own.
    void folosesteTikTok(std::function<void(const PlecareTikTok &)> deschide) { m_deschideTikTok = std::move(deschide); }
    void folosesteBrowser(std::function<void(const QUrl &)> deschide) { m_deschideAdresa = std::move(deschide); }

    // ---- Decisions, pure ----
    // Where the draft goes now and why not elsewhere, by the shared rule; `conectate` are the
    // business's connected networks.
    static QString etichetaScurta(Retea retea);
    static QList<PlecareRetele::Decizie> decizii(const SchitaPostare &schita, const QSet<Retea> &conectate);
    static QList<Retea> reteleAcum(const SchitaPostare &schita, const QSet<Retea> &conectate);
    static QList<Retea> reteleCuFilmFeed(const SchitaPostare &schita, const QSet<Retea> &conectate);
    // Chosen networks that do not go now (TikTok through its window goes).
    static QList<Retea> reteleNepublicabile(const SchitaPostare &schita, const QSet<Retea> &conectate);
    // Photo results without an error and film rows published count as gone.
    static QString titluRezultat(const std::optional<QList<RezultatPublicare>> &rezultate,
                                 const std::optional<QList<RandFilm>> &rezultateFilm);
    static QString etichetaPrimar(const SchitaPostare &schita, const QSet<Retea> &conectate);
    static QList<RandFilm> randuriFilm(const ProgramareServer &job);
    // A link the sheet may open: http or https only.
    static std::optional<QUrl> linkDeschis(const std::optional<QString> &text);
    static std::optional<QUrl> linkDeschis(const std::optional<QUrl> &link);
    // The log label: the first non-empty title, else the first text, in the sheet's network order.
    static QString etichetaJurnal(const QMap<Retea, QString> &titluri, const QMap<Retea, QString> &texte,
                                  const QString &titluPostare);

    // ---- Preview ----
    static QString antetPostare(const SchitaPostare &schita, Retea retea);
    static QString antetFilmFeed(const SchitaPostare &schita, Retea retea);
    static QString liniaCont(const QStringList &nume);
    static std::optional<QString> liniaStory(const SchitaPostare &schita, const QSet<Retea> &conectate);
    static std::optional<QString> liniaNuAcum(const SchitaPostare &schita, const QSet<Retea> &conectate);
    static std::optional<QString> liniaNeconectate(const SchitaPostare &schita, const QSet<Retea> &conectate);
    // The names the business's stored accounts give for the network (pages and profiles ticked).
    static QStringList numeConturi(const QUuid &idSeif, Retea retea);
    // Every row of the preview; `conturi` holds the account lines read when the sheet opened or
    // the choice changed.
    static QList<RandPrevizualizare> randuriPrevizualizare(const SchitaPostare &schita, const QMap<Retea, QString> &conturi,
                                                           const QSet<Retea> &conectate);

    // Records a publication of the draft in the month's direct posts: the first time a new post,
    // later the networks added to it. `schita` is the draft to remember the post on, or none when
    // it no longer holds the post that went; `directa` is the post already filed, if any.
    static QCoro::Task<LegaturaCampanie> noteazaPostareaDirecta(QPointer<SchitaPostare> schita, LegaturaCampanie directa,
                                                               std::optional<InstantaneuPostare> instantaneu,
                                                               std::optional<LocFirma> loc, QList<Retea> retele);

    // The draft's generation: raised when it is emptied or another post or film is loaded.
    static quint64 generatie(const SchitaPostare &schita);

signals:
    void schimbat();
    void inchideCerut();
    // A publication started here has written its last record.
    void fluxTerminat();

private:
    StareConfirmarePublicare(Firma &firma, SchitaPostare &schita);

    friend struct FluxuriPublicare;

    void setSePublica(bool v);
    void setRezultate(const std::optional<QList<RezultatPublicare>> &v);
    void setEroare(const std::optional<QString> &v);
    void setStareFilm(const QString &v);
    void setRezultateFilm(const std::optional<QList<RandFilm>> &v);
    void setPredat(bool v);
    void deschideTikTokCu(SchitaPostare &schita);

    QPointer<Firma> m_firma;
    QPointer<SchitaPostare> m_schita;
    OperatiiPublicare m_operatii;
    std::function<void(const PlecareTikTok &)> m_deschideTikTok;
    std::function<void(const QUrl &)> m_deschideAdresa;
    QSet<Retea> m_conectate;

    bool m_sePublica = false;
    std::optional<QList<RezultatPublicare>> m_rezultate;
    std::optional<QString> m_eroare;
    QString m_textDistribuire;
    bool m_textCopiat = false;
    QString m_stareFilm;
    std::optional<QList<RandFilm>> m_rezultateFilm;
    bool m_predat = false;
};
