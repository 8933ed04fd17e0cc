// Routes: a fixed path from a start station to a target station, with the positions its
// elements must take, the contacts a train passes, and one driving-data block per train.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class TZug;

inline constexpr int KeineId = 999;

// One element of a route.
struct FahrstrasseElement {
    QString ElementName;
    int Spalte = 0;
    int Zeile = 0;
    int Stellung = 99;
    bool Gueltig = true;
    int ElementArt = 0;
    int ElementTyp = 0;
    int ElementModus = 0;
    int GleisKontaktNr = 0;
    int StellungSetzen = 0;
    int HaltestelleNr = KeineId;
};

// One timed or contact-triggered action of a route or a train.
// What a command of automatic control does; stored as its number in the train and route files.
enum class BefehlKlasse {
    Info = 0,
    Lok = 1,              // speed, direction or functions of a train
    MagnetArtikel = 10,   // switch an accessory
    Sound = 20,           // a station announcement or train sound
    Ankunft = 30,         // the train arrived: it moves into the target station, the route is freed
    StartSignaleRot = 40, // the start station's signals back to red
    SignaleRot = 41,      // a passed station's signals back to red
    Aufraeumen = 50,      // the start station's remaining commands are removed
};

struct TFahrstrassenBefehl {
    int BefehlHaltestelleID = 0;
    int BefehlFahrstrasseID = 0;
    BefehlKlasse ZugOderMag = BefehlKlasse::Info;
    int BefehlAuswahl = 0;
    int Speed = 0;
    int WarteZeit = 0;
    int KontaktNr = 0;
    int Addresse = 0;
    QString BefehlText;
    bool operator==(const TFahrstrassenBefehl&) const = default;
};

// A command as one line of the train file: ids, class, sub-command, value, delay, contact,
// address, then the text. Read back, the two ids are 0.
QString BefehlZeile(const TFahrstrassenBefehl& befehl);
std::optional<TFahrstrassenBefehl> BefehlAusZeile(const QString& zeile);

// The driving data of one train on one route.
struct TZugDaten {
    QString Name; // "Zugdaten_" + route name + "_" + ZugDatanbankNr
    TZug* ZugDatenZug = nullptr;
    int ZugDatenZugID = 0;
    int ZugDatenStartkontakt = 0;
    int ZugDatenStartdelay = 0;
    int ZugDatenStarttempo = 50;
    std::array<int, 3> ZugDatenBremskontakt{};
    std::array<int, 3> ZugDatenBremstempo{};
    int ZugDatenBremsdelay3 = 0;
    int ZugDatenZielkontakt = 0;
    int ZugDatenZieldelay = 2000;
    int ZugDatenFreigabeKontakt = 0;
    bool ZugDatenFreigabeBesetzt = true;
    int ZugDatenWendenBeiAnkunft = 0;
    bool NachsteFahrstrasse = false;
    std::array<int, 5> ZugDatenFolgeKontakt{};
    std::array<int, 5> ZugDatenFolgeMagnetArt{};
    std::array<int, 5> ZugDatenFolgeschaltungBild{};
    QString ZugDatenSound;
    int ZugDatenSoundDelay = 3000;
    int ZugDatenSoundOrt = 1;
    QStringList ZugDatenFunktionen;
    bool ZugDatenGebrauchen = false;
    bool ZugDatenAktiv = true;
};

// The three command lists of a route, built for one driving-data block.
struct FahrstrassenBefehlListen {
    std::vector<TFahrstrassenBefehl> Abfahrt;
    std::vector<TFahrstrassenBefehl> Fahr;
    std::vector<TFahrstrassenBefehl> Ankunft;
    // A command at the block's start contact belongs to the departure, at its target contact to
    // the arrival, elsewhere to the run.
    std::vector<TFahrstrassenBefehl>& nachKontakt(int kontakt, const TZugDaten& d)
    {
        return kontakt == d.ZugDatenStartkontakt ? Abfahrt : kontakt == d.ZugDatenZielkontakt ? Ankunft : Fahr;
    }
};

inline constexpr int FahrstrasseKontaktSlots = 521;
inline const QString KeineMagnetArtikel = QStringLiteral("000-0/000-0/000-0/000-0/000-0");

// What a route is doing; not stored.
enum class FahrstrassenZustand {
    Frei = 0,       // no train on it, nothing reserved
    Reserviert = 1, // reserved and being set
    Befahren = 2,   // a train runs on it
};

class TFahrstrasse {
public:
    int FahrstrasseID = 0;
    QString FahrstrasseName;
    QString FahrstrasseAnzeigeName;
    int StartHaltestelleID = 0;
    int ZielHaltestelleID = 0;
    int FahrstrasseRichtung = 0;
    int FahrstrasseRichtungZiel = 0;
    FahrstrassenZustand FahrstrasseStatus = FahrstrassenZustand::Frei;
    std::vector<FahrstrasseElement> FahrstrasseElemente;
    std::vector<FahrstrasseElement> FahrstrasseWeichenListe;
    // Slots 1..521; index 0 is unused.
    std::array<int, FahrstrasseKontaktSlots + 1> FahrstrasseKontakte{};
    std::vector<std::unique_ptr<TZugDaten>> ZugDatenListe;
    TZugDaten* AktuelleZugDaten = nullptr;
    bool FahrstrasseAusblenden = false;
    bool BefehlListeErstellt = false;
    std::vector<TFahrstrassenBefehl> AbfahrtBefehle;
    std::vector<TFahrstrassenBefehl> FahrBefehle;
    std::vector<TFahrstrassenBefehl> AnkunftBefehle;
    QString FahrstrasseMagnetArtikel = KeineMagnetArtikel;
    QStringList FahrstrassenFurAlleZugeStringlist;
    // Run time only: the route was held because a contact its train waited for did not come or
    // the link to the command station was lost. It keeps its reservation; nothing of it is
    // carried out until the user cancels it.
    bool FahrstrasseAngehalten = false;
    // Run time only: the target command has run and the arrival is booked; the route waits for
    // its arrival command to free it.
    bool FahrstrasseZugAngekommen = false;

    // Empties the lists and the contact slots, frees the route (done when a route is created).
    void FahrstrasseLeeren();
    // Copies of the elements whose kind lies in 49..82 (the switchable kinds).
    void WeichenListeErstellen();
    // The last used contact slot's number, 0 when there is none.
    int LetzterKontakt() const;
    int KontaktAnzahl() const;
    // Puts `kontakt` into the slot after the last used one unless it is 0 or already there.
    void KontaktAnhaengen(int kontakt);
    TZugDaten* ZugDatenVon(const QString& name) const;
};
