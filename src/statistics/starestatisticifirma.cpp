#include "statistics/starestatisticifirma.h"

#include "platform/eliberare.h"
#include "platform/film/infundal.h"
#include "platform/fundal.h"
#include "platform/setari.h"
#include "platform/timp.h"
#include "publishing/jurnalpublicari.h"
#include "scheduling/potrivirepostari.h"
#include "server/demo.h"
#include "statistics/cifrepostari.h"
#include "statistics/graficestatistici.h"
#include "statistics/statisticiconturi.h"

#include <algorithm>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <chrono>
#include <cmath>
#include <qcoro/qcorotimer.h>

namespace {

// The followers history by day, the same by account and each account's line, worked out with the
// read: years of days take a while.
struct IstoricStatisticiFirma
{
    QMap<QString, QMap<QString, qint64>> zile;
    QHash<QString, QList<ValoareZi>> peConturi;
    QHash<QString, QPainterPath> curbe;
    // The same days as the state held when the read began.
    bool neschimbat = false;
};

// The period as stored; anything but a whole number of days in range is the default.
qint64 perioadaCititaStatisticiFirma(const QVariant &valoare)
{
    bool ok = false;
    const qint64 zile = valoare.toLongLong(&ok);
    return ok && zile >= 1 && zile <= 3650 ? zile : StareStatisticiFirma::perioadaImplicita;
}

struct JurnalSiCifreStatisticiFirma
{
    QList<PostarePublicata> jurnal;
    InstantaneuPostari cifre;
    // Each the same as what the state held when the read began.
    bool jurnalAcelasi = false;
    bool cifreAceleasi = false;
};

// The log and the stored post figures of a folder, read off the GUI thread, and compared there
// with `avutJurnal` and `avuteCifre`: years of entries take a while to compare too. The read comes
// back as its only holder (not through a future's result store, freed later on this thread), and
// the task is named: a temporary one inside co_await is not safe with the compiler in use.
QCoro::Task<JurnalSiCifreStatisticiFirma> citesteJurnalSiCifreStatisticiFirma(QString folder,
                                                                              QList<PostarePublicata> avutJurnal = {},
                                                                              InstantaneuPostari avuteCifre = {})
{
    QCoro::Task<JurnalSiCifreStatisticiFirma> viitor =
        Film::inFundal([folder, avutJurnal = std::move(avutJurnal), avuteCifre = std::move(avuteCifre)] {
            JurnalSiCifreStatisticiFirma r;
            r.jurnal = JurnalPublicari::citeste(folder);
            r.cifre.postari = InstantaneuPostari::citeste(folder);
            r.jurnalAcelasi = r.jurnal == avutJurnal;
            r.cifreAceleasi = r.cifre.postari == avuteCifre.postari;
            return r;
        });
    JurnalSiCifreStatisticiFirma rezultat = co_await std::move(viitor);
    co_return rezultat;
}

// What of a read the state takes (`cuJurnal`, `cuCifre`) and differs from what it held; what is
// left of the read goes to be freed off the window's thread.
std::pair<std::optional<QList<PostarePublicata>>, std::optional<InstantaneuPostari>>
deAplicatStatisticiFirma(JurnalSiCifreStatisticiFirma citite, bool cuJurnal, bool cuCifre)
{
    std::optional<QList<PostarePublicata>> jurnal;
    std::optional<InstantaneuPostari> cifre;
    if (cuJurnal && !citite.jurnalAcelasi)
        jurnal = std::move(citite.jurnal);
    if (cuCifre && !citite.cifreAceleasi)
        cifre = std::move(citite.cifre);
    Eliberare::inFundal(std::move(citite.jurnal), std::move(citite.cifre));
    return {std::move(jurnal), std::move(cifre)};
}

// `avut` is the history the state holds: comparing years of days is left off the GUI thread, and
// nothing is worked out for an unchanged read.
QCoro::Task<IstoricStatisticiFirma> citesteIstoricStatisticiFirma(QString folder,
                                                                  QMap<QString, QMap<QString, qint64>> avut,
                                                                  QDateTime acum)
{
    QCoro::Task<IstoricStatisticiFirma> viitor = Film::inFundal([folder, avut = std::move(avut), acum] {
        IstoricStatisticiFirma r;
        r.zile = Statistici::citesteUrmaritori(folder);
        if (r.zile == avut) {
            r.neschimbat = true;
            return r;
        }
        r.peConturi = Statistici::urmaritoriPeConturi(r.zile);
        for (auto i = r.peConturi.cbegin(); i != r.peConturi.cend(); ++i)
            r.curbe.insert(i.key(), GraficeStatistici::curbaUnitara(i.value(), acum));
        return r;
    });
    IstoricStatisticiFirma rezultat = co_await std::move(viitor);
    co_return rezultat;
}

QCoro::Task<std::optional<InstantaneuStatistici>> citesteInstantaneuStatisticiFirma(QString folder, qint64 zile)
{
    QCoro::Task<std::optional<InstantaneuStatistici>> viitor =
        Film::inFundal([folder, zile] { return Statistici::citesteInstantaneu(folder, zile); });
    std::optional<InstantaneuStatistici> rezultat = co_await std::move(viitor);
    co_return rezultat;
}

} // namespace

