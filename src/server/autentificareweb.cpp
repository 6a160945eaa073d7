/*
 * Runs a sign-in that happens in the system browser and ends when a callback address reaches the
 * application. The free functions make the random verifier, its challenge and the state, and read
 * the callback's query. `autentifica` registers its object as the one waiting flow, opens the
 * browser and suspends until `terminat`; `livreaza` finds that flow through the shared pointer and
 * ends it when scheme and state match. Delivery, cancellation and replacement by a newer flow all
 * go through `termina`.
 */
#include "server/autentificareweb.h"

#include "platform/aplicatie.h"
#include "platform/browser.h"
#include "platform/eroare.h"
#include "platform/instantaunica.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <qcoro/qcorosignal.h>

namespace {

QString base64url(const QByteArray &octeti)
{
    return QString::fromLatin1(octeti.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// A guarded pointer: it turns null by itself when the waiting object is destroyed.
QPointer<FereastraWeb> &fluxInAsteptare()
{
    static QPointer<FereastraWeb> f;
    return f;
}

FereastraWeb::Deschizator &deschizator()
{
    static FereastraWeb::Deschizator d = &Browser::deschide;
    return d;
}

// Empty until views set a factory; a flow then waits without a dialog.
FereastraWeb::FabricaDialog &fabricaDialog()
{
    static FereastraWeb::FabricaDialog f;
    return f;
}

} // namespace

QString AutentificareWeb::schemaCallback()
{
    return QStringLiteral("corvalinasocial");
}

QString AutentificareWeb::verificatorNou()
{
    // The generator fills whole 32-bit words, so the size must stay a multiple of four; 32 bytes
    // are eight words.
    QByteArray octeti(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(octeti.data()),
                                         reinterpret_cast<quint32 *>(octeti.data() + octeti.size()));
    return base64url(octeti);
}

namespace {
// Base64url never holds a dot, so the mark cannot be mistaken for part of the random value.
const QLatin1String marcaStareLucru(".lucru");
} // namespace

QString AutentificareWeb::stareNoua()
{
    const QString stare = verificatorNou();
    return Aplicatie::esteIdentificatorLucru(Aplicatie::identificator()) ? stare + marcaStareLucru : stare;
}

QString AutentificareWeb::identificatorCerut(const QUrl &callback)
{
    // A callback without a state reads as an empty text, which lacks the mark, so it counts as the
    // base build's.
    const QString stare = valoriCallback(callback).value(QStringLiteral("stare"));
    return stare.endsWith(marcaStareLucru) ? Aplicatie::identificatorDeBaza() + marcaStareLucru : Aplicatie::identificatorDeBaza();
}

bool AutentificareWeb::predaBuilduluiCareACerut(const QUrl &callback)
{
    if (callback.isEmpty() || callback.scheme() != schemaCallback())
        return false;
    const QString cerut = identificatorCerut(callback);
    if (cerut == Aplicatie::identificator())
        return false;
    InstantaUnica(cerut).trimiteInstanteiPornite(callback);
    return true;
}

QString AutentificareWeb::provocare(const QString &verificator)
{
    // The hash covers the verifier's text, not the 32 bytes behind it, because the text is what is
    // later sent for comparison.
    return base64url(QCryptographicHash::hash(verificator.toUtf8(), QCryptographicHash::Sha256));
}

QHash<QString, QString> AutentificareWeb::valoriCallback(const QUrl &adresa)
{
    QHash<QString, QString> valori;
    if (!adresa.isValid() || !adresa.hasQuery())
        return valori;
    // Split by hand: "+" must stay "+", and an item without "=" is a name with an empty value.
    for (const QString &element : adresa.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
        if (element.isEmpty())
            continue;
        // Splitting comes before decoding, so an encoded "&" or "=" stays inside its value. Only
        // the first "=" separates: `a=b=c` gives `a` the value `b=c`.
        const qsizetype egal = element.indexOf(QLatin1Char('='));
        const QString nume = QUrl::fromPercentEncoding(element.left(egal < 0 ? element.size() : egal).toLatin1());
        const QString valoare = egal < 0 ? QString() : QUrl::fromPercentEncoding(element.mid(egal + 1).toLatin1());
        if (!valori.contains(nume))
            valori.insert(nume, valoare);
    }
    return valori;
}

FereastraWeb::FereastraWeb(QObject *parinte)
    : QObject(parinte)
{
}

FereastraWeb::~FereastraWeb()
{
    // The comparison keeps a replaced object from clearing the registration of a newer flow.
    if (fluxInAsteptare() == this)
        fluxInAsteptare() = nullptr;
}

void FereastraWeb::seteazaDeschizator(Deschizator d)
{
    deschizator() = std::move(d);
}

void FereastraWeb::seteazaFabricaDialog(FabricaDialog f)
{
    fabricaDialog() = std::move(f);
}

QCoro::Task<QUrl> FereastraWeb::autentifica(QUrl start, QString stare, bool, Texte texte)
{
    // One flow at a time: an older one still waiting ends as cancelled.
    if (FereastraWeb *vechi = fluxInAsteptare())
        vechi->termina(std::nullopt);

    m_stare = stare;
    m_rezultat.reset();
    m_asteapta = true;
    fluxInAsteptare() = this;

    // Nobody waits on the signal yet, so a failed start undoes the registration directly and
    // throws.
    if (!deschizator()(start)) {
        m_asteapta = false;
        fluxInAsteptare() = nullptr;
        throw EroareConexiune(texte.esecPornire);
    }
    if (fabricaDialog()) {
        m_dialog = fabricaDialog()();
        if (m_dialog) {
            // The dialog's callback may run after this object is gone; the guarded pointer then
            // makes it do nothing.
            QPointer<FereastraWeb> eu(this);
            m_dialog->arata(texte.asteptare, [eu] {
                if (eu)
                    eu->anuleaza();
            });
        }
    }

    // If the flow has already ended, its signal has been emitted and waiting for it would hang, so
    // the flag decides.
    if (m_asteapta)
        co_await qCoro(this, &FereastraWeb::terminat);

    // No value means cancelled, while an empty address means the flow ended without a result.
    if (!m_rezultat)
        throw Anulare();
    if (m_rezultat->isEmpty())
        throw EroareConexiune(texte.rezultatGol);
    co_return *m_rezultat;
}

void FereastraWeb::anuleaza()
{
    if (m_asteapta)
        termina(std::nullopt);
}

void FereastraWeb::termina(std::optional<QUrl> adresa)
{
    if (!m_asteapta)
        return;
    // The flag falls first, so a cancel triggered by closing the dialog returns at once instead of
    // ending the flow twice.
    m_asteapta = false;
    m_stare.clear();
    if (fluxInAsteptare() == this)
        fluxInAsteptare() = nullptr;
    m_rezultat = std::move(adresa);
    if (m_dialog) {
        m_dialog->inchide();
        m_dialog.reset();
    }
    // Emitted last, because it can resume `autentifica`, which reads the result straight away.
    emit terminat();
}

bool FereastraWeb::livreaza(const QUrl &adresa)
{
    FereastraWeb *flux = fluxInAsteptare();
    if (!flux || !flux->m_asteapta)
        return false;
    if (adresa.scheme() != AutentificareWeb::schemaCallback())
        return false;
    const auto valori = AutentificareWeb::valoriCallback(adresa);
    // A missing state is refused even if the flow's own state is empty. A mismatch leaves the flow
    // waiting for the right callback.
    if (!valori.contains(QStringLiteral("stare")) || valori.value(QStringLiteral("stare")) != flux->m_stare)
        return false;
    flux->termina(adresa);
    return true;
}

#include "moc_autentificareweb.cpp"
