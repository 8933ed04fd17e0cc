// Fuzz target: the WAV header reader that measures a sound's length.
#include "Ziel.h"

#include "settings/WaveFile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    if (const std::optional<WaveInfo> info = ReadWaveInfo(puffer)) {
        WaveLengthMs(*info);
    }
    return 0;
}
