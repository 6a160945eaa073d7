#include "engagement/starecomentariifirma.h"

#include "engagement/comentarii.h"
#include "platform/film/infundal.h"
#include "server/demo.h"

#include <QPointer>

StareComentariiFirma::Servicii StareComentariiFirma::Servicii::reale()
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
    s.demo = Demo::esteDemo();
    return s;
}

StareComentariiFirma::StareComentariiFirma(QUuid idSeif, std::optional<QString> folder, Servicii servicii,
                                           QObject *parinte)
    : QObject(parinte)
    , m_idSeif(idSeif)
    , m_folder(std::move(folder))
    , m_servicii(std::move(servicii))
{
    recalculeaza();
}

InstantaneuComentarii StareComentariiFirma::citesteCache(const QString &folder)
{
    return Comentarii::citeste(folder).value_or(InstantaneuComentarii{});
}

StareComentariiFirma::Citite StareComentariiFirma::citesteDin(const QString &folder, std::optional<QSet<QString>> rezolvate,
                                                              const QString &filtru)
{
    Citite c;
    c.index = ListeComentarii::indexeaza(citesteCache(folder));
    c.cuRezolvate = !rezolvate;
    c.rezolvate = rezolvate ? std::move(*rezolvate) : Comentarii::citesteRezolvate(folder);
    c.filtru = filtru;
    c.liste = ListeComentarii::calculeaza(c.index, c.rezolvate, filtru);
    return c;
}

void StareComentariiFirma::aplica(Citite citite)
{
    m_index = std::move(citite.index);
    if (citite.cuRezolvate)
        m_rezolvate = citite.rezolvate;
    // A filter chosen or a comment resolved while the files were read: the lists that came back
    // no longer fit.
    if (citite.filtru != m_filtru || citite.rezolvate != m_rezolvate) {
        recalculeaza();
        return;
    }
    m_liste = std::move(citite.liste);
    emit listeSchimbate();
}

bool StareComentariiFirma::eVechi(const std::optional<QDateTime> &adus, const QDateTime &acum)
{
    return !adus || adus->secsTo(acum) > vechimeMaximaSecunde;
}

void StareComentariiFirma::schimbaFirma(QUuid idSeif, std::optional<QString> folder)
{
    if (idSeif == m_idSeif && folder == m_folder)
        return;
    m_idSeif = idSeif;
    m_folder = std::move(folder);
    ++m_generatie;
    m_aduceri = 0;
    setSeAduc(false);
}

QCoro::Task<> StareComentariiFirma::incarca()
{
    if (m_servicii.demo) {
        setInstantaneu(m_servicii.instantaneuDemo());
        co_return;
    }
    if (!m_folder)
        co_return;
    // The cache of a busy business takes long to decode: it is read off the GUI thread, and what
    // comes back is shown only while the page still shows the business it was read for.
    QPointer<StareComentariiFirma> paza(this);
    const QUuid idSeif = m_idSeif;
    const quint64 generatie = m_generatie;
    const QString folder = *m_folder;
    const QString filtru = m_filtru;
    auto citire = [folder, filtru] { return citesteDin(folder, std::nullopt, filtru); };
    QCoro::Task<Citite> inCurs = Film::inFundal(std::move(citire));
    Citite citite = co_await std::move(inCurs);
    if (!paza || !paza->arataInca(idSeif, generatie))
        co_return;
    const bool vechi = eVechi(citite.index.instantaneu.adus, paza->m_servicii.acum());
    paza->aplica(std::move(citite));
    // The refresh guards itself: nothing of this page is touched after it.
    if (vechi) {
        QCoro::Task<> reimprospatare = paza->actualizeaza();
        co_await std::move(reimprospatare);
    }
}

QCoro::Task<> StareComentariiFirma::actualizeaza()
{
    if (m_servicii.demo || !m_folder)
        co_return;
    // Everything the refresh needs is taken now: the page may be gone, or show another business,
    // by the time the networks answer.
    QPointer<StareComentariiFirma> paza(this);
    const Servicii servicii = m_servicii;
    const QUuid idSeif = m_idSeif;
    const QString folder = *m_folder;
    const quint64 generatie = m_generatie;
    ++m_aduceri;
    setSeAduc(true);

    QCoro::Task<InstantaneuComentarii> aducere = servicii.aduce(idSeif, folder, false, double(zile));
    const InstantaneuComentarii proaspat = co_await std::move(aducere);

    // The merge rewrites the whole cache and the merged cache is read back: both off the GUI
    // thread, and read back only for a page that still shows this business.
    const bool arata = paza && paza->arataInca(idSeif, generatie);
    const QSet<QString> rezolvate = arata ? paza->m_rezolvate : QSet<QString>();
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
    paza->m_aduceri = qMax(0, paza->m_aduceri - 1);
    paza->setSeAduc(paza->m_aduceri > 0);
}

