// Writes pictures of the start window, the four settings pages, the main window, two train
// panels, and train tracking, route check and station information over the demo project to the
// folder given as argument, for looking at the layout. Not a test: nothing is checked.
#include "common/ScriptedDialogs.h"
#include "core/Clock.h"
#include "core/ManualScheduler.h"
#include "core/MessageBus.h"
#include "settings/Programm.h"
#include "program/StartProgram.h"
#include "diagram/GleisplanDatei.h"
#include "program/TInfo.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisbildEingabe.h"
#include "diagram/GleisbildZeichner.h"
#include "diagram/Kacheln.h"
#include "vehicles/TFahrzeug.h"
#include "ui/TGleisbildWidget.h"
#include "ui/TInfoForm.h"
#include "ui/TSystemForm.h"
#include "ui/TTrassolinForm.h"
#include "ui/TZugPanel.h"
#include "operation/ZugPanelBilder.h"
#include "operation/ZugVerfolgung.h"
#include "core/ProgramFolder.h"
#include "settings/ParameterFile.h"
#include "ui/TZugVerfolgungForm.h"
#include "ui/TFahrstrasseCheckForm.h"
#include "ui/THaltestelleInfoForm.h"
#include "ui/TZugdatenForm.h"
#include "ui/TZugEditForm.h"
#include "operation/ZugEdit.h"
#include "operation/ZugdatenEditor.h"
#include "ui/TDiagnoseForm.h"
#include "operation/Diagnose.h"
#include <QTreeWidget>
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrasseCheck.h"
#include "operation/HaltestelleInfo.h"
#include "operation/FahrstrasseManuel.h"
#include "operation/Haltestellen.h"
#include "program/TTrassolin.h"
#include "ui/GleisbildPanels.h"
#include "ui/TFahrstrasseManuelForm.h"
#include "ui/THaltestellenForm.h"

#include <QApplication>
#include <QPainter>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The driving-data window on the first demo route that has a block, every page.
bool ZugdatenBilder(ProgrammFenster& fenster, MessageBus& bus, const QString& out)
{
    // Searches the stations in list order for the first route that has at least one driving-data
    // entry, and opens the editor on that route with its first entry. A route with an empty
    // ZugDatenListe is skipped, so front() is only called on a list that has an entry.
    for (const auto& s : fenster.betriebsdaten().HaltestellenListe) {
        for (const auto& r : s->HaltestelleFahrstrassen) {
            if (!r->ZugDatenListe.empty()) {
                fenster.zugdaten().Oeffnen(*r, *r->ZugDatenListe.front());
                break;
            }
        }
        // The break above only leaves the loop over routes. Checking whether the editor became
        // visible stops the station loop as well once a route was opened. If no route qualifies,
        // every station is walked and the editor stays hidden.
        if (fenster.zugdaten().Sichtbar()) {
            break;
        }
    }
    TZugdatenForm form(fenster.zugdaten(), fenster.fahrzeuge().bilder);
    form.show();
    // ok starts as whether a route was found. If none was, all six pages are still grabbed, but
    // the function returns false.
    bool ok = fenster.zugdaten().Sichtbar();
    // Page indices 0 to 5 are cast to the Seite enum. The file names count from 1, so page 0 is
    // saved as zugdaten-1.png and page 5 as zugdaten-6.png.
    for (int seite = 0; seite < 6; ++seite) {
        fenster.zugdaten().SeiteWechseln(static_cast<TZugdatenEditor::Seite>(seite));
        // On the second page, the follow field gets the MagnetArtNr of the first element of kind
        // 62 to 77 with a nonzero MagnetArtNr, and is then clicked. If no element matches, the
        // field is clicked with whatever text it already holds.
        if (seite == 1) {
            for (const auto& e : fenster.gleisbild().Elemente()) {
                if (e->GleisBildNr >= 62 && e->GleisBildNr <= 77 && e->MagnetArtNr != 0) {
                    fenster.zugdaten().SetzeText(TZugdatenEditor::Feld::FolgeMagnetArt1, QString::number(e->MagnetArtNr));
                    break;
                }
            }
            fenster.zugdaten().FeldKlick(TZugdatenEditor::Feld::FolgeMagnetArt1);
        }
        // Runs pending layout and paint work so that grab sees the page just switched to.
        QApplication::processEvents();
        // save() is evaluated before `&& ok`, so every page is still written after an earlier
        // failure, and the failure is kept in ok.
        ok = form.grab().save(out + QStringLiteral("zugdaten-%1.png").arg(seite + 1)) && ok;
    }
    // The train window of the same train with one departure command, every page.
    TZugEdit& edit = fenster.zugEdit();
    TZugEditForm zugForm(edit, fenster.fahrzeuge().bilder);
    fenster.zugdaten().ZugFensterZeigen();
    // value(0, ...) falls back to "F 1-Horn" when the editor offers no functions, so a departure
    // command is always chosen.
    const QStringList funktionen = edit.FunktionAuswahl();
    edit.FunktionWaehlen(TZugEdit::Liste::Abfahrt, funktionen.value(0, QStringLiteral("F 1-Horn")));
    edit.SetzeDelay(TZugEdit::Liste::Abfahrt, QStringLiteral("1500"));
    // The chosen function and the 1500 delay only go into the departure list with Uebernehmen.
    edit.Uebernehmen(TZugEdit::Liste::Abfahrt);
    bus.broadcast(Msg::WM_DEBUG, 1, 0);
    // The tab widget is looked up by object name. If it is absent, the loop below runs zero times
    // and ok is false.
    auto* seiten = zugForm.findChild<QTabWidget*>(QStringLiteral("ZugEditPageControl"));
    ok = ok && edit.Sichtbar() && seiten != nullptr;
    for (int seite = 0; seiten != nullptr && seite < seiten->count(); ++seite) {
        seiten->setCurrentIndex(seite);
        QApplication::processEvents();
        ok = zugForm.grab().save(out + QStringLiteral("zugedit-%1.png").arg(seite + 1)) && ok;
    }
    return ok;
}

