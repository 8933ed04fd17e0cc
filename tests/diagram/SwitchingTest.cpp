/*
 * Tests how diagram elements behave when switched: what Schalten sends as WM_MAG and writes to the
 * logbook, how reported positions and exit signals are shown, which kinds refuse a route mark,
 * which setters mark the plan as changed in which mode, and how trains enter and leave an element.
 * Each test builds a DiagramFixture and places elements with add(kind, x, y, address). It then
 * inspects the fixture's recorded messages, logbook, status panel and element fields. A local
 * TrainServices fake stands in for train handling, and the fixture's queued dialog answers decide
 * Yes/No prompts.
 */
#include "diagram/DiagramFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// Kind x inversion x position: what goes to the accessory and what the logbook says.
TEST(Switching, SchaltenSendsThePositionAndWritesTheLogbook)
{
    // One case per row: element kind and address, whether its position is inverted, the position
    // passed to Schalten, the l value expected in WM_MAG, and the expected logbook text.
    struct Row {
        int kind;
        int adresse;
        bool drehen;
        int stellung;
        int gesendet; // -1: no WM_MAG
        const char* log; // nullptr: no line
    };
    // Inverted rows expect the opposite value on the wire. For example, kind 77 with drehen true
    // and position 1 sends 0. The kind-13 row expects a message but no logbook line, and the
    // address-0 rows expect a line but no message.
    const Row rows[] = {
        {62, 5, false, 1, 1, "Weiche 5 Abbiegen"},
        {62, 5, false, 0, 0, "Weiche 5 Gerade"},
        {77, 5, true, 1, 0, "Weiche 5 Abbiegen"},
        {77, 5, true, 0, 1, "Weiche 5 Gerade"},
        {1, 7, false, 1, 1, "Signal 7 Grun"},
        {12, 7, true, 0, 1, "Signal 7 Rot"},
        {55, 9, false, 1, 1, "Doppelkreuzweiche 9 Abbiegen"},
        {83, 9, true, 0, 1, "Doppelkreuzweiche 9 Gerade"},
        {13, 4, true, 1, 0, nullptr},
        {62, 0, false, 1, -1, "Weiche 0 Abbiegen"}, // address 0: switched and logged, never sent
        {1, 0, true, 0, -1, "Signal 0 Rot"},
    };
    for (const Row& row : rows) {
        // A fresh fixture for every row keeps earlier rows' messages, logbook lines and redraw
        // signals from counting toward this one.
        DiagramFixture f;
        TGleisBildElement* e = f.add(row.kind, 3, 3, row.adresse);
        ASSERT_NE(e, nullptr);
        e->StellungDrehen = row.drehen;
        // The spy is attached before Schalten so that the check at the end can demand exactly one
        // neuZeichnen per switch.
        QSignalSpy redraw(&f.bild(), &TGleisBild::neuZeichnen);
        // Counting from the size before switching makes the check measure only the lines that
        // Schalten adds.
        const auto zeilenVorher = f.logbuch().Zeilen().size();

        e->Schalten(row.stellung);

        // Stellung holds the requested position whatever the inversion; only the sent value is
        // flipped.
        EXPECT_EQ(e->Stellung, row.stellung);
        const auto mag = f.sent(Msg::WM_MAG);
        if (row.gesendet < 0) {
            EXPECT_TRUE(mag.empty()) << row.kind;
        } else {
            ASSERT_EQ(mag.size(), 1u) << row.kind;
            // The w parameter carries the element's address, and l carries the position after
            // inversion.
            EXPECT_EQ(mag[0].w.toInt(), row.adresse);
            EXPECT_EQ(mag[0].l.toInt(), row.gesendet) << row.kind << " drehen " << row.drehen;
        }
        if (row.log == nullptr) {
            EXPECT_EQ(f.logbuch().Zeilen().size(), zeilenVorher);
        } else {
            ASSERT_EQ(f.logbuch().Zeilen().size(), zeilenVorher + 1);
            EXPECT_EQ(f.logbuch().Zeilen().back().text, QString::fromLatin1(row.log));
            EXPECT_EQ(f.logbuch().Zeilen().back().kind, 0);
        }
        EXPECT_EQ(redraw.count(), 1);
    }
}

// A reported position is shown as what was switched: inverted for inverted elements.
TEST(Switching, MagnetChangedShowsTheSwitchedPosition)
{
    DiagramFixture f;
    TGleisBildElement* weiche = f.add(62, 3, 3, 5);
    // This element has two accessory numbers. A report on 20 sets SignalLinks and a report on 21
    // sets SignalRechts, and StellungDrehen1 inverts the right one.
    TGleisBildElement* anzeige = f.add(100, 5, 5);
    anzeige->MagnetArtNr0 = 20;
    anzeige->MagnetArtNr1 = 21;
    anzeige->StellungDrehen1 = true;
    for (const bool drehen : {false, true}) {
        for (const int gemeldet : {0, 1}) {
            weiche->StellungDrehen = drehen;
            // The same element is reported four times, covering each combination of inversion and
            // reported value.
            weiche->MagnetChanged(5, gemeldet);
            // With StellungDrehen the report is flipped back, so a report of 0 shows 1 and a
            // report of 1 shows 0.
            EXPECT_EQ(weiche->Stellung, drehen ? 1 - gemeldet : gemeldet);
            // The status panel names the element, the reported accessory number and the resulting
            // position.
            EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Meldung), weiche->Name + QStringLiteral(" MagnetArtNr 5 Stellung ")
                                                     + QString::number(weiche->Stellung));
        }
    }
    anzeige->MagnetChanged(20, 1);
    // Because of StellungDrehen1, a report of 1 on 21 leaves SignalRechts at 0.
    anzeige->MagnetChanged(21, 1);
    EXPECT_EQ(anzeige->SignalLinks, 1);
    EXPECT_EQ(anzeige->SignalRechts, 0);
    EXPECT_EQ(f.recorder.count(Msg::WM_MAG), 0); // reports are shown, never sent back
}

