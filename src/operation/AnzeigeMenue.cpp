/*
 * Builds the operating context menu for a track-diagram element. Oeffnen first clears the
 * element's route offers and signals. It then adds entries depending on whether the contact is
 * occupied, whether a train stands there and whether a station belongs to it. Every action is a
 * closure holding references to the display, station, route and train, so those objects must still
 * exist when the action runs. An entry without an action is greyed, which happens when the
 * ZugAuswahlOeffnen, ZugEditorOeffnen or ZugDatenEditorOeffnen callbacks are unset. Route work
 * goes through FahrstrassenDienste.
 */
#include "operation/AnzeigeMenue.h"

#include "diagram/GleisBild.h"
#include "diagram/GleisBildElement.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrassenDienste.h"

namespace {
// Pictures of the button-picture list.
constexpr int BildZug = 33;
constexpr int BildWenden = 34;
constexpr int BildLoeschen = 35;
constexpr int BildFahren = 36;
constexpr int BildRichtung = 37;
constexpr int BildBearbeiten = 38;
constexpr int BildRouteFahren = 39;
constexpr int BildRouteAufheben = 40;
constexpr int BildSperren = 41;
constexpr int BildSound = 42;
constexpr int BildZugBearbeiten = 43;

// Picks a route's picture by the kind of its target station; no target, or any other kind, gets
// the plain driving picture.
int zielBild(const THaltestelle* ziel)
{
    if (ziel == nullptr) {
        return BildFahren;
    }
    if (ziel->HaltestelleArt == QStringLiteral("Durchfahrtsgleis")) {
        return 48;
    }
    if (ziel->HaltestelleArt == QStringLiteral("Bahnhof")) {
        return 47;
    }
    if (ziel->HaltestelleArt == QStringLiteral("Schattenbahnhof")) {
        return 49;
    }
    return BildFahren;
}

// enabled follows whether an action was given, so passing an empty std::function yields a greyed
// entry.
MenueEintrag eintrag(const QString& text, int bild, std::function<void()> aktion)
{
    MenueEintrag e;
    e.text = text;
    e.bild = bild;
    e.enabled = static_cast<bool>(aktion);
    e.aktion = std::move(aktion);
    return e;
}
} // namespace

TAnzeigeMenue::TAnzeigeMenue(TGleisBild& bild, BetriebsDaten& daten, FahrstrassenDienste& fahrstrassen)
    : bild_(bild),
      daten_(daten),
      fahrstrassen_(fahrstrassen)
{
}

FahrstrassenDienste& TAnzeigeMenue::fahrstrassen() const
{
    return fahrstrassen_;
}

THaltestelle* TAnzeigeMenue::station(int id) const
{
    // KeineHaltestelle maps to nullptr without a lookup; any other id is looked up in the
    // operating data.
    return id != KeineHaltestelle ? daten_.HaltestelleVonId(id) : nullptr;
}

// A row matches by its linked train pointer, or, when no train is linked, by the train's database
// number. The first match wins; nullptr when none matches.
TZugDaten* TAnzeigeMenue::ZugDatenVon(const TFahrstrasse& route, const TZug& zug)
{
    for (const auto& daten : route.ZugDatenListe) {
        if (daten->ZugDatenZug == &zug || (daten->ZugDatenZug == nullptr && daten->ZugDatenZugID == zug.ZugDatanbankNr)) {
            return daten.get();
        }
    }
    return nullptr;
}

void TAnzeigeMenue::zugverfolgung(TZug& zug)
{
    fahrstrassen().ZugverfolgungAktualisieren(zug);
}

