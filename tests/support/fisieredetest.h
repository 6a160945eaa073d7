#pragma once

#include "platform/eroare.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest/QTest>

// Plain file helpers for tests that lay out folders by hand.
namespace FisiereDeTest {

inline void scrieFisier(const QString &cale, const QByteArray &continut)
{
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QFile f(cale);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(continut);
}

// The bytes of the file; empty when it cannot be read.
inline QByteArray continut(const QString &cale)
{
    QFile f(cale);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sentence of the error `f` throws, or "<fără eroare>" when it throws none; for tables that
// check a refused file operation by its exact Romanian sentence.
template <typename Functie>
QString mesajEroare(Functie f)
{
    try {
        f();
    } catch (const Eroare &e) {
        return e.errorDescription();
    }
    return QStringLiteral("<fără eroare>");
}

} // namespace FisiereDeTest
