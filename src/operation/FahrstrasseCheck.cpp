/*
 * Compares each route's elements with the plan cell by cell and groups the mismatches by station
 * and route; Zeigen always checks before it shows the window.
 */
#include "operation/FahrstrasseCheck.h"

#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"

TFahrstrasseCheck::TFahrstrasseCheck(const BetriebsDaten& daten, const TGleisBild& bild) : daten_(daten), bild_(bild)
{
}

void TFahrstrasseCheck::Zeigen()
{
    Pruefen();
    sichtbar_ = true;
    Q_EMIT sichtbarGeaendert(true);
}

void TFahrstrasseCheck::Verbergen()
{
    sichtbar_ = false;
    Q_EMIT sichtbarGeaendert(false);
}

void TFahrstrasseCheck::Pruefen()
{
    memo_.clear();
    baum_.clear();
    for (const auto& station : daten_.HaltestellenListe) {
        // The memo lists every station, whether or not it has findings.
        memo_ << station->HaltestelleName;
        Station eintrag{station->HaltestelleName, {}};
        for (const auto& route : station->HaltestelleFahrstrassen) {
            if (QStringList b = befunde(*route); !b.isEmpty()) {
                eintrag.Routen.push_back({route->FahrstrasseName, std::move(b)});
            }
        }
        // Stations whose routes all fit are left out of the tree, so an empty tree means every
        // route matches.
        if (!eintrag.Routen.empty()) {
            baum_.push_back(std::move(eintrag));
        }
    }
    Q_EMIT geprueft();
}

// The route's elements whose cell holds an element of another kind; an empty cell is no finding.
QStringList TFahrstrasseCheck::befunde(const TFahrstrasse& route) const
{
    QStringList liste;
    for (const FahrstrasseElement& e : route.FahrstrasseElemente) {
        const TGleisBildElement* g = bild_.Zelle(e.Spalte, e.Zeile);
        // Example: a route element stored as kind 5 whose cell now holds kind 7 gives "GleisBildNr
        // passt nicht 5 --> 7".
        if (g != nullptr && g->GleisBildNr != e.ElementArt) {
            liste << QStringLiteral("GleisBildNr passt nicht %1 --> %2").arg(e.ElementArt).arg(g->GleisBildNr);
        }
    }
    return liste;
}
