/*
 * Tests of the route interlocking on the hand-built line A to B: the reasons the check gives and
 * their order, reservation, the command lists built from driving data, timed setting of turnouts
 * before the departure, cancellation, the set test, the signal-button paths and departure sounds.
 * Each test builds a fresh Strecke, changes a few fields, calls the stellwerk and compares the
 * recorder's time-stamped messages, the states of route, stations and train, or the two queues.
 * Time moves only through scheduler.advance, so every "t=" value is scheduler milliseconds counted
 * from the call that started the route.
 */
#include "operation/FahrbetriebFixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One check case: a name for SCOPED_TRACE, a step that changes a fresh Strecke, and the exact list
// of reasons FahrstrasseCheck must return, order included.
struct CheckFall {
    const char* name;
    std::function<void(Strecke&)> vorbereiten;
    QStringList erwartet;
};

// The lambdas take the fixture as a parameter, so the table can be built before any Strecke exists
// and each case gets its own.
std::vector<CheckFall> checkFaelle()
{
    return {
        {"a free route may run", [](Strecke&) {}, {}},
        {"a deleted start station is the only reason",
            [](Strecke& s) {
                // A deleted start station is reported alone: the freed start contact and the
                // hidden route below add no reasons.
                s.a->HaltestelleGeloescht = true;
                // Contact 1 is the contact of A's display, so this frees the start contact.
                s.bild().SetContactState(1, 0);
                s.ab->FahrstrasseAusblenden = true;
            },
            {"Start Haltestelle (A) wurde gelösscht"}},
        {"every reason about the start, in order",
            [](Strecke& s) {
                // Contacts are set 5 before 3, yet the expected list names 3 first: the reasons
                // follow the route's contacts, not the order the states were set.
                s.bild().SetContactState(1, 0);
                s.bild().SetContactState(5, 1);
                s.bild().SetContactState(3, 1);
                s.weiche2->InFahrstrasse = true; // held by another route
                s.signal->InFahrstrasse = true;  // only turnouts count
                s.a->WartezeitVorbei = false;
                s.ab->FahrstrasseAusblenden = true;
                // With no train in A's display the last reason of this case is "Zug nicht in A".
                s.a->HaltestelleElement->Zug = nullptr;
            },
            {"Start Kontakt (1) nicht Besetzt", "Kontakt (3) Besetzt", "Kontakt (5) Besetzt",
                "Min 1 Element in andere Fahrstrasse Element_Weiche_062_0013_0005", "Haltstelle A wartezeit noch nicht abgelaufen ",
                "Fahrstraße ist ausgeblendet : A_B", "Zug nicht in A"}},
        {"a deleted target", [](Strecke& s) { s.b->HaltestelleGeloescht = true; }, {"Ziel Haltestelle (B) wurde gelösscht"}},
        {"a closed target holding another train; the permission is not asked then",
            [](Strecke& s) {
                // B closed and holding Lok2; clearing B's allowed trains would give the permission
                // reason, which is absent because other reasons were found.
                s.b->HaltestelleHierNichtFahren = true;
                s.b->HaltestelleElement->Zug = s.zugNeu("Lok2", 4, "1003");
                s.b->HaltestelleZuge.clear();
            },
            {"In (B) darf nicht befahren werden", "Ein anderer Zug (Lok2) in Zielhaltestelle"}},
        {"the train may not go to the target", [](Strecke& s) { s.b->HaltestelleZuge.clear(); }, {"Lok1 darf nicht nach (B) Fahren"}},
        {"the permission is asked only when nothing else was found",
            [](Strecke& s) {
                // Only the waiting-time reason is expected, although Lok1 is no longer allowed
                // into B: the permission is asked only when the list is otherwise empty.
                s.a->WartezeitVorbei = false;
                s.b->HaltestelleZuge.clear();
            },
            {"Haltstelle A wartezeit noch nicht abgelaufen "}},
        {"another route already heads for the target", [](Strecke& s) { s.b->HaltestelleStatus = HaltestellenBetrieb::Ankunft; },
            {"Ziel Haltestelle (B) ist schon Ziel einer Fahrstrasse"}},
        {"a closed station on the way counts, a closed start station does not",
            [](Strecke& s) {
                // M is closed, and so is A; only M is reported, through an element of category 10
                // naming M inserted after the fourth route element.
                THaltestelle* m = s.stationNeu("M");
                m->HaltestelleHierNichtFahren = true;
                s.a->HaltestelleHierNichtFahren = true;
                FahrstrasseElement zwischen;
                zwischen.ElementTyp = 10;
                zwischen.HaltestelleNr = m->HaltestelleID;
                // Index 4 puts the extra element after A's display, the first track, turnout 5 and
                // the second track.
                s.ab->FahrstrasseElemente.insert(s.ab->FahrstrasseElemente.begin() + 4, zwischen);
            },
            {"In (M) darf nicht befahren werden"}},
        {"a route without contacts never runs", [](Strecke& s) { s.ab->FahrstrasseKontakte.fill(0); },
            {"Start Kontakt (0) nicht Besetzt", "Fahrstrasse hat keinen Ziel Kontakt"}},
    };
}

