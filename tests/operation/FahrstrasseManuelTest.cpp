#include "operation/FahrbetriebFixture.h"
#include "operation/FahrstrasseManuel.h"
#include "operation/Haltestellen.h"
#include "operation/HaltestellenDatei.h"
#include "program/TTrassolin.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A at 20..23 of row 5 (contact 1); to its left turnout 5 (showing diverging), a crossing and jump
// mark 1, whose other end at 40/10 leads over a track with contact 3 into B (contact 4). The
// turnout's diverging leg leads to C.
struct HandBau : Fahrbetrieb {
    THaltestelle* a = stationNeu(QStringLiteral("A"));
    THaltestelle* b = stationNeu(QStringLiteral("B"));
    THaltestelle* c = stationNeu(QStringLiteral("C"));
    TGleisBildElement* anzeigeA = bild().CreateGridElement(Anzeige(LokAnzeigeArt, 20, 5, a->HaltestelleID, 1, 0, 0));
    TGleisBildElement* weiche = add(62, 19, 5, 5);
    TGleisBildElement* kreuzung = add(60, 18, 5);
    TGleisBildElement* sprung1 = bild().CreateGridElement(Sprungmarke(17, 5, 1, 1));
    TGleisBildElement* sprung2 = bild().CreateGridElement(Sprungmarke(40, 10, 1, 2));
    TGleisBildElement* gleis = add(1, 39, 10, 0, 3);
    TGleisBildElement* anzeigeB = bild().CreateGridElement(Anzeige(LokAnzeigeArt, 35, 10, b->HaltestelleID, 4, 0, 0));
    TGleisBildElement* bogen = add(36, 18, 4);
    TGleisBildElement* anzeigeC = bild().CreateGridElement(Anzeige(LokAnzeigeArt, 14, 4, c->HaltestelleID, 0, 0, 0));
    THaltestellen& h = fenster->haltestellen();
    TFahrstrasseManuel& m = fenster->fahrstrasseManuel();
    TTrassolin& haupt = fenster->hauptfenster();

    HandBau()
    {
        zugNeu(QStringLiteral("Lok1"), 3, QStringLiteral("1002"));
        planFertig();
        weiche->Stellung = 1;
        haupt.GleisbildModus = BildModus::Betrieb;
        h.HaltestellenBaumFullen();
    }
    void klick(TGleisBildElement* e, bool rechts)
    {
        haupt.betrieb().ElementKlick(*e, rechts ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier);
    }
    QStringList namen(std::initializer_list<const TGleisBildElement*> elemente)
    {
        QStringList l;
        for (const TGleisBildElement* e : elemente) {
            l << e->Name;
        }
        return l;
    }
    // Start at A, turnout set straight, over the crossing and the jump marks to the track before B.
    void bisVorB()
    {
        h.ManuellErstellen();
        klick(anzeigeA, true);
        klick(weiche, false);
        for (TGleisBildElement* e : {weiche, kreuzung, sprung1, sprung2, gleis}) {
            klick(e, true);
        }
    }
};

} // namespace

