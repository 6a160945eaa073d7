#include "app/pornireautomata.h"

#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/fisiere.h"
#include "platform/setari.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString cheie = QStringLiteral("pornireAutomataCeruta");

// A path in an Exec line is one argument: quoted, with the characters the desktop entry format
// reserves inside quotes escaped, so a folder name can never add arguments of its own.
QString argumentExec(const QString &cale)
{
    QString rezultat;
    for (const QChar c : cale) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            rezultat += u'\\';
        rezultat += c;
    }
    rezultat = u'"' + rezultat + u'"';
    // The format unescapes backslashes once more in string values, and "%" starts a field code.
    return rezultat.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
}

// Newlines would start new keys of the entry.
QString faraRanduri(QString text)
{
    return text.replace(u'\n', u' ').replace(u'\r', u' ');
}

} // namespace

QString PornireAutomata::caleIntrare()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
           + Aplicatie::identificator() + QStringLiteral(".desktop");
}

QString PornireAutomata::continut(const QString &executabil)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(faraRanduri(Aplicatie::nume()), faraRanduri(argumentExec(executabil)));
}

bool PornireAutomata::inregistreazaOData(const QString &executabil)
{
    Setari &setari = Setari::instanta();
    if (setari.boolean(cheie))
        return false;
    // The key goes first: a failed registration is not asked for again.
    setari.seteaza(cheie, true);
    try {
        const QString cale = caleIntrare();
        QDir().mkpath(QFileInfo(cale).absolutePath());
        Fisiere::scrieAtomic(cale, continut(executabil).toUtf8());
    } catch (const Eroare &) {
    }
    return true;
}
