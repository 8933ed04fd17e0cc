// Fuzz target: the ECoS driver's locomotive list (EC2Loks.lda) among the demo project's other files.
#include "ProjektDatei.h"
#include "Ziel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProjektDateiLesen(QStringLiteral("EC2Loks.lda"), data, size);
    return 0;
}