StareStatisticiFirma::Servicii StareStatisticiFirma::Servicii::reale()
{
    Servicii s;
    s.potriveste = [](QUuid id, QString nume, QString folder) {
        return PotrivirePostari::potriveste(id, std::move(nume), std::move(folder));
    };
    s.citesteConturile = [](QUuid id, qint64 zile, bool inregistrare, std::optional<QString> folder) {
        return Statistici::citesteConturile(id, zile, inregistrare, std::move(folder));
    };
    s.citesteCifrePostari = [](QList<PostarePublicata> postari, QUuid id, bool dump) {
        return Statistici::citesteCifrePostari(std::move(postari), id, dump);
    };
    s.actualizeazaCifre = &InstantaneuPostari::actualizeazaInFundal;
    s.salveazaInstantaneu = &Statistici::salveazaInstantaneu;
    s.acum = [] { return QDateTime::currentDateTime(); };
    s.demo = Demo::esteDemo();
    return s;
}

StareStatisticiFirma::StareStatisticiFirma(QUuid idSeif, QString nume, SursaFolder folder, Servicii servicii,
                                           QObject *parinte)
    : QObject(parinte)
    , m_idSeif(idSeif)
    , m_nume(std::move(nume))
    , m_folder(std::move(folder))
    , m_servicii(std::move(servicii))
    , m_zile(perioadaCititaStatisticiFirma(Setari::instanta().valoare(QString::fromLatin1(cheiePerioada))))
{
    connect(&Setari::instanta(), &Setari::schimbat, this, &StareStatisticiFirma::laSetare);
}

StareStatisticiFirma::~StareStatisticiFirma()
{
    Eliberare::inFundal(std::move(m_jurnal), std::move(m_cifrePostari), std::move(m_istoric),
                        std::move(m_istoricPeConturi), std::move(m_curbePeConturi), std::move(m_conturi));
}

void StareStatisticiFirma::schimbaFirma(QUuid idSeif, QString nume, SursaFolder folder)
{
    m_idSeif = idSeif;
    m_nume = std::move(nume);
    m_folder = std::move(folder);
    ++m_generatie;
    setConturi({});
    setActualizat(std::nullopt);
    setSeAduc(false);
    setJurnalSiCifre(QList<PostarePublicata>{}, InstantaneuPostari{});
    setIstoric({}, {}, {});
    porneste();
}

void StareStatisticiFirma::setZile(qint64 zile)
{
    if (zile == m_zile)
        return;
    m_zile = zile;
    Setari::instanta().seteaza(QString::fromLatin1(cheiePerioada), zile);
    emit zileSchimbate();
    porneste();
}

void StareStatisticiFirma::laSetare(const QString &cheie)
{
    // Another business's page chose a period: this one follows.
    if (cheie != QLatin1String(cheiePerioada))
        return;
    const qint64 zile = perioadaCititaStatisticiFirma(Setari::instanta().valoare(cheie));
    if (zile == m_zile)
        return;
    m_zile = zile;
    emit zileSchimbate();
    porneste();
}

