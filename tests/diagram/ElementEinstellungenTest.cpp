/*
 * Tests the element settings panel that the main window's editor opens when an element is clicked,
 * together with the text box and the switch box for free-standing elements. The Einstellungen
 * helper opens the editor the way the window does, and every click goes through the run-mode
 * controller, which passes it on to the editor. Each edit is checked on the element and on the
 * panel state, and often on the list of messages shown. Undo is checked by comparing the plan-file
 * lines taken before the edits with those after everything is undone, which shows that each field
 * change, assignment and delete is a complete command.
 */
#include "diagram/DiagramFixture.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisbildZeichner.h"
#include "diagram/GleisplanDatei.h"
#include "program/TTrassolin.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// The main window's editor open in mode 2 over a small plan.
struct Einstellungen : DiagramFixture {
    TGleisbildEditor& editor() { return haupt().editor(); }
    TElementEinstellungen& panel() { return editor().einstellungen(); }
    const TElementEinstellungen::Zustand& z() { return panel().zustand(); }
    // Opening asks the window to power the track off, and the editor is open only after 2000 ms,
    // so the scheduler is advanced that far. The count of 96 is the cap that the field-rule
    // messages quote.
    void oeffnen()
    {
        haupt().GleisbildModus = BildModus::Betrieb;
        programm->settings.MagnetArtikelAnzahl = 96;
        bild().RebuildGrid();
        editor().EditorStarten();
        scheduler.advance(2000);
    }
    // A left click with no modifiers, as the plan window would deliver it.
    void klick(TGleisBildElement& e) { haupt().betrieb().ElementKlick(e, Qt::LeftButton, {}); }
    // Writes the plan as file lines. Two snapshots compare equal only when every element and every
    // value matches.
    QStringList planZeilen() { return GleisplanDatei(bus, dialogs, programm->settings, bild()).PlanLines(); }
};

} // namespace

// Which fields the panel shows, by the element's category, and the exit-signal mode.
TEST(ElementEinstellungen, FieldsByCategory)
{
    Einstellungen f;
    // For each kind: whether the accessory and direction fields show, whether the program field
    // shows, and whether the jump-mark caption shows. The contact field is expected for all of
    // them.
    const struct {
        int kind;
        bool magnet;
        bool programm;
        bool sprungmarke;
    } faelle[] = {{21, false, false, false}, {50, false, false, false}, {62, true, false, false},
                  {1, true, false, false},   {55, true, false, false},  {58, true, false, false},
                  {49, true, false, false},  {16, false, true, false},  {SprungmarkeArt, false, false, true}};
    std::vector<TGleisBildElement*> elemente;
    int x = 2;
    for (const auto& fall : faelle) {
        // Elements stand three columns apart in row 2, each with address 7 and contact 9. The jump
        // mark gets number 3, end 2.
        elemente.push_back(fall.kind == SprungmarkeArt ? f.addJumpMark(x, 2, 3, 2) : f.add(fall.kind, x, 2, 7, 9));
        x += 3;
    }
    // The jump mark's contact is set to 0, yet its contact field still shows.
    elemente.back()->SetGleisKontaktNr(0);
    // A display of kind 101 with no station and contact 5. addDisplay gives it exit signals 11 and
    // 12.
    TGleisBildElement* anzeige = f.addDisplay(2, 10, KeineHaltestelle, 5, 101);
    f.oeffnen();
    for (size_t i = 0; i < std::size(faelle); ++i) {
        f.klick(*elemente[i]);
        ASSERT_TRUE(f.z().offen) << faelle[i].kind;
        EXPECT_TRUE(f.z().kontaktSichtbar) << faelle[i].kind;
        EXPECT_EQ(f.z().magnetSichtbar, faelle[i].magnet) << faelle[i].kind;
        EXPECT_EQ(f.z().richtungSichtbar, faelle[i].magnet) << faelle[i].kind;
        EXPECT_EQ(f.z().programmSichtbar, faelle[i].programm) << faelle[i].kind;
        EXPECT_EQ(f.z().sprungmarke, faelle[i].sprungmarke ? "Sprungmarke 3 - 2" : "") << faelle[i].kind;
        EXPECT_EQ(f.z().groesse, QSize(170, 90));
    }
    // The panel opens 20 px right of and 10 px below the clicked element's top-left corner, here
    // the jump mark that was clicked last.
    EXPECT_EQ(f.z().pos, elemente.back()->rect.topLeft() + QPoint(20, 10));

    // A signal key of the display opens the panel in exit-signal mode. With false it shows the
    // address of the second signal, 12, and hides the contact field and the delete key.
    f.haupt().betrieb().SignalTasteKlick(*anzeige, false);
    EXPECT_FALSE(f.z().kontaktSichtbar);
    EXPECT_EQ(f.z().magnet, "12") << "the right signal's accessory";
    EXPECT_EQ(f.z().richtungText, "Signalanzeige tauschen ");
    EXPECT_FALSE(f.z().loeschenSichtbar);
    f.panel().Loeschen();
    EXPECT_TRUE(f.dialogs.questions.isEmpty()) << "exit-signal mode deletes nothing";
    f.klick(*anzeige);
    EXPECT_FALSE(f.z().offen) << "a click on the display's middle closes the panels";

    // Station type 8 adds the accessory list beside the fields and widens the panel to 500 x 500.
    f.programm->settings.ZentraleTyp = 8;
    f.klick(*elemente[2]);
    EXPECT_TRUE(f.z().liste);
    EXPECT_EQ(f.z().groesse, QSize(500, 500)) << "the ECoS accessory list beside the fields";
    // Cell 40/30 is empty, so this click only closes the panel.
    f.editor().HintergrundKlick(ZellenPixel(40, 30));
    EXPECT_FALSE(f.z().offen) << "a background click closes the panel";
    EXPECT_TRUE(f.bild().Zelle(40, 30) == nullptr) << "and inserts nothing";
}

