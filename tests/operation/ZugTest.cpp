/*
 * Checks what TZug sends on the fixture's bus for each command station type, along with its
 * watchers, speed steps and panel keys. zug gives every train ZugNr 3, Addr 78 and ECOSID "1005",
 * three different keys, so each expected message shows which key the type uses. Each case builds
 * its own ProgramFixture, whose recorder starts empty.
 */
#include "common/ProgramFixture.h"
#include "operation/Zug.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
// One row: a label, the ZentraleTyp to set, the operation on the train, and the exact messages
// expected, in order.
struct Case {
    const char* name;
    int typ;
    std::function<void(TZug&)> op;
    std::vector<CoreMessage> expected;
};

TZug zug(Programm& p)
{
    TZug z(&p.bus, &p.settings);
    z.ZugNr = 3;
    z.Addr = 78;
    z.ECOSID = QStringLiteral("1005");
    return z;
}
} // namespace

TEST(Zug, EachOperationSendsItsMessageWithTheKeyOfTheType)
{
    const auto fahrt = [](TZug& z) { z.Set_Speed(40); };
    // Types 2, 3, 4 and 9 key by ZugNr, types 7 and 8 by ECOSID, and type 6 by Addr. Types 3 and 4
    // send a speed one higher (40 goes out as 41) but send 0 as 0. A repeated speed goes out once.
    // Turning a moving train sends a stop before the direction; turning a standing train on type 1
    // sends nothing. F17 is beyond the functions and sends nothing.
    const std::vector<Case> cases = {
        {"speed IB1", 2, fahrt, {{Msg::WM_LOKSPEED, 3, 40}}},
        {"speed LocoNet +1", 3, fahrt, {{Msg::WM_LOKSPEED, 3, 41}}},
        {"speed ECoS", 8, fahrt, {{Msg::WM_LOKSPEED, "1005", 40}}},
        {"speed CS2", 6, fahrt, {{Msg::WM_LOKSPEED, 78, 40}}},
        {"speed Z21", 9, fahrt, {{Msg::WM_LOKSPEED, 3, 40}}},
        {"speed twice", 8, [](TZug& z) { z.Set_Speed(40); z.Set_Speed(40); }, {{Msg::WM_LOKSPEED, "1005", 40}}},
        {"stop LocoNet", 4, [](TZug& z) { z.Set_Speed(40); z.Set_Speed(0); }, {{Msg::WM_LOKSPEED, 3, 41}, {Msg::WM_LOKSPEED, 3, 0}}},
        {"turn ECoS stops first", 7, [](TZug& z) { z.Set_Speed(60); z.Wenden(); },
         {{Msg::WM_LOKSPEED, "1005", 60}, {Msg::WM_LOKSPEED, "1005", 0}, {Msg::WM_LOKDIR, "1005", 1}}},
        {"turn IB1 standing sends nothing", 1, [](TZug& z) { z.Wenden(); }, {}},
        {"turn LocoNet", 3, [](TZug& z) { z.Set_Speed(10); z.Set_Richtung(1); },
         {{Msg::WM_LOKSPEED, 3, 11}, {Msg::WM_LOKSPEED, 3, 0}, {Msg::WM_LOKDIRF, 3, 32}}},
        {"DIRF bits", 4, [](TZug& z) { z.ZugRichtung = 1; z.Funktion[1] = true; z.Set_Licht(true); z.Set_Funk(3, true); },
         {{Msg::WM_LOKDIRF, 3, 49}, {Msg::WM_LOKDIRF, 3, 53}}},
        {"SND bits", 3, [](TZug& z) { z.Set_Funk(5, true); z.Set_Funk(8, true); z.Set_Funk(9, true); },
         {{Msg::WM_LOKSND, 3, 1}, {Msg::WM_LOKSND, 3, 9}}},
        {"function ECoS", 8, [](TZug& z) { z.Set_Funk(3, true); }, {{Msg::WM_LOKFUNK, "1005", 0x00030001}}},
        {"function IB1", 2, [](TZug& z) { z.Set_Funk(3, true); }, {{Msg::WM_LOKFUNK, 3, 999}}},
        {"light CS2", 6, [](TZug& z) { z.Set_Licht(true); }, {{Msg::WM_LOKFUNK, 78, 1}}},
        {"function 17 ignored", 8, [](TZug& z) { z.Set_Funk(17, true); }, {}},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so messages from an earlier case cannot end up in this case's
        // recorder.
        ProgramFixture f;
        f.programm->settings.ZentraleTyp = c.typ;
        TZug z = zug(*f.programm);
        c.op(z);
        EXPECT_EQ(f.recorder.messages, c.expected) << c.name;
    }
}

