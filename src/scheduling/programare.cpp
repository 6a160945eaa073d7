#include "scheduling/programare.h"

#include "platform/timp.h"

#include <QCryptographicHash>
#include <QFileInfo>

QString Programare::idProgramare(const QString &folderCampanie, const QString &idPostare)
{
    QString cale = folderCampanie;
    while (cale.size() > 1 && cale.endsWith(QLatin1Char('/')))
        cale.chop(1);
    const QString text = QFileInfo(cale).fileName() + QLatin1Char('|') + idPostare;
    const QByteArray rezumat = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(rezumat.left(16).toHex());
}

QDateTime Programare::momentPostare(const PostareCampanie &postare)
{
    QList<int> numere;
    const QString ora = postare.ora.value_or(QStringLiteral("10:00"));
    for (const QString &bucata : ora.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = bucata.toInt(&ok, 10);
        if (ok)
            numere.append(n);
    }
    const int oraZilei = numere.isEmpty() ? 10 : numere[0];
    const int minut = numere.size() < 2 ? 0 : numere[1];
    if (const auto m = Timp::momentLocal(postare.data, QTime(oraZilei, minut)))
        return *m;
    return postare.data.startOfDay();
}
