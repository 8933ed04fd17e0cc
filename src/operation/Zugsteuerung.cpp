/*
 * Drives trains and accessories along routes from two queues of route commands.
 * AddFahrstrassenBefehl puts locomotive speed commands into the high-priority queue and every
 * other command into the low-priority queue, each with the contact's occupancy count at that
 * moment, so an occupancy since queuing counts as reached. The high queue is worked on its own
 * timer and whenever a watched contact becomes occupied; the low queue carries out at most one
 * command per tick. An arrival moves the train onto the target station and starts its wait,
 * UpdateHaltestelle ends the wait, and the automatic timer starts routes for waiting trains up to
 * a configured limit. All three timers share the imTick_ flag, so a tick that begins while another
 * runs returns at once.
 */
#include "operation/Zugsteuerung.h"

#include "settings/Programm.h"
#include "core/TextFields.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/Diagnose.h"
#include "operation/HaltestellenSpeicher.h"
#include "operation/ThreatHaltestelle.h"
#include "operation/ThreatOhneGleisbild.h"
#include "operation/ThreatZugsteuerung.h"
#include "vehicles/LogBuch.h"

#include <algorithm>

namespace {
// Scheduler tags of the three periodic jobs; the destructor cancels them by the same strings.
const QString kHiTimer = QStringLiteral("TZugsteuerung.ZugSteuerungHiPriorityTimer");
const QString kLoTimer = QStringLiteral("TZugsteuerung.ZugSteuerungLoPriorityTimer");
const QString kAutomaticTimer = QStringLiteral("TZugsteuerung.AutomaticTimer");
// Hint text that a station button gets back when it no longer offers a route.
const QString kSignal = QStringLiteral("Signal");
const QString kZiel = QStringLiteral("Ziel");
const QString kNachste = QStringLiteral("Nachste");
const QString kZuKontakt = QStringLiteral("Zu Kontakt");

// Sets the flag while a tick runs, so that a tick started from inside a modal wait does nothing.
class TickSperre {
public:
    // Callers test the flag before building a TickSperre, so it was false before and the
    // destructor restoring false is right; the reset also runs on an early return or an exception.
    explicit TickSperre(bool& flag) : flag_(flag) { flag_ = true; }
    ~TickSperre() { flag_ = false; }
    // Not copyable, so exactly one object clears the flag.
    TickSperre(const TickSperre&) = delete;
    TickSperre& operator=(const TickSperre&) = delete;

private:
    bool& flag_;
};

bool istZiel(const QString& text)
{
    // "Nachste" ends a run like "Ziel": the train stops and the route is freed.
    return text == kZiel || text == kNachste;
}
} // namespace

// Builds the interlocking with a reference to this controller. The automatic interval is never
// below 1 ms: an Automaticdelay of 0 gives 1.
TZugsteuerung::TZugsteuerung(MessageBus& bus, Scheduler& scheduler, Dialogs& dialogs, const OffenesProjekt& projekt,
                             const ProjectSettings& settings, TGleisBild& bild, BetriebsDaten& daten, TDiagnose& diagnose,
                             LogBuchSchreiber& logBuch, HaltestellenSpeicher& speicher)
    : bus_(bus),
      scheduler_(scheduler),
      projekt_(projekt),
      settings_(settings),
      bild_(bild),
      daten_(daten),
      diagnose_(diagnose),
      logBuch_(logBuch),
      speicher_(speicher),
      stellwerk_(scheduler, dialogs, projekt, settings, bild, daten, logBuch, *this, diagnose),
      automaticIntervall_(std::max(1, settings.Automaticdelay))
{
    // The high and low queue timers run for the whole life of the object; the automatic timer runs
    // only between AutomaticTimerStarten and AutomaticTimerStoppen.
    scheduler_.every(HiPriorityIntervall, kHiTimer, [this] { ZugSteuerungHiPriorityTimerTimer(); });
    scheduler_.every(LoPriorityIntervall, kLoTimer, [this] { ZugSteuerungLoPriorityTimerTimer(); });
    // Registers as observer of the diagram's contacts; this is how KontaktBesetzt gets called.
    bild_.Kontakte().Beobachten(this);
}

TZugsteuerung::~TZugsteuerung()
{
    // The observer is removed first, so no contact report reaches an object being destroyed.
    bild_.Kontakte().NichtMehrBeobachten(this);
    scheduler_.cancel(kHiTimer);
    scheduler_.cancel(kLoTimer);
    scheduler_.cancel(kAutomaticTimer);
    // Delayed jobs capture this; every tag handed out by FahrstrassenTag or used for a station
    // wait is cancelled here so none of them runs after destruction.
    for (const QString& tag : tags_) {
        scheduler_.cancel(tag);
    }
}

// ---- helpers ------------------------------------------------------------------------------------

TZug* TZugsteuerung::zug(int zugNr) const
{
    // nullptr when no train has this number; each caller treats that as a missing train.
    return daten_.ZugVonNr(zugNr);
}

quint64 TZugsteuerung::kontaktStand(int kontakt) const
{
    // The contact's occupancy count; it is stored with each queued entry and compared by erreicht.
    return bild_.Kontakte().Besetztmeldungen(kontakt);
}

// The command's contact is occupied, or was at some moment since the command was queued.
bool TZugsteuerung::erreicht(const Eintrag& e) const
{
    return bild_.Kontakte().BesetztSeit(e.befehl.KontaktNr, e.stand);
}

// Copies the commands out of a queue for the debug listings.
std::vector<TFahrstrassenBefehl> TZugsteuerung::befehle(const std::vector<Eintrag>& queue)
{
    std::vector<TFahrstrassenBefehl> liste;
    liste.reserve(queue.size());
    for (const Eintrag& e : queue) {
        liste.push_back(e.befehl);
    }
    return liste;
}

// Contact of the first high-priority command of the route, in queue order; 0 when the route has
// none queued.
int TZugsteuerung::NaechsterKontakt(int haltestelleID, int fahrstrasseID) const
{
    for (const Eintrag& e : hi_) {
        if (e.befehl.BefehlHaltestelleID == haltestelleID && e.befehl.BefehlFahrstrasseID == fahrstrasseID) {
            return e.befehl.KontaktNr;
        }
    }
    return 0;
}

