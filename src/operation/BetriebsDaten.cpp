/*
 * Keeps the registries of stations and trains and ties routes, driving data and trains to them.
 * Stations are found by id (searching from the back) or by name, and trains by list index or
 * database number. New routes go through FahrstrasseNeu, which FahrstrasseAnlegen and
 * FahrstrasseUebernehmen build on. A taken-over route gets a driving-data block for each train in
 * ZugListe, with contacts copied from the route; GleisKontakteAnpassen later refreshes those
 * copies from the plan. Trains come from the vehicle database: ZugeAusDatenbank updates or appends
 * them through ZugAktualisieren, marks the missing ones deleted and then reassigns picture
 * indices.
 */
#include "operation/BetriebsDaten.h"

#include "core/MessageBus.h"
#include "core/Dialogs.h"
#include "settings/ProjectSettings.h"
#include "core/TextFields.h"
#include "diagram/GleisBild.h"
#include "vehicles/FahrzeugDatenbank.h"
#include "vehicles/TFahrzeug.h"

#include <algorithm>
#include <set>

BetriebsDaten::BetriebsDaten(MessageBus& bus, Dialogs& dialogs, const ProjectSettings& settings, const TGleisBild& bild,
                             const FahrzeugBilder& bilder)
    : bus_(bus),
      dialogs_(dialogs),
      settings_(settings),
      bild_(bild),
      bilder_(bilder)
{
    // The two auxiliary stations get only a name here; no id is taken from NaechsteHaltestelleID
    // for them.
    DummyNeueFahrstrasseHaltestelle.HaltestelleName = QStringLiteral("DummyNeueFahrstrasseHaltestelle");
    DummyFahrstrasseWeiterHaltestelle.HaltestelleName = QStringLiteral("DummyFahrstrasseWeiterHaltestelle");
}

// Digits are appended to the original name, not to the last candidate: with "Gleis" and "Gleis1"
// taken, the result is "Gleis2", not "Gleis11".
QString BetriebsDaten::FreierFahrstrassenName(const THaltestelle& station, const QString& name)
{
    QString frei = name;
    for (int n = 1; station.FahrstrasseVonName(frei) != nullptr; ++n) {
        frei = name + QString::number(n);
    }
    return frei;
}

TFahrstrasse* BetriebsDaten::FahrstrasseAnlegen(THaltestelle& station, const QString& name)
{
    // The id is one above the highest route id that HoechsteFahrstrasseID reports for the station.
    return FahrstrasseNeu(station, station.HoechsteFahrstrasseID() + 1, FreierFahrstrassenName(station, name));
}

TFahrstrasse* BetriebsDaten::FahrstrasseUebernehmen(THaltestelle& station, const TFahrstrasse& gefunden)
{
    // The route is already appended to the station here; the copy below fills it in place.
    TFahrstrasse* route = FahrstrasseAnlegen(station, gefunden.FahrstrasseName);
    route->FahrstrasseElemente = gefunden.FahrstrasseElemente;
    route->StartHaltestelleID = gefunden.StartHaltestelleID;
    route->ZielHaltestelleID = gefunden.ZielHaltestelleID;
    route->FahrstrasseRichtung = gefunden.FahrstrasseRichtung;
    route->FahrstrasseRichtungZiel = gefunden.FahrstrasseRichtungZiel;
    // The turnout list is rebuilt from the copied elements rather than taken from the found route.
    route->WeichenListeErstellen();
    // Contacts are collected in element order through KontaktAnhaengen, so their order follows the
    // route's elements.
    for (const FahrstrasseElement& e : route->FahrstrasseElemente) {
        route->KontaktAnhaengen(e.GleisKontaktNr);
    }
    // Every entry of ZugListe gets a block, including trains marked deleted. No block is added
    // when the start station id matches no station, because ZugDatenErstellen then returns
    // nullptr.
    for (const auto& zug : ZugListe) {
        ZugDatenErstellen(*route, *zug);
    }
    return route;
}

