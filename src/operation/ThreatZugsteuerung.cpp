#include "operation/ThreatZugsteuerung.h"

#include "settings/Programm.h"
#include "diagram/GleisBild.h"

#include <algorithm>

TGleisBildElement* MagnetArtElementImPlan(const Programm& programm, const TGleisBild& bild, int adresse)
{
    const int anzahl = std::min(programm.settings.MagnetArtikelAnzahl, MagnetArtTabelleMax);
    if (adresse < 1 || adresse > anzahl) {
        return nullptr;
    }
    return bild.MagnetArtElement(adresse);
}

void TThreatZugsteuerung::Starten(Programm& programm, TGleisBild& bild, const Auftrag& auftrag, const QString& tag)
{
    programm.scheduler.after(auftrag.Delay, tag, [&programm, &bild, auftrag] {
        if (auftrag.Adresse == 0) {
            return;
        }
        TGleisBildElement* e = MagnetArtElementImPlan(programm, bild, auftrag.Adresse);
        if (e == nullptr) {
            return;
        }
        if (e->FahrstrasseReserviert.andereAls(auftrag.HaltestelleID, auftrag.FahrstrasseID)) {
            // Another route's train runs over it now.
            bild.LogBuch(QStringLiteral("MagnetArtNr ") + QString::number(auftrag.Adresse) + QStringLiteral(" nicht geschaltet: ") + e->Name
                             + QStringLiteral(" gehört zu einer anderen Fahrstrasse"),
                         1);
            return;
        }
        e->Schalten(auftrag.Stellung);
    });
}
