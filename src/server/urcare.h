#pragma once

#include <QJsonValue>
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

// The second half of every upload to the own server's storage: the server grants an address, and
// the file's bytes are put there. The address comes from a server's reply, so it is followed only
// when it is safe to send a business's file to it.
namespace Urcare {

// The "urcare" of a server reply: an absolute https address (plain http only to a loopback origin
// that a test override named). None for anything else, "file:" included, which would make the PUT
// write a local file.
std::optional<QUrl> adresaDeUrcare(const QJsonValue &valoare);

// PUTs the file, streamed from disk, with "Content-Type" as its only header of ours: no session,
// business or bearer header ever goes to the storage. Only status 200 succeeds; any other reply
// throws EroareConexiune(`textEsec`). A file that cannot be opened throws EroareFisier; transport
// failures pass up unchanged.
QCoro::Task<> puneFisierul(QUrl adresa, QString cale, QString tip, int secundeTimeout, QString textEsec);

} // namespace Urcare
