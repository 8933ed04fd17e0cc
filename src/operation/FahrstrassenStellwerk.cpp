/*
 * Decides whether a route may run, reserves its plan elements, builds its departure, run and
 * arrival command lists from the current train's driving data, and drives the departure through
 * scheduled steps. Control goes from FahrstrasseStarten, SignalMitFahrstrasse or FahrzielAnfahren
 * through FahrstrasseCheck and FahrstrasseReservieren (which also builds the lists) to setzen, the
 * accessory check chain, magnetArtikelSchalten and abfahren, which queues the run and starts a
 * watchdog that KontaktErreicht rearms at each contact. All state lives in the stations, routes
 * and plan elements of BetriebsDaten and TGleisBild. Every delayed step is keyed by the route's
 * tag or its "Waechter" tag, so cancelling a tag removes the steps. ZugIstAngekommen,
 * FahrstrasseFreigeben and FahrstrasseLoeschen undo a route at arrival, release or cancel, and
 * VerbindungVerloren with VerbindungWiederhergestellt hold and stop trains while the command
 * station link is down.
 */
#include "operation/FahrstrassenStellwerk.h"

#include "core/FileSave.h"
#include "settings/Programm.h"
#include "core/TextFields.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/Diagnose.h"
#include "operation/ThreatMagnetArtCheck.h"
#include "operation/Zugsteuerung.h"
#include "vehicles/LogBuch.h"

#include <QFileInfo>
#include <algorithm>

namespace {
// The hint a station button shows while it is a plain signal; it is put back wherever an offer or
// an announcement on that button ends.
const QString kSignal = QStringLiteral("Signal");

QString zahl(int n)
{
    return QString::number(n);
}

// A decimal field of an entry line; nullopt when it is not a number.
std::optional<int> feld(const QString& zeile, int von, int bis)
{
    // Columns are counted from 1 with both ends included, as the entry layouts below use them: in
    // "ccc-ddddd-..." columns 1..3 hold ccc and 5..9 hold ddddd.
    return ParseInt(Columns(zeile, von, bis));
}

// Both exit signals of a station's display red and both buttons back to "Signal".
void signaleZuruecksetzen(TGleisBildElement& e)
{
    // Both offers are dropped so that the next button click only toggles the signal:
    // SignalMitFahrstrasse starts a route only while the offer on that side is set.
    e.FahrstrasseLinks = {};
    e.FahrstrasseRechts = {};
    e.SetSignalLinks(0);
    e.SetSignalRechts(0);
    // FahrstrasseReservieren disables the button that faces away from the departure; both come
    // back here so the display can take any next route.
    e.ImageLinks.enabled = true;
    e.ImageRechts.enabled = true;
    e.ImageLinks.Hint = kSignal;
    e.ImageRechts.Hint = kSignal;
}
} // namespace

// Every collaborator is held by reference and none is owned, so all of them must live at least as
// long as this object.
FahrstrassenStellwerk::FahrstrassenStellwerk(Scheduler& scheduler, Dialogs& dialogs, const OffenesProjekt& projekt,
                                             const ProjectSettings& settings, TGleisBild& bild, BetriebsDaten& daten,
                                             LogBuchSchreiber& logBuch, TZugsteuerung& steuerung, TDiagnose& diagnose)
    : scheduler_(scheduler),
      dialogs_(dialogs),
      projekt_(projekt),
      settings_(settings),
      bild_(bild),
      daten_(daten),
      logBuch_(logBuch),
      steuerung_(steuerung),
      diagnose_(diagnose)
{
}

void FahrstrassenStellwerk::setSound(SoundAbspielen* sound)
{
    // A null player falls back to keinSound_. Because of this sound_ is never null, and
    // abfahrtSoundsSpielen calls it without a check.
    sound_ = sound ? sound : &keinSound_;
}

// ---- helpers ----------------------------------------------------------------------------------

TGleisBildElement* FahrstrassenStellwerk::element(const FahrstrasseElement& e) const
{
    // The plan cell at the element's column and row; every caller skips a null cell.
    return bild().Zelle(e.Spalte, e.Zeile);
}

std::vector<THaltestelle*> FahrstrassenStellwerk::stationen(int id) const
{
    // Collects every station with this id, in list order, where HaltestelleVonId yields a single
    // one; reservation, release and the target reset are applied to each entry found here.
    std::vector<THaltestelle*> liste;
    for (const auto& h : daten().HaltestellenListe) {
        if (h->HaltestelleID == id) {
            liste.push_back(h.get());
        }
    }
    return liste;
}

TZug* FahrstrassenStellwerk::zugVon(const TZugDaten& d) const
{
    // The block's direct train pointer wins; otherwise the train is looked up by its database
    // number, and the result may still be null.
    return d.ZugDatenZug != nullptr ? d.ZugDatenZug : daten().ZugVonDatenbankNr(d.ZugDatenZugID);
}

void FahrstrassenStellwerk::logbuch(const QString& text, int art) const
{
    logBuch_.LogBuchAdd(text, art);
}

QString FahrstrassenStellwerk::tag(const TFahrstrasse& route) const
{
    // The scheduler key of the route's steps: the accessory chain and the delayed departure
    // commands run under it, so one cancel on this tag stops them all.
    return steuerung_.FahrstrassenTag(route.StartHaltestelleID, route.FahrstrasseID);
}

TFahrstrassenBefehl FahrstrassenStellwerk::befehl(const TFahrstrasse& route, BefehlKlasse klasse, int auswahl, int wert, int warteZeit,
                                                  int kontakt, int adresse, const QString& text) const
{
    // The fields go in this order: start station id, route id, class, selection, value, wait,
    // contact, address, text. Because each command carries both route ids,
    // steuerung_.DeleteFahrstrasse can remove it by route.
    return {route.StartHaltestelleID, route.FahrstrasseID, klasse, auswahl, wert, warteZeit, kontakt, adresse, text};
}

int FahrstrassenStellwerk::Richtungscode(const FahrstrasseElement& von, const FahrstrasseElement& nach)
{
    // A step to a greater column gives 3, to a smaller one 7, and within the same column 0. For
    // example, from column 5 to column 6 gives 3, and from 6 to 5 gives 7.
    if (nach.Spalte > von.Spalte) {
        return 3;
    }
    return nach.Spalte < von.Spalte ? 7 : 0;
}

int FahrstrassenStellwerk::FolgenderKontakt(const TFahrstrasse& route, int kontakt)
{
    // Contact 0 means "none" and maps to 0, so a command built for an element without a contact
    // gets contact 0 too.
    if (kontakt == 0) {
        return 0;
    }
    // Searches slots 1..Slots-1 and returns the next slot, using the first match. With slot 1 =
    // 12, slot 2 = 15 and slot 3 = 20, contact 15 gives 20; a contact found only in the last slot
    // has no follower and gives 0.
    for (int i = 1; i < FahrstrasseKontaktSlots; ++i) {
        if (route.FahrstrasseKontakte[i] == kontakt) {
            return route.FahrstrasseKontakte[i + 1];
        }
    }
    return 0;
}

TZugDaten* FahrstrassenStellwerk::ZugDatenFur(const TFahrstrasse& route, const TZug& zug)
{
    // The first active block whose train database number matches. Inactive blocks are passed over,
    // so a train whose blocks are all inactive gets null and the route does not count for it.
    for (const auto& d : route.ZugDatenListe) {
        if (d->ZugDatenAktiv && d->ZugDatenZugID == zug.ZugDatanbankNr) {
            return d.get();
        }
    }
    return nullptr;
}


// ---- the check ----------------------------------------------------------------------------------

QStringList FahrstrassenStellwerk::FahrstrasseCheck(TFahrstrasse& route)
{
    QStringList liste;
    const THaltestelle* s = daten().HaltestelleVonId(route.StartHaltestelleID);
    // With no station for the start id the list stays empty; FahrstrasseStarten and setzen then
    // refuse the route through their own station lookup.
    if (s == nullptr) {
        return liste;
    }
    // A deleted start station is the only reason given, because every later check reads that
    // station's train and contacts.
    if (s->HaltestelleGeloescht) {
        liste << QStringLiteral("Start Haltestelle (") + s->HaltestelleName + QStringLiteral(") wurde gelösscht");
        return liste;
    }
    const TGleisKontaktListe& kontakte = bild().Kontakte();
    // A route without contacts has no start contact: contact 0 is never occupied, so such a
    // route never runs (nothing would tell its arrival).
    if (!kontakte.Besetzt(route.FahrstrasseKontakte[1])) {
        liste << QStringLiteral("Start Kontakt (") + zahl(route.FahrstrasseKontakte[1]) + QStringLiteral(") nicht Besetzt");
    }
    // Any further contact of the route that is already occupied means the way ahead is not clear;
    // empty slots (0) are skipped. With slots 12, 15, 0 only 15 is tested here.
    for (int i = 2; i <= FahrstrasseKontaktSlots; ++i) {
        const int k = route.FahrstrasseKontakte[i];
        if (k != 0 && kontakte.Besetzt(k)) {
            liste << QStringLiteral("Kontakt (") + zahl(k) + QStringLiteral(") Besetzt");
        }
    }
    // The reasons are appended in the order they are checked, and callers show them in that order;
    // zielPruefen also reads the list so far.
    zielKontaktPruefen(route, *s, liste);
    reservierungPruefen(route, liste);
    // ZugIstAngekommen clears WartezeitVorbei, so a train that has just arrived cannot leave again
    // until the station's wait has ended.
    if (!s->WartezeitVorbei) {
        liste << QStringLiteral("Haltstelle ") + s->HaltestelleName + QStringLiteral(" wartezeit noch nicht abgelaufen ");
    }
    if (route.FahrstrasseAusblenden) {
        liste << QStringLiteral("Fahrstraße ist ausgeblendet : ") + route.FahrstrasseName;
    }
    zielPruefen(route, *s, liste);
    return liste;
}