// Each case runs on a new Strecke, so no change of one case reaches the next.
TEST(FahrstrasseCheck, ReasonsInTheirOrder)
{
    for (const CheckFall& fall : checkFaelle()) {
        SCOPED_TRACE(fall.name);
        Strecke s;
        fall.vorbereiten(s);
        EXPECT_EQ(s.stellwerk().FahrstrasseCheck(*s.ab), fall.erwartet);
    }
}

// Reservation marks elements and stations and turns A's exit signals, but switches no turnout.
TEST(FahrstrasseReservieren, MarksTheRouteAndBothStations)
{
    Strecke s;
    // The route is reserved for the driving data of Lok1, the only train.
    s.ab->AktuelleZugDaten = &s.daten();
    s.stellwerk().FahrstrasseReservieren(*s.ab);
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Reserviert);
    EXPECT_TRUE(s.ab->BefehlListeErstellt);
    EXPECT_TRUE(s.weiche1->InFahrstrasse);
    EXPECT_EQ(s.weiche1->FahrstrasseStellung, 1);
    TGleisBildElement& a = *s.a->HaltestelleElement;
    TGleisBildElement& b = *s.b->HaltestelleElement;
    EXPECT_FALSE(a.ImageLinks.enabled);
    EXPECT_EQ(a.ImageRechts.Hint, "Fahrstraße (A_B) Setzen");
    EXPECT_EQ(s.a->HaltestelleStatus, HaltestellenBetrieb::AbfahrtReserviert);
    EXPECT_EQ(b.ImageLinks.Hint, "Fahrstraße hierher gesetzt");
    EXPECT_EQ(b.ImageRechts.Hint, "Fahrstraße hierher gesetzt");
    EXPECT_EQ(s.b->HaltestelleStatus, HaltestellenBetrieb::Ankunft);
    // Signals 11 and 12 are A's exit signals from the fixture's display; both go to 0 at t=0 and
    // no turnout message follows.
    EXPECT_EQ(s.zeiten.liste(Msg::WM_MAG), QStringList({"t=0 11 0", "t=0 12 0"}));
    // A second route over the same elements is refused while this one holds them; the route
    // itself is not in its own way.
    EXPECT_FALSE(s.stellwerk().FahrstrasseCheck(*s.ab).join(u'|').contains("Min 1"));
    // The copy shares every element, so the elements reserved by the first route stand in its way.
    TFahrstrasse& zweite = s.kopie(*s.ab);
    // The check reports the reserved plain track 021 at 10/5 as well, not only turnouts as with
    // InFahrstrasse in the check cases.
    EXPECT_TRUE(s.stellwerk().FahrstrasseCheck(zweite).contains("Min 1 Element in andere Fahrstrasse Element_Weiche_063_0009_0005"));
    EXPECT_TRUE(s.stellwerk().FahrstrasseCheck(zweite).contains("Min 1 Element in andere Fahrstrasse Element_Gleis_021_0010_0005"));
}

// Each command of the three lists as "<list> <class>/<sub> <description> | <text>".
QStringList listing(Strecke& s)
{
    // Each line is "<list> <class>/<selection> <description> | <text>"; the class is the numeric
    // value of ZugOderMag, for example 1 for train, 10 for accessory, 20 for sound, 30 for
    // release.
    QStringList l;
    const auto liste = [&](const char* name, const std::vector<TFahrstrassenBefehl>& befehle) {
        for (const TFahrstrassenBefehl& b : befehle) {
            // Every command of all three lists must belong to A's route A_B.
            EXPECT_EQ(b.BefehlHaltestelleID, s.a->HaltestelleID);
            EXPECT_EQ(b.BefehlFahrstrasseID, s.ab->FahrstrasseID);
            l << QStringLiteral("%1 %2/%3 ").arg(QString::fromLatin1(name)).arg(static_cast<int>(b.ZugOderMag)).arg(b.BefehlAuswahl)
                    + s.steuerung().BefehlBeschreibung(b) + QStringLiteral(" | ") + b.BefehlText;
        }
    };
    liste("Abfahrt", s.ab->AbfahrtBefehle);
    liste("Fahren ", s.ab->FahrBefehle);
    liste("Ankunft", s.ab->AnkunftBefehle);
    return l;
}

