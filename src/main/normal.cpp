#include "app/views/corvalinasocialapp.h"
#include "platform/aplicatie.h"
#include "platform/update/actualizator.h"

int main(int argc, char **argv)
{
    // Started by an update: the program it replaces is still quitting.
    Actualizator::asteaptaProcesulInlocuit();
    return CorvalinaSocialApp::ruleaza(argc, argv, Aplicatie::identificatorDeBaza());
}
