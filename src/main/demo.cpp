/*
 * Runs the application under the base identifier with .demo appended, announcing its first paint
 * on request.
 */
#include "app/views/corvalinasocialapp.h"
#include "main/primapictare.h"
#include "platform/aplicatie.h"

int main(int argc, char **argv)
{
    PrimaPictare::anuntaLaCerere();
    return CorvalinaSocialApp::ruleaza(argc, argv, Aplicatie::identificatorDeBaza() + QStringLiteral(".demo"));
}