// Driving data with brake contacts, functions and follow-on switchings, compared with a fixed
// listing: contact 1 lands in departure, the target contact 6 in arrival, the others in driving.
TEST(BefehlListe_Erstellen, GoldenListing)
{
    Strecke s;
    s.zug->ZugSorte = "PersonenZug";
    s.a->HaltestelleSoundDatei = "Abfahrt.wav";
    s.a->HaltestelleSoundOrt = 4;
    s.a->HaltestelleWarteZeit = 3000;
    TZugDaten& d = s.daten();
    d.ZugDatenStartdelay = 500;
    d.ZugDatenStarttempo = 70;
    // Brake contacts 3, 0, 5 give two brake commands, speeds 40 and 20; the zero entry gives none,
    // and the 1500 ms delay goes to the third.
    d.ZugDatenBremskontakt = {3, 0, 5};
    d.ZugDatenBremstempo = {40, 0, 20};
    d.ZugDatenBremsdelay3 = 1500;
    d.ZugDatenZieldelay = 2000;
    d.ZugDatenWendenBeiAnkunft = 1;
    // Of these entries, the one with contact 000, the one for F17 and the one without function
    // text get no function command of their own in the expected listing.
    d.ZugDatenFunktionen = {"001-00000-1-F 0-Licht", "004-00800-1-F 2-Horn", "006-01000-0-F 5-Rauch", "000-00000-1-F 3-Nie",
        "004-00000-1-F17-Zu hoch", "003-00000-0-"};
    // Follow-on switchings pair by index: 20 at contact 1, 21 at 3, 22 at 6; entry four (picture
    // 0) and entry five (contact 0) give no command.
    d.ZugDatenFolgeKontakt = {1, 3, 6, 4, 0};
    d.ZugDatenFolgeMagnetArt = {20, 21, 22, 23, 24};
    d.ZugDatenFolgeschaltungBild = {2, 9, 4, 0, 6};
    s.ab->AktuelleZugDaten = &d;
    s.stellwerk().BefehlListe_Erstellen(*s.ab);
    EXPECT_EQ(listing(s), QStringList({
        "Abfahrt 1/1 00500 - Kontakt(001)  Lokspeed     - Lok(003) Speed(070)  | Start",
        "Abfahrt 1/4 00000 - Kontakt(001)  LokFunktion - Lok(003) Funktion F0 ON | Licht",
        "Abfahrt 10/1 Bei Abfahrt an Kontakt(001) Mag Art(20) Schalten | Bei Abfahrt",
        "Abfahrt 20/0 00000 - Sound Ausgabe an  | Abfahrt.wav",
        "Fahren  1/1 00000 - Kontakt(003)  Lokspeed     - Lok(003) Speed(040)  | Bremskontakt1",
        "Fahren  1/1 01500 - Kontakt(005)  Lokspeed     - Lok(003) Speed(020)  | Bremskontakt3",
        "Fahren  1/1 02000 - Kontakt(006)  Lokspeed     - Lok(003) Speed(000)  | Ziel",
        "Fahren  1/4 00800 - Kontakt(004)  LokFunktion - Lok(003) Funktion F2 ON | Horn",
        "Fahren  1/3 00000 - Kontakt(003)  LokFunktion - Lok(003) Funktion F0 OFF | Licht",
        "Fahren  10/0 Beim Fahren an Kontakt(003) Mag Art(21) Schalten | Beim Fahren",
        "Ankunft 1/3 01000 - Kontakt(006)  LokFunktion - Lok(003) Funktion F5 OFF | Rauch",
        "Ankunft 10/1 Beim Ziel an Kontakt(006) Mag Art(22) Schalten | Beim Ziel",
        "Ankunft 30/1 XXXXX - Kontakt(006)- Fahrstrasse Freigeben wenn  Besetzt |  Besetzt",
    }));
    // The release command at the end of the arrival list carries a wait of 4000 ms.
    EXPECT_EQ(s.ab->AnkunftBefehle.back().WarteZeit, 4000);
    // The fourth departure command is the sound; its Speed field holds the station's sound place,
    // 4.
    EXPECT_EQ(s.ab->AbfahrtBefehle[3].Speed, 4);
    EXPECT_TRUE(s.ab->BefehlListeErstellt);
}

