/*
 * Builds account statistics from saved snapshots instead of live requests. A snapshot for the
 * exact number of days is returned as it is; otherwise the 30-day one is scaled and its charts are
 * drawn anew.
 */
#include "statistics/statisticiconturi.h"

#include "server/statistici.h"
#include "statistics/statisticicont.h"

#include <cmath>

namespace {

qint64 scalatDemo(double baza, double factor)
{
    return qint64(std::trunc(baza * factor));
}

} // namespace

QList<ValoareZi> Statistici::serieDemo(qint64 zile, double baza)
{
    QList<ValoareZi> serie;
    const QDateTime acum = QDateTime::currentDateTime();
    for (qint64 i = 0; i < zile; ++i) {
        // The sine keeps this between 0.5 and 1.0 of baza; every fourth day, from the first, gains
        // another 0.9.
        double valoare = (std::sin(double(i) / 1.3) * 0.25 + 0.75) * baza;
        if (i % 4 == 0)
            valoare += 0.9 * baza;
        serie.append({textZi(acum.addDays(i - (zile - 1))), qint64(std::trunc(valoare))});
    }
    return serie;
}

QList<StatisticiCont> Statistici::conturiDemo(const QString &folder, qint64 zile)
{
    if (const std::optional<InstantaneuStatistici> salvat = citesteInstantaneu(folder, zile))
        return salvat->conturi;
    const std::optional<InstantaneuStatistici> luna = citesteInstantaneu(folder, 30);
    if (!luna)
        return {};
    const double factor = double(zile) / 30.0;
    QList<StatisticiCont> conturi = luna->conturi;
    for (StatisticiCont &c : conturi) {
        // Period totals shrink or grow with the span: 100 over 30 days becomes 23 over 7.
        for (CifraStatistica &cifra : c.cifre)
            cifra.valoare = scalatDemo(double(cifra.valoare), factor);
        if (c.serie && !c.serie->isEmpty()) {
            double suma = 0;
            for (const ValoareZi &v : std::as_const(*c.serie))
                suma += double(v.valoare);
            // The daily mean needs no scaling, as it doesn't depend on the span.
            c.serie = serieDemo(zile, suma / double(c.serie->size()));
        }
    }
    return conturi;
}
