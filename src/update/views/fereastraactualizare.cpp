/*
 * Puts the update view in a window of its own and gives the shared driver a factory that makes
 * one. The driver works with a FereastraSofer handle, which shows, closes and finally disposes of
 * the window through a guarded pointer. A key that reaches the window is offered to the view's
 * buttons first; Escape then closes the window if no button took it, and other keys go on to the
 * base class.
 */
#include "update/views/fereastraactualizare.h"

#include "style/stilgrafit.h"
#include "style/tasteinchidere.h"
#include "style/tema.h"
#include "update/views/vedereactualizare.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

class FereastraSoferActualizare : public FereastraSofer
{
public:
    explicit FereastraSoferActualizare(FereastraActualizare *fereastra)
        : m_fereastra(fereastra)
    {
    }

    ~FereastraSoferActualizare() override
    {
        // The pointer is null when the window was already destroyed elsewhere. Deferred deletion
        // lets a click handler still running inside the window return first.
        if (m_fereastra)
            m_fereastra->deleteLater();
    }

    void arata() override
    {
        if (!m_fereastra)
            return;
        m_fereastra->show();
        m_fereastra->raise();
        m_fereastra->activateWindow();
        // The answer the Return key gives is where the keyboard starts.
        for (QPushButton *b : m_fereastra->vedere()->butoane())
            if (b->isDefault())
                b->setFocus();
    }

    void inchide() override
    {
        // Closed from one of its own buttons too: it goes once that click has returned.
        if (m_fereastra)
            m_fereastra->close();
    }

private:
    QPointer<FereastraActualizare> m_fereastra;
};

} // namespace

FereastraActualizare::FereastraActualizare(StareActualizare &stare, QWidget *parinte)
    : FereastraPrimulClic(parinte)
    , m_vedere(new VedereActualizare(stare))
{
    setObjectName(QStringLiteral("fereastraActualizare"));
    setWindowTitle(QStringLiteral("Actualizare"));
    setWindowIcon(iconitaAplicatiei());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPalette paleta = Tema::paletaIntunecata(palette());
    paleta.setColor(QPalette::Window, culoareSRGB(26 / 255.0, 25 / 255.0, 23 / 255.0));
    setPalette(paleta);
    setAutoFillBackground(true);
    StilGrafit::aplica(this);
    TasteInchidere::leaga(this, false);
    auto *continut = new QVBoxLayout(this);
    continut->setContentsMargins(0, 0, 0, 0);
    // Ties the window to the view's own fixed size, so it grows and shrinks with each step and
    // cannot be resized by hand.
    continut->setSizeConstraint(QLayout::SetFixedSize);
    continut->addWidget(m_vedere);
    // The size must be settled before the centring below uses it.
    adjustSize();
    if (const QScreen *ecran = QGuiApplication::primaryScreen()) {
        QRect cadru = frameGeometry();
        cadru.moveCenter(ecran->availableGeometry().center());
        move(cadru.topLeft());
    }
}

void FereastraActualizare::keyPressEvent(QKeyEvent *eveniment)
{
    // Enter on the numeric pad carries the keypad modifier, so that one is let through.
    const bool faraModificatori = !(eveniment->modifiers() & ~Qt::KeypadModifier);
    if (faraModificatori && m_vedere->apasaTasta(eveniment->key()))
        return;
    // A step without a button for Escape lets it close the window, as its close button does.
    if (faraModificatori && eveniment->key() == Qt::Key_Escape) {
        close();
        return;
    }
    FereastraPrimulClic::keyPressEvent(eveniment);
}

void FereastraActualizare::instaleaza()
{
    SoferActualizare::comun().setFabrica([](StareActualizare &stare) -> std::unique_ptr<FereastraSofer> {
        // The window has no parent here; the handle's destructor is what disposes of it.
        return std::make_unique<FereastraSoferActualizare>(new FereastraActualizare(stare));
    });
}

#include "moc_fereastraactualizare.cpp"
