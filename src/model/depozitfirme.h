#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtSql/QSqlDatabase>

class Firma;

// The store of Firma records: one SQLite file, one table with the seven attributes. The store
// owns every record it holds; a record's identity is its row.
class DepozitFirme : public QObject
{
    Q_OBJECT

public:
    // Opens (and creates when missing) the store at `cale`. Throws EroareConexiune when it cannot.
    explicit DepozitFirme(const QString &cale, QObject *parinte = nullptr);
    ~DepozitFirme() override;

    // Loads the database driver on another thread, which is most of what opening the first store
    // costs: at launch it overlaps the rest of the start instead of holding up the first window.
    // Call once the application object exists; a store opened meanwhile waits for it or loads it.
    static void pregatesteDriverulInFundal();

    QString cale() const { return m_cale; }

    // All records; sorted by name (Romanian collation) when asked, else in insertion order.
    QList<Firma *> firme(bool dupaNume = true) const;
    int numar() const { return int(m_firme.size()); }

    // Takes ownership of a record not yet in any store and saves it.
    void insereaza(Firma *firma);
    // Removes the record from the store and deletes it later.
    void sterge(Firma *firma);

signals:
    void firmeSchimbate();

private:
    friend class Firma;
    void salveaza(Firma *firma, const QString &coloana);
    void incarca();

    QString m_cale;
    QString m_conexiune;
    QList<Firma *> m_firme;
};
