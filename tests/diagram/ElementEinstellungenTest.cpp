#include "diagram/DiagramFixture.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisplanDatei.h"
#include "program/TTrassolin.h"

#include <gtest/gtest.h>

namespace {

// The main window's editor open in mode 2 over a small plan.
struct Einstellungen : DiagramFixture {
    TGleisbildEditor& editor() { return haupt().editor(); }
    TElementEinstellungen& panel() { return editor().einstellungen(); }
    const TElementEinstellungen::Zustand& z() { return panel().zustand(); }
    void oeffnen()
    {
        haupt().GleisbildModus = BildModus::Betrieb;
        programm->settings.MagnetArtikelAnzahl = 96;
        bild().RebuildGrid();
        editor().EditorStarten();
        scheduler.advance(2000);
    }
    void klick(TGleisBildElement& e) { haupt().betrieb().ElementKlick(e, Qt::LeftButton, {}); }
    QStringList planZeilen() { return GleisplanDatei(bus, dialogs, programm->settings, bild()).PlanLines(); }
};

} // namespace

// Which fields the panel shows, by the element's category, and the exit-signal mode.
TEST(ElementEinstellungen, FieldsByCategory)
{
    Einstellungen f;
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
        elemente.push_back(fall.kind == SprungmarkeArt ? f.addJumpMark(x, 2, 3, 2) : f.add(fall.kind, x, 2, 7, 9));
        x += 3;
    }
    elemente.back()->SetGleisKontaktNr(0);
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
    EXPECT_EQ(f.z().pos, elemente.back()->rect.topLeft() + QPoint(20, 10));

    f.haupt().betrieb().SignalTasteKlick(*anzeige, false);
    EXPECT_FALSE(f.z().kontaktSichtbar);
    EXPECT_EQ(f.z().magnet, "12") << "the right signal's accessory";
    EXPECT_EQ(f.z().richtungText, "Signalanzeige tauschen ");
    EXPECT_FALSE(f.z().loeschenSichtbar);
    f.panel().Loeschen();
    EXPECT_TRUE(f.dialogs.questions.isEmpty()) << "exit-signal mode deletes nothing";
    f.klick(*anzeige);
    EXPECT_FALSE(f.z().offen) << "a click on the display's middle closes the panels";

    f.programm->settings.ZentraleTyp = 8;
    f.klick(*elemente[2]);
    EXPECT_TRUE(f.z().liste);
    EXPECT_EQ(f.z().groesse, QSize(500, 500)) << "the ECoS accessory list beside the fields";
    f.editor().HintergrundKlick(ZellenPixel(40, 30));
    EXPECT_FALSE(f.z().offen) << "a background click closes the panel";
    EXPECT_TRUE(f.bild().Zelle(40, 30) == nullptr) << "and inserts nothing";
}

