#pragma once

#include "engagement/mesaje.h"
#include "engagement/views/antetpliabil.h"
#include "engagement/views/casetaraspuns.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The springs of the messages page, critically damped: a widget fades in, or a picture of it
// fades out where it stood while the widget itself goes at once.
namespace AnimatieConversatii {

inline constexpr double deschidere = 0.3;
inline constexpr double rezolvare = 0.35;
inline constexpr double trimitere = 0.4;

void apare(QWidget *widget, double raspuns);
void dispare(QWidget *widget, double raspuns);

} // namespace AnimatieConversatii

// The other party's avatar: the first letter of the name in a circle, with the network's logo as
// a badge on the lower trailing corner when the network is known.
class Chip : public QWidget
{
    Q_OBJECT

public:
    Chip(QString nume, QString retea, int latura, QWidget *parinte = nullptr);

    // The name without "@" and spaces at either end: its first character, upper-cased.
    static QString initiala(const QString &nume);
    bool areInsigna() const;
    QSize sizeHint() const override { return {m_latura + 6, m_latura + 6}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *eveniment) override;

private:
    QString m_nume;
    QString m_retea;
    int m_latura;
};

// Messages as chat bubbles: the business's own on the right, the other party's on the left, each
// with its time.
class Bule : public QWidget
{
    Q_OBJECT

public:
    Bule(QList<MesajPrivat> mesaje, QDateTime acum, QWidget *parinte = nullptr);

    const QList<MesajPrivat> &mesaje() const { return m_mesaje; }
    // The bubble widgets, in order.
    QList<QWidget *> randuri() const { return m_randuri; }
    static QString textBula(const MesajPrivat &mesaj);

private:
    QList<MesajPrivat> m_mesaje;
    QList<QWidget *> m_randuri;
};

// A conversation in the list of all conversations: avatar, name, the last message and its time,
// "așteaptă răspuns" while it waits; open, every message as bubbles.
class RandConversatie : public CardImplicare
{
    Q_OBJECT

public:
    RandConversatie(ConversatiePrivata conversatie, bool deschisa, bool rezolvata, std::function<void()> comuta,
                    QDateTime acum, QWidget *parinte = nullptr);

    // What the page hands anew: the row draws it, fading the bubbles in when it opens.
    void seteaza(const ConversatiePrivata &conversatie, bool deschisa, bool rezolvata, const QDateTime &acum);

    const ConversatiePrivata &conversatie() const { return m_conversatie; }
    bool deschisa() const { return m_deschisa; }
    AntetPliabil *antet() const { return m_antet; }
    Bule *bule() const { return m_bule; }
    QLabel *linieUltimul() const { return m_ultimul; }
    QLabel *eticheta() const { return m_asteapta; }

    // The last message as the info line says it: "Tu: " before the business's own, "atașament"
    // for a message without text; none without messages.
    static std::optional<QString> textUltimul(const ConversatiePrivata &conversatie);

protected:
    void resizeEvent(QResizeEvent *eveniment) override;

private:
    void construiesteAntetul();
    void construiesteBulele();

    ConversatiePrivata m_conversatie;
    bool m_deschisa;
    bool m_rezolvata;
    std::function<void()> m_comuta;
    QDateTime m_acum;
    QVBoxLayout *m_coloana;
    AntetPliabil *m_antet = nullptr;
    QLabel *m_ultimul = nullptr;
    QLabel *m_asteapta = nullptr;
    Bule *m_bule = nullptr;
};

// The card of a conversation that waits for an answer: who wrote and where and the last four
// messages, over the shared reply editor while the networks' 24-hour window is open (a notice after
// it) and the buttons "Trimite", "Deschide pe …" and "Rezolvat".
class CasetaConversatie : public CasetaRaspuns
{
    Q_OBJECT

public:
    using Ceas = std::function<QDateTime()>;

    CasetaConversatie(ConversatiePrivata conversatie, std::function<void()> rezolva, Trimite trimite, Ceas ceas,
                      QWidget *parinte = nullptr);

    // The conversation changed under the card: what it shows follows, the text being written stays.
    void seteaza(const ConversatiePrivata &conversatie);
    const ConversatiePrivata &conversatie() const { return m_conversatie; }

    bool trimitere() const { return seTrimite(); }
    bool poateRaspunde() const { return m_poateRaspunde; }
    QLabel *notificare() const { return m_notificare; }
    QPushButton *butonTrimite() const { return butonTrimitere(); }
    Bule *bule() const { return m_bule; }

    static QString numeCanal(const QString &retea);
    // The conversation's own web address, else Instagram's web inbox for an Instagram one.
    static std::optional<QUrl> legatura(const ConversatiePrivata &conversatie);
    static QString subtitlu(const ConversatiePrivata &conversatie);
    static QString textNotificare(const ConversatiePrivata &conversatie);
    static QString titluConfirmare(const ConversatiePrivata &conversatie);
    static QString mesajConfirmare(const ConversatiePrivata &conversatie, const QString &text);

    // Judges the reply window again against the clock.
    void judecaFereastra();
    // Sends the trimmed text (what "Trimite mesajul" does).
    void trimiteMesajul() { trimiteTextul(); }

protected:
    std::optional<QUrl> adresa() const override { return legatura(m_conversatie); }
    QString numeRetea() const override { return numeCanal(m_conversatie.retea); }
    QString titluConfirmare() const override { return titluConfirmare(m_conversatie); }
    QString mesajConfirmare(const QString &text) const override { return mesajConfirmare(m_conversatie, text); }
    bool poateTrimite() const override { return m_poateRaspunde; }
    void aratareTrimitere(bool gol) override;
    void resizeEvent(QResizeEvent *eveniment) override;
    void showEvent(QShowEvent *eveniment) override;

private:
    void construiesteSus();

    ConversatiePrivata m_conversatie;
    Ceas m_ceas;
    bool m_poateRaspunde = false;
    QTimer m_inchidereFereastra;

    QWidget *m_sus = nullptr;
    Bule *m_bule = nullptr;
    QLabel *m_notificare;
};
