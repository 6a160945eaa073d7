// What reading one reply of a network costs in memory. A loopback server, in a process of its
// own, answers a feed page (posts with their comments, big items) and a page of daily figures
// (many small objects) of about 0.4, 1.5 and 3.6 MB each (under the reply cap), the feed page
// echoing the request's token. Each is read the way every reader family reads it: the statistics
// readers (the shared GET), the comment readers (the shared GET, then the comments taken out of
// it), each with raw recording off and on (the comments' recording written to its file, as a
// diagnostic reading ends), and the publishers (the answer as a clean JSON object); beside two
// floors: the body taken and nothing done with it, and the body parsed into a document and
// nothing more. A comment reading brings many pages: the last column reads the page six times with
// recording on and writes the file, as one diagnostic reading of six posts does, and still counts
// against one body. Each figure is the growth of the process's peak resident size during the read,
// divided by the body's size: the peak is reset and freed memory handed back before every read,
// the reads are taken in turns, and each figure is the median of five.
#include "bench_comun.h"
#include "serverdetest.h"

#include "engagement/comentarii.h"
#include "engagement/jsonretea.h"
#include "server/http.h"
#include "server/statistici.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <csignal>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString tokenBanc = QStringLiteral("EAAGm0PX4ZCpsBA+kq/ZB7x?~");

qint64 kbDinStatus(const char *camp)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression forma(QString::fromLatin1(camp) + QStringLiteral(":\\s+(\\d+)"));
    return forma.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
}

// The growth of the peak resident size while `citire` runs, in bytes.
qint64 crestereVarf(const std::function<void()> &citire)
{
    ::malloc_trim(0);
    QFile curata(QStringLiteral("/proc/self/clear_refs"));
    if (curata.open(QIODevice::WriteOnly))
        curata.write("5"); // the peak starts again from what is resident now
    curata.close();
    const qint64 inainte = kbDinStatus("VmRSS");
    citire();
    return (kbDinStatus("VmHWM") - inainte) * 1024;
}

