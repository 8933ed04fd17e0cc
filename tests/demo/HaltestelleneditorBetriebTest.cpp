// The station window end to end on the simulated demo layout: a route deleted in the window and
// taken over again from the search, and a route built by hand over the same way, each run by
// the train standing at its start, with no finding (no derailment, no turnout switched under a
// train, the train inside its target when the route is freed).
#include "DemoBetrieb.h"
#include "common/RecordingReceiver.h"
#include "operation/FahrstrasseManuel.h"
#include "operation/FahrstrassenStellwerk.h"
#include "operation/Haltestellen.h"

#include <gtest/gtest.h>

namespace {

struct EditorBetrieb : DemoBetrieb {
    THaltestellen& h = fenster->haltestellen();
    FahrstrassenStellwerk& stellwerk() { return steuerung().stellwerk(); }

    // A demo route whose start station holds a train with a block on it and that may run now.
    TFahrstrasse* fahrbereit()
    {
        for (TFahrstrasse* r : routen) {
            const THaltestelle* start = d().HaltestelleVonId(r->StartHaltestelleID);
            TZug* zug = start != nullptr && start->HaltestelleElement != nullptr ? start->HaltestelleElement->Zug : nullptr;
            if (zug != nullptr && FahrstrassenStellwerk::ZugDatenFur(*r, *zug) != nullptr
                && stellwerk().FahrstrasseCheck(*r).isEmpty()) {
                return r;
            }
        }
        return nullptr;
    }
    // The way of a route: each element's cell and the position the route sets.
    static QStringList weg(const TFahrstrasse& r)
    {
        QStringList l;
        for (const FahrstrasseElement& e : r.FahrstrasseElemente) {
            l << QStringLiteral("%1/%2=%3").arg(e.Spalte).arg(e.Zeile).arg(e.StellungSetzen);
        }
        return l;
    }
    // The new route takes the driving data the user had on the old one (braking before the
    // target), then runs with the train standing at its start until it is freed; true when the
    // simulated train then stands inside the route's target station.
    bool fahren(TFahrstrasse& neu, const TZugDaten& alt)
    {
        routen.push_back(&neu);
        TZugDaten* block = FahrstrassenStellwerk::ZugDatenFur(neu, *alt.ZugDatenZug);
        if (block == nullptr) {
            return false;
        }
        const QString name = block->Name;
        *block = alt;
        block->Name = name;
        if (!stellwerk().FahrstrasseCheck(neu).isEmpty() || !stellwerk().FahrstrasseStarten(neu, *block)) {
            return false;
        }
        const bool gefahren = laufenBis([&] { return neu.FahrstrasseStatus != FahrstrassenZustand::Frei; }, 5000)
                              && laufenBis([&] { return neu.FahrstrasseStatus == FahrstrassenZustand::Frei; }, 240000);
        const auto t = simZug(*alt.ZugDatenZug);
        const THaltestelle* ziel = t ? stationUm(*t) : nullptr;
        return gefahren && ziel != nullptr && ziel->HaltestelleID == neu.ZielHaltestelleID;
    }
    void vergessen(const TFahrstrasse* r) { std::erase(routen, r); }
};

} // namespace

