#include "engagement/mesaje.h"

#include "engagement/comentarii.h"
#include "engagement/instantaneufisier.h"
#include "model/campanii.h"
#include "notifications/istoricnotificari.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "platform/timp.h"
#include "server/conturimeta.h"
#include "server/demo.h"
#include "server/grafeme.h"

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

// The readings of one network, folded into the snapshot; a failure leaves its text instead.
template<typename Cititor>
QCoro::Task<> citesteReteaMesaje(InstantaneuMesaje &s, const QString &retea, Cititor cititor)
{
    std::exception_ptr eroare;
    try {
        const QList<ConversatiePrivata> lista = co_await cititor();
        for (const ConversatiePrivata &c : lista)
            s.conversatii.insert(c.cheie(), c);
        co_return;
    } catch (...) {
        eroare = std::current_exception();
    }
    s.erori.insert(retea, textEroareMesaje(eroare));
}

std::optional<QDateTime> ultimulPrimitVechi(const InstantaneuMesaje &vechi, const QString &cheie)
{
    const auto gasit = vechi.conversatii.constFind(cheie);
    return gasit == vechi.conversatii.constEnd() ? std::nullopt : gasit->ultimulPrimit;
}

} // namespace

// ---- the caches ----

InstantaneuMesaje Mesaje::citeste(const QString &folder)
{
    return InstantaneuFisier::citestePastrat<InstantaneuMesaje>(caleMesaje(folder), &InstantaneuFisier::citeste<InstantaneuMesaje>)
        .value_or(InstantaneuMesaje{});
}

QMap<QString, QDateTime> Mesaje::citesteRezolvate(const QString &folder)
{
    QMap<QString, QDateTime> rezolvate;
    try {
        const auto date = Fisiere::citeste(caleMesajeRezolvate(folder));
        if (!date)
            return rezolvate;
        const QJsonDocument doc = QJsonDocument::fromJson(*date);
        if (!doc.isObject())
            return rezolvate;
        const QJsonObject o = doc.object();
        for (auto it = o.begin(); it != o.end(); ++it) {
            const auto m = it.value().isString() ? Timp::dinIsoStrict(it.value().toString()) : std::nullopt;
            if (!m)
                return {};
            rezolvate.insert(it.key(), *m);
        }
    } catch (const Eroare &) {
        return {};
    }
    return rezolvate;
}

