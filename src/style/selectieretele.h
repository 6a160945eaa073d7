#pragma once

#include "model/retea.h"
#include "style/legatura.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class QCheckBox;

// One switch per network, always in the networks' own order, editing the caller's set.
class SelectieRetele : public QWidget
{
    Q_OBJECT

public:
    explicit SelectieRetele(Legatura<QSet<Retea>> retele, QWidget *parinte = nullptr);

    QCheckBox *comutator(Retea retea) const { return m_comutatoare.value(retea); }

    // The set with `retea` switched on or off.
    static QSet<Retea> cuComutarea(QSet<Retea> retele, Retea retea, bool pornit);

public slots:
    // The caller's set changed by other means.
    void reimprospateaza();

private:
    Legatura<QSet<Retea>> m_retele;
    QHash<Retea, QCheckBox *> m_comutatoare;
};
