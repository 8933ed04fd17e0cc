/*
 * Tests TGleisbildEditor: switching sub-modes, opening and leaving, and inserting grid elements,
 * jump marks, crossings, loco displays and free-standing elements. Also covered are moves, contact
 * strokes, accessory numbers, colours, the turntable and closing the window. The Editor helper
 * builds its own editor over the fixture's plan and hands it a recording Umgebung, so every
 * request to the window appears as a string in call order. Undo and redo are checked by comparing
 * the plan-file lines and a sorted dump of links, jump marks and contact lists against snapshots.
 * A seeded random run checks after every step that no reference points at a removed element and
 * that each cell points back to its element.
 */
#include "diagram/DiagramFixture.h"
#include "diagram/GleisbildBefehle.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisbildZeichner.h"
#include "diagram/GleisplanDatei.h"
#include "diagram/TGleisbildBetrieb.h"
#include "program/TTrassolin.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// What the editor asks of the window, recorded.
struct Umgebung final : EditorUmgebung {
    // The window calls in the order they arrive, as short texts.
    QStringList rufe;
    // Returned by ZentraleVerbunden. Leaving the editor sends power-on only when it is true.
    bool verbunden = false;
    bool speichernGelingt = true;
    void StationenUndFahrstrassenSpeichern() override { rufe << "hs2+Fs4"; }
    bool GleisplanDateiSpeichern() override
    {
        rufe << "da2";
        return speichernGelingt;
    }
    void EditorSteuerung(bool editor) override { rufe << (editor ? "steuerung editor" : "steuerung betrieb"); }
    void StatusModus(const QString& text) override { rufe << text; }
    void ZugPanelsVerbergen() override { rufe << "panels weg"; }
    void ZugPanelsZeigen() override { rufe << "panels da"; }
    void ZugVerfolgungVerbergen() override { rufe << "verfolgung weg"; }
    void HaltestellenBaumFuellen() override { rufe << "baum"; }
    bool ZentraleVerbunden() const override { return verbunden; }
    void NachGleisplanAenderung(bool kontakteNeu) override { rufe << (kontakteNeu ? "danach kontakte" : "danach"); }
    QStringList ProgrammNamen() const override { return {}; }
};

struct Editor : DiagramFixture {
    Umgebung umgebung;
    // Declared after umgebung, because members are built in declaration order and the editor is
    // handed that object.
    TGleisbildEditor e{bus, scheduler, dialogs, programm->settings, bild(), haupt(), umgebung};
    GleisplanDatei datei{bus, dialogs, programm->settings, bild()};

    Editor()
    {
        // The top of the contact chooser. verbindungen also reads contacts 1..32.
        programm->settings.GleiskontaktAnzahl = 32;
        haupt().GleisbildModus = BildModus::Betrieb;
    }
    void oeffnen()
    {
        e.EditorStarten();
        scheduler.advance(2000);
    }
    // The pixel in the middle of cell (x, y).
    static QPoint mitte(int x, int y) { return ZellenPixel(x, y) + QPoint(10, 10); }
    // Sets the palette choice, then inserts at the middle of the cell.
    void einfuegen(int kind, int x, int y)
    {
        e.ElementAuswahl = kind;
        e.ElementEinfuegen(mitte(x, y));
    }
    // Every element's name, cell and neighbour names, the jump-mark table and the contact lists.
    QStringList verbindungen()
    {
        QStringList l;
        for (const auto& g : bild().Elemente()) {
            QString z = g->Name
                        + QStringLiteral(" %1/%2 k%3 m%4 f%5:")
                              .arg(g->PosX)
                              .arg(g->PosY)
                              .arg(g->GleisKontaktNr)
                              .arg(g->MagnetArtNr)
                              .arg(g->GleisFarbeAktuel);
            for (const TGleisBildElement* n : g->Nachbar) {
                z += u' ' + (n != nullptr ? n->Name : QStringLiteral("-"));
            }
            l << z;
        }
        for (int n = 1; n <= SprungmarkenAnzahl; ++n) {
            for (int ende = 1; ende <= 2; ++ende) {
                const TGleisBildElement* s = bild().Sprungmarke(n, ende);
                l << QStringLiteral("sprung %1/%2 ").arg(n).arg(ende) + (s != nullptr ? s->Name : QStringLiteral("-"));
            }
        }
        // Rebuilt first, so the lists match the elements' current contact numbers.
        bild().RebuildContactLists();
        for (int k = 1; k <= 32; ++k) {
            for (const TGleisBildElement* g : bild().Kontakte().kontakt(k)->Elemente) {
                l << QStringLiteral("kontakt %1 ").arg(k) + g->Name;
            }
        }
        l.sort();
        return l;
    }
};

} // namespace

