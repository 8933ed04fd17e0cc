// The probe of an ECoS-protocol command station (ECoS 1 and 2, Central Station 1): the driver's
// registration runs, then the station's versions, locomotives, accessories, feedback modules and
// track power are reported. On the probe scaffold (Probe.h).
#pragma once

#include "Probe.h"

using EcosProbeResult = ProbeResult;

// Types 5, 7 and 8.
bool IstEcosTyp(int typ);
void EcosProbeLaufen(ProbeRahmen& rahmen, ProbeResult& result);
// The scaffold with this probe for whatever type the project names.
EcosProbeResult EcosProbe(const QString& projectFolder, int timeScale = 1, int timeoutMs = 60000);