// The whole build through the plan's clicks in mode 10: the elements offered at each step, the
// created route as a table, the positions shown before, and nothing sent to the layout.
TEST(FahrstrasseManuel, BuiltByClicksOverTurnoutCrossingAndJumpMarks)
{
    HandBau f;
    f.h.ManuellErstellen();
    EXPECT_EQ(f.haupt.GleisbildModus, BildModus::FahrstrasseManuell);
    EXPECT_EQ(f.h.bearbeitung(), THaltestellen::Bearbeitung::Manuell);
    EXPECT_EQ(f.m.Hinweis(), "Start Haltestelle auswählen mit Rechts Klick");
    f.klick(f.weiche, true);
    EXPECT_TRUE(f.m.Elemente().empty()) << "only a station's display starts the route";

    f.klick(f.anzeigeA, true);
    EXPECT_EQ(f.m.Hinweis(), "Element oder Ziel Haltestelle auswählen - Grün umrandet - rechts Klick");
    EXPECT_EQ(f.m.Kandidaten(), f.namen({f.weiche})) << "the right end has no neighbour";
    EXPECT_TRUE(f.weiche->FahrstrasseManuelGewaehlt);

    f.klick(f.weiche, false);
    EXPECT_EQ(f.weiche->Stellung, 0) << "a left click changes the shown position";
    EXPECT_TRUE(f.haupt.betrieb().WeichenHinweis.sichtbar);
    f.klick(f.bogen, true);
    EXPECT_EQ(f.m.Elemente().size(), 1u) << "an element not offered is not taken";

    const std::vector<std::pair<TGleisBildElement*, QStringList>> schritte = {
        {f.weiche, f.namen({f.kreuzung})}, {f.kreuzung, f.namen({f.sprung1})}, {f.sprung1, f.namen({f.sprung2})},
        {f.sprung2, f.namen({f.gleis})},   {f.gleis, f.namen({f.anzeigeB})},
    };
    for (const auto& [element, danach] : schritte) {
        f.klick(element, true);
        EXPECT_EQ(f.m.Kandidaten(), danach) << "after " << element->Name.toStdString();
        EXPECT_FALSE(element->FahrstrasseManuelGewaehlt);
        EXPECT_TRUE(element->FahrstrasseManuelWeiche);
    }
    EXPECT_EQ(f.m.Hinweis(), "Weitere Elemente auswählen - Grün umrandet ");
    EXPECT_EQ(f.m.Titel(), "Fahrstrassemanuel (Anzahl Element : 6)");

    f.dialogs.yesNoAnswers = {false, true};
    f.klick(f.anzeigeB, true);
    EXPECT_EQ(f.m.Elemente().size(), 6u) << "No keeps the display out";
    f.klick(f.anzeigeB, true);
    EXPECT_EQ(f.dialogs.questions, QStringList({"Dies ist die Ziel Haltestelle B", "Dies ist die Ziel Haltestelle B"}));
    EXPECT_EQ(f.m.Hinweis(), "Fahrstrasse Fertig");
    EXPECT_TRUE(f.m.Kandidaten().isEmpty());

    const int id = f.m.Erstellen();
    ASSERT_EQ(id, 1);
    const TFahrstrasse& r = *f.a->FahrstrasseVonId(id);
    QStringList tabelle;
    for (const FahrstrasseElement& e : r.FahrstrasseElemente) {
        tabelle << QStringLiteral("%1 %2/%3 s%4 set%5 k%6")
                       .arg(e.ElementArt)
                       .arg(e.Spalte)
                       .arg(e.Zeile)
                       .arg(e.Stellung)
                       .arg(e.StellungSetzen)
                       .arg(e.GleisKontaktNr);
    }
    EXPECT_EQ(tabelle, QStringList({"99 20/5 s99 set0 k1", "62 19/5 s0 set0 k0", "60 18/5 s0 set0 k0", "57 17/5 s0 set0 k0",
                                    "57 40/10 s0 set0 k0", "1 39/10 s0 set0 k3", "99 35/10 s99 set0 k4"}));
    EXPECT_EQ(r.FahrstrasseName, "Fahrstrassemanuel");
    EXPECT_EQ(r.StartHaltestelleID, f.a->HaltestelleID);
    EXPECT_EQ(r.ZielHaltestelleID, f.b->HaltestelleID);
    EXPECT_EQ(r.FahrstrasseRichtung, 0);
    EXPECT_EQ(r.FahrstrasseRichtungZiel, 0);
    QStringList weichen;
    for (const FahrstrasseElement& e : r.FahrstrasseWeichenListe) {
        weichen << QString::number(e.ElementArt);
    }
    EXPECT_EQ(weichen, QStringList({"62", "60", "57", "57"})) << "the kinds 49..82";
    EXPECT_EQ(r.KontaktAnzahl(), 3);
    EXPECT_EQ(r.LetzterKontakt(), 4);
    EXPECT_EQ(r.ZugDatenListe.size(), 1u);
    ASSERT_EQ(f.h.Baum()[0].Routen.size(), 1u);
    EXPECT_FALSE(f.h.Baum()[0].Routen[0].Ausblenden) << "a ticked node";

    EXPECT_EQ(f.haupt.GleisbildModus, BildModus::Betrieb) << "the mode before the build";
    EXPECT_EQ(f.weiche->Stellung, 1) << "the turnout shows again what it showed";
    for (const auto& e : f.bild().Elemente()) {
        EXPECT_FALSE(e->FahrstrasseManuelGewaehlt || e->FahrstrasseManuelWeiche || e->VorschauInFahrstrasse)
            << e->Name.toStdString();
    }
    EXPECT_TRUE(f.sent(Msg::WM_MAG).empty()) << "building never switches the layout";

    // A second build from A gets the next free name and id.
    f.bisVorB();
    f.dialogs.yesNoAnswers = {true};
    f.klick(f.anzeigeB, true);
    EXPECT_EQ(f.m.Name(), "Fahrstrassemanuel1");
    EXPECT_EQ(f.m.Erstellen(), 2);
}

