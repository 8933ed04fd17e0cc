/*
 * Tests for the diagram's operation mode. A fixture puts the main view into operation mode, passes
 * clicks to the operation object and reads back the accessory messages it sent. Each test builds
 * elements, rebuilds the grid or contact lists where a handler looks elements up through them, and
 * then drives clicks, bus broadcasts or direct calls. It checks element positions, sent messages,
 * dialogs and logbook lines. The last test plugs in two recording service objects, so clicks on
 * loco displays can be checked as call strings.
 */
#include "diagram/DiagramFixture.h"
#include "program/TTrassolin.h"

#include <gtest/gtest.h>

namespace {
struct Betrieb : DiagramFixture {
    // The mode is set before any click, because the test for simulated contacts shows that the
    // editor mode ignores the same right click.
    Betrieb() { haupt().GleisbildModus = BildModus::Betrieb; }
    TGleisbildBetrieb& betrieb() { return haupt().betrieb(); }
    void click(TGleisBildElement* e, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        betrieb().ElementKlick(*e, button, mods);
    }
    // Only WM_MAG messages are kept, so these tests compare just what was sent to accessories.
    std::vector<CoreMessage> mags() const { return sent(Msg::WM_MAG); }
};
} // namespace

TEST(Betrieb, ClickOnATurnoutSwitchesItInvertedWhenAsked)
{
    // Each row gives the element kind, the inverted flag, the start position, the expected new
    // position and the value sent.
    struct Row {
        int kind;
        bool drehen;
        int stellung;
        int neu;
        int gesendet;
    };
    // A click toggles the position between 0 and 1; the inverted flag flips only the value sent.
    // For example, {62, true, 0, 1, 0} moves the turnout to 1 but sends 0.
    const Row rows[] = {{62, false, 0, 1, 1}, {62, false, 1, 0, 0}, {62, true, 0, 1, 0}, {62, true, 1, 0, 1},
                        {3, false, 0, 1, 1},  {55, true, 1, 0, 1},  {13, false, 1, 0, 0}};
    for (const Row& row : rows) {
        // A fresh fixture per row leaves exactly one message to compare.
        Betrieb f;
        // 17 is the accessory address that the expected WM_MAG message carries.
        TGleisBildElement* e = f.add(row.kind, 5, 5, 17);
        e->StellungDrehen = row.drehen;
        e->Stellung = row.stellung;
        f.click(e);
        EXPECT_EQ(e->Stellung, row.neu) << row.kind;
        EXPECT_EQ(f.mags(), (std::vector<CoreMessage>{{Msg::WM_MAG, 17, row.gesendet}})) << row.kind << row.drehen;
    }
}

TEST(Betrieb, RightClickOffersToSwapTheDirection)
{
    Betrieb f;
    TGleisBildElement* w = f.add(62, 5, 5, 17);
    f.click(w, Qt::RightButton);
    ASSERT_TRUE(f.betrieb().Umkehr.sichtbar);
    // The direction popup sits 20 pixels right of the turnout's right edge, level with its top,
    // and is 220 by 40.
    EXPECT_EQ(f.betrieb().Umkehr.rect, QRect(w->rect.right() + 1 + 20, w->rect.top(), 220, 40));
    // The first question is answered no, so the flag stays off. The second question turns it on.
    // Neither answer sends anything to the turnout.
    f.dialogs.yesNoAnswers = {false};
    f.betrieb().RichtungTauschenKlick(true);
    EXPECT_FALSE(w->StellungDrehen);
    EXPECT_FALSE(f.betrieb().Umkehr.sichtbar);
    f.click(w, Qt::RightButton);
    f.betrieb().RichtungTauschenKlick(true);
    EXPECT_TRUE(w->StellungDrehen);
    EXPECT_EQ(f.dialogs.questions, QStringList({"Stell-Richtung der Weiche ändern?", "Stell-Richtung der Weiche ändern?"}));
    EXPECT_TRUE(f.mags().empty());
}

