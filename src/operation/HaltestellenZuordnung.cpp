/*
 * Implements the station-choice services that the plan editor's display settings use, working on
 * operating data, the track plan, route setting, the train file and the station editor.
 * FreieHaltestellen and Zuge only read. ZugErlauben edits one station's allowed-train list and
 * writes the train file when the list changed. FahrstrassenEntfernen collects every route tied to
 * the old station or passing over the display and hands them to an Entfernte object, which removes
 * them at once and can later put them back. Each removal goes through vergessen, so route setting,
 * the stations' active routes and the plan elements stop referring to the route.
 */
#include "operation/HaltestellenZuordnung.h"

#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrassenDienste.h"
#include "operation/Haltestellen.h"
#include "operation/ZugDateiSpeicher.h"
#include "operation/ZugdatenEditor.h"

#include <algorithm>

namespace {
// A route passes over the display when the display stands between its first and last element.
bool ueberAnzeige(const TFahrstrasse& f, const QString& anzeigeName)
{
    // Only inner elements count, so a route that merely starts or ends at the display is kept. For
    // example, with elements [A, X, B] and X as the display the result is true, while [X, B] gives
    // false because a route of two elements has no inner element.
    const auto& e = f.FahrstrasseElemente;
    return e.size() > 2 && std::any_of(e.begin() + 1, e.end() - 1, [&](const FahrstrasseElement& x) {
               return x.ElementName == anzeigeName;
           });
}
} // namespace

// The removed routes with the station and place each had, in the order they were found.
class HaltestellenZuordnung::Entfernte final : public HaltestellenWahlDienste::EntfernteFahrstrassen {
public:
    // While a route sits in its station, `route` points at it and `weg` is empty. While it is
    // removed, `weg` owns it and `route` is null. The station is looked up again by id on every
    // move, so a station that has gone is skipped.
    struct Route {
        int haltestelleID = 0;
        std::size_t stelle = 0;
        TFahrstrasse* route = nullptr;     // while it is in its station
        std::unique_ptr<TFahrstrasse> weg; // while it is removed
    };

    // Removal happens in the constructor, so the returned object stands for a removal already done
    // and its first call can only be zurueck.
    Entfernte(HaltestellenZuordnung& z, std::vector<Route> routen) : z_(z), routen_(std::move(routen)) { wiederEntfernen(); }

    // Back to their places, the lowest place of a station first.
    void zurueck() override
    {
        // Routes were collected in ascending place per station, so inserting forwards rebuilds the
        // old order. For example, removing places 1 and 3 from [a,b,c,d] leaves [a,c]; b goes to 1
        // giving [a,b,c], then d goes to 3. A place beyond a list that has since shrunk appends
        // instead.
        for (Route& r : routen_) {
            THaltestelle* s = z_.daten_.HaltestelleVonId(r.haltestelleID);
            if (s == nullptr || r.weg == nullptr) {
                continue;
            }
            auto& liste = s->HaltestelleFahrstrassen;
            // The plain pointer is taken before ownership moves into the list, so that a later
            // wiederEntfernen can find the route by address.
            r.route = r.weg.get();
            liste.insert(liste.begin() + static_cast<std::ptrdiff_t>(std::min(r.stelle, liste.size())), std::move(r.weg));
        }
        z_.HaltestellenGeaendert();
    }

    // Out of their stations, the highest place first so that the others keep theirs.
    void wiederEntfernen() override
    {
        for (auto it = routen_.rbegin(); it != routen_.rend(); ++it) {
            THaltestelle* s = z_.daten_.HaltestelleVonId(it->haltestelleID);
            if (s == nullptr || it->route == nullptr) {
                continue;
            }
            // The references are dropped while the route is still in its station's list and before
            // the list gives up ownership.
            z_.vergessen(*s, *it->route);
            auto& liste = s->HaltestelleFahrstrassen;
            const auto pos = std::find_if(liste.begin(), liste.end(), [&](const auto& f) { return f.get() == it->route; });
            if (pos != liste.end()) {
                it->weg = std::move(*pos);
                liste.erase(pos);
                // A route that was not found keeps its pointer and no owned copy, so zurueck skips
                // it.
                it->route = nullptr;
            }
        }
        // The train data editor is told once, after every route has been taken out.
        z_.zugdaten_.FahrstrassenEntfernt();
        z_.HaltestellenGeaendert();
    }

private:
    HaltestellenZuordnung& z_;
    std::vector<Route> routen_;
};

HaltestellenZuordnung::HaltestellenZuordnung(BetriebsDaten& daten, TGleisBild& bild, FahrstrassenDienste& fahrstrassen,
                                             ZugDateiSpeicher& zugDatei, THaltestellen& stationsEditor,
                                             TZugdatenEditor& zugdaten)
    : daten_(daten),
      bild_(bild),
      fahrstrassen_(fahrstrassen),
      zugDatei_(zugDatei),
      stationsEditor_(stationsEditor),
      zugdaten_(zugdaten)
{
}

// A station is free when it is not deleted and no plan element shows it.
std::vector<HaltestellenWahlDienste::Haltestelle> HaltestellenZuordnung::FreieHaltestellen() const
{
    std::vector<Haltestelle> frei;
    for (const auto& h : daten_.HaltestellenListe) {
        if (!h->HaltestelleGeloescht && h->HaltestelleElement == nullptr) {
            frei.push_back({h->HaltestelleID, h->HaltestelleName});
        }
    }
    return frei;
}

