#pragma once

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

} // namespace FisiereDeTest
