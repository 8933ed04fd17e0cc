/*
 * Edits one train's block (TZugDaten) of a route in a window of several pages. The block is never
 * kept as a pointer: schluessel_ holds the start station id, route id and block name, and route,
 * block and startHaltestelle look them up on each use, so a block gone while the window is open is
 * found missing and verschwunden closes the window. Inputs first go into local copies (felder_ as
 * digit texts, flags, sound, follow-up pictures); Uebernehmen clamps them and writes them into the
 * block when the page changes, another block opens or the window closes, and a close then saves
 * the route file. The function list and the all-trains list instead reach the block or route as
 * soon as an entry is added or removed. scharf_ names the field waiting for a contact picked from
 * the contact list or the track diagram.
 */
#include "operation/ZugdatenEditor.h"

#include "core/Dialogs.h"
#include "core/TextFields.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/Fahrstrasse.h"
#include "operation/FahrstrassenDateiSpeicher.h"
#include "operation/Haltestelle.h"
#include "operation/Zug.h"
#include "operation/Zugsteuerung.h"
#include "settings/Programm.h"
#include "settings/SoundAbspielen.h"

#include <QFileInfo>
#include <algorithm>

namespace {
using Feld = TZugdatenEditor::Feld;

// Highest contact number a field may hold, and the last slot read from the route's contact table.
constexpr int MaxKontakt = 512;
// Delay fields have five digits, so 99999 ms is their top.
constexpr int MaxDelay = 99999;
// Accessory address fields have three digits.
constexpr int MaxAdresse = 999;
// One press of plus or minus moves a delay by 500 ms.
constexpr int DelaySchritt = 500;
const QString kVerschwunden = QStringLiteral("Die Fahrstrasse dieser ZugDaten gibt es nicht mehr.");
const QString kFunktionStandard = QStringLiteral("F 0-Licht");

// Steps through the Feld order: plus(Bremskontakt1, 2) is Bremskontakt3. The numbered fields of
// each group must be declared next to each other for this and the range tests below.
Feld plus(Feld f, int n) { return static_cast<Feld>(static_cast<int>(f) + n); }

bool istDelay(Feld f)
{
    return f == Feld::Startdelay || f == Feld::Bremsdelay3 || f == Feld::Zieldelay || f == Feld::FunktionDelay
        || f == Feld::AlleDelay;
}
bool istTempo(Feld f) { return f == Feld::Starttempo || (f >= Feld::Bremstempo1 && f <= Feld::Bremstempo3); }
// Follow-up address fields and AlleAdresse hold accessory addresses, capped at 999 rather than
// 512.
bool istAdresse(Feld f) { return (f >= Feld::FolgeMagnetArt1 && f <= Feld::FolgeMagnetArt5) || f == Feld::AlleAdresse; }
// Follow-up fields are the five contact fields and the five address fields together.
bool istFolge(Feld f) { return f >= Feld::Folgekontakt1 && f <= Feld::FolgeMagnetArt5; }
// Row 0..4 of a follow-up field: Folgekontakt3 and FolgeMagnetArt3 both give row 2.
int folgeZeileVon(Feld f)
{
    return f >= Feld::FolgeMagnetArt1 ? static_cast<int>(f) - static_cast<int>(Feld::FolgeMagnetArt1)
                                      : static_cast<int>(f) - static_cast<int>(Feld::Folgekontakt1);
}

// Columns `von`..`bis` (1-based) of `text` as a number; 0 when they hold none.
int spalten(const QString& text, int von, int bis) { return text.mid(von - 1, bis - von + 1).toInt(); }
} // namespace

TZugdatenEditor::TZugdatenEditor(Dialogs& dialogs, ProjectSettings& settings, const OffenesProjekt& projekt,
                                 BetriebsDaten& daten, const TGleisBild& bild, const TZugsteuerung& steuerung,
                                 SoundAbspielen& sound, FahrstrassenDateiSpeicher& speicher)
    : dialogs_(dialogs),
      settings_(settings),
      projekt_(projekt),
      daten_(daten),
      bild_(bild),
      steuerung_(steuerung),
      soundAusgabe_(sound),
      speicher_(speicher)
{
}

// ---- the block being edited --------------------------------------------------------------------------

TFahrstrasse* TZugdatenEditor::route() const
{
    const THaltestelle* s = startHaltestelle();
    return s != nullptr ? s->FahrstrasseVonId(schluessel_->fahrstrasse) : nullptr;
}

