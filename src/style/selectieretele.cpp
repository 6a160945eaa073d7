/*
 * Builds a column of checkboxes that edit a set held by the caller through a binding. A toggle
 * reads the set, adds or removes one network and writes it back; a refresh goes the other way.
 */
#include "style/selectieretele.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QSignalBlocker>

SelectieRetele::SelectieRetele(Legatura<QSet<Retea>> retele, QWidget *parinte)
    : QWidget(parinte)
    , m_retele(std::move(retele))
{
    auto *coloana = new QVBoxLayout(this);
    coloana->setContentsMargins(0, 0, 0, 0);
    for (Retea retea : toateRetelele()) {
        auto *c = new QCheckBox(nume(retea), this);
        c->setObjectName(rawValue(retea));
        connect(c, &QCheckBox::toggled, this, [this, retea](bool pornit) {
            // Reading the set afresh at each toggle keeps changes made elsewhere since the last
            // refresh.
            m_retele.scrie(cuComutarea(m_retele.citeste(), retea, pornit));
        });
        m_comutatoare.insert(retea, c);
        coloana->addWidget(c);
    }
    reimprospateaza();
}

QSet<Retea> SelectieRetele::cuComutarea(QSet<Retea> retele, Retea retea, bool pornit)
{
    if (pornit)
        retele.insert(retea);
    else
        retele.remove(retea);
    return retele;
}

void SelectieRetele::reimprospateaza()
{
    const QSet<Retea> alese = m_retele.citeste();
    for (auto it = m_comutatoare.cbegin(); it != m_comutatoare.cend(); ++it) {
        // Without the blocker, setChecked() would emit toggled and write back into the set being
        // shown.
        const QSignalBlocker blocat(it.value());
        it.value()->setChecked(alese.contains(it.key()));
    }
}

#include "moc_selectieretele.cpp"
