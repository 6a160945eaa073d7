#pragma once

#include "server/autentificareweb.h"

#include <QPointer>

class QDialog;

// The small window shown over the main window while the browser runs a web sign-in. Its Cancel
// button is the user's cancellation.
class DialogAsteptareLogare : public DialogAsteptare
{
public:
    DialogAsteptareLogare();
    ~DialogAsteptareLogare() override;

    void arata(const QString &text, std::function<void()> laAnulare) override;
    void inchide() override;

    QDialog *dialog() const { return m_dialog; }

    // The window the dialog attaches to: the active window, else the first top-level window,
    // else a new empty one.
    static QWidget *ancora();

private:
    QPointer<QDialog> m_dialog;
};
