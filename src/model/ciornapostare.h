#pragma once

#include "model/campanie.h"
#include "model/schita.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// The saved form of a business's unfinished post, kept in the settings so it survives quitting.
// It holds texts, networks, ratios and the paths of the media, never the media themselves.
struct CiornaPostare
{
    struct Inc
    {
        double x = 0.5;
        double y = 0.5;
        double marire = 1.0;
        std::optional<QString> proportie;
        bool operator==(const Inc &) const = default;
    };
    struct Foto
    {
        QString cale;
        QMap<QString, Inc> incadrari; // network raw value → crop
        bool operator==(const Foto &) const = default;
    };

    QString titlu;
    QString text;
    QString cuvinte;
    QMap<QString, VariantaText> variante; // network raw value → variant
    QStringList alese;                   // raw values, ascending
    QList<Foto> fotografii;
    QMap<QString, QString> proportii;    // network raw value → ratio label
    std::optional<QString> film;
    std::optional<QString> campanie;     // campaign folder name, "|", post id

    bool operator==(const CiornaPostare &) const = default;

    QByteArray json() const;
    // None when a required key is missing or any value has the wrong type.
    static std::optional<CiornaPostare> dinJson(const QByteArray &date);

    // None when the draft holds nothing.
    static std::optional<CiornaPostare> din(const VedereSchita &schita);
    // Puts the saved texts, networks, ratios and existing media back into the draft.
    void aplicaPeSchita(EditareSchita &schita) const;

    static QString cheie(const QUuid &idFirma);
    static std::optional<CiornaPostare> citeste(const QUuid &idFirma);
    static void scrie(const std::optional<CiornaPostare> &ciorna, const QUuid &idFirma);
};

// Raw values of the networks, in their fixed order.
QStringList cheiRetele(const QSet<Retea> &retele);
