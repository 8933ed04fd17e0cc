#include "common/ProgramFixture.h"
#include "diagram/ElementArten.h"
#include "diagram/GleisBild.h"
#include "diagram/GleisbildEditor.h"
#include "diagram/GleisplanDatei.h"
#include "operation/BetriebsDaten.h"
#include "operation/Diagnose.h"
#include "operation/FahrstrassenStellwerk.h"
#include "operation/FahrstrassenSuche.h"
#include "operation/Zugsteuerung.h"
#include "program/ProjectFileCheck.h"

#include <gtest/gtest.h>

namespace {

// Every element's name and cell with its neighbours' names, sorted.
QStringList nachbarn(const TGleisBild& bild)
{
    QStringList l;
    for (const auto& e : bild.Elemente()) {
        QString z = e->Name + QStringLiteral(" %1/%2:").arg(e->PosX).arg(e->PosY);
        for (const TGleisBildElement* n : e->Nachbar) {
            z += u' ' + (n != nullptr ? n->Name : QStringLiteral("-"));
        }
        l << z;
    }
    l.sort();
    return l;
}

QPoint mitte(int x, int y)
{
    return ZellenPixel(x, y) + QPoint(10, 10);
}

void oeffnen(ProgramFixture& f)
{
    f.info().ShowStartWindow();
    f.info().OpenProject(false);
    f.scheduler.advance(20000);
}

// A new project made in the start window, and the program started again on it.
void neuesProjekt(ProgramFixture& f, const QString& name)
{
    f.info().ShowStartWindow();
    f.info().CreateProject(name);
    f.scheduler.advance(5000);
    f.start();
    oeffnen(f);
}

} // namespace

// A layout drawn from nothing: a new project greets with the box, the editor opens with the
// palette, a small plan is drawn and saved with the save key, and after a new start the plan
// reads back line for line with the same links, and the folder checks clean.
TEST(NeueAnlage, DrawnInTheEditorSavedAndReadBackAfterARestart)
{
    ProgramFixture f;
    neuesProjekt(f, QStringLiteral("Garten"));
    TTrassolin& haupt = f.haupt();
    ASSERT_TRUE(haupt.NeuesProjektBoxSichtbar) << "the plan file was missing: a new project";
    EXPECT_EQ(haupt.NeuesProjektBoxTitel, "Garten");
    haupt.GleisplanErstellen();
    f.scheduler.advance(2000);
    TGleisbildEditor& e = haupt.editor();
    ASSERT_EQ(e.Modus(), BildModus::Einfuegen) << "the palette opens for a new project";

    const auto setzen = [&e](int kind, int x, int y) {
        e.PaletteWaehlen(kind);
        e.HintergrundKlick(mitte(x, y));
    };
    // A loop of straight track and curves with two turnouts, ...
    for (int x = 4; x <= 12; ++x) {
        setzen(21, x, 3);
        setzen(21, x, 9);
    }
    setzen(62, 13, 3);
    setzen(21, 14, 3);
    setzen(63, 13, 9);
    setzen(21, 14, 9);
    setzen(35, 3, 3);
    setzen(36, 3, 9);
    for (int y = 4; y <= 8; ++y) {
        setzen(22, 3, y);
    }
    // ... a jump-mark pair, the two halves of a crossing ...
    setzen(SprungmarkeArt, 15, 3);
    setzen(SprungmarkeArt, 15, 9);
    e.PaletteWaehlen(80);
    e.HintergrundKlick(mitte(20, 5));
    // ... and two loco displays, inserted from the context menu in mode 2.
    e.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    ASSERT_EQ(e.Modus(), BildModus::Editor);
    for (const auto& [x, variante] : {std::pair{5, 1}, std::pair{25, 0}}) {
        e.HintergrundKlick(mitte(x, 6));
        e.LokAnzeigeAuswahlZeigen();
        e.LokAnzeigeEinfuegen(variante);
    }
    const TGleisBild& bild = f.fenster->gleisbild();
    ASSERT_NE(bild.Zelle(10, 6), nullptr);
    ASSERT_NE(bild.Zelle(20, 6), nullptr);
    ASSERT_NE(bild.Sprungmarke(2, 2), nullptr);
    ASSERT_TRUE(f.dialogs.informations.isEmpty()) << f.dialogs.informations.join(" | ").toStdString();

    f.dialogs.asked.clear();
    e.GleisplanSpeichern();
    EXPECT_FALSE(bild.GleisplanGeaendert);
    const QStringList gezeichnet =
        GleisplanDatei(f.bus, f.dialogs, f.programm->settings, f.fenster->gleisbild()).PlanLines();
    const QStringList links = nachbarn(bild);
    e.EditorBeenden();
    EXPECT_TRUE(f.dialogs.asked.isEmpty()) << "saved: nothing to ask on leaving";

    f.start();
    oeffnen(f);
    EXPECT_FALSE(f.haupt().NeuesProjektBoxSichtbar) << "the plan exists now";
    EXPECT_EQ(GleisplanDatei(f.bus, f.dialogs, f.programm->settings, f.fenster->gleisbild()).PlanLines(), gezeichnet);
    EXPECT_EQ(nachbarn(f.fenster->gleisbild()), links);
    EXPECT_EQ(f.fenster->gleisbild().Elemente().size(), 37u);
    for (const ProjectFileResult& r : ReadProjectFiles(f.path("Projekte/Garten"))) {
        EXPECT_TRUE(r.error.isEmpty()) << r.fileName.toStdString() << ": " << r.error.toStdString();
    }
}

