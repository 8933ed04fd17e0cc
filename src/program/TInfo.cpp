/*
 * Runs the start and information window. The log lines it collects feed the view, and each change
 * is signalled with changed(). ShowStartWindow asks the other windows over the bus to load their
 * lists, and receive logs their replies and moves the progress bar. OpenProject loads the project
 * files as a timed sequence in opening_. The loaded flags it sets decide which files may be saved
 * later. Ending, restarting and the delay after creating a project share the ending_ sequence and
 * programmEndet_, which keep a second end from starting. The project list, backups and project
 * switching work on the folders under Projekte.
 */
#include "program/TInfo.h"

#include "core/FileSave.h"
#include "core/LineFile.h"
#include "settings/Programm.h"
#include "program/ProjektDaten.h"
#include "core/Windows1252.h"
#include "diagram/GleisbildZeichner.h"
#include "program/TTrassolin.h"
#include "settings/ParameterFile.h"
#include "settings/ProjectSettingsFile.h"
#include "settings/TSystem.h"
#include "settings/ZentraleNamen.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <utility>

namespace {
// The separator line of the log: 55 asterisks.
const QString kAsterisks(55, u'*');

// The files a backup copies under their own names, and the project files it renames.
const char* const kSameNameFiles[] = {"Fahrzeuge20.lda", "CS1Loks.lda", "CS2Loks.lda", "EC1Loks.lda",
                                      "EC2Loks.lda", "CS1MagnetArt.ma2", "CS2MagnetArt.ma2", "EC1MagnetArt.ma2",
                                      "EC2MagnetArt.ma2", "lokomotive.cs2", "magnetartikel.cs2"};
// Each suffix is added to the project name, so for project "Anlage" the file "Anlage.Zug" is
// copied to "<new name>.Zug".
const char* const kProjectSuffixes[] = {".Ab4", ".Car", ".da2", ".Fs4", ".hs2", ".sou", ".war", ".Zug", ".Dre"};

// True when the source is missing, since there is nothing to copy. False only when the copy fails;
// QFile::copy also fails when the target already exists.
bool copyIfExists(const QString& fromFolder, const QString& fromName, const QString& to)
{
    // The lookup result is tested for existence, so a name without a match on disk counts as
    // nothing to copy.
    const QString from = FindFileNoCase(fromFolder, fromName);
    return !QFile::exists(from) || QFile::copy(from, to);
}
} // namespace

// Every collaborator is held by reference and must outlive this object. The two step sequences run
// on the scheduler under their own names.
TInfo::TInfo(MessageBus& bus, Scheduler& scheduler, const Clock& clock, Dialogs& dialogs, const OffenesProjekt& projekt,
             ProjectSettings& settings, InstallationParameters& parameters, ZentraleZustand& zentrale,
             const QString& benutzer, TTrassolin& haupt, TSystem& system, ProjektDaten& daten, TGleisBild& bild)
    : bus_(bus),
      clock_(clock),
      dialogs_(dialogs),
      projekt_(projekt),
      settings_(settings),
      parameters_(parameters),
      zentrale_(zentrale),
      benutzer_(benutzer),
      haupt_(haupt),
      system_(system),
      daten_(daten),
      bild_(bild),
      opening_(scheduler, QStringLiteral("TInfo.OpenProject")),
      ending_(scheduler, QStringLiteral("TInfo.Ende"))
{
}

TInfo::~TInfo()
{
    // Both sequences hold lambdas that capture this, so they are cancelled before the object is
    // gone.
    opening_.cancel();
    ending_.cancel();
}

// ---- log and display ----------------------------------------------------------------------

void TInfo::log(const QString& text, bool red)
{
    // Each entry keeps its red flag next to the text. Every call emits changed, so a burst of log
    // lines emits one signal per line.
    log_.push_back({text, red});
    Q_EMIT changed();
}

void TInfo::logStar(const QString& text)
{
    // logStar and logPlain differ only in the space after the asterisk before the time text.
    log(QStringLiteral("* ") + clock_.timeText() + text);
}

void TInfo::logPlain(const QString& text)
{
    log(QStringLiteral("*") + clock_.timeText() + text);
}

QStringList TInfo::logTexts() const
{
    // Returns the texts only; the red flags are dropped.
    QStringList texts;
    for (const LogZeile& line : log_) {
        texts << line.text;
    }
    return texts;
}

void TInfo::setProgress(int position)
{
    progressPosition = position;
    Q_EMIT changed();
}

void TInfo::StationsFortschritt(int schritt, int maximum)
{
    // A negative step only resets the maximum to 18, the same maximum OpenProject sets, and emits
    // changed. Otherwise the given maximum is kept and fortschritt is emitted without changed. For
    // example, (3, 40) sets the maximum to 40 and emits fortschritt(3, 40).
    static constexpr int OeffnenMaximum = 18;
    if (schritt < 0) {
        progressMaximum = OeffnenMaximum;
        Q_EMIT changed();
        return;
    }
    progressMaximum = maximum;
    Q_EMIT fortschritt(schritt, maximum);
}

void TInfo::status(const QString& text)
{
    // Every status text goes to the message field of the main window's status bar with the value
    // 0.
    haupt_.UpdateStatusbar(TTrassolin::StatusArt::Meldung, 0, text);
}

// ---- start ----------------------------------------------------------------------------------

