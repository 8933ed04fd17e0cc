/*
 * Tests a route search over a track diagram. Each test adds stations A, B and C and a small plan
 * of grid elements to a DiagramFixture, runs NeueFahrstrassenSuchen or FahrstrasseErweiternSuchen
 * from a station, and checks what was collected in a dummy station of BetriebsDaten. Plans are
 * lists of Teil, built from straight runs by gerade and joined by plan. signatur turns each found
 * route into one comparable line. SmallPlans runs a table of cases, each in a fresh fixture; the
 * other tests check route fields, taking a found route into a station, the branch-point limit and
 * extending a route.
 */
#include "diagram/DiagramFixture.h"
#include "operation/BetriebsDaten.h"
#include "operation/FahrstrassenSuche.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// One element of a small plan. `nr` is the station id of a loco display (99..102, the kind
// carrying the variant) and n * 10 + end of a jump mark.
struct Teil {
    // Copied into GleisBildNr by bauen, as x and y are copied into PosX and PosY.
    int kind = 0;
    int x = 0;
    int y = 0;
    // Read only for kinds at or above LokAnzeigeArt and for SprungmarkeArt; ignored for plain
    // track.
    int nr = 0;
};

// Straight track along row `y` from column `von` to `bis`.
std::vector<Teil> gerade(int von, int bis, int y)
{
    std::vector<Teil> teile;
    // Both ends are included, so gerade(15, 18, 5) gives four kind-1 elements at columns 15 to 18;
    // von > bis gives none.
    for (int x = von; x <= bis; ++x) {
        teile.push_back({1, x, y, 0});
    }
    return teile;
}

std::vector<Teil> plan(std::initializer_list<std::vector<Teil>> stuecke)
{
    // Keeps the pieces in the order given, so bauen creates the elements in that order.
    std::vector<Teil> alle;
    for (const auto& s : stuecke) {
        alle.insert(alle.end(), s.begin(), s.end());
    }
    return alle;
}

bool istVerzweigungOderSprung(int kind) { return (kind >= 53 && kind <= 77) || kind == 82 || kind == 83; }

// A found route in one line: name, direction, direction at the target, then every element that
// is neither plain track nor a display as kind@column,row=StellungSetzen.
QString signatur(const TFahrstrasse& f)
{
    // For the first table case this begins "Fahrstrasse_Nach_B_1 d0 z0", and the turnout then adds
    // " 62@19,5=0".
    QString s = f.FahrstrasseName + QStringLiteral(" d%1 z%2").arg(f.FahrstrasseRichtung).arg(f.FahrstrasseRichtungZiel);
    for (const FahrstrasseElement& e : f.FahrstrasseElemente) {
        if (istVerzweigungOderSprung(e.ElementArt)) {
            s += QStringLiteral(" %1@%2,%3=%4").arg(e.ElementArt).arg(e.Spalte).arg(e.Zeile).arg(e.StellungSetzen);
        }
    }
    return s;
}

struct Suche : DiagramFixture {
    BetriebsDaten& d() { return fenster->betriebsdaten(); }

    // Stations A (1), B (2), C (3), then the plan.
    void bauen(const std::vector<Teil>& teile)
    {
        for (const char* name : {"A", "B", "C"}) {
            // The stations are created before the plan, so A, B and C get ids 1, 2 and 3, which
            // the plans' display numbers refer to. A failed ASSERT here returns from bauen only;
            // the calling test goes on.
            ASSERT_NE(d().HaltestelleNeu(QString::fromLatin1(name)), nullptr);
        }
        for (const Teil& t : teile) {
            GridElementDaten g;
            g.GleisBildNr = t.kind;
            g.PosX = t.x;
            g.PosY = t.y;
            if (t.kind >= LokAnzeigeArt) {
                g.HaltestelleNr = t.nr;
            }
            // For example nr 12 gives MagnetArtNr0 = 1 and MagnetArtNr1 = 2, so marks 11 and 12
            // share n = 1 and form a pair.
            if (t.kind == SprungmarkeArt) {
                g.MagnetArtNr0 = t.nr / 10;
                g.MagnetArtNr1 = t.nr % 10;
            }
            ASSERT_NE(bild().CreateGridElement(g), nullptr) << t.kind << " at " << t.x << "," << t.y;
        }
        // Runs once, after every element exists and before any search.
        bild().RebuildGrid();
    }
    std::map<const TGleisBildElement*, int> stellungen()
    {
        // Keyed by element pointer, so two snapshots of the same fixture compare element by
        // element.
        std::map<const TGleisBildElement*, int> s;
        for (const auto& e : bild().Elemente()) {
            s[e.get()] = e->Stellung;
        }
        return s;
    }
    const THaltestelle& station(int id) { return *d().HaltestelleVonId(id); }
    QStringList gefunden(const THaltestelle& hilfe)
    {
        QStringList list;
        // Keeps the order in which the routes are stored in the station.
        for (const auto& f : hilfe.HaltestelleFahrstrassen) {
            list << signatur(*f);
        }
        return list;
    }
};

