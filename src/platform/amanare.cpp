/*
 * Postpones callbacks, either until the application has painted for the first time or by a given
 * delay. Callbacks waiting for the paint collect in one AsteptarePictare object, which is created
 * on demand, releases them together and deletes itself. From then on, requests to wait for the
 * paint run at once. Delays go through a replaceable scheduler, with QTimer when none is set.
 */
#include "platform/amanare.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {
Amanare::Programator &programatorAmanare()
{
    static Amanare::Programator programator;
    return programator;
}

// Watches the application's events until the first paint, then runs what waited for it.
class AsteptarePictare : public QObject
{
public:
    explicit AsteptarePictare(QObject *aplicatie)
        : QObject(aplicatie)
    {
        aplicatie->installEventFilter(this);
        // The upper limit on the wait: without a paint in two seconds, the callbacks run anyway.
        QTimer::singleShot(std::chrono::seconds(2), this, &AsteptarePictare::elibereaza);
    }

    static bool pictat() { return s_pictat; }

    void adauga(QObject *context, std::function<void()> fa) { m_asteptari.append({context, std::move(fa)}); }

    bool eventFilter(QObject *obiect, QEvent *eveniment) override
    {
        if (!s_pictat && eveniment->type() == QEvent::Paint) {
            s_pictat = true;
            // Queued: it runs once the paint under way (the whole window's) is done.
            QMetaObject::invokeMethod(this, &AsteptarePictare::elibereaza, Qt::QueuedConnection);
        }
        return QObject::eventFilter(obiect, eveniment);
    }

private:
    void elibereaza()
    {
        // Also set here for the timer's path, so that callers no longer queue on an object about
        // to go. Taking the list out first means a second call, from timer and paint together,
        // finds nothing to run twice.
        s_pictat = true;
        parent()->removeEventFilter(this);
        const auto asteptari = std::exchange(m_asteptari, {});
        for (const auto &[context, fa] : asteptari) {
            if (context)
                fa();
        }
        deleteLater();
    }

    static inline bool s_pictat = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_asteptari;
};

} // namespace

namespace {
QPointer<AsteptarePictare> &asteptarePictare()
{
    static QPointer<AsteptarePictare> asteptare;
    return asteptare;
}
} // namespace

void Amanare::dupaPrimaPictare(QObject *context, std::function<void()> fa)
{
    QCoreApplication *aplicatie = QCoreApplication::instance();
    if (AsteptarePictare::pictat() || !aplicatie) {
        fa();
        return;
    }
    QPointer<AsteptarePictare> &asteptare = asteptarePictare();
    if (!asteptare)
        asteptare = new AsteptarePictare(aplicatie);
    asteptare->adauga(context, std::move(fa));
}

void Amanare::laLansareDupaPictare(QObject *context, std::function<void()> fa)
{
    // Unlike dupaPrimaPictare, this never starts a wait; it only joins one already under way.
    if (!lansareaAsteaptaPictarea()) {
        fa();
        return;
    }
    asteptarePictare()->adauga(context, std::move(fa));
}

bool Amanare::lansareaAsteaptaPictarea()
{
    return !AsteptarePictare::pictat() && asteptarePictare();
}

void Amanare::dupa(std::chrono::milliseconds durata, QObject *context, std::function<void()> fa)
{
    // An empty scheduler means the real timer, so passing an empty one to folosesteProgramator
    // restores it.
    if (const auto &programator = programatorAmanare()) {
        programator(durata, context, std::move(fa));
        return;
    }
    QTimer::singleShot(durata, context, std::move(fa));
}

void Amanare::folosesteProgramator(Programator programator)
{
    programatorAmanare() = std::move(programator);
}