// The train's own departure and arrival lists, a start speed of its own, a following route and the
// train's sound instead of the station's.
TEST(BefehlListe_Erstellen, TrainsOwnListsNextRouteAndOwnSound)
{
    Strecke s;
    s.zugNeu("Lok2", 4, "1003"); // the train of interest is number 0, not the last one
    s.zug->ZugSorte = "PersonenZug";
    // The start speed 55 replaces the driving data's start speed in the "Start" command.
    s.zug->ZugAbfahrtDatenstart = 55;
    // Fields as in the queue entries below: selection 4, delay 300, contact 0, address 77 and the
    // text; it becomes the first departure command.
    s.zug->ZugAbfahrtDatenBefehlListe = {{0, 0, BefehlKlasse::Lok, 4, 1, 300, 0, 77, "F 1-Licht"}};
    s.zug->ZugAnkunftDatenBefehlListe = {{0, 0, BefehlKlasse::Lok, 3, 1, 0, 0, 77, "F 1-Licht"}};
    TZugDaten& d = s.daten();
    d.ZugDatenGebrauchen = true;
    // With a following route the target command keeps speed 0 but is named "Nachste".
    d.NachsteFahrstrasse = true;
    // Release on a free contact gives selection 0 and the text " Frei" instead of 1 and "
    // Besetzt".
    d.ZugDatenFreigabeBesetzt = false;
    d.ZugDatenSound = "Pfiff.wav";
    d.ZugDatenSoundOrt = 2;
    s.a->HaltestelleSoundDatei = "Abfahrt.wav";
    s.ab->AktuelleZugDaten = &d;
    s.stellwerk().BefehlListe_Erstellen(*s.ab);
    EXPECT_EQ(listing(s), QStringList({
        "Abfahrt 1/4 00300 - Kontakt(000)  LokFunktion - Lok(003) Funktion F1 ON | F 1-Licht",
        "Abfahrt 1/1 00000 - Kontakt(001)  Lokspeed     - Lok(003) Speed(055)  | Start",
        "Abfahrt 20/0 00000 - Sound Ausgabe an  | Pfiff.wav",
        "Fahren  1/1 02000 - Kontakt(006)  Lokspeed     - Lok(003) Speed(000)  | Nachste",
        "Ankunft 30/0 XXXXX - Kontakt(006)- Fahrstrasse Freigeben wenn  Frei |  Frei",
        "Ankunft 1/3 00000 - Kontakt(000)  LokFunktion - Lok(003) Funktion F1 OFF | F 1-Licht",
    }));
    for (const TFahrstrassenBefehl& b : s.ab->AbfahrtBefehle) {
        // Address 0 is Lok1's ZugNr, the index it got as the first train in the list.
        EXPECT_EQ(b.Addresse, 0) << "the train's number, also for its own commands";
    }
    EXPECT_EQ(s.ab->AnkunftBefehle.back().Addresse, 0);
    // The sound command holds Pfiff.wav and place 2 from the driving data, not the station's file.
    EXPECT_EQ(s.ab->AbfahrtBefehle[2].Speed, 2);

    // Without driving data only the mark is set.
    s.ab->AktuelleZugDaten = nullptr;
    // Without driving data the three lists come out empty but the built mark is still set.
    s.stellwerk().BefehlListe_Erstellen(*s.ab);
    EXPECT_TRUE(s.ab->AbfahrtBefehle.empty() && s.ab->FahrBefehle.empty() && s.ab->AnkunftBefehle.empty());
    EXPECT_TRUE(s.ab->BefehlListeErstellt);
}