// The result is owned by the caller and belongs to no station until it is taken over with
// FahrstrasseUebernehmen.
std::unique_ptr<TFahrstrasse> BetriebsDaten::FahrstrasseVerbinden(const THaltestelle& station, const TFahrstrasse& gewaehlt,
                                                                 const TFahrstrasse& weiter) const
{
    auto route = std::make_unique<TFahrstrasse>();
    route->FahrstrasseLeeren();
    route->StartHaltestelleID = gewaehlt.StartHaltestelleID;
    route->FahrstrasseRichtung = gewaehlt.FahrstrasseRichtung;
    route->ZielHaltestelleID = weiter.ZielHaltestelleID;
    route->FahrstrasseRichtungZiel = weiter.FahrstrasseRichtungZiel;
    // The name comes from the continuation's target station, so the joined route is named after
    // where it ends.
    route->FahrstrasseName = SuchFahrstrassenName(station, HaltestelleName(weiter.ZielHaltestelleID));
    route->FahrstrasseAnzeigeName = route->FahrstrasseName;
    route->FahrstrasseElemente = gewaehlt.FahrstrasseElemente;
    // The continuation's first element is dropped. The min keeps begin()+1 from passing end() when
    // the continuation has no elements. Example: 3 chosen elements and 4 continuation elements
    // give 3 + 3 = 6.
    route->FahrstrasseElemente.insert(route->FahrstrasseElemente.end(), weiter.FahrstrasseElemente.begin() + std::min<size_t>(1, weiter.FahrstrasseElemente.size()),
                                      weiter.FahrstrasseElemente.end());
    // Turnouts are concatenated in full; nothing is skipped here.
    route->FahrstrasseWeichenListe = gewaehlt.FahrstrasseWeichenListe;
    route->FahrstrasseWeichenListe.insert(route->FahrstrasseWeichenListe.end(), weiter.FahrstrasseWeichenListe.begin(),
                                          weiter.FahrstrasseWeichenListe.end());
    // The chosen route's contact array is copied whole. Then each of the continuation's slots 1 to
    // FahrstrasseKontaktSlots is offered to KontaktAnhaengen. Slot 0 is never read, since the
    // first contact sits in slot 1 (see ZugDatenErstellen).
    route->FahrstrasseKontakte = gewaehlt.FahrstrasseKontakte;
    for (int slot = 1; slot <= FahrstrasseKontaktSlots; ++slot) {
        route->KontaktAnhaengen(weiter.FahrstrasseKontakte[static_cast<size_t>(slot)]);
    }
    return route;
}

// The loop ends at the first free n, so it always returns. Example: with "Fahrstrasse_Nach_Ost_1"
// taken, it returns "Fahrstrasse_Nach_Ost_2".
QString BetriebsDaten::SuchFahrstrassenName(const THaltestelle& station, const QString& zielName)
{
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Fahrstrasse_Nach_") + zielName + u'_' + QString::number(n);
        if (station.FahrstrasseVonName(name) == nullptr) {
            return name;
        }
    }
}

// A station that is only marked deleted counts as absent here, although HaltestelleVonId still
// finds it.
bool BetriebsDaten::HaltestelleVorhanden(int haltestelleNr) const
{
    const THaltestelle* h = HaltestelleVonId(haltestelleNr);
    return h != nullptr && !h->HaltestelleGeloescht;
}

QString BetriebsDaten::HaltestelleName(int haltestelleNr) const
{
    const THaltestelle* h = HaltestelleVonId(haltestelleNr);
    return h ? h->HaltestelleName : QString();
}

void BetriebsDaten::SetHaltestelleElement(int haltestelleNr, TGleisBildElement* element)
{
    if (THaltestelle* h = HaltestelleVonId(haltestelleNr)) {
        h->HaltestelleElement = element;
    }
}

void BetriebsDaten::ElementEntfernt(const TGleisBildElement& element)
{
    for (const auto& h : HaltestellenListe) {
        if (h->HaltestelleElement == &element) {
            h->HaltestelleElement = nullptr;
        }
    }
}

// The search runs from the back, so when ids repeat, the last station with that id wins.
THaltestelle* BetriebsDaten::HaltestelleVonId(int id) const
{
    for (auto it = HaltestellenListe.rbegin(); it != HaltestellenListe.rend(); ++it) {
        if ((*it)->HaltestelleID == id) {
            return it->get();
        }
    }
    return nullptr;
}

// Unlike the id lookup, this returns the first station with the name.
THaltestelle* BetriebsDaten::HaltestelleVonName(const QString& name) const
{
    for (const auto& h : HaltestellenListe) {
        if (h->HaltestelleName == name) {
            return h.get();
        }
    }
    return nullptr;
}