TEST(Betrieb, ContactReportsReachTheirContactsWithinBounds)
{
    Betrieb f;
    // The last argument is the contact number that the reports address.
    TGleisBildElement* a = f.add(21, 1, 1, 0, 17);
    TGleisBildElement* b = f.add(21, 2, 1, 0, 32);
    TGleisBildElement* c = f.add(21, 3, 1, 0, 18);
    // Reports reach elements only through the contact lists, so these must be built after the
    // elements are added.
    f.bild().RebuildContactLists();
    // The mask 0x8001 sets bits 0 and 15 of module 2. They map to contacts 17 and 32, while
    // contact 18 (bit 1) stays free.
    f.bus.broadcast(Msg::WM_S88_CHANGE2, 2, 0x8001);
    EXPECT_TRUE(f.bild().Kontakte().Besetzt(17));
    EXPECT_TRUE(f.bild().Kontakte().Besetzt(32));
    EXPECT_FALSE(f.bild().Kontakte().Besetzt(18));
    EXPECT_TRUE(a->GleiskontaktBesetzt && b->GleiskontaktBesetzt && !c->GleiskontaktBesetzt);
    // Contact 513, contact 0, module 0, module 33 and module -1 all fall outside the accepted
    // range and change nothing.
    for (const CoreMessage& ignored : {CoreMessage{Msg::WM_S88_CHANGE, 513, 1}, CoreMessage{Msg::WM_S88_CHANGE, 0, 1},
                                       CoreMessage{Msg::WM_S88_CHANGE2, 0, 0xFFFF}, CoreMessage{Msg::WM_S88_CHANGE2, 33, 0xFFFF},
                                       CoreMessage{Msg::WM_S88_CHANGE2, -1, 0xFFFF}}) {
        f.bus.broadcast(ignored);
    }
    EXPECT_FALSE(f.bild().Kontakte().Besetzt(1));
    EXPECT_TRUE(f.bild().Kontakte().Besetzt(17));
    f.bus.broadcast(Msg::WM_S88_CHANGE, 17, 0);
    EXPECT_FALSE(a->GleiskontaktBesetzt);
}

TEST(Betrieb, AccessoryReportsFollowTheTableAndItsCount)
{
    Betrieb f;
    // An address above this count, such as 21, is not in the table.
    f.programm->settings.MagnetArtikelAnzahl = 20;
    TGleisBildElement* first = f.add(62, 1, 1, 20);
    TGleisBildElement* last = f.add(62, 2, 1, 20);
    TGleisBildElement* beyond = f.add(62, 3, 1, 21);
    // Before the table is filled, a report reaches no element.
    f.bus.broadcast(Msg::WM_MAG_CHANGE, 20, 1);
    EXPECT_EQ(last->Stellung, 0) << "the table was never built";
    f.bild().MagnetArtikelListeFullen();
    f.bus.broadcast(Msg::WM_MAG_CHANGE, 20, 1);
    f.bus.broadcast(Msg::WM_MAG_CHANGE, 21, 1);
    f.bus.broadcast(Msg::WM_MAG_CHANGE, 0, 1);
    EXPECT_EQ(first->Stellung, 0) << "only the element created last follows the address";
    EXPECT_EQ(last->Stellung, 1);
    EXPECT_EQ(beyond->Stellung, 0);
    // A name report sets the element's hint, prefixed with "ECOS ".
    f.bus.broadcast(Msg::WM_MAGIDSENDEN, 20, "Einfahrt Nord");
    EXPECT_EQ(last->Hint, "ECOS Einfahrt Nord");
    // A position no element has: nothing shown, a red logbook line.
    const size_t zeilen = f.logbuch().Zeilen().size();
    // Position 0 matches, but position 2 has no counterpart on a turnout. It leaves the element at
    // 0 and adds one error line.
    f.bus.broadcast(Msg::WM_MAG_CHANGE, 20, 0);
    f.bus.broadcast(Msg::WM_MAG_CHANGE, 20, 2);
    EXPECT_EQ(last->Stellung, 0);
    ASSERT_EQ(f.logbuch().Zeilen().size(), zeilen + 1);
    EXPECT_TRUE(f.logbuch().Zeilen().back().text.endsWith("Fehler bei Weiche (1107 stellen"));
    EXPECT_EQ(f.logbuch().Zeilen().back().kind, TLogBuch::ArtFehler);
}

