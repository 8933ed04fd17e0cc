/*
 * Turns core messages and window clicks into the main window's shown state: status panels, diagram
 * mode, connection and power flags, automatic operation, the vehicle database lock, display
 * toggles, the locomotive bar and context menus. The state sits in public fields, and every change
 * ends with `changed()` so the window redraws. File writes are only requested through
 * `dateiSpeichern` or `allesSpeichern`; whatever receives those signals does the writing. A
 * connection runs in this order: VERBUNDEN switches to run mode, VERBINDENFERTIG stops held routes
 * and asks for locomotive and turnout comparison, and LOK_DATEN_VERGLEICHEN_OK logs the result and
 * fills the locomotive bar again.
 */
#include "program/TTrassolin.h"

#include "settings/Programm.h"
#include "program/TInfo.h"
#include "diagram/GleisBild.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrassenDienste.h"
#include "settings/TSystem.h"
#include "settings/ZentraleNamen.h"
#include "vehicles/LogBuch.h"
#include "vehicles/TFahrzeug.h"

// The helper objects are built from the same shared references; the editor gets this object twice,
// once for each of two roles it needs. The body then links the run-mode helper to the services and
// the editor, and routes the train dialogs' save requests to `dateiSpeichern`.
TTrassolin::TTrassolin(MessageBus& bus, Scheduler& scheduler, Dialogs& dialogs, const OffenesProjekt& projekt,
                       ProjectSettings& settings, const InstallationParameters& parameters, ZentraleZustand& zentrale,
                       LokLeistenLage& lage, TGleisBild& bild, BetriebsDaten& daten, TFahrzeug& fahrzeuge,
                       LogBuchSchreiber& logBuch, TSystem& system, FahrstrassenDienste& fahrstrassen)
    : lokLeistenLage(lage),
      bus_(bus),
      dialogs_(dialogs),
      settings_(settings),
      parameters_(parameters),
      zentrale_(zentrale),
      bild_(bild),
      daten_(daten),
      fahrzeuge_(fahrzeuge),
      logBuch_(logBuch),
      system_(system),
      fahrstrassen_(fahrstrassen),
      betrieb_(bus, dialogs, projekt, settings, zentrale, bild),
      editor_(bus, scheduler, dialogs, settings, bild, *this, *this),
      anzeigeMenue_(bild, daten, fahrstrassen),
      loksHierhin_(dialogs, settings, daten)
{
    setStatusPanel(StatusFeld::Uhr, QStringLiteral("Uhr"));
    betrieb_.setDienste(this);
    betrieb_.setEditor(&editor_);
    // These callbacks do not write anything themselves; they emit the file kind, and the write
    // happens wherever `dateiSpeichern` is connected.
    loksHierhin_.ZugeSpeichern = [this] { Q_EMIT dateiSpeichern(TInfo::Datei::Zuge); };
    loksHierhin_.HaltestellenSpeichern = [this] { Q_EMIT dateiSpeichern(TInfo::Datei::Haltestellen); };
    // With `einfuegen` true the insert dialog opens for the clicked element; otherwise the
    // station's allowed-trains dialog opens. The window redraws in both cases.
    anzeigeMenue_.ZugAuswahlOeffnen = [this](THaltestelle& station, TGleisBildElement& display, bool einfuegen) {
        if (einfuegen) {
            loksHierhin_.ZugEinfuegenOeffnen(station, display);
        } else {
            loksHierhin_.ErlaubteZuegeOeffnen(station);
        }
        Q_EMIT changed();
    };
}

FahrstrassenDienste& TTrassolin::fahrstrassen() const
{
    return fahrstrassen_;
}

QString TTrassolin::Titel() const
{
    const QString anfang = QStringLiteral("Trassolin Modellbahnsteuerung v") + parameters_.ProgramVersion;
    // The editor title adds " Gleisbildbearbeiten "; every other mode ends in a single space after
    // the version.
    return GleisbildModus == BildModus::Editor ? anfang + QStringLiteral(" Gleisbildbearbeiten ") : anfang + u' ';
}

