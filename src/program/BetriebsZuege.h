// The train registry as the command-station drivers see it.
#pragma once

#include "drivers/ProjektZuege.h"

class BetriebsDaten;

class BetriebsZuege final : public ProjektZuege {
public:
    // Does not take ownership; `daten` outlives it.
    explicit BetriebsZuege(const BetriebsDaten& daten) : daten_(daten) {}
    std::vector<ProjektZug> ProjektZugListe() const override;

private:
    const BetriebsDaten& daten_;
};