Menue TAnzeigeMenue::Oeffnen(TGleisBildElement& display)
{
    // The menu decides anew what leaves this display: offers and signals are taken back.
    display.FahrstrasseLinks = {};
    display.FahrstrasseRechts = {};
    display.SetSignalLinks(0);
    display.SetSignalRechts(0);
    display.ImageLinks.Hint = QStringLiteral("Signal");
    display.ImageRechts.Hint = QStringLiteral("Signal");

    Menue menue;
    THaltestelle* haltestelle = station(display.HaltestelleNr);
    const bool besetzt = bild_.Kontakte().Besetzt(display.GleisKontaktNr);
    TZug* zug = display.Zug;
    // The hint appears only for an occupied station element holding a train whose station has no
    // active route.
    if (haltestelle != nullptr && besetzt && zug != nullptr && haltestelle->AktiveFahrstrasse == nullptr) {
        MenueEintrag info;
        info.text = QStringLiteral("Mit [Ctrl] Lok verschieben und Fahrstrasse Reservieren");
        info.info = true;
        info.enabled = false;
        menue.push_back(info);
    }
    // Case choice: occupied with a train gives the train entries; occupied without a train offers
    // "Zug einfügen?"; free with a train still assigned offers delete and info; free and empty
    // gets only the station entries.
    if (besetzt && zug != nullptr) {
        zugEintraege(menue, display, haltestelle, *zug);
    } else if (besetzt) {
        menue.push_back(eintrag(QStringLiteral("Zug einfügen?"), BildZug,
            haltestelle != nullptr && ZugAuswahlOeffnen
                ? std::function<void()>([this, haltestelle, &display] { ZugAuswahlOeffnen(*haltestelle, display, true); })
                : std::function<void()>()));
    } else if (zug != nullptr) {
        menue.push_back(loeschenEintrag(display, *zug));
        menue.push_back(editorEintrag(QStringLiteral("Zug Info"), BildLoeschen, *zug));
    }
    if (haltestelle != nullptr) {
        haltestellenEintraege(menue, display, *haltestelle);
    }
    return menue;
}

MenueEintrag TAnzeigeMenue::loeschenEintrag(TGleisBildElement& display, TZug& zug)
{
    return eintrag(QStringLiteral("Zug Lösschen?"), BildLoeschen, [&display, &zug] {
        zug.ZugAktiv = false;
        zug.Neuzeichnen();
        display.ZugEntfernen(true);
    });
}

MenueEintrag TAnzeigeMenue::editorEintrag(const QString& text, int bild, TZug& zug)
{
    // Greyed when no train editor callback is set.
    return eintrag(text, bild, ZugEditorOeffnen ? std::function<void()>([this, &zug] { ZugEditorOeffnen(zug); }) : std::function<void()>());
}

MenueEintrag TAnzeigeMenue::datenEditorEintrag(const QString& text, int bild, TZug& zug, TFahrstrasse* route)
{
    // Enabled only with a callback, a route, and this train's driving data on that route.
    TZugDaten* daten = route != nullptr ? ZugDatenVon(*route, zug) : nullptr;
    return eintrag(text, bild,
        ZugDatenEditorOeffnen && daten != nullptr
            ? std::function<void()>([this, route, daten] { ZugDatenEditorOeffnen(*route, *daten); })
            : std::function<void()>());
}

void TAnzeigeMenue::zugEintraege(Menue& menue, TGleisBildElement& display, THaltestelle* haltestelle, TZug& zug)
{
    MenueEintrag zugMenue;
    zugMenue.text = QStringLiteral("Zug");
    zugMenue.bild = BildZug;
    zugMenue.unter.push_back(eintrag(QStringLiteral("Zug wenden"), BildWenden, [this, &display, &zug] {
        zug.Wenden();
        zug.Neuzeichnen();
        display.geaendert();
    }));
    zugMenue.unter.push_back(editorEintrag(QStringLiteral("Zug ´bearbeiten"), BildZugBearbeiten, zug));
    menue.push_back(zugMenue);

    // While a route is active, deleting the train is not offered; the route's own entries replace
    // it.
    TFahrstrasse* aktiv = haltestelle != nullptr ? haltestelle->AktiveFahrstrasse : nullptr;
    if (aktiv == nullptr) {
        menue.push_back(loeschenEintrag(display, zug));
    }
    if (haltestelle == nullptr) {
        return;
    }
    if (aktiv != nullptr) {
        // Route entries appear only when the route's target station still resolves.
        if (station(aktiv->ZielHaltestelleID) != nullptr) {
            routenEintraege(menue, *haltestelle, *aktiv, zug);
        }
        return;
    }
    menue.push_back(fahrenEintrag(display, *haltestelle, zug));
}

