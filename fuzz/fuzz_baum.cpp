// Fuzz target: the tree container that holds the vehicle database and the driver lists.
#include "Ziel.h"

#include "core/TreeContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadTree(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
