/*
 * Starts the desktop's opener as a detached process with its three standard streams on the null
 * device, and reports whether that launch worked, not whether a page opened.
 */
#include "platform/browser.h"

#include <QProcess>
#include <QStandardPaths>

bool Browser::deschide(const QUrl &adresa)
{
    if (!adresa.isValid())
        return false;
    const QString deschizator = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (deschizator.isEmpty())
        return false;
    QProcess proces;
    proces.setProgram(deschizator);
    proces.setArguments({QString::fromLatin1(adresa.toEncoded())});
    proces.setStandardInputFile(QProcess::nullDevice());
    proces.setStandardOutputFile(QProcess::nullDevice());
    proces.setStandardErrorFile(QProcess::nullDevice());
    return proces.startDetached();
}
