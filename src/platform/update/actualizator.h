#pragma once

#include "platform/update/fluxactualizare.h"
#include "platform/update/interfatasofer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QNetworkReply;

// The application's own updater: reads the update feed, offers a newer release through the user
// driver, downloads it into the private temporary folder, verifies its signature, unpacks it
// beside the installation and, when the user agrees, swaps the files of the release and relaunches.
// Nothing downloaded is unpacked before its signature verifies. Everything runs on the GUI thread;
// only verifying and unpacking are done by a worker thread, on bytes already in memory.
class Actualizator : public QObject
{
    Q_OBJECT

public:
    struct Configurare
    {
        QUrl adresaFlux;
        QByteArray cheiePublica;       // Ed25519, 32 bytes
        QString versiuneCurenta;
        QString folderInstalare;       // the folder that holds the release's list and its files
        QString executabil;            // the running program, inside `folderInstalare`
        // Starts the program of an installation with `mediu` ("NAME=value") added to its
        // environment; its process id, none when it could not be started.
        std::function<std::optional<qint64>(const QString &program, const QStringList &mediu)> relanseaza;
        std::function<void()> iesire;  // ends this process after a relaunch
        QNetworkAccessManager *retea = nullptr; // none: the updater's own
        // How long a new version has, once started, to confirm that it reached its main loop.
        int asteptarePornireMs = 60000;
    };

    // The feed address: CORVALINA_ACTUALIZARI when set (https, or plain http to a loopback host for
    // tests), else the setting "adresaActualizari" when https, else the application's own server.
    static QUrl adresaFluxImplicita();
    // The running program, its folder, its version, the compiled-in key and a real relaunch.
    static Configurare configurareImplicita();

    enum class Faza {
        inactiv,
        cauta,
        asteaptaAlegere,    // an update is offered
        asteaptaConfirmare, // "up to date" or a failure is shown
        descarca,
        pregateste,
        asteaptaInstalare,  // ready, waiting for the go-ahead
        instaleaza,
    };

    Actualizator(InterfataSoferActualizare &sofer, Configurare configurare, QObject *parinte = nullptr);
    ~Actualizator() override;

    // At launch: removes what an earlier update left beside the installation, asks the driver
    // whether to look by itself and, if so, looks once a day.
    void porneste();
    // "Caută actualizări…": a check with its dialogue; while a dialogue is already open (even with
    // its window closed) that dialogue is brought back instead.
    void verificaLaCerere();
    // The daily check: silent unless it finds a release that was not skipped.
    void verificaAutomat();

    Faza faza() const { return m_faza; }
    // Beside the installation: the next version being prepared, and the one it replaced.
    QString folderPregatit() const;
    QString folderAnterior() const;

    // The environment variable through which a relaunched program learns which process it
    // replaces, and the wait for that process to end (called first thing by the program).
    // The file at the root of every release that lists, one path a line, the files the release
    // installs. An update moves, replaces, restores and removes those files and no others.
    static constexpr const char *numeLista = ".corvalina-fisiere";

    static constexpr const char *variabilaProcesInlocuit = "CORVALINA_PROCES_INLOCUIT";
    static void asteaptaProcesulInlocuit();

    // A new version started by an update finds in this variable the folder where the previous one
    // waits, and confirms there, under `numeSemnPornit`, that it reached its main loop (`porneste`
    // does so). The previous version, started again after a new one that did not confirm, finds
    // that version's number in `variabilaVersiuneEsuata` and says so.
    static constexpr const char *variabilaAnterioara = "CORVALINA_ACTUALIZARE_ANTERIOARA";
    static constexpr const char *numeSemnPornit = ".corvalina-pornit";
    static constexpr const char *variabilaVersiuneEsuata = "CORVALINA_ACTUALIZARE_ESUATA";

    // Starts `program` detached, in the home folder, with `mediu` added to this process's
    // environment and this process named as the one it replaces; its process id, none on failure.
    static std::optional<qint64> pornesteProgram(const QString &program, const QStringList &mediu);

    // Called once the application has ended (its windows and its one-instance lock are gone): when
    // this process installed an update and started the new version, waits for that version to
    // confirm its start. Without the confirmation within `asteptarePornireMs`, or when the new
    // version ends first, stops it, puts the previous version's files back and starts that version
    // again. True when nothing was undone.
    static bool supravegheazaPornirea();

signals:
    void fazaSchimbata(Actualizator::Faza faza);

private:
    QCoro::Task<> verifica(bool laCerere);
    QCoro::Task<> descarcaSiPregateste(int generatie);
    QCoro::Task<QByteArray> citesteFluxul();
    void laAlegereOferta(int generatie, AlegereActualizare alegere);
    void laAlegereInstalare(int generatie, AlegereActualizare alegere);
    void instaleazaAcum(int generatie);
    void anuleaza(int generatie, Faza faza);
    void arataEroarea(const QString &mesaj, bool neactualizabila = false);
    void incheieDialogul();
    void seteazaFaza(Faza faza);
    // The files of the running release, when its folder can be updated: the user can write it
    // and it holds the release's list, which names the running program.
    std::optional<QStringList> listaInstalarii() const;
    void curataResturi();
    void programeazaVerificarea();

    InterfataSoferActualizare &m_sofer;
    Configurare m_configurare;
    std::unique_ptr<QNetworkAccessManager> m_reteaProprie;
    QNetworkAccessManager *m_retea = nullptr;
    Faza m_faza = Faza::inactiv;
    bool m_laCerere = false;
    // Every dialogue and every cancel starts a new generation; answers of an older one are void.
    int m_generatie = 0;
    std::optional<FluxActualizare> m_flux;
    // The version unpacked in `folderPregatit()` and verified in this run.
    QString m_pregatita;
    QPointer<QNetworkReply> m_raspuns;
    QTimer m_ceas;
};
