/*
 * Builds the main window: a menu bar, a row of key bars above the diagram area, the track diagram
 * in a scroll area with floating panels and boxes laid over it, and a four-field status bar. Keys
 * and menu entries forward to TTrassolin, TInfo or the track-plan editor, or emit a request
 * signal. refresh runs on TTrassolin::changed and on editor changes; it reads the logic's control
 * states from SteuerungVon and its flags, and from them sets texts, enablement and visibility
 * everywhere. Windows named by a string open through openers registered in oeffner_; a control for
 * a window without an opener stays disabled. Closing goes through TInfo's orderly end unless
 * endProgram set ending_.
 */
#include "ui/TTrassolinForm.h"

#include "operation/Zug.h"

#include "core/ColorText.h"
#include "settings/ProjectSettings.h"
#include "program/TInfo.h"
#include "diagram/GleisBild.h"
#include "diagram/Kacheln.h"
#include "program/TTrassolin.h"
#include "operation/BetriebsDaten.h"
#include "settings/TSystem.h"
#include "ui/GleisbildPanels.h"
#include "ui/LokLeisteWidget.h"
#include "ui/LoksHierhinPanel.h"
#include "ui/MenueFuellen.h"
#include "ui/TGleisbildWidget.h"
#include "ui/EditorWahlen.h"
#include "ui/TSettingsPanel.h"
#include "ui/EditorPanels.h"
#include "ui/Eingaben.h"
#include "ui/TElementpanel.h"
#include "ui/TZugPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QProgressBar>
#include <QShortcut>
#include <QUndoStack>
#include <tuple>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// Colours of the power keys: "Go" green while power is on, "Stop" red while it is off.
const QColor kGo = ToQColor(0x00008000);
const QColor kStop = ToQColor(0x000000FF);

// An invalid colour means no highlight: button and text colour fall back to the application
// palette's defaults. A valid colour gives white text on that colour. refreshKeys passes QColor()
// to whichever power key is not active.
void setKeyColour(QPushButton* key, const QColor& colour)
{
    QPalette palette = key->palette();
    palette.setColor(QPalette::Button, colour.isValid() ? colour : QApplication::palette(key).color(QPalette::Button));
    palette.setColor(QPalette::ButtonText, colour.isValid() ? QColor(Qt::white)
                                                            : QApplication::palette(key).color(QPalette::ButtonText));
    key->setPalette(palette);
}

// Gives the panel its own horizontal layout because key() adds each key through parent->layout(),
// so every parent handed to key must already have one.
QWidget* barPanel(QWidget* parent, const QString& name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    return panel;
}

// The caption label is the frame's first child and, in the new-project box, its only QLabel, which
// refreshBoxes finds with findChild to set the title. Each box starts hidden, and refreshBoxes
// decides its visibility.
QFrame* box(QWidget* parent, const QString& name, const QString& title)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame);
    auto* caption = new QLabel(title, frame);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    layout->addWidget(caption);
    frame->hide();
    return frame;
}
} // namespace

// The order matters. buildMenus and buildKeys fill entries_ and keys_, and buildStatusBar fills
// panels_, all before refresh reads them. applyPanelColor needs buttonPanel_ from buildKeys.
TTrassolinForm::TTrassolinForm(ProjectSettings& settings, TTrassolin& logic, TInfo& info, TSystem& system, TGleisBild& bild,
                               const BetriebsDaten& daten, const FahrzeugBilder& bilder, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      logic_(logic),
      info_(info),
      system_(system),
      bild_(bild),
      daten_(daten),
      bilder_(bilder)
{
    setObjectName(QStringLiteral("TrassolinForm"));
    // Ctrl+D reaches the logic's debug key without any visible control.
    auto* debugKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    connect(debugKey, &QShortcut::activated, this, [this] { logic_.DebugTaste(); });
    resize(1280, 860);
    // The key count of the locomotive bar follows the window's width (see placeFloating).
    logic_.LokTastenFuerBreite(width());
    buildMenus();
    buildKeys();
    buildStatusBar();
    connect(&logic_, &TTrassolin::changed, this, &TTrassolinForm::refresh);
    connect(&logic_, &TTrassolin::zugListeGeaendert, this, &TTrassolinForm::zugPanelsAnlegen);
    connect(&logic_, &TTrassolin::menueOeffnen, this, &TTrassolinForm::showMenue);
    connect(&logic_, &TTrassolin::datenbankOeffnen, this, &TTrassolinForm::vehicleDatabaseRequested);
    connect(&logic_, &TTrassolin::hilfeAngefordert, this, &TTrassolinForm::helpRequested);
    connect(&system_, &TSystem::panelColorChanged, this, &TTrassolinForm::applyPanelColor);
    // Panel colours and the function icon set.
    connect(&system_, &TSystem::changed, this, [this] {
        // The loop reads zugPanels_ when the signal fires, so panels added later by
        // zugPanelsAnlegen are redrawn too.
        for (TZugPanel* panel : zugPanels_) {
            panel->Neuzeichnen();
        }
    });
    applyPanelColor();
    refresh();
}

// The button panels take the project's panel colour, the automatic colour while automatic
// operation runs.
void TTrassolinForm::applyPanelColor()
{
    const QString text = logic_.AutomaticAn ? settings_.PanelColorAutomatic : settings_.PanelColor;
    QPalette palette = buttonPanel_->palette();
    // The setting is text. If StringToColor yields no value, the panel falls back to clBtnFace.
    palette.setColor(QPalette::Window, ToQColor(StringToColor(text).value_or(clBtnFace)));
    buttonPanel_->setPalette(palette);
}

// The action is stored in entries_ under its object name, which refreshMenus uses to look it up; a
// second entry with the same name replaces the first in the map. An empty klick leaves the action
// unconnected, and its click is then handled elsewhere or not at all.
QAction* TTrassolinForm::entry(QMenu* menu, const QString& name, const QString& caption, std::function<void()> klick)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (klick) {
        connect(a, &QAction::triggered, this, std::move(klick));
    }
    entries_[name] = a;
    return a;
}

// A menu entry for the window `fenster`. It is named fenster+"Action", so "Gleisplan" gives
// "GleisplanAction", the name refreshMenus passes to steuern. Its click goes through oeffnen, and
// the pair is recorded in fensterControls_ so that refreshMenus can grey the entry while no opener
// exists.
QAction* TTrassolinForm::fensterEntry(QMenu* menu, const QString& fenster, const QString& caption)
{
    QAction* a = entry(menu, fenster + QStringLiteral("Action"), caption, [this, fenster] { oeffnen(fenster); });
    fensterControls_.emplace_back(a, fenster);
    return a;
}