void TTrassolin::receive(const CoreMessage& message)
{
    // Messages not listed fall to `default` and are ignored.
    switch (message.id) {
    case Msg::WM_VERBUNDEN:
        MessageRecieveVERBUNDEN();
        break;
    case Msg::WM_GETRENNT:
        MessageRecieveGETRENNT();
        break;
    case Msg::WM_POWERON:
        MessageRecievePOWERON();
        break;
    case Msg::WM_POWEROFF:
        MessageRecievePOWEROFF();
        break;
    case Msg::WM_VERBINDENFERTIG:
        MessageRecieveVERBINDENFERTIG();
        break;
    case Msg::WM_VERBINDENERROR:
        MessageRecieveVERBINDENERROR();
        break;
    case Msg::WM_LOK_DATEN_ID_PROTOCOL:
        // Kind 2 + 100 = 102 matches no branch of `UpdateStatusbar` (0, 1, 2..6, 7), so only the
        // Modus panel text changes and the diagram mode stays as it is.
        UpdateStatusbar(StatusArt::Modus, 2 + 100, QStringLiteral(" Loks eingelesen"));
        break;
    case Msg::WM_MAG_DATEN_OK:
        UpdateStatusbar(StatusArt::Modus, 2 + 100, QStringLiteral(" Magnet-Artikel eingelesen"));
        break;
    case Msg::WM_LOK_DATEN_VERGLEICHEN_OK:
        MessageRecieveLOK_DATEN_VERGLEICHEN_OK();
        break;
    case Msg::WM_MAG_CHANGE:
    case Msg::WM_MAGIDSENDEN:
    case Msg::WM_S88_CHANGE:
    case Msg::WM_S88_CHANGE2:
        // Turnout and contact reports go straight to the run-mode helper, which keeps the track
        // state.
        betrieb_.Meldung(message);
        break;
    case Msg::WM_LOKDATENBANK_OK: {
        // With no alternative database set, the status names the default file.
        const QString alternative = settings_.AlternativeVehicleDatabase;
        DatenbankKeySichtbar = true;
        UpdateStatusbar(StatusArt::Meldung, 0, QStringLiteral("Lokdatenbank ")
                                  + (alternative.isEmpty() ? QStringLiteral("Fahrzeuge20.lda") : alternative)
                                  + QStringLiteral("  geladen"));
        // The train list is rebuilt from the newly loaded database before listeners learn that it
        // changed.
        daten_.ZugeAusDatenbank(fahrzeuge_.datenbank());
        Q_EMIT zugListeGeaendert();
        break;
    }
    case Msg::WM_DEBUG:
        // Only 0 and 1 change the debug view; any other value leaves it as it is and emits
        // nothing.
        if (message.w.toNumber() == 0 || message.w.toNumber() == 1) {
            DebugSichtbar = message.w.toNumber() == 1;
            Q_EMIT changed();
        }
        break;
    case Msg::WM_S88_EINGELESEN:
        UpdateStatusbar(StatusArt::Modus, 2 + 100, QStringLiteral(" Rückmelde-Dekoder eingelesen"));
        break;
    default:
        break;
    }
}

void TTrassolin::setStatusPanel(StatusFeld feld, const QString& text)
{
    // The panel array is indexed by the enum's value, so every `StatusFeld` must have a slot in
    // `panels_`.
    panels_[static_cast<std::size_t>(feld)] = text;
    Q_EMIT changed();
}

void TTrassolin::UpdateStatusbar(StatusArt art, int kind, const QString& text)
{
    // A Meldung text only replaces the message panel and never touches the mode.
    if (art == StatusArt::Meldung) {
        setStatusPanel(StatusFeld::Meldung, text);
        return;
    }
    if (art == StatusArt::Verbindung) {
        // For both the Verbindung and Modus kinds, the text is written to the Modus panel at the
        // end, whatever branch ran.
        if (kind == 0 || kind == 1) {
            setMode(static_cast<BildModus>(kind), true);
        }
    } else if (art == StatusArt::Modus) {
        if (kind == 0) {
            setMode(BildModus::NichtVerbunden, true);
        } else if (kind == 1) {
            // Kind 1 enters run mode only while connected; otherwise just the text is shown.
            if (zentrale_.ZentraleVerbunden) {
                setMode(BildModus::Betrieb, true);
            }
        } else if (kind >= 2 && kind <= 6) {
            // Kinds 2..7 set the mode with `fromStatusText` false, so they apply even in the
            // editor; kinds 0 and 1 are blocked there by `setMode`.
            setMode(static_cast<BildModus>(kind), false);
        } else if (kind == 7) {
            setMode(BildModus::GleisFarbe, false);
        }
    }
    setStatusPanel(StatusFeld::Modus, text);
}

// A status text never moves the window out of the editor or a pick mode (2..10): a power
// report during editing must not put the editor into run mode, where clicks switch turnouts.
void TTrassolin::setMode(BildModus mode, bool fromStatusText)
{
    // This relies on the enum order: Editor and every mode declared after it count as protected.
    // Direct calls (`fromStatusText` false) always set the mode.
    if (fromStatusText && GleisbildModus >= BildModus::Editor) {
        return;
    }
    GleisbildModus = mode;
}

QString TTrassolin::PowerName(int zentraleTyp)
{
    return TextFuerTyp(zentraleTyp, {"Fleischmann Twin-Center", "Uhlenbrock Intellybox 1", "Uhlenbrock Intellybox 2",
                                "Uhlenbrock IB-COM", "Märklin Central Station 1", "Märklin Central Station 2",
                                "ESU 50200 ECoS 1", "ESU 50210 ECoS 2", "Z21"});
}

void TTrassolin::ZeigePower(int state)
{
    // Only state 1 counts as power on; any other value counts as off.
    PowerAn = state == 1;
    const QString name = PowerName(settings_.ZentraleTyp);
    // When the type has no name, the Zentrale panel keeps its old text, but a redraw is still
    // signalled.
    if (!name.isEmpty()) {
        panels_[static_cast<std::size_t>(StatusFeld::Zentrale)] = name + (PowerAn ? QStringLiteral(" (Power ON)") : QStringLiteral(" (Power OFF)"));
    }
    Q_EMIT changed();
}