// Setting the route switches turnout 5, then turnout 6, one accessory wait apart, and only after
// one more wait turns A's right signal green and starts the train.
TEST(FahrstrasseSetzen, SwitchesTheTurnoutsApartThenStartsTheTrain)
{
    for (const int wartezeit : {300, 450}) {
        SCOPED_TRACE(wartezeit);
        Strecke s;
        s.programm->settings.WartezeitzwischenMagnetArt = wartezeit;
        ASSERT_TRUE(s.starten());
        s.scheduler.advance(5000);
        // A's signals red (reserve), the two turnouts `wartezeit` apart, and only when the wait
        // after the last one is over A's right signal green and the start speed; nothing for
        // the two station displays at the ends.
        const QString w1 = QString::number(wartezeit);
        // For 300 ms: turnout 5 at 0, turnout 6 at 300, signal 12 and the speed at 600.
        const QString w2 = QString::number(2 * wartezeit);
        EXPECT_EQ(s.zeiten.liste(Msg::WM_MAG), QStringList({"t=0 11 0", "t=0 12 0", "t=0 5 1", "t=" + w1 + " 6 0", "t=" + w2 + " 12 1"}));
        // The train is addressed by its ECoS id 1002 because the fixture sets command-station type
        // 8.
        EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED), QStringList({"t=" + w2 + " 1002 80"}));
    }
    Strecke s;
    s.programm->settings.WartezeitzwischenMagnetArt = 300;
    ASSERT_TRUE(s.starten());
    s.scheduler.advance(5000);
    EXPECT_EQ(s.weiche1->Stellung, 1);
    EXPECT_EQ(s.weiche1->AnkunftRichtung, 3);
    EXPECT_TRUE(s.weiche1->FahrstrasseBelegt.gesetzt());
    EXPECT_TRUE(s.weiche2->FahrstrasseBelegt.gesetzt());
    EXPECT_EQ(s.a->HaltestelleElement->AnkunftRichtung, 0);
    EXPECT_EQ(s.b->HaltestelleElement->ErwarteterZug, "Lok1");
    EXPECT_EQ(s.b->HaltestelleElement->AnkunftRichtung, 3);
    EXPECT_EQ(s.b->HaltestelleElement->SignalLinks + s.b->HaltestelleElement->SignalRechts, 0);
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Befahren);
    EXPECT_EQ(s.a->HaltestelleStatus, HaltestellenBetrieb::Abgefahren);
    EXPECT_EQ(s.zug->ZugStatus, ZugZustand::Unterwegs);
    EXPECT_EQ(s.zug->ZugStartHaltestelleID, s.a->HaltestelleID);
    EXPECT_EQ(s.zug->ZugFahrstrasseID, s.ab->FahrstrasseID);
    EXPECT_EQ(s.zug->ZugZielHaltestelleID, s.b->HaltestelleID);
    EXPECT_EQ(s.a->AktiveFahrstrasse, s.ab);
    QStringList logbuch;
    for (const TLogBuch::Zeile& z : s.logbuch().Zeilen()) {
        logbuch << z.text;
    }
    // The log line joins the train name and its ECoS id without a space: "Lok1" and "1002".
    EXPECT_TRUE(logbuch.contains("Fahrstrasse von A nach B Zug : Lok11002"));
    EXPECT_EQ(logbuch.count("Weichen setzen"), 2);
}

// If the train leaves the start display between reservation and setting, setting fails and undoes
// the reservation.
TEST(FahrstrasseSetzen, WithoutTrainTheReservationIsTakenBack)
{
    Strecke s;
    s.ab->AktuelleZugDaten = &s.daten();
    ASSERT_TRUE(s.stellwerk().FahrstrasseReservieren(*s.ab));
    s.a->HaltestelleElement->Zug = nullptr;
    // Cleared so only messages of the failed setting are seen.
    s.zeiten.eintraege.clear();
    EXPECT_FALSE(s.stellwerk().FahrstrasseSetzen(*s.ab, false));
    s.scheduler.advance(2000);
    EXPECT_TRUE(s.zeiten.liste(Msg::WM_LOKSPEED).isEmpty());
    EXPECT_EQ(s.weiche1->Stellung, 0) << "nothing switched";
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Frei) << "a route that cannot be set does not stay reserved";
    EXPECT_FALSE(s.weiche1->FahrstrasseReserviert.gesetzt());
    EXPECT_EQ(s.b->HaltestelleStatus, HaltestellenBetrieb::Ruhe);
    EXPECT_EQ(s.befehleInQueues(*s.ab), 0);
}

// Keeping only the first and last element leaves the two displays, so there is no turnout and no
// wait: signal and speed go at t=0.
TEST(FahrstrasseSetzen, ATwoElementRouteSwitchesNothingAndStartsAtOnce)
{
    Strecke s;
    s.ab->FahrstrasseElemente.erase(s.ab->FahrstrasseElemente.begin() + 1, s.ab->FahrstrasseElemente.end() - 1);
    ASSERT_TRUE(s.starten());
    s.scheduler.advance(2000);
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED), QStringList({"t=0 1002 80"}));
    EXPECT_EQ(s.zeiten.liste(Msg::WM_MAG), QStringList({"t=0 11 0", "t=0 12 0", "t=0 12 1"}));
}

