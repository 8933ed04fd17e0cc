// The track-plan editor: the main window's modes 2 (editor), 3 (move), 4 (insert, palette
// open), 5 (contact numbers), 6 (accessory numbers) and 8 (track colour) over the one plan in
// memory. Every edit is a command on an undo stack. While the editor is open the layout is not
// operated: power goes off on entry and clicks on elements switch nothing. UI thread.
#pragma once

#include "diagram/ElementEinstellungen.h"
#include "diagram/LokAnzeigeSettings.h"
#include "diagram/SchalterEinstellung.h"
#include "diagram/TextAendern.h"
#include "diagram/GleisbildFenster.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <memory>
#include <optional>

class Dialogs;
class ElementWertBefehl;
class MessageBus;
class Scheduler;
class TGleisBild;
class TGleisBildElement;
struct FreiesAbbild;
struct ProjectSettings;
struct Treffer;

// What the editor asks of the main window and the parts above the plan.
class EditorUmgebung {
public:
    virtual ~EditorUmgebung() = default;
    // Writes the station and route files, each only when it was read without error.
    virtual void StationenUndFahrstrassenSpeichern() = 0;
    // Writes the plan file; false (the user was told) when it could not be written.
    virtual bool GleisplanDateiSpeichern() = 0;
    // The main window's control state: the editor's or the run state.
    virtual void EditorSteuerung(bool editor) = 0;
    virtual void StatusModus(const QString& text) = 0;
    // Train panels: hidden on entry (each remembers whether it was shown), shown again on leaving.
    virtual void ZugPanelsVerbergen() = 0;
    virtual void ZugPanelsZeigen() = 0;
    virtual void ZugVerfolgungVerbergen() = 0;
    // The station window's tree, filled once.
    virtual void HaltestellenBaumFuellen() = 0;
    virtual bool ZentraleVerbunden() const = 0;
    // After leaving: the route check (when the option says so) and the routes' contact lists.
    virtual void NachGleisplanAenderung(bool kontakteNeu) = 0;
    // The names of the sequence-control programs, in tree order.
    virtual QStringList ProgrammNamen() const = 0;
};

class TGleisbildEditor : public QObject {
    Q_OBJECT
public:
    enum class SubModus { Einfuegen = 4, Verschieben = 3, KontaktNummern = 5, MagnetArtNummern = 6, GleisFarbe = 8 };
    // The palette's non-grid choices.
    static constexpr int TextFeld = 200;
    static constexpr int Taster = 201;
    static constexpr int AnAusSchalter = 202;
    static constexpr int SoundTaste = 203;

    TGleisbildEditor(MessageBus& bus, Scheduler& scheduler, Dialogs& dialogs, ProjectSettings& settings, TGleisBild& bild,
                     GleisbildFenster& fenster, EditorUmgebung& umgebung);
    ~TGleisbildEditor() override;

    bool Offen() const { return IstEditorModus(fenster_.Modus()); }
    BildModus Modus() const { return fenster_.Modus(); }

    // Opens the editor: station and route files written, power off, then after 2000 ms mode 2.
    void EditorStarten();
    bool Oeffnet() const { return oeffnet_; }
    void SubModusUmschalten(SubModus modus);
    // A palette sample was clicked in mode 4: its kind is the choice.
    void PaletteWaehlen(int kind);
    // A click on the empty background in modes 2, 4 and 8: closes the editor's open panels, or,
    // when none is open, inserts there.
    void HintergrundKlick(QPoint pixel);
    // Inserts the palette's choice at a pixel of the diagram.
    void ElementEinfuegen(QPoint pixel);
    // Nothing chosen in mode 2: the context menu's entry for a loco display at the clicked cell
    // (signal lokAnzeigeMenue), the choice of its variant and the display inserted in `variante`
    // (0..3), which closes the choice.
    QString LokAnzeigeMenueText() const;
    std::optional<QPoint> LokAnzeigeZelle() const { return lokAnzeigeZelle_; }
    void LokAnzeigeAuswahlZeigen();
    QString LokAnzeigeAuswahlText() const;
    void LokAnzeigeEinfuegen(int variante);
    // The mouse over the diagram without a button: in mode 4 with a two-track crossing chosen the
    // preview frame follows the cell under the mouse; `VorschauBelegt` says it would be refused.
    void MausSchwebt(QPoint pixel);
    std::optional<QPoint> VorschauZelle() const { return vorschau_; }
    bool VorschauBelegt() const;

