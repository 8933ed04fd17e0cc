// The start window's logic: the start requests to the drivers, the log, the opening sequence,
// save-all, the end of the program and the project management. Receives core messages on the
// UI thread; TInfoForm shows its state.
#pragma once

#include "operation/FahrstrassenDateiSpeicher.h"
#include "operation/HaltestellenDateiSpeicher.h"
#include "operation/ZugDateiSpeicher.h"
#include "operation/Haltestellen.h"
#include "core/MessageBus.h"
#include "core/StepSequence.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class MessageBus;
class Scheduler;
class Clock;
class Dialogs;
struct OffenesProjekt;
struct ProjectSettings;
struct InstallationParameters;
class ZentraleZustand;
class ProjektDaten;
class TGleisBild;
class TSystem;
class TTrassolin;

class TInfo : public QObject,
              public MessageReceiver,
              public HaltestellenDateiSpeicher,
              public FahrstrassenDateiSpeicher,
              public ZugDateiSpeicher,
              public ProjektSpeicher {
    Q_OBJECT
public:
    struct LogZeile {
        QString text;
        bool rot = false;
    };

    // One row of the project list; `Ordner` is the folder the row stands for.
    struct ProjektZeile {
        QString Name;
        QString Zentrale;
        QString Erstelldatum;
        QString Aktiv;
        QString Loeschen;
        QString Ordner;
    };

    TInfo(MessageBus& bus, Scheduler& scheduler, const Clock& clock, Dialogs& dialogs, const OffenesProjekt& projekt,
          ProjectSettings& settings, InstallationParameters& parameters, ZentraleZustand& zentrale, const QString& benutzer,
          TTrassolin& haupt, TSystem& system, ProjektDaten& daten, TGleisBild& bild);
    ~TInfo() override;

    void receive(const CoreMessage& message) override;

    void ShowStartWindow();
    void OpenProject(bool connect);
    // Writes every project file whose loading did not fail; false when a save failed.
    bool SaveAll();
    // Writes one project file at once (after a change made from a menu), under the same rule as
    // SaveAll; a failure is shown. False when it could not be written.
    enum class Datei { Gleisplan, Haltestellen, Fahrstrassen, Zuge };
    // Writes one file of the open project; false, with the reason shown, when it was not
    // written: a file not read without error is never overwritten.
    bool Speichern(Datei datei);
    bool HaltestellenDateiSpeichern() override { return Speichern(Datei::Haltestellen); }
    bool FahrstrassenDateiSpeichern() override { return Speichern(Datei::Fahrstrassen); }
    bool ZugDateiSpeichern() override { return Speichern(Datei::Zuge); }
    bool AllesSpeichern() override { return SaveAll(); }
    // The exit key: asks, saves, disconnects and ends the program.
    void EndProgram(bool fromStartWindow);
    // The main window closed while the plan editor was open and the user agreed to end: no
    // second question; with `gleisplanSchreiben` false the user declined saving the plan, so
    // save-all leaves the plan file alone.
    void EndProgramNachEditor(bool gleisplanSchreiben);

    // Project management.
    void ListProjects();
    void LeaveProjectList();
    void SelectProjectRow(int row);
    void CreateProject(const QString& name);
    void DeleteProject();
    void SwitchProject();
    QString BackupProposal() const;
    bool BackupNameFree(const QString& name) const;
    void BackupProject(const QString& name);

    // The main window's information entry: the start window for information only.
    void ShowInfoWindow();
    // The start window's close button: before a project is open it ends the program; otherwise
    // it hides the window.
    void CloseWindow();

    // Shown state.
    const std::vector<LogZeile>& LogMemo() const { return log_; }
    QStringList logTexts() const;
    QString caption;
    QString versionText;
    QString zentraleText;
    QString lokdatenbankText;
    QString closeHint;
    int progressPosition = 0;
    int progressMaximum = 18;
    bool progressVisible = true;
    bool buttonsEnabled = true;
    bool visible = false;
    bool projectListVisible = false;
    bool debugFilter = true;
    const std::vector<ProjektZeile>& Projekte() const { return projekte_; }
    int selectedRow = -1;
    QString deleteLabel;  // "<name> lösschen", empty when the row offers none
    QString switchLabel;  // "<name> öffnen"
    bool switchEnabled = false;
    bool newProjectEnabled = false;
    QString InfoFensterGeometrie = QStringLiteral("0151017306241031_InfoFenster");

    bool InfoNurAnzeige = false;
    bool NeuesProjektAngelegt = false;
    bool BeendenAusInfofenster = false;
    // What the opening sequence loaded; save-all writes only what was loaded, so a file that
    // failed to load, or was never loaded in this run, is never overwritten.
    bool stationsLoaded = false;
    bool planLoaded = false;
    bool trainsLoaded = false;
    bool routesLoaded = false;

    // Ends the program for a restart: power off, disconnect, remember the project; then the
    // program starts again (`neustart` is set for the caller that ends the process).
    void NeustartBeenden();
    bool neustart = false;
    // The window was moved or resized: its position is kept as text in the project settings.
    void setFensterGeometrie(const QRect& rect);
    // Ctrl+D: switches the debug view of every window.
    void DebugTaste();

    // The station window's tree is filled while the project opens: the bar counts its stations
    // and routes (step 0 sets the maximum, -1 ends and gives the bar back to the opening).
    void StationsFortschritt(int schritt, int maximum);

    // Log lines: "* " + time + text, and "*" + time + text.
    void logStar(const QString& text);
    void logPlain(const QString& text);

Q_SIGNALS:
    void changed();
    // One step of the progress bar alone (the station tree's fill steps it once per route).
    void fortschritt(int position, int maximum);
    // The program ends: the main window closes.
    void programEndRequested();

private:
    bool speichern(Datei datei, QString* error);
    bool geladen(Datei datei) const; // read without error in this run
    void log(const QString& text, bool red = false);
    void setProgress(int position);
    void status(const QString& text);
    void MessageRecieveOPEN_LOKLISTE_OK(const CoreMessage& message);
    void MessageRecieveOPEN_MAGNETARTLISTE_OK(const CoreMessage& message);
    void MessageRecieveOPEN_S88_MAX_OK(const CoreMessage& message);
    void MessageRecieveVERBUNDEN();
    void disconnectAndEnd(qint64 waitMs, const std::function<void()>& beforeEnd = {});
    QString projectsFolder() const;
    QString listenOrdner() const;
    QString neuerProjektOrdner(const QString& name);
    bool projectListed(const QString& name) const;

    MessageBus& bus_;
    const Clock& clock_;
    Dialogs& dialogs_;
    const OffenesProjekt& projekt_;
    ProjectSettings& settings_;
    InstallationParameters& parameters_;
    ZentraleZustand& zentrale_;
    const QString& benutzer_; // the logged-in user, for the caption
    TTrassolin& haupt_;
    TSystem& system_;
    ProjektDaten& daten_;
    TGleisBild& bild_;
    std::vector<LogZeile> log_;
    std::vector<ProjektZeile> projekte_;
    StepSequence opening_;
    StepSequence ending_;
    bool programmEndet_ = false; // the way out has begun: nothing asks or saves any more
    bool gleisplanAuslassen_ = false; // the next save-all leaves the plan file alone
};