// Linear search of the plan's elements by Name. Returns the first match, or nullptr when no
// element has that name.
TGleisBildElement* ElementNamens(TGleisBild& bild, const QString& name)
{
    for (const auto& e : bild.Elemente()) {
        if (e->Name == name) {
            return e.get();
        }
    }
    return nullptr;
}

// The station window on the first station with routes: its panel, its first route, the search
// from it; then a route built by hand from it, four elements in, with the plan around it.
bool HaltestellenBilder(ProgrammFenster& fenster, const QString& out)
{
    THaltestellen& h = fenster.haltestellen();
    THaltestellenForm form(h);
    form.zeigen();
    // Takes the first station that has both routes and a plan element, since the panel, route and
    // manual pictures need all of them. If there is none, the function returns false before any
    // picture is written.
    const THaltestelle* station = nullptr;
    for (const auto& s : fenster.betriebsdaten().HaltestellenListe) {
        if (!s->HaltestelleFahrstrassen.empty() && s->HaltestelleElement != nullptr) {
            station = s.get();
            break;
        }
    }
    if (station == nullptr) {
        return false;
    }
    // Each call flushes pending events and then grabs the station form, so every picture shows the
    // state after the preceding call.
    const auto bild = [&form, &out](const QString& name) {
        QApplication::processEvents();
        return form.grab().save(out + name);
    };
    // With no route id the station itself is selected. The next call selects its first route.
    h.Waehlen(station->HaltestelleID, std::nullopt);
    bool ok = bild(QStringLiteral("haltestellen-station.png"));
    h.Waehlen(station->HaltestelleID, station->HaltestelleFahrstrassen.front()->FahrstrasseID);
    ok = bild(QStringLiteral("haltestellen-route.png")) && ok;
    h.NeueFahrstrassenErstellen();
    // Selects index 0 of the search started by NeueFahrstrassenErstellen. Abbrechen afterwards
    // ends that search before the manual build starts.
    h.NeueWaehlen(0);
    ok = bild(QStringLiteral("haltestellen-suche.png")) && ok;
    h.Abbrechen();

    // A plan widget wired with operation-mode input, so clicks go through BetriebsEingabe the way
    // they do in operation.
    TGleisbildBetrieb& betrieb = fenster.hauptfenster().betrieb();
    TGleisbildWidget plan(fenster.gleisbild());
    GleisbildPanels panels(betrieb, &plan);
    BetriebsEingabe eingabe(betrieb, panels);
    plan.setEingabe(&eingabe);
    plan.show();
    TFahrstrasseManuel& manuell = fenster.fahrstrasseManuel();
    TFahrstrasseManuelForm manuelForm(manuell);
    // Manual building is started before the right-click on the station element, which then serves
    // as the route's start.
    h.ManuellErstellen();
    TGleisBildElement* start = station->HaltestelleElement;
    eingabe.ElementKlick(*start, Qt::RightButton, {});
    // bereich collects the rectangles of the start, every clicked element, every remaining
    // candidate and any hint. This is the area the plan picture is cut to.
    QRect bereich = start->rect;
    // Up to four steps, each right-clicking the first offered candidate. The loop stops early when
    // no candidates remain; for example, after two steps with none left, the route holds the start
    // plus two elements.
    for (int schritt = 0; schritt < 4 && !manuell.Kandidaten().isEmpty(); ++schritt) {
        TGleisBildElement* e = ElementNamens(fenster.gleisbild(), manuell.Kandidaten().front());
        eingabe.ElementKlick(*e, Qt::RightButton, {});
        bereich = bereich.united(e->rect);
    }
    // The candidates still offered after the steps are added to the area. Those of kind 62 to 77
    // are also left-clicked, and the hint's rectangle is added.
    for (const QString& name : manuell.Kandidaten()) {
        TGleisBildElement* e = ElementNamens(fenster.gleisbild(), name);
        bereich = bereich.united(e->rect);
        if (e->GleisBildNr >= 62 && e->GleisBildNr <= 77) {
            eingabe.ElementKlick(*e, Qt::LeftButton, {}); // the hint beside the turnout
            bereich = bereich.united(betrieb.WeichenHinweis.rect);
        }
    }
    QApplication::processEvents();
    ok = manuelForm.grab().save(out + QStringLiteral("fahrstrassemanuel.png")) && ok;
    // adjusted() widens the area by 60 px on every side. For example, 100x40 at 200/300 becomes
    // 220x160 at 140/240.
    ok = plan.grab(bereich.adjusted(-60, -60, 60, 60)).save(out + QStringLiteral("fahrstrassemanuel-plan.png")) && ok;
    h.Abbrechen();
    // Besides the saves, the function also fails if the manual build is still running after
    // Abbrechen.
    return ok && !manuell.Laeuft();
}

