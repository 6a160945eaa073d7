/*
 * Polls the server for the network connections of each business, keeps the latest answers in
 * memory and announces connections that are broken or close to expiry. A refresh takes the
 * businesses one after another; a readable reply replaces that business's map, signals the change
 * and then goes to the announcing step. That step gives each problem a key, skips the keys already
 * stored in the settings and hands the new entries to the notification history. The hourly limit
 * and the expiry window both read the same replaceable clock.
 */
#include "notifications/stareconexiuni.h"

#include "notifications/istoricnotificari.h"
#include "platform/eroare.h"
#include "platform/setari.h"
#include "platform/timp.h"
#include "scheduling/programare.h"
#include "server/demo.h"

#include <cmath>
#include <limits>

namespace {

QString numeReteaConexiune(const QString &raw)
{
    // A network value unknown to the program is shown as the server sent it, so its notice still
    // names something.
    if (const std::optional<Retea> r = reteaDin(raw))
        return nume(*r);
    return raw;
}

// The whole milliseconds of an expiry, or none when the server's number is no moment at all.
std::optional<qint64> msExpirareConexiune(double expiraLa)
{
    // This test has to come first: NaN compares false with both bounds below and would reach the
    // cast.
    if (!std::isfinite(expiraLa))
        return std::nullopt;
    // Fractions are cut toward zero, so 1500.9 becomes 1500.
    const double intreg = std::trunc(expiraLa);
    // 2^63 is exactly representable; anything from there up does not fit.
    if (intreg >= 9223372036854775808.0 || intreg < -9223372036854775808.0)
        return std::nullopt;
    return qint64(intreg);
}

// Made outside the coroutine: the compiler cannot keep literal arrays in a coroutine frame.
QStringList caleStareConexiuni()
{
    return {QStringLiteral("programari"), QStringLiteral("conexiuni")};
}

QByteArray metodaStareConexiuni()
{
    return QByteArrayLiteral("GET");
}

} // namespace

StareConexiuni::StareConexiuni(IstoricNotificari *istoric, bool demo, Ceas ceas, QObject *parinte)
    : QObject(parinte)
    , m_istoric(istoric)
    , m_demo(demo)
    , m_ceas(ceas ? std::move(ceas) : Ceas([] { return QDateTime::currentDateTimeUtc(); }))
{
}

StareConexiuni &StareConexiuni::comun()
{
    static StareConexiuni *stare = new StareConexiuni(nullptr, Demo::esteDemo());
    return *stare;
}

std::optional<ConexiuneServer> StareConexiuni::conexiunea(const QUuid &firma, Retea retea) const
{
    // No value covers two cases: no reply read yet for the business, or a last reply without that
    // network.
    const auto it = m_pe.constFind(firma);
    if (it == m_pe.cend())
        return std::nullopt;
    const auto c = it->constFind(rawValue(retea));
    if (c == it->cend())
        return std::nullopt;
    return *c;
}

QString StareConexiuni::textZiExpirare(const QDateTime &moment)
{
    // The day is taken in local time: with a clock at UTC+2, 5 December 23:30 UTC reads "6
    // decembrie".
    return Timp::localeRomana().toString(moment.toLocalTime().date(), QStringLiteral("d MMMM"));
}

