/*
 * Ties the outcome of scheduling to the draft it concerns, as a child object that `a` finds or
 * creates. `setMesaj` stores the message with a fingerprint of the draft, and the draft's change
 * signals all lead to one slot. That slot drops the message once the fingerprint differs, except
 * while scheduling runs.
 */
#include "editor/urmaprogramarii.h"

#include "editor/schitapostare.h"

UrmaProgramarii::UrmaProgramarii(SchitaPostare &schita)
    : QObject(&schita)
    , m_schita(schita)
{
    for (auto semnal : {&SchitaPostare::titluChanged, &SchitaPostare::textChanged, &SchitaPostare::cuvinteChanged,
                        &SchitaPostare::varianteChanged, &SchitaPostare::aleseChanged, &SchitaPostare::fotografiiChanged,
                        &SchitaPostare::sursaFilmChanged, &SchitaPostare::tipChanged, &SchitaPostare::modChanged,
                        &SchitaPostare::candChanged, &SchitaPostare::campanieAleasaChanged,
                        &SchitaPostare::proportiiAleseChanged})
        connect(&schita, semnal, this, &UrmaProgramarii::laSchimbareaSchitei);
}

UrmaProgramarii &UrmaProgramarii::a(SchitaPostare &schita)
{
    if (auto *urma = schita.findChild<UrmaProgramarii *>(QString(), Qt::FindDirectChildrenOnly))
        return *urma;
    // The constructor parents it to the draft, so the next call finds it and the draft deletes it.
    return *new UrmaProgramarii(schita);
}

QString UrmaProgramarii::amprenta() const
{
    // The separator keeps neighbouring fields distinct: "ab" with "c" and "a" with "bc" would
    // otherwise join alike.
    return QStringList{m_schita.semnatura(), rawValue(m_schita.tip()), rawValue(m_schita.mod()),
                       m_schita.cand().toString(Qt::ISODate), m_schita.campanieAleasa().value_or(QString())}
        .join(QChar(0x1f));
}

void UrmaProgramarii::laSchimbareaSchitei()
{
    // A preparation finishing or a signal that changed nothing the user sees leaves it.
    if (m_mesaj && !m_seProgrameaza && amprenta() != m_amprentaMesaj)
        setMesaj(std::nullopt);
}

void UrmaProgramarii::setSeProgrameaza(bool valoare)
{
    if (m_seProgrameaza == valoare)
        return;
    m_seProgrameaza = valoare;
    emit seProgrameazaChanged();
}

void UrmaProgramarii::setMesaj(const std::optional<QString> &valoare, bool esec)
{
    // Without a message there is no failure, so clearing resets both.
    esec = esec && valoare.has_value();
    if (m_mesaj == valoare && m_esec == esec)
        return;
    m_mesaj = valoare;
    m_esec = esec;
    m_amprentaMesaj = valoare ? amprenta() : QString();
    emit mesajChanged();
}

#include "moc_urmaprogramarii.cpp"
