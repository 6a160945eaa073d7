#pragma once

#include <QWidget>

class AlegeFolder;
class QCheckBox;
class QLabel;

// The settings window: the main folder under which the businesses' folders live, and whether the
// application asks for the PIN when it opens. Both are bound to the stored values, so every view
// bound to them (the root view, another settings window) sees a change at once.
//
// While the main window stands locked behind the PIN, the switch and the folder button are
// disabled: the lock must not be undone from here.
class FereastraSetari : public QWidget
{
    Q_OBJECT

public:
    explicit FereastraSetari(QWidget *parinte = nullptr);

    static constexpr int latime = 520;

    static QString notaPin(bool cerePin);

    QCheckBox *comutatorPin() const { return m_pin; }
    AlegeFolder *alegeFolder() const { return m_alege; }
    QLabel *textCale() const { return m_cale; }
    QLabel *textNotaPin() const { return m_notaPin; }

private:
    void citeste();
    void laComutare(bool cere);
    void aplicaBlocarea();

    QLabel *m_cale;
    AlegeFolder *m_alege;
    QCheckBox *m_pin;
    QLabel *m_notaPin;
};