    // Clicks on grid elements in modes 2..8; mode 2 opens the element's settings.
    void ElementKlick(TGleisBildElement& element);
    // A click on an exit-signal key of a loco display in mode 2: its settings.
    void SignalKlick(TGleisBildElement& anzeige, bool links);
    // The settings panels and boxes of mode 2.
    TElementEinstellungen& einstellungen() { return einstellungen_; }
    TLokAnzeigeSettings& lokAnzeigeSettings() { return lokAnzeige_; }
    TTextAendern& textBox() { return textBox_; }
    TSchalterEinstellung& schalterBox() { return schalterBox_; }
    // Stations and trains for the loco-display settings; nullptr: none.
    void setHaltestellenWahl(HaltestellenWahlDienste* dienste) { lokAnzeige_.setDienste(dienste); }
    // Closes every panel and box of the editor, and those others show for it (`schliessen`
    // closes them and says whether one was open); true when one was open.
    bool PanelsSchliessen();
    void setWeiterePanels(std::function<bool()> schliessen) { weiterePanels_ = std::move(schliessen); }
    // The size of the window showing the plan: panels opened beside an element stay inside it.
    QSize FensterGroesse{1600, 1000};
    // The mouse moved with the button down over `element` (mode 5 paints) or to `pixel` (mode 3
    // drags the element picked up).
    void MausUeber(TGleisBildElement& element);
    void ZiehenNach(QPoint linksOben);
    void MausLos();
    // A mouse move with the button held: a stroke in mode 5, a drag in mode 3 (the element keeps
    // where it was grabbed under the mouse).
    void MausBewegt(TGleisBildElement* element, QPoint pixel);
    // A press on a text field, switch panel, sound button or the turntable: mode 3 drags it
    // freely, mode 4 picks up its kind; the turntable's delete key asks first.
    void FreiesElementKlick(const Treffer& treffer, QPoint pixel);
    void DrehscheibeLoeschen(bool ok);
    // An entry of the command station's accessory list chosen in the accessory chooser.
    void MagnetArtikelAusListe(int adresse, const QString& name);
    // The jump-mark information's "OK".
    void SprungmarkeInfoOk();

    void GleisplanSpeichern();
    void EditorBeenden();
    // The main window closes while the editor is open: Nein keeps it open; JaOhneGleisplan when
    // the user chose not to save the changed plan, which then must not be written on the way out.
    enum class Schliessen { Nein, Ja, JaOhneGleisplan };
    Schliessen FensterSchliessen();

    // Editor state.
    int ElementAuswahl = 0;
    int GewaehlteKontaktNr = 0;
    int GewaehlteMagnetArtNr = 0;
    QString GewaehlterMagnetArtName;
    int GewaehlteGleisFarbe = 0;
    bool MagnetArtNrGeaendert = false;
    bool RasterVorEditor = false;
    bool VerschiebenAktiv = false;
    bool KontaktMalen = false;
    // Set while a project created in this run is open: the palette opens with the editor.
    bool NeuesProjektAngelegt = false;
    // Where the jump-mark information shows (beside a new pair); none: hidden.
    std::optional<QPoint> SprungmarkeInfoPos;
    bool LokAnzeigeAuswahlOffen = false;
    bool FarbPanelOffen = false;
    // The turntable delete confirmation is open.
    bool DrehscheibeLoeschenFrage = false;

    QUndoStack& undoStack() { return undo_; }
    // Contact numbers: up and down keys and a typed number (taken only below the count).
    void KontaktNrHoch();
    void KontaktNrRunter();
    bool KontaktNrEingeben(int nr);
    void MagnetArtNrHoch();
    void MagnetArtNrRunter();
    bool MagnetArtNrEingeben(int nr);
    // The lowest jump-mark number with neither end registered, 0 when all eight are in use.
    int FreieSprungmarke() const;

Q_SIGNALS:
    void changed();
    // The context menu for a loco display at `pixel` (nothing chosen in mode 2).
    void lokAnzeigeMenue(QPoint pixel);

private:
    void oeffnen();
    void subModusBeenden();
    void einfuegenImRaster(int kind, QPoint zelle);
    void sprungmarkeEinfuegen(QPoint zelle);
    void bahnuebergangEinfuegen(int kind, QPoint zelle);
    void freiesElementEinfuegen(QPoint pixel);
    void verschiebenBeenden();
    void wertSetzen(TGleisBildElement& e, int wertArt, bool neuerStrich);
    bool zelleFrei(int x, int y) const;
    void zahlSchritt(int& zahl, int schritt, int anzahl);
    bool zahlEingeben(int& zahl, int nr, int anzahl);

    MessageBus& bus_;
    Scheduler& scheduler_;
    Dialogs& dialogs_;
    ProjectSettings& settings_;
    TGleisBild& bild_;
    GleisbildFenster& fenster_;
    EditorUmgebung& umgebung_;
    QUndoStack undo_;
    TElementEinstellungen einstellungen_;
    TLokAnzeigeSettings lokAnzeige_;
    TTextAendern textBox_;
    TSchalterEinstellung schalterBox_;
    std::function<bool()> weiterePanels_;
    bool oeffnet_ = false;
    std::optional<QPoint> lokAnzeigeZelle_;
    // The drag in mode 3: the element's name, its start cell and the pixel offset of the grab.
    QString ziehName_;
    QPoint ziehStart_;
    std::optional<QPoint> griff_;         // the mouse relative to the dragged element's top left
    ElementWertBefehl* strich_ = nullptr; // the stroke being painted in mode 5
    // A free-standing element dragged in mode 3: what it is, where it started, where it is.
    std::unique_ptr<FreiesAbbild> frei_;
    QPoint freiStart_;
    QPoint freiJetzt_;
    std::optional<QPoint> vorschau_;
};