void StareComentariiFirma::rezolva(const Comentariu &comentariu)
{
    QSet<QString> rezolvate = m_rezolvate;
    rezolvate.insert(comentariu.cheie());
    setRezolvate(rezolvate);
    if (!m_folder || m_servicii.demo)
        return;
    m_servicii.salveazaRezolvate(m_rezolvate, *m_folder);
}

QCoro::Task<> StareComentariiFirma::raspunde(Comentariu comentariu, QString text)
{
    if (m_servicii.demo) {
        RaspunsComentariu r;
        r.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        r.autor = comentariu.numeCont.value_or(QStringLiteral("Răspunsul tău"));
        r.text = text;
        r.data = m_servicii.acum();
        r.alNostru = true;
        adaugaRaspunsLocal(comentariu, r);
        co_return;
    }
    QPointer<StareComentariiFirma> paza(this);
    const Servicii servicii = m_servicii;
    const QUuid idSeif = m_idSeif;
    const std::optional<QString> folder = m_folder;
    const quint64 generatie = m_generatie;

    QCoro::Task<RaspunsComentariu> trimitere = servicii.raspunde(comentariu, text, idSeif);
    const RaspunsComentariu raspuns = co_await std::move(trimitere);
    // The reply went out under this business: it is recorded in this business's cache, which is
    // read and written whole, off the GUI thread.
    if (folder) {
        auto inregistrare = [servicii, raspuns, cheie = comentariu.cheie(), dosar = *folder] {
            servicii.adaugaRaspunsul(raspuns, cheie, dosar);
        };
        QCoro::Task<> inCurs = Film::inFundal(std::move(inregistrare));
        co_await std::move(inCurs);
    }
    if (paza && paza->arataInca(idSeif, generatie))
        paza->adaugaRaspunsLocal(comentariu, raspuns);
}

void StareComentariiFirma::adaugaRaspunsLocal(const Comentariu &comentariu, const RaspunsComentariu &raspuns)
{
    const QString cheie = comentariu.cheie();
    if (!instantaneu().comentarii.contains(cheie))
        return;
    // The lists share the snapshot's map with the index: let go of both first, so that the reply is
    // added in place rather than to a copy of every comment.
    InstantaneuComentarii actual = std::move(m_index.instantaneu);
    m_liste = {};
    m_index = {};
    Comentariu &c = actual.comentarii[cheie];
    c.raspunsuri.append(raspuns);
    c.numarRaspunsuri += 1;
    m_index = ListeComentarii::indexeaza(actual);
    recalculeaza();
}

void StareComentariiFirma::comutaPostarea(const QString &cheieGrup)
{
    if (!m_deschise.remove(cheieGrup))
        m_deschise.insert(cheieGrup);
    emit deschiseSchimbate();
}

void StareComentariiFirma::setFiltru(const QString &filtru)
{
    if (filtru == m_filtru)
        return;
    m_filtru = filtru;
    recalculeaza();
}

void StareComentariiFirma::laComandaDemo(const QMap<QString, QString> &comanda)
{
    if (!m_servicii.demo)
        return;
    if (comanda.contains(QStringLiteral("filtru")))
        setFiltru(comanda.value(QStringLiteral("filtru")));
    if (comanda.value(QStringLiteral("comentarii")) == QLatin1String("deschise")) {
        QSet<QString> toate;
        for (const ListeComentarii::GrupPostare &g : m_liste.grupuri)
            toate.insert(g.cheie);
        m_deschise = toate;
        emit deschiseSchimbate();
    }
}

void StareComentariiFirma::setInstantaneu(InstantaneuComentarii instantaneu)
{
    m_index = ListeComentarii::indexeaza(instantaneu);
    recalculeaza();
}

void StareComentariiFirma::setRezolvate(QSet<QString> rezolvate)
{
    if (rezolvate == m_rezolvate)
        return;
    m_rezolvate = std::move(rezolvate);
    recalculeaza();
}

void StareComentariiFirma::setSeAduc(bool seAduc)
{
    if (seAduc == m_seAduc)
        return;
    m_seAduc = seAduc;
    emit seAducSchimbat();
}

void StareComentariiFirma::recalculeaza()
{
    m_liste = ListeComentarii::calculeaza(m_index, m_rezolvate, m_filtru);
    emit listeSchimbate();
}

#include "moc_starecomentariifirma.cpp"
