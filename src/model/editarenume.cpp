/*
 * Holds the text being typed for a record's name and commits it on request. Typing, switching
 * records and committing all change the text through one setter, which signals real changes only.
 */
#include "model/editarenume.h"

#include "model/firma.h"
#include "model/foldere.h"
#include "platform/eroare.h"

EditareNume::EditareNume(Firma *firma, QObject *parinte)
    : QObject(parinte)
    , redenumesteFolder(&Foldere::redenumesteFolderFirma)
    , m_firma(firma)
    , m_text(firma ? firma->nume() : QString())
{
}

void EditareNume::setFirma(Firma *firma)
{
    // Switched before the text, so a textChanged listener already sees the new record.
    m_firma = firma;
    seteazaText(firma ? firma->nume() : QString());
}

void EditareNume::tasteaza(const QString &text)
{
    seteazaText(text);
}

std::optional<QString> EditareNume::salveaza()
{
    // The QPointer turns null by itself once the record is deleted.
    if (!m_firma)
        return std::nullopt;
    Firma &firma = *m_firma;
    const QString curat = m_text.trimmed();
    if (curat.isEmpty()) {
        seteazaText(firma.nume());
        return std::nullopt;
    }
    if (curat == firma.nume())
        return std::nullopt;
    firma.setNume(curat);
    seteazaText(curat);
    // An empty function skips the folder step.
    if (!redenumesteFolder)
        return std::nullopt;
    try {
        redenumesteFolder(firma);
    } catch (const Eroare &e) {
        return e.errorDescription();
    } catch (const std::exception &e) {
        return textEroare(e);
    }
    return std::nullopt;
}

void EditareNume::seteazaText(const QString &text)
{
    // Without this check, a field that sends textChanged back through tasteaza() would loop.
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

#include "moc_editarenume.cpp"
