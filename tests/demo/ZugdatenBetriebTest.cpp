// The driving-data window end to end: a braking contact and speed edited through the window on
// one demo route are what the ECoS driver sends, at that contact, when the train runs the route
// on the simulated layout.
#include "DemoBetrieb.h"
#include "operation/ZugdatenEditor.h"

#include <gtest/gtest.h>

TEST(ZugdatenBetrieb, EditedBrakingIsSentAtItsContact)
{
    DemoBetrieb b;
    ASSERT_TRUE(b.befunde.isEmpty()) << b.befunde.join('\n').toStdString();
    ASSERT_TRUE(b.oeffnenUndEinschalten());
    FahrstrassenStellwerk& stellwerk = b.steuerung().stellwerk();
    // A route whose start station holds its train, with a contact between start and target.
    TFahrstrasse* route = nullptr;
    TZugDaten* block = nullptr;
    for (TFahrstrasse* r : b.routen) {
        const THaltestelle* start = b.d().HaltestelleVonId(r->StartHaltestelleID);
        TZug* zug = start != nullptr && start->HaltestelleElement != nullptr ? start->HaltestelleElement->Zug : nullptr;
        TZugDaten* d = zug != nullptr ? FahrstrassenStellwerk::ZugDatenFur(*r, *zug) : nullptr;
        if (d != nullptr && r->KontaktAnzahl() >= 3 && stellwerk.FahrstrasseCheck(*r).isEmpty()) {
            route = r;
            block = d;
            break;
        }
    }
    ASSERT_NE(route, nullptr);
    const int bremsKontakt = route->FahrstrasseKontakte[2];
    const TZug& zug = *block->ZugDatenZug;

    TZugdatenEditor& editor = b.fenster->zugdaten();
    editor.Oeffnen(*route, *block);
    editor.SetzeText(TZugdatenEditor::Feld::Starttempo, "60");
    editor.SetzeText(TZugdatenEditor::Feld::Bremskontakt1, QString::number(bremsKontakt));
    editor.SetzeText(TZugdatenEditor::Feld::Bremstempo1, "45");
    // The demo's own braking before the target moves to the second row, so the train still
    // comes to a stand inside the target station.
    editor.SetzeText(TZugdatenEditor::Feld::Bremskontakt2, QString::number(block->ZugDatenBremskontakt[0]));
    editor.SetzeText(TZugdatenEditor::Feld::Bremstempo2, QString::number(block->ZugDatenBremstempo[0]));
    editor.Schliessen(QPoint(170, 163));
    ASSERT_EQ(block->ZugDatenBremskontakt[0], bremsKontakt);
    ASSERT_NE(block->ZugDatenBremskontakt[1], bremsKontakt);
    ASSERT_TRUE(stellwerk.FahrstrasseStarten(*route, *block));

    // The simulated train's speed, step by step, until the contact and after it.
    bool amKontakt = false;
    QObject::connect(b.sim.get(), &Sim::Simulator::reported, [&](const Sim::LayoutEvent& e) {
        if (e.kind == Sim::LayoutEvent::Kind::Occupied && e.contact == bremsKontakt && e.loco == zug.ECOSID.toInt()) {
            amKontakt = true;
        }
    });
    ASSERT_TRUE(b.laufenBis([&] { return b.simZug(zug) && b.simZug(zug)->speed == 60; }, 10000)) << "the edited start speed";
    ASSERT_TRUE(b.laufenBis([&] { return amKontakt; }, 120000));
    EXPECT_EQ(b.simZug(zug)->speed, 60) << "nothing braked before the contact";
    EXPECT_TRUE(b.laufenBis([&] { return b.simZug(zug)->speed == 45; }, 1000)) << "braking follows its contact";
    EXPECT_TRUE(b.laufenBis([&] { return route->FahrstrasseStatus == FahrstrassenZustand::Frei; }, 120000));
    EXPECT_TRUE(b.befunde.isEmpty()) << b.befunde.join('\n').toStdString();
}
