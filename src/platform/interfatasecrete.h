#pragma once

#include <QByteArray>
#include <QString>

// The secret store's client library (libsecret, with GIO and GObject under it) lives in a module
// of its own, opened the first time a secret is read or written: a start that needs none, like the
// demo build's, never loads it. What crosses between the two is this interface; errors cross as
// values, never as exceptions.
namespace ModulSecrete {

struct Raspuns {
    bool gasit = false;  // for a read: the item exists and `valoare` is its value
    QByteArray valoare;
    bool esteEroare = false;
    qint32 cod = 0;      // the store's status code
    QString mesaj;       // the store's own message
};

class Interfata
{
public:
    virtual ~Interfata() = default;
    // `oricareSchema`: an item any program stored with just these two attributes.
    virtual Raspuns citeste(const QString &serviciu, const QString &cont, bool oricareSchema) const = 0;
    virtual Raspuns scrie(const QString &serviciu, const QString &cont, const QByteArray &valoare) const = 0;
    virtual Raspuns sterge(const QString &serviciu, const QString &cont) const = 0;
};

// Raised whenever the layout of the interface changes: a module left from another build is refused.
inline constexpr int versiuneInterfata = 1;

using FunctieIntrare = const Interfata *(*)(int versiune);
inline constexpr char numeFunctieIntrare[] = "corvalina_interfata_secrete";

} // namespace ModulSecrete