TZugDaten* TZugdatenEditor::block() const
{
    const TFahrstrasse* f = route();
    return f != nullptr ? f->ZugDatenVon(schluessel_->block) : nullptr;
}

THaltestelle* TZugdatenEditor::startHaltestelle() const
{
    return schluessel_ ? daten_.HaltestelleVonId(schluessel_->haltestelle) : nullptr;
}

TZug* TZugdatenEditor::Zug() const
{
    const TZugDaten* d = block();
    return d != nullptr ? d->ZugDatenZug : nullptr;
}

QString TZugdatenEditor::ZugName() const
{
    const TZug* z = Zug();
    return z != nullptr ? z->ZugName : QString();
}

bool TZugdatenEditor::blockDa()
{
    if (block() != nullptr) {
        return true;
    }
    verschwunden();
    return false;
}

// The route or the block went while the window was open: nothing is written, the window closes.
void TZugdatenEditor::verschwunden()
{
    // The visibility signal goes out only when the window was shown; the close request and changed
    // go out every time.
    const bool warSichtbar = sichtbar_;
    schluessel_.reset();
    sichtbar_ = false;
    geaendert_ = false;
    // Done after the key is reset, so a pending diagram pick is withdrawn and no late pick reaches
    // a field.
    entschaerfen();
    dialogs_.information(kVerschwunden);
    Q_EMIT zugFensterSchliessen();
    if (warSichtbar) {
        Q_EMIT sichtbarGeaendert(false);
    }
    Q_EMIT changed();
}

void TZugdatenEditor::FahrstrassenEntfernt()
{
    // Called after routes were removed: the window closes only when its block no longer resolves.
    if (schluessel_ && block() == nullptr) {
        verschwunden();
    }
}

void TZugdatenEditor::geaendert()
{
    geaendert_ = true;
    Q_EMIT changed();
}

// ---- opening, applying, closing ---------------------------------------------------------------------

void TZugdatenEditor::Oeffnen(TFahrstrasse& route, TZugDaten& d)
{
    // Pending inputs are applied to the old block first, while the key still names it.
    if (sichtbar_ && geaendert_) {
        Uebernehmen();
    }
    schluessel_ = Schluessel{route.StartHaltestelleID, route.FahrstrasseID, d.Name};
    caption_ = QStringLiteral("ZugDaten für ") + route.FahrstrasseAnzeigeName;
    felderLaden(route, d);
    // The function and all-trains inputs start empty; they are not stored in the block.
    funktionEingabenZuruecksetzen();
    alleEingabenZuruecksetzen();
    seite_ = Seite::StartBremsZiel;
    entschaerfen();
    folgeZeile_ = 0;
    geaendert_ = false;
    const bool warSichtbar = sichtbar_;
    sichtbar_ = true;
    // sichtbarGeaendert goes out only when the window was hidden before.
    if (!warSichtbar) {
        Q_EMIT sichtbarGeaendert(true);
    }
    Q_EMIT changed();
}

void TZugdatenEditor::felderLaden(const TFahrstrasse& route, const TZugDaten& d)
{
    const auto setze = [this](Feld f, int wert) {
        // Delay fields get five digits (500 becomes "00500"), the others a plain number.
        felder_[static_cast<int>(f)] = istDelay(f) ? ZeroPad5(wert) : QString::number(wert);
    };
    setze(Feld::Startkontakt, d.ZugDatenStartkontakt);
    setze(Feld::Startdelay, d.ZugDatenStartdelay);
    // The block's own start speed is kept aside, to fall back on when "use the train's" is
    // switched off with no block to read.
    starttempoEigen_ = d.ZugDatenStarttempo;
    gebrauchen_ = d.ZugDatenGebrauchen;
    const TZug* zug = d.ZugDatenZug;
    // With gebrauchen_ on and a train known, the field shows the train's departure start speed:
    // block 40 and train 60 show 60.
    setze(Feld::Starttempo, gebrauchen_ && zug != nullptr ? zug->ZugAbfahrtDatenstart : d.ZugDatenStarttempo);
    for (int i = 0; i < 3; ++i) {
        setze(plus(Feld::Bremskontakt1, i), d.ZugDatenBremskontakt[i]);
        setze(plus(Feld::Bremstempo1, i), d.ZugDatenBremstempo[i]);
    }
    setze(Feld::Bremsdelay3, d.ZugDatenBremsdelay3);
    setze(Feld::Zielkontakt, d.ZugDatenZielkontakt);
    setze(Feld::Zieldelay, d.ZugDatenZieldelay);
    setze(Feld::FreigabeKontakt, d.ZugDatenFreigabeKontakt);
    for (int i = 0; i < 5; ++i) {
        setze(plus(Feld::Folgekontakt1, i), d.ZugDatenFolgeKontakt[i]);
        setze(plus(Feld::FolgeMagnetArt1, i), d.ZugDatenFolgeMagnetArt[i]);
        folgeBilder_[i] = d.ZugDatenFolgeschaltungBild[i];
    }
    freigabeBesetzt_ = d.ZugDatenFreigabeBesetzt;
    wenden_ = d.ZugDatenWendenBeiAnkunft;
    nachste_ = d.NachsteFahrstrasse;
    sound_ = d.ZugDatenSound;
    soundDelay_ = d.ZugDatenSoundDelay;
    funktionen_ = d.ZugDatenFunktionen;
    alleZeilen_ = route.FahrstrassenFurAlleZugeStringlist;
    kontakte_.clear();
    // Slot 0 is not read and empty (0) slots are skipped, so the list holds only used contacts,
    // three digits each.
    for (int slot = 1; slot <= MaxKontakt; ++slot) {
        if (route.FahrstrasseKontakte[slot] != 0) {
            kontakte_ << ZeroPad3(route.FahrstrasseKontakte[slot]);
        }
    }
}

