#include "platform/update/actualizator.h"

#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/fundal.h"
#include "platform/setari.h"
#include "platform/temporar.h"
#include "platform/update/despachetare.h"
#include "platform/update/semnatura.h"
#include "platform/update/versiune.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>
#include <QtConcurrent/QtConcurrent>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const QString cheieSarita = QStringLiteral("versiuneSarita");
const QString cheieUltimaVerificare = QStringLiteral("actualizariUltimaVerificare");
constexpr qint64 ziuaMs = 24LL * 60 * 60 * 1000;

const QString textDescarcareEsuata =
    QStringLiteral("Actualizarea nu s-a putut descărca. Verifică rețeaua și încearcă din nou mai târziu.");
const QString textMarimeGresita =
    QStringLiteral("Actualizarea descărcată nu are mărimea anunțată. Nu a fost instalată.");
const QString textSemnatura =
    QStringLiteral("Semnătura actualizării nu este validă. Actualizarea nu a fost instalată.");
const QString textFaraAplicatie =
    QStringLiteral("Arhiva actualizării nu conține aplicația. Actualizarea nu a fost instalată.");
const QString textNeactualizabila = QStringLiteral(
    "Această instalare nu se poate actualiza singură: ca să primești actualizări, despachetează arhiva aplicației într-un folder gol în care poți scrie și pornește-o de acolo.");
const QString textPornireEsuata =
    QStringLiteral("Versiunea nouă nu a putut porni. A rămas instalată versiunea de acum.");
const QString textInlocuireEsuata =
    QStringLiteral("Actualizarea nu a putut fi instalată. A rămas instalată versiunea de acum.");

// Said where the offer would be: the folder cannot take the release, so there is nothing to install.
QString textOfertaNeactualizabila(const QString &versiune)
{
    return QStringLiteral("Versiunea %1 e gata. ").arg(versiune) + textNeactualizabila;
}

// A name the new release needs holds something of the user's.
QString textNumeOcupat(const QString &cale)
{
    return QStringLiteral("Actualizarea nu a putut fi instalată: „%1” nu face parte din aplicație, dar versiunea nouă "
                          "are nevoie de acest nume. Mută-l în altă parte și încearcă din nou. A rămas instalată "
                          "versiunea de acum.")
        .arg(QDir::toNativeSeparators(cale));
}

QString textVersiuneEsuata(const QString &versiune)
{
    return QStringLiteral("Versiunea %1 s-a oprit imediat după pornire, așa că a pornit din nou versiunea de dinainte. "
                          "Încearcă actualizarea mai târziu.")
        .arg(versiune);
}

// Beside the confirmation of a new version, in the folder where the previous one waits: the
// previous one has let go of its one-instance lock, so the new one need not wait for it to end.
const QString numeSemnEliberat = QStringLiteral(".corvalina-eliberat");

bool esteAdresaFluxPermisa(const QUrl &adresa)
{
    if (!adresa.isValid() || adresa.host().isEmpty())
        return false;
    if (adresa.scheme() == QLatin1String("https"))
        return true;
    if (adresa.scheme() != QLatin1String("http"))
        return false;
    const QHostAddress ip(adresa.host());
    return adresa.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || (!ip.isNull() && ip.isLoopback());
}

QNetworkRequest cerereActualizare(const QUrl &adresa)
{
    QNetworkRequest cerere(adresa);
    // A silent minute ends the transfer; a redirect may only stay on the same origin.
    cerere.setTransferTimeout(60000);
    cerere.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    cerere.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return cerere;
}

// The updater's own folders beside the installation carry this file from the moment they are made;
// a folder of the same name without it belongs to the user and is never touched.
const QString numeSemnActualizator = QStringLiteral(".corvalina-actualizator");

bool esteFisierSimpluActualizare(const QString &cale)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(cale).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool existaIntrareActualizare(const QString &cale, struct stat *st = nullptr)
{
    struct stat propriu {};
    return ::lstat(QFile::encodeName(cale).constData(), st ? st : &propriu) == 0;
}

// Removes a folder that the updater made (see `numeSemnActualizator`); anything else under that
// name, a link included, stays as it is.
void stergeFolderActualizare(const QString &cale)
{
    struct stat st {};
    if (!existaIntrareActualizare(cale, &st) || !S_ISDIR(st.st_mode))
        return;
    if (esteFisierSimpluActualizare(QDir(cale).filePath(numeSemnActualizator)))
        QDir(cale).removeRecursively();
}

// Makes one of the updater's own folders; false when the name is taken.
bool creeazaFolderActualizare(const QString &cale)
{
    if (::mkdir(QFile::encodeName(cale).constData(), 0700) != 0)
        return false;
    QFile semn(QDir(cale).filePath(numeSemnActualizator));
    if (semn.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        && semn.write("Folder de lucru al actualizării; se șterge singur.\n") > 0 && semn.flush())
        return true;
    semn.remove();
    ::rmdir(QFile::encodeName(cale).constData());
    return false;
}

