// Keeping trains apart: a route owns every element it passes over; a route that cannot finish is
// refused before anything is reserved and a failure after the reservation takes everything back;
// every way a route ends gives its stations back; a turnout of a route does not switch by a
// click; a train whose next contact does not come is stopped; a lost link stops the trains of
// running routes when it is back.
#include "operation/FahrbetriebFixture.h"

#include "vehicles/LogBuch.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stations and routes built for one case: every station's display lies on its own stretch of
// row 5, 7 or 9; routes are lists of elements as the route search would give them.
struct Netz : Fahrbetrieb {
    int naechstesX = 2;

    // A station with its display (exit signals at both ends) and contact `kontakt`.
    THaltestelle* station(const QString& name, int x, int y, int kontakt)
    {
        THaltestelle* s = stationNeu(name);
        anzeige(x, y, s->HaltestelleID, kontakt);
        return s;
    }
    // A route from `start` to `ziel` over `elemente` (displays included), in direction 1;
    // every train may go to the target.
    TFahrstrasse& strecke(THaltestelle& start, THaltestelle& ziel, const std::vector<TGleisBildElement*>& elemente)
    {
        std::vector<std::pair<TGleisBildElement*, int>> liste;
        for (TGleisBildElement* g : elemente) {
            liste.emplace_back(g, 0);
        }
        for (const auto& zug : d().ZugListe) {
            if (std::find(ziel.HaltestelleZuge.begin(), ziel.HaltestelleZuge.end(), zug.get()) == ziel.HaltestelleZuge.end()) {
                ziel.HaltestelleZuge.push_back(zug.get());
            }
        }
        return route(start, ziel, liste, 1, 1);
    }
    TGleisBildElement* display(const THaltestelle* s) { return s->HaltestelleElement; }
    bool starten(TFahrstrasse& r)
    {
        THaltestelle* s = d().HaltestelleVonId(r.StartHaltestelleID);
        TZug* zug = s->HaltestelleElement->Zug;
        TZugDaten* daten = zug != nullptr ? FahrstrassenStellwerk::ZugDatenFur(r, *zug) : nullptr;
        return daten != nullptr && stellwerk().FahrstrasseCheck(r).isEmpty() && stellwerk().FahrstrasseStarten(r, *daten);
    }
    // Every element some route owns, by name.
    QStringList reserviert()
    {
        QStringList l;
        for (const auto& g : bild().Elemente()) {
            if (g->FahrstrasseReserviert.gesetzt()) {
                l << g->Name;
            }
        }
        return l;
    }
    QStringList markiert()
    {
        QStringList l;
        for (const auto& g : bild().Elemente()) {
            if (g->InFahrstrasse) {
                l << g->Name;
            }
        }
        return l;
    }
    QStringList logbuchZeilen()
    {
        QStringList l;
        for (const TLogBuch::Zeile& z : logbuch().Zeilen()) {
            l << QString::number(z.kind) + u' ' + z.text;
        }
        return l;
    }
};

// Two routes that would bring two trains into one place, the second checked while the first is
// set: the check names an element the first owns. Freed, the second may run.
struct KonfliktFall {
    const char* name;
    // Builds the plan; returns the two routes and the element the second must be refused for.
    std::function<std::tuple<TFahrstrasse*, TFahrstrasse*, TGleisBildElement*>(Netz&)> bauen;
};