struct Fall {
    const char* name;
    std::vector<Teil> teile;
    QStringList erwartet; // the routes from A, in the order found
    int walks;            // both directions
};

// A at columns 20..23 of row 5 in every plan; its left neighbour is column 19, its right 24.
const std::vector<Teil> kA = {{99, 20, 5, 1}};

std::vector<Fall> faelle()
{
    // In the first case the turnout 62 at 19,5 leads straight over columns 18..15 to B at 11 and
    // diverging over 18,4 to C at 14,4: straight is found first (=0), then diverging (=1), in 3
    // walks. Displays 101 and 102 block one end of A. Station number 7 does not exist, so only the
    // walk towards it fails.
    return {
        {"fork: straight first, then diverging",
            plan({kA, {{62, 19, 5, 0}}, gerade(15, 18, 5), {{99, 11, 5, 2}}, {{36, 18, 4, 0}, {99, 14, 4, 3}}}),
            {"Fahrstrasse_Nach_B_1 d0 z0 62@19,5=0", "Fahrstrasse_Nach_C_1 d0 z0 62@19,5=1"}, 3},
        {"buffer stop", plan({kA, gerade(17, 19, 5), {{23, 16, 5, 0}}}), {}, 2},
        {"crossing: the same way twice, numbered",
            plan({kA, {{60, 19, 5, 0}}, gerade(18, 18, 5), {{99, 14, 5, 2}}}),
            {"Fahrstrasse_Nach_B_1 d0 z0 60@19,5=0", "Fahrstrasse_Nach_B_2 d0 z0 60@19,5=0"}, 3},
        {"display variant 2: left end blocked",
            plan({{{101, 20, 5, 1}}, gerade(19, 19, 5), {{99, 15, 5, 2}}, gerade(26, 26, 5), {{99, 27, 5, 3}}}),
            {"Fahrstrasse_Nach_C_1 d1 z1"}, 2},
        {"display variant 3: right end blocked",
            plan({{{102, 20, 5, 1}}, gerade(19, 19, 5), {{99, 15, 5, 2}}, gerade(26, 26, 5), {{99, 27, 5, 3}}}),
            {"Fahrstrasse_Nach_B_1 d0 z0"}, 2},
        {"jump mark: on at the other end",
            plan({kA, {{57, 19, 5, 11}, {57, 40, 10, 12}}, gerade(39, 39, 10), {{99, 35, 10, 2}}}),
            {"Fahrstrasse_Nach_B_1 d0 z0 57@19,5=0 57@40,10=0"}, 2},
        {"jump mark met twice fails",
            plan({kA, {{57, 19, 5, 11}, {57, 40, 10, 12}, {43, 39, 10, 0}, {44, 39, 9, 0}, {46, 40, 9, 0}}}), {}, 2},
        {"jump mark without partner stops", plan({kA, {{57, 19, 5, 31}}}), {}, 2},
        {"display whose station is missing fails that walk only",
            plan({kA, {{62, 19, 5, 0}}, gerade(15, 18, 5), {{99, 11, 5, 7}}, {{36, 18, 4, 0}, {99, 14, 4, 3}}}),
            {"Fahrstrasse_Nach_C_1 d0 z0 62@19,5=1"}, 3},
        {"loop back to the start station",
            plan({kA, {{43, 19, 5, 0}, {44, 19, 4, 0}}, gerade(20, 27, 4), {{46, 28, 4, 0}, {45, 28, 5, 0}},
                gerade(24, 27, 5)}),
            {}, 2},
        {"closed loop reached through a merge",
            plan({kA, {{62, 24, 5, 0}, {1, 25, 5, 0}, {46, 26, 5, 0}, {45, 26, 6, 0}}, gerade(20, 25, 6),
                {{43, 19, 6, 0}, {2, 19, 5, 0}, {44, 19, 4, 0}}, gerade(20, 22, 4), {{36, 23, 4, 0}}}),
            {}, 2},
    };
}