bool redenumesteActualizare(const QString &din, const QString &in)
{
    return ::rename(QFile::encodeName(din).constData(), QFile::encodeName(in).constData()) == 0;
}

// The release's list of the files it installs: one path a line, relative to the installation,
// folders made as their files need them. None when the list is missing, is not a plain file, or
// names anything that could reach outside the folder or into the updater's own names.
std::optional<QStringList> citesteListaActualizare(const QString &folder)
{
    const QString cale = QDir(folder).filePath(QString::fromLatin1(Actualizator::numeLista));
    if (!esteFisierSimpluActualizare(cale))
        return std::nullopt;
    QFile fisier(cale);
    if (!Fisiere::deschideCitire(fisier) || fisier.size() > 1024 * 1024)
        return std::nullopt;
    const QByteArray date = fisier.readAll();
    const QString text = QString::fromUtf8(date);
    if (text.toUtf8() != date)
        return std::nullopt;
    QStringList lista;
    QSet<QString> vazute;
    QSet<QString> foldere;
    for (const QString &linie : text.split(QLatin1Char('\n'))) {
        if (linie.isEmpty())
            continue;
        const QStringList parti = linie.split(QLatin1Char('/'));
        for (const QString &parte : parti) {
            if (parte.isEmpty() || parte == QLatin1String(".") || parte == QLatin1String("..") || parte.contains(QChar(0)))
                return std::nullopt;
        }
        if (parti.first() == QLatin1String(Actualizator::numeLista) || parti.first() == numeSemnActualizator)
            return std::nullopt;
        if (vazute.contains(linie))
            continue;
        vazute.insert(linie);
        lista << linie;
        for (qsizetype i = 1; i < parti.size(); ++i)
            foldere.insert(parti.mid(0, i).join(QLatin1Char('/')));
    }
    // A name cannot be a file and a folder of the same release.
    for (const QString &cale : std::as_const(lista)) {
        if (foldere.contains(cale))
            return std::nullopt;
    }
    if (lista.isEmpty())
        return std::nullopt;
    return lista;
}

// Every file the unpacked release holds is on its list and every file on its list is there.
bool listaAcoperaDespachetarea(const QString &folder, const QStringList &lista)
{
    QSet<QString> gasite;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir radacina(folder);
    while (it.hasNext()) {
        const QString cale = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir() && !info.isSymLink())
            continue;
        const QString relativ = radacina.relativeFilePath(cale);
        if (relativ == QLatin1String(Actualizator::numeLista) || relativ == numeSemnActualizator)
            continue;
        if (!esteFisierSimpluActualizare(cale))
            return false;
        gasite.insert(relativ);
    }
    return gasite == QSet<QString>(lista.cbegin(), lista.cend());
}

// The proper parent folders of a listed path, outermost first.
QStringList foldereParinteActualizare(const QString &relativ)
{
    QStringList parti = relativ.split(QLatin1Char('/'));
    parti.removeLast();
    QStringList foldere;
    for (qsizetype i = 1; i <= parti.size(); ++i)
        foldere << parti.mid(0, i).join(QLatin1Char('/'));
    return foldere;
}

// The moves of one swap, undone in reverse order when anything fails before the new program runs.
class SchimbInstalare
{
public:
    bool muta(const QString &din, const QString &in)
    {
        if (!redenumesteActualizare(din, in))
            return false;
        m_mutari.append({din, in});
        return true;
    }
    // The folders of `relativ` below `radacina` that are missing, made and remembered.
    bool pregatesteFoldere(const QString &radacina, const QString &relativ)
    {
        for (const QString &f : foldereParinteActualizare(relativ)) {
            const QString cale = QDir(radacina).filePath(f);
            if (existaIntrareActualizare(cale))
                continue;
            if (::mkdir(QFile::encodeName(cale).constData(), 0755) != 0)
                return false;
            m_foldereNoi.append(cale);
        }
        return true;
    }
    void anuleaza()
    {
        for (auto it = m_mutari.crbegin(); it != m_mutari.crend(); ++it)
            redenumesteActualizare(it->second, it->first);
        for (auto it = m_foldereNoi.crbegin(); it != m_foldereNoi.crend(); ++it)
            ::rmdir(QFile::encodeName(*it).constData());
        m_mutari.clear();
        m_foldereNoi.clear();
    }
    // The same once the folder the new files came from is gone: those files are removed, and the
    // old ones go back, their folders made again where the swap left them empty and removed them.
    void retrage(const QString &pregatit)
    {
        const QString dinPregatit = QDir::cleanPath(pregatit) + QLatin1Char('/');
        for (auto it = m_mutari.crbegin(); it != m_mutari.crend(); ++it) {
            if (it->first.startsWith(dinPregatit)) {
                ::unlink(QFile::encodeName(it->second).constData());
                continue;
            }
            QDir().mkpath(QFileInfo(it->first).path());
            redenumesteActualizare(it->second, it->first);
        }
        for (auto it = m_foldereNoi.crbegin(); it != m_foldereNoi.crend(); ++it)
            ::rmdir(QFile::encodeName(*it).constData());
        m_mutari.clear();
        m_foldereNoi.clear();
    }

private:
    QList<std::pair<QString, QString>> m_mutari;
    QStringList m_foldereNoi;
};