// The Part's state table: each sub-mode key in each mode, with the status line it leaves.
TEST(GleisbildEditor, SubModeKeysInEveryMode)
{
    using S = TGleisbildEditor::SubModus;
    const std::pair<S, BildModus> tasten[] = {{S::Einfuegen, BildModus::Einfuegen},
                                              {S::Verschieben, BildModus::Verschieben},
                                              {S::KontaktNummern, BildModus::KontaktNummern},
                                              {S::MagnetArtNummern, BildModus::MagnetArtNummern},
                                              {S::GleisFarbe, BildModus::GleisFarbe}};
    // Each pair runs in a fresh editor: sub-mode vorher first, then key taste. The same key twice
    // returns to the base Editor mode, and any other key goes to its own mode.
    for (const auto& [vorher, vorherModus] : tasten) {
        for (const auto& [taste, tastenModus] : tasten) {
            Editor f;
            f.oeffnen();
            f.e.SubModusUmschalten(vorher);
            ASSERT_EQ(f.e.Modus(), vorherModus);
            // A choice is set only in insert mode, to check that any key clears it.
            f.e.ElementAuswahl = vorher == S::Einfuegen ? 21 : 0;
            f.e.SubModusUmschalten(taste);
            const BildModus erwartet = taste == vorher ? BildModus::Editor : tastenModus;
            EXPECT_EQ(f.e.Modus(), erwartet) << int(vorher) << " then " << int(taste);
            EXPECT_EQ(f.e.ElementAuswahl, 0) << "the choice lives only in mode 4";
            // The contact and accessory numbers are shown only in their own modes.
            EXPECT_EQ(f.bild().GleisKontaktNrAnzeigen, erwartet == BildModus::KontaktNummern);
            EXPECT_EQ(f.bild().MagnetArtNrAnzeigen, erwartet == BildModus::MagnetArtNummern);
        }
    }
    Editor f;
    f.oeffnen();
    f.e.SubModusUmschalten(S::Einfuegen);
    f.e.SubModusUmschalten(S::Verschieben);
    // Going from insert to move passes through the base mode, so three status texts appear in
    // turn.
    EXPECT_EQ(f.umgebung.rufe.mid(f.umgebung.rufe.size() - 3),
              QStringList({"Modus : GleisbildElement einfügen", "Modus : Gleisbildentwerfen",
                           "Modus : GleisbildElement verschieben"}));
}

// Opening waits 2000 ms after power off; leaving powers on only while connected.
TEST(GleisbildEditor, OpeningAndLeaving)
{
    for (const bool verbunden : {false, true}) {
        Editor f;
        f.umgebung.verbunden = verbunden;
        f.programm->settings.RasterAnzeigen = false;
        // A second start while the first is still waiting sends no second power-off.
        f.e.EditorStarten();
        f.e.EditorStarten();
        EXPECT_EQ(f.sent(Msg::WM_POWEROFF_SENDEN).size(), 1u) << "a second request while it waits does nothing";
        // At 1999 ms the editor is still closed, and one more millisecond opens it.
        f.scheduler.advance(1999);
        EXPECT_FALSE(f.e.Offen());
        f.scheduler.advance(1);
        ASSERT_TRUE(f.e.Offen());
        // Stations and routes are saved first, then the window switches to editor controls, hides
        // the panels and fills the station tree.
        EXPECT_EQ(f.umgebung.rufe, QStringList({"hs2+Fs4", "Modus : Gleisbildentwerfen", "verfolgung weg",
                                                "steuerung editor", "panels weg", "baum"}));
        // The grid is shown while editing, and leaving restores the setting it had before.
        EXPECT_TRUE(f.programm->settings.RasterAnzeigen);
        f.umgebung.rufe.clear();
        f.e.EditorBeenden();
        EXPECT_EQ(f.e.Modus(), BildModus::Betrieb);
        EXPECT_FALSE(f.programm->settings.RasterAnzeigen) << "the grid as before";
        // Power-on is sent only if the station is connected.
        EXPECT_EQ(f.sent(Msg::WM_POWERON_SENDEN).size(), verbunden ? 1u : 0u);
        EXPECT_EQ(f.umgebung.rufe, QStringList({"Modus : Betrieb", "panels da", "steuerung betrieb", "danach"}));
    }
}

