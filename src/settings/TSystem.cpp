/*
 * Holds the settings window's logic over the shared ProjectSettings, InstallationParameters and
 * open project, and owns the SoundOutput it creates and starts in the constructor. Page actions
 * change settings_ in place and either call markChanged, which raises SettingsChanged and emits
 * changed, or save the project file at once; CloseWindow later asks to save when a change flag is
 * set. The parameter and project files go through free functions, with context() supplying names,
 * date and window limits. Connection settings reach the drivers only as MessageBus broadcasts from
 * ApplyConnectionSettings.
 */
#include "settings/TSystem.h"

#include "core/FileSave.h"
#include "settings/Programm.h"
#include "core/SerialPorts.h"
#include "core/TextFields.h"
#include "settings/ParameterFile.h"
#include "settings/ProjectSettingsFile.h"
#include "settings/SoundOutput.h"
#include "settings/ZentraleNamen.h"

#include <QDir>
#include <QFileInfo>

TSystem::TSystem(MessageBus& bus, const Clock& clock, Dialogs& dialogs, OffenesProjekt& projekt, ProjectSettings& settings,
                 InstallationParameters& parameters, SoundBackend& sound)
    : bus_(bus),
      clock_(clock),
      dialogs_(dialogs),
      projekt_(projekt),
      settings_(settings),
      parameters_(parameters),
      sound_(std::make_unique<SoundOutput>(clock, dialogs, projekt, settings, sound))
{
    // The COM list is built first so the "Verbindung" page has its choices from the start.
    refreshComPorts();
    // Connected before StartLibrary so the lines the library start logs already reach log_, ahead
    // of the "Programm Start" line.
    connect(sound_.get(), &SoundOutput::logLine, this, &TSystem::Log);
    connect(sound_.get(), &SoundOutput::changed, this, &TSystem::changed);
    sound_->StartLibrary();
    Log(clock_.timeText() + QStringLiteral(" - Programm Start"));
}

TSystem::~TSystem() = default;

void TSystem::Log(const QString& text)
{
    log_ << text;
    Q_EMIT logged(text);
}

std::vector<std::pair<int, QString>> TSystem::AktiveLautsprecher() const
{
    std::vector<std::pair<int, QString>> liste;
    // Each active box index is paired with its name; the index is also used as the position in the
    // box list.
    for (const int box : sound_->ActiveBoxes()) {
        liste.emplace_back(box, sound_->boxes()[static_cast<size_t>(box)].Name);
    }
    return liste;
}

void TSystem::PlaySound(const QString& path, int box)
{
    sound_->PlaySound(path, box);
}

void TSystem::receive(const CoreMessage& message)
{
    // Only WM_DEBUG with w 0 or 1 is handled; w = 1 sets debugAnzeige and selects "Verbindung", w
    // = 0 selects "Anzeige".
    if (message.id != Msg::WM_DEBUG || (message.w.toNumber() != 0 && message.w.toNumber() != 1)) {
        return;
    }
    uhrSeiteSichtbar = true;
    debugAnzeige = message.w.toNumber() == 1;
    aktiveSeite = debugAnzeige ? QStringLiteral("Verbindung") : QStringLiteral("Anzeige");
    Q_EMIT changed();
}

ProjectFileContext TSystem::context() const
{
    ProjectFileContext c;
    c.programFolder = projekt_.programFolder;
    c.projectName = projekt_.ProjektName;
    c.dateText = clock_.dateText();
    c.mainWindowWidth = mainWindowWidth;
    c.mainWindowHeight = mainWindowHeight;
    c.screenHeight = screenHeight;
    return c;
}

void TSystem::markChanged()
{
    settings_.SettingsChanged = true;
    Q_EMIT changed();
}

// ---- files ------------------------------------------------------------------------------------

bool TSystem::ReadParameterFile()
{
    const ParameterFileResult result = ::ReadParameterFile(projekt_.programFolder, clock_, parameters_);
    // Any error is shown, but only a damaged file keeps it in parameterFehler_, which then makes
    // WriteParameterFile refuse; a clean read clears it.
    if (!result.error.isEmpty()) {
        dialogs_.information(result.error);
    }
    parameterFehler_ = result.damaged ? result.error : QString();
    // The last project named in the parameter file becomes the open project's name, and the state
    // just read counts as unchanged.
    projekt_.ProjektName = parameters_.LastProject;
    settings_.SettingsChanged = false;
    letztesMalVerbunden = QStringLiteral("Letztes Mal Verbunden mit Zentrale am ") + parameters_.LastConnectedDate;
    Q_EMIT changed();
    return result.ok;
}