QStringList TTrassolin::SteuerElemente()
{
    // These are the control names that `SteuerungIn` answers for; a window can ask for each one's
    // state in turn.
    return {QStringLiteral("&Bearbeiten"), QStringLiteral("Anzeige"), QStringLiteral("Automatic"),
            QStringLiteral("Ablaufsteuerung"), QStringLiteral("Drehscheibe"), QStringLiteral("Zentrale"),
            QStringLiteral("&Carsystem"), QStringLiteral("Bearbeiten:Lokdatenbank"),
            QStringLiteral("Bearbeiten:Gleisplan"), QStringLiteral("Bearbeiten:Haltestellen"),
            QStringLiteral("Bearbeiten:System"), QStringLiteral("Bearbeiten:&Beenden"), QStringLiteral("Anzeige:Editor"),
            QStringLiteral("AutomaticPanel"), QStringLiteral("LimitKeys"), QStringLiteral("Keys"), QStringLiteral("ExitKey"),
            QStringLiteral("PowerGroup"), QStringLiteral("NormalBar"), QStringLiteral("EditorBar")};
}

// Returns a pair that reads as {enabled, visible}: in the locked state the exit key is {true,
// true} and the hidden power keys are {false, false}. Names not listed fall to the last return of
// their state.
TTrassolin::Steuerung TTrassolin::SteuerungIn(Steuerzustand state, const QString& e) const
{
    switch (state) {
    case Steuerzustand::Gesperrt:
        // Everything off but the exit key; the power keys are not even shown.
        if (e == QStringLiteral("ExitKey") || e == QStringLiteral("NormalBar") || e.startsWith(QStringLiteral("Bearbeiten:"))) {
            return {true, true};
        }
        if (e == QStringLiteral("PowerGroup") || e == QStringLiteral("EditorBar") || e == QStringLiteral("Anzeige:Editor")) {
            return {false, false};
        }
        return {false, true};
    case Steuerzustand::ProjektOffen:
    case Steuerzustand::Betrieb: {
        const bool betrieb = state == Steuerzustand::Betrieb;
        if (e == QStringLiteral("Drehscheibe")) {
            // The turntable stays visible but disabled while a project is open, and is hidden in
            // run mode.
            return {false, !betrieb};
        }
        if (e == QStringLiteral("Anzeige:Editor") || e == QStringLiteral("EditorBar")) {
            return {false, false};
        }
        if (e == QStringLiteral("LimitKeys")) {
            // The limit keys work only while automatic operation is on, which matches
            // `limitAendern`'s own check.
            return {AutomaticAn, true};
        }
        return {true, true};
    }
    case Steuerzustand::Editor:
        if (e == QStringLiteral("EditorBar") || e == QStringLiteral("Anzeige:Editor") || e == QStringLiteral("Bearbeiten:&Beenden")
            || e == QStringLiteral("&Bearbeiten") || e == QStringLiteral("Anzeige") || e == QStringLiteral("ExitKey")) {
            return {true, true};
        }
        if (e.startsWith(QStringLiteral("Bearbeiten:")) || e == QStringLiteral("NormalBar") || e == QStringLiteral("PowerGroup")
            || e == QStringLiteral("&Carsystem") || e == QStringLiteral("Automatic") || e == QStringLiteral("Ablaufsteuerung")
            || e == QStringLiteral("Drehscheibe") || e == QStringLiteral("Zentrale")) {
            return {false, false};
        }
        // Names not matched above stay visible but disabled while editing.
        return {false, true}; // the run keys, the automatic panel and its limit keys
    }
    return {};
}

// While the vehicle database is open the window stays locked: a state set meanwhile (the
// opening sequence going on) is the one the window takes when the database closes.
void TTrassolin::setSteuerzustand(Steuerzustand state)
{
    // Gesperrt always applies at once, even while the database is open; `DatenbankGeschlossen`
    // later restores `vorDatenbank_`.
    if (datenbankOffen_ && state != Steuerzustand::Gesperrt) {
        vorDatenbank_ = state;
        return;
    }
    state_ = state;
    Q_EMIT changed();
}

QString TTrassolin::verbindenMenuText() const
{
    return zentrale_.ZentraleVerbunden ? QStringLiteral("Zentrale Trennen") : QStringLiteral("Verbinden mit Zentrale");
}

QString TTrassolin::zentraleName() const
{
    return ZentraleName(settings_.ZentraleTyp);
}

void TTrassolin::MessageRecieveVERBUNDEN()
{
    // The flag is set before the Modus update below, because Modus kind 1 enters run mode only
    // when connected.
    zentrale_.ZentraleVerbunden = true;
    const int typ = settings_.ZentraleTyp;
    UpdateStatusbar(StatusArt::Verbindung, 1,
        TextFuerTyp(typ, {"Verbunden mit Twin-Center ", "Verbunden mit Intellybox 1 ", "Verbunden mit Intellybox 2 ",
                     "Verbunden mit IB-COM ", "Verbunden mit Central Station 1 ", "Verbunden mit Central Station 2",
                     "Verbunden mit Ecos 1 ", "Verbunden mit Ecos 2 ", "Verbunden mit z21 "}));
    // For types 0..3 the text says run mode; for types 4..8 it says data are being read from the
    // command station.
    UpdateStatusbar(StatusArt::Modus, 1,
        TextFuerTyp(typ, {"Modus : Betrieb", "Modus : Betrieb", "Modus : Betrieb", "Modus : Betrieb",
                     "Modus : Daten werden von CS1 gelesen", "Modus : Daten werden von CS2 gelesen",
                     "Modus : Daten werden von ECOS 1 gelesen", "Modus : Daten werden von ECOS 2 gelesen",
                     "Modus : Daten werden von z21 gelesen"}));
}