TZug* BetriebsDaten::ZugVonNr(int zugNr) const
{
    // ZugNr is the index into the append-only ZugListe; a negative or too large number gives
    // nullptr.
    return zugNr >= 0 && zugNr < static_cast<int>(ZugListe.size()) ? ZugListe[zugNr].get() : nullptr;
}

TZug* BetriebsDaten::ZugVonDatenbankNr(int datenbankNr) const
{
    for (const auto& z : ZugListe) {
        if (z->ZugDatanbankNr == datenbankNr) {
            return z.get();
        }
    }
    return nullptr;
}

// A name with a blank shows a message. A name that is already taken fails without any message.
THaltestelle* BetriebsDaten::HaltestelleNeu(const QString& name)
{
    if (name.contains(u' ')) {
        dialogs_.information(QStringLiteral("Haltestelle darf keine Leerzeichen enthalten"));
        return nullptr;
    }
    if (HaltestelleVonName(name) != nullptr) {
        return nullptr;
    }
    auto h = std::make_unique<THaltestelle>();
    // Pre-increment: after HaltestellenLeeren the first new station gets id 1.
    h->HaltestelleID = ++NaechsteHaltestelleID;
    h->HaltestelleName = name;
    HaltestellenListe.push_back(std::move(h));
    return HaltestellenListe.back().get();
}

TFahrstrasse* BetriebsDaten::FahrstrasseNeu(THaltestelle& station, int id, const QString& name)
{
    auto f = std::make_unique<TFahrstrasse>();
    f->FahrstrasseLeeren();
    // With KeineId the id is the route count before appending: a station with 3 routes gives the
    // new one id 3.
    f->FahrstrasseID = id == KeineId ? static_cast<int>(station.HaltestelleFahrstrassen.size()) : id;
    f->FahrstrasseName = name;
    f->FahrstrasseAnzeigeName = name;
    f->FahrstrasseRichtung = 0;
    f->StartHaltestelleID = station.HaltestelleID;
    // VergebeneFahrstrasseID only grows, so it holds the highest id ever given in this station.
    station.VergebeneFahrstrasseID = std::max(station.VergebeneFahrstrasseID, f->FahrstrasseID);
    station.HaltestelleFahrstrassen.push_back(std::move(f));
    return station.HaltestelleFahrstrassen.back().get();
}

TZugDaten* BetriebsDaten::ZugDatenErstellen(TFahrstrasse& route, TZug& zug)
{
    auto d = std::make_unique<TZugDaten>();
    d->Name = QStringLiteral("Zugdaten_") + route.FahrstrasseName + u'_' + QString::number(zug.ZugDatanbankNr);
    d->ZugDatenZug = &zug;
    d->ZugDatenZugID = zug.ZugDatanbankNr;
    d->ZugDatenStarttempo = zug.MaxSpeed;
    // The start contact is slot 1 of the route. Target and release both take the route's last
    // contact.
    d->ZugDatenStartkontakt = route.FahrstrasseKontakte[1];
    d->ZugDatenZielkontakt = route.LetzterKontakt();
    d->ZugDatenFreigabeKontakt = route.LetzterKontakt();
    d->ZugDatenFreigabeBesetzt = true;
    const THaltestelle* start = HaltestelleVonId(route.StartHaltestelleID);
    if (start == nullptr) {
        return nullptr; // a route without start station keeps no driving data
    }
    // The sound location is taken from the route's start station, which is why a route without one
    // keeps no block.
    d->ZugDatenSoundOrt = start->HaltestelleSoundOrt;
    route.ZugDatenListe.push_back(std::move(d));
    return route.ZugDatenListe.back().get();
}

void BetriebsDaten::GleisKontakteAnpassen()
{
    const TGleisBild& bild = bild_;
    for (const auto& h : HaltestellenListe) {
        for (const auto& f : h->HaltestelleFahrstrassen) {
            // The contacts are cleared before they are collected again, so contacts no longer on
            // the plan drop out of the route.
            f->FahrstrasseKontakte.fill(0);
            for (FahrstrasseElement& e : f->FahrstrasseElemente) {
                // When the plan has no cell at the element's position, the element keeps its old
                // contact number, and that number is still appended.
                if (const TGleisBildElement* g = bild.Zelle(e.Spalte, e.Zeile)) {
                    e.GleisKontaktNr = g->GleisKontaktNr;
                }
                f->KontaktAnhaengen(e.GleisKontaktNr);
            }
            // Only the three contact fields of each block are refreshed; the other driving data
            // stays as the user set it.
            for (const auto& d : f->ZugDatenListe) {
                d->ZugDatenStartkontakt = f->FahrstrasseKontakte[1];
                d->ZugDatenZielkontakt = f->LetzterKontakt();
                d->ZugDatenFreigabeKontakt = f->LetzterKontakt();
            }
        }
    }
}