TEST(GleisbildEditor, JumpMarksCrossingsAndDisplaysAsThePartSays)
{
    Editor f;
    f.oeffnen();
    // Marks 1, 2 and 4 exist, so the lowest free number is 3.
    for (const int n : {1, 2, 4}) {
        f.addJumpMark(2 * n, 1, n, 1);
        f.addJumpMark(2 * n + 1, 1, n, 2);
    }
    f.bild().RebuildGrid();
    EXPECT_EQ(f.e.FreieSprungmarke(), 3);
    // One insert places both ends of mark 3. End 1 takes the clicked cell, 10/5.
    f.einfuegen(SprungmarkeArt, 10, 5);
    ASSERT_NE(f.bild().Sprungmarke(3, 2), nullptr);
    EXPECT_EQ(f.bild().Sprungmarke(3, 1)->Name, "Element_Sprung_057_0010_0005");
    EXPECT_EQ(f.bild().Sprungmarke(3, 2)->Hint, "Sprungmarke 3 (2)");
    // Column 70 is refused with the message asking for two positions side by side.
    f.einfuegen(SprungmarkeArt, 70, 6);
    EXPECT_EQ(f.dialogs.informations.value(0), "Für eine Sprungmarke brauchen wir 2 Pos nebeneinander.! ") << "column 70";
    // Four more marks take numbers 5 to 8. After that FreieSprungmarke returns 0 and the next
    // insert is refused with the limit of 8.
    for (int y = 7; y <= 10; ++y) {
        f.einfuegen(SprungmarkeArt, 10, y);
    }
    EXPECT_EQ(f.e.FreieSprungmarke(), 0);
    f.einfuegen(SprungmarkeArt, 10, 11);
    EXPECT_EQ(f.dialogs.informations.value(1), "Max von 8 Sprungmarken erreicht ! ");

    f.dialogs.informations.clear();
    // Kind 80 needs the cell below it, and kind 81 the cell to its right. At 29/20 the right-hand
    // cell 30/20 is taken, and at 30/20 the cell itself is taken, which gives the message without
    // a reason.
    f.einfuegen(80, 20, 40);
    f.add(21, 30, 20);
    f.bild().RebuildGrid();
    f.einfuegen(81, 29, 20);
    f.einfuegen(81, 30, 20);
    EXPECT_EQ(f.dialogs.informations,
              QStringList({"2-Gleisiger Bahnübergang kann nicht erstellt werden. ! \r Das Feld drunter muß auch leer sein  ",
                           "2-Gleisiger Bahnübergang kann nicht erstellt werden. ! \r Das Feld Rechts muß auch leer sein  ",
                           "2-Gleisiger Bahnübergang kann nicht erstellt werden. ! "}));
    // Kind 80 at 20/30 puts its lower half, kind 50, at 20/31.
    f.einfuegen(80, 20, 30);
    ASSERT_NE(f.bild().Zelle(20, 31), nullptr);
    EXPECT_EQ(f.bild().Zelle(20, 31)->GleisBildNr, 50);
    EXPECT_EQ(f.e.ElementAuswahl, 0) << "a crossing clears the choice";

    // With no choice, an insert opens the loco-display menu for the cell, and its text names the
    // position.
    f.e.ElementEinfuegen(f.mitte(12, 7));
    EXPECT_EQ(f.e.LokAnzeigeMenueText(), "Lokanzeiger einfugen Pos :12/7");
    f.add(21, 17, 7);
    f.bild().RebuildGrid();
    // Variant 1 needs columns 12 to 17, and 17/7 is taken. Variant 0 fits, and cell 15/7 becomes
    // part of the display.
    f.e.LokAnzeigeEinfuegen(1);
    EXPECT_EQ(f.dialogs.confirmations, QStringList({"Einfugen nicht möglich!!"})) << "variant 1 needs columns 12..17";
    f.e.ElementEinfuegen(f.mitte(12, 7));
    f.e.LokAnzeigeEinfuegen(0);
    ASSERT_NE(f.bild().Zelle(15, 7), nullptr);
    EXPECT_TRUE(f.bild().Zelle(15, 7)->istLokAnzeige());
}

// The choosers' limits: the up key reaches the count, a typed number must stay below it and a
// refused one leaves the number in effect.
TEST(GleisbildEditor, ChooserLimits)
{
    Editor f;
    for (int i = 0; i < 40; ++i) {
        // The up key stops at GleiskontaktAnzahl, 32.
        f.e.KontaktNrHoch();
    }
    EXPECT_EQ(f.e.GewaehlteKontaktNr, 32);
    // A typed number must be below the count. 32 is refused, and the number in effect stays.
    EXPECT_FALSE(f.e.KontaktNrEingeben(32));
    EXPECT_EQ(f.e.GewaehlteKontaktNr, 32);
    EXPECT_TRUE(f.e.KontaktNrEingeben(31));
    for (int i = 0; i < 40; ++i) {
        f.e.KontaktNrRunter();
    }
    EXPECT_EQ(f.e.GewaehlteKontaktNr, 0);
}

// Only colours changed: leaving does not ask to save. A move relinks the neighbours.
TEST(GleisbildEditor, ColoursDoNotAskAndAMoveRelinks)
{
    Editor f;
    // a and b touch. The third element stands at 9/5, with 7 and 8 free.
    TGleisBildElement* a = f.add(21, 5, 5);
    TGleisBildElement* b = f.add(21, 6, 5);
    f.add(21, 9, 5);
    f.bild().RebuildGrid();
    f.oeffnen();
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::GleisFarbe);
    f.e.GewaehlteGleisFarbe = 18;
    f.e.ElementKlick(*a);
    EXPECT_EQ(a->GleisFarbeAktuel, 18);
    // A colour change alone does not count as a plan change, so leaving asks no question and
    // empties the stack.
    f.e.EditorBeenden();
    EXPECT_TRUE(f.dialogs.questions.isEmpty());

    f.oeffnen();
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Verschieben);
    f.e.ElementKlick(*b);
    // b moves to 8/5. a loses its east link, and b and the element at 9/5 link to each other both
    // ways.
    f.e.ZiehenNach(ZellenPixel(8, 5));
    f.e.MausLos();
    EXPECT_EQ(b->PosX, 8);
    EXPECT_EQ(a->nachbarIn(Seite::O), nullptr) << "the old neighbour lets go";
    EXPECT_EQ(b->nachbarIn(Seite::O), f.bild().Zelle(9, 5));
    EXPECT_EQ(f.bild().Zelle(9, 5)->nachbarIn(Seite::W), b);
    EXPECT_TRUE(f.bild().GleisplanGeaendert) << "a move is a change of the plan";
    // Only the move is on the stack, because leaving emptied it.
    ASSERT_EQ(f.e.undoStack().count(), 1);
    EXPECT_EQ(f.e.undoStack().undoText(), "Element verschieben");
}