void TInfo::ShowStartWindow()
{
    visible = true;
    // Information-only mode shows the window as it is: nothing is reloaded or logged, and the
    // progress bar and start buttons stay off.
    if (InfoNurAnzeige) {
        progressVisible = false;
        buttonsEnabled = false;
        system_.ApplyPanelColor();
        Q_EMIT changed();
        return;
    }
    TTrassolin& haupt = haupt_;
    // Controls stay locked until the closing step of OpenProject sets the control state to
    // Betrieb.
    haupt.setSteuerzustand(TTrassolin::Steuerzustand::Gesperrt);
    caption = benutzer_.isEmpty() ? QStringLiteral("Trassolin") : QStringLiteral("Trassolin fur ") + benutzer_;
    // The parameter file is read before the project settings are loaded from the .pro file.
    system_.ReadParameterFile();

    // The log is cleared first, so each start begins a fresh log.
    log_.clear();
    log(kAsterisks);
    log(QStringLiteral("*** Trassolin gestartet um ") + clock_.timeText() + QStringLiteral(" ************"));
    log(kAsterisks);
    logStar(QStringLiteral(" SystemDatei geöffnet"));
    log(kAsterisks);
    log(QStringLiteral("*** Trassolin Sound ******************************"));
    projectListVisible = false;

    // Version and command station texts change only when the project settings load. The window
    // geometry is copied either way.
    if (system_.LoadProjectSettings(projekt_.projectFile(QStringLiteral(".pro")))) {
        versionText = QStringLiteral("v") + parameters_.ProgramVersion;
        zentraleText = ZentraleName(settings_.ZentraleTyp);
    }
    InfoFensterGeometrie = settings_.InfoWindowGeometry;

    haupt.ZeigePower(0);
    haupt.setStatusPanel(TTrassolin::StatusFeld::Zentrale, ZentraleName(settings_.ZentraleTyp));
    // The flag starts false; MessageRecieveOPEN_S88_MAX_OK asks for the S88 count only once it is
    // true.
    zentrale_.ZentraleVerbunden = false;

    const int typ = settings_.ZentraleTyp;
    logStar(QStringLiteral(" Lade Lokdatenbank ***************"));
    // The replies come back as the matching _OK messages in receive. The argument order differs
    // between these broadcasts: the loco list gets the type first, the accessory list gets the
    // project name first.
    bus_.broadcast(Msg::WM_LADE_LOKDATENBANK, 0, typ);
    logStar(QStringLiteral(" Open Lokliste *******************"));
    bus_.broadcast(Msg::WM_OPEN_LOKLISTE, typ, projekt_.ProjektName);
    logStar(QStringLiteral(" Open Magnetartikel *************"));
    bus_.broadcast(Msg::WM_OPEN_MAGNETARTLISTE, projekt_.ProjektName, typ);
    bus_.broadcast(Msg::WM_OPEN_S88_MAX, settings_.GleiskontaktAnzahl, typ);
    // DebugTaste sends the same message with 0 or 1; receive clears debugFilter for either value.
    bus_.broadcast(Msg::WM_DEBUG, 0, 0);
    system_.ApplyPanelColor();
    Q_EMIT changed();
}

// ---- messages -------------------------------------------------------------------------------

void TInfo::receive(const CoreMessage& message)
{
    // The command station type is read once per message and picks the texts below.
    const int typ = settings_.ZentraleTyp;
    switch (message.id) {
    case Msg::WM_LOKDATENBANK_OK: {
        logStar(QStringLiteral(" Lokdatenbank geladen in FahrzeugForm"));
        const QString alternative = settings_.AlternativeVehicleDatabase;
        // The default database name is shown when no alternative is set; otherwise only the file
        // name of the stored path is shown.
        lokdatenbankText = QStringLiteral("Lokdatenbank : ")
            + (alternative.isEmpty() ? QStringLiteral("Fahrzeuge20.lda") : FileNameOfStoredPath(alternative));
        Q_EMIT changed();
        break;
    }
    case Msg::WM_OPEN_LOKLISTE_OK:
        MessageRecieveOPEN_LOKLISTE_OK(message);
        break;
    case Msg::WM_LOK_DATEN_VERGLEICHEN_OK: {
        // Each text list has nine entries, one per command station type, in the order of the names
        // in MessageRecieveVERBUNDEN. An empty entry means nothing is logged for that type.
        const QString text = TextFuerTyp(typ, {"", "", " IB2 - Lokdaten vergleichen OK", " IB-COM - Lokdaten vergleichen OK",
                                          " CS1 - Lokdaten vergleichen OK", " CS2 - Lokdaten vergleichen OK",
                                          " ECOS 1 - Lokdaten vergleichen OK", " ECOS 2 - Lokdaten vergleichen OK", ""});
        if (!text.isEmpty()) {
            logStar(text);
        }
        break;
    }
    case Msg::WM_OPEN_MAGNETARTLISTE_OK:
        MessageRecieveOPEN_MAGNETARTLISTE_OK(message);
        break;
    case Msg::WM_OPEN_S88_MAX_OK:
        MessageRecieveOPEN_S88_MAX_OK(message);
        break;
    case Msg::WM_VERBUNDEN:
        MessageRecieveVERBUNDEN();
        break;
    case Msg::WM_LOK_DATEN_ID_PROTOCOL:
        logPlain(QStringLiteral("** RecieveLOK_DATEN_ID_PROTOCOL"));
        // The connection replies move the progress bar through fixed steps: connected 11, loco IDs
        // 12, accessories 13, S88 14, connection finished 15.
        setProgress(12);
        break;
    case Msg::WM_MAG_DATEN_OK:
        logPlain(QStringLiteral("** Magnet Artikel eingelesen"));
        setProgress(13);
        break;
    case Msg::WM_S88_EINGELESEN:
        logPlain(QStringLiteral("** S88 eingelesen : S88 Module : ") + message.w.toText()
                 + QStringLiteral(" Gleiskontakte : ") + message.l.toText());
        setProgress(14);
        break;
    case Msg::WM_VERBINDENFERTIG:
        logPlain(QStringLiteral("** Verbindung mit ") + ZentraleName(typ) + QStringLiteral("aufgebaut **"));
        setProgress(15);
        break;
    case Msg::WM_POWERON:
        logPlain(QStringLiteral("***** PowerOn *****"));
        break;
    case Msg::WM_POWEROFF:
        logPlain(QStringLiteral("***** PowerOff ****"));
        break;
    case Msg::WM_DEBUG:
        // Only 0 and 1 clear the filter; any other value is ignored.
        if (message.w.toNumber() == 0 || message.w.toNumber() == 1) {
            debugFilter = false;
            Q_EMIT changed();
        }
        break;
    default:
        break;
    }
}

