#include "notifications/notificaripublicare.h"

#include "app/rutenotificari.h"
#include "publishing/tiktoklaora.h"

#include <QPointer>

NotificariPublicare::NotificariPublicare(CentruNotificari &centru, IstoricNotificari &istoric, QObject *parinte)
    : QObject(parinte)
    , m_centru(centru)
    , m_istoric(istoric)
{
}

NotificariPublicare &NotificariPublicare::comun()
{
    static NotificariPublicare *delegat = [] {
        auto *d = new NotificariPublicare(CentruNotificari::comun(), IstoricNotificari::comun());
        d->seteazaDeschidereTikTok(&TikTokLaOra::deschideConfirmarea);
        return d;
    }();
    return *delegat;
}

void NotificariPublicare::instaleaza()
{
    if (m_instalat)
        return;
    m_instalat = true;
    connect(&m_centru, &CentruNotificari::clic, this, [this](const NotificareLivrata &n) { laClic(n); });
    connect(&m_centru, &CentruNotificari::livrata, this, &NotificariPublicare::laLivrare);
    m_centru.porneste();
}

void NotificariPublicare::seteazaDeschidereTikTok(DeschidereTikTok deschide)
{
    m_deschideTikTok = std::move(deschide);
}

void NotificariPublicare::laLivrare(const NotificareLivrata &notificare)
{
    // Reminders shown at their minute enter the history as soon as the desktop has them.
    m_istoric.preiaLivrata(IstoricNotificari::Livrata::dinNotificare(notificare));
}

QCoro::Task<> NotificariPublicare::laClic(NotificareLivrata notificare)
{
    const IstoricNotificari::Livrata livrata = IstoricNotificari::Livrata::dinNotificare(notificare);
    if (notificare.identificator.startsWith(prefixTikTok)) {
        // The TikTok window is the answer to this reminder; no section is opened.
        m_istoric.preiaLivrata(livrata);
        if (m_deschideTikTok)
            co_await m_deschideTikTok(notificare.info);
        co_return;
    }
    deschideDupaClic(livrata, livrata.cheie());
}

void NotificariPublicare::deschideDupaClic(const IstoricNotificari::Livrata &livrata, const QString &cheie)
{
    m_istoric.preiaLivrata(livrata);
    if (m_istoric.contine(cheie))
        emit RuteNotificari::comun().deschideNotificare(cheie);
    else if (livrata.deschide)
        emit RuteNotificari::comun().deschideSectiune(*livrata.deschide);
    else
        emit RuteNotificari::comun().deschideCalendar();
}
