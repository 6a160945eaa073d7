#pragma once

#include "platform/json.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

// The records of a file the application grows that this version cannot decode. Such a file holds
// months or years of records, some written by another version or touched by hand: a record that
// does not decode is skipped, and the next write gives its text back as it was read, at its
// place, so that neither it nor the records around it are lost. Only a file whose records cannot
// even be told apart is no file of records at all.
namespace Nedecodate {

// The texts of the records of an object that did not decode, by their member names.
using PeChei = QMap<QString, QByteArray>;
// The texts of the elements of a list that did not decode, by their places among all of them.
using PeLocuri = QList<std::pair<qsizetype, QByteArray>>;

// Decodes a record from its parsed value (none when its text is no valid JSON); false when it
// refuses it. A refused member's name must then hold no decoded record: a later member of a name
// stands for an earlier one, as in the parsed form.
using DecodorMembru = std::function<bool(const QString &cheie, const std::optional<QJsonValue> &valoare)>;
using DecodorElement = std::function<bool(const std::optional<QJsonValue> &valoare)>;

// The members of the object that fills bytes [inceput, sfarsit) of `text`, each handed to
// `decodeaza`; the texts of those it refuses go into `nedecodate`. False when the text is no
// object.
bool membri(const QByteArray &text, qsizetype inceput, qsizetype sfarsit, const DecodorMembru &decodeaza,
            PeChei &nedecodate);
// The elements of the list that fills the whole of `text`, each handed to `decodeaza`; the texts
// of those it refuses go into `nedecodate` with their places. False when the text is no list.
bool elemente(const QByteArray &text, const DecodorElement &decodeaza, PeLocuri &nedecodate);

// The members of an object in the order the JSON writer puts them: those of `decodate` through
// `decodata`, the texts of `nedecodate` through `bruta`. A name that both hold is written once,
// as its decoded record: a fresh record of a name stands for the text kept under it.
template<typename Harta, typename FDecodata, typename FBruta>
void peChei(const Harta &decodate, const PeChei &nedecodate, FDecodata decodata, FBruta bruta)
{
    auto it = decodate.cbegin();
    auto brut = nedecodate.cbegin();
    while (it != decodate.cend() || brut != nedecodate.cend()) {
        if (brut == nedecodate.cend() || (it != decodate.cend() && !(brut.key() < it.key()))) {
            if (brut != nedecodate.cend() && brut.key() == it.key())
                ++brut;
            decodata(it);
            ++it;
        } else {
            bruta(brut.key(), brut.value());
            ++brut;
        }
    }
}

// The members of the open object of `json`, the same way: each decoded record as
// `valoare(record)`, each text as it stands.
template<typename Harta, typename FValoare>
void scrieMembri(Json::InBucati &json, const Harta &decodate, const PeChei &nedecodate, FValoare valoare)
{
    peChei(
        decodate, nedecodate,
        [&](auto it) {
            json.membru(it.key());
            json.valoare(valoare(it.value()));
        },
        [&json](const QString &cheie, const QByteArray &text) {
            json.membru(cheie);
            json.brut(text);
        });
}

// The elements of a list of `numar` decoded records with the texts of `nedecodate` at their
// places: each decoded record goes to `decodata` with its index, each text to `bruta`. A place
// past the end puts its text at the end.
void peLocuri(qsizetype numar, const PeLocuri &nedecodate, const std::function<void(qsizetype)> &decodata,
              const std::function<void(const QByteArray &)> &bruta);

// The elements of the open list of `json`, the same way: decoded record `i` as `valoare(i)`.
void scrieElemente(Json::InBucati &json, qsizetype numar, const PeLocuri &nedecodate,
                   const std::function<QJsonValue(qsizetype)> &valoare);

// The compact text of a list (QJsonDocument's compact form) of `numar` decoded records, record `i`
// as `valoare(i)`, with the texts of `nedecodate` at their places.
QByteArray listaCompacta(qsizetype numar, const PeLocuri &nedecodate, const std::function<QJsonValue(qsizetype)> &valoare);

// A compact list ('[') or object ('{'), no white space between its parts, of the texts given in
// order: elements, or members as "name":value.
QByteArray compacta(const QList<QByteArray> &parti, char deschidere);
// The compact text of one value, as QJsonDocument's compact form writes it inside a list.
QByteArray compact(const QJsonValue &valoare);

} // namespace Nedecodate
