/*
 * Gives a test process its own folders and environment, and turns Qt's widget and layout warnings
 * into test failures. The calls have an order: numesteTestul, if used, comes before pregateste,
 * which reads the name, and pregateste comes before the application object, which reads the
 * environment. The message handler passes messages on, then fails the running test function or,
 * between functions, sets a flag that avertismentInAfaraTestelor reports.
 */
#include "mediudetest.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {
// Null until pregateste runs; it returns a reference so that pregateste can set the pointer.
QTemporaryDir *&folder()
{
    static QTemporaryDir *valoare = nullptr;
    return valoare;
}
QtMessageHandler gestionarAnterior = nullptr;
QByteArray numeTest;
bool avertismentInAfara = false;

// Qt's widgets and layouts warn in the default category or in their own ones, each message
// starting with the class that complains.
bool avertismentDeVedere(QtMsgType tip, const QMessageLogContext &context, const QString &mesaj)
{
    if (tip != QtWarningMsg && tip != QtCriticalMsg)
        return false;
    const QLatin1StringView categorie(context.category ? context.category : "default");
    if (categorie != QLatin1StringView("default") && !categorie.startsWith(QLatin1StringView("qt.widgets")))
        return false;
    // The name must open the message and end at a word boundary: a text starting with
    // "QVBoxLayout::" matches, one starting with "QPainter::" does not.
    static const QRegularExpression clasa(QStringLiteral(
        "^(Q\\w*Layout|QWidget|QStackedWidget|QSplitter|QScrollArea|QMainWindow|QDialog|QLabel|QAbstractButton)\\b"));
    return clasa.match(mesaj).hasMatch();
}

void gestionareMesaj(QtMsgType tip, const QMessageLogContext &context, const QString &mesaj)
{
    // The earlier handler goes first, so the message is logged as usual before it is judged.
    if (gestionarAnterior)
        gestionarAnterior(tip, context, mesaj);
    if (!avertismentDeVedere(tip, context, mesaj))
        return;
    const QByteArray motiv = "Qt warned about a widget or layout: " + mesaj.toUtf8();
    if (QTest::currentTestFunction()) {
        // The context may carry no source position, as in Qt builds without message context; this
        // file's own then stands in.
        QTest::qFail(motiv.constData(), context.file ? context.file : __FILE__, context.file ? context.line : __LINE__);
    } else {
        avertismentInAfara = true;
        std::fprintf(stderr, "FAIL outside a test function: %s\n", motiv.constData());
    }
}
} // namespace

void MediuDeTest::urmaresteAvertismente()
{
    gestionarAnterior = qInstallMessageHandler(gestionareMesaj);
}

bool MediuDeTest::avertismentInAfaraTestelor()
{
    return avertismentInAfara;
}

void MediuDeTest::numesteTestul(const QByteArray &nume)
{
    numeTest = nume;
}

void MediuDeTest::pregateste()
{
    // Created before TMPDIR changes below, so it lies in the outer temporary folder, and later
    // temporary files land inside it.
    folder() = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/corvalina-test-XXXXXX"));
    const QString r = folder()->path();
    for (const char *sub : {"config", "data", "cache", "runtime", "tmp"})
        QDir().mkpath(r + QLatin1Char('/') + QLatin1String(sub));
    // The XDG specification wants the runtime folder open to its owner alone.
    QFile::setPermissions(r + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(r + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(r + QStringLiteral("/data")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(r + QStringLiteral("/cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(r + QStringLiteral("/runtime")));
    qputenv("TMPDIR", QFile::encodeName(r + QStringLiteral("/tmp")));
    // Tests run without a display unless the caller has chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The test programs run side by side against one secret store: each keeps its items under a
    // service named after itself, unless it names one of its own.
    if (qEnvironmentVariableIsEmpty("CORVALINA_IDENTIFICATOR")) {
        QByteArray nume = numeTest;
        if (nume.isEmpty())
            nume = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName().toUtf8();
        qputenv("CORVALINA_IDENTIFICATOR", "ro.corvalina.social.teste." + nume);
    }
}

QString MediuDeTest::radacina()
{
    return folder() ? folder()->path() : QString();
}