void TZugsteuerung::diagnose(const QString& text, int art) const
{
    diagnose_.DiagnoseZeile(text, art);
}

void TZugsteuerung::logbuch(const QString& text, int art) const
{
    logBuch_.LogBuchAdd(text, art);
}

// The trains that drive a route in automatic operation now.
int TZugsteuerung::aktivGezaehlt() const
{
    // Counts the trains whose ZugAktiv is set, regardless of ZugInAutomatic.
    const auto& zuge = daten_.ZugListe;
    return static_cast<int>(std::count_if(zuge.begin(), zuge.end(), [](const auto& z) { return z->ZugAktiv; }));
}

// The display is only told when the count changes.
void TZugsteuerung::AktivZaehlen()
{
    const int aktiv = aktivGezaehlt();
    if (aktiv != ZugeInAutomaticAktiv) {
        ZugeInAutomaticAktiv = aktiv;
        aktivAnzeigen();
    }
}

void TZugsteuerung::aktivAnzeigen() const
{
    // The display callback is optional; when unset the count is kept but not shown.
    if (AktivAnzeige) {
        AktivAnzeige(ZugeInAutomaticAktiv);
    }
}

// One tag per route, so every delayed job of a route shares it. Example: station 3, route 7 and
// zusatz "x" give "Fahrstrasse.3.7.x"; an empty zusatz gives "Fahrstrasse.3.7". Every tag is
// remembered in tags_ for the destructor.
QString TZugsteuerung::FahrstrassenTag(int haltestelleID, int fahrstrasseID, const QString& zusatz)
{
    QString tag = QStringLiteral("Fahrstrasse.%1.%2").arg(haltestelleID).arg(fahrstrasseID);
    if (!zusatz.isEmpty()) {
        tag += u'.' + zusatz;
    }
    tags_.insert(tag);
    return tag;
}

void TZugsteuerung::ZugverfolgungMelden(TZug& zug, int restWartezeit, const QString& angebot)
{
    stellwerk_.ZugverfolgungAktualisieren(zug, restWartezeit, angebot);
}

// A missing station or route skips the interlocking's notice, but the active count is updated
// anyway.
void TZugsteuerung::ZugIstAngekommen(int startHaltestelleID, int fahrstrasseID, TZug&)
{
    const THaltestelle* s = daten_.HaltestelleVonId(startHaltestelleID);
    if (TFahrstrasse* route = s != nullptr ? s->FahrstrasseVonId(fahrstrasseID) : nullptr) {
        stellwerk_.ZugIstAngekommen(*route);
    }
    AktivZaehlen();
}

// ---- the queues ---------------------------------------------------------------------------------

void TZugsteuerung::AddFahrstrassenBefehl(const TFahrstrassenBefehl& befehl)
{
    // The occupancy count taken now lets erreicht accept a train that touched the contact after
    // queuing, even if the contact is free again when the queue is next looked at.
    const Eintrag e{befehl, kontaktStand(befehl.KontaktNr)};
    // Only Lok commands with BefehlAuswahl 1 (speed) go high; functions, turning and every other
    // class go low.
    if (befehl.ZugOderMag == BefehlKlasse::Lok && befehl.BefehlAuswahl == 1) {
        hi_.push_back(e);
    } else {
        lo_.push_back(e);
    }
}

void TZugsteuerung::DeleteFahrstrassenBefehl(int liste, int index)
{
    // liste must be HiPriority or LoPriority; any other value or an index outside the queue does
    // nothing.
    std::vector<Eintrag>* queue = liste == HiPriority ? &hi_ : liste == LoPriority ? &lo_ : nullptr;
    if (queue != nullptr && index >= 0 && index < static_cast<int>(queue->size())) {
        queue->erase(queue->begin() + index);
    }
}

void TZugsteuerung::DeleteFahrstrasse(int haltestelleID, int fahrstrasseID)
{
    // Removes every queued command of the route from both queues; delayed jobs already scheduled
    // under the route's tag are not touched here.
    const auto gehoert = [=](const Eintrag& e) {
        return e.befehl.BefehlHaltestelleID == haltestelleID && e.befehl.BefehlFahrstrasseID == fahrstrasseID;
    };
    std::erase_if(hi_, gehoert);
    std::erase_if(lo_, gehoert);
}

// The command's Speed becomes the job's value and its Addresse the train number; the job runs
// under the route's tag.
void TZugsteuerung::ThreatZugStarten(const TFahrstrassenBefehl& b, const QString& text, int zielKontakt, bool erreicht)
{
    TThreatZug::Auftrag a;
    a.StartHaltestelleID = b.BefehlHaltestelleID;
    a.FahrstrasseID = b.BefehlFahrstrasseID;
    a.BefehlAuswahl = b.BefehlAuswahl;
    a.Wert = b.Speed;
    a.Delay = b.WarteZeit;
    a.ZugNr = b.Addresse;
    a.Text = text;
    a.ZielKontakt = zielKontakt;
    a.ZielKontaktErreicht = erreicht;
    TThreatZug::Starten(scheduler_, bild_, daten_, *this, a, FahrstrassenTag(b.BefehlHaltestelleID, b.BefehlFahrstrasseID));
}

// ---- carrying out a command at once -----------------------------------------------------------------

bool TZugsteuerung::ExeFahrstrassenBefehl(const TFahrstrassenBefehl& b)
{
    // Lok commands go to lokBefehl; accessory commands need an address other than 0; every other
    // class returns false.
    if (b.ZugOderMag == BefehlKlasse::Lok) {
        return lokBefehl(b);
    }
    return b.ZugOderMag == BefehlKlasse::MagnetArtikel && b.Addresse != 0 && magnetArtBefehl(b);
}