void TTrassolinForm::buildMenus()
{
    const struct {
        const char* name;
        const char* title;
    } menus[7] = {{"BearbeitenMenu", "&Bearbeiten"},   {"AnzeigeMenu", "Anzeige"},         {"AutomaticMenu", "Automatic"},
                  {"AblaufsteuerungMenu", "Ablaufsteuerung"}, {"DrehscheibeMenu", "Drehscheibe"}, {"ZentraleMenu", "Zentrale"},
                  {"CarsystemMenu", "&Carsystem"}};
    // The table's order fixes the indices that the rest of the file uses: 0 Bearbeiten, 1 Anzeige,
    // 2 Automatic, 3 Ablaufsteuerung, 4 Drehscheibe, 5 Zentrale, 6 Carsystem. refreshMenus passes
    // each menu's title, including any '&', to SteuerungVon.
    for (int i = 0; i < 7; ++i) {
        menus_[i] = menuBar()->addMenu(QString::fromUtf8(menus[i].title));
        menus_[i]->setObjectName(QString::fromUtf8(menus[i].name));
    }
    drehscheibe_ = menus_[4];

    QMenu* bearbeiten = menus_[0];
    entry(bearbeiten, QStringLiteral("LokdatenbankAction"), QStringLiteral("Lokdatenbank"), [this] { logic_.DatenbankKlick(); });
    fensterEntry(bearbeiten, QStringLiteral("Gleisplan"), QStringLiteral("&Gleisplan Bearbeiten"));
    fensterEntry(bearbeiten, QStringLiteral("Haltestellen"), QStringLiteral("Haltestellen und Fahrstrassen Editor"));
    entry(bearbeiten, QStringLiteral("SystemEinstellungenAction"), QStringLiteral("System Einstellungen"),
          [this] { Q_EMIT settingsRequested(); });
    entry(bearbeiten, QStringLiteral("SpeichernAction"), QStringLiteral("Alle Einstellungen speichern"), [this] { info_.SaveAll(); });
    entry(bearbeiten, QStringLiteral("SicherungAction"), QStringLiteral("Sicherung von &Aktueles Projekt erstellen"),
          [this] { Q_EMIT backupRequested(); });
    bearbeiten->addSeparator();
    entry(bearbeiten, QStringLiteral("BeendenAction"), QStringLiteral("&Beenden"), [this] { info_.EndProgram(false); });

    QMenu* anzeige = menus_[1];
    entry(anzeige, QStringLiteral("LokleisteAction"), QStringLiteral("&Lokleiste "), [this] { logic_.LokLeisteUmschalten(); });
    entry(anzeige, QStringLiteral("GleisKontaktAnzeigenAction"), QStringLiteral("&GleisKontaktAnzeigen"),
          [this] { logic_.GleisKontaktNrAnzeigenKlick(); });
    entry(anzeige, QStringLiteral("MagnetArtikelNrAnzeigenAction"), QStringLiteral("&MagnetArtikelNrAnzeigen"),
          [this] { logic_.MagnetArtNrAnzeigenKlick(); });
    entry(anzeige, QStringLiteral("IconAction"), QStringLiteral("Icon für Funktionstasten auswählen"), [this] { logic_.IconBoxZeigen(); });
    fensterEntry(anzeige, QStringLiteral("Zugverfolgung"), QStringLiteral("Zugverfolgung"));
    fensterEntry(anzeige, QStringLiteral("Ruckmeldekontakte"), QStringLiteral("Ruckmeldekontakte anzeigen"));
    entry(anzeige, QStringLiteral("LogbuchAction"), QStringLiteral("Logbuch"), [this] { Q_EMIT logbookRequested(); });
    fensterEntry(anzeige, QStringLiteral("CheckFahrstrasse"), QStringLiteral("&CheckFahrstrasse"));
    entry(anzeige, QStringLiteral("InfoAction"), QStringLiteral("Info"), [this] { info_.ShowInfoWindow(); });
    // The editor's entries; they belong to the track-plan editor.
    anzeige->addSeparator();
    using S = TGleisbildEditor::SubModus;
    // These three actions share the object name "EditorAction" and are not stored in entries_.
    // refreshMenus finds them by scanning menus_[1] for that name.
    for (const auto& [caption, modus] : {std::pair{QStringLiteral("Gleisbild &Elemente anzeigen"), S::Einfuegen},
                                         std::pair{QStringLiteral("Gleiskontaktnummer &ändern"), S::KontaktNummern},
                                         std::pair{QStringLiteral("&MagnertArtikelnummer ändern"), S::MagnetArtNummern}}) {
        QAction* a = anzeige->addAction(caption);
        a->setObjectName(QStringLiteral("EditorAction"));
        // Here the editor sub-mode is switched from the menu; the editor bar's keys switch the
        // same modes.
        connect(a, &QAction::triggered, this, [this, modus] { logic_.editor().SubModusUmschalten(modus); });
    }

    entry(menus_[2], QStringLiteral("AutomaticAction"), QStringLiteral("Einschalten"), [this] { logic_.AutomaticSchalten(); });
    entry(menus_[2], QStringLiteral("FahrstrassenLoeschenAction"), QStringLiteral("Alle fahrstrassen Lösschen"),
          [this] { logic_.AlleFahrstrassenLoeschen(); });
    fensterEntry(menus_[3], QStringLiteral("Ablaufsteuerung"), QStringLiteral("Ablaufsteuerung programieren"));
    fensterEntry(drehscheibe_, QStringLiteral("Drehscheibe"), QStringLiteral("Im neuen Fenster Öffnen"));
    // The caption is left empty; refreshMenus sets it from verbindenMenuText on every refresh.
    entry(menus_[5], QStringLiteral("VerbindenAction"), QString(), [this] { logic_.VerbindenKlick(); });
    entry(menus_[5], QStringLiteral("VerbindungEinstellungenAction"), QStringLiteral("Verbindung einstellungen"),
          [this] { logic_.InterfaceKlick(); });
    fensterEntry(menus_[6], QStringLiteral("CarSystem"), QStringLiteral("Car System offnen"));
}

// refreshKeys and refreshEditorKeys look keys up in keys_ by these object names, so renaming a key
// means renaming it there too. An empty klick leaves the key unconnected.
QPushButton* TTrassolinForm::key(QWidget* parent, const QString& name, const QString& caption, const QString& hint,
                                 std::function<void()> klick)
{
    auto* k = new QPushButton(caption, parent);
    k->setObjectName(name);
    k->setToolTip(hint);
    k->setMinimumHeight(30);
    // As wide as the caption: the bars must fit the window's width.
    if (!caption.isEmpty()) {
        // The width is the caption's advance in the key's inherited font plus 14 pixels. A key
        // with an empty caption, such as AutomatikBtn, gets its width from the caller.
        k->setFixedWidth(k->fontMetrics().horizontalAdvance(caption) + 14);
    }
    if (klick) {
        connect(k, &QPushButton::clicked, this, std::move(klick));
    }
    parent->layout()->addWidget(k);
    keys_[name] = k;
    return k;
}

