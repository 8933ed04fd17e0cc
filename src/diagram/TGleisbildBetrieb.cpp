/*
 * Routes the diagram's mouse input and the command station's reports to the right handler,
 * depending on the picture's mode. In manual-route mode clicks go to the services, and a pending
 * number selection takes the next element click. Operating mode switches elements, plays contacts
 * and places trains, while the editor modes forward to the editor when one is set. Small overlay
 * states (Umkehr, Sprungmarke, WeichenHinweis, Sound, Fahrziel) and the train being placed live
 * here and are hidden or cleared by later clicks. Accessory commands go out on the message bus,
 * and position and name reports update the elements found through the accessory table.
 */
#include "diagram/TGleisbildBetrieb.h"

#include "diagram/GleisbildBefehle.h"

#include "settings/Programm.h"
#include "core/TextFields.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisbildZeichner.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

TGleisbildBetrieb::TGleisbildBetrieb(MessageBus& bus, Dialogs& dialogs, const OffenesProjekt& projekt,
                                     ProjectSettings& settings, const ZentraleZustand& zentrale, TGleisBild& bild)
    : bus_(bus),
      dialogs_(dialogs),
      projekt_(projekt),
      settings_(settings),
      zentrale_(zentrale),
      bild_(bild)
{
}

void TGleisbildBetrieb::setDienste(BetriebsDienste* dienste)
{
    // A null argument falls back to keineDienste_, so after this call the handlers can use
    // dienste_ without a null check.
    dienste_ = dienste ? dienste : &keineDienste_;
}

TGleisBildElement* TGleisbildBetrieb::element(const QString& name) const
{
    // Linear search over all elements: the first one with the name wins, and an unknown name gives
    // nullptr, which every caller checks.
    for (const auto& e : bild().Elemente()) {
        if (e->Name == name) {
            return e.get();
        }
    }
    return nullptr;
}

// Accessory address 0 switches nothing: the element still changes, but no command goes out.
void TGleisbildBetrieb::senden(int adresse, int stellung)
{
    if (adresse != 0) {
        bus_.broadcast(Msg::WM_MAG, adresse, stellung);
    }
}

void TGleisbildBetrieb::setDiagrammAuswahl(AuswahlArt art, std::function<void(const QString&, int)> antwort)
{
    auswahlArt_ = art;
    auswahl_ = std::move(antwort);
}

void TGleisbildBetrieb::ZugPlatzierenStarten(TZug* zug)
{
    platzieren_ = zug;
}

// ---- clicks ----------------------------------------------------------------------------------

void TGleisbildBetrieb::ElementKlick(TGleisBildElement& e, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Any element click first hides the reverse, jump-mark and switch-hint overlays, even in the
    // editor modes.
    Umkehr.sichtbar = false;
    Sprungmarke.sichtbar = false;
    WeichenHinweis.sichtbar = false;
    const BildModus modus = bild().Modus();
    if (modus == BildModus::FahrstrasseManuell) {
        // Manual route building comes before a pending selection, and it is told whether the right
        // button was used.
        dienste_->ManuelleFahrstrasseKlick(e, button == Qt::RightButton);
        return;
    }
    if (auswahl_) {
        const int nummer = auswahlArt_ == AuswahlArt::MagnetArtNr ? e.MagnetArtNr : e.GleisKontaktNr;
        // The callback is moved out and cleared before it runs, so it answers exactly one click
        // and may register a new selection from inside without that being erased.
        const auto antwort = std::move(auswahl_);
        auswahl_ = nullptr;
        antwort(ZeroPad3(nummer), nummer);
        return;
    }
    if (modus == BildModus::Betrieb) {
        laufbetriebKlick(e, button, modifiers);
    } else if (IstEditorModus(modus) && editor_ != nullptr && button == Qt::LeftButton) {
        editor_->ElementKlick(e);
    }
}

