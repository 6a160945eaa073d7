#include "app/codpin.h"

#include "platform/aplicatie.h"
#include "platform/depozitsecrete.h"
#include "server/demo.h"
#include "server/seif.h"

namespace {

// The PIN item sits beside the vault's items: same store, same service, its own account. The demo
// build never touches the desktop's store and keeps it in its file vault like every other secret.
class SeifSecretService : public CodPin::Seif
{
public:
    std::optional<QByteArray> citeste(const QString &cont) override
    {
        if (Demo::esteDemo())
            return SeifDemo::citeste(cont);
        return DepozitSecrete::citeste(Aplicatie::identificatorDate(), cont);
    }

    void scrie(const QString &cont, const QByteArray &valoare) override
    {
        if (Demo::esteDemo())
            return SeifDemo::scrie(cont, valoare);
        DepozitSecrete::scrie(Aplicatie::identificatorDate(), cont, valoare);
    }

    void sterge(const QString &cont) override
    {
        if (Demo::esteDemo())
            return SeifDemo::scrie(cont, std::nullopt);
        DepozitSecrete::sterge(Aplicatie::identificatorDate(), cont);
    }
};

} // namespace

std::shared_ptr<CodPin::Seif> CodPin::seifSistem()
{
    return std::make_shared<SeifSecretService>();
}
