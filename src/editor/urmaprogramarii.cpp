#include "editor/urmaprogramarii.h"

#include "editor/schitapostare.h"

UrmaProgramarii::UrmaProgramarii(QObject *parinte)
    : QObject(parinte)
{
}

UrmaProgramarii &UrmaProgramarii::a(SchitaPostare &schita)
{
    if (auto *urma = schita.findChild<UrmaProgramarii *>(QString(), Qt::FindDirectChildrenOnly))
        return *urma;
    return *new UrmaProgramarii(&schita);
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
    esec = esec && valoare.has_value();
    if (m_mesaj == valoare && m_esec == esec)
        return;
    m_mesaj = valoare;
    m_esec = esec;
    emit mesajChanged();
}

#include "moc_urmaprogramarii.cpp"
