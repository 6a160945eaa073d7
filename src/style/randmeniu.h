#pragma once

#include <QPushButton>
#include <QString>

// An item of a menu made of buttons (the account menu of the business page): it lights up under
// the pointer and with the keyboard focus the way the items of the application menu do.
namespace RandMeniu {

// The style sheet of such an item; a destructive one keeps its red text until it is lit.
QString foaie(bool distructiv);

} // namespace RandMeniu

// Such an item. Like a row of the application menu, one row is current at a time: the pointer
// moving onto a row makes it current as the keyboard does, and Return or Enter chooses it.
class ButonRandMeniu : public QPushButton
{
public:
    ButonRandMeniu(const QIcon &pictograma, const QString &text, bool distructiv, QWidget *parinte = nullptr);

protected:
    void enterEvent(QEnterEvent *eveniment) override;
    void keyPressEvent(QKeyEvent *eveniment) override;
};
