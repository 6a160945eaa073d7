#pragma once

#include <QObject>
#include <QSettings>
#include <QVariant>
#include <memory>

// User defaults under the application's own key names. Views observe a key through `schimbat`.
// The work build reads the normal build's settings where it has not written a key itself.
class Setari : public QObject
{
    Q_OBJECT

public:
    static Setari &instanta();

    QVariant valoare(const QString &cheie, const QVariant &implicit = {}) const;
    bool contine(const QString &cheie) const;
    void seteaza(const QString &cheie, const QVariant &valoare);
    void sterge(const QString &cheie);

    QString text(const QString &cheie) const { return valoare(cheie).toString(); }
    bool boolean(const QString &cheie, bool implicit = false) const { return valoare(cheie, implicit).toBool(); }

    // Re-reads the identity (tests switch builds inside one process).
    void reincarca();

    // What the toolkit's own dialogs remember (a file dialog's places, its columns) goes with the
    // build's settings into its configuration folder instead of a file shared by every program.
    // The first time, that folder starts from a copy of the shared file, which stays for the
    // others. Returns the file the dialogs now use.
    static QString aseazaStareaDialogurilor(const QString &identificator);

signals:
    void schimbat(const QString &cheie);

private:
    Setari();
    std::unique_ptr<QSettings> m_proprii;
    std::unique_ptr<QSettings> m_aleBuilduluiNormal;
};
