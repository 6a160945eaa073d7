#pragma once

#include <QObject>
#include <QString>
#include <optional>

class SchitaPostare;

// What scheduling a draft (or putting it into a campaign) leaves behind. It lives with the draft
// rather than with the editor screen, so an outcome that arrives while the user is in another
// section is still there when the editor comes back, and a retry after a failure finds the post
// the failed attempt kept.
class UrmaProgramarii : public QObject
{
    Q_OBJECT

public:
    // A direct post written for a schedule that did not reach the server: where it is and what
    // the draft looked like when it was written.
    struct PostarePastrata
    {
        QString folder;
        QString id;
        QString amprenta;

        bool operator==(const PostarePastrata &) const = default;
    };

    // The draft's own; made on first use and gone with the draft.
    static UrmaProgramarii &a(SchitaPostare &schita);

    bool seProgrameaza() const { return m_seProgrameaza; }
    void setSeProgrameaza(bool valoare);
    // The outcome line, and whether it tells of a failure or a refusal (drawn as one). It speaks of
    // the draft as it was when it came: the first change of the draft after it (its content, media,
    // networks, mode, moment or campaign) takes it away.
    const std::optional<QString> &mesaj() const { return m_mesaj; }
    bool esec() const { return m_esec; }
    void setMesaj(const std::optional<QString> &valoare, bool esec = false);
    const std::optional<PostarePastrata> &pastrata() const { return m_pastrata; }
    void setPastrata(const std::optional<PostarePastrata> &valoare) { m_pastrata = valoare; }

signals:
    void seProgrameazaChanged();
    void mesajChanged();

private:
    explicit UrmaProgramarii(SchitaPostare &schita);

    QString amprenta() const;
    void laSchimbareaSchitei();

    SchitaPostare &m_schita;
    QString m_amprentaMesaj;

    bool m_seProgrameaza = false;
    std::optional<QString> m_mesaj;
    bool m_esec = false;
    std::optional<PostarePastrata> m_pastrata;
};