// The project folder as the list lines name it.
QString TInfo::listenOrdner() const
{
    // projectFolder ends with a separator, which is dropped. "…/Projekte/X/" becomes
    // "…/Projekte/X", so a text like "/CS1Loks.lda geladen" gives " …/Projekte/X/CS1Loks.lda
    // geladen".
    return projekt_.projectFolder().chopped(1);
}

void TInfo::MessageRecieveOPEN_LOKLISTE_OK(const CoreMessage& message)
{
    const int typ = settings_.ZentraleTyp;
    const QString folder = listenOrdner();
    // A nonzero l means the list was loaded. The loco data comparison is then requested, and its
    // OK is logged in receive. A zero l logs the dummy or not-found text instead.
    if (message.l.toNumber() != 0) {
        const QString text = TextFuerTyp(typ, {"", " LokListe geladen aus Fahrzeugdatenbank", " LokListe geladen aus Fahrzeugdatenbank",
                                          " LokListe geladen aus Fahrzeugdatenbank", "/CS1Loks.lda geladen",
                                          " lokomotive.cs2 geladen", "/EC1Loks.lda geladen", "/EC2Loks.lda geladen",
                                          " LokListe geladen aus Fahrzeugdatenbank"});
        if (!text.isEmpty()) {
            // Only texts that begin with '/' name a file in the project folder, so only they get
            // the folder prefix.
            logStar(text.startsWith(u'/') ? QStringLiteral(" ") + folder + text : text);
        }
        bus_.broadcast(Msg::WM_LOK_DATEN_VERGLEICHEN, 0, typ);
        return;
    }
    const QString text = TextFuerTyp(typ, {"", "", "", "", " 4 Dummy Loks erstellt", " lokomotive.cs2 nicht gefunden",
                                      " 4 Dummy Loks erstellt", " 4 Dummy Loks erstellt", ""});
    if (!text.isEmpty()) {
        logStar(text);
    }
}

void TInfo::MessageRecieveOPEN_MAGNETARTLISTE_OK(const CoreMessage& message)
{
    const QString folder = listenOrdner();
    // Here w carries the success and l the type, the reverse of the loco list reply. The failure
    // text uses the type from the settings instead.
    if (message.w.toNumber() != 0) {
        const QString text = TextFuerTyp(message.l.toInt(), {"", "", "", "", "/CS1MagnetArt.ma2 geladen",
                                                        " magnetArtikel.cs2  geladen", "/EC1MagnetArt.ma2 geladen",
                                                        "/EC2MagnetArt.ma2 geladen", ""});
        if (!text.isEmpty()) {
            logStar(text.startsWith(u'/') ? QStringLiteral(" ") + folder + text : text);
        }
        return;
    }
    const QString text =
        TextFuerTyp(settings_.ZentraleTyp, {"", "", "", "", " 4 Dummy Weichen erstellt", " magnetArtikel.cs2 nicht gefunden",
                                            " 4 Dummy Weichen erstellt", " 4 Dummy Weichen erstellt", ""});
    if (!text.isEmpty()) {
        logStar(text);
    }
}

void TInfo::MessageRecieveOPEN_S88_MAX_OK(const CoreMessage& message)
{
    const QString text = TextFuerTyp(message.l.toInt(), {"", " IB1 S88 Panels erstellt", " LOCONET S88 Panels erstellt",
                                                    " LOCONET S88 Panels erstellt", " CS1 S88 Panels erstellt",
                                                    " CS2 S88 Panels erstellt", " ECOS 1 S88 Panels erstellt",
                                                    " ECOS 2 S88 Panels erstellt", " Z21 S88 Panels erstellt"});
    if (!text.isEmpty()) {
        logStar(text);
    }
    // The S88 count query is sent only when a command station is connected.
    if (zentrale_.ZentraleVerbunden) {
        bus_.broadcast(Msg::WM_S88_ANZ_ABFRAGE, 0, message.l);
    }
}

