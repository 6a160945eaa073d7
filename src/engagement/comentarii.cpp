#include "engagement/comentarii.h"

#include "engagement/instantaneufisier.h"
#include "model/campanii.h"
#include "model/retea.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "platform/jsonpemembri.h"
#include "platform/nedecodate.h"
#include "platform/timp.h"
#include "publishing/jurnalpublicari.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/demo.h"
#include "server/grafeme.h"
#include "server/paginisiprofiluri.h"
#include "server/seif.h"
#include "server/statistici.h"
#include "statistics/cifrepostare.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QString caleComentarii(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(Comentarii::numeFisier));
}

QString caleRezolvate(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(Comentarii::numeFisierRezolvate));
}

// Missing, unreadable or undecodable reads as none, as for every cache.
std::optional<InstantaneuComentarii> citesteInstantaneuComentarii(const QString &cale)
{
    return InstantaneuFisier::citeste<InstantaneuComentarii>(cale);
}

// One reader's outcome as its child task hands it back.
struct RezultatCopilComentarii
{
    QString retea;
    Comentarii::RezultatRetea liste;
    std::exception_ptr eroare;
    std::optional<QString> taiata; // the note of a reading that reached its bounds
};

QCoro::Task<RezultatCopilComentarii> ruleazaCititorComentarii(Comentarii::Cititor cititor, QString retea, QUuid idSeif,
                                                               QDateTime inceput)
{
    RezultatCopilComentarii r;
    r.retea = retea;
    const auto citire = std::make_shared<CitireRetea>();
    try {
        r.liste = co_await cititor(idSeif, inceput, citire);
    } catch (...) {
        r.eroare = std::current_exception();
    }
    if (citire->taiata())
        r.taiata = citire->nota();
    co_return r;
}

QHash<QString, PostarePublicata> indexPostariComentarii(const std::optional<QString> &folder)
{
    QHash<QString, PostarePublicata> index;
    if (!folder)
        return index;
    const QList<PostarePublicata> jurnal = JurnalPublicari::citeste(*folder);
    const QHash<QString, QString> gasite = InstantaneuPostari::iduriGasite(*folder);
    for (const PostarePublicata &p : jurnal) {
        if (p.id)
            index.insert(*p.id, p);
        const auto gasit = gasite.constFind(p.sursa + QLatin1Char('|') + p.tinta);
        if (gasit != gasite.constEnd())
            index.insert(*gasit, p);
    }
    return index;
}

// The log entry of a network post: by its id, else by the last "_" piece (Facebook writes
// "<page>_<post>" where the log may hold the post alone).
const PostarePublicata *postareComentarii(const QHash<QString, PostarePublicata> &index, const QString &idPostare)
{
    auto gasit = index.constFind(idPostare);
    if (gasit != index.constEnd())
        return &*gasit;
    const QStringList bucati = idPostare.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    gasit = index.constFind(bucati.isEmpty() ? QString() : bucati.last());
    return gasit != index.constEnd() ? &*gasit : nullptr;
}

QJsonObject rezumatComentarii(const InstantaneuComentarii &s)
{
    QJsonObject erori;
    for (auto it = s.erori.begin(); it != s.erori.end(); ++it)
        erori.insert(it.key(), it.value());
    QHash<QString, qint64> numar;
    for (const Comentariu &c : s.comentarii)
        ++numar[c.retea];
    QJsonObject peRetele;
    for (auto it = numar.begin(); it != numar.end(); ++it)
        peRetele.insert(it.key(), it.value());
    return {{QStringLiteral("comentarii"), qint64(s.comentarii.size())},
            {QStringLiteral("erori"), erori},
            {QStringLiteral("pe_retele"), peRetele}};
}

// The window start; spans the clock cannot hold are brought within a few thousand years.
QDateTime inceputFereastraComentarii(const QDateTime &acum, double zile)
{
    if (!std::isfinite(zile))
        zile = 60;
    zile = std::clamp(zile, -1.0e6, 1.0e6);
    return acum.addMSecs(-qint64(std::llround(zile * 86400.0 * 1000.0)));
}

} // namespace

// ---- the caches ----

