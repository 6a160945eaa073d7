/*
 * Answers a sign-in attempt with one fixed problem text, signalled only the first time, and
 * finishes both coroutines without waiting for anything.
 */
#include "app/contprovizoriu.h"

ContProvizoriu::ContProvizoriu(bool conectat, QObject *parinte)
    : ContAplicatie(parinte)
    , m_conectat(conectat)
{
}

QCoro::Task<> ContProvizoriu::intraCuApple(QList<QUuid>)
{
    const QString problema = QStringLiteral("Conectarea la serverul aplicației nu este încă disponibilă.");
    if (m_problema != problema) {
        m_problema = problema;
        emit problemaChanged();
    }
    co_return;
}

QCoro::Task<> ContProvizoriu::legaFirmele(QList<QUuid>)
{
    co_return;
}