// The settings of a loco display with its station choice and of an exit signal, the program
// choice, and the boxes of a text field, a switch panel (with its picture choice) and a sound
// button, each put on the plan first.
template <typename Bild>
bool EditorBoxenBilder(ProgrammFenster& fenster, ScriptedDialogs& dialogs, TGleisbildEditor& editor,
                       GleisbildEingabe& klicks, Bild bild)
{
    TGleisBild& plan = fenster.gleisbild();
    bool ok = true;
    // Only the first element matches that is a loco display with variant 1 whose HaltestelleNr
    // names an existing station. Its signal key click gives the exit-signal picture, a left click
    // gives the display settings, and HaltestelleAendern gives the station choice. Without a match
    // these three pictures are not written, and ok is unaffected.
    for (const auto& e : plan.Elemente()) {
        if (e->istLokAnzeige() && plan.trains().HaltestelleVorhanden(e->HaltestelleNr) && e->LokAnzeigeVariante == 1) {
            klicks.SignalTasteKlick(*e, true);
            ok = bild("editor-ausfahrsignal.png") && ok;
            klicks.ElementKlick(*e, Qt::LeftButton, {});
            ok = bild("editor-lokanzeige.png") && ok;
            editor.lokAnzeigeSettings().HaltestelleAendern();
            ok = bild("editor-haltestellenwahl.png") && ok;
            editor.PanelsSchliessen();
            break;
        }
    }
    // Closes open panels, switches to insert if the editor is not in insert mode, picks the
    // palette kind, and clicks 2 px inside the given cell's top-left corner so the click lands in
    // that cell. Afterwards it switches the submode to insert again.
    const auto einfuegen = [&editor](int art, QPoint zelle) {
        editor.PanelsSchliessen();
        if (editor.Modus() != BildModus::Einfuegen) {
            editor.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
        }
        editor.PaletteWaehlen(art);
        editor.HintergrundKlick(ZellenPixel(zelle.x(), zelle.y()) + QPoint(2, 2));
        editor.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    };
    // The element placed at 46/30 is then left-clicked through the input handler to open its
    // settings and the program choice.
    einfuegen(16, {46, 30});
    klicks.ElementKlick(*plan.Zelle(46, 30), Qt::LeftButton, {});
    editor.einstellungen().ProgrammWahlOeffnen();
    ok = bild("editor-programm.png") && ok;
    editor.PanelsSchliessen();

    // The answer is queued before the text field is placed, so a text question asked during the
    // insertions is answered with it.
    dialogs.textAnswers.push_back(QStringLiteral("Bahnhof Nord"));
    einfuegen(TGleisbildEditor::TextFeld, {40, 30});
    einfuegen(TGleisbildEditor::Taster, {40, 33});
    einfuegen(TGleisbildEditor::SoundTaste, {40, 36});
    // Hits are built by hand, each with its kind and the last element of the matching list. This
    // assumes each insertion above appended to that list. `t = {}` clears the previous pointer
    // between hits.
    Treffer t;
    t.art = Treffer::Art::Text;
    t.text = plan.TextElemente().back().get();
    klicks.FreiesElementKlick(t, {});
    editor.textBox().TextGeaendert(QStringLiteral("Bahnhof Nord West"));
    ok = bild("editor-text.png") && ok;
    t = {};
    t.art = Treffer::Art::Schalter;
    t.schalter = plan.SchalterElemente().back().get();
    klicks.FreiesElementKlick(t, {});
    editor.schalterBox().TextGeaendert(QStringLiteral("Licht"));
    ok = bild("editor-schalter.png") && ok;
    editor.schalterBox().BilderWahlOeffnen();
    ok = bild("editor-bilderwahl.png") && ok;
    t = {};
    t.art = Treffer::Art::SoundSchalter;
    t.sound = plan.SoundSchalterElemente().back().get();
    klicks.FreiesElementKlick(t, {});
    ok = bild("editor-sound.png") && ok;
    // Ends with a left background click at cell 60/38, a cell none of the insertions above used.
    klicks.HintergrundKlick(ZellenPixel(60, 38), Qt::LeftButton);
    return ok;
}

