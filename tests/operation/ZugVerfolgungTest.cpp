// Train tracking: the command station's reports reach the trains, the rows show each listed
// train's state, and the list follows the trains put on and taken off the displays.
#include "operation/FahrbetriebFixture.h"
#include "operation/ZugVerfolgung.h"
#include "program/StartProgram.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Lok1 (address 3, ECoS id 1002, LocoNet slot 7) in A; "Ohne" (address 0, unbound "0000", no
// slot) and a deleted train with Lok1's address and id beside it. Every train drives 50
// forwards with no function on.
struct Verfolgung : Strecke {
    // Both extra trains must stay at speed 50, direction 0 and no functions, whatever report
    // arrives.
    TZug* ohne = nullptr;
    TZug* geloescht = nullptr;

    Verfolgung()
    {
        ohne = zugNeu(QStringLiteral("Ohne"), 0, QStringLiteral("0000"));
        // This train shares Lok1's ECOSID and, once set below, its address 3, so a report must
        // skip deleted trains to reach only Lok1.
        geloescht = zugNeu(QStringLiteral("Weg"), 9, QStringLiteral("1002"));
        geloescht->Addr = 3;
        geloescht->ZugGeloescht = true;
        // The slot by which WM_LOKSND_CHANGE reports are matched.
        zug->LocoNetSlot = 7;
        for (TZug* t : {zug, ohne, geloescht}) {
            t->ZugSpeed = 50;
        }
        // Puts Lok1 into the list, which makes it row 0.
        verfolgung().ZugAnzeigen(*zug);
    }
    TZugVerfolgung& verfolgung() { return fenster->zugVerfolgung(); }
    // at() throws on a missing row, so a test that expects a row fails loudly.
    const ZugVerfolgungZeile& zeile(int i) { return verfolgung().Zeilen().at(static_cast<size_t>(i)); }
};

// Lists the numbers of the functions that are on, comma-separated, for example "6,8"; the result
// is empty when none are on.
QString funktionenAn(const TZug& zug)
{
    QStringList an;
    for (size_t f = 0; f < zug.Funktion.size(); ++f) {
        if (zug.Funktion[f]) {
            an << QString::number(f);
        }
    }
    return an.join(u',');
}

TEST(ZugVerfolgung, ReportsReachEveryTrainWithTheirKeyAndNoOther)
{
    struct Fall {
        const char* name;
        int typ;
        Msg msg;
        qint64 w, l;
        int speed, richtung;
        const char* funktionen;
    };
    // Columns: w is the key (address, ECOSID or slot) and l is the value. Type 3 keeps only the
    // low byte of l, so 256 + 30 gives 30. Address 0 and id 0 match nobody, even though "Ohne" has
    // both. A new direction also sets speed 0, while the same direction changes nothing. Function
    // reports carry the number times 65536, plus 1 for on, and F17 is not stored. The sound report
    // sets F5..F8 from bits 0..3, so 0b1010 turns on F6 and F8.
    const Fall faelle[] = {
        {"speed by address (ECoS)", 8, Msg::WM_LOKSPEED_CHANGE, 3, 30, 30, 0, ""},
        {"speed by address (Intellibox), low byte", 3, Msg::WM_LOKSPEED_CHANGE, 3, 256 + 30, 30, 0, ""},
        {"speed by address (IB-COM)", 4, Msg::WM_LOKSPEED_CHANGE, 3, 30, 30, 0, ""},
        {"speed of another address", 8, Msg::WM_LOKSPEED_CHANGE, 4, 30, 50, 0, ""},
        {"speed for address 0", 8, Msg::WM_LOKSPEED_CHANGE, 0, 30, 50, 0, ""},
        {"direction by address stops the train", 1, Msg::WM_LOKDIR_ADDR_CHANGE, 3, 1, 0, 1, ""},
        {"the same direction changes nothing", 1, Msg::WM_LOKDIR_ADDR_CHANGE, 3, 0, 50, 0, ""},
        {"direction by ECoS id", 8, Msg::WM_LOKDIR_ECOSID_CHANGE, 1002, 1, 0, 1, ""},
        {"id 0 is no unbound train", 8, Msg::WM_LOKDIR_ECOSID_CHANGE, 0, 1, 50, 0, ""},
        {"function by address", 1, Msg::WM_LOKFUNK_ADDR_CHANGE, 3, 3 * 65536 + 1, 50, 0, "3"},
        {"function by ECoS id", 8, Msg::WM_LOKFUNK_ECOSID_CHANGE, 1002, 16 * 65536 + 1, 50, 0, "16"},
        {"function 17 is not kept", 8, Msg::WM_LOKFUNK_ECOSID_CHANGE, 1002, 17 * 65536 + 1, 50, 0, ""},
        {"F5..F8 by LocoNet slot", 6, Msg::WM_LOKSND_CHANGE, 7, 0b1010, 50, 0, "6,8"},
        {"no slot is nobody's", 6, Msg::WM_LOKSND_CHANGE, 999, 0b1111, 50, 0, ""},
    };
    for (const Fall& f : faelle) {
        // A fresh fixture per row, so every row starts from speed 50 and no functions.
        Verfolgung v;
        v.programm->settings.ZentraleTyp = f.typ;
        v.bus.broadcast(f.msg, f.w, f.l);
        EXPECT_EQ(v.zug->ZugSpeed, f.speed) << f.name;
        EXPECT_EQ(v.zug->ZugRichtung, f.richtung) << f.name;
        EXPECT_EQ(funktionenAn(*v.zug), QString::fromLatin1(f.funktionen)) << f.name;
        EXPECT_EQ(v.zeile(0).Speed, v.zug->ZugSpeed) << f.name << ": the row follows";
        for (const TZug* andere : {v.ohne, v.geloescht}) {
            EXPECT_EQ(andere->ZugSpeed, 50) << f.name << " " << andere->ZugName.toStdString();
            EXPECT_EQ(andere->ZugRichtung, 0) << f.name << " " << andere->ZugName.toStdString();
            EXPECT_EQ(funktionenAn(*andere), QString()) << f.name << " " << andere->ZugName.toStdString();
        }
    }
}