void TZugdatenEditor::funktionEingabenZuruecksetzen()
{
    felder_[static_cast<int>(Feld::FunktionKontakt)] = QStringLiteral("0");
    felder_[static_cast<int>(Feld::FunktionDelay)] = ZeroPad5(0);
    funktion_ = kFunktionStandard;
    funktionAnAus_ = 0;
}

void TZugdatenEditor::alleEingabenZuruecksetzen()
{
    felder_[static_cast<int>(Feld::AlleKontakt)] = ZeroPad3(0);
    felder_[static_cast<int>(Feld::AlleDelay)] = ZeroPad5(0);
    felder_[static_cast<int>(Feld::AlleAdresse)] = ZeroPad3(0);
    alleAnAus_ = 0;
    alleAnKontakt_ = false;
}

// Every field into the block, clamped to what it can hold; an empty field is 0.
void TZugdatenEditor::inBlockSchreiben(TZugDaten& d) const
{
    d.ZugDatenStartkontakt = feldZahl(Feld::Startkontakt);
    d.ZugDatenStartdelay = feldZahl(Feld::Startdelay);
    d.ZugDatenStarttempo = feldZahl(Feld::Starttempo);
    for (int i = 0; i < 3; ++i) {
        d.ZugDatenBremskontakt[i] = feldZahl(plus(Feld::Bremskontakt1, i));
        d.ZugDatenBremstempo[i] = feldZahl(plus(Feld::Bremstempo1, i));
    }
    d.ZugDatenBremsdelay3 = feldZahl(Feld::Bremsdelay3);
    d.ZugDatenZielkontakt = feldZahl(Feld::Zielkontakt);
    d.ZugDatenZieldelay = feldZahl(Feld::Zieldelay);
    d.ZugDatenFreigabeKontakt = feldZahl(Feld::FreigabeKontakt);
    d.ZugDatenFreigabeBesetzt = freigabeBesetzt_;
    d.ZugDatenWendenBeiAnkunft = wenden_;
    d.NachsteFahrstrasse = nachste_;
    d.ZugDatenGebrauchen = gebrauchen_;
    for (int i = 0; i < 5; ++i) {
        d.ZugDatenFolgeKontakt[i] = feldZahl(plus(Feld::Folgekontakt1, i));
        d.ZugDatenFolgeMagnetArt[i] = feldZahl(plus(Feld::FolgeMagnetArt1, i));
        d.ZugDatenFolgeschaltungBild[i] = folgeBilder_[i];
    }
    d.ZugDatenSound = sound_;
    d.ZugDatenSoundDelay = soundDelay_;
    d.ZugDatenFunktionen = funktionen_;
}

bool TZugdatenEditor::Uebernehmen()
{
    // With nothing open this returns false; with the block gone blockDa closes the window and it
    // also returns false, so callers stop.
    if (!schluessel_ || !blockDa()) {
        return false;
    }
    inBlockSchreiben(*block());
    geaendert_ = false;
    Q_EMIT changed();
    return true;
}

