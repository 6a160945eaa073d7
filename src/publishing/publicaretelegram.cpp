/*
 * Sends photos and text to a Telegram channel through the bot, one awaited call after another so
 * messages arrive in order. publicaTelegram() chooses the Bot method by photo count;
 * trimiteFisiereTelegram() has the multipart body built on a background pool, then posts it. The
 * text travels as the caption of the first photo when it fits, otherwise as separate messages
 * after the photos. Lengths are measured with Grafeme, not in QString units. The id of the first
 * photo message decides which link the caller gets back.
 */
#include "publishing/publicaretelegram.h"

#include "platform/json.h"

#include "model/retea.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/fundal.h"
#include "server/conturi.h"
#include "server/grafeme.h"
#include "server/http.h"
#include "server/telegram.h"
#include "server/texteserver.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace {

using TexteServer::s;

constexpr qsizetype limitaLegenda = 1024;
constexpr qsizetype limitaMesaj = 4096;
constexpr qsizetype fotografiiPeGrup = 10;

using Json::intreg;

// A name inside a quoted header parameter: quotes and line ends would end the header early.
QByteArray numeInGhilimele(const QString &nume)
{
    // A quote in the name becomes %22, so `a"b.jpg` is sent as `a%22b.jpg`. A percent sign already
    // in the name is left as it is.
    QByteArray text = nume.toUtf8();
    text.replace("\"", "%22").replace("\r", "%0D").replace("\n", "%0A");
    return text;
}

// Takes the bounds of one grapheme. Requiring a length of one unit keeps out a space that carries
// a combining accent, since cutting there would drop or detach the accent.
bool esteSpatiu(const QString &text, qsizetype inceput, qsizetype sfarsit)
{
    return sfarsit - inceput == 1 && (text.at(inceput) == QLatin1Char(' ') || text.at(inceput) == QLatin1Char('\n'));
}

// Result of the background build: either the finished bytes or the exception caught there, which
// the waiting coroutine rethrows with its original type.
struct Corp
{
    QByteArray date;
    std::exception_ptr eroare;
};

QFuture<Corp> construiesteCorp(const QByteArray &delimitator, const QMap<QString, QString> &campuri,
                               const QList<ParteFisierTelegram> &fisiere)
{
    // The arguments are captured by copy because the lambda runs on another thread and must not
    // depend on the caller's references.
    return QtConcurrent::run(&Fundal::fire(), [delimitator, campuri, fisiere]() {
        Corp c;
        try {
            c.date = Conturi::corpMultipartTelegram(delimitator, campuri, fisiere);
        } catch (...) {
            c.eroare = std::current_exception();
        }
        return c;
    });
}

} // namespace

// Writes the plain fields first, in the key order of the map, then the files in list order, each
// part opened by "--" and the boundary. Runs on a background thread when called through
// construiesteCorp(), so it must keep to its arguments and local data.
QByteArray Conturi::corpMultipartTelegram(const QByteArray &delimitator, const QMap<QString, QString> &campuri,
                                          const QList<ParteFisierTelegram> &fisiere)
{
    QByteArray corp;
    for (auto it = campuri.begin(); it != campuri.end(); ++it) {
        corp += "--" + delimitator + "\r\nContent-Disposition: form-data; name=\"" + numeInGhilimele(it.key()) + "\"\r\n\r\n"
                + it.value().toUtf8() + "\r\n";
    }
    for (const ParteFisierTelegram &parte : fisiere) {
        const QFileInfo info(parte.fisier);
        const QString nume = info.fileName();
        // The size is known before a byte is read, so a huge file never reaches memory.
        if (info.exists() && info.size() > marimeMaximaTelegram)
            throw EroareConexiune(nume + s(" are peste 50 MB; botul Telegram poate trimite cel mult 50 MB."));
        std::optional<QByteArray> date;
        try {
            // The limit is passed again because the file can change between the size check and
            // this read.
            date = Fisiere::citeste(parte.fisier, marimeMaximaTelegram);
        } catch (const EroareFisier &) {
            // It grew past the limit after the check above, or could not be read.
            if (QFileInfo(parte.fisier).size() > marimeMaximaTelegram)
                throw EroareConexiune(nume + s(" are peste 50 MB; botul Telegram poate trimite cel mult 50 MB."));
            throw;
        }
        // The read can also report failure with an empty optional; without this check it would be
        // dereferenced below.
        if (!date)
            throw EroareFisier(s("Fișierul „%1” nu a putut fi citit.").arg(nume));
        corp += "--" + delimitator + "\r\nContent-Disposition: form-data; name=\"" + numeInGhilimele(parte.camp)
                + "\"; filename=\"" + numeInGhilimele(nume) + "\"\r\nContent-Type: " + parte.tip.toUtf8() + "\r\n\r\n";
        corp += *date;
        corp += "\r\n";
    }
    // The two extra dashes mark the end of the body; without them the receiver sees an unfinished
    // multipart message.
    corp += "--" + delimitator + "--\r\n";
    return corp;
}

