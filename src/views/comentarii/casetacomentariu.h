#pragma once

#include "engagement/comentariu.h"
#include "views/engagement/implicare.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QMessageBox;
class QTextEdit;
class QPushButton;
class QVBoxLayout;
class RoataProgres;

// The card of one comment or review that waits for an answer: the post's thumbnail, who wrote
// and when, a review's stars, the text, the post it belongs to, the replies already there, a
// reply editor and the buttons "Răspunde", "Deschide pe …" and "Rezolvat". A reply leaves only
// after the user confirms the exact text in a dialog that says where and in whose name it appears.
class CasetaComentariu : public CardImplicare
{
    Q_OBJECT

public:
    using Raspunde = std::function<QCoro::Task<>(QString)>;

    CasetaComentariu(Comentariu comentariu, std::function<void()> rezolva, Raspunde raspunde, QDateTime acum,
                     QWidget *parinte = nullptr);

    // The comment changed under the card (a refresh): what it shows follows, the reply being
    // written stays.
    void seteaza(const Comentariu &comentariu, const QDateTime &acum);
    const Comentariu &comentariu() const { return m_comentariu; }

    bool trimite() const { return m_trimite; }
    const std::optional<QString> &eroare() const { return m_eroare; }
    QTextEdit *editor() const { return m_editor; }
    QPushButton *butonRaspunde() const { return m_raspundeButon; }
    QPushButton *butonRezolvat() const { return m_rezolvatButon; }
    QPushButton *butonDeschide() const { return m_deschideButon; }
    QLabel *linieEroare() const { return m_linieEroare; }
    QMessageBox *confirmare() const { return m_confirmare; }

    // The text without white space at either end is empty.
    static bool faraText(const QString &text);
    // The address of the open button: the comment's own link, else the post's; none when the one
    // taken is not an http or https address.
    static std::optional<QUrl> legatura(const Comentariu &comentariu);
    static QString titluConfirmare(const Comentariu &comentariu);
    static QString mesajConfirmare(const Comentariu &comentariu, const QString &text);
    // What the card shows as the comment's text: a review of only stars says so.
    static QString textAfisat(const Comentariu &comentariu);
    // The label and line of the post part.
    static QString etichetaPostare(const Comentariu &comentariu);
    static QString liniePostare(const Comentariu &comentariu);

    // Opens the confirmation dialog (what "Răspunde" does).
    void confirma();
    // Sends the trimmed text (what "Trimite răspunsul" does).
    void trimiteRaspunsul();

signals:
    void trimitereSchimbata();

protected:
    void resizeEvent(QResizeEvent *eveniment) override;

private:
    void construiesteSus();
    void setTrimite(bool trimite);
    void setEroare(std::optional<QString> eroare);
    void actualizeazaButoane();
    void potrivesteEditorul();

    Comentariu m_comentariu;
    std::function<void()> m_rezolva;
    Raspunde m_raspunde;
    QDateTime m_acum;
    bool m_trimite = false;
    std::optional<QString> m_eroare;

    QVBoxLayout *m_coloana;
    QWidget *m_sus = nullptr;
    QTextEdit *m_editor;
    QLabel *m_linieEroare;
    QPushButton *m_raspundeButon;
    RoataProgres *m_roata;
    QPushButton *m_deschideButon = nullptr;
    QPushButton *m_rezolvatButon;
    QPointer<QMessageBox> m_confirmare;
};
