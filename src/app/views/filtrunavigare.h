#pragma once

#include <QObject>
#include <QPointer>

class Navigare;

// Back and forward from the mouse's side buttons, touchpad swipes and horizontal two-finger
// scrolling, on the main window only: never in dialogs, tool windows, auxiliary windows
// (FereastraPrimulClic) or while a modal window is open. Installed once on the application.
class FiltruNavigare : public QObject
{
    Q_OBJECT

public:
    // The dynamic property that marks the main window.
    static constexpr const char *proprietateFereastra = "fereastraPrincipala";

    explicit FiltruNavigare(Navigare &navigare, QObject *parinte = nullptr);

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    QPointer<Navigare> m_navigare;
};
