#include "mediudetest.h"
#include "serverdetest.h"

#include "platform/setari.h"
#include "platform/temporar.h"
#include "platform/update/actualizator.h"
#include "platform/update/semnatura.h"
#include "platform/update/versiune.h"

#include <QTimer>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QDirIterator>

#include <sodium.h>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// ------------------------------------------------------------------ archives made in the test

struct IntrareTar
{
    QByteArray nume;
    QByteArray continut;
    char tip = '0';
    int mod = 0644;
    QByteArray legatura;
};

void scrieOctal(char *camp, int lungime, quint64 valoare)
{
    const QByteArray text = QByteArray::number(valoare, 8).rightJustified(lungime - 1, '0');
    std::memcpy(camp, text.constData(), size_t(lungime - 1));
    camp[lungime - 1] = '\0';
}

QByteArray tar(const QList<IntrareTar> &intrari)
{
    QByteArray rezultat;
    for (const IntrareTar &i : intrari) {
        char antet[512] = {};
        std::memcpy(antet, i.nume.constData(), size_t(std::min<qsizetype>(i.nume.size(), 100)));
        scrieOctal(antet + 100, 8, quint64(i.mod));
        scrieOctal(antet + 108, 8, 0);
        scrieOctal(antet + 116, 8, 0);
        scrieOctal(antet + 124, 12, quint64(i.continut.size()));
        scrieOctal(antet + 136, 12, 1700000000);
        antet[156] = i.tip;
        std::memcpy(antet + 157, i.legatura.constData(), size_t(std::min<qsizetype>(i.legatura.size(), 100)));
        std::memcpy(antet + 257, "ustar", 6);
        std::memcpy(antet + 263, "00", 2);
        std::memset(antet + 148, ' ', 8);
        quint64 suma = 0;
        for (const char c : antet)
            suma += quint8(c);
        scrieOctal(antet + 148, 7, suma);
        antet[155] = ' ';
        rezultat.append(antet, 512);
        rezultat.append(i.continut);
        rezultat.append(QByteArray((512 - i.continut.size() % 512) % 512, '\0'));
    }
    rezultat.append(QByteArray(1024, '\0'));
    return rezultat;
}

QByteArray gzip(const QByteArray &date)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray iesire(int(deflateBound(&z, uLong(date.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(date.constData()));
    z.avail_in = uInt(date.size());
    z.next_out = reinterpret_cast<Bytef *>(iesire.data());
    z.avail_out = uInt(iesire.size());
    deflate(&z, Z_FINISH);
    iesire.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return iesire;
}

struct Chei
{
    QByteArray publica;
    QByteArray secreta;

    static Chei noi()
    {
        Chei c;
        c.publica.resize(crypto_sign_PUBLICKEYBYTES);
        c.secreta.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(c.publica.data()),
                            reinterpret_cast<unsigned char *>(c.secreta.data()));
        return c;
    }

    QByteArray semneaza(const QString &versiune, const QByteArray &arhiva) const
    {
        const QByteArray mesaj = Semnatura::mesaj(versiune, arhiva);
        QByteArray semnatura(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(semnatura.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(mesaj.constData()), mesaj.size(),
                             reinterpret_cast<const unsigned char *>(secreta.constData()));
        return semnatura;
    }
};

const QByteArray programNou = "#!/bin/sh\necho 'Corvalina Dezido 2.0.0'\n";

const QByteArray numeLista = QByteArray(Actualizator::numeLista);

// A release as it is published: its files and, at its root, the list of them.
QList<IntrareTar> continutNou()
{
    return {
        {"./", {}, '5', 0755, {}},
        {"./corvalina-social", programNou, '0', 0755, {}},
        {"./resurse/", {}, '5', 0755, {}},
        {"./resurse/noutati.txt", QStringLiteral("Publicare pe 🇷🇴 Telegram 👩‍👩‍👧").toUtf8(), '0', 0644, {}},
        {"./" + numeLista, "corvalina-social\nresurse/noutati.txt\n", '0', 0644, {}},
    };
}

// Every entry below `folder`, links not followed: a file by its bytes, a folder by a trailing "/".
QMap<QString, QByteArray> instantaneu(const QString &folder)
{
    QMap<QString, QByteArray> intrari;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cale = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relativ = QDir(folder).relativeFilePath(cale);
        if (info.isSymLink()) {
            intrari[relativ] = "-> " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            intrari[relativ + QLatin1Char('/')] = {};
        } else {
            QFile f(cale);
            intrari[relativ] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(necitit)");
        }
    }
    return intrari;
}

void scrieFisierDeProba(const QString &cale, const QByteArray &continut)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(continut);
}

// Keeps whoever runs the test, root included, from changing `folder` while it lives: a user by the
// folder's permissions; root, whom no permission stops, by the mark that makes a file unchangeable.
class FolderNeschimbabil
{
public:
    explicit FolderNeschimbabil(const QString &folder)
        : m_folder(QFile::encodeName(folder))
        , m_root(::geteuid() == 0)
    {
        m_facut = m_root ? marcheaza(true) : ::chmod(m_folder.constData(), 0500) == 0;
    }
    ~FolderNeschimbabil()
    {
        if (m_facut && m_root)
            marcheaza(false);
        else if (m_facut)
            ::chmod(m_folder.constData(), 0700);
    }
    FolderNeschimbabil(const FolderNeschimbabil &) = delete;
    FolderNeschimbabil &operator=(const FolderNeschimbabil &) = delete;

