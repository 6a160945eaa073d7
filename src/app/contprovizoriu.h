#pragma once

#include "app/contaplicatie.h"

// Stands in for the own-server account until it is wired in: the demo build counts as signed in
// (it answers every server call itself); the other builds cannot sign in yet and say so.
class ContProvizoriu : public ContAplicatie
{
    Q_OBJECT

public:
    explicit ContProvizoriu(bool conectat, QObject *parinte = nullptr);

    bool conectat() const override { return m_conectat; }
    bool seLogheaza() const override { return m_seLogheaza; }
    QString problema() const override { return m_problema; }
    QCoro::Task<> intraCuApple(QList<QUuid> firme) override;
    QCoro::Task<> legaFirmele(QList<QUuid> firme) override;

private:
    bool m_conectat;
    bool m_seLogheaza = false;
    QString m_problema;
};