// The field rules: the caps and their messages, the crossing partner, and one command per field.
TEST(ElementEinstellungen, FieldRulesAndTheirUndo)
{
    Einstellungen f;
    TGleisBildElement* weiche = f.add(62, 4, 4);
    // The two halves of a crossing, one above the other, with contacts 3 and 4.
    TGleisBildElement* oben = f.add(49, 8, 4, 0, 3);
    TGleisBildElement* unten = f.add(50, 8, 5, 0, 4);
    TGleisBildElement* bue = f.add(13, 12, 4);
    f.oeffnen();
    const QStringList start = f.planZeilen();

    f.klick(*weiche);
    // Each keystroke passes the field's whole text. "97" is over the cap of 96, so it is set to
    // 96, the field shows 96 and the first message appears.
    f.panel().MagnetArtNrGeaendert("9");
    f.panel().MagnetArtNrGeaendert("97");
    EXPECT_EQ(weiche->MagnetArtNr, 96);
    EXPECT_EQ(f.z().magnet, "96");
    // Leaving the field ends its command, so the contact entry after it starts a new one.
    f.panel().FeldVerlassen();
    // 600 is over the contact cap and is set to 512, with the second message.
    f.panel().KontaktNrGeaendert("600");
    EXPECT_EQ(weiche->GleisKontaktNr, 512);
    EXPECT_EQ(f.z().kontakt, "512");
    EXPECT_TRUE(f.editor().MagnetArtNrGeaendert);

    f.klick(*bue);
    // Kind 13 refuses 97 with a message of its own, the third in the list.
    f.panel().MagnetArtNrGeaendert("97");
    f.klick(*oben);
    // The direction flag and the address go to the partner half as well. The lower half gets
    // address + 1 (20 gives 21) and a notice that it cannot be changed, but it keeps its own
    // contact.
    f.panel().RichtungGeaendert(true);
    f.panel().MagnetArtNrGeaendert("20");
    EXPECT_EQ(unten->MagnetArtNr, 21) << "the half below takes the next address";
    EXPECT_TRUE(unten->StellungDrehen);
    EXPECT_EQ(unten->GleisKontaktNr, 4) << "contacts stay their own";
    EXPECT_EQ(f.dialogs.informations,
              QStringList({"Max Magnetart Nr = 96 !", "Max Gleiskontakt Nr = 512 !", "Max Magnetartikel 96 !",
                           "Das Untere Element von Bahnübergang hat die MagnetartikelNr 21\rDiese kann nicht geändert "
                           "werden !\rAls Folgekontakt in den Fahrstrassen auch diese Magnetartikel Nr verwenden !  "}));
    // Address 0 is not raised by 1 for the partner.
    f.panel().MagnetArtNrGeaendert("0");
    EXPECT_EQ(unten->MagnetArtNr, 0) << "0 gives the partner 0";

    QStringList texte;
    // Five commands: the two keystrokes on the turnout make one, the crossing's 20 and 0 make one
    // because the field kept the focus, and contact, kind 13 address and direction are one each.
    for (int i = 0; i < f.editor().undoStack().count(); ++i) {
        texte << f.editor().undoStack().text(i);
    }
    EXPECT_EQ(texte, QStringList({"MagnetArtikelnummer ändern", "Gleiskontaktnummer ändern", "MagnetArtikelnummer ändern",
                                  "Richtung tauschen", "MagnetArtikelnummer ändern"}))
        << "a field's keystrokes are one command while it keeps the focus";
    // Undoing everything must give back exactly the plan lines taken after opening.
    while (f.editor().undoStack().canUndo()) {
        f.editor().undoStack().undo();
    }
    EXPECT_EQ(f.planZeilen(), start);
}

