// Fuzz target: the simulator's scenario text.
#include "Ziel.h"

#include "Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString fehler;
    Sim::Scenario::parse(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), &fehler);
    return 0;
}
