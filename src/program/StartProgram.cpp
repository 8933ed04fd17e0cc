/*
 * Builds the program's parts from the shared services of `Programm`, wires them together and
 * attaches them to the message bus in a fixed window order. `erstellen` makes the parts so that
 * each exists before the parts that take it. `verbinden` then links them with Qt connections and
 * callbacks. The constructor walks `Reihenfolge` and attaches each name's logic object; a name
 * without one gets a `PendingWindow` placeholder, so the positions of the others do not shift. The
 * destructor detaches in reverse order, clears the cross pointers and destroys the parts in
 * reverse order of their making.
 */
#include "program/StartProgram.h"

#include "settings/Programm.h"
#include "program/ProjektDateien.h"
#include "operation/BetriebsDaten.h"
#include "program/BetriebsZuege.h"
#include "program/TInfo.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildZeichner.h"
#include "program/TTrassolin.h"
#include "drivers/ecos/TProtokolEcos.h"
#include "drivers/transport/TcpTransport.h"
#include "settings/SdlSoundBackend.h"
#include "operation/Diagnose.h"
#include "operation/Zugsteuerung.h"
#include "operation/ZugVerfolgung.h"
#include "operation/FahrstrasseCheck.h"
#include "operation/HaltestelleInfo.h"
#include "operation/ZugdatenEditor.h"
#include "operation/ZugEdit.h"
#include "operation/Haltestellen.h"
#include "operation/HaltestellenZuordnung.h"
#include "operation/FahrstrasseManuel.h"
#include "settings/TSystem.h"
#include "vehicles/LogBuch.h"
#include "vehicles/LokVerbindenPanel.h"
#include "vehicles/TFahrzeug.h"

// Bus receivers are attached in exactly this order; a name with no logic object, such as "TDebug",
// still takes its place through a placeholder.
QStringList ProgrammFenster::Reihenfolge()
{
    return {QStringLiteral("TTrassolin"), QStringLiteral("TDebug"), QStringLiteral("TSystem"),
            QStringLiteral("TInfo"), QStringLiteral("TZugVerfolgung"), QStringLiteral("THaltestellen"),
            QStringLiteral("TZugdaten"), QStringLiteral("TZugEdit"), QStringLiteral("TLogBuch"),
            QStringLiteral("TZugsteuerung"), QStringLiteral("TAblaufSteuerung"), QStringLiteral("TRuckmeldekontakte"),
            QStringLiteral("TBild"), QStringLiteral("TCarSystem"), QStringLiteral("TUhr"),
            QStringLiteral("TDrehscheibe"), QStringLiteral("TFahrzeug"), QStringLiteral("TBildEditor"),
            QStringLiteral("TWebHilfe"), QStringLiteral("TFahrstrasseCheck"), QStringLiteral("TDiagnose"),
            QStringLiteral("TProtokolCS1"), QStringLiteral("TWartung"), QStringLiteral("TProtokolIB1"),
            QStringLiteral("TProtokolIBCOM"), QStringLiteral("TProtokolEC1"), QStringLiteral("TProtokolEC2"),
            QStringLiteral("TProtokolCS2"), QStringLiteral("TProtokolZ21"), QStringLiteral("TFahrstrasseManuel"),
            QStringLiteral("TAblaufsteuerungAusfuhren"), QStringLiteral("THaltestelleInfo"),
            QStringLiteral("TLokEinlesen")};
}

// The window name is ignored: every driver gets a TCP transport.
std::unique_ptr<Transport> StandardTransport(const QString&)
{
    return std::make_unique<TcpTransport>();
}

