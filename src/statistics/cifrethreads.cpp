#include "statistics/cifrepostari.h"

#include "platform/eroare.h"
#include "server/conturi.h"
#include "server/conturiafisare.h"
#include "server/statistici.h"

#include <QJsonArray>
#include <QUrl>

namespace {

QString bazaCifreThreads()
{
    QString baza = Conturi::adresa(Conturi::Interfata::threads).toString(QUrl::FullyEncoded);
    while (baza.endsWith(QLatin1Char('/')))
        baza.chop(1);
    return baza + QStringLiteral("/v1.0/");
}

// The post's code: the last piece of its public link's path.
std::optional<QString> codDinLinkCifreThreads(const std::optional<QString> &link)
{
    if (!link)
        return std::nullopt;
    const QUrl url(*link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const QStringList bucati = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (bucati.isEmpty())
        return std::nullopt;
    return bucati.last();
}

} // namespace

QCoro::Task<QList<CifrePostare>> Statistici::cifreThreads(QList<PostarePublicata> intrari, QUuid idSeif)
{
    const QString negasit = QStringLiteral("Postarea nu s-a găsit în contul de Threads.");
    QList<CifrePostare> rezultat;
    QString cheie;
    try {
        cheie = Conturi::cheieDePublicare(idSeif, Retea::threads);
    } catch (const std::exception &) {
        co_return cifreCuEroare(intrari, QStringLiteral("Threads nu e conectat."));
    }

    const QString baza = bazaCifreThreads();
    for (const PostarePublicata &p : intrari) {
        CifrePostare c = cifreNoi(p);

        std::optional<QString> id = p.id;
        if (!id) {
            if (const std::optional<QString> cod = codDinLinkCifreThreads(p.link)) {
                try {
                    const QJsonObject lista = co_await aduceJSON(baza + QStringLiteral("me/threads?fields=id,permalink&limit=100"), cheie,
                                                                 QStringLiteral("threads.lista"));
                    id = idDinListaRetelei(lista.value(u"data").toArray(), [&](const QJsonObject &element) {
                        return element.value(u"permalink").toString().contains(*cod);
                    });
                    c.idGasit = id;
                } catch (const std::exception &) {
                    // A list that cannot be read leaves the post not found.
                }
            }
        }
        if (!id) {
            c.nota = negasit;
            rezultat.append(c);
            continue;
        }

        try {
            const QJsonObject raspuns = co_await aduceJSON(baza + QString::fromLatin1(QUrl::toPercentEncoding(*id)) +
                                                               QStringLiteral("/insights?metric=views,likes,replies,reposts,quotes,shares"),
                                                           cheie, QStringLiteral("threads.postare"));
            const QMap<QString, qint64> valori = totaluri(raspuns);
            static const std::pair<const char *, const char *> tabel[] = {
                {"views", "Vizualizări"}, {"likes", "Aprecieri"}, {"replies", "Comentarii"}};
            for (const auto &[metrica, eticheta] : tabel) {
                const auto it = valori.constFind(QString::fromLatin1(metrica));
                if (it != valori.constEnd())
                    c.cifre.append(CifraStatistica{QString::fromUtf8(eticheta), it.value()});
            }
            c.cifre.append(CifraStatistica{QStringLiteral("Distribuiri"), valori.value(QStringLiteral("reposts")) +
                                                                              valori.value(QStringLiteral("quotes")) +
                                                                              valori.value(QStringLiteral("shares"))});
        } catch (const std::exception &e) {
            const QString text = textEroare(e);
            const QString mic = text.toLower();
            if (mic.contains(u"permission") || mic.contains(u"(#10)"))
                c.nota = QStringLiteral("Conectează din nou Threads din Setări, pentru cifre.");
            else
                c.eroare = text;
        }
        rezultat.append(c);
    }
    co_return rezultat;
}