void TTrassolin::MessageRecieveGETRENNT()
{
    // The command station keeps its trains running on their last speed, and no contact reaches
    // the program any more: automatic operation ends and the running routes are held where they
    // are, with their reservations, until the link is back.
    const bool automatik = AutomaticAn;
    if (automatik) {
        // `AutomaticSchalten` toggles, so it is called only when automatic is on, and here it
        // switches it off.
        AutomaticSchalten();
    }
    // The returned count is the number of routes held, and it goes into the log line.
    const int gehalten = fahrstrassen().VerbindungVerloren();
    // The flag stays set across repeated losses until VERBINDENFERTIG shows the notice once and
    // clears it.
    verbindungVerloren_ = verbindungVerloren_ || automatik || gehalten > 0;
    if (automatik || gehalten > 0) {
        logBuch_.LogBuchAdd(QStringLiteral("Verbindung zur Zentrale unterbrochen - Automatik ausgeschaltet, ")
                                + QString::number(gehalten) + QStringLiteral(" Fahrstrassen angehalten"),
                            TLogBuch::ArtFehler);
    }
    zentrale_.ZentraleVerbunden = false;
    // Clearing `PowerAn` here lets the first POWERON after reconnecting pass its guard.
    ZeigePower(0);
    UpdateStatusbar(StatusArt::Verbindung, 0, QStringLiteral("Nicht verbunden mit ") + zentraleName());
    UpdateStatusbar(StatusArt::Modus, 0, QString());
    setStatusPanel(StatusFeld::Meldung, QString());
}

void TTrassolin::MessageRecievePOWERON()
{
    // A repeated power-on report is ignored, so the panels are not rewritten.
    if (PowerAn) {
        return;
    }
    ZeigePower(1);
    UpdateStatusbar(StatusArt::Verbindung, 1, QStringLiteral("Verbunden mit ") + zentraleName() + QStringLiteral(" (Power ON)"));
}

void TTrassolin::MessageRecievePOWEROFF()
{
    if (!PowerAn) {
        return;
    }
    ZeigePower(0);
    UpdateStatusbar(StatusArt::Verbindung, 1, QStringLiteral("Verbunden mit ") + zentraleName() + QStringLiteral(" (Power OFF)"));
}

void TTrassolin::MessageRecieveVERBINDENFERTIG()
{
    // Before anything else reaches the command station: the trains that ran a route when the
    // link was lost are stopped; automatic operation stays off until the user switches it on.
    fahrstrassen().VerbindungWiederhergestellt();
    if (verbindungVerloren_) {
        verbindungVerloren_ = false;
        dialogs_.information(QStringLiteral("Verbindung zur Zentrale war unterbrochen. Züge wurden angehalten."));
    }
    UpdateStatusbar(StatusArt::Modus, 1, QStringLiteral("Modus : Betrieb"));
    const int typ = settings_.ZentraleTyp;
    // The locomotive comparison carries the type in the second argument and the turnout comparison
    // in the first.
    bus_.broadcast(Msg::WM_LOK_DATEN_VERGLEICHEN, 0, typ);
    bus_.broadcast(Msg::WM_MAGVERGLEICHEN, typ, 0);
    // The bar is filled at once with the current list and again when the comparison answers.
    ZugeZuweisen();
}

void TTrassolin::ZentraleLogZeigen()
{
    ZentraleLogSichtbar = true;
    Q_EMIT changed();
}

void TTrassolin::ZentraleLogAdd(const QString& text)
{
    // Entries are appended at the end, and the oldest are trimmed from the front: at size 205 the
    // first 5 go, leaving the newest 200.
    ZentraleLog.append(text);
    // The box shows what one connection does; keep it from growing without end.
    if (ZentraleLog.size() > 200) {
        ZentraleLog.remove(0, ZentraleLog.size() - 200);
    }
    Q_EMIT changed();
}

void TTrassolin::ZentraleLogVerbergen(bool leeren)
{
    ZentraleLogSichtbar = false;
    if (leeren) {
        ZentraleLog.clear();
    }
    Q_EMIT changed();
}

void TTrassolin::MessageRecieveVERBINDENERROR()
{
    // The connection log box closes on failure but keeps its text, unlike
    // `ZentraleLogVerbergen(true)`.
    ZentraleLogSichtbar = false;
    UpdateStatusbar(StatusArt::Verbindung, 0, zentraleName() + QStringLiteral(" konnte nicht verbunden werden!!"));
    UpdateStatusbar(StatusArt::Modus, 0, QStringLiteral(" "));
    setStatusPanel(StatusFeld::Meldung, QStringLiteral(" "));
    dialogs_.confirmation(QStringLiteral("Zentrale konnte nicht verbunden werden!!"));
}

void TTrassolin::MessageRecieveLOK_DATEN_VERGLEICHEN_OK()
{
    const int typ = settings_.ZentraleTyp;
    // Types 0..3 and 8 get an empty name, so their log line reads only " Zuge_Zuweisen".
    const QString station = TextFuerTyp(typ, {"", "", "", "", "CS1", "CS2", "ECOS 1", "ECOS 2", ""});
    Q_EMIT startLog(station.isEmpty()
            ? QStringLiteral(" Zuge_Zuweisen")
            : QStringLiteral(" Lok vergleichen - Loks datenbank <> Loks ") + station + QStringLiteral(" -> Zuge_Zuweisen"));
    ZugeZuweisen();
}

