// The crossing test layout (make-demo's KreuzungProjektSchreiben): routes that cross in a double
// slip and on a flat crossing without sharing a turnout, and routes that run through a halt on
// a single-track line. The project it builds opens in the program with its four trains in
// stations, and its trains run end to end on the simulated layout, judged as the demo is.
#include "DemoBetrieb.h"
#include "operation/Diagnose.h"
#include "vehicles/LogBuch.h"
#include "KreuzungProjekt.h"
#include "diagram/ElementArten.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// "Start>Target" of a route, with "(Halt)" for each station it runs through.
QString Weg(const BetriebsDaten& d, const TFahrstrasse& r)
{
    QString text = d.HaltestelleName(r.StartHaltestelleID) + u'>';
    const auto& e = r.FahrstrasseElemente;
    for (size_t i = 1; i + 1 < e.size(); ++i) {
        if (e[i].ElementTyp == static_cast<int>(ElementKategorie::LokAnzeige)) {
            text += u'(' + d.HaltestelleName(e[i].HaltestelleNr) + u')';
        }
    }
    return text + d.HaltestelleName(r.ZielHaltestelleID);
}

// Whether the route runs through a station without stopping.
bool DurchEinenHalt(const TFahrstrasse& r)
{
    const auto& e = r.FahrstrasseElemente;
    return e.size() > 2 && std::any_of(e.begin() + 1, e.end() - 1, [](const FahrstrasseElement& x) {
               return x.ElementTyp == static_cast<int>(ElementKategorie::LokAnzeige);
           });
}

// Whether the route passes an element of `kategorie`.
bool Ueber(const TFahrstrasse& r, ElementKategorie kategorie)
{
    return std::any_of(r.FahrstrasseElemente.begin(), r.FahrstrasseElemente.end(),
                       [&](const FahrstrasseElement& e) { return e.ElementTyp == static_cast<int>(kategorie); });
}

std::set<QString> Elemente(const TFahrstrasse& r, bool nurWeichen)
{
    std::set<QString> namen;
    for (const FahrstrasseElement& e : r.FahrstrasseElemente) {
        if (!nurWeichen || IstWeiche(e.ElementArt)) {
            namen.insert(e.ElementName);
        }
    }
    return namen;
}

const std::set<QString> kStationen = {"Westheim", "Mitteldorf", "Ostburg", "Nordheim"};

// The layout generated into a program folder, which names it as its project, and opened.
struct KreuzungProgramm : ProgramFixture {
    KreuzungProgramm()
    {
        EXPECT_EQ(KreuzungProjektSchreiben(ordner()), QString());
        QDir().mkpath(path(QStringLiteral("data")));
        QString error;
        EXPECT_TRUE(WriteParameterFile(root.path() + u'/', InstallationParameters{}, KreuzungProjektName, &error))
            << error.toStdString();
        start();
        info().ShowStartWindow();
        info().OpenProject(false);
        scheduler.advance(10000); // the opening sequence's waits
    }
    QString ordner() const { return path(QStringLiteral("Projekte/") + KreuzungProjektName); }
    BetriebsDaten& d() { return fenster->betriebsdaten(); }
    TGleisBild& bild() { return fenster->gleisbild(); }
    const TFahrstrasse* route(const QString& weg)
    {
        for (const auto& s : d().HaltestellenListe) {
            for (const auto& r : s->HaltestelleFahrstrassen) {
                if (Weg(d(), *r) == weg) {
                    return r.get();
                }
            }
        }
        return nullptr;
    }
};

} // namespace