// The station drove or stopped the locomotive: the program's next speed goes out even when it
// is the one it asked for before, and the panel shows the report.
TEST(ZugVerfolgung, AfterAReportTheProgramsOwnSpeedIsSentAgain)
{
    // Each report is sent with the key its message uses: address 3 for speed, ECOSID 1002 for
    // direction.
    for (const auto& [name, msg, l] : {std::tuple{"speed", Msg::WM_LOKSPEED_CHANGE, 30}, std::tuple{"direction", Msg::WM_LOKDIR_ECOSID_CHANGE, 1}}) {
        Verfolgung v;
        v.zug->Set_Speed(50);
        int gezeichnet = 0;
        const int id = v.zug->Beobachten([&gezeichnet] { ++gezeichnet; });
        // Cleared so that only speed messages sent after the report are counted.
        v.zeiten.eintraege.clear();
        v.bus.broadcast(msg, msg == Msg::WM_LOKSPEED_CHANGE ? 3 : 1002, l);
        EXPECT_GT(gezeichnet, 0) << name;
        // The same 50 that was requested before the report goes out again, as one message.
        v.zug->Set_Speed(50);
        EXPECT_EQ(v.zeiten.liste(Msg::WM_LOKSPEED).size(), 1) << name;
        v.zug->NichtMehrBeobachten(id);
    }
}