TEST(Betrieb, ContactSimulationOnlyWhileNotConnected)
{
    Betrieb f;
    TGleisBildElement* t = f.add(21, 4, 4, 0, 5);
    // A contact with number 0 is clicked further down to show that it simulates nothing and does
    // no harm.
    TGleisBildElement* none = f.add(21, 5, 4, 0, 0);
    f.bild().RebuildContactLists();
    f.click(t, Qt::RightButton);
    EXPECT_TRUE(f.bild().Kontakte().Besetzt(5));
    f.click(t, Qt::RightButton);
    EXPECT_FALSE(f.bild().Kontakte().Besetzt(5));
    f.click(none, Qt::RightButton);
    // While the central unit is connected, real reports own the contacts, so a right click no
    // longer toggles them.
    f.programm->zentrale.ZentraleVerbunden = true;
    f.click(t, Qt::RightButton);
    EXPECT_FALSE(f.bild().Kontakte().Besetzt(5));
    f.programm->zentrale.ZentraleVerbunden = false;
    f.haupt().GleisbildModus = BildModus::Editor;
    f.click(t, Qt::RightButton);
    EXPECT_FALSE(f.bild().Kontakte().Besetzt(5)) << "not in the editor";
}

TEST(Betrieb, TwoTrackCrossingClosesOnFirstRequestAndOpensWhenBothReleased)
{
    Betrieb f;
    // Two halves with the same address 30, one row apart, become partners once the grid is
    // rebuilt.
    TGleisBildElement* oben = f.add(49, 8, 8, 30);
    TGleisBildElement* unten = f.add(50, 8, 9, 30);
    f.bild().RebuildGrid();
    ASSERT_EQ(f.bild().BahnuebergangPartner(oben), unten);
    TGleisbildBetrieb& b = f.betrieb();
    // Each half keeps its own request. The first request closes the crossing with one message, and
    // the second request sends nothing more.
    b.BahnuebergangAnfordern(*oben, 1);
    b.BahnuebergangAnfordern(*unten, 1);
    EXPECT_EQ(f.mags(), (std::vector<CoreMessage>{{Msg::WM_MAG, 30, 1}})) << "closed once";
    EXPECT_EQ(unten->Stellung, 1);
    b.BahnuebergangAnfordern(*oben, 0);
    EXPECT_EQ(oben->Stellung, 1) << "the other track still holds it";
    b.BahnuebergangAnfordern(*oben, 0);
    // Releasing a half that holds no request neither opens the crossing nor sends a message.
    EXPECT_EQ(f.mags().size(), 1u) << "a release without request changes nothing";
    b.BahnuebergangAnfordern(*unten, 0);
    EXPECT_EQ(oben->Stellung, 0);
    EXPECT_EQ(f.mags().back(), (CoreMessage{Msg::WM_MAG, 30, 0}));

    // A click toggles both halves and sends the pair's accessory, inverted by the clicked half.
    unten->StellungDrehen = true;
    f.click(unten);
    EXPECT_EQ(oben->Stellung, 1);
    EXPECT_EQ(unten->Stellung, 1);
    EXPECT_EQ(f.mags().back(), (CoreMessage{Msg::WM_MAG, 30, 0}));
}

TEST(Betrieb, SwitchPanelsSendTheirStateButNeverForAddressZero)
{
    Betrieb f;
    // An on/off switch sends 1 and 0 for its two keys. A push button at address 0 changes only its
    // state and colours, so the count of messages stays at 2.
    TSchalterElement& anAus = *f.bild().CreateSchalterElement();
    anAus.SetTasterSchalter(TSchalterElement::AnAus);
    anAus.MagnetArtNummer = 40;
    TSchalterElement& taster = *f.bild().CreateSchalterElement();
    taster.SetTasterSchalter(TSchalterElement::Taster);
    taster.MagnetArtNummer = 0;
    f.betrieb().SchalterKlick(anAus, true);
    f.betrieb().SchalterKlick(anAus, false);
    EXPECT_EQ(f.mags(), (std::vector<CoreMessage>{{Msg::WM_MAG, 40, 1}, {Msg::WM_MAG, 40, 0}}));
    EXPECT_TRUE(anAus.AUSTaste.Gedrueckt);
    f.betrieb().SchalterKlick(taster, true);
    EXPECT_EQ(taster.Zustand, 1);
    EXPECT_EQ(taster.ANTaste.Farbe, clGreen);
    EXPECT_FALSE(taster.ANTaste.Gedrueckt);
    f.betrieb().SchalterKlick(taster, true);
    EXPECT_EQ(taster.Zustand, 0);
    EXPECT_EQ(taster.ANTaste.Farbe, clRed);
    EXPECT_TRUE(taster.ANTaste.Gedrueckt) << "from on to off the key stays lowered";
    EXPECT_EQ(f.mags().size(), 2u);
}