// With no sound backend given, SDL sound output is used; with no factory given,
// `StandardTransport` is used.
ProgrammFenster::ProgrammFenster(Programm& programm, TransportFactory transports, std::unique_ptr<SoundBackend> sound)
    : programm_(programm), sound_(sound ? std::move(sound) : std::make_unique<SdlSoundBackend>())
{
    if (!transports) {
        transports = StandardTransport;
    }
    // Creation comes before wiring, because `verbinden` dereferences every part.
    erstellen(transports);
    verbinden();
    // The windows receive the bus's messages in their fixed order.
    for (const QString& name : Reihenfolge()) {
        if (MessageReceiver* receiver = empfaenger(name)) {
            add(name, receiver);
        } else {
            // Each placeholder is owned by `pending_`. The pointer handed to the bus stays valid
            // when the vector grows, because only the owning pointers move.
            pending_.push_back(std::make_unique<PendingWindow>(name));
            add(name, pending_.back().get());
        }
    }
}

// Every part gets what it calls at its construction, so each is made after those it calls.
void ProgrammFenster::erstellen(const TransportFactory& transports)
{
    Programm& p = programm_;
    gleisbild_ = std::make_unique<TGleisBild>(p.bus, p.dialogs, p.settings);
    logbuch_ = std::make_unique<TLogBuch>(p.clock, p.settings);
    // The vehicle part needs the logbook, and `BetriebsDaten` below needs the vehicle part's
    // pictures, hence this order.
    fahrzeuge_ = std::make_unique<TFahrzeug>(p.bus, p.clock, p.dialogs, p, p.settings, p.parameters, *logbuch_);
    betriebsdaten_ = std::make_unique<BetriebsDaten>(p.bus, p.dialogs, p.settings, *gleisbild_, fahrzeuge_->bilder);
    // A view of the train registry for the ECoS drivers made at the end of this method.
    projektZuege_ = std::make_unique<BetriebsZuege>(*betriebsdaten_);
    // The project files get the vehicle part so that loading and saving can check whether the
    // vehicle database was read without error.
    daten_ = std::make_unique<ProjektDateien>(p.bus, p.dialogs, p.settings, p.parameters, lokLeistenLage_, *gleisbild_,
                                              *betriebsdaten_, *fahrzeuge_, *logbuch_);
    diagnose_ = std::make_unique<TDiagnose>(p.scheduler, p.dialogs, p.settings, p.zentrale, *gleisbild_, *betriebsdaten_);
    system_ = std::make_unique<TSystem>(p.bus, p.clock, p.dialogs, p, p.settings, p.parameters, *sound_);
    // Automatic control gets `daten_` as its station store, which `ProjektDaten` provides by
    // deriving from `HaltestellenSpeicher`.
    zugsteuerung_ = std::make_unique<TZugsteuerung>(p.bus, p.scheduler, p.dialogs, p, p.settings, *gleisbild_,
                                                    *betriebsdaten_, *diagnose_, *logbuch_, *daten_);
    // Train tracking is handed automatic control, so it is made only after it.
    zugVerfolgung_ = std::make_unique<TZugVerfolgung>(p.settings, *betriebsdaten_, *zugsteuerung_);
    fahrstrasseCheck_ = std::make_unique<TFahrstrasseCheck>(*betriebsdaten_, *gleisbild_);
    // The main window takes the route setting owned by `zugsteuerung_`, so the destructor resets
    // the main window before automatic control.
    hauptfenster_ = std::make_unique<TTrassolin>(p.bus, p.scheduler, p.dialogs, p, p.settings, p.parameters, p.zentrale,
                                                 lokLeistenLage_, *gleisbild_, *betriebsdaten_, *fahrzeuge_, *logbuch_,
                                                 *system_, zugsteuerung_->stellwerk());
    info_ = std::make_unique<TInfo>(p.bus, p.scheduler, p.clock, p.dialogs, p, p.settings, p.parameters, p.zentrale,
                                    p.userName, *hauptfenster_, *system_, *daten_, *gleisbild_);
    haltestelleInfo_ = std::make_unique<THaltestelleInfo>(p.dialogs, *betriebsdaten_, *info_);
    zugdaten_ = std::make_unique<TZugdatenEditor>(p.dialogs, p.settings, p, *betriebsdaten_, *gleisbild_, *zugsteuerung_, *system_,
                                                  *info_);
    fahrstrasseManuel_ = std::make_unique<TFahrstrasseManuel>(p.dialogs, *betriebsdaten_, *gleisbild_, *hauptfenster_,
                                                              hauptfenster_->betrieb());
    haltestellen_ = std::make_unique<THaltestellen>(p.dialogs, p, *betriebsdaten_, *gleisbild_, *system_, *info_, *info_,
                                                    *info_, *fahrstrasseManuel_);
    haltestellenZuordnung_ = std::make_unique<HaltestellenZuordnung>(
        *betriebsdaten_, *gleisbild_, zugsteuerung_->stellwerk(), *info_, *haltestellen_, *zugdaten_);
    // The plan editor's station choice is set only here, after the assignment object it points to
    // exists.
    hauptfenster_->editor().setHaltestellenWahl(haltestellenZuordnung_.get());
    zugEdit_ = std::make_unique<TZugEdit>(p.dialogs, p.settings, p, *betriebsdaten_, fahrzeuge_->datenbank(), *zugsteuerung_);
    lokVerbinden_ = std::make_unique<LokVerbindenPanel>(p.dialogs, p.settings, p.zentrale, *fahrzeuge_);
    // One pass per ECoS variant: a transport from the factory, keyed by window name; the driver
    // type registered with the command station; the driver built over that transport; and the
    // driver set as a source in the loco-connect panel. `transports_` and `ecos_` grow together,
    // so equal indices belong together.
    for (const auto& [name, variante] : {std::pair{QStringLiteral("TProtokolCS1"), EcosVariante::CS1()},
                                         std::pair{QStringLiteral("TProtokolEC1"), EcosVariante::EC1()},
                                         std::pair{QStringLiteral("TProtokolEC2"), EcosVariante::EC2()}}) {
        transports_.emplace_back(name, transports(name));
        p.zentrale.TreiberTypen.insert(variante.typ);
        ecos_.push_back(std::make_unique<TProtokolEcos>(p.bus, p.scheduler, p.dialogs, p, p.settings, p.zentrale,
                                                        *transports_.back().second, *hauptfenster_, *projektZuege_,
                                                        *fahrzeuge_, *system_, variante));
        lokVerbinden_->QuelleSetzen(variante.typ, ecos_.back().get());
    }
}