void TInfo::MessageRecieveVERBUNDEN()
{
    const int typ = settings_.ZentraleTyp;
    // Every entry of this list is filled, so no emptiness check is needed.
    logPlain(TextFuerTyp(typ, {"** Verbunden mit Twin-Center", "** Verbunden mit Intellybox 1", "** Verbunden mit Intellybox 2",
                          "** Verbunden mit IB-COM", "** Verbunden mit Marklin Central Station 1",
                          "** Verbunden mit Marklin Central Station 2", "** Verbunden mit Ecos 1",
                          "** Verbunden mit Ecos 2", "** Verbunden mit Z21"}));
    setProgress(11);
    const QString date = clock_.dateText();
    // The date goes into the parameters and into the status text, and is written to the parameter
    // file under the open project's name.
    parameters_.LastConnectedDate = date;
    system_.setLetztesMalVerbunden(
        QStringLiteral("Letztes Mal Verbunden mit ")
        + TextFuerTyp(typ, {"Twin-Center ", "Intellybox 1 ", "Intellybox 2 ", "IB-COM ", "Marklin Central Station 1 ",
                       "Marklin Central Station 2 ", "Ecos 1 ", "Ecos 2 ", "Z21 "})
        + QStringLiteral(" am ") + date);
    system_.WriteParameterFile(projekt_.ProjektName);
}

// ---- opening the project --------------------------------------------------------------------

void TInfo::OpenProject(bool connect)
{
    TTrassolin& haupt = haupt_;
    ProjektDaten& daten = daten_;
    haupt.setSteuerzustand(TTrassolin::Steuerzustand::Gesperrt);
    projectListVisible = false;
    buttonsEnabled = false;
    // Eighteen is the maximum that StationsFortschritt also restores for a negative step.
    progressMaximum = 18;
    Q_EMIT changed();

    const qint64 wait = 500;
    StepSequence& s = opening_.reset();
    const bool loadFiles = projekt_.ProjektDateiGeladen;
    // Without a loaded project file, no load step is added and only the closing step registered
    // with finally runs.
    if (loadFiles) {
        s.then([this, &haupt, connect] {
            haupt.HintergrundSichtbar = false;
            setProgress(2);
            if (!connect) {
                status(QStringLiteral("Lokdatenbank geöffnet"));
            }
        });
        s.wait(wait);
        s.check([this, &daten] {
            // stationsLoaded is set whatever the result, and saving the stations also needs the
            // plan (see geladen).
            const ProjektDaten::Geladen stations = daten.LoadStations(projekt_.projectFile(QStringLiteral(".hs2")));
            stationsLoaded = stations.ok;
            if (stations.ok) {
                logStar(QStringLiteral(" Haltestellen geöffnet - V") + stations.version);
                status(QStringLiteral("Haltestellen geöffnet"));
            }
            return stations.ok;
        });
        s.wait(wait);
        s.then([this] {
            setProgress(3);
            logStar(QStringLiteral(" Gleisbild Elemente erstellen"));
            status(QStringLiteral("Gleisbild Elemente erstellen"));
        });
        s.wait(wait);
        s.check([this, &daten, &haupt] {
            const ProjektDaten::Geladen plan = daten.LoadTrackPlan(projekt_.projectFile(QStringLiteral(".da2")));
            planLoaded = plan.ok;
            if (!plan.ok) {
                return false;
            }
            // A project without a plan file is new, whichever run created it.
            NeuesProjektAngelegt = NeuesProjektAngelegt || plan.neu;
            // The editor gets the same new-project flag so both windows agree.
            haupt.editor().NeuesProjektAngelegt = NeuesProjektAngelegt;
            haupt.StartbildSichtbar = false;
            setProgress(4);
            // Contacts are reset only after the plan loaded, because the step returns before this
            // on failure.
            daten.ResetContacts();
            logStar(QStringLiteral(" Gleisplan geöffnet - V ") + plan.version);
            status(QStringLiteral("Gleisplan geöffnet"));
            return true;
        });
        s.wait(wait);
        s.then([this, &daten] {
            // Unlike the check steps, this one continues whatever the result. trainsLoaded still
            // records it, and the version is logged even on failure.
            const ProjektDaten::Geladen trains = daten.LoadTrains(projekt_.projectFile(QStringLiteral(".Zug")));
            trainsLoaded = trains.ok;
            logStar(QStringLiteral(" Züge erstellt - V ") + trains.version);
            status(QStringLiteral("Züge erstellt"));
            setProgress(5);
        });
        s.wait(wait);
        s.then([this, &daten] {
            // After the vehicle database fell back to the default one no routes are loaded (and
            // so none are written back over the project's file).
            const ProjektDaten::Geladen routes = projekt_.FahrstrassenNichtLaden
                                                     ? ProjektDaten::Geladen{false, {}}
                                                     : daten.LoadRoutes(projekt_.projectFile(QStringLiteral(".Fs4")));
            routesLoaded = routes.ok;
            logStar(QStringLiteral(" Fahrstrassen erstellt - V") + routes.version);
            status(QStringLiteral("Fahrstrassen erstellt"));
        });
        s.wait(wait);
        s.then([this, &daten] {
            // Routes are completed only after both trains and routes have had their turn. The
            // station tree is filled only when continuing routes are switched on.
            daten.CompleteRoutes();
            setProgress(6);
            if (settings_.ContinuingRoutesB) {
                daten.FillStationTree();
            }
            daten.LoadCarSystem(projekt_.projectFile(QStringLiteral(".Car")));
            daten.OpenSequencePrograms(projekt_.projectFile(QStringLiteral(".Ab4")));
            setProgress(8);
            logStar(QStringLiteral(" AblaufSteuerung erstellt"));
            status(QStringLiteral("AblaufSteuerung erstellt"));
        });
        s.wait(wait);
        s.then([this, &haupt] {
            haupt.HintergrundSichtbar = true;
            setProgress(10);
            status(QString());
        });
        if (connect) {
            // The connect request is broadcast only when the driver check passes. The replies then
            // raise the progress from 11 to 15 through receive.
            s.then([this, &haupt, &daten] {
                const QString text =
                    TextFuerTyp(settings_.ZentraleTyp,
                                {" Mit Twin-Center verbinden", " Mit IntellyBox 1 verbinden", " Mit IntellyBox 2 verbinden",
                                 " Mit IB-COM verbinden", " Mit Marklin Central Station 1 verbinden",
                                 " Mit Marklin Central Station 2 verbinden", " Mit Ecos 1 verbinden",
                                 " Mit Ecos 2 verbinden", " Mit z21 verbinden"});
                if (!text.isEmpty()) {
                    logStar(text);
                }
                // When the check fails, the window still moves to operating mode without a connect
                // request.
                if (zentrale_.TreiberPruefen()) {
                    bus_.broadcast(Msg::WM_VERBINDEN, settings_.ZentraleTyp, 0);
                }
                // A non-empty closeHint tells CloseWindow that closing only hides the window
                // rather than ending the program.
                closeHint = QStringLiteral("InfoForm Schliessen");
                haupt.GleisbildModus = BildModus::Betrieb;
                daten.RedrawTrains();
            });
        } else {
            s.then([this, &haupt, &daten] {
                haupt.GleisbildModus = BildModus::Betrieb;
                closeHint = QStringLiteral("InfoForm Schliessen");
                daten.RedrawTrains();
            });
            // Without a connection the window stays up for 2 seconds before the mode text is set
            // and the window hides.
            s.wait(2000);
            s.then([this, &haupt] {
                haupt.setStatusPanel(TTrassolin::StatusFeld::Modus, QStringLiteral("Modus : Betrieb Ohne Zentrale"));
                bus_.broadcast(Msg::WM_MAGVERGLEICHEN, settings_.ZentraleTyp, 0);
                visible = false;
            });
        }
    }
    // Both branches unlock the controls and re-enable the information picture. Trains are assigned
    // only after a connect start.
    s.finally([this, &haupt, &daten, connect] {
        haupt.ExitKeyEnabled = true;
        SignalTastenAktualisieren(bild_);
        haupt.setSteuerzustand(TTrassolin::Steuerzustand::Betrieb);
        if (connect) {
            daten.AssignTrains();
            setProgress(15);
            status(QStringLiteral(" "));
            haupt.InfoPictureEnabled = true;
            visible = false;
        } else {
            haupt.HintergrundSichtbar = true;
            haupt.NeuesProjektBoxSichtbar = NeuesProjektAngelegt;
            haupt.NeuesProjektBoxTitel = projekt_.ProjektName;
            status(QStringLiteral(" "));
            // The information window is there without a command station as well.
            haupt.InfoPictureEnabled = true;
            visible = false;
        }
        Q_EMIT changed();
    });
    s.start();
}

