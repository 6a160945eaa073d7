#pragma once

#include "model/postarepublicata.h"
#include "statistics/cifrepostare.h"
#include "statistics/statisticicont.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPainterPath>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// The state of one business's statistics page and the readings that fill it: what the business
// folder holds is shown at once, and the networks are read when the period's saved reading is
// missing, stale or holds a failed account, or when the user asks. It lives on the GUI thread and
// belongs to the page.
//
// A reading takes the business and its folder once, when it begins, and writes only there: by the
// time the networks answer, the page may show another business or be gone. It changes the page
// only while the page still exists and still shows that business; its accounts count only while
// its run is the latest, its task was not cancelled and the period is still the one it read.
class StareStatisticiFirma : public QObject
{
    Q_OBJECT

public:
    // What the page uses of the statistics and the publication log, replaceable in tests.
    // `salveazaInstantaneu` runs on a background thread, one save of a folder's period at a time.
    struct Servicii
    {
        std::function<QCoro::Task<int>(QUuid, QString, QString)> potriveste;
        // The business's working folder goes with it: the demo's figures are that business's own.
        std::function<QCoro::Task<QList<StatisticiCont>>(QUuid, qint64, bool, std::optional<QString>)> citesteConturile;
        std::function<QCoro::Task<QList<CifrePostare>>(QList<PostarePublicata>, QUuid, bool)> citesteCifrePostari;
        std::function<QCoro::Task<>(QList<CifrePostare>, QString)> actualizeazaCifre;
        std::function<void(const InstantaneuStatistici &, const QString &)> salveazaInstantaneu;
        std::function<QDateTime()> acum;
        bool demo = false;

        static Servicii reale();
    };
    // The business's working folder at the moment it is asked; none while it has none.
    using SursaFolder = std::function<std::optional<QString>()>;

    // A saved reading younger than this needs no network, and posts younger than the other are
    // read again at every reading.
    static constexpr qint64 vechimeMaximaSecunde = 21600;
    static constexpr qint64 varstaRecitireSecunde = 5184000;
    // The most posts handed to the networks' readers at once.
    static constexpr qsizetype postariPeCitire = 2000;
    // The period, one for every business.
    static constexpr char cheiePerioada[] = "perioadaStatistici";
    static constexpr qint64 perioadaImplicita = 30;

    StareStatisticiFirma(QUuid idSeif, QString nume, SursaFolder folder, Servicii servicii, QObject *parinte = nullptr);
    ~StareStatisticiFirma() override;

    QUuid idSeif() const { return m_idSeif; }
    qint64 zile() const { return m_zile; }
    const QList<StatisticiCont> &conturi() const { return m_conturi; }
    const std::optional<QDateTime> &actualizat() const { return m_actualizat; }
    bool seAduc() const { return m_seAduc; }
    quint64 rulare() const { return m_rulare; }
    const QList<PostarePublicata> &jurnal() const { return m_jurnal; }
    const InstantaneuPostari &cifrePostari() const { return m_cifrePostari; }
    const QMap<QString, QMap<QString, qint64>> &istoric() const { return m_istoric; }
    QDateTime acum() const { return m_servicii.acum(); }
    bool demo() const { return m_servicii.demo; }

    // Another business on the same page: what a reading of the earlier one brings back no longer
    // reaches the page, and the task starts again for the new one.
    void schimbaFirma(QUuid idSeif, QString nume, SursaFolder folder);

    // Writes the period into the settings and, when it changed, starts the task again for it.
    void setZile(qint64 zile);

    // Starts the page's task, cancelling the one still running (the task returned ends with
    // it); and cancels it for good, as the page goes away.
    QCoro::Task<> porneste();
    void opreste();

    // The page's task: the folder's files at once, then a reading when the saved one is missing,
    // stale or holds a failed account. Runs under the current task number.
    QCoro::Task<> incarca();
    // One fresh reading, as the button starts it: not tied to the page's task.
    QCoro::Task<> actualizeaza();

    // A post's figures are read again while it is younger than 60 days (a post dated in the future
    // included), and an older one only while none are stored for it.
    static bool trebuieCitita(const PostarePublicata &postare, const QMap<QString, CifrePostare> &stocate,
                              const QDateTime &acum);

    // A post the user linked by hand: the log is read again at once, and its figures follow when
    // the networks answer. Nothing without a folder.
    QCoro::Task<> laLinkAdaugat(PostarePublicata postare);

    // The followers history of one account, by day ascending. The demo build makes up November
    // 2026 from the account's current count.
    QList<ValoareZi> istoricUrmaritori(const QString &id) const;
    // That history's line on the unit square (`GraficeStatistici::curbaUnitara`), worked out with
    // the read.
    QPainterPath curbaUrmaritori(const QString &id) const;

    // "azi la 09:05" on the day of `acum`, "3 decembrie la 18:40" on any other.
    static QString textActualizat(const QDateTime &data, const QDateTime &acum);
    // The page's status: "Actualizat " and that moment, or "Citire eșuată " and it when not one of
    // the accounts read gave figures; nothing before any reading.
    static QString textStare(const std::optional<QDateTime> &actualizat, const QList<StatisticiCont> &conturi,
                             const QDateTime &acum);

    // The demo command: "perioada" sets the period when it is a whole number of days from 1 to
    // 3650; "derulare" gives back the scroll offset when it is a finite number. Nothing outside
    // the demo build.
    std::optional<double> laComandaDemo(const QMap<QString, QString> &comanda);

signals:
    void zileSchimbate();
    void conturiSchimbate();
    // `seAduc` or `actualizat`.
    void stareSchimbata();
    // The log or the post figures.
    void jurnalSchimbat();
    void istoricSchimbat();

private:
    QCoro::Task<> citeste(std::optional<quint64> sarcina);
    QCoro::Task<> ruleazaSarcina(quint64 sarcina);
    bool arataInca(const QUuid &idSeif, quint64 generatie) const { return m_idSeif == idSeif && m_generatie == generatie; }
    void setConturi(QList<StatisticiCont> conturi);
    void setSeAduc(bool seAduc);
    void setActualizat(std::optional<QDateTime> actualizat);
    // `comparate`: what is given is known to differ from what the state holds (compared off the
    // window's thread); otherwise it is compared here.
    void setJurnalSiCifre(std::optional<QList<PostarePublicata>> jurnal, std::optional<InstantaneuPostari> cifre,
                          bool comparate = false);
    // The history by day, and by account as `Statistici::urmaritoriPeConturi` works it out;
    // `comparate` as for `setJurnalSiCifre`.
    void setIstoric(QMap<QString, QMap<QString, qint64>> istoric, QHash<QString, QList<ValoareZi>> peConturi,
                    QHash<QString, QPainterPath> curbe, bool comparate = false);
    void laSetare(const QString &cheie);

    QUuid m_idSeif;
    QString m_nume;
    SursaFolder m_folder;
    Servicii m_servicii;
    quint64 m_generatie = 0;
    quint64 m_sarcina = 0;

    qint64 m_zile = perioadaImplicita;
    QList<StatisticiCont> m_conturi;
    std::optional<QDateTime> m_actualizat;
    bool m_seAduc = false;
    quint64 m_rulare = 0;
    QList<PostarePublicata> m_jurnal;
    InstantaneuPostari m_cifrePostari;
    QMap<QString, QMap<QString, qint64>> m_istoric;
    // The same history by account, worked out once per change: every account card asks for its
    // own line.
    QHash<QString, QList<ValoareZi>> m_istoricPeConturi;
    QHash<QString, QPainterPath> m_curbePeConturi;
};