void TGleisbildBetrieb::laufbetriebKlick(TGleisBildElement& e, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const bool links = button == Qt::LeftButton;
    switch (static_cast<ElementKategorie>(e.Kategorie)) {
    case ElementKategorie::Geschaltet:
    case ElementKategorie::Signal:
    case ElementKategorie::Doppelkreuzweiche:
        if (links && e.FahrstrasseReserviert.gesetzt()) {
            // A route holds it: a train is on its way over it or about to depart.
            bild().StatusText(QStringLiteral("Weiche gehört zu Fahrstrasse ")
                              + dienste_->FahrstrasseName(e.FahrstrasseReserviert.HaltestelleID, e.FahrstrasseReserviert.FahrstrasseID));
        } else if (links) {
            // A left click toggles: position 1 becomes 0 and any other position becomes 1.
            e.Schalten(e.Stellung == 1 ? 0 : 1);
        } else {
            // A right click opens the reverse panel, 220 by 40, 20 pixels right of the element; an
            // element at left 100 and 30 wide puts it at x 150.
            Umkehr = {true, e.Name, QRect(e.rect.left() + e.rect.width() + 20, e.rect.top(), 220, 40), e.StellungDrehen};
        }
        break;
    case ElementKategorie::ProgrammTaste: {
        const QPoint pos = e.rect.topLeft() + QPoint(50, 50);
        const bool programm = !e.AblaufsteuerungName.isEmpty();
        // A left click without a program opens the plain menu, a left click on a program key in
        // position 0 opens it with the last two flags set, and a right click without a program
        // opens it with the first flag set. A right click on a program key, or a left one in
        // another position, does nothing.
        if (links && !programm) {
            dienste_->ProgrammMenueOeffnen(e, pos, false, false, false);
        } else if (links && e.Stellung == 0) {
            dienste_->ProgrammMenueOeffnen(e, pos, false, true, true);
        } else if (!links && !programm) {
            dienste_->ProgrammMenueOeffnen(e, pos, true, false, false);
        }
        break;
    }
    case ElementKategorie::BahnuebergangOben:
    case ElementKategorie::BahnuebergangUnten:
        if (links) {
            bahnuebergangKlick(e);
        } else {
            kontaktSimulieren(e);
        }
        break;
    case ElementKategorie::Sprungmarke:
        if (const TGleisBildElement* andere = bild().SprungmarkeGegenstueck(&e)) {
            // Frames the paired jump mark 25 by 25, starting 2 pixels outside its top-left corner;
            // without a partner nothing is shown.
            Sprungmarke = {true, QRect(andere->rect.left() - 2, andere->rect.top() - 2, 25, 25)};
        }
        break;
    case ElementKategorie::LokAnzeige:
        lokAnzeigeKlick(e, button, modifiers);
        break;
    case ElementKategorie::Gleis:
    case ElementKategorie::Kreuzung:
        if (!links) {
            kontaktSimulieren(e);
        }
        break;
    }
}

void TGleisbildBetrieb::lokAnzeigeKlick(TGleisBildElement& e, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // A station counts only when the number is set and the train services still know it.
    const bool station = e.HaltestelleNr != KeineHaltestelle && bild().trains().HaltestelleVorhanden(e.HaltestelleNr);
    if (button == Qt::LeftButton) {
        if (Fahrziel.aktiv) {
            // The choice is copied and cleared first, so this click ends target selection whatever
            // its outcome; clicking the start itself, or a start no longer found, cancels without
            // a message.
            const FahrzielAuswahl von = Fahrziel;
            Fahrziel = {};
            TGleisBildElement* start = element(von.start);
            if (start != nullptr && start != &e && !dienste_->FahrzielAnfahren(*start, von.zug, e)) {
                dialogs_.information(QStringLiteral("Keine Fahrstrasse hierher gefunden"));
            }
        } else if (!ctrl && station) {
            dienste_->AnzeigeMenueOeffnen(e, QPoint(e.rect.left() + e.rect.width() + 5, e.rect.top() + 65));
        } else if (ctrl && station && e.Zug != nullptr && bild().Kontakte().Besetzt(e.GleisKontaktNr)) {
            // Ctrl-left on a station whose train stands on an occupied contact starts target
            // selection, and the next left click on a display is taken as the target.
            Fahrziel = {true, e.Name, e.HaltestelleNr, e.Zug};
        }
        return;
    }
    // With a train taken up, a right click places it before any ctrl or contact handling.
    if (platzieren_ != nullptr) {
        zugAbsetzen(e);
    } else if (ctrl && station) {
        dienste_->HaltestellenInfoOeffnen(e.HaltestelleNr);
    } else {
        kontaktSimulieren(e);
    }
}

