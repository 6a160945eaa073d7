#pragma once

// The body of StareImplicareFirma: included only by the files that instantiate it for a page's data.

#include "engagement/stareimplicare.h"
#include "platform/film/infundal.h"
#include "platform/fundal.h"

#include <QPointer>

template<class Date>
StareImplicareFirma<Date>::StareImplicareFirma(QUuid idSeif, std::optional<QString> folder, Servicii servicii,
                                               QObject *parinte)
    : StareImplicare(idSeif, std::move(folder), parinte)
    , m_servicii(std::move(servicii))
{
    // The demo build shows a snapshot of its own and never reads the folder.
    if (!m_servicii.demo)
        urmaresteCache(&Date::caleCache);
    recalculeaza();
}

template<class Date>
typename StareImplicareFirma<Date>::Citite StareImplicareFirma<Date>::citesteDin(const QString &folder,
                                                                                std::optional<Rezolvate> rezolvate,
                                                                                const QString &filtru)
{
    Citite c;
    // Taken first: a write that lands during the read leaves the version behind, and is read again.
    c.versiune = Fisiere::versiune(Date::caleCache(folder));
    c.index = Date::indexeaza(Date::citeste(folder));
    c.cuRezolvate = !rezolvate;
    // A mark still on its way to the disk would otherwise read as never made.
    if (!rezolvate)
        Fundal::asteaptaScrierile(scriereRezolvate(folder));
    c.rezolvate = rezolvate ? std::move(*rezolvate) : Date::citesteRezolvate(folder);
    c.filtru = filtru;
    c.liste = Date::calculeaza(c.index, c.rezolvate, filtru);
    return c;
}

template<class Date>
void StareImplicareFirma<Date>::aplica(Citite citite)
{
    m_index = std::move(citite.index);
    setVersiuneCitita(citite.versiune);
    if (citite.cuRezolvate)
        m_rezolvate = citite.rezolvate;
    // A filter chosen or an entry resolved while the files were read: the lists that came back no
    // longer fit.
    if (citite.filtru != m_filtru || citite.rezolvate != m_rezolvate) {
        recalculeaza();
        return;
    }
    m_liste = std::move(citite.liste);
    emit listeSchimbate();
}

template<class Date>
QCoro::Task<> StareImplicareFirma<Date>::incarca()
{
    if (m_servicii.demo) {
        setInstantaneu(m_servicii.instantaneuDemo());
        co_return;
    }
    QPointer<StareImplicareFirma> paza(this);
    QCoro::Task<bool> citire = citesteSiArata();
    const bool vechi = co_await std::move(citire);
    // The refresh guards itself: nothing of this page is touched after it.
    if (vechi && paza) {
        QCoro::Task<> reimprospatare = paza->actualizeaza();
        co_await std::move(reimprospatare);
    }
}

template<class Date>
QCoro::Task<> StareImplicareFirma<Date>::reciteste()
{
    if (m_servicii.demo)
        co_return;
    QCoro::Task<bool> citire = citesteSiArata();
    co_await std::move(citire);
}

template<class Date>
QCoro::Task<bool> StareImplicareFirma<Date>::citesteSiArata()
{
    if (!m_folder)
        co_return false;
    // The cache of a busy business takes long to decode: it is read off the GUI thread, and what
    // comes back is shown only while the page still shows the business it was read for.
    QPointer<StareImplicareFirma> paza(this);
    const QUuid idSeif = m_idSeif;
    const quint64 generatie = m_generatie;
    const QString folder = *m_folder;
    const QString filtru = m_filtru;
    auto citire = [folder, filtru] { return citesteDin(folder, std::nullopt, filtru); };
    QCoro::Task<Citite> inCurs = Film::inFundal(std::move(citire));
    Citite citite = co_await std::move(inCurs);
    if (!paza || !paza->arataInca(idSeif, generatie))
        co_return false;
    const bool vechi = eVechi(citite.index.instantaneu.adus, paza->m_servicii.acum());
    paza->aplica(std::move(citite));
    co_return vechi;
}

template<class Date>
QCoro::Task<> StareImplicareFirma<Date>::actualizeaza()
{
    if (m_servicii.demo || !m_folder)
        co_return;
    // Everything the refresh needs is taken now: the page may be gone, or show another business,
    // by the time the networks answer.
    QPointer<StareImplicareFirma> paza(this);
    const Servicii servicii = m_servicii;
    const QUuid idSeif = m_idSeif;
    const QString folder = *m_folder;
    const quint64 generatie = m_generatie;
    incepeAducerea();

    QCoro::Task<Instantaneu> aducere = Date::aduce(servicii, idSeif, folder);
    const Instantaneu proaspat = co_await std::move(aducere);

    // The merge rewrites the whole cache and the merged cache is read back: both off the GUI
    // thread, and read back only for a page that still shows this business.
    const bool arata = paza && paza->arataInca(idSeif, generatie);
    const Rezolvate rezolvate = arata ? paza->m_rezolvate : Rezolvate();
    const QString filtru = arata ? paza->m_filtru : QString();
    auto salvare = [servicii, proaspat, folder, arata, rezolvate, filtru] {
        servicii.salveaza(proaspat, folder);
        return arata ? std::optional(citesteDin(folder, rezolvate, filtru)) : std::nullopt;
    };
    QCoro::Task<std::optional<Citite>> inCurs = Film::inFundal(std::move(salvare));
    std::optional<Citite> citite = co_await std::move(inCurs);

    if (!citite || !paza || !paza->arataInca(idSeif, generatie))
        co_return;
    paza->aplica(std::move(*citite));
    paza->terminaAducerea();
}

