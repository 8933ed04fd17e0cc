// Fuzz target: one file of the demo project (FUZZ_DATEI, set per target by the build) among the
// project's other files.
#include "ProjektDatei.h"
#include "Ziel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProjektDateiLesen(QStringLiteral(FUZZ_DATEI), data, size);
    return 0;
}