QCoro::Task<> StareConexiuni::reimprospateaza(QList<QPair<QUuid, QString>> firme, bool fortat)
{
    if (m_demo)
        co_return;
    // An unforced call is dropped up to and including 3600 seconds after the last one; at 3601 it
    // goes through. A forced call neither checks nor moves that mark.
    if (!fortat) {
        const QDateTime acum = m_ceas();
        if (m_ultima && m_ultima->secsTo(acum) <= secundeIntreReimprospatari)
            co_return;
        // Set before the first wait, so a second unforced call that arrives while this one is
        // still asking returns at once.
        m_ultima = acum;
    }
    for (qsizetype i = 0; i < firme.size(); ++i) {
        const QUuid firma = firme.at(i).first;
        const QString nume = firme.at(i).second;
        Programare::RaspunsConexiuni raspuns;
        bool citit = false;
        try {
            const QByteArray corp = co_await Programare::cerere(caleStareConexiuni(), metodaStareConexiuni(),
                                                                std::nullopt, firma);
            raspuns = Programare::RaspunsConexiuni::decodeaza(corp);
            citit = true;
        } catch (const Eroare &) {
        } catch (const std::exception &) {
        }
        // A failed request or an unreadable reply leaves the business's last report standing.
        if (!citit)
            continue;
        // The whole map is replaced, so a network missing from the new reply disappears. If a
        // network comes twice, the last one stays here, while the announcing step sees both.
        QMap<QString, ConexiuneServer> harta;
        for (const ConexiuneServer &c : std::as_const(raspuns.conexiuni))
            harta.insert(c.retea, c);
        m_pe.insert(firma, harta);
        emit peSchimbat();
        anunta(raspuns.conexiuni, firma, nume);
    }
}

void StareConexiuni::anunta(const QList<ConexiuneServer> &conexiuni, const QUuid &firma, const QString &numeFirma)
{
    // Read, changed and stored without a pause in between: a forced refresh that runs while the
    // hourly one waits for the server cannot lose the other's keys.
    QStringList anuntate = Setari::instanta().valoare(cheieAnuntate).toStringList();
    QList<IstoricNotificari::Element> noi;
    const QDateTime acum = m_ceas();
    for (const ConexiuneServer &c : conexiuni) {
        const QString numeRetea = numeReteaConexiune(c.retea);
        IstoricNotificari::Element e;
        if (!c.ok) {
            // The entry's id doubles as the key remembered in the settings, so the same id is not
            // announced again while it is stored.
            e.id = IstoricNotificari::idProblema(firma, c.retea, c.problema.value_or(QString()));
            e.tip = IstoricNotificari::Tip::conexiune;
            e.titlu = numeRetea + QStringLiteral(" nu mai merge · ") + numeFirma;
            e.corp = c.problema.value_or(QStringLiteral("Conectează din nou din Setări → Rețele."))
                     + QStringLiteral(" Până atunci, postările nu pleacă pe ") + numeRetea + QLatin1Char('.');
        } else if (c.expiraLa) {
            const std::optional<qint64> ms = msExpirareConexiune(*c.expiraLa);
            if (!ms)
                continue;
            const QDateTime expira = Timp::dinMilisecunde(*ms);
            // The limit is 604800 seconds: an expiry 604799 seconds away is announced, one exactly
            // 604800 away is not. A moment already past gives a negative difference and is
            // announced too.
            if (acum.secsTo(expira) >= secundeExpirareAnuntata)
                continue;
            e.id = IstoricNotificari::idExpira(firma, c.retea, *ms);
            e.tip = IstoricNotificari::Tip::expira;
            e.titlu = numeRetea + QStringLiteral(" expiră pe ") + textZiExpirare(expira) + QStringLiteral(" · ")
                      + numeFirma;
            e.corp = QStringLiteral("Conectează din nou din Setări → Rețele, ca postările să plece și după această dată.");
        } else {
            continue;
        }
        // The list grows inside this loop, so a key that comes twice in one reply also gives a
        // single notice.
        if (anuntate.contains(e.id))
            continue;
        anuntate.append(e.id);
        e.data = acum;
        e.firma = firma;
        e.deschide = QStringLiteral("setari");
        noi << e;
    }
    // In announcement order, the newest kept: a key still in use is never the one dropped.
    if (anuntate.size() > maximChei)
        anuntate = anuntate.mid(anuntate.size() - maximChei);
    // With 303 keys, the cut above has dropped the first three. Storing comes before the entries
    // are handed over, so anything that reacts to them finds the keys in place.
    Setari::instanta().seteaza(cheieAnuntate, anuntate);
    IstoricNotificari &istoric = m_istoric ? *m_istoric : IstoricNotificari::comun();
    for (const IstoricNotificari::Element &e : std::as_const(noi))
        istoric.noteaza(e, true);
}

#include "moc_stareconexiuni.cpp"
