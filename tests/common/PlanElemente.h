// The plan elements tests build, each as the record the plan creates an element from, with the
// fields its use needs.
#pragma once

#include "diagram/GleisBild.h"

// A track element (track, turnout, signal, contact track, ...) at a cell.
inline GridElementDaten Gleis(int kind, int x, int y, int magnetArtNr = 0, int kontakt = 0)
{
    GridElementDaten d;
    d.GleisBildNr = kind;
    d.PosX = x;
    d.PosY = y;
    d.MagnetArtNr = magnetArtNr;
    d.GleisKontaktNr = kontakt;
    return d;
}

// A loco display of `kind` (99..102 + variant) for `station`, with the exit signals' addresses.
inline GridElementDaten Anzeige(int kind, int x, int y, int station, int kontakt, int signalLinks, int signalRechts)
{
    GridElementDaten d = Gleis(kind, x, y, 0, kontakt);
    d.HaltestelleNr = station;
    d.MagnetArtNr0 = signalLinks;
    d.MagnetArtNr1 = signalRechts;
    return d;
}

// Jump mark `nr`, whose other end is mark `ende`.
inline GridElementDaten Sprungmarke(int x, int y, int nr, int ende)
{
    GridElementDaten d = Gleis(SprungmarkeArt, x, y);
    d.MagnetArtNr0 = nr;
    d.MagnetArtNr1 = ende;
    return d;
}