std::vector<KonfliktFall> konfliktFaelle()
{
    return {
        {"two routes crossing inside one double slip",
            [](Netz& n) {
                TZug* z1 = n.zugNeu("Lok1", 3, "1002");
                TZug* z2 = n.zugNeu("Lok2", 4, "1003");
                THaltestelle* a = n.station("A", 2, 5, 1);
                THaltestelle* b = n.station("B", 20, 5, 2);
                THaltestelle* c = n.station("C", 2, 9, 3);
                THaltestelle* d = n.station("D", 20, 9, 4);
                TGleisBildElement* w = n.add(56, 12, 7, 20, 0);
                TGleisBildElement* g1 = n.add(21, 11, 5);
                TGleisBildElement* g2 = n.add(21, 13, 5);
                TGleisBildElement* g3 = n.add(21, 11, 9);
                TGleisBildElement* g4 = n.add(21, 13, 9);
                n.planFertig();
                TFahrstrasse& ab = n.strecke(*a, *b, {n.display(a), g1, w, g2, n.display(b)});
                TFahrstrasse& cd = n.strecke(*c, *d, {n.display(c), g3, w, g4, n.display(d)});
                n.abstellen(*a, *z1);
                n.abstellen(*c, *z2);
                return std::make_tuple(&ab, &cd, w);
            }},
        {"head-on on the single track between two stations passed through",
            [](Netz& n) {
                TZug* z1 = n.zugNeu("Lok1", 3, "1002");
                TZug* z2 = n.zugNeu("Lok2", 4, "1003");
                THaltestelle* a = n.station("A", 2, 5, 1);
                TGleisBildElement* t1 = n.add(21, 8, 5, 0, 2);
                THaltestelle* b = n.station("B", 9, 5, 3);
                TGleisBildElement* t2 = n.add(21, 15, 5, 0, 4);
                TGleisBildElement* t3 = n.add(21, 16, 5, 0, 5);
                THaltestelle* d = n.station("D", 17, 5, 6);
                TGleisBildElement* t4 = n.add(21, 23, 5, 0, 7);
                THaltestelle* e = n.station("E", 24, 5, 8);
                n.planFertig();
                TFahrstrasse& ad = n.strecke(*a, *d, {n.display(a), t1, n.display(b), t2, t3, n.display(d)});
                TFahrstrasse& eb = n.strecke(*e, *b, {n.display(e), t4, n.display(d), t3, t2, n.display(b)});
                n.abstellen(*a, *z1);
                n.abstellen(*e, *z2);
                return std::make_tuple(&ad, &eb, t3);
            }},
        {"two routes entering one track from opposite sides",
            [](Netz& n) {
                TZug* z1 = n.zugNeu("Lok1", 3, "1002");
                TZug* z2 = n.zugNeu("Lok2", 4, "1003");
                THaltestelle* a = n.station("A", 2, 5, 1);
                TGleisBildElement* t1 = n.add(21, 8, 5, 0, 2);
                THaltestelle* m = n.station("M", 9, 5, 3);
                TGleisBildElement* t2 = n.add(21, 15, 5, 0, 4);
                THaltestelle* c = n.station("C", 16, 5, 5);
                n.planFertig();
                TFahrstrasse& am = n.strecke(*a, *m, {n.display(a), t1, n.display(m)});
                TFahrstrasse& cm = n.strecke(*c, *m, {n.display(c), t2, n.display(m)});
                n.abstellen(*a, *z1);
                n.abstellen(*c, *z2);
                return std::make_tuple(&am, &cm, n.display(m));
            }},
    };
}