// Every kind of edit, undone to the start and redone to the end.
TEST(GleisbildEditor, UndoAndRedoEveryKindOfEdit)
{
    Editor f;
    f.add(21, 3, 3, 0, 4);
    f.add(21, 4, 3);
    f.bild().RebuildGrid();
    f.oeffnen();
    const QStringList start = f.datei.PlanLines();
    const QStringList startVerbindungen = f.verbindungen();

    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    f.einfuegen(62, 5, 3);
    f.einfuegen(SprungmarkeArt, 6, 3);
    f.einfuegen(81, 10, 3);
    // Pressing the insert key again returns to the base mode, where an insert without a choice
    // goes to the loco-display menu, as in the jump-mark test.
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    f.e.ElementEinfuegen(f.mitte(3, 8));
    f.e.LokAnzeigeEinfuegen(1);
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Verschieben);
    // Moves the kind 62 element inserted at 5/3 down to 5/4.
    f.e.ElementKlick(*f.bild().Zelle(5, 3));
    f.e.ZiehenNach(ZellenPixel(5, 4));
    f.e.MausLos();
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::KontaktNummern);
    f.e.GewaehlteKontaktNr = 7;
    // A press, two mouse-overs and a release set contact 7 on three elements as one command.
    f.e.ElementKlick(*f.bild().Zelle(3, 3));
    f.e.MausUeber(*f.bild().Zelle(4, 3));
    f.e.MausUeber(*f.bild().Zelle(5, 4));
    f.e.MausLos();
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::MagnetArtNummern);
    f.e.GewaehlteMagnetArtNr = 12;
    f.e.ElementKlick(*f.bild().Zelle(5, 4));
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::GleisFarbe);
    f.e.GewaehlteGleisFarbe = 27;
    f.e.ElementKlick(*f.bild().Zelle(4, 3));
    const QStringList ende = f.datei.PlanLines();
    const QStringList endeVerbindungen = f.verbindungen();
    ASSERT_NE(ende, start);
    QStringList texte;
    for (int i = 0; i < f.e.undoStack().count(); ++i) {
        texte << f.e.undoStack().text(i);
    }
    EXPECT_EQ(texte, QStringList({"Element einfügen", "Sprungmarke einfügen", "Bahnübergang einfügen",
                                  "Lokanzeiger einfügen", "Element verschieben", "Gleiskontaktnummer ändern",
                                  "MagnetArtikelnummer ändern", "Gleisfarbe ändern"}))
        << "a stroke over three elements is one command";

    // Undoing everything must restore both the file lines and the links. Redoing everything must
    // give back the end state.
    while (f.e.undoStack().canUndo()) {
        f.e.undoStack().undo();
    }
    EXPECT_EQ(f.datei.PlanLines(), start);
    EXPECT_EQ(f.verbindungen(), startVerbindungen);
    while (f.e.undoStack().canRedo()) {
        f.e.undoStack().redo();
    }
    EXPECT_EQ(f.datei.PlanLines(), ende);
    EXPECT_EQ(f.verbindungen(), endeVerbindungen);
    // Answers No to the save question. Leaving still empties the undo stack.
    f.dialogs.yesNoAnswers = {false};
    f.e.EditorBeenden();
    EXPECT_EQ(f.e.undoStack().count(), 0) << "leaving empties the stack";
}

