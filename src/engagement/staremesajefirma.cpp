#include "engagement/staremesajefirma.h"

#include "platform/film/infundal.h"
#include "server/demo.h"

#include <QPointer>
#include <cmath>

StareMesajeFirma::Servicii StareMesajeFirma::Servicii::reale()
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
    s.demo = Demo::esteDemo();
    return s;
}

StareMesajeFirma::StareMesajeFirma(QUuid idSeif, std::optional<QString> folder, Servicii servicii, QObject *parinte)
    : QObject(parinte)
    , m_idSeif(idSeif)
    , m_folder(std::move(folder))
    , m_servicii(std::move(servicii))
{
    recalculeaza();
}

void StareMesajeFirma::recalculeaza()
{
    m_liste = ListeMesaje::calculeaza(m_index, m_rezolvate, m_filtru);
}

bool StareMesajeFirma::eVechi(const std::optional<QDateTime> &adus, const QDateTime &acum)
{
    return !adus || adus->secsTo(acum) > vechimeMaximaSecunde;
}

std::optional<double> StareMesajeFirma::derulareDin(const QString &text)
{
    bool bun = false;
    const double y = text.toDouble(&bun);
    if (!bun || !std::isfinite(y))
        return std::nullopt;
    return y;
}

void StareMesajeFirma::schimbaFirma(QUuid idSeif, std::optional<QString> folder)
{
    if (idSeif == m_idSeif && folder == m_folder)
        return;
    m_idSeif = idSeif;
    m_folder = std::move(folder);
    ++m_generatie;
    m_aduceri = 0;
    setSeAduc(false);
}

QCoro::Task<> StareMesajeFirma::incarca()
{
    if (m_servicii.demo) {
        setInstantaneu(m_servicii.instantaneuDemo());
        co_return;
    }
    if (!m_folder)
        co_return;
    // The cache and the resolved map are read, and the lists worked out, off the GUI thread; what
    // comes back is shown only while the page still shows the business it was read for.
    struct Citite
    {
        ListeMesaje::Rezolvate rezolvate;
        QString filtru;
        ListeMesaje::Index index;
        ListeMesaje::Liste liste;
    };
    QPointer<StareMesajeFirma> paza(this);
    const QUuid idSeif = m_idSeif;
    const quint64 generatie = m_generatie;
    const QString folder = *m_folder;
    const QString filtru = m_filtru;
    auto citire = [folder, filtru] {
        Citite c{Mesaje::citesteRezolvate(folder), filtru, ListeMesaje::indexeaza(Mesaje::citeste(folder)), {}};
        c.liste = ListeMesaje::calculeaza(c.index, c.rezolvate, filtru);
        return c;
    };
    QCoro::Task<Citite> inCurs = Film::inFundal(std::move(citire));
    Citite citite = co_await std::move(inCurs);
    if (!paza || !paza->arataInca(idSeif, generatie))
        co_return;
    const bool vechi = eVechi(citite.index.instantaneu.adus, paza->m_servicii.acum());
    paza->m_index = std::move(citite.index);
    paza->m_rezolvate = std::move(citite.rezolvate);
    // A filter chosen while the files were read: the lists that came back no longer fit.
    if (citite.filtru == paza->m_filtru)
        paza->m_liste = std::move(citite.liste);
    else
        paza->recalculeaza();
    emit paza->listeSchimbate();
    // The refresh guards itself: nothing of this page is touched after it.
    if (vechi) {
        QCoro::Task<> reimprospatare = paza->actualizeaza();
        co_await std::move(reimprospatare);
    }
}

QCoro::Task<> StareMesajeFirma::actualizeaza()
{
    if (m_servicii.demo || !m_folder)
        co_return;
    // Everything the refresh needs is taken now: the page may be gone, or show another business,
    // by the time the networks answer.
    QPointer<StareMesajeFirma> paza(this);
    const Servicii servicii = m_servicii;
    const QUuid idSeif = m_idSeif;
    const QString folder = *m_folder;
    const quint64 generatie = m_generatie;
    ++m_aduceri;
    setSeAduc(true);

    QCoro::Task<InstantaneuMesaje> aducere = servicii.aduce(idSeif);
    const InstantaneuMesaje proaspat = co_await std::move(aducere);
    // The merge rewrites the whole cache and the merged cache is read back: both off the GUI
    // thread, and read back only for a page that still shows this business.
    const bool arata = paza && paza->arataInca(idSeif, generatie);
    auto salvare = [servicii, proaspat, folder, arata] {
        servicii.salveaza(proaspat, folder);
        return arata ? std::optional(ListeMesaje::indexeaza(Mesaje::citeste(folder))) : std::nullopt;
    };
    QCoro::Task<std::optional<ListeMesaje::Index>> inCurs = Film::inFundal(std::move(salvare));
    std::optional<ListeMesaje::Index> imbinat = co_await std::move(inCurs);

    if (!imbinat || !paza || !paza->arataInca(idSeif, generatie))
        co_return;
    paza->setIndex(std::move(*imbinat));
    paza->m_aduceri = qMax(0, paza->m_aduceri - 1);
    paza->setSeAduc(paza->m_aduceri > 0);
}

