/*
 * Reads and writes a business's opening-screen layout and pictures, and keeps the record of when
 * each business was last opened. Reading goes through folderFirma(), then citeste(),
 * imagineFundal() or imagineSigla(), and falls back to defaults instead of failing. Saving goes
 * the other way: salveaza() prepares the folder, copies pictures through copiazaImagine() and
 * writes the layout last, letting errors reach the caller. Both share the two replaceable folder
 * functions, which are process-wide. The opening times live in one settings map, read by
 * deschideri(), written by noteazaDeschidereaFirmei() and sorted on by
 * firmeDupaUltimaDeschidere().
 */
#include "app/setariecran.h"

#include "model/foldere.h"

#include "model/firma.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/json.h"
#include "platform/setari.h"
#include "platform/text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QLocale>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

namespace {

// The order is the search order of cautaImagine(), and the same list is what copiazaImagine()
// accepts and clears away.
const QStringList extensiiCautate = {"png", "jpg", "jpeg", "svg"};
const QString cheieDeschideri = QStringLiteral("firmeDeschiseLa");
// A layout file is a handful of numbers; anything bigger is not one.
constexpr qint64 limitaLayout = 64 * 1024;
constexpr qint64 limitaImagine = 512LL * 1024 * 1024;
// SVG pictures have no natural resolution worth keeping; draw them big enough for a screen.
constexpr int laturaSvg = 2560;

std::function<void(Firma &)> &pregatireFolder()
{
    static std::function<void(Firma &)> valoare = [](Firma &firma) { Foldere::pregatesteFolderFirma(firma); };
    return valoare;
}

std::function<QString(Firma &)> &gasireFolder()
{
    static std::function<QString(Firma &)> valoare = [](Firma &firma) {
        return Foldere::folderFirma(firma).value_or(QString());
    };
    return valoare;
}

QString cale(const QString &folder, const QString &nume)
{
    return QDir(folder).filePath(nume);
}

bool esteNumar(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The stored openings; anything that is not a map of numbers counts as no openings at all.
QHash<QString, double> deschideri()
{
    const QVariant v = Setari::instanta().valoare(cheieDeschideri);
    QVariantMap harta;
    if (v.metaType().id() == QMetaType::QVariantMap)
        harta = v.toMap();
    else if (v.metaType().id() == QMetaType::QVariantHash) {
        const QVariantHash h = v.toHash();
        for (auto it = h.begin(); it != h.end(); ++it)
            harta.insert(it.key(), it.value());
    } else
        return {};
    QHash<QString, double> rezultat;
    for (auto it = harta.begin(); it != harta.end(); ++it) {
        // One bad value drops the whole map, so the next recorded opening starts it afresh.
        if (!esteNumar(it.value()))
            return {};
        rezultat.insert(it.key(), it.value().toDouble());
    }
    return rezultat;
}

QString cheieFirma(Firma &firma)
{
    return firma.idSeif().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

std::optional<SetariEcran> SetariEcran::dinJson(const QByteArray &json)
{
    QJsonParseError eroare;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &eroare);
    if (eroare.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    SetariEcran s;
    // Each required key is paired with the field it fills; adding one here makes files without it
    // fail to decode, and citeste() then gives the default layout.
    for (auto [cheie, camp] : {std::pair{"marireFundal", &s.marireFundal}, std::pair{"marimeSigla", &s.marimeSigla},
                               std::pair{"x", &s.x}, std::pair{"y", &s.y}}) {
        const QJsonValue v = o.value(QLatin1String(cheie));
        if (!v.isDouble())
            return std::nullopt;
        *camp = v.toDouble();
    }
    const QJsonValue c = o.value(QStringLiteral("celula"));
    if (!c.isUndefined() && !c.isNull()) {
        if (!c.isDouble())
            return std::nullopt;
        const double d = c.toDouble();
        // Whole numbers only, and only those a 64-bit integer holds exactly.
        if (d != std::trunc(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        // The bound of 9.0e15 lies just under 2^53, about 9.007e15, so a double still holds each
        // whole number and the cast cannot overflow.
        s.celula = static_cast<qint64>(d);
    }
    return s;
}

QJsonObject SetariEcran::json() const
{
    QJsonObject o{{"marireFundal", marireFundal}, {"marimeSigla", marimeSigla}, {"x", x}, {"y", y}};
    if (celula)
        o.insert(QStringLiteral("celula"), *celula);
    return o;
}

double SetariEcran::ancoraX(int celula)
{
    static constexpr double ancore[] = {0.2, 0.5, 0.8};
    // The second remainder brings negatives into range: 7 gives column 1 and 0.5, -1 gives column
    // 2 and 0.8.
    return ancore[((celula % 3) + 3) % 3];
}

double SetariEcran::ancoraY(int celula)
{
    static constexpr double ancore[] = {0.2, 0.5, 0.8};
    // 7 / 3 is row 2, so 0.8; 11 / 3 is 3 and is held at 2; -1 / 3 is 0, so 0.2.
    return ancore[std::clamp(celula / 3, 0, 2)];
}

// Applies to the whole process. An empty function does not bring the default back: an empty
// pregateste skips the preparation, an empty folder function means no business has a folder.
void SetariEcran::folosesteFoldere(std::function<void(Firma &)> pregateste, std::function<QString(Firma &)> folder)
{
    pregatireFolder() = std::move(pregateste);
    gasireFolder() = std::move(folder);
}

// Turns a thrown lookup error into "no folder" for the reading side; salveaza() calls the function
// itself so that the error gets out.
QString SetariEcran::folderFirma(Firma &firma)
{
    if (!gasireFolder())
        return {};
    try {
        return gasireFolder()(firma);
    } catch (const std::exception &) {
        return {};
    }
}

SetariEcran SetariEcran::citeste(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    try {
        const auto date = Fisiere::citeste(cale(folder, QLatin1String(numeFisier)), limitaLayout);
        if (!date)
            return {};
        return dinJson(*date).value_or(SetariEcran{});
    } catch (const std::exception &) {
        return {};
    }
}

SetariEcran SetariEcran::aleFirmei(Firma &firma)
{
    return citeste(folderFirma(firma));
}

QString SetariEcran::cautaImagine(const QString &folder, const QString &baza)
{
    if (folder.isEmpty())
        return {};
    for (const QString &ext : extensiiCautate) {
        const QString c = cale(folder, baza + QLatin1Char('.') + ext);
        // exists() follows links and is false for a broken one, hence the second test.
        const QFileInfo info(c);
        if (info.exists() || info.isSymLink())
            return c;
    }
    return {};
}

QImage SetariEcran::incarcaImagine(const QString &c)
{
    // The image reader would wait on a pipe for ever.
    if (!Fisiere::esteObisnuit(c))
        return {};
    QImageReader cititor(c);
    cititor.setAutoTransform(true);
    if (cititor.format() == "svg" || cititor.format() == "svgz") {
        const QSize natural = cititor.size();
        // A 100 × 50 drawing becomes 2560 × 1280. The size is set before read(), so the drawing is
        // rendered at it, not enlarged afterwards.
        if (natural.isValid() && !natural.isEmpty())
            cititor.setScaledSize(natural.scaled(laturaSvg, laturaSvg, Qt::KeepAspectRatio));
    }
    return cititor.read();
}

QImage SetariEcran::imagineFundal(const QString &folder)
{
    const QString gasita = cautaImagine(folder, QLatin1String(bazaFundal));
    if (!gasita.isEmpty()) {
        // Only the first file found is tried; if it does not open, the default is used and no
        // other extension is looked at.
        QImage imagine = incarcaImagine(gasita);
        if (!imagine.isNull())
            return imagine;
    }
    return fundalImplicit();
}

QImage SetariEcran::imagineSigla(const QString &folder)
{
    const QString gasita = cautaImagine(folder, QLatin1String(bazaSigla));
    if (!gasita.isEmpty()) {
        QImage imagine = incarcaImagine(gasita);
        if (!imagine.isNull())
            return imagine;
    }
    if (folder.isEmpty())
        return {};
    return siglaFirmei(folder);
}

QImage SetariEcran::siglaFirmei(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    // Unlike cautaImagine(), a file that does not open lets the next name have its turn.
    for (const char *nume : {"logo.svg", "logo.png", "logo.jpg", "logo.jpeg"}) {
        const QString c = cale(folder, QLatin1String(nume));
        if (!QFileInfo::exists(c))
            continue;
        QImage imagine = incarcaImagine(c);
        if (!imagine.isNull())
            return imagine;
    }
    return {};
}

QImage SetariEcran::fundalImplicit()
{
    // Decoded on the first call and kept, a null result too; callers get copies that share the
    // pixels.
    static const QImage imagine = incarcaImagine(QStringLiteral(":/fundal-implicit.png"));
    return imagine;
}

void SetariEcran::copiazaImagine(const QString &baza, const QString &sursa, const QString &folder)
{
    const QString ext = QFileInfo(sursa).suffix().toLower();
    if (!extensiiCautate.contains(ext))
        throw EroareFoldere(QStringLiteral("Imaginea trebuie să fie PNG, JPG sau SVG."));
    // Read whole before anything is trashed: the chosen file may be the very picture in this
    // folder that is about to be moved away.
    const auto continut = Fisiere::citeste(sursa, limitaImagine);
    if (!continut)
        throw EroareFisier(QStringLiteral("Fișierul „%1” nu mai există.").arg(QFileInfo(sursa).fileName()));
    // Every extension is cleared, not only the new one: a leftover png would be found before a new
    // jpg.
    for (const QString &veche : extensiiCautate) {
        const QString c = cale(folder, baza + QLatin1Char('.') + veche);
        const QFileInfo info(c);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!QFile::moveToTrash(c))
            throw EroareFisier(QStringLiteral("Imaginea veche „%1” nu a putut fi mutată la Gunoi.").arg(info.fileName()));
    }
    Fisiere::scrieAtomic(cale(folder, baza + QLatin1Char('.') + ext), *continut);
}

void SetariEcran::salveaza(Firma &firma, const QString &fundalNou, const QString &siglaNoua, const SetariEcran &setari)
{
    if (pregatireFolder())
        pregatireFolder()(firma);
    const QString folder = gasireFolder() ? gasireFolder()(firma) : QString();
    if (folder.isEmpty())
        return;
    if (!fundalNou.isEmpty())
        copiazaImagine(QLatin1String(bazaFundal), fundalNou, folder);
    if (!siglaNoua.isEmpty())
        copiazaImagine(QLatin1String(bazaSigla), siglaNoua, folder);
    Json::scrie(cale(folder, QLatin1String(numeFisier)), setari.json());
}

void noteazaDeschidereaFirmei(Firma &firma)
{
    const QHash<QString, double> existente = deschideri();
    QVariantMap harta;
    for (auto it = existente.begin(); it != existente.end(); ++it)
        harta.insert(it.key(), it.value());
    // Seconds since 1970 with the milliseconds as a fraction; a later opening replaces the earlier
    // one under the same key.
    harta.insert(cheieFirma(firma), QDateTime::currentMSecsSinceEpoch() / 1000.0);
    Setari::instanta().seteaza(cheieDeschideri, harta);
}

QList<Firma *> firmeDupaUltimaDeschidere(const QList<Firma *> &firme)
{
    const QHash<QString, double> timpi = deschideri();
    QHash<Firma *, double> timpFirma;
    // Keys are built once per business, not at each comparison; 0.0 stands for never opened and so
    // sorts last.
    for (Firma *f : firme)
        timpFirma.insert(f, timpi.value(cheieFirma(*f), 0.0));
    const QCollator &colator = Text::colatorRomanesc();
    QList<Firma *> rezultat = firme;
    // Latest time first, then Romanian name order; businesses equal on both keep the order given.
    std::stable_sort(rezultat.begin(), rezultat.end(), [&](Firma *a, Firma *b) {
        const double ta = timpFirma.value(a), tb = timpFirma.value(b);
        if (ta != tb)
            return ta > tb;
        return colator.compare(a->nume(), b->nume()) < 0;
    });
    return rezultat;
}