// A route needs a target contact that is not its start contact: otherwise "Ziel" would fire at
// once and book an arrival that never happened. The train's own block names the contact it
// stops at.
void FahrstrassenStellwerk::zielKontaktPruefen(const TFahrstrasse& route, const THaltestelle& s, QStringList& liste) const
{
    // Contact 0 as the start contact (a route without contacts) can never yield a different
    // contact below, so such a route is always refused here too.
    const int start = route.FahrstrasseKontakte[1];
    bool andererKontakt = false;
    // Stops at the first contact that is set and differs from the start. With start 12 and slots
    // 12, 0, 15 it stops at 15; with slots 12, 12, 0 none is found.
    for (int i = 2; i <= FahrstrasseKontaktSlots && !andererKontakt; ++i) {
        andererKontakt = route.FahrstrasseKontakte[i] != 0 && route.FahrstrasseKontakte[i] != start;
    }
    const TZug* zug = s.HaltestelleElement != nullptr ? s.HaltestelleElement->Zug : nullptr;
    const TZugDaten* d = zug != nullptr ? ZugDatenFur(route, *zug) : nullptr;
    // The train's own block can veto a route that has contacts: a target contact of 0, equal to
    // the route's start contact, or equal to the block's own start contact would fire "Ziel" at
    // once.
    const bool datenOhneZiel = d != nullptr
        && (d->ZugDatenZielkontakt == 0 || d->ZugDatenZielkontakt == start || d->ZugDatenZielkontakt == d->ZugDatenStartkontakt);
    if (!andererKontakt || datenOhneZiel) {
        liste << QStringLiteral("Fahrstrasse hat keinen Ziel Kontakt");
    }
}

// Every element of the route that another route owns, each once. A turnout that shows a route
// mark without being owned (a route only shown on the plan) counts as taken too.
void FahrstrassenStellwerk::reservierungPruefen(const TFahrstrasse& route, QStringList& liste) const
{
    // reservierbareElemente has already dropped duplicates, so each element is reported once even
    // when the route lists it twice.
    for (const TGleisBildElement* g : reservierbareElemente(route)) {
        const FahrstrassenVerweis& r = g->FahrstrasseReserviert;
        // andereAls is true only when the element is owned by a route with other ids; an element
        // this route already owns passes.
        const bool fremd = r.andereAls(route.StartHaltestelleID, route.FahrstrasseID);
        const bool markiert = !r.gesetzt() && g->InFahrstrasse && IstWeiche(g->GleisBildNr);
        if (fremd || markiert) {
            liste << QStringLiteral("Min 1 Element in andere Fahrstrasse ") + g->Name;
        }
    }
}

void FahrstrassenStellwerk::zielPruefen(const TFahrstrasse& route, const THaltestelle& s, QStringList& liste) const
{
    const TZug* zug = s.HaltestelleElement != nullptr ? s.HaltestelleElement->Zug : nullptr;
    const THaltestelle* z = daten().HaltestelleVonId(route.ZielHaltestelleID);
    if (zug == nullptr) {
        liste << QStringLiteral("Zug nicht in ") + s.HaltestelleName;
    }
    // The return also skips the through-station check, because that check needs the target
    // station.
    if (z == nullptr) {
        // The target was deleted: a route there could never finish.
        liste << QStringLiteral("Ziel Haltestelle gelöscht");
        return;
    }
    // Deletion, permission and occupancy of the target are only checked while a train stands in
    // the start, so an empty start gives just the "Zug nicht in" reason.
    if (zug != nullptr && z->HaltestelleGeloescht) {
        liste << QStringLiteral("Ziel Haltestelle (") + z->HaltestelleName + QStringLiteral(") wurde gelösscht");
    } else if (zug != nullptr) {
        if (z->HaltestelleHierNichtFahren) {
            liste << QStringLiteral("In (") + z->HaltestelleName + QStringLiteral(") darf nicht befahren werden");
        }
        const TZug* dort = z->HaltestelleElement != nullptr ? z->HaltestelleElement->Zug : nullptr;
        if (dort != nullptr) {
            liste << QStringLiteral("Ein anderer Zug (") + dort->ZugName + QStringLiteral(") in Zielhaltestelle");
        } else if (z->HaltestelleStatus == HaltestellenBetrieb::Ankunft) {
            // Another route into this station is reserved or running: a second train must not
            // be sent onto the same track.
            liste << QStringLiteral("Ziel Haltestelle (") + z->HaltestelleName + QStringLiteral(") ist schon Ziel einer Fahrstrasse");
        }
        // HaltestelleZuge lists the trains allowed into the target; they are compared by database
        // number and null entries are skipped.
        const auto& zuge = z->HaltestelleZuge;
        const bool erlaubt = std::any_of(zuge.begin(), zuge.end(),
                                         [zug](const TZug* t) { return t != nullptr && t->ZugDatanbankNr == zug->ZugDatanbankNr; });
        // The list is shared with FahrstrasseCheck, so "not allowed" only appears when no other
        // reason came before it. For example, an unoccupied start contact alone suppresses this
        // message.
        if (liste.isEmpty() && !erlaubt) {
            liste << zug->ZugName + QStringLiteral(" darf nicht nach (") + z->HaltestelleName + QStringLiteral(") Fahren");
        }
    }
    // Runs even without a train in the start, so a forbidden through station is reported in either
    // case.
    zwischenhalteplaetzePruefen(route, s, *z, liste);
}

// Stations the route passes through. The start station is left out: "no route may bring a
// train here" does not keep a train from leaving.
void FahrstrassenStellwerk::zwischenhalteplaetzePruefen(const TFahrstrasse& route, const THaltestelle& s, const THaltestelle& z,
                                                        QStringList& liste) const
{
    for (const FahrstrasseElement& e : route.FahrstrasseElemente) {
        // Only entries of type 10 that carry a station number name a station on the way; all
        // others are skipped.
        if (e.ElementTyp != 10 || e.HaltestelleNr == KeineId) {
            continue;
        }
        const THaltestelle* h = daten().HaltestelleVonId(e.HaltestelleNr);
        // Stations are compared as objects, all found through HaltestelleVonId, so the start and
        // the target are left out even when they are listed among the elements.
        if (h != nullptr && h != &z && h != &s && h->HaltestelleHierNichtFahren) {
            liste << QStringLiteral("In (") + h->HaltestelleName + QStringLiteral(") darf nicht befahren werden");
        }
    }
}

bool FahrstrassenStellwerk::FahrstrasseAktivFurZug(const TFahrstrasse& route, const QString& zugName) const
{
    // Matching is by train name, and the first block whose train has that name decides, even an
    // inactive one; ZugDatenFur instead matches by database number and considers only active
    // blocks.
    for (const auto& d : route.ZugDatenListe) {
        const TZug* zug = zugVon(*d);
        if (zug != nullptr && zug->ZugName == zugName) {
            return d->ZugDatenAktiv;
        }
    }
    return false;
}

// ---- reserving ---------------------------------------------------------------------------------

void FahrstrassenStellwerk::FahrstrasseAnzeigen(TFahrstrasse& route, bool an)
{
    for (const FahrstrasseElement& e : route.FahrstrasseElemente) {
        TGleisBildElement* g = element(e);
        if (g == nullptr) {
            continue;
        }
        // Every element gets the position the route sets, whether the mark goes on or off.
        g->FahrstrasseStellung = e.StellungSetzen;
        // Only valid elements get the route mark switched; the others are just redrawn with their
        // new position.
        if (e.Gueltig) {
            g->SetInFahrstrasse(an);
        } else {
            g->geaendert();
        }
    }
}