void TZugdatenEditor::SeiteWechseln(Seite seite)
{
    // If applying fails the page stays, since the window has already closed.
    if (geaendert_ && !Uebernehmen()) {
        return;
    }
    seite_ = seite;
    entschaerfen();
    Q_EMIT changed();
}

void TZugdatenEditor::Schliessen(QPoint position)
{
    // A hidden window or a vanished block ends here; the position is written only when it moved,
    // so a plain close does not mark the settings changed.
    if (!sichtbar_ || !Uebernehmen()) {
        return;
    }
    if (settings_.TrainDataWindowLeft != position.x() || settings_.TrainDataWindowTop != position.y()) {
        settings_.TrainDataWindowLeft = position.x();
        settings_.TrainDataWindowTop = position.y();
        settings_.SettingsChanged = true;
    }
    schluessel_.reset();
    sichtbar_ = false;
    entschaerfen();
    Q_EMIT zugFensterSchliessen();
    // The route file is saved after each close of a shown window, once the block holds the inputs.
    speicher_.FahrstrassenDateiSpeichern();
    Q_EMIT sichtbarGeaendert(false);
    Q_EMIT changed();
}

QPoint TZugdatenEditor::FensterPosition() const { return {settings_.TrainDataWindowLeft, settings_.TrainDataWindowTop}; }

void TZugdatenEditor::ZugFensterZeigen()
{
    // Nothing happens without a train or when the composition gave no ZugFensterOeffnen.
    if (TZug* zug = Zug(); zug != nullptr && ZugFensterOeffnen) {
        ZugFensterOeffnen(*zug);
    }
}

// ---- number fields ----------------------------------------------------------------------------------

int TZugdatenEditor::Breite(Feld feld) { return istDelay(feld) ? 5 : 3; }

void TZugdatenEditor::SetzeText(Feld feld, const QString& text)
{
    // While the train's start speed is used, the start speed field does not take input.
    if (feld == Feld::Starttempo && gebrauchen_) {
        return;
    }
    const QString ziffern = NurZiffern(text, Breite(feld));
    QString& ziel = felder_[static_cast<int>(feld)];
    // Only a changed text marks the inputs changed, so the same text again emits nothing.
    if (ziel != ziffern) {
        ziel = ziffern;
        geaendert();
    }
}

int TZugdatenEditor::maxTempo() const
{
    const TZug* z = Zug();
    // Speeds are capped at 127, or at the train's maximum when that is lower; without a train at
    // 127.
    return std::min(z != nullptr ? z->MaxSpeed : 127, 127);
}

int TZugdatenEditor::feldZahl(Feld feld) const
{
    const int wert = felder_[static_cast<int>(feld)].toInt(); // an empty field is 0
    if (istDelay(feld)) {
        return std::clamp(wert, 0, MaxDelay);
    }
    if (istTempo(feld)) {
        // A negative train maximum makes 0 the cap.
        return std::clamp(wert, 0, std::max(maxTempo(), 0));
    }
    // Contacts are clamped to 0..512 and addresses to 0..999.
    return std::clamp(wert, 0, istAdresse(feld) ? MaxAdresse : MaxKontakt);
}

void TZugdatenEditor::TempoVerlassen(Feld feld)
{
    // Leaving a speed field rewrites a value above the cap, so the field shows what Uebernehmen
    // will store: 150 with a train maximum of 100 becomes 100.
    if (istTempo(feld) && felder_[static_cast<int>(feld)].toInt() > maxTempo()) {
        SetzeText(feld, QString::number(maxTempo()));
    }
}

void TZugdatenEditor::DelayPlus(Feld feld)
{
    // Example: 99800 plus 500 is capped at 99999.
    SetzeText(feld, ZeroPad5(std::min(feldZahl(feld) + DelaySchritt, MaxDelay)));
}

void TZugdatenEditor::DelayMinus(Feld feld)
{
    const int wert = feldZahl(feld);
    // Example: 300 minus 500 gives 0, not a negative value; 1200 gives 700.
    SetzeText(feld, ZeroPad5(wert <= DelaySchritt ? 0 : wert - DelaySchritt));
}

// ---- page 1 ------------------------------------------------------------------------------------------

void TZugdatenEditor::SetzeFreigabeBesetzt(bool an)
{
    freigabeBesetzt_ = an;
    geaendert();
}

