/*
 * Helpers of routes: emptying one, listing its switchable elements, managing its contact slots and
 * finding a train's driving data, plus the fixed-column text form of a command. Contact slots are
 * filled from index 1 upward without gaps, which KontaktAnzahl relies on.
 */
#include "operation/Fahrstrasse.h"

#include "core/TextFields.h"

#include <algorithm>

void TFahrstrasse::FahrstrasseLeeren()
{
    FahrstrasseElemente.clear();
    FahrstrasseWeichenListe.clear();
    AbfahrtBefehle.clear();
    FahrBefehle.clear();
    AnkunftBefehle.clear();
    // Index 0 is zeroed too, though no slot function reads it.
    FahrstrasseKontakte.fill(0);
    FahrstrasseStatus = FahrstrassenZustand::Frei;
    FahrstrasseAusblenden = false;
    BefehlListeErstellt = false;
    FahrstrasseMagnetArtikel = KeineMagnetArtikel;
}

void TFahrstrasse::WeichenListeErstellen()
{
    FahrstrasseWeichenListe.clear();
    for (const FahrstrasseElement& e : FahrstrasseElemente) {
        if (e.ElementArt >= 49 && e.ElementArt <= 82) {
            FahrstrasseWeichenListe.push_back(e);
        }
    }
}

int TFahrstrasse::KontaktAnzahl() const
{
    int n = 0;
    // Counts from slot 1 up to the first empty slot, so a 0 in the middle hides every contact
    // after it; the count is at most 521.
    while (n < FahrstrasseKontaktSlots && FahrstrasseKontakte[n + 1] != 0) {
        ++n;
    }
    return n;
}

int TFahrstrasse::LetzterKontakt() const
{
    // Scans down from the top slot, so unlike KontaktAnzahl it finds a contact even after a gap.
    for (int i = FahrstrasseKontaktSlots; i >= 1; --i) {
        if (FahrstrasseKontakte[i] != 0) {
            return FahrstrasseKontakte[i];
        }
    }
    return 0;
}

void TFahrstrasse::KontaktAnhaengen(int kontakt)
{
    if (kontakt == 0) {
        return;
    }
    const int n = KontaktAnzahl();
    // Only the first n slots are searched; a contact already there is ignored.
    if (std::find(FahrstrasseKontakte.begin() + 1, FahrstrasseKontakte.begin() + 1 + n, kontakt)
        != FahrstrasseKontakte.begin() + 1 + n) {
        return;
    }
    // When all 521 slots are taken, the contact is dropped without notice.
    if (n < FahrstrasseKontaktSlots) {
        FahrstrasseKontakte[n + 1] = kontakt;
    }
}

TZugDaten* TFahrstrasse::ZugDatenVon(const QString& name) const
{
    for (const auto& d : ZugDatenListe) {
        if (d->Name == name) {
            return d.get();
        }
    }
    return nullptr;
}

QString BefehlZeile(const TFahrstrassenBefehl& b)
{
    // The widths 3, 3, 2, 1, 3, 5, 3 and 3 add up to 23 columns, so the text starts at column 24,
    // where BefehlAusZeile reads it.
    return FixedField(b.BefehlHaltestelleID, 3) + FixedField(b.BefehlFahrstrasseID, 3) + FixedField(static_cast<int>(b.ZugOderMag), 2)
        + FixedField(b.BefehlAuswahl, 1) + FixedField(b.Speed, 3) + FixedField(b.WarteZeit, 5) + FixedField(b.KontaktNr, 3)
        + FixedField(b.Addresse, 3) + b.BefehlText;
}

std::optional<TFahrstrassenBefehl> BefehlAusZeile(const QString& zeile)
{
    // The column ranges follow the widths BefehlZeile writes. The two id fields in columns 1..6
    // are skipped, so both ids stay 0, and any numeric field that does not parse yields no command
    // at all.
    const auto zahl = [&zeile](int von, int bis) { return ParseInt(Columns(zeile, von, bis)); };
    const auto klasse = zahl(7, 8);
    const auto auswahl = zahl(9, 9);
    const auto speed = zahl(10, 12);
    const auto warte = zahl(13, 17);
    const auto kontakt = zahl(18, 20);
    const auto adresse = zahl(21, 23);
    if (!klasse || !auswahl || !speed || !warte || !kontakt || !adresse) {
        return std::nullopt;
    }
    TFahrstrassenBefehl b;
    b.ZugOderMag = static_cast<BefehlKlasse>(*klasse);
    b.BefehlAuswahl = *auswahl;
    b.Speed = *speed;
    b.WarteZeit = *warte;
    b.KontaktNr = *kontakt;
    b.Addresse = *adresse;
    b.BefehlText = ColumnsFrom(zeile, 24);
    return b;
}
