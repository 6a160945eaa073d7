#pragma once

#include <QDialog>

class QLabel;

// What the application menu's "Despre" shows: the icon, the name, the version, the copyright line
// of the page footer and, in the demo build, that this is the demo.
class FereastraDespre : public QDialog
{
    Q_OBJECT

public:
    FereastraDespre(const QString &nume, const QString &versiune, bool demo, QWidget *parinte = nullptr);

    // The copyright line, the same under every business page.
    static QString drepturi();
    static QString textDemo();

    QLabel *eticheta(const QString &nume) const;
};