// The train taken up goes into `display`; a train already there is replaced after asking.
void TGleisbildBetrieb::zugAbsetzen(TGleisBildElement& display)
{
    // The taken-up train is dropped at once, so every return ends placing, including a refused
    // replacement.
    TZug* zug = platzieren_;
    platzieren_ = nullptr;
    // Placing a train on the display that already holds it changes nothing.
    if (display.Zug == zug) {
        return;
    }
    TrainServices& zuege = bild().trains();
    if (display.Zug != nullptr
        && !dialogs_.yesNo(QStringLiteral("Zug : ") + zuege.ZugName(*display.Zug) + QStringLiteral(" in Haltestelle ")
                           + zuege.HaltestelleName(display.HaltestelleNr) + QStringLiteral(" ersetzen"))) {
        return;
    }
    if (display.Zug != nullptr) {
        display.ZugEntfernen(false);
    }
    // Removes the train from every other loco display, so afterwards it is shown only here.
    for (const auto& other : bild().Elemente()) {
        if (other.get() != &display && other->istLokAnzeige() && other->Zug == zug) {
            other->ZugEntfernen(false);
        }
    }
    display.ZugZuweisen(zug);
}

// Without a command station a right click plays the feedback contact of the element.
void TGleisbildBetrieb::kontaktSimulieren(TGleisBildElement& e)
{
    // Contact 0 is never played; the state set is the opposite of the element's current one.
    if (e.GleisKontaktNr != 0 && !zentrale_.ZentraleVerbunden) {
        bild().SetContactState(e.GleisKontaktNr, e.GleiskontaktBesetzt ? 0 : 1);
    }
}

void TGleisbildBetrieb::RichtungTauschenKlick(bool tauschen)
{
    TGleisBildElement* e = element(Umkehr.element);
    // The panel hides even when the element is gone or the question is refused.
    Umkehr.sichtbar = false;
    if (e != nullptr && dialogs_.yesNo(QStringLiteral("Stell-Richtung der Weiche ändern?"))) {
        e->SetStellungDrehen(tauschen);
    }
}

void TGleisbildBetrieb::SignalTasteKlick(TGleisBildElement& display, bool links)
{
    const SignalTaste& taste = links ? display.ImageLinks : display.ImageRechts;
    const BildModus modus = bild().Modus();
    // In the editor a signal key has its own settings (mode 2); otherwise it is part of its
    // display: moved, numbered and coloured with it.
    if (IstEditorModus(modus) && editor_ != nullptr) {
        Umkehr.sichtbar = false;
        Sprungmarke.sichtbar = false;
        // Mode Editor opens the key's own settings, while the other editor modes treat the click
        // as one on the display.
        modus == BildModus::Editor ? editor_->SignalKlick(display, links) : editor_->ElementKlick(display);
        return;
    }
    if (modus != BildModus::Betrieb || !taste.vorhanden || taste.gesperrt || !taste.enabled) {
        return;
    }
    const auto umschalten = [&display, links] {
        if (links) {
            display.SetSignalLinks(display.SignalLinks != 0 ? 0 : 1);
        } else {
            display.SetSignalRechts(display.SignalRechts != 0 ? 0 : 1);
        }
    };
    // Without a station the key just toggles; with one it toggles only while HaltestellenZustand
    // is below 2, and only then may the route follow when SignalSchalten is on.
    const bool station = display.HaltestelleNr != KeineHaltestelle && bild().trains().HaltestelleVorhanden(display.HaltestelleNr);
    if (!station) {
        umschalten();
    } else if (dienste_->HaltestellenZustand(display.HaltestelleNr) < 2) {
        umschalten();
        if (settings_.SignalSchalten) {
            dienste_->SignalMitFahrstrasse(display, links);
        }
    }
    // Marks the display changed on every operating path past the checks, including one where the
    // toggle was refused.
    display.geaendert();
}

// ---- two-track level crossing -----------------------------------------------------------------

void TGleisbildBetrieb::bahnuebergangKlick(TGleisBildElement& e)
{
    TGleisBildElement* partner = bild().BahnuebergangPartner(&e);
    // The two halves always end in the same position; the clicked half's pending request is
    // cleared and the partner's is left as it is.
    const int stellung = e.Stellung == 1 ? 0 : 1;
    e.BahnuebergangAnforderung = false;
    bahnuebergangStellen(e, partner, stellung);
    const TGleisBildElement& oben = e.Kategorie == static_cast<int>(ElementKategorie::BahnuebergangOben) || partner == nullptr ? e : *partner;
    // The command uses the upper half's accessory, or this half's accessory without a partner, and
    // is inverted by this half's StellungDrehen: position 1 with StellungDrehen set sends 0.
    senden(oben.MagnetArtNr, e.StellungDrehen ? 1 - stellung : stellung);
}

