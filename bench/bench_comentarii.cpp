// The comments page works its lists out again on every change of filter or state. This measures
// the four lists (waiting, grouped by post, hidden notes per network, chips) and the error lines
// over a 5,000-comment snapshot, beside decoding that snapshot's JSON, in alternate runs after a
// warm-up.
#include "bench_comun.h"

#include "engagement/comentariu.h"
#include "engagement/listecomentarii.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <cstdio>

namespace {

InstantaneuComentarii instantaneuBancComentarii()
{
    const QStringList retele{"facebook", "instagram", "threads", "youtube", "googleBusiness", "linkedin"};
    const QDateTime acum = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
    InstantaneuComentarii s;
    s.adus = acum;
    for (int i = 0; i < 5000; ++i) {
        Comentariu c;
        c.retea = retele.at(i % retele.size());
        c.idRetea = QStringLiteral("%1_%2").arg(i).arg(i * 7919 % 100003);
        c.cont = QStringLiteral("cont");
        c.numeCont = QStringLiteral("Cafeneaua Boabe Bune");
        c.autor = QStringLiteral("Ioana Ștefănescu %1 👩‍👩‍👧").arg(i % 300);
        c.text = QStringLiteral("Arată minunat! Se poate comanda pentru sâmbătă? 🇷🇴👍🏽 %1").arg(i);
        c.data = acum.addSecs(-qint64(i) * 977 % (60 * 86400));
        c.idPostare = QStringLiteral("p%1").arg(i % 400);
        c.textPostare = QStringLiteral("Cafeaua zilei nr. %1 ☕").arg(i % 400);
        c.linkPostare = QStringLiteral("https://www.facebook.com/100/posts/%1").arg(i % 400);
        c.imaginePostare = QStringLiteral("https://cdn.exemplu.ro/poze/%1.jpg").arg(i % 400);
        if (i % 3 == 0)
            c.raspunsuri.append(RaspunsComentariu{QStringLiteral("r%1").arg(i), QStringLiteral("Cafeneaua Boabe Bune"),
                                                  QStringLiteral("Mulțumim! ☕"), c.data.addSecs(600), i % 2 == 0});
        c.numarRaspunsuri = c.raspunsuri.size();
        if (c.retea == QLatin1String("googleBusiness"))
            c.stele = 1 + i % 5;
        s.comentarii.insert(c.cheie(), c);
    }
    QList<ComentariiAscunse> ascunse;
    for (int i = 0; i < 40; ++i)
        ascunse.append(ComentariiAscunse{i % 2 ? QStringLiteral("instagram") : QStringLiteral("facebook"),
                                         QStringLiteral("h%1").arg(i), 3, acum.addSecs(-i * 3600), std::nullopt, std::nullopt,
                                         std::nullopt});
    s.ascunse = ascunse;
    s.erori.insert(QStringLiteral("youtube"), QStringLiteral("Conectează din nou YouTube."));
    return s;
}

double medianaBancComentarii(QList<double> valori)
{
    std::sort(valori.begin(), valori.end());
    return valori.at(valori.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication aplicatie(argc, argv);
    const InstantaneuComentarii s = instantaneuBancComentarii();
    const QByteArray json = QJsonDocument(s.json()).toJson(QJsonDocument::Indented);
    QSet<QString> rezolvate;
    for (auto it = s.comentarii.cbegin(); it != s.comentarii.cend(); it = std::next(it, 17))
        rezolvate.insert(it.key());

    qsizetype total = 0;
    auto decodare = [&] {
        const auto d = InstantaneuComentarii::dinJSON(QJsonDocument::fromJson(json).object());
        total += d ? d->comentarii.size() : 0;
    };
    const QStringList filtre{"toate", "facebook", "instagram", "googleBusiness"};
    int f = 0;
    auto liste = [&] {
        const ListeComentarii::Liste l = ListeComentarii::calculeaza(s, rezolvate, filtre.at(f++ % filtre.size()));
        total += l.deRaspuns.size() + l.grupuri.size() + l.ascunse.size() + l.chipuri.size() + l.erori.size();
    };
    for (int i = 0; i < 3; ++i) {
        decodare();
        liste();
    }
    const int runde = 21;
    QList<double> timpDecodare, timpListe;
    for (int r = 0; r < runde; ++r) {
        for (int k = 0; k < 2; ++k) {
            const bool decodAcum = (k == 0) == (r % 2 == 0);
            QElapsedTimer t;
            t.start();
            if (decodAcum)
                decodare();
            else
                liste();
            (decodAcum ? timpDecodare : timpListe) << t.nsecsElapsed() / 1e6;
        }
    }
    if (total <= 0)
        return 1;
    const double d = medianaBancComentarii(timpDecodare);
    const double l = medianaBancComentarii(timpListe);
    std::printf("%lld comentarii, %lld octeti JSON (mediana din %d runde alternate, dupa incalzire)\n",
                static_cast<long long>(s.comentarii.size()), static_cast<long long>(json.size()), runde);
    std::printf("decodarea instantaneului: %.2f ms\n", d);
    std::printf("listele paginii (filtrate, de raspuns, grupuri, note, cipuri, erori): %.2f ms\n", l);
    std::printf("raport: %.2fx fata de decodare (tinta <= 0.5x)\n", l / d);
    return 0;
}