TEST(Switching, ExitSignalsOfLocoDisplays)
{
    DiagramFixture f;
    TGleisBildElement* beide = f.add(100, 1, 1);
    beide->MagnetArtNr0 = 20;
    beide->MagnetArtNr1 = 21;
    beide->StellungDrehen1 = true;
    // The kind-101 element gets only MagnetArtNr0. Setting its left signal to 1 leaves SignalLinks
    // at 0 and shows the locked image.
    TGleisBildElement* linksGesperrt = f.add(101, 1, 2);
    linksGesperrt->MagnetArtNr0 = 30;

    beide->SetSignalLinks(1);
    EXPECT_EQ(beide->SignalLinks, 1);
    EXPECT_EQ(beide->ImageLinks.Bild, TGleisBildElement::BildLinksGruen);
    // The status text names the accessory number, not the element, and ends with a space.
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Meldung), QStringLiteral("Signal 20 Grun "));
    beide->SetSignalRechts(1);
    EXPECT_EQ(beide->ImageRechts.Bild, TGleisBildElement::BildRechtsGruen);
    EXPECT_EQ(f.haupt().statusPanel(TTrassolin::StatusFeld::Meldung), QStringLiteral("Signal 21 Grun "));
    linksGesperrt->SetSignalLinks(1);
    EXPECT_EQ(linksGesperrt->SignalLinks, 0);
    EXPECT_EQ(linksGesperrt->ImageLinks.Bild, TGleisBildElement::BildLinksGesperrt);
    linksGesperrt->SetSignalRechts(1); // right signal without accessory: shown, not sent
    EXPECT_EQ(linksGesperrt->SignalRechts, 1);

    // Exactly two messages are sent. Accessory 20 gets 1, and 21 gets 0 because StellungDrehen1
    // inverts it. The kind-101 element sends nothing, not even for its accessory 30.
    const auto mag = f.sent(Msg::WM_MAG);
    ASSERT_EQ(mag.size(), 2u);
    EXPECT_EQ(mag[0], (CoreMessage{Msg::WM_MAG, 20, 1}));
    EXPECT_EQ(mag[1], (CoreMessage{Msg::WM_MAG, 21, 0}));

    // Red with a train waiting and a route offered at that end.
    beide->FahrstrasseLinks = {3, 4};
    beide->Zug = reinterpret_cast<TZug*>(beide); // any non-null train; never dereferenced here
    // With a route set at the left end and a train present, red selects the waiting-train image;
    // once Zug is cleared, the same call selects plain red.
    beide->SetSignalLinks(0, false);
    EXPECT_EQ(beide->ImageLinks.Bild, TGleisBildElement::BildLinksRotZugWartet);
    beide->Zug = nullptr;
    beide->SetSignalLinks(0, false);
    EXPECT_EQ(beide->ImageLinks.Bild, TGleisBildElement::BildLinksRot);
}

// Only kinds 21, 62 and 1 keep the route mark after SetInFahrstrasse(true); every other kind in
// the table stays unmarked.
TEST(Switching, CrossingsAndDoubleSlipsNeverJoinARoute)
{
    DiagramFixture f;
    struct Row {
        int kind;
        bool markiert;
    };
    const Row rows[] = {{21, true}, {62, true}, {1, true}, {55, false}, {56, false}, {57, false},
                        {58, false}, {61, false}, {82, false}, {83, false}};
    // x advances for each row, so no two elements share a cell.
    int x = 1;
    for (const Row& row : rows) {
        TGleisBildElement* e = f.add(row.kind, x++, 1);
        e->SetInFahrstrasse(true);
        EXPECT_EQ(e->InFahrstrasse, row.markiert) << row.kind;
    }
}

