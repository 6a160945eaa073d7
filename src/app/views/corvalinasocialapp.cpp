#include "app/views/corvalinasocialapp.h"

#include "app/views/dialogasteptarelogare.h"
#include "model/depozitfirme.h"
#include "platform/aplicatie.h"
#include "platform/eroare.h"
#include "platform/instantaunica.h"
#include "platform/setari.h"
#include "server/autentificareweb.h"
#include "server/comandademo.h"
#include "server/demo.h"
#include "views/demo/capturafereastra.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

int CorvalinaSocialApp::ruleaza(int argc, char **argv, const QString &identificator)
{
    Aplicatie::stabilesteIdentificator(identificator);
    QApplication aplicatie(argc, argv);
    QApplication::setApplicationName(Aplicatie::identificator());
    QApplication::setApplicationDisplayName(Aplicatie::nume());
    QApplication::setDesktopFileName(Aplicatie::identificator());

    // A launch by the browser at the end of a web sign-in only hands its address to the running
    // instance.
    InstantaUnica instanta(Aplicatie::identificator());
    const QUrl callback = InstantaUnica::adresaDinArgumente(QApplication::arguments(), AutentificareWeb::schemaCallback());
    if (!callback.isEmpty() && instanta.trimiteInstanteiPornite(callback))
        return 0;
    instanta.asculta();
    QObject::connect(&instanta, &InstantaUnica::adresaPrimita, [](const QUrl &adresa) { FereastraWeb::livreaza(adresa); });
    FereastraWeb::seteazaFabricaDialog([] { return std::make_unique<DialogAsteptareLogare>(); });

    Setari::instanta().reincarca();
    Demo::porneste();
    Q_INIT_RESOURCE(demo);
    Demo::instaleazaDate(QStringLiteral(":/demo"));

    CorvalinaSocialApp app;
    try {
        app.m_depozit = std::make_unique<DepozitFirme>(Demo::caleDepozit());
    } catch (const Eroare &e) {
        // Without the store there are no businesses: say why and stop.
        QMessageBox::critical(nullptr, Aplicatie::nume(), e.errorDescription());
        return 1;
    }

    Demo::incarcaFirme(*app.m_depozit, app.m_depozit->numar());
    // Window captures on command, for the demo's screenshots.
    if (ComandaDemo::instanta().porneste()) {
        QObject::connect(&ComandaDemo::instanta(), &ComandaDemo::primita, [](const QMap<QString, QString> &comanda) {
            if (!comanda.contains(QStringLiteral("captura")))
                return;
            QTimer::singleShot(ComandaDemo::pauzaMs(comanda), [comanda] {
                Demo::capturaFereastra(comanda.value(QStringLiteral("captura")), comanda.value(QStringLiteral("fereastra")));
            });
        });
    }

    app.m_fereastra = std::make_unique<QMainWindow>();
    app.m_fereastra->setWindowTitle(Aplicatie::nume());
    app.m_fereastra->resize(1200, 800);
    auto *continut = new QLabel(Aplicatie::nume());
    continut->setAlignment(Qt::AlignCenter);
    app.m_fereastra->setCentralWidget(continut);
    app.m_fereastra->show();

    return aplicatie.exec();
}