bool TZugsteuerung::lokBefehl(const TFahrstrassenBefehl& b)
{
    TZug* t = zug(b.Addresse);
    if (t == nullptr) {
        return false;
    }
    // BefehlAuswahl: 1 sets the speed, 2 turns the train, 3 and 4 switch function Speed off or on,
    // 5 switches it on and off again after FunktionenOnOffDelay; other values return false.
    switch (b.BefehlAuswahl) {
    case 1:
        t->Set_Speed(b.Speed);
        return true;
    case 2:
        t->Wenden();
        return true;
    case 3:
    case 4:
        t->Set_Funk(b.Speed, b.BefehlAuswahl == 4);
        return true;
    case 5: {
        t->Set_Funk(b.Speed, true);
        // Train number and function are captured as values, so the train is looked up again when
        // the delay ends and nothing happens if it is gone.
        const int nr = b.Addresse;
        const int funktion = b.Speed;
        scheduler_.after(settings_.FunktionenOnOffDelay, FahrstrassenTag(b.BefehlHaltestelleID, b.BefehlFahrstrasseID),
                         [this, nr, funktion] {
                             if (TZug* z = zug(nr)) {
                                 z->Set_Funk(funktion, false);
                             }
                         });
        return true;
    }
    default:
        return false;
    }
}

// An element another route owns is not switched: that route's train runs over it or is about to.
bool TZugsteuerung::fremdReserviert(const TGleisBildElement* e, const TFahrstrassenBefehl& b) const
{
    // No element, or one that is not reserved by another route, is free to switch.
    if (e == nullptr || !e->FahrstrasseReserviert.andereAls(b.BefehlHaltestelleID, b.BefehlFahrstrasseID)) {
        return false;
    }
    logbuch(QStringLiteral("MagnetArtNr ") + QString::number(b.Addresse) + QStringLiteral(" nicht geschaltet: ") + e->Name
                + QStringLiteral(" gehört zu einer anderen Fahrstrasse"),
            TLogBuch::ArtFehler);
    return true;
}

bool TZugsteuerung::magnetArtBefehl(const TFahrstrassenBefehl& b)
{
    // Taken before the lookup because only non-crossing elements and addresses without element are
    // limited to positions 0 and 1.
    const bool stellung01 = b.BefehlAuswahl == 0 || b.BefehlAuswahl == 1;
    TGleisBildElement* e = MagnetArtElementImPlan(bild_, b.Addresse);
    if (fremdReserviert(e, b)) {
        return false;
    }
    // A crossing half takes any BefehlAuswahl, including values other than 0 and 1.
    if (e != nullptr && IstBahnuebergangHaelfte(e->GleisBildNr)) {
        // The request is the command; the crossing decides whether it closes or opens.
        bild_.BahnuebergangAnfordern(*e, b.BefehlAuswahl);
        return true;
    }
    if (!stellung01) {
        return false;
    }
    if (e != nullptr) {
        e->Schalten(b.BefehlAuswahl);
    } else {
        // An address with no element in the plan is sent as WM_MAG with address and position.
        bus_.broadcast(Msg::WM_MAG, b.Addresse, b.BefehlAuswahl);
    }
    return true;
}

// Address 0 is not sent, but the text still goes to the logbook and the status line.
void TZugsteuerung::Set_StellungfurMagArtOhneGeisbildElement(int adresse, int stellung)
{
    if (adresse != 0) {
        bus_.broadcast(Msg::WM_MAG, adresse, stellung);
    }
    const QString text = QStringLiteral("MagnetArtNr ") + QString::number(adresse) + QStringLiteral(" Stellung ")
        + QString::number(stellung);
    logbuch(text, TLogBuch::ArtNormal);
    bild_.StatusText(text);
}

// Builds one line of the command listing. For Lok functions BefehlAuswahl 3, 4 and 5 pick art[0],
// art[1] and art[2]: " OFF", " ON", " ON/OFF".
QString TZugsteuerung::BefehlBeschreibung(const TFahrstrassenBefehl& b) const
{
    // Only Lok commands look up their train; an unknown train shows address 0.
    const TZug* t = b.ZugOderMag == BefehlKlasse::Lok ? zug(b.Addresse) : nullptr;
    const QString lok = QStringLiteral("Lok(") + ZeroPad3(t != nullptr ? t->Addr : 0) + QStringLiteral(") ");
    const QString kopf = ZeroPad5(b.WarteZeit) + QStringLiteral(" - Kontakt(") + ZeroPad3(b.KontaktNr) + QStringLiteral(") ");
    switch (b.ZugOderMag) {
    case BefehlKlasse::Info:
        return QStringLiteral("Info");
    case BefehlKlasse::Lok:
        switch (b.BefehlAuswahl) {
        case 1:
            return kopf + QStringLiteral(" Lokspeed     - ") + lok + QStringLiteral("Speed(") + ZeroPad3(b.Speed) + QStringLiteral(") ");
        case 3:
        case 4:
        case 5: {
            const char* const art[] = {" OFF", " ON", " ON/OFF"};
            return kopf + QStringLiteral(" LokFunktion - ") + lok + QStringLiteral("Funktion F") + QString::number(b.Speed)
                + QString::fromLatin1(art[b.BefehlAuswahl - 3]);
        }
        case 6:
            return QStringLiteral(" Lok alle Funktionen OFF - ") + lok;
        default:
            return {};
        }
    case BefehlKlasse::MagnetArtikel:
        // Only positions 0 and 1 are listed; other accessory commands give an empty line.
        if (b.BefehlAuswahl != 0 && b.BefehlAuswahl != 1) {
            return {};
        }
        return b.BefehlText + QStringLiteral(" an Kontakt(") + ZeroPad3(b.KontaktNr) + QStringLiteral(")") + QStringLiteral(" Mag Art(")
            + QString::number(b.Addresse) + QStringLiteral(") Schalten");
    case BefehlKlasse::Sound:
        return QStringLiteral("00000 - Sound Ausgabe an ");
    case BefehlKlasse::Ankunft:
        return QStringLiteral("XXXXX - Kontakt(") + ZeroPad3(b.KontaktNr) + QStringLiteral(")- Fahrstrasse Freigeben wenn ") + b.BefehlText;
    case BefehlKlasse::StartSignaleRot:
        return QStringLiteral("StartHaltestelle - Signale Auf ROT");
    default:
        return {};
    }
}

