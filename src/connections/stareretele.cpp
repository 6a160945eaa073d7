/*
 * Holds the state behind one business's connections screen and runs the flows that change it.
 * `reincarca` rebuilds the connected set from the vault, then starts a health refresh and an
 * account read per connected network; signing in, disconnecting and changing the business all lead
 * back to it. The flows that wait on the network and then touch the screen keep a QPointer to this
 * object and the vault identifier they began with, so a late result can be told apart from the
 * business now shown. Card order is separate state, loaded and saved through `OrdineRetele`.
 */
#include "connections/stareretele.h"

#include "model/firma.h"
#include "notifications/stareconexiuni.h"
#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "scheduling/programare.h"
#include "server/autentificareweb.h"
#include "server/conexiuneoauth.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/conturigoogle.h"
#include "server/conturimeta.h"
#include "server/conturitiktok.h"
#include "server/demo.h"
#include "server/seif.h"
#include "server/telegram.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

StareRetele::Optiuni StareRetele::optiuniAplicatie()
{
    Optiuni optiuni;
    optiuni.demo = Demo::esteDemo();
    optiuni.lucru = Aplicatie::esteLucru();
    return optiuni;
}

// Reads neither the vault nor the settings: the owner has to call `incarcaOrdinea` and
// `reincarca`. Calling `setFirma` with the same business does not do it, because that returns
// early. Until then no network counts as connected and the cards have their default order.
StareRetele::StareRetele(Firma *firma, Optiuni optiuni, QObject *parinte)
    : QObject(parinte)
    , m_firma(firma)
    , m_optiuni(optiuni)
    , m_conexiune(new ConexiuneOAuth(this))
    , m_ordineManuala(toateRetelele())
{
}

StareRetele::~StareRetele() = default;

QString StareRetele::mesajDeconectare()
{
    return QStringLiteral("Cheia de acces se șterge de pe acest calculator și de pe serverul Corvalina Dezido. "
                          "Postările programate nu mai pleacă pe această rețea până o conectezi din nou.");
}

void StareRetele::setFirma(Firma *firma)
{
    if (m_firma == firma)
        return;
    m_firma = firma;
    // What the discoveries and the page list said belongs to the business they were read for.
    m_probleme.clear();
    m_pagini.clear();
    // A drag in progress and the measured heights describe rows of the previous business; kept,
    // they would shift the swap thresholds here.
    m_tragere = {};
    m_inaltimi.clear();
    incarcaOrdinea();
    reincarca();
}

QUuid StareRetele::idSeif() const
{
    return m_firma ? m_firma->idSeif() : QUuid();
}

bool StareRetele::aceeasiFirma(const QUuid &id) const
{
    // `m_firma` is a QPointer, so it becomes null if the business is destroyed during a wait, and
    // the flow's result is then dropped.
    return m_firma && m_firma->idSeifSalvat() == id;
}

StareConexiuni &StareRetele::stareConexiuni() const
{
    return m_optiuni.stareConexiuni ? *m_optiuni.stareConexiuni : StareConexiuni::comun();
}

bool StareRetele::esteConectabila(Retea retea) const
{
    return OrdineRetele::esteConectabila(retea, m_optiuni.lucru);
}

void StareRetele::puneEroarea(const QString &text)
{
    // Assigned directly instead of through `seteaza`, which stays silent on an equal value: the
    // same error twice in a row has to raise the alert twice.
    m_eroare = text;
    emit schimbat();
    emit eroareAparuta(text);
}

void StareRetele::puneEticheta(Retea retea)
{
    // Emits nothing itself; the callers emit `schimbat` once their other fields are set too.
    if (const auto eticheta = Conturi::numeCont(idSeif(), retea))
        m_conturi.insert(retea, *eticheta);
    else
        m_conturi.remove(retea);
}

void StareRetele::reincarca()
{
    if (!m_firma)
        return;
    const QUuid id = m_firma->idSeif();
    QSet<Retea> conectate;
    for (Retea retea : toateRetelele()) {
        try {
            if (Seif::citeste(id, retea))
                conectate.insert(retea);
        } catch (const std::exception &) {
            // An unreadable record counts as no connection; the card says so without an alert.
        }
    }
    // The set is replaced as a whole after the loop, so a network whose key has gone drops out
    // without separate handling.
    m_conectate = conectate;
    m_conturi.clear();
    for (Retea retea : toateRetelele())
        if (conectate.contains(retea))
            if (const auto eticheta = Conturi::numeCont(id, retea))
                m_conturi.insert(retea, *eticheta);
    if (!conectate.contains(Retea::facebook))
        m_pagini.clear();
    m_profiluriGoogle = conectate.contains(Retea::googleBusiness) ? Conturi::profiluriGoogle(id) : QList<ProfilGoogle>{};
    m_paginiBifate = conectate.contains(Retea::facebook) ? Conturi::paginiFacebook(id) : QList<PaginaPublicare>{};
    emit schimbat();

    // These tasks start at once, run up to their first wait and carry on after the returned task
    // is dropped. The state above is therefore complete and announced before they begin.
    verificaConexiunile(id, m_firma->nume());
    for (Retea retea : toateRetelele())
        if (conectate.contains(retea))
            citesteContul(retea);
}