// The demo plan in the editor: the settings panels and boxes of its elements.
bool DemoEditorBilder(Programm& p, ProgrammFenster& fenster, ManualScheduler& scheduler, ScriptedDialogs& dialogs,
                      const QString& out)
{
    TTrassolinForm form(p.settings, fenster.hauptfenster(), fenster.info(), fenster.system(), fenster.gleisbild(),
                        fenster.betriebsdaten(), fenster.fahrzeuge().bilder);
    form.resize(1600, 1000);
    form.show();
    TGleisbildEditor& editor = fenster.hauptfenster().editor();
    // Operation mode is set before EditorStarten, and the 2000 ms advance lets any steps scheduled
    // at start run. ManualScheduler only moves time when advanced.
    fenster.hauptfenster().GleisbildModus = BildModus::Betrieb;
    editor.EditorStarten();
    scheduler.advance(2000);
    // If the editor did not come up in editor mode, it is switched to the insert submode before
    // the boxes are drawn.
    if (editor.Modus() != BildModus::Editor) {
        editor.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    }
    const auto bild = [&form, &out](const char* name) {
        QApplication::processEvents();
        return form.grab().save(out + QString::fromLatin1(name));
    };
    const bool ok = EditorBoxenBilder(fenster, dialogs, editor, *form.gleisbildWidget()->eingabe(), bild);
    // Set to true in DemoBilder for opening the project; turned to false here so the question
    // asked on leaving the editor is answered no.
    dialogs.defaultAnswer = false; // leaving: the changed plan is not saved
    editor.EditorBeenden();
    form.endProgram();
    return ok;
}

