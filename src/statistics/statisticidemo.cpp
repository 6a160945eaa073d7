#include "statistics/statisticiconturi.h"

#include "server/demo.h"
#include "server/statistici.h"

#include <cmath>

namespace {

qint64 scalatDemo(double baza, double factor)
{
    return qint64(std::trunc(baza * factor));
}

QList<CifraStatistica> cifreDemo(std::initializer_list<std::pair<const char *, double>> baze, double factor)
{
    QList<CifraStatistica> cifre;
    for (const auto &[eticheta, baza] : baze)
        cifre.append({QString::fromUtf8(eticheta), scalatDemo(baza, factor)});
    return cifre;
}

} // namespace

QList<ValoareZi> Statistici::serieDemo(qint64 zile, double baza)
{
    QList<ValoareZi> serie;
    const QDateTime acum = QDateTime::currentDateTime();
    for (qint64 i = 0; i < zile; ++i) {
        double valoare = (std::sin(double(i) / 1.3) * 0.25 + 0.75) * baza;
        if (i % 4 == 0)
            valoare += 0.9 * baza;
        serie.append({textZi(acum.addDays(i - (zile - 1))), qint64(std::trunc(valoare))});
    }
    return serie;
}

QList<StatisticiCont> Statistici::conturiDemo(qint64 zile)
{
    const double factor = double(zile) / 30.0;
    const QString nume = QString::fromUtf8(Demo::numeFirma);

    StatisticiCont facebook;
    facebook.id = QStringLiteral("facebook/demo");
    facebook.retea = QStringLiteral("facebook");
    facebook.cont = nume;
    facebook.urmaritori = 4812;
    facebook.etichetaUrmaritori = QStringLiteral("urmăritori");
    facebook.cifre = cifreDemo({{"Vizualizări", 38400}, {"Interacțiuni", 1874}, {"Urmăritori noi", 96}}, factor);
    facebook.serie = serieDemo(zile, 1280);
    facebook.etichetaSerie = QStringLiteral("Vizualizări pe zi");

    StatisticiCont instagram;
    instagram.id = QStringLiteral("instagram/demo");
    instagram.retea = QStringLiteral("instagram");
    instagram.cont = QString::fromUtf8(Demo::utilizatorFirma);
    instagram.urmaritori = 7365;
    instagram.etichetaUrmaritori = QStringLiteral("urmăritori");
    instagram.cifre = cifreDemo({{"Vizualizări", 61200}, {"Interacțiuni", 3410}, {"Conturi implicate", 1120}}, factor);
    instagram.serie = serieDemo(zile, 900);
    instagram.etichetaSerie = QStringLiteral("Oameni ajunși pe zi");

    StatisticiCont google;
    google.id = QStringLiteral("googleBusiness/demo");
    google.retea = QStringLiteral("googleBusiness");
    google.cont = nume;
    google.cifre = cifreDemo({{"Afișări în Căutare și Hărți", 9870},
                              {"Clicuri spre site", 412},
                              {"Apeluri", 138},
                              {"Cereri de traseu", 264}},
                             factor);
    google.nota = QStringLiteral("Google dă cifrele cu câteva zile întârziere.");

    return {facebook, instagram, google};
}