void TAnzeigeMenue::routenEintraege(Menue& menue, THaltestelle& haltestelle, TFahrstrasse& route, TZug& zug)
{
    const QString name = route.FahrstrasseName;
    // Only the reserved and driven states add entries; any other state adds nothing.
    if (route.FahrstrasseStatus == FahrstrassenZustand::Reserviert) {
        menue.push_back(datenEditorEintrag(name + QStringLiteral(" bearbeiten"), BildBearbeiten, zug, &route));
        menue.push_back(eintrag(name + QStringLiteral(" Fahren"), BildRouteFahren, [this, &haltestelle, &route, &zug] {
            // If the route cannot be set, the train stays reserved and tracking is refreshed. On
            // success, the start station and route id are recorded, which fahrenEintrag later uses
            // for "last driven route".
            if (!fahrstrassen().FahrstrasseSetzen(route, false)) {
                zugverfolgung(zug); // taken back: the train waits again
                return;
            }
            zug.ZugStatus = ZugZustand::Unterwegs;
            zug.ZugStartHaltestelleID = haltestelle.HaltestelleID;
            zug.ZugFahrstrasseID = route.FahrstrasseID;
        }));
        menue.push_back(eintrag(name + QStringLiteral(" Resevierung aufheben"), BildRouteAufheben, [this, &haltestelle, &route, &zug] {
            // Clearing the station's active route means the next menu offers delete and driving
            // again.
            fahrstrassen().FahrstrasseFreigeben(route);
            haltestelle.AktiveFahrstrasse = nullptr;
            zug.ZugStatus = ZugZustand::Keiner;
            zug.ZugAktiv = false;
            zugverfolgung(zug);
        }));
    } else if (route.FahrstrasseStatus == FahrstrassenZustand::Befahren) {
        menue.push_back(eintrag(name + QStringLiteral(" Lösschen"), BildRouteAufheben, [this, &route, &zug] {
            fahrstrassen().FahrstrasseLoeschen(route);
            zug.ZugStatus = ZugZustand::Keiner;
            zugverfolgung(zug);
            // The ids are reset after tracking ran, so the last-driven-route entry no longer
            // appears.
            zug.ZugStartHaltestelleID = KeineId;
            zug.ZugFahrstrasseID = KeineId;
        }));
    }
}

MenueEintrag TAnzeigeMenue::fahrenEintrag(TGleisBildElement& display, THaltestelle& haltestelle, TZug& zug)
{
    MenueEintrag fahren;
    fahren.text = QStringLiteral("Fahren");
    fahren.bild = BildFahren;
    fahren.unter.push_back(routenAuswahl(haltestelle, zug));
    fahren.unter.push_back(eintrag(QStringLiteral("Fahrtrichtung ändern"), BildRichtung, [this, &display, &haltestelle, &zug] {
        zug.Wenden();
        // The station's direction follows the turned train, and routenAuswahl lists only routes in
        // that direction.
        haltestelle.HaltestelleRichtung = zug.ZugRichtung;
        zugverfolgung(zug);
        display.geaendert();
    }));
    // The last route is found through the station the train started at; if that station or route
    // is gone, the entry is greyed.
    if (zug.ZugFahrstrasseID != KeineId) {
        THaltestelle* start = station(zug.ZugStartHaltestelleID);
        TFahrstrasse* letzte = start != nullptr ? start->FahrstrasseVonId(zug.ZugFahrstrasseID) : nullptr;
        fahren.unter.push_back(datenEditorEintrag(QStringLiteral("Zu letzt gefahrene Fahrtrasse bearbeiten"), BildBearbeiten, zug, letzte));
    }
    return fahren;
}