// Deleting: one end of a jump mark takes the other along and frees its number; a crossing half
// takes its partner; undo makes them again under their names.
TEST(ElementEinstellungen, DeleteTakesThePartnerAlong)
{
    Einstellungen f;
    // Marks 1 to 3, each with end 1 and end 2 side by side in row 2, from column 2 to 7.
    for (int n = 1; n <= 3; ++n) {
        f.addJumpMark(2 * n, 2, n, 1);
        f.addJumpMark(2 * n + 1, 2, n, 2);
    }
    f.add(49, 10, 6);
    f.add(50, 10, 7);
    f.oeffnen();
    const QStringList start = f.planZeilen();
    // The lowest unused mark number, here 4.
    EXPECT_EQ(f.editor().FreieSprungmarke(), 4);
    f.klick(*f.bild().Sprungmarke(3, 2));
    // A No still closes the panel, and both ends stay.
    f.dialogs.yesNoAnswers = {false};
    f.panel().Loeschen();
    EXPECT_FALSE(f.z().offen) << "the panel closes on either answer";
    EXPECT_NE(f.bild().Sprungmarke(3, 1), nullptr);
    f.klick(*f.bild().Sprungmarke(3, 2));
    f.dialogs.yesNoAnswers = {true};
    // A Yes takes both ends of mark 3. The question names the clicked end, and cell 6/2 with end 1
    // is empty afterwards.
    f.panel().Loeschen();
    EXPECT_EQ(f.dialogs.questions.last(), "Element Element_Sprung_057_0007_0002 Loesschen ?");
    EXPECT_EQ(f.bild().Sprungmarke(3, 1), nullptr);
    EXPECT_EQ(f.bild().Zelle(6, 2), nullptr);
    // Deleting a mark frees its number, so the palette offers 3 again.
    EXPECT_EQ(f.editor().FreieSprungmarke(), 3) << "the palette offers 3 again";
    f.klick(*f.bild().Zelle(10, 7));
    f.dialogs.yesNoAnswers = {true};
    // Deleting the lower half of the crossing removes the upper half at 10/6 too, and no table or
    // link may still point at either.
    f.panel().Loeschen();
    EXPECT_EQ(f.bild().Zelle(10, 6), nullptr);
    EXPECT_TRUE(DanglingReferences(f.bild()).isEmpty());
    // Two undos, one for each delete, bring the plan back with the names it had before.
    f.editor().undoStack().undo();
    f.editor().undoStack().undo();
    EXPECT_EQ(f.planZeilen(), start);
    EXPECT_EQ(f.bild().Sprungmarke(3, 2)->Name, "Element_Sprung_057_0007_0002");
}

// A program button: the choice lists the sequence-control programs; its "Ok" only fills the
// field, the panel's "&OK" assigns the program (name and hint) as one command.
TEST(ElementEinstellungen, ProgramChoiceAndAssignment)
{
    Einstellungen f;
    TGleisBildElement* taste = f.add(16, 5, 5);
    // Replaces the window's source of program names with a fixed list of two.
    f.haupt().AblaufsteuerungNamen = [] { return QStringList({"Pendelzug", "Depot"}); };
    f.oeffnen();
    f.klick(*taste);
    f.panel().ProgrammWahlOeffnen();
    ASSERT_TRUE(f.z().programmWahl);
    EXPECT_EQ(f.z().programmNamen, QStringList({"Pendelzug", "Depot"}));
    // Picking a name fills the field and closes the choice, but the button itself is not changed
    // yet.
    f.panel().ProgrammGewaehlt("Depot");
    EXPECT_FALSE(f.z().programmWahl);
    EXPECT_EQ(f.z().programm, "Depot");
    EXPECT_EQ(taste->AblaufsteuerungName, "") << "not yet assigned";
    // OK assigns the name as the button's program and as its hint, and closes the panel. One undo
    // takes back both.
    f.panel().ProgrammOk(f.z().programm);
    EXPECT_FALSE(f.z().offen);
    EXPECT_EQ(taste->AblaufsteuerungName, "Depot");
    EXPECT_EQ(taste->Hint, "Depot");
    f.editor().undoStack().undo();
    EXPECT_EQ(taste->AblaufsteuerungName, "");
}

