#include "app/views/corvalinasocialapp.h"
#include "platform/aplicatie.h"

int main(int argc, char **argv)
{
    return CorvalinaSocialApp::ruleaza(argc, argv, Aplicatie::identificatorDeBaza());
}