TEST(Reservierung, ConflictingRoutesAreRefusedUntilTheFirstIsFreed)
{
    for (const KonfliktFall& fall : konfliktFaelle()) {
        SCOPED_TRACE(fall.name);
        Netz n;
        auto [erste, zweite, geteilt] = fall.bauen(n);
        ASSERT_TRUE(n.stellwerk().FahrstrasseCheck(*zweite).isEmpty()) << "on its own the second route is free";
        ASSERT_TRUE(n.starten(*erste));
        const QString grund = QStringLiteral("Min 1 Element in andere Fahrstrasse ") + geteilt->Name;
        EXPECT_TRUE(n.stellwerk().FahrstrasseCheck(*zweite).contains(grund)) << n.stellwerk().FahrstrasseCheck(*zweite).join(u'|').toStdString();
        EXPECT_FALSE(n.stellwerk().FahrstrasseReservieren(*zweite)) << "never owned twice";
        EXPECT_EQ(geteilt->FahrstrasseReserviert.FahrstrasseID, erste->FahrstrasseID);
        EXPECT_EQ(zweite->FahrstrasseStatus, FahrstrassenZustand::Frei);

        n.stellwerk().FahrstrasseLoeschen(*erste);
        EXPECT_TRUE(n.reserviert().isEmpty());
        ASSERT_TRUE(n.starten(*zweite)) << "allowed once the first is freed";
        EXPECT_TRUE(n.stellwerk().FahrstrasseCheck(*erste).contains(grund));
        // The route itself is never in its own way.
        EXPECT_FALSE(n.stellwerk().FahrstrasseCheck(*zweite).join(u'|').contains(QStringLiteral("Min 1")));
    }
}

// What must hold when a route was refused or taken back: nothing owned or marked, both stations
// as before, the train waiting.
void NichtsVonDerRoute(Strecke& s, const QStringList& fremd = {})
{
    QStringList reserviert;
    for (const auto& g : s.bild().Elemente()) {
        if (g->FahrstrasseReserviert.gesetzt()) {
            reserviert << g->Name;
        }
        EXPECT_FALSE(g->InFahrstrasse) << g->Name.toStdString();
    }
    EXPECT_EQ(reserviert, fremd);
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Frei);
    EXPECT_EQ(s.a->HaltestelleStatus, HaltestellenBetrieb::Ruhe);
    EXPECT_EQ(s.b->HaltestelleStatus, HaltestellenBetrieb::Ruhe);
    EXPECT_FALSE(s.b->HaltestelleBelegt);
    EXPECT_EQ(s.a->AktiveFahrstrasse, nullptr);
    EXPECT_EQ(s.zug->ZugStatus, ZugZustand::Keiner);
    EXPECT_FALSE(s.zug->ZugAktiv);
    EXPECT_EQ(s.b->HaltestelleElement->ImageLinks.Hint, "Signal");
    EXPECT_TRUE(s.b->HaltestelleElement->ErwarteterZug.isEmpty());
    EXPECT_TRUE(s.a->HaltestelleElement->ImageLinks.enabled);
    EXPECT_EQ(s.befehleInQueues(*s.ab), 0);
    EXPECT_TRUE(s.zeiten.liste(Msg::WM_LOKSPEED).isEmpty());
}

struct RueckFall {
    const char* name;
    std::function<void(Strecke&)> vorbereiten;
    const char* grund; // the check's reason; nullptr: the check passes and a later step fails
    QStringList fremd; // elements another route owns
};