// The grid elements a route owns: every element of its list except the halves of two-track level
// crossings (two tracks share them; the crossing closes for either), each once.
std::vector<TGleisBildElement*> FahrstrassenStellwerk::reservierbareElemente(const TFahrstrasse& route) const
{
    std::vector<TGleisBildElement*> liste;
    liste.reserve(route.FahrstrasseElemente.size());
    for (const FahrstrasseElement& e : route.FahrstrasseElemente) {
        // List entries of type 7 or 8 are never owned and are not looked up on the plan.
        TGleisBildElement* g = e.ElementTyp == 7 || e.ElementTyp == 8 ? nullptr : element(e);
        // Deduplication keeps the first occurrence, so an element listed twice is owned once and
        // reported once.
        if (g != nullptr && !IstBahnuebergangHaelfte(g->GleisBildNr) && std::find(liste.begin(), liste.end(), g) == liste.end()) {
            liste.push_back(g);
        }
    }
    return liste;
}

// Owns every element for the route; nothing when another route owns one of them.
bool FahrstrassenStellwerk::reservieren(TFahrstrasse& route)
{
    // Checks all elements before changing any, so a refusal leaves every element's owner exactly
    // as it was.
    const std::vector<TGleisBildElement*> elemente = reservierbareElemente(route);
    const FahrstrassenVerweis eigene{route.StartHaltestelleID, route.FahrstrasseID};
    for (const TGleisBildElement* g : elemente) {
        if (g->FahrstrasseReserviert.andereAls(eigene.HaltestelleID, eigene.FahrstrasseID)) {
            logbuch(QStringLiteral("Fahrstrasse ") + route.FahrstrasseName + QStringLiteral(" nicht reserviert: Min 1 Element in andere Fahrstrasse ")
                        + g->Name,
                    TLogBuch::ArtFehler);
            return false;
        }
    }
    for (TGleisBildElement* g : elemente) {
        g->FahrstrasseReserviert = eigene;
    }
    return true;
}

// Every element the route owns is free again (found on the whole plan, so that nothing stays
// owned even when the route's list changed meanwhile).
void FahrstrassenStellwerk::reservierungAufheben(const TFahrstrasse& route)
{
    // Scans the whole plan and compares both ids; elements owned by other routes are untouched.
    for (const auto& g : bild().Elemente()) {
        const FahrstrassenVerweis& r = g->FahrstrasseReserviert;
        if (r.HaltestelleID == route.StartHaltestelleID && r.FahrstrasseID == route.FahrstrasseID) {
            g->FahrstrasseReserviert = {};
        }
    }
}

bool FahrstrassenStellwerk::FahrstrasseReservieren(TFahrstrasse& route)
{
    // On a refusal nothing changes: the status, the stations and the command lists stay as they
    // were.
    if (!reservieren(route)) {
        return false;
    }
    route.FahrstrasseStatus = FahrstrassenZustand::Reserviert;
    // A route reused after an earlier run starts with its hold and arrival flags cleared; they
    // steer KontaktErreicht, abfahren and FahrstrasseFreigeben.
    route.FahrstrasseAngehalten = false;
    route.FahrstrasseZugAngekommen = false;
    FahrstrasseAnzeigen(route, true);
    const QString hinweis = QStringLiteral("Fahrstraße (") + route.FahrstrasseName + QStringLiteral(") Setzen");
    for (THaltestelle* s : stationen(route.StartHaltestelleID)) {
        if (TGleisBildElement* e = s->HaltestelleElement) {
            e->SetSignalLinks(0);
            e->SetSignalRechts(0);
            // With direction 1 the left button is locked and the right one departs; with any other
            // direction it is the other way round. abfahren turns green the signal on the
            // departing side.
            SignalTaste& gesperrt = s->HaltestelleRichtung == 1 ? e->ImageLinks : e->ImageRechts;
            SignalTaste& abfahrt = s->HaltestelleRichtung == 1 ? e->ImageRechts : e->ImageLinks;
            gesperrt.enabled = false;
            abfahrt.Hint = hinweis;
            e->geaendert();
        }
        // Each start station with this id is marked as having a reserved departure.
        s->HaltestelleStatus = HaltestellenBetrieb::AbfahrtReserviert;
    }
    for (THaltestelle* z : stationen(route.ZielHaltestelleID)) {
        if (TGleisBildElement* e = z->HaltestelleElement) {
            e->ImageLinks.Hint = QStringLiteral("Fahrstraße hierher gesetzt");
            e->ImageRechts.Hint = QStringLiteral("Fahrstraße hierher gesetzt");
            e->geaendert();
        }
        // Ankunft on the target is what zielPruefen reads to refuse a second route into this
        // station while this one is reserved or running.
        z->HaltestelleStatus = HaltestellenBetrieb::Ankunft;
    }
    // The lists are built from AktuelleZugDaten, so callers set it before reserving; when it is
    // null all three lists end up empty.
    BefehlListe_Erstellen(route);
    return true;
}

// ---- the command lists -----------------------------------------------------------------------------

void FahrstrassenStellwerk::BefehlListe_Erstellen(TFahrstrasse& route)
{
    FahrstrassenBefehlListen listen;
    // Without current driving data the lists stay default-empty, yet they still count as built.
    if (route.AktuelleZugDaten != nullptr) {
        listen = BefehlListen(route, *route.AktuelleZugDaten);
    }
    route.AbfahrtBefehle = std::move(listen.Abfahrt);
    route.FahrBefehle = std::move(listen.Fahr);
    route.AnkunftBefehle = std::move(listen.Ankunft);
    route.BefehlListeErstellt = true;
}

FahrstrassenBefehlListen FahrstrassenStellwerk::BefehlListen(const TFahrstrasse& route, const TZugDaten& d) const
{
    FahrstrassenBefehlListen l;
    const TZug* zug = zugVon(d);
    // Without a train all three lists stay empty; setzen then has no start command to send.
    if (zug == nullptr) {
        return l;
    }
    const int nr = zug->ZugNr;
    // With the train's own data in use, the train's stored departure commands come before the
    // start command.
    if (d.ZugDatenGebrauchen) {
        zugeigeneBefehle(route, zug->ZugAbfahrtDatenBefehlListe, nr, l.Abfahrt);
    }
    // The start speed comes from the train's own data when that is used, otherwise from the
    // block's start tempo; the command waits for the block's start contact.
    const int start = d.ZugDatenGebrauchen ? zug->ZugAbfahrtDatenstart : d.ZugDatenStarttempo;
    l.Abfahrt.push_back(
        befehl(route, BefehlKlasse::Lok, 1, start, d.ZugDatenStartdelay, d.ZugDatenStartkontakt, nr, QStringLiteral("Start")));
    // Up to three braking stages; a stage with contact 0 is skipped and only the third carries a
    // delay. With contacts 20, 0, 25 two commands result: "Bremskontakt1" at 20 and
    // "Bremskontakt3" at 25 with Bremsdelay3.
    for (int i = 0; i < 3; ++i) {
        if (d.ZugDatenBremskontakt[i] != 0) {
            l.Fahr.push_back(befehl(route, BefehlKlasse::Lok, 1, d.ZugDatenBremstempo[i], i == 2 ? d.ZugDatenBremsdelay3 : 0,
                                    d.ZugDatenBremskontakt[i], nr, QStringLiteral("Bremskontakt") + zahl(i + 1)));
        }
    }
    // Speed 0 at the target contact. Its text "Ziel" or "Nachste" is what KontaktErreicht reads to
    // stop the watchdog instead of rearming it.
    l.Fahr.push_back(befehl(route, BefehlKlasse::Lok, 1, 0, d.ZugDatenZieldelay, d.ZugDatenZielkontakt, nr,
                            d.NachsteFahrstrasse ? QStringLiteral("Nachste") : QStringLiteral("Ziel")));
    funktionenEinreihen(route, d, nr, l);
    folgenEinreihen(route, d, l);
    // One release command per start station; its selection carries the turn-at-arrival value and
    // its wait is the station's wait plus 1000, so a wait of 5000 gives 6000.
    if (d.ZugDatenFreigabeKontakt != 0) {
        for (const THaltestelle* s : stationen(route.StartHaltestelleID)) {
            l.Ankunft.push_back(befehl(route, BefehlKlasse::Ankunft, d.ZugDatenWendenBeiAnkunft, 0, s->HaltestelleWarteZeit + 1000,
                                       d.ZugDatenFreigabeKontakt, nr,
                                       d.ZugDatenFreigabeBesetzt ? QStringLiteral(" Besetzt") : QStringLiteral(" Frei")));
        }
    }
    if (d.ZugDatenGebrauchen) {
        zugeigeneBefehle(route, zug->ZugAnkunftDatenBefehlListe, nr, l.Ankunft);
    }
    ansagenEinreihen(route, d, *zug, l);
    return l;
}

// The train's own lists, as copies that carry the route and the train.
void FahrstrassenStellwerk::zugeigeneBefehle(const TFahrstrasse& route, const std::vector<TFahrstrassenBefehl>& liste, int zugNr,
                                             std::vector<TFahrstrassenBefehl>& ziel)
{
    // The loop variable is a copy, so the train's stored lists keep their own ids and address.
    for (TFahrstrassenBefehl b : liste) {
        b.BefehlHaltestelleID = route.StartHaltestelleID;
        b.BefehlFahrstrasseID = route.FahrstrasseID;
        b.Addresse = zugNr;
        ziel.push_back(b);
    }
}

