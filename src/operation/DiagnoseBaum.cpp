/*
 * Builds the diagnosis tree as a flat vector in which each node names its parent by index, and
 * colours the nodes for the window. A group node is appended first, and its index becomes the
 * parent of every node appended after it, so parents always come before their children; a
 * program's tasks point to the program's own index. Element and station nodes copy the numbers of
 * their plan element, so the window can show and colour them without reaching back into the plan.
 */
#include "operation/DiagnoseBaum.h"

#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"

namespace {

// A node with its text (also its key), kind, picture and parent.
DiagnoseKnoten knoten(const QString& text, DiagnoseKnotenArt art, int bild, int eltern)
{
    DiagnoseKnoten k;
    k.Text = k.Schluessel = text;
    k.Art = art;
    k.Bild = bild;
    k.Eltern = eltern;
    return k;
}

int gruppe(std::vector<DiagnoseKnoten>& baum, const char* text)
{
    baum.push_back(knoten(QString::fromLatin1(text), DiagnoseKnotenArt::Gruppe, 0, -1));
    return static_cast<int>(baum.size()) - 1;
}

void elemente(std::vector<DiagnoseKnoten>& baum, const TGleisBild& bild)
{
    const int eltern = gruppe(baum, "Gleisplan");
    for (const auto& e : bild.Elemente()) {
        // Kinds above 98 are station displays. They get the display picture 100 instead of their
        // kind's tile, while ElementArt still keeps the real kind.
        const bool anzeige = e->GleisBildNr > 98;
        DiagnoseKnoten k = knoten(e->Name, anzeige ? DiagnoseKnotenArt::LokAnzeige : DiagnoseKnotenArt::Element,
                                  anzeige ? DiagnoseBildLokAnzeige : e->GleisBildNr, eltern);
        k.ElementArt = e->GleisBildNr;
        k.ElementKategorie = e->Kategorie;
        k.ElementVariante = e->LokAnzeigeVariante;
        k.Kontakt = e->GleisKontaktNr;
        k.MagnetArt = e->MagnetArtNr;
        k.HaltestelleNr = e->HaltestelleNr;
        k.NichtRelevant1 = e->NichtRelevant1;
        k.NichtRelevant2 = e->NichtRelevant2;
        baum.push_back(k);
    }
}

void stationen(std::vector<DiagnoseKnoten>& baum, const BetriebsDaten& daten)
{
    const int eltern = gruppe(baum, "Haltestellen");
    for (const auto& s : daten.HaltestellenListe) {
        DiagnoseKnoten k = knoten(s->HaltestelleName, DiagnoseKnotenArt::Haltestelle, DiagnoseBildHaltestelle, eltern);
        if (const TGleisBildElement* e = s->HaltestelleElement) {
            k.HatElement = true;
            k.ElementArt = e->GleisBildNr;
            k.Kontakt = e->GleisKontaktNr;
            k.MagnetArt = e->MagnetArtNr;
            k.HaltestelleNr = e->HaltestelleNr;
            k.SignalLinks = e->MagnetArtNr0;
            k.SignalRechts = e->MagnetArtNr1;
        } else {
            // A station with no display element gets 0 here rather than the node default 999, and
            // HatElement stays false.
            k.HaltestelleNr = 0;
        }
        baum.push_back(k);
    }
}

void programme(std::vector<DiagnoseKnoten>& baum, const AblaufUebersicht* ablaeufe)
{
    const int eltern = gruppe(baum, "Ablaufsteuerung");
    // The group is appended even without sequence control, so it shows up empty.
    if (ablaeufe == nullptr) {
        return;
    }
    for (const AblaufProgrammEintrag& p : ablaeufe->AblaufProgramme()) {
        DiagnoseKnoten k = knoten(p.Name, DiagnoseKnotenArt::Programm, DiagnoseBildProgramm, eltern);
        k.ProgramNumber = p.ProgramNumber;
        baum.push_back(k);
        // The program's own index, taken after its push_back, becomes the parent of its tasks.
        const int programm = static_cast<int>(baum.size()) - 1;
        for (const QString& aufgabe : p.Aufgaben) {
            DiagnoseKnoten a = knoten(aufgabe, DiagnoseKnotenArt::Aufgabe, DiagnoseBildAufgabe, programm);
            a.ProgramNumber = p.ProgramNumber;
            baum.push_back(a);
        }
    }
}

bool brauchtMagnetArt(int art)
{
    return art == 13 || (art >= 62 && art <= 80);
}

} // namespace

std::vector<DiagnoseKnoten> DiagnoseBaumBauen(const TGleisBild& bild, const BetriebsDaten& daten, const AblaufUebersicht* ablaeufe,
                                              bool alles)
{
    std::vector<DiagnoseKnoten> baum;
    // Reserving is only a hint; programs and tasks beyond it make the vector grow.
    baum.reserve(bild.Elemente().size() + daten.HaltestellenListe.size() + 8);
    elemente(baum, bild);
    if (alles) {
        stationen(baum, daten);
        programme(baum, ablaeufe);
    }
    return baum;
}

DiagnoseFarbe DiagnoseKnotenFarbe(const DiagnoseKnoten& k)
{
    if (k.Art != DiagnoseKnotenArt::Element && k.Art != DiagnoseKnotenArt::LokAnzeige) {
        return DiagnoseFarbe::Gruen;
    }
    const bool ohneKontakt = k.Kontakt == 0;
    const bool ohneMagnetArt = brauchtMagnetArt(k.ElementArt) && k.MagnetArt == 0;
    // Example: kind 13 with contact 5 and accessory 0, with NichtRelevant2 set. Here ohneMagnetArt
    // is true but marked, so the node is not red, and the final return gives blue. Kind 20 with
    // contact 0 and NichtRelevant1 unset is red. A display of kind 99 or above that still holds
    // the default station 999 is red whatever its numbers.
    if ((ohneKontakt && !k.NichtRelevant1) || (ohneMagnetArt && !k.NichtRelevant2)
        || (k.ElementArt >= 99 && k.HaltestelleNr == 999)) {
        return DiagnoseFarbe::Rot;
    }
    return ohneKontakt || ohneMagnetArt ? DiagnoseFarbe::Blau : DiagnoseFarbe::Gruen;
}