// The key is named fenster+"Btn", so "Gleisplan" gives "GleisplanBtn", which refreshKeys disables
// while automatic is on. The pair goes into fensterControls_ for the opener check.
QPushButton* TTrassolinForm::fensterKey(QWidget* parent, const QString& fenster, const QString& caption, const QString& hint)
{
    QPushButton* k = key(parent, fenster + QStringLiteral("Btn"), caption, hint, [this, fenster] { oeffnen(fenster); });
    fensterControls_.emplace_back(k, fenster);
    return k;
}

// This registers an opener or replaces an existing one, then refreshes straight away so that the
// window's menu entries and keys, greyed while no opener existed, become enabled.
void TTrassolinForm::setFensterOeffner(const QString& name, std::function<void()> oeffnen)
{
    oeffner_[name] = std::move(oeffnen);
    refresh();
}

void TTrassolinForm::setFensterHinweis(const QString& name, const QString& hinweis)
{
    // Only keys take the hint; menu entries for the same window keep their caption and get no
    // tooltip.
    for (const auto& [control, fenster] : fensterControls_) {
        if (fenster == name) {
            if (auto* taste = qobject_cast<QPushButton*>(control)) {
                taste->setToolTip(hinweis);
            }
        }
    }
}

void TTrassolinForm::oeffnen(const QString& fenster)
{
    const auto it = oeffner_.find(fenster);
    // An unknown name or an empty function does nothing, so clicking a control whose window has no
    // opener has no effect.
    if (it != oeffner_.end() && it->second) {
        it->second();
    }
}

// The editor bar: save, the five sub-mode keys, undo and redo. Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z
// act while the editor is open.
void TTrassolinForm::buildEditorKeys()
{
    TGleisbildEditor& editor = logic_.editor();
    using S = TGleisbildEditor::SubModus;
    key(editorBar_, QStringLiteral("SpeedBGleisplanSpeichern"), QStringLiteral("Speichern"),
        QStringLiteral("Gleisplan Speichern"), [&editor] { editor.GleisplanSpeichern(); });
    for (const auto& [name, caption, modus] : {std::tuple{"SpeedBElementeAnzeigen", "Elemente", S::Einfuegen},
                                               std::tuple{"SpeedBVerschieben", "Verschieben", S::Verschieben},
                                               std::tuple{"SpeedBGleisKontaktAendern", "Kontakt-Nr", S::KontaktNummern},
                                               std::tuple{"SpeedBMagnetArtikelNrAendern", "Artikel-Nr", S::MagnetArtNummern},
                                               std::tuple{"SpeedBGleisfarberAendern", "Farbe", S::GleisFarbe}}) {
        key(editorBar_, QString::fromLatin1(name), QString::fromUtf8(caption), QString(),
            [&editor, modus] { editor.SubModusUmschalten(modus); });
    }
    key(editorBar_, QStringLiteral("RueckgaengigBtn"), QStringLiteral("Rückgängig"), QString(),
        [&editor] { editor.undoStack().undo(); });
    key(editorBar_, QStringLiteral("WiederholenBtn"), QStringLiteral("Wiederholen"), QString(),
        [&editor] { editor.undoStack().redo(); });
    // Each shortcut acts only while the editor is open, so the same keys do nothing in run mode.
    // Ctrl+Y and Ctrl+Shift+Z both redo.
    const auto kurz = [this, &editor](QKeySequence folge, bool rueckgaengig) {
        auto* s = new QShortcut(folge, this);
        connect(s, &QShortcut::activated, this, [&editor, rueckgaengig] {
            if (editor.Offen()) {
                rueckgaengig ? editor.undoStack().undo() : editor.undoStack().redo();
            }
        });
    };
    kurz(QKeySequence(Qt::CTRL | Qt::Key_Z), true);
    kurz(QKeySequence(Qt::CTRL | Qt::Key_Y), false);
    kurz(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), false);
    connect(&editor, &TGleisbildEditor::changed, this, &TTrassolinForm::refresh);
    // The plan editor's opener is registered here directly, so its controls never count as lacking
    // an opener, unlike windows registered later through setFensterOeffner.
    oeffner_[QStringLiteral("Gleisplan")] = [&editor] { editor.EditorStarten(); };
    wahlen_ = new EditorWahlen(editor, this);
    palette_ = new TElementpanel(editor, bild_, this);
    // The palette sits at the top left of the window and stays hidden until refreshEditorKeys sees
    // the insert mode.
    palette_->move(8, 88);
    palette_->hide();
}

// The sub-mode keys' hints follow the mode; the undo keys name the command they take back.
void TTrassolinForm::refreshEditorKeys()
{
    const TGleisbildEditor& editor = logic_.editor();
    const BildModus modus = editor.Modus();
    const struct {
        const char* name;
        BildModus modus;
        const char* leer;
        const char* an;
    } tasten[] = {{"SpeedBElementeAnzeigen", BildModus::Einfuegen, "Gleisbild Elemente anzeigen", "DesignPanel verstecken"},
                  {"SpeedBVerschieben", BildModus::Verschieben, "Gleisbildelmente verschieben", "Verschieben Beenden"},
                  {"SpeedBGleisKontaktAendern", BildModus::KontaktNummern, "Gleiskontaktnummer ändern",
                   "Gleiskontaktnummer ausblenden"},
                  {"SpeedBMagnetArtikelNrAendern", BildModus::MagnetArtNummern, "MagnertArtikelnummer ändern",
                   "MagnertArtikelnummer ausblenden"}};
    // A key shows its "an" hint while the editor is in that key's mode; in Verschieben, for
    // example, the move key reads "Verschieben Beenden". The colour key has no row here, so its
    // hint stays empty.
    for (const auto& t : tasten) {
        keys_[QString::fromLatin1(t.name)]->setToolTip(QString::fromUtf8(modus == t.modus ? t.an : t.leer));
    }
    // The editor keys are enabled only when both the EditorBar control state allows it and the
    // editor is open. Because refreshKeys calls this after enabling all keys from "Keys", this
    // decision wins for these keys.
    const bool bar = logic_.SteuerungVon(QStringLiteral("EditorBar")).enabled && editor.Offen();
    for (const char* name : {"SpeedBGleisplanSpeichern", "SpeedBElementeAnzeigen", "SpeedBVerschieben",
                             "SpeedBGleisKontaktAendern", "SpeedBMagnetArtikelNrAendern", "SpeedBGleisfarberAendern"}) {
        keys_[QString::fromLatin1(name)]->setEnabled(bar);
    }
    QUndoStack& stack = logic_.editor().undoStack();
    QPushButton* rueck = keys_[QStringLiteral("RueckgaengigBtn")];
    // Undo and redo are enabled only when the stack has something to take back or repeat, and
    // their tooltips name that command, for example "Rückgängig: " followed by undoText.
    rueck->setEnabled(bar && stack.canUndo());
    rueck->setToolTip(stack.canUndo() ? QStringLiteral("Rückgängig: ") + stack.undoText() : QString());
    QPushButton* wieder = keys_[QStringLiteral("WiederholenBtn")];
    wieder->setEnabled(bar && stack.canRedo());
    wieder->setToolTip(stack.canRedo() ? QStringLiteral("Wiederholen: ") + stack.redoText() : QString());
    // The palette shows in mode 4, in front of the diagram.
    const bool palette = modus == BildModus::Einfuegen;
    // Visibility is touched only when it changes. The raise keeps the palette above the diagram at
    // the moment it appears.
    if (palette != palette_->isVisible()) {
        palette_->setVisible(palette);
        palette_->raise();
    }
    // Train panels are redrawn only when ZugPanelsVerborgen flips, not on every refresh.
    if (panelsVerborgen_ != logic_.ZugPanelsVerborgen) {
        panelsVerborgen_ = logic_.ZugPanelsVerborgen;
        for (TZugPanel* panel : zugPanels_) {
            panel->Neuzeichnen();
        }
    }
}

