#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The desktop's secret store (the Secret Service on the session bus), reached with synchronous
// calls because callers expect an answer at once. An item is named by the service (the
// application identifier) and an account text; its value is bytes. Failures other than "no such
// item" throw EroareSeif with the store's own message.
namespace DepozitSecrete {

std::optional<QByteArray> citeste(const QString &serviciu, const QString &cont);
// Adds the item or replaces the value of the existing one.
void scrie(const QString &serviciu, const QString &cont, const QByteArray &valoare);
// An item that another program stored with just these two attributes (the desktop's own
// password tool does so), whatever its schema. None when there is no such item.
std::optional<QByteArray> citesteDinAfara(const QString &serviciu, const QString &cont);
// A missing item is no error.
void sterge(const QString &serviciu, const QString &cont);

} // namespace DepozitSecrete
