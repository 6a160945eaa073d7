#include "statistics/formatarenumar.h"

#include "platform/timp.h"

#include <QLocale>

QString formateazaNumar(qint64 numar)
{
    QLocale locale = Timp::localeRomana();
    // Grouping is the point of this text, so a locale set to leave it out does not win here.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString text = locale.toString(numar);
    return text.isEmpty() ? QString::number(numar) : text;
}