void TTrassolin::GoKlick()
{
    // Power requests go out only while connected. `PowerAn` changes only when the POWERON or
    // POWEROFF report comes back, not here.
    if (zentrale_.ZentraleVerbunden) {
        bus_.broadcast(Msg::WM_POWERON_SENDEN, settings_.ZentraleTyp, 0);
    }
}

void TTrassolin::StopKlick()
{
    if (zentrale_.ZentraleVerbunden) {
        bus_.broadcast(Msg::WM_POWEROFF_SENDEN, settings_.ZentraleTyp, 0);
    }
}

void TTrassolin::VerbindenKlick()
{
    // Connecting first needs the driver check to pass; disconnecting never asks for it.
    if (!zentrale_.ZentraleVerbunden && !zentrale_.TreiberPruefen()) {
        return;
    }
    bus_.broadcast(zentrale_.ZentraleVerbunden ? Msg::WM_TRENNEN : Msg::WM_VERBINDEN, settings_.ZentraleTyp, 0);
}

void TTrassolin::InterfaceKlick()
{
    bus_.broadcast(Msg::WM_SHOWPROTOKOL, settings_.ZentraleTyp, 0);
}

void TTrassolin::DebugTaste()
{
    // This only broadcasts the toggled value; `DebugSichtbar` changes when WM_DEBUG is received in
    // `receive`.
    bus_.broadcast(Msg::WM_DEBUG, DebugSichtbar ? 0 : 1, 0);
}

// ---- automatic operation ----------------------------------------------------------------------

void TTrassolin::AutomaticSchalten()
{
    if (!AutomaticAn) {
        AutomaticAn = true;
        fahrstrassen().DiagnoseZeile(QStringLiteral("TrassolinAutomatic AN "));
        fahrstrassen().AutomaticTimerStarten();
    } else {
        // The timer stops first: no route is started after the switch shows "off".
        fahrstrassen().AutomaticTimerStoppen();
        AutomaticAn = false;
        fahrstrassen().DiagnoseZeile(QStringLiteral("TrassolinAutomatic AUS "));
    }
    // The system settings are told too, so panels whose colour follows the automatic state are
    // repainted.
    Q_EMIT system_.panelColorChanged();
    Q_EMIT changed();
}

void TTrassolin::LimitHoch()
{
    limitAendern(+1);
}

void TTrassolin::LimitRunter()
{
    limitAendern(-1);
}

// The limit changes only while automatic is on, never below 0, and is written at once.
void TTrassolin::limitAendern(int schritt)
{
    // A reference into the project settings: the change goes straight into them before they are
    // saved.
    int& limit = settings_.MaxZugeInAutomaticAktiv;
    // Example: with the limit at 0, `LimitRunter` tests 0 - 1 < 0 and returns without saving.
    if (!AutomaticAn || limit + schritt < 0) {
        return;
    }
    limit += schritt;
    system_.SaveProjectSettings();
    Q_EMIT changed();
}

QString TTrassolin::AutomaticText() const
{
    return AutomaticAn ? QStringLiteral("Automatik Ausschalten") : QStringLiteral("Automatik Einschalten");
}

QString TTrassolin::AutomaticMenueText() const
{
    return AutomaticAn ? QStringLiteral("Ausschalten") : QStringLiteral("Einschalten");
}

QString TTrassolin::AktivText() const
{
    return QStringLiteral("Aktiv : ") + QString::number(ZugeInAutomaticAktiv());
}

QString TTrassolin::LimitText() const
{
    return QString::number(settings_.MaxZugeInAutomaticAktiv);
}

// ---- vehicle database -------------------------------------------------------------------------

void TTrassolin::DatenbankKlick()
{
    // True when any train has a status other than Keiner, which means it is still running a route.
    bool zugInFahrstrasse = false;
    for (const auto& zug : daten_.ZugListe) {
        zugInFahrstrasse = zugInFahrstrasse || zug->ZugStatus != ZugZustand::Keiner;
    }
    // The checks run in order: automatic switch, trains still active in automatic, then trains in
    // routes. Only when all three are clear does the database open.
    if (AutomaticAn) {
        dialogs_.information(QStringLiteral("Automatik ist noch eingeschaltet. \n\rBitte zuerst ausschalten !!"));
    } else if (ZugeInAutomaticAktiv() != 0) {
        dialogs_.information(QStringLiteral("Es sind noch Züge in Automatik unterwegs!"));
    } else if (zugInFahrstrasse) {
        dialogs_.information(
            QStringLiteral("Es sind nocht Züge in Fahrstrassen unterwegst. \n\rBitte alle Fahrstrassen beenden !!"));
    } else {
        // Everything is saved before the lock.
        Q_EMIT allesSpeichern();
        // The state before the database is captured only on the first open, so a second click
        // while it is open cannot store Gesperrt as the state to return to.
        if (!datenbankOffen_) {
            vorDatenbank_ = state_;
            datenbankOffen_ = true;
        }
        setSteuerzustand(Steuerzustand::Gesperrt);
        Q_EMIT datenbankOeffnen();
    }
}