// What one part reports that another shows or acts on.
void ProgrammFenster::verbinden()
{
    // The lambdas below capture these raw pointers, not the owning pointers.
    TTrassolin* haupt = hauptfenster_.get();
    TInfo* info = info_.get();
    TGleisBild* bild = gleisbild_.get();
    TLogBuch* logbuch = logbuch_.get();
    TZugsteuerung* steuerung = zugsteuerung_.get();
    bild->setTrainServices(betriebsdaten_.get());
    // Trains put on or taken off a display, and every change of their run, reach train tracking.
    betriebsdaten_->setZugVerfolgung(zugVerfolgung_.get());
    steuerung->stellwerk().setZugVerfolgung(zugVerfolgung_.get());
    bild->setFenster(haupt);
    QObject::connect(bild, &TGleisBild::logBuchZeile, logbuch, [logbuch](const QString& text, int kind) { logbuch->LogBuchAdd(text, kind); });
    // The main window shows "Aktiv : " + n as automatic control counts.
    steuerung->stellwerk().setAktivAnzeige([haupt](int) { Q_EMIT haupt->changed(); });
    // The key is read at each call, so `AutomatikAn` follows the main window's current state.
    steuerung->AutomatikEingeschaltet = [haupt] { return haupt->AutomaticAn; };
    // Route setting plays station announcements and train sounds through the sound output.
    steuerung->stellwerk().setSound(system_.get());
    // The main window's menus write project files through the start window, which opened them.
    QObject::connect(haupt, &TTrassolin::dateiSpeichern, info, [info](TInfo::Datei datei) { info->Speichern(datei); });
    QObject::connect(haupt, &TTrassolin::allesSpeichern, info, [info] { info->SaveAll(); });
    QObject::connect(haupt, &TTrassolin::startLog, info, [info](const QString& text) { info->logStar(text); });
    QObject::connect(haupt, &TTrassolin::haltestellenInfo, haltestelleInfo_.get(),
                     [stationsInfo = haltestelleInfo_.get()](int nr) { stationsInfo->Zeigen(nr); });
    // The logbook window takes its stored place when a project's settings are read.
    QObject::connect(system_.get(), &TSystem::projectSettingsLoaded, logbuch, [logbuch] { logbuch->FensterGeometrieLaden(); });
    QObject::connect(system_.get(), &TSystem::projectSettingsLoaded, zugVerfolgung_.get(),
                     [verfolgung = zugVerfolgung_.get()] { verfolgung->FensterLaden(); });
    // What the settings and the vehicle database have to show in the start and main windows.
    QObject::connect(system_.get(), &TSystem::startLog, info, [info](const QString& text) { info->logStar(text); });
    QObject::connect(bild, &TGleisBild::startLog, info, [info](const QString& text) { info->logStar(text); });
    // Settings texts appear in the status bar as plain messages, with number 0.
    QObject::connect(system_.get(), &TSystem::statusText, haupt, [haupt](const QString& text) {
        haupt->UpdateStatusbar(TTrassolin::StatusArt::Meldung, 0, text);
    });
    QObject::connect(system_.get(), &TSystem::zentraleTextChanged, info, [info](const QString& text) { info->zentraleText = text; });
    QObject::connect(fahrzeuge_.get(), &TFahrzeug::datenbankGeschlossen, haupt, [haupt] { haupt->DatenbankGeschlossen(); });
    verbindeZugeMitFahrzeugen();
    // Settings that take effect at once.
    QObject::connect(system_.get(), &TSystem::lokLeisteOptionChanged, haupt, [haupt] { haupt->ZugeZuweisen(); });
    // Signal keys are refreshed only when the changed option concerns signals; the whole diagram
    // is redrawn in every case.
    QObject::connect(system_.get(), &TSystem::anzeigeOptionChanged, bild, [bild](bool signale) {
        if (signale) {
            SignalTastenAktualisieren(*bild);
        }
        Q_EMIT bild->allesNeuZeichnen();
    });
    QObject::connect(system_.get(), &TSystem::magnetArtikelAnzahlChanged, system_.get(),
                     [bild] { bild->MagnetArtikelListeFullen(); });
    // The automatic timer's interval comes from the settings when they are read or changed.
    QObject::connect(system_.get(), &TSystem::automaticdelayChanged, system_.get(),
                     [steuerung] { steuerung->AutomaticIntervallAusEinstellungen(); });
    QObject::connect(system_.get(), &TSystem::projectSettingsLoaded, system_.get(),
                     [steuerung] { steuerung->AutomaticIntervallAusEinstellungen(); });
    // The diagnosis window changes the automatic timer's interval through this interface.
    diagnose_->setAutomatikTakt(steuerung);
    verbindeZugdaten();
}