void StareMesajeFirma::marcheazaRezolvat(const ConversatiePrivata &conversatie)
{
    ListeMesaje::Rezolvate rezolvate = m_rezolvate;
    rezolvate.insert(conversatie.cheie(), ListeMesaje::momentRezolvare(conversatie, m_servicii.acum()));
    setRezolvate(std::move(rezolvate));
}

void StareMesajeFirma::rezolva(const ConversatiePrivata &conversatie)
{
    emit rezolvata(conversatie.cheie());
    marcheazaRezolvat(conversatie);
    if (!m_folder || m_servicii.demo)
        return;
    m_servicii.salveazaRezolvate(m_rezolvate, *m_folder);
}

QCoro::Task<> StareMesajeFirma::trimite(ConversatiePrivata conversatie, QString text)
{
    if (m_servicii.demo) {
        MesajPrivat m;
        m.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m.text = text;
        m.data = m_servicii.acum();
        m.alNostru = true;
        adaugaMesajLocal(conversatie, m);
        co_return;
    }
    QPointer<StareMesajeFirma> paza(this);
    const Servicii servicii = m_servicii;
    const QUuid idSeif = m_idSeif;
    const std::optional<QString> folder = m_folder;
    const quint64 generatie = m_generatie;
    const QString cheie = conversatie.cheie();

    QCoro::Task<MesajPrivat> trimitere = servicii.trimiteRaspuns(conversatie, text, idSeif);
    const MesajPrivat trimis = co_await std::move(trimitere);
    // The message went out under this business: it is recorded in this business's cache, which
    // is read and written whole, off the GUI thread.
    if (folder) {
        auto inregistrare = [servicii, trimis, cheie, dosar = *folder] { servicii.adaugaMesajTrimis(trimis, cheie, dosar); };
        QCoro::Task<> inCurs = Film::inFundal(std::move(inregistrare));
        co_await std::move(inCurs);
    }
    if (paza && paza->arataInca(idSeif, generatie))
        paza->adaugaMesajLocal(conversatie, trimis);
}

void StareMesajeFirma::adaugaMesajLocal(const ConversatiePrivata &conversatie, const MesajPrivat &mesaj)
{
    const QString cheie = conversatie.cheie();
    if (!instantaneu().conversatii.contains(cheie))
        return;
    emit mesajAdaugat(cheie);
    // The lists share the snapshot's map with the index: let go of both first, so that the message
    // is added in place where nothing else holds the map.
    InstantaneuMesaje actual = std::move(m_index.instantaneu);
    m_liste = {};
    m_index = {};
    actual.conversatii[cheie].mesaje.append(mesaj);
    m_index = ListeMesaje::indexeaza(actual);
    recalculeaza();
    emit listeSchimbate();
}

void StareMesajeFirma::comutaConversatia(const QString &cheie)
{
    if (!m_deschise.remove(cheie))
        m_deschise.insert(cheie);
    emit deschiseSchimbate();
}

void StareMesajeFirma::setFiltru(const QString &filtru)
{
    if (filtru == m_filtru)
        return;
    m_filtru = filtru;
    recalculeaza();
    emit listeSchimbate();
}

void StareMesajeFirma::laComandaDemo(const QMap<QString, QString> &comanda)
{
    if (!m_servicii.demo)
        return;
    if (comanda.contains(QStringLiteral("filtru")))
        setFiltru(comanda.value(QStringLiteral("filtru")));
    if (comanda.value(QStringLiteral("mesaje")) == QLatin1String("deschise")) {
        QSet<QString> toate;
        for (const ConversatiePrivata &c : filtrate())
            toate.insert(c.cheie());
        m_deschise = toate;
        emit deschiseSchimbate();
    }
    if (comanda.contains(QStringLiteral("derulare"))) {
        if (const std::optional<double> y = derulareDin(comanda.value(QStringLiteral("derulare"))))
            emit derulareCeruta(*y);
    }
}

void StareMesajeFirma::setInstantaneu(InstantaneuMesaje instantaneu)
{
    setIndex(ListeMesaje::indexeaza(instantaneu));
}

void StareMesajeFirma::setIndex(ListeMesaje::Index index)
{
    m_index = std::move(index);
    recalculeaza();
    emit listeSchimbate();
}

void StareMesajeFirma::setRezolvate(ListeMesaje::Rezolvate rezolvate)
{
    if (rezolvate == m_rezolvate)
        return;
    m_rezolvate = std::move(rezolvate);
    recalculeaza();
    emit listeSchimbate();
}

void StareMesajeFirma::setSeAduc(bool seAduc)
{
    if (seAduc == m_seAduc)
        return;
    m_seAduc = seAduc;
    emit seAducSchimbat();
}

#include "moc_staremesajefirma.cpp"
