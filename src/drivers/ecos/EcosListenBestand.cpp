/*
 * Keeps the driver's locomotive and accessory lists in memory and ties them to their files in the
 * project folder, named from the variant's file prefix. Loading fills the lists from the files or
 * from placeholder rows, and a file that fails to read marks its list damaged so every later save
 * of it is refused. While a registration runs, saves are only noted and are done when it
 * completes. A registration that ends early restores the lists, the table and the damage flags
 * copied at its start.
 */
#include "drivers/ecos/EcosListenBestand.h"

#include "drivers/ecos/EcosListen.h"
#include "drivers/ecos/EcosProtokollModell.h"
#include "drivers/ecos/EcosVariante.h"
#include "settings/Programm.h"

#include <QFileInfo>

namespace {
// Placeholder locomotives of a project without list files.
struct LokPlatz {
    const char* id;
    const char* name;
    int addr;
    const char* protokoll;
};
constexpr LokPlatz kLokPlatzhalter[] = {
    {"1002", "V 160", 16, "MFX"},
    {"1078", "DB 103 137-6", 80, "MM14"},
    {"1004", "DB 295 Cargo", 29, "MFX"},
    {"1007", "Br 55", 55, "MFX"},
};
} // namespace

EcosListenBestand::EcosListenBestand(const OffenesProjekt& projekt, const EcosVariante& variante,
                                     EcosProtokollModell& modell)
    : projekt_(projekt),
      variante_(variante),
      modell_(modell)
{
    // Every table slot starts as "00000", the mark for an address with no accessory, before any
    // list is loaded.
    magTabelle.fill(QStringLiteral("00000"));
}

QString EcosListenBestand::lokDatei() const
{
    return projekt_.projectFolder() + variante_.dateiPrefix + QStringLiteral("Loks.lda");
}

QString EcosListenBestand::magDatei() const
{
    return projekt_.projectFolder() + variante_.dateiPrefix + QStringLiteral("MagnetArt.ma2");
}

LokRecord* EcosListenBestand::lok(QStringView id)
{
    // Linear search by key; the pointer returned points into loks and is only good until that
    // vector next changes.
    for (LokRecord& row : loks) {
        if (row.Key == id) {
            return &row;
        }
    }
    return nullptr;
}

LokRecord EcosListenBestand::neueLok(const QString& id) const
{
    LokRecord row;
    row.Key = id;
    row.Protokoll = QStringLiteral("DCC");
    row.Fahrstufen = 0;
    // Unless the variant wants them empty, functions 1..16 get the texts "F1".."F16" (index 0
    // gives "F1").
    if (!variante_.funktionsTexteLeer) {
        for (size_t i = 0; i < 16; ++i) {
            row.FunktionBeschreibung[i] = QStringLiteral("F%1").arg(i + 1);
        }
    }
    return row;
}

void EcosListenBestand::magTabelleFuellen()
{
    // Cleared first so slots of removed rows keep no old id; e.g. a row with Addr 3 and Id "20003"
    // sets slot 3, and every other slot stays "00000".
    magTabelle.fill(QStringLiteral("00000"));
    for (const MagRecord& mag : mags) {
        // Rows with an address outside 0..249 are left out of the table.
        if (mag.Addr >= 0 && mag.Addr < 250) {
            magTabelle[static_cast<size_t>(mag.Addr)] = mag.Id;
        }
    }
}

void EcosListenBestand::lokPlatzhalter()
{
    loks.clear();
    for (const LokPlatz& p : kLokPlatzhalter) {
        LokRecord row;
        row.Key = QString::fromLatin1(p.id);
        row.Name = QString::fromLatin1(p.name);
        row.Addr = p.addr;
        row.Protokoll = QString::fromLatin1(p.protokoll);
        row.SymbolText = QStringLiteral("Diesel-Lok");
        row.BildName = QStringLiteral("USER");
        loks.push_back(row);
    }
}

void EcosListenBestand::magPlatzhalter()
{
    mags.clear();
    // Four rows: ids "20001".."20004" at addresses 1..4, named "Weiche1".."Weiche4".
    for (int i = 1; i <= 4; ++i) {
        MagRecord mag;
        mag.Id = QStringLiteral("2000%1").arg(i);
        mag.Addr = i;
        mag.Name = QStringLiteral("Weiche%1").arg(i);
        mag.Protokoll = QStringLiteral("DCC");
        mags.push_back(mag);
    }
}

