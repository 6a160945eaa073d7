#include "engagement/mesaje.h"

#include "engagement/comentarii.h"
#include "engagement/instantaneufisier.h"
#include "model/campanii.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "platform/nedecodate.h"
#include "platform/timp.h"
#include "server/conturimeta.h"

#include <QDir>
#include <QJsonDocument>
#include <algorithm>

namespace {

QString caleMesaje(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(Mesaje::numeFisier));
}

QString caleMesajeRezolvate(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(Mesaje::numeFisierRezolvate));
}

// The text of a failed reading as the snapshot keeps it.
QString textEroareMesaje(std::exception_ptr eroare)
{
    try {
        std::rethrow_exception(eroare);
    } catch (const std::exception &e) {
        return textEroare(e);
    } catch (...) {
        return QStringLiteral("Rețeaua nu a răspuns.");
    }
}

// The readings of one network, folded into the snapshot; a failure leaves its text instead. A
// reading cut at its bounds leaves its note beside what it read, so that the merge keeps the
// stored conversations it did not reach.
template<typename Cititor>
QCoro::Task<> citesteReteaMesaje(InstantaneuMesaje &s, const QString &retea, Cititor cititor)
{
    std::exception_ptr eroare;
    const auto citire = std::make_shared<CitireRetea>();
    try {
        const QList<ConversatiePrivata> lista = co_await cititor(citire);
        for (const ConversatiePrivata &c : lista)
            s.conversatii.insert(c.cheie(), c);
        if (citire->taiata())
            s.erori.insert(retea, citire->nota());
        co_return;
    } catch (...) {
        eroare = std::current_exception();
    }
    s.erori.insert(retea, textEroareMesaje(eroare));
}

} // namespace

// ---- the caches ----

InstantaneuMesaje Mesaje::citeste(const QString &folder)
{
    return InstantaneuFisier::citestePastrat<InstantaneuMesaje>(caleMesaje(folder), &InstantaneuFisier::citeste<InstantaneuMesaje>)
        .value_or(InstantaneuMesaje{});
}

namespace {

// The handled map of the stored file, what does not decode in `nedecodate`; none when it holds
// no object. Throws EroareFisier when it is there but cannot be read.
std::optional<QMap<QString, QDateTime>> citesteRezolvateMesaje(const QString &cale, Nedecodate::PeChei &nedecodate)
{
    QMap<QString, QDateTime> rezolvate;
    const auto date = Fisiere::citeste(cale, Fisiere::faraLimita);
    if (!date)
        return rezolvate;
    const auto citeste = [&rezolvate](const QString &cheie, const std::optional<QJsonValue> &v) {
        const auto m = v && v->isString() ? Timp::dinIsoStrict(v->toString()) : std::nullopt;
        if (!m) {
            rezolvate.remove(cheie);
            return false;
        }
        rezolvate.insert(cheie, *m);
        return true;
    };
    if (!Nedecodate::membri(*date, 0, date->size(), citeste, nedecodate))
        return std::nullopt;
    return rezolvate;
}

} // namespace

QMap<QString, QDateTime> Mesaje::citesteRezolvate(const QString &folder)
{
    try {
        Nedecodate::PeChei nedecodate;
        return citesteRezolvateMesaje(caleMesajeRezolvate(folder), nedecodate).value_or(QMap<QString, QDateTime>{});
    } catch (const Eroare &) {
        return {};
    }
}

void Mesaje::salveaza(const InstantaneuMesaje &proaspat, const QString &folder)
{
    const QString cale = caleMesaje(folder);
    // The daily pass, the messages view and the reply command file all rewrite this file, and a
    // reply may be stored between a gathering's start and its merge: one read-merge-write at a
    // time, with nothing awaited inside.
    auto blocare = Campanii::blocheaza(cale);
    InstantaneuMesaje imbinat = proaspat;
    // The stored file gives the conversations of the networks that failed this time, and those
    // it holds that this version cannot decode, which stay as they are.
    {
        std::optional<InstantaneuMesaje> citit;
        try {
            citit = InstantaneuFisier::citesteStocat<InstantaneuMesaje>(cale);
        } catch (const Eroare &) {
            // The failed networks' conversations are in the file that cannot be read now: it stands
            // until a gathering can keep them or needs none of them.
            if (!proaspat.erori.isEmpty())
                return;
        }
        const InstantaneuMesaje stocat = std::move(citit).value_or(InstantaneuMesaje{});
        InstantaneuFisier::pastreazaMomentulCitirii(imbinat, proaspat, stocat);
        imbinat.nedecodate = stocat.nedecodate;
        for (auto it = stocat.conversatii.begin(); it != stocat.conversatii.end(); ++it) {
            if (proaspat.erori.contains(it.value().retea) && !imbinat.conversatii.contains(it.key()))
                imbinat.conversatii.insert(it.key(), it.value());
        }
    }
    InstantaneuFisier::scrie(cale, imbinat);
}

