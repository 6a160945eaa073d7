/*
 * Compares two gatherings of a business's private conversations and turns what is new into at most
 * one notice for the notification history. A pass reads the stored snapshot, awaits a fresh one,
 * saves it, then compares the two and records the result. Each saved snapshot is the baseline of
 * the next pass, so the old one must be read before the save.
 */
#include "notifications/mesajenoi.h"

#include "engagement/comentarii.h"
#include "notifications/istoricnotificari.h"
#include "server/demo.h"
#include "server/grafeme.h"

#include <algorithm>

namespace {

// None stands both for a conversation the old snapshot lacks and for one with no received message
// yet; the caller treats either as new.
std::optional<QDateTime> ultimulPrimitVechi(const InstantaneuMesaje &vechi, const QString &cheie)
{
    const auto gasit = vechi.conversatii.constFind(cheie);
    return gasit == vechi.conversatii.constEnd() ? std::nullopt : gasit->ultimulPrimit;
}

} // namespace

std::optional<Mesaje::Anunt> Mesaje::anuntNou(const InstantaneuMesaje &vechi, const InstantaneuMesaje &proaspat,
                                              const QMap<QString, QDateTime> &rezolvate, const QUuid &firma,
                                              const QDateTime &acum)
{
    const QDateTime inceput = acum.addSecs(-86400);
    QList<ConversatiePrivata> noi;
    for (const ConversatiePrivata &c : proaspat.conversatii) {
        // The null check must stay ahead of the dereference; the later comparisons and the sort
        // rely on it. A message exactly 86400 seconds old is already out.
        if (!c.asteaptaRaspuns() || !c.ultimulPrimit || *c.ultimulPrimit <= inceput)
            continue;
        const auto rezolvata = rezolvate.constFind(c.cheie());
        // Equal moments count as handled: with a handled moment of 10:00, a message of 10:00 is
        // skipped and one of 10:01 passes.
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
    // The size counts conversations: three messages from one person still take this form, while
    // one each from three people gives "3 mesaje noi".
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
    // The task is not awaited: a QCoro task starts running at the call, and the entry is passed by
    // value, so it outlives this function.
    istoric.noteaza(e, true);
}

// The parameters are taken by value because the coroutine still uses them after its suspension,
// when the caller's own may be gone.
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
    // Without an earlier gathering, every recent unanswered conversation would look new, so the
    // first pass only leaves its baseline, saved just above.
    if (!vechi.adus)
        co_return;
    const QDateTime acum = QDateTime::currentDateTimeUtc();
    // This coroutine resumes on the GUI thread, which is the only one that touches the centre.
    if (const std::optional<Anunt> anunt = anuntNou(vechi, proaspat, citesteRezolvate(folder), idSeif, acum))
        noteaza(*anunt, IstoricNotificari::comun(), acum);
}