    bool refuza() const { return m_facut && ::access(m_folder.constData(), W_OK) != 0; }

private:
    bool marcheaza(bool neschimbabil) const
    {
        const int fd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int semne = 0;
        bool bine = ::ioctl(fd, FS_IOC_GETFLAGS, &semne) == 0;
        if (bine) {
            semne = neschimbabil ? semne | FS_IMMUTABLE_FL : semne & ~FS_IMMUTABLE_FL;
            bine = ::ioctl(fd, FS_IOC_SETFLAGS, &semne) == 0;
        }
        ::close(fd);
        return bine;
    }

    QByteArray m_folder;
    bool m_root;
    bool m_facut = false;
};

// ------------------------------------------------------------------ a driver that answers by itself

class SoferDeProba : public InterfataSoferActualizare
{
public:
    QStringList jurnal;
    quint64 octeti = 0;
    bool terminat = false;
    std::optional<AlegereActualizare> laGasita = AlegereActualizare::instaleaza;
    std::optional<AlegereActualizare> laGata = AlegereActualizare::instaleaza;
    bool confirma = true;
    bool anuleazaDescarcarea = false;
    std::function<void(AlegereActualizare)> alegereGasita;

    // The user answers a moment later, never inside the request.
    static void maiTarziu(std::function<void()> f) { QTimer::singleShot(0, qApp, std::move(f)); }

    void cerePermisiune(std::function<void(bool, bool)> raspuns) override
    {
        jurnal << QStringLiteral("permisiune");
        raspuns(true, false);
    }
    void verificareLaCerereIncepe(std::function<void()>) override { jurnal << QStringLiteral("cauta"); }
    void actualizareGasita(const ActualizareOferita &a, StadiuActualizare stadiu,
                           std::function<void(AlegereActualizare)> raspuns) override
    {
        jurnal << QStringLiteral("gasita %1%2%3")
                      .arg(a.versiune, stadiu == StadiuActualizare::nedescarcata ? QString() : QStringLiteral(" descarcata"),
                           a.importanta ? QStringLiteral(" importanta") : QString());
        alegereGasita = raspuns;
        if (laGasita)
            maiTarziu([raspuns, alegere = *laGasita] { raspuns(alegere); });
    }
    void noutatiDescarcate(const QByteArray &) override { jurnal << QStringLiteral("noutati"); }
    void noutatiNedescarcate(const QString &) override { jurnal << QStringLiteral("noutati"); }
    void nicioActualizare(const QString &, std::function<void()> confirmare) override
    {
        jurnal << QStringLiteral("laZi");
        if (confirma)
            maiTarziu(confirmare);
    }
    void eroareActualizator(const QString &eroare, std::function<void()> confirmare) override
    {
        jurnal << QStringLiteral("eroare ") + eroare;
        if (confirma)
            maiTarziu(confirmare);
    }
    void instalareNeactualizabila(const QString &mesaj, std::function<void()> confirmare) override
    {
        jurnal << QStringLiteral("neactualizabila ") + mesaj;
        if (confirma)
            maiTarziu(confirmare);
    }
    void descarcareIncepe(std::function<void()> anulare) override
    {
        jurnal << QStringLiteral("incepe");
        if (anuleazaDescarcarea)
            maiTarziu(anulare);
    }
    void lungimeAsteptata(quint64 lungime) override { jurnal << QStringLiteral("lungime %1").arg(lungime); }
    void datePrimite(quint64 lungime) override { octeti += lungime; }
    void despachetareIncepe() override { jurnal << QStringLiteral("despachetare"); }
    void despachetareProgres(double) override {}
    void gataDeInstalare(std::function<void(AlegereActualizare)> raspuns) override
    {
        jurnal << QStringLiteral("gata");
        if (laGata)
            maiTarziu([raspuns, alegere = *laGata] { raspuns(alegere); });
    }
    void seInstaleaza(bool, std::function<void()>) override { jurnal << QStringLiteral("instaleaza"); }
    void instalatSiRelansat(bool, std::function<void()> confirmare) override
    {
        jurnal << QStringLiteral("relansat");
        confirmare();
    }
    void aduInAtentie() override { jurnal << QStringLiteral("atentie"); }
    void inchideDialogul() override
    {
        jurnal << QStringLiteral("inchide");
        terminat = true;
    }
};