TEST(ZugVerfolgung, StateTextsFollowTheTrainAndItsStation)
{
    struct Fall {
        const char* name;
        std::function<void(Verfolgung&)> vorbereiten;
        const char* haltestelle;
        std::function<QString(Verfolgung&)> zustand;
    };
    // Builds a state function that ignores the fixture and returns fixed text.
    const auto text = [](const char* t) { return [t](Verfolgung&) { return QString::fromUtf8(t); }; };
    const Fall faelle[] = {
        {"standing, its route not set", [](Verfolgung&) {}, "A", text("")},
        {"standing, a turnout report sets its route",
         [](Verfolgung& v) { v.bus.broadcast(Msg::WM_MAG_CHANGE, 5, 1); }, "A", text("B")},
        {"standing, the first set route decides, a later unset one does not blank it",
         [](Verfolgung& v) {
             // The report does not set this copy of the route to B, which has turnout 5 straight,
             // and the copy must not blank the state that the route to B set.
             TFahrstrasse& nichtGesetzt = v.kopie(*v.ab);
             nichtGesetzt.FahrstrasseElemente[2].StellungSetzen = 0; // turnout 5 straight
             v.bus.broadcast(Msg::WM_MAG_CHANGE, 5, 1);
         },
         "A", text("B")},
        {"reserved",
         [](Verfolgung& v) {
             // The station's active route together with the Reserviert status gives the route's
             // display name, two spaces, and the word.
             v.a->AktiveFahrstrasse = v.ab;
             v.zug->ZugStatus = ZugZustand::Reserviert;
             v.verfolgung().ZugAnzeigen(*v.zug);
         },
         "A", [](Verfolgung& v) { return v.ab->FahrstrasseAnzeigeName + QStringLiteral("  Reserviert"); }},
        {"started by route setting", [](Verfolgung& v) { ASSERT_TRUE(v.starten()); }, "A", text("Fährt Fahrstrasse nach B")},
        {"running its station's active route",
         [](Verfolgung& v) {
             v.a->AktiveFahrstrasse = v.ab;
             v.zug->ZugStatus = ZugZustand::Unterwegs;
             v.verfolgung().ZugAnzeigen(*v.zug);
         },
         "A", text("Fährt Fahrstrasse nach B")},
        {"running, the station's route already freed",
         [](Verfolgung& v) {
             // A has no active route, so the target station id supplies the text.
             v.zug->ZugZielHaltestelleID = v.b->HaltestelleID;
             v.zug->ZugStatus = ZugZustand::Unterwegs;
             v.verfolgung().ZugAnzeigen(*v.zug);
         },
         "A", text("Fährt Fahrstrasse nach B")},
        {"waiting in its target",
         [](Verfolgung& v) {
             v.zug->ZugStatus = ZugZustand::Wartet;
             // The wait time passed to ZugAnzeigen appears in the text.
             v.verfolgung().ZugAnzeigen(*v.zug, 4000);
         },
         "A", text("Zug wartet in A (4000 MSec)")},
        {"a route offered on its signal", [](Verfolgung& v) { v.verfolgung().ZugAnzeigen(*v.zug, 0, QStringLiteral("A nach B")); },
         "A", text("Nächste Fahrstrasse (A nach B) möglich ")},
        {"in a station without display",
         [](Verfolgung& v) {
             // Station C has no display: the row names C and shows no state.
             v.zug->ZugHaltestelleID = v.stationNeu(QStringLiteral("C"))->HaltestelleID;
             v.verfolgung().ZugAnzeigen(*v.zug);
         },
         "C", text("")},
    };
    for (const Fall& f : faelle) {
        Verfolgung v;
        f.vorbereiten(v);
        // Every case keeps exactly one row, for Lok1, with contact "001".
        ASSERT_EQ(v.verfolgung().Zeilen().size(), 1u) << f.name;
        EXPECT_EQ(v.zeile(0).Name, "Lok1") << f.name;
        EXPECT_EQ(v.zeile(0).Kontakt, "001") << f.name;
        EXPECT_EQ(v.zeile(0).Haltestelle, QString::fromUtf8(f.haltestelle)) << f.name;
        EXPECT_EQ(v.zeile(0).Zustand, f.zustand(v)) << f.name;
    }
}

TEST(ZugVerfolgung, TheListFollowsTheDisplaysAndHoldsATrainOnce)
{
    Verfolgung v;
    // The list holds train addresses: Lok1 has 3, and the two new trains have 4 and 5.
    EXPECT_EQ(v.verfolgung().ZugVerfolgungListe(), std::vector<int>{3}) << "put into A by the fixture";
    v.verfolgung().ZugAufnehmen(*v.zug);
    EXPECT_EQ(v.verfolgung().ZugVerfolgungListe(), std::vector<int>{3}) << "a second time changes only its row";

    TZug* zwei = v.zugNeu(QStringLiteral("Lok2"), 4, QStringLiteral("1003"));
    TZug* drei = v.zugNeu(QStringLiteral("Lok3"), 5, QStringLiteral("1004"));
    v.verfolgung().ZugAufnehmen(*zwei);
    v.verfolgung().ZugAufnehmen(*drei);
    // Removing the middle train removes its row too.
    v.verfolgung().ZugEntfernen(*zwei);
    EXPECT_EQ(v.verfolgung().ZugVerfolgungListe(), (std::vector<int>{3, 5}));
    ASSERT_EQ(v.verfolgung().Zeilen().size(), 2u);
    EXPECT_EQ(v.zeile(1).Name, "Lok3") << "the third row moved up";

    // Taking the train off A's display also removes it from tracking.
    v.a->HaltestelleElement->ZugEntfernen(false);
    EXPECT_EQ(v.verfolgung().ZugVerfolgungListe(), std::vector<int>{5}) << "taken off its display";
}