// The routes the train may take from here now; the others are told to the diagnosis.
MenueEintrag TAnzeigeMenue::routenAuswahl(THaltestelle& haltestelle, TZug& zug)
{
    MenueEintrag auswahl;
    auswahl.text = QStringLiteral("Fahrstraße auswählen");
    auswahl.untermenue = true;
    FahrstrassenDienste& dienste = fahrstrassen();
    for (const auto& r : haltestelle.HaltestelleFahrstrassen) {
        TFahrstrasse& route = *r;
        // Routes facing the other way are skipped with a diagnosis line; hidden routes are skipped
        // without one.
        if (route.FahrstrasseRichtung != haltestelle.HaltestelleRichtung) {
            dienste.DiagnoseZeile(QStringLiteral("** Fahrstrassen FahrstrasseRichtung ??***"));
            continue;
        }
        if (route.FahrstrasseAusblenden) {
            continue;
        }
        // An empty obstacle list means the route is free. Otherwise a header line and one "name
        // (reason)" line per obstacle go to the diagnosis, and the route is left out.
        const QStringList hindernisse = dienste.FahrstrasseCheck(route);
        if (!hindernisse.isEmpty()) {
            dienste.DiagnoseZeile(QStringLiteral("** Fahrstrassen ************************"));
            for (const QString& grund : hindernisse) {
                dienste.DiagnoseZeile(route.FahrstrasseName + QStringLiteral(" (") + grund + u')');
            }
            continue;
        }
        MenueEintrag e = eintrag(route.FahrstrasseName, zielBild(station(route.ZielHaltestelleID)), [this, &haltestelle, &route, &zug] {
            // Without the train's driving data the route cannot be run: nothing is chosen.
            TZugDaten* daten = ZugDatenVon(route, zug);
            // The menu may have stood open while another route took an element of this one.
            if (daten == nullptr || !fahrstrassen().FahrstrasseCheck(route).isEmpty()) {
                return;
            }
            // The active route and driving data are set before reserving and undone if the
            // reservation fails, so a failed attempt leaves station and route as before.
            haltestelle.AktiveFahrstrasse = &route;
            route.AktuelleZugDaten = daten;
            if (!fahrstrassen().FahrstrasseReservieren(route)) {
                haltestelle.AktiveFahrstrasse = nullptr;
                route.AktuelleZugDaten = nullptr;
                return;
            }
            haltestelle.HaltestelleBelegt = true;
            zug.ZugStatus = ZugZustand::Reserviert;
            zugverfolgung(zug);
        });
        // A listed route can still be greyed when FahrstrasseAktivFurZug rejects this train's
        // name.
        e.enabled = dienste.FahrstrasseAktivFurZug(route, zug.ZugName);
        auswahl.unter.push_back(std::move(e));
    }
    // With no route left, the submenu itself is greyed.
    auswahl.enabled = !auswahl.unter.empty();
    return auswahl;
}

void TAnzeigeMenue::haltestellenEintraege(Menue& menue, TGleisBildElement& display, THaltestelle& haltestelle)
{
    menue.push_back(eintrag(QStringLiteral("Züge die hier fahren können"), -1,
        ZugAuswahlOeffnen ? std::function<void()>([this, &haltestelle, &display] { ZugAuswahlOeffnen(haltestelle, display, false); })
                          : std::function<void()>()));
    const QString name = haltestelle.HaltestelleName;
    // The text shows the opposite of the current lock; the action toggles
    // HaltestelleHierNichtFahren and marks the element changed.
    menue.push_back(eintrag(name + (haltestelle.HaltestelleHierNichtFahren ? QStringLiteral(" Freigeben fur alle Züge")
                                                                           : QStringLiteral(" Sperren fur alle Züge")),
                            BildSperren, [this, &haltestelle, &display] {
                                haltestelle.HaltestelleHierNichtFahren = !haltestelle.HaltestelleHierNichtFahren;
                                display.geaendert();
                            }));
    if (!haltestelle.HaltestelleSoundDatei.isEmpty()) {
        // Offered, but playing the station's sound from here does nothing.
        menue.push_back(eintrag(name + QStringLiteral(" Sound abspielen"), BildSound, [] {}));
    }
}