void TZugdatenEditor::SetzeWenden(int wenden)
{
    // Only 1 means turning; turning on switches off the automatic next route, with a notice.
    wenden_ = wenden == 1 ? 1 : 0;
    if (wenden_ == 1 && nachste_) {
        dialogs_.information(QStringLiteral("Wenn der Zug dort wenden soll\rkann die nächste Fahrstrasse nicht automatisch "
                                            "gesetzt werden !  \rnächste Fahrstrasse setzen wird ausgeschaltet"));
        nachste_ = false;
    }
    geaendert();
}

void TZugdatenEditor::SetzeNachste(bool an)
{
    nachste_ = an;
    geaendert();
}

void TZugdatenEditor::SetzeGebrauchen(bool an)
{
    // An unchanged state returns early, so the saved own speed is not overwritten by the train's
    // value.
    if (an == gebrauchen_) {
        return;
    }
    QString& feld = felder_[static_cast<int>(Feld::Starttempo)];
    const TZug* zug = Zug();
    if (an) {
        // The own value is saved (clamped) before the field shows the train's; without a train the
        // own value stays in the field.
        starttempoEigen_ = feldZahl(Feld::Starttempo);
        feld = QString::number(zug != nullptr ? zug->ZugAbfahrtDatenstart : starttempoEigen_);
    } else {
        const TZugDaten* d = block();
        // Switching off shows the block's stored start speed, not the last edited one; without a
        // block, the saved own value.
        feld = QString::number(d != nullptr ? d->ZugDatenStarttempo : starttempoEigen_);
    }
    gebrauchen_ = an;
    geaendert();
}

// ---- picking contacts ----------------------------------------------------------------------------------

// No field waits any longer; a pending pick on the diagram is given up, so the next click on
// the diagram switches as usual.
void TZugdatenEditor::entschaerfen()
{
    // Only a follow-up field has a diagram pick pending; a wait on the contact list is just
    // dropped.
    const bool diagramm = scharf_ && istFolge(*scharf_);
    scharf_.reset();
    if (diagramm && DiagrammAuswahlAnfordern) {
        DiagrammAuswahlAnfordern(false, {});
    }
}

bool TZugdatenEditor::istKontaktFeld(Feld feld)
{
    // The fields the contact list can fill: the three brake contacts and the five follow-up
    // contacts.
    return (feld >= Feld::Bremskontakt1 && feld <= Feld::Bremskontakt3) || (feld >= Feld::Folgekontakt1 && feld <= Feld::Folgekontakt5);
}

// Rows outside 0..4 are clamped: row 7 gives FolgeMagnetArt5.
TZugdatenEditor::Feld TZugdatenEditor::folgeAdresse(int zeile) { return plus(Feld::FolgeMagnetArt1, std::clamp(zeile, 0, 4)); }

bool TZugdatenEditor::ScharfFuerMagnetArt() const { return scharf_ && *scharf_ >= Feld::FolgeMagnetArt1 && *scharf_ <= Feld::FolgeMagnetArt5; }

void TZugdatenEditor::FeldKlick(Feld feld)
{
    if (istFolge(feld)) {
        // A click on a follow-up field also selects its row, whose accessory buttons then apply.
        folgeZeile_ = folgeZeileVon(feld);
    }
    // For a follow-up field the pending pick is not withdrawn first; the request below replaces
    // it.
    if (!istFolge(feld)) {
        entschaerfen();
    }
    // Contact and follow-up fields wait for a pick; any other field only ends a wait.
    if (istKontaktFeld(feld) || istFolge(feld)) {
        scharf_ = feld;
    }
    if (istFolge(feld) && DiagrammAuswahlAnfordern) {
        // The callback checks scharf_ again, so a pick that arrives after another field was
        // clicked or the wait ended is ignored.
        DiagrammAuswahlAnfordern(ScharfFuerMagnetArt(), [this, feld](int nummer) {
            if (scharf_ == feld) {
                DiagrammAuswahl(nummer);
            }
        });
    }
    Q_EMIT changed();
}

void TZugdatenEditor::KontaktListeKlick(int zeile)
{
    // A follow-up address field does not take from the contact list, only the brake and follow-up
    // contact fields.
    if (!scharf_ || !istKontaktFeld(*scharf_) || zeile < 0 || zeile >= kontakte_.size()) {
        return;
    }
    // The listed "007" becomes "7" through toInt, so the field holds the plain number.
    SetzeText(*scharf_, QString::number(kontakte_[zeile].toInt()));
    entschaerfen();
    Q_EMIT changed();
}