TEST(Reservierung, ARouteThatCannotFinishIsRefusedAndAFailureTakesEverythingBack)
{
    const RueckFall faelle[] = {
        {"the target station was deleted", [](Strecke& s) { s.ab->ZielHaltestelleID = 999; }, "Ziel Haltestelle gelöscht", {}},
        {"the target contact is the start contact", [](Strecke& s) { s.daten().ZugDatenZielkontakt = 1; },
            "Fahrstrasse hat keinen Ziel Kontakt", {}},
        {"no contact but the start contact",
            [](Strecke& s) {
                s.ab->FahrstrasseKontakte.fill(0);
                s.ab->FahrstrasseKontakte[1] = 1;
            },
            "Fahrstrasse hat keinen Ziel Kontakt", {}},
        {"another route took an element after the check",
            [](Strecke& s) { s.weiche2->FahrstrasseReserviert = {77, 1}; }, "Min 1 Element in andere Fahrstrasse Element_Weiche_062_0013_0005",
            {"Element_Weiche_062_0013_0005"}},
        {"the block's train does not stand in the start station",
            [](Strecke& s) { s.daten().ZugDatenZug = s.zugNeu("Lok2", 4, "1003"); }, nullptr, {}},
    };
    for (const RueckFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Strecke s;
        fall.vorbereiten(s);
        const QStringList gruende = s.stellwerk().FahrstrasseCheck(*s.ab);
        if (fall.grund != nullptr) {
            EXPECT_TRUE(gruende.contains(QString::fromUtf8(fall.grund))) << gruende.join(u'|').toStdString();
        }
        // Started anyway (a caller that skipped the check, or the state changed after it).
        EXPECT_FALSE(s.stellwerk().FahrstrasseStarten(*s.ab, s.daten()));
        s.scheduler.advance(5000);
        NichtsVonDerRoute(s, fall.fremd);
    }

    // Reserved by a drive-to selection; the train is taken off the display before its exit
    // signal is clicked: setting fails and the reservation is taken back.
    Strecke s;
    ASSERT_TRUE(s.stellwerk().FahrzielAnfahren(*s.a->HaltestelleElement, s.zug, *s.b->HaltestelleElement));
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Reserviert);
    EXPECT_FALSE(s.reserviertVon(*s.ab).isEmpty());
    s.a->HaltestelleElement->Zug = nullptr;
    EXPECT_FALSE(s.stellwerk().FahrstrasseSetzen(*s.ab, false));
    s.scheduler.advance(5000);
    NichtsVonDerRoute(s);
}

// Every way a route ends gives both stations back: afterwards another route into the target may
// be checked free and nothing is owned any more.
struct EndeFall {
    const char* name;
    std::function<void(Strecke&)> beenden;
};

TEST(Reservierung, EveryEndOfARouteReleasesItsStations)
{
    const EndeFall faelle[] = {
        {"the train arrives and its wait ends",
            [](Strecke& s) {
                s.scheduler.advance(1200);
                s.bild().SetContactState(6, 1);
                s.scheduler.advance(3000); // stop, arrival, release
                EXPECT_EQ(s.b->HaltestelleElement->Zug, s.zug);
                EXPECT_EQ(s.b->HaltestelleStatus, HaltestellenBetrieb::Ankunft) << "the train waits in B";
                s.scheduler.advance(s.b->HaltestelleWarteZeit + 2000);
            }},
        {"the reservation is given up",
            [](Strecke& s) {
                s.stellwerk().FahrstrasseLoeschen(*s.ab);
                s.zeiten.eintraege.clear();
                ASSERT_TRUE(s.stellwerk().FahrzielAnfahren(*s.a->HaltestelleElement, s.zug, *s.b->HaltestelleElement));
                s.stellwerk().FahrstrasseFreigeben(*s.ab);
            }},
        {"the running route is cancelled", [](Strecke& s) { s.stellwerk().FahrstrasseLoeschen(*s.ab); }},
        {"all routes are cancelled",
            [](Strecke& s) {
                s.dialogs.yesNoAnswers.push_back(true);
                s.haupt().AlleFahrstrassenLoeschen();
            }},
        {"the watchdog stopped the train and the user cancels the route",
            [](Strecke& s) {
                s.scheduler.advance(600 + 1000 * s.programm->settings.FahrstrasseZeitlimit);
                EXPECT_TRUE(s.ab->FahrstrasseAngehalten);
                s.stellwerk().FahrstrasseLoeschen(*s.ab);
            }},
    };
    for (const EndeFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Strecke s;
        s.programm->settings.FahrstrasseZeitlimit = 10;
        ASSERT_TRUE(s.starten());
        s.scheduler.advance(600);
        fall.beenden(s);
        s.scheduler.advance(1000);
        EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Frei);
        EXPECT_TRUE(s.reserviertVon(*s.ab).isEmpty());
        EXPECT_FALSE(s.weiche1->InFahrstrasse);
        EXPECT_EQ(s.a->HaltestelleStatus, HaltestellenBetrieb::Ruhe);
        EXPECT_EQ(s.b->HaltestelleStatus, HaltestellenBetrieb::Ruhe);
        EXPECT_FALSE(s.a->HaltestelleElement->ZugAngehalten);
        EXPECT_FALSE(s.ab->FahrstrasseAngehalten);
        EXPECT_EQ(s.befehleInQueues(*s.ab), 0);
        // Another route into B is not refused for B's sake.
        TFahrstrasse& zweite = s.kopie(*s.ab);
        const QString liste = s.stellwerk().FahrstrasseCheck(zweite).join(u'|');
        EXPECT_FALSE(liste.contains(QStringLiteral("ist schon Ziel"))) << liste.toStdString();
        EXPECT_FALSE(liste.contains(QStringLiteral("Min 1"))) << liste.toStdString();
    }
}

