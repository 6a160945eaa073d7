#include "platform/text.h"

#include <QLocale>

QString Text::cheieComparare(const QString &text)
{
    static const QLocale romana(QLocale::Romanian, QLocale::Romania);
    const QString descompus = text.normalized(QString::NormalizationForm_D);
    QString fara;
    fara.reserve(descompus.size());
    for (const QChar c : descompus) {
        if (c.category() != QChar::Mark_NonSpacing)
            fara.append(c);
    }
    QString plat = romana.toLower(fara.normalized(QString::NormalizationForm_C));
    qsizetype inceput = 0;
    qsizetype sfarsit = plat.size();
    while (inceput < sfarsit && (plat.at(inceput) == QLatin1Char(' ') || plat.at(inceput) == QLatin1Char('\t')))
        ++inceput;
    while (sfarsit > inceput && (plat.at(sfarsit - 1) == QLatin1Char(' ') || plat.at(sfarsit - 1) == QLatin1Char('\t')))
        --sfarsit;
    return plat.mid(inceput, sfarsit - inceput);
}

bool Text::egaleIgnorandDiacritice(const QString &a, const QString &b)
{
    return cheieComparare(a) == cheieComparare(b);
}
