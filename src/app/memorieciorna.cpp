/*
 * Keeps one business's post draft in step with the settings. The constructor takes the draft's
 * signature and campaign link as a baseline, listens to the draft and starts a restore, which ends
 * in termina() unless a newer restore has taken over or the object is gone. Signature changes go
 * to programeaza() and, after a quiet pause, to scrie(); while a restore runs they only set
 * m_deSalvat, which termina() turns into a save. Link changes skip the pause and go straight to
 * the settings. Two generation counters let late timers and late scans drop out: each remembers
 * its number and stops once the counter has moved on.
 */
#include "app/memorieciorna.h"

#include "editor/schitapostare.h"
#include "model/campanii.h"
#include "model/ciornapostare.h"
#include "platform/amanare.h"
#include "platform/fundal.h"
#include "platform/setari.h"

#include <QFileInfo>
#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace {

MemorieCiorna::Scanare &scanareMemorieCiorna()
{
    static MemorieCiorna::Scanare scanare;
    return scanare;
}

QCoro::Task<QList<Campanie>> scaneazaCampaniileMemoriei()
{
    if (const MemorieCiorna::Scanare &scanare = scanareMemorieCiorna())
        co_return co_await scanare();
    // Started in its own statement: a temporary inside a co_await expression is destroyed twice
    // by the compiler in use.
    QFuture<QList<Campanie>> lucru = QtConcurrent::run(&Fundal::fire(), [] { return Campanii::citesteToate().first; });
    co_return co_await lucru;
}

} // namespace

void MemorieCiorna::folosesteScanarea(Scanare scanare)
{
    scanareMemorieCiorna() = std::move(scanare);
}

MemorieCiorna::MemorieCiorna(SchitaPostare &schita, const QUuid &idFirma, bool demo, QObject *parinte)
    : QObject(parinte)
    , m_schita(schita)
    , m_idFirma(idFirma)
    , m_demo(demo)
    , m_semnatura(schita.semnatura())
    , m_legatura(textLegatura(schita.dinCampanie()))
{
    // Every field that the signature reads.
    for (auto semnal : {&SchitaPostare::titluChanged, &SchitaPostare::textChanged, &SchitaPostare::cuvinteChanged,
                        &SchitaPostare::varianteChanged, &SchitaPostare::aleseChanged, &SchitaPostare::filmPeChanged,
                        &SchitaPostare::fotografiiChanged, &SchitaPostare::proportiiAleseChanged,
                        &SchitaPostare::storyCopertaNouaChanged, &SchitaPostare::sursaFilmChanged,
                        &SchitaPostare::butonGoogleChanged, &SchitaPostare::profilGoogleChanged})
        connect(&m_schita, semnal, this, &MemorieCiorna::laSchimbareSemnatura);
    connect(&m_schita, &SchitaPostare::dinCampanieChanged, this, &MemorieCiorna::laSchimbareLegatura);
    restaureaza();
}

MemorieCiorna::~MemorieCiorna()
{
    salveazaAcum();
}