void StareRetele::comuta(Retea retea)
{
    // While one sign-in is under way, a press on any card is ignored, disconnecting included.
    if (!m_firma || m_inCurs)
        return;
    // Tested before connectability, so a network that has a stored key can be disconnected even
    // when the screen no longer offers it.
    if (m_conectate.contains(retea)) {
        seteaza(m_deDeconectat, retea);
        emit confirmareCeruta(retea);
        return;
    }
    if (!esteConectabila(retea)) {
        seteaza(m_inCurand, retea);
        emit inCurandCerut(retea);
        return;
    }
    // Telegram is connected from its own sheet, so `m_inCurs` stays empty and the other cards
    // remain usable.
    if (retea == Retea::telegram) {
        seteaza(m_telegramDeschis, true);
        emit telegramCerut();
        return;
    }
    // Must be set before the call: `conecteaza` runs at once up to its first wait and clears the
    // field itself, so setting it afterwards could leave it filled and block later presses.
    seteaza(m_inCurs, retea);
    conecteaza(retea);
}

void StareRetele::deconecteaza(Retea retea)
{
    if (!m_firma)
        return;
    const QUuid id = m_firma->idSeif();
    try {
        Seif::sterge(id, retea);
    } catch (const std::exception &e) {
        // The server part is still tried: it is the copy that keeps publishing.
        puneEroarea(textEroare(e));
    }
    // Runs before the server is asked, so the card follows the vault at once. If the deletion
    // above failed, the key is still there and the card stays connected.
    reincarca();
    if (!m_optiuni.demo)
        stergeDePeServer(retea, id);
}

QCoro::Task<> StareRetele::stergeDePeServer(Retea retea, QUuid id)
{
    // The object may be destroyed during the wait, so after it members are reached through this
    // pointer alone.
    QPointer<StareRetele> paza(this);
    try {
        co_await Programare::stergeContul(retea, id);
    } catch (const std::exception &e) {
        if (paza && paza->aceeasiFirma(id))
            paza->puneEroarea(QStringLiteral("Cheia s-a șters de pe calculator, dar nu și de pe server: ") + textEroare(e) +
                              QStringLiteral(" Apasă din nou „Deconectează” mai târziu."));
    }
}

void StareRetele::renunta()
{
    // No session means no sign-in window to cancel. `m_inCurs` is left alone here, because
    // `conecteaza` clears it when its wait ends.
    if (FereastraWeb *sesiune = m_conexiune->sesiune())
        sesiune->anuleaza();
}

QCoro::Task<> StareRetele::conecteaza(Retea retea)
{
    QPointer<StareRetele> paza(this);
    if (!m_firma) {
        seteaza(m_inCurs, std::nullopt);
        co_return;
    }
    // Copied before the first wait, because the screen may show another business, or none, by the
    // time it ends.
    const QUuid id = m_firma->idSeif();
    const QString nume = m_firma->nume();
    bool autorizat = false;
    // A cancelled sign-in raises no alert; like a failed one, it leaves `autorizat` false and
    // still reaches the cleanup at the end.
    try {
        co_await m_conexiune->conecteaza(retea, id);
        autorizat = true;
    } catch (const Anulare &) {
    } catch (const std::exception &e) {
        if (paza && paza->aceeasiFirma(id))
            paza->puneEroarea(textEroare(e));
    }
    if (!paza)
        co_return;
    if (autorizat && Programare::areCheieFirma(id)) {
        // Waited for here, unlike in `reincarca`, so that what the read stores is in place before
        // the accounts are sent. A failed read ends up in `m_probleme` and does not stop the
        // sending.
        co_await citesteContul(retea);
        if (!paza)
            co_return;
        try {
            co_await Programare::trimiteConturile(id);
        } catch (const std::exception &) {
            // The key is already in place on this computer, so a failed upload is reported and the
            // flow continues with the refresh.
            if (paza && paza->aceeasiFirma(id))
                paza->puneEroarea(QStringLiteral("Conexiunea e făcută, dar serverul nu a primit-o încă. Se trimite la "
                                                 "următoarea programare."));
        }
        if (!paza)
            co_return;
        const QList<QPair<QUuid, QString>> firme{qMakePair(id, nume)};
        co_await stareConexiuni().reimprospateaza(firme, true);
        if (!paza)
            co_return;
    }
    // Cleared whichever business is shown now: the field belongs to the whole screen, and leaving
    // it set would keep `comuta` refusing presses.
    seteaza(m_inCurs, std::nullopt);
    reincarca();
}