QString citesteText(const QString &cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList resturiTemporare()
{
    return QDir(Temporar::folder()).entryList({QStringLiteral("actualizare-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// The updater against a loopback feed: what it asks, what it installs and what it refuses.
class TestActualizator : public QObject
{
    Q_OBJECT

private:
    // One installation of version 1.4.2 in a folder of its own, a feed and an archive of 2.0.0.
    struct Scena
    {
        QTemporaryDir radacina;
        QString instalare;
        ServerDeTest server;
        Chei chei = Chei::noi();
        SoferDeProba sofer;
        QStringList relansate;
        int iesiri = 0;
        QByteArray arhiva;
        QJsonObject flux;
        std::unique_ptr<Actualizator> actualizator;

        // Version 1.4.2 as its release unpacked it: the program, a guide and their list.
        explicit Scena(const QString &folder = QStringLiteral("Corvalina Dezido"))
        {
            instalare = radacina.filePath(folder);
            QDir().mkpath(instalare);
            QFile program(instalare + QStringLiteral("/corvalina-social"));
            program.open(QIODevice::WriteOnly);
            program.write("#!/bin/sh\necho 'Corvalina Dezido 1.4.2'\n");
            program.close();
            program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            scrieFisierDeProba(instalare + QStringLiteral("/resurse/ghid.txt"), QStringLiteral("Ghid 1.4.2 ✍️").toUtf8());
            scrieFisierDeProba(instalare + QLatin1Char('/') + QString::fromLatin1(numeLista),
                               "corvalina-social\nresurse/ghid.txt\n");
            arhiva = gzip(tar(continutNou()));
            flux = QJsonObject{
                {"versiune", "2.0.0"},
                {"descriere", "<ul><li>Publicare pe 🇷🇴 Telegram</li></ul>"},
                {"arhiva", "corvalina-2.0.0.tar.gz"},
                {"lungime", double(arhiva.size())},
                {"semnatura", QString::fromLatin1(chei.semneaza("2.0.0", arhiva).toBase64())},
            };
            retine();
        }

        void serveste(const QByteArray &corpArhiva = {})
        {
            server.raspundeJson(QStringLiteral("/actualizari/linux.json"), 200, flux);
            server.raspunde(QStringLiteral("/actualizari/corvalina-2.0.0.tar.gz"),
                            ServerDeTest::Raspuns{200, corpArhiva.isNull() ? arhiva : corpArhiva,
                                                  {{"Content-Type", "application/gzip"}}, 0});
        }

        Actualizator::Configurare configurare()
        {
            Actualizator::Configurare c;
            QUrl adresa = server.adresa();
            adresa.setPath(QStringLiteral("/actualizari/linux.json"));
            c.adresaFlux = adresa;
            c.cheiePublica = chei.publica;
            c.versiuneCurenta = QStringLiteral("1.4.2");
            c.folderInstalare = instalare;
            c.executabil = instalare + QStringLiteral("/corvalina-social");
            c.relanseaza = [this](const QString &p, const QStringList &) {
                relansate << p;
                return std::optional<qint64>(0);
            };
            c.iesire = [this] { ++iesiri; };
            return c;
        }

        Actualizator &porneste()
        {
            actualizator = std::make_unique<Actualizator>(sofer, configurare());
            return *actualizator;
        }

        QStringList caiCerute() const
        {
            QStringList cai;
            for (const ServerDeTest::Cerere &c : server.cereri())
                cai << QString::fromLatin1(c.metoda) + QLatin1Char(' ') + c.cale;
            return cai;
        }

        // The requests of the driver without the step-by-step progress.
        QStringList pasi() const
        {
            QStringList p = sofer.jurnal;
            p.removeIf([](const QString &s) { return s.startsWith(QLatin1String("lungime")); });
            return p;
        }

        // Everything beside and inside the installation as it was before the updater ran.
        QMap<QString, QByteArray> inainte;
        void retine() { inainte = instantaneu(radacina.path()); }

        // The entries that differ from `inainte` (a relaunch counts as one).
        QStringList schimbari() const
        {
            const QMap<QString, QByteArray> acum = instantaneu(radacina.path());
            QStringList diferite;
            for (auto it = acum.cbegin(); it != acum.cend(); ++it) {
                if (inainte.value(it.key(), "(lipsă)") != it.value())
                    diferite << it.key();
            }
            for (auto it = inainte.cbegin(); it != inainte.cend(); ++it) {
                if (!acum.contains(it.key()))
                    diferite << it.key() + QStringLiteral(" (șters)");
            }
            if (!relansate.isEmpty())
                diferite << QStringLiteral("relansat");
            return diferite;
        }
    };

private slots:
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void init()
    {
        Setari::instanta().sterge(QStringLiteral("versiuneSarita"));
    }

    void versiunileSeComparaPeGrupe_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("rezultat"); // 9: not comparable
        QTest::newRow("1.10 după 1.9") << "1.10" << "1.9" << 1;
        QTest::newRow("grupe lipsă sunt 0") << "2.1" << "2.1.0" << 0;
        QTest::newRow("mai veche") << "2.0.9" << "2.1" << -1;
        QTest::newRow("sufix") << "2.1-beta" << "2.0" << 9;
        QTest::newRow("goală") << "" << "2.0" << 9;
        QTest::newRow("punct la capăt") << "2." << "2.0" << 9;
    }
    void versiunileSeComparaPeGrupe()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, rezultat);
        QCOMPARE(Versiune::compara(a, b).value_or(9), rezultat);
    }

    void semnataSeInstaleazaSiRelanseaza()
    {
        Scena s;
        s.serveste();
        scrieFisierDeProba(s.instalare + QStringLiteral(".actualizare/.corvalina-actualizator"), "rest");
        Actualizator &a = s.porneste();
        a.porneste();
        QVERIFY2(!QFileInfo::exists(s.instalare + QStringLiteral(".actualizare")), "resturile de data trecută rămân");

        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);

        QCOMPARE(s.pasi(), (QStringList{"permisiune", "cauta", "gasita 2.0.0", "incepe", "despachetare", "gata",
                                        "instaleaza", "relansat", "inchide"}));
        QVERIFY(s.sofer.jurnal.contains(QStringLiteral("lungime %1").arg(s.arhiva.size())));
        QCOMPARE(s.sofer.octeti, quint64(s.arhiva.size()));
        QCOMPARE(s.caiCerute(),
                 (QStringList{"GET /actualizari/linux.json", "GET /actualizari/corvalina-2.0.0.tar.gz"}));
        QCOMPARE(s.relansate, QStringList{s.instalare + QStringLiteral("/corvalina-social")});
        QCOMPARE(s.iesiri, 1);
        QCOMPARE(citesteText(s.instalare + QStringLiteral("/corvalina-social")), QString::fromUtf8(programNou));
        QVERIFY(QFileInfo(s.instalare + QStringLiteral("/corvalina-social")).isExecutable());
        QCOMPARE(citesteText(s.instalare + QStringLiteral("/resurse/noutati.txt")),
                 QStringLiteral("Publicare pe 🇷🇴 Telegram 👩‍👩‍👧"));
        QVERIFY(!QFileInfo::exists(s.instalare + QStringLiteral("/resurse/ghid.txt")));
        QCOMPARE(citesteText(s.instalare + QLatin1Char('/') + QString::fromLatin1(numeLista)),
                 QStringLiteral("corvalina-social\nresurse/noutati.txt\n"));
        // The old installation stays beside the new one until the new program has started.
        QVERIFY(citesteText(s.instalare + QStringLiteral(".anterioara/corvalina-social")).contains(QLatin1String("1.4.2")));
        QVERIFY(!QFileInfo::exists(s.instalare + QStringLiteral(".actualizare")));
        QCOMPARE(resturiTemporare(), QStringList());

        // The new program's updater removes it.
        Actualizator urmator(s.sofer, s.configurare());
        urmator.porneste();
        QVERIFY(!QFileInfo::exists(s.instalare + QStringLiteral(".anterioara")));
    }

    void pornireEsuataLasaVersiuneaDeAcum()
    {
        Scena s;
        s.serveste();
        Actualizator::Configurare c = s.configurare();
        c.relanseaza = [](const QString &, const QStringList &) { return std::optional<qint64>(); };
        Actualizator a(s.sofer, c);
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        QVERIFY(s.sofer.jurnal.contains(
            QStringLiteral("eroare Versiunea nouă nu a putut porni. A rămas instalată versiunea de acum.")));
        QCOMPARE(s.iesiri, 0);
        QCOMPARE(s.schimbari(), QStringList());
    }

    // A new version counts as started only once it confirms that it reached its main loop. One
    // that ends at once, or does not confirm in time, is stopped, the previous release's files
    // come back, and the previous version starts again and says why.
    void pornireNeconfirmataRevineLaVersiuneaDeAcum_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<bool>("pastrata");
        QTest::newRow("iese imediat") << programNou << false;
        QTest::newRow("nu confirmă la timp") << QByteArray("#!/bin/sh\nexec sleep 30\n") << false;
        QTest::newRow("confirmă") << QByteArray("#!/bin/sh\n: > \"$") + Actualizator::variabilaAnterioara + "/"
                                         + Actualizator::numeSemnPornit + "\"\nexec sleep 30\n"
                                  << true;
    }
    void pornireNeconfirmataRevineLaVersiuneaDeAcum()
    {
        QFETCH(QByteArray, program);
        QFETCH(bool, pastrata);
        Scena s;
        QList<IntrareTar> intrari = continutNou();
        intrari[1].continut = program;
        s.arhiva = gzip(tar(intrari));
        s.flux[QStringLiteral("lungime")] = double(s.arhiva.size());
        s.flux[QStringLiteral("semnatura")] = QString::fromLatin1(s.chei.semneaza("2.0.0", s.arhiva).toBase64());
        s.serveste();
        QList<QStringList> medii;
        QList<qint64> pornite;
        Actualizator::Configurare c = s.configurare();
        c.asteptarePornireMs = 1500;
        c.relanseaza = [&](const QString &p, const QStringList &mediu) {
            s.relansate << p;
            medii << mediu;
            const std::optional<qint64> pid = Actualizator::pornesteProgram(p, mediu);
            if (pid)
                pornite << *pid;
            return pid;
        };
        Actualizator a(s.sofer, c);
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        QCOMPARE(s.iesiri, 1);
        const QString anterioara = s.instalare + QStringLiteral(".anterioara");
        QCOMPARE(medii.value(0), QStringList{QString::fromLatin1(Actualizator::variabilaAnterioara) + "=" + anterioara});

        QCOMPARE(Actualizator::supravegheazaPornirea(), pastrata);
        for (const qint64 pid : std::as_const(pornite))
            ::kill(pid_t(pid), SIGKILL);
        QVERIFY(!QFileInfo::exists(anterioara));
        QVERIFY(!QFileInfo::exists(s.instalare + QStringLiteral(".actualizare")));
        if (pastrata) {
            QCOMPARE(s.relansate.size(), 1);
            QCOMPARE(citesteText(s.instalare + QStringLiteral("/corvalina-social")), QString::fromUtf8(program));
            QVERIFY(!QFileInfo::exists(s.instalare + QStringLiteral("/resurse/ghid.txt")));
            return;
        }
        // Every byte of the previous release is back, and that version started once more.
        s.relansate.clear();
        QCOMPARE(s.schimbari(), QStringList());
        QCOMPARE(pornite.size(), 2);
        QCOMPARE(medii.value(1), QStringList{QString::fromLatin1(Actualizator::variabilaVersiuneEsuata) + "=2.0.0"});

        // That version tells the user when it starts.
        qputenv(Actualizator::variabilaVersiuneEsuata, "2.0.0");
        SoferDeProba sofer;
        sofer.confirma = false; // the user reads it after this test has ended
        Actualizator urmator(sofer, s.configurare());
        urmator.porneste();
        QCOMPARE(sofer.jurnal.filter(QStringLiteral("eroare")),
                 QStringList{QStringLiteral("eroare Versiunea 2.0.0 s-a oprit imediat după pornire, așa că a pornit din "
                                            "nou versiunea de dinainte. Încearcă actualizarea mai târziu.")});
        QVERIFY(qEnvironmentVariableIsEmpty(Actualizator::variabilaVersiuneEsuata));
    }

    void arhivaRefuzataNuInstaleazaNimic_data()
    {
        QTest::addColumn<QString>("caz");
        QTest::addColumn<QString>("eroare");
        const QString invalida = QStringLiteral("Arhiva actualizării nu este validă. Actualizarea nu a fost instalată.");
        const QString semnatura = QStringLiteral("Semnătura actualizării nu este validă. Actualizarea nu a fost instalată.");
        const QString marime = QStringLiteral("Actualizarea descărcată nu are mărimea anunțată. Nu a fost instalată.");
        QTest::newRow("un octet schimbat") << "octet" << semnatura;
        QTest::newRow("semnată cu altă cheie") << "cheie" << semnatura;
        QTest::newRow("versiunea din listă nu e cea semnată") << "versiune" << semnatura;
        QTest::newRow("descărcare scurtă") << "scurta" << marime;
        QTest::newRow("mai mult decât s-a anunțat") << "lunga" << marime;
        QTest::newRow("intrare cu ..") << "urcare" << invalida;
        QTest::newRow("legătură simbolică") << "legatura" << invalida;
        QTest::newRow("legătură fixă") << "fixa" << invalida;
        QTest::newRow("nume absolut") << "absolut" << invalida;
        QTest::newRow("arhivă tăiată") << "taiata" << invalida;
        QTest::newRow("fără program")
            << "faraProgram" << QStringLiteral("Arhiva actualizării nu conține aplicația. Actualizarea nu a fost instalată.");
        QTest::newRow("fără listă") << "faraLista" << invalida;
        QTest::newRow("fișier în afara listei") << "nelistat" << invalida;
        QTest::newRow("listă cu fișier lipsă") << "lipsa" << invalida;
        QTest::newRow("listă cu ..") << "listaUrca" << invalida;
    }
    void arhivaRefuzataNuInstaleazaNimic()
    {
        QFETCH(QString, caz);
        QFETCH(QString, eroare);
        Scena s;
        auto semneazaDinNou = [&s](const QByteArray &arhiva) {
            s.arhiva = arhiva;
            s.flux[QStringLiteral("lungime")] = double(arhiva.size());
            s.flux[QStringLiteral("semnatura")] = QString::fromLatin1(s.chei.semneaza("2.0.0", arhiva).toBase64());
        };
        QList<IntrareTar> intrari = continutNou();
        QByteArray servita;
        if (caz == QLatin1String("octet")) {
            servita = s.arhiva;
            servita[servita.size() / 2] = char(servita[servita.size() / 2] ^ 0x01);
        } else if (caz == QLatin1String("cheie")) {
            s.flux[QStringLiteral("semnatura")] = QString::fromLatin1(Chei::noi().semneaza("2.0.0", s.arhiva).toBase64());
        } else if (caz == QLatin1String("versiune")) {
            s.flux[QStringLiteral("semnatura")] = QString::fromLatin1(s.chei.semneaza("1.9.0", s.arhiva).toBase64());
        } else if (caz == QLatin1String("scurta")) {
            servita = s.arhiva.left(s.arhiva.size() - 100);
        } else if (caz == QLatin1String("lunga")) {
            servita = s.arhiva + QByteArray(4096, 'x');
        } else if (caz == QLatin1String("urcare")) {
            intrari << IntrareTar{"./resurse/../../afara.txt", "ieșit", '0', 0644, {}};
            semneazaDinNou(gzip(tar(intrari)));
        } else if (caz == QLatin1String("legatura")) {
            intrari << IntrareTar{"./acasa", {}, '2', 0777, "/root"};
            semneazaDinNou(gzip(tar(intrari)));
        } else if (caz == QLatin1String("fixa")) {
            intrari << IntrareTar{"./parole", {}, '1', 0644, "/etc/passwd"};
            semneazaDinNou(gzip(tar(intrari)));
        } else if (caz == QLatin1String("absolut")) {
            intrari << IntrareTar{"/tmp/afara.txt", "ieșit", '0', 0644, {}};
            semneazaDinNou(tar(intrari));
        } else if (caz == QLatin1String("taiata")) {
            semneazaDinNou(tar(intrari).left(1024));
        } else if (caz == QLatin1String("faraProgram")) {
            intrari.removeAt(1);
            intrari.last().continut = "resurse/noutati.txt\n";
            semneazaDinNou(gzip(tar(intrari)));
        } else if (caz == QLatin1String("faraLista")) {
            intrari.removeLast();
            semneazaDinNou(gzip(tar(intrari)));
        } else if (caz == QLatin1String("nelistat")) {
            intrari << IntrareTar{"./resurse/în plus.txt", "🙂", '0', 0644, {}};
            semneazaDinNou(gzip(tar(intrari)));
        } else if (caz == QLatin1String("lipsa")) {
            intrari.last().continut += "resurse/lipsă.txt\n";
            semneazaDinNou(gzip(tar(intrari)));
        } else if (caz == QLatin1String("listaUrca")) {
            intrari.last().continut += "../Documente/cv.pdf\n";
            semneazaDinNou(gzip(tar(intrari)));
        }
        s.serveste(servita);
        Actualizator &a = s.porneste();
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);

        QCOMPARE(s.sofer.jurnal.filter(QStringLiteral("eroare")), QStringList{QStringLiteral("eroare ") + eroare});
        QVERIFY(!s.sofer.jurnal.contains(QStringLiteral("gata")));
        QCOMPARE(s.schimbari(), QStringList());
        QVERIFY(!QFileInfo::exists(s.radacina.filePath(QStringLiteral("afara.txt"))));
        QCOMPARE(resturiTemporare(), QStringList());
        QCOMPARE(a.faza(), Actualizator::Faza::inactiv);
    }

    void fluxulNuCoboaraVersiunea_data()
    {
        QTest::addColumn<QString>("versiune");
        QTest::addColumn<bool>("oferita");
        QTest::newRow("aceeași") << "1.4.2" << false;
        QTest::newRow("aceeași cu grupă în plus") << "1.4.2.0" << false;
        QTest::newRow("mai veche") << "1.4.1" << false;
        QTest::newRow("mai veche cu număr mare") << "1.3.99" << false;
        QTest::newRow("mai nouă numeric, nu alfabetic") << "1.4.10" << true;
    }
    void fluxulNuCoboaraVersiunea()
    {
        QFETCH(QString, versiune);
        QFETCH(bool, oferita);
        Scena s;
        s.flux[QStringLiteral("versiune")] = versiune;
        s.serveste();
        s.sofer.laGasita = AlegereActualizare::amana;
        Actualizator &a = s.porneste();
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        QCOMPARE(s.pasi(), (QStringList{"cauta", oferita ? "gasita " + versiune : "laZi", "inchide"}));
        QCOMPARE(s.caiCerute(), QStringList{"GET /actualizari/linux.json"});
    }

    void fluxulNuTrimiteAltundeva_data()
    {
        QTest::addColumn<QString>("arhiva");
        QTest::newRow("alt server") << "https://descarcari.exemplu.ro/corvalina-2.0.0.tar.gz";
        QTest::newRow("alt port") << "http://127.0.0.1:1/corvalina-2.0.0.tar.gz";
        QTest::newRow("alt protocol") << "ftp://127.0.0.1/corvalina-2.0.0.tar.gz";
    }
    void fluxulNuTrimiteAltundeva()
    {
        QFETCH(QString, arhiva);
        Scena s;
        s.flux[QStringLiteral("arhiva")] = arhiva;
        s.serveste();
        Actualizator &a = s.porneste();
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        QCOMPARE(s.pasi(), (QStringList{"cauta",
                                        "eroare Lista versiunilor trimite la o arhivă de pe alt server. Actualizarea a fost oprită.",
                                        "inchide"}));
        QCOMPARE(s.caiCerute(), QStringList{"GET /actualizari/linux.json"});
    }

    void fluxStricat_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corp");
        QTest::newRow("404") << 404 << QByteArray("{}");
        QTest::newRow("nu e JSON") << 200 << QByteArray("<html>");
        QTest::newRow("fără semnătură") << 200 << QByteArray(R"({"versiune":"2.0","arhiva":"a.tgz","lungime":10})");
        QTest::newRow("prea mare") << 200 << QByteArray(70 * 1024, ' ');
    }
    void fluxStricat()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corp);
        Scena s;
        s.server.raspunde(QStringLiteral("/actualizari/linux.json"), status, corp);
        Actualizator &a = s.porneste();
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        QCOMPARE(s.pasi(), (QStringList{"cauta", "eroare Lista versiunilor nu s-a putut citi. Încearcă din nou mai târziu.",
                                        "inchide"}));
    }

    void oVerificareInTimpulDialoguluiIlAduceInapoi()
    {
        Scena s;
        s.serveste();
        s.sofer.laGasita.reset(); // the window was closed without an answer
        Actualizator &a = s.porneste();
        a.verificaLaCerere();
        QTRY_COMPARE_WITH_TIMEOUT(a.faza(), Actualizator::Faza::asteaptaAlegere, 20000);
        a.verificaLaCerere();
        a.verificaAutomat();
        QCOMPARE(s.pasi(), (QStringList{"cauta", "gasita 2.0.0", "atentie", "atentie"}));
        QCOMPARE(s.caiCerute(), QStringList{"GET /actualizari/linux.json"});

        // The answer that comes at last still counts, once.
        s.sofer.alegereGasita(AlegereActualizare::amana);
        s.sofer.alegereGasita(AlegereActualizare::instaleaza);
        QCOMPARE(a.faza(), Actualizator::Faza::inactiv);
        QCOMPARE(s.caiCerute(), QStringList{"GET /actualizari/linux.json"});
    }

    void descarcareaAnulataNuLasaNimic()
    {
        Scena s;
        s.serveste();
        s.server.raspunde(QStringLiteral("/actualizari/corvalina-2.0.0.tar.gz"),
                          ServerDeTest::Raspuns{200, s.arhiva, {}, 1500});
        s.sofer.anuleazaDescarcarea = true;
        Actualizator &a = s.porneste();
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        QCOMPARE(s.pasi(), (QStringList{"cauta", "gasita 2.0.0", "incepe", "inchide"}));
        QCOMPARE(a.faza(), Actualizator::Faza::inactiv);
        QCOMPARE(resturiTemporare(), QStringList());
        QCOMPARE(s.schimbari(), QStringList());
    }

    void amanareaPastreazaActualizareaPregatita()
    {
        Scena s;
        s.serveste();
        s.sofer.laGata = AlegereActualizare::amana;
        Actualizator &a = s.porneste();
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        QVERIFY(QFileInfo::exists(s.instalare + QStringLiteral(".actualizare/corvalina-social")));

        // Offered again, it is ready at once: no second download.
        s.sofer.jurnal.clear();
        s.sofer.terminat = false;
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        QCOMPARE(s.pasi(), (QStringList{"cauta", "gasita 2.0.0 descarcata", "instaleaza", "relansat", "inchide"}));
        QCOMPARE(s.caiCerute(), (QStringList{"GET /actualizari/linux.json", "GET /actualizari/corvalina-2.0.0.tar.gz",
                                             "GET /actualizari/linux.json"}));
        QCOMPARE(citesteText(s.instalare + QStringLiteral("/corvalina-social")), QString::fromUtf8(programNou));
    }

    void verificareaZilnicaTaceCandNuAreCeOferi()
    {
        Scena s;
        s.serveste();
        Setari::instanta().seteaza(QStringLiteral("versiuneSarita"), QStringLiteral("2.0.0"));
        s.sofer.laGasita = AlegereActualizare::sari;
        Actualizator &a = s.porneste();
        a.verificaAutomat();
        QTRY_COMPARE_WITH_TIMEOUT(s.server.cereri().size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(a.faza(), Actualizator::Faza::inactiv, 20000);
        QCOMPARE(s.sofer.jurnal, QStringList());

        // Asked for by the user, the skipped version is still offered.
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        QCOMPARE(s.pasi(), (QStringList{"cauta", "gasita 2.0.0", "inchide"}));

        // A feed that cannot be read says nothing either.
        s.sofer.jurnal.clear();
        s.server.raspunde(QStringLiteral("/actualizari/linux.json"), 500, "{}");
        a.verificaAutomat();
        QTRY_COMPARE_WITH_TIMEOUT(s.server.cereri().size(), 3, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(a.faza(), Actualizator::Faza::inactiv, 20000);
        QCOMPARE(s.sofer.jurnal, QStringList());
    }

    // The program kept among the user's own files: an update, a failed start and the next launch
    // touch only what the releases listed.
    void folderComunPastreazaFisiereleUtilizatorului_data()
    {
        QTest::addColumn<bool>("pornesteNoua");
        QTest::newRow("instalată") << true;
        QTest::newRow("pornire eșuată") << false;
    }
    void folderComunPastreazaFisiereleUtilizatorului()
    {
        QFETCH(bool, pornesteNoua);
        Scena s(QStringLiteral("Descărcări"));
        const QMap<QString, QByteArray> aleUtilizatorului{
            {QStringLiteral("Factură martie 🧾.pdf"), "%PDF-1.4 factură"},
            {QStringLiteral("Poze de la mare 🏖️/plajă.jpg"), "\xff\xd8\xff poză"},
            {QStringLiteral("resurse/notițele mele.txt"), QStringLiteral("De postat joi 📌").toUtf8()},
            {QStringLiteral(".ascuns"), "al meu"},
        };
        for (auto it = aleUtilizatorului.cbegin(); it != aleUtilizatorului.cend(); ++it)
            scrieFisierDeProba(s.instalare + QLatin1Char('/') + it.key(), it.value());
        s.retine();
        s.serveste();
        Actualizator::Configurare c = s.configurare();
        c.relanseaza = [&s, pornesteNoua](const QString &p, const QStringList &) -> std::optional<qint64> {
            if (!pornesteNoua)
                return std::nullopt;
            s.relansate << p;
            return 0;
        };
        Actualizator a(s.sofer, c);
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        if (!pornesteNoua) {
            QVERIFY(s.sofer.jurnal.contains(
                QStringLiteral("eroare Versiunea nouă nu a putut porni. A rămas instalată versiunea de acum.")));
            QCOMPARE(s.schimbari(), QStringList());
        }

        // The next launch clears what the update left and nothing else.
        Actualizator urmator(s.sofer, s.configurare());
        urmator.porneste();
        if (!pornesteNoua) {
            QCOMPARE(s.schimbari(), QStringList());
            return;
        }
        QMap<QString, QByteArray> asteptat = aleUtilizatorului;
        asteptat.insert(QStringLiteral("corvalina-social"), programNou);
        asteptat.insert(QStringLiteral("resurse/noutati.txt"), QStringLiteral("Publicare pe 🇷🇴 Telegram 👩‍👩‍👧").toUtf8());
        asteptat.insert(QString::fromLatin1(numeLista), "corvalina-social\nresurse/noutati.txt\n");
        asteptat.insert(QStringLiteral("resurse/"), {});
        asteptat.insert(QStringLiteral("Poze de la mare 🏖️/"), {});
        QCOMPARE(instantaneu(s.instalare).keys(), asteptat.keys());
        QVERIFY(instantaneu(s.instalare) == asteptat);
        QCOMPARE(QDir(s.radacina.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("Descărcări")});
    }

    // A folder that no release list describes, or that the user cannot change, is not updated:
    // nothing is downloaded and nothing touched, and the window says so in place of the offer,
    // with no install to choose.
    void instalareaNeactualizabilaNuDescarca_data()
    {
        QTest::addColumn<QString>("caz");
        QTest::newRow("fără listă") << "faraLista";
        QTest::newRow("lista nu numește programul") << "programNelistat";
        QTest::newRow("lista iese din folder") << "urca";
        QTest::newRow("lista e o legătură") << "legatura";
        QTest::newRow("folder fără drept de scriere") << "readonly";
    }
    void instalareaNeactualizabilaNuDescarca()
    {
        QFETCH(QString, caz);
        Scena s;
        const QString lista = s.instalare + QLatin1Char('/') + QString::fromLatin1(numeLista);
        if (caz == QLatin1String("faraLista")) {
            QVERIFY(QFile::remove(lista));
        } else if (caz == QLatin1String("programNelistat")) {
            scrieFisierDeProba(lista, "resurse/ghid.txt\n");
        } else if (caz == QLatin1String("urca")) {
            scrieFisierDeProba(lista, "corvalina-social\n../Documente/cv.pdf\n");
        } else if (caz == QLatin1String("legatura")) {
            scrieFisierDeProba(s.radacina.filePath(QStringLiteral("lista.txt")), "corvalina-social\n");
            QVERIFY(QFile::remove(lista));
            QVERIFY(QFile::link(s.radacina.filePath(QStringLiteral("lista.txt")), lista));
        }
        s.retine();
        s.serveste();
        std::optional<FolderNeschimbabil> neschimbabil;
        if (caz == QLatin1String("readonly")) {
            neschimbabil.emplace(s.radacina.path());
            if (!neschimbabil->refuza())
                QSKIP("this machine lets its user change any folder");
        }
        Actualizator &a = s.porneste();
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        neschimbabil.reset();
        QCOMPARE(s.pasi(), (QStringList{"cauta",
                                        "neactualizabila Versiunea 2.0.0 e gata. Această instalare nu se poate actualiza singură: "
                                        "ca să primești actualizări, despachetează arhiva aplicației într-un folder gol "
                                        "în care poți scrie și pornește-o de acolo.",
                                        "inchide"}));
        QCOMPARE(s.caiCerute(), QStringList{"GET /actualizari/linux.json"});
        QCOMPARE(s.schimbari(), QStringList());
    }

    // A name the new release needs that holds something of the user's stops the update before
    // anything moves, and the message names it.
    void numeOcupatOpresteInstalarea_data()
    {
        QTest::addColumn<QString>("ocupat");
        QTest::addColumn<QString>("numit");
        QTest::newRow("fișierul nou există deja") << "resurse/noutati.txt" << "Corvalina Dezido/resurse/noutati.txt";
        QTest::newRow("folder de lucru străin lângă instalare") << "../Corvalina Dezido.anterioara/vechi.txt"
                                                                << "Corvalina Dezido.anterioara";
        QTest::newRow("folder de pregătire străin") << "../Corvalina Dezido.actualizare/lucrare.odt"
                                                    << "Corvalina Dezido.actualizare";
        QTest::newRow("folderul nou e o legătură") << "resurse" << "Corvalina Dezido/resurse";
    }
    void numeOcupatOpresteInstalarea()
    {
        QFETCH(QString, ocupat);
        QFETCH(QString, numit);
        Scena s;
        if (ocupat == QLatin1String("resurse")) {
            QVERIFY(QDir(s.instalare + QStringLiteral("/resurse")).removeRecursively());
            scrieFisierDeProba(s.radacina.filePath(QStringLiteral("Documente/ghid.txt")), "al meu");
            QVERIFY(QFile::link(s.radacina.filePath(QStringLiteral("Documente")), s.instalare + QStringLiteral("/resurse")));
        } else {
            scrieFisierDeProba(s.instalare + QLatin1Char('/') + ocupat, QStringLiteral("al meu 📎").toUtf8());
        }
        s.retine();
        s.serveste();
        Actualizator &a = s.porneste();
        a.porneste();
        a.verificaLaCerere();
        QTRY_VERIFY_WITH_TIMEOUT(s.sofer.terminat, 20000);
        QCOMPARE(s.sofer.jurnal.filter(QStringLiteral("eroare")),
                 QStringList{QStringLiteral("eroare Actualizarea nu a putut fi instalată: „%1” nu face parte din aplicație, "
                                            "dar versiunea nouă are nevoie de acest nume. Mută-l în altă parte și "
                                            "încearcă din nou. A rămas instalată versiunea de acum.")
                                 .arg(s.radacina.filePath(numit))});
        QStringList schimbari = s.schimbari();
        // A release that could not be placed may stay prepared in the updater's own folder.
        schimbari.removeIf([&s](const QString &cale) {
            return cale.startsWith(QLatin1String("Corvalina Dezido.actualizare/")) && !s.inainte.contains(cale);
        });
        QCOMPARE(schimbari, QStringList());
        QCOMPARE(s.iesiri, 0);
    }
};

CORVALINA_TEST_MAIN(TestActualizator)
#include "tst_actualizator.moc"
