/*
 * Tests for TDiagnose in four areas: its log buffer, the contact simulation, the tree of track
 * elements, stations and programs, and the element panel with its colours, number fields and
 * highlight. The log and the panels take effect only after Zeigen(), so most tests call it first.
 * Verbergen() ends logging and clears the highlight. Helpers turn an element name into a tree
 * index and a colour, and list the occupied contacts. The tests also cover the interval keys,
 * which act only while automatic is on and leave the project setting untouched, and the pause key
 * with its marker lines.
 */
#include "core/TextFields.h"
#include "operation/FahrbetriebFixture.h"

#include <gtest/gtest.h>

namespace {

// Contacts from 1 to `bis` that are currently occupied, in ascending order.
QList<int> besetzt(Fahrbetrieb& f, int bis)
{
    QList<int> l;
    for (int k = 1; k <= bis; ++k) {
        if (f.bild().Kontakte().Besetzt(k)) {
            l << k;
        }
    }
    return l;
}

TEST(TDiagnose, LinesAreKeptOnlyWhileShown)
{
    Fahrbetrieb f;
    TDiagnose& d = f.diagnose();
    // Written before Zeigen, so it is not kept.
    d.DiagnoseZeile("verloren", TDiagnose::ArtRot);
    d.Zeigen();
    // A line passed through the interlocking arrives with art 2.
    f.fenster->zugsteuerung().stellwerk().DiagnoseZeile("TrassolinAutomatic AN ");
    d.DiagnoseZeile("gruen", TDiagnose::ArtGruen);
    // An unknown art, here 7, is stored as 0.
    d.DiagnoseZeile("falsche Art", 7);
    EXPECT_EQ(d.Zeilen(), (std::deque<TDiagnose::Zeile>{{"TrassolinAutomatic AN ", 2}, {"gruen", 1}, {"falsche Art", 0}}));
    // MaxZeilen more lines on top of three push the oldest three out. The buffer stays at
    // MaxZeilen, starting with "0".
    for (int i = 0; i < TDiagnose::MaxZeilen; ++i) {
        d.DiagnoseZeile(QString::number(i), 1);
    }
    EXPECT_EQ(d.Zeilen().size(), static_cast<std::size_t>(TDiagnose::MaxZeilen));
    EXPECT_EQ(d.Zeilen().front().text, "0") << "the oldest lines go first";
    d.Verbergen();
    // Once hidden, new lines are dropped, so the last line is still MaxZeilen-1.
    d.DiagnoseZeile("verloren", 0);
    EXPECT_EQ(d.Zeilen().back().text, QString::number(TDiagnose::MaxZeilen - 1));
}

TEST(TDiagnose, SimulationSetsHandedContactsOneAfterTheOther)
{
    Strecke s;
    TDiagnose& d = s.diagnose();
    // Contact 1 is occupied directly; the simulation never handles it.
    s.bild().SetContactState(1, 0);
    EXPECT_EQ(d.SimulationMenuText(), "Si&mulation einschalten");
    d.SimulationEinschalten();
    EXPECT_EQ(d.SimulationMenuText(), "&Simulation ausschalten");
    EXPECT_EQ(besetzt(s, 10), QList<int>({1})) << "the display holding a train";
    d.SimulationKontakt(3);
    s.scheduler.advance(1000);
    // Contact 3 was due at 2500 ms. Handing over contact 5 at 1000 ms restarts the timer, so
    // contact 3 comes only at 3500 ms.
    d.SimulationKontakt(5); // the timer starts again: 2500 ms from here
    s.scheduler.advance(2499);
    EXPECT_EQ(besetzt(s, 10), QList<int>({1}));
    s.scheduler.advance(1);
    EXPECT_EQ(besetzt(s, 10), QList<int>({1, 3}));
    // While off, the queue is kept and not worked off, even after 10 s.
    d.SimulationAusschalten();
    s.scheduler.advance(10000);
    EXPECT_EQ(d.SimulationQueue(), std::deque<int>({5})) << "kept while off";
    // Switching on again sets the remaining contact 5 one interval (2500 ms) later and empties the
    // queue.
    d.SimulationEinschalten();
    s.scheduler.advance(2500);
    EXPECT_EQ(besetzt(s, 10), QList<int>({1, 3, 5}));
    EXPECT_TRUE(d.SimulationQueue().empty());
}

// Without a command station a route runs to its end on the simulated contacts.
TEST(TDiagnose, ARouteRunsOnTheSimulation)
{
    Strecke s;
    s.diagnose().SimulationEinschalten();
    ASSERT_TRUE(s.starten());
    // The train departs at 600 ms and hands over its contacts 2 to 6 as a queue.
    s.scheduler.advance(600); // the contacts are handed over when the train departs
    EXPECT_EQ(s.diagnose().SimulationQueue(), std::deque<int>({2, 3, 4, 5, 6}));
    // Contacts fall due 2500 ms apart: 3100, 5600, 8100, 10600 and 13100 ms. At 13099 ms contacts
    // 1 to 5 are occupied.
    s.scheduler.advance(12499);
    EXPECT_EQ(besetzt(s, 10), QList<int>({1, 2, 3, 4, 5}));
    s.scheduler.advance(1); // the target at 13100, seen at once: the train has left every other contact
    EXPECT_EQ(besetzt(s, 10), QList<int>({6}));
    s.scheduler.advance(2500);
    // Speed 80 at departure (600 ms), then 0 at 15100 ms, 2000 ms after the target contact.
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED), QStringList({"t=600 1002 80", "t=15100 1002 0"}));
    EXPECT_EQ(s.b->HaltestelleElement->Zug, s.zug);
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Frei);
}

} // namespace

