/*
 * Runs one take-over of a station locomotive into the vehicle database: Starten records the row's
 * id and the panel texts and tells the database to begin, selections are forwarded to the
 * database, its reported selection decides whether OK is enabled, and Ok or Beenden ends it. The
 * take-over counts as running while the stored id is not empty.
 */
#include "drivers/ecos/EcosLokUebernahme.h"

#include "core/Dialogs.h"
#include "drivers/DriverContract.h"
#include "vehicles/FahrzeugDatenbank.h"
#include "vehicles/LokUebernahme.h"

EcosLokUebernahme::EcosLokUebernahme(LokUebernahme& datenbank, Dialogs& dialogs, int typ)
    : datenbank_(datenbank), dialogs_(dialogs), typ_(typ)
{
}

bool EcosLokUebernahme::Starten(const LokRecord& lok)
{
    if (aktiv() || datenbank_.UebernahmeAktiv()) {
        return false;
    }
    id_ = lok.Key;
    Caption = QStringLiteral("Suche Verzeichnis für ") + lok.Name;
    Hinweis = QStringLiteral("Bite eine Verzeichnis für ") + lok.Name + QStringLiteral(" auswählen.  ");
    OkText = QStringLiteral("Ok");
    OkMoeglich = false;
    datenbank_.UebernahmeStarten(typ_);
    return true;
}

void EcosLokUebernahme::Auswahl(FahrzeugKnoten* knoten)
{
    if (aktiv()) {
        datenbank_.Auswaehlen(knoten);
    }
}

void EcosLokUebernahme::AuswahlGemeldet(bool ordner, const LokRecord* row)
{
    const FahrzeugKnoten* eintrag = datenbank_.Ausgewaehlt();
    // OK needs a folder selected, an entry reported by the database and a list row that still
    // exists.
    OkMoeglich = ordner && eintrag != nullptr && row != nullptr;
    OkText = (row != nullptr ? row->Name : QString()) + QStringLiteral(" in FahrzeugDatenbank ")
        + (eintrag != nullptr ? eintrag->daten.Name : QString()) + QStringLiteral(" einfügen");
}

FahrzeugKnoten* EcosLokUebernahme::Ok(const ZentralenLok* lok)
{
    if (!aktiv() || !OkMoeglich) {
        return nullptr;
    }
    if (lok == nullptr) {
        // The list was read anew from the command station while the panel was open.
        dialogs_.information(QStringLiteral("Lok ") + id_ + QStringLiteral(" ist nicht mehr in der Lokliste"));
        Beenden();
        return nullptr;
    }
    FahrzeugKnoten* neu = datenbank_.LokUebernehmen(datenbank_.Ausgewaehlt(), *lok);
    // When no article is made the take-over stays open so the user can try again.
    if (neu != nullptr) {
        Beenden();
    }
    return neu;
}

void EcosLokUebernahme::Beenden()
{
    // Clearing the id is what makes aktiv() false.
    id_.clear();
    OkMoeglich = false;
    Caption.clear();
    Hinweis.clear();
    OkText.clear();
    datenbank_.UebernahmeBeenden();
}