void Mesaje::adaugaMesajTrimis(const MesajPrivat &mesaj, const QString &cheieConversatie, const QString &folder)
{
    const QString cale = caleMesaje(folder);
    auto blocare = Campanii::blocheaza(cale);
    std::optional<InstantaneuMesaje> stocat = InstantaneuFisier::citeste<InstantaneuMesaje>(cale);
    if (!stocat)
        return;
    const auto gasit = stocat->conversatii.find(cheieConversatie);
    if (gasit == stocat->conversatii.end())
        return;
    gasit->mesaje.append(mesaj);
    InstantaneuFisier::scrie(cale, *stocat);
}

void Mesaje::salveazaRezolvate(const QMap<QString, QDateTime> &rezolvate, const QString &folder)
{
    const QString cale = caleMesajeRezolvate(folder);
    auto blocare = Campanii::blocheaza(cale);
    // A conversation is never unresolved: what the other build resolved since this one read the
    // set stays, and of two moments for one conversation the later covers more of it.
    QMap<QString, QDateTime> toate = citesteRezolvate(folder);
    for (auto it = rezolvate.begin(); it != rezolvate.end(); ++it) {
        const auto stocat = toate.constFind(it.key());
        if (stocat == toate.cend() || *stocat < it.value())
            toate.insert(it.key(), it.value());
    }
    // What the stored map holds that does not decode goes back as it is, unless marked anew. One
    // that cannot be read is replaced, as the page read it as empty.
    Nedecodate::PeChei nedecodate;
    try {
        citesteRezolvateMesaje(cale, nedecodate);
    } catch (const Eroare &) {
    }
    try {
        QByteArray continut;
        if (nedecodate.isEmpty()) {
            QJsonObject o;
            for (auto it = toate.begin(); it != toate.end(); ++it)
                o.insert(it.key(), Timp::textIso(it.value()));
            continut = QJsonDocument(o).toJson(QJsonDocument::Compact);
        } else {
            QList<QByteArray> parti;
            const auto membru = [&parti](const QString &cheie, const QByteArray &valoare) {
                parti.append(Nedecodate::compact(cheie) + ':' + valoare);
            };
            Nedecodate::peChei(
                toate, nedecodate,
                [&membru](auto it) { membru(it.key(), Nedecodate::compact(Timp::textIso(it.value()))); }, membru);
            continut = Nedecodate::compacta(parti, '{');
        }
        Fisiere::scrieAtomic(cale, continut);
    } catch (const Eroare &) {
    }
}

void Mesaje::sorteaza(QList<MesajPrivat> &mesaje)
{
    std::stable_sort(mesaje.begin(), mesaje.end(), [](const MesajPrivat &a, const MesajPrivat &b) { return a.data < b.data; });
}

std::optional<QDateTime> Mesaje::ultimulPrimit(const QList<MesajPrivat> &mesaje)
{
    for (auto it = mesaje.crbegin(); it != mesaje.crend(); ++it) {
        if (!it->alNostru)
            return it->data;
    }
    return std::nullopt;
}

// ---- the gathering and its notice ----

QCoro::Task<InstantaneuMesaje> Mesaje::aduce(QUuid idSeif)
{
    InstantaneuMesaje s;
    s.adus = QDateTime::currentDateTimeUtc();
    const QSet<QString> retele = Comentarii::reteleConectate(idSeif);
    // One network after the other, Facebook first.
    qsizetype citite = 0;
    if (retele.contains(QStringLiteral("facebook"))) {
        s.permisiuniFacebook = co_await Conturi::permisiuniFacebook(idSeif);
        co_await citesteReteaMesaje(s, QStringLiteral("facebook"),
                                    [idSeif](std::shared_ptr<CitireRetea> citire) { return aduceMessenger(idSeif, std::move(citire)); });
        ++citite;
    }
    if (retele.contains(QStringLiteral("instagram"))) {
        co_await citesteReteaMesaje(s, QStringLiteral("instagram"),
                                    [idSeif](std::shared_ptr<CitireRetea> citire) { return aduceInstagram(idSeif, std::move(citire)); });
        ++citite;
    }
    InstantaneuFisier::faraMomentDacaToateAuEsuat(s, citite);
    co_return s;
}
