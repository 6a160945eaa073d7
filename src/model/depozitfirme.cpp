/*
 * Keeps Firma records in one SQLite table and mirrors them in memory. The constructor creates the
 * table and loads its rows into m_firme; later reads come from that list, not from the database.
 * Inserts and deletes run their SQL first and touch the list only once it succeeded, so a thrown
 * EroareConexiune leaves the list as it was. Every store opens its connection under a fresh unique
 * name, so several can be open side by side.
 */
#include "model/depozitfirme.h"

#include "model/firma.h"
#include "platform/eroare.h"
#include "platform/fundal.h"
#include "platform/text.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <algorithm>

namespace {

// `ce` is the participle that ends the sentence ("deschisă", "citită", "salvată"), feminine to
// agree with "Lista".
[[noreturn]] void esec(const QString &ce)
{
    throw EroareConexiune(QStringLiteral("Lista firmelor nu a putut fi %1.").arg(ce));
}

// Stored as a JSON array, so commas and quotes inside an entry survive; an empty list becomes
// "[]", which still satisfies NOT NULL.
QString textRetele(const QStringList &retele)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(retele)).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON array gives an empty list instead of an error, and an element that is
// not a string becomes an empty one.
QStringList reteleDinText(const QString &text)
{
    QStringList rezultat;
    for (const QJsonValue &v : QJsonDocument::fromJson(text.toUtf8()).array())
        rezultat << v.toString();
    return rezultat;
}

// SQLite tells a null text from an empty one; the two text columns must never hold null.
QString neNul(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The value bound for one column, shared by the full insert and the single-column update so both
// write the same format. The two optional columns become SQL NULL when unset.
QVariant valoareColoana(const Firma *f, const QString &coloana)
{
    if (coloana == QLatin1String("nume")) return neNul(f->nume());
    // Stored in UTC and turned back to local time by incarca(): 12:00 at UTC+2 is written as
    // 10:00:00.000Z.
    if (coloana == QLatin1String("creataLa")) return f->creataLa().toUTC().toString(Qt::ISODateWithMs);
    if (coloana == QLatin1String("reteleRaw")) return textRetele(f->reteleRaw());
    if (coloana == QLatin1String("numeFolder")) return neNul(f->numeFolder());
    if (coloana == QLatin1String("persoanaFizica")) return f->persoanaFizica() ? 1 : 0;
    if (coloana == QLatin1String("caleFolderPropriu"))
        return f->areFolderPropriu() ? QVariant(f->caleFolderPropriu()) : QVariant(QMetaType::fromType<QString>());
    if (coloana == QLatin1String("idSeifSalvat"))
        return f->idSeifSalvat().isNull() ? QVariant(QMetaType::fromType<QString>())
                                          : QVariant(f->idSeifSalvat().toString(QUuid::WithoutBraces));
    return {};
}

// insereaza() binds values by position in this order, so it must match the column list of its
// INSERT. salveaza() also uses it as the set of names it accepts.
const QStringList &coloane()
{
    static const QStringList toate = {QStringLiteral("nume"), QStringLiteral("creataLa"),
                                      QStringLiteral("reteleRaw"), QStringLiteral("numeFolder"),
                                      QStringLiteral("persoanaFizica"), QStringLiteral("caleFolderPropriu"),
                                      QStringLiteral("idSeifSalvat")};
    return toate;
}

} // namespace

void DepozitFirme::pregatesteDriverulInFundal()
{
    Fundal::fire().start([] {
        // A connection of this thread's own, gone at once; the driver's library stays loaded.
        const QString conexiune = QStringLiteral("pregatire-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexiune);
            db.setDatabaseName(QStringLiteral(":memory:"));
            db.open();
            db.close();
        }
        // The inner block has already destroyed its handle; Qt warns that the connection is still
        // in use if one is alive here.
        QSqlDatabase::removeDatabase(conexiune);
    });
}

DepozitFirme::DepozitFirme(const QString &cale, QObject *parinte)
    : QObject(parinte)
    , m_cale(cale)
    , m_conexiune(QStringLiteral("firme-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // SQLite creates a missing file but not a missing directory.
    QDir().mkpath(QFileInfo(cale).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexiune);
    db.setDatabaseName(cale);
    if (!db.open())
        esec(QStringLiteral("deschisă"));
    QSqlQuery q(db);
    const bool creat = q.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS Firma ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " nume TEXT NOT NULL,"
        " creataLa TEXT NOT NULL,"
        " reteleRaw TEXT NOT NULL,"
        " numeFolder TEXT NOT NULL DEFAULT '',"
        " persoanaFizica INTEGER NOT NULL DEFAULT 0,"
        " caleFolderPropriu TEXT,"
        " idSeifSalvat TEXT)"));
    if (!creat)
        esec(QStringLiteral("deschisă"));
    incarca();
}

