#include "style/randmeniu.h"

#include "style/tema.h"

#include <QKeyEvent>

QString RandMeniu::foaie(bool distructiv)
{
    // The colours of the application's dark palette, which lights menu items the same way; a
    // popup's buttons are styled before they reach the popup's palette. Only the current row is
    // lit: the pointer makes the row it enters current, so a row under a resting pointer and the
    // one the keyboard moved to never light together.
    const QPalette paleta = Tema::paletaIntunecata(QPalette());
    return QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 6px; padding: 5px 10px; color: %1; }"
                          "QPushButton:focus { background: %2; color: %3; }")
        .arg((distructiv ? rosuAccent() : paleta.color(QPalette::WindowText)).name(),
             paleta.color(QPalette::Highlight).name(), paleta.color(QPalette::HighlightedText).name());
}

ButonRandMeniu::ButonRandMeniu(const QIcon &pictograma, const QString &text, bool distructiv, QWidget *parinte)
    : QPushButton(pictograma, text, parinte)
{
    setFlat(true);
    setStyleSheet(RandMeniu::foaie(distructiv));
}

void ButonRandMeniu::enterEvent(QEnterEvent *eveniment)
{
    QPushButton::enterEvent(eveniment);
    setFocus(Qt::MouseFocusReason);
}

void ButonRandMeniu::keyPressEvent(QKeyEvent *eveniment)
{
    // A button outside a dialog answers only Space; a menu row answers Return as well.
    if ((eveniment->key() == Qt::Key_Return || eveniment->key() == Qt::Key_Enter) && (eveniment->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(eveniment);
}