// Text fields, switch panels and sound buttons: inserted at the pixel, dragged freely in mode 3,
// picked up in mode 4; every step undone to the start and redone to the end.
TEST(GleisbildEditor, FreeStandingElementsInsertMoveAndUndo)
{
    Editor f;
    f.oeffnen();
    const QStringList start = f.datei.PlanLines();
    // The first text is refused with the message to change the name, and that refusal clears the
    // choice. The second text is taken.
    f.dialogs.textAnswers = {QString("Neues Tekstfeld"), QString("Bahnhof Nord")};
    f.e.ElementAuswahl = TGleisbildEditor::TextFeld;
    f.e.HintergrundKlick({300, 200});
    EXPECT_EQ(f.dialogs.informations, QStringList({"Bitte erst den namen ändern !"}));
    EXPECT_TRUE(f.bild().TextElemente().empty());
    EXPECT_EQ(f.e.ElementAuswahl, 0) << "the choice is cleared";
    f.e.ElementAuswahl = TGleisbildEditor::TextFeld;
    f.e.HintergrundKlick({300, 200});
    for (const int art : {TGleisbildEditor::Taster, TGleisbildEditor::SoundTaste}) {
        f.e.ElementAuswahl = art;
        // A push button at (100, 100) and a sound button at (100, 150).
        f.e.HintergrundKlick({100, art == TGleisbildEditor::Taster ? 100 : 150});
    }
    ASSERT_EQ(f.bild().TextElemente().size(), 1u);
    ASSERT_EQ(f.bild().SchalterElemente().size(), 1u);
    ASSERT_EQ(f.bild().SoundSchalterElemente().size(), 1u);
    TTextElement& text = *f.bild().TextElemente().front();
    EXPECT_EQ(QPoint(text.Left, text.Top), QPoint(300, 200)) << "not snapped to the grid";
    EXPECT_EQ(f.bild().SchalterElemente().front()->TasterSchalter, TSchalterElement::Taster);

    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Verschieben);
    // Grabbed 5 px right of and below the text's corner. Only the last mouse position counts, so
    // (412, 263) puts it at (407, 258).
    f.e.FreiesElementKlick(GleisbildTreffer(f.bild(), {305, 205}), {305, 205});
    f.e.MausBewegt(nullptr, {350, 240});
    f.e.MausBewegt(nullptr, {412, 263});
    f.e.MausLos();
    EXPECT_EQ(QPoint(text.Left, text.Top), QPoint(407, 258)) << "the text keeps where it was grabbed";
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    // In insert mode a click on the sound button takes its kind as the palette choice.
    f.e.FreiesElementKlick(GleisbildTreffer(f.bild(), {105, 152}), {105, 152});
    EXPECT_EQ(f.e.ElementAuswahl, TGleisbildEditor::SoundTaste) << "a plan's sound button is picked up";
    const QStringList ende = f.datei.PlanLines();
    // Three inserts and one move.
    EXPECT_EQ(f.e.undoStack().count(), 4);
    EXPECT_EQ(f.e.undoStack().undoText(), "Element verschieben");

    while (f.e.undoStack().canUndo()) {
        f.e.undoStack().undo();
    }
    EXPECT_EQ(f.datei.PlanLines(), start);
    while (f.e.undoStack().canRedo()) {
        f.e.undoStack().redo();
    }
    EXPECT_EQ(f.datei.PlanLines(), ende);
    EXPECT_EQ(f.bild().SchalterElemente().front()->Name, "SchalterElement1") << "redone under its first name";
    // Clearing the plan also empties the undo stack.
    f.bild().ClearPlan(); // the plan reader's first step
    EXPECT_EQ(f.e.undoStack().count(), 0) << "a plan read anew empties the stack";
}

// A background click in modes 2, 4 and 8 first closes the open panels; only then does it insert.
// The loco display's menu entry opens the choice, a variant closes it.
TEST(GleisbildEditor, BackgroundClickClosesPanelsBeforeInserting)
{
    Editor f;
    f.oeffnen();
    std::vector<QPoint> menues;
    // Records where the loco-display menu is asked for.
    QObject::connect(&f.e, &TGleisbildEditor::lokAnzeigeMenue, [&menues](QPoint p) { menues.push_back(p); });
    // In the base mode a background click asks for the menu at that point.
    f.e.HintergrundKlick(f.mitte(12, 7));
    ASSERT_EQ(menues.size(), 1u);
    f.e.LokAnzeigeAuswahlZeigen();
    EXPECT_TRUE(f.e.LokAnzeigeAuswahlOffen);
    EXPECT_EQ(f.e.LokAnzeigeAuswahlText(), "LoK Anzeiger an Pos : 12/7");
    // With the choice open, a click only closes it and asks for no menu.
    f.e.HintergrundKlick(f.mitte(20, 20));
    EXPECT_FALSE(f.e.LokAnzeigeAuswahlOffen) << "the click only closed the choice";
    EXPECT_EQ(menues.size(), 1u);

    // Entering colour mode opens the colour panel. A background click closes it, and pressing the
    // key twice (leave, enter) opens it again.
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::GleisFarbe);
    EXPECT_TRUE(f.e.FarbPanelOffen);
    f.e.HintergrundKlick(f.mitte(20, 20));
    EXPECT_FALSE(f.e.FarbPanelOffen);
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::GleisFarbe);
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::GleisFarbe);
    EXPECT_TRUE(f.e.FarbPanelOffen) << "the key shows it again";

    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Verschieben);
    f.e.ElementAuswahl = 21;
    // The move mode inserts nothing, even with a choice set.
    f.e.HintergrundKlick(f.mitte(20, 20));
    EXPECT_EQ(f.bild().Zelle(20, 20), nullptr) << "mode 3 inserts nothing";
}