DepozitFirme::~DepozitFirme()
{
    qDeleteAll(m_firme);
    m_firme.clear();
    // `false` keeps Qt from reopening a closed connection just to fetch it. The handle is a
    // temporary, gone before removeDatabase() runs.
    QSqlDatabase::database(m_conexiune, false).close();
    QSqlDatabase::removeDatabase(m_conexiune);
}

void DepozitFirme::incarca()
{
    QSqlQuery q(QSqlDatabase::database(m_conexiune));
    // The value(n) indexes below follow this column order, and ORDER BY id gives the insertion
    // order that firme(false) returns.
    if (!q.exec(QStringLiteral("SELECT id, nume, creataLa, reteleRaw, numeFolder, persoanaFizica,"
                               " caleFolderPropriu, idSeifSalvat FROM Firma ORDER BY id")))
        esec(QStringLiteral("citită"));
    while (q.next()) {
        auto *f = new Firma(this);
        // Fields are set directly, so loading a row does not write it back.
        f->m_id = q.value(0).toLongLong();
        f->m_nume = q.value(1).toString();
        f->m_creataLa = QDateTime::fromString(q.value(2).toString(), Qt::ISODateWithMs).toLocalTime();
        f->m_reteleRaw = reteleDinText(q.value(3).toString());
        f->m_numeFolder = q.value(4).toString();
        f->m_persoanaFizica = q.value(5).toInt() != 0;
        f->m_caleFolderPropriu = q.value(6).isNull() ? QString() : q.value(6).toString();
        f->m_idSeifSalvat = q.value(7).isNull() ? QUuid() : QUuid::fromString(q.value(7).toString());
        f->m_depozit = this;
        m_firme << f;
    }
}

QList<Firma *> DepozitFirme::firme(bool dupaNume) const
{
    // Sorting works on a copy, so m_firme keeps insertion order; the stable sort keeps that order
    // among names that compare equal.
    QList<Firma *> lista = m_firme;
    if (dupaNume) {
        const QCollator &colator = Text::colatorRomanesc();
        std::stable_sort(lista.begin(), lista.end(), [&](const Firma *a, const Firma *b) {
            return colator.compare(a->nume(), b->nume()) < 0;
        });
    }
    return lista;
}

void DepozitFirme::insereaza(Firma *firma)
{
    // A record that already belongs to a store, this one or another, is left alone without an
    // error.
    if (firma->m_depozit)
        return;
    QSqlQuery q(QSqlDatabase::database(m_conexiune));
    q.prepare(QStringLiteral("INSERT INTO Firma (nume, creataLa, reteleRaw, numeFolder, persoanaFizica,"
                             " caleFolderPropriu, idSeifSalvat) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const QString &c : coloane())
        q.addBindValue(valoareColoana(firma, c));
    if (!q.exec())
        esec(QStringLiteral("salvată"));
    firma->m_id = q.lastInsertId().toLongLong();
    firma->m_depozit = this;
    firma->setParent(this);
    m_firme << firma;
    // Emitted last, so listeners already find the record in the list with its id.
    emit firmeSchimbate();
}

void DepozitFirme::sterge(Firma *firma)
{
    if (firma->m_depozit != this)
        return;
    QSqlQuery q(QSqlDatabase::database(m_conexiune));
    q.prepare(QStringLiteral("DELETE FROM Firma WHERE id = ?"));
    q.addBindValue(firma->m_id);
    if (!q.exec())
        esec(QStringLiteral("salvată"));
    // Out of the list first, so the destructor's qDeleteAll cannot delete it a second time.
    m_firme.removeAll(firma);
    firma->m_depozit = nullptr;
    firma->m_id = -1;
    // Deletion waits for the event loop, so listeners of the signal below can still touch the
    // record.
    firma->deleteLater();
    emit firmeSchimbate();
}

// Writes one attribute of one row. An unknown column name is ignored, and firmeSchimbate is not
// emitted.
void DepozitFirme::salveaza(Firma *firma, const QString &coloana)
{
    if (!coloane().contains(coloana))
        return;
    QSqlQuery q(QSqlDatabase::database(m_conexiune));
    // The column name comes from the fixed list above, never from outside.
    q.prepare(QStringLiteral("UPDATE Firma SET %1 = ? WHERE id = ?").arg(coloana));
    q.addBindValue(valoareColoana(firma, coloana));
    q.addBindValue(firma->m_id);
    if (!q.exec())
        esec(QStringLiteral("salvată"));
}

#include "moc_depozitfirme.cpp"