// The demo project opened without command station: train tracking with its three trains, the
// route check after one turnout of the plan was redrawn the other way, and the first station's
// information.
bool DemoBilder(const QString& out)
{
    // The temporary folder gets a copy of the demo project under Projekte/Demo, an empty data
    // folder and a parameter file naming Demo. All of it is removed when dir goes out of scope at
    // the end of this function.
    QTemporaryDir dir;
    CopyFolderTree(QStringLiteral(TRASSOLIN_SOURCE_DIR "/data/Demo"), dir.path() + QStringLiteral("/Projekte/Demo"));
    QDir().mkpath(dir.path() + QStringLiteral("/data"));
    WriteParameterFile(dir.path() + u'/', InstallationParameters{}, QStringLiteral("Demo"), nullptr);
    MessageBus bus;
    ManualScheduler scheduler;
    // A fixed clock gives every run the same time-dependent texts in the pictures.
    FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)));
    ScriptedDialogs dialogs;
    dialogs.defaultAnswer = true;
    Programm programm(bus, scheduler, clock, dialogs, dir.path() + u'/');
    ProgrammFenster fenster(programm);
    fenster.info().ShowStartWindow();
    fenster.info().OpenProject(false);
    // The 10000 ms advance runs the steps that opening the project scheduled.
    scheduler.advance(10000);
    TZugVerfolgungForm form(fenster.zugVerfolgung(), fenster.fahrzeuge().bilder);
    form.resize(1100, 160);
    form.show();
    QApplication::processEvents();
    bool ok = form.grab().save(out + QStringLiteral("zugverfolgung.png"));

    // Because of the break, only the first element of kind 62 is changed to 63.
    for (const auto& e : fenster.gleisbild().Elemente()) {
        if (e->GleisBildNr == 62) {
            e->GleisBildNr = 63;
            break;
        }
    }
    TFahrstrasseCheckForm check(fenster.fahrstrasseCheck());
    fenster.fahrstrasseCheck().Zeigen();
    QApplication::processEvents();
    ok = check.grab().save(out + QStringLiteral("fahrstrassecheck.png")) && ok;

    TDiagnoseForm diagnose(fenster.diagnose());
    diagnose.zeigen();
    // Only the first element of kind 62 to 80 is looked up. If the diagnosis tree holds an item
    // with exactly its name at any depth, that item is selected and scrolled into view. The break
    // ends the search even when nothing was found.
    for (const auto& e : fenster.gleisbild().Elemente()) {
        if (e->GleisBildNr >= 62 && e->GleisBildNr <= 80) {
            const QList<QTreeWidgetItem*> treffer = diagnose.baum()->findItems(e->Name, Qt::MatchExactly | Qt::MatchRecursive);
            if (!treffer.isEmpty()) {
                diagnose.baum()->setCurrentItem(treffer.front());
                diagnose.baum()->scrollToItem(treffer.front());
            }
            break;
        }
    }
    QApplication::processEvents();
    ok = diagnose.grab().save(out + QStringLiteral("diagnose.png")) && ok;
    // Three diagnosis lines are written in blue, green and red. inAutomaticZeigen is called after
    // the first line, before the other two, for the second picture.
    fenster.diagnose().DiagnoseZeile(QStringLiteral("TrassolinAutomatic AN "), TDiagnose::ArtBlau);
    diagnose.inAutomaticZeigen();
    fenster.diagnose().DiagnoseZeile(QStringLiteral("ZugInAutomatic : BR 01 -->  Teste Fahrstrasse Nach Mittelberg"), TDiagnose::ArtGruen);
    fenster.diagnose().DiagnoseZeile(QStringLiteral("Start Kontakt (013) nicht Besetzt"), TDiagnose::ArtRot);
    QApplication::processEvents();
    ok = diagnose.grab().save(out + QStringLiteral("diagnose-automatic.png")) && ok;
    diagnose.close();

    THaltestelleInfoForm info(fenster.haltestelleInfo(), fenster.fahrzeuge().bilder);
    // Shows the information of the station first in HaltestellenListe.
    fenster.haltestelleInfo().Zeigen(fenster.betriebsdaten().HaltestellenListe.front()->HaltestelleID);
    QApplication::processEvents();
    ok = info.grab().save(out + QStringLiteral("haltestelleinfo.png")) && ok;
    // The station pictures come before the driving-data pictures, and the editor pictures come
    // last, after all the operation windows.
    ok = HaltestellenBilder(fenster, out) && ok;
    ok = ZugdatenBilder(fenster, bus, out) && ok;
    return DemoEditorBilder(programm, fenster, scheduler, dialogs, out) && ok;
}