// A page of a feed as a network sends it: posts with Romanian texts and emoji, their comments,
// and a paging address that carries the token back.
QByteArray paginaBanc(qint64 marime)
{
    QJsonArray postari;
    QByteArray corp;
    for (int i = 0;; ++i) {
        QJsonArray comentarii;
        for (int c = 0; c < 4; ++c)
            comentarii.append(QJsonObject{
                {"id", QStringLiteral("%1_%2").arg(i).arg(c)},
                {"message", QStringLiteral("Mulțumim pentru cafeaua de azi 👍🏽☕ — revenim mâine cu prietenii 👩‍🍳🇷🇴 (%1)").arg(c)},
                {"from", QJsonObject{{"name", QStringLiteral("Ana Ionescu-Șerban")}, {"id", QStringLiteral("%1").arg(900000 + c)}}},
                {"created_time", QStringLiteral("2026-12-16T09:%1:00+0000").arg(c % 60, 2, 10, QLatin1Char('0'))},
            });
        postari.append(QJsonObject{
            {"id", QStringLiteral("100200300_%1").arg(i)},
            {"message", QStringLiteral("Ziua cafelei calde la Boabe Bune ☕🇷🇴 Vă așteptăm cu prăjituri de casă, "
                                       "ciocolată caldă și muzică bună până la ora 22. #cafea #craciun %1").arg(i)},
            {"created_time", QStringLiteral("2026-12-%1T08:00:00+0000").arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
            {"permalink_url", QStringLiteral("https://www.facebook.com/100200300/posts/%1").arg(i)},
            {"comments", QJsonObject{{"data", comentarii}, {"summary", QJsonObject{{"total_count", 4}}}}},
        });
        if (i % 64 == 0) {
            corp = QJsonDocument(QJsonObject{{"data", postari}}).toJson(QJsonDocument::Compact);
            if (corp.size() >= marime)
                break;
        }
    }
    const QJsonObject pagina{
        {"data", postari},
        {"paging", QJsonObject{{"next", "https://graph.exemplu.ro/v26.0/100200300/feed?access_token="
                                            + QString::fromLatin1(QUrl::toPercentEncoding(tokenBanc)) + "&after=QVFIUm"}}},
    };
    return QJsonDocument(pagina).toJson(QJsonDocument::Compact);
}

// A statistics reply: many small figures, one a day, which cost the most once parsed.
QByteArray cifreBanc(qint64 marime)
{
    QJsonArray metrici;
    QByteArray corp;
    for (int m = 0;; ++m) {
        QJsonArray valori;
        for (int zi = 0; zi < 90; ++zi)
            valori.append(QJsonObject{{"value", (m * 131 + zi * 17) % 5000},
                                      {"end_time", QStringLiteral("2026-%1-%2T08:00:00+0000")
                                                       .arg(9 + zi / 30)
                                                       .arg(1 + zi % 28, 2, 10, QLatin1Char('0'))}});
        metrici.append(QJsonObject{{"name", QStringLiteral("page_impressions_%1").arg(m)},
                                   {"period", "day"},
                                   {"title", QStringLiteral("Afișări zilnice ale paginii 📈 %1").arg(m)},
                                   {"values", valori},
                                   {"id", QStringLiteral("100200300/insights/page_impressions_%1/day").arg(m)}});
        corp = QJsonDocument(QJsonObject{{"data", metrici}}).toJson(QJsonDocument::Compact);
        if (corp.size() >= marime)
            break;
    }
    return corp;
}

// The comments a comment reader takes out of a reply: every object of "data" with an id, and the
// comments under it, each with its author, text and moment (the figures page has items but no
// comments, as a network's odd answer may).
QList<Comentariu> comentariiBanc(const QJsonObject &raspuns)
{
    QList<Comentariu> rezultat;
    const auto unul = [&rezultat](const QJsonObject &o, const QString &postare) {
        const auto id = JsonRetea::text(o, "id");
        if (!id)
            return;
        Comentariu c;
        c.retea = QStringLiteral("facebook");
        c.idRetea = *id;
        c.idPostare = postare;
        c.autor = JsonRetea::text(o.value(u"from").toObject(), "name").value_or(QStringLiteral("Cineva"));
        c.text = JsonRetea::text(o, "message").value_or(QString());
        c.data = Comentarii::citesteData(o.value(u"created_time")).value_or(QDateTime());
        rezultat.append(std::move(c));
    };
    for (const QJsonObject &postare : JsonRetea::obiecte(raspuns.value(u"data"))) {
        const QString id = JsonRetea::text(postare, "id").value_or(QString());
        for (const QJsonObject &c : JsonRetea::lista(postare, "comments"))
            unul(c, id);
    }
    return rezultat;
}

QNetworkRequest cerereBanc(const QUrl &adresa)
{
    QNetworkRequest cerere = Http::cerere(adresa);
    cerere.setRawHeader("Authorization", "Bearer " + tokenBanc.toUtf8());
    return cerere;
}

const QList<std::pair<bool, qint64>> &raspunsuriBanc()
{
    static const QList<std::pair<bool, qint64>> toate{
        {false, 400 * 1024}, {false, 1500 * 1024}, {false, 3600 * 1024},
        {true, 400 * 1024},  {true, 1500 * 1024},  {true, 3600 * 1024},
    };
    return toate;
}

QString caleBanc(bool cifre, qint64 marime)
{
    return QStringLiteral("/v26.0/100200300/%1/%2").arg(cifre ? QStringLiteral("insights") : QStringLiteral("feed")).arg(marime);
}

// The loopback server runs in a process of its own, so that what it holds and sends is not
// counted with the reader: it writes its port to `iesire` and serves until it is ended.
int servesteBanc(int argc, char **argv, int iesire)
{
    QCoreApplication aplicatie(argc, argv);
    ServerDeTest server;
    for (const auto &[cifre, marime] : raspunsuriBanc())
        server.raspunde(caleBanc(cifre, marime),
                        ServerDeTest::Raspuns{200, cifre ? cifreBanc(marime) : paginaBanc(marime),
                                              {{"Content-Type", "application/json"}}, 0});
    const QByteArray port = QByteArray::number(server.adresa().port()) + '\n';
    if (::write(iesire, port.constData(), size_t(port.size())) != port.size())
        return 1;
    ::close(iesire);
    return aplicatie.exec();
}

} // namespace