// Entries "ccc-ddddd-o-Fnn-label": at the start contact they belong to the departure, at the
// target contact to the arrival, elsewhere to the run. Unreadable entries and function numbers
// outside 0..16 are left out.
void FahrstrassenStellwerk::funktionenEinreihen(const TFahrstrasse& route, const TZugDaten& d, int zugNr,
                                                FahrstrassenBefehlListen& l) const
{
    for (const QString& eintrag : d.ZugDatenFunktionen) {
        QString text = ColumnsFrom(eintrag, 13);
        // An entry without a label reads as function 0 with the text "Licht".
        if (text.isEmpty()) {
            text = QStringLiteral("F 0-Licht");
        }
        const auto kontakt = feld(eintrag, 1, 3);
        const auto warte = feld(eintrag, 5, 9);
        const auto anAus = feld(eintrag, 11, 11);
        // Columns 2..3 of the label (after its leading "F") give the function number.
        const auto funktion = feld(text, 2, 3);
        // Contact 0 counts as unreadable: a function command needs a contact to fire at.
        if (!kontakt || *kontakt == 0 || !warte || !anAus || !funktion || *funktion < 0 || *funktion > 16) {
            continue;
        }
        // The on/off digit is offset by 3 into the selection, so 0 gives 3 and 1 gives 4; the
        // value is the function number and the text is the label from column 5 on.
        const TFahrstrassenBefehl b = befehl(route, BefehlKlasse::Lok, *anAus + 3, *funktion, *warte, *kontakt, zugNr, ColumnsFrom(text, 5));
        l.nachKontakt(*kontakt, d).push_back(b);
    }
}

void FahrstrassenStellwerk::folgenEinreihen(const TFahrstrasse& route, const TZugDaten& d, FahrstrassenBefehlListen& l) const
{
    // Five follow-switching slots; a slot needs both a contact and a picture, otherwise it is
    // skipped.
    for (int i = 0; i < 5; ++i) {
        const int kontakt = d.ZugDatenFolgeKontakt[i];
        const int bild = d.ZugDatenFolgeschaltungBild[i];
        if (kontakt == 0 || bild == 0) {
            continue;
        }
        // Even pictures 2, 4, 6 and 8 give position 1 and every other picture gives 0; for
        // example, picture 3 gives 0 and picture 4 gives 1.
        const int stellung = bild == 2 || bild == 4 || bild == 6 || bild == 8 ? 1 : 0;
        const int adresse = d.ZugDatenFolgeMagnetArt[i];
        // The text follows the same rule nachKontakt uses: the start contact goes with the
        // departure, the target contact with the arrival, and any other contact with the run.
        const QString text = kontakt == d.ZugDatenStartkontakt  ? QStringLiteral("Bei Abfahrt")
                             : kontakt == d.ZugDatenZielkontakt ? QStringLiteral("Beim Ziel")
                                                                : QStringLiteral("Beim Fahren");
        l.nachKontakt(kontakt, d).push_back(befehl(route, BefehlKlasse::MagnetArtikel, stellung, 0, 0, kontakt, adresse, text));
    }
}

// Passenger trains: the train's own sound, or the announcement of the start station.
void FahrstrassenStellwerk::ansagenEinreihen(const TFahrstrasse& route, const TZugDaten& d, const TZug& zug,
                                             FahrstrassenBefehlListen& l) const
{
    if (zug.ZugSorte != QStringLiteral("PersonenZug")) {
        return;
    }
    // The train's own sound replaces the station announcement; the value field carries the sound
    // place for PlaySound.
    if (!d.ZugDatenSound.isEmpty()) {
        l.Abfahrt.push_back(befehl(route, BefehlKlasse::Sound, 0, d.ZugDatenSoundOrt, 0, 0, zug.ZugNr, d.ZugDatenSound));
        return;
    }
    // Without a train sound, each start station with a sound file adds one announcement.
    for (const THaltestelle* s : stationen(route.StartHaltestelleID)) {
        if (!s->HaltestelleSoundDatei.isEmpty()) {
            l.Abfahrt.push_back(befehl(route, BefehlKlasse::Sound, 0, s->HaltestelleSoundOrt, 0, 0, zug.ZugNr, s->HaltestelleSoundDatei));
        }
    }
}

// ---- setting and starting -------------------------------------------------------------------------

bool FahrstrassenStellwerk::FahrstrasseStarten(TFahrstrasse& route, TZugDaten& d)
{
    THaltestelle* s = daten().HaltestelleVonId(route.StartHaltestelleID);
    TZug* zug = zugVon(d);
    // Everything the route needs is there, and the check still passes, before anything is
    // reserved: time may have passed since the caller checked.
    const bool zugImStart = s != nullptr && s->HaltestelleElement != nullptr && s->HaltestelleElement->Zug == zug;
    // The check is run again here, because time may have passed since the caller checked and
    // another route may now hold an element.
    if (!zugImStart || zug == nullptr || !FahrstrasseCheck(route).isEmpty()) {
        return false;
    }
    // The previous active route is kept so that a refused reservation leaves the station exactly
    // as it was.
    TFahrstrasse* vorher = s->AktiveFahrstrasse;
    s->AktiveFahrstrasse = &route;
    // Set before reserving, because FahrstrasseReservieren builds the command lists from the
    // current driving data.
    route.AktuelleZugDaten = &d;
    if (!FahrstrasseReservieren(route)) {
        s->AktiveFahrstrasse = vorher;
        route.AktuelleZugDaten = nullptr;
        return false;
    }
    s->HaltestelleBelegt = true;
    zug->ZugStatus = ZugZustand::Reserviert;
    ZugverfolgungAktualisieren(*zug);
    // If setzen fails, FahrstrasseSetzen finds the route still reserved and runs zuruecknehmen,
    // which clears the station, the train and the reservation, so nothing is left to undo here.
    if (!FahrstrasseSetzen(route, false)) {
        return false; // taken back by FahrstrasseSetzen
    }
    // setzen has already marked the train as under way; the start station and route ids recorded
    // here let train tracking show which route it runs.
    zug->ZugStatus = ZugZustand::Unterwegs;
    zug->ZugStartHaltestelleID = s->HaltestelleID;
    zug->ZugFahrstrasseID = route.FahrstrasseID;
    ZugverfolgungAktualisieren(*zug);
    return true;
}

bool FahrstrassenStellwerk::FahrstrasseSetzen(TFahrstrasse& route, bool ohneSound)
{
    if (setzen(route, ohneSound)) {
        return true;
    }
    // Only a route still reserved is taken back; a route in any other state is left as it is.
    if (route.FahrstrasseStatus == FahrstrassenZustand::Reserviert) {
        // A reserved route that cannot be set would block its elements for good.
        zuruecknehmen(route);
    }
    return false;
}

// Sets the route: the target is announced, the sounds play and the switching chain starts. The
// train departs only when the chain has switched the last accessory of the route and the wait
// after it is over (`abfahren`).
bool FahrstrassenStellwerk::setzen(TFahrstrasse& route, bool ohneSound)
{
    THaltestelle* s = daten().HaltestelleVonId(route.StartHaltestelleID);
    THaltestelle* z = daten().HaltestelleVonId(route.ZielHaltestelleID);
    TZug* zug = s != nullptr && s->HaltestelleElement != nullptr ? s->HaltestelleElement->Zug : nullptr;
    // Only a reserved route is set, so a route already being run cannot start a second chain.
    if (s == nullptr || z == nullptr || zug == nullptr || route.FahrstrasseStatus != FahrstrassenZustand::Reserviert) {
        return false;
    }
    logbuch(QStringLiteral("Fahrstrasse von ") + s->HaltestelleName + QStringLiteral(" nach ") + z->HaltestelleName
                + QStringLiteral(" Zug : ") + zug->ZugName + zug->ECOSID,
            TLogBuch::ArtNormal);
    s->HaltestelleBelegt = true;
    s->HaltestelleStatus = HaltestellenBetrieb::Abgefahren;
    zug->ZugZielHaltestelleID = route.ZielHaltestelleID;
    zug->ZugStatus = ZugZustand::Unterwegs;
    ZugverfolgungAktualisieren(*zug);
    zielAnkuendigen(route, *z, *zug);
    if (!ohneSound) {
        abfahrtSoundsSpielen(route);
    }
    // Befahren is set before the chain starts; magnetArtikelSchalten and abfahren check it at
    // every step, so a cancel between steps stops the chain.
    route.FahrstrasseStatus = FahrstrassenZustand::Befahren;
    // The ids, the train number and the groups are captured by value; each step finds the route
    // again by its ids, so a route removed meanwhile ends the chain instead of being touched.
    const int sId = route.StartHaltestelleID;
    const int fId = route.FahrstrasseID;
    const int zugNr = zug->ZugNr;
    const QStringList gruppen = magnetArtikelGruppen(route);
    // Passes the route's tag and, as continuation, magnetArtikelSchalten with the captured ids and
    // the full list of groups.
    TThreatMagnetArtCheck::Starten(scheduler_, bild_, daten_, logBuch_, {sId, fId, zugNr}, tag(route),
                                   [this, sId, fId, zugNr, gruppen] { magnetArtikelSchalten(sId, fId, zugNr, gruppen); });
    return true;
}

