#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// A Facebook page as the Graph interface lists it.
struct PaginaFacebook
{
    QString id;
    QString nume;
    QString cheie; // the page token

    // One element of a Graph page list; none unless "id", "name" and "access_token" are texts.
    static std::optional<PaginaFacebook> dinJSON(const QJsonObject &obiect);
    bool operator==(const PaginaFacebook &) const = default;
};

// A Facebook page as the application publishes to it.
struct PaginaPublicare
{
    QString id;
    QString nume;
    QString cheie;
    bool aleasa = false;
    bool operator==(const PaginaPublicare &) const = default;
};

// A Google Business Profile location.
struct ProfilGoogle
{
    QString id;   // locations/...
    QString nume; // the title
    QString cont; // accounts/...
    bool ales = false;
    bool operator==(const ProfilGoogle &) const = default;
};

// The Facebook pages and Google locations kept in the key records, and the user's ticks.
namespace Conturi {

QList<PaginaPublicare> paginiFacebook(const QUuid &idSeif);
QList<ProfilGoogle> profiluriGoogle(const QUuid &idSeif);
std::optional<QStringList> profiluriGoogleBifate(const QUuid &idSeif);

void scriePaginiFacebook(const QList<PaginaFacebook> &pagini, const QUuid &idSeif);
void alegePaginaFacebook(const PaginaFacebook &pagina, const QUuid &idSeif);
void bifeazaPaginaFacebook(const QString &idPagina, bool bifata, const QUuid &idSeif);
void bifeazaProfilGoogle(const QString &idLocatie, bool bifat, const QUuid &idSeif);

// The ticked profiles a post asks for by name (title or location id, ignoring case and
// diacritics), in the order asked; all ticked ones when no name is asked.
QList<ProfilGoogle> alegeProfiluriGoogle(const std::optional<QStringList> &nume, const QUuid &idSeif);

} // namespace Conturi