TEST(Reservierung, AClickDoesNotSwitchWhatARouteOwns)
{
    Strecke s;
    s.haupt().GleisbildModus = BildModus::Betrieb;
    ASSERT_TRUE(s.starten());
    s.scheduler.advance(600);
    s.zeiten.eintraege.clear();
    for (TGleisBildElement* e : {s.weiche1, s.weiche2, s.signal}) {
        const int vorher = e->Stellung;
        s.haupt().betrieb().ElementKlick(*e, Qt::LeftButton, Qt::NoModifier);
        EXPECT_EQ(e->Stellung, vorher) << e->Name.toStdString();
    }
    EXPECT_TRUE(s.zeiten.liste(Msg::WM_MAG).isEmpty());
    EXPECT_EQ(s.haupt().statusPanel(TTrassolin::StatusFeld::Meldung), "Weiche gehört zu Fahrstrasse A_B");
    // A right click still opens the direction-swap panel.
    s.haupt().betrieb().ElementKlick(*s.weiche1, Qt::RightButton, Qt::NoModifier);
    EXPECT_TRUE(s.haupt().betrieb().Umkehr.sichtbar);

    // Freed, the turnout switches again.
    s.stellwerk().FahrstrasseLoeschen(*s.ab);
    s.zeiten.eintraege.clear();
    s.haupt().betrieb().ElementKlick(*s.weiche1, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(s.zeiten.liste(Msg::WM_MAG), QStringList({"t=600 5 0"}));
}

// A switching of another route that waits out its delay does not throw a turnout a route took
// meanwhile.
TEST(Reservierung, ADelayedSwitchingLeavesAnElementARouteTookMeanwhile)
{
    Strecke s;
    // Another route's switching at a contact, 2 s delayed, for the second turnout of A_B.
    s.steuerung().AddFahrstrassenBefehl({77, 1, BefehlKlasse::MagnetArtikel, 1, 0, 2000, 9, s.weiche2->MagnetArtNr, ""});
    s.bild().SetContactState(9, 1);
    s.scheduler.advance(500); // the low-priority tick starts its wait
    ASSERT_TRUE(s.starten()); // A_B takes the turnout during the wait
    s.scheduler.advance(600);
    s.zeiten.eintraege.clear();
    s.scheduler.advance(2000);
    EXPECT_TRUE(s.zeiten.liste(Msg::WM_MAG).filter(QStringLiteral(" 6 ")).isEmpty());
    EXPECT_EQ(s.weiche2->Stellung, 0);
    EXPECT_TRUE(s.logbuch().Zeilen().back().text.contains(QStringLiteral("gehört zu einer anderen Fahrstrasse")));
}

// No train runs on blind: when the next contact of a running route does not come within the
// limit, the train stops, the route keeps its elements, and both lines are written.
TEST(Waechter, StopsATrainWhoseNextContactDoesNotCome)
{
    Strecke s;
    s.programm->settings.FahrstrasseZeitlimit = 20;
    s.daten().ZugDatenBremskontakt[0] = 3;
    s.daten().ZugDatenBremstempo[0] = 40;
    s.daten().ZugDatenStartdelay = 1500;
    s.diagnose().Zeigen();
    ASSERT_TRUE(s.starten());
    s.zug->AutomaticAktivSetzen(true);
    s.scheduler.advance(600 + 1500 + 15000);
    s.bild().SetContactState(3, 1); // the braking contact in time: the limit counts anew
    s.scheduler.advance(19999);
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED), QStringList({"t=2100 1002 80", "t=17100 1002 40"}));
    EXPECT_FALSE(s.ab->FahrstrasseAngehalten);
    s.scheduler.advance(1); // the target contact 6 did not come within 20 s
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED), QStringList({"t=2100 1002 80", "t=17100 1002 40", "t=37100 1002 0"}));
    EXPECT_TRUE(s.ab->FahrstrasseAngehalten);
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Befahren) << "the train is somewhere on the route";
    EXPECT_TRUE(s.reserviertVon(*s.ab).contains(s.weiche2->Name));
    EXPECT_TRUE(s.a->HaltestelleElement->ZugAngehalten);
    EXPECT_FALSE(s.zug->ZugAktiv) << "no longer counts against the limit of automatic operation";
    EXPECT_EQ(s.zug->ZugStatus, ZugZustand::Unterwegs) << "not taken for a new route";
    EXPECT_EQ(s.befehleInQueues(*s.ab), 0);
    const QString zeile = QStringLiteral("Zug Lok1: Kontakt 6 nicht erreicht - Zug angehalten");
    EXPECT_EQ(s.logbuch().Zeilen().back().text, zeile);
    EXPECT_EQ(s.logbuch().Zeilen().back().kind, TLogBuch::ArtFehler);
    EXPECT_EQ(s.diagnose().Zeilen().back().text, zeile);
    EXPECT_EQ(s.diagnose().Zeilen().back().art, 0);

    // The contact coming late does nothing: the route is held until the user cancels it.
    s.bild().SetContactState(6, 1);
    s.scheduler.advance(10000);
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED).size(), 3);
    EXPECT_EQ(s.b->HaltestelleElement->Zug, nullptr);
    s.stellwerk().FahrstrasseLoeschen(*s.ab);
    EXPECT_TRUE(s.reserviertVon(*s.ab).isEmpty());
    EXPECT_FALSE(s.a->HaltestelleElement->ZugAngehalten);
}