void TZugdatenEditor::DiagrammAuswahl(int nummer)
{
    if (!scharf_ || !istFolge(*scharf_)) {
        return;
    }
    // The diagram's number is clamped to 0..999 for an address field and 0..512 for a contact
    // field: 700 in a contact field becomes 512.
    SetzeText(*scharf_, QString::number(std::clamp(nummer, 0, ScharfFuerMagnetArt() ? MaxAdresse : MaxKontakt)));
    entschaerfen();
    Q_EMIT changed();
}

// ---- follow-ups ----------------------------------------------------------------------------------

void TZugdatenEditor::FolgeZeileWaehlen(int zeile)
{
    folgeZeile_ = std::clamp(zeile, 0, 4);
    Q_EMIT changed();
}

// The buttons that suit the accessory: a level crossing opens and closes, a signal and a loco
// display's exit signal show red or green, other switched elements go straight or turn.
TZugdatenEditor::FolgeAngebot TZugdatenEditor::AngebotFuer(int adresse) const
{
    // Addresses outside 1..MagnetArtikelAnzahl get no heading and only "no function".
    if (adresse <= 0 || adresse > settings_.MagnetArtikelAnzahl) {
        return {QString(), {KeineFunktion}};
    }
    const QString kopf = QStringLiteral("MagnetArt Nr (") + QString::number(adresse) + QStringLiteral(") : ");
    const TGleisBildElement* e = bild_.MagnetArtElement(adresse);
    if (e == nullptr) {
        // An address no element uses offers plain on and off.
        return {kopf + QStringLiteral("Nicht vergeben"), {KeineFunktion, Einschalten, Ausschalten}};
    }
    const auto kategorie = static_cast<ElementKategorie>(e->Kategorie);
    const bool bahnuebergang = (kategorie == ElementKategorie::Geschaltet && (e->GleisBildNr == 13 || e->GleisBildNr == 14))
        || kategorie == ElementKategorie::BahnuebergangOben;
    if (bahnuebergang) {
        return {kopf + QStringLiteral("Bahnübergang"), {KeineFunktion, SchrankeAuf, SchrankeZu}};
    }
    if (kategorie == ElementKategorie::LokAnzeige || kategorie == ElementKategorie::Signal) {
        return {kopf + QStringLiteral("Signal"), {KeineFunktion, SignalRot, SignalGruen}};
    }
    return {kopf + QStringLiteral("Weiche"), {KeineFunktion, WeicheGerade, WeicheAbbiegen}};
}

void TZugdatenEditor::FolgeBildSetzen(int bild)
{
    const std::vector<int> angebot = Angebot().Bilder;
    // A picture the current offer does not include is refused.
    if (std::find(angebot.begin(), angebot.end(), bild) == angebot.end()) {
        return;
    }
    folgeBilder_[folgeZeile_] = bild;
    geaendert();
}

QString TZugdatenEditor::FolgeBildHinweis(int bild)
{
    switch (bild) {
    case WeicheGerade: return QStringLiteral("Weiche Gerade");
    case WeicheAbbiegen: return QStringLiteral("Weiche Abbiegen");
    case SignalRot: return QStringLiteral("Signal Rot");
    case SignalGruen: return QStringLiteral("Signal Grün");
    case Ausschalten: return QStringLiteral("Ausschalten");
    case Einschalten: return QStringLiteral("Einschalten");
    case SchrankeAuf: return QStringLiteral("Schranke Auf");
    case SchrankeZu: return QStringLiteral("Schranke Zu");
    default: return QStringLiteral("Keine Funktion");
    }
}

// ---- sounds ------------------------------------------------------------------------------------------

QString TZugdatenEditor::SoundOrdner() const { return projekt_.programFolder + QStringLiteral("Projekte/sound"); }

void TZugdatenEditor::SoundWaehlen()
{
    const auto datei = dialogs_.openFile(QStringLiteral("Sound Datei Öffnen"), SoundOrdner(),
                                         QStringLiteral("Sound Dateien (*.wav *.mp3)"));
    // Cancelling, or a name that is no existing file, keeps the sound; only the file name is
    // stored, without its folder.
    if (datei && QFileInfo(*datei).isFile()) {
        sound_ = QFileInfo(*datei).fileName();
        geaendert();
    }
}

void TZugdatenEditor::SoundLoeschen()
{
    if (!sound_.isEmpty()) {
        sound_.clear();
        geaendert();
    }
}

