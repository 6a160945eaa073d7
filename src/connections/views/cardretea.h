#pragma once

#include "model/retea.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

class ButonPower;
class ManerTragere;
class QLabel;
class QPushButton;
class QVBoxLayout;
class StareRetele;
class SticlaInteractiva;

// One network on the connections screen: its logo and name, the account it is connected to (or
// why not), the pickers of pages, profiles and board, the server's word on the connection, and
// the power button. Holds no state: it shows what the screen's state says.
class CardRetea : public QWidget
{
    Q_OBJECT

public:
    // Room around the glass for its shadow and swell; above and below, half the spacing of the
    // list, so two glasses lie 12 points apart and a row's glass is its height less 12.
    static constexpr int margineLaterala = 14;
    static constexpr int margineVerticala = 6;

    CardRetea(Retea retea, StareRetele &stare, QWidget *parinte = nullptr);

    Retea retea() const { return m_retea; }
    ManerTragere *maner() const { return m_maner; }
    ButonPower *butonPower() const { return m_power; }

    // The texts' decisions, apart from the widgets.
    struct Stare
    {
        bool conectata = false;
        bool conectabila = true;
        bool inCurs = false;        // this network is being connected
        bool altaInCurs = false;    // any network is being connected
        std::optional<QString> eticheta;
        bool meniuPagini = false;   // only the "Alege pagina" menu under the name
        QString textStare;          // the status line
        bool stareLuminoasa = false;
        std::optional<QString> problema; // shown text
        QString indiciuProblema;
        QColor culoareDreapta;
    };
    static Stare calculeaza(Retea retea, const StareRetele &stare);
    // A problem sentence as the card shows it.
    static QString textProblema(const QString &problema);

    // The address the identity part opens, only when it is https.
    static std::optional<QUrl> legaturaSigura(const std::optional<QUrl> &adresa);

public slots:
    void actualizeaza();

signals:
    void trage(Retea retea, double translatie);
    void lasa();
    void muta(Retea retea, int pas);

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    void reconstruiesteTextele(const Stare &s);

    Retea m_retea;
    StareRetele &m_stare;
    SticlaInteractiva *m_sticla;
    QWidget *m_identitate;
    QWidget *m_sigla;
    QLabel *m_nume;
    QWidget *m_texte;
    QVBoxLayout *m_stivaTexte;
    ManerTragere *m_maner;
    ButonPower *m_power;
    QWidget *m_asteptare;
    QPushButton *m_renunta;
    QString m_semnatura;
    std::optional<QUrl> m_legatura;
};