// ---- the high-priority queue ------------------------------------------------------------------------

bool TZugsteuerung::hiAusfuehrbar(const TFahrstrassenBefehl& b) const
{
    // Only braking, target ("Ziel" or "Nachste") and "Zu Kontakt" commands run from the high
    // queue; other texts stay queued.
    const QString& text = b.BefehlText;
    return text == QStringLiteral("Bremskontakt1") || text == QStringLiteral("Bremskontakt2") || text == QStringLiteral("Bremskontakt3")
        || istZiel(text) || text == kZuKontakt;
}

void TZugsteuerung::ZugSteuerungHiPriorityTimerTimer()
{
    // A tick started inside another tick's modal wait does nothing.
    if (imTick_) {
        return;
    }
    const TickSperre sperre(imTick_);
    hiDurchgang(true);
}

// A contact report runs a pass that executes reached commands but never holds trains at speed 0.
void TZugsteuerung::KontaktBesetzt(int)
{
    hiDurchgang(false);
}

// Carries out every command whose contact was reached, in queue order: a second train's braking
// does not wait for the first's. Only the tick holds the trains of commands without contact at
// speed 0. A contact that becomes occupied during the pass is looked at again after it.
void TZugsteuerung::hiDurchgang(bool tick)
{
    // A pass started while one runs, for example when carrying out a command sets a contact, only
    // asks the running pass to repeat.
    if (hiLaeuft_) {
        hiNochmal_ = true;
        return;
    }
    const TickSperre sperre(hiLaeuft_);
    do {
        hiNochmal_ = false;
        for (std::size_t i = 0; i < hi_.size();) {
            // Copied because the entry is erased before it is carried out.
            const Eintrag e = hi_[i];
            TZug* t = zug(e.befehl.Addresse);
            // A command without contact never runs here; on each tick it sets its train's speed to
            // 0.
            if (t != nullptr && e.befehl.KontaktNr == 0) {
                if (tick) {
                    t->Set_Speed(0); // a speed without contact holds its train until the route goes
                }
                ++i;
                continue;
            }
            // Commands of missing trains and unreached contacts stay queued for a later pass.
            if (t == nullptr || !erreicht(e) || !hiAusfuehrbar(e.befehl)) {
                ++i;
                continue;
            }
            // Erased before carrying out, so a re-entered pass cannot run the same command twice.
            hi_.erase(hi_.begin() + static_cast<std::ptrdiff_t>(i));
            hiAusfuehren(e.befehl, *t);
            // Starts again from the front, since hiAusfuehren may have changed the queue through
            // the interlocking.
            i = 0; // carrying out may have removed other commands
        }
    } while (hiNochmal_);
}

void TZugsteuerung::hiAusfuehren(const TFahrstrassenBefehl& b, TZug& t)
{
    // The interlocking hears of the reached contact before the train reacts.
    stellwerk_.KontaktErreicht(b);
    // Braking 1 and 2 set the speed at once; braking 3, "Zu Kontakt" and the target go through a
    // train job, the last two with this contact as target contact.
    if (b.BefehlText == QStringLiteral("Bremskontakt1") || b.BefehlText == QStringLiteral("Bremskontakt2")) {
        t.Set_Speed(b.Speed);
    } else if (b.BefehlText == QStringLiteral("Bremskontakt3")) {
        ThreatZugStarten(b, b.BefehlText);
    } else if (b.BefehlText == kZuKontakt) {
        ThreatZugStarten(b, kZuKontakt, b.KontaktNr, true);
    } else {
        ThreatZugStarten(b, b.BefehlText, b.KontaktNr);
        // The train's target contact is cleared only when it is the one reached.
        if (t.ZugZielKontakt == b.KontaktNr) {
            t.ZugZielKontakt = 0;
        }
        if (diagnose_.SimulationAn()) {
            // The simulated train has left every other contact of its route.
            const THaltestelle* s = daten_.HaltestelleVonId(b.BefehlHaltestelleID);
            const TFahrstrasse* route = s != nullptr ? s->FahrstrasseVonId(b.BefehlFahrstrasseID) : nullptr;
            // The route's contact array is read from index 1 to GleisKontaktMax; zero entries and
            // the reached contact are skipped.
            for (int i = 1; route != nullptr && i <= GleisKontaktMax; ++i) {
                const int k = route->FahrstrasseKontakte[i];
                if (k != 0 && k != b.KontaktNr) {
                    bild_.SetContactState(k, 0);
                }
            }
        }
        diagnose(QStringLiteral("ZugInAutomatic : ") + t.ZugName + QStringLiteral(" angekommen"), 1);
    }
}

// ---- the low-priority queue -------------------------------------------------------------------------

void TZugsteuerung::ZugSteuerungLoPriorityTimerTimer()
{
    if (imTick_) {
        return;
    }
    const TickSperre sperre(imTick_);
    // While clean-up removes a command, the tick does nothing else.
    if (aufraeumen()) {
        return;
    }
    // At most one command per tick, the first executable one in queue order: three ready commands
    // take three ticks.
    for (std::size_t i = 0; i < lo_.size(); ++i) {
        if (loAusfuehrbar(lo_[i])) {
            // Copied before erasing, as the erase invalidates the entry.
            const TFahrstrassenBefehl befehl = lo_[i].befehl;
            lo_.erase(lo_.begin() + static_cast<std::ptrdiff_t>(i));
            loAusfuehren(befehl);
            return;
        }
    }
}