// The crossing preview follows the mouse cell by cell in mode 4 and says when it would be refused.
TEST(GleisbildEditor, CrossingPreviewFollowsTheMouse)
{
    Editor f;
    // This element sits in the cell below 10/10, so a crossing there would be refused.
    f.add(21, 10, 11);
    f.bild().RebuildGrid();
    f.oeffnen();
    int neu = 0;
    QObject::connect(&f.bild(), &TGleisBild::allesNeuZeichnen, [&neu] { ++neu; });
    // No preview cell while nothing is chosen.
    f.e.MausSchwebt(f.mitte(10, 10));
    EXPECT_FALSE(f.e.VorschauZelle()) << "nothing chosen";
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    f.e.PaletteWaehlen(80);
    neu = 0;
    f.e.MausSchwebt(f.mitte(10, 10));
    // The second position is in the same cell, so the diagram is redrawn only once.
    f.e.MausSchwebt(f.mitte(10, 10) + QPoint(3, 3));
    EXPECT_EQ(f.e.VorschauZelle(), QPoint(10, 10));
    EXPECT_EQ(neu, 1) << "redrawn only when the cell changes";
    EXPECT_TRUE(f.e.VorschauBelegt()) << "the cell below is taken";
    f.e.MausSchwebt(f.mitte(12, 10));
    EXPECT_FALSE(f.e.VorschauBelegt());
    // Inserting removes the preview and places the lower half at 12/11.
    f.e.HintergrundKlick(f.mitte(12, 10));
    EXPECT_FALSE(f.e.VorschauZelle()) << "inserting takes the frame away";
    EXPECT_EQ(f.bild().Zelle(12, 11)->GleisBildNr, 50);
}

// The turntable: its delete key asks, "Abbrechen" keeps it, "OK" takes it off (undoable); in
// mode 3 it follows the mouse.
TEST(GleisbildEditor, TurntableDragAndDelete)
{
    Editor f;
    TDrehscheibeElement& d = f.bild().Drehscheibe();
    d.Visible = d.Platziert = true;
    d.Left = 400;
    d.Top = 300;
    f.oeffnen();
    // The delete key's centre, moved to the turntable's top-left corner.
    const QPoint taste = QPoint(400, 300) + DrehscheibeLoeschTaste().center();
    f.e.FreiesElementKlick(GleisbildTreffer(f.bild(), taste), taste);
    EXPECT_TRUE(f.e.DrehscheibeLoeschenFrage);
    // Abbrechen keeps the turntable and puts no command on the stack.
    f.e.DrehscheibeLoeschen(false);
    EXPECT_TRUE(d.Platziert);
    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Verschieben);
    // Grabbed 10 px inside its corner. Dragging to (510, 330) keeps that offset, so the corner
    // ends at (500, 320).
    f.e.FreiesElementKlick(GleisbildTreffer(f.bild(), {410, 310}), {410, 310});
    f.e.MausBewegt(nullptr, {510, 330});
    f.e.MausLos();
    EXPECT_EQ(QPoint(d.Left, d.Top), QPoint(500, 320));
    const QPoint taste2 = QPoint(500, 320) + DrehscheibeLoeschTaste().center();
    f.e.FreiesElementKlick(GleisbildTreffer(f.bild(), taste2), taste2);
    f.e.DrehscheibeLoeschen(true);
    EXPECT_FALSE(d.Platziert);
    EXPECT_FALSE(d.Visible);
    // The first undo brings back the deleted turntable, the second takes back the move.
    f.e.undoStack().undo();
    EXPECT_TRUE(d.Platziert);
    f.e.undoStack().undo();
    EXPECT_EQ(QPoint(d.Left, d.Top), QPoint(400, 300));
}

// The ECoS-protocol stations' accessory list: an entry sets the number and the name the clicked
// element's hint takes; an address beyond the table is refused.
TEST(GleisbildEditor, AccessoryFromTheStationsList)
{
    // The station types with the prefix each one puts in front of the hint.
    const std::pair<int, QString> typen[] = {{5, "CS1 : "}, {7, "EC1 : "}, {8, "EC2 : "}};
    for (const auto& [typ, vorne] : typen) {
        Editor f;
        f.programm->settings.ZentraleTyp = typ;
        f.programm->settings.MagnetArtikelAnzahl = 80;
        TGleisBildElement* weiche = f.add(62, 4, 4);
        f.bild().RebuildGrid();
        f.oeffnen();
        f.e.SubModusUmschalten(TGleisbildEditor::SubModus::MagnetArtNummern);
        // 81 is above the count of 80. It is refused with one message, and the chooser stays at 0.
        f.e.MagnetArtikelAusListe(81, "zu weit");
        EXPECT_EQ(f.dialogs.informations.size(), 1u);
        EXPECT_EQ(f.e.GewaehlteMagnetArtNr, 0);
        f.e.MagnetArtikelAusListe(17, "Weiche Nord");
        // The click sets the chosen address and a hint made of the type's prefix and the entry's
        // name. One undo takes back both.
        f.e.ElementKlick(*weiche);
        EXPECT_EQ(weiche->MagnetArtNr, 17);
        EXPECT_EQ(weiche->Hint, vorne + "Weiche Nord");
        f.e.undoStack().undo();
        EXPECT_EQ(weiche->MagnetArtNr, 0);
        EXPECT_NE(weiche->Hint, vorne + "Weiche Nord");
    }
}

