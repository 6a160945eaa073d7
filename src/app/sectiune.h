#pragma once

#include <QList>
#include <QString>
#include <optional>

// The seven sections of a business page, in their fixed order.
enum class Sectiune { postari, calendar, statistici, reviewuri, mesaje, notificari, setari };

QString rawValue(Sectiune sectiune);
// By raw value only; any other text names no section.
std::optional<Sectiune> sectiuneDin(const QString &text);
const QList<Sectiune> &toateSectiunile();
