/*
 * Drives the diagnosis window: a bounded log of coloured lines, a tree of plan elements, stations
 * and programs, and a panel for the chosen node. Choosing a node fills element_ or station_ and
 * marks its element on the plan by name. A corrected number is written both to the element and to
 * its tree node; then the contact lists, the accessory table and the routes' contacts are rebuilt.
 * It also simulates contacts: queued contact numbers are set active one per tick of a named
 * scheduler timer, which the destructor cancels. The "In Automatic" keys change the automatic
 * timer's interval and pause it through takt_.
 */
#include "operation/Diagnose.h"

#include "settings/Programm.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "core/TextFields.h"

namespace {
// One key for the simulation timer: cancelling it before every start keeps at most one running.
const QString kSimulationTimer = QStringLiteral("TDiagnose.SimulationTimer");
}

TDiagnose::TDiagnose(Scheduler& scheduler, Dialogs& dialogs, const ProjectSettings& settings,
                     const ZentraleZustand& zentrale, TGleisBild& bild, BetriebsDaten& daten)
    : scheduler_(scheduler),
      dialogs_(dialogs),
      settings_(settings),
      zentrale_(zentrale),
      bild_(bild),
      daten_(daten)
{
}

TDiagnose::~TDiagnose()
{
    // The timer's callback captures this, so it must not outlive the object.
    scheduler_.cancel(kSimulationTimer);
}

void TDiagnose::DiagnoseZeile(const QString& text, int art)
{
    // Lines are dropped while the window is hidden, not stored for later.
    if (!sichtbar_) {
        return;
    }
    // A kind outside ArtRot..ArtBlau is shown red.
    zeilen_.push_back({text, art >= ArtRot && art <= ArtBlau ? art : ArtRot});
    // Beyond MaxZeilen the oldest lines are dropped first.
    while (zeilen_.size() > static_cast<std::size_t>(MaxZeilen)) {
        zeilen_.pop_front();
    }
    Q_EMIT logGeaendert();
}

QString TDiagnose::SimulationMenuText() const
{
    return simulationAn_ ? QStringLiteral("&Simulation ausschalten") : QStringLiteral("Si&mulation einschalten");
}

void TDiagnose::SimulationEinschalten()
{
    simulationAn_ = true;
    timerStarten();
    // Each station display that holds a train gets its contact set to state 1 at once.
    for (const auto& h : daten_.HaltestellenListe) {
        const TGleisBildElement* e = h->HaltestelleElement;
        if (e != nullptr && e->Zug != nullptr) {
            bild_.SetContactState(e->GleisKontaktNr, 1);
        }
    }
}

void TDiagnose::SimulationAusschalten()
{
    simulationAn_ = false;
    scheduler_.cancel(kSimulationTimer);
}

void TDiagnose::timerStarten()
{
    scheduler_.cancel(kSimulationTimer);
    scheduler_.every(SimulationIntervall, kSimulationTimer, [this] { SimulationTimerTimer(); });
}

// Contacts are queued even while simulation is off and wait there. While it is on, each new
// contact restarts the timer, so the next tick comes a full interval later.
void TDiagnose::SimulationKontakt(int kontakt)
{
    queue_.push_back(kontakt);
    if (simulationAn_) {
        timerStarten();
    }
}

void TDiagnose::SimulationTimerTimer()
{
    // An empty queue leaves the timer running, so later contacts are picked up without a restart.
    if (queue_.empty()) {
        return;
    }
    const int kontakt = queue_.front();
    queue_.pop_front();
    bild_.SetContactState(kontakt, 1);
}

// ---- the window and its tree ----------------------------------------------------------------------------

void TDiagnose::Zeigen()
{
    sichtbar_ = true;
    // The tree is rebuilt in the mode of the last BaumBauen call.
    BaumBauen(alles_);
}

void TDiagnose::Verbergen()
{
    sichtbar_ = false;
    // All marked elements are cleared, not only the one named in markiert_.
    for (const auto& e : bild_.Elemente()) {
        if (e->DiagnoseMarkiert) {
            e->DiagnoseMarkiert = false;
            e->geaendert();
        }
    }
    markiert_.clear();
}

void TDiagnose::BaumBauen(bool alles)
{
    alles_ = alles;
    baum_ = DiagnoseBaumBauen(bild_, daten_, ablaeufe_, alles);
    // A rebuilt tree makes old indices meaningless, so the choice and both panels are reset.
    gewaehlt_ = -1;
    element_ = {};
    station_ = {};
    programmCaption_.clear();
}

