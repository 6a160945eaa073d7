#pragma once

#include <QMessageBox>

// Every question, confirmation and notice the application asks in a box of its own: the dark
// look, the graphite buttons, no stock icon, and as wide as its text needs up to a comfortable
// line, so a sentence is not folded into a narrow column.
class Intrebare : public QMessageBox
{
    Q_OBJECT

public:
    // `titlu` heads the box and names its window; `mesaj` follows as plain text, since names and
    // sentences in it come from files and servers as often as not.
    Intrebare(QWidget *parinte, const QString &titlu, const QString &mesaj = QString());

    // Where a longer text starts to wrap.
    static constexpr int latimeRand = 460;

    // The width a text needs on one line, up to `latimeRand`: its longest paragraph.
    static int latimeText(const QString &text, const QFontMetrics &metrica);

protected:
    void showEvent(QShowEvent *eveniment) override;
};