QCoro::Task<> StareRetele::citesteContul(Retea retea)
{
    QPointer<StareRetele> paza(this);
    if (!m_firma)
        co_return;
    const QUuid id = m_firma->idSeif();
    // The previous problem goes before the new read, so a card does not show an old error while
    // waiting. This happens in the demo too, which stops just below.
    if (m_probleme.remove(retea))
        emit schimbat();
    if (m_optiuni.demo)
        co_return;

    // Filled only by the Facebook case. The second switch can dereference it because a failed read
    // returns before getting there.
    std::optional<QList<PaginaFacebook>> paginiCitite;
    try {
        switch (retea) {
        case Retea::facebook:
            paginiCitite = co_await Conturi::aducePaginiFacebook(id);
            break;
        case Retea::instagram:
            co_await Conturi::aduceContInstagram(id);
            break;
        case Retea::tiktok:
            co_await Conturi::citesteContTikTok(id);
            break;
        case Retea::youtube:
            co_await Conturi::aduceCanalYouTube(id);
            break;
        case Retea::linkedin:
            co_await Conturi::aducePaginaLinkedIn(id);
            break;
        case Retea::googleBusiness:
            co_await Conturi::aduceProfiluriGoogle(id);
            break;
        case Retea::threads:
            co_await Conturi::aduceContThreads(id);
            break;
        case Retea::pinterest:
            co_await Conturi::citesteContPinterest(id);
            break;
        case Retea::telegram:
            co_await Conturi::verificaTelegram(id);
            break;
        // Nothing is read for these networks, so the label set by `reincarca` stays as it is.
        case Retea::x:
        case Retea::bluesky:
        case Retea::mastodon:
            co_return;
        }
    } catch (const std::exception &e) {
        // A failed read becomes a problem on that network's card, not an alert, since `reincarca`
        // may start many reads at once.
        if (paza && paza->aceeasiFirma(id)) {
            paza->m_probleme.insert(retea, textEroare(e));
            // A listing cut at its bounds stored the locations it read before saying so.
            if (retea == Retea::googleBusiness)
                paza->m_profiluriGoogle = Conturi::profiluriGoogle(id);
            emit paza->schimbat();
        }
        co_return;
    }
    // What the network said belongs to the business the read began for; the record was written
    // there, so the screen of another business has nothing to take from it.
    if (!paza || !paza->aceeasiFirma(id))
        co_return;

    // Nothing below waits, so the check above holds to the end and members can be used directly.
    switch (retea) {
    case Retea::facebook:
        // An account without pages raises an alert and leaves the stored pages, the ticked ones
        // and the label untouched.
        if (paginiCitite->isEmpty()) {
            puneEroarea(QStringLiteral("Contul de Facebook conectat nu administrează nicio pagină. Conectează contul "
                                       "care administrează pagina firmei."));
            co_return;
        }
        try {
            Conturi::scriePaginiFacebook(*paginiCitite, id);
        } catch (const std::exception &e) {
            m_probleme.insert(retea, textEroare(e));
            emit schimbat();
            co_return;
        }
        // Read back from storage instead of taken from the listing, because the listing holds
        // another type and the ticks are kept in the record.
        m_paginiBifate = Conturi::paginiFacebook(id);
        puneEticheta(retea);
        m_pagini.clear();
        break;
    case Retea::googleBusiness:
        m_profiluriGoogle = Conturi::profiluriGoogle(id);
        puneEticheta(retea);
        break;
    case Retea::telegram: {
        // The label is shown only if the record can be read and parses as JSON; otherwise it is
        // removed, even though the network still counts as connected.
        bool citibil = true;
        try {
            if (const auto date = Seif::citeste(id, retea)) {
                QJsonParseError eroare;
                QJsonDocument::fromJson(*date, &eroare);
                citibil = eroare.error == QJsonParseError::NoError;
            }
        } catch (const std::exception &) {
            citibil = false;
        }
        if (const auto canal = citibil ? Conturi::numeCanalTelegram(id) : std::nullopt)
            m_conturi.insert(retea, *canal);
        else
            m_conturi.remove(retea);
        break;
    }
    default:
        puneEticheta(retea);
        break;
    }
    emit schimbat();
}

QCoro::Task<> StareRetele::verificaConexiunile(QUuid idSeif, QString nume)
{
    // No member is used after the wait and the arguments are held by value, so this flow needs no
    // guard pointer.
    const QList<QPair<QUuid, QString>> firme{qMakePair(idSeif, nume)};
    co_await stareConexiuni().reimprospateaza(firme, true);
}

