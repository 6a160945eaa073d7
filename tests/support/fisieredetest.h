#pragma once

#include "platform/eroare.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtTest/QTest>

#include <algorithm>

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

// Past the most a reader once took of any file (32 MiB): the files the application keeps adding
// to have to read whole at this size and beyond.
constexpr qint64 marimePesteLimitaVeche = 33 * 1024 * 1024;

// The JSON text `json` with white space after it to past that size: the same value to every JSON
// reader, made and read back quickly.
inline QByteArray pesteLimitaVeche(const QByteArray &json)
{
    return json + QByteArray(std::max<qsizetype>(1, qsizetype(marimePesteLimitaVeche) - json.size() + 1), ' ');
}

// Copies every file under `sursa`, hidden ones included, to the same place under `tinta`; gives
// the copies' paths.
inline QStringList copiaza(const QString &sursa, const QString &tinta)
{
    QStringList copii;
    QDirIterator it(sursa, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cale = it.next();
        const QString nou = tinta + cale.mid(sursa.size());
        QDir().mkpath(QFileInfo(nou).path());
        QFile::copy(cale, nou);
        copii << nou;
    }
    return copii;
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

// The files under `radacina`, hidden ones included, whose bytes hold `text` as it is, percent-encoded
// or JSON-escaped: for runs after which a secret must be in no file.
inline QStringList fisiereCu(const QString &radacina, const QString &text)
{
    const QList<QByteArray> forme{text.toUtf8(), QUrl::toPercentEncoding(text),
                                  QByteArray(text.toUtf8()).replace("/", "\\/")};
    QStringList gasite;
    QDirIterator it(radacina, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString cale = it.next();
        const QByteArray octeti = continut(cale);
        for (const QByteArray &forma : forme) {
            if (octeti.contains(forma)) {
                gasite << cale;
                break;
            }
        }
    }
    return gasite;
}

// Writes at `cale` the JSON writer's `text` with one record more in its object `inregistrari`:
// `strain` under `cheie`, as it stands. False when `text` holds no such object.
inline bool scrieCuInregistrareStraina(const QString &cale, QByteArray text, const QByteArray &inregistrari,
                                       const QString &cheie, const QByteArray &strain)
{
    const QByteArray deschidere = '"' + inregistrari + "\" : {";
    if (!text.contains(deschidere))
        return false;
    text.replace(deschidere, deschidere + '"' + cheie.toUtf8() + "\" : " + strain + ',');
    scrieFisier(cale, text);
    return true;
}

} // namespace FisiereDeTest