namespace {
// Two text fields and two switch panels on the plan, in that order.
struct FreieBoxen : Einstellungen {
    TTextElement* text1 = nullptr;
    TTextElement* text2 = nullptr;
    TSchalterElement* schalter1 = nullptr;
    TSchalterElement* schalter2 = nullptr;
    // One grid element, then two text fields at x 100 and 300 (row 200) and two switch panels at x
    // 100 and 300 (row 300), each with address 17. They exist before oeffnen, so the editor opens
    // over them.
    FreieBoxen()
    {
        add(21, 2, 2);
        for (auto [t, x] : {std::pair{&text1, 100}, std::pair{&text2, 300}}) {
            *t = bild().CreateTextElement();
            (*t)->Left = x;
            (*t)->Top = 200;
            (*t)->Text = QStringLiteral("Bahnhof %1").arg(x);
            (*t)->Width = 80;
        }
        for (auto [s, x] : {std::pair{&schalter1, 100}, std::pair{&schalter2, 300}}) {
            *s = bild().CreateSchalterElement();
            (*s)->Left = x;
            (*s)->Top = 300;
            (*s)->Caption = QStringLiteral("Licht");
            (*s)->MagnetArtNummer = 17;
        }
        oeffnen();
    }
    // The hits are built by hand, so a click reaches exactly the named element without a hit test.
    void klick(const Treffer& t) { haupt().betrieb().FreiesElementKlick(t, {}); }
    Treffer textTreffer(TTextElement* t)
    {
        Treffer x;
        x.art = Treffer::Art::Text;
        x.text = t;
        return x;
    }
    Treffer schalterTreffer(TSchalterElement* s)
    {
        Treffer x;
        x.art = Treffer::Art::Schalter;
        x.schalter = s;
        return x;
    }
};
} // namespace

// "Ok" applies text, font and background as one command, also with the text unchanged; only the
// element the box was opened for last changes; undo and a delete's undo give the plan back.
TEST(ElementEinstellungen, TextBox)
{
    FreieBoxen f;
    const QStringList vorher = f.planZeilen();
    TTextAendern& box = f.editor().textBox();
    f.klick(f.textTreffer(f.text1));
    // Opening the box for text1 and then text2 leaves it bound to text2, so only text2 changes on
    // Ok.
    f.klick(f.textTreffer(f.text2));
    ASSERT_TRUE(box.zustand().offen);
    // The box opens at the element's top-left (300, 200) moved by (20, 10).
    EXPECT_EQ(box.zustand().pos, QPoint(320, 210));
    // The 80 px field is too narrow for the whole text, so the preview is shortened.
    EXPECT_EQ(box.zustand().vorschau, "Bah...");
    QFont gross(QStringLiteral("Arial"));
    gross.setPointSize(14);
    gross.setBold(true);
    // The font and colour dialogs take these queued answers in order.
    f.dialogs.fontAnswers.push_back(gross);
    f.dialogs.colorAnswers.push_back(clYellow);
    box.SchriftWaehlen();
    box.FarbeWaehlen();
    EXPECT_EQ(box.zustand().vorschauGroesse.height(), QFontMetrics(gross).height());
    box.Ok();
    EXPECT_FALSE(box.zustand().offen);
    EXPECT_EQ(f.text2->Text, "Bahnhof 300") << "the text stays";
    EXPECT_EQ(f.text2->FontSize, 14);
    EXPECT_TRUE(f.text2->FontBold);
    EXPECT_EQ(f.text2->BackgroundColor, clYellow);
    // The width follows the new font: the text's advance plus 20.
    EXPECT_EQ(f.text2->Width, QFontMetrics(gross).horizontalAdvance("Bahnhof 300") + 20);
    EXPECT_EQ(f.text1->FontSize, 8) << "the box was opened for the other field last";
    const QStringList geaendert = f.planZeilen();
    EXPECT_NE(geaendert, vorher);
    // A single undo restores text, font, colour and width, which shows that Ok made one command.
    f.editor().undoStack().undo();
    EXPECT_EQ(f.planZeilen(), vorher);

    f.klick(f.textTreffer(f.text1));
    f.dialogs.yesNoAnswers.push_back(true);
    // Delete with Yes leaves one text field, and its undo puts the field back where it was.
    box.Loeschen();
    EXPECT_EQ(f.dialogs.questions.back(), "Textelement Löschen ?");
    ASSERT_EQ(f.bild().TextElemente().size(), 1u);
    f.editor().undoStack().undo();
    EXPECT_EQ(f.planZeilen(), vorher) << "made again in its place";
}