int EcosListenBestand::lokListeLaden()
{
    // Reset before loading so the placeholder save below is not refused by an earlier damage mark.
    lokDateiDefekt_ = false;
    if (!QFileInfo::exists(lokDatei())) {
        lokPlatzhalter();
        lokListeSpeichern();
        return 0;
    }
    LokListeGelesen gelesen = LokListeLesen(lokDatei());
    if (!gelesen.error.isEmpty()) {
        modell_.log(gelesen.error);
        // The damage mark makes every later save of this list refuse, so the unreadable file stays
        // on disk as it is.
        lokDateiDefekt_ = true;
        loks.clear();
        return 0;
    }
    loks = std::move(gelesen.loks);
    return 1;
}

int EcosListenBestand::magListeLaden()
{
    magDateiDefekt_ = false;
    int geladen = 0;
    if (!QFileInfo::exists(magDatei())) {
        magPlatzhalter();
        magListeSpeichern();
    } else if (MagListeGelesen gelesen = MagListeLesen(magDatei()); !gelesen.error.isEmpty()) {
        modell_.log(gelesen.error);
        magDateiDefekt_ = true;
        mags.clear();
    } else {
        mags = std::move(gelesen.mags);
        geladen = 1;
    }
    // Rebuilt on every path; after a damaged file the list is empty and all slots read "00000".
    magTabelleFuellen();
    return geladen;
}

// A list file that could not be read is kept as it is; `schreiben` writes the list and returns
// the error text, empty on success.
bool EcosListenBestand::speichern(bool defekt, const QString& liste, const QString& datei, const std::function<QString()>& schreiben)
{
    // Checked before the writer runs, so a file marked damaged is never touched.
    if (defekt) {
        modell_.log(liste + QStringLiteral(" nicht gespeichert (Datei beschädigt) : ") + datei);
        return false;
    }
    const QString error = schreiben();
    if (!error.isEmpty()) {
        modell_.log(error);
        return false;
    }
    return true;
}

bool EcosListenBestand::lokListeSpeichern()
{
    return speichern(lokDateiDefekt_, QStringLiteral("Lokliste"), lokDatei(), [this] { return LokListeSchreiben(lokDatei(), loks); });
}

bool EcosListenBestand::magListeSpeichern()
{
    return speichern(magDateiDefekt_, QStringLiteral("Magnetartikelliste"), magDatei(),
                     [this] { return MagListeSchreiben(magDatei(), mags); });
}

void EcosListenBestand::lokListeSichern()
{
    // During a registration only the wish to save is noted; anmeldungAbschliessen does the write.
    if (anmeldungLaeuft_) {
        lokListeOffen_ = true;
    } else {
        lokListeSpeichern();
    }
}

void EcosListenBestand::magListeSichern()
{
    if (anmeldungLaeuft_) {
        magListeOffen_ = true;
    } else {
        magListeSpeichern();
    }
}

void EcosListenBestand::anmeldungBeginnen()
{
    anmeldungLaeuft_ = true;
    // Flags left from an earlier registration are cleared so only what this one reads gets saved.
    lokListeOffen_ = magListeOffen_ = false;
    if (!vorAnmeldung_) { // a sign-on that never ended keeps the lists from before it
        vorAnmeldung_ = VorAnmeldung{loks, mags, magTabelle, lokDateiDefekt_, magDateiDefekt_};
    }
}

void EcosListenBestand::anmeldungAbschliessen()
{
    anmeldungLaeuft_ = false;
    // The copy taken at the start is not needed once the registration completes.
    vorAnmeldung_.reset();
    if (lokListeOffen_) {
        lokListeOffen_ = false;
        lokListeSpeichern();
    }
    if (magListeOffen_) {
        magListeOffen_ = false;
        magListeSpeichern();
    }
}

bool EcosListenBestand::anmeldungVerwerfen()
{
    anmeldungLaeuft_ = false;
    // Clearing the flags means nothing read during the ended registration is written.
    lokListeOffen_ = magListeOffen_ = false;
    // Without a copy no registration was begun, so the lists are left as they are.
    if (!vorAnmeldung_) {
        return false;
    }
    loks = std::move(vorAnmeldung_->loks);
    mags = std::move(vorAnmeldung_->mags);
    magTabelle = vorAnmeldung_->magTabelle;
    lokDateiDefekt_ = vorAnmeldung_->lokDateiDefekt;
    magDateiDefekt_ = vorAnmeldung_->magDateiDefekt;
    vorAnmeldung_.reset();
    return true;
}
