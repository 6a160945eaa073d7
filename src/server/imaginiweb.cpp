/*
 * Fetches a picture over HTTP and turns its bytes into an image, shrunk on request. The coroutine
 * filters the address, sends a request without cookies or credentials, checks status and size,
 * then lets a pool thread run the decoder and awaits its result. A refused address, a failed
 * request and undecodable bytes all end as an empty optional.
 */
#include "server/imaginiweb.h"

#include "server/http.h"

#include "platform/fundal.h"
#include "platform/redimensionare.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

QImage ImaginiWeb::decodeaza(const QByteArray &date, int latura)
{
    QByteArray copie = date;
    QBuffer sursa(&copie);
    sursa.open(QIODevice::ReadOnly);
    QImageReader cititor(&sursa);
    cititor.setAllocationLimit(limitaAlocareMb);
    cititor.setAutoTransform(true);
    const QImage imagine = cititor.read();
    // The shorter side decides: with `latura` 100, a 400x200 picture becomes 200x100, while a
    // 400x80 one is returned as it is, so nothing is ever enlarged.
    if (imagine.isNull() || latura <= 0 || qMin(imagine.width(), imagine.height()) <= latura)
        return imagine;
    return Redimensionare::scalata(imagine, imagine.size().scaled(latura, latura, Qt::KeepAspectRatioByExpanding));
}

QCoro::Task<std::optional<QImage>> ImaginiWeb::aduce(QUrl adresa, qint64 limita, int latura)
{
    if (!Http::adresaPermisa(adresa))
        co_return std::nullopt;
    adresa.setUserInfo(QString());
    QNetworkRequest cerere = Http::cerere(adresa);
    cerere.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    cerere.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    cerere.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    cerere.setMaximumRedirectsAllowed(3);
    // Stays empty when sending throws, so the test after the catch treats an exception like a bad
    // status.
    std::optional<Http::Raspuns> raspuns;
    try {
        raspuns = co_await Http::trimite(cerere, "GET");
    } catch (...) {
    }
    if (!raspuns || raspuns->status < 200 || raspuns->status > 299 || raspuns->corp.size() > limita)
        co_return std::nullopt;
    // The lambda captures this by value, so the worker thread holds its own reference to the
    // bytes.
    const QByteArray date = raspuns->corp;
    // Started in its own statement: a temporary inside a co_await expression is destroyed twice by
    // the compiler in use.
    QFuture<QImage> decodare = QtConcurrent::run(&Fundal::fire(), [date, latura] { return decodeaza(date, latura); });
    const QImage imagine = co_await decodare;
    if (imagine.isNull())
        co_return std::nullopt;
    co_return imagine;
}