QCoro::Task<> StareStatisticiFirma::porneste()
{
    return ruleazaSarcina(++m_sarcina);
}

void StareStatisticiFirma::opreste()
{
    ++m_sarcina;
}

QCoro::Task<> StareStatisticiFirma::incarca()
{
    return ruleazaSarcina(m_sarcina);
}

QCoro::Task<> StareStatisticiFirma::ruleazaSarcina(quint64 sarcina)
{
    QPointer<StareStatisticiFirma> paza(this);
    const auto anulata = [paza, sarcina] { return !paza || paza->m_sarcina != sarcina; };

    if (const std::optional<QString> folder = m_folder ? m_folder() : std::nullopt) {
        const QString dosar = *folder;
        QCoro::Task<JurnalSiCifreStatisticiFirma> citireJurnal =
            citesteJurnalSiCifreStatisticiFirma(dosar, m_jurnal, m_cifrePostari);
        JurnalSiCifreStatisticiFirma citite = co_await citireJurnal;
        // The page may have closed while the log was read: nothing of it may be touched then.
        if (anulata()) {
            Eliberare::inFundal(std::move(citite));
            co_return;
        }
        QCoro::Task<IstoricStatisticiFirma> citireIstoric = citesteIstoricStatisticiFirma(dosar, m_istoric, m_servicii.acum());
        IstoricStatisticiFirma istoric = co_await citireIstoric;
        if (anulata()) {
            Eliberare::inFundal(std::move(citite));
            co_return;
        }
        auto [jurnal, cifre] = deAplicatStatisticiFirma(std::move(citite), true, true);
        setJurnalSiCifre(std::move(jurnal), std::move(cifre), true);
        if (!istoric.neschimbat)
            setIstoric(std::move(istoric.zile), std::move(istoric.peConturi), std::move(istoric.curbe), true);
    }

    const qint64 zile = m_zile;
    std::optional<InstantaneuStatistici> salvat;
    if (const std::optional<QString> folder = m_folder ? m_folder() : std::nullopt) {
        const QString dosar = *folder;
        QCoro::Task<std::optional<InstantaneuStatistici>> citire = citesteInstantaneuStatisticiFirma(dosar, zile);
        salvat = co_await citire;
        if (anulata())
            co_return;
    }
    if (salvat) {
        setConturi(salvat->conturi);
        setActualizat(salvat->data);
        const bool esuat =
            std::any_of(salvat->conturi.cbegin(), salvat->conturi.cend(), std::mem_fn(&StatisticiCont::esuat));
        if (!esuat && salvat->data.secsTo(m_servicii.acum()) < vechimeMaximaSecunde) {
            // A reading still running loses its right to change the cards.
            ++m_rulare;
            setSeAduc(false);
            co_return;
        }
    } else {
        setConturi({});
        setActualizat(std::nullopt);
    }
    QCoro::Task<> citire = citeste(sarcina);
    co_await citire;
}

QCoro::Task<> StareStatisticiFirma::actualizeaza()
{
    return citeste(std::nullopt);
}