bool TSystem::WriteParameterFile(const QString& projectName)
{
    // A damaged parameter file is never overwritten: the message is shown again and nothing is
    // written.
    if (!parameterFehler_.isEmpty()) {
        dialogs_.information(parameterFehler_);
        return false;
    }
    QString error;
    const bool ok = ::WriteParameterFile(projekt_.programFolder, parameters_, projectName, &error);
    if (!ok) {
        dialogs_.information(error);
    }
    settings_.SettingsChanged = false;
    return ok;
}

bool TSystem::LoadProjectSettings(const QString& path)
{
    const ProjectSettingsLoadResult result = LoadProjectSettingsFile(path, context(), settings_);
    if (!result.ok) {
        // Clearing ProjektDateiGeladen makes every later SaveProjectSettings refuse, so a file
        // that could not be read is left as it is.
        projekt_.ProjektDateiGeladen = false;
        dialogs_.information(result.error);
        return false;
    }
    projekt_.ProjektDateiGeladen = true;
    // Sound settings report their own problems; their result does not change this method's return
    // value.
    sound_->LoadSoundSettings();
    Q_EMIT startLog(QStringLiteral(" ProjektDatei geöffnet"));
    Q_EMIT statusText(QStringLiteral("ProjektDatei geöffnet"));
    settings_.SoundSettingsChanged = false;
    // The pending choice starts from the type just read, and the connection settings are broadcast
    // before projectSettingsLoaded.
    pendingTyp = settings_.ZentraleTyp;
    Q_EMIT panelColorChanged();
    ApplyConnectionSettings();
    Q_EMIT projectSettingsLoaded();
    return true;
}

bool TSystem::SaveProjectSettings(const QString& path)
{
    if (!projekt_.ProjektDateiGeladen) {
        return false;
    }
    QString error;
    if (!SaveProjectSettingsFile(path, settings_, context(), &error)) {
        dialogs_.information(error);
        return false;
    }
    settings_.SoundSettingsChanged = false;
    return true;
}

bool TSystem::SaveProjectSettings()
{
    // The open project's own `.pro` file; refused like the path variant while no project file was
    // read.
    return SaveProjectSettings(projekt_.projectFile(QStringLiteral(".pro")));
}

void TSystem::ApplyConnectionSettings()
{
    // Uses the settings in effect, not pendingTyp, so a station only chosen but not taken over is
    // neither shown nor sent.
    const ProjectSettings& s = settings_;
    zentraleText = ZentraleName(s.ZentraleTyp);
    Q_EMIT zentraleTextChanged(zentraleText);
    Q_EMIT changed();
    bus_.broadcast(Msg::WM_SYSTEM_COM_BAUD, s.ComPort, s.BaudRate);
    bus_.broadcast(Msg::WM_SYSTEM_IP_PORT, s.IpAddress, s.IpPort);
}

void TSystem::ApplyPanelColor()
{
    Q_EMIT panelColorChanged();
    SaveProjectSettings();
}

void TSystem::setLetztesMalVerbunden(const QString& text)
{
    letztesMalVerbunden = text;
    Q_EMIT changed();
}

// ---- "Verbindung" -------------------------------------------------------------------------------

QStringList TSystem::ZentralenAuswahl()
{
    return {QStringLiteral("Keine zentrale"),
            QStringLiteral("Fleischmann Twin-Center (Px50 Protokol - RS232 kabel)"),
            QStringLiteral("Uhlenbrock Intellybox 1   (Px50 Protokol - RS232 kabel)"),
            QStringLiteral("Uhlenbrock Intellybox 2 (LOCONET über USB)"),
            QStringLiteral("Uhlenbrock IB-COM      (LOCONET über USB)"),
            QStringLiteral("Makltin Central Station 1 (LAN, WLAN)"),
            QStringLiteral("Makltin Central Station 2 (LAN, WLAN)"),
            QStringLiteral("ESU 50200 ECoS   (LAN, WLAN)"),
            QStringLiteral("ESU 50210 ECoS 2  (LAN, WLAN)"),
            QStringLiteral("Roco-Fleischmann Z21  (LAN, WLAN)")};
}

