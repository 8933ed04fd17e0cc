#include "diagram/GleisplanDatei.h"
#include "operation/FahrbetriebFixture.h"
#include "operation/HaltestellenDatei.h"
#include "operation/HaltestellenZuordnung.h"
#include "operation/Haltestellen.h"
#include "operation/ZugDateiSpeicher.h"
#include "program/TTrassolin.h"
#include "vehicles/LogBuch.h"

#include <gtest/gtest.h>

namespace {

struct ZugDateiZaehler final : ZugDateiSpeicher {
    int geschrieben = 0;
    bool ZugDateiSpeichern() override
    {
        ++geschrieben;
        return true;
    }
};

// The line A - B with station C (display at row 9), a deleted station D and a free station E. Routes: A to B
// (running), B to A (leads to A), B to C over A's display, B to C on its own way (stays), C to B
// (stays). The editor is open in mode 2.
struct Wahl : Strecke {
    ZugDateiZaehler zugDatei;
    HaltestellenZuordnung zuordnung{d(), bild(), stellwerk(), zugDatei, fenster->haltestellen(), fenster->zugdaten()};
    THaltestelle* c = nullptr;
    TGleisBildElement* anzeigeA = nullptr;
    TGleisBildElement* anzeigeB = nullptr;
    TGleisBildElement* anzeigeC = nullptr;
    TFahrstrasse* ba = nullptr;
    TFahrstrasse* ueberA = nullptr;

    Wahl()
    {
        anzeigeA = a->HaltestelleElement;
        anzeigeB = b->HaltestelleElement;
        c = stationNeu(QStringLiteral("C"));
        stationNeu(QStringLiteral("D"))->HaltestelleGeloescht = true;
        stationNeu(QStringLiteral("E"));
        anzeigeC = anzeige(2, 9, c->HaltestelleID, 9);
        TGleisBildElement* g = add(21, 8, 9, 0, 10);
        planFertig();
        ba = &route(*b, *a, {{anzeigeB, 0}, {weiche2, 0}, {weiche1, 0}, {anzeigeA, 0}}, 0, 0);
        ueberA = &route(*b, *c, {{anzeigeB, 0}, {anzeigeA, 0}, {anzeigeC, 0}}, 0, 0);
        route(*b, *c, {{anzeigeB, 0}, {g, 0}, {anzeigeC, 0}}, 0, 0);
        route(*c, *b, {{anzeigeC, 0}, {g, 0}, {anzeigeB, 0}}, 1, 1);
        haupt().editor().setHaltestellenWahl(&zuordnung);
        haupt().GleisbildModus = BildModus::Betrieb;
        haupt().editor().EditorStarten();
        scheduler.advance(2000);
    }
    TLokAnzeigeSettings& settings() { return haupt().editor().lokAnzeigeSettings(); }
    THaltestelleAuswahl& auswahl() { return settings().auswahl(); }
    void klick(TGleisBildElement& e) { haupt().betrieb().ElementKlick(e, Qt::LeftButton, {}); }
    QStringList routenNamen(const THaltestelle& s)
    {
        QStringList l;
        for (const auto& f : s.HaltestelleFahrstrassen) {
            l << f->FahrstrasseName;
        }
        return l;
    }
    QStringList fs4()
    {
        return HaltestellenDatei(dialogs, programm->parameters, d(), bild(), fenster->logbuch()).FahrstrassenLines();
    }
};

} // namespace

// The list never offers the display's own station, a station with a display or a deleted one;
// "No" changes nothing, and either answer closes the choice and the settings.
TEST(HaltestellenWahl, ListAndNo)
{
    Wahl f;
    f.klick(*f.anzeigeA);
    const TLokAnzeigeSettings::Zustand& z = f.settings().zustand();
    ASSERT_TRUE(z.offen);
    EXPECT_EQ(z.haltestelle, "A");
    EXPECT_EQ(z.groesse, QSize(200, 250));
    ASSERT_EQ(z.zuge.size(), 1u);
    EXPECT_EQ(z.zuge[0].name, "Lok1");
    EXPECT_FALSE(z.zuge[0].erlaubt) << "Lok1 may go to B, not to A";
    f.settings().HaltestelleAendern();
    const THaltestelleAuswahl::Zustand& w = f.auswahl().zustand();
    ASSERT_TRUE(w.offen);
    EXPECT_EQ(w.namen, QStringList({"Keine Haltestelle", "E"}));
    EXPECT_TRUE(w.infoSichtbar);
    EXPECT_FALSE(f.auswahl().OkEnabled());
    EXPECT_EQ(w.pos, z.pos + QPoint(220, 0));

    const QStringList vorher = f.fs4();
    f.auswahl().Waehlen(0);
    f.dialogs.yesNoAnswers.push_back(false);
    f.auswahl().Ok();
    EXPECT_TRUE(f.dialogs.questions.back().startsWith("Wenn diese Haltestelle gelösscht wird => \r- Fahrstrassen"));
    EXPECT_EQ(f.anzeigeA->HaltestelleNr, f.a->HaltestelleID);
    EXPECT_EQ(f.fs4(), vorher);
    EXPECT_FALSE(f.auswahl().zustand().offen);
    EXPECT_FALSE(z.offen);

    f.klick(*f.anzeigeB);
    f.settings().HaltestelleAendern();
    EXPECT_FALSE(f.auswahl().zustand().namen.contains("B"));
}

