#pragma once

#include "engagement/views/implicare.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QMessageBox;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class RoataProgres;

// The card of an entry that waits for an answer, as the comments and messages pages share it: what
// the page shows of the entry on top, then a reply editor with its error line and the buttons
// (send, "Deschide pe …", "Rezolvat"). A reply leaves only after the user confirms the exact text in
// a dialog that says where and in whose name it appears; the send goes on if the card goes.
class CasetaRaspuns : public CardImplicare
{
    Q_OBJECT

public:
    // The card's own words and names.
    struct Texte
    {
        QString trimite;            // the send button
        QString numeTrimite;        // its object name
        QString confirmaTrimiterea; // the dialog's send button
        QString numeEditor;
        QString accesibilEditor;
        QString numeEroare;
        QString sfatRezolvat;
        int spatiu = 18;            // between the card's parts
    };

    using Trimite = std::function<QCoro::Task<>(QString)>;

    bool seTrimite() const { return m_seTrimite; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    QTextEdit *editor() const { return m_editor; }
    QLabel *linieEroare() const { return m_linieEroare; }
    QPushButton *butonDeschide() const { return m_deschideButon; }
    QPushButton *butonRezolvat() const { return m_rezolvatButon; }
    QMessageBox *confirmare() const;

    // The text without white space at either end is empty.
    static bool faraText(const QString &text);

    // Opens the confirmation dialog (what the send button does).
    void confirma();
    // Sends the trimmed text (what the dialog's send button does).
    void trimiteTextul();

signals:
    void trimitereSchimbata();

protected:
    CasetaRaspuns(const Texte &texte, std::function<void()> rezolva, Trimite trimite, QWidget *parinte);
    // The editor and the buttons, below what the card has put in its column so far: made after the
    // card's own top so that the keyboard reaches them in reading order.
    void construiesteCompozitorul();

    QVBoxLayout *coloana() const { return m_coloana; }
    // The editor with its error line, as one part of the card.
    QWidget *compozitor() const { return m_compozitor; }
    QPushButton *butonTrimitere() const { return m_trimiteButon; }
    // What the card's entry says: where the open button leads, the network's name on it, and the
    // dialog's title and message for a text.
    virtual std::optional<QUrl> adresa() const = 0;
    virtual QString numeRetea() const = 0;
    virtual QString titluConfirmare() const = 0;
    virtual QString mesajConfirmare(const QString &text) const = 0;
    // Whether a reply can leave at all now.
    virtual bool poateTrimite() const { return true; }
    // The send button's look for an empty or a written text.
    virtual void aratareTrimitere(bool gol) { Q_UNUSED(gol); }

    void actualizeazaButoane();
    void potrivesteEditorul();
    void resizeEvent(QResizeEvent *eveniment) override;

private:
    void setSeTrimite(bool seTrimite);
    void setEroare(std::optional<QString> eroare);

    Texte m_texte;
    std::function<void()> m_rezolva;
    Trimite m_trimite;
    bool m_seTrimite = false;
    std::optional<QString> m_eroare;

    QVBoxLayout *m_coloana;
    QWidget *m_compozitor = nullptr;
    QTextEdit *m_editor = nullptr;
    QLabel *m_linieEroare = nullptr;
    QPushButton *m_trimiteButon = nullptr;
    RoataProgres *m_roata = nullptr;
    QPushButton *m_deschideButon = nullptr;
    QPushButton *m_rezolvatButon = nullptr;
    QPointer<QMessageBox> m_confirmare;
};
