#pragma once

#include "model/retea.h"
#include "server/programareserver.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class IstoricNotificari;

// What the own server knows of each business's network connections, refreshed at most once an
// hour (or at once when the connections screen asks). A broken or soon-expiring connection is
// announced once per key, in the notification history and on the desktop.
class StareConexiuni : public QObject
{
    Q_OBJECT

public:
    using Harta = QMap<QUuid, QMap<QString, ConexiuneServer>>;
    using Ceas = std::function<QDateTime()>;

    static constexpr qint64 secundeIntreReimprospatari = 3600;
    static constexpr qint64 secundeExpirareAnuntata = 7 * 24 * 3600;
    static constexpr int maximChei = 300;
    static inline const QString cheieAnuntate = QStringLiteral("conexiuniAnuntate");

    // `istoric` null: the application's history. `demo`: nothing is ever asked.
    explicit StareConexiuni(IstoricNotificari *istoric = nullptr, bool demo = false, Ceas ceas = {},
                            QObject *parinte = nullptr);

    static StareConexiuni &comun();

    // Asks the server about each business in turn; never fails.
    QCoro::Task<> reimprospateaza(QList<QPair<QUuid, QString>> firme, bool fortat);

    Harta pe() const { return m_pe; }
    std::optional<ConexiuneServer> conexiunea(const QUuid &firma, Retea retea) const;

    // The title of an expiry notice: "6 decembrie".
    static QString textZiExpirare(const QDateTime &moment);

signals:
    void peSchimbat();

private:
    void anunta(const QList<ConexiuneServer> &conexiuni, const QUuid &firma, const QString &numeFirma);

    IstoricNotificari *m_istoric;
    bool m_demo;
    Ceas m_ceas;
    Harta m_pe;
    std::optional<QDateTime> m_ultima;
};
