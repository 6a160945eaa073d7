/*
 * Keeps a single top-level help window for the run and opens it on request or from a key filter
 * set on the application. The first request builds a host window around the guide's page, restores
 * its saved geometry and stores it in a guarded pointer; while that pointer is set, later requests
 * only show and raise the same window. The host writes its geometry on hiding and again at quit,
 * just before it is deleted. The filter opens help through the same call as other code, so the
 * shortcut never builds a second window.
 */
#include "help/views/deschidereajutor.h"

#include "help/lecturaajutor.h"
#include "help/views/fereastraajutor.h"
#include "help/views/fereastraprimulclic.h"
#include "platform/setari.h"
#include "style/stilgrafit.h"
#include "style/tasteinchidere.h"
#include "style/tema.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

// Resources of a static library are registered by hand, and only from the global namespace.
static void initResurseAjutor()
{
    Q_INIT_RESOURCE(ajutor);
}

namespace {

// The help window keeps its place and size for the next run whenever it goes out of sight.
class GazdaAjutor : public FereastraPrimulClic
{
public:
    void salveazaLocul() { Setari::instanta().seteaza(LecturaAjutor::cheieFereastra(), saveGeometry()); }

protected:
    void hideEvent(QHideEvent *eveniment) override
    {
        salveazaLocul();
        FereastraPrimulClic::hideEvent(eveniment);
    }
};

QPointer<GazdaAjutor> &fereastraAjutorului()
{
    // A QPointer turns null by itself when the window is deleted at quit, so fereastra() then
    // gives null, not a stale address.
    static QPointer<GazdaAjutor> fereastra;
    return fereastra;
}

bool tastaAjutorPornita = false;

} // namespace

bool Ajutor::deschideAjutorul()
{
    QPointer<GazdaAjutor> &existenta = fereastraAjutorului();
    if (existenta) {
        // show() alone would leave a minimized window minimized.
        if (existenta->isMinimized())
            existenta->showNormal();
        else
            existenta->show();
        existenta->raise();
        existenta->activateWindow();
        return false;
    }
    initResurseAjutor();
    auto *fereastra = new GazdaAjutor;
    fereastra->setObjectName(QStringLiteral("fereastraAjutor"));
    fereastra->setWindowTitle(QStringLiteral("Ajutor"));
    fereastra->setPalette(Tema::paletaIntunecata(fereastra->palette()));
    StilGrafit::aplica(fereastra);
    TasteInchidere::leaga(fereastra);
    fereastra->setMinimumSize(860, 560);
    auto *continut = new QVBoxLayout(fereastra);
    continut->setContentsMargins(0, 0, 0, 0);
    continut->addWidget(new FereastraAjutor);
    fereastra->resize(1080, 760);
    const QByteArray loc = Setari::instanta().valoare(LecturaAjutor::cheieFereastra()).toByteArray();
    // The 1080 by 760 size set above stays in force when nothing was saved or the saved bytes are
    // refused; only then is the window centred.
    if (loc.isEmpty() || !fereastra->restoreGeometry(loc)) {
        if (const QScreen *ecran = QGuiApplication::primaryScreen()) {
            QRect cadru = fereastra->frameGeometry();
            cadru.moveCenter(ecran->availableGeometry().center());
            fereastra->move(cadru.topLeft());
        }
    }
    // A widget must not outlive QApplication, so the window goes while the application object
    // still exists, and its geometry is read before that.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, fereastra, [fereastra] {
        fereastra->salveazaLocul();
        delete fereastra;
    });
    existenta = fereastra;
    fereastra->show();
    fereastra->raise();
    fereastra->activateWindow();
    return true;
}

FereastraPrimulClic *Ajutor::fereastra()
{
    return fereastraAjutorului();
}

bool Ajutor::esteTastaAjutor(const QKeyEvent &tasta)
{
    const Qt::KeyboardModifiers mod = tasta.modifiers();
    // Shift is left out of the mask: Ctrl+Shift+/ goes on to the tests below, Ctrl+Alt+? stops
    // here.
    if ((mod & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::ControlModifier)
        return false;
    if (tasta.text() == QLatin1String("?"))
        return true;
    return (mod & Qt::ShiftModifier) && (tasta.key() == Qt::Key_Slash || tasta.key() == Qt::Key_Question);
}

void Ajutor::pornesteTastaAjutor()
{
    if (tastaAjutorPornita)
        return;
    tastaAjutorPornita = true;
    qApp->installEventFilter(new FiltruTastaAjutor([] { deschideAjutorul(); }, qApp));
}

Ajutor::FiltruTastaAjutor::FiltruTastaAjutor(std::function<void()> deschide, QObject *parinte)
    : QObject(parinte)
    , m_deschide(std::move(deschide))
{
}

bool Ajutor::FiltruTastaAjutor::eventFilter(QObject *obiect, QEvent *eveniment)
{
    const QEvent::Type tip = eveniment->type();
    if (tip != QEvent::ShortcutOverride && tip != QEvent::KeyPress)
        return QObject::eventFilter(obiect, eveniment);
    auto *tasta = static_cast<QKeyEvent *>(eveniment);
    if (!esteTastaAjutor(*tasta)) {
        // Another key forgets the remembered one, so a later press of it is not swallowed by
        // mistake.
        m_tastaPreluata = 0;
        return false;
    }
    // Shortcuts are tried on the override, before menus; the press that follows it is the same
    // key and only goes no further.
    if (tip == QEvent::KeyPress && m_tastaPreluata == tasta->key()) {
        m_tastaPreluata = 0;
        return true;
    }
    // Set on the override and matched by the press after it. A press that came without an override
    // opens help itself and leaves 0, as nothing follows it.
    m_tastaPreluata = tip == QEvent::ShortcutOverride ? tasta->key() : 0;
    tasta->accept();
    if (m_deschide)
        m_deschide();
    return true;
}

#include "moc_deschidereajutor.cpp"