TEST(KreuzungProjekt, OpensWithFourTrainsInStationsAndRoutesThatShareNoTurnoutWhereTheyMeet)
{
    KreuzungProgramm f;
    EXPECT_EQ(f.programm->ProjektName, KreuzungProjektName);
    EXPECT_EQ(f.programm->settings.ZentraleTyp, 8);
    EXPECT_TRUE(f.dialogs.asked.isEmpty()) << f.dialogs.asked.join('\n').toStdString();
    std::set<int> belegt;
    int zuege = 0;
    for (const auto& z : f.d().ZugListe) {
        if (z->ZugGeloescht) {
            continue;
        }
        SCOPED_TRACE(z->ZugName.toStdString());
        ++zuege;
        const THaltestelle* s = f.d().HaltestelleVonId(z->ZugHaltestelleID);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->HaltestelleElement->Zug, z.get());
        EXPECT_TRUE(belegt.insert(s->HaltestelleID).second) << "two trains in " << s->HaltestelleName.toStdString();
        EXPECT_NE(z->ECOSID, "0000");
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TRASSOLIN_SOURCE_DIR "/data/Loks/") + z->ZugBildDatei));
    }
    EXPECT_EQ(zuege, 4);

    // What the route search found, with the routes on through Mitteldorf, in the order automatic
    // operation tries them; every train brakes at the contact before the target.
    QStringList wege;
    for (const auto& s : f.d().HaltestellenListe) {
        for (const auto& r : s->HaltestelleFahrstrassen) {
            wege << Weg(f.d(), *r);
            EXPECT_FALSE(r->FahrstrasseAusblenden) << wege.last().toStdString();
            ASSERT_EQ(r->ZugDatenListe.size(), 4u) << wege.last().toStdString();
            for (const auto& daten : r->ZugDatenListe) {
                EXPECT_EQ(daten->ZugDatenBremskontakt[0], r->FahrstrasseKontakte[static_cast<size_t>(r->KontaktAnzahl() - 1)]);
            }
            // The program's route check: every element is still of the kind the plan has there.
            for (const FahrstrasseElement& e : r->FahrstrasseElemente) {
                const TGleisBildElement* g = f.bild().Zelle(e.Spalte, e.Zeile);
                ASSERT_NE(g, nullptr) << wege.last().toStdString() << " " << e.ElementName.toStdString();
                EXPECT_EQ(g->GleisBildNr, e.ElementArt) << wege.last().toStdString() << " " << e.ElementName.toStdString();
            }
        }
    }
    const QStringList erwartet = {
        "Westheim1>(Mitteldorf1)Ostburg1", "Westheim1>(Mitteldorf1)Ostburg3", "Westheim1>(Mitteldorf1)Ostburg4",
        "Westheim1>Mitteldorf1",           "Westheim2>(Mitteldorf1)Ostburg1", "Westheim2>(Mitteldorf1)Ostburg3",
        "Westheim2>(Mitteldorf1)Ostburg4", "Westheim2>Mitteldorf1",           "Mitteldorf1>Westheim1",
        "Mitteldorf1>Westheim2",           "Mitteldorf1>Ostburg4",            "Mitteldorf1>Ostburg3",
        "Mitteldorf1>Ostburg1",            "Ostburg1>Nordheim1",              "Ostburg1>Mitteldorf1",
        "Ostburg1>(Mitteldorf1)Westheim1", "Ostburg1>(Mitteldorf1)Westheim2", "Ostburg2>Nordheim1",
        "Ostburg3>Mitteldorf1",            "Ostburg3>(Mitteldorf1)Westheim1", "Ostburg3>(Mitteldorf1)Westheim2",
        "Ostburg3>Nordheim1",              "Ostburg4>(Mitteldorf1)Westheim2", "Ostburg4>(Mitteldorf1)Westheim1",
        "Ostburg4>Mitteldorf1",            "Ostburg4>Nordheim1",              "Nordheim1>Ostburg3",
        "Nordheim1>Ostburg4",              "Nordheim1>Ostburg1",              "Nordheim1>Ostburg2",
    };
    EXPECT_EQ(wege, erwartet);

    // Pairs of routes that meet on an element while sharing no turnout: only reserving every
    // element keeps them apart.
    const struct {
        const char* eine;
        const char* andere;
        const char* treffpunkt;
    } paare[] = {
        {"Mitteldorf1>Ostburg3", "Nordheim1>Ostburg4", "Element_KreuzW_056_0046_0016"},        // straight through the slip
        {"Mitteldorf1>Ostburg4", "Nordheim1>Ostburg3", "Element_KreuzW_056_0046_0016"},        // both curves of the slip
        {"Mitteldorf1>Ostburg1", "Nordheim1>Ostburg2", "Element_Kreuzu_060_0050_0014"},        // over the crossing
        {"Ostburg1>Mitteldorf1", "Ostburg2>Nordheim1", "Element_Kreuzu_060_0050_0014"},
        {"Westheim1>(Mitteldorf1)Ostburg3", "Ostburg4>Mitteldorf1", "Element_Gleis_021_0040_0016"}, // head-on
        {"Westheim2>(Mitteldorf1)Ostburg4", "Ostburg4>Mitteldorf1", "Element_LokAnz_100_0026_0016"},
    };
    for (const auto& p : paare) {
        SCOPED_TRACE(std::string(p.eine) + " / " + p.andere);
        const TFahrstrasse* a = f.route(QString::fromLatin1(p.eine));
        const TFahrstrasse* b = f.route(QString::fromLatin1(p.andere));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(Elemente(*a, false).count(QString::fromLatin1(p.treffpunkt)));
        EXPECT_TRUE(Elemente(*b, false).count(QString::fromLatin1(p.treffpunkt)));
        std::set<QString> gemeinsam;
        const std::set<QString> wa = Elemente(*a, true);
        const std::set<QString> wb = Elemente(*b, true);
        std::set_intersection(wa.begin(), wa.end(), wb.begin(), wb.end(), std::inserter(gemeinsam, gemeinsam.end()));
        EXPECT_TRUE(gemeinsam.empty()) << QStringList(gemeinsam.begin(), gemeinsam.end()).join(u',').toStdString();
    }

    // The simulated layout serves every contact and accessory of the plan and puts each train
    // into the display of the station the program has it in.
    QString error;
    const auto szenario = Sim::Scenario::read(f.ordner() + u'/' + KreuzungSzenarioDatei, &error);
    ASSERT_TRUE(szenario.has_value()) << error.toStdString();
    const auto sim = Sim::Simulator::create(*szenario, &error);
    ASSERT_TRUE(sim) << error.toStdString();
    EXPECT_TRUE(sim->model().warnings().isEmpty()) << sim->model().warnings().join(u'\n').toStdString();
    ASSERT_EQ(sim->model().trains().size(), 4u);
    for (const auto& z : f.d().ZugListe) {
        if (!z->ZugGeloescht) {
            const auto t = sim->model().train(z->ECOSID.toInt());
            ASSERT_TRUE(t.has_value()) << z->ZugName.toStdString();
            EXPECT_EQ(t->elements, QStringList{f.d().HaltestelleVonId(z->ZugHaltestelleID)->HaltestelleElement->Name})
                << z->ZugName.toStdString();
        }
    }
}