// Clean-up mode of a class-50 command: one leftover command of the route leaves per tick, the
// last one first; true when one was removed.
bool TZugsteuerung::aufraeumen()
{
    // Clean-up runs only after an Aufraeumen command set both the flag and the station id.
    if (!LoeschenAktiv || LoeschenHaltestelleID == KeineId) {
        return false;
    }
    // The flag is set again only when a command was removed; when none of the route is left the
    // ids are reset and false lets the same tick go on with normal commands.
    LoeschenAktiv = false;
    for (auto it = lo_.rbegin(); it != lo_.rend(); ++it) {
        if (it->befehl.BefehlHaltestelleID == LoeschenHaltestelleID && it->befehl.BefehlFahrstrasseID == loeschenFahrstrasseID_) {
            // std::next(it).base() is the forward iterator to the element it points at.
            lo_.erase(std::next(it).base());
            LoeschenAktiv = true;
            return true;
        }
    }
    LoeschenHaltestelleID = KeineId;
    loeschenFahrstrasseID_ = KeineId;
    return false;
}

bool TZugsteuerung::loAusfuehrbar(const Eintrag& e)
{
    const TFahrstrassenBefehl& b = e.befehl;
    switch (b.ZugOderMag) {
    case BefehlKlasse::Lok: {
        TZug* t = zug(b.Addresse);
        if (t == nullptr) {
            return false;
        }
        // 6 switches all functions off and needs no contact.
        if (b.BefehlAuswahl == 6) {
            return true;
        }
        if (b.BefehlAuswahl < 1 || b.BefehlAuswahl > 5) {
            return false;
        }
        // Each check, on every tick, records the contact the train heads for and reports it to
        // train tracking.
        if (b.KontaktNr != 0) {
            t->ZugKontakt = b.KontaktNr;
            ZugverfolgungMelden(*t);
        }
        // Contact 0 or KeineId means the command needs no contact.
        return b.KontaktNr == 0 || b.KontaktNr == KeineId || erreicht(e);
    }
    case BefehlKlasse::MagnetArtikel:
        return magnetArtAusfuehrbar(e);
    case BefehlKlasse::Ankunft:
        return ankunftAusfuehrbar(b);
    case BefehlKlasse::StartSignaleRot:
        // StartSignaleRot also needs its station to exist; SignaleRot needs only the reached
        // contact.
        return erreicht(e) && daten_.HaltestelleVonId(b.BefehlHaltestelleID) != nullptr;
    case BefehlKlasse::SignaleRot:
        return erreicht(e);
    // The clean-up command always runs at once.
    case BefehlKlasse::Aufraeumen:
        return true;
    default:
        return false;
    }
}

void TZugsteuerung::loAusfuehren(const TFahrstrassenBefehl& b)
{
    switch (b.ZugOderMag) {
    case BefehlKlasse::Lok:
        // Functions 1 to 16 are switched off.
        if (b.BefehlAuswahl == 6) {
            if (TZug* t = zug(b.Addresse)) {
                for (int n = 1; n <= 16; ++n) {
                    t->Set_Funk(n, false);
                }
            }
        } else {
            // Other Lok commands, 1 to 5, run as a train job under the command's text.
            ThreatZugStarten(b, b.BefehlText);
        }
        break;
    case BefehlKlasse::MagnetArtikel:
        magnetArtAusfuehren(b);
        break;
    case BefehlKlasse::Ankunft:
        ankunft(b);
        break;
    case BefehlKlasse::StartSignaleRot:
        haltestelleSignaleRot(b.BefehlHaltestelleID, false);
        break;
    case BefehlKlasse::SignaleRot:
        // For SignaleRot, BefehlAuswahl holds the station id; KeineId does nothing.
        if (b.BefehlAuswahl != KeineId) {
            haltestelleSignaleRot(b.BefehlAuswahl, true);
        }
        break;
    case BefehlKlasse::Aufraeumen:
        // Enters clean-up mode for the command's route; aufraeumen then removes its leftovers one
        // per tick.
        LoeschenHaltestelleID = b.BefehlHaltestelleID;
        loeschenFahrstrasseID_ = b.BefehlFahrstrasseID;
        LoeschenAktiv = true;
        break;
    default:
        break;
    }
}

bool TZugsteuerung::magnetArtAusfuehrbar(const Eintrag& eintrag) const
{
    const TFahrstrassenBefehl& b = eintrag.befehl;
    // Address 0 never becomes executable and stays queued.
    if (b.Addresse == 0) {
        return false;
    }
    const TGleisBildElement* e = MagnetArtElementImPlan(bild_, b.Addresse);
    // A locomotive display element counts as executable at once; magnetArtAusfuehren then leaves
    // it unswitched, so the command just leaves the queue.
    if (e != nullptr && e->istLokAnzeige()) {
        return true;
    }
    // A command with contact waits until the contact was reached.
    if (b.KontaktNr != 0 && !erreicht(eintrag)) {
        return false;
    }
    // Without a plan element a delay is honoured whether or not there is a contact.
    return e != nullptr || b.WarteZeit > 0 || b.BefehlAuswahl == 0 || b.BefehlAuswahl == 1;
}

// Chooses the job by plan element and delay: no element with delay, no element at once, crossing,
// element with delay, element at once.
void TZugsteuerung::magnetArtAusfuehren(const TFahrstrassenBefehl& b)
{
    const QString tag = FahrstrassenTag(b.BefehlHaltestelleID, b.BefehlFahrstrasseID);
    TGleisBildElement* e = MagnetArtElementImPlan(bild_, b.Addresse);
    if (e == nullptr) {
        // Without plan element a delay runs through a job that sends the position later.
        if (b.WarteZeit > 0) {
            TThreatOhneGleisbild::Starten(scheduler_, bus_, {b.Addresse, b.WarteZeit, b.BefehlAuswahl}, tag);
        } else {
            Set_StellungfurMagArtOhneGeisbildElement(b.Addresse, b.BefehlAuswahl);
        }
        return;
    }
    if (e->istLokAnzeige() || fremdReserviert(e, b)) {
        return;
    }
    // A crossing half gets the request at once, whatever the delay.
    if (IstBahnuebergangHaelfte(e->GleisBildNr)) {
        bild_.BahnuebergangAnfordern(*e, b.BefehlAuswahl);
    } else if (b.WarteZeit > 0) {
        TThreatZugsteuerung::Starten(
            scheduler_, bild_, {b.Addresse, b.WarteZeit, b.BefehlAuswahl, b.BefehlHaltestelleID, b.BefehlFahrstrasseID},
            tag);
    } else if (b.BefehlAuswahl == 0 || b.BefehlAuswahl == 1) {
        e->Schalten(b.BefehlAuswahl);
        logbuch(QStringLiteral("MagnetArtNr ") + QString::number(e->MagnetArtNr) + QStringLiteral(" Stellung ")
                    + QString::number(b.BefehlAuswahl),
                TLogBuch::ArtNormal);
    }
}