// ---- save-all and end -------------------------------------------------------------------------

// A file is written only when it was loaded in this run; true when there was nothing to write.
bool TInfo::speichern(Datei datei, QString* error)
{
    ProjektDaten& daten = daten_;
    // A file that was not loaded in this run is skipped and counts as saved. For example, with
    // routesLoaded true but trainsLoaded false, Fahrstrassen returns true and writes nothing.
    const auto save = [&](bool (ProjektDaten::*saver)(const QString&, QString*), const char* suffix) {
        return !geladen(datei) || (daten.*saver)(projekt_.projectFile(QString::fromLatin1(suffix)), error);
    };
    switch (datei) {
    case Datei::Gleisplan:
        return save(&ProjektDaten::SaveTrackPlan, ".da2");
    case Datei::Haltestellen:
        return save(&ProjektDaten::SaveStations, ".hs2");
    case Datei::Fahrstrassen:
        return save(&ProjektDaten::SaveRoutes, ".Fs4");
    case Datei::Zuge:
        return save(&ProjektDaten::SaveTrains, ".Zug");
    }
    // Reached only for a value outside the four cases.
    return true;
}

bool TInfo::geladen(Datei datei) const
{
    switch (datei) {
    case Datei::Gleisplan:
        return planLoaded;
    case Datei::Haltestellen:
        // Stations are written only when the plan was read as well.
        return stationsLoaded && planLoaded;
    case Datei::Fahrstrassen:
        // The routes carry one driving-data block per train: without the trains read, writing
        // them would lose every block.
        return routesLoaded && trainsLoaded;
    case Datei::Zuge:
        return trainsLoaded;
    }
    return false;
}

bool TInfo::Speichern(Datei datei)
{
    // Without a project file the call fails silently. A file not loaded in this run is refused
    // with a message, unlike in speichern.
    if (!projekt_.ProjektDateiGeladen) {
        return false;
    }
    if (!geladen(datei)) {
        dialogs_.information(QStringLiteral(
            "Die Datei wurde beim Öffnen des Projekts nicht fehlerfrei gelesen und wird nicht überschrieben."));
        return false;
    }
    QString error;
    if (!speichern(datei, &error)) {
        dialogs_.information(error);
        return false;
    }
    return true;
}


