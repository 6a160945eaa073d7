/*
 * Ties the shared page state to the private messages subsystem. A load in the template passes
 * through citeste, citesteRezolvate, indexeaza and calculeaza, partly on a background thread, so
 * these functions keep no state of their own. Fetching, sending and saving go through the Servicii
 * the state holds, which is what lets tests replace them.
 */
#include "engagement/staremesajefirma.h"

#include "engagement/stareimplicarefirma.h"
#include "server/demo.h"

#include <QDir>

#include <cmath>

DateStareMesaje::Servicii DateStareMesaje::Servicii::reale()
{
    Servicii s;
    s.aduce = [](QUuid id) { return Mesaje::aduce(id); };
    s.salveaza = &Mesaje::salveaza;
    s.trimiteRaspuns = [](ConversatiePrivata c, QString text, QUuid id) {
        return Mesaje::trimiteRaspuns(std::move(c), std::move(text), id);
    };
    s.adaugaMesajTrimis = &Mesaje::adaugaMesajTrimis;
    s.salveazaRezolvate = &Mesaje::salveazaRezolvate;
    s.instantaneuDemo = &Mesaje::instantaneuDemo;
    s.acum = [] { return QDateTime::currentDateTimeUtc(); };
    // Fixed when the services are made: the state's constructor already decides by it whether to
    // follow the cache file.
    s.demo = Demo::esteDemo();
    return s;
}

// Must name the file citeste reads, since the version taken at this path stands for what was read.
QString DateStareMesaje::caleCache(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(Mesaje::numeFisier));
}

InstantaneuMesaje DateStareMesaje::citeste(const QString &folder)
{
    return Mesaje::citeste(folder);
}

ListeMesaje::Rezolvate DateStareMesaje::citesteRezolvate(const QString &folder)
{
    return Mesaje::citesteRezolvate(folder);
}

DateStareMesaje::Index DateStareMesaje::indexeaza(const InstantaneuMesaje &instantaneu)
{
    return ListeMesaje::indexeaza(instantaneu);
}

void DateStareMesaje::reindexeaza(Index &index, const QString &cheie)
{
    ListeMesaje::reindexeaza(index, cheie);
}

DateStareMesaje::Liste DateStareMesaje::calculeaza(const Index &index, const ListeMesaje::Rezolvate &rezolvate,
                                                   const QString &filtru)
{
    return ListeMesaje::calculeaza(index, rezolvate, filtru);
}

QSet<QString> DateStareMesaje::cheiAratate(const Liste &liste)
{
    QSet<QString> chei;
    for (const ConversatiePrivata &c : liste.filtrate)
        chei.insert(c.cheie());
    return chei;
}

QCoro::Task<InstantaneuMesaje> DateStareMesaje::aduce(const Servicii &servicii, QUuid idSeif, const QString &)
{
    return servicii.aduce(idSeif);
}

QCoro::Task<MesajPrivat> DateStareMesaje::trimite(const Servicii &servicii, ConversatiePrivata conversatie, QString text,
                                                 QUuid idSeif)
{
    return servicii.trimiteRaspuns(std::move(conversatie), std::move(text), idSeif);
}

// Called on a background thread after a send, so the service must not touch the page.
void DateStareMesaje::inregistreaza(const Servicii &servicii, const MesajPrivat &mesaj, const QString &cheie,
                                    const QString &folder)
{
    servicii.adaugaMesajTrimis(mesaj, cheie, folder);
}

MesajPrivat DateStareMesaje::raspunsDemo(const ConversatiePrivata &, const QString &text, const QDateTime &acum)
{
    MesajPrivat m;
    m.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m.text = text;
    m.data = acum;
    m.alNostru = true;
    return m;
}

void DateStareMesaje::adauga(ConversatiePrivata &conversatie, const MesajPrivat &mesaj)
{
    conversatie.mesaje.append(mesaj);
}

void DateStareMesaje::marcheaza(ListeMesaje::Rezolvate &rezolvate, const ConversatiePrivata &conversatie,
                                const QDateTime &acum)
{
    // This changes the copy rezolva took; if the moment equals the one held, setRezolvate leaves
    // the lists alone, though the marks are still written.
    rezolvate.insert(conversatie.cheie(), ListeMesaje::momentRezolvare(conversatie, acum));
}

// The header declares this instantiation extern, so the template's members are generated here;
// without it the users of the header would not link.
template class StareImplicareFirma<DateStareMesaje>;

std::optional<double> StareMesajeFirma::derulareDin(const QString &text)
{
    bool bun = false;
    const double y = text.toDouble(&bun);
    if (!bun || !std::isfinite(y))
        return std::nullopt;
    return y;
}

void StareMesajeFirma::laComandaDemo(const QMap<QString, QString> &comanda)
{
    StareImplicareFirma::laComandaDemo(comanda);
    // The shared part returns by itself outside the demo build, so the check is repeated here. The
    // scroll comes after it, once filter and open rows are set.
    if (!demo() || !comanda.contains(QStringLiteral("derulare")))
        return;
    if (const std::optional<double> y = derulareDin(comanda.value(QStringLiteral("derulare"))))
        emit derulareCeruta(*y);
}

#include "moc_staremesajefirma.cpp"