// Two hours of automatic operation with start delays and start speeds drawn anew for every train
// and route, and trains running faster or slower than the scenario says, judged as the demo is.
// The routes that cross in the slip, on the crossing and head-on through Mitteldorf must have
// run often: they are what the route check has to keep apart.
TEST(KreuzungBetrieb, TwoHoursWithRandomDelaysAndSpeeds)
{
    QTemporaryDir quelle;
    ASSERT_EQ(KreuzungProjektSchreiben(quelle.path()), QString());
    std::mt19937 zufall(20261213);
    const auto zwischen = [&](int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(zufall); };
    DemoBetrieb b({quelle.path(), KreuzungProjektName, KreuzungSzenarioDatei}, [&](Sim::Scenario& s) {
        for (Sim::Placement& p : s.placements) {
            p.scale *= zwischen(90, 110) / 100.0;
        }
    });
    ASSERT_TRUE(b.befunde.isEmpty()) << b.befunde.join(u'\n').toStdString();
    ASSERT_TRUE(b.oeffnenUndEinschalten());
    ASSERT_EQ(b.routen.size(), 30u);
    for (TFahrstrasse* route : b.routen) {
        for (const auto& daten : route->ZugDatenListe) {
            daten->ZugDatenStartdelay = zwischen(1000, 5000);
            daten->ZugDatenStarttempo = zwischen(60, 110);
        }
    }
    b.automatikEin();
    b.laufen(2 * 60 * 60 * 1000);

    int laeufe = 0;
    int durchDieDkw = 0;
    int ueberDieKreuzung = 0;
    int durchMitteldorf = 0;
    for (const auto& [route, l] : b.laeufe) {
        laeufe += l.freigegeben;
        durchDieDkw += Ueber(*route, ElementKategorie::Doppelkreuzweiche) ? l.freigegeben : 0;
        ueberDieKreuzung += Ueber(*route, ElementKategorie::Kreuzung) ? l.freigegeben : 0;
        durchMitteldorf += DurchEinenHalt(*route) ? l.freigegeben : 0;
    }
    const std::string zaehlung = QStringLiteral("%1 runs, %2 through the slip, %3 over the crossing, %4 through Mitteldorf\n")
                                     .arg(laeufe)
                                     .arg(durchDieDkw)
                                     .arg(ueberDieKreuzung)
                                     .arg(durchMitteldorf)
                                     .toStdString();
    ASSERT_TRUE(b.automatikAusUndAnkommen(3 * 60 * 1000))
        << zaehlung << b.sim->execute(QStringLiteral("status")).toStdString() << '\n' << b.befunde.join(u'\n').toStdString();
    AmEndePruefen(b, kStationen, 3);
    // With every element of a set route reserved, the trains make 630 to 650 runs: about 330
    // through the slip, 190 to 210 over the crossing, 35 to 60 through Mitteldorf.
    EXPECT_GT(laeufe, 300) << zaehlung;
    EXPECT_GT(durchDieDkw, 150) << zaehlung;
    EXPECT_GT(ueberDieKreuzung, 100) << zaehlung;
    EXPECT_GT(durchMitteldorf, 20) << zaehlung;
}