QString MemorieCiorna::cheieUltimaPostare(const QUuid &idFirma)
{
    return QStringLiteral("ultimaPostare-") + idFirma.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QString> MemorieCiorna::textLegatura(const std::optional<std::pair<QString, QString>> &legatura)
{
    if (!legatura)
        return std::nullopt;
    return QFileInfo(legatura->first).fileName() + QLatin1Char('|') + legatura->second;
}

std::optional<std::pair<QString, QString>> MemorieCiorna::citesteLegatura(const QString &text)
{
    qsizetype inceput = 0;
    while (inceput < text.size() && text.at(inceput) == QLatin1Char('|'))
        ++inceput;
    // With "|Vara|12|a" the start is 1 and this bar is at 5, giving folder "Vara" and id "12|a".
    const qsizetype bara = text.indexOf(QLatin1Char('|'), inceput);
    if (bara < 0)
        return std::nullopt;
    const QString folder = text.mid(inceput, bara - inceput);
    const QString id = text.mid(bara + 1);
    if (folder.isEmpty() || id.isEmpty())
        return std::nullopt;
    return std::pair(folder, id);
}

void MemorieCiorna::schimbaFirma(const QUuid &idFirma)
{
    if (idFirma == m_idFirma)
        return;
    // Must run while m_idFirma still names the previous business, since scrie() files the draft
    // under it.
    salveazaAcum();
    // Whatever the previous business's restore still waits for is no longer wanted.
    ++m_generatieRestaurare;
    // Emptying the draft can fire its change signals while m_idFirma is still the old one; without
    // the flag laSchimbareLegatura() could delete that business's last-post key.
    m_comutare = true;
    m_schita.reseteaza();
    m_comutare = false;
    m_semnatura = m_schita.semnatura();
    m_legatura = textLegatura(m_schita.dinCampanie());
    m_deSalvat = false;
    m_idFirma = idFirma;
    restaureaza();
}

void MemorieCiorna::salveazaAcum()
{
    if (m_demo)
        return;
    if (!m_inAsteptare && !m_deSalvat)
        return;
    scrie();
}

void MemorieCiorna::laSchimbareSemnatura()
{
    const QString semnatura = m_schita.semnatura();
    if (semnatura == m_semnatura)
        return;
    // Stored before the checks below, so the next comparison is against the draft as it is now.
    m_semnatura = semnatura;
    if (m_comutare || m_demo)
        return;
    if (!m_pornita || m_restaurareInCurs) {
        // Kept for the end of the restore, or for the page going away before it.
        m_deSalvat = true;
        return;
    }
    programeaza();
}

void MemorieCiorna::laSchimbareLegatura()
{
    const std::optional<QString> legatura = textLegatura(m_schita.dinCampanie());
    if (legatura == m_legatura)
        return;
    m_legatura = legatura;
    if (m_comutare || m_demo)
        return;
    const QString cheie = cheieUltimaPostare(m_idFirma);
    if (legatura)
        Setari::instanta().seteaza(cheie, *legatura);
    else
        Setari::instanta().sterge(cheie);
}

void MemorieCiorna::programeaza()
{
    // A newer change takes the place of the one waiting: a burst is saved once, after its last.
    const quint64 generatie = ++m_generatieSalvare;
    m_inAsteptare = true;
    m_deSalvat = false;
    // With changes at 0 and 400 ms, the call at 600 ms holds an older number and does nothing; the
    // one at 1000 ms writes.
    Amanare::dupa(asteptare, this, [this, generatie] {
        if (generatie == m_generatieSalvare && m_inAsteptare)
            scrie();
    });
}

void MemorieCiorna::scrie()
{
    // Makes a timer still under way stale, so an early save through salveazaAcum() is not followed
    // by a second one.
    ++m_generatieSalvare;
    m_inAsteptare = false;
    m_deSalvat = false;
    CiornaPostare::scrie(CiornaPostare::din(m_schita), m_idFirma);
    emit salvata();
}

void MemorieCiorna::termina(quint64 generatie)
{
    // A restore overtaken by a newer one must not clear the flags that now belong to that one.
    if (generatie != m_generatieRestaurare)
        return;
    m_restaurareInCurs = false;
    // pornitaChanged goes out once in the object's life, after the first restore; later restores
    // find true here.
    const bool eraPornita = std::exchange(m_pornita, true);
    if (m_deSalvat && !m_demo)
        programeaza();
    if (!eraPornita)
        emit pornitaChanged();
}

QCoro::Task<> MemorieCiorna::restaureaza()
{
    const quint64 generatie = ++m_generatieRestaurare;
    const QUuid id = m_idFirma;
    m_restaurareInCurs = true;
    // A draft that already holds something is kept; the saved one is not even read.
    if (m_demo || m_schita.areContinut()) {
        termina(generatie);
        co_return;
    }
    const std::optional<CiornaPostare> ciorna = CiornaPostare::citeste(id);
    std::optional<QString> text;
    // A draft with no campaign link needs no scan and is restored before the first suspension.
    if (ciorna && !ciorna->campanie) {
        ciorna->aplicaPeSchita(m_schita);
        termina(generatie);
        co_return;
    }
    if (ciorna)
        text = ciorna->campanie;
    else if (const QVariant ultima = Setari::instanta().valoare(cheieUltimaPostare(id));
             ultima.typeId() == QMetaType::QString)
        text = ultima.toString();
    const std::optional<std::pair<QString, QString>> legatura = text ? citesteLegatura(*text) : std::nullopt;
    if (!legatura) {
        termina(generatie);
        co_return;
    }

    // The object can be deleted during the scan, so nothing of it may be touched after the wait
    // until this pointer is checked.
    QPointer<MemorieCiorna> self(this);
    const QList<Campanie> campanii = co_await scaneazaCampaniileMemoriei();
    if (!self || generatie != m_generatieRestaurare)
        co_return; // gone, or another business's restore owns the draft now
    // What the user typed while the scan ran wins over the saved post.
    if (m_schita.areContinut()) {
        termina(generatie);
        co_return;
    }
    for (const Campanie &campanie : campanii) {
        // The link holds only the last part of the folder path, as textLegatura() wrote it, so it
        // survives a move of the parent folder.
        if (QFileInfo(campanie.folder).fileName() != legatura->first)
            continue;
        for (const PostareCampanie &postare : campanie.postari) {
            if (postare.id != legatura->second)
                continue;
            m_schita.incarcaDinCampanie(postare, campanie, id);
            // Applied after the campaign post, so the unsent edits end up on top of it.
            if (ciorna)
                ciorna->aplicaPeSchita(m_schita);
            termina(generatie);
            co_return;
        }
        break; // the first campaign of that name is the one meant
    }
    termina(generatie);
}

#include "moc_memorieciorna.cpp"