void Mesaje::salveaza(const InstantaneuMesaje &proaspat, const QString &folder)
{
    const QString cale = caleMesaje(folder);
    // The daily pass, the messages view and the reply command file all rewrite this file, and a
    // reply may be stored between a gathering's start and its merge: one read-merge-write at a
    // time, with nothing awaited inside.
    auto blocare = Campanii::blocheaza(cale);
    InstantaneuMesaje imbinat = proaspat;
    if (!proaspat.erori.isEmpty()) {
        const InstantaneuMesaje stocat = InstantaneuFisier::citeste<InstantaneuMesaje>(cale).value_or(InstantaneuMesaje{});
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
    QJsonObject o;
    for (auto it = rezolvate.begin(); it != rezolvate.end(); ++it)
        o.insert(it.key(), Timp::textIso(it.value()));
    const QString cale = caleMesajeRezolvate(folder);
    auto blocare = Campanii::blocheaza(cale);
    try {
        Fisiere::scrieAtomic(cale, QJsonDocument(o).toJson(QJsonDocument::Compact));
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
    if (retele.contains(QStringLiteral("facebook"))) {
        s.permisiuniFacebook = co_await Conturi::permisiuniFacebook(idSeif);
        co_await citesteReteaMesaje(s, QStringLiteral("facebook"), [idSeif] { return aduceMessenger(idSeif); });
    }
    if (retele.contains(QStringLiteral("instagram")))
        co_await citesteReteaMesaje(s, QStringLiteral("instagram"), [idSeif] { return aduceInstagram(idSeif); });
    co_return s;
}

std::optional<Mesaje::Anunt> Mesaje::anuntNou(const InstantaneuMesaje &vechi, const InstantaneuMesaje &proaspat,
                                              const QMap<QString, QDateTime> &rezolvate, const QUuid &firma,
                                              const QDateTime &acum)
{
    const QDateTime inceput = acum.addSecs(-86400);
    QList<ConversatiePrivata> noi;
    for (const ConversatiePrivata &c : proaspat.conversatii) {
        if (!c.asteaptaRaspuns() || !c.ultimulPrimit || *c.ultimulPrimit <= inceput)
            continue;
        const auto rezolvata = rezolvate.constFind(c.cheie());
        if (rezolvata != rezolvate.constEnd() && !(*rezolvata < *c.ultimulPrimit))
            continue;
        const std::optional<QDateTime> inainte = ultimulPrimitVechi(vechi, c.cheie());
        if (inainte && !(*inainte < *c.ultimulPrimit))
            continue;
        noi.append(c);
    }
    if (noi.isEmpty())
        return std::nullopt;
    // Every kept conversation has its moment.
    std::stable_sort(noi.begin(), noi.end(), [](const ConversatiePrivata &a, const ConversatiePrivata &b) {
        return *a.ultimulPrimit > *b.ultimulPrimit;
    });

    const ConversatiePrivata &prima = noi.constFirst();
    const MesajPrivat &ultimul = prima.mesaje.constLast();
    const QString text = ultimul.text.isEmpty() ? QStringLiteral("atașament") : ultimul.text;

    Anunt a;
    a.id = IstoricNotificari::idMesaj(ultimul.id);
    a.data = acum;
    a.firma = firma;
    a.deschide = QStringLiteral("mesaje");
    if (noi.size() == 1) {
        a.titlu = QStringLiteral("Mesaj nou de la ") + prima.interlocutor;
        a.corp = QStringLiteral("Pe ")
                 + (prima.retea == QLatin1String("facebook") ? QStringLiteral("Messenger") : QStringLiteral("Instagram"))
                 + QStringLiteral(": „") + Grafeme::primele(text, 120) + QStringLiteral("”");
    } else {
        a.titlu = QString::number(noi.size()) + QStringLiteral(" mesaje noi");
        a.corp = QStringLiteral("Ultimul, de la ") + prima.interlocutor + QStringLiteral(": „")
                 + Grafeme::primele(text, 100) + QStringLiteral("”");
    }
    return a;
}

void Mesaje::noteaza(const Anunt &anunt, IstoricNotificari &istoric, const QDateTime &acum)
{
    IstoricNotificari::Element e;
    e.id = anunt.id;
    e.data = acum;
    e.tip = IstoricNotificari::Tip::info;
    e.titlu = anunt.titlu;
    // The centre escapes the body for a desktop that reads markup: a stranger's "<b>" stays text.
    e.corp = anunt.corp;
    e.firma = anunt.firma;
    e.deschide = anunt.deschide;
    istoric.noteaza(e, true);
}

QCoro::Task<> Mesaje::actualizeaza(QUuid idSeif, QString folder)
{
    if (Demo::esteDemo())
        co_return;
    const QSet<QString> retele = Comentarii::reteleConectate(idSeif);
    if (!retele.contains(QStringLiteral("facebook")) && !retele.contains(QStringLiteral("instagram")))
        co_return;
    // Read before the new snapshot is written: what is new is judged against the previous pass.
    const InstantaneuMesaje vechi = citeste(folder);
    const InstantaneuMesaje proaspat = co_await aduce(idSeif);
    salveaza(proaspat, folder);
    if (!vechi.adus)
        co_return;
    const QDateTime acum = QDateTime::currentDateTimeUtc();
    // This coroutine resumes on the GUI thread, which is the only one that touches the centre.
    if (const std::optional<Anunt> anunt = anuntNou(vechi, proaspat, citesteRezolvate(folder), idSeif, acum))
        noteaza(*anunt, IstoricNotificari::comun(), acum);
}
