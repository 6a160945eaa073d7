#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Every failure the user may see travels as one of these: the text is the Romanian sentence the
// view that started the action shows as it stands.
class Eroare : public std::exception
{
public:
    explicit Eroare(QString text);
    QString errorDescription() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The common error of the whole system.
class EroareConexiune : public Eroare
{
public:
    using Eroare::Eroare;
};

// Working-folder operations and the sentences of other Parts about folders.
class EroareFoldere : public Eroare
{
public:
    using Eroare::Eroare;
};

// A file that could not be read or written; carries the system's reason in Romanian.
class EroareFisier : public Eroare
{
public:
    using Eroare::Eroare;
};

// The server refused the session (HTTP 401). Only the account code sees it; where it is ever
// shown, the generic sentence below is what the user reads.
class EroareSesiune : public Eroare
{
public:
    EroareSesiune();
};

// The secret store refused an operation. `cod` is the store's status code; the text names the
// store and the store's own message when it gave one.
class EroareSeif : public Eroare
{
public:
    explicit EroareSeif(qint32 cod, const QString &mesajSistem = {});
    qint32 cod() const { return m_cod; }

private:
    qint32 m_cod;
};

// The user cancelled (a web sign-in, a chooser). Caught and dropped silently.
class Anulare : public std::exception
{
public:
    const char *what() const noexcept override { return "anulat"; }
};

// The sentence to show for any exception that reached a view.
QString textEroare(const std::exception &e);