void TTrassolin::DatenbankGeschlossen()
{
    // Restoring runs after `datenbankOffen_` is cleared, so `setSteuerzustand` applies the state
    // instead of storing it again.
    if (datenbankOffen_) {
        datenbankOffen_ = false;
        setSteuerzustand(vorDatenbank_);
    }
}

// ---- display options --------------------------------------------------------------------------

void TTrassolin::GleisKontaktNrAnzeigenKlick()
{
    TGleisBild& bild = bild_;
    // Contact numbers and turnout numbers are exclusive: turning one on always turns the other
    // off.
    bild.GleisKontaktNrAnzeigen = !bild.GleisKontaktNrAnzeigen;
    bild.MagnetArtNrAnzeigen = false;
    Q_EMIT bild.allesNeuZeichnen();
    Q_EMIT changed();
}

void TTrassolin::MagnetArtNrAnzeigenKlick()
{
    TGleisBild& bild = bild_;
    bild.MagnetArtNrAnzeigen = !bild.MagnetArtNrAnzeigen;
    bild.GleisKontaktNrAnzeigen = false;
    Q_EMIT bild.allesNeuZeichnen();
    Q_EMIT changed();
}

QString TTrassolin::GleisKontaktHint() const
{
    const bool an = bild_.GleisKontaktNrAnzeigen;
    return an ? QStringLiteral("Gleiskontaktnummer ausblenden") : QStringLiteral("Gleiskontaktnummer anzeigen");
}

QString TTrassolin::MagnetArtHint() const
{
    const bool an = bild_.MagnetArtNrAnzeigen;
    return an ? QStringLiteral("MagnertArtikelnummer ausblenden") : QStringLiteral("MagnertArtikelnummer anzeigen");
}

void TTrassolin::IconBoxZeigen()
{
    IconBoxSichtbar = true;
    Q_EMIT changed();
}

void TTrassolin::IconSetWaehlen(int set)
{
    // The box closes, the chosen set is stored and saved, and every train redraws with the new
    // pictures.
    IconBoxSichtbar = false;
    system_.setFunktionBilderAuswahl(set);
    system_.SaveProjectSettings();
    for (const auto& zug : daten_.ZugListe) {
        zug->Neuzeichnen();
    }
    Q_EMIT changed();
}

// ---- "Alle fahrstrassen Lösschen" -------------------------------------------------------------

void TTrassolin::AlleFahrstrassenLoeschen()
{
    // Nothing changes unless the user answers yes.
    if (!dialogs_.yesNo(QStringLiteral("Alle Züge anhalten und\ralle Fahrstrassen lösschen ?"))) {
        return;
    }
    FahrstrassenDienste& dienste = fahrstrassen();
    // For each station, its occupancy, active route, state and waiting are reset first, then each
    // of its routes is freed, deleted and its cells cleared.
    for (const auto& station : daten_.HaltestellenListe) {
        station->HaltestelleBelegt = false;
        station->AktiveFahrstrasse = nullptr;
        station->HaltestelleStatus = HaltestellenBetrieb::Ruhe;
        station->WartezeitVorbei = true;
        // A station with no diagram element skips the signal and train reset, but its routes are
        // still cleared below.
        if (TGleisBildElement* display = station->HaltestelleElement) {
            display->FahrstrasseLinks = {};
            display->FahrstrasseRechts = {};
            display->SetSignalLinks(0);
            display->SetSignalRechts(0);
            for (SignalTaste* taste : {&display->ImageLinks, &display->ImageRechts}) {
                taste->enabled = true;
                taste->Hint = QStringLiteral("Signal");
            }
            if (TZug* zug = display->Zug) {
                zug->ZugStatus = ZugZustand::Keiner;
                zug->AutomaticAktivSetzen(false);
                dienste.ZugverfolgungAktualisieren(*zug);
            }
        }
        for (const auto& route : station->HaltestelleFahrstrassen) {
            route->FahrstrasseStatus = FahrstrassenZustand::Frei;
            route->FahrstrasseAngehalten = false;
            dienste.DeleteFahrstrasse(station->HaltestelleID, route->FahrstrasseID);
            for (const FahrstrasseElement& fe : route->FahrstrasseElemente) {
                // Cells the plan does not have (null) are skipped.
                if (TGleisBildElement* e = bild_.Zelle(fe.Spalte, fe.Zeile)) {
                    e->FahrstrasseBelegt = {};
                    e->InFahrstrasse = false;
                    e->geaendert();
                }
            }
            dienste.FahrstrasseAnzeigen(*route, false);
        }
    }
    // A second pass over every element clears the marks that the per-route pass does not reach.
    for (const auto& e : bild_.Elemente()) {
        e->InFahrstrasse = false;
        e->FahrstrasseReserviert = {};
        e->ZugAngehalten = false;
        // Without routes no train is announced or passing through any more.
        e->ErwarteterZug.clear();
        e->DurchfahrenderZug.clear();
    }
    Q_EMIT bild_.allesNeuZeichnen();
    for (const auto& zug : daten_.ZugListe) {
        // Only trains that are moving are stopped and taken out of automatic; the count of active
        // automatic trains is then set to 0.
        if (zug->ZugSpeed != 0) {
            zug->Set_Speed(0);
            zug->AutomaticAktivSetzen(false);
        }
    }
    dienste.ZugeInAutomaticAktivSetzen(0);
    Q_EMIT changed();
}