std::optional<InstantaneuComentarii> Comentarii::citeste(const QString &folder)
{
    return InstantaneuFisier::citestePastrat<InstantaneuComentarii>(caleComentarii(folder), &citesteInstantaneuComentarii);
}

QSet<QString> Comentarii::citesteRezolvate(const QString &folder)
{
    QSet<QString> chei;
    try {
        const auto date = Fisiere::citeste(caleRezolvate(folder), Fisiere::faraLimita);
        if (!date)
            return chei;
        Nedecodate::PeLocuri nedecodate;
        const auto citeste = [&chei](const std::optional<QJsonValue> &v) {
            if (!v || !v->isString())
                return false;
            chei.insert(v->toString());
            return true;
        };
        if (!Nedecodate::elemente(*date, citeste, nedecodate))
            return {};
    } catch (const Eroare &) {
        return {};
    }
    return chei;
}

void Comentarii::salveaza(const InstantaneuComentarii &proaspat, const QString &folder)
{
    const QString cale = caleComentarii(folder);
    // The daily pass, the comments view, the reply command file and adaugaRaspunsul all rewrite
    // this file: one read-merge-write at a time, or a stored reply or a failed network's kept
    // comments would be lost.
    auto blocare = Campanii::blocheaza(cale);
    InstantaneuComentarii imbinat = proaspat;
    // The stored file gives the comments of the networks that failed this time, and those it
    // holds that this version cannot decode, which stay as they are.
    {
        std::optional<InstantaneuComentarii> citit;
        try {
            citit = InstantaneuFisier::citesteStocat<InstantaneuComentarii>(cale);
        } catch (const Eroare &) {
            // The failed networks' comments are in the file that cannot be read now: it stands
            // until a gathering can keep them or needs none of them.
            if (!proaspat.erori.isEmpty())
                return;
        }
        const InstantaneuComentarii stocat = std::move(citit).value_or(InstantaneuComentarii{});
        InstantaneuFisier::pastreazaMomentulCitirii(imbinat, proaspat, stocat);
        imbinat.nedecodate = stocat.nedecodate;
        for (auto it = stocat.comentarii.begin(); it != stocat.comentarii.end(); ++it) {
            if (proaspat.erori.contains(it.value().retea) && !imbinat.comentarii.contains(it.key()))
                imbinat.comentarii.insert(it.key(), it.value());
        }
        QList<ComentariiAscunse> pastrate;
        // A cut reading brings the counts of the posts it reached: those stand for the stored ones.
        QSet<QString> proaspete;
        for (const ComentariiAscunse &a : proaspat.ascunse.value_or(QList<ComentariiAscunse>{}))
            proaspete.insert(a.retea + QLatin1Char('|') + a.idPostare);
        for (const ComentariiAscunse &a : stocat.ascunse.value_or(QList<ComentariiAscunse>{})) {
            if (proaspat.erori.contains(a.retea) && !proaspete.contains(a.retea + QLatin1Char('|') + a.idPostare))
                pastrate.append(a);
        }
        if (!pastrate.isEmpty())
            imbinat.ascunse = proaspat.ascunse.value_or(QList<ComentariiAscunse>{}) + pastrate;
    }
    InstantaneuFisier::scrie(cale, imbinat);
}

void Comentarii::adaugaRaspunsul(const RaspunsComentariu &raspuns, const QString &cheieComentariu, const QString &folder)
{
    const QString cale = caleComentarii(folder);
    auto blocare = Campanii::blocheaza(cale);
    std::optional<InstantaneuComentarii> stocat = citesteInstantaneuComentarii(cale);
    if (!stocat)
        return;
    const auto gasit = stocat->comentarii.find(cheieComentariu);
    if (gasit == stocat->comentarii.end())
        return;
    gasit->raspunsuri.append(raspuns);
    gasit->numarRaspunsuri += 1;
    InstantaneuFisier::scrie(cale, *stocat);
}