// What the worker thread hands back: an error sentence, or nothing when the update is ready.
QString verificaSiDespacheteaza(const QByteArray &arhiva, const QString &versiune, const QByteArray &semnatura,
                                const QByteArray &cheie, const QString &tinta, const QString &executabilRelativ,
                                const std::function<void(double)> &progres)
{
    if (!Semnatura::verifica(Semnatura::mesaj(versiune, arhiva), semnatura, cheie))
        return textSemnatura;
    try {
        Despachetare::despacheteaza(arhiva, tinta, progres);
    } catch (const Eroare &e) {
        return e.errorDescription();
    }
    const std::optional<QStringList> lista = citesteListaActualizare(tinta);
    if (!lista || !listaAcoperaDespachetarea(tinta, *lista))
        return Despachetare::textArhivaInvalida();
    const QFileInfo program(QDir(tinta).filePath(executabilRelativ));
    if (!lista->contains(executabilRelativ) || !program.isFile() || program.isSymLink() || !program.isExecutable())
        return textFaraAplicatie;
    return {};
}

// A swap whose new version has yet to confirm its start, kept for the end of this process.
struct SupravegherePornire
{
    qint64 pid = 0;
    QString anterior;
    QString pregatit;
    QString program;
    QString versiune;
    SchimbInstalare schimb;
    std::function<std::optional<qint64>(const QString &, const QStringList &)> relanseaza;
    int asteptareMs = 0;
};

std::optional<SupravegherePornire> &supraveghereInAsteptare()
{
    static std::optional<SupravegherePornire> s;
    return s;
}

// In a version started by an update: the folder where the previous one waits for its confirmation.
QString &anterioaraDeConfirmat()
{
    static QString cale;
    return cale;
}

