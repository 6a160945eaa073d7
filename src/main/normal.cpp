#include "app/views/corvalinasocialapp.h"
#include "platform/aplicatie.h"
#include "platform/update/actualizator.h"

int main(int argc, char **argv)
{
    // Started by an update: the program it replaces is still letting go.
    Actualizator::asteaptaProcesulInlocuit();
    const int cod = CorvalinaSocialApp::ruleaza(argc, argv, Aplicatie::identificatorDeBaza());
    // After an update, with the window and the one-instance lock gone: the new version must
    // confirm its start, or the previous one comes back.
    Actualizator::supravegheazaPornirea();
    return cod;
}