// "Keine Haltestelle" with Yes: the running route of A is cancelled and leaves both queues, A's
// routes, the route to A and the route over A's display go, the others stay; the train leaves
// the display. Undo puts everything back (the route unreserved), redo takes it out again.
TEST(HaltestellenWahl, NoStationRemovesTheRoutesAndUndoBringsThemBack)
{
    Wahl f;
    ASSERT_TRUE(f.starten());
    f.scheduler.advance(1000);
    ASSERT_GT(f.befehleInQueues(*f.ab), 0) << "the train has left";
    const QStringList routenB = f.routenNamen(*f.b);
    const QStringList routenC = f.routenNamen(*f.c);
    const QStringList vorher = f.fs4();
    f.fenster->haltestellen().BaumGefuellt = true;

    f.klick(*f.anzeigeA);
    f.settings().HaltestelleAendern();
    f.auswahl().Waehlen(0);
    f.dialogs.yesNoAnswers.push_back(true);
    f.auswahl().Ok();
    EXPECT_EQ(f.anzeigeA->HaltestelleNr, KeineHaltestelle);
    EXPECT_EQ(f.a->HaltestelleElement, nullptr);
    EXPECT_TRUE(f.a->HaltestelleFahrstrassen.empty());
    EXPECT_EQ(f.routenNamen(*f.b), QStringList({routenB[2]})) << "B to C on its own way stays";
    EXPECT_EQ(f.routenNamen(*f.c), routenC);
    EXPECT_EQ(f.befehleInQueues(*f.ab), 0);
    EXPECT_EQ(f.anzeigeA->Zug, nullptr);
    EXPECT_EQ(f.zug->ZugHaltestelleID, KeineHaltestelle);
    EXPECT_EQ(f.zug->ZugSpeed, 0) << "the cancelled route's train stands";
    for (const auto& g : f.bild().Elemente()) {
        EXPECT_FALSE(g->FahrstrasseReserviert.gesetzt()) << g->Name.toStdString();
    }
    EXPECT_FALSE(f.fenster->haltestellen().BaumGefuellt) << "the station editor fills its tree again";
    EXPECT_TRUE(f.bild().GleisplanGeaendert);

    f.haupt().editor().undoStack().undo();
    EXPECT_EQ(f.anzeigeA->HaltestelleNr, f.a->HaltestelleID);
    EXPECT_EQ(f.a->HaltestelleElement, f.anzeigeA);
    EXPECT_EQ(f.anzeigeA->Zug, f.zug);
    EXPECT_EQ(f.zug->ZugHaltestelleID, f.a->HaltestelleID);
    EXPECT_EQ(f.routenNamen(*f.b), routenB);
    ASSERT_EQ(f.a->HaltestelleFahrstrassen.size(), 1u);
    EXPECT_EQ(f.a->HaltestelleFahrstrassen[0]->FahrstrasseStatus, FahrstrassenZustand::Frei);
    EXPECT_EQ(f.fs4(), vorher) << "the routes with their driving data, in their places";

    f.haupt().editor().undoStack().redo();
    EXPECT_TRUE(f.a->HaltestelleFahrstrassen.empty());
    EXPECT_EQ(f.routenNamen(*f.b).size(), 1);
}

