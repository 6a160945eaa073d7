/*
 * Carries what already went out inside the error reporting the refusals.
 */
#include "publishing/rezultatpublicare.h"

PublicarePartiala::PublicarePartiala(std::optional<QUrl> link, QString mesaj, QList<PostarePlecata> postari)
    : Eroare(std::move(mesaj))
    , m_link(std::move(link))
    , m_postari(std::move(postari))
{
}
