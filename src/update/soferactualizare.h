#pragma once

#include "platform/update/interfatasofer.h"
#include "update/stareactualizare.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Actualizator;

// The update window as the driver sees it; the views supply it.
class FereastraSofer
{
public:
    virtual ~FereastraSofer() = default;
    // Makes the window the key window, in front.
    virtual void arata() = 0;
    virtual void inchide() = 0;
};

// The user driver of the updater: turns each of its requests into a step of `stare` and shows
// the update window where a request asks for the user.
class SoferActualizare : public QObject, public InterfataSoferActualizare
{
    Q_OBJECT

public:
    using FabricaFereastra = std::function<std::unique_ptr<FereastraSofer>(StareActualizare &)>;

    explicit SoferActualizare(QObject *parinte = nullptr);
    ~SoferActualizare() override;

    // The driver of the process, made at first use.
    static SoferActualizare &comun();

    StareActualizare &stare() { return m_stare; }
    bool areFereastra() const { return m_fereastra != nullptr; }

    // How a window is built; set once by the views before the first request.
    void setFabrica(FabricaFereastra fabrica) { m_fabrica = std::move(fabrica); }
    // Builds the window when there is none, then brings it to the front.
    void arataFereastra();
    // Closes the window, when there is one, and forgets it.
    void inchideFereastra();

    void cerePermisiune(std::function<void(bool automat, bool profil)> raspuns) override;
    void verificareLaCerereIncepe(std::function<void()> anulare) override;
    void actualizareGasita(const ActualizareOferita &actualizare, StadiuActualizare stadiu,
                           std::function<void(AlegereActualizare)> raspuns) override;
    void noutatiDescarcate(const QByteArray &date) override;
    void noutatiNedescarcate(const QString &eroare) override;
    void nicioActualizare(const QString &eroare, std::function<void()> confirmare) override;
    void eroareActualizator(const QString &eroare, std::function<void()> confirmare) override;
    void instalareNeactualizabila(const QString &mesaj, std::function<void()> confirmare) override;
    void descarcareIncepe(std::function<void()> anulare) override;
    void lungimeAsteptata(quint64 lungime) override;
    void datePrimite(quint64 lungime) override;
    void despachetareIncepe() override;
    void despachetareProgres(double fractie) override;
    void gataDeInstalare(std::function<void(AlegereActualizare)> raspuns) override;
    void seInstaleaza(bool aplicatiaInchisa, std::function<void()> reincearca) override;
    void instalatSiRelansat(bool relansat, std::function<void()> confirmare) override;
    void aduInAtentie() override;
    void inchideDialogul() override;

private:
    StareActualizare m_stare;
    std::unique_ptr<FereastraSofer> m_fereastra;
    FabricaFereastra m_fabrica;
};

// The updater of the process, made at first use with the shared driver; none in the demo build.
Actualizator *actualizator();

// Demo build: shows the update window at the step named by `cuvant`; any other word closes it.
void previzualizeazaActualizarea(const QString &cuvant);
// Closes the shared driver's window and forgets it.
void inchideFereastraActualizarii();

// The running version; "" when none was set.
QString versiuneaAplicatiei();
// The release-note bullets: the cleaned text of each <li>…</li> item, empty ones dropped.
QStringList noutatiDinDescriere(const std::optional<QString> &descriere);
// One item without its tags and with the three entities &lt; &gt; &amp; decoded, trimmed.
QString curataNoutate(const QString &text);
