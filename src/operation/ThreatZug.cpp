/*
 * Carries out one train command of automatic control as steps on the scheduler. Starten picks how
 * to wait: for a contact, a fixed delay followed by a stepped wait, a stepped wait alone, or the
 * delay alone. Each route ends in ausfuehren, which looks the train up again and does nothing if
 * it has gone. Finally it may continue the sequence and always reports to train tracking, except
 * for a timed function, which does both in its own later step.
 */
#include "operation/ThreatZug.h"

#include "core/Scheduler.h"
#include "settings/ProjectSettings.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"

#include <memory>

namespace {
const QString kZuKontakt = QStringLiteral("Zu Kontakt");
const QString kVorfahren = QStringLiteral("Zug vorfahren");

struct Lauf {
    Scheduler& scheduler;
    const TGleisBild& bild;
    const BetriebsDaten& daten;
    ZugBefehlDienste& dienste;
    TThreatZug::Auftrag auftrag;
    QString tag;
    // A snapshot of the contact's occupation counter, so an occupation that is already over by the
    // time of a check still counts.
    quint64 kontaktStand = 0; // occupations of the awaited contact when the wait began

    TZug* zug() const
    {
        return daten.ZugVonNr(auftrag.ZugNr);
    }
    // The awaited contact is occupied, or was at some moment since the wait began.
    bool kontaktErreicht() const
    {
        return bild.Kontakte().BesetztSeit(auftrag.ZielKontakt, kontaktStand);
    }
};

void ausfuehren(const std::shared_ptr<Lauf>& lauf);

void gestuftWarten(const std::shared_ptr<Lauf>& lauf)
{
    lauf->scheduler.after(TThreatZug::GestufteWartezeit(lauf->auftrag.Delay), lauf->tag, [lauf] { ausfuehren(lauf); });
}

void kontaktAbwarten(const std::shared_ptr<Lauf>& lauf)
{
    if (lauf->kontaktErreicht()) {
        gestuftWarten(lauf);
        return;
    }
    // Checks the contact every 500 ms until it is reached; only the tag's owner can end this
    // polling.
    lauf->scheduler.after(500, lauf->tag, [lauf] { kontaktAbwarten(lauf); });
}

void schalten(TZug& zug, int funktion, bool an)
{
    if (funktion == 0) {
        zug.Set_Licht(an);
    } else {
        zug.Set_Funk(funktion, an);
    }
}

void ausfuehren(const std::shared_ptr<Lauf>& lauf)
{
    TZug* zug = lauf->zug();
    if (zug == nullptr) {
        return; // the train is gone: nothing to do
    }
    const TThreatZug::Auftrag& a = lauf->auftrag;
    bool fortsetzen = a.AblaufFortsetzen;
    switch (a.BefehlAuswahl) {
    // Speed commands: "Zu Kontakt" and "Zug vorfahren" stop the train and clear its state. Any
    // other text sets the speed to `Wert`.
    case 1:
        fortsetzen = false;
        if (a.Text == kZuKontakt || a.Text == kVorfahren) {
            zug->Set_Speed(0);
            zug->ZugStatus = ZugZustand::Keiner;
            if (a.Text == kZuKontakt) {
                zug->ZugKontakt = a.ZielKontakt;
                zug->ZugZielKontakt = 0;
            }
            // After a stop, the sequence continues only when the command came from one.
            fortsetzen = a.VonAblauf;
        } else {
            zug->Set_Speed(a.Wert);
            // "Nachste" ends the run like "Ziel": the train stops and the arrival is booked.
            if (a.Text == QStringLiteral("Ziel") || a.Text == QStringLiteral("Nachste")) {
                const THaltestelle* h = lauf->daten.HaltestelleVonId(a.StartHaltestelleID);
                // The arrival is booked only while the route still exists in its start station.
                if (h != nullptr && h->FahrstrasseVonId(a.FahrstrasseID) != nullptr) {
                    zug->ZugAktiv = false;
                    lauf->dienste.ZugIstAngekommen(a.StartHaltestelleID, a.FahrstrasseID, *zug);
                }
            }
        }
        break;
    case 2:
        zug->Wenden();
        break;
    case 3:
        // Function 0 is the light; other numbers are train functions.
        schalten(*zug, a.Wert, false);
        break;
    case 4:
        schalten(*zug, a.Wert, true);
        break;
    case 5: {
        schalten(*zug, a.Wert, true);
        // Off again after the settings' on/off delay, as a step of the same chain.
        lauf->scheduler.after(lauf->bild.settings().FunktionenOnOffDelay, lauf->tag, [lauf] {
            if (TZug* z = lauf->zug()) {
                schalten(*z, lauf->auftrag.Wert, false);
                if (lauf->auftrag.AblaufFortsetzen) {
                    lauf->dienste.AblaufFortsetzen(*z);
                }
                lauf->dienste.ZugverfolgungMelden(*z, 0, {});
            }
        });
        // Returns here so that continuing and reporting happen in the delayed off step, not now.
        return;
    }
    default:
        break;
    }
    if (fortsetzen) {
        lauf->dienste.AblaufFortsetzen(*zug);
    }
    lauf->dienste.ZugverfolgungMelden(*zug, 0, {});
}
} // namespace

// Adds 1000 ms for each started 500 ms beyond the first 500. So 500 gives 0, 501 gives 1000 and
// 1200 gives 2000, while zero or negative delays give 0.
int TThreatZug::GestufteWartezeit(int delay)
{
    int wartezeit = 0;
    for (int rest = delay; rest > 500; rest -= 500) {
        wartezeit += 1000;
    }
    return wartezeit;
}

void TThreatZug::Starten(Scheduler& scheduler, const TGleisBild& bild, const BetriebsDaten& daten, ZugBefehlDienste& dienste,
                         const Auftrag& auftrag, const QString& tag)
{
    // Counted before anything is scheduled, so an occupation between Starten and the first check
    // is not missed.
    const quint64 stand = bild.Kontakte().Besetztmeldungen(auftrag.ZielKontakt);
    auto lauf = std::make_shared<Lauf>(Lauf{scheduler, bild, daten, dienste, auftrag, tag, stand});
    // A contact already reached or contact 0 skips the polling and goes straight to the stepped
    // wait in the third branch.
    if (auftrag.Text == kZuKontakt && auftrag.ZielKontakt != 0 && !auftrag.ZielKontaktErreicht) {
        scheduler.after(0, tag, [lauf] { kontaktAbwarten(lauf); });
    } else if (auftrag.Text == kVorfahren) {
        scheduler.after(auftrag.Delay, tag, [lauf] { gestuftWarten(lauf); });
    } else if (auftrag.Text == kZuKontakt) {
        scheduler.after(0, tag, [lauf] { gestuftWarten(lauf); });
    } else {
        scheduler.after(auftrag.Delay, tag, [lauf] { ausfuehren(lauf); });
    }
}