TEST(Waechter, EndsWithTheTarget)
{
    Strecke s;
    s.programm->settings.FahrstrasseZeitlimit = 10;
    s.daten().ZugDatenZieldelay = 0;
    ASSERT_TRUE(s.starten());
    s.scheduler.advance(5000);
    s.bild().SetContactState(6, 1);
    s.scheduler.advance(60000);
    EXPECT_FALSE(s.ab->FahrstrasseAngehalten);
    EXPECT_EQ(s.b->HaltestelleElement->Zug, s.zug) << "arrived";
    for (const TLogBuch::Zeile& z : s.logbuch().Zeilen()) {
        EXPECT_FALSE(z.text.contains(QStringLiteral("nicht erreicht")));
    }
}

// The link to the command station drops while a train runs a route with automatic operation on.
TEST(VerbindungVerloren, AutomaticStopsAndTheTrainsAreStoppedWhenTheLinkIsBack)
{
    Strecke s;
    TZug* zweiter = s.zugNeu("Lok2", 4, "1003");
    s.zug->ZugInAutomatic = true;
    s.haupt().AutomaticSchalten();
    ASSERT_TRUE(s.starten());
    s.zug->AutomaticAktivSetzen(true);
    s.scheduler.advance(1000);
    ASSERT_EQ(s.zug->ZugSpeed, 80);
    s.bus.broadcast(Msg::WM_GETRENNT, 0, 0);
    EXPECT_FALSE(s.haupt().AutomaticAn);
    EXPECT_EQ(s.ab->FahrstrasseStatus, FahrstrassenZustand::Befahren) << "keeps its reservation";
    EXPECT_TRUE(s.ab->FahrstrasseAngehalten);
    EXPECT_EQ(s.befehleInQueues(*s.ab), 0) << "nothing of the route may start the train again";
    EXPECT_EQ(s.logbuch().Zeilen().back().kind, TLogBuch::ArtFehler);
    EXPECT_TRUE(s.logbuch().Zeilen().back().text.startsWith(QStringLiteral("Verbindung zur Zentrale unterbrochen")));

    // While the link is down contacts change and time passes: nothing is sent for the route. A
    // train standing elsewhere turns at the end of its wait: that command does not reach the
    // station.
    const int richtung = s.zug->ZugRichtung;
    s.zeiten.eintraege.clear();
    s.bild().SetContactState(6, 1);
    s.scheduler.advance(5000);
    zweiter->Wenden();
    EXPECT_TRUE(s.zeiten.liste(Msg::WM_LOKSPEED).isEmpty());
    s.zeiten.eintraege.clear();

    s.bus.broadcast(Msg::WM_VERBINDENFERTIG, 0, 0);
    ASSERT_FALSE(s.zeiten.eintraege.empty());
    // The recorder hears a message after every window, so what the handling sent comes first:
    // speed 0 before the list comparisons that follow a connection.
    EXPECT_EQ(s.zeiten.eintraege.front().message.id, Msg::WM_LOKSPEED) << "speed 0 before anything else";
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED), QStringList({"t=6000 1002 0"}));
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKDIR), QStringList({"t=6000 1003 1"})) << "the turned train's direction again, only that";
    EXPECT_EQ(s.zug->ZugRichtung, richtung);
    EXPECT_EQ(s.dialogs.informations, QStringList({"Verbindung zur Zentrale war unterbrochen. Züge wurden angehalten."}));
    EXPECT_FALSE(s.haupt().AutomaticAn);

    // A second completed connection says nothing more.
    s.bus.broadcast(Msg::WM_VERBINDENFERTIG, 0, 0);
    EXPECT_EQ(s.dialogs.informations.size(), 1);
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED).size(), 1);
}