bool TInfo::SaveAll()
{
    // Without a project file there is nothing to save, and that counts as success.
    if (!projekt_.ProjektDateiGeladen) {
        return true;
    }
    QStringList errors;
    // std::exchange reads and clears the flag, so skipping the plan affects this one save only.
    const bool planAuslassen = std::exchange(gleisplanAuslassen_, false);
    for (Datei datei : {Datei::Gleisplan, Datei::Haltestellen, Datei::Fahrstrassen, Datei::Zuge}) {
        if (datei == Datei::Gleisplan && planAuslassen) {
            continue;
        }
        QString error;
        if (!speichern(datei, &error)) {
            errors << error;
        }
    }
    // The project settings are written even when a file failed. Every error is collected and shown
    // together in one dialog, separated by '\r'.
    if (!system_.SaveProjectSettings(projekt_.projectFile(QStringLiteral(".pro")))) {
        errors << QStringLiteral("Die Projekteinstellungen konnten nicht gespeichert werden.");
    }
    if (!errors.isEmpty()) {
        dialogs_.information(errors.join(u'\r'));
    }
    return errors.isEmpty();
}

void TInfo::EndProgram(bool fromStartWindow)
{
    // programmEndet_ is set by disconnectAndEnd, and ending_ also runs during CreateProject's
    // 2-second delay, so both cases ignore the request.
    if (ending_.running() || programmEndet_) {
        return; // the end is already on its way or done: nothing is asked or saved again
    }
    if (!dialogs_.yesNo(QStringLiteral("Trassolin Beenden ?"))) {
        // Answering No from the start window shows the window again.
        if (fromStartWindow) {
            visible = true;
            Q_EMIT changed();
        }
        return;
    }
    // The end goes on whatever SaveAll returns; its errors have already been shown.
    SaveAll();
    disconnectAndEnd(500);
}

void TInfo::EndProgramNachEditor(bool gleisplanSchreiben)
{
    if (ending_.running() || programmEndet_) {
        return;
    }
    // With gleisplanSchreiben false the next SaveAll skips the plan. Nothing is asked before
    // saving.
    gleisplanAuslassen_ = !gleisplanSchreiben;
    SaveAll();
    disconnectAndEnd(500);
}

void TInfo::NeustartBeenden()
{
    if (ending_.running() || programmEndet_) {
        return;
    }
    // A restart saves no project files. The parameter file is written and neustart is set just
    // before programEndRequested.
    disconnectAndEnd(500, [this] {
        system_.WriteParameterFile(projekt_.ProjektName);
        neustart = true;
    });
}

void TInfo::setFensterGeometrie(const QRect& rect)
{
    // Stored in the settings as well, so the next SaveProjectSettings writes it.
    InfoFensterGeometrie = WindowGeometryText(rect, QStringLiteral("_InfoFenster"));
    settings_.InfoWindowGeometry = InfoFensterGeometrie;
}

void TInfo::DebugTaste()
{
    // Sends 0 while the debug view is visible and 1 otherwise.
    bus_.broadcast(Msg::WM_DEBUG, haupt_.DebugSichtbar ? 0 : 1, 0);
}

// Power off, wait, disconnect, wait, then the program ends.
void TInfo::disconnectAndEnd(qint64 waitMs, const std::function<void()>& beforeEnd)
{
    // The flag is set before any step runs, so end requests made during the waits are ignored.
    // With 500 ms, programEndRequested follows about a second after power-off is sent;
    // SwitchProject passes 1000 ms.
    programmEndet_ = true;
    StepSequence& s = ending_.reset();
    s.then([this] { bus_.broadcast(Msg::WM_POWEROFF_SENDEN, settings_.ZentraleTyp, 0); })
        .wait(waitMs)
        .then([this] { bus_.broadcast(Msg::WM_TRENNEN, settings_.ZentraleTyp, 0); })
        .wait(waitMs)
        .then([this, beforeEnd] {
            if (beforeEnd) {
                beforeEnd();
            }
            Q_EMIT programEndRequested();
        });
    s.start();
}

// ---- project management -----------------------------------------------------------------------

QString TInfo::projectsFolder() const
{
    // The result ends with '/', so a folder name can be appended directly, as DeleteProject does.
    return projekt_.programFolder + QStringLiteral("Projekte/");
}

