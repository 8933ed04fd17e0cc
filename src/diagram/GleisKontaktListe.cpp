/*
 * Keeps, for each feedback contact, the elements that show it, an occupied flag and a count of
 * occupied reports, and tells registered observers when a contact turns occupied.
 * RebuildContactLists fills the element lists from the plan. SetContactState, and SetModuleState
 * for a module's 16 contacts, update the flag under GleisKontaktLock and mark the elements.
 * Observers are told only after the lock is released.
 */
#include "diagram/GleisKontaktListe.h"

#include "diagram/GleisBildElement.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcKontakte, "trassolin.contacts")

void TGleisKontaktListe::RebuildContactLists(const std::vector<TGleisBildElement*>& elemente)
{
    // Only the element lists are emptied; occupied flags and counters stay.
    for (Kontakt& k : kontakte_) {
        k.Elemente.clear();
    }
    for (TGleisBildElement* e : elemente) {
        // Elements with contact 0 or an invalid number appear in no list.
        if (KontaktGueltig(e->GleisKontaktNr)) {
            kontakte_[e->GleisKontaktNr].Elemente.push_back(e);
        }
    }
}

void TGleisKontaktListe::SetContactState(int nr, int state)
{
    if (!KontaktGueltig(nr)) {
        qCWarning(lcKontakte) << "feedback contact" << nr << "is outside 1..512; ignored";
        return;
    }
    bool wurdeBesetzt = false;
    {
        const std::lock_guard<std::recursive_mutex> lock(GleisKontaktLock);
        Kontakt& k = kontakte_[nr];
        // Only a change from free to occupied counts, so repeated reports of 1 add nothing; any
        // state other than 1 means free.
        wurdeBesetzt = state == 1 && !k.GleiskontaktBesetzt;
        k.GleiskontaktBesetzt = state == 1;
        if (wurdeBesetzt) {
            ++k.Besetztmeldungen;
        }
        for (TGleisBildElement* e : k.Elemente) {
            e->SetBesetzt(k.GleiskontaktBesetzt);
        }
    }
    if (wurdeBesetzt) {
        // A copy: an observer may come or go while it is told.
        const std::vector<KontaktBeobachter*> beobachter = beobachter_;
        for (KontaktBeobachter* b : beobachter) {
            // An observer removed by an earlier observer's call during this loop is skipped.
            if (std::find(beobachter_.begin(), beobachter_.end(), b) != beobachter_.end()) {
                b->KontaktBesetzt(nr);
            }
        }
    }
}

void TGleisKontaktListe::Beobachten(KontaktBeobachter* beobachter)
{
    if (beobachter != nullptr && std::find(beobachter_.begin(), beobachter_.end(), beobachter) == beobachter_.end()) {
        beobachter_.push_back(beobachter);
    }
}

void TGleisKontaktListe::NichtMehrBeobachten(KontaktBeobachter* beobachter)
{
    std::erase(beobachter_, beobachter);
}

void TGleisKontaktListe::SetModuleState(int modul, quint32 bits)
{
    if (modul < 1 || modul > S88ModulMax) {
        qCWarning(lcKontakte) << "feedback module" << modul << "is outside 1..32; ignored";
        return;
    }
    for (int bit = 0; bit < 16; ++bit) {
        // Module m, bit b is contact 16·m − 15 + b: module 2, bit 0 is contact 17. A set bit means
        // occupied.
        SetContactState(16 * modul - 15 + bit, (bits >> bit) & 1U ? 1 : 0);
    }
}

void TGleisKontaktListe::ClearAllContacts()
{
    const std::lock_guard<std::recursive_mutex> lock(GleisKontaktLock);
    for (Kontakt& k : kontakte_) {
        // Elements are not redrawn here, and counters are kept.
        k.GleiskontaktBesetzt = false;
    }
}

void TGleisKontaktListe::Entfernen(const TGleisBildElement* element)
{
    for (Kontakt& k : kontakte_) {
        // Unlike Leeren and ClearAllContacts, this runs without taking GleisKontaktLock.
        k.Elemente.erase(std::remove(k.Elemente.begin(), k.Elemente.end(), element), k.Elemente.end());
    }
}

void TGleisKontaktListe::Leeren()
{
    const std::lock_guard<std::recursive_mutex> lock(GleisKontaktLock);
    for (Kontakt& k : kontakte_) {
        k.GleiskontaktBesetzt = false;
        k.Elemente.clear();
    }
}
