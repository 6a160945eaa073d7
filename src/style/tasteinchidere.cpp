/*
 * Gives a window one shortcut per distinct key sequence, each calling QWidget::close, so a
 * closeEvent can still refuse.
 */
#include "style/tasteinchidere.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

void TasteInchidere::leaga(QWidget *fereastra, bool cuEscape)
{
    QList<QKeySequence> taste{QKeySequence(Qt::CTRL | Qt::Key_W)};
    // Duplicates are skipped because Qt reports two equal shortcuts in one window as ambiguous and
    // activated never fires.
    for (const QKeySequence &platforma : QKeySequence::keyBindings(QKeySequence::Close))
        if (!taste.contains(platforma))
            taste << platforma;
    if (cuEscape)
        taste << QKeySequence(Qt::Key_Escape);
    for (const QKeySequence &tasta : std::as_const(taste)) {
        auto *scurtatura = new QShortcut(tasta, fereastra);
        scurtatura->setContext(Qt::WindowShortcut);
        QObject::connect(scurtatura, &QShortcut::activated, fereastra, &QWidget::close);
    }
}
