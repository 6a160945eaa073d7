#pragma once

#include <QImage>
#include <QList>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

class Firma;

// A business's opening screen: background zoom, logo width and the logo's centre, all as
// fractions of the screen, plus the grid cell the place was picked from. Kept in "ecran.json" in
// the business's working folder, beside its pictures "ecran-fundal.<ext>" and "ecran-sigla.<ext>".
struct SetariEcran
{
    double marireFundal = 1.0;
    double marimeSigla = 0.3;
    double x = 0.5;
    double y = 0.36;
    std::optional<qint64> celula;

    bool operator==(const SetariEcran &) const = default;

    static constexpr const char *numeFisier = "ecran.json";
    static constexpr const char *bazaFundal = "ecran-fundal";
    static constexpr const char *bazaSigla = "ecran-sigla";

    // Strict: a missing or non-numeric required key, or a cell that is not a whole number, gives
    // nothing. Unknown keys are ignored; values are never clamped.
    static std::optional<SetariEcran> dinJson(const QByteArray &json);
    QJsonObject json() const;

    // The grid's anchors: cell = row × 3 + column, each of them 0.2, 0.5 or 0.8.
    static double ancoraX(int celula);
    static double ancoraY(int celula);

    // How a business's working folder is found and made ready. The folder function gives an empty
    // text when the business has no working folder; the preparation throws its own error.
    static void folosesteFoldere(std::function<void(Firma &)> pregateste, std::function<QString(Firma &)> folder);
    static QString folderFirma(Firma &firma);

    // The layout in `folder` ("ecran.json"), or the default layout when there is no folder, no
    // readable file or the file does not decode. Never reports an error.
    static SetariEcran citeste(const QString &folder);
    static SetariEcran aleFirmei(Firma &firma);

    // The first of "<baza>.png", ".jpg", ".jpeg", ".svg" that exists in the folder; empty otherwise.
    static QString cautaImagine(const QString &folder, const QString &baza);
    // The opening-screen background of the folder, else the default picture (null when neither).
    static QImage imagineFundal(const QString &folder);
    static QImage imagineFundal(Firma &firma) { return imagineFundal(folderFirma(firma)); }
    // The opening-screen logo of the folder, else the business logo, else null.
    static QImage imagineSigla(const QString &folder);
    static QImage imagineSigla(Firma &firma) { return imagineSigla(folderFirma(firma)); }
    // "logo.svg", "logo.png", "logo.jpg", "logo.jpeg": the first that opens.
    static QImage siglaFirmei(const QString &folder);
    // The application's default background, opened once per process; null when missing.
    static QImage fundalImplicit();
    // The picture in a PNG, JPEG or SVG file, whatever the file's name says; null when it does not
    // open. SVG is drawn large enough for a full screen.
    static QImage incarcaImagine(const QString &cale);

    // Copies the chosen picture under `baza` in the folder, its earlier pictures of any accepted
    // extension moved to the Trash first. Throws EroareFoldere for an extension other than png,
    // jpg, jpeg or svg (nothing touched), EroareFisier for reading, trashing or writing.
    static void copiazaImagine(const QString &baza, const QString &sursa, const QString &folder);
    // Prepares the working folder, copies the newly chosen pictures, then writes "ecran.json"
    // last, so a failure part-way leaves the earlier layout in place.
    static void salveaza(Firma &firma, const QString &fundalNou, const QString &siglaNoua, const SetariEcran &setari);
};

// Records that the business was opened now, in "firmeDeschiseLa".
void noteazaDeschidereaFirmei(Firma &firma);
// The businesses, the one opened last first; never-opened ones last, in name order.
QList<Firma *> firmeDupaUltimaDeschidere(const QList<Firma *> &firme);