TEST(Betrieb, PickRequestTakesTheNextClick)
{
    Betrieb f;
    // The last argument, 12, is the contact that a pick of kind GleisKontaktNr reports,
    // zero-padded to three digits.
    TGleisBildElement* w = f.add(62, 5, 5, 7, 12);
    QString feld;
    // The pick takes exactly one click: it passes the text to the callback, ends itself and keeps
    // that click from switching the turnout.
    f.betrieb().setDiagrammAuswahl(TGleisbildBetrieb::AuswahlArt::GleisKontaktNr,
                                   [&feld](const QString& text, int) { feld = text; });
    f.click(w);
    EXPECT_EQ(feld, "012");
    EXPECT_EQ(w->Stellung, 0) << "the pick click switches nothing";
    EXPECT_FALSE(f.betrieb().DiagrammAuswahlAktiv());
    f.click(w);
    EXPECT_EQ(w->Stellung, 1);
}

TEST(Betrieb, JumpMarkShowsItsOtherEnd)
{
    Betrieb f;
    TGleisBildElement* a = f.addJumpMark(3, 3, 2, 1);
    TGleisBildElement* b = f.addJumpMark(40, 20, 2, 2);
    f.bild().RebuildGrid();
    f.click(a);
    ASSERT_TRUE(f.betrieb().Sprungmarke.sichtbar);
    // The highlight is 25 by 25 and starts 2 pixels above and left of the other mark. Clicking the
    // other mark shows the first one the same way.
    EXPECT_EQ(f.betrieb().Sprungmarke.rect, QRect(b->rect.left() - 2, b->rect.top() - 2, 25, 25));
    f.click(b);
    EXPECT_EQ(f.betrieb().Sprungmarke.rect.topLeft(), a->rect.topLeft() - QPoint(2, 2));
}

namespace {
// Gives each test train its own address; the diagram only compares these pointers.
struct Zugdaten {};

// Station 1 ("Nord") and station 2 ("Süd") exist; trains are named by their address in memory.
class Stationen final : public TrainServices {
public:
    int ZugNr(const TZug&) const override { return 1; }
    // Only the train stored in `a` is called "A"; every other train is "B".
    QString ZugName(const TZug& zug) const override { return &zug == a ? QStringLiteral("A") : QStringLiteral("B"); }
    bool OhneSlot(const TZug&) const override { return false; }
    void SetZugHaltestelle(TZug&, int) override {}
    void SetZugKontakt(TZug&, int) override {}
    void ZugGeaendert(TZug&) override {}
    // Only stations 1 and 2 exist; any other number has no station here.
    bool HaltestelleVorhanden(int nr) const override { return nr == 1 || nr == 2; }
    QString HaltestelleName(int nr) const override { return nr == 1 ? QStringLiteral("Nord") : QStringLiteral("Süd"); }
    void SetHaltestelleElement(int, TGleisBildElement*) override {}
    void ElementEntfernt(const TGleisBildElement&) override {}
    const TZug* a = nullptr;
};

// Records each service call as a string in `calls`. routeFound decides what a drive-to request
// returns, and it starts false.
class Dienste final : public BetriebsDienste {
public:
    QStringList calls;
    bool routeFound = false;
    void ManuelleFahrstrasseKlick(TGleisBildElement& e, bool rechts) override { calls << "manuell " + e.Name + (rechts ? " rechts" : ""); }
    bool FahrzielAnfahren(TGleisBildElement& start, TZug*, TGleisBildElement& ziel) override
    {
        calls << "fahrziel " + QString::number(start.HaltestelleNr) + ">" + QString::number(ziel.HaltestelleNr);
        return routeFound;
    }
    void AnzeigeMenueOeffnen(TGleisBildElement& d, QPoint pos) override
    {
        calls << QStringLiteral("menu %1 %2,%3").arg(d.HaltestelleNr).arg(pos.x()).arg(pos.y());
    }
    void HaltestellenInfoOeffnen(int nr) override { calls << "info " + QString::number(nr); }
    void ProgrammMenueOeffnen(TGleisBildElement&, QPoint, bool z, bool s, bool l) override
    {
        calls << QStringLiteral("programm %1%2%3").arg(z).arg(s).arg(l);
    }
    int HaltestellenZustand(int) const override { return 0; }
    void SignalMitFahrstrasse(TGleisBildElement&, bool links) override { calls << (links ? "signal links" : "signal rechts"); }
    QString FahrstrasseName(int s, int f) const override { return QStringLiteral("Route %1/%2").arg(s).arg(f); }
};

} // namespace