// The route's own accessories ("aaa-p" groups) after its turnouts, `WartezeitzwischenMagnetArt`
// apart, then the departure.
void FahrstrassenStellwerk::magnetArtikelSchalten(int sId, int fId, int zugNr, QStringList gruppen)
{
    const TFahrstrasse* r = route(sId, fId);
    // Each step ends the chain if the route is gone, no longer run, or held.
    if (r == nullptr || r->FahrstrasseStatus != FahrstrassenZustand::Befahren || r->FahrstrasseAngehalten) {
        return;
    }
    if (gruppen.isEmpty()) {
        abfahren(sId, fId, zugNr);
        return;
    }
    // The first group is switched now and the rest go on in the next step's own copy, so the list
    // shrinks by one group per step until it is empty and the train departs.
    const QString gruppe = gruppen.takeFirst();
    // magnetArtikelGruppen kept only groups whose address and position parse, so both reads have a
    // value; contact 0 makes the command run at once. "012-1" gives address 12, position 1.
    ausfuehrenOderMelden(befehl(*r, BefehlKlasse::MagnetArtikel, *feld(gruppe, 5, 5), 0, 0, 0, *feld(gruppe, 1, 3)));
    // The next group follows after WartezeitzwischenMagnetArt on the route's tag, so a cancel of
    // the route removes it.
    scheduler_.after(settings_.WartezeitzwischenMagnetArt, tag(*r),
                     [this, sId, fId, zugNr, gruppen] { magnetArtikelSchalten(sId, fId, zugNr, gruppen); });
}

// Everything is switched: the exit signal turns green, the commands of the run are queued and
// the departure commands start the train; the watchdog starts.
void FahrstrassenStellwerk::abfahren(int sId, int fId, int zugNr)
{
    TFahrstrasse* r = route(sId, fId);
    THaltestelle* s = daten().HaltestelleVonId(sId);
    if (r == nullptr || s == nullptr || r->FahrstrasseStatus != FahrstrassenZustand::Befahren || r->FahrstrasseAngehalten) {
        return;
    }
    // The switchings that apply to every train are queued before the run starts, so they wait for
    // their contacts.
    folgeschaltungenEinreihen(*r);
    // The exit signal goes back to red when the train reaches the route's second contact slot.
    steuerung_.AddFahrstrassenBefehl(befehl(*r, BefehlKlasse::StartSignaleRot, 0, 0, 0, r->FahrstrasseKontakte[2], 0));
    if (TGleisBildElement* e = s->HaltestelleElement) {
        // Direction 1 departs to the right, any other direction to the left, the same sides
        // FahrstrasseReservieren chose.
        if (s->HaltestelleRichtung == 1) {
            e->SetSignalRechts(1);
        } else {
            e->SetSignalLinks(1);
        }
    }
    for (const TFahrstrassenBefehl& b : r->FahrBefehle) {
        steuerung_.AddFahrstrassenBefehl(b);
    }
    zwischensignaleEinreihen(*r);
    kontakteSimulieren(*r);
    // The watchdog runs from the latest start of this train. With a start delay of 3000 and
    // FahrstrasseZeitlimit 30 it is set to 3000 + 30000 = 33000; a limit below 10 counts as 10 and
    // one above 999 as 999.
    int startVerzoegerung = 0;
    for (const TFahrstrassenBefehl& b : r->AbfahrtBefehle) {
        if (b.ZugOderMag == BefehlKlasse::Lok && b.BefehlAuswahl == 1 && b.Addresse == zugNr) {
            startVerzoegerung = std::max(startVerzoegerung, b.WarteZeit);
        }
    }
    abfahrtBefehleAusfuehren(*r);
    waechterStarten(*r, startVerzoegerung + 1000 * std::clamp(settings_.FahrstrasseZeitlimit, 10, 999));
}

void FahrstrassenStellwerk::zielAnkuendigen(const TFahrstrasse& route, THaltestelle& z, const TZug& zug)
{
    // The target counts as occupied from departure on, not only at arrival.
    z.HaltestelleBelegt = true;
    TGleisBildElement* e = z.HaltestelleElement;
    if (e == nullptr) {
        return;
    }
    e->ErwarteterZug = zug.ZugName;
    e->DurchfahrenderZug.clear();
    const auto& elemente = route.FahrstrasseElemente;
    // The arrival direction comes from the last two elements; with fewer than two elements the
    // display keeps its previous value.
    if (elemente.size() >= 2) {
        e->AnkunftRichtung = Richtungscode(elemente[elemente.size() - 2], elemente.back());
    }
    e->geaendert();
}

void FahrstrassenStellwerk::abfahrtSoundsSpielen(const TFahrstrasse& route)
{
    // Only the sound commands play here, the value field being the sound place;
    // abfahrtBefehleAusfuehren passes them over so that they do not sound twice.
    for (const TFahrstrassenBefehl& b : route.AbfahrtBefehle) {
        if (b.ZugOderMag != BefehlKlasse::Sound) {
            continue;
        }
        const QString pfad = soundPfad(b.BefehlText);
        if (!pfad.isEmpty()) {
            sound_->PlaySound(pfad, b.Speed);
        }
    }
}

// A sound file as stored: an existing path, or a file name (a Windows path is reduced to it) in
// the sound folder `Projekte/sound`. Empty when there is no such file.
QString FahrstrassenStellwerk::soundPfad(const QString& datei) const
{
    if (datei.isEmpty()) {
        return {};
    }
    // A stored path is used as it is only when it has no backslash, is absolute and names an
    // existing file.
    if (!datei.contains(u'\\') && QFileInfo(datei).isAbsolute() && QFileInfo(datei).isFile()) {
        return datei;
    }
    // Only the last path part is kept, after a backslash and then after a slash: "C:\x\ansage.wav"
    // gives "ansage.wav".
    const QString name = datei.section(u'\\', -1).section(u'/', -1);
    const QString pfad = FindFileNoCase(projekt_.programFolder + QStringLiteral("Projekte/sound"), name);
    // A name not found in the sound folder gives the empty string, and nothing plays.
    return QFileInfo(pfad).isFile() ? pfad : QString();
}

// The route's switchings for every train at their contacts: the entries "ccc-ddddd-aaa--p".
// Unreadable entries are left out.
void FahrstrassenStellwerk::folgeschaltungenEinreihen(const TFahrstrasse& route)
{
    for (const QString& eintrag : route.FahrstrassenFurAlleZugeStringlist) {
        // Columns: contact 1..3, wait 5..9, address 11..13, position 16. "015-00500-012--1" gives
        // contact 15, wait 500, address 12, position 1.
        const auto kontakt = feld(eintrag, 1, 3);
        const auto warte = feld(eintrag, 5, 9);
        const auto adresse = feld(eintrag, 11, 13);
        const auto stellung = feld(eintrag, 16, 16);
        if (kontakt && warte && adresse && stellung) {
            steuerung_.AddFahrstrassenBefehl(befehl(route, BefehlKlasse::MagnetArtikel, *stellung, 0, *warte, *kontakt, *adresse));
        }
    }
}

// The groups "aaa-p" of `FahrstrasseMagnetArtikel` that name an accessory; unreadable ones are
// left out.
QStringList FahrstrassenStellwerk::magnetArtikelGruppen(const TFahrstrasse& route) const
{
    QStringList gruppen;
    for (const QString& gruppe : route.FahrstrasseMagnetArtikel.split(u'/')) {
        // Groups are separated by "/" and address "000" is dropped. "012-1/000-0/abc-1" keeps only
        // "012-1", since "abc" is not a number.
        if (Columns(gruppe, 1, 3) != QStringLiteral("000") && feld(gruppe, 1, 3) && feld(gruppe, 5, 5)) {
            gruppen << gruppe;
        }
    }
    return gruppen;
}