TGleisBildElement* TDiagnose::elementVon(const QString& name) const
{
    for (const auto& e : bild_.Elemente()) {
        if (e->Name == name) {
            return e.get();
        }
    }
    return nullptr;
}

DiagnoseKnoten* TDiagnose::gewaehlt()
{
    return gewaehlt_ >= 0 && gewaehlt_ < static_cast<int>(baum_.size()) ? &baum_[static_cast<size_t>(gewaehlt_)] : nullptr;
}

void TDiagnose::markierungEntfernen()
{
    // The mark is found again by name, so an element removed in the meantime is simply skipped.
    if (TGleisBildElement* e = markiert_.isEmpty() ? nullptr : elementVon(markiert_)) {
        e->DiagnoseMarkiert = false;
        e->geaendert();
    }
    markiert_.clear();
}

void TDiagnose::KnotenWaehlen(int index)
{
    // Both panels are hidden first, so an invalid index leaves nothing shown.
    element_.Sichtbar = false;
    station_.Sichtbar = false;
    programmCaption_.clear();
    gewaehlt_ = index >= 0 && index < static_cast<int>(baum_.size()) ? index : -1;
    const DiagnoseKnoten* k = gewaehlt();
    if (k == nullptr) {
        return;
    }
    switch (k->Art) {
    case DiagnoseKnotenArt::Gruppe:
        markierungEntfernen();
        break;
    case DiagnoseKnotenArt::Element:
    case DiagnoseKnotenArt::LokAnzeige:
        markierungEntfernen();
        elementZeigen(*k);
        break;
    // A station node leaves the current element mark in place.
    case DiagnoseKnotenArt::Haltestelle:
        haltestelleZeigen(*k);
        break;
    case DiagnoseKnotenArt::Programm:
        programmCaption_ = QStringLiteral("ABLAUFSTEUERUNG ") + k->Text;
        break;
    case DiagnoseKnotenArt::Aufgabe:
        break;
    }
}

// The element's numbers: what is there in the normal colour, what is missing in red with the
// offer to fill it in or to mark the lack as not relevant. A node whose element is gone shows nothing.
void TDiagnose::elementZeigen(const DiagnoseKnoten& k)
{
    TGleisBildElement* e = elementVon(k.Schluessel);
    if (e == nullptr) {
        return;
    }
    // The mark and markiert_ are set together, so markierungEntfernen can clear the mark later.
    e->DiagnoseMarkiert = true;
    markiert_ = e->Name;
    e->geaendert();
    element_ = {};
    element_.Sichtbar = true;
    element_.Caption = QStringLiteral("Gleisbildelement ") + e->Name;
    element_.Check1 = k.NichtRelevant1;
    element_.Check2 = k.NichtRelevant2;
    element_.KontaktFeld = e->GleisKontaktNr;
    element_.MagnetArtFeld = e->MagnetArtNr;
    // The row uses the node's copy of the contact, while the edit field starts from the element's
    // own number.
    if (k.Kontakt != 0) {
        element_.Zeilen[0] = {QStringLiteral("GleisKontaktNr : ") + QString::number(k.Kontakt), false, true};
    } else {
        element_.Zeilen[0] = {QStringLiteral("GleisKontaktNr fehlt !"), true, true};
        element_.Check1Sichtbar = element_.Einfugen1Sichtbar = true;
    }
    // Category 10 goes through anzeigeZeilen, which adds the station rows to the accessory row.
    if (k.ElementKategorie == 10) {
        anzeigeZeilen(k);
    } else {
        magnetArtZeile(k);
    }
}

void TDiagnose::magnetArtZeile(const DiagnoseKnoten& k)
{
    const int art = k.ElementArt;
    // Kinds in these ranges, and category 10, need an accessory number: a missing one is red.
    const bool geschaltet = (art >= 1 && art <= 14) || art == 49 || art == 50 || (art >= 62 && art <= 80) || k.ElementKategorie == 10;
    InfoZeile& zeile = element_.Zeilen[1];
    if (geschaltet) {
        zeile = k.MagnetArt != 0 ? InfoZeile{QStringLiteral("MagnetArtNr : ") + QString::number(k.MagnetArt), false, true}
                                 : InfoZeile{QStringLiteral("MagnetArtNr fehlt !"), true, true};
    } else if (art >= 21 && art <= 42) {
        // Plain track switches nothing: a number there is the fault.
        zeile = k.MagnetArt != 0 ? InfoZeile{QStringLiteral("MagnetArtNr : ") + QString::number(k.MagnetArt), true, true}
                                 : InfoZeile{QStringLiteral("MagnetArtNr : "), false, true};
    } else {
        // Other kinds get no accessory row, and no offer to fill one in.
        return;
    }
    // A red row offers the checkbox and the insert key for the second number.
    if (zeile.Rot) {
        element_.Check2Sichtbar = element_.Einfugen2Sichtbar = true;
    }
}

