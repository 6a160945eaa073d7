/*
 * Connects the comments subsystem to StareImplicareFirma, the page state template that is
 * instantiated here. Fetching, sending and saving go through the replaceable functions in
 * Servicii, while reading the cache and working out the lists call Comentarii and ListeComentarii
 * directly. The remaining functions change only the objects they are given, so keeping the result
 * is up to the caller.
 */
#include "engagement/starecomentariifirma.h"

#include "engagement/comentarii.h"
#include "engagement/stareimplicarefirma.h"
#include "server/demo.h"

#include <QDir>

DateStareComentarii::Servicii DateStareComentarii::Servicii::reale()
{
    Servicii s;
    s.aduce = [](QUuid id, std::optional<QString> folder, bool inregistrare, double zile) {
        return Comentarii::aduce(id, std::move(folder), inregistrare, zile);
    };
    s.salveaza = &Comentarii::salveaza;
    s.raspunde = [](Comentariu c, QString text, QUuid id) { return Comentarii::raspunde(std::move(c), std::move(text), id); };
    s.adaugaRaspunsul = &Comentarii::adaugaRaspunsul;
    s.salveazaRezolvate = &Comentarii::salveazaRezolvate;
    s.instantaneuDemo = &Comentarii::instantaneuDemo;
    s.acum = [] { return QDateTime::currentDateTimeUtc(); };
    // Demo mode is read once, when the services are made; a later change is not seen through this
    // field.
    s.demo = Demo::esteDemo();
    return s;
}

QString DateStareComentarii::caleCache(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(Comentarii::numeFisier));
}

InstantaneuComentarii DateStareComentarii::citeste(const QString &folder)
{
    return Comentarii::citeste(folder).value_or(InstantaneuComentarii{});
}

QSet<QString> DateStareComentarii::citesteRezolvate(const QString &folder)
{
    return Comentarii::citesteRezolvate(folder);
}

DateStareComentarii::Index DateStareComentarii::indexeaza(const InstantaneuComentarii &instantaneu)
{
    return ListeComentarii::indexeaza(instantaneu);
}

void DateStareComentarii::reindexeaza(Index &index, const QString &cheie)
{
    ListeComentarii::reindexeaza(index, cheie);
}

DateStareComentarii::Liste DateStareComentarii::calculeaza(const Index &index, const QSet<QString> &rezolvate,
                                                           const QString &filtru)
{
    return ListeComentarii::calculeaza(index, rezolvate, filtru);
}

QSet<QString> DateStareComentarii::cheiAratate(const Liste &liste)
{
    QSet<QString> chei;
    // Holds only the groups in the given lists, so those left out by the filter have no key here.
    for (const ListeComentarii::GrupPostare &g : liste.grupuri)
        chei.insert(g.cheie);
    return chei;
}

QCoro::Task<InstantaneuComentarii> DateStareComentarii::aduce(const Servicii &servicii, QUuid idSeif, const QString &folder)
{
    // Not a coroutine itself: it hands on the service's task, and the folder is copied into the
    // argument, so the references need to last only for this call.
    return servicii.aduce(idSeif, folder, false, double(zile));
}

QCoro::Task<RaspunsComentariu> DateStareComentarii::trimite(const Servicii &servicii, Comentariu comentariu, QString text,
                                                          QUuid idSeif)
{
    return servicii.raspunde(std::move(comentariu), std::move(text), idSeif);
}

void DateStareComentarii::inregistreaza(const Servicii &servicii, const RaspunsComentariu &raspuns, const QString &cheie,
                                        const QString &folder)
{
    servicii.adaugaRaspunsul(raspuns, cheie, folder);
}

// Stands in for Comentarii::raspunde, which throws in demo mode. It fills the same fields with the
// same fallback author, so the two should be kept in step; the time comes from the caller.
RaspunsComentariu DateStareComentarii::raspunsDemo(const Comentariu &comentariu, const QString &text, const QDateTime &acum)
{
    RaspunsComentariu r;
    r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.autor = comentariu.numeCont.value_or(QStringLiteral("Răspunsul tău"));
    r.text = text;
    r.data = acum;
    r.alNostru = true;
    return r;
}

void DateStareComentarii::adauga(Comentariu &comentariu, const RaspunsComentariu &raspuns)
{
    comentariu.raspunsuri.append(raspuns);
    // The count is raised by one, not taken from the list's length, because the two may differ: 5
    // counted with 2 held become 6 and 3.
    comentariu.numarRaspunsuri += 1;
}

// Only the comment's key is kept, so the time has no use here, and marking the same comment twice
// changes nothing.
void DateStareComentarii::marcheaza(QSet<QString> &rezolvate, const Comentariu &comentariu, const QDateTime &)
{
    rezolvate.insert(comentariu.cheie());
}

// The header declares this instantiation extern, so other sources rely on the member code
// generated here; without this line they would not link.
template class StareImplicareFirma<DateStareComentarii>;

#include "moc_starecomentariifirma.cpp"