// Both signals of the station go red; only SignaleRot also clears the passing train.
void TZugsteuerung::haltestelleSignaleRot(int haltestelleID, bool durchfahrtLoeschen)
{
    const THaltestelle* h = daten_.HaltestelleVonId(haltestelleID);
    TGleisBildElement* e = h != nullptr ? h->HaltestelleElement : nullptr;
    if (e == nullptr) {
        return;
    }
    e->SetSignalLinks(0);
    e->SetSignalRechts(0);
    if (durchfahrtLoeschen) {
        e->DurchfahrenderZug.clear();
        e->geaendert();
    }
}

// ---- the arrival ------------------------------------------------------------------------------------

bool TZugsteuerung::ankunftAusfuehrbar(const TFahrstrassenBefehl& b) const
{
    // Checks every pointer ankunft dereferences: start station, route, target station and both
    // displays, and a train on the start display.
    const BetriebsDaten& d = daten_;
    const THaltestelle* s = d.HaltestelleVonId(b.BefehlHaltestelleID);
    const TFahrstrasse* route = s != nullptr ? s->FahrstrasseVonId(b.BefehlFahrstrasseID) : nullptr;
    const THaltestelle* z = route != nullptr ? d.HaltestelleVonId(route->ZielHaltestelleID) : nullptr;
    return z != nullptr && z->HaltestelleElement != nullptr && s->HaltestelleElement != nullptr && s->HaltestelleElement->Zug != nullptr;
}

// The train moves from the start station's display onto the target's, the route is freed, the
// station file is written and the wait in the target station begins.
void TZugsteuerung::ankunft(const TFahrstrassenBefehl& b)
{
    // Relies on ankunftAusfuehrbar having passed in the same tick just before; nothing is checked
    // again here.
    BetriebsDaten& d = daten_;
    THaltestelle* s = d.HaltestelleVonId(b.BefehlHaltestelleID);
    TFahrstrasse* route = s->FahrstrasseVonId(b.BefehlFahrstrasseID);
    THaltestelle* z = d.HaltestelleVonId(route->ZielHaltestelleID);
    TGleisBildElement* von = s->HaltestelleElement;
    TGleisBildElement* nach = z->HaltestelleElement;
    TZug* t = von->Zug;
    t->ZugStatus = ZugZustand::Wartet;
    // The start display is emptied before the train is put onto the target display.
    von->Zug = nullptr;
    von->geaendert();
    // Blocks automatic starts from the target station until UpdateHaltestelle ends the wait.
    z->WartezeitVorbei = false;
    nach->ZugZuweisen(t);
    nach->ErwarteterZug.clear();
    t->ZugHaltestelleID = z->HaltestelleID;
    // The target station's direction becomes the route's direction at the target.
    z->HaltestelleRichtung = route->FahrstrasseRichtungZiel;
    stellwerk_.FahrstrasseFreigeben(*route);
    ZugverfolgungMelden(*t);
    ankunftZeigen(*z);
    // The file is written after the train moved, so it holds its new station.
    haltestellenDateiSchreiben();
    // One wait job per target station, e.g. "TThreatHaltestelle.5"; the tag is kept for the
    // destructor.
    const QString tag = QStringLiteral("TThreatHaltestelle.%1").arg(z->HaltestelleID);
    tags_.insert(tag);
    TThreatHaltestelle::Starten(scheduler_, daten_, *this,
                                {z->HaltestelleID, s->HaltestelleID, z->HaltestelleWarteZeit, t->ZugNr, b.BefehlAuswahl},
                                tag);
}

// The button on the departure side shows the arrived train (picture 22 left, 23 right); the
// other button is the plain signal again.
void TZugsteuerung::ankunftZeigen(THaltestelle& z)
{
    // The display is not null, as ankunftAusfuehrbar checked it.
    TGleisBildElement& e = *z.HaltestelleElement;
    // Direction 0 uses the left button, otherwise the right; LokAnzeigeVariante 2 keeps the left
    // picture and 3 the right one.
    if (z.HaltestelleRichtung == 0) {
        if (e.LokAnzeigeVariante != 2) {
            e.ImageLinks.Bild = 22;
        }
        e.ImageRechts.Hint = kSignal;
    } else {
        if (e.LokAnzeigeVariante != 3) {
            e.ImageRechts.Bild = 23;
        }
        e.ImageLinks.Hint = kSignal;
    }
    e.geaendert();
}

// The station file keeps which train stands where. It is written only when it and the plan were
// read without error; a refused or failed write goes to the logbook.
void TZugsteuerung::haltestellenDateiSchreiben()
{
    // Nothing is written while the track plan is not loaded.
    if (!bild_.Gleisplan_Geladen) {
        return;
    }
    QString fehler;
    // The project's station file uses the ".hs2" suffix; a failure text goes to the logbook as an
    // error.
    if (!speicher_.SaveStations(projekt_.projectFile(QStringLiteral(".hs2")), &fehler)) {
        logbuch(fehler, TLogBuch::ArtFehler);
    }
}

// Unlocks every station with the start id, frees every station with the target id and, when
// signals are switched and the train is not in automatic operation, offers its next route.
void TZugsteuerung::UpdateHaltestelle(int zielHaltestelleID, int startHaltestelleID, int zugNr, int wenden)
{
    for (const auto& s : daten_.HaltestellenListe) {
        if (s->HaltestelleID == startHaltestelleID) {
            startHaltestelleEntsperren(*s);
        }
    }
    TZug* t = zug(zugNr);
    for (const auto& z : daten_.HaltestellenListe) {
        if (z->HaltestelleID != zielHaltestelleID) {
            continue;
        }
        zielHaltestelleFreigeben(*z, t, wenden);
        if (t != nullptr && settings_.SignalSchalten && !t->ZugInAutomatic) {
            naechsteFahrstrasseAnbieten(*z, *t);
        }
    }
}

