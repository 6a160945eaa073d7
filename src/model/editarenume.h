#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class Firma;

// The text of a business's name field and the record it was typed for. Typing changes only the
// text; a commit stores it in that record and brings the folder name in line. A commit that comes
// after the field was handed another business (its focus loss arrives late) finds the new
// record's own name and changes nothing, so one business's typing never lands in another's record.
class EditareNume : public QObject
{
    Q_OBJECT

public:
    explicit EditareNume(Firma *firma, QObject *parinte = nullptr);

    Firma *firma() const { return m_firma; }
    QString text() const { return m_text; }

    // The business shown changed: text typed and not committed is dropped, and the field shows
    // the new record's name.
    void setFirma(Firma *firma);
    // The user typed: only the text changes.
    void tasteaza(const QString &text);
    // Commits the text. Blank text puts the stored name back; the same name changes nothing and
    // moves nothing. Returns the folder's failure sentence when the folder could not follow the
    // new name, which stays stored all the same.
    std::optional<QString> salveaza();

    // What brings the folder name in line with the record's new name; throws an Eroare.
    std::function<void(Firma &)> redenumesteFolder;

signals:
    void textChanged();

private:
    void seteazaText(const QString &text);

    QPointer<Firma> m_firma;
    QString m_text;
};
