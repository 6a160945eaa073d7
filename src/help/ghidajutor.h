#pragma once

#include "model/retea.h"

#include <QList>
#include <QString>
#include <optional>

// The user guide shipped as "ajutor.md": chapters under "## ", sections under "### ", and
// paragraphs, "- " items and numbered lines inside them. Read once per run, never changed after.
class GhidAjutor
{
public:
    struct Bloc
    {
        QString text; // inline markup left in place for the view
        bool lista = false;
        bool operator==(const Bloc &) const = default;
    };

    struct Sectiune
    {
        QString id; // chapter id + "|" + title; chapter id + "|" for the untitled opening section
        std::optional<QString> titlu;
        QList<Bloc> blocuri;
        bool operator==(const Sectiune &) const = default;
    };

    struct Capitol
    {
        QString id;
        QString titlu;
        QList<Sectiune> sectiuni;
        bool operator==(const Capitol &) const = default;
    };

    // One place a search found: the guide outlives every result, so they point into it.
    struct Rezultat
    {
        const Capitol *capitol = nullptr;
        const Sectiune *sectiune = nullptr;
    };

    GhidAjutor() = default;

    const QList<Capitol> &capitole() const { return m_capitole; }

    // Never fails: every line lands in the guide or is dropped.
    static GhidAjutor dinText(const QString &text);
    // The guide read from `cale`; the empty guide when the file is missing or not UTF-8.
    static GhidAjutor incarca(const QString &cale = QStringLiteral(":/ajutor/ajutor.md"));
    // The guide of this run, read at its first use.
    static const GhidAjutor &comun();

    // Every section that holds each word of `cautare` (split at ordinary spaces only), ignoring
    // case and diacritics, in guide order. The chapter's title counts as part of each section.
    QList<Rezultat> cauta(const QString &cautare) const;

    // The chapter whose id is `ales`, else the first; none for an empty guide.
    const Capitol *capitolCurent(const QString &ales) const;

private:
    QList<Capitol> m_capitole;
    // Each section's searchable text, folded once: the guide never changes, and every keystroke
    // scans all of it. Same order as the sections of m_capitole.
    QList<QString> m_textePliate;
};

// The networks a text names, in the order of Retea; X is never named, a word too common to tell.
QList<Retea> reteleNumite(const QString &text);