void TTrassolinForm::buildKeys()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Hauptfenster"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The bars along the top edge: editor and normal bar, display panel, automatic panel, and
    // the info panel at the right edge.
    buttonPanel_ = new QWidget(central);
    buttonPanel_->setObjectName(QStringLiteral("ButtonPanel"));
    buttonPanel_->setAutoFillBackground(true);
    QFont barFont = buttonPanel_->font();
    // The bars use 85 percent of the default point size, so 10 pt becomes 8.5 pt. Since key widths
    // come from font metrics, this narrows every key.
    barFont.setPointSizeF(barFont.pointSizeF() * 0.85);
    buttonPanel_->setFont(barFont);
    layout->addWidget(buttonPanel_);
    auto* bar = new QHBoxLayout(buttonPanel_);
    bar->setContentsMargins(4, 3, 20, 3);
    bar->setSpacing(5);
    editorBar_ = barPanel(buttonPanel_, QStringLiteral("EditorBar"));
    // editorBar_ must exist first, because buildEditorKeys adds its keys through editorBar_'s
    // layout.
    buildEditorKeys();
    bar->addWidget(editorBar_);
    normalBar_ = barPanel(buttonPanel_, QStringLiteral("NormalBar"));
    bar->addWidget(normalBar_);

    powerGroup_ = barPanel(normalBar_, QStringLiteral("PowerGroup"));
    normalBar_->layout()->addWidget(powerGroup_);
    QPushButton* go = key(powerGroup_, QStringLiteral("GoBtn"), QStringLiteral("Go"), QStringLiteral("Go"), [this] { logic_.GoKlick(); });
    QPushButton* stop = key(powerGroup_, QStringLiteral("StopBtn"), QStringLiteral("Stop"), QStringLiteral("Stop"), [this] { logic_.StopKlick(); });
    // A fixed 60x30 size replaces the caption-based width that key() set.
    go->setFixedSize(60, 30);
    stop->setFixedSize(60, 30);
    key(normalBar_, QStringLiteral("InterfaceBtn"), QStringLiteral("Interface"), QStringLiteral("Interface"), [this] { logic_.InterfaceKlick(); });
    key(normalBar_, QStringLiteral("LokLeisteBtn"), QStringLiteral("Lokleiste"), QString(), [this] { logic_.LokLeisteUmschalten(); });
    key(normalBar_, QStringLiteral("LokdatenbankBtn"), QStringLiteral("Lokdatenbank"), QStringLiteral("Lokdatenbank"),
        [this] { logic_.DatenbankKlick(); });
    fensterKey(normalBar_, QStringLiteral("Gleisplan"), QStringLiteral("Editor"), QStringLiteral("Gleisplan Editor"));
    fensterKey(normalBar_, QStringLiteral("Haltestellen"), QStringLiteral("Haltestellen"), QStringLiteral("Haltestellen und Fahrstrassen Editor"));
    key(normalBar_, QStringLiteral("SystemsteuerungBtn"), QStringLiteral("System"), QStringLiteral("Systemsteuerung"),
        [this] { Q_EMIT settingsRequested(); });
    fensterKey(normalBar_, QStringLiteral("Ablaufsteuerung"), QStringLiteral("Abläufe"), QStringLiteral("Ablaufsteuerung programieren"));
    fensterKey(normalBar_, QStringLiteral("CarSystem"), QStringLiteral("Car System"), QStringLiteral("Car System offnen"));
    fensterKey(normalBar_, QStringLiteral("Ruckmeldekontakte"), QStringLiteral("Kontakte"), QStringLiteral("Ruckmeldekontakte anzeigen"));
    fensterKey(normalBar_, QStringLiteral("Zugverfolgung"), QStringLiteral("Verfolgung"), QStringLiteral("Zugverfolgung Einschalten"));
    fensterKey(normalBar_, QStringLiteral("Wartung"), QStringLiteral("Wartung"), QStringLiteral("Fahrzeug Wartung"));
    key(normalBar_, QStringLiteral("LogbuchBtn"), QStringLiteral("Logbuch"), QStringLiteral("Logbuch"), [this] { Q_EMIT logbookRequested(); });
    fensterKey(normalBar_, QStringLiteral("Diagnose"), QStringLiteral("Diagnose"), QStringLiteral("Diagnose"));
    fensterKey(normalBar_, QStringLiteral("Debug"), QStringLiteral("Debug"), QStringLiteral("Debug"));
    key(normalBar_, QStringLiteral("SpeichernBtn"), QStringLiteral("Speichern"), QStringLiteral("Alle Einstellungen speichern"),
        [this] { info_.SaveAll(); });
    key(normalBar_, QStringLiteral("FahrstrassenLoeschenBtn"), QStringLiteral("Fahrstr. löschen"), QStringLiteral("Alle fahrstrassen Lösschen"),
        [this] { logic_.AlleFahrstrassenLoeschen(); });

    anzeigePanel_ = barPanel(buttonPanel_, QStringLiteral("AnzeigePanel"));
    bar->addWidget(anzeigePanel_);
    key(anzeigePanel_, QStringLiteral("GleisKontaktNrBtn"), QStringLiteral("Kontakt-Nr"), QString(), [this] { logic_.GleisKontaktNrAnzeigenKlick(); })
        ->setIcon(QIcon(QPixmap::fromImage(TastenBild(0))));
    key(anzeigePanel_, QStringLiteral("MagnetArtNrBtn"), QStringLiteral("Artikel-Nr"), QString(), [this] { logic_.MagnetArtNrAnzeigenKlick(); })
        ->setIcon(QIcon(QPixmap::fromImage(TastenBild(2))));
    key(anzeigePanel_, QStringLiteral("IconBtn"), QStringLiteral("Icons"), QStringLiteral("Icon für Funktionstasten auswählen"),
        [this] { logic_.IconBoxZeigen(); });

    automaticPanel_ = barPanel(buttonPanel_, QStringLiteral("AutomaticPanel"));
    bar->addWidget(automaticPanel_);
    QPushButton* automatik = key(automaticPanel_, QStringLiteral("AutomatikBtn"), QString(), QString(), [this] { logic_.AutomaticSchalten(); });
    // The key is wide enough for "Automatik Ausschalten" plus 40 pixels. Its width therefore stays
    // the same when refreshKeys swaps its text and icon.
    automatik->setFixedWidth(automatik->fontMetrics().horizontalAdvance(QStringLiteral("Automatik Ausschalten")) + 40);
    key(automaticPanel_, QStringLiteral("LimitRunterBtn"), QStringLiteral("-"), QStringLiteral("Weniger Züge aktiv"), [this] { logic_.LimitRunter(); })
        ->setFixedWidth(26);
    limitLabel_ = new QLabel(automaticPanel_);
    limitLabel_->setObjectName(QStringLiteral("LimitLabel"));
    limitLabel_->setMinimumWidth(22);
    limitLabel_->setAlignment(Qt::AlignCenter);
    automaticPanel_->layout()->addWidget(limitLabel_);
    key(automaticPanel_, QStringLiteral("LimitHochBtn"), QStringLiteral("+"), QStringLiteral("Mehr Züge aktiv"), [this] { logic_.LimitHoch(); })
        ->setFixedWidth(26);
    aktivLabel_ = new QLabel(automaticPanel_);
    aktivLabel_->setObjectName(QStringLiteral("AktivLabel"));
    automaticPanel_->layout()->addWidget(aktivLabel_);

    // The stretch pushes the info panel to the right edge of the button row.
    bar->addStretch(1);
    infoPanel_ = barPanel(buttonPanel_, QStringLiteral("InfoPanel"));
    bar->addWidget(infoPanel_);
    key(infoPanel_, QStringLiteral("InfoBildBtn"), QStringLiteral("Info"), QStringLiteral("Info"), [this] { info_.ShowInfoWindow(); });
    key(infoPanel_, QStringLiteral("BeendenBtn"), QStringLiteral("Beenden"), QStringLiteral("Trassolin Beenden"), [this] {
        // While the plan is being edited, Beenden ends the editing instead of the program;
        // refreshKeys switches the tooltip to match.
        if (logic_.editor().Offen()) {
            logic_.editor().EditorBeenden();
        } else {
            info_.EndProgram(false);
        }
    });

    buildDiagram(central);
    // A stretch factor of 1 gives the diagram area all the height the bars leave.
    layout->addWidget(host_, 1);
    setCentralWidget(central);
}