namespace {

// The node of the element named `name`.
int knoten(TDiagnose& d, const QString& name)
{
    for (size_t i = 0; i < d.Baum().size(); ++i) {
        if (d.Baum()[i].Schluessel == name && d.Baum()[i].Art != DiagnoseKnotenArt::Gruppe) {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << name.toStdString();
    return -1;
}

DiagnoseFarbe farbe(TDiagnose& d, const QString& name)
{
    // Colour of the node the lookup finds for `name`.
    return DiagnoseKnotenFarbe(d.Baum().at(static_cast<size_t>(knoten(d, name))));
}

} // namespace

TEST(TDiagnose, TheTreeHoldsElementsStationsAndProgramsInTheirGroups)
{
    Strecke s;
    TDiagnose& d = s.diagnose();
    // C has no display, so its node reports no element.
    s.stationNeu(QStringLiteral("C")); // no display
    // One program, "Pendel", with two tasks. They form the last three nodes of the tree.
    struct Ablaeufe final : AblaufUebersicht {
        std::vector<AblaufProgrammEintrag> AblaufProgramme() const override { return {{"Pendel", 4, {"Hin", "Her"}}}; }
    } ablaeufe;
    d.setAblaeufe(&ablaeufe);
    d.Zeigen();
    const auto& baum = d.Baum();
    const size_t elemente = s.bild().Elemente().size();
    // Gleisplan group plus one node per element, Haltestellen group plus A, B and C, then one more
    // node, Pendel and its two tasks.
    ASSERT_EQ(baum.size(), 1 + elemente + 1 + 3 + 1 + 1 + 2);
    EXPECT_EQ(baum[0].Text, "Gleisplan");
    EXPECT_EQ(baum[1 + elemente].Text, "Haltestellen");
    // The node image of a turnout is its element kind, 63.
    EXPECT_EQ(baum[knoten(d, s.weiche1->Name)].Bild, 63);
    EXPECT_EQ(baum[knoten(d, s.a->HaltestelleElement->Name)].Art, DiagnoseKnotenArt::LokAnzeige);
    EXPECT_EQ(baum[knoten(d, s.a->HaltestelleElement->Name)].Bild, DiagnoseBildLokAnzeige);
    const DiagnoseKnoten& a = baum[knoten(d, "A")];
    EXPECT_TRUE(a.HatElement);
    // A's node carries its contact 1 and its left signal 11.
    EXPECT_EQ(a.Kontakt, 1);
    EXPECT_EQ(a.SignalLinks, 11);
    EXPECT_FALSE(baum[knoten(d, "C")].HatElement);
    const DiagnoseKnoten& her = baum.back();
    EXPECT_EQ(her.Art, DiagnoseKnotenArt::Aufgabe);
    EXPECT_EQ(her.Text, "Her");
    EXPECT_EQ(baum[static_cast<size_t>(her.Eltern)].Text, "Pendel");

    // Passing false builds the tree from the Gleisplan group and its elements only.
    d.BaumBauen(false); // "Gleisbild-Elemente"
    EXPECT_EQ(d.Baum().size(), 1 + elemente);
    d.Zeigen();
    EXPECT_EQ(d.Baum().size(), 1 + elemente) << "the mode stays";
}

TEST(TDiagnose, ColoursAndInformationOfElements)
{
    struct Fall {
        const char* name;
        int kind, magnetArt, kontakt;
        DiagnoseFarbe farbe;
        const char* zeile1;
        // An empty string means the second line is expected hidden.
        const char* zeile2; // empty: hidden
        bool zeile2Rot;
    };
    // A turnout without an accessory turns red, while a track or signal without one stays green. A
    // missing contact turns any element red. A crossing hides its second line.
    const Fall faelle[] = {
        {"turnout without accessory", 62, 0, 12, DiagnoseFarbe::Rot, "GleisKontaktNr : 12", "MagnetArtNr fehlt !", true},
        {"turnout complete", 62, 7, 12, DiagnoseFarbe::Gruen, "GleisKontaktNr : 12", "MagnetArtNr : 7", false},
        {"track with an accessory", 21, 5, 3, DiagnoseFarbe::Gruen, "GleisKontaktNr : 3", "MagnetArtNr : 5", true},
        {"track without", 21, 0, 3, DiagnoseFarbe::Gruen, "GleisKontaktNr : 3", "MagnetArtNr : ", false},
        {"track without contact", 21, 0, 0, DiagnoseFarbe::Rot, "GleisKontaktNr fehlt !", "MagnetArtNr : ", false},
        {"signal without accessory", 3, 0, 4, DiagnoseFarbe::Gruen, "GleisKontaktNr : 4", "MagnetArtNr fehlt !", true},
        {"crossing", 45, 0, 4, DiagnoseFarbe::Gruen, "GleisKontaktNr : 4", "", false},
    };
    for (const Fall& f : faelle) {
        Fahrbetrieb b;
        TGleisBildElement* e = b.add(f.kind, 5, 5);
        e->MagnetArtNr = f.magnetArt; // also where the plan would not give one, as an old file may
        e->GleisKontaktNr = f.kontakt;
        b.planFertig();
        TDiagnose& d = b.diagnose();
        d.Zeigen();
        EXPECT_EQ(farbe(d, e->Name), f.farbe) << f.name;
        d.KnotenWaehlen(knoten(d, e->Name));
        const TDiagnose::ElementInfo& info = d.Element();
        EXPECT_TRUE(info.Sichtbar) << f.name;
        EXPECT_EQ(info.Caption, "Gleisbildelement " + e->Name) << f.name;
        EXPECT_EQ(info.Zeilen[0].Text, f.zeile1) << f.name;
        // The second line is expected visible exactly when zeile2 is not empty.
        EXPECT_EQ(info.Zeilen[1].Sichtbar, *f.zeile2 != 0) << f.name;
        EXPECT_EQ(info.Zeilen[1].Text, f.zeile2) << f.name;
        EXPECT_EQ(info.Zeilen[1].Rot, f.zeile2Rot) << f.name;
        // The insert button for the accessory shows exactly when the second line is red. The one
        // for the contact shows only when the contact is 0.
        EXPECT_EQ(info.Einfugen2Sichtbar, f.zeile2Rot) << f.name;
        EXPECT_EQ(info.Einfugen1Sichtbar, f.kontakt == 0) << f.name;
        EXPECT_TRUE(e->DiagnoseMarkiert) << f.name;
    }
}

TEST(TDiagnose, AMissingNumberIsFilledInOrMarkedNotRelevant)
{
    Strecke s;
    TDiagnose& d = s.diagnose();
    // A turnout with accessory 0 and contact 12, so it shows red.
    TGleisBildElement* weiche = s.add(62, 20, 9, 0, 12);
    s.planFertig();
    d.Zeigen();
    const QString name = weiche->Name;
    EXPECT_EQ(farbe(d, name), DiagnoseFarbe::Rot);
    d.KnotenWaehlen(knoten(d, name));
    // Marking the number not relevant turns the node blue and marks the plan as changed.
    d.NichtRelevant2Setzen(true);
    EXPECT_TRUE(weiche->NichtRelevant2);
    EXPECT_EQ(farbe(d, name), DiagnoseFarbe::Blau);
    EXPECT_TRUE(s.bild().GleisplanGeaendert);

    s.bild().GleisplanGeaendert = false;
    // Opens the accessory box only, not the contact box.
    d.Einfugen2Klick();
    EXPECT_TRUE(d.Element().MagnetArtBoxSichtbar);
    EXPECT_FALSE(d.Element().KontaktBoxSichtbar);
    // An empty entry shows a message and leaves the plan unchanged.
    d.MagnetArtOk(QString());
    EXPECT_EQ(s.dialogs.informations.last(), "Bitte eine Zahl eingeben !");
    EXPECT_FALSE(s.bild().GleisplanGeaendert) << "an empty field changes nothing";
    d.MagnetArtOk(QStringLiteral("7"));
    EXPECT_EQ(weiche->MagnetArtNr, 7);
    EXPECT_EQ(farbe(d, name), DiagnoseFarbe::Gruen);
    EXPECT_TRUE(s.bild().GleisplanGeaendert);

    // A display's contact filled in reaches the contact lists and the routes over it.
    TGleisBildElement* anzeigeB = s.b->HaltestelleElement;
    d.KnotenWaehlen(knoten(d, anzeigeB->Name));
    // A new contact number on a display updates the contact lists, so setting 16 occupies it, and
    // route A_B takes 16 into its contacts.
    d.KontaktOk(QStringLiteral("16"));
    EXPECT_EQ(anzeigeB->GleisKontaktNr, 16);
    s.bild().SetContactState(16, 1);
    EXPECT_TRUE(anzeigeB->GleiskontaktBesetzt) << "the contact lists know the new number";
    EXPECT_TRUE(std::find(s.ab->FahrstrasseKontakte.begin(), s.ab->FahrstrasseKontakte.end(), 16) != s.ab->FahrstrasseKontakte.end())
        << "the route takes it";
}

TEST(TDiagnose, TheNumberKeysStopAtTheirLimits)
{
    Fahrbetrieb f;
    f.programm->settings.MagnetArtikelAnzahl = 250;
    // Starts at accessory 249 and contact 511. Three presses up stop at KontaktMax and at 250, the
    // accessory count from the settings.
    TGleisBildElement* e = f.add(62, 5, 5, 249, 511);
    f.planFertig();
    TDiagnose& d = f.diagnose();
    d.Zeigen();
    d.KnotenWaehlen(knoten(d, e->Name));
    for (int i = 0; i < 3; ++i) {
        d.KontaktHoch();
        d.MagnetArtHoch();
    }
    EXPECT_EQ(d.Element().KontaktFeld, TDiagnose::KontaktMax);
    EXPECT_EQ(d.Element().MagnetArtFeld, 250);
    e->GleisKontaktNr = 1;
    e->MagnetArtNr = 1;
    // Selecting the node again reloads both fields from the element, now 1 and 1.
    d.KnotenWaehlen(knoten(d, e->Name));
    for (int i = 0; i < 3; ++i) {
        d.KontaktRunter();
        d.MagnetArtRunter();
    }
    // Three presses down from 1 stop at 0.
    EXPECT_EQ(d.Element().KontaktFeld, 0);
    EXPECT_EQ(d.Element().MagnetArtFeld, 0);
}

TEST(TDiagnose, DisplaysStationsAndTheHighlight)
{
    Strecke s;
    // A display for station id 999, which no station has, so it counts as a display without
    // station.
    TGleisBildElement* ohne = s.anzeige(2, 20, 999, 9);
    s.planFertig();
    TDiagnose& d = s.diagnose();
    d.Zeigen();
    EXPECT_EQ(farbe(d, ohne->Name), DiagnoseFarbe::Rot) << "a display without station";
    d.KnotenWaehlen(knoten(d, ohne->Name));
    EXPECT_EQ(d.Element().Zeilen[2].Text, "Haltestelle nicht zugewiesen !");
    EXPECT_TRUE(d.Element().Zeilen[2].Rot);
    EXPECT_TRUE(d.Element().Zeilen[3].Text.startsWith("Die Haltestelle kann nur im Gleisbild-Editor zugewiesen werden. \r"));
    EXPECT_TRUE(ohne->DiagnoseMarkiert);

    d.KnotenWaehlen(knoten(d, s.a->HaltestelleElement->Name));
    EXPECT_EQ(d.Element().Zeilen[2].Text, "Haltestelle : A");
    // Selecting another element moves the highlight: only one element is marked at a time.
    EXPECT_FALSE(ohne->DiagnoseMarkiert) << "one element carries the highlight";
    EXPECT_EQ(d.Markiert(), s.a->HaltestelleElement->Name);

    d.KnotenWaehlen(knoten(d, "A"));
    // A station node hides the element panel and fills the station panel instead.
    EXPECT_FALSE(d.Element().Sichtbar);
    EXPECT_EQ(d.Haltestelle().Caption, "HALTESTELLE A");
    EXPECT_EQ(d.Haltestelle().Zeilen[1].Text, "Kontakt Nr : 1");
    EXPECT_EQ(d.Haltestelle().Zeilen[3].Text, "Signal Rechts : 12");
    EXPECT_TRUE(s.a->HaltestelleElement->DiagnoseMarkiert) << "a station does not move the highlight";

    // Selecting a group clears the highlight.
    d.KnotenWaehlen(0); // the group "Gleisplan"
    EXPECT_FALSE(s.a->HaltestelleElement->DiagnoseMarkiert);
    d.KnotenWaehlen(knoten(d, s.weiche1->Name));
    d.Verbergen();
    EXPECT_FALSE(s.weiche1->DiagnoseMarkiert) << "closing clears every mark";
    EXPECT_TRUE(d.Markiert().isEmpty());
}

TEST(TDiagnose, IntervalKeysChangeTheTimerForThisRunOnly)
{
    struct Fall {
        int intervall;
        bool hoch;
        int danach;
    };
    // Traced cases: 2000 down stays 2000, 3000 down gives 2000, 4500 up gives 5500, and 5500 up
    // stays 5500.
    const Fall faelle[] = {{2000, false, 2000}, {3000, false, 2000}, {4500, true, 5500}, {5500, true, 5500}};
    for (const Fall& f : faelle) {
        Strecke s;
        TDiagnose& d = s.diagnose();
        bool automatik = false;
        s.steuerung().AutomatikEingeschaltet = [&automatik] { return automatik; };
        s.programm->settings.Automaticdelay = f.intervall;
        s.steuerung().AutomaticIntervallAusEinstellungen();
        d.Zeigen();
        d.InAutomaticZeigen();
        EXPECT_TRUE(d.LogAnsicht());
        EXPECT_TRUE(d.OhneZentrale());
        EXPECT_EQ(d.IntervallText(), ZeroPad4(f.intervall));
        // Each case first presses the opposite key while automatic is off, and the interval must
        // not change.
        f.hoch ? d.IntervallRunter() : d.IntervallHoch(); // automatic operation is off: nothing
        EXPECT_EQ(s.steuerung().TaktIntervall(), f.intervall);
        automatik = true;
        f.hoch ? d.IntervallHoch() : d.IntervallRunter();
        EXPECT_EQ(s.steuerung().TaktIntervall(), f.danach) << f.intervall;
        EXPECT_EQ(d.IntervallText(), ZeroPad4(f.danach)) << "the label shows the interval in effect";
        // The keys change only the control's running interval. The project's Automaticdelay keeps
        // its value.
        EXPECT_EQ(s.programm->settings.Automaticdelay, f.intervall) << "the project keeps its own";
    }
}

TEST(TDiagnose, PauseStopsAndRestartsTheAutomaticTimerWithMarkerLines)
{
    Strecke s;
    TDiagnose& d = s.diagnose();
    // Automatic counts as on, so the pause key acts on the timer.
    s.steuerung().AutomatikEingeschaltet = [] { return true; };
    d.Zeigen();
    s.steuerung().AutomaticTimerStarten();
    // The first press stops the timer and relabels the key "Weiter". The second press restarts it
    // and restores "Pause".
    d.PauseKlick();
    EXPECT_FALSE(s.steuerung().AutomaticTimerLaeuft());
    EXPECT_EQ(d.PauseCaption(), "Weiter");
    d.PauseKlick();
    EXPECT_TRUE(s.steuerung().AutomaticTimerLaeuft());
    EXPECT_EQ(d.PauseCaption(), "Pause");
    ASSERT_GE(d.Zeilen().size(), 2u);
    const auto ende = d.Zeilen().end();
    // Each press writes an art-red marker line, Pause first and then Weiter, as the last two lines
    // of the log.
    EXPECT_EQ(*(ende - 2), (TDiagnose::Zeile{"-------------------Pause---------------------------------------------", TDiagnose::ArtRot}));
    EXPECT_EQ(*(ende - 1), (TDiagnose::Zeile{"-------------------Weiter--------------------------------------------", TDiagnose::ArtRot}));
}
