// Fuzzing a file of a project: the input takes the place of one file of a copy of the demo
// project, and the companion tool's check reads that file with the program's reader (with the
// project's other files as far as that reader needs them).
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// `datei`: the file's name in the demo project ("Demo.da2", "Fahrzeuge20.lda", ...).
void ProjektDateiLesen(const QString& datei, const std::uint8_t* data, std::size_t size);