void TTrassolinForm::buildDiagram(QWidget* central)
{
    host_ = new QWidget(central);
    host_->setObjectName(QStringLiteral("Gleisbild"));
    host_->setAutoFillBackground(true);
    // Watching host_ lets eventFilter re-place the floating panels whenever the diagram area is
    // resized.
    host_->installEventFilter(this);
    auto* diagramLayout = new QVBoxLayout(host_);
    diagramLayout->setContentsMargins(0, 0, 0, 0);
    gleisbildScroll_ = new QScrollArea(host_);
    gleisbildScroll_->setObjectName(QStringLiteral("GleisbildScrollArea"));
    gleisbildScroll_->setFrameShape(QFrame::NoFrame);
    gleisbild_ = new TGleisbildWidget(bild_);
    // The diagram widget is created without a parent; setWidget makes the scroll area its owner.
    gleisbildScroll_->setWidget(gleisbild_);
    // Clicks operate the layout through the run-mode controller, which opens the panels.
    gleisbildPanels_ = new GleisbildPanels(logic_.betrieb(), gleisbild_);
    betriebsEingabe_ = std::make_unique<BetriebsEingabe>(logic_.betrieb(), *gleisbildPanels_);
    // Clicks go to the run-mode input by default; setGleisbildEingabe can swap in a different
    // input later.
    gleisbild_->setEingabe(betriebsEingabe_.get());
    gleisbild_->setEditor(&logic_.editor());
    // The editor panels and the diagram panels are children of the diagram widget, so they are
    // positioned in its coordinates.
    editorPanels_ = new EditorPanels(logic_.editor(), bild_, gleisbild_);
    connect(editorPanels_, &EditorPanels::haltestellenBearbeiten, this, [this] { oeffnen(QStringLiteral("Haltestellen")); });
    // A mode that ends by itself (a route built by hand) takes its panel along.
    connect(&logic_, &TTrassolin::changed, gleisbildPanels_, &GleisbildPanels::aktualisieren);
    // The diagram stays hidden until refresh reads HintergrundSichtbar.
    gleisbildScroll_->setVisible(false);
    diagramLayout->addWidget(gleisbildScroll_);
    startPicture_ = new QLabel(QStringLiteral("Trassolin"), host_);
    startPicture_->setObjectName(QStringLiteral("StartBild"));
    startPicture_->setAlignment(Qt::AlignCenter);
    QFont pictureFont = startPicture_->font();
    pictureFont.setPointSize(48);
    pictureFont.setBold(true);
    startPicture_->setFont(pictureFont);
    startPicture_->setForegroundRole(QPalette::Mid);
    diagramLayout->addWidget(startPicture_);
    zentraleLog_ = new QPlainTextEdit(host_);
    zentraleLog_->setObjectName(QStringLiteral("ZentraleLog"));
    zentraleLog_->setReadOnly(true);
    // The central station log is not in a layout. It floats at a fixed place over the diagram, and
    // refresh raises it.
    zentraleLog_->setGeometry(16, 16, 460, 220);
    zentraleLog_->hide();
    lokLeiste_ = new LokLeisteWidget(settings_, logic_, bilder_, host_);
    lokLeiste_->setProperty(DecktPlan, true);
    loksHierhin_ = new LoksHierhinPanel(logic_.loksHierhin(), bilder_, host_);
    loksHierhin_->move(200, 80);
    // Any change in the chooser runs a full refresh of the window.
    connect(loksHierhin_, &LoksHierhinPanel::geaendert, this, &TTrassolinForm::refresh);
    buildBoxes(host_);
}

