// The stations, routes and trains as the plan editor's loco-display settings and station choice
// need them: the free stations, the trains allowed in a station (the train file written on every
// change), and the routes that go when a display loses its station. Removing a route cancels it
// in route setting first when it is reserved or running, takes its commands out of both queues
// and drops every reference to it; the removed routes are kept for undo. UI thread.
#pragma once

#include "diagram/HaltestellenWahlDienste.h"

class BetriebsDaten;
class TFahrstrasse;
class THaltestelle;
class FahrstrassenDienste;
class TGleisBild;
class THaltestellen;
class TZugdatenEditor;
class ZugDateiSpeicher;

class HaltestellenZuordnung final : public HaltestellenWahlDienste {
public:
    HaltestellenZuordnung(BetriebsDaten& daten, TGleisBild& bild, FahrstrassenDienste& fahrstrassen,
                          ZugDateiSpeicher& zugDatei, THaltestellen& stationsEditor, TZugdatenEditor& zugdaten);

    std::vector<Haltestelle> FreieHaltestellen() const override;
    std::vector<ZugWahl> Zuge(int haltestelleNr) const override;
    int ZugErlauben(int haltestelleNr, int zugNr, bool erlaubt, int stelle) override;
    std::unique_ptr<EntfernteFahrstrassen> FahrstrassenEntfernen(const QString& anzeigeName, int alteNr) override;
    void HaltestellenGeaendert() override;

private:
    class Entfernte;
    void vergessen(THaltestelle& station, TFahrstrasse& route);

    BetriebsDaten& daten_;
    TGleisBild& bild_;
    FahrstrassenDienste& fahrstrassen_;
    ZugDateiSpeicher& zugDatei_;
    THaltestellen& stationsEditor_;
    TZugdatenEditor& zugdaten_;
};