// Turnouts trailed from a leg are set to that leg whatever they show; a turnout reported by the
// command station during the build keeps the reported position.
TEST(FahrstrasseManuel, TrailedTurnoutAndReportedPositions)
{
    for (const bool gemeldet : {false, true}) {
        HandBau f;
        f.h.ManuellErstellen();
        f.klick(f.anzeigeA, true);
        f.klick(f.weiche, false); // shows straight now
        if (gemeldet) {
            f.bus.broadcast(Msg::WM_MAG_CHANGE, 5, 0);
        }
        f.h.Abbrechen();
        EXPECT_FALSE(f.m.Laeuft());
        EXPECT_EQ(f.weiche->Stellung, gemeldet ? 0 : 1) << (gemeldet ? "reported" : "not reported");
    }

    // From C over the diverging leg towards A: the turnout is passed diverging while it shows straight.
    HandBau f;
    f.weiche->Stellung = 0;
    f.h.ManuellErstellen();
    f.klick(f.anzeigeC, true);
    EXPECT_EQ(f.m.Kandidaten(), f.namen({f.bogen})) << "C's left end has no neighbour";
    f.klick(f.bogen, true);
    f.klick(f.weiche, true);
    EXPECT_EQ(f.m.Elemente().back().Stellung, 0);
    EXPECT_EQ(f.m.Elemente().back().StellungSetzen, 1);
    EXPECT_EQ(f.m.Kandidaten(), f.namen({f.anzeigeA}));
}

// The start station deleted or an element gone while the build runs ends it without a route.
TEST(FahrstrasseManuel, EndsWithoutRouteWhenItsStationOrElementGoes)
{
    for (const bool elementWeg : {false, true}) {
        HandBau f;
        f.bisVorB();
        ASSERT_EQ(f.m.Kandidaten(), f.namen({f.anzeigeB}));
        if (elementWeg) {
            f.bild().UnlinkElement(f.kreuzung);
        } else {
            f.a->HaltestelleGeloescht = true;
        }
        f.dialogs.yesNoAnswers = {true};
        f.klick(f.anzeigeB, true);
        EXPECT_FALSE(f.m.Laeuft());
        EXPECT_EQ(f.m.Erstellen(), 0);
        EXPECT_TRUE(f.a->HaltestelleFahrstrassen.empty());
        EXPECT_EQ(f.haupt.GleisbildModus, BildModus::Betrieb);
        EXPECT_FALSE(f.anzeigeB->FahrstrasseManuelGewaehlt);
    }
}

// One editing run in the station window written to the route file: a found route to B joined
// with its continuation to D and taken over, the route to C taken over and hidden, a route to B
// built by hand and renamed.
TEST(FahrstrasseManuel, EditingRunGivesTheRouteFile)
{
    HandBau f;
    THaltestelle* d = f.stationNeu(QStringLiteral("D"));
    f.add(1, 34, 10, 0, 6);
    f.bild().CreateGridElement(Anzeige(LokAnzeigeArt, 30, 10, d->HaltestelleID, 7, 0, 0));
    f.planFertig();
    f.h.BaumGefuellt = false;
    f.h.HaltestellenBaumFullen();
    f.dialogs.defaultAnswer = true;

    f.h.Waehlen(f.a->HaltestelleID, std::nullopt);
    f.h.NeueFahrstrassenErstellen();
    const QStringList gefunden = f.h.NeueListe();
    ASSERT_TRUE(gefunden.contains("Fahrstrasse_Nach_B_1") && gefunden.contains("Fahrstrasse_Nach_C_1"))
        << gefunden.join(", ").toStdString();
    f.h.NeueWaehlen(static_cast<int>(gefunden.indexOf("Fahrstrasse_Nach_C_1")));
    ASSERT_TRUE(f.h.Uebernehmen());
    f.h.NeueWaehlen(static_cast<int>(gefunden.indexOf("Fahrstrasse_Nach_B_1")));
    f.h.Erweitern();
    ASSERT_EQ(f.h.WeiterListe(), QStringList({"Fahrstrasse_Nach_D_1"}));
    f.h.WeiterWaehlen(0);
    ASSERT_TRUE(f.h.Zufuegen());
    ASSERT_TRUE(f.h.Uebernehmen());
    f.h.Abbrechen();

    f.bisVorB();
    f.klick(f.anzeigeB, true);
    const int hand = f.m.Erstellen();
    ASSERT_NE(hand, 0);
    f.h.AnzeigeNameSetzen(f.a->HaltestelleID, hand, QStringLiteral("Von Hand nach B"));
    f.h.AusblendenSetzen(f.a->HaltestelleID, 1, true);

    f.d().HaltestellenGelesen = f.d().FahrstrassenGelesen = f.d().ZugeGelesen = true; // as after opening
    HaltestellenDatei datei{f.dialogs, f.programm->parameters, f.d(), f.bild(), f.fenster->logbuch()};
    const QString pfad = f.root.path() + QStringLiteral("/out.Fs4");
    QString fehler;
    ASSERT_TRUE(datei.SaveFahrstrassen(pfad, &fehler)) << fehler.toStdString();
    QFile geschrieben(pfad);
    QFile golden(QStringLiteral(TRASSOLIN_TEST_DATA "/stations/Haltestelleneditor.Fs4"));
    ASSERT_TRUE(geschrieben.open(QIODevice::ReadOnly) && golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(geschrieben.readAll(), golden.readAll());
    EXPECT_TRUE(f.sent(Msg::WM_MAG).empty());
}