bool procesulTraieste(qint64 pid)
{
    return pid > 1 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Waits up to `ms` for the process to end.
bool asteaptaSfarsitul(qint64 pid, int ms)
{
    QElapsedTimer ceas;
    ceas.start();
    while (procesulTraieste(pid)) {
        if (ceas.elapsed() >= ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

QUrl Actualizator::adresaFluxImplicita()
{
    const QUrl dinMediu(qEnvironmentVariable("CORVALINA_ACTUALIZARI"), QUrl::StrictMode);
    if (esteAdresaFluxPermisa(dinMediu))
        return dinMediu;
    const QUrl dinSetari(Setari::instanta().text(QStringLiteral("adresaActualizari")), QUrl::StrictMode);
    if (dinSetari.isValid() && dinSetari.scheme() == QLatin1String("https") && !dinSetari.host().isEmpty())
        return dinSetari;
    return QUrl(QStringLiteral("https://api.corvalina.ro/actualizari/linux.json"));
}

Actualizator::Configurare Actualizator::configurareImplicita()
{
    Configurare c;
    c.adresaFlux = adresaFluxImplicita();
    c.cheiePublica = Semnatura::cheiePublica();
    c.versiuneCurenta = QCoreApplication::applicationVersion();
    c.executabil = QCoreApplication::applicationFilePath();
    c.folderInstalare = QFileInfo(c.executabil).absolutePath();
    c.relanseaza = &Actualizator::pornesteProgram;
    c.iesire = [] { QCoreApplication::quit(); };
    return c;
}

std::optional<qint64> Actualizator::pornesteProgram(const QString &program, const QStringList &mediu)
{
    QProcess proces;
    proces.setProgram(program);
    QProcessEnvironment tot = QProcessEnvironment::systemEnvironment();
    tot.insert(QString::fromLatin1(variabilaProcesInlocuit), QString::number(::getpid()));
    for (const QString &v : mediu)
        tot.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    proces.setProcessEnvironment(tot);
    proces.setWorkingDirectory(QDir::homePath());
    qint64 pid = 0;
    if (!proces.startDetached(&pid))
        return std::nullopt;
    return pid;
}

bool Actualizator::supravegheazaPornirea()
{
    std::optional<SupravegherePornire> s = std::exchange(supraveghereInAsteptare(), std::nullopt);
    if (!s)
        return true;
    const QDir anterior(s->anterior);
    {
        QFile eliberat(anterior.filePath(numeSemnEliberat));
        if (eliberat.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            eliberat.close();
    }
    const QString semn = anterior.filePath(QString::fromLatin1(numeSemnPornit));
    QElapsedTimer ceas;
    ceas.start();
    while (!esteFisierSimpluActualizare(semn) && procesulTraieste(s->pid) && ceas.elapsed() < s->asteptareMs)
        QThread::msleep(50);
    if (esteFisierSimpluActualizare(semn)) {
        stergeFolderActualizare(s->anterior);
        return true;
    }
    // Gone before its window, or stuck before its main loop: it does not count as started.
    if (procesulTraieste(s->pid)) {
        ::kill(pid_t(s->pid), SIGTERM);
        if (!asteaptaSfarsitul(s->pid, 3000)) {
            ::kill(pid_t(s->pid), SIGKILL);
            asteaptaSfarsitul(s->pid, 2000);
        }
    }
    s->schimb.retrage(s->pregatit);
    stergeFolderActualizare(s->anterior);
    if (s->relanseaza)
        s->relanseaza(s->program, {QString::fromLatin1(variabilaVersiuneEsuata) + QLatin1Char('=') + s->versiune});
    return false;
}

void Actualizator::asteaptaProcesulInlocuit()
{
    anterioaraDeConfirmat() = qEnvironmentVariable(variabilaAnterioara);
    qunsetenv(variabilaAnterioara);
    const QByteArray valoare = qgetenv(variabilaProcesInlocuit);
    if (valoare.isEmpty())
        return;
    qunsetenv(variabilaProcesInlocuit);
    bool ok = false;
    const qint64 pid = valoare.toLongLong(&ok);
    if (!ok || pid <= 1 || pid == ::getpid())
        return;
    // The program it replaces still holds the one-instance lock until it has quit, which takes
    // a moment (after an update it stays on without the lock, waiting for this one to confirm);
    // after ten seconds this one goes on whatever happened.
    const QString eliberat =
        anterioaraDeConfirmat().isEmpty() ? QString() : QDir(anterioaraDeConfirmat()).filePath(numeSemnEliberat);
    for (int i = 0; i < 200; ++i) {
        if ((::kill(pid_t(pid), 0) != 0 && errno == ESRCH) || (!eliberat.isEmpty() && esteFisierSimpluActualizare(eliberat)))
            return;
        QThread::msleep(50);
    }
}

Actualizator::Actualizator(InterfataSoferActualizare &sofer, Configurare configurare, QObject *parinte)
    : QObject(parinte)
    , m_sofer(sofer)
    , m_configurare(std::move(configurare))
{
    if (m_configurare.retea) {
        m_retea = m_configurare.retea;
    } else {
        m_reteaProprie = std::make_unique<QNetworkAccessManager>();
        m_retea = m_reteaProprie.get();
    }
    m_ceas.setSingleShot(true);
    connect(&m_ceas, &QTimer::timeout, this, [this] {
        verificaAutomat();
        programeazaVerificarea();
    });
}

Actualizator::~Actualizator()
{
    // A transfer stopped here ends its coroutine at once; the new generation tells it to go no further.
    ++m_generatie;
    if (m_raspuns)
        m_raspuns->abort();
}

QString Actualizator::folderPregatit() const
{
    return QDir::cleanPath(m_configurare.folderInstalare) + QStringLiteral(".actualizare");
}

QString Actualizator::folderAnterior() const
{
    return QDir::cleanPath(m_configurare.folderInstalare) + QStringLiteral(".anterioara");
}

void Actualizator::seteazaFaza(Faza faza)
{
    if (m_faza == faza)
        return;
    m_faza = faza;
    emit fazaSchimbata(faza);
}

void Actualizator::curataResturi()
{
    // An unpacked update of an earlier run was verified by that run, not by this one.
    stergeFolderActualizare(folderPregatit());
    stergeFolderActualizare(folderAnterior());
}

void Actualizator::porneste()
{
    // Started by an update: this version confirms that it got this far, and the one waiting for
    // that clears what the update left.
    const QString anterioara = std::exchange(anterioaraDeConfirmat(), QString());
    if (!anterioara.isEmpty() && QDir::cleanPath(anterioara) == folderAnterior()) {
        QFile semn(QDir(anterioara).filePath(QString::fromLatin1(numeSemnPornit)));
        if (semn.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            semn.close();
    } else {
        curataResturi();
    }
    const QString esuata = qEnvironmentVariable(variabilaVersiuneEsuata);
    qunsetenv(variabilaVersiuneEsuata);
    m_sofer.cerePermisiune([this](bool automat, bool) {
        if (automat)
            programeazaVerificarea();
    });
    if (!esuata.isEmpty())
        arataEroarea(textVersiuneEsuata(esuata));
}

void Actualizator::programeazaVerificarea()
{
    const QDateTime ultima = Setari::instanta().valoare(cheieUltimaVerificare).toDateTime();
    const QDateTime acum = QDateTime::currentDateTimeUtc();
    qint64 peste = 60 * 1000; // a check that is due waits for the start to settle
    if (ultima.isValid() && ultima <= acum)
        peste = std::max(peste, ziuaMs - ultima.msecsTo(acum));
    m_ceas.start(std::chrono::milliseconds(std::min(peste, ziuaMs)));
}

void Actualizator::verificaLaCerere()
{
    switch (m_faza) {
    case Faza::inactiv:
        verifica(true);
        return;
    case Faza::cauta:
        if (!m_laCerere) {
            // The daily check running in silence becomes the user's, with its window.
            m_laCerere = true;
            const int generatie = m_generatie;
            m_sofer.verificareLaCerereIncepe([this, generatie] { anuleaza(generatie, Faza::cauta); });
            return;
        }
        m_sofer.aduInAtentie();
        return;
    default:
        m_sofer.aduInAtentie();
        return;
    }
}

void Actualizator::verificaAutomat()
{
    if (m_faza == Faza::inactiv)
        verifica(false);
    else if (m_faza != Faza::cauta || m_laCerere)
        m_sofer.aduInAtentie();
}

void Actualizator::incheieDialogul()
{
    ++m_generatie;
    m_flux.reset();
    seteazaFaza(Faza::inactiv);
    m_sofer.inchideDialogul();
}

void Actualizator::arataEroarea(const QString &mesaj, bool neactualizabila)
{
    const int generatie = m_generatie;
    seteazaFaza(Faza::asteaptaConfirmare);
    std::function<void()> confirmare = [this, generatie] {
        if (generatie == m_generatie && m_faza == Faza::asteaptaConfirmare)
            incheieDialogul();
    };
    if (neactualizabila)
        m_sofer.instalareNeactualizabila(mesaj, std::move(confirmare));
    else
        m_sofer.eroareActualizator(mesaj, std::move(confirmare));
}

void Actualizator::anuleaza(int generatie, Faza faza)
{
    if (generatie != m_generatie || m_faza != faza)
        return;
    QPointer<QNetworkReply> raspuns = m_raspuns;
    incheieDialogul();
    if (raspuns)
        raspuns->abort();
}

QCoro::Task<QByteArray> Actualizator::citesteFluxul()
{
    const QUrl adresa = m_configurare.adresaFlux;
    if (!esteAdresaFluxPermisa(adresa))
        throw EroareConexiune(QStringLiteral("Adresa listei de versiuni nu este sigură. Cererea nu a fost trimisă."));
    QNetworkReply *raspuns = m_retea->get(cerereActualizare(adresa));
    m_raspuns = raspuns;
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> proprietar(raspuns, [](QNetworkReply *r) { r->deleteLater(); });
    auto corp = std::make_shared<QByteArray>();
    auto preaMare = std::make_shared<bool>(false);
    auto preia = [raspuns, corp, preaMare] {
        if (*preaMare)
            return;
        if (corp->size() + raspuns->bytesAvailable() > FluxActualizare::limitaFlux) {
            *preaMare = true;
            raspuns->abort();
            return;
        }
        *corp += raspuns->readAll();
    };
    connect(raspuns, &QNetworkReply::readyRead, raspuns, preia);
    if (!raspuns->isFinished())
        co_await qCoro(raspuns).waitForFinished(std::chrono::milliseconds(-1));
    preia();
    const int status = raspuns->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (*preaMare || raspuns->error() != QNetworkReply::NoError || status != 200)
        throw EroareConexiune(QStringLiteral("Lista versiunilor nu s-a putut citi. Încearcă din nou mai târziu."));
    co_return *corp;
}

QCoro::Task<> Actualizator::verifica(bool laCerere)
{
    const int generatie = ++m_generatie;
    m_laCerere = laCerere;
    seteazaFaza(Faza::cauta);
    Setari::instanta().seteaza(cheieUltimaVerificare, QDateTime::currentDateTimeUtc());
    if (laCerere)
        m_sofer.verificareLaCerereIncepe([this, generatie] { anuleaza(generatie, Faza::cauta); });

    QPointer<Actualizator> paza(this);
    std::optional<FluxActualizare> flux;
    QString eroare;
    try {
        const QByteArray corp = co_await citesteFluxul();
        if (!paza)
            co_return;
        flux = FluxActualizare::citeste(corp, m_configurare.adresaFlux);
    } catch (const Eroare &e) {
        eroare = e.errorDescription();
    }
    if (!paza || generatie != m_generatie)
        co_return; // cancelled meanwhile

    if (!flux) {
        if (m_laCerere) {
            arataEroarea(eroare);
        } else {
            ++m_generatie;
            seteazaFaza(Faza::inactiv);
        }
        co_return;
    }

    // Only a newer release is ever offered: a feed that names the running one or an older one
    // (or a number that cannot be compared) means there is nothing to install.
    const std::optional<int> fata = Versiune::compara(flux->versiune, m_configurare.versiuneCurenta);
    const bool sarita = !m_laCerere && Setari::instanta().text(cheieSarita) == flux->versiune;
    if (!fata || *fata <= 0 || sarita) {
        if (m_laCerere) {
            seteazaFaza(Faza::asteaptaConfirmare);
            m_sofer.nicioActualizare(QString(), [this, generatie] {
                if (generatie == m_generatie && m_faza == Faza::asteaptaConfirmare)
                    incheieDialogul();
            });
        } else {
            ++m_generatie;
            seteazaFaza(Faza::inactiv);
        }
        co_return;
    }

    if (!m_pregatita.isEmpty() && m_pregatita != flux->versiune) {
        stergeFolderActualizare(folderPregatit());
        m_pregatita.clear();
    }
    // A folder that cannot take the release hears so instead of an offer it could not accept; the
    // daily check says it once for each version.
    if (!listaInstalarii()) {
        if (!m_laCerere)
            Setari::instanta().seteaza(cheieSarita, flux->versiune);
        arataEroarea(textOfertaNeactualizabila(flux->versiune), true);
        co_return;
    }
    m_flux = flux;
    seteazaFaza(Faza::asteaptaAlegere);
    const ActualizareOferita oferita{flux->versiune, flux->descriere, flux->importanta};
    const StadiuActualizare stadiu = m_pregatita == flux->versiune && QFileInfo(folderPregatit()).isDir()
                                         ? StadiuActualizare::descarcata
                                         : StadiuActualizare::nedescarcata;
    m_sofer.actualizareGasita(oferita, stadiu,
                              [this, generatie](AlegereActualizare alegere) { laAlegereOferta(generatie, alegere); });
}

void Actualizator::laAlegereOferta(int generatie, AlegereActualizare alegere)
{
    if (generatie != m_generatie || m_faza != Faza::asteaptaAlegere || !m_flux)
        return;
    switch (alegere) {
    case AlegereActualizare::sari:
        Setari::instanta().seteaza(cheieSarita, m_flux->versiune);
        incheieDialogul();
        return;
    case AlegereActualizare::amana:
        incheieDialogul();
        return;
    case AlegereActualizare::instaleaza:
        if (m_pregatita == m_flux->versiune && QFileInfo(folderPregatit()).isDir())
            instaleazaAcum(generatie);
        else
            descarcaSiPregateste(generatie);
        return;
    }
}

std::optional<QStringList> Actualizator::listaInstalarii() const
{
    const QString folder = QDir::cleanPath(m_configurare.folderInstalare);
    const QString parinte = QFileInfo(folder).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0
        || ::access(QFile::encodeName(parinte).constData(), W_OK) != 0)
        return std::nullopt;
    // Only a folder that a release was unpacked into knows which of its files are the
    // application's; the program that runs must be one of them.
    std::optional<QStringList> lista = citesteListaActualizare(folder);
    if (!lista || !lista->contains(QDir(folder).relativeFilePath(m_configurare.executabil)))
        return std::nullopt;
    return lista;
}

QCoro::Task<> Actualizator::descarcaSiPregateste(int generatie)
{
    // Nothing is downloaded that could not be installed: a package of the distribution, or a
    // program kept among other files that no release list tells apart.
    if (!listaInstalarii()) {
        arataEroarea(textNeactualizabila, true);
        co_return;
    }
    const FluxActualizare flux = *m_flux;
    seteazaFaza(Faza::descarca);
    m_sofer.descarcareIncepe([this, generatie] { anuleaza(generatie, Faza::descarca); });

    auto fisier = std::make_unique<QTemporaryFile>();
    try {
        fisier->setFileTemplate(Temporar::folder() + QStringLiteral("/actualizare-XXXXXX.arhiva"));
    } catch (const Eroare &e) {
        arataEroarea(e.errorDescription());
        co_return;
    }
    if (!fisier->open()) {
        arataEroarea(textDescarcareEsuata);
        co_return;
    }

    QNetworkReply *raspuns = m_retea->get(cerereActualizare(flux.arhiva));
    m_raspuns = raspuns;
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> proprietar(raspuns, [](QNetworkReply *r) { r->deleteLater(); });
    struct Descarcare
    {
        quint64 primit = 0;
        bool anuntat = false;
        bool preaMult = false;
        bool scriereEsuata = false;
    };
    auto d = std::make_shared<Descarcare>();
    QFile *tinta = fisier.get();
    const quint64 lungime = quint64(flux.lungime);
    auto anunta = [this, raspuns, d, lungime] {
        if (d->anuntat || raspuns->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        d->anuntat = true;
        m_sofer.lungimeAsteptata(lungime);
    };
    auto preia = [this, raspuns, d, tinta, lungime, anunta] {
        if (d->preaMult || d->scriereEsuata)
            return;
        anunta();
        const QByteArray bucata = raspuns->readAll();
        if (bucata.isEmpty())
            return;
        if (d->primit + quint64(bucata.size()) > lungime) {
            // More than the feed announced: not the signed archive, and no end to it is known.
            d->preaMult = true;
            raspuns->abort();
            return;
        }
        if (tinta->write(bucata) != bucata.size()) {
            d->scriereEsuata = true;
            raspuns->abort();
            return;
        }
        d->primit += quint64(bucata.size());
        m_sofer.datePrimite(quint64(bucata.size()));
    };
    connect(raspuns, &QNetworkReply::metaDataChanged, this, anunta);
    connect(raspuns, &QNetworkReply::readyRead, this, preia);
    QPointer<Actualizator> paza(this);
    if (!raspuns->isFinished())
        co_await qCoro(raspuns).waitForFinished(std::chrono::milliseconds(-1));
    if (!paza || generatie != m_generatie)
        co_return; // cancelled: the partial file goes with `fisier`
    preia();
    const int status = raspuns->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (d->scriereEsuata) {
        arataEroarea(QStringLiteral("Actualizarea nu a putut fi salvată pe disc. Verifică spațiul liber și încearcă din nou."));
        co_return;
    }
    if (d->preaMult) {
        arataEroarea(textMarimeGresita);
        co_return;
    }
    if (raspuns->error() != QNetworkReply::NoError || status != 200) {
        arataEroarea(textDescarcareEsuata);
        co_return;
    }
    if (d->primit != lungime) {
        arataEroarea(textMarimeGresita);
        co_return;
    }

    seteazaFaza(Faza::pregateste);
    m_sofer.despachetareIncepe();
    // The bytes verified are the bytes unpacked: the file is read once, into memory, and the
    // download is gone before anything is unpacked from what was read.
    fisier->flush();
    fisier->seek(0);
    const QByteArray arhiva = fisier->read(flux.lungime + 1);
    fisier.reset();
    if (quint64(arhiva.size()) != lungime) {
        arataEroarea(textMarimeGresita);
        co_return;
    }

    const QString pregatit = folderPregatit();
    stergeFolderActualizare(pregatit);
    if (!creeazaFolderActualizare(pregatit)) {
        arataEroarea(existaIntrareActualizare(pregatit) ? textNumeOcupat(pregatit) : textInlocuireEsuata);
        co_return;
    }
    const QString executabilRelativ = QDir(m_configurare.folderInstalare).relativeFilePath(m_configurare.executabil);
    const QByteArray cheie = m_configurare.cheiePublica;
    auto progres = [this, generatie](double fractie) {
        QMetaObject::invokeMethod(
            this,
            [this, generatie, fractie] {
                if (generatie == m_generatie && m_faza == Faza::pregateste)
                    m_sofer.despachetareProgres(fractie);
            },
            Qt::QueuedConnection);
    };
    // Made apart from the co_await: a lambda temporary inside the awaited expression is destroyed
    // twice by this compiler.
    QFuture<QString> lucru = QtConcurrent::run(&Fundal::fire(), [=] {
        return verificaSiDespacheteaza(arhiva, flux.versiune, flux.semnatura, cheie, pregatit, executabilRelativ, progres);
    });
    const QString eroare = co_await lucru;
    if (!paza)
        co_return;
    if (!eroare.isEmpty() || generatie != m_generatie) {
        stergeFolderActualizare(pregatit);
        if (generatie == m_generatie)
            arataEroarea(eroare);
        co_return;
    }

    m_pregatita = flux.versiune;
    seteazaFaza(Faza::asteaptaInstalare);
    m_sofer.gataDeInstalare([this, generatie](AlegereActualizare alegere) { laAlegereInstalare(generatie, alegere); });
}

void Actualizator::laAlegereInstalare(int generatie, AlegereActualizare alegere)
{
    if (generatie != m_generatie || m_faza != Faza::asteaptaInstalare)
        return;
    if (alegere == AlegereActualizare::instaleaza)
        instaleazaAcum(generatie);
    else
        incheieDialogul(); // the prepared update waits for the next offer of the same version
}

void Actualizator::instaleazaAcum(int generatie)
{
    if (generatie != m_generatie)
        return;
    seteazaFaza(Faza::instaleaza);
    m_sofer.seInstaleaza(false, [] {});
    const std::optional<QStringList> veche = listaInstalarii();
    if (!veche) {
        arataEroarea(textNeactualizabila, true);
        return;
    }
    const QString instalare = QDir::cleanPath(m_configurare.folderInstalare);
    const QString pregatit = folderPregatit();
    const QString anterior = folderAnterior();
    const QString executabilRelativ = QDir(instalare).relativeFilePath(m_configurare.executabil);
    const std::optional<QStringList> noua = QFileInfo(pregatit).isDir() ? citesteListaActualizare(pregatit) : std::nullopt;
    if (!noua) {
        m_pregatita.clear();
        arataEroarea(textInlocuireEsuata);
        return;
    }
    const QString lista = QString::fromLatin1(numeLista);
    const QDir dinInstalare(instalare);

    // Only what the running release installed steps aside; a name of the new release that holds
    // something else of the user's stops the update before anything moves, as does a listed file
    // reached through a link.
    QSet<QString> deMutat;
    for (const QString &f : *veche + QStringList{lista}) {
        bool printreLegaturi = false;
        for (const QString &parinte : foldereParinteActualizare(f)) {
            struct stat st {};
            if (existaIntrareActualizare(dinInstalare.filePath(parinte), &st) && !S_ISDIR(st.st_mode))
                printreLegaturi = true;
        }
        struct stat st {};
        if (printreLegaturi || !existaIntrareActualizare(dinInstalare.filePath(f), &st))
            continue;
        if (!S_ISDIR(st.st_mode))
            deMutat.insert(f);
    }
    std::optional<QString> ocupat;
    for (const QString &f : *noua + QStringList{lista}) {
        for (const QString &parinte : foldereParinteActualizare(f)) {
            struct stat st {};
            if (!ocupat && existaIntrareActualizare(dinInstalare.filePath(parinte), &st) && !S_ISDIR(st.st_mode)
                && !deMutat.contains(parinte))
                ocupat = dinInstalare.filePath(parinte);
        }
        if (!ocupat && existaIntrareActualizare(dinInstalare.filePath(f)) && !deMutat.contains(f))
            ocupat = dinInstalare.filePath(f);
    }
    if (ocupat) {
        arataEroarea(textNumeOcupat(*ocupat));
        return;
    }
    stergeFolderActualizare(anterior);
    if (!creeazaFolderActualizare(anterior)) {
        // A folder of the user's under the name the running release steps aside to.
        arataEroarea(existaIntrareActualizare(anterior) ? textNumeOcupat(anterior) : textInlocuireEsuata);
        return;
    }

    // The running release's files wait beside the new one until the new program has started;
    // the new one removes them then.
    SchimbInstalare schimb;
    bool bine = true;
    for (const QString &f : *veche + QStringList{lista}) {
        if (!bine || !deMutat.contains(f))
            continue;
        bine = schimb.pregatesteFoldere(anterior, f) && schimb.muta(dinInstalare.filePath(f), QDir(anterior).filePath(f));
    }
    for (const QString &f : *noua + QStringList{lista}) {
        if (!bine)
            break;
        bine = schimb.pregatesteFoldere(instalare, f) && schimb.muta(QDir(pregatit).filePath(f), dinInstalare.filePath(f));
    }
    if (!bine) {
        schimb.anuleaza();
        stergeFolderActualizare(anterior);
        arataEroarea(textInlocuireEsuata);
        return;
    }
    const QString versiuneNoua = std::exchange(m_pregatita, QString());
    const QString program = dinInstalare.filePath(executabilRelativ);
    const std::optional<qint64> pid =
        m_configurare.relanseaza
            ? m_configurare.relanseaza(program, {QString::fromLatin1(variabilaAnterioara) + QLatin1Char('=') + anterior})
            : std::nullopt;
    if (!pid) {
        // Back to the installation that runs now; the new one is dropped.
        schimb.anuleaza();
        stergeFolderActualizare(pregatit);
        stergeFolderActualizare(anterior);
        arataEroarea(textPornireEsuata);
        return;
    }
    // Folders that only the old release's files needed go once they are empty.
    QStringList foldereVechi;
    for (const QString &f : *veche)
        foldereVechi += foldereParinteActualizare(f);
    std::sort(foldereVechi.begin(), foldereVechi.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &f : std::as_const(foldereVechi))
        ::rmdir(QFile::encodeName(dinInstalare.filePath(f)).constData());
    stergeFolderActualizare(pregatit);
    // The previous release waits beside it until the new one confirms its start (see
    // `supravegheazaPornirea`, once this process has ended).
    SupravegherePornire supraveghere;
    supraveghere.pid = *pid;
    supraveghere.anterior = anterior;
    supraveghere.pregatit = pregatit;
    supraveghere.program = program;
    supraveghere.versiune = versiuneNoua;
    supraveghere.schimb = std::move(schimb);
    supraveghere.relanseaza = m_configurare.relanseaza;
    supraveghere.asteptareMs = m_configurare.asteptarePornireMs;
    supraveghereInAsteptare() = std::move(supraveghere);
    m_sofer.instalatSiRelansat(true, [this, generatie] {
        if (generatie == m_generatie)
            incheieDialogul();
    });
    if (m_configurare.iesire)
        m_configurare.iesire();
}

#include "moc_actualizator.cpp"
