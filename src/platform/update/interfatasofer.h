#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The user's answer to an offered update or to a ready one.
enum class AlegereActualizare {
    sari = 0,       // skip this version
    instaleaza = 1,
    amana = 2,      // not now
};

// What the updater says about an update it offers.
struct ActualizareOferita
{
    QString versiune;
    std::optional<QString> descriere;
    bool importanta = false;
};

enum class StadiuActualizare {
    nedescarcata,
    descarcata,
    seInstaleaza,
};

// Every dialogue of the updater with the user goes through this interface, on the GUI thread.
// Each closure handed over answers the updater; it may be called once, later, from the GUI thread.
class InterfataSoferActualizare
{
public:
    virtual ~InterfataSoferActualizare() = default;

    // May the updater look for updates by itself, and send a system profile?
    virtual void cerePermisiune(std::function<void(bool automat, bool profil)> raspuns) = 0;
    virtual void verificareLaCerereIncepe(std::function<void()> anulare) = 0;
    virtual void actualizareGasita(const ActualizareOferita &actualizare, StadiuActualizare stadiu,
                                   std::function<void(AlegereActualizare)> raspuns) = 0;
    virtual void noutatiDescarcate(const QByteArray &date) = 0;
    virtual void noutatiNedescarcate(const QString &eroare) = 0;
    virtual void nicioActualizare(const QString &eroare, std::function<void()> confirmare) = 0;
    virtual void eroareActualizator(const QString &eroare, std::function<void()> confirmare) = 0;
    // This installation cannot take a release (no release list, or a folder the user cannot write):
    // nothing was tried, so it is no failure, though it is told like one where a driver knows no better.
    virtual void instalareNeactualizabila(const QString &mesaj, std::function<void()> confirmare)
    {
        eroareActualizator(mesaj, std::move(confirmare));
    }
    virtual void descarcareIncepe(std::function<void()> anulare) = 0;
    virtual void lungimeAsteptata(quint64 lungime) = 0;
    virtual void datePrimite(quint64 lungime) = 0;
    virtual void despachetareIncepe() = 0;
    virtual void despachetareProgres(double fractie) = 0;
    virtual void gataDeInstalare(std::function<void(AlegereActualizare)> raspuns) = 0;
    virtual void seInstaleaza(bool aplicatiaInchisa, std::function<void()> reincearca) = 0;
    virtual void instalatSiRelansat(bool relansat, std::function<void()> confirmare) = 0;
    // A dialogue is waiting for the user: show it again.
    virtual void aduInAtentie() = 0;
    virtual void inchideDialogul() = 0;
};