QList<int> TSystem::BaudRaten()
{
    return {2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
}

void TSystem::refreshComPorts()
{
    comPorts.clear();
    comPortDevices.clear();
    // A name is listed only when ResolveComPort finds a device, keeping comPortDevices
    // index-aligned with comPorts.
    for (int n = 1; n <= 9; ++n) {
        const QString device = ResolveComPort(projekt_.programFolder, n);
        if (!device.isEmpty()) {
            comPorts << QStringLiteral("COM%1").arg(n);
            comPortDevices << device;
        }
    }
    // When no port resolves, all nine names are offered with empty devices, so the choice is never
    // empty.
    if (comPorts.isEmpty()) {
        for (int n = 1; n <= 9; ++n) {
            comPorts << QStringLiteral("COM%1").arg(n);
            comPortDevices << QString();
        }
    }
}

bool TSystem::serialFieldsVisible() const
{
    // Types 1..4 are the serial entries of ZentralenAuswahl, 5..9 the network ones; type 0 shows
    // neither group.
    return pendingTyp >= 1 && pendingTyp <= 4;
}

bool TSystem::networkFieldsVisible() const
{
    return pendingTyp >= 5 && pendingTyp <= 9;
}

void TSystem::ChooseZentrale(int typ)
{
    if (typ < 0 || typ > ZentraleTypMax) {
        return;
    }
    pendingTyp = typ;
    // Default port per type, indexed by typ; 0 keeps the port already set. Example: typ 9 sets
    // 21105, typ 2 leaves IpPort as it was. The port is written at once, while the type stays
    // pending until NeuZentraleUebernehmen.
    static const int ports[] = {0, 0, 0, 0, 0, 15471, 15731, 15471, 15471, 21105};
    if (ports[typ] != 0) {
        settings_.IpPort = ports[typ];
    }
    neuUebernehmenVisible = true;
    Q_EMIT changed();
}

void TSystem::NeuZentraleUebernehmen()
{
    settings_.ZentraleTyp = pendingTyp;
    // Type 3 gets 8 function keys, every other type 16.
    settings_.FunctionKeyCount = pendingTyp == 3 ? 8 : 16;
    ApplyConnectionSettings();
    speichernEnabled = true;
    abbrechenEnabled = true;
    Q_EMIT changed();
}

void TSystem::Speichern()
{
    ApplyConnectionSettings();
    SaveProjectSettings();
    speichernEnabled = false;
    Q_EMIT changed();
}

void TSystem::Abbrechen()
{
    // The pending type falls back to the one in effect, all three buttons reset, and the values in
    // effect are broadcast again.
    pendingTyp = settings_.ZentraleTyp;
    neuUebernehmenVisible = false;
    speichernEnabled = false;
    abbrechenEnabled = false;
    ApplyConnectionSettings();
}

void TSystem::setComPort(const QString& name)
{
    // Only the fourth character is read as the number: "COM3" gives 3; the prefix and the range
    // 1..9 are checked before storing.
    const int port = name.mid(3, 1).toInt();
    if (name.startsWith(QStringLiteral("COM")) && port >= 1 && port <= 9) {
        settings_.ComPort = port;
        speichernEnabled = true;
        Q_EMIT changed();
    }
}

void TSystem::setBaudRate(int baud)
{
    if (BaudRaten().contains(baud)) {
        settings_.BaudRate = baud;
        speichernEnabled = true;
        Q_EMIT changed();
    }
}

void TSystem::setIpAddress(const QString& address)
{
    settings_.IpAddress = address.trimmed();
    speichernEnabled = true;
    Q_EMIT changed();
}

void TSystem::setIpPort(int port)
{
    if (port >= 1 && port <= 65535) {
        settings_.IpPort = port;
        speichernEnabled = true;
        Q_EMIT changed();
    }
}

// ---- "Optionen" ---------------------------------------------------------------------------------

void TSystem::FunktionenOnOffDelayUp()
{
    int& v = settings_.FunktionenOnOffDelay;
    // Steps of 100 between 100 and 2500: 2400 goes up to 2500, where Up stops; at 100 Down does
    // nothing.
    if (v < 2500) {
        v += 100;
        markChanged();
    }
}

void TSystem::FunktionenOnOffDelayDown()
{
    int& v = settings_.FunktionenOnOffDelay;
    if (v > 100) {
        v -= 100;
        markChanged();
    }
}

void TSystem::AutomaticdelayUp()
{
    settings_.Automaticdelay += 200;
    markChanged();
    Q_EMIT automaticdelayChanged();
}

void TSystem::AutomaticdelayDown()
{
    int& v = settings_.Automaticdelay;
    // Steps of 200; 800 or less is left as it is, so from 1000 Down reaches 800 and stops.
    if (v > 800) {
        v -= 200;
        markChanged();
        Q_EMIT automaticdelayChanged();
    }
}

void TSystem::WartezeitzwischenMagnetArtUp()
{
    int& v = settings_.WartezeitzwischenMagnetArt;
    // Steps of 50 with a message at the limits: 900 goes up to 950, then Up only reports the
    // maximum; Down from 300 reaches 250, then reports the minimum.
    if (v > 949) {
        dialogs_.information(QStringLiteral("Max = 950 MSec !"));
        return;
    }
    v += 50;
    markChanged();
}

void TSystem::WartezeitzwischenMagnetArtDown()
{
    int& v = settings_.WartezeitzwischenMagnetArt;
    if (v < 251) {
        dialogs_.information(QStringLiteral("Min = 250 MSec !"));
        return;
    }
    v -= 50;
    markChanged();
}

void TSystem::InfoAnzeigenDauerUp()
{
    int& v = settings_.InfoAnzeigenDauer;
    // Steps of 500: 9000 goes up to 9500, where Up stops; Down stops at 1000, reached from 1500.
    if (v < 9499) {
        v += 500;
        markChanged();
    }
}

void TSystem::InfoAnzeigenDauerDown()
{
    int& v = settings_.InfoAnzeigenDauer;
    if (v > 1000) {
        v -= 500;
        markChanged();
    }
}

QString TSystem::setFahrstrasseZeitlimitText(const QString& text)
{
    int& limit = settings_.FahrstrasseZeitlimit;
    // Non-numbers and values outside 10..999 are refused with a message; an unchanged value does
    // not mark the settings.
    const std::optional<int> wert = ParseInt(text.trimmed());
    if (!wert || *wert < 10 || *wert > 999) {
        dialogs_.information(QStringLiteral("Fahrstrasse Zeitlimit: 10 bis 999 Sekunden"));
    } else if (*wert != limit) {
        limit = *wert;
        markChanged();
    }
    // The field always gets the limit in effect, so a refused entry is replaced by the old value.
    return QString::number(limit);
}

QString TSystem::setMagnetArtikelAnzahlText(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
        }
    }
    if (digits.isEmpty()) {
        return digits;
    }
    // At most four digits are read and the count is capped at 250: "3a00" gives digits "300" and
    // stores 250.
    const int value = std::min(digits.left(4).toInt(), 250);
    if (value != settings_.MagnetArtikelAnzahl) {
        settings_.MagnetArtikelAnzahl = value;
        markChanged();
        Q_EMIT magnetArtikelAnzahlChanged();
    }
    // When the cap cut the value the field shows "250"; otherwise it keeps the typed digits, for
    // example "12".
    return value == 250 && digits.toInt() != 250 ? QStringLiteral("250") : digits;
}

