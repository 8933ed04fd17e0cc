/*
 * Schedules one accessory switch under the caller's tag. When the command's delay has passed, the
 * step looks the plan element up again by address. It skips address 0, addresses the plan has no
 * element for, and elements that another route holds. In every other case it switches the element
 * to the command's position.
 */
#include "operation/ThreatZugsteuerung.h"

#include "core/Scheduler.h"
#include "settings/ProjectSettings.h"
#include "diagram/GleisBild.h"

#include <algorithm>

TGleisBildElement* MagnetArtElementImPlan(const TGleisBild& bild, int adresse)
{
    // The address range is the configured accessory count capped at the table size. With a count
    // of 40, address 41 gets nullptr.
    const int anzahl = std::min(bild.settings().MagnetArtikelAnzahl, MagnetArtTabelleMax);
    if (adresse < 1 || adresse > anzahl) {
        return nullptr;
    }
    return bild.MagnetArtElement(adresse);
}

void TThreatZugsteuerung::Starten(Scheduler& scheduler, TGleisBild& bild, const Auftrag& auftrag, const QString& tag)
{
    // The command is captured by value and the plan by reference. The plan must therefore outlive
    // the step, or the step must be cancelled through its tag.
    scheduler.after(auftrag.Delay, tag, [&bild, auftrag] {
        if (auftrag.Adresse == 0) {
            return;
        }
        TGleisBildElement* e = MagnetArtElementImPlan(bild, auftrag.Adresse);
        if (e == nullptr) {
            return;
        }
        if (e->FahrstrasseReserviert.andereAls(auftrag.HaltestelleID, auftrag.FahrstrasseID)) {
            // Another route's train runs over it now.
            bild.LogBuch(QStringLiteral("MagnetArtNr ") + QString::number(auftrag.Adresse) + QStringLiteral(" nicht geschaltet: ") + e->Name
                             + QStringLiteral(" gehört zu einer anderen Fahrstrasse"),
                         1);
            return;
        }
        e->Schalten(auftrag.Stellung);
    });
}