// The logic object that takes a window's place on the bus; nullptr for one not built yet.
MessageReceiver* ProgrammFenster::empfaenger(const QString& name) const
{
    // The table maps window names to the parts that stand in for them on the bus; a part not yet
    // made yields null here.
    const std::pair<const char*, MessageReceiver*> fenster[] = {
        {"TTrassolin", hauptfenster_.get()},
        {"TSystem", system_.get()},
        {"TInfo", info_.get()},
        {"TLogBuch", logbuch_.get()},
        {"TFahrzeug", fahrzeuge_.get()},
        {"TZugVerfolgung", zugVerfolgung_.get()},
        {"TDiagnose", diagnose_.get()},
        {"TFahrstrasseCheck", fahrstrasseCheck_.get()},
        {"THaltestelleInfo", haltestelleInfo_.get()},
        {"TZugsteuerung", zugsteuerung_.get()},
        {"TZugdaten", zugdaten_.get()},
        {"TZugEdit", zugEdit_.get()},
        {"THaltestellen", haltestellen_.get()},
        {"TFahrstrasseManuel", fahrstrasseManuel_.get()},
    };
    for (const auto& [fensterName, receiver] : fenster) {
        if (name == QLatin1String(fensterName)) {
            return receiver;
        }
    }
    // The ECoS windows are found by name in `transports_`, and their driver sits at the same index
    // in `ecos_`.
    for (std::size_t i = 0; i < transports_.size(); ++i) {
        if (transports_[i].first == name) {
            return ecos_[i].get();
        }
    }
    // Unknown names, and names whose part does not exist, give null, and the constructor then
    // attaches a placeholder.
    return nullptr;
}