void TZugdatenEditor::Abspielen()
{
    const QString pfad = steuerung_.stellwerk().soundPfad(sound_);
    const THaltestelle* s = startHaltestelle();
    // An empty path from soundPfad means no file was found; an empty sound name stays silent
    // without a notice.
    if (pfad.isEmpty()) {
        if (!sound_.isEmpty()) {
            dialogs_.information(QStringLiteral("Datei ") + sound_ + QStringLiteral(" nicht gefunden"));
        }
        return;
    }
    // Without a start station 999 is passed, the value Lautsprecher shows as "Kein Lautsprecher".
    soundAusgabe_.PlaySound(pfad, s != nullptr ? s->HaltestelleSoundOrt : 999);
}

QString TZugdatenEditor::Lautsprecher() const
{
    const THaltestelle* s = startHaltestelle();
    if (s == nullptr) {
        return {};
    }
    return s->HaltestelleSoundOrt == 999 ? QStringLiteral("Kein Lautsprecher") : QString::number(s->HaltestelleSoundOrt);
}

QString TZugdatenEditor::SoundDelayText() const { return ZeroPad5(soundDelay_) + QStringLiteral(" MSec"); }

// ---- page 4 ------------------------------------------------------------------------------------------

QStringList TZugdatenEditor::BefehlZeilen() const
{
    const TFahrstrasse* f = route();
    const TZugDaten* d = block();
    if (f == nullptr || d == nullptr) {
        return {};
    }
    // The preview uses a copy holding the unapplied inputs, so page 4 shows what the block would
    // do without changing it.
    TZugDaten vorschau = *d;
    inBlockSchreiben(vorschau);
    const FahrstrassenBefehlListen listen = steuerung_.stellwerk().BefehlListen(*f, vorschau);
    QStringList zeilen{QStringLiteral("++++++++++Abfahrt++++++++++++++")};
    for (const QString& eintrag : alleZeilen_) {
        // All-trains entries have fixed columns, as AlleVorschau writes them: "012-00500-034--1"
        // gives contact 012, delay 00500, address 034 and state 1.
        const QString kontakt = eintrag.mid(0, 3);
        const QString delay = eintrag.mid(4, 5);
        // Contact 000 and delay 00000 are left out: "000-00000-034--1" shows as "MagnetArt 034
        // stellen (1)".
        QString zeile = kontakt != QStringLiteral("000") ? QStringLiteral("An Kontakt ") + kontakt + QStringLiteral(" - ") : QString();
        zeile += QStringLiteral("MagnetArt ") + eintrag.mid(10, 3) + QStringLiteral(" stellen (") + eintrag.mid(15, 1) + u')';
        if (delay != QStringLiteral("00000")) {
            zeile += QStringLiteral(" Nach ") + delay + QStringLiteral(" MSec");
        }
        zeilen << zeile;
    }
    const auto beschreiben = [&](const std::vector<TFahrstrassenBefehl>& liste) {
        for (const TFahrstrassenBefehl& b : liste) {
            zeilen << steuerung_.BefehlBeschreibung(b);
        }
    };
    beschreiben(listen.Abfahrt);
    zeilen << QStringLiteral("++++++++++Fahren++++++++++++++");
    beschreiben(listen.Fahr);
    zeilen << QStringLiteral("++++++++++Ankunft++++++++++++++");
    beschreiben(listen.Ankunft);
    return zeilen;
}

// ---- page 5 ------------------------------------------------------------------------------------------

QStringList TZugdatenEditor::FunktionAuswahl() const
{
    // The default function comes first, so the list always has a choice even without a train.
    QStringList liste{kFunktionStandard};
    if (const TZug* z = Zug()) {
        liste << z->FunktionTexte();
    }
    return liste;
}

void TZugdatenEditor::FunktionWaehlen(const QString& text)
{
    funktion_ = text;
    Q_EMIT changed();
}

void TZugdatenEditor::SetzeFunktionAnAus(int anAus)
{
    funktionAnAus_ = std::clamp(anAus, 0, 2);
    Q_EMIT changed();
}

QString TZugdatenEditor::FunktionVorschau() const
{
    // Example: contact 12, delay 500, state 1 and "F 0-Licht" give "012-00500-1-F 0-Licht", the
    // columns FunktionZeileKlick reads back.
    return ZeroPad3(feldZahl(Feld::FunktionKontakt)) + u'-' + ZeroPad5(feldZahl(Feld::FunktionDelay)) + u'-'
        + QString::number(funktionAnAus_) + u'-' + funktion_;
}