void TGleisbildBetrieb::bahnuebergangStellen(TGleisBildElement& e, TGleisBildElement* partner, int stellung)
{
    e.Stellung = stellung;
    e.geaendert();
    if (partner != nullptr) {
        partner->Stellung = stellung;
        partner->geaendert();
    }
}

void TGleisbildBetrieb::BahnuebergangAnfordern(TGleisBildElement& haelfte, int anforderung)
{
    if (!IstBahnuebergangHaelfte(haelfte.GleisBildNr)) {
        return;
    }
    TGleisBildElement* partner = bild().BahnuebergangPartner(&haelfte);
    // The crossing stays closed while either half requests it. A request closes it only if the
    // partner had none, and a release opens it only if this half had requested and the partner has
    // not; other values of anforderung do nothing.
    const bool partnerFordert = partner != nullptr && partner->BahnuebergangAnforderung;
    const TGleisBildElement& oben =
        haelfte.Kategorie == static_cast<int>(ElementKategorie::BahnuebergangOben) || partner == nullptr ? haelfte : *partner;
    if (anforderung == 1) {
        haelfte.BahnuebergangAnforderung = true;
        if (!partnerFordert) {
            bahnuebergangStellen(haelfte, partner, 1);
            senden(oben.MagnetArtNr, haelfte.StellungDrehen ? 0 : 1);
        }
    } else if (anforderung == 0 && haelfte.BahnuebergangAnforderung) {
        haelfte.BahnuebergangAnforderung = false;
        if (!partnerFordert) {
            bahnuebergangStellen(haelfte, partner, 0);
            senden(oben.MagnetArtNr, haelfte.StellungDrehen ? 1 : 0);
        }
    }
}

// ---- switch panels and sound buttons --------------------------------------------------------

void TGleisbildBetrieb::SchalterKlick(TSchalterElement& s, bool anTaste)
{
    const BildModus modus = bild().Modus();
    if (modus != BildModus::Betrieb) {
        return;
    }
    if (s.TasterSchalter == TSchalterElement::Taster) {
        // Push button: each click flips Zustand, the key looks pressed in state 0, and it is green
        // in state 1 and red otherwise.
        s.Zustand = s.Zustand == 1 ? 0 : 1;
        s.ANTaste.Gedrueckt = s.Zustand == 0;
        s.ANTaste.Farbe = s.Zustand == 1 ? clGreen : clRed;
    } else {
        // On/off: the key clicked sets the state, 1 for on, and only that key appears pressed.
        s.Zustand = anTaste ? 1 : 0;
        s.ANTaste.Gedrueckt = anTaste;
        s.AUSTaste.Gedrueckt = !anTaste;
    }
    // With accessory 0 the panel still changes state, but nothing is sent.
    senden(s.MagnetArtNummer, s.Zustand);
    Q_EMIT bild().allesNeuZeichnen();
}

void TGleisbildBetrieb::setEditor(TGleisbildEditor* editor)
{
    editor_ = editor;
    if (editor_ != nullptr) {
        // The editor receives a callback that hides the sound box and reports whether it was
        // visible, so closing the editor's panels also closes this box.
        editor_->setWeiterePanels([this] { return std::exchange(Sound.sichtbar, false); });
    }
}

void TGleisbildBetrieb::SoundSchalterKlick(TSoundSchalterElement& sound, Qt::MouseButton button)
{
    const BildModus modus = bild().Modus();
    // Only a right click in operating mode opens the box, and there it has no delete key.
    if (modus != BildModus::Betrieb || button != Qt::RightButton) {
        return;
    }
    soundBoxOeffnen(sound, false);
}