// Lists every train that is not deleted, and marks it when the station's list holds a train with
// the same ZugDatanbankNr. An unknown station leaves every train unmarked.
std::vector<HaltestellenWahlDienste::ZugWahl> HaltestellenZuordnung::Zuge(int haltestelleNr) const
{
    const THaltestelle* h = daten_.HaltestelleVonId(haltestelleNr);
    std::vector<ZugWahl> zuge;
    for (const auto& z : daten_.ZugListe) {
        if (z->ZugGeloescht) {
            continue;
        }
        const bool erlaubt = h != nullptr
                             && std::any_of(h->HaltestelleZuge.begin(), h->HaltestelleZuge.end(),
                                            [&](const TZug* e) { return e->ZugDatanbankNr == z->ZugDatanbankNr; });
        zuge.push_back({z->ZugNr, z->ZugName, erlaubt});
    }
    return zuge;
}

// Returns the place where the train was inserted or from which it was removed. It returns -1 for
// an unknown station or train, or when nothing changes (allowing a train that is already there, or
// disallowing one that is absent). A `stelle` outside 0..size appends; with two trains and stelle
// 5 the train goes to place 2.
int HaltestellenZuordnung::ZugErlauben(int haltestelleNr, int zugNr, bool erlaubt, int stelle)
{
    THaltestelle* h = daten_.HaltestelleVonId(haltestelleNr);
    TZug* zug = daten_.ZugVonNr(zugNr);
    if (h == nullptr || zug == nullptr) {
        return -1;
    }
    auto& liste = h->HaltestelleZuge;
    const auto da =
        std::find_if(liste.begin(), liste.end(), [zug](const TZug* e) { return e->ZugDatanbankNr == zug->ZugDatanbankNr; });
    int platz = -1;
    if (erlaubt && da == liste.end()) {
        platz = stelle >= 0 && stelle <= static_cast<int>(liste.size()) ? stelle : static_cast<int>(liste.size());
        liste.insert(liste.begin() + platz, zug);
    } else if (!erlaubt && da != liste.end()) {
        platz = static_cast<int>(da - liste.begin());
        liste.erase(da);
    } else {
        return -1;
    }
    // The train file is written only when the list really changed.
    zugDatei_.ZugDateiSpeichern();
    return platz;
}

// Nothing may run or point at the route any more: route setting cancels it when it is reserved
// or running (its train stops), its queued commands go, and marks on the plan are cleared.
void HaltestellenZuordnung::vergessen(THaltestelle& station, TFahrstrasse& route)
{
    const int sId = station.HaltestelleID;
    const int fId = route.FahrstrasseID;
    // True for a reference that is set and names exactly this station and route.
    const auto haelt = [&](const FahrstrassenVerweis& v) { return v.gesetzt() && !v.andereAls(sId, fId); };
    // The route counts as in use when it is not free, when any station has it as its active route,
    // or when any plan element holds it as reserved or occupied.
    bool inBenutzung = route.FahrstrasseStatus != FahrstrassenZustand::Frei;
    for (const auto& h : daten_.HaltestellenListe) {
        inBenutzung = inBenutzung || h->AktiveFahrstrasse == &route;
    }
    for (const auto& e : bild_.Elemente()) {
        inBenutzung = inBenutzung || haelt(e->FahrstrasseReserviert) || haelt(e->FahrstrasseBelegt);
    }
    // Only a route in use is cancelled, which stops its train; the deletion by ids below runs for
    // every route.
    if (inBenutzung) {
        fahrstrassen_.FahrstrasseLoeschen(route);
    }
    fahrstrassen_.DeleteFahrstrasse(sId, fId);
    for (const auto& h : daten_.HaltestellenListe) {
        if (h->AktiveFahrstrasse == &route) {
            h->AktiveFahrstrasse = nullptr;
        }
    }
    // Left and right references are cleared as well, although they do not count towards
    // `inBenutzung` above.
    for (const auto& e : bild_.Elemente()) {
        for (FahrstrassenVerweis* v :
             {&e->FahrstrasseLinks, &e->FahrstrasseRechts, &e->FahrstrasseReserviert, &e->FahrstrasseBelegt}) {
            if (haelt(*v)) {
                *v = {};
            }
        }
    }
}

std::unique_ptr<HaltestellenWahlDienste::EntfernteFahrstrassen>
HaltestellenZuordnung::FahrstrassenEntfernen(const QString& anzeigeName, int alteNr)
{
    std::vector<Entfernte::Route> routen;
    for (const auto& h : daten_.HaltestellenListe) {
        const auto& liste = h->HaltestelleFahrstrassen;
        for (std::size_t i = 0; i < liste.size(); ++i) {
            const TFahrstrasse& f = *liste[i];
            // A route is taken when its own station or its target station is the old one, or when
            // it passes over the display.
            if (h->HaltestelleID == alteNr || f.ZielHaltestelleID == alteNr || ueberAnzeige(f, anzeigeName)) {
                // Stations in list order and places in ascending order; Entfernte relies on this
                // order for zurueck and wiederEntfernen.
                routen.push_back({h->HaltestelleID, i, liste[i].get(), nullptr});
            }
        }
    }
    return std::make_unique<Entfernte>(*this, std::move(routen));
}

void HaltestellenZuordnung::HaltestellenGeaendert()
{
    // Only clears the flag, so the station editor refills its tree the next time it needs it.
    stationsEditor_.BaumGefuellt = false;
}
