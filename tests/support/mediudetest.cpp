#include "mediudetest.h"

#include <QDir>
#include <QFileInfo>

namespace {
QTemporaryDir *&folder()
{
    static QTemporaryDir *valoare = nullptr;
    return valoare;
}
} // namespace

void MediuDeTest::pregateste()
{
    folder() = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/corvalina-test-XXXXXX"));
    const QString r = folder()->path();
    for (const char *sub : {"config", "data", "cache", "runtime", "tmp"})
        QDir().mkpath(r + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(r + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(r + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(r + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(r + QStringLiteral("/cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(r + QStringLiteral("/runtime")));
    qputenv("TMPDIR", QFile::encodeName(r + QStringLiteral("/tmp")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The test programs run side by side against one secret store: each keeps its items under a
    // service named after itself, unless it names one of its own.
    if (qEnvironmentVariableIsEmpty("CORVALINA_IDENTIFICATOR")) {
        const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste." + QFileInfo(program).fileName().toUtf8());
    }
}

QString MediuDeTest::radacina()
{
    return folder() ? folder()->path() : QString();
}