TEST(Betrieb, LocoDisplaysOpenMenusDriveToAndPlaceTrains)
{
    Betrieb f;
    Stationen stationen;
    Dienste dienste;
    f.bild().setTrainServices(&stationen);
    f.betrieb().setDienste(&dienste);
    Zugdaten da, db;
    TZug* a = reinterpret_cast<TZug*>(&da); // opaque to the diagram, never dereferenced
    TZug* b = reinterpret_cast<TZug*>(&db);
    stationen.a = a;
    // The arguments are column, row, station number and contact. Nord is station 1 on contact 5,
    // which SetContactState occupies below.
    TGleisBildElement* nord = f.addDisplay(2, 2, 1, 5);
    TGleisBildElement* sued = f.addDisplay(2, 6, 2, 6);
    f.bild().RebuildGrid();
    f.bild().RebuildContactLists();

    f.click(nord);
    // A plain click opens the station menu 6 pixels right of the display and 65 pixels below its
    // top.
    EXPECT_EQ(dienste.calls.takeLast(), QStringLiteral("menu 1 %1,%2").arg(nord->rect.right() + 6).arg(nord->rect.top() + 65));

    // Drive-to starts only from an occupied display holding a train.
    f.click(nord, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(f.betrieb().Fahrziel.aktiv);
    nord->ZugZuweisen(a);
    f.bild().SetContactState(5, 1);
    f.click(nord, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(f.betrieb().Fahrziel.aktiv);
    // The click on the target asks the services for a route. Because routeFound is false, the user
    // is told that no route exists and drive-to ends.
    f.click(sued);
    EXPECT_EQ(dienste.calls.takeLast(), "fahrziel 1>2");
    EXPECT_EQ(f.dialogs.informations, QStringList({"Keine Fahrstrasse hierher gefunden"}));
    EXPECT_FALSE(f.betrieb().Fahrziel.aktiv);
    EXPECT_EQ(nord->Zug, a) << "the train stays where it was";

    // Placing a train on an occupied display asks first; the train moves from its old display.
    f.betrieb().ZugPlatzierenStarten(a);
    // A right click on a free display places the train there and clears its old display.
    f.click(sued, Qt::RightButton);
    EXPECT_EQ(sued->Zug, a);
    EXPECT_EQ(nord->Zug, nullptr);
    f.betrieb().ZugPlatzierenStarten(b);
    // Answering no keeps train A in Süd and still ends the placing mode.
    f.dialogs.yesNoAnswers = {false};
    f.click(sued, Qt::RightButton);
    EXPECT_EQ(f.dialogs.questions.back(), "Zug : A in Haltestelle Süd ersetzen");
    EXPECT_EQ(sued->Zug, a);
    EXPECT_FALSE(f.betrieb().ZugPlatzierenAktiv());

    // A right click with Ctrl opens the station's info for station 2.
    f.click(sued, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(dienste.calls.takeLast(), "info 2");

    // Exit signals: toggled, then the route part with "SignalSchalten".
    f.programm->settings.SignalSchalten = true;
    // The recorder is cleared so that only the signal's own message is compared.
    f.recorder.messages.clear();
    f.betrieb().SignalTasteKlick(*sued, true);
    EXPECT_EQ(sued->SignalLinks, 1);
    EXPECT_EQ(dienste.calls.takeLast(), "signal links");
    EXPECT_EQ(f.mags(), (std::vector<CoreMessage>{{Msg::WM_MAG, 11, 1}}));

    // In manual route mode, clicks go to the services unchanged, with the right button marked.
    f.haupt().GleisbildModus = BildModus::FahrstrasseManuell;
    f.click(sued, Qt::RightButton);
    EXPECT_EQ(dienste.calls.takeLast(), "manuell " + sued->Name + " rechts");
    // `stationen` is destroyed before `f`, so the diagram must not keep a pointer to it.
    f.bild().setTrainServices(nullptr);
}