void Comentarii::salveazaRezolvate(const QSet<QString> &chei, const QString &folder)
{
    const QString cale = caleRezolvate(folder);
    auto blocare = Campanii::blocheaza(cale);
    // A comment is never unresolved: what the other build resolved since this one read the set
    // stays resolved.
    const QSet<QString> toate = citesteRezolvate(folder) | chei;
    QStringList lista(toate.begin(), toate.end());
    std::sort(lista.begin(), lista.end());
    // What the stored list holds that is no key goes back as it is, near its place. One that
    // cannot be read is replaced, as the page read it as empty.
    Nedecodate::PeLocuri nedecodate;
    try {
        if (const auto date = Fisiere::citeste(cale, Fisiere::faraLimita))
            Nedecodate::elemente(*date, [](const std::optional<QJsonValue> &v) { return v && v->isString(); }, nedecodate);
    } catch (const Eroare &) {
    }
    try {
        Fisiere::scrieAtomic(cale, Nedecodate::listaCompacta(lista.size(), nedecodate,
                                                             [&lista](qsizetype i) { return QJsonValue(lista.at(i)); }));
    } catch (const Eroare &) {
    }
}

// ---- shared by the readers ----

std::optional<QDateTime> Comentarii::citesteData(const std::optional<QJsonValue> &valoare)
{
    if (!valoare || !valoare->isString())
        return std::nullopt;
    QString text = valoare->toString();
    if (text.endsWith(QLatin1String("+0000")))
        text = text.left(text.size() - 5) + QLatin1Char('Z');
    if (const auto m = Timp::dinIsoStrict(text))
        return m;
    static const QRegularExpression cuFractiune(QStringLiteral("^([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2})"
                                                               "\\.([0-9]+)(Z|[+-][0-9]{2}:[0-9]{2})$"));
    const QRegularExpressionMatch m = cuFractiune.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto intreg = Timp::dinIsoStrict(m.captured(1) + m.captured(3));
    if (!intreg)
        return std::nullopt;
    const int ms = (m.captured(2) + QStringLiteral("00")).left(3).toInt();
    return intreg->addMSecs(ms);
}

std::optional<QString> Comentarii::scurteazaText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QString taiat = text->trimmed();
    if (taiat.isEmpty())
        return std::nullopt;
    // Lines are split where a whole character is "\n": "\r\n" is one character and no split point.
    const QList<qsizetype> limite = Grafeme::limite(taiat);
    QString linie;
    qsizetype inceput = 0;
    for (qsizetype i = 0; i + 1 < limite.size(); ++i) {
        const qsizetype a = limite.at(i);
        const qsizetype b = limite.at(i + 1);
        if (b - a == 1 && taiat.at(a) == QLatin1Char('\n')) {
            if (a > inceput) {
                linie = taiat.mid(inceput, a - inceput);
                break;
            }
            inceput = b;
        }
    }
    if (linie.isEmpty())
        linie = taiat.mid(inceput);
    if (Grafeme::numar(linie) <= 90)
        return linie;
    return Grafeme::primele(linie, 90) + QChar(0x2026);
}

QString Comentarii::numeRetea(const QString &cheieRetea)
{
    static const QHash<QString, QString> etichete{
        {QStringLiteral("facebook"), QStringLiteral("Facebook")},   {QStringLiteral("instagram"), QStringLiteral("Instagram")},
        {QStringLiteral("threads"), QStringLiteral("Threads")},     {QStringLiteral("youtube"), QStringLiteral("YouTube")},
        {QStringLiteral("linkedin"), QStringLiteral("LinkedIn")},   {QStringLiteral("googleBusiness"), QStringLiteral("Google")},
    };
    return etichete.value(cheieRetea, cheieRetea);
}

QString Comentarii::textEroare(const std::exception &eroare, const QString &cheieRetea)
{
    const QString text = ::textEroare(eroare);
    const QString mic = text.toLower();
    for (const char *semn : {"permission", "(#10)", "(#200)", "insufficient", "scope"}) {
        if (mic.contains(QLatin1String(semn)))
            return QStringLiteral("Conectează din nou ") + numeRetea(cheieRetea)
                   + QStringLiteral(" din Setări, ca aplicația să poată citi comentariile.");
    }
    return text;
}

// ---- the gathering ----