TEST(FahrstrassenSuche, SmallPlans)
{
    for (const Fall& fall : faelle()) {
        // Every failure inside the loop is labelled with the case name.
        SCOPED_TRACE(fall.name);
        // A fresh fixture per case, so no elements or routes carry over between cases.
        Suche s;
        s.bauen(fall.teile);
        // Whatever the diagram shows, the search starts from straight and leaves the diagram
        // showing what it showed.
        for (const auto& e : s.bild().Elemente()) {
            // Turnouts (62) and crossings (60) are set to 1, so the comparison after the search
            // shows that it restores positions the search itself does not start from.
            if (e->GleisBildNr == 62 || e->GleisBildNr == 60) {
                e->Stellung = 1;
            }
        }
        const auto vorher = s.stellungen();
        const SuchStatistik stat = NeueFahrstrassenSuchen(s.bild(), s.d(), s.station(1));
        // Found routes go into the dummy station, not into station A.
        EXPECT_EQ(s.gefunden(s.d().DummyNeueFahrstrasseHaltestelle), fall.erwartet);
        EXPECT_EQ(stat.walks, fall.walks);
        EXPECT_EQ(stat.routes, fall.erwartet.size());
        EXPECT_EQ(s.stellungen(), vorher);
        // The search gives the dummy station the start station's element.
        EXPECT_EQ(s.d().DummyNeueFahrstrasseHaltestelle.HaltestelleElement, s.station(1).HaltestelleElement);
    }
}

TEST(FahrstrassenSuche, FoundRouteCarriesItsElements)
{
    Suche s;
    s.bauen(plan({kA, {{62, 19, 5, 0}}, gerade(15, 18, 5), {{99, 11, 5, 2}}, {{36, 18, 4, 0}, {99, 14, 4, 3}}}));
    NeueFahrstrassenSuchen(s.bild(), s.d(), s.station(1));
    const auto& routen = s.d().DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen;
    ASSERT_EQ(routen.size(), 2u);
    // This local name hides the free function gerade for the rest of the test.
    const TFahrstrasse& gerade = *routen[0];
    EXPECT_EQ(gerade.StartHaltestelleID, 1);
    EXPECT_EQ(gerade.ZielHaltestelleID, 2);
    // Found routes are numbered from 0 in the order found.
    EXPECT_EQ(gerade.FahrstrasseID, 0);
    EXPECT_EQ(routen[1]->FahrstrasseID, 1);
    EXPECT_EQ(gerade.FahrstrasseAnzeigeName, gerade.FahrstrasseName);
    // A, turnout, four tracks, B.
    ASSERT_EQ(gerade.FahrstrasseElemente.size(), 7u);
    EXPECT_EQ(gerade.FahrstrasseElemente.front().ElementArt, LokAnzeigeArt);
    EXPECT_EQ(gerade.FahrstrasseElemente.back().HaltestelleNr, 2);
    for (const FahrstrasseElement& e : gerade.FahrstrasseElemente) {
        // Every element of a found route carries Stellung 99 and is marked valid.
        EXPECT_EQ(e.Stellung, 99);
        EXPECT_TRUE(e.Gueltig);
    }
    ASSERT_EQ(gerade.FahrstrasseWeichenListe.size(), 1u);
    EXPECT_EQ(gerade.FahrstrasseWeichenListe[0].ElementArt, 62);
    EXPECT_EQ(routen[1]->FahrstrasseWeichenListe[0].StellungSetzen, 1);
    // No contacts are set in this plan, so the last contact is 0.
    EXPECT_EQ(gerade.LetzterKontakt(), 0);

    // A second search frees the routes of the first.
    NeueFahrstrassenSuchen(s.bild(), s.d(), s.station(2));
    for (const auto& f : s.d().DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen) {
        EXPECT_EQ(f->StartHaltestelleID, 2);
    }
}

