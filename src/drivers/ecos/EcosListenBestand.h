// The lists an ECoS driver keeps: locomotives, accessories with their address table, feedback
// modules; their files in the project folder ("EC2Loks.lda", "EC2MagnetArt.ma2", ...); and what
// a registration reads, which is saved only once the registration completes. A list file that
// could not be read is never overwritten. UI thread (touches files).
#pragma once

#include "drivers/DriverContract.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

struct EcosProtokollModell;
struct EcosVariante;
struct OffenesProjekt;

class EcosListenBestand {
public:
    // Does not take ownership; everything given outlives the lists.
    EcosListenBestand(const OffenesProjekt& projekt, const EcosVariante& variante, EcosProtokollModell& modell);

    std::vector<LokRecord> loks;
    std::vector<MagRecord> mags;
    std::array<QString, 251> magTabelle; // accessory address -> the station's id, "00000" for none
    std::array<S88Record, MaxS88Module> module;
    int modulAnzahl = 0;
    int kontaktAnzahl = 0;
    // The locomotive whose description was asked for last: its answer saves the list.
    QString letzteLok = QStringLiteral("0000");

    LokRecord* lok(QStringView id);
    // A row for an id the station reports, with the variant's function texts.
    LokRecord neueLok(const QString& id) const;
    void magTabelleFuellen();

    // Read the list file; a project without one gets placeholder rows, saved at once. Returns 1
    // when rows came from the file, else 0. A damaged file leaves the list empty and is kept.
    int lokListeLaden();
    int magListeLaden();
    // Save the list; false when refused (its file could not be read) or failed.
    bool lokListeSpeichern();
    bool magListeSpeichern();
    // Save a list read from the station: during a registration only once it completes.
    void lokListeSichern();
    void magListeSichern();
    // A list read whole from the station replaces a file that could not be read.
    void lokListeGelesen() { lokDateiDefekt_ = false; }
    void magListeGelesen() { magDateiDefekt_ = false; }

    // The registration begins: the lists as they are now are kept until it ends.
    void anmeldungBeginnen();
    bool anmeldungLaeuft() const { return anmeldungLaeuft_; }
    // It completed: what it read is saved.
    void anmeldungAbschliessen();
    // It ended early: the lists go back to before it, nothing is saved. False when none ran.
    bool anmeldungVerwerfen();

    QString lokDatei() const;
    QString magDatei() const;

private:
    void lokPlatzhalter();
    void magPlatzhalter();
    bool speichern(bool defekt, const QString& liste, const QString& datei, const std::function<QString()>& schreiben);

    const OffenesProjekt& projekt_;
    const EcosVariante& variante_;
    EcosProtokollModell& modell_;
    bool lokDateiDefekt_ = false;
    bool magDateiDefekt_ = false;
    bool anmeldungLaeuft_ = false;
    bool lokListeOffen_ = false; // read during the registration, saved when it completes
    bool magListeOffen_ = false;
    struct VorAnmeldung {
        std::vector<LokRecord> loks;
        std::vector<MagRecord> mags;
        std::array<QString, 251> magTabelle;
        bool lokDateiDefekt;
        bool magDateiDefekt;
    };
    std::optional<VorAnmeldung> vorAnmeldung_;
};