QCoro::Task<> StareStatisticiFirma::citeste(std::optional<quint64> sarcina)
{
    QPointer<StareStatisticiFirma> paza(this);
    const Servicii s = m_servicii;
    const quint64 numar = ++m_rulare;
    setSeAduc(true);
    // The business and its folder are taken once: whatever the page shows later, this reading
    // reads and writes this business only.
    const qint64 perioada = m_zile;
    const QUuid idSeif = m_idSeif;
    const QString nume = m_nume;
    const quint64 generatie = m_generatie;
    const std::optional<QString> folder = m_folder ? m_folder() : std::nullopt;
    const auto aratata = [paza, idSeif, generatie] { return paza && paza->arataInca(idSeif, generatie); };

    if (folder && !s.demo) {
        QCoro::Task<int> potrivire = s.potriveste(idSeif, nume, *folder);
        co_await potrivire;
    }

    QList<PostarePublicata> deCitit;
    if (folder && !s.demo) {
        // Years of log: chosen, and let go of, off the window's thread.
        auto alege = [dosar = *folder, acum = s.acum()] {
            const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(dosar);
            const QMap<QString, CifrePostare> stocate = InstantaneuPostari::citeste(dosar);
            QList<PostarePublicata> alese;
            for (const PostarePublicata &p : jurnal) {
                if (trebuieCitita(p, stocate, acum))
                    alese.append(p);
            }
            return alese;
        };
        QCoro::Task<QList<PostarePublicata>> alegere = Film::inFundal(std::move(alege));
        deCitit = co_await std::move(alegere);
    }

    // The post figures run beside the accounts. Each network's reader begins with work on this
    // thread for every post it is given: a first reading of years of posts goes to them a share at
    // a time, one share after the other and each in a turn of the event loop of its own.
    std::optional<QCoro::Task<QList<CifrePostare>>> cifreInCurs;
    if (!deCitit.isEmpty())
        cifreInCurs.emplace(s.citesteCifrePostari(deCitit.mid(0, postariPeCitire), idSeif, false));
    QCoro::Task<QList<StatisticiCont>> conturiInCurs = s.citesteConturile(idSeif, perioada, false, folder);
    const QList<StatisticiCont> conturi = co_await conturiInCurs;
    QList<CifrePostare> cifre;
    if (cifreInCurs) {
        QCoro::Task<QList<CifrePostare>> &inCurs = *cifreInCurs;
        cifre = co_await inCurs;
        // The finished reading's frame goes now: the figures are held here alone, to be let go of
        // off the window's thread.
        cifreInCurs.reset();
        // Years of posts' figures, grown a share at a time, would be copied whole to a larger list
        // on the window's thread at each growth.
        cifre.reserve(deCitit.size());
        for (qsizetype i = postariPeCitire; i < deCitit.size(); i += postariPeCitire) {
            QCoro::Task<> tura = QCoro::sleepFor(std::chrono::milliseconds(0));
            co_await std::move(tura);
            QCoro::Task<QList<CifrePostare>> parte = s.citesteCifrePostari(deCitit.mid(i, postariPeCitire), idSeif, false);
            QList<CifrePostare> citite = co_await std::move(parte);
            cifre.append(std::move(citite));
        }
    }

    if (folder && !cifre.isEmpty()) {
        QCoro::Task<> scriere = s.actualizeazaCifre(cifre, *folder);
        co_await std::move(scriere);
        if (aratata()) {
            const QString dosar = *folder;
            QCoro::Task<JurnalSiCifreStatisticiFirma> citire =
                citesteJurnalSiCifreStatisticiFirma(dosar, paza->m_jurnal, paza->m_cifrePostari);
            JurnalSiCifreStatisticiFirma citite = co_await citire;
            auto [jurnal, cifreCitite] = deAplicatStatisticiFirma(std::move(citite), true, true);
            if (aratata())
                paza->setJurnalSiCifre(std::move(jurnal), std::move(cifreCitite), true);
            else
                Eliberare::inFundal(std::move(jurnal), std::move(cifreCitite));
        }
    }
    Eliberare::inFundal(std::move(deCitit), std::move(cifre));

    const auto curenta = [&] {
        return aratata() && paza->m_rulare == numar && (!sarcina || paza->m_sarcina == *sarcina)
               && paza->m_zile == perioada;
    };
    if (!curenta())
        co_return;
    const QDateTime acum = s.acum();
    paza->setConturi(conturi);
    paza->setActualizat(acum);
    if (folder && !s.demo) {
        const QString dosar = *folder;
        // Years of followers history are read and written again with the reading: off the window's
        // thread, one save of the period at a time and in order, and the history is read once it
        // is on disk.
        const QString cale = QDir(dosar).filePath(Statistici::numeFisierInstantaneu(perioada));
        Fundal::scrieInOrdine(cale, [salveaza = s.salveazaInstantaneu,
                                     instantaneu = InstantaneuStatistici{acum, perioada, conturi}, dosar] {
            salveaza(instantaneu, dosar);
        });
        auto asteapta = [cale] { Fundal::asteaptaScrierile(cale); };
        QCoro::Task<> salvare = Film::inFundal(std::move(asteapta));
        co_await std::move(salvare);
        if (!aratata())
            co_return;
        QCoro::Task<IstoricStatisticiFirma> citire =
            citesteIstoricStatisticiFirma(dosar, paza->m_istoric, s.acum());
        IstoricStatisticiFirma istoric = co_await citire;
        if (!aratata())
            co_return;
        if (!istoric.neschimbat)
            paza->setIstoric(std::move(istoric.zile), std::move(istoric.peConturi), std::move(istoric.curbe), true);
        // Another reading may have begun during the read; it ends the progress itself.
        if (paza->m_rulare != numar)
            co_return;
    }
    paza->setSeAduc(false);
}