// The panel redraws through the watchers: every change it shows tells them, copies of a train
// start without them, and a watcher that unregisters is not called again.
TEST(Zug, WatchersHearEveryChangeTheirTrainMakes)
{
    ProgramFixture f;
    f.programm->settings.ZentraleTyp = 8;
    TZug z = zug(*f.programm);
    int gehoert = 0;
    // Beobachten returns the id that NichtMehrBeobachten needs.
    const int id = z.Beobachten([&gehoert] { ++gehoert; });
    const std::vector<std::pair<const char*, std::function<void(TZug&)>>> changes = {
        {"speed", [](TZug& t) { t.Set_Speed(40); }},
        {"direction", [](TZug& t) { t.Set_Richtung(1); }},
        {"light", [](TZug& t) { t.Set_Licht(true); }},
        {"function", [](TZug& t) { t.Set_Funk(4, true); }},
        {"route running", [](TZug& t) { t.AutomaticAktivSetzen(true); }},
        {"automatic key", [](TZug& t) { t.AutomaticUmschalten(true); }},
        {"close", [](TZug& t) { t.PanelSchliessen(); }},
    };
    for (const auto& [name, change] : changes) {
        const int vorher = gehoert;
        change(z);
        EXPECT_GT(gehoert, vorher) << name;
    }

    // Copies start without watchers, so a change on the copy is not heard.
    TZug kopie = z;
    const int vorher = gehoert;
    kopie.Set_Funk(5, true);
    EXPECT_EQ(gehoert, vorher);

    // vorher still holds the count from before the copy, so any call after unregistering would
    // show.
    z.NichtMehrBeobachten(id);
    z.Set_Funk(6, true);
    EXPECT_EQ(gehoert, vorher);
}

// Only a Central Station 1 set to drive in speed steps takes the decoder's steps as the top speed.
TEST(Zug, CentralStation1InSpeedStepsDrivesUpToTheDecodersSteps)
{
    const struct {
        int typ;
        bool fahrstufen;
        int max;
    } rows[] = {{5, true, 28}, {5, false, 100}, {8, true, 100}, {6, true, 100}};
    // Only type 5 with CS1_Fahren_mit_Fahrstufen makes Neuzeichnen replace MaxSpeed 100 with the
    // 28 speed steps.
    for (const auto& row : rows) {
        ProgramFixture f;
        f.programm->settings.ZentraleTyp = row.typ;
        f.programm->settings.CS1_Fahren_mit_Fahrstufen = row.fahrstufen;
        TZug z = zug(*f.programm);
        z.MaxSpeed = 100;
        z.Fahrstufen = 28;
        z.Neuzeichnen();
        EXPECT_EQ(z.MaxSpeed, row.max) << row.typ << row.fahrstufen;
    }
}

TEST(Zug, PanelKeysForAutomaticAndClose)
{
    ProgramFixture f;
    TZug z = zug(*f.programm);
    z.ZugSichtbar = true;
    z.AutomaticUmschalten(false); // automatic operation off: the train does not join
    EXPECT_FALSE(z.ZugInAutomatic);
    // With true the key toggles: on, then off again.
    z.AutomaticUmschalten(true);
    EXPECT_TRUE(z.ZugInAutomatic);
    z.AutomaticUmschalten(true);
    EXPECT_FALSE(z.ZugInAutomatic);
    z.AutomaticUmschalten(true);
    // Closing the panel hides the train and also takes it out of automatic; none of these keys
    // sends a message.
    z.PanelSchliessen();
    EXPECT_FALSE(z.ZugSichtbar);
    EXPECT_FALSE(z.ZugInAutomatic);
    EXPECT_TRUE(f.recorder.messages.empty());
}