void BetriebsDaten::ZugeInHaltestellenSetzen()
{
    for (const auto& h : HaltestellenListe) {
        if (h->ZugInHaltestelle == KeinZugInHaltestelle || h->HaltestelleElement == nullptr) {
            continue;
        }
        // Columns 1–5, 7–9 and 11–13 of the record, as Columns reads them, hold the train's
        // database number, the train's direction and the station's direction.
        const auto t = ParseInt(Columns(h->ZugInHaltestelle, 1, 5));
        const auto d = ParseInt(Columns(h->ZugInHaltestelle, 7, 9));
        const auto r = ParseInt(Columns(h->ZugInHaltestelle, 11, 13));
        TZug* zug = t ? ZugVonDatenbankNr(*t) : nullptr;
        // A station whose train is unknown or deleted, or whose direction fields do not parse, is
        // skipped and stays empty.
        if (zug == nullptr || zug->ZugGeloescht || !d || !r) {
            continue;
        }
        // Any value other than 1 counts as 0, for both directions.
        zug->ZugRichtung = *d == 1 ? 1 : 0;
        h->HaltestelleElement->ZugZuweisen(zug);
        h->HaltestelleRichtung = *r == 1 ? 1 : 0;
        // The file holds the station's direction (1 = east); the display keeps the travel
        // direction code of the arrival (3 = east, 7 = west), which turning flips.
        h->HaltestelleElement->AnkunftRichtung = h->HaltestelleRichtung == 1 ? 3 : 7;
    }
}

void BetriebsDaten::HaltestellenLeeren()
{
    // Only the stations are cleared; the id counter restarts, so the next HaltestelleNeu gives id
    // 1.
    HaltestellenListe.clear();
    NaechsteHaltestelleID = 0;
}

void BetriebsDaten::ZugAusFahrzeug(TZug& zug, const FahrzeugDaten& f)
{
    zug.ZugDatanbankNr = f.VehicleId;
    zug.Addr = f.Address;
    zug.ECOSID = f.CommandStationId;
    zug.ZugName = f.Name;
    zug.ZugArt = f.TrainSort;
    zug.ZugSorte = f.TrainKind;
    zug.ZugBildDatei = f.PictureFile;
    zug.Protokoll = f.DataFormat;
    zug.Folgeadresse = {f.FollowAddress1, f.FollowAddress2, f.FollowAddress3};
    zug.MaxSpeed = f.MaxSpeed;
    zug.Fahrstufen = f.SpeedSteps;
    zug.ImSchrank = f.InCabinet != 0;
    // The flag strings are joined: character n-1 is the flag of function n.
    const QString flags = f.FunctionFlags1to8 + f.FunctionFlags9to16;
    // Names are separated by '/'. A missing name leaves the function's name empty.
    const QStringList names = f.FunctionNames1to8.split(u'/') + f.FunctionNames9to16.split(u'/');
    // Icons take 3 characters per function, so function 2 reads characters 3–5. Text that is not a
    // number gives 0.
    const QString icons = f.FunctionIcons1to8 + f.FunctionIcons9to16;
    zug.KupplungFunktion = 0;
    for (int n = 1; n <= 16; ++n) {
        zug.FunktionVorhanden[n] = flags.mid(n - 1, 1) == QStringLiteral("1");
        zug.FunktionName[n] = n - 1 < names.size() ? names[n - 1] : QString();
        zug.FunktionBild[n] = icons.mid(3 * (n - 1), 3).toInt();
        // The first function with icon number 5 becomes KupplungFunktion; it stays 0 when there is
        // none.
        if (zug.FunktionBild[n] == 5 && zug.KupplungFunktion == 0) {
            zug.KupplungFunktion = n;
        }
    }
}

