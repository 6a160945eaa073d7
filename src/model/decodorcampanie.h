#pragma once

#include "model/campanie.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

// "campanie.json" read in one pass over its text, straight into the campaign model, without
// building a JSON document first: the scan reads every campaign on almost every pass of the main
// loop, and turning a document into the model cost as much again as parsing it.
//
// It only takes files that the general reader (QJsonDocument and the typed checks of
// Campanii::citeste) takes without a word, and gives the same campaign for them. For anything
// else it gives none and the caller reads the file the general way, which also words the error:
// bad JSON, a listed key of the wrong type, a day that is not a day, a key given twice, and texts
// it leaves to the general parser to judge (escaped keys, lone surrogates, control characters,
// anything that is not strict UTF-8, nesting deeper than a campaign needs).
namespace DecodorCampanie {

// The campaign of `json` with its posts in file order, `folder` set and `sfarsit` raised to
// `inceput`; "stare.json" is not read.
std::optional<Campanie> decodeaza(const QByteArray &json, const QString &folder);

// A day "yyyy-MM-dd": exactly four, two and two digits that make a real Gregorian day.
std::optional<QDate> zi(const QString &text);

} // namespace DecodorCampanie