namespace {

// The positions a found route sets, as "name:position" in route order.
QStringList weichen(const TFahrstrasse& f)
{
    QStringList l;
    for (const FahrstrasseElement& w : f.FahrstrasseWeichenListe) {
        l << w.ElementName + u':' + QString::number(w.StellungSetzen);
    }
    return l;
}

// The contacts along a found route, in route order.
QList<int> kontakte(const TFahrstrasse& f)
{
    QList<int> l;
    for (const FahrstrasseElement& e : f.FahrstrasseElemente) {
        if (e.GleisKontaktNr != 0 && !l.contains(e.GleisKontaktNr)) {
            l << e.GleisKontaktNr;
        }
    }
    return l;
}

} // namespace

// A line from station A to station B with a passing loop, built in the editor and its panels
// only: displays of variant 1 with their exit signals, contacts painted in mode 5, turnout
// accessories set in mode 6, the stations made as the station editor makes them and given to
// the displays in the station choice. After a restart the search finds both ways from A to B and
// both back; a way taken over runs on the simulated contacts until its train is booked into B.
TEST(NeueAnlage, ALineWithAPassingLoopRunsAfterARestart)
{
    ProgramFixture f;
    neuesProjekt(f, QStringLiteral("Strecke"));
    f.haupt().GleisplanErstellen();
    f.scheduler.advance(2000);
    TGleisbildEditor& e = f.haupt().editor();
    TGleisbildBetrieb& klicks = f.haupt().betrieb();
    TGleisBild& bild = f.fenster->gleisbild();
    const auto setzen = [&e](int kind, int x, int y) {
        e.PaletteWaehlen(kind);
        e.HintergrundKlick(mitte(x, y));
    };
    // Row 5: display A (2..7), track, turnout 63 (9), track, turnout 62 (14), track, display B
    // (16..21). Row 4: the loop from 63's branch to 62's.
    setzen(21, 8, 5);
    setzen(63, 9, 5);
    for (int x = 10; x <= 13; ++x) {
        setzen(21, x, 5);
    }
    setzen(62, 14, 5);
    setzen(21, 15, 5);
    setzen(35, 10, 4);
    setzen(21, 11, 4);
    setzen(21, 12, 4);
    setzen(36, 13, 4);
    e.SubModusUmschalten(TGleisbildEditor::SubModus::Einfuegen);
    for (int x : {2, 16}) {
        e.HintergrundKlick(mitte(x, 5));
        e.LokAnzeigeAuswahlZeigen();
        e.LokAnzeigeEinfuegen(1);
    }
    TGleisBildElement* anzeigeA = bild.Zelle(2, 5);
    TGleisBildElement* anzeigeB = bild.Zelle(16, 5);
    ASSERT_TRUE(anzeigeA != nullptr && anzeigeB != nullptr && anzeigeA->istLokAnzeige());
    ASSERT_TRUE(f.dialogs.informations.isEmpty()) << f.dialogs.informations.join(" | ").toStdString();

    // The exit signals in the displays' settings.
    for (auto [anzeige, links, nr] : {std::tuple{anzeigeA, true, 11}, std::tuple{anzeigeA, false, 12},
                                      std::tuple{anzeigeB, true, 13}, std::tuple{anzeigeB, false, 14}}) {
        klicks.SignalTasteKlick(*anzeige, links);
        e.einstellungen().MagnetArtNrGeaendert(QString::number(nr));
        e.einstellungen().FeldVerlassen();
    }
    EXPECT_EQ(anzeigeB->MagnetArtNr0, 13);
    // Contacts in mode 5, one stroke each; turnout accessories in mode 6.
    e.SubModusUmschalten(TGleisbildEditor::SubModus::KontaktNummern);
    for (auto [x, y, nr] : {std::tuple{2, 5, 1}, std::tuple{8, 5, 2}, std::tuple{11, 5, 3}, std::tuple{15, 5, 4},
                            std::tuple{11, 4, 5}, std::tuple{16, 5, 6}}) {
        e.GewaehlteKontaktNr = nr;
        klicks.ElementKlick(*bild.Zelle(x, y), Qt::LeftButton, {});
        e.MausLos();
    }
    e.SubModusUmschalten(TGleisbildEditor::SubModus::MagnetArtNummern);
    for (auto [x, nr] : {std::pair{9, 5}, std::pair{14, 6}}) {
        e.GewaehlteMagnetArtNr = nr;
        klicks.ElementKlick(*bild.Zelle(x, 5), Qt::LeftButton, {});
    }
    e.SubModusUmschalten(TGleisbildEditor::SubModus::MagnetArtNummern); // back to mode 2
    ASSERT_EQ(e.Modus(), BildModus::Editor);

    // The stations as the station editor makes them, given to the displays in the choice.
    BetriebsDaten& daten = f.fenster->betriebsdaten();
    for (auto [name, anzeige] : {std::pair{"A", anzeigeA}, std::pair{"B", anzeigeB}}) {
        ASSERT_NE(daten.HaltestelleNeu(QString::fromLatin1(name)), nullptr);
        klicks.ElementKlick(*anzeige, Qt::LeftButton, {});
        e.lokAnzeigeSettings().HaltestelleAendern();
        const THaltestelleAuswahl::Zustand& wahl = e.lokAnzeigeSettings().auswahl().zustand();
        ASSERT_TRUE(wahl.namen.contains(QString::fromLatin1(name)));
        e.lokAnzeigeSettings().auswahl().Waehlen(static_cast<int>(wahl.namen.indexOf(QString::fromLatin1(name))));
        e.lokAnzeigeSettings().auswahl().Ok();
    }
    EXPECT_EQ(daten.HaltestelleVonName("B")->HaltestelleElement, anzeigeB);
    e.GleisplanSpeichern();
    e.EditorBeenden();
    f.info().SaveAll();

    f.start();
    oeffnen(f);
    BetriebsDaten& d = f.fenster->betriebsdaten();
    TGleisBild& plan = f.fenster->gleisbild();
    THaltestelle* a = d.HaltestelleVonName("A");
    THaltestelle* b = d.HaltestelleVonName("B");
    ASSERT_TRUE(a != nullptr && b != nullptr);
    ASSERT_EQ(a->HaltestelleElement, plan.Zelle(2, 5)) << "the display got its station again";
    EXPECT_EQ(plan.Zelle(16, 5)->MagnetArtNr1, 14);
    const QString w1 = plan.Zelle(9, 5)->Name;
    const QString w2 = plan.Zelle(14, 5)->Name;
    EXPECT_EQ(plan.Zelle(9, 5)->MagnetArtNr, 5);

    NeueFahrstrassenSuchen(plan, d, *a);
    const auto& gefunden = d.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen;
    ASSERT_EQ(gefunden.size(), 2u);
    const TFahrstrasse* gerade = nullptr;
    for (const auto& r : gefunden) {
        EXPECT_EQ(r->ZielHaltestelleID, b->HaltestelleID);
        if (weichen(*r) == QStringList({w1 + ":0", w2 + ":0"})) {
            gerade = r.get();
            EXPECT_EQ(kontakte(*r), QList<int>({1, 2, 3, 4, 6}));
        } else {
            EXPECT_EQ(weichen(*r), QStringList({w1 + ":1", w2 + ":1"})) << "the loop throws both turnouts";
            EXPECT_EQ(kontakte(*r), QList<int>({1, 2, 5, 4, 6}));
        }
    }
    ASSERT_NE(gerade, nullptr);
    NeueFahrstrassenSuchen(plan, d, *b);
    ASSERT_EQ(d.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen.size(), 2u) << "and both back from B";
    for (const auto& r : d.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen) {
        EXPECT_EQ(r->ZielHaltestelleID, a->HaltestelleID);
    }

    // A train in A takes the straight way to B on the simulated contacts.
    NeueFahrstrassenSuchen(plan, d, *a);
    d.ZugListe.push_back(std::make_unique<TZug>(&f.programm->bus, &f.programm->settings));
    TZug* zug = d.ZugListe.back().get();
    zug->ZugName = QStringLiteral("Lok1");
    zug->ZugDatanbankNr = 3;
    zug->Addr = 3;
    zug->MaxSpeed = 80;
    const TFahrstrasse* wahl = nullptr;
    for (const auto& r : d.DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen) {
        wahl = weichen(*r).front().endsWith(":0") ? r.get() : wahl;
    }
    ASSERT_NE(wahl, nullptr);
    TFahrstrasse* route = d.FahrstrasseUebernehmen(*a, *wahl);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->FahrstrasseKontakte[1], 1);
    EXPECT_EQ(route->FahrstrasseKontakte[5], 6);
    a->HaltestelleRichtung = route->FahrstrasseRichtung;
    b->HaltestelleZuge.push_back(zug);
    a->HaltestelleElement->ZugZuweisen(zug);
    plan.SetContactState(1, 1);
    f.fenster->diagnose().SimulationEinschalten();
    FahrstrassenStellwerk& stellwerk = f.fenster->zugsteuerung().stellwerk();
    ASSERT_EQ(stellwerk.FahrstrasseCheck(*route), QStringList());
    ASSERT_TRUE(stellwerk.FahrstrasseStarten(*route, *route->ZugDatenListe.front()));
    for (int t = 0; t < 120 && b->HaltestelleElement->Zug != zug; ++t) {
        f.scheduler.advance(500);
    }
    EXPECT_EQ(b->HaltestelleElement->Zug, zug) << "booked into B";
    EXPECT_EQ(zug->ZugHaltestelleID, b->HaltestelleID);
    EXPECT_EQ(a->HaltestelleElement->Zug, nullptr);
    EXPECT_EQ(route->FahrstrasseStatus, FahrstrassenZustand::Frei);
    EXPECT_EQ(plan.Zelle(9, 5)->Stellung, 0) << "the straight way was set";
}
