#include "publishing/staretiktok.h"

#include "publishing/publicaretiktok.h"
#include "server/demo.h"

#include <QPointer>

StareEcranTikTok::StareEcranTikTok(PlecareTikTok plecare, QObject *parinte)
    : QObject(parinte), m_plecare(std::move(plecare))
{
}

void StareEcranTikTok::schimbaFaza(const Faza &faza)
{
    if (faza == m_faza)
        return;
    m_faza = faza;
    emit fazaSchimbata();
}

QCoro::Task<> StareEcranTikTok::citesteInfo()
{
    QPointer<StareEcranTikTok> paza(this);
    schimbaFaza(Faza::seCiteste());
    PublicareTikTok::InfoCont info;
    if (Demo::esteDemo()) {
        info.nume = QStringLiteral("Cofetăria Dulce");
        info.utilizator = QStringLiteral("cofetariadulce");
        info.vizibilitati = {PublicareTikTok::Vizibilitate::toti, PublicareTikTok::Vizibilitate::prieteni,
                             PublicareTikTok::Vizibilitate::doarEu};
        info.stitchOprit = true;
    } else {
        try {
            info = co_await PublicareTikTok::citesteInfoCont(m_plecare.firma);
        } catch (const std::exception &e) {
            if (paza)
                paza->schimbaFaza(Faza::nuSePoate(textEroare(e)));
            co_return;
        }
    }
    if (!paza)
        co_return;
    m_numeCont = info.nume;
    m_utilizator = info.utilizator;
    schimbaFaza(Faza::alege());
}