// A braking contact that never reports (a dead contact): the train waits for it in vain and is
// stopped when the route's time limit has passed; its route keeps its elements, the logbook and
// the diagnosis say so, and the other trains keep running.
TEST(KreuzungBetrieb, ADeadBrakingContactStopsItsTrainAfterTheLimit)
{
    QTemporaryDir quelle;
    ASSERT_EQ(KreuzungProjektSchreiben(quelle.path()), QString());
    DemoBetrieb b({quelle.path(), KreuzungProjektName, KreuzungSzenarioDatei});
    ASSERT_TRUE(b.oeffnenUndEinschalten());
    b.programm->settings.FahrstrasseZeitlimit = 15;
    b.fenster->diagnose().Zeigen();
    // BR 01 leaves Westheim slowly and brakes at contact 4, on the line towards Mitteldorf;
    // contact 4 is broken. The trains between Nordheim and Ostburg do not need that line.
    TZug* br01 = nullptr;
    for (const auto& zug : b.d().ZugListe) {
        if (zug->ECOSID == QStringLiteral("1001")) {
            br01 = zug.get();
        }
    }
    ASSERT_NE(br01, nullptr);
    std::vector<TFahrstrasse*> vonWestheim;
    for (TFahrstrasse* route : b.routen) {
        if (b.d().HaltestelleName(route->StartHaltestelleID).startsWith(QStringLiteral("Westheim"))) {
            vonWestheim.push_back(route);
            TZugDaten* daten = FahrstrassenStellwerk::ZugDatenFur(*route, *br01);
            ASSERT_NE(daten, nullptr);
            daten->ZugDatenStarttempo = 30;
            daten->ZugDatenBremskontakt[0] = 4;
        }
    }
    EXPECT_EQ(b.sim->execute(QStringLiteral("dead 100 4")), "OK");
    b.automatikEin();
    const auto gehalten = [&]() -> TFahrstrasse* {
        for (TFahrstrasse* route : vonWestheim) {
            if (route->FahrstrasseAngehalten) {
                return route;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(b.laufenBis([&] { return gehalten() != nullptr; }, 20 * 60 * 1000));
    TFahrstrasse* route = gehalten();
    b.laufen(DemoBetrieb::SchrittMs);
    const Sim::TrainState t = *b.simZug(*br01);
    EXPECT_EQ(t.speed, 0);
    EXPECT_EQ(b.stationUm(t), nullptr) << "stopped on the line, before its target";
    EXPECT_EQ(route->FahrstrasseStatus, FahrstrassenZustand::Befahren);
    const QString zeile = QStringLiteral("Zug BR 01 Schnellzuglok: Kontakt 4 nicht erreicht - Zug angehalten");
    QStringList logbuch;
    for (const TLogBuch::Zeile& z : b.fenster->logbuch().Zeilen()) {
        if (z.kind == TLogBuch::ArtFehler) {
            logbuch << z.text;
        }
    }
    EXPECT_TRUE(logbuch.contains(zeile)) << logbuch.join(u'\n').toStdString();
    bool diagnose = false;
    for (const TDiagnose::Zeile& z : b.fenster->diagnose().Zeilen()) {
        diagnose = diagnose || (z.text == zeile && z.art == 0);
    }
    EXPECT_TRUE(diagnose);
    // Its route keeps its elements: the line behind it is not given to another train.
    int eigene = 0;
    for (const auto& g : b.fenster->gleisbild().Elemente()) {
        eigene += g->FahrstrasseReserviert.FahrstrasseID == route->FahrstrasseID
            && g->FahrstrasseReserviert.HaltestelleID == route->StartHaltestelleID;
    }
    EXPECT_GT(eigene, 10);

    const int bisher = b.ankuenfte();
    b.laufen(10 * 60 * 1000);
    EXPECT_GT(b.ankuenfte(), bisher) << "the other trains run on";
    EXPECT_EQ(b.simZug(*br01)->speed, 0);
    EXPECT_TRUE(route->FahrstrasseAngehalten);
    EXPECT_TRUE(b.befunde.isEmpty()) << b.befunde.join(u'\n').toStdString();
}