QCoro::Task<std::optional<QJsonValue>> Conturi::trimiteFisiereTelegram(QString metoda, QMap<QString, QString> campuri,
                                                                       QList<ParteFisierTelegram> fisiere, QString token)
{
    // A random UUID makes it practically impossible for the bytes of a photo to contain the
    // boundary. The body and the Content-Type header below must use this same value.
    const QByteArray delimitator = "Corvalina-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    QFuture<Corp> viitor = construiesteCorp(delimitator, campuri, fisiere);
    const Corp corp = co_await viitor;
    // A file problem surfaces here, before the request exists.
    if (corp.eroare)
        std::rethrow_exception(corp.eroare);

    QNetworkRequest cerere = Http::cerere(adresaBotTelegram(token, metoda));
    cerere.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=" + delimitator));
    cerere.setTransferTimeout(300000);
    co_return co_await raspunsTelegram(cerere, corp.date, token);
}

// Lengths and cuts are in graphemes, so an emoji is never split. With a limit of 10, "unu doi trei
// patru" (18) has its last usable space at index 7, giving "unu doi"; the remaining "trei patru"
// is exactly 10 and becomes the last piece. `limita` must be at least 1, or the rest would never
// get shorter.
QStringList Conturi::imparteText(const QString &text, qsizetype limita)
{
    QStringList bucati;
    QString rest = text.trimmed();
    // The list holds one boundary more than there are graphemes, hence the minus one. It is
    // computed again on each pass because the offsets belong to the shortened text.
    for (QList<qsizetype> l = Grafeme::limite(rest); l.size() - 1 > limita; l = Grafeme::limite(rest)) {
        qsizetype taietura = limita;
        for (qsizetype i = limita - 1; i >= 0; --i) {
            if (esteSpatiu(rest, l.at(i), l.at(i + 1))) {
                // Only the last space within the limit is considered. If it lies in the first
                // half, the piece is cut at the full limit instead, which avoids very short
                // messages.
                if (i >= limita / 2)
                    taietura = i;
                break;
            }
        }
        // A space chosen as the cut stays at the start of the remainder, where trimming removes
        // it.
        bucati << rest.left(l.at(taietura)).trimmed();
        rest = rest.mid(l.at(taietura)).trimmed();
    }
    // Blank text yields an empty list, so no message is sent for it.
    if (!rest.isEmpty())
        bucati << rest;
    return bucati;
}

QCoro::Task<> Conturi::trimiteTextTelegram(QString text, QString canal, QString token)
{
    for (const QString &bucata : imparteText(text, limitaMesaj)) {
        QJsonObject parametri;
        parametri.insert(s("chat_id"), canal);
        parametri.insert(s("text"), bucata);
        parametri.insert(s("link_preview_options"), QJsonObject{{s("is_disabled"), true}});
        co_await apelTelegram(s("sendMessage"), parametri, token);
    }
}

