#include "style/geometriemeniu.h"

#include <algorithm>

QString GeometrieMeniu::titlu(Sectiune sectiune)
{
    switch (sectiune) {
    case Sectiune::postari: return QStringLiteral("Postări");
    case Sectiune::calendar: return QStringLiteral("Calendar");
    case Sectiune::statistici: return QStringLiteral("Statistici");
    case Sectiune::reviewuri: return QStringLiteral("Comentarii");
    case Sectiune::mesaje: return QStringLiteral("Mesaje");
    case Sectiune::notificari: return QStringLiteral("Notificări");
    case Sectiune::setari: return QStringLiteral("Setări");
    }
    return {};
}

QString GeometrieMeniu::textInsigna(qint64 numar)
{
    if (numar <= 0)
        return {};
    if (numar < 100)
        return QString::asprintf("%lld", static_cast<long long>(numar));
    return QStringLiteral("99+");
}

QMarginsF GeometrieMeniu::margini()
{
    return QMarginsF(16, 8, 16, 18);
}

double GeometrieMeniu::latimeInsigna(double latimeText)
{
    return std::max(22.0, latimeText + 2 * 7);
}

double GeometrieMeniu::latimeIntrare(double latimeTitlu, std::optional<double> insigna)
{
    return latimeTitlu + (insigna ? spatiuInsigna + *insigna : 0.0) + 2 * spatiuLateral;
}

QList<QRectF> GeometrieMeniu::cadre(const QList<double> &latimi, const QPointF &origine)
{
    QList<QRectF> rezultat;
    double x = origine.x() + margineInterioara;
    for (double latime : latimi) {
        rezultat.append(QRectF(x, origine.y() + margineInterioara, latime, inaltimeIntrare));
        x += latime + spatiuIntrari;
    }
    return rezultat;
}

QRectF GeometrieMeniu::capsula(const QList<double> &latimi, const QPointF &origine)
{
    double latime = 2 * margineInterioara;
    for (double l : latimi)
        latime += l;
    if (latimi.size() > 1)
        latime += spatiuIntrari * double(latimi.size() - 1);
    return QRectF(origine, QSizeF(latime, inaltimeIntrare + 2 * margineInterioara));
}

std::optional<Sectiune> GeometrieMeniu::dupaIesire(std::optional<Sectiune> peste, Sectiune iesita)
{
    if (peste == iesita)
        return std::nullopt;
    return peste;
}

std::optional<Sectiune> GeometrieMeniu::dupaTasta(Sectiune focalizata, int tasta)
{
    const QList<Sectiune> &toate = toateSectiunile();
    const qsizetype i = toate.indexOf(focalizata);
    switch (tasta) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return toate.at(std::max<qsizetype>(0, i - 1));
    case Qt::Key_Right:
    case Qt::Key_Down:
        return toate.at(std::min(toate.size() - 1, i + 1));
    case Qt::Key_Home:
        return toate.first();
    case Qt::Key_End:
        return toate.last();
    default:
        return std::nullopt;
    }
}
