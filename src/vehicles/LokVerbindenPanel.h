// The panel "Lok Verbinden" of the vehicle window: the active command station's locomotive list
// with its sort keys, the chosen locomotive's data, and linking the shown article with it
// (command stations 5 to 8, whose locomotives have ids of their own).
#pragma once

#include "vehicles/TFahrzeug.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class ZentralenLokListe;
struct FahrzeugKnoten;
class Dialogs;
struct ProjectSettings;
class ZentraleZustand;

class LokVerbindenPanel {
public:
    enum class Sortierung { Id, Name, Adresse }; // the keys "ID", "Name", "Adresse "

    LokVerbindenPanel(Dialogs& dialogs, const ProjectSettings& settings, const ZentraleZustand& zentrale,
                      TFahrzeug& fahrzeug);

    // The list of command station `typ`; nullptr forgets it.
    void QuelleSetzen(int typ, const ZentralenLokListe* liste);

    // The key "Lok Verbinden" is offered for command-station types 5 to 8.
    bool Moeglich() const;
    // Shows the active station's list (sorted as last chosen). False, with a message, for a
    // station without locomotive ids or without a list.
    bool Oeffnen();
    void Schliessen();
    bool Offen() const { return offen_; }

    void Sortieren(Sortierung sortierung);
    Sortierung sortierung() const { return sortierung_; }
    const std::vector<ZentralenLok>& Loks() const { return loks_; }
    // A row was clicked: it is the locomotive to link; -1 for none.
    void Auswaehlen(int zeile);
    int Auswahl() const { return auswahl_; }
    // The chosen locomotive: id, name, address, speed steps, protocol, then "F<n> <description>"
    // for each function it has.
    QStringList AuswahlText() const;

    // "Lokname übernemen", "Funktionen übernemen": off until the user ticks them.
    bool NameUebernehmen = false;
    bool FunktionenUebernehmen = false;

    // "Lok verbinden ": links `artikel` (its edited record `bearbeitet`) with the chosen
    // locomotive after the user agreed; the panel closes. False when refused (reported).
    bool Verbinden(FahrzeugKnoten* artikel, const FahrzeugDaten& bearbeitet);

    static constexpr const char* Hinweis = "Lok auswählen und mit dieser Lok verbinden";

private:
    const ZentralenLokListe* quelle() const;
    void sortieren();

    Dialogs& dialogs_;
    const ProjectSettings& settings_;
    const ZentraleZustand& zentrale_;
    TFahrzeug& fahrzeug_;
    std::map<int, const ZentralenLokListe*> quellen_;
    std::vector<ZentralenLok> loks_;
    Sortierung sortierung_ = Sortierung::Id;
    int auswahl_ = -1;
    bool offen_ = false;
};