bool StareStatisticiFirma::trebuieCitita(const PostarePublicata &postare, const QMap<QString, CifrePostare> &stocate,
                                         const QDateTime &acum)
{
    if (postare.data.secsTo(acum) < varstaRecitireSecunde)
        return true;
    return !stocate.contains(Statistici::cheieCifrePostare(postare));
}

QCoro::Task<> StareStatisticiFirma::laLinkAdaugat(PostarePublicata postare)
{
    const std::optional<QString> folder = m_folder ? m_folder() : std::nullopt;
    if (!folder)
        co_return;
    QPointer<StareStatisticiFirma> paza(this);
    const Servicii s = m_servicii;
    const QUuid idSeif = m_idSeif;
    const quint64 generatie = m_generatie;
    const auto aratata = [paza, idSeif, generatie] { return paza && paza->arataInca(idSeif, generatie); };

    const QString dosar = *folder;
    QCoro::Task<JurnalSiCifreStatisticiFirma> citireJurnal = citesteJurnalSiCifreStatisticiFirma(dosar, m_jurnal);
    JurnalSiCifreStatisticiFirma citite = co_await citireJurnal;
    auto [jurnal, faraCifre] = deAplicatStatisticiFirma(std::move(citite), true, false);
    if (aratata())
        paza->setJurnalSiCifre(std::move(jurnal), std::nullopt, true);
    else
        Eliberare::inFundal(std::move(jurnal));

    QList<PostarePublicata> una{postare};
    QCoro::Task<QList<CifrePostare>> citire = s.citesteCifrePostari(una, idSeif, false);
    const QList<CifrePostare> cifre = co_await citire;
    QCoro::Task<> scriere = s.actualizeazaCifre(cifre, dosar);
    co_await std::move(scriere);
    if (!aratata())
        co_return;
    QCoro::Task<JurnalSiCifreStatisticiFirma> citireCifre =
        citesteJurnalSiCifreStatisticiFirma(dosar, {}, paza->m_cifrePostari);
    JurnalSiCifreStatisticiFirma reCitite = co_await citireCifre;
    auto [faraJurnal, dupa] = deAplicatStatisticiFirma(std::move(reCitite), false, true);
    if (aratata())
        paza->setJurnalSiCifre(std::nullopt, std::move(dupa), true);
    else
        Eliberare::inFundal(std::move(dupa));
}

QList<ValoareZi> StareStatisticiFirma::istoricUrmaritori(const QString &id) const
{
    if (m_servicii.demo) {
        for (const StatisticiCont &c : m_conturi) {
            if (c.id != id || !c.urmaritori)
                continue;
            QList<ValoareZi> inventat;
            for (int n = 1; n <= 30; ++n) {
                const qint64 scazut = GraficeStatistici::scadeSaturat(*c.urmaritori, qint64(4) * (30 - n));
                inventat.append({QStringLiteral("2026-11-%1").arg(n, 2, 10, QLatin1Char('0')),
                                 GraficeStatistici::scadeSaturat(scazut, (n - 1) % 3)});
            }
            return inventat;
        }
    }
    return m_istoricPeConturi.value(id);
}

QPainterPath StareStatisticiFirma::curbaUrmaritori(const QString &id) const
{
    if (m_servicii.demo)
        return GraficeStatistici::curbaUnitara(istoricUrmaritori(id), m_servicii.acum());
    return m_curbePeConturi.value(id);
}