// The box 40 pixels right of and 10 below the button, with its file (or the request to choose
// one); "&Ok" waits for a file chosen, "Löschen" only in the editor.
void TGleisbildBetrieb::soundBoxOeffnen(const TSoundSchalterElement& sound, bool loeschen)
{
    Sound = {true,
             sound.Name,
             QPoint(sound.Left + 40, sound.Top + 10),
             sound.HatSound() ? sound.SoundDatei : QStringLiteral("Bitte Sound Datei wählen"),
             false,
             loeschen};
}

void TGleisbildBetrieb::SoundDateiWaehlen()
{
    const QString folder = projekt_.programFolder + QStringLiteral("Projekte/sound");
    // Creates the sound folder if it is missing, so the dialog can open in it.
    QDir().mkpath(folder);
    const auto file =
        dialogs_.openFile(QStringLiteral("Sound Datei"), folder, QStringLiteral("Trassolin Dateien (*.mp3)|*.wav"));
    if (file && QFileInfo(*file).isFile()) {
        // Only the file name is kept, not its folder, and Ok is enabled only for an existing file.
        Sound.datei = QFileInfo(*file).fileName();
        Sound.okEnabled = true;
    }
}

void TGleisbildBetrieb::SoundOk()
{
    Sound.sichtbar = false;
    // The placeholder text means no file was chosen, so nothing changes.
    if (Sound.datei == QStringLiteral("Bitte Sound Datei wählen")) {
        return;
    }
    for (const auto& s : bild().SoundSchalterElemente()) {
        // Only the button with the box's name is changed, and nothing happens when it already
        // holds this file.
        if (s->Name != Sound.element || s->SoundDatei == Sound.datei) {
            continue;
        }
        // With the editor open the change becomes an undo command; in operation it is written
        // directly and the picture is redrawn.
        if (editor_ != nullptr && editor_->Offen()) {
            editor_->undoStack().push(new SoundDateiBefehl(bild(), s->Name, s->SoundDatei, Sound.datei));
        } else {
            s->SoundDatei = Sound.datei;
            Q_EMIT bild().allesNeuZeichnen();
        }
        return;
    }
}

void TGleisbildBetrieb::SoundLoeschen()
{
    Sound.sichtbar = false;
    // Deleting needs an open editor and a confirmed question; the box is hidden in every case.
    if (editor_ == nullptr || !editor_->Offen() || !dialogs_.yesNo(QStringLiteral("SoundSchalter Löschen ?"))) {
        return;
    }
    for (const auto& s : bild().SoundSchalterElemente()) {
        if (s->Name == Sound.element) {
            // Captures the button's position, name, file and its place from Stelle for the delete
            // command.
            FreiesAbbild a{FreiesAbbild::Art::Sound,
                           QPoint(s->Left, s->Top),
                           s->Name,
                           {},
                           0,
                           0,
                           s->SoundDatei,
                           static_cast<int>(bild().Stelle(s.get()))};
            editor_->undoStack().push(new FreiesLoeschenBefehl(bild(), a, QStringLiteral("SoundSchalter löschen")));
            return;
        }
    }
}

void TGleisbildBetrieb::SoundAbbrechen()
{
    Sound.sichtbar = false;
}

// ---- reports of the command station --------------------------------------------------------------

void TGleisbildBetrieb::Meldung(const CoreMessage& m)
{
    switch (m.id) {
    case Msg::WM_MAG_CHANGE:
        magnetArtMelden(m.w.toInt(), m.l.toInt());
        break;
    case Msg::WM_MAGIDSENDEN:
        magnetArtNamen(m.w.toInt(), m.l.toText());
        break;
    case Msg::WM_S88_CHANGE:
        // Contact 0 is ignored.
        if (m.w.toInt() != 0) {
            bild().SetContactState(m.w.toInt(), m.l.toInt());
        }
        break;
    case Msg::WM_S88_CHANGE2:
        // Passes the reported value as an unsigned 32-bit number to SetModuleState for the module
        // given in w.
        bild().Kontakte().SetModuleState(m.w.toInt(), static_cast<quint32>(m.l.toNumber()));
        break;
    default:
        break;
    }
}

static bool adresseInTabelle(const ProjectSettings& settings, const TGleisBild& bild, int adresse)
{
    // Valid addresses run from 1 to the smaller of MagnetArtikelAnzahl and MagnetArtTabelleMax,
    // and there are none while the table is not filled; with 50 accessories and a larger maximum,
    // they run from 1 to 50.
    const int anzahl = std::min(settings.MagnetArtikelAnzahl, MagnetArtTabelleMax);
    return bild.MagnetArtTabelleGefuellt && adresse >= 1 && adresse <= anzahl;
}

