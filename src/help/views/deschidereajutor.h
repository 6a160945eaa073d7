#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class FereastraPrimulClic;

// Opening the one help window of the run, and the shortcut that opens it from anywhere.
namespace Ajutor {

// Shows the help window, building it the first time; later calls only bring it to the front.
// True when the window was built by this call.
bool deschideAjutorul();
// The help window, once built; it stays until the application quits.
FereastraPrimulClic *fereastra();

// Ctrl with "?" (or a shifted "/"), and of Ctrl, Alt and Meta only Ctrl.
bool esteTastaAjutor(const QKeyEvent &tasta);

// Installs the shortcut's filter on the application, once per run.
void pornesteTastaAjutor();

// Sees every key press before menus and text fields: the shortcut opens help and goes no
// further, so the Help menu's own shortcut never fires as well and nothing is typed.
class FiltruTastaAjutor : public QObject
{
    Q_OBJECT

public:
    explicit FiltruTastaAjutor(std::function<void()> deschide, QObject *parinte = nullptr);

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    std::function<void()> m_deschide;
    // The key press that follows a shortcut already handled, to be swallowed without opening again.
    int m_tastaPreluata = 0;
};

} // namespace Ajutor
