#pragma once

#include <QDialog>

class QLabel;

// What the application menu's "Despre" shows: the icon, the name, the version, the maker's
// copyright line (the help window's) and, in the demo build, that this is the demo.
class FereastraDespre : public QDialog
{
    Q_OBJECT

public:
    FereastraDespre(const QString &nume, const QString &versiune, bool demo, QWidget *parinte = nullptr);

    // The maker's copyright line; empty when the build sets none.
    static QString drepturi();
    static QString textDemo();

    QLabel *eticheta(const QString &nume) const;
};