// The turnouts of the route that left the station are unlocked. A route started from the
// station again meanwhile keeps its turnouts.
void TZugsteuerung::startHaltestelleEntsperren(THaltestelle& s)
{
    TFahrstrasse* route = s.AktiveFahrstrasse;
    // Only a route whose state is Frei is unlocked; a route set again keeps its turnouts.
    if (route == nullptr || route->FahrstrasseStatus != FahrstrassenZustand::Frei) {
        return;
    }
    for (const FahrstrasseElement& w : route->FahrstrasseWeichenListe) {
        if (TGleisBildElement* g = bild_.Zelle(w.Spalte, w.Zeile)) {
            g->FahrstrasseBelegt = {};
            g->geaendert();
        }
    }
    s.AktiveFahrstrasse = nullptr;
    s.HaltestelleStatus = HaltestellenBetrieb::Ruhe;
}

// The wait is over: the departure side shows red, the train may turn and waits for its next run.
void TZugsteuerung::zielHaltestelleFreigeben(THaltestelle& z, TZug* t, int wenden)
{
    // Lets the automatic timer start trains from this station again.
    z.WartezeitVorbei = true;
    TGleisBildElement* e = z.HaltestelleElement;
    if (e != nullptr && z.HaltestelleRichtung == 0) {
        if (e->LokAnzeigeVariante != 2) {
            e->ImageLinks.Bild = TGleisBildElement::BildLinksRot;
        }
        e->ImageRechts.Hint = kSignal;
    } else if (e != nullptr) {
        if (e->LokAnzeigeVariante != 3) {
            e->ImageRechts.Bild = TGleisBildElement::BildRechtsRot;
        }
        e->ImageLinks.Hint = kSignal;
    }
    z.HaltestelleStatus = HaltestellenBetrieb::Ruhe;
    if (t != nullptr) {
        // wenden 1 turns the train and the station's direction. AnkunftRichtung 3 becomes 7, 7
        // becomes 3, another non-zero value becomes 3 and 0 stays 0.
        if (wenden == 1) {
            t->Wenden();
            z.HaltestelleRichtung = z.HaltestelleRichtung == 0 ? 1 : 0;
            if (e != nullptr && e->AnkunftRichtung != 0) {
                e->AnkunftRichtung = e->AnkunftRichtung == 3 ? 7 : 3;
            }
        }
        // Status Keiner makes the train eligible for an automatic start again.
        t->ZugStatus = ZugZustand::Keiner;
        ZugverfolgungMelden(*t);
    }
    if (e != nullptr) {
        e->geaendert();
    }
}

// The station's signal offers the first route in the station's direction that passes the check.
void TZugsteuerung::naechsteFahrstrasseAnbieten(THaltestelle& z, TZug& t)
{
    TGleisBildElement* e = z.HaltestelleElement;
    // Offers nothing while a route is active, or when no train stands on the display or its
    // contact is free.
    if (z.AktiveFahrstrasse != nullptr || e == nullptr || e->Zug == nullptr || !e->GleiskontaktBesetzt) {
        return;
    }
    for (const auto& route : z.HaltestelleFahrstrassen) {
        if (route->FahrstrasseRichtung != z.HaltestelleRichtung) {
            continue;
        }
        // A route that fails the check clears both offers, signals and the train's target, then
        // the next route is tried.
        if (!stellwerk_.FahrstrasseCheck(*route).isEmpty()) {
            e->ImageLinks.Hint = kSignal;
            e->ImageRechts.Hint = kSignal;
            e->FahrstrasseLinks = {};
            e->FahrstrasseRechts = {};
            e->SetSignalLinks(0);
            e->SetSignalRechts(0);
            t.ZugZielHaltestelleID = KeineId;
            t.ZugStatus = ZugZustand::Keiner;
            ZugverfolgungMelden(t);
            continue;
        }
        // Routes whose target station is gone are skipped without clearing anything.
        if (daten_.HaltestelleVonId(route->ZielHaltestelleID) == nullptr) {
            continue;
        }
        const FahrstrassenVerweis angebot{z.HaltestelleID, route->FahrstrasseID};
        const QString hinweis = route->FahrstrasseAnzeigeName + QStringLiteral(" möglich");
        // Direction 1 offers on the right button, otherwise on the left; the other side gets no
        // route.
        e->FahrstrasseLinks = z.HaltestelleRichtung == 1 ? FahrstrassenVerweis{} : angebot;
        e->FahrstrasseRechts = z.HaltestelleRichtung == 1 ? angebot : FahrstrassenVerweis{};
        (z.HaltestelleRichtung == 1 ? e->ImageRechts : e->ImageLinks).Hint = hinweis;
        e->SetSignalLinks(0);
        e->SetSignalRechts(0);
        t.ZugZielHaltestelleID = route->ZielHaltestelleID;
        t.ZugStatus = ZugZustand::Keiner;
        ZugverfolgungMelden(t, 0, route->FahrstrasseAnzeigeName);
        return;
    }
}

// ---- automatic operation ------------------------------------------------------------------------------

void TZugsteuerung::AutomaticIntervallAusEinstellungen()
{
    TaktIntervallSetzen(settings_.Automaticdelay);
}

void TZugsteuerung::TaktIntervallSetzen(int ms)
{
    // At least 1 ms; a running timer restarts so the new interval applies at once.
    automaticIntervall_ = std::max(1, ms);
    if (automaticLaeuft_) {
        AutomaticTimerStarten();
    }
}