// Twenty-one turnouts in a row from A towards B; the diverging leg of the last one leads to C.
// Only the first twenty are branch points, so C is never tried.
TEST(FahrstrassenSuche, FoundRouteTakenIntoTheStation)
{
    Suche s;
    // A - contact 4 - turnout (contact 5) - B on row 5; the diverging leg leads to C on row 4.
    s.bauen(plan({kA, {{62, 19, 5, 0}}, gerade(15, 18, 5), {{99, 11, 5, 2}}, {{36, 18, 4, 0}, {99, 14, 4, 3}}}));
    // Contacts: A = 1, turnout = 5, tracks at 18 and 17 both = 4, B = 2, and 0 at columns 16 and
    // 15. The check below expects 1, 5, 4, 2, 0, so the repeated 4 and the zeros appear once and
    // not at all.
    s.bild().Zelle(20, 5)->GleisKontaktNr = 1;
    s.bild().Zelle(19, 5)->GleisKontaktNr = 5;
    s.bild().Zelle(18, 5)->GleisKontaktNr = 4;
    s.bild().Zelle(17, 5)->GleisKontaktNr = 4;
    s.bild().Zelle(11, 5)->GleisKontaktNr = 2;
    // Two trains with MaxSpeed 90; each is expected to get its own driving data in the adopted
    // route.
    for (const int nr : {12, 13}) {
        auto zug = std::make_unique<TZug>();
        zug->ZugDatanbankNr = nr;
        zug->MaxSpeed = 90;
        s.d().ZugListe.push_back(std::move(zug));
    }
    THaltestelle& a = *s.d().HaltestelleVonId(1);
    // An existing route with id 4, so the adopted routes are expected to get ids 5 and 6.
    s.d().FahrstrasseNeu(a, 4, QStringLiteral("Alt"));
    NeueFahrstrassenSuchen(s.bild(), s.d(), a);
    const TFahrstrasse& gefunden = *s.d().DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen[0];

    const TFahrstrasse* r = s.d().FahrstrasseUebernehmen(a, gefunden);
    // The same found route is adopted twice; the second copy is expected under the name "..._B_11"
    // and with its own id.
    const TFahrstrasse* zweimal = s.d().FahrstrasseUebernehmen(a, gefunden);
    ASSERT_EQ(a.HaltestelleFahrstrassen.size(), 3u);
    EXPECT_EQ(a.HaltestelleFahrstrassen[1].get(), r);
    EXPECT_EQ(r->FahrstrasseID, 5) << "the highest id + 1";
    EXPECT_EQ(zweimal->FahrstrasseID, 6);
    EXPECT_EQ(r->FahrstrasseName, "Fahrstrasse_Nach_B_1");
    EXPECT_EQ(zweimal->FahrstrasseName, "Fahrstrasse_Nach_B_11");
    EXPECT_EQ(zweimal->FahrstrasseAnzeigeName, zweimal->FahrstrasseName);
    EXPECT_EQ(r->StartHaltestelleID, 1);
    EXPECT_EQ(r->ZielHaltestelleID, 2);
    EXPECT_EQ(r->FahrstrasseRichtung, 0);
    EXPECT_EQ(r->FahrstrasseRichtungZiel, 0);
    EXPECT_EQ(r->FahrstrasseElemente.size(), gefunden.FahrstrasseElemente.size());
    ASSERT_EQ(r->FahrstrasseWeichenListe.size(), 1u);
    EXPECT_EQ(r->FahrstrasseWeichenListe[0].Spalte, 19);
    // Contacts in travel order, each once, zeros left out.
    EXPECT_EQ(std::vector<int>(r->FahrstrasseKontakte.begin() + 1, r->FahrstrasseKontakte.begin() + 6),
              std::vector<int>({1, 5, 4, 2, 0}));
    ASSERT_EQ(r->ZugDatenListe.size(), 2u);
    const TZugDaten& daten = *r->ZugDatenListe[1];
    // The second entry belongs to train 13. Its start contact is the first one of the route (1),
    // its target contact is the last non-zero one (2), and its start tempo is the train's
    // MaxSpeed.
    EXPECT_EQ(daten.Name, "Zugdaten_Fahrstrasse_Nach_B_1_13");
    EXPECT_EQ(daten.ZugDatenStartkontakt, 1);
    EXPECT_EQ(daten.ZugDatenZielkontakt, 2);
    EXPECT_EQ(daten.ZugDatenStarttempo, 90);
}