TEST(HaltestelleneditorBetrieb, DeletedRouteTakenOverAgainFromTheSearchRuns)
{
    EditorBetrieb b;
    ASSERT_TRUE(b.befunde.isEmpty()) << b.befunde.join('\n').toStdString();
    ASSERT_TRUE(b.oeffnenUndEinschalten());
    TFahrstrasse* alt = b.fahrbereit();
    ASSERT_NE(alt, nullptr);
    const int station = alt->StartHaltestelleID;
    const QStringList weg = EditorBetrieb::weg(*alt);
    const TZug* zug = b.d().HaltestelleVonId(station)->HaltestelleElement->Zug;
    const TZugDaten block = *FahrstrassenStellwerk::ZugDatenFur(*alt, *zug);

    b.h.HaltestellenBaumFullen();
    b.h.Waehlen(station, alt->FahrstrasseID);
    b.vergessen(alt);
    ASSERT_TRUE(b.h.FahrstrasseLoeschen());
    b.h.Waehlen(station, std::nullopt);
    b.h.NeueFahrstrassenErstellen();
    const THaltestelle& gefunden = b.d().DummyNeueFahrstrasseHaltestelle;
    int index = -1;
    for (int i = 0; i < b.h.NeueListe().size(); ++i) {
        b.h.NeueWaehlen(i);
        for (const auto& f : gefunden.HaltestelleFahrstrassen) {
            if (f->FahrstrasseName == b.h.NeueListe()[i] && EditorBetrieb::weg(*f) == weg) {
                index = i;
            }
        }
    }
    ASSERT_GE(index, 0) << "the search finds the deleted route's way again";
    b.h.NeueWaehlen(index);
    ASSERT_TRUE(b.h.Uebernehmen());
    b.h.Abbrechen();
    TFahrstrasse& neu = *b.d().HaltestelleVonId(station)->HaltestelleFahrstrassen.back();
    ASSERT_EQ(EditorBetrieb::weg(neu), weg);

    ASSERT_TRUE(b.fahren(neu, block));
    EXPECT_TRUE(b.befunde.isEmpty()) << b.befunde.join('\n').toStdString();
    EXPECT_EQ(b.laeufe[&neu].freigegeben, 1);
}

TEST(HaltestelleneditorBetrieb, RouteBuiltByHandRuns)
{
    EditorBetrieb b;
    ASSERT_TRUE(b.oeffnenUndEinschalten());
    const TFahrstrasse* vorbild = b.fahrbereit();
    ASSERT_NE(vorbild, nullptr);
    const TZug* zug = b.d().HaltestelleVonId(vorbild->StartHaltestelleID)->HaltestelleElement->Zug;
    const TZugDaten block = *FahrstrassenStellwerk::ZugDatenFur(*vorbild, *zug);
    RecordingReceiver gesendet;
    b.bus.attach(&gesendet);

    // The way of the demo route, clicked on the plan: a turnout entered at its tip is first
    // shown the way the route goes.
    b.h.HaltestellenBaumFullen();
    b.h.ManuellErstellen();
    TFahrstrasseManuel& m = b.fenster->fahrstrasseManuel();
    TGleisbildBetrieb& betrieb = b.haupt().betrieb();
    for (const FahrstrasseElement& fe : vorbild->FahrstrasseElemente) {
        TGleisBildElement* e = b.fenster->gleisbild().Zelle(fe.Spalte, fe.Zeile);
        ASSERT_NE(e, nullptr);
        if (!m.Elemente().empty()) {
            ASSERT_TRUE(m.Kandidaten().contains(e->Name)) << e->Name.toStdString();
        }
        const int kind = e->GleisBildNr;
        if (((kind >= 62 && kind <= 77) || kind == 55 || kind == 56 || kind == 82 || kind == 83)
            && e->Stellung != fe.StellungSetzen) {
            betrieb.ElementKlick(*e, Qt::LeftButton, {});
        }
        betrieb.ElementKlick(*e, Qt::RightButton, {});
    }
    ASSERT_EQ(m.stand(), TFahrstrasseManuel::Stand::Fertig);
    const int id = m.Erstellen();
    ASSERT_NE(id, 0);
    TFahrstrasse& neu = *b.d().HaltestelleVonId(vorbild->StartHaltestelleID)->FahrstrasseVonId(id);
    EXPECT_EQ(EditorBetrieb::weg(neu), EditorBetrieb::weg(*vorbild));
    EXPECT_EQ(neu.FahrstrasseRichtung, vorbild->FahrstrasseRichtung);
    EXPECT_EQ(neu.FahrstrasseRichtungZiel, vorbild->FahrstrasseRichtungZiel);
    b.laufen(1000);
    b.bus.detach(&gesendet);
    EXPECT_FALSE(gesendet.saw(Msg::WM_MAG)) << "building switched nothing on the layout";

    ASSERT_TRUE(b.fahren(neu, block));
    EXPECT_TRUE(b.befunde.isEmpty()) << b.befunde.join('\n').toStdString();
    EXPECT_EQ(b.laeufe[&neu].freigegeben, 1);
}
