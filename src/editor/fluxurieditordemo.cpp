#include "editor/fluxurieditor.h"
#include "editor/schitapostare.h"
#include "model/firma.h"
#include "platform/amanare.h"
#include "platform/setari.h"
#include "platform/timp.h"
#include "scheduling/programarepostare.h"
#include "server/comandademo.h"
#include "server/demo.h"

#include <QLocale>

#include <algorithm>

// The demo build can be steered while the editor is on screen: a command on the session bus, and
// three one-shot steps, each set up by a settings key holding a media file's path. Nothing of it
// acts outside the demo build.

namespace {

// Reads and removes a demo step's key, so each setting of it runs the step once.
std::optional<QString> iaCheiaPasuluiDemo(const QString &cheie)
{
    if (!Demo::esteDemo())
        return std::nullopt;
    Setari &setari = Setari::instanta();
    if (!setari.contine(cheie))
        return std::nullopt;
    const QString cale = setari.text(cheie);
    setari.sterge(cheie);
    return cale;
}

bool areZiGoalaDemo(const Campanie &campanie)
{
    return std::any_of(campanie.postari.cbegin(), campanie.postari.cend(),
                       [](const PostareCampanie &p) { return p.eGoala(); });
}

} // namespace

void FluxuriEditor::laAratare()
{
    if (!m_comandaDemo)
        m_comandaDemo = connect(&ComandaDemo::instanta(), &ComandaDemo::primita, this, &FluxuriEditor::laComandaDemo);
    pasDemoCompleteaza();
    pasDemoInCampanie();
    pasDemoProgrameaza();
}

void FluxuriEditor::laAscundere()
{
    disconnect(m_comandaDemo);
    m_comandaDemo = {};
    grabestePasiiDemo();
}

void FluxuriEditor::laComandaDemo(const QMap<QString, QString> &comanda)
{
    if (!Demo::esteDemo() || comanda.isEmpty())
        return;
    // In this order, so one command can start a post, set its mode, choose a campaign (which
    // proposes a moment) and then set the exact moment.
    const QString deschide = QStringLiteral("deschide");
    if (comanda.contains(QStringLiteral("confirmare")))
        emit confirmareCeruta(comanda.value(QStringLiteral("confirmare")) == deschide);
    if (comanda.contains(QStringLiteral("biblioteca")))
        emit bibliotecaCeruta(comanda.value(QStringLiteral("biblioteca")) == deschide);
    if (comanda.contains(QStringLiteral("postareNoua")))
        m_schita.reseteaza();
    if (comanda.contains(QStringLiteral("faraCampanie")))
        m_schita.setDinCampanie(std::nullopt);
    if (const auto mod = modPublicareDin(comanda.value(QStringLiteral("mod"))))
        m_schita.setMod(*mod);
    std::optional<QDateTime> cand;
    if (comanda.contains(QStringLiteral("ora"))) {
        const QDateTime citita = QLocale().toDateTime(comanda.value(QStringLiteral("ora")), QStringLiteral("yyyy-MM-dd HH:mm"));
        if (citita.isValid())
            cand = citita;
    }
    if (!comanda.contains(QStringLiteral("campanieAleasa"))) {
        if (cand)
            m_schita.setCand(*cand);
        return;
    }
    // The exact moment comes after the moment that choosing the campaign proposes.
    citesteCampaniile([this, nume = comanda.value(QStringLiteral("campanieAleasa")), cand] {
        for (const Campanie &c : campaniiDeAles()) {
            if (c.nume == nume) {
                alegeCampania(c);
                break;
            }
        }
        if (cand)
            m_schita.setCand(*cand);
    });
}

void FluxuriEditor::pasDemoCompleteaza()
{
    const std::optional<QString> cale = iaCheiaPasuluiDemo(QStringLiteral("demoCompleteaza"));
    if (!cale)
        return;
    [](QPointer<FluxuriEditor> fluxuri, QString cale) -> QCoro::Task<> {
        auto scanare = toateCampaniileInFundal();
        const QList<Campanie> campanii = co_await std::move(scanare);
        if (!fluxuri)
            co_return;
        // The first empty post anywhere, whoever's campaign it is and whether or not it went out.
        for (const Campanie &c : campanii) {
            const auto goala =
                std::find_if(c.postari.cbegin(), c.postari.cend(), [](const PostareCampanie &p) { return p.eGoala(); });
            if (goala == c.postari.cend())
                continue;
            SchitaPostare &schita = fluxuri->m_schita;
            schita.incarcaDinCampanie(*goala, c, fluxuri->m_firma.idSeif());
            schita.adaugaFisier(cale, false, false, {}, std::nullopt);
            schita.schimbaTitlu(QStringLiteral("Prima zi a campaniei"));
            schita.schimbaText(QStringLiteral("Completată în Postări și salvată în campanie."));
            FluxuriEditor *e = fluxuri;
            fluxuri->dupaAsteptareDemo(std::chrono::seconds(3), [e] { e->salveazaInCampanie(false); });
            co_return;
        }
    }(QPointer<FluxuriEditor>(this), *cale);
}

void FluxuriEditor::pasDemoInCampanie()
{
    const std::optional<QString> cale = iaCheiaPasuluiDemo(QStringLiteral("demoInCampanie"));
    if (!cale)
        return;
    m_schita.adaugaFisier(*cale, false, false, {}, std::nullopt);
    m_schita.schimbaTitlu(QStringLiteral("Macarons pentru sărbători"));
    m_schita.schimbaText(QStringLiteral("Pusă în campanie direct din Postări."));
    m_schita.setMod(ModPublicare::campanie);
    citesteCampaniile([this] {
        const QList<Campanie> oferite = campaniiDeAles();
        const auto cuZiGoala = std::find_if(oferite.cbegin(), oferite.cend(), areZiGoalaDemo);
        if (cuZiGoala != oferite.cend())
            alegeCampania(*cuZiGoala);
    });
    // The put waits for the campaigns itself should they come later than the step.
    dupaAsteptareDemo(std::chrono::seconds(12), [this] { puneInCampanie(); });
}

void FluxuriEditor::pasDemoProgrameaza()
{
    const std::optional<QString> cale = iaCheiaPasuluiDemo(QStringLiteral("demoProgrameaza"));
    if (!cale)
        return;
    m_schita.adaugaFisier(*cale, false, false, {}, std::nullopt);
    m_schita.schimbaTitlu(QStringLiteral("Cafeaua de duminică"));
    m_schita.schimbaText(QStringLiteral("Proba programării fără campanie."));
    m_schita.setMod(ModPublicare::programat);
    const QDate maine = calendarComun().zi(Programare::acum().addDays(1));
    if (const std::optional<QDateTime> cand = Timp::momentLocal(maine, QTime(10, 0)))
        m_schita.setCand(*cand);
    dupaAsteptareDemo(std::chrono::seconds(3), [this] { programeaza(); });
}

void FluxuriEditor::dupaAsteptareDemo(std::chrono::milliseconds durata, std::function<void()> actiune)
{
    const quint64 numar = ++m_urmatorulPasDemo;
    m_pasiDemo.insert(numar, std::move(actiune));
    Amanare::dupa(durata, this, [this, numar] {
        if (std::function<void()> actiune = m_pasiDemo.take(numar))
            actiune();
    });
}

void FluxuriEditor::grabestePasiiDemo()
{
    while (!m_pasiDemo.isEmpty()) {
        std::function<void()> actiune = m_pasiDemo.take(m_pasiDemo.firstKey());
        actiune();
    }
}
