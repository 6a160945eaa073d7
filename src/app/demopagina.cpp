/*
 * Drives a draft from scripted input: a map of command keys, or a file path staged in the
 * settings. Publishing has two stages: publicaDirect gathers the chosen networks, a made-up result
 * for each, and the draft's snapshot and title; the coroutine publica then makes sure of a saved
 * post, logs the results and emits publicata. Film export is a separate coroutine that ends with
 * exportat. Both coroutines hold a QPointer to the page and check it after a wait before using the
 * page again, since it can be destroyed while they are suspended.
 */
#include "app/demopagina.h"

#include "editor/schitapostare.h"
#include "model/firma.h"
#include "model/instantaneupostare.h"
#include "model/locfirma.h"
#include "platform/amanare.h"
#include "platform/fisiere.h"
#include "platform/setari.h"
#include "publishing/jurnalpublicari.h"
#include "server/demo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPointer>
#include <QUuid>

namespace {

const QString cheieDemoDirecta = QStringLiteral("demoDirecta");

} // namespace

QString DemoPagina::bazaLinkuri()
{
    return QStringLiteral("https://exemplu.invalid/");
}

DemoPagina::DemoPagina(SchitaPostare &schita, std::function<Firma *()> firma, bool demo, QObject *parinte)
    : QObject(parinte)
    , m_schita(schita)
    , m_firma(std::move(firma))
    , m_demo(demo)
{
}

RezultatPublicare DemoPagina::rezultat(Retea retea)
{
    RezultatPublicare r;
    r.retea = retea;
    // The first six hex digits of a random UUID, so one starting with 3f2a9c1e gives 3F2A9C and
    // repeated results for a network rarely share a link.
    const QString cod = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().left(6);
    r.link = QUrl(bazaLinkuri() + rawValue(retea) + QLatin1Char('/') + cod);
    r.plecat = true;
    return r;
}

// "0.5,0.25,2" gives the centre (0.5, 0.25) and marire 2. Pieces that do not qualify are dropped
// before the count, so "0.5,0.25,x" leaves two numbers and gives none.
std::optional<Incadrare> DemoPagina::incadrareDin(const QString &text)
{
    QList<double> numere;
    for (const QString &bucata : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool bun = false;
        const double v = QLocale::c().toDouble(bucata, &bun);
        // No blanks around a number, and only finite ones frame anything.
        if (bun && bucata.trimmed() == bucata && std::isfinite(v))
            numere << v;
    }
    if (numere.size() != 3)
        return std::nullopt;
    Incadrare incadrare;
    incadrare.centru = QPointF(numere.at(0), numere.at(1));
    incadrare.marire = numere.at(2);
    return incadrare;
}

void DemoPagina::laComanda(const QMap<QString, QString> &comanda)
{
    if (!m_demo)
        return;
    if (comanda.contains(QStringLiteral("fisier")))
        m_schita.adaugaFisier(comanda.value(QStringLiteral("fisier")), false, false, {}, std::nullopt);
    if (comanda.contains(QStringLiteral("directa")))
        publicaDirect();
    // A QCoro task starts at once and goes on after its returned object is dropped, so the keys
    // below are handled while the export is still under way. The film is passed by value and stays
    // with the coroutine.
    if (comanda.contains(QStringLiteral("exporta")) && m_schita.video())
        exportaFilm(*m_schita.video(), comanda.value(QStringLiteral("exporta")));
    if (comanda.contains(QStringLiteral("copertaStory")))
        m_schita.pregatesteStory();
    if (comanda.contains(QStringLiteral("editare")))
        m_schita.schimbaInEditare(reteaDin(comanda.value(QStringLiteral("editare"))));
    // The framing goes to the network the draft has in edit, read after the "editare" step so that
    // one command can do both. A film is framed per network, a photo per network and photo id.
    if (comanda.contains(QStringLiteral("incadrare"))) {
        const std::optional<Incadrare> incadrare = incadrareDin(comanda.value(QStringLiteral("incadrare")));
        const std::optional<Retea> retea = m_schita.inEditare();
        if (incadrare && retea) {
            if (m_schita.tip() == TipMedia::video)
                m_schita.seteazaIncadrareFilm(*retea, incadrare);
            else if (const std::optional<FotoSchita> foto = m_schita.fotografiaAratata())
                m_schita.seteazaIncadrareFoto(foto->id, *retea, incadrare);
        }
    }
}

