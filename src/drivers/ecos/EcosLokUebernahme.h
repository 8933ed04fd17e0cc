// Taking one locomotive of the station's list over into the vehicle database: which row (by its
// id, as the list may be read anew meanwhile), the panel's texts and whether OK may be pressed.
// The vehicle database shows the take-over and makes the article; it is reached through
// LokUebernahme. UI thread.
#pragma once

#include <QString>

class Dialogs;
class LokUebernahme;
struct FahrzeugKnoten;
struct LokRecord;
struct ZentralenLok;

class EcosLokUebernahme {
public:
    // `typ`: the command-station type the database is told at the start.
    EcosLokUebernahme(LokUebernahme& datenbank, Dialogs& dialogs, int typ);

    bool aktiv() const { return !id_.isEmpty(); }
    const QString& id() const { return id_; }
    // Starts for the row `lok`; false while a take-over runs here or in the database.
    bool Starten(const LokRecord& lok);
    // A selection in the borrowed tree.
    void Auswahl(FahrzeugKnoten* knoten);
    // The database reports its selection (`ordner`: a folder); `row` is the list row as it
    // stands now, nullptr when it is gone.
    void AuswahlGemeldet(bool ordner, const LokRecord* row);
    // OK: the article is made from `lok` under the selected folder and the take-over ends.
    // `lok` nullptr: the row is no longer in the list; the user is told and it ends. Returns
    // the new article, or nullptr (the take-over then goes on unless the row is gone).
    FahrzeugKnoten* Ok(const ZentralenLok* lok);
    void Beenden();

    // The panel: OK enabled, its caption, the title and the hint.
    bool OkMoeglich = false;
    QString OkText;
    QString Caption;
    QString Hinweis;

private:
    LokUebernahme& datenbank_;
    Dialogs& dialogs_;
    int typ_;
    QString id_;
};