template<class Date>
void StareImplicareFirma<Date>::rezolva(const Element &element)
{
    laRezolvare(element.cheie());
    Rezolvate rezolvate = m_rezolvate;
    Date::marcheaza(rezolvate, element, m_servicii.acum());
    setRezolvate(std::move(rezolvate));
    if (!m_folder || m_servicii.demo)
        return;
    // A click does not wait for the disk: the marks are written in order off the window's thread,
    // the latest set standing.
    const QString folder = *m_folder;
    Fundal::scrieInOrdine(scriereRezolvate(folder), [servicii = m_servicii, rezolvate = m_rezolvate, folder] {
        servicii.salveazaRezolvate(rezolvate, folder);
    });
}

template<class Date>
QString StareImplicareFirma<Date>::scriereRezolvate(const QString &folder)
{
    return folder + QStringLiteral("/.") + QLatin1String(Date::comandaDeschise) + QStringLiteral("-rezolvate");
}

template<class Date>
QCoro::Task<> StareImplicareFirma<Date>::trimiteRaspuns(Element element, QString text)
{
    if (m_servicii.demo) {
        adaugaRaspunsLocal(element, Date::raspunsDemo(element, text, m_servicii.acum()));
        co_return;
    }
    QPointer<StareImplicareFirma> paza(this);
    const Servicii servicii = m_servicii;
    const QUuid idSeif = m_idSeif;
    const std::optional<QString> folder = m_folder;
    const quint64 generatie = m_generatie;
    const QString cheie = element.cheie();

    QCoro::Task<Raspuns> trimitere = Date::trimite(servicii, element, text, idSeif);
    const Raspuns raspuns = co_await std::move(trimitere);
    // The reply went out under this business: it is recorded in this business's cache, which is
    // read and written whole, off the GUI thread.
    if (folder) {
        auto inregistrare = [servicii, raspuns, cheie, dosar = *folder] { Date::inregistreaza(servicii, raspuns, cheie, dosar); };
        if (paza)
            ++paza->m_inregistrariProprii;
        QCoro::Task<> inCurs = Film::inFundal(std::move(inregistrare));
        co_await std::move(inCurs);
        // The word of this write was posted before the end of the write: it has been passed over.
        if (paza)
            --paza->m_inregistrariProprii;
    }
    if (paza && paza->arataInca(idSeif, generatie))
        paza->adaugaRaspunsLocal(element, raspuns);
}

template<class Date>
void StareImplicareFirma<Date>::adaugaRaspunsLocal(const Element &element, const Raspuns &raspuns)
{
    const QString cheie = element.cheie();
    if (!Date::elemente(m_index.instantaneu).contains(cheie))
        return;
    laRaspunsAdaugat(cheie);
    // The lists share the snapshot's map with the index: let go of them and take the snapshot out of
    // the index, so that the reply is added in place rather than to a copy of every entry. The
    // index's places then stay valid, and only the entry answered is worked out again.
    m_liste = {};
    Instantaneu actual = std::move(m_index.instantaneu);
    const bool inLoc = Date::elemente(actual).isDetached();
    Date::adauga(Date::elemente(actual)[cheie], raspuns);
    m_index.instantaneu = std::move(actual);
    if (inLoc)
        Date::reindexeaza(m_index, cheie);
    else
        m_index = Date::indexeaza(m_index.instantaneu);
    recalculeaza();
}

template<class Date>
void StareImplicareFirma<Date>::laComandaDemo(const QMap<QString, QString> &comanda)
{
    if (!m_servicii.demo)
        return;
    if (comanda.contains(QStringLiteral("filtru")))
        setFiltru(comanda.value(QStringLiteral("filtru")));
    if (comanda.value(QLatin1String(Date::comandaDeschise)) == QLatin1String("deschise"))
        setDeschise(Date::cheiAratate(m_liste));
}

template<class Date>
void StareImplicareFirma<Date>::setInstantaneu(Instantaneu instantaneu)
{
    m_index = Date::indexeaza(instantaneu);
    recalculeaza();
}

template<class Date>
void StareImplicareFirma<Date>::setRezolvate(Rezolvate rezolvate)
{
    if (rezolvate == m_rezolvate)
        return;
    m_rezolvate = std::move(rezolvate);
    recalculeaza();
}

template<class Date>
void StareImplicareFirma<Date>::recalculeaza()
{
    m_liste = Date::calculeaza(m_index, m_rezolvate, m_filtru);
    emit listeSchimbate();
}
