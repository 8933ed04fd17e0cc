// Fuzz target: the vehicle database (Fahrzeuge20.lda) among the demo project's other files.
#include "ProjektDatei.h"
#include "Ziel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProjektDateiLesen(QStringLiteral("Fahrzeuge20.lda"), data, size);
    return 0;
}
