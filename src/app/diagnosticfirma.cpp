/*
 * Turns four session-bus signals into diagnostic reads of the business shown. Each slot unpacks
 * the map of its message and hands it to trateaza, which checks the business, the build and the
 * folder, bounds the requested days and starts the matching entry of the shared operatii() table.
 * Listening begins in a deferred call made by the constructor, so asculta() is false until then.
 * Signals are matched by interface and member, from any sender and any object path.
 */
#include "app/diagnosticfirma.h"

#include "model/firma.h"
#include "model/foldere.h"
#include "platform/amanare.h"
#include "platform/aplicatie.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QLocale>
#include <QRegularExpression>
#include <QVariant>
#include <cmath>

DiagnosticFirma::Operatii &DiagnosticFirma::operatii()
{
    static Operatii o;
    return o;
}

QString DiagnosticFirma::sufix(Cerere cerere)
{
    switch (cerere) {
    case Cerere::statistici:
        return QStringLiteral(".diagnostic-statistici");
    case Cerere::postari:
        return QStringLiteral(".diagnostic-postari");
    case Cerere::oreOnline:
        return QStringLiteral(".diagnostic-ore-online");
    case Cerere::comentarii:
        break;
    }
    return QStringLiteral(".diagnostic-comentarii");
}

QString DiagnosticFirma::interfata()
{
    return Aplicatie::identificatorDeBaza();
}

QString DiagnosticFirma::membru(Cerere cerere)
{
    // mid(1) drops the leading dot, so ".diagnostic-ore-online" becomes "diagnostic_ore_online".
    return sufix(cerere).mid(1).replace(QLatin1Char('-'), QLatin1Char('_'));
}

// "7" gives 7, "99999" gives 3650 and "-5000" gives -3650, while "7.5" gives 30. Digits too many
// for 64 bits also give 30, not the limit.
int DiagnosticFirma::zileStatistici(const std::optional<QString> &text)
{
    static const QRegularExpression intreg(QStringLiteral("^[+-]?[0-9]+$"));
    if (!text || !intreg.match(*text).hasMatch())
        return 30;
    bool bun = false;
    const qlonglong zile = QLocale::c().toLongLong(*text, &bun);
    if (!bun)
        return 30; // overflows
    return int(std::clamp<qlonglong>(zile, -limitaZile, limitaZile));
}

std::optional<double> DiagnosticFirma::zileComentarii(const std::optional<QString> &text)
{
    // Words that a number parser may accept, such as "nan" or "inf", do not get past this pattern;
    // "2.5", ".5" and "1e3" do.
    static const QRegularExpression numar(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!text || !numar.match(*text).hasMatch())
        return std::nullopt;
    bool bun = false;
    const double zile = QLocale::c().toDouble(*text, &bun);
    // A number too large for a double reads as infinite: bounded like any other large one.
    if (std::isnan(zile))
        return std::nullopt;
    // Overflow clears bun as well, so an infinite result is let through to the clamp: "1e999" ends
    // as 3650 and "-1e999" as -3650.
    if (!bun && !std::isinf(zile))
        return std::nullopt;
    return std::clamp(zile, double(-limitaZile), double(limitaZile));
}

DiagnosticFirma::DiagnosticFirma(std::function<Firma *()> firma, bool demo, QObject *parinte)
    : QObject(parinte)
    , m_firma(std::move(firma))
    , m_demo(demo)
{
    // At a launch the session bus is still being reached on another thread: the page listens once
    // the window is on screen instead of waiting for it.
    Amanare::laLansareDupaPictare(this, [this] { incepeAscultarea(); });
}

void DiagnosticFirma::incepeAscultarea()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString i = interfata();
    m_asculta = bus.connect(QString(), QString(), i, membru(Cerere::statistici), this, SLOT(laStatistici(QDBusMessage)));
    // The connect call stands before && so that it runs even when an earlier one failed. m_asculta
    // ends true only if all four succeeded.
    m_asculta = bus.connect(QString(), QString(), i, membru(Cerere::postari), this, SLOT(laPostari(QDBusMessage))) && m_asculta;
    m_asculta = bus.connect(QString(), QString(), i, membru(Cerere::oreOnline), this, SLOT(laOreOnline(QDBusMessage)))
                && m_asculta;
    m_asculta = bus.connect(QString(), QString(), i, membru(Cerere::comentarii), this, SLOT(laComentarii(QDBusMessage)))
                && m_asculta;
}

// An empty result does not stop the request: trateaza then treats it as one without "zile".
std::optional<QMap<QString, QString>> DiagnosticFirma::informatiiDin(const QDBusMessage &mesaj)
{
    const QList<QVariant> argumente = mesaj.arguments();
    // Qt delivers a map as a QDBusArgument still to be decoded, while a plain text or number
    // arrives as its own type and is refused here.
    if (argumente.isEmpty() || !argumente.first().canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = argumente.first().value<QDBusArgument>();
    // Only a map whose keys and values are all texts counts.
    if (arg.currentType() != QDBusArgument::MapType || arg.currentSignature() != QLatin1String("a{ss}"))
        return std::nullopt;
    QMap<QString, QString> texte;
    arg >> texte;
    return texte;
}

void DiagnosticFirma::laStatistici(const QDBusMessage &mesaj)
{
    trateaza(Cerere::statistici, informatiiDin(mesaj));
}

void DiagnosticFirma::laPostari(const QDBusMessage &mesaj)
{
    trateaza(Cerere::postari, informatiiDin(mesaj));
}

void DiagnosticFirma::laOreOnline(const QDBusMessage &mesaj)
{
    trateaza(Cerere::oreOnline, informatiiDin(mesaj));
}

void DiagnosticFirma::laComentarii(const QDBusMessage &mesaj)
{
    trateaza(Cerere::comentarii, informatiiDin(mesaj));
}

void DiagnosticFirma::trateaza(Cerere cerere, const std::optional<QMap<QString, QString>> &informatii)
{
    Firma *firma = m_firma ? m_firma() : nullptr;
    if (!firma)
        return;
    // The demo build reads its statistics from demo data; nothing else runs there.
    if (m_demo && cerere != Cerere::statistici)
        return;
    // Posts and comments need the working folder; statistics and online hours also run without one
    // and are then passed none.
    const std::optional<QString> folder = Foldere::folderFirma(*firma);
    if ((cerere == Cerere::postari || cerere == Cerere::comentarii) && !folder)
        return;
    const std::optional<QString> zileText =
        informatii && informatii->contains(QStringLiteral("zile")) ? std::optional(informatii->value(QStringLiteral("zile")))
                                                                   : std::nullopt;
    // Stays none for posts and online hours even when the request names a number of days.
    std::optional<QString> zile;
    const Operatii &o = operatii();
    Operatie operatie;
    switch (cerere) {
    case Cerere::statistici:
        operatie = o.statistici;
        zile = QString::number(zileStatistici(zileText));
        break;
    case Cerere::postari:
        operatie = o.postari;
        break;
    case Cerere::oreOnline:
        operatie = o.oreOnline;
        break;
    case Cerere::comentarii:
        operatie = o.comentarii;
        if (const std::optional<double> z = zileComentarii(zileText))
            zile = QString::number(*z, 'g', 17);
        break;
    }
    if (!operatie)
        return;
    // A run goes on to its end even when the page goes away or shows another business.
    operatie(firma->idSeif(), folder, zile);
}

#include "moc_diagnosticfirma.cpp"
