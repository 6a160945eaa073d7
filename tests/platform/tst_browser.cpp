/*
 * Checks that opening an address runs the xdg-open found on PATH and keeps that program's output
 * away from the terminal. The tests point PATH at folders of their own, and cleanup() restores it
 * after each one. A small shell script plays the opener and records its arguments in a file the
 * test waits for.
 */
#include "mediudetest.h"
#include "platform/browser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Sends this process's standard output and error into a file while it lives.
class IesiriCapturate
{
public:
    explicit IesiriCapturate(const QString &cale)
    {
        // Text already buffered belongs to the old outputs; left unflushed, it would end up in the
        // capture file.
        fflush(stdout);
        fflush(stderr);
        const int fd = ::open(QFile::encodeName(cale).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // These copies keep the original outputs open for the destructor to put back.
        m_iesire = ::dup(1);
        m_eroare = ::dup(2);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~IesiriCapturate()
    {
        // Flushed while 1 and 2 still lead to the file, so text printed during the capture stays
        // in it.
        fflush(stdout);
        fflush(stderr);
        ::dup2(m_iesire, 1);
        ::dup2(m_eroare, 2);
        ::close(m_iesire);
        ::close(m_eroare);
    }

private:
    int m_iesire;
    int m_eroare;
};

} // namespace

class TestBrowser : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_cale = qgetenv("PATH");

private slots:
    void cleanup() { qputenv("PATH", m_cale); }

    void faraDeschizatorNuSeDeschideNimic()
    {
        // This folder is never created, so no opener can be found.
        qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("gol"))));
        QVERIFY(!Browser::deschide(QUrl(QStringLiteral("https://exemplu.ro/cont/apple/start?stare=a"))));
    }

    // The opener gets the address as one argument, and whatever it prints stays away from the
    // application's terminal.
    void adresaAjungeLaDeschizatorFaraSaFieTiparita()
    {
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString primit = m_dir.filePath(QStringLiteral("primit.txt"));
        QFile script(bin + QStringLiteral("/xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho \"deschid $1\"\necho \"eroare $1\" >&2\n"
                                    "printf '%s|%s' \"$#\" \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                         .arg(primit)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        // The old PATH stays behind the test's folder because the script needs mv.
        qputenv("PATH", QFile::encodeName(bin) + ':' + m_cale);

        const QUrl adresa(QStringLiteral("https://exemplu.ro/cont/apple/start?stare=Zm9v&provocare=YmFy%2B%20ț"));
        const QString capturate = m_dir.filePath(QStringLiteral("iesiri.txt"));
        {
            // A child started in this scope inherits the redirected outputs and keeps them
            // afterwards, so late printing is caught too.
            IesiriCapturate iesiri(capturate);
            QVERIFY(Browser::deschide(adresa));
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(primit), 10000);
        QFile f(primit);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("1|") + QString::fromLatin1(adresa.toEncoded()));
        QFile c(capturate);
        QVERIFY(c.open(QIODevice::ReadOnly));
        // Both echo lines of the script would print the address, which contains this word.
        QVERIFY(!c.readAll().contains("stare"));
    }
};

CORVALINA_TEST_MAIN(TestBrowser)
#include "tst_browser.moc"