void TDiagnose::anzeigeZeilen(const DiagnoseKnoten& k)
{
    magnetArtZeile(k);
    // The value 999 is treated as no station assigned; rows 2 and 3 then explain where to set it.
    if (k.HaltestelleNr == 999) {
        element_.Zeilen[2] = {QStringLiteral("Haltestelle nicht zugewiesen !"), true, true};
        element_.Zeilen[3] = {QStringLiteral("Die Haltestelle kann nur im Gleisbild-Editor zugewiesen werden. \r"
                                             "Ohne die Zuweisung kann das Lokelement nicht in eine Fahrstrasse aufgenommen werden."),
                              false, true};
        return;
    }
    const THaltestelle* s = daten_.HaltestelleVonId(k.HaltestelleNr);
    // An id with no station shows an empty name, not a red row.
    element_.Zeilen[2] = {QStringLiteral("Haltestelle : ") + (s != nullptr ? s->HaltestelleName : QString()), false, true};
}

void TDiagnose::haltestelleZeigen(const DiagnoseKnoten& k)
{
    station_ = {};
    station_.Sichtbar = true;
    station_.Caption = QStringLiteral("HALTESTELLE ") + k.Text;
    // A station node without an element, or with an id that matches no station, shows only the red
    // row.
    const THaltestelle* s = k.HatElement ? daten_.HaltestelleVonId(k.HaltestelleNr) : nullptr;
    const TGleisBildElement* e = s != nullptr ? s->HaltestelleElement : nullptr;
    if (e == nullptr) {
        station_.Zeilen[0] = {QStringLiteral("Haltestelle ist mit keinem LokElement verbunden"), true, true};
        return;
    }
    // A number of 0 makes its row red.
    const auto nummer = [](const char* text, int n) { return InfoZeile{QString::fromUtf8(text) + QString::number(n), n == 0, true}; };
    station_.Zeilen[0] = {QStringLiteral("LokElement ") + e->Name, false, true};
    station_.Zeilen[1] = nummer("Kontakt Nr : ", e->GleisKontaktNr);
    station_.Zeilen[2] = nummer("Signal Links : ", e->MagnetArtNr0);
    station_.Zeilen[3] = nummer("Signal Rechts : ", e->MagnetArtNr1);
}

// ---- fixing numbers -------------------------------------------------------------------------------------

void TDiagnose::Einfugen1Klick()
{
    // Only one edit box is shown at a time; the other insert key switches to the other box.
    element_.KontaktBoxSichtbar = true;
    element_.MagnetArtBoxSichtbar = false;
}

void TDiagnose::Einfugen2Klick()
{
    element_.KontaktBoxSichtbar = false;
    element_.MagnetArtBoxSichtbar = true;
}

void TDiagnose::KontaktHoch()
{
    // The contact field stays within 0..KontaktMax, and the accessory field within
    // 0..MagnetArtikelAnzahl.
    if (element_.KontaktFeld < KontaktMax) {
        ++element_.KontaktFeld;
    }
}

void TDiagnose::KontaktRunter()
{
    if (element_.KontaktFeld > 0) {
        --element_.KontaktFeld;
    }
}

void TDiagnose::MagnetArtHoch()
{
    if (element_.MagnetArtFeld < settings_.MagnetArtikelAnzahl) {
        ++element_.MagnetArtFeld;
    }
}

void TDiagnose::MagnetArtRunter()
{
    if (element_.MagnetArtFeld > 0) {
        --element_.MagnetArtFeld;
    }
}

std::optional<int> TDiagnose::zahl(const QString& text) const
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Text that is not a number, or a negative number, shows the message and gives nothing. The
    // text is trimmed first.
    if (!ok || n < 0) {
        dialogs_.information(QStringLiteral("Bitte eine Zahl eingeben !"));
        return std::nullopt;
    }
    return n;
}

// The chosen node's element, nullptr when none is chosen or its element is gone.
TGleisBildElement* TDiagnose::gewaehltesElement()
{
    const DiagnoseKnoten* k = gewaehlt();
    return k != nullptr ? elementVon(k->Schluessel) : nullptr;
}

void TDiagnose::KontaktOk(const QString& text)
{
    nummerSchreiben(text, &TGleisBildElement::GleisKontaktNr, &DiagnoseKnoten::Kontakt);
}