void DemoPagina::incarcaFisier()
{
    if (!m_demo)
        return;
    const QVariant cale = Setari::instanta().valoare(cheieDemoDirecta);
    if (!cale.isValid() || cale.toString().isEmpty())
        return;
    // Removed before the file is used, so a later call finds nothing and does not publish it
    // again.
    Setari::instanta().sterge(cheieDemoDirecta);
    m_schita.adaugaFisier(cale.toString(), false, false, {}, std::nullopt);
    // The networks, snapshot and title are read when publicaDirect runs, so what the file changes
    // in the draft during the wait is included.
    Amanare::dupa(asteptareFisier, this, [this] { publicaDirect(); });
}

void DemoPagina::publicaDirect()
{
    if (!m_demo)
        return;
    Firma *firma = m_firma ? m_firma() : nullptr;
    if (!firma || !LocFirma::din(*firma))
        return;
    QList<Retea> retele;
    QList<RezultatPublicare> rezultate;
    const QSet<Retea> alese = m_schita.alese();
    // Going through toateRetelele() rather than the set gives a fixed order, which a QSet does not
    // have, and keeps both lists parallel.
    for (Retea retea : toateRetelele()) {
        if (!alese.contains(retea))
            continue;
        retele << retea;
        rezultate << rezultat(retea);
    }
    publica(rezultate, retele, m_schita.instantaneu(), m_schita.titlu());
}

// The arguments are taken by value because the coroutine outlives the call: publicaDirect's local
// lists are gone once it returns.
QCoro::Task<> DemoPagina::publica(QList<RezultatPublicare> rezultate, QList<Retea> retele,
                                  InstantaneuPostare instantaneu, QString titlu)
{
    QPointer<DemoPagina> self(this);
    Firma *firma = m_firma ? m_firma() : nullptr;
    // Settled before the first wait, so the log entries go to the folder of the business shown at
    // the start even if m_firma gives another one later.
    const std::optional<LocFirma> loc = firma ? LocFirma::din(*firma) : std::nullopt;
    if (!loc)
        co_return;
    // A draft that already carries a post keeps it, and no second one is saved.
    std::optional<std::pair<QString, QString>> tinta = m_schita.postareDirecta();
    if (!tinta) {
        try {
            tinta = co_await salveazaPostareDirecta(*loc, QDateTime::currentDateTime(), instantaneu, retele, true);
        } catch (...) {
            // The results are logged all the same, without a campaign post.
            tinta = std::nullopt;
        }
        // m_schita is a member of the page, so it can be reached only while the page lives.
        if (!self)
            co_return;
    }
    m_schita.setPostareDirecta(tinta);
    QCoro::Task<> noteaza =
        JurnalPublicari::adaugaDePeMacInFundal(rezultate, titlu, loc->folderFirma, QDateTime::currentDateTime(), tinta);
    co_await std::move(noteaza);
    if (!self)
        co_return;
    emit publicata();
}

QCoro::Task<> DemoPagina::exportaFilm(VideoPregatit video, QString folder)
{
    // Like captures: only a folder inside the demo folder receives files.
    if (!m_demo || !QFileInfo(folder).isAbsolute() || !Fisiere::esteInauntru(folder, Demo::folder()))
        co_return;
    QPointer<DemoPagina> self(this);
    QDir().mkpath(folder);
    // The framing set for Instagram, if there is one, serves all four proportions.
    const std::optional<Incadrare> incadrare =
        m_schita.incadrariFilm().contains(Retea::instagram)
            ? std::optional(m_schita.incadrariFilm().value(Retea::instagram))
            : std::nullopt;
    for (Proportie p : {Proportie::r9x16, Proportie::r4x5, Proportie::r1x1, Proportie::r16x9}) {
        try {
            const QString facut = co_await VideoPregatit::incadreaza(video.fisier, incadrare, raport(p));
            QFile::copy(facut, QDir(folder).filePath(QFileInfo(facut).fileName()));
        } catch (...) {
            // A failed render leaves that proportion out.
        }
        if (!self)
            co_return;
    }
    try {
        const std::optional<QImage> coperta = co_await m_schita.copertaFilmului();
        if (self && coperta) {
            const QString tinta = QDir(folder).filePath(QStringLiteral("coperta.jpg"));
            // Without this, a failed save could leave an older cover that passes for the new one.
            QFile::remove(tinta);
            coperta->save(tinta, "JPEG");
        }
    } catch (...) {
    }
    // Comes even when a proportion or the cover failed: it tells that the export has ended, not
    // that every file exists.
    if (self)
        emit exportat();
}

#include "moc_demopagina.cpp"
