#pragma once

#include "publishing/rezultatpublicare.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

// The Facebook web site's root: the setting "adresaSiteFacebook" when it is https, else the real
// site; the environment variable CORVALINA_SITE_FACEBOOK overrides both.
QUrl adresaSiteFacebook();

// Puts the post on every Facebook page the user ticked, one page after another: one photo as a
// page photo with a caption, several as one feed post with the photos attached. Returns one item
// per page that took it, in page order. Fails before any request when no page is ticked; when
// pages refused, fails with EroareConexiune ("Refuzat: ...") if none took it and with
// PublicarePartiala ("A plecat pe N din M pagini. Refuzat: ...") if some did.
QCoro::Task<QList<PostarePlecata>> publicaFacebook(QList<QUrl> fotografii, QString text, QUuid idSeif);

// All photos on one page as one feed post: each photo uploaded unpublished, then the feed post
// with them attached. Returns the post's link, none when Facebook gave no identifier.
QCoro::Task<std::optional<QUrl>> publicaFacebookMaiMulte(QList<QUrl> fotografii, QString text, QString idPagina,
                                                         QString cheiePagina);

// Facebook's share page for a link.
QUrl adresaDistribuireFacebook(const QUrl &link);
