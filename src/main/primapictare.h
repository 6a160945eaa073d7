#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>

// For the start-up benchmark (bench/bench_pornire): with CORVALINA_ANUNTA_PRIMA_PICTARE set, the
// program writes "pictat" on a line of its own to its standard output once its first window has
// been painted. Without the variable it does nothing.
namespace PrimaPictare {

class ObservatorPictare : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *obiect, QEvent *eveniment) override
    {
        if (!m_anuntat && eveniment->type() == QEvent::Paint) {
            m_anuntat = true;
            // Posted: it arrives once the paint under way (the whole window's) is done, and ahead
            // of any other work the program has queued for after its first paint.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(obiect, eveniment);
    }

    bool event(QEvent *eveniment) override
    {
        if (eveniment->type() != QEvent::User)
            return QObject::event(eveniment);
        std::fputs("pictat\n", stdout);
        std::fflush(stdout);
        return true;
    }

private:
    bool m_anuntat = false;
};

// Call before the application object is made.
inline void anuntaLaCerere()
{
    if (qEnvironmentVariableIsEmpty("CORVALINA_ANUNTA_PRIMA_PICTARE"))
        return;
    qAddPreRoutine([] {
        QCoreApplication *aplicatie = QCoreApplication::instance();
        aplicatie->installEventFilter(new ObservatorPictare(aplicatie));
    });
}

} // namespace PrimaPictare