void StareRetele::alegePagina(const PaginaFacebook &pagina)
{
    // Stored first: on failure the label and the list of pages stay as they were, so the user can
    // choose again.
    try {
        Conturi::alegePaginaFacebook(pagina, idSeif());
    } catch (const std::exception &e) {
        puneEroarea(textEroare(e));
        return;
    }
    m_conturi.insert(Retea::facebook, pagina.nume);
    m_pagini.clear();
    emit schimbat();
}

void StareRetele::bifeazaPagina(const QString &id, bool bifata)
{
    try {
        Conturi::bifeazaPaginaFacebook(id, bifata, idSeif());
    } catch (const std::exception &e) {
        puneEroarea(textEroare(e));
        return;
    }
    // Read again after storing, so the ticks and the label show what was kept and not what was
    // clicked.
    m_paginiBifate = Conturi::paginiFacebook(idSeif());
    puneEticheta(Retea::facebook);
    emit schimbat();
}

void StareRetele::bifeazaProfil(const QString &id, bool bifat)
{
    try {
        Conturi::bifeazaProfilGoogle(id, bifat, idSeif());
    } catch (const std::exception &e) {
        puneEroarea(textEroare(e));
        return;
    }
    // As with pages, the list comes back from storage; a failed write has already returned,
    // leaving the old ticks on screen.
    m_profiluriGoogle = Conturi::profiluriGoogle(idSeif());
    puneEticheta(Retea::googleBusiness);
    emit schimbat();
}

void StareRetele::alegePanou(const PanouPinterest &panou)
{
    try {
        Conturi::completeazaCheia(QJsonObject{{QStringLiteral("panou"), panou.id}}, idSeif(), Retea::pinterest);
    } catch (const std::exception &) {
        // A board that could not be stored leaves the old one; the menu shows which.
    }
    // Runs after a failed write as well, so the label matches whatever the record now holds.
    puneEticheta(Retea::pinterest);
    emit schimbat();
}

void StareRetele::incarcaOrdinea()
{
    if (!m_firma)
        return;
    const QUuid id = m_firma->idSeif();
    // Assigned directly and not through `schimbaModul`, which would overwrite the stored manual
    // order with the sorted one.
    m_ordine = OrdineRetele::modSalvat(id);
    m_ordineManuala = OrdineRetele::listaSalvata(id);
    emit ordineSchimbata();
    emit schimbat();
}

void StareRetele::schimbaModul(OrdineRetele::Mod nou)
{
    if (!m_firma || nou == m_ordine)
        return;
    const QUuid id = m_firma->idSeif();
    // The order on screen becomes the manual one, so no card jumps at the switch. With A, B, C of
    // which only C is connected, and A and B both connectable, C, A, B is shown and saved,
    // replacing the earlier arrangement. The opposite switch leaves the manual list alone; it
    // still decides the order within each class.
    if (m_ordine == OrdineRetele::Mod::conectateSus && nou == OrdineRetele::Mod::manual) {
        m_ordineManuala = reteleOrdonate(OrdineRetele::Mod::conectateSus);
        OrdineRetele::salveazaLista(m_ordineManuala, id);
    }
    m_ordine = nou;
    OrdineRetele::salveazaMod(nou, id);
    emit ordineSchimbata();
    emit schimbat();
}

QList<Retea> StareRetele::reteleOrdonate(OrdineRetele::Mod mod) const
{
    return OrdineRetele::ordonate(mod, m_ordineManuala, m_conectate, m_optiuni.lucru);
}

void StareRetele::trage(Retea retea, double t)
{
    // The copy tells a swap from a plain movement: `ordineSchimbata` goes out only when the list
    // changed, `schimbat` on each movement because the card's offset changes.
    const QList<Retea> inainte = m_ordineManuala;
    OrdineRetele::trage(m_tragere, m_ordineManuala, retea, t, m_inaltimi);
    if (inainte != m_ordineManuala)
        emit ordineSchimbata();
    emit schimbat();
}

void StareRetele::lasa()
{
    // The order is saved here, once per drag, and not at each swap; until then it exists only in
    // memory.
    OrdineRetele::lasa(m_tragere);
    if (m_firma)
        OrdineRetele::salveazaLista(m_ordineManuala, m_firma->idSeif());
    emit schimbat();
}

void StareRetele::muta(Retea retea, int pas)
{
    // The mode is checked first because `OrdineRetele::muta` changes the list as it answers. In
    // the other mode the screen shows a sorted copy, and a swap in the manual list might not match
    // the move the user sees.
    if (m_ordine != OrdineRetele::Mod::manual || !OrdineRetele::muta(m_ordineManuala, retea, pas))
        return;
    if (m_firma)
        OrdineRetele::salveazaLista(m_ordineManuala, m_firma->idSeif());
    emit ordineSchimbata();
    emit schimbat();
}

#include "moc_stareretele.cpp"
