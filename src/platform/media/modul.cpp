/*
 * Gathers the film, HEIF, JPEG and saliency functions behind one interface object, which a host
 * program obtains through a single C entry point. The object holds no data and passes each call on
 * unchanged, so results, null images and exceptions reach the caller as the inner functions
 * produce them.
 */
#include "platform/media/intern.h"

#include <QtGlobal>

namespace ModulMedia {

namespace {

class InterfataAv final : public Interfata
{
public:
    Film::Sonda sondeaza(const QString &cale) const override { return Film::Intern::sondeazaAv(cale); }

    std::unique_ptr<Decodor> decodor(const QString &cale, QSize maxim, int fire) const override
    {
        return Film::Intern::decodorAv(cale, maxim, fire);
    }

    void exporta(const QString &sursa, const QString &destinatie, const Film::ParametriExport &parametri) const override
    {
        Film::Intern::exportaAv(sursa, destinatie, parametri);
    }

    bool esteHeif(const QString &cale) const override { return Heif::Intern::este(cale); }

    QImage citesteHeif(const QString &cale, int laturaMaxima) const override
    {
        return Heif::Intern::citeste(cale, laturaMaxima);
    }

    std::optional<QImage> citesteJpegRedus(const QString &cale, int laturaMaxima) const override
    {
        return Jpeg::Intern::citesteRedus(cale, laturaMaxima);
    }

    bool scrieJpeg(const QImage &imagine, const QString &cale, int calitate) const override
    {
        return Jpeg::Intern::scrie(imagine, cale, calitate);
    }

    QList<QRectF> obiecteSpectrale(const QImage &imagine) const override
    {
        return Atentie::Intern::obiecteSpectrale(imagine);
    }
};

} // namespace

} // namespace ModulMedia

// The module's only exported symbol; everything else stays inside it.
extern "C" Q_DECL_EXPORT const ModulMedia::Interfata *corvalina_interfata_media(int versiune)
{
    // Created on the first call and shared by all callers, who must not delete it. A caller built
    // for another interface version gets null, since calling through a different table of virtual
    // functions would go wrong.
    static const ModulMedia::InterfataAv interfata;
    return versiune == ModulMedia::versiuneInterfata ? &interfata : nullptr;
}