ProgrammFenster::~ProgrammFenster()
{
    // Parts are detached in reverse order of attaching, before any is destroyed, so no message
    // reaches a part that is going away.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        programm_.bus.detach(it->second);
    }
    // The diagram's pointer to the main window is cleared before the main window is destroyed
    // below.
    gleisbild_->setFenster(nullptr);
    // Each part goes before those it calls: the reverse of their making.
    lokVerbinden_.reset();
    zugdaten_.reset();
    zugEdit_.reset();
    haltestellen_.reset();
    fahrstrasseManuel_.reset();
    haltestelleInfo_.reset();
    // Drivers go before transports, because each driver holds a reference to its transport.
    ecos_.clear();
    transports_.clear();
    info_.reset();
    hauptfenster_.reset();
    // Both pointers to train tracking are cleared before train tracking itself is reset.
    betriebsdaten_->setZugVerfolgung(nullptr);
    zugsteuerung_->stellwerk().setZugVerfolgung(nullptr);
    fahrstrasseCheck_.reset();
    zugVerfolgung_.reset();
    // Automatic control goes only after the main window, the train editors and train tracking,
    // which reach it or its route setting.
    zugsteuerung_.reset();
    system_.reset();
    diagnose_.reset();
    // The project files outlive automatic control and the start window, which write stations and
    // files through them.
    daten_.reset();
    projektZuege_.reset();
    betriebsdaten_.reset();
    fahrzeuge_.reset();
    logbuch_.reset();
    // The diagram goes last, because almost every part was built on it.
    gleisbild_.reset();
}

// The driving-data and train windows open from the loco displays' menu; the driving-data window
// picks follow-up numbers from the diagram, opens the train window and closes it with itself.
void ProgrammFenster::verbindeZugdaten()
{
    TZugdatenEditor* editor = zugdaten_.get();
    TZugEdit* zugEdit = zugEdit_.get();
    TTrassolin* haupt = hauptfenster_.get();
    haupt->anzeigeMenue().ZugDatenEditorOeffnen = [editor](TFahrstrasse& route, TZugDaten& block) { editor->Oeffnen(route, block); };
    haupt->anzeigeMenue().ZugEditorOeffnen = [zugEdit](TZug& zug) { zugEdit->Oeffnen(zug); };
    editor->ZugFensterOeffnen = [zugEdit](TZug& zug) { zugEdit->Oeffnen(zug); };
    // The station window opens a train's driving data from its route view; in mode 10 the
    // plan's clicks build a route by hand.
    haltestellen_->ZugDatenOeffnen = [editor](TFahrstrasse& route, TZugDaten& block) { editor->Oeffnen(route, block); };
    // Station loading progress is shown in both the main window and the start window.
    haltestellen_->Fortschritt = [haupt, info = info_.get()](int schritt, int maximum) {
        haupt->HaltestellenFortschritt(schritt, maximum);
        info->StationsFortschritt(schritt, maximum);
    };
    // `ProjektDateien::FillStationTree` calls this once the routes have been loaded.
    daten_->StationsBaumFuellen = [stationen = haltestellen_.get()] { stationen->HaltestellenBaumFullen(); };
    // The track-plan editor writes the plan through the start window, hides train tracking,
    // fills the station tree on entry and shows the route check after leaving.
    haupt->GleisplanDateiSchreiben = [info = info_.get()] { return info->Speichern(TInfo::Datei::Gleisplan); };
    haupt->ZugVerfolgungSchliessen = [verfolgung = zugVerfolgung_.get()] { verfolgung->Verbergen(); };
    haupt->HaltestellenBaumVorbereiten = [stationen = haltestellen_.get()] { stationen->HaltestellenBaumFullen(); };
    haupt->FahrstrasseCheckZeigen = [check = fahrstrasseCheck_.get()] { check->Zeigen(); };
    haupt->ManuellerKlick = [manuell = fahrstrasseManuel_.get()](TGleisBildElement& e, bool rechts) {
        manuell->Klick(e, rechts);
    };
    QObject::connect(editor, &TZugdatenEditor::zugFensterSchliessen, zugEdit, [zugEdit] { zugEdit->Schliessen(); });
    // An empty answer ends the diagram choice; otherwise the chosen element's text is dropped and
    // only its number reaches the editor. `magnetArt` chooses between accessory and contact
    // numbers.
    editor->DiagrammAuswahlAnfordern = [haupt](bool magnetArt, std::function<void(int)> antwort) {
        const auto art = magnetArt ? TGleisbildBetrieb::AuswahlArt::MagnetArtNr : TGleisbildBetrieb::AuswahlArt::GleisKontaktNr;
        if (!antwort) {
            haupt->betrieb().setDiagrammAuswahl(art, nullptr);
            return;
        }
        haupt->betrieb().setDiagrammAuswahl(art, [antwort = std::move(antwort)](const QString&, int nummer) { antwort(nummer); });
    };
}