TEST(FahrstrassenSuche, TwentyOneBranchPointsRecordTwenty)
{
    // A at 61, B at 36 and C at 35,4, with the element at 39,4 beside column 40; the turnouts fill
    // columns 40..60, so the one at 40 is the farthest from A.
    std::vector<Teil> teile = {{99, 61, 5, 1}, {99, 36, 5, 2}, {36, 39, 4, 0}, {99, 35, 4, 3}};
    for (int x = 40; x <= 60; ++x) {
        teile.push_back({62, x, 5, 0});
    }
    Suche s;
    s.bauen(teile);
    const SuchStatistik stat = NeueFahrstrassenSuchen(s.bild(), s.d(), s.station(1));
    const auto& routen = s.d().DummyNeueFahrstrasseHaltestelle.HaltestelleFahrstrassen;
    ASSERT_EQ(routen.size(), 1u);
    EXPECT_EQ(routen[0]->ZielHaltestelleID, 2);
    // The expected count is built from VerzweigungenMax and follows that constant.
    EXPECT_EQ(stat.walks, 1 + VerzweigungenMax + 1);

    // With one turnout less every diverging leg is tried, the last one reaching C.
    Suche kurz;
    teile.pop_back();
    // The turnout at column 60 becomes plain track, leaving twenty turnouts at columns 40..59.
    teile.push_back({1, 60, 5, 0});
    kurz.bauen(teile);
    NeueFahrstrassenSuchen(kurz.bild(), kurz.d(), kurz.station(1));
    EXPECT_EQ(kurz.gefunden(kurz.d().DummyNeueFahrstrasseHaltestelle).size(), 2);
}

TEST(FahrstrassenSuche, ExtensionGetsContactsAndDrivingData)
{
    Suche s;
    // A - B - C along row 5, with contacts between them.
    s.bauen(plan({{{99, 10, 5, 1}}, gerade(14, 16, 5), {{99, 17, 5, 2}}, gerade(21, 23, 5), {{99, 24, 5, 3}}}));
    s.bild().Zelle(21, 5)->GleisKontaktNr = 7;
    s.bild().Zelle(22, 5)->GleisKontaktNr = 8;
    // Contact 7 comes again after 8; the checks below expect 7, 8, 0, so it is not recorded a
    // second time.
    s.bild().Zelle(23, 5)->GleisKontaktNr = 7;
    auto zug = std::make_unique<TZug>();
    zug->ZugDatanbankNr = 12;
    s.d().ZugListe.push_back(std::move(zug));
    // Only the target is set; the extension search starts from station B.
    TFahrstrasse nachB;
    nachB.ZielHaltestelleID = 2;
    FahrstrasseErweiternSuchen(s.bild(), s.d(), nachB);
    // Extensions are collected in a second dummy station, apart from the new-route dummy.
    const auto& routen = s.d().DummyFahrstrasseWeiterHaltestelle.HaltestelleFahrstrassen;
    ASSERT_EQ(s.gefunden(s.d().DummyFahrstrasseWeiterHaltestelle),
        QStringList({"Fahrstrasse_Nach_A_1 d0 z0", "Fahrstrasse_Nach_C_1 d1 z1"}));
    EXPECT_EQ(routen[0]->LetzterKontakt(), 0);
    const TFahrstrasse& nachC = *routen[1];
    EXPECT_EQ(nachC.FahrstrasseKontakte[1], 7);
    EXPECT_EQ(nachC.FahrstrasseKontakte[2], 8);
    EXPECT_EQ(nachC.FahrstrasseKontakte[3], 0);
    ASSERT_EQ(nachC.ZugDatenListe.size(), 1u);
    // The target contact is the last recorded one, 8.
    EXPECT_EQ(nachC.ZugDatenListe[0]->ZugDatenZielkontakt, 8);
}

} // namespace