// The plan editor over the fixture plan: the palette, a crossing's preview frame, the contact
// numbers with their chooser, the colour panel and the loco-display choice.
bool EditorBilder(ProgrammFenster& fenster, ManualScheduler& scheduler, TTrassolinForm& form, const QString& out)
{
    // The editor is started on the plan already loaded in main, and the 2000 ms advance runs its
    // scheduled start steps.
    TGleisbildEditor& editor = fenster.hauptfenster().editor();
    editor.EditorStarten();
    scheduler.advance(2000);
    const auto bild = [&form, &out](const char* name) {
        QApplication::processEvents();
        return form.grab().save(out + QString::fromLatin1(name));
    };
    if (editor.Modus() != BildModus::Einfuegen) { // a new project's editor opens with the palette
        editor.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    }
    // With kind 80 picked, hovering over cell 30/25 at a 5 px offset gives the preview frame in
    // the next picture.
    editor.PaletteWaehlen(80);
    bool ok = bild("editor-palette.png");
    editor.MausSchwebt(ZellenPixel(30, 25) + QPoint(5, 5));
    ok = bild("editor-bahnuebergang-vorschau.png") && ok;
    editor.SubModusUmschalten(TGleisbildEditor::SubModus::KontaktNummern);
    // Two raises of the contact number before the picture; the chooser shows the raised value.
    editor.KontaktNrHoch();
    editor.KontaktNrHoch();
    ok = bild("editor-kontakte.png") && ok;
    editor.SubModusUmschalten(TGleisbildEditor::SubModus::GleisFarbe);
    // The colour is set on the field directly, with no user action, before the colour panel
    // picture.
    editor.GewaehlteGleisFarbe = 27;
    ok = bild("editor-farbe.png") && ok;
    editor.SubModusUmschalten(TGleisbildEditor::SubModus::GleisFarbe);
    // The background click in the colour submode at cell 40/15 comes before the loco-display
    // choice is opened. LokAnzeigeEinfuegen(1) then takes entry 1 from that choice.
    editor.HintergrundKlick(ZellenPixel(40, 15) + QPoint(5, 5));
    editor.LokAnzeigeAuswahlZeigen();
    ok = bild("editor-lokanzeiger.png") && ok;
    editor.LokAnzeigeEinfuegen(1);
    editor.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    // The jump mark is placed at cell 20/12 at a 5 px offset, and the editor picture is taken
    // right after.
    editor.PaletteWaehlen(SprungmarkeArt);
    editor.HintergrundKlick(ZellenPixel(20, 12) + QPoint(5, 5));
    ok = bild("editor-sprungmarke.png") && ok;
    editor.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    for (const auto& e : fenster.gleisbild().Elemente()) {
        if (e->Kategorie == 2) { // the first turnout: its settings
            editor.ElementKlick(*e);
            break;
        }
    }
    ok = bild("editor-einstellungen.png") && ok;
    // The editor is left before main calls endProgram on the main form.
    editor.EditorBeenden();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The process returns 2 on missing arguments, 1 if any picture failed to save, and 0
    // otherwise.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    // out always ends in a slash, so picture names are appended directly.
    const QString out = QString::fromLocal8Bit(argv[1]) + u'/';
    QDir().mkpath(out);

    // An empty temporary folder serves as the program folder for the start, system and main window
    // pictures. The demo project later gets its own folder in DemoBilder.
    QTemporaryDir dir;
    MessageBus bus;
    ManualScheduler scheduler;
    FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)));
    ScriptedDialogs dialogs;
    Programm programm(bus, scheduler, clock, dialogs, dir.path() + u'/');
    programm.userName = QStringLiteral("anlage");
    ProgrammFenster fenster(programm);

    TTrassolinForm mainForm(programm.settings, fenster.hauptfenster(), fenster.info(), fenster.system(), fenster.gleisbild(),
                            fenster.betriebsdaten(), fenster.fahrzeuge().bilder);
    TSystemForm systemForm(programm.settings, fenster.system());
    TInfoForm infoForm(programm.dialogs, programm, programm.settings, fenster.info());
    mainForm.show();
    fenster.info().ShowStartWindow();
    QApplication::processEvents();
    bool ok = infoForm.grab().save(out + QStringLiteral("start.png"));

    fenster.info().ListProjects();
    QApplication::processEvents();
    ok = infoForm.grab().save(out + QStringLiteral("start-projektliste.png")) && ok;
    fenster.info().LeaveProjectList();
    // If no button with that object name exists, the picture is still saved, showing the start
    // window without the click.
    if (auto* backup = infoForm.findChild<QPushButton*>(QStringLiteral("SicherungSpeedBtn"))) {
        backup->click();
    }
    QApplication::processEvents();
    ok = infoForm.grab().save(out + QStringLiteral("start-sicherung.png")) && ok;

    systemForm.show();
    auto* pages = systemForm.findChild<QTabWidget*>(QStringLiteral("SystemPages"));
    // One picture per tab, named after the lower-cased tab text; a tab titled Abc is saved as
    // system-abc.png. Without the tab widget, no system pictures are written, and ok is
    // unaffected.
    for (int i = 0; pages && i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        ok = systemForm.grab().save(out + QStringLiteral("system-") + pages->tabText(i).toLower() + QStringLiteral(".png")) && ok;
    }
    systemForm.hide();

    fenster.info().OpenProject(true);
    // The advance runs the steps scheduled by opening the project. The two messages go out on the
    // bus the windows were built with, before the main window is grabbed.
    scheduler.advance(10000);
    bus.broadcast(Msg::WM_VERBUNDEN, 2, 0);
    bus.broadcast(Msg::WM_POWERON, 0, 0);
    QApplication::processEvents();
    ok = mainForm.grab().save(out + QStringLiteral("main.png")) && ok;
    fenster.info().ShowInfoWindow();
    QApplication::processEvents();
    ok = infoForm.grab().save(out + QStringLiteral("start-info.png")) && ok;

    // The fixture plan with every element kind, some contacts occupied, turnouts thrown and
    // one element in a route; and the tile sheet.
    TGleisBild& bild = fenster.gleisbild();
    GleisplanDatei plan(bus, dialogs, programm.settings, bild);
    plan.LoadTrackPlan(QStringLiteral(TRASSOLIN_TEST_DATA "/plan/Alles.da2"));
    // The contact lists are rebuilt from the loaded elements before the loop below sets contact
    // states by number.
    bild.RebuildContactLists();
    programm.settings.RasterAnzeigen = true;
    // n counts elements from 1 in list order. Turnouts, signals and double slips get Stellung n %
    // 2, every third element is put in a route, and even-numbered elements get their contact
    // occupied and, if loco displays, stopped. Element 6, for example, gets position 0, a route,
    // an occupied contact and a stopped flag.
    int n = 0;
    for (const auto& e : bild.Elemente()) {
        ++n;
        if (IstWeiche(e->GleisBildNr) || IstSignal(e->GleisBildNr) || IstDoppelkreuzweiche(e->GleisBildNr)) {
            e->Stellung = n % 2;
        }
        if (n % 3 == 0) {
            e->InFahrstrasse = true;
            e->FahrstrasseStellung = 1;
        }
        if (e->GleisKontaktNr != 0 && n % 2 == 0) {
            bild.SetContactState(e->GleisKontaktNr, 1);
        }
        // Every second loco display as if its train had been stopped on its route.
        e->ZugAngehalten = e->istLokAnzeige() && n % 2 == 0;
    }
    // The widget is grabbed without being shown, straight from the plan as changed above.
    TGleisbildWidget diagramm(bild);
    ok = diagramm.grab().save(out + QStringLiteral("plan.png")) && ok;
    ok = GleisKachelBild().save(out + QStringLiteral("tiles.png")) && ok;
    // Two train panels side by side: one with three functions, one with fourteen in automatic
    // operation, running a route, light and some functions on.
    TZug klein(&programm.bus, &programm.settings);
    klein.ZugName = QStringLiteral("V 100 1023");
    klein.Addr = 23;
    klein.MaxSpeed = 100;
    klein.ZugSichtbar = true;
    klein.PanelLeft = 10;
    klein.PanelTop = 10;
    for (int f : {1, 2, 4}) {
        klein.FunktionVorhanden[f] = true;
        klein.FunktionName[f] = QStringLiteral("Funktion %1").arg(f);
        klein.FunktionBild[f] = 2 * f - 1;
    }
    klein.Set_Speed(40);
    TZug gross(&programm.bus, &programm.settings);
    gross.ZugName = QStringLiteral("Baureihe 218 Dieselhydraulik");
    gross.Addr = 218;
    gross.Protokoll = 1;
    gross.Folgeadresse = {219, 220, 221};
    gross.MaxSpeed = 120;
    gross.ZugSichtbar = true;
    gross.PanelLeft = 200;
    gross.PanelTop = 10;
    for (int f = 1; f <= 14; ++f) {
        gross.FunktionVorhanden[f] = true;
        gross.FunktionBild[f] = 2 * f - 1;
    }
    gross.Set_Funk(2, true);
    gross.Set_Funk(13, true);
    gross.Set_Licht(true);
    gross.Set_Richtung(1);
    gross.Set_Speed(80);
    gross.ZugInAutomatic = true;
    // ZugInAutomatic is set before AutomaticAktivSetzen, and both come after the speed and
    // functions, so the panel below is built from the finished state.
    gross.AutomaticAktivSetzen(true);
    // Both panels are children of this 390x214 widget, placed by their PanelLeft and PanelTop at x
    // 10 and 200.
    QWidget flaeche;
    flaeche.resize(390, 214);
    {
        // The panels live only in this block and are destroyed at its end, while klein and gross
        // still exist.
        TZugPanel panelKlein(programm.settings, fenster.hauptfenster(), fenster.fahrzeuge().bilder, klein, &flaeche);
        TZugPanel panelGross(programm.settings, fenster.hauptfenster(), fenster.fahrzeuge().bilder, gross, &flaeche);
        ok = flaeche.grab().save(out + QStringLiteral("zugpanels.png")) && ok;
        // The three icon sets, off and on, side by side at four times their size.
        QImage icons(3 * 2 * 21 * 4, 3 * 21 * 4, QImage::Format_ARGB32);
        icons.fill(Qt::white);
        QPainter p(&icons);
        p.scale(4, 4);
        for (int set = 0; set <= 2; ++set) {
            for (int i = 0; i < 6; ++i) {
                // Indices i+1 take entries 1 to 6 of each list; entry 0 is not drawn.
                p.drawImage(QPoint(21 * i, 21 * set), FunktionBilderListe(set)[static_cast<size_t>(i + 1)]);
            }
        }
        p.end();
        ok = icons.save(out + QStringLiteral("funktionsicons.png")) && ok;
    }

    // The editor pictures use the fixture plan in the main window. DemoBilder then builds its own
    // program and windows over the demo copy, after the main form has ended.
    ok = EditorBilder(fenster, scheduler, mainForm, out) && ok;
    mainForm.endProgram();
    ok = DemoBilder(out) && ok;
    return ok ? 0 : 1;
}
