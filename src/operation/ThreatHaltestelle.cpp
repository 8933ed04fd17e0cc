/*
 * Runs a station wait as steps on the scheduler, all of them sharing one Lauf through a shared
 * pointer, so the state lives until the last step. The first step decides once whether a train
 * stands on the display. Then it either reports each second with the remaining time or waits the
 * whole time at once, and both paths end in `ende`.
 */
#include "operation/ThreatHaltestelle.h"

#include "core/Scheduler.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/Zugsteuerung.h"

#include <memory>

namespace {
struct Lauf {
    Scheduler& scheduler;
    const BetriebsDaten& daten;
    TZugsteuerung& steuerung;
    TThreatHaltestelle::Auftrag auftrag;
    QString tag;
    int rest = 0;

    TZug* zugInHaltestelle() const
    {
        const THaltestelle* z = daten.HaltestelleVonId(auftrag.ZielHaltestelleID);
        return z != nullptr && z->HaltestelleElement != nullptr ? z->HaltestelleElement->Zug : nullptr;
    }
    void ende() const
    {
        steuerung.UpdateHaltestelle(auftrag.ZielHaltestelleID, auftrag.StartHaltestelleID, auftrag.ZugNr, auftrag.Wenden);
    }
};

void sekunde(const std::shared_ptr<Lauf>& lauf)
{
    if (TZug* zug = lauf->zugInHaltestelle()) {
        zug->ZugStatus = ZugZustand::Wartet;
        lauf->steuerung.ZugverfolgungMelden(*zug, lauf->rest);
    }
    // The remainder is checked only after the next one-second wait; less than a full second left
    // ends the chain there without being waited.
    lauf->rest -= 1000;
    lauf->scheduler.after(1000, lauf->tag, [lauf] {
        if (lauf->rest >= 1000) {
            sekunde(lauf);
        } else {
            lauf->ende();
        }
    });
}
} // namespace

void TThreatHaltestelle::Starten(Scheduler& scheduler, const BetriebsDaten& daten, TZugsteuerung& steuerung,
                                 const Auftrag& auftrag, const QString& tag)
{
    auto lauf = std::make_shared<Lauf>(Lauf{scheduler, daten, steuerung, auftrag, tag, auftrag.WarteZeit});
    scheduler.after(0, tag, [lauf] {
        // A train that arrives on the display after this check does not switch the chain to
        // per-second reporting.
        if (lauf->zugInHaltestelle() != nullptr) {
            sekunde(lauf);
        } else {
            lauf->scheduler.after(lauf->auftrag.WarteZeit, lauf->tag, [lauf] { lauf->ende(); });
        }
    });
}