void TZugsteuerung::AutomaticTimerStarten()
{
    // The old job is cancelled first so only one automatic job runs.
    scheduler_.cancel(kAutomaticTimer);
    scheduler_.every(automaticIntervall_, kAutomaticTimer, [this] { AutomaticTimerTimer(); });
    automaticLaeuft_ = true;
}

void TZugsteuerung::AutomaticTimerStoppen()
{
    scheduler_.cancel(kAutomaticTimer);
    automaticLaeuft_ = false;
}

void TZugsteuerung::AutomaticTimerTimer()
{
    if (imTick_) {
        return;
    }
    const TickSperre sperre(imTick_);
    BetriebsDaten& d = daten_;
    // Recounted every tick so the display also follows trains that finished.
    int aktiv = aktivGezaehlt();
    ZugeInAutomaticAktiv = aktiv;
    aktivAnzeigen();
    // An unset switch counts as off; the timer stops only once no train is active, so it keeps
    // counting until the last run ends.
    if (!AutomatikEingeschaltet || !AutomatikEingeschaltet()) {
        if (aktiv == 0) {
            AutomaticTimerStoppen();
        }
        return;
    }
    const int max = settings_.MaxZugeInAutomaticAktiv;
    diagnose_.AutomaticIntervallAnzeigen(automaticIntervall_);
    diagnose(QStringLiteral("ZugeInAutomaticAktiv ") + QString::number(aktiv) + QStringLiteral(": MaxZugeInAutomaticAktiv ")
                 + QString::number(max),
             2);
    for (const auto& t : d.ZugListe) {
        // Checked before each train, with aktiv raised by every start: with a limit of 2 and one
        // active train, one more starts and the tick ends.
        if (aktiv >= max) {
            return; // counted per start: the limit holds within the tick
        }
        // Only automatic, inactive trains with status Keiner that stand in a station can start.
        if (!t->ZugInAutomatic || t->ZugAktiv || t->ZugStatus != ZugZustand::Keiner || t->ZugHaltestelleID == KeineId) {
            continue;
        }
        THaltestelle* s = d.HaltestelleVonId(t->ZugHaltestelleID);
        if (s == nullptr) {
            continue;
        }
        diagnose(QStringLiteral("ZugInAutomatic : ") + t->ZugName + QStringLiteral(" in ") + s->HaltestelleName, 1);
        diagnose(QString(64, u'*'), 1);
        // A station whose wait is not over starts no train.
        if (!s->WartezeitVorbei) {
            diagnose(QStringLiteral("ZugInAutomatic : ") + t->ZugName + QStringLiteral(" Haltestelle WarteZeit nicht Vorbei"), 0);
            continue;
        }
        zugStarten(*t, *s, aktiv);
    }
}

// The first route of the station in its direction that passes the check and is active for the
// train is started; true when one was.
bool TZugsteuerung::zugStarten(TZug& t, THaltestelle& s, int& aktiv)
{
    const QString zug = QStringLiteral("ZugInAutomatic : ") + t.ZugName;
    for (const auto& route : s.HaltestelleFahrstrassen) {
        if (route->FahrstrasseRichtung != s.HaltestelleRichtung) {
            continue;
        }
        diagnose(zug + QStringLiteral(" -->  Teste Fahrstrasse ") + route->FahrstrasseName, 1);
        // Each failure reason of the check goes to the diagnosis, then the next route is tried.
        const QStringList gruende = stellwerk_.FahrstrasseCheck(*route);
        if (!gruende.isEmpty()) {
            diagnose(zug + QStringLiteral(" --> Fahrstrasse ") + route->FahrstrasseName + QStringLiteral(" Fehler"), 0);
            for (const QString& grund : gruende) {
                diagnose(grund, 0);
            }
            continue;
        }
        diagnose(zug + QStringLiteral(" --> Fahrstrasse ") + route->FahrstrasseName + QStringLiteral(" OK"), 1);
        diagnose(QString(75, u'-'), 1);
        TZugDaten* daten = FahrstrassenStellwerk::ZugDatenFur(*route, t);
        // A route without data for this train, or one the interlocking refuses to start, is
        // skipped.
        if (daten == nullptr || !stellwerk_.FahrstrasseStarten(*route, *daten)) {
            continue;
        }
        // The train is marked active and the count raised, so later trains in the same tick see
        // it.
        t.AutomaticAktivSetzen(true);
        ++aktiv;
        ZugeInAutomaticAktiv = aktiv;
        aktivAnzeigen();
        return true;
    }
    return false;
}

// ---- debug listing ------------------------------------------------------------------------------------------

void TZugsteuerung::HiPriorityButtonClick()
{
    // Writes seven lines per high-priority command to the memo.
    Memo << QStringLiteral("++++++++++ZugsteuerungHiPriorityListe++++++++++++");
    for (const TFahrstrassenBefehl& b : befehle(hi_)) {
        Memo << QStringLiteral("ZugOderMag ") + QString::number(static_cast<int>(b.ZugOderMag)) << QStringLiteral("BefehlAuswahl ") + QString::number(b.BefehlAuswahl)
             << QStringLiteral("Speed ") + QString::number(b.Speed) << QStringLiteral("WarteZeit ") + QString::number(b.WarteZeit)
             << QStringLiteral("KontaktNr ") + QString::number(b.KontaktNr) << QStringLiteral("Addresse ") + QString::number(b.Addresse)
             << QStringLiteral("*****************************************");
    }
}

void TZugsteuerung::LoPriorityButtonClick()
{
    Memo << QStringLiteral("++++++++++ZugsteuerungLoPriorityListe++++++++++++");
    for (const TFahrstrassenBefehl& b : befehle(lo_)) {
        const THaltestelle* s = daten_.HaltestelleVonId(b.BefehlHaltestelleID);
        const TFahrstrasse* route = s != nullptr ? s->FahrstrasseVonId(b.BefehlFahrstrasseID) : nullptr;
        // Commands whose station or route is gone are left out of the listing.
        if (route != nullptr) {
            Memo << s->HaltestelleName + QStringLiteral(" (") + route->FahrstrasseName + QStringLiteral(" ) ") + BefehlBeschreibung(b);
        }
    }
}