// Closing the main window while editing: No keeps it open; No to saving says the plan must not
// be written on the way out.
TEST(GleisbildEditor, ClosingTheWindowWhileEditing)
{
    using S = TGleisbildEditor::Schliessen;
    const struct {
        bool geaendert;
        std::deque<bool> antworten;
        S ergebnis;
        int geschrieben;
    } faelle[] = {{true, {false}, S::Nein, 0},
                  {false, {true}, S::Ja, 0},
                  {true, {true, false}, S::JaOhneGleisplan, 0},
                  {true, {true, true}, S::Ja, 1}};
    for (const auto& fall : faelle) {
        Editor f;
        f.oeffnen();
        f.bild().GleisplanGeaendert = fall.geaendert;
        f.dialogs.yesNoAnswers = fall.antworten;
        f.umgebung.rufe.clear();
        EXPECT_EQ(f.e.FensterSchliessen(), fall.ergebnis);
        EXPECT_EQ(f.umgebung.rufe.count("da2"), fall.geschrieben);
        // The save question is asked second, and only for a changed plan. value(1) gives an empty
        // string when there is no such question.
        EXPECT_EQ(f.dialogs.questions.value(1),
                  fall.geaendert && fall.antworten.size() > 1 ? "Gleisplan würde geändert. Speichern ?" : QString());
    }
}

// A seeded random run of edits, undos and redos keeps the plan whole.
TEST(GleisbildEditor, RandomEditsUndosAndRedosKeepThePlanWhole)
{
    Editor f;
    f.oeffnen();
    // A fixed seed, so a failing step repeats on every run.
    QRandomGenerator zufall(20261214);
    const int arten[] = {21, 22, 35, 62, 63, 60, 55, SprungmarkeArt, 80, 81};
    for (int schritt = 0; schritt < 400; ++schritt) {
        // bounded(a, b) excludes b, so cells fall in columns 1..11 and rows 1..9.
        const int x = zufall.bounded(1, 12);
        const int y = zufall.bounded(1, 10);
        // Cases 0 and 1 insert, 2 moves, 3 undoes, 4 redoes and 5 sets a contact. Inserts are
        // therefore twice as likely as each of the others.
        switch (zufall.bounded(6)) {
        case 0:
        case 1:
            f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
            // The insert key toggles, so if the first press left insert mode, a second press
            // enters it.
            if (f.e.Modus() != BildModus::Einfuegen) {
                f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
            }
            f.einfuegen(arten[zufall.bounded(10)], x, y);
            break;
        case 2:
            if (TGleisBildElement* e = f.bild().Zelle(x, y)) {
                if (f.e.Modus() != BildModus::Verschieben) {
                    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::Verschieben);
                }
                f.e.ElementKlick(*e);
                f.e.ZiehenNach(ZellenPixel(zufall.bounded(1, 12), zufall.bounded(1, 10)));
                f.e.MausLos();
            }
            break;
        case 3:
            f.e.undoStack().undo();
            break;
        case 4:
            f.e.undoStack().redo();
            break;
        default:
            if (TGleisBildElement* e = f.bild().Zelle(x, y)) {
                if (f.e.Modus() != BildModus::KontaktNummern) {
                    f.e.SubModusUmschalten(TGleisbildEditor::SubModus::KontaktNummern);
                }
                f.e.GewaehlteKontaktNr = zufall.bounded(1, 30);
                f.e.ElementKlick(*e);
                f.e.MausLos();
            }
            break;
        }
        ASSERT_TRUE(DanglingReferences(f.bild()).isEmpty())
            << "step " << schritt << ": " << DanglingReferences(f.bild()).join(", ").toStdString();
        // Every cell an element spans in its row must point back to that element.
        for (const auto& e : f.bild().Elemente()) {
            for (int i = 0; i < e->Zellen(); ++i) {
                ASSERT_EQ(f.bild().Zelle(e->PosX + i, e->PosY), e.get())
                    << "step " << schritt << ": " << e->Name.toStdString();
            }
        }
        // Each filled jump-mark entry must be an element that carries that number.
        for (int n = 1; n <= SprungmarkenAnzahl; ++n) {
            for (int ende = 1; ende <= 2; ++ende) {
                if (const TGleisBildElement* s = f.bild().Sprungmarke(n, ende)) {
                    ASSERT_EQ(s->SprungmarkeNr, n);
                }
            }
        }
    }
    EXPECT_GT(f.e.undoStack().count(), 50) << "the run made edits";
    EXPECT_GT(f.bild().Elemente().size(), 10u);
}