void TDiagnose::MagnetArtOk(const QString& text)
{
    nummerSchreiben(text, &TGleisBildElement::MagnetArtNr, &DiagnoseKnoten::MagnetArt);
}

void TDiagnose::nummerSchreiben(const QString& text, int TGleisBildElement::*feld, int DiagnoseKnoten::*kopie)
{
    TGleisBildElement* e = gewaehltesElement();
    // Without a chosen element nothing is parsed, so no message appears.
    const std::optional<int> n = e != nullptr ? zahl(text) : std::nullopt;
    if (!n) {
        return;
    }
    DiagnoseKnoten& k = *gewaehlt();
    // The element and the node's copy get the same value, so the tree stays consistent without
    // being rebuilt.
    e->*feld = k.*kopie = *n;
    nummerGeschrieben();
    // The panel is rebuilt from the node, which now holds the new number.
    elementZeigen(k);
}

// The plan changed: the contact lists, the accessory table and the routes' contacts follow,
// as when the editor is left.
void TDiagnose::nummerGeschrieben()
{
    bild_.GleisplanGeaendert = true;
    bild_.RebuildContactLists();
    bild_.MagnetArtikelListeFullen();
    daten_.GleisKontakteAnpassen();
}

void TDiagnose::NichtRelevant1Setzen(bool an)
{
    nichtRelevantSetzen(an, &TGleisBildElement::NichtRelevant1, &DiagnoseKnoten::NichtRelevant1, element_.Check1);
}

void TDiagnose::NichtRelevant2Setzen(bool an)
{
    nichtRelevantSetzen(an, &TGleisBildElement::NichtRelevant2, &DiagnoseKnoten::NichtRelevant2, element_.Check2);
}

void TDiagnose::nichtRelevantSetzen(bool an, bool TGleisBildElement::*feld, bool DiagnoseKnoten::*kopie, bool& box)
{
    if (TGleisBildElement* e = gewaehltesElement()) {
        // The checkbox reference is set as well, so the panel shows the new state.
        e->*feld = gewaehlt()->*kopie = box = an;
        // Only the plan is marked changed; unlike a number, this flag needs no rebuild of lists.
        bild_.GleisplanGeaendert = true;
    }
}

// ---- "In Automatic" -------------------------------------------------------------------------------------

void TDiagnose::InAutomaticZeigen()
{
    // The log view replaces the panels; the interval shown is read from the timer once, here.
    logAnsicht_ = true;
    element_.Sichtbar = false;
    station_.Sichtbar = false;
    programmCaption_.clear();
    if (takt_ != nullptr) {
        automaticIntervall_ = takt_->TaktIntervall();
    }
}

bool TDiagnose::OhneZentrale() const
{
    return !zentrale_.ZentraleVerbunden;
}

QString TDiagnose::IntervallText() const
{
    return ZeroPad4(automaticIntervall_);
}

void TDiagnose::IntervallHoch()
{
    // Below 5000 the interval rises by 1000: 4000 becomes 5000, after which the key does nothing.
    // The shown value is read back from the timer.
    if (takt_ != nullptr && takt_->AutomatikAn() && takt_->TaktIntervall() < 5000) {
        takt_->TaktIntervallSetzen(takt_->TaktIntervall() + 1000);
        automaticIntervall_ = takt_->TaktIntervall();
    }
}

void TDiagnose::IntervallRunter()
{
    // Above 2000 it falls by 1000: 3000 becomes 2000, the lowest it goes from a whole-second
    // value.
    if (takt_ != nullptr && takt_->AutomatikAn() && takt_->TaktIntervall() > 2000) {
        takt_->TaktIntervallSetzen(takt_->TaktIntervall() - 1000);
        automaticIntervall_ = takt_->TaktIntervall();
    }
}

void TDiagnose::PauseKlick()
{
    // Without a timer, or with automatic operation off, the key does nothing.
    if (takt_ == nullptr || !takt_->AutomatikAn()) {
        return;
    }
    // The key toggles the timer; the caption and the log line say what the next press will do.
    if (takt_->TaktLaeuft()) {
        takt_->TaktStoppen();
        pauseCaption_ = QStringLiteral("Weiter");
        DiagnoseZeile(QStringLiteral("-------------------Pause---------------------------------------------"), ArtRot);
    } else {
        takt_->TaktStarten();
        pauseCaption_ = QStringLiteral("Pause");
        DiagnoseZeile(QStringLiteral("-------------------Weiter--------------------------------------------"), ArtRot);
    }
}