void BetriebsDaten::ZugeAusDatenbank(const FahrzeugDatenbank& db)
{
    std::set<int> inDatenbank;
    for (const FahrzeugKnoten* k : db.artikel()) {
        // Sold locos are left out of the set, so the loop below marks their trains deleted as
        // well.
        if (k->daten.istLok() && k->daten.Sold == 0) {
            inDatenbank.insert(k->daten.VehicleId);
            // For an existing train, ZugAktualisieren sets ZugGeloescht from Sold, which is 0
            // here. A train marked deleted earlier therefore comes back when its vehicle is
            // present again.
            ZugAktualisieren(k->daten);
        }
    }
    for (const auto& z : ZugListe) {
        if (inDatenbank.count(z->ZugDatanbankNr) == 0) {
            ZugGeloeschtMelden(z->ZugDatanbankNr);
        }
    }
    // Pictures are assigned after all trains exist, so newly appended trains get theirs too.
    BilderZuordnen(db);
}

void BetriebsDaten::BilderZuordnen(const FahrzeugDatenbank& db)
{
    for (const FahrzeugKnoten* k : db.artikel()) {
        TZug* zug = k->daten.istLok() ? ZugVonDatenbankNr(k->daten.VehicleId) : nullptr;
        // A train is redrawn only when one of its two picture indices actually changes.
        if (zug != nullptr && (zug->ZugBild20x80 != k->bildIndex || zug->ZugBild40x160 != k->bildIndex)) {
            zug->ZugBild20x80 = k->bildIndex;
            zug->ZugBild40x160 = k->bildIndex;
            zug->Neuzeichnen();
        }
    }
}

void BetriebsDaten::ZugAktualisieren(const FahrzeugDaten& fahrzeug)
{
    if (!fahrzeug.istLok()) {
        return;
    }
    TZug* zug = ZugVonDatenbankNr(fahrzeug.VehicleId);
    if (zug == nullptr) {
        // A new train is appended and its ZugNr is its index. This branch returns without a redraw
        // and without reading Sold.
        ZugListe.push_back(std::make_unique<TZug>(&bus_, &settings_));
        zug = ZugListe.back().get();
        zug->ZugNr = static_cast<int>(ZugListe.size()) - 1;
        ZugAusFahrzeug(*zug, fahrzeug);
        // The departure start speed of a new train begins at its maximum speed.
        zug->ZugAbfahrtDatenstart = zug->MaxSpeed;
        return;
    }
    ZugAusFahrzeug(*zug, fahrzeug);
    zug->ZugGeloescht = fahrzeug.Sold != 0;
    zug->Neuzeichnen();
}

void BetriebsDaten::ZugGeloeschtMelden(int vehicleId)
{
    // An unknown vehicle id is ignored. A known train is hidden, leaves automatic mode and goes
    // inactive, but stays in the list.
    if (TZug* zug = ZugVonDatenbankNr(vehicleId)) {
        zug->ZugGeloescht = true;
        zug->ZugSichtbar = false;
        zug->ZugInAutomatic = false;
        zug->ZugAktiv = false;
        zug->Neuzeichnen();
    }
}

int BetriebsDaten::HaltestelleRichtung(int haltestelleNr) const
{
    const THaltestelle* station = HaltestelleVonId(haltestelleNr);
    // An unknown station reads as direction 0, and the two flag queries below read as false.
    return station != nullptr ? station->HaltestelleRichtung : 0;
}

bool BetriebsDaten::HaltestelleAbfahrtFrei(int haltestelleNr) const
{
    const THaltestelle* station = HaltestelleVonId(haltestelleNr);
    return station != nullptr && station->WartezeitVorbei;
}

bool BetriebsDaten::HaltestelleHierNichtFahren(int haltestelleNr) const
{
    const THaltestelle* station = HaltestelleVonId(haltestelleNr);
    return station != nullptr && station->HaltestelleHierNichtFahren;
}

QImage BetriebsDaten::ZugBild(const TZug& zug) const
{
    // The small picture is looked up by the 20x80 index that BilderZuordnen keeps current.
    return bilder_.Klein(zug.ZugBild20x80);
}

void BetriebsDaten::ZugAufnehmen(TZug& zug)
{
    // Until setZugVerfolgung is called, adding and removing trains reaches no tracking.
    if (verfolgung_ != nullptr) {
        verfolgung_->ZugAufnehmen(zug);
    }
}

void BetriebsDaten::ZugEntfernen(TZug& zug)
{
    if (verfolgung_ != nullptr) {
        verfolgung_->ZugEntfernen(zug);
    }
}