// The box "Ablaufsteuerung" of the program buttons, the box "Icon für Funktionstasten" and the
// red warning panel of the accessory memory.
void TTrassolinForm::buildBoxes(QWidget* host)
{
    ablaufBox_ = box(host, QStringLiteral("Ablaufsteuerung"), QStringLiteral("Ablaufsteuerung"));
    ablaufListe_ = new QListWidget(ablaufBox_);
    ablaufListe_->setObjectName(QStringLiteral("AblaufsteuerungListe"));
    ablaufBox_->layout()->addWidget(ablaufListe_);
    auto* ablaufKeys = new QHBoxLayout();
    auto* ok = new QPushButton(QStringLiteral("&Ok"), ablaufBox_);
    ok->setObjectName(QStringLiteral("AblaufOkBtn"));
    connect(ok, &QPushButton::clicked, this, [this] {
        const QListWidgetItem* item = ablaufListe_->currentItem();
        // With nothing selected, Ok passes an empty name.
        logic_.AblaufBoxOk(item != nullptr ? item->text() : QString());
    });
    auto* loeschen = new QPushButton(QStringLiteral("Eintrag Lösschen"), ablaufBox_);
    loeschen->setObjectName(QStringLiteral("AblaufLoeschenBtn"));
    connect(loeschen, &QPushButton::clicked, this, [this] { logic_.AblaufBoxEintragLoeschen(); });
    ablaufKeys->addWidget(ok);
    ablaufKeys->addWidget(loeschen);
    // box() gave the frame a QVBoxLayout, so this cast matches the real layout type.
    static_cast<QVBoxLayout*>(ablaufBox_->layout())->addLayout(ablaufKeys);
    ablaufBox_->resize(260, 240);

    iconBox_ = box(host, QStringLiteral("IconBox"), QStringLiteral("Icon für Funktionstasten"));
    auto* iconKeys = new QHBoxLayout();
    for (int set = 0; set < 3; ++set) {
        auto* k = new QPushButton(QStringLiteral("Icons %1").arg(set + 1), iconBox_);
        k->setObjectName(QStringLiteral("IconSet%1Btn").arg(set));
        // Set indices run from 0 to 2 while captions count from 1, so "Icons 1" calls
        // IconSetWaehlen(0).
        connect(k, &QPushButton::clicked, this, [this, set] { logic_.IconSetWaehlen(set); });
        iconKeys->addWidget(k);
    }
    static_cast<QVBoxLayout*>(iconBox_->layout())->addLayout(iconKeys);
    iconBox_->move(300, 60);
    iconBox_->adjustSize();

    fifoPanel_ = box(host, QStringLiteral("FifoPanel"),
        QStringLiteral("Fehler in IntellyboxSpeicher für Magnetartikel ist voll - Es kann sein das eine Weiche nicht gestellt würde."));
    fifoPanel_->setStyleSheet(QStringLiteral("QFrame#FifoPanel { background: red; } QLabel { color: white; }"));
    auto* fifoOk = new QPushButton(QStringLiteral("OK"), fifoPanel_);
    // OK only hides the panel; the logic is not told.
    connect(fifoOk, &QPushButton::clicked, fifoPanel_, &QWidget::hide);
    fifoPanel_->layout()->addWidget(fifoOk);
    fifoPanel_->adjustSize();

    neuesProjekt_ = box(host, QStringLiteral("NeuesProjektPanel"), QString());
    // The background is taken once, from PanelColor at construction; applyPanelColor does not
    // change it later.
    neuesProjekt_->setStyleSheet(QStringLiteral("QFrame#NeuesProjektPanel { background: %1; }")
                                     .arg(ToQColor(StringToColor(settings_.PanelColor).value_or(clBtnFace)).name()));
    auto* erstellen = new QPushButton(QStringLiteral("Zuerst Gleisplan erstellen"), neuesProjekt_);
    erstellen->setObjectName(QStringLiteral("GleisplanErstellenBtn"));
    connect(erstellen, &QPushButton::clicked, this, [this] { logic_.GleisplanErstellen(); });
    neuesProjekt_->layout()->addWidget(erstellen);
    neuesProjekt_->move(300, 200);
}

