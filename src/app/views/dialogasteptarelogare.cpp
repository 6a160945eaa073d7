/*
 * Keeps at most one waiting dialog, since arata() closes the previous one before building the
 * next. A user's cancel runs through reject() to the rejected signal and on to the callback, while
 * inchide() cuts that signal first. The guarded m_dialog empties itself once a rejected dialog is
 * deleted, so a later inchide() finds nothing to do.
 */
#include "app/views/dialogasteptarelogare.h"

#include "platform/aplicatie.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogAsteptareLogare::DialogAsteptareLogare() = default;

DialogAsteptareLogare::~DialogAsteptareLogare()
{
    inchide();
}

QWidget *DialogAsteptareLogare::ancora()
{
    if (QWidget *activa = QApplication::activeWindow())
        return activa;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isWindow() && w->isVisible())
            return w;
    }
    // Made at first need and kept for later calls; the guarded pointer lets it be made again if it
    // was destroyed meanwhile.
    static QPointer<QWidget> goala;
    if (!goala)
        goala = new QWidget();
    return goala;
}

void DialogAsteptareLogare::arata(const QString &text, std::function<void()> laAnulare)
{
    inchide();
    auto *dialog = new QDialog(ancora());
    dialog->setWindowTitle(Aplicatie::nume());
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *asezare = new QVBoxLayout(dialog);
    auto *eticheta = new QLabel(text, dialog);
    eticheta->setTextFormat(Qt::PlainText);
    eticheta->setWordWrap(true);
    eticheta->setMinimumWidth(320);
    asezare->addWidget(eticheta);
    auto *butoane = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
    butoane->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anulează"));
    asezare->addWidget(butoane);
    // Closing the window with its title-bar button or Escape cancels as well.
    QObject::connect(dialog, &QDialog::rejected, dialog, [laAnulare] { laAnulare(); });
    QObject::connect(butoane, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    m_dialog = dialog;
    dialog->show();
}

void DialogAsteptareLogare::inchide()
{
    if (!m_dialog)
        return;
    QDialog *dialog = m_dialog;
    m_dialog = nullptr;
    // Quietly: the flow is already over, so closing must not report a cancellation.
    QObject::disconnect(dialog, &QDialog::rejected, nullptr, nullptr);
    dialog->hide();
    // Deferred, because the callback may itself call inchide() while the dialog's own signal is
    // still running, and an immediate delete would destroy the sender under it.
    dialog->deleteLater();
}