QSet<QString> Comentarii::reteleConectate(const QUuid &idSeif)
{
    QSet<QString> retele;
    if (!Conturi::paginiFacebook(idSeif).isEmpty())
        retele.insert(QStringLiteral("facebook"));
    for (const Retea r : {Retea::instagram, Retea::threads}) {
        try {
            Conturi::cheieDePublicare(idSeif, r);
            retele.insert(rawValue(r));
        } catch (const std::exception &) {
        }
    }
    // YouTube and LinkedIn are readable only with the channel or page the reader needs, so a
    // business without them gets no standing error under their name.
    const auto areObiectCuId = [&idSeif](Retea r, const char *obiect) {
        const QJsonObject inregistrare = Conturi::inregistrarea(idSeif, r, Conturi::Citire::ingaduitoare);
        const QJsonValue v = inregistrare.value(QLatin1String(obiect));
        return v.isObject() && v.toObject().contains(QStringLiteral("id"));
    };
    if (areObiectCuId(Retea::youtube, "canal"))
        retele.insert(QStringLiteral("youtube"));
    if (areObiectCuId(Retea::linkedin, "pagina"))
        retele.insert(QStringLiteral("linkedin"));
    for (const ProfilGoogle &p : Conturi::profiluriGoogle(idSeif)) {
        if (p.ales) {
            retele.insert(QStringLiteral("googleBusiness"));
            break;
        }
    }
    return retele;
}

QList<std::pair<QString, Comentarii::Cititor>> &Comentarii::cititori()
{
    static QList<std::pair<QString, Cititor>> tabel{
        {QStringLiteral("facebook"),
         [](QUuid id, QDateTime inceput, std::shared_ptr<CitireRetea> citire) -> QCoro::Task<RezultatRetea> {
             co_return RezultatRetea{co_await aduceFacebook(id, inceput, std::move(citire)), {}};
         }},
        {QStringLiteral("instagram"), &aduceInstagram},
        {QStringLiteral("threads"),
         [](QUuid id, QDateTime inceput, std::shared_ptr<CitireRetea> citire) -> QCoro::Task<RezultatRetea> {
             co_return RezultatRetea{co_await aduceThreads(id, inceput, std::move(citire)), {}};
         }},
        {QStringLiteral("youtube"),
         [](QUuid id, QDateTime inceput, std::shared_ptr<CitireRetea> citire) -> QCoro::Task<RezultatRetea> {
             co_return RezultatRetea{co_await aduceYouTube(id, inceput, std::move(citire)), {}};
         }},
        {QStringLiteral("linkedin"),
         [](QUuid id, QDateTime inceput, std::shared_ptr<CitireRetea> citire) -> QCoro::Task<RezultatRetea> {
             co_return RezultatRetea{co_await aduceLinkedIn(id, inceput, std::move(citire)), {}};
         }},
        // Reviews have no window: the newest ones are read whatever their age.
        {QStringLiteral("googleBusiness"),
         [](QUuid id, QDateTime, std::shared_ptr<CitireRetea> citire) -> QCoro::Task<RezultatRetea> {
             co_return RezultatRetea{co_await aduceReviewuriGoogle(id, std::move(citire)), {}};
         }},
    };
    return tabel;
}

namespace {
std::function<QDateTime()> &ceasComentarii()
{
    static std::function<QDateTime()> ceas;
    return ceas;
}
} // namespace

void Comentarii::seteazaCeas(std::function<QDateTime()> ceas)
{
    ceasComentarii() = std::move(ceas);
}