// Departure commands: at once, or after their delay on the route's tag.
void FahrstrassenStellwerk::abfahrtBefehleAusfuehren(const TFahrstrasse& route)
{
    for (const TFahrstrassenBefehl& b : route.AbfahrtBefehle) {
        // Sounds were already played by setzen, unless it ran without sound.
        if (b.ZugOderMag == BefehlKlasse::Sound) {
            continue;
        }
        // Delayed train commands go to ThreatZugStarten with their text; other delayed commands
        // are scheduled on the route's tag so a cancel removes them; commands without a wait run
        // now.
        if (b.WarteZeit > 0 && b.ZugOderMag == BefehlKlasse::Lok) {
            steuerung_.ThreatZugStarten(b, b.BefehlText);
        } else if (b.WarteZeit > 0) {
            scheduler_.after(b.WarteZeit, tag(route), [this, b] { ausfuehrenOderMelden(b); });
        } else {
            ausfuehrenOderMelden(b);
        }
    }
}

void FahrstrassenStellwerk::ausfuehrenOderMelden(const TFahrstrassenBefehl& b)
{
    // A failed command is only written to the log book; it is not retried.
    if (!steuerung_.ExeFahrstrassenBefehl(b)) {
        logbuch(QStringLiteral("Befehl (") + steuerung_.BefehlBeschreibung(b) + QStringLiteral(" nicht ausgeführt) "), TLogBuch::ArtFehler);
    }
}

// Signals and stations inside the route go back to red at the contact after them.
void FahrstrassenStellwerk::zwischensignaleEinreihen(const TFahrstrasse& route)
{
    const auto& elemente = route.FahrstrasseElemente;
    // Only the elements between the first and the last are looked at; the start and target
    // displays are handled by the exit-signal command and the arrival.
    for (std::size_t i = 1; i + 1 < elemente.size(); ++i) {
        const TGleisBildElement* g = element(elemente[i]);
        if (g == nullptr) {
            continue;
        }
        // The signal goes red at the contact that follows the element's own one; an element
        // without a contact gets contact 0.
        const int folgend = FolgenderKontakt(route, g->GleisKontaktNr);
        if (IstSignal(g->GleisBildNr)) {
            steuerung_.AddFahrstrassenBefehl(befehl(route, BefehlKlasse::MagnetArtikel, 3, 0, 0, folgend, g->MagnetArtNr));
        } else if (g->istLokAnzeige() && elemente[i].ElementModus == 1) {
            steuerung_.AddFahrstrassenBefehl(befehl(route, BefehlKlasse::SignaleRot, g->HaltestelleNr, 0, 0, folgend, 0));
        }
    }
}

void FahrstrassenStellwerk::kontakteSimulieren(const TFahrstrasse& route)
{
    if (!diagnose_.SimulationAn()) {
        return;
    }
    // Simulation triggers every set contact from slot 2 on; the start contact is left out, as the
    // train already occupies it.
    for (int i = 2; i <= FahrstrasseKontaktSlots; ++i) {
        if (route.FahrstrasseKontakte[i] != 0) {
            diagnose_.SimulationKontakt(route.FahrstrasseKontakte[i]);
        }
    }
}

// ---- arrival, release, cancel ------------------------------------------------------------------------

void FahrstrassenStellwerk::ZugIstAngekommen(TFahrstrasse& route)
{
    THaltestelle* z = daten().HaltestelleVonId(route.ZielHaltestelleID);
    if (z == nullptr) {
        return;
    }
    // The target's wait starts now; FahrstrasseCheck refuses any route from this station until
    // WartezeitVorbei is set again.
    z->WartezeitVorbei = false;
    z->HaltestelleStatus = HaltestellenBetrieb::Ankunft;
    route.FahrstrasseZugAngekommen = true;
    // The watchdog stops, since no next contact is expected any more.
    scheduler_.cancel(WaechterTag(route));
    // What is left of the run (a braking contact never seen, a switching on the way) must not
    // act on the standing train or on the next one.
    steuerung_.DeleteFahrstrasse(route.StartHaltestelleID, route.FahrstrasseID);
    for (const TFahrstrassenBefehl& b : route.AnkunftBefehle) {
        steuerung_.AddFahrstrassenBefehl(b);
    }
    const TZug* zug = route.AktuelleZugDaten != nullptr ? zugVon(*route.AktuelleZugDaten) : nullptr;
    // With AlleLokfunktionenausschalten set, a train arriving in a station of type
    // "Schattenbahnhof" gets a train command with selection 6 and no contact.
    if (settings_.AlleLokfunktionenausschalten && z->HaltestelleArt == QStringLiteral("Schattenbahnhof") && zug != nullptr) {
        steuerung_.AddFahrstrassenBefehl(befehl(route, BefehlKlasse::Lok, 6, 0, 0, 0, zug->ZugNr));
    }
    THaltestelle* s = daten().HaltestelleVonId(route.StartHaltestelleID);
    if (s == nullptr) {
        return;
    }
    // The start station is free again and at rest.
    s->HaltestelleBelegt = false;
    s->HaltestelleStatus = HaltestellenBetrieb::Ruhe;
    // This clean-up command is queued last, behind the arrival commands.
    steuerung_.AddFahrstrassenBefehl(befehl(route, BefehlKlasse::Aufraeumen, 0, 0, 0, 0, 0, QStringLiteral("Alle Restlichen Befehle loesschen")));
}

// The display's signals and offers are reset and the held mark cleared; the station goes back to
// rest whatever its previous status.
void FahrstrassenStellwerk::haltestelleFreigeben(THaltestelle& s)
{
    if (TGleisBildElement* e = s.HaltestelleElement) {
        signaleZuruecksetzen(*e);
        e->ZugAngehalten = false;
        e->geaendert();
    }
    s.HaltestelleStatus = HaltestellenBetrieb::Ruhe;
}

// The target station of a route whose train did not arrive is as before the route: free, not
// announced, its buttons plain signals again.
void FahrstrassenStellwerk::zielZuruecksetzen(const TFahrstrasse& route)
{
    for (THaltestelle* z : stationen(route.ZielHaltestelleID)) {
        TGleisBildElement* e = z->HaltestelleElement;
        // A station with a train standing in it is left exactly as it is.
        if (e != nullptr && e->Zug != nullptr) {
            continue; // a train stands there: the station is its
        }
        z->HaltestelleBelegt = false;
        // Only an announced arrival goes back to rest; any other status stays.
        if (z->HaltestelleStatus == HaltestellenBetrieb::Ankunft) {
            z->HaltestelleStatus = HaltestellenBetrieb::Ruhe;
        }
        if (e != nullptr) {
            e->ErwarteterZug.clear();
            e->ImageLinks.Hint = kSignal;
            e->ImageRechts.Hint = kSignal;
            e->geaendert();
        }
    }
}

void FahrstrassenStellwerk::FahrstrasseFreigeben(TFahrstrasse& route)
{
    // Read before it is cleared below, because it decides whether the target is reset too.
    const bool angekommen = route.FahrstrasseZugAngekommen;
    scheduler_.cancel(WaechterTag(route));
    route.FahrstrasseStatus = FahrstrassenZustand::Frei;
    route.FahrstrasseAngehalten = false;
    route.FahrstrasseZugAngekommen = false;
    for (THaltestelle* s : stationen(route.StartHaltestelleID)) {
        haltestelleFreigeben(*s);
        // Only a route that is still the station's active one is forgotten; a station that took
        // another route meanwhile keeps it.
        if (!angekommen && s->AktiveFahrstrasse == &route) {
            // A reservation given up: the train stays, the station forgets the route.
            s->AktiveFahrstrasse = nullptr;
            s->HaltestelleBelegt = false;
        }
    }
    for (THaltestelle* z : stationen(route.ZielHaltestelleID)) {
        if (TGleisBildElement* e = z->HaltestelleElement) {
            (z->HaltestelleRichtung == 0 ? e->ImageLinks : e->ImageRechts).Hint = kSignal;
        }
    }
    if (!angekommen) {
        zielZuruecksetzen(route);
    }
    // The signals on the way stay as they are here; only FahrstrasseLoeschen turns them red.
    routenElementeLeeren(route, false);
    // The reservation goes before the mark, so at no time is an element owned without showing it.
    reservierungAufheben(route);
    FahrstrasseAnzeigen(route, false);
}

// Elements 1 .. count-1 lose the train texts and the route's lock; with `zwischensignaleRot`
// the stations passed through also get their signals back to red.
void FahrstrassenStellwerk::routenElementeLeeren(const TFahrstrasse& route, bool zwischensignaleRot)
{
    const auto& elemente = route.FahrstrasseElemente;
    // The first element, the start display, keeps its texts; only elements after it are cleared.
    for (std::size_t i = 1; i < elemente.size(); ++i) {
        TGleisBildElement* g = element(elemente[i]);
        if (g == nullptr) {
            continue;
        }
        // Only a station display on the way (not the last element) that still shows a passing
        // train gets both signals red.
        if (zwischensignaleRot && i + 1 < elemente.size() && g->istLokAnzeige() && !g->DurchfahrenderZug.isEmpty()) {
            g->SetSignalLinks(0);
            g->SetSignalRechts(0);
        }
        g->ErwarteterZug.clear();
        g->DurchfahrenderZug.clear();
        g->FahrstrasseBelegt = {};
        g->geaendert();
    }
}

