#pragma once

#include "platform/json.h"
#include "platform/timp.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// Strict field readers of the engagement caches: a missing or mistyped required field refuses the
// whole record. The refusal is an exception that `incearca` turns into no record; it never leaves
// a codec.
namespace JsonStrict {

struct Refuz
{
};

inline QJsonObject obiect(const QJsonValue &v)
{
    if (!v.isObject())
        throw Refuz{};
    return v.toObject();
}

inline QString text(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isString())
        throw Refuz{};
    return v.toString();
}

inline std::optional<QString> textOptional(const QJsonObject &o, const char *cheie)
{
    if (o.value(QLatin1String(cheie)).isUndefined())
        return std::nullopt;
    return text(o, cheie);
}

inline bool adevar(const QJsonObject &o, const char *cheie)
{
    const QJsonValue v = o.value(QLatin1String(cheie));
    if (!v.isBool())
        throw Refuz{};
    return v.toBool();
}

inline qint64 intreg(const QJsonObject &o, const char *cheie)
{
    const auto n = Json::intreg(o.value(QLatin1String(cheie)));
    if (!n)
        throw Refuz{};
    return *n;
}

inline std::optional<qint64> intregOptional(const QJsonObject &o, const char *cheie)
{
    if (o.value(QLatin1String(cheie)).isUndefined())
        return std::nullopt;
    return intreg(o, cheie);
}

// Whole seconds with "Z" or an offset, nothing else: a fraction makes the file unreadable.
inline QDateTime data(const QJsonObject &o, const char *cheie)
{
    const auto m = Timp::dinIsoStrict(text(o, cheie));
    if (!m)
        throw Refuz{};
    return *m;
}

inline std::optional<QDateTime> dataOptionala(const QJsonObject &o, const char *cheie)
{
    if (o.value(QLatin1String(cheie)).isUndefined())
        return std::nullopt;
    return data(o, cheie);
}

// An optional text is left out when absent.
inline void puneOptional(QJsonObject &o, const char *cheie, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(cheie), *v);
}

// The record `citeste` reads, or none when it refused it.
template<typename T, typename F>
std::optional<T> incearca(F citeste)
{
    try {
        return citeste();
    } catch (const Refuz &) {
        return std::nullopt;
    }
}

} // namespace JsonStrict