// Locomotives created, changed or deleted in the database window update their trains.
void ProgrammFenster::verbindeZugeMitFahrzeugen()
{
    TFahrzeug* fahrzeuge = fahrzeuge_.get();
    BetriebsDaten* daten = betriebsdaten_.get();
    // An id not found in the database changes no train.
    const auto aktualisieren = [fahrzeuge, daten](int vehicleId) {
        if (const FahrzeugKnoten* k = fahrzeuge->datenbank().findeId(vehicleId)) {
            daten->ZugAktualisieren(k->daten);
        }
    };
    QObject::connect(fahrzeuge, &TFahrzeug::lokErstellt, fahrzeuge, aktualisieren);
    QObject::connect(fahrzeuge, &TFahrzeug::lokGeaendert, fahrzeuge, aktualisieren);
    // A deletion passes only the vehicle id, because the record no longer exists.
    QObject::connect(fahrzeuge, &TFahrzeug::lokGeloescht, fahrzeuge,
                     [daten](int vehicleId) { daten->ZugGeloeschtMelden(vehicleId); });
    // New pictures are assigned again to every train from the whole database.
    QObject::connect(fahrzeuge, &TFahrzeug::bilderNeu, fahrzeuge,
                     [fahrzeuge, daten] { daten->BilderZuordnen(fahrzeuge->datenbank()); });
}

void ProgrammFenster::add(const QString& name, MessageReceiver* receiver)
{
    // Recording and attaching happen together, so `order_` always matches what the bus holds.
    order_.emplace_back(name, receiver);
    programm_.bus.attach(receiver);
}

// The first driver of that type, or null when none has it.
TProtokolEcos* ProgrammFenster::ecosProtokol(int typ)
{
    for (const auto& driver : ecos_) {
        if (driver->typ() == typ) {
            return driver.get();
        }
    }
    return nullptr;
}

// Looks up the transport by window name; it is null for a window without one.
Transport* ProgrammFenster::transport(const QString& window)
{
    for (const auto& [name, transport] : transports_) {
        if (name == window) {
            return transport.get();
        }
    }
    return nullptr;
}

// The names in attach order, placeholders included, which matches `Reihenfolge`.
QStringList ProgrammFenster::names() const
{
    QStringList list;
    for (const auto& entry : order_) {
        list << entry.first;
    }
    return list;
}
