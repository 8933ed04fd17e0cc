// Fuzz target: the project settings (Demo.pro) among the demo project's other files.
#include "ProjektDatei.h"
#include "Ziel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProjektDateiLesen(QStringLiteral("Demo.pro"), data, size);
    return 0;
}
