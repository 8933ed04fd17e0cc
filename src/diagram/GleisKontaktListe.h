// The feedback-contact table: contacts 1..512, each with its occupied flag and the grid elements
// that show it. Owned by TGleisBild. UI thread; every contact write holds `GleisKontaktLock`
// only around the write and the redraw requests of its elements.
#pragma once

#include <QtGlobal>
#include <array>
#include <mutex>
#include <vector>

class TGleisBildElement;

// Told when a contact becomes occupied, after the contact lock is released: automatic control
// reacts at once instead of at its next tick. Observers are not owned.
class KontaktBeobachter {
public:
    virtual ~KontaktBeobachter() = default;
    virtual void KontaktBesetzt(int nr) = 0;
};

inline constexpr int GleisKontaktMax = 512;
inline constexpr int S88ModulMax = 32;

class TGleisKontaktListe {
public:
    struct Kontakt {
        bool GleiskontaktBesetzt = false;
        quint64 Besetztmeldungen = 0; // how often it went from free to occupied
        std::vector<TGleisBildElement*> Elemente; // not owned
    };

    static constexpr bool KontaktGueltig(int nr) { return nr >= 1 && nr <= GleisKontaktMax; }

    // Empties every list, then adds each element with a contact in 1..512 to its list.
    void RebuildContactLists(const std::vector<TGleisBildElement*>& elemente);
    // Occupied flag := (state == 1) for contact `nr` and each of its elements. Numbers outside
    // 1..512 are ignored and logged.
    void SetContactState(int nr, int state);
    // Contacts 16 * modul - 15 .. 16 * modul take bits 0..15 of `bits`; modules outside 1..32
    // are ignored and logged.
    void SetModuleState(int modul, quint32 bits);
    void ClearAllContacts();
    // Drops `element` from every list.
    void Entfernen(const TGleisBildElement* element);
    void Leeren();

    // Contact k is occupied when its flag is set; 0 and numbers outside 1..512 never are.
    bool Besetzt(int nr) const { return KontaktGueltig(nr) && kontakte_[nr].GleiskontaktBesetzt; }
    // How often contact `nr` went from free to occupied (0 outside 1..512). A reader that keeps
    // the count from when it began to wait sees a pulse that came and went between two of its
    // looks (`BesetztSeit`); each reader keeps its own count, so none hides a pulse from another.
    quint64 Besetztmeldungen(int nr) const { return KontaktGueltig(nr) ? kontakte_[nr].Besetztmeldungen : 0; }
    // Occupied now, or occupied at some moment after the count `stand` was taken.
    bool BesetztSeit(int nr, quint64 stand) const { return Besetzt(nr) || Besetztmeldungen(nr) > stand; }

    void Beobachten(KontaktBeobachter* beobachter);
    void NichtMehrBeobachten(KontaktBeobachter* beobachter);

    // The entry of `nr`; nullptr outside 1..512.
    const Kontakt* kontakt(int nr) const { return KontaktGueltig(nr) ? &kontakte_[nr] : nullptr; }

    std::recursive_mutex GleisKontaktLock;

private:
    std::array<Kontakt, GleisKontaktMax + 1> kontakte_{}; // index 0 unused
    std::vector<KontaktBeobachter*> beobachter_;
};
