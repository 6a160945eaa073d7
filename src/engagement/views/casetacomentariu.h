#pragma once

#include "engagement/comentariu.h"
#include "engagement/views/casetaraspuns.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>


// The card of one comment or review that waits for an answer: the post's thumbnail, who wrote
// and when, a review's stars, the text, the post it belongs to and the replies already there, over
// the shared reply editor and buttons ("Răspunde", "Deschide pe …", "Rezolvat").
class CasetaComentariu : public CasetaRaspuns
{
    Q_OBJECT

public:
    using Raspunde = Trimite;

    CasetaComentariu(Comentariu comentariu, std::function<void()> rezolva, Raspunde raspunde, QDateTime acum,
                     QWidget *parinte = nullptr);

    // The comment changed under the card (a refresh): what it shows follows, the reply being
    // written stays.
    void seteaza(const Comentariu &comentariu, const QDateTime &acum);
    const Comentariu &comentariu() const { return m_comentariu; }

    bool trimite() const { return seTrimite(); }
    QPushButton *butonRaspunde() const { return butonTrimitere(); }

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

    // Sends the trimmed text (what "Trimite răspunsul" does).
    void trimiteRaspunsul() { trimiteTextul(); }

protected:
    std::optional<QUrl> adresa() const override { return legatura(m_comentariu); }
    QString numeRetea() const override;
    QString titluConfirmare() const override { return titluConfirmare(m_comentariu); }
    QString mesajConfirmare(const QString &text) const override { return mesajConfirmare(m_comentariu, text); }

private:
    void construiesteSus();

    Comentariu m_comentariu;
    QDateTime m_acum;
    QWidget *m_sus = nullptr;
};