// ---- locomotive bar ---------------------------------------------------------------------------

void TTrassolin::setLokTastenAnzahl(int anzahl)
{
    // The bar is replaced as a whole; its trains are assigned again by the caller.
    lokLeiste_ = TLokLeiste(anzahl);
}

bool TTrassolin::LokTastenFuerBreite(int breite)
{
    // Each button takes 122 pixels after 70 reserved: width 800 gives 730 / 122 = 5 buttons;
    // anything below 192 gives at least 1.
    const int anzahl = std::max(1, (breite - 70) / 122);
    // Returns false and does nothing when the count is unchanged, so resizing without a count
    // change does not refill the bar.
    if (anzahl == lokLeiste_.tastenAnzahl()) {
        return false;
    }
    setLokTastenAnzahl(anzahl);
    ZugeZuweisen();
    return true;
}

void TTrassolin::ZugeZuweisen()
{
    lokLeiste_.ZugeZuweisen(daten_.ZugListe, settings_, settings_.ZentraleTyp);
    Q_EMIT changed();
}

void TTrassolin::LokLeistePlus()
{
    lokLeiste_.Plus();
    Q_EMIT changed();
}

void TTrassolin::LokLeisteMinus()
{
    lokLeiste_.Minus();
    Q_EMIT changed();
}

void TTrassolin::LokLeisteSeite(int seite)
{
    // Out-of-range pages and the page already shown are ignored without a redraw.
    if (seite >= 0 && seite < static_cast<int>(lokLeiste_.seiten().size()) && seite != lokLeiste_.aktiveSeite) {
        lokLeiste_.aktiveSeite = seite;
        Q_EMIT changed();
    }
}

void TTrassolin::LokLeisteUmschalten()
{
    lokLeistenLage.sichtbar = !lokLeistenLage.sichtbar;
    Q_EMIT changed();
}

QString TTrassolin::LokLeisteText() const
{
    return lokLeistenLage.sichtbar ? QStringLiteral("Lok Leiste Verbergen") : QStringLiteral("Lok Leiste Anzeigen");
}

void TTrassolin::LokBildKlick(TZug& zug)
{
    const int typ = settings_.ZentraleTyp;
    // For types 5, 7 and 8, a train not bound to the command station is not toggled; the user is
    // only offered the database, which opens only if the checks in `DatenbankKlick` pass.
    if ((typ == 5 || typ == 7 || typ == 8) && !TLokLeiste::ZentraleGebunden(zug)) {
        const QString zentrale = typ == 7 ? QStringLiteral("(ECOS 1)") : typ == 8 ? QStringLiteral("(ECOS 2)") : QStringLiteral("(Central Station 1)");
        if (dialogs_.yesNo(QStringLiteral("Zug : ") + zug.ZugName + QStringLiteral(" ist nicht an Zentrale ") + zentrale
                           + QStringLiteral(" gebunden \r Lokdatenbank öffnen ?"))) {
            DatenbankKlick();
        }
        return;
    }
    zug.ZugSichtbar = !zug.ZugSichtbar;
    zug.Neuzeichnen();
    // For types 3 and 4, a train that has just become visible and has no slot is asked into one.
    if ((typ == 3 || typ == 4) && zug.ZugSichtbar && daten_.OhneSlot(zug)) {
        bus_.broadcast(Msg::WM_LOK_IN_SLOT, zug.ZugNr, 0);
    }
}

void TTrassolin::LokStopKlick(TZug& zug)
{
    zug.Set_Speed(0);
}

void TTrassolin::LokLichtKlick(TZug& zug)
{
    // The light follows function 0: the click sends the opposite of its current value.
    zug.Set_Licht(!zug.Funktion[0]);
}

// ---- menus of the diagram ---------------------------------------------------------------------

void TTrassolin::AnzeigeMenueOeffnen(TGleisBildElement& display, QPoint pos)
{
    // The helper only builds the menu; the window shows it at `pos` through the signal.
    const Menue menue = anzeigeMenue_.Oeffnen(display);
    Q_EMIT menueOeffnen(menue, pos);
}

int TTrassolin::HaltestellenZustand(int haltestelleNr) const
{
    const THaltestelle* station = daten_.HaltestelleVonId(haltestelleNr);
    // An unknown station id gives 0.
    return station != nullptr ? static_cast<int>(station->HaltestelleStatus) : 0;
}

bool TTrassolin::FahrzielAnfahren(TGleisBildElement& start, TZug* zug, TGleisBildElement& ziel)
{
    return fahrstrassen_.FahrzielAnfahren(start, zug, ziel);
}

void TTrassolin::SignalMitFahrstrasse(TGleisBildElement& display, bool links)
{
    fahrstrassen_.SignalMitFahrstrasse(display, links);
}

QString TTrassolin::FahrstrasseName(int haltestelleID, int fahrstrasseID) const
{
    const THaltestelle* s = daten_.HaltestelleVonId(haltestelleID);
    const TFahrstrasse* route = s != nullptr ? s->FahrstrasseVonId(fahrstrasseID) : nullptr;
    // An empty name when the station or the route is unknown.
    return route != nullptr ? route->FahrstrasseName : QString();
}

int TTrassolin::ZugeInAutomaticAktiv() const
{
    return fahrstrassen().ZugeInAutomaticAktiv();
}