TEST(Switching, SettersSetTheSharedFlagsByMode)
{
    DiagramFixture f;
    TGleisBildElement* e = f.add(62, 1, 1);
    // Outside the number modes, a contact number asks for the contact lists to be rebuilt but does
    // not mark the plan as changed.
    e->SetGleisKontaktNr(7);
    EXPECT_TRUE(f.bild().KontaktListenNeuAufbauen);
    EXPECT_FALSE(f.bild().GleisplanGeaendert);
    // 513 is not taken, and the number stays 7.
    e->SetGleisKontaktNr(513);
    EXPECT_EQ(e->GleisKontaktNr, 7);
    // In the contact-number mode the same setter also marks the plan as changed.
    f.haupt().GleisbildModus = BildModus::KontaktNummern;
    e->SetGleisKontaktNr(8);
    EXPECT_TRUE(f.bild().GleisplanGeaendert);
    f.bild().GleisplanGeaendert = false;
    // SetMagnetArtNr marks the plan only in the accessory-number mode. The flag is reset before
    // each check so each assertion sees only its own call.
    e->SetMagnetArtNr(4);
    EXPECT_FALSE(f.bild().GleisplanGeaendert);
    f.haupt().GleisbildModus = BildModus::MagnetArtNummern;
    e->SetMagnetArtNr(4);
    EXPECT_TRUE(f.bild().GleisplanGeaendert);
    f.bild().GleisplanGeaendert = false;
    f.haupt().GleisbildModus = BildModus::Editor;
    e->SetStellungDrehen(true);
    // In editor mode the image number marks the plan and sets BildX: 21 * 63 - 20 = 1303.
    e->SetGleisBildNr(63);
    EXPECT_TRUE(f.bild().GleisplanGeaendert);
    EXPECT_EQ(e->BildX, 21 * 63 - 20);
}

namespace {

// Used only as storage for a pointer; the fake services never look inside a train.
struct FakeZug {};

// Gives fixed answers: train number 4, name V 100, and station 2 as the only existing station,
// named Nord. It records the station and contact given to the train and counts change notices, and
// ohneSlot decides OhneSlot.
class FakeTrains final : public TrainServices {
public:
    bool ohneSlot = true;
    int haltestelle = -1;
    int kontakt = -1;
    int geaendert = 0;
    int ZugNr(const TZug&) const override { return 4; }
    QString ZugName(const TZug&) const override { return QStringLiteral("V 100"); }
    bool OhneSlot(const TZug&) const override { return ohneSlot; }
    void SetZugHaltestelle(TZug&, int nr) override { haltestelle = nr; }
    void SetZugKontakt(TZug&, int nr) override { kontakt = nr; }
    void ZugGeaendert(TZug&) override { ++geaendert; }
    bool HaltestelleVorhanden(int nr) const override { return nr == 2; }
    QString HaltestelleName(int) const override { return QStringLiteral("Nord"); }
    void SetHaltestelleElement(int, TGleisBildElement*) override {}
    void ElementEntfernt(const TGleisBildElement&) override {}
};

} // namespace

TEST(Switching, TrainsEnterAndLeaveLocoDisplays)
{
    DiagramFixture f;
    FakeTrains zuege;
    f.bild().setTrainServices(&zuege);
    FakeZug daten;
    TZug* zug = reinterpret_cast<TZug*>(&daten); // opaque to the diagram
    // The element data gives station 2, contact 17 and left accessory 20. Going through
    // CreateGridElement lets the element reach the station and contact through the fake services.
    GridElementDaten d;
    d.GleisBildNr = 100;
    d.PosX = 1;
    d.PosY = 1;
    d.HaltestelleNr = 2;
    d.GleisKontaktNr = 17;
    d.MagnetArtNr0 = 20;
    TGleisBildElement* e = f.bild().CreateGridElement(d);

    // With ohneSlot true, assigning the train sends WM_LOK_IN_SLOT with train number 4 and hands
    // station 2 and contact 17 to the train.
    e->ZugZuweisen(zug);
    EXPECT_EQ(e->Zug, zug);
    EXPECT_EQ(f.sent(Msg::WM_LOK_IN_SLOT), (std::vector<CoreMessage>{{Msg::WM_LOK_IN_SLOT, 4, 0}}));
    EXPECT_EQ(zuege.haltestelle, 2);
    EXPECT_EQ(zuege.kontakt, 17);

    e->SetSignalLinks(1);
    e->FahrstrasseRechts = {2, 5};
    // The first prompt is answered No, so the train stays.
    f.dialogs.yesNoAnswers = {false};
    e->ZugEntfernen(true);
    EXPECT_EQ(f.dialogs.asked, QStringList{QStringLiteral("Zug : V 100 wird aus Haltestelle Nord entfernt")});
    EXPECT_EQ(e->Zug, zug);

    // Clearing the recorder makes the WM_MAG check see only what the removal sends.
    f.recorder.messages.clear();
    e->ZugEntfernen(true); // Yes
    // After removal the train, its station, the right-end route and the left signal are all reset,
    // and the signal goes out as 20 with 0.
    EXPECT_EQ(e->Zug, nullptr);
    EXPECT_EQ(zuege.haltestelle, KeineHaltestelle);
    EXPECT_FALSE(e->FahrstrasseRechts.gesetzt());
    EXPECT_EQ(e->SignalLinks, 0);
    EXPECT_EQ(f.sent(Msg::WM_MAG), (std::vector<CoreMessage>{{Msg::WM_MAG, 20, 0}}));
    // Detached here because zuege is destroyed before f, which would otherwise keep a pointer to
    // it.
    f.bild().setTrainServices(nullptr);
}
