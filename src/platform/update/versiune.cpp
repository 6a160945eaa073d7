/*
 * Splits release numbers into numeric groups and compares them from the left; both public
 * functions rest on the same parser.
 */
#include "platform/update/versiune.h"

#include <QList>
#include <QStringList>

namespace {

std::optional<QList<quint64>> grupeVersiune(const QString &versiune)
{
    if (versiune.isEmpty())
        return std::nullopt;
    QList<quint64> grupe;
    for (const QString &grupa : versiune.split(QLatin1Char('.'))) {
        // Digits only: a sign, a space or a suffix such as "-beta" makes it no release number.
        if (grupa.isEmpty() || grupa.size() > 9)
            return std::nullopt;
        for (const QChar c : grupa)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        grupe << grupa.toULongLong();
    }
    return grupe;
}

} // namespace

std::optional<int> Versiune::compara(const QString &a, const QString &b)
{
    const auto ga = grupeVersiune(a);
    const auto gb = grupeVersiune(b);
    if (!ga || !gb)
        return std::nullopt;
    // "2.1.10" against "2.1.9" differs at the third group, 10 against 9, and gives 1, where
    // comparing text would give the opposite.
    const qsizetype n = std::max(ga->size(), gb->size());
    for (qsizetype i = 0; i < n; ++i) {
        const quint64 x = i < ga->size() ? ga->at(i) : 0;
        const quint64 y = i < gb->size() ? gb->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool Versiune::esteValida(const QString &versiune)
{
    return grupeVersiune(versiune).has_value();
}
