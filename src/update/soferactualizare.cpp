/*
 * Receives the updater's requests and turns them into steps of one StareActualizare, which the
 * window reads. A request that needs an answer first stores its callback in that state, then
 * changes the step, then shows the window; download and unpacking progress only changes the step.
 * The window comes from a factory supplied by the views and is owned here until it is closed. The
 * free functions below give access to the process-wide updater, preview single steps with sample
 * data, and extract release notes from HTML.
 */
#include "update/soferactualizare.h"

#include "platform/update/actualizator.h"
#include "server/demo.h"

#include <QCoreApplication>
#include <QRegularExpression>

SoferActualizare::SoferActualizare(QObject *parinte)
    : QObject(parinte)
{
}

SoferActualizare::~SoferActualizare() = default;

SoferActualizare &SoferActualizare::comun()
{
    // Allocated once and never deleted, so no destructor runs at exit and the reference stays
    // valid for the whole process.
    static SoferActualizare *sofer = new SoferActualizare();
    return *sofer;
}

void SoferActualizare::arataFereastra()
{
    // Without a factory no window appears, but the step is still recorded in m_stare. The factory
    // receives that state by reference, so a window built late starts from the current step.
    if (!m_fereastra && m_fabrica)
        m_fereastra = m_fabrica(m_stare);
    if (m_fereastra)
        m_fereastra->arata();
}

void SoferActualizare::inchideFereastra()
{
    // Forgotten first: closing may reach back here.
    if (std::unique_ptr<FereastraSofer> fereastra = std::move(m_fereastra))
        fereastra->inchide();
}

void SoferActualizare::cerePermisiune(std::function<void(bool automat, bool profil)> raspuns)
{
    // Answered at once, without asking the user: yes to the first flag, automat, and no to the
    // second, profil.
    if (raspuns)
        raspuns(true, false);
}

void SoferActualizare::verificareLaCerereIncepe(std::function<void()> anulare)
{
    // The callback is stored before the step changes, so whoever reacts to pasChanged already
    // finds the handler that belongs to the new step. The other requests keep this order too.
    m_stare.setLaAnulare(std::move(anulare));
    m_stare.schimbaPas(StareActualizare::Pas::cauta());
    arataFereastra();
}

void SoferActualizare::actualizareGasita(const ActualizareOferita &actualizare, StadiuActualizare stadiu,
                                         std::function<void(AlegereActualizare)> raspuns)
{
    m_stare.setLaAlegere(std::move(raspuns));
    // Every stage other than nedescarcata counts as already downloaded, which changes the label of
    // the install button.
    m_stare.schimbaPas(StareActualizare::Pas::gasita(actualizare.versiune, versiuneaAplicatiei(),
                                                     noutatiDinDescriere(actualizare.descriere), actualizare.importanta,
                                                     stadiu != StadiuActualizare::nedescarcata));
    arataFereastra();
}

void SoferActualizare::noutatiDescarcate(const QByteArray &)
{
}

void SoferActualizare::noutatiNedescarcate(const QString &)
{
}

void SoferActualizare::nicioActualizare(const QString &, std::function<void()> confirmare)
{
    // The text received with the request is not shown; the step carries the running version
    // instead.
    m_stare.setLaConfirmare(std::move(confirmare));
    m_stare.schimbaPas(StareActualizare::Pas::laZi(versiuneaAplicatiei()));
    arataFereastra();
}

void SoferActualizare::eroareActualizator(const QString &eroare, std::function<void()> confirmare)
{
    m_stare.setLaConfirmare(std::move(confirmare));
    m_stare.schimbaPas(StareActualizare::Pas::eroare(eroare));
    arataFereastra();
}

void SoferActualizare::instalareNeactualizabila(const QString &mesaj, std::function<void()> confirmare)
{
    m_stare.setLaConfirmare(std::move(confirmare));
    m_stare.schimbaPas(StareActualizare::Pas::neactualizabila(mesaj));
    arataFereastra();
}

void SoferActualizare::descarcareIncepe(std::function<void()> anulare)
{
    // The window is not raised here or by the progress calls below, so a running download does not
    // pull it to the front.
    m_stare.setLaAnulare(std::move(anulare));
    m_stare.schimbaPas(StareActualizare::Pas::descarca(0, 0));
}

void SoferActualizare::lungimeAsteptata(quint64 lungime)
{
    // Starts the count again from 0 with the announced length as total; datePrimite then adds to
    // it.
    m_stare.schimbaPas(StareActualizare::Pas::descarca(0, lungime));
}

void SoferActualizare::datePrimite(quint64 lungime)
{
    const StareActualizare::Pas &pas = m_stare.pas();
    // Data reported in another step is ignored, since it would otherwise throw the window back to
    // the download.
    if (pas.fel != StareActualizare::Pas::Fel::descarca)
        return;
    const quint64 primit = pas.primit + lungime;
    // lungime is the size of one piece, not the running sum. The total grows when more arrives
    // than announced: 900 of 1000 plus 200 gives 1100 of 1100, so the fraction never passes 1.
    m_stare.schimbaPas(StareActualizare::Pas::descarca(primit, std::max(pas.total, primit)));
}