TEST(FahrstrasseSetzen, RouteSwitchingsAndIntermediateSignalsAreQueued)
{
    Strecke s;
    // Only the first entry parses: contact 4, delay 2000, accessory 30; the entry starting with
    // "xx4" gives nothing.
    s.ab->FahrstrassenFurAlleZugeStringlist = {"004-02000-030--1", "xx4-02000-030--1"};
    // Pairs of address and position: 31 to 1 and 32 to 0 are sent, the 000 pairs and the "abc"
    // pair are skipped.
    s.ab->FahrstrasseMagnetArtikel = "031-1/000-0/032-0/abc-1/000-0";
    s.signal->GleisKontaktNr = 3; // the signal's contact is followed by 4
    ASSERT_TRUE(s.starten());
    EXPECT_EQ(s.befehleInQueues(*s.ab), 0) << "nothing is queued before the route is switched";
    s.scheduler.advance(1200);
    // The route's own accessories follow its turnouts, 300 ms apart; then the train departs.
    EXPECT_EQ(s.zeiten.liste(Msg::WM_MAG), QStringList({"t=0 11 0", "t=0 12 0", "t=0 5 1", "t=300 6 0", "t=600 31 1", "t=900 32 0", "t=1200 12 1"}));
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED), QStringList({"t=1200 1002 80"}));
    std::vector<TFahrstrassenBefehl> lo = s.steuerung().ZugsteuerungLoPriorityListe();
    const int sid = s.a->HaltestelleID;
    const int fid = s.ab->FahrstrasseID;
    // Fields: station, route, class, selection, 0, delay, contact, address, text; the signal with
    // address 7 is switched at contact 4, the one after its own contact 3.
    EXPECT_EQ(lo, (std::vector<TFahrstrassenBefehl>{
                      {sid, fid, BefehlKlasse::MagnetArtikel, 1, 0, 2000, 4, 30, ""},
                      {sid, fid, BefehlKlasse::StartSignaleRot, 0, 0, 0, 2, 0, ""},
                      {sid, fid, BefehlKlasse::MagnetArtikel, 3, 0, 0, 4, 7, ""},
                  }));
    EXPECT_EQ(s.steuerung().ZugsteuerungHiPriorityListe().size(), 1u) << "the target command";
}

// One cancel case: its name, the start delay of the driving data, how long the scheduler runs
// before the cancel, and the speed messages the cancel must send.
struct AbbruchFall {
    const char* name;
    int startdelay;
    qint64 abbruchNach;
    QStringList speedBeimAbbruch;
};

TEST(FahrstrasseLoeschen, CancelDuringSwitchingSendsNothingMoreAndLeavesTheQueuesClean)
{
    // Departure is at 600 ms with two turnouts 300 apart; at 700 a 1000 ms start delay still holds
    // the train, with no delay it already runs and is stopped.
    const AbbruchFall faelle[] = {
        {"while the turnouts are switched", 0, 0, {}},
        {"before the delayed start", 1000, 700, {}},
        {"after the start: the train stops", 0, 700, {"t=700 1002 0"}},
    };
    for (const AbbruchFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Strecke s;
        s.daten().ZugDatenStartdelay = fall.startdelay;
        ASSERT_TRUE(s.starten());
        s.scheduler.advance(fall.abbruchNach);
        EXPECT_EQ(s.zeiten.liste(Msg::WM_MAG)[2], "t=0 5 1");
        // Commands are queued only at the departure, which has not happened yet at t=0.
        EXPECT_EQ(s.befehleInQueues(*s.ab) > 0, fall.abbruchNach > 0) << "queued at the departure";
        s.zeiten.eintraege.clear();
        s.stellwerk().FahrstrasseLoeschen(*s.ab);
        EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED), fall.speedBeimAbbruch);
        s.zeiten.eintraege.clear();
        s.scheduler.advance(10000);
        // The message operand is evaluated only when the expectation fails, so front() is never
        // read on an empty list.
        EXPECT_TRUE(s.zeiten.eintraege.empty()) << ToString(s.zeiten.eintraege.front().message).toStdString();
        EXPECT_EQ(s.befehleInQueues(*s.ab), 0);
        EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Frei);
        EXPECT_EQ(s.a->HaltestelleStatus, HaltestellenBetrieb::Ruhe);
        EXPECT_EQ(s.b->HaltestelleStatus, HaltestellenBetrieb::Ruhe);
        EXPECT_FALSE(s.a->HaltestelleBelegt);
        EXPECT_FALSE(s.b->HaltestelleBelegt);
        EXPECT_EQ(s.a->AktiveFahrstrasse, nullptr);
        EXPECT_EQ(s.zug->ZugStatus, ZugZustand::Keiner);
        EXPECT_FALSE(s.zug->ZugAktiv);
        EXPECT_FALSE(s.weiche1->InFahrstrasse);
        EXPECT_FALSE(s.weiche1->FahrstrasseBelegt.gesetzt());
        EXPECT_TRUE(s.b->HaltestelleElement->ErwarteterZug.isEmpty());
        EXPECT_EQ(s.a->HaltestelleElement->ImageRechts.Hint, "Signal");
        EXPECT_TRUE(s.a->HaltestelleElement->ImageLinks.enabled);
        EXPECT_EQ(s.a->HaltestelleElement->SignalRechts, 0);
        // The route can be set again.
        EXPECT_TRUE(s.stellwerk().FahrstrasseCheck(*s.ab).isEmpty());
    }
}

