#pragma once

#include "model/retea.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

// Every secret of the application: the own-server session, each business's scheduling key and,
// per business and network, the network key record. The normal build keeps them in the desktop's
// secret store; the demo build in "seif.json" in the demo folder. Nothing is cached: every call
// reads the store again. Bytes in and out; a missing item is "none".
namespace Seif {

// The account texts naming the items.
QString contRetea(const QUuid &idSeif, Retea retea);
QString contFirma(const QUuid &idSeif, const QString &nume);
QString contSesiune();

std::optional<QByteArray> citeste(const QUuid &idSeif, Retea retea);
void scrie(const QByteArray &date, const QUuid &idSeif, Retea retea);
std::optional<QByteArray> citesteFirma(const QUuid &idSeif, const QString &nume);
void scrieFirma(const QByteArray &date, const QUuid &idSeif, const QString &nume);
std::optional<QByteArray> citesteSesiunea();
// Deletes the old session, then stores the new one; when that fails no session remains.
void scrieSesiunea(const QByteArray &date);
// A missing item is no error.
void sterge(const QUuid &idSeif, Retea retea);
// The items of all twelve networks; the first real failure stops and is thrown.
void stergeFirma(const QUuid &idSeif);
// Never throws; the outcome is not looked at.
void stergeSesiunea();
void stergeCheiaFirmei(const QUuid &idSeif, const QString &nume);

// The session text when one is stored and is valid UTF-8; a store failure counts as none.
std::optional<QString> sesiuneaCaText();

} // namespace Seif

// The demo build's file vault "seif.json", readable by its user alone. Reads never report
// failures. A write that cannot keep what the file holds throws EroareSeif instead of losing it: a
// file that is there but does not read as a JSON object stays exactly as it is, and a failed write
// is reported.
//
// Entries written here are tagged so that text and bytes are told apart exactly: text stays a
// JSON string; bytes that are not UTF-8 become {"base64": "..."}. Files without the tag (older
// files, prepared demo files) hold strings only, with Base64 standing for bytes that were not
// UTF-8; those strings are read as bytes only when they decode to something that is not UTF-8,
// since only such bytes were ever written as Base64.
namespace SeifDemo {

QString cale();
std::optional<QByteArray> citeste(const QString &cont);
// With no bytes the entry is removed.
void scrie(const QString &cont, const std::optional<QByteArray> &date);

} // namespace SeifDemo