TEST(ElementEinstellungen, SwitchPreviewWidths)
{
    using B = TSchalterEinstellung::Breiten;
    const struct {
        int typ;
        int breite;
        B erwartet;
    } faelle[] = {{201, 10, {46, 20}},   {201, 15, {46, 20}},  {201, 16, {50, 22}},
                  {201, 99, {133, 105}}, {201, 100, {70, 40}}, {202, 50, {62, 16}}};
    for (const auto& fall : faelle) {
        EXPECT_EQ(TSchalterEinstellung::VorschauBreiten(fall.typ, fall.breite, {70, 40}), fall.erwartet) << fall.breite;
    }
}

// The list is filled when the box opens; "Ok" with no entry selected keeps the address; the
// picture choice takes the pair's even number; undo and a delete's undo give the plan back.
TEST(ElementEinstellungen, SwitchBox)
{
    FreieBoxen f;
    // Set after opening. The switch list is filled each time the box opens, so it uses 40.
    f.programm->settings.MagnetArtikelAnzahl = 40;
    const QStringList vorher = f.planZeilen();
    TSchalterEinstellung& box = f.editor().schalterBox();
    f.klick(f.schalterTreffer(f.schalter2));
    ASSERT_TRUE(box.zustand().offen);
    // The switch box opens at (300, 300) moved by (40, 10).
    EXPECT_EQ(box.zustand().pos, QPoint(340, 310));
    // The list holds the addresses 0 through 40, which is 41 entries.
    EXPECT_EQ(box.zustand().magnetListe.size(), 41) << "0 .. 40";
    EXPECT_EQ(box.zustand().gewaehlt, 17);
    box.TypWaehlen(TSchalterElement::Taster);
    box.TextGeaendert(QStringLiteral("Licht an"));
    EXPECT_TRUE(box.zustand().tasteRot);
    const int breite = QFontMetrics(box.zustand().schrift).horizontalAdvance("Licht an");
    // The preview width of a push button is the caption's advance plus 34.
    EXPECT_EQ(box.zustand().vorschauBreite, breite + 34);
    box.BilderWahlOeffnen();
    EXPECT_TRUE(box.zustand().bilderWahl);
    // The keys come in pairs, and the odd key 5 selects the even picture number 4 of its pair.
    box.BildGewaehlt(5);
    EXPECT_EQ(box.zustand().bildNr, 4) << "the lower key of the third column chooses pair 4/5";
    EXPECT_FALSE(box.zustand().bilderWahl);
    box.MagnetWaehlen(-1); // ignored: the selection stays
    box.MagnetWaehlen(23);
    box.Ok();
    EXPECT_EQ(f.schalter2->MagnetArtNummer, 23);
    EXPECT_EQ(f.schalter2->TasterSchalter, TSchalterElement::Taster);
    EXPECT_EQ(f.schalter2->Caption, "Licht an");
    EXPECT_EQ(f.schalter2->BildNr, 4);
    EXPECT_EQ(f.schalter2->Width, breite + 34);
    // One undo restores address, kind, caption, picture and width, so Ok is a single command.
    f.editor().undoStack().undo();
    EXPECT_EQ(f.planZeilen(), vorher);

    // 99 is set directly, outside the undo stack. It lies beyond the list, so nothing is selected,
    // and Ok leaves the address as it is.
    f.schalter1->MagnetArtNummer = 99; // beyond the list: nothing is selected
    f.klick(f.schalterTreffer(f.schalter1));
    EXPECT_EQ(box.zustand().gewaehlt, -1);
    box.Ok();
    EXPECT_EQ(f.schalter1->MagnetArtNummer, 99) << "no entry selected keeps the address";
    f.editor().undoStack().undo();
    // Restored by hand so that the delete check below compares against the plan as it was at the
    // start.
    f.schalter1->MagnetArtNummer = 17;

    f.klick(f.schalterTreffer(f.schalter1));
    f.dialogs.yesNoAnswers.push_back(true);
    // Delete with Yes leaves one switch panel, and undo brings it back with its name.
    box.Loeschen();
    EXPECT_EQ(f.dialogs.questions.back(), "Schalter Löschen ?");
    ASSERT_EQ(f.bild().SchalterElemente().size(), 1u);
    f.editor().undoStack().undo();
    EXPECT_EQ(f.planZeilen(), vorher) << "made again in its place with its name";
}