TEST(FahrstrasseIstGesetzt, PositionsMarksAndOccupiedContacts)
{
    Strecke s;
    // The route wants turnout 5 thrown, which the fixture never did.
    EXPECT_FALSE(s.stellwerk().FahrstrasseIstGesetzt(*s.ab, 1)) << "turnout 5 is not thrown";
    s.weiche1->Stellung = 1;
    EXPECT_TRUE(s.stellwerk().FahrstrasseIstGesetzt(*s.ab, 1));
    // The second argument decides whether the occupied start contact 1 makes the route count as
    // not set.
    EXPECT_FALSE(s.stellwerk().FahrstrasseIstGesetzt(*s.ab, 0)) << "contact 1 is occupied";
    s.weiche2->Stellung = 1;
    EXPECT_FALSE(s.stellwerk().FahrstrasseIstGesetzt(*s.ab, 1));
    s.weiche2->Stellung = 0;
    s.signal->InFahrstrasse = true;
    // An element held by another route also makes the route count as not set.
    EXPECT_FALSE(s.stellwerk().FahrstrasseIstGesetzt(*s.ab, 1));
}

// Signal switching on and the plan in operating mode, so clicks on the exit signals of the
// displays act.
struct Signaltasten : Strecke {
    Signaltasten()
    {
        programm->settings.SignalSchalten = true;
        haupt().GleisbildModus = BildModus::Betrieb;
    }
    TGleisBildElement& anzeigeA() { return *a->HaltestelleElement; }
    TGleisBildElement& anzeigeB() { return *b->HaltestelleElement; }
};

TEST(SignalMitFahrstrasse, TheOfferedRouteStartsFromTheExitSignal)
{
    Signaltasten s;
    // Offers A_B at A's right end; the click sets it and uses the offer up.
    s.anzeigeA().FahrstrasseRechts = {s.a->HaltestelleID, s.ab->FahrstrasseID};
    s.haupt().betrieb().SignalTasteKlick(s.anzeigeA(), false);
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Befahren);
    EXPECT_EQ(s.anzeigeA().ImageRechts.Hint, "Fahrstraße gesetzt");
    EXPECT_FALSE(s.anzeigeA().FahrstrasseRechts.gesetzt());
    EXPECT_EQ(s.zug->ZugStatus, ZugZustand::Unterwegs);
    EXPECT_EQ(s.zug->ZugFahrstrasseID, s.ab->FahrstrasseID);
    // 600 ms are the two turnout switchings 300 apart; only then is the signal green and the train
    // started.
    s.scheduler.advance(600); // the two turnouts
    EXPECT_EQ(s.anzeigeA().SignalRechts, 1);
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED), QStringList({"t=600 1002 80"}));
    EXPECT_TRUE(s.dialogs.informations.isEmpty());
}

TEST(SignalMitFahrstrasse, ARefusedOfferTurnsTheSignalBack)
{
    Signaltasten s;
    s.anzeigeA().FahrstrasseRechts = {s.a->HaltestelleID, s.ab->FahrstrasseID};
    // An occupied contact 4 on the way makes the offered route no longer free.
    s.bild().SetContactState(4, 1);
    s.haupt().betrieb().SignalTasteKlick(s.anzeigeA(), false);
    EXPECT_EQ(s.dialogs.informations, QStringList({"A_B ist nicht mehr frei !!"}));
    EXPECT_EQ(s.anzeigeA().SignalRechts, 0);
    EXPECT_EQ(s.anzeigeA().ImageRechts.Hint, "Signal");
    EXPECT_FALSE(s.anzeigeA().FahrstrasseRechts.gesetzt());
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Frei);
    EXPECT_TRUE(s.zeiten.liste(Msg::WM_LOKSPEED).isEmpty());

    // A route that is not active for the standing train is refused with its own message.
    s.bild().SetContactState(4, 0);
    // With the driving data inactive for Lok1 the offer is refused with the second message.
    s.daten().ZugDatenAktiv = false;
    s.anzeigeA().FahrstrasseRechts = {s.a->HaltestelleID, s.ab->FahrstrasseID};
    s.haupt().betrieb().SignalTasteKlick(s.anzeigeA(), false);
    EXPECT_EQ(s.dialogs.informations.last(), "A_B ist für diesen Zug nicht aktiv !!");
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Frei);
}