bool TTrassolinForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A left click on status panel 2 opens the logbook and one on panel 3 opens the "Uhr"
        // window; both clicks are consumed. Other events pass on.
        if (watched == panels_[2]) {
            Q_EMIT logbookRequested();
            return true;
        }
        if (watched == panels_[3]) {
            oeffnen(QStringLiteral("Uhr"));
            return true;
        }
    }
    if (watched == host_ && event->type() == QEvent::Resize) {
        // A resize is not consumed; it only triggers re-placing the floating panels.
        placeFloating();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The floating panels follow the diagram area: the locomotive bar sits 5 pixels above its bottom
// edge, the warning panel 30 pixels above the bar.
void TTrassolinForm::placeFloating()
{
    // The locomotive key count follows the whole window's width. The bar itself gets the diagram
    // area's height and its width minus 40.
    logic_.LokTastenFuerBreite(width());
    lokLeiste_->platzieren(host_->height(), host_->width() - 40);
    // With the bar at x 100 and y 700 and a panel 60 pixels high, the panel goes to 110, 610.
    fifoPanel_->move(lokLeiste_->x() + 10, lokLeiste_->y() - 30 - fifoPanel_->height());
}

QLabel* TTrassolinForm::statusPanel(int index) const
{
    // An index outside 0..3 gives nullptr.
    return index >= 0 && index < 4 ? panels_[index] : nullptr;
}

void TTrassolinForm::buildStatusBar()
{
    // Panel 2 takes what the others leave: the window width - 630.
    const int widths[4] = {300, 250, 0, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // The filter is what makes clicks on panels 2 and 3 act, in eventFilter.
        panels_[i]->installEventFilter(this);
        panels_[i]->setTextFormat(Qt::PlainText);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        if (widths[i] > 0) {
            panels_[i]->setFixedWidth(widths[i]);
        }
        // Panel 2 gets stretch 1, so it absorbs the width that the fixed panels leave.
        statusBar()->addWidget(panels_[i], i == 2 ? 1 : 0);
    }
    // The station tree's fill: a label and a bar that show only while it runs.
    auto* eintragenLabel = new QLabel(QStringLiteral("Fahrstrassen in Haltestellen-Editor eintragen"), this);
    eintragenLabel->setObjectName(QStringLiteral("HaltestellenEintragenLabel"));
    auto* eintragen = new QProgressBar(this);
    eintragen->setObjectName(QStringLiteral("HaltestellenEintragenProgressBar"));
    eintragen->setFixedWidth(200);
    for (QWidget* w : {static_cast<QWidget*>(eintragenLabel), static_cast<QWidget*>(eintragen)}) {
        statusBar()->addPermanentWidget(w);
        w->hide();
    }
    // A negative step hides the label and bar. Otherwise the maximum is at least 1 and the value
    // at least 0, so (3, 10) shows 3 of 10 and (-1, 0) hides them with a range of 1. Using the bar
    // as context ends the connection when the bar is destroyed.
    connect(&logic_, &TTrassolin::haltestellenFortschritt, eintragen, [eintragenLabel, eintragen](int schritt, int maximum) {
        eintragenLabel->setVisible(schritt >= 0);
        eintragen->setVisible(schritt >= 0);
        eintragen->setMaximum(std::max(1, maximum));
        eintragen->setValue(std::max(0, schritt));
    });
}

void TTrassolinForm::refresh()
{
    setWindowTitle(logic_.Titel());
    for (int i = 0; i < 4; ++i) {
        panels_[i]->setText(logic_.statusPanel(static_cast<TTrassolin::StatusFeld>(i)));
    }
    // Menus and keys come first. The floating parts follow, and placeFloating runs after the
    // locomotive bar has updated, so it places the bar at its new size.
    refreshMenus();
    refreshKeys();
    startPicture_->setVisible(logic_.StartbildSichtbar);
    const QString zentraleLog = logic_.ZentraleLog.join(u'\n');
    // Comparing first avoids rewriting an unchanged log. On a change the cursor moves to the end,
    // so the newest line is visible.
    if (zentraleLog_->toPlainText() != zentraleLog) {
        zentraleLog_->setPlainText(zentraleLog);
        zentraleLog_->moveCursor(QTextCursor::End);
    }
    zentraleLog_->setVisible(logic_.ZentraleLogSichtbar);
    // Raising on every refresh keeps the log above any panels created since the last refresh.
    zentraleLog_->raise();
    if (gleisbildScroll_ != nullptr) {
        gleisbildScroll_->setVisible(logic_.HintergrundSichtbar);
    }
    zugPanelsAnlegen();
    lokLeiste_->aktualisieren();
    placeFloating();
    // The train panels created just above would otherwise lie over the locomotive bar.
    lokLeiste_->raise();
    refreshBoxes();
}

// Menus and entries as the control state sets them; entries of windows not there stay greyed.
void TTrassolinForm::refreshMenus()
{
    for (QMenu* menu : menus_) {
        // The menu title, including any '&', is the key passed to SteuerungVon.
        const TTrassolin::Steuerung s = logic_.SteuerungVon(menu->title());
        menu->menuAction()->setEnabled(s.enabled);
        menu->menuAction()->setVisible(s.visible);
    }
    // "Drehscheibe" stays hidden until a turntable is placed on the plan.
    const bool drehscheibe = bild_.Drehscheibe().Platziert;
    // Drehscheibe shows only when its control state allows it and a turntable is placed.
    drehscheibe_->menuAction()->setVisible(drehscheibe && drehscheibe_->menuAction()->isVisible());
    // A window's entry is enabled unless its control state says otherwise (below) or its window
    // is not there (at the end): an entry greyed before its window was given comes back.
    for (const auto& [control, fenster] : fensterControls_) {
        if (auto* a = qobject_cast<QAction*>(control)) {
            // Every window entry is first re-enabled here; the steuern calls and the final loop
            // below may grey it again.
            a->setEnabled(true);
        }
    }
    // An entry as its control state sets it, further limited by `enabled` and `visible`.
    const auto steuern = [this](const char* name, const QString& element, bool enabled = true, bool visible = true) {
        const TTrassolin::Steuerung s = logic_.SteuerungVon(element);
        QAction* a = entries_[QString::fromLatin1(name)];
        a->setEnabled(s.enabled && enabled);
        a->setVisible(s.visible && visible);
    };
    // The database entry is greyed while automatic runs and hidden unless DatenbankKeySichtbar is
    // set.
    steuern("LokdatenbankAction", QStringLiteral("Bearbeiten:Lokdatenbank"), !logic_.AutomaticAn, logic_.DatenbankKeySichtbar);
    // Switching automatic on keeps the editor shut, by key and by menu.
    steuern("GleisplanAction", QStringLiteral("Bearbeiten:Gleisplan"), !logic_.AutomaticAn);
    steuern("HaltestellenAction", QStringLiteral("Bearbeiten:Haltestellen"));
    steuern("SystemEinstellungenAction", QStringLiteral("Bearbeiten:System"));
    // Save and backup use the same control state as the settings entry.
    steuern("SpeichernAction", QStringLiteral("Bearbeiten:System"));
    steuern("SicherungAction", QStringLiteral("Bearbeiten:System"));
    steuern("BeendenAction", QStringLiteral("Bearbeiten:&Beenden"));
    for (QAction* a : menus_[1]->actions()) {
        if (a->objectName() == QStringLiteral("EditorAction")) {
            a->setVisible(logic_.SteuerungVon(QStringLiteral("Anzeige:Editor")).visible);
        }
    }
    entries_[QStringLiteral("CheckFahrstrasseAction")]->setVisible(logic_.DebugSichtbar);
    entries_[QStringLiteral("VerbindenAction")]->setText(logic_.verbindenMenuText());
    entries_[QStringLiteral("InfoAction")]->setEnabled(logic_.InfoPictureEnabled);
    entries_[QStringLiteral("AutomaticAction")]->setText(logic_.AutomaticMenueText());
    entries_[QStringLiteral("LokleisteAction")]->setText(logic_.LokLeisteText());
    // This last pass greys the entry of any window without an opener, overriding what steuern set,
    // so it must stay after the steuern calls.
    for (const auto& [control, fenster] : fensterControls_) {
        if (auto* a = qobject_cast<QAction*>(control); a != nullptr && !oeffner_.count(fenster)) {
            a->setEnabled(false);
        }
    }
}

void TTrassolinForm::refreshKeys()
{
    const TTrassolin::Steuerung run = logic_.SteuerungVon(QStringLiteral("Keys"));
    // The "Keys" state first enables or disables every key. Later lines narrow individual keys,
    // and refreshEditorKeys overrides the editor keys.
    for (const auto& [name, k] : keys_) {
        k->setEnabled(run.enabled);
    }
    for (const auto& [control, fenster] : fensterControls_) {
        if (auto* k = qobject_cast<QPushButton*>(control); k != nullptr && !oeffner_.count(fenster)) {
            k->setEnabled(false);
        }
    }
    normalBar_->setVisible(logic_.SteuerungVon(QStringLiteral("NormalBar")).visible);
    editorBar_->setVisible(logic_.SteuerungVon(QStringLiteral("EditorBar")).visible);
    powerGroup_->setVisible(logic_.SteuerungVon(QStringLiteral("PowerGroup")).visible);
    automaticPanel_->setEnabled(logic_.SteuerungVon(QStringLiteral("AutomaticPanel")).enabled);
    const bool limits = logic_.SteuerungVon(QStringLiteral("LimitKeys")).enabled;
    keys_[QStringLiteral("LimitHochBtn")]->setEnabled(limits);
    keys_[QStringLiteral("LimitRunterBtn")]->setEnabled(limits);
    // The exit key needs both the logic's flag and its control state.
    keys_[QStringLiteral("BeendenBtn")]->setEnabled(logic_.ExitKeyEnabled && logic_.SteuerungVon(QStringLiteral("ExitKey")).enabled);
    keys_[QStringLiteral("BeendenBtn")]->setToolTip(logic_.editor().Offen() ? QStringLiteral("Bearbeitung Beenden ?")
                                                                            : QStringLiteral("Trassolin Beenden"));
    refreshEditorKeys();
    keys_[QStringLiteral("InfoBildBtn")]->setEnabled(run.enabled && logic_.InfoPictureEnabled);

    QPushButton* datenbank = keys_[QStringLiteral("LokdatenbankBtn")];
    datenbank->setVisible(logic_.DatenbankKeySichtbar);
    datenbank->setEnabled(run.enabled && !logic_.AutomaticAn);
    // In automatic the plan editor key is greyed as well, matching the menu entry.
    if (logic_.AutomaticAn) {
        keys_[QStringLiteral("GleisplanBtn")]->setEnabled(false);
    }
    for (const char* name : {"DebugBtn", "DiagnoseBtn"}) {
        keys_[QString::fromLatin1(name)]->setVisible(logic_.DebugSichtbar);
    }
    // The car system key is always hidden; its menu entry stays.
    keys_[QStringLiteral("CarSystemBtn")]->setVisible(false);
    keys_[QStringLiteral("LokLeisteBtn")]->setToolTip(logic_.LokLeisteText());
    keys_[QStringLiteral("GleisKontaktNrBtn")]->setToolTip(logic_.GleisKontaktHint());
    keys_[QStringLiteral("MagnetArtNrBtn")]->setToolTip(logic_.MagnetArtHint());
    // The two display keys exclude each other: while contact numbers are shown, the article-number
    // key is greyed, and the other way round.
    keys_[QStringLiteral("MagnetArtNrBtn")]->setEnabled(run.enabled && !bild_.GleisKontaktNrAnzeigen);
    keys_[QStringLiteral("GleisKontaktNrBtn")]->setEnabled(run.enabled && !bild_.MagnetArtNrAnzeigen);
    QPushButton* automatik = keys_[QStringLiteral("AutomatikBtn")];
    automatik->setText(logic_.AutomaticText());
    automatik->setToolTip(logic_.AutomaticText());
    automatik->setIcon(QIcon(QPixmap::fromImage(SchalterBild(logic_.AutomaticBild()))));
    limitLabel_->setText(logic_.LimitText());
    aktivLabel_->setText(logic_.AktivText());
    // With power on, Go is coloured and Stop takes the default; with power off it is the reverse.
    setKeyColour(keys_[QStringLiteral("GoBtn")], logic_.PowerAn ? kGo : QColor());
    setKeyColour(keys_[QStringLiteral("StopBtn")], logic_.PowerAn ? QColor() : kStop);
}

void TTrassolinForm::refreshBoxes()
{
    // The train chooser is built when it opens; clicks inside it rebuild it themselves.
    const bool offen = logic_.loksHierhin().sichtbar;
    // The chooser is updated only when it opens or closes.
    if (offen != loksHierhinOffen_) {
        loksHierhinOffen_ = offen;
        loksHierhin_->aktualisieren();
    }
    const TTrassolin::AblaufBoxZustand& ablauf = logic_.AblaufBox;
    // The list is filled only on the step from hidden to shown, so the user's selection survives
    // later refreshes.
    if (ablauf.sichtbar && !ablaufBoxOffen_) {
        ablaufListe_->clear();
        ablaufListe_->addItems(ablauf.namen);
        const auto treffer = ablaufListe_->findItems(ablauf.auswahl, Qt::MatchExactly);
        ablaufListe_->setCurrentItem(treffer.isEmpty() ? nullptr : treffer.first());
        // 20 pixels right of and below the button, kept inside the window.
        const QPoint pos = gleisbild_ != nullptr ? gleisbild_->mapTo(host_, ablauf.pos) : ablauf.pos;
        // With host width 800 and a box 260 wide, a button at x 500 gives x 520, while one at x
        // 700 is limited to 540. The max keeps the box's left edge at 0 or more.
        ablaufBox_->move(std::max(0, std::min(pos.x() + 20, host_->width() - ablaufBox_->width())), pos.y() + 20);
        ablaufBox_->raise();
    }
    ablaufBoxOffen_ = ablauf.sichtbar;
    ablaufBox_->setVisible(ablauf.sichtbar);
    iconBox_->setVisible(logic_.IconBoxSichtbar);
    if (logic_.IconBoxSichtbar) {
        iconBox_->raise();
    }
    // The title and size are set only as the box opens.
    if (logic_.NeuesProjektBoxSichtbar && !neuesProjekt_->isVisible()) {
        neuesProjekt_->findChild<QLabel*>()->setText(logic_.NeuesProjektBoxTitel);
        neuesProjekt_->adjustSize();
        neuesProjekt_->raise();
    }
    neuesProjekt_->setVisible(logic_.NeuesProjektBoxSichtbar);
}

QMenu* TTrassolinForm::offenesMenue() const
{
    return offenesMenue_.data();
}

void TTrassolinForm::showMenue(const Menue& menue, QPoint pos)
{
    // Only one popup is open at a time, so an earlier one is closed first.
    if (offenesMenue_ != nullptr) {
        offenesMenue_->close();
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("AnzeigeMenue"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    MenueFuellen(*menu, menue);
    offenesMenue_ = menu;
    // Entries act after the menu closed: they may change what the window shows.
    connect(menu, &QMenu::triggered, this, [this] { refresh(); }, Qt::QueuedConnection);
    // pos is taken in diagram coordinates when the diagram exists and in window coordinates
    // otherwise.
    menu->popup(gleisbild_ != nullptr ? gleisbild_->mapToGlobal(pos) : mapToGlobal(pos));
}

// Trains are only ever appended to `ZugListe`: a panel is made for each new one.
void TTrassolinForm::zugPanelsAnlegen()
{
    const auto& zuege = daten_.ZugListe;
    // With 3 panels and 5 trains, panels are made for the trains at indices 3 and 4. With equal
    // counts nothing happens, which matters because refresh calls this every time.
    while (zugPanels_.size() < zuege.size()) {
        zugPanels_.push_back(new TZugPanel(settings_, logic_, bilder_, *zuege[zugPanels_.size()], host_));
        connect(zugPanels_.back(), &TZugPanel::infoRequested, this, &TTrassolinForm::zugInfoRequested);
    }
}

void TTrassolinForm::setGleisbildEingabe(GleisbildEingabe* eingabe)
{
    if (gleisbild_ != nullptr) {
        gleisbild_->setEingabe(eingabe);
    }
}

void TTrassolinForm::endProgram()
{
    // The flag lets closeEvent accept this close rather than starting the orderly end again.
    ending_ = true;
    close();
}

void TTrassolinForm::closeEvent(QCloseEvent* event)
{
    if (ending_) {
        event->accept();
        return;
    }
    // Closing goes through the orderly end, which asks first and closes the window itself;
    // while the plan is edited the editor asks instead.
    event->ignore();
    // With the editor open, the editor's answer decides. Nein keeps the window open; any other
    // answer ends the program, passing whether the answer was Ja.
    TGleisbildEditor& editor = logic_.editor();
    if (!editor.Offen()) {
        info_.EndProgram(false);
        return;
    }
    const TGleisbildEditor::Schliessen antwort = editor.FensterSchliessen();
    if (antwort != TGleisbildEditor::Schliessen::Nein) {
        info_.EndProgramNachEditor(antwort == TGleisbildEditor::Schliessen::Ja);
    }
}

void TTrassolinForm::setMagnetArtikelQuelle(std::function<const std::vector<MagRecord>*()> quelle)
{
    // The same source feeds both the editor's choices and the settings panel of the editor panels.
    wahlen_->setMagnetArtikelQuelle(quelle);
    editorPanels_->settingsPanel()->setMagnetArtikelQuelle(std::move(quelle));
}

TTrassolinForm::~TTrassolinForm() = default;