void TTrassolin::ProgrammMenueOeffnen(TGleisBildElement& taste, QPoint pos, bool zuweisen, bool starten, bool zuweisungLoeschen)
{
    const QString element = taste.Name;
    Menue menue;
    if (zuweisen) {
        // The assign entry fills the selection box from the program names and the button's current
        // program. It reads `taste` only when chosen, so the element must still exist then.
        menue.push_back({QStringLiteral("&Ablaufsteuerung zuweisen"), -1, true, false, [this, element, &taste, pos] {
            AblaufBox.sichtbar = true;
            AblaufBox.element = element;
            AblaufBox.namen = AblaufsteuerungNamen ? AblaufsteuerungNamen() : QStringList();
            AblaufBox.auswahl = taste.AblaufsteuerungName;
            AblaufBox.pos = pos;
            Q_EMIT changed();
        }, {}});
    }
    if (starten) {
        // Offered; starting a program from here does nothing.
        menue.push_back({taste.AblaufsteuerungName + QStringLiteral(" &Starten"), -1, true, false, [] {}, {}});
    }
    if (zuweisungLoeschen) {
        menue.push_back({QStringLiteral("Zuweisung &lösschen"), -1, true, false, [this, element] { ablaufZuweisen(element, QString()); }, {}});
    }
    // Like the start entry, its action is empty.
    menue.push_back({QStringLiteral("Ablaufsteuerung Dialog öffnen"), -1, true, false, [] {}, {}});
    menue.push_back({QStringLiteral("Hilfe"), -1, true, false, [this] { Q_EMIT hilfeAngefordert(6002); }, {}});
    Q_EMIT menueOeffnen(menue, pos);
}

void TTrassolin::AblaufBoxOk(const QString& name)
{
    // The element is copied first because `AblaufBoxSchliessen` resets the box. An empty name only
    // closes the box and leaves the assignment unchanged.
    const QString element = AblaufBox.element;
    AblaufBoxSchliessen();
    if (!name.isEmpty()) {
        ablaufZuweisen(element, name);
    }
}

void TTrassolin::AblaufBoxEintragLoeschen()
{
    const QString element = AblaufBox.element;
    AblaufBoxSchliessen();
    // Unlike OK, this always clears the assignment.
    ablaufZuweisen(element, QString());
}

void TTrassolin::AblaufBoxSchliessen()
{
    // Resets every field of the box, its visibility included.
    AblaufBox = {};
    Q_EMIT changed();
}

// The button takes the program (empty: none), is redrawn, and the plan file is written at once.
void TTrassolin::ablaufZuweisen(const QString& element, const QString& name)
{
    // Only the first element with that name is changed; when none matches, nothing is changed and
    // no save is requested.
    for (const auto& e : bild_.Elemente()) {
        if (e->Name == element) {
            e->AblaufsteuerungName = name;
            e->geaendert();
            Q_EMIT dateiSpeichern(TInfo::Datei::Gleisplan);
            return;
        }
    }
}

// ---- the track-plan editor ------------------------------------------------------------------------

void TTrassolin::StationenUndFahrstrassenSpeichern()
{
    // Both files are requested, each under its own save rule.
    Q_EMIT dateiSpeichern(TInfo::Datei::Haltestellen);
    Q_EMIT dateiSpeichern(TInfo::Datei::Fahrstrassen);
}

void TTrassolin::EditorSteuerung(bool editor)
{
    setSteuerzustand(editor ? Steuerzustand::Editor : Steuerzustand::Betrieb);
}

void TTrassolin::ZugPanelsVerbergen()
{
    ZugPanelsVerborgen = true;
    Q_EMIT changed();
}

void TTrassolin::ZugPanelsZeigen()
{
    ZugPanelsVerborgen = false;
    Q_EMIT changed();
}

void TTrassolin::ZugVerfolgungVerbergen()
{
    // The hook is optional; when it is unset, this does nothing.
    if (ZugVerfolgungSchliessen) {
        ZugVerfolgungSchliessen();
    }
}

void TTrassolin::HaltestellenBaumFuellen()
{
    if (HaltestellenBaumVorbereiten) {
        HaltestellenBaumVorbereiten();
    }
}

bool TTrassolin::ZentraleVerbunden() const
{
    return zentrale_.ZentraleVerbunden;
}

void TTrassolin::NachGleisplanAenderung(bool kontakteNeu)
{
    // The route check runs only when the setting asks for it and a window has set the hook; the
    // contacts are adjusted independently when asked.
    if (system_.FahrstrasseNachGleisplanAenderungTesten && FahrstrasseCheckZeigen) {
        FahrstrasseCheckZeigen();
    }
    if (kontakteNeu) {
        daten_.GleisKontakteAnpassen();
    }
}

QStringList TTrassolin::ProgrammNamen() const
{
    return AblaufsteuerungNamen ? AblaufsteuerungNamen() : QStringList();
}

void TTrassolin::GleisplanErstellen()
{
    // While automatic runs the request is ignored without a message.
    if (AutomaticAn) {
        return; // the editor stays shut while automatic runs
    }
    // The new-project box is closed before the editor starts, so both are never shown together.
    NeuesProjektBoxSichtbar = false;
    editor_.EditorStarten();
    Q_EMIT changed();
}
