#include "engagement/mesaje.h"

#include "platform/aplicatie.h"

bool Mesaje::esteLucru()
{
    static const bool lucru = Aplicatie::esteIdentificatorLucru(Aplicatie::identificator());
    return lucru;
}
