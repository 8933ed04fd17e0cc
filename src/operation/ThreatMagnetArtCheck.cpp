/*
 * Switches a set route element by element as steps on the scheduler, sharing one Lauf through a
 * shared pointer. Each step looks the route up again by station and route id and stops without
 * calling `fertig` when it is gone, free or held. Otherwise it first shows any pending passing
 * train and then walks on from `index` until an element needs a wait. That element schedules the
 * next step after the settings' wait time, and the chain ends with `fertig` once no element is
 * left.
 */
#include "operation/ThreatMagnetArtCheck.h"

#include "core/Scheduler.h"
#include "settings/ProjectSettings.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrassenStellwerk.h"
#include "vehicles/LogBuch.h"

#include <memory>

namespace {
struct Lauf {
    Scheduler& scheduler;
    TGleisBild& bild;
    const BetriebsDaten& daten;
    LogBuchSchreiber& logBuch;
    TThreatMagnetArtCheck::Auftrag auftrag;
    QString tag;
    std::function<void()> fertig;
    // Starts at 1 because element 0 is the start station; the loop stops before the last element,
    // so neither end is ever switched.
    std::size_t index = 1;
    // The station display whose signal was set before the wait: it shows the passing train
    // once the wait is over.
    int durchfahrtSpalte = 0;
    int durchfahrtZeile = 0;

    const TFahrstrasse* route() const
    {
        const THaltestelle* s = daten.HaltestelleVonId(auftrag.StartHaltestelleID);
        return s != nullptr ? s->FahrstrasseVonId(auftrag.FahrstrasseID) : nullptr;
    }
    void logbuch(const QString& text) const
    {
        logBuch.LogBuchAdd(text, TLogBuch::ArtGruen);
    }
};

void schritt(const std::shared_ptr<Lauf>& lauf);

void durchfahrtZeigen(Lauf& lauf)
{
    // Column 0 stands for "nothing pending".
    if (lauf.durchfahrtSpalte == 0) {
        return;
    }
    TGleisBild& bild = lauf.bild;
    TGleisBildElement* g = bild.Zelle(lauf.durchfahrtSpalte, lauf.durchfahrtZeile);
    const TZug* zug = lauf.daten.ZugVonNr(lauf.auftrag.ZugNr);
    // Cleared before the lookup, so the passing train is shown at most once even when the cell is
    // missing.
    lauf.durchfahrtSpalte = 0;
    if (g == nullptr) {
        return;
    }
    g->ErwarteterZug.clear();
    g->DurchfahrenderZug = zug != nullptr ? zug->ZugName : QString();
    g->geaendert();
}

// A station passed through: its direction follows the travel, the signal on the exit side
// turns green.
void zwischenhalt(Lauf& lauf, TGleisBildElement& g, int richtung)
{
    if (THaltestelle* h = lauf.daten.HaltestelleVonId(g.HaltestelleNr)) {
        // Only direction codes 3 and 7 change anything beyond the arrival direction. Code 3 sets
        // the station's direction to 1 and the right signal; code 7 sets direction 0 and the left
        // signal.
        if (richtung == 3 || richtung == 7) {
            h->HaltestelleRichtung = richtung == 3 ? 1 : 0;
        }
    }
    g.AnkunftRichtung = richtung;
    if (richtung == 3) {
        g.SetSignalRechts(1);
        lauf.logbuch(QStringLiteral("Setze Signal auf Grun"));
    } else if (richtung == 7) {
        g.SetSignalLinks(1);
        lauf.logbuch(QStringLiteral("Setze Signal auf Grun"));
    }
    lauf.durchfahrtSpalte = g.PosX;
    lauf.durchfahrtZeile = g.PosY;
}

// Switches one element; true when a wait follows.
bool schalten(Lauf& lauf, const FahrstrasseElement& e, int richtung)
{
    TGleisBildElement* g = lauf.bild.Zelle(e.Spalte, e.Zeile);
    if (g == nullptr) {
        return false;
    }
    // The arrival direction is stored on every element found, including those that need no
    // switching.
    g->AnkunftRichtung = richtung;
    if (IstDoppelkreuzweiche(g->GleisBildNr)) {
        g->Schalten(e.StellungSetzen);
        lauf.logbuch(QStringLiteral("Doppelkreuzweiche setzen"));
        return true;
    }
    if (IstWeiche(g->GleisBildNr)) {
        // Only ordinary turnouts are marked occupied by this route; double slips are switched
        // without the mark.
        g->FahrstrasseBelegt = {lauf.auftrag.StartHaltestelleID, lauf.auftrag.FahrstrasseID};
        g->Schalten(e.StellungSetzen);
        lauf.logbuch(QStringLiteral("Weichen setzen"));
        return true;
    }
    // A display counts as a station passed through only in element mode 1 and with a station
    // number.
    if (g->istLokAnzeige() && e.ElementModus == 1 && e.HaltestelleNr != KeineId) {
        zwischenhalt(lauf, *g, richtung);
        return true;
    }
    return false;
}

void schritt(const std::shared_ptr<Lauf>& lauf)
{
    const TFahrstrasse* route = lauf->route();
    if (route == nullptr || route->FahrstrasseStatus == FahrstrassenZustand::Frei || route->FahrstrasseAngehalten) {
        return; // cancelled, already freed or held
    }
    // A station signalled in the previous step gets its passing train only now, after the wait.
    durchfahrtZeigen(*lauf);
    const auto& elemente = route->FahrstrasseElemente;
    // With five elements this visits indices 1, 2 and 3, each with its direction taken from the
    // element before it.
    while (lauf->index + 1 < elemente.size()) {
        const std::size_t i = lauf->index++;
        const int richtung = FahrstrassenStellwerk::Richtungscode(elemente[i - 1], elemente[i]);
        if (schalten(*lauf, elemente[i], richtung)) {
            // `index` has already moved past the switched element, so the next step resumes behind
            // it.
            lauf->scheduler.after(lauf->bild.settings().WartezeitzwischenMagnetArt, lauf->tag, [lauf] { schritt(lauf); });
            return;
        }
    }
    // Also reached in the first step when no element needs switching.
    if (lauf->fertig) {
        lauf->fertig();
    }
}
} // namespace

void TThreatMagnetArtCheck::Starten(Scheduler& scheduler, TGleisBild& bild, const BetriebsDaten& daten,
                                    LogBuchSchreiber& logBuch, const Auftrag& auftrag, const QString& tag,
                                    std::function<void()> fertig)
{
    // `index` and the pending display keep their defaults, 1 and none.
    auto lauf = std::make_shared<Lauf>(Lauf{scheduler, bild, daten, logBuch, auftrag, tag, std::move(fertig)});
    scheduler.after(0, tag, [lauf] { schritt(lauf); });
}
