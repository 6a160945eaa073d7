#include "notifications/notificaripublicare.h"

#include "app/rutenotificari.h"

NotificariPublicare::NotificariPublicare(CentruNotificari &centru, QObject *parinte)
    : QObject(parinte)
    , m_centru(centru)
{
}

NotificariPublicare &NotificariPublicare::comun()
{
    static NotificariPublicare *delegat = new NotificariPublicare(CentruNotificari::comun());
    return *delegat;
}

void NotificariPublicare::instaleaza()
{
    if (m_instalat)
        return;
    m_instalat = true;
    connect(&m_centru, &CentruNotificari::clic, this, &NotificariPublicare::laClic);
    m_centru.porneste();
}

void NotificariPublicare::seteazaDeschidereTikTok(DeschidereTikTok deschide)
{
    m_deschideTikTok = std::move(deschide);
}

void NotificariPublicare::laClic(const NotificareLivrata &notificare)
{
    if (notificare.identificator.startsWith(prefixTikTok)) {
        // The TikTok window is the answer to this reminder; no section is opened.
        if (m_deschideTikTok)
            m_deschideTikTok(notificare.info);
        return;
    }
    // Until the notification history exists, every other notification leads to the calendar.
    emit RuteNotificari::comun().deschideCalendar();
}
