/*
 * Sends one delayed accessory command. The step captures a copy of the order and only a reference
 * to the bus, so the bus must outlive the step.
 */
#include "operation/ThreatOhneGleisbild.h"

#include "core/MessageBus.h"
#include "core/Scheduler.h"

void TThreatOhneGleisbild::Starten(Scheduler& scheduler, MessageBus& bus, const Auftrag& auftrag, const QString& tag)
{
    scheduler.after(auftrag.Delay, tag, [&bus, auftrag] {
        if (auftrag.Adresse != 0) {
            bus.broadcast(Msg::WM_MAG, auftrag.Adresse, auftrag.Stellung);
        }
    });
}