void SoferActualizare::despachetareIncepe()
{
    m_stare.schimbaPas(StareActualizare::Pas::pregateste(0));
}

void SoferActualizare::despachetareProgres(double fractie)
{
    m_stare.schimbaPas(StareActualizare::Pas::pregateste(fractie));
}

void SoferActualizare::gataDeInstalare(std::function<void(AlegereActualizare)> raspuns)
{
    m_stare.setLaAlegere(std::move(raspuns));
    m_stare.schimbaPas(StareActualizare::Pas::gataDeInstalat());
    arataFereastra();
}

void SoferActualizare::seInstaleaza(bool, std::function<void()>)
{
    m_stare.schimbaPas(StareActualizare::Pas::instaleaza());
}

void SoferActualizare::instalatSiRelansat(bool, std::function<void()> confirmare)
{
    // Confirmed immediately, with no step and no window; an empty callback is tolerated.
    if (confirmare)
        confirmare();
}

void SoferActualizare::aduInAtentie()
{
    arataFereastra();
}

void SoferActualizare::inchideDialogul()
{
    // The callbacks are emptied before the window closes, so a choice, cancel or confirmation
    // triggered by the closing itself reaches nobody.
    m_stare.setLaAlegere({});
    m_stare.setLaAnulare({});
    m_stare.setLaConfirmare({});
    inchideFereastra();
}

Actualizator *actualizator()
{
    // Tested before the static below, so a demo build never constructs an updater. Callers must
    // handle the null.
    if (Demo::esteDemo())
        return nullptr;
    static Actualizator *comun = new Actualizator(SoferActualizare::comun(), Actualizator::configurareImplicita());
    return comun;
}

void inchideFereastraActualizarii()
{
    SoferActualizare::comun().inchideFereastra();
}

void previzualizeazaActualizarea(const QString &cuvant)
{
    using Pas = StareActualizare::Pas;
    StareActualizare &stare = SoferActualizare::comun().stare();
    // All three answers just close the window, replacing any handlers stored earlier, so the
    // preview works without an updater.
    stare.setLaAlegere([](AlegereActualizare) { inchideFereastraActualizarii(); });
    stare.setLaAnulare([] { inchideFereastraActualizarii(); });
    stare.setLaConfirmare([] { inchideFereastraActualizarii(); });

    std::optional<Pas> pas;
    if (cuvant == QLatin1String("cauta"))
        pas = Pas::cauta();
    else if (cuvant == QLatin1String("gasita"))
        pas = Pas::gasita(QStringLiteral("2.1.2"), QStringLiteral("2.1.1"),
                          {QStringLiteral("Fereastra de actualizare e acum în stilul aplicației, cu textul aerisit."),
                           QStringLiteral("Textele românești ale actualizărilor, corectate.")},
                          false, false);
    else if (cuvant == QLatin1String("importanta"))
        pas = Pas::gasita(QStringLiteral("2.1.2"), QStringLiteral("2.1.1"),
                          {QStringLiteral("Reparația publicării pe Instagram la filmele lungi.")}, true, false);
    else if (cuvant == QLatin1String("descarca"))
        pas = Pas::descarca(4300000, 8800000);
    else if (cuvant == QLatin1String("pregateste"))
        pas = Pas::pregateste(0.6);
    else if (cuvant == QLatin1String("gata"))
        pas = Pas::gataDeInstalat();
    else if (cuvant == QLatin1String("instaleaza"))
        pas = Pas::instaleaza();
    else if (cuvant == QLatin1String("lazi"))
        pas = Pas::laZi(QStringLiteral("2.1.1"));
    else if (cuvant == QLatin1String("eroare"))
        pas = Pas::eroare(QStringLiteral("Lista versiunilor nu s-a putut citi. Încearcă din nou mai târziu."));

    // An unknown word, the empty one included, left pas without a value.
    if (!pas) {
        inchideFereastraActualizarii();
        return;
    }
    stare.schimbaPas(*pas);
    SoferActualizare::comun().arataFereastra();
}

QString versiuneaAplicatiei()
{
    return QCoreApplication::applicationVersion();
}

QStringList noutatiDinDescriere(const std::optional<QString> &descriere)
{
    // The lazy group stops at the nearest </li>, so neighbouring items stay apart, and the dot
    // also matches line breaks, so an item may span several lines.
    static const QRegularExpression element(QStringLiteral("<li>(.*?)</li>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QStringList noutati;
    // A missing description is read as empty text and gives an empty list.
    QRegularExpressionMatchIterator it = element.globalMatch(descriere.value_or(QString()));
    while (it.hasNext()) {
        const QString curat = curataNoutate(it.next().captured(1));
        if (!curat.isEmpty())
            noutati << curat;
    }
    return noutati;
}

QString curataNoutate(const QString &text)
{
    static const QRegularExpression eticheta(QStringLiteral("<[^>]+>"));
    QString rezultat = text;
    // Tags go before the entities are decoded; in the other order "&lt;b&gt;" would become "<b>"
    // and be removed as a tag.
    rezultat.remove(eticheta);
    rezultat.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    rezultat.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // Decoded last, so that "&amp;lt;" ends as "&lt;" and is not decoded a second time into "<".
    rezultat.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return rezultat.trimmed();
}

#include "moc_soferactualizare.cpp"
