#include "editor/fluxurieditor.h"
#include "editor/schitapostare.h"
#include "model/firma.h"
#include "platform/text.h"
#include "platform/timp.h"
#include "scheduling/programare.h"
#include "scheduling/programarepostare.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

// The campaign choice of the editor: which campaigns a post can be put into, what choosing one
// proposes, what the chosen day holds, and the start of the put.

QList<Campanie> FluxuriEditor::campaniiDeAles(const QList<Campanie> &campanii, const QString &numeFirma,
                                              const QDate &azi)
{
    const QString cheieFirma = Text::cheieComparare(numeFirma);
    // Years of campaigns name a handful of businesses: each name is folded once, not once per
    // campaign (the folding dominated a refresh of the action column).
    QHash<QString, bool> aFirmei;
    QList<Campanie> oferite;
    for (const Campanie &c : campanii) {
        if (c.sfarsit < azi)
            continue;
        auto firma = aFirmei.constFind(c.firma);
        if (firma == aFirmei.cend())
            firma = aFirmei.insert(c.firma, c.firma.isEmpty() || Text::cheieComparare(c.firma) == cheieFirma);
        // The monthly campaigns that keep posts scheduled straight from the editor are not
        // campaigns the user runs.
        const bool directe = QFileInfo(QDir::cleanPath(c.folder)).fileName().startsWith(QLatin1String("Postari directe"));
        if (*firma && !directe)
            oferite << c;
    }
    return oferite;
}

QList<Campanie> FluxuriEditor::campaniiDeAles() const
{
    const QString firma = m_firma.nume();
    const QDate azi = calendarComun().zi(Programare::acum());
    // The action bar asks at every change of the draft, and years of campaigns take long to go
    // through: they are gone through again only when the campaigns read (a list of another
    // identity), the business's name or the day changed.
    if (!m_oferite || m_oferite->citite.constData() != m_campaniiCitite.constData()
        || m_oferite->citite.size() != m_campaniiCitite.size() || m_oferite->firma != firma || m_oferite->azi != azi)
        m_oferite = CampaniiOferite{m_campaniiCitite, firma, azi, campaniiDeAles(m_campaniiCitite, firma, azi)};
    return m_oferite->oferite;
}

std::optional<Campanie> FluxuriEditor::campaniaAleasa() const
{
    const std::optional<QString> &aleasa = m_schita.campanieAleasa();
    if (!aleasa)
        return std::nullopt;
    for (const Campanie &c : campaniiDeAles()) {
        if (c.folder == *aleasa)
            return c;
    }
    return std::nullopt;
}

std::optional<PostareCampanie> FluxuriEditor::postareaDinZi(const Campanie &campanie, const QDateTime &cand)
{
    const QDate ziua = calendarComun().zi(cand);
    for (const PostareCampanie &p : campanie.postari) {
        if (p.eGoala() && !campanie.postate.contains(p.id) && p.data == ziua)
            return p;
    }
    return std::nullopt;
}

std::optional<PostareCampanie> FluxuriEditor::postareaDinZi(const Campanie &campanie) const
{
    return postareaDinZi(campanie, m_schita.cand());
}

QString FluxuriEditor::textZiCampanie(const Campanie &campanie, const QDateTime &cand)
{
    if (postareaDinZi(campanie, cand))
        return QStringLiteral("Ziua e goală; postarea o completează.");
    const QDate ziua = calendarComun().zi(cand);
    for (const PostareCampanie &p : campanie.postari) {
        if (p.data != ziua)
            continue;
        const QString cine = p.titlu.isEmpty() ? QStringLiteral("o postare") : QStringLiteral("„") + p.titlu + QStringLiteral("”");
        return QStringLiteral("Ziua are deja ") + cine + QStringLiteral("; se adaugă a doua.");
    }
    if (ziua > campanie.sfarsit)
        return QStringLiteral("După sfârșitul campaniei; campania se prelungește.");
    return QStringLiteral("Zi nouă în campanie.");
}

QString FluxuriEditor::textZiCampanie(const Campanie &campanie) const
{
    return textZiCampanie(campanie, m_schita.cand());
}

std::optional<QDateTime> FluxuriEditor::momentPropus(const Campanie &campanie, const QDateTime &acum)
{
    const QDateTime limita = acum.addSecs(300);
    for (const PostareCampanie &p : campanie.postari) {
        if (!p.eGoala() || campanie.postate.contains(p.id))
            continue;
        const QDateTime moment = Programare::momentPostare(p);
        if (moment > limita)
            return moment;
    }
    if (campanie.postari.isEmpty() || !campanie.postari.last().ora)
        return std::nullopt;

    QList<int> numere;
    for (const QString &bucata : campanie.postari.last().ora->split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        bool numar = false;
        const int n = bucata.toInt(&numar, 10);
        if (numar)
            numere << n;
    }
    const int ora = numere.value(0, 10);
    const int minut = numere.value(1, 0);
    // Tomorrow is the day that holds the moment 86,400 seconds from now; around a clock change
    // that is today (a 25-hour day) or the day after the next (a 23-hour one).
    const QDate maine = calendarComun().zi(acum.addSecs(86400));
    const QDate ziua = std::max(campanie.inceput, maine);
    if (const std::optional<QDateTime> moment = Timp::momentLocal(ziua, QTime(ora, minut)))
        return moment;
    return calendarComun().inceputulZilei(ziua);
}

void FluxuriEditor::alegeCampania(const Campanie &campanie)
{
    m_schita.setCampanieAleasa(campanie.folder);
    if (const std::optional<QDateTime> moment = momentPropus(campanie, Programare::acum()))
        m_schita.setCand(*moment);
}

void FluxuriEditor::puneInCampanie()
{
    // One put at a time. Every press is busy from its first line on, before anything is awaited:
    // the campaigns' reading may well be over already, and then nothing would wait long enough
    // for a guard raised later to keep a second press out.
    if (seProgrameaza())
        return;
    // The chosen campaign is looked up in the campaigns being read: the press goes on when they
    // are there.
    if (m_schita.campanieAleasa() && seCitescCampaniile()) {
        m_punereAmanata = true;
        setSeProgrameaza(true);
        setMesajProgramare(std::nullopt);
        dupaCitireaCampaniilor([this] {
            m_punereAmanata = false;
            setSeProgrameaza(false);
            puneInCampanie();
        });
        return;
    }
    const std::optional<Campanie> campanie = campaniaAleasa();
    if (!campanie) {
        setMesajProgramare(QStringLiteral("Alege campania."), true);
        return;
    }
    const InstantaneuPostare instantaneu = m_schita.instantaneu();
    const QList<Retea> retele = inOrdine(m_schita.alese());
    const QDateTime cand = m_schita.cand();
    const std::optional<PostareCampanie> goala = postareaDinZi(*campanie);
    const std::optional<QString> idGoala = goala ? std::optional<QString>(goala->id) : std::nullopt;
    const QUuid idSeif = m_firma.idSeif();
    setSeProgrameaza(true);
    setMesajProgramare(std::nullopt);
    scrieInCampanie(QPointer<FluxuriEditor>(this), instantaneu, retele, *campanie, idGoala, cand, idSeif);
}