TZug* FahrstrassenStellwerk::laufenderZug(const TFahrstrasse& route, const THaltestelle& s) const
{
    // The train of the current driving data wins; otherwise it is the train standing in the start
    // station.
    if (route.AktuelleZugDaten != nullptr) {
        if (TZug* zug = zugVon(*route.AktuelleZugDaten)) {
            return zug;
        }
    }
    return s.HaltestelleElement != nullptr ? s.HaltestelleElement->Zug : nullptr;
}

void FahrstrassenStellwerk::FahrstrasseLoeschen(TFahrstrasse& route)
{
    THaltestelle* s = daten().HaltestelleVonId(route.StartHaltestelleID);
    if (s == nullptr) {
        return;
    }
    // Both are read before the status is reset below: a moving train is stopped, and any reserved
    // or running route frees its train.
    const bool lief = route.FahrstrasseStatus == FahrstrassenZustand::Befahren;
    const bool aktiv = route.FahrstrasseStatus != FahrstrassenZustand::Frei;
    // Both the route's steps and its watchdog go.
    scheduler_.cancel(tag(route));
    scheduler_.cancel(WaechterTag(route));
    s->HaltestelleBelegt = false;
    routenElementeLeeren(route, true);
    if (s->AktiveFahrstrasse == &route) {
        s->AktiveFahrstrasse = nullptr;
    }
    haltestelleFreigeben(*s);
    // A free route has no train to reset; for a reserved one the train was not moving, so it is
    // not stopped.
    if (TZug* zug = aktiv ? laufenderZug(route, *s) : nullptr) {
        if (lief) {
            zug->Set_Speed(0);
        }
        zug->AutomaticAktivSetzen(false);
        zug->ZugStatus = ZugZustand::Keiner;
        ZugverfolgungAktualisieren(*zug);
        // The count of active trains is taken again after this train stopped being automatic.
        steuerung_.AktivZaehlen();
    }
    zielZuruecksetzen(route);
    steuerung_.DeleteFahrstrasse(route.StartHaltestelleID, route.FahrstrasseID);
    // Elements of the turnout list lose the route's lock as well, even if they are not in the
    // element list.
    for (const FahrstrasseElement& w : route.FahrstrasseWeichenListe) {
        if (TGleisBildElement* g = element(w)) {
            g->FahrstrasseBelegt = {};
        }
    }
    // The status is set to free before the reservation is lifted, so that nothing still treats the
    // route as owning elements.
    route.FahrstrasseStatus = FahrstrassenZustand::Frei;
    route.FahrstrasseAngehalten = false;
    route.FahrstrasseZugAngekommen = false;
    reservierungAufheben(route);
    FahrstrasseAnzeigen(route, false);
}

// Something failed after the route was reserved: everything it set is taken back.
void FahrstrassenStellwerk::zuruecknehmen(TFahrstrasse& route)
{
    // Cancelling does everything this takes back: steps, queued commands, station, train, target
    // and reservation.
    FahrstrasseLoeschen(route);
}

// ---- holding a route: the watchdog and the lost link ---------------------------------------------

TFahrstrasse* FahrstrassenStellwerk::route(int sId, int fId) const
{
    const THaltestelle* s = daten().HaltestelleVonId(sId);
    // Null when either id is no longer known; every delayed step finds its route through this
    // lookup and stops on null.
    return s != nullptr ? s->FahrstrasseVonId(fId) : nullptr;
}

QString FahrstrassenStellwerk::WaechterTag(const TFahrstrasse& route) const
{
    // A separate key from tag(route), so rearming the watchdog never cancels route steps and
    // cancelling those steps leaves the watchdog alone.
    return steuerung_.FahrstrassenTag(route.StartHaltestelleID, route.FahrstrasseID, QStringLiteral("Waechter"));
}

void FahrstrassenStellwerk::waechterStarten(const TFahrstrasse& route, int ms)
{
    const QString t = WaechterTag(route);
    // The previous watchdog is cancelled first, so a route has at most one pending timeout.
    scheduler_.cancel(t);
    const int sId = route.StartHaltestelleID;
    const int fId = route.FahrstrasseID;
    scheduler_.after(ms, t, [this, sId, fId] { waechterAbgelaufen(sId, fId); });
}

void FahrstrassenStellwerk::KontaktErreicht(const TFahrstrassenBefehl& b)
{
    TFahrstrasse* r = route(b.BefehlHaltestelleID, b.BefehlFahrstrasseID);
    if (r == nullptr || r->FahrstrasseStatus != FahrstrassenZustand::Befahren || r->FahrstrasseAngehalten) {
        return;
    }
    // At the target no further contact is expected, so the watchdog stops instead of being
    // rearmed.
    if (b.BefehlText == QStringLiteral("Ziel") || b.BefehlText == QStringLiteral("Nachste")) {
        scheduler_.cancel(WaechterTag(*r)); // the train is at its target
    } else {
        // Every other contact rearms the full limit, this time without the start delay.
        waechterStarten(*r, 1000 * std::clamp(settings_.FahrstrasseZeitlimit, 10, 999));
    }
}

// The next contact did not come in time: a dead contact, a stalled or derailed train, a contact
// wired to another number. The train must not run on blind.
void FahrstrassenStellwerk::waechterAbgelaufen(int sId, int fId)
{
    TFahrstrasse* r = route(sId, fId);
    // Contact 0 means no contact is pending, and the timeout is then ignored.
    const int kontakt = steuerung_.NaechsterKontakt(sId, fId);
    if (r == nullptr || r->FahrstrasseStatus != FahrstrassenZustand::Befahren || r->FahrstrasseAngehalten || kontakt == 0) {
        return;
    }
    // The train is read before the route is held, for the message.
    const TZug* zug = r->AktuelleZugDaten != nullptr ? zugVon(*r->AktuelleZugDaten) : nullptr;
    FahrstrasseAnhalten(*r, true);
    const QString text = QStringLiteral("Zug ") + (zug != nullptr ? zug->ZugName : QString()) + QStringLiteral(": Kontakt ")
        + zahl(kontakt) + QStringLiteral(" nicht erreicht - Zug angehalten");
    logbuch(text, TLogBuch::ArtFehler);
    DiagnoseZeile(text, 0);
}

// The route keeps its status and reservation; only its pending steps, its watchdog and its queued
// commands go, and every later step sees the hold flag.
void FahrstrassenStellwerk::FahrstrasseAnhalten(TFahrstrasse& route, bool stoppen)
{
    scheduler_.cancel(tag(route));
    scheduler_.cancel(WaechterTag(route));
    steuerung_.DeleteFahrstrasse(route.StartHaltestelleID, route.FahrstrasseID);
    route.FahrstrasseAngehalten = true;
    THaltestelle* s = daten().HaltestelleVonId(route.StartHaltestelleID);
    TZug* zug = route.AktuelleZugDaten != nullptr ? zugVon(*route.AktuelleZugDaten) : nullptr;
    if (zug == nullptr && s != nullptr) {
        zug = laufenderZug(route, *s);
    }
    if (zug != nullptr) {
        // A held route stops its train; without stopping (link lost) the speed is only marked
        // unknown, because no command can reach the train.
        if (stoppen) {
            zug->Set_Speed(0);
        } else {
            zug->SpeedUnbekannt();
        }
        zug->AutomaticAktivSetzen(false);
        ZugverfolgungAktualisieren(*zug);
        steuerung_.AktivZaehlen();
    }
    // The start display shows the route as held.
    if (TGleisBildElement* e = s != nullptr ? s->HaltestelleElement : nullptr) {
        e->ZugAngehalten = true;
        e->geaendert();
    }
}

int FahrstrassenStellwerk::VerbindungVerloren()
{
    // Directions are recorded only at the first call of a loss; repeated calls keep the first
    // record.
    if (!verbindungVerloren_) {
        // What the station knows of each train's direction: a turn while the link is down (the
        // wait in a station ends) does not reach it.
        verbindungVerloren_ = true;
        for (const auto& zug : daten().ZugListe) {
            richtungBeiVerlust_[zug->ZugNr] = zug->ZugRichtung;
        }
    }
    int n = 0;
    for (const auto& s : daten().HaltestellenListe) {
        for (const auto& r : s->HaltestelleFahrstrassen) {
            // Only routes being run, not held and not arrived are held.
            if (r->FahrstrasseStatus != FahrstrassenZustand::Befahren || r->FahrstrasseAngehalten || r->FahrstrasseZugAngekommen) {
                continue;
            }
            const TZug* zug = r->AktuelleZugDaten != nullptr ? zugVon(*r->AktuelleZugDaten) : nullptr;
            FahrstrasseAnhalten(*r, false);
            if (zug != nullptr) {
                gehalteneZuege_.push_back(zug->ZugNr);
            }
            // Routes are counted even without a train, so the count can exceed the trains
            // remembered.
            ++n;
        }
    }
    return n;
}

