// Fuzz target: the route file (Demo.Fs4) among the demo project's other files.
#include "ProjektDatei.h"
#include "Ziel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProjektDateiLesen(QStringLiteral("Demo.Fs4"), data, size);
    return 0;
}