void TSystem::setOption(bool& field, bool value)
{
    if (field == value) {
        return;
    }
    field = value;
    markChanged();
    // The field is identified by its address inside settings_, so callers must pass the
    // ProjectSettings member itself.
    if (&field == &settings_.LoksEinteilen || &field == &settings_.NichtAlleLoksanzeigen) {
        Q_EMIT lokLeisteOptionChanged();
    }
    // Display options redraw the diagram; the signal option also shows or hides signal buttons.
    Q_EMIT anzeigeOptionChanged(&field == &settings_.ShowUnnumberedSignals);
}

void TSystem::setLocoDisplayMode(const QString& mode)
{
    if (settings_.LocoDisplayMode != mode) {
        settings_.LocoDisplayMode = mode;
        markChanged();
    }
}

void TSystem::ChoosePanelColor(bool automatic)
{
    // Automatic and normal panel colour are separate fields; the reference lets one dialog path
    // change either.
    QString& field = automatic ? settings_.PanelColorAutomatic : settings_.PanelColor;
    // A stored text that does not parse starts the dialog at clBtnFace; a cancelled dialog changes
    // nothing.
    const TColor current = StringToColor(field).value_or(clBtnFace);
    if (const auto chosen = dialogs_.chooseColor(current)) {
        field = ColorToString(*chosen);
        markChanged();
        ApplyPanelColor();
    }
}