QCoro::Task<std::optional<QUrl>> Conturi::publicaTelegram(QList<ImaginePregatita> fotografii, QString text, QUuid idSeif)
{
    const CheieTelegram cheie = cheieTelegram(idSeif);
    const QString curat = text.trimmed();
    // An empty caption means either no text or a text that is too long; `textApart` below tells
    // the two apart by looking at `curat`.
    const QString legenda = Grafeme::numar(curat) <= limitaLegenda ? curat : QString();
    std::optional<qint64> idMesaj;

    if (fotografii.size() == 1) {
        QMap<QString, QString> campuri{{s("chat_id"), cheie.canal}};
        if (!legenda.isEmpty())
            campuri.insert(s("caption"), legenda);
        const QList<ParteFisierTelegram> parti{{s("photo"), fotografii.first().fisier, s("image/jpeg")}};
        const std::optional<QJsonValue> rezultat = co_await trimiteFisiereTelegram(s("sendPhoto"), campuri, parti, cheie.token);
        if (rezultat)
            idMesaj = intreg(rezultat->toObject().value(s("message_id")));
    } else if (fotografii.size() > 1) {
        // With 23 photos the groups start at 0, 10 and 20 and hold 10, 10 and 3.
        for (qsizetype inceput = 0; inceput < fotografii.size(); inceput += fotografiiPeGrup) {
            const QList<ImaginePregatita> grup = fotografii.mid(inceput, fotografiiPeGrup);
            QJsonArray media;
            QList<ParteFisierTelegram> parti;
            for (qsizetype i = 0; i < grup.size(); ++i) {
                const QString camp = s("foto") + QString::number(i);
                QJsonObject intrare;
                intrare.insert(s("type"), s("photo"));
                intrare.insert(s("media"), s("attach://") + camp);
                // Only the first photo of the first group carries the caption, so the text is not
                // repeated in later groups.
                if (inceput == 0 && i == 0 && !legenda.isEmpty())
                    intrare.insert(s("caption"), legenda);
                media.append(intrare);
                parti << ParteFisierTelegram{camp, grup.at(i).fisier, s("image/jpeg")};
            }
            // The media list travels as JSON text inside an ordinary form field.
            const QMap<QString, QString> campuri{
                {s("chat_id"), cheie.canal},
                {s("media"), QString::fromUtf8(QJsonDocument(media).toJson(QJsonDocument::Compact))}};
            const std::optional<QJsonValue> rezultat =
                co_await trimiteFisiereTelegram(s("sendMediaGroup"), campuri, parti, cheie.token);
            // The reply to a media group is an array of messages. The first id obtained is kept,
            // so the link points to the start of the post.
            if (!idMesaj && rezultat)
                idMesaj = intreg(rezultat->toArray().at(0).toObject().value(s("message_id")));
        }
    }

    // Without photos the text always goes as messages; with them only when it was too long for a caption.
    const bool textApart = !curat.isEmpty() && (fotografii.isEmpty() || legenda.isEmpty());
    if (textApart)
        co_await trimiteTextTelegram(curat, cheie.canal, cheie.token);

    // A post of text alone has no id here, since trimiteTextTelegram() returns none, and falls
    // through to the channel link.
    if (idMesaj)
        co_return linkMesajTelegram(idSeif, *idMesaj, false);
    co_return linkMesajTelegram(idSeif, 0, true);
}

// Gives no number when the call brings no result or the result is not a whole number.
QCoro::Task<std::optional<qint64>> Conturi::abonatiTelegram(QUuid idSeif)
{
    const CheieTelegram cheie = cheieTelegram(idSeif);
    QJsonObject parametri;
    parametri.insert(s("chat_id"), cheie.canal);
    const std::optional<QJsonValue> rezultat = co_await raspunsTelegram(
        cerereJsonTelegram(cheie.token, s("getChatMemberCount")), QJsonDocument(parametri).toJson(QJsonDocument::Compact),
        cheie.token);
    co_return rezultat ? intreg(*rezultat) : std::nullopt;
}

std::optional<QJsonObject> Conturi::telegramPentruServer(const QUuid &idSeif)
{
    CheieTelegram cheie;
    try {
        cheie = cheieTelegram(idSeif);
    } catch (const std::exception &) {
        // Any failure to read the bot's key counts as "not connected" and is not passed on to the
        // caller.
        return std::nullopt;
    }
    QJsonObject intrare;
    // The entry holds the bot token itself, so it must not reach logs or messages.
    intrare.insert(s("cheie"), cheie.token);
    intrare.insert(s("canal"), cheie.canal);
    const QJsonObject canal = inregistrarea(idSeif, Retea::telegram, Citire::ingaduitoare).value(s("canal")).toObject();
    if (canal.contains(s("utilizator")))
        intrare.insert(s("utilizator"), canal.value(s("utilizator")));
    return intrare;
}
