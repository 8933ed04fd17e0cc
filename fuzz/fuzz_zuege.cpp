// Fuzz target: the train file (Demo.Zug) among the demo project's other files.
#include "ProjektDatei.h"
#include "Ziel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProjektDateiLesen(QStringLiteral("Demo.Zug"), data, size);
    return 0;
}