// ---- "Verzeichnisse" ----------------------------------------------------------------------------

bool TSystem::FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void TSystem::ResetFolders()
{
    // Both picture folders go back to subfolders of the program folder and are saved before the
    // question; No keeps them without a restart.
    settings_.LocoPictureFolder = projekt_.programFolder + QStringLiteral("Loks");
    settings_.WagonPictureFolder = projekt_.programFolder + QStringLiteral("Wagen");
    SaveProjectSettings();
    markChanged();
    if (dialogs_.yesNo(QStringLiteral(
            "Relevante Daten würden geändert\ränderung erst nach Neustart von Trassolin !!\r Jetzt neu starten ?"))) {
        Q_EMIT restartRequested();
    }
}

void TSystem::setLocoPictureFolder(const QString& path)
{
    settings_.LocoPictureFolder = path;
    markChanged();
}

void TSystem::setWagonPictureFolder(const QString& path)
{
    settings_.WagonPictureFolder = path;
    markChanged();
}

void TSystem::setAlternativeDatabaseEnabled(bool enabled, const QString& file)
{
    alternativeDatabaseVisible = enabled;
    // Switching off clears both alternative files; switching on takes `file` only when it is an
    // existing file, otherwise the stored database stays. The file is saved either way.
    if (!enabled) {
        settings_.AlternativeVehicleDatabase.clear();
        settings_.AlternativeMaintenanceFile.clear();
    } else if (QFileInfo(file).isFile()) {
        settings_.AlternativeVehicleDatabase = file;
    }
    SaveProjectSettings();
    Q_EMIT changed();
}

void TSystem::ChooseAlternativeDatabase()
{
    const auto file = dialogs_.openFile(QStringLiteral("Alternative Lokdatenbank"), projekt_.projectFolder(),
                                        QStringLiteral("Trassolin LokDatenbank (*.lda)|*.lda"));
    // A cancelled dialog or a path that is not a file changes nothing.
    if (!file || !QFileInfo(*file).isFile()) {
        return;
    }
    settings_.AlternativeVehicleDatabase = *file;
    dialogs_.information(QStringLiteral(
        "Wenn Alternative Lokdatenbank Aktiv\rWird ab den nächsten Start von Trassolin die Alternative Datenbank geladen"));
    SaveProjectSettings();
    Q_EMIT changed();
}

void TSystem::CloseWindow()
{
    const bool soundChanged = sound_->hasUnsavedChanges();
    if ((settings_.SettingsChanged || settings_.SoundSettingsChanged || soundChanged)
        && dialogs_.yesNo(QStringLiteral("System Einstellungen wurden geändert, Speichern?"))) {
        if (soundChanged) {
            // The sound file is written only when a box changed; parameter and project files are
            // written whenever the user agreed.
            sound_->SaveSoundSettings();
        }
        WriteParameterFile(projekt_.ProjektName);
        SaveProjectSettings();
    }
}

void TSystem::setFunktionBilderAuswahl(int set)
{
    if (set >= 0 && set <= 2 && settings_.FunktionBilderAuswahl != set) {
        settings_.FunktionBilderAuswahl = set;
        markChanged();
    }
}

void TSystem::WindowShown()
{
    // Earlier choices are dropped: the pending type restarts at the type in effect, and the
    // database row shows only when a file is stored.
    pendingTyp = settings_.ZentraleTyp;
    neuUebernehmenVisible = false;
    alternativeDatabaseVisible = !settings_.AlternativeVehicleDatabase.isEmpty();
    Q_EMIT changed();
}

void TSystem::ZentraleAnzeigen()
{
    bus_.broadcast(Msg::WM_SHOWPROTOKOL, settings_.ZentraleTyp, 0);
}

void TSystem::DebugTaste()
{
    // The answer comes back through receive, which sets the page and marks it visible.
    bus_.broadcast(Msg::WM_DEBUG, uhrSeiteSichtbar ? 0 : 1, 0);
}