bool TInfo::projectListed(const QString& name) const
{
    // A name counts as listed when it matches a display name or a folder name, ignoring case.
    return std::any_of(projekte_.begin(), projekte_.end(), [&name](const ProjektZeile& row) {
        return row.Name.compare(name, Qt::CaseInsensitive) == 0 || row.Ordner.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void TInfo::ListProjects()
{
    projectListVisible = true;
    buttonsEnabled = false;
    newProjectEnabled = false;
    projekte_.clear();
    selectedRow = -1;
    const QDir folder(projectsFolder());
    // Folders are listed by name, ignoring case, and each one is read through its own
    // <folder>.pro.
    const QStringList folders = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : folders) {
        const auto lines = LineReader::ReadLines(FindFileNoCase(folder.filePath(name), name + QStringLiteral(".pro")), nullptr);
        // Files with fewer than 54 lines are skipped too, since lines up to index 53 are read
        // below.
        if (!lines || lines->size() < 54) {
            continue; // a file that cannot be read is skipped
        }
        ProjektZeile row;
        row.Erstelldatum = (*lines)[1].right(10);
        row.Name = (*lines)[3];
        row.Zentrale = (*lines)[53].mid(14);
        row.Ordner = name;
        const bool open = name.compare(projekt_.ProjektName, Qt::CaseInsensitive) == 0;
        const bool isDefault = name.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0;
        row.Aktiv = open ? QStringLiteral("Aktiv") : QStringLiteral("********");
        // The open project and Default get the "********" marker instead of "Lösschen", so
        // SelectProjectRow gives them no delete label.
        row.Loeschen = open || isDefault ? QStringLiteral("********") : QStringLiteral("Lösschen");
        if (open) {
            // The size before push_back is the index the new row gets, so the open project starts
            // selected.
            selectedRow = static_cast<int>(projekte_.size());
        }
        projekte_.push_back(row);
    }
    newProjectEnabled = true;
    deleteLabel.clear();
    switchLabel = projekt_.ProjektName + QStringLiteral(" öffnen");
    // Switching stays off until a row for another project is selected.
    switchEnabled = false;
    Q_EMIT changed();
}

void TInfo::LeaveProjectList()
{
    projectListVisible = false;
    buttonsEnabled = true;
    Q_EMIT changed();
}

void TInfo::SelectProjectRow(int row)
{
    // Rows outside the list are ignored and leave the selection unchanged.
    if (row < 0 || row >= static_cast<int>(projekte_.size())) {
        return;
    }
    selectedRow = row;
    const ProjektZeile& p = projekte_[row];
    // The delete label is set only for rows marked "Lösschen". DeleteProject does nothing while it
    // is empty.
    deleteLabel = p.Loeschen == QStringLiteral("Lösschen") ? p.Name + QStringLiteral(" lösschen") : QString();
    switchLabel = p.Name + QStringLiteral(" öffnen");
    switchEnabled = p.Ordner.compare(projekt_.ProjektName, Qt::CaseInsensitive) != 0;
    newProjectEnabled = false;
    Q_EMIT changed();
}

// The folder of a new project (create or backup), made after the name passed every check; empty
// after a refusal, which has been told to the user.
QString TInfo::neuerProjektOrdner(const QString& name)
{
    if (!IsValidProjectName(name)) {
        dialogs_.information(QStringLiteral("Der Name \"") + name
                             + QStringLiteral("\" ist als Projektname nicht möglich.\rBitte anderen Namen wählen"));
        return {};
    }
    if (projectListed(name)) {
        dialogs_.information(QStringLiteral("Das Projekt existiert bereits !!, Bitte anderen Namen wählen"));
        return {};
    }
    // The folder is looked up ignoring case, so "demo" is refused when "Demo" exists on disk but
    // is not in the list.
    const QString target = FindFileNoCase(projectsFolder(), name);
    if (QFileInfo::exists(target)) {
        dialogs_.information(QStringLiteral("Verzeichnis Projekte/") + name + QStringLiteral(" existiert bereits!"));
        return {};
    }
    if (!QDir().mkpath(target)) {
        dialogs_.information(QStringLiteral("Verzeichnis Projekte/") + name
                             + QStringLiteral(" kann nicht angelegt werden!"));
        return {};
    }
    return target;
}

void TInfo::CreateProject(const QString& name)
{
    // An empty name or the placeholder "Neues Projekt" is ignored without a message.
    if (name.isEmpty() || name == QStringLiteral("Neues Projekt")) {
        return;
    }
    const QString target = neuerProjektOrdner(name);
    if (target.isEmpty()) {
        return;
    }
    const QString open = projekt_.projectFolder();
    // The vehicle database keeps its name, and <open project>.war becomes <new name>.war. A failed
    // copy is reported, but creation goes on.
    if (!copyIfExists(open, QStringLiteral("Fahrzeuge20.lda"), target + QStringLiteral("/Fahrzeuge20.lda"))
        || !copyIfExists(open, projekt_.ProjektName + QStringLiteral(".war"),
                         target + u'/' + name + QStringLiteral(".war"))) {
        dialogs_.information(QStringLiteral("Die Fahrzeugdatenbank konnte nicht in das neue Projekt kopiert werden."));
    }
    // The parameter file now names the new project, so the next start opens it.
    if (!system_.WriteParameterFile(name)) {
        return; // the folder is there; the next start does not open it
    }
    log(kAsterisks);
    log(QStringLiteral("*** Projekt ") + name + QStringLiteral(" erstellt ") + clock_.timeText()
        + QStringLiteral(" ************"));
    log(kAsterisks);
    NeuesProjektAngelegt = true;
    // The 2-second delay runs in ending_, so end requests are ignored until the confirmation.
    // Declining keeps the program running with the new project named for the next start.
    StepSequence& s = ending_.reset();
    s.wait(2000).then([this] {
        if (dialogs_.confirmation(
                QStringLiteral("Relevante Daten würden geändert \rTrassolin wird beendet !!\r Bitte neu starten"))) {
            disconnectAndEnd(500);
        }
    });
    s.start();
}

void TInfo::DeleteProject()
{
    if (selectedRow < 0 || deleteLabel.isEmpty()) {
        return;
    }
    // The selected row is re-checked against the open project and Default, even though their
    // delete label is already empty.
    const ProjektZeile row = projekte_[selectedRow];
    if (row.Ordner.compare(projekt_.ProjektName, Qt::CaseInsensitive) == 0
        || row.Ordner.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0) {
        return;
    }
    // Two confirmations are asked; declining either one cancels.
    if (!dialogs_.yesNo(QStringLiteral("Projekt : ") + row.Name + QStringLiteral(" wirklich lösschen !!"))
        || !dialogs_.yesNo(QStringLiteral("Projekt : ") + row.Name + QStringLiteral(" wird gelösscht. Bestätigen !!"))) {
        return;
    }
    // A partial removal is reported. Only a full one is logged, in red.
    if (!QDir(projectsFolder() + row.Ordner).removeRecursively()) {
        dialogs_.information(QStringLiteral("Projekt : ") + row.Name
                             + QStringLiteral(" konnte nicht vollständig gelöscht werden!"));
    } else {
        log(QStringLiteral("!!") + clock_.timeText() + QStringLiteral(" Projekt : ") + row.Name
                + QStringLiteral(" wurde Gelösscht !!"),
            true);
    }
    // The list closes either way and is rebuilt by the next ListProjects.
    LeaveProjectList();
}

void TInfo::SwitchProject()
{
    if (selectedRow < 0 || !switchEnabled) {
        return;
    }
    const QString folder = projekte_[selectedRow].Ordner;
    if (!dialogs_.yesNo(QStringLiteral("Anderes Projekt würde ausgewählt \rTrassolin wird beendet !!"))) {
        return;
    }
    // The open project is saved under its own name; only the parameter file names the other
    // one, which the next start opens. Nothing asks or saves again on the way out.
    SaveAll();
    if (!system_.WriteParameterFile(folder)) {
        return; // the next start would open this project again: stay in it
    }
    disconnectAndEnd(1000);
}

QString TInfo::BackupProposal() const
{
    // For project "Anlage" the proposal is "Anlage" plus a space and the date text.
    return projekt_.ProjektName + u' ' + clock_.dateText();
}

bool TInfo::BackupNameFree(const QString& name) const
{
    // Checks the name and a folder match ignoring case, but not the listed names, which
    // neuerProjektOrdner also checks.
    return IsValidProjectName(name) && !QFileInfo::exists(FindFileNoCase(projectsFolder(), name));
}

void TInfo::BackupProject(const QString& name)
{
    buttonsEnabled = false;
    // Information-only mode keeps its start buttons disabled: the project is already open.
    const auto done = [this] {
        buttonsEnabled = !InfoNurAnzeige;
        Q_EMIT changed();
    };
    if (name.isEmpty()) {
        return done();
    }
    const QString target = neuerProjektOrdner(name);
    if (target.isEmpty()) {
        return done();
    }
    const QString source = projekt_.projectFolder();
    const QString project = projekt_.ProjektName;
    bool ok = true;
    QString error;
    if (const auto pro = LineReader::ReadLines(FindFileNoCase(source, project + QStringLiteral(".pro")), &error)) {
        LineWriter writer;
        writer << QStringLiteral("1.Projekt ")
               << QStringLiteral("Projekt ") + name + QStringLiteral(" erstellt ") + clock_.dateText()
               << QStringLiteral("2.ProjektName") << name;
        for (const QString& line : pro->mid(4)) {
            writer << line;
        }
        ok = writer.save(target + u'/' + name + QStringLiteral(".pro"), &error);
    }
    for (const char* suffix : kProjectSuffixes) {
        const QString ext = QString::fromLatin1(suffix);
        // The copy comes before && ok, so every file is still tried after a failure.
        ok = copyIfExists(source, project + ext, target + u'/' + name + ext) && ok;
    }
    for (const char* file : kSameNameFiles) {
        ok = copyIfExists(source, QString::fromLatin1(file), target + u'/' + QString::fromLatin1(file)) && ok;
    }
    if (!ok) {
        // The reader's or writer's error text is shown when there is one, otherwise a general
        // text.
        dialogs_.information(QStringLiteral("Die Sicherung ") + name + QStringLiteral(" ist unvollständig: ")
                             + (error.isEmpty() ? QStringLiteral("Dateien konnten nicht kopiert werden.") : error));
    }
    done();
}

// ---- information-only mode and closing ----------------------------------------------------------

void TInfo::ShowInfoWindow()
{
    // The flag is set before ShowStartWindow so it takes the display-only branch. The information
    // picture stays disabled until CloseWindow.
    InfoNurAnzeige = true;
    haupt_.InfoPictureEnabled = false;
    ShowStartWindow();
}

void TInfo::CloseWindow()
{
    visible = false;
    // Closing the display-only window restores the picture and also signals the main window, whose
    // picture state changed.
    if (InfoNurAnzeige) {
        InfoNurAnzeige = false;
        haupt_.InfoPictureEnabled = true;
        Q_EMIT haupt_.changed();
        Q_EMIT changed();
        return;
    }
    Q_EMIT changed();
    // An empty closeHint means OpenProject never reached its operating step, so closing asks to
    // end the program. On No, EndProgram(true) shows the window again.
    if (closeHint.isEmpty()) {
        BeendenAusInfofenster = true;
        EndProgram(true);
    }
}