// A free station chosen for a display without one; the allowed trains write the train file on
// every change and undo writes it again.
TEST(HaltestellenWahl, NewStationAndAllowedTrains)
{
    Wahl f;
    THaltestelle* e = f.d().HaltestelleVonName(QStringLiteral("E"));
    TGleisBildElement* neu = f.anzeige(2, 13, KeineHaltestelle, 20);
    f.planFertig();
    f.klick(*neu);
    EXPECT_EQ(f.settings().zustand().haltestelle, "Keine Haltestelle");
    EXPECT_EQ(f.settings().zustand().groesse, QSize(200, 80));
    f.settings().HaltestelleAendern();
    EXPECT_FALSE(f.auswahl().zustand().infoSichtbar);
    EXPECT_EQ(f.auswahl().zustand().gewaehlt, 0) << "Keine Haltestelle preselected";
    f.auswahl().Waehlen(1);
    f.auswahl().Ok();
    EXPECT_TRUE(f.dialogs.questions.isEmpty()) << "nothing to lose: no question";
    EXPECT_EQ(neu->HaltestelleNr, e->HaltestelleID);
    EXPECT_EQ(e->HaltestelleElement, neu);

    f.klick(*neu);
    EXPECT_EQ(f.settings().zustand().haltestelle, "E");
    f.settings().ZugErlaubtGeaendert(0, true);
    ASSERT_EQ(e->HaltestelleZuge.size(), 1u);
    EXPECT_EQ(e->HaltestelleZuge[0], f.zug);
    EXPECT_TRUE(f.settings().zustand().zuge[0].erlaubt);
    EXPECT_EQ(f.zugDatei.geschrieben, 1);
    f.haupt().editor().undoStack().undo();
    EXPECT_TRUE(e->HaltestelleZuge.empty());
    EXPECT_EQ(f.zugDatei.geschrieben, 2);
    f.haupt().editor().undoStack().undo();
    EXPECT_EQ(neu->HaltestelleNr, KeineHaltestelle);
    EXPECT_EQ(e->HaltestelleElement, nullptr);

    // A train forbidden and allowed again by undo takes its place in the list again.
    TZug* lok2 = f.zugNeu(QStringLiteral("Lok2"), 4, QStringLiteral("1003"));
    f.b->HaltestelleZuge.push_back(lok2);
    f.klick(*f.anzeigeB);
    f.settings().ZugErlaubtGeaendert(0, false);
    EXPECT_EQ(f.b->HaltestelleZuge, std::vector<TZug*>({lok2}));
    f.haupt().editor().undoStack().undo();
    EXPECT_EQ(f.b->HaltestelleZuge, std::vector<TZug*>({f.zug, lok2}));
}

// Deleting a display: its train loses its station, the station its element; undo makes the
// display again under its name with station and train.
TEST(HaltestellenWahl, DeleteDisplayWithItsTrain)
{
    Wahl f;
    const QString name = f.anzeigeA->Name;
    const auto planZeilen = [&f] { return GleisplanDatei(f.bus, f.dialogs, f.programm->settings, f.bild()).PlanLines(); };
    const QStringList vorher = planZeilen();
    f.klick(*f.anzeigeA);
    f.settings().KontaktNrGeaendert(QStringLiteral("600"));
    EXPECT_EQ(f.anzeigeA->GleisKontaktNr, 512);
    EXPECT_EQ(f.dialogs.informations.back(), "Max Gleiskontakt Nr = 512 !");
    f.haupt().editor().undoStack().undo();
    f.dialogs.yesNoAnswers.push_back(true);
    f.settings().Loeschen();
    EXPECT_EQ(f.dialogs.questions.back(), "Element " + name + " Loesschen ?");
    EXPECT_EQ(f.bild().Zelle(2, 5), nullptr);
    EXPECT_EQ(f.a->HaltestelleElement, nullptr);
    EXPECT_EQ(f.zug->ZugHaltestelleID, KeineHaltestelle);
    EXPECT_FALSE(f.settings().zustand().offen);

    f.haupt().editor().undoStack().undo();
    TGleisBildElement* wieder = f.bild().Zelle(2, 5);
    ASSERT_NE(wieder, nullptr);
    EXPECT_EQ(wieder->Name, name);
    EXPECT_EQ(wieder->GleisKontaktNr, 1);
    EXPECT_EQ(f.a->HaltestelleElement, wieder);
    EXPECT_EQ(wieder->Zug, f.zug);
    EXPECT_EQ(f.zug->ZugHaltestelleID, f.a->HaltestelleID);
    EXPECT_EQ(planZeilen(), vorher) << "in its place in the plan file";
}