QString StareStatisticiFirma::textActualizat(const QDateTime &data, const QDateTime &acum)
{
    const QDateTime local = data.toLocalTime();
    const QString format = local.date() == acum.toLocalTime().date() ? QStringLiteral("'azi la' HH:mm")
                                                                     : QStringLiteral("d MMMM 'la' HH:mm");
    return Timp::localeRomana().toString(local, format);
}

QString StareStatisticiFirma::textStare(const std::optional<QDateTime> &actualizat, const QList<StatisticiCont> &conturi,
                                       const QDateTime &acum)
{
    if (!actualizat)
        return {};
    // A reading in which no account gave figures is no update: it says it failed, and when.
    const bool toateEsuate =
        !conturi.isEmpty() && std::all_of(conturi.cbegin(), conturi.cend(), std::mem_fn(&StatisticiCont::esuat));
    return (toateEsuate ? QStringLiteral("Citire eșuată ") : QStringLiteral("Actualizat "))
           + textActualizat(*actualizat, acum);
}

std::optional<double> StareStatisticiFirma::laComandaDemo(const QMap<QString, QString> &comanda)
{
    if (!m_servicii.demo)
        return std::nullopt;
    if (const auto perioada = comanda.constFind(QStringLiteral("perioada")); perioada != comanda.constEnd()) {
        static const QRegularExpression intreg(QStringLiteral("^[+-]?[0-9]+$"));
        bool ok = false;
        const qint64 zile = intreg.match(*perioada).hasMatch() ? perioada->toLongLong(&ok) : 0;
        if (ok && zile >= 1 && zile <= 3650)
            setZile(zile);
    }
    if (const auto derulare = comanda.constFind(QStringLiteral("derulare")); derulare != comanda.constEnd()) {
        const QString &text = *derulare;
        // The conversion would skip spaces at either end; a command with them is not a number.
        if (!text.isEmpty() && !text.front().isSpace() && !text.back().isSpace()) {
            bool ok = false;
            const double valoare = text.toDouble(&ok);
            if (ok && std::isfinite(valoare))
                return valoare;
        }
    }
    return std::nullopt;
}

void StareStatisticiFirma::setConturi(QList<StatisticiCont> conturi)
{
    if (conturi == m_conturi)
        return;
    m_conturi = std::move(conturi);
    emit conturiSchimbate();
}

void StareStatisticiFirma::setSeAduc(bool seAduc)
{
    if (seAduc == m_seAduc)
        return;
    m_seAduc = seAduc;
    emit stareSchimbata();
}

void StareStatisticiFirma::setActualizat(std::optional<QDateTime> actualizat)
{
    if (actualizat == m_actualizat)
        return;
    m_actualizat = std::move(actualizat);
    emit stareSchimbata();
}

void StareStatisticiFirma::setJurnalSiCifre(std::optional<QList<PostarePublicata>> jurnal,
                                           std::optional<InstantaneuPostari> cifre, bool comparate)
{
    bool schimbat = false;
    if (jurnal && (comparate || *jurnal != m_jurnal)) {
        std::swap(m_jurnal, *jurnal);
        schimbat = true;
    }
    if (cifre && (comparate || cifre->postari != m_cifrePostari.postari)) {
        std::swap(m_cifrePostari, *cifre);
        schimbat = true;
    }
    // What is not kept, the earlier values or an unchanged read, is freed off the window's thread.
    Eliberare::inFundal(std::move(jurnal), std::move(cifre));
    if (schimbat)
        emit jurnalSchimbat();
}

void StareStatisticiFirma::setIstoric(QMap<QString, QMap<QString, qint64>> istoric,
                                      QHash<QString, QList<ValoareZi>> peConturi, QHash<QString, QPainterPath> curbe,
                                      bool comparate)
{
    const bool schimbat = comparate || istoric != m_istoric;
    if (schimbat) {
        std::swap(m_istoric, istoric);
        std::swap(m_istoricPeConturi, peConturi);
        std::swap(m_curbePeConturi, curbe);
    }
    Eliberare::inFundal(std::move(istoric), std::move(peConturi), std::move(curbe));
    if (schimbat)
        emit istoricSchimbat();
}

#include "moc_starestatisticifirma.cpp"