// Adding needs a contact other than 0 and a chosen function.
bool TZugdatenEditor::FunktionHinzufuegenSichtbar() const { return feldZahl(Feld::FunktionKontakt) != 0 && !funktion_.isEmpty(); }

void TZugdatenEditor::FunktionHinzufuegen()
{
    if (!FunktionHinzufuegenSichtbar() || !blockDa()) {
        return;
    }
    funktionen_ << FunktionVorschau();
    // The list goes into the block at once, without Uebernehmen, and does not mark the inputs
    // changed.
    block()->ZugDatenFunktionen = funktionen_;
    funktionEingabenZuruecksetzen();
    Q_EMIT changed();
}

void TZugdatenEditor::FunktionZeileKlick(int zeile)
{
    if (zeile < 0 || zeile >= funktionen_.size() || !blockDa()) {
        return;
    }
    // A clicked entry is removed and its parts go back into the inputs, to be edited and added
    // again.
    const QString eintrag = funktionen_.takeAt(zeile);
    block()->ZugDatenFunktionen = funktionen_;
    felder_[static_cast<int>(Feld::FunktionKontakt)] = QString::number(spalten(eintrag, 1, 3));
    felder_[static_cast<int>(Feld::FunktionDelay)] = ZeroPad5(spalten(eintrag, 5, 9));
    funktionAnAus_ = std::clamp(spalten(eintrag, 11, 11), 0, 2);
    // An entry without function text gets the default function.
    funktion_ = eintrag.mid(12).isEmpty() ? kFunktionStandard : eintrag.mid(12);
    Q_EMIT changed();
}

// ---- page 6 ------------------------------------------------------------------------------------------

void TZugdatenEditor::SetzeAlleAnKontakt(bool an)
{
    alleAnKontakt_ = an;
    Q_EMIT changed();
}

void TZugdatenEditor::SetzeAlleAnAus(int anAus)
{
    alleAnAus_ = anAus == 1 ? 1 : 0;
    Q_EMIT changed();
}

QString TZugdatenEditor::AlleVorschau() const
{
    // Without "at contact", 000 is written whatever the contact field holds.
    return (alleAnKontakt_ ? ZeroPad3(feldZahl(Feld::AlleKontakt)) + u'-' : QStringLiteral("000-")) + ZeroPad5(feldZahl(Feld::AlleDelay))
        + u'-' + ZeroPad3(feldZahl(Feld::AlleAdresse)) + u'-' + (alleAnAus_ == 1 ? QStringLiteral("-1") : QStringLiteral("-0"));
}

// Adding needs an address other than 0.
bool TZugdatenEditor::AlleHinzufuegenSichtbar() const { return feldZahl(Feld::AlleAdresse) != 0; }

void TZugdatenEditor::AlleHinzufuegen()
{
    TFahrstrasse* f = route();
    if (!AlleHinzufuegenSichtbar()) {
        return;
    }
    // With the route or block gone the window closes and nothing is added.
    if (f == nullptr || block() == nullptr) {
        verschwunden();
        return;
    }
    alleZeilen_ << AlleVorschau();
    f->FahrstrassenFurAlleZugeStringlist = alleZeilen_;
    alleEingabenZuruecksetzen();
    Q_EMIT changed();
}

void TZugdatenEditor::AlleZeileKlick(int zeile)
{
    TFahrstrasse* f = route();
    if (zeile < 0 || zeile >= alleZeilen_.size()) {
        return;
    }
    if (f == nullptr || block() == nullptr) {
        verschwunden();
        return;
    }
    const QString eintrag = alleZeilen_.takeAt(zeile);
    f->FahrstrassenFurAlleZugeStringlist = alleZeilen_;
    // A contact of 000 in the entry switches "at contact" off.
    alleAnKontakt_ = spalten(eintrag, 1, 3) != 0;
    felder_[static_cast<int>(Feld::AlleKontakt)] = ZeroPad3(spalten(eintrag, 1, 3));
    felder_[static_cast<int>(Feld::AlleDelay)] = ZeroPad5(spalten(eintrag, 5, 9));
    felder_[static_cast<int>(Feld::AlleAdresse)] = ZeroPad3(spalten(eintrag, 11, 13));
    alleAnAus_ = spalten(eintrag, 16, 16) == 1 ? 1 : 0;
    Q_EMIT changed();
}
