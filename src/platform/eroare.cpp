/*
 * Builds the texts the application's exceptions carry and chooses the sentence shown for a caught
 * one.
 */
#include "platform/eroare.h"

// The UTF-8 copy is made from m_text, not from the moved-from parameter, so m_text must stay
// declared first.
Eroare::Eroare(QString text)
    : m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{
}

EroareSesiune::EroareSesiune()
    : Eroare(QStringLiteral("Operațiunea nu a putut fi încheiată."))
{
}

static QString textSeif(qint32 cod, const QString &mesajSistem)
{
    // A blank message falls back to the code: 5 gives "Inelul de chei: cod 5".
    const QString prefix = QStringLiteral("Inelul de chei: ");
    if (!mesajSistem.trimmed().isEmpty())
        return prefix + mesajSistem.trimmed();
    return prefix + QStringLiteral("cod ") + QString::number(cod);
}

EroareSeif::EroareSeif(qint32 cod, const QString &mesajSistem)
    : Eroare(textSeif(cod, mesajSistem))
    , m_cod(cod)
{
}

QString textEroare(const std::exception &e)
{
    if (auto eroare = dynamic_cast<const Eroare *>(&e))
        return eroare->errorDescription();
    return QStringLiteral("A apărut o eroare neașteptată.");
}
