#include "model/ordine.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Code points, not UTF-16 units: a character outside the basic plane is one big number, not a
// surrogate pair that would sort below the characters from U+E000 on.
QList<uint> cheieNumeFisier(const QString &cale)
{
    return QFileInfo(cale).fileName().normalized(QString::NormalizationForm_C).toUcs4();
}

} // namespace

bool comparaNumeFisiere(const QString &a, const QString &b)
{
    const QList<uint> ka = cheieNumeFisier(a);
    const QList<uint> kb = cheieNumeFisier(b);
    return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
}

void sorteazaFisiereDupaNume(QStringList &fisiere)
{
    std::stable_sort(fisiere.begin(), fisiere.end(), comparaNumeFisiere);
}

bool reteaVineInainte(Retea a, Retea b)
{
    return rawValue(a) < rawValue(b);
}
