// The demo build's way of putting the calendar into a chosen state from outside: three settings
// read when the screen comes into view, and the demo command's keys.
#include "calendar/starecalendar.h"

#include "platform/setari.h"
#include "platform/timp.h"
#include "scheduling/programarepostare.h"

#include <QFileInfo>
#include <QPointer>

namespace {

const QString cheieDemoCampanieNoua = QStringLiteral("demoCampanieNoua");
const QString cheieDemoCreeazaCampanie = QStringLiteral("demoCreeazaCampanie");
const QString cheieDemoZi = QStringLiteral("demoZi");

std::optional<QDate> ziDemoCalendar(const QString &text)
{
    return Timp::ziDinText(text);
}

} // namespace

// The first campaign of exactly this name wins. No match gives no folder, which laComandaDemo()
// passes on as an empty selection.
std::optional<QString> StareCalendar::folderCampaniei(const QString &nume) const
{
    for (const Campanie &c : m_stare->campanii()) {
        if (c.nume == nume)
            return c.folder;
    }
    return std::nullopt;
}

QCoro::Task<> StareCalendar::laAparitieDemo()
{
    if (!m_demo)
        co_return;
    // The screen can be destroyed during a wait, so after each co_await this guard is tested
    // before the state is touched again.
    QPointer<StareCalendar> viu(this);
    Setari &setari = Setari::instanta();
    if (setari.contine(cheieDemoCampanieNoua)) {
        // Removed before acting, so the setting works once and not at every appearance.
        setari.sterge(cheieDemoCampanieNoua);
        setCampanieNoua(true);
    }
    const QString numeNou = setari.text(cheieDemoCreeazaCampanie);
    if (setari.contine(cheieDemoCreeazaCampanie)) {
        // Without a working folder the key stays for the next time the calendar is shown.
        if (const auto loc = m_locFirma ? m_locFirma() : std::nullopt) {
            // Removed before the attempt: a creation that throws is not tried again at the next
            // appearance.
            setari.sterge(cheieDemoCreeazaCampanie);
            const CalendarComun &cal = calendarComun();
            const QDate azi = cal.zi(Programare::acum());
            const std::optional<QString> culoare = QStringLiteral("#5B8DEF");
            const QList<Retea> retele{Retea::facebook, Retea::instagram, Retea::googleBusiness};
            std::optional<QString> creat;
            try {
                // Runs from tomorrow to two weeks from today: seen on 1 March, that is 2 March to
                // 15 March.
                creat = creeazaCampanie(*loc, numeNou, std::nullopt, culoare, cal.inceputulZilei(azi.addDays(1)),
                                        cal.inceputulZilei(azi.addDays(14)), QSet<int>{2, 4, 6},
                                        QStringLiteral("10:00"), retele);
            } catch (...) {
                // A failed creation is silent in the demo.
            }
            if (creat) {
                const QString numeFirma = m_numeFirma;
                // The list has to be read again before the new campaign can be looked up in it.
                co_await m_stare->incarca(numeFirma);
                if (!viu)
                    co_return;
                const QString numeFolder = QFileInfo(*creat).fileName();
                std::optional<QString> gasita;
                for (const Campanie &c : viu->m_stare->campanii()) {
                    // Compared by the last part of the path, so a different spelling of the parent
                    // folders does not matter. Without a match, setDeschisa() gets no folder.
                    if (QFileInfo(c.folder).fileName() == numeFolder) {
                        gasita = c.folder;
                        break;
                    }
                }
                viu->setDeschisa(gasita);
            }
        }
    }
    // This key is not removed, so the day is set again each time the calendar appears. `viu` still
    // holds here: either nothing was awaited or it was checked after the wait.
    if (const auto zi = ziDemoCalendar(Setari::instanta().text(cheieDemoZi))) {
        viu->setZi(*zi);
        // The month is told by its first day: 17 May gives 1 May.
        viu->setLuna(QDate(zi->year(), zi->month(), 1));
    }
}

// The command is taken by value because it is read after the waits, when the caller's map may be
// gone. The keys are handled in the order below, not the map's, so `campanie` sets the choice
// after `vedere` has cleared it.
QCoro::Task<> StareCalendar::laComandaDemo(QMap<QString, QString> comanda)
{
    if (!m_demo)
        co_return;
    QPointer<StareCalendar> viu(this);
    if (comanda.contains(QStringLiteral("vedere"))) {
        setAleasa(std::nullopt);
        setVedere(comanda.value(QStringLiteral("vedere")));
    }
    // Any value other than `deschide` turns it off.
    if (comanda.contains(QStringLiteral("campanieNoua")))
        setCampanieNoua(comanda.value(QStringLiteral("campanieNoua")) == u"deschide");
    // Each of the campaign keys names a campaign of the list as it is now on disk.
    const QString numeFirma = m_numeFirma;
    if (comanda.contains(QStringLiteral("toata"))) {
        co_await viu->m_stare->incarca(numeFirma);
        if (!viu)
            co_return;
        viu->setDeschisa(viu->folderCampaniei(comanda.value(QStringLiteral("toata"))));
    }
    if (comanda.contains(QStringLiteral("filtru"))) {
        co_await viu->m_stare->incarca(numeFirma);
        if (!viu)
            co_return;
        viu->setFiltru(viu->folderCampaniei(comanda.value(QStringLiteral("filtru"))));
    }
    if (comanda.contains(QStringLiteral("zi"))) {
        if (const auto zi = ziDemoCalendar(comanda.value(QStringLiteral("zi")))) {
            viu->setZi(*zi);
            viu->setLuna(QDate(zi->year(), zi->month(), 1));
        }
    }
    if (comanda.contains(QStringLiteral("campanie"))) {
        co_await viu->m_stare->incarca(numeFirma);
        if (!viu)
            co_return;
        const auto folder = viu->folderCampaniei(comanda.value(QStringLiteral("campanie")));
        viu->setAleasa(folder);
        // `postare` counts only together with a `campanie` that was found; an id no post carries
        // does nothing.
        if (folder && comanda.contains(QStringLiteral("postare"))) {
            const auto c = viu->campania(folder);
            const QString id = comanda.value(QStringLiteral("postare"));
            for (const PostareCampanie &p : c->postari) {
                if (p.id == id) {
                    if (viu->m_carlige.deschide)
                        viu->m_carlige.deschide(p, *c);
                    break;
                }
            }
        }
    }
}