TEST(SignalMitFahrstrasse, DriveToReservesAndTheExitSignalSets)
{
    Signaltasten s;
    // A Ctrl-click on A and a click on B choose and reserve the route to B without a departure;
    // the signal click then sets it.
    s.haupt().betrieb().ElementKlick(s.anzeigeA(), Qt::LeftButton, Qt::ControlModifier);
    s.haupt().betrieb().ElementKlick(s.anzeigeB(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Reserviert);
    EXPECT_EQ(s.a->AktiveFahrstrasse, s.ab);
    EXPECT_EQ(s.zug->ZugStatus, ZugZustand::Reserviert);
    EXPECT_TRUE(s.zeiten.liste(Msg::WM_LOKSPEED).isEmpty());
    s.haupt().betrieb().SignalTasteKlick(s.anzeigeA(), false);
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Befahren);
    EXPECT_EQ(s.anzeigeA().ImageRechts.Hint, "Fahrstraße gesetzt");
    EXPECT_EQ(s.zug->ZugStatus, ZugZustand::Unterwegs);
    s.scheduler.advance(600);
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED), QStringList({"t=600 1002 80"}));

    // No free route to the chosen station: the message of the diagram.
    Signaltasten t;
    // Lok1 may no longer go to B, so no route to B is found.
    t.b->HaltestelleZuge.clear();
    t.haupt().betrieb().ElementKlick(t.anzeigeA(), Qt::LeftButton, Qt::ControlModifier);
    t.haupt().betrieb().ElementKlick(t.anzeigeB(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(t.dialogs.informations, QStringList({"Keine Fahrstrasse hierher gefunden"}));
    EXPECT_EQ(t.ab->FahrstrasseStatus, FahrstrassenZustand::Frei);
}

} // namespace

namespace {

// Records each played sound as its file name and box, without playing anything.
struct SoundAufnahme final : SoundAbspielen {
    QStringList gespielt;
    void PlaySound(const QString& pfad, int box) override { gespielt << QFileInfo(pfad).fileName() + QStringLiteral("@%1").arg(box); }
};

TEST(FahrstrasseSetzen, DepartureSoundsOfExistingFilesUnlessSilent)
{
    for (const bool ohneSound : {false, true}) {
        SCOPED_TRACE(ohneSound);
        Strecke s;
        SoundAufnahme sound;
        s.stellwerk().setSound(&sound);
        // The written file is lower case with an upper-case extension; the station names a Windows
        // path with different case, and the expected play is the written file, at the station's
        // place 3.
        s.write("Projekte/sound/abfahrt.WAV", "RIFF");
        s.zug->ZugSorte = "PersonenZug";
        s.a->HaltestelleSoundDatei = "C:\\Trassolin\\Projekte\\sound\\Abfahrt.wav";
        s.a->HaltestelleSoundOrt = 3;
        s.ab->AktuelleZugDaten = &s.daten();
        s.stellwerk().FahrstrasseReservieren(*s.ab);
        // A sound command for a file that is never written; it is not expected among the played
        // sounds.
        s.ab->AbfahrtBefehle.push_back({1, 1, BefehlKlasse::Sound, 0, 5, 0, 0, 0, "fehlt.wav"});
        s.stellwerk().FahrstrasseSetzen(*s.ab, ohneSound);
        EXPECT_EQ(sound.gespielt, ohneSound ? QStringList() : QStringList({"abfahrt.WAV@3"}));
        // Reset before the local SoundAufnahme goes out of scope at the end of the iteration.
        s.stellwerk().setSound(nullptr);
    }
}

// Deleting the route by station and route id empties both queues and cancels the steps still due.
TEST(FahrstrassenDienste, DeleteFahrstrasseEmptiesTheQueuesAndCancelsTheSteps)
{
    Strecke s;
    // A 1000 ms start delay leaves the start pending when the route is deleted.
    s.daten().ZugDatenStartdelay = 1000;
    ASSERT_TRUE(s.starten());
    s.fenster->zugsteuerung().stellwerk().DeleteFahrstrasse(s.a->HaltestelleID, s.ab->FahrstrasseID);
    EXPECT_EQ(s.befehleInQueues(*s.ab), 0);
    s.zeiten.eintraege.clear();
    s.scheduler.advance(5000);
    EXPECT_TRUE(s.zeiten.eintraege.empty());
}

} // namespace