int main(int argc, char **argv)
{
    int canal[2];
    if (::pipe(canal) != 0)
        return 1;
    const pid_t server = ::fork();
    if (server == 0) {
        ::close(canal[0]);
        return servesteBanc(argc, argv, canal[1]);
    }
    ::close(canal[1]);
    char port[16] = {};
    for (size_t citit = 0; citit < sizeof port - 1;) {
        const ssize_t n = ::read(canal[0], port + citit, sizeof port - 1 - citit);
        if (n <= 0)
            break;
        citit += size_t(n);
    }
    ::close(canal[0]);

    // The comments' recording is written where a diagnostic reading writes it: a cache folder,
    // here a temporary one.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QCoreApplication aplicatie(argc, argv);
    // The loopback server stands for the network, as in the tests.
    qputenv("CORVALINA_BANC_RETEA", QByteArray("http://127.0.0.1:") + QByteArray(port).trimmed());
    const QUrl baza = Http::adresaDeBaza(QStringLiteral("nefolosita"), "CORVALINA_BANC_RETEA", QStringLiteral("https://x.invalid"));

    std::printf("răspuns           podea  document  statistici   +brut  comentarii   +brut   6x+brut  publicare   (creșterea vârfului rezident / corp)\n");
    for (const auto &[cifre, marime] : raspunsuriBanc()) {
        QUrl adresa = baza;
        adresa.setPath(caleBanc(cifre, marime));
        const qint64 lungime = Banc::asteapta(Http::trimite(cerereBanc(adresa), "GET")).corp.size();
        const std::vector<std::pair<const char *, std::function<void()>>> citiri{
            {"podea", [&] { Banc::asteapta(Http::trimite(cerereBanc(adresa), "GET")); }},
            {"document",
             [&] {
                 const Http::Raspuns raspuns = Banc::asteapta(Http::trimite(cerereBanc(adresa), "GET"));
                 const QJsonDocument d = QJsonDocument::fromJson(raspuns.corp);
                 if (!d.isObject())
                     std::abort();
             }},
            {"statistici",
             [&] {
                 Statistici::Brut::comun().reseteaza(false);
                 Banc::asteapta(Statistici::aduceJSON(adresa.toString(), tokenBanc, QStringLiteral("pagina")));
             }},
            {"statistici+brut",
             [&] {
                 Statistici::Brut::comun().reseteaza(true);
                 Banc::asteapta(Statistici::aduceJSON(adresa.toString(), tokenBanc, QStringLiteral("pagina")));
             }},
            {"comentarii",
             [&] {
                 Statistici::Brut::comun().reseteaza(false);
                 const QJsonObject raspuns =
                     Banc::asteapta(Statistici::aduceJSON(adresa.toString(), tokenBanc, QStringLiteral("facebook.comentarii")));
                 if (comentariiBanc(raspuns).size() < 0)
                     std::abort();
             }},
            {"comentarii+brut",
             [&] {
                 Statistici::Brut::comun().reseteaza(true);
                 // As in a gathering, the file is written once the readers are done with their
                 // replies and only the comments are left.
                 QList<Comentariu> comentarii = comentariiBanc(
                     Banc::asteapta(Statistici::aduceJSON(adresa.toString(), tokenBanc, QStringLiteral("facebook.comentarii"))));
                 Banc::asteapta(Statistici::scrieBrut(0, QStringLiteral("comentarii-brut")));
                 if (comentarii.size() < 0)
                     std::abort();
             }},
            {"comentarii 6x+brut",
             [&] {
                 Statistici::Brut::comun().reseteaza(true);
                 QList<Comentariu> comentarii;
                 for (int pagina = 0; pagina < 6; ++pagina)
                     comentarii += comentariiBanc(
                         Banc::asteapta(Statistici::aduceJSON(adresa.toString(), tokenBanc, QStringLiteral("facebook.comentarii"))));
                 Banc::asteapta(Statistici::scrieBrut(0, QStringLiteral("comentarii-brut")));
                 if (comentarii.size() < 0)
                     std::abort();
             }},
            {"publicare",
             [&] {
                 const Http::Raspuns raspuns = Banc::asteapta(Http::trimite(cerereBanc(adresa), "GET"));
                 const std::optional<QJsonObject> obiect = raspuns.obiect();
                 if (!obiect || obiect->value(QStringLiteral("data")).toArray().isEmpty())
                     std::abort();
             }},
        };
        std::vector<std::vector<double>> rapoarte(citiri.size());
        for (int runda = 0; runda < 6; ++runda) {
            for (size_t i = 0; i < citiri.size(); ++i) {
                const qint64 crestere = crestereVarf(citiri[i].second);
                Statistici::Brut::comun().reseteaza(false);
                if (runda > 0) // the first round warms up
                    rapoarte[i].push_back(double(crestere) / double(lungime));
            }
        }
        std::printf("%-8s %4.1f MB", cifre ? "cifre" : "postări", double(lungime) / 1e6);
        for (std::vector<double> &r : rapoarte) {
            std::sort(r.begin(), r.end());
            std::printf("  %8.1fx", r[r.size() / 2]);
        }
        std::printf("\n");
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    return 0;
}