int FahrstrassenStellwerk::VerbindungWiederhergestellt()
{
    // The list is emptied in the same step, so a second call stops nothing and returns 0.
    const std::vector<int> zuege = std::exchange(gehalteneZuege_, {});
    for (int nr : zuege) {
        if (TZug* zug = daten().ZugVonNr(nr)) {
            zug->SpeedUnbekannt();
            // The speed is marked unknown first, so the following speed 0 is sent rather than
            // taken as already set.
            zug->Set_Speed(0);
        }
    }
    // A train that turned while the link was down: the station gets its direction now, or the
    // train would leave the wrong way.
    for (const auto& [nr, richtung] : std::exchange(richtungBeiVerlust_, {})) {
        TZug* zug = daten().ZugVonNr(nr);
        // Deleted trains are skipped; a changed direction is sent again by setting the train's own
        // current direction.
        if (zug != nullptr && !zug->ZugGeloescht && zug->ZugRichtung != richtung) {
            zug->Set_Richtung(zug->ZugRichtung);
        }
    }
    verbindungVerloren_ = false;
    // The number of trains stopped, not of routes held.
    return static_cast<int>(zuege.size());
}

bool FahrstrassenStellwerk::FahrstrasseIstGesetzt(const TFahrstrasse& route, int kontakt) const
{
    // True when every element on the plan shows the route's position, none is occupied except at
    // `kontakt`, and none carries a route mark; missing cells are skipped.
    for (const FahrstrasseElement& e : route.FahrstrasseElemente) {
        const TGleisBildElement* g = element(e);
        if (g == nullptr) {
            continue;
        }
        // Elements above picture number 61 that are not station displays count as settable and
        // must match the position.
        const bool stellbar = g->GleisBildNr > 61 && !g->istLokAnzeige();
        if ((stellbar && g->Stellung != e.StellungSetzen) || (g->GleiskontaktBesetzt && g->GleisKontaktNr != kontakt)
            || g->InFahrstrasse) {
            return false;
        }
    }
    return true;
}

// ---- exit-signal buttons and drive-to ------------------------------------------------------------------

void FahrstrassenStellwerk::signalUmschalten(TGleisBildElement& display, bool links)
{
    if (links) {
        // 0 becomes 1, any other value 0.
        display.SetSignalLinks(display.SignalLinks != 0 ? 0 : 1);
    } else {
        display.SetSignalRechts(display.SignalRechts != 0 ? 0 : 1);
    }
}

// The offered route cannot run: the signal goes back, the offer is dropped, the user is told.
void FahrstrassenStellwerk::offerteVerwerfen(TGleisBildElement& display, bool links, const QString& meldung)
{
    // The caller toggled the signal already; this toggles it back.
    signalUmschalten(display, links);
    display.FahrstrasseLinks = {};
    display.FahrstrasseRechts = {};
    (links ? display.ImageLinks : display.ImageRechts).Hint = kSignal;
    display.geaendert();
    dialogs_.information(meldung);
}

void FahrstrassenStellwerk::SignalMitFahrstrasse(TGleisBildElement& display, bool links)
{
    THaltestelle* s = daten().HaltestelleVonId(display.HaltestelleNr);
    if (s == nullptr) {
        return;
    }
    FahrstrassenVerweis& verweis = links ? display.FahrstrasseLinks : display.FahrstrasseRechts;
    SignalTaste& taste = links ? display.ImageLinks : display.ImageRechts;
    // An offered route: it is looked up again by its ids, checked, and started for the display's
    // train.
    if (verweis.gesetzt()) {
        const THaltestelle* start = daten().HaltestelleVonId(verweis.HaltestelleID);
        TFahrstrasse* route = start != nullptr ? start->FahrstrasseVonId(verweis.FahrstrasseID) : nullptr;
        if (route == nullptr) {
            offerteVerwerfen(display, links, QStringLiteral("Die angebotene Fahrstraße gibt es nicht mehr !!"));
            return;
        }
        if (!FahrstrasseCheck(*route).isEmpty()) {
            offerteVerwerfen(display, links, route->FahrstrasseName + QStringLiteral(" ist nicht mehr frei !!"));
            return;
        }
        TZugDaten* d = display.Zug != nullptr ? ZugDatenFur(*route, *display.Zug) : nullptr;
        if (d == nullptr) {
            offerteVerwerfen(display, links, route->FahrstrasseName + QStringLiteral(" ist für diesen Zug nicht aktiv !!"));
            return;
        }
        // The user's toggle is undone; abfahren turns the exit signal green when the route
        // departs.
        signalUmschalten(display, links);
        FahrstrasseStarten(*route, *d);
        taste.Hint = QStringLiteral("Fahrstraße gesetzt");
        verweis = {};
        return;
    }
    // Without an offer this is drive-to selection: the station's reserved active route is set for
    // the train standing there.
    TFahrstrasse* route = s->AktiveFahrstrasse;
    TZug* zug = display.Zug;
    if (route == nullptr || route->FahrstrasseStatus != FahrstrassenZustand::Reserviert || zug == nullptr || !FahrstrasseSetzen(*route, false)) {
        return;
    }
    taste.Hint = QStringLiteral("Fahrstraße gesetzt");
    zug->ZugStatus = ZugZustand::Unterwegs;
    zug->ZugStartHaltestelleID = s->HaltestelleID;
    zug->ZugFahrstrasseID = route->FahrstrasseID;
    ZugverfolgungAktualisieren(*zug);
}

bool FahrstrassenStellwerk::FahrzielAnfahren(TGleisBildElement& start, TZug* zug, TGleisBildElement& ziel)
{
    THaltestelle* s = daten().HaltestelleVonId(start.HaltestelleNr);
    if (s == nullptr || zug == nullptr) {
        return false;
    }
    for (const auto& route : s->HaltestelleFahrstrassen) {
        // Only routes to the wanted station, shown, in the station's direction and passing the
        // check are tried, in list order.
        if (route->ZielHaltestelleID != ziel.HaltestelleNr || route->FahrstrasseAusblenden
            || route->FahrstrasseRichtung != s->HaltestelleRichtung || !FahrstrasseCheck(*route).isEmpty()) {
            continue;
        }
        TZugDaten* d = ZugDatenFur(*route, *zug);
        if (d == nullptr) {
            continue;
        }
        // Set before reserving, because the reservation builds the command lists from
        // AktuelleZugDaten; both are undone when the reservation is refused.
        s->AktiveFahrstrasse = route.get();
        route->AktuelleZugDaten = d;
        if (!FahrstrasseReservieren(*route)) {
            s->AktiveFahrstrasse = nullptr;
            route->AktuelleZugDaten = nullptr;
            // A refused reservation moves on to the next route.
            continue;
        }
        zug->ZugStatus = ZugZustand::Reserviert;
        ZugverfolgungAktualisieren(*zug);
        return true;
    }
    return false;
}

// ---- what the main window asks of automatic control ------------------------------------------------------

void FahrstrassenStellwerk::ZugverfolgungAktualisieren(TZug& zug, int restWartezeit, const QString& angebot)
{
    // The train is redrawn always, and train tracking is updated only when it is attached.
    zug.Neuzeichnen();
    if (verfolgung_ != nullptr) {
        verfolgung_->ZugAnzeigen(zug, restWartezeit, angebot);
    }
}

void FahrstrassenStellwerk::DeleteFahrstrasse(int haltestelleID, int fahrstrasseID)
{
    // Builds the same keys as tag() and WaechterTag() from the ids, so no route object is needed.
    scheduler_.cancel(steuerung_.FahrstrassenTag(haltestelleID, fahrstrasseID));
    scheduler_.cancel(steuerung_.FahrstrassenTag(haltestelleID, fahrstrasseID, QStringLiteral("Waechter")));
    steuerung_.DeleteFahrstrasse(haltestelleID, fahrstrasseID);
}

void FahrstrassenStellwerk::AutomaticTimerStarten()
{
    steuerung_.AutomaticTimerStarten();
}

void FahrstrassenStellwerk::AutomaticTimerStoppen()
{
    steuerung_.AutomaticTimerStoppen();
}

int FahrstrassenStellwerk::ZugeInAutomaticAktiv() const
{
    // Reads and writes steuerung_'s counter directly; nothing is recounted here.
    return steuerung_.ZugeInAutomaticAktiv;
}

void FahrstrassenStellwerk::ZugeInAutomaticAktivSetzen(int n)
{
    steuerung_.ZugeInAutomaticAktiv = n;
}

void FahrstrassenStellwerk::setAktivAnzeige(std::function<void(int)> anzeige)
{
    // Stored in steuerung_, which calls it whenever it shows the count.
    steuerung_.AktivAnzeige = std::move(anzeige);
}

void FahrstrassenStellwerk::DiagnoseZeile(const QString& zeile, int art)
{
    diagnose_.DiagnoseZeile(zeile, art);
}