// After the link came back the panel shows what the station reports, not the speed asked for
// before.
TEST(VerbindungVerloren, SpeedReportsOfTheStationAreShown)
{
    Strecke s;
    s.zug->Set_Speed(50);
    s.bus.broadcast(Msg::WM_LOKSPEED_CHANGE, s.zug->Addr, 30); // the locomotive's address
    EXPECT_EQ(s.zug->ZugSpeed, 30);
    s.zeiten.eintraege.clear();
    s.zug->Set_Speed(50);
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED).size(), 1) << "the station drives 30: 50 is sent again";
    // A stop of the station (a derailment), then the program's own stop: it is sent.
    s.bus.broadcast(Msg::WM_LOKSPEED_CHANGE, s.zug->Addr, 0);
    s.zug->Set_Speed(0);
    EXPECT_EQ(s.zeiten.liste(Msg::WM_LOKSPEED).size(), 2);

    // Direction and functions are reported by the locomotive's object id.
    s.bus.broadcast(Msg::WM_LOKDIR_ECOSID_CHANGE, 1002, 1);
    EXPECT_EQ(s.zug->ZugRichtung, 1);
    s.bus.broadcast(Msg::WM_LOKFUNK_ECOSID_CHANGE, 1002, 3 * 65536 + 1);
    EXPECT_TRUE(s.zug->Funktion[3]);
    s.bus.broadcast(Msg::WM_LOKFUNK_ECOSID_CHANGE, 1002, 3 * 65536);
    EXPECT_FALSE(s.zug->Funktion[3]);
    s.bus.broadcast(Msg::WM_LOKFUNK_ECOSID_CHANGE, 1002, 40 * 65536 + 1); // no such function
}

} // namespace
