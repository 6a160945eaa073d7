#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <qcoro/qcorotask.h>

// What the shell needs of the account on the application's own server: whether a session exists,
// whether a sign-in is under way, the sentence to show, and the two actions it starts. Each flag
// notifies only when it really changes.
class ContAplicatie : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool conectat() const = 0;
    virtual bool seLogheaza() const = 0;
    // Null when there is nothing to show.
    virtual QString problema() const = 0;

    // Signs in and links the listed businesses; the outcome is seen only through the flags.
    virtual QCoro::Task<> intraCuApple(QList<QUuid> firme) = 0;
    // Links every listed business that has a scheduling key to the account; reports nothing.
    virtual QCoro::Task<> legaFirmele(QList<QUuid> firme) = 0;

signals:
    void conectatChanged();
    void seLogheazaChanged();
    void problemaChanged();
};
