// The settings window's logic: project settings and installation parameters of the running
// program, applying the connection settings, the pages "Verbindung", "Anzeige", "Optionen" and
// "Verzeichnisse", the sound output of the "Sound" page, and the window's log. Receives core
// messages on the UI thread; TSystemForm shows its state.
#pragma once

#include "core/MessageBus.h"
#include "settings/EinstellungenSpeicher.h"
#include "settings/SoundAbspielen.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class MessageBus;
class Clock;
class Dialogs;
struct OffenesProjekt;
struct ProjectSettings;
struct InstallationParameters;
struct ProjectFileContext;
class SoundBackend;
class SoundOutput;

class TSystem : public QObject, public MessageReceiver, public SoundAbspielen, public EinstellungenSpeicher {
    Q_OBJECT
public:
    // Starts the sound library on `sound` and logs the program start.
    TSystem(MessageBus& bus, const Clock& clock, Dialogs& dialogs, OffenesProjekt& projekt, ProjectSettings& settings,
            InstallationParameters& parameters, SoundBackend& sound);
    ~TSystem() override;

    void receive(const CoreMessage& message) override;

    // Sound output ("Sound" page); other parts play their sounds through PlaySound.
    SoundOutput& sound() { return *sound_; }
    void PlaySound(const QString& path, int box) override;
    std::vector<std::pair<int, QString>> AktiveLautsprecher() const override;

    // The window's log, oldest line first.
    const QStringList& LogZeilen() const { return log_; }
    void Log(const QString& text);

    // Files.
    bool ReadParameterFile();
    // Refused, with a message, while the file read at start-up was damaged. False when refused
    // or failed.
    bool WriteParameterFile(const QString& projectName);
    // Reads `<project>.pro` (writing the new-project file first when there is none) and applies
    // it; sets `ProjektDateiGeladen` when the file was read.
    bool LoadProjectSettings(const QString& path);
    // Rewrites `<project>.pro`; refused while no settings file was read, so a damaged file is
    // never overwritten. False when refused or failed.
    bool SaveProjectSettings(const QString& path);
    bool SaveProjectSettings() override;
    void ApplyConnectionSettings();
    void ApplyPanelColor();
    void setLetztesMalVerbunden(const QString& text);

    // Sizes the stored window positions are clamped to (set by the user interface).
    int mainWindowWidth = 1280;
    int mainWindowHeight = 860;
    int screenHeight = 1024;

    // WM_DEBUG: 1 shows the "Verbindung" page with the diagnostic labels, 0 the "Anzeige" page.
    QString aktiveSeite = QStringLiteral("Anzeige");
    bool uhrSeiteSichtbar = false;
    // "Fahrstrasse nach Gleisplan-änderung testen": the main window shows the route check each
    // time it returns from the editor to run mode. Off at start, never stored.
    bool FahrstrasseNachGleisplanAenderungTesten = false;
    bool debugAnzeige = false;
    void DebugTaste(); // Ctrl+D: 0 while the "Uhr" page is visible, else 1

    // "Verbindung" page.
    static QStringList ZentralenAuswahl();
    static QList<int> BaudRaten();
    void ChooseZentrale(int typ);
    void NeuZentraleUebernehmen();
    void Speichern();
    void Abbrechen();
    void setComPort(const QString& name); // "COM3"
    void setBaudRate(int baud);
    void setIpAddress(const QString& address);
    void setIpPort(int port);
    QStringList comPorts;      // "COM1".."COM9" that resolve to a device; all nine when none does
    QStringList comPortDevices; // the device beside each name, "" when none
    int pendingTyp = 0;
    bool neuUebernehmenVisible = false;
    bool speichernEnabled = false;
    bool abbrechenEnabled = false;
    QString zentraleText;         // the chosen station's name
    QString letztesMalVerbunden;  // "Letztes Mal Verbunden mit ..."
    bool serialFieldsVisible() const;
    bool networkFieldsVisible() const;

    // "Optionen" page steppers.
    void FunktionenOnOffDelayUp();
    void FunktionenOnOffDelayDown();
    void AutomaticdelayUp();
    void AutomaticdelayDown();
    void WartezeitzwischenMagnetArtUp();
    void WartezeitzwischenMagnetArtDown();
    void InfoAnzeigenDauerUp();
    void InfoAnzeigenDauerDown();
    // The accessory count as typed: digits only, at most 250. Returns the text the field shows.
    QString setMagnetArtikelAnzahlText(const QString& text);
    // "Fahrstrasse Zeitlimit (Sek)" when its field is left: 10..999 is taken; anything else is
    // refused with a message. Returns the value in effect, as the field shows it.
    QString setFahrstrasseZeitlimitText(const QString& text);

    // Check boxes and choices of the "Anzeige" and "Optionen" pages; each marks the settings
    // changed.
    void setOption(bool& field, bool value);
    void setLocoDisplayMode(const QString& mode);
    void setFunktionBilderAuswahl(int set); // 0..2
    void ChoosePanelColor(bool automatic);

    // "Verzeichnisse" page.
    static bool FolderExists(const QString& path);
    void ResetFolders();
    void setLocoPictureFolder(const QString& path);
    void setWagonPictureFolder(const QString& path);
    void setAlternativeDatabaseEnabled(bool enabled, const QString& file);
    void ChooseAlternativeDatabase();
    bool alternativeDatabaseVisible = false;

    // Showing the window: the choices start from the settings in effect.
    void WindowShown();
    // "Zentrale Anzeigen": the chosen station's driver shows its window.
    void ZentraleAnzeigen();

    // Closing the window: asks to save changed settings, sound settings included.
    void CloseWindow();

Q_SIGNALS:
    void changed();
    void panelColorChanged();
    // Some changes need a restart of the program.
    void restartRequested();
    // A line was added to the log.
    void logged(const QString& text);
    // A project's settings were read.
    void projectSettingsLoaded();
    // "Loks anzeigen nach Zugart" or "Nur Loks anzeigen mit Adresse <> 0" changed: the
    // locomotive bar is laid out again.
    void lokLeisteOptionChanged();
    // The accessory count changed: the accessory table is built again at once.
    void magnetArtikelAnzahlChanged();
    // The automatic delay changed: a running automatic timer takes it at once.
    void automaticdelayChanged();
    // A line for the start window's log, and a text for a panel of the main window's status bar.
    void startLog(const QString& text);
    // A line for the message panel of the main window's status bar.
    void statusText(const QString& text);
    // The name of the project's command station, as the start window shows it.
    void zentraleTextChanged(const QString& text);
    // A display option changed: the plan is drawn again; with `signale` the signal keys of the
    // loco displays are shown or hidden first.
    void anzeigeOptionChanged(bool signale);

private:
    ProjectFileContext context() const;
    void markChanged();
    void refreshComPorts();

    MessageBus& bus_;
    const Clock& clock_;
    Dialogs& dialogs_;
    OffenesProjekt& projekt_;
    ProjectSettings& settings_;
    InstallationParameters& parameters_;
    std::unique_ptr<SoundOutput> sound_;
    QStringList log_;
    QString parameterFehler_; // why the parameter file is not written; empty when it was read
};