// The field rules: the caps and their messages, the crossing partner, and one command per field.
TEST(ElementEinstellungen, FieldRulesAndTheirUndo)
{
    Einstellungen f;
    TGleisBildElement* weiche = f.add(62, 4, 4);
    TGleisBildElement* oben = f.add(49, 8, 4, 0, 3);
    TGleisBildElement* unten = f.add(50, 8, 5, 0, 4);
    TGleisBildElement* bue = f.add(13, 12, 4);
    f.oeffnen();
    const QStringList start = f.planZeilen();

    f.klick(*weiche);
    f.panel().MagnetArtNrGeaendert("9");
    f.panel().MagnetArtNrGeaendert("97");
    EXPECT_EQ(weiche->MagnetArtNr, 96);
    EXPECT_EQ(f.z().magnet, "96");
    f.panel().FeldVerlassen();
    f.panel().KontaktNrGeaendert("600");
    EXPECT_EQ(weiche->GleisKontaktNr, 512);
    EXPECT_EQ(f.z().kontakt, "512");
    EXPECT_TRUE(f.editor().MagnetArtNrGeaendert);

    f.klick(*bue);
    f.panel().MagnetArtNrGeaendert("97");
    f.klick(*oben);
    f.panel().RichtungGeaendert(true);
    f.panel().MagnetArtNrGeaendert("20");
    EXPECT_EQ(unten->MagnetArtNr, 21) << "the half below takes the next address";
    EXPECT_TRUE(unten->StellungDrehen);
    EXPECT_EQ(unten->GleisKontaktNr, 4) << "contacts stay their own";
    EXPECT_EQ(f.dialogs.informations,
              QStringList({"Max Magnetart Nr = 96 !", "Max Gleiskontakt Nr = 512 !", "Max Magnetartikel 96 !",
                           "Das Untere Element von Bahnübergang hat die MagnetartikelNr 21\rDiese kann nicht geändert "
                           "werden !\rAls Folgekontakt in den Fahrstrassen auch diese Magnetartikel Nr verwenden !  "}));
    f.panel().MagnetArtNrGeaendert("0");
    EXPECT_EQ(unten->MagnetArtNr, 0) << "0 gives the partner 0";

    QStringList texte;
    for (int i = 0; i < f.editor().undoStack().count(); ++i) {
        texte << f.editor().undoStack().text(i);
    }
    EXPECT_EQ(texte, QStringList({"MagnetArtikelnummer ändern", "Gleiskontaktnummer ändern", "MagnetArtikelnummer ändern",
                                  "Richtung tauschen", "MagnetArtikelnummer ändern"}))
        << "a field's keystrokes are one command while it keeps the focus";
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
    for (int n = 1; n <= 3; ++n) {
        f.addJumpMark(2 * n, 2, n, 1);
        f.addJumpMark(2 * n + 1, 2, n, 2);
    }
    f.add(49, 10, 6);
    f.add(50, 10, 7);
    f.oeffnen();
    const QStringList start = f.planZeilen();
    EXPECT_EQ(f.editor().FreieSprungmarke(), 4);
    f.klick(*f.bild().Sprungmarke(3, 2));
    f.dialogs.yesNoAnswers = {false};
    f.panel().Loeschen();
    EXPECT_FALSE(f.z().offen) << "the panel closes on either answer";
    EXPECT_NE(f.bild().Sprungmarke(3, 1), nullptr);
    f.klick(*f.bild().Sprungmarke(3, 2));
    f.dialogs.yesNoAnswers = {true};
    f.panel().Loeschen();
    EXPECT_EQ(f.dialogs.questions.last(), "Element Element_Sprung_057_0007_0002 Loesschen ?");
    EXPECT_EQ(f.bild().Sprungmarke(3, 1), nullptr);
    EXPECT_EQ(f.bild().Zelle(6, 2), nullptr);
    EXPECT_EQ(f.editor().FreieSprungmarke(), 3) << "the palette offers 3 again";
    f.klick(*f.bild().Zelle(10, 7));
    f.dialogs.yesNoAnswers = {true};
    f.panel().Loeschen();
    EXPECT_EQ(f.bild().Zelle(10, 6), nullptr);
    EXPECT_TRUE(DanglingReferences(f.bild()).isEmpty());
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
    f.haupt().AblaufsteuerungNamen = [] { return QStringList({"Pendelzug", "Depot"}); };
    f.oeffnen();
    f.klick(*taste);
    f.panel().ProgrammWahlOeffnen();
    ASSERT_TRUE(f.z().programmWahl);
    EXPECT_EQ(f.z().programmNamen, QStringList({"Pendelzug", "Depot"}));
    f.panel().ProgrammGewaehlt("Depot");
    EXPECT_FALSE(f.z().programmWahl);
    EXPECT_EQ(f.z().programm, "Depot");
    EXPECT_EQ(taste->AblaufsteuerungName, "") << "not yet assigned";
    f.panel().ProgrammOk(f.z().programm);
    EXPECT_FALSE(f.z().offen);
    EXPECT_EQ(taste->AblaufsteuerungName, "Depot");
    EXPECT_EQ(taste->Hint, "Depot");
    f.editor().undoStack().undo();
    EXPECT_EQ(taste->AblaufsteuerungName, "");
}
