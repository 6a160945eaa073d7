#pragma once

#include <QString>
#include <QUuid>
#include <optional>

// The business's own Instagram account, as the comment and message readers need it: the key they
// read with, and what tells the business's own comments and messages from the others'.
struct ContInstagram
{
    QString cheie;
    // The account id, when the store has one: without it the user name alone tells.
    std::optional<QString> id;
    std::optional<QString> eticheta;

    // Throws what reading the key throws.
    static ContInstagram al(QUuid idSeif);
    // The graph interface's address, without a trailing slash.
    static QString baza();
    // The user name, with or without its "@", is the account's label.
    static bool eEticheta(const std::optional<QString> &utilizator, const std::optional<QString> &eticheta);
};