QCoro::Task<InstantaneuComentarii> Comentarii::aduce(QUuid idSeif, std::optional<QString> folder, bool inregistrare,
                                                    double zile)
{
    const QDateTime acum = ceasComentarii() ? ceasComentarii()().toUTC() : QDateTime::currentDateTimeUtc();
    const QDateTime inceput = inceputFereastraComentarii(acum, zile);
    Statistici::Brut::comun().reseteaza(inregistrare);

    const QHash<QString, PostarePublicata> index = indexPostariComentarii(folder);

    InstantaneuComentarii s;
    s.adus = acum;

    // Every reader starts before any is awaited, so their requests overlap; results are folded
    // here, one at a time, in the networks' fixed order.
    const QSet<QString> conectate = reteleConectate(idSeif);
    std::vector<QCoro::Task<RezultatCopilComentarii>> copii;
    static const QStringList ordine{QStringLiteral("facebook"), QStringLiteral("instagram"), QStringLiteral("threads"),
                                    QStringLiteral("youtube"),  QStringLiteral("linkedin"),  QStringLiteral("googleBusiness")};
    const QList<std::pair<QString, Cititor>> tabel = cititori();
    for (const QString &retea : ordine) {
        if (!conectate.contains(retea))
            continue;
        for (const auto &[cheie, cititor] : tabel) {
            if (cheie == retea && cititor) {
                copii.push_back(ruleazaCititorComentarii(cititor, retea, idSeif, inceput));
                break;
            }
        }
    }

    for (auto &copil : copii) {
        RezultatCopilComentarii r = co_await std::move(copil);
        if (r.eroare) {
            QString text;
            try {
                std::rethrow_exception(r.eroare);
            } catch (const std::exception &e) {
                text = textEroare(e, r.retea);
            } catch (...) {
                text = QStringLiteral("Rețeaua nu a răspuns.");
            }
            s.erori.insert(r.retea, text);
            continue;
        }
        auto &[comentarii, ascunse] = r.liste;
        // A moment the cache cannot write back (a count of milliseconds past year 9999) would come
        // back undated: what carries one is left out here, each on its own.
        ascunse.removeIf([](const ComentariiAscunse &a) { return !Timp::scriibilIso(a.data); });
        comentarii.removeIf([](const Comentariu &c) { return !Timp::scriibilIso(c.data); });
        for (Comentariu &c : comentarii)
            c.raspunsuri.removeIf([](const RaspunsComentariu &x) { return !Timp::scriibilIso(x.data); });
        if (!ascunse.isEmpty()) {
            for (ComentariiAscunse &a : ascunse) {
                const auto gasit = index.constFind(a.idPostare);
                if (!a.textPostare && gasit != index.constEnd())
                    a.textPostare = gasit->text;
            }
            s.ascunse = s.ascunse.value_or(QList<ComentariiAscunse>{}) + ascunse;
        }
        for (Comentariu &c : comentarii) {
            if (const PostarePublicata *p = postareComentarii(index, c.idPostare)) {
                c.campanie = p->campanie;
                c.postareCampanie = p->postare;
                if (!c.textPostare)
                    c.textPostare = p->text;
            }
            s.comentarii.insert(c.cheie(), c);
        }
        // Shown in the network's row, and, as for a failed network, the stored comments the cut
        // reading did not reach are kept beside what it read.
        if (r.taiata)
            s.erori.insert(r.retea, *r.taiata);
    }
    InstantaneuFisier::faraMomentDacaToateAuEsuat(s, qsizetype(copii.size()));

    if (inregistrare) {
        {
            Statistici::Brut &brut = Statistici::Brut::comun();
            QMutexLocker blocare(&brut.lacat);
            brut.noteazaRezumat(QStringLiteral("REZUMAT"), rezumatComentarii(s));
        }
        co_await Statistici::scrieBrut(0, QStringLiteral("comentarii-brut"));
    }
    co_return s;
}

QCoro::Task<> Comentarii::aduceSiSalveaza(QUuid idSeif, QString folder)
{
    if (Demo::esteDemo())
        co_return;
    const InstantaneuComentarii proaspat = co_await aduce(idSeif, folder, false, 60);
    salveaza(proaspat, folder);
}

QCoro::Task<> Comentarii::diagnostic(QUuid idSeif, std::optional<QString> folder, std::optional<QString> zile)
{
    if (Demo::esteDemo() || !folder)
        co_return;
    std::optional<double> ceruta;
    if (zile) {
        // The whole text is one C-locale number: no blanks around it.
        static const QRegularExpression numar(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
        bool ok = false;
        const double v = QLocale::c().toDouble(*zile, &ok);
        if (numar.match(*zile).hasMatch() && ok && std::isfinite(v))
            ceruta = v;
    }
    const InstantaneuComentarii s = co_await aduce(idSeif, folder, true, ceruta.value_or(60));
    // A run with its own span is only a look: the cache keeps the regular 60-day reading.
    if (!ceruta)
        salveaza(s, *folder);
}