TEST(ZugVerfolgung, WhileAutomaticIsOnARowUpdateCountsTheActiveTrains)
{
    Verfolgung v;
    int gezeigt = -1;
    bool automatik = false;
    // The fixture's control hooks are replaced so the test sees the count and decides whether
    // automatic operation is on.
    v.steuerung().AktivAnzeige = [&gezeigt](int n) { gezeigt = n; };
    v.steuerung().AutomatikEingeschaltet = [&automatik] { return automatik; };
    v.zug->ZugAktiv = true;
    v.verfolgung().ZugAnzeigen(*v.zug);
    EXPECT_EQ(gezeigt, -1) << "automatic operation is off";
    automatik = true;
    v.verfolgung().ZugAnzeigen(*v.zug);
    // Lok1, the one active train, is counted.
    EXPECT_EQ(gezeigt, 1);
}

TEST(ZugVerfolgung, APolledRecordCountsOnlyOnceTheTrainFileWasRead)
{
    Verfolgung v;
    LokDatenSatz satz;
    satz.Adresse = 3;
    satz.Speed = 20;
    satz.Richtung = 1;
    satz.Funktion[0] = satz.Funktion[8] = true;
    // Until the train file has been read, a polled record is ignored.
    v.d().ZugeGelesen = false;
    v.verfolgung().LokDatenGeaendert(satz);
    EXPECT_EQ(v.zug->ZugSpeed, 50);
    v.d().ZugeGelesen = true;
    // Once the file is read, the record is matched by address 3 and sets speed, direction and
    // functions 0 and 8. The deleted train with the same address keeps its speed.
    v.verfolgung().LokDatenGeaendert(satz);
    EXPECT_EQ(v.zug->ZugSpeed, 20);
    EXPECT_EQ(v.zug->ZugRichtung, 1);
    EXPECT_EQ(funktionenAn(*v.zug), "0,8");
    EXPECT_EQ(v.geloescht->ZugSpeed, 50);
}

TEST(ZugVerfolgung, TheWindowKeepsItsPlaceAndVisibilityInTheSettings)
{
    Verfolgung v;
    TZugVerfolgung& t = v.verfolgung();
    v.programm->settings.TrainTrackingWindow = QRect(10, 20, 900, 250);
    v.programm->settings.TrainTrackingVisible = true;
    t.FensterGeaendert(QRect(1, 1, 50, 50));
    t.Zeigen();
    EXPECT_EQ(v.programm->settings.TrainTrackingWindow, QRect(10, 20, 900, 250)) << "nothing is stored before a project's settings";
    // Hiding the window here does not reset the stored visibility.
    t.Verbergen();
    EXPECT_TRUE(v.programm->settings.TrainTrackingVisible);

    // Loading takes visibility and geometry from the settings.
    t.FensterLaden();
    EXPECT_TRUE(t.Sichtbar());
    EXPECT_EQ(t.FensterGeometrie(), QRect(10, 20, 900, 250));
    EXPECT_EQ(t.TastenHinweis(), "Zugverfolgung Ausschalten");
    // The key toggles visibility, stores it, and flips the hint.
    t.Umschalten();
    EXPECT_FALSE(v.programm->settings.TrainTrackingVisible);
    EXPECT_EQ(t.TastenHinweis(), "Zugverfolgung Einschalten");
    // Once the window is loaded, every geometry change is stored.
    t.FensterGeaendert(QRect(30, 40, 800, 200));
    EXPECT_EQ(v.programm->settings.TrainTrackingWindow, QRect(30, 40, 800, 200));
}

} // namespace