// The main window's own editor: opened, clicked through the plan's run-mode controller in mode
// 5, left with the window back in its run state.
TEST(GleisbildEditor, MainWindowsEditorTakesThePlansClicks)
{
    DiagramFixture f;
    TTrassolin& haupt = f.haupt();
    haupt.GleisbildModus = BildModus::Betrieb;
    // The main window starts in its run state, and opening the editor moves it to the editor
    // state.
    haupt.setSteuerzustand(TTrassolin::Steuerzustand::Betrieb);
    TGleisBildElement* gleis = f.add(21, 4, 4);
    TGleisBildElement* anzeige = f.addDisplay(10, 10, KeineHaltestelle, 0);
    f.bild().RebuildGrid();
    TGleisbildEditor& e = haupt.editor();
    e.EditorStarten();
    f.scheduler.advance(2000);
    EXPECT_EQ(haupt.steuerzustand(), TTrassolin::Steuerzustand::Editor);
    EXPECT_TRUE(haupt.ZugPanelsVerborgen);
    EXPECT_EQ(haupt.statusPanel(TTrassolin::StatusFeld::Modus), "Modus : Gleisbildentwerfen");
    e.SubModusUmschalten(TGleisbildEditor::SubModus::KontaktNummern);
    e.GewaehlteKontaktNr = 9;
    // In contact mode the click from the run-mode controller sets the chosen contact, and the
    // release ends the stroke.
    haupt.betrieb().ElementKlick(*gleis, Qt::LeftButton, {});
    EXPECT_EQ(gleis->GleisKontaktNr, 9);
    haupt.betrieb().MausLos();
    // In the editor a signal key takes the contact like its display does and sends no accessory
    // command.
    haupt.betrieb().SignalTasteKlick(*anzeige, true);
    EXPECT_EQ(anzeige->GleisKontaktNr, 9) << "a signal key is part of its display in the editor";
    EXPECT_TRUE(f.sent(Msg::WM_MAG).empty());
    f.dialogs.yesNoAnswers = {false};
    e.EditorBeenden();
    EXPECT_EQ(f.dialogs.questions, QStringList({"Gleisplan wurde geändert, Speichern?"}));
    EXPECT_EQ(haupt.steuerzustand(), TTrassolin::Steuerzustand::Betrieb);
    EXPECT_EQ(haupt.GleisbildModus, BildModus::Betrieb);
    EXPECT_FALSE(haupt.ZugPanelsVerborgen);
    // Leaving rebuilds the lists, so contact 9 now holds the track and the display.
    EXPECT_EQ(f.bild().Kontakte().kontakt(9)->Elemente.size(), 2u) << "the contact lists are rebuilt on leaving";
}

// The sound box in the editor: opened by a click, it shows the button's file; "&Ok" without a
// new file keeps the old one; a chosen file and "Löschen" are commands undone to the start.
TEST(GleisbildEditor, SoundBoxInTheEditor)
{
    DiagramFixture f;
    TTrassolin& haupt = f.haupt();
    haupt.GleisbildModus = BildModus::Betrieb;
    for (int i = 0; i < 2; ++i) {
        TSoundSchalterElement* s = f.bild().CreateSoundSchalterElement();
        s->Left = 100 + 50 * i;
        s->Top = 100;
        s->SoundDatei = QStringLiteral("pfiff%1.wav").arg(i);
    }
    TGleisbildEditor& e = haupt.editor();
    e.EditorStarten();
    f.scheduler.advance(2000);
    GleisplanDatei datei(f.bus, f.dialogs, f.programm->settings, f.bild());
    const QStringList start = datei.PlanLines();
    TGleisbildBetrieb& betrieb = haupt.betrieb();
    // Finds what lies under the pixel, then clicks it.
    const auto oeffnen = [&](QPoint p) { betrieb.FreiesElementKlick(GleisbildTreffer(f.bild(), p), p); };
    oeffnen({105, 105});
    ASSERT_TRUE(betrieb.Sound.sichtbar);
    EXPECT_EQ(betrieb.Sound.datei, "pfiff0.wav");
    EXPECT_TRUE(betrieb.Sound.loeschenEnabled);
    EXPECT_FALSE(betrieb.Sound.okEnabled);
    // Ok with no new file keeps the old one and puts nothing on the stack.
    betrieb.SoundOk();
    EXPECT_EQ(f.bild().SoundSchalterElemente()[0]->SoundDatei, "pfiff0.wav");
    EXPECT_EQ(e.undoStack().count(), 0) << "nothing changed";

    // A sound file under the project's sound folder, offered as the file dialog's answer. The
    // button keeps only the file name.
    QDir().mkpath(f.path("Projekte/sound"));
    f.write("Projekte/sound/glocke.wav", "RIFF");
    f.dialogs.fileAnswers = {f.path("Projekte/sound/glocke.wav")};
    oeffnen({105, 105});
    betrieb.SoundDateiWaehlen();
    betrieb.SoundOk();
    EXPECT_EQ(f.bild().SoundSchalterElemente()[0]->SoundDatei, "glocke.wav");
    oeffnen({105, 105});
    f.dialogs.yesNoAnswers = {true};
    // Delete with Yes leaves one button. Two undos take back the delete and the file change,
    // giving the start lines again.
    betrieb.SoundLoeschen();
    EXPECT_EQ(f.dialogs.questions.last(), "SoundSchalter Löschen ?");
    ASSERT_EQ(f.bild().SoundSchalterElemente().size(), 1u);
    EXPECT_EQ(e.undoStack().undoText(), "SoundSchalter löschen");
    e.undoStack().undo();
    e.undoStack().undo();
    EXPECT_EQ(datei.PlanLines(), start) << "the first button back in its place with its file";
    oeffnen({105, 105});
    ASSERT_TRUE(betrieb.Sound.sichtbar);
    // Every question without a queued answer is answered No, so the save question declines.
    f.dialogs.defaultAnswer = false; // the changed plan is not saved
    e.EditorBeenden();
    EXPECT_FALSE(betrieb.Sound.sichtbar) << "leaving the editor closes its sound box";
}