// A reported position other than 0 and 1 is none an element can show: it stays as it is, and
// the logbook says the report failed.
void TGleisbildBetrieb::magnetArtMelden(int adresse, int stellung)
{
    // Reports for addresses outside the table, or without an element, are dropped silently.
    if (!adresseInTabelle(settings_, bild(), adresse)) {
        return;
    }
    TGleisBildElement* e = bild().MagnetArtElement(adresse);
    if (e == nullptr) {
        return;
    }
    if (stellung != 0 && stellung != 1) {
        constexpr int logbuchFehler = 1;
        bild().LogBuch(QStringLiteral("Fehler bei Weiche (") + QString::number(static_cast<int>(Msg::WM_MAG_CHANGE))
                           + QStringLiteral(" stellen"),
                       logbuchFehler);
        return;
    }
    e->MagnetChanged(adresse, stellung);
}

void TGleisbildBetrieb::magnetArtNamen(int adresse, const QString& name)
{
    const int anzahl = std::min(settings_.MagnetArtikelAnzahl, MagnetArtTabelleMax);
    if (!bild().MagnetArtTabelleGefuellt) {
        return;
    }
    // Scans every table slot rather than one address, since the reported number can also be the
    // accessory of a loco display's key.
    for (int a = 1; a <= anzahl; ++a) {
        TGleisBildElement* e = bild().MagnetArtElement(a);
        if (e == nullptr) {
            continue;
        }
        if (e->MagnetArtNr == adresse) {
            e->Hint = QStringLiteral("ECOS ") + name;
        }
        if (e->istLokAnzeige() && e->MagnetArtNr0 == adresse) {
            // Key hints add the address in parentheses, so address 12 ends in "(12)"; the element
            // hint does not.
            e->ImageLinks.Hint = QStringLiteral("ECOS ") + name + u'(' + QString::number(adresse) + u')';
        }
        if (e->istLokAnzeige() && e->MagnetArtNr1 == adresse) {
            e->ImageRechts.Hint = QStringLiteral("ECOS ") + name + u'(' + QString::number(adresse) + u')';
        }
    }
}

// ---- background, drags and releases ------------------------------------------------------------------

void TGleisbildBetrieb::HintergrundKlick(QPoint pixel, Qt::MouseButton button)
{
    Umkehr.sichtbar = false;
    Sprungmarke.sichtbar = false;
    WeichenHinweis.sichtbar = false;
    // A background click also cancels placing a train.
    platzieren_ = nullptr;
    const BildModus modus = bild().Modus();
    if (editor_ != nullptr && button == Qt::LeftButton && IstEditorModus(modus)) {
        editor_->HintergrundKlick(pixel);
    }
}

void TGleisbildBetrieb::MausBewegt(TGleisBildElement* element, QPoint pixel)
{
    if (editor_ != nullptr && IstEditorModus(bild().Modus())) {
        editor_->MausBewegt(element, pixel);
    }
}

void TGleisbildBetrieb::FreiesElementKlick(const Treffer& treffer, QPoint pixel)
{
    // Only mode Editor opens the sound box with a delete key; the other editor modes pass a sound
    // button on to the editor like any free element.
    if (editor_ != nullptr && bild().Modus() == BildModus::Editor && treffer.art == Treffer::Art::SoundSchalter) {
        Umkehr.sichtbar = false;
        Sprungmarke.sichtbar = false;
        editor_->PanelsSchliessen(); // opening one panel hides the others, an open sound box too
        soundBoxOeffnen(*treffer.sound, true);
        return;
    }
    if (editor_ != nullptr && IstEditorModus(bild().Modus())) {
        Umkehr.sichtbar = false;
        Sprungmarke.sichtbar = false;
        editor_->FreiesElementKlick(treffer, pixel);
    }
}

void TGleisbildBetrieb::MausSchwebt(QPoint pixel)
{
    if (editor_ != nullptr && IstEditorModus(bild().Modus())) {
        editor_->MausSchwebt(pixel);
    }
}

void TGleisbildBetrieb::MausLos()
{
    if (editor_ != nullptr) {
        // Forwarded in every mode, unlike the other mouse events.
        editor_->MausLos();
    }
}
