/*
 * Fixes the generic choice bar to the two ordering modes, taking each label from
 * OrdineRetele::titlu and leaving the reading and writing of the current mode to the Legatura the
 * caller passes in.
 */
#pragma once

#include "connections/ordineretele.h"
#include "style/baraalegere.h"

// The two-segment switch of the connections screen's header: "Conectate sus" and "Manual".
class ComutatorOrdine : public BaraAlegere<OrdineRetele::Mod>
{
public:
    explicit ComutatorOrdine(Legatura<OrdineRetele::Mod> mod, QWidget *parinte = nullptr)
        : BaraAlegere<OrdineRetele::Mod>({{OrdineRetele::Mod::conectateSus, OrdineRetele::titlu(OrdineRetele::Mod::conectateSus)},
                                          {OrdineRetele::Mod::manual, OrdineRetele::titlu(OrdineRetele::Mod::manual)}},
                                         std::move(mod), parinte)
    {
        setObjectName(QStringLiteral("comutatorOrdine"));
    }
};
